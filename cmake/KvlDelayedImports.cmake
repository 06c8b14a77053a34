# System DLLs linked for loading at their first call instead of with the
# program or plug-in that imports them.
#
# Under Wine, loading user32 costs a process about 40 ms (its start-up reads
# the window system's settings through the Wine server), and comctl32's
# start-up, which registers its window classes with cursors, starts the
# desktop process and waits for it (0.1-0.2 s). msacm32 and winmm bring
# ole32 and its relatives along. A kvlcli command that shows no window,
# plays nothing and converts only to PCM calls none of them, yet paid for all
# of them at every start, in kvlcli.exe and in every plug-in it loads. Loaded
# at their first call, they cost such a command nothing, and anything that
# uses them the same as before.
#
# kvl_delayed_import(NAME) defines an imported library target NAME (so that
# every "LIBS NAME" links it) and the variable KVL_DELAYED_<NAME> (its file),
# from the toolchain's import library lib<NAME>.a: the same functions,
# imported by the same names (in these four libraries every function is
# imported by name, and the name is its symbol's), through the C runtime's
# delay-load helper. win64 only: the i686 import libraries dlltool makes this
# way leave their import slots empty (a first call jumps to address 0), so
# the win32 release imports these DLLs the ordinary way.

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
  set(KVL_DELAYED_${name} ${lib} PARENT_SCOPE)
endfunction()
