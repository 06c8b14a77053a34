/* The Windows types the contract is written in. Windows builds take them
 * from <windows.h>; other systems get the same names here, fixed-width, so
 * that the records keep the 64-bit Windows field order (32-bit numbers,
 * pointer-sized pointers and handles). */
#ifndef KVL_TYPES_H
#define KVL_TYPES_H

#ifdef _WIN32
#include <windows.h>
#else
#include <stdint.h>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef int32_t BOOL;
typedef void* HWND;      /* no windows here: always null */
typedef void* HINSTANCE; /* the library's handle from the platform's loader */
typedef HINSTANCE HMODULE;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
/* One calling convention on these systems. */
#define WINAPI
#endif

#endif
