// Central differences of the dense evaluator over the coordinates and the
// field against its analytic first and second derivatives.
#include <cstdio>

#include "linalg/print.h"
#include "linalg/vector.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/evaluator.h"
#include "qmmodel/params/qm_params.h"
#include "runtime/runtime.h"

namespace kelvane {

// Coordinates and field form one vector of m = 3n + 3 variables, with the dipole as the field part
// of the gradient. One reference evaluation gives the analytic values, then two displaced ones
// follow for each variable: three atoms give m = 12 and 25 evaluations.
void qm_check_derivatives(const int32_t* z, const double* xyz, const double* field, QmData* data,
                          const QmCtrl* controls, int32_t n, int32_t charge, int32_t multiplicity, int32_t closed,
                          int32_t iterate) {
  const int32_t n3 = 3 * n, m = n3 + 3;
  const int64_t pm = int64_t{m} * (m + 1) / 2;
  const int32_t n1 = qm_count_orbital_functions(z, data, n);
  const int32_t spins = closed != 0 ? 1 : 2;
  // Each spin needs n1^2 coefficients and n1 level energies.
  const int64_t orbitals = int64_t{spins} * n1 * (n1 + 1);
  // x, g, g+, g-, the numerical and the difference gradient: 6 of m.
  double* x = mem_take<double>(6 * int64_t{m} + 2 * pm + 9 * int64_t{n} + 6 + orbitals);
  // All arrays from here to orb are slices of the one allocation, so releasing x frees them
  // together; a change of one length must also go into the total.
  double* g = x + m;
  double* gp = g + m;
  double* gminus = gp + m;
  double* numeric = gminus + m;
  double* q = numeric + m;
  double* A = q + m;
  double* B = A + pm;
  double* dipole_x = B + pm;
  double* polar = dipole_x + 9 * int64_t{n};
  double* orb = polar + 6;
  // The displacements act on this copy, never on the caller's coordinates.
  vec_copy(x, xyz, n3);
  for (int32_t k = 0; k < 3; ++k) x[n3 + k] = field != nullptr ? field[k] : 0.0;
  vec_fill(g, 0.0, m);
  vec_fill(A, 0.0, pm);

  QmEvalRequest in;
  in.xyz = x;
  in.field = x + n3;
  in.z = z;
  in.controls = controls;
  in.n = n;
  in.charge = charge;
  in.multiplicity = multiplicity;
  in.closed = closed;
  in.iterate = iterate;
  in.width = 0.0;
  in.print = 1;
  // Model 4 forms no derivatives: its check covers the energy only.
  const int32_t model = qm_head_int(data, qm_head::kModel);
  const bool hessian = model != 4;
  QmEvalOutputs ref;
  ref.gradient = g;
  // Placing the dipole right behind the 3n coordinate derivatives lets the loops below treat the
  // field like any other variable.
  ref.dipole = g + n3;
  ref.hessian = hessian ? A : nullptr;
  ref.dipole_derivatives = hessian ? dipole_x : nullptr;
  ref.polarizability = hessian ? polar : nullptr;
  ref.orbitals = orb;
  qm_evaluate_dense(ref, in, data);
  // The dipole derivatives and the polarizability complete A.
  for (int32_t r = 0; r < n3; ++r)
    for (int32_t c = 0; c < 3; ++c) A[int64_t{n3 + c} * (n3 + c + 1) / 2 + r] = dipole_x[3 * r + c];
  // The polarizability goes to the last three rows of the packed triangle, the field-field corner.
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c <= r; ++c) A[int64_t{n3 + r} * (n3 + r + 1) / 2 + n3 + c] = polar[r * (r + 1) / 2 + c];
  vec_fill(B, 0.0, pm);

  // Displaced evaluations start from the reference orbitals, which keeps them near the same
  // solution, and they print nothing.
  in.start = orb;
  in.print = 0;
  for (int32_t i = 0; i < m; ++i) {
    const double x0 = x[i];
    QmEvalOutputs d;
    d.gradient = gp;
    d.dipole = gp + n3;
    x[i] = x0 + 1e-4;
    const double ep = qm_evaluate_dense(d, in, data);
    d.gradient = gminus;
    d.dipole = gminus + n3;
    x[i] = x0 - 1e-4;
    const double em = qm_evaluate_dense(d, in, data);
    // The variable is restored from the saved value, so rounding from the two steps does not build
    // up.
    x[i] = x0;
    numeric[i] = (ep - em) / 2e-4;
    // The factor 5000 is 1/(2 * 1e-4). Only k <= i is kept, so row i of the packed matrix comes
    // from displacing variable i.
    for (int32_t k = 0; k <= i; ++k) B[int64_t{i} * (i + 1) / 2 + k] = (gp[k] - gminus[k]) * 5000.0;
    std::printf(" g%c=%13.10lf (%13.10lf)\n", "xyz"[i % 3], g[i], g[i] - numeric[i]);
    std::fflush(stdout);
  }
  for (int32_t i = 0; i < m; ++i) q[i] = numeric[i] - g[i];
  if (!hessian) {
    std::printf("gmax=%14.12lf\n", vec_max_abs(q, m));
    std::printf(" QM model %d: the analytic Hessian is not available in this build; hmax is not checked\n", model);
    std::fflush(stdout);
    mem_release(x);
    return;
  }
  std::puts("H:");
  vec_print_matrix(A, m, 0, 0);
  // B turns from the numerical Hessian into the differences, so hmax below is the largest error.
  for (int64_t k = 0; k < pm; ++k) B[k] -= A[k];
  std::puts("d:");
  vec_print_matrix(B, m, 0, 0);
  std::printf("gmax=%14.12lf\n", vec_max_abs(q, m));
  std::printf("hmax=%14.12lf\n", vec_max_abs(B, pm));
  std::fflush(stdout);
  mem_release(x);
}

}  // namespace kelvane
