// Kernels over the stored three-index spinor integrals and the fitted
// Dirac-Coulomb SCF.
#include "relativistic/spinor/spinor_fit.h"

#include <algorithm>
#include <vector>

#include "relativistic/kohn_sham/dirac_ks_support.h"
#include "relativistic/spinor/spinor_fit_layout.h"
#include "relativistic/spinor/spinor_products.h"
#include "relativistic/spinor/spinor_records.h"
#include "relativistic/spinor/spinor_scf.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Builds Coulomb and exchange matrices from stored three-index spinor integrals and runs a
// Hartree-Fock iteration on them. Coulomb goes through a vector over the fitting functions: the
// density is projected onto them, the inverse matrix is applied, and the result is expanded into a
// packed matrix. Exchange goes through a half-transformed pair of records that one function writes
// and another consumes. Nodes work on the integral rows of their own shells; input matrices are
// read on the master and broadcast, and partial results are summed before the master writes them.
// All nodes must therefore make these calls in the same order.
bool master() { return run_state.master != 0; }

// Packed Hermitian -> full column-major.
std::vector<double> full_from_packed(const double* P, int32_t n) {
  std::vector<double> X(static_cast<size_t>(2) * n * n);
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i <= j; ++i) {
      // Column j follows the j(j+1)/2 elements of the earlier columns: (1, 2) is element 3 + 1 = 4
      // and starts at double 8.
      const double* z = P + 2 * (static_cast<int64_t>(j) * (j + 1) / 2 + i);
      X[2 * (static_cast<size_t>(j) * n + i)] = z[0], X[2 * (static_cast<size_t>(j) * n + i) + 1] = z[1];
      // The mirrored element is the conjugate. For i == j this store comes last and leaves -z[1],
      // so the result is Hermitian only if the packed diagonal is real.
      X[2 * (static_cast<size_t>(i) * n + j)] = z[0], X[2 * (static_cast<size_t>(i) * n + j) + 1] = -z[1];
    }
  return X;
}

}  // namespace

// Reads the two shell counts first, because the length of everything after them depends on these,
// then the whole header, then the rows of the local shells. `partners` must match the kind of
// record, since it sets the row length.
DcFitLayout dc_read_fit_layout(const char* record, bool partners) {
  DcFitLayout L;
  std::vector<int32_t> head(2);
  rec_read(record, 0, head.data(), 8);
  L.ns1 = head[0], L.ns2 = head[1];
  // With ns1 = 2 and ns2 = 3 the header has 12 words: offs1 at 2 to 4, offs2 at 5 to 8, nloc at 9
  // and loc at 10 and 11. All ns1 slots of loc are counted even when nloc is smaller, so the rows
  // start at a fixed place.
  const int64_t fixed = 2 + (L.ns1 + 1) + (L.ns2 + 1) + 1 + L.ns1;
  std::vector<int32_t> h(static_cast<size_t>(fixed));
  rec_read(record, 0, h.data(), 4 * fixed);
  L.offs1.assign(h.begin() + 2, h.begin() + 3 + L.ns1);
  L.offs2.assign(h.begin() + 3 + L.ns1, h.begin() + 4 + L.ns1 + L.ns2);
  L.nloc = h[4 + L.ns1 + L.ns2];
  L.loc.assign(h.begin() + 5 + L.ns1 + L.ns2, h.begin() + 5 + L.ns1 + L.ns2 + L.nloc);
  L.n = L.offs1[L.ns1], L.M = L.offs2[L.ns2];
  // Rows have a fixed stride whatever their lists hold: for the same counts, 7 words with partner
  // lists and 4 without. The leading count of a list tells how many of its slots are valid.
  const int64_t per = (partners ? 1 + L.ns1 : 0) + 1 + L.ns2;
  std::vector<int32_t> rows(static_cast<size_t>(per * L.nloc));
  if (L.nloc > 0) rec_read(record, 4 * fixed, rows.data(), 4 * per * L.nloc);
  L.partner.resize(L.nloc), L.fitting.resize(L.nloc);
  for (int32_t s = 0; s < L.nloc; ++s) {
    const int32_t* r = rows.data() + s * per;
    if (partners) {
      // Shell lists become function lists in list order. That order numbers the rows and columns
      // of the value blocks, so sorting it would pair integrals with the wrong functions.
      for (int32_t k = 0; k < r[0]; ++k)
        for (int32_t f = L.offs1[r[1 + k]]; f < L.offs1[r[1 + k] + 1]; ++f) L.partner[s].push_back(f);
      r += 1 + L.ns1;
    }
    for (int32_t k = 0; k < r[0]; ++k)
      for (int32_t f = L.offs2[r[1 + k]]; f < L.offs2[r[1 + k] + 1]; ++f) L.fitting[s].push_back(f);
  }
  return L;
}

// Each node adds the contributions of its own functions i and all their partners p, then the
// partial vectors are summed. A partner may lie on either side of i, which is why the packed
// densities are unpacked to full matrices first.
void dc_fit_density_projection(const char* layout, const char* values, const char* density, const char* out,
                               int32_t s) {
  const DcFitLayout L = dc_read_fit_layout(layout, true);
  const int32_t n = L.n, M = L.M;
  const int64_t p = static_cast<int64_t>(n) * (n + 1);
  std::vector<double> packed(static_cast<size_t>(p * s), 0.0);
  // Only the master reads the record; the other nodes keep a zero buffer of equal size for the
  // broadcast to fill.
  if (master()) packed = dc_read(density, 0, p * s);
  dc_broadcast_doubles(packed.data(), p * s);
  std::vector<std::vector<double>> D(static_cast<size_t>(s));
  for (int32_t k = 0; k < s; ++k) D[k] = full_from_packed(packed.data() + k * p, n);
  std::vector<double> acc(static_cast<size_t>(s) * M, 0.0);
  int64_t at = 0;
  dc_walk_fit_rows(L, values, at, [&](int32_t sh, int32_t i, const double* B) {
    const std::vector<int32_t>& P = L.partner[sh];
    const std::vector<int32_t>& F = L.fitting[sh];
    const int64_t u = static_cast<int64_t>(P.size()), v = static_cast<int64_t>(F.size());
    for (int32_t k = 0; k < s; ++k)
      for (int64_t q = 0; q < u; ++q) {
        // x = D(i, p); Re(B(m, p) x)
        const double xr = D[k][2 * (static_cast<size_t>(P[q]) * n + i)], xi = D[k][2 * (static_cast<size_t>(P[q]) * n + i) + 1];
        const double* b = B + 2 * q * v;
        double* y = acc.data() + static_cast<size_t>(k) * M;
        // The block is numbered by position in the fitting list, and F[m] takes it to the global
        // fitting index. Functions outside the list get nothing from this shell.
        for (int64_t m = 0; m < v; ++m) y[F[m]] += b[2 * m] * xr - b[2 * m + 1] * xi;
      }
  });
  dc_sum_doubles(acc.data(), static_cast<int64_t>(acc.size()));
  if (master()) scf_write_doubles(out, 0, acc.data(), static_cast<int64_t>(acc.size()));
}

// The reverse of the projection: for each pair (p, i) the integrals are contracted with the real
// coefficients, and the pieces of the nodes are summed into packed matrices.
void dc_coulomb_from_fit(const char* layout, const char* values, const char* out, const char* coefficients,
                         int32_t s) {
  const DcFitLayout L = dc_read_fit_layout(layout, true);
  const int32_t n = L.n, M = L.M;
  const int64_t p = static_cast<int64_t>(n) * (n + 1);
  std::vector<double> d(static_cast<size_t>(s) * M, 0.0), J(static_cast<size_t>(p * s), 0.0);
  if (master()) d = dc_read(coefficients, 0, static_cast<int64_t>(s) * M);
  dc_broadcast_doubles(d.data(), static_cast<int64_t>(d.size()));
  int64_t at = 0;
  dc_walk_fit_rows(L, values, at, [&](int32_t sh, int32_t i, const double* B) {
    const std::vector<int32_t>& P = L.partner[sh];
    const std::vector<int32_t>& F = L.fitting[sh];
    const int64_t u = static_cast<int64_t>(P.size()), v = static_cast<int64_t>(F.size());
    for (int32_t k = 0; k < s; ++k)
      for (int64_t q = 0; q < u; ++q) {
        if (P[q] > i) continue;  // the stored triangle: element (p, i), p <= i
        const double* b = B + 2 * q * v;
        const double* c = d.data() + static_cast<size_t>(k) * M;
        double yr = 0, yi = 0;
        for (int64_t m = 0; m < v; ++m) yr += b[2 * m] * c[F[m]], yi += b[2 * m + 1] * c[F[m]];
        // J(p, i) = sum_m (m|p i) d_m
        double* z = J.data() + k * p + 2 * (static_cast<int64_t>(i) * (i + 1) / 2 + P[q]);
        z[0] += yr, z[1] += yi;
      }
  });
  // The diagonal of a Hermitian matrix is real, so any imaginary residue is removed before the
  // sum.
  for (int32_t k = 0; k < s; ++k)
    for (int32_t i = 0; i < n; ++i) J[k * p + 2 * (static_cast<int64_t>(i) * (i + 1) / 2 + i) + 1] = 0.0;
  dc_sum_doubles(J.data(), static_cast<int64_t>(J.size()));
  if (master()) scf_write_doubles(out, 0, J.data(), static_cast<int64_t>(J.size()));
}

// Contracts the partner index of each block with k spinors, leaving one v x k block per local
// function. The output is local to the node, and its layout keeps only the fitting lists, so it
// must be read back with `partners` false.
void dc_half_transform_fit(const char* out_layout, const char* out_values, const char* layout, const char* values,
                           const char* spinors, int32_t first, int32_t k) {
  const DcFitLayout L = dc_read_fit_layout(layout, true);
  const int32_t n = L.n, M = L.M;
  int64_t h = 0;
  for (int32_t sh = 0; sh < L.nloc; ++sh) h += L.offs1[L.loc[sh] + 1] - L.offs1[L.loc[sh]];
  // The layout: the header, then cntF and listF of every local shell.
  {
    const int64_t fixed = 2 + (L.ns1 + 1) + (L.ns2 + 1) + 1 + L.ns1;
    const int64_t per = 1 + L.ns1 + 1 + L.ns2;
    std::vector<int32_t> head(static_cast<size_t>(fixed)), rows(static_cast<size_t>(per * L.nloc));
    rec_read(layout, 0, head.data(), 4 * fixed);
    if (L.nloc > 0) rec_read(layout, 4 * fixed, rows.data(), 4 * per * L.nloc);
    // Space is reserved for h rows, one per local function, while the loop below writes one per
    // local shell.
    rec_allocate(out_layout, 4 * (h * (L.ns2 + 1) + L.ns2 + 2 * L.ns1 + 5));
    rec_write(out_layout, 0, head.data(), 4 * fixed);
    for (int32_t sh = 0; sh < L.nloc; ++sh)
      rec_write(out_layout, 4 * (fixed + sh * (1 + L.ns2)), rows.data() + sh * per + 1 + L.ns1, 4 * (1 + L.ns2));
  }
  // The size assumes full fitting lists of M functions; with shorter lists the blocks are packed
  // closely and the end of the record stays unused.
  rec_allocate(out_values, 16 * static_cast<int64_t>(k) * M * h);
  std::vector<double> C(static_cast<size_t>(2) * n * k, 0.0);
  if (master() && k > 0) C = dc_read(spinors, 2 * static_cast<int64_t>(n) * first, 2 * static_cast<int64_t>(n) * k);
  dc_broadcast_doubles(C.data(), static_cast<int64_t>(C.size()));
  // With no spinors the layout and an empty value record still exist, and this return comes after
  // the broadcast so that all nodes have taken part in it.
  if (k == 0) return;
  int64_t at = 0, put = 0;
  std::vector<double> T, Cr, Ci;
  int32_t gathered = -1;  // the shell whose partner rows Cr, Ci hold
  dc_walk_fit_rows(L, values, at, [&](int32_t sh, int32_t, const double* B) {
    const std::vector<int32_t>& P = L.partner[sh];
    const int64_t u = static_cast<int64_t>(P.size()), v = static_cast<int64_t>(L.fitting[sh].size());
    // The walk visits all functions of a shell in succession and they share one partner list, so
    // gathering once per shell is enough.
    if (sh != gathered) {
      // The coefficients of the partner functions, u x k.
      Cr.resize(static_cast<size_t>(u * k)), Ci.resize(Cr.size());
      for (int32_t o = 0; o < k; ++o)
        for (int64_t q = 0; q < u; ++q) {
          Cr[q + o * u] = C[2 * (static_cast<size_t>(o) * n + P[q])];
          Ci[q + o * u] = C[2 * (static_cast<size_t>(o) * n + P[q]) + 1];
        }
      gathered = sh;
    }
    // T(m, o) = sum_p (m|p i) conj(c_po), o fastest in blocks of v
    T.resize(static_cast<size_t>(2 * v * k));
    dc_complex_multiply(static_cast<int32_t>(v), k, static_cast<int32_t>(u), 1.0, dc_interleaved(B, v),
                        dc_split(Cr.data(), Ci.data(), u, true), false, dc_interleaved_target(T.data(), v));
    // Blocks follow each other without gaps, v k complex numbers each, which is the stride
    // dc_walk_half_rows uses to find them again.
    rec_write(out_values, 16 * put, T.data(), 16 * v * k);
    put += v * k;
  });
}

// For each spinor o, V^-1 is applied to the local columns of (m|o t), the columns of all nodes are
// assembled, and their adjoint times the untransformed local columns gives this node's columns of
// K. The record receives -K.
void dc_exchange_from_fit(const char* out, const char* layout, const char* values, const char* inverse, int32_t k) {
  const DcFitLayout L = dc_read_fit_layout(layout, false);
  const int32_t n = L.n, M = L.M;
  std::vector<int32_t> local;  // the local spinor functions in order
  for (int32_t sh = 0; sh < L.nloc; ++sh)
    for (int32_t f = L.offs1[L.loc[sh]]; f < L.offs1[L.loc[sh] + 1]; ++f) local.push_back(f);
  const int64_t h = static_cast<int64_t>(local.size()), mp = static_cast<int64_t>(M) * (M + 1) / 2;
  std::vector<double> V(static_cast<size_t>(mp), 0.0);
  if (master()) V = dc_read(inverse, 0, mp);
  dc_broadcast_doubles(V.data(), mp);
  const std::vector<double> Vf = dc_unpack(V.data(), M);
  // Spinors per batch: what the pool holds at 16 M h bytes each, the
  // smallest over the nodes.
  int64_t free = 0;
  mem_hook(&free, 0, 'm');
  // With M = 100 and h = 10 a spinor needs 16000 bytes, so 80000 free bytes give batches of 5, and
  // k = 12 runs as 5, 5 and 2. The batch never falls below one spinor, even if the pool reports
  // less.
  int32_t nb = static_cast<int32_t>(std::max<int64_t>(1, std::min<int64_t>(std::max(k, 1), free / std::max<int64_t>(1, 16 * M * h))));
  // The minimum is broadcast because the loop contains collective calls: nodes with different
  // batch sizes would fall out of step.
  msg_transfer(&nb, 1, 1, 0, '<');
  msg_transfer(&nb, 1, 1, 0, 'b');
  std::vector<double> K(static_cast<size_t>(2 * n * h), 0.0);  // K_loc(p, t) at t n + p
  std::vector<double> Bo, Y(static_cast<size_t>(2) * M * std::max<int64_t>(h, 1)), Z(static_cast<size_t>(2) * M * n);
  for (int32_t s = 0; s < k; s += nb) {
    const int32_t count = std::min(nb, k - s);
    Bo.assign(static_cast<size_t>(2) * count * M * h, 0.0);  // B_o(m, t) at (o h + t) M + m
    int64_t at = 0, t = 0;
    // Every batch walks the record from its start and picks its own columns s to s + count - 1 out
    // of the k stored ones. The counter t follows the same order as `local`.
    dc_walk_half_rows(L, values, k, at, [&](int32_t sh, const double* T) {
      const std::vector<int32_t>& F = L.fitting[sh];
      const int64_t v = static_cast<int64_t>(F.size());
      for (int32_t o = 0; o < count; ++o) {
        const double* col = T + 2 * static_cast<int64_t>(s + o) * v;
        double* b = Bo.data() + 2 * ((o * h + t) * M);
        // Fitting functions missing from the list keep the zero set by assign, so the product with
        // the full inverse can run over all M.
        for (int64_t m = 0; m < v; ++m) b[2 * F[m]] = col[2 * m], b[2 * F[m] + 1] = col[2 * m + 1];
      }
      ++t;
    });
    for (int32_t o = 0; o < count; ++o) {
      const double* b = Bo.data() + 2 * (o * h * M);
      // Y = V^-1 B_o (M x h), then spread into Z (M x n) at the local columns
      dc_complex_multiply(M, static_cast<int32_t>(h), M, 1.0, dc_real(Vf.data(), M), dc_interleaved(b, M), false,
                          dc_interleaved_target(Y.data(), M));
      std::fill(Z.begin(), Z.end(), 0.0);
      for (int64_t q = 0; q < h; ++q)
        std::copy(Y.begin() + 2 * q * M, Y.begin() + 2 * (q + 1) * M, Z.begin() + 2 * static_cast<int64_t>(local[q]) * M);
      // Each node fills only its own columns, so the sum acts as a gather, provided no shell is
      // local to two nodes. The broadcast then gives every node the full Z it needs for the next
      // product.
      dc_sum_doubles(Z.data(), static_cast<int64_t>(Z.size()));
      dc_broadcast_doubles(Z.data(), static_cast<int64_t>(Z.size()));
      // K_loc(p, t) += sum_m conj(Z(m, p)) B_o(m, t)
      dc_complex_multiply(n, static_cast<int32_t>(h), M, 1.0, dc_adjoint(dc_interleaved(Z.data(), M)),
                          dc_interleaved(b, M), true, dc_interleaved_target(K.data(), n));
    }
  }
  const int64_t pk = static_cast<int64_t>(n) * (n + 1);
  std::vector<double> packed(static_cast<size_t>(pk), 0.0);
  // A node holds full columns of K, but only rows p <= local[q] belong to the packed triangle. The
  // sum below joins the columns of all nodes.
  for (int64_t q = 0; q < h; ++q)
    for (int32_t p = 0; p <= local[q]; ++p) {
      double* z = packed.data() + 2 * (static_cast<int64_t>(local[q]) * (local[q] + 1) / 2 + p);
      z[0] = -K[2 * (q * n + p)], z[1] = p == local[q] ? 0.0 : -K[2 * (q * n + p) + 1];
    }
  dc_sum_doubles(packed.data(), pk);
  if (master()) scf_write_doubles(out, 0, packed.data(), pk);
}

// Supplies the Fock build and the energy to dc_scf_passes and returns its result. vm, dm, rmon and
// imon name work records that are refilled in each pass.
double dc_scf_fitted(const char* S, const char* H, const char* values, const char* layout, const char* inverse,
                     const char* spinors, const char* energies, const char* density, const char* fock,
                     const char* dm, const char* vm, const char* rmon, const char* imon, double enn, int32_t n,
                     int32_t nocc, int32_t M, double threshold, int32_t limit) {
  // The product (m|no) -> (m|oo) is formed inside the exchange build, whose
  // section times it.
  const char* sections[] = {"Coulomb Matrix", "Transformation (m|nn) -> (m|no)", "Exchange Matrix",
                            "Transformation (m|no) -> (m|oo)"};
  for (const char* t : sections) tim_section(t, '0');
  const int64_t packed = static_cast<int64_t>(n) * (n + 1) / 2;
  if (master()) rec_allocate("scf_Jnn", 16 * packed);
  const auto build = [&](int32_t) {
    tim_section(sections[0], '-');
    dc_fit_density_projection(layout, values, density, vm, 1);
    // Turns the projections v into fitting coefficients d = V^-1 v, which the Coulomb build reads
    // from dm.
    if (master()) scf_packed_times_block_records(inverse, vm, dm, M, 1);
    dc_coulomb_from_fit(layout, values, "scf_Jnn", dm, 1);
    tim_section(sections[0], '+');
    tim_section(sections[1], '-');
    // Coulomb was built from the density record, exchange is built from the first nocc spinors, so
    // both records must describe the same state when a pass begins.
    dc_half_transform_fit(imon, rmon, layout, values, spinors, 0, nocc);
    tim_section(sections[1], '+');
    tim_section(sections[2], '-');
    dc_exchange_from_fit(fock, imon, rmon, inverse, nocc);
    tim_section(sections[2], '+');
    // The half-transformed pair lives for one pass (the SCF's own records
    // are older).
    rec_free(rmon);
    rec_free(imon);
    double e1 = 0, ej = 0, ek = 0;
    // The traces come before the additions below because `fock` still holds -K here; afterwards it
    // holds H + J - K.
    dc_trace_product(H, density, &e1, 0, 0, n);
    dc_trace_product("scf_Jnn", density, &ej, 0, 0, n);
    dc_trace_product(fock, density, &ek, 0, 0, n);
    if (master()) {
      dc_record_axpby(fock, fock, "scf_Jnn", 1.0, 1.0, 0, 0, 0, packed);
      dc_record_axpby(fock, fock, H, 1.0, 1.0, 0, 0, 0, packed);
    }
    // The halves correct for counting each electron pair twice, and ek already carries its minus
    // sign. With enn = 1, e1 = -10, ej = 6 and ek = -2 the energy is 1 - 10 + 3 - 1 = -7.
    return enn + e1 + 0.5 * ej + 0.5 * ek;
  };
  const double e = dc_scf_passes(S, spinors, energies, density, fock, n, nocc, threshold, limit, build,
                                 "fitted Dirac-Coulomb Hartree-Fock");
  if (master()) rec_free("scf_Jnn");
  for (const char* t : sections) tim_section(t, 'r');
  return e;
}

}  // namespace kelvane
