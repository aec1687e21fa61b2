// Kohn-Sham DFT on the pair-local fit: theories "LEDFT" and "LE1DFT".
#include "dft/kohn_sham/le_dft.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "xc/functional.h"
#include "dft/kohn_sham/fit_metric_solve.h"
#include "dft/kohn_sham/fitted_steps.h"
#include "dft/kohn_sham/ridft.h"
#include "dft/kohn_sham/ks_hooks.h"
#include "input/options.h"
#include "integrals/drivers/fit_coulomb_setup.h"
#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/fit_nuclear.h"
#include "integrals/drivers/fit_three_centre_gradient.h"
#include "integrals/drivers/one_electron_records.h"
#include "integrals/fock/one_electron_gradient.h"
#include "input/theory_class.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "ri/ri_pair_fit.h"
#include "ri/ri_scf_steps.h"
#include "runtime/runtime.h"
#include "scf/hf_scf.h"
#include "scf/scf_energy.h"
#include "scf/scf_records.h"
#include "scf/scf_step.h"

namespace kelvane {

namespace {

constexpr const char* kIntegrals = "Coulomb-type Integrals";
constexpr const char* kGrid = "Numerical Integration";
constexpr const char* kScf = "SCF Equations";
constexpr const char* kGradient = "Coulomb-type Gradient";

// Offset and count are in doubles and turned into bytes by the factor 8, so offset M finds the
// second vector in a record of vectors of length M. A count of zero returns an empty vector
// without touching the record.
std::vector<double> read_vector(const char* name, int64_t offset, int64_t count) {
  std::vector<double> v(static_cast<size_t>(count));
  if (count > 0) rec_read(name, 8 * offset, v.data(), 8 * count);
  return v;
}

void write_vector(const char* name, int64_t offset, const std::vector<double>& v) {
  if (!v.empty()) rec_write(name, 8 * offset, v.data(), 8 * static_cast<int64_t>(v.size()));
}

// The arguments and running energies that the steps of one SCF share. It holds a reference and
// pointers into the caller's data, so it must not outlive the call that builds it. It is filled by
// position, so the order of the members up to iteration_limit has to match that initialiser.
struct Run {
  const LeDftRecords& r;
  const FunctionalDescriptor& functional;
  const double* constant;
  LeDftEnergies* energies;
  int32_t restricted, na, nb, n, m;
  double threshold;
  int32_t build_grid, iteration_limit;
  double ex = 0, ec = 0, e1 = 0, ej = 0, ek = 0, total = 0;
  // A restricted run with na != nb counts as open: it has two spin densities although both come
  // from one orbital set.
  bool closed() const { return restricted != 0 && na == nb; }
  int32_t spins() const { return closed() ? 1 : 2; }
  // Length of a packed lower triangle, 10 for n = 4. The product is formed in 64 bits because n *
  // (n + 1) leaves the 32-bit range from n = 46341 on.
  int64_t nn() const { return int64_t{n} * (n + 1) / 2; }
};

// Step a to e of a pass: the densities, their fit, the exchange-correlation
// potential, V d and the matrices J and V_xc (copied into "Fa" ("Fb")).
void fitted_matrices(Run& s, int32_t it) {
  const LeDftRecords& r = s.r;
  const bool master = run_state.master != 0;
  const int64_t np = s.nn(), M = s.m;
  scf_density_from_orbitals(r.da, nullptr, r.ca, s.n, s.na);
  // In a restricted open shell the beta density takes the first nb of the alpha orbitals; "Cb" is
  // read here only when the run is unrestricted.
  if (!s.closed()) scf_density_from_orbitals(r.db, nullptr, s.restricted ? r.ca : r.cb, s.n, s.nb);
  if (master) {
    rec_copy(r.dj_density, r.da, 0, 0, 8 * np);
    if (!s.closed()) rec_copy(r.dj_density, r.db, 8 * np, 0, 8 * np);
  }
  // One vector of M coefficients comes back per spin, alpha at 0 and beta at M, in the order in
  // which the densities were just laid out.
  ri_pair_fit_density(r.pair_index, r.pair_values, r.dj_density, r.dj_fit, s.spins());
  if (master) {
    std::vector<double> a = read_vector(r.dj_fit, 0, M);
    // With a closed shell the beta fit is a copy of the alpha fit, so the sum below is twice
    // alpha: a coefficient 0.4 becomes 0.8 in the total density. Both spin fits are saved before a
    // is overwritten by that sum.
    std::vector<double> b = s.closed() ? a : read_vector(r.dj_fit, M, M);
    write_vector(r.fit_da, 0, a);
    write_vector(r.fit_db, 0, b);
    for (int64_t k = 0; k < M; ++k) a[k] += b[k];
    write_vector(r.dj_fit, 0, a);
  }
  tim_section(kGrid, '-');
  // The grid is built on the first pass at most, and only if build_grid asks for it; later passes
  // work on the same grid and weight records.
  dft_xc_fitted_records(r.molecule, r.fit_basis, r.grid, r.weights, r.fit_da, r.fit_db, r.fit_fa, r.fit_fb, r.atomic,
                        s.functional, &s.ex, &s.ec, s.closed() ? 1 : 0, s.build_grid && it == 0, it == 0);
  tim_section(kGrid, '+');
  if (master) {
    // From here the fit record has three slots of M doubles: the total fitted density, v_xc of
    // alpha, and v_xc of beta. The closed shell puts the alpha potential in both spin slots.
    rec_copy(r.dj_fit, r.fit_fa, 8 * M, 0, 8 * M);
    rec_copy(r.dj_fit, s.closed() ? r.fit_fa : r.fit_fb, 16 * M, 0, 8 * M);
  }
  // Works in place on the first slot only, so the density fit d is replaced by V d and the two
  // potentials behind it stay as they are. gradient_density relies on this layout after the last
  // pass.
  ri_le_dft_coulomb_potential(r.molecule, r.fit_basis, r.dj_fit, r.dj_fit);
  // One matrix results per vector: J at 0, V_xc of alpha at np and, for an open shell, V_xc of
  // beta at 2 np. That is why the matrix record is allocated with 3 np doubles.
  ri_pair_fit_coulomb(r.pair_index, r.pair_values, r.fj, r.dj_fit, s.spins() + 1);
  if (master) {
    // Only the V_xc part goes to the Fock record. J stays in front of the matrix record, which the
    // energy step receives separately.
    rec_copy(r.fa, r.fj, 0, 8 * np, 8 * np);
    if (!s.closed()) rec_copy(r.fb, r.fj, 0, 16 * np, 8 * np);
  }
}

// The energy and the Fock matrices H + J + V_xc of the pass.
void energy_and_fock(Run& s) {
  const LeDftRecords& r = s.r;
  // No exact exchange: the exchange records are not read (scale 0).
  scf_energy_and_fock(r.hamiltonian, r.fj, r.dj_density, r.dj_density, r.fa, r.fb, r.da, r.db, r.d, s.constant,
                      &s.e1, &s.ej, &s.ek, &s.total, 0.0, s.n, s.closed() ? 1 : 0);
  if (run_state.master) {
    double* e = s.energies->e;
    // s.total comes back without exchange-correlation, so the two functional energies are added
    // here. The caller's array is filled on the master alone.
    e[0] = s.total + s.ex + s.ec;
    e[1] = s.e1;
    e[2] = s.ej;
    e[3] = s.ex;
    e[4] = s.ec;
  }
}

// The quasi-Newton passes; the pass after the decision to stop recomputes
// energy and Fock matrices with the final orbitals and leaves canonical
// ones. At least two passes run: the decision counts it + 2 against the
// limit, raised to 2.
bool iterate(Run& s) {
  const LeDftRecords& r = s.r;
  // For a limit of 20 the decision is forced at it = 18, and the pass it = 19 is the twentieth and
  // last. A limit of 1 is raised to 2, which forces the decision at it = 0 and ends after it = 1.
  const int32_t limit = std::max(2, s.iteration_limit);
  int32_t final_pass = 0, pairs = 0;
  bool converged = false;
  double previous = 0;
  for (int32_t it = 0;; ++it) {
    fitted_matrices(s, it);
    energy_and_fock(s);
    // The first pass needs orbital energies for the preconditioner, and the last must leave
    // canonical orbitals. Since orbitals and preconditioner are renewed here, the count of stored
    // update pairs restarts at zero.
    if (final_pass || it == 0) {
      ri_scf_canonicalize(r.fa, r.fb, r.ca, r.cb, r.ea, r.eb, s.n, s.na, s.nb, s.restricted);
      scf_diagonal_preconditioner(r.scf_h, nullptr, r.ea, r.eb, 0.25, 0, s.n, s.na, s.nb, s.restricted, 0);
      pairs = 0;
    }
    const double g = ri_scf_quasi_newton_line(r.scf_g, r.scf_x, r.scf_h, r.fa, r.fb, r.ca, r.cb,
                                              run_state.master ? s.energies->e[0] : 0.0, &previous, 0.25, &pairs,
                                              it, s.n, s.na, s.nb, s.restricted, kScf);
    // The flag is tested on the final pass too and is not cleared again: once a pass has met the
    // threshold, a slightly larger g on the final pass still counts as converged.
    if (g < s.threshold) converged = true;
    // Leaving before the rotation keeps the orbitals in step with the Fock matrices just built;
    // the energy-weighted density made after the loop uses both.
    if (final_pass) break;
    final_pass = ri_scf_rotate_and_decide(r.scf_x, r.ca, r.cb, s.n, s.na, s.nb, s.restricted, g, s.threshold,
                                          it + 2 >= limit);
  }
  return converged;
}

// The potential vectors of the gradient density and the density itself
// over "Cmnn": closed shell 2 (v_xc + V d [+ vmq]) with D_a, otherwise
// v_xc,s + V d [+ vmq] with D_s.
void gradient_density(const Run& s) {
  const LeDftRecords& r = s.r;
  const int64_t M = s.m;
  if (run_state.master) {
    const std::vector<double> v = read_vector(r.dj_fit, 0, M);
    std::vector<double> q = r.nuclear ? read_vector(r.nuclear, 0, M) : std::vector<double>(M, 0.0);
    for (int64_t k = 0; k < M; ++k) q[k] += v[k];
    // The slots move down by one within the same record, so the order matters. Spin 0 overwrites
    // slot 0, already held in v, and spin 1 reads slot 2 and overwrites slot 1, which spin 0 has
    // consumed.
    for (int32_t spin = 0; spin < s.spins(); ++spin) {
      std::vector<double> x = read_vector(r.dj_fit, (1 + spin) * M, M);
      // The closed shell passes D_a alone, so the factor 2 stands for both spins. With v_xc = -0.3
      // and q = 0.5 the entry is 2 * 0.2 = 0.4, against 0.2 per spin in an open shell.
      for (int64_t k = 0; k < M; ++k) x[k] = (s.closed() ? 2.0 : 1.0) * (x[k] + q[k]);
      write_vector(r.dj_fit, spin * M, x);
    }
  }
  // This replaces the fit coefficients in the pair record by the gradient density, so nothing may
  // fit a density with that record afterwards.
  ri_pair_fit_gradient_density(r.pair_index, r.pair_values, r.dj_density, r.dj_fit, s.spins());
}

}  // namespace

int32_t ri_le_dft_scf(const LeDftRecords& r, const FunctionalDescriptor& functional, const double* constant,
                      LeDftEnergies* energies, int32_t restricted, int32_t na, int32_t nb, int32_t n, int32_t m,
                      double threshold, int32_t build_grid, int32_t iteration_limit) {
  const bool master = run_state.master != 0;
  Run s{r, functional, constant, energies, restricted, na, nb, n, m, threshold, build_grid, iteration_limit};
  const char* labels[] = {kIntegrals, kGrid, kScf};
  for (const char* label : labels) tim_section(label, '0');
  tim_section(kScf, '-');
  if (master) {
    std::printf("\n le-DFT:\n");
    std::printf(" it.       energy       energy change    g            x            time\n");
    std::fflush(stdout);
  }
  // The starting orbitals are made orthonormal before the first density is formed. A restricted
  // run has one set, so the beta orbitals are left alone.
  scf_orthonormalize_orbitals(r.overlap, r.ca, n);
  if (restricted == 0) scf_orthonormalize_orbitals(r.overlap, r.cb, n);
  const int64_t np = s.nn(), npar = scf_rotation_count(n, na, nb, restricted);
  // The history holds the preconditioner in front of the update pairs of at
  // least two passes.
  const int64_t limit = std::max(2, iteration_limit);
  const char* scratch[] = {r.dj_density, r.fj, r.dj_fit, r.scf_g, r.scf_x, r.scf_h};
  if (master) {
    // These sizes follow the order of scratch. The history takes one vector for the preconditioner
    // and two per update pair, 5 npar doubles at the smallest limit of 2; limit must be raised
    // here exactly as in iterate.
    const int64_t sizes[] = {2 * np, 3 * np, 3 * int64_t{m}, 3 * npar, npar, (2 * limit + 1) * npar};
    // A size of zero still gets one double, so each record exists even when there are no
    // rotations, for example without virtual orbitals.
    for (int k = 0; k < 6; ++k) rec_allocate(scratch[k], 8 * std::max<int64_t>(1, sizes[k]));
  }
  // LEDFT: the core Hamiltonian is T plus the fitted nuclear attraction.
  if (r.nuclear != nullptr) {
    // The attraction matrix is written over the core Hamiltonian of the one-electron integrals,
    // then T is added to it. This has to happen while the pair record still holds the fit
    // coefficients, hence before gradient_density.
    ri_pair_fit_coulomb(r.pair_index, r.pair_values, r.hamiltonian, r.nuclear, 1);
    if (master) scf_record_axpby(r.hamiltonian, r.hamiltonian, r.kinetic, 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(np));
  }
  const bool converged = iterate(s);
  // Uses the Fock matrices and canonical orbitals that the final pass left behind, so it has to
  // follow iterate.
  scf_energy_weighted_density(r.w, r.fa, r.fb, r.ca, r.cb, n, na, nb, restricted);
  gradient_density(s);
  if (master)
    for (int k = 5; k >= 0; --k) rec_free(scratch[k]);
  tim_section(kScf, '+');
  for (const char* label : labels) tim_section(label, 'r');
  return converged ? 1 : 0;
}

void ri_le_dft_coulomb_potential(const char* molecule, const char* fit_basis, const char* in, const char* out) {
  Molecule* mol = mol_read(1, molecule);
  Basis* fit = bas_read(1, fit_basis, mol);
  const int64_t M = fit->nfunc;
  // Only the master fills these; the other nodes pass null pointers but still join the metric
  // call. The product lands in its own vector and is written after the call, which is what lets
  // both record names be the same.
  std::vector<double> x, y;
  if (run_state.master) {
    x = read_vector(in, 0, M);
    y.assign(static_cast<size_t>(M), 0.0);
  }
  intd_fit_metric_apply(fit, run_state.master ? x.data() : nullptr, run_state.master ? y.data() : nullptr, 1);
  if (run_state.master) write_vector(out, 0, y);
  mem_release(fit);
  mem_release(mol);
}

void ri_le_dft_gradient(const char* molecule, const char* fit_basis, const char* fit, const char* nuclear_fit,
                        const char* gradient) {
  tim_section(kGradient, '0');
  tim_section(kGradient, '-');
  Molecule* mol = mol_read(1, molecule);
  Basis* basis = bas_read(1, fit_basis, mol);
  const int64_t M = basis->nfunc, ng = 3 * int64_t{mol->natom};
  std::vector<double> d, half, c, G;
  if (run_state.master) {
    d = read_vector(fit, 0, M);
    half = d;
    // Pairing d with d / 2 supplies the factor 1/2 of the two-centre term: for d = 0.8 the
    // diagonal product is 0.8 * 0.4 = 0.32, half of 0.64.
    vec_scale(half.data(), 0.5, M);
    // The current gradient is read first and written back at the end, so contributions made by
    // earlier steps are kept.
    G = read_vector(gradient, 0, ng);
    if (nuclear_fit != nullptr) c = read_vector(nuclear_fit, 0, M);
  }
  auto at = [](std::vector<double>& v) { return run_state.master ? v.data() : nullptr; };
  intd_fit_metric_gradient(at(G), at(d), at(half), basis, 1, 0.0);
  if (nuclear_fit != nullptr) intd_fit_nuclear_gradient(mol, basis, at(c), at(G));
  if (run_state.master) write_vector(gradient, 0, G);
  mem_release(basis);
  mem_release(mol);
  tim_section(kGradient, '+');
}

// ------------------------------------------------------------ the driver

namespace {

[[noreturn]] void refuse(const char* theory, const char* why) {
  run_fatal_stop_printf("\n theory %s: %s\n", theory, why);
}

// Every stop the evaluation would meet, before any integral.
void check_available(const char* theory, bool fitted_nuclei, const char* ecp, const ScfData& data,
                     const FunctionalDescriptor& f, const double* field, int32_t four, int32_t level) {
  // every relativistic level runs the scalar-relativistic energy of four=1;
  // the gradient is that of four=1 only (at four >= 2 the orbitals are the
  // spin-free ones, not those of the four-component Hamiltonian asked for)
  if (four >= 2 && level >= 1)
    job_stop_unavailable("theory", theory,
                         "the gradient of le-DFT at four >= 2 (its energy runs the spin-free Hamiltonian of four=1,"
                         " not the four-component one asked for)");
  if (level >= 2) job_stop_unavailable("theory", theory, "the analytic Hessian of le-DFT");
  if (data.nfit <= 0) refuse(theory, "the le-DFT method needs a fitting basis for its pair-local fit (key fit in group '$control')");
  if (!(f.exact_exchange == 0) || f.attenuation_length > 0)
    refuse(theory, "the le-DFT method takes functionals without exact exchange (functional=blyp, pbe, ... in"
                   " group '$dft')");
  if (f.functional_type < 0) refuse(theory, "the le-DFT method needs a density functional (group '$dft')");
  if (data.procedure != kScfProcedureBfgs)
    refuse(theory, "the le-DFT SCF takes quasi-Newton steps only (procedure=bfgs in group '$scf')");
  if (!fitted_nuclei) return;
  // Field values are examined on the master and the verdict is broadcast, so that all nodes take
  // the same branch and stop together.
  int32_t has_field = 0;
  if (run_state.master) has_field = field[0] != 0 || field[1] != 0 || field[2] != 0;
  msg_transfer(&has_field, 1, 1, 0, 'b');
  if (ecp != nullptr || has_field)
    refuse(theory, "the fitted nuclear attraction of LEDFT has no core potentials and no electric field"
                   " (LE1DFT keeps the full core Hamiltonian)");
}

// Filled by position, so the names must follow the member order of LeDftRecords. Case matters:
// "Da" and "Fa" are orbital-basis matrices, "da" and "fa" vectors over the fitting functions. The
// null nuclear entry is what makes the SCF keep the full core Hamiltonian.
LeDftRecords driver_records(bool fitted_nuclei) {
  return LeDftRecords{"S",   "H",    "T",    "IC",   "Cmnn", "Molecule", "Basis2", "Grid", "grid_W", "Ca",
                      "Cb",  "ea",   "eb",   "Da",   "Db",   "Fa",       "Fb",     "D",    "W",      "scfG",
                      "scfX", "scfH", "DJ",  "FJ",   "dJ",   fitted_nuclei ? "vmq" : nullptr,
                      "da",  "db",   "fa",   "fb",   "atomic_d"};
}

// The one-electron integrals and the pair-local fit with the nuclear
// potential on the fitting functions.
void prepare(const ScfData& d, const char* ecp, double* constant, double* nuclear_moments, const double* field,
             int32_t four) {
  // The records are created on the master before the set-up call that is handed their names: 4
  // bytes per atom and per atom pair, and 8 per fitting function.
  if (run_state.master) {
    rec_allocate("Kpr", 4 * int64_t{d.natom});
    rec_allocate("Krr", 4 * int64_t{d.natom} * d.natom);
    rec_allocate("vmq", 8 * int64_t{d.nfit});
  }
  const double cut = d.cutoff[0];
  intd_stv_records("Molecule", ecp, "Basis", "S", "H", "T", "Sxyz", nullptr, nullptr, nullptr, nullptr, constant,
                   field, nuclear_moments, four, cut);
  intd_coulomb_fit_setup("Molecule", "Basis", "Basis2", "QNN", "Kpr", "Krr", nullptr, "vmq", "IC", "Cmnn", nullptr,
                         nullptr, nullptr, nullptr, four, 0, cut, d.vcut[0]);
}

// The records of one geometry, newest first: every evaluation of an
// optimisation builds them again.
void release() {
  // The gradient still reads both records, so this may run only after it, or when the SCF has
  // failed.
  rec_free("Cmnn");
  rec_free("IC");
}

void gradient(const char* ecp, const ScfData& d, const FunctionalDescriptor& f, const double* field, int32_t four,
              bool fitted_nuclei) {
  const bool closed = d.restricted != 0 && d.na == d.nb;
  if (run_state.master) {
    const int64_t M = d.nfit;
    // The total fitted density is rebuilt from the spin parts because the SCF overwrote its own
    // copy with V d. The beta record is filled for a closed shell as well, so the sum needs no
    // extra factor.
    std::vector<double> a = read_vector("da", 0, M);
    const std::vector<double> b = read_vector("db", 0, M);
    for (int64_t k = 0; k < M; ++k) a[k] += b[k];
    write_vector("d", 0, a);
  }
  // With fitted nuclei the flag is 0 and the nuclear attraction derivative comes from the fitted
  // density in the next call; otherwise the flag is 1 and that call gets a null nuclear fit. The
  // attraction is thus counted once.
  jk_one_electron_gradient("Molecule", "Basis", ecp, "D", "W", "Gradient", field, 1, fitted_nuclei ? 0 : 1, four,
                           d.cutoff[0]);
  ri_le_dft_gradient("Molecule", "Basis2", "d", fitted_nuclei ? "d" : nullptr, "Gradient");
  // "Cmnn" holds the gradient density by now, not the fit coefficients, which ties this call to a
  // finished SCF.
  intd_coulomb_fit_gradient_records("Molecule", "Basis", "Basis2", nullptr, "Kpr", "Krr", "IC", "Cmnn", nullptr,
                                    nullptr, "Gradient", four, 0, d.cutoff[0], d.vcut[0]);
  dft_xc_gradient_fitted_records("Molecule", "Basis2", "Grid", "Gradient", "da", "db", "atomic_d", f, closed ? 1 : 0);
}

// The molecular-basis-function step after the SCF. Task MBF2 fits the
// orbital-pair densities with the whole Coulomb metric of the fitting basis
// (the pair-local fit is that of the ground density only): its factor goes
// to a record of the step's own, released after it.
void molecular_basis_step(const ScfData& d, const FunctionalDescriptor& f, int32_t four, int32_t level) {
  constexpr const char* kMetric = "mbf_V";
  // Level -1 does without the orbital-pair fit, so no metric factor is computed or stored for it.
  const bool pairs = level != -1;
  if (pairs) {
    Molecule* mol = mol_read(1, "Molecule");
    Basis* fit = bas_read(1, "Basis2", mol);
    const std::vector<double> factor = dft_fit_metric_factor(fit, d.invert);
    if (run_state.master) write_vector(kMetric, 0, factor);
    mem_release(mol);
  }
  dft_molecular_basis_step(d, f, 0, nullptr, four, level, {kMetric, d.invert, d.vcut[0]});
  if (pairs && run_state.master) rec_free(kMetric);
}

}  // namespace

void dft_le_dft_driver(const char* theory, const char* ecp, const char* orbital_file, const ScfData& data,
                       const FunctionalDescriptor& functional, const double* field, const char* options,
                       int32_t four, int32_t level, int32_t grid_adapt) {
  // The comparison is exact: any other theory name takes the path with the full core Hamiltonian.
  const bool fitted_nuclei = std::strcmp(theory, "LEDFT") == 0;
  check_available(theory, fitted_nuclei, ecp, data, functional, field, four, level);
  dft_note_spin_free_hamiltonian(theory, four);
  const int32_t hamiltonian = dft_spin_free_level(four);
  const int32_t grid_flag = dft_grid_build_flag(grid_adapt);
  double constant = 0, nuclear_moments[9] = {};
  prepare(data, ecp, &constant, nuclear_moments, field, hamiltonian);
  LeDftEnergies e{};
  const bool converged = ri_le_dft_scf(driver_records(fitted_nuclei), functional, &constant, &e, data.restricted,
                                       data.na, data.nb, data.nbasis, data.nfit, data.convergence[0], grid_flag,
                                       data.iterations[0]) != 0;
  // The pair records are freed before the convergence check, which may end the run; on success
  // they stay until the gradient is done.
  if (!converged) release();
  // The limit passed on is raised to 2 just as in the SCF, so it agrees with the number of passes
  // allowed there.
  scf_stop_unless_converged(converged, data.convergence[0], std::max(2, data.iterations[0]));
  dft_fitted_scf_report(data, e.e, nuclear_moments, orbital_file);
  if (four >= 2) dft_write_small_component_charge(data);
  ks_print_analysis(theory, options);
  if (level == 1) gradient(ecp, data, functional, field, hamiltonian, fitted_nuclei);
  release();
  // This step does not need the pair-local records, which are gone by now; it builds its own
  // metric factor where required.
  if (level < 0) molecular_basis_step(data, functional, hamiltonian, level);
}

}  // namespace kelvane
