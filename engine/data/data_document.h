// A parsed data file. Parsing never throws: bad JSON of any kind (a syntax error, a number
// too large for a double) gives a document that is not ok() and one error line,
// "FILE: line L, column C: REASON".
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/data/data_value.h"

namespace sky::data {

class Document {
 public:
  // `source` names the text in error lines (usually the file's path).
  static Document Parse(std::string_view text, std::string source);
  // A file that cannot be read gives "FILE: cannot read the file".
  static Document ReadFile(const std::string& path);

  bool ok() const { return root_ != nullptr; }
  const std::string& error() const { return error_; }
  const std::string& source() const { return source_; }
  // The top of the document; its readers record their faults in `errors`.
  Value Root(Errors& errors) const;

 private:
  struct Tree;
  std::shared_ptr<const Tree> root_;
  std::string source_;
  std::string error_;
};

}  // namespace sky::data
