/*
 * Turns the screen's and the character window's pixel sizes into the dialog's texts, with
 * millimetres scaled from the display's height. It also hands an accepted edit to the settings
 * record and to head tracking's parameters.
 */
#include "wiimote/head_tracking_form.h"

#include "viewer/number_text.h"
#include "wiimote/wii_remote_control.h"

SizeTexts MakeSizeTexts(const ScreenInfo& screen, float displayHeightMm) {
  // Millimetres per pixel, from the display's height in both units.
  const float screenHeight = static_cast<float>(screen.screenHeight);
  // Scales by the display's millimetre height over the screen's pixel height: 165 mm on a
  // 1080-pixel screen makes a 540-pixel window 82.5 mm.
  const auto millimetres = [&](std::int32_t pixels) {
    return NumberToText(displayHeightMm * static_cast<float>(pixels) / screenHeight);
  };
  return {std::to_string(screen.screenWidth), std::to_string(screen.screenHeight),
          millimetres(screen.screenWidth),    std::to_string(screen.windowWidth),
          std::to_string(screen.windowHeight), millimetres(screen.windowWidth),
          millimetres(screen.windowHeight)};
}

void ApplyHeadTrackingSettings(const ViewerSettings& edited, ViewerSettings& settings,
                               WiiRemoteControlParamIF& params) {
  settings = edited;
  params.SetDisplayHeight(edited.height_display_wiimote);
  params.SetLedDistance(edited.distance_leds_wiimote);
  params.SetHeightDistance(edited.distance_height_wiimote);
  params.SetDepthDistance(edited.distance_depth_wiimote);
  params.SetAngle(edited.angle_wiimote);
}
