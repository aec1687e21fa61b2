// Every factorised-triples kernel with an empty occupied or virtual space
// reads and writes none of its arrays and leaves the pool as it found it.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "generated/mp4_triples/mp4_triples.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::gen_test {
namespace {

// Each kernel in the table runs twice, with No = 0, Nv = 3 and with No = 3, Nv = 0. A table entry
// pairs a lambda, which asks the factory p for a fresh pointer for each array argument, with a
// formula for the scratch doubles expected at those sizes. The test hands out pointers from one
// Sentinels object per run, checks the pool count around the call, then asks the same object
// whether its arrays are untouched.
struct Call {
  const char* name;
  std::function<void(std::function<double*()> p, int no, int nv)> run;
  int64_t (*scratch)(int64_t no, int64_t nv);  // doubles the kernel takes from the pool
};

// For kernels expected to take nothing from the pool at either size.
int64_t none(int64_t, int64_t) { return 0; }
// The pure o^4 and v^4 terms survive an empty space: both (0, 3) and (3, 0) give 81, so a kernel
// may still take scratch here.
int64_t rhs_mp4_hygiene(int64_t o, int64_t v) { return o * o * o * o + o * o * v * v + v * v * v * v + 2 * o * o * o * v + 2 * o * v * v * v; }
// At (0, 3) this is 2 * 81 + 2 * 9 = 180, at (3, 0) it is 2 * 81 + 9 = 171.
int64_t fock(int64_t o, int64_t v) {
  return 5 * o * o * v * v + 5 * o * o * o * v + 5 * o * v * v * v + 2 * o * o * o * o + 2 * v * v * v * v + 5 * o * v +
         o * o + 2 * v * v;
}
// Both terms hold o and v as factors, so the count is 0 at both sizes.
int64_t ring(int64_t o, int64_t v) { return v * o * o * o + 2 * o * o * v * v; }

TEST(Mp4Hygiene, EmptySpacesTouchNothing) {
  const Call calls[] = {
      {"gk_s_mp4_x3_t2vooo", [](auto p, int no, int nv) { gk_s_mp4_x3_t2vooo(p(), p(), p(), no, nv); }, none},
      {"gk_s_mp4_x3_t2vvvo", [](auto p, int no, int nv) { gk_s_mp4_x3_t2vvvo(p(), p(), p(), no, nv); }, none},
      {"gk_s_mp4_g_vooo", [](auto p, int no, int nv) { gk_s_mp4_g_vooo(p(), p(), p(), p(), p(), no, nv); }, none},
      {"gk_s_mp4_g_vvvo", [](auto p, int no, int nv) { gk_s_mp4_g_vvvo(p(), p(), p(), p(), p(), no, nv); }, none},
      {"gk_s_mp4_rhs", [](auto p, int no, int nv) { gk_s_mp4_rhs(p(), p(), p(), p(), p(), no, nv); }, rhs_mp4_hygiene},
      {"gk_s_mp4_rhs_direct", [](auto p, int no, int nv) { gk_s_mp4_rhs_direct(p(), p(), p(), p(), p(), no, nv); }, none},
      {"gk_s_mp4_fock_apply",
       [](auto p, int no, int nv) { gk_s_mp4_fock_apply(p(), p(), p(), p(), p(), p(), p(), no, nv); }, fock},
      {"gk_s_mp4_fock_diag", [](auto p, int no, int nv) { gk_s_mp4_fock_diag(p(), p(), p(), p(), p(), no, nv); }, none},
      {"gk_s_mp4_ladder_oooo",
       [](auto p, int no, int nv) { gk_s_mp4_ladder_oooo(p(), p(), p(), p(), p(), p(), no, nv); }, none},
      {"gk_s_mp4_ladder_vvvv",
       [](auto p, int no, int nv) { gk_s_mp4_ladder_vvvv(p(), p(), p(), p(), p(), p(), no, nv); }, none},
      {"gk_s_mp4_ring_vovo", [](auto p, int no, int nv) { gk_s_mp4_ring_vovo(p(), p(), p(), p(), p(), p(), no, nv); }, ring},
  };
  for (const Call& call : calls) {
    for (auto [no, nv] : {std::pair{0, 3}, std::pair{3, 0}}) {
      // Made anew for each run, so a failure names one kernel and one size.
      Sentinels s;
      expect_pool_use([&] { call.run([&] { return s.make(); }, no, nv); }, call.scratch(no, nv));
      EXPECT_TRUE(s.untouched()) << call.name << " No " << no << " Nv " << nv;
    }
  }
}

}  // namespace
}  // namespace kelvane::gen_test
