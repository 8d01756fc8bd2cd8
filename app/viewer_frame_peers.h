// The viewer's answers to the frame draw's questions about other subsystems: the mesh under the
// mouse and what a pick of it starts, and the action sound through the sound table. No Wii
// remote is ever connected until that subsystem replaces PollHeadTracking.
#pragma once

#include "render/frame_draw_peers.h"

class NimbetViewer;

class ViewerFramePeers final : public FrameDrawPeers {
 public:
  explicit ViewerFramePeers(NimbetViewer& viewer) : viewer_(viewer) {}

  HeadTracking PollHeadTracking() override { return {}; }
  void RestartActionSound(std::int32_t slot, bool play) override;
  std::int32_t ReadPick(const InputEvent& input) override;
  void ApplyPick(std::int32_t hit, std::int32_t request) override;

 private:
  NimbetViewer& viewer_;
};
