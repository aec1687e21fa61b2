/*
 * Adds the closed-form Gaussian integrals of one atom's primitives into its s functions and leaves
 * all other entries zero.
 */
#include "integrals/one_electron/function_integrals.h"

#include <cmath>

#include "linalg/vector.h"
#include "molecule/basis.h"

namespace kelvane {

void oei_basis_function_integrals(const AtomBasis* basis, double* out) {
  vec_fill(out, 0.0, basis->nfunc);
  const double pi = 3.14159265358979323846;
  const int32_t s_first = basis->first_shell_of_l[0], s_end = basis->first_shell_of_l[1];
  for (int32_t p = 0; p < basis->nprim; ++p) {
    // A primitive whose lowest l is above 0 feeds no s shell.
    if (basis->prim_lmin[p] > 0) continue;
    const double g = std::pow(pi / basis->exponents[p], 1.5);
    const double* c_row = basis->coef1 + static_cast<int64_t>(p) * basis->nshell;
    for (int32_t s = s_first; s < s_end; ++s) out[basis->shell_offset[s]] += c_row[s] * g;
  }
}

}  // namespace kelvane
