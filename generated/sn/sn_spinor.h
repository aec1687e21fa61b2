// The four-component spinor path "SN_": the Dirac-Coulomb orbitals
// converged again by orbital rotations, then the reference, MP2 and CISD
// energies, all on complete complex integral arrays held in memory.
//
// Complex numbers are pairs of doubles (real part first). Matrices are
// row-major; orbitals are rows of N coefficients. V(p,q,r,s) sits at
// p + N q + N^2 r + N^3 s and is the integral (pq|rs) with p and r the
// conjugated functions. Fock blocks: Foo[k][i] (no x no), Fov[i][a] at
// a + nv i, Fvv[b][a]; antisymmetrised blocks W(p,q,r,s) at
// p + m1 (q + m2 (r + m3 s)); singles T1[i][a] at a + nv i; doubles
// T2(a,b,i,j) at a + nv (b + nv (i + no j)).
#pragma once

#include <cstdint>

namespace kelvane {

// F[i][j] += sum_kl V(j,i,l,k) conj(D[k][l]).
void oo_build_coulomb_complex(double* F, const double* D, const double* V, int32_t N);
// F[i][j] -= sum_kl V(j,k,l,i) conj(D[k][l]).
void oo_build_exchange_complex(double* F, const double* D, const double* V, int32_t N);
// out[i][k] = sum_pq C2[i][p] F[p][q] conj(C1[k][q]) (m2 rows of m1), stored.
void oo_transform_two_index_complex(double* out, const double* F, const double* C1, const double* C2, int32_t N,
                                    int32_t m1, int32_t m2);
// F[i][l] += sum_j conj(C1[j][l]) sum_k X[k][j] C2[k][i] (the adjoint of the
// transformation above).
void oo_backtransform_two_index_complex(const double* X, double* F, const double* C1, const double* C2, int32_t N,
                                        int32_t m1, int32_t m2);
// out(p,q,r,s) = <pq||rs> with p and q conjugated, by complex matrix
// products over batches of at most kSpinorBatch values of s; one pool block
// of b (N^3 + N^2 m3) + m2 N complex numbers, b = min(m4, kSpinorBatch).
constexpr int32_t kSpinorBatch = 8;
void oo_transform_four_index_antisym_complex(double* out, const double* V, const double* C1, const double* C2,
                                             const double* C3, const double* C4, int32_t N, int32_t m1,
                                             int32_t m2, int32_t m3, int32_t m4);
// The same by plain loops (the reference form); N^3 + N^2 + N complex
// numbers of pool scratch.
void oo_transform_four_index_antisym_complex_loops(double* out, const double* V, const double* C1,
                                                   const double* C2, const double* C3, const double* C4,
                                                   int32_t N, int32_t m1, int32_t m2, int32_t m3, int32_t m4);
// Makes F diagonal inside the span of the m rows Cs; e receives the levels.
void oo_canonicalize_block_complex(const double* F, double* Cs, double* e, int32_t N, int32_t m);
// The pair rotations (i, a) in order, each by the exact unitary of X[i][a].
void oo_rotate_orbital_pairs_complex(double* Co, double* Cv, const double* X, int32_t N, int32_t no, int32_t nv);
// X[i][a] += G[i][a] / (Re Foo[i][i] - Re Fvv[a][a]).
void oo_update_singles_complex(double* X, const double* G, const double* Foo, const double* Fvv, int32_t no,
                               int32_t nv);
// T(a,b,i,j) += R(a,b,i,j) / (e_i + e_j - e_a - e_b).
void oo_update_doubles_complex(double* T, const double* R, const double* Foo, const double* Fvv, int32_t no,
                               int32_t nv);
// The CISD residual terms (Foo may be null: Fock terms skipped).
void oo_cisd_singles_from_singles(double* R1, const double* T1, const double* Foo, const double* Fvv,
                                  const double* Wvovo, int32_t no, int32_t nv);
void oo_cisd_singles_from_doubles(double* R1, const double* T2, const double* Fov, const double* Wvooo,
                                  const double* Wvvvo, int32_t no, int32_t nv);
void oo_cisd_doubles_from_singles(double* R2, const double* T1, const double* Fov, const double* Wvooo,
                                  const double* Wvvvo, int32_t no, int32_t nv);
// Ladders, rings and Fock terms as complex matrix products; one pool block
// of 3 (no nv)^2 + nv^2 complex numbers.
void oo_cisd_doubles_from_doubles(double* R2, const double* T2, const double* Foo, const double* Fvv,
                                  const double* Woooo, const double* Wvovo, const double* Wvvvv, int32_t no,
                                  int32_t nv);
// The same by plain loops (the reference form); no scratch.
void oo_cisd_doubles_from_doubles_loops(double* R2, const double* T2, const double* Foo, const double* Fvv,
                                        const double* Woooo, const double* Wvovo, const double* Wvvvv,
                                        int32_t no, int32_t nv);

// The steps on the records "ci_Snn", "ci_Hnn", "ci_Vnnnn" and the orbital
// record; `energy` holds E_nuc on entry and the reference energy after. A
// value that is not a number or a zero orbital-energy denominator stops the
// run with a message; a loop that reaches its cap prints a warning line.
void oo_spinor_scf_by_rotation(const char* S, const char* H, const char* V, const char* orbitals, double* energy,
                               int32_t Nocc, int32_t N);
// E2 into *e2.
void oo_spinor_mp2(const char* S, const char* H, const char* V, const char* orbitals, double* energy, double* e2,
                   int32_t Nc, int32_t No, int32_t N);
// The CISD total into *total.
void oo_spinor_cisd(const char* S, const char* H, const char* V, const char* orbitals, double* energy,
                    double* total, int32_t Nc, int32_t No, int32_t N);
void oo_sn_spinor_integrals(const char* S, const char* H, const char* V, const char* packed_s,
                            const char* packed_h, const char* list, int32_t N);

// The stored "Energy" of a method word: E0 for "HF", E0 + E2 for "MP2", the
// CISD total for "CISD".
struct SpinorEnergies {
  double e0 = 0, e2 = 0, cisd = 0;
};
// The driver: counts line, records, integrals, the three steps, records
// freed; the energies of the steps go to *out. One node only.
void oo_sn_spinor_driver(const char* packed_s, const char* packed_h, const char* list, const char* orbitals,
                         const char* method, double enuc, int32_t N, int32_t Nc, int32_t No, SpinorEnergies* out);

}  // namespace kelvane
