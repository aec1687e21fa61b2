// The density-matrix test bench: distance mask, atom-block pattern,
// canonical purification and the dispatch over the bench's methods.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/special.h"
#include "qmmodel/atom_pair_patterns.h"
#include "qmmodel/sparse_scf/density.h"
#include "qmmodel/sparse_scf/support.h"

namespace kelvane {

void qm_build_distance_mask(double* M, const double* coordinates, const int32_t* offsets, double r, double w,
                            int32_t natom) {
  for (int32_t A = 0; A < natom; ++A)
    for (int32_t B = 0; B <= A; ++B) {
      const double* a = coordinates + 3 * A;
      const double* b = coordinates + 3 * B;
      const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
      const double f = std::sqrt(dx * dx + dy * dy + dz * dz) - r + w;
      double g = 0.0;
      if (f <= 0.0) {
        g = 1.0;
      } else if (f < w) {
        double s[4];
        vec_switching_function(s, 2.0 * f / w - 1.0, 0);
        g = 0.5 * (1.0 - s[0]);
      }
      for (int32_t k = offsets[A]; k < offsets[A + 1]; ++k)
        for (int32_t l = offsets[B]; l < offsets[B + 1] && l <= k; ++l) M[qm_packed_index(k, l)] = g;
    }
}

int32_t qm_build_block_pattern(int32_t* cols, int32_t* rowstart, const int32_t* offsets, const double* M,
                               double threshold, int32_t natom) {
  if (natom <= 0) {
    rowstart[0] = 0;
    return 0;
  }
  auto nonzero = [&](int32_t A, int32_t B) {
    for (int32_t k = offsets[A]; k < offsets[A + 1]; ++k)
      for (int32_t l = offsets[B]; l < offsets[B + 1] && l <= k; ++l)
        if (std::fabs(M[qm_packed_index(k, l)]) > threshold) return true;
    return false;
  };
  if (cols == nullptr) {
    std::fill(rowstart, rowstart + natom + 1, 0);
    for (int32_t A = 0; A < natom; ++A)
      for (int32_t B = 0; B <= A; ++B)
        if (nonzero(A, B)) {
          ++rowstart[B];
          if (A != B) ++rowstart[A];
        }
    int32_t sum = 0;
    for (int32_t A = 0; A <= natom; ++A) {
      const int32_t c = rowstart[A];
      rowstart[A] = sum;
      sum += c;
    }
    return rowstart[natom];
  }
  for (int32_t A = 0; A < natom; ++A)
    for (int32_t B = 0; B <= A; ++B)
      if (nonzero(A, B)) {
        cols[rowstart[A]] = B;
        cols[rowstart[B]] = A;
        ++rowstart[B];
        if (A != B) ++rowstart[A];
      }
  for (int32_t A = natom; A > 0; --A) rowstart[A] = rowstart[A - 1];
  rowstart[0] = 0;
  return rowstart[natom];
}

void qm_purify_density_canonical(double* D, const double* H, const double* M, double E0, double a, int32_t n,
                                 int32_t N) {
  const bool master = qm_is_master();
  const int64_t np = int64_t{n} * (n + 1) / 2;
  std::vector<double> D2 = qm_master_storage(np), D3 = qm_master_storage(np);
  // Start: D = (lambda/n)(mu I - H) + (N/n) I on the mask. A bound equal to
  // the mean means H = mu I, for which any trace-N density is as good as the
  // other: the start (N/n) I is kept.
  int32_t stop = 0;
  if (master) {
    const double fmin = vec_gershgorin_lower(H, n), fmax = vec_gershgorin_upper(H, n);
    const double mu = n > 0 ? vec_trace(H, n, 0) / n : 0.0;
    std::printf("fm=%13.10lf /%13.10lf fn=%13.10lf\n", fmin, fmax, mu);
    double lambda = std::numeric_limits<double>::infinity();
    if (fmax - mu > 0.0) lambda = std::min(lambda, N / (fmax - mu));
    if (mu - fmin > 0.0) lambda = std::min(lambda, (n - N) / (mu - fmin));
    if (!std::isfinite(lambda)) {
      lambda = 0.0;
      stop = 1;
      std::printf(" purification: the spectral bounds of H equal its mean; D stays (N/n) I\n");
    }
    for (int64_t e = 0; e < np; ++e) D[e] = -lambda / n * H[e];
    if (n > 0) vec_shift_diagonal(D, (mu * lambda + N) / n, n, 0);
    for (int64_t e = 0; e < np; ++e) D[e] *= M[e];
    std::fflush(stdout);
  }
  if (qm_broadcast_flag(stop) != 0) return;
  double previous = 0.0;
  for (int32_t i = 0; i < 32; ++i) {
    la_matrix_multiply(D, D, D2.data(), n, n, n, 0, 0, 0, 1.0, 0.0);
    la_matrix_multiply(D, D2.data(), D3.data(), n, n, n, 0, 0, 0, 1.0, 0.0);
    double c = 0.0;
    if (master) {
      const double t1 = vec_trace(D, n, 0), t2 = vec_trace(D2.data(), n, 0), t3 = vec_trace(D3.data(), n, 0);
      const double t4 = vec_trace_product(D2.data(), D2.data(), n, 0, 0);
      const double e2 = vec_trace_product(H, D2.data(), n, 0, 0), e3 = vec_trace_product(H, D3.data(), n, 0, 0);
      const double dN = 3.0 * t2 - 2.0 * t3 - N, B = 3.0 * e2 - 2.0 * e3, Q = t2 - 2.0 * t3 + t4, U = a * Q + B;
      std::printf("it=%2d:\ndN=%14.10lf\ndE=%14.10lf\nQ =%14.10lf\ndU=%14.10lf\n", i, dN, B - E0, Q, U - E0);
      stop = i > 0 && U >= previous ? 1 : 0;
      previous = U;
      if (stop == 0) {
        // tr D = tr D^2: the update coefficient is undefined (the density is
        // already idempotent on its trace); the iterate is kept.
        c = t1 != t2 ? (t2 - t3) / (t1 - t2) : std::numeric_limits<double>::quiet_NaN();
        if (!std::isfinite(c)) {
          stop = 1;
          std::printf(" purification: tr D = tr D^2 leaves the update undefined; it stops at this iterate\n");
        }
      }
      std::fflush(stdout);
    }
    if (qm_broadcast_flag(stop) != 0) break;
    if (!master) continue;
    std::printf("c=%13.10lf\n", c);
    if (c <= 0.5) {
      for (int64_t e = 0; e < np; ++e) D[e] = ((1.0 - 2.0 * c) * D[e] + (1.0 + c) * D2[e] - D3[e]) / (1.0 - c);
    } else {
      for (int64_t e = 0; e < np; ++e) D[e] = ((1.0 + c) * D2[e] - D3[e]) / c;
    }
    for (int64_t e = 0; e < np; ++e) D[e] *= M[e];
  }
}

void qm_test_rotation_eigensolver(const double* A, int32_t n) {
  std::vector<double> V = qm_master_storage(int64_t{n} * n), e = qm_master_storage(n);
  la_eigen_by_rotations(A, V.data(), e.data(), n);
}

void qm_solve_density_test(const double* H, const double* coordinates, const int32_t* offsets, double r_c, double w,
                           double p0, double p1, int32_t N, int32_t natom, int32_t code) {
  (void)p0;
  (void)p1;
  const bool master = qm_is_master();
  const int32_t n = offsets[natom];
  const int64_t np = int64_t{n} * (n + 1) / 2;
  // Occupations 1 for at most the n functions.
  N = std::clamp(N, 0, n);
  // D (first the copy of H), the mask, the eigenvectors and eigenvalues.
  std::vector<double> D = qm_master_storage(np), M = qm_master_storage(np), C = qm_master_storage(int64_t{n} * n),
                      e = qm_master_storage(n);
  std::vector<int32_t> cols(master ? std::max<int64_t>(1, int64_t{natom} * natom) : 1), rowstart(natom + 1, 0);
  if (master) std::copy(H, H + np, D.begin());
  la_diagonalize(D.data(), C.data(), e.data(), n);
  double E0 = 0.0;
  if (master) {
    std::printf("\nD test\n");
    for (int32_t j = 0; j < N; ++j) E0 += e[j];
    std::printf("E0=%16.10lf\n", E0);
    std::printf("emin=%13.10lf emax=%13.10lf\n", n > 0 ? e[0] : 0.0, n > 0 ? e[n - 1] : 0.0);
    std::fflush(stdout);
    qm_build_distance_mask(M.data(), coordinates, offsets, r_c - w, 0.0, natom);
    double sum = 0.0;
    for (int64_t k = 0; k < np; ++k) sum += M[k];
    std::printf(" s=%8.6lf\n", np > 0 ? sum / static_cast<double>(np) : 0.0);
    qm_build_block_pattern(nullptr, rowstart.data(), offsets, M.data(), 0.0, natom);
    const int32_t total = qm_build_block_pattern(cols.data(), rowstart.data(), offsets, M.data(), 0.0, natom);
    std::printf("Nrr=%d\n", total);
    qm_print_pattern(cols.data(), rowstart.data(), natom, natom);
    std::fflush(stdout);
  }
  auto purify = [&] { qm_purify_density_canonical(D.data(), H, M.data(), E0, 1.0, n, N); };
  auto print_density = [&] {
    if (!master) return;
    std::printf("\nD:\n");
    vec_print_matrix_blocks(D.data(), offsets, offsets, n, 0, 5);
  };
  switch (code) {
    case 51:
      qm_fit_sparse_density_potential(C.data(), e.data(), D.data(), H, M.data(), offsets, 1e-8, n, N, natom);
      purify();
      break;
    case 1:
      purify();
      print_density();
      qm_print_idempotency_error(D.data(), offsets, natom);
      qm_print_natural_orbitals(D.data(), offsets, N, natom);
      break;
    case 3:
      purify();
      if (master) {
        qm_rebuild_atom_blocks_idempotent(D.data(), offsets, natom);
        std::printf("dN = %11.8lf\n", vec_trace(D.data(), n, 0) - N);
      }
      qm_print_idempotency_error(D.data(), offsets, natom);
      break;
    case 5:
      purify();
      if (master) qm_analyze_domain_orbitals(D.data(), offsets, cols.data(), rowstart.data(), 0.95, natom);
      break;
    case 10:
      purify();
      qm_optimize_density_sparse(D.data(), H, M.data(), n, N, 0, 0);
      break;
    case 11:
      purify();
      qm_optimize_density_sparse(D.data(), H, M.data(), n, N, 16, 8);
      print_density();
      qm_print_natural_orbitals(D.data(), offsets, N, natom);
      break;
    default:
      purify();
      break;
  }
  std::fflush(stdout);
}

}  // namespace kelvane
