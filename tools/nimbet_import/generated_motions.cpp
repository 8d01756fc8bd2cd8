#include "tools/nimbet_import/generated_motions.h"
