// CIS(DT): CIS excitation energies with the second-order correction of the
// doubles and triples that each singles vector generates, the denominators
// shifted by the CIS excitation energy.
#pragma once

#include <cstdint>

namespace kelvane {

// Spin orbitals: the lowest NE - 1 CIS roots, each printed with its
// correction. blocks: Foo, Fvo, Fvv, Rvooo, Rvvoo, Rvovo, Rvvvo. Nothing is
// returned. NE - 1 above the No Nv roots stops with a message.
void gen_s_cis2dt(const char* const blocks[7], int32_t no, int32_t nv, int32_t ne);

// Alpha and beta blocks: Fooa, Foob, Fvoa, Fvob, Fvva, Fvvb, Rvoooaa,
// Rvooobb, Rvoooab, Rvoooba, Rvvooaa, Rvvoobb, Rvvooab, Rvovoaa, Rvovobb,
// Rvovoab, Rvovoba, Rvvvoaa, Rvvvobb, Rvvvoab, Rvvvoba.
void gen_u_cis2dt(const char* const blocks[21], int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t ne);

// Closed shell: singlet root s (from 0); its corrected excitation energy is
// stored in *energy. blocks as for the spin-orbital driver. s outside the
// No Nv roots stops with a message.
void gen_r_cis2dt(const char* const blocks[7], double* energy, int32_t no, int32_t nv, int32_t s);

}  // namespace kelvane
