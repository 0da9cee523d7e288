/*
 * Turns a text table of folders into the set of folders that each one may include, directly or
 * through others, and checks the quoted includes of a source tree against it. Parse works in
 * stages: lines become rules, rules become edges between table folders, a walk looks for cycles,
 * and the edges are followed into reach_, which OwnerOf and Allows read. CheckTree gathers the
 * source files, finds the table folder owning each, resolves its includes and asks the table about
 * them. Parse returns a table even when it adds errors, so callers must look at the error list.
 */
#include "tests/layering/layer_rules.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

namespace sky::layering {

namespace {

// Stripping "\r" as well lets a table with Windows line endings parse the same.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// The size test comes first so that indexing the character after the folder stays in range; that
// character must be '/', so "game" does not cover "game_notes.h".
bool Covers(const std::string& folder, const std::string& path) {
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            path[folder.size()] == '/');
}

// The quoted name of an `#include "..."` line, or "" for any other line.
std::string QuotedInclude(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return "";
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
  i = line.find_first_not_of(" \t", i + 7);
  // A library include has '<' here and ends as "", so it is never judged.
  if (i == std::string::npos || line[i] != '"') return "";
  const size_t end = line.find('"', i + 1);
  return end == std::string::npos ? "" : line.substr(i + 1, end - i - 1);
}

// The root-relative file an include names: beside the including file when it is there
// (so "../" cannot hide a step across layers), otherwise from the root.
std::string Resolve(const std::filesystem::path& root, const std::string& file, const std::string& include) {
  const std::filesystem::path beside = (std::filesystem::path(file).parent_path() / include).lexically_normal();
  const std::string b = beside.generic_string();
  // A joined path that still starts with ".." leaves the root and is not taken. Otherwise the file
  // must exist to win; the fallback needs no file, so an include is judged by its spelling even
  // when its target is absent.
  if (b.rfind("..", 0) != 0 && std::filesystem::exists(root / beside)) return b;
  return std::filesystem::path(include).lexically_normal().generic_string();
}

bool IsSource(const std::filesystem::path& p) {
  const std::string e = p.extension().string();
  return e == ".h" || e == ".hpp" || e == ".cpp" || e == ".cc" || e == ".inl";
}

}  // namespace

LayerTable LayerTable::Parse(const std::string& text, std::vector<std::string>& errors) {
  struct Rule {
    int line;
    std::vector<std::string> targets;
  };
  std::map<std::string, Rule> rules;
  std::istringstream in(text);
  std::string raw;
  for (int n = 1; std::getline(in, raw); ++n) {
    // Without a '#', find gives npos and substr keeps the whole line.
    const std::string line = Trim(raw.substr(0, raw.find('#')));
    if (line.empty()) continue;
    const size_t colon = line.find(':');
    const std::string folder = colon == std::string::npos ? "" : Trim(line.substr(0, colon));
    // A line without a colon arrives here with an empty folder, so it shares this error with a
    // folder name containing blanks.
    if (folder.empty() || folder.find_first_of(" \t") != std::string::npos) {
      errors.push_back("line " + std::to_string(n) + ": expected \"FOLDER: FOLDERS IT MAY INCLUDE\", got \"" + line +
                       "\"");
      continue;
    }
    // The first line for a folder stands; a repeated one is reported and its targets are not read.
    if (rules.count(folder)) {
      errors.push_back("line " + std::to_string(n) + ": " + folder + " has a line already (line " +
                       std::to_string(rules[folder].line) + ")");
      continue;
    }
    Rule rule{n, {}};
    std::istringstream targets(line.substr(colon + 1));
    for (std::string t; targets >> t;) rule.targets.push_back(t);
    rules[folder] = rule;
  }

  // Each listed folder stands for every table folder at or under it.
  std::map<std::string, std::set<std::string>> edges;
  for (const auto& [folder, rule] : rules) {
    // Creates the entry even when no targets follow, so later lookups in edges find every table
    // folder.
    std::set<std::string>& out = edges[folder];
    for (const std::string& target : rule.targets) {
      bool named = false;
      for (const auto& [other, unused] : rules)
        if (Covers(target, other)) {
          // Set before the self test, so a folder listing itself counts as known but gains no
          // edge. With lines for engine/core and engine/scene, the target "engine" yields both,
          // though it has no line itself.
          named = true;
          if (other != folder) out.insert(other);
        }
      if (!named)
        errors.push_back("line " + std::to_string(rule.line) + ": " + folder + " lists " + target +
                         ", which is no folder of the table");
    }
  }

  // Refuse cycles: a depth-first walk reports each edge back onto its own path.
  std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> walk = [&](const std::string& folder) {
    state[folder] = 1;
    path.push_back(folder);
    for (const std::string& next : edges[folder]) {
      if (state[next] == 1) {
        std::string cycle;
        // Starting at the repeated folder drops the steps that led to the cycle: with path x, a, b
        // and an edge from b to a, the text is "a -> b -> a".
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) cycle += *it + " -> ";
        errors.push_back("cycle: " + cycle + next);
      } else if (state[next] == 0) {
        walk(next);
      }
    }
    path.pop_back();
    // Marking it done keeps a folder reached by a second route from being walked again or mistaken
    // for a cycle.
    state[folder] = 2;
  };
  for (const auto& [folder, unused] : rules)
    if (state[folder] == 0) walk(folder);

  LayerTable table;
  for (const auto& [folder, unused] : rules) {
    // Creates a key even for a folder that may include nothing; OwnerOf takes these keys as the
    // list of table folders.
    std::set<std::string>& reach = table.reach_[folder];
    std::vector<std::string> open(edges[folder].begin(), edges[folder].end());
    while (!open.empty()) {
      const std::string next = open.back();
      open.pop_back();
      // Only a newly inserted folder is expanded, so the loop ends even if the edges contain a
      // cycle. The folder itself is left out, and Allows answers that case by equality.
      if (next == folder || !reach.insert(next).second) continue;
      open.insert(open.end(), edges[next].begin(), edges[next].end());
    }
  }
  return table;
}

std::string LayerTable::OwnerOf(const std::string& path) const {
  std::string best;
  for (const auto& [folder, unused] : reach_)
    if (Covers(folder, path) && folder.size() > best.size()) best = folder;
  return best;
}

bool LayerTable::Allows(const std::string& from, const std::string& to) const {
  if (from == to) return true;
  const auto it = reach_.find(from);
  return it != reach_.end() && it->second.count(to) > 0;
}

std::vector<Violation> CheckTree(const std::filesystem::path& root, const std::vector<std::string>& folders,
                                 const LayerTable& table) {
  std::vector<std::string> files;
  for (const std::string& folder : folders) {
    std::error_code ec;
    // A folder absent from the root is skipped without a report, so a partial tree can be checked
    // with the full list.
    if (!std::filesystem::is_directory(root / folder, ec)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder, ec))
      if (entry.is_regular_file() && IsSource(entry.path()))
        files.push_back(entry.path().lexically_relative(root).generic_string());
  }
  // Directory iteration has no fixed order, so sorting keeps reports the same from run to run.
  // Overlapping entries in folders would list a file twice.
  std::sort(files.begin(), files.end());

  std::vector<Violation> out;
  for (const std::string& file : files) {
    const std::string owner = table.OwnerOf(file);
    if (owner.empty()) {
      out.push_back({file, 0, "no line of the layer table covers its folder"});
      continue;
    }
    std::ifstream in(root / file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      const std::string include = QuotedInclude(line);
      if (include.empty()) continue;
      const std::string target = Resolve(root, file, include);
      const std::string targetOwner = table.OwnerOf(target);
      // A target that no table folder covers is let through, such as a bare "fixture.h" that is
      // not beside the including file.
      if (targetOwner.empty() || table.Allows(owner, targetOwner)) continue;
      out.push_back({file, n, "includes \"" + include + "\" (" + targetOwner + "), which " + owner +
                                  " may not include"});
    }
  }
  return out;
}

std::string Describe(const Violation& v) {
  return v.file + (v.line > 0 ? ":" + std::to_string(v.line) : "") + ": " + v.message;
}

}  // namespace sky::layering
