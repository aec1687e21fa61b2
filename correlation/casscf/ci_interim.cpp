// Interim CI solvers over the full-CAS kernels (single node), until the
// engine's own solvers are merged.
#include <cmath>
#include <vector>

#include "correlation/casscf/casscf_support.h"
#include "correlation/casscf/ci_solvers.h"
#include "correlation/ci/cas_kernels.h"
#include "linalg/eigen.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

using casscf::get;
using casscf::put;
using casscf::Vec;

namespace {

// Builds the packed N x N Hamiltonian and diagonalises it in full, whichever solver calls. Root i
// ends up in E[i] and in row i of C, from C[i * N] to C[i * N + N - 1]. C grows as N squared: N =
// 1000 takes 8 MB.
void solve_all(const char* h, const char* V, int32_t Na, int32_t Nb, int32_t n, bool spin_order, Vec& E, Vec& C) {
  const int64_t N = dci_cas_size(Na, Nb, n), l = int64_t{n} * (n + 1) / 2;
  const Vec hv = get(h, l), Vv = get(V, l * (l + 1) / 2);
  Vec H(static_cast<size_t>(N * (N + 1) / 2));
  dci_cas_hamiltonian(H.data(), hv.data(), Vv.data(), Na, Nb, n);
  E.assign(static_cast<size_t>(N), 0.0);
  C.assign(static_cast<size_t>(N * N), 0.0);
  la_eigen_symmetric(H.data(), C.data(), E.data(), static_cast<int32_t>(N));
  if (!spin_order) return;
  Vec s(static_cast<size_t>(N));
  dci_cas_spin_square(s.data(), C.data(), Na, Nb, n, static_cast<int32_t>(N));
  // Selection sort by rising spin square. s, E and the rows of C must move together, or index i
  // would no longer name one root.
  for (int64_t i = 0; i < N; ++i) {
    int64_t j = i;
    for (int64_t k = i + 1; k < N; ++k)
      if (s[k] < s[j]) j = k;
    if (j == i) continue;
    std::swap(s[i], s[j]);
    std::swap(E[i], E[j]);
    for (int64_t k = 0; k < N; ++k) std::swap(C[i * N + k], C[j * N + k]);
  }
  int64_t g0 = 0;
  for (int64_t i = 0; i < N; ++i) {
    // The gap is measured from the group's first root, not from the neighbour, so small steps
    // cannot chain into a wide group. With s = 0, 0.000004, 2 the group stays open at i = 0,
    // closes at i = 1 with two roots, and i = 2 closes the last one.
    if (i + 1 < N && std::fabs(s[i + 1] - s[g0]) < 1e-5) continue;
    la_sort_eigenpairs(C.data() + g0 * N, E.data() + g0, static_cast<int32_t>(N), static_cast<int32_t>(i + 1 - g0), 1);
    g0 = i + 1;
  }
}

void densities(const Vec& A, const char* D1, const char* D2, int32_t Na, int32_t Nb, int32_t n) {
  const int64_t l = int64_t{n} * (n + 1) / 2;
  Vec d1(static_cast<size_t>(l)), d2(static_cast<size_t>(l * (l + 1) / 2));
  dci_cas_density_from_matrix(A.data(), d1.data(), d2.data(), Na, Nb, n);
  put(D1, d1);
  put(D2, d2);
}

// Adds a (x y^T + y x^T) to a packed lower triangle. When x = y both terms coincide, so callers
// pass half the weight: weight 0.5 and x[i] = 0.6 put 0.25 * 0.72 = 0.18 on the diagonal, which is
// 0.5 * 0.36.
void add_outer(Vec& A, const double* x, const double* y, double a, int64_t N) {
  for (int64_t i = 0; i < N; ++i)
    for (int64_t j = 0; j <= i; ++j) A[i * (i + 1) / 2 + j] += a * (x[i] * y[j] + y[i] * x[j]);
}

}  // namespace

void dci_solve_explicit(const char* h, const char* V, const char* D1, const char* D2, const char* energies,
                        const char* vectors, const double* E0, const double* weights, int32_t Na, int32_t Nb,
                        int32_t n, int32_t K, int32_t b, int32_t c, int32_t d, int32_t print) {
  (void)K;
  (void)print;
  const int64_t N = dci_cas_size(Na, Nb, n);
  Vec E, C;
  solve_all(h, V, Na, Nb, n, true, E, C);
  // The shift reaches only the stored energies and cancels in the differences that the response
  // divides by.
  for (double& e : E) e += *E0;
  put(energies, E);
  put(vectors, C);
  Vec A(static_cast<size_t>(N * (N + 1) / 2), 0.0);
  if (weights != nullptr) {
    for (int32_t k = 0; k < b; ++k) add_outer(A, C.data() + k * N, C.data() + k * N, 0.5 * weights[k], N);
  } else {
    // Symmetrised transition matrix of roots c and d; c = d gives the plain density of that root.
    add_outer(A, C.data() + c * N, C.data() + d * N, 0.5, N);
  }
  densities(A, D1, D2, Na, Nb, n);
}

void dci_response_explicit(const char* h1, const char* V1, const char* vectors, const char* energies,
                           const char* D1, const char* D2, const double* weights, int32_t Na, int32_t Nb,
                           int32_t n, int32_t K, int32_t b, int32_t d, int32_t e) {
  (void)K;
  const int64_t N = dci_cas_size(Na, Nb, n), l = int64_t{n} * (n + 1) / 2;
  const Vec hv = get(h1, l), Vv = get(V1, l * (l + 1) / 2), E = get(energies, N), C = get(vectors, N * N);
  Vec H(static_cast<size_t>(N * (N + 1) / 2));
  dci_cas_hamiltonian(H.data(), hv.data(), Vv.data(), Na, Nb, n);
  // First-order change of root k under the perturbation in H, expanded in the other roots and
  // doubled. A coupling of 0.02 with E[k] = -1.0 and E[j] = -0.8 gives q = -0.1, so -0.2 times
  // root j is added.
  auto response = [&](int32_t k) {
    Vec S(static_cast<size_t>(N)), R(static_cast<size_t>(N), 0.0);
    casscf::packed_times(H.data(), C.data() + k * N, S.data(), N);
    for (int64_t j = 0; j < N; ++j) {
      // Root k itself and roots within 1e-6 of it are left out, which keeps the division finite.
      if (j == k || std::fabs(E[k] - E[j]) < 1e-6) continue;
      const double q = casscf::dotn(C.data() + j * N, S.data(), N) / (E[k] - E[j]);
      vec_axpy(R.data(), C.data() + j * N, 2.0 * q, N);
    }
    return R;
  };
  Vec A(static_cast<size_t>(N * (N + 1) / 2), 0.0);
  if (weights != nullptr) {
    for (int32_t k = 0; k < b; ++k) {
      const Vec R = response(k);
      // R is already doubled, so the factor 0.5 yields the full derivative of weight times C_k
      // C_k^T.
      add_outer(A, R.data(), C.data() + k * N, 0.5 * weights[k], N);
    }
  } else {
    const Vec Rd = response(d), Re = response(e);
    // Product rule on the symmetrised pair: each root's response meets the other root unchanged,
    // and 0.25 times the doubled R restores the 0.5 of the transition matrix.
    add_outer(A, Rd.data(), C.data() + e * N, 0.25, N);
    add_outer(A, Re.data(), C.data() + d * N, 0.25, N);
  }
  densities(A, D1, D2, Na, Nb, n);
}

void dci_cas_solve_iterative(const char* h, const char* V, const char* D1, const char* D2, const char* energies,
                             const char* vectors, const double* E0, const double* weights, int32_t Na, int32_t Nb,
                             int32_t No, int32_t b, int32_t c, int32_t d, int32_t restart, double threshold,
                             int32_t print) {
  (void)restart;
  (void)threshold;
  (void)print;
  const int64_t N = dci_cas_size(Na, Nb, No);
  Vec E, C;
  solve_all(h, V, Na, Nb, No, false, E, C);
  // Roots are contiguous rows, so shrinking keeps the first b intact, in the order the eigensolver
  // returned them.
  E.resize(static_cast<size_t>(b));
  C.resize(static_cast<size_t>(b * N));
  for (double& e : E) e += *E0;
  put(energies, E);
  put(vectors, C);
  Vec A(static_cast<size_t>(N * (N + 1) / 2), 0.0);
  if (weights != nullptr) {
    for (int32_t k = 0; k < b; ++k) add_outer(A, C.data() + k * N, C.data() + k * N, 0.5 * weights[k], N);
  } else {
    add_outer(A, C.data() + c * N, C.data() + d * N, 0.5, N);
  }
  densities(A, D1, D2, Na, Nb, No);
}

}  // namespace kelvane
