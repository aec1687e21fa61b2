// Composite blocks: products of engine blocks and their derivatives.
#include "qmmodel/composite_blocks.h"

#include "qmmodel/twocentre_block.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// A block with its derivatives up to an order: value, 3 first, 6 second.
struct Blocks {
  // The three pointers address one contiguous run owned by the caller: the value at 0, first
  // derivatives from block 1, second derivatives from block 4.
  double* v;
  double* d1;
  double* d2;
  // Blocks are row-major with the second atom's components as rows and the first atom's as
  // columns.
  int32_t rows, cols;
  const double* first(int32_t k) const { return d1 + k * rows * cols; }
  const double* second(int32_t q) const { return d2 + q * rows * cols; }
};

// Takes room for ten blocks from the pool whatever the order, so callers can size their workspace
// without looking at it. Blocks above the order stay unfilled. The derivatives are with respect to
// the first position, x1; a caller that moves the second atom flips the sign once per derivative.
Blocks engine_blocks(double*& pool, const double* x1, const double* x2, const QmPairFunction* entries,
                     const double* column, const double* row, double rc, int32_t l1, int32_t l2, int32_t mode,
                     int32_t order) {
  Blocks b;
  b.cols = (l1 + 1) * (l1 + 1);
  b.rows = mode == -1 && l2 == 0 ? 1 : (l2 + 1) * (l2 + 1);
  const int32_t n = b.rows * b.cols;
  b.v = pool;
  b.d1 = pool + n;
  b.d2 = pool + 4 * n;
  pool += 10 * n;
  for (int32_t o = 0; o <= order; ++o)
    qm_build_twocentre_block(o == 0 ? b.v : o == 1 ? b.d1 : b.d2, x1, x2, entries, column, row, nullptr, rc, l1, l2,
                             mode, 1, o);
  return b;
}

// C (m x n) (+)= alpha op(A) B with op(A) = A^T for A stored k x m, B k x n.
void mul_tn(double* C, const double* A, const double* B, int32_t m, int32_t k, int32_t n, double alpha, bool acc) {
  // C is cleared before A and B are read, so it must not share memory with either.
  for (int32_t i = 0; i < m * n; ++i)
    if (!acc) C[i] = 0.0;
  for (int32_t p = 0; p < k; ++p)
    for (int32_t i = 0; i < m; ++i) {
      const double a = alpha * A[p * m + i];
      for (int32_t j = 0; j < n; ++j) C[i * n + j] += a * B[p * n + j];
    }
}

// C (m x n) = A (m x k) B (k x n).
void mul_nn(double* C, const double* A, const double* B, int32_t m, int32_t k, int32_t n) {
  for (int32_t i = 0; i < m * n; ++i) C[i] = 0.0;
  for (int32_t i = 0; i < m; ++i)
    for (int32_t p = 0; p < k; ++p) {
      const double a = A[i * k + p];
      for (int32_t j = 0; j < n; ++j) C[i * n + j] += a * B[p * n + j];
    }
}

// Gives the same index for both argument orders: (2, 1) and (1, 2) both give 2 * 3 / 2 + 1 = 4,
// which is yz.
inline int32_t packed(int32_t a, int32_t b) { return a > b ? a * (a + 1) / 2 + b : b * (b + 1) / 2 + a; }

}  // namespace

// Couples A and B through the functions on C: out[b][a] is the sum over c of w_c T_AC[c][a]
// T_BC[c][b], as nb x na blocks. Only the requested order is written: 1 block, 6 first derivatives
// (A, then B), or 21 second derivatives with AA at 0 to 5, mixed at 6 to 14 and BB at 15 to 20.
// Derivatives for C follow from translational invariance.
void qm_build_block_via_third_atom(double* out, const double* xa, const double* xb, const double* xc,
                                   const QmPairFunction* entries_ac, const QmPairFunction* entries_bc,
                                   const double* weights_c, const double* exp_a, const double* exp_b,
                                   const double* exp_c, double rc_ac, double rc_bc, int32_t la, int32_t lb,
                                   int32_t lc, int32_t mode_ac, int32_t mode_bc, int32_t order) {
  const int32_t na = (la + 1) * (la + 1), nb = (lb + 1) * (lb + 1), nc = (lc + 1) * (lc + 1);
  // Ten blocks for each pair plus the expanded weights: with la = lb = 2 and lc = 1 that is 10 * 4
  // * 18 + 4 = 724 doubles.
  double* base = mem_take<double>(int64_t{10} * nc * (na + nb) + nc);
  double* pool = base;
  Blocks ac = engine_blocks(pool, xa, xc, entries_ac, exp_a, exp_c, rc_ac, la, lc, mode_ac, order);
  const Blocks bc = engine_blocks(pool, xb, xc, entries_bc, exp_b, exp_c, rc_bc, lb, lc, mode_bc, order);
  // Every product below has exactly one factor from ac, so scaling ac alone applies each weight
  // once. Null weights leave the plain sum.
  if (weights_c != nullptr) {
    double* w = pool;
    qm_expand_shell_values(w, weights_c, lc);
    // The value and derivative blocks lie back to back, so one loop from ac.v reaches all that are
    // filled, and must, or the derivatives would lose their weights.
    const int32_t filled = order == 0 ? 1 : order == 1 ? 4 : 10;
    for (int32_t blk = 0; blk < filled; ++blk)
      for (int32_t c = 0; c < nc; ++c)
        for (int32_t a = 0; a < na; ++a) ac.v[(int64_t{blk} * nc + c) * na + a] *= w[c];
  }
  // P (nb x na) = T_BC^T-side: P[b][a] = sum_c T_AC[c][a] T_BC[c][b]; formed
  // as (T_BC^T T_AC) with T_BC stored nc x nb.
  const int32_t n = na * nb;
  auto product = [&](double* o, const double* tac, const double* tbc) { mul_tn(o, tbc, tac, nb, nc, na, 1.0, false); };
  if (order == 0) {
    product(out, ac.v, bc.v);
  } else if (order == 1) {
    for (int32_t k = 0; k < 3; ++k) {
      product(out + k * n, ac.first(k), bc.v);
      product(out + (3 + k) * n, ac.v, bc.first(k));
    }
  } else {
    for (int32_t q = 0; q < 6; ++q) {
      product(out + q * n, ac.second(q), bc.v);
      product(out + (15 + q) * n, ac.v, bc.second(q));
    }
    // Direction a belongs to atom A and b to atom B: the z derivative on A with x on B is block 6
    // + 0 + 2 = 8.
    for (int32_t b = 0; b < 3; ++b)
      for (int32_t a = 0; a < 3; ++a) product(out + (6 + 3 * b + a) * n, ac.first(a), bc.first(b));
  }
  mem_release(base);
}

// Forms the no x no block T_OQ^T T_PQ T_OP, a path from O over P and Q back to O. Derivatives are
// for P and Q, in the same 1, 6 or 21 block arrangement as the routine above. Note the argument
// order: the entries come as op, oq, pq but the rc values as pq, op, oq.
void qm_build_triangle_block(double* out, const double* xp, const double* xq, const double* xo,
                             const QmPairFunction* entries_op, const QmPairFunction* entries_oq,
                             const QmPairFunction* entries_pq, double rc_pq, double rc_op, double rc_oq, int32_t lp,
                             int32_t lq, int32_t lo, int32_t order) {
  const int32_t np = (lp + 1) * (lp + 1), nq = (lq + 1) * (lq + 1), no = (lo + 1) * (lo + 1);
  const int64_t need = 10 * (int64_t{np} * no + int64_t{nq} * no + int64_t{nq} * np) + 4 * int64_t{nq} * no;
  double* base = mem_take<double>(need);
  double* pool = base;
  const Blocks op = engine_blocks(pool, xo, xp, entries_op, nullptr, nullptr, rc_op, lo, lp, 1, order);
  const Blocks oq = engine_blocks(pool, xo, xq, entries_oq, nullptr, nullptr, rc_oq, lo, lq, 1, order);
  const Blocks pq = engine_blocks(pool, xp, xq, entries_pq, nullptr, nullptr, rc_pq, lp, lq, 1, order);
  double* m1 = pool;       // nq x no
  double* m2 = pool + nq * no;
  const int32_t n = no * no;
  // out (+)= s Q^T (X Y), X nq x np, Y np x no, Q nq x no.
  auto term = [&](double* o, const double* Qm, const double* X, const double* Y, double s, bool acc) {
    // m1 is rebuilt on each call; acc concerns only the output block.
    mul_nn(m1, X, Y, nq, np, no);
    mul_tn(o, Qm, m1, no, nq, no, s, acc);
  };
  // out (+)= s Q^T (X Y + Z W).
  auto term2 = [&](double* o, const double* Qm, const double* X, const double* Y, const double* Z, const double* W,
                   double s, bool acc) {
    mul_nn(m1, X, Y, nq, np, no);
    mul_nn(m2, Z, W, nq, np, no);
    // Adding the two inner products first saves a second multiplication by Q^T.
    for (int32_t i = 0; i < nq * no; ++i) m1[i] += m2[i];
    mul_tn(o, Qm, m1, no, nq, no, s, acc);
  };
  if (order == 0) {
    term(out, oq.v, pq.v, op.v, 1.0, false);
  } else if (order == 1) {
    for (int32_t k = 0; k < 3; ++k) {
      // The first term of each block overwrites it and the later ones add, so it has to stay
      // first. P is the first atom of pq but the second of op, hence plus here and minus for op. Q
      // is second in both of its pairs, so both its terms are negative.
      term(out + k * n, oq.v, pq.first(k), op.v, 1.0, false);
      term(out + k * n, oq.v, pq.v, op.first(k), -1.0, true);
      term(out + (3 + k) * n, oq.v, pq.first(k), op.v, -1.0, false);
      term(out + (3 + k) * n, oq.first(k), pq.v, op.v, -1.0, true);
    }
  } else {
    for (int32_t j = 0; j < 3; ++j)
      for (int32_t k = 0; k <= j; ++k) {
        const int32_t q = packed(j, k);
        double* uu = out + q * n;
        term(uu, oq.v, pq.second(q), op.v, 1.0, false);
        term(uu, oq.v, pq.v, op.second(q), 1.0, true);
        // The cross terms carry one sign flip, from op. For j = k both products are equal and give
        // the factor 2 of the product rule.
        term2(uu, oq.v, pq.first(j), op.first(k), pq.first(k), op.first(j), -1.0, true);
        double* vv = out + (15 + q) * n;
        // Both factors that depend on Q flip sign, so in second order every term is positive.
        term(vv, oq.v, pq.second(q), op.v, 1.0, false);
        term(vv, oq.second(q), pq.v, op.v, 1.0, true);
        term(vv, oq.first(j), pq.first(k), op.v, 1.0, true);
        term(vv, oq.first(k), pq.first(j), op.v, 1.0, true);
      }
    for (int32_t b = 0; b < 3; ++b)
      for (int32_t a = 0; a < 3; ++a) {
        // Direction a moves P and b moves Q. A term's sign is minus one to the number of
        // derivatives taken on the second atom of a pair: two for the positive terms, one for the
        // negative ones.
        double* uv = out + (6 + 3 * b + a) * n;
        term(uv, oq.v, pq.second(packed(a, b)), op.v, -1.0, false);
        term(uv, oq.v, pq.first(b), op.first(a), 1.0, true);
        term(uv, oq.first(b), pq.first(a), op.v, -1.0, true);
        term(uv, oq.first(b), pq.v, op.first(a), 1.0, true);
      }
  }
  mem_release(base);
}

// Sums, over the components on A, the B vector times the weight times the C vector, giving one
// number per derivative instead of a block. Output holds the value, 6 first derivatives (B, then
// C) or 21 second derivatives, arranged as in the block routines.
void qm_eval_three_centre_energy(double* out, const double* xb, const double* xc, const double* xa,
                                 const QmPairFunction* entries_ab, const QmPairFunction* entries_ac,
                                 const double* weights_a, const double* neighbour_b, const double* neighbour_c,
                                 const double* exp_a, double rc_ab, double rc_ac, int32_t la, int32_t order) {
  const int32_t na = (la + 1) * (la + 1);
  // One na for the weights and ten for each of the two neighbours.
  double* base = mem_take<double>(int64_t{21} * na);
  double* w = base;
  double* vb = base + na;   // value, 3 first, 6 second
  double* vc = vb + 10 * na;
  qm_expand_shell_values(w, weights_a, la);
  // All orders up to the requested one are built, since the product rule needs the lower ones as
  // well.
  for (int32_t o = 0; o <= order; ++o) {
    double* b = o == 0 ? vb : o == 1 ? vb + na : vb + 4 * na;
    double* c = o == 0 ? vc : o == 1 ? vc + na : vc + 4 * na;
    qm_build_twocentre_block(b, xa, xb, entries_ab, exp_a, nullptr, neighbour_b, rc_ab, la, 0, -1, 1, o);
    qm_build_twocentre_block(c, xa, xc, entries_ac, exp_a, nullptr, neighbour_c, rc_ac, la, 0, -1, 1, o);
  }
  auto dot = [&](const double* x, const double* y) {
    double s = 0.0;
    for (int32_t k = 0; k < na; ++k) s += x[k] * w[k] * y[k];
    return s;
  };
  if (order == 0) {
    out[0] = dot(vb, vc);
  } else if (order == 1) {
    for (int32_t k = 0; k < 3; ++k) {
      // A is the first atom in both calls, so a derivative for B or C is the negative of the one
      // built. In second order two sign changes cancel, which is why those lines have no minus.
      out[k] = -dot(vb + (1 + k) * na, vc);
      out[3 + k] = -dot(vb, vc + (1 + k) * na);
    }
  } else {
    for (int32_t q = 0; q < 6; ++q) {
      out[q] = dot(vb + (4 + q) * na, vc);
      out[15 + q] = dot(vb, vc + (4 + q) * na);
    }
    // Here a is the direction on B and b the direction on C.
    for (int32_t b = 0; b < 3; ++b)
      for (int32_t a = 0; a < 3; ++a) out[6 + 3 * b + a] = dot(vb + (1 + a) * na, vc + (1 + b) * na);
  }
  mem_release(base);
}

}  // namespace kelvane
