// The program's entry point and its one viewer.
#include <windows.h>

#include "app/command_line.h"
#include "app/nimbet_viewer_win32.h"

namespace {
NimbetViewer theViewer;
}

NimbetViewerIF* GetViewer() { return &theViewer; }

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  theViewer.instance = instance;
  RunViewer(theViewer, ScenePathFromCommandLine(commandLine));
  return 0;
}
