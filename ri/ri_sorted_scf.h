// Hartree-Fock whose exchange is built from localised occupied orbitals and
// the sorted three-index intermediates (ri_sorted.h): only the orbitals
// significant near each shell enter. Quasi-Newton orbital steps; the first
// pass and one final pass after convergence diagonalise the Fock matrix.
//
// ri_hf_sorted_local_scf: the stored three-centre integrals alone (theories
// "RILHF", "RILMP2", "RILMP2_NO"). Closed shells, restricted open shells
// (the beta exchange comes from the localised closed-shell orbitals) and
// unrestricted orbitals; with the gradient flag (closed shells only) "PMM"
// and the stored-integral values ("VMNN") are left holding the gradient
// densities.
//
// All nodes call together; the master prints and holds the energies.
#pragma once

#include <cstdint>

#include "ri/ri_hf_scf.h"

namespace kelvane {

// The names of one spin's chain of intermediates, in the order they are made.
struct RiSortedChain {
  const char *domain_layout, *domain_values;  // shell-sorted
  const char *orbital_layout, *orbital_values;  // orbital-sorted
  const char *owner_layout, *owner_values;  // on owner nodes
  const char *pair_layout, *pair_values, *pair_density;
};

struct RiSortedLocalRecords {
  const char *overlap, *hamiltonian, *dipoles, *layout, *values, *metric, *shell_pairs;
  const char *ca, *cb, *ea, *eb, *loc_ca, *loc_cb, *da, *db, *fa, *fb, *d, *w, *loc_eaa, *loc_ebb, *fj;
  const char *fna, *fnb, *qna, *qnb;
  RiSortedChain alpha, beta;
  const char *fit, *pmm, *scf_g, *scf_x, *scf_z;
};

// ri_hf_sorted_scf: the stored integrals combined with the pair-local fit
// in the robust form (Coulomb and exchange), closed shells only (theory
// names beginning "LE2" other than "LE2HF_N3" and "LE2MP2_N3").
struct RiSortedRobustRecords {
  const char *overlap, *hamiltonian, *dipoles, *ca, *cb, *ea, *eb, *loc_ca, *loc_cb, *da, *db, *fa, *fb, *d, *w;
  const char *fnn, *fna, *fnb, *pair_index, *pair_values, *layout, *values, *metric;
  RiSortedChain q, r;  // the pair-fit chain (pair density "Vmaa") and the integral chain ("Pmaa")
  const char *dm, *vm, *scf_g, *scf_x, *scf_z;
};
RiSortedRobustRecords ri_sorted_robust_default_records();
void ri_hf_sorted_scf(const RiSortedRobustRecords& r, RiHfEnergies energies, const double* cutoffs, int32_t na,
                      int32_t nb, int32_t n, int32_t restricted, int32_t m, double threshold,
                      int32_t iteration_limit);

// The records of the fitted-integral dispatcher ("VMNN"/"IMNN", "QNN" ...).
RiSortedLocalRecords ri_sorted_local_default_records();

// `cutoffs[1]` is the domain threshold (key "cutij" of group "integral").
void ri_hf_sorted_local_scf(const RiSortedLocalRecords& r, RiHfEnergies energies, const double* cutoffs, int32_t na,
                            int32_t nb, int32_t n, int32_t restricted, int32_t m, double threshold,
                            int32_t iteration_limit, int32_t gradient);

// The master prints the patterns of the shell-pair estimates, of the shell
// norms of the first o orbitals and of their product (written to
// `product`, declared with N o doubles).
void ri_print_screening_patterns(const char* product, const char* shell_pairs, const char* orbitals,
                                 const char* layout, int32_t o);

// The forward chain of one spin: orbitals first .. first+o-1 of `orbitals`
// for the shell domains, orbitals first2 .. first2+o2-1 of `second` for the
// pair domains.
void ri_sorted_forward_chain(const RiSortedChain& c, const char* values, const char* layout,
                             const char* orbitals, int32_t first, int32_t o, const char* second, int32_t first2,
                             int32_t o2, double threshold);
// Frees a chain's records, newest first (the pair density when `density`).
void ri_sorted_free_chain(const RiSortedChain& c, bool density);

}  // namespace kelvane
