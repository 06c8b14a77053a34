/*
 * Resource IDs: the failure strings Open returns, and the controls of the Config, Walking and
 * InfoBox dialogs.
 */
#ifndef KVL_MVEDEC_RESOURCES_H
#define KVL_MVEDEC_RESOURCES_H

#define IDS_NOT_MVE 1
#define IDS_NO_STATE_MEMORY 2
#define IDS_NO_BUFFER_MEMORY 3

/* "Config" */
#define IDC_MVE_DEFAULTS 1008
#define IDC_MVE_NO_WALK 1010

/* "Walking" */
#define IDC_MVE_WALK_PROGRESS 1012

/* "InfoBox": this plug-in numbers its fields from 1000. */
#define IDC_MVE_INFO_RESOURCE_NAME 1000
#define IDC_MVE_INFO_DATA_STRING 1001
#define IDC_MVE_INFO_FORMAT 1002
#define IDC_MVE_INFO_FILE_SIZE 1003
#define IDC_MVE_INFO_LENGTH 1004

#endif
