// The records a scene file fills: the nodes (meshes, joints, cameras, lights) with their channel
// curves, the mesh elements, and the embedded textures. The character model owns them for the
// whole run; the pose and drawing code rewrites only their working values.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "maths/curve.h"
#include "maths/matrix.h"

struct MAYANODE {
  virtual ~MAYANODE() = default;

  std::string name;
  // Channel curves; null when the file gives none. Rotation curves hold degrees.
  std::unique_ptr<ANIM> translateX, translateY, translateZ;
  std::unique_ptr<ANIM> rotateX, rotateY, rotateZ;
  std::unique_ptr<ANIM> scaleX, scaleY, scaleZ;
  std::int32_t parent = -1;  // index in the model's list of the same kind; -1 for none

  // Pose state, rewritten every frame by the pose code (anim/joint_pose.h); only joints use the
  // matrices. worldMatrix: node to world at the current frame. inverseBindMatrix: world to node
  // in the bind pose, at the scene's first frame. skinMatrix: worldMatrix · inverseBindMatrix.
  Matrix4 worldMatrix;
  Matrix4 skinMatrix;
  Matrix4 inverseBindMatrix;
  Vector4 frameTranslation;  // the translate curves at the last frame NodeTranslation was asked
};

struct Influence {
  std::int32_t joint = 0;  // index into the model's joints
  double weight = 0.0;
};

// One position or normal: the value as read, and the value drawn (rewritten every frame).
struct VERTEX {
  Vector4 current;
  Vector4 rest;
  std::vector<Influence> influences;
};

struct UVST {
  double u = 0.0;
  double v = 0.0;
};

// One polygon, as many corners as its line had index groups; -1 means "none".
struct FACE {
  std::vector<std::int32_t> positionIndices;
  std::vector<std::int32_t> uvIndices;
  std::vector<std::int32_t> normalIndices;
};

struct COLOR {
  double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
};

using ColorRGBA = std::array<float, 4>;

struct MESH : MAYANODE {
  std::vector<VERTEX> positions;
  std::vector<VERTEX> normals;
  std::vector<UVST> uvs;
  std::vector<FACE> faces;
  std::vector<COLOR> colors;  // colour i belongs to position i
  bool visible = true;
  bool isBoundingBox = false;
  std::unique_ptr<ANIM> visibility;  // not drawn at frames where it is 0
  std::string pickingName;
  double edgeLevel = 0.0;            // outline width; 0 for none
  std::int32_t doubleSided = 1;
  ColorRGBA color{0, 0, 0, 1};
  ColorRGBA ambientColor{0, 0, 0, 1};
  ColorRGBA incandescence{0, 0, 0, 1};
  float cosinePower = 0.0f;
  ColorRGBA specularColor{0, 0, 0, 0};
  std::string textureName;
  std::int32_t texFilter = 1;
  std::int32_t textureIndex = -1;    // into the model's texture names; -1 untextured
  std::unique_ptr<ANIM> opacity, alphaOffset;
  std::unique_ptr<ANIM> colorR, colorG, colorB, diffuse;
  // The render arrays, sized once after loading: deformed positions (4 per position), normals
  // (4 per normal) and texture coordinates (2 per position). Only the positions are written
  // afterwards; normals are never deformed, and both other arrays stay at 0.
  std::vector<double> renderPositions, renderNormals, renderTexCoords;
  std::vector<std::int32_t> blendTargets;              // mesh indices
  std::vector<std::unique_ptr<ANIM>> blendWeights;     // one per target line
  std::unique_ptr<ANIM> blendEnvelope;
};

struct JOINT : MAYANODE {
  Vector4 jointOrientation{0, 0, 0, 1};  // degrees, as written
  Vector4 translation{0, 0, 0, 1};       // offset from the parent joint
  std::array<double, 3> currentRotation{};  // degrees at the current frame
  std::array<double, 6> rotationLimits{};   // min x, max x, min y, max y, min z, max z
};

struct CAMERA : MAYANODE {
  std::array<double, 3> backgroundColor{};
  double vfov = 54.0;  // vertical field of view, degrees
};

enum LightKind : std::int32_t { NoLight = 0, AmbientLight = 1, PointLight = 2, DirectionalLight = 3 };

struct LIGHT : MAYANODE {
  ColorRGBA color{0, 0, 0, 0};
  double intensity = 0.0;
  std::int32_t kind = NoLight;
};

// One embedded image; pixels are 0xAABBGGRR, so their bytes in memory are R, G, B, A, row by
// row from texture coordinate v = 0.
struct TEXTURE {
  std::string name;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;
};
