# Build speed settings that change no result: the compiler cache, smaller
# debug information and a faster linker. Included by the top-level
# CMakeLists.txt before any target is made.

# The compiler cache (scripts/setup installs it) keeps its objects in the
# user's cache folder, so that a fresh clone of the project in another folder
# of the same machine, as CI builds it, compiles nothing already compiled.
# Paths below the clone are made relative to the build folder, both in what
# is hashed and in what the compiler is given (base folder), and the debug
# information names the clone as "." (prefix map), so that the clone's
# folder enters neither the hash nor the output: a precompiled header made
# in one clone is the same file in another. The sloppiness lets the cache
# serve objects made with a precompiled header: the header is compiled just
# before its users, and its macros are known only to it.
# The depend mode takes a missed object's includes from the compiler's own
# dependency file rather than from a run of the preprocessor first, which
# cost a cold build a tenth of its time.
# The inode cache remembers the hash of every file it has read by inode,
# size and times: without it each hit hashes the 100 MB precompiled header
# again, and a build served wholly from the cache took a second per object.
# The cache puts the locale's variables into every key (the compiler's
# messages follow them), so a build under the user's German locale would
# share nothing with one under C.UTF-8. The compiler gets one fixed locale
# whatever the user's: the one every Debian system has.
option(LX_COMPILER_CACHE "Use the compiler cache when it is installed" ON)
find_program(LX_CCACHE ccache)
if(LX_COMPILER_CACHE AND LX_CCACHE)
  set(LX_COMPILER_LAUNCHER
    env -u LC_CTYPE -u LC_MESSAGES -u LANGUAGE
    LANG=C.UTF-8 LC_ALL=C.UTF-8
    CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    CCACHE_INODECACHE=true
    CCACHE_DEPEND=true
    ${LX_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${LX_COMPILER_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${LX_COMPILER_LAUNCHER})
endif()
add_compile_options(-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)

# Line tables are enough for the sanitizers' and the debugger's stack
# traces; full debug information doubles the size of every object.
set(CMAKE_C_FLAGS_DEBUG "-g1")
set(CMAKE_CXX_FLAGS_DEBUG "-g1")
# The debugger's level of optimising, with the frames kept for the stack
# traces. Under Wine a third of a grid test's time went to the program's own
# unoptimised code, and the Windows tree compiles no slower for it (a
# twentieth less, measured on the whole tree). Under the sanitizers the
# native tests run in half the time (648 core-seconds against 311 on the
# whole suite, the data layer's re-entry sweep alone 325 against 112), for a
# fifth more compiling (775 core-seconds against 965).
string(APPEND CMAKE_C_FLAGS_DEBUG " -Og -fno-omit-frame-pointer")
string(APPEND CMAKE_CXX_FLAGS_DEBUG " -Og -fno-omit-frame-pointer")

# The fastest linker the toolchain has: mold natively, lld for Windows. The
# Windows compiler's driver runs lld only from beside its own linker, named
# after it (scripts/setup puts it there); asked for lld without it, the driver
# quietly links with GNU ld, fifty times slower on a large test program.
if(WIN32)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-prog-name=ld
                  OUTPUT_VARIABLE LX_DEFAULT_LINKER OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${LX_DEFAULT_LINKER}")
    find_program(LX_DEFAULT_LINKER_PATH ${LX_DEFAULT_LINKER})
    set(LX_DEFAULT_LINKER ${LX_DEFAULT_LINKER_PATH})
  endif()
  set(LX_FAST_LINKER)
  if(EXISTS "${LX_DEFAULT_LINKER}.lld")
    set(LX_FAST_LINKER "${LX_DEFAULT_LINKER}.lld")
  endif()
  set(LX_FAST_LINKER_OPTION -fuse-ld=lld)
else()
  find_program(LX_FAST_LINKER mold)
  set(LX_FAST_LINKER_OPTION -fuse-ld=mold)
endif()
if(LX_FAST_LINKER AND NOT LX_LIBFUZZER)
  add_link_options(${LX_FAST_LINKER_OPTION})
else()
  message(STATUS "No fast linker found: linking with the toolchain's default")
endif()

# Static libraries as thin archives made by llvm-ar: a library lists its
# objects instead of copying them, and llvm-ar writes the symbol index in a
# tenth of a second where GNU ar took nine for the largest library (its index
# of the many template instances took the time, twice with ranlib after it).
# Both linkers read them.
find_program(LX_LLVM_AR llvm-ar)
if(LX_LLVM_AR)
  set(CMAKE_AR ${LX_LLVM_AR})
  foreach(language C CXX)
    set(CMAKE_${language}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${language}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${language}_ARCHIVE_FINISH "")
  endforeach()
endif()
