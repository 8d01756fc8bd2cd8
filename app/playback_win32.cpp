#include "app/playback_win32.h"

#include "app/nimbet_viewer_win32.h"
#include "win32/wall_clock_win32.h"

void SetPlaying(NimbetViewer& viewer, bool playing) {
  viewer.render.options.playing = playing;
  // Stepped aside for a full-screen program, everything stays held; coming back applies the flag.
  if (viewer.hiddenForFullScreen) return;
  ActionSequencer& sequencer = viewer.render.sequencer;
  const bool sound = !viewer.settings.nosound;
  if (playing) {
    ResumeClock(sequencer.clock, WallClockMs());
    if (sound) viewer.soundTable.Play(sequencer.soundIndex);
  } else {
    PauseClock(sequencer.clock, WallClockMs());
    if (sound) viewer.soundTable.Stop(sequencer.soundIndex);
  }
}
