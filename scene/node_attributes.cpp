// The attribute lines of the node sections (mesh, joint, camera, light), of the skin-cluster and
// blend sections, and the rows of a texture-data section.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "maths/angles.h"
#include "scene/character_model.h"
#include "scene/scene_lexer.h"
#include "scene/scene_reader_state.h"

namespace {

float NextFloat(const char*& cursor) { return static_cast<float>(NextNumber(cursor)); }

// Alpha is always 1; any fourth number on the line is left unread.
ColorRGBA NextOpaqueColor(const char*& cursor) {
  const float r = NextFloat(cursor);
  const float g = NextFloat(cursor);
  const float b = NextFloat(cursor);
  return {r, g, b, 1.0f};
}

Vector4 NextPoint(const char*& cursor) {
  const double x = NextNumber(cursor);
  const double y = NextNumber(cursor);
  const double z = NextNumber(cursor);
  return {x, y, z, 1.0};
}

VERTEX NextVertex(const char*& cursor) {
  const Vector4 point = NextPoint(cursor);
  // The one point read fills both of the first two members; the third starts value-initialized.
  return VERTEX{point, point, {}};
}

// The channel curves every node kind shares: translations as written, rotations in degrees.
bool ReadChannelCurve(MAYANODE& node, const std::string& key, const char*& cursor,
                      bool withScale) {
  struct Channel {
    const char* key;
    std::unique_ptr<ANIM> MAYANODE::*curve;
    CurveValues values;
    bool scale;
  };
  // Each entry pairs a key with the ANIM member it fills, the conversion its key values get, and
  // whether it is a scale channel.
  static const Channel kChannels[] = {
      {"translateX:", &MAYANODE::translateX, CurveValues::AsWritten, false},
      {"translateY:", &MAYANODE::translateY, CurveValues::AsWritten, false},
      {"translateZ:", &MAYANODE::translateZ, CurveValues::AsWritten, false},
      {"rotateX:", &MAYANODE::rotateX, CurveValues::RadiansToDegrees, false},
      {"rotateY:", &MAYANODE::rotateY, CurveValues::RadiansToDegrees, false},
      {"rotateZ:", &MAYANODE::rotateZ, CurveValues::RadiansToDegrees, false},
      {"scaleX:", &MAYANODE::scaleX, CurveValues::AsWritten, true},
      {"scaleY:", &MAYANODE::scaleY, CurveValues::AsWritten, true},
      {"scaleZ:", &MAYANODE::scaleZ, CurveValues::AsWritten, true},
  };
  for (const Channel& channel : kChannels) {
    // Scale keys match only when withScale is true, which only joints pass; on other nodes they
    // return false and the line is ignored.
    if (key == channel.key && (withScale || !channel.scale)) {
      // A repeated key replaces the earlier curve, which is then destroyed.
      node.*channel.curve = ReadCurve(cursor, channel.values);
      return true;
    }
  }
  return false;
}

// A 1-based index as 0-based. Wraps instead of overflowing: an index that low names nothing
// either way, and every use checks the range.
std::int32_t ZeroBased(const char* text) {
  // For example, "3" gives 2, and "0" wraps to -1, the same value a missing index gets.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLeadingInt(text)) - 1u);
}

// One index group of a face, "p/t/n" with 1-based indices; missing parts give -1.
void ReadFaceCorner(const std::string& group, FACE& face, std::size_t corner) {
  const char* text = group.c_str();
  face.positionIndices[corner] = ZeroBased(text);
  // For example, "7" gives position 6 with uv and normal -1, and "7/2/3" gives 6, 1 and 2.
  const char* firstSlash = std::strchr(text, '/');
  if (!firstSlash) {
    face.uvIndices[corner] = -1;
    face.normalIndices[corner] = -1;
    return;
  }
  face.uvIndices[corner] = ZeroBased(firstSlash + 1);
  const char* secondSlash = std::strchr(firstSlash + 1, '/');
  face.normalIndices[corner] = secondSlash ? ZeroBased(secondSlash + 1) : -1;
}

void ReadFace(SceneReader& reader, MESH& mesh) {
  // The number of corners is two less than wordCount; a count of 2 or less gives a face with no
  // corners rather than a negative size.
  const std::size_t corners = reader.wordCount > 2 ? static_cast<std::size_t>(reader.wordCount - 2) : 0;
  FACE face;
  // All three lists have the same size, so each corner index is valid in every one of them.
  face.positionIndices.assign(corners, 0);
  face.uvIndices.assign(corners, 0);
  face.normalIndices.assign(corners, 0);
  for (std::size_t corner = 0; corner < corners; ++corner) {
    ReadFaceCorner(NextToken(reader.cursor, kFaceGroupLimit), face, corner);
  }
  mesh.faces.push_back(std::move(face));
}

// A material curve, baked at once over the frame range known so far.
void ReadMaterialCurve(SceneReader& reader, const std::string& key, std::unique_ptr<ANIM>& curve,
                       CurveValues values) {
  curve = ReadCurve(reader.cursor, values);
  reader.Bake(*curve, key.c_str(), "mesh", reader.currentMesh->name);
}

void HandleMeshLine(SceneReader& reader, const std::string& key) {
  MESH* mesh = reader.currentMesh;
  // Attribute lines that arrive while no mesh is current are ignored.
  if (!mesh) return;
  const char*& cursor = reader.cursor;
  CharacterModel& model = reader.target.model;
  if (key == "v") {
    VERTEX vertex = NextVertex(cursor);
    // Only vertices of the bounding-box mesh grow the box, and GrowBoundingBox drops non-finite
    // ones.
    if (model.readingBoundingBox) {
      model.GrowBoundingBox(static_cast<float>(vertex.rest.x), static_cast<float>(vertex.rest.y),
                            static_cast<float>(vertex.rest.z));
    }
    mesh->positions.push_back(std::move(vertex));
  } else if (key == "vn") {
    mesh->normals.push_back(NextVertex(cursor));
  } else if (key == "vt") {
    const double u = NextNumber(cursor);
    const double v = NextNumber(cursor);
    mesh->uvs.push_back({u, v});
  } else if (key == "vc") {
    // The first number is skipped; only the four after it are stored.
    NextNumber(cursor);
    const double r = NextNumber(cursor);
    const double g = NextNumber(cursor);
    const double b = NextNumber(cursor);
    const double a = NextNumber(cursor);
    mesh->colors.push_back({r, g, b, a});
  } else if (key == "f") {
    ReadFace(reader, *mesh);
  } else if (key == "transparencyR:") {
    // Transparency and alphaGain both fill opacity, and the later line wins; transparency is
    // stored as its complement, so 0.25 becomes 0.75.
    ReadMaterialCurve(reader, key, mesh->opacity, CurveValues::Complement);
  } else if (key == "alphaGain:") {
    ReadMaterialCurve(reader, key, mesh->opacity, CurveValues::AsWritten);
  } else if (key == "alphaOffset:") {
    ReadMaterialCurve(reader, key, mesh->alphaOffset, CurveValues::AsWritten);
  } else if (key == "colorR:") {
    ReadMaterialCurve(reader, key, mesh->colorR, CurveValues::AsWritten);
  } else if (key == "colorG:") {
    ReadMaterialCurve(reader, key, mesh->colorG, CurveValues::AsWritten);
  } else if (key == "colorB:") {
    ReadMaterialCurve(reader, key, mesh->colorB, CurveValues::AsWritten);
  } else if (key == "diffuse:") {
    ReadMaterialCurve(reader, key, mesh->diffuse, CurveValues::AsWritten);
  } else if (key == "visibility:") {
    // Unlike the material curves, visibility is stored without being baked.
    mesh->visibility = ReadCurve(cursor, CurveValues::AsWritten);
  } else if (key == "picking:") {
    mesh->pickingName = NextToken(cursor, kNameLimit);
    // A pickable mesh starts hidden; ApplyEquipment shows it again if a selected item names it.
    mesh->visible = false;
  } else if (key == "edgeLevel:") {
    mesh->edgeLevel = NextNumber(cursor);
  } else if (key == "doubleSided:") {
    mesh->doubleSided = NextInt(cursor);
  } else if (key == "incandescence") {
    mesh->incandescence = NextOpaqueColor(cursor);
  } else if (key == "ambientColor") {
    mesh->ambientColor = NextOpaqueColor(cursor);
  } else if (key == "cosinePower") {
    mesh->cosinePower = NextFloat(cursor);
  } else if (key == "specularColor") {
    mesh->specularColor = NextOpaqueColor(cursor);
  } else if (key == "color") {
    mesh->color = NextOpaqueColor(cursor);
  } else if (key == "texture") {
    mesh->textureName = NextToken(cursor, kNameLimit);
    mesh->textureIndex = model.FindTextureName(mesh->textureName);
    // A name is appended on its first use, so meshes with the same texture share one index.
    if (mesh->textureIndex < 0) mesh->textureIndex = model.AddTextureName(mesh->textureName);
    // The first three colour channels become 1; a later color line overrides them.
    mesh->color[0] = mesh->color[1] = mesh->color[2] = 1.0f;
  } else if (key == "tex-filter") {
    mesh->texFilter = NextInt(cursor);
  } else {
    // Keys that are not channel curves either are ignored.
    ReadChannelCurve(*mesh, key, cursor, false);
  }
}

void HandleJointLine(SceneReader& reader, const std::string& key) {
  JOINT* joint = reader.currentJoint;
  if (!joint) return;
  const char*& cursor = reader.cursor;
  // Index i in rotationLimits follows this order: min x, max x, min y, max y, min z, max z.
  static const char* const kLimitKeys[] = {"limit-rotate-min-x:", "limit-rotate-max-x:",
                                           "limit-rotate-min-y:", "limit-rotate-max-y:",
                                           "limit-rotate-min-z:", "limit-rotate-max-z:"};
  if (key == "translation") {
    joint->translation = NextPoint(cursor);
    return;
  }
  if (key == "jointOrientation") {
    joint->jointOrientation = NextPoint(cursor);
    return;
  }
  for (std::size_t i = 0; i < std::size(kLimitKeys); ++i) {
    if (key == kLimitKeys[i]) {
      joint->rotationLimits[i] = RadiansToDegrees(NextNumber(cursor));
      return;
    }
  }
  // Joints alone read scale channels.
  ReadChannelCurve(*joint, key, cursor, true);
}

void HandleCameraLine(SceneReader& reader, const std::string& key) {
  CAMERA* camera = reader.currentCamera;
  if (!camera) return;
  if (key == "color:") {
    const Vector4 colour = NextPoint(reader.cursor);
    // The point's fourth component, always 1.0, is dropped.
    camera->backgroundColor = {colour.x, colour.y, colour.z};
  } else if (key == "vfov") {
    camera->vfov = NextNumber(reader.cursor);
  } else {
    ReadChannelCurve(*camera, key, reader.cursor, false);
  }
}

void HandleLightLine(SceneReader& reader, const std::string& key) {
  LIGHT* light = reader.currentLight;
  if (!light) return;
  if (key == "color") {
    const ColorRGBA colour = NextOpaqueColor(reader.cursor);
    for (int i = 0; i < 3; ++i) light->color[i] = colour[i];
  } else if (key == "intensity") {
    light->intensity = NextNumber(reader.cursor);
    const float scale = static_cast<float>(light->intensity);
    // Intensity scales the colour already set, so line order matters: color 1 0.5 0 followed by
    // intensity 2 gives 2 1 0, a later color line discards the scaling, and two intensity lines
    // compound.
    for (int i = 0; i < 3; ++i) light->color[i] *= scale;
  } else {
    ReadChannelCurve(*light, key, reader.cursor, false);
  }
}

void HandleSkinClusterLine(SceneReader& reader, const std::string& key) {
  CharacterModel& model = reader.target.model;
  const char*& cursor = reader.cursor;
  if (key == "target") {
    // An unknown target gives -1, after which MeshAt returns null and weight lines are ignored.
    reader.skinTarget = model.FindMesh(NextToken(cursor, kNodeNameLimit));
  } else if (key == "joint") {
    // The list is held to the names the line has: a claimed count alone allocates nothing.
    const std::int32_t count = std::max(0, std::min(NextInt(cursor), CountWords(cursor)));
    // Each entry starts at 0, so a name that matches no joint maps to joint 0.
    reader.jointMap.assign(static_cast<std::size_t>(count), 0);
    for (std::int32_t i = 0; i < count; ++i) {
      const std::string name = NextToken(cursor, kCameraNameLimit);
      for (std::int32_t j = 0; j < model.JointCount(); ++j) {
        if (model.joints[j]->name == name) {
          reader.jointMap[i] = j;
          break;
        }
      }
    }
  } else if (key == "weight") {
    MESH* mesh = model.MeshAt(reader.skinTarget);
    if (!mesh) return;
    const std::int32_t index = NextInt(cursor);
    if (index < 0 || static_cast<std::size_t>(index) >= mesh->positions.size()) return;
    const std::size_t weights = reader.wordCount > 3 ? static_cast<std::size_t>(reader.wordCount - 3) : 0;
    std::vector<Influence> influences;
    // Weight j goes to the joint jointMap[j]; weights beyond the mapped joints are not read.
    for (std::size_t j = 0; j < weights && j < reader.jointMap.size(); ++j) {
      influences.push_back({reader.jointMap[j], NextNumber(cursor)});
    }
    // This replaces any earlier influences of the same vertex.
    mesh->positions[index].influences = std::move(influences);
  }
}

void HandleBlendLine(SceneReader& reader, const std::string& key) {
  CharacterModel& model = reader.target.model;
  const char*& cursor = reader.cursor;
  if (key == "base") {
    const std::int32_t base = model.FindMesh(NextToken(cursor, kNodeNameLimit));
    // The base becomes current for the lines that follow; an unknown base leaves currentMesh as it
    // was.
    if (base >= 0) reader.currentMesh = model.MeshAt(base);
    return;
  }
  MESH* mesh = reader.currentMesh;
  if (!mesh) return;
  if (key == "envelope:") {
    mesh->blendEnvelope = ReadCurve(cursor, CurveValues::AsWritten);
  } else if (key == "target") {
    // The first number is skipped, and an unknown target name adds nothing.
    NextNumber(cursor);
    const std::int32_t target = model.FindMesh(NextToken(cursor, kNodeNameLimit));
    if (target >= 0) mesh->blendTargets.push_back(target);
  } else if (key == "weight:") {
    mesh->blendWeights.push_back(ReadCurve(cursor, CurveValues::AsWritten));
  }
}

// Every token of the line, the first included, is one pixel value.
void HandleTextureRow(SceneReader& reader) {
  TEXTURE* texture = reader.currentTexture;
  if (!texture) return;
  // Reading starts at the beginning of the line, not at reader.cursor, because the first token is
  // a pixel too.
  const char* cursor = reader.line.c_str();
  for (int i = 0; i < reader.wordCount - 1; ++i) {
    const std::uint32_t value = static_cast<std::uint32_t>(NextInt(cursor));
    // Values outside the pixel array are dropped but still advance pixelIndex, so later rows keep
    // their positions.
    if (reader.pixelIndex >= 0 && static_cast<std::size_t>(reader.pixelIndex) < texture->pixels.size()) {
      texture->pixels[static_cast<std::size_t>(reader.pixelIndex)] = value;
    }
    ++reader.pixelIndex;
  }
}

}  // namespace

void HandleNodeAttribute(SceneReader& reader, const std::string& key) {
  // Lines of any other section are ignored here.
  switch (reader.section) {
    case SectionState::MeshSection: HandleMeshLine(reader, key); break;
    case SectionState::JointSection: HandleJointLine(reader, key); break;
    case SectionState::CameraSection: HandleCameraLine(reader, key); break;
    case SectionState::LightSection: HandleLightLine(reader, key); break;
    case SectionState::SkinClusterSection: HandleSkinClusterLine(reader, key); break;
    case SectionState::BlendSection: HandleBlendLine(reader, key); break;
    case SectionState::TextureDataSection: HandleTextureRow(reader); break;
    default: break;
  }
}
