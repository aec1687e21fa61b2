// Two-centre block engine: bond-frame matrices from radial pair functions,
// turned into the molecular frame with their derivatives. Everything lives
// on the stack; the rotations are the fixed-size routines of bond_frame.h.
#include "qmmodel/twocentre_block.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "integrals/angular/coupling.h"
#include "linalg/print.h"
#include "qmmodel/bond_frame.h"
#include "qmmodel/radial.h"

namespace kelvane {
namespace {

// The m = 0 slices of the coupling arrays of (lA, lB, L = |lA - lB| + 2k):
// (2lB+1) rows of 2lA+1, formed once.
struct MultipoleSlices {
  // Indexed [lA][lB][k]; 49 = 7 * 7 is the room for the pair (3, 3). A smaller pair fills only the
  // leading (2lA+1)(2lB+1) doubles, packed without gaps.
  double s[4][4][4][49];
};

const MultipoleSlices& multipole_slices() {
  // The function-local static is filled on the first call, and C++ guarantees that this happens
  // once even with concurrent callers. Afterwards the table is only read.
  static const MultipoleSlices table = [] {
    MultipoleSlices t{};
    double C[7 * 7 * 13];
    for (int32_t la = 0; la <= 3; ++la)
      for (int32_t lb = 0; lb <= 3; ++lb)
        for (int32_t k = 0; k <= std::min(la, lb); ++k) {
          // L keeps the parity of la + lb and ends at la + lb: la = 1, lb = 2 gives L = 1 for k =
          // 0 and L = 3 for k = 1.
          ang_coupling_block(C, la, lb, std::abs(la - lb) + 2 * k);
          // Only the leading matrix of C is kept, so the coupling array must hold its m = 0
          // component first.
          std::memcpy(t.s[la][lb][k], C, sizeof(double) * (2 * la + 1) * (2 * lb + 1));
        }
    return t;
  }();
  return table;
}

// Bond-frame matrix of a shell pair from the K = min(lA, lB) + 1 radial values.
void bond_frame_matrix(double* M, const double* f, int32_t la, int32_t lb, int32_t mode) {
  // M is linear in f, so passing first or second radial derivatives instead of values gives the
  // matching derivative of M with the same code.
  const int32_t ca = 2 * la + 1, n = ca * (2 * lb + 1), K = std::min(la, lb) + 1;
  for (int32_t i = 0; i < n; ++i) M[i] = 0.0;
  if (mode == 1) {
    for (int32_t k = 0; k < K; ++k) {
      // The sign is (-1)^(lA - k): for lA = 1 the k = 0 value is negated and the k = 1 value is
      // kept.
      const double v = ((la - k) & 1) ? -f[k] : f[k];
      if (k == 0) {
        M[0] = v;
      } else {
        // Row and column 2k-1 and 2k are the two functions of |m| = k, which share one radial
        // value. For lA = 2, k = 1 these are the elements 6 and 12 of a matrix with five columns.
        M[(2 * k - 1) * (ca + 1)] = v;
        M[(2 * k) * (ca + 1)] = v;
      }
    }
    return;
  }
  const MultipoleSlices& t = multipole_slices();
  // In the one-centre modes f[k] is the strength of multipole |lA - lB| + 2k, and M is the sum of
  // the coupling slices weighted by it.
  for (int32_t k = 0; k < K; ++k) {
    const double* s = t.s[la][lb][k];
    const double w = f[k];
    for (int32_t i = 0; i < n; ++i) M[i] += w * s[i];
  }
}

// Shell-pair context: the rotation matrices of both degrees.
struct PairRotation {
  const double* ra;  // R_lA and its derivatives
  const double* rb;
  int32_t la, lb, sa, sb;  // degrees and matrix sizes (2l+1)^2
  QmRotatePlanar planar;
  QmRotateInterleaved interleaved;
  // Matrix 0 is the rotation itself, 1..3 its x, y, z derivatives and 4..9 the second derivatives
  // in the order xx, xy, yy, xz, yz, zz.
  const double* RA(int32_t i) const { return ra + i * sa; }
  const double* RB(int32_t i) const { return rb + i * sb; }
  bool diagonal;  // mode 1: M is diagonal, R M scales the columns of R
  // out (+)= Rb M Ra^T with the given matrices.
  void sandwich(double* out, const double* rbm, const double* M, const double* ram, int32_t acc) const {
    double tmp[49];
    left(tmp, rbm, M);
    right(out, ram, tmp, acc);
  }
  // Forms rbm M, the half-finished product that the derivative code reuses with several right-hand
  // matrices.
  void left(double* out, const double* rbm, const double* M) const {
    if (!diagonal) {
      planar(M, rbm, out, 2 * la + 1, 0);
      return;
    }
    const int32_t ca = 2 * la + 1, cb = 2 * lb + 1, nd = std::min(ca, cb);
    // Columns past the shorter side have no diagonal element and must be written as zero: lA = 2,
    // lB = 1 gives nd = 3, so columns 3 and 4 vanish.
    for (int32_t b = 0; b < cb; ++b)
      for (int32_t j = 0; j < ca; ++j) out[b * ca + j] = j < nd ? rbm[b * cb + j] * M[j * ca + j] : 0.0;
  }
  // Multiplies by the transpose of ram from the right; with acc set the product is added to out,
  // which is how product-rule terms are summed.
  void right(double* out, const double* ram, const double* P, int32_t acc) const {
    interleaved(ram, P, out, 2 * lb + 1, acc);
  }
};

inline void axpy(double* y, const double* x, double a, int32_t n) {
  for (int32_t i = 0; i < n; ++i) y[i] += a * x[i];
}

// Writes the (2lB+1) x (2lA+1) block T at rows lB^2, columns lA^2 of a
// matrix of nb rows by na columns: layout 1 row-major, -1 transposed.
inline void store(double* out, const double* T, int32_t la, int32_t lb, int32_t na, int32_t nb,
                  int32_t layout) {
  // Shell l starts at function l^2, so lA = 1, lB = 2 lands in rows 4..8 and columns 1..3.
  const int32_t ca = 2 * la + 1, cb = 2 * lb + 1, r0 = lb * lb, c0 = la * la;
  if (layout == 1) {
    for (int32_t r = 0; r < cb; ++r)
      for (int32_t c = 0; c < ca; ++c) out[(r0 + r) * na + c0 + c] = T[r * ca + c];
  } else {
    for (int32_t r = 0; r < cb; ++r)
      for (int32_t c = 0; c < ca; ++c) out[(c0 + c) * nb + r0 + r] = T[r * ca + c];
  }
}

// Sets the exponent scale w and the amplitude scale s of one shell pair. Tables are interleaved as
// (exponent, scale), hence the indices 2l and 2l + 1.
void exponent_combination(double* w, double* s, const QmPairFunction* first, const double* column,
                          const double* row, const double* neighbour, int32_t la, int32_t lb, int32_t mode) {
  *w = 1.0;
  *s = 1.0;
  // The first entry of the shell pair decides for all its K entries; mean 0 or no column table
  // leaves both scales at 1.
  if (column == nullptr || first->mean == 0) return;
  const double ea = column[2 * la], sa = column[2 * la + 1];
  if (mode == 1) {
    assert(row != nullptr);
    // For exponents 1 and 3, mean 2 gives the geometric value 1.732, any other non-zero mean the
    // harmonic value 1.5.
    const double eb = row[2 * lb], sb = row[2 * lb + 1];
    *w = first->mean == 2 ? std::sqrt(ea * eb) : 2.0 * ea * eb / (ea + eb);
    *s = sa * sb;
    return;
  }
  assert(neighbour != nullptr);
  // The two shells sit on the same atom, so they are averaged before the harmonic mean with the
  // neighbour: exponents 1 and 3 give 2, and a neighbour exponent of 2 then gives w = 2. Without a
  // row table the column shell stands alone.
  double v = ea, t = sa;
  if (row != nullptr) {
    v = 0.5 * (ea + row[2 * lb]);
    t = 0.5 * (sa + row[2 * lb + 1]);
  }
  *w = 2.0 * v * neighbour[0] / (v + neighbour[0]);
  *s = t * neighbour[1];
}

}  // namespace

// For each shell pair evaluates the radial functions, forms the bond-frame matrix M and its radial
// derivatives, and applies the product rule to Rb M Ra^T, where M depends on r and the rotations
// on the direction. Output elements are assigned, not accumulated.
void qm_build_twocentre_block(double* out, const double* xa, const double* xb, const QmPairFunction* entries,
                              const double* column_exponents, const double* row_exponents,
                              const double* neighbour, double rc, int32_t la, int32_t lb, int32_t mode,
                              int32_t layout, int32_t order) {
  if (la < 0 || lb < 0) return;
  assert(la <= 3 && lb <= 3);
  const double d[3] = {xa[0] - xb[0], xa[1] - xb[1], xa[2] - xb[2]};
  double r, u[3], d2r[6];
  qm_eval_distance(&r, u, d2r, d, order);
  assert(r > 0.0 && "two atoms at one position");
  QmBondRotations rot;
  // One set of rotations up to the larger degree serves every shell pair of the call.
  qm_bond_rotations(&rot, d, std::max(la, lb), order);
  const int32_t na = (la + 1) * (la + 1), nb = (lb + 1) * (lb + 1), stride = na * nb;
  const QmPairFunction* e = entries;
  for (int32_t lB = 0; lB <= lb; ++lB) {
    const int32_t top = mode == 0 ? lB : la;
    for (int32_t lA = 0; lA <= top; ++lA) {
      const int32_t K = std::min(lA, lB) + 1;
      double w, s;
      exponent_combination(&w, &s, e, column_exponents, row_exponents, neighbour, lA, lB, mode);
      double f0[4], f1[4], f2[4];
      for (int32_t k = 0; k < K; ++k)
        qm_eval_radial_pair_function(&f0[k], order >= 1 ? &f1[k] : nullptr, order >= 2 ? &f2[k] : nullptr,
                                     e + k, w, s, r, rc);
      // Entries are consumed strictly in loop order, K per pair, so the parameter list must follow
      // the same nesting.
      e += K;
      const int32_t n = (2 * lA + 1) * (2 * lB + 1);
      const PairRotation p{rot.rotation[lA], rot.rotation[lB], lA, lB, (2 * lA + 1) * (2 * lA + 1),
                           (2 * lB + 1) * (2 * lB + 1), qm_rotate_planar_by_l[lB],
                           qm_rotate_interleaved_by_l[lA], mode == 1};
      double M0[49], M1[49], M2[49];
      bond_frame_matrix(M0, f0, lA, lB, mode);
      double T[6][49];
      int32_t nblocks = 1;
      if (order == 0) {
        p.sandwich(T[0], p.RB(0), M0, p.RA(0), 0);
      } else if (order == 1) {
        nblocks = 3;
        bond_frame_matrix(M1, f1, lA, lB, mode);
        double P0[49], Q1[49];
        p.left(P0, p.RB(0), M0);
        p.sandwich(Q1, p.RB(0), M1, p.RA(0), 0);
        // T_j = Rb_j M Ra^T + Rb M Ra_j^T + u_j Rb M' Ra^T. P0 = Rb M and the radial term Q1 do
        // not depend on the axis and are formed once.
        for (int32_t j = 0; j < 3; ++j) {
          p.sandwich(T[j], p.RB(1 + j), M0, p.RA(0), 0);
          p.right(T[j], p.RA(1 + j), P0, 1);
          axpy(T[j], Q1, u[j], n);
        }
      } else {
        nblocks = 6;
        bond_frame_matrix(M1, f1, lA, lB, mode);
        bond_frame_matrix(M2, f2, lA, lB, mode);
        double P0[49], Pj[3][49], P1[49], Q1[49], Q2[49], A[3][49];
        p.left(P0, p.RB(0), M0);
        p.left(P1, p.RB(0), M1);
        p.right(Q1, p.RA(0), P1, 0);
        p.sandwich(Q2, p.RB(0), M2, p.RA(0), 0);
        // A[j] is the derivative of Rb M' Ra^T through the rotations alone; it supplies the mixed
        // radial-angular terms below.
        for (int32_t j = 0; j < 3; ++j) {
          p.left(Pj[j], p.RB(1 + j), M0);
          double P1j[49];
          p.left(P1j, p.RB(1 + j), M1);
          p.right(A[j], p.RA(0), P1j, 0);
          p.right(A[j], p.RA(1 + j), P1, 1);
        }
        // q counts the pairs k <= j as xx, xy, yy, xz, yz, zz, the order shared by the second
        // rotation derivatives, d2r and the output blocks.
        int32_t q = 0;
        for (int32_t j = 0; j < 3; ++j)
          for (int32_t k = 0; k <= j; ++k, ++q) {
            double* t = T[q];
            p.sandwich(t, p.RB(4 + q), M0, p.RA(0), 0);
            p.right(t, p.RA(4 + q), P0, 1);
            // For j = k these two lines add the same product twice, which is the factor 2 of the
            // product rule on the diagonal.
            p.right(t, p.RA(1 + k), Pj[j], 1);
            p.right(t, p.RA(1 + j), Pj[k], 1);
            axpy(t, A[k], u[j], n);
            axpy(t, A[j], u[k], n);
            axpy(t, Q2, u[j] * u[k], n);
            axpy(t, Q1, d2r[q], n);
          }
      }
      for (int32_t b = 0; b < nblocks; ++b) {
        store(out + b * stride, T[b], lA, lB, na, nb, layout);
        // Only pairs lA <= lB were computed. Flipping the layout writes the mirror image: lA = 0,
        // lB = 1 fills column 0 of rows 1..3 and then row 0 of columns 1..3.
        if (mode == 0 && lA != lB) store(out + b * stride, T[b], lA, lB, na, nb, -layout);
      }
    }
  }
}

void qm_fill_onecentre_diagonal_block(double* out, const double* values, int32_t l1, int32_t l2) {
  const int32_t n1 = (l1 + 1) * (l1 + 1), n2 = (l2 + 1) * (l2 + 1);
  for (int32_t i = 0; i < n1 * n2; ++i) out[i] = 0.0;
  const int32_t top = std::min(l1, l2);
  // Shell l covers the functions l^2 up to (l+1)^2 - 1. Shells present on one side only keep their
  // zeros.
  for (int32_t l = 0; l <= top; ++l)
    for (int32_t k = l * l; k < (l + 1) * (l + 1); ++k) out[k * n1 + k] = values[l];
}

void qm_expand_shell_values(double* out, const double* values, int32_t l) {
  // With l = 1 the result is values[0] followed by three copies of values[1].
  for (int32_t s = 0; s <= l; ++s)
    for (int32_t k = s * s; k < (s + 1) * (s + 1); ++k) out[k] = values[s];
}

void qm_test_twocentre_block_derivatives(const double* xa, const double* xb, const QmPairFunction* entries,
                                         double rc, int32_t la, int32_t lb, int32_t mode) {
  const int32_t n = (la + 1) * (la + 1) * (lb + 1) * (lb + 1), cols = (la + 1) * (la + 1);
  const int32_t rows = (lb + 1) * (lb + 1);
  double g[3 * 256], h[6 * 256], plus[3 * 256], minus[3 * 256], diff[256];
  auto build = [&](double* o, const double* a, int32_t order) {
    qm_build_twocentre_block(o, a, xb, entries, nullptr, nullptr, nullptr, rc, la, lb, mode, 1, order);
  };
  build(g, xa, 1);
  build(h, xa, 2);
  static const char kAxis[3] = {'x', 'y', 'z'};
  auto report = [&]() {
    double m = 0.0;
    for (int32_t i = 0; i < n; ++i) m = std::max(m, std::fabs(diff[i]));
    return m;
  };
  for (int32_t j = 0; j < 3; ++j) {
    // The point is copied afresh for each axis, so a displacement never carries over to the next
    // one.
    double a[3] = {xa[0], xa[1], xa[2]};
    a[j] = xa[j] + 1e-4;
    build(plus, a, 0);
    build(plus + n, a, 1);
    a[j] = xa[j] - 1e-4;
    build(minus, a, 0);
    build(minus + n, a, 1);
    // 5000 is 1 / (2 * 1e-4), the factor of a central difference.
    for (int32_t i = 0; i < n; ++i) diff[i] = g[j * n + i] - (plus[i] - minus[i]) * 5000.0;
    std::printf("H%c: max=%12.10lf\n", kAxis[j], report());
    vec_print_matrix(g + j * n, rows, -cols, 0);
    std::printf("diff:\n");
    vec_print_matrix(diff, rows, -cols, 0);
    for (int32_t k = 0; k < 3; ++k) {
      // Maps (j, k) in either order to the packed index: j = 0, k = 2 gives 3, the xz block.
      const int32_t q = j > k ? j * (j + 1) / 2 + k : k * (k + 1) / 2 + j;
      for (int32_t i = 0; i < n; ++i)
        diff[i] = h[q * n + i] - (plus[n + k * n + i] - minus[n + k * n + i]) * 5000.0;
      std::printf("H%c%c: max=%12.10lf\n", kAxis[k], kAxis[j], report());
      vec_print_matrix(h + q * n, rows, -cols, 0);
      std::printf("diff:\n");
      vec_print_matrix(diff, rows, -cols, 0);
    }
  }
}

}  // namespace kelvane
