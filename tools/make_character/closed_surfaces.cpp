#include "tools/make_character/closed_surfaces.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Places closer than a ten-thousandth of a unit (the character stands 100 tall) are one.
constexpr double kPlacesPerUnit = 1e4;

using Place = std::array<std::int64_t, 3>;

Place PlaceOf(const VERTEX& vertex) {
  const auto snap = [](double value) { return std::llround(value * kPlacesPerUnit); };
  return {snap(vertex.rest.x), snap(vertex.rest.y), snap(vertex.rest.z)};
}

bool Valid(const MESH& mesh, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < mesh.positions.size();
}

// Each face's corners in order, without the repeats a collapsed corner (a pole) makes.
bool FacePlaces(const MESH& mesh, const FACE& face, std::vector<Place>& places) {
  places.clear();
  for (const std::int32_t index : face.positionIndices) {
    if (!Valid(mesh, index)) return false;
    const Place place = PlaceOf(mesh.positions[static_cast<std::size_t>(index)]);
    if (places.empty() || places.back() != place) places.push_back(place);
  }
  if (places.size() > 1 && places.front() == places.back()) places.pop_back();
  return true;
}

// Six times the volume the triangle fans of the faces enclose, positive when they turn
// counter-clockwise seen from outside.
double SignedVolume(const MESH& mesh) {
  double volume = 0.0;
  for (const FACE& face : mesh.faces) {
    const auto& corners = face.positionIndices;
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
      if (!Valid(mesh, corners[0]) || !Valid(mesh, corners[i]) || !Valid(mesh, corners[i + 1])) {
        continue;
      }
      const Vector4& a = mesh.positions[static_cast<std::size_t>(corners[0])].rest;
      const Vector4& b = mesh.positions[static_cast<std::size_t>(corners[i])].rest;
      const Vector4& c = mesh.positions[static_cast<std::size_t>(corners[i + 1])].rest;
      volume += a.x * (b.y * c.z - b.z * c.y) + a.y * (b.z * c.x - b.x * c.z) +
                a.z * (b.x * c.y - b.y * c.x);
    }
  }
  return volume;
}

}  // namespace

bool IsClosedAndOutward(const MESH& mesh) {
  if (mesh.faces.empty()) return false;
  std::map<std::pair<Place, Place>, int> runs;  // each edge, as a face runs it
  std::vector<Place> places;
  for (const FACE& face : mesh.faces) {
    if (!FacePlaces(mesh, face, places) || places.size() < 3) return false;
    for (std::size_t i = 0; i < places.size(); ++i) {
      if (++runs[{places[i], places[(i + 1) % places.size()]}] > 1) return false;
    }
  }
  for (const auto& [edge, count] : runs) {
    if (!runs.contains({edge.second, edge.first})) return false;
  }
  return SignedVolume(mesh) > 0.0;
}

void SingleSidedWhereClosed(CharacterModel& model) {
  for (const std::unique_ptr<MESH>& mesh : model.meshes) {
    if (mesh->visible && IsClosedAndOutward(*mesh)) mesh->doubleSided = 0;
  }
}
