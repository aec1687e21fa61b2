/*
 * Turns per-element and per-pair parameter tables into blocks of the one-electron matrix, and
 * contracts the derivatives of those blocks with a density to give gradients. Small helpers first
 * translate an atom pair or an atom with its neighbour into the arguments of one block routine;
 * the value and gradient functions share them, so both see the same tables, atom order and layout.
 * The two-centre build overwrites its blocks and therefore has to run before the environment and
 * dipole terms are added to the diagonal ones. Density blocks must follow the pattern and layout
 * of the matrix blocks.
 */
#include "qmmodel/sparse_one_electron.h"

#include <algorithm>

#include "linalg/packed.h"
#include "linalg/vector.h"
#include "qmmodel/coupling_blocks.h"
#include "qmmodel/twocentre_block.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Counts the functions of all shells from 0 to l: l = 2 gives 1 + 3 + 5 = 9. A negative l means
// the atom has no functions in that set, and the resulting size 0 makes callers skip the block.
int32_t functions(int32_t l) { return l < 0 ? 0 : (l + 1) * (l + 1); }

// What the block routines need to know of an atom: its parameter slot, the highest l in sets 1, 2
// and 3, and its radius contribution r0.
struct SparseAtom {
  int32_t slot, l1, l2, l3;
  double r0;
};

SparseAtom sparse_atom(QmData* data, const int32_t* z, int32_t i) {
  SparseAtom a{};
  a.slot = qm_slot_of(data, z[i]);
  a.l1 = qm_slot_l(data, 1, a.slot);
  a.l2 = qm_slot_l(data, 2, a.slot);
  a.l3 = qm_slot_l(data, 3, a.slot);
  const double* r = qm_element_values(data, kQmR0, a.slot);
  // An element without this table contributes nothing to the pair radius rc.
  a.r0 = r != nullptr ? r[0] : 0.0;
  return a;
}

// One engine call of a two-centre entry (i, j), j != i: which atom is A,
// the arguments, and the size of the block.
struct PairCall {
  int32_t a, b;  // engine atoms A and B
  const QmPairFunction* entries;
  const double* column_table;
  const double* row_table;
  double rc;
  // layout is -1 when engine atom A is the row atom i and 1 when A is the column atom j, so the
  // block comes out with the functions of i as rows in either case.
  int32_t la, lb, layout;
  int64_t size;
};

// Entries or tables may come back null; callers test entries, and size is set even then so that
// the block can be zeroed.
PairCall pair_call(QmData* data, const int32_t* z, int32_t i, int32_t j, int32_t set) {
  const SparseAtom I = sparse_atom(data, z, i), J = sparse_atom(data, z, j);
  PairCall c{};
  c.rc = I.r0 + J.r0;
  if (set == 0) {
    // For set 1 with itself the atom with the smaller z becomes A, whichever way round the pair is
    // stored; equal z makes j the A atom. With z[i] = 8 and z[j] = 1, A is j and layout is 1.
    c.a = z[i] < z[j] ? i : j;
    c.b = c.a == i ? j : i;
    const SparseAtom& A = c.a == i ? I : J;
    const SparseAtom& B = c.a == i ? J : I;
    c.entries = qm_pair_values(data, kQmFb, std::min(I.slot, J.slot), std::max(I.slot, J.slot));
    c.column_table = qm_element_values(data, kQmAfb, A.slot);
    c.row_table = qm_element_values(data, kQmAfb, B.slot);
    c.la = A.l1;
    c.lb = B.l1;
    c.layout = c.a == i ? -1 : 1;
  } else if (set > 0) {
    // The two sets differ, so the roles are fixed by set and not by z: the column atom j brings
    // its set-2 functions as A.
    c.a = j;
    c.b = i;
    c.entries = qm_pair_values(data, kQmF1b, J.slot, I.slot);
    c.column_table = qm_element_values(data, kQmAf1b, J.slot);
    c.row_table = qm_element_values(data, kQmAf0b, I.slot);
    c.la = J.l2;
    c.lb = I.l1;
    c.layout = 1;
  } else {
    // Here the row atom is A, hence the opposite layout to the set-2 case.
    c.a = i;
    c.b = j;
    c.entries = qm_pair_values(data, kQmFo, I.slot, J.slot);
    c.column_table = qm_element_values(data, kQmAfo, I.slot);
    c.row_table = qm_element_values(data, kQmAof, J.slot);
    c.la = I.l1;
    c.lb = J.l3;
    c.layout = -1;
  }
  c.size = int64_t{functions(c.la)} * functions(c.lb);
  return c;
}

// The environment call of atom i with neighbour m.
struct EnvironmentCall {
  const QmPairFunction* entries;
  const double* column_table;
  const double* row_table;
  const double* neighbour;
  double rc;
  // la and lb both describe atom i, since the block is one-centre; the neighbour enters through
  // its own table, the pair entries and rc.
  int32_t la, lb, mode;
  int64_t size;
};

EnvironmentCall environment_call(QmData* data, const int32_t* z, int32_t i, int32_t m, int32_t mixed) {
  const SparseAtom I = sparse_atom(data, z, i), M = sparse_atom(data, z, m);
  EnvironmentCall c{};
  c.rc = I.r0 + M.r0;
  if (mixed == 0) {
    c.entries = qm_pair_values(data, kQmUb, I.slot, M.slot);
    // Rows and columns are the same functions of atom i, so one table serves both sides.
    c.column_table = c.row_table = qm_element_values(data, kQmAub, I.slot);
    c.neighbour = qm_element_values(data, kQmBub, M.slot);
    c.la = c.lb = I.l1;
    c.mode = 0;
  } else {
    c.entries = qm_pair_values(data, kQmU1b, I.slot, M.slot);
    c.column_table = qm_element_values(data, kQmAu1b, I.slot);
    c.row_table = qm_element_values(data, kQmAu0b, I.slot);
    c.neighbour = qm_element_values(data, kQmBu1b, M.slot);
    c.la = I.l2;
    c.lb = I.l1;
    c.mode = -1;
  }
  c.size = int64_t{functions(c.la)} * functions(c.lb);
  return c;
}

// The self entry of row i, -1 when the row lacks it.
int32_t self_entry(const int32_t* columns, const int32_t* row_starts, int32_t i) {
  for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k)
    if (columns[k] == i) return k;
  return -1;
}

// g_k = sum of derivative block k times the density block, k = x, y, z.
void contract(double* g, const double* derivatives, const double* density, int64_t size) {
  // The derivative buffer holds the x, y and z blocks one after another, each with size elements
  // in the order of the density block.
  for (int32_t k = 0; k < 3; ++k) g[k] = vec_dot(derivatives + k * size, density, size);
}

// g is the derivative for atom a. Moving both atoms together changes nothing, so b receives the
// exact opposite and the contributions sum to zero.
void add_to_pair(double* gradient, const double* g, double v, int32_t a, int32_t b) {
  for (int32_t k = 0; k < 3; ++k) {
    gradient[3 * a + k] += v * g[k];
    gradient[3 * b + k] -= v * g[k];
  }
}

}  // namespace

void qm_sparse_build_twocentre_blocks(double** blocks, const double* xyz, const int32_t* z, QmData* data,
                                      const int32_t* columns, const int32_t* row_starts, int32_t set, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const SparseAtom I = sparse_atom(data, z, i);
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t j = columns[k];
      if (j == i) {
        const int32_t other = set == 0 ? I.l1 : set > 0 ? I.l2 : I.l3;
        const double* values = qm_element_values(data, set == 0 ? kQmFa : kQmF1a, I.slot);
        // Set 3 has no one-centre values; the explicit test on set is needed because the lookup
        // above falls through to the set-2 table for it.
        if (set < 0 || values == nullptr)
          vec_fill(blocks[k], 0.0, int64_t{functions(I.l1)} * functions(other));
        else
          qm_fill_onecentre_diagonal_block(blocks[k], values, other, I.l1);
        continue;
      }
      const PairCall c = pair_call(data, z, i, j, set);
      if (c.size == 0) continue;
      if (c.entries == nullptr) {
        // Blocks are overwritten, not added to, so a pair without parameters must be zeroed or old
        // contents would remain.
        vec_fill(blocks[k], 0.0, c.size);
        continue;
      }
      qm_build_twocentre_block(blocks[k], xyz + 3 * c.a, xyz + 3 * c.b, c.entries, c.column_table, c.row_table,
                               nullptr, c.rc, c.la, c.lb, 1, c.layout, 0);
    }
  }
}

void qm_sparse_add_twocentre_gradient(double* gradient, double** density, const double* xyz, const int32_t* z,
                                      QmData* data, const int32_t* columns, const int32_t* row_starts, int32_t set,
                                      int32_t n) {
  // The set-1 matrix stores a pair once, and its mirror block contributes equally. A density
  // element 0.3 with derivative 0.5 gives 2 * 0.15 = 0.3 on A and -0.3 on B.
  const double v = set == 0 ? 2.0 : 1.0;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t j = columns[k];
      // One-centre values do not depend on the positions, so the self entry has no gradient here.
      if (j == i) continue;
      const PairCall c = pair_call(data, z, i, j, set);
      if (c.size == 0 || c.entries == nullptr) continue;
      double* buffer = mem_take<double>(3 * c.size);
      qm_build_twocentre_block(buffer, xyz + 3 * c.a, xyz + 3 * c.b, c.entries, c.column_table, c.row_table, nullptr,
                               c.rc, c.la, c.lb, 1, c.layout, 1);
      double g[3];
      contract(g, buffer, density[k], c.size);
      add_to_pair(gradient, g, v, c.a, c.b);
      mem_release(buffer);
    }
}

void qm_sparse_add_environment_blocks(double** blocks, const double* xyz, const int32_t* z, QmData* data,
                                      const int32_t* columns, const int32_t* row_starts, const int32_t* environment,
                                      const int32_t* environment_starts, int32_t mixed, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t k = self_entry(columns, row_starts, i);
    if (k < 0) continue;
    double* buffer = nullptr;
    for (int32_t e = environment_starts[i]; e < environment_starts[i + 1]; ++e) {
      const int32_t m = environment[e];
      if (m == i) continue;
      const EnvironmentCall c = environment_call(data, z, i, m, mixed);
      if (c.entries == nullptr || c.size == 0) continue;
      // One buffer lasts for the whole neighbour loop because the block size depends on atom i
      // alone.
      if (buffer == nullptr) buffer = mem_take<double>(c.size);
      qm_build_twocentre_block(buffer, xyz + 3 * i, xyz + 3 * m, c.entries, c.column_table, c.row_table, c.neighbour,
                               c.rc, c.la, c.lb, c.mode, 1, 0);
      vec_axpy(blocks[k], buffer, 1.0, c.size);
    }
    if (buffer != nullptr) mem_release(buffer);
  }
}

void qm_sparse_add_environment_gradient(double* gradient, double** density, const double* xyz, const int32_t* z,
                                        QmData* data, const int32_t* columns, const int32_t* row_starts,
                                        const int32_t* environment, const int32_t* environment_starts, int32_t mixed,
                                        int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t k = self_entry(columns, row_starts, i);
    if (k < 0) continue;
    for (int32_t e = environment_starts[i]; e < environment_starts[i + 1]; ++e) {
      const int32_t m = environment[e];
      if (m == i) continue;
      const EnvironmentCall c = environment_call(data, z, i, m, mixed);
      if (c.entries == nullptr || c.size == 0) continue;
      double* buffer = mem_take<double>(3 * c.size);
      qm_build_twocentre_block(buffer, xyz + 3 * i, xyz + 3 * m, c.entries, c.column_table, c.row_table, c.neighbour,
                               c.rc, c.la, c.lb, c.mode, 1, 1);
      double g[3];
      contract(g, buffer, density[k], c.size);
      // The weight is 1 even for set 1 with itself, since a diagonal block is stored in full and
      // has no mirror block.
      add_to_pair(gradient, g, 1.0, i, m);
      mem_release(buffer);
    }
  }
}

void qm_sparse_apply_dipole_blocks(double** blocks, double* field, const double* xyz, const int32_t* z,
                                   QmData* data, int32_t set, int32_t n, int32_t direction) {
  // Stands in for a missing moment table, so that the position part of the operator is still
  // applied.
  static const double kNoMoments[64] = {};
  for (int32_t i = 0; i < n; ++i) {
    const SparseAtom I = sparse_atom(data, z, i);
    const int32_t rows = functions(I.l1), cols = functions(set == 0 ? I.l1 : I.l2);
    const int64_t size = int64_t{rows} * cols;
    if (size == 0) continue;
    const double* moments = qm_element_values(data, set == 0 ? kQmQa : kQmQ1a, I.slot);
    double* d = mem_take<double>(3 * size);
    if (set == 0) {
      qm_build_onecentre_dipole_blocks(d, moments != nullptr ? moments : kNoMoments, I.l1, I.l1, 0);
      // Adds the atom's coordinate to the diagonal of the square set-1 block. An atom with one
      // function at x = 2, zero moments and a block value of 1.5 thus lowers field[0] by 3 in
      // direction 1.
      for (int32_t k = 0; k < 3; ++k) vec_shift_diagonal(d + k * size, xyz[3 * i + k], rows, 1);
    } else {
      qm_build_onecentre_dipole_blocks(d, moments != nullptr ? moments : kNoMoments, I.l2, I.l1, 1);
    }
    for (int32_t k = 0; k < 3; ++k) {
      // field is input in one direction and accumulated output in the other, while blocks change
      // just in direction 0. blocks is indexed by atom here, not by pattern entry.
      if (direction == 0)
        vec_axpy(blocks[i], d + k * size, -field[k], size);
      else
        field[k] -= vec_dot(d + k * size, blocks[i], size);
    }
    mem_release(d);
  }
}

void qm_sparse_subtract_population_terms(double* out, double** blocks, const double* field, const int32_t* z,
                                         QmData* data, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t f = functions(sparse_atom(data, z, i).l1);
    // An atom without set-1 functions has population 0, and its block is not read.
    const double population = f > 0 ? vec_trace(blocks[i], f, 1) : 0.0;
    for (int32_t k = 0; k < 3; ++k) {
      if (field != nullptr)
        out[3 * i + k] -= population * field[k];
      else
        out[9 * i + 4 * k] -= population;
    }
  }
}

}  // namespace kelvane
