/*
 * Finds content files, letting an environment variable override the built-in directory.
 */
#include <cstdlib>

#include "engine/data/data_table.h"

namespace sky::data {

std::string ContentDir() {
  if (const char* dir = std::getenv("SKYLINE_CONTENT_DIR")) return dir;
  return SKYLINE_CONTENT_DIR_DEFAULT;
}

std::string ContentFile(std::string_view name) {
  const std::string dir = ContentDir();
  // back() needs a non-empty string; callers get an empty path instead.
  if (dir.empty()) return {};
  return dir + (dir.back() == '/' ? "" : "/") + std::string(name);
}

}  // namespace sky::data
