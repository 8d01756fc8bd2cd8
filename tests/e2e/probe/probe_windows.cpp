// Top-level windows and message boxes, seen through Win32: what X11 tools cannot tell (class,
// Win32 title, styles, owning process, a box's texts and buttons) and messages a test sends.

#include <windows.h>

#include <string>
#include <vector>

#include "probe_commands.h"
#include "probe_support.h"

namespace probe {
namespace {

// [SECTION] Finding windows

std::wstring WindowText(HWND window) {
  wchar_t text[1024] = L"";
  GetWindowTextW(window, text, static_cast<int>(std::size(text)));
  return text;
}

std::wstring WindowClass(HWND window) {
  wchar_t name[256] = L"";
  GetClassNameW(window, name, static_cast<int>(std::size(name)));
  return name;
}

long long HandleNumber(HWND window) {
  return static_cast<long long>(reinterpret_cast<UINT_PTR>(window));
}

long long WindowProcess(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

struct WindowQuery {
  std::optional<std::wstring> className;  // absent: any class
  std::optional<std::wstring> title;      // absent: any title
  bool visibleOnly = false;
};

WindowQuery QueryFromOptions(const Options& options) {
  return {options.Text(L"class"), options.Text(L"title")};
}

struct WindowSearch {
  const WindowQuery* query;
  std::vector<HWND>* matches;
};

BOOL CALLBACK CollectMatch(HWND window, LPARAM searchAddress) {
  auto* search = reinterpret_cast<WindowSearch*>(searchAddress);
  if (search->query->className && WindowClass(window) != *search->query->className) return TRUE;
  if (search->query->title && WindowText(window) != *search->query->title) return TRUE;
  if (search->query->visibleOnly && !IsWindowVisible(window)) return TRUE;
  search->matches->push_back(window);
  return TRUE;
}

// The matching top-level windows in Z order, polled until at least one exists or --timeout-ms is
// up: a program's window appears some time after the program starts.
std::vector<HWND> FindWindows(const WindowQuery& query, const Options& options) {
  const auto timeoutMs = static_cast<ULONGLONG>(*options.Number(L"timeout-ms", 0));
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    std::vector<HWND> matches;
    WindowSearch search{&query, &matches};
    EnumWindows(CollectMatch, reinterpret_cast<LPARAM>(&search));
    if (!matches.empty() || GetTickCount64() >= deadline) return matches;
    Sleep(50);
  }
}

std::string RectJson(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return JsonArray({std::to_string(rect.left), std::to_string(rect.top),
                    std::to_string(rect.right), std::to_string(rect.bottom)});
}

// [SECTION] Message boxes

struct BoxButton {
  int id;
  std::wstring text;  // as set, with the '&' that marks the mnemonic
};

struct BoxContents {
  std::vector<std::wstring> texts;
  std::vector<BoxButton> buttons;
};

BOOL CALLBACK CollectBoxChild(HWND child, LPARAM contentsAddress) {
  auto* contents = reinterpret_cast<BoxContents*>(contentsAddress);
  const std::wstring className = WindowClass(child);
  const std::wstring text = WindowText(child);
  if (_wcsicmp(className.c_str(), L"Button") == 0) {
    contents->buttons.push_back({GetDlgCtrlID(child), text});
  } else if (_wcsicmp(className.c_str(), L"Static") == 0 && !text.empty()) {
    // The icon is a static too, an empty one.
    contents->texts.push_back(text);
  }
  return TRUE;
}

BoxContents ReadBox(HWND box) {
  BoxContents contents;
  EnumChildWindows(box, CollectBoxChild, reinterpret_cast<LPARAM>(&contents));
  return contents;
}

// "&Yes" shows as "Yes" with the Y underlined; callers may name the button either way.
std::wstring WithoutMnemonic(const std::wstring& text) {
  std::wstring plain;
  for (wchar_t unit : text) {
    if (unit != L'&') plain += unit;
  }
  return plain;
}

// Only a shown box: MessageBox creates it hidden and lays out and places its buttons before
// showing it, so a hidden box's button rectangles are not yet where they will be.
std::optional<HWND> FindBox(const Options& options) {
  auto boxes = FindWindows({L"#32770", options.Text(L"title"), true}, options);
  if (boxes.empty()) {
    PrintError("no message box with that title");
    return std::nullopt;
  }
  return boxes.front();
}

int DeliverMessage(const Options& options, bool waitForAnswer) {
  auto message = options.Number(L"msg", -1);
  auto wParam = options.Number(L"wparam", 0);
  auto lParam = options.Number(L"lparam", 0);
  if (!message || *message < 0 || !wParam || !lParam) return kUsageError;
  auto windows = FindWindows(QueryFromOptions(options), options);
  if (windows.empty()) return kNotFound;
  const auto code = static_cast<UINT>(*message);
  const auto first = static_cast<WPARAM>(*wParam);
  const auto second = static_cast<LPARAM>(*lParam);
  if (!waitForAnswer) {
    return PostMessageW(windows.front(), code, first, second) ? kSuccess : kWin32Failure;
  }
  DWORD_PTR result = 0;
  // Bounded, so a hung program fails the test instead of hanging the probe.
  if (!SendMessageTimeoutW(windows.front(), code, first, second, SMTO_ABORTIFHUNG, 5000,
                           &result)) {
    PrintError("the window did not answer within 5 s");
    return kWin32Failure;
  }
  JsonObject().Number("result", static_cast<long long>(result)).Print();
  return kSuccess;
}

}  // namespace

// [SECTION] Commands

int ListWindows(const Options& options) {
  auto windows = FindWindows(QueryFromOptions(options), options);
  for (HWND window : windows) {
    JsonObject()
        .Number("hwnd", HandleNumber(window))
        .Number("pid", WindowProcess(window))
        .Text("class", WindowClass(window))
        .Text("title", WindowText(window))
        .Raw("rect", RectJson(window))
        .Bool("visible", IsWindowVisible(window))
        .Number("style", static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)))
        .Number("ex_style", static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)))
        .Print();
  }
  return windows.empty() ? kNotFound : kSuccess;
}

int PrintWindowRect(const Options& options) {
  auto windows = FindWindows(QueryFromOptions(options), options);
  if (windows.empty()) return kNotFound;
  JsonObject()
      .Number("hwnd", HandleNumber(windows.front()))
      .Raw("rect", RectJson(windows.front()))
      .Print();
  return kSuccess;
}

int PrintMessageBox(const Options& options) {
  if (!options.Text(L"title")) return kUsageError;
  auto box = FindBox(options);
  if (!box) return kNotFound;
  const BoxContents contents = ReadBox(*box);
  std::vector<std::string> texts;
  for (const std::wstring& text : contents.texts) texts.push_back(JsonString(text));
  std::vector<std::string> buttons;
  for (const BoxButton& button : contents.buttons) {
    buttons.push_back(JsonObject()
                          .Number("id", button.id)
                          .Text("text", button.text)
                          .Raw("rect", RectJson(GetDlgItem(*box, button.id)))
                          .Finish());
  }
  JsonObject()
      .Number("hwnd", HandleNumber(*box))
      .Number("pid", WindowProcess(*box))
      .Text("title", WindowText(*box))
      .Raw("texts", JsonArray(texts))
      .Raw("buttons", JsonArray(buttons))
      .Print();
  return kSuccess;
}

// Posts the WM_COMMAND a click on the button sends, so the box ends as if the user had pressed
// it. Posting never waits for the box's thread.
int PressMessageBoxButton(const Options& options) {
  auto wantedText = options.Text(L"button");
  auto wantedId = options.Number(L"id", -1);
  if (!options.Text(L"title") || !wantedId || (!wantedText && *wantedId < 0)) return kUsageError;
  auto box = FindBox(options);
  if (!box) return kNotFound;
  for (const BoxButton& button : ReadBox(*box).buttons) {
    const bool wanted = wantedText ? (button.text == *wantedText ||
                                      WithoutMnemonic(button.text) == *wantedText)
                                   : button.id == *wantedId;
    if (!wanted) continue;
    HWND buttonWindow = GetDlgItem(*box, button.id);
    return PostMessageW(*box, WM_COMMAND, MAKEWPARAM(button.id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(buttonWindow))
               ? kSuccess
               : kWin32Failure;
  }
  PrintError("the box has no such button");
  return kNotFound;
}

// An edit control's text lives in its own process: GetWindowText of another process's window
// gives only its caption, so the text is asked for with WM_GETTEXT.
BOOL CALLBACK PrintDialogControl(HWND control, LPARAM) {
  wchar_t text[1024] = {};
  GetDlgItemTextW(GetParent(control), GetDlgCtrlID(control), text, 1023);
  JsonObject()
      .Number("id", GetDlgCtrlID(control))
      .Text("class", WindowClass(control))
      .Text("text", text)
      .Print();
  return TRUE;
}

int ReadDialog(const Options& options) {
  if (!options.Text(L"title")) return kUsageError;
  auto dialog = FindBox(options);
  if (!dialog) return kNotFound;
  EnumChildWindows(*dialog, PrintDialogControl, 0);
  return kSuccess;
}

int SetDialogItem(const Options& options) {
  auto id = options.Number(L"id", -1);
  auto text = options.Text(L"text");
  if (!options.Text(L"title") || !id || *id < 0 || !text) return kUsageError;
  auto dialog = FindBox(options);
  if (!dialog) return kNotFound;
  return SetDlgItemTextW(*dialog, static_cast<int>(*id), text->c_str()) ? kSuccess
                                                                         : kWin32Failure;
}

int PostWindowMessage(const Options& options) { return DeliverMessage(options, false); }

int SendWindowMessage(const Options& options) { return DeliverMessage(options, true); }

}  // namespace probe
