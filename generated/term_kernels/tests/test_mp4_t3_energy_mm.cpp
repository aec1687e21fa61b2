// The triples energies through matrix products against the element-wise
// kernels on random arrays (no symmetry assumed): the same total, the same
// printed spin cases, one pool block released; empty spaces give 0. The
// alpha/beta form also on the spin images of one system against the
// spin-orbital kernel.
#include <algorithm>
#include <cstdio>
#include <string>

#include "generated/term_kernels/mp4_t3_energy_mm.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "runtime/tests/test_support.h"

namespace kelvane::gen_test {
namespace {

// Each comparison gives two kernels the same arrays and checks the total stored through the
// pointer as well as the spin cases parsed from the printed text. Closed and Open own the random
// arrays and fix the argument order in run, so the element-wise and the matrix-product kernel can
// be passed in interchangeably. The expected scratch sizes are spelled out next to the calls or
// come from open_scratch, and read_cases parses the open-shell text. One further test replaces the
// random arrays with blocks and amplitudes derived from a single spin-orbital system.
struct Closed {
  Arr T1, T2, Fvo, Foo, Fvv, Rvvoo, Rvooo, Rvvvo;
  Closed(int no, int nv, std::mt19937& gen)
      : T1({nv, no}, gen), T2({nv, nv, no, no}, gen), Fvo({nv, no}, gen), Foo({no, no}, gen), Fvv({nv, nv}, gen),
        Rvvoo({nv, nv, no, no}, gen), Rvooo({nv, no, no, no}, gen), Rvvvo({nv, nv, nv, no}, gen) {
    // Replacing the random diagonals keeps every denominator at or below 3 * -1.0 - 3 * 0.5 =
    // -4.5, so no division comes near zero.
    for (int i = 0; i < no; ++i) Foo(i, i) = -1.0 - 0.3 * i;
    for (int a = 0; a < nv; ++a) Fvv(a, a) = 0.5 + 0.2 * a;
  }
  // The sizes are not stored in the struct, so no and nv must be the ones given to the
  // constructor. The total comes back through e, the printed text as the return value.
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
    // For no = 3 and nv = 4 this is 256 + 192 + 288 + 16 + 12 = 764 elements, against 64 for the
    // element-wise kernel. A change to the kernel's scratch layout has to be matched here.
    expect_pool_use([&] { out = c.run(gk_r_mp4_t3_energy_mm, &got, s.no, s.nv); },
                    4 * v * v * v + v * v * v * o + 2 * v * v * o * o + v * v + v * o);
    // The 1e-14 floor keeps the check meaningful if the total is close to zero, where a relative
    // bound alone would allow almost no rounding.
    EXPECT_NEAR(got, want, 1e-12 * std::fabs(want) + 1e-14) << s.no << " " << s.nv;
    double r[2] = {0, 0}, m[2] = {0, 0};
    ASSERT_EQ(std::sscanf(ref.c_str(), "Eaaa=%lf\nEaab=%lf\n", &r[0], &r[1]), 2);
    ASSERT_EQ(std::sscanf(out.c_str(), "Eaaa=%lf\nEaab=%lf\n", &m[0], &m[1]), 2) << out;
    // Both numbers were rounded to 8 decimals in print, up to 5e-9 each, so they can differ by
    // 1e-8 even when the energies agree.
    EXPECT_NEAR(m[0], r[0], 2e-8);
    EXPECT_NEAR(m[1], r[1], 2e-8);
    if (s.no > 1 && s.nv > 1) {
      // Guards against two kernels agreeing merely because both return nearly nothing.
      EXPECT_GT(std::fabs(want), 1e-3);
    }
  }
}

TEST(Mp4TriplesMatrixProducts, EmptySpacesGiveZero) {
  for (int nv : {0, 3}) {
    // One space is empty at a time: three occupied with no virtuals, then three virtuals with no
    // occupied.
    const int no = nv == 0 ? 3 : 0;
    std::mt19937 gen(5);
    Closed c(no, nv, gen);
    double e = 7.0;
    // Scratch is still expected when there are no electrons: nv = 3 and no = 0 leave 108 + 9 = 117
    // elements.
    expect_pool_use([&] { c.run(gk_r_mp4_t3_energy_mm, &e, no, nv); },
                    int64_t{4} * nv * nv * nv + int64_t{nv} * nv * nv * no + 2 * int64_t{nv} * nv * no * no +
                        int64_t{nv} * nv + int64_t{nv} * no);
    EXPECT_EQ(e, 0.0);
  }
}

// Random alpha/beta arrays with gapped Fock diagonals.
struct Open {
  int no[2], nv[2];
  // Slots 0 and 1 follow the spin number. T2 and Rvvoo have no ba slot, since a ba element can be
  // reached by exchanging both index pairs of ab.
  Arr T1[2], Fvo[2], Foo[2], Fvv[2], T2[3], Rvvoo[3], Rvooo[4], Rvvvo[4];  // aa, bb, ab (, ba)
  Open(int noa, int nob, int nva, int nvb, std::mt19937& gen) : no{noa, nob}, nv{nva, nvb} {
    for (int s = 0; s < 2; ++s) {
      const int o = no[s], v = nv[s];
      T1[s] = Arr({v, o}, gen), Fvo[s] = Arr({v, o}, gen), Foo[s] = Arr({o, o}, gen), Fvv[s] = Arr({v, v}, gen);
      for (int i = 0; i < o; ++i) Foo[s](i, i) = -1.0 - 0.3 * i;
      for (int a = 0; a < v; ++a) Fvv[s](a, a) = 0.5 + 0.2 * a;
      T2[s] = Arr({v, v, o, o}, gen), Rvvoo[s] = Arr({v, v, o, o}, gen);
      Rvooo[s] = Arr({v, o, o, o}, gen), Rvvvo[s] = Arr({v, v, v, o}, gen);
    }
    T2[2] = Arr({nva, nvb, noa, nob}, gen), Rvvoo[2] = Arr({nva, nvb, noa, nob}, gen);
    Rvooo[2] = Arr({nva, nob, noa, nob}, gen), Rvooo[3] = Arr({nvb, noa, nob, noa}, gen);
    Rvvvo[2] = Arr({nva, nvb, nva, nob}, gen), Rvvvo[3] = Arr({nvb, nva, nvb, noa}, gen);
  }
  template <class Kernel>
  std::string run(Kernel kernel, double* e) {
    return testing_support::printed([&] {
      kernel(T1[0].p(), T1[1].p(), T2[0].p(), T2[1].p(), T2[2].p(), Fvo[0].p(), Fvo[1].p(), Foo[0].p(), Foo[1].p(),
             Fvv[0].p(), Fvv[1].p(), Rvvoo[0].p(), Rvvoo[1].p(), Rvvoo[2].p(), Rvooo[0].p(), Rvooo[1].p(),
             Rvooo[2].p(), Rvooo[3].p(), Rvvvo[0].p(), Rvvvo[1].p(), Rvvvo[2].p(), Rvvvo[3].p(), e, no[0], no[1],
             nv[0], nv[1]);
    });
  }
};

int64_t open_scratch(int noa, int nob, int nva, int nvb) {
  const int64_t a = nva, b = nvb;
  // The largest of the four cubic terms counts, not their sum. For noa, nob, nva, nvb = 3, 2, 4, 5
  // they are 128, 250, 320 and 400, so the result is 400 + 360 = 760. The int64_t copies keep the
  // products out of int arithmetic.
  return std::max({2 * a * a * a, 2 * b * b * b, 4 * a * a * b, 4 * a * b * b}) + 3 * a * b * noa * nob;
}

// Returns void because ASSERT_EQ needs that; the values go out through c. Formatting them again
// and comparing with the input also rejects a wrong width or trailing text.
void read_cases(const std::string& out, double c[4]) {
  ASSERT_EQ(std::sscanf(out.c_str(), "Eaaa=%lf\nEbbb=%lf\nEaab=%lf\nEabb=%lf\n", &c[0], &c[1], &c[2], &c[3]), 4)
      << out;
  char line[256];
  std::snprintf(line, sizeof line, "Eaaa=%15.12lf\nEbbb=%15.12lf\nEaab=%15.12lf\nEabb=%15.12lf\n", c[0], c[1], c[2],
                c[3]);
  EXPECT_EQ(out, line);
}

TEST(Mp4TriplesMatrixProducts, OpenShellFormsEqualTheElementwiseKernels) {
  struct Shape {
    int noa, nob, nva, nvb;
  };
  // Unequal spins both ways, no beta electrons, one alpha electron.
  for (const Shape s : {Shape{3, 2, 4, 5}, Shape{2, 3, 5, 3}, Shape{3, 0, 4, 5}, Shape{1, 2, 3, 2}}) {
    SCOPED_TRACE(testing::Message() << s.noa << " " << s.nob << " " << s.nva << " " << s.nvb);
    std::mt19937 gen(300 + 11 * s.noa + 5 * s.nob + s.nva);
    Open u(s.noa, s.nob, s.nva, s.nvb, gen);
    double want = 7.0, got = 7.0, cw[4], cg[4];
    std::string ref, out;
    expect_pool_use([&] { ref = u.run(gk_u_mp4_t3_energy, &want); }, 0);
    expect_pool_use([&] { out = u.run(gk_u_mp4_t3_energy_mm, &got); }, open_scratch(s.noa, s.nob, s.nva, s.nvb));
    EXPECT_GT(std::fabs(want), 1e-3);
    EXPECT_NEAR(got, want, 1e-12 * std::fabs(want));
    read_cases(ref, cw);
    read_cases(out, cg);
    // Two texts rounded to 12 decimals may differ by 1e-12; the second term allows for rounding
    // that grows with the size of the value.
    for (int n = 0; n < 4; ++n) EXPECT_NEAR(cg[n], cw[n], 2e-12 + 1e-14 * std::fabs(cw[n])) << n;
    if (s.nob == 0) {
      EXPECT_EQ(cg[1] + cg[2] + cg[3], 0.0);
    }
    // The spin-orbital form on the alpha arrays alone is the Eaaa case.
    double es = 7.0, esm = 7.0;
    auto run_s = [&](auto kernel, double* e) {
      kernel(u.T1[0].p(), u.T2[0].p(), u.Fvo[0].p(), u.Foo[0].p(), u.Fvv[0].p(), u.Rvvoo[0].p(), u.Rvooo[0].p(),
             u.Rvvvo[0].p(), e, s.noa, s.nva);
    };
    run_s(gk_s_mp4_t3_energy, &es);
    // The size matches the first term inside open_scratch, 2 * 64 = 128 elements for four
    // virtuals.
    expect_pool_use([&] { run_s(gk_s_mp4_t3_energy_mm, &esm); }, 2 * int64_t{s.nva} * s.nva * s.nva);
    EXPECT_NEAR(esm, es, 1e-12 * std::fabs(es));
    // cg[0] was read back from print, so an absolute part is needed beside the relative one.
    EXPECT_NEAR(cg[0], es, 2e-12 + 1e-12 * std::fabs(es));
  }
}

// Spin images of one system (first-order amplitudes, non-diagonal Fock
// blocks): the alpha/beta form equals the spin-orbital kernel, and without
// beta electrons its Eaaa is all of it.
TEST(Mp4TriplesMatrixProducts, OpenShellFormOnSpinImages) {
  namespace bf = kelvane::block_fixture;
  // The kernels below are called directly, not through expect_pool_use, so the pool is set up
  // first.
  bf::ensure_pool();
  for (const bf::Shape sh : {bf::Shape{3, 2, 4, 5}, bf::Shape{3, 0, 3, 4}}) {
    SCOPED_TRACE(testing::Message() << sh.noa << " " << sh.nob << " " << sh.nva << " " << sh.nvb);
    // The two flags ask for neither a closed shell nor diagonal Fock blocks, so alpha and beta
    // differ and off-diagonal elements are present.
    const bf::SpinOrbitalSystem sys = bf::make_system(sh, 61, false, false);
    const MoBlockSet sb = bf::s_blocks(sys);
    const std::vector<double> t1 = bf::first_order_singles(sb), t2 = bf::first_order_doubles(sb);
    double es = 1e300;
    gk_s_mp4_t3_energy(t1.data(), t2.data(), sb.fvo.data(), sb.foo.data(), sb.fvv.data(), sb.rvvoo.data(),
                       sb.rvooo.data(), sb.rvvvo.data(), &es, sb.no, sb.nv);
    double esm = 1e300;
    gk_s_mp4_t3_energy_mm(t1.data(), t2.data(), sb.fvo.data(), sb.foo.data(), sb.fvv.data(), sb.rvvoo.data(),
                          sb.rvooo.data(), sb.rvvvo.data(), &esm, sb.no, sb.nv);
    EXPECT_NEAR(esm, es, 1e-12 * std::fabs(es));
    const MoBlockSetU ub = bf::u_blocks(sys);
    // The alpha and beta amplitudes are cut from the same t1 and t2 the spin-orbital kernels
    // received, not computed anew, so both forms describe one state.
    const bf::USingles u1 = bf::u_singles(t1, sh);
    const bf::UDoubles u2 = bf::u_doubles(t2, sh);
    auto p = [](const std::vector<double>& x) { return x.data(); };
    double eu = 1e300, c[4];
    const std::string out = testing_support::printed([&] {
      gk_u_mp4_t3_energy_mm(p(u1.a), p(u1.b), p(u2.aa), p(u2.bb), p(u2.ab), p(ub.fvo[0]), p(ub.fvo[1]),
                            p(ub.foo[0]), p(ub.foo[1]), p(ub.fvv[0]), p(ub.fvv[1]), p(ub.r[kVvoo][kAa]),
                            p(ub.r[kVvoo][kBb]), p(ub.r[kVvoo][kAb]), p(ub.r[kVooo][kAa]), p(ub.r[kVooo][kBb]),
                            p(ub.r[kVooo][kAb]), p(ub.r[kVooo][kBa]), p(ub.r[kVvvo][kAa]), p(ub.r[kVvvo][kBb]),
                            p(ub.r[kVvvo][kAb]), p(ub.r[kVvvo][kBa]), &eu, ub.noa, ub.nob, ub.nva, ub.nvb);
    });
    read_cases(out, c);
    EXPECT_GT(std::fabs(es), 1e-8);
    // Equality of the totals needs blocks that are images of one system; the independent random
    // arrays of Open do not satisfy it.
    EXPECT_NEAR(eu, es, 1e-12 * std::fabs(es));
    if (sh.nob == 0) {
      // Without beta electrons the other three cases have nothing to sum. The bound is absolute
      // because c[0] comes from the printed text.
      EXPECT_NEAR(c[0], es, 1e-12);
    }
  }
}

TEST(Mp4TriplesMatrixProducts, OpenShellEmptySpacesGiveZero) {
  for (auto [no, nv] : {std::pair{0, 3}, std::pair{3, 0}}) {
    std::mt19937 gen(7);
    Open u(no, no, nv, nv, gen);
    double e = 7.0;
    // With three virtuals per spin and no electrons the expected scratch is max(54, 108) = 108;
    // with no virtuals it is 0.
    expect_pool_use([&] { u.run(gk_u_mp4_t3_energy_mm, &e); }, open_scratch(no, no, nv, nv));
    EXPECT_EQ(e, 0.0);
  }
}

}  // namespace
}  // namespace kelvane::gen_test
