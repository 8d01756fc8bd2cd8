// MyDropTarget: the character window's OLE drop target. It takes the text of whatever is dropped
// (a URL from a browser's address bar or a link, or plain text) and hands it to its handler;
// deciding whether that text is a feed URL is the handler's business. Created per character
// window by CreateDropTarget, which registers it; ReleaseDropTarget revokes and frees it.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <string>

class NimbetViewer;

using DropHandler = int (*)(const std::string& text, NimbetViewer& viewer);

class MyDropTarget final : public IDropTarget {
 public:
  explicit MyDropTarget(HWND window) : window_(window) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override;

  void SetDropHandler(DropHandler handler, NimbetViewer* context);
  HWND window() const { return window_; }

 private:
  LONG references_ = 1;
  HWND window_;
  DropHandler handler_ = nullptr;
  NimbetViewer* context_ = nullptr;
};

// OleInitialize (once per thread; later calls are harmless), a new target and RegisterDragDrop.
// Null when OLE cannot start.
MyDropTarget* CreateDropTarget(HWND window);

// RevokeDragDrop on its window and the creator's reference released; null is ignored.
void ReleaseDropTarget(MyDropTarget* target);
