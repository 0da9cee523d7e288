/*
 * Collects immediate draw calls in one shared pending list, each with the tint in force when it
 * was made, and later turns them into quads and text in call order. Flushing leaves the list
 * untouched; discarding empties it and resets the tint, so a frame needs a flush first and then a
 * discard.
 */
#include "engine/ui/gui.h"

#include "engine/core/log.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_screen.h"

namespace sky::gui {

namespace {

struct Request {
  Rect rect;
  TexturePtr texture;  // set: a texture; null: a label
  std::string text;
  LabelStyle style;
  Colour tint;
};

// Without a UI system nobody flushes; stop collecting past this many requests.
constexpr size_t kMaxPending = 4096;

struct State {
  std::vector<Request> pending;
  Colour tint = Colour::white();
  bool warned = false;
};

State& S() {
  static State s;
  return s;
}

// The warning is logged at the first refusal only, as the flag stays set afterwards.
bool Room() {
  if (S().pending.size() < kMaxPending) return true;
  if (!S().warned) log::Warning("overlay: too many draw requests in one frame (no UI system flushing them?); dropping the rest");
  S().warned = true;
  return false;
}

// Screen units are the overlay's local units: y flips from local (up) to screen (down).
WidgetGeometry ScreenGeometry(const Rect& r) {
  // The origin is the rectangle's bottom-left corner on screen. For x 10, y 20, width 100 and
  // height 50, local (0, 0) maps to (10, 70) and local (0, 50) to (10, 20).
  return {{{1, 0}, {0, -1}, {r.x, r.y + r.height}}, {r.width, r.height}};
}

}  // namespace

void DrawTexture(const Rect& rect, const TexturePtr& texture) {
  // A null texture must not be queued, since FlushOverlay takes a request without one for a label.
  if (!texture || !Room()) return;
  S().pending.push_back({rect, texture, {}, {}, S().tint});
}

void Label(const Rect& rect, std::string_view text) { Label(rect, text, LabelStyle{}); }

void Label(const Rect& rect, std::string_view text, const LabelStyle& style) {
  if (text.empty() || !Room()) return;
  // The text is copied, so the caller's view only has to last for this call.
  S().pending.push_back({rect, nullptr, std::string(text), style, S().tint});
}

Colour colour() { return S().tint; }
void setColour(Colour tint) { S().tint = tint; }

int screenWidth() { return UiScreen::width(); }
int screenHeight() { return UiScreen::height(); }

void FlushOverlay(UiDrawList& list) {
  for (const Request& r : S().pending) {
    const WidgetGeometry g = ScreenGeometry(r.rect);
    if (r.texture) {
      const Colour c = r.tint;
      // Corners run bottom left, top left, top right, bottom right; v is 1 at the bottom because
      // it counts down from the texture's top.
      list.AddQuad(MakeVertex(g, {0, 0}, {0, 1}, c), MakeVertex(g, {0, r.rect.height}, {0, 0}, c),
                   MakeVertex(g, {r.rect.width, r.rect.height}, {1, 0}, c), MakeVertex(g, {r.rect.width, 0}, {1, 1}, c),
                   r.texture);
    } else {
      Font& font = Font::Get(r.style.fontStyle);
      const TextLayout layout = LayOutText(font, r.text, r.style.fontSize, r.style.wordWrap ? r.rect.width : 0);
      Colour c = r.style.colour;
      c = {c.r * r.tint.r, c.g * r.tint.g, c.b * r.tint.b, c.a * r.tint.a};
      DrawTextLayout(list, g, {0, 0}, g.size, layout, font, r.style.alignment, c);
    }
  }
}

void DiscardOverlay() {
  S().pending.clear();
  S().tint = Colour::white();
}

size_t pendingOverlayCount() { return S().pending.size(); }

}  // namespace sky::gui
