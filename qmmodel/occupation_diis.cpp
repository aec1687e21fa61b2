// Closed-shell Fock iteration with DIIS for the QM model: one history of
// Fock-type matrices and their errors, plain dot products of the packed
// error vectors, extrapolation before every diagonalisation.
#include "qmmodel/occupation_diis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "linalg/diis.h"
#include "linalg/eigen.h"
#include "qmmodel/eri_builds.h"
#include "runtime/runtime.h"
#include "scf/occupations.h"

namespace kelvane {
namespace {

// Tr(A B) of two packed symmetric matrices.
double trace_product(const double* A, const double* B, int64_t n) {
  // Packed rows store each off-diagonal pair once, so its product counts twice in the full trace.
  // For n = 2 the result is A[0]B[0] + A[2]B[2] + 2 A[1]B[1].
  double diagonal = 0.0, off = 0.0;
  int64_t p = 0;
  for (int64_t r = 0; r < n; ++r) {
    for (int64_t c = 0; c < r; ++c, ++p) off += A[p] * B[p];
    diagonal += A[p] * B[p];
    ++p;
  }
  return diagonal + 2.0 * off;
}

}  // namespace

void qm_solve_scf_diis(double* energy, double* C, double* e, double* o, double* P, double* F, const double* H,
                       const double* list, const double* three_body, const double* reference,
                       const int32_t* offsets, int32_t* not_converged, int32_t electrons, int32_t nfun,
                       int32_t natoms, int32_t mode, double width, double shift, double threshold,
                       int32_t history, int32_t limit, int32_t print) {
  const int64_t n = nfun, np = n * (n + 1) / 2;
  // The caller's part is saved first because *energy is overwritten in each pass, and every total
  // must start from the same E0.
  const double e0 = *energy;
  std::copy(H, H + np, F);
  if (limit < 0) {
    if (not_converged != nullptr) *not_converged = 1;
    return;
  }
  // A depth below 1 is raised to 1, which keeps the slot modulo and the history buffers valid.
  const int32_t h = std::max(history, 1);
  double* f_in = mem_take<double>(np);
  double* scratch = mem_take<double>(np);
  double* weighted = mem_take<double>(std::max<int64_t>(n * n, 1));
  double* f_hist = mem_take<double>(h * np);
  double* r_hist = mem_take<double>(h * np);
  double* overlaps = mem_take<double>(h * (h + 1) / 2);
  double* weights = mem_take<double>(h);
  bool converged = false;
  int32_t stored = 0, slot = -1;
  // The bound is inclusive, so limit 0 still gives one pass and limit 5 allows up to six.
  for (int32_t pass = 0; pass <= limit; ++pass) {
    if (limit != 0) {
      // The eigensolver gets a copy, because F itself is still needed below as the input matrix of
      // this pass.
      std::copy(F, F + np, scratch);
      la_jacobi_eigen(scratch, C, e, nfun, 0);
      // Occupations run from 0 to 1 per doubly filled orbital, so the electron count is halved: 10
      // electrons with shift 0 ask for a sum of 5.
      if (mode > 0) scf_fractional_occupations(o, e, width, (electrons - shift) / 2.0, nfun, mode);
    }
    std::copy(F, F + np, f_in);
    // P = 2 C^T diag(o) C
    for (int64_t k = 0; k < n; ++k)
      for (int64_t m = 0; m < n; ++m) weighted[k * n + m] = o[k] * C[k * n + m];
    std::fill(P, P + np, 0.0);
    for (int64_t k = 0; k < n; ++k) {
      if (o[k] == 0.0) continue;
      const double* c = C + k * n;
      const double* w = weighted + k * n;
      for (int64_t r = 0; r < n; ++r) {
        double* p = P + r * (r + 1) / 2;
        const double wr = 2.0 * w[r];
        for (int64_t s = 0; s <= r; ++s) p[s] += wr * c[s];
      }
    }
    const double e_h = trace_product(H, P, n);
    // Element m (m + 3)/2 is the diagonal of row m, for example 5 for m = 2. The subtraction must
    // follow e_h, which uses the full density, and precede the two builds, which use the
    // deformation density.
    for (int64_t m = 0; m < n; ++m) P[m * (m + 3) / 2] -= reference[m];
    std::fill(F, F + np, 0.0);
    qm_add_coulomb(F, P, list, offsets, natoms, 4);
    const double e_g = trace_product(F, P, n);
    std::fill(scratch, scratch + np, 0.0);
    qm_add_three_body(scratch, P, nullptr, three_body, offsets, natoms);
    const double e_t = trace_product(scratch, P, n);
    for (int64_t p = 0; p < np; ++p) F[p] += 0.5 * scratch[p];
    // The factors 1/2 and 1/6 match the weights 1 and 1/2 of the same matrices in F, as for
    // derivatives of terms quadratic and cubic in P.
    const double total = ((e_h + e0) + e_g / 2.0) + e_t / 6.0;
    *energy = total;
    for (int64_t p = 0; p < np; ++p) F[p] += H[p];
    double g = 0.0;
    for (int64_t p = 0; p < np; ++p) g = std::max(g, std::fabs(f_in[p] - F[p]));
    if (print) std::printf(" it=%2d%c E=%15.10lf g=%12.10lf\n", pass, converged ? '*' : ':', total, g);
    // The flag tested here was set by the previous pass, so convergence costs one more evaluation.
    // Leaving before the extrapolation keeps F the matrix built from the returned P.
    if (converged) break;
    converged = threshold >= g;
    // The history is a ring: with h = 3 the slots run 0, 1, 2, 0, and the oldest entry is
    // overwritten once all are full. Slots 0 to stored - 1 are therefore filled at any time.
    slot = (slot + 1) % h;
    stored = std::min(stored + 1, h);
    std::copy(F, F + np, f_hist + slot * np);
    double* r = r_hist + slot * np;
    for (int64_t p = 0; p < np; ++p) r[p] = f_in[p] - F[p];
    // All products are formed again in each pass, so a reused slot leaves no stale overlaps and
    // the entries need no reordering.
    for (int32_t a = 0; a < stored; ++a)
      for (int32_t b = 0; b <= a; ++b) {
        const double* ra = r_hist + a * np;
        const double* rb = r_hist + b * np;
        double s = 0.0;
        for (int64_t p = 0; p < np; ++p) s += ra[p] * rb[p];
        overlaps[a * (a + 1) / 2 + b] = s;
      }
    la_diis_coefficients(overlaps, weights, stored);
    std::fill(F, F + np, 0.0);
    for (int32_t a = 0; a < stored; ++a) {
      const double* fa = f_hist + a * np;
      for (int64_t p = 0; p < np; ++p) F[p] += weights[a] * fa[p];
    }
  }
  if (not_converged != nullptr) *not_converged = converged ? 0 : 1;
  mem_release(f_in);
}

}  // namespace kelvane
