// The public forms of the two orbital functionals, the orbital-rotation
// solver and its test path.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "qmmodel/sparse_scf/domain_core.h"
#include "qmmodel/sparse_scf/orbitals.h"
#include "qmmodel/sparse_scf/plain_core.h"
#include "qmmodel/sparse_scf/support.h"

namespace kelvane {
namespace {

// Gathers the arguments for the callers in this file, so the positional order of the weights a, b,
// c, e is written down once.
QmDomainSetting domain_setting(const double* F, const double* coordinates, const int32_t* off1, const int32_t* k,
                               double r, double w, double a, double b, double c, double e, int32_t n, int32_t h,
                               int32_t natoms) {
  return QmDomainSetting{F, coordinates, off1, k, r, w, QmDomainWeights{a, b, c, e}, n, h, natoms};
}

// Pivots of rows 0 .. count-1: the first largest |c|, made positive.
void set_pivots(double* C, int32_t* k, int32_t n, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    double* c = C + int64_t{i} * n;
    k[i] = static_cast<int32_t>(vec_index_max_abs(c, n));
    // The pivot is later rebuilt as a positive square root, so a negative one would flip sign and
    // change the orbital. Negating the whole row leaves the density unchanged: (0.1, -0.9, 0.3)
    // gets pivot 1 and becomes (-0.1, 0.9, -0.3).
    if (c[k[i]] < 0.0)
      for (int32_t m = 0; m < n; ++m) c[m] = -c[m];
  }
}

void normalise_row(double* c, int32_t n) {
  // A zero row is left as it is instead of being divided by zero. The solver also uses this on its
  // whole search direction, taken as one long row.
  const double s = vec_dot(c, c, n);
  if (s > 0.0) vec_scale(c, 1.0 / std::sqrt(s), n);
}

}  // namespace

void qm_eval_domain_functional(double* omega, double* G, const double* F, const double* C, double* centres,
                               const double* coordinates, const int32_t* off1, const int32_t* k, double r, double w,
                               double a, double b, double c, double e, int32_t n, int32_t h, int32_t natoms) {
  QmDomainEvaluation ev(domain_setting(F, coordinates, off1, k, r, w, a, b, c, e, n, h, natoms));
  // The final false asks for value and gradient only; the callers that go on to hessian() pass
  // true.
  const double value = ev.evaluate(C, centres, G, false);
  if (qm_is_master()) *omega = value;
}

void qm_domain_orbital_functional(double* omega, double* G, double* hc, const double* F, const double* C,
                                  double* centres, const double* coordinates, const int32_t* off1, const int32_t* k,
                                  double r, double w, double wsum, double wpair, double wovl, double wdom, int32_t n,
                                  int32_t h, int32_t natoms) {
  qm_eval_domain_functional(omega, G, F, C, centres, coordinates, off1, k, r, w, wsum, wpair, wovl, wdom, n, h,
                            natoms);
  // The same constant for every coefficient, not a computed second derivative.
  if (hc && qm_is_master()) std::fill(hc, hc + int64_t{n} * h, wovl);
}

void qm_domain_orbital_functional_hessian(double* O, const double* F, const double* C, const double* N,
                                          double* centres, const double* coordinates, const int32_t* off1,
                                          const int32_t* k, double r, double w, double wsum, double wpair,
                                          double wovl, double wdom, int32_t n, int32_t h, int32_t natoms) {
  QmDomainEvaluation ev(domain_setting(F, coordinates, off1, k, r, w, wsum, wpair, wovl, wdom, n, h, natoms));
  // The gradient is scratch and is thrown away; the evaluation has to run first because hessian()
  // works from the state it leaves in `ev`.
  std::vector<double> G = qm_master_storage(int64_t{n} * h);
  ev.evaluate(C, centres, G.data(), true);
  ev.hessian(N, O);
}

void qm_orbital_functional(double* energy, double* G, const double* F, const double* C, const int32_t* off1,
                           const int32_t* k, double wsum, double wpair, double wovl, double wloc, int32_t n,
                           int32_t norb, int32_t natoms) {
  QmPlainEvaluation ev(QmPlainSetting{F, off1, k, wsum, wpair, wovl, wloc, n, norb, natoms});
  const double value = ev.evaluate(C, G);
  if (qm_is_master()) *energy = value;
}

void qm_orbital_functional_hessian(double* O, const double* F, const double* C, const double* N, const int32_t* off1,
                                   const int32_t* k, double wsum, double wpair, double wovl, double wloc, int32_t n,
                                   int32_t norb, int32_t natoms) {
  QmPlainEvaluation ev(QmPlainSetting{F, off1, k, wsum, wpair, wovl, wloc, n, norb, natoms});
  std::vector<double> G = qm_master_storage(int64_t{n} * norb);
  // Run for the state that hessian() needs; the energy and gradient are dropped.
  ev.evaluate(C, G.data());
  ev.hessian(N, O);
}

// Each outer pass evaluates the functional at C, solves H X = -G approximately by at most 64
// conjugate-gradient steps, adds X to C and restores unit norms through the pivots. It ends when
// the gradient falls to gtol or after maxouter passes, and the closing report and sort run in
// either case.
void qm_solve_orbital_rotations(double* C, const double* F, const double* coordinates, const double* distance,
                                const int32_t* off1, double wsum, double wpair, double wovl, double wloc, double wdom,
                                double gtol, int32_t norb, int32_t natoms, int32_t mode, int32_t maxouter) {
  const bool master = qm_is_master();
  const int32_t n = off1[natoms];
  // More orbitals than functions (an electron count above the basis) are
  // not there to optimise: at most n.
  if (norb < 1 || norb > n) norb = n;
  // Sized for n rows even when norb < n, because C carries all n rows and is saved whole at the
  // end; the optimisation touches only the first `block` elements.
  const int64_t size = master ? int64_t{n} * n : 1;
  std::vector<double> G(size, 0.0), X(size, 0.0), G0(size, 0.0), N(size, 0.0), O(size, 0.0), Nprev(size, 0.0),
      backup(size, 0.0), centres(mode > 0 && master ? 3 * int64_t{n} : 1, 0.0), w(master ? n : 1, 0.0);
  std::vector<int32_t> k(static_cast<size_t>(n) + 1, 0);
  const int64_t block = int64_t{norb} * n;
  if (master) {
    // Only a positive mode fixes centres in the slots. A negative mode also selects the domain
    // functional but passes null slots, so the centres follow the orbitals. The weights in w are
    // scratch, overwritten by each orbital.
    if (mode > 0)
      for (int32_t i = 0; i < n; ++i) {
        QmDomainArrays a;
        a.weights = w.data();
        qm_compute_orbital_domains(a, C + int64_t{i} * n, &centres[3 * i], coordinates, off1, distance[0],
                                   distance[1], natoms, 1);
      }
    for (int32_t i = 0; i < n; ++i) normalise_row(C + int64_t{i} * n, n);
    set_pivots(C, k.data(), n, n);
  }
  double* slots = mode > 0 && master ? centres.data() : nullptr;
  for (int32_t outer = 0; outer < maxouter; ++outer) {
    // The functional at C, kept for the Hessian-vector products of the
    // inner loop.
    std::unique_ptr<QmPlainEvaluation> plain;
    std::unique_ptr<QmDomainEvaluation> domain;
    double E = 0.0;
    if (mode == 0) {
      // Rebuilt in every pass, since both C and the pivots have changed since the last one.
      plain = std::make_unique<QmPlainEvaluation>(QmPlainSetting{F, off1, k.data(), wsum, wpair, wovl, wloc, n, norb,
                                                                 natoms});
      E = plain->evaluate(C, G.data());
    } else {
      domain = std::make_unique<QmDomainEvaluation>(
          domain_setting(F, coordinates, off1, k.data(), distance[0], distance[1], wsum, wpair, wovl, wdom, n, norb,
                         natoms));
      E = domain->evaluate(C, slots, G.data(), true);
    }
    int32_t done = 0;
    if (master) {
      const double gnorm = vec_max_block_norm(G.data(), block, n);
      std::printf("E=%14.10lf g=%12.8lf\n", E, gnorm);
      // G0 is the gradient of the quadratic model, G + H X, and equals G while X is zero.
      std::copy(G.begin(), G.begin() + block, G0.begin());
      std::fill(X.begin(), X.end(), 0.0);
      done = gnorm <= gtol ? 1 : 0;
    }
    // The master decides and every node follows; if nodes left the loop at different times, the
    // shared products would no longer match.
    if (qm_broadcast_flag(done) != 0) break;
    double xy = 0.0;
    for (int32_t j = 0; j < 64; ++j) {
      if (master) {
        std::copy(G0.begin(), G0.begin() + block, N.begin());
        if (j > 0) {
          // O still holds H times the previous direction and xy its curvature, so subtracting f
          // times that direction makes the new one conjugate to it: N.H.Nprev = G0.O - f xy = 0. A
          // zero xy falls back to the plain gradient.
          const double f = xy != 0.0 ? vec_dot(N.data(), O.data(), block) / xy : 0.0;
          vec_axpy(N.data(), Nprev.data(), -f, block);
        }
        normalise_row(N.data(), static_cast<int32_t>(block));
      }
      if (mode == 0)
        plain->hessian(N.data(), O.data());
      else
        domain->hessian(N.data(), O.data());
      int32_t status = 0;
      if (master) {
        const double xg = vec_dot(N.data(), G0.data(), block);
        xy = vec_dot(N.data(), O.data(), block);
        // Curvature at or below 0.001 ends the inner loop, but only after one last step with the
        // floor as divisor. N points uphill, so t is negative: xg = 0.02 and xy = 4 give t =
        // -0.005.
        status = xy > 0.001 ? 0 : -2;
        double t = -xg / std::max(xy, 0.001);
        const double nn = vec_max_block_norm(N.data(), block, n);
        // Limits the largest row change of this step to 0.0625, which also tames the long steps
        // that the curvature floor can produce.
        if (nn * std::fabs(t) > 0.0625) t *= 0.0625 / (nn * std::fabs(t));
        std::printf("xg=%12.8lf xy=%12.8lf\n", xg, xy);
        vec_axpy(X.data(), N.data(), t, block);
        // Updating G0 along with X keeps it equal to G + H X without another evaluation of the
        // functional.
        vec_axpy(G0.data(), O.data(), t, block);
        std::copy(N.begin(), N.begin() + block, Nprev.begin());
        // A total step beyond the limit stops the inner loop but is not taken back. X was within
        // 0.0625 before this step, so it can reach at most 0.125.
        if (vec_max_block_norm(X.data(), block, n) > 0.0625)
          status = -1;
        else if (vec_max_block_norm(G0.data(), block, n) <= gtol)
          status = 1;
      }
      if (qm_broadcast_flag(status) != 0) break;
    }
    if (!master) continue;
    std::printf("x=%12.10lf\n", vec_max_block_norm(X.data(), block, n));
    vec_axpy(C, X.data(), 1.0, block);
    for (int32_t i = 0; i < norb; ++i) {
      double* c = C + int64_t{i} * n;
      // The pivot is cleared so that s sums the other squares only: s = 0.36 gives a pivot of 0.8.
      // If the others already reach 1, the pivot stays 0 and the row is scaled to unit length.
      c[k[i]] = 0.0;
      const double s = vec_dot(c, c, n);
      if (s < 1.0)
        c[k[i]] = std::sqrt(1.0 - s);
      else
        vec_scale(c, 1.0 / std::sqrt(s), n);
    }
    // Another coefficient may now be the largest, and keeping the old pivot could leave the square
    // root close to zero, where its derivative grows without bound.
    set_pivots(C, k.data(), n, norb);
    std::printf("k:");
    vec_print_int_matrix(k.data(), 1, norb);
    std::fflush(stdout);
  }
  // The final orbitals (their domain parts for the domain functional).
  const int32_t h = norb;
  std::vector<double> Xf = qm_master_storage(int64_t{h} * n), Ff = qm_master_storage(int64_t{h} * (h + 1) / 2),
                      Sf = qm_master_storage(int64_t{h} * (h + 1) / 2),
                      Df = qm_master_storage(int64_t{n} * (n + 1) / 2), e = qm_master_storage(h);
  if (master) {
    // The rows are masked in place below for the report, so the full orbitals are saved here and
    // put back before sorting.
    std::copy(C, C + size, backup.begin());
    if (mode != 0)
      for (int32_t i = 0; i < h; ++i) {
        double* c = C + int64_t{i} * n;
        QmDomainArrays a;
        a.weights = w.data();
        qm_compute_orbital_domains(a, c, slots ? slots + 3 * i : nullptr, coordinates, off1, distance[0], distance[1],
                                   natoms, 0);
        for (int32_t m = 0; m < n; ++m) c[m] *= w[m];
        normalise_row(c, n);
      }
  }
  // With rows as orbitals these build C F, then C F C^T, C C^T and C^T C, the last three as packed
  // triangles. All nodes take part, so the return for the others comes afterwards.
  la_matrix_multiply(C, F, Xf.data(), h, n, n, -1, 0, -1, 1.0, 0.0);
  la_matrix_multiply(C, Xf.data(), Ff.data(), h, n, h, -1, 1, 0, 1.0, 0.0);
  la_matrix_multiply(C, C, Sf.data(), h, n, h, -1, 1, 0, 1.0, 0.0);
  la_matrix_multiply(C, C, Df.data(), n, h, n, 1, -1, 0, 1.0, 0.0);
  if (!master) return;
  std::printf("C:\n");
  vec_print_matrix(C, n, h, 0);
  std::printf("S:\n");
  vec_print_matrix(Sf.data(), h, 0, 0);
  std::printf("F:\n");
  vec_print_matrix(Ff.data(), h, 0, 0);
  std::printf("D:\n");
  vec_print_matrix(Df.data(), n, 0, 0);
  std::copy(backup.begin(), backup.end(), C);
  // The sort keys come from the masked orbitals in the domain case, although the rows being sorted
  // are the restored ones. Rows from h onward keep their places.
  for (int32_t i = 0; i < h; ++i) e[i] = Ff[qm_packed_index(i, i)];
  la_sort_eigenpairs(C, e.data(), n, h, 1);
  std::fflush(stdout);
}

void qm_test_orbital_rotations(const double* F, const double* coordinates, const int32_t* off1,
                               const double* distance, int32_t Na, int32_t natoms) {
  const bool master = qm_is_master();
  const int32_t n = off1[natoms];
  // Read on the master and broadcast, so that all nodes take the same branch. The value -1 selects
  // the domain functional without fixed centres.
  const int32_t mode = qm_broadcast_flag(master && distance[0] > 0.0 ? -1 : 0);
  std::vector<double> V = qm_master_storage(int64_t{n} * n), A = qm_master_storage(int64_t{n} * (n + 1) / 2),
                      e = qm_master_storage(n);
  if (master) std::copy(F, F + int64_t{n} * (n + 1) / 2, A.begin());
  la_diagonalize(A.data(), V.data(), e.data(), n);
  if (master) {
    double sum = 0.0;
    // The sum of the first Na eigenvalues is printed as a reference for the energies of the second
    // solve.
    for (int32_t i = 0; i < std::min(Na, n); ++i) sum += e[i];
    std::printf("E=%14.10lf\n", sum);
    std::printf("e:\n");
    vec_print_matrix(e.data(), n, 1, 0);
    std::fill(V.begin(), V.end(), 0.0);
    for (int32_t i = 0; i < n; ++i) V[int64_t{i} * n + i] = 1.0;
  }
  const double wloc = mode != 0 ? 0.0 : 0.0625;
  // The first solve passes norb = 0, hence all n orbitals, with no trace term. Its sorted result
  // in V is the starting point of the second, which adds the trace term and optimises the first Na
  // rows, so the order of the two calls matters.
  qm_solve_orbital_rotations(V.data(), F, coordinates, distance, off1, 0.0, 1.0, 8.0, wloc, 0.5, 1e-8, 0, natoms, mode,
                             512);
  qm_solve_orbital_rotations(V.data(), F, coordinates, distance, off1, 1.0, 1.0, 8.0, wloc, 0.5, 1e-8, Na, natoms, mode,
                             512);
}

}  // namespace kelvane
