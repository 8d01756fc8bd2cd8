/*
 * Builds the feed's joint motion and applies it to the character. JointNode gathers keys through
 * AddKey into parallel per-axis time and value arrays. ApplyToModel finds each node's joint by
 * name. ApplyTo then gives each channel to BakedChannel, which copies the keys into a fresh ANIM,
 * converts rotations to degrees, and bakes it. Print and PrintChannels write a debug dump.
 * ApplyToModel's errors refer back to that dump.
 */
#include "anim/scene_tree.h"

#include "maths/curve.h"
#include "scene/character_model.h"

namespace {

// The radians-to-degrees factor uses π rounded to a float, in single precision, as the scene
// file's rotations do.
constexpr double kFloatPi = 3.1415927410125732;

// The curve has one key per entry in times. values is read at the same index, which AddKey keeps
// in step. Example: a rotation of float π/2 becomes exactly 90 degrees.
std::unique_ptr<ANIM> BakedChannel(const KeyedChannel& channel, bool radiansToDegrees,
                                   int firstFrame, int lastFrame) {
  auto curve = std::make_unique<ANIM>(static_cast<int>(channel.times.size()));
  for (std::size_t key = 0; key < channel.times.size(); ++key) {
    curve->keyTimes[key] = channel.times[key];
    const float value = channel.values[key];
    curve->keyValues[key] =
        radiansToDegrees ? static_cast<float>(value * 180.0 / kFloatPi) : value;
  }
  // Flat tangents (the zeros ANIM starts with): each segment eases in and out.
  BakeCurve(*curve, firstFrame, lastFrame);
  return curve;
}

// One line per axis, such as "JointNode::Rotate0 =" followed by each key as "time,value //".
void PrintChannels(std::FILE* out, const char* label, const std::array<KeyedChannel, 3>& channels) {
  for (std::size_t axis = 0; axis < channels.size(); ++axis) {
    std::fprintf(out, " JointNode::%s%d = ", label, static_cast<int>(axis));
    const KeyedChannel& channel = channels[axis];
    for (std::size_t key = 0; key < channel.times.size(); ++key) {
      std::fprintf(out, " %g,%g //", static_cast<double>(channel.times[key]),
                   static_cast<double>(channel.values[key]));
    }
    std::fprintf(out, "\n");
  }
}

// Pushing to both arrays together keeps times and values the same length.
void AddKey(std::array<KeyedChannel, 3>& channels, int axis, float time, float value) {
  if (axis < 0 || axis > 2) return;
  channels[static_cast<std::size_t>(axis)].times.push_back(time);
  channels[static_cast<std::size_t>(axis)].values.push_back(value);
}

}  // namespace

// Nothing to bake, so the joint keeps its curves.
int SceneBase::ApplyTo(JOINT&, int, int) { return 0; }

void SceneBase::Print(std::FILE* out) const {
  std::fprintf(out, "SceneBase::name_ = %s\n", name_.c_str());
}

JointNode::JointNode(std::string name, std::string parent)
    : SceneBase(std::move(name)), parent_(std::move(parent)) {}

void JointNode::AddTranslateKey(int axis, float time, float value) {
  AddKey(Translate, axis, time, value);
}

void JointNode::AddRotateKey(int axis, float time, float value) {
  AddKey(Rotate, axis, time, value);
}

std::size_t JointNode::KeyCount() const {
  std::size_t count = 0;
  for (const auto* channels : {&Translate, &Rotate}) {
    for (const KeyedChannel& channel : *channels) count += channel.times.size();
  }
  return count;
}

// All six curves are rebuilt on every call, so applying a feed again starts from its keys, not
// from the joint's previous curves.
int JointNode::ApplyTo(JOINT& joint, int firstFrame, int lastFrame) {
  joint.translateX = BakedChannel(Translate[0], false, firstFrame, lastFrame);
  joint.translateY = BakedChannel(Translate[1], false, firstFrame, lastFrame);
  joint.translateZ = BakedChannel(Translate[2], false, firstFrame, lastFrame);
  joint.rotateX = BakedChannel(Rotate[0], true, firstFrame, lastFrame);
  joint.rotateY = BakedChannel(Rotate[1], true, firstFrame, lastFrame);
  joint.rotateZ = BakedChannel(Rotate[2], true, firstFrame, lastFrame);
  return 0;
}

void JointNode::Print(std::FILE* out) const {
  SceneBase::Print(out);
  std::fprintf(out, " parent: %s\n", parent_.c_str());
  std::fprintf(out, " JointNode::trans_ = <<%g %g %g %g>>\n", trans_[0], trans_[1], trans_[2],
               trans_[3]);
  std::fprintf(out, " JointNode::jori_ = <<%g %g %g %g>>\n", jori_[0], jori_[1], jori_[2],
               jori_[3]);
  PrintChannels(out, "Translate", Translate);
  PrintChannels(out, "Rotate", Rotate);
}

void SceneTree::Print(std::FILE* out) const {
  std::fprintf(out, " ---- DEBUG ---- \n");
  std::fprintf(out, "start, end = %d, %d\n", start_, end_);
  for (const auto& node : nodes_) node->Print(out);
}

// The bake spans the caller's firstFrame to end_; start_ is not used here. Only the first joint
// with the name is changed.
void SceneTree::ApplyToModel(CharacterModel& model, int firstFrame, std::FILE* errors) const {
  for (const auto& node : nodes_) {
    if (JOINT* joint = model.FindJoint(node->name())) {
      // ApplyTo's result is ignored.
      node->ApplyTo(*joint, firstFrame, end_);
    } else {
      // The arrow points at the node's name in the dump printed before.
      std::fprintf(errors, "   ↑整合がとれてないよ\n");
    }
  }
}
