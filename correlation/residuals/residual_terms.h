// Groups of terms that several residual builders share, in the order the
// builders run them.  Internal to the residual builders.
#pragma once

#include <cstdint>

namespace kelvane {

// G += hole-hole ladder, exchange ring with 2T - T^T, the two Coulomb rings
// and, with Rvvvv given, the stored ladder on the blocks j <= i.
void cc_doubles_linear_terms(const char* Roooo, const char* Rvvoo, const char* Rvovo,
                             const char* Rvvvv, const char* T, const char* G, int32_t No,
                             int32_t Nv);
// G += (e_a + e_b - e_i - e_j) T (fock 0) or the two Fock-block terms (fock 1).
void cc_doubles_diagonal_term(const char* fo, const char* fv, const char* T, const char* G,
                              int32_t No, int32_t Nv, int32_t fock);
// The ring intermediates of (X, Y) contracted with W into G; leaves their
// partial traces in Qvv, Qoo and the full trace in *trace.
void cc_doubles_quadratic_terms(const char* X, const char* Y, const char* W, const char* G,
                                const char* Qoo, const char* Qvv, const char* Qoooo,
                                const char* Qvvoo, int32_t No, int32_t Nv, double* trace);
// G += s W - 2 Qvv^T W - 2 W Qoo (the trace terms of the quadratic part).
void cc_doubles_trace_terms(const char* W, const char* G, const char* Qoo, const char* Qvv,
                            double s, int32_t No, int32_t Nv);
// The singles-and-doubles couplings that are linear in (T1, T2): the
// singles residual terms of T1 and T2, and the singles-into-doubles terms.
void cc_singles_coupling_terms(const char* eo, const char* ev, const char* Fvo,
                               const char* Rvooo, const char* Rvvoo, const char* Rvovo,
                               const char* Rvvvo, const char* T1, const char* T2, const char* G1,
                               const char* G2, int32_t No, int32_t Nv);

// Z(a,k,i,j) := -sum_bl [2Y(a,b,i,l) - Y(b,a,i,l)] X(b,j,l,k) (the exchange
// vooo ring of CCSD, integral (bl|kj)); X over k, Y over l, Z over j.
void cc_contract_vooo_exchange_ring(const char* Z, const char* X, const char* Y, int32_t No,
                                    int32_t Nv);

}  // namespace kelvane
