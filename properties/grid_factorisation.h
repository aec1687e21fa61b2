// The grid factorisation check of the post-SCF report (print TEST_PS and
// TEST_PS1): the exact two-electron integrals (nn|nn) and the overlap
// compared with their factorisations over the points of an integration
// grid.
#pragma once

#include <cstdint>

namespace kelvane {

// Collective; prints on the master. grid: the molecular grid record (kind 0,
// built again adaptively from the density, grid 1) or the per-element shell
// grid record (kind 1). density: a packed total density record. The fifth
// argument is not read. Prints S, S_g and dS = S_g - S; Q = S_g^-1 S and
// A = S_g^-1/2 S^1/2; the exact R = (ij|kl) and, after each of the three
// factorisations
//   F_p = w_p phi_p phi_p^T,
//   F_p = (w_p / 2) (phi'_p phi_p^T + phi_p phi'_p^T),  phi' = phi Q,
//   F_p = w_p phi''_p phi''_p^T,                        phi'' = phi A,
// the remainder R - sum_p F_p (x) V_p (V_p the potential matrix of point p)
// with its largest element ("dR: max="). Leaves no record behind.
void intd_grid_factorisation_check(const char* molecule, const char* basis, const char* grid, const char* density,
                                   int32_t ignored, int32_t kind);

}  // namespace kelvane
