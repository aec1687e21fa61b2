// Operations on the pair-local fit: every product of two orbital functions,
// n on atom A and n' on atom B, expanded in the fitting functions of A and B
// only, with the coefficients c(n, n', m) of the coefficient record ("Cmnn")
// and its index ("ICmnn"); both are written by intd_pair_local_fit (layout
// in integrals/drivers/fit_pair_local.h). The metric V of the fitting basis
// is read from the third packed triangle of the metric record ("VMM").
//
// The half-transformed records Q(m|n o) = sum over n' of c(n, n', m) C(n', o)
// have the (m|no) record form of ri_records.h with atoms in the place of
// shells: the owned atoms are the local shells, and the fitting list of an
// atom is its partner row (its fitting functions, in partner order). So the
// transformations of ri_transform.h work on them unchanged.
//
// Exchange matrices carry their sign (-K). All nodes call every operation
// together; the master reads input records, writes the results and alone
// needs the packed and fitted-vector records to exist.
#pragma once

#include <cstdint>

namespace kelvane {

// The index record of this node, read whole (pool storage).
struct RiPairFitIndex {
  int32_t atoms = 0, nown = 0;
  int32_t* words = nullptr;
  const int32_t *fun = nullptr, *fit = nullptr, *own = nullptr, *rows = nullptr;
  explicit RiPairFitIndex(const char* index);
  int64_t N() const { return fun[atoms]; }
  int64_t M() const { return fit[atoms]; }
  int32_t nfun(int32_t a) const { return fun[a + 1] - fun[a]; }
  int32_t nfit(int32_t a) const { return fit[a + 1] - fit[a]; }
  const int32_t* partners(int32_t a) const { return rows + int64_t{a} * atoms; }
  // Partners of atom a (entries before the end mark).
  int32_t count(int32_t a) const;
  // Functions of the owned atoms.
  int64_t owned_functions() const;
  void release() const;
};

// d (sets x M) = sum over n, n' of c(n, n', m) D_s(n, n') for `sets` packed
// densities of the density record; written to `out` by the master.
void ri_pair_fit_density(const char* index, const char* coefficients, const char* density, const char* out,
                         int32_t sets);
// Master only: y (sets x M) = beta y + alpha V x; y is not read for beta 0.
void ri_fit_metric_times_vectors(const char* metric, const char* x, const char* y, double alpha, double beta,
                                 int32_t M, int32_t sets);
// J_s(n, n') = sum over m of c(n, n', m) v_s(m): `sets` packed triangles.
void ri_pair_fit_coulomb(const char* index, const char* coefficients, const char* out, const char* v, int32_t sets);
// Q(m|n o) for orbitals first .. first + count - 1 of an orbital record.
void ri_pair_fit_transform_mnn_to_mno(const char* out, const char* index, const char* coefficients,
                                      const char* orbitals, int32_t first, int32_t count);
// Rewrites the coefficient record with P(m|n n') = [old if add] + sum over o
// of P(m|n o) C(n', o), the (m|no) record holding the count orbitals.
void ri_pair_fit_transform_mno_to_mnn(const char* mno, const char* index, const char* coefficients,
                                      const char* orbitals, int32_t first, int32_t count, int32_t add);
// out (packed) = -K = -sum over o < nocc of Q_o V Q_o^T, Q_o(n, m) = Q(m|n o).
void ri_pair_fit_exchange(const char* out, const char* mno, const char* metric, int32_t nocc);
// out (packed) = -sum over o of (R_o Q_o^T + Q_o R_o^T - Q_o V Q_o^T), R the
// (m|no) record of the stored three-centre integrals, Q that of the
// pair-local fit, both of the same nocc orbitals.
void ri_pair_fit_robust_exchange(const char* out, const char* mno_r, const char* mno_q, const char* metric,
                                 int32_t nocc);

// Closed-shell exchange parts of the gradient densities, over the dense
// blocks o < blocks (rows x M) this node holds: "PMM" += -(a/2) Q_o^T Q_o,
// P_o += -a Q_o V.
void ri_pair_fit_exchange_gradient_terms(const char* P, const char* pmm, const char* Q, const char* metric,
                                         double a, int32_t blocks, int32_t rows, int64_t M);
// The robust form: "PMM" += (a/2) Q_o^T Q_o, D_o -= a Q_o, P_o -= a R_o,
// P_o += a Q_o V.
void ri_pair_fit_robust_exchange_gradient_terms(const char* D, const char* P, const char* pmm, const char* R,
                                                const char* Q, const char* metric, double a, int32_t blocks,
                                                int32_t rows, int64_t M);

// Dense blocks i < count (count rows of c, block i on node i mod nodes):
// zero except row i = w_i v, w_i = b for i < n and a otherwise; declares
// the output record.
void ten_build_diagonal_vector_blocks(const char* out, const char* vector, double a, double b, int32_t count,
                                      int32_t n, int64_t c);

// The kernels of the MP2 response and gradient on the pair-local fit.

// out_o = alpha V in_o + beta out_o for the dense blocks (rows x M) this
// node holds of `blocks`; declares out; beta 0 does not read it.
void ri_fit_metric_times_blocks(const char* out, const char* in, const char* metric, double alpha, double beta,
                                int32_t M, int32_t rows, int32_t blocks);
// Column record rows first .. first + columns - 1 (N values each) gain
// Y(n', o) = sum over stored pairs (n, n') and m of c(n n', m) Q(m|n o).
void ri_contract_mno_with_pair_fit(const char* mno, const char* index, const char* coefficients, const char* out,
                                   int32_t first, int32_t columns);
// Rows o' < nocc of out = -(K[D1] C)(., o'), D1 = sum over o of C_o B_o^T +
// B_o C_o^T, S the (m|no) record of C, P that of B (closed shell).
void ri_pair_fit_exchange_columns(const char* out, const char* orbitals, const char* S, const char* P,
                                  const char* metric, int32_t nocc);
// The robust form over R, Q (stored-integral (m|no) records of C and B) as
// well: -(R P~ + Q S~ + S (Q~ - V P~) + P (R~ - V S~)), X~ = X_o^T C.
void ri_pair_fit_robust_exchange_columns(const char* out, const char* orbitals, const char* R, const char* Q,
                                         const char* S, const char* P, const char* metric, int32_t nocc);
// out (m|no) on S's fit lists = V X_o with X_o(n, m) = -sum over n' of
// (a D)(n, n') S(m|n' o); "PMM" += 0.5 sum S_o^T X_o (lower triangle).
void ri_pair_fit_exchange_gradient(const char* out, const char* S, const char* pmm, const char* metric,
                                   const char* density, double a, int32_t nocc);
// The robust form, with R the stored-integral (m|no) record of the same
// orbitals: X_S = -S_o (a D), X_R = -R_o (a D); out (pair-fit lists) = X_R
// - V X_S, r_out (stored-integral lists) = X_S, "PMM" -= 0.5 sum S_o^T X_S.
void ri_pair_fit_robust_exchange_gradient(const char* r_out, const char* out, const char* R, const char* S,
                                          const char* pmm, const char* metric, const char* density, double a,
                                          int32_t nocc);
// Rewrites the coefficient record with sum over k < count of v_k(m) D_k(n,
// n') (densities: count packed triangles; v: count vectors of M).
void ri_pair_fit_gradient_density(const char* index, const char* coefficients, const char* density,
                                  const char* v, int32_t count);

// The packed metric V (third triangle of the metric record), read on the
// master and broadcast.
void ri_read_fit_metric(double* packed, const char* metric, int64_t M);

}  // namespace kelvane
