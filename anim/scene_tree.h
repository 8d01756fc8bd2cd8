// The joint motion a feed carries: a flat list of JointNode (one per joint of the feed, with its
// keyed translate and rotate channels) that replaces the matching joints' curves of the
// character. SceneTree owns its nodes; parent names are only recorded and printed, because the
// character's own joints carry the hierarchy.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CharacterModel;
struct JOINT;

class SceneBase {
 public:
  explicit SceneBase(std::string name) : name_(std::move(name)) {}
  virtual ~SceneBase() = default;
  SceneBase(const SceneBase&) = delete;
  SceneBase& operator=(const SceneBase&) = delete;

  // Replaces the joint's curves by this node's motion, baked over firstFrame..lastFrame; returns
  // 0. The base node has no motion and changes nothing.
  virtual int ApplyTo(JOINT& joint, int firstFrame, int lastFrame);
  virtual void Print(std::FILE* out) const;

  const std::string& name() const { return name_; }

 protected:
  std::string name_;  // the character joint's name it matches, exactly
};

// Keys of one axis: parallel times (frames) and values, in the order the feed gives them.
struct KeyedChannel {
  std::vector<float> times;
  std::vector<float> values;
};

class JointNode : public SceneBase {
 public:
  JointNode(std::string name, std::string parent);

  void SetTrans(double x, double y, double z) { trans_ = {x, y, z, 0.0}; }
  void SetJori(double x, double y, double z) { jori_ = {x, y, z, 0.0}; }
  // axis 0 = X, 1 = Y, 2 = Z; another axis is ignored. Rotation values are radians.
  void AddTranslateKey(int axis, float time, float value);
  void AddRotateKey(int axis, float time, float value);

  // All six translate and rotate curves are replaced, a channel without keys by a curve of 0;
  // rotations become degrees. Scale curves stay. Translation and orientation are not applied.
  int ApplyTo(JOINT& joint, int firstFrame, int lastFrame) override;
  void Print(std::FILE* out) const override;

  const std::string& parent() const { return parent_; }
  const std::array<KeyedChannel, 3>& translate() const { return Translate; }
  const std::array<KeyedChannel, 3>& rotate() const { return Rotate; }
  std::size_t KeyCount() const;  // of all six channels

 private:
  std::string parent_;                  // "no-parent" when the feed gives none
  std::array<double, 4> trans_{};       // recorded and printed only; the fourth stays 0
  std::array<double, 4> jori_{};
  std::array<KeyedChannel, 3> Translate;
  std::array<KeyedChannel, 3> Rotate;
};

class SceneTree {
 public:
  SceneTree() = default;
  virtual ~SceneTree() = default;
  SceneTree(SceneTree&&) = default;
  SceneTree& operator=(SceneTree&&) = default;

  void Clear() { nodes_.clear(); }
  void AddNode(std::unique_ptr<SceneBase> node) { nodes_.push_back(std::move(node)); }
  void SetStart(int start) { start_ = start; }
  void SetEnd(int end) { end_ = end; }
  std::size_t NodeCount() const { return nodes_.size(); }
  const SceneBase& NodeAt(std::size_t index) const { return *nodes_[index]; }
  int start() const { return start_; }
  int end() const { return end_; }

  // Debug dump of the start and end frames and every node.
  virtual void Print(std::FILE* out = stdout) const;

  // Applies each node, in order, to the first joint of the model with exactly its name, baked
  // over firstFrame..end(); a node without such a joint is reported on `errors` and skipped.
  void ApplyToModel(CharacterModel& model, int firstFrame, std::FILE* errors = stderr) const;

 private:
  std::vector<std::unique_ptr<SceneBase>> nodes_;  // in feed order
  int start_ = 0;
  int end_ = 0;  // the last frame of the baked curves
};
