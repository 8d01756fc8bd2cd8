// Which object owns a window: each window procedure looks its object up here and passes
// messages of unknown windows to the default procedure. One map per window-owning class.
#pragma once

#include <windows.h>

#include <map>

template <typename Owner>
class HandleWindowInstanceMap {
 public:
  void Add(HWND window, Owner* owner) { owners_[window] = owner; }
  void Remove(HWND window) { owners_.erase(window); }
  Owner* Find(HWND window) const {
    const auto found = owners_.find(window);
    return found == owners_.end() ? nullptr : found->second;
  }

 private:
  std::map<HWND, Owner*> owners_;
};
