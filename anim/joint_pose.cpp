/*
 * Poses a skeleton for one frame. EvaluateJoints walks the joints in list order and reads each
 * joint's curves at the frame, where a missing curve gives 0 (or 1 for scale). It builds the world
 * matrix on the parent's and the inverse bind matrix from the curves at the bind frame, then
 * multiplies the two into the skinning matrix. NodeTranslation reads a node's translation curves
 * the same way.
 */
#include "anim/joint_pose.h"

#include "maths/curve.h"
#include "maths/matrix.h"
#include "scene/scene_records.h"

namespace {

double CurveOr(const std::unique_ptr<ANIM>& curve, std::int32_t frame, double absent) {
  return curve ? EvaluateCurve(*curve, frame) : absent;
}

struct Channels {
  double translate[3];
  double rotate[3];
  double scale[3];
};

Channels ChannelsAt(const JOINT& joint, std::int32_t frame) {
  return {{CurveOr(joint.translateX, frame, 0.0), CurveOr(joint.translateY, frame, 0.0),
           CurveOr(joint.translateZ, frame, 0.0)},
          {CurveOr(joint.rotateX, frame, 0.0), CurveOr(joint.rotateY, frame, 0.0),
           CurveOr(joint.rotateZ, frame, 0.0)},
          {CurveOr(joint.scaleX, frame, 1.0), CurveOr(joint.scaleY, frame, 1.0),
           CurveOr(joint.scaleZ, frame, 1.0)}};
}

// Parents are evaluated before their children only when they come first in the list; anything
// else would read a matrix from the previous frame, or chase a cycle.
const JOINT* ParentOf(std::span<const std::unique_ptr<JOINT>> joints, std::size_t index) {
  const std::int32_t parent = joints[index]->parent;
  // A joint naming a later joint as its parent, or itself, is treated as a root: joint 3 naming
  // parent 5 gets none.
  if (parent < 0 || static_cast<std::size_t>(parent) >= index) return nullptr;
  return joints[static_cast<std::size_t>(parent)].get();
}

void ComposeWorldMatrix(JOINT& joint, const JOINT* parent, const Channels& now,
                        const double (&rotation)[3]) {
  // Starting from the parent's world matrix, the factors are post-multiplied in this order:
  // translation, scale, joint orientation Z, Y, X, then rotation Z, Y, X.
  Matrix4& world = joint.worldMatrix;
  if (parent) {
    CopyMatrix(world, parent->worldMatrix);
  } else {
    SetIdentity(world);
  }
  Matrix4 factor;
  SetTranslation(now.translate[0], now.translate[1], now.translate[2], factor);
  PostMultiply(world, factor);
  SetScaling(now.scale[0], now.scale[1], now.scale[2], factor);
  PostMultiply(world, factor);
  const Vector4& orientation = joint.jointOrientation;
  SetRotationZ(orientation.z, factor);
  PostMultiply(world, factor);
  SetRotationY(orientation.y, factor);
  PostMultiply(world, factor);
  SetRotationX(orientation.x, factor);
  PostMultiply(world, factor);
  SetRotationZ(rotation[2], factor);
  PostMultiply(world, factor);
  SetRotationY(rotation[1], factor);
  PostMultiply(world, factor);
  SetRotationX(rotation[0], factor);
  PostMultiply(world, factor);
}

// The world matrix's factors undone in reverse order; a zero scale gives infinities here, which
// only spoil that joint's own vertices.
void ComposeInverseBindMatrix(JOINT& joint, const JOINT* parent, const Channels& bind) {
  Matrix4& inverse = joint.inverseBindMatrix;
  SetIdentity(inverse);
  Matrix4 factor;
  SetRotationX(-bind.rotate[0], factor);
  PostMultiply(inverse, factor);
  SetRotationY(-bind.rotate[1], factor);
  PostMultiply(inverse, factor);
  SetRotationZ(-bind.rotate[2], factor);
  PostMultiply(inverse, factor);
  const Vector4& orientation = joint.jointOrientation;
  SetRotationX(-orientation.x, factor);
  PostMultiply(inverse, factor);
  SetRotationY(-orientation.y, factor);
  PostMultiply(inverse, factor);
  SetRotationZ(-orientation.z, factor);
  PostMultiply(inverse, factor);
  SetScaling(1.0 / bind.scale[0], 1.0 / bind.scale[1], 1.0 / bind.scale[2], factor);
  PostMultiply(inverse, factor);
  SetTranslation(-bind.translate[0], -bind.translate[1], -bind.translate[2], factor);
  PostMultiply(inverse, factor);
  // The parent's inverse bind goes last. ParentOf returns only an earlier joint, whose matrix this
  // pass has already rebuilt.
  if (parent) PostMultiply(inverse, parent->inverseBindMatrix);
}

}  // namespace

void EvaluateJoints(std::span<const std::unique_ptr<JOINT>> joints, std::int32_t frame,
                    std::int32_t bindFrame, bool playing, bool& sceneChanged) {
  sceneChanged = false;
  for (std::size_t index = 0; index < joints.size(); ++index) {
    JOINT& joint = *joints[index];
    const JOINT* parent = ParentOf(joints, index);

    const Channels now = ChannelsAt(joint, frame);
    // When not playing, currentRotation keeps the user's pose in place of the rotation curves,
    // while translation and scale still follow the curves.
    if (playing) {
      for (int axis = 0; axis < 3; ++axis) joint.currentRotation[axis] = now.rotate[axis];
    }
    const double rotation[3] = {joint.currentRotation[0], joint.currentRotation[1],
                                joint.currentRotation[2]};
    ComposeWorldMatrix(joint, parent, now, rotation);
    // The flag is set for every joint, so it ends false only for an empty list.
    sceneChanged = true;

    // The user's posing never enters the bind pose: it is always taken from the curves.
    ComposeInverseBindMatrix(joint, parent, ChannelsAt(joint, bindFrame));

    // At the bind frame with an unchanged pose, world times inverse bind cancels to the identity
    // up to rounding, leaving the vertices in place.
    CopyMatrix(joint.skinMatrix, joint.worldMatrix);
    PostMultiply(joint.skinMatrix, joint.inverseBindMatrix);
  }
}

const Vector4& NodeTranslation(MAYANODE& node, std::int32_t frame) {
  // A w of 1 makes it a point. The result is kept in the node, so the returned reference holds
  // until the next call for that node.
  node.frameTranslation = {CurveOr(node.translateX, frame, 0.0),
                           CurveOr(node.translateY, frame, 0.0),
                           CurveOr(node.translateZ, frame, 0.0), 1.0};
  return node.frameTranslation;
}
