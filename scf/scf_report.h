// Report lines of the SCF results shared by the method dispatchers and the
// fitted Kohn-Sham SCF: the total moments, the dipole and quadrupole lines,
// the spin line and the result records of an SCF.
#pragma once

#include <cstdint>

namespace kelvane {

// m := nuclear moments - m (dipole
// and second moments); the dipole and quadrupole lines; the spin line.
void job_total_moments(double* m, const double* nuclear);
void job_print_moments(const double* m);
void job_print_spin_squared(double s, int32_t na, int32_t nb);
// Master: the SCF result records "ESCF", "Energy", "ET", "Ev", "EJ", "Ex"
// and "Dipole" (the nine total moments); "Ev" holds the potential energy.
void job_write_scf_results(double escf, double kinetic, double potential, double coulomb, double exchange,
                           const double* moments);

}  // namespace kelvane
