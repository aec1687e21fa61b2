// Effective core potentials on several nodes: the local part and the
// semi-local channels as matrices (whole and per atom), gradients of
// tr(D V), derivative matrices and second derivatives, for two cadmium atoms
// with the def2-SVP potential and a hydrogen between them. The density is
// the master's; the outputs start from the master's values, as the drivers
// add to them.
#include <string>
#include <vector>

#include "integrals/drivers/ecp_drivers.h"
#include "integrals/drivers/tests/ecp_test_support.h"
#include "molecule/ecp.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

const char* const kCadmiumLibrary =
    "$basis\n"
    "1 2\n0 2\n 3.2 0.4\n 0.55 0.7\n1 1\n 0.9 1.0\n"
    "48 4\n0 2\n 2.6 0.5\n 0.45 0.6\n1 1\n 0.8 1.0\n2 1\n 1.3 1.0\n2 1\n 0.35 1.0\n"
    "$end\n"
    "$basis2\n"
    "1 1\n0 1\n 1.0 1.0\n48 1\n0 1\n 1.0 1.0\n"
    "$end\n";

}  // namespace

void run_ecp() {
  ProbeSystem s;
  s.load({{48, 0.02, -0.03, 0.01}, {1, 0.1, 0.05, 2.9}, {48, 0.3, -0.2, 5.6}}, kCadmiumLibrary, "ecp_");
  AtomPotential hydrogen{};
  hydrogen.kind = 1;
  hydrogen.lmax = -1;
  const std::vector<AtomPotential> entries = {ecp_test::cadmium(), hydrogen, ecp_test::cadmium()};
  const AtomPotential* e = entries.data();
  const int64_t n3 = 3 * int64_t{s.N};
  const std::vector<double> D = held_by_master(shared_vector(s.packed, 71));

  std::vector<double> M = held_by_master(shared_vector(s.packed, 72));
  oei_ecp_local_matrix(M.data(), s.bas, e);
  oei_ecp_semilocal_matrix(M.data(), s.bas, e, 0);
  emit("ecp.matrix", M, kSumTolerance);

  std::vector<double> per_atom = held_by_master(shared_vector(s.packed * s.N, 73));
  oei_ecp_local_atom_matrices(per_atom.data(), s.bas, e, 1e-14);
  oei_ecp_semilocal_matrix(per_atom.data(), s.bas, e, 1);
  emit("ecp.atom_matrices", per_atom, kSumTolerance);

  std::vector<double> G = held_by_master(shared_vector(n3, 74));
  oei_ecp_local_gradient(G.data(), D.data(), s.bas, e);
  oei_ecp_semilocal_gradient(G.data(), D.data(), s.bas, e);
  emit("ecp.gradient", G, kSumTolerance);

  // Derivative matrices of a window of the last two atoms.
  std::vector<double> dM = held_by_master(shared_vector(6 * s.packed, 75));
  oei_ecp_local_deriv_matrices(dM.data(), s.bas, e, 1, 2);
  oei_ecp_semilocal_deriv_matrices(dM.data(), s.bas, e, 1, 2);
  emit("ecp.derivative_matrices", dM, kSumTolerance);

  std::vector<double> H = held_by_master(shared_vector(n3 * (n3 + 1) / 2, 76));
  oei_ecp_local_hessian(H.data(), D.data(), s.bas, e);
  oei_ecp_semilocal_hessian(H.data(), D.data(), s.bas, e);
  emit("ecp.hessian", H, kSumTolerance);
}

}  // namespace kelvane::library_probe
