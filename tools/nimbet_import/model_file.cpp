#include "tools/nimbet_import/model_file.h"
