#include "tools/nimbet_import/vrm_extensions.h"
