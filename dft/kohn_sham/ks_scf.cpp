// The fitted-density Kohn-Sham SCF: set-up, operator build, orbital steps,
// grid schedule and the quantities formed after convergence.
#include "dft/kohn_sham/ks_scf.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "dft/kohn_sham/fit_metric_solve.h"
#include "dft/kohn_sham/ks_records.h"
#include "dft/kohn_sham/ks_xc.h"
#include "input/options.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/one_electron_records.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/canonical.h"
#include "scf/hf_scf.h"
#include "scf/post_scf.h"
#include "scf/scf_energy.h"
#include "scf/scf_records.h"
#include "scf/scf_step.h"

namespace kelvane {

namespace {

// Records of one operator build: orbitals in, densities and Fock matrices out.
struct BuildNames {
  const char *ca, *cb, *da, *db, *d, *fa, *fb;
};

// Scratch records of the displaced builds of the second-order procedure.
constexpr BuildNames kDisplaced = {"ksCa1", "ksCb1", "ksDa1", "ksDb1", "ksD1", "ksFa1", "ksFb1"};
constexpr const char* kDisplacedStep = "ksX1";
constexpr const char* kDisplacedGradient = "ksG1";
// Step of the displaced builds (radians along a unit trial vector).
constexpr double kDisplacement = 1e-4;

const char* const kReportedSections[] = {"Coulomb-type Integrals", "Grid Construction", "Numerical Integration",
                                         "Diagonalize", "Matrix Multiply", "Rotate", "SCF Equations"};

struct KsRun {
  KsScfNames names;
  ScfData data;
  FunctionalDescriptor functional;
  int32_t n = 0, m = 0, na = 0, nb = 0, four = 0;
  bool closed = false, open_restricted = false;
  int64_t np = 0, nrot = 0;
  Molecule* mol = nullptr;
  Basis* basis = nullptr;
  Basis* fit = nullptr;
  Grid* grid = nullptr;
  double enn = 0.0;
  double nuclear_moments[9] = {};
  // master: the metric factor, the core Hamiltonian, the weights of grids 1
  // and 2 (grid 2 for the second-order procedure), the fitted spin densities
  // of the last main build
  std::vector<double> factor, h, weights, weights2, fitted;
  bool newton = false;
  double e1 = 0, ej = 0, ex = 0, ec = 0, energy = 0;
  int32_t counters[2] = {0, 0};
};

bool master() { return run_state.master != 0; }

void write_vector(const char* name, const double* x, int64_t count) { scf_write_doubles(name, 0, x, count); }

// Densities of the orbitals in b.ca (b.cb): unrestricted from each record;
// closed Db = Da; restricted open shell both from the alpha record.
void form_densities(const KsRun& r, const BuildNames& b) {
  scf_density_from_orbitals(b.da, nullptr, b.ca, r.n, r.na);
  if (r.closed) {
    if (master()) scf_record_axpby(b.db, b.da, nullptr, 1.0, 0.0, 0, 0, 0, static_cast<int32_t>(r.np));
  } else {
    scf_density_from_orbitals(b.db, nullptr, r.data.restricted ? b.ca : b.cb, r.n, r.nb);
  }
  if (master()) scf_record_axpby(b.d, b.da, b.db, 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(r.np));
}

// One operator build (every node): densities, their fit and the Coulomb
// energy, the grid (rebuilt when asked) and its weights (when asked), the
// exchange-correlation energy and potential, its fit, the Fock matrices and
// the energy. The main build also writes the fit records.
void operator_build(KsRun& r, const BuildNames& b, bool main, bool rebuild, bool new_weights, int32_t fine) {
  const int64_t m = r.m, np = r.np;
  const int32_t sets = r.closed ? 1 : 2;
  form_densities(r, b);
  std::vector<double> D, gamma, c, w, F;
  if (master()) {
    D.resize(2 * np);
    gamma.resize(2 * m);
    c.resize(3 * m);
    w.resize(2 * m);
    F.resize(2 * np);
    scf_read_doubles(b.da, 0, D.data(), np);
    scf_read_doubles(b.db, 0, D.data() + np, np);
    std::vector<double> total(np);
    scf_read_doubles(b.d, 0, total.data(), np);
    r.e1 = vec_trace_product(r.h.data(), total.data(), r.n, 0, 0);
  }
  // Projections of the densities on the fitting functions and their fit.
  tim_section("Coulomb-type Integrals", '-');
  ks_fit_project_density(master() ? D.data() : nullptr, master() ? gamma.data() : nullptr, r.basis, r.fit, sets,
                         r.four, r.data.cutoff[0]);
  tim_section("Coulomb-type Integrals", '+');
  if (master()) {
    if (r.closed) vec_copy(gamma.data() + m, gamma.data(), m);
    dft_solve_fit_metric(r.factor.data(), c.data(), gamma.data(), r.data.vcut[0], r.m, 2, r.data.invert);
    vec_copy(c.data() + 2 * m, c.data(), m);
    vec_axpy(c.data() + 2 * m, c.data() + m, 1.0, m);
    r.ej = 0.5 * (vec_dot(gamma.data(), c.data() + 2 * m, m) + vec_dot(gamma.data() + m, c.data() + 2 * m, m));
  }
  const double* ca = master() ? c.data() : nullptr;
  const double* cb = master() ? c.data() + m : nullptr;
  std::vector<double> atomic;
  if (rebuild || new_weights) {
    if (master()) {
      atomic.resize(m);
      scf_read_doubles(r.names.atomic, 0, atomic.data(), m);
    }
  }
  if (rebuild) {
    ks_grid_adapt(r.mol, r.fit, r.grid, ca, cb, master() ? atomic.data() : nullptr, r.functional,
                  r.closed ? 1 : 0, fine);
    if (master()) {
      grid_write(r.names.grid, r.grid);
      std::printf(" grid: %8d\n", r.grid->npoints[0]);
    }
  }
  if (new_weights) {
    if (master()) r.weights.assign(static_cast<size_t>(r.grid->npoints[0]), 0.0);
    ks_grid_weights(r.mol, r.fit, r.grid, master() ? r.weights.data() : nullptr,
                    master() ? atomic.data() : nullptr, 1);
    if (master()) write_vector(r.names.weights, r.weights.data(), r.grid->npoints[0]);
    if (r.newton) {
      if (master()) r.weights2.assign(static_cast<size_t>(r.grid->npoints[1]), 0.0);
      ks_grid_weights(r.mol, r.fit, r.grid, master() ? r.weights2.data() : nullptr,
                      master() ? atomic.data() : nullptr, 0);
      if (master()) write_vector(r.names.weights2, r.weights2.data(), r.grid->npoints[1]);
    }
  }
  double ex = 0, ec = 0;
  ks_xc_energy_potential(r.mol, r.fit, r.grid, master() ? r.weights.data() : nullptr, ca, cb,
                         master() ? w.data() : nullptr, master() ? w.data() + m : nullptr, &ex, &ec, r.functional,
                         r.closed ? 1 : 0, 1);
  // Potential coefficients f_s = c + (V + shift)^-1 w_s and the Fock matrices.
  if (master()) {
    r.ex = ex;
    r.ec = ec;
    dft_solve_fit_metric(r.factor.data(), w.data(), w.data(), r.data.vcut[0], r.m, 2, r.data.invert);
    vec_axpy(w.data(), c.data() + 2 * m, 1.0, m);
    vec_axpy(w.data() + m, c.data() + 2 * m, 1.0, m);
    if (main) {
      r.fitted.assign(c.begin(), c.begin() + 2 * m);
      write_vector(r.names.fit_da, c.data(), m);
      write_vector(r.names.fit_db, c.data() + m, m);
      write_vector(r.names.fit_d, c.data() + 2 * m, m);
      write_vector(r.names.fit_fa, w.data(), m);
      write_vector(r.names.fit_fb, w.data() + m, m);
    }
    vec_copy(F.data(), r.h.data(), np);
    vec_copy(F.data() + np, r.h.data(), np);
  }
  tim_section("Coulomb-type Integrals", '-');
  ks_coulomb_from_fit(master() ? F.data() : nullptr, master() ? w.data() : nullptr, r.basis, r.fit, sets, r.four,
                      r.data.cutoff[0]);
  tim_section("Coulomb-type Integrals", '+');
  if (master()) {
    write_vector(b.fa, F.data(), np);
    write_vector(b.fb, r.closed ? F.data() : F.data() + np, np);
    r.energy = r.e1 + r.enn + r.ej + r.ex + r.ec;
  }
}

// The block pass: canonical orbitals inside the occupied and virtual blocks
// (doubly occupied, singly occupied and virtual for the restricted open
// shell) when `diagonalize`, otherwise only the diagonal elements as
// orbital energies. Writes "ea" and, for open shells, "eb".
void block_pass(const KsRun& r, bool diagonalize) {
  const KsScfNames& x = r.names;
  if (diagonalize) {
    if (r.open_restricted) {
      scf_diagonalize_blocks(x.fa, x.fb, x.ca, x.ea, nullptr, r.n, r.nb, r.na - r.nb);
    } else {
      scf_diagonalize_blocks(x.fa, x.fa, x.ca, x.ea, nullptr, r.n, r.na, 0);
      if (!r.data.restricted) scf_diagonalize_blocks(x.fb, x.fb, x.cb, x.eb, nullptr, r.n, r.nb, 0);
    }
  } else {
    // The diagonal of C F C^T; "ksFmo" holds the transformed matrix.
    if (master()) rec_allocate("ksFmo", 8 * r.np);
    if (r.open_restricted) {
      if (master()) scf_record_axpby("ksFmo", x.fa, x.fb, 0.5, 0.5, 0, 0, 0, static_cast<int32_t>(r.np));
      scf_transform_to_mo("ksFmo", x.ea, "ksFmo", x.ca, r.n, r.n);
    } else {
      scf_transform_to_mo("ksFmo", x.ea, x.fa, x.ca, r.n, r.n);
      if (!r.data.restricted) scf_transform_to_mo("ksFmo", x.eb, x.fb, x.cb, r.n, r.n);
    }
    if (master()) rec_free("ksFmo");
  }
  if (r.open_restricted && master()) scf_record_axpby(x.eb, x.ea, nullptr, 1.0, 0.0, 0, 0, 0, r.n);
}

// The orbital gradient of the orbitals of b after a build into b's Fock
// records, on the master.
void displaced_gradient(KsRun& r, const BuildNames& b, double* g) {
  double largest = 0;
  scf_orbital_gradient(kDisplacedGradient, b.fa, b.fb, b.ca, b.cb, &largest, r.n, 0, r.n, r.na, r.nb,
                       r.data.restricted);
  if (master()) scf_read_doubles(kDisplacedGradient, 0, g, r.nrot);
}

// sigma = the derivative of the orbital gradient along the rotation b, by
// central differences of two builds with the orbitals rotated by +-h b (the
// grid and its weights held). Every node calls it; b and sigma on the master.
void hessian_product(KsRun& r, const double* b, double* sigma) {
  const int64_t nn = static_cast<int64_t>(r.n) * r.n;
  std::vector<double> plus;
  if (master()) plus.resize(r.nrot);
  for (int32_t side = 0; side < 2; ++side) {
    const double h = side == 0 ? kDisplacement : -kDisplacement;
    if (master()) {
      std::vector<double> x(b, b + r.nrot);
      vec_scale(x.data(), h, r.nrot);
      write_vector(kDisplacedStep, x.data(), r.nrot);
      scf_record_axpby(kDisplaced.ca, r.names.ca, nullptr, 1.0, 0.0, 0, 0, 0, static_cast<int32_t>(nn));
      if (!r.data.restricted)
        scf_record_axpby(kDisplaced.cb, r.names.cb, nullptr, 1.0, 0.0, 0, 0, 0, static_cast<int32_t>(nn));
    }
    scf_rotate_orbitals(kDisplacedStep, kDisplaced.ca, kDisplaced.cb, r.n, 0, r.n, r.na, r.nb, r.data.restricted);
    const double saved[5] = {r.e1, r.ej, r.ex, r.ec, r.energy};
    operator_build(r, kDisplaced, false, false, false, 1);
    r.e1 = saved[0], r.ej = saved[1], r.ex = saved[2], r.ec = saved[3], r.energy = saved[4];
    displaced_gradient(r, kDisplaced, side == 0 ? (master() ? plus.data() : nullptr) : sigma);
  }
  if (master()) {
    for (int64_t k = 0; k < r.nrot; ++k) sigma[k] = (plus[k] - sigma[k]) / (2 * kDisplacement);
  }
  ++r.counters[1];
}

// out (n x n) = C P C^T of the packed matrix P, C the orbitals as rows.
void to_orbital_basis(double* out, const double* P, const double* C, double* work, int32_t n) {
  la_multiply_blocked(C, P, work, n, n, n, -1, 0, -1, 1.0, 0.0);
  la_multiply_blocked(work, C, out, n, n, n, -1, 1, -1, 1.0, 0.0);
}

// sigma = the derivative of the orbital gradient along the rotation b of a
// closed or unrestricted shell, from the linear response of the fitted
// Kohn-Sham operator: the density change of each spin, its fit (second
// cut-off and shift), the exchange-correlation kernel on grid 2, the fit of
// the response potentials, the induced matrices in the orbital basis, plus
// Fvv b - b Foo of the current orbitals. Every node calls it; b and sigma
// on the master.
void response_hessian_product(KsRun& r, const double* b, double* sigma) {
  const int32_t n = r.n, sets = r.closed ? 1 : 2;
  const int64_t m = r.m, np = r.np, nn = static_cast<int64_t>(n) * n;
  std::vector<double> C, dD, gamma, dc, dw, dF, F, T;
  const int32_t occupied[2] = {r.na, r.nb};
  if (master()) {
    C.resize(2 * nn);
    dD.assign(2 * np, 0.0);
    scf_read_doubles(r.names.ca, 0, C.data(), nn);
    if (!r.closed) scf_read_doubles(r.names.cb, 0, C.data() + nn, nn);
    // dD_s = sum over i, a of b_ia (c_a c_i^T + c_i c_a^T) = Z + Z^T with
    // Z = Co^T (b Cv), b the occupied-major block.
    std::vector<double> Y(static_cast<size_t>(n) * n), Z(static_cast<size_t>(n) * n);
    for (int32_t s = 0, at = 0; s < sets; ++s) {
      const int32_t no = occupied[s], nv = n - no;
      const double* Cs = C.data() + s * nn;
      la_multiply_blocked(b + at, Cs + static_cast<int64_t>(no) * n, Y.data(), no, nv, n, -1, -1, -1, 1.0, 0.0);
      la_multiply_blocked(Cs, Y.data(), Z.data(), n, no, n, 1, -1, -1, 1.0, 0.0);
      double* D = dD.data() + s * np;
      for (int32_t p = 0, k = 0; p < n; ++p)
        for (int32_t q = 0; q <= p; ++q, ++k) D[k] = Z[static_cast<size_t>(p) * n + q] + Z[static_cast<size_t>(q) * n + p];
      at += no * nv;
    }
    gamma.resize(2 * m);
    dc.resize(2 * m);
    dw.assign(2 * m, 0.0);
    dF.assign(2 * np, 0.0);
  }
  tim_section("Coulomb-type Integrals", '-');
  intd_fit_project_density(master() ? dD.data() : nullptr, master() ? gamma.data() : nullptr, r.basis, r.fit, sets,
                           0.0, r.data.cutoff[1]);
  tim_section("Coulomb-type Integrals", '+');
  if (master()) {
    if (r.closed) vec_copy(gamma.data() + m, gamma.data(), m);
    dft_solve_fit_metric(r.factor.data(), dc.data(), gamma.data(), r.data.vcut[1], r.m, 2, r.data.invert);
  }
  ks_xc_kernel_response(r.mol, r.fit, r.grid, master() ? r.weights2.data() : nullptr,
                        master() ? r.fitted.data() : nullptr, master() ? r.fitted.data() + m : nullptr,
                        master() ? dc.data() : nullptr, master() ? dc.data() + m : nullptr,
                        master() ? dw.data() : nullptr, master() ? dw.data() + m : nullptr, r.functional,
                        r.closed ? 1 : 0, 0);
  if (master()) {
    dft_solve_fit_metric(r.factor.data(), dw.data(), dw.data(), r.data.vcut[1], r.m, 2, r.data.invert);
    for (int32_t s = 0; s < 2; ++s) {
      vec_axpy(dw.data() + s * m, dc.data(), 1.0, m);
      vec_axpy(dw.data() + s * m, dc.data() + m, 1.0, m);
    }
  }
  tim_section("Coulomb-type Integrals", '-');
  intd_coulomb_from_fit(master() ? dF.data() : nullptr, master() ? dw.data() : nullptr, r.basis, r.fit, sets, 0.0,
                        r.data.cutoff[1]);
  tim_section("Coulomb-type Integrals", '+');
  if (master()) {
    // sigma_ia = (Cv dF Co^T)_ai + (Fvv b)_ai - (b Foo)_ai, F and dF in the
    // current orbitals (rows of M: orbital p, columns q).
    F.resize(np);
    T.resize(3 * nn);
    double* dM = T.data();
    double* M = dM + nn;
    double* work = M + nn;
    for (int32_t s = 0, at = 0; s < sets; ++s) {
      const int32_t no = occupied[s], nv = n - no;
      const double* Cs = C.data() + s * nn;
      scf_read_doubles(s == 0 ? r.names.fa : r.names.fb, 0, F.data(), np);
      to_orbital_basis(dM, dF.data() + s * np, Cs, work, n);
      to_orbital_basis(M, F.data(), Cs, work, n);
      const double* bs = b + at;
      double* out = sigma + at;
      for (int32_t i = 0; i < no; ++i)
        for (int32_t a = 0; a < nv; ++a) {
          const double* Ma = M + static_cast<int64_t>(no + a) * n;
          double v = dM[static_cast<int64_t>(no + a) * n + i];
          for (int32_t c = 0; c < nv; ++c) v += Ma[no + c] * bs[static_cast<int64_t>(i) * nv + c];
          for (int32_t j = 0; j < no; ++j) v -= bs[static_cast<int64_t>(j) * nv + a] * M[static_cast<int64_t>(j) * n + i];
          out[static_cast<int64_t>(i) * nv + a] = v;
        }
      at += no * nv;
    }
  }
  ++r.counters[1];
}

// The second-order step: micro-iterations in a Krylov subspace of trial
// vectors with exact Hessian products and a trust radius xmax. Writes the
// step to the step record; returns (every node) the largest residual
// element of the last micro-iteration.
double second_order_step(KsRun& r, double gmax) {
  const int64_t nrot = r.nrot;
  const int32_t limit = r.data.iterations[1] > 0 ? r.data.iterations[1] : 0;
  const double r_pos = std::fmax(std::fmin(gmax * gmax, 0.01), 0.5 * r.data.convergence[0]);
  const double r_neg = 0.125 * gmax;
  tim_section("scf x", '0');
  tim_section("scf x", '-');
  std::vector<double> g, h0, B, S, A, x, res;
  if (master()) {
    g.resize(nrot);
    h0.resize(nrot);
    B.resize(static_cast<size_t>(nrot) * (limit + 1));
    S.resize(static_cast<size_t>(nrot) * (limit + 1));
    x.assign(nrot, 0.0);
    res.resize(nrot);
    scf_read_doubles(r.names.gradient, 0, g.data(), nrot);
    scf_read_doubles(r.names.history, 0, h0.data(), nrot);
    vec_multiply_elementwise(B.data(), h0.data(), g.data(), nrot);
    const double norm = std::sqrt(vec_dot(B.data(), B.data(), nrot));
    if (norm > 0) vec_scale(B.data(), 1 / norm, nrot);
  }
  double rmax = gmax;
  std::vector<double> rhs;
  for (int32_t k = 1; k <= limit; ++k) {
    double* bk = master() ? B.data() + (k - 1) * nrot : nullptr;
    double* sk = master() ? S.data() + (k - 1) * nrot : nullptr;
    if (r.open_restricted) hessian_product(r, bk, sk);
    else response_hessian_product(r, bk, sk);
    int32_t stop = 0;
    if (master()) {
      // Subspace matrix and right-hand side, solved in the eigenbasis.
      rhs.push_back(vec_dot(bk, g.data(), nrot));
      A.resize(static_cast<size_t>(k) * (k + 1) / 2);
      for (int32_t j = 0; j < k; ++j)
        A[static_cast<size_t>(k) * (k - 1) / 2 + j] = vec_dot(B.data() + j * nrot, sk, nrot);
      // The products are symmetrised: the subspace matrix of an exact
      // Hessian is symmetric, the differences only round-off.
      for (int32_t j = 0; j < k - 1; ++j) {
        const double sym = 0.5 * (A[static_cast<size_t>(k) * (k - 1) / 2 + j] +
                                  vec_dot(bk, S.data() + j * nrot, nrot));
        A[static_cast<size_t>(k) * (k - 1) / 2 + j] = sym;
      }
      std::vector<double> a(A), V(static_cast<size_t>(k) * k), e(k), gt(k), yt(k), y(k, 0.0);
      la_jacobi_eigen(a.data(), V.data(), e.data(), k, 0);
      for (int32_t i = 0; i < k; ++i) gt[i] = vec_dot(V.data() + i * k, rhs.data(), k);
      double mu = 0;
      la_trust_region_step(yt.data(), gt.data(), e.data(), &mu, nullptr, r.data.xmax, k);
      for (int32_t i = 0; i < k; ++i) vec_axpy(y.data(), V.data() + i * k, yt[i], k);
      vec_fill(x.data(), 0.0, nrot);
      vec_copy(res.data(), g.data(), nrot);
      for (int32_t j = 0; j < k; ++j) {
        vec_axpy(x.data(), B.data() + j * nrot, y[j], nrot);
        vec_axpy(res.data(), S.data() + j * nrot, y[j], nrot);
      }
      vec_axpy(res.data(), x.data(), mu, nrot);
      write_vector(r.names.step, x.data(), nrot);
      rmax = vec_max_abs(res.data(), nrot);
      // Next trial vector: preconditioned residual, orthogonalised.
      double beta = 0;
      if (k < limit) {
        double* next = B.data() + k * nrot;
        vec_multiply_elementwise(next, h0.data(), res.data(), nrot);
        double norm = std::sqrt(vec_dot(next, next, nrot));
        if (norm > 0) vec_scale(next, 1 / norm, nrot);
        for (int32_t j = 0; j < k; ++j) vec_axpy(next, B.data() + j * nrot, -vec_dot(next, B.data() + j * nrot, nrot), nrot);
        beta = vec_max_abs(next, nrot);
        norm = std::sqrt(vec_dot(next, next, nrot));
        if (norm > 0) vec_scale(next, 1 / norm, nrot);
      }
      const double lowest = e[0];
      std::printf("     %3d", k);
      if (lowest > 0) std::printf("%31s", "");
      else std::printf("          h = %10.5lf       ", lowest);
      std::printf(" %10.8lf %10.8lf %8.1lf\n", rmax, vec_max_abs(x.data(), nrot), tim_section("scf x", 't'));
      std::fflush(stdout);
      stop = (rmax <= (lowest > 0 ? r_pos : r_neg)) || beta <= r_pos || k == limit;
    } else {
      tim_section("scf x", 't');
    }
    msg_transfer(&stop, 1, 1, 0, 'b');
    if (stop) break;
  }
  if (master() && limit == 0) write_vector(r.names.step, x.data(), nrot);
  msg_transfer(&rmax, 1, 2, 0, 'b');
  tim_section("scf x", '+');
  return rmax;
}

// Set-up steps 1 to 6: structures, one-electron integrals, the factorised
// fitting metric and the orthonormal start orbitals.
void set_up(KsRun& r, const double* field, double gmax_in, int32_t* fine) {
  const KsScfNames& x = r.names;
  for (const char* label : {"SCF Equations", "One-Electron Integrals", "Inversion of V-Matrix", "Orthogonalize",
                            "Coulomb-type Integrals", "Grid Construction", "Numerical Integration", "Diagonalize",
                            "Matrix Multiply", "Rotate"})
    tim_section(label, '0');
  tim_section("SCF Equations", '-');
  r.mol = mol_read(1, x.molecule);
  r.basis = bas_read(1, x.basis, r.mol);
  r.fit = bas_read(1, x.fit_basis, r.mol);
  r.grid = grid_read(1, x.grid);
  if (master()) std::printf("\n SCF\n");
  *fine = gmax_in < 0.1 ? 1 : 0;
  msg_transfer(fine, 1, 1, 0, 'b');

  const double zero[3] = {0, 0, 0};
  intd_stv_records(x.molecule, x.ecp, x.basis, x.s, x.h, x.t, x.sxyz, nullptr, nullptr, nullptr, nullptr, &r.enn,
                   master() ? field : zero, r.nuclear_moments, r.four, r.data.cutoff[0]);

  tim_section("Inversion of V-Matrix", '-');
  r.factor = dft_fit_metric_factor(r.fit, r.data.invert);
  if (master()) write_vector(x.inverse_metric, r.factor.data(), static_cast<int64_t>(r.factor.size()));
  tim_section("Inversion of V-Matrix", '+');

  tim_section("Orthogonalize", '-');
  scf_orthonormalize_orbitals(x.s, x.ca, r.n);
  if (!r.data.restricted) scf_orthonormalize_orbitals(x.s, x.cb, r.n);
  else if (master())
    scf_record_axpby(x.cb, x.ca, nullptr, 1.0, 0.0, 0, 0, 0, static_cast<int32_t>(static_cast<int64_t>(r.n) * r.n));
  tim_section("Orthogonalize", '+');

  if (master()) {
    r.h.resize(r.np);
    scf_read_doubles(x.h, 0, r.h.data(), r.np);
  }
}

void declare(const char* name, int64_t doubles) { rec_allocate(name, 8 * doubles); }

}  // namespace

KsScfNames dft_default_scf_names(const char* ecp) {
  return {"Molecule", "Basis", "Basis2", ecp, "Grid", "grid_W", "grid_W1", "Ca", "Cb", "ea", "eb",
          "Da", "Db", "D", "Fa", "Fb", "W", "S", "H", "T", "Sxyz", "invA", "da", "db", "d", "fa", "fb",
          "atomic_d", "scfG", "scfX", "scfH"};
}

void dft_kohn_sham_scf(const KsScfNames& names, const ScfData& data, const FunctionalDescriptor& functional,
                       double* terms, double* dipole, const double* field, double* gmax, int32_t* counters,
                       int32_t grid_adapt, int32_t four) {
  KsRun r;
  r.names = names;
  r.data = data;
  r.functional = functional;
  r.four = four;
  r.n = data.nbasis;
  r.m = data.nfit;
  r.na = data.na;
  r.nb = data.nb;
  r.closed = data.restricted != 0 && data.na == data.nb;
  r.open_restricted = data.restricted != 0 && data.na != data.nb;
  r.np = scf_packed_size(r.n);
  r.nrot = scf_rotation_count(r.n, r.na, r.nb, data.restricted);
  const bool newton = data.procedure == kScfProcedureNr;
  r.newton = newton;
  if (master()) {
    r.counters[0] = counters[0];
    r.counters[1] = counters[1];
  }
  int32_t fine = 0;
  set_up(r, field, master() ? *gmax : 1.0, &fine);

  const int32_t limit = data.iterations[0] > 0 ? data.iterations[0] : 0;
  const int64_t nrot = r.nrot;
  if (master()) {
    declare(names.gradient, 3 * nrot);
    declare(names.step, nrot);
    declare(names.history, (2 * static_cast<int64_t>(limit) + 1) * nrot);
    if (newton && r.open_restricted) {
      const int64_t nn = static_cast<int64_t>(r.n) * r.n;
      for (const char* name : {kDisplaced.ca, kDisplaced.cb}) declare(name, nn);
      for (const char* name : {kDisplaced.da, kDisplaced.db, kDisplaced.d, kDisplaced.fa, kDisplaced.fb})
        declare(name, r.np);
      declare(kDisplacedStep, nrot);
      declare(kDisplacedGradient, nrot);
    }
    std::printf("\n  it          E            dE            g          x               t\n");
    std::fflush(stdout);
  }
  msg_transfer(&grid_adapt, 1, 1, 0, 'b');

  const BuildNames main_build = {names.ca, names.cb, names.da, names.db, names.d, names.fa, names.fb};
  int32_t pairs = 0, state = 0;
  double previous = 0, g = 0;
  for (int32_t k = 0;; ++k) {
    const bool rebuilt = grid_adapt != 0;
    operator_build(r, main_build, true, rebuilt, k == 0 || rebuilt, fine);
    if (master()) ++r.counters[0];
    // Block pass: canonical blocks in the first iteration (or in every one
    // of the second-order procedure with diagm > 2).
    const bool diagonalized = (k == 0 && data.diagm >= 1) || (newton && data.diagm > 2);
    if (k == 0 || (newton && data.diagm > 2)) block_pass(r, diagonalized);
    if (k == 0)
      scf_diagonal_preconditioner(names.history, nullptr, names.ea, names.eb, data.fixed_factor, 0, r.n, r.na,
                                  r.nb, data.restricted, 0);
    scf_orbital_gradient(names.gradient, names.fa, names.fb, names.ca, names.cb, &g, r.n, 0, r.n, r.na, r.nb,
                         data.restricted);
    scf_share_gradient_or_stop(&g, master() ? r.energy : 0.0, k);
    double xmax = data.xmax;
    if (!newton)
      scf_quasi_newton_step(names.step, names.gradient, names.history, &xmax, &pairs, static_cast<int32_t>(nrot),
                            k >= 1 && !rebuilt && k + 1 < limit);
    if (master()) {
      state = fine && g < data.convergence[0] ? 1 : (k + 1 >= limit ? -1 : 0);
      const double t = tim_section("SCF Equations", 't');
      const double change = k == 0 ? 0.0 : r.energy - previous;
      if (newton) std::printf(" %3d %20.10lf %13.10lf %10.8lf %10s %8.1lf\n", k, r.energy, change, g, "", t);
      else std::printf(" %3d %20.10lf %13.10lf %10.8lf %10.8lf %8.1lf\n", k, r.energy, change, g, xmax, t);
      if (state == 1) std::printf(" converged!\n");
      if (state == -1) std::printf(" no convergence!\n");
      std::fflush(stdout);
      previous = r.energy;
    } else {
      tim_section("SCF Equations", 't');
    }
    msg_transfer(&state, 1, 1, 0, 'b');
    if (state != 0) {
      // The final block pass, unless this iteration's pass diagonalised.
      if (!diagonalized) block_pass(r, data.diagm >= 2);
      break;
    }
    double measure = g;
    if (newton) measure = second_order_step(r, g);
    scf_rotate_orbitals(names.step, names.ca, names.cb, r.n, 0, r.n, r.na, r.nb, data.restricted);
    // Grid schedule: the fine grid once the orbitals come close.
    if (fine) {
      grid_adapt = 0;
    } else if (measure < r.grid->accuracy[1] || k + 3 >= limit) {
      fine = 1;
      grid_adapt = 1;
    } else {
      grid_adapt = 0;
    }
  }

  // Closing steps.
  if (master()) {
    if (newton && r.open_restricted) {
      for (const char* name : {kDisplacedGradient, kDisplacedStep, kDisplaced.fb, kDisplaced.fa, kDisplaced.d,
                               kDisplaced.db, kDisplaced.da, kDisplaced.cb, kDisplaced.ca})
        rec_free(name);
    }
    for (const char* name : {names.history, names.step, names.gradient}) rec_free(name);
  }
  scf_energy_weighted_density(names.w, names.fa, names.fb, names.ca, names.cb, r.n, r.na, r.nb, data.restricted);
  double moments[3] = {0, 0, 0}, kinetic = 0;
  scf_expectation_values(names.d, names.sxyz, moments, 0, 3, r.n);
  scf_expectation_values(names.d, names.t, &kinetic, 0, 1, r.n);
  if (master()) {
    for (int32_t k = 0; k < 3; ++k) dipole[k] = r.nuclear_moments[k] - moments[k];
    terms[0] = r.energy;
    terms[1] = kinetic;
    terms[2] = r.e1 - kinetic;
    terms[3] = r.ej;
    terms[4] = r.ex;
    terms[5] = r.ec;
    terms[6] = r.enn;
    *gmax = g;
    counters[0] = r.counters[0];
    counters[1] = r.counters[1];
  }
  mem_release(r.mol);  // the basis images and the grid were taken after it
  tim_section("SCF Equations", '+');
  for (const char* label : kReportedSections) tim_section(label, 'r');
  // The last energy of an SCF that ended at its iteration limit is no
  // result. Below the threshold and still not converged: the limit came
  // before the fine grid.
  if (state != 1 && g < data.convergence[0]) {
    if (master())
      std::printf("\n SCF not converged: its %d iterations ended before the fine grid was built; no energy is"
                  " reported\n", limit > 1 ? limit : 1);
    run_fatal_stop();
  }
  scf_stop_unless_converged(state == 1, data.convergence[0], limit);
}

}  // namespace kelvane
