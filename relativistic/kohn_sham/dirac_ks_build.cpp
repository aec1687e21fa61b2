// Set-up and Fock build of the Dirac-Coulomb Kohn-Sham SCF.
#include <cmath>
#include <cstdio>
#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "dft/kohn_sham/ks_xc.h"
#include "input/options.h"
#include "integrals/drivers/dirac_one_electron.h"
#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/fock/nuclear_repulsion.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "relativistic/kohn_sham/dirac_ks.h"
#include "relativistic/kohn_sham/dirac_ks_support.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Prepares the one-electron records and the metric factor, then turns density records into
// two-electron matrices, one Fock build per call. dc_ks_build sends a negative iteration to set_up
// and other values to fock_build. The two share nothing in memory: fock_build reads "invA", so a
// set-up call has to come first. Within a build the density is projected on the fit basis, solved
// for fit coefficients, used on the grid for exchange and correlation, and the resulting fitted
// potential is contracted back to matrices. A restricted run with unequal na and nb is treated as
// open shell.
bool closed_shell(const ScfData& data) { return data.restricted != 0 && data.na == data.nb; }


// S has to be computed before V, because the small block of "H0" takes its shift from S_SS.
void set_up(const DcStructures& s, const ScfData& data) {
  const bool master = run_state.master != 0;
  const int32_t N = data.nbasis;
  const int64_t P = dc_packed(N);
  const double c = s.basis->speed_of_light, thr = data.cutoff[0];
  const double enn = jk_nuclear_repulsion(nullptr, nullptr, s.mol->xyz, s.mol->charge, s.mol->natom);
  if (master) dc_write_double("Enn", enn);

  std::vector<double> S(static_cast<size_t>(2 * P), 0.0), work(static_cast<size_t>(N) * N, 0.0);
  intd_overlap_dirac(S.data(), s.basis, 2, thr);
  if (master) scf_write_doubles("S", 0, S.data(), 2 * P);
  // The driver's coupling matrix is c <chi_row|p^2/2|phi_column>; the record
  // keeps its transpose, row a small-component function.
  intd_kinetic_dirac(work.data(), s.basis, 2, thr);
  if (master) {
    std::vector<double> B(work.size());
    for (int32_t l = 0; l < N; ++l)
      for (int32_t k = 0; k < N; ++k) B[static_cast<size_t>(k) * N + l] = work[static_cast<size_t>(l) * N + k];
    scf_write_doubles("H0", 2 * P, B.data(), static_cast<int64_t>(N) * N);
  }
  std::vector<double> V(static_cast<size_t>(2 * P), 0.0);
  intd_nuclear_attraction_dirac(V.data(), s.basis, s.mol, 2, thr);
  if (master) {
    // The offset P skips the large block, so the shift reaches V_SS alone. This puts the energy
    // zero at the rest energy; the coupling block behind 2P is not touched.
    vec_axpy(V.data() + P, S.data() + P, -2.0 * c * c, P);
    scf_write_doubles("H0", 0, V.data(), 2 * P);
  }

  tim_section("Inversion of V-Matrix", '0');
  tim_section("Inversion of V-Matrix", '-');
  // The factorisation takes nothing but the fit basis, so it does not change with the density and
  // one call serves the solves of all later passes.
  dc_factor_fit_metric(s.fit, "Dirac-Coulomb Kohn-Sham");
  tim_section("Inversion of V-Matrix", '+');
  tim_section("Inversion of V-Matrix", 'r');
}

// The arrays are filled on the master and stay empty elsewhere, where null pointers go to the
// drivers. The driver calls themselves stand outside the master tests because every node takes
// part in them.
void fock_build(DcStructures& s, const ScfData& data, const FunctionalDescriptor& functional, int32_t rebuild,
                int32_t iteration) {
  const bool master = run_state.master != 0;
  const bool closed = closed_shell(data);
  const int32_t N = data.nbasis, m = s.fit->nfunc, sets = closed ? 1 : 2;
  const int64_t P = dc_packed(N);
  const double thr = data.cutoff[0];

  // Fit of each spin's density: V d_s = t_s.
  std::vector<double> D, t, fit, atomic, factor;
  // An open shell holds four packed blocks in D: alpha large, alpha small, beta large, beta small.
  // With N = 10, P = 55 and they start at 0, 55, 110 and 165.
  if (master) {
    D = dc_read("Da", 0, 2 * P);
    if (!closed) {
      D.resize(static_cast<size_t>(4 * P));
      scf_read_doubles("Db", 0, D.data() + 2 * P, 2 * P);
    }
    t.assign(static_cast<size_t>(2 * m), 0.0);
    atomic = dc_read("atomic_d", 0, m);
    factor = dc_read("invA", 0, dc_packed(m));
  }
  tim_section("Coulomb-type Integrals", '-');
  intd_fit_project_density_dirac(master ? D.data() : nullptr, master ? t.data() : nullptr, s.basis, s.fit, sets, 2,
                                 thr);
  tim_section("Coulomb-type Integrals", '+');
  if (master) {
    // With one set the projection covers a single spin, but the solve below takes two right-hand
    // sides, so the beta half must be filled first.
    if (closed) vec_copy(t.data() + m, t.data(), m);
    fit.assign(static_cast<size_t>(3 * m), 0.0);  // da, db, d
    la_ldlt_solve(factor.data(), fit.data(), t.data(), m, 2);
    vec_copy(fit.data() + 2 * m, fit.data(), m);
    vec_axpy(fit.data() + 2 * m, fit.data() + m, 1.0, m);
    // Since V d = t_a + t_b, this is (1/2) d^T V d, the Coulomb energy of the total fitted
    // density.
    const double ej = 0.5 * vec_dot(t.data(), fit.data() + 2 * m, m) + 0.5 * vec_dot(t.data() + m, fit.data() + 2 * m, m);
    scf_write_doubles("da", 0, fit.data(), m);
    scf_write_doubles("db", 0, fit.data() + m, m);
    scf_write_doubles("d", 0, fit.data() + 2 * m, m);
    dc_write_double("EJ", ej);
  }
  const double* da = master ? fit.data() : nullptr;
  const double* db = master ? fit.data() + m : nullptr;
  const double* at = master ? atomic.data() : nullptr;

  // Grid, weights, exchange-correlation energy and potential. A grid that
  // was never constructed is built whatever the flag says.
  const bool build = rebuild != 0 || !ks_grid_is_constructed(s.grid);
  if (build) {
    ks_grid_adapt(s.mol, s.fit, s.grid, da, db, at, functional, closed ? 1 : 0, 1);
    if (master) {
      grid_write("Grid", s.grid);
      std::printf(" grid: %8d\n", s.grid->npoints[0]);
      std::fflush(stdout);
    }
  }
  // Sized after the grid step, since a rebuild can change the number of points.
  std::vector<double> w;
  if (master) w.assign(static_cast<size_t>(s.grid->npoints[0]), 0.0);
  // Iteration 0 computes the weights even on a kept grid, so that "grid_W" matches it before later
  // passes read the record back.
  if (iteration == 0 || build) {
    ks_grid_weights(s.mol, s.fit, s.grid, master ? w.data() : nullptr, at, 1);
    if (master) scf_write_doubles("grid_W", 0, w.data(), s.grid->npoints[0]);
  } else if (master) {
    scf_read_doubles("grid_W", 0, w.data(), s.grid->npoints[0]);
  }
  std::vector<double> v;
  if (master) v.assign(static_cast<size_t>(2 * m), 0.0);
  double ex = 0, ec = 0;
  ks_xc_energy_potential(s.mol, s.fit, s.grid, master ? w.data() : nullptr, da, db, master ? v.data() : nullptr,
                         master ? v.data() + m : nullptr, &ex, &ec, functional, closed ? 1 : 0, 1);

  // Potential coefficients f_s = V^-1 v_s + d and the two-electron matrices.
  std::vector<double> f, G;
  if (master) {
    dc_write_double("Ex", ex);
    dc_write_double("Ec", ec);
    f.assign(static_cast<size_t>(2 * m), 0.0);
    la_ldlt_solve(factor.data(), f.data(), v.data(), m, 2);
    // Both spins receive the total d, because the Coulomb potential does not depend on spin; what
    // differs between fa and fb is the exchange-correlation part V^-1 v_s.
    vec_axpy(f.data(), fit.data() + 2 * m, 1.0, m);
    vec_axpy(f.data() + m, fit.data() + 2 * m, 1.0, m);
    scf_write_doubles("fa", 0, f.data(), m);
    scf_write_doubles("fb", 0, f.data() + m, m);
    G.assign(static_cast<size_t>(sets * 2 * P), 0.0);
  }
  tim_section("Coulomb-type Integrals", '-');
  intd_coulomb_from_fit_dirac(master ? G.data() : nullptr, master ? f.data() : nullptr, s.basis, s.fit, sets, 2, thr);
  tim_section("Coulomb-type Integrals", '+');
  if (master) {
    // These records hold the two-electron part alone; "H0" and its coupling block are not added
    // here. A closed shell has one set in G, so the same matrix goes to "Fb".
    scf_write_doubles("Fa", 0, G.data(), 2 * P);
    scf_write_doubles("Fb", 0, G.data() + (closed ? 0 : 2 * P), 2 * P);
    // The record holds the counts of Fock builds and of response builds.
    int32_t counts[2] = {0, 0};
    // Both counters are read and written back together, so the second keeps its value while the
    // first goes up. Without a record both start from zero.
    if (rec_exists("NevalF")) rec_read("NevalF", 0, counts, sizeof counts);
    ++counts[0];
    rec_write("NevalF", 0, counts, sizeof counts);
  }
}

}  // namespace

void dc_ks_build(const ScfData& data, const FunctionalDescriptor& functional, int32_t rebuild, int32_t iteration) {
  DcStructures s;
  if (iteration < 0) set_up(s, data);
  else fock_build(s, data, functional, rebuild, iteration);
}

}  // namespace kelvane
