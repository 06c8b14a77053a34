# The TEXT resources of the information dialog, for a program or test that
# links KVL's resources (host/player/kvl.rc):
#   kvl_info_texts(target [DOCS path])
# adds a generated .rc with the texts 103-109 to `target`. The tips text
# (105) is made from the accelerator tables and menus of kvl.rc as compiled
# at build time, so it always lists the keys the tables hold. DOCS also
# writes the documentation file: all texts under their titles.
set(KVL_INFO_DIR ${CMAKE_CURRENT_LIST_DIR})

function(kvl_info_texts target)
  cmake_parse_arguments(PARSE_ARGV 1 A "" "DOCS" "")
  set(texts ${KVL_INFO_DIR}/texts)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_info)
  set(script ${KVL_ROOT}/tools/make/info_texts.py)
  file(GLOB_RECURSE rc_inputs CONFIGURE_DEPENDS
       ${KVL_ROOT}/host/*.rc ${KVL_ROOT}/host/*.rc.inc ${KVL_ROOT}/host/*resources.h)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(
    OUTPUT ${out}/tips.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${CMAKE_RC_COMPILER} -O res -DNOMINMAX -DWIN32_LEAN_AND_MEAN -DWINVER=0x0601 -D_WIN32_WINNT=0x0601
            -I${KVL_ROOT}/include -I${KVL_ROOT} -I${KVL_ROOT}/host/player
            -i ${KVL_ROOT}/host/player/kvl.rc -o ${out}/keys.res
    COMMAND ${Python3_EXECUTABLE} ${script} tips ${out}/keys.res ${out}/tips.txt
    DEPENDS ${rc_inputs} ${script}
    COMMENT "Tips text from KVL's accelerator tables"
    VERBATIM)
  set(rc ${out}/info_texts.rc)
  file(WRITE ${rc}.in
    "103 TEXT \"${texts}/credits.txt\"\n"
    "104 TEXT \"${texts}/help.txt\"\n"
    "105 TEXT \"${out}/tips.txt\"\n"
    "106 TEXT \"${texts}/options.txt\"\n"
    "107 TEXT \"${texts}/project.txt\"\n"
    "109 TEXT \"${texts}/main.txt\"\n")
  configure_file(${rc}.in ${rc} COPYONLY)
  file(GLOB text_files ${texts}/*.txt)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${out}/tips.txt;${text_files}")
  target_sources(${target} PRIVATE ${rc} ${out}/tips.txt)
  if(A_DOCS)
    add_custom_command(
      OUTPUT ${A_DOCS}
      COMMAND ${Python3_EXECUTABLE} ${script} docs ${A_DOCS}
              "Kavrel=${texts}/main.txt" "Using KVL=${texts}/help.txt"
              "Keyboard shortcuts=${out}/tips.txt" "Options=${texts}/options.txt"
              "Wanted formats=${texts}/project.txt" "Credits=${texts}/credits.txt"
      DEPENDS ${out}/tips.txt ${text_files} ${script}
      COMMENT "Documentation file ${A_DOCS}"
      VERBATIM)
    target_sources(${target} PRIVATE ${A_DOCS})
  endif()
endfunction()
