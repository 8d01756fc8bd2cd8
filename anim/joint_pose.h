// The skeleton's pose at one frame: each joint's world, inverse bind and skinning matrices, and a
// node's translation at a frame. Works in place on the joint records the model owns; allocates
// nothing, so it runs once per drawn frame.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

struct JOINT;
struct MAYANODE;
struct Vector4;

// Evaluates the joints in list order at `frame`, with the bind pose taken at `bindFrame` (the
// scene's first frame). While `playing`, rotations come from the rotate curves and are stored into
// each joint's currentRotation; otherwise currentRotation, as the user posed it, is used.
// sceneChanged is cleared first and set by every joint, so it ends up set exactly when there is a
// joint.
//
// A parent index that does not name an earlier joint (out of range, the joint itself, or a later
// one, which is the only way a file can make a cycle) makes the joint a root.
void EvaluateJoints(std::span<const std::unique_ptr<JOINT>> joints, std::int32_t frame,
                    std::int32_t bindFrame, bool playing, bool& sceneChanged);

// (tx, ty, tz, 1) from the node's translate curves at frame, absent curves counting 0; kept in the
// node's frameTranslation, which the returned reference names.
const Vector4& NodeTranslation(MAYANODE& node, std::int32_t frame);
