/* Control identifiers of the archive plug-ins' shared dialog templates
 * (used by .rc files); the About dialog's are in plugins/common. */
#ifndef KVL_FRAME_RESOURCES_H
#define KVL_FRAME_RESOURCES_H

#include "plugins/common/about_resources.h"

/* The archive plug-ins' string tables (plug-in error code 0x20000000 + id). */
#define IDS_ARCHIVE_NO_MEMORY 1
#define IDS_ARCHIVE_NOT_FORMAT 2
#define IDS_ARCHIVE_NO_MEMBER 3
#define IDS_ARCHIVE_WALK_ERROR 4

/* The "Config" and "Select" templates of the archive plug-ins; the ids that
 * differ between plug-ins are defined in each plug-in's resources header. */
#define IDC_ASK_SELECT 1001
#define IDC_SELECT_LIST 1000
#define IDC_SELECT_ALL 1002
#define IDC_SELECT_NONE 1003
#define IDC_SELECT_INVERT 1004
#define IDC_SELECT_FILTER 1005

#endif
