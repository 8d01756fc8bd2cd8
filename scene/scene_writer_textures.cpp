// The texture sections: each texture's pixels, a line of numbers for each row.
#include "scene/scene_writer_records.h"

#include <cstdint>
#include <string>

#include "scene/character_model.h"
#include "scene/scene_lexer.h"
#include "scene/scene_records.h"
#include "scene/scene_writer_text.h"

namespace scene_writer {

void WriteTextures(SceneText& out, const CharacterModel& model) {
  constexpr std::int32_t kMaxSide = 8192;  // larger textures are read as empty ones
  for (std::size_t index = 0; index < model.textures.size() && !out.failed(); ++index) {
    const TEXTURE* texture = model.textures[index].get();
    out.Record(RecordName("texture", index, texture->name));
    if (!out.Name("name", texture->name, kNameLimit, kLastOnItsLine)) return;
    const bool empty = texture->width == 0 && texture->height == 0 && texture->pixels.empty();
    const bool sized = texture->width >= 1 && texture->height >= 1 && texture->width <= kMaxSide &&
                       texture->height <= kMaxSide &&
                       texture->pixels.size() == static_cast<std::size_t>(texture->width) *
                                                     static_cast<std::size_t>(texture->height);
    if (!empty && !sized) {
      out.Refuse("is " + std::to_string(texture->width) + " x " + std::to_string(texture->height) +
                 " with " + std::to_string(texture->pixels.size()) +
                 " pixels; the format holds sides of 1 to 8192 with a pixel each");
      return;
    }
    out.Emit(
        Line("texture-data").Integer(texture->width).Integer(texture->height).Word(texture->name));
    // One line per row of pixels; the reader takes every number on a line, the first included.
    for (std::int32_t row = 0; row < texture->height; ++row) {
      std::string line;
      for (std::int32_t column = 0; column < texture->width; ++column) {
        if (column > 0) line += ' ';
        line += std::to_string(
            texture->pixels[static_cast<std::size_t>(row) * texture->width + column]);
      }
      out.Emit(Line(line));
    }
    out.Emit(Line("texture-end"));
  }
}

}  // namespace scene_writer
