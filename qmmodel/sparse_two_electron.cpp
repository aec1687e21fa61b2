/*
 * Fills the two-electron blocks of an atom-pair pattern and adds their derivatives to a nuclear
 * gradient, with block k belonging to row atom i and column atom columns[k]. Three kinds of block
 * share one scheme: set-1 pairs against set-1 pairs, mixed pairs against set-1 pairs, and the R^-6
 * coupling. Block sizes come from the l values of the two atoms' parameter slots, so the caller's
 * layout has to be made from the same data. The gradient functions compute derivative blocks
 * afresh for each entry; the two packed kinds unpack derivative and density with one function
 * before a plain dot product.
 */
#include "qmmodel/sparse_two_electron.h"

#include <algorithm>

#include "linalg/vector.h"
#include "qmmodel/coupling_blocks.h"
#include "qmmodel/onecentre_eri.h"
#include "qmmodel/packed_tensor.h"
#include "qmmodel/twocentre_eri.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Passed in place of a null pointer when an element has no kQmAg6 values, so the R^-6 kernel still
// gets a readable array.
const double kNoShells[32] = {};

struct G6Side {
  const double* shells;
  double r0;
  int32_t l, count;
};

// A negative l means the atom has no set-1 functions and gives count 0; otherwise l = 1 gives 4
// functions and l = 2 gives 9. A missing r0 entry counts as radius 0.
G6Side g6_side(QmData* data, const int32_t* z, int32_t i) {
  const int32_t slot = qm_slot_of(data, z[i]);
  const int32_t l = qm_slot_l(data, 1, slot);
  const double* s = qm_element_values(data, kQmAg6, slot);
  const double* r0 = qm_element_values(data, kQmR0, slot);
  return G6Side{s != nullptr ? s : kNoShells, r0 != nullptr ? r0[0] : 0.0, l, l < 0 ? 0 : (l + 1) * (l + 1)};
}

struct EriAtom {
  int32_t slot, l;
  double r0;
  int64_t pairs;  // packed set-1 function pairs
};

// The number of packed pairs follows from l: l = 1 has f = 4 functions and 4 * 5 / 2 = 10 pairs, l
// = 2 has 9 and 45, and a negative l has none, which makes every block of that atom empty.
EriAtom eri_atom(QmData* data, const int32_t* z, int32_t i) {
  const int32_t slot = qm_slot_of(data, z[i]);
  const int32_t l = qm_slot_l(data, 1, slot);
  const double* r0 = qm_element_values(data, kQmR0, slot);
  const int64_t f = l < 0 ? 0 : (l + 1) * (l + 1);
  return EriAtom{slot, l, r0 != nullptr ? r0[0] : 0.0, f * (f + 1) / 2};
}

}  // namespace

void qm_sparse_build_set1_eri_blocks(double** blocks, const double* xyz, const int32_t* z, QmData* data,
                                     const int32_t* columns, const int32_t* row_starts, const int32_t* environment,
                                     const int32_t* environment_starts, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const EriAtom I = eri_atom(data, z, i);
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t m = columns[k];
      if (m == i) {
        // The one-centre tensor is symmetric in its two packed pairs, so only a triangle is
        // stored: 10 pairs take 10 * 11 / 2 = 55 doubles.
        const int64_t size = I.pairs * (I.pairs + 1) / 2;
        const double* ga = qm_element_values(data, kQmGa, I.slot);
        // The block must be set even when the element has no ga entry, because the neighbour terms
        // below are added onto it and apply with or without a ga tensor.
        if (ga != nullptr)
          qm_build_onecentre_eri_tensor(blocks[k], ga, I.l, I.l, I.l, I.l, 0, 0, 0);
        else
          vec_fill(blocks[k], 0.0, size);
        if (environment == nullptr) continue;
        const double* avb = qm_element_values(data, kQmAvb, I.slot);
        double* buffer = nullptr;
        for (int32_t e = environment_starts[i]; e < environment_starts[i + 1]; ++e) {
          const int32_t b = environment[e];
          if (b == i) continue;
          const EriAtom B = eri_atom(data, z, b);
          // The slots stay in the order centre, neighbour, unlike the sorted lookup of gb below,
          // because the two atoms play different parts here: the functions sit on i and b only
          // changes their tensor.
          const QmPairFunction* vb = qm_pair_values(data, kQmVb, I.slot, B.slot);
          if (vb == nullptr) continue;
          // Taken at the first neighbour that has parameters and reused for the later ones, so an
          // atom without such neighbours takes no work memory and the release after the loop has
          // to test for null.
          if (buffer == nullptr) buffer = mem_take<double>(size);
          qm_build_onecentre_eri_neighbour(buffer, xyz + 3 * i, xyz + 3 * b, vb, avb,
                                           qm_element_values(data, kQmBvb, B.slot), I.r0 + B.r0, I.l, 4 * I.l, 0);
          vec_axpy(blocks[k], buffer, 1.0, size);
        }
        if (buffer != nullptr) mem_release(buffer);
        continue;
      }
      // The atom of lower atomic number is A, the column atom on a tie; the
      // pairs of i come out as rows (the slow index).
      const EriAtom M = eri_atom(data, z, m);
      // Equal atomic numbers fail the strict comparison, so a tie makes m the first atom.
      // qm_unpack_set1_pair_block and the gradient repeat this choice, and all three have to
      // change together or packed blocks would be read with the atoms exchanged.
      const int32_t a = z[i] < z[m] ? i : m, b = a == i ? m : i;
      const EriAtom& A = a == i ? I : M;
      const EriAtom& B = a == i ? M : I;
      // Sorting the slots makes both orders of a pair of elements read the same table entry.
      const QmPairFunction* gb = qm_pair_values(data, kQmGb, std::min(I.slot, M.slot), std::max(I.slot, M.slot));
      // A pair without parameters still gets explicit zeros, since the block may hold old values
      // and the contractions run over the whole pattern.
      if (gb == nullptr) {
        vec_fill(blocks[k], 0.0, I.pairs * M.pairs);
        continue;
      }
      const double* ea = qm_element_values(data, kQmAgb, A.slot);
      const double* eb = qm_element_values(data, kQmAgb, B.slot);
      // The orientation argument undoes the choice of A: with -1 (A is i) or 1 (A is m) the pairs
      // of i are the slow index either way. For z[i] = 1 and z[m] = 8, A is i and the argument is
      // -1.
      qm_build_twocentre_eri_block(blocks[k], xyz + 3 * a, xyz + 3 * b, gb, ea, ea, eb, eb,
                                   qm_element_values(data, kQmQa, A.slot), qm_element_values(data, kQmQa, B.slot),
                                   A.r0 + B.r0, A.l, A.l, B.l, B.l, 0, 0, a == i ? -1 : 1, 0);
    }
  }
}

// Writes out every permutation that the packing leaves implicit, so that a dot product of two
// unpacked blocks counts each stored element as often as it occurs in the full sum. With 4
// functions on i, the 55 packed doubles of the diagonal block become 4^4 = 256; with 4 and 1
// functions, the 10 of an off-diagonal block become 16.
int64_t qm_unpack_set1_pair_block(double* dense, double* block, const int32_t* z, QmData* data, int32_t i,
                                  int32_t m) {
  const EriAtom I = eri_atom(data, z, i);
  const int32_t fi = I.l < 0 ? 0 : (I.l + 1) * (I.l + 1);
  if (m == i) {
    qm_copy_packed_pairpair_sym(block, dense, 0, 0, 0, 0, fi, fi, fi, fi, 1);
    return int64_t{fi} * fi * fi * fi;
  }
  const EriAtom M = eri_atom(data, z, m);
  const int32_t fm = M.l < 0 ? 0 : (M.l + 1) * (M.l + 1);
  // The same strict comparison as in the block builder, so that a tie again takes m as the first
  // atom.
  const bool a_is_i = z[i] < z[m];
  const int32_t fa = a_is_i ? fi : fm, fb = a_is_i ? fm : fi;
  // Orientation -1 (A = i): n counts the second pair's functions.
  qm_copy_packed_pairpair(block, dense, a_is_i ? fb : fa, a_is_i ? -1 : 1, 0, 0, 0, 0, fa, fa, fb, fb, 1);
  return int64_t{fa} * fa * fb * fb;
}

void qm_sparse_add_set1_eri_gradient(double* gradient, double** density, const double* xyz, const int32_t* z,
                                     QmData* data, const int32_t* columns, const int32_t* row_starts,
                                     const int32_t* environment, const int32_t* environment_starts, int32_t n) {
  // Moving both atoms together changes no pair term, so the derivative for b is minus that for a.
  // One evaluation serves both atoms, and the contributions of a pair cancel in the sum over
  // atoms.
  auto add = [&](const double* g, int32_t a, int32_t b) {
    for (int32_t q = 0; q < 3; ++q) {
      gradient[3 * a + q] += g[q];
      gradient[3 * b + q] -= g[q];
    }
  };
  for (int32_t i = 0; i < n; ++i) {
    const EriAtom I = eri_atom(data, z, i);
    const int64_t fi = I.l < 0 ? 0 : (I.l + 1) * (I.l + 1);
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t m = columns[k];
      if (m == i) {
        // The ga part of a one-centre tensor does not depend on the geometry. Only the neighbour
        // terms contribute here, so without environment lists a diagonal entry has no gradient.
        if (environment == nullptr || fi == 0) continue;
        const int64_t size = I.pairs * (I.pairs + 1) / 2, count = fi * fi * fi * fi;
        // Holds the x, y and z derivatives in packed form, then the dense density, then one dense
        // derivative. With 4 functions size is 55 and count 256, which makes 165 + 512 = 677
        // doubles.
        double* work = mem_take<double>(3 * size + 2 * count);
        double* dd = work + 3 * size;
        double* dt = dd + count;
        // The density of atom i is the same for every neighbour, so it is unpacked once, before
        // the loop.
        qm_unpack_set1_pair_block(dd, density[k], z, data, i, i);
        const double* avb = qm_element_values(data, kQmAvb, I.slot);
        for (int32_t e = environment_starts[i]; e < environment_starts[i + 1]; ++e) {
          const int32_t t = environment[e];
          if (t == i) continue;
          const EriAtom T = eri_atom(data, z, t);
          const QmPairFunction* vb = qm_pair_values(data, kQmVb, I.slot, T.slot);
          if (vb == nullptr) continue;
          qm_build_onecentre_eri_neighbour(work, xyz + 3 * i, xyz + 3 * t, vb, avb,
                                           qm_element_values(data, kQmBvb, T.slot), I.r0 + T.r0, I.l, 4 * I.l, 1);
          double g[3];
          for (int32_t q = 0; q < 3; ++q) {
            qm_unpack_set1_pair_block(dt, work + q * size, z, data, i, i);
            g[q] = vec_dot(dt, dd, count);
          }
          // The derivative is taken for the centre i, so i receives it with a plus sign and the
          // neighbour t with a minus sign.
          add(g, i, t);
        }
        mem_release(work);
        continue;
      }
      const EriAtom M = eri_atom(data, z, m);
      const int32_t a = z[i] < z[m] ? i : m, b = a == i ? m : i;
      const EriAtom& A = a == i ? I : M;
      const EriAtom& B = a == i ? M : I;
      const QmPairFunction* gb = qm_pair_values(data, kQmGb, std::min(I.slot, M.slot), std::max(I.slot, M.slot));
      const int64_t size = I.pairs * M.pairs;
      if (gb == nullptr || size == 0) continue;
      const int64_t fa = (A.l + 1) * (A.l + 1), fb = (B.l + 1) * (B.l + 1), count = fa * fa * fb * fb;
      double* work = mem_take<double>(3 * size + 2 * count);
      double* dd = work + 3 * size;
      double* dt = dd + count;
      const double* ea = qm_element_values(data, kQmAgb, A.slot);
      const double* eb = qm_element_values(data, kQmAgb, B.slot);
      // The arguments match those of the block builder except for the last one, the derivative
      // order. A change to either call has to be made in both, or the gradient no longer belongs
      // to the energy.
      qm_build_twocentre_eri_block(work, xyz + 3 * a, xyz + 3 * b, gb, ea, ea, eb, eb,
                                   qm_element_values(data, kQmQa, A.slot), qm_element_values(data, kQmQa, B.slot),
                                   A.r0 + B.r0, A.l, A.l, B.l, B.l, 0, 0, a == i ? -1 : 1, 1);
      qm_unpack_set1_pair_block(dd, density[k], z, data, i, m);
      double g[3];
      for (int32_t q = 0; q < 3; ++q) {
        qm_unpack_set1_pair_block(dt, work + q * size, z, data, i, m);
        g[q] = vec_dot(dt, dd, count);
      }
      // The derivative belongs to the kernel's first atom a, which is m whenever z[i] >= z[m], and
      // not always to the row atom i.
      add(g, a, b);
      mem_release(work);
    }
  }
}

namespace {

// Sizes of one atom for the mixed blocks. With l1 = 1 and l2 = 2 there are f1 = 4, f2 = 9, 10
// packed set-1 pairs and 9 * 4 = 36 mixed pairs; mixed pairs have no exchange symmetry and are
// stored in full.
struct MixedSide {
  int32_t slot, l1, l2;
  int64_t f1, f2, pairs1;
  double r0;
};

MixedSide mixed_side(QmData* data, const int32_t* z, int32_t i) {
  MixedSide s{};
  s.slot = qm_slot_of(data, z[i]);
  s.l1 = qm_slot_l(data, 1, s.slot);
  s.l2 = qm_slot_l(data, 2, s.slot);
  s.f1 = s.l1 < 0 ? 0 : (s.l1 + 1) * (s.l1 + 1);
  s.f2 = s.l2 < 0 ? 0 : (s.l2 + 1) * (s.l2 + 1);
  s.pairs1 = s.f1 * (s.f1 + 1) / 2;
  const double* r0 = qm_element_values(data, kQmR0, s.slot);
  s.r0 = r0 != nullptr ? r0[0] : 0.0;
  return s;
}

// One sub-block: atom a's mixed pair against atom b's set-1 pair, for one
// derivative order (derivatives with respect to a). Returns false (block
// zeroed for order 0) where the parameters have no entry.
bool mixed_sub_block(double* out, const double* xyz, const int32_t* z, QmData* data, int32_t a, int32_t b,
                     int32_t order) {
  const MixedSide A = mixed_side(data, z, a), B = mixed_side(data, z, b);
  const int64_t size = A.f2 * A.f1 * B.pairs1;
  if (size == 0) return false;
  // The lookup keeps the order (a, b): a carries the mixed pair and b the set-1 pair, so the
  // exchanged order describes a different interaction.
  const QmPairFunction* g10b = qm_pair_values(data, kQmG10b, A.slot, B.slot);
  if (g10b == nullptr) {
    // Only a value block is zeroed. For derivatives the output stays untouched, and the false
    // result tells the caller to skip it.
    if (order == 0) vec_fill(out, 0.0, size);
    return false;
  }
  const double* b0 = qm_element_values(data, kQmAg0b, B.slot);
  qm_build_twocentre_eri_block(out, xyz + 3 * a, xyz + 3 * b, g10b, qm_element_values(data, kQmAg1b, A.slot),
                               qm_element_values(data, kQmAg0b, A.slot), b0, b0,
                               qm_element_values(data, kQmQ1a, A.slot), qm_element_values(data, kQmQa, B.slot),
                               A.r0 + B.r0, A.l2, A.l1, B.l1, B.l1, 1, 0, 1, order);
  return true;
}

}  // namespace

int64_t qm_unpack_mixed_pair_block(double* dense, double* block, const int32_t* z, QmData* data, int32_t a,
                                   int32_t b) {
  const MixedSide A = mixed_side(data, z, a), B = mixed_side(data, z, b);
  // Only the set-1 pair of b expands; the mixed pair of a is already complete. With 36 mixed pairs
  // and 4 set-1 functions on b, 360 packed doubles become 36 * 16 = 576.
  qm_copy_packed_pair_general(block, dense, static_cast<int32_t>(A.f2), static_cast<int32_t>(A.f1), 1, 0, 0, 0, 0,
                              static_cast<int32_t>(A.f2), static_cast<int32_t>(A.f1), static_cast<int32_t>(B.f1),
                              static_cast<int32_t>(B.f1), 1);
  return A.f2 * A.f1 * B.f1 * B.f1;
}

void qm_sparse_build_mixed_eri_blocks(double** blocks, const double* xyz, const int32_t* z, QmData* data,
                                      const int32_t* columns, const int32_t* row_starts, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const MixedSide I = mixed_side(data, z, i);
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t m = columns[k];
      if (m == i) {
        const double* g10a = qm_element_values(data, kQmG10a, I.slot);
        if (g10a != nullptr && I.f2 > 0)
          qm_build_onecentre_eri_tensor(blocks[k], g10a, I.l2, I.l1, I.l1, I.l1, 1, 0, 1);
        else
          vec_fill(blocks[k], 0.0, I.pairs1 * I.f1 * I.f2);
        continue;
      }
      const MixedSide M = mixed_side(data, z, m);
      mixed_sub_block(blocks[k], xyz, z, data, m, i, 0);
      // The second sub-block starts right after the first. If i has f1 = 1, f2 = 4 and m has f1 =
      // 4, f2 = 9, the first takes 36 * 1 and the second 4 * 10 doubles, 76 in all. An atom
      // without set 2 leaves its sub-block empty and the other one in place.
      mixed_sub_block(blocks[k] + M.f2 * M.f1 * I.pairs1, xyz, z, data, i, m, 0);
    }
  }
}

void qm_sparse_add_mixed_eri_gradient(double* gradient, double** density, const double* xyz, const int32_t* z,
                                      QmData* data, const int32_t* columns, const int32_t* row_starts, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const MixedSide I = mixed_side(data, z, i);
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t m = columns[k];
      if (m == i) continue;
      const MixedSide M = mixed_side(data, z, m);
      const int64_t first = M.f2 * M.f1 * I.pairs1, second = I.f2 * I.f1 * M.pairs1;
      const int64_t largest = std::max(M.f2 * M.f1 * I.f1 * I.f1, I.f2 * I.f1 * M.f1 * M.f1);
      // Both sub-blocks use this memory in turn, so each region has the size of the larger one.
      // The dense regions keep at least one element when both are empty.
      double* work = mem_take<double>(3 * std::max(first, second) + 2 * std::max<int64_t>(largest, 1));
      double* dd = work + 3 * std::max(first, second);
      double* dt = dd + std::max<int64_t>(largest, 1);
      double g[3] = {0, 0, 0};
      // Sub-block 1: derivatives with respect to m; sub-block 2: to i.
      for (int32_t part = 0; part < 2; ++part) {
        const int32_t a = part == 0 ? m : i, b = part == 0 ? i : m;
        const int64_t size = part == 0 ? first : second;
        if (!mixed_sub_block(work, xyz, z, data, a, b, 1)) continue;
        const int64_t count = qm_unpack_mixed_pair_block(dd, density[k] + (part == 0 ? 0 : first), z, data, a, b);
        for (int32_t q = 0; q < 3; ++q) {
          qm_unpack_mixed_pair_block(dt, work + q * size, z, data, a, b);
          // Part 0 gives derivatives for m and part 1 for i. The minus sign turns the second kind
          // into a derivative for m, so g can be added to m and subtracted from i once for both
          // parts.
          g[q] += (part == 0 ? 1.0 : -1.0) * vec_dot(dt, dd, count);
        }
      }
      for (int32_t q = 0; q < 3; ++q) {
        gradient[3 * m + q] += g[q];
        gradient[3 * i + q] -= g[q];
      }
      mem_release(work);
    }
  }
}

void qm_sparse_build_eri_blocks(double** blocks, const double* xyz, const int32_t* z, QmData* data,
                                const int32_t* columns, const int32_t* row_starts, const int32_t* environment,
                                const int32_t* environment_starts, int32_t flag, int32_t n) {
  // Any non-zero flag selects the mixed blocks, and the environment lists are then not read.
  if (flag)
    qm_sparse_build_mixed_eri_blocks(blocks, xyz, z, data, columns, row_starts, n);
  else
    qm_sparse_build_set1_eri_blocks(blocks, xyz, z, data, columns, row_starts, environment, environment_starts, n);
}

void qm_sparse_add_eri_gradient(double* gradient, double** density, const double* xyz, const int32_t* z,
                                QmData* data, const int32_t* columns, const int32_t* row_starts,
                                const int32_t* environment, const int32_t* environment_starts, int32_t flag,
                                int32_t n) {
  if (flag)
    qm_sparse_add_mixed_eri_gradient(gradient, density, xyz, z, data, columns, row_starts, n);
  else
    qm_sparse_add_set1_eri_gradient(gradient, density, xyz, z, data, columns, row_starts, environment,
                                    environment_starts, n);
}

void qm_sparse_build_g6_blocks(double** blocks, const double* xyz, const int32_t* z, QmData* data,
                               const int32_t* columns, const int32_t* row_starts, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const G6Side I = g6_side(data, z, i);
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t b = columns[k];
      const G6Side B = g6_side(data, z, b);
      // An atom has no R^-6 coupling with itself. The zeros let contractions run over every entry
      // without testing for the diagonal.
      if (b == i) {
        vec_fill(blocks[k], 0.0, int64_t{I.count} * I.count);
        continue;
      }
      // The kernel stores the functions of its second atom (i) as rows.
      qm_build_pair_g6_block(blocks[k], xyz + 3 * b, xyz + 3 * i, B.shells, I.shells, B.r0 + I.r0, B.l, I.l, 0);
    }
  }
}

namespace {

// gradient += d/dR of the sum over the off-diagonal entries of the R^-6
// block contracted with the block weight(scratch, k, i, j, ni, nj) returns
// for entry k = (i, j) (ni x nj, rows the functions of i; the scratch has
// room for one).
template <class Weight>
void add_g6_gradient(double* gradient, const double* xyz, const int32_t* z, QmData* data, const int32_t* columns,
                     const int32_t* row_starts, int32_t n, Weight weight) {
  for (int32_t i = 0; i < n; ++i) {
    const G6Side I = g6_side(data, z, i);
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t b = columns[k];
      if (b == i) continue;
      const G6Side B = g6_side(data, z, b);
      const int64_t size = int64_t{I.count} * B.count;
      if (size == 0) continue;
      // Three derivative blocks followed by one block of scratch for the weight callback. The
      // callback may fill the scratch or return a pointer to storage of its own; either is used up
      // before the release.
      double* d = mem_take<double>(4 * size);
      qm_build_pair_g6_block(d, xyz + 3 * b, xyz + 3 * i, B.shells, I.shells, B.r0 + I.r0, B.l, I.l, 1);
      const double* w = weight(d + 3 * size, k, i, b, I.count, B.count);
      for (int32_t q = 0; q < 3; ++q) {
        const double g = vec_dot(d + q * size, w, size);
        // The kernel is called with b as its first atom, so the derivative belongs to b and the
        // row atom i takes the opposite sign.
        gradient[3 * b + q] += g;
        gradient[3 * i + q] -= g;
      }
      mem_release(d);
    }
  }
}

}  // namespace

void qm_sparse_add_g6_gradient(double* gradient, double** density, const double* xyz, const int32_t* z,
                               QmData* data, const int32_t* columns, const int32_t* row_starts, int32_t n) {
  add_g6_gradient(gradient, xyz, z, data, columns, row_starts, n,
                  [&](double*, int32_t k, int32_t, int32_t, int32_t, int32_t) { return density[k]; });
}

// Here blocks is indexed by atom and not by pattern entry, and each block is a full square.
// Diagonal element r of a block of width 4 is at 4 r + r, that is at 0, 5, 10 and 15. Every atom
// named by the pattern needs its block present, whichever node owns the pair.
void qm_sparse_add_g6_diagonal_gradient(double* gradient, double** blocks, const double* xyz, const int32_t* z,
                                        QmData* data, const int32_t* columns, const int32_t* row_starts, int32_t n) {
  add_g6_gradient(gradient, xyz, z, data, columns, row_starts, n,
                  [&](double* w, int32_t, int32_t i, int32_t j, int32_t ni, int32_t nj) {
                    // The outer product of the diagonals of the two blocks.
                    for (int32_t r = 0; r < ni; ++r)
                      for (int32_t c = 0; c < nj; ++c)
                        w[int64_t{r} * nj + c] = blocks[i][int64_t{r} * ni + r] * blocks[j][int64_t{c} * nj + c];
                    return static_cast<const double*>(w);
                  });
}

}  // namespace kelvane
