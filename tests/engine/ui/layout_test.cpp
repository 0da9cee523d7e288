// Widget placement: anchors, pivots, the reference-resolution scaling, and the object's
// own scale and rotation.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_test_support.h"

namespace sky {
namespace {

using test::UiTest;

::testing::AssertionResult RectNear(Rect got, Rect want, float tol = 0.01f) {
  // Each field is compared on its own, so an error in one can't be hidden by another. A NaN fails
  // the comparison and so fails the check.
  if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol && std::fabs(got.width - want.width) <= tol &&
      std::fabs(got.height - want.height) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.width << ", " << got.height
                                       << ") want (" << want.x << ", " << want.y << ", " << want.width << ", "
                                       << want.height << ")";
}

// Anchored positions are y up while screenRect is y down from the top left. Anchor also puts the
// pivot on the anchor corner here: 1280 - 20 - 100 = 1160 and 720 - 20 - 50 = 650.
TEST_F(UiTest, BottomRightWidgetStaysInTheCornerWhenTheScreenGrows) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  RectTransform& w = ui::CreateWidget(canvas.gameObject(), "Corner");
  w.Anchor({1, 0}, {-20, 20}, {100, 50});

  // 1280 x 720 is the reference: one canvas unit per pixel.
  EXPECT_TRUE(RectNear(w.screenRect(), {1160, 650, 100, 50}));
  // 1920 x 1080: everything 1.5 times larger, still 30 pixels from both edges.
  UiScreen::SetSize(1920, 1080);
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.5f);
  // The margin scales along with the size: 1920 - 30 - 150 = 1740 and 1080 - 30 - 75 = 975.
  EXPECT_TRUE(RectNear(w.screenRect(), {1740, 975, 150, 75}));
}

TEST_F(UiTest, ScaleBlendsWidthAndHeightOnALogScale) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  struct Case {
    int w, h;
    float match, scale;
  } cases[] = {
      {1280, 720, 0.5f, 1},         {640, 360, 0.5f, 0.5f},  {2560, 720, 0.5f, std::sqrt(2.0f)},
      {2560, 720, 0.0f, 2},         {2560, 720, 1.0f, 1},    {1280, 1440, 0.5f, std::sqrt(2.0f)},
  };
  // At 2560 x 720 the width ratio is 2 and the height ratio 1. An even match gives 2^0.5 * 1^0.5 =
  // 1.414, where a plain average would give 1.5. Match 0 follows the width alone and match 1 the
  // height alone.
  for (const Case& c : cases) {
    UiScreen::SetSize(c.w, c.h);
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    EXPECT_NEAR(canvas.size().x, c.w / c.scale, 1e-2f);
  }
  // The last case leaves a screen whose scale was 1.414, so reading 1 shows that this mode ignores
  // the reference size.
  canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1);
}

TEST_F(UiTest, StretchedParentsAndAnchorsNest) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  RectTransform& panel = ui::CreateWidget(canvas.gameObject(), "Panel");
  panel.Stretch(40);  // 1200 x 640, from (40, 40)
  RectTransform& title = ui::CreateWidget(panel.gameObject(), "Title");
  // The anchors span the panel's width, so sizeDelta.x is added to that span: 1200 - 20 = 1180.
  // They meet vertically, so sizeDelta.y is the height itself. The centred pivot splits the 20
  // evenly, which puts the left edge at 40 + 10 = 50.
  title.anchorMin = {0, 1};
  title.anchorMax = {1, 1};
  title.pivot = {0.5f, 1};
  title.anchoredPosition = {0, -10};
  title.sizeDelta = {-20, 60};  // the panel's width less 20, 60 high, 10 below its top
  EXPECT_TRUE(RectNear(panel.screenRect(), {40, 40, 1200, 640}));
  EXPECT_TRUE(RectNear(title.screenRect(), {50, 50, 1180, 60}));
  EXPECT_NEAR(title.size().x, 1180, 1e-3f);
}

TEST_F(UiTest, ObjectScaleAndRotationTurnAboutThePivot) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  RectTransform& needle = ui::CreateWidget(canvas.gameObject(), "Needle");
  needle.Anchor({0.5f, 0.5f}, {0, 0}, {100, 10});
  // Set after Anchor, which places the pivot as well.
  needle.pivot = {0, 0.5f};  // turns about its left end at the screen centre
  needle.transform().setLocalEulerAngles({0, 0, 90});
  const auto corners = needle.screenCorners();
  // Turned a quarter counter-clockwise: the needle now points up the screen (y down).
  EXPECT_NEAR(corners[0].x, 645, 0.01f);
  // Corner 0 is the bottom left one, 5 below the pivot before the turn. The quarter turn carries
  // it to 5 right of the pivot at (640, 360).
  EXPECT_NEAR(corners[0].y, 360, 0.01f);
  const Rect r = needle.screenRect();
  // For a turned widget screenRect is the box around its corners, so width and height swap.
  EXPECT_TRUE(RectNear(r, {635, 260, 10, 100}));

  needle.transform().setLocalEulerAngles({0, 0, 0});
  needle.transform().setLocalScale({2, 3, 1});
  // The left end stays at x 640 and the height grows evenly about y 360: 360 - 30 / 2 = 345.
  EXPECT_TRUE(RectNear(needle.screenRect(), {640, 345, 200, 30}));
}

TEST_F(UiTest, PivotCanBePutUnderATouch) {
  Canvas& canvas = ui::CreateCanvas(scene(), "Canvas");
  UiScreen::SetSize(1920, 1080);
  RectTransform& icon = ui::CreateWidget(canvas.gameObject(), "Icon");
  icon.Anchor({1, 1}, {-50, -50}, {64, 64});
  // With a centred pivot, the pivot position and the centre of the rect are the same point.
  icon.pivot = {0.5f, 0.5f};
  icon.SetPivotScreenPosition({300, 200});  // y up
  const Rect r = icon.screenRect();
  EXPECT_NEAR(r.center().x, 300, 0.01f);
  EXPECT_NEAR(r.center().y, 1080 - 200, 0.01f);
  EXPECT_TRUE(icon.ContainsScreenPoint({300, 880}));
  // At scale 1.5 the icon is 96 pixels wide, so it reaches 48 from its centre and a point 60 away
  // misses.
  EXPECT_FALSE(icon.ContainsScreenPoint({300 + 60, 880}));
}

}  // namespace
}  // namespace sky
