/*
 * Adds, removes and updates the character window's notification-area icon through the wide shell
 * functions. The icon is named by its window and id 0, so adding it, deleting it and showing a
 * notice all address the same icon. The tray menu is loaded separately, and it is destroyed
 * together with the icon.
 */
#include "app/tray_icon_win32.h"

#include <shellapi.h>

#include <algorithm>
#include <string>

#include "app/nimbet_viewer_win32.h"
#include "app/resource_ids.h"
#include "win32/text_win32.h"

namespace {

constexpr char kTip[] = "Nimbet (ニンベ)";

// The wide form, since the tip is Japanese whatever the system's ANSI code page is; the size
// of the first version of the structure is all the icon needs.
NOTIFYICONDATAW IconData(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V1_SIZE;
  data.hWnd = window;
  data.uID = 0;
  return data;
}

}  // namespace

void AddTrayIcon(NimbetViewer& viewer, HWND window) {
  NOTIFYICONDATAW data = IconData(window);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayNotification;
  data.hIcon = static_cast<HICON>(LoadImageW(viewer.instance, MAKEINTRESOURCEW(IDI_TRAY_ICON),
                                             IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
  const std::wstring tip = WidenShiftJis(kTip);
  // The copy includes the terminating null and is cut at the field's length.
  std::copy_n(tip.c_str(), std::min(tip.size() + 1, std::size(data.szTip)), data.szTip);
  Shell_NotifyIconW(NIM_ADD, &data);
}

void LoadTrayMenu(NimbetViewer& viewer) { viewer.trayMenu.Load(viewer.instance); }

void RemoveTrayIcon(NimbetViewer& viewer, HWND window) {
  NOTIFYICONDATAW data = IconData(window);
  Shell_NotifyIconW(NIM_DELETE, &data);
  viewer.trayMenu.Unload();
}

void ShowTrayNotice(HWND window, std::string_view title, std::string_view text) {
  // This structure is built apart from IconData, at the full size, but its zeroed uID still names
  // the same icon.
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;  // the notice's fields come after the first version's
  data.hWnd = window;
  data.uFlags = NIF_INFO;
  data.dwInfoFlags = NIIF_WARNING;
  const std::wstring wideTitle = WidenShiftJis(title);
  const std::wstring wideText = WidenShiftJis(text);
  // At most one element short of the field, so the last element keeps the zero of the
  // zero-initialised structure.
  std::copy_n(wideTitle.c_str(), std::min(wideTitle.size() + 1, std::size(data.szInfoTitle) - 1),
              data.szInfoTitle);
  std::copy_n(wideText.c_str(), std::min(wideText.size() + 1, std::size(data.szInfo) - 1),
              data.szInfo);
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

UINT TaskbarCreatedMessage() {
  // Registered on the first call and kept in a static, so every caller compares against the same
  // message id.
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}
