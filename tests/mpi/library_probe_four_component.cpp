// The probe's four-component family: the stored spinor integral list (each
// node its class pairs) contracted with a two-particle density that depends
// only on the labels, the gradient walk over the list with that density in
// place, and the four-component three-centre store (atom rows dealt over the
// nodes) contracted with fit coefficients into the spinor Coulomb matrix.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "integrals/drivers/four_component_three_centre.h"
#include "integrals/drivers/tests/driver_test_support.h"
#include "integrals/drivers/tests/fit_test_support.h"
#include "integrals/fock/four_component_store.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

// Density value of element v of the block labelled q, the same on any node count.
double density_value(const int32_t* q, int64_t v) {
  return 0.01 * std::sin(0.37 * q[0] + 1.1 * q[1] + 0.53 * q[2] + 0.71 * q[3] + 0.013 * static_cast<double>(v));
}

}  // namespace

void run_four_component() {
  rec_open_store("", -64);
  if (run_state.master) {
    basis_test::write_molecule(water(), "Molecule");
    const std::string small = fit_test::kSmallLibrary;
    const std::string path = basis_test::write_library(driver_test::four_component_water_library(1.2) +
                                                       small.substr(small.find("$basis2")));
    bas_read_basis_sets(path.c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr, nullptr, 3.0, 2, 0, 0, 0);
    bas_read_basis_sets(path.c_str(), "basis2", "Basis2", "Molecule", "Nfit", nullptr, nullptr, 0.0, 0, 0, 1, 0);
    std::remove(path.c_str());
  }
  Molecule* mol = mol_read(1, "Molecule");
  Basis* bas = bas_read(1, "Basis", mol);
  Basis* fit = bas_read(1, "Basis2", mol);
  const int32_t N = mol->natom;

  // the list, contracted node by node, then summed
  jk_four_component_integral_store("Vnnnn", bas, 1e-12);
  int64_t nblocks = 0;
  rec_read("Vnnnn", 0, &nblocks, 8);
  int64_t offset = 28 + 4 * int64_t{bas->nshell};
  double sums[2] = {0.0, static_cast<double>(nblocks)};
  for (int64_t b = 0; b < nblocks; ++b) {
    int32_t q[4];
    rec_read("Vnnnn", offset, q, 16);
    int64_t n = 32;
    for (int k = 0; k < 4; ++k) n *= bas->shell_function_offset[q[k] + 1] - bas->shell_function_offset[q[k]];
    std::vector<double> v(2 * n);
    rec_read("Vnnnn", offset + 16, v.data(), 16 * n);
    for (int64_t i = 0; i < 2 * n; i += 2) {
      const double pr = density_value(q, i), pi = density_value(q, i + 1);
      sums[0] += pr * v[i] - pi * v[i + 1];
      v[i] = pr;
      v[i + 1] = pi;
    }
    rec_write("Vnnnn", offset + 16, v.data(), 16 * n);
    offset += 16 + 16 * n;
  }
  msg_transfer(sums, 2, 2, 0, '+');
  emit("four_component.contraction", sums, 1, kSumTolerance);
  emit("four_component.blocks", sums + 1, 1, 0.0);
  std::vector<double> g(3 * N, 0.0);
  jk_four_component_gradient("Vnnnn", bas, g.data(), 1e-12);
  emit("four_component.gradient", g, kSumTolerance);
  rec_free("Vnnnn");

  // the three-centre store: rows dealt over the nodes, every atom a partner
  std::vector<int32_t> owners(N), partners(N * N);
  for (int32_t a = 0; a < N; ++a) {
    owners[a] = a % run_state.nodes;
    for (int32_t k = 0; k < N; ++k) partners[a * N + k] = k;
  }
  std::vector<int64_t> integrals(run_state.nodes + 1), blocks(run_state.nodes + 1);
  intd_three_centre_store_four_component("Vmnn", "Imnn", bas, fit, owners.data(), partners.data(), integrals.data(),
                                         blocks.data(), 1e-12);
  const int64_t m = 2 * bas->nfunc;
  const std::vector<double> c = shared_vector(fit->nfunc, 17);
  std::vector<double> K(2 * m * m, 0.0);
  intd_spinor_coulomb_from_stored_rows(K.data(), c.data(), "Vmnn", "Imnn");
  msg_transfer(K.data(), static_cast<int32_t>(K.size()), 2, 0, '+');
  emit("four_component.three_centre", K, kSumTolerance);
  const int64_t totals[2] = {blocks[run_state.nodes], integrals[run_state.nodes]};
  emit_integers("four_component.three_centre_totals", totals, 2);
  rec_free("Vmnn");
  rec_free("Imnn");
  mem_release(mol);
}

}  // namespace kelvane::library_probe
