/*
 * Computes the RI-MP2 energy, solves for the orbital response and builds the relaxed densities,
 * for a closed shell or an unrestricted reference. Both entry points pack their record names and
 * call run_cphf; Driver hides whether the three-index integrals are stored or recomputed. Data
 * travels through named records: the pair loops feed the Lagrangian "ri.Ya"/"ri.Yb" and the
 * right-hand side "ri.Z", solve_response turns "ri.Z" into "ri.X", and the final densities follow
 * from "ri.X". The order of steps is fixed, because the density, exchange and (m|no) scratch
 * records are overwritten by later steps.
 */
#include "ri/ri_mp2_cphf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/solvers.h"
#include "integrals/drivers/fit_half_transformed.h"
#include "integrals/drivers/fit_record_wrappers.h"
#include "linalg/vector.h"
#include "ri/ri_coulomb.h"
#include "ri/ri_mp2_contractions.h"
#include "ri/ri_mp2_density.h"
#include "ri/ri_mp2_pairs.h"
#include "integrals/drivers/ri_records.h"
#include "integrals/drivers/ri_transform.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"
#include "scf/scf_step.h"

namespace kelvane {

namespace {

constexpr const char* kMain = "RI-MP2 Calculation";
constexpr const char* kCphf = "CPHF Equations";
constexpr const char* kMnnToMno = "Transformation (m|nn) -> (m|no)";
constexpr const char* kMnoToMvo = "Transformation (m|no) -> (m|vo)";
constexpr const char* kEnergy = "RI-MP2 Energy";
constexpr const char* kMvoToMno = "Transformation (m|vo) -> (m|no)";
constexpr const char* kMnoToMnn = "Transformation (m|no) -> (m|nn)";
constexpr const char* kCoulomb = "Coulomb  Matrix";
constexpr const char* kExchange = "Exchange Matrix";
// The labels that run_cphf resets on entry and reports at the end in one loop; kMain and kCphf are
// handled separately.
constexpr const char* kStages[] = {kMnnToMno, kMnoToMvo, kEnergy, kMvoToMno, kMnoToMnn, kCoulomb, kExchange};

// Capacity of the solver's subspace. It sizes "ri.XK", "ri.YK", "ri.XY" and "ri.XZ" and bounds the
// loop in solve_response, so these must change together.
constexpr int32_t kMaxVectors = 25;

// The records of one spin.
struct Spin {
  // Mostly "ri." scratch records; c, e and dao name the caller's orbitals, orbital energies and
  // spin density. dn keeps one index on the molecular orbitals, while dao is a packed triangle
  // over the basis.
  const char *c, *e, *vmno, *rmoo, *rmv, *pmv, *qmv, *pmn, *diag, *y, *dmo, *wmo, *d0, *fn, *dn, *dao;
  // No = nc + na, so it also counts the nc orbitals left out of na. offset is where this spin's
  // occupied-virtual block starts inside a rotation vector.
  int32_t No, nv, na, offset;
};

using Section = RiTimedSection;

// Parameters of one run, with the operations that differ between stored and integral-direct runs.
// s[1] is filled for a closed shell too, but loops over spins stop at `spins`, which is then 1.
struct Driver {
  RiMp2Records r;
  int32_t nc, N, M, rel, gradient, spins;
  double cutoff;
  bool closed;
  // The stored three-centre integrals (layout "IMNN", values "VMNN") in
  // place of the integral-direct half transformation.
  const char *layout = nullptr, *values = nullptr;
  bool stored() const { return values != nullptr; }
  Spin s[2];
  // nn is the length of a packed triangle, N(N+1)/2, for example 10 for N = 4. nrot is the length
  // of one rotation vector over the spins in use.
  int64_t nn, nrot;

  // intd_half_transformed_coulomb_records with this run's integral source.
  void half(const char* rec1, const char* rec2, int32_t count, int32_t direction) const {
    // With direction 1 the (m|no) record rec1 is made from the coefficients in rec2; with
    // direction 0 rec1 is the input and is contracted into rec2.
    intd_half_transformed_coulomb_records(rec1, rec2, r.molecule, r.basis, r.fit_basis, r.owners, r.partners, 0,
                                          count, direction, rel, cutoff);
  }
  // The (m|no) record `out` of `count` columns of the coefficient record.
  void to_mno(const char* out, const char* coefficients, int32_t count) const {
    if (stored()) ri_transform_mnn_to_mno(out, layout, values, coefficients, 0, count, 1);
    else half(out, coefficients, count, 1);
  }
  // Rows 0 .. count - 1 of `y` gain the (m|nn) contraction of the (m|no)
  // record `mno`.
  void add_occupied_rows(const char* mno, const char* y, int32_t count) const {
    if (stored()) ri_contract_mno_with_mnn(mno, layout, values, y, 0, count);
    else half(mno, y, count, 0);
  }
  // "D" = the sum of the spin densities "Da" ("Db") (master).
  void total_density() const {
    // A closed shell has no separate beta density, so "Da" is added to itself: an element 0.3
    // becomes 0.6.
    if (run_state.master) scf_record_axpby(r.d, r.da, closed ? r.da : r.db, 1.0, 1.0, 0, 0, 0, int32_t(nn));
  }
  // The fitted Coulomb matrix of "D" into "ri.FJnn".
  void coulomb(bool report) const {
    Section sec(kCoulomb, report);
    if (stored()) {
      ri_coulomb_matrix("ri.FJnn", r.d, nullptr, layout, values, r.metric, nullptr);
      return;
    }
    // Three steps that share the record r.fit: project the density on the fitting functions,
    // multiply by the inverse metric in place, then expand the result into the matrix. The middle
    // step overwrites the projection, so the order cannot change.
    intd_fit_project_density_records(r.fit, r.d, r.molecule, r.basis, r.fit_basis, 1, rel, cutoff);
    scf_packed_times_block_records(r.metric, r.fit, r.fit, M, 1);
    intd_coulomb_from_fit_records("ri.FJnn", r.fit, r.molecule, r.basis, r.fit_basis, 1, rel, cutoff);
  }
  // "ri.Pmn" = the integrals (m|mu i) with the density of "ri.Dn" applied
  // on the orbital-basis index.
  void density_applied(const Spin& x) const {
    // The dense blocks hold the integrals over occupied and virtual orbitals separately. The first
    // call starts the record from the No occupied columns and the second adds the nv virtual ones
    // (last argument 1), so together they cover the full density without new integrals.
    ri_back_transform_mxo_to_mno(x.rmoo, x.pmn, x.vmno, x.dn, 0, x.No, x.No, 0);
    ri_back_transform_mxo_to_mno(x.rmv, x.pmn, x.vmno, x.dn, x.No, x.No, x.nv, 1);
  }
  // "ri.Fn" = -K of that density on the occupied orbitals.
  void exchange_columns(const Spin& x) const {
    if (stored()) {
      ri_fitted_exchange_columns_stored(x.fn, layout, values, x.pmn, r.metric, 0, x.No);
      return;
    }
    // Replaces the integrals in pmn by fit coefficients, whereas the stored branch leaves pmn
    // unchanged. Callers must rebuild pmn before using it as integrals again, as solve_response
    // and density_applied do.
    ri_apply_local_metric(x.pmn, r.metric, x.No);
    half(x.pmn, x.fn, x.No, 0);
    // The stored kernel already writes its result with the minus sign of exchange; the direct
    // contraction does not, so the sign is turned here.
    if (run_state.master) scf_record_axpby(x.fn, x.fn, nullptr, -1.0, 0.0, 0, 0, 0, x.No * N);
  }
};

// Declares the records of both spins even for a closed shell, so that free_master_records can
// release one fixed list.
void declare_master_records(const Driver& d) {
  if (!run_state.master) return;
  // At least one double is kept per vector, so the records still have a size when there are no
  // virtual orbitals and nrot is 0.
  const int64_t nn = d.nn, N = d.N, nrot = std::max<int64_t>(1, d.nrot);
  auto declare = [](const char* name, int64_t doubles) { rec_allocate(name, 8 * doubles); };
  for (const char* n : {"ri.Da", "ri.Db", "ri.Wa", "ri.Wb"}) declare(n, nn);
  declare("ri.pa", N);
  declare("ri.pb", N);
  declare("ri.Ya", N * N);
  declare("ri.Yb", N * N);
  declare("ri.D0a", nn);
  declare("ri.D0b", nn);
  for (const char* n : {"ri.X", "ri.Z", "ri.A"}) declare(n, nrot);
  declare("ri.XK", kMaxVectors * nrot);
  declare("ri.YK", kMaxVectors * nrot);
  declare("ri.XY", kMaxVectors * kMaxVectors);
  declare("ri.XZ", kMaxVectors);
  declare("ri.FJnn", nn);
  for (const char* n : {"ri.Fna", "ri.Fnb", "ri.Dna", "ri.Dnb"}) declare(n, N * N);
  // corr_rimp2_cphf passes this name as rec.dj; a direct run gets that record from its caller
  // instead, so it is neither declared nor freed here.
  if (d.stored()) declare("ri.D0", nn);
  // Zero starts for what is read before it is written.
  std::vector<double> zero(static_cast<size_t>(std::max<int64_t>(N * N, nrot)), 0.0);
  // The pair densities and Y are accumulated over several steps, which makes the zero start part
  // of the result and not just tidiness.
  for (const char* n : {"ri.pa", "ri.pb"}) scf_write_doubles(n, 0, zero.data(), N);
  for (const char* n : {"ri.Ya", "ri.Yb"}) scf_write_doubles(n, 0, zero.data(), N * N);
  scf_write_doubles("ri.X", 0, zero.data(), nrot);
  scf_write_doubles("ri.Z", 0, zero.data(), nrot);
}

void free_master_records(const Driver& d) {
  if (!run_state.master) return;
  // Exact reverse of the order of declaration; a record added to one list needs its mirror place
  // in the other.
  if (d.stored()) rec_free("ri.D0");
  for (const char* n : {"ri.Dnb", "ri.Dna", "ri.Fnb", "ri.Fna", "ri.FJnn", "ri.XZ", "ri.XY", "ri.YK", "ri.XK",
                        "ri.A", "ri.Z", "ri.X", "ri.D0b", "ri.D0a", "ri.Yb", "ri.Ya", "ri.pb", "ri.pa", "ri.Wb",
                        "ri.Wa", "ri.Db", "ri.Da"})
    rec_free(n);
}

// When the start of the subspace solver keeps no vector (the preconditioned
// right-hand side is already below the threshold) the diagonal solution
// -A Z is the response.
void diagonal_response(int64_t nrot) {
  if (!run_state.master || nrot == 0) return;
  std::vector<double> a(nrot), z(nrot);
  scf_read_doubles("ri.A", 0, a.data(), nrot);
  scf_read_doubles("ri.Z", 0, z.data(), nrot);
  // "ri.A" holds factors to multiply by, not denominators: a = 0.5 and z = 0.02 give x = -0.01.
  for (int64_t k = 0; k < nrot; ++k) z[k] = -a[k] * z[k];
  scf_write_doubles("ri.X", 0, z.data(), nrot);
}

// Steps 13 and 14: the response equations in a subspace of at most 25
// vectors.
void solve_response(Driver& d, double threshold, int32_t na_all, int32_t nb_all, int32_t restricted) {
  const int32_t nrot = static_cast<int32_t>(d.nrot);
  // thr is a copy because the solver takes it by address; the warning at the end prints the
  // caller's own threshold.
  double xnorm = 0, g = 0, thr = threshold;
  int32_t nsub = 0, nnew = 0;
  scf_diagonal_preconditioner("ri.A", nullptr, d.r.ea, d.r.eb, 0.1, 0, d.N, na_all, nb_all, restricted, 0);
  // This first call turns the right-hand side into a starting vector. nnew tells whether one was
  // kept, and nsub is then used as the slot of the newest vector.
  corr_subspace_linear_step("ri.X", "ri.Z", "ri.XK", "ri.YK", "ri.A", "ri.XY", "ri.XZ", &xnorm, &g, &thr, nullptr,
                            &nsub, &nnew, 1, nrot);
  tim_section(kCphf, '-');
  if (run_state.master) {
    std::printf(" CPHF Equations:\n");
    std::fflush(stdout);
  }
  if (nnew == 0) diagonal_response(d.nrot);
  int32_t passes = 0;
  // The highest slot worked on is 23, the 24th vector, which leaves the last of the 25 slots for a
  // vector appended by the final solver step.
  while (nnew != 0 && nsub <= kMaxVectors - 2) {
    const int32_t k = nsub;
    for (int32_t q = 0; q < d.spins; ++q) {
      const Spin& x = d.s[q];
      // Vector k starts k * nrot doubles into "ri.XK", and the spin's block lies x.offset further:
      // nrot = 37, k = 2 and a beta offset of 21 give 95. The same offset addresses "ri.YK" below.
      ri_rotation_density("ri.XK", x.dn, x.dao, x.c, d.N, x.No, int32_t(int64_t{k} * nrot + x.offset));
    }
    // The caller's "Da" and "Db" serve as scratch for the trial densities, so the total can be
    // formed once the loop over spins has filled them.
    d.total_density();
    d.coulomb(false);
    for (int32_t q = 0; q < d.spins; ++q) {
      Section sec(kMnnToMno, false);
      // The density columns take the place of orbital coefficients here, so pmn holds the
      // integrals with the trial density applied. The exchange kernel below combines them with the
      // plain integrals in vmno, adding both cross terms.
      d.to_mno(d.s[q].pmn, d.s[q].dn, d.s[q].No);
    }
    for (int32_t q = 0; q < d.spins; ++q) {
      const Spin& x = d.s[q];
      Section sec(kExchange, false);
      ri_exchange_response_columns(x.fn, x.c, x.vmno, x.pmn, d.r.metric, x.No);
    }
    for (int32_t q = 0; q < d.spins; ++q) {
      const Spin& x = d.s[q];
      const int32_t off = int32_t(int64_t{k} * nrot + x.offset);
      // Forms the product of the response matrix with the trial vector: first the Coulomb and
      // exchange part goes into the slot, then the orbital-energy gap times the trial vector is
      // added on top.
      ri_fock_response_ov("ri.YK", x.fn, "ri.FJnn", x.c, 1.0, d.N, x.No, off, 0);
      ri_add_gap_term("ri.YK", "ri.XK", x.e, x.No, x.nv, off);
    }
    corr_subspace_linear_step("ri.X", "ri.Z", "ri.XK", "ri.YK", "ri.A", "ri.XY", "ri.XZ", &xnorm, &g, &thr,
                              nullptr, &nsub, &nnew, 1, nrot);
    ++passes;
    const double t = tim_section(kCphf, 'c');
    if (run_state.master) {
      std::printf(" subspace %2d: g = %12.8lf, time = %7.1lf\n", nsub, g, t);
      std::fflush(stdout);
    }
  }
  // A nonzero nnew at this point means that the subspace is full, not that the equations
  // converged. The run goes on with the latest "ri.X" and just prints a warning.
  if (nnew != 0 && run_state.master) {
    std::printf(" warning: the RI-MP2 orbital response stopped after %d passes (%d subspace vectors) with g = %.3e"
                " above %.3e; the last solution is used\n",
                passes, kMaxVectors - 1, g, threshold);
    std::fflush(stdout);
  }
  tim_section(kCphf, '+');
  tim_section(kCphf, 'r');
}

// The driver on either integral source (layout and values null: integral-
// direct).
void run_cphf(const RiMp2Records& rec, const char* layout, const char* values, double* energy, int32_t nc,
              int32_t na, int32_t nb, int32_t N, int32_t restricted, int32_t M, int32_t relativistic,
              int32_t gradient, double cutoff, double gap_threshold, double response_threshold) {
  for (const char* label : kStages) tim_section(label, '0');
  tim_section(kCphf, '0');
  tim_section(kMain, '0');
  tim_section(kMain, '-');
  // With restricted set, one spin is computed and doubled, which holds only for equal occupations.
  // The check stands before any record is declared, so nothing has to be released.
  if (restricted != 0 && na != nb) {
    if (run_state.master)
      std::printf("\n RI-MP2 with orbital response needs a closed-shell or an unrestricted reference"
                  " (restrict=0); a restricted open shell is not handled\n");
    run_fatal_stop();
  }
  Driver d{};
  d.r = rec;
  d.layout = layout;
  d.values = values;
  d.nc = nc;
  d.N = N;
  d.M = M;
  d.rel = relativistic;
  d.gradient = gradient;
  d.cutoff = cutoff;
  d.closed = restricted != 0;
  d.spins = d.closed ? 1 : 2;
  d.nn = int64_t{N} * (N + 1) / 2;
  const int32_t Na = nc + na, Nb = nc + nb, va = N - Na, vb = N - Nb;
  // The name of the (m|no) record depends on the source: a stored run uses a private one, freed at
  // the end, while a direct gradient run leaves "VmnoA" behind as a result.
  d.s[0] = {rec.ca,    rec.ea,    d.stored() ? "ri.Rmna" : "VmnoA", "ri.Rmaa", "ri.Rmva", "ri.Pmva", "ri.Qmva",
            "ri.Pmna", "ri.pa",   "ri.Ya",
            "ri.Da", "ri.Wa", "ri.D0a", "ri.Fna", "ri.Dna", rec.da, Na, va, na, 0};
  d.s[1] = {rec.cb,    rec.eb,    d.stored() ? "ri.Rmnb" : "VmnoB", "ri.Rmbb", "ri.Rmvb", "ri.Pmvb", "ri.Qmvb",
            "ri.Pmnb", "ri.pb",   "ri.Yb",
            "ri.Db", "ri.Wb", "ri.D0b", "ri.Fnb", "ri.Dnb", rec.db, Nb, vb, nb, Na * va};
  // Alpha rotations come first and beta ones follow. With N = 10, Na = 3 and Nb = 2, alpha has 3 *
  // 7 = 21 elements, beta starts at 21 with 2 * 8 = 16, and nrot is 37.
  d.nrot = int64_t{Na} * va + (d.closed ? 0 : int64_t{Nb} * vb);
  // A closed shell is carried as one spin: the 0.5 goes into the density and right-hand-side
  // terms, and the 2.0 restores the total of both spins in the final densities.
  const double scale = d.closed ? 0.5 : 1.0, final_scale = d.closed ? 2.0 : 1.0;
  const int32_t V = static_cast<int32_t>(d.nn);

  // 1. The (m|no) records of the occupied orbitals.
  {
    Section sec(kMnnToMno, true);
    // These records stay in use after the transformation: later steps take their fitting lists as
    // the template for new (m|no) records.
    for (int32_t q = 0; q < d.spins; ++q) d.to_mno(d.s[q].vmno, d.s[q].c, d.s[q].No);
  }
  // 2. The master's record set.
  declare_master_records(d);
  // 3. Dense (m|xo) blocks.
  {
    Section sec(kMnoToMvo, true);
    for (int32_t q = 0; q < d.spins; ++q) {
      const Spin& x = d.s[q];
      // Splits the orbital index into No occupied and nv virtual columns. The virtual part feeds
      // the pair loops, and both parts are needed again by density_applied, so they live until the
      // end.
      ri_transform_mno_to_mvo(x.rmoo, x.vmno, x.c, 0, x.No, x.No);
      ri_transform_mno_to_mvo(x.rmv, x.vmno, x.c, x.No, x.No, x.nv);
    }
  }
  // 4. The pair energies.
  {
    Section sec(kEnergy, true);
    if (d.closed) {
      double e_os = 0, e_ss = 0;
      ri_mp2_pair_loop_a("ri.Rmva", "ri.Pmva", "ri.Qmva", rec.metric, rec.pmm, rec.ea, "ri.pa", &e_os, &e_ss, nc, na,
                         va, M);
      // The energy is updated on the master alone; on other nodes *energy keeps the value it came
      // in with.
      if (run_state.master) {
        const double e2 = e_os + e_ss;
        *energy += e2;
        // The same-spin sum covers alpha-alpha and beta-beta pairs, which are equal here, so one
        // of them is half: e_ss = -0.04 prints E2aa = -0.02.
        std::printf(" E2aa = %15.8lf\n E2ab = %15.8lf\n E2   = %15.8lf\n E    = %15.8lf\n", e_ss / 2, e_os, e2,
                    *energy);
      }
    } else {
      double ha = 0, eaa = 0, hb = 0, ebb = 0;
      ri_mp2_pair_loop_b("ri.Rmvb", "ri.Rmva", "ri.Pmva", "ri.Qmva", rec.metric, rec.pmm, rec.eb, rec.ea, "ri.pa",
                         &ha, &eaa, nc, nb, na, vb, va, M, 0);
      // Second pass with the spins exchanged, giving the beta quantities. The opposite-spin energy
      // arrives in two parts, one per pass, and is ha + hb.
      ri_mp2_pair_loop_b("ri.Rmva", "ri.Rmvb", "ri.Pmvb", "ri.Qmvb", rec.metric, rec.pmm, rec.ea, rec.eb, "ri.pb",
                         &hb, &ebb, nc, na, nb, va, vb, M, 1);
      if (run_state.master) {
        const double e2 = eaa + ha + ebb + hb;
        *energy += e2;
        std::printf(" E2aa = %15.8lf\n E2bb = %15.8lf\n E2ab = %15.8lf\n E2   = %15.8lf\n E    = %15.8lf\n", eaa,
                    ebb, ha + hb, e2, *energy);
      }
    }
    std::fflush(stdout);
  }
  // 5, 6. The Lagrangian intermediate Y.
  for (int32_t q = 0; q < d.spins; ++q) {
    const Spin& x = d.s[q];
    {
      Section sec(kMvoToMno, true);
      // Besides making pmn, this adds the virtual rows of Y; add_occupied_rows then supplies rows
      // 0 to No - 1. For No = 3 and N = 10 these are rows 3 to 9 first, then 0 to 2.
      ri_transform_mvo_to_mno(x.pmv, x.pmn, x.vmno, x.c, x.y, 0, x.No, x.nv);
    }
    Section sec(kMnoToMnn, true);
    d.add_occupied_rows(x.pmn, x.y, x.No);
  }
  // 7. Unrelaxed densities and the right-hand side.
  for (int32_t q = 0; q < d.spins; ++q) {
    const Spin& x = d.s[q];
    ri_mp2_relaxed_density_terms(x.dmo, x.wmo, "ri.Z", x.y, x.diag, x.c, x.e, scale, gap_threshold, N, nc, x.na,
                                 x.offset);
  }
  // Makes both forms of the density: dao enters the Coulomb matrix through the total, dn enters
  // the exchange through density_applied.
  for (int32_t q = 0; q < d.spins; ++q) ri_back_transform_density(d.s[q].dmo, d.s[q].dn, d.s[q].dao, d.s[q].c, N);
  // 8. The Coulomb matrix of the correlation density.
  d.total_density();
  d.coulomb(true);
  // 9, 10. Its exchange columns.
  for (int32_t q = 0; q < d.spins; ++q) {
    Section sec(kMvoToMno, false);
    d.density_applied(d.s[q]);
  }
  {
    Section sec(kExchange, true);
    for (int32_t q = 0; q < d.spins; ++q) d.exchange_columns(d.s[q]);
  }
  // 11. The two-electron term of the correlation density.
  for (int32_t q = 0; q < d.spins; ++q) {
    const Spin& x = d.s[q];
    // Adds to the right-hand side left by step 7 (last argument 1), while the solver starts a
    // fresh slot with 0. It must be complete before solve_response reads "ri.Z".
    ri_fock_response_ov("ri.Z", x.fn, "ri.FJnn", x.c, -1.0, N, x.No, x.offset, 1);
    ri_fock_response_oo(x.wmo, x.fn, "ri.FJnn", x.c, -1.0, N, x.No);
  }
  // 12 - 14. The orbital response.
  solve_response(d, response_threshold, Na, Nb, restricted);
  // 15 - 17. The relaxed densities.
  for (int32_t q = 0; q < d.spins; ++q) {
    const Spin& x = d.s[q];
    ri_mp2_relax_density(x.dmo, x.wmo, "ri.X", x.e, N, x.No, x.offset);
    // From here dn and dao describe the rotation "ri.X" alone. The two-electron term of the
    // unrelaxed part is already in W from step 11 and must not be counted again.
    ri_rotation_density("ri.X", x.dn, x.dao, x.c, N, x.No, x.offset);
  }
  d.total_density();
  d.coulomb(false);
  for (int32_t q = 0; q < d.spins; ++q) {
    Section sec(kMvoToMno, false);
    d.density_applied(d.s[q]);
  }
  for (int32_t q = 0; q < d.spins; ++q) {
    Section sec(kExchange, false);
    d.exchange_columns(d.s[q]);
  }
  for (int32_t q = 0; q < d.spins; ++q) {
    const Spin& x = d.s[q];
    ri_fock_response_oo(x.wmo, x.fn, "ri.FJnn", x.c, 1.0, N, x.No);
    // rec.w, rec.d and rec.dj are shared by both spins, so q tells these kernels which spin they
    // are given.
    ri_energy_weighted_density_ao(x.wmo, rec.w, x.c, final_scale, N, q);
    ri_mp2_final_densities(x.dmo, x.dao, rec.d, x.d0, rec.dj, x.c, final_scale, N, x.No, q);
  }
  // 18. The gradient densities: over the stored integrals they replace
  // "VMNN" (the Coulomb part of the SCF and relaxed total densities, then the
  // exchange part carried back from the occupied orbitals).
  if (gradient && d.stored()) {
    {
      Section sec(kCoulomb, false);
      // Input and output are the same record, so the integrals are gone after this call. The
      // exchange part below can still be formed because it starts from vmno.
      ri_coulomb_gradient_density_stored(rec.dj, rec.d, layout, values, values, rec.pmm, rec.metric, 1);
    }
    {
      Section sec(kExchange, false);
      for (int32_t q = 0; q < d.spins; ++q) {
        const Spin& x = d.s[q];
        // The kernel works with 2 d_b - d_a: elements 1.03 in rec.d and 1.00 in rec.dj give 1.06.
        // A closed shell passes total densities, an unrestricted run those of one spin. The final
        // 0 makes it start pmn afresh.
        if (d.closed) ri_exchange_gradient_density(rec.dj, rec.d, x.pmn, x.vmno, rec.pmm, rec.metric, x.No, 0);
        else ri_exchange_gradient_density(x.d0, x.dao, x.pmn, x.vmno, rec.pmm, rec.metric, x.No, 0);
      }
    }
    {
      Section sec(kMvoToMno, false);
      for (int32_t q = 0; q < d.spins; ++q) {
        const Spin& x = d.s[q];
        // Adds the pair part on top of the exchange part, in place. pmv still holds what the pair
        // loops left, which is why it is not freed earlier.
        ri_back_transform_mxo_to_mno(x.pmv, x.pmn, x.pmn, x.c, x.No, x.No, x.nv, 1);
      }
    }
    Section sec(kMnoToMnn, false);
    for (int32_t q = 0; q < d.spins; ++q)
      ri_transform_mno_to_mnn(d.s[q].pmn, layout, values, d.s[q].c, 0, d.s[q].No, 1);
  } else if (gradient) {
    // Puts 2 D - D0 in the second triangle of rec.dj, behind D0 in the first, so both are fitted
    // in one pass. The record must therefore hold 2 nn doubles.
    if (run_state.master) scf_record_axpby(rec.dj, rec.d, rec.dj, 2.0, -1.0, V, 0, 0, V);
    {
      Section sec(kCoulomb, false);
      intd_fit_project_density_records(rec.fit, rec.dj, rec.molecule, rec.basis, rec.fit_basis, 2, relativistic,
                                       cutoff);
      scf_packed_times_block_records(rec.metric, rec.fit, rec.fit, M, 2);
      scf_packed_outer_product_record(rec.pmm, rec.fit, -0.5, 1.0, M, 2);
    }
    {
      Section sec(kExchange, false);
      for (int32_t q = 0; q < d.spins; ++q) {
        const Spin& x = d.s[q];
        if (d.closed) ri_exchange_gradient_density(rec.dj, rec.d, x.pmn, x.vmno, rec.pmm, rec.metric, x.No, 0);
        else ri_exchange_gradient_density(x.d0, x.dao, x.pmn, x.vmno, rec.pmm, rec.metric, x.No, 0);
      }
    }
    if (run_state.master) {
      // Rearranges rec.dj to D followed by D0; D0 is moved before D overwrites it. The exchange
      // step above reads D0 from the first triangle, so this has to wait until it is done.
      scf_record_axpby(rec.dj, rec.dj, nullptr, 1.0, 0.0, V, 0, 0, V);
      scf_record_axpby(rec.dj, rec.d, nullptr, 1.0, 0.0, 0, 0, 0, V);
      // Half the difference of the two fits leaves the fit of D - D0 in the second block: with
      // fits 1.0 for D0 and 1.2 for 2 D - D0, it becomes 0.1.
      scf_record_axpby(rec.fit, rec.fit, rec.fit, 0.5, -0.5, M, M, 0, M);
    }
    Section sec(kMvoToMno, false);
    for (int32_t q = 0; q < d.spins; ++q) {
      const Spin& x = d.s[q];
      // Reuses the integral record for the finished three-index density, which is possible now
      // that the exchange step has read the integrals for the last time.
      ri_copy_mno_record(x.vmno, x.pmn, x.No);
      ri_back_transform_mxo_to_mno(x.pmv, x.vmno, x.vmno, x.c, x.No, x.No, x.nv, 1);
    }
  }
  // 19. Release, newest first.
  for (int32_t q = d.spins - 1; q >= 0; --q) rec_free(d.s[q].pmn);
  for (int32_t q = d.spins - 1; q >= 0; --q) rec_free(d.s[q].pmv);
  for (int32_t q = d.spins - 1; q >= 0; --q) {
    rec_free(d.s[q].rmv);
    rec_free(d.s[q].rmoo);
  }
  free_master_records(d);
  // After a direct gradient run the vmno records hold the three-index densities and are left for
  // the caller; otherwise they are scratch.
  if (!gradient || d.stored())
    for (int32_t q = d.spins - 1; q >= 0; --q) rec_free(d.s[q].vmno);
  for (const char* label : kStages) tim_section(label, 'r');
  tim_section(kMain, '+');
  tim_section(kMain, 'r');
}

}  // namespace

void ri_mp2_cphf(const RiMp2Records& rec, double* energy, int32_t nc, int32_t na, int32_t nb, int32_t N,
                 int32_t restricted, int32_t M, int32_t relativistic, int32_t gradient, double cutoff,
                 double gap_threshold, double response_threshold) {
  run_cphf(rec, nullptr, nullptr, energy, nc, na, nb, N, restricted, M, relativistic, gradient, cutoff,
           gap_threshold, response_threshold);
}

void corr_rimp2_cphf(const char* layout, const char* values, const char* metric, const char* pmm, const char* ca,
                     const char* cb, const char* ea, const char* eb, const char* da, const char* db, const char* d,
                     const char* w, double* energy, int32_t nc, int32_t na, int32_t nb, int32_t N,
                     int32_t restricted, int32_t M, int32_t gradient, double gap_threshold,
                     double response_threshold) {
  // The null fields (molecule, basis sets, shell lists and fit) are used just by the direct
  // branches, as are the 0 and 0.0 passed below for relativistic and cutoff. A new stored branch
  // must not touch them.
  const RiMp2Records rec{nullptr, nullptr, nullptr, nullptr, nullptr, metric, pmm, nullptr, ca, cb, ea, eb,
                         da,      db,      d,       w,       "ri.D0"};
  run_cphf(rec, layout, values, energy, nc, na, nb, N, restricted, M, 0, gradient, 0.0, gap_threshold,
           response_threshold);
}

}  // namespace kelvane
