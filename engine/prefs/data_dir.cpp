/*
 * Picks the default data folder from the environment, with the password database as last resort
 * for the home, and checks a folder named on the command line; neither creates anything on disk.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"

namespace sky {

namespace {

// An unset variable and an empty one both come back as an empty string, so callers treat them
// alike.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeFromPasswordDatabase() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) return {};
  // pw_dir points into buffer, so it is copied into the returned string before buffer is freed.
  return found->pw_dir;
}

}  // namespace

std::string DefaultDataDir() {
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  const std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg + "/skyline";
  std::string home = Env("HOME");
  if (home.empty()) home = HomeFromPasswordDatabase();
  if (home.empty()) return {};
  return home + "/.local/share/skyline";
}

std::string DataDirArgumentProblem(const std::string& dir) {
  if (dir.empty()) return "--data-dir needs the name of a folder, not an empty one";
  std::error_code ec;
  // Follows symbolic links, so a link to a folder passes.
  const auto status = std::filesystem::status(dir, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
    return "--data-dir \"" + dir + "\" is not a folder";
  }
  return {};
}

}  // namespace sky
