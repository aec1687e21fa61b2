// The second-order set-2 energy of model 4.
#include "qmmodel/set2_perturbation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "qmmodel/eri_builds.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

int64_t packed(int64_t n) { return n * (n + 1) / 2; }

// Diagonalises the packed block M over rows R (count rows of length m, in
// the basis of M) and turns R to the eigenvectors.
void canonical_rows(double* R, double* e, const double* M, int32_t count, int32_t m, double* work) {
  if (count < 1) return;
  double* T = work;                                  // m x count
  double* A = T + int64_t{m} * count;                // packed count
  la_multiply_blocked(M, R, T, m, m, count, 0, 1, -1, 1.0, 0.0);
  la_multiply_blocked(R, T, A, count, m, count, -1, -1, 0, 1.0, 0.0);
  la_jacobi_eigen(A, R, e, count, m);
}

void second_order(double* Eo_out, double* Es_out, const double* C, const double* H, const double* list, const double* onecentre,
                    const double* three, const double* w, const int32_t* offsets, int32_t* status, int32_t na,
                    int32_t nb, int32_t n1, int32_t n2, int32_t N, int32_t print) {
  const int32_t m = n1 + n2, d = std::min(na, nb), s = std::abs(na - nb), v = n2;
  const int64_t pm = packed(m);
  const int32_t big = std::max({d, s, v, 1});
  double* block = mem_take<double>(4 * pm + int64_t{m} * (d + s + v) + 3 * int64_t{m} * big + packed(big) + 3 * big +
                                   2 * int64_t{v} * (d + s) + 1);
  double* F = block;
  double* W = F + pm;
  double* P = W + pm;
  double* Ps = P + pm;
  double* Rd = Ps + pm;
  double* Rs = Rd + int64_t{m} * d;
  double* Vr = Rs + int64_t{m} * s;
  double* work = Vr + int64_t{m} * v;          // m x big + packed(big)
  double* T = work + int64_t{m} * big + packed(big);  // m x big scratch
  double* ed = T + 2 * int64_t{m} * big;
  double* es = ed + big;
  double* ev = es + big;
  double* G = ev + big;  // v (d + s)
  double* A = G + int64_t{v} * (d + s);
  // 1-2. Occupied rows padded to m; densities; deformation.
  vec_fill(Rd, 0.0, int64_t{m} * (d + s + v));
  for (int32_t i = 0; i < d + s; ++i) vec_copy(Rd + int64_t{i} * m, C + int64_t{i} * n1, n1);
  vec_fill(P, 0.0, pm);
  vec_fill(Ps, 0.0, pm);
  if (d > 0) la_multiply_blocked(Rd, Rd, P, m, d, m, 1, -1, 0, 2.0, 0.0);
  if (s > 0) {
    la_multiply_blocked(Rs, Rs, Ps, m, s, m, 1, -1, 0, 1.0, 0.0);
    vec_axpy(P, Ps, 1.0, pm);
  }
  vec_add_to_diagonal(P, w, -1.0, 0, n1, 0);
  // 3. Fock-type matrices.
  vec_fill(F, 0.0, pm);
  qm_add_coulomb(F, P, list, offsets, N, 1);
  vec_axpy(F, H, 1.0, pm);
  vec_fill(W, 0.0, pm);
  qm_add_three_body(W, P, nullptr, three, offsets, N);
  vec_axpy(F, W, 0.5, pm);
  vec_fill(W, 0.0, pm);
  qm_add_onecentre_coulomb(W, Ps, onecentre, offsets, N, 1);
  // 4-5. Canonical occupied blocks and set-2 levels.
  canonical_rows(Rd, ed, F, d, m, work);
  canonical_rows(Rs, es, F, s, m, work);
  for (int32_t a = 0; a < v; ++a) Vr[int64_t{a} * m + n1 + a] = 1.0;
  canonical_rows(Vr, ev, F, v, m, work);
  if (print != 0) {
    if (d > 0) std::printf(" eo=%11.8lf\n", ed[d - 1]);
    if (s > 0) std::printf(" es=%11.8lf\n", es[s - 1]);
    if (v > 0) std::printf(" ev=%11.8lf %11.8lf\n", ev[0], ev[v - 1]);
  }
  if (status != nullptr && v > 0 && ((d > 0 && ed[d - 1] >= ev[0]) || (s > 0 && es[s - 1] >= ev[0]))) *status += 2;
  // 8-10. Couplings, amplitudes, energies.
  double Eo = 0.0, Es = 0.0;
  if (v > 0) {
    la_multiply_blocked(F, Vr, T, m, m, v, 0, 1, -1, 1.0, 0.0);  // F V^T (m x v)
    if (s > 0) {
      vec_axpy(F, W, 1.0, pm);
      la_multiply_blocked(F, Vr, T + int64_t{m} * v, m, m, v, 0, 1, -1, 1.0, 0.0);
    }
    auto pair_energy = [&](const double* R, const double* e, int32_t k, const double* FV) {
      if (k < 1) return 0.0;
      la_multiply_blocked(R, FV, G, k, m, v, -1, -1, -1, 1.0, 0.0);
      double sum = 0.0;
      for (int32_t i = 0; i < k; ++i)
        for (int32_t a = 0; a < v; ++a) {
          const double gap = ev[a] - e[i];
          if (!(std::fabs(gap) > 1e-12))
            run_fatal_stop_printf("\n QM model 4: occupied level %d and set-2 level %d have one energy (%.8f Eh): "
                                  "the second-order set-2 energy is undefined\n",
                                  i + 1, a + 1, e[i]);
          const double g = G[int64_t{i} * v + a];
          sum += (-g / gap) * g;
        }
      return sum;
    };
    Eo = 2.0 * pair_energy(Rd, ed, d, T);
    Es = pair_energy(Rs, es, s, T + int64_t{m} * v);
  }
  (void)A;
  mem_release(block);
  *Eo_out = Eo;
  *Es_out = Es;
}

}  // namespace

void qm_add_set2_perturbation(double* E, const double* C, const double* H, const double* list,
                              const double* onecentre, const double* three, const double* w, const int32_t* offsets,
                              int32_t* status, int32_t na, int32_t nb, int32_t n1, int32_t n2, int32_t n,
                              int32_t print) {
  double Eo = 0.0, Es = 0.0;
  second_order(&Eo, &Es, C, H, list, onecentre, three, w, offsets, status, na, nb, n1, n2, n, print);
  *E += (Eo + Es);
  if (print != 0) {
    std::printf(" Eo=%16.10lf\n Es=%16.10lf\n E =%16.10lf\n", Eo, Es, *E);
    std::fflush(stdout);
  }
}

void qm_eval_set2_perturbation(double* E, const double* C, const double* H, const double* list,
                               const double* onecentre, const double* three, const double* w, const int32_t* offsets,
                               int32_t na, int32_t nb, int32_t n1, int32_t n2, int32_t n) {
  double Eo = 0.0, Es = 0.0;
  second_order(&Eo, &Es, C, H, list, onecentre, three, w, offsets, nullptr, na, nb, n1, n2, n, 0);
  *E += (Eo + Es);
}

}  // namespace kelvane
