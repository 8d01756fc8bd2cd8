// The program's feed reader: fetches on a worker thread, one at a time, and hands each result
// to the user-interface thread through a message-only window; that thread alone changes the
// items shown, the joints' curves, the actions and the balloon. The viewer owns one FeedReader
// for the whole run; a worker owns everything it touches, so a fetch that hangs never holds the
// program back, at exit either. What starts fetches in the character window is in
// feed_commands_win32.h.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "app/feed_drop_target_win32.h"
#include "feed/fetch_queue.h"
#include "feed/parsed_feed.h"

class CTextMessageWin;
struct InputEvent;
struct RenderState;

class FeedReader {
 public:
  // Each fetched feed changes the character in `render` and has the next frame shown through
  // `input`; both are the viewer's, which outlives the reader.
  FeedReader(RenderState& render, InputEvent& input) : render_(render), input_(input) {}
  ~FeedReader();
  FeedReader(const FeedReader&) = delete;
  FeedReader& operator=(const FeedReader&) = delete;

  // For each character window: takes drops on the window, handing each dropped text to `onDrop`
  // with the viewer.
  void StartForWindow(HWND window, DropHandler onDrop, NimbetViewer& viewer);
  // Before the character window is destroyed: it takes no more drops.
  void StopForWindow();

  // Fetches on the worker, now or after the running fetch. The first fetch makes the reply
  // window, of the program's `instance`.
  void FetchFeed(HINSTANCE instance, const std::string& url, FetchOrigin origin);

  // Dropped text: fetched when it is an http:// or https:// URL, reported and ignored otherwise.
  void FetchDroppedFeed(HINSTANCE instance, const std::string& text);

  // One of the items, at random, in the balloon with its title and link.
  void ShowRandomItem(CTextMessageWin& balloon);

  const std::vector<MyRSS>& records() const { return records_; }
  MyDropTarget* dropTarget() const { return dropTarget_; }

 private:
  static LRESULT CALLBACK ReplyProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void StartWorker(const FetchRequest& request);
  void Finished(struct FetchReply* reply);

  RenderState& render_;
  InputEvent& input_;
  HWND replyWindow_ = nullptr;      // message-only: lives the whole run, across window turns
  MyDropTarget* dropTarget_ = nullptr;  // of the current character window
  FetchQueue queue_;
  std::vector<MyRSS> records_;      // of the last successful fetch; record 0 is the channel's
};
