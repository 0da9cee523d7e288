#include "engine/data/data_document.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sky::data {

struct Document::Tree {
  nlohmann::json json;
};

namespace {

// "line L, column C" of the byte at `offset` (0-based) of `text`.
std::string Position(std::string_view text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's message without its "[json.exception...] " tag and, for syntax errors,
// without the "parse error at line.., column..: " lead, which the position already says.
std::string Reason(const char* what) {
  std::string s = what;
  if (!s.empty() && s[0] == '[') {
    const size_t close = s.find("] ");
    if (close != std::string::npos) s = s.substr(close + 2);
  }
  if (s.rfind("parse error", 0) == 0) {
    const size_t colon = s.find(": ");
    if (colon != std::string::npos) s = s.substr(colon + 2);
  }
  return s;
}

// nlohmann refuses a number a double cannot hold without saying where: the message holds
// the number's text, so find it.
std::string OverflowAt(std::string_view text, const std::string& message) {
  const size_t open = message.find('\'');
  const size_t close = message.rfind('\'');
  if (open == std::string::npos || close <= open) return "top level";
  const std::string number = message.substr(open + 1, close - open - 1);
  // The number standing on its own, not the same letters inside a string or a longer number.
  auto partOfWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '"' || c == '.'; };
  for (size_t at = text.find(number); at != std::string_view::npos; at = text.find(number, at + 1)) {
    const bool clearBefore = at == 0 || (!partOfWord(text[at - 1]) && text[at - 1] != '-');
    const size_t end = at + number.size();
    const bool clearAfter = end >= text.size() || !partOfWord(text[end]);
    if (clearBefore && clearAfter) return Position(text, at);
  }
  return "top level";
}

}  // namespace

Document Document::Parse(std::string_view text, std::string source) {
  Document doc;
  doc.source_ = std::move(source);
  auto root = std::make_shared<Tree>();
  try {
    root->json = nlohmann::json::parse(text.begin(), text.end());
    doc.root_ = std::move(root);
  } catch (const nlohmann::json::parse_error& e) {
    const size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    doc.error_ = doc.source_ + ": " + Position(text, offset) + ": not valid JSON (" + Reason(e.what()) + ")";
  } catch (const nlohmann::json::out_of_range& e) {
    const std::string message = Reason(e.what());
    doc.error_ = doc.source_ + ": " + OverflowAt(text, message) + ": not valid JSON (" + message + ")";
  } catch (const std::exception& e) {
    doc.error_ = doc.source_ + ": top level: not valid JSON (" + Reason(e.what()) + ")";
  }
  return doc;
}

Document Document::ReadFile(const std::string& path) {
  std::error_code ignored;
  std::ifstream in;
  if (std::filesystem::is_regular_file(path, ignored)) in.open(path, std::ios::binary);
  std::stringstream text;
  if (in.is_open()) text << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    Document doc;
    doc.source_ = path;
    doc.error_ = path + ": cannot read the file";
    return doc;
  }
  return Parse(text.str(), path);
}

Value Document::Root(Errors& errors) const {
  return Value(root_ ? &root_->json : nullptr, "", &errors, !root_);
}

}  // namespace sky::data
