/* Control identifiers of the audio plug-ins' shared dialog templates (used
 * by .rc files and by the dialog procedures). */
#ifndef KVL_AUDIO_FRAME_RESOURCES_H
#define KVL_AUDIO_FRAME_RESOURCES_H

/* "InfoBox" */
#define IDC_INFO_RESOURCE_NAME 1001
#define IDC_INFO_DATA_STRING 1002
#define IDC_INFO_FORMAT 1003
#define IDC_INFO_FILE_SIZE 1004
#define IDC_INFO_LENGTH 1005
#define IDC_INFO_OUTPUT_FORMAT 1006


#endif
