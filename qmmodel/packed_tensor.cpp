// Packed tensor layouts: one walk over the dense block (last index
// outermost) with a position rule per layout.
#include "qmmodel/packed_tensor.h"

#include <algorithm>

namespace kelvane {
namespace {

// Passes absolute function indices to pos, while dense is addressed only by the running counter.
// The caller's offsets therefore move the block within the tensor but not within the dense buffer.
template <class Position>
inline void walk4(double* tensor, double* dense, int32_t oa, int32_t ob, int32_t oc, int32_t od, int32_t na,
                  int32_t nb, int32_t nc, int32_t nd, int32_t direction, Position pos) {
  // The counter follows the loop nesting, which is what makes a the fastest dense index;
  // reordering the loops would change the block format.
  int64_t i = 0;
  for (int32_t d = od; d < od + nd; ++d)
    for (int32_t c = oc; c < oc + nc; ++c)
      for (int32_t b = ob; b < ob + nb; ++b)
        for (int32_t a = oa; a < oa + na; ++a, ++i) {
          // In a symmetric layout several dense elements can share one p. On insertion the last
          // one written stays, so such a block must hold equal values at equivalent positions.
          const int64_t p = pos(a, b, c, d);
          if (direction)
            dense[i] = tensor[p];
          else
            tensor[p] = dense[i];
        }
}

}  // namespace

void qm_copy_packed_pairpair_sym(double* tensor, double* dense, int32_t oa, int32_t ob, int32_t oc, int32_t od,
                                 int32_t na, int32_t nb, int32_t nc, int32_t nd, int32_t direction) {
  walk4(tensor, dense, oa, ob, oc, od, na, nb, nc, nd, direction, [](int32_t a, int32_t b, int32_t c, int32_t d) {
    const int64_t p = qm_pair_index(a, b), q = qm_pair_index(c, d);
    const int64_t M = std::max(p, q), m = std::min(p, q);
    // Sorting the two pair indices makes (ab|cd) and (cd|ab) share one element. For (1 0|1 1) the
    // pair indices are 1 and 2, giving 2 * 3/2 + 1 = 4.
    return M * (M + 1) / 2 + m;
  });
}

void qm_copy_packed_pairpair(double* tensor, double* dense, int32_t n, int32_t orientation, int32_t oa,
                             int32_t ob, int32_t oc, int32_t od, int32_t na, int32_t nb, int32_t nc, int32_t nd,
                             int32_t direction) {
  // P is the number of packed pairs of the fast side and thus the stride of the slow one. With n =
  // 4, P is 10, and pair indices 2 and 3 land at 2 + 10 * 3 = 32, or at 2 * 10 + 3 = 23 for a
  // negative orientation.
  const int64_t P = int64_t{n} * (n + 1) / 2;
  if (orientation >= 0)
    walk4(tensor, dense, oa, ob, oc, od, na, nb, nc, nd, direction,
          [P](int32_t a, int32_t b, int32_t c, int32_t d) { return qm_pair_index(a, b) + P * qm_pair_index(c, d); });
  else
    walk4(tensor, dense, oa, ob, oc, od, na, nb, nc, nd, direction,
          [P](int32_t a, int32_t b, int32_t c, int32_t d) { return qm_pair_index(a, b) * P + qm_pair_index(c, d); });
}

void qm_copy_packed_pair_general(double* tensor, double* dense, int32_t ma, int32_t mb, int32_t orientation,
                                 int32_t oa, int32_t ob, int32_t oc, int32_t od, int32_t na, int32_t nb, int32_t nc,
                                 int32_t nd, int32_t direction) {
  // The first pair is stored in full, ma * mb values for each packed (c, d), because a and b may
  // run over different sets. With ma = 4, mb = 9, a = 1, b = 2 and pair(c, d) = 1 the position is
  // 36 + 2 * 4 + 1 = 45, or 36 + 9 + 2 = 47 for a negative orientation.
  const int64_t mab = int64_t{ma} * mb;
  if (orientation >= 0)
    walk4(tensor, dense, oa, ob, oc, od, na, nb, nc, nd, direction,
          [=](int32_t a, int32_t b, int32_t c, int32_t d) { return qm_pair_index(c, d) * mab + int64_t{b} * ma + a; });
  else
    walk4(tensor, dense, oa, ob, oc, od, na, nb, nc, nd, direction,
          [=](int32_t a, int32_t b, int32_t c, int32_t d) { return qm_pair_index(c, d) * mab + int64_t{a} * mb + b; });
}

void qm_copy_packed_pair_interleaved(double* tensor, double* dense, int32_t s, int32_t orientation, int32_t oa,
                                     int32_t ob, int32_t oc, int32_t od, int32_t na, int32_t nb, int32_t nc,
                                     int32_t nd, int32_t direction) {
  if (orientation >= 0)
    walk4(tensor, dense, oa, ob, oc, od, na, nb, nc, nd, direction, [s](int32_t a, int32_t b, int32_t c, int32_t d) {
      // Only the exchange of the two compound indices is folded; swapping a with b gives another
      // element. The faster index of each compound must stay below s to keep them distinct. With s
      // = 4, (a, b) = (1, 2) gives 9 and (c, d) = (3, 0) gives 3, so the position is 9 * 10/2 + 3
      // = 48.
      return qm_pair_index(b * s + a, d * s + c);
    });
  else
    walk4(tensor, dense, oa, ob, oc, od, na, nb, nc, nd, direction, [s](int32_t a, int32_t b, int32_t c, int32_t d) {
      return qm_pair_index(a * s + b, c * s + d);
    });
}

void qm_copy_block4(double* tensor, double* dense, int32_t ma, int32_t mc, int32_t ld, int32_t orientation,
                    int32_t oa, int32_t ob, int32_t oc, int32_t od, int32_t na, int32_t nb, int32_t nc, int32_t nd,
                    int32_t direction) {
  if (orientation >= 0)
    walk4(tensor, dense, oa, ob, oc, od, na, nb, nc, nd, direction, [=](int32_t a, int32_t b, int32_t c, int32_t d) {
      // No symmetry is used here, and ld must be at least the number of (a, b) combinations or
      // neighbouring rows overlap. With ma = mc = 4, ld = 16, (a, b) = (1, 2) and (c, d) = (3, 1),
      // the position is 7 * 16 + 9 = 121.
      return (int64_t{d} * mc + c) * ld + int64_t{b} * ma + a;
    });
  else
    walk4(tensor, dense, oa, ob, oc, od, na, nb, nc, nd, direction, [=](int32_t a, int32_t b, int32_t c, int32_t d) {
      // The roles are exchanged, so ld now has to cover the (c, d) combinations; the same indices
      // give 9 * 16 + 7 = 151.
      return (int64_t{b} * ma + a) * ld + int64_t{d} * mc + c;
    });
}

void qm_copy_packed_pair_triple(double* tensor, double* dense, int32_t oa, int32_t ob, int32_t oc, int32_t od,
                                int32_t oe, int32_t of, int32_t na, int32_t nb, int32_t nc, int32_t nd, int32_t ne,
                                int32_t nf, int32_t direction) {
  int64_t i = 0;
  for (int32_t f = of; f < of + nf; ++f)
    for (int32_t e = oe; e < oe + ne; ++e) {
      // The indices of the two outer pairs are computed outside the inner loops, as they stay
      // fixed while a and b run.
      const int64_t p3 = qm_pair_index(e, f);
      for (int32_t d = od; d < od + nd; ++d)
        for (int32_t c = oc; c < oc + nc; ++c) {
          const int64_t p2 = qm_pair_index(c, d);
          for (int32_t b = ob; b < ob + nb; ++b)
            for (int32_t a = oa; a < oa + na; ++a, ++i) {
              int64_t x = qm_pair_index(a, b), y = p2, z = p3;  // sort x <= y <= z
              // Three compare-and-swap steps are enough to order three values; the third is needed
              // because the second may bring a smaller value into y.
              if (x > y) std::swap(x, y);
              if (y > z) std::swap(y, z);
              if (x > y) std::swap(x, y);
              // The cubic term counts the sorted triples whose largest index is below z, and the
              // other two place x and y among those that remain. For 0, 1, 2 this is 0 + 1 + 4 =
              // 5.
              const int64_t p = x + y * (y + 1) / 2 + z * (z + 1) * (z + 2) / 6;
              if (direction)
                dense[i] = tensor[p];
              else
                tensor[p] = dense[i];
            }
        }
    }
}

// ------------------------------------------------------------------ kernels
void qm_t4_contract_ik_jl(const double* A, const double* B, double* C, int32_t nl, int32_t nk, int32_t nj,
                          int32_t ni) {
  // C_jl += sum over i, k of A_ijkl B_ik. C is not cleared here, so the caller sets its starting
  // value.
  for (int32_t i = 0; i < ni; ++i)
    for (int32_t j = 0; j < nj; ++j)
      for (int32_t k = 0; k < nk; ++k) {
        // Start of the contiguous run over l. With nj = 2, nk = 3, nl = 4 and i = 1, j = 0, k = 2
        // it is ((1 * 2 + 0) * 3 + 2) * 4 = 32.
        const double* a = A + ((int64_t{i} * nj + j) * nk + k) * nl;
        const double b = B[i * nk + k];
        double* c = C + j * nl;
        for (int32_t l = 0; l < nl; ++l) c[l] += a[l] * b;
      }
}

// C_jk += sum over i, l of A_ijkl B_il. Since l is summed, the inner loop is a dot product that
// adds to one element of C.
void qm_t4_contract_il_jk(const double* A, const double* B, double* C, int32_t nl, int32_t nk, int32_t nj,
                          int32_t ni) {
  for (int32_t i = 0; i < ni; ++i)
    for (int32_t j = 0; j < nj; ++j)
      for (int32_t k = 0; k < nk; ++k) {
        const double* a = A + ((int64_t{i} * nj + j) * nk + k) * nl;
        const double* b = B + i * nl;
        double s = 0.0;
        for (int32_t l = 0; l < nl; ++l) s += a[l] * b[l];
        C[j * nk + k] += s;
      }
}

// C_ik += sum over j, l of A_ijkl B_jl, again with a dot product over l.
void qm_t4_contract_jl_ik(const double* A, const double* B, double* C, int32_t nl, int32_t nk, int32_t nj,
                          int32_t ni) {
  for (int32_t i = 0; i < ni; ++i)
    for (int32_t j = 0; j < nj; ++j)
      for (int32_t k = 0; k < nk; ++k) {
        const double* a = A + ((int64_t{i} * nj + j) * nk + k) * nl;
        const double* b = B + j * nl;
        double s = 0.0;
        for (int32_t l = 0; l < nl; ++l) s += a[l] * b[l];
        C[i * nk + k] += s;
      }
}

// C_il += sum over j, k of A_ijkl B_jk. Here l survives, so each step adds a scaled run of A to
// row i of C.
void qm_t4_contract_jk_il(const double* A, const double* B, double* C, int32_t nl, int32_t nk, int32_t nj,
                          int32_t ni) {
  for (int32_t i = 0; i < ni; ++i)
    for (int32_t j = 0; j < nj; ++j)
      for (int32_t k = 0; k < nk; ++k) {
        const double* a = A + ((int64_t{i} * nj + j) * nk + k) * nl;
        const double b = B[j * nk + k];
        double* c = C + i * nl;
        for (int32_t l = 0; l < nl; ++l) c[l] += a[l] * b;
      }
}

// A_ijkl += s X_ik Y_jl. The scale is folded into the factor that is constant along l.
void qm_t4_add_outer_ik_jl(double* A, const double* X, const double* Y, int32_t nl, int32_t nk, int32_t nj,
                           int32_t ni, double s) {
  for (int32_t i = 0; i < ni; ++i)
    for (int32_t j = 0; j < nj; ++j)
      for (int32_t k = 0; k < nk; ++k) {
        double* a = A + ((int64_t{i} * nj + j) * nk + k) * nl;
        const double x = s * X[i * nk + k];
        const double* y = Y + j * nl;
        for (int32_t l = 0; l < nl; ++l) a[l] += x * y[l];
      }
}

// A_ijkl += s X_il Y_jk, with the scale applied to the Y factor because X varies along l.
void qm_t4_add_outer_il_jk(double* A, const double* X, const double* Y, int32_t nl, int32_t nk, int32_t nj,
                           int32_t ni, double s) {
  for (int32_t i = 0; i < ni; ++i)
    for (int32_t j = 0; j < nj; ++j)
      for (int32_t k = 0; k < nk; ++k) {
        double* a = A + ((int64_t{i} * nj + j) * nk + k) * nl;
        const double y = s * Y[j * nk + k];
        const double* x = X + i * nl;
        for (int32_t l = 0; l < nl; ++l) a[l] += x[l] * y;
      }
}

// Here X is indexed (j, l) and Y (i, k); the product commutes, so exchanging the operands turns
// this into the ik_jl update.
void qm_t4_add_outer_jl_ik(double* A, const double* X, const double* Y, int32_t nl, int32_t nk, int32_t nj,
                           int32_t ni, double s) {
  qm_t4_add_outer_ik_jl(A, Y, X, nl, nk, nj, ni, s);
}

// X is indexed (j, k) and Y (i, l), which the il_jk update handles once the operands are
// exchanged.
void qm_t4_add_outer_jk_il(double* A, const double* X, const double* Y, int32_t nl, int32_t nk, int32_t nj,
                           int32_t ni, double s) {
  qm_t4_add_outer_il_jk(A, Y, X, nl, nk, nj, ni, s);
}

}  // namespace kelvane
