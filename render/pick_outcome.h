// What a hit of the pick pass does, for the request that asked for it: an action pick names the
// action to start (the caller runs it through the sequencer), a joint pick while the animation is
// held selects the joint the mesh names for posing, and anything else lets go of the selected
// joint. Works on the render state in place.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct RenderState;

inline constexpr std::int32_t kActionPickRequest = 1;  // a right-button press
inline constexpr std::int32_t kJointPickRequest = 2;   // a left double-click

struct ActionPick {
  std::int32_t action = -1;   // the action named by the mesh's picking name
  std::string_view meshName;  // the pick name a sequence may answer to; borrowed from the model
};

// hit is the mesh index the pick pass read, or -1. A joint pick whose mesh names no joint
// selects none but keeps the drag marker; an action pick whose mesh names no action starts
// nothing.
std::optional<ActionPick> ResolvePick(RenderState& render, std::int32_t hit, std::int32_t request);
