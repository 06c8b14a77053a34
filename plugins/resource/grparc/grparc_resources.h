/* Control ids of the GRP plug-in's dialogs that differ between archive plug-ins. */
#ifndef KVL_GRPARC_RESOURCES_H
#define KVL_GRPARC_RESOURCES_H

#define KVL_ADD_INDEX_ID 1008
#define KVL_DEFAULTS_ID 1009
#define KVL_SELECT_STATUS_ID 1006
#define KVL_SELECT_PROGRESS_ID 1007

#endif
