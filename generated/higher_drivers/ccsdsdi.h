// Coupled-cluster states of the singly ionised molecule on a converged CCSD
// ground state: for each state the eigenvector, among one-hole and
// two-hole-one-particle amplitudes, of the similarity-transformed
// Hamiltonian, found by a per-state DIIS iteration from a one-hole state of
// minus the occupied Fock block.
#pragma once

#include <cstdint>

namespace kelvane {

// Spin orbitals. blocks: Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo,
// Rvvvv (Rvvvv is not read); Tvo, Tvvoo the records the CCSD stage left.
// States 1 .. NE - 1 are computed; for IE in 1 .. NE - 1 the energy of
// state IE (relative to the reference, as printed) is stored in *energy,
// which IE = 0 leaves alone. The caller has checked 1 <= NE <= No + 1 and
// 0 <= IE < NE.
void gen_s_ccsdsdi(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, int32_t no,
                   int32_t nv, int32_t ne, int32_t ie);

// Alpha and beta. blocks: the first 24 unrestricted records, Fooa ..
// Rvvvoba (the vvvv blocks are not read); amplitudes: Tvoa, Tvob, Tvvooaa,
// Tvvoobb, Tvvooab of the CCSD stage. Vector x1a, x1b, x2aa, x2bb, x2ab,
// x2ba (the same-spin two-hole blocks weigh 1/2 in the metric). States
// 1 .. NE - 1, at most 64 passes each with a history of eight; the energy
// of state IE is stored as in the spin-orbital driver. The sigma is formed
// on the alpha/beta blocks dressed by the singles, block by block equal to
// the spin-orbital sigma on the spin images.
// The caller has checked 1 <= NE <= Noa + Nob + 1 and 0 <= IE < NE.
void gen_u_ccsdsdi(const char* const blocks[24], const char* const amplitudes[5], double* energy, int32_t noa,
                   int32_t nob, int32_t nva, int32_t nvb, int32_t ne, int32_t ie);

// Closed shell: the one state IE (1 .. No) from one-hole state IE of minus
// Foo, with the spin-adapted vector of the alpha-hole doublet (x1(i), x2(a,i,j)
// with the particle and hole i of beta spin, hole j alpha) and its metric.
// The sigma is that of the spin-orbital states on the spin-orbital images
// of the blocks and amplitudes. *energy receives E (relative to the
// reference); the state line also shows E - e0, e0 the ground-state
// correlation energy. At most 128 passes to a residual norm of threshold.
void gen_r_ccsdsdi(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, double e0,
                   int32_t no, int32_t nv, int32_t ne, int32_t ie, double threshold);

}  // namespace kelvane
