/*
 * Loads the speech balloon's text, either a plain message or the next entry of an attached script
 * node, and tracks which page is shown. SetMessage clears the old text and steps an attached
 * sequence through LoadNextEntry until it passes the last child, which detaches it. CurrentPage,
 * TurnPage and RewindPage move pageStart through the text and keep the previous start for a
 * redraw.
 */
#include "balloon/balloon_content.h"

#include <algorithm>

#include "anim/random_source.h"
#include "xml/xml_tree.h"

namespace {

// The entry a script child stands for; null for a "random" child with nothing to choose from.
const MyXML* ChosenEntry(const MyXML& child, RandomSource& random) {
  if (child.name() != "random") return &child;
  if (child.ChildCount() == 0) return nullptr;
  // The child is picked by random.Next() modulo the count, and the zero-count check above keeps
  // the modulo from dividing by zero.
  return &child.ChildAt(static_cast<std::size_t>(random.Next()) % child.ChildCount());
}

// An attribute counts tenths of a second; the product wraps as 32-bit arithmetic would, without
// overflowing.
std::int32_t EntryMilliseconds(const MyXML* entry) {
  if (entry == nullptr || entry->GetAttribute("frame") == nullptr) return kScriptEntryMilliseconds;
  // Example: a frame of 25 gives 2500 ms.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(entry->GetIntegerAttribute("frame")) *
                                   100u);
}

BalloonChange LoadNextEntry(BalloonContent& content, std::uint32_t now, RandomSource& random) {
  const auto index = static_cast<std::size_t>(content.sequenceIndex);
  // The signed index is tested first, because a negative one cast to size_t would become huge.
  if (content.sequenceIndex < 0 || index >= content.sequence->ChildCount()) {
    content.sequence = nullptr;
    return BalloonChange::Hide;
  }
  const MyXML* entry = ChosenEntry(content.sequence->ChildAt(index), random);
  // An empty random choice keeps the text SetMessage cleared, so that entry shows nothing for the
  // default 10 seconds.
  if (entry != nullptr) content.bodyText = entry->text();
  content.duration = EntryMilliseconds(entry);
  content.deadline = now + static_cast<std::uint32_t>(content.duration);
  ++content.sequenceIndex;
  return BalloonChange::ArmTimer;
}

}  // namespace

BalloonChange SetMessage(BalloonContent& content, const BalloonMessage& message, std::uint32_t now,
                         bool menuOpen, RandomSource& random) {
  content.bodyText.clear();
  content.title.clear();
  content.link.clear();
  content.pageStart = content.previousPageStart = 0;
  if (content.sequence != nullptr) return LoadNextEntry(content, now, random);
  if (menuOpen || !message.text) return BalloonChange::Hide;
  content.bodyText = BuildBodyText(*message.text);
  content.title = message.title;
  content.link = message.link;
  // Here duration is in seconds and is converted to milliseconds for the deadline; a seconds value
  // of 0 becomes kPlainTextSeconds.
  content.duration = message.seconds == 0 ? kPlainTextSeconds : message.seconds;
  content.deadline = now + static_cast<std::uint32_t>(content.duration) * 1000u;
  return BalloonChange::ArmTimer;
}

BalloonPage CurrentPage(const BalloonContent& content) {
  // A negative start yields a default BalloonPage, which the caller reads as being past the last
  // page.
  if (content.pageStart < 0) return {};
  return PageAt(content.bodyText, static_cast<std::size_t>(content.pageStart));
}

void TurnPage(BalloonContent& content, const BalloonPage& shown) {
  content.previousPageStart = content.pageStart;
  const std::size_t next = NextPageStart(static_cast<std::size_t>(content.pageStart), shown);
  // Past the end is past the last page, however far: the text is never more than int bytes.
  content.pageStart = static_cast<std::int32_t>(std::min<std::size_t>(next, content.bodyText.size() + 1));
}

void RewindPage(BalloonContent& content) { content.pageStart = content.previousPageStart; }
