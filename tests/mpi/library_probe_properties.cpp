// Property integrals on several nodes: the field derivatives over London
// orbitals ("Sh", and the kinetic and attraction parts of "Hh"), the density
// potential and its derivatives at points and at the nuclei, the attraction
// of external point charges, and the nuclear magnetic-moment operators with
// their expectation values. Densities, points and charges are
// the master's; the outputs start from the master's values where the drivers
// add to them.
#include <vector>

#include "integrals/drivers/magnetic_drivers.h"
#include "integrals/drivers/potential_properties.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

void run_properties() {
  ProbeSystem s;
  s.load(water(), kContractedLibrary, "prop_");
  const int64_t np = s.packed;

  std::vector<double> Sh(3 * np, 0.0), Hh = held_by_master(shared_vector(3 * np, 81));
  intd_overlap_magnetic(Sh.data(), s.bas, 0.0);
  emit("properties.Sh", Sh, kSumTolerance);
  std::vector<double> T(3 * np, 0.0);
  intd_kinetic_magnetic(T.data(), s.bas, 0.0);
  if (run_state.master)
    for (int64_t e = 0; e < 3 * np; ++e) Hh[e] = T[e];
  intd_nuclear_attraction_magnetic(Hh.data(), s.bas, s.mol, 0.0);
  emit("properties.Hh", Hh, kSumTolerance);

  const std::vector<double> D = held_by_master(shared_vector(np, 82));
  const std::vector<double> points = held_by_master({0.6, -1.1, 0.9, 2.0, 0.5, -0.3, -1.4, 0.2, 1.7});
  std::vector<double> R = held_by_master(shared_vector(30, 83));
  intd_density_field_at_points(R.data(), points.data(), D.data(), s.bas, 2, 3, 0, 0.0);
  emit("properties.field_at_points", R, kSumTolerance);

  std::vector<double> Rn = held_by_master(shared_vector(10 * int64_t{s.N}, 84));
  intd_density_field_at_nuclei(s.mol, s.bas, D.data(), Rn.data(), 2);
  emit("properties.field_at_nuclei", Rn, kSumTolerance);

  const std::vector<double> q = held_by_master({0.4, -1.3, 0.7});
  std::vector<double> M = held_by_master(shared_vector(np, 85));
  intd_point_charge_attraction(M.data(), q.data(), points.data(), s.bas, 3, 0, 0.0);
  emit("properties.point_charges", M, kSumTolerance);

  // nuclear magnetic moments at two points (one of them smeared)
  const std::vector<double> zeta = held_by_master({0.0, 2.5e6});
  std::vector<double> Vqm(6 * np, 0.0), Vqmh(18 * np, 0.0);
  intd_nuclear_moment_matrices(Vqm.data(), s.bas, points.data(), zeta.data(), 2, 0.0);
  emit("properties.moment_matrices", Vqm, kSumTolerance);
  intd_nuclear_moment_field_matrices(Vqmh.data(), s.bas, points.data(), zeta.data(), 2, 0.0);
  emit("properties.moment_field_matrices", Vqmh, kSumTolerance);
  const std::vector<double> A = held_by_master(shared_vector(3 * np, 86));
  std::vector<double> P = held_by_master(shared_vector(18, 87)), Ph = held_by_master(shared_vector(18, 88));
  intd_nuclear_moment_expectation(A.data(), P.data(), s.bas, points.data(), zeta.data(), 2, 0.0);
  emit("properties.moment_expectation", P, kSumTolerance);
  intd_nuclear_moment_field_expectation(D.data(), Ph.data(), s.bas, points.data(), zeta.data(), 2, 0.0);
  emit("properties.moment_field_expectation", Ph, kSumTolerance);
}

}  // namespace kelvane::library_probe
