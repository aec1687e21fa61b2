// Dirac-Coulomb MP2 on the stored spinor integral list.
#include "relativistic/spinor/spinor_mp2.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "relativistic/kohn_sham/dirac_ks_support.h"
#include "relativistic/spinor/spinor_list.h"
#include "relativistic/spinor/spinor_products.h"
#include "relativistic/spinor/spinor_records.h"
#include "relativistic/spinor/spinor_scf.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

bool master() { return run_state.master != 0; }

}  // namespace

// Matrices in column-major order; R, C and Y interleaved as stored, the
// scratch split. The products read R and the spinors in place.
double dc_mp2_pair_kernel(double* R, const double* C, const double* e, double* Y, double* po, int32_t n, int32_t nc,
                          int32_t no, int32_t i) {
  // Both sizes are widened to 64 bits before the product, and the offsets below are cast the same
  // way, because n * n no longer fits an int32 once n passes 46340.
  const int32_t nocc = nc + no, nv = n - nocc;
  const int64_t n2 = static_cast<int64_t>(n) * n, v2 = static_cast<int64_t>(nv) * nv;
  // Active occupied columns start after the nc core spinors and virtual ones after all nocc. The
  // core columns of C are never read here, and the core columns of Y are never written, so those
  // stay zero.
  const DcComplexOperand Cact = dc_interleaved(C + 2 * static_cast<int64_t>(nc) * n, n);
  const DcComplexOperand Cv = dc_interleaved(C + 2 * static_cast<int64_t>(nocc) * n, n);
  const auto slice = [&](int64_t r) { return R + 2 * r * n2; };
  // W_o(m, r) at o n^2 + r n + m.
  std::vector<double> Wr(static_cast<size_t>(no * n2)), Wi(Wr.size());
  std::vector<double> B3r(static_cast<size_t>(n) * nv), B3i(B3r.size()), T1r(B3r.size()), T1i(B3r.size());
  // The pair loop writes tau only for a != b, so its diagonal keeps this initial zero through
  // every j, as an antisymmetric matrix requires.
  std::vector<double> B5r(static_cast<size_t>(v2)), B5i(B5r.size()), taur(B5r.size(), 0.0), taui(B5r.size(), 0.0);
  // 1. W_o(m, r) = sum_k M_ir(m, k) C(k, o) = (mo|ri).
  for (int32_t r = 0; r < n; ++r)
    dc_complex_multiply(n, no, n, 1.0, dc_interleaved(slice(r), n), Cact, false,
                        {Wr.data() + r * n, Wi.data() + r * n, 1, n2});
  // 2. The pairs (i, j).
  double e2 = 0;
  const int32_t I = nc + i;
  for (int32_t j = 0; j < no; ++j) {
    const int32_t J = nc + j;
    // Plane j of W holds the integrals of this pair until step 4 overwrites it with the
    // amplitudes. Each pass touches only its own plane, so later j still find their integrals
    // intact.
    double* wr = Wr.data() + j * n2;
    double* wi = Wi.data() + j * n2;
    // (mu j|c i), then (aj|bi)
    dc_complex_multiply(n, nv, n, 1.0, dc_split(wr, wi, n), dc_interleaved(Cv.re, n, true), false,
                        dc_split_target(B3r.data(), B3i.data(), n));
    dc_complex_multiply(nv, nv, n, 1.0, dc_adjoint(Cv), dc_split(B3r.data(), B3i.data(), n), false,
                        dc_split_target(B5r.data(), B5i.data(), nv));
    // Here a < b, but j runs over all active spinors, so over the whole run each occupied pair
    // comes up as (i, j) and as (j, i); the factor 0.5 on e2 and q allows for that. For j = i the
    // difference (ai|bi) - (bi|ai) vanishes and the pass adds nothing.
    for (int32_t b = 0; b < nv; ++b)
      for (int32_t a = 0; a < b; ++a) {
        const int64_t ab = a + static_cast<int64_t>(b) * nv, ba = b + static_cast<int64_t>(a) * nv;
        const double xr = B5r[ab] - B5r[ba], xi = B5i[ab] - B5i[ba];
        // Occupied minus virtual energies: negative when the occupied levels lie below the virtual
        // ones, so each term then lowers e2. The division needs a nonzero gap.
        const double d = e[I] + e[J] - e[nocc + a] - e[nocc + b];
        const double tr = xr / d, ti = xi / d;
        e2 += 0.5 * (xr * tr + xi * ti);
        const double q = 0.5 * (tr * tr + ti * ti);
        po[I] -= q, po[J] -= q, po[nocc + a] += q, po[nocc + b] += q;
        taur[ab] = tr, taui[ab] = ti;
        taur[ba] = -tr, taui[ba] = -ti;
      }
    const DcComplexOperand tau = dc_split(taur.data(), taui.data(), nv);
    // 3. Y(mu, b) += 2 sum_c B3(mu, c) conj(tau(b, c)).
    dc_complex_multiply(n, nv, nv, 2.0, dc_split(B3r.data(), B3i.data(), n), dc_adjoint(tau), true,
                        dc_interleaved_target(Y + 2 * static_cast<int64_t>(nocc) * n, n));
    // 4. W_j := conj(Theta_ij), Theta = C_v tau C_v^T.
    dc_complex_multiply(n, nv, nv, 1.0, Cv, tau, false, dc_split_target(T1r.data(), T1i.data(), n));
    dc_complex_multiply(n, n, nv, 1.0, dc_split(T1r.data(), T1i.data(), n, true),
                        dc_transposed(dc_interleaved(Cv.re, n, true)), false, dc_split_target(wr, wi, n));
  }
  // 5. Per basis function r: the occupied columns of Y, then M_ir :=
  // sum_o conj(Theta_io(p, r)) C(q, o), with W_o(p, r) = conj(Theta_io(p, r)).
  for (int32_t r = 0; r < n; ++r) {
    const double* wr = Wr.data() + r * n;
    const double* wi = Wi.data() + r * n;
    // This product must come first: it still reads the integrals M_ir from the slice that the next
    // product overwrites with half back-transformed amplitudes.
    dc_complex_multiply(n, no, n, 2.0, dc_adjoint(dc_interleaved(slice(r), n)), {wr, wi, 1, n2, true}, true,
                        dc_interleaved_target(Y + 2 * static_cast<int64_t>(nc) * n, n));
    dc_complex_multiply(n, n, no, 1.0, {wr, wi, 1, n2, false}, dc_transposed(Cact), false,
                        dc_interleaved_target(slice(r), n));
  }
  return e2;
}

// Collective: a node that owns no active spinor must still enter, since the broadcasts and sums
// involve every node. With no = 0 the results are plain zeros, which the master still writes.
void dc_mp2_energy(const char* rnnno, const char* spinors, const char* energies, const char* yno, const char* po,
                   double* e2, int32_t n, int32_t nc, int32_t no) {
  // n^3 passes the int32 range from n = 1291 on, hence 64-bit sizes.
  const int64_t n2 = static_cast<int64_t>(n) * n, n3 = n2 * n;
  std::vector<double> C(static_cast<size_t>(2 * n2)), e(static_cast<size_t>(n));
  if (master()) {
    C = dc_read(spinors, 0, 2 * n2);
    e = dc_read(energies, 0, n);
  }
  dc_broadcast_doubles(C.data(), 2 * n2);
  dc_broadcast_doubles(e.data(), n);
  // The extra last element of p carries this node's part of E2, so one sum collects both the
  // diagonal and the energy.
  std::vector<double> Y(static_cast<size_t>(2 * n2), 0.0), p(static_cast<size_t>(n) + 1, 0.0);
  const int32_t nodes = run_state.nodes;
  if (no > 0) {
    double* R = mem_take(2 * n3);
    // The active spinors are dealt out in turn, and i / nodes is the position among a node's own
    // blocks. With 4 nodes, node 1 takes i = 1, 5, 9 and finds them in its blocks 0, 1, 2. The
    // writer of the record must use the same distribution.
    for (int32_t i = run_state.node; i < no; i += nodes) {
      rec_read(rnnno, 16 * (i / nodes) * n3, R, 16 * n3);
      p[n] += dc_mp2_pair_kernel(R, C.data(), e.data(), Y.data(), p.data(), n, nc, no, i);
      // The amplitudes replace the integrals in the same block, so this stage cannot be repeated
      // on the record without a new transformation.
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

// The stages depend on each other through named records: the energy stage turns the integrals in
// "Rnnno" into amplitudes and writes "Yno" and "po", the response reads those two, and the pair
// density needs the amplitudes and the finished response.
void dc_run_mp2_stored(const char* list, const char* D, const char* W, const char* spinors, const char* energies,
                       double* energy, int32_t n, int32_t nc, int32_t no, double threshold, int32_t cap) {
  const int32_t nocc = nc + no, nv = n - nocc;
  const int64_t n2 = static_cast<int64_t>(n) * n, packed = static_cast<int64_t>(n) * (n + 1) / 2;
  tim_section("MP2", '0');
  tim_section("MP2", '-');
  if (master()) {
    std::printf("\n MP2: Nc=%d No=%d Nv=%d N=%d\n", nc, no, nv, n);
    // Only the master holds these four. They are allocated before "Rnnno" is filled and freed
    // after it, in reverse order.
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
  // Stays zero on the other nodes, where the energy stage returns without setting it.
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
  // Takes nocc, not nc and no, because the core spinors relax too. It builds two-electron matrices
  // from the list, so it must finish before the list gives way to the pair density.
  dc_mp2_response(list, D, W, spinors, energies, n, nocc, threshold, cap);
  tim_section("HF response", '+');
  tim_section("HF response", 'r');
  tim_section("Pnnno", '0');
  tim_section("Pnnno", '-');
  // D holds the correction and "Xnn" the HF density. D becomes twice the correction plus HF for
  // the separable part, and the second call turns that into correction plus HF. For elements 0.1
  // and 1.0, D goes to 1.2 and then to 0.5 * 1.2 + 0.5 * 1.0 = 1.1.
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
