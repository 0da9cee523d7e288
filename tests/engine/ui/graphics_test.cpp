// What images, texts and the immediate overlay put into the draw list: fill amounts, text
// measuring and wrapping, alignment, fades, and a missing font.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/gui.h"
#include "engine/ui/image_fill.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/utf8.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/support/log_guard.h"

namespace sky {

using sky::test::ExpectLog;
namespace {

using test::UiTest;

// Splits each polygon into a fan of triangles around its first corner and adds half the absolute
// cross product of each. A unit square gives two triangles of 0.5, so 1. The absolute value makes
// winding irrelevant, but the fan is only right for convex polygons, and overlapping polygons
// count twice. Fewer than three corners add nothing.
float PolygonsArea(const std::vector<std::vector<Vec2>>& polys) {
  float area = 0;
  for (const auto& p : polys)
    for (size_t i = 1; i + 1 < p.size(); ++i) {
      const Vec2 a = p[0], b = p[i], c = p[i + 1];
      area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
  return area;
}

// This is the mean of the corners, not the centre of area; for a rectangle the two agree. The
// polygon must have at least one corner, since the sum is divided by their number.
Vec2 Centroid(const std::vector<Vec2>& poly) {
  Vec2 sum;
  for (Vec2 p : poly) sum += p;
  return sum / static_cast<float>(poly.size());
}

// Radial fills sweep an angle, so their area matches the amount at every eighth turn,
// where the sweep meets a corner or an edge's middle.
TEST(ImageFill, CoversTheFilledShareOfTheImage) {
  // The polygons lie in a unit square, so their area can be compared with the amount directly. The
  // last case asks for 1.5 and must be cut to the full image, hence the min in the check.
  struct Case {
    FillMethod method;
    int origin;
    float amount;
  } cases[] = {
      {FillMethod::Horizontal, 0, 0.3f}, {FillMethod::Horizontal, 1, 0.7f}, {FillMethod::Vertical, 0, 0.5f},
      {FillMethod::Radial360, 0, 0.25f}, {FillMethod::Radial360, 2, 0.625f}, {FillMethod::Radial360, 1, 0.875f},
      {FillMethod::Radial360, 3, 1.0f},  {FillMethod::Horizontal, 0, 1.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(PolygonsArea(FillPolygons(c.method, c.origin, c.amount, true)), std::min(c.amount, 1.0f), 1e-4f)
        << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
  // Zero and negative amounts give no polygons at all, rather than polygons without area.
  EXPECT_TRUE(FillPolygons(FillMethod::Radial360, 0, 0, true).empty());
  EXPECT_TRUE(FillPolygons(FillMethod::Vertical, 0, -1, true).empty());
}

TEST(ImageFill, FillsFromItsOriginInItsDirection) {
  // Horizontal from the right: the right 30 %.
  auto h = FillPolygons(FillMethod::Horizontal, 1, 0.3f, true);
  // The filled strip runs from x 0.7 to 1, so its middle is at 0.85.
  EXPECT_NEAR(Centroid(h[0]).x, 0.85f, 1e-4f);
  // Radial from the bottom, a quarter clockwise: the bottom-left quadrant.
  auto cw = FillPolygons(FillMethod::Radial360, 0, 0.25f, true);
  // In these coordinates y grows upwards, so clockwise from the bottom middle heads left. The
  // quadrant spans 0 to 0.5 on both axes.
  const Vec2 a = Centroid(cw[0]);
  EXPECT_LT(a.x, 0.5f);
  EXPECT_LT(a.y, 0.5f);
  // Anticlockwise: the bottom-right quadrant.
  const Vec2 b = Centroid(FillPolygons(FillMethod::Radial360, 0, 0.25f, false)[0]);
  EXPECT_GT(b.x, 0.5f);
  EXPECT_LT(b.y, 0.5f);
}

TEST_F(UiTest, FilledImageDrawsItsShareOnScreen) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  // The texture belongs to this image alone, so the area covered with it in the draw list is the
  // bar's and nothing else's.
  auto texture = Texture2D::Solid(4, 4, Colour::white());
  Image& bar = ui::CreateImage(canvas.gameObject(), "Health", Colour::red(), Sprite::FromTexture(texture));
  ui::RectOf(bar.gameObject()).Anchor({0, 0}, {100, 100}, {200, 20});
  bar.type = ImageType::Filled;
  bar.fillMethod = FillMethod::Horizontal;
  bar.fillAmount = 0.25f;
  Frame();
  // The full bar is 200 by 20, or 4000 square pixels: a quarter fill covers 1000, and the half
  // radial fill below covers 2000. A frame has to run after each change before the draw list shows
  // it.
  EXPECT_NEAR(ui_.drawList().CoveredArea(texture.get()), 200 * 20 * 0.25f, 0.01f);
  bar.fillMethod = FillMethod::Radial360;
  bar.fillAmount = 0.5f;
  Frame();
  EXPECT_NEAR(ui_.drawList().CoveredArea(texture.get()), 200 * 20 * 0.5f, 0.01f);
  bar.fillAmount = 0;
  Frame();
  EXPECT_FLOAT_EQ(ui_.drawList().CoveredArea(texture.get()), 0);
}

TEST(TextLayoutTest, MeasuresAndWrapsAtSpaces) {
  Font& font = Font::Get(FontStyle::Normal);
  ASSERT_TRUE(font.loaded()) << "fonts-dejavu-core is needed";
  // A last argument of 0 means no wrapping. This width is the yardstick for the checks below:
  // twice the letters or twice the size must give twice the width.
  const float one = LayOutText(font, "Hello", 20, 0).width;
  EXPECT_GT(one, 20);
  EXPECT_NEAR(LayOutText(font, "HelloHello", 20, 0).width, 2 * one, 1e-3f);
  EXPECT_NEAR(LayOutText(font, "Hello", 40, 0).width, 2 * one, 1e-3f);

  const float twoWords = LayOutText(font, "one two", 20, 0).width;
  // The limit leaves one unit beyond "one two", less than a space needs. The second word stays on
  // the first line only if the space after it is not counted.
  const TextLayout wrapped = LayOutText(font, "one two three", 20, twoWords + 1);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  EXPECT_EQ(wrapped.lines[0].count, 8u);  // "one two " (the space stays, uncounted in width)
  EXPECT_NEAR(wrapped.lines[0].width, twoWords, 1e-3f);
  EXPECT_NEAR(wrapped.lines[1].width, LayOutText(font, "three", 20, 0).width, 1e-3f);
  EXPECT_NEAR(wrapped.height, 2 * font.lineHeight(20), 1e-3f);
  EXPECT_NEAR(wrapped.lines[1].baseline - wrapped.lines[0].baseline, font.lineHeight(20), 1e-3f);

  // Line breaks, and a word too long for the line breaks between letters.
  EXPECT_EQ(LayOutText(font, "first\nsecond\n\nfourth", 20, 0).lines.size(), 4u);
  // The word has no space to break at and the limit is half the width of "Hello", so it must be
  // split inside, with each piece still within the limit.
  const TextLayout narrow = LayOutText(font, "Skyline", 20, one * 0.5f);
  EXPECT_GE(narrow.lines.size(), 2u);
  for (const TextLine& l : narrow.lines) EXPECT_LE(l.width, one * 0.5f + 1e-3f);
}

TEST(TextLayoutTest, DecodesUtf8IncludingTheTypographersApostrophe) {
  Font& font = Font::Get(FontStyle::Normal);
  ASSERT_TRUE(font.loaded());
  // The apostrophe takes three bytes, so the text is seven bytes long but five characters. The hex
  // escape ends at the t because t is not a hex digit.
  const std::string text = "Don\xE2\x80\x99t";  // Don’t
  EXPECT_EQ(utf8::Length(text), 5u);
  const TextLayout l = LayOutText(font, text, 20, 0);
  ASSERT_EQ(l.chars.size(), 5u);
  EXPECT_EQ(l.chars[3].codepoint, U'\u2019');
  const Font::Glyph* g = font.GetGlyph(U'\u2019', 20);
  ASSERT_NE(g, nullptr);
  EXPECT_GT(g->size.x, 0);
  // Broken bytes become one replacement character each, never a crash.
  EXPECT_EQ(utf8::Decode("a\xC3"), (std::u32string{U'a', U'\uFFFD'}));
  std::string s = "a\xE2\x80\x99";
  // Removing the last character has to take off all three bytes of the apostrophe, not just the
  // final one.
  utf8::PopBack(s);
  EXPECT_EQ(s, "a");
}

TEST_F(UiTest, TextAlignsNineWaysInsideItsRectangle) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  Text& t = ui::CreateText(canvas.gameObject(), "Label", "Mission", 30, TextAnchor::UpperLeft);
  ui::RectOf(t.gameObject()).Anchor({0, 0}, {0, 0}, {400, 200});  // screen x 0..400, y 520..720
  // With the pivot in the bottom left corner the rectangle extends right and up from the anchor. A
  // centred pivot would put part of it off the screen.
  ui::RectOf(t.gameObject()).pivot = {0, 0};
  // Runs a frame and returns the box around all vertices drawn. The label is the only thing on the
  // canvas, so the box is the text's. With nothing drawn, the starting values would leave a
  // negative width and height.
  auto bounds = [&] {
    Frame();
    const auto& v = ui_.drawList().vertices();
    Rect r{1e9f, 1e9f, 0, 0};
    float x1 = -1e9f, y1 = -1e9f;
    for (const auto& vert : v) {
      r.x = std::min(r.x, vert.position.x);
      r.y = std::min(r.y, vert.position.y);
      x1 = std::max(x1, vert.position.x);
      y1 = std::max(y1, vert.position.y);
    }
    r.width = x1 - r.x;
    r.height = y1 - r.y;
    return r;
  };
  const Rect ul = bounds();
  EXPECT_NEAR(ul.x, 0, 4);
  // The vertical tolerance is wider than the horizontal one, since a line's height includes room
  // above and below the letters.
  EXPECT_NEAR(ul.y, 520, 12);
  t.alignment = TextAnchor::LowerRight;
  const Rect lr = bounds();
  EXPECT_NEAR(lr.xMax(), 400, 4);
  EXPECT_NEAR(lr.yMax(), 720, 12);
  t.alignment = TextAnchor::MiddleCenter;
  const Rect mc = bounds();
  EXPECT_NEAR(mc.center().x, 200, 4);
  // The rectangle's middle is halfway between 520 and 720.
  EXPECT_NEAR(mc.center().y, 620, 8);
  // Ink is a little narrower than the advances (side bearings).
  EXPECT_NEAR(ul.width, t.preferredWidth(), 0.08f * t.preferredWidth());
}

TEST_F(UiTest, CrossFadeRunsOnGameTime) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  Image& white = ui::CreateImage(canvas.gameObject(), "whiteScreen");
  ui::RectOf(white.gameObject()).Stretch();
  Frame();
  white.CrossFadeAlpha(0, 1.0f);
  for (int i = 0; i < 30; ++i) Frame();
  // Thirty frames are half of the one-second fade. The tolerance is a little more than one frame's
  // step of about 0.017.
  EXPECT_NEAR(white.fadeAlpha(), 0.5f, 0.02f);
  EXPECT_NEAR(white.drawColour().a, 0.5f, 0.02f);
  Time::setTimeScale(0);  // paused: game time stands, so does the fade
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(white.fadeAlpha(), 0.5f, 0.02f);
  Time::setTimeScale(1);
  // About thirty frames of fading are left after the pause. Forty run past the end, so the alpha
  // must stop at exactly 0 and not go below it.
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_FLOAT_EQ(white.fadeAlpha(), 0);
  EXPECT_TRUE(ui_.drawList().empty());  // fully faded: nothing drawn
}

class Crosshair : public Component {
 public:
  // A texture of its own makes the overlay's draw command and covered area easy to pick out of the
  // list.
  TexturePtr texture = Texture2D::Solid(8, 8, Colour::green());
  bool draw = true;
  void OnGUI() override {
    if (!draw) return;
    gui::DrawTexture({100, 50, 32, 32}, texture);
    gui::Label({140, 50, 200, 30}, "Target 57m.");
  }
};

TEST_F(UiTest, ImmediateOverlayDrawsOnTopForOneFrame) {
  // The canvas gets a sort order of 50, and the overlay must still come after it.
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas", 50);
  Image& panel = ui::CreateImage(canvas.gameObject(), "Panel");
  ui::RectOf(panel.gameObject()).Stretch();
  Crosshair& c = scene().CreateObject("Launcher").AddComponent<Crosshair>();
  Frame();
  const auto& cmds = ui_.drawList().commands();
  ASSERT_GE(cmds.size(), 3u);
  EXPECT_EQ(cmds[0].texture, Texture2D::White());            // the canvas first
  EXPECT_EQ(cmds[1].texture, c.texture);                     // then the overlay's texture
  EXPECT_EQ(cmds[2].texture, Font::Get(FontStyle::Normal).atlas());  // and its label
  EXPECT_NEAR(ui_.drawList().CoveredArea(c.texture.get()), 32 * 32, 1e-3f);
  // y down from the top left: the quad spans y 50..82.
  const UiVertex& v = ui_.drawList().vertices()[ui_.drawList().indices()[cmds[1].firstIndex]];
  EXPECT_GE(v.position.y, 50);
  EXPECT_LE(v.position.y, 82);
  c.draw = false;
  // The component draws nothing this time, so anything left of its texture would have to come from
  // the frame before.
  Frame();
  EXPECT_FLOAT_EQ(ui_.drawList().CoveredArea(c.texture.get()), 0);
}

TEST_F(UiTest, MissingFontIsLoggedOnceAndDrawsNothing) {
  ExpectLog(LogLevel::Error, "cannot be read: texts in this style draw nothing");
  const std::string real = Font::File(FontStyle::Bold);
  Font::SetFile(FontStyle::Bold, "/nonexistent/DejaVuSans-Bold.ttf");
  std::vector<std::string> errors;
  // The sink writes to the local errors list by reference, so it must be replaced before this test
  // returns. The previous one is kept for that.
  auto previous = log::SetSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  Text& t = ui::CreateText(canvas.gameObject(), "Title", "Skyline");
  t.fontStyle = FontStyle::Bold;
  // Several frames ask for the same missing font, yet a single error is expected.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(ui_.drawList().empty());
  EXPECT_FLOAT_EQ(t.preferredWidth(), 0);
  // The sink and font file are shared beyond this test. Both are put back before the ASSERT, which
  // returns at once on failure and would skip the restoring.
  log::SetSink(previous);
  Font::SetFile(FontStyle::Bold, real);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("DejaVuSans-Bold.ttf"), std::string::npos);
  // Setting the real file again must also clear the failed load, so the same text draws on the
  // next frame.
  Frame();
  EXPECT_FALSE(ui_.drawList().empty());
}

}  // namespace
}  // namespace sky
