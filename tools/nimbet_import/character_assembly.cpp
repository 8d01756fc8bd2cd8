#include "tools/nimbet_import/character_assembly.h"
