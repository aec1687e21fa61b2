#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "runtime/msg_chunks.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

struct Totals {
  explicit Totals(size_t n) : n(n), limbs(3 * n, 0.0) {}
  size_t n;
  std::vector<double> limbs;
  bool add(const std::vector<double>& x) { return exact_add(limbs.data(), x.data(), static_cast<int64_t>(x.size())); }
  std::vector<double> values() const {
    std::vector<double> x(n);
    exact_to_double(limbs.data(), x.data(), static_cast<int64_t>(n));
    return x;
  }
  // the total in units of 2^-80 (each limb a whole number of them)
  __int128 integer(size_t i) const {
    __int128 t = 0;
    for (int k = 0; k < 3; ++k) {
      const double units = std::ldexp(limbs[k * n + i], 80);
      EXPECT_EQ(units, std::floor(units));
      t += static_cast<__int128>(units);
    }
    return t;
  }
};

uint64_t bits(double x) {
  uint64_t b;
  std::memcpy(&b, &x, 8);
  return b;
}

// Parts of mixed signs and magnitudes (1e-30 to 1e3, with cancellation):
// every order of adding them gives the same totals, which lie within the
// rounding of the parts of the exact sum.
TEST(ExactSums, ShuffledPartsGiveTheSameBits) {
  constexpr size_t kElements = 37, kParts = 200;
  std::mt19937_64 random(2027);
  std::uniform_real_distribution<double> unit(-1.0, 1.0), exponent(-30.0, 3.0);
  std::vector<std::vector<double>> parts(kParts, std::vector<double>(kElements));
  for (auto& p : parts)
    for (auto& x : p) x = unit(random) * std::pow(10.0, exponent(random));
  std::vector<size_t> order(kParts);
  for (size_t k = 0; k < kParts; ++k) order[k] = k;
  std::vector<double> first;
  for (int trial = 0; trial < 6; ++trial) {
    Totals t(kElements);
    for (size_t k : order) ASSERT_TRUE(t.add(parts[k]));
    const std::vector<double> x = t.values();
    if (trial == 0) first = x;
    for (size_t i = 0; i < kElements; ++i) EXPECT_EQ(bits(x[i]), bits(first[i])) << "element " << i;
    std::shuffle(order.begin(), order.end(), random);
  }
  for (size_t i = 0; i < kElements; ++i) {
    long double sum = 0;
    for (const auto& p : parts) sum += p[i];
    EXPECT_NEAR(static_cast<double>(sum), first[i], 1e-15 * std::fabs(static_cast<double>(sum)) + 1e-20);
  }
}

// The rounding to whole units of 2^-80 (half to even, the same for either
// sign) and the largest parts: the integers the totals hold.
TEST(ExactSums, RoundingAndRangeAtTheEndsOfTheScale) {
  const double u = std::ldexp(1.0, -80);
  struct Case {
    double x;
    __int128 units;
  };
  const __int128 big = static_cast<__int128>(1) << 115;
  const Case cases[] = {
      {0.0, 0},
      {-0.0, 0},
      {u, 1},
      {-u, -1},
      {0.5 * u, 0},           // half to even: 0
      {1.5 * u, 2},           // half to even: 2
      {-1.5 * u, -2},
      {2.5 * u, 2},
      {0.75 * u, 1},
      {std::ldexp(1.0, -200), 0},
      {1.0, static_cast<__int128>(1) << 80},
      {-1.0, -(static_cast<__int128>(1) << 80)},
      {std::ldexp(1.0, 35) * 1.5, big / 2 * 3},  // 1.5 2^35 = 3 2^114 units
      // the largest part: (2^36 - 2^-17) 2^80
      {-std::nextafter(kExactPartLimit, 0.0), -(big * 2 - (static_cast<__int128>(1) << 63))},
      {std::ldexp(1.0, -28) + u, (static_cast<__int128>(1) << 52) + 1},  // the last exact unit
  };
  for (const Case& c : cases) {
    Totals t(1);
    ASSERT_TRUE(t.add({c.x})) << c.x;
    EXPECT_TRUE(t.integer(0) == c.units) << c.x;
    // and back: exact for every case, being whole units
    EXPECT_EQ(t.values()[0], static_cast<double>(c.units) * u) << c.x;
  }
  // values across the limbs' units (2^-2 and 2^-41) and their halves, of
  // either sign, added to and taken from a total
  const double step[] = {0.25, 0.125, std::ldexp(1.0, -41), std::ldexp(1.0, -42), 0.375 + std::ldexp(3.0, -42)};
  for (double x : step) {
    Totals t(1);
    ASSERT_TRUE(t.add({x}));
    ASSERT_TRUE(t.add({x}));
    ASSERT_TRUE(t.add({-3 * x}));
    EXPECT_TRUE(t.integer(0) == -static_cast<__int128>(std::ldexp(x, 80))) << x;
    ASSERT_TRUE(t.add({x}));
    EXPECT_TRUE(t.integer(0) == 0) << x;
    EXPECT_EQ(t.values()[0], 0.0);
  }
  // kExactMaxParts parts at the limit stay inside the format
  Totals full(1);
  const double largest = std::nextafter(kExactPartLimit, 0.0);
  for (int64_t k = 0; k < kExactMaxParts; ++k) ASSERT_TRUE(full.add({-largest}));
  EXPECT_EQ(full.values()[0], -largest * static_cast<double>(kExactMaxParts));
}

// Parts that are zero beyond a leading stretch, added by that stretch only
// (lengths 0, 1, part, all): the totals keep the bits of adding the whole
// parts, and a value outside the range within the stretch is still refused.
TEST(ExactSums, LeadingStretchesAddLikeWholeParts) {
  constexpr int64_t kElements = 23;
  std::mt19937_64 random(2031);
  std::uniform_real_distribution<double> unit(-1.0, 1.0), exponent(-20.0, 4.0);
  Totals whole(kElements), leading(kElements);
  for (int64_t length : {int64_t{0}, int64_t{1}, int64_t{9}, kElements, int64_t{17}, int64_t{4}}) {
    std::vector<double> x(kElements, 0.0);
    for (int64_t i = 0; i < length; ++i) x[i] = unit(random) * std::pow(10.0, exponent(random));
    ASSERT_TRUE(whole.add(x));
    ASSERT_TRUE(exact_add_leading(leading.limbs.data(), kElements, x.data(), length)) << length;
  }
  for (size_t k = 0; k < whole.limbs.size(); ++k) EXPECT_EQ(bits(leading.limbs[k]), bits(whole.limbs[k])) << k;
  std::vector<double> bad(kElements, 0.0);
  bad[5] = HUGE_VAL;
  EXPECT_FALSE(exact_add_leading(leading.limbs.data(), kElements, bad.data(), 6));
}

TEST(ExactSums, RefusesValuesOutsideTheRange) {
  for (double x : {kExactPartLimit, -kExactPartLimit, 1e300, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    Totals t(3);
    EXPECT_FALSE(t.add({1.0, x, 2.0})) << x;
  }
}

// One node: the claims are 0, 1, 2, ... and start again at 0 when opened
// again; the exact sum over the nodes leaves the totals as they are.
TEST(Claims, OneNodeCountsFromZero) {
  run_state = RunState{};
  for (int round = 0; round < 2; ++round) {
    msg_claims_open();
    for (int64_t k = 0; k < 5; ++k) EXPECT_EQ(msg_claim_next(), k);
    msg_claims_close();
  }
  Totals t(2);
  ASSERT_TRUE(t.add({1.25, -3.0}));
  msg_exact_sum(t.limbs.data(), 2, 0);
  EXPECT_EQ(t.values(), (std::vector<double>{1.25, -3.0}));
}

}  // namespace
}  // namespace kelvane
