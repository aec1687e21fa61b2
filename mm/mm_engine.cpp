// Serial MM engine (theory "MM_1") for the charge part of the model, its
// derivative check and the theory entry.
#include "mm/mm_engine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "linalg/matrix.h"
#include "mm/coverage.h"
#include "mm/mm0_topology.h"
#include "mm/mm_data.h"
#include "mm/mm_kernels.h"
#include "mm/mm_terms.h"
#include "molecule/cell_lists.h"
#include "molecule/elements.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// Returns 0 for m <= 0 without touching x or y. Later calls count on this when a molecule has no
// permanent (H = 0) or no induced (Vn = 0) moments.
double dot_product(const double* x, const double* y, int64_t m) {
  double s = 0.0;
  for (int64_t k = 0; k < m; ++k) s += x[k] * y[k];
  return s;
}

constexpr int32_t kMessageDouble = 2;  // message type of doubles

// The first 32 characters of atom i's type string, cut at ':'.
void type_name_of(char* name, const char* type_strings, int32_t i) {
  // The caller's buffer must hold 33 bytes. Only 32 are copied, so the final zero stays and strchr
  // stops inside the buffer even when a type string fills its whole field.
  std::memset(name, 0, 33);
  if (!type_strings) return;
  std::memcpy(name, type_strings + 32 * static_cast<int64_t>(i), 32);
  char* colon = std::strchr(name, ':');
  // Everything from the colon on is cleared, not the colon alone, so no part of the suffix stays
  // behind the terminator. For "CA:-1" the colon is at position 2 and 33 - 2 = 31 bytes become
  // zero.
  if (colon) std::memset(colon, 0, 33 - (colon - name));
}

// Name of a group for messages: its first type.
const char* group_name(const MmData* mmdata, int32_t group, char* buffer) {
  // The result points into the caller's buffer of at least 33 bytes, so two names in one message
  // need two buffers, as in build_lists. A group that no type belongs to gives an empty name.
  const MmType* types = mm_types(mmdata);
  buffer[0] = '\0';
  for (int32_t t = 0; t < mmdata->T; ++t)
    if (types[t].group == group) {
      std::memcpy(buffer, types[t].name, 32);
      buffer[32] = '\0';
      break;
    }
  return buffer;
}

// Callers rely on this never returning: the checks hand back no status, and the code behind them
// reads the very rows they test for.
[[noreturn]] void stop(const char* message) {
  std::printf("\n MM: %s\n", message);
  run_fatal_stop();
}

}  // namespace

// Reference charges of the "qa" rows at most in size (elementary charges).
constexpr double kMmMaxReferenceCharge = 1000.0;

// Looks up the type name before the colon together with the atomic number and stores the group of
// the type found. With offsets given, it also derives the integer that mm_evaluate_serial adds to
// the reference charge qa[1]. A null offsets skips the formal charge and both range checks. An
// atom without a matching type ends the run, so after a return every entry of groups comes from a
// listed type.
void mm_type_atoms(int32_t* groups, int32_t* offsets, const int32_t* atomic_numbers,
                   const char* type_strings, const MmData* mmdata, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    char name[33];
    type_name_of(name, type_strings, i);
    const int32_t t = mm_find_type(mmdata, name, atomic_numbers[i]);
    if (t < 0) {
      char full[33] = {};
      if (type_strings) std::memcpy(full, type_strings + 32 * static_cast<int64_t>(i), 32);
      std::printf("type='%s'\n", full);
      std::printf(" atom %d (atomic number %d): no type of the list 'ta' in group '$mmdata' has this name; give "
                  "type= of a listed type on its line of group '$molecule'\n", i + 1, atomic_numbers[i]);
      run_fatal_stop();
    }
    groups[i] = mm_types(mmdata)[t].group;
    if (!offsets) continue;
    int32_t formal = 0;
    if (type_strings) {
      char full[33] = {};
      std::memcpy(full, type_strings + 32 * static_cast<int64_t>(i), 32);
      // The lookup name has already lost its suffix, so the colon is searched in a fresh copy of
      // the full string. Without a colon, or without digits after it, the formal charge is 0;
      // "O:-1" gives -1.
      const char* colon = std::strchr(full, ':');
      if (colon) {
        const long value = std::strtol(colon + 1, nullptr, 10);
        if (!(std::labs(value) <= static_cast<long>(kMmMaxReferenceCharge))) {
          std::printf("\n MM: the formal charge of type '%s' of atom %d is outside -%g to %g\n", full, i + 1,
                      kMmMaxReferenceCharge, kMmMaxReferenceCharge);
          run_fatal_stop();
        }
        formal = static_cast<int32_t>(value);
      }
    }
    const double* qa = mm_class_row(mmdata, kMmRowQa, groups[i]);
    // The whole part of the reference charge counts in the offset: a value no
    // atom can carry would not even fit the integer.
    if (qa && !(std::fabs(qa[1]) <= kMmMaxReferenceCharge)) {
      std::printf("\n MM: the reference charge q=%g of type '%s' (table 'qa') is outside -%g to %g\n", qa[1],
                  name, kMmMaxReferenceCharge, kMmMaxReferenceCharge);
      run_fatal_stop();
    }
    // The cast drops the fraction towards zero, so the starting charge offset + qa[1] is the
    // formal charge plus the fractional part of qa[1]. With qa[1] = 1.25 and formal charge 0 the
    // offset is -1 and the charge starts at 0.25; with formal charge 1 the offset is 0 and it
    // starts at 1.25.
    offsets[i] = formal - (qa ? static_cast<int32_t>(qa[1]) : 0);
  }
}

// Exponential part of an atom's self-energy at charge x. Its constant, linear and quadratic terms
// are subtracted, so for small x it starts as u3 x^3 / 6. The array out needs order + 1 entries:
// the value, then the first and second derivative. The entries asked for are zeroed before the
// early return, so a row with u2 or u3 equal to 0 adds nothing and never reaches the divisions by
// u2 and e.
void mm_charge_self_energy_term(double* out, double x, double /*u1*/, double u2, double u3, int32_t order) {
  out[0] = 0.0;
  if (order >= 1) out[1] = 0.0;
  if (order >= 2) out[2] = 0.0;
  if (u3 == 0.0 || u2 == 0.0) return;
  const double e = u3 / u2;
  // expm1 keeps the digits of exp(e x) - 1 when e x is small, where the terms below nearly cancel.
  // For u2 = u3 = x = 1, m is 1.71828, so the value is 1.71828 - 1 - 0.5 = 0.21828 and the
  // derivatives are 0.71828 and 1.71828.
  const double m = std::expm1(e * x);
  out[0] = u2 / (e * e) * m - u2 / e * x - 0.5 * u2 * x * x;
  if (order >= 1) out[1] = u2 / e * m - u2 * x;
  if (order >= 2) out[2] = u2 * m;
}

namespace {

// The model's part this build does not evaluate: induced multipoles above
// dipoles ("pa" L1 above 1).
void require_evaluated_model(const MmData* d, const int32_t* groups, int32_t n) {
  // A missing "pa" row passes, since such an atom carries no multipoles. Orders up to 1 matter
  // later: the induced-dipole code takes Vn / 3 as the number of polarisable sites and keeps six
  // tensor elements for each, which holds only for dipoles.
  for (int32_t i = 0; i < n; ++i) {
    const double* pa = mm_class_row(d, kMmRowPa, groups[i]);
    if (!pa || mm_row_integers(d, kMmRowPa, pa)[1] <= 1) continue;
    char g[33], message[240];
    std::snprintf(message, sizeof message,
                  "atom %d (group '%s'): induced multipoles above dipoles (\"pa\" L1 above 1) are not available in "
                  "this build",
                  i + 1, group_name(d, groups[i], g));
    stop(message);
  }
}

// Every atom's group needs its "fa" and "qa" rows.
void require_atom_rows(const MmData* d, const int32_t* groups, int32_t n) {
  // This check lets the later code index these two rows without a null test, for example qa[5] in
  // mm_parallel_potentials or element 0 of the "fa" row in mm_evaluate_serial. A row made optional
  // here would need a test at each of those places.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t kind : {kMmRowFa, kMmRowQa})
      if (!mm_class_row(d, kind, groups[i])) {
        char g[33], message[160];
        std::snprintf(message, sizeof message, "group '%s' (atom %d) has no \"%s\" row", group_name(d, groups[i], g),
                      i + 1, kind == kMmRowFa ? "fa" : "qa");
        stop(message);
      }
}

// A charge-dependent polarisability ("pa" nh = 1: 1 - q/cq, nh >= 2:
// (1 - q/cq)^b) divides by the "qa" cq of the group: it must not be 0.
void require_polarizability_law(const MmData* d, const int32_t* groups, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const double* pa = mm_class_row(d, kMmRowPa, groups[i]);
    const double* qa = mm_class_row(d, kMmRowQa, groups[i]);
    if (!pa || !qa) continue;
    const int32_t* ints = mm_row_integers(d, kMmRowPa, pa);
    // Only the combination of a polarisable group (L1 above 0), a charge-dependent law (nh above
    // 0) and cq equal to 0 goes on to the message. A cq of 0 is accepted for groups with a
    // constant polarisability.
    if (ints[1] <= 0 || ints[2] <= 0 || qa[0] != 0.0) continue;
    char g[33], message[260];
    std::snprintf(message, sizeof message,
                  "group '%s' (atom %d): the \"pa\" row makes the polarisability depend on the charge (nh = %d), "
                  "which divides by the \"qa\" row's cq, but cq is 0",
                  group_name(d, groups[i], g), i + 1, ints[2]);
    stop(message);
  }
}

// The bond values the set lists for the pair of groups a and b, as text
// ("1, 2"; "none" when the set has no bond row of the pair).
std::string listed_bond_values(const MmData* d, int32_t a, int32_t b) {
  const int32_t* pair_offsets = mm_table(d, kMmSlotPairOffsets);
  const int32_t* links = mm_table(d, kMmSlotLinks);
  // Index of the unordered pair in a packed lower triangle, with the larger group as the row.
  // Groups 3 and 1 give 3 * 4 / 2 + 1 = 7 in either order. The bond values of pair p are
  // links[pair_offsets[p]] up to, but not including, links[pair_offsets[p + 1]].
  const int32_t p = a >= b ? a * (a + 1) / 2 + b : b * (b + 1) / 2 + a;
  std::string text;
  for (int32_t c = pair_offsets[p]; c < pair_offsets[p + 1]; ++c)
    text += (text.empty() ? "" : ", ") + std::to_string(links[c]);
  return text.empty() ? "none" : text;
}

// Fills the bond list and then the pair list of L, each in two passes: a first call with null
// outputs gives the number of entries, a second fills the arrays sized by it. The arrays get at
// least one element, so data() is usable for a molecule without bonds or pairs. The groups must
// already be assigned, because bond rows and radii are looked up through them.
void build_lists(MmMolecule* L, const double* x, const int32_t* atomic_numbers, const char* type_strings,
                 const int32_t* groups, const int32_t* partners, const int32_t* values, const MmData* d,
                 int32_t slots, int32_t n) {
  const int32_t bonds = mm0_build_bond_csr(nullptr, nullptr, nullptr, nullptr, partners, values, slots, n);
  L->bond_offsets.assign(n + 1, 0);
  L->bond_partners.assign(bonds > 0 ? bonds : 1, 0);
  L->bond_positions.assign(bonds > 0 ? bonds : 1, 0);
  mm0_build_bond_csr(L->bond_partners.data(), L->bond_positions.data(), L->bond_offsets.data(), nullptr, partners,
                     values, slots, n);
  // At this point bond_positions holds the bond values from the input. The matching call below
  // works in place on that array, so the copy is what still allows the message to print the value
  // given.
  const std::vector<int32_t> original = L->bond_positions;
  const int32_t failed = mm_match_bond_rows(L->bond_positions.data(), L->bond_partners.data(),
                                            L->bond_offsets.data(), groups, d, n);
  if (failed != 0) {
    // A failure is returned as the complement of the entry's index, so entry 0 comes back as -1
    // and stays distinct from success. The loop then finds the atom whose range contains e,
    // passing over atoms without bonds. With offsets 0, 2, 2, 3 and failed = -3, e is 2 and i ends
    // at 2.
    const int32_t e = ~failed;
    int32_t i = 0;
    while (L->bond_offsets[i + 1] <= e) ++i;
    const int32_t j = L->bond_partners[e];
    char ti[33], tj[33], gi[33], gj[33], message[480];
    type_name_of(ti, type_strings, i);
    type_name_of(tj, type_strings, j);
    group_name(d, groups[i], gi);
    group_name(d, groups[j], gj);
    std::snprintf(message, sizeof message,
                  "the bond of atoms %d and %d (%s-%s, types '%s' and '%s') has the value %d, which the model lists "
                  "for no bond of their groups (the bond values of its rows for groups %s-%s: %s)",
                  i + 1, j + 1, mol_element_symbol(std::abs(atomic_numbers[i])),
                  mol_element_symbol(std::abs(atomic_numbers[j])), ti, tj, original[e], gi, gj,
                  listed_bond_values(d, groups[i], groups[j]).c_str());
    stop(message);
  }
  Vec radii(n > 0 ? n : 1);
  const int32_t status = mm_atom_radii(radii.data(), groups, d, n);
  if (status == -1) stop("an \"fa\" row has r0 below 1 bohr");
  L->pair_offsets.assign(n + 1, 0);
  // The counting pass also fills pair_offsets, which the second pass takes together with the same
  // coordinates and radii. Both calls have to see identical input, or the partner array would not
  // match the count it was sized for.
  const int32_t pairs = mm_build_pair_lists(nullptr, L->pair_offsets.data(), x, radii.data(), n, 0);
  L->pair_partners.assign(pairs > 0 ? pairs : 1, 0);
  mm_build_pair_lists(L->pair_partners.data(), L->pair_offsets.data(), x, radii.data(), n, 0);
  // Takes the partners of the connectivity table out of the pair list again, so this has to follow
  // the second pass. The array keeps its allocated size; the offsets say which entries count.
  mm0_exclude_from_csr(L->pair_partners.data(), L->pair_offsets.data(), partners, slots, n);
}

// H += X1 Y1^T + Y1 X1^T + X2 Y2^T + Y2 X2^T for 3N x N row-major X, Y (rows
// the coordinates), through the dense product F = X1 Y1^T + X2 Y2^T in the
// scratch `full` (3N x 3N): H(r, c) += F(r, c) + F(c, r).
void add_symmetric_products(double* H, double* full, const double* X1, const double* Y1, const double* X2,
                            const double* Y2, int64_t n3, int64_t n) {
  // An empty dimension returns before the products, so `full` is neither written nor read.
  // Otherwise the first product overwrites `full` (last factor 0.0) and the second adds to it
  // (1.0), which is why the scratch needs no clearing between calls.
  if (n3 == 0 || n == 0) return;
  const int32_t m = static_cast<int32_t>(n3), k = static_cast<int32_t>(n);
  la_multiply_blocked(X1, Y1, full, m, k, m, -1, 1, -1, 1.0, 0.0);
  if (X2) la_multiply_blocked(X2, Y2, full, m, k, m, -1, 1, -1, 1.0, 1.0);
  // H is a packed lower triangle whose row r starts at r (r + 1) / 2, so row 4 starts at element
  // 10. On the diagonal the two terms coincide and F(r, r) is added twice, as the formula asks.
  for (int64_t r = 0; r < n3; ++r) {
    double* row = H + r * (r + 1) / 2;
    const double* f = full + r * n3;
    for (int64_t c = 0; c <= r; ++c) row[c] += f[c] + full[c * n3 + r];
  }
}

// H += X Y^T (lower triangle) for 3N x m row-major X, Y whose product is
// symmetric, through the dense scratch `full` (3N x 3N).
void add_lower_product(double* H, double* full, const double* X, const double* Y, int64_t n3, int64_t m) {
  if (n3 == 0 || m == 0) return;
  la_multiply_blocked(X, Y, full, static_cast<int32_t>(n3), static_cast<int32_t>(m), static_cast<int32_t>(n3), -1, 1,
                      -1, 1.0, 0.0);
  // Each element is added once, without its transpose. That is right only because the product is
  // symmetric, as with dF2 and dmu2 = -alpha dF2 in the induced-dipole step; for a general pair of
  // factors use add_symmetric_products.
  for (int64_t r = 0; r < n3; ++r) {
    double* row = H + r * (r + 1) / 2;
    const double* f = full + r * n3;
    for (int64_t c = 0; c <= r; ++c) row[c] += f[c];
  }
}

}  // namespace

// Prepares what both the serial and the parallel evaluation need: groups, charge offsets,
// multipole orders and neighbour lists. The steps depend on each other: the groups come first,
// then the checks on the parameter rows, then the lists, which are built from the groups. Any
// violation ends the run, so a return means the rows the evaluation reads without a test are
// there.
void mm_setup_molecule(MmMolecule* m, const double* coordinates, const int32_t* atomic_numbers,
                       const char* type_strings, const int32_t* partners, const int32_t* values,
                       const MmData* d, int32_t slots, int32_t n) {
  m->n = n;
  // Only the pointer is kept. The caller's coordinate array must outlive m and stay unchanged
  // while m is used, because the neighbour lists are built from these positions.
  m->coordinates = coordinates;
  m->groups.assign(n > 0 ? n : 1, 0);
  m->offsets.assign(n > 0 ? n : 1, 0);
  mm_type_atoms(m->groups.data(), m->offsets.data(), atomic_numbers, type_strings, d, n);
  require_atom_rows(d, m->groups.data(), n);
  require_evaluated_model(d, m->groups.data(), n);
  require_polarizability_law(d, m->groups.data(), n);
  m->orders.assign(n > 0 ? n : 1, 0);
  m->induced.assign(n > 0 ? n : 1, 0);
  for (int32_t i = 0; i < n; ++i) {
    const double* pa = mm_class_row(d, kMmRowPa, m->groups[i]);
    // The first integer of a "pa" row is the order of the permanent multipoles, the second that of
    // the induced ones. Without the row both are 0.
    m->orders[i] = pa ? mm_row_integers(d, kMmRowPa, pa)[0] : 0;
    m->induced[i] = pa ? mm_row_integers(d, kMmRowPa, pa)[1] : 0;
  }
  build_lists(m, coordinates, atomic_numbers, type_strings, m->groups.data(), partners, values, d, slots, n);
}

// Adds this node's share of the charges to q and of the coordination sums to K. Both must be
// zeroed before the call and summed over the nodes after it; the moments and potentials need the
// complete values.
void mm_parallel_charges(double* q, double* K, const MmMolecule& m, const MmData* d, int32_t nodes, int32_t node) {
  mm_eval_charge_increments_parallel(q, nullptr, nullptr, m.coordinates, m.groups.data(), m.offsets.data(), m.lists(),
                                     d, m.n, nodes, node);
  mm_eval_angle_charge_flux(q, nullptr, nullptr, nullptr, nullptr, m.coordinates, m.groups.data(), m.lists(), d, m.n,
                            nodes, node);
  mm_eval_coordination_parallel(K, nullptr, nullptr, m.coordinates, m.groups.data(), m.lists(), d, m.n, nodes, node);
}

// K must already be the sum over all nodes, since it sets the strengths of the bond multipoles. M
// receives this node's share only and needs a sum of its own before it is used.
void mm_parallel_moments(double* M, const double* K, const MmMolecule& m, const MmData* d, int32_t nodes,
                         int32_t node) {
  mm_eval_bond_multipoles_parallel(M, nullptr, nullptr, nullptr, K, m.coordinates, m.groups.data(), m.orders.data(),
                                   m.lists(), d, m.n, nodes, node);
}

namespace {

int64_t components_of(const std::vector<int32_t>& orders, int32_t n) {
  int64_t total = 0;
  for (int32_t i = 0; i < n; ++i) total += mm_multipole_components(orders[i]);
  return total;
}

// Owner of each atom in the all-pairs sums: the atoms of each group dealt
// over the nodes in turn.
std::vector<int32_t> pair_sum_owners(const MmMolecule& m, int32_t nodes) {
  std::vector<int32_t> owner(m.n > 0 ? m.n : 1, 0);
  int32_t groups = 1;
  // The number of groups passed on is the largest index in the molecule plus one, not the size of
  // the parameter set. The owners follow from the groups and the node count alone, so each node
  // works out the same table without a message.
  for (int32_t i = 0; i < m.n; ++i) groups = std::max(groups, m.groups[i] + 1);
  mm_deal_atoms_to_nodes(owner.data(), m.groups.data(), groups, m.n, nodes);
  return owner;
}

}  // namespace

// Computes this node's share of the energy, the explicit gradient and the derivatives of the
// energy with respect to charges (V), coordination sums (C) and permanent moments (psi), plus the
// field F at the polarisable sites. The inputs q, K and M must be complete sums, the same on every
// node. Each energy term multiplies complete inputs by shares of potentials, so adding the results
// over the nodes gives the total.
void mm_parallel_potentials(MmParallelNode* w, const double* q, const double* K, const double* M, const MmMolecule& m,
                            const MmData* d, int32_t nodes, int32_t node) {
  const int32_t n = m.n;
  const double* x = m.coordinates;
  const int32_t* groups = m.groups.data();
  const int32_t* orders = m.orders.data();
  const int32_t* induced = m.induced.data();
  const MmNeighbours L = m.lists();
  if (nodes < 1) nodes = 1;
  const int64_t H = components_of(m.orders, n), Vn = components_of(m.induced, n);
  w->V.assign(n, 0.0);
  w->C.assign(n, 0.0);
  w->psi.assign(H, 0.0);
  w->F.assign(Vn, 0.0);
  w->gradient.assign(3 * static_cast<size_t>(n), 0.0);
  w->energy = 0.0;
  double* gradient = w->gradient.data();
  double* C = w->C.data();
  double e = 0.0;
  // Atom energies counted from the reference charges (no exponential part).
  for (int32_t i = 0; i < n; ++i) {
    // One-centre terms are dealt out in turn: with 3 nodes, node 1 takes atoms 1, 4, 7 and so on.
    // Without this test they would be counted once per node in the final sum.
    if (i % nodes != node) continue;
    const double* ea = mm_class_row(d, kMmRowEa, groups[i]);
    const double* qa = mm_class_row(d, kMmRowQa, groups[i]);
    if (ea) e += ea[0];
    // Subtracts the linear and quadratic charge energy at the reference charge. With qa[5] = 0.2,
    // qa[6] = 0.5 and qa[1] = -0.4 the two parts are -0.08 and 0.04, so e rises by 0.04.
    e -= qa[5] * qa[1] + 0.5 * qa[6] * qa[1] * qa[1];
  }
  mm_eval_pair_terms(&e, gradient, nullptr, x, groups, L, d, n, nodes, node);
  mm_eval_angle_terms(&e, gradient, nullptr, x, groups, L, d, n, nodes, node);
  mm_eval_angle_atom_terms(C, gradient, nullptr, nullptr, K, x, groups, L, d, n, 1, nodes, node);
  // C is still linear in K here, so the energy is K . C without a factor 1/2. K is complete and C
  // is a share, which keeps the product a share.
  for (int32_t i = 0; i < n; ++i) e += K[i] * C[i];
  // Potentials: "u1" and shifts, the charge corrections with the bare sum,
  // and the dispersion of x = c6 (q - cq).
  Vec phi(n, 0.0), Vc(n, 0.0), Vd(n, 0.0), xd(n);
  mm_eval_potential_shifts_parallel(phi.data(), gradient, q, x, groups, L, d, n, nodes, node);
  mm_eval_angle_atom_terms(phi.data(), gradient, nullptr, nullptr, q, x, groups, L, d, n, 0, nodes, node);
  mm_eval_charge_corrections_parallel(Vc.data(), gradient, q, x, groups, L, d, n, nodes, node);
  // Without moments the plain charge sum is enough. Otherwise the bare charge interaction goes
  // through the multipole sum below, with the charges as moments of order 0; running both would
  // count it twice.
  if (H == 0 && Vn == 0) {
    mm_eval_coulomb_all_pairs_parallel(Vc.data(), gradient, q, x, n, nodes, node);
  } else {
    // Multipoles: the "vb" fields (energy M . psi), the short-range
    // corrections of the charge-moment and moment-moment interactions and of
    // the field at the polarisable sites, then the bare sum over all pairs in
    // Cartesian form with fields up to one order above every moment.
    Vec psi_es(H > 0 ? H : 1, 0.0);
    if (H > 0) {
      mm_eval_bond_fields_parallel(w->psi.data(), gradient, M, x, groups, orders, L, d, n, nodes, node);
      // The "vb" energy is linear in M and enters in full, so it is taken while psi holds nothing
      // else. The electrostatic potentials are collected in psi_es because their energy needs a
      // factor 1/2.
      for (int64_t c = 0; c < H; ++c) e += M[c] * w->psi[c];
      mm_eval_charge_multipole_corrections_parallel(psi_es.data(), Vc.data(), gradient, M, q, x, groups, orders, L, d,
                                                    n, 0, nodes, node);
      mm_eval_multipole_corrections_parallel(psi_es.data(), psi_es.data(), gradient, M, M, x, groups, orders, orders,
                                             L, d, n, 0, nodes, node);
    }
    if (Vn > 0) {
      // Only the field is built here, with null for gradient and potentials, because the induced
      // dipoles are unknown until F has been summed over the nodes. mm_parallel_induced adds the
      // remaining contributions.
      mm_eval_charge_multipole_corrections_parallel(w->F.data(), nullptr, nullptr, nullptr, q, x, groups, induced, L,
                                                    d, n, 1, nodes, node);
      if (H > 0)
        mm_eval_multipole_corrections_parallel(w->F.data(), nullptr, nullptr, nullptr, M, x, groups, induced, orders,
                                               L, d, n, 1, nodes, node);
    }
    w->field_orders.assign(n, 0);
    // The force on a moment needs the field derivative one order higher than its potential, hence
    // the + 1. Taking the larger of both orders makes these fields serve the permanent moments
    // here and the induced dipoles in mm_parallel_induced.
    for (int32_t i = 0; i < n; ++i) w->field_orders[i] = std::max(orders[i], induced[i]) + 1;
    const int64_t nf = mm_count_cartesian_components(nullptr, w->field_orders.data(), n);
    const int64_t nm = mm_count_cartesian_components(nullptr, orders, n);
    w->fields.assign(nf, 0.0);
    w->moments.assign(nm, 0.0);
    // The last argument sets the direction: 1 brings q and M into the Cartesian array, -1 brings
    // the fields back to Vc, psi_es and F. The casts drop const for calls of the first kind, where
    // q and M are the source.
    mm_convert_moments(w->moments.data(), const_cast<double*>(q), orders, nullptr, 1.0, n, 1);
    if (H > 0) mm_convert_moments(w->moments.data(), const_cast<double*>(M), orders, orders, 1.0, n, 1);
    const std::vector<int32_t> owner = pair_sum_owners(m, nodes);
    mm_eval_multipole_fields_batched(w->fields.data(), w->moments.data(), x, w->field_orders.data(), orders,
                                     owner.data(), n, node);
    mm_convert_moments(w->fields.data(), Vc.data(), w->field_orders.data(), nullptr, 1.0, n, -1);
    if (H > 0) mm_convert_moments(w->fields.data(), psi_es.data(), w->field_orders.data(), orders, 1.0, n, -1);
    if (Vn > 0) mm_convert_moments(w->fields.data(), w->F.data(), w->field_orders.data(), induced, 1.0, n, -1);
    mm_multipole_forces(gradient, w->fields.data(), w->moments.data(), w->field_orders.data(), orders, 1.0, n);
    for (int64_t c = 0; c < H; ++c) {
      // Half of M . psi_es joins half of q . Vc further down. A charge-moment interaction appears
      // in both halves and so counts once in full; a moment-moment pair appears twice within
      // psi_es. Only then is psi_es merged into psi, which becomes the full derivative with
      // respect to M.
      e += 0.5 * M[c] * psi_es[c];
      w->psi[c] += psi_es[c];
    }
  }
  mm_charge_c6_scaling(xd.data(), const_cast<double*>(q), groups, d, n, 1);
  mm_eval_dispersion_corrections_parallel(Vd.data(), gradient, xd.data(), x, groups, L, d, n, nodes, node);
  mm_eval_dispersion_all_pairs_parallel(Vd.data(), gradient, xd.data(), x, n, nodes, node);
  for (int32_t i = 0; i < n; ++i) {
    // The potentials linear in q (phi) count in full, the pairwise ones by half, since each pair
    // contributes at both of its atoms. Vd has to be used here before the scaling below carries it
    // over to V.
    e += q[i] * phi[i] + 0.5 * q[i] * Vc[i] + 0.5 * xd[i] * Vd[i];
    w->V[i] = phi[i] + Vc[i];
  }
  // Chain rule from xd back to q: the dispersion potential enters V through c6. It has to follow
  // the loop above, which assigns V and would wipe out an earlier contribution.
  mm_charge_c6_scaling(Vd.data(), w->V.data(), groups, d, n, -1);
  w->energy += e;
}

// Second stage for molecules with polarisable atoms. F must be the complete sum over the nodes,
// and w must come from mm_parallel_potentials for the same geometry, because its fields, moments
// and field orders are reused here. Shares are added to V, psi, gradient and energy, so this has
// to run before those are summed. mu itself is complete on every node and must not be summed.
void mm_parallel_induced(MmParallelNode* w, const double* F, const double* q, const double* M, const MmMolecule& m,
                         const MmData* d, int32_t nodes, int32_t node) {
  const int32_t n = m.n;
  const double* x = m.coordinates;
  const int32_t* groups = m.groups.data();
  const int32_t* orders = m.orders.data();
  const int32_t* induced = m.induced.data();
  const MmNeighbours L = m.lists();
  const int64_t H = components_of(m.orders, n), Vn = components_of(m.induced, n);
  w->mu.assign(Vn, 0.0);
  if (Vn == 0) return;
  // mu = -alpha(q) F on every node; the induction energy and the charge
  // derivative of alpha counted once, on node 0.
  const int64_t sites = Vn / 3;
  Vec alpha(6 * sites), alpha1(6 * sites);
  mm_polarizability_tensors(alpha.data(), alpha1.data(), nullptr, q, groups, induced, d, n);
  mm_apply_polarizability(alpha.data(), F, nullptr, w->mu.data(), induced, n, 1, 1, -1.0);
  const double* mu = w->mu.data();
  double* gradient = w->gradient.data();
  if (node == 0) {
    // With mu = -alpha F the energy is -F alpha F / 2. For alpha = 10 and F = 0.1 along one axis,
    // mu is -1 and the energy -0.05. The factor -0.5 of the next call is the same expression
    // differentiated with respect to the charge in alpha.
    w->energy += 0.5 * dot_product(mu, F, Vn);
    mm_apply_polarizability(alpha1.data(), F, F, w->V.data(), induced, n, 1, 0, -0.5);
  }
  // The potentials of mu at the charges and the permanent moments, with the
  // gradient of the interaction at fixed mu: short-range corrections, then
  // the bare sum over all pairs (fields of mu up to one order above every
  // permanent moment; the forces on mu in the fields of the charges and
  // moments kept from the potentials).
  mm_eval_charge_multipole_corrections_parallel(nullptr, w->V.data(), gradient, mu, q, x, groups, induced, L, d, n, 1,
                                                nodes, node);
  if (H > 0)
    mm_eval_multipole_corrections_parallel(nullptr, w->psi.data(), gradient, mu, M, x, groups, induced, orders, L, d,
                                           n, 1, nodes, node);
  std::vector<int32_t> field_orders(n);
  for (int32_t i = 0; i < n; ++i) field_orders[i] = orders[i] + 1;
  Vec fields(mm_count_cartesian_components(nullptr, field_orders.data(), n), 0.0);
  Vec moments(mm_count_cartesian_components(nullptr, induced, n), 0.0);
  mm_convert_moments(moments.data(), const_cast<double*>(mu), induced, induced, 1.0, n, 1);
  const std::vector<int32_t> owner = pair_sum_owners(m, nodes);
  mm_eval_multipole_fields_batched(fields.data(), moments.data(), x, field_orders.data(), induced, owner.data(), n,
                                   node);
  mm_convert_moments(fields.data(), w->V.data(), field_orders.data(), nullptr, 1.0, n, -1);
  if (H > 0) mm_convert_moments(fields.data(), w->psi.data(), field_orders.data(), orders, 1.0, n, -1);
  // In both calls the fields are this node's share and the moments are complete, so the forces are
  // shares too. The first call acts on the charges and permanent moments, the second on the
  // induced dipoles.
  mm_multipole_forces(gradient, fields.data(), w->moments.data(), field_orders.data(), orders, 1.0, n);
  mm_multipole_forces(gradient, w->fields.data(), moments.data(), w->field_orders.data(), induced, 1.0, n);
}

void mm_parallel_back_moments(double* u, double* gradient, const double* psi, const double* K, const MmMolecule& m,
                              const MmData* d, int32_t nodes, int32_t node) {
  // u is cleared here, unlike the gradient, which is only added to. After the call u is this
  // node's share of the energy derivative with respect to K through the moment strengths; the
  // caller sums it over the nodes and adds it to C before mm_parallel_back.
  for (int32_t i = 0; i < m.n; ++i) u[i] = 0.0;
  mm_eval_bond_multipoles_parallel(nullptr, psi, gradient, u, K, m.coordinates, m.groups.data(), m.orders.data(),
                                   m.lists(), d, m.n, nodes, node);
}

// Last step of the chain rule: V and C are carried through the derivatives of the charges and
// coordination sums into the gradient. Both must be complete, with the induced contributions in V
// and the moment contributions in C; the gradient stays a share.
void mm_parallel_back(double* gradient, const double* V, const double* C, const MmMolecule& m, const MmData* d,
                      int32_t nodes, int32_t node) {
  mm_eval_charge_increments_parallel(nullptr, V, gradient, m.coordinates, m.groups.data(), m.offsets.data(), m.lists(),
                                     d, m.n, nodes, node);
  mm_eval_angle_charge_flux(nullptr, nullptr, gradient, nullptr, V, m.coordinates, m.groups.data(), m.lists(), d, m.n,
                            nodes, node);
  mm_eval_coordination_parallel(nullptr, C, gradient, m.coordinates, m.groups.data(), m.lists(), d, m.n, nodes, node);
}

// Runs the parallel stages and sums between them, since each stage needs complete results of the
// one before. The nodes must all call this together and take the same branches, because the
// transfers have to match. Energy, dipole and gradient are complete on every node at the end. No
// external field is taken.
void mm_evaluate_parallel(double* energy, double* dipole, double* gradient, const double* coordinates,
                          const int32_t* atomic_numbers, const char* type_strings, const int32_t* partners,
                          const int32_t* values, const MmData* d, int32_t slots, int32_t n) {
  const int32_t nodes = run_state.nodes > 0 ? run_state.nodes : 1, node = run_state.node;
  MmMolecule m;
  mm_setup_molecule(&m, coordinates, atomic_numbers, type_strings, partners, values, d, slots, n);
  // The '+' transfer is followed by a 'b' transfer, so the total is available on every node and
  // not only where it was formed. A single node or an empty buffer skips both.
  auto sum = [&](double* buffer, int64_t count) {
    if (nodes <= 1 || count <= 0) return;
    msg_transfer(buffer, count, kMessageDouble, 0, '+');
    msg_transfer(buffer, count, kMessageDouble, 0, 'b');
  };
  const int64_t n3 = 3 * static_cast<int64_t>(n);
  const int64_t H = components_of(m.orders, n), Vn = components_of(m.induced, n);
  // 1. Charges and coordination sums in one vector; 2. the permanent moments.
  Vec qK(2 * static_cast<size_t>(n) + 1, 0.0);
  double* q = qK.data();
  double* K = q + n;
  mm_parallel_charges(q, K, m, d, nodes, node);
  sum(qK.data(), 2 * n);
  Vec M(H > 0 ? H : 1, 0.0);
  if (H > 0) {
    mm_parallel_moments(M.data(), K, m, d, nodes, node);
    sum(M.data(), H);
  }
  // 3. Energy, gradient and potentials; the field at the polarisable sites.
  MmParallelNode w;
  mm_parallel_potentials(&w, q, K, M.data(), m, d, nodes, node);
  if (Vn > 0) {
    sum(w.F.data(), Vn);
    mm_parallel_induced(&w, w.F.data(), q, M.data(), m, d, nodes, node);
  }
  // 4. Back through the moments, the charges and the coordination sums.
  Vec VCpsi(2 * static_cast<size_t>(n) + H + 1, 0.0);
  // Layout of the joint vector: V in the first n elements, C in the next n, psi from 2n on. The
  // copy is taken after mm_parallel_induced, so that the contributions of the induced dipoles are
  // in the sum.
  for (int32_t i = 0; i < n; ++i) VCpsi[i] = w.V[i], VCpsi[n + i] = w.C[i];
  for (int64_t c = 0; c < H; ++c) VCpsi[2 * n + c] = w.psi[c];
  sum(VCpsi.data(), 2 * n + H);
  double* C = VCpsi.data() + n;
  if (H > 0) {
    Vec u(n > 0 ? n : 1);
    mm_parallel_back_moments(u.data(), w.gradient.data(), VCpsi.data() + 2 * n, K, m, d, nodes, node);
    sum(u.data(), n);
    // u is summed on its own first, because C is complete by now; adding an unsummed share would
    // leave each node with a different C.
    for (int32_t i = 0; i < n; ++i) C[i] += u[i];
  }
  mm_parallel_back(w.gradient.data(), VCpsi.data(), C, m, d, nodes, node);
  double e = w.energy;
  sum(&e, 1);
  sum(w.gradient.data(), n3);
  *energy = e;
  for (int64_t k = 0; k < n3; ++k) gradient[k] = w.gradient[k];
  dipole[0] = dipole[1] = dipole[2] = 0.0;
  // q, M and mu are complete on every node, so the dipole needs no sum; summing it would multiply
  // it by the number of nodes.
  mm_add_charge_dipole(dipole, q, coordinates, n);
  mm_add_dipole_from_multipoles(dipole, M.data(), m.orders.data(), n);
  mm_add_dipole_from_multipoles(dipole, w.mu.data(), m.induced.data(), n);
}

// Goes forward from the geometry to coordination sums K, charges q, moments M and induced dipoles
// mu, collects V = dE/dq, psi = dE/dM and C = dE/dK on the way, then goes back through the same
// chain for the gradient. With second derivatives wanted, matrices such as dq and dM carry the
// responses along and meet the potential derivatives in step 9. Energy, dipole, gradient and the
// other results may each be null. The Hessian is a packed lower triangle.
void mm_evaluate_serial(double* energy, double* dipole, double* gradient, double* polarizability,
                        double* dipole_derivatives, double* hessian, const double* field,
                        const double* coordinates, const int32_t* atomic_numbers,
                        const char* type_strings, const int32_t* partners, const int32_t* values,
                        const MmData* d, int32_t slots, int32_t n, int32_t print, double* c6_sum,
                        double* potentials, const double* points, int32_t npoints) {
  const int64_t n3 = 3 * static_cast<int64_t>(n);
  const bool second = hessian || dipole_derivatives;
  // 1. Set-up.
  MmMolecule mol;
  mm_setup_molecule(&mol, coordinates, atomic_numbers, type_strings, partners, values, d, slots, n);
  const std::vector<int32_t>& groups = mol.groups;
  const std::vector<int32_t>& offsets = mol.offsets;
  const MmNeighbours L = mol.lists();
  double e = 0.0;
  if (gradient)
    for (int64_t k = 0; k < n3; ++k) gradient[k] = 0.0;
  // Here and for the gradient, the kernels only add to the arrays, so both have to start from
  // zero.
  if (hessian)
    for (int64_t k = 0; k < n3 * (n3 + 1) / 2; ++k) hessian[k] = 0.0;
  double* g = gradient;
  const double f[3] = {field ? field[0] : 0.0, field ? field[1] : 0.0, field ? field[2] : 0.0};

  // 2. Atom energies, counted from the reference charges.
  for (int32_t i = 0; i < n; ++i) {
    const double* ea = mm_class_row(d, kMmRowEa, groups[i]);
    const double* qa = mm_class_row(d, kMmRowQa, groups[i]);
    if (ea) e += ea[0];
    double S[3];
    mm_charge_self_energy_term(S, qa[1], qa[5], qa[6], qa[7], 0);
    e -= qa[5] * qa[1] + 0.5 * qa[6] * qa[1] * qa[1] + S[0];
  }
  // 3. Pair and angle terms.
  mm_eval_pair_terms(&e, g, hessian, coordinates, groups.data(), L, d, n);
  mm_eval_angle_terms(&e, g, hessian, coordinates, groups.data(), L, d, n);

  // Coordination sums and the angle-dependent increments of the coordination
  // potential ("usc"), energy K . C.
  Vec K(n), C(n, 0.0);
  // K starts at minus the reference value fa[0], so after the neighbours are added it measures the
  // deviation from that reference.
  for (int32_t i = 0; i < n; ++i) K[i] = -mm_class_row(d, kMmRowFa, groups[i])[0];
  // 4. Charges: reference charges, increments, then the charge flux.
  // Derivative matrices (3N x N each: dQ, dq, Y, dV) and the dense product
  // of the Hessian cross terms, from the pool.
  const int64_t nn = n3 * n;
  // Six blocks of 3N x N, and for the Hessian one more of 3N x 3N for the dense products. For 10
  // atoms nn is 300, giving 1800 doubles, or 2700 with a Hessian. Without second derivatives a
  // single element is taken, so each use of the blocks has to stay behind a test of `second`.
  const int64_t scratch = second ? 6 * nn + (hessian ? n3 * n3 : 0) : 0;
  double* work = mem_take<double>(scratch > 0 ? scratch : 1);
  for (int64_t k = 0; k < 6 * nn && second; ++k) work[k] = 0.0;
  double* dQ = work;
  double* dq = work + nn;
  double* Y = work + 2 * nn;
  double* dVin = work + 3 * nn;
  double* dK = work + 4 * nn;
  double* dC = work + 5 * nn;
  Vec Q(n);
  for (int32_t i = 0; i < n; ++i) Q[i] = offsets[i] + mm_class_row(d, kMmRowQa, groups[i])[1];
  mm_eval_bond_charge_increments(Q.data(), second ? dQ : nullptr, nullptr, nullptr, nullptr, coordinates,
                                 groups.data(), L, d, n);
  mm_eval_angle_charge_flux(Q.data(), second ? dQ : nullptr, nullptr, nullptr, nullptr, coordinates, groups.data(), L,
                            d, n);
  // The charge flux is a function of the charges Q before the flux, so q starts as a copy and Q
  // stays unchanged. Copying dQ to dq likewise supplies the direct part of the response. Q and dQ
  // are needed again in steps 8 and 9.
  Vec q = Q;
  for (int64_t k = 0; k < nn && second; ++k) dq[k] = dQ[k];
  mm_eval_charge_flux(q.data(), second ? dq : nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Q.data(),
                      second ? dQ : nullptr, coordinates, groups.data(), L, d, n);

  // K has to be finished before the next two uses: the "usc" terms weight their derivatives by it,
  // and the bond multipoles take their strengths from it.
  mm_eval_coordination(K.data(), second ? dK : nullptr, nullptr, nullptr, nullptr, coordinates, groups.data(), L, d, n);
  mm_eval_angle_atom_terms(C.data(), g, hessian, second ? dC : nullptr, K.data(), coordinates, groups.data(), L, d, n, 1);
  for (int32_t i = 0; i < n; ++i) e += K[i] * C[i];
  // Permanent multipoles M along the bonds ("pb", strengths from the
  // coordination sums) with dM/dR, and their potential psi: the field, the
  // "vb" bond fields (gradient and Hessian weighted by M) and, below, the
  // charges and the other multipoles.
  const int32_t* orders = mol.orders.data();
  std::vector<int64_t> moffset(n + 1);
  mm_multipole_offsets(moffset.data(), orders, n);
  const int64_t H = moffset[n];
  const int64_t nm = n3 * H;
  double* mwork = mem_take<double>(second && nm > 0 ? 2 * nm : 1);
  for (int64_t k = 0; k < 2 * nm && second; ++k) mwork[k] = 0.0;
  double* dM = mwork;
  double* dpsi = mwork + nm;
  Vec M(H > 0 ? H : 1, 0.0), psi(H > 0 ? H : 1, 0.0), Cm(3 * (H > 0 ? H : 1), 0.0);
  const MmNeighbours& Ln = L;
  if (H > 0) {
    mm_bond_multipoles_pb(M.data(), second ? dM : nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, K.data(),
                          second ? dK : nullptr, coordinates, groups.data(), orders, Ln.bond_partners,
                          Ln.bond_positions, Ln.pair_partners, Ln.bond_offsets, Ln.pair_offsets, d, n);
    // Cm holds three rows of H elements, one per field direction, so Cm[H + c] belongs to y. The
    // same rows turn moments into dipole contributions when the dipole derivatives are formed.
    mm_field_to_dipole_matrix(Cm.data(), orders, static_cast<int32_t>(H), n);
    for (int64_t c = 0; c < H; ++c) psi[c] = Cm[c] * f[0] + Cm[H + c] * f[1] + Cm[2 * H + c] * f[2];
    mm_bond_multipoles_vb(psi.data(), g, hessian, second ? dpsi : nullptr, M.data(), coordinates, groups.data(),
                          orders, Ln.bond_partners, Ln.bond_positions, Ln.pair_partners, Ln.bond_offsets,
                          Ln.pair_offsets, d, n);
    // Taken while psi holds only the field and "vb" parts, which are linear in M. The interactions
    // with charges and other moments are added to psi later and bring their own energy.
    for (int64_t c = 0; c < H; ++c) e += M[c] * psi[c];
  }
  // 5. Potentials of the charges: the field, "u1", the neighbour shifts and
  // the angle-dependent increments ("uc").
  Vec phi(n, 0.0);
  // The field energy is +q r . f, so the dipole is the derivative of the energy with respect to
  // the field. mm_check_derivatives relies on this sign.
  for (int32_t i = 0; i < n; ++i)
    phi[i] = coordinates[3 * i] * f[0] + coordinates[3 * i + 1] * f[1] + coordinates[3 * i + 2] * f[2];
  if (second)
    for (int32_t i = 0; i < n; ++i)
      for (int c = 0; c < 3; ++c) Y[(3 * i + c) * n + i] += f[c];
  mm_eval_potential_shifts(phi.data(), g, hessian, second ? Y : nullptr, q.data(), coordinates,
                           groups.data(), L, d, n);
  mm_eval_angle_atom_terms(phi.data(), g, hessian, second ? Y : nullptr, q.data(), coordinates, groups.data(), L, d,
                           n, 0);
  // This has to come before the charge interactions are added, since only the terms linear in q
  // count without a factor 1/2.
  for (int32_t i = 0; i < n; ++i) e += q[i] * phi[i];
  if (g)
    for (int32_t i = 0; i < n; ++i)
      for (int c = 0; c < 3; ++c) g[3 * i + c] += q[i] * f[c];

  // 6. Charge interaction matrix and population dispersion.
  const int64_t packed = static_cast<int64_t>(n) * (n + 1) / 2;
  Vec A(packed > 0 ? packed : 1), D(packed > 0 ? packed : 1);
  mm_build_charge_matrix(A.data(), g, hessian, second ? Y : nullptr, q.data(), coordinates, groups.data(), L,
                         d, n);
  Vec p(n);
  // p differs from q by a constant of the group, so dp = dq. That is why step 9 can apply A + D to
  // the one matrix dq.
  for (int32_t i = 0; i < n; ++i) p[i] = q[i] - mm_class_row(d, kMmRowQa, groups[i])[0];
  mm_build_population_dispersion_matrix(D.data(), g, hessian, second ? Y : nullptr, p.data(), coordinates,
                                        groups.data(), L, d, n);
  auto sym = [&](const Vec& M, int32_t i, int32_t l) { return i >= l ? M[i * (i + 1) / 2 + l] : M[l * (l + 1) / 2 + i]; };
  Vec V = phi;  // dE/dq
  for (int32_t i = 0; i < n; ++i) {
    double aq = 0.0, dp = 0.0;
    for (int32_t l = 0; l < n; ++l) {
      aq += sym(A, i, l) * q[l];
      dp += sym(D, i, l) * p[l];
    }
    // Each pair is met from both atoms, hence the halves. For two charges 1 and -1 with A12 = 0.5
    // and zero diagonal, the atoms give -0.25 each, in total -0.5 = q1 A12 q2. The derivative on
    // the next line takes the full sums.
    e += 0.5 * q[i] * aq + 0.5 * p[i] * dp;
    V[i] += aq + dp;
  }
  // Multipoles with the charges (J) and among themselves (R): energy
  // q J M + M R M / 2, V += J M, psi += J^T q + R M.
  Vec J(H > 0 ? H * n : 1), R(H > 0 ? H * (H + 1) / 2 : 1);
  if (H > 0) {
    mm_build_charge_multipole_matrix(J.data(), g, hessian, second ? dpsi : nullptr, second ? Y : nullptr, M.data(),
                                     q.data(), coordinates, groups.data(), orders, L, d, n, 0);
    mm_build_multipole_matrix(R.data(), g, hessian, second ? dpsi : nullptr, second ? dpsi : nullptr, M.data(),
                              M.data(), coordinates, groups.data(), orders, orders, L, d, n, 0);
    // J has one row of H elements per charge. A charge-moment pair is met once in this loop, so
    // its energy has no factor 1/2, unlike the moment-moment part below.
    for (int32_t j = 0; j < n; ++j) {
      const double jm = dot_product(J.data() + j * H, M.data(), H);
      e += q[j] * jm;
      V[j] += jm;
      for (int64_t c = 0; c < H; ++c) psi[c] += J[j * H + c] * q[j];
    }
    for (int64_t r = 0; r < H; ++r)
      for (int64_t c = 0; c < H; ++c) {
        const double x = (r >= c ? R[r * (r + 1) / 2 + c] : R[c * (c + 1) / 2 + r]) * M[c];
        e += 0.5 * M[r] * x;
        psi[r] += x;
      }
  }
  // 7. The exponential part of the charge self-energy.
  Vec kappa(n, 0.0);
  for (int32_t i = 0; i < n; ++i) {
    const double* qa = mm_class_row(d, kMmRowQa, groups[i]);
    double S[3];
    // Evaluated at the final charge, while step 2 subtracted the same function at the reference
    // charge; the difference is what counts. The second derivative goes to kappa, the diagonal
    // addition to the charge interaction matrix used in step 9.
    mm_charge_self_energy_term(S, q[i], qa[5], qa[6], qa[7], 2);
    e += S[0];
    V[i] += S[1];
    kappa[i] = S[2];
  }

  // 7b. Direct induced dipoles at the polarisable atoms ("pa" L1 = 1): the
  // field F = Cv^T f + X^T q + Y^T M, mu = -alpha(q) F, energy mu . F / 2;
  // the potentials X mu and Y mu and the charge derivative of alpha add to
  // V and psi, the explicit derivatives of X and Y (at fixed mu, q and M)
  // to the gradient and Hessian.
  const int32_t* induced = mol.induced.data();
  std::vector<int64_t> ioffset(n + 1);
  mm_multipole_offsets(ioffset.data(), induced, n);
  const int64_t Vn = ioffset[n];
  const int32_t v32 = static_cast<int32_t>(Vn);
  const int64_t nv = n3 * Vn;
  double* iwork = mem_take<double>(second && nv > 0 ? 4 * nv : 1);
  double* dF = iwork;             // d(X^T q + Y^T M)/dR through dq, dM
  double* dmu = iwork + nv;       // the total dmu/dR
  double* dF2 = iwork + 2 * nv;   // the explicit field derivative
  double* dmu2 = iwork + 3 * nv;  // -alpha dF2
  for (int64_t k = 0; k < 4 * nv && second; ++k) iwork[k] = 0.0;
  Vec mu(Vn > 0 ? Vn : 1, 0.0), Fi(Vn > 0 ? Vn : 1, 0.0), Cv(3 * (Vn > 0 ? Vn : 1), 0.0);
  Vec X(Vn > 0 ? Vn * n : 1), Yi(Vn > 0 && H > 0 ? Vn * H : 1);
  const int64_t sites = Vn / 3;
  Vec alpha(6 * (sites > 0 ? sites : 1)), alpha1(alpha.size()), alpha2(alpha.size());
  if (Vn > 0) {
    mm_polarizability_tensors(alpha.data(), alpha1.data(), alpha2.data(), q.data(), groups.data(), induced, d, n);
    mm_field_to_dipole_matrix(Cv.data(), induced, v32, n);
    for (int64_t c = 0; c < Vn; ++c) Fi[c] = Cv[c] * f[0] + Cv[Vn + c] * f[1] + Cv[2 * Vn + c] * f[2];
    // First of two calls: with null gradient and weights it yields only the matrix X, because mu
    // is not known yet. The second call, below, passes null for the matrix and adds the
    // derivatives at fixed mu. The Y matrix is treated the same way.
    mm_build_charge_multipole_matrix(X.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, coordinates,
                                     groups.data(), induced, L, d, n, 1);
    for (int32_t j = 0; j < n; ++j)
      for (int64_t c = 0; c < Vn; ++c) Fi[c] += X[j * Vn + c] * q[j];
    if (H > 0) {
      mm_build_multipole_matrix(Yi.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, coordinates,
                                groups.data(), induced, orders, L, d, n, 1);
      for (int64_t r = 0; r < H; ++r)
        for (int64_t c = 0; c < Vn; ++c) Fi[c] += Yi[r * Vn + c] * M[r];
    }
    mm_apply_polarizability(alpha.data(), Fi.data(), nullptr, mu.data(), induced, n, 1, 1, -1.0);
    // The induction energy is -F alpha F / 2, whose derivative with respect to F is mu itself. So
    // X mu and Y mu enter V and psi below without the factor 1/2 that the energy has.
    e += 0.5 * dot_product(mu.data(), Fi.data(), Vn);
    mm_apply_polarizability(alpha1.data(), Fi.data(), Fi.data(), V.data(), induced, n, 1, 0, -0.5);
    for (int32_t j = 0; j < n; ++j) V[j] += dot_product(X.data() + j * Vn, mu.data(), Vn);
    for (int64_t r = 0; r < H; ++r) psi[r] += dot_product(Yi.data() + r * Vn, mu.data(), Vn);
    mm_build_charge_multipole_matrix(nullptr, g, hessian, second ? dF2 : nullptr, second ? Y : nullptr, mu.data(),
                                     q.data(), coordinates, groups.data(), induced, L, d, n, 1);
    if (H > 0)
      mm_build_multipole_matrix(nullptr, g, hessian, second ? dF2 : nullptr, second ? dpsi : nullptr, mu.data(),
                                M.data(), coordinates, groups.data(), induced, orders, L, d, n, 1);
    if (second) {
      // The induced response, with dF = X^T dq + Y^T dM and dmu1 = -alpha dF:
      // half of the charge and moment response (X dmu1 / 2, Y dmu1 / 2), the
      // full alpha' terms, the explicit response X dmu2 and Y dmu2, and the
      // explicit field block dF2^T dmu2 of the Hessian.
      const int32_t m3 = static_cast<int32_t>(n3), h = static_cast<int32_t>(H);
      mm_apply_polarizability(alpha2.data(), Fi.data(), Fi.data(), kappa.data(), induced, n, 1, 0, -0.5);
      la_multiply_blocked(dq, X.data(), dF, m3, n, v32, -1, -1, -1, 1.0, 0.0);
      if (H > 0) la_multiply_blocked(dM, Yi.data(), dF, m3, h, v32, -1, -1, -1, 1.0, 1.0);
      mm_apply_polarizability(alpha.data(), dF, nullptr, dmu, induced, n, m3, 1, -1.0);
      mm_apply_polarizability(alpha.data(), dF2, nullptr, dmu2, induced, n, m3, 1, -1.0);
      // The alpha' coupling of a charge with a field occurs in the second derivative together with
      // its transpose. The symmetric products of step 9 supply the transpose, so the full term is
      // right here, where the X dmu1 and Y dmu1 parts take one half.
      mm_apply_polarizability(alpha1.data(), dF, Fi.data(), Y, induced, n, m3, 0, -1.0);
      mm_apply_polarizability(alpha1.data(), dF2, Fi.data(), Y, induced, n, m3, 0, -1.0);
      // From here on dF no longer holds a field derivative. This must run while dmu is still only
      // the response part -alpha dF; the later lines add dmu2 and the alpha' dq term and make dmu
      // the total that the dipole derivatives use.
      for (int64_t k = 0; k < nv; ++k) dF[k] = 0.5 * dmu[k] + dmu2[k];  // reused: the weights of X and Y
      la_multiply_blocked(dF, X.data(), Y, m3, v32, n, -1, 1, -1, 1.0, 1.0);
      if (H > 0) la_multiply_blocked(dF, Yi.data(), dpsi, m3, v32, h, -1, 1, -1, 1.0, 1.0);
      if (hessian) add_lower_product(hessian, work + 6 * nn, dF2, dmu2, n3, Vn);
      for (int64_t k = 0; k < nv; ++k) dmu[k] += dmu2[k];
      mm_apply_polarizability(alpha1.data(), Fi.data(), dq, dmu, induced, n, m3, 1, -1.0);
    }
  }

  // 8. Back through the charge flux and the increments.
  Vec Vin = V;
  // Carries psi through the moment strengths into C, so it has to follow the last addition to psi
  // and precede mm_eval_coordination, which turns C into gradient.
  if ((g || second) && H > 0)
    mm_bond_multipoles_pb(nullptr, nullptr, g, hessian, psi.data(), C.data(), second ? dC : nullptr, K.data(), nullptr,
                          coordinates, groups.data(), orders, L.bond_partners, L.bond_positions, L.pair_partners,
                          L.bond_offsets, L.pair_offsets, d, n);
  if (g || second) {
    Vec flux_potential(n, 0.0);
    // The flux takes V, the derivative with respect to the final charges, and returns what it adds
    // to the derivative with respect to Q. The sum Vin is what the increments and the angle flux,
    // which build Q, have to be weighted with; V alone would miss the flux response.
    mm_eval_charge_flux(nullptr, nullptr, g, hessian, V.data(), flux_potential.data(),
                        second ? dVin : nullptr, Q.data(), nullptr, coordinates, groups.data(), L, d, n);
    for (int32_t i = 0; i < n; ++i) Vin[i] += flux_potential[i];
    mm_eval_bond_charge_increments(nullptr, nullptr, g, hessian, Vin.data(), coordinates, groups.data(), L, d, n);
    mm_eval_angle_charge_flux(nullptr, nullptr, g, hessian, Vin.data(), coordinates, groups.data(), L, d, n);
    mm_eval_coordination(nullptr, nullptr, g, hessian, C.data(), coordinates, groups.data(), L, d, n);
  }
  // 9. Hessian cross terms: Y = dV/dR at fixed q plus half the charge
  // response (A + D + S'') dq.
  if (hessian) {
    Vec AD(packed > 0 ? packed : 1);
    for (int64_t k = 0; k < packed; ++k) AD[k] = A[k] + D[k];
    if (n > 0)
      la_multiply_blocked(dq, AD.data(), Y, static_cast<int32_t>(n3), n, n, -1, 0, -1, 0.5, 1.0);
    // The diagonal part of the same charge response, with the same half.
    for (int64_t r = 0; r < n3; ++r)
      for (int32_t i = 0; i < n; ++i) Y[r * n + i] += 0.5 * kappa[i] * dq[r * n + i];
    if (H > 0) {
      // Half the multipole response: Y += J dM / 2, dpsi += (J^T dq + R dM) / 2.
      const int32_t m3 = static_cast<int32_t>(n3), h = static_cast<int32_t>(H);
      la_multiply_blocked(dM, J.data(), Y, m3, h, n, -1, 1, -1, 0.5, 1.0);
      la_multiply_blocked(dq, J.data(), dpsi, m3, n, h, -1, -1, -1, 0.5, 1.0);
      la_multiply_blocked(dM, R.data(), dpsi, m3, h, h, -1, 0, -1, 0.5, 1.0);
      add_symmetric_products(hessian, work + 6 * nn, dM, dpsi, nullptr, nullptr, n3, H);
    }
    // The half in Y is made up by the symmetric product. In one dimension with dq = 2 and an
    // interaction of 3, Y is 0.5 * 3 * 2 = 3 and the Hessian gains 2 * 3 + 3 * 2 = 12 = 2 * 3 * 2.
    // The explicit dV/dR in Y enters in full, once from each side.
    add_symmetric_products(hessian, work + 6 * nn, dq, Y, dQ, dVin, n3, n);
    add_symmetric_products(hessian, work + 6 * nn, dK, dC, nullptr, nullptr, n3, n);
  }

  // 10. Dipole, polarisability and dipole derivatives.
  if (energy) *energy = e;
  if (dipole) {
    dipole[0] = dipole[1] = dipole[2] = 0.0;
    mm_add_charge_dipole(dipole, q.data(), coordinates, n);
    mm_add_dipole_from_multipoles(dipole, M.data(), orders, n);
    mm_add_dipole_from_multipoles(dipole, mu.data(), induced, n);
  }
  // The field enters neither q nor M, so only the induced dipoles respond to it, and without
  // polarisable atoms the result is zero. Stored as a packed triangle in the order xx, yx, yy, zx,
  // zy, zz.
  if (polarizability) {
    // -Cv alpha Cv^T.
    Vec aC(3 * (Vn > 0 ? Vn : 1), 0.0);
    if (Vn > 0) mm_apply_polarizability(alpha.data(), Cv.data(), nullptr, aC.data(), induced, n, 3, 1, 1.0);
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b <= a; ++b) polarizability[a * (a + 1) / 2 + b] = -dot_product(Cv.data() + a * Vn, aC.data() + b * Vn, Vn);
  }
  if (dipole_derivatives)
    for (int32_t i = 0; i < n; ++i)
      for (int b = 0; b < 3; ++b)
        for (int a = 0; a < 3; ++a) {
          // Derivative of dipole component a when atom i moves along b: the charge moved with the
          // atom, the change of all charges at their positions, and the changes of the permanent
          // and induced moments. It is stored at 9i + 3b + a, so atom 1, z, dipole x is element
          // 15.
          double s = a == b ? q[i] : 0.0;
          const double* row = dq + (3 * static_cast<int64_t>(i) + b) * n;
          for (int32_t k = 0; k < n; ++k) s += row[k] * coordinates[3 * k + a];
          const double* mrow = dM + (3 * static_cast<int64_t>(i) + b) * H;
          for (int64_t c = 0; c < H; ++c) s += mrow[c] * Cm[a * H + c];
          if (Vn > 0) s += dot_product(dmu + (3 * static_cast<int64_t>(i) + b) * Vn, Cv.data() + a * Vn, Vn);
          dipole_derivatives[9 * i + 3 * b + a] = s;
        }
  if (c6_sum) mm_sum_c6_charge_shift(c6_sum, p.data(), groups.data(), d, n);
  if (potentials && npoints > 0) {
    // The charges, then the permanent and induced moments with the bare
    // kernels, at every point.
    Vec inverse(static_cast<int64_t>(npoints) * n);
    mm_inverse_distance_matrix(inverse.data(), coordinates, points, n, npoints);
    // With H or Vn equal to 0 the matrix is neither filled nor read, since the dot products over
    // it have length 0.
    Vec pm(static_cast<int64_t>(npoints) * (H > 0 ? H : 1)), pv(static_cast<int64_t>(npoints) * (Vn > 0 ? Vn : 1));
    if (H > 0) mm_multipole_point_matrix(pm.data(), coordinates, points, orders, n, npoints);
    if (Vn > 0) mm_multipole_point_matrix(pv.data(), coordinates, points, induced, n, npoints);
    for (int32_t k = 0; k < npoints; ++k)
      potentials[k] = dot_product(inverse.data() + static_cast<int64_t>(k) * n, q.data(), n) +
                      dot_product(pm.data() + k * H, M.data(), H) + dot_product(pv.data() + k * Vn, mu.data(), Vn);
  }
  if (print) {
    // A zeroed copy stands behind the names, so the printing routine gets n fields of 32
    // characters even when no type strings were given.
    std::vector<char> names(32 * static_cast<size_t>(n > 0 ? n : 1), '\0');
    if (type_strings) std::memcpy(names.data(), type_strings, 32 * static_cast<size_t>(n));
    mm_print_charges_multipoles(reinterpret_cast<const char(*)[32]>(names.data()), atomic_numbers, q.data(), M.data(),
                                mu.data(), K.data(), orders, induced, n);
  }
  mem_release(iwork);
  mem_release(mwork);
  mem_release(work);
}

// Compares the analytic first and second derivatives of mm_evaluate_serial with central
// differences. The three field components are treated as extra variables behind the 3N
// coordinates, so the dipole, dipole derivatives and polarisability are checked as well. It takes
// 2 (3N + 3) + 1 evaluations. The largest deviations go to gmax_out and hmax_out, each of which
// may be null.
void mm_check_derivatives(const double* field, const double* coordinates, const int32_t* atomic_numbers,
                          const char* type_strings, const int32_t* partners, const int32_t* values,
                          const MmData* d, int32_t slots, int32_t n, double* gmax_out, double* hmax_out) {
  const int64_t n3 = 3 * static_cast<int64_t>(n), m = n3 + 3;
  Vec x(m);
  for (int64_t k = 0; k < n3; ++k) x[k] = coordinates[k];
  for (int c = 0; c < 3; ++c) x[n3 + c] = field ? field[c] : 0.0;
  // Energy and extended gradient (the dipole is the field derivative).
  auto evaluate = [&](const Vec& y, double* e, double* grad, double* hess) {
    Vec h(hess ? n3 * (n3 + 1) / 2 : 0), dx(hess ? 9 * n : 0);
    double alpha[6];
    mm_evaluate_serial(e, grad + n3, grad, hess ? alpha : nullptr, hess ? dx.data() : nullptr, hess ? h.data() : nullptr,
                       y.data() + n3, y.data(), atomic_numbers, type_strings, partners, values, d, slots, n, 0);
    if (!hess) return;
    for (int64_t r = 0; r < m; ++r)
      for (int64_t c = 0; c <= r; ++c) {
        double v;
        // Since c <= r, a row below n3 lies wholly in the coordinate block. In the field rows,
        // columns below n3 come from the dipole derivatives: c = 4 and r = n3 + 2 read dx[9 + 3 +
        // 2] = dx[14], atom 1 moved along y, dipole z. The last corner is the polarisability.
        if (r < n3) v = h[r * (r + 1) / 2 + c];
        else if (c < n3) v = dx[9 * (c / 3) + 3 * (c % 3) + (r - n3)];
        else {
          const int64_t a = r - n3, b = c - n3;
          v = alpha[a * (a + 1) / 2 + b];
        }
        hess[r * (r + 1) / 2 + c] = v;
      }
  };
  double e0 = 0.0;
  Vec g0(m), H(m * (m + 1) / 2), Hn(m * (m + 1) / 2, 0.0);
  evaluate(x, &e0, g0.data(), H.data());
  std::printf("\nE=%15.12lf\n", e0);
  double gmax = 0.0, hmax = 0.0;
  for (int64_t i = 0; i < m; ++i) {
    Vec xp = x, xm = x, gp(m), gm(m);
    xp[i] += 1e-4;
    xm[i] -= 1e-4;
    double ep = 0.0, em = 0.0;
    evaluate(xp, &ep, gp.data(), nullptr);
    evaluate(xm, &em, gm.data(), nullptr);
    const double numeric = (ep - em) / 2e-4;
    // Row i of the numerical Hessian is the difference of two analytic gradients; 5000 is 1 /
    // 2e-4, the inverse of the full step. The Hessian check therefore rests on the gradient, which
    // the energy differences test separately.
    for (int64_t k = 0; k <= i; ++k) Hn[i * (i + 1) / 2 + k] = (gp[k] - gm[k]) * 5000.0;
    // The label i % 3 also fits the last three rows, as n3 is a multiple of 3; those show the
    // dipole against the field derivative of the energy.
    std::printf(" g%c=%13.10lf (%13.10lf)\n", "xyz"[i % 3], g0[i], g0[i] - numeric);
    gmax = std::max(gmax, std::fabs(g0[i] - numeric));
  }
  auto print_packed = [&](const char* title, const Vec& P) {
    std::printf("%s\n", title);
    for (int64_t r = 0; r < m; ++r) {
      for (int64_t c = 0; c <= r; ++c) std::printf(" %12.8lf", P[r * (r + 1) / 2 + c]);
      std::printf("\n");
    }
  };
  print_packed("H:", H);
  for (size_t k = 0; k < Hn.size(); ++k) {
    // Hn now holds numerical minus analytic values, the opposite sign of the gradient differences
    // printed above.
    Hn[k] -= H[k];
    hmax = std::max(hmax, std::fabs(Hn[k]));
  }
  print_packed("d:", Hn);
  std::printf("gmax=%14.12lf\n", gmax);
  std::printf("hmax=%14.12lf\n", hmax);
  if (gmax_out) *gmax_out = gmax;
  if (hmax_out) *hmax_out = hmax;
}

namespace {

// An energy or gradient that is no finite number comes from a parameter far
// outside its range (the job's engine then stops the run): this names the
// set's likeliest culprit, its parameter of the largest size.
void name_largest_unless_finite(const char* theory, double e, const double* gradient, int64_t n3, const MmData* d) {
  // Only reports and returns; it does not stop the run. With n3 = 0 the energy alone is tested.
  // The loop ends at the first element that is not finite.
  bool finite = std::isfinite(e);
  for (int64_t k = 0; k < n3 && finite; ++k) finite = std::isfinite(gradient[k]);
  if (finite) return;
  double value = 0.0;
  const std::string name = mm_largest_parameter(d, &value);
  std::printf("\n %s: the %s is not a finite number; the set's parameter of the largest size is %s = %g: give it a "
              "value within range\n",
              theory, std::isfinite(e) ? "gradient" : "energy", name.c_str(), value);
}

}  // namespace

// Reads molecule and parameters on all nodes, then takes one of two ways: engine 1 evaluates
// energy and gradient on all nodes together, engine 0 runs the serial code on the master only. A
// level of 2 or more adds the Hessian and dipole derivatives, a level of 0 or below prints the
// charges, and a negative one also runs the derivative check; these two apply to engine 0. Results
// are written by the master.
void mm_evaluate(int32_t level, int32_t engine) {
  if (engine != 0 && engine != 1) {
    std::printf("\n MM: engine %d? (0 for theory MM_1, 1 for MM)\n", engine);
    run_fatal_stop();
  }
  if (engine == 1 && level >= 2) {
    std::printf("\n MM: theory MM has no analytic Hessian (use theory MM_1)\n");
    run_fatal_stop();
  }
  Molecule* mol = mol_read(1, "Molecule");
  // The record is read in two steps because its length is stored in its own head. The head alone
  // is read and sent first, so that every node learns `total`; then the whole record follows.
  // mm_layout_record may return another address, so d has to be taken from it each time, and the
  // second call sets up the layout for the full contents.
  MmData* d = static_cast<MmData*>(mem_hook(nullptr, kMmHeadBytes, 1));
  if (run_state.master) rec_read("mmdata", 0, d, kMmHeadBytes);
  msg_transfer(d, kMmHeadBytes, 0, 0, 'b');
  d = mm_layout_record(d);
  const int32_t total = d->total;
  if (run_state.master) rec_read("mmdata", 0, d, total);
  msg_transfer(d, total, 0, 0, 'b');
  d = mm_layout_record(d);
  if (run_state.master) mm_require_charge(mol, d);
  mm_check_coverage(mol, d);
  if (engine == 1) {
    const int32_t n = mol->natom;
    const int64_t n3 = 3 * static_cast<int64_t>(n);
    tim_section("MM", '-');
    double e = 0.0, dipole[3] = {};
    Vec gradient(n3 > 0 ? n3 : 1);
    // Called by all nodes, outside the master test, because its sums need every node to take part.
    // Only the writing afterwards is left to the master.
    mm_evaluate_parallel(&e, dipole, gradient.data(), mol->xyz, mol->atomic_number, mol->type_name, mol->conn_index,
                         mol->conn_value, d, mol->conn_length, n);
    tim_section("MM", '+');
    if (run_state.master) {
      name_largest_unless_finite("MM", e, gradient.data(), n3, d);
      rec_write("Energy", 0, &e, 8);
      rec_write("Dipole", 0, dipole, 24);
      rec_write("Gradient", 0, gradient.data(), 8 * n3);
    }
  } else if (run_state.master) {
    const int32_t n = mol->natom;
    const int64_t n3 = 3 * static_cast<int64_t>(n), packed = n3 * (n3 + 1) / 2;
    double field[3] = {};
    rec_read("field", 0, field, sizeof field);
    double e = 0.0, dipole[3] = {};
    Vec gradient(n3 > 0 ? n3 : 1), hessian(level >= 2 ? packed : 0), dx(level >= 2 ? 9 * n : 0);
    // The gradient is computed at every level, so the record below always has contents. The null
    // argument leaves out the polarisability.
    mm_evaluate_serial(&e, dipole, gradient.data(), nullptr, level >= 2 ? dx.data() : nullptr,
                       level >= 2 ? hessian.data() : nullptr, field, mol->xyz, mol->atomic_number, mol->type_name,
                       mol->conn_index, mol->conn_value, d, mol->conn_length, n, level <= 0 ? 1 : 0);
    if (level < 0)
      mm_check_derivatives(field, mol->xyz, mol->atomic_number, mol->type_name, mol->conn_index, mol->conn_value, d,
                           mol->conn_length, n);
    name_largest_unless_finite("MM_1", e, gradient.data(), level >= 1 ? n3 : 0, d);
    rec_write("Energy", 0, &e, 8);
    rec_write("Dipole", 0, dipole, 24);
    rec_write("Gradient", 0, gradient.data(), 8 * n3);
    // Below level 2 the Hessian and dipole derivative vectors are empty, so the length passed is 0
    // and the gradient pointer only serves as a valid address.
    rec_write("Hessian", 0, level >= 2 ? hessian.data() : gradient.data(), 8 * static_cast<int64_t>(hessian.size()));
    rec_write("DipoleX", 0, level >= 2 ? dx.data() : gradient.data(), 8 * static_cast<int64_t>(dx.size()));
  }
  mem_release(d);
  mem_release(mol);
}

}  // namespace kelvane
