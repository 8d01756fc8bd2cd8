#include "app/progress_window_win32.h"

#include <windows.h>
#include <commctrl.h>

#include "app/nimbet_viewer_win32.h"
#include "app/resource_ids.h"

namespace {

constexpr UINT_PTR kPollTimer = 0;
constexpr UINT kPollMilliseconds = 100;
// A scene read sooner than this shows no window: a bar that flashes up for a moment tells nothing,
// and closing the window costs more than the wait (under Wine on a desktop without a window
// manager, two seconds before it leaves the screen).
constexpr DWORD kShowAfterMilliseconds = 250;
constexpr DWORD kLoadingPollMilliseconds = 20;
// How long start-up waits for the window to close once the scene is read.
constexpr DWORD kFinishMilliseconds = 5000;

void CentreOnScreen(HWND dialog, const ScreenInfo& screen) {
  RECT rect{};
  GetWindowRect(dialog, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  SetWindowPos(dialog, nullptr, (screen.screenWidth - width) / 2,
               (screen.screenHeight - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

INT_PTR CALLBACK ProgressDialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* viewer = reinterpret_cast<NimbetViewer*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      CentreOnScreen(dialog, viewer->screen);
      const HWND bar = GetDlgItem(dialog, IDC_PROGRESS_BAR);
      SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
      SendMessageW(bar, PBM_SETSTEP, 5, 0);
      SendMessageW(bar, PBM_SETPOS, 0, 0);
      SetTimer(dialog, kPollTimer, kPollMilliseconds, nullptr);
      // A scene read before the window was made: ending here keeps it from ever showing, instead
      // of flashing up over the character.
      if (!viewer->loading.load()) EndDialog(dialog, 0);
      return FALSE;
    }
    case WM_TIMER: {
      const auto* viewer = reinterpret_cast<const NimbetViewer*>(GetWindowLongPtrW(dialog, DWLP_USER));
      const bool loading = viewer->loading.load();
      SendMessageW(GetDlgItem(dialog, IDC_PROGRESS_BAR), PBM_SETPOS,
                   static_cast<WPARAM>(viewer->loadProgress.load()), 0);
      if (!loading) EndDialog(dialog, 0);
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// A named WINAPI function: a 32-bit build cannot take a lambda as a thread procedure.
DWORD WINAPI ProgressThread(LPVOID viewer) {
  auto* owner = static_cast<NimbetViewer*>(viewer);
  for (DWORD waited = 0; waited < kShowAfterMilliseconds; waited += kLoadingPollMilliseconds) {
    if (!owner->loading.load()) return 0;
    Sleep(kLoadingPollMilliseconds);
  }
  if (!owner->loading.load()) return 0;
  // The manifest brings the progress bar's class; registering it here as well keeps the bar when
  // a system ignores the manifest.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  DialogBoxParamW(owner->instance, MAKEINTRESOURCEW(IDD_PROGRESS), nullptr, ProgressDialogProc,
                  reinterpret_cast<LPARAM>(viewer));
  return 0;
}

}  // namespace

void* StartProgressWindow(NimbetViewer& viewer) {
  return CreateThread(nullptr, 0, ProgressThread, &viewer, 0, nullptr);
}

void FinishProgressWindow(void* thread) {
  if (!thread) return;
  // Closing the dialog sends messages to this thread's windows (its deactivation reaches every
  // top-level window of the program), so those are served while waiting; a plain wait would hold
  // the dialog on the screen until the message loop starts.
  const DWORD deadline = GetTickCount() + kFinishMilliseconds;
  HANDLE handle = thread;
  for (;;) {
    const DWORD now = GetTickCount();
    const DWORD left = static_cast<int>(deadline - now) > 0 ? deadline - now : 0;
    const DWORD woken = MsgWaitForMultipleObjects(1, &handle, FALSE, left, QS_SENDMESSAGE);
    if (woken != WAIT_OBJECT_0 + 1) break;
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  CloseHandle(thread);
}
