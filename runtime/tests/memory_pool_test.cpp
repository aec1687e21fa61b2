#include <cmath>
#include <cstdint>

#include "runtime/build_options.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using testing_support::fatal_output;
using testing_support::printed;

constexpr int64_t kArena = 1048576;

class MemoryPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::install_fatal_hook();
    start_ = static_cast<char*>(mem_hook(nullptr, kArena, 0));
  }
  int64_t query(int32_t op) {
    int64_t value = -1;
    EXPECT_EQ(mem_hook(&value, 0, op), &value);
    return value;
  }
  char* start_ = nullptr;
};

TEST_F(MemoryPoolTest, BlocksAreAlignedAndRoundedTo64Bytes) {
  EXPECT_EQ(reinterpret_cast<uintptr_t>(start_) % 64, 0u);
  char* one = mem_take<char>(1);
  char* empty = mem_take<char>(0);
  char* next = mem_take<char>(65);
  EXPECT_EQ(one, start_);
  EXPECT_EQ(empty, start_ + 64);  // a 0-byte block takes no space
  EXPECT_EQ(next, start_ + 64);
  EXPECT_EQ(query('m'), kArena - 64 - 128 - 64);
  EXPECT_EQ(printed([] { mem_hook(nullptr, 0, 'z'); }), "64\n0\n128\n");
  mem_release(one);
  EXPECT_EQ(query('m'), kArena - 64);
}

TEST_F(MemoryPoolTest, LastBytesOfTheArenaAreNeverHandedOut) {
  EXPECT_EQ(query('m'), kArena - 64);
  std::string out = fatal_output([] { mem_take<char>(kArena); });
  EXPECT_EQ(out,
            "\n we need 0 + 1048576 = 1048576 bytes of memory...\n the memory pool holds 1 MB and this step needs "
            "at least 2 MB: give more with $system memory=MB, at least memory=2\n");
  char* block = mem_take<char>(kArena - 64);
  EXPECT_EQ(block, start_);
  mem_release(block);
  EXPECT_EQ(query('m'), kArena - 64);
}

TEST_F(MemoryPoolTest, ReleaseTakesNewerBlocksAlongAndPeakStays) {
  char* a = mem_take<char>(100);
  char* b = mem_take<char>(200);
  mem_take<char>(300);
  EXPECT_EQ(query('u'), 128 + 256 + 320);
  EXPECT_EQ(query('t'), 128 + 256 + 320);
  EXPECT_EQ(mem_hook(b, 0, -1), nullptr);
  EXPECT_EQ(mem_take<char>(1), b);  // top went back to the second block
  EXPECT_EQ(query('u'), 128 + 256 + 320);
  EXPECT_EQ(query('t'), 128 + 64);  // in use: the first block and the new one
  EXPECT_EQ(query('t') + query('m'), kArena - 64);
  mem_release(a);
  EXPECT_EQ(query('m'), kArena - 64);
  EXPECT_EQ(fatal_output([&] { mem_release(a); }), "\n freemem...");
}

TEST_F(MemoryPoolTest, OnlyTheNewestBlockResizesInPlace) {
  double* a = mem_take(4);
  double* b = mem_take(4);
  b[0] = 7;
  EXPECT_EQ(mem_hook(b, 1000, 1), b);
  EXPECT_EQ(b[0], 7);
  EXPECT_EQ(query('m'), kArena - 64 - 64 - 1024);
  EXPECT_EQ(mem_hook(b, 8, 1), b);
  EXPECT_EQ(query('m'), kArena - 64 - 128);
  EXPECT_EQ(fatal_output([&] { mem_hook(a, 64, 1); }), "\n newmem...");
  mem_release(a);
  EXPECT_EQ(fatal_output([&] { mem_hook(a, 64, 1); }), "\n newmem...");
}

// The sanitizer build fills fresh pool memory with NaN bytes; the part a
// resize keeps is left alone.
TEST_F(MemoryPoolTest, PoisonedBuildFillsFreshMemoryWithNaN) {
  if (!rt_pool_poisons()) GTEST_SKIP() << "fresh pool memory is poisoned only in the sanitizer build";
  double* a = mem_take(3);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isnan(a[k]));
  a[0] = 1;
  mem_release(a);
  a = mem_take(3);  // a released and taken again block is fresh too
  EXPECT_TRUE(std::isnan(a[0]));
  for (int k = 0; k < 8; ++k) a[k] = k;  // the whole 64-byte rounding
  EXPECT_EQ(mem_hook(a, 200 * sizeof(double), 1), a);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(a[k], k);
  for (int k = 8; k < 200; ++k) EXPECT_TRUE(std::isnan(a[k])) << k;
  a[8] = 8;
  mem_hook(a, sizeof(double), 1);
  mem_hook(a, 16 * sizeof(double), 1);
  EXPECT_EQ(a[0], 0.0);
  EXPECT_TRUE(std::isnan(a[8]));  // grown again: fresh
  mem_release(a);
}

TEST_F(MemoryPoolTest, ManyBlocksGrowTheTable) {
  char* first = mem_take<char>(1);
  for (int i = 1; i < 3000; ++i) mem_take<char>(1);
  EXPECT_EQ(query('m'), kArena - 64 - 3000 * 64);
  mem_release(first);
}

TEST(MemoryPoolLarge, SizesBeyond2GiBUse64Bits) {
  testing_support::install_fatal_hook();
  const int64_t arena = 2049LL * 1048576;  // memory=2049 of group "system"
  char* start = static_cast<char*>(mem_hook(nullptr, arena, 0));
  ASSERT_NE(start, nullptr);
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  EXPECT_EQ(free_bytes, arena - 64);
  // Blocks are only placed, never touched.
  char* big = mem_take<char>(arena - 1024);
  char* small = mem_take<char>(1);
  EXPECT_EQ(small - big, arena - 1024);
  mem_release(big);
  mem_hook(nullptr, kArena, 0);  // give the large arena back
}

}  // namespace
}  // namespace kelvane
