/* Plug-in error codes: 0x20000000 + the id of a message in the string table
 * of the library that sets it, set as the thread's last error just before a
 * slot fails.
 *
 * On Windows the last error is the system's (SetLastError) and the messages
 * are the library's STRINGTABLE resource. Elsewhere the last error is the
 * thread's errno, and a library whose slots set error codes exports its
 * messages as KVL_STRING_TABLE_NAME: an array of KvlString ended by an
 * entry whose Text is null. */
#ifndef KVL_ERRORS_H
#define KVL_ERRORS_H

#define KVL_PLUGIN_ERROR_BIT 0x20000000UL
#define KVL_PLUGIN_ERROR(id) (KVL_PLUGIN_ERROR_BIT + (unsigned long)(id))
#define KVL_IS_PLUGIN_ERROR(code) (((code) & KVL_PLUGIN_ERROR_BIT) != 0)
#define KVL_PLUGIN_ERROR_ID(code) ((code) & ~KVL_PLUGIN_ERROR_BIT)

#ifndef _WIN32
typedef struct KvlString {
  unsigned Id;
  const char* Text;
} KvlString;
#define KVL_STRING_TABLE_NAME "KvlStringTable"
#endif

#endif
