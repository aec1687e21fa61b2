// Pair, angle and coordination term families of the MM model.
#include "mm/mm_terms.h"

#include <cmath>
#include <vector>

#include "mm/mm0_kernels.h"
#include "mm/mm_data.h"
#include "mm/mm_kernels.h"

namespace kelvane {

namespace {

// Evaluates the pair, angle, coordination, charge and dispersion terms from neighbour lists and
// parameter rows. Atom groups and a bond position give a class index, the index finds a row, the
// row drives a kernel, and the kernel's block is spread over the atoms by the two block helpers.
// Null output pointers select what is computed, in many routines the derivative order too.
// Per-atom quantities have a reverse pass that takes atom weights and adds the gradient of the
// weighted sum. Routines with nodes and node handle only the atoms with i % nodes == node, so
// their results must be summed over the nodes.
int32_t packed_pair(int32_t a, int32_t b) { return a >= b ? a * (a + 1) / 2 + b : b * (b + 1) / 2 + a; }
// Doubles in use in a pair block: the value, three more for the derivative with respect to the
// first atom, six more for the packed second derivative. Code that sums blocks must stop at this
// count, since the kernels leave the rest unset.
int32_t block_size(int32_t order) { return order <= 0 ? 1 : order == 1 ? 4 : 10; }
double harmonic_mean(double x, double y) { return mm_mean_exponent(x, y); }

// Column indices of the rows read here.
enum : int32_t { kFaS = 0, kFaAp = 1, kFaOp = 2, kFaAe = 3, kFaCe = 4, kFaR0 = 5 };
// kQaQ is the starting charge of an atom, kQaU1 a constant added to its potential, and kQaU2 the
// unshifted diagonal of the charge matrix. kQaA is the exponent and kQaB the contact prefactor of
// the shielded Coulomb kernel; kQaA also sets the damping of the dispersion.
enum : int32_t { kQaCq = 0, kQaQ = 1, kQaA = 2, kQaB = 3, kQaC6 = 4, kQaU1 = 5, kQaU2 = 6 };
// kQbQb is added to both atoms with the same sign and so changes the total charge. kQbQ and the
// flux columns kQbHi, kQbHj and kQbG move charge from one atom to the other and leave the total
// alone.
enum : int32_t { kQbQb = 0, kQbQ = 1, kQbA = 2, kQbO = 3, kQbHi = 4, kQbHj = 5, kQbG = 6 };
// kEbB0, kEbB1 and kEbB2 must stay consecutive, because eb + kEbB0 is handed to the polynomial
// kernel as an array of three coefficients. kEbO is the rest distance in form -1, but an offset on
// the mean of the two kFaOp values in the forms that have the bit of value 2.
enum : int32_t { kEbB0 = 0, kEbB1 = 1, kEbB2 = 2, kEbA = 3, kEbO = 4, kEbCe = 5, kEbAe = 6 };
// kUbC shifts an atom's potential and kUbC2 its hardness, the diagonal of the charge matrix. Both
// use the same exponent kUbA and centre kUbO, so changing one of those changes both shifts.
enum : int32_t { kUbC = 0, kUbC2 = 1, kUbA = 2, kUbO = 3 };

}  // namespace

// Classes of bonded pairs come first, grouped by the packed group pair p, and contact pairs follow
// with one class each. With G = 2 and offsets 0, 2, 3, 5, groups 1 and 0 give p = 1: position 1 is
// class 2, position 2 is past the end and gives -1, and position 0 is the contact class 5 + 1 = 6.
// The order of the groups does not matter.
int32_t mm_bond_class(const MmData* mmdata, int32_t g1, int32_t g2, int32_t position) {
  const int32_t* offsets = mm_table(mmdata, kMmSlotPairOffsets);
  const int32_t G = mmdata->G;
  const int32_t p = packed_pair(g1, g2);
  if (position > 0) {
    if (offsets[p] + position - 1 >= offsets[p + 1]) return -1;
    return offsets[p] + position - 1;
  }
  return offsets[G * (G + 1) / 2] + p;
}

// A negative index is accepted and gives -1, so the result of mm_bond_class can be passed in
// without a test. An index that is too large is not caught.
int32_t mm_row_number_at(const MmData* mmdata, int32_t kind, int32_t index) {
  if (index < 0 || mmdata->rows[kind] <= 0) return -1;
  return mm_lookup(mmdata, kind)[index];
}

const double* mm_row_at(const MmData* mmdata, int32_t kind, int32_t index) {
  const int32_t row = mm_row_number_at(mmdata, kind, index);
  return row < 0 ? nullptr : reinterpret_cast<const double*>(mm_row(mmdata, kind, row));
}

const double* mm_pair_row(const MmData* mmdata, int32_t kind, int32_t ci, int32_t cj, int32_t position) {
  // A negative position, the mark of a pair that is in neither list, has to be turned away here:
  // mm_bond_class would treat it like 0 and return the contact class.
  if (position < 0) return nullptr;
  const int32_t c = mm_bond_class(mmdata, ci, cj, position);
  if (c < 0) return nullptr;
  // A kind with its flag set has separate rows for the two directions of a pair, so swapping ci
  // and cj can find another row. Kinds without the flag are looked up by the plain class.
  return mm_row_at(mmdata, kind, mm_term_kind(nullptr, kind)->flag ? mm_directed_code(c, ci, cj) : c);
}

// The block holds derivatives with respect to atom a only. The value depends on the difference of
// the two positions, so b gets the opposite gradient, and the second derivatives are +B for aa and
// bb and -B for ab. Callers must therefore name as a the atom whose position they passed first to
// the kernel; the other order flips the gradient.
void mm_add_pair_block(double* energy, double* gradient, double* hessian, const double* block,
                       double x, int32_t a, int32_t b, int32_t order) {
  if (energy) *energy += x * block[0];
  if (order >= 1 && gradient)
    for (int c = 0; c < 3; ++c) {
      gradient[3 * a + c] += x * block[1 + c];
      gradient[3 * b + c] -= x * block[1 + c];
    }
  if (order >= 2 && hessian) {
    mm0_hess_add_sym_block_scaled(hessian, block + 4, x, a, a);
    mm0_hess_add_sym_block_scaled(hessian, block + 4, x, b, b);
    mm0_hess_add_sym_block_scaled(hessian, block + 4, -x, a, b);
  }
}

// The kernel supplies derivatives for the outer atoms A and F only. Moving all three atoms
// together leaves the value unchanged, so everything for the centre Z is minus the sum over A and
// F. The block is laid out as value, three for A, three for F, six packed AA, nine FA and six
// packed FF, 28 doubles in all.
void mm_add_angle_block(double* energy, double* gradient, double* hessian, const double* block,
                        double x, int32_t A, int32_t F, int32_t Z, int32_t order) {
  if (energy) *energy += x * block[0];
  if (order >= 1 && gradient)
    for (int c = 0; c < 3; ++c) {
      gradient[3 * A + c] += x * block[1 + c];
      gradient[3 * F + c] += x * block[4 + c];
      gradient[3 * Z + c] -= x * (block[1 + c] + block[4 + c]);
    }
  if (order < 2 || !hessian) return;
  // Blocks over (A, F, Z) in kernel order: AA, FA, FF, ZA, ZF, ZZ.
  const double* P = block + 7;
  // X is a full 3 by 3 block with F as its row atom and A as its column atom. It is not symmetric,
  // which is why the code below reads it transposed wherever A is the row.
  const double* X = block + 13;
  const double* Q = block + 22;
  auto sym = [](const double* S, int r, int c) { return r >= c ? S[r * (r + 1) / 2 + c] : S[c * (c + 1) / 2 + r]; };
  double b[6 + 9 + 6 + 9 + 9 + 6];
  for (int i = 0; i < 6; ++i) b[i] = P[i];
  for (int i = 0; i < 9; ++i) b[6 + i] = X[i];
  for (int i = 0; i < 6; ++i) b[15 + i] = Q[i];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // These are the ZA and ZF blocks: each is minus the sum of the A and F rows of its column.
      // In b they start at 21 and 30, after AA (6), FA (9) and FF (6).
      b[21 + 3 * r + c] = -(sym(P, r, c) + X[3 * r + c]);
      b[30 + 3 * r + c] = -(X[3 * c + r] + sym(Q, r, c));
    }
  int k = 39;
  // ZZ is the sum of all four outer blocks, AA + FF + FA and the transpose of FA, so the two minus
  // signs cancel. Only its lower triangle is stored, which fills b up to its 45 entries.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c <= r; ++c) b[k++] = sym(P, r, c) + sym(Q, r, c) + X[3 * r + c] + X[3 * c + r];
  const int32_t atoms[3] = {A, F, Z};
  mm0_hess_add_kernel_blocks(hessian, b, x, atoms, 3);
}

// ------------------------------------------------------------------ pairs
namespace {

// Walks the neighbours of atom i (bond list, then pair list) and calls
// visit(j, position) for each.
template <typename Visit>
void for_each_neighbour(const MmNeighbours& lists, int32_t i, Visit visit) {
  // Pair-list entries are passed on with position 0, which selects the contact class. Routines
  // that skip j >= i need a pair only in the list of its higher atom, but the shift routines and
  // the angle enumeration use every neighbour of an atom, so a pair has to appear in the lists of
  // both.
  for (int32_t e = lists.bond_offsets[i]; e < lists.bond_offsets[i + 1]; ++e)
    visit(lists.bond_partners[e], lists.bond_positions[e]);
  for (int32_t e = lists.pair_offsets[i]; e < lists.pair_offsets[i + 1]; ++e) visit(lists.pair_partners[e], 0);
}

// Adds the pair derivative G (of a value of atoms j, i with j first) into
// the columns cj and ci of a 3N x N matrix: rows of j +G, rows of i -G.
void add_pair_columns(double* dm, const double* G, double wj, double wi, int32_t j, int32_t i,
                      int32_t col_j, int32_t col_i, int32_t n) {
  for (int32_t c = 0; c < 3; ++c) {
    // The matrix has a row of n entries for each Cartesian coordinate. The index is widened to 64
    // bits because 3n * n passes the 32-bit limit at about 26,755 atoms.
    double* rj = dm + (3 * static_cast<int64_t>(j) + c) * n;
    double* ri = dm + (3 * static_cast<int64_t>(i) + c) * n;
    rj[col_j] += wj * G[c];
    rj[col_i] += wi * G[c];
    ri[col_j] -= wj * G[c];
    ri[col_i] -= wi * G[c];
  }
}

// The Hessian decides first: asking for it alone still gives order 2, and the block helpers skip
// the null gradient.
int32_t order_of(const double* gradient, const double* hessian) { return hessian ? 2 : gradient ? 1 : 0; }

}  // namespace

// Each pair is taken once, by its higher atom i, on the node that owns i. All contributions of the
// pair are gathered in one block with j as the first atom and spread over the atoms at the end, so
// each kernel call here has to pass Rj before Ri. Atoms or pairs that lack the needed rows add
// nothing.
void mm_eval_pair_terms(double* energy, double* gradient, double* hessian, const double* coordinates,
                        const int32_t* groups, const MmNeighbours& lists, const MmData* mmdata,
                        int32_t n, int32_t nodes, int32_t node) {
  const int32_t order = order_of(gradient, hessian);
  const int32_t m = block_size(order);
  if (nodes < 1) nodes = 1;
  for (int32_t i = 0; i < n; ++i) {
    if (i % nodes != node) continue;
    const int32_t gi = groups[i];
    const double* fi = mm_class_row(mmdata, kMmRowFa, gi);
    const double* qi = mm_class_row(mmdata, kMmRowQa, gi);
    if (!fi || !qi) continue;
    const double* Ri = coordinates + 3 * i;
    for_each_neighbour(lists, i, [&](int32_t j, int32_t position) {
      if (j >= i) return;
      const int32_t gj = groups[j];
      const double* fj = mm_class_row(mmdata, kMmRowFa, gj);
      const double* qj = mm_class_row(mmdata, kMmRowQa, gj);
      const int32_t c = mm_bond_class(mmdata, gi, gj, position);
      if (!fj || !qj || c < 0) return;
      const double* Rj = coordinates + 3 * j;
      // Half the sum of the two column values, the same cut-off that mm_pair_cutoff gives.
      // Changing it in one place only would let the terms of a pair end at different distances.
      const double rc = 0.5 * (fi[kFaR0] + fj[kFaR0]);
      const double* eb = mm_row_at(mmdata, kMmRowEb, c);
      const int32_t* eb_int = eb ? mm_row_integers(mmdata, kMmRowEb, eb) : nullptr;
      const double s_qa = harmonic_mean(qi[kQaA], qj[kQaA]);
      double sum[kMmPairBlock] = {};
      double one[kMmPairBlock];
      auto add = [&](double w) {
        for (int32_t k = 0; k < m; ++k) sum[k] += w * one[k];
      };
      // Penetration of the two core-charge clouds.
      if (!eb || eb_int[0] != 0) {
        mm_kernel_shielded_coulomb(one, Rj, Ri, 0.5 * (qi[kQaB] + qj[kQaB]), s_qa, rc, 0, order);
        add(-(qi[kQaCq] * qj[kQaCq]));
      }
      // Neighbour shifts of each atom's potential, weighted by its core charge.
      const double* ub_j = mm_row_at(mmdata, kMmRowUb, mm_directed_code(c, gj, gi));
      const double* ub_i = mm_row_at(mmdata, kMmRowUb, mm_directed_code(c, gi, gj));
      if (ub_j) {
        mm_kernel_radial_linear(one, Rj, Ri, ub_j[kUbC], 0.0, ub_j[kUbA], ub_j[kUbO], rc, order);
        add(-qj[kQaCq]);
      }
      if (ub_i) {
        mm_kernel_radial_linear(one, Rj, Ri, ub_i[kUbC], 0.0, ub_i[kUbA], ub_i[kUbO], rc, order);
        add(-qi[kQaCq]);
      }
      // Bond or contact potential by the "eb" form.
      const int32_t form = eb ? eb_int[1] : -2;
      if (form == -1) {
        mm_kernel_harmonic_over_r(one, Rj, Ri, eb[kEbB0], eb[kEbB1], eb[kEbO], order);
        add(1.0);
      } else if (form > 0) {
        const double hm_ap = harmonic_mean(fi[kFaAp], fj[kFaAp]);
        if (form & 2) {
          const double s = eb[kEbA] * ((form & 1) ? hm_ap : 1.0);
          const double d = 0.5 * (fi[kFaOp] + fj[kFaOp]) + eb[kEbO];
          mm_kernel_radial_linear(one, Rj, Ri, eb[kEbB0], eb[kEbB1], s, d, rc, order);
          add(1.0);
        } else {
          const double s = (form & 1) ? eb[kEbA] * hm_ap : s_qa;
          // This kernel adds into sum itself and returns early beyond rc. Sending it through the
          // buffer one and the add lambda would pick up what an earlier kernel left there.
          mm_kernel_poly_exp_add(sum, Rj, Ri, eb + kEbB0, s, rc, order);
        }
        if (form & 4)
          mm_kernel_exp_add(sum, Rj, Ri, eb[kEbCe] * fi[kFaCe] * fj[kFaCe],
                            eb[kEbAe] * harmonic_mean(fi[kFaAe], fj[kFaAe]), rc, order);
      }
      // j comes first because the kernels received Rj first.
      mm_add_pair_block(energy, gradient, hessian, sum, 1.0, j, i, order);
    });
  }
}

// ----------------------------------------------------------------- angles
namespace {

// One angle of the arm-pair enumeration: outer atoms A and F with their bond
// positions (0 for pair-list arms), centre Z, the angle class and the "cb"
// rows and cut-offs of both arms.
struct AngleVisit {
  int32_t A, F, Z, position_a, position_f, angle_class;
  const double *cb_a, *cb_f;
  double rc_a, rc_f;
};

// Calls visit(v) for every angle of the centres owned by the node, in the
// order of the bond-angle terms: bonded pairs of arms, then bonded with
// non-bonded, then non-bonded pairs, as far as the centre's group allows.
template <typename Visit>
void for_each_angle(const int32_t* groups, const MmNeighbours& lists, const MmData* mmdata, int32_t n,
                    int32_t nodes, int32_t node, Visit visit, int32_t arm_kind = kMmRowCb) {
  // Must come before the modulo below, which would otherwise divide by zero. With nodes below 1,
  // only node 0 gets any work.
  if (nodes < 1) nodes = 1;
  if (mmdata->M <= 0 || n < 1) return;
  const int32_t* arms = mm_table(mmdata, kMmSlotAngleArms);
  const int32_t* angle_offsets = mm_table(mmdata, kMmSlotAngleOffsets);
  const int32_t* nonbonded = mm_table(mmdata, kMmSlotNonBondedArms);
  for (int32_t Z = 0; Z < n; ++Z) {
    if (Z % nodes != node) continue;
    const int32_t gZ = groups[Z];
    const double* fZ = mm_class_row(mmdata, kMmRowFa, gZ);
    if (!fZ) continue;
    const int32_t b0 = lists.bond_offsets[Z], b1 = lists.bond_offsets[Z + 1];
    const int32_t p0 = lists.pair_offsets[Z], p1 = lists.pair_offsets[Z + 1];
    // nonbonded[gZ] limits the passes: 0 allows bonded arms only, 1 adds bonded with contact arms,
    // 2 adds pairs of contact arms. A centre with 3 bonds and 2 contacts then has 3, 6 and 1
    // angles, which are the 10 pairs that can be made of 5 neighbours.
    for (int32_t pass = 0; pass <= nonbonded[gZ] && pass <= 2; ++pass) {
      // Entries of the first arm F, then the range of the second arm A.
      const int32_t f_begin = pass < 2 ? b0 : p0, f_end = pass < 2 ? b1 : p1;
      for (int32_t ef = f_begin; ef < f_end; ++ef) {
        const int32_t F = pass < 2 ? lists.bond_partners[ef] : lists.pair_partners[ef];
        const int32_t gF = groups[F];
        const int32_t position_f = pass < 2 ? lists.bond_positions[ef] : 0;
        const int32_t cF = mm_bond_class(mmdata, gZ, gF, position_f);
        const double* fF = mm_class_row(mmdata, kMmRowFa, gF);
        if (cF < 0 || !fF) continue;
        const double* cbF = mm_row_at(mmdata, arm_kind, mm_directed_code(cF, gZ, gF));
        if (!cbF) continue;
        const double rcF = 0.5 * (fZ[kFaR0] + fF[kFaR0]);
        // The arm number is looked up from the neighbour towards the centre, the reverse of the
        // direction used for the arm row just above. A negative number means no arm; it is tested
        // further down together with that of the other arm.
        const int32_t y = arms[mm_directed_code(cF, gF, gZ)];
        const int32_t a_begin = pass == 0 ? b0 : p0;
        // In passes 0 and 2 both arms come from the same list, so A stops before F and each pair
        // is met once. In pass 1 the lists differ, and A has to run through the whole pair list.
        const int32_t a_end = pass == 1 ? p1 : ef;
        for (int32_t ea = a_begin; ea < a_end; ++ea) {
          const bool bonded = pass == 0;
          const int32_t A = bonded ? lists.bond_partners[ea] : lists.pair_partners[ea];
          const int32_t gA = groups[A];
          const int32_t position_a = bonded ? lists.bond_positions[ea] : 0;
          const int32_t cA = mm_bond_class(mmdata, gZ, gA, position_a);
          const double* fA = mm_class_row(mmdata, kMmRowFa, gA);
          if (cA < 0 || !fA) continue;
          const double* cbA = mm_row_at(mmdata, arm_kind, mm_directed_code(cA, gZ, gA));
          if (!cbA) continue;
          const int32_t x = arms[mm_directed_code(cA, gA, gZ)];
          if (x < 0 || y < 0) continue;
          // packed_pair does not depend on the order of x and y, so the class is the same
          // whichever arm was met first. Rows that treat the two ends differently need
          // reversed_row to recover the order.
          visit(AngleVisit{A, F, Z, position_a, position_f, angle_offsets[gZ] + packed_pair(x, y), cbA, cbF,
                           0.5 * (fZ[kFaR0] + fA[kFaR0]), rcF});
        }
      }
    }
  }
}

// The Legendre series of a row (c0..c3, then the int "m" at `m_column` of
// its integers) for one angle, plain or with the radial factors of the arms.
void angle_kernel(double* block, const AngleVisit& v, const double* row, int32_t m, const double* coordinates,
                  const MmData* mmdata, int32_t order) {
  const double* RA = coordinates + 3 * v.A;
  const double* RF = coordinates + 3 * v.F;
  const double* RZ = coordinates + 3 * v.Z;
  // A negative m means a series without radial factors, so the arm rows are not read. Otherwise
  // their integers are located as for kMmRowCb, so v must come from an enumeration with the
  // default arm_kind.
  if (m < 0) {
    mm_kernel_angle_legendre(block, RA, RF, RZ, row, order);
    return;
  }
  mm_kernel_angle_radial(block, RA, RF, RZ, row, v.cb_a[0], v.cb_f[0], v.cb_a[1], v.cb_f[1], v.rc_a, v.rc_f,
                         mm_row_integers(mmdata, kMmRowCb, v.cb_a)[0], mm_row_integers(mmdata, kMmRowCb, v.cb_f)[0],
                         order);
}

// Orientation of a three-atom row against the angle (A, F): reversed rows
// flip the sign of their distribution parameter.
bool reversed_row(const int32_t* atoms, const AngleVisit& v, const int32_t* groups) {
  // With equal outer entries the bond positions decide, otherwise the groups do. A row with outer
  // entries 3 and 7, met by an angle whose A has group 7 and F group 3, compares true with false
  // and counts as reversed.
  if (atoms[0] == atoms[4]) return (atoms[3] < atoms[1]) != (v.position_f < v.position_a);
  return (atoms[0] < atoms[4]) != (groups[v.A] < groups[v.F]);
}

}  // namespace

// Adds each angle's series to the energy and derivatives with weight 1. Each angle belongs to the
// node that owns its centre atom, though the gradient is also written for the outer atoms, which
// other nodes may own.
void mm_eval_angle_terms(double* energy, double* gradient, double* hessian, const double* coordinates,
                         const int32_t* groups, const MmNeighbours& lists, const MmData* mmdata,
                         int32_t n, int32_t nodes, int32_t node) {
  const int32_t order = order_of(gradient, hessian);
  double block[kMmAngleBlock];
  for_each_angle(groups, lists, mmdata, n, nodes, node, [&](const AngleVisit& v) {
    const double* ec = mm_row_at(mmdata, kMmRowEc, v.angle_class);
    if (!ec) return;
    angle_kernel(block, v, ec, mm_row_integers(mmdata, kMmRowEc, ec)[0], coordinates, mmdata, order);
    mm_add_angle_block(energy, gradient, hessian, block, 1.0, v.A, v.F, v.Z, order);
  });
}

// Spreads the value of each angle over its three atoms with the fixed weights WA, WF and WZ. y and
// dy receive the forward result; when w is given, the gradient and Hessian of the sum of w times y
// are added as well. All outputs accumulate, so the caller clears them.
void mm_eval_angle_atom_terms(double* y, double* gradient, double* hessian, double* dy, const double* w,
                              const double* coordinates, const int32_t* groups, const MmNeighbours& lists,
                              const MmData* mmdata, int32_t n, int32_t kind_selector, int32_t nodes,
                              int32_t node) {
  const int32_t kind = kind_selector == 1 ? kMmRowUsc : kMmRowUc;
  const int32_t order = hessian ? 2 : (gradient || dy) ? 1 : 0;
  double block[kMmAngleBlock];
  for_each_angle(groups, lists, mmdata, n, nodes, node, [&](const AngleVisit& v) {
    const int32_t row_number = mm_row_number_at(mmdata, kind, v.angle_class);
    if (row_number < 0) return;
    const double* row = reinterpret_cast<const double*>(mm_row(mmdata, kind, row_number));
    const double s = reversed_row(mm_row_atoms(mmdata, kind, row_number), v, groups) ? -row[5] : row[5];
    const double d = row[4];
    // Both cubics run from -1 to 1 with zero slope at the ends.
    const double t = s * (1.5 - 0.5 * s * s), u = d * (1.5 - 0.5 * d * d);
    // d shares between the centre and the ends: d = 0 gives all to Z, d = 1 nothing. s shares
    // between the ends: with d = 1, s = 0 gives 1 and 1, while s = 1 gives 1 and -1. Changing the
    // sign of s swaps WA and WF, which is why a reversed row needs only that sign change.
    const double WA = (1.0 - s * s + t) * u, WF = (1.0 - s * s - t) * u, WZ = 1.0 - d * d;
    angle_kernel(block, v, row, mm_row_integers(mmdata, kind, row)[0], coordinates, mmdata, order);
    if (y) {
      y[v.A] += WA * block[0];
      y[v.F] += WF * block[0];
      y[v.Z] += WZ * block[0];
    }
    if (dy && order >= 1) {
      const int32_t atom[3] = {v.A, v.F, v.Z};
      const double weight[3] = {WA, WF, WZ};
      for (int32_t k = 0; k < 3; ++k)
        for (int32_t c = 0; c < 3; ++c) {
          const double ga = block[1 + c], gf = block[4 + c];
          dy[(3 * static_cast<int64_t>(v.A) + c) * n + atom[k]] += weight[k] * ga;
          dy[(3 * static_cast<int64_t>(v.F) + c) * n + atom[k]] += weight[k] * gf;
          dy[(3 * static_cast<int64_t>(v.Z) + c) * n + atom[k]] -= weight[k] * (ga + gf);
        }
    }
    if (w) {
      // The weights do not depend on the geometry, so the three atom weights collapse into one
      // factor and the angle block is added once, not three times.
      const double lambda = w[v.Z] * WZ + w[v.F] * WF + w[v.A] * WA;
      mm_add_angle_block(nullptr, gradient, hessian, block, lambda, v.A, v.F, v.Z, order);
    }
  });
}

void mm_eval_angle_charge_flux(double* q, double* dq, double* gradient, double* hessian, const double* V,
                               const double* coordinates, const int32_t* groups, const MmNeighbours& lists,
                               const MmData* mmdata, int32_t n, int32_t nodes, int32_t node) {
  const int32_t order = hessian ? 2 : (gradient || dq) ? 1 : 0;
  double fs[kMmAngleBlock], ga[kMmAngleBlock];
  for_each_angle(groups, lists, mmdata, n, nodes, node, [&](const AngleVisit& v) {
    const int32_t row_number = mm_row_number_at(mmdata, kMmRowQc, v.angle_class);
    if (row_number < 0) return;
    const double* r = reinterpret_cast<const double*>(mm_row(mmdata, kMmRowQc, row_number));
    const int32_t form = mm_row_integers(mmdata, kMmRowQc, r)[0];
    const double s = reversed_row(mm_row_atoms(mmdata, kMmRowQc, row_number), v, groups) ? -r[4] : r[4];
    const double D = 1.0 - s * s, t = s * (1.5 - 0.5 * s * s);
    // The three weights sum to zero, so the flux keeps the total charge: s = 0 gives -0.5, -0.5
    // and 1, and s = 1 gives 1, -1 and 0. The second part, g times ga, moves charge from F to A
    // and sums to zero too.
    const double wA = t - 0.5 * D, wF = -0.5 * D - t, wZ = D;
    double g = 0.0;
    if (form < 1) {
      mm_kernel_angle_legendre(fs, coordinates + 3 * v.A, coordinates + 3 * v.F, coordinates + 3 * v.Z, r, order);
      // ga must be cleared because the sums below read it whatever the form. g is zero here, but
      // zero times an unset value could still be NaN.
      for (double& x : ga) x = 0.0;
    } else {
      mm_kernel_angle_pair(fs, ga, coordinates + 3 * v.A, coordinates + 3 * v.F, coordinates + 3 * v.Z, r,
                           form == 1 ? r : r + 5, r[9], v.cb_a[0], v.cb_f[0], v.cb_a[1], v.cb_f[1], v.rc_a, v.rc_f,
                           order);
      // Form 1 reuses the first series and scales it by r[5]; higher forms have their own
      // coefficients starting at r + 5, so the same column is then a coefficient and the scale is
      // 1.
      g = form == 1 ? r[5] : 1.0;
    }
    if (q) {
      q[v.A] += wA * fs[0] + g * ga[0];
      q[v.F] += wF * fs[0] - g * ga[0];
      q[v.Z] += wZ * fs[0];
    }
    if (dq && order >= 1) {
      const int32_t column[3] = {v.A, v.F, v.Z};
      const double wf[3] = {wA, wF, wZ}, wg[3] = {g, -g, 0.0};
      for (int32_t k = 0; k < 3; ++k)
        for (int32_t c = 0; c < 3; ++c) {
          const double da = wf[k] * fs[1 + c] + wg[k] * ga[1 + c];
          const double df = wf[k] * fs[4 + c] + wg[k] * ga[4 + c];
          dq[(3 * static_cast<int64_t>(v.A) + c) * n + column[k]] += da;
          dq[(3 * static_cast<int64_t>(v.F) + c) * n + column[k]] += df;
          dq[(3 * static_cast<int64_t>(v.Z) + c) * n + column[k]] -= da + df;
        }
    }
    if (V) {
      const double lambda = wZ * V[v.Z] + wF * V[v.F] + wA * V[v.A];
      // The second part gives g to A and -g to F, so its weight in the sum of V times q is g times
      // the difference of the two potentials. The centre does not enter.
      const double mu = g * (V[v.A] - V[v.F]);
      mm_add_angle_block(nullptr, gradient, hessian, fs, lambda, v.A, v.F, v.Z, order);
      if (g != 0.0) mm_add_angle_block(nullptr, gradient, hessian, ga, mu, v.A, v.F, v.Z, order);
    }
  }, kMmRowQcb);
}

// ----------------------------------------------------------- coordination
namespace {

// The switching value f(r) of form k (1 radial peak, 2 Fermi, other double
// exponential) with exponent a and centre o, j the first atom; form 0 is the
// constant 1.
void switch_kernel(double* out, const double* Rj, const double* Ri, double a, double o, int32_t k,
                   double rc, int32_t order) {
  if (k == 0) {
    // The constant form must still fill the derivatives with zeros, since callers may add the
    // whole block up to the given order.
    for (int32_t c = 0; c < block_size(order); ++c) out[c] = c == 0 ? 1.0 : 0.0;
  } else if (k == 1) {
    mm_kernel_radial_linear(out, Rj, Ri, 1.0, 0.0, a, o, rc, order);
  } else if (k == 2) {
    mm_kernel_fermi_switch(out, Rj, Ri, 1.0, a, o, rc, order);
  } else {
    mm_kernel_double_exp_switch(out, Rj, Ri, 1.0, a, o, rc, order);
  }
}

// One atom's pairs j < i of the coordination sums.
void coordination_atom(double* sums, double* dsums, double* gradient, double* hessian, const double* w,
                       const double* coordinates, const int32_t* groups, const MmNeighbours& lists,
                       const MmData* mmdata, int32_t n, int32_t i, int32_t order) {
  const int32_t gi = groups[i];
  const double* fi = mm_class_row(mmdata, kMmRowFa, gi);
  for_each_neighbour(lists, i, [&](int32_t j, int32_t position) {
    if (j >= i) return;
    const int32_t gj = groups[j];
    const int32_t c = mm_bond_class(mmdata, gi, gj, position);
    const double* sb = mm_row_at(mmdata, kMmRowSb, c);
    if (!sb) return;
    const int32_t k = mm_row_integers(mmdata, kMmRowSb, sb)[0];
    // A constant pair counts as exactly 1 for both atoms and has no derivative, so it is finished
    // before the fa rows are needed; it counts even if one of them is missing.
    if (k == 0) {
      if (sums) {
        sums[i] += 1.0;
        sums[j] += 1.0;
      }
      return;
    }
    const double* fj = mm_class_row(mmdata, kMmRowFa, gj);
    if (!fi || !fj) return;
    double out[kMmPairBlock];
    switch_kernel(out, coordinates + 3 * j, coordinates + 3 * i, sb[0], sb[1], k, 0.5 * (fi[kFaR0] + fj[kFaR0]), order);
    if (sums) {
      sums[i] += out[0];
      sums[j] += out[0];
    }
    // The same value enters the sums of both atoms, so its derivative carries the weight w[i] +
    // w[j].
    if (w) mm_add_pair_block(nullptr, gradient, hessian, out, w[i] + w[j], j, i, order);
    if (dsums && order >= 1) add_pair_columns(dsums, out + 1, 1.0, 1.0, j, i, j, i, n);
  });
}

}  // namespace

// Adds plain neighbour sums. Unlike mm_eval_coordination_parallel it neither clears sums nor
// subtracts the reference value kFaS of the atom, so the caller has to do both where they are
// wanted.
void mm_eval_coordination(double* sums, double* dsums, double* gradient, double* hessian,
                          const double* w, const double* coordinates, const int32_t* groups,
                          const MmNeighbours& lists, const MmData* mmdata, int32_t n) {
  const int32_t order = hessian ? 2 : (gradient || dsums) ? 1 : 0;
  for (int32_t i = 0; i < n; ++i)
    coordination_atom(sums, dsums, gradient, hessian, w, coordinates, groups, lists, mmdata, n, i, order);
}

void mm_eval_coordination_parallel(double* sums, const double* w, double* gradient,
                                   const double* coordinates, const int32_t* groups,
                                   const MmNeighbours& lists, const MmData* mmdata, int32_t n,
                                   int32_t nodes, int32_t node) {
  if (nodes < 1) nodes = 1;
  // The two calls differ in kind: without a gradient, sums is cleared and filled and w is not
  // used; with one, only the gradient weighted by w is added and sums stays untouched.
  if (!gradient) {
    for (int32_t i = 0; i < n; ++i) sums[i] = 0.0;
    for (int32_t i = 0; i < n; ++i) {
      if (i % nodes != node) continue;
      const double* fa = mm_class_row(mmdata, kMmRowFa, groups[i]);
      // Only the owner of atom i subtracts its reference, so it is counted once when the nodes'
      // arrays are summed.
      if (fa) sums[i] -= fa[kFaS];
      coordination_atom(sums, nullptr, nullptr, nullptr, nullptr, coordinates, groups, lists, mmdata, n, i, 0);
    }
    return;
  }
  for (int32_t i = 0; i < n; ++i)
    if (i % nodes == node)
      coordination_atom(nullptr, nullptr, gradient, nullptr, w, coordinates, groups, lists, mmdata, n, i, 1);
}

// ---------------------------------------------------------------- charges
namespace {

// A "qb" pair: the row, its form, the orientation s (+1 when the row's first
// type is atom j's side) and f(r) with j first.
struct ChargePair {
  const double* row;
  int32_t form;
  double s;
};

bool charge_pair(ChargePair* p, const MmData* mmdata, const int32_t* groups, int32_t i, int32_t j,
                 int32_t position) {
  const int32_t gi = groups[i], gj = groups[j];
  // mm_bond_class may return -1 here; mm_row_number_at turns that into -1 again, so the single
  // test below covers both a missing class and a missing row.
  const int32_t row = mm_row_number_at(mmdata, kMmRowQb, mm_bond_class(mmdata, gi, gj, position));
  if (row < 0) return false;
  p->row = reinterpret_cast<const double*>(mm_row(mmdata, kMmRowQb, row));
  p->form = mm_row_integers(mmdata, kMmRowQb, p->row)[0];
  const int32_t* atoms = mm_row_atoms(mmdata, kMmRowQb, row);
  // Compares the direction of the row with that of the pair. Row entries 2 and 5 with gj = 2 and
  // gi = 5 give +1; with the groups exchanged they give -1. When both comparisons hold, as for
  // equal entries and equal groups, the result is +1.
  p->s = ((atoms[0] <= atoms[2]) == (gj <= gi)) ? 1.0 : -1.0;
  return true;
}

// f(r) of a charge pair with j first; false when an fa row is missing.
bool charge_switch(double* out, const ChargePair& p, const double* coordinates, const int32_t* groups,
                   const MmData* mmdata, int32_t i, int32_t j, int32_t order) {
  double rc = 0.0;
  // The constant form needs no cut-off, so it works without fa rows; for other forms a missing row
  // makes the caller drop the switched part.
  if (p.form != 0) {
    const double* fi = mm_class_row(mmdata, kMmRowFa, groups[i]);
    const double* fj = mm_class_row(mmdata, kMmRowFa, groups[j]);
    if (!fi || !fj) return false;
    rc = 0.5 * (fi[kFaR0] + fj[kFaR0]);
  }
  switch_kernel(out, coordinates + 3 * j, coordinates + 3 * i, p.row[kQbA], p.row[kQbO], p.form, rc, order);
  return true;
}

void increments_atom(double* q, double* dq, double* gradient, double* hessian, const double* V,
                     const double* coordinates, const int32_t* groups, const MmNeighbours& lists,
                     const MmData* mmdata, int32_t n, int32_t i, int32_t order) {
  for_each_neighbour(lists, i, [&](int32_t j, int32_t position) {
    if (j >= i) return;
    ChargePair p;
    if (!charge_pair(&p, mmdata, groups, i, j, position)) return;
    if (q) {
      // Done before the switch is evaluated, because this part does not depend on the distance and
      // must be added even if charge_switch fails.
      q[j] += p.row[kQbQb];
      q[i] += p.row[kQbQb];
    }
    const double a = p.s * p.row[kQbQ];
    double f[kMmPairBlock];
    if (!charge_switch(f, p, coordinates, groups, mmdata, i, j, p.form == 0 ? 0 : order)) return;
    if (q) {
      // What j gains i loses, so this part keeps the total charge. Its weight in the reverse pass
      // is therefore a times V[j] - V[i].
      q[j] += a * f[0];
      q[i] -= a * f[0];
    }
    if (p.form == 0) return;
    if (V) mm_add_pair_block(nullptr, gradient, hessian, f, a * (V[j] - V[i]), j, i, order);
    if (dq && order >= 1) add_pair_columns(dq, f + 1, a, -a, j, i, j, i, n);
  });
}

}  // namespace

void mm_eval_bond_charge_increments(double* q, double* dq, double* gradient, double* hessian,
                                    const double* V, const double* coordinates, const int32_t* groups,
                                    const MmNeighbours& lists, const MmData* mmdata, int32_t n) {
  const int32_t order = hessian ? 2 : (gradient || dq) ? 1 : 0;
  for (int32_t i = 0; i < n; ++i)
    increments_atom(q, dq, gradient, hessian, V, coordinates, groups, lists, mmdata, n, i, order);
}

void mm_eval_charge_increments_parallel(double* q, const double* V, double* gradient,
                                        const double* coordinates, const int32_t* groups,
                                        const int32_t* offsets, const MmNeighbours& lists,
                                        const MmData* mmdata, int32_t n, int32_t nodes, int32_t node) {
  if (nodes < 1) nodes = 1;
  if (!gradient) {
    for (int32_t i = 0; i < n; ++i) q[i] = 0.0;
    for (int32_t i = 0; i < n; ++i) {
      if (i % nodes != node) continue;
      const double* qa = mm_class_row(mmdata, kMmRowQa, groups[i]);
      // This assignment is correct only because i ascends: atoms handled earlier touch no index
      // above their own, so q[i] is still zero here, and atoms handled later add to it. In a
      // descending loop it would wipe out what higher atoms had added.
      q[i] = (offsets ? offsets[i] : 0) + (qa ? qa[kQaQ] : 0.0);
      increments_atom(q, nullptr, nullptr, nullptr, nullptr, coordinates, groups, lists, mmdata, n, i, 0);
    }
    return;
  }
  for (int32_t i = 0; i < n; ++i)
    if (i % nodes == node)
      increments_atom(nullptr, nullptr, gradient, nullptr, V, coordinates, groups, lists, mmdata, n, i, 1);
}

// Moves charge between the atoms of a pair by an amount that is linear in their incoming charges.
// q_out and V_in must be arrays other than q and V_out, because every pair reads the inputs after
// earlier pairs have written outputs. Forward results go to q_out and dq_out; given V_out, the
// reverse pass adds to V_in, dV_in, the gradient and the Hessian.
void mm_eval_charge_flux(double* q_out, double* dq_out, double* gradient, double* hessian,
                         const double* V_out, double* V_in, double* dV_in, const double* q,
                         const double* dq, const double* coordinates, const int32_t* groups,
                         const MmNeighbours& lists, const MmData* mmdata, int32_t n) {
  const int32_t order = hessian ? 2 : (gradient || dq_out || dV_in) ? 1 : 0;
  const int64_t n3 = 3 * static_cast<int64_t>(n);
  for (int32_t i = 0; i < n; ++i)
    for_each_neighbour(lists, i, [&](int32_t j, int32_t position) {
      if (j >= i) return;
      ChargePair p;
      if (!charge_pair(&p, mmdata, groups, i, j, position)) return;
      // Coefficients of q_j, q_i and the constant with j first.
      const double* r = p.row;
      // The row describes a transfer to its first atom, G - Hi q_first + Hj q_second. If that atom
      // is i, the amount received by j is its negative, which turns the coefficients into -Hj for
      // q_j, Hi for q_i and -G. Example with Hi = 0.2, Hj = 0.1, G = 0: s > 0 gives cj = -0.2 and
      // ci = 0.1, s < 0 gives cj = -0.1 and ci = 0.2.
      const double cj = p.s > 0 ? -r[kQbHi] : -r[kQbHj];
      const double ci = p.s > 0 ? r[kQbHj] : r[kQbHi];
      const double c0 = p.s > 0 ? r[kQbG] : -r[kQbG];
      double f[kMmPairBlock];
      if (!charge_switch(f, p, coordinates, groups, mmdata, i, j, order)) return;
      const bool moving = p.form != 0 && order >= 1;
      const double L = c0 + cj * q[j] + ci * q[i];
      if (q_out) {
        q_out[j] += f[0] * L;
        q_out[i] -= f[0] * L;
      }
      if (dq_out) {
        // The change of the pair's switching function at fixed charges; the loop below adds the
        // part that comes in through dq. Both are needed for the full derivative when q itself
        // depends on the geometry.
        if (moving) add_pair_columns(dq_out, f + 1, L, -L, j, i, j, i, n);
        if (dq)
          for (int64_t k = 0; k < n3; ++k) {
            const double d = f[0] * (cj * dq[k * n + j] + ci * dq[k * n + i]);
            dq_out[k * n + j] += d;
            dq_out[k * n + i] -= d;
          }
      }
      if (!V_out) return;
      const double D = V_out[j] - V_out[i];
      if (V_in) {
        // This is the transpose of the forward step: the weight of q[j] in L times f times the
        // potential difference that the transferred charge sees.
        V_in[j] += cj * f[0] * D;
        V_in[i] += ci * f[0] * D;
      }
      if (!moving) return;
      // Holds V_out fixed. If V_out varies with the geometry, its own derivative is not contained
      // in dV_in.
      if (dV_in) add_pair_columns(dV_in, f + 1, cj * D, ci * D, j, i, j, i, n);
      mm_add_pair_block(nullptr, gradient, hessian, f, L * D, j, i, order);
    });
}

// ------------------------------------------------------------- potentials
namespace {

// Adds to the potential of atom i only, from all of its neighbours and not just those with j < i,
// because the shift is directed: what o does to i and what i does to o come from separate lookups,
// and the second is added when o is the central atom. q[i] is read even without a gradient, so q
// must not be null.
void shifts_atom(double* phi, double* gradient, double* hessian, double* dphi, const double* q,
                 const double* coordinates, const int32_t* groups, const MmNeighbours& lists,
                 const MmData* mmdata, int32_t n, int32_t i, int32_t order) {
  const int32_t gi = groups[i];
  const double* qa = mm_class_row(mmdata, kMmRowQa, gi);
  const double* fi = mm_class_row(mmdata, kMmRowFa, gi);
  if (phi && qa) phi[i] += qa[kQaU1];
  if (!fi) return;
  for_each_neighbour(lists, i, [&](int32_t o, int32_t position) {
    const int32_t go = groups[o];
    const int32_t c = mm_bond_class(mmdata, gi, go, position);
    const double* ub = c < 0 ? nullptr : mm_row_at(mmdata, kMmRowUb, mm_directed_code(c, gi, go));
    const double* fo = mm_class_row(mmdata, kMmRowFa, go);
    if (!ub || !fo) return;
    double u[kMmPairBlock];
    mm_kernel_radial_linear(u, coordinates + 3 * i, coordinates + 3 * o, ub[kUbC], 0.0, ub[kUbA], ub[kUbO],
                            0.5 * (fi[kFaR0] + fo[kFaR0]), order);
    if (phi) phi[i] += u[0];
    // i is the first atom of the block here, in contrast to the pair routines that put the lower
    // index first.
    mm_add_pair_block(nullptr, gradient, hessian, u, q[i], i, o, order);
    if (dphi && order >= 1)
      for (int32_t cc = 0; cc < 3; ++cc) {
        dphi[(3 * static_cast<int64_t>(i) + cc) * n + i] += u[1 + cc];
        dphi[(3 * static_cast<int64_t>(o) + cc) * n + i] -= u[1 + cc];
      }
  });
}

}  // namespace

void mm_eval_potential_shifts(double* phi, double* gradient, double* hessian, double* dphi,
                              const double* q, const double* coordinates, const int32_t* groups,
                              const MmNeighbours& lists, const MmData* mmdata, int32_t n) {
  const int32_t order = hessian ? 2 : (gradient || dphi) ? 1 : 0;
  for (int32_t i = 0; i < n; ++i)
    shifts_atom(phi, gradient, hessian, dphi, q, coordinates, groups, lists, mmdata, n, i, order);
}

// Always works at order 1 and adds to phi and gradient without clearing them. Either may be null,
// but q may not. Since an atom's shifts are added entirely by its owner, phi[i] changes on that
// node alone.
void mm_eval_potential_shifts_parallel(double* phi, double* gradient, const double* q,
                                       const double* coordinates, const int32_t* groups,
                                       const MmNeighbours& lists, const MmData* mmdata, int32_t n,
                                       int32_t nodes, int32_t node) {
  if (nodes < 1) nodes = 1;
  for (int32_t i = 0; i < n; ++i)
    if (i % nodes == node)
      shifts_atom(phi, gradient, nullptr, nullptr, q, coordinates, groups, lists, mmdata, n, i, 1);
}

// ------------------------------------------------- charge and dispersion matrices

// Neighbour marks of atom i: -1 none, 0 pair list, p >= 1 bonded at position p.
void mm_mark_neighbours(int32_t* marks, const MmNeighbours& lists, int32_t n, int32_t i) {
  // Gives the full loops over l < i an immediate answer on how i and l are related. The pair list
  // is written last, so an atom found in both lists would end up as a contact.
  for (int32_t l = 0; l < n; ++l) marks[l] = -1;
  for (int32_t e = lists.bond_offsets[i]; e < lists.bond_offsets[i + 1]; ++e)
    marks[lists.bond_partners[e]] = lists.bond_positions[e];
  for (int32_t e = lists.pair_offsets[i]; e < lists.pair_offsets[i + 1]; ++e) marks[lists.pair_partners[e]] = 0;
}

// True for a bonded pair whose "eb" row has "mv" = 0 (no interaction).
bool mm_excluded_pair(const MmData* mmdata, int32_t gi, int32_t gl, int32_t position) {
  // Contacts and non-neighbours are never excluded, and neither is a bonded pair without an eb
  // row.
  if (position < 1) return false;
  const double* eb = mm_row_at(mmdata, kMmRowEb, mm_bond_class(mmdata, gi, gl, position));
  return eb && mm_row_integers(mmdata, kMmRowEb, eb)[0] == 0;
}

// A missing row gives 0, and since no distance lies below 0 the kernels then use their long-range
// form: the full shielded Coulomb becomes 1/r and a damped dispersion becomes plain r^-6.
double mm_pair_cutoff(const MmData* mmdata, int32_t gi, int32_t gl) {
  const double* fi = mm_class_row(mmdata, kMmRowFa, gi);
  const double* fl = mm_class_row(mmdata, kMmRowFa, gl);
  return fi && fl ? 0.5 * (fi[kFaR0] + fl[kFaR0]) : 0.0;
}

namespace {

// The c2 shifts of atom i's hardness by its neighbours: adds the values to
// *diag, w times the gradient and Hessian, and q_i G into dV (column i).
void hardness_shifts(double* diag, double* gradient, double* hessian, double* dV, double qi,
                     const double* coordinates, const int32_t* groups, const MmNeighbours& lists,
                     const MmData* mmdata, int32_t n, int32_t i, int32_t order) {
  const int32_t gi = groups[i];
  for_each_neighbour(lists, i, [&](int32_t o, int32_t position) {
    const int32_t go = groups[o];
    const int32_t c = mm_bond_class(mmdata, gi, go, position);
    const double* ub = c < 0 ? nullptr : mm_row_at(mmdata, kMmRowUb, mm_directed_code(c, gi, go));
    if (!ub) return;
    double u[kMmPairBlock];
    mm_kernel_radial_linear(u, coordinates + 3 * i, coordinates + 3 * o, ub[kUbC2], 0.0, ub[kUbA], ub[kUbO],
                            mm_pair_cutoff(mmdata, gi, go), order);
    *diag += u[0];
    // The energy of the diagonal is half of diag times q squared, hence the factor 0.5; the
    // matching potential is diag times q, so dV below takes qi without the half.
    mm_add_pair_block(nullptr, gradient, hessian, u, 0.5 * qi * qi, i, o, order);
    if (dV && order >= 1)
      for (int32_t cc = 0; cc < 3; ++cc) {
        dV[(3 * static_cast<int64_t>(i) + cc) * n + i] += qi * u[1 + cc];
        dV[(3 * static_cast<int64_t>(o) + cc) * n + i] -= qi * u[1 + cc];
      }
  });
}

// Row-wise lower triangle, valid for l <= i only: (2, 1) is element 4. packed_index(n, 0) is the
// size of the whole triangle, 6 for n = 3, and is used that way for clearing.
int64_t packed_index(int64_t i, int64_t l) { return i * (i + 1) / 2 + l; }

}  // namespace

// Builds the symmetric matrix whose product with q is the potential. Gradient and Hessian belong
// to the energy, half of q A q, at fixed charges, and dV is the derivative of the potential, also
// at fixed charges. q is read even when only A is wanted, so it must be given. The loop covers all
// pairs, not just listed neighbours.
void mm_build_charge_matrix(double* A, double* gradient, double* hessian, double* dV,
                            const double* q, const double* coordinates, const int32_t* groups,
                            const MmNeighbours& lists, const MmData* mmdata, int32_t n) {
  const int32_t order = hessian ? 2 : (gradient || dV) ? 1 : 0;
  // Needed because pairs that are skipped below write nothing; their elements have to read as
  // zero.
  if (A)
    for (int64_t k = 0; k < packed_index(n, 0); ++k) A[k] = 0.0;
  std::vector<int32_t> marks(n);
  for (int32_t i = 0; i < n; ++i) {
    mm_mark_neighbours(marks.data(), lists, n, i);
    const int32_t gi = groups[i];
    const double* qi_row = mm_class_row(mmdata, kMmRowQa, gi);
    const double* Ri = coordinates + 3 * i;
    for (int32_t l = 0; l < i; ++l) {
      const int32_t gl = groups[l];
      const double* Rl = coordinates + 3 * l;
      double b[kMmPairBlock];
      // Three cases: a pair in neither list gets the bare 1/r, an excluded bonded pair gets
      // nothing, and any other neighbour gets the full shielded form, which turns into 1/r at its
      // cut-off.
      if (marks[l] < 0) {
        mm_kernel_coulomb(b, Rl, Ri, order);
      } else {
        if (mm_excluded_pair(mmdata, gi, gl, marks[l])) continue;
        const double* ql_row = mm_class_row(mmdata, kMmRowQa, gl);
        if (!qi_row || !ql_row) continue;
        mm_kernel_shielded_coulomb(b, Rl, Ri, 0.5 * (qi_row[kQaB] + ql_row[kQaB]),
                                   mm_mean_exponent(qi_row[kQaA], ql_row[kQaA]), mm_pair_cutoff(mmdata, gi, gl), 1,
                                   order);
      }
      if (A) A[packed_index(i, l)] = b[0];
      mm_add_pair_block(nullptr, gradient, hessian, b, q[l] * q[i], l, i, order);
      // The potential on l is b times q[i] and that on i is b times q[l], so the two weights are
      // crossed. Passing them the other way round would still compile but give a wrong dV.
      if (dV && order >= 1) add_pair_columns(dV, b + 1, q[i], q[l], l, i, l, i, n);
    }
    double diag = qi_row ? qi_row[kQaU2] : 0.0;
    hardness_shifts(&diag, gradient, hessian, dV, q[i], coordinates, groups, lists, mmdata, n, i, order);
    if (A) A[packed_index(i, i)] = diag;
  }
}

// Supplies what mm_eval_coulomb_all_pairs_parallel leaves open: that routine gives every pair 1/r,
// and this one adds the difference for neighbours plus the diagonal. Together they give the
// potential and gradient without storing a matrix. Both add to V and gradient, so the arrays are
// cleared once, before either is called.
void mm_eval_charge_corrections_parallel(double* V, double* gradient, const double* q,
                                         const double* coordinates, const int32_t* groups,
                                         const MmNeighbours& lists, const MmData* mmdata, int32_t n,
                                         int32_t nodes, int32_t node) {
  if (nodes < 1) nodes = 1;
  for (int32_t i = 0; i < n; ++i) {
    if (i % nodes != node) continue;
    const int32_t gi = groups[i];
    const double* qi_row = mm_class_row(mmdata, kMmRowQa, gi);
    const double* Ri = coordinates + 3 * i;
    for_each_neighbour(lists, i, [&](int32_t l, int32_t position) {
      if (l >= i) return;
      const int32_t gl = groups[l];
      const double* Rl = coordinates + 3 * l;
      double b[kMmPairBlock];
      // An excluded pair is taken out again by adding minus 1/r to the 1/r of the all-pairs sum;
      // at r = 2 that is 0.5 - 0.5 = 0. Other neighbours use the shielded kernel with full = 0,
      // which already has the 1/r removed.
      if (mm_excluded_pair(mmdata, gi, gl, position)) {
        mm_kernel_coulomb(b, Rl, Ri, 1);
        for (double& x : b) x = -x;
      } else {
        const double* ql_row = mm_class_row(mmdata, kMmRowQa, gl);
        if (!qi_row || !ql_row) return;
        mm_kernel_shielded_coulomb(b, Rl, Ri, 0.5 * (qi_row[kQaB] + ql_row[kQaB]),
                                   mm_mean_exponent(qi_row[kQaA], ql_row[kQaA]), mm_pair_cutoff(mmdata, gi, gl), 0, 1);
      }
      V[l] += q[i] * b[0];
      V[i] += q[l] * b[0];
      mm_add_pair_block(nullptr, gradient, nullptr, b, q[l] * q[i], l, i, 1);
    });
    double diag = qi_row ? qi_row[kQaU2] : 0.0;
    // Adds the neighbours' shifts to diag and their gradient with the factor one half of q
    // squared. It must run before V[i] is updated, because that line needs the completed diag.
    hardness_shifts(&diag, gradient, nullptr, nullptr, q[i], coordinates, groups, lists, mmdata, n, i, 1);
    V[i] += diag * q[i];
  }
}

namespace {

// Damping exponent, order and cut-off of the dispersion of a pair.
struct DispersionPair {
  double w, s, rc;
  int32_t order;
};

bool dispersion_pair(DispersionPair* d, const MmData* mmdata, int32_t gi, int32_t gl) {
  const double* qi = mm_class_row(mmdata, kMmRowQa, gi);
  const double* ql = mm_class_row(mmdata, kMmRowQa, gl);
  if (!qi || !ql) return false;
  // The minus sign makes the interaction attractive when the two coefficients have the same sign.
  // It is used by the matrix routine only; the parallel corrections read just s, rc and order.
  d->w = -qi[kQaC6] * ql[kQaC6];
  d->s = mm_mean_exponent(qi[kQaA], ql[kQaA]);
  // The two integers are averaged with rounding down, then 5 is added: 2 and 3 give 5 >> 1 = 2 and
  // so order 7.
  d->order = ((mm_row_integers(mmdata, kMmRowQa, qi)[0] + mm_row_integers(mmdata, kMmRowQa, ql)[0]) >> 1) + 5;
  d->rc = mm_pair_cutoff(mmdata, gi, gl);
  return true;
}

}  // namespace

// The counterpart of the charge matrix for dispersion, with weights w p_l p_i in the gradient.
// There is no self term, so the diagonal stays at the zero it was cleared to. Excluded pairs and
// pairs without qa rows also remain zero.
void mm_build_population_dispersion_matrix(double* D, double* gradient, double* hessian, double* dV,
                                           const double* p, const double* coordinates,
                                           const int32_t* groups, const MmNeighbours& lists,
                                           const MmData* mmdata, int32_t n) {
  const int32_t order = hessian ? 2 : (gradient || dV) ? 1 : 0;
  if (D)
    for (int64_t k = 0; k < packed_index(n, 0); ++k) D[k] = 0.0;
  std::vector<int32_t> marks(n);
  for (int32_t i = 0; i < n; ++i) {
    mm_mark_neighbours(marks.data(), lists, n, i);
    const double* Ri = coordinates + 3 * i;
    for (int32_t l = 0; l < i; ++l) {
      if (marks[l] >= 1 && mm_excluded_pair(mmdata, groups[i], groups[l], marks[l])) continue;
      DispersionPair dp;
      if (!dispersion_pair(&dp, mmdata, groups[i], groups[l])) continue;
      const double* Rl = coordinates + 3 * l;
      double b[kMmPairBlock];
      // Listed neighbours, bonded or contact, get the damped form; a pair in neither list gets the
      // plain r^-6, which is also what the damped form becomes beyond its cut-off.
      if (marks[l] >= 0) mm_kernel_damped_dispersion(b, Rl, Ri, dp.s, dp.rc, dp.order, 1, order);
      else mm_kernel_inverse_r6(b, Rl, Ri, order);
      if (D) D[packed_index(i, l)] = dp.w * b[0];
      mm_add_pair_block(nullptr, gradient, hessian, b, dp.w * p[l] * p[i], l, i, order);
      if (dV && order >= 1) add_pair_columns(dV, b + 1, dp.w * p[i], dp.w * p[l], l, i, l, i, n);
    }
  }
}

// Corrects mm_eval_dispersion_all_pairs_parallel for neighbours, as the charge corrections do for
// 1/r. No C6 coefficient is applied here, so to match the matrix routine x must already hold the
// population times kQaC6 of each atom. V is then the derivative with respect to x, not to the
// population.
void mm_eval_dispersion_corrections_parallel(double* V, double* gradient, const double* x,
                                             const double* coordinates, const int32_t* groups,
                                             const MmNeighbours& lists, const MmData* mmdata,
                                             int32_t n, int32_t nodes, int32_t node) {
  if (nodes < 1) nodes = 1;
  for (int32_t i = 0; i < n; ++i) {
    if (i % nodes != node) continue;
    const double* Ri = coordinates + 3 * i;
    for_each_neighbour(lists, i, [&](int32_t l, int32_t position) {
      if (l >= i) return;
      const double* Rl = coordinates + 3 * l;
      double t[kMmPairBlock];
      // The minus sign cancels the plain r^-6 of the all-pairs sum for an excluded pair. Other
      // neighbours use full = 0, the damped function less the plain one, and so contribute nothing
      // beyond rc.
      if (mm_excluded_pair(mmdata, groups[i], groups[l], position)) {
        mm_kernel_inverse_r6(t, Rl, Ri, 1);
        for (double& v : t) v = -v;
      } else {
        DispersionPair dp;
        if (!dispersion_pair(&dp, mmdata, groups[i], groups[l])) return;
        mm_kernel_damped_dispersion(t, Rl, Ri, dp.s, dp.rc, dp.order, 0, 1);
      }
      V[l] -= x[i] * t[0];
      V[i] -= x[l] * t[0];
      mm_add_pair_block(nullptr, gradient, nullptr, t, -x[l] * x[i], l, i, 1);
    });
  }
}

void mm_eval_dispersion_all_pairs_parallel(double* V, double* gradient, const double* x,
                                           const double* coordinates, int32_t n, int32_t nodes,
                                           int32_t node) {
  if (nodes < 1) nodes = 1;
  // Atom 0 has no lower partner, so the loop can start at 1. Row i costs i pairs; dealing the rows
  // out in turn by i % nodes spreads long and short rows evenly over the nodes.
  for (int32_t i = 1; i < n; ++i) {
    if (i % nodes != node) continue;
    const double xi = x[i];
    const double Xi = coordinates[3 * i], Yi = coordinates[3 * i + 1], Zi = coordinates[3 * i + 2];
    // The contributions to atom i are gathered in locals and written once after the inner loop, so
    // that the loop stores only to elements of l, which is always below i.
    double vi = 0.0, gx = 0.0, gy = 0.0, gz = 0.0;
    // t = 1/r^6, dt/dR_l = -6 t / r^2 (R_l - R_i); the loop carries no
    // branch so that it vectorises.
    for (int32_t l = 0; l < i; ++l) {
      const double dx = coordinates[3 * l] - Xi, dy = coordinates[3 * l + 1] - Yi, dz = coordinates[3 * l + 2] - Zi;
      const double u = 1.0 / (dx * dx + dy * dy + dz * dz);
      const double t = u * u * u;
      V[l] -= xi * t;
      vi += x[l] * t;
      // c is the pair weight -x_l x_i times -6 t u, the factor that multiplies the distance
      // vector. For x = 1 on both atoms and r*r = 2: u = 0.5, t = 0.125, c = 0.375. A positive c
      // with the gradient along R_l - R_i means that the atoms attract.
      const double c = -x[l] * xi * -6.0 * t * u;
      gradient[3 * l] += c * dx;
      gradient[3 * l + 1] += c * dy;
      gradient[3 * l + 2] += c * dz;
      gx += c * dx;
      gy += c * dy;
      gz += c * dz;
    }
    V[i] -= vi;
    gradient[3 * i] -= gx;
    gradient[3 * i + 1] -= gy;
    gradient[3 * i + 2] -= gz;
  }
}

// Sums the bare 1/r over all pairs without regard to bonds; neighbours are put right by
// mm_eval_charge_corrections_parallel. V and gradient must both be given, because they are written
// without a test, and two atoms at the same place would divide by zero.
void mm_eval_coulomb_all_pairs_parallel(double* V, double* gradient, const double* q,
                                        const double* coordinates, int32_t n, int32_t nodes, int32_t node) {
  if (nodes < 1) nodes = 1;
  for (int32_t i = 1; i < n; ++i) {
    if (i % nodes != node) continue;
    const double qi = q[i];
    const double Xi = coordinates[3 * i], Yi = coordinates[3 * i + 1], Zi = coordinates[3 * i + 2];
    double vi = 0.0, gx = 0.0, gy = 0.0, gz = 0.0;
    // t = 1/r, dt/dR_l = -t^3 (R_l - R_i); branch-free so that it vectorises.
    for (int32_t l = 0; l < i; ++l) {
      const double dx = coordinates[3 * l] - Xi, dy = coordinates[3 * l + 1] - Yi, dz = coordinates[3 * l + 2] - Zi;
      const double t = 1.0 / std::sqrt(dx * dx + dy * dy + dz * dz);
      V[l] += qi * t;
      vi += q[l] * t;
      // Charges 1 and -1 with l at x = 0 and i at x = 2 give t = 0.5, c = 0.125 and dx = -2, so
      // the gradient on l is -0.25 and that on i is +0.25, the derivative of -1/r.
      const double c = -q[l] * qi * t * t * t;
      gradient[3 * l] += c * dx;
      gradient[3 * l + 1] += c * dy;
      gradient[3 * l + 2] += c * dz;
      gx += c * dx;
      gy += c * dy;
      gz += c * dz;
    }
    V[i] += vi;
    gradient[3 * i] -= gx;
    gradient[3 * i + 1] -= gy;
    gradient[3 * i + 2] -= gz;
  }
}

}  // namespace kelvane
