// Writing a character back into a scene file: the model's records, and the settings, actions and
// sound list that a scene file holds besides them, as text the scene reader reads back to an
// equal model. The writer only reads its inputs, borrows nothing beyond the call, and refuses,
// with a message naming the record, whatever the format cannot hold. Like the rest of the
// program it takes the model's record lists to hold no null pointers.
//
// The reader rebuilds some fields itself, so the writer leaves them out and ignores them in the
// model: VERTEX::current (read as the rest value) and the w of every point (read as 1), the
// influences of normals (copied from the positions at each face corner), the (0, 0) texture
// coordinates of a mesh without any, the render buffers, textureIndex and the model's
// textureNames (numbered from the "texture" lines), every baked table, JOINT::currentRotation,
// the bounding box, centre, currentCamera and readingBoundingBox, and the parent pointers and
// menu ids of the equipment tree. Messages come from the message files, not the scene. The camera
// the reader adds to a file without a "persp" camera is recognised and left out, so that the
// reader adds it again and sets the centre with it.
//
// Two conversions of the reader decide what can be stored. It moves each mesh's positions by the
// mesh's translation at frame 1, so the writer writes the value that reads back as the rest
// position. It reads angles in radians and converts them to degrees in single precision, which
// reaches only some doubles: RadiansToDegrees(DegreesToRadians(d)) is a storable angle near d.
#pragma once

#include <string>

#include "scene/scene_description.h"

class CharacterModel;

struct SceneWriteResult {
  std::string text;   // the whole file; empty when refused
  std::string error;  // the first refusal: the record, then the problem; empty on success

  bool ok() const { return error.empty(); }
};

SceneWriteResult WriteScene(const CharacterModel& model, const SceneDescription& scene,
                            SceneStorage storage);
