// Term families of the full MM0 model: pair terms, angle terms and fluxes,
// centre and torsion terms and fluxes, the c6 sum and the bond curves.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "mm/mm0_data.h"
#include "mm/mm0_full.h"
#include "mm/mm0_kernels.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Adds the energies, coordinate gradients and Hessian blocks of pairs, angles, centre terms and
// torsions, and spreads the term values over the atoms as charge-like shares. Enumerators walk the
// neighbour lists, turn an atom type and bond value into a local number, combine local numbers
// into a key that selects a parameter row, and hand the result of a shared kernel to a callback.
// The first half walks fixed-width neighbour rows; the mm0_par functions walk offset lists and
// treat only centres owned by this node, so with several nodes their outputs are partial sums.
// Results are mostly added to the caller's arrays, so what those hold beforehand stays in the sum.
constexpr double kTwoPi = 6.283185307179586476925286766559;

// Atom-row columns.
constexpr int32_t kAtomCq = 2, kAtomC6 = 3, kAtomA0 = 10, kAtomR0 = 23;
// Bond-row columns (doubles; the ints kvb, keb follow the 15 doubles).
constexpr int32_t kBondRo = 1, kBondAr = 2, kBondB0 = 3, kBondRoo = 6, kBondAoo = 7, kBondQb = 8, kBondRq0 = 9,
                  kBondAq0 = 10, kBondQ0r = 11;
// Angle rows: eight coefficients, then the section's own columns.
constexpr int32_t kUcDus = 8, kUcCus = 9, kQcDqs = 8, kQcBiqc = 10, kQcBkqc = 11, kQcBjqc = 12;
// Centre and torsion rows.
constexpr int32_t kUtCut = 2, kUzBuz = 8, kUzCuz = 9, kUzDuz = 10;

// Reads an int packed behind the doubles of a row. The offset is in bytes, and memcpy avoids
// reading a double's storage through an int pointer, which the aliasing rules forbid.
int32_t row_int(const double* row, int32_t byte) {
  int32_t v;
  std::memcpy(&v, reinterpret_cast<const char*>(row) + byte, 4);
  return v;
}
// Fifteen doubles fill bytes 0 to 119, so kvb sits at 120 and keb at 124. A change in the number
// of doubles moves this offset.
int32_t bond_keb(const double* row) { return row_int(row, 124); }
// Byte 104 is 13 * 8, the start of the fourteenth double slot, which holds an int flag here and
// not a coefficient.
bool angle_present(const double* row) { return row_int(row, 104) != 0; }
// Byte 24 follows three doubles, so the flag takes the fourth slot of a centre row.
bool centre_present(const double* row) { return row_int(row, 24) != 0; }
// Byte 88 follows eleven doubles, so the flag takes the twelfth slot of a torsion row.
bool torsion_present(const double* row) { return row_int(row, 88) != 0; }

// The type-pair rows form a lower triangle stored by the larger type, so the order of a and b does
// not matter. Types 1 and 3 give 3 * 4 / 2 + 1 = row 7 either way.
const double* type_pair_row(const Mm0Data* d, int32_t a, int32_t b) {
  const int32_t hi = a > b ? a : b, lo = a > b ? b : a;
  return d->bond[hi * (hi + 1) / 2 + lo];
}

// Local number of a bond of value v to a partner of type `partner`, seen
// from type `own`; -1 when none.
int32_t local_number(const Mm0Data* d, int32_t v, int32_t partner, int32_t own) {
  // The range test keeps the lookup inside the block of 64 entries that the table reserves for one
  // pair of types.
  if (v < 0 || v >= kMm0BondValues) return -1;
  // The table is directional: swapping partner and own reads another entry. A bond therefore has a
  // local number at each of its ends, and the two need not agree.
  return d->local_bond_index[v + 64 * (partner + d->type_count * own)];
}

// The bond row of a listed partner (value v, local number l seen from the
// own type): the type-pair row for v = 0, else the variant row; null when
// there is none.
const double* listed_bond_row(const Mm0Data* d, int32_t v, int32_t l, int32_t own, int32_t partner) {
  // Value 0 ignores l, so a caller that needs a valid local number for a non-bonded partner must
  // test it separately.
  if (v == 0) return type_pair_row(d, own, partner);
  if (l < 0) return nullptr;
  // Variants are found per own type, with room for 32 local numbers each; a larger l would run
  // into the entries of the next type.
  const int32_t J = d->bond_variant_row[l + 32 * own];
  if (J < 0) return nullptr;
  const int32_t G = d->type_count;
  // Variant rows follow the G * (G + 1) / 2 type-pair rows in the same table. With G = 4 the pairs
  // take rows 0 to 9 and variant J = 0 is row 10.
  return d->bond[G * (G + 1) / 2 + J];
}

// Harmonic mean of the two atom values: 2 and 6 give 24 / 8 = 3. The sum must not be zero, since
// two zeros would give 0 / 0, a NaN.
double pair_exponent(const Mm0Data* d, int32_t ti, int32_t tj) {
  const double ai = d->atom[ti][kAtomA0], aj = d->atom[tj][kAtomA0];
  return 2.0 * ai * aj / (ai + aj);
}
double mean_radius(const Mm0Data* d, int32_t ti, int32_t tj) {
  return 0.5 * (d->atom[ti][kAtomR0] + d->atom[tj][kAtomR0]);
}

// Energy of one non-harmonic pair with its gradient with respect to the first
// position and its packed Hessian block (g, h null: value only). Factors that
// are exactly zero (zero coefficients, or beyond a positive cut-off with a
// positive exponent) are skipped; the dispersion tail is always kept.
double pair_terms(double* g, double* h, const double* xj, const double* xi, const double* row, double cqq,
                  double c66, double a, double rc, int32_t nv) {
  double e = 0.0, ek, gk[3], hk[6];
  // The blocks are cleared first because the terms below are added to them and may be skipped one
  // by one; a pair with no active term still returns valid zeros.
  if (g) for (int c = 0; c < 3; ++c) g[c] = 0.0;
  if (h) for (int c = 0; c < 6; ++c) h[c] = 0.0;
  double r2 = 0.0;
  for (int c = 0; c < 3; ++c) r2 += (xj[c] - xi[c]) * (xj[c] - xi[c]);
  // Comparing squares saves a root. A pair exactly at rc counts as beyond, and rc <= 0 switches
  // the cut-off off.
  const bool beyond = rc > 0.0 && r2 >= rc * rc;
  // Adds the last kernel result with factor s. It reads ek, gk and hk, so it must directly follow
  // the kernel call that filled them.
  auto add = [&](double s) {
    e += s * ek;
    if (g) for (int c = 0; c < 3; ++c) g[c] += s * gk[c];
    if (h) for (int c = 0; c < 6; ++c) h[c] += s * hk[c];
  };
  if (cqq != 0.0 && !(beyond && a > 0.0)) {
    mm0_kernel_shielded_coulomb(&ek, g ? gk : nullptr, h ? hk : nullptr, xj, xi, a, rc, nv, 0);
    add(-cqq);
  }
  // Points at three consecutive coefficients, columns 3 to 5 of the bond row. The term is dropped
  // only when the three are zero together.
  const double* c = row + kBondB0;
  if ((c[0] != 0.0 || c[1] != 0.0 || c[2] != 0.0) && !(beyond && row[kBondAr] > 0.0)) {
    mm0_kernel_sech_bond(&ek, g ? gk : nullptr, h ? hk : nullptr, xj, xi, c, row[kBondAr], row[kBondRo], rc);
    add(1.0);
  }
  // A caller that passes c66 = 0 turns this term off, as mm0_par_pair_terms does.
  if (c66 != 0.0) {
    mm0_kernel_damped_dispersion(&ek, g ? gk : nullptr, h ? hk : nullptr, xj, xi, a, rc);
    add(-c66);
  }
  return e;
}

// Adds a pair's gradient block (with respect to atom j) and Hessian block.
void add_pair(double* gradient, double* hessian, const double* g, const double* h, int32_t i, int32_t j) {
  // The pair energy depends only on the difference of the positions, so atom i receives exactly
  // the opposite of atom j's gradient and the total over both stays zero.
  for (int c = 0; c < 3; ++c) {
    gradient[3 * j + c] += g[c];
    gradient[3 * i + c] -= g[c];
  }
  if (!hessian) return;
  // For the same reason the second derivatives are +h on both diagonal blocks and -h between the
  // atoms; one packed block of 6 numbers describes the whole pair.
  mm0_hess_add_sym_block_scaled(hessian, h, 1.0, j, j);
  mm0_hess_add_sym_block_scaled(hessian, h, 1.0, i, i);
  mm0_hess_add_sym_block_scaled(hessian, h, -1.0, i, j);
}

// ------------------------------------------------------------------ angles
// One accepted angle k-i-j with the kernel value, gradient blocks (k, j, i)
// and Hessian blocks in kernel order (kk, jk, jj, ik, ij, ii).
struct Angle {
  int32_t i, j, k;
  // Either +1 or -1, telling which arm comes first in the type order. The flux functions use it so
  // that the shares follow the atoms and not their order in the list.
  double sigma;
  // Borrowed pointer into the parameter table of the model, which must outlive the angle.
  const double* row;
  double V;
  double g[9];
  // Three symmetric diagonal blocks of 6 numbers and three full off-diagonal blocks of 9 make 18 +
  // 27 = 45.
  double h[45];
};

// The kernel of the angle a.k-a.i-a.j with the arm rows of (i, k) and (i, j).
void angle_kernel(Angle* a, const double* coordinates, const int32_t* types, const double* arm_k,
                  const double* arm_j, const Mm0Data* d, int32_t level) {
  // Levels are cumulative: the Hessian level fills the gradient as well. Below the needed level
  // the arrays keep old contents, so callers must not read them.
  double* g = level >= 1 ? a->g : nullptr;
  double* h = level >= 2 ? a->h : nullptr;
  const int32_t ti = types[a->i];
  // Each block pointer is tested on its own because an offset from a null pointer would not be
  // null and the kernel would take it as an output. The Hessian offsets 0, 6, 15, 21, 30 and 39
  // follow from the block sizes 6, 9, 6, 9, 9 and 6.
  mm0_kernel_angle(&a->V, g, g ? g + 3 : nullptr, g ? g + 6 : nullptr, h, h ? h + 6 : nullptr, h ? h + 15 : nullptr,
                   h ? h + 21 : nullptr, h ? h + 30 : nullptr, h ? h + 39 : nullptr,
                   coordinates + 3 * static_cast<int64_t>(a->k), coordinates + 3 * static_cast<int64_t>(a->j),
                   coordinates + 3 * static_cast<int64_t>(a->i), a->row, arm_k[kBondAoo], arm_j[kBondAoo],
                   arm_k[kBondRoo], arm_j[kBondRoo], mean_radius(d, ti, types[a->k]), mean_radius(d, types[a->j], ti));
}

// Calls f(angle) for every accepted angle of `table` (rows of 14 doubles).
// level: 0 value, 1 with gradient blocks, 2 with Hessian blocks.
template <class F>
void for_each_angle(const double (*table)[14], const double* coordinates, const int32_t* types,
                    const int32_t* neighbours, const int32_t* neighbour_values, const Mm0Data* d, int32_t w,
                    int32_t n, int32_t level, F&& f) {
  // One object is reused for the whole walk, so a callback that wants to keep an angle has to copy
  // it.
  Angle a;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t ti = types[i];
    const int32_t* row = neighbours + static_cast<int64_t>(w) * i;
    const int32_t* vrow = neighbour_values + static_cast<int64_t>(w) * i;
    // A row ends at its first negative entry or at width w. Slot p starts at 1 and s stays below
    // p, so an unordered pair of arms is met once: three neighbours give the slot pairs (1,0),
    // (2,0) and (2,1).
    for (int32_t p = 1; p < w && row[p] >= 0; ++p) {
      const int32_t j = row[p], vj = vrow[p], tj = types[j];
      const int32_t lj = local_number(d, vj, tj, ti);
      const double* arm_j = lj >= 0 ? listed_bond_row(d, vj, lj, ti, tj) : nullptr;
      if (!arm_j) continue;
      for (int32_t s = 0; s < p; ++s) {
        const int32_t k = row[s], vk = vrow[s], tk = types[k];
        const int32_t lk = local_number(d, vk, tk, ti);
        if (lk < 0) continue;
        const double* arm_k = listed_bond_row(d, vk, lk, ti, tk);
        if (!arm_k) continue;
        // The first arm's number varies fastest, and local numbers must stay below 32 for the key
        // index to be unique. With ti = 0, lj = 2 and lk = 5 the index is 5 + 32 * 2 = 69.
        const int32_t key = d->angle_key[lk + 32 * (lj + 32 * ti)];
        if (key < 0 || !angle_present(table[key])) continue;
        a.i = i, a.j = j, a.k = k;
        a.row = table[key];
        // The arms are compared by type and then by bond value. Types tj = 2 and tk = 1 give +1;
        // two arms equal in both fall to -1.
        a.sigma = (tj > tk || (tj == tk && vj > vk)) ? 1.0 : -1.0;
        // The callback runs twice per angle. In this first call only the atoms, row and sigma are
        // set, while V, g and h still belong to an earlier angle, so the callback may decide on
        // the former alone.
        if (!f(a, false)) continue;  // a pre-test before the kernel (limits)
        angle_kernel(&a, coordinates, types, arm_k, arm_j, d, level);
        // The return value counts only in the first call; here the callback is used for its
        // effect.
        f(a, true);
      }
    }
  }
}

// Shares w (of k, j, i) of one angle value: the modes common to the flux
// families.
struct FluxOutputs {
  double* gradient;
  double* hessian;
  // One factor per atom. The gradient and Hessian are those of the weighted sum of the increments,
  // and without weights add_flux leaves both untouched.
  const double* weights;
  double* increments;
  // One matrix of 3n rows and n columns per set, sets stored one after another; a row is a
  // coordinate and a column the atom whose increment is differentiated.
  double* response;
  // Optional per-atom factors, n for each of nrhs sets. Null means one set with the factor 1.
  const double* rhs;
  int32_t nrhs;
  int32_t n;
};

// The output modes are independent and a null pointer turns one off. The share order k, j, i must
// match both the gradient blocks and the atoms array below.
void add_flux(const FluxOutputs& o, const Angle& a, const double* share) {
  const int32_t atoms[3] = {a.k, a.j, a.i};
  if (o.increments)
    for (int t = 0; t < 3; ++t) o.increments[atoms[t]] += share[t] * a.V;
  if (o.weights) {
    double s = 0.0;
    // The shares do not depend on the coordinates, so the weighted sum of the three increments is
    // s * V and its derivatives are just s times those of V. With shares 0, 0, 1 this leaves the
    // weight of the centre atom.
    for (int t = 0; t < 3; ++t) s += share[t] * o.weights[atoms[t]];
    if (o.gradient)
      for (int b = 0; b < 3; ++b)
        for (int c = 0; c < 3; ++c) o.gradient[3 * atoms[b] + c] += s * a.g[3 * b + c];
    if (o.hessian) mm0_hess_add_kernel_blocks(o.hessian, a.h, s, atoms, 3);
  }
  if (o.response) {
    const int64_t N = o.n, size = 3 * N * N;
    const int32_t sets = o.rhs ? o.nrhs : 1;
    for (int32_t r = 0; r < sets; ++r) {
      double* M = o.response + r * size;
      for (int t = 0; t < 3; ++t) {
        const double wt = share[t] * (o.rhs ? o.rhs[r * N + atoms[t]] : 1.0);
        if (wt == 0.0) continue;
        // Row 3 * atom + c, column the receiving atom. With N = 10, the y coordinate of atom 2 and
        // receiving atom 4 the element is (3 * 2 + 1) * 10 + 4 = 74.
        for (int b = 0; b < 3; ++b)
          for (int c = 0; c < 3; ++c) M[(3 * static_cast<int64_t>(atoms[b]) + c) * N + atoms[t]] += wt * a.g[3 * b + c];
      }
    }
  }
}

int32_t flux_level(const FluxOutputs& o) {
  if (o.hessian) return 2;
  return (o.gradient || o.response) ? 1 : 0;
}

// ------------------------------------------------------- centres, torsions
// The out-of-plane (torsion = false) or torsion kernel of the atoms P1..P4
// with the bond rows of the three bonds, each from its centre atom to
// atoms[b] (g, h null: value only).
void four_atom_kernel(double* e, double* g, double* h, bool torsion, const double* row, const int32_t* atoms,
                      const double* const* bonds, const int32_t* centres, const double* coordinates,
                      const int32_t* types, const Mm0Data* d) {
  // Hessian blocks in the kernels' order: 11, 21, 22, 31, 32, 33, 41, 42, 43, 44.
  static constexpr int kOff[10] = {0, 6, 15, 21, 30, 39, 45, 54, 63, 72};
  auto X = [&](int32_t a) { return coordinates + 3 * static_cast<int64_t>(a); };
  // Three groups of three in bond order: the kBondAoo values, the kBondRoo values and the mean
  // radii. Bond b must lead to atoms[b], since the third group takes its types from that pairing.
  double rad[9];
  for (int b = 0; b < 3; ++b) {
    rad[b] = bonds[b][kBondAoo];
    rad[3 + b] = bonds[b][kBondRoo];
    rad[6 + b] = mean_radius(d, types[centres[b]], types[atoms[b]]);
  }
  // Both kernels share one signature, so the choice is a function pointer and the long argument
  // list is written once.
  auto kernel = torsion ? mm0_kernel_torsion : mm0_kernel_out_of_plane;
  kernel(e, g, g ? g + 3 : nullptr, g ? g + 6 : nullptr, g ? g + 9 : nullptr, h, h ? h + kOff[1] : nullptr,
         h ? h + kOff[2] : nullptr, h ? h + kOff[3] : nullptr, h ? h + kOff[4] : nullptr, h ? h + kOff[5] : nullptr,
         h ? h + kOff[6] : nullptr, h ? h + kOff[7] : nullptr, h ? h + kOff[8] : nullptr, h ? h + kOff[9] : nullptr,
         X(atoms[0]), X(atoms[1]), X(atoms[2]), X(atoms[3]), row, rad[0], rad[1], rad[2], rad[3], rad[4], rad[5],
         rad[6], rad[7], rad[8]);
}

// Calls f(value, gradient blocks, Hessian blocks, atoms P1..P4, row, sigma)
// for every accepted centre term (torsion = false) or torsion of the table.
template <class Row, class F>
void for_each_four_atom_term(bool torsion, const Row* table, bool prune, const double* coordinates,
                             const int32_t* types, const int32_t* neighbours, const int32_t* neighbour_values,
                             const Mm0Data* d, int32_t w, int32_t n, int32_t level, F&& f) {
  // The largest number of non-bonded arms a term may have when prune is set. With a limit of 1,
  // the values 0, 0, 2 count two zeros and the term is dropped.
  const int32_t zero_max = torsion ? d->torsion_zero_max : d->centre_zero_max;
  // Four gradient blocks of 3 make 12; four diagonal blocks of 6 and six off-diagonal blocks of 9
  // make 24 + 54 = 78.
  double e, g[12], h[78];
  double* gp = level >= 1 ? g : nullptr;
  double* hp = level >= 2 ? h : nullptr;
  auto call = [&](const double* row, const int32_t* atoms, const double* const* bonds, const int32_t* centres,
                  double sigma) {
    four_atom_kernel(&e, gp, hp, torsion, row, atoms, bonds, centres, coordinates, types, d);
    // The arrays are passed even when the level left them unfilled, so f must not test them for
    // null; it has to know the level it asked for.
    f(e, g, h, atoms, row, sigma);
  };
  for (int32_t i = 0; i < n; ++i) {
    const int32_t ti = types[i];
    const int32_t* row = neighbours + static_cast<int64_t>(w) * i;
    const int32_t* vrow = neighbour_values + static_cast<int64_t>(w) * i;
    if (!torsion) {
      // The slots satisfy sl < sk < sj, so a set of three neighbours is visited once, with its
      // members in list order.
      for (int32_t sj = 0; sj < w && row[sj] >= 0; ++sj)
        for (int32_t sk = 0; sk < sj; ++sk)
          for (int32_t sl = 0; sl < sk; ++sl) {
            const int32_t nj = row[sj], nk = row[sk], nl = row[sl];
            const int32_t vj = vrow[sj], vk = vrow[sk], vl = vrow[sl];
            if (prune && (vj == 0) + (vk == 0) + (vl == 0) > zero_max) continue;
            const int32_t lj = local_number(d, vj, types[nj], ti), lk = local_number(d, vk, types[nk], ti),
                          ll = local_number(d, vl, types[nl], ti);
            if (lj < 0 || lk < 0 || ll < 0) continue;
            // The key depends on the slot order, with the lowest slot l varying fastest. The atoms
            // and bonds arrays below use the same order l, k, j.
            const int32_t key = d->centre_key[ll + 32 * (lk + 32 * (lj + 32 * ti))];
            if (key < 0 || !centre_present(table[key])) continue;
            const double* bonds[3] = {listed_bond_row(d, vl, ll, ti, types[nl]),
                                      listed_bond_row(d, vk, lk, ti, types[nk]),
                                      listed_bond_row(d, vj, lj, ti, types[nj])};
            if (!bonds[0] || !bonds[1] || !bonds[2]) continue;
            const int32_t atoms[4] = {nl, nk, nj, i}, centres[3] = {i, i, i};
            call(table[key], atoms, bonds, centres, 1.0);
          }
      continue;
    }
    for (int32_t sj = 0; sj < w && row[sj] >= 0; ++sj) {
      const int32_t j = row[sj], vij = vrow[sj];
      // The central bond is taken only from its higher-numbered atom. A chain k-i-j-l read
      // backwards has the same central bond and so is not counted a second time.
      if (j >= i) continue;
      const int32_t tj = types[j];
      const int32_t lij = local_number(d, vij, tj, ti);
      if (lij < 0) continue;
      const int32_t* rowj = neighbours + static_cast<int64_t>(w) * j;
      const int32_t* vrowj = neighbour_values + static_cast<int64_t>(w) * j;
      for (int32_t sk = 0; sk < w && row[sk] >= 0; ++sk) {
        const int32_t k = row[sk], vik = vrow[sk];
        if (k == j) continue;
        const int32_t lik = local_number(d, vik, types[k], ti);
        if (lik < 0) continue;
        for (int32_t sl = 0; sl < w && rowj[sl] >= 0; ++sl) {
          const int32_t l = rowj[sl], vjl = vrowj[sl];
          // The end atom must differ from the centre i and from the other end k; in a ring of
          // three atoms both ends would be one atom and no torsion is defined.
          if (l == i || l == k) continue;
          if (prune && (vij == 0) + (vik == 0) + (vjl == 0) > zero_max) continue;
          // The far end is numbered from atom j, to which it is attached, and not from i like the
          // other two bonds.
          const int32_t ljl = local_number(d, vjl, types[l], tj);
          if (ljl < 0) continue;
          const double* bonds[3] = {listed_bond_row(d, vjl, ljl, tj, types[l]),
                                    listed_bond_row(d, vik, lik, ti, types[k]),
                                    listed_bond_row(d, vij, lij, ti, tj)};
          if (!bonds[0] || !bonds[1] || !bonds[2]) continue;
          // The key is read from the side of atom i, so the same chain with its atoms numbered the
          // other way round uses another table entry.
          const int32_t key = d->torsion_key[ljl + 32 * (lik + 32 * (lij + 32 * ti))];
          if (key < 0 || !torsion_present(table[key])) continue;
          // sigma = -1 when (type i, type k, v_ik) < (type j, type l, v_jl).
          const int32_t tk = types[k], tl = types[l];
          // A full tie counts as not less and gives sigma = +1, unlike the angles, where a tie
          // gives -1.
          const bool less = ti != tj ? ti < tj : (tk != tl ? tk < tl : vik < vjl);
          const int32_t atoms[4] = {l, k, j, i}, centres[3] = {j, i, i};
          call(table[key], atoms, bonds, centres, less ? -1.0 : 1.0);
        }
      }
    }
  }
}

// A null energy is allowed, which lets the torsion flux add only weighted derivatives. The scale
// applies to the energy, gradient and Hessian alike.
void add_four_atom(double* energy, double* gradient, double* hessian, double scale, double e, const double* g,
                   const double* h, const int32_t* atoms) {
  if (energy) *energy += scale * e;
  if (gradient)
    for (int b = 0; b < 4; ++b)
      for (int c = 0; c < 3; ++c) gradient[3 * atoms[b] + c] += scale * g[3 * b + c];
  if (hessian) mm0_hess_add_kernel_blocks(hessian, h, scale, atoms, 4);
}

}  // namespace

// ---------------------------------------------------------------- pair terms
void mm0_add_bond_pair_terms(double* energy, double* gradient, double* hessian, const double* coordinates,
                             const int32_t* types, const int32_t* bond_partners, const int32_t* bond_values,
                             const Mm0Data* model, int32_t bond_slots, int32_t n) {
  double e = 0.0;
  double g[3], h[6];
  // Walks the n * (n - 1) / 2 pairs with j < i, bonded or not; a single atom gives none. The
  // gradient array is required because add_pair writes it without a test, while the Hessian may be
  // null.
  for (int32_t i = 1; i < n; ++i) {
    const double* xi = coordinates + 3 * static_cast<int64_t>(i);
    const int32_t ti = types[i];
    for (int32_t j = 0; j < i; ++j) {
      const double* xj = coordinates + 3 * static_cast<int64_t>(j);
      const int32_t tj = types[j];
      const double* row = mm0_pair_rows(types, bond_partners, bond_values, model, bond_slots, i, j).bond;
      double eij;
      // A row with keb equal to 1 replaces the whole pair interaction: the shielded Coulomb, sech
      // and dispersion terms are not added to it.
      if (bond_keb(row) == 1) {
        mm0_kernel_harmonic_over_r(&eij, g, h, xj, xi, row[kBondB0], row[kBondB0 + 1], row[kBondRo]);
      } else {
        const double cqq = model->atom[ti][kAtomCq] * model->atom[tj][kAtomCq];
        const double c66 = model->atom[ti][kAtomC6] * model->atom[tj][kAtomC6];
        eij = pair_terms(g, hessian ? h : nullptr, xj, xi, row, cqq, c66, pair_exponent(model, ti, tj),
                         mean_radius(model, ti, tj), model->nv);
      }
      e += eij;
      add_pair(gradient, hessian, g, h, i, j);
    }
  }
  *energy += e;
}

// Overwrites the result instead of adding to it; no atoms give 0.
void mm0_sum_type_c6(double* sum, const int32_t* types, const Mm0Data* model, int32_t n) {
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i) s += model->atom[types[i]][kAtomC6];
  *sum = s;
}

void mm0_plot_bond_curves(const Mm0Data* d) {
  const int32_t G = d->type_count;
  for (int32_t i = 0; i < G; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t v = 0; v < kMm0BondValues; ++v) {
        const double* row = nullptr;
        if (v == 0) {
          row = type_pair_row(d, i, j);
        } else {
          // The value is within range by the loop, so the table is read directly. Pairs for which
          // type i has no local number or no variant row get no file.
          const int32_t l = d->local_bond_index[v + 64 * (j + G * i)];
          if (l < 0 || d->bond_variant_row[l + 32 * i] < 0) continue;
          row = d->bond[G * (G + 1) / 2 + d->bond_variant_row[l + 32 * i]];
        }
        // Types are numbered from one in the name: i = 2, j = 0 and v = 1 pass 1, 1 and 3.
        const FileNameValue values[3] = {fname_int(j + 1), fname_int(v), fname_int(i + 1)};
        const std::string name = fname_make("bond curve", "bond%02d:%01d:%02d", "ddd", values, 3, 64);
        std::FILE* f = std::fopen(name.c_str(), "w");
        // The code below uses f without another test, so it relies on the stop not returning.
        if (!f)
          run_fatal_stop_printf("\n MM0: the bond-curve file '%s' cannot be created: %s\n", name.c_str(),
                                std::strerror(errno));
        const double a = pair_exponent(d, i, j), rc = mean_radius(d, i, j);
        const double cqq = d->atom[i][kAtomCq] * d->atom[j][kAtomCq];
        const double c66 = d->atom[i][kAtomC6] * d->atom[j][kAtomC6];
        bool ok = true;
        // Samples r from 0.02 to 5.0 in steps of 0.02. Starting at k = 1 leaves out r = 0, where
        // the two points would coincide. A failed write ends the loop early.
        for (int32_t k = 1; k <= 250 && ok; ++k) {
          const double r = 5.0 * k / 250.0;
          const double x1[3] = {0.0, 0.0, r}, x0[3] = {0.0, 0.0, 0.0};
          double S, B, D;
          mm0_kernel_shielded_coulomb(&S, nullptr, nullptr, x1, x0, a, rc, d->nv, 0);
          mm0_kernel_sech_bond(&B, nullptr, nullptr, x1, x0, row + kBondB0, row[kBondAr], row[kBondRo], rc);
          mm0_kernel_damped_dispersion(&D, nullptr, nullptr, x1, x0, a, rc);
          // The signs match pair_terms, where the Coulomb and dispersion kernels are subtracted
          // and the sech term is added. Keep the two in step, or the curves no longer show the
          // energy in use.
          ok = std::fprintf(f, "%11.8lf %12.8lf\n", r, -cqq * S + B - c66 * D) > 0;
        }
        // Output is buffered, so a full disk may show only at the flush; testing the fprintf
        // results alone would miss it.
        ok = ok && std::fflush(f) == 0 && !std::ferror(f);
        const int err = errno;
        if (std::fclose(f) != 0) ok = false;
        if (!ok)
          run_fatal_stop_printf("\n MM0: the bond-curve file '%s' cannot be written: %s\n", name.c_str(),
                                std::strerror(err));
      }
}

// ---------------------------------------------------------------- angles
void mm0_add_angle_terms(double* energy, double* gradient, double* hessian, const double* coordinates,
                         const int32_t* types, const int32_t* neighbours, const int32_t* neighbour_values,
                         const Mm0Data* model, int32_t w, int32_t n) {
  double e = 0.0;
  for_each_angle(model->ec, coordinates, types, neighbours, neighbour_values, model, w, n, hessian ? 2 : 1,
                 [&](const Angle& a, bool done) {
                   // The pre-test call accepts the angle; the sums must wait for the second call,
                   // when V and the blocks are valid.
                   if (!done) return true;
                   e += a.V;
                   const int32_t atoms[3] = {a.k, a.j, a.i};
                   for (int b = 0; b < 3; ++b)
                     for (int c = 0; c < 3; ++c) gradient[3 * atoms[b] + c] += a.g[3 * b + c];
                   if (hessian) mm0_hess_add_kernel_blocks(hessian, a.h, 1.0, atoms, 3);
                   return true;
                 });
  *energy += e;
}

void mm0_angle_flux(double* gradient, double* hessian, const double* weights, double* increments,
                    double* response, const double* rhs, const double* coordinates, const int32_t* types,
                    const int32_t* neighbours, const int32_t* neighbour_values, const Mm0Data* model, int32_t w,
                    int32_t n, int32_t nrhs, int32_t section) {
  const FluxOutputs o{gradient, hessian, weights, increments, response, rhs, nrhs, n};
  const bool uc = section == 0;
  for_each_angle(uc ? model->uc : model->vc, coordinates, types, neighbours, neighbour_values, model, w, n,
                 flux_level(o), [&](const Angle& a, bool done) {
                   if (!done) return true;
                   // For a section other than 0 the whole value goes to the centre atom.
                   double share[3] = {0.0, 0.0, 1.0};  // k, j, i
                   if (uc) {
                     const double t = kTwoPi * a.row[kUcCus];
                     // The offset kTwoPi / 8 is 45 degrees. Since sin(45 - x) equals cos(45 + x),
                     // a change of sigma just swaps the shares of k and j. The squares of the
                     // three shares add up to 1: kUcCus = 0.25 and kUcDus = 0 give 0.707, 0.707
                     // and 0.
                     const double p = a.sigma * kTwoPi * a.row[kUcDus] + kTwoPi / 8.0;
                     share[0] = std::sin(t) * std::sin(p);
                     share[1] = std::sin(t) * std::cos(p);
                     share[2] = std::cos(t);
                   }
                   add_flux(o, a, share);
                   return true;
                 });
}

// The three weights add up to zero, so an angle moves charge between its atoms without changing
// the total. c = 0 gives wk = wj = -0.5 and wi = 1; c = 0.25 gives 1, -1 and 0. Changing the sign
// of c swaps wk and wj.
void mm0_charge_flux_weights(double* wk, double* wj, double* wi, double c) {
  const double t = kTwoPi * c, ct = std::cos(t), st = std::sin(t);
  *wi = ct;
  *wk = st - 0.5 * ct;
  *wj = -0.5 * ct - st;
}

void mm0_angle_charge_flux(double* gradient, double* hessian, const double* weights, double* increments,
                           double* response, const double* coordinates, const int32_t* types,
                           const int32_t* neighbours, const int32_t* neighbour_values, const double* bond_sums,
                           const Mm0Data* model, int32_t w, int32_t n) {
  // With no right-hand sides add_flux fills a single response matrix, so the count of 0 is not
  // used.
  const FluxOutputs o{gradient, hessian, weights, increments, response, nullptr, 0, n};
  for_each_angle(model->qc, coordinates, types, neighbours, neighbour_values, model, w, n, flux_level(o),
                 [&](const Angle& a, bool done) {
                   if (!done) {
                     const double* r = a.row;
                     // The two end limits belong to the ordered arms, so sigma decides which one
                     // applies to atom k. At sigma = +1 atom k is held to kQcBiqc and atom j to
                     // kQcBjqc; at -1 they change places.
                     const double lk = a.sigma > 0 ? r[kQcBiqc] : r[kQcBjqc];
                     const double lj = a.sigma > 0 ? r[kQcBjqc] : r[kQcBiqc];
                     // A sum equal to its limit still passes. Returning false here skips the
                     // kernel, so the angle adds neither a value nor derivatives.
                     return bond_sums[a.i] <= r[kQcBkqc] && bond_sums[a.k] <= lk && bond_sums[a.j] <= lj;
                   }
                   double share[3];
                   mm0_charge_flux_weights(&share[0], &share[1], &share[2], a.sigma * a.row[kQcDqs]);
                   add_flux(o, a, share);
                   return true;
                 });
}

// ------------------------------------------------------- centres, torsions
void mm0_add_torsion_terms(double* energy, double* gradient, double* hessian, const double* coordinates,
                           const int32_t* types, const int32_t* neighbours, const int32_t* neighbour_values,
                           const Mm0Data* model, int32_t w, int32_t n) {
  const int32_t level = hessian ? 2 : 1;
  // The row and sigma are left unnamed because the energy of a term does not depend on them here;
  // they matter only for the shares in mm0_torsion_flux.
  auto add = [&](double e, const double* g, const double* h, const int32_t* atoms, const double*, double) {
    add_four_atom(energy, gradient, hessian, 1.0, e, g, h, atoms);
  };
  for_each_four_atom_term(false, model->et, true, coordinates, types, neighbours, neighbour_values, model, w, n,
                          level, add);
  for_each_four_atom_term(true, model->ez, true, coordinates, types, neighbours, neighbour_values, model, w, n,
                          level, add);
}

void mm0_torsion_flux(double* gradient, double* hessian, const double* weights, double* chi, double* D,
                      const double* coordinates, const int32_t* types, const int32_t* neighbours,
                      const int32_t* neighbour_values, const Mm0Data* model, int32_t w, int32_t n) {
  // Gradient and Hessian need the weights. Without them both outputs stay as they are, even when
  // their pointers are given.
  const bool derivative = weights && (gradient || hessian);
  // Must cover what apply reads: the Hessian blocks only with weights, the gradient blocks for a
  // derivative or for D, and the value alone for chi.
  const int32_t level = hessian && derivative ? 2 : ((derivative || D) ? 1 : 0);
  const int64_t N = n;
  auto apply = [&](double e, const double* g, const double* h, const int32_t* atoms, const double* share) {
    if (chi)
      for (int t = 0; t < 4; ++t) chi[atoms[t]] += share[t] * e;
    if (derivative) {
      // Contracting the shares with the weights first turns four separate derivatives into one
      // scaled block addition per term.
      double lambda = 0.0;
      for (int t = 0; t < 4; ++t) lambda += weights[atoms[t]] * share[t];
      add_four_atom(nullptr, gradient, hessian, lambda, e, g, h, atoms);
    }
    if (D)
      for (int b = 0; b < 4; ++b)
        for (int c = 0; c < 3; ++c) {
          // Same layout as the flux response: one row of N entries per coordinate, with the column
          // naming the atom that receives the share.
          double* Drow = D + (3 * static_cast<int64_t>(atoms[b]) + c) * N;
          for (int t = 0; t < 4; ++t) Drow[atoms[t]] += share[t] * g[3 * b + c];
        }
  };
  // An empty table skips the whole walk over neighbour triples. Pruning is off for the fluxes, so
  // the number of non-bonded arms does not limit the terms.
  if (model->ut_lines > 0)
    for_each_four_atom_term(false, model->ut, false, coordinates, types, neighbours, neighbour_values, model, w,
                            n, level,
                            [&](double e, const double* g, const double* h, const int32_t* atoms, const double* row,
                                double) {
                              const double th = kTwoPi * row[kUtCut], s = std::sin(th);
                              // The three outer atoms get equal shares. kUtCut = 0 puts the whole
                              // value on the centre atom; 0.25 gives 1 to each outer atom and 0 to
                              // the centre.
                              const double share[4] = {s, s, s, std::cos(th)};
                              apply(e, g, h, atoms, share);
                            });
  if (model->uz_lines > 0)
    for_each_four_atom_term(true, model->uz, false, coordinates, types, neighbours, neighbour_values, model, w, n,
                            level,
                            [&](double e, const double* g, const double* h, const int32_t* atoms, const double* row,
                                double sigma) {
                              const double tb = kTwoPi * row[kUzBuz], tc = sigma * kTwoPi * row[kUzCuz],
                                           td = sigma * kTwoPi * row[kUzDuz];
                              const double sb = std::sin(tb), cb = std::cos(tb);
                              // The first angle divides between the end atoms and the central
                              // pair, the other two within each. A change of sigma swaps l with k
                              // and j with i, so the shares stay with their atoms when the chain
                              // is read backwards. With the three columns at 0 the shares are 0,
                              // 0, 0.5 and 0.5.
                              const double share[4] = {sb * (std::cos(td) + std::sin(td)) / 2.0,   // l
                                                       sb * (std::cos(td) - std::sin(td)) / 2.0,   // k
                                                       cb * (std::cos(tc) + std::sin(tc)) / 2.0,   // j
                                                       cb * (std::cos(tc) - std::sin(tc)) / 2.0};  // i
                              apply(e, g, h, atoms, share);
                            });
}

// ------------------------------------------------ node-parallel kernels
namespace {

// Deals the atoms out in turn: with 4 nodes, node 1 owns atoms 1, 5, 9 and so on. An atom has one
// owner, so a term assigned to its centre i is computed on one node, though it may write to atoms
// of other nodes.
bool owned(int32_t i) { return run_state.nodes <= 1 || i % run_state.nodes == run_state.node; }

// The row of an arm from centre c to x with bond value v (0: non-bonded, the
// type-pair row); null when a bonded arm has no variant row.
const double* arm_row(const Mm0Data* d, const int32_t* types, int32_t c, int32_t x, int32_t v, int32_t* local) {
  *local = local_number(d, v, types[x], types[c]);
  // The type-pair row is returned even when the local number is -1. Callers that build a key must
  // therefore test the local number as well as the pointer.
  if (v == 0) return type_pair_row(d, types[c], types[x]);
  return *local >= 0 ? listed_bond_row(d, v, *local, types[c], types[x]) : nullptr;
}

}  // namespace

void mm0_par_pair_terms(double* energy, double* gradient, const double* coordinates, const int32_t* types,
                        const Mm0ParLists& L, const Mm0Data* d, int32_t n) {
  double e = 0.0, g[3];
  for (int32_t i = 0; i < n; ++i) {
    if (!owned(i)) continue;
    const double* xi = coordinates + 3 * static_cast<int64_t>(i);
    const int32_t ti = types[i];
    auto add = [&](int32_t h, const double* row, bool bonded) {
      const double* xh = coordinates + 3 * static_cast<int64_t>(h);
      const int32_t th = types[h];
      // The harmonic form is considered only for listed bonds; a partner from the pair list goes
      // through pair_terms whatever its row says.
      if (bonded && bond_keb(row) == 1) {
        double v;
        mm0_kernel_harmonic_over_r(&v, g, nullptr, xh, xi, row[kBondB0], row[kBondB0 + 1], row[kBondRo]);
        e += v;
      } else {
        // The c6 product is passed as 0.0, so no dispersion is included in this energy or
        // gradient.
        e += pair_terms(g, nullptr, xh, xi, row, d->atom[th][kAtomCq] * d->atom[ti][kAtomCq], 0.0,
                        pair_exponent(d, th, ti), mean_radius(d, th, ti), d->nv);
      }
      for (int c = 0; c < 3; ++c) gradient[3 * h + c] += g[c], gradient[3 * i + c] -= g[c];
    };
    // The partners of atom i fill the slots from offset i up to offset i + 1, so the offsets need
    // n + 1 entries. The test h >= i keeps a pair listed at both atoms from being counted twice.
    for (int32_t s = L.bond_offsets[i]; s < L.bond_offsets[i + 1]; ++s) {
      const int32_t h = L.bond_partners[s];
      if (h >= i) continue;
      int32_t l;
      const double* row = arm_row(d, types, i, h, L.bond_values[s], &l);
      // A bond without a variant row falls back to the type-pair row instead of being dropped, and
      // still counts as bonded for the harmonic test.
      add(h, row ? row : type_pair_row(d, ti, types[h]), true);
    }
    for (int32_t s = L.pair_offsets[i]; s < L.pair_offsets[i + 1]; ++s)
      if (L.pair_partners[s] < i) add(L.pair_partners[s], type_pair_row(d, ti, types[L.pair_partners[s]]), false);
  }
  *energy += e;
}

namespace {

// Calls f(angle, arm k row, arm j row) for the angles k-i-j of the owned
// centres with at least one bonded arm whose row of `table` is present.
template <class F>
void for_each_par_angle(const double (*table)[14], const int32_t* types, const Mm0ParLists& L, const Mm0Data* d,
                        int32_t n, F&& f) {
  Angle a;
  for (int32_t i = 0; i < n; ++i) {
    if (!owned(i)) continue;
    const int32_t ti = types[i];
    auto visit = [&](int32_t k, int32_t vk, int32_t j, int32_t vj) {
      int32_t lk, lj;
      const double* arm_k = arm_row(d, types, i, k, vk, &lk);
      const double* arm_j = arm_row(d, types, i, j, vj, &lj);
      // Both tests are needed: a non-bonded arm can have a row but no local number, and a negative
      // number would spoil the key index.
      if (lk < 0 || lj < 0 || !arm_k || !arm_j) return;
      const int32_t key = d->angle_key[lk + 32 * (lj + 32 * ti)];
      if (key < 0 || !angle_present(table[key])) return;
      a.i = i, a.j = j, a.k = k;
      a.row = table[key];
      const int32_t tk = types[k], tj = types[j];
      // The same rule as in for_each_angle written from the other arm, ties included; the two must
      // agree or the charge shares of k and j would be exchanged.
      a.sigma = (tk < tj || (tk == tj && vk < vj)) ? 1.0 : -1.0;
      // Hands over the angle before its kernel has run. The callback calls angle_kernel itself
      // with the level it needs, and V and g are not valid until then.
      f(a, arm_k, arm_j);
    };
    const int32_t b0 = L.bond_offsets[i], b1 = L.bond_offsets[i + 1];
    for (int32_t sj = b0; sj < b1; ++sj) {
      // Pairs of bonded arms are taken once, the earlier slot as k. The loop below adds a
      // non-bonded k to a bonded j, so an angle with two non-bonded arms does not occur.
      for (int32_t sk = b0; sk < sj; ++sk) visit(L.bond_partners[sk], L.bond_values[sk], L.bond_partners[sj], L.bond_values[sj]);
      // Null pair partners restrict the walk to bonded angles, which mm0_par_angle_charge_flow
      // uses.
      if (L.pair_partners)
        for (int32_t sk = L.pair_offsets[i]; sk < L.pair_offsets[i + 1]; ++sk)
          visit(L.pair_partners[sk], 0, L.bond_partners[sj], L.bond_values[sj]);
    }
  }
}

void add_angle_gradient(double* gradient, const Angle& a, double s) {
  const int32_t atoms[3] = {a.k, a.j, a.i};
  for (int b = 0; b < 3; ++b)
    for (int c = 0; c < 3; ++c) gradient[3 * atoms[b] + c] += s * a.g[3 * b + c];
}

}  // namespace

void mm0_par_angle_terms(double* energy, double* gradient, const double* coordinates, const int32_t* types,
                         const Mm0ParLists& L, const Mm0Data* d, int32_t n) {
  double e = 0.0;
  for_each_par_angle(d->ec, types, L, d, n, [&](Angle& a, const double* arm_k, const double* arm_j) {
    angle_kernel(&a, coordinates, types, arm_k, arm_j, d, 1);
    e += a.V;
    add_angle_gradient(gradient, a, 1.0);
  });
  *energy += e;
}

// Works in two modes chosen by the gradient pointer. Without it x is an output that collects the
// charge increments; with it x is an input of per-atom weights and is left unchanged. The
// increments thus need a first call, and the weights a separate array or a refill in between.
void mm0_par_angle_charge_flow(double* x, double* gradient, const double* coordinates, const int32_t* types,
                               const Mm0ParLists& L, const Mm0Data* d, int32_t n) {
  const Mm0ParLists bonded{L.bond_partners, L.bond_values, L.bond_offsets, nullptr, nullptr};
  for_each_par_angle(d->qc, types, bonded, d, n, [&](Angle& a, const double* arm_k, const double* arm_j) {
    angle_kernel(&a, coordinates, types, arm_k, arm_j, d, gradient ? 1 : 0);
    double w[3];
    mm0_charge_flux_weights(&w[0], &w[1], &w[2], a.sigma * a.row[kQcDqs]);
    if (!gradient) {
      x[a.k] += w[0] * a.V, x[a.j] += w[1] * a.V, x[a.i] += w[2] * a.V;
      return;
    }
    // The derivative of the sum of x times the increments: the fixed weights reduce it to one
    // factor on the angle gradient. As the weights add up to zero, equal x on the three atoms
    // gives no gradient beyond rounding.
    add_angle_gradient(gradient, a, w[0] * x[a.k] + w[1] * x[a.j] + w[2] * x[a.i]);
  });
}

void mm0_par_torsion_terms(double* energy, double* gradient, const double* coordinates, const int32_t* types,
                           const Mm0ParLists& L, const Mm0Data* d, int32_t n) {
  double e = 0.0, v, g[12];
  auto add = [&](const double* row, const int32_t* atoms, const double* const* bonds, const int32_t* centres,
                 bool torsion) {
    four_atom_kernel(&v, g, nullptr, torsion, row, atoms, bonds, centres, coordinates, types, d);
    e += v;
    for (int b = 0; b < 4; ++b)
      for (int c = 0; c < 3; ++c) gradient[3 * atoms[b] + c] += g[3 * b + c];
  };
  // The chain m-h-i-j with the bond values of h-m, i-j, i-h (0: non-bonded).
  auto torsion = [&](int32_t m, int32_t h, int32_t i, int32_t j, int32_t vhm, int32_t vij, int32_t vih) {
    int32_t lm, lj, lh;
    const double* bonds[3] = {arm_row(d, types, h, m, vhm, &lm), arm_row(d, types, i, j, vij, &lj),
                              arm_row(d, types, i, h, vih, &lh)};
    if (lm < 0 || lj < 0 || lh < 0 || !bonds[0] || !bonds[1] || !bonds[2]) return;
    const int32_t key = d->torsion_key[lm + 32 * (lj + 32 * (lh + 32 * types[i]))];
    if (key < 0 || !torsion_present(d->ez[key])) return;
    const int32_t atoms[4] = {m, j, h, i}, centres[3] = {h, i, i};
    add(d->ez[key], atoms, bonds, centres, true);
  };
  for (int32_t i = 0; i < n; ++i) {
    if (!owned(i)) continue;
    const int32_t b0 = L.bond_offsets[i], b1 = L.bond_offsets[i + 1];
    const int32_t* P = L.bond_partners;
    const int32_t* V = L.bond_values;
    // Centre terms of three bonded partners in row order.
    for (int32_t sa = b0; sa < b1; ++sa)
      for (int32_t sb = sa + 1; sb < b1; ++sb)
        for (int32_t sc = sb + 1; sc < b1; ++sc) {
          // The lowest slot varies fastest in the key, as in the fixed-width walk. Only bonded
          // partners are combined, so centre terms with a partner from the pair list are not
          // visited.
          int32_t la, lb, lc;
          const double* bonds[3] = {arm_row(d, types, i, P[sa], V[sa], &la), arm_row(d, types, i, P[sb], V[sb], &lb),
                                    arm_row(d, types, i, P[sc], V[sc], &lc)};
          if (la < 0 || lb < 0 || lc < 0 || !bonds[0] || !bonds[1] || !bonds[2]) continue;
          const int32_t key = d->centre_key[la + 32 * (lb + 32 * (lc + 32 * types[i]))];
          if (key < 0 || !centre_present(d->et[key])) continue;
          const int32_t atoms[4] = {P[sa], P[sb], P[sc], i}, centres[3] = {i, i, i};
          add(d->et[key], atoms, bonds, centres, false);
        }
    for (int32_t sh = b0; sh < b1; ++sh) {
      const int32_t h = P[sh], vih = V[sh];
      for (int32_t sj = b0; sj < b1; ++sj) {
        const int32_t j = P[sj];
        if (j == h) continue;
        // About a bond (h < i), bonded end h-m.
        if (h < i)
          for (int32_t sm = L.bond_offsets[h]; sm < L.bond_offsets[h + 1]; ++sm) {
            // The partner array is shared by the atoms and slots are global, so P also serves the
            // slots of h.
            const int32_t m = P[sm];
            if (m != j && m != i) torsion(m, h, i, j, V[sm], V[sj], vih);
          }
        // A non-bonded end h-m (either order of h and i).
        for (int32_t sm = L.pair_offsets[h]; sm < L.pair_offsets[h + 1]; ++sm) {
          const int32_t m = L.pair_partners[sm];
          if (m != j && m != i) torsion(m, h, i, j, 0, V[sj], vih);
        }
      }
    }
    // About a non-bonded pair (h < i).
    for (int32_t sh = L.pair_offsets[i]; sh < L.pair_offsets[i + 1]; ++sh) {
      const int32_t h = L.pair_partners[sh];
      // Both ends are bonded again in this case, so the order test returns. Across the three cases
      // at most one of the three links is non-bonded.
      if (h >= i) continue;
      for (int32_t sj = b0; sj < b1; ++sj) {
        const int32_t j = P[sj];
        if (j == h) continue;
        for (int32_t sm = L.bond_offsets[h]; sm < L.bond_offsets[h + 1]; ++sm) {
          const int32_t m = P[sm];
          if (m != j && m != i) torsion(m, h, i, j, V[sm], V[sj], 0);
        }
      }
    }
  }
  *energy += e;
}

// Uses x as mm0_par_angle_charge_flow does: an output that collects charges when gradient is null,
// otherwise an input of per-atom weights.
void mm0_par_pair_charge_flow(double* x, double* gradient, const double* coordinates, const int32_t* types,
                              const Mm0ParLists& L, const Mm0Data* d, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (!owned(i)) continue;
    const int32_t ti = types[i];
    const double* xi = coordinates + 3 * static_cast<int64_t>(i);
    auto flow = [&](int32_t f, const double* row) {
      const int32_t tf = types[f];
      // Two atoms of the same type have no direction for a flow, so the radial part is skipped.
      if (tf == ti) return;
      // The sign follows the type order, so exchanging the two atoms changes the sign of D and
      // leaves the charges the same. With kBondQ0r = 0.2, the atom of the lower type receives -0.2
      // times the radial function and the other +0.2 times it.
      const double c0 = tf < ti ? -row[kBondQ0r] : row[kBondQ0r];
      double D, g[3];
      mm0_kernel_radial_linear(&D, gradient ? g : nullptr, nullptr, coordinates + 3 * static_cast<int64_t>(f), xi,
                               row[kBondAq0], row[kBondRq0], mean_radius(d, tf, ti), c0, 0.0);
      if (!gradient) {
        // What f gains, i loses, so this part leaves the total charge unchanged.
        x[f] += D, x[i] -= D;
        return;
      }
      // D enters the two charges with opposite signs, so the weighted sum depends on it only
      // through the difference of the weights.
      const double s = x[f] - x[i];
      for (int c = 0; c < 3; ++c) gradient[3 * f + c] += s * g[c], gradient[3 * i + c] -= s * g[c];
    };
    for (int32_t s = L.bond_offsets[i]; s < L.bond_offsets[i + 1]; ++s) {
      const int32_t f = L.bond_partners[s];
      if (f >= i) continue;
      int32_t l;
      const double* variant = arm_row(d, types, i, f, L.bond_values[s], &l);
      // A constant that goes to both ends with the same sign, also for equal types. It does not
      // depend on the coordinates, so it has no part in the gradient mode.
      if (variant && !gradient) x[f] += variant[kBondQb], x[i] += variant[kBondQb];
      flow(f, variant ? variant : type_pair_row(d, ti, types[f]));
    }
    for (int32_t s = L.pair_offsets[i]; s < L.pair_offsets[i + 1]; ++s)
      if (L.pair_partners[s] < i) flow(L.pair_partners[s], type_pair_row(d, ti, types[L.pair_partners[s]]));
  }
}

}  // namespace kelvane
