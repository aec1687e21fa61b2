/*
 * Computes the two-centre Coulomb matrix of the fitting functions one atom pair at a time, and
 * contracts it or its derivatives with vectors or a matrix. A driver takes work space, builds
 * primitive lists for a row atom i and a column atom j, has a block of nf(i) x nf(j) values
 * filled, and adds the contraction at the places of i and j. Pairs with j <= i suffice because the
 * matrix is symmetric and a joint shift of both atoms leaves it unchanged. Apart from the plain
 * metric, the drivers are collective: all nodes must enter with the same sizes. Memory is released
 * in the reverse order of taking.
 */
#include "integrals/drivers/fit_metric_driver.h"

#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/two_electron/fit_metric.h"
#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/hessian_add.h"
#include "integrals/two_electron/three_centre.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Timing labels: a driver passes the same one with '-' on entry and '+' on exit, so a return added
// in between would leave its section open.
constexpr const char* kIntegrals = "Coulomb-type Integrals";
constexpr const char* kGradient = "Coulomb-type Gradient";
constexpr const char* kFirst = "Coulomb-type 1st Derivatives";
constexpr const char* kSecond = "Coulomb-type 2nd Derivatives";
constexpr int32_t kDouble = 2;

inline const double* centre(const Basis* fit, int32_t a) { return fit->xyz + 3 * a; }

// The per-L list tables of two atoms: the first half for the column atom j,
// the second for the row atom i.
struct ListTables {
  // Both atoms share one allocation per array. With lmax = 4, table has 12 pointers and the row
  // half begins at index 6; counts has 10 entries and the row half begins at 5. There is no
  // destructor, so the owner must call release().
  PrimitivePair** table;
  int32_t* counts;
  int32_t half_table, half_counts;
  explicit ListTables(const Basis* fit)
      : table(mem_take<PrimitivePair*>(2 * static_cast<int64_t>(fit->lmax + 2))),
        counts(mem_take<int32_t>(2 * static_cast<int64_t>(fit->lmax + 1))),
        half_table(fit->lmax + 2),
        half_counts(fit->lmax + 1) {}
  PrimitivePair** column() const { return table; }
  PrimitivePair** row() const { return table + half_table; }
  int32_t* column_counts() const { return counts; }
  int32_t* row_counts() const { return counts + half_counts; }
  void release() {
    mem_release(counts);
    mem_release(table);
  }
};

// Builds (with filled Hermite blocks) the per-L lists of fitting atom a.
void build_lists(PrimitivePair** table, int32_t* counts, const Basis* fit, int32_t a) {
  eri_fit_atom_shell_lists(table, counts, fit->blocks[a], centre(fit, a), 1);
  // Works on the lists laid out by the call above, so the order is fixed. The storage behind the
  // lists is given back by the caller through mem_release(table[0]), once per build and before the
  // same half of the tables is built again.
  eri_fit_atom_hermite(table, counts, fit->blocks[a], centre(fit, a));
}

// nf(i) x nf(j) blocks of derivative order d (d = 0: the value; d = 1: the
// three derivatives with respect to atom j).
void atom_block(double* block, int32_t d, const AtomBasis* bj, const AtomBasis* bi, PrimitivePair* const* lj,
                PrimitivePair* const* li, const int32_t* cj, const int32_t* ci, double omega2) {
  // With d = 1 the kernel delivers four components per shell pair, the value followed by three
  // derivatives, but the destination has just three planes; the placement below starts at
  // component 1 and so drops the value.
  const int32_t planes = d ? 3 : 1, components = d ? 4 : 1;
  vec_fill(block, 0.0, static_cast<int64_t>(planes) * bi->nfunc * bj->nfunc);
  int32_t row = 0;
  for (int32_t LB = 0; LB <= bi->lmax; ++LB) {
    int first_b, shells_b;
    eri_shell_group(bi, LB, &first_b, &shells_b);
    int32_t column = 0;
    for (int32_t LA = 0; LA <= bj->lmax; ++LA) {
      int first_a, shells_a;
      eri_shell_group(bj, LA, &first_a, &shells_a);
      if (shells_a > 0 && shells_b > 0) {
        // Room for all shell pairs of one (LA, LB) group. For LA = 1, LB = 2, two A shells, three
        // B shells and d = 1 this is 4 x 3 x 5 x 2 x 3 = 360 doubles.
        double* pair = mem_take<double>(static_cast<int64_t>(components) * (2 * LA + 1) * (2 * LB + 1) * shells_a *
                                        shells_b);
        // Atom j goes in as centre A and atom i as centre B. Swapping them would exchange rows and
        // columns and turn the derivatives into those of the other atom.
        eri_fit_metric_shell_pair(pair, lj[LA], li[LB], bj, bi, omega2, cj[LA], ci[LB], d, LA, LB);
        intd_fit_block_place(block, pair, bj->nfunc, bi->nfunc, column, row, 2 * LA + 1, 2 * LB + 1, shells_a,
                             shells_b, d ? 1 : 0, planes);
        mem_release(pair);
      }
      // Steps over the whole group of this L, following the function numbering within an atom:
      // after 3 s shells and 2 p shells, the p columns begin at 3 and the d columns at 9. An L
      // without shells adds nothing.
      column += shells_a * (2 * LA + 1);
    }
    row += shells_b * (2 * LB + 1);
  }
}

// The vector inputs (one or two sets of vectors of n doubles, broadcast from
// the master) and the output of a node-divided driver: on the master the
// caller's arrays, elsewhere copies in one pool block with a cleared output.
struct NodeVectors {
  // Stays null on the master, which works directly in the caller's arrays; finish() uses that to
  // decide whether there is anything to release.
  double* copies = nullptr;
  const double* a = nullptr;
  const double* b = nullptr;
  double* out = nullptr;
  NodeVectors(int inputs, const double* a_in, const double* b_in, int64_t n, double* caller, int64_t out_length) {
    // Inputs come first and the output last. With two inputs of n = 100, a is at 0, b at 100 and
    // out at 200. The broadcasts that follow need all nodes, in the same order and with the same
    // n, including nodes that own no atom row.
    if (!run_state.master) copies = mem_take<double>(inputs * n + out_length);
    a = intd_broadcast_vectors(a_in, n, copies);
    if (inputs > 1) b = intd_broadcast_vectors(b_in, n, copies ? copies + n : nullptr);
    out = intd_node_output(caller, copies ? copies + inputs * n : nullptr, out_length);
  }
  // Sums the output onto the master and releases the copies.
  void finish(int64_t out_length) {
    msg_transfer(out, static_cast<int32_t>(out_length), kDouble, 0, '+');
    // Must follow the sum, because away from the master out lies inside copies. After this a, b
    // and out are no longer valid there.
    if (copies) mem_release(copies);
  }
};

// Copies the slices of atom a (sets x nf(a)) out of `sets` fit vectors.
void take_slice(double* slice, const double* x, const Basis* fit, int32_t a, int32_t sets) {
  // The slices are packed without gaps so that they form the left matrix of block_products. With
  // nfunc = 100, an atom offset of 30 and nf = 10, set 2 is read from 230 to 239 and lands at 20.
  const int32_t nf = intd_atom_functions(fit, a);
  for (int32_t s = 0; s < sets; ++s)
    vec_copy(slice + static_cast<int64_t>(s) * nf, x + static_cast<int64_t>(s) * fit->nfunc +
                                                       fit->atom_function_offset[a], nf);
}

// Adds factor times the slices (sets x nf(a)) into atom a's part of `sets`
// vectors of `stride` doubles.
void add_slice(double* x, const double* slice, double factor, const Basis* fit, int32_t a, int32_t sets,
               int64_t stride) {
  // stride is the distance between the same atom's part in consecutive sets: nfit for plain
  // vectors, 3N nfit for derivative vectors. The slice side stays packed, as take_slice and
  // block_products leave it.
  const int32_t nf = intd_atom_functions(fit, a);
  for (int32_t s = 0; s < sets; ++s)
    vec_axpy(x + s * stride + fit->atom_function_offset[a], slice + static_cast<int64_t>(s) * nf, factor, nf);
}

// u = a_i B (sets x nf(j)) and w = a_j B^T (sets x nf(i)) for the nf(i) x
// nf(j) block B.
void block_products(double* u, double* w, const double* ai, const double* aj, const double* B, int32_t sets,
                    int32_t nfi, int32_t nfj) {
  // The two products cover B and its mirror image B^T, so one visit to the pair (i, j) serves both
  // triangles. The callers do not clear u and w between pairs, so both calls must overwrite them.
  la_multiply_blocked(ai, B, u, sets, nfi, nfj, -1, -1, -1, 1.0, 0.0);
  la_multiply_blocked(aj, B, w, sets, nfj, nfi, -1, 1, -1, 1.0, 0.0);
}

// The derivative-driver loop over the own rows i and j = 0 .. i-1 with both
// atoms' per-L lists built: pair(i, j) after the gradient blocks of (i, j)
// were put into D; row(i) runs once the row lists exist.
template <class Row, class Pair>
void gradient_pairs(const Basis* fit, const ListTables& t, double* D, double omega2, Row&& row, Pair&& pair) {
  // Rows are dealt in turn. With 5 atoms on 2 nodes, node 0 takes rows 0, 2, 4 (6 pairs) and node
  // 1 rows 1, 3 (4 pairs), together the 10 pairs with j < i. A node numbered beyond the last atom
  // does no pairs but still takes part in the broadcast and the sum.
  for (int32_t i = run_state.node; i < fit->natom; i += run_state.nodes) {
    build_lists(t.row(), t.row_counts(), fit, i);
    row(i);
    // The pair j = i is left out because both functions move with the same atom, so its derivative
    // is zero.
    for (int32_t j = 0; j < i; ++j) {
      build_lists(t.column(), t.column_counts(), fit, j);
      intd_fit_metric_atom_block_gradient(D, fit->blocks[j], fit->blocks[i], t.column(), t.row(),
                                          t.column_counts(), t.row_counts(), omega2);
      // D is overwritten for the next j, so the callback has to use up the blocks before it
      // returns.
      pair(i, j);
      mem_release(t.column()[0]);
    }
    mem_release(t.row()[0]);
  }
}

// The same over compact lists, j = 0 .. i (diagonal) or i-1.
template <class Pair>
void compact_pairs(const Basis* fit, bool diagonal, Pair&& pair) {
  for (int32_t i = run_state.node; i < fit->natom; i += run_state.nodes) {
    PrimitivePair* li;
    eri_fit_atom_primitives_compact(&li, centre(fit, i), fit->blocks[i]);
    // Without the diagonal, row 0 has no partner and its callback never runs. With it, the last j
    // equals i and a second list of the same atom is built, so li and lj stay separate
    // allocations.
    for (int32_t j = 0; j < i + (diagonal ? 1 : 0); ++j) {
      PrimitivePair* lj;
      eri_fit_atom_primitives_compact(&lj, centre(fit, j), fit->blocks[j]);
      pair(i, j, li, lj);
      mem_release(lj);
    }
    mem_release(li);
  }
}

}  // namespace

void intd_fit_block_place(double* dest, const double* source, int32_t nf_a, int32_t nf_b, int32_t column_offset,
                          int32_t row_offset, int32_t components_a, int32_t components_b, int32_t shells_a,
                          int32_t shells_b, int32_t first, int32_t count) {
  // f is the number of elements in one component of one shell pair, and plane is the distance
  // between destination blocks.
  const int64_t f = static_cast<int64_t>(components_a) * components_b;
  const int64_t plane = static_cast<int64_t>(nf_a) * nf_b;
  for (int32_t sb = 0; sb < shells_b; ++sb)
    for (int32_t sa = 0; sa < shells_a; ++sa) {
      // first + count serves as the number of components stored per shell pair, so the selection
      // must run to the last stored component. A four-component source can be read with (first,
      // count) = (1, 3), but (0, 1) would step through it wrongly.
      const double* pair = source + f * (first + count) * (static_cast<int64_t>(sb) * shells_a + sa);
      for (int32_t m = 0; m < count; ++m) {
        const double* c = pair + (first + m) * f;
        for (int32_t mb = 0; mb < components_b; ++mb) {
          const int64_t r = row_offset + static_cast<int64_t>(sb) * components_b + mb;
          // Copies one row of the shell block. Take nf_a = 10, offsets column 3 and row 2, 3 x 1
          // components, shells_a = 2, first = 1, count = 3. For sa = sb = 1 and m = 0 the source
          // starts at 3 x 4 x 3 + 3 = 39 and the destination at 3 x 10 + 3 + 3 = 36.
          vec_copy(dest + m * plane + r * nf_a + column_offset + static_cast<int64_t>(sa) * components_a,
                   c + static_cast<int64_t>(mb) * components_a, components_a);
        }
      }
    }
}

void intd_fit_metric_atom_block(double* block, const AtomBasis* basis_j, const AtomBasis* basis_i,
                                PrimitivePair* const* lists_j, PrimitivePair* const* lists_i,
                                const int32_t* counts_j, const int32_t* counts_i, double omega2) {
  atom_block(block, 0, basis_j, basis_i, lists_j, lists_i, counts_j, counts_i, omega2);
}

void intd_fit_metric_atom_block_gradient(double* blocks, const AtomBasis* basis_j, const AtomBasis* basis_i,
                                         PrimitivePair* const* lists_j, PrimitivePair* const* lists_i,
                                         const int32_t* counts_j, const int32_t* counts_i, double omega2) {
  atom_block(blocks, 1, basis_j, basis_i, lists_j, lists_i, counts_j, counts_i, omega2);
}

void intd_fit_metric(double* V, const Basis* fit, double omega2) {
  tim_section(kIntegrals, '-');
  // The other nodes merely pass through the timing section. No message is exchanged, so this
  // driver also works when the master alone calls it.
  if (run_state.master) {
    const int64_t F = fit->max_atom_functions;
    const int32_t* foffs = fit->atom_function_offset;
    ListTables t(fit);
    double* block = mem_take<double>(F * F);
    for (int32_t i = 0; i < fit->natom; ++i) {
      build_lists(t.row(), t.row_counts(), fit, i);
      // Here j = i is included, since the one-atom block has values even though its derivatives
      // vanish. The column lists are rebuilt for every i, which keeps no more than two atoms'
      // lists in memory.
      for (int32_t j = 0; j <= i; ++j) {
        build_lists(t.column(), t.column_counts(), fit, j);
        intd_fit_metric_atom_block(block, fit->blocks[j], fit->blocks[i], t.column(), t.row(), t.column_counts(),
                                   t.row_counts(), omega2);
        vec_block_copy(V, block, fit->nfunc, fit->nfunc, 0, foffs[j], foffs[i], intd_atom_functions(fit, j),
                       intd_atom_functions(fit, i), 0);
        mem_release(t.column()[0]);
      }
      mem_release(t.row()[0]);
    }
    mem_release(block);
    t.release();
  }
  tim_section(kIntegrals, '+');
}

void intd_fit_metric_gradient(double* G, const double* a, const double* b, const Basis* fit, int32_t sets,
                              double omega2) {
  tim_section(kGradient, '-');
  const int64_t F = fit->max_atom_functions, nfit = fit->nfunc, N3 = 3 * static_cast<int64_t>(fit->natom);
  ListTables t(fit);
  // three derivative blocks; slices a_j, a_i, b_j, b_i; two product vectors
  double* D = mem_take<double>(3 * F * F + 6 * sets * F);
  // The pointers divide the single allocation at D. Slices are spaced for the largest atom, F
  // functions, while the data inside a slice is packed by the actual nf.
  double *aj = D + 3 * F * F, *ai = aj + sets * F, *bj = ai + sets * F, *bi = bj + sets * F;
  double *u = bi + sets * F, *w = u + sets * F;
  NodeVectors io(2, a, b, sets * nfit, G, N3);
  const double *A = io.a, *B = io.b;
  double* g = io.out;
  gradient_pairs(
      fit, t, D, omega2,
      [&](int32_t i) {
        take_slice(ai, A, fit, i, sets);
        take_slice(bi, B, fit, i, sets);
      },
      [&](int32_t i, int32_t j) {
        const int32_t nfi = intd_atom_functions(fit, i), nfj = intd_atom_functions(fit, j);
        take_slice(aj, A, fit, j, sets);
        take_slice(bj, B, fit, j, sets);
        for (int32_t k = 0; k < 3; ++k) {
          block_products(u, w, ai, aj, D + static_cast<int64_t>(k) * nfi * nfj, sets, nfi, nfj);
          // Sums both triangles of a^T (dV) b. For one set and one function per atom with a_i = 2,
          // a_j = 3, b_i = 5, b_j = 7 and a derivative of 1, u = 2, w = 3 and C = 7 x 2 + 5 x 3 =
          // 29. Atom j receives +29 and atom i -29, so a pair adds no net force.
          const double C = vec_dot(bj, u, sets * nfj) + vec_dot(bi, w, sets * nfi);
          g[3 * j + k] += C;
          g[3 * i + k] -= C;
        }
      });
  io.finish(N3);
  mem_release(D);
  t.release();
  tim_section(kGradient, '+');
}

void intd_fit_metric_derivative_vectors(double* out, const double* a, const Basis* fit, int32_t sets,
                                        double omega2) {
  tim_section(kFirst, '-');
  const int64_t F = fit->max_atom_functions, nfit = fit->nfunc, N3 = 3 * static_cast<int64_t>(fit->natom);
  ListTables t(fit);
  // derivative blocks; slices a_j, a_i; two product vectors
  double* D = mem_take<double>(3 * F * F + 4 * sets * F);
  double *aj = D + 3 * F * F, *ai = aj + sets * F, *u = ai + sets * F, *w = u + sets * F;
  NodeVectors io(1, a, nullptr, sets * nfit, out, N3 * nfit * sets);
  const double* A = io.a;
  double* v = io.out;
  // vector (s, atom c, direction k) at (s 3N + 3c + k) nfit; the slices of
  // all sets of one (c, k) are reached with the stride 3N nfit
  const int64_t stride = N3 * nfit;
  // Unlike the gradient, nothing is contracted with a second vector: u belongs to the functions of
  // atom j and w to those of atom i, and both are stored under the coordinates of both atoms.
  gradient_pairs(
      fit, t, D, omega2, [&](int32_t i) { take_slice(ai, A, fit, i, sets); },
      [&](int32_t i, int32_t j) {
        const int32_t nfi = intd_atom_functions(fit, i), nfj = intd_atom_functions(fit, j);
        take_slice(aj, A, fit, j, sets);
        for (int32_t k = 0; k < 3; ++k) {
          block_products(u, w, ai, aj, D + static_cast<int64_t>(k) * nfi * nfj, sets, nfi, nfj);
          // These point into set 0, and add_slice reaches the others by the stride. With nfit = 50
          // and 4 atoms the stride is 600; for atom 2 and direction z, set 0 begins at 8 x 50 =
          // 400 and set 1 at 1000.
          double* vj = v + (3 * static_cast<int64_t>(j) + k) * nfit;
          double* vi = v + (3 * static_cast<int64_t>(i) + k) * nfit;
          add_slice(vj, u, 1.0, fit, j, sets, stride);
          add_slice(vj, w, 1.0, fit, i, sets, stride);
          add_slice(vi, u, -1.0, fit, j, sets, stride);
          add_slice(vi, w, -1.0, fit, i, sets, stride);
        }
      });
  io.finish(N3 * nfit * sets);
  mem_release(D);
  t.release();
  tim_section(kFirst, '+');
}

void intd_fit_metric_gradient_matrix(double* G, const double* M, const Basis* fit, double omega2) {
  tim_section(kGradient, '-');
  const int64_t F = fit->max_atom_functions, nfit = fit->nfunc, N3 = 3 * static_cast<int64_t>(fit->natom);
  ListTables t(fit);
  // derivative blocks, the block of M, the row strip of M
  double* D = mem_take<double>(4 * F * F + nfit * F);
  double* Mij = D + 3 * F * F;
  double* strip = Mij + F * F;
  // The matrix is dealt out strip by strip instead of being broadcast whole, so the nodes other
  // than the master need a private copy of the gradient alone.
  double* buffer = run_state.master ? nullptr : mem_take<double>(N3);
  double* g = intd_node_output(G, buffer, N3);
  const int32_t cycles = intd_row_cycles(fit);
  for (int32_t m = 0; m < cycles; ++m) {
    // Must come before the row test below, because all nodes take part in handing out the strips.
    // With 5 atoms on 2 nodes, the cycle m = 2 gives node 0 atom 4 and node 1 the index 5, which
    // has no row and is skipped after the exchange.
    intd_hand_out_strips(M, 1, strip, fit, m);
    const int32_t i = m * run_state.nodes + run_state.node;
    if (i >= fit->natom) continue;
    build_lists(t.row(), t.row_counts(), fit, i);
    for (int32_t j = 0; j < i; ++j) {
      intd_strip_pair_block(strip, Mij, fit, i, j, 1);
      build_lists(t.column(), t.column_counts(), fit, j);
      intd_fit_metric_atom_block_gradient(D, fit->blocks[j], fit->blocks[i], t.column(), t.row(),
                                          t.column_counts(), t.row_counts(), omega2);
      double h[3];
      // Treats the three derivative blocks as a matrix of 3 rows and nf(i) nf(j) columns, so Mij
      // must have the same element order as a block of D. The factor 2 stands for the mirrored
      // pair (j, i), which the loop does not visit.
      vec_matrix_vector(D, Mij, h, 3, intd_atom_functions(fit, i) * intd_atom_functions(fit, j), -1, 2.0, 0.0);
      for (int32_t k = 0; k < 3; ++k) {
        g[3 * j + k] += h[k];
        g[3 * i + k] -= h[k];
      }
      mem_release(t.column()[0]);
    }
    mem_release(t.row()[0]);
  }
  msg_transfer(g, static_cast<int32_t>(N3), kDouble, 0, '+');
  if (buffer) mem_release(buffer);
  mem_release(D);
  t.release();
  tim_section(kGradient, '+');
}

void intd_fit_metric_apply(const Basis* fit, const double* x, double* y, int32_t sets) {
  tim_section(kIntegrals, '-');
  const int64_t F = fit->max_atom_functions, nfit = fit->nfunc;
  // block; slices x_j, x_i; two product vectors
  double* B = mem_take<double>(F * F + 4 * sets * F);
  double *xj = B + F * F, *xi = xj + sets * F, *u = xi + sets * F, *w = u + sets * F;
  NodeVectors io(1, x, nullptr, sets * nfit, y, sets * nfit);
  const double* X = io.a;
  double* Y = io.out;
  int32_t row = -1;
  compact_pairs(fit, true, [&](int32_t i, int32_t j, PrimitivePair* li, PrimitivePair* lj) {
    // compact_pairs has no callback per row, so the slice of atom i is taken at the first j of a
    // new row and reused for the rest. The start value -1 matches no atom and forces the first
    // copy.
    if (row != i) take_slice(xi, X, fit, i, sets);
    row = i;
    const int32_t nfi = intd_atom_functions(fit, i), nfj = intd_atom_functions(fit, j);
    take_slice(xj, X, fit, j, sets);
    eri_fit_metric_atom_pair(B, lj, li, fit->blocks[j], fit->blocks[i]);
    block_products(u, w, xi, xj, B, sets, nfi, nfj);
    add_slice(Y, u, 1.0, fit, j, sets, nfit);
    // For j = i the block is the full square of one atom, and u already holds its whole product.
    // Adding w as well would count the one-atom part twice.
    if (j != i) add_slice(Y, w, 1.0, fit, i, sets, nfit);
  });
  io.finish(sets * nfit);
  mem_release(B);
  tim_section(kIntegrals, '+');
}

void intd_fit_metric_hessian(double* H, const double* a, const double* b, const Basis* fit, int32_t sets) {
  tim_section(kSecond, '-');
  const int64_t F = fit->max_atom_functions, nfit = fit->nfunc, N3 = 3 * static_cast<int64_t>(fit->natom);
  // Length of the packed lower triangle, diagonal included: 2 atoms give N3 = 6 and nh = 21.
  const int64_t nh = N3 * (N3 + 1) / 2;
  // six blocks; slices a_j, a_i, b_j, b_i; two product vectors
  double* S = mem_take<double>(6 * F * F + 6 * sets * F);
  double *aj = S + 6 * F * F, *ai = aj + sets * F, *bj = ai + sets * F, *bi = bj + sets * F;
  double *u = bi + sets * F, *w = u + sets * F;
  NodeVectors io(2, a, b, sets * nfit, H, nh);
  const double *A = io.a, *Bv = io.b;
  double* h = io.out;
  int32_t row = -1;
  compact_pairs(fit, false, [&](int32_t i, int32_t j, PrimitivePair* li, PrimitivePair* lj) {
    if (row != i) {
      take_slice(ai, A, fit, i, sets);
      take_slice(bi, Bv, fit, i, sets);
    }
    row = i;
    const int32_t nfi = intd_atom_functions(fit, i), nfj = intd_atom_functions(fit, j);
    take_slice(aj, A, fit, j, sets);
    take_slice(bj, Bv, fit, j, sets);
    // Six blocks suffice because the second derivatives are symmetric in the two directions. A
    // pair depends on the difference of the two centres alone, so the derivatives taken twice on j
    // equal those taken twice on i, and the mixed ones are their negatives.
    eri_fit_metric_atom_pair_hess(S, lj, li, fit->blocks[j], fit->blocks[i]);
    double values[6];
    for (int32_t k = 0; k < 6; ++k) {
      block_products(u, w, ai, aj, S + static_cast<int64_t>(k) * nfi * nfj, sets, nfi, nfj);
      // The same two-triangle contraction as in the gradient, with a and b held fixed, done for
      // one second derivative at a time.
      values[k] = vec_dot(bi, w, sets * nfi) + vec_dot(bj, u, sets * nfj);
    }
    // The offsets are the first coordinates of the two atoms, column atom first. Since j < i, the
    // mixed block lies wholly below the diagonal of the packed triangle.
    eri_hessian_add_pair_block(h, values, 3 * j, 3 * i);
  });
  io.finish(nh);
  mem_release(S);
  tim_section(kSecond, '+');
}

}  // namespace kelvane
