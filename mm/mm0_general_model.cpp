// The general MM0 model: atomic reference energies and charges equalised
// under the total-charge constraint, with electronegativities and hardnesses
// shifted by pair increments and by the external field, the anharmonic
// charge self-energy at those charges, and every analytic derivative (the
// charge response enters through the effective charges k = q - P B).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "mm/mm0.h"
#include "mm/mm0_data.h"
#include "mm/mm0_full.h"
#include "mm/mm0_kernels.h"
#include "mm/mm0_topology.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Solves for atomic charges under the total-charge constraint and derives the energy, gradient and
// optional second-order outputs from them. The evaluator builds chi and V, inverts V and then
// holds q fixed while anharmonic and induction terms are added, with no second solve. Their effect
// on the charges comes back through d = -P B, so the derivative passes are weighted by k, y and
// WJ. mm0_pair_increments serves several stages: it first builds chi and eta, then contracts
// derivatives with those weights, and last gives the response rows. Each stage reads arrays
// finished by the one before.
constexpr int32_t kE = 0, kA0 = 10, kR0 = 23;
constexpr int32_t kBondRq0 = 9;
constexpr int32_t kPairAru = 0, kPairArv = 1, kPairUr = 2, kPairVr = 3;

}  // namespace

// Picks the parameter rows for atoms i and j. If i lists j with a bond value from 1 to
// kMm0BondValues - 1 and a variant bond row exists, the variant rows are used; otherwise the types
// alone decide. On a variant match either pair pointer can be null, so callers must test both.
Mm0PairRows mm0_pair_rows(const int32_t* types, const int32_t* bond_partners, const int32_t* bond_values,
                          const Mm0Data* d, int32_t k, int32_t i, int32_t j) {
  const int32_t G = d->type_count, ti = types[i], tj = types[j];
  if (bond_partners && k > 0) {
    const int32_t* partners = bond_partners + static_cast<int64_t>(k) * i;
    const int32_t* values = bond_values + static_cast<int64_t>(k) * i;
    // A negative partner ends the list, so slots after the first negative entry are not read.
    for (int32_t s = 0; s < k && partners[s] >= 0; ++s) {
      const int32_t v = values[s];
      if (partners[s] != j || v <= 0 || v >= kMm0BondValues) continue;
      // The two directions have separate local indices: li for ti with tj, lj for the reverse. A
      // missing lj drops the increment row of atom j but keeps the match.
      const int32_t li = d->local_bond_index[v + 64 * (tj + G * ti)];
      if (li < 0) continue;
      const int32_t row = d->bond_variant_row[li + 32 * ti];
      if (row < 0) continue;
      const int32_t lj = d->local_bond_index[v + 64 * (ti + G * tj)];
      const int32_t pi = d->pair_variant_row[li + 32 * ti];
      const int32_t pj = lj >= 0 ? d->pair_variant_row[lj + 32 * tj] : -1;
      // Variant bond rows start after the G(G+1)/2 generic ones and variant pair rows after G*G.
      // With G = 3, variant row 2 is bond[8] in one table and pair[11] in the other.
      return {d->bond[G * (G + 1) / 2 + row], pj >= 0 ? d->pair[G * G + pj] : nullptr,
              pi >= 0 ? d->pair[G * G + pi] : nullptr, true};
    }
  }
  // The bond table is a packed lower triangle, so types (2, 1) and (1, 2) both give row 4. The
  // pair table is a full square in which order counts, hence the transposed entries for j and i.
  const int32_t hi = std::max(ti, tj), lo = std::min(ti, tj);
  return {d->bond[hi * (hi + 1) / 2 + lo], d->pair[G * ti + tj], d->pair[G * tj + ti], false};
}

// With no derivative output, chi and eta are accumulators that receive the increments. With one or
// more of the four outputs set, they are read as weights, a null one counting as zero. Outputs are
// added to, so the caller clears them first. rhs is read just for hardness_products.
void mm0_pair_increments(double* gradient, double* hessian, double* chi, double* eta, double* chi_jacobian,
                         double* hardness_products, const double* rhs, int32_t nrhs, const double* coordinates,
                         const int32_t* types, const int32_t* bond_partners, const int32_t* bond_values,
                         const Mm0Data* model, int32_t bond_slots, int32_t n) {
  const bool energy_mode = !gradient && !hessian && !chi_jacobian && !hardness_products;
  const bool blocks = gradient || hessian || chi_jacobian || hardness_products;
  const int64_t N = n;
  for (int32_t i = 1; i < n; ++i) {
    const double* xi = coordinates + 3 * static_cast<int64_t>(i);
    for (int32_t j = 0; j < i; ++j) {
      const Mm0PairRows rows = mm0_pair_rows(types, bond_partners, bond_values, model, bond_slots, i, j);
      const double rc = (model->atom[types[i]][kR0] + model->atom[types[j]][kR0]) / 2.0;
      const double* xj = coordinates + 3 * static_cast<int64_t>(j);
      const double r0 = rows.bond[kBondRq0];
      // Increments of atom j (index 0, 1: chi, eta) and of atom i (2, 3).
      double value[4] = {}, g[4][3] = {}, h[4][6] = {};
      const double* pr[2] = {rows.pair_j, rows.pair_i};
      for (int a = 0; a < 2; ++a) {
        if (!pr[a]) continue;
        for (int e = 0; e < 2; ++e) {
          const double amplitude = pr[a][e == 0 ? kPairUr : kPairVr];
          if (amplitude == 0.0) continue;
          const double exponent = pr[a][e == 0 ? kPairAru : kPairArv];
          // xj is the first point, so g holds derivatives with respect to atom j. The increment
          // depends on the separation alone, so atom i gets the same values with the opposite
          // sign.
          mm0_kernel_radial_linear(&value[2 * a + e], blocks ? g[2 * a + e] : nullptr,
                                   hessian ? h[2 * a + e] : nullptr, xj, xi, exponent, r0, rc, amplitude, 0.0);
        }
      }
      if (energy_mode) {
        chi[j] += value[0], eta[j] += value[1];
        chi[i] += value[2], eta[i] += value[3];
        continue;
      }
      const double w[4] = {chi ? chi[j] : 0.0, eta ? eta[j] : 0.0, chi ? chi[i] : 0.0, eta ? eta[i] : 0.0};
      if (gradient)
        for (int c = 0; c < 3; ++c) {
          const double F = w[0] * g[0][c] + w[1] * g[1][c] + w[2] * g[2][c] + w[3] * g[3][c];
          gradient[3 * j + c] += F;
          gradient[3 * i + c] -= F;
        }
      if (hessian) {
        double B[6];
        for (int e = 0; e < 6; ++e) B[e] = w[0] * h[0][e] + w[1] * h[1][e] + w[2] * h[2][e] + w[3] * h[3][e];
        // The same-atom blocks take +B and the cross block -B. As j < i, (i, j) lies in the lower
        // triangle.
        mm0_hess_add_sym_block_scaled(hessian, B, 1.0, j, j);
        mm0_hess_add_sym_block_scaled(hessian, B, 1.0, i, i);
        mm0_hess_add_sym_block_scaled(hessian, B, -1.0, i, j);
      }
      if (chi_jacobian)
        for (int c = 0; c < 3; ++c) {
          // Rows are coordinates and columns are the atoms whose chi is differentiated. Moving
          // either atom changes both increments, hence four entries per axis.
          chi_jacobian[(3 * j + c) * N + j] += g[0][c];
          chi_jacobian[(3 * i + c) * N + j] -= g[0][c];
          chi_jacobian[(3 * j + c) * N + i] += g[2][c];
          chi_jacobian[(3 * i + c) * N + i] -= g[2][c];
        }
      if (hardness_products)
        for (int32_t s = 0; s < nrhs; ++s) {
          // Each right-hand side owns a 3N x N block. Eta sits on the diagonal of V, so column j
          // needs just the vector's own entry j, and column i entry i.
          double* M = hardness_products + static_cast<int64_t>(s) * 3 * N * N;
          const double xj_ = rhs[s * N + j], xi_ = rhs[s * N + i];
          for (int c = 0; c < 3; ++c) {
            M[(3 * j + c) * N + j] += xj_ * g[1][c];
            M[(3 * i + c) * N + j] -= xj_ * g[1][c];
            M[(3 * j + c) * N + i] += xi_ * g[3][c];
            M[(3 * i + c) * N + i] -= xi_ * g[3][c];
          }
        }
    }
  }
}

// energy_out and gradient_out are required; the other outputs may be null. Outputs are
// overwritten, not accumulated. The Hessian is a packed lower triangle over 3n coordinates, and
// the dipole derivatives are 3n rows of three.
void mm0_evaluate_general_model(double* energy_out, double* dipole_out, double* gradient_out,
                                double* polarizability_out, double* dipole_derivatives_out, double* hessian_out,
                                const double* field, const double* coordinates, const int32_t* atomic_numbers,
                                const char* type_names, const int32_t* bond_partners, const int32_t* bond_values,
                                const Mm0Data* model, int32_t total_charge, int32_t bond_slots, int32_t atom_count,
                                int32_t print_flag) {
  const int32_t n = atom_count;
  const int64_t N = n, n3 = 3 * N, packed = N * (N + 1) / 2, nv = n3 + 3;
  std::vector<int32_t> types(n > 0 ? n : 1), formal(n > 0 ? n : 1), orders(n > 0 ? n : 1);
  mm0_assign_types(types.data(), formal.data(), nullptr, atomic_numbers, type_names, model, n);
  int32_t components = 0, block_size = 0;
  mm0_site_orders(orders.data(), &components, &block_size, types.data(), model, n);
  mm0_check_charge_parameters(types.data(), model, n);
  double energy = 0.0;
  mm0_add_atom_reference_energies(&energy, types.data(), model, n);
  std::vector<double> chi(N), eta(N), ref(N), V(packed), P(packed), scratch(packed + N * N + N), axes(3 * N);
  mm0_fill_charge_parameters(ref.data(), chi.data(), eta.data(), types.data(), formal.data(), model, n);
  mm0_pair_increments(nullptr, nullptr, chi.data(), eta.data(), nullptr, nullptr, nullptr, 0, coordinates,
                      types.data(), bond_partners, bond_values, model, bond_slots, n);
  mm0_charge_coulomb_matrix(nullptr, nullptr, nullptr, V.data(), nullptr, coordinates, types.data(), bond_partners,
                            bond_values, model, bond_slots, n, 0);
  // The diagonal must be complete before the inversion: eta already contains the pair increments,
  // and this same V is used again for the energy and Hq.
  vec_add_to_diagonal(V.data(), eta.data(), 1.0, 0, n, 0);
  mm0_coordinates_by_axis(axes.data(), coordinates, n);
  // R_i.F joins chi before the solve, so q already responds to the field and chi.q includes the
  // charge-field energy.
  if (field)
    for (int32_t i = 0; i < n; ++i)
      for (int c = 0; c < 3; ++c) chi[i] += axes[c * N + i] * field[c];
  mm0_symmetric_inverse(P.data(), V.data(), scratch.data(), n, "charge matrix", 0);
  // The eigenvalues lie in the last N entries of scratch, after a packed and a full matrix; the
  // printout is their one use.
  const double* eigenvalues = scratch.data() + packed + N * N;
  // Constrained charges and the projected inverse.
  std::vector<double> ones(N, 1.0), w(N), q(N), B(N), Hq(packed), d(N), k(N);
  // w = P 1 is the direction in which the charges can be shifted to meet the constraint, and its
  // sum s is a divisor below, so s must be finite and non-zero.
  if (n > 0) la_multiply_blocked(P.data(), ones.data(), w.data(), n, n, 1, 0, -1, -1, 1.0, 0.0);
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i) s += w[i];
  if (n > 0 && !(std::fabs(s) > 0.0 && std::isfinite(s))) {
    std::printf("\n MM0: the charges cannot be equalised: the inverse charge matrix sums to %g\n", s);
    run_fatal_stop();
  }
  if (n > 0) la_multiply_blocked(P.data(), chi.data(), q.data(), n, n, 1, 0, -1, -1, -1.0, 0.0);
  double sum = 0.0;
  for (int32_t i = 0; i < n; ++i) sum += q[i];
  // Moves the free charges -P chi onto the constraint. With V = diag(2, 2), chi = (1, -1) and
  // total charge 1, w = (0.5, 0.5) and s = 1, so q goes from (-0.5, 0.5) to (0, 1).
  for (int32_t i = 0; i < n; ++i) q[i] += (total_charge - sum) / s * w[i];
  // After this P 1 = 0, so a response built from P keeps the total charge. In the example P
  // becomes 0.25 on the diagonal and -0.25 off it. w, s and q need the plain inverse, so they come
  // first.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) P[mm0_packed_index(i, j)] -= w[i] * w[j] / s;
  // Energy, dE/dq and d2E/dq2 at fixed geometry.
  energy += vec_dot(chi.data(), q.data(), N);
  if (n > 0) la_multiply_blocked(V.data(), q.data(), B.data(), n, n, 1, 0, -1, -1, 1.0, 0.0);
  energy += 0.5 * vec_dot(q.data(), B.data(), N);
  // B is now chi + V q, which is the same number for each atom at the solved charges: (1, 1) in
  // the example. The projected P removes such a constant, so d comes from the terms added to B
  // below.
  vec_axpy(B.data(), chi.data(), 1.0, N);
  vec_copy(Hq.data(), V.data(), packed);
  mm0_add_charge_anharmonic_energy(&energy, B.data(), Hq.data(), q.data(), types.data(), model, n);
  // Induced multipoles: energy and derivatives at these charges.
  const bool second = polarizability_out || dipole_derivatives_out || hessian_out;
  std::vector<double> ind_y(nv, 0.0), ind_yq, ind_yy;
  if (components > 0) {
    if (second) ind_yq.assign(nv * N, 0.0), ind_yy.assign(nv * nv, 0.0);
    // Adds to B and Hq, so it must run before d is formed. Without induced components ind_y stays
    // zero and the gradient and dipole can still read it.
    mm0_induction_terms(&energy, B.data(), ind_y.data(), Hq.data(), second ? ind_yq.data() : nullptr,
                        second ? ind_yy.data() : nullptr, q.data(), field, coordinates, types.data(), orders.data(),
                        bond_partners, bond_values, model, bond_slots, n, second ? 1 : 0);
  }
  *energy_out = energy;
  // Charge response and effective charges.
  if (n > 0) la_multiply_blocked(P.data(), B.data(), d.data(), n, n, 1, 0, -1, -1, -1.0, 0.0);
  // q.dchi is the direct change of the energy and d.dchi the part that arrives through the charge
  // response; their sum makes k the weight of chi.
  for (int32_t i = 0; i < n; ++i) k[i] = q[i] + d[i];
  if (print_flag) {
    std::printf("y:\n");
    vec_print_matrix(chi.data(), n, -1, 0);
    std::printf("V:\n");
    vec_print_matrix(V.data(), n, 0, 0);
    std::printf("a:\n");
    vec_print_matrix(eigenvalues, 1, -n, 0);
    std::printf("A:\n");
    vec_print_matrix(P.data(), n, 0, 0);
    std::printf("q:\n");
    vec_print_matrix(q.data(), 1, -n, 0);
    std::printf("o:\n");
    vec_print_matrix(k.data(), 1, -n, 0);
  }
  // Weights of the explicit coordinate dependence.
  std::vector<double> WJ(packed), y(N);
  // The same argument for V: 0.5 q.dV q + d.dV q becomes one symmetric weight per atom pair.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) WJ[mm0_packed_index(i, j)] = q[i] * q[j] + d[i] * q[j] + q[i] * d[j];
  // A diagonal element counts once, not twice, hence the half. For q = 0.4 and d = 0.1, WJ is 0.24
  // and y is 0.12, which equals 0.5 q^2 + d q.
  for (int32_t i = 0; i < n; ++i) y[i] = 0.5 * WJ[mm0_packed_index(i, i)];
  vec_fill(gradient_out, 0.0, n3);
  if (hessian_out) vec_fill(hessian_out, 0.0, n3 * (n3 + 1) / 2);
  mm0_pair_increments(gradient_out, hessian_out, k.data(), y.data(), nullptr, nullptr, nullptr, 0, coordinates,
                      types.data(), bond_partners, bond_values, model, bond_slots, n);
  mm0_charge_coulomb_matrix(gradient_out, hessian_out, nullptr, WJ.data(), nullptr, coordinates, types.data(),
                            bond_partners, bond_values, model, bond_slots, n, 0);
  vec_axpy(gradient_out, ind_y.data(), 1.0, n3);
  // The field enters the energy as +q_i R_i.F, so the dipole is dE/dF, with k in place of q to
  // include the charge response.
  if (dipole_out)
    for (int c = 0; c < 3; ++c) dipole_out[c] = vec_dot(k.data(), axes.data() + c * N, N) + ind_y[n3 + c];
  if (field) mm0_add_field_gradient(gradient_out, k.data(), field, n);
  if (dipole_derivatives_out) {
    vec_fill(dipole_derivatives_out, 0.0, 3 * n3);
    mm0_add_charge_dipole_derivatives(dipole_derivatives_out, k.data(), n);
  }
  if (!second) return;
  if (polarizability_out) vec_fill(polarizability_out, 0.0, 6);
  if (n == 0) return;
  // Rows over the 3N + 3 variables (coordinates, field): A = d(chi + V q)
  // at fixed charges, b = d(V d) at fixed d; L = dq = -A P.
  std::vector<double> A(nv * N, 0.0), b(nv * N, 0.0), qd(2 * N), L(nv * N), S(nv * N), LH(nv * N), Hs(nv * nv);
  // Both vectors share one pass: products with q fill the first n3 * N entries of M, products with
  // d the next n3 * N.
  for (int32_t i = 0; i < n; ++i) qd[i] = q[i], qd[N + i] = d[i];
  {
    std::vector<double> M(2 * n3 * N, 0.0), Ix(n3 * N, 0.0);
    mm0_pair_increments(nullptr, nullptr, nullptr, nullptr, Ix.data(), M.data(), qd.data(), 2, coordinates,
                        types.data(), bond_partners, bond_values, model, bond_slots, n);
    mm0_charge_coulomb_matrix(nullptr, nullptr, M.data(), WJ.data(), qd.data(), coordinates, types.data(),
                              bond_partners, bond_values, model, bond_slots, n, 2);
    for (int64_t r = 0; r < n3 * N; ++r) {
      A[r] = Ix[r] + M[r];
      b[r] = M[n3 * N + r];
    }
    // The field term R_i.F of the electronegativities.
    for (int c = 0; c < 3; ++c)
      for (int32_t i = 0; i < n; ++i) {
        // In the field rows dchi_i/dF is the position of atom i. b stays zero there because V does
        // not depend on the field.
        A[(n3 + c) * N + i] += axes[c * N + i];
        if (field) A[(3 * i + c) * N + i] += field[c];
      }
  }
  const int32_t rows = static_cast<int32_t>(nv);
  // Since P 1 = 0, each row of L sums to zero: no displacement or field component changes the
  // total charge.
  la_multiply_blocked(A.data(), P.data(), L.data(), rows, n, n, -1, 0, -1, -1.0, 0.0);
  // The charges respond to the charge model alone (L); the induction's mixed
  // derivatives enter the coupling beside A and b.
  for (int64_t r = 0; r < nv * N; ++r) S[r] = A[r] + b[r] + (components > 0 ? ind_yq[r] : 0.0);
  // The cross term is formed once and total() adds its transpose. b belongs in S because the
  // second derivative of q, contracted with B, leaves a d.dV dq term.
  la_multiply_blocked(L.data(), S.data(), Hs.data(), rows, n, rows, -1, 1, -1, 1.0, 0.0);
  la_multiply_blocked(L.data(), Hq.data(), LH.data(), rows, n, n, -1, 0, -1, 1.0, 0.0);
  // Hs + Hs^T + L Hq L^T, read by element.
  std::vector<double> LHL(nv * nv);
  la_multiply_blocked(LH.data(), L.data(), LHL.data(), rows, n, rows, -1, 1, -1, 1.0, 0.0);
  auto total = [&](int64_t a, int64_t c) {
    return Hs[a * nv + c] + Hs[c * nv + a] + LHL[a * nv + c] + (components > 0 ? ind_yy[a * nv + c] : 0.0);
  };
  // The explicit second derivatives, weighted by k, y and WJ, are already in hessian_out, so this
  // adds the response part to them.
  if (hessian_out)
    for (int64_t a = 0; a < n3; ++a)
      for (int64_t c = 0; c <= a; ++c) hessian_out[a * (a + 1) / 2 + c] += total(a, c);
  if (dipole_derivatives_out)
    for (int64_t a = 0; a < n3; ++a)
      for (int c = 0; c < 3; ++c) dipole_derivatives_out[3 * a + c] += total(a, n3 + c);
  // Packed order is xx, yx, yy, zx, zy, zz. The values are d2E/dF2, the field derivative of
  // dipole_out, with no change of sign.
  if (polarizability_out)
    for (int c = 0, e = 0; c < 3; ++c)
      for (int f = 0; f <= c; ++f) polarizability_out[e++] += total(n3 + c, n3 + f);
}

}  // namespace kelvane
