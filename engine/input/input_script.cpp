#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace sky {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Takes the next space-separated word off the front of `s`.
std::string_view NextWord(std::string_view& s) {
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
  return ec == std::errc() && ptr == word.data() + word.size() && std::isfinite(out);
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
  InputScript script;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why + " (\"" + std::string(Trim(raw)) + "\")";
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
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
      std::string_view name = NextWord(rest);
      double value;
      if (name.empty() || !ParseNumber(NextWord(rest), value)) return fail("expected \"axis NAME VALUE\"");
      if (!Trim(rest).empty()) return fail("unexpected text after the axis value");
      e.kind = InputEvent::Kind::Axis;
      e.name = std::string(name);
      e.x = static_cast<float>(std::clamp(value, -1.0, 1.0));
    } else if (verb == "mouse") {
      double dx, dy;
      if (!ParseNumber(NextWord(rest), dx) || !ParseNumber(NextWord(rest), dy)) return fail("expected \"mouse DX DY\"");
      if (!Trim(rest).empty()) return fail("unexpected text after the mouse motion");
      e.kind = InputEvent::Kind::Mouse;
      e.x = static_cast<float>(dx);
      e.y = static_cast<float>(dy);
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
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot read input script " + path;
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << file.rdbuf();
  auto script = Parse(buffer.str(), error);
  if (!script) error = path + ": " + error;
  return script;
}

}  // namespace sky
