/*
 * Computes the MP2 energy with pair-fitted integrals, then the relaxed densities and, on request,
 * the gradient densities. Data pass between the steps through named records, several of which are
 * reused with new contents, so the order of the steps in run_driver is binding. The transformed
 * fit blocks give the energy and the Lagrangian; these give the right-hand side of the response
 * equations, whose solution relaxes the density. A robust variant adds the stored three-centre
 * integrals to correct the fit, and both variants run through the same driver.
 */
#include "ri/ri_le_mp2.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "correlation/solvers.h"
#include "integrals/drivers/fit_stored_coulomb.h"
#include "ri/ri_coulomb.h"
#include "ri/ri_mp2_contractions.h"
#include "ri/ri_mp2_density.h"
#include "ri/ri_mp2_pairs.h"
#include "ri/ri_pair_fit.h"
#include "integrals/drivers/ri_records.h"
#include "integrals/drivers/ri_transform.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"
#include "scf/scf_step.h"

namespace kelvane {

namespace {

constexpr const char* kMnnToMno = "Transformation (m|nn) -> (m|no)";
constexpr const char* kMnoToMvo = "Transformation (m|no) -> (m|vo)";
constexpr const char* kMvoToMno = "Transformation (m|vo) -> (m|no)";
constexpr const char* kMnoToMnn = "Transformation (m|no) -> (m|nn)";
constexpr const char* kCoulomb = "Coulomb Matrix";
constexpr const char* kExchange = "Exchange Matrix";
constexpr const char* kEnergy = "MP2 Energy";
constexpr const char* kResponse = "HF response";
constexpr const char* kSections[] = {kMnnToMno, kMnoToMvo, kMvoToMno, kMnoToMnn, kCoulomb, kEnergy, kResponse};
constexpr int32_t kMaxVectors = 25;

// The records the driver declares on the master, in order.
constexpr const char* kRecords[] = {"ri.pa", "ri.Ya", "ri.Da", "ri.Wa", "ri.D0a", "ri.D0", "ri.X",  "ri.Z",  "ri.A",
                                    "ri.XK", "ri.YK", "ri.XY", "ri.XZ", "ri.Fnn", "ri.Jnn", "ri.Fna", "ri.Dna", "dm",
                                    "vm"};

using Section = RiTimedSection;

struct Run {
  int32_t nc, no, nv, N, M;
  int64_t nn, L;
  bool robust;  // with the stored three-centre integrals "IMNN", "VMNN"
};

void declare_records(const Run& r) {
  if (!run_state.master) return;
  // The sizes match kRecords position by position, so a new record needs an entry at the same
  // place in both lists. "vm" has room for 3 M doubles: two potentials and a spare block for
  // swapping them.
  const int64_t N = r.N, nn = r.nn, L = std::max<int64_t>(1, r.L), M = std::max(1, r.M);
  const int64_t sizes[] = {N,     N * N,           nn,    nn,    2 * nn, 2 * nn, L, L, L, kMaxVectors * L,
                           kMaxVectors * L, kMaxVectors * kMaxVectors, kMaxVectors, nn, nn, N * N, N * N,
                           2 * M, 3 * M};
  for (size_t k = 0; k < std::size(kRecords); ++k) rec_allocate(kRecords[k], 8 * std::max<int64_t>(1, sizes[k]));
  std::vector<double> zero(static_cast<size_t>(std::max(N * N, L)), 0.0);
  scf_write_doubles("ri.pa", 0, zero.data(), N);
  scf_write_doubles("ri.Ya", 0, zero.data(), N * N);
  scf_write_doubles("ri.X", 0, zero.data(), r.L);
  scf_write_doubles("ri.Z", 0, zero.data(), r.L);
}

void free_records() {
  if (!run_state.master) return;
  for (size_t k = std::size(kRecords); k-- > 0;) rec_free(kRecords[k]);
}

// The fitted density "dm" and potential "vm" of `sets` packed densities
// (robust: gamma - V d).
void fit_vectors(const Run& r, const char* density, int32_t sets) {
  ri_pair_fit_density("ICmnn", "Cmnn", density, "dm", sets);
  // "dm" must be complete before the potential is formed. The robust branch first writes the
  // projection gamma into "vm" and then subtracts V d from it; the other branch overwrites "vm"
  // with V d.
  if (r.robust) {
    intd_fit_project_density_stored("IMNN", "VMNN", density, "vm", sets);
    ri_fit_metric_times_vectors("VMM", "dm", "vm", -1.0, 1.0, r.M, sets);
  } else {
    ri_fit_metric_times_vectors("VMM", "dm", "vm", 1.0, 0.0, r.M, sets);
  }
}

// The Coulomb matrix of "D" = 2 "Da" into J.
void coulomb(const Run& r, const char* J) {
  Section sec(kCoulomb, false);
  if (run_state.master) scf_record_axpby("D", "Da", "Da", 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(r.nn));
  fit_vectors(r, "D", 1);
  // Robust J is the stored integrals contracted with d plus the pair fit contracted with gamma - V
  // d, which leaves only an error of second order in the fit. "ri.Fnn" is scratch for the second
  // part. Each call also overwrites "D", "dm" and "vm".
  if (r.robust) {
    intd_coulomb_from_fit_stored("IMNN", "VMNN", J, "dm", 1);
    ri_pair_fit_coulomb("ICmnn", "Cmnn", "ri.Fnn", "vm", 1);
    if (run_state.master) scf_record_axpby(J, J, "ri.Fnn", 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(r.nn));
  } else {
    ri_pair_fit_coulomb("ICmnn", "Cmnn", J, "vm", 1);
  }
}

// "ri.Fna" = -K C_occ of the density whose half-transformed form is in
// "ri.Dna", through the V-weighted blocks "Rmaa" and "Rmva".
// Robust: "Pmna" (stored-integral lists) holds the density applied to the
// fit blocks "Smaa", "Smva", contracted with the stored integrals; before the
// first call `first` turns "Rmaa", "Rmva" into R - V S.
void exchange_of_density(const Run& r, bool first = false) {
  {
    Section sec(kMvoToMno, false);
    if (r.robust) {
      ri_back_transform_mxo_to_mno("Smaa", "Pmna", "Rmna", "ri.Dna", 0, r.no, r.no, 0);
      ri_back_transform_mxo_to_mno("Smva", "Pmna", "Rmna", "ri.Dna", r.no, r.no, r.nv, 1);
      // The flag may be set for one call only: a second subtraction would leave R - 2 V S in the
      // blocks. Without the robust terms it has no effect, since the driver then fills the blocks
      // with V S directly.
      if (first) {
        ri_fit_metric_times_blocks("Rmaa", "Smaa", "VMM", -1.0, 1.0, r.M, r.no, r.no);
        ri_fit_metric_times_blocks("Rmva", "Smva", "VMM", -1.0, 1.0, r.M, r.nv, r.no);
      }
    }
    ri_back_transform_mxo_to_mno("Rmaa", "Qmna", "Smna", "ri.Dna", 0, r.no, r.no, 0);
    ri_back_transform_mxo_to_mno("Rmva", "Qmna", "Smna", "ri.Dna", r.no, r.no, r.nv, 1);
  }
  Section sec(kExchange, false);
  const int32_t cols = r.no * r.N;
  // The contractions below add into "ri.Fna", so it is cleared first. The sign is turned once,
  // after both parts are in.
  if (run_state.master) scf_record_axpby("ri.Fna", nullptr, nullptr, 0.0, 0.0, 0, 0, 0, cols);
  if (r.robust) ri_contract_mno_with_mnn("Pmna", "IMNN", "VMNN", "ri.Fna", 0, r.no);
  ri_contract_mno_with_pair_fit("Qmna", "ICmnn", "Cmnn", "ri.Fna", 0, r.no);
  if (run_state.master) scf_record_axpby("ri.Fna", "ri.Fna", nullptr, -1.0, 0.0, 0, 0, 0, cols);
}

// The response equations in a subspace of at most 25 vectors; a start that
// keeps no vector (right-hand side already below the threshold) gives the
// diagonal solution.
void solve_response(const Run& r, double threshold) {
  const int32_t L = static_cast<int32_t>(r.L);
  double xnorm = 0, g = 0, thr = threshold;
  int32_t nsub = 0, nnew = 0;
  scf_diagonal_preconditioner("ri.A", nullptr, "ea", "eb", 0.1, 0, r.N, r.no, r.no, 1, 0);
  corr_subspace_linear_step("ri.X", "ri.Z", "ri.XK", "ri.YK", "ri.A", "ri.XY", "ri.XZ", &xnorm, &g, &thr, nullptr,
                            &nsub, &nnew, 1, L);
  tim_section(kResponse, '-');
  if (run_state.master) {
    std::printf(" HF response:\n");
    std::fflush(stdout);
  }
  // With no trial vector the loop below does not run, so the solution is written here as x = -a z:
  // a = 0.5 and z = 0.02 give -0.01.
  if (nnew == 0 && run_state.master && L > 0) {
    std::vector<double> a(L), z(L);
    scf_read_doubles("ri.A", 0, a.data(), L);
    scf_read_doubles("ri.Z", 0, z.data(), L);
    for (int32_t k = 0; k < L; ++k) z[k] = -a[k] * z[k];
    scf_write_doubles("ri.X", 0, z.data(), L);
  }
  // Trial vector k starts at k * L in "ri.XK" and its product at the same place in "ri.YK". The
  // last one handled is at most number 23, counted from 0, which leaves one of the 25 places for a
  // further vector.
  while (nnew != 0 && nsub <= kMaxVectors - 2) {
    const int32_t k = nsub;
    const int32_t off = static_cast<int32_t>(int64_t{k} * L);
    // One round turns the trial vector into a density, builds J and the exchange columns from it,
    // adds the orbital energy gaps and hands the product to the subspace solver. The solver
    // updates nsub and nnew, which end the loop.
    ri_rotation_density("ri.XK", "ri.Dna", "Da", "Ca", r.N, r.no, off);
    coulomb(r, "ri.Jnn");
    {
      Section sec(kMnnToMno, false);
      ri_pair_fit_transform_mnn_to_mno("Pmna", "ICmnn", "Cmnn", "ri.Dna", 0, r.no);
      if (r.robust) ri_transform_mnn_to_mno("Qmna", "IMNN", "VMNN", "ri.Dna", 0, r.no, 1);
    }
    {
      Section sec(kExchange, false);
      if (r.robust) {
        ri_pair_fit_robust_exchange_columns("ri.Fna", "Ca", "Rmna", "Qmna", "Smna", "Pmna", "VMM", r.no);
        rec_free("Qmna");
      } else {
        ri_pair_fit_exchange_columns("ri.Fna", "Ca", "Smna", "Pmna", "VMM", r.no);
      }
      rec_free("Pmna");
    }
    ri_fock_response_ov("ri.YK", "ri.Fna", "ri.Jnn", "Ca", 1.0, r.N, r.no, off, 0);
    ri_add_gap_term("ri.YK", "ri.XK", "ea", r.no, r.nv, off);
    corr_subspace_linear_step("ri.X", "ri.Z", "ri.XK", "ri.YK", "ri.A", "ri.XY", "ri.XZ", &xnorm, &g, &thr,
                              nullptr, &nsub, &nnew, 1, L);
    const double t = tim_section(kResponse, 'c');
    if (run_state.master) {
      std::printf(" it=%2d: g=%12.8lf, time=%7.1lf\n", nsub, g, t);
      std::fflush(stdout);
    }
  }
  // Running out of subspace does not stop the run. The master prints a warning, and the driver
  // goes on with the last solution in "ri.X".
  if (nnew != 0 && run_state.master) {
    std::printf(" warning: the HF response stopped with g = %.3e above %.3e after %d subspace vectors;"
                " the last solution is used\n",
                g, threshold, nsub);
    std::fflush(stdout);
  }
  tim_section(kResponse, '+');
  tim_section(kResponse, 'r');
}

}  // namespace

namespace {

void run_driver(double* energy, int32_t nc, int32_t nact, int32_t N, int32_t M, int32_t gradient, double threshold,
                bool robust) {
  for (const char* label : kSections) tim_section(label, '0');
  Run r{};
  r.nc = nc;
  // The occupied space includes the core. For example N = 10, nc = 1 and nact = 4 give no = 5, nv
  // = 5, nn = 55 packed elements and L = 25 rotations.
  r.no = nc + nact;
  r.nv = N - r.no;
  r.N = N;
  r.M = M;
  r.nn = int64_t{N} * (N + 1) / 2;
  r.L = int64_t{r.no} * r.nv;
  r.robust = robust;
  const int32_t no = r.no, nv = r.nv, nn = static_cast<int32_t>(r.nn);
  if (run_state.master) {
    std::printf("\n MP2:\n");
    std::fflush(stdout);
  }
  declare_records(r);
  // 2, 3. The occupied (m|no) records and their (m|oo), (m|vo) blocks.
  {
    Section sec(kMnnToMno, true);
    ri_pair_fit_transform_mnn_to_mno("Smna", "ICmnn", "Cmnn", "Ca", 0, no);
    if (robust) ri_transform_mnn_to_mno("Rmna", "IMNN", "VMNN", "Ca", 0, no, 1);
  }
  {
    Section sec(kMnoToMvo, true);
    ri_transform_mno_to_mvo("Smaa", "Smna", "Ca", 0, no, no);
    ri_transform_mno_to_mvo("Smva", "Smna", "Ca", no, no, nv);
    if (robust) {
      ri_transform_mno_to_mvo("Rmaa", "Rmna", "Ca", 0, no, no);
      ri_transform_mno_to_mvo("Rmva", "Rmna", "Ca", no, no, nv);
    }
  }
  // 4. The pair energies.
  {
    Section sec(kEnergy, true);
    double e2 = 0;
    if (robust)
      ri_mp2_pair_fit_energy_robust("Rmva", "Smva", "Pmva", "Qmva", "Amva", "VMM", "PMM", "ea", "ri.pa", &e2, nc,
                                    nact, nv, M);
    else
      ri_mp2_pair_fit_energy("Smva", "Qmva", "Amva", "VMM", "PMM", "ea", "ri.pa", &e2, nc, nact, nv, M);
    // The correlation energy is added on the master, so *energy must hold the reference energy
    // there on entry.
    if (run_state.master) {
      *energy += e2;
      std::printf(" E2 = %15.8lf\n E  = %15.8lf\n", e2, *energy);
      std::fflush(stdout);
    }
  }
  // 5, 6. The Lagrangian intermediate Y.
  {
    Section sec(kMvoToMno, true);
    if (robust) ri_transform_mvo_to_mno("Pmva", "Pmna", "Rmna", "Ca", "ri.Ya", 0, no, nv);
    ri_transform_mvo_to_mno("Qmva", "Qmna", "Smna", "Ca", "ri.Ya", 0, no, nv);
  }
  {
    Section sec(kMnoToMnn, true);
    if (robust) ri_contract_mno_with_mnn("Pmna", "IMNN", "VMNN", "ri.Ya", 0, no);
    ri_contract_mno_with_pair_fit("Qmna", "ICmnn", "Cmnn", "ri.Ya", 0, no);
  }
  if (robust) {
    rec_free("Qmna");
    rec_free("Pmna");
  }
  // 7. The unrelaxed density, its energy-weighted terms and the right-hand side.
  ri_mp2_relaxed_density_terms("ri.Da", "ri.Wa", "ri.Z", "ri.Ya", "ri.pa", "Ca", "ea", 0.5, 1e-6, N, nc, nact, 0);
  ri_back_transform_density("ri.Da", "ri.Dna", "Da", "Ca", N);
  // 8 - 11. Coulomb and exchange of that density.
  coulomb(r, "ri.Jnn");
  // exchange_of_density expects V-weighted blocks. Here they are formed as V S, whereas a robust
  // run already has them from the stored integrals and corrects them in its first call.
  if (!robust) {
    Section sec(kMvoToMno, false);
    ri_fit_metric_times_blocks("Rmaa", "Smaa", "VMM", 1.0, 0.0, M, no, no);
    ri_fit_metric_times_blocks("Rmva", "Smva", "VMM", 1.0, 0.0, M, nv, no);
  }
  exchange_of_density(r, true);
  // solve_response uses these two names the other way round: there "Pmna" comes from the pair fit
  // and "Qmna" from the stored integrals. The old records have to go before the names are used
  // again.
  if (robust) {
    rec_free("Qmna");
    rec_free("Pmna");
  }
  ri_fock_response_ov("ri.Z", "ri.Fna", "ri.Jnn", "Ca", -1.0, N, no, 0, 1);
  ri_fock_response_oo("ri.Wa", "ri.Fna", "ri.Jnn", "Ca", -1.0, N, no);
  // 12 - 14. The orbital response.
  solve_response(r, threshold);
  // 15 - 17. The relaxed densities.
  ri_mp2_relax_density("ri.Da", "ri.Wa", "ri.X", "ea", N, no, 0);
  // The same Coulomb and exchange steps now run for the density of the solution "ri.X", to add its
  // response to the energy-weighted density. They overwrite "D" and "Da", so the final densities
  // are formed after them.
  ri_rotation_density("ri.X", "ri.Dna", "Da", "Ca", N, no, 0);
  coulomb(r, "ri.Jnn");
  exchange_of_density(r);
  ri_fock_response_oo("ri.Wa", "ri.Fna", "ri.Jnn", "Ca", 1.0, N, no);
  ri_energy_weighted_density_ao("ri.Wa", "W", "Ca", 2.0, N, 0);
  ri_mp2_final_densities("ri.Da", "Da", "D", "ri.D0a", "ri.D0", "Ca", 2.0, N, no, 0);
  // 18. The gradient densities.
  if (gradient) {
    // The second set becomes 2 D - D0. With D = D0 + x it equals D0 + 2 x, so the product of the
    // two sets contains D0 D0 and the cross term but no x x term.
    if (run_state.master) scf_record_axpby("ri.D0", "D", "ri.D0", 2.0, -1.0, nn, 0, 0, nn);
    {
      Section sec(kCoulomb, false);
      fit_vectors(r, "ri.D0", 2);
      // The sign follows from the energy expression: d V d / 2 gives +0.5 for the metric, while
      // the robust form d gamma - d V d / 2 gives -0.5. The factor 1.0 keeps the MP2 part already
      // in "PMM".
      scf_packed_outer_product_record("PMM", "dm", robust ? -0.5 : 0.5, 1.0, M, 2);
      // From here on "VMNN" holds a density instead of integrals, so the steps that need the
      // integrals must be finished.
      if (robust) ten_fill_three_centre_density("IMNN", "VMNN", "ri.D0", "dm", 2);
      if (run_state.master) {
        // (v_B D_A + v_A D_B) / 2: swap and halve the two potentials
        scf_record_axpby("vm", "vm", nullptr, 1.0, 0.0, 2 * M, 0, 0, M);
        scf_record_axpby("vm", "vm", nullptr, 0.5, 0.0, 0, M, 0, M);
        scf_record_axpby("vm", "vm", nullptr, 0.5, 0.0, M, 2 * M, 0, M);
      }
      ri_pair_fit_gradient_density("ICmnn", "Cmnn", "ri.D0", "vm", 2);
    }
    if (run_state.master) scf_record_axpby("ri.D0a", "Da", "ri.D0a", 2.0, -1.0, 0, 0, 0, nn);
    {
      Section sec(kExchange, false);
      if (robust)
        ri_pair_fit_robust_exchange_gradient("Pmna", "Qmna", "Rmna", "Smna", "PMM", "VMM", "ri.D0a", 2.0, no);
      else
        ri_pair_fit_exchange_gradient("Qmna", "Smna", "PMM", "VMM", "ri.D0a", 2.0, no);
    }
    {
      Section sec(kMvoToMno, false);
      if (robust) ri_back_transform_mxo_to_mno("Pmva", "Pmna", "Pmna", "Ca", no, no, nv, 1);
      ri_back_transform_mxo_to_mno("Qmva", "Qmna", "Qmna", "Ca", no, no, nv, 1);
    }
    Section sec(kMnoToMnn, false);
    // The last argument 1 adds the exchange and MP2 parts to the Coulomb part that the fill steps
    // above have put into the same records.
    if (robust) ri_transform_mno_to_mnn("Pmna", "IMNN", "VMNN", "Ca", 0, no, 1);
    ri_pair_fit_transform_mno_to_mnn("Qmna", "ICmnn", "Cmnn", "Ca", 0, no, 1);
  }
  // 19. Release, newest first.
  if (robust) {
    for (const char* name : {"Qmna", "Pmna", "Qmva", "Pmva", "Rmva", "Rmaa", "Smva", "Smaa", "Rmna", "Smna"})
      rec_free(name);
  } else {
    // In this variant "Rmaa" and "Rmva" are made late, in the exchange step, and so are released
    // first.
    for (const char* name : {"Rmva", "Rmaa", "Qmna", "Qmva", "Smva", "Smaa", "Smna"}) rec_free(name);
  }
  free_records();
  for (const char* label : kSections) tim_section(label, 'r');
}

}  // namespace

// This variant needs only the pair-fit coefficients and the metric; the records "IMNN" and "VMNN"
// are used by the robust one alone.
void ri_mp2_hf_response(double* energy, int32_t nc, int32_t nact, int32_t N, int32_t M, int32_t gradient,
                        double threshold) {
  run_driver(energy, nc, nact, N, M, gradient, threshold, false);
}

void ri_mp2_hf_response_robust(double* energy, int32_t nc, int32_t nact, int32_t N, int32_t M, int32_t gradient,
                               double threshold) {
  run_driver(energy, nc, nact, N, M, gradient, threshold, true);
}

}  // namespace kelvane
