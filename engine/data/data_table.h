// Game tables as data files: read a file through a table reader, and load it from the
// content folder with the built-in copy as the fallback. See engine/data/README.md.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/data/data_document.h"

namespace sky::data {

// The folder the game reads its data files from: $SKYLINE_CONTENT_DIR when set (empty:
// none, the built-in copies only), else the folder chosen at build time.
std::string ContentDir();
// `name` inside ContentDir(), or empty when there is no folder.
std::string ContentFile(std::string_view name);

// Reads a document through `read` (Table read(const Value& root)). Any fault gives
// nothing and sets `error` to the first fault's line (plus how many more there were).
template <class Table, class Reader>
std::optional<Table> ReadTable(const Document& document, Reader&& read, std::string& error) {
  if (!document.ok()) {
    error = document.error();
    return std::nullopt;
  }
  Errors errors(document.source());
  Table table = read(document.Root(errors));
  if (!errors.empty()) {
    error = errors.Summary();
    return std::nullopt;
  }
  return table;
}

// The table of data file `name`: the file in the content folder when it reads cleanly,
// else one warning line naming the file, the path and the reason and the table of
// `builtInText` (the copy built into the game); should that be at fault too, an error
// line and `fallback()`. Never throws.
template <class Table, class Reader, class Fallback>
Table LoadTable(std::string_view name, std::string_view builtInText, Reader&& read, Fallback&& fallback) {
  std::string error;
  const std::string path = ContentFile(name);
  if (!path.empty()) {
    if (std::optional<Table> table = ReadTable<Table>(Document::ReadFile(path), read, error)) return std::move(*table);
    log::Warning(error + "; using the built-in " + std::string(name));
  }
  if (std::optional<Table> table =
          ReadTable<Table>(Document::Parse(builtInText, "built-in " + std::string(name)), read, error))
    return std::move(*table);
  log::Error(error + "; using the game's minimal table");
  return fallback();
}

}  // namespace sky::data
