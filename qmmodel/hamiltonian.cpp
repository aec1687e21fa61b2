// The model one-electron Hamiltonian and its geometric derivatives: one walk
// over every term of H (with the kernel arguments of each) feeds a sink that
// writes values, contracts derivative blocks with D or adds them to dH/dR.
#include "qmmodel/hamiltonian.h"

#include <algorithm>
#include <cmath>

#include "qmmodel/basis_layout.h"
#include "qmmodel/composite_blocks.h"
#include "qmmodel/hessian_blocks.h"
#include "qmmodel/three_centre.h"
#include "qmmodel/twocentre_block.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// The values are bits, so kAll = 1 + 2 + 4 selects all three parts and one walk can serve them
// together.
enum Parts : int32_t { kSet1 = 1, kMixed = 2, kSet2 = 4, kAll = 7 };

// Largest block of one term: (3+1)^2 by (3+1)^2 functions, 21 derivative items.
constexpr int32_t kBlock = 256;
constexpr int32_t kItems = 21;

// One record per atom, filled by walk. A negative l means the atom has no shell in that set; o1
// and o2 are its first function within set 1 and set 2, and x points into the caller's
// coordinates.
struct Atom {
  int32_t z, slot, l1, l2, l3, o1, o2;
  const double* x;
};

// Where a term's block lies: rows, columns in the combined numbering (the
// column of a dense mixed block is the set-2 index), and whether it sits on
// the diagonal of H or in the dense mixed matrix.
struct Place {
  int32_t row0, col0, rows, cols;
  bool diagonal, dense;
};

// Takes the indices in either order, because the rows of a pair block may lie before or after its
// columns in H. For example packed(3, 1) and packed(1, 3) both give 3 * 4 / 2 + 1 = 7.
inline int64_t packed(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

enum class Task { kValue, kGradient, kHessian, kMatrices };

// Receives each finished block and does with it what the task asks. Only the output pointer of the
// chosen task is set, and the others stay null. A new task needs both a derivative order in
// order() and a branch in term().
struct Sink {
  Task task = Task::kValue;
  int32_t n2 = 0;          // row length of dense mixed matrices
  double* M = nullptr;     // values
  const double* D = nullptr;
  double* g = nullptr;
  double* H = nullptr;
  double* mats = nullptr;  // 3N matrices `stride` apart
  int64_t stride = 0;

  int32_t order() const { return task == Task::kValue ? 0 : task == Task::kHessian ? 2 : 1; }

  // The dense form relies on n2, which walk sets before the first term. In the packed form mixed
  // and set-2 indices already carry the N1 offset from the Place.
  int64_t at(const Place& p, int32_t r, int32_t c) const {
    const int64_t R = p.row0 + r, C = p.col0 + c;
    return p.dense ? R * n2 + C : packed(R, C);
  }

  // M += f B; a block on the diagonal adds its symmetric part once.
  void add_block(double* T, const Place& p, const double* B, double f) const {
    for (int32_t r = 0; r < p.rows; ++r)
      for (int32_t c = 0; c < p.cols; ++c) {
        double v = B[r * p.cols + c];
        // at() folds both triangles onto the same stored element, so the upper one is skipped and
        // averaged into the lower. With B = (1, 2; 4, 3), element (1, 0) receives 0.5 * (4 + 2) =
        // 3, once.
        if (p.diagonal) {
          if (c > r) continue;
          if (c < r) v = 0.5 * (v + B[c * p.cols + r]);
        }
        T[at(p, r, c)] += f * v;
      }
  }

  // Runs over the full rectangle even on a diagonal block. There D_10 is read twice and meets B_10
  // + B_01, which is the contribution of the symmetric part to the full sum, so no factor 2 is
  // needed.
  double contract(const Place& p, const double* B) const {
    double s = 0.0;
    for (int32_t r = 0; r < p.rows; ++r)
      for (int32_t c = 0; c < p.cols; ++c) s += B[r * p.cols + c] * D[at(p, r, c)];
    return s;
  }

  // A term of two atoms (derivatives in a, b moving against it) or of three
  // (derivatives in the outer atoms a, b; apex w).
  void term(const Place& p, const double* B, int32_t a, int32_t b, int32_t w) const {
    // A negative w marks a term without an apex atom; it also decides how many derivative items B
    // is expected to hold.
    const bool three = w >= 0;
    const int32_t size = p.rows * p.cols;
    // Only the first rows * cols doubles are read here. The one-centre blocks, passed with a == b,
    // come solely through this branch because they are built at order 0.
    if (task == Task::kValue) {
      add_block(M, p, B, 1.0);
      return;
    }
    if (task == Task::kMatrices) {
      // Items follow each other in B, `size` doubles apart: three for atom a, then three for atom
      // b if there is an apex. The remaining atom gets the negative sum, since moving all atoms
      // together changes nothing.
      for (int32_t k = 0; k < 3; ++k) {
        add_block(mats + (3 * a + k) * stride, p, B + k * size, 1.0);
        if (three) {
          add_block(mats + (3 * b + k) * stride, p, B + (3 + k) * size, 1.0);
          add_block(mats + (3 * w + k) * stride, p, B + k * size, -1.0);
          add_block(mats + (3 * w + k) * stride, p, B + (3 + k) * size, -1.0);
        } else {
          add_block(mats + (3 * b + k) * stride, p, B + k * size, -1.0);
        }
      }
      return;
    }
    // Off-diagonal blocks stand twice in the symmetric sum.
    const double alpha = p.diagonal ? 1.0 : 2.0;
    // The 21 second-derivative items are 6 (a with a), 9 (a with b) and 6 (b with b); a two-atom
    // term needs just the first 6.
    const int32_t items = task == Task::kGradient ? (three ? 6 : 3) : (three ? 21 : 6);
    double c[kItems];
    // Contracting first reduces each block to a few numbers, so the scatter over atoms below no
    // longer depends on the shell sizes.
    for (int32_t k = 0; k < items; ++k) c[k] = alpha * contract(p, B + k * size);
    if (task == Task::kHessian) {
      if (three)
        qm_hessian_add_three_body(H, c, a, b, w, 0);
      else
        qm_hessian_add_two_body(H, c, a, b);
      return;
    }
    for (int32_t k = 0; k < 3; ++k) {
      g[3 * a + k] += c[k];
      if (three) {
        g[3 * b + k] += c[3 + k];
        // The apex balances both outer atoms, so each term adds a zero net force.
        g[3 * w + k] -= c[k] + c[3 + k];
      } else {
        g[3 * b + k] -= c[k];
      }
    }
  }
};

// Parameter lookups by atom. The results can be null when a term has no parameters, and the term
// functions test the pair and triple tables for that before calling a kernel.
struct Model {
  QmData* data;
  Atom* atoms;
  int32_t n, n1, n2, nslots, f_mode, u_mode;
  const double* element(int32_t keyword, const Atom& a) const { return qm_element_values(data, keyword, a.slot); }
  // For tables where the two atoms play different roles, so (a, b) and (b, a) are separate
  // entries.
  const QmPairFunction* ordered(int32_t keyword, const Atom& a, const Atom& b) const {
    return qm_pair_values(data, keyword, a.slot, b.slot);
  }
  // For tables held once per pair of elements: the smaller slot goes first whichever way the atoms
  // are given.
  const QmPairFunction* unordered(int32_t keyword, const Atom& a, const Atom& b) const {
    return qm_pair_values(data, keyword, std::min(a.slot, b.slot), std::max(a.slot, b.slot));
  }
  // The apex c keeps its own place in the key, and only the outer two atoms are sorted by slot.
  const QmThreeCentreEntry* triple(int32_t keyword, const Atom& c, const Atom& a, const Atom& b) const {
    return qm_triple_values(data, keyword, c.slot, std::min(a.slot, b.slot), std::max(a.slot, b.slot));
  }
  double radius(const Atom& a) const {
    const double* r = element(kQmR0, a);
    return r != nullptr ? r[0] : 0.0;
  }
};

// True when a pair function of cut-off rc between a and b is exactly zero
// with all its derivatives (a hair beyond rc, against rounding of r).
inline bool beyond(const double* a, const double* b, double rc) {
  // A cut-off of zero means none at all, so nothing is skipped when neither atom has a radius.
  if (rc <= 0.0) return false;
  const double d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
  return std::sqrt(d0 * d0 + d1 * d1 + d2 * d2) >= rc * (1.0 + 1e-12);
}

// A shell set up to l has (l + 1)^2 functions: 1, 4, 9, 16 for l = 0 to 3. Two sets of 16 fill
// kBlock = 256 exactly, and an absent set counts zero.
inline int32_t functions(int32_t l) { return l < 0 ? 0 : (l + 1) * (l + 1); }

// The first atom of an unordered pair P > Q: the smaller atomic number, Q
// on a tie.
inline int32_t first_of(const Atom* at, int32_t P, int32_t Q) { return at[P].z < at[Q].z ? P : Q; }

// Handles the blocks between two atoms first, then each atom's own block. The three-centre terms
// do not look at order_mode, so a value below -1 leaves them alone in the result.
void set1_terms(const Model& m, const Sink& s, int32_t order_mode, double* buf) {
  const int32_t o = s.order();
  const Atom* at = m.atoms;
  // The second half of the work buffer, sized for a full set of 21 items, holds the other product
  // when f_mode averages two.
  double* second = buf + kItems * kBlock;
  for (int32_t P = 1; P < m.n; ++P)
    for (int32_t Q = 0; Q < P; ++Q) {
      const int32_t F = first_of(at, P, Q), G = F == P ? Q : P;
      const Atom &A = at[F], &B = at[G];
      // The kernel takes A first and returns B's functions as rows and A's as columns. The
      // derivative atoms F, G follow the same order, so a change to one must be made in all three
      // places.
      const Place pair{B.o1, A.o1, functions(B.l1), functions(A.l1), false, false};
      const double rc = m.radius(at[P]) + m.radius(at[Q]);
      const QmPairFunction* fb = m.unordered(kQmFb, A, B);
      if (fb != nullptr && (o > 0 || order_mode >= -1) && !beyond(A.x, B.x, rc)) {
        qm_build_twocentre_block(buf, A.x, B.x, fb, m.element(kQmAfb, A), m.element(kQmAfb, B), nullptr, rc, A.l1,
                                 B.l1, 1, 1, o);
        s.term(pair, buf, F, G, -1);
      }
      // Skips only the remaining work of this pair; the atoms' own blocks are added in the second
      // loop.
      if (m.f_mode == 0) continue;
      // Through the third atom the block atoms go in index order, Q first.
      const Place pq{at[P].o1, at[Q].o1, functions(at[P].l1), functions(at[Q].l1), false, false};
      const int32_t size = pq.rows * pq.cols, items = o == 0 ? 1 : o == 1 ? 6 : 21;
      for (int32_t K = 0; K < m.n; ++K) {
        if (K == P || K == Q) continue;
        const Atom& C = at[K];
        // This mode reads one table entry for the whole triple and keeps the A, B order of the
        // two-centre block, hence the use of `pair` and not `pq`.
        if (m.f_mode == 3) {
          const QmThreeCentreEntry* fc = m.triple(kQmFc, C, A, B);
          if (fc == nullptr) continue;
          qm_build_twocentre_block_three_body(buf, A.x, B.x, C.x, fc, A.l1, B.l1, 1, o);
          s.term(pair, buf, F, G, K);
          continue;
        }
        const Atom &X = at[Q], &Y = at[P];
        // The term passes through the set-3 shell of C, so it needs that shell and both legs
        // within range; one vanished leg is enough to drop it.
        if (C.l3 < 0 || beyond(X.x, C.x, m.radius(C) + m.radius(X)) || beyond(Y.x, C.x, m.radius(Y) + m.radius(C)))
          continue;
        // The shared argument list of the kernel; the calls differ only in the output and in the
        // pair tables of the two legs.
        auto through = [&](double* out, const QmPairFunction* lx, const QmPairFunction* ly) {
          qm_build_block_via_third_atom(out, X.x, Y.x, C.x, lx, ly, m.element(kQmCf, C), m.element(kQmAfo, X),
                                        m.element(kQmAfo, Y), m.element(kQmAof, C), m.radius(C) + m.radius(X),
                                        m.radius(Y) + m.radius(C), X.l1, Y.l1, C.l3, 1, 1, o);
        };
        const QmPairFunction *fo_x = m.ordered(kQmFo, X, C), *fo_y = m.ordered(kQmFo, Y, C);
        if (m.f_mode == 1) {
          if (fo_x == nullptr || fo_y == nullptr) continue;
          through(buf, fo_x, fo_y);
        } else {
          // Here the legs use different tables. Both assignments are built and averaged, so that
          // neither block atom is favoured.
          const QmPairFunction *fs_x = m.ordered(kQmFs, X, C), *fs_y = m.ordered(kQmFs, Y, C);
          if (fo_x == nullptr || fo_y == nullptr || fs_x == nullptr || fs_y == nullptr) continue;
          through(buf, fo_x, fs_y);
          through(second, fs_x, fo_y);
          // Covers the derivative items as well as values: at first order with 4 x 4 functions
          // that is 6 * 16 = 96 doubles.
          for (int32_t i = 0; i < items * size; ++i) buf[i] = 0.5 * buf[i] + 0.5 * second[i];
        }
        // Q comes before P because X = Q was the kernel's first atom; swapping them would give
        // each atom the other's derivatives.
        s.term(pq, buf, Q, P, K);
      }
    }
  for (int32_t P = 0; P < m.n; ++P) {
    const Atom& A = at[P];
    const int32_t d = functions(A.l1);
    const Place own{A.o1, A.o1, d, d, true, false};
    const double* fa = m.element(kQmFa, A);
    // One-centre values do not depend on the geometry, so they contribute at order 0 only.
    if (o == 0 && order_mode >= 0 && fa != nullptr) {
      qm_fill_onecentre_diagonal_block(buf, fa, A.l1, A.l1);
      s.term(own, buf, P, P, -1);
    }
    // Every other atom K changes the block of P. The functions all sit on P, but the term depends
    // on the P-K vector, so its derivatives go to both atoms.
    if (o > 0 || order_mode >= -1)
      for (int32_t K = 0; K < m.n; ++K) {
        if (K == P) continue;
        const QmPairFunction* ub = m.ordered(kQmUb, A, at[K]);
        if (ub == nullptr || beyond(A.x, at[K].x, m.radius(at[K]) + m.radius(A))) continue;
        const double* aub = m.element(kQmAub, A);
        qm_build_twocentre_block(buf, A.x, at[K].x, ub, aub, aub, m.element(kQmBub, at[K]),
                                 m.radius(at[K]) + m.radius(A), A.l1, A.l1, 0, 1, o);
        s.term(own, buf, P, K, -1);
      }
    if (m.u_mode == 0) continue;
    for (int32_t K = 0; K < m.n; ++K) {
      if (K == P) continue;
      // L < K visits each pair of neighbours once, and both differ from P.
      for (int32_t L = 0; L < K; ++L) {
        if (L == P) continue;
        // Same rule as first_of: the smaller atomic number leads, and on a tie the smaller index
        // L.
        const int32_t X1 = at[K].z < at[L].z ? K : L, X2 = X1 == K ? L : K;
        const Atom &B1 = at[X1], &B2 = at[X2];
        if (m.u_mode == 3) {
          const QmThreeCentreEntry* uc = m.triple(kQmUc, A, at[K], at[L]);
          if (uc == nullptr) continue;
          qm_build_twocentre_block_three_body(buf, B1.x, B2.x, A.x, uc, A.l1, A.l1, 0, o);
          s.term(own, buf, X1, X2, P);
        } else if (m.u_mode == 2) {
          // This mode needs set-3 shells on both neighbours and all three sides of the triangle P,
          // K, L within their cut-offs; any one failing removes the term.
          const QmPairFunction *us1 = m.ordered(kQmUs, A, B1), *us2 = m.ordered(kQmUs, A, B2),
                               *so = m.unordered(kQmSo, at[K], at[L]);
          if (us1 == nullptr || us2 == nullptr || so == nullptr || B1.l3 < 0 || B2.l3 < 0) continue;
          if (beyond(B1.x, B2.x, m.radius(B1) + m.radius(B2)) || beyond(A.x, B1.x, m.radius(A) + m.radius(B1)) ||
              beyond(B2.x, A.x, m.radius(B2) + m.radius(A)))
            continue;
          qm_build_triangle_block(buf, B1.x, B2.x, A.x, us1, us2, so, m.radius(B1) + m.radius(B2),
                                  m.radius(A) + m.radius(B1), m.radius(B2) + m.radius(A), B1.l3, B2.l3, A.l1, o);
          s.term(own, buf, X1, X2, P);
        } else {
          // P itself is the middle atom here, so its own set-3 shell is required. The radii are
          // passed as 0.0, and accordingly no distance test is made.
          const QmPairFunction *uo_k = m.ordered(kQmUo, A, at[K]), *uo_l = m.ordered(kQmUo, A, at[L]);
          if (uo_k == nullptr || uo_l == nullptr || A.l3 < 0) continue;
          qm_build_block_via_third_atom(buf, at[K].x, at[L].x, A.x, uo_k, uo_l, m.element(kQmCu, A), nullptr,
                                        nullptr, nullptr, 0.0, 0.0, A.l1, A.l1, A.l3, -1, -1, o);
          // K and L stay in loop order, as they were given to the kernel, unlike the X1, X2 order
          // of the other two modes.
          s.term(own, buf, K, L, P);
        }
      }
    }
  }
}

void mixed_terms(const Model& m, const Sink& s, int32_t order_mode, bool dense, double* buf) {
  // A dense block counts its columns within set 2, while the packed H shifts them by N1. With N1 =
  // 8 and o2 = 4 the first column is 4 or 12.
  const int32_t o = s.order(), base = dense ? 0 : m.n1;
  const Atom* at = m.atoms;
  for (int32_t i = 0; i < m.n; ++i)
    for (int32_t j = 0; j < m.n; ++j) {
      const Atom &I = at[i], &J = at[j];
      if (j == i || J.l2 < 0 || (o == 0 && order_mode < -1)) continue;
      const QmPairFunction* f1b = m.ordered(kQmF1b, J, I);
      if (f1b == nullptr || beyond(J.x, I.x, m.radius(J) + m.radius(I))) continue;
      const Place p{I.o1, base + J.o2, functions(I.l1), functions(J.l2), false, dense};
      qm_build_twocentre_block(buf, J.x, I.x, f1b, m.element(kQmAf1b, J), m.element(kQmAf0b, I), nullptr,
                               m.radius(J) + m.radius(I), J.l2, I.l1, 1, 1, o);
      s.term(p, buf, j, i, -1);
    }
  for (int32_t j = 0; j < m.n; ++j) {
    const Atom& J = at[j];
    if (J.l2 < 0) continue;
    // Both function sets sit on J, yet the block is not marked diagonal: it lies off the diagonal
    // of H, must not be symmetrised, and counts twice in the contraction.
    const Place p{J.o1, base + J.o2, functions(J.l1), functions(J.l2), false, dense};
    const double* f1a = m.element(kQmF1a, J);
    if (o == 0 && order_mode >= 0 && f1a != nullptr) {
      qm_fill_onecentre_diagonal_block(buf, f1a, J.l2, J.l1);
      s.term(p, buf, j, j, -1);
    }
    // Ends the work for this atom when values are wanted without neighbour terms; derivatives
    // ignore order_mode.
    if (o == 0 && order_mode < -1) continue;
    for (int32_t K = 0; K < m.n; ++K) {
      if (K == j) continue;
      const QmPairFunction* u1b = m.ordered(kQmU1b, J, at[K]);
      if (u1b == nullptr || beyond(J.x, at[K].x, m.radius(at[K]) + m.radius(J))) continue;
      qm_build_twocentre_block(buf, J.x, at[K].x, u1b, m.element(kQmAu1b, J), m.element(kQmAu0b, J),
                               m.element(kQmBu1b, at[K]), m.radius(at[K]) + m.radius(J), J.l2, J.l1, -1, 1, o);
      s.term(p, buf, j, K, -1);
    }
  }
}

// The set-2 block has no three-centre terms, so with order_mode below -1 nothing is added and
// qm_build_h22 leaves its cleared elements at zero.
void set2_terms(const Model& m, const Sink& s, int32_t order_mode, double* buf) {
  const int32_t o = s.order();
  const Atom* at = m.atoms;
  for (int32_t P = 1; P < m.n; ++P)
    for (int32_t Q = 0; Q < P; ++Q) {
      const int32_t F = first_of(at, P, Q), G = F == P ? Q : P;
      const Atom &A = at[F], &B = at[G];
      if (A.l2 < 0 || B.l2 < 0 || (o == 0 && order_mode < -1)) continue;
      const QmPairFunction* f2b = m.unordered(kQmF2b, A, B);
      if (f2b == nullptr || beyond(A.x, B.x, m.radius(at[P]) + m.radius(at[Q]))) continue;
      const Place p{m.n1 + B.o2, m.n1 + A.o2, functions(B.l2), functions(A.l2), false, false};
      qm_build_twocentre_block(buf, A.x, B.x, f2b, nullptr, nullptr, nullptr, m.radius(at[P]) + m.radius(at[Q]),
                               A.l2, B.l2, 1, 1, o);
      s.term(p, buf, F, G, -1);
    }
  for (int32_t P = 0; P < m.n; ++P) {
    const Atom& A = at[P];
    if (A.l2 < 0) continue;
    const int32_t d = functions(A.l2);
    // Set-2 functions follow all set-1 functions in H, hence the N1 shift on rows and columns
    // alike.
    const Place own{m.n1 + A.o2, m.n1 + A.o2, d, d, true, false};
    const double* f2a = m.element(kQmF2a, A);
    if (o == 0 && order_mode >= 0 && f2a != nullptr) {
      qm_fill_onecentre_diagonal_block(buf, f2a, A.l2, A.l2);
      s.term(own, buf, P, P, -1);
    }
    if (o == 0 && order_mode < -1) continue;
    for (int32_t K = 0; K < m.n; ++K) {
      if (K == P) continue;
      const QmPairFunction* u2b = m.ordered(kQmU2b, A, at[K]);
      if (u2b == nullptr || beyond(A.x, at[K].x, m.radius(A) + m.radius(at[K]))) continue;
      qm_build_twocentre_block(buf, A.x, at[K].x, u2b, nullptr, nullptr, nullptr, m.radius(A) + m.radius(at[K]),
                               A.l2, A.l2, 0, 1, o);
      s.term(own, buf, P, K, -1);
    }
  }
}

// Asks the layout for the two totals only, passing null for the outputs it does not need.
void sizes(int32_t* n1, int32_t* n2, const int32_t* z, QmData* data, int32_t n) {
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, n1, n2, nullptr, nullptr, z, data, n);
}

// Runs the terms of the chosen parts through the sink.
void walk(Sink& s, const double* xyz, const int32_t* z, QmData* data, int32_t n, int32_t parts, bool dense,
          int32_t order_mode) {
  // The layout stops with a message on an element without parameters.
  int32_t n1, n2;
  sizes(&n1, &n2, z, data, n);
  Atom* atoms = mem_take<Atom>(n);
  Model m{data, atoms, n, 0, 0, qm_slot_count(data), qm_head_int(data, qm_head::kFMode),
          qm_head_int(data, qm_head::kUMode)};
  int32_t o1 = 0, o2 = 0;
  // Offsets accumulate in atom order and have to agree with the basis layout that gave n1 and n2.
  // Atoms with l1 = 1, 0 start at functions 0 and 4, five in total.
  for (int32_t i = 0; i < n; ++i) {
    Atom& a = atoms[i];
    a.z = z[i];
    a.slot = qm_slot_of(data, z[i]);
    a.l1 = qm_slot_l(data, 1, a.slot);
    a.l2 = qm_slot_l(data, 2, a.slot);
    a.l3 = qm_slot_l(data, 3, a.slot);
    a.o1 = o1;
    a.o2 = o2;
    a.x = xyz + 3 * i;
    o1 += functions(a.l1);
    o2 += functions(a.l2);
  }
  // The totals must be in place before any term runs: mixed and set-2 blocks shift by n1, and the
  // sink strides dense rows by n2.
  m.n1 = n1;
  m.n2 = n2;
  s.n2 = n2;
  // Two full-size blocks of 21 * 256 doubles, shared by the parts in turn, as each block is
  // consumed by the sink before the next is built.
  double* buf = mem_take<double>(2 * kItems * kBlock);
  if (parts & kSet1) set1_terms(m, s, order_mode, buf);
  if (parts & kMixed) mixed_terms(m, s, order_mode, dense, buf);
  if (parts & kSet2) set2_terms(m, s, order_mode, buf);
  mem_release(buf);
  mem_release(atoms);
}

void build(double* M, const double* xyz, const int32_t* z, QmData* data, int32_t n, int32_t parts, bool dense,
           int32_t order_mode) {
  if (n < 1) return;
  int32_t n1, n2;
  sizes(&n1, &n2, z, data, n);
  // Clear the part's elements, then add every term.
  if (parts & kSet1)
    for (int64_t i = 0; i < int64_t{n1} * (n1 + 1) / 2; ++i) M[i] = 0.0;
  // Only elements of the chosen part are cleared, so parts can be built separately into one packed
  // H without erasing each other.
  if (parts & kMixed)
    for (int64_t q = 0; q < n2; ++q)
      for (int64_t p = 0; p < n1; ++p) M[dense ? p * n2 + q : packed(n1 + q, p)] = 0.0;
  if (parts & kSet2)
    for (int64_t q = 0; q < n2; ++q)
      for (int64_t r = 0; r <= q; ++r) M[packed(n1 + q, n1 + r)] = 0.0;
  // A default sink already has the value task, so M is the only field to set here.
  Sink s;
  s.M = M;
  walk(s, xyz, z, data, n, parts, dense, order_mode);
}

// Adds to `out` without clearing it, so contributions can be accumulated over calls. The
// order_mode of 0 passed on has no effect, because every test of it is bypassed when the order is
// above 0.
void derivative(Task task, double* out, const double* D, const double* xyz, const int32_t* z, QmData* data, int32_t n,
                int32_t parts, bool dense) {
  if (n < 1) return;
  Sink s;
  s.task = task;
  s.D = D;
  (task == Task::kGradient ? s.g : s.H) = out;
  walk(s, xyz, z, data, n, parts, dense, 0);
}

// `stride` must be at least the length of one matrix in the chosen storage, or neighbouring
// coordinates would overlap.
void matrices(double* mats, const double* xyz, const int32_t* z, QmData* data, int64_t stride, int32_t n,
              int32_t parts, bool dense) {
  if (n < 1) return;
  Sink s;
  s.task = Task::kMatrices;
  s.mats = mats;
  s.stride = stride;
  walk(s, xyz, z, data, n, parts, dense, 0);
}

}  // namespace

// Set-1 elements have the same packed index over set 1 alone as over both sets, as set 1 comes
// first. M may therefore be either matrix, and the same holds for D in the set-1 derivatives.
void qm_build_h11(double* M, const double* xyz, const int32_t* z, QmData* data, int32_t n, int32_t order_mode) {
  build(M, xyz, z, data, n, kSet1, false, order_mode);
}
void qm_build_h12(double* M, const double* xyz, const int32_t* z, QmData* data, int32_t n, int32_t dense,
                  int32_t order_mode) {
  build(M, xyz, z, data, n, kMixed, dense != 0, order_mode);
}
// Indices start at N1 even though set 2 is built alone, so M has to be the packed matrix over both
// sets.
void qm_build_h22(double* M, const double* xyz, const int32_t* z, QmData* data, int32_t n, int32_t order_mode) {
  build(M, xyz, z, data, n, kSet2, false, order_mode);
}
void qm_build_h(double* M, const double* xyz, const int32_t* z, QmData* data, int32_t n, int32_t order_mode) {
  build(M, xyz, z, data, n, kAll, false, order_mode);
}

void qm_add_h11_gradient(double* g, const double* D, const double* xyz, const int32_t* z, QmData* data, int32_t n) {
  derivative(Task::kGradient, g, D, xyz, z, data, n, kSet1, false);
}
void qm_add_h12_gradient(double* g, const double* D, const double* xyz, const int32_t* z, QmData* data, int32_t n,
                         int32_t dense) {
  derivative(Task::kGradient, g, D, xyz, z, data, n, kMixed, dense != 0);
}
void qm_add_h22_gradient(double* g, const double* D, const double* xyz, const int32_t* z, QmData* data, int32_t n) {
  derivative(Task::kGradient, g, D, xyz, z, data, n, kSet2, false);
}
void qm_add_h_gradient(double* g, const double* D, const double* xyz, const int32_t* z, QmData* data, int32_t n) {
  derivative(Task::kGradient, g, D, xyz, z, data, n, kAll, false);
}

void qm_add_h11_hessian(double* H, const double* D, const double* xyz, const int32_t* z, QmData* data, int32_t n) {
  derivative(Task::kHessian, H, D, xyz, z, data, n, kSet1, false);
}
void qm_add_h12_hessian(double* H, const double* D, const double* xyz, const int32_t* z, QmData* data, int32_t n,
                        int32_t dense) {
  derivative(Task::kHessian, H, D, xyz, z, data, n, kMixed, dense != 0);
}
void qm_add_h22_hessian(double* H, const double* D, const double* xyz, const int32_t* z, QmData* data, int32_t n) {
  derivative(Task::kHessian, H, D, xyz, z, data, n, kSet2, false);
}
void qm_add_h_hessian(double* H, const double* D, const double* xyz, const int32_t* z, QmData* data, int32_t n) {
  derivative(Task::kHessian, H, D, xyz, z, data, n, kAll, false);
}

// Clears all 3N matrices before adding. With 2 atoms and 5 functions each matrix has 15 elements,
// and 6 * 15 = 90 doubles are zeroed.
void qm_build_hamiltonian_derivatives(double* mats, const double* xyz, const int32_t* z, QmData* data, int32_t n) {
  if (n < 1) return;
  int32_t n1, n2;
  sizes(&n1, &n2, z, data, n);
  const int64_t dim = int64_t{n1} + n2, stride = dim * (dim + 1) / 2;
  for (int64_t i = 0; i < 3 * n * stride; ++i) mats[i] = 0.0;
  matrices(mats, xyz, z, data, stride, n, kAll, false);
}
// Unlike the whole form this one does not clear, so the caller must supply initialised matrices.
void qm_add_set1_hamiltonian_derivatives(double* mats, const double* xyz, const int32_t* z, QmData* data,
                                         int64_t stride, int32_t n) {
  matrices(mats, xyz, z, data, stride, n, kSet1, false);
}
void qm_add_mixed_hamiltonian_derivatives(double* mats, const double* xyz, const int32_t* z, QmData* data,
                                          int64_t stride, int32_t n, int32_t storage) {
  matrices(mats, xyz, z, data, stride, n, kMixed, storage != 0);
}
void qm_add_set2_hamiltonian_derivatives(double* mats, const double* xyz, const int32_t* z, QmData* data,
                                         int64_t stride, int32_t n) {
  matrices(mats, xyz, z, data, stride, n, kSet2, false);
}

}  // namespace kelvane
