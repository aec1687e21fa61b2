// Two-centre two-electron blocks: radial values per shell combination, the
// angular assembly along the bond axis, four-index rotation with the chain
// rule, and insertion into the packed layouts.
#include "qmmodel/twocentre_eri.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "linalg/print.h"
#include "linalg/vector.h"
#include "nddo/axial_blocks.h"
#include "nddo/four_l_tensors.h"
#include "qmmodel/bond_frame.h"
#include "qmmodel/packed_tensor.h"
#include "qmmodel/radial.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// out[i c + k] (+)= sum_j R[k][j] in[j n + i]: turns the slowest index of
// a block of n c doubles and makes it the fastest.
template <int C>
void turn_fixed(const double* in, double* out, const double* R, int32_t n, int32_t acc) {
  // Each column is gathered into x before the product. Input and output must not overlap, since
  // out is written in another index order while in is still being read.
  for (int32_t i = 0; i < n; ++i) {
    double x[C];
    for (int j = 0; j < C; ++j) x[j] = in[j * n + i];
    double* o = out + i * C;
    for (int k = 0; k < C; ++k) {
      double s = 0.0;
      for (int j = 0; j < C; ++j) s += R[k * C + j] * x[j];
      if (acc)
        o[k] += s;
      else
        o[k] = s;
    }
  }
}

// Picks the routine with the fixed size 2l + 1. The default case is l = 3, so degrees must stay
// within 0..3.
void turn(const double* in, double* out, const double* R, int32_t l, int32_t n, int32_t acc) {
  switch (l) {
    case 0: turn_fixed<1>(in, out, R, n, acc); break;
    case 1: turn_fixed<3>(in, out, R, n, acc); break;
    case 2: turn_fixed<5>(in, out, R, n, acc); break;
    default: turn_fixed<7>(in, out, R, n, acc); break;
  }
}

// Symmetric packed index of two axes or derivatives: (2, 0) and (0, 2) both give 3.
inline int32_t packed(int32_t c, int32_t d) { return c > d ? c * (c + 1) / 2 + d : d * (d + 1) / 2 + c; }

// The four steps of the rotation with nd first and (second) nd(nd+1)/2
// second derivatives; scratch holds as many blocks as the data.
void rotate4(double* V, double* D, double* S, const double* const* R, const int32_t* l, int32_t nd, bool second,
             double* scratch) {
  // The block has the l4 index slowest and the l1 index fastest. Each step turns the slowest index
  // and makes it the fastest, so going through R[3], R[2], R[1], R[0] restores the index order
  // after four steps.
  const int32_t sz = (2 * l[0] + 1) * (2 * l[1] + 1) * (2 * l[2] + 1) * (2 * l[3] + 1);
  const int32_t ns = second ? nd * (nd + 1) / 2 : 0;
  double* a[3] = {V, D, S};
  // The scratch area mirrors the data: one value block, then nd first-derivative blocks, then the
  // second-derivative blocks.
  double* b[3] = {scratch, scratch + sz, scratch + int64_t{1 + nd} * sz};
  for (int32_t step = 0; step < 4; ++step) {
    const int32_t p = 3 - step, lp = l[p], c = 2 * lp + 1, m = c * c, n = sz / c;
    const double* Rp = R[p];
    // Before the first step the block does not depend on the rotation, so its derivatives are
    // zero. They are skipped rather than read, and callers need not initialise D and S.
    const bool have = step > 0;
    for (int32_t q = 0, cc = 0; cc < nd; ++cc)
      for (int32_t dd = 0; dd <= cc && ns; ++dd, ++q) {
        double* o = b[2] + int64_t{q} * sz;
        if (have) {
          // Second derivative of R x: R x_cd + R_c x_d + R_d x_c + R_cd x. With cc = dd the middle
          // lines add the same term twice, as the product rule demands.
          turn(a[2] + int64_t{q} * sz, o, Rp, lp, n, 0);
          turn(a[1] + int64_t{dd} * sz, o, Rp + (1 + cc) * m, lp, n, 1);
          turn(a[1] + int64_t{cc} * sz, o, Rp + (1 + dd) * m, lp, n, 1);
          // The second-derivative matrices start at matrix 4, after the rotation and three first
          // derivatives, and that offset does not change with nd.
          turn(a[0], o, Rp + (4 + q) * m, lp, n, 1);
        } else {
          turn(a[0], o, Rp + (4 + q) * m, lp, n, 0);
        }
      }
    for (int32_t cc = 0; cc < nd; ++cc) {
      double* o = b[1] + int64_t{cc} * sz;
      if (have) {
        turn(a[1] + int64_t{cc} * sz, o, Rp, lp, n, 0);
        turn(a[0], o, Rp + (1 + cc) * m, lp, n, 1);
      } else {
        turn(a[0], o, Rp + (1 + cc) * m, lp, n, 0);
      }
    }
    turn(a[0], b[0], Rp, lp, n, 0);
    // Data and scratch change roles after each step. The number of steps has to stay even, or the
    // result would end up in the scratch area.
    std::swap(a[0], b[0]);
    std::swap(a[1], b[1]);
    std::swap(a[2], b[2]);
  }
  // Four steps: the data are back in the caller's arrays.
}

// Geometry of one call: distance record and rotation matrices.
struct Geometry {
  // dr is the gradient of r with respect to X_A - X_B and d2r its second derivatives, packed xx,
  // xy, yy, xz, yz, zz. The order given to geometry() decides how far they are requested.
  double r, dr[3], d2r[6];
  QmBondRotations rot;
};

// Requests the rotations for all degrees up to lmax in one go, so lmax must cover every shell the
// caller will loop over.
void geometry(Geometry* g, const double* xa, const double* xb, int32_t lmax, int32_t order) {
  const double d[3] = {xa[0] - xb[0], xa[1] - xb[1], xa[2] - xb[2]};
  qm_eval_distance(&g->r, g->dr, g->d2r, d, order);
  assert(g->r > 0.0 && "two atoms at one position");
  qm_bond_rotations(&g->rot, d, lmax, order);
}

// Scratch of one builder call, for blocks up to 7^4 doubles.
struct Work {
  // 2401 = 7^4 is the block of four l = 3 shells. Smaller combinations use the front of each area,
  // with their derivative blocks spaced by their own size and not by kBlock.
  static constexpr int32_t kBlock = 2401;
  double* base;
  double *B0, *B1, *B2, *V, *D, *S, *V1, *E, *rot, *out;
  explicit Work() {
    // One allocation backs all the areas, and the destructor releases it through base. The calls
    // below hand out 33 of the 40 blocks.
    base = mem_take<double>(int64_t{kBlock} * 40);
    double* p = base;
    auto take = [&](int32_t blocks) {
      double* q = p;
      p += int64_t{blocks} * kBlock;
      return q;
    };
    B0 = take(1); B1 = take(1); B2 = take(1);
    V = take(1); D = take(3); S = take(6);
    V1 = take(1); E = take(3);
    // Ten blocks are what rotate4 needs with second derivatives over three axes: 1 + 3 + 6.
    rot = take(10);
    out = take(6);
  }
  ~Work() { mem_release(base); }
};

// Section of the chain rule: from the bond-frame blocks B0 (values), B1,
// B2 (radial derivatives) the molecular-frame output blocks of the order.
int32_t chain_rule(Work& w, const Geometry& g, const int32_t* l, int32_t order) {
  // The rotated block is a product of rotations, which depend on the direction, and a bond-frame
  // block, which depends on r. Each part is differentiated separately and then combined through dr
  // and d2r. Returns the number of blocks left in w.out: 1, 3 or 6.
  const int32_t sz = (2 * l[0] + 1) * (2 * l[1] + 1) * (2 * l[2] + 1) * (2 * l[3] + 1);
  const double* R[4] = {g.rot.rotation[l[0]], g.rot.rotation[l[1]], g.rot.rotation[l[2]], g.rot.rotation[l[3]]};
  if (order == 0) {
    vec_copy(w.out, w.B0, sz);
    rotate4(w.out, nullptr, nullptr, R, l, 0, false, w.rot);
    return 1;
  }
  // rotate4 works in place, so values and first radial derivatives are copied to V and V1 before
  // they are turned.
  vec_copy(w.V, w.B0, sz);
  vec_copy(w.V1, w.B1, sz);
  if (order == 1) {
    rotate4(w.V, w.D, nullptr, R, l, 3, false, w.rot);
    rotate4(w.V1, nullptr, nullptr, R, l, 0, false, w.rot);
    for (int32_t c = 0; c < 3; ++c) {
      double* o = w.out + int64_t{c} * sz;
      const double* d = w.D + int64_t{c} * sz;
      // Angular part from the rotation derivatives plus the radial part dr[c] times the rotated
      // B1.
      for (int32_t i = 0; i < sz; ++i) o[i] = d[i] + g.dr[c] * w.V1[i];
    }
    return 3;
  }
  rotate4(w.V, w.D, w.S, R, l, 3, true, w.rot);
  // E receives the rotation derivatives of the turned B1 block, needed for the mixed
  // radial-angular terms.
  rotate4(w.V1, w.E, nullptr, R, l, 3, false, w.rot);
  // B2 is turned without a copy and is therefore spent afterwards; the builders fill it again for
  // each shell combination.
  rotate4(w.B2, nullptr, nullptr, R, l, 0, false, w.rot);
  for (int32_t c = 0; c < 3; ++c)
    for (int32_t d = 0; d <= c; ++d) {
      const int32_t q = packed(c, d);
      double* o = w.out + int64_t{q} * sz;
      const double* s = w.S + int64_t{q} * sz;
      const double* ec = w.E + int64_t{c} * sz;
      const double* ed = w.E + int64_t{d} * sz;
      const double uc = g.dr[c], ud = g.dr[d], ucd = uc * ud, h = g.d2r[q];
      // Five terms: the second derivative of the rotations, two mixed terms, the radial second
      // derivative times dr dr, and the first radial derivative times the curvature d2r of the
      // distance.
      for (int32_t i = 0; i < sz; ++i)
        o[i] = s[i] + ud * ec[i] + uc * ed[i] + ucd * w.B2[i] + h * w.V1[i];
    }
  return 6;
}

// Radial values of a shell combination: value, first, second arrays.
struct Radial {
  // One row each for values, first and second derivatives. The rows are filled in the order in
  // which the angular assembly expects its terms.
  double f[3][256];
  double* first(int32_t order) { return order >= 1 ? f[1] : nullptr; }
};

}  // namespace

void qm_rotate_block4(double* block, const double* r1, const double* r2, const double* r3, const double* r4,
                      int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
  qm_rotate_block4_first(block, nullptr, r1, r2, r3, r4, l1, l2, l3, l4, 0);
}

void qm_rotate_block4_first(double* block, double* first, const double* r1, const double* r2, const double* r3,
                            const double* r4, int32_t l1, int32_t l2, int32_t l3, int32_t l4, int32_t nd) {
  const int32_t l[4] = {l1, l2, l3, l4};
  const double* R[4] = {r1, r2, r3, r4};
  // A negative or zero count means values only; first is then not touched.
  if (nd < 1) nd = 0;
  const int64_t sz = int64_t{2 * l1 + 1} * (2 * l2 + 1) * (2 * l3 + 1) * (2 * l4 + 1);
  double* scratch = mem_take<double>(sz * (1 + nd));
  rotate4(block, first, nullptr, R, l, nd, false, scratch);
  mem_release(scratch);
}

void qm_rotate_block4_second(double* block, double* first, double* second, const double* r1, const double* r2,
                             const double* r3, const double* r4, int32_t l1, int32_t l2, int32_t l3, int32_t l4,
                             int32_t nd) {
  const int32_t l[4] = {l1, l2, l3, l4};
  const double* R[4] = {r1, r2, r3, r4};
  if (nd < 1) nd = 0;
  const int64_t sz = int64_t{2 * l1 + 1} * (2 * l2 + 1) * (2 * l3 + 1) * (2 * l4 + 1);
  // Room for the values, nd first and nd(nd+1)/2 second-derivative blocks: 10 blocks for nd = 3.
  double* scratch = mem_take<double>(sz * (1 + nd + nd * (nd + 1) / 2));
  rotate4(block, first, second, R, l, nd, true, scratch);
  mem_release(scratch);
}

int64_t qm_twocentre_eri_block_size(int32_t l1max, int32_t l2max, int32_t l3max, int32_t l4max,
                                    int32_t first_pair, int32_t second_pair) {
  // A symmetric pair is counted as packed functions of its second set alone: l2max = l4max = 1
  // without general pairs gives 10 * 10 = 100 elements, whatever l1max and l3max are.
  const int64_t n1 = (l1max + 1) * (l1max + 1), n2 = (l2max + 1) * (l2max + 1);
  const int64_t n3 = (l3max + 1) * (l3max + 1), n4 = (l4max + 1) * (l4max + 1);
  const int64_t pa = first_pair ? n1 * n2 : n2 * (n2 + 1) / 2;
  const int64_t pb = second_pair ? n3 * n4 : n4 * (n4 + 1) / 2;
  return pa * pb;
}

// Walks the shell combinations, evaluates one radial function per (k, j, m) term, assembles the
// bond-frame block, turns it with chain_rule and copies it into the packed tensor. Entries are
// read consecutively, so their order is fixed by the loops here.
void qm_build_twocentre_eri_block(double* tensor, const double* xa, const double* xb,
                                  const QmPairFunction* entries, const double* ea1, const double* ea2,
                                  const double* eb3, const double* eb4, const double* wa, const double* wb,
                                  double rc, int32_t l1max, int32_t l2max, int32_t l3max, int32_t l4max,
                                  int32_t first_pair, int32_t second_pair, int32_t orientation, int32_t order) {
  // A negative degree means an empty shell set, and the tensor is left untouched.
  if (l1max < 0 || l2max < 0 || l3max < 0 || l4max < 0) return;
  if (second_pair && !first_pair) {
    std::printf("\n two-centre two-electron block: an unsymmetric second pair needs an unsymmetric first pair\n");
    run_fatal_stop();
  }
  const int32_t N1 = (l1max + 1) * (l1max + 1), N2 = (l2max + 1) * (l2max + 1);
  const int32_t N3 = (l3max + 1) * (l3max + 1), N4 = (l4max + 1) * (l4max + 1);
  const int64_t S = qm_twocentre_eri_block_size(l1max, l2max, l3max, l4max, first_pair, second_pair);
  Geometry g;
  geometry(&g, xa, xb, std::max(std::max(l1max, l2max), std::max(l3max, l4max)), order);
  // Positions of the multipole weights of each shell pair.
  int32_t offa[4][4] = {}, offb[4][4] = {};
  // The weights wa lie one pair after the other with min(l1, l2) + 1 values each. For a symmetric
  // pair up to l = 1 the offsets are 0 for (0,0), 1 for (0,1) and 2 for (1,1), four weights in
  // total.
  for (int32_t l2 = 0, n = 0; l2 <= l2max; ++l2)
    for (int32_t l1 = 0; l1 <= (first_pair ? l1max : l2); ++l1) {
      offa[l1][l2] = n;
      n += std::min(l1, l2) + 1;
    }
  for (int32_t l4 = 0, n = 0; l4 <= l4max; ++l4)
    for (int32_t l3 = 0; l3 <= (second_pair ? l3max : l4); ++l3) {
      offb[l3][l4] = n;
      n += std::min(l3, l4) + 1;
    }
  // The screened Coulomb function is told whether both pairs are symmetric; one general pair is
  // enough to switch to mode 0.
  const int32_t coulomb_mode = (first_pair || second_pair) ? 0 : 1;
  Work w;
  Radial rad;
  const QmPairFunction* e = entries;
  for (int32_t l4 = 0; l4 <= l4max; ++l4)
    for (int32_t l3 = 0; l3 <= (second_pair ? l3max : l4); ++l3)
      for (int32_t l2 = 0; l2 <= l2max; ++l2)
        for (int32_t l1 = 0; l1 <= (first_pair ? l1max : l2); ++l1) {
          double F = 1.0;
          // Only ea1 is tested, so the four exponent tables must be passed together. The mean flag
          // of the first entry applies to the whole shell combination.
          if (ea1 != nullptr && e->mean != 0) {
            const double za = ea1[l1] + ea2[l2], zb = eb3[l3] + eb4[l4];
            // Sums of the two shell exponents on each atom are combined as za zb / (za + zb): four
            // exponents of 1 give 2 * 2 / 4 = 1.
            F = za * zb / (za + zb);
          }
          // Radial values in the order of the angular assembly.
          const int32_t a0 = std::abs(l1 - l2), b0 = std::abs(l3 - l4), top = l1 + l2 + l3 + l4;
          int32_t v = 0;
          // Terms are ordered by the total multipole order lt = k + j, then by k, then by m. For
          // l1 = l2 = 1 and l3 = l4 = 0 this leaves (k, j) = (0, 0) and (2, 0), hence two entries.
          for (int32_t lt = a0 + b0; lt <= top; lt += 2)
            for (int32_t k = a0; k <= l1 + l2; k += 2) {
              const int32_t j = lt - k;
              // The k loop ignores the range of the other pair, so combinations whose j the pair
              // (l3, l4) cannot form are dropped here and use no entry.
              if (j < b0 || j > l3 + l4) continue;
              for (int32_t m = 0; m <= std::min(k, j); ++m, ++v) {
                double* f1 = order >= 1 ? &rad.f[1][v] : nullptr;
                double* f2 = order >= 2 ? &rad.f[2][v] : nullptr;
                // The monopole-monopole term takes the screened Coulomb form without any weights;
                // all higher orders are damped multipoles scaled by the product of both pairs'
                // weights.
                if (lt == 0) {
                  qm_eval_radial_screened_coulomb(&rad.f[0][v], f1, f2, e + v, F, g.r, rc, coulomb_mode);
                } else {
                  // Multipoles of a pair go up in steps of two from |l1 - l2|, so (k - a0) / 2
                  // counts them within the pair's weights.
                  const double b = wa[offa[l1][l2] + (k - a0) / 2] * wb[offb[l3][l4] + (j - b0) / 2];
                  qm_eval_radial_damped_multipole(&rad.f[0][v], f1, f2, e + v, F, b, g.r, rc, lt);
                }
              }
            }
          // v now equals the number of entries used, and the next shell combination starts right
          // behind them.
          e += v;
          nddo_two_centre_l4_block(w.B0, rad.f[0], l1, l2, l3, l4, top, 1);
          if (order >= 1) nddo_two_centre_l4_block(w.B1, rad.f[1], l1, l2, l3, l4, top, 1);
          if (order >= 2) nddo_two_centre_l4_block(w.B2, rad.f[2], l1, l2, l3, l4, top, 1);
          const int32_t l[4] = {l1, l2, l3, l4};
          const int32_t nout = chain_rule(w, g, l, order);
          const int32_t sz = (2 * l1 + 1) * (2 * l2 + 1) * (2 * l3 + 1) * (2 * l4 + 1);
          // The derivative blocks lie sz apart in the work area but S apart in the tensor, since
          // each tensor block holds all shell combinations.
          for (int32_t c = 0; c < nout; ++c) {
            double* t = tensor + c * S;
            double* blk = w.out + int64_t{c} * sz;
            const int32_t o1 = l1 * l1, o2 = l2 * l2, o3 = l3 * l3, o4 = l4 * l4;
            const int32_t n1 = 2 * l1 + 1, n2 = 2 * l2 + 1, n3 = 2 * l3 + 1, n4 = 2 * l4 + 1;
            // The copy routine follows the pair symmetry: two general pairs fill a full tensor, a
            // general first pair meets a packed second one, and otherwise both are packed.
            if (first_pair && second_pair)
              qm_copy_block4(t, blk, N1, N3, orientation < 0 ? N3 * N4 : N1 * N2, orientation, o1, o2, o3, o4, n1,
                             n2, n3, n4, 0);
            else if (first_pair)
              qm_copy_packed_pair_general(t, blk, N1, N2, 1, o1, o2, o3, o4, n1, n2, n3, n4, 0);
            else
              qm_copy_packed_pairpair(t, blk, orientation < 0 ? N4 : N2, orientation, o1, o2, o3, o4, n1, n2, n3,
                                      n4, 0);
          }
        }
}

namespace {

// Common builder for one function on A and three on B. The l2 shell runs over the full range while
// (l3, l4) is a symmetric pair, so a block has ma * mb by mb(mb+1)/2 elements.
void one_three(double* tensor, const double* xa, const double* xb, const QmPairFunction* entries,
               const double* sa, const double* sb, bool plain, double rc, int32_t la, int32_t lb,
               int32_t orientation, int32_t order) {
  if (la < 0) return;
  Geometry g;
  geometry(&g, xa, xb, std::max(la, lb), order);
  if (lb < 0) return;
  const int32_t ma = (la + 1) * (la + 1), mb = (lb + 1) * (lb + 1);
  const int64_t S = int64_t{ma} * mb * (int64_t{mb} * (mb + 1) / 2);
  Work w;
  Radial rad;
  const QmPairFunction* e = entries;
  for (int32_t l4 = 0; l4 <= lb; ++l4)
    for (int32_t l3 = 0; l3 <= l4; ++l3)
      for (int32_t l2 = 0; l2 <= lb; ++l2)
        for (int32_t l1 = 0; l1 <= la; ++l1) {
          int32_t v = 0;
          // Counts the terms ahead of evaluation: i are the multipoles of the pair (l3, l4), j
          // those of l2 with i, and each j gives min(l1, j) + 1 values of m. For l1 = l2 = 1 and
          // l3 = l4 = 0 only i = 0, j = 1 remains, with two terms.
          for (int32_t i = std::abs(l3 - l4); i <= l3 + l4; i += 2)
            for (int32_t j = std::abs(l2 - i); j <= l2 + i; j += 2) v += std::min(l1, j) + 1;
          double F = 1.0, amp = 1.0;
          if (!plain && sa != nullptr && e->mean != 0) {
            const double za = sa[2 * l1];
            // The three shells on B are averaged first, then combined harmonically with the shell
            // on A: 1, 2, 3 on B give 2, and with 2 on A F is 2. The amplitude is the A scale
            // times the mean B scale.
            const double zb = (sb[2 * l2] + sb[2 * l3] + sb[2 * l4]) / 3.0;
            F = 2.0 * za * zb / (za + zb);
            amp = sa[2 * l1 + 1] * ((sb[2 * l2 + 1] + sb[2 * l3 + 1] + sb[2 * l4 + 1]) / 3.0);
          }
          for (int32_t x = 0; x < v; ++x)
            qm_eval_radial_pair_function(&rad.f[0][x], order >= 1 ? &rad.f[1][x] : nullptr,
                                         order >= 2 ? &rad.f[2][x] : nullptr, e + x, F, amp, g.r, rc);
          e += v;
          nddo_two_centre_l1l3_block(w.B0, rad.f[0], l1, l2, l3, l4);
          if (order >= 1) nddo_two_centre_l1l3_block(w.B1, rad.f[1], l1, l2, l3, l4);
          if (order >= 2) nddo_two_centre_l1l3_block(w.B2, rad.f[2], l1, l2, l3, l4);
          const int32_t l[4] = {l1, l2, l3, l4};
          const int32_t nout = chain_rule(w, g, l, order);
          const int32_t sz = (2 * l1 + 1) * (2 * l2 + 1) * (2 * l3 + 1) * (2 * l4 + 1);
          for (int32_t c = 0; c < nout; ++c)
            qm_copy_packed_pair_general(tensor + c * S, w.out + int64_t{c} * sz, ma, mb, orientation, l1 * l1,
                                        l2 * l2, l3 * l3, l4 * l4, 2 * l1 + 1, 2 * l2 + 1, 2 * l3 + 1, 2 * l4 + 1,
                                        0);
        }
}

}  // namespace

void qm_build_twocentre_eri_block_one_three(double* tensor, const double* xa, const double* xb,
                                            const QmPairFunction* entries, const double* sa, const double* sb,
                                            double rc, int32_t la, int32_t lb, int32_t orientation, int32_t order) {
  one_three(tensor, xa, xb, entries, sa, sb, false, rc, la, lb, orientation, order);
}

void qm_build_twocentre_eri_block_one_three_plain(double* tensor, const double* xa, const double* xb,
                                                  const QmPairFunction* entries, double rc, int32_t la, int32_t lb,
                                                  int32_t orientation, int32_t order) {
  // Without tables F and the amplitude stay at 1, whatever the mean flags of the entries say.
  one_three(tensor, xa, xb, entries, nullptr, nullptr, true, rc, la, lb, orientation, order);
}

void qm_build_onecentre_eri_neighbour(double* tensor, const double* xa, const double* xb,
                                      const QmPairFunction* entries, const double* sa, const double* tb, double rc,
                                      int32_t l, int32_t kmax, int32_t order) {
  Geometry g;
  geometry(&g, xa, xb, std::max(l, 0), order);
  if (l < 0) return;
  // Packed pairs of packed pairs: l = 1 gives n = 4, P = 10 and S = 55, which is also the spacing
  // of the derivative blocks.
  const int64_t n = (l + 1) * (l + 1), P = n * (n + 1) / 2, S = P * (P + 1) / 2;
  Work w;
  Radial rad;
  const QmPairFunction* e = entries;
  for (int32_t l4 = 0; l4 <= l; ++l4)
    for (int32_t l3 = 0; l3 <= l4; ++l3)
      for (int32_t l2 = 0; l2 <= l4; ++l2)
        for (int32_t l1 = 0; l1 <= (l2 == l4 ? l3 : l2); ++l1) {
          // The count covers the full multipole range of both pairs and does not depend on kmax,
          // so the entry list has the same length for every kmax.
          int32_t v = 0;
          for (int32_t i = std::abs(l3 - l4); i <= l3 + l4; i += 2)
            for (int32_t j = std::abs(l1 - l2); j <= l1 + l2; j += 2) v += std::min(i, j) + 1;
          double F = 1.0, amp = 1.0;
          if (sa != nullptr && e->mean != 0) {
            // All four shells belong to the same atom, so their exponents and scales are plain
            // averages; the neighbour enters through tb as (exponent, scale).
            const double za = (sa[2 * l1] + sa[2 * l2] + sa[2 * l3] + sa[2 * l4]) / 4.0;
            F = 2.0 * za * tb[0] / (za + tb[0]);
            amp = (sa[2 * l1 + 1] + sa[2 * l2 + 1] + sa[2 * l3 + 1] + sa[2 * l4 + 1]) / 4.0 * tb[1];
          }
          for (int32_t x = 0; x < v; ++x)
            qm_eval_radial_pair_function(&rad.f[0][x], order >= 1 ? &rad.f[1][x] : nullptr,
                                         order >= 2 ? &rad.f[2][x] : nullptr, e + x, F, amp, g.r, rc);
          e += v;
          nddo_axial_field_four_l_block(w.B0, rad.f[0], l1, l2, l3, l4, kmax);
          if (order >= 1) nddo_axial_field_four_l_block(w.B1, rad.f[1], l1, l2, l3, l4, kmax);
          if (order >= 2) nddo_axial_field_four_l_block(w.B2, rad.f[2], l1, l2, l3, l4, kmax);
          const int32_t ls[4] = {l1, l2, l3, l4};
          const int32_t nout = chain_rule(w, g, ls, order);
          const int32_t sz = (2 * l1 + 1) * (2 * l2 + 1) * (2 * l3 + 1) * (2 * l4 + 1);
          for (int32_t c = 0; c < nout; ++c)
            qm_copy_packed_pairpair_sym(tensor + c * S, w.out + int64_t{c} * sz, l1 * l1, l2 * l2, l3 * l3,
                                        l4 * l4, 2 * l1 + 1, 2 * l2 + 1, 2 * l3 + 1, 2 * l4 + 1, 0);
        }
}

void qm_test_twocentre_eri_block_one_three(const double* xa, const double* xb, const QmPairFunction* entries,
                                           double rc, int32_t la, int32_t lb, int32_t orientation) {
  const int64_t ma = (la + 1) * (la + 1), mb = (lb + 1) * (lb + 1), pb = mb * (mb + 1) / 2, S = ma * mb * pb;
  // One allocation holds the 3 gradient and 6 second-derivative blocks, value plus gradient at
  // both displaced points (4 each) and the difference. Only g is released at the end.
  double* g = mem_take<double>(S * (3 + 6 + 2 * 4 + 1));
  double* h = g + 3 * S;
  double* plus = h + 6 * S;
  double* minus = plus + 4 * S;
  double* diff = minus + 4 * S;
  qm_build_twocentre_eri_block_one_three_plain(g, xa, xb, entries, rc, la, lb, orientation, 1);
  qm_build_twocentre_eri_block_one_three_plain(h, xa, xb, entries, rc, la, lb, orientation, 2);
  static const char kAxis[3] = {'x', 'y', 'z'};
  double a[3] = {xa[0], xa[1], xa[2]};
  for (int32_t j = 0; j < 3; ++j) {
    a[j] = xa[j] + 1e-4;
    qm_build_twocentre_eri_block_one_three_plain(plus, a, xb, entries, rc, la, lb, orientation, 0);
    qm_build_twocentre_eri_block_one_three_plain(plus + S, a, xb, entries, rc, la, lb, orientation, 1);
    a[j] = xa[j] - 1e-4;
    qm_build_twocentre_eri_block_one_three_plain(minus, a, xb, entries, rc, la, lb, orientation, 0);
    qm_build_twocentre_eri_block_one_three_plain(minus + S, a, xb, entries, rc, la, lb, orientation, 1);
    // The coordinate is reset exactly from xa, so the next axis starts at the undisplaced point.
    a[j] = xa[j];
    // The deviation is the central difference minus the analytic block, with 5000 = 1 / (2 *
    // 1e-4).
    for (int64_t i = 0; i < S; ++i) diff[i] = (plus[i] - minus[i]) * 5000.0 - g[j * S + i];
    std::printf("R%c: max=%12.10lf\n", kAxis[j], vec_max_abs(diff, S));
    vec_print_matrix(g + j * S, static_cast<int32_t>(ma * mb), static_cast<int32_t>(pb), 0);
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t q = packed(j, k);
      // Second derivatives are checked against gradients, not values: component k of the gradient,
      // stored behind the value block, is differenced along axis j.
      for (int64_t i = 0; i < S; ++i)
        diff[i] = (plus[S + k * S + i] - minus[S + k * S + i]) * 5000.0 - h[q * S + i];
      std::printf("R%c%c: max=%12.10lf\n", kAxis[k], kAxis[j], vec_max_abs(diff, S));
      vec_print_matrix(h + q * S, static_cast<int32_t>(ma * mb), static_cast<int32_t>(pb), 0);
    }
  }
  mem_release(g);
}

}  // namespace kelvane
