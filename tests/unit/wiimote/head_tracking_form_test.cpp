// The head-tracking dialog's sizes and what its OK hands on.
#include "wiimote/head_tracking_form.h"

#include <gtest/gtest.h>

#include "tests/unit/wiimote/simulated_remote.h"
#include "wiimote/wii_remote_control.h"

namespace {

// Millimetres per pixel are the display height over the screen height, 305 / 768: the 240-pixel
// width becomes 240 × 305 / 768 = 95.3125 mm, and the 320-pixel height 127.0833…, printed from the
// float as 127.083335.
TEST(MakeSizeTexts, ConvertsPixelsToMillimetresThroughTheDisplayHeight) {
  const ScreenInfo screen{1024, 768, 240, 320};
  const SizeTexts texts = MakeSizeTexts(screen, 305.0f);
  EXPECT_EQ(texts.screenWidth, "1024");
  EXPECT_EQ(texts.screenHeight, "768");
  EXPECT_EQ(texts.displayWidth, "406.666656");  // 305 × 1024 / 768 in single precision
  EXPECT_EQ(texts.windowWidth, "240");
  EXPECT_EQ(texts.windowHeight, "320");
  EXPECT_EQ(texts.windowWidthMm, "95.3125");
  EXPECT_EQ(texts.windowHeightMm, "127.083335");
}

// The control is built on a simulated HID and a fake clock that logs into record; the check is
// that every field is copied and the five head-tracking values also reach the control.
TEST(ApplyHeadTrackingSettings, CopiesTheWholeRecordAndSetsTheFiveParameters) {
  EventRecord record;
  FakeClock clock(record);
  SimulatedHid hid;
  WiiRemoteControl control(hid, clock, nullptr);
  ViewerSettings edited;
  edited.height_display_wiimote = 250;
  edited.distance_leds_wiimote = 120.5f;
  edited.distance_height_wiimote = -40;
  edited.distance_depth_wiimote = 12.05f;
  edited.angle_wiimote = 15;
  // winx is not a head-tracking value, so it shows that the whole record is copied.
  edited.winx = 77;
  ViewerSettings settings;
  ApplyHeadTrackingSettings(edited, settings, control);
  EXPECT_EQ(settings, edited);
  EXPECT_EQ(control.GetDisplayHeight(), 250);
  EXPECT_EQ(control.GetLedDistance(), 120.5f);
  EXPECT_EQ(control.GetHeightDistance(), -40);
  EXPECT_EQ(control.GetDepthDistance(), 12.05f);
  EXPECT_EQ(control.GetAngle(), 15);
}

}  // namespace
