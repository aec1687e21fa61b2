// Task MOLDF.
#include "fitting/mbf/moldf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fitting/mbf/molbf.h"
#include "fitting/mbf/molecule_data.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "molecule/elements.h"
#include "molecule/mbf/function_tables.h"
#include "molecule/mbf/transform.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Fits molecular densities by atom-centred charge functions Q plus open fitting functions C, and
// optimises both over a weighted training set. The task reads atoms and matrices, takes start
// functions from unrestricted fits in the primitive basis, refines Q and C in three optimiser
// runs, then writes the functions and the atomic multipoles. The optimiser calls the objective for
// energy, gradient and directional second derivatives, building its Hessian one direction at a
// time. Molecules are shared out by owner; results are summed over the nodes, while the master
// takes the decisions and broadcasts Q and C. Hence the nodes must pass through the collective
// calls in the same order.
double dot(const double* a, const double* b, int64_t n) { return vec_dot(a, b, n); }

// Packed y = M x (M packed symmetric, n).
void packed_times(double* y, const double* M, const double* x, int32_t n) {
  // y is cleared first and written while x is still being read, so the two must not overlap.
  std::fill(y, y + n, 0.0);
  for (int32_t i = 0; i < n; ++i) {
    // Row i of the lower triangle starts at i(i+1)/2, so row 3 starts at element 6. An
    // off-diagonal element is stored once and therefore serves both y[i] and y[j]; the diagonal is
    // added once after the inner loop.
    const double* row = M + int64_t{i} * (i + 1) / 2;
    for (int32_t j = 0; j < i; ++j) {
      y[i] += row[j] * x[j];
      y[j] += row[j] * x[i];
    }
    y[i] += row[i] * x[i];
  }
}

// Packed inverse of a packed symmetric matrix through its eigenpairs (the
// Jacobi solver for the small ones, Householder for large); false when it
// is not positive definite.
bool packed_inverse(double* inv, const double* M, int32_t n, bool large) {
  const int64_t p = int64_t{n} * (n + 1) / 2;
  // The eigen solver gets a copy, so M stays intact for the caller. The extra element keeps the
  // buffers non-empty when n is 0.
  std::vector<double> a(M, M + p), V(static_cast<size_t>(n) * n + 1), e(n + 1);
  std::fill(inv, inv + p, 0.0);
  // An empty matrix counts as invertible, which lets a molecule without fitting functions pass
  // through the objective with its charge functions alone.
  if (n == 0) return true;
  if (large) la_eigen_symmetric(a.data(), V.data(), e.data(), n);
  else la_jacobi_eigen(a.data(), V.data(), e.data(), n, 0);
  double big = 0.0;
  for (int32_t k = 0; k < n; ++k) big = std::max(big, std::fabs(e[k]));
  for (int32_t k = 0; k < n; ++k) {
    // The limit is relative to the largest eigenvalue magnitude, so scaling M does not change the
    // verdict. The negated comparison also rejects NaN and a matrix of zeros. On failure inv may
    // already hold part of the sum and must not be used.
    if (!(e[k] > 1e-14 * big)) return false;
    const double f = 1.0 / e[k];
    // Eigenvector k is row k of V; the inverse is the sum of v v^T / e over these rows.
    const double* vk = &V[static_cast<size_t>(k) * n];
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j <= i; ++j) inv[int64_t{i} * (i + 1) / 2 + j] += f * vk[i] * vk[j];
  }
  return true;
}

// Packed P += f (x y^T + y x^T) / 2.
void rank_update(double* P, double f, const double* x, const double* y, int32_t n) {
  // With x equal to y this adds f x x^T, the form used for densities; with y and its derivative it
  // gives the symmetric product-rule term.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) P[int64_t{i} * (i + 1) / 2 + j] += 0.5 * f * (x[i] * y[j] + y[i] * x[j]);
}

// Fixes the layout of the charge parameters: an element with n s primitives owns n - 1 consecutive
// entries starting at pos. Two such elements with n = 4 and n = 3 start at 0 and 3, five
// parameters in total. Counting, gradient and step go through this one walk, so their indices
// agree; a change to the skip test moves them together.
template <class Fn>
void for_charge_elements(MbfCounts n, const int32_t* lmax, const int32_t* qo, Fn fn) {
  int32_t pos = 0;
  for (int32_t z = 0; z < kMbfElements; ++z) {
    if (qo[z] <= 0 || lmax[z] < 0 || n[z][0] <= 0) continue;
    fn(z, pos);
    pos += n[z][0] - 1;
  }
}

[[noreturn]] void stop_fit(const std::string& name, const char* what) {
  std::printf("\n MOLDF: the %s of molecule '%s' is not positive definite\n", what, name.c_str());
  run_fatal_stop();
}

}  // namespace

// Charge functions exist for l = 0 alone, so lmax0 is 0 for a present element and -1 for an absent
// one. The caller keeps lmax0, since clearing, summing, broadcasting and releasing these blocks
// need it instead of lmax.
int64_t mbf_allocate_charge_blocks(double*** Q, int32_t* lmax0, MbfCounts n, const int32_t* lmax) {
  for (int32_t z = 0; z < kMbfElements; ++z) lmax0[z] = lmax[z] >= 0 ? 0 : -1;
  return mbf_allocate_atom_blocks(Q, n, lmax0, kMbfElements, 1);
}

int32_t mbf_count_charge_parameters(MbfCounts n, const int32_t* lmax, const int32_t* qo) {
  int32_t count = 0;
  for_charge_elements(n, lmax, qo, [&](int32_t z, int32_t) { count += n[z][0] - 1; });
  return count;
}

// Row 0 of a Q block is the charge function and the later rows are its directions of change:
// parameter k adds row k + 1 to row 0. By the chain rule its derivative is that row times the
// gradient of row 0. The result is added to out, so the caller clears out first.
void mbf_charge_parameter_gradient(double* out, MbfBlocks grad, MbfBlocks Q, MbfCounts n, const int32_t* lmax,
                                   const int32_t* qo) {
  for_charge_elements(n, lmax, qo, [&](int32_t z, int32_t pos) {
    const int32_t m = n[z][0];
    for (int32_t k = 0; k + 1 < m; ++k) out[pos + k] += dot(Q[z][0] + int64_t{k + 1} * m, grad[z][0], m);
  });
}

// Adds the step to row 0 along rows 1 and up of `in`. With separate blocks, out receives the bare
// displacement; with out == in and mode >= 0, the charge function itself is moved in place.
// Because the direction rows carry no moment, the charge of the function stays the same.
void mbf_apply_charge_step(const double* x, MbfBlocks out, MbfBlocks in, MbfCounts n, const int32_t* lmax,
                           const int32_t* qo, int32_t mode) {
  const bool same = out == in;
  int32_t lmax0[kMbfElements];
  for (int32_t z = 0; z < kMbfElements; ++z) lmax0[z] = lmax[z] >= 0 ? 0 : -1;
  if (!same) mbf_clear_blocks(out, lmax0, kMbfElements);
  // A null x leaves a cleared out, that is a zero displacement. The optimiser relies on this when
  // the charges are frozen but the objective still wants a dQ.
  if (!x) return;
  for_charge_elements(n, lmax, qo, [&](int32_t z, int32_t pos) {
    const int32_t m = n[z][0];
    double* row0 = out[z][0];
    if (same && mode < 0) std::fill(row0, row0 + m, 0.0);
    for (int32_t k = 0; k + 1 < m; ++k) {
      const double* r = in[z][0] + int64_t{k + 1} * m;
      for (int32_t j = 0; j < m; ++j) row0[j] += x[pos + k] * r[j];
    }
  });
}

// Lays the s moments out in the order of the molecular matrices: atom, then l, then the 2l + 1
// components. Higher l integrate to zero, so an atom with 3 s and 2 p primitives gives three
// moments and then 3 * 2 = 6 zeros. Without kinds, atom i is element i.
void mbf_expand_primitive_charges(double* out, MbfBlocks s, const int32_t* kinds, const int32_t* lmax, MbfCounts n,
                                  int32_t atoms) {
  int64_t p = 0;
  for (int32_t i = 0; i < atoms; ++i) {
    const int32_t z = kinds ? kinds[i] : i;
    for (int32_t l = 0; l <= lmax[z]; ++l) {
      const int64_t len = int64_t{2 * l + 1} * n[z][l];
      if (l == 0) std::copy(s[z][0], s[z][0] + n[z][0], out + p);
      else std::fill(out + p, out + p + len, 0.0);
      p += len;
    }
  }
}

// The fitted density is q - C y, q being the sum of the atoms' charge functions. Its energy q A q
// / 2 - q v + y b' + y G y / 2, with G = C^T A C and b' = C^T (v - A q), is minimal in y under the
// constraint that the density holds N electrons. Gradients are added to the caller's blocks, so
// contributions of several molecules pile up. Returns 1 when G is not positive definite.
int32_t mbf_fit_objective(double* F, MbfBlocks charge_grad, MbfBlocks grad, MbfBlocks charge_acc, MbfBlocks acc,
                          MbfBlocks Q, MbfBlocks C, MbfBlocks dQ, MbfBlocks dC, const MbfFitTables& e,
                          const MbfFitMolecule& m, double* result) {
  const MbfClassTables t = mbf_class_tables(m.kinds, e.lmax, e.n, e.nc, e.no, nullptr, m.atoms);
  const int64_t Nf = mbf_primitive_length(t);
  const int32_t g = static_cast<int32_t>(mbf_contracted_length(t));
  const int64_t pg = int64_t{g} * (g + 1) / 2;
  // The spare element in these buffers keeps them usable when the molecule has no contracted
  // functions and g is 0.
  std::vector<double> prim(2 * Nf + 1), vec(10 * static_cast<size_t>(g) + 1, 0.0), G(pg + 1, 0.0), Gi(pg + 1);
  double* mv = prim.data();
  double* q = mv + Nf;
  double *o = vec.data(), *b = o + g, *u = b + g, *y = u + g, *go = y + g, *work = go + g;
  mbf_expand_primitive_charges(mv, e.s, m.kinds, e.lmax, e.n, m.atoms);
  mbf_expand_charge_functions(q, Q, t);
  mbf_transform_vector(o, mv, C, t);
  mbf_transform_vector(b, m.v, C, t);
  mbf_transform_matrix(G.data(), m.A, C, nullptr, t);
  // qm is the charge held by the charge functions, qv their interaction with v; both are needed
  // before the open functions enter.
  const double qm = mbf_charge_dot(mv, Q, t), qv = mbf_charge_dot(m.v, Q, t);
  mbf_transform_charge_coupling(u, m.A, C, nullptr, Q, nullptr, t);
  const double h = mbf_charge_self_coupling(m.A, Q, t);
  double f = h / 2 - qv;
  for (int32_t i = 0; i < g; ++i) b[i] -= u[i];  // b'
  if (!packed_inverse(Gi.data(), G.data(), g, false)) return 1;
  // First the unconstrained minimum y = -G^-1 b', which lowers the energy by b' G^-1 b' / 2; the
  // charge constraint is put in afterwards as a correction.
  packed_times(y, Gi.data(), b, g);
  for (int32_t i = 0; i < g; ++i) y[i] = -y[i];
  f += dot(y, b, g) / 2;
  packed_times(go, Gi.data(), o, g);
  // go = G^-1 o is the response of y to the constraint. When the contracted functions carry no
  // moment they cannot change the charge, so R = 0 switches the constraint off instead of dividing
  // by zero.
  const double Qo = dot(o, go, g), R = Qo > 0 ? 1.0 / Qo : 0.0;
  // S is the charge missing from the unconstrained fit. For qm = 10, N = 9 and o . y = 0.4, S =
  // -0.6; adding U go with U = -R S moves o . y by 0.6 to 1 = qm - N. The price in energy is R S^2
  // / 2.
  const double S = m.N + dot(o, y, g) - qm;
  f += R * S * S / 2;
  const double U = -R * S;
  for (int32_t i = 0; i < g; ++i) y[i] += U * go[i];
  *F = f;
  // The coefficients go out with the sign of y, opposite to that of the density they describe.
  if (result) std::copy(y, y + g, result);
  // The weight enters the derivatives here, while F is returned unweighted; the caller applies the
  // weight when it adds up the energies.
  const double w = m.w;
  // y is stationary under the constraint, so its own change drops out at first order. What remains
  // is the explicit dependence on C: y y^T / 2 through G, y through v, -y through the coupling to
  // q, and -U y through the moments, U being the multiplier.
  if (grad) {
    std::vector<double> P(pg + 1, 0.0);
    rank_update(P.data(), 0.5 * w, y, y, g);
    mbf_transform_matrix_gradient(grad, P.data(), m.A, C, t);
    for (int32_t i = 0; i < g; ++i) work[i] = w * y[i];
    mbf_transform_vector_gradient(grad, work, m.v, t);
    for (int32_t i = 0; i < g; ++i) work[i] = -w * y[i];
    mbf_transform_charge_coupling_gradient(grad, work, m.A, Q, t);
    for (int32_t i = 0; i < g; ++i) work[i] = -w * U * y[i];
    mbf_transform_vector_gradient(grad, work, mv, t);
  }
  // There is no term for a change of qm: this gradient is meant to be projected on the moment-free
  // direction rows of Q, along which qm is constant. Using it for a displacement that carries
  // charge would need a further term U times the moments.
  if (charge_grad) {
    mbf_charge_axpy(charge_grad, -w, m.v, t);
    mbf_charge_self_coupling_gradient(charge_grad, w, m.A, Q, t);
    for (int32_t i = 0; i < g; ++i) work[i] = -w * y[i];
    mbf_charge_coupling_charge_gradient(charge_grad, work, m.A, C, t);
  }
  // Second derivatives need both displacements and both accumulators; with one of them null the
  // function ends after the energy and gradients.
  if (!(acc && charge_acc && dC && dQ)) return 0;
  // Directional derivatives of the gradient along (dC, dQ).
  std::vector<double> d(6 * static_cast<size_t>(g) + 1, 0.0), dG(pg + 1, 0.0), P(pg + 1, 0.0), tmp(g + 1);
  double *dO = d.data(), *db = dO + g, *du = db + g, *z = du + g, *T = z + g, *dy = T + g;
  mbf_transform_vector(dO, mv, dC, t);
  mbf_transform_vector(db, m.v, dC, t);
  // dG is the change of C^T A C along dC, and du below takes up the changes of both C and Q.
  mbf_transform_matrix(dG.data(), m.A, C, dC, t);
  mbf_transform_charge_coupling(du, m.A, C, dC, Q, dQ, t);
  for (int32_t i = 0; i < g; ++i) db[i] -= du[i];  // db'
  // z0 = -G^-1 (db' + dG y); the constraint o . y = qm - N gives dU.
  packed_times(tmp.data(), dG.data(), y, g);
  // Differentiating G y = -b' + U o gives G dy = -db' - dG y + U do + dU o. z, T and go are the
  // solutions for its three right-hand sides, so the inverse already at hand is enough.
  for (int32_t i = 0; i < g; ++i) tmp[i] += db[i];
  packed_times(z, Gi.data(), tmp.data(), g);
  for (int32_t i = 0; i < g; ++i) z[i] = -z[i];
  packed_times(T, Gi.data(), dO, g);  // G^-1 do
  const double a1 = dot(dO, go, g), a3 = dot(dO, y, g), a4 = dot(o, z, g);
  // From do . y + o . dy = 0, as qm does not change along dQ. Since o . go = 1 / R, dU follows
  // without another solve, and R = 0 keeps it zero.
  const double dU = -R * (a3 + a4 + U * a1);
  for (int32_t i = 0; i < g; ++i) dy[i] = z[i] + U * T[i] + dU * go[i];
  // The rest is the product rule on the gradient above: first the change of the weights y with C
  // and Q fixed, then the old weights with dC or dQ in place of C or Q.
  rank_update(P.data(), w, y, dy, g);
  mbf_transform_matrix_gradient(acc, P.data(), m.A, C, t);
  std::fill(P.begin(), P.end(), 0.0);
  rank_update(P.data(), 0.5 * w, y, y, g);
  mbf_transform_matrix_gradient(acc, P.data(), m.A, dC, t);
  for (int32_t i = 0; i < g; ++i) tmp[i] = w * dy[i];
  mbf_transform_vector_gradient(acc, tmp.data(), m.v, t);
  for (int32_t i = 0; i < g; ++i) tmp[i] = -w * dy[i];
  mbf_transform_charge_coupling_gradient(acc, tmp.data(), m.A, Q, t);
  for (int32_t i = 0; i < g; ++i) tmp[i] = -w * y[i];
  mbf_transform_charge_coupling_gradient(acc, tmp.data(), m.A, dQ, t);
  // The multiplier changes too, so the moment term U y contributes both U dy and dU y.
  for (int32_t i = 0; i < g; ++i) tmp[i] = -w * (U * dy[i] + dU * y[i]);
  mbf_transform_vector_gradient(acc, tmp.data(), mv, t);
  mbf_charge_self_coupling_gradient(charge_acc, w, m.A, dQ, t);
  for (int32_t i = 0; i < g; ++i) tmp[i] = -w * dy[i];
  mbf_charge_coupling_charge_gradient(charge_acc, tmp.data(), m.A, C, t);
  for (int32_t i = 0; i < g; ++i) tmp[i] = -w * y[i];
  mbf_charge_coupling_charge_gradient(charge_acc, tmp.data(), m.A, dC, t);
  return 0;
}

// Unrestricted fit d = A^-1 v in the primitive basis. Its minimum energy is -d . v / 2, and E0 is
// stored with the opposite sign, so that F + E0 in the optimiser is the error against this fit and
// would be zero for a complete set of fitting functions. Returns 1 when A is not positive
// definite.
int32_t mbf_fit_molecule_full(double* E0, MbfBlocks density, MbfBlocks metric, MbfBlocks Q, const MbfFitTables& e,
                              const MbfFitMolecule& m) {
  const MbfClassTables t = mbf_class_tables(m.kinds, e.lmax, e.n, e.nc, e.no, nullptr, m.atoms);
  const int32_t Nf = static_cast<int32_t>(mbf_primitive_length(t));
  const int64_t p = int64_t{Nf} * (Nf + 1) / 2;
  std::vector<double> Ai(p + 1), d(Nf + 1), q(Nf + 1);
  if (!packed_inverse(Ai.data(), m.A, Nf, true)) return 1;
  packed_times(d.data(), Ai.data(), m.v, Nf);
  *E0 = dot(d.data(), m.v, Nf) / 2;
  // With Q the density passed on is the remainder after the charge functions. E0 is taken before
  // this subtraction and so is the same with or without Q.
  if (Q) {
    mbf_expand_charge_functions(q.data(), Q, t);
    for (int32_t i = 0; i < Nf; ++i) d[i] -= q[i];
  }
  // The inverse is no longer needed, and its storage serves first for the weighted density and
  // then for the weighted metric.
  std::fill(Ai.begin(), Ai.end(), 0.0);
  rank_update(Ai.data(), m.w, d.data(), d.data(), Nf);
  mbf_average_atom_blocks(density, Ai.data(), e.n, e.lmax, m.kinds, m.atoms);
  for (int64_t k = 0; k < p; ++k) Ai[k] = m.w * m.A[k];
  mbf_average_atom_blocks(metric, Ai.data(), e.n, e.lmax, m.kinds, m.atoms);
  return 0;
}

// Turns the functions of C into a charge function and its directions. Row 0 is scaled to the
// moment qo: a moment of 2 with qo = 6 gives the factor 3. The other rows then lose their moment:
// one of 1.5 has 1.5 / 6 = 0.25 times row 0 subtracted. The first function of an element with qo
// >= 1 must therefore have a non-zero moment.
void mbf_build_charge_functions(MbfBlocks Q, MbfBlocks C, MbfBlocks s, const int32_t* qo, MbfCounts n,
                                const int32_t* lmax) {
  for (int32_t z = 0; z < kMbfElements; ++z) {
    if (lmax[z] < 0) continue;
    const int32_t m = n[z][0];
    if (m <= 0) continue;
    double* q = Q[z][0];
    // An element without charge gets a zero block, in line with the parameter walk, which skips it
    // as well.
    if (qo[z] < 1) {
      std::fill(q, q + int64_t{m} * m, 0.0);
      continue;
    }
    std::copy(C[z][0], C[z][0] + int64_t{m} * m, q);
    const double a = dot(s[z][0], q, m);
    for (int32_t j = 0; j < m; ++j) q[j] *= qo[z] / a;
    for (int32_t r = 1; r < m; ++r) {
      double* row = q + int64_t{r} * m;
      const double f = dot(s[z][0], row, m) / qo[z];
      for (int32_t j = 0; j < m; ++j) row[j] -= f * q[j];
    }
  }
}

// Rotates the fitting functions of each l among themselves so that function 0 carries the whole
// moment and the others none. Their span, and with it the fit, is unchanged, but coefficients from
// an earlier C no longer apply.
void mbf_concentrate_moments(MbfBlocks C, MbfBlocks mu, MbfBlocks s, MbfCounts n, MbfCounts nc, MbfCounts no,
                             const int32_t* lmax) {
  for (int32_t z = 0; z < kMbfElements; ++z)
    for (int32_t l = 0; l <= lmax[z]; ++l) {
      const int32_t len = n[z][l];
      double* c = C[z][l];
      double* m = mu[z][l];
      for (int32_t k = 0; k < len; ++k) m[k] = dot(c + int64_t{k} * len, s[z][l], len);
      const int32_t fit = nc[z][l] + no[z][l];
      // Rotations stay within the first nc + no functions; mixing in a later one would change the
      // fitted span.
      for (int32_t p = 1; p < fit && p < len; ++p) {
        const double a = m[0], b = m[p], r = std::hypot(a, b);
        if (r == 0.0) continue;  // no moment in either: nothing to rotate
        // For moments 3 and 4, r = 5, cs = 0.6 and sn = 0.8: function 0 gets 0.6 * 3 + 0.8 * 4 = 5
        // and function p gets 0.6 * 4 - 0.8 * 3 = 0.
        const double cs = a / r, sn = b / r;
        double* r0 = c;
        double* rp = c + int64_t{p} * len;
        for (int32_t j = 0; j < len; ++j) {
          const double x = r0[j], y = rp[j];
          r0[j] = cs * x + sn * y;
          rp[j] = cs * y - sn * x;
        }
        m[0] = r;
        m[p] = 0.0;
      }
      // A rotation leaves r > 0, so this matters when none took place, as with a single fitting
      // function; it makes the sign of function 0 definite.
      if (len > 0 && fit > 0 && m[0] < 0) {
        for (int32_t j = 0; j < len; ++j) c[j] = -c[j];
        m[0] = -m[0];
      }
    }
}

// Newton optimisation with a trust radius. The parameters are nq charge parameters followed by the
// rotations of C; charges = 0 freezes Q. This is collective: the master's C and Q are the start on
// every node, and on return the nodes hold the same result. With limit < 1 nothing is evaluated
// and F is left as it was.
void mbf_optimize_fit_functions(double* F, const double* E0, MbfBlocks Q, MbfBlocks C, const MbfFitTables& e,
                                const MbfFitMolecule* molecules, const MbfMoleculeList& list, const int32_t* owner,
                                const int32_t* qo, int32_t count, int32_t charges, int32_t limit, double radius,
                                double tolerance) {
  const bool master = run_state.master != 0;
  const int32_t* lmax = e.lmax;
  int32_t lmax0[kMbfElements];
  double** grad[kMbfElements];
  double** acc[kMbfElements];
  double** saved[kMbfElements];
  double** dir[kMbfElements];
  double** qgrad[kMbfElements];
  double** qacc[kMbfElements];
  double** qsaved[kMbfElements];
  double** qdir[kMbfElements];
  for (double*** table : {grad, acc, saved, dir}) mbf_allocate_atom_blocks(table, e.n, lmax, kMbfElements, 1);
  for (double*** table : {qgrad, qacc, qsaved, qdir}) mbf_allocate_charge_blocks(table, lmax0, e.n, lmax);
  const int32_t nq = charges ? mbf_count_charge_parameters(e.n, lmax, qo) : 0;
  const int32_t nx = nq + mbf_count_rotations(e.n, e.nc, e.no, lmax, kMbfElements, 0);
  const size_t X = static_cast<size_t>(std::max(nx, 1));
  std::vector<double> g(X), unit(X), col(X), gv(X), step(X), xt(X), h(X), H(X * X), V(X * X), Hp(X * (X + 1) / 2);
  if (master) {
    std::printf("\n Nx=%d,%d\n\n", nx, nq);
    std::fflush(stdout);
  }
  mbf_broadcast_blocks(C, lmax, kMbfElements);
  mbf_broadcast_blocks(Q, lmax0, kMbfElements);
  std::vector<int32_t> zero(kMbfElements, 0);
  const int32_t* qo_used = charges ? qo : zero.data();
  // Clears and refills F, plus the gradient blocks if asked, and returns the weighted error over
  // the training set. A node fills the entries of its own molecules and leaves zeros elsewhere, so
  // the sum over nodes gives complete results everywhere.
  auto evaluate = [&](bool gradients, MbfBlocks dq, MbfBlocks dc) {
    std::fill(F, F + count, 0.0);
    if (gradients) {
      for (double*** table : {grad, acc}) mbf_clear_blocks(table, lmax, kMbfElements);
      for (double*** table : {qgrad, qacc}) mbf_clear_blocks(table, lmax0, kMbfElements);
    }
    for (int32_t k = 0; k < count; ++k) {
      if (owner[k] != run_state.node) continue;
      // A molecule of weight 0 adds nothing to the derivatives, so it is skipped in the costly
      // Hessian passes. It still gets its energy in the ordinary ones.
      if (dc && molecules[k].w == 0.0) continue;
      // A failed fit stops the run. The list of names may be empty on a node, in which case the
      // message uses the molecule's number counted from 1.
      if (mbf_fit_objective(&F[k], gradients ? qgrad : nullptr, gradients ? grad : nullptr, dc ? qacc : nullptr,
                            dc ? acc : nullptr, Q, C, dq, dc, e, molecules[k], nullptr) != 0)
        stop_fit(list.names.empty() ? std::to_string(k + 1) : list.names[k], "metric of the fitting functions");
    }
    mbf_sum(F, count, 2);
    if (gradients) {
      for (double*** table : {grad, acc}) mbf_sum_blocks(table, lmax, kMbfElements);
      for (double*** table : {qgrad, qacc}) mbf_sum_blocks(table, lmax0, kMbfElements);
    }
    double total = 0.0;
    for (int32_t k = 0; k < count; ++k) total += molecules[k].w * (F[k] + E0[k]);
    return total;
  };
  if (limit < 1) {
    for (double*** table : {qdir, qsaved, qacc, qgrad}) mbf_release_atom_blocks(table, lmax0, kMbfElements);
    for (double*** table : {dir, saved, acc, grad}) mbf_release_atom_blocks(table, lmax, kMbfElements);
    return;
  }
  int32_t converged = 0;
  for (int32_t it = 0;;) {
    const double f = evaluate(true, nullptr, nullptr);
    if (master) {
      std::printf("\n iteration %2d: F=%14.12lf\n", it, f);
      for (int32_t k = 0; k < count; ++k) std::printf(" %-32s e=%10.8lf\n", list.names[k].c_str(), F[k] + E0[k]);
      std::fflush(stdout);
      std::fill(g.begin(), g.end(), 0.0);
      if (charges) mbf_charge_parameter_gradient(g.data(), qgrad, Q, e.n, lmax, qo_used);
      mbf_rotation_gradient(g.data() + nq, grad, C, e.n, e.nc, e.no, lmax, kMbfElements, 0);
    }
    // The test comes after a fresh evaluation, so the step that met the tolerance has been applied
    // and F belongs to the final C and Q.
    if (converged) break;
    // A limit of 128 thus allows 128 evaluations here but 127 Newton steps.
    if (++it == limit) break;
    for (int32_t j = 0; j < nx; ++j) {
      if (master) {
        std::fill(unit.begin(), unit.end(), 0.0);
        unit[j] = 1.0;
        // One unit parameter at a time becomes a displacement of Q and C, so the Hessian costs nx
        // passes over the training set per iteration.
        mbf_apply_charge_step(charges ? unit.data() : nullptr, qdir, Q, e.n, lmax, qo_used, -1);
        mbf_apply_rotations(unit.data() + nq, dir, C, e.n, e.nc, e.no, lmax, kMbfElements, 0, -1);
      }
      mbf_broadcast_blocks(qdir, lmax0, kMbfElements);
      mbf_broadcast_blocks(dir, lmax, kMbfElements);
      // The Hessian pass overwrites F and leaves zeros for molecules of weight 0, so the energies
      // of the current point are put back afterwards.
      std::vector<double> keep(F, F + count);
      evaluate(true, qdir, dir);
      std::copy(keep.begin(), keep.end(), F);
      if (master) {
        std::fill(col.begin(), col.end(), 0.0);
        if (charges) mbf_charge_parameter_gradient(col.data(), qacc, Q, e.n, lmax, qo_used);
        mbf_rotation_gradient(col.data() + nq, acc, C, e.n, e.nc, e.no, lmax, kMbfElements, 0);
        // The rotation gradient depends on C directly and through the block gradient. The call
        // before covers the change of the block gradient, this one the change of C, and both add
        // to col. The same pass has refilled grad. Charge parameters need no such second term, as
        // their direction rows stay fixed.
        mbf_rotation_gradient(col.data() + nq, grad, dir, e.n, e.nc, e.no, lmax, kMbfElements, 0);
        std::copy(col.begin(), col.begin() + nx, H.begin() + static_cast<size_t>(j) * nx);
      }
    }
    double P = 0.0;
    if (master) {
      // Columns made this way need not match their rows exactly, so the mean of both is handed to
      // the packed solver.
      for (int32_t i = 0; i < nx; ++i)
        for (int32_t j = 0; j <= i; ++j)
          Hp[static_cast<size_t>(i) * (i + 1) / 2 + j] =
              0.5 * (H[static_cast<size_t>(i) * nx + j] + H[static_cast<size_t>(j) * nx + i]);
      if (nx > 0) la_eigen_symmetric(Hp.data(), V.data(), h.data(), nx);
      // The gradient in the eigenvector basis, where the step solver works; row i of V is
      // eigenvector i.
      for (int32_t i = 0; i < nx; ++i)
        gv[i] = dot(&V[static_cast<size_t>(i) * nx], g.data(), nx);
      // Directions that do not change the fit (a charge function moved
      // within the span of the fitting functions) have a zero curvature and
      // a zero gradient; they are left out of the step instead of being
      // taken to the trust radius on rounding noise.
      double hmax = 0.0;
      for (int32_t i = 0; i < nx; ++i) hmax = std::max(hmax, std::fabs(h[i]));
      for (int32_t i = 0; i < nx; ++i)
        if (std::fabs(h[i]) <= 1e-8 * hmax) {
          gv[i] = 0.0;
          h[i] = hmax;
        }
      std::fill(step.begin(), step.end(), 0.0);
      if (nx > 0)
        la_trust_region_step_blocks(step.data(), xt.data(), gv.data(), h.data(), V.data(), nullptr, radius, nx, nx, 1);
      P = std::sqrt(dot(step.data(), step.data(), nx));
      // Convergence is judged by the length of the proposed step. Only the master knows it, so the
      // flag is broadcast below and the nodes leave the loop together.
      converged = tolerance >= P;
      std::printf(" g=%12.10lf d=%12.10lf\n", std::sqrt(dot(g.data(), g.data(), nx)), P);
      std::fflush(stdout);
      // Kept so that each trial starts from the same point instead of on top of a rejected one.
      mbf_copy_blocks(saved, C, lmax, kMbfElements);
      mbf_copy_blocks(qsaved, Q, lmax0, kMbfElements);
    }
    mbf_broadcast(&converged, 1, 1);
    // The full step is tried first, then steps with the trust radius cut to P/2, P/4 and so on
    // down to P/32. The solver is called anew for each, so a shorter step may also turn in
    // direction.
    double t = 1.0;
    for (int32_t k = 0; k < 6; ++k) {
      if (master) {
        if (k > 0) {
          t /= 2;
          if (nx > 0)
            la_trust_region_step_blocks(step.data(), xt.data(), gv.data(), h.data(), V.data(), nullptr, P * t, nx, nx,
                                        1);
        }
        mbf_copy_blocks(C, saved, lmax, kMbfElements);
        mbf_copy_blocks(Q, qsaved, lmax0, kMbfElements);
        if (charges) mbf_apply_charge_step(step.data(), Q, Q, e.n, lmax, qo_used, 1);
        if (nx > nq) mbf_apply_rotations(step.data() + nq, C, C, e.n, e.nc, e.no, lmax, kMbfElements, 0, 1);
      }
      mbf_broadcast_blocks(C, lmax, kMbfElements);
      mbf_broadcast_blocks(Q, lmax0, kMbfElements);
      const double fn = evaluate(false, nullptr, nullptr);
      int32_t accepted = 0;
      if (master) {
        // An equal error is accepted as well, so a step without effect near convergence is not
        // retried.
        accepted = f >= fn;
        std::printf("%cc=%8.6lf dF=%13.10lf\n", accepted ? '*' : ' ', t, fn - f);
        std::fflush(stdout);
      }
      mbf_broadcast(&accepted, 1, 1);
      if (accepted) break;
    }
  }
  for (double*** table : {qdir, qsaved, qacc, qgrad}) mbf_release_atom_blocks(table, lmax0, kMbfElements);
  for (double*** table : {dir, saved, acc, grad}) mbf_release_atom_blocks(table, lmax, kMbfElements);
}

namespace {

// The highest l of an element with fitting functions, -1 without any.
int32_t top_fitted_l(int32_t z, const MbfAtomParameters& p) {
  int32_t L = -1;
  for (int32_t l = 0; l <= p.lmax[z]; ++l)
    if (p.nc[z][l] + p.no[z][l] >= 1) L = l;
  return L;
}

}  // namespace

// Runs the whole fit and is collective: input, printing and files belong to the master, while
// reading the training set, optimising and summing involve the nodes together.
void mbf_task_moldf() {
  const bool master = run_state.master != 0;
  char atom_format[128] = "", molecule_format[128] = "";
  MbfMoleculeList list;
  if (master) {
    std::printf("\n Mol. D.F.\n");
    if (inp_read_group(stdin, "moldf", {{"atom", 0, 128, atom_format}, {"molecule", 0, 128, molecule_format}}) != 0)
      run_fatal_stop();
    if (atom_format[0]) fname_require_format("moldf", "atom", atom_format, "d");
    if (molecule_format[0]) fname_require_format("moldf", "molecule", molecule_format, "s");
  }
  const int32_t M = mbf_read_training_list(&list, 128, "MOLDF");
  MbfAtomParameters p;
  MbfMoleculeTables t;
  int32_t qo[kMbfElements];
  double** s[kMbfElements];
  mbf_read_molecule_atoms(s, &p, qo, &t, list, M, "atom", "sdf", "ndf");
  if (master) {
    mbf_print_atom_parameters(p.n, p.nc, p.no, p.nv, nullptr, qo, nullptr, p.lmax, kMbfElements);
    // Core functions are refused before the matrices are read, since the density fit is set up for
    // the open class alone.
    for (int32_t z = 1; z < kMbfElements; ++z)
      for (int32_t l = 0; l <= p.lmax[z]; ++l)
        if (p.nc[z][l] != 0) {
          std::printf("\n MOLDF: element %d has nc=%d for l=%d; the density fit takes open functions only (\"no\")\n",
                      z, p.nc[z][l], l);
          run_fatal_stop();
        }
  }
  std::vector<double> matrices;
  std::vector<int64_t> offsets;
  const char* const items[3] = {"a", "v", "s"};
  const int32_t shapes[3] = {2, 1, 1};
  mbf_read_molecule_matrices(&matrices, &offsets, t.nf.data(), list, M, "dfit", items, shapes);
  std::vector<int32_t> owner(M, 0);
  mbf_distribute_molecules(owner.data(), t, M);
  std::vector<MbfFitMolecule> mol(M);
  // The entries point into `matrices` and `t`, which must therefore neither be resized nor
  // released while mol is in use. There are three offsets per molecule, the metric A first and v
  // second; N is the sum of its two electron counts.
  for (int32_t k = 0; k < M; ++k) {
    mol[k].A = matrices.data() + offsets[3 * k];
    mol[k].v = matrices.data() + offsets[3 * k + 1];
    mol[k].kinds = t.kinds_of(k);
    mol[k].atoms = t.nq[k];
    mol[k].w = list.weights[k];
    mol[k].N = t.o[2 * k] + t.o[2 * k + 1];
  }
  int32_t lmax0[kMbfElements];
  double** C[kMbfElements];
  double** mu[kMbfElements];
  double** Q[kMbfElements];
  mbf_allocate_atom_blocks(C, p.n, p.lmax, kMbfElements, 1);
  mbf_allocate_atom_blocks(mu, p.n, p.lmax, kMbfElements, -1);
  mbf_allocate_charge_blocks(Q, lmax0, p.n, p.lmax);
  mbf_clear_blocks(C, p.lmax, kMbfElements);
  mbf_clear_blocks(mu, p.lmax, kMbfElements);
  mbf_clear_blocks(Q, lmax0, kMbfElements);
  MbfFitTables e;
  e.lmax = p.lmax;
  e.n = p.n;
  e.nc = p.nc;
  e.no = p.no;
  e.s = s;
  std::vector<double> E0(M, 0.0), F(M, 0.0);
  // Start functions: natural functions of the averaged unrestricted fits.
  auto start = [&](int32_t pass) {
    double** P[kMbfElements];
    double** eig[kMbfElements];
    mbf_allocate_atom_blocks(P, p.n, p.lmax, kMbfElements, 1);
    mbf_allocate_atom_blocks(eig, p.n, p.lmax, kMbfElements, -1);
    mbf_clear_blocks(P, p.lmax, kMbfElements);
    mbf_clear_blocks(eig, p.lmax, kMbfElements);
    mbf_clear_blocks(C, p.lmax, kMbfElements);
    std::fill(E0.begin(), E0.end(), 0.0);
    for (int32_t k = 0; k < M; ++k) {
      if (owner[k] != run_state.node) continue;
      // C serves here as the accumulator of the averaged metric; the diagonalisation on the master
      // later replaces it with the natural functions.
      if (mbf_fit_molecule_full(&E0[k], P, C, pass == 1 ? Q : nullptr, e, mol[k]) != 0)
        stop_fit(list.names.empty() ? std::to_string(k + 1) : list.names[k], "metric of the primitive functions");
    }
    mbf_sum(E0.data(), M, 2);
    mbf_sum_blocks(C, p.lmax, kMbfElements);
    mbf_sum_blocks(P, p.lmax, kMbfElements);
    if (master) {
      for (int32_t k = 0; k < M; ++k)
        std::printf(" %-32s E=%12.8lf w=%8.5lf\n", list.names[k].c_str(), E0[k], list.weights[k]);
      std::fflush(stdout);
      std::vector<double> cnt(kMbfElements);
      mbf_count_atom_kinds(cnt.data(), list.weights.data(), t, kMbfElements, M);
      for (double& c : cnt)
        if (c == 0.0) c = 1.0;  // elements of weight-0 molecules only keep their sums
      mbf_diagonalize_atom_blocks(C, eig, P, C, p.n, nullptr, nullptr, p.lmax, cnt.data(), kMbfElements, 0, 1);
      mbf_print_atom_blocks(C, eig, p.n, p.lmax, kMbfElements, 1);
      if (pass == 0) mbf_build_charge_functions(Q, C, s, qo, p.n, p.lmax);
    }
    mbf_broadcast_blocks(C, p.lmax, kMbfElements);
    if (pass == 0) mbf_broadcast_blocks(Q, lmax0, kMbfElements);
    mbf_release_atom_blocks(P, p.lmax, kMbfElements);
  };
  start(0);
  MbfFitTables first = e;
  // The first run leaves out the open class, so the charge functions are settled before the open
  // functions are derived from the remainder in pass 1.
  first.no = nullptr;
  mbf_optimize_fit_functions(F.data(), E0.data(), Q, C, first, mol.data(), list, owner.data(), qo, M, 1, 128, 0.05,
                             1e-6);
  start(1);
  // Charges are frozen here so that the open functions adapt to Q; the next run then relaxes both
  // together.
  mbf_optimize_fit_functions(F.data(), E0.data(), Q, C, e, mol.data(), list, owner.data(), qo, M, 0, 128, 0.05, 1e-6);
  mbf_optimize_fit_functions(F.data(), E0.data(), Q, C, e, mol.data(), list, owner.data(), qo, M, 1, 128, 0.05, 1e-6);
  if (master) {
    // Must come before the final fits: their coefficients refer to the rotated C, and the
    // multipoles printed later use the moment of function 0 alone.
    mbf_concentrate_moments(C, mu, s, p.n, p.nc, p.no, p.lmax);
    mbf_print_atom_blocks(C, mu, p.n, p.lmax, kMbfElements, 1);
  }
  mbf_broadcast_blocks(C, p.lmax, kMbfElements);
  mbf_broadcast_blocks(mu, p.lmax, kMbfElements);
  if (master && atom_format[0]) {
    for (int32_t z = 0; z < kMbfElements; ++z) {
      if (p.lmax[z] < 0) continue;
      const FileNameValue value = fname_int(z);
      const std::string name = fname_make("atom", atom_format, "d", &value, 1, 255);
      std::FILE* f = fname_create(name.c_str());
      std::fprintf(f, "L=%d q=%d\n", p.lmax[z], qo[z]);
      for (int32_t l = 0; l <= p.lmax[z]; ++l) {
        // The charge function is written as an additional first column of the s block. With n = 5,
        // two open s functions and qo > 0 the header is "n=5,3", followed by five lines of three
        // numbers, one line per primitive.
        const int32_t extra = l == 0 && qo[z] > 0 ? 1 : 0, fit = p.nc[z][l] + p.no[z][l];
        const int32_t n = p.n[z][l];
        std::fprintf(f, "n=%d,%d\n", n, fit + extra);
        for (int32_t j = 0; j < n; ++j) {
          if (extra) std::fprintf(f, " %18.15lf", Q[z][0][j]);
          for (int32_t k = 0; k < fit; ++k) std::fprintf(f, " %18.15lf", C[z][l][int64_t{k} * n + j]);
          std::fprintf(f, "\n");
        }
      }
      // Buffered output may fail as late as the close, so its result decides whether the file
      // counts as written.
      if (std::fclose(f) != 0) {
        std::printf("\n MOLDF: the file '%s' could not be written\n", name.c_str());
        run_fatal_stop();
      }
    }
  }
  // Final fits of every molecule with the finished functions.
  std::vector<int64_t> rstart(M + 1, 0);
  for (int32_t k = 0; k < M; ++k)
    rstart[k + 1] = rstart[k] + mbf_count_functions(nullptr, p.nc, p.lmax, t.kinds_of(k), t.nq[k]) +
                    mbf_count_functions(nullptr, p.no, p.lmax, t.kinds_of(k), t.nq[k]);
  std::vector<double> r(rstart[M] + 1, 0.0);
  for (int32_t k = 0; k < M; ++k) {
    if (owner[k] != run_state.node) continue;
    double f = 0.0;
    if (mbf_fit_objective(&f, nullptr, nullptr, nullptr, nullptr, Q, C, nullptr, nullptr, e, mol[k],
                          r.data() + rstart[k]) != 0)
      stop_fit(list.names.empty() ? std::to_string(k + 1) : list.names[k], "metric of the fitting functions");
  }
  mbf_sum(r.data(), rstart[M], 2);
  if (master) {
    // The moments of atom j, l (component m): r[pos + m] mu_0; empty for no functions.
    auto walk = [&](int32_t k, auto&& atom_start, auto&& l_values, auto&& atom_end) {
      int64_t pos = rstart[k];
      const int32_t* kind = t.kinds_of(k);
      for (int32_t j = 0; j < t.nq[k]; ++j) {
        const int32_t z = kind[j];
        const int32_t L = top_fitted_l(z, p);
        atom_start(j, z, L);
        for (int32_t l = 0; l <= L; ++l) {
          const int32_t fit = p.nc[z][l] + p.no[z][l];
          l_values(l, fit >= 1 ? r.data() + pos : nullptr, fit >= 1 ? mu[z][l][0] : 0.0);
          pos += int64_t{fit} * (2 * l + 1);
        }
        atom_end();
      }
    };
    // The printed values have the sign of y and leave out the charge functions' own moments. Where
    // the constraint is active, the l = 0 values of a molecule add up to qm - N, for example 10 -
    // 9 = 1.
    for (int32_t k = 0; k < M; ++k) {
      std::printf(" molecule: %s\n", list.names[k].c_str());
      walk(
          k, [&](int32_t j, int32_t z, int32_t) { std::printf(" %2d %-2s", j + 1, mol_element_symbol(z)); },
          [&](int32_t l, const double* v, double m0) {
            std::printf("  ");
            for (int32_t c = 0; c <= 2 * l; ++c) {
              if (v) std::printf(" %8.5lf", v[c] * m0);
              else std::printf(" %8s", "");
            }
          },
          [] { std::printf("\n"); });
    }
    if (molecule_format[0])
      for (int32_t k = 0; k < M; ++k) {
        const FileNameValue value = fname_text(list.names[k].c_str());
        const std::string name = fname_make("molecule", molecule_format, "s", &value, 1, 255);
        std::printf(" file: '%s'\n", name.c_str());
        std::FILE* f = fname_create(name.c_str());
        std::fprintf(f, "$multipole\n");
        const int32_t* kind = t.kinds_of(k);
        for (int32_t j = 0; j < t.nq[k]; ++j) std::fprintf(f, j == 0 ? " L=%d" : ",%d", top_fitted_l(kind[j], p));
        std::fprintf(f, "\n p=\n");
        walk(
            k, [](int32_t, int32_t, int32_t) {},
            [&](int32_t l, const double* v, double m0) {
              std::fprintf(f, " ");
              // Shells without fitting functions are written as zeros here, whereas the table
              // above leaves them blank, so the file keeps 2l + 1 numbers for each l up to the
              // atom's L.
              for (int32_t c = 0; c <= 2 * l; ++c) std::fprintf(f, " %14.10lf", v ? v[c] * m0 : 0.0);
            },
            [&] { std::fprintf(f, "\n"); });
        std::fprintf(f, "$end\n");
        if (std::fclose(f) != 0) {
          std::printf("\n MOLDF: the file '%s' could not be written\n", name.c_str());
          run_fatal_stop();
        }
      }
    std::fflush(stdout);
  }
  mbf_release_atom_blocks(Q, lmax0, kMbfElements);
  mbf_release_atom_blocks(mu, p.lmax, kMbfElements);
  mbf_release_atom_blocks(C, p.lmax, kMbfElements);
  mbf_release_atom_blocks(s, p.lmax, kMbfElements);
}

}  // namespace kelvane
