/*
 * Implements the character window's COM drop target and reads text out of a dropped data object.
 * Drop tries kDropFormats in order, takes the first format the object offers from its global
 * memory block, converts wide text to UTF-8, and hands it to the handler set by SetDropHandler.
 * The reference count starts at 1 for the creator; ReleaseDropTarget revokes the registration and
 * gives that reference back, and the last Release deletes the object.
 */
#include "app/feed_drop_target_win32.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

namespace {

// Browsers offer a dragged link as a URL format, and often as text too; other programs offer
// text only. The wide forms come first: they survive any code page.
struct DropFormat {
  const wchar_t* registeredName;  // null for a standard clipboard format
  CLIPFORMAT standard;
  bool wide;
};

constexpr DropFormat kDropFormats[] = {
    {L"UniformResourceLocatorW", 0, true},
    {L"UniformResourceLocator", 0, false},
    {L"text/x-moz-url", 0, true},  // UTF-16 "url\ntitle", from X11 programs through Wine
    {nullptr, CF_UNICODETEXT, true},
    {nullptr, CF_TEXT, false},
};

std::string Narrowed(const wchar_t* text, std::size_t length) {
  if (length == 0) return {};
  // The first call only measures the UTF-8 length and the second writes into a string of that
  // size; a failed measure gives 0, clamped so the result is empty.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                       nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(std::max(size, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), narrow.data(), size, nullptr,
                      nullptr);
  return narrow;
}

// The text in a global memory block, never read past its size even without a terminator.
std::string TextOf(HGLOBAL memory, bool wide) {
  const SIZE_T bytes = GlobalSize(memory);
  const void* locked = GlobalLock(memory);
  if (locked == nullptr) return {};
  std::string text;
  if (wide) {
    const std::wstring_view all(static_cast<const wchar_t*>(locked), bytes / sizeof(wchar_t));
    // The view is bounded by the block's size in whole wide characters and cut at the first null;
    // without one, find returns npos and substr keeps everything.
    const std::wstring_view used = all.substr(0, all.find(L'\0'));
    text = Narrowed(used.data(), used.size());
  } else {
    const auto* characters = static_cast<const char*>(locked);
    // Narrow text is copied byte for byte, with no conversion to UTF-8.
    const std::string_view all(characters, bytes);
    text = std::string(all.substr(0, all.find('\0')));
  }
  GlobalUnlock(memory);
  return text;
}

std::optional<std::string> DroppedText(IDataObject* data) {
  for (const DropFormat& format : kDropFormats) {
    FORMATETC wanted{};
    // Registered formats get their id at run time; a failed registration yields 0, which the check
    // below skips.
    wanted.cfFormat = format.registeredName != nullptr
                          ? static_cast<CLIPFORMAT>(RegisterClipboardFormatW(format.registeredName))
                          : format.standard;
    wanted.dwAspect = DVASPECT_CONTENT;
    wanted.lindex = -1;
    wanted.tymed = TYMED_HGLOBAL;
    STGMEDIUM medium{};
    // A format the object does not offer is skipped, so the first one it does offer wins even when
    // its text turns out empty.
    if (wanted.cfFormat == 0 || FAILED(data->GetData(&wanted, &medium))) continue;
    std::string text = TextOf(medium.hGlobal, format.wide);
    // The medium is released only after its text has been copied into the string.
    ReleaseStgMedium(&medium);
    return text;
  }
  return std::nullopt;
}

}  // namespace

HRESULT STDMETHODCALLTYPE MyDropTarget::QueryInterface(REFIID id, void** object) {
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE MyDropTarget::AddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG STDMETHODCALLTYPE MyDropTarget::Release() {
  const LONG left = InterlockedDecrement(&references_);
  // The object deletes itself when the last reference goes.
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

// Every drag is accepted as its source proposes; what it carries is judged on the drop.
HRESULT STDMETHODCALLTYPE MyDropTarget::DragEnter(IDataObject*, DWORD, POINTL, DWORD*) {
  return S_OK;
}

HRESULT STDMETHODCALLTYPE MyDropTarget::DragOver(DWORD, POINTL, DWORD*) { return S_OK; }

HRESULT STDMETHODCALLTYPE MyDropTarget::DragLeave() { return S_OK; }

HRESULT STDMETHODCALLTYPE MyDropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  *effect = DROPEFFECT_NONE;
  const std::optional<std::string> text = DroppedText(data);
  // Without a handler or context, the text is read and then discarded.
  if (text && handler_ != nullptr && context_ != nullptr) handler_(*text, *context_);
  return S_OK;
}

void MyDropTarget::SetDropHandler(DropHandler handler, NimbetViewer* context) {
  handler_ = handler;
  context_ = context;
}

MyDropTarget* CreateDropTarget(HWND window) {
  const HRESULT started = OleInitialize(nullptr);
  if (FAILED(started)) return nullptr;
  auto* target = new MyDropTarget(window);
  if (FAILED(RegisterDragDrop(window, target))) {
    std::fprintf(stderr, "Feed: the character window takes no drops\n");
  }
  return target;
}

void ReleaseDropTarget(MyDropTarget* target) {
  if (target == nullptr) return;
  RevokeDragDrop(target->window());
  // Revoking first gives back the references the registration took; this then drops the creator's
  // initial one.
  target->Release();
}
