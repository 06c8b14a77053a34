# One call registers a plug-in: its platform-free core, the DLL, and the
# tests, fuzz targets and benchmarks around them. Every folder under
# plugins/audio and plugins/resource (except the frames) must be listed in
# KVL_AUDIO_PLUGINS / KVL_ARCHIVE_PLUGINS in the root CMakeLists.txt and its
# CMakeLists.txt must make one of these calls; kvl_check_plugin_folders()
# fails the configure step otherwise.
#
# kvl_audio_plugin(NAME <name>
#   CORE <sources...>              platform-free library kvl_<name>_core on kvl_audio_frame
#   [CORE_LIBS <libs...>]
#   PLUGIN <sources...>            the DLL <name> (slots, .rc) on kvl_audio_plugin_frame
#   [PLUGIN_LIBS <libs...>]        e.g. msacm32, comctl32
#   [TESTS <sources...>]           native test program kvl_<name>_core_test
#   [FUZZ <sources...>]            one fuzz target per source, kvl_<source base name>
#   [BENCH <sources...>]           one benchmark per source, kvl_<source base name>,
#                                  on kvl_<name>_core_bench (optimised, no sanitizers)
#   [BENCH_LIBS <libs...>]         e.g. other cores' _bench libraries
#   [BENCH_LIBRARY]                build kvl_<name>_core_bench without a benchmark here
#   [WINDOWS_TESTS <sources...>]   one Windows test program per source (base name),
#   [GUI_TESTS <sources...>]         GUI_TESTS labelled "gui"; both link the core and
#   [TEST_LIBS <libs...>]            kvl_audio_plugin_test_support and depend on the
#   [TEST_DEPENDS <targets...>])     DLL and rawfile
#
# kvl_archive_plugin(NAME <name>
#   FORMAT <sources...>            platform-free library kvl_<name>_core on kvl_archive_core
#   PLUGIN <sources...>            the DLL <name> on kvl_archive_frame
#   [TESTS <sources...>]           native test program kvl_<name>_core_test
#   [FUZZ <sources...>])           one fuzz target per source, kvl_<source base name>
#
# A plug-in without format code of its own (rawfile) names only PLUGIN and
# PLUGIN_LIBS: kvl_archive_plugin(NAME rawfile PLUGIN ... PLUGIN_LIBS ...).

set(KVL_PLUGIN_MULTI_ARGS
  CORE CORE_LIBS FORMAT PLUGIN PLUGIN_LIBS TESTS FUZZ BENCH BENCH_LIBS
  WINDOWS_TESTS GUI_TESTS TEST_LIBS TEST_DEPENDS)

# The programs named after their sources: kvl_<base name> (or <base name>
# without the prefix).
function(_kvl_programs_from_sources out prefix)
  set(names "")
  foreach(source IN LISTS ARGN)
    get_filename_component(base ${source} NAME_WE)
    list(APPEND names ${prefix}${base})
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

function(_kvl_mark_registered)
  file(RELATIVE_PATH folder ${KVL_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY KVL_REGISTERED_PLUGIN_FOLDERS ${folder})
endfunction()

# One fuzz target per source, kvl_<base name>.
function(_kvl_plugin_fuzz_targets)
  cmake_parse_arguments(PARSE_ARGV 0 F "" "" "SOURCES;LIBS")
  foreach(source IN LISTS F_SOURCES)
    _kvl_programs_from_sources(target kvl_ ${source})
    kvl_fuzz_target(${target} SOURCES ${source} LIBS ${F_LIBS})
  endforeach()
endfunction()

# One Windows test program per source, named after it.
function(_kvl_plugin_windows_tests)
  cmake_parse_arguments(PARSE_ARGV 0 T "GUI" "" "SOURCES;LIBS;DEPENDS")
  set(options "")
  if(T_GUI)
    set(options GUI)
  endif()
  foreach(source IN LISTS T_SOURCES)
    _kvl_programs_from_sources(test "" ${source})
    kvl_windows_test(${test} SOURCES ${source} LIBS ${T_LIBS} DEPENDS ${T_DEPENDS} ${options})
  endforeach()
endfunction()

function(kvl_audio_plugin)
  cmake_parse_arguments(PARSE_ARGV 0 A "BENCH_LIBRARY" "NAME" "${KVL_PLUGIN_MULTI_ARGS}")
  if(NOT A_NAME OR NOT A_CORE OR NOT A_PLUGIN)
    message(FATAL_ERROR "kvl_audio_plugin: NAME, CORE and PLUGIN are required")
  endif()
  _kvl_mark_registered()
  set(core kvl_${A_NAME}_core)
  kvl_portable_library(${core} SOURCES ${A_CORE} LIBS kvl_audio_frame ${A_CORE_LIBS})

  if(A_TESTS)
    kvl_native_test(${core}_test SOURCES ${A_TESTS} LIBS ${core} kvl_testgen)
  endif()
  _kvl_plugin_fuzz_targets(SOURCES ${A_FUZZ} LIBS ${core} kvl_testgen)

  if((A_BENCH OR A_BENCH_LIBRARY) AND TARGET kvl_audio_frame_bench)
    kvl_benchmark_library(${core}_bench SOURCES ${A_CORE})
    target_link_libraries(${core}_bench PUBLIC kvl_audio_frame_bench)
    foreach(source IN LISTS A_BENCH)
      _kvl_programs_from_sources(bench kvl_ ${source})
      kvl_benchmark(${bench} SOURCES ${source} LIBS ${core}_bench ${A_BENCH_LIBS} kvl_testgen_bench)
    endforeach()
  endif()

  kvl_plugin(${A_NAME} KIND audio SOURCES ${A_PLUGIN} LIBS ${core} kvl_audio_plugin_frame ${A_PLUGIN_LIBS})

  set(test_libs kvl_audio_plugin_test_support ${core} ${A_TEST_LIBS})
  set(test_depends ${A_NAME} rawfile ${A_TEST_DEPENDS})
  _kvl_plugin_windows_tests(SOURCES ${A_WINDOWS_TESTS} LIBS ${test_libs} DEPENDS ${test_depends})
  _kvl_plugin_windows_tests(GUI SOURCES ${A_GUI_TESTS} LIBS ${test_libs} DEPENDS ${test_depends})
endfunction()

function(kvl_archive_plugin)
  cmake_parse_arguments(PARSE_ARGV 0 A "" "NAME" "${KVL_PLUGIN_MULTI_ARGS}")
  if(NOT A_NAME OR NOT A_PLUGIN)
    message(FATAL_ERROR "kvl_archive_plugin: NAME and PLUGIN are required")
  endif()
  _kvl_mark_registered()
  if(NOT A_FORMAT)
    kvl_plugin(${A_NAME} KIND resource SOURCES ${A_PLUGIN} LIBS ${A_PLUGIN_LIBS})
    return()
  endif()
  set(core kvl_${A_NAME}_core)
  kvl_portable_library(${core} SOURCES ${A_FORMAT} LIBS kvl_archive_core)
  kvl_plugin(${A_NAME} KIND resource SOURCES ${A_PLUGIN} LIBS ${core} kvl_archive_frame ${A_PLUGIN_LIBS})
  if(A_TESTS)
    kvl_native_test(${core}_test SOURCES ${A_TESTS} LIBS ${core} kvl_archive_fuzz)
  endif()
  _kvl_plugin_fuzz_targets(SOURCES ${A_FUZZ} LIBS ${core} kvl_archive_fuzz)
endfunction()

# Adds every registered plug-in folder, then fails when a folder under
# plugins/audio or plugins/resource is not in the lists or its
# CMakeLists.txt does not register it.
function(kvl_add_plugins)
  cmake_parse_arguments(PARSE_ARGV 0 A "" "" "AUDIO;ARCHIVE")
  set(listed "")
  foreach(name IN LISTS A_AUDIO)
    list(APPEND listed plugins/audio/${name})
  endforeach()
  foreach(name IN LISTS A_ARCHIVE)
    list(APPEND listed plugins/resource/${name})
  endforeach()
  foreach(folder IN LISTS listed)
    if(NOT EXISTS ${KVL_ROOT}/${folder}/CMakeLists.txt)
      message(FATAL_ERROR "${folder} is listed as a plug-in but has no CMakeLists.txt")
    endif()
    add_subdirectory(${KVL_ROOT}/${folder} ${CMAKE_BINARY_DIR}/${folder})
  endforeach()

  get_property(registered GLOBAL PROPERTY KVL_REGISTERED_PLUGIN_FOLDERS)
  file(GLOB present LIST_DIRECTORIES true RELATIVE ${KVL_ROOT}
    ${KVL_ROOT}/plugins/audio/* ${KVL_ROOT}/plugins/resource/*)
  foreach(folder IN LISTS present)
    if(NOT IS_DIRECTORY ${KVL_ROOT}/${folder} OR folder MATCHES "/frame$")
      continue()
    endif()
    if(NOT folder IN_LIST listed)
      message(FATAL_ERROR "Plug-in folder ${folder} is not registered: add its name to "
        "KVL_AUDIO_PLUGINS or KVL_ARCHIVE_PLUGINS in the root CMakeLists.txt "
        "(docs/audio-plugins.md and docs/archive-plugins.md, \"Adding a format\")")
    endif()
    if(NOT folder IN_LIST registered)
      message(FATAL_ERROR "Plug-in folder ${folder} does not register its plug-in: its "
        "CMakeLists.txt must call kvl_audio_plugin() or kvl_archive_plugin()")
    endif()
  endforeach()
endfunction()
