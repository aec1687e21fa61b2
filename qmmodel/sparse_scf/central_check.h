// The printed central-difference check of a gradient shared by the orbital
// functionals and their mixing forms (internal to the orbital solvers).
#pragma once

#include <cstdint>
#include <functional>

namespace kelvane {

// Collective. With f0, G and hc (rows of `length` values, `rows` of them)
// at v, prints "f=", "G:" and "h:", then for every element x of v the slope
// ns and curvature nc of central differences (step 1e-4) of eval, which
// returns the value at the current v and leaves the gradient in its
// argument (master). With `slopes` each element prints
// " ns (ns - G) [nc (nc - ng) (ng - hc)]", ng the central difference of the
// gradient element; without, " ns (ns - G) [nc (nc - hc)]". A line ends
// after every row; at the end "max=" with the largest |ns - G|, returned.
double qm_check_central_differences(double* v, const double* G, const double* hc, double f0, int32_t rows,
                                    int32_t length, const std::function<double(double*)>& eval, bool slopes);

}  // namespace kelvane
