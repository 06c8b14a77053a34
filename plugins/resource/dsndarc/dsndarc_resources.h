/* Control ids of the DSND plug-in's dialogs that differ between archive plug-ins. */
#ifndef KVL_DSNDARC_RESOURCES_H
#define KVL_DSNDARC_RESOURCES_H

#define KVL_ADD_INDEX_ID 1007
#define KVL_DEFAULTS_ID 1008
#define KVL_SELECT_STATUS_ID 1005
#define KVL_SELECT_PROGRESS_ID 1006

#endif
