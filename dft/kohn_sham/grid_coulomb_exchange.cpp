// Grid-based Coulomb and exchange energies of the "PS_" theories.
#include "dft/kohn_sham/grid_coulomb_exchange.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "grid/grid_record.h"
#include "grid/grid_shell_points.h"
#include "grid/grid_sphere.h"
#include "input/options.h"
#include "integrals/drivers/grid_potentials.h"
#include "integrals/drivers/one_electron_records.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Evaluates Coulomb and exchange matrices by quadrature over points that are divided among the
// nodes, then forms one total energy from them. scf_ps_theory drives the sequence: one-electron
// records, the deal of the shells, densities, Coulomb build, exchange build, energy. The point
// count returned by the deal differs from node to node and must be passed on to both builds, since
// each node reads back its own points and the partial matrices are summed afterwards. Symmetric
// matrices travel as packed lower triangles of n(n+1)/2 doubles.
inline int64_t packed_size(int64_t n) { return n * (n + 1) / 2; }

// The node's points and weights from its own records.
void read_points(double* xyz, double* w, const char* points, const char* weights, int64_t npoints) {
  // With a count of zero scf_ps_distribute_grid wrote neither record, so the reads have to be
  // skipped.
  if (npoints == 0) return;
  rec_read(points, 0, xyz, 24 * npoints);
  rec_read(weights, 0, w, 8 * npoints);
}

}  // namespace

// Example with costs {50, 194, 110, 50} on two nodes: the ascending order is items 0, 3, 2, 1.
// Walking it backwards, item 1 goes to node 0 (194), item 2 to node 1 (110), item 3 to node 1
// (160) and item 0 to node 1 (210). Among equal costs the item with the higher index is therefore
// placed first.
void scf_balance_by_cost(int32_t* owner, int32_t* load, const int32_t* cost, int32_t items, int32_t nodes) {
  std::vector<int32_t> order(items);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return cost[a] < cost[b]; });
  std::fill(load, load + nodes, 0);
  for (int32_t k = items - 1; k >= 0; --k) {
    const int32_t item = order[k];
    const int32_t node = static_cast<int32_t>(std::min_element(load, load + nodes) - load);
    owner[item] = node;
    load[node] += cost[item];
  }
}

int32_t scf_ps_distribute_grid(const char* points, const char* weights, const char* owners, const char* molecule,
                               const char* shell_grid) {
  const int32_t nodes = run_state.nodes;
  Molecule* mol = mol_read(1, molecule);
  ShellGrid* set = grid_read_shell_grid(shell_grid, 1);
  const int32_t nshells = set->nshells;
  int32_t* owner = mem_take<int32_t>(nshells + nodes + 1);
  int32_t* load = owner + nshells;
  // The master alone computes the split and the atom frames; the three broadcasts below must come
  // before any points are made, so that the nodes agree on who owns which shell and on the
  // orientation.
  if (run_state.master) {
    scf_balance_by_cost(owner, load, set->shell_code, nshells, nodes);
    std::printf("n:\n");
    for (int32_t k = 0; k < nodes; ++k) std::printf(" %6d\n", load[k]);
    for (int32_t a = 0; a < set->natoms; ++a) grid_atom_frame(set->frame + 9 * a, mol->xyz, a, set->natoms);
  }
  msg_transfer(load, nodes, 1, 0, 'b');
  msg_transfer(owner, nshells, 1, 0, 'b');
  msg_transfer(set->frame, 9 * set->natoms, 2, 0, 'b');
  // The costs were point counts, so the load of a node is also the number of points it has to
  // hold, and it sizes the buffer.
  const int64_t count = load[run_state.node];
  double* xyz = mem_take(4 * count + 1);
  double* w = xyz + 3 * count;
  const int32_t made = grid_shell_grid_node_points(w, xyz, mol->xyz, set, owner, run_state.node);
  rec_write(owners, 0, owner, 4 * static_cast<int64_t>(nshells));
  if (count > 0) {  // a node without shells keeps no point records
    rec_write(points, 0, xyz, 24 * count);
    rec_write(weights, 0, w, 8 * count);
  }
  // Released in the reverse order of the allocations.
  mem_release(xyz);
  mem_release(owner);
  mem_release(set);
  mem_release(mol);
  return made;
}

void scf_ps_coulomb(const char* out, const char* density, const char* points, const char* weights,
                    const char* molecule, const char* basis, double threshold, int32_t npoints, double* energy) {
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  const int64_t n = bas->nfunc, np = packed_size(n), P = npoints;
  // One block holds everything: the packed density and J (np each), then coordinates (3P), weights
  // (P) and potentials (P). The extra element keeps the request positive.
  double* D = mem_take(2 * np + 5 * P + 1);
  double* J = D + np;
  double* xyz = J + np;
  double* w = xyz + 3 * P;
  double* V = w + P;
  if (run_state.master) rec_read(density, 0, D, 8 * np);
  msg_transfer(D, static_cast<int32_t>(np), 2, 0, 'b');
  read_points(xyz, w, points, weights, P);
  vec_fill(V, 0.0, P);
  intd_density_potential_at_points(V, D, xyz, bas, npoints, 1, threshold);
  // Folding the weight into the potential turns the overlap accumulation below into the quadrature
  // for J; grid_overlap_on_points is not given the weights separately.
  vec_multiply_elementwise(V, V, w, P);
  vec_fill(J, 0.0, np);
  grid_overlap_on_points(J, xyz, V, bas, threshold, npoints);
  // Up to here J covers this node's points, so it must be summed over the nodes before the master
  // writes it or takes the trace.
  msg_transfer(J, static_cast<int32_t>(np), 2, 0, '+');
  if (run_state.master) {
    rec_write(out, 0, J, 8 * np);
    *energy = 0.5 * vec_trace_product(J, D, static_cast<int32_t>(n), 0, 0);
    std::printf("EJ=%18.12lf\n", *energy);
  }
  mem_release(mol);  // with the basis and the work behind it
}

void scf_ps_exchange(const char* out, const char* density, const char* points, const char* weights,
                     const char* molecule, const char* basis, double threshold, int32_t npoints, int32_t ndens,
                     double* energies) {
  Molecule* mol = mol_read(1, molecule);
  Basis* bas = bas_read(1, basis, mol);
  const int64_t n = bas->nfunc, np = packed_size(n), P = npoints;
  double* D = mem_take(ndens * np + 2 * n * n + 2 * n * P + 4 * P + np + 1);
  double* square = D + ndens * np;
  double* K = square + n * n;
  double* Y = K + n * n;
  double* Z = Y + n * P;
  double* xyz = Z + n * P;
  double* w = xyz + 3 * P;
  double* packed = w + P;
  if (run_state.master) rec_read(density, 0, D, 8 * ndens * np);
  msg_transfer(D, static_cast<int32_t>(ndens * np), 2, 0, 'b');
  read_points(xyz, w, points, weights, P);
  // The densities are handled one after another in the same work arrays, and result s lands at
  // byte offset 8 s np of the output record, the same place its density has in the input.
  for (int32_t s = 0; s < ndens; ++s) {
    const double* Ds = D + s * np;
    // Expands the packed triangle into both halves of the square; k runs along the rows, so
    // element (2,1) is packed entry 4.
    for (int64_t r = 0, k = 0; r < n; ++r)
      for (int64_t c = 0; c <= r; ++c, ++k) square[r * n + c] = square[c * n + r] = Ds[k];
    // Y(m, k) = sum_n D_mn phi_n(r_k), Z = A(r_k) Y, K_lm = sum_k w_k phi_l Z(m, k)
    grid_functions_to_points(Y, square, xyz, bas, threshold, npoints);
    vec_fill(Z, 0.0, n * P);
    intd_point_potential_contraction(Z, Y, xyz, bas, npoints, 1, 0, threshold);
    vec_fill(K, 0.0, n * n);
    grid_points_to_functions(K, Z, xyz, w, bas, threshold, npoints);
    // The grid treats the two indices of K differently: one gets the exact potential contraction,
    // the other the weighted function values. K is thus symmetric only up to the quadrature error,
    // and the mean of both halves is kept: 0.30 and 0.32 give 0.31. The averaging is linear, so it
    // may precede the sum over nodes.
    for (int64_t r = 0, k = 0; r < n; ++r)
      for (int64_t c = 0; c <= r; ++c, ++k) packed[k] = 0.5 * (K[r * n + c] + K[c * n + r]);
    msg_transfer(packed, static_cast<int32_t>(np), 2, 0, '+');
    if (run_state.master) {
      rec_write(out, 8 * s * np, packed, 8 * np);
      energies[s] = 0.5 * vec_trace_product(packed, Ds, static_cast<int32_t>(n), 0, 0);
      std::printf("EK=%18.12lf\n", energies[s]);
    }
  }
  mem_release(mol);
}

void scf_ps_theory(const char* /*theory: only its prefix chose this driver*/, int32_t /*level*/) {
  const bool master = run_state.master != 0;
  ScfData data{};
  double field[3] = {0, 0, 0};
  if (master) {
    rec_read("scf_data", 0, &data, sizeof data);
    rec_read("field", 0, field, sizeof field);
  }
  msg_transfer(&data, sizeof data, 0, 0, 'b');
  const double threshold = data.cutoff[0];
  const int32_t n = data.nbasis, na = data.na, nb = data.nb, restricted = data.restricted;
  const int64_t np = packed_size(n);
  double nuclear = 0, moments[9];
  intd_stv_records("Molecule", nullptr, "Basis", "S", "H", "T", "Sx", nullptr, nullptr, nullptr, nullptr, &nuclear,
                   field, moments, 0, threshold);
  const int32_t npoints = scf_ps_distribute_grid("ps_xg", "ps_wg", "ps_ng", "Molecule", "sGrid");

  // the densities: DJ the total, DK one (closed shell) or two spin densities
  const bool closed = restricted != 0 && na == nb;
  // In a closed shell both spin densities are equal, so one exchange build is enough; otherwise
  // each spin needs its own.
  const int32_t nk = closed ? 1 : 2;
  if (master) {
    rec_allocate("DJ", 8 * np);
    rec_allocate("FJ", 8 * np);
    rec_allocate("DK", 16 * np);
    rec_allocate("FK", 16 * np);
  }
  // The orbitals must be orthonormal before the densities are formed, or these would not hold na
  // and nb electrons. "Cb" is used only in the unrestricted case; a restricted open shell takes
  // its second density from the first nb orbitals of "Ca".
  scf_orthonormalize_orbitals("S", "Ca", n);
  if (!restricted) scf_orthonormalize_orbitals("S", "Cb", n);
  scf_density_from_orbitals("Da", nullptr, "Ca", n, na);
  if (!closed) scf_density_from_orbitals("Db", nullptr, restricted ? "Ca" : "Cb", n, nb);
  const int32_t m = static_cast<int32_t>(np);
  if (master) {
    if (closed) {
      scf_record_axpby("DJ", "Da", "Da", 2.0, 0.0, 0, 0, 0, m);
      scf_record_axpby("DK", "Da", "Da", 1.0, 0.0, 0, 0, 0, m);
    } else {
      scf_record_axpby("DJ", "Da", "Db", 1.0, 1.0, 0, 0, 0, m);
      scf_record_axpby("DK", "Da", "Da", 1.0, 0.0, 0, 0, 0, m);
      // The offset m counts elements, not bytes, and puts the second spin density directly behind
      // the first, where scf_ps_exchange expects it.
      scf_record_axpby("DK", "Db", "Db", 1.0, 0.0, m, 0, 0, m);
    }
  }
  double ej = 0, ek[2] = {0, 0};
  scf_ps_coulomb("FJ", "DJ", "ps_xg", "ps_wg", "Molecule", "Basis", threshold, npoints, &ej);
  scf_ps_exchange("FK", "DK", "ps_xg", "ps_wg", "Molecule", "Basis", threshold, npoints, nk, ek);
  if (master) {
    // the energy of the determinant with the grid terms: the exchange energy
    // is -Tr(K[Da] Da) for a closed shell (DK = Da) and -1/2 sum over spins
    std::vector<double> Dt(np), H(np);
    rec_read("DJ", 0, Dt.data(), 8 * np);
    rec_read("H", 0, H.data(), 8 * np);
    const double one = vec_trace_product(Dt.data(), H.data(), static_cast<int32_t>(n), 0, 0);
    // Each ek is a positive half trace for one spin, hence the factor 2 for a closed shell and the
    // subtraction below. With nuclear 9, one-electron -123, ej 47 and ek[0] 4.5 the exchange is 9
    // and the energy -76.
    const double exchange = closed ? 2 * ek[0] : ek[0] + ek[1];
    const double energy = nuclear + one + ej - exchange;
    std::printf("Energy=%18.12lf\n", energy);
    rec_write("Energy", 0, &energy, sizeof energy);
    for (const char* name : {"FK", "DK", "FJ", "DJ"}) rec_free(name);
  }
}

}  // namespace kelvane
