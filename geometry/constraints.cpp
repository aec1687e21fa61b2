// Constrained internal coordinates on Cartesian structures: the input reader,
// the Newton iteration onto the constraint surface and the tangent
// projection, all on the rows of the first-derivative matrix B applied
// through its blocks.
#include "geometry/constraints.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/internal.h"
#include "linalg/vector.h"
#include "molecule/icoord_kernels.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// This marker is compared exactly, so it must be a value that a double holds without rounding.
constexpr double kCurrentValue = -1000.0;
constexpr double kBohrPerAngstrom = 1.8897259885789233;
constexpr double kRadiansPerDegree = 0.017453292519943295;

double input_unit(int32_t type) { return type == 1 ? kBohrPerAngstrom : kRadiansPerDegree; }

// y = J x (n or n + 1 entries) and x = J^T y over the Cartesian vector.
void j_times(double* y, const double* x, const double* v, const double* blocks, const InternalCoordinate* list,
             int32_t n3, int32_t n) {
  // The constraint rows fill y[0] to y[n-1]; the optional vector v acts as one more row at index
  // n, so y then needs n + 1 entries.
  icoord_bmatrix_times(y, blocks, x, list, n);
  if (v != nullptr) y[n] = vec_dot(v, x, n3);
}
void jt_times(double* x, const double* y, const double* v, const double* blocks, const InternalCoordinate* list,
              int32_t n3, int32_t n) {
  // The transpose product adds into x, so x has to be cleared first.
  vec_fill(x, 0.0, n3);
  icoord_bmatrix_transpose_add(x, blocks, y, list);
  if (v != nullptr) vec_axpy(x, v, y[n], n3);
}

}  // namespace

// The group is read twice. The first pass finds the number of coordinates and columns, the blocks
// are then allocated to that size, and the second pass fills them.
int32_t icoord_read_coordinate_group(int32_t* columns, InternalCoordinate** list, double** values,
                                     double** extra, double* scalar, const double* x, int32_t natom,
                                     const char* group, const char* columns_key, const char* list_key,
                                     const char* values_key, const char* extra_key,
                                     const char* scalar_key) {
  const int32_t n3 = 3 * natom;
  // There is room for 3 * natom entries of five integers, plus five zeros that end the list even
  // when it is full.
  std::vector<int32_t> entries(static_cast<size_t>(15) * natom + 5, 0);
  int32_t k = 1;
  auto key = [](const char* name) { return name[0] != '\0' ? name : "\x01"; };
  {
    const InputVariable first[] = {
        {key(list_key), 1, 15 * natom, entries.data()},
        {key(columns_key), 1, 1, columns_key[0] ? &k : nullptr},
        {key(scalar_key), 2, 3, nullptr},
        {key(values_key), 2, n3, nullptr},
        {key(extra_key), 2, n3, nullptr},
    };
    if (inp_read_group(stdin, group, 5, first) != 0) run_fatal_stop();
  }
  int32_t n = 0;
  while (n < n3 && entries[5 * static_cast<size_t>(n)] != 0) ++n;
  *list = nullptr;
  *values = nullptr;
  // The outputs are set to null before the early return, so the caller gets defined pointers for
  // an empty list too.
  if (extra != nullptr) *extra = nullptr;
  if (n == 0 || k < 1) {
    if (columns != nullptr) *columns = 0;
    return 0;
  }
  *list = mem_take<InternalCoordinate>(n + 1);
  *values = mem_take<double>(static_cast<int64_t>(n) * k + n);
  // One block holds the n * k targets followed by the n values at x. With n = 3 and k = 2 it has 9
  // doubles and current starts at index 6.
  double* current = *values + static_cast<int64_t>(n) * k;
  double* column = nullptr;
  if (extra != nullptr && extra_key[0] != '\0') {
    column = mem_take<double>(n);
    vec_fill(column, 0.0, n);
    *extra = column;
  }
  // The first column is preset with the marker and the others with zero, so whatever the input
  // leaves out keeps its default.
  for (int64_t i = 0; i < static_cast<int64_t>(n) * k; ++i) (*values)[i] = i < n ? kCurrentValue : 0.0;
  double unused[3] = {0, 0, 0};
  const InputVariable second[] = {
      {key(list_key), 1, 5 * n, entries.data()},
      {key(columns_key), 1, 1, columns_key[0] ? &k : nullptr},
      {key(scalar_key), 2, 3, scalar != nullptr ? scalar : unused},
      {key(values_key), 2, n * k, *values},
      {key(extra_key), 2, n, column},
  };
  if (inp_read_group(stdin, group, 5, second) != 0) run_fatal_stop();
  InternalCoordinate* L = *list;
  for (int32_t c = 0; c < n; ++c) {
    const int32_t* e = &entries[5 * static_cast<size_t>(c)];
    // Atom numbers go from 1-based to 0-based, and an unused 0 becomes -1: (2,1,3,5,0) is stored
    // as {2, 0, 2, 4, -1}.
    L[c] = {e[0], e[1] - 1, e[2] - 1, e[3] - 1, e[4] - 1};
    const int32_t used = icoord_slot_count(L[c].type);
    const int32_t atoms[4] = {L[c].i, L[c].j, L[c].k, L[c].l};
    bool ok = used > 0;
    for (int32_t s = 0; s < used; ++s) ok = ok && atoms[s] >= 0 && atoms[s] < natom;
    if (!ok) {
      std::printf("\n %s: coordinate %d (%d,%d,%d,%d,%d) does not fit the molecule of %d atoms\n", group, c + 1,
                  e[0], e[1], e[2], e[3], e[4], natom);
      run_fatal_stop();
    }
  }
  // The terminator takes the extra entry allocated above and must be in place before
  // icoord_evaluate, which receives no count.
  L[n] = {0, -1, -1, -1, -1};
  icoord_evaluate(current, nullptr, nullptr, x, L);
  for (int32_t c = 0; c < n; ++c) {
    // Values at x are already in bohr or radians and are taken as they are, while typed ones are
    // converted: 1.5 angstrom becomes 2.8346 bohr. The marker has a meaning in the first column
    // only; later columns are scaled without a test.
    const double unit = input_unit(L[c].type);
    (*values)[c] = (*values)[c] == kCurrentValue ? current[c] : (*values)[c] * unit;
    for (int32_t j = 1; j < k; ++j) (*values)[c + static_cast<int64_t>(j) * n] *= unit;
  }
  if (columns != nullptr) *columns = k;
  return n;
}

// The matrix J J^T is never formed: each iteration applies J^T and then J to the search direction.
// f is overwritten and r is left unchanged.
int32_t icoord_solve_constraint_system(double* f, const double* r, const double* v, const double* blocks,
                                       const InternalCoordinate* list, int32_t n3, int32_t n,
                                       int32_t limit, double tolerance) {
  const int32_t m = n + (v != nullptr ? 1 : 0);
  Vec res(r, r + m), p(m), q(m), t(n3);
  vec_fill(f, 0.0, m);
  double rr = vec_dot(res.data(), res.data(), m);
  for (int32_t it = 0; it < limit; ++it) {
    // Testing before the update means that a zero right-hand side returns at once with f = 0.
    if (vec_max_abs(res.data(), m) <= tolerance) return 0;
    if (it == 0) {
      p = res;
    } else {
      const double rr_new = vec_dot(res.data(), res.data(), m);
      for (int32_t i = 0; i < m; ++i) p[i] = res[i] + (rr_new / rr) * p[i];
      rr = rr_new;
    }
    jt_times(t.data(), p.data(), v, blocks, list, n3, n);
    j_times(q.data(), t.data(), v, blocks, list, n3, n);
    const double pq = vec_dot(p.data(), q.data(), m);
    // pq is the squared length of J^T p, so it vanishes when p is a combination of dependent
    // constraints. The negated comparison also catches a NaN; f then holds the last iterate.
    if (!(pq > 0.0)) return 1;
    const double alpha = vec_dot(res.data(), res.data(), m) / pq;
    vec_axpy(f, p.data(), alpha, m);
    vec_axpy(res.data(), q.data(), -alpha, m);
  }
  // The residual left by the last permitted iteration has not been tested inside the loop.
  return vec_max_abs(res.data(), m) <= tolerance ? 0 : 1;
}

int32_t icoord_enforce_constraints(double* x, const double* v, const double* q0,
                                   const InternalCoordinate* list, int32_t n3, int32_t n,
                                   int32_t project, int32_t limit, double tolerance) {
  const int32_t m = n + (v != nullptr ? 1 : 0);
  // Conjugate gradients end within m iterations in exact arithmetic; the larger limit leaves room
  // for rounding. For m = 4 it is 32.
  const int32_t solver_limit = 4 * m + 16;
  Vec x0(x, x + n3), q(n), B(static_cast<size_t>(kBMatrixBlock) * (n > 0 ? n : 1)), l(n3), r(m), f(m), dx(n3);
  const double v0 = v != nullptr ? vec_dot(v, x0.data(), n3) : 0.0;
  for (int32_t it = 0; it < limit; ++it) {
    icoord_evaluate(q.data(), B.data(), nullptr, x, list);
    for (int32_t i = 0; i < n3; ++i) l[i] = x[i] - x0[i];
    const double p = vec_max_block_norm(l.data(), n3, 3);
    double dp = 0.0;
    // Here l is reduced to its part tangential to the constraints at the current x. Subtracting it
    // from the step below leaves a total displacement normal to the surface, the condition for the
    // nearest point to x0.
    if (project) {
      j_times(r.data(), l.data(), v, B.data(), list, n3, n);
      icoord_solve_constraint_system(f.data(), r.data(), v, B.data(), list, n3, n, solver_limit, tolerance / 4.0);
      jt_times(dx.data(), f.data(), v, B.data(), list, n3, n);
      vec_axpy(l.data(), dx.data(), -1.0, n3);
      dp = vec_max_block_norm(l.data(), n3, 3);
    }
    for (int32_t c = 0; c < n; ++c) r[c] = q[c] - q0[c];
    // Torsions are periodic: 3.1 against a target of -3.1 differs by 6.2, though the angles are
    // only about 0.083 apart. An unwrapped difference would drive the step the long way round.
    icoord_wrap_torsions(r.data(), list);
    if (v != nullptr) r[n] = vec_dot(v, x, n3) - v0;
    const double dr = vec_max_abs(r.data(), m);
    // The correction has the form B^T f, which is the shortest Cartesian step that removes r to
    // first order.
    icoord_solve_constraint_system(f.data(), r.data(), v, B.data(), list, n3, n, solver_limit, tolerance / 4.0);
    jt_times(dx.data(), f.data(), v, B.data(), list, n3, n);
    vec_scale(dx.data(), -1.0, n3);
    if (project) vec_axpy(dx.data(), l.data(), -1.0, n3);
    const double step = vec_max_block_norm(dx.data(), n3, 3);
    vec_axpy(x, dx.data(), 1.0, n3);
    if (project)
      std::printf("iter=%d: p=%12.10lf dp=%12.10lf dr=%12.10lf dx=%12.10lf\n", it, p, dp, dr, step);
    else
      std::printf("iter=%d: p=%12.10lf dr=%12.10lf dx=%12.10lf\n", it, p, dr, step);
    std::fflush(stdout);
    // dr belongs to the structure before the step, so the step must be small too before the
    // updated x can be accepted.
    if (dr < tolerance && step < tolerance) return 0;
  }
  return 1;
}

void icoord_project_constraints(double* u, const double* x, const InternalCoordinate* list, int32_t n3,
                                int32_t n, double tolerance) {
  if (n <= 0) return;
  Vec q(n), B(static_cast<size_t>(kBMatrixBlock) * n), r(n), f(n), t(n3);
  icoord_evaluate(q.data(), B.data(), nullptr, x, list);
  icoord_bmatrix_times(r.data(), B.data(), u, list, n);
  // Without v there are n unknowns, and n iterations suffice in exact arithmetic.
  icoord_solve_constraint_system(f.data(), r.data(), nullptr, B.data(), list, n3, n, n, tolerance);
  jt_times(t.data(), f.data(), nullptr, B.data(), list, n3, n);
  vec_axpy(u, t.data(), -1.0, n3);
}

}  // namespace kelvane
