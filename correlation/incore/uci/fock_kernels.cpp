// UCI Fock terms: couplings one hole-particle pair apart, hole and particle
// replacements within a block, and the orbital-energy denominators.
#include <algorithm>
#include <cmath>

#include "correlation/incore/uci/strings.h"
#include "correlation/incore/uci/uci.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace uci;

// Fock coupling between block l (higher) and the block with one hole-particle
// pair less of spin X: down gathers into the lower block, up scatters.
void fock_updown(double* out, const double* F, const double* in, int32_t noa, int32_t nob, int32_t nva, int32_t nvb,
                 int32_t la, int32_t lb, int X, bool down) {
  const int32_t no[2] = {noa, nob}, nv[2] = {nva, nvb}, l[2] = {la, lb};
  // With l[X] at 0 there is no lower block to couple to, and lo[X] would drop to -1 below. The
  // call then returns with out untouched, as it does when fits rejects the block.
  if (!fits(no, nv, l) || l[X] < 1) return;
  int32_t lo[2] = {la, lb};
  --lo[X];
  const int Y = 1 - X;
  // Both spaces hold the strings of the lower level lo[X]. Down and up alike loop over lower
  // strings and reach a higher string only through the index stored with an insertion.
  Work w({{no[X], lo[X]}, {nv[X], lo[X]}});
  const Space& H = w.sp[0];
  const Space& P = w.sp[1];
  // The Y strings are the same in both blocks, so hy and py serve for both. Their strides differ,
  // because the number of X strings changes with the level, so lower offsets must use gl and
  // higher ones gh.
  const Geo gl = geometry(no, nv, lo), gh = geometry(no, nv, l);
  // Strings number particles from 0, while F places them after the holes: with no[X] = 3, particle
  // 2 is orbital 5.
  const int32_t off = no[X];
  for (int64_t hy = 0; hy < gl.CH[Y]; ++hy)
    for (int32_t hx = 0; hx < H.count; ++hx)
      for (int32_t a = 0; a < H.nins(); ++a) {
        // An insertion entry is three integers: the index of the resulting string one level up,
        // the orbital put in, and the parity of the sign.
        const int32_t* e = H.ins + (static_cast<int64_t>(hx) * H.nins() + a) * 3;
        const int32_t i = e[1];
        const double sh = sgn(e[2]);
        const int64_t hl = hy * gl.sH[Y] + hx * gl.sH[X], hh = hy * gh.sH[Y] + e[0] * gh.sH[X];
        for (int64_t py = 0; py < gl.CP[Y]; ++py)
          for (int32_t px = 0; px < P.count; ++px) {
            const int64_t il = hl + py * gl.sP[Y] + px * gl.sP[X];
            const int64_t ih0 = hh + py * gh.sP[Y];
            const int32_t* f = P.ins + static_cast<int64_t>(px) * P.nins() * 3;
            // The two branches use the same signs and F elements with source and target exchanged.
            // A change to one must be mirrored in the other, or up is no longer the transpose of
            // down.
            if (down) {
              double acc = 0.0;
              for (int32_t b = 0; b < P.nins(); ++b, f += 3)
                acc += sgn(f[2]) * F[pair(off + f[1], i)] * in[ih0 + f[0] * gh.sP[X]];
              out[il] += sh * acc;
            } else {
              const double c = sh * in[il];
              for (int32_t b = 0; b < P.nins(); ++b, f += 3)
                out[ih0 + f[0] * gh.sP[X]] += sgn(f[2]) * F[pair(off + f[1], i)] * c;
            }
          }
      }
}

// Hole (particles = false) or particle replacements of spin X within block l.
void fock_same(double* out, const double* F, const double* in, const int32_t* no, const int32_t* nv, const int32_t* l,
               int X, bool particles) {
  const int32_t q = l[X];
  // A level of 0 leaves no orbital to replace, and the space of q - 1 orbitals requested below
  // would have a negative size.
  if (q < 1) return;
  const int32_t n = particles ? nv[X] : no[X], off = particles ? no[X] : 0;
  Work w({{n, q}, {n, q - 1}});
  const Space& S = w.sp[0];
  const Space& R = w.sp[1];
  const Geo g = geometry(no, nv, l);
  const double sign = particles ? 1.0 : -1.0;
  // Hole strings change: runs of NP over the particles; particle strings
  // change: runs over the NH hole indices at stride NP.
  const int64_t stride = particles ? g.sP[X] : g.sH[X];
  const int64_t Y = 1 - X;
  const int64_t other_count = particles ? g.CP[Y] : g.CH[Y];
  const int64_t other_stride = particles ? g.sP[Y] : g.sH[Y];
  for (int64_t oy = 0; oy < other_count; ++oy)
    for (int32_t s = 0; s < S.count; ++s)
      for (int32_t c = 0; c < q; ++c) {
        // A replacement is a removal into R followed by an insertion back into S. The removed x is
        // itself among the insertions, so the diagonal elements of F are applied here too. For n =
        // 3 and q = 2, {0,2} without 0 is {2}; inserting 0 or 1 gives {0,2} again or {1,2}.
        const int32_t* r = S.rem + (static_cast<int64_t>(s) * q + c) * 3;
        const int32_t x = r[1];
        const int32_t* e = R.ins + static_cast<int64_t>(r[0]) * R.nins() * 3;
        for (int32_t a = 0; a < R.nins(); ++a, e += 3) {
          const double coef = sign * sgn(c + e[2]) * F[pair(off + e[1], off + x)];
          // Only the changing string differs between from and to. oy fixes the Y string of the
          // same kind, and the axpy below runs over all strings of the other kind at once.
          const int64_t from = oy * other_stride + s * stride, to = oy * other_stride + e[0] * stride;
          if (!particles)
            vec_axpy(out + to, in + from, coef, g.NP);
          else
            vec_axpy_strided(out + to, in + from, coef, static_cast<int32_t>(g.NH), static_cast<int32_t>(g.NP),
                             static_cast<int32_t>(g.NP));
        }
      }
}

}  // namespace

// la and lb name the higher block, which in holds; out is the block with one alpha pair less.
void icci_sigma_alpha_down_fock(double* out, const double* Ha, const double* in, int32_t noa, int32_t nob,
                                int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  fock_updown(out, Ha, in, noa, nob, nva, nvb, la, lb, 0, true);
}
void icci_sigma_beta_down_fock(double* out, const double* Hb, const double* in, int32_t noa, int32_t nob, int32_t nva,
                               int32_t nvb, int32_t la, int32_t lb) {
  fock_updown(out, Hb, in, noa, nob, nva, nvb, la, lb, 1, true);
}
// la and lb still name the higher block, although it is now out; in has the size of the lower one.
void icci_sigma_alpha_up_fock(double* out, const double* Ha, const double* in, int32_t noa, int32_t nob, int32_t nva,
                              int32_t nvb, int32_t la, int32_t lb) {
  fock_updown(out, Ha, in, noa, nob, nva, nvb, la, lb, 0, false);
}
void icci_sigma_beta_up_fock(double* out, const double* Hb, const double* in, int32_t noa, int32_t nob, int32_t nva,
                             int32_t nvb, int32_t la, int32_t lb) {
  fock_updown(out, Hb, in, noa, nob, nva, nvb, la, lb, 1, false);
}

void icci_sigma_same_hole_fock(double* out, const double* Ha, const double* Hb, const double* in, int32_t noa,
                               int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  const int32_t no[2] = {noa, nob}, nv[2] = {nva, nvb}, l[2] = {la, lb};
  if (!fits(no, nv, l)) return;
  // Both spins add to the same out, and a spin at level 0 simply contributes nothing. out must not
  // overlap in, since fock_same keeps reading in after it has started to update out.
  fock_same(out, Ha, in, no, nv, l, 0, false);
  fock_same(out, Hb, in, no, nv, l, 1, false);
}

void icci_sigma_same_particle_fock(double* out, const double* Ha, const double* Hb, const double* in, int32_t noa,
                                   int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  const int32_t no[2] = {noa, nob}, nv[2] = {nva, nvb}, l[2] = {la, lb};
  if (!fits(no, nv, l)) return;
  fock_same(out, Ha, in, no, nv, l, 0, true);
  fock_same(out, Hb, in, no, nv, l, 1, true);
}

void icci_apply_denominator(double* out, const double* in, const double* Ha, const double* Hb, double E, int32_t noa,
                            int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  const int32_t no[2] = {noa, nob}, nv[2] = {nva, nvb}, l[2] = {la, lb};
  if (!fits(no, nv, l)) return;
  Work w({{noa, la}, {nva, la}, {nob, lb}, {nvb, lb}});
  const Geo g = geometry(no, nv, l);
  // Orbital-energy sums of every string: holes negative, particles positive.
  const int64_t nsum = g.CH[0] + g.CP[0] + g.CH[1] + g.CP[1];
  double* sums = mem_take(nsum);
  // One buffer holds four consecutive ranges: alpha holes, alpha particles, beta holes, beta
  // particles. With 4, 6 and 3 strings in the first three, they start at 0, 4, 10 and 13.
  double* hs[2] = {sums, sums + g.CH[0] + g.CP[0]};
  double* ps[2] = {sums + g.CH[0], sums + g.CH[0] + g.CP[0] + g.CH[1]};
  const double* F[2] = {Ha, Hb};
  for (int X = 0; X < 2; ++X) {
    const Space& H = w.sp[2 * X];
    const Space& P = w.sp[2 * X + 1];
    for (int32_t s = 0; s < H.count; ++s) {
      double d = 0.0;
      for (int32_t k = 0; k < l[X]; ++k) {
        const int32_t i = H.el[static_cast<int64_t>(s) * l[X] + k];
        d -= F[X][pair(i, i)];
      }
      hs[X][s] = d;
    }
    for (int32_t s = 0; s < P.count; ++s) {
      double d = 0.0;
      for (int32_t k = 0; k < l[X]; ++k) {
        const int32_t x = no[X] + P.el[static_cast<int64_t>(s) * l[X] + k];
        d += F[X][pair(x, x)];
      }
      ps[X][s] = d;
    }
  }
  // Denominators closer to 0 than 1e-3 are clamped to +-1e-3 so that the
  // result stays finite for (near-)degenerate determinants.
  constexpr double kMin = 1e-3;
  // at just counts upward, so the loop nest must follow the storage order of the block: beta holes
  // outermost, then alpha holes, beta particles, and alpha particles innermost.
  int64_t at = 0;
  for (int64_t hb = 0; hb < g.CH[1]; ++hb)
    for (int64_t ha = 0; ha < g.CH[0]; ++ha)
      for (int64_t pb = 0; pb < g.CP[1]; ++pb) {
        // One alpha hole at -0.5, one alpha particle at 0.2, no beta pair and E = -0.3 give base =
        // 0.5 + 0.3 = 0.8 and d = 1.0.
        const double base = hs[1][hb] + hs[0][ha] + ps[1][pb] - E;
        for (int64_t pa = 0; pa < g.CP[0]; ++pa, ++at) {
          double d = base + ps[0][pa];
          // The negated comparison also catches a NaN, which becomes +1e-3 because d < 0 is false
          // for it. An exact 0 becomes +1e-3 as well, and -0.0004 becomes -1e-3.
          if (!(std::fabs(d) >= kMin)) d = d < 0 ? -kMin : kMin;
          out[at] -= in[at] / d;
        }
      }
  mem_release(sums);
}

}  // namespace kelvane
