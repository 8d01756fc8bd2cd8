// What the speech balloon holds and which page it shows: the portable half of the balloon
// window. The window owns one BalloonContent; SetMessage loads a text or the next entry of an
// attached script node, and the window's drawing takes pages from it with TakePage.
//
// The script node is borrowed from the message tree, which lives for the whole run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "balloon/balloon_text.h"

class MyXML;
class RandomSource;

struct BalloonContent {
  std::string bodyText;  // Shift-JIS, pages separated by a backslash and a 0
  std::string title;     // heading above the text; may be empty
  std::string link;      // opened by a double-click; may be empty
  std::uint32_t deadline = 0;  // timer milliseconds after which the text expires
  std::int32_t duration = 0;   // milliseconds for script entries, seconds for plain texts
  std::int32_t pageStart = 0;  // byte offset of the page the next showing draws
  std::int32_t previousPageStart = 0;  // of the page shown last, drawn again after a move
  std::int32_t sequenceIndex = 0;      // the next child of sequence to show
  const MyXML* sequence = nullptr;     // attached script node; null when none
};

// The arguments of SetMessage: a missing text hides the balloon; an empty link or title is none.
struct BalloonMessage {
  std::string_view link;
  std::optional<std::string_view> text;
  std::int32_t seconds = 0;  // 0 for an hour
  std::string_view title;
};

enum class BalloonChange {
  Hide,      // nothing to show: hide the body and the tail
  ArmTimer,  // a text is loaded until its deadline: (re)start the window's 500 ms timer
};

inline constexpr std::int32_t kScriptEntryMilliseconds = 10000;
inline constexpr std::int32_t kPlainTextSeconds = 3600;

// Loads new content and arms the deadline; it never draws. With a sequence attached it loads
// the sequence's next entry instead and ignores the message: a child named "random" stands for
// one of its own children, picked anew each time (one without children is an empty entry), and
// an entry's "frame" attribute gives its time in tenths of a second. Past the last entry the
// sequence is let go. While a menu is open a plain text is refused. now is the timer's
// milliseconds.
BalloonChange SetMessage(BalloonContent& content, const BalloonMessage& message, std::uint32_t now,
                         bool menuOpen, RandomSource& random);

// The page the next showing draws (its length is 0 past the last page: the caller then calls
// SetMessage with no text), and, for a showing, turning to the page after it.
BalloonPage CurrentPage(const BalloonContent& content);
void TurnPage(BalloonContent& content, const BalloonPage& shown);

// After the character window moved, the page on show is drawn again at the new place.
void RewindPage(BalloonContent& content);
