// Number formats of texts and log lines: the runtime's digit cut, rounding and layout.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Format.h"

namespace rw {
namespace {

// Compares whole strings from the number formatter, so one wrong digit, sign or separator fails a
// case. The argument's type matters: a float is cut to seven significant digits before it is
// rounded, while a double keeps more. Fixed decimals and percents come first, then general number
// text, then composed strings that pick such formats item by item.
TEST(FormatTest, FixedDecimalsRoundHalvesAwayFromZeroAfterTheDigitCut) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {Format::Fixed(0.016f * 1000, 1), "16.0"},
      // 1 / 0.016f is 62.4999962 as a float; cut to 7 digits it is 62.5, which rounds up.
      {Format::Fixed(1 / 0.016f, 0), "63"},
      {Format::Fixed(0.45f, 1), "0.5"},
      {Format::Fixed(2.5, 0), "3"},
      {Format::Fixed(-2.5, 0), "-3"},
      {Format::Fixed(-0.04, 1), "0.0"},
      {Format::Fixed(9.96, 1), "10.0"},
      {Format::Fixed(123456789.0, 2), "123456789.00"},
      {Format::Fixed(0.0, 3), "0.000"},
      {Format::Fixed(7, 1), "7.0"},
      {Format::Fixed(std::nan(""), 1), "NaN"},
      {Format::Fixed(-std::numeric_limits<double>::infinity(), 1), "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FormatTest, PercentWithoutDecimals) {
  EXPECT_EQ(Format::Percent(0.456f), "46%");
  EXPECT_EQ(Format::Percent(0.5f), "50%");
  // 0.125 is exact in binary, so 12.5 is a true half and goes up to 13; rounding halves to even
  // would give 12.
  EXPECT_EQ(Format::Percent(0.125f), "13%");
  EXPECT_EQ(Format::Percent(0.0f), "0%");
  EXPECT_EQ(Format::Percent(1.0f), "100%");
  EXPECT_EQ(Format::Percent(12.3456f), "1,235%");
  EXPECT_EQ(Format::Percent(0.12345, 2), "12.35%");
}

TEST(FormatTest, GeneralFloatTextHasSevenSignificantDigits) {
  EXPECT_EQ(Format::Float(75.0f), "75");
  EXPECT_EQ(Format::Float(1.45f), "1.45");
  EXPECT_EQ(Format::Float(0.1f), "0.1");
  EXPECT_EQ(Format::Float(1.0f / 3), "0.3333333");
  EXPECT_EQ(Format::Float(-2.5f), "-2.5");
  EXPECT_EQ(Format::Float(0.0001f), "0.0001");
  EXPECT_EQ(Format::Float(0.00001f), "1E-05");
  // Eight digits are one too many: the dropped 8 rounds the 7 before it up, and the exponent form
  // takes over.
  EXPECT_EQ(Format::Float(12345678.0f), "1.234568E+07");
  EXPECT_EQ(Format::Float(1234567.0f), "1234567");
  EXPECT_EQ(Format::Double(0.1 + 0.2), "0.3");
  EXPECT_EQ(Format::Int(-42), "-42");
  EXPECT_EQ(Format::Bool(true), "True");
}

TEST(FormatTest, ComposeAppliesEachItemsFormat) {
  EXPECT_EQ(Format::Compose("{0:0.0} ms ({1:0.} fps)", {0.016f * 1000, 1 / 0.016f}), "16.0 ms (63 fps)");
  EXPECT_EQ(Format::Compose("{0}/{1}", {3, 10}), "3/10");
  EXPECT_EQ(Format::Compose("{0:P0} done", {0.456f}), "46% done");
  // D3 sets a minimum of three digits, so 1234 gets no padding.
  EXPECT_EQ(Format::Compose("{0:D3} {0:F1} {0:N0}", {1234}), "1234 1234.0 1,234");
  EXPECT_EQ(Format::Compose("{0:0.##}|{0:0.0#}", {2.5}), "2.5|2.5");
  // The outer doubled braces give one literal brace each, and the inner {0} gives x.
  EXPECT_EQ(Format::Compose("{{{0}}}", {"x"}), "{x}");
  // Items that cannot be formatted stay as written.
  EXPECT_EQ(Format::Compose("{1} {0:Q}", {1}), "{1} {0:Q}");
}

}  // namespace
}  // namespace rw
