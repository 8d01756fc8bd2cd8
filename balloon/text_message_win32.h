// The speech balloon beside the character: CTextMessageWin owns two colour-keyed layered
// windows, the white rounded body with the text and the 32 × 32 tail pointing at the character,
// with their fonts and tail bitmaps, and the content they show (balloon_content.h). It borrows
// the viewer for the character window's handle, place and size and whether a menu is open.
//
// The viewer holds one for the whole run; its windows live from Create to Destroy, once per
// character window. Everything runs on the user-interface thread.
#pragma once

#include <windows.h>

#include <string>

#include "balloon/balloon_content.h"
#include "balloon/balloon_layout.h"
#include "viewer/window_geometry.h"

class MyXML;
class NimbetViewerIF;

enum class BalloonDrawMode {
  Measure = 0,  // lay the current page out and keep its size
  Show = 1,     // place, show and paint the current page, and turn to the next
};

class CTextMessageWin {
 public:
  explicit CTextMessageWin(NimbetViewerIF& viewer) : viewer_(viewer) {}
  virtual ~CTextMessageWin();
  CTextMessageWin(const CTextMessageWin&) = delete;
  CTextMessageWin& operator=(const CTextMessageWin&) = delete;

  // Makes the hidden windows with their fonts and bitmaps; the character window must exist.
  void Create(HINSTANCE instance);
  // Destroys them and forgets the text.
  void Destroy();

  // Loads a text, or the attached sequence's next entry, and arms the expiry timer; it never
  // paints. When nothing is left to show (no text, a refused one, the sequence's end, or a text
  // of nothing but blanks) the balloon hides.
  void SetMessage(const BalloonMessage& message);

  // Callers measure and then show: SetMessage, Draw(Measure), Draw(Show). Nothing happens while
  // a menu is open or no text is loaded; past the last page the balloon lets its text go.
  void Draw(BalloonDrawMode mode);

  // Beside the character window at `character`, with the size of the last layout.
  void Place(ScreenPoint character);

  // The character window moved: the page on show is drawn again beside its new place.
  void FollowCharacter(ScreenPoint character);

  // Puts the windows back above the character window, whose place in the z-order changed.
  void KeepAbove() const;

  // While the character is hidden the balloon shows nothing, and its texts still expire on time;
  // released, it shows the page it had on show again.
  void SetSuspended(bool suspended);

  // From now on the balloon shows the node's children one after another.
  void AttachSequence(const MyXML* sequence);

  const BalloonContent& content() const { return content_; }

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void HandleBodyMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void PaintBody(HDC dc) const;
  void PaintTail(HDC dc) const;
  BalloonLayout LayOut(HDC dc, std::string_view title, std::string_view page) const;
  PixelSize Measure(std::string_view title, std::string_view page) const;
  void ArmTimer();
  void Hide();
  void CreateFonts();
  int TailSide() const;
  void OpenLink() const;

  NimbetViewerIF& viewer_;
  BalloonContent content_;
  HWND messageWindow_ = nullptr;  // the body
  HWND tailWindow_ = nullptr;     // owned by the body
  ScreenPoint position_;          // of the body on the screen
  PixelSize size_;                // of the body, from the last layout
  bool balloonOnLeft_ = false;    // placed to the left of the character: the tail runs right
  bool suspended_ = false;
  int dpi_ = kDefaultDpi;         // of the character window's monitor when the windows were made
  // What the body shows, kept so that a repaint draws it again whatever was loaded since.
  std::string shownTitle_;
  std::string shownPage_;
  HBITMAP tailToRight_ = nullptr;
  HBITMAP tailToLeft_ = nullptr;
  HFONT bodyFont_ = nullptr;
  HFONT titleFont_ = nullptr;
};
