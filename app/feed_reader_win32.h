// The program's feed reader: fetches on a worker thread, one at a time, and hands each result
// to the user-interface thread through a message-only window; that thread alone changes the
// items shown, the joints' curves, the actions and the balloon. The viewer owns one FeedReader
// for the whole run; a worker owns everything it touches, so a fetch that hangs never holds the
// program back, at exit either.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "feed/fetch_queue.h"
#include "feed/parsed_feed.h"

class MyDropTarget;
class NimbetViewer;

class FeedReader {
 public:
  FeedReader() = default;
  ~FeedReader();
  FeedReader(const FeedReader&) = delete;
  FeedReader& operator=(const FeedReader&) = delete;

  // For each character window, once its menus exist: takes drops on the window and, with a feed
  // URL in the scene, adds the tray item "RSSサーバへ直ちに接続" (command 115, which fetches
  // again) and fetches the feed.
  void StartForWindow(NimbetViewer& viewer);
  // Before the character window is destroyed: it takes no more drops.
  void StopForWindow();

  // Fetches on the worker, now or after the running fetch.
  void FetchFeed(NimbetViewer& viewer, const std::string& url, FetchOrigin origin);

  // Dropped text: fetched when it is an http:// or https:// URL, reported and ignored otherwise.
  void FetchDroppedFeed(NimbetViewer& viewer, const std::string& text);

  // One of the items, at random, in the balloon with its title and link.
  void ShowRandomItem(NimbetViewer& viewer);

  const std::vector<MyRSS>& records() const { return records_; }
  MyDropTarget* dropTarget() const { return dropTarget_; }

 private:
  static LRESULT CALLBACK ReplyProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void StartWorker(const FetchRequest& request);
  void Finished(struct FetchReply* reply);

  NimbetViewer* viewer_ = nullptr;  // set by the first fetch; the viewer outlives the reader
  HWND replyWindow_ = nullptr;      // message-only: lives the whole run, across window turns
  MyDropTarget* dropTarget_ = nullptr;  // of the current character window
  FetchQueue queue_;
  std::vector<MyRSS> records_;      // of the last successful fetch; record 0 is the channel's
};
