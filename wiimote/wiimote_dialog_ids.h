// Ids of the head-tracking settings dialog, shared by its resource script and its code. Plain
// macros, since the resource compiler reads this file too.
#pragma once

#define IDD_HEAD_TRACKING 129

#define IDC_REMOTE_HEIGHT 1017      // edit: the remote above the screen's middle, mm
#define IDC_REMOTE_ANGLE 1018       // edit: the remote's tilt, degrees
#define IDC_REMOTE_DEPTH 1039       // edit: the remote in front of the screen, mm
#define IDC_DISPLAY_HEIGHT_MM 1040  // edit: the display's height, mm
#define IDC_SCREEN_WIDTH 1044       // static: pixels
#define IDC_SCREEN_HEIGHT 1045
#define IDC_DISPLAY_WIDTH_MM 1049   // static: mm
#define IDC_WINDOW_WIDTH 1052       // static: pixels
#define IDC_WINDOW_HEIGHT 1053
#define IDC_WINDOW_WIDTH_MM 1057    // static: mm
#define IDC_WINDOW_HEIGHT_MM 1058
#define IDC_LED_DISTANCE 1060       // edit: between the two light sources, mm
