// The class-pair routines of the general CI sigma build: for two
// configuration classes A and B (by their external patterns) walk the pairs
// of internal configurations, find how their occupation lists differ and
// hand each coupled pair to the block kernels, which add to the sigma
// slices of both. Rows b of B are dealt out by index mod the number of
// nodes; with diag (A and B the same class) only a < b is walked and the
// diagonal kernels add each configuration's own block.
#pragma once

#include <cstdint>

namespace kelvane {

// The dense integral blocks of one sigma build (one pool block).
struct GciSigmaIntegrals {
  const double *foo, *fov, *fvv;
  const double *joo, *koo, *jov, *kov, *jvv, *kvv;
  const double *oooo, *ooov, *oovv, *x, *ovvv;
};

// Doubles of storage the blocks of c internal and m external orbitals take.
int64_t gci_sigma_integrals_size(int32_t c, int32_t m);
// Cuts and gathers every block from the packed one-electron operator h and
// the 8-fold packed (pq|rs) over the c + m orbitals into `storage`.
GciSigmaIntegrals gci_fill_sigma_integrals(double* storage, const double* h, const double* R, int32_t c, int32_t m);

// Slice length of an external pattern: 1, m, m, m(m-1)/2, m*m, m(m-1)/2.
int64_t gci_slice_size(int32_t pattern, int32_t m);

// One class-pair routine. occA and occB are the first internal rows of the
// classes (wa + wb entries each, the external electrons as the value c at
// the end of their spin's list); NA and NB their internal configurations.
using GciPairRoutine = void (*)(double* yA, double* yB, const double* xA, const double* xB,
                                const GciSigmaIntegrals& g, const int32_t* occA, const int32_t* occB, int64_t NA,
                                int64_t NB, int32_t diag, int32_t wa, int32_t wb, int32_t c, int32_t m);

#define KELVANE_GCI_PAIR(name)                                                                                 \
  void name(double* yA, double* yB, const double* xA, const double* xB, const GciSigmaIntegrals& g,            \
            const int32_t* occA, const int32_t* occB, int64_t NA, int64_t NB, int32_t diag, int32_t wa,        \
            int32_t wb, int32_t c, int32_t m);
KELVANE_GCI_PAIR(gci_sigma_pair_0_0)
KELVANE_GCI_PAIR(gci_sigma_pair_1_1)
KELVANE_GCI_PAIR(gci_sigma_pair_2_2)
KELVANE_GCI_PAIR(gci_sigma_pair_3_3)
KELVANE_GCI_PAIR(gci_sigma_pair_5_5)
KELVANE_GCI_PAIR(gci_sigma_pair_4_4)
KELVANE_GCI_PAIR(gci_sigma_pair_0_1)
KELVANE_GCI_PAIR(gci_sigma_pair_0_2)
KELVANE_GCI_PAIR(gci_sigma_pair_1_3)
KELVANE_GCI_PAIR(gci_sigma_pair_2_5)
KELVANE_GCI_PAIR(gci_sigma_pair_1_4)
KELVANE_GCI_PAIR(gci_sigma_pair_2_4)
KELVANE_GCI_PAIR(gci_sigma_pair_1_2)
KELVANE_GCI_PAIR(gci_sigma_pair_0_3)
KELVANE_GCI_PAIR(gci_sigma_pair_0_5)
KELVANE_GCI_PAIR(gci_sigma_pair_0_4)
KELVANE_GCI_PAIR(gci_sigma_pair_3_4)
KELVANE_GCI_PAIR(gci_sigma_pair_5_4)
#undef KELVANE_GCI_PAIR

// The routine for classes of patterns (pA, pB), or null when the
// Hamiltonian cannot couple them (or the pair is served the other way
// round).
GciPairRoutine gci_pair_routine(int32_t pattern_a, int32_t pattern_b);

// The routines of the spin-orbital form: one list of w entries per
// configuration (the external electrons as c at its end), classes by their
// particle count P (0 scalar, 1 vector, 2 triangle slices); every
// replacement is of one spin-orbital list, so only the same-spin kernels
// enter and the Fock sums run over that one list. `_0_1` and `_1_2` take
// the class with one particle fewer first.
using GciSpinPairRoutine = void (*)(double* yA, double* yB, const double* xA, const double* xB,
                                    const GciSigmaIntegrals& g, const int32_t* occA, const int32_t* occB,
                                    int64_t NA, int64_t NB, int32_t diag, int32_t w, int32_t c, int32_t m);
#define KELVANE_GCI_SPIN_PAIR(name)                                                                            \
  void name(double* yA, double* yB, const double* xA, const double* xB, const GciSigmaIntegrals& g,            \
            const int32_t* occA, const int32_t* occB, int64_t NA, int64_t NB, int32_t diag, int32_t w,         \
            int32_t c, int32_t m);
KELVANE_GCI_SPIN_PAIR(gci_gsci_pair_0_0)
KELVANE_GCI_SPIN_PAIR(gci_gsci_pair_1_1)
KELVANE_GCI_SPIN_PAIR(gci_gsci_pair_2_2)
KELVANE_GCI_SPIN_PAIR(gci_gsci_pair_0_1)
KELVANE_GCI_SPIN_PAIR(gci_gsci_pair_1_2)
KELVANE_GCI_SPIN_PAIR(gci_gsci_pair_0_2)
#undef KELVANE_GCI_SPIN_PAIR

}  // namespace kelvane
