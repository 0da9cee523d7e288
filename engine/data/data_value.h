// A value inside a data file, with its path ("missions[3].spawn[0]"), and the typed
// readers that check it. A reader that finds the wrong thing records one line in the
// file's Errors, "FILE: PATH: expected X, got Y", and returns a stand-in, so a table
// reader simply reads on and the caller looks at the errors at the end. Values point
// into their Document and must not outlive it. Plain data, any thread (one reader a file).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/colour.h"
#include "engine/math/vec.h"

namespace sky::data {

// The faults found in one file, in the order found; a line is kept once.
class Errors {
 public:
  explicit Errors(std::string source) : source_(std::move(source)) {}

  const std::string& source() const { return source_; }
  // Records "SOURCE: PATH: REASON" (PATH "top level" for the whole file).
  void Add(std::string_view path, std::string_view reason);
  bool empty() const { return lines_.empty(); }
  const std::vector<std::string>& lines() const { return lines_; }
  // The first line, with "(and N more)" when there are others.
  std::string Summary() const;

 private:
  std::string source_;
  std::vector<std::string> lines_;
};

// Values come from Document::Root; an absent one (a key that is not there) reads as
// "got nothing".
class Value {
 public:
  const std::string& path() const { return path_; }
  bool present() const { return node_ != nullptr; }
  bool has(std::string_view key) const;  // an object with that key
  bool isNull() const;
  bool isString() const;
  bool isNumber() const;
  bool isList() const;
  bool isObject() const;

  // A member of an object (absent when missing). Looking inside something that is not an
  // object records that, once, and gives a value that reads silently.
  Value operator[](std::string_view key) const;
  // The elements of a list holding minSize..maxSize of them; anything else is recorded
  // and gives none.
  std::vector<Value> List(size_t minSize = 0, size_t maxSize = static_cast<size_t>(-1)) const;

  // Required readers: a missing or wrong value is recorded and `lo` (or empty) returned.
  float Number(float lo, float hi) const;
  int Integer(int lo, int hi) const;
  std::string Text() const;
  std::string Name() const;  // a string that is not empty
  bool Flag() const;
  Vec2 Pair(float lo, float hi) const;        // [a, b]
  Vec3 Triple(float lo, float hi) const;      // [x, y, z]
  Colour Rgb() const;                          // [r, g, b], each 0..1
  // The index of the word this string is among `words`.
  int Choice(std::initializer_list<std::string_view> words) const;

  // Optional readers: an absent value gives `otherwise` silently; a wrong one is recorded.
  float NumberOr(float lo, float hi, float otherwise) const;
  int IntegerOr(int lo, int hi, int otherwise) const;
  std::string TextOr(std::string otherwise) const;
  bool FlagOr(bool otherwise) const;

  // Records a fault of this value found by the table's own checks ("is used twice").
  void Fail(std::string_view reason) const;
  // Records "expected WHAT, got <this value>".
  void Expected(std::string_view what) const;

 private:
  friend class Document;
  Value(const void* node, std::string path, Errors* errors, bool silent = false)
      : node_(node), path_(std::move(path)), errors_(errors), silent_(silent) {}
  Value Dead(std::string path) const { return Value(nullptr, std::move(path), errors_, true); }

  const void* node_;  // a nlohmann::json inside the document, or null
  std::string path_;
  Errors* errors_;
  bool silent_;       // inside something already reported: reads record nothing more
};

}  // namespace sky::data
