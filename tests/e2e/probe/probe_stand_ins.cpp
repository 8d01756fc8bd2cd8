// Windows of the probe's own, so the harness can test itself without the program: a message box,
// and a plain window that a left or right drag moves and a key closes.

#include <windows.h>

#include <string>

#include "probe_commands.h"
#include "probe_support.h"

namespace probe {
namespace {

constexpr wchar_t kTestWindowClass[] = L"NimbetProbeWindow";

POINT rightDragStart{};

LRESULT CALLBACK TestWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      // The whole window acts as a caption, so a left drag moves it as it moves the mascot.
      return HTCAPTION;
    case WM_NCRBUTTONDOWN:
      // With the capture, the button-up arrives even when the pointer has left the window.
      SetCapture(window);
      GetCursorPos(&rightDragStart);
      return 0;
    case WM_RBUTTONUP: {
      if (GetCapture() != window) break;
      ReleaseCapture();
      POINT end{};
      GetCursorPos(&end);
      RECT rect{};
      GetWindowRect(window, &rect);
      SetWindowPos(window, nullptr, rect.left + end.x - rightDragStart.x,
                   rect.top + end.y - rightDragStart.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_KEYDOWN:
      // The exit code names the key, so a test sees which key reached the window.
      PostQuitMessage(static_cast<int>(wParam));
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int ShowMessageBox(const Options& options) {
  auto title = options.Text(L"title");
  auto text = options.Text(L"text");
  const std::wstring buttons = options.Text(L"buttons").value_or(L"ok");
  if (!title || !text) return kUsageError;
  UINT type = 0;
  if (buttons == L"ok") {
    type = MB_OK;
  } else if (buttons == L"okcancel") {
    type = MB_OKCANCEL;
  } else if (buttons == L"yesno") {
    type = MB_YESNO;
  } else {
    return kUsageError;
  }
  const int result = MessageBoxW(nullptr, text->c_str(), title->c_str(), type | MB_ICONERROR);
  JsonObject().Number("result", result).Print();
  // The exit code tells a launcher which button ended the box.
  return result;
}

int ShowTestWindow(const Options& options) {
  auto title = options.Text(L"title");
  auto x = options.Number(L"x", 100);
  auto y = options.Number(L"y", 100);
  auto width = options.Number(L"width", 200);
  auto height = options.Number(L"height", 150);
  auto colour = options.Number(L"colour", 0xFFFFFF);
  auto exStyle = options.Number(L"ex-style", 0);
  auto alpha = options.Number(L"alpha", 255);
  if (!title || !x || !y || !width || !height || !colour || !exStyle || !alpha) {
    return kUsageError;
  }

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = TestWindowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // --colour is 0xRRGGBB; a COLORREF is 0x00BBGGRR.
  const auto rgb = static_cast<DWORD>(*colour);
  windowClass.hbrBackground = CreateSolidBrush(RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
  windowClass.lpszClassName = kTestWindowClass;
  if (!RegisterClassW(&windowClass)) return kWin32Failure;

  HWND window = CreateWindowExW(static_cast<DWORD>(*exStyle), kTestWindowClass, title->c_str(),
                                WS_POPUP, static_cast<int>(*x), static_cast<int>(*y),
                                static_cast<int>(*width), static_cast<int>(*height), nullptr,
                                nullptr, windowClass.hInstance, nullptr);
  if (!window) return kWin32Failure;
  // A layered window stays invisible until it is given its opacity.
  if (*exStyle & WS_EX_LAYERED) {
    SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(*alpha), LWA_ALPHA);
  }
  ShowWindow(window, SW_SHOWNORMAL);

  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace probe
