# Shared build helpers.

# Warnings as errors on our own code only.
add_library(tavrill_warnings INTERFACE)
target_compile_options(tavrill_warnings INTERFACE -Wall -Wextra -Werror)

# GLM is left-handed: +X right, +Y up, +Z forward.
add_library(tavrill_glm INTERFACE)
target_compile_definitions(tavrill_glm INTERFACE GLM_FORCE_LEFT_HANDED GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)

# TAVRILL_ONLY limits a build tree to some parts, so a build can ignore
# unfinished neighbours: "engine", "game" or "app" (each with the parts it
# stands on), or single engine libraries ("core;math;nav"). Tests and
# benchmarks follow what is built.
set(TAVRILL_ONLY "" CACHE STRING "Only these parts: engine, game, app or engine libraries (empty: all)")

# -DTAVRILL_FUZZ=ON (clang only) builds every library with libFuzzer's
# coverage and with the address and undefined-behaviour sanitizers, so the
# parsers themselves are instrumented, and adds the tavrill_fuzz_target()
# binaries to build/fuzz. fuzz/targets.txt lists them for scripts/fuzz.
option(TAVRILL_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(TAVRILL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TAVRILL_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  # clang 14 cannot emit the function-type check together with coverage in
  # coroutine frames ("Cannot represent a difference across sections"), so
  # that one check of the undefined-behaviour set stays off.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(fuzz_targets)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz/targets.txt "")
endif()

# tavrill_fuzz_target(NAME SOURCES ... DEPS ... CORPUS dir MAX_LEN bytes) : a
# libFuzzer binary whose LLVMFuzzerTestOneInput is compiled under
# TAVRILL_LIBFUZZER, started from the committed corpus folder (relative to the
# source root) with inputs up to MAX_LEN bytes. Nothing without TAVRILL_FUZZ.
function(tavrill_fuzz_target name)
  if(NOT TAVRILL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "CORPUS;MAX_LEN" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_CORPUS OR NOT ARG_MAX_LEN OR NOT EXISTS ${CMAKE_SOURCE_DIR}/${ARG_CORPUS})
    message(FATAL_ERROR "tavrill_fuzz_target(${name}): give an existing CORPUS folder and a MAX_LEN")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_definitions(${name} PRIVATE TAVRILL_LIBFUZZER TAVRILL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tavrill_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzz_targets ${name})
  file(APPEND ${CMAKE_BINARY_DIR}/fuzz/targets.txt "${name} ${ARG_CORPUS} ${ARG_MAX_LEN}\n")
endfunction()

# tavrill_selected(OUT PART): whether PART (game, app or an engine library) is
# to be built. A part is also built for every part that stands on it: an
# engine library for "engine", "game" and "app"; the game for "app".
function(tavrill_selected out part)
  if(part STREQUAL "app")
    set(wanted_for app)
  elseif(part STREQUAL "game")
    set(wanted_for game app)
  else()
    set(wanted_for ${part} engine game app)
  endif()
  set(selected FALSE)
  if(NOT TAVRILL_ONLY)
    set(selected TRUE)
  endif()
  foreach(name IN LISTS wanted_for)
    if(name IN_LIST TAVRILL_ONLY)
      set(selected TRUE)
    endif()
  endforeach()
  set(${out} ${selected} PARENT_SCOPE)
endfunction()

# tavrill_add_subdirectories(ROOT): every folder below ROOT with a
# CMakeLists.txt, so a new library, test binary or benchmark needs no edit
# elsewhere. Below engine/ they follow TAVRILL_ONLY; elsewhere a folder named
# after an engine library (tests/engine/nav, bench/nav) is added only when that
# library is built, and any other folder checks for the targets it needs.
function(tavrill_add_subdirectories root)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${root})
    return()
  endif()
  file(GLOB children RELATIVE ${CMAKE_SOURCE_DIR}/${root} ${CMAKE_SOURCE_DIR}/${root}/*)
  list(SORT children)
  foreach(child ${children})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${root}/${child}/CMakeLists.txt)
      continue()
    endif()
    set(wanted TRUE)
    if(root STREQUAL "engine")
      tavrill_selected(wanted ${child})
    elseif(EXISTS ${CMAKE_SOURCE_DIR}/engine/${child}/CMakeLists.txt AND NOT TARGET engine_${child})
      set(wanted FALSE)
    endif()
    if(wanted)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${root}/${child} ${CMAKE_BINARY_DIR}/${root}/${child})
    endif()
  endforeach()
endfunction()

# tavrill_library(NAME src... DEPS lib...) : engine_NAME or game_NAME static library.
function(tavrill_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE tavrill_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# tavrill_test(NAME SOURCES ... DEPS ... [LABELS ...] [SHARDS N]) : one GoogleTest binary, registered
# with ctest; with SHARDS, as N tests (NAME.1 ... NAME.N) that each run a share of its cases, so a
# large binary runs on several cores.
find_package(GTest QUIET)
function(tavrill_test name)
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock tavrill_warnings)
  target_compile_definitions(${name} PRIVATE TAVRILL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  foreach(shard RANGE 1 ${ARG_SHARDS})
    set(test ${name})
    set(environment "TAVRILL_ASSETS=${CMAKE_SOURCE_DIR}/assets")
    if(ARG_SHARDS GREATER 1)
      set(test ${name}.${shard})
      math(EXPR index "${shard} - 1")
      list(APPEND environment "GTEST_TOTAL_SHARDS=${ARG_SHARDS}" "GTEST_SHARD_INDEX=${index}")
    endif()
    add_test(NAME ${test} COMMAND ${name})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}")
    if(ARG_LABELS)
      set_tests_properties(${test} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
  endforeach()
endfunction()

# tavrill_bench(NAME SOURCES ... DEPS ...) : a Google Benchmark binary (not run by ctest).
find_package(benchmark QUIET)
function(tavrill_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark tavrill_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
