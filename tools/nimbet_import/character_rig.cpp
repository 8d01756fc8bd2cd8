#include "tools/nimbet_import/character_rig.h"
