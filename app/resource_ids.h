// Ids shared by the resource script and the code: menu, dialog and icon resources, control ids
// and menu command ids.
// Plain macros, since the resource compiler reads this file too.
#pragma once

#define IDR_TRAY_MENU 105
#define IDR_POPUP_MENU 128
#define IDI_TRAY_ICON 124

// The progress window shown while the scene is read, and its bar.
#define IDD_PROGRESS 111
#define IDC_PROGRESS_BAR 1020

#define ID_PLAY 40000
#define ID_STOP 40001
#define ID_EXIT 40002
#define ID_ABOUT 40003
#define ID_QUIET 40004
#define ID_TOP_MOST 40005
#define ID_TRANSLUCENT 40006
#define ID_FOLLOW_MOUSE 40007
#define ID_SAVE_SETTINGS 40008
#define ID_DELETE_SETTINGS 40009
#define ID_NO_OPERATION 40011
#define ID_STARTUP_SHORTCUT 40012
#define ID_HEAD_TRACKING 40013
#define ID_HEAD_TRACKING_DIALOG 40015
#define ID_PAUSE 113
#define ID_FETCH_FEED 115
#define ID_NO_CONNECT 117
#define ID_FRAME_RATE_10 40100
#define ID_FRAME_RATE_15 40101
#define ID_FRAME_RATE_20 40102
#define ID_FRAME_RATE_25 40103
#define ID_FRAME_RATE_30 40104
#define ID_FRAME_RATE_60 40105
#define ID_ANTIALIASING_FIRST 40200
#define ID_DISPLAY_SIZE_FIRST 40300
// The desktop submenu at the tray menu's end.
#define ID_CLICK_THROUGH 40400
#define ID_HIDE_FOR_FULL_SCREEN 40401
