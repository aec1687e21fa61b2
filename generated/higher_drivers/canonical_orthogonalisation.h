// The generalised eigenproblem H c = e S c of a small non-orthogonal
// subspace, by canonical orthogonalisation.
#pragma once

#include <cstdint>

namespace kelvane {

// S and H packed lower triangles of order n (S positive semi-definite), not
// changed. S is diagonalised; the directions whose overlap eigenvalue lies
// below 1e-12 of the largest are dropped (a numerically singular S: those
// combinations of the basis vectors vanish), the others scaled to unit
// norm, and H is diagonalised in them. Returns r, the number of directions
// kept: rows 0 .. r - 1 of V (row stride n) are the eigenvectors over the n
// basis vectors, normalised in the metric S, e[0 .. r - 1] their eigenvalues
// ascending. V holds n x n, e n doubles; work 2 n^2 doubles. `overlap`, when
// given, receives the n eigenvalues of S, ascending.
int32_t gen_canonical_orthogonalise(const double* S, const double* H, double* V, double* e, int32_t n, double* work,
                                    double* overlap = nullptr);

// Prints "S:" and "H:", each an n x n matrix (element (r, c) at r + n c, one
// line per r), and flushes standard output.
void gen_print_subspace_matrices(const double* S, const double* H, int32_t n);

// The relative overlap eigenvalue below which a direction is dropped.
constexpr double kGenOverlapDropRatio = 1e-12;

}  // namespace kelvane
