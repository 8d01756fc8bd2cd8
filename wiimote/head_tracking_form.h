// What the head-tracking settings dialog shows and does, without the dialog: the sizes of the
// screen and the character window in pixels and in millimetres for a display height, and the
// settings an OK hands to the settings record and to head tracking.
#pragma once

#include <string>

#include "viewer/screen_info.h"
#include "viewer/viewer_settings.h"

class WiiRemoteControlParamIF;

struct SizeTexts {
  std::string screenWidth, screenHeight;  // pixels
  std::string displayWidth;               // mm
  std::string windowWidth, windowHeight;  // pixels
  std::string windowWidthMm, windowHeightMm;
};

SizeTexts MakeSizeTexts(const ScreenInfo& screen, float displayHeightMm);

// The edited copy becomes the settings, and its five head-tracking values reach `params`.
void ApplyHeadTrackingSettings(const ViewerSettings& edited, ViewerSettings& settings,
                               WiiRemoteControlParamIF& params);
