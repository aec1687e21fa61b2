// UCI couplings of blocks two levels apart (double excitations through Raa,
// Rbb and Rab) and the alpha-beta transfers within a level. Both directions
// walk the lower determinant and insert the missing orbitals into its
// strings; the up member applies the transpose of the down member.
#include "correlation/incore/uci/strings.h"
#include "correlation/incore/uci/uci.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace uci;

// Same-spin double: two holes V > X and two particles Z > Y of spin S enter.
void double_same(double* out, const double* R, const double* in, int32_t noa, int32_t nob, int32_t nva, int32_t nvb,
                 int32_t la, int32_t lb, int S, bool down) {
  // (la, lb) names the larger block in both directions: down reads it from in and writes block lo,
  // which has two fewer excitations of spin S, while up reads lo and writes (la, lb). Results are
  // added to out, so the caller sets its starting values. A block that does not exist, or one with
  // fewer than two excitations of spin S, adds nothing.
  const int32_t no[2] = {noa, nob}, nv[2] = {nva, nvb}, l[2] = {la, lb};
  if (!fits(no, nv, l) || l[S] < 2) return;
  const int T = 1 - S;
  int32_t lo[2] = {la, lb};
  lo[S] -= 2;
  const int32_t q = l[S], os = no[S];
  // The two insertions climb from length q - 2 through q - 1 to q. No space of length q is needed,
  // because its ranks come out of the insertion lists of H1 and P1.
  Work w({{no[S], q - 2}, {no[S], q - 1}, {nv[S], q - 2}, {nv[S], q - 1}});
  const Space &H0 = w.sp[0], &H1 = w.sp[1], &P0 = w.sp[2], &P1 = w.sp[3];
  const Geo gl = geometry(no, nv, lo), gh = geometry(no, nv, l);
  for (int64_t ht = 0; ht < gl.CH[T]; ++ht)
    for (int32_t hs = 0; hs < H0.count; ++hs) {
      const int32_t* ve = H0.ins + static_cast<int64_t>(hs) * H0.nins() * 3;
      for (int32_t a = 0; a < H0.nins(); ++a, ve += 3) {
        const int32_t V = ve[1];
        const int32_t* xe = H1.ins + static_cast<int64_t>(ve[0]) * H1.nins() * 3;
        // Orbitals in ins ascend, so stopping at the first X not below V visits each hole pair
        // once. From an empty lower string with V = 3, X runs over 0, 1, 2.
        for (int32_t b = 0; b < H1.nins() && xe[1] < V; ++b, xe += 3) {
          const int32_t Xo = xe[1];
          // The exponent is the sum of the final positions of V and X. The gap ve[2] was counted
          // before X entered, and X lands below V and pushes it up by one, hence the extra 1.
          const double sh = sgn(ve[2] + xe[2] + 1);
          // The strings of spin T keep their ranks, but their strides depend on how many strings
          // spin S has, so lower indices need gl and upper ones gh.
          const int64_t hl = ht * gl.sH[T] + hs * gl.sH[S], hh = ht * gh.sH[T] + xe[0] * gh.sH[S];
          for (int64_t pt = 0; pt < gl.CP[T]; ++pt)
            for (int32_t ps = 0; ps < P0.count; ++ps) {
              const int64_t il = hl + pt * gl.sP[T] + ps * gl.sP[S];
              const int64_t ih0 = hh + pt * gh.sP[T];
              double acc = 0.0;
              // When down is set, in holds the upper block and il must not index it. That block
              // can be the smaller one: with 3 occupied and 3 virtual orbitals of spin S and q = 3
              // it has 1 hole and 1 particle string of that spin, against 3 and 3 in the lower
              // block.
              const double cin = down ? 0.0 : sh * in[il];
              const int32_t* ze = P0.ins + static_cast<int64_t>(ps) * P0.nins() * 3;
              for (int32_t c = 0; c < P0.nins(); ++c, ze += 3) {
                // Strings number particles from 0, while R counts the occupied orbitals first.
                // With os = 4, particle 1 is orbital 5 in R.
                const int32_t Z = os + ze[1];
                const int64_t VZ = pair(V, Z), XZ = pair(Xo, Z);
                const int32_t* ye = P1.ins + static_cast<int64_t>(ze[0]) * P1.nins() * 3;
                for (int32_t d = 0; d < P1.nins() && ye[1] < ze[1]; ++d, ye += 3) {
                  const int32_t Yo = os + ye[1];
                  // Coulomb minus exchange, (VZ|XY) - (VY|XZ), from the packed triangle of R. The
                  // phase follows the same rule as sh, so two empty lower strings give -1 for the
                  // holes and -1 for the particles, +1 together.
                  const double v =
                      sgn(ze[2] + ye[2] + 1) * (R[pair(VZ, pair(Xo, Yo))] - R[pair(pair(V, Yo), XZ)]);
                  const int64_t ih = ih0 + ye[0] * gh.sP[S];
                  if (down)
                    acc += v * in[ih];
                  else
                    out[ih] += v * cin;
                }
              }
              // Down gathers over ih and up scatters over it, both with the factor sh * v. A
              // change to the phase or the integral must reach both branches, or the two stop
              // being transposes.
              if (down) out[il] += sh * acc;
            }
        }
      }
    }
}

// Alpha-beta double: one hole and one particle of each spin enter.
void double_cross(double* out, const double* Rab, const double* in, int32_t noa, int32_t nob, int32_t nva,
                  int32_t nvb, int32_t la, int32_t lb, bool down) {
  // As in double_same, (la, lb) is the upper block in both directions. Each string gains a single
  // orbital, so no intermediate space is needed, and opposite spins have no exchange term.
  const int32_t no[2] = {noa, nob}, nv[2] = {nva, nvb}, l[2] = {la, lb};
  if (!fits(no, nv, l) || la < 1 || lb < 1) return;
  const int32_t lo[2] = {la - 1, lb - 1};
  Work w({{noa, la - 1}, {nob, lb - 1}, {nva, la - 1}, {nvb, lb - 1}});
  const Space &Ia = w.sp[0], &Ib = w.sp[1], &Pa = w.sp[2], &Pb = w.sp[3];
  const Geo gl = geometry(no, nv, lo), gh = geometry(no, nv, l);
  // A row of Rab runs over the alpha pairs, so its length comes from noa + nva. With 2 + 3
  // orbitals, o = 5 * 6 / 2 = 15.
  const int64_t nact = noa + nva, o = nact * (nact + 1) / 2;
  for (int32_t hb = 0; hb < Ib.count; ++hb)
    for (int32_t ha = 0; ha < Ia.count; ++ha) {
      const int64_t hl = hb * gl.sH[1] + ha * gl.sH[0];
      const int32_t* je = Ib.ins + static_cast<int64_t>(hb) * Ib.nins() * 3;
      for (int32_t a = 0; a < Ib.nins(); ++a, je += 3) {
        const int32_t* ie = Ia.ins + static_cast<int64_t>(ha) * Ia.nins() * 3;
        for (int32_t b = 0; b < Ia.nins(); ++b, ie += 3) {
          // The two holes enter different strings and neither shifts the other, so the gaps add up
          // without the extra 1 of double_same.
          const double sh = sgn(je[2] + ie[2]);
          const int64_t hh = je[0] * gh.sH[1] + ie[0] * gh.sH[0];
          const int32_t i = ie[1], j = je[1];
          for (int32_t pb = 0; pb < Pb.count; ++pb)
            for (int32_t pa = 0; pa < Pa.count; ++pa) {
              // The alpha particle rank has stride 1 in both blocks, so pa and ae[0] are added
              // without a factor.
              const int64_t il = hl + pb * gl.sP[1] + pa;
              double acc = 0.0;
              const double cin = down ? 0.0 : sh * in[il];
              const int32_t* be = Pb.ins + static_cast<int64_t>(pb) * Pb.nins() * 3;
              for (int32_t c = 0; c < Pb.nins(); ++c, be += 3) {
                // The beta pair must select the row and the alpha pair the column; swapping them
                // would read a different integral. The row stays fixed while the inner loop runs
                // over the alpha particles.
                const double* row = Rab + pair(nob + be[1], j) * o;
                const int64_t ih0 = hh + be[0] * gh.sP[1];
                const int32_t* ae = Pa.ins + static_cast<int64_t>(pa) * Pa.nins() * 3;
                for (int32_t d = 0; d < Pa.nins(); ++d, ae += 3) {
                  const double v = sgn(be[2] + ae[2]) * row[pair(noa + ae[1], i)];
                  if (down)
                    acc += v * in[ih0 + ae[0]];
                  else
                    out[ih0 + ae[0]] += v * cin;
                }
              }
              if (down) out[il] += sh * acc;
            }
        }
      }
    }
}

// Transfer within a level: a hole-particle pair of spin Y leaves, one of
// spin X arrives. (la, lb) is the in block.
void transfer(double* out, const double* Rab, const double* in, int32_t noa, int32_t nob, int32_t nva, int32_t nvb,
              int32_t la, int32_t lb, int X) {
  // Unlike the doubles above, (la, lb) here is the block being read. The target lo has one more
  // excitation of spin X and one fewer of Y, and both blocks must exist: for X = 0, block (1, 1)
  // feeds (2, 0).
  const int32_t no[2] = {noa, nob}, nv[2] = {nva, nvb}, l[2] = {la, lb};
  const int Y = 1 - X;
  if (!fits(no, nv, l) || l[Y] < 1) return;
  int32_t lo[2] = {la, lb};
  ++lo[X];
  --lo[Y];
  if (!fits(no, nv, lo)) return;
  // Spin X uses insertion lists and spin Y removal lists, both of the in block's strings. The
  // target ranks in those lists already number the strings of the out block.
  Work w({{no[X], l[X]}, {nv[X], l[X]}, {no[Y], l[Y]}, {nv[Y], l[Y]}});
  const Space &HX = w.sp[0], &PX = w.sp[1], &HY = w.sp[2], &PY = w.sp[3];
  const Geo gi = geometry(no, nv, l), go = geometry(no, nv, lo);
  const int64_t nact = noa + nva, o = nact * (nact + 1) / 2;
  const int32_t ox = no[X], oy = no[Y];
  // T[(j nv[Y] + b) no[X] nv[X] + i nv[X] + a] = (i a|j b)ab, formed once.
  const int64_t nxx = static_cast<int64_t>(no[X]) * nv[X];
  double* T = mem_take(nxx * no[Y] * nv[Y] + 1);
  // cross sorts out which spin supplies the row of Rab, so the loops that use T are the same for
  // both directions.
  for (int32_t j = 0; j < no[Y]; ++j)
    for (int32_t b = 0; b < nv[Y]; ++b)
      for (int32_t i = 0; i < no[X]; ++i)
        for (int32_t a = 0; a < nv[X]; ++a)
          T[(j * nv[Y] + b) * nxx + i * nv[X] + a] = cross(Rab, o, X, pair(ox + a, i), pair(oy + b, j));
  for (int32_t hy = 0; hy < HY.count; ++hy)
    for (int32_t hx = 0; hx < HX.count; ++hx) {
      const int64_t hin = hy * gi.sH[Y] + hx * gi.sH[X];
      const int32_t* je = HY.rem + static_cast<int64_t>(hy) * l[Y] * 3;
      for (int32_t a = 0; a < l[Y]; ++a, je += 3) {
        const int32_t* ie = HX.ins + static_cast<int64_t>(hx) * HX.nins() * 3;
        for (int32_t b = 0; b < HX.nins(); ++b, ie += 3) {
          // The position an orbital leaves equals the gap it would fall into on return, so removal
          // and insertion obey one phase rule, and the reverse transfer carries the same factor.
          const double sh = sgn(je[2] + ie[2]);
          const int64_t hout = je[0] * go.sH[Y] + ie[0] * go.sH[X];
          const int32_t i = ie[1], j = je[1];
          for (int32_t py = 0; py < PY.count; ++py)
            for (int32_t px = 0; px < PX.count; ++px) {
              const double c = sh * in[hin + py * gi.sP[Y] + px * gi.sP[X]];
              const int32_t* be = PY.rem + static_cast<int64_t>(py) * l[Y] * 3;
              for (int32_t d = 0; d < l[Y]; ++d, be += 3) {
                // With j, b and i fixed, the integrals for successive a are adjacent in T, and the
                // inner loop indexes them directly by the inserted particle.
                const double* row = T + (j * nv[Y] + be[1]) * nxx + i * nv[X];
                const double cb = sgn(be[2]) * c;
                const int64_t o0 = hout + be[0] * go.sP[Y];
                const int32_t* ae = PX.ins + static_cast<int64_t>(px) * PX.nins() * 3;
                for (int32_t e = 0; e < PX.nins(); ++e, ae += 3)
                  out[o0 + ae[0] * go.sP[X]] += sgn(ae[2]) * row[ae[1]] * cb;
              }
            }
        }
      }
    }
  mem_release(T);
}

}  // namespace

// Reads block (la, lb) and adds to block (la - 2, lb).
void icci_sigma_alpha_down_double(double* out, const double* Raa, const double* in, int32_t noa, int32_t nob,
                                  int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  double_same(out, Raa, in, noa, nob, nva, nvb, la, lb, 0, true);
}
void icci_sigma_beta_down_double(double* out, const double* Rbb, const double* in, int32_t noa, int32_t nob,
                                 int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  double_same(out, Rbb, in, noa, nob, nva, nvb, la, lb, 1, true);
}
// Reads block (la - 2, lb) and adds to block (la, lb); the arguments still name the upper block.
void icci_sigma_alpha_up_double(double* out, const double* Raa, const double* in, int32_t noa, int32_t nob,
                                int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  double_same(out, Raa, in, noa, nob, nva, nvb, la, lb, 0, false);
}
void icci_sigma_beta_up_double(double* out, const double* Rbb, const double* in, int32_t noa, int32_t nob,
                               int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  double_same(out, Rbb, in, noa, nob, nva, nvb, la, lb, 1, false);
}
// Reads block (la, lb) and adds to block (la - 1, lb - 1).
void icci_sigma_alpha_beta_down_double(double* out, const double* Rab, const double* in, int32_t noa, int32_t nob,
                                       int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  double_cross(out, Rab, in, noa, nob, nva, nvb, la, lb, true);
}
void icci_sigma_alpha_beta_up_double(double* out, const double* Rab, const double* in, int32_t noa, int32_t nob,
                                     int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  double_cross(out, Rab, in, noa, nob, nva, nvb, la, lb, false);
}
// Reads block (la, lb) and adds to block (la + 1, lb - 1).
void icci_sigma_beta_to_alpha(double* out, const double* Rab, const double* in, int32_t noa, int32_t nob,
                              int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  transfer(out, Rab, in, noa, nob, nva, nvb, la, lb, 0);
}
// Reads block (la, lb) and adds to block (la - 1, lb + 1), as the transpose of
// icci_sigma_beta_to_alpha called on that target block.
void icci_sigma_alpha_to_beta(double* out, const double* Rab, const double* in, int32_t noa, int32_t nob,
                              int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  transfer(out, Rab, in, noa, nob, nva, nvb, la, lb, 1);
}

}  // namespace kelvane
