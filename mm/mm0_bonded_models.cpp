// Two MM0 variants without an energy surface: the harmonic bonded model (a
// model Hessian of bond, angle, out-of-plane and torsion terms over all
// atoms, weighted by exponentially decaying bond weights) and the pair model
// (bond orders of all atom pairs and the atoms' valences).
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "mm/hessian_kernels.h"
#include "mm/mm0.h"
#include "mm/mm0_data.h"
#include "mm/mm0_kernels.h"
#include "mm/mm0_topology.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Atom-row columns.
constexpr int32_t kCq = 2, kA0 = 10, kA1 = 11, kA2 = 12, kH11 = 14, kH22 = 15, kH33 = 16, kRa = 22, kR0 = 23;

double column(const Mm0Data* d, const int32_t* types, int32_t atom, int32_t c) { return d->atom[types[atom]][c]; }

// Harmonic mean of two exponents.
double pair_exponent(double x, double y) { return 2.0 * x * y / (x + y); }

// Reference distance of two radii.
double pair_reference(double p, double q) {
  // The result lies halfway between the arithmetic and harmonic means: radii 1 and 3 give 2 - 4/16
  // = 1.75, and equal radii give that radius. A zero sum returns 0 to avoid dividing by zero.
  const double s = p + q;
  return s == 0.0 ? 0.0 : s / 2.0 - (p - q) * (p - q) / (4.0 * s);
}

double distance(const double* X, int32_t p, int32_t q) {
  double s = 0.0;
  for (int c = 0; c < 3; ++c) {
    const double d = X[3 * p + c] - X[3 * q + c];
    s += d * d;
  }
  return std::sqrt(s);
}

// Per-pair quantities of one term family, N x N tables: exponent, factor
// exp(alpha R), cut-off and whether the kernel's bond weight is non-zero
// (a term with a zero bond weight gives exactly zero blocks and is skipped).
struct PairTable {
  // The tables are symmetric in p and q. Diagonal entries stay zero and not live, so an atom never
  // forms a term with itself.
  int32_t n = 0;
  std::vector<double> alpha, factor, cutoff;
  std::vector<char> live;
  int64_t at(int32_t p, int32_t q) const { return static_cast<int64_t>(p) * n + q; }
};

// Evaluates all pairs once, so the three- and four-atom loops only look values up. Each term
// family needs its own table because exponent column, cut-off column and offset differ.
PairTable pair_table(const double* X, const int32_t* types, const Mm0Data* d, int32_t n, int32_t exponent_col,
                     int32_t cutoff_col, double offset) {
  PairTable t;
  t.n = n;
  const size_t size = static_cast<size_t>(n) * n;
  t.alpha.assign(size, 0.0);
  t.factor.assign(size, 0.0);
  t.cutoff.assign(size, 0.0);
  t.live.assign(size, 0);
  for (int32_t p = 0; p < n; ++p)
    for (int32_t q = 0; q < n; ++q) {
      if (p == q) continue;
      const int64_t k = t.at(p, q);
      // The two exponents must not sum to zero, because pair_exponent divides by their sum.
      t.alpha[k] = pair_exponent(column(d, types, p, exponent_col), column(d, types, q, exponent_col));
      const double R = pair_reference(column(d, types, p, kRa), column(d, types, q, kRa));
      // The kernels receive only the exponent and cut-off, so the callers multiply this factor
      // into the prefactor themselves. An exponent of 2 with R = 1.5 gives exp(3), about 20.1.
      t.factor[k] = std::exp(t.alpha[k] * R);
      // Mean of the two column values plus the family's offset: 1.7 and 1.5 with offset 0.4 give
      // 2.0.
      t.cutoff[k] = (column(d, types, p, cutoff_col) + column(d, types, q, cutoff_col)) / 2.0 + offset;
      // The test uses the same exponent and cut-off that the block kernels get later. Changing one
      // without the other could drop terms that are not zero.
      t.live[k] = mm0_bond_weight(distance(X, p, q), t.alpha[k], t.cutoff[k]) != 0.0;
    }
  return t;
}

// Adds the blocks of one term, stored as a lower triangle by rows: 11, 21, 22, 31, 32, 33 and so
// on. Three atoms use 6 blocks and four use 10. The order of atoms must be the order in which the
// kernel received their coordinates.
void add_blocks(double* H, const double* const* blocks, double x, const int32_t* atoms, int32_t count) {
  int32_t k = 0;
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = 0; j <= i; ++j, ++k) {
      // Diagonal blocks are symmetric and take the six-element form. The others are full 3x3
      // blocks, so the order of the two atom indices matters.
      if (i == j) mm0_hess_add_sym_block_scaled(H, blocks[k], x, atoms[i], atoms[i]);
      else mm0_hess_add_block_scaled(H, blocks[k], x, atoms[j], atoms[i]);
    }
}

}  // namespace

// ----------------------------------------------------------- harmonic model
void mm0_harmonic_add_bond_terms(double* H, const double* X, const int32_t* types, const Mm0Data* model,
                                 int32_t n) {
  // For bonds the radius column serves both as reference distance and as cut-off, with the first
  // offset added to the latter.
  const PairTable t = pair_table(X, types, model, n, kA0, kRa, model->r0[0]);
  for (int32_t p = 1; p < n; ++p)
    for (int32_t q = 0; q < p; ++q) {
      const int64_t k = t.at(p, q);
      if (!t.live[k]) continue;
      const double f = column(model, types, p, kCq) * column(model, types, q, kCq) * t.factor[k];
      double B[6];
      // One block describes the pair; adding it with +f on both diagonals and -f between them
      // makes a rigid shift of the two atoms cost nothing.
      mm0_build_hess_bond_block(B, X + 3 * q, X + 3 * p, t.alpha[k], t.cutoff[k]);
      mm0_hess_add_sym_block_scaled(H, B, f, p, p);
      mm0_hess_add_sym_block_scaled(H, B, f, q, q);
      mm0_hess_add_sym_block_scaled(H, B, -f, p, q);
    }
}

// Runs over every centre c and each unordered pair of outer atoms, b < a, so an angle is counted
// once per centre. Both arms must be live, which prunes the cubic loop.
void mm0_harmonic_add_angle_terms(double* H, const double* X, const int32_t* types, const Mm0Data* model,
                                  int32_t n) {
  const PairTable t = pair_table(X, types, model, n, kA1, kRa, model->r0[1]);
  double b11[6], b21[9], b22[6], b31[9], b32[9], b33[6];
  const double* blocks[6] = {b11, b21, b22, b31, b32, b33};
  for (int32_t c = 0; c < n; ++c)
    for (int32_t a = 0; a < n; ++a) {
      if (a == c || !t.live[t.at(a, c)]) continue;
      for (int32_t b = 0; b < a; ++b) {
        if (b == c || !t.live[t.at(b, c)]) continue;
        // The centre's parameter enters squared in the prefactor, once for each of the two arms.
        const double hc = column(model, types, c, kH11);
        const double S = column(model, types, a, kH11) * column(model, types, b, kH11) * hc * hc *
                         t.factor[t.at(b, c)] * t.factor[t.at(a, c)];
        mm0_build_hess_angle_blocks(b11, b21, b22, b31, b32, b33, X + 3 * b, X + 3 * a, X + 3 * c,
                                    t.alpha[t.at(b, c)], t.alpha[t.at(a, c)], t.cutoff[t.at(b, c)],
                                    t.cutoff[t.at(a, c)]);
        const int32_t atoms[3] = {b, a, c};
        add_blocks(H, blocks, S, atoms, 3);
      }
    }
}

// Adds two families of four-atom terms: a centre with three outer atoms, then chains over a
// central bond. Both use the same exponent column and offset, but the out-of-plane table takes its
// cut-offs from kRa and the torsion table from kR0.
void mm0_harmonic_add_oop_torsion_terms(double* H, const double* X, const int32_t* types, const Mm0Data* model,
                                        int32_t n) {
  const PairTable o = pair_table(X, types, model, n, kA2, kRa, model->r0[2]);
  const PairTable t = pair_table(X, types, model, n, kA2, kR0, model->r0[2]);
  // Scratch space for the ten blocks of four atoms, reused by both loops. Each kernel call must
  // fill it and add_blocks must consume it before the next call.
  double b[10][9];
  const double* blocks[10];
  for (int k = 0; k < 10; ++k) blocks[k] = b[k];
  for (int32_t c = 0; c < n; ++c) {
    const double hc = column(model, types, c, kH22);
    for (int32_t a = 0; a < n; ++a) {
      if (a == c || !o.live[o.at(a, c)]) continue;
      // The ordering j < k < a visits each set of three outer atoms once per centre; four live
      // neighbours give 4 terms.
      for (int32_t k = 0; k < a; ++k) {
        if (k == c || !o.live[o.at(k, c)]) continue;
        for (int32_t j = 0; j < k; ++j) {
          if (j == c || !o.live[o.at(j, c)]) continue;
          // The centre's parameter appears cubed, one factor for each of its three arms.
          const double f = column(model, types, j, kH22) * column(model, types, k, kH22) *
                           column(model, types, a, kH22) * hc * hc * hc * o.factor[o.at(j, c)] *
                           o.factor[o.at(k, c)] * o.factor[o.at(a, c)];
          mm0_build_hess_oop_blocks(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], X + 3 * j,
                                    X + 3 * k, X + 3 * a, X + 3 * c, o.alpha[o.at(j, c)], o.alpha[o.at(k, c)],
                                    o.alpha[o.at(a, c)], o.cutoff[o.at(j, c)], o.cutoff[o.at(k, c)],
                                    o.cutoff[o.at(a, c)]);
          const int32_t atoms[4] = {j, k, a, c};
          add_blocks(H, blocks, f, atoms, 4);
        }
      }
    }
  }
  // The central bond is taken once, with C < B. The outer atoms run over all indices because tt is
  // bound to B and j to C, so each chain j-C-B-tt occurs once and needs no halving.
  for (int32_t B = 1; B < n; ++B)
    for (int32_t C = 0; C < B; ++C) {
      if (!t.live[t.at(C, B)]) continue;
      const double hB = column(model, types, B, kH33), hC = column(model, types, C, kH33);
      for (int32_t tt = 0; tt < n; ++tt) {
        if (tt == B || tt == C || !t.live[t.at(tt, B)]) continue;
        for (int32_t j = 0; j < n; ++j) {
          // Excluding j == tt rules out three-membered rings, where both ends of the chain would
          // be the same atom.
          if (j == B || j == C || j == tt || !t.live[t.at(j, C)]) continue;
          // Each of the three bonds brings the parameters of its two ends, so the inner atoms
          // enter squared and the outer ones once.
          const double f = column(model, types, j, kH33) * column(model, types, tt, kH33) * hC * hC * hB * hB *
                           t.factor[t.at(j, C)] * t.factor[t.at(tt, B)] * t.factor[t.at(C, B)];
          mm0_build_hess_torsion_blocks(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], X + 3 * j,
                                        X + 3 * tt, X + 3 * C, X + 3 * B, t.alpha[t.at(j, C)],
                                        t.alpha[t.at(tt, B)], t.alpha[t.at(C, B)], t.cutoff[t.at(j, C)],
                                        t.cutoff[t.at(tt, B)], t.cutoff[t.at(C, B)]);
          const int32_t atoms[4] = {j, tt, C, B};
          add_blocks(H, blocks, f, atoms, 4);
        }
      }
    }
}

void mm0_evaluate_harmonic_model(double* energy_out, double* dipole_out, double* gradient_out,
                                 double* polarizability_out, double* dipole_derivatives_out, double* hessian_out,
                                 const double* coordinates, const int32_t* atomic_numbers, const Mm0Data* model,
                                 int32_t atom_count, int32_t print_flag) {
  const int32_t n = atom_count;
  // Size of the packed lower triangle of a 3N x 3N matrix: 3 atoms give 9 * 10 / 2 = 45. The
  // 64-bit type keeps the product from overflowing for large systems.
  const int64_t n3 = 3 * static_cast<int64_t>(n), packed = n3 * (n3 + 1) / 2;
  *energy_out = 0.0;
  if (dipole_out) vec_fill(dipole_out, 0.0, 3);
  if (gradient_out) vec_fill(gradient_out, 0.0, n3);
  if (polarizability_out) vec_fill(polarizability_out, 0.0, 6);
  if (dipole_derivatives_out) vec_fill(dipole_derivatives_out, 0.0, 3 * n3);
  // The Hessian is the only quantity this model computes; without it the zeros above are the whole
  // answer and nothing is printed.
  if (!hessian_out) return;
  // The term functions only add to the Hessian, so it has to be cleared before the first of them.
  vec_fill(hessian_out, 0.0, packed);
  // At least one element is allocated, so data() has storage behind it even without atoms.
  std::vector<int32_t> types(n > 0 ? n : 1);
  mm0_assign_types(types.data(), nullptr, nullptr, atomic_numbers, nullptr, model, n);
  mm0_harmonic_add_bond_terms(hessian_out, coordinates, types.data(), model, n);
  mm0_harmonic_add_angle_terms(hessian_out, coordinates, types.data(), model, n);
  mm0_harmonic_add_oop_torsion_terms(hessian_out, coordinates, types.data(), model, n);
  if (!print_flag) return;
  std::printf("H:\n");
  vec_print_matrix(hessian_out, static_cast<int32_t>(n3), 0, 0);
  std::vector<double> copy(packed), V(n3 * n3), e(n3);
  // The eigenvalue routine works on a copy, so the caller's Hessian is kept as computed.
  vec_copy(copy.data(), hessian_out, packed);
  la_jacobi_eigen(copy.data(), V.data(), e.data(), static_cast<int32_t>(n3), 0);
  std::printf(" h:\n");
  vec_print_matrix(e.data(), 1, -static_cast<int32_t>(n3), 0);
  std::printf(" C:\n");
  vec_print_matrix(V.data(), static_cast<int32_t>(n3), static_cast<int32_t>(n3), 0);
}

// --------------------------------------------------------------- pair model
void mm0_pair_switch(double* value, double* gradient, double* hessian, const double* x1, const double* x2,
                     double r0, double a, double rc) {
  double d[3];
  for (int c = 0; c < 3; ++c) d[c] = x1[c] - x2[c];
  const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  double f = 0.0, f1 = 0.0, f2 = 0.0;
  // A reference distance of zero or less switches the term off: value and radial derivatives stay
  // zero, and the block routine below is still called with them.
  if (r0 > 0.0) mm0_radial_double_exp(&f, gradient ? &f1 : nullptr, &f2, r, a, r0, rc);
  *value = f;
  mm0_pair_blocks(gradient, hessian, d, r, f1, f2);
}

namespace {

double bond_order(const double* X, const int32_t* types, const Mm0Data* d, int32_t i, int32_t j) {
  const int32_t ti = types[i], tj = types[j];
  // Sorting the types gives both atom orders the same row of the packed type-pair table; types 3
  // and 1 map to 3 * 4 / 2 + 1 = 7.
  const int32_t hi = ti > tj ? ti : tj, lo = ti > tj ? tj : ti;
  const double* bo = d->bo[hi * (hi + 1) / 2 + lo];
  const double rc = (d->atom[ti][kR0] + d->atom[tj][kR0]) / 2.0;
  double b0, b1;
  // The first two row entries are reference distance and exponent of the single-weight term, the
  // next two those of the other. Both share the same cut-off.
  mm0_pair_switch(&b0, nullptr, nullptr, X + 3 * i, X + 3 * j, bo[0], bo[1], rc);
  mm0_pair_switch(&b1, nullptr, nullptr, X + 3 * i, X + 3 * j, bo[2], bo[3], rc);
  return b0 + 2.0 * b1;
}

}  // namespace

// Fills the strict lower triangle for all pairs, without using a neighbour table. The output needs
// n (n - 1) / 2 elements; the pair i = 3, j = 1 goes to position 4.
void mm0_pair_bond_orders(double* pair_values, const double*, const double* coordinates, const int32_t* types,
                          const Mm0Data* model, int32_t n) {
  for (int32_t i = 1; i < n; ++i)
    for (int32_t j = 0; j < i; ++j)
      pair_values[static_cast<int64_t>(i) * (i - 1) / 2 + j] = bond_order(coordinates, types, model, i, j);
}

// Sums the bond orders from the neighbour table onto both atoms of each pair, so pairs outside the
// table contribute nothing.
void mm0_atom_valences(double* valences, const double* coordinates, const int32_t* types,
                       const int32_t* neighbours, const Mm0Data* model, int32_t width, int32_t n) {
  vec_fill(valences, 0.0, n);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t* row = neighbours + static_cast<int64_t>(width) * i;
    // A row ends at its first negative index or, when full, after width entries.
    for (int32_t s = 0; s < width && row[s] >= 0; ++s) {
      const int32_t j = row[s];
      // A pair is handled only from the row of its higher-numbered atom, so the table must list it
      // there. Without this test, pairs listed in both rows would count twice.
      if (j >= i) continue;
      const double b = bond_order(coordinates, types, model, i, j);
      valences[i] += b;
      valences[j] += b;
    }
  }
}

void mm0_evaluate_pair_model(double* energy_out, double* dipole_out, double* gradient_out,
                             double* polarizability_out, double* dipole_derivatives_out, double* hessian_out,
                             double* esp_values_out, double* esp_response_out, const double*,
                             double* multipoles_out, double* pair_values_out, const double*,
                             const double* coordinates, const int32_t* atomic_numbers, const char* type_names,
                             const int32_t*, const int32_t*, const Mm0Data* model, int32_t, int32_t,
                             int32_t atom_count, int32_t esp_count, int32_t print_flag) {
  const int32_t n = atom_count;
  const int64_t N = n, n3 = 3 * N;
  std::vector<int32_t> types(n > 0 ? n : 1);
  mm0_assign_types(types.data(), nullptr, nullptr, atomic_numbers, type_names, model, n);
  // The first call passes no output arrays and only returns the row width needed; the second fills
  // a table of that width.
  const int32_t w = mm0_build_neighbour_table(nullptr, nullptr, nullptr, nullptr, coordinates, types.data(), model,
                                              0, 0, n);
  // The -1 fill marks unused slots, which is what ends a row in mm0_atom_valences. A width of zero
  // still allocates storage, and the valences then stay zero.
  std::vector<int32_t> neighbours(static_cast<size_t>(w > 0 ? w : 1) * (n > 0 ? n : 1), -1);
  if (w > 0)
    mm0_build_neighbour_table(neighbours.data(), nullptr, nullptr, nullptr, coordinates, types.data(), model, w,
                              0, n);
  std::vector<double> valences(n > 0 ? n : 1);
  mm0_atom_valences(valences.data(), coordinates, types.data(), neighbours.data(), model, w, n);
  if (print_flag) {
    std::printf(" c:\n");
    vec_print_matrix(valences.data(), n, -1, 0);
  }
  if (pair_values_out) mm0_pair_bond_orders(pair_values_out, nullptr, coordinates, types.data(), model, n);
  *energy_out = 0.0;
  // The remaining outputs are optional and set to zero, so callers that treat all models alike
  // read defined values.
  if (dipole_out) vec_fill(dipole_out, 0.0, 3);
  if (gradient_out) vec_fill(gradient_out, 0.0, n3);
  if (polarizability_out) vec_fill(polarizability_out, 0.0, 6);
  if (dipole_derivatives_out) vec_fill(dipole_derivatives_out, 0.0, 3 * n3);
  if (hessian_out) vec_fill(hessian_out, 0.0, n3 * (n3 + 1) / 2);
  if (multipoles_out) vec_fill(multipoles_out, 0.0, 16 * N);
  if (esp_values_out) vec_fill(esp_values_out, 0.0, esp_count);
  // Packed triangle over the ESP points, 6 elements for 3 points; the cast comes before the
  // product so that it is formed in 64 bits.
  if (esp_response_out) vec_fill(esp_response_out, 0.0, static_cast<int64_t>(esp_count) * (esp_count + 1) / 2);
}

}  // namespace kelvane
