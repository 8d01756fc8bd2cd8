// The smooth shapes a character is made of, as surface functions for AddSurface: ellipsoids and
// parts of them, surfaces of revolution, capsules, tori, tubes swept along a path and puffy
// shapes blown up from an outline. Each is described in the local space of a Frame; u runs
// around the shape and v from its top (or start) to its bottom (or end), so that AddSurface puts
// the outside where it belongs.
#pragma once

#include <functional>
#include <vector>

#include "tools/make_character/surface_builder.h"
#include "tools/make_character/vec3.h"

// Angles in radians. Azimuth 0 faces the frame's +z, and grows toward +x; polar 0 is the +y pole.
struct AngleRange {
  double from = 0.0;
  double to = 0.0;
};

inline constexpr double kPi = 3.14159265358979323846;

// 0 up to from, 1 from to on, and a smooth S between: for blending one shape into another.
double SmoothStep(double from, double to, double x);

// The point of an ellipsoid about the origin at an azimuth and polar angle.
Vec3 EllipsoidPoint(const Vec3& radii, double azimuth, double polar);

// The whole ellipsoid, u from the back around to the back again.
SurfaceFunction Ellipsoid(const Frame& frame, const Vec3& radii);

// A patch of an ellipsoid's surface: azimuths from left to right (seen from outside, they must
// grow), polar angles from top to bottom.
SurfaceFunction EllipsoidPatch(const Frame& frame, const Vec3& radii, AngleRange azimuth,
                               AngleRange polar);

// A surface of revolution about the frame's y axis: at (u, v) the profile gives the distance
// from the axis and the height, v running from the top down. scaleZ flattens it front to back.
struct RevolveProfile {
  double radius = 0.0;
  double height = 0.0;
};
SurfaceFunction Revolve(const Frame& frame,
                        std::function<RevolveProfile(double u, double v)> profile,
                        double scaleZ = 1.0);

// A profile through the given points, top first, as a smooth curve (Catmull-Rom), v spread
// evenly over the spans between them.
std::function<RevolveProfile(double v)> SmoothProfile(std::vector<RevolveProfile> points);

// A capsule from the centre of its top cap, top, to that of its bottom cap, bottom, with a
// radius for each end: rounded limbs, fingers, stems.
SurfaceFunction Capsule(const Vec3& top, const Vec3& bottom, double topRadius,
                        double bottomRadius);

// A torus around the frame's y axis: ring radius to the tube's centre, tube radius.
SurfaceFunction Torus(const Frame& frame, double ringRadius, double tubeRadius);

// A tube along path(t), t from 0 to 1, with radius(t): locks of hair, the scarf's end.
SurfaceFunction Sweep(std::function<Vec3(double t)> path, std::function<double(double t)> radius);

// A pillow: the closed outline (x, y) of angle a in [0, 2π), counter-clockwise seen from the
// frame's +z, blown up to depth in front and behind: hearts, stars, bows.
SurfaceFunction Puff(const Frame& frame, std::function<Vec3(double angle)> outline, double depth);
