// The fitted-integral test path "RI_R_": closed-shell HF, CIS and CIS2
// matrices formed directly from fitted three-centre integrals held densely
// in memory, printed and diagonalised; nothing is stored.
//
// Notation: M fitting functions, N basis functions, No active occupied and
// Nv virtual orbitals. Arrays are doubles, row-major:
//   F      N x N Fock matrix over the basis functions;
//   C      orbitals as rows of N (Co the active occupied, Cv the virtual rows);
//   R      (pq|m) at (p N + q) M + m, both orders of p and q;
//   A      the M x M inverse metric, so that (pq|rs) = sum_mn (pq|m) A(m,n) (n|rs);
//   x      singles vectors, (i,a) at i Nv + a; sigma is added to.
// Every kernel takes one pool block for its scratch and releases it.
#pragma once

#include <cstdint>

namespace kelvane {

// F += J of the density sum_{k < nocc} C_k C_k^T (occupation 1 per orbital).
// Both Fock terms are formed by the in-core closed-shell fitted J and K
// build (correlation/incore/incore.h) on packed copies of R and A: scratch
// P M + M (M + 1) / 2 + P doubles, P = N (N + 1) / 2, then that build's own.
void oo_ri_r_add_coulomb(double* F, const double* C, const double* R, const double* A, int32_t M, int32_t N,
                         int32_t nocc);
// F(p,q) -= sum_{i < nocc} (ip|iq).
void oo_ri_r_subtract_exchange(double* F, const double* C, const double* R, const double* A, int32_t M,
                               int32_t N, int32_t nocc);

// Scratch of the CIS product, in doubles.
int64_t oo_ri_r_cis_sigma_scratch(int32_t M, int32_t N, int32_t No, int32_t Nv);
// sigma(i,a) += sum_b Fvv(a,b) x(i,b) - sum_j Foo(j,i) x(j,a)
//             + sum_jb [2 (ia|jb) - (ij|ab)] x(j,b)   (the singlet CIS matrix).
void oo_ri_r_cis_sigma(double* sigma, const double* x, const double* Co, const double* Cv, const double* F,
                       const double* R, const double* A, int32_t M, int32_t N, int32_t No, int32_t Nv);
// The same product summed directly over every basis and fitting index,
// without intermediates or scratch (a check of the product above).
void oo_ri_r_cis_sigma_direct(double* sigma, const double* x, const double* Co, const double* Cv,
                              const double* F, const double* R, const double* A, int32_t M, int32_t N,
                              int32_t No, int32_t Nv);

// Scratch of the two second-order kernels, in doubles.
int64_t oo_ri_r_cis2_coupling_scratch(int32_t M, int32_t N, int32_t No, int32_t Nv);
int64_t oo_ri_r_cis2_second_order_scratch(int32_t M, int32_t N, int32_t No, int32_t Nv);
// Reference and singles coupled through the first-order doubles of the trial
// vector (x0, x): with x0 = 1 and x = 0, sigma0 receives the second-order
// energy.
void oo_ri_r_cis2_doubles_coupling(double* sigma0, double* sigma, double x0, const double* x, const double* Co,
                                   const double* Cv, const double* F, const double* R, const double* A,
                                   int32_t M, int32_t N, int32_t No, int32_t Nv);
// The second-order singles terms: E2 x - Xoo x - Xvv x and the coupling of
// the singles through the doubles denominators.
void oo_ri_r_cis2_second_order(double* sigma, const double* x, const double* Co, const double* Cv,
                               const double* F, const double* R, const double* A, int32_t M, int32_t N,
                               int32_t No, int32_t Nv);

// Records of the path, built from the core Hamiltonian, the stored
// three-centre integrals (values and layout) and the first triangle of the
// metric record: hnn (N x N), rnnm (M packed triangles of (pq|m)), rmnn
// (N^2 rows of M) and amm (M x M).
void oo_build_ri_r_records(const char* hnn, const char* rnnm, const char* rmnn, const char* amm,
                           const char* hcore, const char* values, const char* layout, const char* metric,
                           int32_t M, int32_t N);
// "HF": prints the Fock matrix over the orbitals ("F:", packed).
void oo_ri_r_hf(const char* hnn, const char* rmnn, const char* amm, const char* orbitals, int32_t M, int32_t N,
                int32_t Nocc);
// "CIS" and "CIS2": build the matrix column by column, diagonalise it and
// print "E:" (eigenvalues) and "C:" (eigenvectors as columns).
void oo_ri_r_cis(const char* hnn, const char* rmnn, const char* amm, const char* orbitals, int32_t M, int32_t N,
                 int32_t Nc, int32_t No);
void oo_ri_r_cis2(const char* hnn, const char* rmnn, const char* amm, const char* orbitals, int32_t M, int32_t N,
                  int32_t Nc, int32_t No);
// Runs the method of `word` ("HF", "CIS", "CIS2"); any other word runs nothing.
void oo_dispatch_ri_r_method(const char* hnn, const char* rmnn, const char* amm, const char* orbitals,
                             const char* word, int32_t M, int32_t N, int32_t Nc, int32_t No);
// "TEST": the four-index integrals of the full fit ("RI:"), of fits local
// to atom quartets ("4C:"), the robust ("LE2:") and the plain ("LE1:")
// combinations of pair-local fits, each followed by the in-core
// closed-shell SCF from the orbitals of the one before ("eo:" lines).
void oo_ri_r_test_fits(const char* orbitals, const char* overlap, const char* hcore, const char* moments,
                       const char* rnnm, const char* metric, const char* fit_moments, const char* nfit,
                       const char* nbasis, int32_t natom, int32_t M, int32_t N, int32_t Nocc);
// W (M packed triangles like rnnm) = the fit of every product of basis
// functions of atoms i, j with the fitting functions of those atoms in the
// metric V (packed), conserving the first nc moments (charge, x, y, z) of
// each product: moments holds the packed S, x, y, z matrices, fit_moments
// 4 rows of M; off_f and off_b the atoms' first fitting and basis functions.
void oo_ri_r_pair_local_fit(double* W, const double* R, const double* V, const double* moments,
                            const double* fit_moments, const int32_t* off_f, const int32_t* off_b, int32_t natom,
                            int32_t M, int32_t N, int32_t nc);
// G (packed over pairs) = the fitted integrals of every pair of atom pairs
// with the fitting functions of the atoms involved.
void oo_ri_r_quartet_local_integrals(double* G, const double* R, const double* V, const int32_t* off_f,
                                     const int32_t* off_b, int32_t natom);
// "DECOMP": fits every packed matrix of rnnm (M triangles of (pq|m)) by
// rank-one matrices of one growing vector set (at most max(N, Lmax) vectors,
// threshold t for the pseudo-inverse and for new vectors); prints "vv:",
// "f:", "C:", "iter=", "q:" and "ff=" lines and the timers "decomp", "diag".
void oo_ri_r_decompose(const char* rnnm, int32_t M, int32_t N, int32_t Lmax, double t);
// The driver: prints the sizes, builds the records, runs the method of
// `word` (or the option "DECOMP") and frees the records again. One node only.
void oo_run_ri_r_theory(const char* orbitals, const char* overlap, const char* hcore, const char* moments,
                        const char* values, const char* layout, const char* metric, const char* fit_moments,
                        const char* word, int32_t natom, int32_t M, int32_t N, int32_t Nc, int32_t No);

}  // namespace kelvane
