// Texture-data sections: the size line and the rows of pixel values that fill it.
#include "scene/scene_lexer.h"
#include "tools/nimbet_scene/check_state.h"

namespace {

// The reader gives a texture larger than this on a side no pixels at all.
constexpr std::int64_t kMaxTextureSide = 8192;

// Width and height as read, such as "64 x 32", also for a refused size.
std::string Size(const TextureFill& texture) {
  return Number(texture.width) + " x " + Number(texture.height);
}

}  // namespace

void StartTextureFill(CheckState& state) {
  TextureFill& texture = state.texture;
  // Resets the whole fill, so pixels and overflowReported start fresh for each texture section.
  texture = TextureFill{};
  texture.line = state.lineNumber;
  texture.width = IntValue(ReadNumber(state));
  texture.height = IntValue(ReadNumber(state));
  texture.name = ReadToken(state, kNameLimit, "a texture name");
  // emplace keeps the first line for a repeated name.
  state.textureData.emplace(texture.name, state.lineNumber);
  if (texture.width > 0 && texture.height > 0 && texture.width <= kMaxTextureSide &&
      texture.height <= kMaxTextureSide) {
    // At most 8192 * 8192 = 67108864, well within int64. A refused size leaves capacity 0, which
    // turns off both row checks below.
    texture.capacity = texture.width * texture.height;
  } else {
    Report(state, state.lineNumber, "texture-size",
           "texture " + Quoted(texture.name) + " of " + Size(texture) +
               " is refused (each side must be 1 to " + Number(kMaxTextureSide) +
               "): it gets no pixels");
  }
}

// Every token of the line, the first included, is one pixel.
void CheckTextureRow(CheckState& state) {
  TextureFill& texture = state.texture;
  // Rewinds to the start of the line, since the first token is a pixel as well. Each of the
  // wordCount - 1 tokens counts as one pixel.
  state.cursor = state.line.c_str();
  for (int i = 0; i < state.wordCount - 1; ++i) {
    ReadNumber(state);
    ++texture.pixels;
  }
  // Reported once per texture, on the line where the running total first passes capacity. For a 4
  // x 4 texture with rows of 6, the third row brings 18 > 16.
  if (texture.capacity > 0 && texture.pixels > texture.capacity && !texture.overflowReported) {
    texture.overflowReported = true;
    Report(state, state.lineNumber, "texture-rows",
           "texture " + Quoted(texture.name) + " of " + Size(texture) + " has " +
               Number(texture.capacity) +
               " pixels: the values past them, from this line on, are dropped");
  }
}

void FinishTextureFill(CheckState& state) {
  const TextureFill& texture = state.texture;
  // No report for a refused size (capacity 0) or for a texture that is exactly full or overfull.
  if (texture.capacity == 0 || texture.pixels >= texture.capacity) return;
  Report(state, texture.line, "texture-rows",
         "texture " + Quoted(texture.name) + " of " + Size(texture) + " gets " +
             Number(texture.pixels) + " of its " + Number(texture.capacity) +
             " pixels: the rest stay transparent black");
}
