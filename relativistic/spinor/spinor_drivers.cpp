// The Dirac-Coulomb Hartree-Fock and MP2 drivers.
#include "relativistic/spinor/spinor_drivers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "input/options.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "relativistic/kohn_sham/complex_matrix.h"
#include "relativistic/kohn_sham/dirac_ks.h"
#include "relativistic/kohn_sham/dirac_ks_support.h"
#include "integrals/drivers/fit_records.h"
#include "relativistic/spinor/spinor_fit.h"
#include "relativistic/spinor/spinor_integrals.h"
#include "relativistic/spinor/spinor_list.h"
#include "relativistic/spinor/spinor_mp2.h"
#include "relativistic/spinor/spinor_records.h"
#include "relativistic/spinor/spinor_scf.h"
#include "runtime/runtime.h"
#include "scf/orbital_classes.h"
#include "scf/restart.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Runs four-component Hartree-Fock and MP2 from start to end, on integrals either stored in a list
// or fitted in a second basis. dc_run_theory turns the caller's data into spinor counts, refuses
// unsupported combinations and picks one of two paths. Each path declares its records, computes
// integrals, converges the SCF, passes through finish_scf and then runs the correlation, gradient
// or test stage that the theory name selects. Stages hand data on through named records, so their
// order matters. Small matrix records live on the master, while the integral lists belong to every
// node.
bool master() { return run_state.master != 0; }
bool named(const char* theory, const char* name) { return std::strcmp(theory, name) == 0; }

// Each record takes n(n+1)/2 complex elements of 16 bytes, so n = 4 needs 160 bytes.
void declare_packed(std::initializer_list<const char*> names, int32_t n) {
  if (!master()) return;
  for (const char* r : names) rec_allocate(r, 8 * static_cast<int64_t>(n) * (n + 1));
}

void free_records(std::initializer_list<const char*> names) {
  if (!master()) return;
  for (const char* r : names) rec_free(r);
}

// After the SCF: core spinors first, the spinor file, "Energy" and the
// spinor energies by class.
void finish_scf(const DiracRun& run, double energy) {
  const int32_t nocc = run.nc + run.no;
  // Every node makes this call, because the routine ends by sharing its verdict. It comes before
  // the spinor file is written and before MP2, so that both see the core spinors in the first nc
  // places.
  dc_order_core_spinors("Snn", "C_core", "Ca", "ea", run.n, run.nc, nocc);
  if (!master()) return;
  scf_write_spinor_file(run.save, "Ca", "ea", run.n);
  dc_write_double("Energy", energy);
  std::printf("\n one-electron energies:\n");
  scf_print_orbital_energies_by_class("ea", run.nc, run.no, run.n - nocc);
}

// The method words of the "SN_" path and the energy each stores: 0 E0, 1
// E0 + E2, 2 the CISD total.
int32_t spinor_path_word(const char* theory) {
  // Skips the three characters of "SN_", so the caller must have tested that prefix: "SN_MP2"
  // leaves "MP2" and gives 1. An unknown word gives -1.
  const char* word = theory + 3;
  if (named(word, "HF")) return 0;
  if (named(word, "MP2")) return 1;
  if (named(word, "CISD")) return 2;
  return -1;
}

}  // namespace

// Null means the path is absent; dc_run_theory then stops an "SN_" run before any integral is
// computed.
DcSpinorPathHook dc_spinor_path_hook = nullptr;

// Moves the core spinors to the front of the occupied ones. Each occupied spinor is projected on
// the atoms' core spinors through the overlap S, and its summed squared projection decides whether
// it counts as core. Energies alone would not tell a core spinor from a low valence one. The run
// stops unless exactly nc are found.
void dc_order_core_spinors(const char* S, const char* core, const char* spinors, const char* energies, int32_t n,
                           int32_t nc, int32_t nocc) {
  if (nc < 1) return;
  int32_t counts[2] = {0, 0};  // found, given
  // An alias into counts, so the transfer below carries the result to the other nodes.
  int32_t& found = counts[0];
  if (master()) {
    // "C_core": two spinors for each core orbital of the atoms.
    Molecule* mol = mol_read(0, "Molecule");
    Basis* basis = bas_read(0, "Basis", mol);
    const int32_t given = counts[1] = std::min(nc, 2 * basis->atomic_sum8);
    mem_release(mol);
    const ComplexMatrix Sm = dc_read_hermitian(S, n);
    const ComplexMatrix K = dc_read_spinors(core, n, 0, given);
    const ComplexMatrix C = dc_read_spinors(spinors, n, 0, nocc);
    const std::vector<double> e = dc_read(energies, 0, nocc);
    // O = K^H S C: row i is a core spinor, column j an occupied one, and the squared moduli down
    // column j add up to its core weight.
    const ComplexMatrix O = cm_multiply(K, 'H', cm_multiply(Sm, 'N', C, 'N'), 'N');
    std::vector<int32_t> order;
    std::vector<char> is_core(static_cast<size_t>(nocc), 0);
    for (int32_t j = 0; j < nocc; ++j) {
      double w = 0;
      for (int32_t i = 0; i < given; ++i) w += O.re[O.at(i, j)] * O.re[O.at(i, j)] + O.im[O.at(i, j)] * O.im[O.at(i, j)];
      if (w > 0.75) is_core[j] = 1, ++found;
    }
    // Two passes make a stable partition: core flags 0,1,0,1 give the order 1,3,0,2, so the
    // sequence inside each class is kept.
    for (int32_t pass = 1; pass >= 0; --pass)
      for (int32_t j = 0; j < nocc; ++j)
        if (is_core[j] == pass) order.push_back(j);
    ComplexMatrix Cn(n, nocc);
    std::vector<double> en(static_cast<size_t>(nocc));
    for (int32_t k = 0; k < nocc; ++k) {
      en[k] = e[order[k]];
      for (int32_t i = 0; i < n; ++i) {
        Cn.re[Cn.at(i, k)] = C.re[C.at(i, order[k])];
        Cn.im[Cn.at(i, k)] = C.im[C.at(i, order[k])];
      }
    }
    // On a mismatch the records stay as the SCF left them.
    if (found == nc) {
      dc_write_spinors(spinors, Cn, 0);
      scf_write_doubles(energies, 0, en.data(), nocc);
    }
  }
  // Only the master has counted. The other nodes need the numbers too, so that all of them take
  // the same branch at the test that follows.
  msg_transfer(counts, 2, 1, 0, 'b');
  if (found != nc)
    run_fatal_stop_printf("\n Dirac-Coulomb core spinors: %d were asked for ($scf core=%d), the atoms' core "
                          "orbitals give %d, and %d of the %d occupied spinors lie on them (weight above 0.75); give "
                          "the core count that matches the atoms\n", nc, nc / 2, counts[1], found, nocc);
}

// Builds W = -C (C^H F C) C^H over the occupied spinors. Using the whole occupied Fock block
// instead of the stored energies keeps W unchanged when occupied spinors are mixed among
// themselves. If the block is diagonal, W is minus the sum of e_i c_i c_i^H.
void dc_energy_weighted_density(const char* W, const char* fock, const char* spinors, int32_t n, int32_t nocc) {
  if (!master()) return;
  const ComplexMatrix F = dc_read_hermitian(fock, n);
  const ComplexMatrix C = dc_read_spinors(spinors, n, 0, nocc);
  const ComplexMatrix E = cm_multiply(C, 'H', cm_multiply(F, 'N', C, 'N'), 'N');
  ComplexMatrix X = cm_multiply(cm_multiply(C, 'N', E, 'N'), 'N', C, 'H');
  for (double& v : X.re) v = -v;
  for (double& v : X.im) v = -v;
  dc_write_hermitian(W, X);
}

// Integrals, SCF, optional correlation and gradient all work on the one list "Vnnnn", which holds
// the integrals until the gradient stage puts a pair density in their place.
void dc_run_stored_integrals(const DiracRun& run) {
  const int32_t n = run.n, nocc = run.nc + run.no;
  declare_packed({"Snn", "Tnn", "Hnn", "Dnn", "Fnn", "Wnn"}, n);
  const double enn = dc_one_electron_integrals("Molecule", "Basis", "Snn", "Hnn", "Tnn", run.cutoff);
  dc_two_electron_integrals("Molecule", "Basis", "Qnn", "Vnnnn", run.cutoff);
  const double energy = dc_scf_stored("Snn", "Hnn", "Vnnnn", "Ca", "ea", "Dnn", "Fnn", enn, n, nocc, run.threshold,
                                      run.limit);
  finish_scf(run, energy);
  // The prefix test has to come first: a short name such as "HF" ends before the position at which
  // spinor_path_word starts to read.
  const int32_t word = std::strncmp(run.theory, "SN_", 3) == 0 ? spinor_path_word(run.theory) : -1;
  if (word >= 0) {
    double e[3] = {0.0, 0.0, 0.0};
    dc_spinor_path_hook("Snn", "Hnn", "Vnnnn", "Ca", run.theory + 3, enn, n, run.nc, run.no, e);
    // The second entry is a correction and the third a total, so only MP2 needs the sum: e =
    // {-76.0, -0.2, -76.19} would store -76.2 for "SN_MP2" and -76.19 for "SN_CISD". The result
    // replaces the SCF energy in "Energy".
    const double stored[3] = {e[0], e[0] + e[1], e[2]};
    if (master()) dc_write_double("Energy", stored[word]);
  }
  if (named(run.theory, "MP2")) {
    // total goes in as the SCF energy and is stored afterwards as the final energy.
    double total = energy;
    dc_run_mp2_stored("Vnnnn", "Dnn", "Wnn", "Ca", "ea", &total, n, run.nc, run.no, run.threshold, run.limit);
    if (master()) dc_write_double("Energy", total);
  }
  if (run.level == 1) {
    // HF: the densities of the SCF; MP2 left those of its gradient.
    if (named(run.theory, "HF")) {
      dc_energy_weighted_density("Wnn", "Fnn", "Ca", n, nocc);
      // Overwrites the integrals in the list with the pair density formed from "Dnn", which the
      // two-electron gradient then reads from the same record. Nothing after this point may expect
      // integrals in "Vnnnn".
      dc_list_separable_pair_density("Dnn", "Dnn", "Vnnnn");
    }
    dc_one_electron_gradient("Molecule", "Basis", "Dnn", "Wnn", "Gradient", run.cutoff);
    dc_two_electron_gradient("Molecule", "Basis", "Vnnnn", "Gradient", run.cutoff);
  }
  // Called on every node, unlike free_records, because each node holds its own part of the list.
  rec_free("Vnnnn");
  free_records({"Qnn", "Wnn", "Fnn", "Dnn", "Hnn", "Tnn", "Snn"});
}

void dc_run_fitted_integrals(const DiracRun& run) {
  const int32_t n = run.n, nocc = run.nc + run.no, M = run.M;
  declare_packed({"Snn", "Tnn", "Hnn", "Dnn", "Fnn", "Wnn"}, n);
  if (master()) {
    // Doubles in one packed triangle of the fit basis. "Vmm" gets room for three of them: M = 100
    // gives mp = 5050 and 121200 bytes.
    const int64_t mp = static_cast<int64_t>(M) * (M + 1) / 2;
    rec_allocate("sm", 32 * static_cast<int64_t>(M));
    rec_allocate("Vmm", 24 * mp);
    rec_allocate("Pmm", 8 * mp);
    rec_allocate("dm", 8 * static_cast<int64_t>(M));
    rec_allocate("vm", 8 * static_cast<int64_t>(M));
  }
  // Shared by the early return of TEST_VNNNN and the normal end, so both release the same master
  // records. The distributed lists are freed separately, since each exit has its own.
  const auto finish = [] {
    free_records({"Qnn", "vm", "dm", "Pmm", "Vmm", "sm", "Wnn", "Fnn", "Dnn", "Hnn", "Tnn", "Snn"});
  };
  if (named(run.theory, "TEST_VNNNN")) {
    // Exact against fitted four-index integrals; "Energy" = the largest
    // deviation.
    dc_two_electron_integrals("Molecule", "Basis", "Qnn", "Vnnnn", run.cutoff);
    // The expansion sums over nodes and the check calls integral drivers, so both run on every
    // node; only the dense result belongs to the master. The check builds its own metric and
    // three-index integrals, which is why this test can leave before those steps.
    dc_expand_integral_list("Rnnnn", "Vnnnn");
    const double largest = dc_check_fit_four_index("Rnnnn");
    if (master()) {
      rec_free("Rnnnn");
      dc_write_double("Energy", largest);
    }
    rec_free("Vnnnn");
    finish();
    return;
  }
  const double enn = dc_one_electron_integrals("Molecule", "Basis", "Snn", "Hnn", "Tnn", run.cutoff);
  intd_fit_metric_record("Vmm", "sm", nullptr, "Molecule", "Basis2", 0.0);
  // Works in place: "Vmm" is both input and output, so the metric has to be complete before this
  // call, and the SCF and MP2 below receive the inverted form.
  intd_invert_fit_metric("Vmm", "Vmm", M, run.vcut, 0);
  dc_coulomb_type_integrals("Molecule", "Basis", "Basis2", "Qnn", "Imnn", "Vmnn", run.cutoff);
  if (named(run.theory, "TEST_VMNN")) {
    // The stored against recomputed three-index integrals.
    dc_expand_three_index_list("Imnn", "Vmnn", "Rmnn", 1);
    const double largest = dc_check_fit_three_index("Rmnn");
    if (master()) {
      rec_free("Rmnn");
      dc_write_double("Energy", largest);
    }
  } else {
    const double energy = dc_scf_fitted("Snn", "Hnn", "Vmnn", "Imnn", "Vmm", "Ca", "ea", "Dnn", "Fnn", "dm", "vm",
                                        "Rmon", "Imon", enn, n, nocc, M, run.threshold, run.limit);
    finish_scf(run, energy);
    // MP2 follows finish_scf because it takes the first run.nc spinors as core, and it reuses the
    // inverted metric and the three-index list of the SCF.
    if (named(run.theory, "RIMP2")) {
      double total = energy;
      dc_run_mp2_fitted("Vmnn", "Imnn", "Vmm", "Pmm", "Ca", "ea", &total, run.nc, run.no, n, M);
      if (master()) dc_write_double("Energy", total);
    }
  }
  rec_free("Vmnn");
  rec_free("Imnn");
  finish();
}

// Returns only for a name that the chosen integral form supports; matching is exact. "MP2" passes
// with fit = 0 but stops with fit = 1, where the name is "RIMP2".
void dc_check_theory_name(const char* theory, int32_t fit) {
  if (std::strncmp(theory, "SN_", 3) == 0) {
    if (spinor_path_word(theory) < 0)
      run_fatal_stop_printf("\n theory %s: the four-component spinor path knows SN_HF, SN_MP2 and SN_CISD (the "
                            "word after SN_ picks the stored energy)\n", theory);
    if (fit != 0)
      run_fatal_stop_printf("\n theory %s: the four-component spinor path needs the stored integrals (fit=0)\n",
                            theory);
    return;
  }
  const char* known = fit == 0 ? "HF and MP2" : "HF, RIMP2, TEST_VNNNN and TEST_VMNN";
  const bool stage = fit == 0 ? named(theory, "HF") || named(theory, "MP2")
                              : named(theory, "HF") || named(theory, "RIMP2") || named(theory, "TEST_VNNNN") ||
                                    named(theory, "TEST_VMNN");
  if (!stage)
    run_fatal_stop_printf("\n theory %s: not available with the four-component integrals %s (fit=%d); that "
                          "driver knows %s\n", theory, fit == 0 ? "stored in a list" : "fitted in \"Basis2\"", fit,
                          known);
}

void dc_run_theory(const char* theory, int32_t level, int32_t fit, const unsigned char* scf_data, const char* save) {
  ScfData d{};
  // Copies the raw bytes into a typed structure, so scf_data needs no particular alignment but
  // must hold at least sizeof d bytes.
  std::memcpy(&d, scf_data, sizeof d);
  DiracRun run{};
  run.theory = theory;
  run.save = save;
  run.level = level;
  // Orbital counts become spinor counts. With 24 basis functions, 5 alpha and 5 beta electrons and
  // 1 core orbital, n = 48, nc = 2 and no = 4 + 4 = 8. Alpha and beta are counted apart, so
  // unequal numbers work: 5 and 4 give no = 7.
  run.n = 2 * d.nbasis;
  run.nc = 2 * d.ncore;
  run.no = (d.na - d.ncore) + (d.nb - d.ncore);
  run.M = d.nfit;
  run.limit = d.iterations[0];
  run.threshold = d.convergence[0];
  run.cutoff = d.cutoff[0];
  // A zero or negative setting selects 2^-20, about 9.5e-7.
  run.vcut = d.vcut[0] > 0 ? d.vcut[0] : std::ldexp(1.0, -20);
  const char* driver = fit == 0 ? "stored" : "fitted";
  // Comes before the "SN_" tests, which can therefore take a known word and fit = 0 for granted.
  dc_check_theory_name(theory, fit);
  if (std::strncmp(theory, "SN_", 3) == 0) {
    // The spinor path re-converges the orbitals of the stored-integral SCF
    // and prints its energies; the word picks the stored one.
    if (dc_spinor_path_hook == nullptr)
      run_fatal_stop_printf("\n theory %s: the four-component spinor path (\"SN_\" names) is not available in "
                            "this build\n", theory);
    if (level != 0)
      run_fatal_stop_printf("\n theory %s: the four-component spinor path computes energies only (no gradient or "
                            "other derivative)\n", theory);
    if (run_state.nodes != 1)
      run_fatal_stop_printf("\n theory %s: the four-component spinor path runs on one node only\n", theory);
  }
  if (run.limit < 1)
    run_fatal_stop_printf("\n theory %s: the four-component driver on %s integrals needs at least one SCF pass; "
                          "the iteration limit is %d ($scf iterations=...)\n", theory, driver, run.limit);
  if (level >= 2)
    run_fatal_stop_printf("\n theory %s: four-component second derivatives are not available\n", theory);
  // "SN_" names with level 1 have already stopped above, so this concerns the ordinary theories:
  // gradients need fit = 0 and either HF or MP2.
  if (level == 1 && (fit != 0 || !(named(theory, "HF") || named(theory, "MP2"))))
    run_fatal_stop_printf("\n theory %s: no analytic gradient with the four-component %s integrals; gradients are "
                          "available for HF and MP2 on stored integrals (fit=0)\n", theory, driver);
  // All the tests above come before the first record is declared, so a refused run has allocated
  // none of them.
  if (fit == 0) dc_run_stored_integrals(run);
  else dc_run_fitted_integrals(run);
}

}  // namespace kelvane
