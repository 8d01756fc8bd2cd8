#include "tools/nimbet_import/motion_timeline.h"
