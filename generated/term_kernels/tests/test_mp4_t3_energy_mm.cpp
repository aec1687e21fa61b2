// The closed-shell triples energy through matrix products against the
// element-wise kernel on random arrays (no symmetry assumed): the same total,
// the same printed spin cases, one pool block released; empty spaces give 0.
#include <cstdio>
#include <string>

#include "generated/term_kernels/mp4_t3_energy_mm.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "runtime/tests/test_support.h"

namespace kelvane::gen_test {
namespace {

struct Closed {
  Arr T1, T2, Fvo, Foo, Fvv, Rvvoo, Rvooo, Rvvvo;
  Closed(int no, int nv, std::mt19937& gen)
      : T1({nv, no}, gen), T2({nv, nv, no, no}, gen), Fvo({nv, no}, gen), Foo({no, no}, gen), Fvv({nv, nv}, gen),
        Rvvoo({nv, nv, no, no}, gen), Rvooo({nv, no, no, no}, gen), Rvvvo({nv, nv, nv, no}, gen) {
    for (int i = 0; i < no; ++i) Foo(i, i) = -1.0 - 0.3 * i;
    for (int a = 0; a < nv; ++a) Fvv(a, a) = 0.5 + 0.2 * a;
  }
  template <class Kernel>
  std::string run(Kernel kernel, double* e, int no, int nv) {
    return testing_support::printed([&] {
      kernel(T1.p(), T2.p(), Fvo.p(), Foo.p(), Fvv.p(), Rvvoo.p(), Rvooo.p(), Rvvvo.p(), e, no, nv);
    });
  }
};

TEST(Mp4TriplesMatrixProducts, EqualTheElementwiseKernel) {
  struct Shape {
    int no, nv;
  };
  for (const Shape s : {Shape{3, 4}, Shape{4, 6}, Shape{1, 5}, Shape{5, 2}}) {
    std::mt19937 gen(90 + s.no * 7 + s.nv);
    Closed c(s.no, s.nv, gen);
    double want = 7.0, got = 7.0;
    const int64_t o = s.no, v = s.nv;
    std::string ref, out;
    expect_pool_use([&] { ref = c.run(gk_r_mp4_t3_energy, &want, s.no, s.nv); }, v * v * v);
    expect_pool_use([&] { out = c.run(gk_r_mp4_t3_energy_mm, &got, s.no, s.nv); },
                    4 * v * v * v + v * v * v * o + 2 * v * v * o * o + v * v + v * o);
    EXPECT_NEAR(got, want, 1e-12 * std::fabs(want) + 1e-14) << s.no << " " << s.nv;
    double r[2] = {0, 0}, m[2] = {0, 0};
    ASSERT_EQ(std::sscanf(ref.c_str(), "Eaaa=%lf\nEaab=%lf\n", &r[0], &r[1]), 2);
    ASSERT_EQ(std::sscanf(out.c_str(), "Eaaa=%lf\nEaab=%lf\n", &m[0], &m[1]), 2) << out;
    EXPECT_NEAR(m[0], r[0], 2e-8);
    EXPECT_NEAR(m[1], r[1], 2e-8);
    if (s.no > 1 && s.nv > 1) {
      EXPECT_GT(std::fabs(want), 1e-3);
    }
  }
}

TEST(Mp4TriplesMatrixProducts, EmptySpacesGiveZero) {
  for (int nv : {0, 3}) {
    const int no = nv == 0 ? 3 : 0;
    std::mt19937 gen(5);
    Closed c(no, nv, gen);
    double e = 7.0;
    expect_pool_use([&] { c.run(gk_r_mp4_t3_energy_mm, &e, no, nv); },
                    int64_t{4} * nv * nv * nv + int64_t{nv} * nv * nv * no + 2 * int64_t{nv} * nv * no * no +
                        int64_t{nv} * nv + int64_t{nv} * no);
    EXPECT_EQ(e, 0.0);
  }
}

}  // namespace
}  // namespace kelvane::gen_test
