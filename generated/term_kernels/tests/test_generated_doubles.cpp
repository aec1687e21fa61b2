// Direct checks of the linear doubles kernels and of the Fock-only doubles
// kernels against their written formulas, evaluated naively: every flavour,
// the Fock blocks left out in turn, unequal spin counts and Nob = 0.
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::gen_test {
namespace {

// True means that the block is passed to the kernel and false that a null pointer goes in its
// place, so {false, true} drops Foo and keeps Fvv.
struct NullCase {
  bool foo, fvv;
};
constexpr NullCase kNullCases[] = {{true, true}, {false, true}, {true, false}};

// The spin-orbital value added at one element, without the entry value.
double so_value(Arr& T2, Arr* Foo, Arr* Fvv, Arr& Roooo, Arr& Rvovo, Arr& Rvvvv, int a, int b,
                int i, int j, int No, int Nv) {
  double v = 0.0;
  // A null block drops both of its terms. The target index comes first in Fvv(b, e) and Foo(j, k),
  // whereas the restricted and unrestricted formulas below put the summed index first; for a block
  // that is not symmetric the two orders give different values.
  for (int e = 0; e < Nv; ++e)
    if (Fvv) v += T2(a, e, i, j) * (*Fvv)(b, e) + (*Fvv)(a, e) * T2(e, b, i, j);
  for (int k = 0; k < No; ++k)
    if (Foo) v -= T2(a, b, i, k) * (*Foo)(j, k) + (*Foo)(i, k) * T2(a, b, k, j);
  // The sum visits both orders of c and d, hence the factor 0.5. For amplitudes antisymmetric in c
  // and d the diagonal drops out: with Nv = 3, nine pairs are visited and the six that count are
  // three pairs taken twice.
  for (int c = 0; c < Nv; ++c)
    for (int d = 0; d < Nv; ++d) v += 0.5 * T2(c, d, i, j) * Rvvvv(c, d, a, b);
  // All four ring terms carry a minus sign because the exchange is written into the amplitude's
  // index order. For antisymmetric amplitudes T2(a, c, k, j) is -T2(a, c, j, k), so the third term
  // is the first with i and j exchanged and its sign reversed.
  for (int k = 0; k < No; ++k)
    for (int c = 0; c < Nv; ++c)
      v -= T2(a, c, i, k) * Rvovo(c, j, b, k) + T2(c, b, k, j) * Rvovo(c, i, a, k) +
           T2(a, c, k, j) * Rvovo(c, i, b, k) + T2(c, b, i, k) * Rvovo(c, j, a, k);
  for (int k = 0; k < No; ++k)
    for (int l = 0; l < No; ++l) v += 0.5 * T2(a, b, k, l) * Roooo(k, l, i, j);
  return v;
}

// Only elements with a <= b and i <= j are read from `entry` and `add`; the other three images
// follow by sign. A sum of 0.7 at (0, 1, 0, 2) gives -0.7 at (1, 0, 0, 2) and (0, 1, 2, 0), and
// 0.7 at (1, 0, 2, 0). Whatever `entry` holds at the images is discarded.
void fill_doubles_generated_doubles(Arr& R2, const Arr& entry, int No, int Nv, Arr& add) {
  for (int j = 0; j < No; ++j)
    for (int i = 0; i <= j; ++i)
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a <= b; ++a) {
          // The cast only allows element access through a const reference; `entry` is read and not
          // changed.
          double e = const_cast<Arr&>(entry)(a, b, i, j) + add(a, b, i, j);
          // With a == b or i == j some of the four writes below hit the same element with opposite
          // signs, so only zero is consistent there.
          if (a == b || i == j) e = 0.0;
          R2(a, b, i, j) = e, R2(b, a, i, j) = -e, R2(a, b, j, i) = -e, R2(b, a, j, i) = e;
        }
}

TEST(GeneratedDoubles, SpinOrbitalAndRestrictedFollowTheirFormulas) {
  // The loop variables No and Nv fix every extent. The nine null-free and null-block runs below
  // are repeated for each pair with its own seed, 64 and then 63.
  for (auto [No, Nv] : {std::pair{3, 4}, std::pair{2, 3}}) {
    for (const NullCase& nc : kNullCases) {
      std::mt19937 gen(61 + No);
      Arr T2({Nv, Nv, No, No}, gen), Foo({No, No}, gen), Fvv({Nv, Nv}, gen),
          Roooo({No, No, No, No}, gen), Rvovo({Nv, No, Nv, No}, gen), Rvvoo({Nv, Nv, No, No}, gen),
          Rvvvv({Nv, Nv, Nv, Nv}, gen), R2({Nv, Nv, No, No}, gen);
      Arr* foo = nc.foo ? &Foo : nullptr;
      Arr* fvv = nc.fvv ? &Fvv : nullptr;
      // the spin-orbital kernel takes amplitudes antisymmetric within each
      // pair, as the amplitude equations hold them (its default arithmetic
      // sums the ladders over ascending pairs)
      Arr T2s = T2;
      // The four signed terms make T2s change sign when a and b or i and j are exchanged, and
      // vanish on the diagonals. They read the unsymmetrised T2, which has to stay intact because
      // the restricted and the Fock-only kernels are called with it.
      for (int j = 0; j < No; ++j)
        for (int i = 0; i < No; ++i)
          for (int b = 0; b < Nv; ++b)
            for (int a = 0; a < Nv; ++a)
              T2s(a, b, i, j) = T2(a, b, i, j) - T2(b, a, i, j) - T2(a, b, j, i) + T2(b, a, j, i);
      // These copies serve two purposes. `wr` and `wrf` accumulate on top of the entry values,
      // while `add`, `ws` and `wf` take only their shape from R2, since every element of them is
      // overwritten.
      Arr add = R2, ws = R2, wr = R2, wf = R2, wrf = R2;
      // The factor scales just the Fock-only restricted correction, not the value already in the
      // output: an entry of 1 with a correction of 2 must become -2.
      const double s = -1.5;
      for (int j = 0; j < No; ++j)
        for (int i = 0; i < No; ++i)
          for (int b = 0; b < Nv; ++b)
            for (int a = 0; a < Nv; ++a) {
              add(a, b, i, j) = so_value(T2s, foo, fvv, Roooo, Rvovo, Rvvvv, a, b, i, j, No, Nv);
              // `v` follows the blocks passed in this round, whereas `f` takes both Fock blocks
              // regardless, because the Fock-only kernel is called with both each time.
              double v = 0.0, f = 0.0;
              for (int e = 0; e < Nv; ++e) {
                if (fvv) v += T2(e, b, i, j) * Fvv(e, a) + T2(a, e, i, j) * Fvv(e, b);
                f += T2(e, b, i, j) * Fvv(e, a) + T2(a, e, i, j) * Fvv(e, b);
              }
              for (int k = 0; k < No; ++k) {
                if (foo) v -= T2(a, b, k, j) * Foo(k, i) + T2(a, b, i, k) * Foo(k, j);
                f -= T2(a, b, k, j) * Foo(k, i) + T2(a, b, i, k) * Foo(k, j);
              }
              // Unlike the spin-orbital sum there is no factor 0.5 here: (c, d) and (d, c) are
              // separate contributions for restricted amplitudes.
              for (int c = 0; c < Nv; ++c)
                for (int d = 0; d < Nv; ++d) v += T2(c, d, i, j) * Rvvvv(c, d, a, b);
              // The combination 2 * T2 minus its exchanged partner goes with Rvvoo, and plain
              // amplitudes go with Rvovo. Exchanging a with b together with i and j maps this
              // group of terms onto itself, so no antisymmetric fill follows.
              for (int k = 0; k < No; ++k)
                for (int c = 0; c < Nv; ++c)
                  v += (2 * T2(a, c, i, k) - T2(c, a, i, k)) * Rvvoo(c, b, k, j) +
                       Rvvoo(c, a, k, i) * (2 * T2(c, b, k, j) - T2(b, c, k, j)) -
                       T2(c, b, k, j) * Rvovo(c, i, a, k) - T2(c, b, i, k) * Rvovo(c, j, a, k) -
                       T2(c, a, k, i) * Rvovo(c, j, b, k) - T2(c, a, j, k) * Rvovo(c, i, b, k);
              for (int k = 0; k < No; ++k)
                for (int l = 0; l < No; ++l) v += T2(a, b, k, l) * Roooo(k, l, i, j);
              wr(a, b, i, j) += v;
              wrf(a, b, i, j) += s * f;
            }
      fill_doubles_generated_doubles(ws, R2, No, Nv, add);
      Arr fock_add = R2;
      // The Fock part is the difference of two full evaluations, one with both blocks and one with
      // neither. It uses T2 rather than T2s, so this kernel is checked with amplitudes that have
      // no symmetry.
      for (int j = 0; j < No; ++j)
        for (int i = 0; i < No; ++i)
          for (int b = 0; b < Nv; ++b)
            for (int a = 0; a < Nv; ++a)
              fock_add(a, b, i, j) = so_value(T2, &Foo, &Fvv, Roooo, Rvovo, Rvvvv, a, b, i, j, No, Nv) -
                                     so_value(T2, nullptr, nullptr, Roooo, Rvovo, Rvvvv, a, b, i, j, No, Nv);
      fill_doubles_generated_doubles(wf, R2, No, Nv, fock_add);
      // Each kernel updates its own copy of the entry values. Sharing one output would add the
      // corrections of one kernel to those of the next.
      Arr s2 = R2, r2 = R2, f2 = R2, rf2 = R2;
      expect_pool_use([&] {
        gk_s_ci_r2_t2(s2.p(), T2s.p(), foo ? Foo.p() : nullptr, fvv ? Fvv.p() : nullptr, Roooo.p(),
                      Rvovo.p(), Rvvvv.p(), No, Nv);
        gk_r_ci_r2_t2(r2.p(), T2.p(), foo ? Foo.p() : nullptr, fvv ? Fvv.p() : nullptr, Roooo.p(),
                      Rvovo.p(), Rvvoo.p(), Rvvvv.p(), No, Nv);
        gk_s_ci_r2_fock(f2.p(), T2.p(), Foo.p(), Fvv.p(), No, Nv);
        gk_r_ci_r2_fock(rf2.p(), T2.p(), Foo.p(), Fvv.p(), s, No, Nv);
      }, 0);
      EXPECT_LT(relative_difference(s2.v, ws.v), 1e-13);
      EXPECT_LT(relative_difference(r2.v, wr.v), 1e-13);
      // The bound is ten times wider than the others because the expected value comes from
      // subtracting two large sums, and the rounding of the cancelled ladder and ring terms stays
      // in the difference.
      EXPECT_LT(relative_difference(f2.v, wf.v), 1e-12);
      EXPECT_LT(relative_difference(rf2.v, wrf.v), 1e-13);
    }
  }
}

struct ShapeGeneratedDoubles {
  int noa, nob, nva, nvb;
};

TEST(GeneratedDoubles, UnrestrictedFollowsItsFormulaForUnequalSpins) {
  for (ShapeGeneratedDoubles sh : {ShapeGeneratedDoubles{3, 2, 4, 5}, ShapeGeneratedDoubles{3, 0, 4, 5}}) {
    // The round with skip = -1 passes all four blocks; rounds 0 to 3 each replace one by a null
    // pointer. The seed depends on skip too, so the arrays differ from round to round.
    for (int skip = -1; skip < 4; ++skip) {  // Fooa Foob Fvva Fvvb left out in turn
      const int Noa = sh.noa, Nob = sh.nob, Nva = sh.nva, Nvb = sh.nvb;
      std::mt19937 gen(71 + skip);
      Arr T2aa({Nva, Nva, Noa, Noa}, gen), T2bb({Nvb, Nvb, Nob, Nob}, gen),
          T2ab({Nva, Nvb, Noa, Nob}, gen), Fooa({Noa, Noa}, gen), Foob({Nob, Nob}, gen),
          Fvva({Nva, Nva}, gen), Fvvb({Nvb, Nvb}, gen), Oaa({Noa, Noa, Noa, Noa}, gen),
          Obb({Nob, Nob, Nob, Nob}, gen), Oab({Noa, Nob, Noa, Nob}, gen),
          Vaa({Nva, Noa, Nva, Noa}, gen), Vbb({Nvb, Nob, Nvb, Nob}, gen),
          Vab({Nva, Nob, Nva, Nob}, gen), Vba({Nvb, Noa, Nvb, Noa}, gen),
          Wab({Nva, Nvb, Noa, Nob}, gen), Xaa({Nva, Nva, Nva, Nva}, gen),
          Xbb({Nvb, Nvb, Nvb, Nvb}, gen), Xab({Nva, Nvb, Nva, Nvb}, gen),
          R2aa({Nva, Nva, Noa, Noa}, gen), R2bb({Nvb, Nvb, Nob, Nob}, gen),
          R2ab({Nva, Nvb, Noa, Nob}, gen);
      const bool use[4] = {skip != 0, skip != 1, skip != 2, skip != 3};
      // Two expected mixed blocks are kept: `wab` for the full kernel and `wab2` for the one that
      // takes only the mixed amplitudes.
      Arr waa = R2aa, wbb = R2bb, wab = R2ab, wab2 = R2ab;
      // same-spin blocks; `alpha` picks the opposite-spin ring's index order
      auto same = [&](Arr& W, Arr& T, Arr* Fo, Arr* Fv, Arr& O, Arr& V, Arr& X, int No, int Nv,
                      int Nom, int Nvm, bool alpha) {
        // The correction is added at every element, with a == b and i == j included, and no
        // antisymmetric fill follows. The entry values therefore stay in the result, unlike in the
        // spin-orbital check above.
        for (int j = 0; j < No; ++j)
          for (int i = 0; i < No; ++i)
            for (int b = 0; b < Nv; ++b)
              for (int a = 0; a < Nv; ++a) {
                double v = 0.0;
                // The null test drops both terms of the block at once, as the kernel must when it
                // gets a null pointer for it.
                for (int e = 0; e < Nv; ++e)
                  if (Fv) v += T(a, e, i, j) * (*Fv)(e, b) + (*Fv)(e, a) * T(e, b, i, j);
                for (int k = 0; k < No; ++k)
                  if (Fo) v -= T(a, b, i, k) * (*Fo)(k, j) + (*Fo)(k, i) * T(a, b, k, j);
                for (int c = 0; c < Nv; ++c)
                  for (int d = 0; d < Nv; ++d) v += 0.5 * T(c, d, i, j) * X(c, d, a, b);
                for (int k = 0; k < No; ++k)
                  for (int c = 0; c < Nv; ++c)
                    v -= T(a, c, i, k) * V(c, j, b, k) + T(c, b, k, j) * V(c, i, a, k) +
                         T(a, c, k, j) * V(c, i, b, k) + T(c, b, i, k) * V(c, j, a, k);
                // Nom and Nvm are the extents of the other spin. T2ab and Wab store alpha indices
                // first, so the alpha block reads T2ab(a, d, i, m) and the beta block T2ab(d, a,
                // m, i). Two direct terms enter with plus and the two with i and j exchanged with
                // minus. For Nob = 0 the alpha block gets nothing from this loop.
                for (int m = 0; m < Nom; ++m)
                  for (int d = 0; d < Nvm; ++d)
                    v += alpha ? T2ab(a, d, i, m) * Wab(b, d, j, m) + T2ab(b, d, j, m) * Wab(a, d, i, m) -
                                     T2ab(a, d, j, m) * Wab(b, d, i, m) - T2ab(b, d, i, m) * Wab(a, d, j, m)
                               : T2ab(d, a, m, i) * Wab(d, b, m, j) + T2ab(d, b, m, j) * Wab(d, a, m, i) -
                                     T2ab(d, a, m, j) * Wab(d, b, m, i) - T2ab(d, b, m, i) * Wab(d, a, m, j);
                for (int k = 0; k < No; ++k)
                  for (int l = 0; l < No; ++l) v += 0.5 * T(a, b, k, l) * O(k, l, i, j);
                W(a, b, i, j) += v;
              }
      };
      same(waa, T2aa, use[0] ? &Fooa : nullptr, use[2] ? &Fvva : nullptr, Oaa, Vaa, Xaa, Noa, Nva,
           Nob, Nvb, true);
      // The beta call exchanges the roles of the spins: blocks 1 and 3 are its Fock blocks, and
      // the alpha extents become those of the other spin.
      same(wbb, T2bb, use[1] ? &Foob : nullptr, use[3] ? &Fvvb : nullptr, Obb, Vbb, Xbb, Nob, Nvb,
           Noa, Nva, false);
      for (int j = 0; j < Nob; ++j)
        for (int i = 0; i < Noa; ++i)
          for (int b = 0; b < Nvb; ++b)
            for (int a = 0; a < Nva; ++a) {
              // `couple` holds the terms that read T2aa or T2bb, and `v` those that read T2ab.
              // They are kept apart because only the full kernel includes both.
              double v = 0.0, couple = 0.0;
              for (int e = 0; e < Nva; ++e)
                if (use[2]) v += T2ab(e, b, i, j) * Fvva(e, a);
              for (int f = 0; f < Nvb; ++f)
                if (use[3]) v += T2ab(a, f, i, j) * Fvvb(f, b);
              for (int k = 0; k < Noa; ++k)
                if (use[0]) v -= T2ab(a, b, k, j) * Fooa(k, i);
              for (int l = 0; l < Nob; ++l)
                if (use[1]) v -= T2ab(a, b, i, l) * Foob(l, j);
              // Here c is alpha and d is beta, so each pair occurs once and the ladder needs no
              // factor 0.5. The same holds for the sum over k and l below.
              for (int c = 0; c < Nva; ++c)
                for (int d = 0; d < Nvb; ++d) v += T2ab(c, d, i, j) * Xab(c, d, a, b);
              // The loop over beta l collects the rings that replace j, or i's partner, by a beta
              // orbital; the loop over alpha k below holds the matching alpha rings. With Nob = 0
              // neither runs, since j has no values.
              for (int l = 0; l < Nob; ++l) {
                for (int d = 0; d < Nvb; ++d) {
                  couple += T2bb(d, b, l, j) * Wab(a, d, i, l);
                  v -= T2ab(a, d, i, l) * Vbb(d, j, b, l);
                }
                for (int c = 0; c < Nva; ++c) v -= T2ab(c, b, i, l) * Vab(c, j, a, l);
              }
              for (int k = 0; k < Noa; ++k) {
                for (int c = 0; c < Nva; ++c) {
                  couple += T2aa(a, c, i, k) * Wab(c, b, k, j);
                  v -= T2ab(c, b, k, j) * Vaa(c, i, a, k);
                }
                for (int d = 0; d < Nvb; ++d) v -= T2ab(a, d, k, j) * Vba(d, i, b, k);
              }
              for (int k = 0; k < Noa; ++k)
                for (int l = 0; l < Nob; ++l) v += T2ab(a, b, k, l) * Oab(k, l, i, j);
              wab(a, b, i, j) += v + couple;
              wab2(a, b, i, j) += v;
            }
      // This copy must be taken before the full kernel runs, because that call changes R2ab in
      // place and the second kernel has to start from the same entry values.
      Arr ab2 = R2ab;
      const double* fo[2] = {use[0] ? Fooa.p() : nullptr, use[1] ? Foob.p() : nullptr};
      const double* fv[2] = {use[2] ? Fvva.p() : nullptr, use[3] ? Fvvb.p() : nullptr};
      expect_pool_use([&] {
        gk_u_ci_r2_t2(R2aa.p(), R2bb.p(), R2ab.p(), T2aa.p(), T2bb.p(), T2ab.p(), fo[0], fo[1],
                      fv[0], fv[1], Oaa.p(), Obb.p(), Oab.p(), Vaa.p(), Vbb.p(), Vab.p(), Vba.p(),
                      Wab.p(), Xaa.p(), Xbb.p(), Xab.p(), Noa, Nob, Nva, Nvb);
        gk_u_ci_r2ab_t2ab(ab2.p(), T2ab.p(), fo[0], fo[1], fv[0], fv[1], Oab.p(), Vaa.p(), Vbb.p(),
                          Vab.p(), Vba.p(), Xab.p(), Noa, Nob, Nva, Nvb);
      }, 0);
      EXPECT_LT(relative_difference(R2aa.v, waa.v), 1e-13);
      EXPECT_LT(relative_difference(R2bb.v, wbb.v), 1e-13);
      EXPECT_LT(relative_difference(R2ab.v, wab.v), 1e-13);
      EXPECT_LT(relative_difference(ab2.v, wab2.v), 1e-13);
    }
  }
}

}  // namespace
}  // namespace kelvane::gen_test
