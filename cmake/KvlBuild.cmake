# Build conventions shared by every directory.
#
# Flavours (one build tree each):
#   native - Linux, AddressSanitizer + UBSan: the platform-free code, its
#            tests, and kvlcli with its plug-ins on the POSIX platform layer
#   linux  - Linux, optimised, no sanitizers: only kvlcli and its plug-ins
#            (dist/linux), the native deliverable
#   fuzz   - Linux clang + libFuzzer, fuzz targets only
#   win32  - i686 MinGW-w64, the release build (32-bit plug-in contract)
#   win64  - x86_64 MinGW-w64, same sources; both Windows flavours are tested under Wine
#
# Helpers:
#   kvl_portable_library(name SOURCES ... [LIBS ...])  platform-free static library, all flavours
#   kvl_windows_library(name SOURCES ... [LIBS ...])   static library for the Windows flavours
#   kvl_native_test(name SOURCES ... [LIBS ...])       GoogleTest program, native flavour (with kvl_core_test_support)
#   kvl_windows_test(name SOURCES ... [LIBS ...] [GUI]) GoogleTest program, run under Wine (win32 and win64), with kvl_test_support
#   kvl_fuzz_target(name SOURCES ... [LIBS ...])       LLVMFuzzerTestOneInput target
#   kvl_benchmark(name SOURCES ... [LIBS ...])         Google Benchmark program, native flavour
#   kvl_host_library(name SOURCES ... [LIBS ...])     static library of the host, Windows and native hosts
#                                                      (*_windows.cpp / *_headless.cpp as for plug-ins)
#   kvl_plugin(name KIND audio|resource SOURCES ... [LIBS ...])  plug-in DLL (or .so) into dist/<flavour>/Plugins
#     Sources named *_windows.cpp and .rc files build only for Windows,
#     *_headless.cpp only elsewhere.
#   kvl_dll(name EXPORTS sym=internal ... SOURCES ... [LIBS ...] [NATIVE]) DLL into dist/<flavour>;
#                                                      NATIVE: also <name>.so in the native hosts
#   kvl_program(name SOURCES ... [LIBS ...] [GUI] [NATIVE])  EXE into dist/<flavour>; NATIVE: also
#                                                      a program of the native hosts

set(KVL_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
get_filename_component(KVL_ROOT ${KVL_ROOT} ABSOLUTE)

option(KVL_LINUX_DIST "The optimised native tree of the deliverables (flavour linux)" OFF)
if(KVL_FUZZ)
  set(KVL_FLAVOUR fuzz)
elseif(KVL_LINUX_DIST)
  set(KVL_FLAVOUR linux)
elseif(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(KVL_FLAVOUR win32)
elseif(WIN32)
  set(KVL_FLAVOUR win64)
else()
  set(KVL_FLAVOUR native)
endif()
set(KVL_WINDOWS OFF)
if(KVL_FLAVOUR STREQUAL "win32" OR KVL_FLAVOUR STREQUAL "win64")
  set(KVL_WINDOWS ON)
endif()
# The trees that build kvlcli and the plug-ins on the POSIX platform layer.
set(KVL_NATIVE_HOST OFF)
if(KVL_FLAVOUR STREQUAL "native" OR KVL_FLAVOUR STREQUAL "linux")
  set(KVL_NATIVE_HOST ON)
  # Plug-ins are shared libraries made of the same static libraries.
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
message(STATUS "Kavrel flavour: ${KVL_FLAVOUR}")

set(KVL_DIST_DIR ${KVL_ROOT}/dist/${KVL_FLAVOUR})
set(KVL_TEST_RESULTS ${CMAKE_BINARY_DIR}/test-results)
file(MAKE_DIRECTORY ${KVL_TEST_RESULTS})

include_directories(${KVL_ROOT}/include ${KVL_ROOT})

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

add_compile_options(-Wall -Wextra)
if(KVL_FLAVOUR STREQUAL "native")
  set(KVL_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${KVL_SANITIZE})
  add_link_options(${KVL_SANITIZE})
  find_package(GTest REQUIRED)
  find_package(benchmark QUIET)
elseif(KVL_FLAVOUR STREQUAL "fuzz")
  set(KVL_SANITIZE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  add_compile_options(${KVL_SANITIZE})
elseif(KVL_FLAVOUR STREQUAL "linux")
  # The deliverable needs no more than the C library and libasound: the C++
  # runtime is linked in.
  add_link_options(-static-libstdc++ -static-libgcc)
  # Only configured here (the test support is defined in every tree), never built.
  find_package(GTest REQUIRED)
else()
  # Deliverables import only Windows system DLLs.
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  add_link_options(-static -static-libgcc -static-libstdc++)
  enable_language(RC)
  set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${KVL_ROOT}/include -I${KVL_ROOT}")
  # GoogleTest built from Debian's sources with this toolchain.
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  # win64: window, sound and compression DLLs load when first called (see
  # the module); user32 also replaces the compiler's default -luser32. win32,
  # the release, imports them the ordinary way: this toolchain's i686
  # delay-load import libraries leave the import slots empty (every first
  # call jumped to address 0).
  if(KVL_FLAVOUR STREQUAL "win64")
    include(${CMAKE_CURRENT_LIST_DIR}/KvlDelayedImports.cmake)
    kvl_delayed_import(comctl32)
    kvl_delayed_import(msacm32)
    kvl_delayed_import(winmm)
    kvl_delayed_import(user32)
    foreach(lang C CXX)
      string(REPLACE "-luser32" "${KVL_DELAYED_user32}" CMAKE_${lang}_STANDARD_LIBRARIES "${CMAKE_${lang}_STANDARD_LIBRARIES}")
    endforeach()
    # A delayed DLL or function that is missing at its first call is named
    # in a message and ends the process (plugins/common/delay_load_failure.cpp).
    # Linked as an object into every module: the hook variable must win over
    # the runtime library's empty default.
    add_library(kvl_delay_load_failure OBJECT ${KVL_ROOT}/plugins/common/delay_load_failure.cpp)
  endif()
endif()

function(_kvl_parse prefix)
  cmake_parse_arguments(PARSE_ARGV 1 ${prefix} "GUI;NATIVE" "KIND" "SOURCES;LIBS;EXPORTS;DEPENDS")
  foreach(v GUI NATIVE KIND SOURCES LIBS EXPORTS DEPENDS)
    set(${prefix}_${v} "${${prefix}_${v}}" PARENT_SCOPE)
  endforeach()
endfunction()

function(kvl_portable_library name)
  _kvl_parse(A ${ARGN})
  if(KVL_FLAVOUR STREQUAL "fuzz")
    add_library(${name} STATIC ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# What plug-ins and programs link only on Windows: system libraries and the
# dialogs of the plug-in SDK.
set(KVL_WINDOWS_ONLY_LIBS msacm32 comctl32 winmm shell32 user32 gdi32 comdlg32 kvl_plugin_sdk_windows)

function(kvl_host_library name)
  if(NOT KVL_WINDOWS AND NOT KVL_NATIVE_HOST)
    return()
  endif()
  _kvl_parse(A ${ARGN})
  if(NOT KVL_WINDOWS)
    list(REMOVE_ITEM A_LIBS ${KVL_WINDOWS_ONLY_LIBS})
  endif()
  _kvl_flavour_sources(A_SOURCES ${A_SOURCES})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

function(kvl_windows_library name)
  if(NOT KVL_WINDOWS)
    return()
  endif()
  _kvl_parse(A ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

function(_kvl_register_gtest name)
  set(report ${KVL_TEST_RESULTS}/${name}.xml)
  if(KVL_WINDOWS)
    set(report "Z:${report}")  # Wine's drive Z: is the Linux root
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_output=xml:${report})
endfunction()

function(kvl_native_test name)
  if(NOT KVL_FLAVOUR STREQUAL "native")
    return()
  endif()
  _kvl_parse(A ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} kvl_core_test_support GTest::gtest_main GTest::gtest)
  _kvl_register_gtest(${name})
endfunction()

# Windows test programs, run under Wine in both Windows flavours: win64
# through wine64, win32 through Wine's 32-bit loader (tools/wine).
function(kvl_windows_test name)
  if(NOT KVL_WINDOWS)
    return()
  endif()
  _kvl_parse(A ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} kvl_test_support kvl_windows_test_main GTest::gtest)
  _kvl_delay_load_guard(${name})
  if(A_DEPENDS)
    add_dependencies(${name} ${A_DEPENDS})
  endif()
  _kvl_register_gtest(${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "KVL_DIST=${KVL_DIST_DIR};KVL_BUILD=${CMAKE_BINARY_DIR}")
  if(A_GUI)
    set_tests_properties(${name} PROPERTIES LABELS gui)
  endif()
endfunction()

# In the native flavour a fuzz target is linked with a replay driver and run
# as a test over its seed corpus plus random inputs; in the fuzz flavour it
# is a libFuzzer program.
function(kvl_fuzz_target name)
  _kvl_parse(A ${ARGN})
  if(KVL_FLAVOUR STREQUAL "native")
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LIBS} kvl_fuzz_replay_driver)
    add_test(NAME ${name} COMMAND ${name} --random 2000)
  elseif(KVL_FLAVOUR STREQUAL "fuzz")
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    # tools/test/run_fuzzers.sh runs every program in this directory.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  endif()
endfunction()

function(kvl_benchmark name)
  if(NOT KVL_FLAVOUR STREQUAL "native" OR NOT TARGET benchmark::benchmark)
    return()
  endif()
  _kvl_parse(A ${ARGN})
  add_executable(${name} ${A_SOURCES})
  # Benchmarks measure optimised code without sanitizers.
  target_compile_options(${name} PRIVATE -O2 -fno-sanitize=all)
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
endfunction()

# A library that benchmarks link: the same sources as a portable library,
# compiled optimised and without sanitizers.
function(kvl_benchmark_library name)
  if(NOT KVL_FLAVOUR STREQUAL "native")
    return()
  endif()
  _kvl_parse(A ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_compile_options(${name} PRIVATE -O2 -fno-sanitize=all)
endfunction()

function(_kvl_output target dir)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${dir}
    LIBRARY_OUTPUT_DIRECTORY ${dir}
    PREFIX "")
endfunction()

# dist/ holds what a user installs: programs and DLLs without their debug
# information (a fifth of the size; under Wine the loader reads those
# sections at every start, and a command's start-up costs twice as much with
# them). The symbol table stays, for the function names of crash reports.
# The files as linked stay in the build tree under unstripped/, at the same
# relative path, for debuggers and addr2line: the code addresses are the
# same. A target written elsewhere in the end (test plug-ins) is not touched.
function(_kvl_strip_in_dist target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:${target}> -DDIST=${KVL_DIST_DIR}
            -DKEEP=${CMAKE_BINARY_DIR}/unstripped -DSTRIP=${CMAKE_STRIP}
            -P ${KVL_ROOT}/cmake/StripDistFile.cmake
    VERBATIM)
endfunction()

# A DLL whose exports are exactly the given names. EXPORTS items are
# "exported=internal"; internal names are the C symbol names without the
# i686 leading underscore (for stdcall they carry the @N suffix in win32).
function(_kvl_def_file target)
  set(def "LIBRARY ${target}.dll\nEXPORTS\n")
  foreach(e IN LISTS ARGN)
    string(APPEND def "  ${e}\n")
  endforeach()
  set(path ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
  file(WRITE ${path} "${def}")
  target_sources(${target} PRIVATE ${path})
endfunction()

# Turns "Name@N" into the internal symbol of the flavour: unchanged for
# win32 (stdcall decoration), without the suffix for win64.
function(_kvl_stdcall_internal out sym)
  if(KVL_FLAVOUR STREQUAL "win64")
    string(REGEX REPLACE "@[0-9]+$" "" sym "${sym}")
  endif()
  set(${out} "${sym}" PARENT_SCOPE)
endfunction()

# Natively the library is <name>.so in dist/<flavour>, exporting the names
# undecorated (without a leading '_' and the "@N" of stdcall).
function(_kvl_native_dll name)
  _kvl_parse(A ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  set(globals "")
  foreach(e IN LISTS A_EXPORTS)
    string(REGEX REPLACE "=.*$" "" exported "${e}")
    string(REGEX REPLACE "^_|@[0-9]+$" "" exported "${exported}")
    string(APPEND globals "${exported}; ")
  endforeach()
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  file(WRITE ${map} "{ global: ${globals}local: *; };\n")
  target_link_options(${name} PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined)
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so" LIBRARY_OUTPUT_DIRECTORY ${KVL_DIST_DIR}
    LINK_DEPENDS ${map})
endfunction()

# Every Windows module that may import a delayed DLL links the failure hook.
function(_kvl_delay_load_guard target)
  if(TARGET kvl_delay_load_failure)
    target_link_libraries(${target} PRIVATE kvl_delay_load_failure)
  endif()
endfunction()

function(kvl_dll name)
  _kvl_parse(A ${ARGN})
  if(KVL_NATIVE_HOST AND A_NATIVE)
    _kvl_native_dll(${name} ${ARGN})
    return()
  endif()
  if(NOT KVL_WINDOWS)
    return()
  endif()
  add_library(${name} SHARED ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  _kvl_delay_load_guard(${name})
  set(entries "")
  foreach(e IN LISTS A_EXPORTS)
    string(REPLACE "=" ";" pair "${e}")
    list(GET pair 0 exported)
    list(GET pair 1 internal)
    _kvl_stdcall_internal(internal "${internal}")
    list(APPEND entries "${exported}=${internal}")
  endforeach()
  _kvl_def_file(${name} ${entries})
  _kvl_output(${name} ${KVL_DIST_DIR})
  _kvl_strip_in_dist(${name})
endfunction()

# The sources of this flavour: *_windows.cpp and .rc files only for
# Windows, *_headless.cpp only elsewhere.
function(_kvl_flavour_sources out)
  set(kept "")
  foreach(source IN LISTS ARGN)
    if(KVL_WINDOWS AND source MATCHES "_headless\\.cpp$")
      continue()
    endif()
    if(NOT KVL_WINDOWS AND source MATCHES "(_windows\\.cpp|\\.rc)$")
      continue()
    endif()
    list(APPEND kept ${source})
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

# A native plug-in: a shared library exporting only its descriptor function
# and the messages of its .rc file's string table (plugin/kvl_errors.h).
function(_kvl_native_plugin name kind)
  set(rc "")
  foreach(source IN LISTS ARGN)
    if(source MATCHES "\\.rc$")
      get_filename_component(rc ${source} ABSOLUTE)
    endif()
  endforeach()
  set(strings ${CMAKE_CURRENT_BINARY_DIR}/${name}_strings.cpp)
  add_custom_command(OUTPUT ${strings}
    COMMAND python3 ${KVL_ROOT}/tools/make/rc_strings.py ${strings} ${rc}
    DEPENDS ${KVL_ROOT}/tools/make/rc_strings.py ${rc}
    VERBATIM)
  _kvl_flavour_sources(sources ${ARGN})
  add_library(${name} MODULE ${sources} ${strings})
  if(kind STREQUAL "audio")
    set(export GetAudioFilePlugin)
  else()
    set(export GetResourceFilePlugin)
  endif()
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  file(WRITE ${map} "{ global: ${export}; KvlStringTable; local: *; };\n")
  target_link_options(${name} PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined)
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so" LIBRARY_OUTPUT_DIRECTORY ${KVL_DIST_DIR}/Plugins
    LINK_DEPENDS ${map})
endfunction()

function(kvl_plugin name)
  _kvl_parse(A ${ARGN})
  if(KVL_NATIVE_HOST)
    _kvl_native_plugin(${name} ${A_KIND} ${A_SOURCES})
    list(REMOVE_ITEM A_LIBS ${KVL_WINDOWS_ONLY_LIBS})
    target_link_libraries(${name} PRIVATE ${A_LIBS} kvl_platform)
    set_property(GLOBAL APPEND PROPERTY KVL_PLUGINS ${name})
    return()
  endif()
  if(NOT KVL_WINDOWS)
    return()
  endif()
  _kvl_flavour_sources(A_SOURCES ${A_SOURCES})
  if(A_KIND STREQUAL "audio")
    set(export "_GetAudioFilePlugin@0=GetAudioFilePlugin@0")
  elseif(A_KIND STREQUAL "resource")
    set(export "_GetResourceFilePlugin@0=GetResourceFilePlugin@0")
  else()
    message(FATAL_ERROR "kvl_plugin(${name}): KIND audio or resource")
  endif()
  string(REPLACE "=" ";" pair "${export}")
  list(GET pair 1 internal)
  _kvl_stdcall_internal(internal "${internal}")
  list(GET pair 0 exported)
  add_library(${name} SHARED ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  _kvl_delay_load_guard(${name})
  _kvl_def_file(${name} "${exported}=${internal}")
  _kvl_output(${name} ${KVL_DIST_DIR}/Plugins)
  _kvl_strip_in_dist(${name})
  set_property(GLOBAL APPEND PROPERTY KVL_PLUGINS ${name})
endfunction()

# Test-only plug-ins: same rules, written to the build tree.
function(kvl_test_plugin name)
  if(NOT KVL_WINDOWS)
    return()
  endif()
  kvl_plugin(${name} ${ARGN})
  _kvl_output(${name} ${CMAKE_BINARY_DIR}/test-plugins)
  set_property(GLOBAL APPEND PROPERTY KVL_TEST_PLUGINS ${name})
endfunction()

function(kvl_program name)
  _kvl_parse(A ${ARGN})
  if(KVL_NATIVE_HOST AND A_NATIVE)
    _kvl_flavour_sources(sources ${A_SOURCES})
    add_executable(${name} ${sources})
    list(REMOVE_ITEM A_LIBS ${KVL_WINDOWS_ONLY_LIBS})
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KVL_DIST_DIR})
    return()
  endif()
  if(NOT KVL_WINDOWS)
    return()
  endif()
  _kvl_flavour_sources(A_SOURCES ${A_SOURCES})
  if(A_GUI)
    add_executable(${name} WIN32 ${A_SOURCES})
  else()
    add_executable(${name} ${A_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  _kvl_delay_load_guard(${name})
  _kvl_output(${name} ${KVL_DIST_DIR})
  _kvl_strip_in_dist(${name})
  set_target_properties(${name} PROPERTIES SUFFIX ".exe")
endfunction()
