// Point loops of the atomic-density exchange-correlation terms. The kernel
// supermatrix is accumulated over batches of points as one matrix product
// K += Pi^T (w R / 2) Pi of the pair vectors.
#include "nddo/atomic_density_xc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "xc/functional.h"
#include "xc/xc_contract.h"
#include "xc/xc_evaluate.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "nddo/atom_grid.h"
#include "nddo/cluster_algebra.h"
#include "nddo/nddo_data.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Integrates an exchange-correlation energy expanded around a reference density made of occupied
// atomic functions. One path accumulates the constant, the linear potential V and the quadratic
// kernel K, and the other differentiates the same expansion contracted with given P and W. Each
// path comes as a wrapper that builds the atom grid and an inner loop that accepts any weights and
// points. The gradient path first fills per-point values u and point gradients q at fixed grid,
// then passes them to the grid-motion routine. A finite-difference check ties the two inner loops
// together.
constexpr int32_t kShells = 120;
constexpr double kRadialScale = 7.0;
constexpr int32_t kBatch = 64;
constexpr double kSmallestDensity = 1e-30;  // points below carry no terms
// A function whose value and gradient stay below this on a batch of points
// takes no part in the batch's kernel product.
constexpr double kNegligibleFunction = 1e-12;

// Number of pairs i >= j among n functions, and also the start of row n in packed lower-triangular
// storage. Pair (3, 1) sits at tri(3) + 1 = 7, and four functions give tri(4) = 10 pairs.
inline int64_t tri(int64_t n) { return n * (n + 1) / 2; }

// The atom grid of the call.
struct Grid {
  std::vector<int32_t> counts;
  std::vector<double> weights, points;
  int64_t n = 0;
  Grid(const double* coordinates, const NddoSpecies* const* atoms, double accuracy, int32_t natom) {
    // The order is fixed: the counts must be known before n, and n before the arrays are sized for
    // the final fill. An empty grid keeps one dummy element per weight array and three for points,
    // with n = 0.
    counts.assign(static_cast<size_t>(natom > 0 ? natom : 1) * kShells, 0);
    nddo_atom_grid_angular_orders(counts.data(), coordinates, atoms, accuracy, kRadialScale, kShells, natom);
    for (int64_t k = 0; k < int64_t{natom} * kShells; ++k) n += counts[k];
    weights.resize(n > 0 ? n : 1);
    points.resize(3 * (n > 0 ? n : 1));
    nddo_atom_grid_points(weights.data(), points.data(), counts.data(), coordinates, kRadialScale, kShells, natom);
  }
};

}  // namespace

void nddo_xc_descriptor(FunctionalDescriptor* xc) {
  // Clears the descriptor before parsing, so fields the parser does not set hold zero instead of
  // leftovers.
  std::memset(xc, 0, sizeof *xc);
  xc_parse_functional(xc, "PBE");
}

int32_t nddo_xc_function_count(const NddoSpecies* const* atoms, int32_t natom) {
  int32_t g = 0;
  for (int32_t a = 0; a < natom; ++a) g += atoms[a]->no + atoms[a]->nv;
  return g;
}

void nddo_atomic_density_xc(double* E, double* V, double* K, const double* coordinates,
                            const NddoSpecies* const* atoms, const FunctionalDescriptor* xc, double accuracy,
                            int32_t natom) {
  // The counts are chosen for this geometry on each call, so two nearby geometries may receive
  // grids of different size.
  const Grid grid(coordinates, atoms, accuracy, natom);
  nddo_atomic_density_xc_integrate(E, V, K, grid.weights.data(), grid.points.data(), coordinates, atoms, xc, natom,
                                   grid.n);
}

// Adds into E, V and K, so the caller zeroes them first; each may be null. V holds tri(g) elements
// and K holds tri(np) elements with np = tri(g). Asking for K also changes E and V: without it
// they describe a first-order expansion, with it the constant and linear parts of a second-order
// one. Results from the two modes must not be mixed.
void nddo_atomic_density_xc_integrate(double* E, double* V, double* K, const double* weights, const double* points,
                                      const double* coordinates, const NddoSpecies* const* atoms,
                                      const FunctionalDescriptor* xc, int32_t natom, int64_t npoints) {
  int32_t no = 0;
  for (int32_t a = 0; a < natom; ++a) no += atoms[a]->no;
  const int32_t g = nddo_xc_function_count(atoms, natom);
  if (g == 0) return;
  const int64_t np = tri(g);
  std::vector<double> phi(4 * static_cast<size_t>(g)), occ(no > 0 ? no : 1);
  nddo_function_occupations(occ.data(), atoms, natom);
  // Halving gives the density of one spin, and the functional is then called with the same density
  // for both spins. An occupation of 2 contributes 1 per spin.
  for (double& o : occ) o *= 0.5;
  // Kernel batches: the values (4 g) and w R / 2 (16) of up to kBatch
  // points; at a flush the pair vectors of the functions that are not
  // negligible on the batch form A (pairs x 4B) and (w R / 2) A in Bm, and
  // K += A Bm^T on those pairs.
  std::vector<double> A, Bm, Kd, batch_phi, batch_r;
  std::vector<int32_t> active, pairs;
  if (K != nullptr) {
    // Each pair row has 4 columns per point: the product of the two functions and its three
    // gradient components. With g = 4 there are 10 rows of 256 columns for a full batch.
    A.resize(np * 4 * kBatch);
    Bm.resize(np * 4 * kBatch);
    Kd.assign(np * np, 0.0);
    batch_phi.resize(4 * static_cast<size_t>(g) * kBatch);
    batch_r.resize(16 * static_cast<size_t>(kBatch));
    active.resize(g);
    pairs.resize(np);
  }
  int32_t in_batch = 0;
  const auto flush = [&]() {
    if (in_batch == 0) return;
    int32_t na = 0;
    // A function counts as active if any value or gradient component at any point of the batch
    // exceeds the threshold. Testing the value alone would drop functions with a node at the
    // points but a large gradient there.
    for (int32_t i = 0; i < g; ++i) {
      double big = 0.0;
      for (int32_t b = 0; b < in_batch; ++b)
        for (int32_t x = 0; x < 4; ++x) big = std::fmax(big, std::fabs(batch_phi[(4 * static_cast<size_t>(g)) * b + 4 * i + x]));
      if (big > kNegligibleFunction) active[na++] = i;
    }
    int32_t npairs = 0;
    // `active` is ascending, so y <= x also gives active[y] <= active[x] and the packed index is
    // valid. Active functions 1 and 4 give pairs 2, 11 and 14.
    for (int32_t x = 0; x < na; ++x)
      for (int32_t y = 0; y <= x; ++y) pairs[npairs++] = static_cast<int32_t>(tri(active[x]) + active[y]);
    // The row length follows the points actually held, so a partly filled last batch is packed
    // tightly and the multiplication reads no stale columns.
    const int32_t width = 4 * in_batch;
    for (int32_t b = 0; b < in_batch; ++b) {
      const double* f = batch_phi.data() + 4 * static_cast<size_t>(g) * b;
      const double* Rw = batch_r.data() + 16 * b;
      int32_t k = 0;
      for (int32_t x = 0; x < na; ++x) {
        const double* fi = f + 4 * active[x];
        for (int32_t y = 0; y <= x; ++y, ++k) {
          const double* fj = f + 4 * active[y];
          const double pi[4] = {fi[0] * fj[0], fi[1] * fj[0] + fi[0] * fj[1], fi[2] * fj[0] + fi[0] * fj[2],
                                fi[3] * fj[0] + fi[0] * fj[3]};
          double* a = A.data() + static_cast<int64_t>(k) * width + 4 * b;
          double* c = Bm.data() + static_cast<int64_t>(k) * width + 4 * b;
          for (int32_t u = 0; u < 4; ++u) {
            a[u] = pi[u];
            // Applies the 4 x 4 kernel, already scaled by w / 2, to the pair vector. The later
            // product with A then supplies the other pair vector and sums over points.
            c[u] = Rw[4 * u] * pi[0] + Rw[4 * u + 1] * pi[1] + Rw[4 * u + 2] * pi[2] + Rw[4 * u + 3] * pi[3];
          }
        }
      }
    }
    if (npairs > 0) {
      std::vector<double> Ks(static_cast<size_t>(npairs) * npairs);
      // The product works on the compact list of active pairs; the loop after it scatters the
      // result to the full pair indices. With 3 active pairs, 9 elements are updated however large
      // np is.
      la_multiply_blocked(A.data(), Bm.data(), Ks.data(), npairs, width, npairs, -1, 1, -1, 1.0, 0.0);
      for (int32_t x = 0; x < npairs; ++x)
        for (int32_t y = 0; y < npairs; ++y) Kd[static_cast<int64_t>(pairs[x]) * np + pairs[y]] += Ks[static_cast<size_t>(x) * npairs + y];
    }
    in_batch = 0;
  };
  double first_a[4], first_b[4], aa[10], ab[16], bb[10], R[16];
  for (int64_t p = 0; p < npoints; ++p) {
    const double w = weights[p];
    nddo_function_values_at_point(phi.data(), phi.data() + 4 * static_cast<int64_t>(no), points + 3 * p, coordinates,
                                  atoms, 1, natom);
    XcPointDensity rho0{0.0, 0.0, 0.0, 0.0};
    for (int32_t k = 0; k < no; ++k) {
      const double* f = phi.data() + 4 * k;
      rho0.rho += occ[k] * f[0] * f[0];
      rho0.dx += 2.0 * occ[k] * f[0] * f[1];
      rho0.dy += 2.0 * occ[k] * f[0] * f[2];
      rho0.dz += 2.0 * occ[k] * f[0] * f[3];
    }
    // The test comes before the functional call and before batching, so skipped points take no
    // batch slot. Written as a negated comparison, it also skips a NaN density.
    if (!(rho0.rho > kSmallestDensity)) continue;
    double ex = 0.0, ec = 0.0;
    xc_evaluate(&ex, &ec, first_a, first_b, aa, ab, bb, nullptr, nullptr, nullptr, nullptr, &rho0, &rho0, xc,
                K != nullptr ? 2 : 1);
    const double r0[4] = {rho0.rho, rho0.dx, rho0.dy, rho0.dz};
    double v[4] = {first_a[0], first_a[1], first_a[2], first_a[3]};
    // Constant of the expansion: the energy at the reference minus the linear term evaluated
    // there. The factor 2 counts both spins, since v is the derivative for one of them.
    double c = ex + ec - 2.0 * (v[0] * r0[0] + v[1] * r0[1] + v[2] * r0[2] + v[3] * r0[3]);
    if (K != nullptr) {
      xc_second_order_closed_matrix(R, aa, ab, 1);
      for (int32_t i = 0; i < 4; ++i) {
        double k0 = 0.0;
        for (int32_t j = 0; j < 4; ++j) k0 += R[4 * i + j] * r0[j];
        c += k0 * r0[i];
        // Expanding (r - r0) R (r - r0) gives r0 R r0 for the constant and -2 R r0 for the linear
        // part. As v enters the energy with a factor 2, it is reduced by R r0 once.
        v[i] -= k0;
      }
    }
    if (E != nullptr) *E += w * c;
    if (V != nullptr) {
      // V_ab += w (v_rho phi_a phi_b + v_grad . grad(phi_a phi_b)).
      for (int32_t a = 0; a < g; ++a) {
        const double* fa = phi.data() + 4 * a;
        // The value term is halved because it appears in both ta and tb, while the gradient of a
        // product really has two terms. With w = 1, v[0] = 1, no gradients and values 2 and 3, ta
        // = 1 and tb = 1.5, so 3 * 1 + 1.5 * 2 = 6, the plain product.
        const double ta = w * (0.5 * v[0] * fa[0] + v[1] * fa[1] + v[2] * fa[2] + v[3] * fa[3]);
        double* row = V + tri(a);
        for (int32_t b = 0; b <= a; ++b) {
          const double* fb = phi.data() + 4 * b;
          const double tb = w * (0.5 * v[0] * fb[0] + v[1] * fb[1] + v[2] * fb[2] + v[3] * fb[3]);
          row[b] += fb[0] * ta + tb * fa[0];
        }
      }
    }
    if (K != nullptr) {
      vec_copy(batch_phi.data() + 4 * static_cast<size_t>(g) * in_batch, phi.data(), 4 * static_cast<int64_t>(g));
      for (int32_t x = 0; x < 16; ++x) batch_r[16 * static_cast<size_t>(in_batch) + x] = 0.5 * w * R[x];
      // A full batch is flushed as soon as its last slot is used, which keeps the copy above
      // within its buffers.
      if (++in_batch == kBatch) flush();
    }
  }
  if (K != nullptr) {
    // Sends the remainder through: 130 contributing points make two full batches and a last one of
    // 2. It must run before Kd is folded into the packed K, which takes only the lower triangle.
    flush();
    for (int64_t P = 0; P < np; ++P)
      for (int64_t Q = 0; Q <= P; ++Q) K[tri(P) + Q] += Kd[P * np + Q];
  }
}

void nddo_atomic_density_xc_gradient(const double* P, const double* W, double* gradient, const double* coordinates,
                                     const NddoSpecies* const* atoms, const FunctionalDescriptor* xc, double accuracy,
                                     int32_t natom) {
  const Grid grid(coordinates, atoms, accuracy, natom);
  // u and q need one entry per grid point, in grid order, because the grid-motion routine matches
  // them to points through the counts alone.
  std::vector<double> u(grid.n > 0 ? grid.n : 1), q(3 * u.size());
  nddo_atomic_density_xc_gradient_integrate(u.data(), q.data(), gradient, P, W, grid.weights.data(),
                                            grid.points.data(), coordinates, atoms, xc, natom, grid.n);
  nddo_atom_grid_weight_gradient(gradient, u.data(), q.data(), grid.counts.data(), coordinates, kRadialScale, kShells,
                                 natom);
}

// Adds to gradient the derivative with the points and weights held fixed, and overwrites u and q.
// u[p] excludes the weight, while q, the derivative with respect to the point, includes it. P and
// W may each be null: without both, the reference expansion constant is differentiated; with W
// alone, just its kernel contraction.
void nddo_atomic_density_xc_gradient_integrate(double* u, double* q, double* gradient, const double* P,
                                               const double* W, const double* weights, const double* points,
                                               const double* coordinates, const NddoSpecies* const* atoms,
                                               const FunctionalDescriptor* xc, int32_t natom, int64_t npoints) {
  int32_t no = 0;
  for (int32_t a = 0; a < natom; ++a) no += atoms[a]->no;
  const int32_t g = nddo_xc_function_count(atoms, natom);
  // Owner atom and derivative slot of every function (o functions atom by
  // atom, then v functions atom by atom).
  std::vector<int32_t> owner(g > 0 ? g : 1);
  {
    int32_t k = 0;
    for (int32_t a = 0; a < natom; ++a)
      for (int32_t i = 0; i < atoms[a]->no; ++i) owner[k++] = a;
    for (int32_t a = 0; a < natom; ++a)
      for (int32_t i = 0; i < atoms[a]->nv; ++i) owner[k++] = a;
  }
  std::vector<double> occ(no > 0 ? no : 1);
  nddo_function_occupations(occ.data(), atoms, natom);
  for (double& o : occ) o *= 0.5;
  const int64_t np = tri(g);
  // r0 and rP hold 12 numbers per atom: for each direction c of the atom's motion, the derivative
  // of the density and of its three gradient components, at 4 * c to 4 * c + 3.
  std::vector<double> t(4 * static_cast<size_t>(g > 0 ? g : 1)), y(4 * static_cast<size_t>(np > 0 ? np : 1)),
      Aw(g > 0 ? g : 1), Bw(3 * static_cast<size_t>(g > 0 ? g : 1)), r0(12 * static_cast<size_t>(natom > 0 ? natom : 1)), rP(r0.size()), gA(3 * static_cast<size_t>(natom > 0 ? natom : 1));
  // Slot of each second derivative in the 10 values per function, which follow xx, yy, zz, xy, xz,
  // yz. Row x, column z gives slot 8, and the table is symmetric.
  const int32_t hess[3][3] = {{4, 7, 8}, {7, 5, 9}, {8, 9, 6}};
  const bool with_p = P != nullptr, with_w = W != nullptr;
  // Reads the packed triangle as a full symmetric matrix. It may be called only when P is given.
  const auto Pat = [&](int64_t i, int64_t j) { return i >= j ? P[tri(i) + j] : P[tri(j) + i]; };
  // W unpacked: Wd[P][Q] = W_PQ times the multiplicity of Q (2 off the
  // diagonal), so that s_P = sum over ordered pairs of W pi.
  std::vector<double> Wd;
  if (W != nullptr) {
    Wd.resize(np * np);
    for (int64_t Pp = 0; Pp < np; ++Pp) {
      // Recovers the row of a packed index by inverting tri. For Pp = 7, (sqrt(57) - 1) / 2 is
      // about 3.27, so row 3 and column 7 - 6 = 1. The pair is diagonal when the index equals
      // tri(i) + i, as 9 does for row 3.
      const int64_t i = static_cast<int64_t>((std::sqrt(8.0 * static_cast<double>(Pp) + 1.0) - 1.0) / 2.0);
      const double mp = tri(i) + i == Pp ? 1.0 : 2.0;
      for (int64_t Q = 0; Q <= Pp; ++Q) {
        const int64_t l = static_cast<int64_t>((std::sqrt(8.0 * static_cast<double>(Q) + 1.0) - 1.0) / 2.0);
        const double mq = tri(l) + l == Q ? 1.0 : 2.0;
        const double x = W[tri(Pp) + Q];
        // The multiplicity belongs to the column index, so the two mirrored entries may differ and
        // Wd is not symmetric. Swapping mp and mq would weight mixed diagonal and off-diagonal
        // pairs wrongly.
        Wd[Pp * np + Q] = x * mq;
        Wd[Q * np + Pp] = x * mp;
      }
    }
  }
  double first_a[4], first_b[4], aa[10], ab[16], bb[10], aaa[20], aab[40], abb[40], bbb[20], R[16];
  // Points go in batches: the function values of the batch first, and with
  // W the pair vectors of all its points (rows: pairs, 4 columns per point)
  // and s = Wd Pi as one matrix product.
  const int64_t g10 = 10 * static_cast<int64_t>(g > 0 ? g : 1);
  // The pair buffers are sized for a full batch and reused. They shrink to a single element
  // without W, so nothing may touch them in that case.
  std::vector<double> phiB(g10 * kBatch), PiB(with_w ? 4 * np * kBatch : 1), SB(PiB.size());
  for (int64_t p0 = 0; p0 < npoints; p0 += kBatch) {
    const int32_t nb = static_cast<int32_t>(std::min<int64_t>(kBatch, npoints - p0));
    // Rows are packed to the points of this batch, so a short last batch has a smaller stride.
    // Later reads of PiB and SB must use this same value.
    const int64_t stride = 4 * static_cast<int64_t>(nb);
    for (int32_t b = 0; b < nb; ++b) {
      double* ph = phiB.data() + g10 * b;
      // The v functions follow directly after the o block, so one index runs over both kinds, in
      // the order that `owner` was filled.
      nddo_function_values_at_point(ph, ph + 10 * static_cast<int64_t>(no), points + 3 * (p0 + b), coordinates, atoms,
                                    2, natom);
      if (!with_w) continue;
      for (int32_t i = 0; i < g; ++i) {
        const double* fi = ph + 10 * i;
        for (int32_t j = 0; j <= i; ++j) {
          const double* fj = ph + 10 * j;
          double* pv = PiB.data() + (tri(i) + j) * stride + 4 * b;
          pv[0] = fi[0] * fj[0];
          for (int32_t d = 0; d < 3; ++d) pv[1 + d] = fi[1 + d] * fj[0] + fi[0] * fj[1 + d];
        }
      }
    }
    // s = Wd Pi (np x 4 per point), Wd the unpacked W with the pair
    // multiplicities.
    if (with_w && np > 0)
      la_multiply_blocked(Wd.data(), PiB.data(), SB.data(), static_cast<int32_t>(np), static_cast<int32_t>(np),
                          static_cast<int32_t>(stride), -1, -1, -1, 1.0, 0.0);
    for (int32_t pb = 0; pb < nb; ++pb) {
      const int64_t p = p0 + pb;
      const double* ph = phiB.data() + g10 * pb;
      // Clearing comes before the density test, so skipped points report zero to the caller
      // instead of whatever the arrays held.
      u[p] = 0.0;
      q[3 * p] = q[3 * p + 1] = q[3 * p + 2] = 0.0;
      const double w = weights[p];
      // Reference density and its derivatives by the atom positions
      // (functions move with their atoms: d phi / dR = -grad phi).
      double rho[4] = {0.0, 0.0, 0.0, 0.0};
      vec_fill(r0.data(), 0.0, 12 * natom);
      for (int32_t k = 0; k < no; ++k) {
        const double* f = ph + 10 * k;
        const double o = occ[k];
        rho[0] += o * f[0] * f[0];
        for (int32_t d = 0; d < 3; ++d) rho[1 + d] += 2.0 * o * f[0] * f[1 + d];
        double* rec = r0.data() + 12 * owner[k];
        for (int32_t c = 0; c < 3; ++c) {
          rec[4 * c] -= 2.0 * o * f[0] * f[1 + c];
          // Differentiates 2 o f df/dd by the product rule: one term moves the function, the other
          // its gradient, hence the second derivatives. This is why the functions are evaluated at
          // order 2.
          for (int32_t d = 0; d < 3; ++d) rec[4 * c + 1 + d] -= 2.0 * o * (f[1 + c] * f[1 + d] + f[0] * f[hess[c][d]]);
        }
      }
      if (!(rho[0] > kSmallestDensity)) continue;
      // The density of P per spin and its derivatives.
      double rp[4] = {0.0, 0.0, 0.0, 0.0};
      if (with_p) {
        vec_fill(rP.data(), 0.0, 12 * natom);
        for (int32_t k = 0; k < g; ++k) {
          double* tk = t.data() + 4 * k;
          // t holds the row of P / 2 contracted with all functions and their gradients. The
          // density and its derivatives then need one pass over k instead of a double sum per
          // component.
          tk[0] = tk[1] = tk[2] = tk[3] = 0.0;
          for (int32_t l = 0; l < g; ++l) {
            const double pk = 0.5 * Pat(k, l);
            const double* fl = ph + 10 * l;
            for (int32_t x = 0; x < 4; ++x) tk[x] += pk * fl[x];
          }
        }
        for (int32_t k = 0; k < g; ++k) {
          const double* f = ph + 10 * k;
          const double* tk = t.data() + 4 * k;
          rp[0] += f[0] * tk[0];
          for (int32_t d = 0; d < 3; ++d) rp[1 + d] += 2.0 * f[0] * tk[1 + d];
          double* rec = rP.data() + 12 * owner[k];
          for (int32_t c = 0; c < 3; ++c) {
            // Only function k is moved here. The factor 2 stands for the motion of its partner,
            // which gives an equal term because P is symmetric.
            rec[4 * c] -= 2.0 * f[1 + c] * tk[0];
            for (int32_t d = 0; d < 3; ++d) rec[4 * c + 1 + d] -= 2.0 * (f[1 + c] * tk[1 + d] + f[hess[c][d]] * tk[0]);
          }
        }
      }
      const XcPointDensity rho0{rho[0], rho[1], rho[2], rho[3]};
      double ex = 0.0, ec = 0.0;
      // The gradient needs one derivative order more than the energy. R therefore appears even
      // without W, and with W, which brings R into the energy, third derivatives are required.
      xc_evaluate(&ex, &ec, first_a, first_b, aa, ab, bb, aaa, aab, abb, bbb, &rho0, &rho0, xc, with_w ? 3 : 2);
      xc_second_order_closed_matrix(R, aa, ab, 1);
      double v[4] = {first_a[0], first_a[1], first_a[2], first_a[3]};
      double k0[4], kp[4];
      for (int32_t i = 0; i < 4; ++i) {
        k0[i] = kp[i] = 0.0;
        for (int32_t j = 0; j < 4; ++j) {
          k0[i] += R[4 * i + j] * rho[j];
          kp[i] += R[4 * i + j] * rp[j];
        }
      }
      double val = 0.0, a[4] = {0.0, 0.0, 0.0, 0.0}, b[4] = {0.0, 0.0, 0.0, 0.0};
      // With W alone the reference terms are left out, so that u holds just the kernel
      // contraction, matching the energy used by the check below.
      if (with_p || !with_w) {
        val = ex + ec;
        for (int32_t i = 0; i < 4; ++i) val += 2.0 * v[i] * (rp[i] - rho[i]);
      }
      if (!with_w) {
        for (int32_t i = 0; i < 4; ++i) {
          // Half the derivative of the value by the reference density. Differentiating ex + ec
          // gives 2v, which cancels against the -2v from the linear term, so only the change of v
          // remains: R applied to rp - rho. The missing factor 2 is restored when gA is formed.
          a[i] = with_p ? kp[i] - k0[i] : -k0[i];
          b[i] = v[i];
        }
      } else {
        // S = S_W (+ the reference-density terms with P); s_P = sum_Q W_PQ
        // pi_Q over ordered pairs Q (formed for the batch above).
        double S[16];
        for (int32_t c = 0; c < 16; ++c) S[c] = 0.0;
        for (int64_t Pp = 0; Pp < np; ++Pp) {
          const int64_t i = static_cast<int64_t>((std::sqrt(8.0 * Pp + 1.0) - 1.0) / 2.0);
          // Wd already counts both orders of the second pair; mp does the same for the first. S
          // thus sums over ordered pairs on both sides.
          const double mp = (tri(i) + i == Pp) ? 1.0 : 2.0;
          const double* pp = PiB.data() + Pp * stride + 4 * pb;
          const double* sp = SB.data() + Pp * stride + 4 * pb;
          for (int32_t c = 0; c < 4; ++c)
            for (int32_t d = 0; d < 4; ++d) S[4 * c + d] += mp * pp[c] * sp[d];
        }
        // These terms reproduce the constant and linear shifts of the second-order expansion: half
        // of R contracted with them gives rho R rho - 2 rho R rp. The pure P term is absent, since
        // the quadratic part enters through W.
        if (with_p)
          for (int32_t c = 0; c < 4; ++c)
            for (int32_t d = 0; d < 4; ++d)
              S[4 * c + d] += 2.0 * rho[c] * rho[d] - 2.0 * rp[c] * rho[d] - 2.0 * rho[c] * rp[d];
        double RS = 0.0;
        for (int32_t c = 0; c < 16; ++c) RS += R[c] * S[c];
        val += 0.5 * RS;
        xc_contract_third_order_closed(a, aaa, aab, S, 1);
        for (int32_t i = 0; i < 4; ++i) {
          // The half in front of R : S and the factor 2 taken out for gA make 0.25. No R (rp -
          // rho) term appears: the one from the linear part cancels exactly against the one from
          // the reference terms in S.
          a[i] *= 0.25;
          // Half the derivative by the density of P: v from the linear term, less R rho from the
          // cross terms. It is the same shifted potential that enters V when K is requested.
          b[i] = with_p ? v[i] - k0[i] : 0.0;
        }
        // y = R s per ordered pair; A_i and B_i of the pair-density motion.
        for (int64_t Pp = 0; Pp < np; ++Pp)
          for (int32_t c = 0; c < 4; ++c) {
            double z = 0.0;
            for (int32_t d = 0; d < 4; ++d) z += R[4 * c + d] * SB[Pp * stride + 4 * pb + d];
            // Stored once per packed pair, and read below for (i, j) and (j, i) alike, since a
            // pair vector does not depend on the order of its functions.
            y[4 * Pp + c] = z;
          }
        for (int32_t i = 0; i < g; ++i) {
          double A0 = 0.0, B3[3] = {0.0, 0.0, 0.0};
          for (int32_t j = 0; j < g; ++j) {
            const double* fj = ph + 10 * j;
            const double* yy = y.data() + 4 * (i >= j ? tri(i) + j : tri(j) + i);
            // Splits the derivative by what it needs of function i: A0 multiplies its first
            // derivatives, B3 its second derivatives. Summing over j first avoids a loop over
            // pairs for each direction.
            A0 += fj[0] * yy[0] + fj[1] * yy[1] + fj[2] * yy[2] + fj[3] * yy[3];
            for (int32_t d = 0; d < 3; ++d) B3[d] += fj[0] * yy[1 + d];
          }
          Aw[i] = A0;
          for (int32_t d = 0; d < 3; ++d) Bw[3 * i + d] = B3[d];
        }
      }
      u[p] = val;
      // Per-atom terms.
      vec_fill(gA.data(), 0.0, 3 * natom);
      for (int32_t A = 0; A < natom; ++A)
        for (int32_t c = 0; c < 3; ++c) {
          const double* e0 = r0.data() + 12 * A + 4 * c;
          double x = a[0] * e0[0] + a[1] * e0[1] + a[2] * e0[2] + a[3] * e0[3];
          if (with_p) {
            const double* ep = rP.data() + 12 * A + 4 * c;
            x += b[0] * ep[0] + b[1] * ep[1] + b[2] * ep[2] + b[3] * ep[3];
          }
          // Brings in the quadrature weight and the factor 2 left out of a and b. This assigns
          // rather than adds, so the pair terms of W must come after it.
          gA[3 * A + c] = 2.0 * w * x;
        }
      if (with_w)
        for (int32_t i = 0; i < g; ++i) {
          const double* f = ph + 10 * i;
          double* gi = gA.data() + 3 * owner[i];
          for (int32_t c = 0; c < 3; ++c) {
            double x = -f[1 + c] * Aw[i];
            for (int32_t d = 0; d < 3; ++d) x -= f[hess[c][d]] * Bw[3 * i + d];
            // Each ordered pair has two functions that can move, with equal contributions; the
            // factor 2 lets the loop move only function i.
            gi[c] += 2.0 * w * x;
          }
        }
      for (int32_t A = 0; A < natom; ++A)
        for (int32_t c = 0; c < 3; ++c) {
          gradient[3 * A + c] += gA[3 * A + c];
          // Shifting the point and all atoms together leaves the value unchanged, so the
          // derivative by the point is minus the sum over atoms. Each atom's term is therefore
          // subtracted here as it is added to the gradient.
          q[3 * p + c] -= gA[3 * A + c];
        }
    }
  }
}

// Moves coordinates and points in place and restores them, so both must be writable and not shared
// with other work during the call. The weights stay fixed, which tests the inner loops without the
// grid motion.
double nddo_check_atomic_density_xc_gradient(const double* P, const double* W, const double* weights, double* points,
                                             double* coordinates, const NddoSpecies* const* atoms,
                                             const FunctionalDescriptor* xc, int32_t natom, int64_t npoints) {
  const int32_t g = nddo_xc_function_count(atoms, natom);
  const int64_t np = tri(g);
  std::vector<double> V(np > 0 ? np : 1), K(W != nullptr ? tri(np) : 1);
  // The model energy on the fixed grid.
  const auto model = [&]() {
    double E = 0.0;
    // The integration adds to its outputs, so they are cleared for each evaluation; otherwise
    // displaced energies would accumulate.
    std::fill(V.begin(), V.end(), 0.0);
    std::fill(K.begin(), K.end(), 0.0);
    nddo_atomic_density_xc_integrate(&E, V.data(), W != nullptr ? K.data() : nullptr, weights, points, coordinates,
                                     atoms, xc, natom, npoints);
    // With W alone the reference energy is dropped, as the gradient loop drops it from u. Keeping
    // it would make the numerical derivative include terms the analytic one omits.
    if (P == nullptr && W != nullptr) return nddo_contract_packed_supermatrices(K.data(), W, g);
    if (P != nullptr) E += vec_trace_product(P, V.data(), g, 0, 0);
    if (W != nullptr) E += nddo_contract_packed_supermatrices(K.data(), W, g);
    return E;
  };
  std::printf("N=%d Nr=%d Nw=%d\n", g, natom, static_cast<int32_t>(npoints));
  std::printf("E=%12.8lf\n", model());
  std::fflush(stdout);
  std::vector<double> u(npoints > 0 ? npoints : 1), q(3 * u.size()), gradient(3 * static_cast<size_t>(natom), 0.0);
  nddo_atomic_density_xc_gradient_integrate(u.data(), q.data(), gradient.data(), P, W, weights, points, coordinates,
                                            atoms, xc, natom, npoints);
  // Energy rebuilt from the per-point values. It should agree with the line printed above, which
  // went through V and K, so a mismatch points to the values rather than to the derivatives.
  std::printf("E=%12.8lf\n", vec_dot(weights, u.data(), npoints));
  std::fflush(stdout);
  const double h = 1e-4;
  const auto central = [&](double* x) {
    // Keeps the exact starting value, since adding and subtracting h could leave a rounding
    // residue in the caller's array.
    const double keep = *x;
    *x = keep + h;
    const double plus = model();
    *x = keep - h;
    const double minus = model();
    *x = keep;
    return (plus - minus) / (2 * h);
  };
  const char letter[3] = {'x', 'y', 'z'};
  double worst = 0.0;
  for (int32_t c = 0; c < 3 * natom; ++c) {
    // The points do not follow the atoms here, so the difference is compared with the fixed-grid
    // gradient.
    const double d = gradient[c] - central(coordinates + c);
    worst = std::max(worst, std::fabs(d));
    std::printf("g%c(%2d)=%10.7lf (%10.7lf)\n", letter[c % 3], c / 3, gradient[c], d);
    std::fflush(stdout);
  }
  // Each point coordinate costs two full integrations. With 3 atoms and 100 points, the two loops
  // together call the model 2 * 3 * 103 = 618 times, so the check suits small grids.
  for (int64_t c = 0; c < 3 * npoints; ++c) {
    const double x = points[c], d = q[c] - central(points + c);
    worst = std::max(worst, std::fabs(d));
    std::printf("%c(%4d)=%12.7lf v=%12.9lf (%12.9lf)\n", letter[c % 3], static_cast<int32_t>(c / 3), x, q[c], d);
    std::fflush(stdout);
  }
  return worst;
}

}  // namespace kelvane
