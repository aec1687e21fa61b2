// RI-MP2 contractions between sparse three-index records and dense
// matrices over the orbital basis (record forms in ri_records.h), and the
// three-index gradient densities of the relaxed RI-MP2 density. V^-1 is the
// first packed triangle of the metric record. Column records hold column x
// of an N x N matrix at row x. All nodes call every kernel together.
#pragma once

#include <cstdint>

namespace kelvane {

// out(m|mu i) = sum over a < nv of C(mu, first + nocc + a) P(m|a i) on the
// fit lists of the template (m|no) record T of nocc orbitals; rows first +
// nocc + a of Y gain sum over i and listed m of T(m|mu i) P(m|a i). P: dense
// blocks of nv x M for o < nocc.
void ri_transform_mvo_to_mno(const char* p_dense, const char* out, const char* templ, const char* c,
                             const char* y, int32_t first, int32_t nocc, int32_t nv);
// Stored three-centre integrals (layout "IMNN", values "VMNN") and an (m|no)
// record P of nocc orbitals on the layout's fit lists: rows first_row ..
// first_row + nocc - 1 of the N x N record `out` gain Y(nu, i) = sum over
// mu, nu and listed m of (m|mu nu) P(m|mu i) (the master adds).
void ri_contract_mno_with_mnn(const char* p_mno, const char* layout, const char* values, const char* out,
                              int32_t first_row, int32_t nocc);
// The same contraction after the inverse metric over each shell's fitting
// list, c(m|mu i) = sum over listed m' of [V^-1]_mm' P(m'|mu i), with the
// sign of an exchange term: rows first_row .. of `out` are written (not
// added) with F(nu, i) = - sum of (m|mu nu) c(m|mu i).
void ri_fitted_exchange_columns_stored(const char* out, const char* layout, const char* values, const char* p_mno,
                                       const char* metric, int32_t first_row, int32_t nocc);
// P(m|mu i) := sum over m' listed for mu's shell of [V^-1]_mm' P(m'|mu i),
// in place.
void ri_apply_local_metric(const char* p_mno, const char* metric, int32_t nocc);
// F (nocc rows of N at position 0, master) = - sum over i < nocc and m of
// [V(m|mu i) Bt(m, j, i) + P(m|mu i) At(m, j, i)], A(m, j, i) = sum over nu
// of C(nu, j) V(m|nu i), B likewise from P, At = V^-1 A, Bt = V^-1 B.
void ri_exchange_response_columns(const char* f, const char* c, const char* v_mno, const char* p_mno,
                                  const char* metric, int32_t nocc);
// With D_x = 2 D_b - D_a and c(m|nu i) = V^-1 in(m|nu i) (full metric):
// out(m|mu i) = [old if add] - sum over nu of D_x(mu, nu) c(m|nu i) on the
// fit lists of `in`; PMM += (1/2) sum c(m|mu i) D_x(mu, nu) c(m'|nu i).
// Without add, out is declared with in's head and fit lists.
void ri_exchange_gradient_density(const char* d_a, const char* d_b, const char* out_mno, const char* in_mno,
                                  const char* pmm, const char* metric, int32_t nocc, int32_t add);
// dest := a copy of the (m|no) record src of nocc orbitals (dest declared,
// or declared again with the same size).
void ri_copy_mno_record(const char* dest, const char* src, int32_t nocc);

}  // namespace kelvane
