// The expansions of the node-distributed spinor integral records and the
// checks of the fitted integrals against exact ones.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/spinor_fitted_coulomb.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "relativistic/spinor/spinor_fit.h"
#include "relativistic/spinor/spinor_fit_layout.h"
#include "relativistic/spinor/spinor_list.h"
#include "relativistic/spinor/spinor_records.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Turns the node-distributed integral lists into dense arrays on the master and measures how far
// fitted integrals lie from exact or recomputed ones. Each expansion fills a zeroed full-size
// array from the node's own blocks, sums it over the nodes and lets the master write it. Each
// check reads such a record and compares it with integrals rebuilt through unit_fit_matrices, so
// the expansion must come first. Every node has to enter these routines because the sums and
// integral drivers sit outside the master branches; the checks return the deviation on the master
// and zero elsewhere.
bool master() { return run_state.master != 0; }

// The M packed spinor Coulomb matrices (m|pq) of unit fit vectors (master).
std::vector<double> unit_fit_matrices(const Basis* basis, const Basis* fit) {
  // p counts the doubles of one packed Hermitian matrix: n(n+1)/2 complex elements of two doubles,
  // so n = 4 gives p = 20.
  const int64_t n = 2 * static_cast<int64_t>(basis->nfunc), M = fit->nfunc, p = n * (n + 1);
  std::vector<double> J, c;
  if (master()) {
    J.assign(static_cast<size_t>(p * M), 0.0);
    c.assign(static_cast<size_t>(M * M), 0.0);
    // With the identity as coefficients, vector m is fit function m alone, so matrix m comes out
    // as the plain (m|pq) and not as a contracted sum.
    for (int64_t m = 0; m < M; ++m) c[m * M + m] = 1.0;
  }
  intd_coulomb_from_fit_spinor(basis, fit, master() ? J.data() : nullptr, master() ? c.data() : nullptr,
                               static_cast<int32_t>(M), 1e-12);
  return J;
}

// Element (p, q) of packed Hermitian P.
inline void packed_element(const double* P, int64_t p, int64_t q, double* re, double* im) {
  // The upper triangle is stored by columns: (1, 2) sits in slot 2*3/2 + 1 = 4. The lower element
  // (2, 1) reads the same slot and negates the imaginary part.
  if (p <= q) {
    const double* z = P + 2 * (q * (q + 1) / 2 + p);
    *re = z[0], *im = z[1];
  } else {
    const double* z = P + 2 * (p * (p + 1) / 2 + q);
    *re = z[0], *im = -z[1];
  }
}

}  // namespace

void dc_expand_integral_list(const char* out, const char* list) {
  const SpinorListHead h = dc_read_list_head(list);
  const int64_t n = h.n(), n2 = n * n, n4 = n2 * n2;
  std::vector<double> R(static_cast<size_t>(2 * n4), 0.0);
  // The first index runs fastest. Values are assigned, not added, because with coinciding shells
  // several of the eight symmetry images below land on the same element, and adding would count it
  // repeatedly.
  const auto put = [&](int64_t p, int64_t q, int64_t r, int64_t s, double re, double im) {
    double* z = R.data() + 2 * (p + n * q + n2 * r + n2 * n * s);
    z[0] = re, z[1] = im;
  };
  std::vector<double> block;
  int64_t pos = h.data_offset;
  for (int64_t b = 0; b < h.blocks; ++b) {
    int32_t q[4];
    // A block is a 16-byte header with four shell numbers, then four doubles per function
    // quadruple. Four shells of 2 functions give values = 32, hence 64 doubles, and pos moves on
    // by 16 + 512 bytes.
    rec_read(list, pos, q, 16);
    const int32_t bi = h.bounds[q[0]], bj = h.bounds[q[1]], bk = h.bounds[q[2]], bl = h.bounds[q[3]];
    const int32_t ni = h.bounds[q[0] + 1] - bi, nj = h.bounds[q[1] + 1] - bj, nk = h.bounds[q[2] + 1] - bk,
                  nl = h.bounds[q[3] + 1] - bl;
    const int64_t values = 2 * static_cast<int64_t>(ni) * nj * nk * nl;
    block.resize(static_cast<size_t>(2 * values));
    rec_read(list, pos + 16, block.data(), 16 * values);
    pos += 16 + 16 * values;
    // Undoes the weight that list values carry for coinciding shells, since the dense array needs
    // the plain integral. Shells (3,1,3,1) give f = 2, (3,3,1,1) give 4 and (3,3,3,3) give 8.
    const double f = (q[0] == q[2] && q[1] == q[3] ? 2.0 : 1.0) * (q[0] == q[1] ? 2.0 : 1.0) * (q[2] == q[3] ? 2.0 : 1.0);
    for (int32_t l = 0; l < nl; ++l)
      for (int32_t k = 0; k < nk; ++k)
        for (int32_t j = 0; j < nj; ++j)
          for (int32_t i = 0; i < ni; ++i) {
            const double* w = block.data() + 4 * (i + static_cast<int64_t>(ni) * (j + static_cast<int64_t>(nj) * (k + static_cast<int64_t>(nk) * l)));
            const int64_t I = bi + i, J = bj + j, K = bk + k, L = bl + l;
            const double ar = f * w[0], ai = f * w[1], br = f * w[2], bim = f * w[3];
            // Spinor integrals are complex, so swapping one pair gives a different number and the
            // list holds two: w[0..1] is (IJ|KL), w[2..3] is (JI|KL). Exchanging the two pairs
            // keeps the value; reversing both pairs conjugates it. That yields all eight images.
            put(I, J, K, L, ar, ai), put(K, L, I, J, ar, ai);
            put(J, I, L, K, ar, -ai), put(L, K, J, I, ar, -ai);
            put(J, I, K, L, br, bim), put(K, L, J, I, br, bim);
            put(I, J, L, K, br, -bim), put(L, K, I, J, br, -bim);
          }
  }
  // Elements that this node has no block for are still zero, so the sum merges the parts. It
  // relies on each block being held by one node only.
  dc_sum_doubles(R.data(), 2 * n4);
  if (master()) {
    rec_allocate(out, 16 * n4);
    rec_write(out, 0, R.data(), 16 * n4);
  }
}

void dc_expand_three_index_list(const char* layout, const char* values, const char* out, int32_t full) {
  const DcFitLayout L = dc_read_fit_layout(layout, true);
  // A slot is one function pair: all n*n ordered pairs when full is nonzero, otherwise only those
  // with partner <= i. Both the size and the slot formula below depend on this choice.
  const int64_t n = L.n, M = L.M, slots = full != 0 ? n * n : n * (n + 1) / 2;
  std::vector<double> R(static_cast<size_t>(2 * M * slots), 0.0);
  int64_t at = 0;
  dc_walk_fit_rows(L, values, at, [&](int32_t sh, int32_t i, const double* B) {
    const std::vector<int32_t>& P = L.partner[sh];
    const std::vector<int32_t>& F = L.fitting[sh];
    const int64_t v = static_cast<int64_t>(F.size());
    for (size_t q = 0; q < P.size(); ++q) {
      if (full == 0 && P[q] > i) continue;
      // For i = 2 and partner 1 the packed slot is 2*3/2 + 1 = 4; in full form with n = 10 it is 1
      // + 20 = 21.
      const int64_t slot = full != 0 ? P[q] + n * i : static_cast<int64_t>(i) * (i + 1) / 2 + P[q];
      for (int64_t m = 0; m < v; ++m) {
        // A row lists only the partners and fit functions kept for its shell. P and F map these
        // compressed positions to global numbers, and pairs or fit functions left out stay zero.
        R[2 * (F[m] + M * slot)] = B[2 * (q * v + m)];
        R[2 * (F[m] + M * slot) + 1] = B[2 * (q * v + m) + 1];
      }
    }
  });
  dc_sum_doubles(R.data(), static_cast<int64_t>(R.size()));
  if (!master()) return;
  std::printf("%s:\n", out);
  vec_print_complex_matrix(R.data(), static_cast<int32_t>(M), static_cast<int32_t>(slots), 0);
  rec_allocate(out, 16 * M * slots);
  rec_write(out, 0, R.data(), 16 * M * slots);
}

double dc_check_fit_four_index(const char* full) {
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  Basis* fit = bas_read(1, "Basis2", mol);
  const int64_t n = 2 * static_cast<int64_t>(basis->nfunc), n2 = n * n, M = fit->nfunc;
  const std::vector<double> J = unit_fit_matrices(basis, fit);
  // The metric (every node calls its driver; the master's result counts).
  std::vector<double> V(static_cast<size_t>(M * (M + 1) / 2));
  intd_fit_metric(V.data(), fit, 0.0);
  double largest = 0;
  if (master()) {
    // The full inverse of the metric: sum over eigenpairs of v v^T / lambda.
    std::vector<double> U(static_cast<size_t>(M * M)), e(static_cast<size_t>(M));
    // Eigenvector k is read as row k of U. Every eigenpair enters the inverse and none is dropped,
    // so the metric must have no zero eigenvalue.
    la_eigen_symmetric(V.data(), U.data(), e.data(), static_cast<int32_t>(M));
    std::vector<double> inv(static_cast<size_t>(M * M), 0.0);
    for (int64_t k = 0; k < M; ++k)
      for (int64_t a = 0; a < M; ++a)
        for (int64_t b = 0; b < M; ++b) inv[a * M + b] += U[k * M + a] * U[k * M + b] / e[k];
    // B(pq, m) = (pq|m) and T = B V^-1.
    const int64_t p = n * (n + 1);
    // Both arrays keep the fit index fastest within a pair, and the pair index r + n*q matches the
    // order in which dc_expand_integral_list lays out its pairs.
    std::vector<double> B(static_cast<size_t>(2 * n2 * M)), T(static_cast<size_t>(2 * n2 * M), 0.0);
    for (int64_t m = 0; m < M; ++m)
      for (int64_t q = 0; q < n; ++q)
        for (int64_t r = 0; r < n; ++r)
          packed_element(J.data() + m * p, r, q, &B[2 * ((r + n * q) * M + m)], &B[2 * ((r + n * q) * M + m) + 1]);
    for (int64_t x = 0; x < n2; ++x)
      for (int64_t a = 0; a < M; ++a)
        for (int64_t b = 0; b < M; ++b) {
          // The inverse metric is real, so real and imaginary parts transform separately.
          T[2 * (x * M + b)] += B[2 * (x * M + a)] * inv[a * M + b];
          T[2 * (x * M + b) + 1] += B[2 * (x * M + a) + 1] * inv[a * M + b];
        }
    std::vector<double> R(static_cast<size_t>(2 * n2 * n2));
    rec_read(full, 0, R.data(), 16 * n2 * n2);
    for (int64_t rs = 0; rs < n2; ++rs)
      for (int64_t pq = 0; pq < n2; ++pq) {
        double re = R[2 * (pq + n2 * rs)], im = R[2 * (pq + n2 * rs) + 1];
        const double* t = T.data() + 2 * pq * M;
        const double* b = B.data() + 2 * rs * M;
        for (int64_t m = 0; m < M; ++m) {
          // Subtracts the fitted integral, the sum over m of T(pq,m) B(rs,m). This is a plain
          // complex product without conjugation, because B already holds (rs|m) in the index order
          // wanted.
          re -= t[2 * m] * b[2 * m] - t[2 * m + 1] * b[2 * m + 1];
          im -= t[2 * m] * b[2 * m + 1] + t[2 * m + 1] * b[2 * m];
        }
        largest = std::max(largest, std::hypot(re, im));
      }
    std::printf("max=%12.5e\n", largest);
  }
  mem_release(mol);
  return largest;
}

double dc_check_fit_three_index(const char* full) {
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  Basis* fit = bas_read(1, "Basis2", mol);
  const int64_t n = 2 * static_cast<int64_t>(basis->nfunc), M = fit->nfunc, p = n * (n + 1);
  const std::vector<double> J = unit_fit_matrices(basis, fit);
  double largest = 0;
  if (master()) {
    // A uses the layout of the expanded list, fit index first and then q + n*i, so the two can be
    // compared element by element. The record must have been expanded with full nonzero, as all
    // n*n pairs are read.
    std::vector<double> A(static_cast<size_t>(2 * M * n * n)), R(A.size());
    for (int64_t m = 0; m < M; ++m)
      for (int64_t i = 0; i < n; ++i)
        for (int64_t q = 0; q < n; ++q)
          packed_element(J.data() + m * p, q, i, &A[2 * (m + M * (q + n * i))], &A[2 * (m + M * (q + n * i)) + 1]);
    std::printf("Rmnn:\n");
    vec_print_complex_matrix(A.data(), static_cast<int32_t>(M), static_cast<int32_t>(n * n), 0);
    rec_read(full, 0, R.data(), 16 * M * n * n);
    // Steps by two doubles, so the deviation is the modulus of a complex difference and not that
    // of a single part.
    for (size_t k = 0; k < A.size(); k += 2) largest = std::max(largest, std::hypot(R[k] - A[k], R[k + 1] - A[k + 1]));
    std::printf("max=%12.5e\n", largest);
  }
  mem_release(mol);
  return largest;
}

}  // namespace kelvane
