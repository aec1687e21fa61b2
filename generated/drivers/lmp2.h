// Closed-shell local MP2 over atom domains: the first-order pair equations
// in a non-orthogonal virtual basis (one function per basis function, with
// overlap S and Fock matrix F), every pair (i,j) confined to the virtual
// functions of its pair domain.
//
// Doubles arrays: X(a,b,i,j) at a + Nv (b + Nv (i + No j)); the block of pair
// (i,j) is the Nv x Nv matrix X(.,.,i,j) with the first index as row. Foo, F
// and S symmetric, first index fastest. The domain mask M has the layout of
// the doubles: 1 on the function pairs of a pair's domain, 0 elsewhere (the
// kernels multiply by it, whatever its values). The operator of the
// equations K + A T = 0 is gk_r_lmp2_r2_pao's.
#pragma once

#include <cstdint>

namespace kelvane {

// out(a,i) = X(a,a,i,i), a + Nv i.
void gk_r_amp_t2_extract_diagonal(double* out, const double* X, int32_t No, int32_t Nv);

// out += for every pair (i,j) the solution of the pair's equations inside
// its domain (metric S masked by M(.,.,i,j), occupied coupling reduced to
// Foo(i,i) + Foo(j,j)) for the right-hand side R; out is not cleared.
// Directions of the masked metric below 1e-8 are dropped. Takes
// Nv (3 Nv + 1) doubles of pool scratch.
void gk_r_lmp2_precondition(double* out, const double* R, const double* M, const double* Foo, const double* F,
                            const double* S, int32_t No, int32_t Nv);

// T = approximate solution of K + A T = 0 on the pair domains: from T = 0 at
// most 8 preconditioned steepest-descent steps, stopping when the step's
// |<direction, residual>| is at most 1e-16; one line
// "iter=%2d: E=... xz=... c=..." per step and a warning line when the steps
// run out. Returns the Hylleraas energy of the last step (0 when none was
// taken). Takes 3 Nv^2 No^2 doubles of pool scratch.
double gk_r_lmp2_solve(double* T, const double* K, const double* Foo, const double* F, const double* S,
                       const double* M, int32_t No, int32_t Nv);

// Orbital domains from the diagonal integrals d(a,i): q(A,i) (A + natom i)
// is the share of atom A (functions offsets[A] .. offsets[A+1] - 1) in the
// row sum of orbital i; m(a,i) = 1 for the functions of the atoms whose
// share is above `threshold`, 0 otherwise (also for a share that is not a
// number). offsets[natom] is the row length.
void gen_r_lmp2_domains(double* q, double* m, const double* d, const int32_t* offsets, int32_t natom, int32_t No,
                        double threshold);

// M(a,b,i,j) = max(m(a,i), m(a,j)) max(m(b,i), m(b,j)).
void gen_r_lmp2_pair_mask(double* M, const double* m, int32_t No, int32_t Nv);

// Reads the blocks and the atom offsets (natom + 1 ints, the last Nv),
// builds the domains (share threshold 0.25), prints "qro:" and the shares,
// the energy triple "RT=", "GT=", "E =" of the preconditioned first guess,
// the solver's steps and the triple of its result, whose E is stored in
// *energy. Writes no record.
void gen_r_lmp2(const char* foo, const char* fvv, const char* svv, const char* rvvoo, const char* offsets,
                double* energy, int32_t natom, int32_t no, int32_t nv);

}  // namespace kelvane
