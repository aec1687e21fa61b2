// The open-shell singlet Kohn-Sham SCF and its nuclear gradient.
#include "dft/kohn_sham/os_singlet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "dft/kohn_sham/ks_records.h"
#include "dft/kohn_sham/ks_xc.h"
#include "grid/xc_fitted.h"
#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/one_electron_records.h"
#include "integrals/fock/one_electron_gradient.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/hf_scf.h"
#include "scf/scf_records.h"
#include "scf/scf_step.h"

namespace kelvane {

namespace {

// Packed F-bar = Fa1 + Fb1 - (Fa2 + Fb2)/2 of the four matrices (alpha 1,
// alpha 2, beta 1, beta 2), and the open-shell operators Fa1 - Fa2/2 and
// Fb1 - Fa2/2 (orbital b is alpha in the triplet determinant).
void singlet_operators(const double* F, double* bar, double* open_a, double* open_b, int64_t np) {
  const double* fa1 = F;
  const double* fa2 = F + np;
  const double* fb1 = F + 2 * np;
  const double* fb2 = F + 3 * np;
  for (int64_t q = 0; q < np; ++q) {
    // These are half the derivatives of 2 E(1) - E(2). A core orbital is occupied in both spins of
    // both determinants, which gives 2 (Fa1 + Fb1) - (Fa2 + Fb2); a gives 2 Fa1 - Fa2 and b gives
    // 2 Fb1 - Fa2. Halving all three keeps their differences consistent, and the energy-weighted
    // density puts the factor 2 back.
    bar[q] = fa1[q] + fb1[q] - 0.5 * (fa2[q] + fb2[q]);
    open_a[q] = fa1[q] - 0.5 * fa2[q];
    open_b[q] = fb1[q] - 0.5 * fa2[q];
  }
}

// Rows first .. first+count-1 of C replaced by their canonical combinations
// under the packed operator F; the eigenvalues go to e.
void canonicalize_block(double* C, double* e, const double* F, int32_t n, int32_t first, int32_t count) {
  // An empty block is normal: one electron pair leaves no core, and a basis with n = c + 2 has no
  // virtual orbitals.
  if (count <= 0) return;
  std::vector<double> FC(static_cast<size_t>(count) * n), A(static_cast<size_t>(count) * (count + 1) / 2),
      V(static_cast<size_t>(count) * count), block(static_cast<size_t>(count) * n);
  double* rows = C + static_cast<int64_t>(first) * n;
  la_multiply_blocked(rows, F, FC.data(), count, n, n, -1, 0, -1, 1.0, 0.0);
  // A is the operator in the space of the selected rows, packed to count (count + 1) / 2 elements.
  // Its eigenvectors, taken as rows of V, then combine the old orbitals into the new ones.
  la_multiply_blocked(rows, FC.data(), A.data(), count, n, count, -1, 1, 0, 1.0, 0.0);
  la_eigen_symmetric(A.data(), V.data(), e, count);
  la_multiply_blocked(V.data(), rows, block.data(), count, count, n, -1, -1, -1, 1.0, 0.0);
  // The new rows are collected in block first because each of them needs all the old rows. The
  // mixing is orthogonal within the block, so a density summed over the whole block does not
  // change.
  vec_copy(rows, block.data(), static_cast<int64_t>(count) * n);
}

// p' = cos x p + sin x q, q' = cos x q - sin x p.
void rotate_pair(double* p, double* q, double x, int32_t n) {
  if (x == 0) return;
  const double c = std::cos(x), s = std::sin(x);
  for (int32_t k = 0; k < n; ++k) {
    // Both old values are saved before either is overwritten. The rotation is orthogonal, so
    // orthonormal orbitals stay so; an angle of pi/2 would give p' = q and q' = -p.
    const double a = p[k], b = q[k];
    p[k] = c * a + s * b;
    q[k] = c * b - s * a;
  }
}

// The state of one SCF on the master (structures on every node).
struct OsRun {
  int32_t n = 0, m = 0, c = 0, v = 0, nrot = 0;
  int64_t np = 0;
  double cutoff = 0, enuc = 0;
  // the relativistic level: at four=1 the kinetically balanced one-electron
  // records and the small-component pair densities of the fitted Coulomb
  int32_t four = 0;
  Molecule* mol = nullptr;
  Basis* basis = nullptr;
  Basis* fit = nullptr;
  Grid* grid = nullptr;
  FunctionalDescriptor functional{};
  // Filled on the master only. F is empty until the first energy evaluation, and the grid weights
  // made on the first pass are reused by the later ones.
  std::vector<double> factor, H, C, e, F, weights;
  // Per determinant k = 0, 1: energy and its parts.
  double E[2] = {}, E1[2] = {}, EJ[2] = {}, Ex[2] = {}, Ec[2] = {};
};

// The four densities (alpha 1, alpha 2, beta 1, beta 2) of the orbitals.
void singlet_densities(const OsRun& r, double* D) {
  const int32_t n = r.n;
  const int64_t np = r.np;
  std::vector<double> Dc(static_cast<size_t>(np), 0.0);
  // The rows of C are ordered core, a, b, virtual, so the open orbitals are rows c and c + 1.
  // Every routine here relies on that order.
  const double* a = r.C.data() + static_cast<int64_t>(r.c) * n;
  const double* b = a + n;
  for (int32_t i = 0; i < r.c; ++i) {
    const double* ci = r.C.data() + static_cast<int64_t>(i) * n;
    vec_rank_update(Dc.data(), ci, ci, n, n, 0, 1.0, 1.0);
  }
  // All four start from the core density and the updates below accumulate on it: alpha 1 gains a,
  // alpha 2 gains a and b, beta 1 gains b, and beta 2 stays the bare core. Both determinants
  // therefore have the same total density.
  for (int32_t s = 0; s < 4; ++s) vec_copy(D + s * np, Dc.data(), np);
  vec_rank_update(D, a, a, n, n, 0, 1.0, 1.0);
  vec_rank_update(D + np, a, a, n, n, 0, 1.0, 1.0);
  vec_rank_update(D + np, b, b, n, n, 0, 1.0, 1.0);
  vec_rank_update(D + 2 * np, b, b, n, n, 0, 1.0, 1.0);
}

// Energy of both determinants with their Kohn-Sham matrices; writes the
// density, coefficient, potential and matrix records.
void singlet_energy(OsRun& r, bool build_grid, bool new_weights) {
  // The integral and grid calls are collective, so all nodes run through them in the same order.
  // Only the master owns the arrays and the others pass null.
  const int64_t m = r.m, np = r.np;
  std::vector<double> D, gamma, cf, va, vb, p, F, atomic;
  if (ks_master()) {
    D.resize(4 * np);
    gamma.resize(4 * m);
    cf.resize(4 * m);
    va.assign(2 * m, 0.0);
    vb.assign(2 * m, 0.0);
    p.resize(4 * m);
    F.assign(4 * np, 0.0);
    singlet_densities(r, D.data());
  }
  tim_section("Coulomb-type Integrals", '-');
  ks_fit_project_density(ks_master() ? D.data() : nullptr, ks_master() ? gamma.data() : nullptr, r.basis, r.fit, 4,
                         r.four, r.cutoff);
  tim_section("Coulomb-type Integrals", '+');
  if (ks_master()) {
    // The fit coefficients solve V c = gamma for all four densities at once, with the factor made
    // once at set-up.
    la_ldlt_solve(r.factor.data(), cf.data(), gamma.data(), r.m, 4);
    for (int32_t k = 0; k < 2; ++k) {
      std::vector<double> total(cf.begin() + k * m, cf.begin() + (k + 1) * m);
      vec_axpy(total.data(), cf.data() + (2 + k) * m, 1.0, m);
      // The total coefficients are contracted with the alpha and the beta projections, which gives
      // gamma_total . c_total; the half counts each pair of charges once.
      r.EJ[k] = 0.5 * (vec_dot(gamma.data() + k * m, total.data(), m) + vec_dot(gamma.data() + (2 + k) * m, total.data(), m));
    }
  }
  const double* alpha = ks_master() ? cf.data() : nullptr;
  const double* beta = ks_master() ? cf.data() + 2 * m : nullptr;
  if (build_grid || new_weights) {
    if (ks_master()) atomic = ks_read_vector("atomic_d", m);
  }
  if (build_grid) {
    // The offsets m and 3 m select alpha 2 and beta 2, so the grid is adapted to the density of
    // the triplet determinant.
    ks_grid_adapt(r.mol, r.fit, r.grid, ks_master() ? cf.data() + m : nullptr, ks_master() ? cf.data() + 3 * m : nullptr,
                  ks_master() ? atomic.data() : nullptr, r.functional, 0, 1);
    if (ks_master()) {
      std::printf(" Grid: %8d points\n", r.grid->npoints[0]);
      grid_write("Grid", r.grid);
    }
  }
  // The weights must come after the grid has been built, because both arrays are sized by its
  // final point counts. Only the first set enters the energy here; the second is written out as
  // "grid_W1".
  if (new_weights) {
    std::vector<double> w1;
    if (ks_master()) {
      r.weights.assign(static_cast<size_t>(r.grid->npoints[0]), 0.0);
      w1.assign(static_cast<size_t>(r.grid->npoints[1]), 0.0);
    }
    ks_grid_weights(r.mol, r.fit, r.grid, ks_master() ? r.weights.data() : nullptr, ks_master() ? atomic.data() : nullptr, 1);
    ks_grid_weights(r.mol, r.fit, r.grid, ks_master() ? w1.data() : nullptr, ks_master() ? atomic.data() : nullptr, 0);
    if (ks_master()) {
      scf_write_doubles("grid_W", 0, r.weights.data(), r.grid->npoints[0]);
      scf_write_doubles("grid_W1", 0, w1.data(), r.grid->npoints[1]);
    }
  }
  double ex[2] = {0, 0}, ec[2] = {0, 0};
  // With an empty functional va, vb, ex and ec stay zero, and the potential coefficients below
  // reduce to the Coulomb part.
  if (!ks_xc_is_empty(r.functional)) {
    // The integrator takes a pointer to a descriptor it may change, so it gets a copy and the
    // stored one stays as it was.
    FunctionalDescriptor copy = r.functional;
    grid_xc_energy_potential_fitted(r.mol, r.fit, r.grid, ks_master() ? r.weights.data() : nullptr, alpha, beta,
                                    ks_master() ? va.data() : nullptr, ks_master() ? vb.data() : nullptr, ex, ec, &copy,
                                    2, 0, 1);
  }
  if (ks_master()) {
    // p_sk = V^-1 v_sk + c_ak + c_bk, in the order alpha 1, alpha 2, beta 1, beta 2.
    vec_copy(p.data(), va.data(), 2 * m);
    vec_copy(p.data() + 2 * m, vb.data(), 2 * m);
    // This must come before the Coulomb coefficients are added: v_sk is still a projection and
    // needs V^-1, while cf has already been solved.
    la_ldlt_solve(r.factor.data(), p.data(), p.data(), r.m, 4);
    for (int32_t s = 0; s < 2; ++s)
      for (int32_t k = 0; k < 2; ++k) {
        // Both spins of determinant k receive the same Coulomb coefficients. For example s = 1, k
        // = 0 is block 2, beta 1, and takes cf blocks 0 and 2.
        double* target = p.data() + (2 * s + k) * m;
        vec_axpy(target, cf.data() + k * m, 1.0, m);
        vec_axpy(target, cf.data() + (2 + k) * m, 1.0, m);
      }
  }
  tim_section("Coulomb-type Integrals", '-');
  ks_coulomb_from_fit(ks_master() ? F.data() : nullptr, ks_master() ? p.data() : nullptr, r.basis, r.fit, 4, r.four,
                      r.cutoff);
  tim_section("Coulomb-type Integrals", '+');
  // The last collective step is done, so the other nodes can leave.
  if (!ks_master()) return;
  for (int32_t k = 0; k < 2; ++k) {
    r.E1[k] = vec_trace_product(r.H.data(), D.data() + k * np, r.n, 0, 0) +
              vec_trace_product(r.H.data(), D.data() + (2 + k) * np, r.n, 0, 0);
    r.Ex[k] = ex[k];
    r.Ec[k] = ec[k];
    r.E[k] = r.enuc + r.E1[k] + r.EJ[k] + r.Ex[k] + r.Ec[k];
  }
  // The core Hamiltonian is added to each matrix, so the orbital gradient needs nothing but F.
  for (int32_t s = 0; s < 4; ++s) vec_axpy(F.data() + s * np, r.H.data(), 1.0, np);
  r.F = F;
  // Each record holds one spin, determinant 1 and then determinant 2, so the four-block arrays are
  // written as two halves. The nuclear gradient reads them back in this layout.
  scf_write_doubles("Da", 0, D.data(), 2 * np);
  scf_write_doubles("Db", 0, D.data() + 2 * np, 2 * np);
  scf_write_doubles("da", 0, cf.data(), 2 * m);
  scf_write_doubles("db", 0, cf.data() + 2 * m, 2 * m);
  scf_write_doubles("fa", 0, p.data(), 2 * m);
  scf_write_doubles("fb", 0, p.data() + 2 * m, 2 * m);
  scf_write_doubles("Fa", 0, F.data(), 2 * np);
  scf_write_doubles("Fb", 0, F.data() + 2 * np, 2 * np);
}

// W = 2 sum over occupied i, j of c_i eps_ij c_j^T, eps_ij = -c_i . u_j with
// u = [F-bar c_core, w_a, w_b] (symmetrised).
void singlet_energy_weighted_density(const OsRun& r, double* W) {
  const int32_t n = r.n, occ = r.c + 2;
  const int64_t np = r.np;
  std::vector<double> bar(np), oa(np), ob(np), U(static_cast<size_t>(occ) * n);
  singlet_operators(r.F.data(), bar.data(), oa.data(), ob.data(), np);
  for (int32_t i = 0; i < occ; ++i) {
    // Each occupied orbital gets the operator of its own shell: F-bar for the core, the open-shell
    // operators for a and b.
    const double* op = i < r.c ? bar.data() : (i == r.c ? oa.data() : ob.data());
    vec_matrix_vector(op, r.C.data() + static_cast<int64_t>(i) * n, U.data() + static_cast<int64_t>(i) * n, n, n, 0, 1.0, 0.0);
  }
  vec_fill(W, 0.0, np);
  for (int32_t i = 0; i < occ; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      const double* ci = r.C.data() + static_cast<int64_t>(i) * n;
      const double* cj = r.C.data() + static_cast<int64_t>(j) * n;
      // For two core orbitals both products agree, as they share one symmetric operator. For a
      // pair with an open orbital they agree only where the rotation gradient of that pair is
      // zero, so the average removes what is left at finite convergence.
      const double eps = -0.5 * (vec_dot(ci, U.data() + static_cast<int64_t>(j) * n, n) +
                                 vec_dot(cj, U.data() + static_cast<int64_t>(i) * n, n));
      // 2 eps (c_i c_j^T + c_j c_i^T) for i != j, 2 eps c_i c_i^T on the diagonal.
      vec_rank_update(W, ci, cj, n, n, 0, i == j ? 2 * eps : 4 * eps, 1.0);
    }
}

}  // namespace

double dft_os_singlet_orbital_gradient(double* gradient, double* inverse_gaps, double* C, double* e,
                                       const double* F, int32_t n, int32_t c, int32_t semicanonical) {
  const int32_t v = n - c - 2;
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2;
  std::vector<double> bar(np), oa(np), ob(np);
  singlet_operators(F, bar.data(), oa.data(), ob.data(), np);
  double* a = C + static_cast<int64_t>(c) * n;
  double* b = a + n;
  // This has to come first, since all products below are formed with the rows of C as it leaves
  // them. The core and the virtual block are each mixed only within themselves, which leaves the
  // densities behind F valid. a and b are not mixed, because they have different operators.
  if (semicanonical) {
    canonicalize_block(C, e, bar.data(), n, 0, c);
    canonicalize_block(C, e + c + 2, bar.data(), n, c + 2, v);
  }
  // u_p = F-bar c_p for every orbital; w_a, w_b.
  std::vector<double> U(static_cast<size_t>(n) * n), w(2 * static_cast<size_t>(n));
  // The core rows of U give the gradient elements; the rows of a and b are used for the open-shell
  // energies.
  la_multiply_blocked(C, bar.data(), U.data(), n, n, n, -1, 0, -1, 1.0, 0.0);
  vec_matrix_vector(oa.data(), a, w.data(), n, n, 0, 1.0, 0.0);
  vec_matrix_vector(ob.data(), b, w.data() + n, n, n, 0, 1.0, 0.0);
  auto orbital = [&](int32_t p) { return C + static_cast<int64_t>(p) * n; };
  if (semicanonical) {
    // The open-shell energies are expectation values of F-bar, as for the other orbitals, so all
    // gaps are differences on one scale.
    e[c] = vec_dot(a, U.data() + static_cast<int64_t>(c) * n, n);
    e[c + 1] = vec_dot(b, U.data() + static_cast<int64_t>(c + 1) * n, n);
  }
  // The parameters run core-virtual, core-open, open-virtual and a-b. With c = 2 and v = 3 these
  // take places 0-5, 6-9, 10-15 and 16. The gaps below and the rotation routine walk the same
  // order and must change together with it.
  double* g = gradient;
  for (int32_t i = 0; i < c; ++i)
    for (int32_t j = 0; j < v; ++j) *g++ = vec_dot(orbital(c + 2 + j), U.data() + static_cast<int64_t>(i) * n, n);
  // Both partners are occupied here, so the element is the difference of their two operators
  // between the same orbitals. The a-b element has the same form, while a virtual partner has no
  // second term.
  for (int32_t i = 0; i < c; ++i)
    for (int32_t o = 0; o < 2; ++o)
      *g++ = vec_dot(orbital(c + o), U.data() + static_cast<int64_t>(i) * n, n) - vec_dot(orbital(i), w.data() + o * n, n);
  for (int32_t o = 0; o < 2; ++o)
    for (int32_t j = 0; j < v; ++j) *g++ = vec_dot(orbital(c + 2 + j), w.data() + o * n, n);
  *g++ = vec_dot(b, w.data(), n) - vec_dot(a, w.data() + n, n);
  const int64_t count = g - gradient;
  if (semicanonical) {
    double* z = inverse_gaps;
    for (int32_t i = 0; i < c; ++i)
      for (int32_t j = 0; j < v; ++j) *z++ = e[c + 2 + j] - e[i];
    for (int32_t i = 0; i < c; ++i)
      for (int32_t o = 0; o < 2; ++o) *z++ = e[c + o] - e[i];
    for (int32_t o = 0; o < 2; ++o)
      for (int32_t j = 0; j < v; ++j) *z++ = e[c + 2 + j] - e[c + o];
    *z++ = std::fabs(e[c + 1] - e[c]);
    // There is at least one entry, as the a-b pair exists even without core or virtual orbitals.
    double smallest = inverse_gaps[0];
    for (int64_t k = 1; k < count; ++k) smallest = std::min(smallest, inverse_gaps[k]);
    // All gaps are raised together until the smallest is at least 0.125, which keeps the inverses
    // positive and at most 8. A smallest gap of -0.05 gives a shift of 0.175, and a gap of 0.5
    // then becomes 1 / 0.675 = 1.48; a smallest gap of 0.3 gives no shift.
    const double shift = std::max(0.0, 0.125 - smallest);
    for (int64_t k = 0; k < count; ++k) inverse_gaps[k] = 1 / (inverse_gaps[k] + shift);
  }
  return vec_max_abs(gradient, count);
}

// The rotations are applied one after another to orbitals that earlier ones have already changed.
// Plane rotations that share an orbital do not commute, so another loop order would give other
// orbitals for the same angles.
void dft_os_singlet_rotate_orbitals(const double* x, double* C, int32_t n, int32_t c) {
  const int32_t v = n - c - 2;
  auto orbital = [&](int32_t p) { return C + static_cast<int64_t>(p) * n; };
  for (int32_t i = 0; i < c; ++i)
    for (int32_t j = 0; j < v; ++j) rotate_pair(orbital(i), orbital(c + 2 + j), *x++, n);
  for (int32_t i = 0; i < c; ++i)
    for (int32_t o = 0; o < 2; ++o) rotate_pair(orbital(i), orbital(c + o), *x++, n);
  for (int32_t o = 0; o < 2; ++o)
    for (int32_t j = 0; j < v; ++j) rotate_pair(orbital(c + o), orbital(c + 2 + j), *x++, n);
  rotate_pair(orbital(c), orbital(c + 1), *x, n);
}

void dft_open_shell_singlet_scf(const char* ecp, const FunctionalDescriptor& functional, OsSingletTerms* terms,
                                double cutoff, int32_t na, int32_t nbasis, double convergence, int32_t iterations,
                                int32_t grid_adapt, int32_t four) {
  const char* const sections[] = {"Coulomb-type Integrals", "Grid Construction", "Numerical Integration",
                                  "Diagonalize", "Matrix Multiply", "Rotate"};
  tim_section("SCF Equations", '0');
  tim_section("SCF Equations", '-');
  for (const char* s : sections) tim_section(s, '0');
  OsRun r;
  r.n = nbasis;
  // With na = 5 and nbasis = 20 there are c = 4 core and v = 14 virtual orbitals, and nrot = 56 +
  // 8 + 28 + 1 = 93. The condition na + 1 <= nbasis keeps v from going negative.
  r.c = na - 1;
  r.v = nbasis - na - 1;
  r.np = scf_packed_size(nbasis);
  r.nrot = r.c * r.v + 2 * r.c + 2 * r.v + 1;
  r.cutoff = cutoff;
  r.four = four;
  r.functional = functional;
  if (ks_master()) std::printf("\n Open-Shell Singlet Density Functional Model:\n");

  // Set-up: one-electron integrals, the factorised metric, the orbitals.
  intd_stv_records("Molecule", ecp, "Basis", "S", "H0", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &r.enuc,
                   nullptr, nullptr, four, cutoff);
  r.mol = mol_read(1, "Molecule");
  r.basis = bas_read(1, "Basis", r.mol);
  r.fit = bas_read(1, "Basis2", r.mol);
  r.grid = grid_read(1, "Grid");
  r.m = r.fit->nfunc;
  tim_section("Inversion of V-Matrix", '0');
  tim_section("Inversion of V-Matrix", '-');
  // The metric driver is collective (its timer); the master alone computes.
  if (ks_master()) r.factor.assign(static_cast<size_t>(scf_packed_size(r.m)), 0.0);
  intd_fit_metric(ks_master() ? r.factor.data() : nullptr, r.fit, 0.0);
  if (ks_master()) {
    // The factor replaces the metric in the same array. It depends on the fitting basis and not on
    // the orbitals, so one factorisation serves every pass.
    la_ldlt_factor(r.factor.data(), r.m);
    scf_write_doubles("invA", 0, r.factor.data(), static_cast<int64_t>(r.factor.size()));
  }
  tim_section("Inversion of V-Matrix", '+');
  // The orbitals must be orthonormal before the master reads them. The loop only rotates them and
  // does not orthonormalise again.
  scf_orthonormalize_orbitals("S", "Ca", r.n);
  const int32_t H = r.nrot;
  if (ks_master()) {
    r.H = ks_read_vector("H0", r.np);
    r.C = ks_read_vector("Ca", static_cast<int64_t>(r.n) * r.n);
    r.e = ks_read_vector("ea", r.n);
    rec_allocate("scf.G", 8 * 3 * static_cast<int64_t>(H));
    rec_allocate("scf.X", 8 * static_cast<int64_t>(H));
    // The inverse gaps take the first H doubles; the rest leaves two vectors of length H per
    // allowed pass for the quasi-Newton history.
    rec_allocate("scf.Z", 8 * static_cast<int64_t>(H) * (2 * std::max(iterations, 1) + 1));
    std::printf(" it.       energy         change         gradient     change       time\n");
    std::fflush(stdout);
  }

  std::vector<double> g(H), z(H);
  // stop is 0 while iterating, 1 when the next pass is to be the final evaluation, and 2 once that
  // pass is done.
  int32_t stop = 0, converged = 0, pairs = 0, passes = 0;
  double previous = 0;
  for (int32_t i = 0; i < iterations; ++i) {
    passes = i + 1;
    // A grid the set-up left unconstructed is built like an adapted one.
    singlet_energy(r, i == 0 && (grid_adapt != 0 || !ks_grid_is_constructed(r.grid)), i == 0);
    double largest = 0;
    if (ks_master()) {
      // The first pass needs the inverse gaps as a preconditioner, and the final one leaves
      // canonical orbitals and energies for "Ca" and "ea". In between the blocks must not be
      // mixed, because the history refers to angles between the current orbitals.
      const bool semicanonical = stop != 0 || i == 0;
      largest = dft_os_singlet_orbital_gradient(g.data(), z.data(), r.C.data(), r.e.data(), r.F.data(), r.n, r.c,
                                                semicanonical ? 1 : 0);
      scf_write_doubles("scf.G", 0, g.data(), H);
      if (semicanonical) scf_write_doubles("scf.Z", 0, z.data(), H);
      double limit = 0.25;
      // limit goes in as 0.25 and is printed after the call in the "change" column. The last
      // argument is 0 on the first pass, when there is no earlier step to learn from.
      scf_quasi_newton_step("scf.X", "scf.G", "scf.Z", &limit, &pairs, H, i > 0 ? 1 : 0);
      const double energy = 2 * r.E[0] - r.E[1];
      std::printf(" %3d%18.10lf%15.10lf%13.8lf%13.8lf%9.1lf\n", i, energy, i == 0 ? 0.0 : energy - previous,
                  largest, limit, tim_section("SCF Equations", 't'));
      std::fflush(stdout);
      previous = energy;
      if (stop == 0) {
        converged = convergence >= largest ? 1 : 0;
        // One pass is kept back for the final evaluation. With 10 iterations pass i = 8 sets stop
        // to 1 even without convergence, and pass i = 9 is the final one. The step found here is
        // still applied before it.
        stop = converged || i + 2 >= iterations ? 1 : 0;
      } else {
        stop = 2;  // the final evaluation is done
      }
    } else {
      // Matches the timer call in the master's print statement, so all nodes make the same
      // sequence of timer calls.
      tim_section("SCF Equations", 't');
    }
    // Only the master knows the decision. Without the broadcast the nodes would leave the loop at
    // different passes and the collective calls would no longer match.
    msg_transfer(&stop, 1, 1, 0, 'b');
    // Leaving before the rotation keeps the orbitals in step with the F, densities and energies of
    // the last evaluation.
    if (stop == 2 || i + 1 >= iterations) break;
    if (ks_master()) {
      const std::vector<double> x = ks_read_vector("scf.X", H);
      dft_os_singlet_rotate_orbitals(x.data(), r.C.data(), r.n, r.c);
    }
  }
  msg_transfer(&converged, 1, 1, 0, 'b');
  if (ks_master()) {
    if (!converged) std::printf(" no convergence!\n");
    rec_free("scf.Z");
    rec_free("scf.X");
    rec_free("scf.G");
    scf_write_doubles("Ca", 0, r.C.data(), static_cast<int64_t>(r.n) * r.n);
    scf_write_doubles("ea", 0, r.e.data(), r.n);
    std::vector<double> W(r.np);
    // F is empty if the loop made no pass, and then there is nothing to build W from.
    if (!r.F.empty()) {
      singlet_energy_weighted_density(r, W.data());
      scf_write_doubles("W", 0, W.data(), r.np);
    }
    auto combine = [](const double* x) { return 2 * x[0] - x[1]; };
    *terms = {combine(r.E), combine(r.E1), combine(r.EJ), combine(r.Ex), combine(r.Ec)};
  }
  mem_release(r.mol);
  for (const char* s : sections) tim_section(s, 'r');
  tim_section("SCF Equations", '+');
  tim_section("SCF Equations", 'r');
  // Called last and on all nodes, so the records are written and the timers closed before an
  // unconverged run stops.
  scf_stop_unless_converged(converged != 0, convergence, passes);
}

void dft_os_singlet_gradient(const char* ecp, const FunctionalDescriptor& functional, double cutoff, int32_t four) {
  Molecule* mol = mol_read(1, "Molecule");
  Basis* basis = bas_read(1, "Basis", mol);
  Basis* fit = bas_read(1, "Basis2", mol);
  Grid* grid = grid_read(1, "Grid");
  const int32_t n = basis->nfunc;
  const int64_t m = fit->nfunc, np = scf_packed_size(n), n3 = 3 * static_cast<int64_t>(mol->natom);
  std::vector<double> D, c, p, atomic, G, pairs_a, pairs_b;
  if (ks_master()) {
    D.resize(4 * np);
    scf_read_doubles("Da", 0, D.data(), 2 * np);
    scf_read_doubles("Db", 0, D.data() + 2 * np, 2 * np);
    // The total density is that of either determinant.
    std::vector<double> total(D.begin(), D.begin() + np);
    vec_axpy(total.data(), D.data() + 2 * np, 1.0, np);
    scf_write_doubles("D", 0, total.data(), np);
    c.resize(4 * m);
    p.resize(4 * m);
    scf_read_doubles("da", 0, c.data(), 2 * m);
    scf_read_doubles("db", 0, c.data() + 2 * m, 2 * m);
    scf_read_doubles("fa", 0, p.data(), 2 * m);
    scf_read_doubles("fb", 0, p.data() + 2 * m, 2 * m);
    atomic = ks_read_vector("atomic_d", m);
  }
  // Nuclear repulsion and the one-electron terms of the total density.
  const double no_field[3] = {0, 0, 0};
  // The weights 2 and -1 add to 1 and both determinants share the total density, so one plain
  // density is enough here. "W" already carries the combination.
  jk_one_electron_gradient("Molecule", "Basis", ecp, "D", "W", "Gradient", no_field, 1, 1, four, cutoff);
  if (ks_master()) {
    // The one-electron part is read back because the terms below are added to it.
    G = ks_read_vector("Gradient", n3);
    // Sets alpha 1, alpha 2, beta 1, beta 2 weighted 2, -1, 2, -1; the
    // two-centre pairs (weighted c_sk, (c_ak + c_bk)/2 - p_sk).
    pairs_a.resize(4 * m);
    pairs_b.resize(4 * m);
    for (int32_t s = 0; s < 4; ++s) {
      // s % 2 is the determinant, so s = 3 (beta 2) has k = 1 and weight -1 and uses the
      // coefficient blocks 1 and 3.
      const int32_t k = s % 2;
      const double weight = k == 0 ? 2.0 : -1.0;
      // The densities are weighted in place, as they are not needed unweighted again. c must stay
      // unweighted, because the exchange-correlation gradient below evaluates each determinant
      // with its own density.
      vec_scale(D.data() + s * np, weight, np);
      for (int64_t q = 0; q < m; ++q) {
        pairs_a[s * m + q] = weight * c[s * m + q];
        // p already contains c_ak + c_bk, so the difference is minus half the Coulomb coefficients
        // minus V^-1 v_sk.
        pairs_b[s * m + q] = 0.5 * (c[k * m + q] + c[(2 + k) * m + q]) - p[s * m + q];
      }
    }
  }
  tim_section("Coulomb-type Gradient", '0');
  tim_section("Coulomb-type Gradient", '-');
  ks_coulomb_fit_gradient(ks_master() ? G.data() : nullptr, ks_master() ? D.data() : nullptr,
                          ks_master() ? p.data() : nullptr, basis, fit, 4, four, cutoff);
  intd_fit_metric_gradient(ks_master() ? G.data() : nullptr, ks_master() ? pairs_a.data() : nullptr,
                           ks_master() ? pairs_b.data() : nullptr, fit, 4, 0.0);
  tim_section("Coulomb-type Gradient", '+');
  tim_section("Coulomb-type Gradient", 'r');
  if (!ks_xc_is_empty(functional)) {
    tim_section("Ex. - Corr.  Gradient", '0');
    tim_section("Ex. - Corr.  Gradient", '-');
    std::vector<double> G2;
    if (ks_master()) G2.assign(2 * n3, 0.0);
    FunctionalDescriptor copy = functional;
    grid_xc_gradient_fitted(mol, fit, grid, ks_master() ? c.data() : nullptr, ks_master() ? c.data() + 2 * m : nullptr,
                            ks_master() ? atomic.data() : nullptr, ks_master() ? G2.data() : nullptr, &copy, 2, 0);
    // G2 holds the gradients of the two determinants one after the other, n3 values each, and they
    // enter with the weights of the energy, 2 and -1.
    if (ks_master())
      for (int64_t q = 0; q < n3; ++q) G[q] += 2 * G2[q] - G2[n3 + q];
    tim_section("Ex. - Corr.  Gradient", '+');
    tim_section("Ex. - Corr.  Gradient", 'r');
  }
  if (ks_master()) scf_write_doubles("Gradient", 0, G.data(), n3);
  mem_release(mol);
}

}  // namespace kelvane
