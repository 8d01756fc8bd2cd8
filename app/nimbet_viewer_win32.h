// The one viewer object: it owns everything that lives for the whole run (settings, screen and
// window state, menus, the balloon, render state, sound table) and drives the window cycle.
// Constructed before WinMain and destroyed after it; the user-interface thread owns every field
// unless a comment says so.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "app/display_sizes.h"
#include "app/feed_reader_win32.h"
#include "app/menu_commands_win32.h"
#include "app/resource_ids.h"
#include "app/sound_table_win32.h"
#include "balloon/text_message_win32.h"
#include "render/gl_context_win32.h"
#include "render/render_state.h"
#include "viewer/frame_pacing.h"
#include "viewer/input_event.h"
#include "viewer/viewer_interface_win32.h"
#include "wiimote/hid_transport_win32.h"
#include "wiimote/wii_remote_control.h"
#include "wiimote/wiimote_dialog_win32.h"

enum RunState : std::int32_t { Running = 0, Rebuild = 1, Quit = 2 };

inline constexpr int kTrayMenuResource = 105;
inline constexpr int kPopupMenuResource = 128;

class NimbetViewer final : public NimbetViewerIF {
 public:
  HINSTANCE GetInstance() override { return instance; }
  HWND GetMainWindow() override { return mainWindow; }
  WiiRemoteControl& GetWiiRemote() override { return wiiRemote; }
  const WiiRemoteControl& GetWiiRemote() const override { return wiiRemote; }
  CTextMessageWin& GetBalloon() override { return balloon; }
  ViewerSettings& GetSettings() override { return settings; }
  const ViewerSettings& GetSettings() const override { return settings; }
  bool IsMenuOpen() override { return menuOpen; }
  ScreenPoint& GetWindowPosition() override { return windowPosition; }
  ScreenInfo& GetScreenInfo() override { return screen; }
  const ScreenInfo& GetScreenInfo() const override { return screen; }
  SceneOptions& GetSceneOptions() override { return render.options; }
  const SceneOptions& GetSceneOptions() const override { return render.options; }
  std::string& GetPendingMessage() override { return pendingMessage; }
  void SetPendingMessage(const std::string& message) override { pendingMessage = message; }
  void ClearPendingMessage() override { pendingMessage.clear(); }
  std::int32_t GetPendingMessageSeconds() override { return pendingMessageSeconds; }
  void SetPendingMessageSeconds(std::int32_t seconds) override { pendingMessageSeconds = seconds; }
  std::int32_t GetPendingMessageDeadline() override { return pendingMessageDeadline; }
  void SetPendingMessageDeadline(std::int32_t deadline) override {
    pendingMessageDeadline = deadline;
  }
  bool IsLoading() override { return loading; }
  void SetLoading(bool value) override { loading = value; }
  std::int32_t GetLoadProgress() override { return loadProgress; }
  void SetLoadProgress(std::int32_t percent) override { loadProgress = percent; }
  CharacterModel& GetCharacterModel() override { return render.model; }
  const CharacterModel& GetCharacterModel() const override { return render.model; }
  ActionSequencer& GetSequencer() override { return render.sequencer; }
  const ActionSequencer& GetSequencer() const override { return render.sequencer; }
  SoundTable& GetSoundTable() override { return soundTable; }
  const SoundTable& GetSoundTable() const override { return soundTable; }
  MyDropTarget* GetDropTarget() override { return feedReader.dropTarget(); }
  const MyDropTarget* GetDropTarget() const override { return feedReader.dropTarget(); }
  FeedReader& GetFeedReader() override { return feedReader; }
  const FeedReader& GetFeedReader() const override { return feedReader; }
  std::string& GetFeedUrl() override { return feedUrl; }
  void SetFeedUrl(const std::string& url) override { feedUrl = url; }
  std::array<float, 3>& GetViewTranslation() override { return render.viewTranslation; }
  void SetViewTranslation(const std::array<float, 3>& translation) override {
    render.viewTranslation = translation;
  }
  float GetObjectPitch() override { return render.objectPitch; }
  float GetObjectYaw() override { return render.objectYaw; }
  void SetObjectPitch(float degrees) override { render.objectPitch = degrees; }
  void SetObjectYaw(float degrees) override { render.objectYaw = degrees; }

  HINSTANCE instance = nullptr;
  HWND mainWindow = nullptr;           // the character window, while one exists
  std::string sceneFilePath;
  RunState runState = Running;
  FramePacing pacing;
  std::vector<PixelFormatEntry> pixelFormats;  // anti-aliasing choices of the current window
  std::vector<DisplaySizeChoice> displaySizes; // built once at start-up
  float sizeFactor = 1.0f;             // window scale against the base size; 0 fills the screen
  int dpi = kDefaultDpi;               // the scale of the current window's monitor
  bool visible = true;
  bool hiddenForFullScreen = false;    // stepped aside: nothing drawn, animation and sound held
  std::int32_t frameRateCommand = ID_FRAME_RATE_60;  // the frame-rate item with the check mark
  MenuCommands trayMenu{kTrayMenuResource};
  MenuCommands popupMenu{kPopupMenuResource};
  CTextMessageWin balloon{*this};
  ViewerSettings settings;
  bool menuOpen = false;
  ScreenPoint windowPosition;          // client area on the screen, from WM_MOVE
  ScreenInfo screen;
  // Head tracking: the driver borrows the transport and clock declared before it.
  HidWiimoteTransport wiimoteTransport;
  MultimediaClock wiimoteClock;
  WiiRemoteControl wiiRemote{wiimoteTransport, wiimoteClock, DebuggerLog};
  WiimoteDialog headTrackingDialog{settings, wiiRemote, screen};
  InputEvent input;
  std::string pendingMessage;
  std::int32_t pendingMessageSeconds = 0;
  std::int32_t pendingMessageDeadline = 0;
  // Read by the progress window's thread while the scene is read.
  std::atomic<bool> loading{true};
  std::atomic<std::int32_t> loadProgress{0};
  RenderState render;
  RenderSurface surface;
  SoundTable soundTable;
  std::string feedUrl;
  FeedReader feedReader{render, input};
  std::vector<std::string> soundList;  // sound file i of the scene plays from sound slot i
  int pixelFormat = 0;
  std::uint32_t lastHitTestTime = 0;  // timer milliseconds of the last press on the window body
};

// Start-up, the window cycle and the main loop; returns 0 after a normal end, −1 after a
// start-up failure.
int RunViewer(NimbetViewer& viewer, const std::string& sceneFilePath);

// Draws a frame at once, for input that must show before the next frame of the main loop.
void DrawFrameNow(NimbetViewer& viewer);

// The parts of the window cycle that run inside window creation and at its end.
void OnCreate(NimbetViewer& viewer, HWND window);
void TeardownWindow(NimbetViewer& viewer);

LRESULT CALLBACK ViewerWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
