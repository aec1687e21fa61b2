// Two-component spinor one-electron integrals of the four-component
// (Dirac-Coulomb) Hamiltonian with kinetically balanced small components.
//
// A shell of angular momentum l carries 2(2l+1) spinors: first the 2l of
// j = l - 1/2, then the 2l + 2 of j = l + 1/2 (the order of the spinor
// coupling tables); the spinors of a shell whose first real function is f
// start at 2f, so an atom with n real functions has 2n spinors. The large
// and small components of each j class have their own contractions: set 1
// (large) and set 2 (small) for j = l - 1/2, sets 3 and 4 for j = l + 1/2.
// The small component of a spinor is (1/2) sigma.p phi, phi the shell
// contracted with the small-component set (which the library reader stores
// as c m / c_light).
//
// Atom-pair blocks (kernels): complex matrices of 2nB rows (spinors of B) by
// 2nA columns (spinors of A), element (b, a) at b 2nA + a, each element two
// doubles (real part first); derivative members hold three such matrices
// (d/dA_x, d/dA_y, d/dA_z) one after another. Every output is cleared first.
//
// Whole matrices (drivers): packed Hermitian over 2n spinors (lower
// triangle, complex). The drivers run on the master; every node calls them
// (the timer start is a barrier) and only the master's results are valid.
#pragma once

#include <cstdint>
#include <functional>

#include "molecule/basis_record.h"

namespace kelvane {

struct Molecule;
struct PrimitivePair;

// O1: overlap of the large components; O2: one half of the kinetic-type
// integral <phi|p^2/2|phi> of the small-component contractions (the metric
// of the small components).
void oei_kernel_overlap_spinor(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                               const AtomBasis* basis_b, double* O1, double* O2, double threshold);
// The kinetic-type integral <.|p^2/2|.> for large on A / small on B (O1),
// small on A / large on B (O2) and small on both (O3).
void oei_kernel_kinetic_spinor(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                               const AtomBasis* basis_b, double* O1, double* O2, double* O3, double threshold);
void oei_kernel_overlap_spinor_deriv(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                                     const AtomBasis* basis_b, double* O1, double* O2, double threshold);
void oei_kernel_kinetic_spinor_deriv(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                                     const AtomBasis* basis_b, double* O1, double* O2, double* O3,
                                     double threshold);
// The attraction of all nuclei: large component <chi|V|chi> plus
// (1/4) <sigma.p phi|V|sigma.p phi> with its spin-orbit part
// i sigma . <grad phi|V x|grad phi>. One complex block.
void oei_kernel_nuclear_attraction_spinor(const Basis* basis, const Molecule* molecule, int32_t i, int32_t j,
                                          double* out, double threshold);

// The spinor potential blocks of the potentials in the second areas of a
// pair list of atoms (j first, i second), `sets` storage sets: per set one
// complex block (2nf(i) x 2nf(j)) of large component plus 1/4 of the
// small-component part with its spin-orbit terms; the list needs extra
// order 2.
void intd_spinor_potential_blocks(double* out, PrimitivePair* list, int32_t count, const Basis* basis, int32_t i,
                                  int32_t j, int32_t sets);
// The reverse direction: the complex density blocks D (per set, as above)
// to the real Hermite densities of the list (order 0, extra order 2, one
// density per set) or their six centre derivatives (order 1, extra order 3,
// 6 per set), class pair by class pair of the two j classes; use() runs
// after each of the four class pairs and must consume the densities (they
// are overwritten by the next).
void intd_spinor_pair_densities(const double* D, PrimitivePair* list, int32_t count, const Basis* basis, int32_t i,
                                int32_t j, int32_t sets, int32_t order, const std::function<void()>& use);
// The pair blocks (i, j) of `sets` packed Hermitian spinor matrices M
// (complex, both triangles of a diagonal block), doubled when i != j.
void intd_read_spinor_pair_blocks(const double* M, double* out, const Basis* basis, int32_t i, int32_t j,
                                  int32_t sets);
// M_k (packed Hermitian, `sets` matrices) += block k at the pair (i, j);
// spare holds one block.
void intd_add_spinor_pair_blocks(double* M, double* blocks, double* spare, const Basis* basis, int32_t i, int32_t j,
                                 int32_t sets);

// M = the spinor overlap (large plus small component metric).
void intd_overlap_spinor(const Basis* basis, double* M, double threshold);
// M = c O1 + c O2 - c^2 O3 of the kinetic kernel (energies relative to the
// rest energy of the electron).
void intd_kinetic_spinor(const Basis* basis, double* M, double threshold);
// V += the spinor nuclear attraction.
void intd_nuclear_attraction_spinor(const Molecule* molecule, const Basis* basis, double* V, double threshold);

// G += the gradients of Re tr(W S), Re tr(D T), Re tr(D V) for Hermitian
// spinor matrices W, D (packed, read on the master).
void intd_overlap_gradient_spinor(double* G, const double* W, const Basis* basis, double threshold);
void intd_kinetic_gradient_spinor(double* G, const double* D, const Basis* basis, double threshold);
void intd_nuclear_attraction_gradient_spinor(double* G, const double* D, const Basis* basis,
                                             const Molecule* molecule, double threshold);

}  // namespace kelvane
