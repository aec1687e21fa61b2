// Direct checks of the kernels that couple singles and doubles (doubles terms
// linear in singles, singles terms linear in doubles) against the written
// formulas, evaluated naively, for every flavour.
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::gen_test {
namespace {

// The spin-orbital doubles value built from singles.
double doubles_from_singles(Arr& T1, Arr& Fvo, Arr& Rvooo, Arr& Rvvvo, int a, int b, int i, int j,
                            int No, int Nv) {
  // The two direct products enter with plus and the two with i and j exchanged with minus. This
  // Fock part changes sign under exchange of a and b, or of i and j, for any T1 and Fvo. The
  // integral terms below do so only if the integrals themselves are antisymmetric in the matching
  // pair.
  double v = T1(a, i) * Fvo(b, j) + Fvo(a, i) * T1(b, j) - T1(a, j) * Fvo(b, i) - T1(b, i) * Fvo(a, j);
  for (int c = 0; c < Nv; ++c) v += T1(c, i) * Rvvvo(a, b, c, j) + Rvvvo(b, a, c, i) * T1(c, j);
  for (int k = 0; k < No; ++k) v -= T1(a, k) * Rvooo(b, k, j, i) + Rvooo(a, k, i, j) * T1(b, k);
  return v;
}

// Antisymmetric fill of a doubles array from the canonical values `value`.
template <class Value>
void fill_doubles(Arr& R2, int No, int Nv, Value&& value) {
  // The update is done in place. Only elements with a <= b and i <= j are read, and the images
  // written from them lie outside that range unless they coincide with the element itself, so no
  // value is read after being changed by another step. What the images held on entry is lost.
  for (int j = 0; j < No; ++j)
    for (int i = 0; i <= j; ++i)
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a <= b; ++a) {
          double e = R2(a, b, i, j) + value(a, b, i, j);
          // On a diagonal the writes below would give one element both e and -e, and the last one
          // would win; zero satisfies both.
          if (a == b || i == j) e = 0.0;
          R2(a, b, i, j) = e, R2(b, a, i, j) = -e, R2(a, b, j, i) = -e, R2(b, a, j, i) = e;
        }
}

TEST(GeneratedMixed, SpinOrbitalAndRestrictedFollowTheirFormulas) {
  // With No = 1 every element has i == j, so the spin-orbital doubles must come out as zero
  // whatever they held on entry. The last pair has more occupied than virtual orbitals.
  for (auto [No, Nv] : {std::pair{3, 4}, std::pair{1, 3}, std::pair{4, 2}}) {
    std::mt19937 gen(31 + No);
    Arr T1({Nv, No}, gen), Fvo({Nv, No}, gen), Rvooo({Nv, No, No, No}, gen),
        Rvvvo({Nv, Nv, Nv, No}, gen), T2({Nv, Nv, No, No}, gen), R2({Nv, Nv, No, No}, gen),
        R1({Nv, No}, gen);
    // doubles from singles; the S_ output comes in without symmetry
    Arr s2 = R2, r2 = R2, n2 = R2, ws = R2, wr = R2, wn = R2;
    fill_doubles(ws, No, Nv, [&](int a, int b, int i, int j) {
      return doubles_from_singles(T1, Fvo, Rvooo, Rvvvo, a, b, i, j, No, Nv);
    });
    // The restricted result is added at every element without the antisymmetric fill, so its entry
    // values remain, on the diagonals too.
    for (int j = 0; j < No; ++j)
      for (int i = 0; i < No; ++i)
        for (int b = 0; b < Nv; ++b)
          for (int a = 0; a < Nv; ++a) {
            double v = 0.0;
            for (int c = 0; c < Nv; ++c) v += T1(c, i) * Rvvvo(a, b, c, j) + T1(c, j) * Rvvvo(b, a, c, i);
            for (int k = 0; k < No; ++k) v -= T1(a, k) * Rvooo(b, k, j, i) + T1(b, k) * Rvooo(a, k, i, j);
            // `v` holds only the integral terms, which is all the kernel without Fock input adds.
            // The full kernel adds the two direct Fock products as well, with no exchanged ones.
            wn(a, b, i, j) += v;
            wr(a, b, i, j) += v + T1(b, j) * Fvo(a, i) + T1(a, i) * Fvo(b, j);
          }
    // singles from doubles
    Arr s1 = R1, r1 = R1, n1 = R1, w1s = R1, w1r = R1, w1n = R1;
    for (int i = 0; i < No; ++i)
      for (int a = 0; a < Nv; ++a) {
        // `t` gathers the spin-orbital integral terms, `f` the restricted Fock term and `u` the
        // restricted integral terms. The last two are separate because one kernel leaves the Fock
        // term out.
        double t = 0.0, f = 0.0, u = 0.0;
        for (int k = 0; k < No; ++k)
          for (int c = 0; c < Nv; ++c) {
            w1s(a, i) += T2(a, c, i, k) * Fvo(c, k);
            f += (2 * T2(a, c, i, k) - T2(c, a, i, k)) * Fvo(c, k);
            for (int d = 0; d < Nv; ++d) {
              t += T2(c, d, i, k) * Rvvvo(c, d, a, k);
              u += (2 * T2(c, d, i, k) - T2(d, c, i, k)) * Rvvvo(c, d, a, k);
            }
            // The loop over l is inside the one over c but outside the one over d, so each (k, l,
            // c) is counted once. T2(a, c, l, k) with a minus sign equals T2(a, c, k, l) with a
            // plus sign only for antisymmetric amplitudes. The T2 used here is not
            // antisymmetrised, so the written order matters.
            for (int l = 0; l < No; ++l) {
              t -= T2(a, c, l, k) * Rvooo(c, i, k, l);
              u -= (2 * T2(c, a, k, l) - T2(a, c, k, l)) * Rvooo(c, i, k, l);
            }
          }
        // The factor 0.5 covers just the integral terms, whose sums run over both orders of c, d
        // and of k, l. The Fock term was already added in full above.
        w1s(a, i) += 0.5 * t;
        w1r(a, i) += f + u;
        w1n(a, i) += u;
      }
    expect_pool_use([&] {
      gk_s_ci_r2_t1(s2.p(), T1.p(), Fvo.p(), Rvooo.p(), Rvvvo.p(), No, Nv);
      gk_r_ci_r2_t1(r2.p(), T1.p(), Fvo.p(), Rvooo.p(), Rvvvo.p(), No, Nv);
      gk_r_ci_r2_t1_nofock(n2.p(), T1.p(), Rvooo.p(), Rvvvo.p(), No, Nv);
      gk_s_ci_r1_t2(s1.p(), T2.p(), Fvo.p(), Rvooo.p(), Rvvvo.p(), No, Nv);
      gk_r_ci_r1_t2(r1.p(), T2.p(), Fvo.p(), Rvooo.p(), Rvvvo.p(), No, Nv);
      gk_r_ci_r1_t2_nofock(n1.p(), T2.p(), Rvooo.p(), Rvvvo.p(), No, Nv);
    }, 0);
    EXPECT_LT(relative_difference(s2.v, ws.v), 1e-13);
    EXPECT_LT(relative_difference(r2.v, wr.v), 1e-13);
    EXPECT_LT(relative_difference(n2.v, wn.v), 1e-13);
    EXPECT_LT(relative_difference(s1.v, w1s.v), 1e-13);
    EXPECT_LT(relative_difference(r1.v, w1r.v), 1e-13);
    EXPECT_LT(relative_difference(n1.v, w1n.v), 1e-13);
  }
}

TEST(GeneratedMixed, UnrestrictedFollowsItsFormulaForUnequalSpins) {
  struct Shape {
    int noa, nob, nva, nvb;
  };
  // With Nob = 0 the beta and mixed arrays have no elements. The alpha results must still be
  // right, and the kernels must accept the empty arrays.
  for (Shape sh : {Shape{3, 2, 4, 5}, Shape{3, 0, 4, 5}}) {
    const int Noa = sh.noa, Nob = sh.nob, Nva = sh.nva, Nvb = sh.nvb;
    std::mt19937 gen(41 + Nob);
    Arr T1a({Nva, Noa}, gen), T1b({Nvb, Nob}, gen), Fvoa({Nva, Noa}, gen), Fvob({Nvb, Nob}, gen),
        Oaa({Nva, Noa, Noa, Noa}, gen), Obb({Nvb, Nob, Nob, Nob}, gen), Oab({Nva, Nob, Noa, Nob}, gen),
        Oba({Nvb, Noa, Nob, Noa}, gen), Vaa({Nva, Nva, Nva, Noa}, gen), Vbb({Nvb, Nvb, Nvb, Nob}, gen),
        Vab({Nva, Nvb, Nva, Nob}, gen), Vba({Nvb, Nva, Nvb, Noa}, gen),
        T2aa({Nva, Nva, Noa, Noa}, gen), T2bb({Nvb, Nvb, Nob, Nob}, gen),
        T2ab({Nva, Nvb, Noa, Nob}, gen), R2aa({Nva, Nva, Noa, Noa}, gen),
        R2bb({Nvb, Nvb, Nob, Nob}, gen), R2ab({Nva, Nvb, Noa, Nob}, gen), R1a({Nva, Noa}, gen),
        R1b({Nvb, Nob}, gen);
    Arr waa = R2aa, wbb = R2bb, wab = R2ab, w1a = R1a, w1b = R1b;
    // The same-spin blocks reuse the spin-orbital value but add it at every element. Unlike
    // `fill_doubles` this keeps an entry value without symmetry, diagonals included.
    auto same = [](Arr& R2, Arr& T1, Arr& Fvo, Arr& Ro, Arr& Rv, int No, int Nv) {
      for (int j = 0; j < No; ++j)
        for (int i = 0; i < No; ++i)
          for (int b = 0; b < Nv; ++b)
            for (int a = 0; a < Nv; ++a)
              R2(a, b, i, j) += doubles_from_singles(T1, Fvo, Ro, Rv, a, b, i, j, No, Nv);
    };
    same(waa, T1a, Fvoa, Oaa, Vaa, Noa, Nva);
    same(wbb, T1b, Fvob, Obb, Vbb, Nob, Nvb);
    for (int j = 0; j < Nob; ++j)
      for (int i = 0; i < Noa; ++i)
        for (int b = 0; b < Nvb; ++b)
          for (int a = 0; a < Nva; ++a) {
            // The indices i and j have different spins here, so the two exchanged Fock products of
            // the same-spin case do not occur.
            double v = T1a(a, i) * Fvob(b, j) + Fvoa(a, i) * T1b(b, j);
            for (int c = 0; c < Nva; ++c) v += T1a(c, i) * Vab(a, b, c, j);
            // The name of a mixed integral array gives the spin order of its indices: Vba starts
            // with the beta index, hence b before a, while Vab above starts with a.
            for (int c = 0; c < Nvb; ++c) v += T1b(c, j) * Vba(b, a, c, i);
            for (int k = 0; k < Noa; ++k) v -= T1a(a, k) * Oba(b, k, j, i);
            for (int k = 0; k < Nob; ++k) v -= T1b(b, k) * Oab(a, k, i, j);
            wab(a, b, i, j) += v;
          }
    for (int i = 0; i < Noa; ++i)
      for (int a = 0; a < Nva; ++a) {
        double s = 0.0;
        for (int k = 0; k < Noa; ++k)
          for (int c = 0; c < Nva; ++c) s += T2aa(a, c, i, k) * Fvoa(c, k);
        for (int k = 0; k < Nob; ++k)
          for (int c = 0; c < Nvb; ++c) s += T2ab(a, c, i, k) * Fvob(c, k);
        // Both c and d are alpha, so each pair is met in both orders and takes the factor 0.5. In
        // the mixed sum that follows c is alpha and d is beta, each pair occurs once and the
        // factor is absent.
        for (int k = 0; k < Noa; ++k)
          for (int d = 0; d < Nva; ++d)
            for (int c = 0; c < Nva; ++c) s += 0.5 * T2aa(c, d, i, k) * Vaa(c, d, a, k);
        for (int k = 0; k < Nob; ++k)
          for (int d = 0; d < Nvb; ++d)
            for (int c = 0; c < Nva; ++c) s += T2ab(c, d, i, k) * Vab(c, d, a, k);
        for (int k = 0; k < Noa; ++k)
          for (int l = 0; l < Noa; ++l)
            for (int c = 0; c < Nva; ++c) s += 0.5 * T2aa(a, c, k, l) * Oaa(c, i, k, l);
        // The beta index c comes first in Oba, which also reverses the occupied pair to (l, k).
        // The term is subtracted, whereas the same-spin sum above is added with its own index
        // order.
        for (int k = 0; k < Noa; ++k)
          for (int l = 0; l < Nob; ++l)
            for (int c = 0; c < Nvb; ++c) s -= T2ab(a, c, k, l) * Oba(c, i, l, k);
        w1a(a, i) += s;
      }
    // The beta singles mirror the alpha ones, but T2ab still stores alpha first. The target pair
    // (a, i) therefore sits in the second and fourth positions, as in T2ab(c, a, k, i).
    for (int i = 0; i < Nob; ++i)
      for (int a = 0; a < Nvb; ++a) {
        double s = 0.0;
        for (int k = 0; k < Nob; ++k)
          for (int c = 0; c < Nvb; ++c) s += T2bb(a, c, i, k) * Fvob(c, k);
        for (int k = 0; k < Noa; ++k)
          for (int c = 0; c < Nva; ++c) s += T2ab(c, a, k, i) * Fvoa(c, k);
        for (int k = 0; k < Nob; ++k)
          for (int d = 0; d < Nvb; ++d)
            for (int c = 0; c < Nvb; ++c) s += 0.5 * T2bb(c, d, i, k) * Vbb(c, d, a, k);
        for (int k = 0; k < Noa; ++k)
          for (int d = 0; d < Nva; ++d)
            for (int c = 0; c < Nvb; ++c) s += T2ab(d, c, k, i) * Vba(c, d, a, k);
        for (int k = 0; k < Nob; ++k)
          for (int l = 0; l < Nob; ++l)
            for (int c = 0; c < Nvb; ++c) s += 0.5 * T2bb(a, c, k, l) * Obb(c, i, k, l);
        for (int l = 0; l < Nob; ++l)
          for (int k = 0; k < Noa; ++k)
            for (int c = 0; c < Nva; ++c) s -= T2ab(c, a, k, l) * Oab(c, i, k, l);
        w1b(a, i) += s;
      }
    // The expected arrays are complete before this point because both kernels add to their outputs
    // in place. The first changes only doubles and the second only singles, so neither alters what
    // the other reads.
    expect_pool_use([&] {
      gk_u_ci_r2_t1(R2aa.p(), R2bb.p(), R2ab.p(), T1a.p(), T1b.p(), Fvoa.p(), Fvob.p(), Oaa.p(),
                    Obb.p(), Oab.p(), Oba.p(), Vaa.p(), Vbb.p(), Vab.p(), Vba.p(), Noa, Nob, Nva, Nvb);
      gk_u_ci_r1_t2(R1a.p(), R1b.p(), T2aa.p(), T2bb.p(), T2ab.p(), Fvoa.p(), Fvob.p(), Oaa.p(),
                    Obb.p(), Oab.p(), Oba.p(), Vaa.p(), Vbb.p(), Vab.p(), Vba.p(), Noa, Nob, Nva, Nvb);
    }, 0);
    EXPECT_LT(relative_difference(R2aa.v, waa.v), 1e-13);
    EXPECT_LT(relative_difference(R2bb.v, wbb.v), 1e-13);
    EXPECT_LT(relative_difference(R2ab.v, wab.v), 1e-13);
    EXPECT_LT(relative_difference(R1a.v, w1a.v), 1e-13);
    EXPECT_LT(relative_difference(R1b.v, w1b.v), 1e-13);
  }
}

}  // namespace
}  // namespace kelvane::gen_test
