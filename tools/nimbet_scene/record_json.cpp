/*
 * Writes scene records as JSON through a JsonWriter, with one function per record type. WriteMesh,
 * WriteJoint, WriteCamera and WriteLight each open one object, write the members shared by all
 * node kinds through WriteNodeMembers, then their own members, then close it. Every animated
 * member goes through WriteCurve, which writes null for an absent curve and adds the per-frame
 * table only when DumpOptions asks for it. The helpers pair each Key with one value and each Begin
 * call with an EndArray or EndObject, and any member added must keep both pairings.
 */
#include "tools/nimbet_scene/record_json.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "scene/scene_records.h"
#include "tools/nimbet_scene/json_writer.h"

namespace {

// Writes count values from the pointer as one inline array; a count of zero gives an empty array
// and reads nothing from values.
template <typename Number>
void WriteNumbers(JsonWriter& json, const Number* values, std::size_t count) {
  json.BeginInlineArray();
  for (std::size_t i = 0; i < count; ++i) json.Number(values[i]);
  json.EndArray();
}

// Takes any container with data() and size(), so fixed-size arrays and vectors of numbers share
// one path; the key is written first because a value must follow it.
template <typename Container>
void WriteNumbers(JsonWriter& json, std::string_view key, const Container& values) {
  json.Key(key);
  WriteNumbers(json, values.data(), values.size());
}

// Index lists go through Integer, not through the numeric template, which writes every element
// with Number.
void WriteIntegers(JsonWriter& json, std::string_view key,
                   const std::vector<std::int32_t>& values) {
  json.Key(key);
  json.BeginInlineArray();
  for (const std::int32_t value : values) json.Integer(value);
  json.EndArray();
}

void WriteVector(JsonWriter& json, std::string_view key, const Vector4& vector) {
  // The four components are copied into doubles in x, y, z, w order so that the pointer form of
  // WriteNumbers can take them, always as four values.
  const double values[] = {vector.x, vector.y, vector.z, vector.w};
  json.Key(key);
  WriteNumbers(json, values, 4);
}

void WriteVertices(JsonWriter& json, std::string_view key, const std::vector<VERTEX>& vertices) {
  json.Key(key);
  json.BeginArray();
  // Each vertex becomes one object holding both positions and its joint influences; a vertex with
  // no influences gets an empty influences array.
  for (const VERTEX& vertex : vertices) {
    json.BeginInlineObject();
    WriteVector(json, "current", vertex.current);
    WriteVector(json, "rest", vertex.rest);
    json.Key("influences");
    json.BeginArray();
    for (const Influence& influence : vertex.influences) {
      json.BeginObject();
      json.Key("joint");
      json.Integer(influence.joint);
      json.Key("weight");
      json.Number(influence.weight);
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
}

void WriteNamedCurve(JsonWriter& json, std::string_view key, const std::unique_ptr<ANIM>& curve,
                     const DumpOptions& options) {
  // The key is written even when the pointer is empty, so an absent curve appears as the key with
  // null rather than being left out.
  json.Key(key);
  WriteCurve(json, curve.get(), options);
}

// The members every node kind shares, in the order MAYANODE declares them.
void WriteNodeMembers(JsonWriter& json, const MAYANODE& node, const DumpOptions& options) {
  json.Key("name");
  json.String(node.name);
  json.Key("parent");
  json.Integer(node.parent);
  WriteNamedCurve(json, "translateX", node.translateX, options);
  WriteNamedCurve(json, "translateY", node.translateY, options);
  WriteNamedCurve(json, "translateZ", node.translateZ, options);
  WriteNamedCurve(json, "rotateX", node.rotateX, options);
  WriteNamedCurve(json, "rotateY", node.rotateY, options);
  WriteNamedCurve(json, "rotateZ", node.rotateZ, options);
  WriteNamedCurve(json, "scaleX", node.scaleX, options);
  WriteNamedCurve(json, "scaleY", node.scaleY, options);
  WriteNamedCurve(json, "scaleZ", node.scaleZ, options);
}

void WriteFaces(JsonWriter& json, const std::vector<FACE>& faces) {
  json.Key("faces");
  json.BeginArray();
  // The three index lists of a face are written as stored, with no check that their lengths match.
  for (const FACE& face : faces) {
    json.BeginInlineObject();
    WriteIntegers(json, "positionIndices", face.positionIndices);
    WriteIntegers(json, "uvIndices", face.uvIndices);
    WriteIntegers(json, "normalIndices", face.normalIndices);
    json.EndObject();
  }
  json.EndArray();
}

void WriteMeshGeometry(JsonWriter& json, const MESH& mesh) {
  WriteVertices(json, "positions", mesh.positions);
  WriteVertices(json, "normals", mesh.normals);
  json.Key("uvs");
  json.BeginArray();
  for (const UVST& uv : mesh.uvs) {
    json.BeginInlineObject();
    json.Key("u");
    json.Number(uv.u);
    json.Key("v");
    json.Number(uv.v);
    json.EndObject();
  }
  json.EndArray();
  WriteFaces(json, mesh.faces);
  json.Key("colors");
  json.BeginArray();
  for (const COLOR& color : mesh.colors) {
    json.BeginInlineObject();
    // A braced list of pairs lets one loop write the channels in r, g, b, a order; all four pairs
    // must deduce the same type for the list to compile.
    for (const auto& [key, value] : {std::pair{"r", color.r}, std::pair{"g", color.g},
                                     std::pair{"b", color.b}, std::pair{"a", color.a}}) {
      json.Key(key);
      json.Number(value);
    }
    json.EndObject();
  }
  json.EndArray();
}

void WriteMeshMaterial(JsonWriter& json, const MESH& mesh, const DumpOptions& options) {
  json.Key("visible");
  json.Bool(mesh.visible);
  json.Key("isBoundingBox");
  json.Bool(mesh.isBoundingBox);
  WriteNamedCurve(json, "visibility", mesh.visibility, options);
  json.Key("pickingName");
  json.String(mesh.pickingName);
  json.Key("edgeLevel");
  json.Number(mesh.edgeLevel);
  json.Key("doubleSided");
  json.Integer(mesh.doubleSided);
  // The colour members go through the container form of WriteNumbers, so how many values each gets
  // comes from the record itself.
  WriteNumbers(json, "color", mesh.color);
  WriteNumbers(json, "ambientColor", mesh.ambientColor);
  WriteNumbers(json, "incandescence", mesh.incandescence);
  json.Key("cosinePower");
  json.Number(mesh.cosinePower);
  WriteNumbers(json, "specularColor", mesh.specularColor);
  json.Key("textureName");
  json.String(mesh.textureName);
  json.Key("texFilter");
  json.Integer(mesh.texFilter);
  json.Key("textureIndex");
  json.Integer(mesh.textureIndex);
  WriteNamedCurve(json, "opacity", mesh.opacity, options);
  WriteNamedCurve(json, "alphaOffset", mesh.alphaOffset, options);
  WriteNamedCurve(json, "colorR", mesh.colorR, options);
  WriteNamedCurve(json, "colorG", mesh.colorG, options);
  WriteNamedCurve(json, "colorB", mesh.colorB, options);
  WriteNamedCurve(json, "diffuse", mesh.diffuse, options);
}

void WriteBlendShape(JsonWriter& json, const MESH& mesh, const DumpOptions& options) {
  WriteIntegers(json, "blendTargets", mesh.blendTargets);
  json.Key("blendWeights");
  json.BeginArray();
  // Weight curves are written in order without keys, and an empty pointer becomes a null entry.
  for (const auto& weight : mesh.blendWeights) WriteCurve(json, weight.get(), options);
  json.EndArray();
  WriteNamedCurve(json, "blendEnvelope", mesh.blendEnvelope, options);
}

}  // namespace

void WriteCurve(JsonWriter& json, const ANIM* curve, const DumpOptions& options) {
  // Null() returns void, so returning its call writes null and ends here, before any object is
  // opened.
  if (curve == nullptr) return json.Null();
  json.BeginObject();
  WriteNumbers(json, "keyTimes", curve->keyTimes);
  WriteNumbers(json, "keyValues", curve->keyValues);
  WriteNumbers(json, "inAngles", curve->inAngles);
  WriteNumbers(json, "outAngles", curve->outAngles);
  // With baked off, the key is left out entirely rather than written as null.
  if (options.baked) WriteNumbers(json, "baked", curve->baked);
  json.EndObject();
}

void WriteMesh(JsonWriter& json, const MESH& mesh, const DumpOptions& options) {
  json.BeginObject();
  // Node members come first, so every node kind's object starts with name, parent and the nine
  // transform curves.
  WriteNodeMembers(json, mesh, options);
  WriteMeshGeometry(json, mesh);
  WriteMeshMaterial(json, mesh, options);
  WriteBlendShape(json, mesh, options);
  json.EndObject();
}

void WriteJoint(JsonWriter& json, const JOINT& joint, const DumpOptions& options) {
  json.BeginObject();
  WriteNodeMembers(json, joint, options);
  WriteVector(json, "jointOrientation", joint.jointOrientation);
  WriteVector(json, "translation", joint.translation);
  WriteNumbers(json, "currentRotation", joint.currentRotation);
  WriteNumbers(json, "rotationLimits", joint.rotationLimits);
  json.EndObject();
}

void WriteCamera(JsonWriter& json, const CAMERA& camera, const DumpOptions& options) {
  json.BeginObject();
  WriteNodeMembers(json, camera, options);
  WriteNumbers(json, "backgroundColor", camera.backgroundColor);
  json.Key("vfov");
  json.Number(camera.vfov);
  json.EndObject();
}

void WriteLight(JsonWriter& json, const LIGHT& light, const DumpOptions& options) {
  json.BeginObject();
  WriteNodeMembers(json, light, options);
  WriteNumbers(json, "color", light.color);
  json.Key("intensity");
  json.Number(light.intensity);
  json.Key("kind");
  json.Integer(light.kind);
  json.EndObject();
}

void WriteTexture(JsonWriter& json, const TEXTURE& texture) {
  // Per byte: xor into the hash, then multiply by the prime, wrapping in 64 bits; a texture with
  // no pixels keeps the starting value.
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const std::uint32_t pixel : texture.pixels) {
    // Shifts 0, 8, 16 and 24 take each pixel's bytes from least to most significant.
    for (int shift = 0; shift < 32; shift += 8) {
      hash = (hash ^ ((pixel >> shift) & 0xFFu)) * 0x100000001b3u;
    }
  }
  // Sixteen hex digits plus the terminating NUL; %016llx pads with zeros, so a hash of 0xab prints
  // as 00000000000000ab.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  json.BeginObject();
  json.Key("name");
  json.String(texture.name);
  json.Key("width");
  json.Integer(texture.width);
  json.Key("height");
  json.Integer(texture.height);
  json.Key("pixelCount");
  // The count is widened to int64 for Integer; width and height are written as stored and are not
  // checked against it.
  json.Integer(static_cast<std::int64_t>(texture.pixels.size()));
  json.Key("pixelChecksum");
  json.String(hex);
  json.EndObject();
}
