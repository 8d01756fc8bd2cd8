// The character window's keys: Escape ends the program; space pauses and resumes, "," and "."
// step one frame while paused, and "q" goes back to the running action's first frame. The
// balloon passes its keys on to here.
#include <windows.h>

#include "app/nimbet_viewer_win32.h"
#include "app/playback_win32.h"
#include "app/window_input_win32.h"

namespace {

void TogglePlaying(NimbetViewer& viewer) {
  RenderState& render = viewer.render;
  const bool playing = !render.options.playing;
  SetPlaying(viewer, playing);
  viewer.trayMenu.SetChecked(ID_PAUSE, !playing);
  // The pose of a selected joint would be overwritten by the curves: the selection ends.
  render.options.dragMarker = 0;
  render.options.pickRequest = 0;
  render.dragJoint = nullptr;
}

// The clock's pause state is left as it is: the character shows the first frame, held.
void BackToStart(NimbetViewer& viewer) {
  ActionSequencer& sequencer = viewer.render.sequencer;
  sequencer.clock.frameTime = sequencer.clock.startFrame;
  viewer.render.options.playing = false;
  viewer.soundTable.Stop(sequencer.soundIndex);
  viewer.soundTable.Rewind(sequencer.soundIndex);
}

}  // namespace

void OnKeyDown(NimbetViewer& viewer, WPARAM key) {
  if (key == VK_ESCAPE) viewer.runState = Quit;
}

void OnCharacter(NimbetViewer& viewer, WPARAM character) {
  AnimationClock& clock = viewer.render.sequencer.clock;
  switch (character) {
    case ' ':
      TogglePlaying(viewer);
      break;
    case ',':
      StepFrame(clock, -1);
      break;
    case '.':
      StepFrame(clock, 1);
      break;
    case 'q':
      BackToStart(viewer);
      break;
    default:
      break;
  }
  // Paused, nothing else draws the change.
  if (!viewer.render.options.playing) DrawFrameNow(viewer);
}
