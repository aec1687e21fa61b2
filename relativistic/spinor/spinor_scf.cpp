// The Dirac-Coulomb Hartree-Fock SCF over complex spinors.
#include "relativistic/spinor/spinor_scf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/ortho.h"
#include "relativistic/kohn_sham/complex_matrix.h"
#include "relativistic/kohn_sham/dirac_ks_support.h"
#include "relativistic/spinor/spinor_list.h"
#include "relativistic/spinor/spinor_records.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

bool master() { return run_state.master != 0; }

// Re sum conj(u_k) v_k of two vo arrays of `count` complex numbers.
double real_dot(const double* u, const double* v, int64_t count) {
  // Adding the products of the interleaved real and imaginary parts gives exactly the real part:
  // for u = 1+2i and v = 3+4i the loop forms 1*3 + 2*4 = 11, and conj(u) v = 11 - 2i.
  double s = 0;
  for (int64_t k = 0; k < 2 * count; ++k) s += u[k] * v[k];
  return s;
}

void axpy(double* y, const double* x, double a, int64_t count) {
  for (int64_t k = 0; k < 2 * count; ++k) y[k] += a * x[k];
}

// A slot is one vo array of count complex numbers, so slot s starts at double 2 s count. Reader
// and writer must be given the same count, or the slots overlap.
std::vector<double> read_slot(const char* record, int64_t slot, int64_t count) {
  return dc_read(record, 2 * slot * count, 2 * count);
}

void write_slot(const char* record, int64_t slot, const std::vector<double>& x, int64_t count) {
  scf_write_doubles(record, 2 * slot * count, x.data(), 2 * count);
}

}  // namespace

// S is read as n(n+1) doubles, the packed triangle of n(n+1)/2 complex elements. The spinors are
// replaced in place, and the density and the rotations below rely on their being orthonormal.
void dc_orthonormalize_spinors(const char* S, const char* spinors, int32_t n) {
  if (!master()) return;
  const std::vector<double> s = dc_read(S, 0, static_cast<int64_t>(n) * (n + 1));
  std::vector<double> c = dc_read(spinors, 0, 2 * static_cast<int64_t>(n) * n);
  la_gram_schmidt_complex(s.data(), c.data(), n);
  scf_write_doubles(spinors, 0, c.data(), 2 * static_cast<int64_t>(n) * n);
}

// D = C C^H over the first nocc spinors, each with weight one. With no occupied spinors a zero
// matrix is written, so the record is still defined for the Fock build.
void dc_density_from_spinors(const char* density, const char* spinors, int32_t n, int32_t nocc) {
  if (!master()) return;
  const ComplexMatrix C = dc_read_spinors(spinors, n, 0, nocc);
  dc_write_hermitian(density, nocc > 0 ? cm_multiply(C, 'N', C, 'H') : ComplexMatrix(n, n));
}

// Diagonalizes the Fock matrix within spinors first .. first+count-1 and overwrites them and their
// energies at the same positions. Spinors outside the block are not mixed in, so running it on the
// occupied block leaves the density unchanged.
void dc_canonicalize_block(const char* fock, const char* spinors, const char* energies, int32_t n, int32_t first,
                           int32_t count) {
  if (!master() || count <= 0) return;
  const ComplexMatrix F = dc_read_hermitian(fock, n);
  const ComplexMatrix C = dc_read_spinors(spinors, n, first, count);
  ComplexMatrix Fb = cm_multiply(C, 'H', cm_multiply(F, 'N', C, 'N'), 'N');
  // Hermitian to rounding: keep the upper triangle as the packed form does.
  std::vector<double> e;
  const ComplexMatrix V = cm_eigen_hermitian(Fb, e);
  ComplexMatrix Cb = cm_multiply(C, 'N', V, 'N');
  // An eigenvector is determined only up to a complex phase, so the phases are settled before the
  // spinors are stored.
  dc_fix_phases(Cb);
  dc_write_spinors(spinors, Cb, first);
  scf_write_doubles(energies, first, e.data(), count);
}

void dc_scf_preconditioner(const char* out, const char* energies, double gap, int32_t n, int32_t nocc) {
  if (!master()) return;
  const int32_t nv = n - nocc;
  const std::vector<double> e = dc_read(energies, 0, n);
  std::vector<double> A(static_cast<size_t>(nocc) * nv);
  double low = 0;
  bool any = false;
  for (int32_t i = 0; i < nocc; ++i)
    for (int32_t a = 0; a < nv; ++a) {
      const double d = e[nocc + a] - e[i];
      A[static_cast<size_t>(i) * nv + a] = d;
      // The flag lets the first difference replace the starting 0; without it a positive minimum
      // would never be recorded and the shift would always be the full gap.
      if (!any || d < low) low = d, any = true;
    }
  // The shift raises the smallest denominator to at least gap. With gap 0.25 and differences 0.1
  // and 0.5 it is 0.15, giving 1/0.25 = 4 and 1/0.65 = 1.54; a smallest difference of 0.4 needs no
  // shift. Negative differences are lifted the same way, so for a positive gap the inverses stay
  // positive.
  const double shift = std::max(0.0, gap - low);
  for (double& x : A) x = 1.0 / (x + shift);
  scf_write_doubles(out, 0, A.data(), static_cast<int64_t>(A.size()));
}

void dc_scf_orbital_gradient(const char* out, const char* fock, const char* spinors, double* norm, int32_t n,
                             int32_t nocc) {
  if (!master()) return;
  const int32_t nv = n - nocc;
  const ComplexMatrix F = dc_read_hermitian(fock, n);
  const ComplexMatrix C = dc_read_spinors(spinors, n, 0, n);
  // The virtual-occupied block C_v^H F C_o, which vanishes when the occupied spinors are
  // stationary. Row a and column i of G go to element i nv + a of the record, the order the
  // preconditioner and the rotation also use.
  const ComplexMatrix G = cm_multiply(dc_columns(C, nocc, nv), 'H', cm_multiply(F, 'N', dc_columns(C, 0, nocc), 'N'), 'N');
  std::vector<double> g(static_cast<size_t>(2) * nocc * nv);
  for (int32_t i = 0; i < nocc; ++i)
    for (int32_t a = 0; a < nv; ++a) {
      g[2 * (static_cast<size_t>(i) * nv + a)] = G.re[G.at(a, i)];
      g[2 * (static_cast<size_t>(i) * nv + a) + 1] = G.im[G.at(a, i)];
    }
  *norm = std::sqrt(real_dot(g.data(), g.data(), static_cast<int64_t>(nocc) * nv));
  scf_write_doubles(out, 0, g.data(), static_cast<int64_t>(g.size()));
}

// Applies an inverse Hessian kept as the diagonal A plus stored vector pairs (u, v), each adding u
// u^T + u v^T + v u^T. Gradient slot 0 is the current gradient, slot 1 the previous one and slot 2
// the previous product r of inverse Hessian and gradient. On entry *limit is the longest step
// allowed, on return the length taken; *count is the number of stored pairs.
void dc_scf_quasi_newton_step(const char* step, const char* gradient, const char* preconditioner,
                              const char* history, double* limit, int32_t* count, int32_t nvo, int32_t pass) {
  if (!master()) return;
  const int64_t m = nvo;
  const std::vector<double> G = read_slot(gradient, 0, m);
  const std::vector<double> A = dc_read(preconditioner, 0, m);
  std::vector<double> r(static_cast<size_t>(2 * m));
  for (int64_t k = 0; k < m; ++k) r[2 * k] = A[k] * G[2 * k], r[2 * k + 1] = A[k] * G[2 * k + 1];
  int32_t k = *count;
  // With a = u.G and b = v.G, one pair contributes (a + b) u + a v, so the matrix itself is never
  // formed.
  for (int32_t j = 0; j < k; ++j) {
    const std::vector<double> u = read_slot(history, 2 * j, m), v = read_slot(history, 2 * j + 1, m);
    const double a = real_dot(u.data(), G.data(), m), b = real_dot(v.data(), G.data(), m);
    axpy(r.data(), u.data(), a + b, m);
    axpy(r.data(), v.data(), a, m);
  }
  // Pass 0 has no earlier gradient or step to difference, so the update starts with the second
  // pass.
  if (pass != 0) {
    std::vector<double> y = read_slot(gradient, 1, m), w = read_slot(gradient, 2, m);
    // Differences are old minus new: y = G_old - G and w = r_old - r, the inverse Hessian applied
    // to y. The minus sign in h below makes up for this direction.
    axpy(y.data(), G.data(), -1.0, m);
    axpy(w.data(), r.data(), -1.0, m);
    write_slot(gradient, 1, y, m);
    write_slot(gradient, 2, w, m);
    const double f = real_dot(w.data(), y.data(), m);
    std::vector<double> s = read_slot(step, 0, m);
    const double h = -1.0 / real_dot(s.data(), y.data(), m);
    // BFGS adds l s s^T + h (s w^T + w s^T). Taking u = sqrt(l) s and v = (h / sqrt(l)) w
    // reproduces both terms from one pair. The square root needs l > 0; otherwise no pair is
    // stored and r keeps its value from the earlier pairs.
    const double l = (f * h + 1.0) * h;
    if (l > 0) {
      const double mu = std::sqrt(l);
      std::vector<double> u(s), v(w);
      for (double& x : u) x *= mu;
      for (double& x : v) x *= h / mu;
      write_slot(history, 2 * k, u, m);
      write_slot(history, 2 * k + 1, v, m);
      ++k;
      // r was formed before this pair existed, so its contribution is added now; the r saved in
      // slot 2 then belongs to the same pairs the next pass starts from.
      const double a = real_dot(u.data(), G.data(), m), b = real_dot(v.data(), G.data(), m);
      axpy(r.data(), u.data(), a + b, m);
      axpy(r.data(), v.data(), a, m);
    }
  }
  write_slot(gradient, 1, G, m);
  write_slot(gradient, 2, r, m);
  std::vector<double> X(r);
  for (double& x : X) x = -x;
  const double length = std::sqrt(real_dot(X.data(), X.data(), m));
  // The whole step is scaled, keeping its direction: length 0.5 against a limit of 0.125 is
  // multiplied by 0.25. The scaled step is what gets stored, because the next update needs the
  // displacement really made.
  if (length > *limit) {
    for (double& x : X) x *= *limit / length;
  } else {
    *limit = length;
  }
  write_slot(step, 0, X, m);
  *count = k;
}

// Applies one 2x2 unitary rotation per occupied-virtual pair, in sequence, so orthonormality
// survives a step of any size. Later pairs act on spinors already changed by earlier ones, so the
// loop order affects the result beyond first order.
void dc_rotate_spinors(const char* spinors, const char* step, int32_t n, int32_t nocc) {
  if (!master()) return;
  const int32_t nv = n - nocc;
  std::vector<double> C = dc_read(spinors, 0, 2 * static_cast<int64_t>(n) * n);
  const std::vector<double> X = dc_read(step, 0, 2 * static_cast<int64_t>(nocc) * nv);
  for (int32_t i = 0; i < nocc; ++i)
    for (int32_t a = 0; a < nv; ++a) {
      const double xr = X[2 * (static_cast<size_t>(i) * nv + a)], xi = X[2 * (static_cast<size_t>(i) * nv + a) + 1];
      const double theta = std::hypot(xr, xi);
      // A zero element means no rotation, and skipping it avoids 0/0 in sin(theta)/theta.
      if (theta == 0.0) continue;
      const double c = std::cos(theta), f = std::sin(theta) / theta, sr = xr * f, si = xi * f;
      double* ci = C.data() + 2 * static_cast<int64_t>(i) * n;
      double* ca = C.data() + 2 * static_cast<int64_t>(nocc + a) * n;
      // c_i' = c c_i + s c_a, c_a' = c c_a - conj(s) c_i
      for (int32_t mu = 0; mu < n; ++mu) {
        // The old values of both spinors are copied first, since each new component needs the two
        // old ones.
        const double ir = ci[2 * mu], ii = ci[2 * mu + 1], ar = ca[2 * mu], ai = ca[2 * mu + 1];
        ci[2 * mu] = c * ir + sr * ar - si * ai;
        ci[2 * mu + 1] = c * ii + sr * ai + si * ar;
        ca[2 * mu] = c * ar - (sr * ir + si * ii);
        ca[2 * mu + 1] = c * ai - (sr * ii - si * ir);
      }
    }
  scf_write_doubles(spinors, 0, C.data(), static_cast<int64_t>(C.size()));
}

void dc_trace_product(const char* A, const char* B, double* value, int32_t a_offset, int32_t b_offset, int32_t n) {
  if (!master()) return;
  const int64_t p = static_cast<int64_t>(n) * (n + 1);
  const std::vector<double> a = dc_read(A, a_offset * p, p), b = dc_read(B, b_offset * p, p);
  *value = cm_packed_trace_product(a.data(), b.data(), n);
}

void dc_record_axpby(const char* out, const char* A, const char* B, double alpha, double beta, int64_t out_offset,
                     int64_t a_offset, int64_t b_offset, int64_t count) {
  // The result is built in its own buffer and written last, so out may be the same record as A or
  // B, as the stored-integral SCF does with its Fock record.
  std::vector<double> x(static_cast<size_t>(2 * count), 0.0);
  if (alpha != 0.0) {
    x = dc_read(A, 2 * a_offset, 2 * count);
    for (double& v : x) v *= alpha;
  }
  if (beta != 0.0) {
    const std::vector<double> y = dc_read(B, 2 * b_offset, 2 * count);
    for (int64_t k = 0; k < 2 * count; ++k) x[k] += beta * y[k];
  }
  scf_write_doubles(out, 2 * out_offset, x.data(), 2 * count);
}

// The canonical occupied energies must lie above -c^2 (see
// dc_stop_below_negative_energy_gap).
namespace {

// Energies are read on the master, and elsewhere lowest stays 0. The early return also keeps
// min_element from being dereferenced on an empty range.
void dc_scf_check_electronic(const char* energies, int32_t nocc, const char* method) {
  if (nocc <= 0) return;
  double lowest = 0;
  if (master()) {
    const std::vector<double> e = dc_read(energies, 0, nocc);
    lowest = *std::min_element(e.begin(), e.end());
  }
  dc_stop_below_negative_energy_gap(lowest, method);
}

}  // namespace

double dc_scf_passes(const char* S, const char* spinors, const char* energies, const char* density,
                     const char* fock, int32_t n, int32_t nocc, double threshold, int32_t limit,
                     const std::function<double(int32_t)>& fock_build, const char* method) {
  if (limit < 1)
    run_fatal_stop_printf("\n %s: the iteration limit is %d; at least one pass is needed to form an energy "
                          "($scf iterations=...)\n", method, limit);
  const int32_t nv = n - nocc;
  const int64_t nvo = static_cast<int64_t>(nocc) * nv;
  tim_section("SCF Equations", '0');
  tim_section("Fock Matrix", '0');
  tim_section("SCF Equations", '-');
  if (master()) {
    std::printf("\n HF: No=%d N=%d\n", nocc, n);
    // Three gradient slots, one step, one real preconditioner and two history slots per allowed
    // pass, at 16 bytes per complex number. At most one pair is added per pass, so limit pairs
    // suffice. For n = 14 and nocc = 10, nvo is 40 and the gradient record takes 1920 bytes.
    rec_allocate("scf_Gvo", 48 * nvo);
    rec_allocate("scf_Xvo", 16 * nvo);
    rec_allocate("scf_Avo", 8 * nvo);
    rec_allocate("scf_Zvo", 32 * static_cast<int64_t>(limit) * nvo);
  }
  dc_orthonormalize_spinors(S, spinors, n);
  // With a limit of 1 the only pass is already the final one: it canonicalizes and reports, but
  // does not rotate.
  int32_t stop = limit < 2 ? 1 : 0, history = 0;
  double energy = 0;
  for (int32_t i = 0; i < limit; ++i) {
    dc_density_from_spinors(density, spinors, n, nocc);
    tim_section("Fock Matrix", '-');
    energy = fock_build(i);
    tim_section("Fock Matrix", '+');
    // Canonical spinors are made on the first pass, to give the preconditioner its energies, and
    // on the last, for the final records. In between the spinors are only rotated, because
    // rediagonalizing would change what the vo indices of the stored pairs refer to; hence the
    // history is emptied here.
    if (stop != 0 || i == 0) {
      dc_canonicalize_block(fock, spinors, energies, n, 0, nocc);
      dc_canonicalize_block(fock, spinors, energies, n, nocc, nv);
      dc_scf_preconditioner("scf_Avo", energies, 0.25, n, nocc);
      dc_scf_check_electronic(energies, nocc, method);
      history = 0;
    }
    double g = 0, x = 0.125;
    dc_scf_orbital_gradient("scf_Gvo", fock, spinors, &g, n, nocc);
    dc_scf_quasi_newton_step("scf_Xvo", "scf_Gvo", "scf_Avo", "scf_Zvo", &x, &history, static_cast<int32_t>(nvo), i);
    if (master()) {
      std::printf(" it=%2d: E=%20.12lf g=%10.8lf x=%10.8lf\n", i, energy, g, x);
      std::fflush(stdout);
    }
    // Leaving before the rotation keeps the final spinors consistent with the density, Fock matrix
    // and energy of this pass.
    if (stop != 0) break;
    dc_rotate_spinors(spinors, "scf_Xvo", n, nocc);
    if (master()) {
      // Stop is raised one pass ahead, so that a closing pass follows the last rotation: with
      // limit 10 it is set at i = 8 and pass 9 ends the loop. Convergence likewise costs one more
      // Fock build.
      if (i + 2 == limit) stop = 1;
      if (threshold >= g) {
        stop = 1;
        std::printf(" converged!\n");
      }
    }
    // The gradient norm is known only on the master, so its decision is sent out; the nodes must
    // leave the loop in the same pass because fock_build is called on all of them.
    msg_transfer(&stop, 1, 1, 0, 'b');
  }
  if (master())
    for (const char* r : {"scf_Zvo", "scf_Avo", "scf_Xvo", "scf_Gvo"}) rec_free(r);
  tim_section("SCF Equations", '+');
  tim_section("Fock Matrix", 'r');
  tim_section("SCF Equations", 'r');
  return energy;
}

double dc_scf_stored(const char* S, const char* H, const char* list, const char* spinors, const char* energies,
                     const char* density, const char* fock, double enn, int32_t n, int32_t nocc, double threshold,
                     int32_t limit) {
  const auto build = [&](int32_t) {
    // The order matters: the record first holds the two-electron part alone, whose trace with the
    // density enters halved because it counts each electron pair twice. H is added only after that
    // trace, completing the Fock matrix for the pass loop.
    dc_build_two_electron_matrix(fock, density, list);
    double e1 = 0, e2 = 0;
    dc_trace_product(H, density, &e1, 0, 0, n);
    dc_trace_product(fock, density, &e2, 0, 0, n);
    const double e = enn + e1 + 0.5 * e2;
    if (master()) dc_record_axpby(fock, fock, H, 1.0, 1.0, 0, 0, 0, static_cast<int64_t>(n) * (n + 1) / 2);
    return e;
  };
  return dc_scf_passes(S, spinors, energies, density, fock, n, nocc, threshold, limit, build,
                       "Dirac-Coulomb Hartree-Fock");
}

}  // namespace kelvane
