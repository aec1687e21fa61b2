// The full MM0 model: pair, angle, centre and torsion terms, charges that
// flow between coupled atoms away from geometry-dependent reference charges,
// the anharmonic charge self-energy and induced multipoles, with every
// analytic derivative.
//
// The charges solve the quadratic transfer model alone: y = -A+ G chi1 with
// A = G + G J G over the kept eigen-directions, q = q0 + G y. The energy terms
// the solve does not make stationary (self-energy, induction) enter the
// derivatives through the adjoint a = -A+ G g_q (effective charges k = q +
// G a). Second derivatives over the 3N coordinates and the field follow from
// the Lagrangian L(z, y, a) = Q + N + a.G(chi + J q + y): with Y' = -L_az A+,
// E'' = L_zz + L_zy Y'^T + Y' L_zy^T + Y' (A + G N_qq G) Y'^T.
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/eigen.h"
#include "linalg/vector.h"
#include "mm/mm0.h"
#include "mm/mm0_data.h"
#include "mm/mm0_full.h"
#include "mm/mm0_kernels.h"
#include "mm/mm0_topology.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr double kKeptEigenvalue = 1e-8;
constexpr int32_t kLargeEigenProblem = 100;

using Vec = std::vector<double>;

void unpack(double* dense, const double* packed, int64_t n) {
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j) dense[i * n + j] = dense[j * n + i] = packed[i * (i + 1) / 2 + j];
}

// y = S x for a dense n x n S.
void apply(double* y, const double* S, const double* x, int64_t n, double scale = 1.0) {
  for (int64_t i = 0; i < n; ++i) {
    double s = 0.0;
    for (int64_t j = 0; j < n; ++j) s += S[i * n + j] * x[j];
    y[i] = scale * s;
  }
}

// C (m x n) += A (m x k) B (k x n), all dense row-major.
void multiply_add(double* C, const double* A, const double* B, int64_t m, int64_t k, int64_t n, double scale = 1.0) {
  for (int64_t r = 0; r < m; ++r) {
    double* c = C + r * n;
    for (int64_t p = 0; p < k; ++p) {
      const double a = scale * A[r * k + p];
      if (a == 0.0) continue;
      const double* b = B + p * n;
      for (int64_t s = 0; s < n; ++s) c[s] += a * b[s];
    }
  }
}

// C (m x m) += A B^T for A, B of m rows of n.
void add_abt(double* C, const double* A, const double* B, int64_t m, int64_t n) {
  for (int64_t r = 0; r < m; ++r) {
    const double* a = A + r * n;
    double* c = C + r * m;
    for (int64_t s = 0; s < m; ++s) {
      const double* b = B + s * n;
      double t = 0.0;
      for (int64_t i = 0; i < n; ++i) t += a[i] * b[i];
      c[s] += t;
    }
  }
}

// Pseudo-inverse of the symmetric dense A over the eigenvalues above 1e-8.
void pseudo_inverse(double* Ap, const double* A, int64_t n) {
  Vec packed(n * (n + 1) / 2), V(n * n), e(n);
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j) packed[i * (i + 1) / 2 + j] = A[i * n + j];
  if (n > kLargeEigenProblem) la_eigen_symmetric(packed.data(), V.data(), e.data(), static_cast<int32_t>(n));
  else la_jacobi_eigen(packed.data(), V.data(), e.data(), static_cast<int32_t>(n), 0);
  for (int64_t k = 0; k < n * n; ++k) Ap[k] = 0.0;
  for (int64_t k = 0; k < n; ++k) {
    if (!(e[k] > kKeptEigenvalue)) continue;
    const double* v = V.data() + k * n;
    const double s = 1.0 / e[k];
    for (int64_t i = 0; i < n; ++i) {
      const double vi = s * v[i];
      for (int64_t j = 0; j < n; ++j) Ap[i * n + j] += vi * v[j];
    }
  }
}

bool all_zero(const double* v, int64_t n) {
  for (int64_t i = 0; i < n; ++i)
    if (v[i] != 0.0) return false;
  return true;
}

bool full_charge_solve = false;

}  // namespace

void mm0_full_model_force_charge_solve(bool on) { full_charge_solve = on; }

void mm0_evaluate_full_model(double* energy_out, double* dipole_out, double* gradient_out,
                             double* polarizability_out, double* dipole_derivatives_out, double* hessian_out,
                             double* esp_values_out, double* esp_response_out, const double* esp_points,
                             double* multipoles_out, double* c6_sum_out, const double* field,
                             const double* coordinates, const int32_t* atomic_numbers, const char* type_names,
                             const int32_t* bond_partners, const int32_t* bond_values, const Mm0Data* model,
                             int32_t bond_slots, int32_t atom_count, int32_t esp_count, int32_t print_flag) {
  const int32_t n = atom_count;
  const int64_t N = n > 0 ? n : 0, n3 = 3 * N, m = n3 + 3, NN = N * N, packed = N * (N + 1) / 2;
  const int32_t K = bond_slots;
  // Set-up: types, site orders, neighbour table, bond-number sums.
  std::vector<int32_t> types(N + 1), formal(N + 1), orders(N + 1);
  mm0_assign_types(types.data(), formal.data(), nullptr, atomic_numbers, type_names, model, n);
  int32_t components = 0, block_size = 0;
  mm0_site_orders(orders.data(), &components, &block_size, types.data(), model, n);
  mm0_check_charge_parameters(types.data(), model, n);
  const int32_t w = mm0_build_neighbour_table(nullptr, nullptr, bond_partners, bond_values, coordinates,
                                              types.data(), model, 0, K, n);
  std::vector<int32_t> nb(static_cast<size_t>(w) * N + 1), nbv(static_cast<size_t>(w) * N + 1);
  mm0_build_neighbour_table(nb.data(), nbv.data(), bond_partners, bond_values, coordinates, types.data(), model, w,
                            K, n);
  Vec bn(N + 1, 0.0);
  mm0_sum_bond_bn(bn.data(), types.data(), bond_partners, bond_values, model, K, n);
  const int32_t* T = types.data();
  const bool second = hessian_out || dipole_derivatives_out || polarizability_out;
  // The probe response needs the charge Hessian of the induction terms too.
  const int64_t P = esp_count > 0 ? esp_count : 0;
  const bool probe_response = P > 0 && esp_response_out;
  const bool charge_second = second || probe_response;

  // Geometry-only energy terms.
  double E = 0.0;
  vec_fill(gradient_out, 0.0, n3);
  if (hessian_out) vec_fill(hessian_out, 0.0, n3 * (n3 + 1) / 2);
  mm0_add_atom_reference_energies(&E, T, model, n);
  mm0_add_bond_pair_terms(&E, gradient_out, hessian_out, coordinates, T, bond_partners, bond_values, model, K, n);
  mm0_add_angle_terms(&E, gradient_out, hessian_out, coordinates, T, nb.data(), nbv.data(), model, w, n);
  mm0_add_torsion_terms(&E, gradient_out, hessian_out, coordinates, T, nb.data(), nbv.data(), model, w, n);

  // First-order outputs from the effective charges k and the induced
  // components (ind_y: their coordinate and field derivatives, mu: values).
  Vec axes(n3);
  mm0_coordinates_by_axis(axes.data(), coordinates, n);
  auto first_order = [&](const double* k, const double* ind_y) {
    vec_axpy(gradient_out, ind_y, 1.0, n3);
    if (field) mm0_add_field_gradient(gradient_out, k, field, n);
    if (dipole_out)
      for (int c = 0; c < 3; ++c) dipole_out[c] = vec_dot(k, axes.data() + c * N, N) + ind_y[n3 + c];
    if (c6_sum_out) mm0_sum_type_c6(c6_sum_out, T, model, n);
  };
  auto multipole_outputs = [&](const double* k, const double* mu) {
    if (multipoles_out) mm0_collect_multipoles(multipoles_out, k, mu, orders.data(), n);
    if (print_flag) {
      std::printf(" E=%13.10lf\n", E);
      mm0_print_multipoles(k, mu, T, orders.data(), model, n);
    }
  };
  if (!full_charge_solve && !charge_second && P == 0 && components == 0 && mm0_pair_transfers_vanish(model) &&
      all_zero(&model->qc[0][0], sizeof model->qc / sizeof(double))) {
    // Without pair transfers, "qc" transfers or coupling the charges are the
    // reference charges at every geometry. When those are zero too, the
    // charge energy, the adjoint and every charge-weighted derivative vanish
    // (each would add a signed zero to a non-zero sum): what remains is the
    // self-energy at zero charge.
    Vec q(N), gq(N, 0.0), ind_y(m, 0.0);
    mm0_fill_charge_parameters(q.data(), gq.data(), nullptr, T, formal.data(), model, n);
    if (all_zero(q.data(), N)) {
      vec_fill(gq.data(), 0.0, N);
      mm0_add_charge_anharmonic_energy(&E, gq.data(), nullptr, q.data(), T, model, n);
      *energy_out = E;
      first_order(q.data(), ind_y.data());
      multipole_outputs(q.data(), nullptr);
      return;
    }
  }

  // Charge-model inputs.
  Vec q0(N), chi(N), kappa(N), Gp(packed), Jp(packed);
  mm0_fill_charge_parameters(q0.data(), chi.data(), kappa.data(), T, formal.data(), model, n);
  mm0_bond_charge_increments(nullptr, nullptr, Gp.data(), q0.data(), chi.data(), kappa.data(), nullptr, nullptr,
                             nullptr, nullptr, 0, nullptr, nullptr, 0, coordinates, T, bond_partners, bond_values,
                             bn.data(), model, K, n);
  mm0_angle_flux(nullptr, nullptr, nullptr, chi.data(), nullptr, nullptr, coordinates, T, nb.data(), nbv.data(),
                 model, w, n, 0, 0);
  mm0_angle_charge_flux(nullptr, nullptr, nullptr, q0.data(), nullptr, coordinates, T, nb.data(), nbv.data(),
                        bn.data(), model, w, n);
  mm0_torsion_flux(nullptr, nullptr, nullptr, chi.data(), nullptr, coordinates, T, nb.data(), nbv.data(), model, w,
                   n);
  mm0_charge_coulomb_matrix(nullptr, nullptr, nullptr, Jp.data(), nullptr, coordinates, T, bond_partners,
                            bond_values, model, K, n, 0);
  mm0_angle_flux(nullptr, nullptr, nullptr, kappa.data(), nullptr, nullptr, coordinates, T, nb.data(), nbv.data(),
                 model, w, n, 0, 1);
  for (int64_t i = 0; i < N; ++i) Jp[i * (i + 1) / 2 + i] += kappa[i];
  if (field)
    for (int64_t i = 0; i < N; ++i)
      for (int c = 0; c < 3; ++c) chi[i] += axes[c * N + i] * field[c];

  // Charges.
  Vec J(NN), G(NN), A(NN), Ap(NN), GJ(NN, 0.0);
  unpack(J.data(), Jp.data(), N);
  unpack(G.data(), Gp.data(), N);
  Vec chi1(N), dq(N), q(N), chi2(N), y(N), t(N);
  apply(t.data(), J.data(), q0.data(), N);
  E += vec_dot(q0.data(), chi.data(), N) + 0.5 * vec_dot(q0.data(), t.data(), N);
  for (int64_t i = 0; i < N; ++i) chi1[i] = chi[i] + t[i];
  multiply_add(GJ.data(), G.data(), J.data(), N, N, N);
  A = G;
  multiply_add(A.data(), GJ.data(), G.data(), N, N, N);
  pseudo_inverse(Ap.data(), A.data(), N);
  apply(t.data(), G.data(), chi1.data(), N);
  apply(y.data(), Ap.data(), t.data(), N, -1.0);
  apply(dq.data(), G.data(), y.data(), N);
  E += 0.5 * vec_dot(dq.data(), chi1.data(), N);
  for (int64_t i = 0; i < N; ++i) q[i] = q0[i] + dq[i];
  apply(t.data(), J.data(), dq.data(), N);
  for (int64_t i = 0; i < N; ++i) chi2[i] = chi1[i] + t[i];

  // Self-energy and induction at these charges.
  Vec gq(N, 0.0), Cq(packed, 0.0), ind_y(m, 0.0), Nzq, Nzz;
  mm0_add_charge_anharmonic_energy(&E, gq.data(), Cq.data(), q.data(), T, model, n);
  // Probe rows of the charges (P x N) and of the induced components (P x g),
  // and the induced share of the probe outputs.
  Vec AP(P * N), BP(P * components), mu(components, 0.0), espS(P, 0.0), Hp(probe_response ? P * N : 0, 0.0),
      respS(probe_response ? P * (P + 1) / 2 : 0, 0.0);
  for (int64_t p = 0; p < P; ++p)
    mm0_probe_potential_rows(AP.data() + p * N, components > 0 ? BP.data() + p * components : nullptr,
                             esp_points + 3 * p, coordinates, orders.data(), n);
  if (components > 0) {
    if (charge_second) Nzq.assign(m * N, 0.0), Nzz.assign(m * m, 0.0);
    Mm0InductionProbes probes;
    probes.count = static_cast<int32_t>(P);
    probes.site_rows = BP.data();
    probes.values = espS.data();
    probes.induced = mu.data();
    if (probe_response) probes.charge_rows = Hp.data(), probes.response = respS.data();
    mm0_induction_terms(&E, gq.data(), ind_y.data(), Cq.data(), charge_second ? Nzq.data() : nullptr,
                        charge_second ? Nzz.data() : nullptr, q.data(), field, coordinates, T, orders.data(),
                        bond_partners, bond_values, model, K, n, charge_second ? 1 : 0, &probes);
  }
  *energy_out = E;

  // Adjoint response and effective charges.
  Vec a(N), lam(N), k(N), Jl(N), wq0(N), wk(N), BG(packed), BJ(packed, 0.0);
  apply(t.data(), G.data(), gq.data(), N);
  apply(a.data(), Ap.data(), t.data(), N, -1.0);
  apply(lam.data(), G.data(), a.data(), N);
  for (int64_t i = 0; i < N; ++i) k[i] = q[i] + lam[i];
  apply(Jl.data(), J.data(), lam.data(), N);
  for (int64_t i = 0; i < N; ++i) {
    wq0[i] = gq[i] + chi2[i] + Jl[i];
    wk[i] = 0.5 * q[i] * q[i] + lam[i] * q[i];
  }
  // dE/dG (symmetric) and dE/dJ (per pair).
  auto sym = [](const Vec& u, const Vec& v, int64_t i, int64_t j) { return 0.5 * (u[i] * v[j] + v[i] * u[j]); };
  for (int64_t i = 0; i < N; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      const int64_t ij = i * (i + 1) / 2 + j;
      BG[ij] = sym(chi2, a, i, j) + sym(y, gq, i, j) + sym(y, chi2, i, j) + sym(y, a, i, j) + sym(y, Jl, i, j) +
               0.5 * y[i] * y[j];
      if (j < i) BJ[ij] = q[i] * q[j] + lam[i] * q[j] + q[i] * lam[j];
    }

  // Gradient (and the weighted second derivatives of the inputs).
  mm0_bond_charge_increments(gradient_out, hessian_out, BG.data(), wq0.data(), k.data(), wk.data(), nullptr, nullptr,
                             nullptr, nullptr, 0, nullptr, nullptr, 0, coordinates, T, bond_partners, bond_values,
                             bn.data(), model, K, n);
  mm0_angle_flux(gradient_out, hessian_out, k.data(), nullptr, nullptr, nullptr, coordinates, T, nb.data(),
                 nbv.data(), model, w, n, 0, 0);
  mm0_angle_charge_flux(gradient_out, hessian_out, wq0.data(), nullptr, nullptr, coordinates, T, nb.data(),
                        nbv.data(), bn.data(), model, w, n);
  mm0_torsion_flux(gradient_out, hessian_out, k.data(), nullptr, nullptr, coordinates, T, nb.data(), nbv.data(),
                   model, w, n);
  mm0_charge_coulomb_matrix(gradient_out, hessian_out, nullptr, BJ.data(), nullptr, coordinates, T, bond_partners,
                            bond_values, model, K, n, 0);
  mm0_angle_flux(gradient_out, hessian_out, wk.data(), nullptr, nullptr, nullptr, coordinates, T, nb.data(),
                 nbv.data(), model, w, n, 0, 1);
  first_order(k.data(), ind_y.data());
  for (int64_t p = 0; p < P; ++p) esp_values_out[p] = vec_dot(AP.data() + p * N, k.data(), N) + espS[p];
  if (probe_response) {
    // Charge response to a unit probe charge: Gp = G a_p, Ep = -A+ Gp,
    // Cp = G Ep; Hp += C_q Cp / 2.
    Vec Gp(P * N), Ep(P * N), Cp(P * N), Cqd(NN), half(N);
    unpack(Cqd.data(), Cq.data(), N);
    for (int64_t p = 0; p < P; ++p) {
      apply(Gp.data() + p * N, G.data(), AP.data() + p * N, N);
      apply(Ep.data() + p * N, Ap.data(), Gp.data() + p * N, N, -1.0);
      apply(Cp.data() + p * N, G.data(), Ep.data() + p * N, N);
      apply(half.data(), Cqd.data(), Cp.data() + p * N, N, 0.5);
      vec_axpy(Hp.data() + p * N, half.data(), 1.0, N);
    }
    for (int64_t p = 0; p < P; ++p)
      for (int64_t r = 0; r <= p; ++r) {
        const double* ep = Ep.data() + p * N;
        const double* er = Ep.data() + r * N;
        const double* gp = Gp.data() + p * N;
        const double* gr = Gp.data() + r * N;
        const double* hp = Hp.data() + p * N;
        const double* hr = Hp.data() + r * N;
        const double* cp = Cp.data() + p * N;
        const double* cr = Cp.data() + r * N;
        esp_response_out[p * (p + 1) / 2 + r] = respS[p * (p + 1) / 2 + r] +
                                                0.5 * (vec_dot(ep, gr, N) + vec_dot(gp, er, N)) +
                                                vec_dot(hp, cr, N) + vec_dot(cp, hr, N);
      }
  }
  multipole_outputs(k.data(), mu.data());
  if (!second || N == 0) {
    if (polarizability_out) vec_fill(polarizability_out, 0.0, 6);
    if (dipole_derivatives_out) vec_fill(dipole_derivatives_out, 0.0, 3 * n3);
    return;
  }

  // Coordinate and field responses (rows over the 3N coordinates and the field).
  const int64_t block = n3 * N, mN = m * N;
  Vec Q0(mN, 0.0), X(mN, 0.0), HP(2 * block, 0.0), CP(4 * block, 0.0), rhs_k(2 * N), rhs_g(4 * N);
  for (int64_t i = 0; i < N; ++i) {
    rhs_k[i] = q[i], rhs_k[N + i] = lam[i];
    rhs_g[i] = y[i], rhs_g[N + i] = a[i], rhs_g[2 * N + i] = chi2[i] + y[i];
    rhs_g[3 * N + i] = chi2[i] + y[i] + gq[i] + a[i] + Jl[i];
  }
  mm0_bond_charge_increments(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Q0.data(), X.data(), HP.data(),
                             rhs_k.data(), 2, CP.data(), rhs_g.data(), 4, coordinates, T, bond_partners, bond_values,
                             bn.data(), model, K, n);
  mm0_angle_flux(nullptr, nullptr, nullptr, nullptr, X.data(), nullptr, coordinates, T, nb.data(), nbv.data(),
                 model, w, n, 0, 0);
  mm0_angle_charge_flux(nullptr, nullptr, nullptr, nullptr, Q0.data(), coordinates, T, nb.data(), nbv.data(),
                        bn.data(), model, w, n);
  mm0_torsion_flux(nullptr, nullptr, nullptr, nullptr, X.data(), coordinates, T, nb.data(), nbv.data(), model, w,
                   n);
  mm0_charge_coulomb_matrix(nullptr, nullptr, HP.data(), BJ.data(), rhs_k.data(), coordinates, T, bond_partners,
                            bond_values, model, K, n, 2);
  mm0_angle_flux(nullptr, nullptr, nullptr, nullptr, HP.data(), rhs_k.data(), coordinates, T, nb.data(), nbv.data(),
                 model, w, n, 2, 1);
  for (int64_t i = 0; i < N; ++i)
    for (int c = 0; c < 3; ++c) {
      if (field) X[(3 * i + c) * N + i] += field[c];
      X[(n3 + c) * N + i] = axes[c * N + i];
    }
  // The m-row matrices of the products (the field rows of these are zero).
  auto rows_of = [&](const Vec& from, int64_t which) {
    Vec M(mN, 0.0);
    for (int64_t r = 0; r < block; ++r) M[r] = from[which * block + r];
    return M;
  };
  const Vec Jq = rows_of(HP, 0), Jlz0 = rows_of(HP, 1), Cy = rows_of(CP, 0), lz = rows_of(CP, 1),
            Cc2y = rows_of(CP, 2), CL = rows_of(CP, 3);
  Vec Cqd(NN);
  unpack(Cqd.data(), Cq.data(), N);
  Vec qz(mN), chi2z(mN), wz(mN), Jlz(Jlz0), kz(mN), Jql(mN);
  for (int64_t r = 0; r < mN; ++r) qz[r] = Q0[r] + Cy[r];
  chi2z = X;
  for (int64_t r = 0; r < mN; ++r) chi2z[r] += Jq[r];
  multiply_add(chi2z.data(), qz.data(), J.data(), m, N, N);
  multiply_add(Jlz.data(), lz.data(), J.data(), m, N, N);
  wz = chi2z;
  multiply_add(wz.data(), qz.data(), Cqd.data(), m, N, N);
  for (int64_t r = 0; r < mN; ++r) wz[r] += Jlz[r] + (components > 0 ? Nzq[r] : 0.0);
  for (int64_t r = 0; r < mN; ++r) kz[r] = qz[r] + lz[r], Jql[r] = Jq[r] + Jlz0[r];
  // L_zz beyond the weighted second derivatives of the inputs.
  Vec M(m * m, 0.0);
  add_abt(M.data(), X.data(), kz.data(), m, N);
  add_abt(M.data(), qz.data(), wz.data(), m, N);
  add_abt(M.data(), Jql.data(), qz.data(), m, N);
  add_abt(M.data(), Jq.data(), lz.data(), m, N);
  add_abt(M.data(), lz.data(), chi2z.data(), m, N);
  if (components > 0) {
    add_abt(M.data(), Nzq.data(), qz.data(), m, N);
    for (int64_t r = 0; r < m * m; ++r) M[r] += Nzz[r];
  }
  // d2(k.chi)/(dx dF): the field term r.F of the electronegativities.
  for (int64_t i = 0; i < N; ++i)
    for (int c = 0; c < 3; ++c) {
      M[(3 * i + c) * m + n3 + c] += k[i];
      M[(n3 + c) * m + 3 * i + c] += k[i];
    }
  // Transfer response Y' = -L_az A+ and its terms.
  Vec Lzy(CL), Laz(Cc2y), Yp(mN, 0.0), AB(A), YAB(mN, 0.0), CG(NN, 0.0);
  multiply_add(Lzy.data(), wz.data(), G.data(), m, N, N);
  multiply_add(Laz.data(), chi2z.data(), G.data(), m, N, N);
  multiply_add(Yp.data(), Laz.data(), Ap.data(), m, N, N, -1.0);
  multiply_add(CG.data(), Cqd.data(), G.data(), N, N, N);
  multiply_add(AB.data(), G.data(), CG.data(), N, N, N);
  multiply_add(YAB.data(), Yp.data(), AB.data(), m, N, N);
  add_abt(M.data(), Lzy.data(), Yp.data(), m, N);
  add_abt(M.data(), Yp.data(), Lzy.data(), m, N);
  add_abt(M.data(), YAB.data(), Yp.data(), m, N);
  auto total = [&](int64_t r, int64_t s) { return 0.5 * (M[r * m + s] + M[s * m + r]); };
  if (hessian_out)
    for (int64_t r = 0; r < n3; ++r)
      for (int64_t s = 0; s <= r; ++s) hessian_out[r * (r + 1) / 2 + s] += total(r, s);
  if (dipole_derivatives_out)
    for (int64_t r = 0; r < n3; ++r)
      for (int c = 0; c < 3; ++c) dipole_derivatives_out[3 * r + c] = total(r, n3 + c);
  if (polarizability_out)
    for (int c = 0, e = 0; c < 3; ++c)
      for (int f = 0; f <= c; ++f) polarizability_out[e++] = total(n3 + c, n3 + f);
}

}  // namespace kelvane
