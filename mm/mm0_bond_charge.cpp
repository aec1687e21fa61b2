// Pair charge transfers of the full MM0 model: every atom pair exchanges a
// charge that depends on the two types and the distance, and its response to
// the potential difference enters the coupling matrix.
#include <cmath>

#include "mm/mm0.h"
#include "mm/mm0_data.h"
#include "mm/mm0_full.h"
#include "mm/mm0_kernels.h"

namespace kelvane {

namespace {

// Column indices into the parameter rows: the kAtom ones address model->atom rows, the kBond ones
// rows.bond, the kPair ones the per-atom pair rows. They must match the table layout, since a
// wrong index would read another parameter without any error.
constexpr int32_t kAtomQ0 = 4, kAtomUq = 5, kAtomVq = 6, kAtomA0 = 10, kAtomR0 = 23;
constexpr int32_t kBondQb = 8, kBondRq0 = 9, kBondAq0 = 10, kBondQ0r = 11, kBondHq0r = 12, kBondBiqr = 13,
                  kBondBjqr = 14;
constexpr int32_t kPairAru = 0, kPairUr = 2;

// A function of the distance with its first and second derivatives.
struct Radial {
  // The zero defaults represent a function that vanishes everywhere, which pair_transfer relies on
  // when a pair row is absent.
  double v = 0.0, d = 0.0, dd = 0.0;
};
Radial operator+(Radial a, Radial b) { return {a.v + b.v, a.d + b.d, a.dd + b.dd}; }
Radial operator-(Radial a, Radial b) { return {a.v - b.v, a.d - b.d, a.dd - b.dd}; }
Radial operator*(double s, Radial a) { return {s * a.v, s * a.d, s * a.dd}; }
Radial operator+(double s, Radial a) { return {s + a.v, a.d, a.dd}; }
Radial operator*(Radial a, Radial b) { return {a.v * b.v, a.d * b.v + a.v * b.d, a.dd * b.v + 2.0 * a.d * b.d + a.v * b.dd}; }
// Quotient taken as a times 1/b, so the product rule supplies the derivatives. For b = r at r = 2
// the reciprocal is {0.5, -0.25, 0.25}. The value of b must not be zero.
Radial operator/(Radial a, Radial b) {
  const double i = 1.0 / b.v;
  const Radial inv{i, -b.d * i * i, (2.0 * b.d * b.d * i - b.dd) * i * i};
  return a * inv;
}

Radial peak(double r, double a, double r0, double rc) {
  Radial p;
  mm0_radial_peak(&p.v, &p.d, &p.dd, r, a, r0, rc);
  return p;
}

// Transfer dq (from i to j) and response c of one pair as functions of r.
void pair_transfer(Radial* dq, Radial* c, double r, const double* aj, const double* ai, const Mm0PairRows& rows,
                   double sigma, int32_t nv) {
  const double rc = 0.5 * (aj[kAtomR0] + ai[kAtomR0]);
  // Harmonic mean of the two exponents: 1 and 3 give 1.5, equal ones are unchanged.
  const double a = 2.0 * aj[kAtomA0] * ai[kAtomA0] / (aj[kAtomA0] + ai[kAtomA0]);
  // J(r) from the kernel along one axis: g[0] = J', h[0] = J''.
  const double x1[3] = {r, 0.0, 0.0}, x0[3] = {0.0, 0.0, 0.0};
  double jv, jg[3], jh[6];
  mm0_kernel_shielded_coulomb(&jv, jg, jh, x1, x0, a, rc, nv, 1);
  const Radial J{jv, jg[0], jh[0]};
  const double* b = rows.bond;
  const Radial P = peak(r, b[kBondAq0], b[kBondRq0], rc);
  // h and s share one radial shape; h scales the response to X, while s is a transfer present even
  // when X is zero.
  const Radial h = b[kBondHq0r] * P, s = sigma * P;
  Radial dchi_j, dchi_i;
  if (rows.pair_j && rows.pair_j[kPairUr] != 0.0)
    dchi_j = rows.pair_j[kPairUr] * peak(r, rows.pair_j[kPairAru], b[kBondRq0], rc);
  if (rows.pair_i && rows.pair_i[kPairUr] != 0.0)
    dchi_i = rows.pair_i[kPairUr] * peak(r, rows.pair_i[kPairAru], b[kBondRq0], rc);
  // X changes sign when i and j are swapped, while D below does not, so the transfer reverses with
  // the order of the atoms, as sigma does.
  const Radial X = (aj[kAtomUq] - ai[kAtomUq] + aj[kAtomVq] * aj[kAtomQ0] - ai[kAtomVq] * ai[kAtomQ0]) + dchi_j -
                   dchi_i - (aj[kAtomQ0] - ai[kAtomQ0]) * J;
  // Dividing by D solves dq = s + h (X - (2J - Vi - Vj) dq) in closed form, V being the kAtomVq
  // column. With h = 0.5, X = 1, s = 0, J = 0.5 and both V zero, D is 1.5 and dq is 1/3.
  const Radial D = 1.0 + h * ((-ai[kAtomVq] - aj[kAtomVq]) + 2.0 * J);
  *dq = (h * X + s) / D;
  *c = h / D;
}

}  // namespace

// Checks every bond row and stops at the first non-zero entry; an empty table gives true. The
// kBondQb column counts here whether or not a pair would use the variant.
bool mm0_pair_transfers_vanish(const Mm0Data* model) {
  for (const auto& row : model->bond)
    if (row[kBondHq0r] != 0.0 || row[kBondQ0r] != 0.0 || row[kBondQb] != 0.0) return false;
  return true;
}

void mm0_bond_charge_increments(double* gradient, double* hessian, double* coupling, double* charges, double* chi,
                                double* kappa, double* charge_jacobian, double* chi_jacobian,
                                double* hardness_products, const double* hardness_rhs, int32_t nx,
                                double* coupling_products, const double* coupling_rhs, int32_t ny,
                                const double* coordinates, const int32_t* types, const int32_t* bond_partners,
                                const int32_t* bond_values, const double* bond_sums, const Mm0Data* model,
                                int32_t bond_slots, int32_t n) {
  // With no derivative output requested, charges and coupling are results. Otherwise they are read
  // as weights that contract the derivatives, and either may be null.
  const bool energy_mode =
      !gradient && !hessian && !charge_jacobian && !chi_jacobian && !hardness_products && !coupling_products;
  const int64_t N = n;
  // The increments of chi and kappa.
  if (energy_mode || gradient || hessian || chi_jacobian || hardness_products)
    mm0_pair_increments(gradient, hessian, chi, kappa, chi_jacobian, hardness_products, hardness_rhs, nx,
                        coordinates, types, bond_partners, bond_values, model, bond_slots, n);
  // coupling is cleared here, but charges are only added to, so the caller must set their starting
  // values.
  if (energy_mode && coupling)
    for (int64_t k = 0; k < N * (N + 1) / 2; ++k) coupling[k] = 0.0;
  for (int32_t i = 1; i < n; ++i) {
    const double* xi = coordinates + 3 * static_cast<int64_t>(i);
    const int32_t ti = types[i];
    for (int32_t j = 0; j < i; ++j) {
      const int32_t tj = types[j];
      const Mm0PairRows rows = mm0_pair_rows(types, bond_partners, bond_values, model, bond_slots, i, j);
      const double* b = rows.bond;
      // With both h and s zero, dq and c vanish, so the kernels can be skipped unless the variant
      // still has a fixed shift to add.
      if (b[kBondHq0r] == 0.0 && b[kBondQ0r] == 0.0 && !(rows.variant && b[kBondQb] != 0.0)) continue;
      // The atom with the lower type index gives up charge when sigma's column is positive, and
      // its bond sum is tested against kBondBiqr, the other's against kBondBjqr. Equal types or an
      // exceeded limit leave sigma zero.
      double sigma = 0.0;
      if (ti < tj && bond_sums[i] <= b[kBondBiqr] && bond_sums[j] <= b[kBondBjqr]) sigma = b[kBondQ0r];
      if (tj < ti && bond_sums[j] <= b[kBondBiqr] && bond_sums[i] <= b[kBondBjqr]) sigma = -b[kBondQ0r];
      const double* xj = coordinates + 3 * static_cast<int64_t>(j);
      double d[3];
      for (int e = 0; e < 3; ++e) d[e] = xj[e] - xi[e];
      const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      Radial dq, c;
      pair_transfer(&dq, &c, r, model->atom[tj], model->atom[ti], rows, sigma, model->nv);
      const int64_t ij = mm0_packed_index(i, j), ii = mm0_packed_index(i, i), jj = mm0_packed_index(j, j);
      if (energy_mode) {
        if (charges) {
          // The transfer keeps the total charge, whereas the variant shift below has the same sign
          // on both atoms and changes the total by twice its value.
          charges[j] += dq.v, charges[i] -= dq.v;
          if (rows.variant) charges[j] += b[kBondQb], charges[i] += b[kBondQb];
        }
        // Each pair adds c times the pattern +1, -1, -1, +1, so a potential common to all atoms
        // moves no charge.
        if (coupling) coupling[ij] -= c.v, coupling[ii] += c.v, coupling[jj] += c.v;
        continue;
      }
      // These contract the weights with the energy-mode patterns. The factor 2 is there because
      // packed storage holds the off-diagonal element once.
      const double wq = charges ? charges[j] - charges[i] : 0.0;
      const double wc = coupling ? coupling[jj] + coupling[ii] - 2.0 * coupling[ij] : 0.0;
      double g[3], h[6], gq[3], gc[3];
      mm0_pair_blocks(g, hessian ? h : nullptr, d, r, wq * dq.d + wc * c.d, wq * dq.dd + wc * c.dd);
      mm0_pair_blocks(gq, nullptr, d, r, dq.d, 0.0);
      mm0_pair_blocks(gc, nullptr, d, r, c.d, 0.0);
      if (gradient)
        for (int e = 0; e < 3; ++e) gradient[3 * j + e] += g[e], gradient[3 * i + e] -= g[e];
      if (hessian) {
        // The pair depends on xj - xi alone, so the diagonal blocks get +h and the mixed block -h.
        mm0_hess_add_sym_block_scaled(hessian, h, 1.0, j, j);
        mm0_hess_add_sym_block_scaled(hessian, h, 1.0, i, i);
        mm0_hess_add_sym_block_scaled(hessian, h, -1.0, i, j);
      }
      // Column t of a 3N x N matrix gets s g in the rows of j and -s g in those of i.
      auto column = [&](double* M, int32_t t, double s, const double* gb) {
        for (int e = 0; e < 3; ++e) {
          M[(3 * j + e) * N + t] += s * gb[e];
          M[(3 * static_cast<int64_t>(i) + e) * N + t] -= s * gb[e];
        }
      };
      // Atom j gains what atom i loses, hence the opposite signs of the two columns.
      if (charge_jacobian) column(charge_jacobian, j, 1.0, gq), column(charge_jacobian, i, -1.0, gq);
      if (coupling_products)
        for (int32_t s = 0; s < ny; ++s) {
          double* M = coupling_products + s * 3 * N * N;
          // The pair's part of coupling times a right-hand side is c (yj - yi) for j and its
          // negative for i; only c depends on the distance.
          const double y = coupling_rhs[s * N + j] - coupling_rhs[s * N + i];
          column(M, j, y, gc), column(M, i, -y, gc);
        }
    }
  }
}

}  // namespace kelvane
