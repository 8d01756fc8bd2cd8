// nimbet-drop TEXT: drops TEXT where the pointer rests, as text dragged from another program
// arrives: DoDragDrop with no mouse button held drops at once on the window under the pointer.
// The text is offered as CF_UNICODETEXT and CF_TEXT. Exits 0 when the drop was made, 1 when no
// target took it, 2 on a wrong command line.
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The smallest COM object OLE accepts: one reference count that never frees a stack object.
template <typename Interface>
class StackObject : public Interface {
 public:
  // Only IUnknown and the one implemented interface are answered, both with the same pointer,
  // since there is single inheritance.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, __uuidof(Interface))) {
      *object = static_cast<Interface*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

class DropSource final : public StackObject<IDropSource> {
 public:
  // OLE polls this during DoDragDrop. The probe never holds the left button, so the first poll
  // returns DRAGDROP_S_DROP and the drop lands at once where the pointer rests; Escape cancels.
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return (keys & MK_LBUTTON) != 0 ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

class TextData final : public StackObject<IDataObject> {
 public:
  explicit TextData(std::wstring text) : text_(std::move(text)) {}

  // Each call allocates a fresh HGLOBAL. With pUnkForRelease null, the receiver frees it when it
  // releases the medium. Sizes include the terminator: "ab" takes 6 bytes wide and 3 narrow.
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    const bool wide = format->cfFormat == CF_UNICODETEXT;
    std::string narrow(text_.begin(), text_.end());  // the tests drop ASCII URLs
    const void* bytes = wide ? static_cast<const void*>(text_.c_str()) : narrow.c_str();
    const SIZE_T size = wide ? (text_.size() + 1) * sizeof(wchar_t) : narrow.size() + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr) return E_OUTOFMEMORY;
    std::memcpy(GlobalLock(memory), bytes, size);
    GlobalUnlock(memory);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  // Only the clipboard format and the HGLOBAL medium are checked; aspect and index are not.
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    const bool text = format->cfFormat == CF_UNICODETEXT || format->cfFormat == CF_TEXT;
    return text && (format->tymed & TYMED_HGLOBAL) != 0 ? S_OK : DV_E_FORMATETC;
  }
  // ptd is cleared so that a caller reading `out` after the failure finds no target device.
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  // Enumerates exactly the two formats that QueryGetData accepts, Unicode first.
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    FORMATETC offered[2] = {{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
                            {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}};
    return SHCreateStdEnumFmtEtc(2, offered, formats);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  std::wstring text_;
};

}  // namespace

int main(int argumentCount, char** arguments) {
  if (argumentCount != 2) {
    std::fprintf(stderr, "usage: nimbet-drop TEXT\n");
    return 2;
  }
  // DoDragDrop needs OLE on this thread; failing to start it exits 1, the same code as a refused
  // drop.
  if (FAILED(OleInitialize(nullptr))) return 1;
  const std::string text = arguments[1];
  // Each command-line byte is widened by value, which keeps ASCII text intact.
  TextData data(std::wstring(text.begin(), text.end()));
  DropSource source;
  DWORD effect = DROPEFFECT_NONE;
  // Blocks until DropSource answers drop or cancel. A target may choose copy or link.
  const HRESULT result = DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
  // Both values are printed so that a test log shows why the exit code came out as it did; the
  // code itself depends on `result` only.
  std::printf("DoDragDrop %#lx effect %lu\n", static_cast<unsigned long>(result),
              static_cast<unsigned long>(effect));
  OleUninitialize();
  return result == DRAGDROP_S_DROP ? 0 : 1;
}
