// RI-MP2 with orbital response on integral-direct three-centre integrals:
// after a converged RI Hartree-Fock SCF, the second-order energy from the
// fitted pair loop (printed and added to *energy on the master), the
// unrelaxed densities from the Lagrangian, the orbital-response (Z-vector)
// equations solved in a subspace of at most 25 vectors (" CPHF Equations:"
// and one " subspace ..." line per pass), and the relaxed densities: "Da",
// "Db" (the relaxed densities of each spin), "D" (total), "W" (energy-
// weighted). With the gradient flag "DJ" holds the pair (relaxed total, SCF
// total) density, "dJ" the two fit vectors, "PMM" the two-index gradient
// density, and "VmnoA" ("VmnoB") the three-index gradient densities for the
// gradient step; without it "VmnoA"/"VmnoB" are freed.
//
// Spin cases: closed shell (restricted, na = nb) and unrestricted
// (restricted 0); a restricted open shell is refused with a message. All
// nodes call together.
#pragma once

#include <cstdint>

namespace kelvane {

struct RiMp2Records {
  const char *molecule, *basis, *fit_basis, *owners, *partners;
  const char *metric, *pmm, *fit;
  const char *ca, *cb, *ea, *eb;
  const char *da, *db, *d, *w, *dj;
};

// nc core orbitals; na, nb correlated occupied orbitals of each spin (Na =
// nc + na); N functions; M fitting functions. Thresholds: integral cut-off,
// the orbital-energy gap below which degenerate pairs get no density
// element, and the convergence of the response.
void ri_mp2_cphf(const RiMp2Records& r, double* energy, int32_t nc, int32_t na, int32_t nb, int32_t N,
                 int32_t restricted, int32_t M, int32_t relativistic, int32_t gradient, double cutoff,
                 double gap_threshold, double response_threshold);

// The same on the stored three-centre integrals: layout ("IMNN") and values
// ("VMNN") records, the metric ("VMM", V^-1 first) and the two-index density
// ("PMM"). With the gradient flag the values record is rewritten with the
// three-index gradient density (and "PMM" with the two-index one); without
// it the integrals are left as they were.
void corr_rimp2_cphf(const char* layout, const char* values, const char* metric, const char* pmm, const char* ca,
                     const char* cb, const char* ea, const char* eb, const char* da, const char* db, const char* d,
                     const char* w, double* energy, int32_t nc, int32_t na, int32_t nb, int32_t N,
                     int32_t restricted, int32_t M, int32_t gradient, double gap_threshold,
                     double response_threshold);

}  // namespace kelvane
