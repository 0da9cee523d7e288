// Where a label's ink lands: "SKYLINE" in white on a dark panel, aligned left, centre and
// right. The white pixels must stay inside the text's rectangle, be as wide as the text
// measures (the side bearings of the first and last letter aside), sit where the
// alignment puts the measured line, and stand on the baseline the font's metrics give.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "tests/engine/render_proof/proof_fixture.h"

namespace sky::test {
namespace {

using TextExtent = ScreenProofTest;

struct AlignmentCase {
  TextAnchor alignment;
  float where;  // 0 left, 0.5 centre, 1 right: where the line's box sits in the rectangle
  const char* name;
};

TEST_F(TextExtent, InkMatchesTheMeasuredLineWhereTheAlignmentPutsIt) {
  MakeCamera({0, 0, 0}, {0, 0, 0});
  // The panel: x 40..400, y 40..140 on screen (y down).
  Image& panel = PlaceImage("Panel", {0.08f, 0.10f, 0.14f, 1}, 40, kH - 140, 360, 100);
  Text& text = ui::CreateText(panel.gameObject(), "Title", "SKYLINE", 48, TextAnchor::MiddleCenter);
  text.colour = Colour::white();
  text.horizontalOverflow = HorizontalWrapMode::Overflow;
  RectTransform& rt = ui::RectOf(text.gameObject());
  rt.Stretch(10);  // the text's rectangle: x 50..390, y 50..130

  const float fontSize = text.fontSize;
  const float width = text.preferredWidth(), height = text.preferredHeight();
  ASSERT_GT(width, 3 * fontSize);  // the font is there and measures
  const float ascent = text.font().ascent(fontSize);

  for (const AlignmentCase& c : {AlignmentCase{TextAnchor::MiddleLeft, 0.0f, "left"},
                                 AlignmentCase{TextAnchor::MiddleCenter, 0.5f, "centre"},
                                 AlignmentCase{TextAnchor::MiddleRight, 1.0f, "right"}}) {
    SCOPED_TRACE(c.name);
    text.alignment = c.alignment;
    const ScreenPixels px = Frame();
    ASSERT_FALSE(px.empty());
    const Rect r = rt.screenRect();
    // Search the whole panel and a margin around it, so ink outside the rectangle is found.
    const PixelBox ink = FindExtent(px, 20, 20, 420, 160, [](Rgb p) { return p.r > 150 && p.g > 150 && p.b > 150; });
    ASSERT_FALSE(ink.empty());
    RecordProperty(std::string("ink_") + c.name, ::testing::PrintToString(std::vector<int>{ink.left, ink.top, ink.right, ink.bottom}));

    EXPECT_GE(ink.left, static_cast<int>(r.x));
    EXPECT_LE(ink.right, static_cast<int>(r.xMax()));
    EXPECT_GE(ink.top, static_cast<int>(r.y));
    EXPECT_LE(ink.bottom, static_cast<int>(r.yMax()));

    // As wide as measured: the advances less the outer bearings of S and E (a few pixels).
    EXPECT_LE(ink.width(), width + 1);
    EXPECT_GE(ink.width(), width - 0.2f * fontSize);
    // Horizontally where the alignment puts the measured line (bearings again).
    const float lineLeft = r.x + (r.width - width) * c.where;
    EXPECT_NEAR(ink.left, lineLeft, 4);
    EXPECT_NEAR(ink.right + 1, lineLeft + width, 5);
    if (c.alignment == TextAnchor::MiddleCenter) {  // as much room on either side
      EXPECT_NEAR(ink.left - r.x, r.xMax() - (ink.right + 1), 2);
    }
    // Vertically centred as a line of the measured height: capitals stand on the
    // baseline, one ascent below the line's top, and reach no higher than the line.
    const float lineTop = r.y + (r.height - height) * 0.5f;
    EXPECT_NEAR(ink.bottom + 1, lineTop + ascent, 1.5);
    EXPECT_GE(ink.top, lineTop);
    EXPECT_GT(ink.height(), 0.6f * fontSize);  // capital height, not a sliver
    EXPECT_LT(ink.height(), height);
  }
}

}  // namespace
}  // namespace sky::test
