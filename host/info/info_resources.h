// Resource and control numbers of the information dialog.
#pragma once

#define IDT_INFO_CREDITS 103
#define IDT_INFO_HELP 104
#define IDT_INFO_TIPS 105
#define IDT_INFO_OPTIONS 106
#define IDT_INFO_PROJECT 107
#define IDT_INFO_MAIN 109

#define IDC_INFO_TEXT 1104
#define IDC_INFO_MAIN_TEXT 1129
#define IDC_INFO_VIEW_DOCS 1075
#define IDC_INFO_NAME 1130

// Link controls: mail links at odd, web links at even numbers.
#define IDC_INFO_LINK_FIRST 1105
#define IDC_INFO_LINK_LAST 1113
