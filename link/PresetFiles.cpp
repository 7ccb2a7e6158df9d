#include "PresetFiles.h"
