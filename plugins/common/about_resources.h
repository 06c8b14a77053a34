/* Control identifiers of the About dialog template every plug-in includes
 * (used by .rc files and by the dialog procedure). */
#ifndef KVL_ABOUT_RESOURCES_H
#define KVL_ABOUT_RESOURCES_H

#define IDC_ABOUT_CREDITS 1001
#define IDC_ABOUT_TEXT 1006

#endif
