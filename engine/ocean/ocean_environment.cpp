/*
 * Counts a cloud, then lets the scene's callback build it.
 */
#include "engine/ocean/ocean_environment.h"

namespace sky {

void OceanEnvironment::CreateCloud() {
  ++cloudsCreated;
  if (makeCloud) makeCloud(*this);
}

}  // namespace sky
