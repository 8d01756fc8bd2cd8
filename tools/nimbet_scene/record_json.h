// The scene records as JSON objects whose keys are the records' member names. Curves the file
// does not give are null; their baked tables are written only when asked for. The drawing
// code's working buffers (renderPositions, renderNormals, renderTexCoords) are left out: they
// hold nothing the file said.
#pragma once

class JsonWriter;
struct ANIM;
struct CAMERA;
struct JOINT;
struct LIGHT;
struct MESH;
struct TEXTURE;

struct DumpOptions {
  bool baked = false;  // include each curve's per-frame table
};

void WriteCurve(JsonWriter& json, const ANIM* curve, const DumpOptions& options);
void WriteMesh(JsonWriter& json, const MESH& mesh, const DumpOptions& options);
void WriteJoint(JsonWriter& json, const JOINT& joint, const DumpOptions& options);
void WriteCamera(JsonWriter& json, const CAMERA& camera, const DumpOptions& options);
void WriteLight(JsonWriter& json, const LIGHT& light, const DumpOptions& options);
// Pixels as a summary: their count and an FNV-1a 64-bit hash of their bytes in memory order
// (R, G, B, A per pixel), in hexadecimal.
void WriteTexture(JsonWriter& json, const TEXTURE& texture);
