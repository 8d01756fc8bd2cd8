// What reaches the character window from outside it: the tray icon's mouse events, and the
// count of new mails another program posts.
#include <windows.h>

#include "app/nimbet_viewer_win32.h"
#include "app/viewer_sequencer_win32.h"
#include "app/window_input_win32.h"
#include "win32/text_win32.h"

// A left click opens the tray menu above the cursor; a double click hides the character and
// stops it, or shows it and starts it again. The right button does nothing.
std::optional<LRESULT> OnTrayNotification(NimbetViewer& viewer, HWND window, LPARAM lParam) {
  switch (lParam) {
    case WM_LBUTTONDOWN: {
      POINT cursor{};
      GetCursorPos(&cursor);
      // Without the foreground the menu would not close when the user clicks elsewhere.
      SetForegroundWindow(window);
      TrackPopupMenu(viewer.trayMenu.menu(), TPM_BOTTOMALIGN, cursor.x, cursor.y, 0, window,
                     nullptr);
      return 1;
    }
    case WM_LBUTTONDBLCLK:
      viewer.visible = !viewer.visible;
      ShowWindow(window, viewer.visible ? SW_SHOWNORMAL : SW_HIDE);
      viewer.render.options.playing = viewer.visible;
      // A layered window shows no image set while it was hidden.
      viewer.input.forceUpdate = true;
      break;
    default:
      break;
  }
  return std::nullopt;
}

// Only a count above the last one is news. The count is stored before the notice, whose box
// lets further messages in while it waits: a repeat of the same count then shows no second box.
void OnNewMail(NimbetViewer& viewer, WPARAM count) {
  const auto newCount = static_cast<std::uint32_t>(count);
  const auto lastCount = static_cast<std::uint32_t>(viewer.settings.mailCount);
  viewer.settings.mailCount = static_cast<std::int32_t>(newCount);
  if (newCount <= lastCount) return;
  ShowMessageBox(nullptr, "新着メールあり！！", "POP3 NOTIFY", MB_OK);
  RunNotifyMail(viewer);
}
