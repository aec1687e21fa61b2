// Terms bilinear in two singles-and-doubles vectors (X1, X2) and (T1, T2):
// the overlap terms (no Fock or integral block) and the Hamiltonian terms
// through the rank-keeping blocks (Foo, Fvv, Roooo, Rvovo, Rvvvv and, for the
// unrestricted and closed-shell flavours, Rvvoo), each in three flavours.
// With outputs that start at zero, sum X1 R1 and 1/4 sum X2 R2 (spin-orbital
// weights) are both the overlap, or the matrix element, of the two triply
// excited products singles times doubles.
//
// Arrays are full, first index fastest: singles (a,i) at a + Nv i, doubles
// (a,b,i,j) at a + Nv (b + Nv (i + No j)); unrestricted X2ab(a,b,i,j) with a,
// i alpha and b, j beta. Every kernel takes one scratch block from the memory
// pool at entry and gives it back before it returns; the doubles outputs are
// added to element by element over their full ranges.
#pragma once

#include <cstdint>

namespace kelvane {

// Overlap terms. A null R1 skips the singles part, a null R2 the doubles
// part; the scratch (No^2 + No Nv + Nv^2 doubles) is taken in any case.
void gk_s_ci_r12_bilinear(double* R1, double* R2, const double* X1, const double* X2, const double* T1,
                          const double* T2, int32_t No, int32_t Nv);
// A null R1a skips both singles blocks, a null R2aa all three doubles blocks.
void gk_u_ci_r12_bilinear(double* R1a, double* R1b, double* R2aa, double* R2bb, double* R2ab, const double* X1a,
                          const double* X1b, const double* X2aa, const double* X2bb, const double* X2ab,
                          const double* T1a, const double* T1b, const double* T2aa, const double* T2bb,
                          const double* T2ab, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
// Closed-shell spatial orbitals, pair-symmetric doubles.
void gk_r_ci_r12_bilinear(double* R1, double* R2, const double* X1, const double* X2, const double* T1,
                          const double* T2, int32_t No, int32_t Nv);

// Hamiltonian terms through the rank-keeping blocks; a null Foo or Fvv
// leaves out its terms. R1 and R2 are always written. Scratch:
// gk_s_ci_r12_bilinear_h_scratch doubles.
void gk_s_ci_r12_bilinear_h(double* R1, double* R2, const double* X1, const double* X2, const double* Y1,
                            const double* Y2, const double* Foo, const double* Fvv, const double* Roooo,
                            const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv);

// Closed-shell Hamiltonian terms over plain spatial integrals (Rvvoo(a,b,i,j)
// = (ai|bj), Rvovo(a,i,b,j) = (ab|ij)); with pair-symmetric doubles 2 sum X1
// R1 = sum (2 X2(a,b,i,j) - X2(b,a,i,j)) R2. Foo and Fvv may be null.
void gk_r_ci_r12_bilinear_h(double* R1, double* R2, const double* X1, const double* X2, const double* Y1,
                            const double* Y2, const double* Foo, const double* Fvv, const double* Roooo,
                            const double* Rvovo, const double* Rvvoo, const double* Rvvvv, int32_t No, int32_t Nv);

// Unrestricted Hamiltonian terms: Fock blocks of both spins and the
// two-electron blocks by spin pair (same-spin antisymmetrised, mixed plain:
// Rooooab(i,I,j,J), Rvovoab(a,I,b,J), Rvovoba(A,i,B,j), Rvvooab(a,A,i,I),
// Rvvvvab(a,A,b,B)). Every operand must be given. With operands of one
// spin-orbital problem, sum X1a R1a + sum X1b R1b = sum X2ab R2ab + 1/4
// (sum X2aa R2aa + sum X2bb R2bb) from zeroed outputs.
void gk_u_ci_r12_bilinear_h(double* R1a, double* R1b, double* R2aa, double* R2bb, double* R2ab, const double* X1a,
                            const double* X1b, const double* X2aa, const double* X2bb, const double* X2ab,
                            const double* Y1a, const double* Y1b, const double* Y2aa, const double* Y2bb,
                            const double* Y2ab, const double* Fooa, const double* Foob, const double* Fvva,
                            const double* Fvvb, const double* Rooooaa, const double* Roooobb, const double* Rooooab,
                            const double* Rvovoaa, const double* Rvovobb, const double* Rvovoab,
                            const double* Rvovoba, const double* Rvvooab, const double* Rvvvvaa,
                            const double* Rvvvvbb, const double* Rvvvvab, int32_t Noa, int32_t Nob, int32_t Nva,
                            int32_t Nvb);

// Scratch counts (in doubles) of the kernels, formed in 64 bits.
int64_t gk_ci_r12_bilinear_scratch(int32_t No, int32_t Nv);
int64_t gk_u_ci_r12_bilinear_scratch(int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
int64_t gk_s_ci_r12_bilinear_h_scratch(int32_t No, int32_t Nv);
int64_t gk_r_ci_r12_bilinear_h_scratch(int32_t No, int32_t Nv);
int64_t gk_u_ci_r12_bilinear_h_scratch(int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);

}  // namespace kelvane
