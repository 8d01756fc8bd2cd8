/*
 * Tests the decision to hide the character when a full-screen program is in front.
 * FullScreenProgramInFront takes a description of the foreground window, the character's monitor
 * and the shell's user state. The cases show it hides when the shell reports a Direct3D
 * full-screen game or presentation mode. It also hides when a shown foreground window, neither the
 * shell's nor this program's own, covers the whole monitor. CoversMonitor and IsShellWindowClass
 * are also tested directly.
 */
#include "app/full_screen_check.h"

#include <gtest/gtest.h>

#include "tests/unit/case_name.h"

namespace {

// The character is on a 1920 × 1080 monitor to the left of the primary one.
constexpr ScreenArea kCharacterMonitor{{-1920, 0}, {1920, 1080}};

// Builds a shown window with the given area; every other flag keeps its default-constructed value.
ForegroundWindow Program(ScreenArea area) {
  ForegroundWindow window;
  window.shown = true;
  window.area = area;
  return window;
}

// Returns a copy with one flag set through a pointer to member, so a case can change shown,
// shellWindow or ownProgram on the film window.
ForegroundWindow With(ForegroundWindow window, bool ForegroundWindow::*flag, bool value) {
  window.*flag = value;
  return window;
}

struct FrontCase {
  const char* name;
  ForegroundWindow foreground;
  UserState userState;
  bool hides;
};

class FullScreenProgramInFrontTest : public testing::TestWithParam<FrontCase> {};

TEST_P(FullScreenProgramInFrontTest, HidesOnlyForAProgramOwningTheCharactersMonitor) {
  EXPECT_EQ(FullScreenProgramInFront(GetParam().foreground, kCharacterMonitor, GetParam().userState),
            GetParam().hides);
}

// A window exactly covering the character's monitor, which on its own makes the character hide.
const ForegroundWindow kFilm = Program(kCharacterMonitor);

INSTANTIATE_TEST_SUITE_P(
    Cases, FullScreenProgramInFrontTest,
    testing::Values(
        FrontCase{"FilmOnTheCharactersMonitor", kFilm, UserState::Other, true},
        // Frames left outside the monitor, as some games and players place them.
        FrontCase{"LargerThanTheMonitor", Program({{-1928, -8}, {1936, 1096}}), UserState::Other,
                  true},
        FrontCase{"MaximisedAboveTheTaskbar", Program({{-1920, 0}, {1920, 1040}}),
                  UserState::Other, false},
        FrontCase{"OnePixelShort", Program({{-1919, 0}, {1920, 1080}}), UserState::Other, false},
        FrontCase{"FullScreenOnTheOtherMonitor", Program({{0, 0}, {1920, 1080}}),
                  UserState::Other, false},
        FrontCase{"SpanningBothMonitors", Program({{-1920, 0}, {3840, 1080}}), UserState::Other,
                  true},
        FrontCase{"Minimised", With(kFilm, &ForegroundWindow::shown, false), UserState::Other,
                  false},
        FrontCase{"NoForegroundWindow", ForegroundWindow{}, UserState::Other, false},
        FrontCase{"TheDesktop", With(kFilm, &ForegroundWindow::shellWindow, true), UserState::Other,
                  false},
        FrontCase{"OwnWindow", With(kFilm, &ForegroundWindow::ownProgram, true), UserState::Other,
                  false},
        // The shell's word covers what rectangles cannot show: a game owning the display.
        FrontCase{"Direct3DGame", ForegroundWindow{}, UserState::Direct3DFullScreen, true},
        FrontCase{"Presenting", Program({{0, 0}, {100, 100}}), UserState::PresentationMode,
                  true}),
    CaseName<FrontCase>);

// A zero-size monitor is never covered, even by a window that contains its origin.
TEST(CoversMonitor, AnEmptyMonitorIsNeverCovered) {
  EXPECT_FALSE(CoversMonitor({{0, 0}, {100, 100}}, {{0, 0}, {0, 0}}));
}

TEST(CoversMonitor, FarCoordinatesDoNotOverflow) {
  // Its right edge lies past the int range, where a sum in int would wrap below the monitor.
  constexpr ScreenArea kFarRight{{2147480000, 0}, {2147483647, 2147483647}};
  // The first monitor starts 1000 to the right of the window's left edge and ends well inside it.
  // The second starts 1000 to the left of that edge, so it is not covered.
  EXPECT_TRUE(CoversMonitor(kFarRight, {{2147481000, 0}, {640, 480}}));
  EXPECT_FALSE(CoversMonitor(kFarRight, {{2147479000, 0}, {640, 480}}));
}

// The match is exact and case-sensitive: "progman" and the empty name are not shell classes.
TEST(IsShellWindowClass, NamesTheDesktopAndTheTaskbarOnly) {
  for (const char* shell : {"Progman", "WorkerW", "Shell_TrayWnd", "Shell_SecondaryTrayWnd",
                            "#32769"}) {
    EXPECT_TRUE(IsShellWindowClass(shell)) << shell;
  }
  for (const char* program : {"MozillaWindowClass", "progman", "", "vurozirire"}) {
    EXPECT_FALSE(IsShellWindowClass(program)) << program;
  }
}

}  // namespace
