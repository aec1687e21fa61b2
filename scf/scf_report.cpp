// Report lines of the SCF results.
#include "scf/scf_report.h"

#include <cmath>
#include <cstdio>

#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

void write_double(const char* name, double value) { rec_write(name, 0, &value, sizeof value); }

}  // namespace

// m := nuclear moments - m: the total dipole (3) and second moments (6).
void job_total_moments(double* m, const double* nuclear) {
  vec_scale(m, -1.0, 9);
  vec_axpy(m, nuclear, 1.0, 9);
}

// The dipole and quadrupole lines of the SCF and correlated-density reports.
void job_print_moments(const double* m) {
  const double length = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
  std::printf(" Dipole  Moment = {%9.5lf,%9.5lf,%9.5lf} (%9.5lf)\n", m[0], m[1], m[2], length);
  std::printf(" Quadrupole Moment = {%10.5lf;\n                      %10.5lf,%10.5lf;\n"
              "                      %10.5lf,%10.5lf,%10.5lf}\n",
              m[3], m[6], m[4], m[7], m[8], m[5]);
}

void job_write_scf_results(double escf, double kinetic, double potential, double coulomb, double exchange,
                           const double* moments) {
  write_double("ESCF", escf);
  write_double("Energy", escf);
  write_double("ET", kinetic);
  write_double("Ev", potential);
  write_double("EJ", coulomb);
  write_double("Ex", exchange);
  rec_write("Dipole", 0, moments, 9 * sizeof(double));
}

void job_print_spin_squared(double s, int32_t na, int32_t nb) {
  const double d = na - nb;
  std::printf(" Spin Squared = %10.6lf (%9.6lf)\n", s, s - d * (d + 2.0) / 4.0);
}

}  // namespace kelvane
