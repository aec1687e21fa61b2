// The integral and gradient stages of the Dirac-Coulomb Hartree-Fock and MP2
// drivers.
#include "relativistic/spinor/spinor_integrals.h"

#include <cstdio>
#include <vector>

#include "integrals/drivers/atom_pairs.h"
#include "integrals/drivers/four_component_three_centre.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/spinor_one_electron.h"
#include "integrals/fock/estimates.h"
#include "integrals/fock/four_component_store.h"
#include "integrals/fock/nuclear_repulsion.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Runs the integral and gradient stages, each of which reads the molecule and basis afresh, times
// itself and leaves its result in named records. The two-electron stages first estimate the shell
// pairs, use the estimates to divide the work among the nodes, and then store the integrals and
// print how sparse they are. All nodes call the integral routines, while matrices and gradients
// are read and written on the master alone. The one-electron gradient has to precede the
// two-electron one, which continues from the record it wrote.
bool master() { return run_state.master != 0; }

// Holds the molecule and basis for the length of one stage. Members are initialised in declaration
// order, so mol must stay ahead of basis, whose reader takes it as an argument. Copying is
// disabled because a second destructor would release the same molecule again.
struct Structures {
  Molecule* mol;
  Basis* basis;
  Structures(const char* molecule, const char* basis_name)
      : mol(mol_read(1, molecule)), basis(bas_read(1, basis_name, mol)) {}
  ~Structures() { mem_release(mol); }
  Structures(const Structures&) = delete;
  Structures& operator=(const Structures&) = delete;
};

// The shell-pair estimates on the master, written to `record` there.
std::vector<double> pair_estimates(const Basis* basis, const char* record, double cutoff) {
  // One estimate per unordered shell pair: 4 shells give 10 values.
  const int64_t ns = basis->nshell, m = ns * (ns + 1) / 2;
  std::vector<double> est(static_cast<size_t>(m), 0.0);
  jk_pair_estimates(basis, est.data(), cutoff);
  if (master()) scf_write_doubles(record, 0, est.data(), m);
  return est;
}

// Prints how many times larger the full set is than the stored one: 1000 possible and 250 stored
// give 4.0. An empty store prints 0.0 instead of dividing by zero.
void print_sparsity(double full, int64_t stored) {
  if (master()) std::printf(" sparsity=%3.1lf\n", stored > 0 ? full / static_cast<double>(stored) : 0.0);
}

}  // namespace

// Writes three packed matrices through one buffer and returns the nuclear repulsion energy, which
// is set on the master and is 0 on the other nodes.
double dc_one_electron_integrals(const char* molecule, const char* basis_name, const char* S, const char* H,
                                 const char* T, double cutoff) {
  Structures s(molecule, basis_name);
  tim_section("One-Electron Integrals", '0');
  if (master()) std::printf("\n S,T,V Integrals:\n");
  // Two spinor functions per basis function, and n(n+1)/2 complex elements of two doubles each:
  // nfunc = 5 gives n = 10 and p = 110.
  const int64_t n = 2 * static_cast<int64_t>(s.basis->nfunc), p = n * (n + 1);
  double enn = 0;
  std::vector<double> M;
  if (master()) {
    enn = jk_nuclear_repulsion(nullptr, nullptr, s.mol->xyz, s.mol->charge, s.mol->natom);
    M.assign(static_cast<size_t>(p), 0.0);
  }
  intd_overlap_spinor(s.basis, master() ? M.data() : nullptr, cutoff);
  if (master()) scf_write_doubles(S, 0, M.data(), p);
  intd_kinetic_spinor(s.basis, master() ? M.data() : nullptr, cutoff);
  if (master()) scf_write_doubles(T, 0, M.data(), p);
  // M is not cleared between the calls, so this one receives the matrix just written to T, and
  // what it leaves becomes H, which the SCF uses as the whole one-electron operator. The order of
  // the calls matters for that reason.
  intd_nuclear_attraction_spinor(s.mol, s.basis, master() ? M.data() : nullptr, cutoff);
  if (master()) scf_write_doubles(H, 0, M.data(), p);
  tim_section("One-Electron Integrals", 'r');
  return enn;
}

void dc_two_electron_integrals(const char* molecule, const char* basis_name, const char* estimates,
                               const char* list, double cutoff) {
  Structures s(molecule, basis_name);
  const Basis* basis = s.basis;
  const int64_t ns = basis->nshell, m = ns * (ns + 1) / 2;
  // One group per atom and angular momentum.
  std::vector<int32_t> first(static_cast<size_t>(basis->natom) * (basis->lmax + 1) + 1);
  const int32_t ngroups = jk_four_component_classes(basis, first.data());
  std::vector<int32_t> owners(static_cast<size_t>(ngroups) * (ngroups + 1) / 2);
  tim_section("integral estimates", '0');
  tim_section("integral estimates", '-');
  std::vector<double> est = pair_estimates(basis, estimates, cutoff);
  // All nodes continue with the master's estimates, so the work division, qmax and the pair
  // threshold are the same everywhere.
  msg_transfer(est.data(), static_cast<int32_t>(m), 2, 0, 'b');
  NodeIntegralCounts counts = intd_take_node_counts();
  jk_balance_pair_blocks(est.data(), basis->shell_function_offset, first.data(), owners.data(), counts.blocks,
                         counts.integrals, static_cast<int32_t>(ns), ngroups, 1, cutoff);
  const double qmax = vec_max_abs(est.data(), m);
  // A pair below this threshold gives a product below cutoff / 8 even with the largest estimate. A
  // cutoff of 1e-10 and qmax = 5 give 2.5e-12; when all estimates are zero the cutoff itself is
  // used, which avoids a division by zero.
  const double pair_threshold = qmax > 0 ? cutoff / (8 * qmax) : cutoff;
  tim_section("integral estimates", '+');
  tim_section("integral estimates", 'r');
  tim_section("Two-Electron Integrals", '0');
  jk_store_four_component_integrals(list, basis, owners.data(), counts.integrals, counts.blocks, cutoff,
                                    pair_threshold);
  intd_print_node_counts(counts);
  // Computed in double because the count of pairs of pairs grows with the fourth power of the
  // basis: nfunc = 5 gives P = 55 and 1540 integrals.
  const double P = static_cast<double>(basis->nfunc) * (2.0 * basis->nfunc + 1);  // n(n+1)/2
  print_sparsity(P * (P + 1) / 2, counts.integrals[run_state.nodes]);
  mem_release(counts.integrals);
  tim_section("Two-Electron Integrals", 'r');
}

// Work is divided by atom here: there is one owner per atom, and an atoms x atoms table holds the
// partners.
void dc_coulomb_type_integrals(const char* molecule, const char* basis_name, const char* fit_name,
                               const char* estimates, const char* layout, const char* values, double cutoff) {
  Structures s(molecule, basis_name);
  Basis* fit = bas_read(1, fit_name, s.mol);
  const Basis* basis = s.basis;
  const int32_t atoms = basis->natom;
  tim_section("integral estimates", '0');
  tim_section("integral estimates", '-');
  std::vector<double> est = pair_estimates(basis, estimates, cutoff);
  std::vector<int32_t> partners(static_cast<size_t>(atoms) * atoms), owners(static_cast<size_t>(atoms));
  NodeIntegralCounts counts = intd_take_node_counts();
  intd_partition_atom_pairs(est.data(), basis->shell_function_offset, basis->atom_shell_offset, partners.data(),
                            owners.data(), counts.blocks, counts.integrals, basis->nshell, atoms, cutoff);
  tim_section("integral estimates", '+');
  tim_section("integral estimates", 'r');
  tim_section("Coulomb-type Integrals", '0');
  intd_three_centre_store_four_component(values, layout, basis, fit, owners.data(), partners.data(),
                                         counts.integrals, counts.blocks, cutoff);
  intd_print_node_counts(counts);
  const double n = 2.0 * basis->nfunc;
  // The reference count takes the full square of spinor pairs, not a triangle: 20 fitting
  // functions and n = 10 give 2000.
  print_sparsity(fit->nfunc * n * n, counts.integrals[run_state.nodes]);
  mem_release(counts.integrals);
  tim_section("Coulomb-type Integrals", 'r');
}

// Gathers the nuclear repulsion, overlap, kinetic and nuclear attraction terms in one array on the
// master and writes it once at the end.
void dc_one_electron_gradient(const char* molecule, const char* basis_name, const char* D, const char* W,
                              const char* gradient, double cutoff) {
  Structures s(molecule, basis_name);
  tim_section("One-Electron Gradient", '0');
  tim_section("One-Electron Gradient", '-');
  const int64_t n = 2 * static_cast<int64_t>(s.basis->nfunc), p = n * (n + 1), atoms = s.mol->natom;
  std::vector<double> G, M;
  if (master()) {
    G.assign(static_cast<size_t>(3 * atoms), 0.0);
    jk_nuclear_repulsion(G.data(), nullptr, s.mol->xyz, s.mol->charge, s.mol->natom);
    M.assign(static_cast<size_t>(p), 0.0);
    scf_read_doubles(W, 0, M.data(), p);
  }
  intd_overlap_gradient_spinor(master() ? G.data() : nullptr, master() ? M.data() : nullptr, s.basis, cutoff);
  // M held W for the overlap term and is now overwritten with the density for the kinetic and
  // attraction terms, so the overlap call must come first.
  if (master()) scf_read_doubles(D, 0, M.data(), p);
  intd_kinetic_gradient_spinor(master() ? G.data() : nullptr, master() ? M.data() : nullptr, s.basis, cutoff);
  intd_nuclear_attraction_gradient_spinor(master() ? G.data() : nullptr, master() ? M.data() : nullptr, s.basis,
                                          s.mol, cutoff);
  if (master()) scf_write_doubles(gradient, 0, G.data(), 3 * atoms);
  tim_section("One-Electron Gradient", '+');
  tim_section("One-Electron Gradient", 'r');
}

void dc_two_electron_gradient(const char* molecule, const char* basis_name, const char* list, const char* gradient,
                              double cutoff) {
  Structures s(molecule, basis_name);
  const int64_t atoms = s.mol->natom;
  std::vector<double> G(static_cast<size_t>(3 * atoms), 0.0);
  // Only the master loads the earlier terms; the other nodes start from zero, so those terms enter
  // the total once.
  if (master()) scf_read_doubles(gradient, 0, G.data(), 3 * atoms);
  tim_section("Two-Electron Gradient", '0');
  jk_four_component_gradient(list, s.basis, G.data(), cutoff);
  tim_section("Two-Electron Gradient", 'r');
  if (master()) scf_write_doubles(gradient, 0, G.data(), 3 * atoms);
}

}  // namespace kelvane
