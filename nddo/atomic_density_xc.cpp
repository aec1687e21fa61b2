// Point loops of the atomic-density exchange-correlation terms. The kernel
// supermatrix is accumulated over batches of points as one matrix product
// K += Pi^T (w R / 2) Pi of the pair vectors.
#include "nddo/atomic_density_xc.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "dft/functional.h"
#include "dft/xc_contract.h"
#include "dft/xc_evaluate.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "nddo/atom_grid.h"
#include "nddo/cluster_algebra.h"
#include "nddo/nddo_data.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kShells = 120;
constexpr double kRadialScale = 7.0;
constexpr int32_t kBatch = 64;
constexpr double kSmallestDensity = 1e-30;  // points below carry no terms

inline int64_t tri(int64_t n) { return n * (n + 1) / 2; }

// The atom grid of the call.
struct Grid {
  std::vector<double> weights, points;
  int64_t n = 0;
  Grid(const double* coordinates, const NddoSpecies* const* atoms, double accuracy, int32_t natom) {
    std::vector<int32_t> counts(static_cast<size_t>(natom > 0 ? natom : 1) * kShells, 0);
    nddo_atom_grid_angular_orders(counts.data(), coordinates, atoms, accuracy, kRadialScale, kShells, natom);
    for (int64_t k = 0; k < int64_t{natom} * kShells; ++k) n += counts[k];
    weights.resize(n > 0 ? n : 1);
    points.resize(3 * (n > 0 ? n : 1));
    nddo_atom_grid_points(weights.data(), points.data(), counts.data(), coordinates, kRadialScale, kShells, natom);
  }
};

}  // namespace

void nddo_xc_descriptor(FunctionalDescriptor* xc) {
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
  const Grid grid(coordinates, atoms, accuracy, natom);
  nddo_atomic_density_xc_integrate(E, V, K, grid.weights.data(), grid.points.data(), coordinates, atoms, xc, natom,
                                   grid.n);
}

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
  for (double& o : occ) o *= 0.5;
  // Kernel batches: pair vectors A (np x 4B) and (w R / 2) A in Bm.
  std::vector<double> A, Bm, Kd;
  if (K != nullptr) {
    A.assign(np * 4 * kBatch, 0.0);
    Bm.assign(np * 4 * kBatch, 0.0);
    Kd.assign(np * np, 0.0);
  }
  int32_t in_batch = 0;
  const auto flush = [&]() {
    if (in_batch == 0) return;
    la_multiply_blocked(A.data(), Bm.data(), Kd.data(), static_cast<int32_t>(np), 4 * kBatch, static_cast<int32_t>(np),
                        -1, 1, -1, 1.0, 1.0);
    vec_fill(A.data(), 0.0, np * 4 * kBatch);
    vec_fill(Bm.data(), 0.0, np * 4 * kBatch);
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
    if (!(rho0.rho > kSmallestDensity)) continue;
    double ex = 0.0, ec = 0.0;
    xc_evaluate(&ex, &ec, first_a, first_b, aa, ab, bb, nullptr, nullptr, nullptr, nullptr, &rho0, &rho0, xc,
                K != nullptr ? 2 : 1);
    const double r0[4] = {rho0.rho, rho0.dx, rho0.dy, rho0.dz};
    double v[4] = {first_a[0], first_a[1], first_a[2], first_a[3]};
    double c = ex + ec - 2.0 * (v[0] * r0[0] + v[1] * r0[1] + v[2] * r0[2] + v[3] * r0[3]);
    if (K != nullptr) {
      xc_second_order_closed_matrix(R, aa, ab, 1);
      for (int32_t i = 0; i < 4; ++i) {
        double k0 = 0.0;
        for (int32_t j = 0; j < 4; ++j) k0 += R[4 * i + j] * r0[j];
        c += k0 * r0[i];
        v[i] -= k0;
      }
    }
    if (E != nullptr) *E += w * c;
    if (V != nullptr) {
      // V_ab += w (v_rho phi_a phi_b + v_grad . grad(phi_a phi_b)).
      for (int32_t a = 0; a < g; ++a) {
        const double* fa = phi.data() + 4 * a;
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
      // Pair vectors of this point into column block 4 in_batch.
      const int64_t col = 4 * static_cast<int64_t>(in_batch);
      const double half_w = 0.5 * w;
      for (int32_t i = 0; i < g; ++i) {
        const double* fi = phi.data() + 4 * i;
        for (int32_t j = 0; j <= i; ++j) {
          const double* fj = phi.data() + 4 * j;
          const double pi[4] = {fi[0] * fj[0], fi[1] * fj[0] + fi[0] * fj[1], fi[2] * fj[0] + fi[0] * fj[2],
                                fi[3] * fj[0] + fi[0] * fj[3]};
          const int64_t P = tri(i) + j;
          double* a = A.data() + P * 4 * kBatch + col;
          double* b = Bm.data() + P * 4 * kBatch + col;
          for (int32_t x = 0; x < 4; ++x) {
            a[x] = pi[x];
            double s = 0.0;
            for (int32_t y = 0; y < 4; ++y) s += R[4 * x + y] * pi[y];
            b[x] = half_w * s;
          }
        }
      }
      if (++in_batch == kBatch) flush();
    }
  }
  if (K != nullptr) {
    flush();
    for (int64_t P = 0; P < np; ++P)
      for (int64_t Q = 0; Q <= P; ++Q) K[tri(P) + Q] += Kd[P * np + Q];
  }
}

}  // namespace kelvane
