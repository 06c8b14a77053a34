/* Control identifiers of the shared dialog templates (used by .rc files). */
#ifndef KVL_FRAME_RESOURCES_H
#define KVL_FRAME_RESOURCES_H

#define IDC_ABOUT_CREDITS 1001
#define IDC_ABOUT_TEXT 1006

#endif
