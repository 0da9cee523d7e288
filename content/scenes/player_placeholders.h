// Stand-in player characters until the real character models exist: an object tagged
// "Player" with a body and a direction arrow, one template per character index, so that
// the character chosen in the menu decides which one spawns. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/template.h"

namespace sky::content {

// Registers (or re-registers) the character templates; element i is character index i.
std::vector<const Template*> RegisterPlayerPlaceholders();

}  // namespace sky::content
