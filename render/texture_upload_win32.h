// Turning the model's texture names into GL textures in the current context, one per name, in
// the order of the names: a mesh's texture index addresses both.
#pragma once

class CharacterModel;
struct RenderSurface;

// Marks a texture name whose image was not found; meshes using it draw untextured.
inline constexpr unsigned kMissingTexture = 0xFFFFFFFF;

// Fills surface.textureNames. Each image is scaled up to power-of-two sides where needed and
// uploaded as RGBA with repeating, linearly filtered texture coordinates. A name without an image
// is reported on standard error and marked missing. An image read from a file replaces the
// embedded one of the same name in the model.
void UploadTextures(RenderSurface& surface, CharacterModel& model);
