#include "engine/data/data_value.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sky::data {

namespace {

using nlohmann::json;

const json* Node(const void* node) { return static_cast<const json*>(node); }

// How a value reads in an error line: its JSON, cut short when long.
std::string Shown(const json* v) {
  // A null node is an absent value; a JSON null that is really in the file shows as "null"
  // instead.
  if (!v) return "nothing";
  std::string text = v->dump();
  // Text over 40 bytes keeps its first 37 and gains three dots, so it ends at exactly 40.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// A stream prints at most six significant digits and drops trailing zeros: 1 gives "1", where
// std::to_string would give "1.000000".
std::string Figure(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string Between(std::string_view what, double lo, double hi) {
  return std::string(what) + " from " + Figure(lo) + " to " + Figure(hi);
}

}  // namespace

void Errors::Add(std::string_view path, std::string_view reason) {
  std::string line = source_ + ": " + (path.empty() ? std::string("top level") : std::string(path)) + ": " +
                     std::string(reason);
  // Reading the same wrong value twice makes the same line, which is dropped here so that the
  // count in Summary stays honest.
  for (const std::string& known : lines_)
    if (known == line) return;
  lines_.push_back(std::move(line));
}

std::string Errors::Summary() const {
  if (lines_.empty()) return {};
  if (lines_.size() == 1) return lines_[0];
  return lines_[0] + " (and " + std::to_string(lines_.size() - 1) + " more)";
}

bool Value::has(std::string_view key) const { return isObject() && Node(node_)->contains(key); }
// False for an absent value: null here means a null written in the file.
bool Value::isNull() const { return node_ && Node(node_)->is_null(); }
bool Value::isString() const { return node_ && Node(node_)->is_string(); }
bool Value::isNumber() const { return node_ && Node(node_)->is_number(); }
bool Value::isList() const { return node_ && Node(node_)->is_array(); }
bool Value::isObject() const { return node_ && Node(node_)->is_object(); }

void Value::Fail(std::string_view reason) const {
  if (!silent_ && errors_) errors_->Add(path_, reason);
}

void Value::Expected(std::string_view what) const {
  Fail("expected " + std::string(what) + ", got " + Shown(Node(node_)));
}

Value Value::operator[](std::string_view key) const {
  // "spawn" under "missions[3]" becomes "missions[3].spawn"; at the top level the path is empty
  // and no dot is added.
  std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  // An absent value is not an object either, so looking inside a missing member is recorded here,
  // and the dead value returned keeps deeper lookups quiet.
  if (!isObject()) {
    Expected("an object");
    return Dead(std::move(path));
  }
  auto it = Node(node_)->find(key);
  // A missing key is not a fault yet. It becomes one if a required reader is called on the result,
  // while the ...Or readers fall back.
  return Value(it == Node(node_)->end() ? nullptr : &*it, std::move(path), errors_, silent_);
}

std::vector<Value> Value::List(size_t minSize, size_t maxSize) const {
  std::vector<Value> out;
  if (!isList()) {
    Expected("a list");
    return out;
  }
  const json& list = *Node(node_);
  if (list.size() < minSize || list.size() > maxSize) {
    if (minSize == maxSize) Expected("a list of " + std::to_string(minSize));
    else if (maxSize == static_cast<size_t>(-1)) Expected("a list of at least " + std::to_string(minSize));
    else Expected("a list of " + std::to_string(minSize) + " to " + std::to_string(maxSize));
    return out;
  }
  // The children hold pointers into the document's own list, with paths such as "spawn[0]".
  for (size_t i = 0; i < list.size(); ++i)
    out.push_back(Value(&list[i], path_ + "[" + std::to_string(i) + "]", errors_, silent_));
  return out;
}

float Value::Number(float lo, float hi) const {
  const json* v = Node(node_);
  if (v && v->is_number()) {
    const double d = v->get<double>();
    // The range is checked as a double before narrowing, because casting a double beyond the float
    // range is undefined.
    if (std::isfinite(d) && d >= lo && d <= hi) return static_cast<float>(d);
  }
  Expected(Between("a number", lo, hi));
  return lo;
}

int Value::Integer(int lo, int hi) const {
  const json* v = Node(node_);
  // The parser stores whole numbers without a minus sign as unsigned and negative ones as signed,
  // so both kinds are tried. A number written 3.0 is a floating one and is refused.
  if (v && v->is_number_unsigned()) {
    const uint64_t u = v->get<uint64_t>();
    // hi must be tested for a negative value first: -1 cast to uint64_t is the largest value there
    // is and would let any number through.
    if (hi >= 0 && u <= static_cast<uint64_t>(hi) && static_cast<int64_t>(u) >= lo) return static_cast<int>(u);
  } else if (v && v->is_number_integer()) {
    const int64_t i = v->get<int64_t>();
    if (i >= lo && i <= hi) return static_cast<int>(i);
  }
  Expected(Between("a whole number", lo, hi));
  return lo;
}

std::string Value::Text() const {
  if (isString()) return Node(node_)->get<std::string>();
  Expected("a string");
  return {};
}

std::string Value::Name() const {
  if (isString() && !Node(node_)->get_ref<const std::string&>().empty()) return Node(node_)->get<std::string>();
  Expected("a name (a string that is not empty)");
  return {};
}

bool Value::Flag() const {
  if (node_ && Node(node_)->is_boolean()) return Node(node_)->get<bool>();
  Expected("true or false");
  return false;
}

Vec2 Value::Pair(float lo, float hi) const {
  std::vector<Value> items = List(2, 2);
  // List has already recorded the wrong shape and returned nothing, so indexing items would run
  // off the end.
  if (items.size() != 2) return {lo, lo};
  // Braces evaluate from left to right, so faults in both elements are recorded in file order.
  return {items[0].Number(lo, hi), items[1].Number(lo, hi)};
}

Vec3 Value::Triple(float lo, float hi) const {
  std::vector<Value> items = List(3, 3);
  if (items.size() != 3) return {lo, lo, lo};
  return {items[0].Number(lo, hi), items[1].Number(lo, hi), items[2].Number(lo, hi)};
}

Colour Value::Rgb() const {
  const Vec3 c = Triple(0, 1);
  return {c.x, c.y, c.z};
}

int Value::Choice(std::initializer_list<std::string_view> words) const {
  if (isString()) {
    const std::string& s = Node(node_)->get_ref<const std::string&>();
    int index = 0;
    for (std::string_view word : words) {
      if (s == word) return index;
      ++index;
    }
  }
  std::string list;
  for (std::string_view word : words) list += (list.empty() ? "" : ", ") + std::string(word);
  Expected("one of " + list);
  return 0;
}

// A JSON null counts as present, so it is recorded as wrong and does not select `otherwise`, which
// is itself not checked against the range.
float Value::NumberOr(float lo, float hi, float otherwise) const { return present() ? Number(lo, hi) : otherwise; }
int Value::IntegerOr(int lo, int hi, int otherwise) const { return present() ? Integer(lo, hi) : otherwise; }
std::string Value::TextOr(std::string otherwise) const { return present() ? Text() : otherwise; }
bool Value::FlagOr(bool otherwise) const { return present() ? Flag() : otherwise; }

}  // namespace sky::data
