// Record-level drivers of the four-index Kohn-Sham method: Coulomb and
// exact-exchange matrices of density records, and the gradient terms of the
// Coulomb, exchange and exchange-correlation energies.
#include <vector>

#include "grid/grid_record.h"
#include "dft/kohn_sham/dft_n4.h"
#include "grid/xc_dm.h"
#include "integrals/fock/direct_pair_lists.h"
#include "integrals/fock/estimates.h"
#include "integrals/fock/ks_two_electron.h"
#include "integrals/fock/shell_blocks.h"
#include "integrals/two_electron/quartets.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Connects named records to the integral and grid kernels. A typical driver reads structure and
// basis on every node, fetches the densities, runs its kernel on every node and lets the master
// store the result; arrays that live on the master alone are passed as null elsewhere. The
// exchange matrix routines instead give each node full work arrays and sum the finished matrices
// over the nodes. Drivers of the add kind keep what the record held, so several terms can be
// gathered in one record by successive calls. The build drivers replace it, except when the
// exchange build is told to accumulate.
bool master() { return run_state.master != 0; }

// Structure and basis read on every node; released with the molecule.
struct Structure {
  // Declared before the basis because members are initialised in declaration order and bas_read
  // needs the molecule.
  Molecule* mol;
  Basis* basis;
  // Basis functions, length of a packed triangle and number of Cartesian coordinates. They are
  // 64-bit so that products such as n * n and n3 * np are not formed in 32 bits. Four functions on
  // two atoms give 4, 10 and 6.
  int64_t n, np, n3;
  Structure(const char* molecule, const char* basis_name)
      : mol(mol_read(1, molecule)), basis(bas_read(1, basis_name, mol)) {
    n = basis->nfunc;
    np = n * (n + 1) / 2;
    n3 = 3 * static_cast<int64_t>(basis->natom);
  }
  // Runs when the driver returns, hence after its explicit releases of the grid or work arrays
  // taken later.
  ~Structure() { mem_release(mol); }
  // Two owners would release one molecule twice.
  Structure(const Structure&) = delete;
  Structure& operator=(const Structure&) = delete;
};

// The shell-pair estimates of the exchange builds, written to their record
// (master); timer "integral estimates".
void write_pair_estimates(const Basis* basis, const char* estimates, double cutoff) {
  tim_section("integral estimates", '0');
  tim_section("integral estimates", '-');
  // One estimate per unordered pair of shells, a shell with itself included: 4 shells give 10.
  const int64_t pairs = static_cast<int64_t>(basis->nshell) * (basis->nshell + 1) / 2;
  std::vector<double> est(static_cast<size_t>(pairs));
  // Called on every node with a full-length array, although the master alone stores the result.
  jk_pair_estimates(basis, est.data(), cutoff);
  if (master()) scf_write_doubles(estimates, 0, est.data(), pairs);
  tim_section("integral estimates", '+');
  tim_section("integral estimates", 'r');
}

// The master's packed densities of one or two spins.
std::vector<double> read_spin_densities(const char* alpha, const char* beta, int64_t np, int32_t closed) {
  std::vector<double> d;
  if (!master()) return d;
  d.resize(static_cast<size_t>((closed ? 1 : 2) * np));
  scf_read_doubles(alpha, 0, d.data(), np);
  if (!closed) scf_read_doubles(beta, 0, d.data() + np, np);
  return d;
}

// Master: reads `count` doubles of a record, lets `add` add to them on
// every node (null elsewhere), writes them back.
template <class Add>
void add_to_record(const char* name, int64_t count, Add add) {
  std::vector<double> r;
  if (master()) {
    r.resize(static_cast<size_t>(count));
    scf_read_doubles(name, 0, r.data(), count);
  }
  add(master() ? r.data() : nullptr);
  if (master()) scf_write_doubles(name, 0, r.data(), count);
}

// The nuclear block (the first 3N(3N+1)/2 values) of a Hessian record.
template <class Add>
void add_to_nuclear_block(const char* hessian, int64_t n3, Add add) {
  // For 3 atoms n3 = 9, so the first 45 doubles are read, added to and written back.
  add_to_record(hessian, n3 * (n3 + 1) / 2, add);
}

// The spin densities on every node (beta a copy of alpha when closed).
std::vector<double> shared_spin_densities(const char* alpha, const char* beta, int64_t np, int32_t closed) {
  std::vector<double> d(static_cast<size_t>(2 * np), 0.0);
  if (master()) {
    scf_read_doubles(alpha, 0, d.data(), np);
    if (closed) vec_copy(d.data() + np, d.data(), np);
    else scf_read_doubles(beta, 0, d.data() + np, np);
  }
  // The length is passed as a 32-bit integer. As 2 * np = n * (n + 1), this holds for up to 46340
  // basis functions.
  msg_transfer(d.data(), static_cast<int32_t>(2 * np), 2, 0, 'b');
  return d;
}

}  // namespace

// The density stays on the master and the kernel gets null elsewhere, unlike the exchange and
// exchange-correlation Hessians, which take the densities on every node.
void dft_add_coulomb_hessian(const char* hessian, const char* density, const char* molecule, const char* basis,
                             double cutoff) {
  Structure s(molecule, basis);
  std::vector<double> D;
  if (master()) {
    D.resize(static_cast<size_t>(s.np));
    scf_read_doubles(density, 0, D.data(), s.np);
  }
  tim_section("Coulomb-type 2nd Derivatives", '0');
  add_to_nuclear_block(hessian, s.n3, [&](double* H) {
    jk_coulomb_type_hessian(H, master() ? D.data() : nullptr, s.basis, cutoff);
  });
  tim_section("Coulomb-type 2nd Derivatives", 'r');
}

// Two routes to the same term. The reference kernel takes the packed densities directly and leaves
// `estimates` unused; the other one screens with that record, which must then be filled
// beforehand.
void dft_add_exchange_hessian(const char* hessian, const char* alpha, const char* beta, const char* estimates,
                              const char* molecule, const char* basis, const CoulombAttenuation* attenuation,
                              int32_t closed, double scale, double cutoff) {
  Structure s(molecule, basis);
  const std::vector<double> d = shared_spin_densities(alpha, beta, s.np, closed);
  tim_section("Two-Electron 2nd Derivatives", '0');
  if (rt_reference_kernels()) {
    add_to_nuclear_block(hessian, s.n3, [&](double* H) {
      jk_exchange_hessian_direct(H, d.data(), attenuation, s.basis, closed, scale, cutoff);
    });
  } else {
    // the screened unique quartets of the direct loop, the densities
    // shell-blocked as the exchange gradient takes them
    const int32_t sets = closed ? 1 : 2;
    const DirectWork w = jk_direct_take_work(s.basis);
    // Full squares, one n by n block per spin set, in contrast to the packed triangles in d.
    double* blocked = mem_take(sets * s.n * s.n);
    // Two arrays of nodes + 1 entries in one allocation; the second is addressed through the
    // offset below.
    int64_t* counts = mem_take<int64_t>(2 * (run_state.nodes + 1));
    // Has to precede the kernel, which works from the blocked densities and the work arrays handed
    // over here.
    jk_direct_prepare_sets(s.basis, d.data(), sets, estimates, w, blocked, counts, counts + run_state.nodes + 1,
                           cutoff);
    add_to_nuclear_block(hessian, s.n3, [&](double* H) {
      jk_exchange_hessian_screened(H, blocked, attenuation, s.basis, w, closed, scale, cutoff);
    });
    // This one release also covers `blocked` and `counts`, because they were taken after the work
    // arrays.
    mem_release(w.owners);  // with the work arrays behind it
  }
  tim_section("Two-Electron 2nd Derivatives", 'r');
}

// The kernel gets both spin halves; for a closed shell the second is a copy of the first.
void dft_add_xc_hessian(const char* hessian, const char* alpha, const char* beta, const char* molecule,
                        const char* basis, const char* grid, const FunctionalDescriptor& functional, int32_t closed) {
  Structure s(molecule, basis);
  Grid* g = grid_read(1, grid);
  const std::vector<double> d = shared_spin_densities(alpha, beta, s.np, closed);
  tim_section("Ex. - Corr.  2nd Derivatives", '0');
  add_to_nuclear_block(hessian, s.n3, [&](double* H) {
    grid_xc_hessian(H, d.data(), d.data() + s.np, s.basis, g, &functional, closed);
  });
  tim_section("Ex. - Corr.  2nd Derivatives", 'r');
  // The grid was read after the structure and is given back before the destructor of `s` releases
  // the molecule.
  mem_release(g);
}

// The record holds n3 packed matrices one after another, and the master keeps them in memory
// together: 100 functions and 10 atoms make 30 * 5050 = 151500 doubles.
void dft_add_coulomb_fock_derivatives(const char* matrices, const char* density, const char* molecule,
                                      const char* basis, double cutoff) {
  Structure s(molecule, basis);
  std::vector<double> D;
  if (master()) {
    D.resize(static_cast<size_t>(s.np));
    scf_read_doubles(density, 0, D.data(), s.np);
  }
  tim_section("Coulomb-type 1st Derivatives", '0');
  add_to_record(matrices, s.n3 * s.np, [&](double* F) {
    jk_coulomb_type_derivative_matrices(F, master() ? D.data() : nullptr, s.basis, cutoff);
  });
  tim_section("Coulomb-type 1st Derivatives", 'r');
}

// Each node gathers its share of the derivative matrices, then they are summed and stored one
// coordinate at a time. `scale` is applied when a matrix is added to its record. Pair estimates
// are taken as they stand and not recomputed here.
void dft_add_exchange_fock_derivatives(const char* alpha_matrices, const char* beta_matrices, const char* alpha,
                                       const char* beta, const char* estimates, const char* molecule,
                                       const char* basis, const CoulombAttenuation* attenuation, int32_t closed,
                                       double scale, double cutoff) {
  Structure s(molecule, basis);
  const std::vector<double> d = shared_spin_densities(alpha, beta, s.np, closed);
  tim_section("Two-Electron 1st Derivatives", '0');
  // Minus the exchange matrices of the derivative integrals, folded out of
  // the shell blocks slab by slab.
  const int32_t sets = closed ? 1 : 2, ns = s.basis->nshell;
  const int64_t np = s.np, n2 = s.n * s.n, n3 = s.n3;
  const DirectWork w = jk_direct_take_work(s.basis);
  // One allocation in four parts: blocked densities, accumulator, one packed matrix `k` and one
  // for the old record contents. The accumulator dominates, with n3 full squares per spin on every
  // node: 100 functions and n3 = 30 take 300000 doubles per spin.
  double* blocked = mem_take(sets * n2 + sets * n3 * n2 + 2 * np);
  double* acc = blocked + sets * n2;
  double* k = acc + sets * n3 * n2;
  double* old = k + np;
  int64_t* counts = mem_take<int64_t>(2 * (run_state.nodes + 1));
  jk_direct_prepare_sets(s.basis, d.data(), sets, estimates, w, blocked, counts, counts + run_state.nodes + 1,
                         cutoff);
  // The accumulator starts from zeros because the kernel's contributions are gathered in it.
  vec_fill(acc, 0.0, sets * n3 * n2);
  jk_exchange_derivative_matrices_direct(acc, blocked, attenuation, s.basis, w, closed, cutoff);
  for (int32_t set = 0; set < sets; ++set)
    for (int64_t x = 0; x < n3; ++x) {
      // Extracts the slab of one spin and one coordinate as a packed triangle, so that the
      // following sum moves np doubles and not a full square.
      jk_shell_block_copy(k, acc, s.basis->shell_function_offset, w.offsets, set, sets, static_cast<int32_t>(x),
                          static_cast<int32_t>(n3), ns, kShellBlockPacked, 0);
      // Summed over the nodes before the master-only part. Every node must pass through the loops
      // in the same order for the sums to match up.
      msg_transfer(k, static_cast<int32_t>(np), 2, 0, '+');
      if (!master()) continue;
      const char* target = set == 0 ? alpha_matrices : beta_matrices;
      // Matrix x starts at x * np, and reading it alone keeps the buffer at np doubles. A closed
      // shell has the single set 0, so the beta record is not touched.
      scf_read_doubles(target, x * np, old, np);
      vec_axpy(old, k, scale, np);
      scf_write_doubles(target, x * np, old, np);
    }
  // Released in the reverse order of the allocations.
  mem_release(counts);
  mem_release(blocked);
  mem_release(w.owners);
  tim_section("Two-Electron 1st Derivatives", 'r');
}

// The master holds the complete derivative matrices of each stored spin while the kernel runs,
// unlike the exchange driver, which updates the record coordinate by coordinate.
void dft_add_xc_fock_derivatives(const char* alpha_matrices, const char* beta_matrices, const char* alpha,
                                 const char* beta, const char* molecule, const char* basis, const char* grid,
                                 const FunctionalDescriptor& functional, int32_t closed) {
  Structure s(molecule, basis);
  Grid* g = grid_read(1, grid);
  const std::vector<double> d = shared_spin_densities(alpha, beta, s.np, closed);
  const int64_t count = s.n3 * s.np;
  tim_section("Ex. - Corr.  1st Derivatives", '0');
  std::vector<double> Fa, Fb;
  if (master()) {
    Fa.resize(static_cast<size_t>(count));
    scf_read_doubles(alpha_matrices, 0, Fa.data(), count);
    if (!closed) {
      Fb.resize(static_cast<size_t>(count));
      scf_read_doubles(beta_matrices, 0, Fb.data(), count);
    }
  }
  double* fa = master() ? Fa.data() : nullptr;
  // For a closed shell the beta argument is the alpha pointer, because Fb stays empty; off the
  // master both are null.
  grid_xc_matrix_derivatives(fa, master() && !closed ? Fb.data() : fa, d.data(), d.data() + s.np, s.basis, g,
                             &functional, closed);
  tim_section("Ex. - Corr.  1st Derivatives", 'r');
  if (master()) {
    scf_write_doubles(alpha_matrices, 0, Fa.data(), count);
    if (!closed) scf_write_doubles(beta_matrices, 0, Fb.data(), count);
  }
  mem_release(g);
}

// Turns the attenuation length into kernel parameters, the first being its inverse square: L = 2
// gives {0.25, 0, 1}. On false, `out` is left unset, so callers must test the result before using
// it.
bool dft_n4_attenuation(const FunctionalDescriptor& f, CoulombAttenuation* out) {
  const double L = f.attenuation_length;
  // Written as a negation so that a NaN is turned away together with zero and negative lengths.
  if (!(L > 0)) return false;
  *out = {1.0 / (L * L), 0.0, 1.0};
  return true;
}

// Builds `count` matrices from as many packed densities, number i at i * np in both records. The
// output is overwritten, not added to; a count below 1 returns before any record is touched.
void dft_build_coulomb_matrices(const char* out, const char* densities, const char* molecule, const char* basis,
                                int32_t count, double cutoff, double change_cutoff) {
  if (count < 1) return;
  Structure s(molecule, basis);
  std::vector<double> D, J;
  if (master()) {
    D.resize(static_cast<size_t>(count * s.np));
    J.assign(D.size(), 0.0);
    scf_read_doubles(densities, 0, D.data(), count * s.np);
  }
  double* const j = master() ? J.data() : nullptr;
  const double* const d = master() ? D.data() : nullptr;
  // A positive change_cutoff selects the change-matrix kernel, which takes that second threshold;
  // zero or less gives the ordinary build.
  if (change_cutoff > 0) jk_coulomb_type_change_matrix(j, d, s.basis, count, cutoff, change_cutoff);
  else jk_coulomb_type_matrix(j, d, s.basis, count, cutoff);
  if (master()) scf_write_doubles(out, 0, J.data(), count * s.np);
}

// The old gradient is read first and handed to the kernel, which adds its term, so the record must
// hold valid numbers or zeros before the call.
void dft_add_coulomb_gradient(const char* gradient, const char* density, const char* molecule, const char* basis,
                              double cutoff) {
  Structure s(molecule, basis);
  tim_section("Coulomb-type Gradient", '0');
  std::vector<double> g, D;
  if (master()) {
    g.resize(static_cast<size_t>(s.n3));
    D.resize(static_cast<size_t>(s.np));
    scf_read_doubles(gradient, 0, g.data(), s.n3);
    scf_read_doubles(density, 0, D.data(), s.np);
  }
  jk_coulomb_type_gradient(master() ? g.data() : nullptr, master() ? D.data() : nullptr, s.basis, cutoff);
  tim_section("Coulomb-type Gradient", 'r');
  if (master()) scf_write_doubles(gradient, 0, g.data(), s.n3);
}

// Builds exchange matrices for `count` densities per spin. Every node works on the same blocked
// densities and gathers a partial result, which is summed matrix by matrix. A count below 1 leaves
// the records as they are.
void dft_build_exchange_matrices(const char* out_alpha, const char* out_beta, const char* alpha,
                                 const char* beta, const char* estimates, const char* molecule, const char* basis,
                                 const CoulombAttenuation* attenuation, int32_t estimate, int32_t count,
                                 int32_t closed, int32_t accumulate, double scale, double cutoff) {
  if (count < 1) return;
  Structure s(molecule, basis);
  const int32_t ns = s.basis->nshell;
  const int64_t np = s.np, n2 = s.n * s.n;
  // Must come before the set preparation, which is given the same record; with estimate = 0 the
  // estimates of an earlier call are used.
  if (estimate != 0) write_pair_estimates(s.basis, estimates, cutoff);
  // Sets: density i of a closed shell, or alpha and beta of density i
  // alternately; the same packed sets on every node.
  const int32_t sets = closed ? count : 2 * count;
  const DirectWork w = jk_direct_take_work(s.basis);
  // One allocation: packed sets, blocked densities, accumulator and a last packed matrix for the
  // old contents. The packed part serves twice, first for the input densities and later for the
  // finished matrices.
  double* packed = mem_take(sets * np + 2 * sets * n2 + np);
  double* blocked = packed + sets * np;
  double* acc = blocked + sets * n2;
  double* old = acc + sets * n2;
  int64_t* counts = mem_take<int64_t>(2 * (run_state.nodes + 1));
  if (master())
    for (int32_t i = 0; i < sets; ++i) {
      // Open shell with count = 2 has four sets: alpha 0, beta 0, alpha 1, beta 1. Set 3 is thus
      // odd, belongs to the beta record and starts at 1 * np.
      const bool beta_set = !closed && i % 2 == 1;
      const int64_t at = (closed ? i : i / 2) * np;
      scf_read_doubles(beta_set ? beta : alpha, at, packed + i * np, np);
    }
  msg_transfer(packed, static_cast<int32_t>(sets * np), 2, 0, 'b');
  jk_direct_prepare_sets(s.basis, packed, sets, estimates, w, blocked, counts, counts + run_state.nodes + 1,
                         cutoff);
  vec_fill(acc, 0.0, sets * n2);
  jk_exchange_direct(acc, blocked, attenuation, s.basis, w, sets, cutoff);
  for (int32_t i = 0; i < sets; ++i) {
    // Overwrites the input density of set i, which is no longer needed once the blocked copies
    // exist.
    double* k = packed + i * np;
    jk_shell_block_copy(k, acc, s.basis->shell_function_offset, w.offsets, i, sets, 0, 1, ns, kShellBlockPacked, 0);
    msg_transfer(k, static_cast<int32_t>(np), 2, 0, '+');
    if (!master()) continue;
    // Scaling comes before the old contents are added, so an accumulated record keeps its earlier
    // part unscaled.
    if (scale != 1.0) vec_scale(k, scale, np);
    const bool beta_set = !closed && i % 2 == 1;
    const char* target = beta_set ? out_beta : out_alpha;
    const int64_t at = (closed ? i : i / 2) * np;
    // Without accumulation the old matrix is not read, so its contents do not matter.
    if (accumulate != 0) {
      scf_read_doubles(target, at, old, np);
      vec_axpy(k, old, 1.0, np);
    }
    scf_write_doubles(target, at, k, np);
  }
  mem_release(counts);
  mem_release(packed);
  mem_release(w.owners);
}

// Passes record names straight on, with the gradient record after the densities; the structure is
// not read here, and the timer is all this layer adds.
void dft_add_exchange_gradient(const char* gradient, const char* alpha, const char* beta, const char* estimates,
                               const char* molecule, const char* basis, const CoulombAttenuation* attenuation,
                               int32_t closed, double scale, double cutoff) {
  tim_section("Two-Electron Gradient", '0');
  jk_exchange_gradient_records(molecule, basis, alpha, beta, gradient, estimates, attenuation, closed, scale,
                               cutoff);
  tim_section("Two-Electron Gradient", 'r');
}

void dft_add_xc_gradient(const char* gradient, const char* alpha, const char* beta, const char* molecule,
                         const char* basis, const char* grid, const FunctionalDescriptor& functional,
                         int32_t closed) {
  Structure s(molecule, basis);
  Grid* g = grid_read(1, grid);
  tim_section("Ex. - Corr.  Gradient", '0');
  // Densities are read on the master alone here, while the Hessian and matrix-derivative drivers
  // share them with every node.
  std::vector<double> d = read_spin_densities(alpha, beta, s.np, closed);
  std::vector<double> out;
  if (master()) {
    out.resize(static_cast<size_t>(s.n3));
    scf_read_doubles(gradient, 0, out.data(), s.n3);
  }
  const double* da = master() ? d.data() : nullptr;
  // A closed shell stores np doubles only, so beta must point at alpha; the offset s.np would lie
  // past the data.
  const double* db = master() ? (closed ? d.data() : d.data() + s.np) : nullptr;
  grid_xc_gradient(master() ? out.data() : nullptr, da, db, s.basis, g, &functional, closed);
  tim_section("Ex. - Corr.  Gradient", 'r');
  if (master()) scf_write_doubles(gradient, 0, out.data(), s.n3);
  mem_release(g);
}

}  // namespace kelvane
