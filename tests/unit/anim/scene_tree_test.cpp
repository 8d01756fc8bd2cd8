/*
 * Checks a scene tree of named nodes with a frame range. Print writes the range and each node;
 * joint nodes also print their parent, offsets and per-axis keys. ApplyToModel finds the model
 * joint named by each joint node and replaces its three translate and three rotate curves. The
 * replacements are curves baked over the range from the node's keys. A node with no matching joint
 * writes an error line to the given stream, and a later node of the same name replaces an earlier
 * one's curves.
 */
#include "anim/scene_tree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "maths/curve.h"
#include "scene/character_model.h"
#include "tests/unit/printed_text.h"

namespace {

// Keys are given by axis, frame and float value, with axis 0 meaning X. The rotate key is in
// radians and prints as 1.5708, while the applied curve holds degrees.
std::unique_ptr<JointNode> KneeMotion() {
  auto node = std::make_unique<JointNode>("knee", "hip");
  node->SetTrans(1, 2, 3);
  node->SetJori(0.5, 0, -1);
  node->AddTranslateKey(0, 0, 0.5f);
  node->AddTranslateKey(0, 10, 1.5f);
  node->AddRotateKey(2, 0, 1.5707964f);  // π/2 rounded to a float: 90 degrees
  return node;
}

// Two joints whose every curve holds 7, so that a replaced curve shows.
void AddJoints(CharacterModel& model) {
  // scaleX is filled as well, so the test can see that scale is left alone.
  for (const char* name : {"hip", "knee"}) {
    auto joint = std::make_unique<JOINT>();
    joint->name = name;
    for (auto* curve : {&joint->translateX, &joint->translateY, &joint->translateZ,
                        &joint->rotateX, &joint->rotateY, &joint->rotateZ, &joint->scaleX}) {
      *curve = std::make_unique<ANIM>(1);
      (*curve)->keyValues[0] = 7.0;
    }
    model.AddJoint(std::move(joint));
  }
}

TEST(SceneTree, PrintsTheTreeAndEveryNode) {
  SceneTree tree;
  tree.SetStart(1);
  tree.SetEnd(10);
  tree.AddNode(KneeMotion());
  tree.AddNode(std::make_unique<SceneBase>("plain"));
  // Each key prints as frame,value followed by //. Axes without keys print empty, and a plain
  // SceneBase prints only its name.
  EXPECT_EQ(PrintedText([&](std::FILE* out) { tree.Print(out); }),
            " ---- DEBUG ---- \n"
            "start, end = 1, 10\n"
            "SceneBase::name_ = knee\n"
            " parent: hip\n"
            " JointNode::trans_ = <<1 2 3 0>>\n"
            " JointNode::jori_ = <<0.5 0 -1 0>>\n"
            " JointNode::Translate0 =  0,0.5 // 10,1.5 //\n"
            " JointNode::Translate1 = \n"
            " JointNode::Translate2 = \n"
            " JointNode::Rotate0 = \n"
            " JointNode::Rotate1 = \n"
            " JointNode::Rotate2 =  0,1.5708 //\n"
            "SceneBase::name_ = plain\n");
}

TEST(SceneTree, ReplacesAllSixCurvesOfTheMatchingJointWithBakedOnes) {
  CharacterModel model;
  AddJoints(model);
  SceneTree tree;
  tree.SetEnd(10);
  tree.AddNode(KneeMotion());
  // First frame 0 and an end of 10 give eleven baked values, frames 0 to 10.
  const std::string errors =
      PrintedText([&](std::FILE* out) { tree.ApplyToModel(model, 0, out); });
  EXPECT_EQ(errors, "");

  const JOINT& knee = *model.FindJoint("knee");
  // The keys widened to doubles with flat tangents, baked over the range as scene curves are.
  ANIM expected(2);
  expected.keyTimes = {0, 10};
  expected.keyValues = {0.5, 1.5};
  // The expected curve is baked the same way, so the equality compares the whole curve, not only a
  // few samples.
  BakeCurve(expected, 0, 10);
  EXPECT_EQ(*knee.translateX, expected);
  EXPECT_NEAR(knee.translateX->baked[0], 0.5, 0.01);
  EXPECT_NEAR(knee.translateX->baked[5], 1.0, 0.05);
  EXPECT_DOUBLE_EQ(knee.translateX->baked[10], 1.5);
  for (const auto* curve : {&knee.translateY, &knee.translateZ, &knee.rotateX, &knee.rotateY}) {
    EXPECT_EQ((*curve)->baked, std::vector<double>(11, 0.0)) << "keyless channels bake to 0";
  }
  // The rotate key of π/2 radians is stored as 90 degrees and held across all eleven frames.
  EXPECT_EQ(knee.rotateZ->keyValues, std::vector<double>{90.0});
  EXPECT_EQ(knee.rotateZ->baked, std::vector<double>(11, 90.0));
  EXPECT_EQ(knee.scaleX->keyValues, std::vector<double>{7.0}) << "scale is never touched";
  EXPECT_EQ(model.FindJoint("hip")->translateX->keyValues, std::vector<double>{7.0});
}

TEST(SceneTree, ReportsANodeWithoutAJointAndLetsTheLastOfTwoNamesakesWin) {
  CharacterModel model;
  AddJoints(model);
  SceneTree tree;
  tree.SetEnd(4);
  tree.AddNode(std::make_unique<JointNode>("tail", "no-parent"));
  tree.AddNode(KneeMotion());
  auto second = std::make_unique<JointNode>("knee", "hip");
  second->AddTranslateKey(0, 0, -2.0f);
  tree.AddNode(std::move(second));
  const std::string errors =
      PrintedText([&](std::FILE* out) { tree.ApplyToModel(model, 0, out); });
  // Only the node named tail lacks a joint, so exactly one error line is written. The second knee
  // node has a single X key of −2 and no rotate key, and it replaces the first. Its rotateZ
  // therefore bakes to 0, not 90.
  EXPECT_EQ(errors, "   ↑整合がとれてないよ\n");
  EXPECT_EQ(model.FindJoint("knee")->translateX->baked, std::vector<double>(5, -2.0));
  EXPECT_EQ(model.FindJoint("knee")->rotateZ->baked, std::vector<double>(5, 0.0));
}

TEST(SceneTree, BakesFromTheScenesFirstFrame) {
  CharacterModel model;
  AddJoints(model);
  SceneTree tree;
  tree.SetEnd(6);
  auto node = std::make_unique<JointNode>("hip", "no-parent");
  node->AddTranslateKey(1, 4, 3.0f);
  tree.AddNode(std::move(node));
  tree.ApplyToModel(model, 2, stderr);
  // One key holds its value from the first frame on; frames before it are not the scene's.
  EXPECT_EQ(model.FindJoint("hip")->translateY->baked,
            (std::vector<double>{0, 0, 3, 3, 3, 3, 3}));
}

}  // namespace
