// Closed-shell Moller-Plesset series beyond second order: MP3, MP4DQ and
// MP4SDQ, each amplitude solved with the whole Fock blocks (off-diagonal
// elements included in the zeroth-order operator). Arguments are record
// names of the restricted front end, the energy cell and the orbital
// counts; each driver prints its partial energies, stores the correlation
// energy and writes the density pieces of its series. One pool block each.
#pragma once

#include <cstdint>

namespace kelvane {

// Stores E(2) + E(3); writes Doo, Dvv, Poooo, Pvvoo, Pvovo, Pvvvv.
void gen_r_mp3(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
               const char* rvvvv, const char* doo, const char* dvv, const char* poooo, const char* pvvoo,
               const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv);

// Fourth order in doubles and quadruples; stores E(2) + E(3) + E(4) and
// writes the same six records as gen_r_mp3.
void gen_r_mp4dq(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
                 const char* rvvvv, const char* doo, const char* dvv, const char* poooo, const char* pvvoo,
                 const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv);

// Fourth order in singles, doubles and quadruples; writes nine records
// (Dvo as zeros).
void gen_r_mp4sdq(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                  const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* doo,
                  const char* dvo, const char* dvv, const char* poooo, const char* pvooo, const char* pvvoo,
                  const char* pvovo, const char* pvvvo, const char* pvvvv, double* energy, int32_t no, int32_t nv);

}  // namespace kelvane
