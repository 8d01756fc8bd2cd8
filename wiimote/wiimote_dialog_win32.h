// Modal dialogs bound to a dialog template, with command handlers per control, and the
// head-tracking settings dialog (template 129) built on them. A dialog borrows the settings and
// the head tracker it edits; it is shown only modally, through Run.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>

#include "viewer/screen_info.h"
#include "viewer/viewer_settings.h"

class WiiRemoteControlParamIF;

class Dialog {
 public:
  using Handler = void (*)(HWND dialog, WPARAM command, void* context);

  explicit Dialog(std::uint16_t templateId) : templateId_(templateId) {}
  virtual ~Dialog() = default;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // An id that already has a handler keeps it.
  void AddCommandHandler(std::uint16_t controlId, Handler handler, void* context);
  void SetInitialisationHandler(Handler handler, void* context);

  // Shows the dialog over `owner` and returns once it has ended. While a dialog is shown, brings
  // that one to the front instead and returns at once.
  void Run(HINSTANCE instance, HWND owner);

 private:
  struct Entry {
    Handler handler;
    void* context;
  };
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  std::uint16_t templateId_;
  std::map<std::uint16_t, Entry> handlers_;
  Entry initialisation_{nullptr, nullptr};
};

class WiimoteDialog final : public Dialog {
 public:
  // Both borrowed for the dialog's life.
  WiimoteDialog(ViewerSettings& settings, WiiRemoteControlParamIF& params,
                const ScreenInfo& screen);

 private:
  static void Initialise(HWND dialog, WPARAM, void* context);
  static void UpdateSizeTexts(HWND dialog, const ScreenInfo& screen, float displayHeightMm);

  ViewerSettings settingsCopy_;
  ViewerSettings* targetSettings_;
  WiiRemoteControlParamIF* params_;
  const ScreenInfo* screen_;
};
