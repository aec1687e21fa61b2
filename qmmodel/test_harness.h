// Check of the sparse builders of the QM model against the dense ones (print
// value 101 of theories "QM_N2" and "QM_N3"): the one- and two-electron
// blocks of the sparse layout, a trial density from the one-electron matrix,
// its Coulomb-type and exchange-type potentials over set 1 and the mixed
// set-2 blocks, each printed as "max=" with the largest difference from the
// dense build.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// Collective (every node). Prints; writes no record. Returns the largest of
// the printed differences on the master (0 on the other nodes). The dense
// two-electron list keeps only the classes the sparse pair blocks carry
// ((ii|ij) and (jj|ij) are zeroed before the dense builds).
double qm_run_test_harness(const double* xyz, const int32_t* z, QmData* data, int32_t n, int32_t charge,
                           int32_t multiplicity);

}  // namespace kelvane
