// Attraction between the nuclei (points, or Gaussian charges with a
// finite-nucleus exponent) and the fitting functions:
// v_P = - sum over nuclei A of Z_A (P | 1/|r - R_A|), and the gradient of c.v.
// Fitting atom i is dealt to node i mod nodes; results on the master.
#pragma once

namespace kelvane {

struct Basis;
struct Molecule;

// v (nfit doubles, overwritten; master only, others may pass null).
void intd_fit_nuclear_potential(const Molecule* mol, const Basis* fit, double* v);
// G (3N, added to) += gradient of c.v; c read on the master and broadcast.
void intd_fit_nuclear_gradient(const Molecule* mol, const Basis* fit, const double* c, double* G);

}  // namespace kelvane
