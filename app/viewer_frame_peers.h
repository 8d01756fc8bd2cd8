// The viewer's answers to the frame draw's questions about other subsystems: the mesh under the
// mouse and what a pick of it starts, the action sound through the sound table, and the head
// tracked with the Wii remote.
#pragma once

#include "render/frame_draw_peers.h"

class NimbetViewer;

class ViewerFramePeers final : public FrameDrawPeers {
 public:
  explicit ViewerFramePeers(NimbetViewer& viewer) : viewer_(viewer) {}

  HeadTracking PollHeadTracking() override;
  void RestartActionSound(std::int32_t slot, bool play) override;
  std::int32_t ReadPick(const InputEvent& input) override;
  void ApplyPick(std::int32_t hit, std::int32_t request) override;

 private:
  NimbetViewer& viewer_;
};
