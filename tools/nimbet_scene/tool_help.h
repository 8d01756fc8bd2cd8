// The texts nimbet-scene prints about itself: the full help and the short usage.
#pragma once

extern const char* const kToolHelp;
extern const char* const kToolUsage;
