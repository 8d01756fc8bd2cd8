// Angle conversions, both in single precision the way the character files were made: the angle
// rounded to a float, π rounded to a float, the result rounded to a float again.
#pragma once

double DegreesToRadians(double degrees);
double RadiansToDegrees(double radians);
