// Amplitude arrays of the generated correlation engines and their basic
// elementwise kernels.
//
// Every amplitude, residual, multiplier and trial vector is a full dense
// array of doubles, the first virtual index fastest, the last occupied index
// slowest:
//   singles  X(a,i)        a + Nv i
//   doubles  X(a,b,i,j)    a + Nv (b + Nv (i + No j))
//   triples  X(a,b,c,i,j,k), quadruples likewise
//   two holes, one particle (ionised states)  X(a,i,j)  a + Nv (i + No j)
// S_ (spin orbitals, alpha then beta in each space): antisymmetric in every
// pair of virtual and every pair of occupied indices, every signed copy
// stored. U_: singles alpha (Nva x Noa) and beta; doubles aa, bb
// (antisymmetric) and ab, X(a alpha, b beta, i alpha, j beta) at
// a + Nva (b + Nvb (i + Noa j)). R_ (closed shell): doubles pair-symmetric,
// X(b,a,j,i) = X(a,b,i,j).
//
// Fock blocks Foo (No x No) and Fvv (Nv x Nv) as the molecular-orbital
// blocks store them; these kernels read their diagonals only. The shift is
// added to every denominator (0 for the ground state). Counts are int;
// offsets are formed in 64 bits. The first array argument is the one
// written; a kernel that adds accumulates and never clears. None allocates.
#pragma once

#include <cstdint>

namespace kelvane {

// ------------------------------------------------------------ Jacobi steps
// T1(a,i) += R1(a,i) / (Foo(i,i) - Fvv(a,a) + shift).
void gk_s_amp_t1_update(double* T1, const double* R1, const double* Foo, const double* Fvv, double shift,
                        int No, int Nv);
void gk_r_amp_t1_update(double* T1, const double* R1, const double* Foo, const double* Fvv, double shift,
                        int No, int Nv);
// The alpha block with Fooa, Fvva, then the beta block with Foob, Fvvb.
void gk_u_amp_t1_update(double* T1a, double* T1b, const double* R1a, const double* R1b, const double* Fooa,
                        const double* Foob, const double* Fvva, const double* Fvvb, double shift, int Noa,
                        int Nob, int Nva, int Nvb);
// Canonical elements a <= b, i <= j only: x = T2 + R2 / D (0 where a = b or
// i = j) stored as x, -x, -x, x at (a,b,i,j), (b,a,i,j), (a,b,j,i),
// (b,a,j,i). Whatever the other elements held is overwritten.
void gk_s_amp_t2_update(double* T2, const double* R2, const double* Foo, const double* Fvv, double shift,
                        int No, int Nv);
// The Nu leading virtuals of a doubles array over Nv virtuals form the
// small array over Nu: mode > 0 adds large(a,b,i,j) into small(a,b,i,j),
// mode <= 0 adds small into large, for a, b < Nu and i, j < No (the same
// step as gk_s_amp_t2_block_add, under the name the two-basis methods use).
void gk_s_amp_t2_subspace_add(double* large, double* small, int No, int Nv, int Nu, int mode);
// T2 += R2 / D for every element; no symmetry step.
void gk_r_amp_t2_update(double* T2, const double* R2, const double* Foo, const double* Fvv, double shift,
                        int No, int Nv);
// Every element of the three blocks, then aa and bb replaced by their
// antisymmetric part; ab left as computed.
void gk_u_amp_t2_update(double* T2aa, double* T2bb, double* T2ab, const double* R2aa, const double* R2bb,
                        const double* R2ab, const double* Fooa, const double* Foob, const double* Fvva,
                        const double* Fvvb, double shift, int Noa, int Nob, int Nva, int Nvb);

// ------------------------------------------------- dots and pair energies
// *out is set, the sum running in loop order (slowest index outermost).
// 2 sum X(a,i) Y(a,i).
void gk_r_amp_t1_dot(const double* X, const double* Y, double* out, int No, int Nv);
// sum over k < n of X[k] Y[k].
void gk_r_amp_dot(const double* X, const double* Y, double* out, int64_t n);
// sum (2 X(a,b,i,j) - X(b,a,i,j)) Y(a,b,i,j): the closed-shell energy form.
void gk_r_amp_t2_energy(const double* X, const double* Y, double* out, int No, int Nv);
// sum (2 X(a,i,j) - X(a,j,i)) Y(a,i,j) over two-hole-one-particle arrays.
void gk_r_ip_x2_dot(const double* X, const double* Y, double* out, int No, int Nv);
// sum X(i) Y(i) over one-hole arrays.
void gk_r_ip_x1_dot(const double* X, const double* Y, double* out, int No);
// sum X(a,a,i,i) / (Foo(i,i) - Fvv(a,a)).
void gk_r_amp_t2_diagonal_sum(const double* X, const double* Foo, const double* Fvv, double* out, int No, int Nv);

// ----------------------------------------- symmetry steps and conversions
// Each pair X(a,b,i,j), X(b,a,j,i) replaced by its mean.
void gk_r_amp_t2_symmetrize(double* T2, int No, int Nv);
// The antisymmetric part: for a <= b, i <= j, x = (X(a,b,i,j) - X(b,a,i,j)
// - X(a,b,j,i) + X(b,a,j,i)) / 4 (0 where a = b or i = j) stored as
// x, -x, -x, x.
void gk_s_amp_t2_antisymmetrize(double* T2, int No, int Nv);
// Largest |X(a,b,i,j) + X(b,a,i,j)| and |X(a,b,i,j) + X(a,b,j,i)|; 0 for an
// empty array.
double gk_s_amp_t2_antisymmetry_error(const double* T2, int No, int Nv);
// i, j < No and a, b < NvSmall: flag <= 0 adds small into big, flag > 0
// adds big into small; the first NvSmall virtuals of big are those of small.
void gk_s_amp_t2_block_add(double* big, double* small, int No, int NvBig, int NvSmall, int flag);
// M(ai, bj) = X(a,b,i,j), ai = a + Nv i, packed for ai <= bj at
// bj (bj + 1)/2 + ai: n (n + 1)/2 doubles, n = No Nv.
void gk_r_amp_t2_pack(double* P, const double* X, int No, int Nv);
// The inverse: each packed element written to X(a,b,i,j) and X(b,a,j,i).
void gk_r_amp_t2_unpack(double* X, const double* P, int No, int Nv);

}  // namespace kelvane
