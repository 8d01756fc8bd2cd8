#include "tools/nimbet_import/gltf_document.h"

using nlohmann::json;

namespace {

// Real documents nest a dozen levels (an extension's material properties); a hundred leaves room
// for any exporter's extras and keeps assimp's recursive parser far from the end of its stack.
constexpr int kMaxDepth = 100;

}  // namespace

GltfDocument ParseGltfDocument(std::string_view text) {
  bool tooDeep = false;
  // Values below the limit are discarded as they are met, so a hostile nesting costs no memory.
  const auto keepShallow = [&tooDeep](int depth, json::parse_event_t event, json&) {
    const bool opens =
        event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
    if (opens && depth >= kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  GltfDocument document;
  document.json = json::parse(text.begin(), text.end(), keepShallow, /*allow_exceptions=*/false);
  if (tooDeep) {
    document.error = "its JSON nests deeper than " + std::to_string(kMaxDepth) + " levels";
  } else if (document.json.is_discarded()) {
    document.error = "its JSON document is malformed";
  } else if (!document.json.is_object()) {
    document.error = "its JSON document is not an object";
  }
  if (!document.error.empty()) document.json = json();
  return document;
}

const json* Member(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

const json* TopLevelArray(const json& document, std::string_view key) {
  const json* array = Member(document, key);
  return array != nullptr && array->is_array() ? array : nullptr;
}

std::size_t CountOf(const json* array) {
  return array != nullptr && array->is_array() ? array->size() : 0;
}

std::optional<std::uint64_t> IndexValue(const json* value) {
  if (value == nullptr || !value->is_number_unsigned()) return std::nullopt;
  return value->get<std::uint64_t>();
}
