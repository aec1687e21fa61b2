// The search for a potential on the elements outside the mask that makes
// the density of H + U vanish there: Gauss-Newton steps with the analytic
// first-order density response, occupations by maximum overlap with the
// previous occupied space, and at the end the localised orbitals.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/diag.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "scf/orbital_populations.h"
#include "qmmodel/sparse_scf/density.h"
#include "qmmodel/sparse_scf/support.h"

namespace kelvane {
namespace {

// Selection sort of rows first .. first+count-1 by key (descending when
// `descending`), the rows of C, e and s following.
void sort_rows(double* C, double* e, double* s, const double* key_of, int32_t first, int32_t count, int32_t n,
               bool descending) {
  // The key has to be the e or s array passed alongside. It is then swapped with the rows and
  // stays matched to them; a separate array would fall out of step after the first swap.
  const double* key = key_of;
  for (int32_t i = first; i < first + count; ++i) {
    int32_t best = i;
    for (int32_t j = i + 1; j < first + count; ++j)
      if (descending ? key[j] > key[best] : key[j] < key[best]) best = j;
    if (best == i) continue;
    std::swap_ranges(C + int64_t{i} * n, C + int64_t{i + 1} * n, C + int64_t{best} * n);
    std::swap(e[i], e[best]);
    std::swap(s[i], s[best]);
  }
}

// With nothing to print it still ends the line, since some callers print a caption without a
// newline first.
void print_line(const double* v, int32_t count, int32_t digits) {
  if (count > 0)
    vec_print_matrix(v, 1, count, digits);
  else
    std::printf("\n");
}

}  // namespace

// Sums d_k d_l / (e_o - e_v) over the occupied rows o < N and the others v >= N, giving a packed L
// x L matrix. Row k tells how density element list[k] responds to a small potential on the listed
// elements.
void qm_build_density_response(double* R, const double* C, const double* e, const int32_t* list, int32_t L, int32_t n,
                               int32_t N) {
  std::vector<int32_t> mu(static_cast<size_t>(L) + 1), nu(static_cast<size_t>(L) + 1);
  for (int32_t k = 0; k < L; ++k) {
    mu[k] = qm_packed_row(list[k]);
    // Splits a packed index into row and column: 4 lies in row 2, which starts at 3, so its column
    // is 1.
    nu[k] = static_cast<int32_t>(list[k] - int64_t{mu[k]} * (mu[k] + 1) / 2);
    if (nu[k] > mu[k]) {
      std::printf("i>j\n");
      run_fatal_stop();
    }
  }
  std::fill(R, R + int64_t{L} * (L + 1) / 2, 0.0);
  std::vector<double> d(static_cast<size_t>(L) + 1);
  for (int32_t o = 0; o < N; ++o) {
    const double* co = C + int64_t{o} * n;
    for (int32_t v = N; v < n; ++v) {
      const double gap = e[o] - e[v];
      if (gap == 0.0) continue;  // a degenerate pair has no finite first-order response
      const double* cv = C + int64_t{v} * n;
      // Both orders of the index pair appear because the element stands for a symmetric pair of
      // positions.
      for (int32_t k = 0; k < L; ++k) d[k] = cv[mu[k]] * co[nu[k]] + cv[nu[k]] * co[mu[k]];
      const double w = 1.0 / gap;
      double* row = R;
      for (int32_t k = 0; k < L; ++k) {
        const double dk = w * d[k];
        for (int32_t l = 0; l <= k; ++l) row[l] += dk * d[l];
        // Packed row k holds k + 1 elements, so this moves to the start of the next row.
        row += k + 1;
      }
    }
  }
}

// The unknowns x are the elements of U at the places where M is not positive. Each pass
// diagonalises H + U, picks the occupied orbitals, and takes a least-squares step that drives the
// density at those places to zero. C returns the localised orbitals and W the density of the last
// pass.
void qm_fit_sparse_density_potential(double* C, const double* e0, double* W, const double* H, const double* M,
                                     const int32_t* offsets, double thr, int32_t n, int32_t N, int32_t natom) {
  (void)e0;
  const bool master = qm_is_master();
  const int64_t np = int64_t{n} * (n + 1) / 2, nn = int64_t{n} * n;
  std::vector<int32_t> list;
  int32_t L = 0;
  if (master) {
    list = qm_select_element_indices(M, 0.0, 0, np);
    L = static_cast<int32_t>(list.size());
    std::printf("NN=%6lld\nL =%6d\n", static_cast<long long>(np), L);
    std::fflush(stdout);
  }
  // The other nodes need L to decide whether they join the collective diagonalisation of R.
  L = qm_broadcast_flag(L);
  const int64_t mL = master ? L : 0;
  std::vector<double> F = qm_master_storage(np), Cprev = qm_master_storage(nn), S = qm_master_storage(int64_t{N} * n),
                      s = qm_master_storage(n), e = qm_master_storage(n), x(mL + 1, 0.0), g(mL + 1, 0.0),
                      h(mL + 1, 0.0), y(mL + 1, 0.0), q(mL + 1, 0.0), xt(mL + 1, 0.0),
                      R = qm_master_storage(int64_t{L} * (L + 1) / 2), T = qm_master_storage(int64_t{L} * L);
  double E0 = 0.0;
  int32_t stop = 0;
  for (int32_t i = 0; i < 64; ++i) {
    if (master) {
      std::fill(F.begin(), F.end(), 0.0);
      // F holds U alone until it has been printed; H is added afterwards.
      for (int32_t k = 0; k < L; ++k) F[list[k]] = x[k];
      std::printf("U:\n");
      vec_print_matrix_blocks(F.data(), offsets, offsets, n, 0, 5);
      for (int64_t k = 0; k < np; ++k) F[k] += H[k];
    }
    la_diagonalize(F.data(), C, e.data(), n);
    if (i > 0) {
      // Overlaps of the previous N occupied orbitals with all the new ones. The first pass has no
      // predecessor and keeps the order of the diagonalisation.
      la_matrix_multiply(Cprev.data(), C, S.data(), N, n, n, -1, 1, -1, 1.0, 0.0);
      if (master) {
        for (int32_t k = 0; k < n; ++k) {
          // The share of orbital k that lies in the previous occupied space, 1 if wholly inside
          // and 0 if wholly outside.
          s[k] = 0.0;
          for (int32_t j = 0; j < N; ++j) s[k] += S[int64_t{j} * n + k] * S[int64_t{j} * n + k];
        }
        // The N largest overlaps become the occupied rows, then each group is ordered by energy.
        // With N = 1, energies -0.5 and -0.4 and overlaps 0.1 and 0.9, the higher orbital is
        // occupied, so an energy gap in the response may be positive.
        sort_rows(C, e.data(), s.data(), s.data(), 0, n, n, true);
        sort_rows(C, e.data(), s.data(), e.data(), 0, N, n, false);
        sort_rows(C, e.data(), s.data(), e.data(), N, n - N, n, false);
      }
    }
    la_matrix_multiply(C, C, W, n, N, n, 1, -1, 0, 1.0, 0.0);
    if (master) {
      // U is still zero in the first pass, so E0 is the band energy of H alone.
      if (i == 0) {
        for (int32_t j = 0; j < N; ++j) E0 += e[j];
      } else {
        std::printf("s:\n");
        print_line(s.data(), n, 5);
      }
      std::copy(C, C + nn, Cprev.begin());
      std::printf("e:\n");
      print_line(e.data(), n, 5);
      std::printf("C:\n");
      vec_print_matrix_blocks(C, offsets, nullptr, n, n, 5);
      std::printf("D:\n");
      vec_print_matrix_blocks(W, offsets, offsets, n, 0, 5);
      // The residual is the wanted value 0 minus the present density element.
      for (int32_t k = 0; k < L; ++k) g[k] = -W[list[k]];
      qm_build_density_response(R.data(), C, e.data(), list.data(), L, n, N);
      for (double& r : R) r = -r;
    }
    if (L > 0) la_diagonalize(R.data(), T.data(), h.data(), L);
    if (master) {
      for (int32_t j = 0; j < L; ++j) q[j] = vec_dot(T.data() + int64_t{j} * L, g.data(), L);
      std::printf("h:");
      print_line(h.data(), L, 8);
      std::printf("g:");
      print_line(q.data(), L, 8);
      for (int32_t j = 0; j < L; ++j) {
        // With h an eigenvalue of -R, the least-squares gradient is h q and the curvature h^2. q
        // must be scaled before h is squared: h = 0.2 scales q by 0.2 and gives the curvature
        // 0.04. The floor keeps the curvature positive where the density does not respond.
        q[j] *= h[j];
        h[j] = std::max(1e-16, h[j] * h[j]);
      }
      if (L > 0) la_trust_region_step_blocks(y.data(), xt.data(), q.data(), h.data(), T.data(), nullptr, 0.03125, L, L, 1);
      std::printf("it=%2d: g=%13.10lf d=%13.10lf\n", i, vec_max_abs(g.data(), L), vec_max_abs(y.data(), L));
      std::fflush(stdout);
    }
    // Tested before x changes, and set in the pass before, so after convergence C and W belong to
    // the final potential.
    if (qm_broadcast_flag(stop) != 0) break;
    if (master) {
      for (int32_t k = 0; k < L; ++k) x[k] += y[k];
      stop = thr >= vec_max_abs(g.data(), L) ? 1 : 0;
    }
  }
  // The band energy the sparse density costs, then the localised orbitals.
  std::vector<double> Y = qm_master_storage(nn);
  auto transform = [&] {
    // Transforms H to the orbital basis, F = C H C^T, with the orbitals as rows of C. U is left
    // out, so the diagonal holds expectation values of H alone.
    la_matrix_multiply(C, H, Y.data(), n, n, n, -1, 0, -1, 1.0, 0.0);
    la_matrix_multiply(Y.data(), C, F.data(), n, n, n, -1, 1, 0, 1.0, 0.0);
  };
  transform();
  if (master) {
    // The sum over the occupied orbitals minus E0 is what the vanishing elements cost in band
    // energy.
    double band = -E0;
    for (int32_t j = 0; j < N; ++j) band += F[qm_packed_index(j, j)];
    std::printf(" dE = %13.8lf\n", band);
    std::printf("F:\n");
    vec_print_matrix(F.data(), n, 0, 5);
    // The occupied rows and the rest are localised in separate calls, each on its own part of C.
    prop_localize_orbitals(C, C, offsets, n, N, natom);
    prop_localize_orbitals(C + int64_t{N} * n, C + int64_t{N} * n, offsets, n, n - N, natom);
  }
  // Repeated because the orbitals have changed, so that the second F printed belongs to the
  // localised ones.
  transform();
  if (master) {
    std::printf("F:\n");
    vec_print_matrix(F.data(), n, 0, 5);
    std::printf("C:\n");
    vec_print_matrix_blocks(C, offsets, nullptr, n, n, 5);
    std::fflush(stdout);
  }
}

}  // namespace kelvane
