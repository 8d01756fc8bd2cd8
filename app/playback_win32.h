// Holding and releasing the animation together with the running action's sound: the space key,
// and the tray menu's pause item, which does the same.
#pragma once

class NimbetViewer;

// Sets the playing flag and holds or releases the clock; the action sound stops or plays on
// from where it stood, unless the program is quiet.
void SetPlaying(NimbetViewer& viewer, bool playing);
