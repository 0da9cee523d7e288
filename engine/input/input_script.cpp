/*
 * Turns the text of an input script into a list of events sorted by time. Load reads the file up
 * to a size cap and hands the text to Parse, which takes each line apart word by word with
 * NextWord and the number parsers. The first bad line ends the parse with an error and no script.
 * CheckButtonNames is a separate pass over the finished list, because the known names come from
 * the caller.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sky {

namespace {

// Also strips the '\r' that getline leaves on files with Windows line endings. The result is a
// view into the caller's text, which must outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Takes the next space-separated word off the front of `s`.
std::string_view NextWord(std::string_view& s) {
  // From "key down W" this returns "key" and leaves " down W". With nothing left it returns an
  // empty word, which callers treat as a missing field.
  s = Trim(s);
  size_t end = s.find_first_of(" \t");
  std::string_view word = s.substr(0, end);
  s = end == std::string_view::npos ? std::string_view{} : s.substr(end);
  return word;
}

bool ParseNumber(std::string_view word, double& out) {
  if (word.empty()) return false;
  // from_chars for double rejects a leading '+', which is fine for script numbers.
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  // The whole word must be used up, so "1.5s" fails. from_chars accepts "inf" and "nan", hence the
  // isfinite test.
  return ec == std::errc() && ptr == word.data() + word.size() && std::isfinite(out);
}

// Axis values and mouse motion are floats in the game: a value past the float range
// would turn into infinity there.
bool ParseFloat(std::string_view word, float& out) {
  // Parsed as a double first: 1e300 is a finite double but does not fit a float. `out` is set on
  // success only.
  double value;
  if (!ParseNumber(word, value) || std::fabs(value) > FLT_MAX) return false;
  out = static_cast<float>(value);
  return true;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
  InputScript script;
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  std::istringstream in(text.rfind(kByteOrderMark, 0) == 0 ? text.substr(kByteOrderMark.size()) : text);
  std::string raw;
  int lineNo = 0;
  // Captures by reference, so it reports the line being read at the time of the call, trimmed and
  // in quotes.
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why + " (\"" + std::string(Trim(raw)) + "\")";
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    // `rest` and the words cut from it are views into `raw` and die at the next getline, so names
    // are copied into the event.
    std::string_view rest = Trim(raw);
    if (rest.empty() || rest.front() == '#') continue;

    InputEvent e;
    e.line = lineNo;
    if (!ParseNumber(NextWord(rest), e.time) || e.time < 0) return fail("expected a time in seconds first");
    std::string_view verb = NextWord(rest);
    if (verb == "key" || verb == "button") {
      std::string_view dir = NextWord(rest);
      bool down = dir == "down";
      if (!down && dir != "up") return fail("expected \"down\" or \"up\" after \"" + std::string(verb) + "\"");
      // Takes the rest of the line, not one word, so that names with spaces such as "Left Shift"
      // work.
      std::string_view name = Trim(rest);
      if (name.empty()) return fail("missing " + std::string(verb) + " name");
      if (verb == "key") {
        auto key = KeyFromName(name);
        if (!key) return fail("unknown key \"" + std::string(name) + "\" (use SDL key names such as W, Space, Left Shift)");
        e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        e.key = *key;
      } else {
        e.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
        e.name = std::string(name);
      }
    } else if (verb == "axis") {
      // An axis name is a single word, because a value follows it; the second word of a longer
      // name would be read as the number.
      std::string_view name = NextWord(rest);
      float value;
      if (name.empty() || !ParseFloat(NextWord(rest), value))
        return fail("expected \"axis NAME VALUE\" with a finite number");
      if (!Trim(rest).empty()) return fail("unexpected text after the axis value");
      e.kind = InputEvent::Kind::Axis;
      e.name = std::string(name);
      // A finite value out of range is no error: 2 becomes 1.
      e.x = std::clamp(value, -1.0f, 1.0f);
    } else if (verb == "mouse") {
      // || runs from left to right, so the first word is DX and the second is DY; a missing one is
      // an empty word and fails.
      if (!ParseFloat(NextWord(rest), e.x) || !ParseFloat(NextWord(rest), e.y))
        return fail("expected \"mouse DX DY\" with finite numbers of pixels");
      if (!Trim(rest).empty()) return fail("unexpected text after the mouse motion");
      e.kind = InputEvent::Kind::Mouse;
    } else if (verb == "click") {
      std::string_view name = Trim(rest);
      if (name.empty()) return fail("missing widget name after \"click\"");
      e.kind = InputEvent::Kind::Click;
      e.name = std::string(name);
    } else {
      return fail("unknown event \"" + std::string(verb) + "\" (key, button, axis, mouse or click)");
    }
    script.events.push_back(std::move(e));
  }
  // Lines may stand in any order in the file. The sort is stable, so a "down" and an "up" at the
  // same time play in the order they were written.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
  return script;
}

// Names must match exactly, including case. Events are already in time order, so the line reported
// is that of the earliest unknown button, not necessarily the topmost in the file. Axis and widget
// names are not checked here.
bool InputScript::CheckButtonNames(const std::vector<std::string>& known, std::string& error) const {
  for (const InputEvent& e : events) {
    if (e.kind != InputEvent::Kind::ButtonDown && e.kind != InputEvent::Kind::ButtonUp) continue;
    if (std::find(known.begin(), known.end(), e.name) != known.end()) continue;
    std::string names;
    for (const std::string& n : known) names += (names.empty() ? "" : ", ") + n;
    error = "line " + std::to_string(e.line) + ": unknown button \"" + e.name + "\" (the buttons are " + names + ")";
    return false;
  }
  return true;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::error_code ec;
  // Opening a directory can succeed on Linux and fail only at the first read, so it is caught
  // early. With `ec` the test does not throw; a missing path gives false and is reported by the
  // open below.
  if (std::filesystem::is_directory(path, ec)) {
    error = "input script " + path + " is a directory, not a file";
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read input script " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // Read in pieces up to one byte past the cap, so an endless device (/dev/zero) or a
  // huge file is refused without being read whole.
  std::string text;
  char chunk[16384];
  // The last piece is usually short, which sets the stream's fail state, yet gcount still says how
  // much to keep. At exactly kMaxBytes the loop reads once more, so a single extra byte is
  // noticed.
  while (text.size() <= kMaxBytes && file.read(chunk, sizeof chunk).gcount() > 0)
    text.append(chunk, static_cast<size_t>(file.gcount()));
  if (text.size() > kMaxBytes) {
    error = "input script " + path + " is larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MiB";
    return std::nullopt;
  }
  // Reaching the end sets eof and fail but not bad, so this catches real read errors only.
  if (file.bad()) {
    error = "cannot read input script " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  auto script = Parse(text, error);
  if (!script) error = path + ": " + error;
  return script;
}

}  // namespace sky
