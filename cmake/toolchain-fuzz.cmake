# clang with libFuzzer: only the fuzz targets are built in this flavour.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(KVL_FUZZ ON CACHE BOOL "" FORCE)
