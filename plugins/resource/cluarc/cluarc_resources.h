/* Control ids of the CLU plug-in's dialogs that differ between archive plug-ins. */
#ifndef KVL_CLUARC_RESOURCES_H
#define KVL_CLUARC_RESOURCES_H

/* no AddIndex option */
#define KVL_DEFAULTS_ID 1009
#define KVL_SELECT_STATUS_ID 1006
#define KVL_SELECT_PROGRESS_ID 1007

#endif
