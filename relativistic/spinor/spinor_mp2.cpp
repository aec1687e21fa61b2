// Dirac-Coulomb MP2 on the stored spinor integral list.
#include "relativistic/spinor/spinor_mp2.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "relativistic/kohn_sham/complex_matrix.h"
#include "relativistic/kohn_sham/dirac_ks_support.h"
#include "relativistic/spinor/spinor_list.h"
#include "relativistic/spinor/spinor_records.h"
#include "relativistic/spinor/spinor_scf.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

bool master() { return run_state.master != 0; }

// A column-major interleaved block (rows x cols, leading dimension ld) as a
// matrix, conjugated when asked.
ComplexMatrix from_columns(const double* z, int32_t rows, int32_t cols, int64_t ld, bool conjugate = false) {
  ComplexMatrix M(rows, cols);
  const double s = conjugate ? -1.0 : 1.0;
  for (int32_t c = 0; c < cols; ++c)
    for (int32_t r = 0; r < rows; ++r) {
      M.re[M.at(r, c)] = z[2 * (c * ld + r)];
      M.im[M.at(r, c)] = s * z[2 * (c * ld + r) + 1];
    }
  return M;
}

// z (column-major, ld) += f M.
void add_columns(double* z, const ComplexMatrix& M, int64_t ld, double f) {
  for (int32_t c = 0; c < M.cols; ++c)
    for (int32_t r = 0; r < M.rows; ++r) {
      z[2 * (c * ld + r)] += f * M.re[M.at(r, c)];
      z[2 * (c * ld + r) + 1] += f * M.im[M.at(r, c)];
    }
}

ComplexMatrix conjugate(ComplexMatrix M) {
  for (double& v : M.im) v = -v;
  return M;
}

}  // namespace

double dc_mp2_pair_kernel(double* R, const double* C, const double* e, double* Y, double* po, int32_t n, int32_t nc,
                          int32_t no, int32_t i) {
  const int32_t nocc = nc + no, nv = n - nocc;
  const int64_t n2 = static_cast<int64_t>(n) * n;
  const ComplexMatrix Cact = from_columns(C + 2 * static_cast<int64_t>(nc) * n, n, no, n);
  const ComplexMatrix Cv = from_columns(C + 2 * static_cast<int64_t>(nocc) * n, n, nv, n);
  const ComplexMatrix Cv_conj = conjugate(Cv), Cact_conj = conjugate(Cact);
  // 1. W_o(m, r) = sum_k M_ir(m, k) C(k, o) = (mo|ri).
  std::vector<ComplexMatrix> W(static_cast<size_t>(no), ComplexMatrix(n, n));
  for (int32_t r = 0; r < n; ++r) {
    const ComplexMatrix T = cm_multiply(from_columns(R + 2 * r * n2, n, n, n), 'N', Cact, 'N');
    for (int32_t o = 0; o < no; ++o)
      for (int32_t m = 0; m < n; ++m) {
        W[o].re[W[o].at(m, r)] = T.re[T.at(m, o)];
        W[o].im[W[o].at(m, r)] = T.im[T.at(m, o)];
      }
  }
  // 2. The pairs (i, j).
  double e2 = 0;
  const int32_t I = nc + i;
  for (int32_t j = 0; j < no; ++j) {
    const int32_t J = nc + j;
    const ComplexMatrix B3 = cm_multiply(W[j], 'N', Cv_conj, 'N');  // (mu j|c i)
    const ComplexMatrix B5 = cm_multiply(Cv, 'H', B3, 'N');         // (aj|bi)
    ComplexMatrix tau(nv, nv);
    for (int32_t b = 0; b < nv; ++b)
      for (int32_t a = 0; a <= b; ++a) {
        if (a == b) continue;
        const double xr = B5.re[B5.at(a, b)] - B5.re[B5.at(b, a)], xi = B5.im[B5.at(a, b)] - B5.im[B5.at(b, a)];
        const double d = e[I] + e[J] - e[nocc + a] - e[nocc + b];
        const double tr = xr / d, ti = xi / d;
        e2 += 0.5 * (xr * tr + xi * ti);
        const double q = 0.5 * (tr * tr + ti * ti);
        po[I] -= q, po[J] -= q, po[nocc + a] += q, po[nocc + b] += q;
        tau.re[tau.at(a, b)] = tr, tau.im[tau.at(a, b)] = ti;
        tau.re[tau.at(b, a)] = -tr, tau.im[tau.at(b, a)] = -ti;
      }
    // 3. Y(mu, b) += 2 sum_c B3(mu, c) conj(tau(b, c)).
    add_columns(Y + 2 * static_cast<int64_t>(nocc) * n, cm_multiply(B3, 'N', tau, 'H'), n, 2.0);
    // 4. W_j := conj(Theta_ij), Theta = C_v tau C_v^T.
    W[j] = conjugate(cm_multiply(cm_multiply(Cv, 'N', tau, 'N'), 'N', Cv_conj, 'H'));
  }
  // 5. Per basis function r: the occupied columns of Y, then M_ir :=
  // sum_o conj(Theta_io(p, r)) C(q, o).
  for (int32_t r = 0; r < n; ++r) {
    ComplexMatrix Wr(n, no);  // Wr(p, o) = W_o(p, r) = conj(Theta_io(p, r))
    for (int32_t o = 0; o < no; ++o)
      for (int32_t p = 0; p < n; ++p) {
        Wr.re[Wr.at(p, o)] = W[o].re[W[o].at(p, r)];
        Wr.im[Wr.at(p, o)] = W[o].im[W[o].at(p, r)];
      }
    const ComplexMatrix M = from_columns(R + 2 * r * n2, n, n, n);
    add_columns(Y + 2 * static_cast<int64_t>(nc) * n, cm_multiply(M, 'H', conjugate(Wr), 'N'), n, 2.0);
    const ComplexMatrix Mn = cm_multiply(Wr, 'N', Cact_conj, 'H');
    for (int32_t q = 0; q < n; ++q)
      for (int32_t p = 0; p < n; ++p) {
        R[2 * (r * n2 + static_cast<int64_t>(q) * n + p)] = Mn.re[Mn.at(p, q)];
        R[2 * (r * n2 + static_cast<int64_t>(q) * n + p) + 1] = Mn.im[Mn.at(p, q)];
      }
  }
  return e2;
}

void dc_mp2_energy(const char* rnnno, const char* spinors, const char* energies, const char* yno, const char* po,
                   double* e2, int32_t n, int32_t nc, int32_t no) {
  const int64_t n2 = static_cast<int64_t>(n) * n, n3 = n2 * n;
  std::vector<double> C(static_cast<size_t>(2 * n2)), e(static_cast<size_t>(n));
  if (master()) {
    C = dc_read(spinors, 0, 2 * n2);
    e = dc_read(energies, 0, n);
  }
  dc_broadcast_doubles(C.data(), 2 * n2);
  dc_broadcast_doubles(e.data(), n);
  std::vector<double> Y(static_cast<size_t>(2 * n2), 0.0), p(static_cast<size_t>(n) + 1, 0.0);
  const int32_t nodes = run_state.nodes;
  if (no > 0) {
    double* R = mem_take(2 * n3);
    for (int32_t i = run_state.node; i < no; i += nodes) {
      rec_read(rnnno, 16 * (i / nodes) * n3, R, 16 * n3);
      p[n] += dc_mp2_pair_kernel(R, C.data(), e.data(), Y.data(), p.data(), n, nc, no, i);
      rec_write(rnnno, 16 * (i / nodes) * n3, R, 16 * n3);
    }
    mem_release(R);
  }
  dc_sum_doubles(Y.data(), 2 * n2);
  dc_sum_doubles(p.data(), n + 1);
  if (!master()) return;
  *e2 = p[n];
  scf_write_doubles(yno, 0, Y.data(), 2 * n2);
  scf_write_doubles(po, 0, p.data(), n);
}

void dc_run_mp2_stored(const char* list, const char* D, const char* W, const char* spinors, const char* energies,
                       double* energy, int32_t n, int32_t nc, int32_t no, double threshold, int32_t cap) {
  const int32_t nocc = nc + no, nv = n - nocc;
  const int64_t n2 = static_cast<int64_t>(n) * n, packed = static_cast<int64_t>(n) * (n + 1) / 2;
  tim_section("MP2", '0');
  tim_section("MP2", '-');
  if (master()) {
    std::printf("\n MP2: Nc=%d No=%d Nv=%d N=%d\n", nc, no, nv, n);
    rec_allocate("Yno", 16 * n2);
    rec_allocate("po", 8 * static_cast<int64_t>(n));
    rec_allocate("Xnn", 16 * packed);
    rec_allocate("Ynn", 16 * packed);
  }
  tim_section("Rnnno", '0');
  tim_section("Rnnno", '-');
  dc_transform_last_index("Rnnno", list, spinors, nc, no);
  tim_section("Rnnno", '+');
  tim_section("Rnnno", 'r');
  tim_section("E2", '0');
  tim_section("E2", '-');
  double e2 = 0;
  dc_mp2_energy("Rnnno", spinors, energies, "Yno", "po", &e2, n, nc, no);
  tim_section("E2", '+');
  tim_section("E2", 'r');
  if (master()) {
    const double e0 = *energy;
    *energy = e0 + e2;
    std::printf(" E0 = %15.8lf\n E2 = %15.8lf\n E  = %15.8lf\n", e0, e2, *energy);
    std::fflush(stdout);
  }
  tim_section("HF response", '0');
  tim_section("HF response", '-');
  dc_mp2_response(list, D, W, spinors, energies, n, nocc, threshold, cap);
  tim_section("HF response", '+');
  tim_section("HF response", 'r');
  tim_section("Pnnno", '0');
  tim_section("Pnnno", '-');
  if (master()) dc_record_axpby(D, D, "Xnn", 2.0, 1.0, 0, 0, 0, packed);
  dc_list_separable_pair_density("Xnn", D, list);
  if (master()) dc_record_axpby(D, D, "Xnn", 0.5, 0.5, 0, 0, 0, packed);
  dc_back_transform_pair_density("Rnnno", list, spinors, nc, no);
  tim_section("Pnnno", '+');
  tim_section("Pnnno", 'r');
  // "Rnnno" is the newest record of every node; the master's own follow.
  rec_free("Rnnno");
  if (master())
    for (const char* r : {"Ynn", "Xnn", "po", "Yno"}) rec_free(r);
  tim_section("MP2", '+');
  tim_section("MP2", 'r');
}

}  // namespace kelvane
