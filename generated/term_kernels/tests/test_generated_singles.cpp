// Direct checks of the singles kernels against the written formulas, evaluated
// naively: every flavour, every optional block left out in turn, and counts
// that differ between the spins or vanish.
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::gen_test {
namespace {

// Selects the Fock blocks one round passes to the kernels: a false flag sends a null pointer, and
// the reference loops then leave out that block's term.
struct NullCaseGeneratedSingles {
  bool foo, fvv;
};
constexpr NullCaseGeneratedSingles kNullCasesGeneratedSingles[] = {{true, true}, {false, true}, {true, false}, {false, false}};

TEST(GeneratedSingles, SpinOrbitalAndRestrictedFollowTheirFormulas) {
  std::mt19937 gen(11);
  const int No = 3, Nv = 4;
  for (const NullCaseGeneratedSingles& nc : kNullCasesGeneratedSingles) {
    // The generator is not reseeded between null cases, so each round runs on new numbers. No
    // array has any symmetry, so a kernel that swapped two indices of a block would miss its
    // reference.
    Arr T1({Nv, No}, gen), Foo({No, No}, gen), Fvv({Nv, Nv}, gen), Rvovo({Nv, No, Nv, No}, gen),
        Rvvoo({Nv, Nv, No, No}, gen), R1s({Nv, No}, gen);
    // Outputs start from random values, not zero, and the references copy them before the kernels
    // run; a kernel that overwrote its output instead of adding to it would fail.
    Arr R1r = R1s, R1f = R1s, want_s = R1s, want_r = R1s, want_f = R1s;
    for (int i = 0; i < No; ++i)
      for (int a = 0; a < Nv; ++a)
        for (int k = 0; k < No; ++k)
          for (int c = 0; c < Nv; ++c) {
            // The Fock terms depend on only one of the two summation indices. Testing k == 0 (or c
            // == 0 below) adds them once, where the full loop would count this one No = 3 times.
            if (k == 0 && nc.fvv) want_s(a, i) += Fvv(a, c) * T1(c, i);
            if (k == 0 && nc.fvv) want_r(a, i) += Fvv(c, a) * T1(c, i);
            // The Fock-only kernel gets both blocks in every round, so its reference ignores the
            // null flags.
            if (k == 0) want_f(a, i) += Fvv(c, a) * T1(c, i);
            if (c == 0 && nc.foo) want_s(a, i) -= Foo(i, k) * T1(a, k);
            if (c == 0 && nc.foo) want_r(a, i) -= Foo(k, i) * T1(a, k);
            if (c == 0) want_f(a, i) -= Foo(k, i) * T1(a, k);
            want_s(a, i) -= Rvovo(a, k, c, i) * T1(c, k);
            want_r(a, i) += T1(c, k) * (2 * Rvvoo(a, c, i, k) - Rvovo(c, i, a, k));
          }
    const double* foo = nc.foo ? Foo.p() : nullptr;
    const double* fvv = nc.fvv ? Fvv.p() : nullptr;
    expect_pool_use([&] {
      gk_s_ci_r1_t1(R1s.p(), T1.p(), foo, fvv, Rvovo.p(), No, Nv);
      gk_r_ci_r1_t1(R1r.p(), T1.p(), foo, fvv, Rvovo.p(), Rvvoo.p(), No, Nv);
      gk_r_ci_r1_fock(R1f.p(), T1.p(), Foo.p(), Fvv.p(), No, Nv);
    }, 0);
    EXPECT_LT(relative_difference(R1s.v, want_s.v), 1e-13);
    EXPECT_LT(relative_difference(R1r.v, want_r.v), 1e-13);
    EXPECT_LT(relative_difference(R1f.v, want_f.v), 1e-13);
  }
}

TEST(GeneratedSingles, UnrestrictedFollowsItsFormulaForUnequalSpins) {
  struct Shape {
    int noa, nob, nva, nvb;
  };
  // With Nob = 0 the beta output is empty and compares as 0 / 1e-300 = 0, while the alpha one must
  // still come out right without its cross-spin term. The last shape has more occupied beta than
  // alpha orbitals and a single beta virtual.
  for (Shape sh : {Shape{3, 2, 4, 5}, Shape{3, 0, 4, 5}, Shape{2, 3, 5, 1}}) {
    // The value -1 matches no block, so that round keeps all four.
    for (int skip = -1; skip < 4; ++skip) {  // leave out one Fock block
      std::mt19937 gen(21 + skip);
      const int Noa = sh.noa, Nob = sh.nob, Nva = sh.nva, Nvb = sh.nvb;
      Arr T1a({Nva, Noa}, gen), T1b({Nvb, Nob}, gen), Fooa({Noa, Noa}, gen), Foob({Nob, Nob}, gen),
          Fvva({Nva, Nva}, gen), Fvvb({Nvb, Nvb}, gen), Raa({Nva, Noa, Nva, Noa}, gen),
          Rbb({Nvb, Nob, Nvb, Nob}, gen), Rab({Nva, Nvb, Noa, Nob}, gen), R1a({Nva, Noa}, gen),
          R1b({Nvb, Nob}, gen);
      const bool use[4] = {skip != 0, skip != 1, skip != 2, skip != 3};  // Fooa Foob Fvva Fvvb
      Arr wa = R1a, wb = R1b;
      for (int i = 0; i < Noa; ++i)
        for (int a = 0; a < Nva; ++a) {
          for (int c = 0; c < Nva; ++c)
            if (use[2]) wa(a, i) += Fvva(c, a) * T1a(c, i);
          for (int k = 0; k < Noa; ++k)
            if (use[0]) wa(a, i) -= Fooa(k, i) * T1a(a, k);
          for (int k = 0; k < Noa; ++k)
            for (int c = 0; c < Nva; ++c) wa(a, i) -= Raa(c, i, a, k) * T1a(c, k);
          // Opposite spins couple through Rab alone, with a plus sign, as there is no exchange
          // between them.
          for (int k = 0; k < Nob; ++k)
            for (int c = 0; c < Nvb; ++c) wa(a, i) += Rab(a, c, i, k) * T1b(c, k);
        }
      for (int i = 0; i < Nob; ++i)
        for (int a = 0; a < Nvb; ++a) {
          for (int c = 0; c < Nvb; ++c)
            if (use[3]) wb(a, i) += Fvvb(c, a) * T1b(c, i);
          for (int k = 0; k < Nob; ++k)
            if (use[1]) wb(a, i) -= Foob(k, i) * T1b(a, k);
          for (int k = 0; k < Nob; ++k)
            for (int c = 0; c < Nvb; ++c) wb(a, i) -= Rbb(c, i, a, k) * T1b(c, k);
          // Rab stores its alpha indices first in each pair, so the beta output reads it with the
          // summed c and k in front.
          for (int k = 0; k < Noa; ++k)
            for (int c = 0; c < Nva; ++c) wb(a, i) += Rab(c, a, k, i) * T1a(c, k);
        }
      expect_pool_use([&] {
        gk_u_ci_r1_t1(R1a.p(), R1b.p(), T1a.p(), T1b.p(), use[0] ? Fooa.p() : nullptr,
                      use[1] ? Foob.p() : nullptr, use[2] ? Fvva.p() : nullptr,
                      use[3] ? Fvvb.p() : nullptr, Raa.p(), Rbb.p(), Rab.p(), Noa, Nob, Nva, Nvb);
      }, 0);
      EXPECT_LT(relative_difference(R1a.v, wa.v), 1e-13);
      EXPECT_LT(relative_difference(R1b.v, wb.v), 1e-13);
    }
  }
}

}  // namespace
}  // namespace kelvane::gen_test
