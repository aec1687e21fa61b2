// Starting path between two structures: M structures interpolated linearly in
// redundant internal coordinates, with interpolation fractions chosen so that
// neighbours, after superposition, are equally far apart in the weighted
// Cartesian metric (Gauss-Newton on the differences of squared distances).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/coordinate_sets.h"
#include "geometry/internal.h"
#include "geometry/paths/path_support.h"
#include "geometry/paths/paths.h"
#include "geometry/transforms.h"
#include "linalg/eigen.h"
#include "molecule/icoord_kernels.h"
#include "molecule/output.h"

namespace kelvane {

using namespace paths;

void path_interpolate(double* path, const double* weights, const int32_t* atomic_number,
                      const InternalCoordinate* list, int32_t n, int32_t M, int32_t count) {
  const int32_t natom = n / 3;
  double* x0 = path;
  double* xN = path + static_cast<int64_t>(M - 1) * n;
  path_superpose(nullptr, x0, weights, natom);

  std::vector<InternalCoordinate> own;
  if (count < 1 || list == nullptr) {
    own.resize(static_cast<size_t>(64) * n + 1);
    count = icoord_build_redundant_set(own.data(), x0, xN, atomic_number, natom, 64 * n);
    list = own.data();
  }
  const int32_t nk = count;
  Vec Q(nk), R0(nk), RN(nk), dR(nk), target(nk), q(nk), B(static_cast<size_t>(kBMatrixBlock) * nk);
  icoord_fill_by_type(list, Q.data(), 1.0, 0.125, 0.03125);
  icoord_evaluate(R0.data(), nullptr, nullptr, x0, list);
  icoord_evaluate(RN.data(), nullptr, nullptr, xN, list);
  for (int32_t c = 0; c < nk; ++c) dR[c] = RN[c] - R0[c];
  icoord_wrap_torsions(dR.data(), list);
  const InternalCoordinateColumn cols[3] = {{"R0", R0.data(), 1}, {"RN", RN.data(), 1}, {"dR", dR.data(), 1}};
  out_print_internal_coordinates(list, nk, 3, cols);

  const int32_t u = std::max(M - 2, 0);  // unknown fractions l_1 .. l_{M-2}
  Vec l(M), D(M, 0.0), m(static_cast<size_t>(M) * n, 0.0), C(static_cast<size_t>(n));
  Vec o(u), J(static_cast<size_t>(u) * u), A(tri(u)), V(static_cast<size_t>(u) * u), e(u), b(u);
  for (int32_t k = 0; k < M; ++k) l[k] = M > 1 ? static_cast<double>(k) / (M - 1) : 0.0;
  for (int32_t iter = 0; iter < 24; ++iter) {
    for (int32_t k = 1; k < M; ++k) {
      double* xk = path + static_cast<int64_t>(k) * n;
      const double* xp = xk - n;
      if (iter == 0) std::copy(xp, xp + n, xk);
      for (int32_t c = 0; c < nk; ++c) target[c] = R0[c] + l[k] * dR[c];
      icoord_to_cartesian_geometry(xk, target.data(), Q.data(), list, n, nk, 1);
      path_superpose(xp, xk, weights, natom);
      double Dk = 0.0;
      double* mk = m.data() + static_cast<int64_t>(k) * n;
      for (int32_t i = 0; i < n; ++i) {
        const double ci = xk[i] - xp[i];
        Dk += ci * weights[i] * ci;
        mk[i] = 2.0 * weights[i] * ci;
      }
      D[k] = Dk;
    }
    double omax = 0.0;
    for (int32_t j = 0; j < u; ++j) o[j] = D[j + 2] - D[j + 1], omax = std::fmax(omax, std::fabs(o[j]));
    std::fill(J.begin(), J.end(), 0.0);
    for (int32_t i = 1; i <= u; ++i) {
      const double* xi = path + static_cast<int64_t>(i) * n;
      icoord_evaluate(q.data(), B.data(), nullptr, xi, list);
      icoord_to_cartesian_step(C.data(), dR.data(), xi, B.data(), Q.data(), list, n, nk);
      const double a = dot(m.data() + static_cast<int64_t>(i) * n, C.data(), n);
      const double c = dot(m.data() + static_cast<int64_t>(i + 1) * n, C.data(), n);
      J[static_cast<int64_t>(i - 1) * u + (i - 1)] = -(a + c);
      if (i > 1) J[static_cast<int64_t>(i - 2) * u + (i - 1)] = a;
      if (i < u) J[static_cast<int64_t>(i) * u + (i - 1)] = c;
    }
    std::printf("\n iter = %2d, ds(max) = %15.12lf\n", iter, omax);
    if (omax < 1e-8) break;
    // Fractions change by -(J^T J)^-1 J^T o.
    for (int32_t p = 0; p < u; ++p) {
      double bp = 0.0;
      for (int32_t r = 0; r < u; ++r) bp += J[static_cast<int64_t>(r) * u + p] * o[r];
      b[p] = bp;
      for (int32_t s = 0; s <= p; ++s) {
        double a = 0.0;
        for (int32_t r = 0; r < u; ++r) a += J[static_cast<int64_t>(r) * u + p] * J[static_cast<int64_t>(r) * u + s];
        A[tri(p) + s] = a;
      }
    }
    la_eigen_symmetric(A.data(), V.data(), e.data(), u);
    const double emax = u > 0 ? std::fabs(e[u - 1]) : 0.0;
    for (int32_t k = 0; k < u; ++k) {
      // Fractions that do not move the residuals (a null direction) stay.
      if (!(std::fabs(e[k]) > 1e-14 * emax)) continue;
      const double* v = V.data() + static_cast<int64_t>(k) * u;
      const double c = dot(v, b.data(), u) / std::fabs(e[k]);
      for (int32_t p = 0; p < u; ++p) l[p + 1] -= c * v[p];
    }
  }
}

}  // namespace kelvane
