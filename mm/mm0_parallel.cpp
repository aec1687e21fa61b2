// Theory "MM0_N2": the MM0 energy and gradient on all nodes together. Every
// term anchored at an atom is computed by the atom's node (i mod nodes); the
// bare Coulomb sum over all pairs is dealt out by blocks of 128 atoms.
// Charges and then potentials meet on node 0 and are broadcast; energy and
// gradient are summed onto node 0.
#include "mm/mm0_parallel.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "linalg/vector.h"
#include "mm/mm0.h"
#include "mm/mm0_data.h"
#include "mm/mm0_full.h"
#include "mm/mm0_kernels.h"
#include "mm/mm0_topology.h"
#include "molecule/cell_lists.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Column 23 is also the one mm0_type_radii reads as kCol_r0. The two constants must stay equal,
// because the pair lists take their reach from there and the screening cut-off is taken from here.
constexpr int32_t kAtomA0 = 10, kAtomR0 = 23;
constexpr int32_t kMsgDouble = 2;

// Deals atoms round robin: with 4 nodes, node 1 owns atoms 1, 5, 9 and so on. With one node or
// fewer every atom is owned. An atom may belong to one node only, otherwise its terms are counted
// twice in the final sums.
bool owned(int32_t i) { return run_state.nodes <= 1 || i % run_state.nodes == run_state.node; }

// Coordinates of one block as three contiguous rows.
struct BlockCoordinates {
  double x[kMm0CoulombBlock], y[kMm0CoulombBlock], z[kMm0CoulombBlock];
  void load(const double* coordinates, int32_t n) {
    for (int32_t i = 0; i < n; ++i) x[i] = coordinates[3 * i], y[i] = coordinates[3 * i + 1], z[i] = coordinates[3 * i + 2];
  }
};

}  // namespace

// The pair loop is chosen at run time for the widest vectors the machine
// has; the row sums run over eight partial sums in a fixed order, so every
// clone gives the same numbers.
[[gnu::target_clones("avx512f", "avx2", "default")]]
void mm0_coulomb_block_pair(double* energy, double* gradient_a, double* gradient_b, double* potentials_a,
                            double* potentials_b, const double* coordinates_a, const double* coordinates_b,
                            const double* charges_a, const double* charges_b, int32_t na, int32_t nb) {
  // The local arrays hold kMm0CoulombBlock entries, so na and nb must not exceed 128. All five
  // outputs are added to, and the two atom sets must not share an atom.
  BlockCoordinates A, B;
  A.load(coordinates_a, na);
  B.load(coordinates_b, nb);
  // Results for block B are gathered in local rows and written back once at the end, which keeps
  // the inner loop on contiguous data. u, fx, fy and fz need no initial value, as their first nb
  // entries are stored before they are read.
  double gbx[kMm0CoulombBlock] = {}, gby[kMm0CoulombBlock] = {}, gbz[kMm0CoulombBlock] = {},
         vb[kMm0CoulombBlock] = {}, u[kMm0CoulombBlock], fx[kMm0CoulombBlock], fy[kMm0CoulombBlock],
         fz[kMm0CoulombBlock];
  double e = 0.0;
  for (int32_t i = 0; i < na; ++i) {
    const double xi = A.x[i], yi = A.y[i], zi = A.z[i], qi = charges_a[i];
    // Branch-free loop over the block: 1/r, the potential and the pair force.
    for (int32_t j = 0; j < nb; ++j) {
      // The difference points from i to j, so +f*dx below is the gradient at i and -f*dx the one
      // at j.
      const double dx = B.x[j] - xi, dy = B.y[j] - yi, dz = B.z[j] - zi;
      const double ir = 1.0 / std::sqrt(dx * dx + dy * dy + dz * dz);
      const double qq = qi * charges_b[j] * ir;
      u[j] = charges_b[j] * ir;
      vb[j] += qi * ir;
      // f = q_i q_j / r^3. With q_i = 1, q_j = 2 and dx = 2: ir = 0.5, qq = 1, f = 0.25 and fx =
      // 0.5, which is q_i q_j / r^2. It is positive at i because moving i towards j raises the
      // energy.
      const double f = qq * ir * ir;
      fx[j] = f * dx, fy[j] = f * dy, fz[j] = f * dz;
      gbx[j] -= fx[j], gby[j] -= fy[j], gbz[j] -= fz[j];
    }
    // Eight partial sums per quantity (lane l takes j = l mod 8), then a
    // fixed pairwise tree.
    double sv[8] = {}, sx[8] = {}, sy[8] = {}, sz[8] = {};
    int32_t j = 0;
    for (; j + 8 <= nb; j += 8)
      for (int l = 0; l < 8; ++l) sv[l] += u[j + l], sx[l] += fx[j + l], sy[l] += fy[j + l], sz[l] += fz[j + l];
    // j is a multiple of 8 here, so the remainder starts again at lane 0. For nb = 11 the loop
    // above takes j = 0..7 and this one puts 8, 9 and 10 into lanes 0, 1 and 2.
    for (int l = 0; j < nb; ++j, ++l) sv[l] += u[j], sx[l] += fx[j], sy[l] += fy[j], sz[l] += fz[j];
    auto tree = [](const double* t) { return ((t[0] + t[1]) + (t[2] + t[3])) + ((t[4] + t[5]) + (t[6] + t[7])); };
    const double vi = tree(sv), gx = tree(sx), gy = tree(sy), gz = tree(sz);
    // The row energy follows from the potential at i, with no factor 1/2, because each pair of the
    // two blocks is visited once.
    e += qi * vi;
    potentials_a[i] += vi;
    gradient_a[3 * i] += gx, gradient_a[3 * i + 1] += gy, gradient_a[3 * i + 2] += gz;
  }
  for (int32_t j = 0; j < nb; ++j) {
    potentials_b[j] += vb[j];
    gradient_b[3 * j] += gbx[j], gradient_b[3 * j + 1] += gby[j], gradient_b[3 * j + 2] += gbz[j];
  }
  *energy += e;
}

// Runs over the lower triangle, so each pair counts once and an atom never meets itself. Each call
// is a 1 by i block pair whose outputs, atom i and atoms 0..i-1, do not overlap. n may be at most
// 128.
void mm0_coulomb_block_self(double* energy, double* gradient, double* potentials, const double* coordinates,
                            const double* charges, int32_t n) {
  // Row i against the atoms before it.
  for (int32_t i = 1; i < n; ++i)
    mm0_coulomb_block_pair(energy, gradient + 3 * i, gradient, potentials + i, potentials, coordinates + 3 * i,
                           coordinates, charges + i, charges, 1, i);
}

// The work is split by blocks instead of by owned atoms, so a node adds to atoms it does not own.
// Potentials and gradient are therefore partial until they are summed over the nodes.
void mm0_par_coulomb_blocks(double* energy, double* gradient, double* potentials, const double* charges,
                            const double* coordinates, int32_t n) {
  // The block count is rounded up and size() shortens the last block: n = 300 gives 3 blocks of
  // 128, 128 and 44 atoms. A node count of zero is taken as one, which also makes the modulus
  // valid.
  const int32_t blocks = (n + kMm0CoulombBlock - 1) / kMm0CoulombBlock, nodes = run_state.nodes > 0 ? run_state.nodes : 1;
  auto size = [&](int32_t b) { return std::min(kMm0CoulombBlock, n - b * kMm0CoulombBlock); };
  for (int32_t b = 0; b < blocks; ++b)
    if (b % nodes == run_state.node % nodes) {
      const int64_t s = static_cast<int64_t>(b) * kMm0CoulombBlock;
      mm0_coulomb_block_self(energy, gradient + 3 * s, potentials + s, coordinates + 3 * s, charges + s, size(b));
    }
  // c numbers the block pairs (1,0), (2,0), (2,1), ... identically on every node. It advances in
  // the loop header, so skipped pairs are counted too; otherwise the nodes would disagree on who
  // computes what. With 4 blocks and 2 nodes, each node gets 3 of the 6 pairs.
  int64_t c = 0;
  for (int32_t b = 1; b < blocks; ++b)
    for (int32_t a = 0; a < b; ++a, ++c) {
      if (c % nodes != run_state.node % nodes) continue;
      const int64_t sa = static_cast<int64_t>(a) * kMm0CoulombBlock, sb = static_cast<int64_t>(b) * kMm0CoulombBlock;
      mm0_coulomb_block_pair(energy, gradient + 3 * sa, gradient + 3 * sb, potentials + sa, potentials + sb,
                             coordinates + 3 * sa, coordinates + 3 * sb, charges + sa, charges + sb, size(a), size(b));
    }
}

// These terms come on top of the bare sum of mm0_par_coulomb_blocks, which includes bonded and
// close pairs as well. Adding -S P_n/r turns q q/r into the shielded form, and adding -1/r removes
// the pair's Coulomb term entirely.
void mm0_par_coulomb_corrections(double* energy, double* gradient, double* potentials, const double* charges,
                                 const double* coordinates, const int32_t* types, const Mm0ParLists& L,
                                 const Mm0Data* d, int32_t n) {
  const int32_t G = d->type_count;
  double e = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    if (!owned(i)) continue;
    const int32_t ti = types[i];
    const double* xi = coordinates + 3 * static_cast<int64_t>(i);
    // w and g belong to unit charges and are scaled by the charge product below. The kernels get
    // xh first, so g is the gradient at h and atom i receives its negative.
    auto correct = [&](int32_t h, bool cancel) {
      const int32_t th = types[h];
      const double* xh = coordinates + 3 * static_cast<int64_t>(h);
      double w, g[3];
      if (cancel) {
        mm0_kernel_coulomb(&w, g, nullptr, xh, xi);
        w = -w;
        for (double& v : g) v = -v;
      } else {
        const double ah = d->atom[th][kAtomA0], ai = d->atom[ti][kAtomA0];
        // The exponent is the harmonic mean of the two atoms' values (2 and 6 give 3) and the
        // cut-off the arithmetic mean of their radii. The final 0 selects the correction alone,
        // without the 1/r that the block sum supplies.
        mm0_kernel_shielded_coulomb(&w, g, nullptr, xh, xi, 2.0 * ah * ai / (ah + ai),
                                    0.5 * (d->atom[th][kAtomR0] + d->atom[ti][kAtomR0]), d->nv, 0);
      }
      const double C = charges[h] * charges[i];
      e += C * w;
      potentials[h] += charges[i] * w;
      potentials[i] += charges[h] * w;
      for (int c = 0; c < 3; ++c) gradient[3 * h + c] += C * g[c], gradient[3 * i + c] -= C * g[c];
    };
    for (int32_t s = L.bond_offsets[i]; s < L.bond_offsets[i + 1]; ++s) {
      const int32_t h = L.bond_partners[s], v = L.bond_values[s];
      // A bond appears in the rows of both its atoms; taking it from the higher index alone
      // corrects it once, on that atom's node. The pair loop below applies the same rule.
      if (h >= i) continue;
      bool cancel = false;
      if (v >= 0 && v < kMm0BondValues) {
        // Two-step lookup: the type pair and bond value give a local index (64 values per ordered
        // type pair), which with type ti gives a variant row (32 per type). With G = 3, ti = 2,
        // partner type 1 and v = 4 the first index is 4 + 64 * 7 = 452. A negative result at
        // either step leaves the bond with ordinary screening.
        const int32_t l = d->local_bond_index[v + 64 * (types[h] + G * ti)];
        const int32_t J = l >= 0 ? d->bond_variant_row[l + 32 * ti] : -1;
        if (J >= 0) {
          int32_t kvb;
          // Variant rows follow the G(G+1)/2 type-pair rows. kvb is a 4-byte integer stored inside
          // the row at byte 120, so its bytes are copied out instead of being read as a double.
          std::memcpy(&kvb, reinterpret_cast<const char*>(d->bond[G * (G + 1) / 2 + J]) + 120, 4);
          cancel = kvb < 0;
        }
      }
      correct(h, cancel);
    }
    for (int32_t s = L.pair_offsets[i]; s < L.pair_offsets[i + 1]; ++s)
      if (L.pair_partners[s] < i) correct(L.pair_partners[s], false);
  }
  *energy += e;
}

// Order matters here: the charges must be complete before the Coulomb terms, and the potentials
// before the second charge-flow pass, which adds the gradient due to charges changing with
// geometry. Only the sums at the end make energy and gradient complete, and only on node 0.
void mm0_evaluate_parallel(double* energy, double* gradient, const double* coordinates, const int32_t* atomic_numbers,
                           const char* type_names, const int32_t* bond_partners, const int32_t* bond_values,
                           const Mm0Data* model, int32_t bond_slots, int32_t atom_count, int32_t level) {
  const int32_t n = atom_count > 0 ? atom_count : 0;
  const int64_t N = n;
  std::vector<int32_t> types(N + 1), formal(N + 1), bond_offsets(N + 1), pair_offsets(N + 1);
  mm0_assign_types(types.data(), formal.data(), nullptr, atomic_numbers, type_names, model, n);
  // Called twice: without output arrays it returns the entry count m, then it fills partners into
  // the first m places of bonds and values into the next m.
  const int32_t m = mm0_build_bond_csr(nullptr, nullptr, bond_offsets.data(), nullptr, bond_partners, bond_values,
                                       bond_slots, n);
  std::vector<int32_t> bonds(2 * static_cast<size_t>(m) + 1);
  mm0_build_bond_csr(bonds.data(), bonds.data() + m, bond_offsets.data(), nullptr, bond_partners, bond_values,
                     bond_slots, n);
  std::vector<double> radii(N + 1);
  // The return value only says that some radius is too small, so the loop scans the atoms again to
  // name the first one in the message.
  if (mm0_type_radii(radii.data(), types.data(), model, n) < 0) {
    for (int32_t i = 0; i < n; ++i)
      if (model->atom[types[i]][kAtomR0] < 0.5)
        run_fatal_stop_printf("\n MM0_N2: the radius r0 = %g of the type of atom %d is below 0.5 bohr; the pair "
                              "lists need every radius at least 0.5 bohr\n",
                              model->atom[types[i]][kAtomR0], i + 1);
  }
  // With halved radii, the sum for two atoms equals the cut-off of the screening term: r0 of 3 and
  // 4 give 1.5 + 2 = 3.5 = 0.5 * (3 + 4).
  vec_scale(radii.data(), 0.5, N);
  const int32_t p = mm_build_pair_lists_parallel(nullptr, pair_offsets.data(), coordinates, radii.data(), n, 0);
  std::vector<int32_t> pairs(static_cast<size_t>(p) + 1);
  mm_build_pair_lists_parallel(pairs.data(), pair_offsets.data(), coordinates, radii.data(), n, 0);
  // Bonded partners leave the pair list because the corrections walk bonds and pairs separately; a
  // pair present in both would be screened twice.
  if (bond_slots > 0) mm0_exclude_from_csr(pairs.data(), pair_offsets.data(), bond_partners, bond_slots, n);
  const Mm0ParLists lists{bonds.data(), bonds.data() + m, bond_offsets.data(), pairs.data(), pair_offsets.data()};
  std::vector<double> q(N + 1, 0.0), V(N + 1, 0.0);
  *energy = 0.0;
  vec_fill(gradient, 0.0, 3 * N);
  const int32_t* T = types.data();
  // Added on the master alone, since the node energies are summed later and a copy from every node
  // would multiply this term.
  if (run_state.master) mm0_add_atom_reference_energies(energy, T, model, n);
  mm0_par_pair_terms(energy, gradient, coordinates, T, lists, model, n);
  mm0_par_angle_terms(energy, gradient, coordinates, T, lists, model, n);
  mm0_par_torsion_terms(energy, gradient, coordinates, T, lists, model, n);
  // The other nodes keep zeros in q and V, so the sums over nodes count these starting values
  // once.
  if (run_state.master) mm0_fill_charge_parameters(q.data(), V.data(), nullptr, T, formal.data(), model, n);
  mm0_par_pair_charge_flow(q.data(), nullptr, coordinates, T, lists, model, n);
  mm0_par_angle_charge_flow(q.data(), nullptr, coordinates, T, lists, model, n);
  msg_transfer(q.data(), n, kMsgDouble, 0, '+');
  msg_transfer(q.data(), n, kMsgDouble, 0, 'b');
  // The term linear in the charges must be taken while V holds nothing but the model parameters.
  // Once the Coulomb potentials are added to V, this product would count the Coulomb energy as
  // well.
  if (run_state.master) *energy += vec_dot(q.data(), V.data(), N);
  if (level < 0) mm0_tree_coulomb_check(q.data(), coordinates, n);
  mm0_par_coulomb_corrections(energy, gradient, V.data(), q.data(), coordinates, T, lists, model, n);
  mm0_par_coulomb_blocks(energy, gradient, V.data(), q.data(), coordinates, n);
  // After this sum V_i is the derivative of the charge-dependent energy with respect to q_i: the
  // parameter plus the bare and corrected Coulomb potentials. Every node needs the full array for
  // its share of the charge-flow gradient.
  msg_transfer(V.data(), n, kMsgDouble, 0, '+');
  msg_transfer(V.data(), n, kMsgDouble, 0, 'b');
  mm0_par_pair_charge_flow(V.data(), gradient, coordinates, T, lists, model, n);
  mm0_par_angle_charge_flow(V.data(), gradient, coordinates, T, lists, model, n);
  msg_transfer(energy, 1, kMsgDouble, 0, '+');
  msg_transfer(gradient, 3 * n, kMsgDouble, 0, '+');
}

}  // namespace kelvane
