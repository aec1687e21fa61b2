// CI doubles of the spin-orbital and the alpha/beta-block engines, with
// intermediate normalisation; each stores its energy and writes the density
// of the normalised wave function. Record names as arguments, counts last.
#pragma once

#include <cstdint>

namespace kelvane {

// Names of Foo, Fvv, Roooo, Rvvoo, Rvovo, Rvvvv, then of Doo, Dvv, Poooo,
// Pvvoo, Pvovo, Pvvvv (antisymmetrised spin-orbital blocks).
void gen_s_cid(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
               const char* rvvvv, const char* doo, const char* dvv, const char* poooo, const char* pvvoo,
               const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv);

// `in`: Fooa, Foob, Fvva, Fvvb, Rooooaa, Roooobb, Rooooab, Rvvooaa, Rvvoobb,
// Rvvooab, Rvovoaa, Rvovobb, Rvovoab, Rvovoba, Rvvvvaa, Rvvvvbb, Rvvvvab;
// `out`: the seventeen density records of the same shapes (Dooa ...
// Pvvvvab) in the same order.
void gen_u_cid(const char* const in[17], const char* const out[17], double* energy, int32_t noa, int32_t nob,
               int32_t nva, int32_t nvb);

}  // namespace kelvane
