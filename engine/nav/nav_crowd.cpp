/*
 * Makes a Detour crowd over a built mesh and keeps one query filter per distinct area mask. Init
 * must succeed before the other methods, as they use the crowd and mesh it stores. After that,
 * RefreshFilters rewrites the filters in use whenever the mesh's revision has changed.
 */
#include "engine/nav/nav_crowd.h"

#include "engine/core/log.h"

namespace sky {

bool NavCrowd::Init(NavMesh& mesh, int maxAgents) {
  if (!mesh.built()) return false;
  std::unique_ptr<dtCrowd, DetourCrowdDeleter> c(dtAllocCrowd());
  if (!c || !c->init(maxAgents, kMaxAgentRadius, mesh.impl()->mesh.get())) {
    log::Error("navigation: the crowd could not be made");
    return false;
  }
  // One avoidance setting, of medium quality: a phone steps a few hundred people.
  dtObstacleAvoidanceParams avoid = *c->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 2;
  c->setObstacleAvoidanceParams(0, &avoid);
  // Stored only once setup has succeeded, so a failed Init leaves any earlier crowd in place.
  crowd_ = std::move(c);
  owner_ = &mesh;
  generation_ = mesh.impl()->generation;
  masks_.fill(0);
  masks_[0] = kAllAreas;
  usedSlots_ = 1;
  // RefreshFilters returns early on equal revisions; being one off makes it fill slot 0's filter.
  revision_ = mesh.impl()->revision - 1;  // refresh now
  RefreshFilters();
  return true;
}

int NavCrowd::FilterSlot(NavAreaMask mask) {
  for (int i = 0; i < usedSlots_; ++i)
    if (masks_[static_cast<size_t>(i)] == mask) return i;
  if (usedSlots_ >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
    if (!warnedSlots_)
      log::Warning("navigation: more than " + std::to_string(DT_CROWD_MAX_QUERY_FILTER_TYPE) +
                   " different agent area masks; the rest walk every area");
    warnedSlots_ = true;
    return 0;
  }
  const int slot = usedSlots_++;
  masks_[static_cast<size_t>(slot)] = mask;
  // Filled at once, because RefreshFilters does nothing until the revision changes again.
  mesh().MakeFilter(mask, *crowd_->getEditableFilter(slot));
  return slot;
}

void NavCrowd::RefreshFilters() {
  if (revision_ == mesh().revision) return;
  revision_ = mesh().revision;
  for (int i = 0; i < usedSlots_; ++i) mesh().MakeFilter(masks_[static_cast<size_t>(i)], *crowd_->getEditableFilter(i));
}

}  // namespace sky
