// The local correlation potential (tasks "VC" and "VXC") with fitted
// Coulomb and exchange matrices: the solver of scf/local_potential.h over
// the stored three-index integrals. The exchange of K = 1 comes from the
// (m|no) records of the occupied orbitals ("itVmna", "itVmnb", made and
// freed here on every node); the Newton step has no exchange response. The
// final densities "itDa", "itDb" are freed here too.
#pragma once

#include <cstdint>

namespace kelvane {

void scf_lcp_fitted(const char* h, const char* layout, const char* values, const char* metric, const char* mno_a,
                    const char* mno_b, const char* da, const char* db, const char* ca, const char* cb, const char* ea,
                    const char* eb, const char* it_fa, const char* it_fb, const char* it_va, const char* it_vb,
                    const char* it_ua, const char* it_ub, const char* it_da, const char* it_db, const char* it_ha,
                    const char* it_hb, const char* it_xa, const char* it_xb, const char* it_ya, const char* it_yb,
                    const char* it_c0a, const char* it_c0b, const char* it_g, const char* it_x, const char* it_y,
                    int32_t na, int32_t nb, int32_t n, int32_t restrict_, int32_t k_mode, double constant, double w,
                    double threshold, int32_t iteration_limit, int32_t inner_limit);

}  // namespace kelvane
