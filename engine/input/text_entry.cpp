#include "engine/input/text_entry.h"

namespace sky {

namespace {
struct State {
  bool active = false;
  std::string typed;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void TextEntry::Begin() { S().active = true; }
void TextEntry::End() {
  S().active = false;
  S().typed.clear();
}
bool TextEntry::active() { return S().active; }

void TextEntry::AddText(std::string_view utf8) {
  // Nobody is listening: drop it, so a later focus does not see stale typing.
  if (S().active) S().typed.append(utf8);
}

std::string TextEntry::Take() {
  std::string out;
  out.swap(S().typed);
  return out;
}

void TextEntry::Reset() { S() = State{}; }

}  // namespace sky
