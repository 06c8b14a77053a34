// Resource and command numbers of the playlist window. The play window's
// numbers (host/player/kvl_resources.h) are shared where a command is the
// same in both windows.
#pragma once

#include "host/player/kvl_resources.h"

#define IDM_PLAYLIST_BAR 108
#define IDB_PLAYLIST_TOOLBAR 1066

#define IDC_PLAYLIST 1000
#define IDC_PLAYLIST_TOOLBAR 1063

// Popups of menu 100 by position.
#define POPUP_MAIN 0
#define POPUP_PLAYLIST_NODE 1
#define POPUP_SELECT 2
#define POPUP_DROP 3
#define POPUP_NODE_SORT 8  // "&Sort list" inside "Playlist Node"

// Menu 108's popups by position ("Select" and "Sort List" are greyed whole).
#define BAR_FILE 0
#define BAR_NODES 1
#define BAR_SELECT 2
#define BAR_SORT 3

#define CMD_SAVE_LIST 1004
#define CMD_REMOVE 1011
#define CMD_MOVE_UP 1012
#define CMD_MOVE_DOWN 1013
#define CMD_DUPLICATE 1014
#define CMD_CLEAR_LIST 1015
#define CMD_FILE_TITLE 1016
#define CMD_SAVE_FILES 1017
#define CMD_CONVERT_FILES 1077
#define CMD_SELECT_ALL 1078
#define CMD_INVERT_SELECTION 1079
#define CMD_ADD_DIRECTORY 1101
#define CMD_SCAN_DIRECTORY 1102
#define CMD_SELECT_POPUP 1123
#define CMD_SORT_POPUP 1124

#define CMD_SORT_FIRST 40004
#define CMD_SORT_BY_TITLE 40004
#define CMD_SORT_BY_TIME 40005
#define CMD_SORT_BY_AUDIO_TYPE 40006
#define CMD_SORT_BY_RESOURCE_TITLE 40007
#define CMD_SORT_BY_RESOURCE_NAME 40008
#define CMD_SORT_BY_RESOURCE_TYPE 40009
#define CMD_SORT_BY_START 40010
#define CMD_SORT_BY_LENGTH 40011
#define CMD_SORT_BY_RESOURCE_DATA 40012
#define CMD_SORT_BY_AUDIO_DATA 40013
#define CMD_REVERSE_LIST 40014
#define CMD_RANDOMIZE_LIST 40015

// Tooltip texts of the playlist toolbar (8 to 11 and 23 are the play
// window's).
#define IDS_CLEAR_LIST 1
#define IDS_LOAD_LISTS 2
#define IDS_SAVE_LIST 3
#define IDS_ADD_FILES 4
#define IDS_ADD_DIRECTORY 5
#define IDS_SCAN_FILES 6
#define IDS_SCAN_DIRECTORY 7
#define IDS_SAVE_FILES 12
#define IDS_CONVERT_FILES 13
#define IDS_MOVE_UP 14
#define IDS_MOVE_DOWN 15
#define IDS_REMOVE 16
#define IDS_DUPLICATE 17
#define IDS_FILE_INFO 18
#define IDS_FILE_TITLE 19
#define IDS_SELECT_ALL 20
#define IDS_INVERT_SELECTION 21
#define IDS_SORT_LIST 22
