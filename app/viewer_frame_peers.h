// The viewer's answers to the frame draw's questions about other subsystems. Each answer is the
// one the program gives while that subsystem is not built: no Wii remote is ever connected, the
// sound table has no sounds, and nothing asks for a pick (the window input that would is not
// built either). The Wii remote, sound and picking subsystems replace these bodies.
#pragma once

#include "render/frame_draw_peers.h"

class ViewerFramePeers final : public FrameDrawPeers {
 public:
  HeadTracking PollHeadTracking() override { return {}; }
  void RestartActionSound(std::int32_t, bool) override {}
  std::int32_t ReadPick(const InputEvent&) override { return -1; }
  void ApplyPick(std::int32_t, std::int32_t) override {}
};
