#include "tools/nimbet_import/clip_actions.h"
