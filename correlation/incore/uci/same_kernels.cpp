// UCI two-electron couplings within one block: hole pairs (oo|oo), particle
// pairs (vv|vv), and one hole with one particle (vo|vo), (vv|oo). A hole
// change moves a run of all particle indices, a particle change a run over
// all hole indices at stride NP.
#include <vector>

#include "correlation/incore/uci/strings.h"
#include "correlation/incore/uci/uci.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace uci;

// Every single replacement of string s of S (length q, with R the strings of
// length q-1): f(target, removed orbital, inserted orbital, phase).
template <class Fn>
inline void each_replacement(const Space& S, const Space& R, int32_t s, Fn&& fn) {
  // Going through the strings of length q - 1 lets the removed orbital come back, so the diagonal
  // terms are included, with phase +1. A string gives q * (n - q + 1) calls, 6 for q = 2 and n =
  // 4. Replacing 0 by 3 in {0, 2} removes at position 0 and inserts into {2} at gap 1, so the
  // phase is -1 and the target {2, 3}.
  const int32_t q = S.q;
  const int32_t* re = S.rem + static_cast<int64_t>(s) * q * 3;
  for (int32_t c = 0; c < q; ++c, re += 3) {
    const int32_t* ee = R.ins + static_cast<int64_t>(re[0]) * R.nins() * 3;
    for (int32_t a = 0; a < R.nins(); ++a, ee += 3) fn(ee[0], re[1], ee[1], sgn(c + ee[2]));
  }
}

// Every pair replacement of string s (x < y out, e < f in):
// fn(target, x, y, e, f, phase).
template <class Fn>
inline void each_pair_replacement(const Space& S, const Space& R1, const Space& R2, int32_t s, Fn&& fn) {
  // With q below 2 the loops are empty and fn is not called.
  const int32_t q = S.q;
  for (int32_t d = 0; d < q; ++d) {
    const int32_t* ye = S.rem + (static_cast<int64_t>(s) * q + d) * 3;
    for (int32_t c = 0; c < d; ++c) {
      // y leaves first and x sits below it, so position c means the same orbital in the shortened
      // string as in s.
      const int32_t* xe = R1.rem + (static_cast<int64_t>(ye[0]) * (q - 1) + c) * 3;
      const int32_t* fe = R2.ins + static_cast<int64_t>(xe[0]) * R2.nins() * 3;
      for (int32_t a = 0; a < R2.nins(); ++a, fe += 3) {
        const int32_t* ee = R1.ins + static_cast<int64_t>(fe[0]) * R1.nins() * 3;
        // f enters before e, and stopping at e < f counts each inserted pair once. The gap of f
        // was taken without e below it, which the extra 1 in the phase makes up for. Putting x and
        // y back gives gaps c and d - 1, an even exponent and phase +1.
        for (int32_t b = 0; b < R1.nins() && ee[1] < fe[1]; ++b, ee += 3)
          fn(ee[0], xe[1], ye[1], ee[1], fe[1], sgn(c + d + ee[2] + fe[2] + 1));
      }
    }
  }
}

// Hole changes (particles = false) or particle changes of a pair-kernel.
void pairs(double* out, const double* Raa, const double* Rbb, const double* Rab, const double* in, int32_t noa,
           int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb, bool particles) {
  // Each source string is scattered into its targets, diagonal included, and in is read again
  // after out has been written, so the two arrays must not overlap.
  const int32_t no[2] = {noa, nob}, nv[2] = {nva, nvb}, l[2] = {la, lb};
  if (!fits(no, nv, l)) return;
  const int32_t* n = particles ? nv : no;
  // Strings count holes or particles from 0, while the integral arrays list the occupied orbitals
  // first, so particle labels are shifted by the occupied count of their spin.
  const int32_t off[2] = {particles ? noa : 0, particles ? nob : 0};
  // For each spin the spaces of length l, l - 1 and l - 2 stand in the order the replacement
  // helpers take them. A negative length gives an empty space, and the tests on l below keep it
  // from being used.
  Work w({{n[0], la}, {n[0], la - 1}, {n[0], la - 2}, {n[1], lb}, {n[1], lb - 1}, {n[1], lb - 2}});
  const Space* A = w.sp;
  const Space* B = w.sp + 3;
  const Geo g = geometry(no, nv, l);
  const int64_t nact = noa + nva, o = nact * (nact + 1) / 2;
  const int64_t Ca = particles ? g.CP[0] : g.CH[0];
  const int64_t Cb = particles ? g.CP[1] : g.CH[1];
  const double* R[2] = {Raa, Rbb};
  // to and from are combined ranks of an alpha and a beta string, beta slower, of the kind being
  // changed. The strings of the other kind pass through unchanged, so one coefficient serves the
  // whole run.
  auto run = [&](int64_t to, int64_t from, double c) {
    if (!particles)
      vec_axpy(out + to * g.NP, in + from * g.NP, c, g.NP);
    else
      vec_axpy_strided(out + to, in + from, c, static_cast<int32_t>(g.NH), static_cast<int32_t>(g.NP),
                       static_cast<int32_t>(g.NP));
  };
  for (int32_t sb = 0; sb < Cb; ++sb)
    for (int32_t sa = 0; sa < Ca; ++sa) {
      const int64_t from = sb * Ca + sa;
      for (int X = 0; X < 2; ++X) {
        const Space* S = X == 0 ? A : B;
        if (l[X] < 2) continue;
        const int32_t ox = off[X];
        each_pair_replacement(S[0], S[1], S[2], X == 0 ? sa : sb,
                              [&](int32_t t, int32_t x, int32_t y, int32_t e, int32_t f, double ph) {
                                x += ox, y += ox, e += ox, f += ox;
                                // Same-spin pairs couple through (fy|ex) - (fx|ey). The labels
                                // must already carry the offset, as R covers occupied and virtual
                                // orbitals alike.
                                const double v = same(R[X], f, y, e, x) - same(R[X], f, x, e, y);
                                run(X == 0 ? sb * Ca + t : t * Ca + sa, from, ph * v);
                              });
      }
      // The opposite-spin part replaces one orbital in each string, so both spins need at least
      // one excitation.
      if (la < 1 || lb < 1) continue;
      each_replacement(B[0], B[1], sb, [&](int32_t tb, int32_t xb, int32_t eb, double pb) {
        // The beta replacement is the outer one because its pair selects a row of Rab, which then
        // serves all alpha replacements of the string.
        const double* row = Rab + pair(off[1] + eb, off[1] + xb) * o;
        each_replacement(A[0], A[1], sa, [&](int32_t ta, int32_t xa, int32_t ea, double pa) {
          run(tb * Ca + ta, from, pa * pb * row[pair(off[0] + ea, off[0] + xa)]);
        });
      });
    }
}

}  // namespace

void icci_sigma_same_hole_pairs(double* out, const double* Raa, const double* Rbb, const double* Rab,
                                const double* in, int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t la,
                                int32_t lb) {
  pairs(out, Raa, Rbb, Rab, in, noa, nob, nva, nvb, la, lb, false);
}

void icci_sigma_same_particle_pairs(double* out, const double* Raa, const double* Rbb, const double* Rab,
                                    const double* in, int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t la,
                                    int32_t lb) {
  pairs(out, Raa, Rbb, Rab, in, noa, nob, nva, nvb, la, lb, true);
}

void icci_sigma_same_hole_particle(double* out, const double* Raa, const double* Rbb, const double* Rab,
                                   const double* in, int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t la,
                                   int32_t lb) {
  // One hole and one particle change together here, each of either spin. A block without
  // excitations has neither and adds nothing.
  const int32_t no[2] = {noa, nob}, nv[2] = {nva, nvb}, l[2] = {la, lb};
  if (!fits(no, nv, l) || (la < 1 && lb < 1)) return;
  Work w({{noa, la}, {noa, la - 1}, {nva, la}, {nva, la - 1}, {nob, lb}, {nob, lb - 1}, {nvb, lb}, {nvb, lb - 1}});
  const Space* Hs[2] = {w.sp, w.sp + 4};
  const Space* Ps[2] = {w.sp + 2, w.sp + 6};
  const Geo g = geometry(no, nv, l);
  const int64_t nact = noa + nva, o = nact * (nact + 1) / 2;
  const double* R[2] = {Raa, Rbb};
  // Couplings of every hole replacement x -> e of spin hs with every particle
  // replacement y -> f of spin ps, formed once per call:
  // V[hs][ps][((x no[hs] + e) nv[ps] + y) nv[ps] + f].
  int64_t size[2][2], total = 0;
  for (int hs = 0; hs < 2; ++hs)
    for (int ps = 0; ps < 2; ++ps) {
      // A table stays empty when either spin has no excitation, and the loops further down skip
      // the same cases, so it is never read. With 2 occupied and 3 virtual orbitals a full table
      // has 2 * 2 * 3 * 3 = 36 entries.
      size[hs][ps] = (l[hs] >= 1 && l[ps] >= 1) ? int64_t{no[hs]} * no[hs] * nv[ps] * nv[ps] : 0;
      total += size[hs][ps];
    }
  double* vals = mem_take(total + 1);
  double* V[2][2];
  {
    double* at = vals;
    for (int hs = 0; hs < 2; ++hs)
      for (int ps = 0; ps < 2; ++ps) {
        V[hs][ps] = at;
        at += size[hs][ps];
        if (size[hs][ps] == 0) continue;
        const int32_t op = no[ps], nvp = nv[ps];
        for (int32_t x = 0; x < no[hs]; ++x)
          for (int32_t e = 0; e < no[hs]; ++e)
            for (int32_t y = 0; y < nvp; ++y)
              for (int32_t f = 0; f < nvp; ++f) {
                const int32_t Y = op + y, F = op + f;
                double v;
                if (ps == hs)
                  v = same(R[hs], F, e, Y, x) - same(R[hs], F, Y, e, x);
                else if (hs == 0)
                  v = -Rab[pair(F, Y) * o + pair(e, x)];
                else
                  v = -Rab[pair(e, x) * o + pair(F, Y)];
                // With 2 occupied and 3 virtual orbitals, x = 1, e = 0, y = 2, f = 1 lands at ((1
                // * 2 + 0) * 3 + 2) * 3 + 1 = 25.
                V[hs][ps][((x * no[hs] + e) * nvp + y) * nvp + f] = v;
              }
      }
  }
  for (int64_t hb = 0; hb < g.CH[1]; ++hb)
    for (int64_t ha = 0; ha < g.CH[0]; ++ha) {
      const int64_t h = hb * g.CH[0] + ha;
      for (int hs = 0; hs < 2; ++hs) {
        if (l[hs] < 1) continue;
        each_replacement(Hs[hs][0], Hs[hs][1], hs == 0 ? int32_t(ha) : int32_t(hb),
                         [&](int32_t th, int32_t x, int32_t e, double phh) {
                           // One spin's hole string is replaced and the other keeps its rank, so
                           // each replacement maps one row of NP values in in to one row in out.
                           const int64_t h2 = hs == 0 ? hb * g.CH[0] + th : th * g.CH[0] + ha;
                           const double* ch = in + h * g.NP;
                           double* o2 = out + h2 * g.NP;
                           // alpha stage: A then X1; beta stage: X2 then B
                           for (int k = 0; k < 2; ++k) {
                             // k = 0 pairs the hole with a particle of its own spin and k = 1 with
                             // one of the other spin, for either hs. Both passes add to the same
                             // row o2.
                             const int ps = hs == 0 ? k : 1 - k;
                             if (l[ps] < 1) continue;
                             const int32_t nvp = nv[ps], q = l[ps];
                             const double* tab = V[hs][ps] + (x * no[hs] + e) * nvp * nvp;
                             const Space& P = Ps[ps][0];
                             const Space& P1 = Ps[ps][1];
                             const int64_t stride = ps == 0 ? 1 : g.CP[0];
                             for (int64_t pb = 0; pb < g.CP[1]; ++pb)
                               for (int64_t pa = 0; pa < g.CP[0]; ++pa) {
                                 const int64_t p = pb * g.CP[0] + pa;
                                 const double c = phh * ch[p];
                                 const int64_t s = ps == 0 ? pa : pb;
                                 // ob is the target with the changing string at rank 0, and stride
                                 // steps through that string. With CP[0] = 3, pa = 2 and a beta
                                 // target of rank 4, the offset is 2 + 4 * 3 = 14.
                                 double* ob = o2 + (ps == 0 ? pb * g.CP[0] : pa);
                                 const int32_t* re = P.rem + s * q * 3;
                                 for (int32_t cc = 0; cc < q; ++cc, re += 3) {
                                   // The replacement is written out here instead of calling
                                   // each_replacement, so that the integral row and the removal
                                   // phase are set once per removed particle.
                                   const double* row = tab + re[1] * nvp;
                                   const double cr = sgn(cc) * c;
                                   const int32_t* ee = P1.ins + static_cast<int64_t>(re[0]) * P1.nins() * 3;
                                   for (int32_t a2 = 0; a2 < P1.nins(); ++a2, ee += 3)
                                     ob[ee[0] * stride] += sgn(ee[2]) * row[ee[1]] * cr;
                                 }
                               }
                           }
                         });
      }
    }
  mem_release(vals);
}

}  // namespace kelvane
