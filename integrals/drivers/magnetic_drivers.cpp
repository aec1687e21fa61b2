/*
 * Builds three-component field-derivative matrices through one shared atom-pair loop that takes
 * the integral kernel as a function pointer. For each pair the kernel fills the frame's scratch
 * with three blocks, which are then placed into three packed matrices lying np doubles apart in M.
 * A further kernel can be used the same way if it keeps the signature and block order.
 */
#include "integrals/drivers/magnetic_drivers.h"

#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/one_electron/magnetic.h"

namespace kelvane {

namespace {

using MagneticKernel = void (*)(const double*, const double*, const AtomBasis*, const AtomBasis*, double*, double);

// Three blocks per atom pair, block k into antisymmetric matrix k.
void magnetic_matrices(double* M, const Basis* basis, double threshold, MagneticKernel kernel) {
  const int64_t np = static_cast<int64_t>(basis->nfunc) * (basis->nfunc + 1) / 2;
  intd_master_pair_frame("One-Electron Integrals", basis, 3, IntdPairs::kLowerWithDiagonal,
                         [&](int32_t i, int32_t j, double* w) {
                           kernel(basis->xyz + 3 * j, basis->xyz + 3 * i, basis->blocks[j], basis->blocks[i], w,
                                  threshold);
                           // Blocks are spaced by this pair's own size, not the largest: 5 by 3
                           // functions put them at w, w + 15 and w + 30.
                           const int64_t b =
                               static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
                           for (int k = 0; k < 3; ++k) intd_place_pair_block(M + k * np, w + k * b, basis, i, j, 2);
                         });
}

}  // namespace

void intd_overlap_magnetic(double* M, const Basis* basis, double threshold) {
  magnetic_matrices(M, basis, threshold, oei_kernel_overlap_magnetic);
}

void intd_kinetic_magnetic(double* M, const Basis* basis, double threshold) {
  magnetic_matrices(M, basis, threshold, oei_kernel_kinetic_magnetic);
}

}  // namespace kelvane
