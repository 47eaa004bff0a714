# Helpers that give every target of this project the same warnings, language
# level and test registration. Third-party code (GoogleTest, libjpeg) is built
# without them.

set(LX_WARNINGS
  -Wall -Wextra -Wpedantic -Werror
  -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  -Wcast-align -Wnull-dereference -Wimplicit-fallthrough
  -Wno-missing-field-initializers
  # GCC 12 reports std::string concatenation as overlapping copies when it
  # optimises (its bug 105329); Release builds of the benchmarks hit it.
  # Clang, which builds the fuzz targets, has no such warning to switch off.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)

function(lx_target_defaults target)
  target_compile_options(${target} PRIVATE ${LX_WARNINGS})
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# The native test build links its libraries as shared objects: under the
# sanitizers every library carries megabytes of check data, and some eighty
# test, fuzz and benchmark programs linking their own copies took gigabytes
# of disk and most of the link time. The Windows build stays static, one
# self-contained program.
option(LX_SHARED_LIBRARIES "Link the project's libraries as shared objects (native builds only)" OFF)
if(LX_SHARED_LIBRARIES AND WIN32)
  message(FATAL_ERROR "LX_SHARED_LIBRARIES is for native builds: the Windows program links statically")
endif()

# lx_add_library(name SOURCES ... [DEPS ...])
# A library rooted at the source tree, so that code includes
# "platform/rtl/x.h", "logging/y.h" and so on; static unless
# LX_SHARED_LIBRARIES is set.
function(lx_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(LX_SHARED_LIBRARIES)
    add_library(${name} SHARED)
  else()
    add_library(${name} STATIC)
  endif()
  lx_split_target(${name} "" ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  lx_target_defaults(${name})
endfunction()

# lx_add_test(name SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT s])
# One GoogleTest executable registered as one CTest test, or as several
# shards of it (see below), each limited to TIMEOUT seconds (by default
# LX_TEST_TIMEOUT, below). On Windows it runs under Wine through the
# cross-compiling emulator.
function(lx_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name})
  lx_split_target(${name} _tests ${ARG_SOURCES})
  if(WIN32)
    # Tests carry the program's manifest, so they run with the same UTF-8
    # code page and common controls as the program.
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:platform_manifest>)
    target_link_libraries(${name} PRIVATE test_support)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  lx_target_defaults(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${LX_TEST_TIMEOUT})
  endif()
  lx_test_shards(shards cost ${ARG_SOURCES})
  if(shards EQUAL 1)
    lx_register_test(${name} ${name} ${ARG_TIMEOUT} ${cost} "${ARG_LABELS}")
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    lx_register_test(${name}_${number}_of_${shards} ${name} ${ARG_TIMEOUT} ${cost} "${ARG_LABELS}"
                     GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${index})
  endforeach()
endfunction()

# Test programs run side by side under scripts/test (the Windows ones each
# in a test environment of its own), and the run takes as long as its
# longest program: a large program is therefore run as several tests,
# GoogleTest's shards. In the Windows build, Windows code (see
# LxPrecompiledHeaders.cmake) is what makes a test file slow, real windows
# under Wine: one shard for every LX_WINDOWS_TEST_FILES_PER_SHARD such
# files. In the native build every file counts, one shard for every
# LX_NATIVE_TEST_FILES_PER_SHARD, so that on a loaded machine no test
# process comes near its time limit (data_tests, the largest, took a minute
# as one process beside a build, and five times as long under a load of 50).
set(LX_WINDOWS_TEST_FILES_PER_SHARD 10 CACHE STRING "Windows test files per test shard")

# A test program's time limit unless it sets its own: it is there to end a
# program that hangs, not to judge speed, so it leaves room for a machine
# shared with other work. With 16 busy loops and other builds beside the
# suite on 8 cores (load 30-45) the longest native shards took 160-180 s
# (some of data_tests' single tests take 10-20 s by themselves, which no
# shard splits) and the longest Windows shards 200-240 s.
if(WIN32)
  set(LX_TEST_TIMEOUT 900 CACHE STRING "Seconds a test program may run unless it sets its own limit")
else()
  set(LX_TEST_TIMEOUT 600 CACHE STRING "Seconds a test program may run unless it sets its own limit")
endif()
set(LX_NATIVE_TEST_FILES_PER_SHARD 16 CACHE STRING "Test files per test shard in the native build")

# lx_test_shards(out_shards out_cost sources...): how many shards a test
# program of these sources runs as, and each shard's cost, by which CTest
# starts the costliest tests first before it has measured them.
function(lx_test_shards out_shards out_cost)
  if(WIN32)
    lx_split_sources(portable_files counted_files ${ARGN})
    set(files_per_shard ${LX_WINDOWS_TEST_FILES_PER_SHARD})
  else()
    set(counted_files ${ARGN})
    set(files_per_shard ${LX_NATIVE_TEST_FILES_PER_SHARD})
  endif()
  list(LENGTH counted_files file_count)
  set(shards 1)
  if(file_count GREATER files_per_shard)
    math(EXPR shards "(${file_count} + ${files_per_shard} - 1) / ${files_per_shard}")
  endif()
  math(EXPR cost "${file_count} / ${shards}")
  set(${out_shards} ${shards} PARENT_SCOPE)
  set(${out_cost} ${cost} PARENT_SCOPE)
endfunction()

# lx_register_test(test program timeout cost labels [NAME=value...])
# registers a run of program as test, with more environment settings given.
function(lx_register_test test program timeout cost labels)
  add_test(NAME ${test} COMMAND ${program})
  # Brief output: a failing run prints its failures and little else, so the
  # failure is what a log cut to its first lines still shows.
  set(environment LX_SOURCE_DIR=${PROJECT_SOURCE_DIR} GTEST_BRIEF=1 ${ARGN})
  set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout} COST ${cost} ENVIRONMENT "${environment}")
  if(labels)
    set_tests_properties(${test} PROPERTIES LABELS "${labels}")
  endif()
  if(WIN32)
    # Under scripts/test each run takes one of the test environments (see
    # scripts/environment.sh); ctest without a resource file ignores this.
    set_tests_properties(${test} PROPERTIES RESOURCE_GROUPS environments:1)
  endif()
endfunction()

# The fuzz tests stop mutating after this many seconds when their inputs
# are not done by then: a loaded machine runs fewer inputs instead of
# reaching the tests' time limit.
set(LX_FUZZ_TEST_SECONDS 60 CACHE STRING "Seconds of mutated inputs at most in a fuzz test")

# lx_add_fuzzer(name SOURCES ... [LIBS ...] [CORPUS dir] [RUNS n])
# A fuzz target exposes LLVMFuzzerTestOneInput. In the native build it is
# linked with a small deterministic driver and run as a test (the corpus plus
# mutated inputs, bounded in number and in time: RUNS of them, or as many as
# LX_FUZZ_TEST_SECONDS allow); scripts/fuzz builds the same sources with
# clang's libFuzzer for long coverage-guided runs.
function(lx_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS;RUNS" "SOURCES;LIBS" ${ARGN})
  if(WIN32)
    return()
  endif()
  if(LX_LIBFUZZER)
    add_executable(${name} ${ARG_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    # The driver is compiled once for every fuzz target.
    if(NOT TARGET lx_fuzz_driver)
      add_library(lx_fuzz_driver OBJECT ${PROJECT_SOURCE_DIR}/tests/support/fuzz_driver.cpp)
      lx_target_defaults(lx_fuzz_driver)
    endif()
    add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:lx_fuzz_driver>)
  endif()
  lx_use_precompiled_headers(${name} portable)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  lx_target_defaults(${name})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 20000)
  endif()
  set(args --runs=${ARG_RUNS} --max_total_time=${LX_FUZZ_TEST_SECONDS})
  if(ARG_CORPUS)
    list(APPEND args ${ARG_CORPUS})
  endif()
  add_test(NAME ${name} COMMAND ${name} ${args})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS fuzz)
endfunction()

# Every executable of the Windows build lands in one folder, so that tests
# find the program and the stand-ins beside themselves.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
include(${CMAKE_CURRENT_LIST_DIR}/LxGlobLibrary.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/LxPrecompiledHeaders.cmake)
