/*
 * Checks the shared random generator: a seed must fix its whole sequence, int and float ranges
 * must hold their bounds with the arguments in either order, and the cosmetic stream must not
 * disturb the gameplay one. The generator is reached through static calls, so its state carries
 * over between draws and tests. Each test therefore seeds it before the first draw.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

namespace rw {
namespace {

// Mixes int, float and bool draws in each round, so a kind that used up more or less of the
// sequence would shift those after it. All widen to double without loss, a bool to 0 or 1.
std::vector<double> Draws(std::uint64_t seed) {
  Random::Seed(seed);
  std::vector<double> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(Random::Range(-1000, 1000));
    out.push_back(Random::Range(-2.0f, 5.0f));
    out.push_back(Random::Value());
    out.push_back(Random::Bool());
  }
  return out;
}

TEST(Random, SameSeedGivesSameSequence) {
  EXPECT_EQ(Draws(7), Draws(7));
  EXPECT_NE(Draws(7), Draws(8));
}

// Worked out independently from mt19937_64's definition; a change here breaks every recorded
// replay, on any platform.
TEST(Random, SequenceForASeedIsPinned) {
  Random::Seed(12345);
  std::vector<int> got;
  for (int i = 0; i < 8; ++i) got.push_back(Random::Range(0, 100));
  EXPECT_EQ(got, (std::vector<int>{46, 21, 85, 54, 96, 45, 8, 36}));

  Random::Seed(99);
  std::vector<float> values;
  for (int i = 0; i < 4; ++i) values.push_back(Random::Value());
  EXPECT_EQ(values, (std::vector<float>{0.434544533f, 0.98112154f, 0.670098066f, 0.139264122f}));
}

TEST(Random, IntRangeCoversItsValuesOnly) {
  Random::Seed(1);
  const struct {
    // The second argument is left out in either order: {0, 3} gives 0 to 2 and {3, 0} gives 1 to
    // 3. The low and high here are both included.
    int a, b, low, high;
  } cases[] = {{0, 3, 0, 2}, {3, 0, 1, 3}, {-2, 2, -2, 1}, {5, 4, 5, 5}, {0, 1, 0, 0}};
  for (const auto& c : cases) {
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[Random::Range(c.a, c.b)];
    ASSERT_EQ(seen.begin()->first, c.low) << "Range(" << c.a << ", " << c.b << ")";
    ASSERT_EQ(seen.rbegin()->first, c.high) << "Range(" << c.a << ", " << c.b << ")";
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(c.high - c.low + 1)) << "Range(" << c.a << ", " << c.b << ")";
    // Each value near its fair share (3000 / n); a skewed mapping lands far outside.
    const int fair = 3000 / static_cast<int>(seen.size());
    for (const auto& [value, count] : seen) {
      // For {0, 3} the fair share is 1000 and the tolerance 210.
      EXPECT_NEAR(count, fair, fair / 5 + 10) << "Range(" << c.a << ", " << c.b << ") value " << value;
    }
  }
}

TEST(Random, IntRangeEdges) {
  Random::Seed(2);
  // Equal bounds return the bound itself, although the second is otherwise left out.
  for (int v : {0, -7, INT_MIN, INT_MAX}) EXPECT_EQ(Random::Range(v, v), v);
  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 200; ++i) {
    const int wide = Random::Range(INT_MIN, INT_MAX);  // span 2^32 - 1: no overflow, never INT_MAX
    EXPECT_NE(wide, INT_MAX);
    sawNegative |= wide < 0;
    sawPositive |= wide > 0;
    EXPECT_NE(Random::Range(INT_MAX, INT_MIN), INT_MIN);
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, FloatsStayWithinTheirBounds) {
  Random::Seed(3);
  // Each starts at the opposite end, so the draws must move both.
  float low = 1, high = 0;
  for (int i = 0; i < 5000; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    low = std::min(low, v);
    high = std::max(high, v);
    const float r = Random::Range(3.0f, -1.5f);  // either order
    ASSERT_GE(r, -1.5f);
    ASSERT_LE(r, 3.0f);
    // The width of this range, twice FLT_MAX, overflows a float to infinity.
    const float extreme = Random::Range(-FLT_MAX, FLT_MAX);
    ASSERT_TRUE(std::isfinite(extreme));
  }
  EXPECT_LT(low, 0.01f);
  EXPECT_GT(high, 0.99f);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, TheCosmeticStreamLeavesTheGameplaySequenceAlone) {
  auto gameplay = [](bool effects) {
    Random::Seed(42);
    std::vector<int> out;
    for (int i = 0; i < 20; ++i) {
      // Draws 0 to 3 cosmetic values before each gameplay one, 30 in all.
      if (effects)
        for (int k = 0; k < i % 4; ++k) Random::Cosmetic().Range(0.0f, 1.0f);
      out.push_back(Random::Range(0, 1000));
    }
    return out;
  };
  EXPECT_EQ(gameplay(false), gameplay(true));
  // The two streams are seeded apart and repeat for a seed each.
  Random::Seed(42);
  std::vector<int> cosmetic, play;
  for (int i = 0; i < 8; ++i) cosmetic.push_back(Random::Cosmetic().Range(0, 1000));
  Random::Seed(42);
  for (int i = 0; i < 8; ++i) play.push_back(Random::Range(0, 1000));
  EXPECT_NE(cosmetic, play);
  Random::Seed(42);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::Cosmetic().Range(0, 1000), cosmetic[static_cast<std::size_t>(i)]);
}

}  // namespace
}  // namespace rw
