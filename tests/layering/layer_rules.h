// The layering rule: a table of which folder may include which (docs/layers.txt) and a
// checker that reads every `#include "..."` of a source tree against it.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sky::layering {

class LayerTable {
 public:
  // Reads the table; each malformed line, unknown folder or cycle adds an error naming it.
  static LayerTable Parse(const std::string& text, std::vector<std::string>& errors);

  // The longest folder of the table that `path` (root-relative, '/'-separated) lies in,
  // or "" when there is none.
  std::string OwnerOf(const std::string& path) const;
  // May a file of folder `from` include a file of folder `to` (both table folders)?
  bool Allows(const std::string& from, const std::string& to) const;

 private:
  std::map<std::string, std::set<std::string>> reach_;  // folder -> folders below it
};

struct Violation {
  std::string file;     // root-relative
  int line = 0;         // 1-based; 0 for the file as a whole
  std::string message;  // what is wrong, naming the include
};

// Every include of the source files under `folders` of `root` that the table refuses, and
// every such file whose folder has no line in the table; in path order.
std::vector<Violation> CheckTree(const std::filesystem::path& root, const std::vector<std::string>& folders,
                                 const LayerTable& table);

// "file:line: message".
std::string Describe(const Violation& v);

}  // namespace sky::layering
