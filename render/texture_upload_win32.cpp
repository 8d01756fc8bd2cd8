/*
 * Creates one GL texture per model texture name in the current context. UploadTextures generates
 * all the names at once, then binds each in turn and passes the image that FindTextureImage
 * resolves to Upload. Upload sets the filtering and wrap state of the bound texture and sends the
 * pixels, resampled to power-of-two sides when either side is not one already.
 */
#include "render/texture_upload_win32.h"

#include <windows.h>
#include <GL/gl.h>

#include <cstdio>
#include <vector>

#include "render/gl_context_win32.h"
#include "render/texture_images.h"
#include "scene/character_model.h"

namespace {

// Acts on whatever texture is bound to GL_TEXTURE_2D, so the caller binds first. A 300 × 256 image
// is resampled to 512 × 256 into `scaled`; a 256 × 256 image is sent straight from the view.
void Upload(const ImageView& image, std::vector<std::uint32_t>& scaled) {
  const auto width = static_cast<std::int32_t>(NextPowerOfTwo(static_cast<std::uint32_t>(image.width)));
  const auto height =
      static_cast<std::int32_t>(NextPowerOfTwo(static_cast<std::uint32_t>(image.height)));
  const std::uint32_t* pixels = image.pixels.data();
  if (width != image.width || height != image.height) {
    ScaleImage(image, width, height, scaled);
    pixels = scaled.data();
  }
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

}  // namespace

void UploadTextures(RenderSurface& surface, CharacterModel& model) {
  const std::size_t count = model.textureNames.size();
  surface.textureNames.assign(count, 0u);
  if (count == 0) return;
  glGenTextures(static_cast<GLsizei>(count), surface.textureNames.data());
  std::vector<std::uint32_t> scaled;  // reused from image to image
  for (std::size_t i = 0; i < count; ++i) {
    unsigned& name = surface.textureNames[i];
    glBindTexture(GL_TEXTURE_2D, name);
    const std::string& textureName = model.textureNames[i];
    // Declared inside the loop so that it lives until Upload has finished, since the view may
    // borrow its pixels.
    std::optional<TgaImage> fileImage;
    const std::optional<ImageView> image = FindTextureImage(model, textureName, fileImage);
    if (image) {
      Upload(*image, scaled);
      continue;
    }
    std::fprintf(stderr, "%s: ファイルないよ\n", textureName.c_str());
    // The generated name is given back rather than kept for an image that never comes.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &name);
    name = kMissingTexture;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}
