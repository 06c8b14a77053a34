/* Control ids of the test BLB plug-in's dialogs. */
#ifndef KVL_TEST_BLBARC_RESOURCES_H
#define KVL_TEST_BLBARC_RESOURCES_H

#define KVL_ADD_INDEX_ID 1008
#define KVL_DEFAULTS_ID 1009
#define KVL_SELECT_STATUS_ID 1006
#define KVL_SELECT_PROGRESS_ID 1007

#endif
