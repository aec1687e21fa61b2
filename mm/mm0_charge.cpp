// Atomic charge terms of the MM0 models, their electrostatic outputs and the
// charge model (charge equilibration under the total-charge constraint).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "mm/mm0.h"
#include "mm/mm0_data.h"
#include "mm/mm0_kernels.h"
#include "mm/mm0_topology.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Atom-row columns.
constexpr int32_t kE = 0, kQ0 = 4, kUq = 5, kVq = 6, kV3q = 7, kV4q = 8, kAvq = 9, kA0 = 10, kR0 = 23;
constexpr double kProbeExponent = 10000.0;
constexpr int32_t kJacobiLimit = 100;

// Anharmonic part A, A', A'' of an atom's charge self-energy by its type.
void anharmonic(double* out, double q, const double* row) {
  out[0] = out[1] = out[2] = 0.0;
  // A non-zero v4q selects the Gaussian form, otherwise the exponential one. The factor 6 gives
  // both the same cubic term: the exponential form starts as w q^3/6, which with w = 6 v3q is v3q
  // q^3.
  if (row[kV4q] != 0.0) mm0_charge_anharmonic_gauss(&out[0], &out[1], &out[2], q, row[kAvq], row[kV3q], row[kV4q]);
  else mm0_charge_anharmonic_exp(out, q, row[kVq], 6.0 * row[kV3q], 2);
}

// Whether atoms i and j (j a partner of i with a non-zero value) are left
// out of the charge matrix: their bond variant row has kvb < 0.
bool excluded(const int32_t* types, const int32_t* bond_partners, const int32_t* bond_values, const Mm0Data* d,
              int32_t k, int32_t i, int32_t j) {
  if (!bond_partners || k <= 0) return false;
  const int32_t G = d->type_count;
  const int32_t* partners = bond_partners + static_cast<int64_t>(k) * i;
  const int32_t* values = bond_values + static_cast<int64_t>(k) * i;
  for (int32_t s = 0; s < k && partners[s] >= 0; ++s) {
    if (partners[s] != j) continue;
    const int32_t v = values[s];
    if (v <= 0 || v >= kMm0BondValues) continue;
    // Two lookups lead from the bond to its parameters: the local number of value v to type j as
    // seen from type i, then the variant row of that number. A bond without such a row does not
    // exclude the pair.
    const int32_t l = d->local_bond_index[v + 64 * (types[j] + G * types[i])];
    if (l < 0) continue;
    const int32_t row = d->bond_variant_row[l + 32 * types[i]];
    if (row < 0) continue;
    int32_t kvb;
    // Variant rows follow the G(G+1)/2 rows of bond value 0: with G = 3, variant 0 is bond[6]. kvb
    // is an int inside a row of doubles, hence the byte copy.
    const double* bond = d->bond[G * (G + 1) / 2 + row];
    std::memcpy(&kvb, reinterpret_cast<const char*>(bond) + 120, 4);
    if (kvb < 0) return true;
  }
  return false;
}

}  // namespace

// ------------------------------------------------------------ charge terms
void mm0_fill_charge_parameters(double* reference_charges, double* electronegativities, double* hardnesses,
                                const int32_t* types, const int32_t* formal_charges, const Mm0Data* model,
                                int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const double* row = model->atom[types[i]];
    reference_charges[i] = (formal_charges ? formal_charges[i] : 0) + row[kQ0];
    electronegativities[i] = row[kUq];
    if (hardnesses) hardnesses[i] = row[kVq];
  }
}

void mm0_add_atom_reference_energies(double* energy, const int32_t* types, const Mm0Data* model, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const double* row = model->atom[types[i]];
    const double q0 = row[kQ0];
    double a[3];
    anharmonic(a, q0, row);
    *energy += row[kE] - (row[kUq] * q0 + row[kVq] * q0 * q0 / 2.0 + a[0]);
  }
}

// Adds to its outputs, so the caller sets their starting values. An atom's term depends on its own
// charge alone, hence second derivatives on the packed diagonal only; charge_hessian may be null.
void mm0_add_charge_anharmonic_energy(double* energy, double* charge_gradient, double* charge_hessian,
                                      const double* charges, const int32_t* types, const Mm0Data* model,
                                      int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    double a[3];
    anharmonic(a, charges[i], model->atom[types[i]]);
    *energy += a[0];
    charge_gradient[i] += a[1];
    if (charge_hessian) charge_hessian[mm0_packed_index(i, i)] += a[2];
  }
}

// Evaluates vq/k^2 (e^kq - 1 - kq - (kq)^2/2) with k = w/vq and its derivatives up to level;
// higher entries of out stay untouched. Together with vq q^2/2 the second derivative is vq e^kq,
// positive for positive vq. With vq = w = q = 1, out is 0.2183, 0.7183, 1.7183.
void mm0_charge_anharmonic_exp(double* out, double q, double vq, double w, int32_t level) {
  // w = 0 would make k zero and divide by it below, while the limit is zero. This path also
  // accepts vq = 0.
  if (w == 0.0) {
    for (int32_t l = 0; l <= level && l <= 2; ++l) out[l] = 0.0;
    return;
  }
  const double k = w / vq, kq = k * q, m = std::expm1(kq);
  out[0] = vq / (k * k) * (m - kq - kq * kq / 2.0);
  if (level >= 1) out[1] = vq / k * (m - kq);
  if (level >= 2) out[2] = vq * m;
}

// Evaluates exp(-avq q^2)(v3q q^3 + v4q q^4); the derivatives follow from the product rule on the
// Gaussian G and the polynomial P with slope P1. second is filled only when first is given too.
void mm0_charge_anharmonic_gauss(double* value, double* first, double* second, double q, double avq,
                                 double v3q, double v4q) {
  const double G = std::exp(-avq * q * q);
  const double P = (v4q * q + v3q) * q * q * q, P1 = (4.0 * v4q * q + 3.0 * v3q) * q * q;
  *value = G * P;
  if (!first) return;
  *first = G * P1 - 2.0 * avq * q * G * P;
  if (second)
    *second = G * (12.0 * v4q * q + 6.0 * v3q) * q + 2.0 * P1 * (-2.0 * avq * q * G) +
              P * G * (4.0 * avq * avq * q * q - 2.0 * avq);
}

// Prints count + 1 evenly spaced charges beside the plain cubic w z^3/6. The numbers in
// parentheses are the analytic derivative minus a central difference of step 1e-4, near zero when
// the two agree. A count of 0 prints z0 alone.
void mm0_test_charge_anharmonic(double z0, double z1, double vq, double w, int32_t count) {
  for (int32_t i = 0; i <= count; ++i) {
    const double z = count > 0 ? z0 + (z1 - z0) * i / count : z0;
    double a[3], p[3], m[3];
    mm0_charge_anharmonic_exp(a, z, vq, w, 2);
    mm0_charge_anharmonic_exp(p, z + 1e-4, vq, w, 2);
    mm0_charge_anharmonic_exp(m, z - 1e-4, vq, w, 2);
    std::printf("z=%12.8lf p=%12.8lf f=%12.8lf %12.8lf (%13.10lf) %12.8lf (%13.10lf)\n", z, w / 6.0 * z * z * z,
                a[0], a[1], a[1] - (p[0] - m[0]) / 2e-4, a[2], a[2] - (p[1] - m[1]) / 2e-4);
  }
}

void mm0_check_charge_parameters(const int32_t* types, const Mm0Data* model, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const double* row = model->atom[types[i]];
    // Only the exponential form divides by vq; anharmonic takes it when v4q is zero, and it
    // returns before dividing when v3q is zero too. That leaves this one combination to reject.
    if (row[kV4q] == 0.0 && row[kV3q] != 0.0 && row[kVq] == 0.0) {
      std::printf("\n MM0: type '%.32s' has v3q=%g but vq=0: its charge self-energy is undefined "
                  "(give vq, or v4q for the Gaussian form)\n",
                  model->type_names[types[i]][0], row[kV3q]);
      run_fatal_stop();
    }
  }
}

// Works in two modes. With gradient, hessian and mixed all null, matrix is the output: packed pair
// couplings with a zero diagonal. Otherwise matrix is an input holding a weight for each pair,
// which scales the coupling derivatives added to gradient and hessian, while mixed takes its
// charges from rhs. Derivatives accumulate, so the caller clears those outputs first. Both modes
// need the same bond lists to agree.
void mm0_charge_coulomb_matrix(double* gradient, double* hessian, double* mixed, double* matrix,
                               const double* rhs, const double* coordinates, const int32_t* types,
                               const int32_t* bond_partners, const int32_t* bond_values, const Mm0Data* model,
                               int32_t bond_slots, int32_t n, int32_t nrhs) {
  const bool energy_mode = !gradient && !hessian && !mixed;
  const int64_t N = n;
  for (int32_t i = 0; i < n; ++i) {
    if (energy_mode) matrix[mm0_packed_index(i, i)] = 0.0;
    const double* ri = model->atom[types[i]];
    const double* xi = coordinates + 3 * static_cast<int64_t>(i);
    for (int32_t j = 0; j < i; ++j) {
      const int64_t ij = mm0_packed_index(i, j);
      if (excluded(types, bond_partners, bond_values, model, bond_slots, i, j)) {
        if (energy_mode) matrix[ij] = 0.0;
        continue;
      }
      const double* rj = model->atom[types[j]];
      // a0 combines by the harmonic mean, which leans to the smaller value, and r0 by the
      // arithmetic mean: 1 and 3 give 1.5 for a0 but 2 for r0.
      const double a = 2.0 * ri[kA0] * rj[kA0] / (ri[kA0] + rj[kA0]);
      const double rc = (ri[kR0] + rj[kR0]) / 2.0;
      const double* xj = coordinates + 3 * static_cast<int64_t>(j);
      double e, g[3], h[6];
      if (energy_mode) {
        mm0_kernel_shielded_coulomb(&e, nullptr, nullptr, xj, xi, a, rc, model->nv, 1);
        matrix[ij] = e;
        continue;
      }
      mm0_kernel_shielded_coulomb(&e, g, hessian ? h : nullptr, xj, xi, a, rc, model->nv, 1);
      const double W = matrix[ij];
      if (gradient)
        for (int c = 0; c < 3; ++c) {
          // g is taken as the derivative by the position of atom j. The coupling depends on the
          // difference of the positions, so atom i gets the opposite and the pair has no net
          // force.
          gradient[3 * j + c] += W * g[c];
          gradient[3 * i + c] -= W * g[c];
        }
      if (hessian) {
        mm0_hess_add_sym_block_scaled(hessian, h, W, j, j);
        mm0_hess_add_sym_block_scaled(hessian, h, W, i, i);
        mm0_hess_add_sym_block_scaled(hessian, h, -W, i, j);
      }
      if (mixed)
        for (int32_t s = 0; s < nrhs; ++s) {
          // One block of 3N rows by N columns for each charge vector: rows are coordinates,
          // columns charges. Differentiating qi qj Jij by qj leaves qi, so the column of atom j
          // carries qi and that of atom i carries qj. With n = 2, the x coordinate of atom 1 and
          // charge 0 meet at M[6].
          double* M = mixed + static_cast<int64_t>(s) * 3 * N * N;
          const double qi = rhs[s * N + i], qj = rhs[s * N + j];
          for (int c = 0; c < 3; ++c) {
            M[(3 * j + c) * N + j] += qi * g[c];
            M[(3 * i + c) * N + j] -= qi * g[c];
            M[(3 * j + c) * N + i] += qj * g[c];
            M[(3 * i + c) * N + i] -= qj * g[c];
          }
        }
    }
  }
}

// ------------------------------------------------------ electrostatic outputs
void mm0_coordinates_by_axis(double* out, const double* coordinates, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) out[c * static_cast<int64_t>(n) + i] = coordinates[3 * i + c];
}

// Writes just the 3x3 block for l = 1 of atoms with order 1 or more, in rows of length g; other
// entries of out keep what the caller put there.
void mm0_site_dipole_operator(double* out, const int32_t* orders, int32_t g, int32_t n) {
  const double s3 = std::sqrt(3.0);
  int32_t column = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (orders[i] >= 1) {
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[r * static_cast<int64_t>(g) + column + c] = 0.0;
      // The l = 1 components are ordered z, x, y, so the x row has its entry in the second column,
      // the y row in the third and the z row in the first.
      out[0 * static_cast<int64_t>(g) + column + 1] = s3;
      out[1 * static_cast<int64_t>(g) + column + 2] = s3;
      out[2 * static_cast<int64_t>(g) + column + 0] = s3;
    }
    // An atom of order L owns (L+1)^2 - 1 columns, the components l = 1 to L: 0, 3 and 8 for
    // orders 0, 1 and 2. mm0_probe_potential_rows advances by the same amount.
    column += (orders[i] + 1) * (orders[i] + 1) - 1;
  }
}

void mm0_add_field_gradient(double* gradient, const double* k, const double* field, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) gradient[3 * i + c] += k[i] * field[c];
}

// Moving an atom along c changes only component c of the dipole, by k[i], so its 3x3 block gets
// k[i] on the diagonal.
void mm0_add_charge_dipole_derivatives(double* dipole_derivatives, const double* k, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) dipole_derivatives[(3 * static_cast<int64_t>(i) + c) * 3 + c] += k[i];
}

// The dot product of charge_row with the charges is the potential at the point. site_row may be
// null when orders is null. The seven values of block cover 2l + 1 up to l = 3, which bounds the
// orders.
void mm0_probe_potential_rows(double* charge_row, double* site_row, const double* point,
                              const double* coordinates, const int32_t* orders, int32_t n) {
  const double p[3] = {kProbeExponent, 0.0, 0.0};
  double block[7];
  int32_t column = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double* x = coordinates + 3 * static_cast<int64_t>(i);
    mm0_damped_multipole_interaction(block, point, x, p, 0.0, 0, 0, 0, 0);
    charge_row[i] = block[0];
    const int32_t L = orders ? orders[i] : 0;
    for (int32_t l = 1; l <= L; ++l) {
      mm0_damped_multipole_interaction(block, point, x, p, 0.0, 0, 0, l, 0);
      for (int32_t m = 0; m < 2 * l + 1; ++m) site_row[column + m] = block[m];
      column += 2 * l + 1;
    }
  }
}

// ------------------------------------------------------------------ inverse
void mm0_symmetric_inverse(double* inverse, const double* J, double* scratch, int32_t n, const char* what,
                           int32_t print_flag) {
  // scratch holds the packed copy, the n x n eigenvectors and the n eigenvalues in a row: for n =
  // 3, 6 + 9 + 3 = 18 doubles. The copy spares J, which the caller still needs for the energy.
  const int64_t packed = static_cast<int64_t>(n) * (n + 1) / 2;
  double* copy = scratch;
  double* V = copy + packed;
  double* e = V + static_cast<int64_t>(n) * n;
  vec_copy(copy, J, packed);
  // The inverse does not depend on the eigenvectors' signs: large matrices
  // take the Householder solver (printed eigenvectors stay Jacobi's).
  if (n > kJacobiLimit && !print_flag) la_eigen_symmetric(copy, V, e, n);
  else la_jacobi_eigen(copy, V, e, n, 0);
  if (print_flag) {
    std::printf("v:\n");
    vec_print_matrix(e, 1, -n, 0);
    std::printf("C:\n");
    vec_print_matrix(V, n, -n, 0);
  }
  double smallest = 0.0, largest = 0.0;
  for (int32_t k = 0; k < n; ++k) {
    if (k == 0 || std::fabs(e[k]) < std::fabs(smallest)) smallest = e[k];
    largest = std::max(largest, std::fabs(e[k]));
  }
  // The limit is relative: with a largest magnitude of 10, an eigenvalue of magnitude 1e-13 or
  // less counts as zero. Negative eigenvalues are accepted, a zero matrix stops the run and an
  // empty one passes.
  if (n > 0 && !(std::fabs(smallest) > 1e-14 * largest && std::isfinite(largest))) {
    std::printf("\n MM0: the %s is singular (smallest eigenvalue %.3e, largest %.3e): its inverse would be "
                "infinite; check the hardnesses (vq) and charge-cloud exponents (a0) of the model\n",
                what, smallest, largest);
    run_fatal_stop();
  }
  vec_scale_rows_power(V, e, n, n, 1);
  la_multiply_blocked(V, V, inverse, n, n, n, 1, -1, 0, 1.0, 0.0);
}

// -------------------------------------------------------------- charge model
void mm0_evaluate_charge_model(double* energy_out, double* dipole_out, double* gradient_out,
                               double* polarizability_out, double* dipole_derivatives_out, double* hessian_out,
                               double* esp_values_out, double* esp_response_out, const double* esp_points,
                               const double* field, const double* coordinates, const int32_t* atomic_numbers,
                               const Mm0Data* model, int32_t total_charge, int32_t atom_count,
                               int32_t esp_count, int32_t print_flag) {
  // Makes e0 + u.q + q.J.q/2 stationary while the charges sum to total_charge. The energy is
  // quadratic, so one inversion solves it without iteration; u must hold the field term before
  // that.
  const int32_t n = atom_count;
  const int64_t N = n, packed = N * (N + 1) / 2;
  std::vector<int32_t> types(n > 0 ? n : 1);
  mm0_assign_types(types.data(), nullptr, nullptr, atomic_numbers, nullptr, model, n);
  std::vector<double> J(packed), Jinv(packed), scratch(packed + N * N + N), uh(2 * N), q(N), Jq(N), d(N),
      axes(3 * N), row(N);
  double* u = uh.data();
  double* h = uh.data() + N;
  double e0 = 0.0;
  for (int32_t i = 0; i < n; ++i) e0 += model->atom[types[i]][kE];
  std::vector<double> ref(N);
  mm0_fill_charge_parameters(ref.data(), u, h, types.data(), nullptr, model, n);
  mm0_coordinates_by_axis(axes.data(), coordinates, n);
  if (field)
    for (int32_t i = 0; i < n; ++i)
      for (int c = 0; c < 3; ++c) u[i] += axes[c * N + i] * field[c];
  mm0_charge_coulomb_matrix(nullptr, nullptr, nullptr, J.data(), nullptr, coordinates, types.data(), nullptr,
                            nullptr, model, 0, n, 0);
  // With vq on the diagonal, q.J.q/2 yields vq q^2/2 for each atom besides the pair terms.
  vec_add_to_diagonal(J.data(), h, 1.0, 0, n, 0);
  if (print_flag) {
    std::printf("u,h:\n");
    vec_print_matrix(uh.data(), n, 2, 0);
    std::printf("V:\n");
    vec_print_matrix(J.data(), n, 0, 0);
  }
  mm0_symmetric_inverse(Jinv.data(), J.data(), scratch.data(), n, "charge interaction matrix", print_flag);
  // d = J^-1 1, q = -J^-1 u + lambda d.
  std::vector<double> ones(N, 1.0);
  la_multiply_blocked(Jinv.data(), ones.data(), d.data(), n, n, 1, 0, -1, -1, 1.0, 0.0);
  la_multiply_blocked(Jinv.data(), u, q.data(), n, n, 1, 0, -1, -1, -1.0, 0.0);
  // Summing q over the atoms gives -C + lambda B, as J is symmetric, and setting this to
  // total_charge yields lambda. For two uncoupled atoms with h = 1, u = (0.3, 0.1) and total
  // charge 0: d = (1, 1), B = 2, C = 0.4, lambda = 0.2 and q = (-0.1, 0.1).
  double B = 0.0, C = 0.0;
  for (int32_t i = 0; i < n; ++i) B += d[i], C += u[i] * d[i];
  const double lambda = n > 0 ? (total_charge + C) / B : 0.0;
  for (int32_t i = 0; i < n; ++i) q[i] += lambda * d[i];
  la_multiply_blocked(J.data(), q.data(), Jq.data(), n, n, 1, 0, -1, -1, 1.0, 0.0);
  const double eu = vec_dot(u, q.data(), N), ev = 0.5 * vec_dot(q.data(), Jq.data(), N);
  *energy_out = e0 + eu + ev;
  if (print_flag) {
    double sum = 0.0;
    for (int32_t i = 0; i < n; ++i) sum += q[i];
    std::printf("u=%11.8lf\n", lambda);
    std::printf("q=%11.8lf\n", sum);
    std::printf("q:\n");
    vec_print_matrix(q.data(), n, -1, 0);
    std::printf("E0=%14.8lf\n", e0);
    std::printf("Eu=%14.8lf\n", eu);
    std::printf("Ev=%14.8lf\n", ev);
  }
  if (dipole_out)
    for (int c = 0; c < 3; ++c) dipole_out[c] = vec_dot(q.data(), axes.data() + c * N, N);
  for (int32_t k = 0; k < esp_count && esp_values_out; ++k) {
    mm0_probe_potential_rows(row.data(), nullptr, esp_points + 3 * k, coordinates, nullptr, n);
    esp_values_out[k] = vec_dot(row.data(), q.data(), N);
  }
  if (esp_response_out) vec_fill(esp_response_out, 0.0, static_cast<int64_t>(esp_count) * (esp_count + 1) / 2);
  if (gradient_out) vec_fill(gradient_out, 0.0, 3 * N);
  if (polarizability_out) vec_fill(polarizability_out, 0.0, 6);
  if (dipole_derivatives_out) vec_fill(dipole_derivatives_out, 0.0, 9 * N);
  if (hessian_out) vec_fill(hessian_out, 0.0, 3 * N * (3 * N + 1) / 2);
}

}  // namespace kelvane
