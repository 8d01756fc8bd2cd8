// A glTF file's JSON document read without trusting it: parsed without exceptions and refused
// when nested deeper than any glTF document needs (assimp's own JSON parser recurses once per
// level), and looked into with helpers that never throw whatever type a member turns out to be.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

struct GltfDocument {
  nlohmann::json json;  // an object when `error` is empty
  std::string error;
};

GltfDocument ParseGltfDocument(std::string_view text);

// The member `key` of `object`, or null when `object` is not an object or lacks it.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view key);
// The entries of the document's array `key` ("nodes", "meshes", ...), or null when absent.
const nlohmann::json* TopLevelArray(const nlohmann::json& document, std::string_view key);
std::size_t CountOf(const nlohmann::json* array);  // 0 for null or not an array

// The value as an index: a JSON integer from 0 up, or nothing.
std::optional<std::uint64_t> IndexValue(const nlohmann::json* value);
