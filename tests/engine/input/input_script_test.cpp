// Input scripts: every event kind, the time order, and errors that name their line.
#include <gtest/gtest.h>

#include "engine/input/input_script.h"

namespace sky {
namespace {

TEST(InputScriptTest, ParsesEveryEventInTimeOrder) {
  std::string error;
  auto s = InputScript::Parse(
      "# a comment, then a blank line\n"
      "\n"
      "2.5 key up W\n"
      "0.5 key down Left Shift\n"
      "1.0 button down Jump\n"
      "3.0 axis Horizontal 0.5\n"
      "4.0 mouse 10 -5\n"
      "5.0 click btnPlay\n"
      "1.0 button up Jump\r\n",
      error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->events.size(), 7u);
  using K = InputEvent::Kind;
  const K kinds[] = {K::KeyDown, K::ButtonDown, K::ButtonUp, K::KeyUp, K::Axis, K::Mouse, K::Click};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(s->events[i].kind, kinds[i]) << i;
  EXPECT_EQ(s->events[0].key, KeyCode::LeftShift);
  EXPECT_EQ(s->events[0].line, 4);
  EXPECT_EQ(s->events[2].line, 9);  // equal times keep the file's order
  EXPECT_FLOAT_EQ(s->events[4].x, 0.5f);
  EXPECT_FLOAT_EQ(s->events[5].y, -5);
  EXPECT_EQ(s->events[6].name, "btnPlay");
}

TEST(InputScriptTest, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"0.5 key down W\nsoon key down W\n", "line 2"},
      {"1 key sideways W\n", "line 1"},
      {"\n\n1 key down NoSuchKey\n", "line 3"},
      {"1 button down\n", "line 1"},
      {"1 axis Horizontal\n", "line 1"},
      {"1 axis Horizontal 0.5 extra\n", "line 1"},
      {"1 mouse 10\n", "line 1"},
      {"1 click\n", "line 1"},
      {"# fine\n1 jump\n", "line 2"},
      {"-1 key down W\n", "line 1"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error.rfind(c.want, 0), 0u) << c.text << " gave: " << error;
  }
  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/script.txt", error));
  EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

}  // namespace
}  // namespace sky
