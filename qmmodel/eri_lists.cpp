// Two-electron, one-centre and three-body lists of the QM model: one walk
// over the classes of eri_classes.h, one builder call per class.
#include "qmmodel/eri_lists.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "qmmodel/basis_layout.h"
#include "qmmodel/onecentre_eri.h"
#include "qmmodel/packed_tensor.h"
#include "qmmodel/twocentre_eri.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Multipole weights of an element without them: every weight zero.
const double kNoWeights[512] = {};

// Lets builders read multipole weights without a null test. The fallback is one shared constant
// array, so no caller may write through or free the result.
const double* weights_or_zero(const double* w) { return w != nullptr ? w : kNoWeights; }

// What the walks need to know about one atom, looked up once so that the switch over class kinds
// can pick fields directly. The pointers are borrowed: x points into the caller's coordinates, and
// nothing in the walks frees the others.
struct Atom {
  // l1 and l2 are the highest angular momenta of the atom's set-1 and set-2 functions. A value of
  // l stands for (l + 1)^2 functions, so l = 1 gives 4, l = 2 gives 9 and l = -1 gives none.
  int32_t slot, l1, l2;
  const double* x;
  double r0;
  // Null means that the element has no such list, and the helpers below test for it. The
  // exceptions are qa, q1a and q2a, which atom() fills with zero weights instead.
  const double *agb, *ag0b, *ag1b, *avb, *bvb, *ayb, *byb, *qa, *q1a, *q2a;
  const double *ga, *g20a, *g22a, *g10a, *g12a, *g11a, *za, *z10a, *ha;
};

Atom atom(QmData* data, const double* xyz, const int32_t* z, int32_t i) {
  Atom a{};
  // Parameters are addressed by the element's slot, not by its atomic number, so this lookup has
  // to come before the others.
  a.slot = qm_slot_of(data, z[i]);
  a.l1 = qm_slot_l(data, 1, a.slot);
  a.l2 = qm_slot_l(data, 2, a.slot);
  a.x = xyz + 3 * i;
  const double* r0 = qm_element_values(data, kQmR0, a.slot);
  // Without a radius the atom adds nothing to a pair's cut-off. If both atoms lack one, the sum is
  // 0 and beyond_cutoff treats the pair as having no cut-off at all.
  a.r0 = r0 != nullptr ? r0[0] : 0.0;
  auto v = [&](int32_t kw) -> const double* { return qm_element_values(data, kw, a.slot); };
  a.agb = v(kQmAgb);
  a.ag0b = v(kQmAg0b);
  a.ag1b = v(kQmAg1b);
  a.avb = v(kQmAvb);
  a.bvb = v(kQmBvb);
  a.ayb = v(kQmAyb);
  a.byb = v(kQmByb);
  // These three are handed to the two-centre builder unconditionally, whereas a missing scale list
  // makes its caller pass null. Hence only the weights get a zero array in place of null.
  a.qa = weights_or_zero(v(kQmQa));
  a.q1a = weights_or_zero(v(kQmQ1a));
  a.q2a = weights_or_zero(v(kQmQ2a));
  a.ga = v(kQmGa);
  a.g20a = v(kQmG20a);
  a.g22a = v(kQmG22a);
  a.g10a = v(kQmG10a);
  a.g12a = v(kQmG12a);
  a.g11a = v(kQmG11a);
  a.za = v(kQmZa);
  a.z10a = v(kQmZ10a);
  a.ha = v(kQmHa);
  return a;
}

// The 2N+1 function offsets of the structure (pool memory).
int32_t* lay_out(const int32_t* z, QmData* data, int32_t n) {
  // N set-1 starts, N set-2 starts and one end mark: two atoms take 5 entries. The end of an
  // atom's range is simply the next entry.
  int32_t* offsets = mem_take<int32_t>(2 * n + 1);
  qm_lay_out_basis(offsets, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, z, data, n);
  return offsets;
}

// All classes of one region (pool memory); *count their number.
QmEriClassEntry* classes(int64_t* count, const int32_t* offsets, int32_t n, int32_t region, int32_t level) {
  *count = qm_list_eri_classes(nullptr, offsets, n, region, level);
  // The list is made in two passes: the call with a null list only counts, the second one fills.
  // Both must get the same region and level or the count would not fit. At least one entry is
  // requested even for an empty region.
  QmEriClassEntry* list = mem_take<QmEriClassEntry>(std::max<int64_t>(*count, 1));
  qm_list_eri_classes(list, offsets, n, region, level);
  return list;
}

// Relies on the entries being in order of position, so that the end of the last class is the end
// of the region. A last entry at position 100 with size 55 gives 155; an empty list gives 0.
int64_t region_length(const QmEriClassEntry* list, int64_t count) {
  return count > 0 ? list[count - 1].position + list[count - 1].size : 0;
}

// A one-centre tensor from an element's list, zeros without one.
void onecentre(double* out, int64_t size, const double* params, int32_t l1, int32_t l2, int32_t l3, int32_t l4,
               int32_t f1, int32_t f2, int32_t f3, bool zero) {
  // The fill comes first so that the block is defined even when no builder runs, either because
  // the caller asked for zeros or because the element has no parameters.
  std::fill(out, out + size, 0.0);
  if (!zero && params != nullptr) qm_build_onecentre_eri_tensor(out, params, l1, l2, l3, l4, f1, f2, f3);
}

// Blocks a builder writes at a derivative order: 1, 3 or 6.
int64_t components(int32_t order) { return order == 2 ? 6 : order == 1 ? 3 : 1; }

// A two-centre block, zeros when the pair has no table.
void twocentre(double* out, int64_t size, const Atom& A, const Atom& B, const QmPairFunction* entries,
               const double* e1, const double* e2, const double* e3, const double* e4, const double* wa,
               const double* wb, int32_t l1, int32_t l2, int32_t l3, int32_t l4, int32_t f1, int32_t f2,
               int32_t orientation, int32_t order = 0) {
  // A missing table or a function set that one atom does not have (negative l) still has to leave
  // a defined block. All derivative components are cleared, so at order 2 that is six times the
  // class size.
  if (entries == nullptr || l1 < 0 || l2 < 0 || l3 < 0 || l4 < 0) {
    std::fill(out, out + components(order) * size, 0.0);
    return;
  }
  // Scaling is all or nothing: if one of the four lists is missing, the builder gets null for all
  // four and never a mixture.
  const bool scaled = e1 != nullptr && e2 != nullptr && e3 != nullptr && e4 != nullptr;
  qm_build_twocentre_eri_block(out, A.x, B.x, entries, scaled ? e1 : nullptr, scaled ? e2 : nullptr,
                               scaled ? e3 : nullptr, scaled ? e4 : nullptr, wa, wb, A.r0 + B.r0, l1, l2, l3, l4, f1,
                               f2, orientation, order);
}

// Pair functions vanish exactly at and beyond their cut-off.
bool beyond_cutoff(const Atom& A, const Atom& B) {
  // Squares are compared, which avoids a square root. Radii 3.0 and 2.5 give rc = 5.5, and a
  // squared distance of 30.25 or more is beyond; the >= puts the cut-off distance itself outside.
  // With rc <= 0 no pair counts as beyond.
  const double rc = A.r0 + B.r0;
  if (rc <= 0.0) return false;
  const double dx = A.x[0] - B.x[0], dy = A.x[1] - B.x[1], dz = A.x[2] - B.x[2];
  return dx * dx + dy * dy + dz * dz >= rc * rc;
}

// Blocks with three functions on one atom and one on the other. A is the atom with the single
// function and B the one with three, so (ii|ij) is called with A = J. The cut-off is tested here,
// before the builder is called.
void hybrid(double* out, int64_t size, const Atom& A, const Atom& B, const QmPairFunction* entries,
            int32_t orientation, int32_t order = 0) {
  if (entries == nullptr || beyond_cutoff(A, B)) {
    std::fill(out, out + components(order) * size, 0.0);
    return;
  }
  const bool scaled = A.ayb != nullptr && B.byb != nullptr;
  qm_build_twocentre_eri_block_one_three(out, A.x, B.x, entries, scaled ? A.ayb : nullptr,
                                         scaled ? B.byb : nullptr, A.r0 + B.r0, A.l1, B.l1, orientation, order);
}

// A list length for the 32-bit outputs; a longer list stops the run.
int32_t fit_32(int64_t length, int32_t n) {
  // The callers sum in 64 bits and narrow only here. With 9 set-1 functions per atom the
  // three-body list takes 16215 doubles an atom, so 132438 atoms still fit and one more does not.
  if (length > INT32_MAX) {
    std::printf("\n QM model: the one-centre or three-body lists of %d atoms need %lld doubles, more than one list can hold\n", n,
                static_cast<long long>(length));
    run_fatal_stop();
  }
  return static_cast<int32_t>(length);
}

// For tables that treat both atoms alike: the pair is looked up as (smaller slot, larger slot), so
// both orders find the same entry. Tables whose two sides differ, such as those with a set-2 pair
// on one side only, must be looked up with the slots in their own order instead.
const QmPairFunction* unordered(QmData* data, int32_t kw, int32_t s, int32_t t) {
  return qm_pair_values(data, kw, std::min(s, t), std::max(s, t));
}

}  // namespace

// ------------------------------------------------------------------ views
bool qm_eri_class_view(QmEriDenseView* v, const QmEriClassEntry& e, const int32_t* offsets, int32_t n) {
  struct R {
    int32_t atom, set;
  };
  // Each class kind is translated into four (atom, set) ranges, two for the row pair and two for
  // the column pair. In the kind names a small letter stands for a set-1 function and a capital
  // for a set-2 function of that atom.
  const int32_t i = e.i, j = e.j;
  R r[4];
  auto set = [&](R a, R b, R c, R d) {
    r[0] = a;
    r[1] = b;
    r[2] = c;
    r[3] = d;
  };
  const R i1{i, 1}, i2{i, 2}, j1{j, 1}, j2{j, 2};
  v->self = 0;
  switch (e.kind) {
    case kQmIiJj: set(i1, i1, j1, j1); break;
    case kQmIiIj: set(i1, i1, i1, j1); break;
    case kQmJjIj: set(j1, j1, i1, j1); break;
    // Only self has been written at this point. On a false result the caller must not use start,
    // count or the product flags.
    case kQmIjIj: return false;
    case kQmIiIi: set(i1, i1, i1, i1); v->self = 1; break;
    case kQmIiJJ: set(i1, i1, j2, j2); break;
    case kQmJjII: set(j1, j1, i2, i2); break;
    case kQmIIJJ: set(i2, i2, j2, j2); break;
    case kQmIiJJmix: set(i1, i1, j1, j2); break;
    case kQmJjIImix: set(j1, j1, i1, i2); break;
    case kQmIIJJmix: set(i2, i2, j1, j2); break;
    case kQmJJIImix: set(j2, j2, i1, i2); break;
    case kQmIIJJboth: set(i1, i2, j1, j2); break;
    case kQmIiII: set(i1, i1, i2, i2); break;
    case kQmIIII: set(i2, i2, i2, i2); v->self = 1; break;
    case kQmIiIImix: set(i1, i1, i1, i2); break;
    case kQmIIIImix: set(i2, i2, i1, i2); break;
    case kQmIIIIboth: set(i1, i2, i1, i2); v->self = 1; break;
    default: return false;
  }
  for (int32_t k = 0; k < 4; ++k) {
    // Set-2 starts lie n entries behind the set-1 starts. With n = 3, the set-2 functions of atom
    // 1 run from offsets[4] to offsets[5]. For the last set-1 atom the next entry is the first
    // set-2 start, which ends its range correctly because the numbering is continuous.
    const int32_t base = r[k].set == 1 ? 0 : n;
    v->start[k] = offsets[base + r[k].atom];
    v->count[k] = offsets[base + r[k].atom + 1] - offsets[base + r[k].atom];
  }
  // A pair is a product as soon as atom or set differs, so (i, I) on one atom counts as a product
  // too.
  v->product1 = r[0].atom != r[1].atom || r[0].set != r[1].set;
  v->product2 = r[2].atom != r[3].atom || r[2].set != r[3].set;
  return true;
}

// Moves one class between its packed storage and the dense block; the kind decides which packing
// applies. The view must come from the same entry, and only from a call that returned true: a
// reserved (ij|ij) entry would fall into the default case with counts that were never set. The
// counts are passed in reverse because the dense block has its last index fastest.
void qm_copy_eri_class(double* tensor, double* dense, const QmEriClassEntry& e, const QmEriDenseView& v,
                       int32_t direction) {
  const int32_t* c = v.count;
  switch (e.kind) {
    case kQmIiIi:
    case kQmIIII:
      // Both pairs are packed and the two are interchangeable, so only a triangle over pair
      // indices is stored. Four functions give 10 pairs and 55 stored values for a dense block of
      // 256.
      qm_copy_packed_pairpair_sym(tensor, dense, 0, 0, 0, 0, c[3], c[2], c[1], c[0], direction);
      break;
    case kQmIIIIboth:
      // Both pairs are the same product (i, I). No pair can be packed within itself, but the
      // exchange of the two pairs still halves the storage.
      qm_copy_packed_pair_interleaved(tensor, dense, c[3], 1, 0, 0, 0, 0, c[3], c[2], c[1], c[0], direction);
      break;
    case kQmIIJJboth:
      // Two different products have no symmetry to exploit, so this is a plain four-index copy.
      qm_copy_block4(tensor, dense, c[3], c[1], c[2] * c[3], 1, 0, 0, 0, 0, c[3], c[2], c[1], c[0], direction);
      break;
    case kQmIiJj:
    case kQmIiJJ:
    case kQmJjII:
    case kQmIIJJ:
    case kQmIiII:
      // Two different symmetric pairs: each is packed within itself, but they cannot be exchanged.
      // Sets of 4 and 9 functions give 10 * 45 = 450 stored values.
      qm_copy_packed_pairpair(tensor, dense, c[3], 1, 0, 0, 0, 0, c[3], c[2], c[1], c[0], direction);
      break;
    default:  // a symmetric pair against a product
      qm_copy_packed_pair_general(tensor, dense, c[3], c[2], 1, 0, 0, 0, 0, c[3], c[2], c[1], c[0], direction);
      break;
  }
}

// ------------------------------------------------------------- pair-pair
namespace {

// Builds the classes of a region (sink null: the values into out) or their
// first (order 1) or second (order 2) derivatives with respect to the
// position of the builder's first atom (sink given: three or six tensors in
// the class layout per geometry-dependent class, handed to the sink with
// the first and second atom; the one-centre parameter parts, which do not
// move, are left out).
int64_t walk_set1(double* out, const double* xyz, const int32_t* z, QmData* data, int32_t n, int32_t onecentre_flag,
                  const QmEriDerivativeSink* sink, int32_t derivative_order) {
  if (n < 1) return 0;
  int32_t* offsets = lay_out(z, data, n);
  int64_t count;
  QmEriClassEntry* list = classes(&count, offsets, n, 1, 1);
  const int64_t length = region_length(list, count);
  std::vector<Atom> atoms(n);
  for (int32_t a = 0; a < n; ++a) atoms[a] = atom(data, xyz, z, a);
  // The scratch must hold the largest block that passes through it. With a sink that can be any
  // class; without one only (ii|ii) needs it, for the neighbour changes, since the other classes
  // are built straight into out.
  int64_t largest = 1;
  for (int64_t k = 0; k < count; ++k)
    if (sink != nullptr || list[k].kind == kQmIiIi) largest = std::max(largest, list[k].size);
  const int32_t order = sink != nullptr ? derivative_order : 0;
  double* scratch = mem_take<double>(std::max<int64_t>(components(order), 3) * largest);
  for (int64_t k = 0; k < count; ++k) {
    const QmEriClassEntry& e = list[k];
    double* t = sink != nullptr ? scratch : out + e.position;
    const Atom &I = atoms[e.i], &J = atoms[e.j];
    int32_t first = -1, second = -1;
    switch (e.kind) {
      case kQmIiJj: {
        const QmPairFunction* gb = unordered(data, kQmGb, I.slot, J.slot);
        // The table is shared by both atom orders, so the order of the builder's atoms has to be
        // fixed by a rule: the lower atomic number goes first, and for equal numbers J does. The
        // orientation argument (-1 or 1) tells the builder which way round the class layout then
        // lies.
        if (z[e.i] < z[e.j]) {
          twocentre(t, e.size, I, J, gb, I.agb, I.agb, J.agb, J.agb, I.qa, J.qa, I.l1, I.l1, J.l1, J.l1, 0, 0, -1,
                    order);
          // Must name the atoms in the order in which the builder got them. The derivatives belong
          // to its first atom, and swapped indices would reverse their sign at the sink.
          first = e.i, second = e.j;
        } else {
          twocentre(t, e.size, J, I, gb, J.agb, J.agb, I.agb, I.agb, J.qa, I.qa, J.l1, J.l1, I.l1, I.l1, 0, 0, 1,
                    order);
          first = e.j, second = e.i;
        }
        break;
      }
      case kQmIiIj:
        // This table has a direction: the slot of the atom with the single function comes first,
        // matching the atom order given to hybrid().
        hybrid(t, e.size, J, I, qm_pair_values(data, kQmYb, J.slot, I.slot), 1, order);
        first = e.j, second = e.i;
        break;
      case kQmJjIj:
        hybrid(t, e.size, I, J, qm_pair_values(data, kQmYb, I.slot, J.slot), -1, order);
        first = e.i, second = e.j;
        break;
      case kQmIjIj: break;  // reserved: never written
      case kQmIiIi: {
        // The parameter part is written first because the neighbour loop adds onto it. A negative
        // flag zeroes only this part, and the changes from neighbours are still added.
        if (sink == nullptr) onecentre(t, e.size, I.ga, I.l1, I.l1, I.l1, I.l1, 0, 0, 0, onecentre_flag < 0);
        double* part = sink != nullptr ? scratch : scratch + e.size;
        // Every other atom within the cut-off changes the one-centre block of atom i. This makes
        // (ii|ii) depend on the positions although all four functions sit on one atom.
        for (int32_t m = 0; m < n; ++m) {
          if (m == e.i) continue;
          const Atom& K = atoms[m];
          const QmPairFunction* vb = qm_pair_values(data, kQmVb, I.slot, K.slot);
          if (vb == nullptr || beyond_cutoff(I, K)) continue;
          const bool scaled = I.avb != nullptr && K.bvb != nullptr;
          // The sink receives one neighbour at a time, so the block starts from zero again for
          // each of them.
          if (sink != nullptr) std::fill(part, part + components(order) * e.size, 0.0);
          // 4 * l1 is the highest angular momentum that four functions of at most l1 can couple
          // to; l1 = 2 gives 8.
          qm_build_onecentre_eri_neighbour(sink != nullptr ? part : scratch, I.x, K.x, vb,
                                           scaled ? I.avb : nullptr, scaled ? K.bvb : nullptr, I.r0 + K.r0, I.l1,
                                           4 * I.l1, order);
          if (sink != nullptr)
            sink->fn(sink->context, e, part, e.i, m);
          else
            for (int64_t p = 0; p < e.size; ++p) t[p] += scratch[p];
        }
        break;
      }
      default: break;
    }
    // The neighbour loop of (ii|ii) has already called the sink itself, and a reserved (ij|ij)
    // block has nothing to report. Both leave first at -1 and are skipped here.
    if (sink != nullptr && first >= 0) sink->fn(sink->context, e, scratch, first, second);
  }
  mem_release(offsets);
  return length;
}

// The same scheme for the classes with set-2 functions. Here a block depends on at most two atoms,
// so there is no neighbour loop, and scratch is needed only when a sink is given. Positions count
// from the start of this region, not from the start of the whole list.
int64_t walk_set2(double* out, const double* xyz, const int32_t* z, QmData* data, int32_t n, int32_t level,
                  int32_t onecentre_flag, const QmEriDerivativeSink* sink, int32_t derivative_order) {
  if (n < 1) return 0;
  int32_t* offsets = lay_out(z, data, n);
  int64_t count;
  QmEriClassEntry* list = classes(&count, offsets, n, 2, level);
  const int64_t length = region_length(list, count);
  std::vector<Atom> atoms(n);
  for (int32_t a = 0; a < n; ++a) atoms[a] = atom(data, xyz, z, a);
  const bool zero = onecentre_flag < 0;
  const int32_t order = sink != nullptr ? derivative_order : 0;
  int64_t largest = 1;
  for (int64_t k = 0; k < count && sink != nullptr; ++k) largest = std::max(largest, list[k].size);
  double* scratch = sink != nullptr ? mem_take<double>(components(order) * largest) : nullptr;
  for (int64_t k = 0; k < count; ++k) {
    const QmEriClassEntry& e = list[k];
    double* t = sink != nullptr ? scratch : out + e.position;
    const Atom &I = atoms[e.i], &J = atoms[e.j];
    const bool i_first = z[e.i] < z[e.j];
    int32_t first = -1, second = -1;
    switch (e.kind) {
      case kQmIiJJ:
        // The table's first side is the set-2 pair, so its atom J must be the builder's first atom
        // and its slot the first in the lookup. No scale lists apply to this table, hence the four
        // nulls.
        twocentre(t, e.size, J, I, qm_pair_values(data, kQmG20b, J.slot, I.slot), nullptr, nullptr, nullptr,
                  nullptr, J.q2a, I.qa, J.l2, J.l2, I.l1, I.l1, 0, 0, 1, order);
        first = e.j, second = e.i;
        break;
      case kQmJjII:
        twocentre(t, e.size, I, J, qm_pair_values(data, kQmG20b, I.slot, J.slot), nullptr, nullptr, nullptr,
                  nullptr, I.q2a, J.qa, I.l2, I.l2, J.l1, J.l1, 0, 0, 1, order);
        first = e.i, second = e.j;
        break;
      case kQmIIJJ: {
        const QmPairFunction* g22b = unordered(data, kQmG22b, I.slot, J.slot);
        // As for (ii|jj), the shared table needs a fixed atom order. F and S follow the atomic
        // numbers, with J first when they are equal, and the orientation and the sink indices
        // below must use the same test.
        const Atom &F = i_first ? I : J, &S = i_first ? J : I;
        twocentre(t, e.size, F, S, g22b, nullptr, nullptr, nullptr, nullptr, F.q2a, S.q2a, F.l2, F.l2, S.l2, S.l2,
                  0, 0, i_first ? -1 : 1, order);
        first = i_first ? e.i : e.j, second = i_first ? e.j : e.i;
        break;
      }
      case kQmIiJJmix:
        // The 1 among the last arguments marks the first pair as a product of l2 and l1 functions,
        // the following 0 marks the second as a packed symmetric pair. Of the set-2 tables only
        // this one takes scale lists.
        twocentre(t, e.size, J, I, qm_pair_values(data, kQmG10b, J.slot, I.slot), J.ag1b, J.ag0b, I.ag0b, I.ag0b,
                  J.q1a, I.qa, J.l2, J.l1, I.l1, I.l1, 1, 0, 1, order);
        first = e.j, second = e.i;
        break;
      case kQmJjIImix:
        twocentre(t, e.size, I, J, qm_pair_values(data, kQmG10b, I.slot, J.slot), I.ag1b, I.ag0b, J.ag0b, J.ag0b,
                  I.q1a, J.qa, I.l2, I.l1, J.l1, J.l1, 1, 0, 1, order);
        first = e.i, second = e.j;
        break;
      case kQmIIJJmix:
        twocentre(t, e.size, J, I, qm_pair_values(data, kQmG12b, J.slot, I.slot), nullptr, nullptr, nullptr,
                  nullptr, J.q1a, I.q2a, J.l2, J.l1, I.l2, I.l2, 1, 0, 1, order);
        first = e.j, second = e.i;
        break;
      case kQmJJIImix:
        twocentre(t, e.size, I, J, qm_pair_values(data, kQmG12b, I.slot, J.slot), nullptr, nullptr, nullptr,
                  nullptr, I.q1a, J.q2a, I.l2, I.l1, J.l2, J.l2, 1, 0, 1, order);
        first = e.i, second = e.j;
        break;
      case kQmIIJJboth: {
        const QmPairFunction* g11b = unordered(data, kQmG11b, I.slot, J.slot);
        const Atom &F = i_first ? I : J, &S = i_first ? J : I;
        twocentre(t, e.size, F, S, g11b, nullptr, nullptr, nullptr, nullptr, F.q1a, S.q1a, F.l2, F.l1, S.l2, S.l1,
                  1, 1, i_first ? -1 : 1, order);
        first = i_first ? e.i : e.j, second = i_first ? e.j : e.i;
        break;
      }
      default:
        // With a sink this break leaves first at -1, so scratch, which was not written for this
        // class, is never passed on.
        if (sink != nullptr) break;  // one-centre classes do not move
        // The first two flags mark a pair as a product. The third is 1 where the two pairs differ
        // and 0 where they are the same, as in (II|II) and (iI|iI).
        switch (e.kind) {
          case kQmIiII: onecentre(t, e.size, I.g20a, I.l2, I.l2, I.l1, I.l1, 0, 0, 1, zero); break;
          case kQmIIII: onecentre(t, e.size, I.g22a, I.l2, I.l2, I.l2, I.l2, 0, 0, 0, zero); break;
          case kQmIiIImix: onecentre(t, e.size, I.g10a, I.l2, I.l1, I.l1, I.l1, 1, 0, 1, zero); break;
          case kQmIIIImix: onecentre(t, e.size, I.g12a, I.l2, I.l1, I.l2, I.l2, 1, 0, 1, zero); break;
          case kQmIIIIboth: onecentre(t, e.size, I.g11a, I.l2, I.l1, I.l2, I.l1, 1, 1, 0, zero); break;
          default: break;
        }
        break;
    }
    if (sink != nullptr && first >= 0) sink->fn(sink->context, e, scratch, first, second);
  }
  mem_release(offsets);
  return length;
}

}  // namespace

int64_t qm_build_set1_eri_tensors(double* out, const double* xyz, const int32_t* z, QmData* data, int32_t n,
                                  int32_t onecentre_flag) {
  return walk_set1(out, xyz, z, data, n, onecentre_flag, nullptr, 0);
}

int64_t qm_build_set2_eri_tensors(double* out, const double* xyz, const int32_t* z, QmData* data, int32_t n,
                                  int32_t level, int32_t onecentre_flag) {
  return walk_set2(out, xyz, z, data, n, level, onecentre_flag, nullptr, 0);
}

void qm_walk_eri_derivatives(const QmEriDerivativeSink& sink, const double* xyz, const int32_t* z, QmData* data,
                             int32_t n, int32_t region, int32_t level, int32_t order) {
  // An order other than 2 is treated as 1, so the scratch size and the builder's order always
  // agree.
  const int32_t o = order == 2 ? 2 : 1;
  if (region == 1)
    walk_set1(nullptr, xyz, z, data, n, 0, &sink, o);
  else
    walk_set2(nullptr, xyz, z, data, n, level, 0, &sink, o);
}

int64_t qm_build_eri_tensors(double* out, const double* xyz, const int32_t* z, QmData* data, int32_t n,
                             int32_t level, int32_t onecentre_flag) {
  // The set-1 call has to run first, because its length is the offset at which the set-2 piece
  // starts. The flag goes to both parts.
  const int64_t set1 = qm_build_set1_eri_tensors(out, xyz, z, data, n, onecentre_flag);
  return qm_build_set2_eri_tensors(out + set1, xyz, z, data, n, level, onecentre_flag);
}

// ------------------------------------------------- one-centre, three-body
void qm_size_onecentre_tensors(int32_t* s1, int32_t* s2, const int32_t* offsets, int32_t n) {
  int64_t a = 0, b = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int64_t ni = offsets[i + 1] - offsets[i], mi = offsets[n + i + 1] - offsets[n + i];
    // P is the number of packed set-1 pairs. Four set-1 and nine set-2 functions give P = 10,
    // which adds 10 * 11 / 2 = 55 to the first length and 10 * 4 * 9 = 360 to the second.
    const int64_t P = ni * (ni + 1) / 2;
    a += P * (P + 1) / 2;
    b += P * ni * mi;
  }
  *s1 = fit_32(a, n);
  *s2 = fit_32(b, n);
}

void qm_size_three_body_tensors(int32_t* s3, const int32_t* offsets, int32_t n) {
  int64_t a = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int64_t ni = offsets[i + 1] - offsets[i], P = ni * (ni + 1) / 2;
    // The number of sorted index triples out of P pairs. Four functions give P = 10 and 10 * 11 *
    // 12 / 6 = 220 doubles.
    a += P * (P + 1) * (P + 2) / 6;
  }
  *s3 = fit_32(a, n);
}

int64_t qm_build_onecentre_set1_tensors(double* out, const double* xyz, const int32_t* z, QmData* data,
                                        int32_t n) {
  int64_t p = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Atom a = atom(data, xyz, z, i);
    // The size is worked out from l1, while qm_size_onecentre_tensors works it out from the
    // offsets. The two must stay in step, or the caller's buffer no longer fits. For l1 = 1 both
    // give 55.
    const int64_t ni = int64_t{a.l1 + 1} * (a.l1 + 1), P = ni * (ni + 1) / 2, size = P * (P + 1) / 2;
    onecentre(out + p, size, a.za, a.l1, a.l1, a.l1, a.l1, 0, 0, 0, false);
    // The position advances even when the element has no list and the block is zero, so readers
    // can find an atom's block from the sizes alone.
    p += size;
  }
  return p;
}

int64_t qm_build_onecentre_mixed_tensors(double* out, const double* xyz, const int32_t* z, QmData* data,
                                         int32_t n) {
  int64_t p = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Atom a = atom(data, xyz, z, i);
    const int64_t ni = int64_t{a.l1 + 1} * (a.l1 + 1), mi = int64_t{a.l2 + 1} * (a.l2 + 1);
    const int64_t size = ni * (ni + 1) / 2 * ni * mi;
    // The product of set-2 and set-1 functions comes first and the packed set-1 pair second. An
    // atom without set-2 functions has mi = 0 and takes no space.
    onecentre(out + p, size, a.z10a, a.l2, a.l1, a.l1, a.l1, 1, 0, 1, false);
    p += size;
  }
  return p;
}

void qm_build_onecentre_tensors(double* out, const double* xyz, const int32_t* z, QmData* data, int32_t n) {
  const int64_t s1 = qm_build_onecentre_set1_tensors(out, xyz, z, data, n);
  qm_build_onecentre_mixed_tensors(out + s1, xyz, z, data, n);
}

void qm_build_three_body_tensors(double* out, const double* xyz, const int32_t* z, QmData* data, int32_t n) {
  // Returning here leaves out untouched; list_sizes tests the same flag before it reserves room
  // for this list.
  if (qm_head_int(data, qm_head::kHaFlag) == 0) return;
  int64_t p = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Atom a = atom(data, xyz, z, i);
    const int64_t ni = int64_t{a.l1 + 1} * (a.l1 + 1), P = ni * (ni + 1) / 2, size = P * (P + 1) * (P + 2) / 6;
    std::fill(out + p, out + p + size, 0.0);
    // An atom whose element has no entry keeps the zeros written above and still takes up its full
    // block.
    if (a.ha != nullptr) qm_build_onecentre_three_pair_tensor(out + p, a.ha, a.l1);
    p += size;
  }
}

}  // namespace kelvane
