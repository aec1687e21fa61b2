// Doubles methods of the spin-orbital and the alpha/beta-block engines: CI
// doubles with intermediate normalisation (the density of the normalised
// wave function) and spin-orbital CCD with its lambda equations. Record
// names as arguments, counts last.
#pragma once

#include <cstdint>

namespace kelvane {

// Names of Foo, Fvv, Roooo, Rvvoo, Rvovo, Rvvvv, then of Doo, Dvv, Poooo,
// Pvvoo, Pvovo, Pvvvv (antisymmetrised spin-orbital blocks).
void gen_s_cid(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
               const char* rvvvv, const char* doo, const char* dvv, const char* poooo, const char* pvvoo,
               const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv);

// CCD, then its lambda equations and the six density pieces of (Z, T);
// names as gen_s_cid.
void gen_s_ccd(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
               const char* rvvvv, const char* doo, const char* dvv, const char* poooo, const char* pvvoo,
               const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv);

// CCD with its quadratic term through an explicit quadruples array (Nv^4
// No^4 doubles), looser convergence; prints the one-particle density and
// writes no record.
void gen_s_ccd_n8(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
                  const char* rvvvv, double* energy, int32_t no, int32_t nv);

// CID, then CI with the doubles and the disconnected quadruples 1/2 T^T they
// imply (energy over the norm of both); CIDD_N10 stores the quadruples
// (two arrays of Nv^4 No^4 doubles), CIDD contracts them away. Store the
// energy and write no record.
void gen_s_cidd(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
                const char* rvvvv, double* energy, int32_t no, int32_t nv);
void gen_s_cidd_n10(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
                    const char* rvvvv, double* energy, int32_t no, int32_t nv);

// `in`: Fooa, Foob, Fvva, Fvvb, Rooooaa, Roooobb, Rooooab, Rvvooaa, Rvvoobb,
// Rvvooab, Rvovoaa, Rvovobb, Rvovoab, Rvovoba, Rvvvvaa, Rvvvvbb, Rvvvvab;
// `out`: the seventeen density records of the same shapes (Dooa ...
// Pvvvvab) in the same order.
void gen_u_cid(const char* const in[17], const char* const out[17], double* energy, int32_t noa, int32_t nob,
               int32_t nva, int32_t nvb);

// CID of the opposite-spin pairs, the same-spin pairs at first order; stores
// Eab + E2aa + E2bb and writes the density records as zeros.
void gen_u_cidab(const char* const in[17], const char* const out[17], double* energy, int32_t noa, int32_t nob,
                 int32_t nva, int32_t nvb);

// CCD on the spin blocks, then its lambda equations and the seventeen
// density blocks; names as gen_u_cid.
void gen_u_ccd(const char* const in[17], const char* const out[17], double* energy, int32_t noa, int32_t nob,
               int32_t nva, int32_t nvb);
// CCD of the opposite-spin pairs (CCDAB) or of the same-spin pairs (CCDAA)
// alone, the other pairs at first order; the density records are written
// as zeros.
void gen_u_ccdab(const char* const in[17], const char* const out[17], double* energy, int32_t noa, int32_t nob,
                 int32_t nva, int32_t nvb);
void gen_u_ccdaa(const char* const in[17], const char* const out[17], double* energy, int32_t noa, int32_t nob,
                 int32_t nva, int32_t nvb);

}  // namespace kelvane
