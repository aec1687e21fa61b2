// The four-component test SCF (theory "DFT" with "four" 4, after the
// Dirac-Coulomb Kohn-Sham SCF): complex four-component spinors with the
// spin-orbit terms of the small component, 24 DIIS passes from the fitted
// potential "fa" that the Kohn-Sham SCF left ("invA", "Grid", "grid_W",
// "atomic_d" are read as well). It prints diagnostics only: "I=" per pass,
// the residual norm, the DIIS matrix and weights, and the positive-energy
// spinor levels ("e:"), each a Kramers pair.
//
// Spinors ("test.C"): 4N spinors of 4N complex numbers in four blocks of N:
// large spin-up, small spin-up, large spin-down, small spin-down; positive-
// energy solutions first. Fock and density matrices: five packed blocks
// (large, small scalar, and the z, x, y spin parts of the small component,
// antisymmetric, lower triangles with zero diagonal slots).
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

struct ScfData;

// Every node.
void dc_test_scf(const ScfData& data);

// Master only: the complex Hermitian matrix of order 2M with e_j on the
// diagonal of both spin blocks, -i A2 below the diagonal of the first, +i A2
// of the second, and A4 - i A3 in the lower off-diagonal block (zero on its
// diagonal): the spin-orbit operator -i sigma . (A3, A4, A2) of the test
// SCF's residual in the basis of the M spin-free solutions (A2, A3, A4
// packed antisymmetric of order M). Stored as the Hermitian solvers read a
// packed lower triangle (complex pairs, row after row): the stored element
// (I, J), J <= I, is the conjugate of the matrix element (I, J).
void dc_spin_orbit_matrix(double* out, const double* e, const double* A2, const double* A3, const double* A4,
                          int32_t M);

}  // namespace kelvane
