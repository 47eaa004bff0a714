# lx_glob_sources(out pattern)
# Every file matching the pattern in the calling folder and its sub-folders,
# except those below a sub-folder with a CMakeLists.txt of its own: that one
# makes a library or test program of its own (editors/kinds inside editors).
function(lx_glob_sources out pattern)
  set(root ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/${pattern})
  file(GLOB_RECURSE nested LIST_DIRECTORIES false ${root}/*/CMakeLists.txt)
  foreach(list_file ${nested})
    get_filename_component(nested_dir ${list_file} DIRECTORY)
    list(FILTER found EXCLUDE REGEX "^${nested_dir}/")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# lx_glob_library(name [DEPS ...])
# A library made of every .cpp file of the calling folder and its
# sub-folders (see lx_glob_sources); *_win.cpp files only on Windows and
# *_posix.cpp files only natively. An empty folder makes no library, so that
# a subsystem's folder can exist before its code.
function(lx_glob_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  lx_glob_sources(sources *.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win\\.cpp$")
  endif()
  if(NOT sources)
    return()
  endif()
  lx_add_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
endfunction()

# lx_glob_tests(name LIBS ...)
# One test program from every *_test.cpp of the calling folder and its
# sub-folders (natively without the *_win_test.cpp ones), plus a fuzz
# target per fuzz/*_fuzz.cpp (seeds in fuzz/corpus/<stem>/).
function(lx_glob_tests name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS" ${ARGN})
  lx_glob_sources(tests *_test.cpp)
  if(NOT WIN32)
    # Tests that need Windows itself are named *_win_test.cpp.
    list(FILTER tests EXCLUDE REGEX "_win_test\\.cpp$")
  endif()
  if(tests)
    lx_add_test(${name} SOURCES ${tests} LIBS ${ARG_LIBS} TIMEOUT ${ARG_TIMEOUT})
  endif()
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  foreach(source ${fuzzers})
    get_filename_component(stem ${source} NAME_WE)
    lx_add_fuzzer(${name}_${stem} SOURCES ${source} LIBS ${ARG_LIBS}
                  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${stem})
  endforeach()
endfunction()
