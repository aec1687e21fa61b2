/*
 * Runs a CI calculation in spin orbitals, treating all na + nb electrons as one kind over 2m
 * orbitals. The stages exchange data through named records: frozen-core integrals are expanded to
 * spin orbitals, the configuration list is stored, the Davidson solver produces vectors and
 * energies, and a fit for each root adds a remainder vector. The master does the allocating,
 * expanding and printing, while the integral, solver and fit calls run on every node.
 */
#include <cstdio>

#include "correlation/frozen_core.h"
#include "correlation/gci/gci_davidson.h"
#include "correlation/gci/gci_driver.h"
#include "correlation/gci/gci_elements.h"
#include "correlation/gci/gci_excitation_fit.h"
#include "correlation/gci/gci_listing.h"
#include "correlation/gci/gci_space.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// Spin orbital i is spatial orbital i >> 1 with spin i & 1, so element (3,1) takes the spatial
// value (1,0) while (2,1) mixes spins and becomes 0. Zeros are written explicitly, so the outputs
// need no clearing.
void gci_expand_spin_orbital_arrays(double* h_out, double* r_out, const double* h_in, const double* r_in, int32_t m) {
  const int32_t s = 2 * m;
  for (int32_t i = 0; i < s; ++i)
    for (int32_t j = 0; j <= i; ++j)
      h_out[gci_pair(i, j)] = (i & 1) == (j & 1) ? h_in[gci_pair(i >> 1, j >> 1)] : 0.0;
  // l stops at j when k equals i, so pair (k,l) never passes pair (i,j) and each symmetry-distinct
  // integral is written once.
  for (int32_t i = 0; i < s; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t k = 0; k <= i; ++k)
        for (int32_t l = 0, last = k == i ? j : k; l <= last; ++l) {
          // Spins must agree within each pair but not between pairs: (3,1|2,0) is kept and takes
          // the spatial (1,0|1,0).
          const bool allowed = (i & 1) == (j & 1) && (k & 1) == (l & 1);
          r_out[gci_pair(gci_pair(i, j), gci_pair(k, l))] =
              allowed ? gci_coulomb_integral(r_in, i >> 1, j >> 1, k >> 1, l >> 1) : 0.0;
        }
}

void gci_expand_spin_orbital_integrals(const char* h_out, const char* r_out, const char* h_in, const char* r_in,
                                       int32_t m) {
  // For m = 2 these are s = 4, sp = 10, mp = 3, sr = 55 and mr = 6; all four arrays share one pool
  // block.
  const int64_t s = 2 * int64_t{m}, sp = s * (s + 1) / 2, mp = int64_t{m} * (m + 1) / 2;
  const int64_t sr = sp * (sp + 1) / 2, mr = mp * (mp + 1) / 2;
  double* block = mem_take<double>(sp + mp + sr + mr + 1);
  double *h = block, *hm = block + sp, *r = hm + mp, *rm = r + sr;
  rec_read(h_in, 0, hm, 8 * mp);
  rec_read(r_in, 0, rm, 8 * mr);
  gci_expand_spin_orbital_arrays(h, r, hm, rm, m);
  rec_write(h_out, 0, h, 8 * sp);
  rec_write(r_out, 0, r, 8 * sr);
  mem_release(block);
}

void gci_run_gsci(const char* h_name, const char* v_name, const char* c_name, const double* energy_constant,
                  int32_t nc, int32_t no, int32_t nf, int32_t na, int32_t nb, int32_t n, int32_t nroots,
                  double threshold, double* energies) {
  const bool master = run_state.master != 0;
  const int32_t m = n - nc, nv = m - no - nf;
  // With n = 7, nc = 1, no = 2, nf = 1 and na = nb = 2: so = 4, sv = 6, ne = 4, and a ci.Ko row
  // has w = 8 entries.
  const int32_t so = 2 * no, sf = 2 * nf, sv = 2 * nv, ne = na + nb, w = so + ne, s = 2 * m;
  int64_t nt_offset[kGciSpinClasses + 1], nto_offset[kGciSpinClasses + 1], ntf_offset[kGciSpinClasses + 1];
  GciSpinClass classes[kGciSpinClasses];
  int32_t nclass = 0;
  // Called without a list on every node, because the solver and the fit take offsets and classes
  // everywhere and NTo is needed to size the list; the master calls it again below to fill one.
  gci_setup_spin_orbital_space(nullptr, nt_offset, nto_offset, ntf_offset, classes, &nclass, so, sf, ne, sv);
  const int64_t NT = nt_offset[nclass], NTo = nto_offset[nclass], NT0 = nt_offset[1];
  const int64_t nt = int64_t{n} * (n + 1) / 2, mp = int64_t{m} * (m + 1) / 2, sp = int64_t{s} * (s + 1) / 2;
  if (master) {
    std::printf("\n CI: Nc=%d No=%d Nf=%d Nv=%d Na=%d NT=%lld,%lld,%lld\n", 2 * nc, so, sf, sv, ne,
                static_cast<long long>(ntf_offset[nclass]), static_cast<long long>(NTo),
                static_cast<long long>(NT));
    for (int32_t i = 0; i < nclass; ++i)
      std::printf(" no=%d nv=%d NT=%3lld,%5lld,%8lld\n", classes[i].holes, classes[i].particles,
                  static_cast<long long>(ntf_offset[i + 1] - ntf_offset[i]),
                  static_cast<long long>(nto_offset[i + 1] - nto_offset[i]),
                  static_cast<long long>(nt_offset[i + 1] - nt_offset[i]));
    std::fflush(stdout);
    rec_allocate("ci.E", 8 * 2 * int64_t{nroots});
    // Holds 2 nroots vectors of length NT: the solver's roots, then the remainder of root i in
    // slot nroots + i.
    rec_allocate("ci.T", 8 * 2 * int64_t{nroots} * NT);
    rec_allocate("ci.T0", 8 * int64_t{nroots} * NT0);
    rec_allocate("ci.Ko", 4 * NTo * w);
    rec_allocate("ci.H", 8 * sp);
    rec_allocate("ci.R", 8 * (sp * (sp + 1) / 2));
    rec_allocate("ci.Hm", 8 * mp);
    rec_allocate("ci.Rm", 8 * (mp * (mp + 1) / 2));
    rec_allocate("ci.D0nn", 8 * nt);
    rec_allocate("ci.F0nn", 8 * nt);
  }
  const FrozenCoreNames names{"ci.D0nn", "ci.F0nn", "ci.Hm",   "ci.Rm",    "ci.Hnm",
                              "ci.Hmm",  "ci.Rnnnm", "ci.Rnnmm", "ci.Rnmmm", "ci.Rmmmm"};
  const double E0 = corr_frozen_core_integrals(names, h_name, v_name, c_name, energy_constant, n, nc, m);
  if (master) {
    gci_expand_spin_orbital_integrals("ci.H", "ci.R", "ci.Hm", "ci.Rm", m);
    int32_t* list = mem_take<int32_t>(NTo * w + 1);
    int64_t t[3][kGciSpinClasses + 1];
    GciSpinClass unused[kGciSpinClasses];
    int32_t count = 0;
    gci_setup_spin_orbital_space(list, t[0], t[1], t[2], unused, &count, so, sf, ne, sv);
    rec_write("ci.Ko", 0, list, 4 * NTo * w);
    mem_release(list);
  }
  gci_davidson_spin_orbital("ci.H", "ci.R", "ci.Ko", "ci.T", "ci.E", "ci.X", "ci.Y", "ci.G", "ci.A", nt_offset,
                            nto_offset, classes, nclass, s, so + sf, w, nroots, E0, threshold);
  if (master)
    gci_print_leading_configurations_spin_orbital("ci.T", "ci.E", "ci.Ko", nto_offset, classes, nclass, so, sf, sv,
                                                  ne, NT, nroots, 0.001);
  for (int32_t i = 0; i < nroots; ++i)
    gci_fit_excitations("ci.T", "ci.T0", "ci_Y", "ci_X", "ci_G", "ci_S", "ci.Ko", nto_offset, classes, nclass,
                        so + sf, sv, w, NT, i, nroots + i);
  if (master) {
    // The remainders have no energies of their own: their columns show 0.
    double* e = mem_take<double>(2 * int64_t{nroots});
    // Only the first nroots energies are read back, and only the master copies them to the
    // caller's array.
    rec_read("ci.E", 0, e, 8 * int64_t{nroots});
    vec_fill(e + nroots, 0.0, nroots);
    rec_write("ci.E", 0, e, 8 * 2 * int64_t{nroots});
    if (energies != nullptr)
      for (int32_t k = 0; k < nroots; ++k) energies[k] = e[k];
    mem_release(e);
    gci_print_leading_configurations_spin_orbital("ci.T", "ci.E", "ci.Ko", nto_offset, classes, nclass, so, sf, sv,
                                                  ne, NT, 2 * nroots, 0.001);
  }
  // These six are released on every node; the ten below match the master-only allocations above.
  for (const char* name : {"ci.Rmmmm", "ci.Rnmmm", "ci.Rnnmm", "ci.Rnnnm", "ci.Hmm", "ci.Hnm"}) rec_free(name);
  if (master)
    for (const char* name : {"ci.F0nn", "ci.D0nn", "ci.Rm", "ci.Hm", "ci.R", "ci.H", "ci.Ko", "ci.T0", "ci.T",
                             "ci.E"})
      rec_free(name);
}

}  // namespace kelvane
