# Run after linking a program or DLL (cmake -P): when FILE lies in the
# distribution directory DIST, keeps the file as linked under KEEP (the same
# path below it) and removes the debug information from FILE with STRIP.
# Files linked elsewhere (test programs, test plug-ins) are left alone.
cmake_path(IS_PREFIX DIST "${FILE}" NORMALIZE in_dist)
if(NOT in_dist)
  return()
endif()
cmake_path(RELATIVE_PATH FILE BASE_DIRECTORY "${DIST}" OUTPUT_VARIABLE relative)
cmake_path(APPEND KEEP "${relative}" OUTPUT_VARIABLE kept)
cmake_path(GET kept PARENT_PATH kept_dir)
file(MAKE_DIRECTORY "${kept_dir}")
file(COPY_FILE "${FILE}" "${kept}")
execute_process(COMMAND "${STRIP}" --strip-debug "${FILE}" COMMAND_ERROR_IS_FATAL ANY)
