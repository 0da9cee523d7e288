#include "engine/scene/scene.h"
