// MO integrals of the amplitude methods from fitted three-index integrals:
// the same Fock blocks, orbital energies and integral classes, with the
// same names and layouts, as the conventional transformation writes, each
// four-index integral being a sum over the fitting index of two
// three-index factors B(k, p, q) = sum_m A(k, m) (m|p q).
#pragma once

#include <cstdint>

namespace kelvane {

// values, layout: the sparse (m|nn) record and its layout ("VMNN", "IMNN");
// metric: a record whose first packed M x M triangle is the matrix A applied
// to both factors (the inverse square root of the fitting metric gives the
// fitted integrals); fock: the packed AO Fock matrix; C the orbitals (core
// Nc, occupied No, virtual Nv).  The three-index intermediates Rmno, Rmnv,
// Rmoo (M x No blocks, outer No), Rmvo (M x Nv, outer No) and Rmvv (M x Nv,
// outer Nv) are declared here; the Fock and integral records must exist.
// Without singles Fvo, Rvooo and Rvvvo are not written.  Collective.
void ten_transform_integrals_ri(const char* values, const char* layout, const char* metric,
                                const char* fock, const char* C, const char* Fno, const char* Fnv,
                                const char* Foo, const char* Fvo, const char* Fvv, const char* eo,
                                const char* ev, const char* Rmno, const char* Rmnv,
                                const char* Rmoo, const char* Rmvo, const char* Rmvv,
                                const char* Roooo, const char* Rvooo, const char* Rvvoo,
                                const char* Rvovo, const char* Rvvvo, const char* Rvvvv, int32_t M,
                                int32_t N, int32_t Nc, int32_t No, int32_t Nv, int32_t singles);

// Z(k, p, i) := sum_m A(k, m) X(m, p, i) on every slice i (M x count
// blocks, `outer` slices, distributed by slice); A packed symmetric (master's
// first triangle of `metric`, broadcast).  In place when Z is X; otherwise Z
// is declared.
void ten_apply_fit_metric(const char* Z, const char* X, const char* metric, int32_t M,
                          int32_t count, int32_t outer);
// Z(x, y, j, i) = sum_m X(m, x, j) Y(m, y, i): X blocks M x nx with nj
// slices, Y blocks M x ny with ni slices; Z blocks nx x ny, nj per slice, ni
// slices.  The same-record form takes Y = X.
void ten_ri_product_slices(const char* Z, const char* X, const char* Y, int32_t M, int32_t nx,
                           int32_t nj, int32_t ny, int32_t ni);
void ten_ri_product_slices_same(const char* Z, const char* X, int32_t M, int32_t n_outer,
                                int32_t n_block);
void ten_ri_product_slices_vooo(const char* Z, const char* X, const char* Y, int32_t M,
                                int32_t No, int32_t Nv);
void ten_ri_product_slices_vvvo(const char* Z, const char* X, const char* Y, int32_t M,
                                int32_t No, int32_t Nv);
// Z(a, b, j, i) = sum_m X(m, a, b) Y(m, j, i): all Nv Nv pairs of X at once.
void ten_ri_product_pairs_vovo(const char* Z, const char* X, const char* Y, int32_t M,
                               int32_t No, int32_t Nv);

}  // namespace kelvane
