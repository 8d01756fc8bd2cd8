/*
 * Carries the frame draw's requests to the viewer. Action sounds restart through the sound table,
 * a pick reads the pixel under the input from the surface, and a resolved pick runs its action
 * through the sequencer.
 */
#include "app/viewer_frame_peers.h"

#include "app/nimbet_viewer_win32.h"
#include "app/viewer_sequencer_win32.h"
#include "render/pick_outcome.h"
#include "render/pick_readback_win32.h"

void ViewerFramePeers::RestartActionSound(std::int32_t slot, bool play) {
  SoundTable& sounds = viewer_.soundTable;
  sounds.Stop(slot);
  sounds.Rewind(slot);
  if (play) sounds.Play(slot);
}

std::int32_t ViewerFramePeers::ReadPick(const InputEvent& input) {
  return ReadPickPixel(viewer_.surface, input, viewer_.render.model);
}

void ViewerFramePeers::ApplyPick(std::int32_t hit, std::int32_t request) {
  if (const std::optional<ActionPick> pick = ResolvePick(viewer_.render, hit, request)) {
    RunActionPick(viewer_, pick->action, pick->meshName);
  }
}
