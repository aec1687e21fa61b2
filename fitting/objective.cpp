// Residual layout, weights, parts and the distributed evaluation of the fit
// objective.
#include "fitting/objective.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fitting/reactions.h"
#include "linalg/matrix.h"
#include "linalg/sort.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The enumerators index both TrainingMolecule::weights and the parts array. The assertion below
// pins the position of kWa and the total count; exchanging two others would still compile and
// would silently swap their weights.
enum Weight { kWe, kWg, kWr, kWh, kWq, kWa, kWc6, kWv, kWu, kWc, kWb, kWf, kWd, kWff, kWzz };
static_assert(kWa == kFitWeightPolarizability && kWzz + 1 == kFitWeightCount);

// Start of each residual block within one molecule's slice, counted in rows. A Jacobian with
// several columns multiplies these by its column count. lengths follows the order of the offsets,
// so lengths[3] belongs to hessian.
struct Layout {
  int64_t energy, gradient, dipole_derivatives, hessian, electric, multipoles, bonds, mbf, points, point_matrix, end;
  int64_t lengths[10];
};

// A block without data gets length 0 and shares its offset with the next one. One atom without
// second derivatives, multipoles, bonds, mbf or points gives 1 + 3 + 10 = 14 rows, with electric
// starting at row 4.
Layout layout(const ReferenceData& r, int32_t multipoles, int32_t mbf_level) {
  const int64_t n = r.atom_count, n3 = 3 * n, p = r.point_count;
  const bool level2 = r.derivative_level == 2;
  // c functions make e packed pairs, and a symmetric matrix over those pairs is packed again: c =
  // 2 gives e = 3 and 6 supermatrix elements.
  const int64_t c = r.mbf_count, e = c * (c + 1) / 2;
  int64_t mbf = 0;
  // These conditions must agree with those in par_mbf_blocks, which cuts the block into pieces;
  // otherwise the pieces would run into the point values behind it.
  if (mbf_level >= 1 && c > 0) {
    mbf += e * (r.restricted ? 1 : 2);
    if (mbf_level == 2) mbf += e * (r.restricted ? 1 : 2);
    if (r.mbf_r_count > 0) mbf += e * (e + 1) / 2;
    if (r.mbf_z_count > 0) mbf += e * (e + 1) / 2;
  }
  const int64_t len[10] = {1,
                           n3,
                           level2 ? 3 * n3 : 0,
                           level2 ? n3 * (n3 + 1) / 2 : 0,
                           10,
                           multipoles ? 16 * n : 0,
                           r.bond_count > 0 ? n * (n - 1) / 2 : 0,
                           mbf,
                           p,
                           r.kind == 2 ? p * (p + 1) / 2 : 0};
  Layout l{};
  // Listed in the order of len, so a new block needs an entry at the same position in both arrays.
  int64_t* at[10] = {&l.energy, &l.gradient, &l.dipole_derivatives, &l.hessian, &l.electric,
                     &l.multipoles, &l.bonds, &l.mbf, &l.points, &l.point_matrix};
  int64_t pos = 0;
  for (int k = 0; k < 10; ++k) {
    *at[k] = pos;
    l.lengths[k] = len[k];
    pos += len[k];
  }
  l.end = pos;
  return l;
}

// Y (rows x cols) = M X with M packed symmetric (n x n), X rows x cols.
void packed_times(double* y, const double* m, const double* x, int32_t n, int32_t cols) {
  // An element below the diagonal acts twice, as M[i][j] and as M[j][i], and a diagonal one once.
  // y is built up while x is still being read, so the two must not overlap.
  std::fill(y, y + static_cast<int64_t>(n) * cols, 0.0);
  for (int32_t i = 0; i < n; ++i) {
    const double* mi = m + static_cast<int64_t>(i) * (i + 1) / 2;
    double* yi = y + static_cast<int64_t>(i) * cols;
    for (int32_t j = 0; j <= i; ++j) {
      const double a = mi[j];
      if (a == 0.0) continue;
      const double* xj = x + static_cast<int64_t>(j) * cols;
      for (int32_t c = 0; c < cols; ++c) yi[c] += a * xj[c];
      if (j == i) continue;
      double* yj = y + static_cast<int64_t>(j) * cols;
      const double* xi = x + static_cast<int64_t>(i) * cols;
      for (int32_t c = 0; c < cols; ++c) yj[c] += a * xi[c];
    }
  }
}

// The stride picks one column out of rows that hold several: with stride = cols and packed
// pointing at column c, element k is read at k * cols + c.
void unpack(double* full, const double* packed, int32_t n, int64_t stride) {
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j)
      full[i * n + j] = full[j * n + i] = packed[(static_cast<int64_t>(i) * (i + 1) / 2 + j) * stride];
}

// Full symmetric n x n matrices: C = A B (row-major).
void multiply(double* c, const double* a, const double* b, int32_t n) {
  // c is cleared before a and b are read, so it must not share memory with either.
  std::fill(c, c + static_cast<int64_t>(n) * n, 0.0);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < n; ++k) {
      const double aik = a[i * n + k];
      if (aik == 0.0) continue;
      const double* bk = b + static_cast<int64_t>(k) * n;
      double* ci = c + static_cast<int64_t>(i) * n;
      for (int32_t j = 0; j < n; ++j) ci[j] += aik * bk[j];
    }
}

// Moves the residual slices of the molecules between the master and the
// nodes that evaluate them (to the nodes, or back), one message per node.
void exchange_slices(double* values, const FitRun& run, const std::vector<int32_t>& owner, bool to_nodes) {
  // The master serves the nodes in ascending order and every other node handles just its own
  // message, so sends and receives pair up. Slices owned by node 0 never travel.
  if (run_state.nodes == 1) return;
  const int32_t m = run.molecules;
  for (int32_t node = 1; node < run_state.nodes; ++node) {
    if (!run_state.master && node != run_state.node) continue;
    // The receiver fills the buffer from its own values too, merely to obtain the length. Both
    // sides compute it from owner and slice_offsets, which must therefore be identical on them; a
    // node without molecules is skipped on both sides.
    std::vector<double> packed;
    for (int32_t i = 0; i < m; ++i)
      if (owner[i] == node)
        packed.insert(packed.end(), values + run.slice_offsets[i], values + run.slice_offsets[i + 1]);
    if (packed.empty()) continue;
    // True for the master on the way out and for the other nodes on the way back.
    const bool sending = run_state.master == to_nodes;
    if (sending) {
      msg_transfer(packed.data(), static_cast<int32_t>(packed.size()), 2, run_state.master ? node : 0, 's');
      continue;
    }
    msg_transfer(packed.data(), static_cast<int32_t>(packed.size()), 2, run_state.master ? node : 0, 'r');
    size_t at = 0;
    for (int32_t i = 0; i < m; ++i)
      if (owner[i] == node) {
        const int64_t len = run.slice_offsets[i + 1] - run.slice_offsets[i];
        std::copy(packed.begin() + at, packed.begin() + at + len, values + run.slice_offsets[i]);
        at += len;
      }
  }
}

// The objective contribution 0.5 r . W r, when b already holds the weighted residuals.
double half_dot(const double* a, const double* b, int64_t n) {
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) s += a[i] * b[i];
  return 0.5 * s;
}

// Packed density (c x c) of the first o rows of the vectors (c each).
void mbf_density(double* d, const double* vectors, int32_t o, int32_t c) {
  // No more than the c stored vectors can be occupied, and with none occupied the density keeps
  // the zeros its caller put there.
  o = std::min(o, c);
  if (o > 0) la_multiply_blocked(vectors, vectors, d, c, o, c, 1, -1, 0, 1.0, 1.0);
}

}  // namespace

// Cuts the mbf block into consecutive pieces; those that the level or the data leave out stay
// null, which callers test before use. pairs and supers are set before the early return, so they
// are valid without a block as well.
FitMbfBlocks par_mbf_blocks(double* mbf, const ReferenceData& r, int32_t columns, int32_t level) {
  FitMbfBlocks b{};
  const int64_t c = r.mbf_count;
  b.pairs = c * (c + 1) / 2;
  b.supers = b.pairs * (b.pairs + 1) / 2;
  if (!mbf || level < 1 || c <= 0) return b;
  double* at = mbf;
  // Returns the current position and moves on by length rows of `columns` values, so the order of
  // the calls below defines the storage order.
  auto take = [&](int64_t length) {
    double* x = at;
    at += length * columns;
    return x;
  };
  b.fa = take(b.pairs);
  if (!r.restricted) b.fb = take(b.pairs);
  if (level == 2) {
    b.da = take(b.pairs);
    if (!r.restricted) b.db = take(b.pairs);
  }
  if (r.mbf_r_count > 0) b.r = take(b.supers);
  if (r.mbf_z_count > 0) b.z = take(b.supers);
  return b;
}

// Called without blocks or base, this just returns the number of rows, so a caller can size its
// storage first. With them it sets the block pointers for rows of `columns` adjacent values.
int64_t par_lay_out_residuals(FitBlocks* blocks, double* base, const ReferenceData& ref, int32_t columns,
                              int32_t multipoles, int32_t mbf_level, const char* name) {
  if (ref.kind == -1) {
    std::printf("\n training molecule '%s': its data file holds steric data, which these fits do not use\n", name);
    run_fatal_stop();
  }
  const Layout l = layout(ref, multipoles, mbf_level);
  if (blocks && base) {
    // An empty block becomes a null pointer instead of the address of its neighbour.
    auto at = [&](int64_t offset, int64_t length) { return length > 0 ? base + offset * columns : nullptr; };
    blocks->energy = at(l.energy, 1);
    blocks->gradient = at(l.gradient, l.lengths[1]);
    blocks->dipole_derivatives = at(l.dipole_derivatives, l.lengths[2]);
    blocks->hessian = at(l.hessian, l.lengths[3]);
    blocks->electric = at(l.electric, 10);
    blocks->multipoles = at(l.multipoles, l.lengths[5]);
    blocks->bond_orders = at(l.bonds, l.lengths[6]);
    blocks->mbf = at(l.mbf, l.lengths[7]);
    blocks->points = at(l.points, l.lengths[8]);
    blocks->point_matrix = at(l.point_matrix, l.lengths[9]);
  }
  return l.end;
}

int64_t par_copy_reference_values(double* s, const ReferenceData& r, int32_t multipoles, int32_t mbf_level) {
  FitBlocks b{};
  const int64_t length = par_lay_out_residuals(&b, s, r, 1, multipoles, mbf_level, "");
  // Reference vectors may be shorter than their blocks; copy then stops at the end of the vector
  // and these zeros remain as the reference.
  std::fill(s, s + length, 0.0);
  auto copy = [](double* to, const std::vector<double>& from, int64_t n) {
    if (to) std::copy(from.begin(), from.begin() + std::min<int64_t>(n, from.size()), to);
  };
  const int64_t n = r.atom_count, n3 = 3 * n, p = r.point_count;
  *b.energy = r.energy;
  copy(b.gradient, r.gradient, n3);
  copy(b.dipole_derivatives, r.dipole_derivatives, 3 * n3);
  copy(b.hessian, r.hessian, n3 * (n3 + 1) / 2);
  std::copy(r.dipole, r.dipole + 3, b.electric);
  std::copy(r.polarizability, r.polarizability + 6, b.electric + 3);
  b.electric[9] = r.e2r6;
  copy(b.multipoles, r.multipoles, 16 * n);
  copy(b.bond_orders, r.bond_orders, n * (n - 1) / 2);
  const FitMbfBlocks mb = par_mbf_blocks(b.mbf, r, 1, mbf_level);
  const int32_t c = r.mbf_count;
  copy(mb.fa, r.mbf_fa, mb.pairs);
  copy(mb.fb, r.mbf_fb, mb.pairs);
  // The reference stores orbital vectors, so the densities are formed here. The beta vectors
  // follow the c * c values of the alpha ones.
  if (mb.da) mbf_density(mb.da, r.mbf_vectors.data(), r.alpha_electrons, c);
  if (mb.db) mbf_density(mb.db, r.mbf_vectors.data() + static_cast<size_t>(c) * c, r.beta_electrons, c);
  copy(mb.r, r.mbf_r, mb.supers);
  copy(mb.z, r.mbf_z, mb.supers);
  copy(b.points, r.point_values, p);
  copy(b.point_matrix, r.point_matrix, p * (p + 1) / 2);
  return length;
}

// Multiplies each column of the block by the weight matrix W in place. W is symmetric, so the same
// routine serves the residuals (cols = 1) and the Jacobian, and the products J^T W r and J^T W J
// can be formed from the weighted Jacobian.
void par_weigh_residuals(double* block, const TrainingMolecule& t, const ReferenceData& r, int32_t cols,
                         int32_t multipoles, int32_t mbf_level) {
  FitBlocks b{};
  par_lay_out_residuals(&b, block, r, cols, multipoles, mbf_level, "");
  const double* w = t.weights;
  const int32_t n = r.atom_count, n3 = 3 * n, p = r.point_count;
  auto scale = [cols](double* rows, int64_t count, double factor) {
    for (int64_t i = 0; i < count * cols; ++i) rows[i] *= factor;
  };
  scale(b.energy, 1, w[kWe]);
  // The metric is applied just for a positive h0 and more than one atom; otherwise gradient and
  // Hessian get plain scalar weights.
  const bool metric = t.h0 > 0.0 && n > 1;
  std::vector<double> tmp;
  if (metric) {
    tmp.resize(static_cast<size_t>(n3) * cols);
    // One pass gives M g, and a second one for hg_power above 1 gives M M g. The product goes
    // through tmp because packed_times cannot work in place.
    for (int32_t pass = 0; pass < (t.hg_power > 1 ? 2 : 1); ++pass) {
      packed_times(tmp.data(), r.metric.data(), b.gradient, n3, cols);
      std::copy(tmp.begin(), tmp.end(), b.gradient);
    }
  }
  scale(b.gradient, n3, w[kWg]);
  if (b.dipole_derivatives) scale(b.dipole_derivatives, 3 * n3, w[kWq]);
  if (b.hessian) {
    const int64_t packed = static_cast<int64_t>(n3) * (n3 + 1) / 2;
    if (metric) {
      // Each column, read as a symmetric matrix X, becomes M X M.
      std::vector<double> m(static_cast<size_t>(n3) * n3), x(m.size()), mx(m.size()), mxm(m.size());
      unpack(m.data(), r.metric.data(), n3, 1);
      for (int32_t c = 0; c < cols; ++c) {
        unpack(x.data(), b.hessian + c, n3, cols);
        multiply(mx.data(), m.data(), x.data(), n3);
        multiply(mxm.data(), mx.data(), m.data(), n3);
        for (int32_t i = 0; i < n3; ++i)
          for (int32_t j = 0; j <= i; ++j)
            b.hessian[(static_cast<int64_t>(i) * (i + 1) / 2 + j) * cols + c] = mxm[static_cast<size_t>(i) * n3 + j];
      }
    }
    // The doubling of off-diagonal elements must follow the metric product, which reads the packed
    // values as true matrix elements. Each packed element below the diagonal stands for two of the
    // full matrix in the sum of squares.
    for (int32_t i = 0; i < n3; ++i)
      for (int32_t j = 0; j <= i; ++j)
        scale(b.hessian + (static_cast<int64_t>(i) * (i + 1) / 2 + j) * cols, 1, i == j ? w[kWh] : 2 * w[kWh]);
    (void)packed;
  }
  scale(b.electric, 3, w[kWr]);
  // The six packed polarizability elements sit in rows 3 to 8. Rows 3, 5 and 8 are diagonal and
  // get the plain weight; rows 4, 6 and 7 get twice that.
  for (int32_t i = 0, k = 0; i < 3; ++i)
    for (int32_t j = 0; j <= i; ++j, ++k) scale(b.electric + (3 + k) * static_cast<int64_t>(cols), 1, i == j ? w[kWa] : 2 * w[kWa]);
  scale(b.electric + 9 * static_cast<int64_t>(cols), 1, w[kWc6]);
  if (b.multipoles) scale(b.multipoles, 16 * static_cast<int64_t>(n), w[kWc]);
  if (b.bond_orders) scale(b.bond_orders, static_cast<int64_t>(n) * (n - 1) / 2, w[kWb]);
  const FitMbfBlocks mb = par_mbf_blocks(b.mbf, r, cols, mbf_level);
  if (mb.fa) {
    // Elements between functions of the last mbf_split (index >= g0) count
    // only up to the limits; off-diagonal elements stand for two.
    const int32_t c = r.mbf_count, g0 = c - r.mbf_split;
    // A restricted reference stores one matrix for both spins, so its elements count twice; an
    // unrestricted one has separate alpha and beta blocks.
    const double spin = r.restricted ? 2.0 : 1.0;
    auto pair_weights = [&](double* block, double weight) {
      if (!block) return;
      for (int32_t k = 0; k < c; ++k)
        for (int32_t l = 0; l <= k; ++l) {
          // Counts how many of the two indices lie in the last mbf_split functions. With c = 3 and
          // a split of 1, g0 is 2: element (2, 0) has one such index and (2, 2) has two, so
          // f_limit = 1 keeps the first and zeroes the second.
          const int32_t outer = (k >= g0) + (l >= g0);
          const double f = t.f_limit < outer ? 0.0 : weight * (k == l ? 1.0 : 2.0) * spin;
          scale(block + (static_cast<int64_t>(k) * (k + 1) / 2 + l) * cols, 1, f);
        }
    };
    pair_weights(mb.fa, w[kWf]);
    pair_weights(mb.fb, w[kWf]);
    pair_weights(mb.da, w[kWd]);
    pair_weights(mb.db, w[kWd]);
    // Supermatrix over the pairs (j, k), k <= j: row (j, k), columns (l, m)
    // up to it in packed order.
    auto array_weights = [&](double* block, double weight) {
      if (!block) return;
      // Runs through the packed elements in storage order, so the loops must visit exactly supers
      // of them. For c = 2 the three rows have 1, 2 and 3 elements, 6 in total.
      int64_t at = 0;
      for (int32_t j = 0; j < c; ++j)
        for (int32_t k = 0; k <= j; ++k)
          for (int32_t l = 0; l <= j; ++l)
            for (int32_t q = 0; q <= (l == j ? k : l); ++q, ++at) {
              const int32_t outer = (j >= g0) + (k >= g0) + (l >= g0) + (q >= g0);
              // The factors count the index permutations that one stored element represents. For
              // (1 0 | 0 0) the unequal first pair gives 2 and the two different pairs give
              // another 2, so it stands for 4.
              const double f = t.ff_limit < outer ? 0.0
                                                  : weight * (l != q ? 2.0 : 1.0) * (j != k ? 2.0 : 1.0) *
                                                        (l == j && q == k ? 1.0 : 2.0);
              scale(block + at * cols, 1, f);
            }
    };
    array_weights(mb.r, w[kWff]);
    array_weights(mb.z, w[kWzz]);
  }
  // With no points p is 0 and the loop does nothing, so the null block pointer is not used.
  for (int32_t i = 0; i < p; ++i) scale(b.points + static_cast<int64_t>(i) * cols, 1, w[kWv] * r.point_weights[i]);
  if (b.point_matrix)
    for (int32_t j = 0; j < p; ++j)
      for (int32_t k = 0; k <= j; ++k)
        scale(b.point_matrix + (static_cast<int64_t>(j) * (j + 1) / 2 + k) * cols, 1,
              w[kWu] * r.point_weights[j] * r.point_weights[k] * (j == k ? 1.0 : 2.0));
}

// Splits 0.5 r . W r by weight index, given residuals rr and weighted residuals wr of one molecule
// in the same layout. The return value is the sum of the parts. W does not couple different
// blocks, so the parts add up to the molecule's whole contribution.
double par_objective_parts(double* parts, const double* rr, const double* wr, const ReferenceData& r,
                           int32_t multipoles, int32_t mbf_level) {
  const Layout l = layout(r, multipoles, mbf_level);
  std::fill(parts, parts + kFitWeightCount, 0.0);
  auto part = [&](int64_t offset, int64_t length) { return half_dot(rr + offset, wr + offset, length); };
  parts[kWe] = part(l.energy, 1);
  parts[kWg] = part(l.gradient, l.lengths[1]);
  parts[kWr] = part(l.electric, 3);
  parts[kWh] = part(l.hessian, l.lengths[3]);
  parts[kWq] = part(l.dipole_derivatives, l.lengths[2]);
  parts[kWa] = part(l.electric + 3, 6);
  parts[kWc6] = part(l.electric + 9, 1);
  parts[kWv] = part(l.points, l.lengths[8]);
  parts[kWu] = part(l.point_matrix, l.lengths[9]);
  parts[kWc] = part(l.multipoles, l.lengths[5]);
  parts[kWb] = part(l.bonds, l.lengths[6]);
  // Used for its addresses alone, which become offsets valid in both rr and wr; nothing is written
  // through the cast pointer.
  const FitMbfBlocks mb = par_mbf_blocks(const_cast<double*>(rr) + l.mbf, r, 1, mbf_level);
  auto offset = [rr](const double* x) { return static_cast<int64_t>(x - rr); };
  // The alpha and beta pieces lie next to each other, so one product over twice the length covers
  // both.
  if (mb.fa) parts[kWf] = part(offset(mb.fa), mb.pairs * (mb.fb ? 2 : 1));
  if (mb.da) parts[kWd] = part(offset(mb.da), mb.pairs * (mb.db ? 2 : 1));
  if (mb.r) parts[kWff] = part(offset(mb.r), mb.supers);
  if (mb.z) parts[kWzz] = part(offset(mb.z), mb.supers);
  double sum = 0.0;
  for (int k = 0; k < kFitWeightCount; ++k) sum += parts[k];
  return sum;
}

// Greedy balance: tasks are taken from the largest cost down and each goes to the node with the
// least load so far. Costs 5, 4 and 3 on two nodes give 5 to node 0, then 4 and 3 to node 1, with
// loads 5 and 7.
void par_balance_load(double* loads, const double* costs, int32_t* assignment, int32_t m, int32_t nodes) {
  std::vector<int32_t> order(m > 0 ? m : 1), work(order.size());
  if (m > 0) vec_argsort(costs, order.data(), work.data(), m);
  std::fill(loads, loads + nodes, 0.0);
  // The sort is ascending, hence the walk from the end. The strict comparison below gives equal
  // loads to the lowest node number.
  for (int32_t k = m - 1; k >= 0; --k) {
    const int32_t i = order[k];
    int32_t best = 0;
    for (int32_t node = 1; node < nodes; ++node)
      if (loads[node] < loads[best]) best = node;
    assignment[i] = best;
    loads[best] += costs[i];
  }
}

// Lists the parameters with at least one entry that applies to molecule i. The break keeps a
// parameter from being listed twice, and the outer loop makes the list ascending, which the
// scatter into the packed Hessian relies on. active needs room for all parameters.
int32_t par_active_parameters(int32_t* active, const FitRun& run, int32_t i) {
  const Molecule* m = run.structures[i];
  int32_t count = 0;
  for (int32_t j = 0; j < run.parameters; ++j)
    for (int32_t k = run.offsets[j]; k < run.offsets[j + 1]; ++k)
      if (par_entry_applies_to_molecule(m->atomic_number, run.entries[run.members[k]].elements, m->natom)) {
        active[count++] = j;
        break;
      }
  return count;
}

// Adds the lower triangle of A^T B to the packed H. The upper triangle is never formed, so the
// result represents the full matrix when A^T B is symmetric, as with A = W B and a symmetric W.
void par_packed_gram_add(double* h, const double* a, const double* b, int64_t rows, int32_t n) {
  // Rows in blocks that stay in cache; four rows at a time per update of a
  // row of H, so that H is loaded and stored once per four rows.
  constexpr int64_t kBlock = 64;
  for (int64_t r0 = 0; r0 < rows; r0 += kBlock) {
    const int64_t r1 = std::min(rows, r0 + kBlock);
    for (int32_t i = 0; i < n; ++i) {
      double* hi = h + static_cast<int64_t>(i) * (i + 1) / 2;
      int64_t r = r0;
      // Since 64 is a multiple of 4, single rows are left over in the last block alone. For 70
      // rows the second block takes rows 64 to 67 together and then 68 and 69 one by one.
      for (; r + 4 <= r1; r += 4) {
        const double a0 = a[r * n + i], a1 = a[(r + 1) * n + i], a2 = a[(r + 2) * n + i], a3 = a[(r + 3) * n + i];
        const double *b0 = b + r * n, *b1 = b0 + n, *b2 = b1 + n, *b3 = b2 + n;
        for (int32_t j = 0; j <= i; ++j) hi[j] += a0 * b0[j] + a1 * b1[j] + a2 * b2[j] + a3 * b3[j];
      }
      for (; r < r1; ++r) {
        const double ai = a[r * n + i];
        const double* br = b + r * n;
        for (int32_t j = 0; j <= i; ++j) hi[j] += ai * br[j];
      }
    }
  }
}

// Collective: all nodes must call it together. The master supplies parameters and reference and
// receives the value, residuals and, if g is given, the derivatives; the others evaluate their
// molecules. The second derivatives of the residual terms are the Gauss-Newton product J^T W J,
// without the curvature of the residuals themselves.
void par_evaluate_objective(double* f, double* g, double* h, const double* p_master, double* residuals,
                            double* weighted, const double* reference, FitRun& run, int32_t which) {
  tim_section("function", '0');
  tim_section("function", '-');
  const int32_t m = run.molecules, n = run.parameters, nr = run.reactions;
  std::vector<double> p(n);
  if (run_state.master) std::copy(p_master, p_master + n, p.begin());
  if (n > 0) msg_transfer(p.data(), n, 2, 0, 'b');
  par_write_parameters(run.entries.data(), run.indices.data(), p.data(), run.entry_count);
  // Whether derivatives are wanted is known from the master's g alone. It is broadcast because it
  // decides the assignment, the array sizes and which sums follow, and the nodes must agree on all
  // of them.
  int32_t derivatives = (run_state.master && g) ? 1 : 0;
  msg_transfer(&derivatives, 1, 1, 0, 'b');
  // There are separate distributions for runs with derivatives (0) and without (1).
  const std::vector<int32_t>& owner = run.assignment[derivatives ? 0 : 1];
  const int64_t k_total = run.slice_offsets[m];

  // The reference slices go to the nodes that evaluate them, one message
  // per node with its molecules' slices in list order.
  std::vector<double> local(static_cast<size_t>(k_total) + 1, 0.0);
  if (run_state.master) std::copy(reference, reference + k_total, local.begin());
  exchange_slices(local.data(), run, owner, true);
  // Each node fills in just its own molecules, so with zeros elsewhere the later sum over the
  // nodes collects the complete arrays.
  std::fill(run.status.begin(), run.status.end(), 0);
  std::fill(run.times.begin(), run.times.end(), 0.0);
  std::vector<double> react(nr, 0.0), react_j(derivatives ? static_cast<size_t>(nr) * n : 0, 0.0);
  std::vector<double> gl(derivatives ? n : 0, 0.0), hl(derivatives ? static_cast<size_t>(n) * (n + 1) / 2 : 0, 0.0);
  std::vector<int32_t> active(n > 0 ? n : 1);
  double clock = tim_cpu_seconds();
  for (int32_t i = 0; i < m; ++i) {
    if (owner[i] != run_state.node) continue;
    if (run.print > 1 && derivatives && run_state.master) std::printf(" %s\n", run.name(i));
    const int32_t na = par_active_parameters(active.data(), run, i);
    const ReferenceData& ref = run.references[i];
    const int64_t at = run.slice_offsets[i], len = run.slice_offsets[i + 1] - at;
    // The Jacobian has one column per active parameter rather than per parameter, which keeps it
    // small when a molecule depends on few of them.
    std::vector<double> values(len, 0.0), jac(derivatives ? static_cast<size_t>(len) * na : 0, 0.0);
    FitBlocks vb{}, rb{};
    par_lay_out_residuals(&vb, values.data(), ref, 1, run.multipoles, run.mbf_level, run.name(i));
    if (derivatives) par_lay_out_residuals(&rb, jac.data(), ref, na, run.multipoles, run.mbf_level, run.name(i));
    run.status[i] = run.evaluate(run, i, vb, derivatives ? &rb : nullptr, active.data(), na);
    double* r = local.data() + at;
    // The slice held the reference values until here and holds calculated minus reference
    // afterwards.
    for (int64_t k = 0; k < len; ++k) r[k] = values[k] - r[k];
    for (int32_t k = 0; k < nr; ++k) {
      const double c = run.reaction_coefficients[static_cast<size_t>(k) * m + i];
      // Row 0 of a slice is the energy, so r[0] is the energy residual and jac[a] its derivative.
      // A reaction residual is thus the coefficient-weighted sum of energy residuals, gathered
      // from all nodes further down.
      react[k] += c * r[0];
      if (derivatives && c != 0.0)
        for (int32_t a = 0; a < na; ++a) react_j[static_cast<size_t>(k) * n + active[a]] += c * jac[a];
    }
    if (derivatives && na > 0) {
      // The weighting works in place and the plain Jacobian is still needed for J^T W J, hence the
      // copy.
      std::vector<double> wj(jac);
      par_weigh_residuals(wj.data(), run.training[i], ref, na, run.multipoles, run.mbf_level);
      std::vector<double> gm(na, 0.0), hm(static_cast<size_t>(na) * (na + 1) / 2, 0.0);
      for (int64_t row = 0; row < len; ++row)
        for (int32_t a = 0; a < na; ++a) gm[a] += wj[row * na + a] * r[row];
      par_packed_gram_add(hm.data(), wj.data(), jac.data(), len, na);
      // Scatters the molecule's compact gradient and Hessian into the arrays over all parameters.
      // With active = {1, 4}, local element (1, 0) goes to (4, 1), packed index 4 * 5 / 2 + 1 =
      // 11.
      for (int32_t a = 0; a < na; ++a) {
        const int32_t pa = active[a];
        gl[pa] += gm[a];
        for (int32_t b = 0; b <= a; ++b) {
          const int32_t pb = active[b];  // active is ascending, so pb <= pa
          hl[static_cast<size_t>(pa) * (pa + 1) / 2 + pb] += hm[static_cast<size_t>(a) * (a + 1) / 2 + b];
        }
      }
    }
    const double now = tim_cpu_seconds();
    run.times[i] = now - clock;
    clock = now;
    if (run_state.master) std::printf(".");
  }
  if (run_state.master) std::printf("\n");
  if (m > 0) {
    msg_transfer(run.status.data(), m, 1, 0, '+');
    msg_transfer(run.times.data(), m, 2, 0, '+');
  }
  if (nr > 0) msg_transfer(react.data(), nr, 2, 0, '+');
  // The same derivatives flag on all nodes guarantees that they enter the same sequence of sums.
  if (derivatives && n > 0) {
    if (nr > 0) msg_transfer(react_j.data(), nr * n, 2, 0, '+');
    msg_transfer(gl.data(), n, 2, 0, '+');
    msg_transfer(hl.data(), static_cast<int32_t>(hl.size()), 2, 0, '+');
  }
  // Residual slices back to the master.
  exchange_slices(local.data(), run, owner, false);
  if (run_state.master) {
    // The residual vector holds the molecule slices first and one entry per reaction behind them,
    // so its length is k_total + nr.
    std::copy(local.begin(), local.begin() + k_total, residuals);
    std::copy(react.begin(), react.end(), residuals + k_total);
    double value = 0.0;
    if (derivatives) {
      std::copy(gl.begin(), gl.end(), g);
      std::copy(hl.begin(), hl.end(), h);
    }
    for (int32_t k = 0; k < nr; ++k) {
      const double w = run.reaction_weights[k];
      // Reaction terms are added on the master after the sum over nodes, because one reaction can
      // mix molecules evaluated on different nodes and its square needs the complete residual.
      value += 0.5 * w * react[k] * react[k];
      weighted[k_total + k] = w * react[k];
      if (!derivatives) continue;
      const double* jk = &react_j[static_cast<size_t>(k) * n];
      for (int32_t a = 0; a < n; ++a) {
        g[a] += w * react[k] * jk[a];
        for (int32_t b = 0; b <= a; ++b) h[static_cast<size_t>(a) * (a + 1) / 2 + b] += w * jk[a] * jk[b];
      }
    }
    // The weighting works in place, so weighted starts as a copy and residuals stays unweighted
    // for the product below.
    std::copy(residuals, residuals + k_total, weighted);
    for (int32_t i = 0; i < m; ++i) {
      const int64_t at = run.slice_offsets[i], len = run.slice_offsets[i + 1] - at;
      par_weigh_residuals(weighted + at, run.training[i], run.references[i], 1, run.multipoles, run.mbf_level);
      value += half_dot(residuals + at, weighted + at, len);
    }
    // The constraint terms depend on the parameters alone, so they are added once, on the master;
    // adding them on each node before the sums would count them several times.
    par_add_constraint_terms(&value, derivatives ? g : nullptr, derivatives ? h : nullptr,
                             run.function_coefficients.data(), run.function_bounds.data(), p.data(), run.functions, n);
    *f = value;
  }
  tim_section("function", '+');
}

}  // namespace kelvane
