// Preconditioner, quasi-Newton step and orbital rotation of the SCF solvers.
#include "scf/scf_step.h"

#include <cmath>

#include "linalg/ortho.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"
#include "scf/denominators.h"
#include "scf/scf_energy.h"
#include "scf/scf_records.h"

namespace kelvane {

// Turns orbital gradients into orbital rotations, passing data between its steps through records.
// The preconditioner writes a starting inverse Hessian diagonal or a preconditioned descent
// vector, the quasi-Newton step improves on such a diagonal with stored vector pairs, and the
// rotation applies the resulting angles to the coefficients. Preconditioner and rotation must
// agree on the parameter order: doubly-singly, doubly-virtual and singly-virtual blocks for a
// restricted open shell, otherwise the alpha block, followed by the beta block when unrestricted.
void scf_diagonal_preconditioner(const char* out, const char* gradient, const char* energies_alpha,
                                 const char* energies_beta, double level_shift, int32_t first, int32_t count,
                                 int32_t na, int32_t nb, int32_t restricted, int32_t index) {
  if (!run_state.master) return;
  const int64_t m = scf_rotation_count(count, na, nb, restricted);
  double* d = mem_take(2 * m + count);
  double* x = d + m;
  double* e = x + m;
  scf_read_doubles(energies_alpha, first, e, count);
  if (restricted && na > nb) {
    const int32_t no = na - nb, nv = count - na;
    double* cv = d + static_cast<int64_t>(nb) * no;
    scf_apply_energy_gaps(d, nullptr, e, e + nb, nb, no);
    scf_apply_energy_gaps(cv, nullptr, e, e + na, nb, nv);
    // These halved gaps pair with the factor 0.5 that scf_rotate_orbitals puts on the same block
    // of angles; change the two together.
    vec_scale(cv, 0.5, static_cast<int64_t>(nb) * nv);
    scf_apply_energy_gaps(cv + static_cast<int64_t>(nb) * nv, nullptr, e + nb, e + na, no, nv);
  } else {
    scf_apply_energy_gaps(d, nullptr, e, e + na, na, count - na);
    if (!restricted) {
      // The alpha gaps are already in d, so e can be reused for the beta energies.
      scf_read_doubles(energies_beta, first, e, count);
      scf_apply_energy_gaps(d + static_cast<int64_t>(na) * (count - na), nullptr, e, e + nb, nb, count - nb);
    }
  }
  if (m > 0) {
    const double dmin = d[vec_index_min(d, m)];
    // The smallest denominator becomes max(dmin, level_shift): at a level of 0.3, dmin = -0.1
    // gives a shift of 0.4 and dmin = 0.5 gives none.
    const double shift = level_shift - dmin > 0 ? level_shift - dmin : 0.0;
    if (gradient == nullptr) {
      vec_fill(x, 1.0, m);
    } else {
      scf_read_doubles(gradient, index * m, x, m);
      vec_scale(x, -1.0, m);
    }
    vec_divide_shifted(x, x, d, shift, m);
    scf_write_doubles(out, index * m, x, m);
  }
  mem_release(d);
}

namespace {

// x += (a + b) u + a v with a = u . g, b = v . g.
void apply_pair(double* x, const double* u, const double* v, const double* g, int32_t m) {
  const double a = vec_dot(u, g, m), b = vec_dot(v, g, m);
  vec_axpy(x, u, a + b, m);
  vec_axpy(x, v, a, m);
}

}  // namespace

// Without the update flag the previous gradient and H g are not read, so a first call may leave
// them unset; a call with m > 0 stores both for the next one. With the flag, the history record
// needs room for one more pair.
void scf_quasi_newton_step(const char* step, const char* gradient, const char* history, double* step_limit,
                           int32_t* pairs, int32_t m, int32_t update) {
  if (!run_state.master) return;
  if (m <= 0) {
    *step_limit = 0;
    return;
  }
  double* x = mem_take(4 * static_cast<int64_t>(m));
  double* u = x + m;
  double* v = u + m;
  double* g = v + m;
  scf_read_doubles(gradient, 0, g, m);
  scf_read_doubles(history, 0, x, m);
  vec_multiply_elementwise(x, x, g, m);
  for (int32_t k = 0; k < *pairs; ++k) {
    scf_read_doubles(history, (2 * static_cast<int64_t>(k) + 1) * m, u, m);
    scf_read_doubles(history, (2 * static_cast<int64_t>(k) + 2) * m, v, m);
    apply_pair(x, u, v, g, m);
  }
  if (update) {
    // y' = g_prev - g into u, w = (H g)_prev - H g into v.
    scf_read_doubles(gradient, m, u, m);
    vec_axpy(u, g, -1.0, m);
    scf_read_doubles(gradient, 2 * static_cast<int64_t>(m), v, m);
    vec_axpy(v, x, -1.0, m);
    scf_write_doubles(gradient, m, u, m);
    scf_write_doubles(gradient, 2 * static_cast<int64_t>(m), v, m);
    // With y = g - g_prev, p = y . H y and q = -s . y, so r = 1/(s . y) and c is the BFGS weight
    // of s s^T. One parameter with H = 1, g going from 2 to -2 and s = -2 gives p = 16, q = -8, r
    // = 1/8, c = 3/8, and H becomes 1 + 1.5 - 2 = 0.5.
    const double p = vec_dot(v, u, m);
    scf_read_doubles(step, 0, v, m);  // s, the step last applied
    const double q = vec_dot(v, u, m);
    vec_copy(u, v, m);
    scf_read_doubles(gradient, 2 * static_cast<int64_t>(m), v, m);  // w again
    const double r = -1 / q;
    const double c = (p * r + 1) * r;
    // c > 0 is false for NaN too (s . y = 0): the pair is then skipped.
    if (c > 0) {
      const double root = std::sqrt(c);
      vec_scale(u, root, m);
      vec_scale(v, r / root, m);
      scf_write_doubles(history, (2 * static_cast<int64_t>(*pairs) + 1) * m, u, m);
      scf_write_doubles(history, (2 * static_cast<int64_t>(*pairs) + 2) * m, v, m);
      ++*pairs;
      apply_pair(x, u, v, g, m);
    }
  }
  scf_write_doubles(gradient, m, g, m);
  // Saved before the sign change and the cut, because the next update forms w from the plain H g.
  scf_write_doubles(gradient, 2 * static_cast<int64_t>(m), x, m);
  vec_scale(x, -1.0, m);
  const double xm = vec_max_abs(x, m);
  // The limit is both input and output: a step of 0.01 leaves 0.01 behind, which would cap the
  // next step unless the caller sets the limit again.
  if (xm > *step_limit) {
    vec_scale(x, *step_limit / xm, m);
  } else {
    *step_limit = xm;
  }
  scf_write_doubles(step, 0, x, m);
  mem_release(x);
}

void scf_rotate_orbitals(const char* step, const char* ca, const char* cb, int32_t n, int32_t first,
                         int32_t count, int32_t na, int32_t nb, int32_t restricted) {
  const bool master = run_state.master != 0;
  const int64_t m = scf_rotation_count(count, na, nb, restricted);
  const int64_t nc = static_cast<int64_t>(n) * count, offset = static_cast<int64_t>(n) * first;
  double *C = nullptr, *x = nullptr;
  if (master) {
    C = mem_take(nc + m);
    x = C + nc;
    scf_read_doubles(step, 0, x, m);
    scf_read_doubles(ca, offset, C, nc);
  }
  auto row = [&](int32_t k) { return master ? C + static_cast<int64_t>(n) * k : nullptr; };
  auto angle = [&](int64_t k) { return master ? x + k : nullptr; };
  if (restricted && na > nb) {
    const int32_t no = na - nb, nv = count - na;
    // Halves the copy in memory; the step record keeps the full parameters, which the next update
    // reads as s.
    if (master) vec_scale(x + static_cast<int64_t>(nb) * no, 0.5, static_cast<int64_t>(nb) * nv);
    la_rotate_vectors(row(nb), row(0), angle(0), n, no, nb);
    la_rotate_vectors(row(na), row(0), angle(static_cast<int64_t>(nb) * no), n, nv, nb);
    // For count = 6, na = 3, nb = 2 the three blocks hold 2, 6 and 3 angles and start at 0, 2 and
    // 8 = nb (count - nb).
    la_rotate_vectors(row(na), row(nb), angle(static_cast<int64_t>(nb) * (count - nb)), n, nv, no);
  } else {
    la_rotate_vectors(row(na), row(0), angle(0), n, count - na, na);
    if (!restricted) {
      if (master) {
        // Alpha must be stored before the shared buffer is refilled with beta.
        scf_write_doubles(ca, offset, C, nc);
        scf_read_doubles(cb, offset, C, nc);
      }
      la_rotate_vectors(row(nb), row(0), angle(static_cast<int64_t>(na) * (count - na)), n, count - nb, nb);
      if (master) scf_write_doubles(cb, offset, C, nc);
      if (master) mem_release(C);
      return;
    }
  }
  if (master) {
    scf_write_doubles(ca, offset, C, nc);
    mem_release(C);
  }
}

}  // namespace kelvane
