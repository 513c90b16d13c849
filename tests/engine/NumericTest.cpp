/*
 * Pins down number conversions and 32-bit arithmetic at the edges where plain C++ would overflow
 * or be undefined. Results beyond the int range stop at the nearest limit, NaN converts to 0, and
 * dividing by zero gives 0. Nearly all tests walk a table of inputs and wanted results, with
 * messages naming the failing input, so a new edge case is usually one more row.
 */
#include "platform/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace rw::num {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// One past kMax. A double holds it exactly, so it is the smallest whole input that has to saturate
// upward.
constexpr double k2Pow31 = 2147483648.0;

struct ToIntCase {
  double in;
  std::int32_t want;
};

// Takes the conversion as a function pointer, so one loop serves them all; a failed row is
// reported and the rest still run.
void ExpectAll(std::int32_t (*f)(double), const char* name, std::initializer_list<ToIntCase> cases) {
  for (const ToIntCase& c : cases) {
    EXPECT_EQ(f(c.in), c.want) << name << "(" << c.in << ")";
  }
}

// Fractions are dropped before the range matters: 2147483647.9 truncates to kMax and fits, while
// 2147483648.0 must be clamped. Below, -2147483648.9 still truncates to kMin, and -2147483649.0 is
// the first whole value clamped there.
TEST(Numeric, TruncToIntTruncatesTowardZeroAndSaturates) {
  ExpectAll(TruncToInt, "TruncToInt",
            {{0.0, 0}, {-0.0, 0}, {1.9, 1}, {-1.9, -1}, {0.5, 0}, {-0.5, 0},
             {2147483647.0, kMax}, {2147483647.9, kMax}, {k2Pow31, kMax}, {1e300, kMax}, {kInf, kMax},
             {-2147483648.0, kMin}, {-2147483648.9, kMin}, {-2147483649.0, kMin}, {-1e300, kMin},
             {-kInf, kMin}, {kNaN, 0}, {-kNaN, 0}});
}

// 0.49999999999999994 is the last double below one half; adding 0.5 and flooring would wrongly
// give 1, because the sum itself rounds to 1.0. At the top, 2147483646.5 ties down to an even
// number that fits, but 2147483647.5 ties up to 2147483648 and is clamped.
TEST(Numeric, RoundToIntSendsHalvesToEven) {
  ExpectAll(RoundToInt, "RoundToInt",
            {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {-3.5, -4},
             {2.4999999, 2}, {2.5000001, 3}, {-2.5000001, -3}, {0.49999999999999994, 0},
             {-0.49999999999999994, 0}, {2147483646.5, 2147483646}, {2147483647.4, kMax},
             {2147483647.5, kMax}, {k2Pow31, kMax}, {-2147483648.5, kMin}, {-2147483649.5, kMin},
             {kInf, kMax}, {-kInf, kMin}, {kNaN, 0}});
}

// The same input can fit one way and saturate the other: -2147483648.5 floors to -2147483649,
// which is clamped, but its ceiling is exactly kMin.
TEST(Numeric, FloorAndCeilToIntSaturate) {
  ExpectAll(FloorToInt, "FloorToInt",
            {{3.0, 3}, {1.5, 1}, {-0.5, -1}, {-1.0, -1}, {2147483647.5, kMax}, {k2Pow31, kMax},
             {-2147483648.0, kMin}, {-2147483648.5, kMin}, {kInf, kMax}, {-kInf, kMin}, {kNaN, 0}});
  ExpectAll(CeilToInt, "CeilToInt",
            {{3.0, 3}, {1.5, 2}, {-0.5, 0}, {-1.5, -1}, {2147483646.5, kMax}, {2147483647.5, kMax},
             {-2147483648.5, kMin}, {-2147483649.5, kMin}, {kInf, kMax}, {-kInf, kMin}, {kNaN, 0}});
}

TEST(Numeric, RoundHalfEvenKeepsDoublesBeyondIntRange) {
  const struct {
    double in, want;
  } cases[] = {{0.5, 0.0}, {1.5, 2.0}, {2.5, 2.0}, {-2.5, -2.0}, {-3.5, -4.0}, {2.6, 3.0},
               {k2Pow31 + 0.5, k2Pow31}, {1e300, 1e300}, {-1e300, -1e300},
               // 2^52 - 0.5 is the last double with a half; above 2^53 every double is whole.
               {4503599627370495.5, 4503599627370496.0}, {9007199254740993.0, 9007199254740993.0},
               {kInf, kInf}, {-kInf, -kInf}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.want) << "RoundHalfEven(" << c.in << ")";
  // NaN compares unequal even to itself, so it cannot be a row in the table.
  EXPECT_TRUE(std::isnan(RoundHalfEven(kNaN)));
  // -0.4 rounds to negative zero, which equals 0.0 in a comparison; only the sign bit tells them
  // apart.
  EXPECT_TRUE(std::signbit(RoundHalfEven(-0.4)));
}

// Rows sit on both sides of the limits: -1 - kMin is exactly kMax, while 0 - kMin is one more and
// saturates. kMin / -1 would be 2147483648, so it gives kMax, and its remainder is 0. Division
// truncates toward zero and a remainder takes the sign of the left operand: -7 / 2 is -3, -7 mod 3
// is -1.
TEST(Numeric, IntegerArithmeticSaturatesAndDefinesDivisionByZero) {
  const struct {
    const char* name;
    std::int32_t (*op)(std::int32_t, std::int32_t);
    std::int32_t a, b, want;
  } cases[] = {
      {"Add", Add, 2, 3, 5},          {"Add", Add, kMax, 1, kMax},          {"Add", Add, kMin, -1, kMin},
      {"Add", Add, kMax, kMin, -1},   {"Sub", Sub, 2, 3, -1},               {"Sub", Sub, kMin, 1, kMin},
      {"Sub", Sub, 0, kMin, kMax},    {"Sub", Sub, -1, kMin, kMax},         {"Sub", Sub, kMax, -1, kMax},
      {"Mul", Mul, -6, 7, -42},       {"Mul", Mul, 65536, 65536, kMax},     {"Mul", Mul, kMin, -1, kMax},
      {"Mul", Mul, kMin, 2, kMin},    {"Mul", Mul, kMax, -2, kMin},         {"Mul", Mul, kMin, 0, 0},
      {"Div", Div, 7, 2, 3},          {"Div", Div, -7, 2, -3},              {"Div", Div, 7, -2, -3},
      {"Div", Div, 7, 0, 0},          {"Div", Div, kMin, 0, 0},             {"Div", Div, kMin, -1, kMax},
      {"Div", Div, kMin, 1, kMin},    {"Div", Div, kMax, -1, -kMax},        {"Mod", Mod, 7, 3, 1},
      {"Mod", Mod, -7, 3, -1},        {"Mod", Mod, 7, -3, 1},               {"Mod", Mod, -7, -3, -1},
      {"Mod", Mod, 7, 0, 0},          {"Mod", Mod, kMin, -1, 0},            {"Mod", Mod, kMin, kMax, -1},
      {"Mod", Mod, kMax, kMin, kMax}, {"Mod", Mod, kMin, 3, -2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.op(c.a, c.b), c.want) << c.name << "(" << c.a << ", " << c.b << ")";
  }
}

// Each limit is tried with its neighbour just outside. Widening to 64 bits comes before the + 1 or
// - 1, since the same sum in 32 bits would overflow.
TEST(Numeric, Clamp32Saturates) {
  const struct {
    std::int64_t in;
    std::int32_t want;
  } cases[] = {{5, 5},
               {-5, -5},
               {std::int64_t{kMax}, kMax},
               {std::int64_t{kMax} + 1, kMax},
               {std::int64_t{kMin}, kMin},
               {std::int64_t{kMin} - 1, kMin},
               {std::numeric_limits<std::int64_t>::max(), kMax},
               {std::numeric_limits<std::int64_t>::min(), kMin}};
  for (const auto& c : cases) EXPECT_EQ(Clamp32(c.in), c.want) << "Clamp32(" << c.in << ")";
}

}  // namespace
}  // namespace rw::num
