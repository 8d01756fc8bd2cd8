// The sections that hold a character model's records, one writer for each kind, each appending
// to the file under construction and refusing what the format cannot hold. Shared only by the
// scene writer's files; WriteScene calls them in the order the reader needs.
#pragma once

class CharacterModel;

namespace scene_writer {

class SceneText;
struct Plan;

// scene_writer_textures.cpp
void WriteTextures(SceneText& out, const CharacterModel& model);

// scene_writer_meshes.cpp: the meshes, then their skin clusters and blend shapes, which name
// joints and so come after them.
void WriteMeshes(SceneText& out, const CharacterModel& model, const Plan& plan);
void WriteDeformers(SceneText& out, const CharacterModel& model);

// scene_writer_nodes.cpp
void WriteJoints(SceneText& out, const CharacterModel& model);
void WriteCameras(SceneText& out, const CharacterModel& model, const Plan& plan);
void WriteLights(SceneText& out, const CharacterModel& model);

// scene_writer_equipment.cpp
void WriteEquipment(SceneText& out, const CharacterModel& model);

}  // namespace scene_writer
