/*
 * Expands the shared field list twice, into static definitions and into assignments, so a field
 * added to the list is defined and reset alike.
 */
#include "game/base/global_constant.h"

namespace sky::game {

#define SKYLINE_DEFINE_FIELD(type, name, initial) type GlobalConstant::name = initial;
SKYLINE_GLOBAL_CONSTANT_FIELDS(SKYLINE_DEFINE_FIELD)
#undef SKYLINE_DEFINE_FIELD

void GlobalConstant::ResetToInitialValues() {
#define SKYLINE_RESET_FIELD(type, name, initial) name = initial;
  SKYLINE_GLOBAL_CONSTANT_FIELDS(SKYLINE_RESET_FIELD)
#undef SKYLINE_RESET_FIELD
}

}  // namespace sky::game
