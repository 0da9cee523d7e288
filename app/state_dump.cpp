#include "app/state_dump.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/state_sections.h"
#include "engine/core/log.h"

namespace sky::app {

std::string StateJson(const Scene& scene, const FrameStats& stats) {
  nlohmann::json state = nlohmann::json::object();
  const StateSources from{scene, stats};
  for (const StateSection& section : StateSections()) {
    // A section that fails costs its own keys, never the report.
    try {
      section.write(state, from);
    } catch (const std::exception& e) {
      log::Error(std::string("state report: the ") + section.name + " section failed: " + e.what());
    }
  }
  // Saved keys, strings and texts may hold bytes that are not UTF-8: they are written as
  // U+FFFD rather than refusing the whole report.
  return state.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool WriteState(const std::string& path, const Scene& scene, const FrameStats& stats) {
  const std::string text = StateJson(scene, stats);
  // Written beside the target and moved over it, so a reader never finds half a report.
  const std::string partial = path + ".partial";
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  if (out) out << text;
  out.close();
  if (!out || std::rename(partial.c_str(), path.c_str()) != 0) {
    std::remove(partial.c_str());
    log::Error("cannot write the state file " + path);
    return false;
  }
  return true;
}

}  // namespace sky::app
