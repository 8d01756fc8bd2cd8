// Angle conversions, both in single precision the way the character files were made: the angle
// rounded to a float, π rounded to a float, the result rounded to a float again.
#pragma once

double DegreesToRadians(double degrees);
double RadiansToDegrees(double radians);

// A rotation in degrees that a scene file holds exactly (it stores radians in single precision):
// the angle the two conversions make of `degrees`, which reads back as itself.
double StorableDegrees(double degrees);
