// A molecule with an orbital and a fitting basis from a shipped library, the
// one-electron records, stored four-index integrals (for exact references),
// the inverse fitting metric "VMM" (the metric itself in its third
// triangle), the stored three-centre integrals "IMNN"/"VMNN" and the records
// of the RI Hartree-Fock drivers, with a core-Hamiltonian start.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integrals/drivers/fit_coulomb_setup.h"
#include "integrals/drivers/fit_records.h"
#include "ri/ri_gradient.h"
#include "ri/ri_hf_scf.h"
#include "scf/scf_energy.h"
#include "scf/scf_step.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane::ri_hf_test {

using namespace scf_test;

// Water near its equilibrium and a bent-off hydroxyl radical (bohr).
inline std::vector<TestAtom> water() {
  return {{8, 0, -0.143225816552, 0}, {1, 1.638036840407, 1.136548822547, 0}, {1, -1.638036840407, 1.136548822547, 0}};
}
inline std::vector<TestAtom> hydroxyl() { return {{8, 0, 0, 0}, {1, 0, 0.3, 1.832}}; }

// Runs `action` with standard output captured; a fatal stop inside it is
// reported as a test failure with what was printed.
template <class Action>
std::string printed_or_stop(Action&& action) {
  testing_support::install_fatal_hook();
  testing::internal::CaptureStdout();
  try {
    action();
  } catch (const testing_support::FatalStop&) {
    const std::string out = testing::internal::GetCapturedStdout();
    ADD_FAILURE() << "fatal stop; printed:\n" << out;
    return out;
  }
  return testing::internal::GetCapturedStdout();
}

struct RiHfSystem {
  int n = 0, M = 0, atoms = 0;
  double nuclear = 0;
  std::string library;
  std::vector<double> start_a, start_b;

  // With `moments` the nine moment matrices about the origin are written
  // there too (X, Y, Z, ... packed); without `four_index` the stored
  // four-index integrals are left out.
  void load(const std::vector<TestAtom>& mol, const char* lib, const char* moments = nullptr,
            bool four_index = true) {
    library = shipped_library(lib);
    atoms = static_cast<int>(mol.size());
    n = load_hf_system(mol, lib, &nuclear, nullptr, moments, four_index);
    printed([&] {
      bas_read_basis_sets(library.c_str(), "basis2", "Basis2", "Molecule", "Nfit", nullptr, nullptr, 0.0, 0, 0, 1, 0);
    });
    rec_read("Nfit", 0, &M, 4);
    const int64_t mm = int64_t{M} * (M + 1) / 2, nn = int64_t{n} * (n + 1) / 2;
    declare("VMM", 3 * mm);
    declare("PMM", mm);
    declare("DJ", 2 * nn);
    declare("dJ", 2 * int64_t{M});
    declare("Gradient", 3 * int64_t{atoms});
    printed([&] {
      intd_fit_metric_record("VMM", nullptr, nullptr, "Molecule", "Basis2", 0.0);
      rec_copy("VMM", "VMM", 16 * mm, 0, 8 * mm);
      intd_invert_fit_metric("VMM", "VMM", M, 1e-10, 0);
      intd_coulomb_fit_setup("Molecule", "Basis", "Basis2", "QNNf", "Kpr", "Krr", nullptr, nullptr, nullptr, nullptr,
                             "IMNN", "VMNN", nullptr, nullptr, 0, 0, 1e-14, 1e-10);
    });
    start_a = get("Ca", int64_t{n} * n);
    start_b = get("Cb", int64_t{n} * n);
  }
  // The current orbitals rotated by a fixed pseudo-random step become the
  // start.
  void perturb_start(int na, int nb, int restricted) {
    const int64_t m = scf_rotation_count(n, na, nb, restricted);
    std::vector<double> x = random_values(m, 11);
    for (double& v : x) v *= 0.1;
    declare("ptbX", m);
    put("ptbX", x);
    scf_rotate_orbitals("ptbX", "Ca", "Cb", n, 0, n, na, nb, restricted);
    rec_free("ptbX");
    start_a = get("Ca", int64_t{n} * n);
    start_b = get("Cb", int64_t{n} * n);
  }
  void restart() {
    put("Ca", start_a);
    put("Cb", start_b);
  }

  struct Result {
    double total = 0, one = 0, coulomb = 0, exchange = 0;
    std::string output;
  };
  enum Driver { kStored, kDiis, kDirect };
  Result run(Driver driver, int na, int nb, int restricted, int gradient = 0, double threshold = 1e-8,
             int limit = 60) {
    Result r;
    RiHfEnergies e{&r.total, &r.one, &r.coulomb, &r.exchange, &nuclear};
    r.output = printed_or_stop([&] {
      if (driver == kStored)
        ri_hf_scf("S", "H", "IMNN", "VMNN", "VMM", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ",
                  "FKnoA", "FKnoB", "VmnoA", "VmnoB", "VmooA", "VmooB", "PmnoA", "PmnoB", "PmooA", "PmooB", "PMM",
                  "scfG", "scfX", "scfZ", e, na, nb, n, restricted, M, threshold, limit, gradient);
      else if (driver == kDiis)
        ri_hf_scf_diis("S", "H", "IMNN", "VMNN", "VMM", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W",
                       "FJ", "FKnoA", "FKnoB", "VmnoA", "VmnoB", "VmooA", "VmooB", "PmnoA", "PmnoB", "PmooA",
                       "PmooB", "PMM", "diisFa", "diisFb", "diisGa", "diisGb", "diisCa", "diisCb", e, na, nb, n,
                       restricted, M, threshold, limit, gradient);
      else
        ri_hf_scf_integral_direct("Molecule", "Basis", "Basis2", "Kpr", "Krr", "S", "H", "VMM", "Ca", "Cb", "ea",
                                  "eb", "Da", "Db", "Fa", "Fb", "D", "W", "DJ", "FJ", "FKnoA", "FKnoB", "VmnoA",
                                  "VmnoB", "VmooA", "VmooB", "PmooA", "PmooB", "dJ", "PMM", "scfG", "scfX", "scfZ",
                                  e, na, nb, n, restricted, M, 0, 1e-14, threshold, limit, gradient);
    });
    return r;
  }
  // The analytic gradient after run(..., gradient = 1).
  std::vector<double> gradient(Driver driver, int na, int nb, int restricted) {
    const double field[3] = {0, 0, 0};
    RiGradientRecords g{"Molecule", "Basis", "Basis2", nullptr, "D", "W", "Gradient", "PMM", field, 0, 1e-14};
    printed([&] {
      if (driver == kDirect) {
        ri_gradient_direct(g, "dJ", "DJ", 1, "Kpr", "Krr", "VmnoA", "Ca", na, restricted ? nullptr : "VmnoB", "Cb",
                           nb);
        if (!restricted) rec_free("VmnoB");
        rec_free("VmnoA");
      } else {
        ri_gradient_stored(g, "QNNf", "Kpr", "Krr", "IMNN", "VMNN", 0, 1e-10);
      }
    });
    return get("Gradient", 3 * int64_t{atoms});
  }
};

// Loads the system; with a field the core Hamiltonian gains that multiple of
// the Y moment matrix (a field along y), which is returned in *moment.
inline void load_in_field(RiHfSystem& s, const std::vector<TestAtom>& atoms, const char* library,
                          const double* field, std::vector<double>* moment) {
  if (field == nullptr) {
    s.load(atoms, library);
    return;
  }
  s.load(atoms, library, "Mom");
  const int64_t nn = int64_t{s.n} * (s.n + 1) / 2;
  *moment = get("Mom", nn, nn);
  std::vector<double> h = get("H", nn);
  for (int64_t k = 0; k < nn; ++k) h[k] += *field * (*moment)[k];
  put("H", h);
}

}  // namespace kelvane::ri_hf_test
