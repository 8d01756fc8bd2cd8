// [SECTION] Windows    the two windows, their class and procedure
// [SECTION] Content    loading texts and sequence entries, expiry
// [SECTION] Drawing    layout, placement, painting
#include "balloon/text_message_win32.h"

#include <mmsystem.h>
#include <shellapi.h>

#include <cstdio>

#include "anim/random_source.h"
#include "balloon/balloon_placement.h"
#include "balloon/balloon_tail_ids.h"
#include "feed/feed_links.h"
#include "viewer/viewer_interface_win32.h"
#include "win32/monitor_dpi_win32.h"
#include "win32/monitors_win32.h"
#include "win32/text_win32.h"
#include "win32/window_instance_map_win32.h"

namespace {

constexpr wchar_t kClassName[] = L"messagebox";
constexpr COLORREF kColourKey = RGB(0, 255, 0);  // transparent on screen
constexpr COLORREF kTextColour = RGB(2, 2, 2);
constexpr UINT_PTR kExpiryTimer = 0;
constexpr UINT kExpiryCheckMs = 500;
constexpr int kBodyPointSize = 9;
constexpr int kTitlePointSize = 11;
constexpr int kCornerDiameter = 20;
constexpr int kInitialSide = 10;
constexpr std::size_t kReservedText = 128;

HandleWindowInstanceMap<CTextMessageWin>& BalloonWindows() {
  static HandleWindowInstanceMap<CTextMessageWin> windows;
  return windows;
}

// Any Shift-JIS font request gets a font with Japanese glyphs; the default face is enough.
HFONT CreateBalloonFont(int pointSize, int weight, int dpi) {
  return CreateFontW(-MulDiv(pointSize, dpi, 72), 0, 0, 0, weight, FALSE, FALSE, FALSE,
                     SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     ANTIALIASED_QUALITY, DEFAULT_PITCH, nullptr);
}

// Without an owner, for Wine hands a window that owns others no "always on top" (it passes it to
// the top owned window instead): the balloon keeps itself above the character (KeepAbove). As
// tool windows they stay off the taskbar.
HWND CreateBalloonWindow(HINSTANCE instance, const wchar_t* title, int side) {
  const HWND window =
      CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW, kClassName, title, WS_POPUP, CW_USEDEFAULT,
                      CW_USEDEFAULT, side, side, nullptr, nullptr, instance, nullptr);
  if (!window) return nullptr;
  ShowWindow(window, SW_HIDE);
  SetLayeredWindowAttributes(window, kColourKey, 0, LWA_COLORKEY);
  return window;
}

void DrawLine(HDC dc, const PlacedLine& line, HFONT titleFont, HFONT bodyFont) {
  SelectObject(dc, line.font == BalloonFont::Title ? titleFont : bodyFont);
  const std::wstring wide = WidenShiftJis(line.text);
  TextOutW(dc, line.x, line.y, wide.c_str(), static_cast<int>(wide.size()));
}

}  // namespace

// [SECTION] Windows

CTextMessageWin::~CTextMessageWin() { Destroy(); }

void CTextMessageWin::Create(HINSTANCE instance) {
  content_.bodyText.reserve(kReservedText);
  WNDCLASSW windowClass{};
  windowClass.style = CS_OWNDC | CS_DBLCLKS;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = kClassName;
  RegisterClassW(&windowClass);  // fails harmlessly from the second character window on

  // At the scale of the character window's monitor, which the balloon stands beside.
  dpi_ = DpiOfWindow(viewer_.GetMainWindow());
  messageWindow_ = CreateBalloonWindow(instance, L"message", kInitialSide);
  if (messageWindow_) BalloonWindows().Add(messageWindow_, this);
  tailWindow_ = CreateBalloonWindow(instance, L"balloon", TailSide());
  if (tailWindow_) BalloonWindows().Add(tailWindow_, this);

  tailToRight_ = LoadBitmapW(instance, MAKEINTRESOURCEW(IDB_TAIL_TO_RIGHT));
  tailToLeft_ = LoadBitmapW(instance, MAKEINTRESOURCEW(IDB_TAIL_TO_LEFT));
  CreateFonts();
}

void CTextMessageWin::CreateFonts() {
  bodyFont_ = CreateBalloonFont(kBodyPointSize, FW_NORMAL, dpi_);
  titleFont_ = CreateBalloonFont(kTitlePointSize, FW_BOLD, dpi_);
}

int CTextMessageWin::TailSide() const { return ScaleForDpi(kBalloonTailSide, dpi_); }

// Also run by the destructor at exit, after the window map may be gone: the map is touched only
// while there are windows.
void CTextMessageWin::Destroy() {
  for (const HWND window : {tailWindow_, messageWindow_}) {
    if (!window) continue;
    DestroyWindow(window);
    BalloonWindows().Remove(window);
  }
  messageWindow_ = tailWindow_ = nullptr;
  content_.bodyText.clear();
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(tailToRight_), static_cast<HGDIOBJ>(tailToLeft_),
                         static_cast<HGDIOBJ>(bodyFont_), static_cast<HGDIOBJ>(titleFont_)}) {
    if (object) DeleteObject(object);
  }
  tailToRight_ = tailToLeft_ = nullptr;
  bodyFont_ = titleFont_ = nullptr;
}

LRESULT CALLBACK CTextMessageWin::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
  CTextMessageWin* balloon = BalloonWindows().Find(window);
  if (!balloon) return DefWindowProcW(window, message, wParam, lParam);
  if (window == balloon->tailWindow_) {
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    balloon->PaintTail(BeginPaint(window, &paint));
    EndPaint(window, &paint);
    return 0;
  }
  switch (message) {
    case WM_PAINT: {
      std::fputs("WM_PAINT\n", stdout);
      PAINTSTRUCT paint;
      balloon->PaintBody(BeginPaint(window, &paint));
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the painting covers every pixel; erasing first would only flicker
    default:
      balloon->HandleBodyMessage(window, message, wParam, lParam);
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Keys go on to the character window, so that its key commands work whichever window has the
// focus.
void CTextMessageWin::HandleBodyMessage(HWND window, UINT message, WPARAM wParam,
                                        LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      std::fputs("POPUP側でキー受信\n", stdout);
      SendMessageW(viewer_.GetMainWindow(), message, wParam, lParam);
      break;
    case WM_CHAR:
      SendMessageW(viewer_.GetMainWindow(), message, wParam, lParam);
      break;
    case WM_TIMER:
      if (content_.deadline < timeGetTime()) {
        SetMessage({});
      } else {
        SetTimer(window, kExpiryTimer, kExpiryCheckMs, nullptr);
      }
      break;
    case WM_LBUTTONDBLCLK:
      OpenLink();
      std::fputs("左だぶるくりっく\n", stdout);
      break;
    case WM_RBUTTONDBLCLK:
      OpenLink();
      std::fputs("右だぶるくりっく\n", stdout);
      break;
    default:
      break;
  }
}

// Only feed items carry links, and a feed is untrusted: the shell opens a link only when it is a
// web address, never a file, a program or a script.
void CTextMessageWin::OpenLink() const {
  if (content_.link.empty()) return;
  if (const auto link = AcceptedWebLink(content_.link)) {
    ShellExecuteA(nullptr, "open", link->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  } else {
    std::fprintf(stderr, "Balloon: the link \"%s\" is no http:// or https:// URL and is not opened\n",
                 content_.link.c_str());
  }
}

// [SECTION] Content

void CTextMessageWin::SetMessage(const BalloonMessage& message) {
  CRuntimeRandom random;
  const BalloonChange change =
      ::SetMessage(content_, message, timeGetTime(), viewer_.IsMenuOpen(), random);
  if (change == BalloonChange::ArmTimer) ArmTimer();
  // A text of blanks loads an empty body, which Draw passes over: hiding keeps the text before
  // it from staying on show.
  if (change == BalloonChange::Hide || content_.bodyText.empty()) Hide();
}

void CTextMessageWin::AttachSequence(const MyXML* sequence) {
  content_.sequence = sequence;
  content_.sequenceIndex = 0;
  content_.deadline = 0;
}

void CTextMessageWin::ArmTimer() {
  if (messageWindow_) SetTimer(messageWindow_, kExpiryTimer, kExpiryCheckMs, nullptr);
}

void CTextMessageWin::Hide() {
  if (messageWindow_) ShowWindow(messageWindow_, SW_HIDE);
  if (tailWindow_) ShowWindow(tailWindow_, SW_HIDE);
}

// [SECTION] Drawing

void CTextMessageWin::Draw(BalloonDrawMode mode) {
  if (viewer_.IsMenuOpen() || content_.bodyText.empty()) return;
  const BalloonPage page = CurrentPage(content_);
  if (page.length == 0) {
    SetMessage({});
    return;
  }
  if (mode == BalloonDrawMode::Measure) {
    size_ = Measure(content_.title, page.text);
    return;
  }
  if (!messageWindow_ || suspended_) return;
  shownTitle_ = content_.title;
  shownPage_.assign(page.text);
  size_ = Measure(shownTitle_, shownPage_);
  TurnPage(content_, page);

  Place(viewer_.GetWindowPosition());
  SetWindowPos(messageWindow_, nullptr, position_.x, position_.y, size_.width, size_.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // Shown without activation: the character window keeps the keyboard.
  ShowWindow(tailWindow_, SW_SHOWNOACTIVATE);
  SetLayeredWindowAttributes(messageWindow_, kColourKey, 255, LWA_COLORKEY | LWA_ALPHA);
  ShowWindow(messageWindow_, SW_SHOWNOACTIVATE);
  InvalidateRect(messageWindow_, nullptr, FALSE);
  UpdateWindow(messageWindow_);
}

void CTextMessageWin::Place(ScreenPoint character) {
  const ScreenInfo& screen = viewer_.GetScreenInfo();
  const PixelSize window{screen.windowWidth, screen.windowHeight};
  const BalloonPlacement placement =
      PlaceBalloon(character, window, MonitorShowing({character, window}), size_, TailSide());
  balloonOnLeft_ = placement.balloonOnLeft;
  position_ = placement.body;
  if (!messageWindow_) return;
  constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(messageWindow_, nullptr, placement.body.x, placement.body.y, 0, 0, kMoveOnly);
  SetWindowPos(tailWindow_, nullptr, placement.tail.x, placement.tail.y, 0, 0, kMoveOnly);
  InvalidateRect(tailWindow_, nullptr, FALSE);  // the tail may have changed sides
  KeepAbove();
}

// In the character's band (always on top or not), above it, the tail over the body's edge.
void CTextMessageWin::KeepAbove() const {
  const HWND character = viewer_.GetMainWindow();
  if (!messageWindow_ || !character) return;
  const bool topMost = (GetWindowLongW(character, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  constexpr UINT kOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  for (const HWND window : {messageWindow_, tailWindow_}) {
    if (topMost) {
      SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kOrderOnly);
    } else {
      // Leaving the top-most band puts a window at the top of the others already.
      SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kOrderOnly);
      SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, kOrderOnly);
    }
  }
}

void CTextMessageWin::FollowCharacter(ScreenPoint character) {
  RewindPage(content_);
  Draw(BalloonDrawMode::Show);
  Place(character);
}

void CTextMessageWin::SetSuspended(bool suspended) {
  if (suspended_ == suspended) return;
  suspended_ = suspended;
  if (suspended) {
    Hide();
  } else {
    FollowCharacter(viewer_.GetWindowPosition());
  }
}

BalloonLayout CTextMessageWin::LayOut(HDC dc, std::string_view title, std::string_view page) const {
  const MeasureText measure = [&](BalloonFont font, std::string_view line) {
    SelectObject(dc, font == BalloonFont::Title ? titleFont_ : bodyFont_);
    // Windows measures an empty line as high as the font, Wine as 0 high: a blank line keeps
    // the font's height on both.
    if (line.empty()) {
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      return TextExtent{0, metrics.tmHeight};
    }
    const std::wstring wide = WidenShiftJis(line);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return TextExtent{size.cx, size.cy};
  };
  return LayOutBalloon(title, page, measure, dpi_);
}

PixelSize CTextMessageWin::Measure(std::string_view title, std::string_view page) const {
  const HDC memory = CreateCompatibleDC(nullptr);
  if (!memory) return size_;
  const PixelSize size = LayOut(memory, title, page).size;
  DeleteDC(memory);
  return size;
}

void CTextMessageWin::PaintBody(HDC dc) const {
  const BalloonLayout layout = LayOut(dc, shownTitle_, shownPage_);
  const HBRUSH keyBrush = CreateSolidBrush(kColourKey);
  const RECT whole{0, 0, layout.size.width, layout.size.height};
  FillRect(dc, &whole, keyBrush);
  DeleteObject(keyBrush);
  const HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  const HGDIOBJ previousPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  const int corner = ScaleForDpi(kCornerDiameter, dpi_);
  RoundRect(dc, 0, 0, layout.size.width, layout.size.height, corner, corner);
  SelectObject(dc, previousPen);
  SelectObject(dc, previousBrush);

  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kTextColour);
  for (const PlacedLine& line : layout.lines) DrawLine(dc, line, titleFont_, bodyFont_);
}

void CTextMessageWin::PaintTail(HDC dc) const {
  const HDC memory = CreateCompatibleDC(dc);
  const HGDIOBJ previous = SelectObject(memory, balloonOnLeft_ ? tailToRight_ : tailToLeft_);
  // Whole pixels only: a blended edge would leave a fringe of the colour key.
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, 0, 0, TailSide(), TailSide(), memory, 0, 0, kBalloonTailSide, kBalloonTailSide,
             SRCCOPY);
  SelectObject(memory, previous);
  DeleteDC(memory);
}
