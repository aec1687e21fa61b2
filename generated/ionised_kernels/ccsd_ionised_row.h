// The spin-orbital sigma of the coupled-cluster ionised states (the one-hole
// and two-hole-one-particle projection of exp(-T) (H - E_ref) exp(T) R |ref>
// for converged singles and doubles T): the blocks are dressed by the
// singles once per ground state, and every trial vector then takes the
// configuration-interaction terms and the doubles terms on the dressed
// blocks, plus the singles part of the ground-state energy times the vector.
#pragma once

#include <cstdint>

namespace kelvane {

// The dressed blocks of one ground state, in one caller-owned array of
// s_ip_dressed_size(No, Nv) doubles (pointers into it after the layout
// call), and the singles part of the correlation energy.
struct SIpDressed {
  double *foo, *fov, *fvv, *fvo, *rooo_x, *rvooo_x, *roooo, *rvovo, *rvvvo;
  double e_singles = 0.0;
};

int64_t s_ip_dressed_size(int32_t No, int32_t Nv);

// Lays the blocks out in store and fills them from the bare blocks and T1.
SIpDressed s_ip_dress(double* store, const double* T1, const double* Foo, const double* Fvo, const double* Fvv,
                      const double* Roooo, const double* Rvooo, const double* Rvvoo, const double* Rvovo,
                      const double* Rvvvo, int32_t No, int32_t Nv);

// (s1, s2) = the sigma of (x1, x2); s1 and s2 are overwritten.
void s_ip_ccsd_sigma(double* s1, double* s2, const double* x1, const double* x2, const SIpDressed& d,
                     const double* T2, const double* Rvvoo, int32_t No, int32_t Nv);

// The closed-shell form for the alpha-hole doublet: spatial dressed blocks
// (with the exchange partner of the vovo block, which the dressing no longer
// ties to it), x1(i) and x2(a,i,j) as in the other closed-shell ionised
// kernels, T2 the mixed-spin doubles. Its sigma equals the spin-orbital
// sigma on the closed-shell images of its arrays.
struct RIpDressed {
  double *foo, *fov, *fvv, *fvo, *rooo_x, *rvooo_x, *roooo, *rvovo, *rvvvo, *rvvoo_x;
  double e_singles = 0.0;
};

int64_t r_ip_dressed_size(int32_t No, int32_t Nv);

RIpDressed r_ip_dress(double* store, const double* T1, const double* Foo, const double* Fvo, const double* Fvv,
                      const double* Roooo, const double* Rvooo, const double* Rvvoo, const double* Rvovo,
                      const double* Rvvvo, int32_t No, int32_t Nv);

void r_ip_ccsd_sigma(double* s1, double* s2, const double* x1, const double* x2, const RIpDressed& d,
                     const double* T2, const double* Rvvoo, int32_t No, int32_t Nv);

// The alpha/beta form. The two-index blocks hold alpha then beta; the
// four-index blocks the spin patterns of the unrestricted records (aa, bb,
// ab and, but for oooo, ba), the dressed vovo block also its two exchange
// patterns xab (c alpha, j beta, a beta, l alpha) and xba, which the
// dressing no longer ties to the vvoo block.
struct UIpDressed {
  double *foo[2], *fov[2], *fvv[2], *fvo[2], *rooo_x[4], *rvooo_x[4], *roooo[3], *rvovo[6], *rvvvo[4];
  double e_singles = 0.0;
};

int64_t u_ip_dressed_size(int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);

// T1: alpha and beta singles; blocks: the 24 unrestricted blocks Fooa ..
// Rvvvoba in the order of their records.
UIpDressed u_ip_dress(double* store, const double* const T1[2], const double* const blocks[24], int32_t Noa,
                      int32_t Nob, int32_t Nva, int32_t Nvb);

// s = the sigma of x, both in the unrestricted ionised layout (x1a, x1b,
// x2aa, x2bb, x2ab, x2ba one after another); s is overwritten. T2 and
// Rvvoo: the aa, bb, ab doubles and bare vvoo blocks.
void u_ip_ccsd_sigma(double* s, const double* x, const UIpDressed& d, const double* const T2[3],
                     const double* const Rvvoo[3], int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);

}  // namespace kelvane
