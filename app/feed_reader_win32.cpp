/*
 * Runs feed fetches on worker threads and brings their results back to the user-interface thread.
 * FetchFeed asks the queue whether a fetch may start; StartWorker hands a heap WorkerJob to a new
 * thread, which fetches, reports failures and posts a heap FetchReply to the message-only reply
 * window. ReplyProcedure finds the reader stored in that window and calls Finished, which applies
 * the result, forces a redraw and starts the next queued request. Job and reply pass by raw
 * pointer at each hop and are taken back by unique_ptr on the receiving side.
 */
#include "app/feed_reader_win32.h"

#include <cstdio>
#include <memory>
#include <exception>

#include "anim/random_source.h"
#include "balloon/text_message_win32.h"
#include "feed/feed_fetch.h"
#include "feed/feed_links.h"
#include "feed/feed_parser.h"
#include "feed/feed_presentation.h"
#include "feed/internet_client_win32.h"
#include "render/render_state.h"
#include "viewer/input_event.h"
#include "win32/text_win32.h"
#include "xml/code_pages_win32.h"

// What a worker hands to the user-interface thread: the fetch it was asked for and its result.
struct FetchReply {
  FetchRequest request;
  FeedFetchResult result;
};

namespace {

constexpr UINT kFetchFinished = WM_APP + 1;  // lParam: a FetchReply the receiver takes over
constexpr wchar_t kReplyWindowClass[] = L"NimbetFeedReplies";

struct WorkerJob {
  FetchRequest request;
  HWND replyWindow;
};

// What the user sees of a failed fetch of the scene's feed, on the worker's own thread so that
// the character keeps moving while the box is open. A document that is no feed only goes to
// standard error, as a dropped URL's failure does.
void TellUser(const FeedFetchResult& result) {
  // Only request and answer failures get a box; any other kind leaves the text null.
  const char* text = result.failureKind == FetchFailure::kRequest  ? "URLが間違っているようです"
                     : result.failureKind == FetchFailure::kAnswer ? "HTTP/XMLでエラー発生"
                                                                   : nullptr;
  if (text != nullptr) ShowMessageBox(nullptr, text, "Nimbet Error", MB_OK | MB_SETFOREGROUND);
}

FeedFetchResult RunFetch(const std::string& url) {
  try {
    // Client and converter are built inside the try, so a throw while building them is caught too;
    // the body is capped at kMaxFeedBytes.
    MyInternetClass client(InternetLimits{.bodyBytes = kMaxFeedBytes});
    Win32CodePages converter;
    return FetchFeedDocument(client, url, converter);
  } catch (const std::exception& error) {  // out of memory, in practice
    FeedFetchResult failed;
    failed.url = url;
    failed.failureKind = FetchFailure::kAnswer;
    failed.failure = error.what();
    return failed;
  }
}

DWORD WINAPI FetchWorker(void* parameter) {
  // The worker takes over the job its creator released, so it is freed when the thread returns.
  const std::unique_ptr<WorkerJob> job(static_cast<WorkerJob*>(parameter));
  auto reply = std::make_unique<FetchReply>(FetchReply{job->request, RunFetch(job->request.url)});
  if (!reply->result.succeeded) {
    std::fprintf(stderr, "Feed: fetching %s failed (%s)\n", job->request.url.c_str(),
                 reply->result.failure.c_str());
    if (job->request.origin == FetchOrigin::kScene) TellUser(reply->result);
  }
  // Once the program has ended its window is gone and the reply is dropped here.
  if (PostMessageW(job->replyWindow, kFetchFinished, 0, reinterpret_cast<LPARAM>(reply.get()))) {
    // Released only when the post succeeded, since from then on the receiver owns the reply;
    // otherwise unique_ptr frees it here.
    reply.release();
  }
  return 0;
}

HWND CreateReplyWindow(HINSTANCE instance, WNDPROC procedure, FeedReader* reader) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kReplyWindowClass;
  // The registration result is not checked; if the class is missing, creating the window fails and
  // null is returned.
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, kReplyWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                instance, nullptr);
  if (window != nullptr) {
    // The reader is stored on the window so the static ReplyProcedure can reach it.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(reader));
  }
  return window;
}

}  // namespace

FeedReader::~FeedReader() {
  // With the window gone, later posts from running workers fail, and those workers free their own
  // replies.
  if (replyWindow_ != nullptr) DestroyWindow(replyWindow_);
}

void FeedReader::StartForWindow(HWND window, DropHandler onDrop, NimbetViewer& viewer) {
  dropTarget_ = CreateDropTarget(window);
  // When OLE cannot start, the window simply takes no drops.
  if (dropTarget_ != nullptr) dropTarget_->SetDropHandler(onDrop, &viewer);
}

void FeedReader::StopForWindow() {
  ReleaseDropTarget(dropTarget_);
  dropTarget_ = nullptr;
}

void FeedReader::FetchFeed(HINSTANCE instance, const std::string& url, FetchOrigin origin) {
  if (replyWindow_ == nullptr) {
    replyWindow_ = CreateReplyWindow(instance, ReplyProcedure, this);
    // Without a reply window no worker starts, because its result would have nowhere to go.
    if (replyWindow_ == nullptr) return;
  }
  // A request comes back only when it may start now; otherwise the queue holds it until a running
  // fetch finishes.
  if (const auto now = queue_.Ask({url, origin})) StartWorker(*now);
}

void FeedReader::FetchDroppedFeed(HINSTANCE instance, const std::string& text) {
  if (const auto url = DroppedFeedUrl(text)) {
    FetchFeed(instance, *url, FetchOrigin::kDrop);
  } else {
    std::fprintf(stderr, "Feed: the dropped text is no http:// or https:// URL and is not fetched\n");
  }
}

void FeedReader::StartWorker(const FetchRequest& request) {
  auto job = std::make_unique<WorkerJob>(WorkerJob{request, replyWindow_});
  HANDLE thread = CreateThread(nullptr, 0, FetchWorker, job.get(), 0, nullptr);
  if (thread == nullptr) {
    std::fprintf(stderr, "Feed: no thread for fetching %s\n", request.url.c_str());
    // The queue is told this fetch is over, so a failed thread start does not leave it counted as
    // running.
    queue_.Finished();
    return;
  }
  // The thread owns the job from here.
  job.release();
  // Never waited for: the program may end while a fetch hangs.
  CloseHandle(thread);
}

void FeedReader::Finished(FetchReply* reply) {
  // Takes over the reply the worker posted.
  const std::unique_ptr<FetchReply> owned(reply);
  ApplyFetchResult(owned->result, owned->request.origin, records_, render_.model,
                   render_.sequencer, render_.options.firstFrame);
  // Forces the next frame to be drawn so the changed joints and actions show.
  input_.forceUpdate = true;
  // The next queued request starts only after this result is applied, which keeps fetches one at a
  // time.
  if (const auto next = queue_.Finished()) StartWorker(*next);
}

void FeedReader::ShowRandomItem(CTextMessageWin& balloon) {
  CRuntimeRandom random;
  const auto item = ChooseRandomItem(records_, random);
  // Nothing is shown when no item is chosen, as when there are no records.
  if (!item) return;
  std::printf("RSS: %s\n", item->title.c_str());
  std::fflush(stdout);
  BalloonMessage message;
  message.link = item->link;
  message.text = item->description;
  message.seconds = item->seconds;
  message.title = item->title;
  balloon.SetMessage(message);
  // Measured before shown, so the balloon is sized for the new text.
  balloon.Draw(BalloonDrawMode::Measure);
  balloon.Draw(BalloonDrawMode::Show);
}

LRESULT CALLBACK FeedReader::ReplyProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  if (message == kFetchFinished) {
    auto* reader = reinterpret_cast<FeedReader*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    auto* reply = reinterpret_cast<FetchReply*>(lParam);
    // A reply that arrives with no reader stored is freed here, so each posted reply is freed
    // exactly once.
    if (reader != nullptr) reader->Finished(reply);
    else delete reply;
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
