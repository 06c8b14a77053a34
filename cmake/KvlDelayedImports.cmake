# System DLLs linked for loading at their first call instead of with the
# program or plug-in that imports them.
#
# comctl32 registers its window classes, each with a cursor, when it is
# loaded; under Wine the first cursor starts the desktop process and waits
# for it (0.1-0.2 s, more than a whole decode). Loaded at the first
# InitCommonControlsEx instead, it costs a command-line run that never shows
# a window nothing, and a window that needs it the same as before.
#
# kvl_delayed_import(NAME) defines an imported library target NAME (so that
# every "LIBS NAME" links it) from the toolchain's import library lib<NAME>.a:
# the same functions, imported by name through the C runtime's delay-load
# helper. Windows flavours only.

function(kvl_delayed_import name)
  find_library(KVL_IMPORT_LIBRARY_${name} NAMES lib${name}.a REQUIRED NO_CACHE)
  set(implib ${KVL_IMPORT_LIBRARY_${name}})
  set(dir ${CMAKE_BINARY_DIR}/delayed-imports)
  set(def ${dir}/${name}.def)
  set(lib ${dir}/lib${name}-delayed.a)
  file(MAKE_DIRECTORY ${dir})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${implib})
  # The import library's __imp_ symbols name its functions; in win32 they
  # carry the C prefix "_" and stdcall's "@N", which the .def keeps and
  # dlltool -k drops from the imported names.
  execute_process(COMMAND ${CMAKE_NM} --defined-only ${implib}
                  OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  if(KVL_FLAVOUR STREQUAL "win32")
    set(prefix "__imp__")
  else()
    set(prefix "__imp_")
  endif()
  string(REGEX MATCHALL " I ${prefix}[^\n]+" imports "${symbols}")
  set(text "LIBRARY ${name}.dll\nEXPORTS\n")
  foreach(line IN LISTS imports)
    string(REPLACE " I ${prefix}" "" function "${line}")
    string(APPEND text "  ${function}\n")
  endforeach()
  file(WRITE ${def}.new "${text}")
  file(COPY_FILE ${def}.new ${def} ONLY_IF_DIFFERENT)
  file(REMOVE ${def}.new)
  if(${def} IS_NEWER_THAN ${lib})
    execute_process(COMMAND ${CMAKE_DLLTOOL} -k -d ${def} -D ${name}.dll -y ${lib}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${lib})
endfunction()
