/* Plug-in error codes: 0x20000000 + the id of a message in the string table
 * of the library that sets it (SetLastError just before failing). */
#ifndef KVL_ERRORS_H
#define KVL_ERRORS_H

#define KVL_PLUGIN_ERROR_BIT 0x20000000UL
#define KVL_PLUGIN_ERROR(id) (KVL_PLUGIN_ERROR_BIT + (unsigned long)(id))
#define KVL_IS_PLUGIN_ERROR(code) (((code) & KVL_PLUGIN_ERROR_BIT) != 0)
#define KVL_PLUGIN_ERROR_ID(code) ((code) & ~KVL_PLUGIN_ERROR_BIT)

#endif
