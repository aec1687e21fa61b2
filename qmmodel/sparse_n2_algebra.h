// The matrices of theory "QM_N2" and the algebra the engine does with them.
// Every matrix lives on one of the patterns of the set-up (QmN2Layout): its
// rows are the set-1 functions, its columns those of set 1, 2 or 3; the
// symmetric ones (H, P and P2 patterns) keep their lower triangle, the others
// every block. Products, updates between patterns, traces and maxima are
// collective (every node calls them in the same order); the element-wise
// operations touch a node's own blocks only.
#pragma once

#include <cstdint>

#include "qmmodel/sparse_blocks.h"
#include "qmmodel/sparse_energy_layout.h"

namespace kelvane {

enum class QmN2Shape : int32_t {
  kH,        // overlap pairs, lower
  kHAll,     // overlap pairs, every block
  kP,        // distance pairs, lower
  kP2,       // two hops of the distance pairs, lower
  kProduct,  // two hops, every block
  kMixed,    // union of the overlap and distance pairs, every block
};

struct QmN2Matrix {
  QmBlocks b;
  QmN2Shape shape = QmN2Shape::kP;
  int32_t set = 0;     // column functions: 0 set 1, 1 set 2, 2 set 3
  int64_t count = 0;   // stored doubles of this node
  double** p() { return b.p(); }
  double* x() { return b.storage.data(); }
};

// Lays out m on its pattern (zeroed).
void qm_n2_lay_out_matrix(QmN2Matrix* m, const QmN2Layout& l, QmN2Shape shape, int32_t set);
bool qm_n2_symmetric(QmN2Shape shape);
// This node's pattern of a shape.
const QmPairPattern& qm_n2_local_pattern(const QmN2Layout& l, QmN2Shape shape);
// Function offsets of a set (0, 1, 2).
const int32_t* qm_n2_offsets(const QmN2Layout& l, int32_t set);

// C += alpha op(A) op(B), formed on C's pattern only (transposed flags for
// the general operands). Collective.
void qm_n2_multiply(const QmN2Layout& l, QmN2Matrix& c, QmN2Matrix& a, int32_t a_transposed, QmN2Matrix& b,
                    int32_t b_transposed, double alpha);
// Y += alpha op(X) on Y's blocks (X of any pattern and owner). Collective.
void qm_n2_axpy(const QmN2Layout& l, QmN2Matrix& y, QmN2Matrix& x, double alpha, int32_t transposed);
// tr(Y X) of two symmetric set-1 matrices. Collective.
double qm_n2_dot(const QmN2Layout& l, QmN2Matrix& y, QmN2Matrix& x);
// tr M, tr M^2 (symmetric) and the largest |element|. Collective.
double qm_n2_trace(const QmN2Layout& l, QmN2Matrix& m);
double qm_n2_norm2(const QmN2Layout& l, QmN2Matrix& m);
double qm_n2_max_abs(const QmN2Layout& l, QmN2Matrix& m);

// Local: y = x, y += a x (same shape), m *= a.
void qm_n2_copy(QmN2Matrix& y, const QmN2Matrix& x);
void qm_n2_add(QmN2Matrix& y, const QmN2Matrix& x, double a);
void qm_n2_scale(QmN2Matrix& m, double a);
// Local, set-1 square matrices: diagonal elements += a v[r] (v over set 1),
// every diagonal element += value, diagonal blocks (B + B^T)/2.
void qm_n2_add_diagonal(const QmN2Layout& l, QmN2Matrix& m, const double* v, double a);
void qm_n2_shift_diagonal(const QmN2Layout& l, QmN2Matrix& m, double value);
void qm_n2_symmetrize_diagonal(const QmN2Layout& l, QmN2Matrix& m);

// The distance weights of a set-1 square matrix for atoms at distance R,
// limit Rc = distance[0] and width delta = distance[1]: beyond Rc - delta a
// block is multiplied by (1 - s)/2 (cut-off), or gains mu (1 + s)/2 times a
// block of x (penalty; *energy, when given, the penalty energy of x: mu/2
// on the diagonal blocks). Local.
void qm_n2_cut_off(const QmN2Layout& l, QmN2Matrix& m, const double* xyz, const double* half, double delta);
void qm_n2_penalty(const QmN2Layout& l, QmN2Matrix& m, QmN2Matrix* x, double* energy, const double* xyz,
                   const double* half, double delta, double mu);

// Sums a vector over the nodes onto the master and hands it to every node.
void qm_n2_sum_to_all(double* v, int64_t count);

}  // namespace kelvane
