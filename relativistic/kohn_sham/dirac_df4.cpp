// The fitted Kohn-Sham SCF in the complex two-component spinor basis and its
// nuclear gradient: one-electron spinor matrices, the Coulomb and
// exchange-correlation potential fitted in "Basis2" on a grid rebuilt in
// every pass, unitary updates of the starting spinors with DIIS.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "dft/kohn_sham/ks_xc.h"
#include "input/options.h"
#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/spinor_fitted_coulomb.h"
#include "integrals/drivers/spinor_one_electron.h"
#include "integrals/fock/nuclear_repulsion.h"
#include "linalg/diis.h"
#include "linalg/print.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "relativistic/kohn_sham/complex_matrix.h"
#include "relativistic/kohn_sham/dirac_df4.h"
#include "relativistic/kohn_sham/dirac_ks_support.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Finds the occupied spinors by repeated Fock builds and then differentiates the resulting energy
// with respect to the nuclei. A pass turns the first no columns of C into a packed density, fits
// it, forms the Fock matrix from the fitted potential, and mixes the stored Fock matrices before
// diagonalizing in the space of the current spinors. The integral and grid routines are called on
// all nodes, while the working arrays passed to them are filled on the master and null elsewhere.
// The gradient takes its densities and fit coefficients from the records left by the SCF, so it
// has to run after it.
constexpr int32_t kHistory = 8;

bool master() { return run_state.master != 0; }


}  // namespace

void dc_df4_one_electron(Df4Matrices& x, double threshold) {
  DcStructures s;
  const int32_t n = 2 * s.basis->nfunc;
  // A packed Hermitian matrix has n(n+1)/2 complex elements, hence n(n+1) doubles: 3 basis
  // functions give n = 6 spinor functions, 21 elements and 42 doubles.
  const size_t size = static_cast<size_t>(n) * (n + 1);
  x.S.assign(size, 0.0);
  x.T.assign(size, 0.0);
  intd_overlap_spinor(s.basis, x.S.data(), threshold);
  intd_kinetic_spinor(s.basis, x.T.data(), threshold);
  // H starts as a copy of T so that the nuclear attraction goes on top of the kinetic energy while
  // T itself stays unchanged.
  x.H = x.T;
  intd_nuclear_attraction_spinor(s.mol, s.basis, x.H.data(), threshold);
}

// Density to Fock matrix by way of the fit basis: project D, solve for the density coefficients,
// integrate the potential on the grid, solve for its coefficients, expand them back. On the
// master, parts receives the total, one-electron, Coulomb, exchange, correlation and nuclear
// repulsion energies in that order; on other nodes parts and F are not assigned here.
void dc_df4_fock(std::vector<double>& F, const Df4Matrices& x, const double* D, double* parts,
                 const FunctionalDescriptor& functional, double threshold) {
  DcStructures s;
  const int32_t n = 2 * s.basis->nfunc, m = s.fit->nfunc;
  std::vector<double> f(static_cast<size_t>(m), 0.0);
  {
    // The factor serves two solves, first for the density coefficients and later for those of the
    // exchange-correlation potential.
    const std::vector<double> factor = dc_factor_fit_metric(s.fit, "fitted spinor Kohn-Sham");
    std::vector<double> t(static_cast<size_t>(m), 0.0), d(static_cast<size_t>(m), 0.0), atomic;
    if (master()) {
      parts[1] = cm_packed_trace_product(D, x.H.data(), n);
      std::printf("H=%14.8lf\n", parts[1]);
      atomic = dc_read("atomic_d", 0, m);
    }
    tim_section("Coulomb-type Integrals", '-');
    intd_fit_project_density_spinor(s.basis, s.fit, master() ? D : nullptr, master() ? t.data() : nullptr, 1,
                                    threshold);
    tim_section("Coulomb-type Integrals", '+');
    if (master()) {
      la_ldlt_solve(factor.data(), d.data(), t.data(), m, 1);
      // With d solving metric * d = t, the product d.t is twice the Coulomb energy of the fitted
      // density, so d.t = 8 gives J = 4.
      parts[2] = 0.5 * vec_dot(d.data(), t.data(), m);
      std::printf("J=%14.8lf\n", parts[2]);
      vec_scale(d.data(), 0.5, m);  // the density of one spin
    }
    const double* half = master() ? d.data() : nullptr;
    // The same half density is passed for both spins, which makes this a spin-unpolarized
    // treatment. The grid is adapted before w is allocated because the length of w is the number
    // of points found here.
    ks_grid_adapt(s.mol, s.fit, s.grid, half, half, master() ? atomic.data() : nullptr, functional, 1, 1);
    std::vector<double> w, v;
    if (master()) {
      std::printf(" grid: %8d\n", s.grid->npoints[0]);
      std::fflush(stdout);
      grid_write("Grid", s.grid);
      w.assign(static_cast<size_t>(s.grid->npoints[0]), 0.0);
      // One block of m projections per spin. The blocks come from equal spin densities, so only
      // the first is used in the solve below.
      v.assign(static_cast<size_t>(2 * m), 0.0);
    }
    ks_grid_weights(s.mol, s.fit, s.grid, master() ? w.data() : nullptr, master() ? atomic.data() : nullptr, 1);
    if (master()) scf_write_doubles("grid_W", 0, w.data(), s.grid->npoints[0]);
    double ex = 0, ec = 0;
    ks_xc_energy_potential(s.mol, s.fit, s.grid, master() ? w.data() : nullptr, half, half,
                           master() ? v.data() : nullptr, master() ? v.data() + m : nullptr, &ex, &ec, functional, 1,
                           1);
    const double enn = jk_nuclear_repulsion(nullptr, nullptr, s.mol->xyz, s.mol->charge, s.mol->natom);
    if (master()) {
      parts[3] = ex;
      parts[4] = ec;
      parts[5] = enn;
      parts[0] = enn + (parts[1] + parts[2] + ex + ec);
      std::printf("E=%14.8lf\n", parts[0]);
      la_ldlt_solve(factor.data(), f.data(), v.data(), m, 1);
      // Doubling undoes the halving made for the grid, and adding d to the exchange-correlation
      // coefficients makes f the full potential. The record "fa" therefore holds d plus the
      // exchange-correlation part, which the gradient relies on.
      vec_scale(d.data(), 2.0, m);
      vec_axpy(f.data(), d.data(), 1.0, m);
      scf_write_doubles("d", 0, d.data(), m);
      scf_write_doubles("fa", 0, f.data(), m);
    }
  }
  // F restarts from the one-electron matrix in each call, so nothing of a mixed Fock matrix from
  // the previous pass remains in it.
  if (master()) F = x.H;
  tim_section("Coulomb-type Integrals", '-');
  intd_coulomb_from_fit_spinor(s.basis, s.fit, master() ? F.data() : nullptr, master() ? f.data() : nullptr, 1,
                               threshold);
  tim_section("Coulomb-type Integrals", '+');
}

// Forms Co diag(f) Co^H from the first no columns, with the real factor f put on one side only,
// which keeps the product Hermitian. Without e, f is scale; with e it is scale * e[k], so energies
// -2 and -0.5 with scale -1 give factors 2 and 0.5. C needs at least no columns.
std::vector<double> dc_df4_density(const ComplexMatrix& C, int32_t no, double scale, const double* e) {
  ComplexMatrix Co(C.rows, no), Cw(C.rows, no);
  for (int32_t i = 0; i < C.rows; ++i)
    for (int32_t k = 0; k < no; ++k) {
      const double f = e != nullptr ? scale * e[k] : scale;
      Co.re[Co.at(i, k)] = C.re[C.at(i, k)];
      Co.im[Co.at(i, k)] = C.im[C.at(i, k)];
      Cw.re[Cw.at(i, k)] = f * C.re[C.at(i, k)];
      Cw.im[Cw.at(i, k)] = f * C.im[C.at(i, k)];
    }
  std::vector<double> D(static_cast<size_t>(C.rows) * (C.rows + 1));
  cm_to_packed_hermitian(D.data(), cm_multiply(Cw, 'N', Co, 'H'));
  return D;
}

// Computes C0^H (S D F - F D S) C0, which vanishes when the occupied spinors span an invariant
// space of F. The density is never formed: X and Y carry S and F on the occupied columns, and X
// Y^H - Y X^H gives the commutator.
double dc_df4_residual(std::vector<double>& R, const std::vector<double>& F, const std::vector<double>& S,
                       const ComplexMatrix& C, const ComplexMatrix& C0, int32_t no) {
  const int32_t n = C.rows;
  ComplexMatrix Co(n, no);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < no; ++k) {
      Co.re[Co.at(i, k)] = C.re[C.at(i, k)];
      Co.im[Co.at(i, k)] = C.im[C.at(i, k)];
    }
  const ComplexMatrix X = cm_multiply(C0, 'H', cm_multiply(cm_from_packed_hermitian(S.data(), n), 'N', Co, 'N'), 'N');
  const ComplexMatrix Y = cm_multiply(C0, 'H', cm_multiply(cm_from_packed_hermitian(F.data(), n), 'N', Co, 'N'), 'N');
  ComplexMatrix A = cm_multiply(X, 'N', Y, 'H');
  const ComplexMatrix B = cm_multiply(Y, 'N', X, 'H');
  for (size_t k = 0; k < A.re.size(); ++k) {
    A.re[k] -= B.re[k];
    A.im[k] -= B.im[k];
  }
  // The anti-Hermitian commutator in the storage of a packed Hermitian
  // matrix (its upper triangle).
  R.assign(static_cast<size_t>(n) * (n + 1), 0.0);
  // Copied by hand because cm_to_packed_hermitian would set the imaginary part of the diagonal to
  // zero, and in an anti-Hermitian matrix that is the part of the diagonal that carries the error.
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i <= j; ++i) {
      double* z = R.data() + 2 * (static_cast<int64_t>(j) * (j + 1) / 2 + i);
      z[0] = A.re[A.at(i, j)];
      z[1] = A.im[A.at(i, j)];
    }
  // An off-diagonal element counts once here, not twice as in the norm of the full matrix: a lone
  // element 3 + 4i gives 5 rather than 7.07. The convergence limit is compared with this smaller
  // measure.
  return std::sqrt(vec_dot(R.data(), R.data(), static_cast<int64_t>(R.size())));
}

// C must be orthonormal in the overlap metric on entry; F is then an ordinary Hermitian matrix in
// that basis and no overlap enters. Multiplying by the unitary U keeps C orthonormal, and the
// ascending energies put the occupied spinors in the leading columns.
void dc_df4_diagonalize(const std::vector<double>& F, ComplexMatrix& C, std::vector<double>& e) {
  const ComplexMatrix Fp = cm_multiply(C, 'H', cm_multiply(cm_from_packed_hermitian(F.data(), C.rows), 'N', C, 'N'), 'N');
  const ComplexMatrix U = cm_eigen_hermitian(Fp, e);
  C = cm_multiply(C, 'N', U, 'N');
  std::printf("e:\n");
  vec_print_matrix(e.data(), static_cast<int32_t>(e.size()), 1, 0);
}

Df4Outcome dc_df4_scf(const Df4Options& o, const FunctionalDescriptor& functional) {
  if (o.cap < 1)
    run_fatal_stop_printf("\n fitted spinor Kohn-Sham: the iteration limit is %d; at least one iteration is "
                          "needed to form an energy ($scf iterations=...)\n", o.cap);
  const int32_t n = o.n, no = o.no;
  for (const char* s : {"Coulomb-type Integrals", "Diagonalization"}) tim_section(s, '0');
  Df4Matrices x;
  dc_df4_one_electron(x, o.threshold);
  ComplexMatrix C;
  std::vector<double> e(static_cast<size_t>(n), 0.0);
  std::vector<double> F, Fhistory, Rhistory, R, B(static_cast<size_t>(dc_packed(kHistory)), 0.0);
  int32_t orthonormal_stop = 0;
  double lowest = 0;
  if (master()) {
    C = cm_from_spinor_set(dc_read("Ca", 0, 2 * static_cast<int64_t>(n) * n).data(), n, n);
    // M is the overlap of the starting spinors. Multiplying C by M^(-1/2) orthonormalizes them
    // symmetrically, which the later diagonalizations take for granted.
    ComplexMatrix M = cm_multiply(C, 'H', cm_multiply(cm_from_packed_hermitian(x.S.data(), n), 'N', C, 'N'), 'N');
    if (!cm_inverse_square_root(M, &lowest)) orthonormal_stop = 1;
    else C = cm_multiply(C, 'N', M, 'N');
    scf_read_doubles("ea", 0, e.data(), n);
    Fhistory.assign(static_cast<size_t>(kHistory) * x.S.size(), 0.0);
    Rhistory.assign(Fhistory.size(), 0.0);
  }
  // Only the master knows the result, so the flag is shared before the test and all nodes reach
  // the stop together.
  msg_transfer(&orthonormal_stop, 1, 1, 0, 'b');
  if (orthonormal_stop != 0)
    run_fatal_stop_printf("\n fitted spinor Kohn-Sham: the starting spinors of \"Ca\" are linearly dependent "
                          "(lowest eigenvalue of their overlap %.3e)\n", lowest);
  // C0 stays fixed while C changes. Residuals of different passes are thus in one basis, and their
  // dot products in the mixing step are meaningful.
  const ComplexMatrix C0 = C;
  const int64_t f = static_cast<int64_t>(n) * (n + 1);
  int32_t h = 0, converged = 0;
  double last = 0.0;
  for (int32_t i = 0; i < o.cap; ++i) {
    // The histories are rings of kHistory slots: pass 8 writes slot 0 again and replaces the
    // oldest entry.
    const int32_t g = i % kHistory;
    std::vector<double> D;
    if (master()) D = dc_df4_density(C, no, 1.0, nullptr);
    double parts[6] = {0, 0, 0, 0, 0, 0};
    dc_df4_fock(F, x, master() ? D.data() : nullptr, parts, functional, o.threshold);
    int32_t stop = 0;
    // Timers are collective: the master's algebra is timed on every node.
    tim_section("Diagonalization", '-');
    if (master()) {
      vec_copy(Fhistory.data() + g * f, F.data(), f);
      h = std::min(h + 1, kHistory);
      const double r = dc_df4_residual(R, F, x.S, C, C0, no);
      last = r;
      vec_copy(Rhistory.data() + g * f, R.data(), f);
      dc_write_double("Energy", parts[0]);
      std::printf(" It=%2d: E=%22.15e g=%8.1e\n", i, parts[0], r);
      std::fflush(stdout);
      // The flag was set by the previous pass, which still diagonalized afterwards. This extra
      // pass evaluates the energy and fit coefficients for those last spinors and leaves before C
      // changes again; it takes place only if the iteration limit leaves room for it.
      if (converged != 0) {
        stop = 1;
      } else {
        // All products are formed anew because the ring may have replaced any slot; a full history
        // takes 36 of them. Slots need not be in time order, since a weight belongs to its slot.
        for (int32_t a = 0; a < h; ++a)
          for (int32_t b = 0; b <= a; ++b)
            B[dc_packed(a) + b] = vec_dot(Rhistory.data() + a * f, Rhistory.data() + b * f, f);
        std::vector<double> w(static_cast<size_t>(h), 0.0);
        la_diis_coefficients(B.data(), w.data(), h);
        std::printf("w:");
        for (double v : w) std::printf(" %10.6lf", v);
        std::printf("\n");
        // F can be overwritten with the mixture because its unmixed form is already in Fhistory.
        vec_fill(F.data(), 0.0, f);
        for (int32_t a = 0; a < h; ++a) vec_axpy(F.data(), Fhistory.data() + a * f, w[a], f);
        dc_df4_diagonalize(F, C, e);
        // r belongs to the spinors that entered this pass, not to those just diagonalized. A
        // residual that is not a number fails the comparison and never counts as converged.
        if (o.conv >= r) {
          converged = 1;
          std::printf(" converged!\n");
        } else if (i + 1 == o.cap) {
          std::printf(" no convergence!\n");
        }
      }
    }
    tim_section("Diagonalization", '+');
    // Both flags are shared so that the nodes leave the loop in the same pass; otherwise some
    // would wait in the next Fock build for partners that had left.
    msg_transfer(&stop, 1, 1, 0, 'b');
    msg_transfer(&converged, 1, 1, 0, 'b');
    if (stop != 0) break;
    dc_stop_below_negative_energy_gap(master() && no > 0 ? e[0] : 0.0, "fitted spinor Kohn-Sham");
  }
  if (master()) {
    std::vector<double> spinors(static_cast<size_t>(2) * n * n);
    cm_to_spinor_set(spinors.data(), C);
    scf_write_doubles("Ca", 0, spinors.data(), static_cast<int64_t>(spinors.size()));
    scf_write_doubles("ea", 0, e.data(), n);
    const std::vector<double> D = dc_df4_density(C, no, 1.0, nullptr);
    // The energy-weighted density is stored with a minus sign, so the overlap term of the gradient
    // can be added like the others.
    const std::vector<double> W = dc_df4_density(C, no, -1.0, e.data());
    scf_write_doubles("df4.D", 0, D.data(), f);
    scf_write_doubles("df4.W", 0, W.data(), f);
  }
  for (const char* s : {"Coulomb-type Integrals", "Diagonalization"}) tim_section(s, 'r');
  // The convergence flag agrees on all nodes, but the residual is set on the master and stays 0
  // elsewhere.
  return {converged != 0, last};
}

// Adds the gradient terms one after another into G on the master, starting with the nuclear
// repulsion. It uses the densities and coefficients as stored and solves no fit equations again.
void dc_df4_gradient(const FunctionalDescriptor& functional, double threshold) {
  DcStructures s;
  const int32_t n = 2 * s.basis->nfunc, m = s.fit->nfunc;
  const int64_t n3 = 3 * static_cast<int64_t>(s.mol->natom), f = static_cast<int64_t>(n) * (n + 1);
  tim_section("One-Electron Gradient", '0');
  tim_section("One-Electron Gradient", '-');
  std::vector<double> G(static_cast<size_t>(n3), 0.0), c, W, D;
  jk_nuclear_repulsion(master() ? G.data() : nullptr, nullptr, s.mol->xyz, s.mol->charge, s.mol->natom);
  if (master()) {
    c.resize(static_cast<size_t>(4 * m));  // d, fa, atomic_d, 0.5 d - fa
    scf_read_doubles("d", 0, c.data(), m);
    scf_read_doubles("fa", 0, c.data() + m, m);
    scf_read_doubles("atomic_d", 0, c.data() + 2 * m, m);
    // Since fa is d plus the exchange-correlation part x, this is -(0.5 d + x), the factor that
    // goes with d on the derivative of the fit metric. For d = 2 and fa = 1.5, x is -0.5 and the
    // result is -0.5.
    for (int32_t k = 0; k < m; ++k) c[3 * m + k] = 0.5 * c[k] - c[m + k];
    W = dc_read("df4.W", 0, f);
    D = dc_read("df4.D", 0, f);
  }
  intd_overlap_gradient_spinor(master() ? G.data() : nullptr, master() ? W.data() : nullptr, s.basis, threshold);
  intd_kinetic_gradient_spinor(master() ? G.data() : nullptr, master() ? D.data() : nullptr, s.basis, threshold);
  intd_nuclear_attraction_gradient_spinor(master() ? G.data() : nullptr, master() ? D.data() : nullptr, s.basis,
                                          s.mol, threshold);
  tim_section("One-Electron Gradient", '+');
  tim_section("One-Electron Gradient", 'r');
  tim_section("Coulomb-type Gradient", '0');
  tim_section("Coulomb-type Gradient", '-');
  // The derivative of the density projections is contracted with the full potential coefficients
  // fa, so Coulomb and exchange-correlation responses are taken together.
  intd_coulomb_fit_gradient_spinor(master() ? D.data() : nullptr, master() ? c.data() + m : nullptr, s.basis, s.fit,
                                   master() ? G.data() : nullptr, 1, threshold);
  intd_fit_metric_gradient(master() ? G.data() : nullptr, master() ? c.data() : nullptr,
                           master() ? c.data() + 3 * m : nullptr, s.fit, 1, 0.0);
  tim_section("Coulomb-type Gradient", '+');
  tim_section("Coulomb-type Gradient", 'r');
  tim_section("Ex. - Corr.  Gradient", '0');
  tim_section("Ex. - Corr.  Gradient", '-');
  // The grid term needs the density of one spin. This halving must follow the metric term above,
  // which uses the full d from the same storage.
  if (master()) vec_scale(c.data(), 0.5, m);
  const double* half = master() ? c.data() : nullptr;
  ks_xc_gradient(s.mol, s.fit, s.grid, half, half, master() ? c.data() + 2 * m : nullptr,
                 master() ? G.data() : nullptr, functional, 1);
  tim_section("Ex. - Corr.  Gradient", '+');
  tim_section("Ex. - Corr.  Gradient", 'r');
  if (master()) scf_write_doubles("Gradient", 0, G.data(), n3);
}

}  // namespace kelvane
