/*
 * Computes the attraction of electrons to nuclei or listed charges, as matrices and as first and
 * second derivatives, with the work divided over the nodes by row atom. The matrix drivers work in
 * cycles: a node clears its strip, loads the charges into the pair list of each atom pair,
 * contracts the list to a block and adds the block to the strip, and intd_collect_strips then
 * brings the strips to the master. The gradient and Hessian go the other way: the density enters
 * the pair lists, each nucleus is evaluated against them, and the node results are summed at the
 * end. Sends and receives pair up by cycle, so the nodes must agree on the basis.
 */
#include "integrals/drivers/nuclear_attraction.h"

#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/two_electron/hessian_add.h"
#include "integrals/two_electron/pair_density.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/point_charges.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr const char* kIntegrals = "One-Electron Integrals";
constexpr const char* kGradient = "One-Electron Gradient";
constexpr const char* kFirst = "One-Electron 1st Derivatives";
constexpr const char* kSecond = "One-Electron 2nd Derivatives";
constexpr int32_t kDouble = 2;

inline const double* centre(const Basis* basis, int32_t a) { return basis->xyz + 3 * a; }
inline int32_t functions(const Basis* basis, int32_t a) {
  return basis->atom_function_offset[a + 1] - basis->atom_function_offset[a];
}
inline int64_t packed_size(const Basis* basis) {
  return static_cast<int64_t>(basis->nfunc) * (basis->nfunc + 1) / 2;
}
// Doubles of the largest strip (n F) and of the largest pair block (F^2).
inline int64_t strip_room(const Basis* basis) {
  // Enough for the strip of any atom i, because nf(i) <= F and offs[i+1] <= n.
  return static_cast<int64_t>(basis->nfunc) * basis->max_atom_functions;
}
inline int64_t block_room(const Basis* basis) {
  return static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
}
// Own row of the cycle, or -1.
inline int32_t own_row(const Basis* basis, int32_t cycle) {
  // With 4 nodes and 9 atoms, cycle 2 gives node 0 row 8, while node 1 would get row 9 and so sits
  // the cycle out with -1.
  const int32_t i = cycle * run_state.nodes + run_state.node;
  return i < basis->natom ? i : -1;
}

// Loads the attraction of nucleus a into the second area of every record.
void load_nucleus(const IntdPairList& p, const Molecule* mol, int32_t a, int32_t zero) {
  eri_point_charges_to_pairs(p.list, mol->xyz + 3 * a, mol->nucleus_exponent + a, mol->charge + a, p.count, 1, zero);
}

// Vector results: the caller's array on the master, a cleared pool buffer of
// the same length elsewhere.
double* vector_result(double* caller, int64_t length, double* buffer) {
  // The caller's array is not cleared: the closing '+' transfer adds the other nodes' sums to what
  // it already holds. The buffers elsewhere must start at zero, or their old contents would enter
  // that sum.
  if (run_state.master) return caller;
  vec_fill(buffer, 0.0, length);
  return buffer;
}

}  // namespace

// ---- the row frame ---------------------------------------------------------

int32_t intd_row_cycles(const Basis* basis) { return (basis->natom + run_state.nodes - 1) / run_state.nodes; }

// For an atom with functions 5, 6 and 7 this is 3 rows of 8 columns, 24 doubles. The columns run
// through the atom's own diagonal block, so that block is held with both triangles.
int64_t intd_row_strip_size(const Basis* basis, int32_t i) {
  return static_cast<int64_t>(functions(basis, i)) * basis->atom_function_offset[i + 1];
}

void intd_strip_pair_block(double* strip, double* block, const Basis* basis, int32_t i, int32_t j,
                           int32_t direction) {
  const int32_t* offs = basis->atom_function_offset;
  // The block starts at strip row 0, because strip rows count from offs[i]. For j = i it ends
  // exactly at the row end, offs[i] + nf(i) = offs[i+1].
  vec_block_copy(strip, block, offs[i + 1], functions(basis, i), 1, offs[j], 0, functions(basis, j),
                 functions(basis, i), direction);
}

namespace {

// Moves the strips of row i between `matrices` packed matrices and the strip
// area (direction 0 into the matrices, else out of them).
void strips_to_matrices(double* M, int32_t matrices, double* strips, const Basis* basis, int32_t i,
                        int32_t direction) {
  const int32_t* offs = basis->atom_function_offset;
  const int32_t n = basis->nfunc;
  const int64_t np = packed_size(basis), ss = intd_row_strip_size(basis, i);
  // The two strides differ: whole matrices are np doubles apart, strips only ss, the exact size
  // for this row and not the largest one. Senders and receivers both rely on this tight spacing.
  for (int32_t s = 0; s < matrices; ++s)
    vec_block_copy(M + s * np, strips + s * ss, n, n, 0, 0, offs[i], offs[i + 1], functions(basis, i), direction);
}

}  // namespace

void intd_hand_out_strips(const double* D, int32_t matrices, double* strips, const Basis* basis, int32_t cycle) {
  const int32_t nodes = run_state.nodes, N = basis->natom;
  if (run_state.master) {
    // All rows pass through the one strip area, each overwriting the last. Counting down to k = 0
    // leaves the master's own strips there when the loop ends.
    for (int32_t k = nodes - 1; k >= 0; --k) {
      const int32_t row = cycle * nodes + k;
      // In a short last cycle the high node numbers have no row. The loop counts down, so it must
      // go on to the lower ones instead of stopping.
      if (row >= N) continue;
      // Direction 1 copies out of the matrices, so D is only read in spite of the cast.
      strips_to_matrices(const_cast<double*>(D), matrices, strips, basis, row, 1);
      if (k >= 1)
        msg_transfer(strips, static_cast<int32_t>(matrices * intd_row_strip_size(basis, row)), kDouble, k, 's');
    }
  } else {
    const int32_t i = own_row(basis, cycle);
    if (i >= 0) msg_transfer(strips, static_cast<int32_t>(matrices * intd_row_strip_size(basis, i)), kDouble, 0, 'r');
  }
}

void intd_collect_strips(double* M, int32_t matrices, double* strips, double* readback, const Basis* basis,
                         int32_t cycle) {
  const int32_t nodes = run_state.nodes, N = basis->natom;
  if (!run_state.master) {
    const int32_t i = own_row(basis, cycle);
    if (i >= 0) msg_transfer(strips, static_cast<int32_t>(matrices * intd_row_strip_size(basis, i)), kDouble, 0, 's');
    return;
  }
  // The master's own strips are already in the strip area and must be stored first, because the
  // first receive overwrites them.
  for (int32_t k = 0; k < nodes; ++k) {
    const int32_t row = cycle * nodes + k;
    // Rows grow with k, so the first one past the last atom ends the cycle. The nodes beyond it
    // send nothing, as own_row gives them -1.
    if (row >= N) break;
    const int64_t ss = intd_row_strip_size(basis, row);
    if (k >= 1) msg_transfer(strips, static_cast<int32_t>(matrices * ss), kDouble, k, 'r');
    if (!readback) {
      strips_to_matrices(M, matrices, strips, basis, row, 0);
      continue;
    }
    const int64_t np = packed_size(basis);
    for (int32_t s = 0; s < matrices; ++s) {
      // The addition is done in strip form: read the present values of the row, add the new strip,
      // write the sum back. One strip of read-back room is enough because the matrices are handled
      // one at a time.
      strips_to_matrices(M + s * np, 1, readback, basis, row, 1);
      vec_axpy(readback, strips + s * ss, 1.0, ss);
      strips_to_matrices(M + s * np, 1, readback, basis, row, 0);
    }
  }
}

// ---- the drivers -----------------------------------------------------------

void intd_nuclear_attraction(double* M, const Basis* basis, const Molecule* molecule, double threshold) {
  tim_section(kIntegrals, '-');
  const int64_t nF = strip_room(basis);
  double* strip = mem_take<double>(2 * nF + block_room(basis));
  double* readback = strip + nF;
  double* block = readback + nF;
  const int32_t cycles = intd_row_cycles(basis);
  for (int32_t m = 0; m < cycles; ++m) {
    const int32_t i = own_row(basis, m);
    if (i >= 0) {
      // Needed in every cycle: pairs with an empty list are skipped and must count as zero, and on
      // the master the area still holds strips received in the cycle before.
      vec_fill(strip, 0.0, intd_row_strip_size(basis, i));
      for (int32_t j = 0; j <= i; ++j) {
        IntdPairList p(basis, i, j, 0, 1, threshold);
        if (!p.count) continue;
        // All nuclei are summed in the list before the single contraction below, so the costlier
        // step to basis functions runs once per atom pair and not once per nucleus.
        for (int32_t a = 0; a < molecule->natom; ++a) load_nucleus(p, molecule, a, 0);
        eri_pair_potential_matrix(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                  basis->blocks[i], block, p.count, 1);
        intd_strip_pair_block(strip, block, basis, i, j, 0);
      }
    }
    // Called even without an own row, since the master may still have strips to receive. The
    // read-back area makes it add to M.
    intd_collect_strips(M, 1, strip, readback, basis, m);
  }
  mem_release(strip);
  tim_section(kIntegrals, '+');
}

void intd_point_charge_potentials(double* M, const Basis* basis, const double* positions, const double* charges,
                                  const double* exponents, int32_t count, double threshold) {
  tim_section(kIntegrals, '-');
  const int64_t nF = strip_room(basis), FF = block_room(basis);
  // One allocation holds count strips, count blocks and, when exponents is null, count zeros at
  // its end that serve as the exponents of point charges.
  double* strips = mem_take<double>(count * (nF + FF) + (exponents ? 0 : count));
  double* blocks = strips + count * nF;
  if (!exponents) {
    double* zeros = blocks + count * FF;
    vec_fill(zeros, 0.0, count);
    exponents = zeros;
  }
  const int32_t cycles = intd_row_cycles(basis);
  for (int32_t m = 0; m < cycles; ++m) {
    const int32_t i = own_row(basis, m);
    if (i >= 0) {
      const int64_t ss = intd_row_strip_size(basis, i);
      vec_fill(strips, 0.0, count * ss);
      // With count = 0 no pair is visited, and the collection below moves strips of zero length.
      for (int32_t j = 0; j <= i && count > 0; ++j) {
        IntdPairList p(basis, i, j, 0, count, threshold);
        if (!p.count) continue;
        eri_point_charges_to_pairs(p.list, positions, exponents, charges, p.count, count, 0);
        eri_pair_potential_matrix(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                  basis->blocks[i], blocks, p.count, count);
        const int64_t b = static_cast<int64_t>(functions(basis, i)) * functions(basis, j);
        // The kernel leaves the blocks b doubles apart, the true size of this pair, so block s
        // goes to strip s without regard to the larger room FF.
        for (int32_t s = 0; s < count; ++s) intd_strip_pair_block(strips + s * ss, blocks + s * b, basis, i, j, 0);
      }
    }
    // Without a read-back area the strips replace what M held. Each row atom turns up in exactly
    // one cycle, so the whole of every matrix is written.
    intd_collect_strips(M, count, strips, nullptr, basis, m);
  }
  mem_release(strips);
  tim_section(kIntegrals, '+');
}

void intd_nuclear_attraction_gradient(double* G, double* Gn, const double* D, const Basis* basis,
                                      const Molecule* molecule, double threshold) {
  tim_section(kGradient, '-');
  const int32_t N = basis->natom;
  const int64_t nF = strip_room(basis);
  // other nodes: a buffer for G and Gn; the master: one for Gn when it is null
  double* strip = mem_take<double>(nF + block_room(basis) + 6 * N);
  double* block = strip + nF;
  // On the other nodes this clears 6 N doubles, G and Gn together. On the master it returns G,
  // which has only 3 N.
  double* g_all = vector_result(G, 6 * N, block + block_room(basis));
  // The master needs a target for the second sum even when the caller wants no Gn; the spare 3 N
  // doubles take it and are released unread.
  double* gn_all = run_state.master ? (Gn ? Gn : block + block_room(basis) + 3 * N) : g_all + 3 * N;
  intd_fit_density_pairs(D, basis, 1, 1, 6, threshold, strip, block,
                         [&](const IntdPairList& p, int32_t i, int32_t j) {
    eri_pair_gradient_hermite(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                              basis->blocks[i], block, p.count, 1, 0);
    intd_add_nuclear_pair_forces(g_all, gn_all, p.list, p.count, molecule, i, j);
  });
  // Two separate sums, because G and Gn need not lie next to each other on the master.
  msg_transfer(g_all, 3 * N, kDouble, 0, '+');
  msg_transfer(gn_all, 3 * N, kDouble, 0, '+');
  mem_release(strip);
  tim_section(kGradient, '+');
}

// Takes the forces on the two pair centres from the kernel and gets the one on the nucleus from
// translation invariance: the three must cancel. Both arrays are added to, so calls for different
// pairs accumulate.
void intd_add_nuclear_pair_forces(double* G, double* Gn, const PrimitivePair* list, int32_t count,
                                  const Molecule* molecule, int32_t i, int32_t j) {
  for (int32_t a = 0; a < molecule->natom; ++a) {
    double g[6];
    eri_point_charge_pair_forces(g, molecule->xyz + 3 * a, list, molecule->nucleus_exponent[a],
                                 -molecule->charge[a], count, 6);
    for (int k = 0; k < 3; ++k) {
      G[3 * j + k] += g[k];
      G[3 * i + k] += g[3 + k];
      // A nucleus may be one of the pair's own atoms. For a = j the terms add up to g[k] - g[k] -
      // g[3+k] = -g[3+k], which just balances the force on i.
      G[3 * a + k] -= g[k] + g[3 + k];
      if (Gn) Gn[3 * a + k] -= g[k] + g[3 + k];
    }
  }
}

void intd_nuclear_attraction_derivatives(double* M, const Basis* basis, const Molecule* molecule, int32_t first,
                                         int32_t count, double threshold) {
  tim_section(kFirst, '-');
  const int64_t c3 = 3 * count;
  double* work = mem_take<double>((c3 + 1) * strip_room(basis) + (c3 + 6) * block_room(basis));
  intd_window_derivatives(
      M, basis, first, count, 1, threshold, work,
      [&](const IntdPairList& p, int32_t a, int32_t alone) {
        // The window driver decides through alone how nucleus a is loaded; the value goes on as
        // the last argument of the point-charge routine, where the matrix driver above passes 0.
        load_nucleus(p, molecule, a, alone);
        return true;
      },
      [&](const IntdPairList& p, int32_t i, int32_t j, double* kernel) {
        eri_pair_potential_derivatives(p.list, centre(basis, j), centre(basis, i), basis->blocks[j],
                                       basis->blocks[i], kernel, p.count, 1, 0);
      });
  mem_release(work);
  tim_section(kFirst, '+');
}

void intd_nuclear_attraction_hessian(double* H, const double* D, const Basis* basis, const Molecule* molecule,
                                     double threshold) {
  tim_section(kSecond, '-');
  const int64_t N3 = 3 * static_cast<int64_t>(basis->natom), nh = N3 * (N3 + 1) / 2;
  const int64_t nF = strip_room(basis);
  double* strip = mem_take<double>(nF + block_room(basis) + (run_state.master ? 0 : nh));
  double* block = strip + nF;
  // The master adds straight into H, and the other nodes into nh cleared doubles behind the block.
  // Three atoms give N3 = 9 and nh = 45.
  double* h_all = vector_result(H, nh, block + block_room(basis));
  intd_fit_density_pairs(D, basis, 1, 2, 21, threshold, strip, block,
                         [&](const IntdPairList& p, int32_t i, int32_t j) {
    eri_pair_hessian_hermite(p.list, centre(basis, j), centre(basis, i), basis->blocks[j], basis->blocks[i], block,
                             p.count, 1, 0);
    // The list holds the pair's density derivatives and is reused unchanged for each nucleus; the
    // 21 values per nucleus match the 21 asked of intd_fit_density_pairs above.
    for (int32_t a = 0; a < molecule->natom; ++a) {
      double v[21];
      eri_point_charge_pair_forces(v, molecule->xyz + 3 * a, p.list, molecule->nucleus_exponent[a],
                                   -molecule->charge[a], p.count, 21);
      eri_hessian_add_two_centre_block(h_all, v, 3 * j, 3 * i, 3 * a);
    }
  });
  msg_transfer(h_all, static_cast<int32_t>(nh), kDouble, 0, '+');
  mem_release(strip);
  tim_section(kSecond, '+');
}

}  // namespace kelvane
