#include "tools/nimbet_import/rotation.h"
