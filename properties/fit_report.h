// The fitted-density report (PRINT FIT): the l = 0 components of the fitted
// alpha, beta, total, spin and deformation densities per atom, each
// coefficient times the integral of its fitting function.
#pragma once

namespace kelvane {

// Master alone. Records "Molecule", "Basis2", "da", "db", "atomic_d".
// totals (optional, 3 doubles): the summed alpha and beta electrons and
// their total.
void out_print_density_expansion(double* totals = nullptr);

}  // namespace kelvane
