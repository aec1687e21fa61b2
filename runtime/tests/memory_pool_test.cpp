#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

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

// A pool that a limit of the process refuses is blamed on that limit, named
// with its size, not on the machine's memory. The limit is lowered for the
// call only (the soft limit, which goes back up to the hard one); the
// sanitizer build maps its shadow memory beyond any such limit and skips.
TEST(MemoryPoolLarge, PoolAboveAProcessLimitNamesTheLimit) {
  if (rt_pool_poisons()) GTEST_SKIP() << "the sanitizer build maps more than any address-space limit allows";
  struct Case {
    int resource;
    const char* limit_name;
  };
  const Case cases[] = {{RLIMIT_AS, "the address-space limit of this process (ulimit -v, RLIMIT_AS) is "},
                        {RLIMIT_DATA, "the data-segment limit of this process (ulimit -d, RLIMIT_DATA) is "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit_name);
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(c.resource, &saved), 0);
    // 64 GiB above what the process maps now: far below the 1 TiB asked.
    struct rlimit lowered = saved;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    ASSERT_NE(f, nullptr);
    long long pages = 0;
    ASSERT_EQ(std::fscanf(f, "%lld", &pages), 1);
    std::fclose(f);
    const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGE_SIZE) + (rlim_t{64} << 30);
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < limit) GTEST_SKIP() << "a lower hard limit is set";
    lowered.rlim_cur = limit;
    ASSERT_EQ(setrlimit(c.resource, &lowered), 0);
    const std::string out = fatal_output([] { mem_hook(nullptr, int64_t{1} << 40, 0); });
    EXPECT_EQ(setrlimit(c.resource, &saved), 0);
    mem_hook(nullptr, kArena, 0);
    EXPECT_NE(out.find("malloc(1099511627776) failed."), std::string::npos) << out;
    EXPECT_NE(out.find(c.limit_name + std::to_string(static_cast<long long>(limit >> 20)) + " MB, "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("it refuses the memory pool of 1048576 MB; give a smaller pool with $system memory=MB or "
                       "raise the limit"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("this machine has"), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace kelvane
