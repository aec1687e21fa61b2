// The matrices of theory "QM_N2" on the patterns of its set-up.
#include "qmmodel/sparse_n2_algebra.h"

#include <algorithm>

#include "linalg/vector.h"
#include "qmmodel/distance_penalty.h"
#include "qmmodel/qm_movmm1/block_sparse.h"
#include "qmmodel/qm_movmm1/operations.h"
#include "qmmodel/qm_movmm1/products.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Turns a matrix shape into the block lists that describe its storage and passes them, with the
// raw block pointers, to the block-sparse routines. A product works on atoms grouped into parts,
// while updates and dot products between two patterns also take the global list with owners of the
// second operand, because its blocks may sit on another node. Traces, norms and diagonal edits
// need the local list alone. Nothing is checked here: a matrix has to be laid out first, since its
// shape and set choose the lists and offsets that all later calls use.
constexpr int32_t kDouble = 2;

// Pointers into the layout, so the layout has to outlive them. The local lists cover this node's
// blocks, the global ones the whole pattern; the part lists hold the same two for groups of atoms.
struct Patterns {
  const QmPairPattern *local, *global, *part_local, *part_global;
};

Patterns patterns(const QmN2Layout& l, QmN2Shape s) {
  switch (s) {
    case QmN2Shape::kH:
      return {&l.h, &l.overlap, &l.part_h, &l.part_overlap};
    case QmN2Shape::kHAll:
      return {&l.h_all, &l.overlap, &l.part_h_all, &l.part_overlap};
    case QmN2Shape::kP:
      return {&l.p, &l.distance, &l.part_p, &l.part_distance};
    case QmN2Shape::kP2:
      return {&l.p2, &l.two_hop, &l.part_p2, &l.part_two_hop};
    case QmN2Shape::kProduct:
      return {&l.product, &l.two_hop, &l.part_product, &l.part_two_hop};
    case QmN2Shape::kMixed:
      break;
  }
  // The mixed shape leaves the switch and is answered here, which gives the function a return
  // value on every path.
  return {&l.mixed, &l.union_list, &l.part_mixed, &l.part_union};
}

// The operand of a product; a transposed general operand reads the same
// global patterns (they are symmetric with mirrored owners).
BsmGroupedMatrix grouped(const QmN2Layout& l, QmN2Matrix& m, int32_t transposed) {
  const Patterns p = patterns(l, m.shape);
  // Mode 0 marks lower-triangle storage, where a transpose changes nothing and the flag is
  // ignored; 1 reads a general operand as stored and -1 reads it transposed.
  const BlockStorageMode mode = qm_n2_symmetric(m.shape) ? 0 : transposed ? -1 : 1;
  return BsmGroupedMatrix{m.p(),
                          p.local->columns.data(),
                          p.local->starts.data(),
                          p.part_local->columns.data(),
                          p.part_local->starts.data(),
                          p.part_global->columns.data(),
                          p.part_global->owners.data(),
                          p.part_global->starts.data(),
                          mode};
}

}  // namespace

bool qm_n2_symmetric(QmN2Shape s) { return s == QmN2Shape::kH || s == QmN2Shape::kP || s == QmN2Shape::kP2; }

const QmPairPattern& qm_n2_local_pattern(const QmN2Layout& l, QmN2Shape s) { return *patterns(l, s).local; }

const int32_t* qm_n2_offsets(const QmN2Layout& l, int32_t set) {
  return set == 0 ? l.set1.data() : set == 1 ? l.set2.data() : l.set3.data();
}

void qm_n2_lay_out_matrix(QmN2Matrix* m, const QmN2Layout& l, QmN2Shape shape, int32_t set) {
  m->shape = shape;
  m->set = set;
  const QmPairPattern& p = qm_n2_local_pattern(l, shape);
  // The layout routine returns the number of doubles it placed. That count is the length used by
  // the element-wise operations, so it belongs to this node alone.
  m->count = m->b.lay_out(p.columns.size(), [&](double** ptr) {
    return qm_bsm_set_layout(ptr, qm_n2_offsets(l, set), l.set1.data(), p.columns.data(), p.starts.data(), l.n, 0);
  });
}

void qm_n2_multiply(const QmN2Layout& l, QmN2Matrix& c, QmN2Matrix& a, int32_t a_transposed, QmN2Matrix& b,
                    int32_t b_transposed, double alpha) {
  // The set summed over is the column set of op(A), and a transposed A ends in its set-1 rows. For
  // A and B both of set 1 in code, with B transposed, inner is 1 and cset is 0: a set-1 by set-2
  // matrix times its counterpart gives a set-1 square. The rows of C are fixed at set 1, so a
  // transposed A must itself have set-1 columns.
  const int32_t inner = a_transposed ? 0 : a.set;
  const int32_t cset = b_transposed ? 0 : b.set;
  const BsmGrouping g{qm_n2_offsets(l, cset),
                      qm_n2_offsets(l, inner),
                      l.set1.data(),
                      l.part_offset[cset].data(),
                      l.part_offset[inner].data(),
                      l.part_offset[0].data(),
                      l.part_functions[cset].data(),
                      l.part_functions[inner].data(),
                      l.part_functions[0].data(),
                      l.atom_part.data(),
                      l.n,
                      l.parts};
  BsmGroupedMatrix cm = grouped(l, c, 0);
  cm.mode = qm_n2_symmetric(c.shape) ? 0 : 1;
  // B goes before A, in step with the grouping above, which lists the columns of C first, then the
  // summed set, then the rows.
  qm_bsm_multiply(grouped(l, b, b_transposed), grouped(l, a, a_transposed), cm, g, alpha);
}

void qm_n2_axpy(const QmN2Layout& l, QmN2Matrix& y, QmN2Matrix& x, double alpha, int32_t transposed) {
  const Patterns py = patterns(l, y.shape), px = patterns(l, x.shape);
  // The mode follows the storage of X, not of Y. Adding a general X once plain and once transposed
  // therefore puts X + X^T on a lower-triangle Y.
  const BlockStorageMode mode = qm_n2_symmetric(x.shape) ? 0 : transposed ? -1 : 1;
  qm_bsm_axpy_distributed(y.p(), x.p(), qm_n2_offsets(l, y.set), l.set1.data(), py.local->columns.data(),
                          px.local->columns.data(), py.local->starts.data(), px.local->starts.data(),
                          px.global->columns.data(), px.global->owners.data(), px.global->starts.data(), alpha,
                          l.n, mode);
}

double qm_n2_dot(const QmN2Layout& l, QmN2Matrix& y, QmN2Matrix& x) {
  const Patterns py = patterns(l, y.shape), px = patterns(l, x.shape);
  double r = 0.0;
  qm_bsm_dot_distributed(&r, y.p(), x.p(), l.set1.data(), l.set1.data(), py.local->columns.data(),
                         px.local->columns.data(), py.local->starts.data(), px.local->starts.data(),
                         px.global->columns.data(), px.global->owners.data(), px.global->starts.data(), l.n, 0);
  return r;
}

double qm_n2_trace(const QmN2Layout& l, QmN2Matrix& m) {
  const QmPairPattern& p = qm_n2_local_pattern(l, m.shape);
  double r = 0.0;
  qm_bsm_trace(&r, m.p(), l.set1.data(), p.columns.data(), p.starts.data(), l.n);
  return r;
}

double qm_n2_norm2(const QmN2Layout& l, QmN2Matrix& m) {
  const QmPairPattern& p = qm_n2_local_pattern(l, m.shape);
  double r = 0.0;
  qm_bsm_compute_norm2(&r, m.p(), l.set1.data(), p.columns.data(), p.starts.data(), l.n);
  return r;
}

double qm_n2_max_abs(const QmN2Layout& l, QmN2Matrix& m) {
  const QmPairPattern& p = qm_n2_local_pattern(l, m.shape);
  return qm_bsm_find_max_abs(m.p(), l.set1.data(), p.columns.data(), p.starts.data(), l.n);
}

// Storage is walked as one flat array of x.count doubles, so both matrices need the same shape and
// set; between different patterns qm_n2_axpy has to be used.
void qm_n2_copy(QmN2Matrix& y, const QmN2Matrix& x) { vec_copy(y.b.storage.data(), x.b.storage.data(), x.count); }
void qm_n2_add(QmN2Matrix& y, const QmN2Matrix& x, double a) {
  vec_axpy(y.b.storage.data(), x.b.storage.data(), a, x.count);
}
void qm_n2_scale(QmN2Matrix& m, double a) { vec_scale(m.b.storage.data(), a, m.count); }

void qm_n2_add_diagonal(const QmN2Layout& l, QmN2Matrix& m, const double* v, double a) {
  const QmPairPattern& p = qm_n2_local_pattern(l, m.shape);
  qm_bsm_add_diagonal_vector(m.p(), v, l.set1.data(), a, p.columns.data(), p.starts.data(), l.n);
}

void qm_n2_shift_diagonal(const QmN2Layout& l, QmN2Matrix& m, double value) {
  const QmPairPattern& p = qm_n2_local_pattern(l, m.shape);
  qm_bsm_shift_diagonal(m.p(), l.set1.data(), value, p.columns.data(), p.starts.data(), l.n);
}

void qm_n2_symmetrize_diagonal(const QmN2Layout& l, QmN2Matrix& m) {
  const QmPairPattern& p = qm_n2_local_pattern(l, m.shape);
  qm_bsm_symmetrize_diagonal(m.p(), l.set1.data(), p.columns.data(), p.starts.data(), l.n);
}

void qm_n2_cut_off(const QmN2Layout& l, QmN2Matrix& m, const double* xyz, const double* half, double delta) {
  const QmPairPattern& p = qm_n2_local_pattern(l, m.shape);
  // The last argument picks the weight: 1 here scales the block down with distance, -1 in
  // qm_n2_penalty adds the growing term.
  qm_bsm_apply_distance_penalty(m.p(), nullptr, nullptr, xyz, half, l.set1.data(), p.columns.data(),
                                p.starts.data(), delta, 0.0, l.n, 1);
}

void qm_n2_penalty(const QmN2Layout& l, QmN2Matrix& m, QmN2Matrix* x, double* energy, const double* xyz,
                   const double* half, double delta, double mu) {
  const QmPairPattern& p = qm_n2_local_pattern(l, m.shape);
  qm_bsm_apply_distance_penalty(m.p(), x ? x->p() : nullptr, energy, xyz, half, l.set1.data(), p.columns.data(),
                                p.starts.data(), delta, mu, l.n, -1);
}

void qm_n2_sum_to_all(double* v, int64_t count) {
  if (count < 1) return;
  // The count is narrowed to 32 bits and has to agree on all nodes, because a node with an empty
  // vector returns without joining the two transfers.
  msg_transfer(v, static_cast<int32_t>(count), kDouble, 0, '+');
  msg_transfer(v, static_cast<int32_t>(count), kDouble, 0, 'b');
}

}  // namespace kelvane
