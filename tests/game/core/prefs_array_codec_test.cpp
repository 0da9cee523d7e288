/*
 * Pins down how integer arrays and booleans are kept in the preference store, and the Base64 layer
 * beneath the arrays. Arrays are written through PrefsArrayCodec and compared with the exact
 * stored text, then read back; damaged text is put straight into the store to see what a read
 * returns and logs. Throughout, a default applies only when the key is absent: a value that is
 * present but empty, damaged or of the wrong type doesn't bring it in.
 */
#include "game/base/prefs_array_codec.h"

#include <gtest/gtest.h>

#include "game/base/base64.h"
#include "tests/game/core/game_fixture.h"
#include "tests/support/log_guard.h"

namespace sky::game::test {

using sky::test::ExpectLog;
namespace {

using Ints = std::vector<int32_t>;

class PrefsArrayCodecTest : public GameTest {
 protected:
  PreferenceStore& store = PreferenceStore::Instance();
};

TEST_F(PrefsArrayCodecTest, StoresTheTypeCodeAndLittleEndianElementsAsBase64) {
  struct Case {
    Ints values;
    const char* text;  // Base64 of 01, then each element least significant byte first
  };
  const Case cases[] = {
      {{}, "AQ=="},                      // 01
      {{0}, "AQAAAAA="},                 // 01 00 00 00 00
      {{3, -1}, "AQMAAAD/////"},         // 01 03 00 00 00 FF FF FF FF
      {{0x12345678}, "AXhWNBI="},        // 01 78 56 34 12
  };
  // Each pass overwrites the same key, so a longer array stored earlier must leave nothing behind
  // for a shorter one. An array of n elements takes 1 + 4n bytes before encoding, nine for two
  // elements.
  for (const Case& c : cases) {
    ASSERT_TRUE(PrefsArrayCodec::SetIntArray("K", c.values));
    EXPECT_EQ(store.GetString("K"), c.text);
    EXPECT_EQ(PrefsArrayCodec::GetIntArray("K"), c.values) << c.text;
  }
  // The limits of the range check that the sign bit and all four bytes survive the round trip.
  const Ints extremes{INT32_MIN, INT32_MAX, -2, 7};
  PrefsArrayCodec::SetIntArray("K", extremes);
  EXPECT_EQ(PrefsArrayCodec::GetIntArray("K"), extremes);
  EXPECT_TRUE(errors.empty());
}

TEST_F(PrefsArrayCodecTest, AbsentKeyGivesTheDefaultArrayButAStoredEmptyArrayStaysEmpty) {
  EXPECT_EQ(PrefsArrayCodec::GetIntArray("K"), Ints{});
  EXPECT_EQ(PrefsArrayCodec::GetIntArray("K", 0, 1), Ints{0});
  // The second argument is the fill value and the third the length; a length of zero or below
  // gives an empty array.
  EXPECT_EQ(PrefsArrayCodec::GetIntArray("K", 7, 3), (Ints{7, 7, 7}));
  EXPECT_EQ(PrefsArrayCodec::GetIntArray("K", 7, 0), Ints{});
  EXPECT_EQ(PrefsArrayCodec::GetIntArray("K", 7, -2), Ints{});
  EXPECT_FALSE(store.HasKey("K")) << "reads never create keys";

  PrefsArrayCodec::SetIntArray("K", {});
  // The key now exists, so the one-element default is not used although the stored array has no
  // elements.
  EXPECT_EQ(PrefsArrayCodec::GetIntArray("K", 0, 1), Ints{});
}

TEST_F(PrefsArrayCodecTest, DamagedValuesReadAsEmptyWithAnErrorAndAreLeftAlone) {
  // The reads below log these errors on purpose, so they are announced beforehand.
  ExpectLog(LogLevel::Error, "Corrupt preference file for K");
  ExpectLog(LogLevel::Error, "K is not a Int32 array");
  struct Case {
    const char* stored;
    const char* error;
  };
  const Case cases[] = {
      {"AQID", "Corrupt preference file for K"},         // 3 bytes: 01 02 03
      {"", "Corrupt preference file for K"},             // no bytes at all
      {"not base64!", "Corrupt preference file for K"},  // not Base64 text
      {"AQ=A", "Corrupt preference file for K"},         // "=" inside the text
      {"AAAAAAA=", "K is not a Int32 array"},            // type code 0 (float)
  };
  for (const Case& c : cases) {
    // Emptied for each case because two reads follow and each must log exactly one error of its
    // own.
    errors.clear();
    store.SetString("K", c.stored);
    EXPECT_EQ(PrefsArrayCodec::GetIntArray("K"), Ints{}) << c.stored;
    // A default is passed here to show that damage gives an empty array and not the default.
    EXPECT_EQ(PrefsArrayCodec::GetIntArray("K", 0, 1), Ints{}) << c.stored;
    // An assertion, because errors[0] below needs at least one entry.
    ASSERT_EQ(errors.size(), 2u) << c.stored;
    EXPECT_EQ(errors[0], c.error);
    EXPECT_EQ(store.GetString("K"), c.stored) << "the stored value is not changed";
  }
  // An integer under the key is not an array either.
  errors.clear();
  store.SetInt("K", 5);
  EXPECT_EQ(PrefsArrayCodec::GetIntArray("K"), Ints{});
  EXPECT_EQ(errors, std::vector<std::string>{"Corrupt preference file for K"});
}

TEST_F(PrefsArrayCodecTest, BooleansAreTheIntegersOneAndZero) {
  EXPECT_FALSE(PrefsArrayCodec::GetBool("B"));
  EXPECT_TRUE(PrefsArrayCodec::GetBool("B", true));
  EXPECT_FALSE(PrefsArrayCodec::GetBool("B", false));

  PrefsArrayCodec::SetBool("B", true);
  // The default of -1 tells a stored 0 or 1 from a missing key.
  EXPECT_EQ(store.GetInt("B", -1), 1);
  EXPECT_TRUE(PrefsArrayCodec::GetBool("B"));
  PrefsArrayCodec::SetBool("B", false);
  EXPECT_EQ(store.GetInt("B", -1), 0);
  EXPECT_FALSE(PrefsArrayCodec::GetBool("B", true));

  store.SetInt("B", 2);  // any other integer is false
  EXPECT_FALSE(PrefsArrayCodec::GetBool("B"));
  // The key is present, so the default of true doesn't count; only a stored 1 reads as true.
  EXPECT_FALSE(PrefsArrayCodec::GetBool("B", true));
}

// Needs no fixture, as encoding and decoding touch neither the store nor the scene.
TEST(Base64, MatchesTheStandardAlphabetAndPadding) {
  // The RFC 4648 test vectors.
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "+/8="}};
  for (const auto& [plain, text] : vectors) {
    std::vector<uint8_t> bytes(plain.begin(), plain.end());
    EXPECT_EQ(base64::Encode(bytes), text);
    auto back = base64::Decode(text);
    // Stops before the dereference below, which is undefined on an empty optional.
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, bytes) << text;
  }
  // Decoding is strict: missing or surplus padding, padding ahead of the text, a trailing newline
  // and an inner space are each refused, not skipped over.
  for (const char* bad : {"Zg=", "Zg", "Z===", "=Zg=", "Zm9v\n", "Zm 9"}) EXPECT_FALSE(base64::Decode(bad)) << bad;
}

}  // namespace
}  // namespace sky::game::test
