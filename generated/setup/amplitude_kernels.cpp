/*
 * Steps singles and doubles amplitude arrays by residual over orbital-energy denominator, and
 * supplies the products, symmetry repairs, block additions and triangular packing that go with
 * such arrays. The kernels keep no state: each works in place on, or writes through, the pointers
 * it is given. Arrays are dense with the first virtual index fastest and the last occupied one
 * slowest, and orbital energies are read off the diagonals of square matrices with a stride of
 * extent + 1. The update entry points differ in which index pairs they visit and in how
 * permutation symmetry is restored afterwards.
 */
#include "generated/setup/amplitude_kernels.h"

#include <algorithm>
#include <cmath>

#include "generated/quad_kernels/signed_fill.h"

namespace kelvane {

namespace {

// X(a,b,i,j) of a doubles array with virtual extent nv and occupied extent no.
inline int64_t at2(int64_t a, int64_t b, int64_t i, int64_t j, int64_t nv, int64_t no) {
  // With nv = 3 and no = 2, (a,b,i,j) = (1,2,0,1) lands at 1 + 3 * (2 + 3 * (0 + 2 * 1)) = 25. One
  // virtual and one occupied extent serve both pairs, so blocks with unequal extents cannot be
  // addressed this way.
  return a + nv * (b + nv * (i + no * j));
}

void t1_update(double* T1, const double* R1, const double* Foo, const double* Fvv, double shift, int No, int Nv) {
  for (int64_t i = 0; i < No; ++i) {
    const double fi = Foo[i * (No + 1)];
    double* t = T1 + i * Nv;
    const double* r = R1 + i * Nv;
    for (int64_t a = 0; a < Nv; ++a) t[a] += r[a] / (fi - Fvv[a * (Nv + 1)] + shift);
  }
}

// Every element of a doubles block with occupied energies from foo1 (i),
// foo2 (j) and virtual ones from fvv1 (a), fvv2 (b).
void t2_update_full(double* T2, const double* R2, const double* foo1, const double* foo2, const double* fvv1,
                    const double* fvv2, double shift, int64_t no1, int64_t no2, int64_t nv1, int64_t nv2) {
  // A running offset replaces at2 because the two virtual or the two occupied extents may differ.
  // It matches the storage only while the loops nest as j, i, b, a with a innermost.
  int64_t e = 0;
  for (int64_t j = 0; j < no2; ++j)
    for (int64_t i = 0; i < no1; ++i) {
      const double fij = foo1[i * (no1 + 1)] + foo2[j * (no2 + 1)];
      for (int64_t b = 0; b < nv2; ++b) {
        const double fb = fvv2[b * (nv2 + 1)];
        for (int64_t a = 0; a < nv1; ++a, ++e) T2[e] += R2[e] / (fij - fvv1[a * (nv1 + 1)] - fb + shift);
      }
    }
}

}  // namespace

void gk_s_amp_t1_update(double* T1, const double* R1, const double* Foo, const double* Fvv, double shift,
                        int No, int Nv) {
  t1_update(T1, R1, Foo, Fvv, shift, No, Nv);
}

void gk_r_amp_t1_update(double* T1, const double* R1, const double* Foo, const double* Fvv, double shift,
                        int No, int Nv) {
  t1_update(T1, R1, Foo, Fvv, shift, No, Nv);
}

void gk_u_amp_t1_update(double* T1a, double* T1b, const double* R1a, const double* R1b, const double* Fooa,
                        const double* Foob, const double* Fvva, const double* Fvvb, double shift, int Noa,
                        int Nob, int Nva, int Nvb) {
  // The two spins are stepped independently, each with its own extents and diagonals.
  t1_update(T1a, R1a, Fooa, Fvva, shift, Noa, Nva);
  t1_update(T1b, R1b, Foob, Fvvb, shift, Nob, Nvb);
}

void gk_s_amp_t2_update(double* T2, const double* R2, const double* Foo, const double* Fvv, double shift,
                        int No, int Nv) {
  const int64_t no = No, nv = Nv;
  // Only i <= j and a <= b are stepped, and each new value goes to gk_signed_fill_r2 with its
  // indices. R2 is therefore read at these ordered elements alone; whatever its other elements
  // hold has no effect.
  for (int64_t j = 0; j < no; ++j)
    for (int64_t i = 0; i <= j; ++i) {
      const double fij = Foo[i * (no + 1)] + Foo[j * (no + 1)];
      for (int64_t b = 0; b < nv; ++b) {
        const double fb = Fvv[b * (nv + 1)];
        for (int64_t a = 0; a <= b; ++a) {
          const int64_t abij = at2(a, b, i, j, nv, no);
          gk_signed_fill_r2(T2, a, b, i, j, no, nv, T2[abij] + R2[abij] / (fij - Fvv[a * (nv + 1)] - fb + shift));
        }
      }
    }
}

void gk_s_amp_t2_subspace_add(double* large, double* small, int No, int Nv, int Nu, int mode) {
  // Nu becomes the virtual extent of the smaller array, and mode picks the direction of the
  // addition.
  gk_s_amp_t2_block_add(large, small, No, Nv, Nu, mode);
}

void gk_r_amp_t2_update(double* T2, const double* R2, const double* Foo, const double* Fvv, double shift,
                        int No, int Nv) {
  // Every element is stepped on its own, with no symmetrization afterwards. The partners (a,b,i,j)
  // and (b,a,j,i) subtract their virtual energies in opposite order, so they can differ in the
  // last bits even for a symmetric residual.
  t2_update_full(T2, R2, Foo, Foo, Fvv, Fvv, shift, No, No, Nv, Nv);
}

void gk_u_amp_t2_update(double* T2aa, double* T2bb, double* T2ab, const double* R2aa, const double* R2bb,
                        const double* R2ab, const double* Fooa, const double* Foob, const double* Fvva,
                        const double* Fvvb, double shift, int Noa, int Nob, int Nva, int Nvb) {
  t2_update_full(T2aa, R2aa, Fooa, Fooa, Fvva, Fvva, shift, Noa, Noa, Nva, Nva);
  t2_update_full(T2bb, R2bb, Foob, Foob, Fvvb, Fvvb, shift, Nob, Nob, Nvb, Nvb);
  t2_update_full(T2ab, R2ab, Fooa, Foob, Fvva, Fvvb, shift, Noa, Nob, Nva, Nvb);
  // The same-spin blocks were stepped element by element, so antisymmetry is imposed after the
  // update. The mixed block pairs indices of different spins and has no such symmetry to restore.
  gk_s_amp_t2_antisymmetrize(T2aa, Noa, Nva);
  gk_s_amp_t2_antisymmetrize(T2bb, Nob, Nvb);
}

void gk_r_amp_t1_dot(const double* X, const double* Y, double* out, int No, int Nv) {
  double s = 0.0;
  // Widened before the multiplication, so that the product is not formed in 32 bits.
  const int64_t n = int64_t{No} * Nv;
  for (int64_t k = 0; k < n; ++k) s += 2.0 * X[k] * Y[k];
  *out = s;
}

void gk_r_amp_dot(const double* X, const double* Y, double* out, int64_t n) {
  double s = 0.0;
  for (int64_t k = 0; k < n; ++k) s += X[k] * Y[k];
  *out = s;
}

void gk_r_amp_t2_energy(const double* X, const double* Y, double* out, int No, int Nv) {
  const int64_t no = No, nv = Nv;
  double s = 0.0;
  for (int64_t j = 0; j < no; ++j)
    for (int64_t i = 0; i < no; ++i)
      for (int64_t b = 0; b < nv; ++b) {
        // The direct term runs contiguously from e, while the exchanged one, with a and b swapped,
        // strides by nv.
        const int64_t e = at2(0, b, i, j, nv, no);
        for (int64_t a = 0; a < nv; ++a) s += (2.0 * X[e + a] - X[at2(b, a, i, j, nv, no)]) * Y[e + a];
      }
  *out = s;
}

void gk_r_ip_x2_dot(const double* X, const double* Y, double* out, int No, int Nv) {
  const int64_t no = No, nv = Nv;
  double s = 0.0;
  for (int64_t j = 0; j < no; ++j)
    for (int64_t i = 0; i < no; ++i) {
      // These arrays have one virtual and two occupied indices, so the exchange term swaps i and j
      // and stays contiguous in a.
      const double* x = X + nv * (i + no * j);
      const double* xt = X + nv * (j + no * i);
      const double* y = Y + nv * (i + no * j);
      for (int64_t a = 0; a < nv; ++a) s += (2.0 * x[a] - xt[a]) * y[a];
    }
  *out = s;
}

void gk_r_ip_x1_dot(const double* X, const double* Y, double* out, int No) {
  double s = 0.0;
  for (int64_t i = 0; i < No; ++i) s += X[i] * Y[i];
  *out = s;
}

void gk_r_amp_t2_diagonal_sum(const double* X, const double* Foo, const double* Fvv, double* out, int No, int Nv) {
  const int64_t no = No, nv = Nv;
  double s = 0.0;
  // Only elements with a = b and i = j enter. The denominator is a single occupied minus virtual
  // difference, neither doubled nor shifted.
  for (int64_t i = 0; i < no; ++i)
    for (int64_t a = 0; a < nv; ++a) s += X[at2(a, a, i, i, nv, no)] / (Foo[i * (no + 1)] - Fvv[a * (nv + 1)]);
  *out = s;
}

void gk_r_amp_t2_symmetrize(double* T2, int No, int Nv) {
  // The partner of (a,b,i,j) is (b,a,j,i): the compound indices ai = a + Nv i
  // and bj = b + Nv j exchanged. Each pair is visited once (ai < bj); the
  // elements with ai = bj are their own partners.
  const int64_t no = No, nv = Nv;
  // The bound on a enforces ai < bj: for i < j any a qualifies, since ai < Nv j, while for i = j
  // only a < b does.
  for (int64_t j = 0; j < no; ++j)
    for (int64_t b = 0; b < nv; ++b)
      for (int64_t i = 0; i <= j; ++i)
        for (int64_t a = 0; a < (i == j ? b : nv); ++a) {
          double& x = T2[at2(a, b, i, j, nv, no)];
          double& y = T2[at2(b, a, j, i, nv, no)];
          const double m = 0.5 * (x + y);
          x = m;
          y = m;
        }
}

void gk_s_amp_t2_antisymmetrize(double* T2, int No, int Nv) {
  const int64_t no = No, nv = Nv;
  for (int64_t j = 0; j < no; ++j)
    for (int64_t i = 0; i <= j; ++i)
      for (int64_t b = 0; b < nv; ++b)
        for (int64_t a = 0; a <= b; ++a) {
          const int64_t p = at2(a, b, i, j, nv, no), q = at2(b, a, i, j, nv, no);
          const int64_t r = at2(a, b, j, i, nv, no), s = at2(b, a, j, i, nv, no);
          // Projects the four permutations onto their antisymmetric part. Values 4, 0, 0, 0 at p,
          // q, r, s become 1, -1, -1, 1, and an already antisymmetric set keeps its values up to
          // rounding.
          double x = 0.25 * (T2[p] - T2[q] - T2[r] + T2[s]);
          // With a repeated index some of the four positions coincide. For i = j the sum can leave
          // a rounding remainder, which would then be stored with conflicting signs, so zero is
          // set outright.
          if (a == b || i == j) x = 0.0;
          T2[p] = x;
          T2[q] = -x;
          T2[r] = -x;
          T2[s] = x;
        }
}

double gk_s_amp_t2_antisymmetry_error(const double* T2, int No, int Nv) {
  const int64_t no = No, nv = Nv;
  double e = 0.0;
  for (int64_t j = 0; j < no; ++j)
    for (int64_t i = 0; i < no; ++i)
      for (int64_t b = 0; b < nv; ++b)
        for (int64_t a = 0; a < nv; ++a) {
          const double x = T2[at2(a, b, i, j, nv, no)];
          // At a = b, or i = j below, an element is its own partner and contributes twice its
          // magnitude, so nonzero repeated-index elements count as error too.
          e = std::max(e, std::fabs(x + T2[at2(b, a, i, j, nv, no)]));
          e = std::max(e, std::fabs(x + T2[at2(a, b, j, i, nv, no)]));
        }
  return e;
}

void gk_s_amp_t2_block_add(double* big, double* small, int No, int NvBig, int NvSmall, int flag) {
  const int64_t no = No, nb = NvBig, ns = NvSmall;
  for (int64_t j = 0; j < no; ++j)
    for (int64_t i = 0; i < no; ++i)
      for (int64_t b = 0; b < ns; ++b) {
        // Both pointers address the same (b,i,j) but with their own virtual extents: for nb = 5,
        // ns = 3, b = 1 and i = j = 0 the offsets are 5 and 3. The small array matches the first
        // ns virtuals of the big one, which requires ns <= nb.
        double* B = big + at2(0, b, i, j, nb, no);
        double* S = small + at2(0, b, i, j, ns, no);
        if (flag <= 0)
          for (int64_t a = 0; a < ns; ++a) B[a] += S[a];
        else
          for (int64_t a = 0; a < ns; ++a) S[a] += B[a];
      }
}

void gk_r_amp_t2_pack(double* P, const double* X, int No, int Nv) {
  const int64_t no = No, nv = Nv;
  for (int64_t j = 0; j < no; ++j)
    for (int64_t b = 0; b < nv; ++b) {
      const int64_t bj = b + nv * j;
      // Row bj of a lower triangle holds bj + 1 values. With nv = 3, b = 1, j = 1, bj is 4 and the
      // row fills P[10] to P[14]. The whole triangle takes N (N + 1) / 2 doubles, N = No Nv.
      double* row = P + bj * (bj + 1) / 2;
      for (int64_t i = 0; i <= j; ++i)
        for (int64_t a = 0; a < nv; ++a) {
          const int64_t ai = a + nv * i;
          // Reached only for i = j, where larger a would pass the diagonal. The partners beyond it
          // are not read, so packing keeps all of X only if X is symmetric under the pair
          // exchange.
          if (ai > bj) break;
          row[ai] = X[at2(a, b, i, j, nv, no)];
        }
    }
}

void gk_r_amp_t2_unpack(double* X, const double* P, int No, int Nv) {
  const int64_t no = No, nv = Nv;
  for (int64_t j = 0; j < no; ++j)
    for (int64_t b = 0; b < nv; ++b) {
      const int64_t bj = b + nv * j;
      const double* row = P + bj * (bj + 1) / 2;
      for (int64_t i = 0; i <= j; ++i)
        for (int64_t a = 0; a < nv; ++a) {
          const int64_t ai = a + nv * i;
          if (ai > bj) break;
          // Both partners get the same value, so X comes out exactly symmetric and fully
          // overwritten; at ai = bj the two writes hit one element.
          X[at2(a, b, i, j, nv, no)] = row[ai];
          X[at2(b, a, j, i, nv, no)] = row[ai];
        }
    }
}

}  // namespace kelvane
