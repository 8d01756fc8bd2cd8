// The action sequencer at work in the viewer: each decision is taken with the moment's readings
// (the clocks, the local time, the menus, the one-shot text, the balloon), and what it decides
// is carried out on the camera, the sound table, the one-shot text and the balloon.
#pragma once

#include <cstdint>
#include <string_view>

class NimbetViewer;

// The first action of a character window.
void RunStartupAction(NimbetViewer& viewer);

// The running action reached its last frame.
void RunActionEnded(NimbetViewer& viewer);

// New mail, after its notice was shown.
void RunNotifyMail(NimbetViewer& viewer);

// A right-click picked a mesh whose picking name is `action`'s name.
void RunActionPick(NimbetViewer& viewer, std::int32_t action, std::string_view meshName);
