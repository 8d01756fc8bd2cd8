// The mouse as the Wine desktop sees it. A button whose release went to a program that ended
// before taking it stays held down for every later program: their hit tests and clicks then see
// a drag in progress.
#include <windows.h>

#include <string>
#include <vector>

#include "probe_commands.h"
#include "probe_support.h"

namespace probe {

namespace {

struct MouseButton {
  const wchar_t* name;
  int virtualKey;
  DWORD releaseFlag;
};

constexpr MouseButton kMouseButtons[] = {
    {L"left", VK_LBUTTON, MOUSEEVENTF_LEFTUP},
    {L"right", VK_RBUTTON, MOUSEEVENTF_RIGHTUP},
    {L"middle", VK_MBUTTON, MOUSEEVENTF_MIDDLEUP},
};

}  // namespace

int ReleaseMouseButtons(const Options&) {
  std::vector<std::string> released;
  for (const MouseButton& button : kMouseButtons) {
    if ((GetAsyncKeyState(button.virtualKey) & 0x8000) == 0) continue;
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = button.releaseFlag;
    if (SendInput(1, &input, sizeof input) != 1) return kWin32Failure;
    released.push_back(JsonString(button.name));
  }
  JsonObject().Raw("released", JsonArray(released)).Print();
  return kSuccess;
}

}  // namespace probe
