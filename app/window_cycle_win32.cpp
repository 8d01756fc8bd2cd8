// Start-up, the window cycle and the main loop.
//
// [SECTION] Start-up        RunViewer: settings, scene, then window turns until Quit
// [SECTION] Window turn     one character window from creation to teardown
// [SECTION] Main loop       messages first, frames paced by the wall clock
// [SECTION] Creation        OnCreate and TeardownWindow
#include <windows.h>

#include <cstdlib>
#include <ctime>

#include "app/click_through_win32.h"
#include "app/commands_win32.h"
#include "app/desktop_menu_win32.h"
#include "app/display_mode_win32.h"
#include "app/feed_commands_win32.h"
#include "app/full_screen_watch_win32.h"
#include "app/head_tracking_win32.h"
#include "app/nimbet_viewer_win32.h"
#include "app/progress_window_win32.h"
#include "app/registry_win32.h"
#include "app/resource_ids.h"
#include "app/size_menus_win32.h"
#include "app/tray_icon_win32.h"
#include "app/viewer_frame_peers.h"
#include "app/viewer_sequencer_win32.h"
#include "render/frame_draw_win32.h"
#include "render/mesh_detail.h"
#include "render/texture_upload_win32.h"
#include "scene/scene_reader.h"
#include "viewer/window_geometry.h"
#include "win32/monitor_dpi_win32.h"
#include "win32/monitors_win32.h"
#include "win32/text_win32.h"
#include "win32/wall_clock_win32.h"
#include "xml/code_pages_win32.h"
#include "xml/xml_loader.h"

namespace {

constexpr wchar_t kWindowClassName[] = L"vurozirire";
constexpr char kMessageScriptPath[] = "message.xml";

enum class TurnResult { Ended, StartupFailed };

// [SECTION] Main loop

// The running action has played its last frame: the sequencer chooses what comes next.
void DrawLoopFrame(NimbetViewer& viewer) {
  const AnimationClock& clock = viewer.render.sequencer.clock;
  if (FrameOf(clock.frameTime) >= clock.endFrame) RunActionEnded(viewer);
  DrawFrameNow(viewer);
  viewer.soundTable.ReleaseWhenIdle(WallClockMs());
}

// A paused character with nothing polled each frame (the mouse it follows, the tracked head)
// changes only through a message: a click, a key, a menu command, the balloon's timer, a fetched
// feed. The loop then waits for one, up to this long, rather than waking for every frame.
constexpr DWORD kStillWaitMs = 100;

bool StandsStill(const NimbetViewer& viewer) {
  const ViewerSettings& settings = viewer.settings;
  return !viewer.render.options.playing && !settings.mouse_trace &&
         !settings.track_head_by_wiimote;
}

// Polls and sleeps rather than waiting for messages, so frames keep coming at the chosen rate
// without a timer, and a pending message always goes before a frame; only a character standing
// still, or one stepped aside for a full-screen program, waits for its next message.
void RunMessageLoop(NimbetViewer& viewer) {
  while (viewer.runState == Running) {
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
      continue;
    }
    if (viewer.hiddenForFullScreen) {
      MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      continue;
    }
    const LoopStep step = NextLoopStep(viewer.pacing, WallClockMs());
    if (!step.drawNow) {
      Sleep(step.sleepMs);
      continue;
    }
    const std::uint32_t frameStart = WallClockMs();
    DrawLoopFrame(viewer);
    FinishFrame(viewer.pacing, frameStart, WallClockMs());
    if (StandsStill(viewer)) {
      MsgWaitForMultipleObjectsEx(0, nullptr, kStillWaitMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
  }
}

// [SECTION] Window turn

// What the first frame does not need comes after it, so that the character shows sooner: the
// sound device and the decoded sounds, once for the run (an action sound pending from the start
// plays with the next frame, since sounds follow the animation only from here), the tray icon
// and the feed with its first fetch.
void FinishStartAfterFirstFrame(NimbetViewer& viewer) {
  SceneOptions& options = viewer.render.options;
  if (!options.syncSound) {
    viewer.soundTable.InitSound();
    viewer.soundTable.LoadSoundList(viewer.soundList);
    options.syncSound = true;
  }
  AddTrayIcon(viewer, viewer.mainWindow);
  StartFeedForWindow(viewer);
}

void SetCheckMarksFromSettings(NimbetViewer& viewer) {
  const ViewerSettings& settings = viewer.settings;
  MenuCommands& tray = viewer.trayMenu;
  tray.SetChecked(ID_PAUSE, !viewer.render.options.playing);
  tray.SetChecked(ID_QUIET, settings.nosound);
  tray.SetChecked(ID_FOLLOW_MOUSE, settings.mouse_trace);
  tray.SetChecked(ID_HEAD_TRACKING, settings.track_head_by_wiimote);
  tray.SetChecked(ID_TRANSLUCENT, settings.alpha);
  tray.SetChecked(ID_TOP_MOST, settings.top_most);
  tray.SetChecked(ID_NO_CONNECT, settings.no_connect);
}

TurnResult RunWindowTurn(NimbetViewer& viewer, PixelSize baseSize) {
  ViewerSettings& settings = viewer.settings;
  viewer.sizeFactor = static_cast<float>(settings.factor_size) / 10.0f;
  viewer.runState = Running;

  // The monitor the character goes on: its scale sizes the window, and filling the screen fills
  // it.
  const ScreenPoint saved{settings.winx, settings.winy};
  const std::vector<Monitor> monitors = DisplayMonitors();
  const Monitor* monitor = MonitorFor(saved, baseSize, monitors);
  const PixelSize screenSize = monitor ? monitor->area.size
                                       : PixelSize{viewer.screen.screenWidth,
                                                   viewer.screen.screenHeight};
  viewer.dpi = DpiOfMonitorAt(monitor ? monitor->area.origin : saved);
  const PixelSize windowSize =
      ScaledWindowSize(FactorForDpi(viewer.sizeFactor, viewer.dpi), baseSize, screenSize);
  viewer.screen.windowWidth = windowSize.width;
  viewer.screen.windowHeight = windowSize.height;

  if (!FindPixelFormats(viewer.instance, viewer.pixelFormats, settings.winx, settings.winy,
                        windowSize.width, windowSize.height) ||
      viewer.pixelFormats.empty()) {
    ShowMessageBox(nullptr, "表示可能なピクセルフォーマットが見つかりません", "ERROR",
                   kStartupFailureBox);
    return TurnResult::StartupFailed;
  }
  viewer.pixelFormat =
      ChoosePixelFormatEntry(viewer.pixelFormats, settings.factor_aa, viewer.pixelFormat);

  const std::wstring title = WidenShiftJis("Nimbet ニンベ");
  viewer.mainWindow = CreateWindowExW(WS_EX_LAYERED, kWindowClassName, title.c_str(),
                                      WS_POPUP, settings.winx, settings.winy,
                                      windowSize.width, windowSize.height, nullptr, nullptr,
                                      viewer.instance, &viewer);
  if (!viewer.mainWindow) return TurnResult::StartupFailed;
  if (viewer.render.options.fullscreen) EnterFullScreen(viewer.screen, viewer.mainWindow);

  viewer.balloon.Create(viewer.instance);
  viewer.balloon.Draw(BalloonDrawMode::Measure);
  viewer.balloon.Place({settings.winx, settings.winy});

  RegisterMenuCommands(viewer);
  FillSizeMenus(viewer);
  ConnectHeadTrackingAtStart(viewer);
  SetCheckMarksFromSettings(viewer);
  SetWindowPos(viewer.mainWindow, settings.top_most ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE);
  AddFeedMenuItem(viewer);
  AppendDesktopMenu(viewer);
  StartClickThrough(viewer);
  StartFullScreenWatch(viewer);
  RunStartupAction(viewer);

  // Started while a full-screen program is in front, she shows once it leaves, without taking
  // the keyboard from it.
  if (!viewer.hiddenForFullScreen) ShowWindow(viewer.mainWindow, SW_SHOWNORMAL);
  // A layered window whose image was set before it was shown never shows that image, and this
  // one has none yet: the first frame must be presented whatever changed.
  viewer.input.forceUpdate = true;
  DrawFrameNow(viewer);
  FinishStartAfterFirstFrame(viewer);
  RunMessageLoop(viewer);
  // A window made again (another size, another scale) is made where this one stands.
  if (viewer.runState == Rebuild) {
    settings.winx = viewer.windowPosition.x;
    settings.winy = viewer.windowPosition.y;
  }

  ShowWindow(viewer.mainWindow, SW_HIDE);
  TeardownWindow(viewer);
  return TurnResult::Ended;
}

bool ReadSceneFile(NimbetViewer& viewer) {
  RenderState& render = viewer.render;
  SceneTarget target{render.model, render.sequencer.actions, render.sequencer.behaviour,
                     render.options, viewer.screen, viewer.settings, render.viewTranslation,
                     viewer.feedUrl, viewer.pendingMessage, viewer.pendingMessageSeconds,
                     viewer.soundList,
                     [&viewer](std::int32_t percent) { viewer.loadProgress = percent; },
                     [&viewer](bool loading) { viewer.loading = loading; },
                     [](const std::string& text) {
                       ShowMessageBox(nullptr, text, "MessageFile", MB_OK | MB_ICONERROR);
                     }};
  return LoadScene(viewer.sceneFilePath, target);
}

void RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSW windowClass{};
  windowClass.style = CS_OWNDC | CS_DBLCLKS;
  windowClass.lpfnWndProc = ViewerWindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.lpszClassName = kWindowClassName;
  RegisterClassW(&windowClass);
}

}  // namespace

// [SECTION] Main loop (continued)

void DrawFrameNow(NimbetViewer& viewer) {
  if (viewer.hiddenForFullScreen) return;
  // Made for each frame rather than kept by the viewer: it holds nothing but the viewer.
  ViewerFramePeers peers{viewer};
  DrawFrame(viewer.surface, viewer.render, viewer.input, viewer.settings, peers);
}

// [SECTION] Start-up

int RunViewer(NimbetViewer& viewer, const std::string& sceneFilePath) {
  viewer.sceneFilePath = sceneFilePath;
  viewer.screen.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  viewer.screen.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  void* progressWindow = StartProgressWindow(viewer);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  RegisterWindowClass(viewer.instance);

  CurrentUserRegistry registry;
  LoadSettings(registry, viewer.settings);

  const bool sceneRead = ReadSceneFile(viewer);
  FinishProgressWindow(progressWindow);
  if (!sceneRead) {
    ShowMessageBox(nullptr, "ファイル読み込み時にエラー発生", "ERROR", kStartupFailureBox);
    return -1;
  }
  RenderState& render = viewer.render;
  render.model.ApplyEquipment();
  BuildAllMeshGeometry(render.model.meshes, render.meshGeometry);
  // A missing or malformed script leaves the character without sequences; it runs all the same.
  Win32CodePages codePages;
  ReadXmlDocument(kMessageScriptPath, render.sequencer.messageTree, codePages);
  // The scene's "time:" range runs until the first action starts.
  render.sequencer.BeginSceneRange(WallClockMs());

  // The scene's base size holds for the whole run; each window scales it.
  const PixelSize baseSize{viewer.screen.windowWidth, viewer.screen.windowHeight};
  viewer.displaySizes = BuildDisplaySizes(
      baseSize, {viewer.screen.screenWidth, viewer.screen.screenHeight});
  while (viewer.runState != Quit) {
    if (RunWindowTurn(viewer, baseSize) == TurnResult::StartupFailed) return -1;
  }
  viewer.soundTable.ReleaseSound();
  return 0;
}

// [SECTION] Creation

void OnCreate(NimbetViewer& viewer, HWND window) {
  RenderSurface& surface = viewer.surface;
  if (!CreateContext(surface, viewer.screen.windowWidth, viewer.screen.windowHeight,
                     viewer.pixelFormat, window)) {
    ShowMessageBox(window, "レンダリングコンテキスト作成失敗", "", MB_OK);
  }
  BuildFontLists(surface);
  if (surface.renderingContext) UploadTextures(surface, viewer.render.model);
  ChooseDetail(viewer.render.model.meshes, viewer.render.meshGeometry, surface.height);
  LoadTrayMenu(viewer);

  const ScreenPoint position =
      PlaceOnMonitors({viewer.settings.winx, viewer.settings.winy},
                      {viewer.screen.windowWidth, viewer.screen.windowHeight}, DisplayMonitors());
  viewer.settings.winx = position.x;
  viewer.settings.winy = position.y;
  SetWindowPos(window, HWND_TOP, position.x, position.y, 0, 0, SWP_NOSIZE);
}

void TeardownWindow(NimbetViewer& viewer) {
  if (viewer.render.options.fullscreen) LeaveFullScreen();
  StopClickThrough(viewer);
  RemoveTrayIcon(viewer, viewer.mainWindow);
  ReleaseContext(viewer.surface);
  DisconnectHeadTracking(viewer);
  viewer.balloon.Destroy();
  StopFullScreenWatch(viewer);
  viewer.feedReader.StopForWindow();
  DestroyWindow(viewer.mainWindow);
  viewer.mainWindow = nullptr;
}
