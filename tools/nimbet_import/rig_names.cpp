#include "tools/nimbet_import/rig_names.h"
