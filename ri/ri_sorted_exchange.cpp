/*
 * Computes exchange energies, integrals and matrices, and the densities for gradients, from
 * three-index blocks kept per owned orbital. The driver routines read a layout, rewind the value
 * records and walk the owned orbitals in layout order, one sequential block each. Where a metric
 * is involved, the part for the orbital's own fit functions is cut out of a full packed triangle
 * that every node holds. Results are added into arrays that are summed onto the master, which
 * alone stores or returns them, while pair densities stay in records on their owner nodes.
 */
#include "ri/ri_sorted_exchange.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "integrals/drivers/fit_stored_coulomb.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "ri/ri_records.h"
#include "ri/ri_sorted.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The packed triangle `which` of the metric record on every node.
std::vector<double> read_metric_triangle(const char* metric, int64_t M, int32_t which) {
  // Triangles lie one after another in the record: for M = 3 each holds 6 doubles and triangle 2
  // starts at byte 96.
  const int64_t mm = M * (M + 1) / 2;
  std::vector<double> t(std::max<int64_t>(1, mm));
  if (mm == 0) return t;
  if (run_state.master) rec_read(metric, 8 * which * mm, t.data(), 8 * mm);
  intd_broadcast_doubles(t.data(), mm);
  return t;
}

// Columns in the block of owned orbital a: its listed shells expanded to functions, not nfitsh
// itself.
int64_t fit_count(const RiPairLayout& P, int32_t a) {
  return ri_list_functions(P.offs2.data(), P.fits_of(a), P.nfitsh[a]);
}

// P = alpha V^-1 R per owned orbital (rows of both blocks over the domain);
// pair(a, a') = R row . P row summed over the nodes on the master.
void pair_products(const char* r_values, const char* p_values, const RiPairLayout& P, const char* metric,
                   double alpha, std::vector<double>& pair, int64_t rows) {
  const int64_t M = P.offs2[P.ns2];
  const std::vector<double> V = read_metric_triangle(metric, M, 0);
  pair.assign(std::max<int64_t>(1, rows * P.o2), 0.0);
  if (p_values != nullptr) rec_allocate(p_values, 8 * std::max<int64_t>(1, P.offset[P.nown]));
  // The loop reads and writes at the current position, so both records must start at zero and be
  // taken in layout order.
  rec_skip(r_values, 0, 0);
  if (p_values != nullptr) rec_skip(p_values, 0, 0);
  std::vector<double> B, X, sub;
  for (int32_t a = 0; a < P.nown; ++a) {
    const int64_t A = fit_count(P, a), nd = P.ndomain[a];
    B.resize(std::max<int64_t>(1, nd * A));
    X.resize(std::max<int64_t>(1, nd * A));
    sub.resize(std::max<int64_t>(1, A * (A + 1) / 2));
    // An empty block takes no space in either record, so skipping it keeps the positions right for
    // the next orbital.
    if (nd * A == 0) continue;
    rec_read(r_values, -1, B.data(), 8 * nd * A);
    ri_extract_packed_subblock(V.data(), sub.data(), P.offs2.data(), P.fits_of(a), P.nfitsh[a]);
    ri_multiply(B.data(), sub.data(), X.data(), nd, A, A, -1, 0, alpha, 0.0);
    // The row is the global orbital number, which must be below `rows`; the column is the domain
    // entry. Each node fills only the rows it owns.
    double* row = pair.data() + int64_t{P.orbital[a]} * P.o2;
    for (int64_t j = 0; j < nd; ++j) row[P.domain_of(a)[j]] += vec_dot(B.data() + j * A, X.data() + j * A, A);
    if (p_values != nullptr) rec_write(p_values, -1, X.data(), 8 * nd * A);
  }
  ri_sum_onto(pair.data(), rows * P.o2, 0);
}

}  // namespace

// Adds a packed triangle over the listed shells into the one over all functions. The list need not
// ascend, because the index swaps when fc > fr. Offsets {0,2,3} with shells {1,0} give the
// function order 2, 0, 1, so sub[1], the pair (0,2), goes to full[3].
void ri_add_packed_subblock(double* full, const double* sub, const int32_t* offsets, const int32_t* shells,
                            int32_t count) {
  int64_t r = 0, k = 0;
  for (int32_t a = 0; a < count; ++a)
    for (int64_t fr = offsets[shells[a]]; fr < offsets[shells[a] + 1]; ++fr, ++r) {
      // c counts columns across shells and stops at the diagonal, which keeps k in step with the
      // packed order of `sub`.
      int64_t c = 0;
      for (int32_t b = 0; b <= a && c <= r; ++b)
        for (int64_t fc = offsets[shells[b]]; fc < offsets[shells[b] + 1] && c <= r; ++fc, ++c)
          full[fc <= fr ? fr * (fr + 1) / 2 + fc : fc * (fc + 1) / 2 + fr] += sub[k++];
    }
}

// Gathers values in list order, the column order of the blocks, and returns how many were copied.
int64_t ri_extract_vector_segments(const double* full, double* out, const int32_t* offsets, const int32_t* list,
                                   int32_t count) {
  int64_t k = 0;
  for (int32_t a = 0; a < count; ++a)
    for (int32_t n = offsets[list[a]]; n < offsets[list[a] + 1]; ++n) out[k++] = full[n];
  return k;
}

// Copies one row between fit lists that may cut the same function numbering into different shells.
// Target functions missing from the source are not touched, so the caller zeroes the target first.
void ri_copy_common_fit_functions(double* target, const double* source, const int32_t* target_offsets,
                                  const int32_t* source_offsets, const int32_t* target_fits,
                                  const int32_t* source_fits, int32_t target_count, int32_t source_count) {
  // function ranges of both lists, in list order, then every intersection
  int64_t tpos = 0;
  for (int32_t a = 0; a < target_count; ++a) {
    const int64_t t0 = target_offsets[target_fits[a]], t1 = target_offsets[target_fits[a] + 1];
    int64_t spos = 0;
    for (int32_t b = 0; b < source_count; ++b) {
      const int64_t s0 = source_offsets[source_fits[b]], s1 = source_offsets[source_fits[b] + 1];
      // Target functions 0..4 and source functions 3..7 give lo = 3 and hi = 5, so target
      // positions 3 and 4 take source positions 0 and 1. Without overlap lo >= hi and nothing is
      // copied.
      const int64_t lo = std::max(t0, s0), hi = std::min(t1, s1);
      for (int64_t f = lo; f < hi; ++f) target[tpos + f - t0] = source[spos + f - s0];
      // Advances even without an overlap, because a row stores all its listed functions back to
      // back.
      spos += s1 - s0;
    }
    tpos += t1 - t0;
  }
}

void ri_reindex_pair_block(double* target, const double* source, const int32_t* target_offsets,
                           const int32_t* source_offsets, const int32_t* target_fits, const int32_t* source_fits,
                           const int32_t* target_domain, const int32_t* source_domain, int32_t target_fit_count,
                           int32_t source_fit_count, int32_t target_domain_size, int32_t source_domain_size,
                           int64_t target_row, int64_t source_row) {
  // A merge, so both domain lists must ascend. Target {1,4,7} and source {4,5,7} fill target row 1
  // from source row 0 and row 2 from row 2; target row 0 is left as it was.
  for (int32_t p = 0, q = 0; p < target_domain_size && q < source_domain_size;) {
    if (target_domain[p] < source_domain[q]) {
      ++p;
    } else if (source_domain[q] < target_domain[p]) {
      ++q;
    } else {
      ri_copy_common_fit_functions(target + p * target_row, source + q * source_row, target_offsets,
                                   source_offsets, target_fits, source_fits, target_fit_count, source_fit_count);
      ++p, ++q;
    }
  }
}

// K(a,a') = 2 R.Q - Q V Q, where R and Q may have different domains and fit lists. p_values gets
// -Q in R's layout and v_values gets Q V - R in Q's layout, half the derivatives of -K by R and by
// Q. One function with R = 3, V = 2, Q = 1.5 gives K = 9 - 4.5 = 4.5, p = -1.5 and v = 0.
void ri_robust_pair_exchange(const char* r_values, const char* p_values, const char* r_layout, const char* q_values,
                             const char* v_values, const char* q_layout, const char* metric, double* energy) {
  RiPairLayout R, Q;
  R.read(r_layout);
  Q.read(q_layout);
  // One index a walks both layouts, so the owned orbitals must agree in order as well as in
  // number.
  if (R.nown != Q.nown || R.orbital != Q.orbital)
    run_fatal_stop_printf("\n robust pair exchange: the two chains own different orbitals\n");
  const int64_t M = Q.offs2[Q.ns2], o2 = Q.o2;
  const std::vector<double> V = read_metric_triangle(metric, M, 2);
  std::vector<double> K(std::max<int64_t>(1, o2 * o2), 0.0), rb, qb, r2, c, q2, sub;
  rec_allocate(p_values, 8 * std::max<int64_t>(1, R.offset[R.nown]));
  rec_allocate(v_values, 8 * std::max<int64_t>(1, Q.offset[Q.nown]));
  for (const char* name : {r_values, p_values, q_values, v_values}) rec_skip(name, 0, 0);
  for (int32_t a = 0; a < Q.nown; ++a) {
    const int64_t ar = fit_count(R, a), nr = R.ndomain[a], aq = fit_count(Q, a), nq = Q.ndomain[a];
    rb.resize(std::max<int64_t>(1, nr * ar));
    qb.resize(std::max<int64_t>(1, nq * aq));
    if (nr * ar != 0) rec_read(r_values, -1, rb.data(), 8 * nr * ar);
    if (nq * aq != 0) rec_read(q_values, -1, qb.data(), 8 * nq * aq);
    // R restricted to Q's rows and columns; entries that R lacks stay zero.
    r2.assign(std::max<int64_t>(1, nq * aq), 0.0);
    ri_reindex_pair_block(r2.data(), rb.data(), Q.offs2.data(), R.offs2.data(), Q.fits_of(a), R.fits_of(a),
                          Q.domain_of(a), R.domain_of(a), Q.nfitsh[a], R.nfitsh[a], static_cast<int32_t>(nq),
                          static_cast<int32_t>(nr), aq, ar);
    sub.resize(std::max<int64_t>(1, aq * (aq + 1) / 2));
    ri_extract_packed_subblock(V.data(), sub.data(), Q.offs2.data(), Q.fits_of(a), Q.nfitsh[a]);
    // c starts as R and the product is added with factor -1, leaving the residual R - Q V. r2 is
    // kept because K needs both.
    c = r2;
    ri_multiply(qb.data(), sub.data(), c.data(), nq, aq, aq, -1, 0, -1.0, 1.0);
    double* row = K.data() + int64_t{Q.orbital[a]} * o2;
    for (int64_t j = 0; j < nq; ++j)
      row[Q.domain_of(a)[j]] += vec_dot(r2.data() + j * aq, qb.data() + j * aq, aq) +
                                vec_dot(c.data() + j * aq, qb.data() + j * aq, aq);
    // Q carried over to R's rows and columns, so that p_values can be read with r_layout.
    q2.assign(std::max<int64_t>(1, nr * ar), 0.0);
    ri_reindex_pair_block(q2.data(), qb.data(), R.offs2.data(), Q.offs2.data(), R.fits_of(a), Q.fits_of(a),
                          R.domain_of(a), Q.domain_of(a), R.nfitsh[a], Q.nfitsh[a], static_cast<int32_t>(nr),
                          static_cast<int32_t>(nq), ar, aq);
    // The signs turn only after K has used the residual as it was.
    vec_scale(c.data(), -1.0, nq * aq);
    vec_scale(q2.data(), -1.0, nr * ar);
    if (nq * aq != 0) rec_write(v_values, -1, c.data(), 8 * nq * aq);
    if (nr * ar != 0) rec_write(p_values, -1, q2.data(), 8 * nr * ar);
  }
  ri_sum_onto(K.data(), o2 * o2, 0);
  // *energy is set on the master only.
  if (!run_state.master) return;
  double e = 0;
  for (int64_t k = 0; k < o2 * o2; ++k) e += K[k];
  *energy = -e;
  std::printf("EK=%22.15e\n", -e);
  std::printf("Koo:\n");
  vec_print_matrix(K.data(), static_cast<int32_t>(o2), -static_cast<int32_t>(o2), 8);
}

// With alpha = -1 the pair matrix already carries the sign of the energy, which is its plain sum.
// p_values, unless null, receives -V^-1 R. The matrix is o2 x o2, so owned orbital numbers must
// lie below o2.
void ri_pair_exchange_energy(const char* r_values, const char* p_values, const char* layout, const char* metric,
                             const char* koo, double* energy) {
  RiTimedSection timer("EKoo", false);
  RiPairLayout P;
  P.read(layout);
  std::vector<double> K;
  pair_products(r_values, p_values, P, metric, -1.0, K, P.o2);
  if (!run_state.master) return;
  const int64_t n = int64_t{P.o2} * P.o2;
  double e = 0;
  for (int64_t k = 0; k < n; ++k) e += K[k];
  *energy = e;
  if (koo != nullptr && n > 0) rec_write(koo, 0, K.data(), 8 * n);
}

void ri_pair_exchange_integrals(const char* r_values, const char* layout, const char* metric, const char* out) {
  RiTimedSection timer("EKvo", false);
  RiPairLayout P;
  P.read(layout);
  std::vector<double> K;
  // Rows run over all o orbitals instead of o2, and the null p_values means the fitted blocks
  // serve the dot products but are not stored.
  pair_products(r_values, nullptr, P, metric, 1.0, K, P.o);
  if (!run_state.master) return;
  const int64_t n = int64_t{P.o} * P.o2;
  if (n > 0) rec_write(out, 0, K.data(), 8 * n);
  std::printf("Kvo:\n");
  vec_print_matrix(K.data(), P.o2, P.o, 8);
}

// Builds K = - sum over a of R V^-1 R^T as a packed triangle over the AO functions; each orbital
// touches only the functions of its own shells.
void ri_exchange_matrix_from_owned_orbitals(const char* owner_values, const char* owner_layout, const char* metric,
                                            const char* out) {
  RiTimedSection timer("ri_FKnn", false);
  RiOwnedOrbitalLayout W;
  W.read(owner_layout);
  const int64_t N = W.offs1[W.ns1], M = W.offs2[W.ns2], nn = N * (N + 1) / 2;
  const std::vector<double> V = read_metric_triangle(metric, M, 0);
  std::vector<double> K(std::max<int64_t>(1, nn), 0.0), R, Y, Z, sub;
  rec_skip(owner_values, 0, 0);
  for (int32_t a = 0; a < W.nown; ++a) {
    const int64_t nf = ri_list_functions(W.offs1.data(), W.shells_of(a), W.nshell[a]);
    const int64_t A = ri_list_functions(W.offs2.data(), W.fits_of(a), W.nfitsh[a]);
    if (nf * A == 0) continue;
    R.resize(nf * A);
    Y.resize(nf * A);
    Z.resize(nf * (nf + 1) / 2);
    sub.resize(A * (A + 1) / 2);
    rec_read(owner_values, -1, R.data(), 8 * nf * A);
    ri_extract_packed_subblock(V.data(), sub.data(), W.offs2.data(), W.fits_of(a), W.nfitsh[a]);
    ri_multiply(R.data(), sub.data(), Y.data(), nf, A, A, -1, 0, 1.0, 0.0);
    // The product is symmetric in the AO functions, and Z has room for its packed triangle only.
    ri_multiply(R.data(), Y.data(), Z.data(), nf, A, nf, -1, 1, -1.0, 0.0, 0);
    ri_add_packed_subblock(K.data(), Z.data(), W.offs1.data(), W.shells_of(a), W.nshell[a]);
  }
  ri_sum_onto(K.data(), nn, 0);
  if (run_state.master && nn > 0) rec_write(out, 0, K.data(), 8 * nn);
}

// Adds 0.5 f P^T P of each orbital to the two-index density G and replaces the pair record by f P,
// plus f d on the rows a' = a. The record is changed in place, so a second call would scale it
// again.
void ri_pair_gradient_densities(const char* p_values, const char* layout, const char* pmm, const char* fit,
                                double e, double f) {
  RiTimedSection timer("PKoo", false);
  RiPairLayout P;
  P.read(layout);
  const int64_t M = P.offs2[P.ns2], mm = M * (M + 1) / 2;
  std::vector<double> G(std::max<int64_t>(1, mm), 0.0), d(std::max<int64_t>(1, M), 0.0);
  // Only the master seeds G, so the sum over nodes counts the seed once. With e = 2 and d = (3, 1)
  // it is -9, -3, -1; with e = 0 the stored `pmm` is continued instead.
  if (run_state.master) {
    if (M > 0) rec_read(fit, 0, d.data(), 8 * M);
    if (e != 0) {
      for (int64_t r = 0, k = 0; r < M; ++r)
        for (int64_t c = 0; c <= r; ++c, ++k) G[k] = -0.5 * e * d[r] * d[c];
    } else if (mm > 0) {
      rec_read(pmm, 0, G.data(), 8 * mm);
    }
  }
  // The rows a' = a are spread over the owners, so every node needs d.
  if (M > 0) intd_broadcast_doubles(d.data(), M);
  rec_skip(p_values, 0, 0);
  std::vector<double> B, H, seg;
  for (int32_t a = 0; a < P.nown; ++a) {
    const int64_t A = fit_count(P, a), nd = P.ndomain[a];
    if (nd * A == 0) continue;
    B.resize(nd * A);
    H.resize(A * (A + 1) / 2);
    seg.resize(A);
    rec_read(p_values, -1, B.data(), 8 * nd * A);
    // Must come before the block is scaled: a single P = 1.5 with f = 2 adds 0.5 * 2 * 2.25 = 2.25
    // here, and the block then becomes 3.
    ri_multiply(B.data(), B.data(), H.data(), A, nd, A, 1, -1, 0.5 * f, 0.0, 0);
    ri_add_packed_subblock(G.data(), H.data(), P.offs2.data(), P.fits_of(a), P.nfitsh[a]);
    vec_scale(B.data(), f, nd * A);
    ri_extract_vector_segments(d.data(), seg.data(), P.offs2.data(), P.fits_of(a), P.nfitsh[a]);
    for (int64_t j = 0; j < nd; ++j)
      if (P.domain_of(a)[j] == P.orbital[a]) vec_axpy(B.data() + j * A, seg.data(), f, A);
    // Steps back over the block just read, so the write replaces it and ends at the next orbital's
    // block.
    rec_skip(p_values, -1, -8 * nd * A);
    rec_write(p_values, -1, B.data(), 8 * nd * A);
  }
  ri_sum_onto(G.data(), mm, 0);
  if (run_state.master && mm > 0) rec_write(pmm, 0, G.data(), 8 * mm);
}

}  // namespace kelvane
