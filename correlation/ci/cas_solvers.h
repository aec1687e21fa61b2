// CI solvers of the complete active space for the CAS-SCF: the iterative
// (Davidson) CI on sigma vectors formed from the integrals, and the explicit
// CI that diagonalises the whole Hamiltonian, with its first-order response.
//
// Integrals come from records: h (packed, l = No(No+1)/2 doubles) and V
// (8-fold packed, l(l+1)/2 doubles); densities go to records in the
// conventions of cas_kernels.h. Energies include the caller's constant E0.
// Every node calls with the same scalars; record names, E0 and the weights
// are used on the master.
#pragma once

#include <cstdint>

namespace kelvane {

// The abelian point group of the active orbitals, for the iterative CI:
// with it (and outside the reference arithmetic) the CI runs within the
// determinants of each irrep (cas_sigma_strings.h) and gives the lowest
// states over all of them.
struct CasCiSymmetry {
  int32_t irreps = 0;                // of the group: 1, 2, 4 or 8
  const int32_t* orbital = nullptr;  // the irrep of each active orbital, on every node
  const char* names[8] = {};         // the irreps' names
};

// Largest explicit CI: the N x N eigenvectors must stay addressable.
constexpr int64_t kExplicitCiMaxDeterminants = 46340;

// The first b states of the explicit CI's order (the lowest total spin
// first, by energy within one spin) by Davidson iterations, spin by spin
// (at most 12 b basis vectors; the explicit CI when the roots are near the
// size of their spin's space); a run that does not converge stops.
// The CI-vector record must hold at least b g doubles; with `restart` its b
// vectors are the start vectors, else unit vectors on the min(2b, g)
// smallest diagonal elements. Writes b energies, the final (orthonormal) CI
// vectors and the densities: weights given, sum_k w_k of the state
// densities; null, the symmetrised transition density of states c and d.
// `print` lists the CI vectors and their coefficient histogram.
//
// With `symmetry` (default arithmetic): a fresh start solves every irrep,
// in the order of their lowest diagonal elements, the later ones only as
// far as needed to see that their lowest root lies well above the b states
// found; a restart solves the irreps of the stored vectors from them. The
// b lowest of all are the states (stored as full-space vectors).
void dci_cas_solve_iterative(const char* h_record, const char* v_record, const char* d1_record,
                             const char* d2_record, const char* energy_record, const char* vector_record,
                             const double* e0, const double* weights, int32_t na, int32_t nb, int32_t no, int32_t b,
                             int32_t c, int32_t d, int32_t restart, double threshold, int32_t print,
                             const CasCiSymmetry* symmetry = nullptr);

// All N eigenpairs of the CI space (K < 0: the complete active space).
// States are ordered by <S^2> (lowest spin first) and by energy within one
// spin; all N energies (E0 included) and the N x N vectors (row k = state k)
// are stored. The densities are those of the weighted states (weights given)
// or the symmetrised transition density of states c and d (null weights).
// `print` lists the CI vectors of the first b states.
void dci_solve_explicit(const char* h_record, const char* v_record, const char* d1_record, const char* d2_record,
                        const char* energy_record, const char* vector_record, const double* e0,
                        const double* weights, int32_t na, int32_t nb, int32_t n, int32_t k, int32_t b, int32_t c,
                        int32_t d, int32_t print);

// First-order densities for the first-order integrals h', V', from the
// states stored by dci_solve_explicit of the same space: the slope of its
// densities (same weights, or the same state pair d, e) along h + x h',
// V + x V'. States closer than 1e-6 in energy do not couple.
void dci_response_explicit(const char* h1_record, const char* v1_record, const char* vector_record,
                           const char* energy_record, const char* d1_record, const char* d2_record,
                           const double* weights, int32_t na, int32_t nb, int32_t n, int32_t k, int32_t b, int32_t d,
                           int32_t e);

}  // namespace kelvane
