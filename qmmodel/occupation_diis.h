// Closed-shell Fock iteration with DIIS over the combined function space of
// the QM model, with fixed or smeared occupations.
#pragma once

#include <cstdint>

namespace kelvane {

// energy: in E0 (the part formed by the caller), out the total. C (nfun x
// nfun, orbitals as rows), e, o (occupations 0..1; recomputed from e with
// the smearing rule when mode > 0). P: out, the deformation density of the
// last pass; F: out, the Fock-type matrix H + G + B/2. H packed; list: a
// pair-pair list with both regions; three_body or null; reference: the
// reference occupations over the nfun functions. limit 0: one evaluation at
// the given C and o; limit < 0: no pass, F = H, flag 1. history: DIIS depth.
void qm_solve_scf_diis(double* energy, double* C, double* e, double* o, double* P, double* F, const double* H,
                       const double* list, const double* three_body, const double* reference,
                       const int32_t* offsets, int32_t* not_converged, int32_t electrons, int32_t nfun,
                       int32_t natoms, int32_t mode, double width, double shift, double threshold,
                       int32_t history, int32_t limit, int32_t print);

}  // namespace kelvane
