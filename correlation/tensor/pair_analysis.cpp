// Orbital moments, orbital polarisabilities and the pair-energy table of the
// local doubles methods.
#include "correlation/tensor/pair_analysis.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/tensor/frame.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// Both n and first count doubles; the record layer takes bytes, hence the factors of 8. A count of
// zero or less skips the read and still returns one element, so data() stays usable.
Vec read_doubles(const char* name, int64_t n, int64_t first = 0) {
  Vec v(static_cast<size_t>(n > 0 ? n : 1));
  if (n > 0) rec_read(name, 8 * first, v.data(), 8 * n);
  return v;
}

// Expands a row-wise packed lower triangle into a full symmetric matrix. Entry (i, j) with j <= i
// sits at i(i+1)/2 + j, so p[4] fills both (2,1) and (1,2).
Vec unpacked(const double* p, int64_t N) {
  Vec M(static_cast<size_t>(N * N));
  for (int64_t i = 0, k = 0; i < N; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k) M[i + N * j] = M[j + N * i] = p[k];
  return M;
}

// Z (r x c) = A^T X B for column-major A (N x r), X (N x N), B (N x c): the
// master's arrays, collective multiplies.
void sandwich(const Vec& A, const Vec& X, const Vec& B, Vec& Z, int32_t N, int32_t r, int32_t c) {
  const bool master = run_state.master != 0;
  // Other ranks hold one-element placeholders, but they must still make both multiply calls below,
  // in the same order as the master.
  Vec XB(master ? static_cast<size_t>(int64_t{N} * c) : 1);
  Z.assign(master ? static_cast<size_t>(int64_t{r} * c) : 1, 0.0);
  la_matrix_multiply(X.data(), B.data(), XB.data(), N, N, c, 1, 1, 1, 1.0, 0.0);
  la_matrix_multiply(A.data(), XB.data(), Z.data(), r, N, c, -1, 1, 1, 1.0, 0.0);
}

}  // namespace

// Takes the diagonal of C^T X C for K packed operators and count orbitals starting at column
// first. All ranks must call it with the same K, since each pass enters the collective multiplies.
void ten_orbital_expectation_values(const char* X, const char* C, const char* out, int32_t first,
                                    int32_t count, int32_t N, int32_t K) {
  const bool master = run_state.master != 0;
  const int64_t packed = int64_t{N} * (N + 1) / 2;
  Vec Cb = master ? read_doubles(C, int64_t{N} * count, int64_t{N} * first) : Vec(1);
  Vec v(master ? static_cast<size_t>(int64_t{K} * count) : 1, 0.0), Xk(1), Z;
  for (int32_t k = 0; k < K; ++k) {
    if (master) Xk = unpacked(read_doubles(X, packed, packed * k).data(), N);
    sandwich(Cb, Xk, Cb, Z, N, count, count);
    // Stepping by count + 1 walks the diagonal: for count = 3 it picks Z[0], Z[4] and Z[8]. The
    // operator index runs fastest in v, so each orbital's K values are contiguous.
    if (master)
      for (int64_t j = 0; j < count; ++j) v[j * K + k] = Z[j * (count + 1)];
  }
  if (master) {
    if (count > 0) rec_write(out, 0, v.data(), 8 * int64_t{K} * count);
    std::printf("xo:\n");
    vec_print_matrix(v.data(), K, count, 0);
  }
}

void ten_orbital_polarizabilities(const char* A, const char* eo, const char* e, const char* X,
                                  const char* Co, const char* Cv, int32_t N, int32_t Nc,
                                  int32_t No) {
  const bool master = run_state.master != 0;
  // Columns are ordered Nc, then No, then Nv. With N = 10, Nc = 2 and No = 3, Nv is 5 and its
  // block starts at column 5.
  const int32_t Nv = N - Nc - No;
  const int64_t packed = int64_t{N} * (N + 1) / 2;
  Vec O = master ? read_doubles(Co, int64_t{N} * No, int64_t{N} * Nc) : Vec(1);
  Vec V = master ? read_doubles(Cv, int64_t{N} * Nv, int64_t{N} * (Nc + No)) : Vec(1);
  Vec R[3], Q[3];
  Vec Xk(1);
  for (int k = 0; k < 3; ++k) {
    if (master) Xk = unpacked(read_doubles(X, packed, packed * k).data(), N);
    sandwich(V, Xk, O, R[k], N, Nv, No);
  }
  // The collective work ends here; the rest runs on the master alone.
  if (!master) return;
  // The two energy records are indexed differently: eo starts at the first of the No orbitals,
  // while e spans all columns and needs the Nc + No offset.
  const Vec o = read_doubles(eo, No), ev = read_doubles(e, Nv, Nc + No);
  for (int k = 0; k < 3; ++k) {
    Q[k] = R[k];
    for (int64_t i = 0; i < No; ++i)
      for (int64_t a = 0; a < Nv; ++a) Q[k][a + Nv * i] /= ev[a] - o[i];
  }
  auto dot = [&](const Vec& x, const Vec& y, int64_t i) {
    double s = 0.0;
    for (int64_t a = 0; a < Nv; ++a) s += x[a + Nv * i] * y[a + Nv * i];
    return s;
  };
  // Six tensor elements per orbital come first, then one b per orbital: with No = 4, b of orbital
  // 1 is at index 25. ten_print_pair_energies relies on this layout.
  Vec out(static_cast<size_t>(7 * int64_t{No}) + 1, 0.0);
  for (int64_t i = 0; i < No; ++i) {
    double* al = out.data() + 6 * i;
    // Packed order is xx, xy, yy, xz, yz, zz, so the diagonal is at 0, 2 and 5. One triangle
    // suffices because R and Q differ only by a denominator common to all three components.
    al[0] = dot(R[0], Q[0], i);
    al[1] = dot(R[0], Q[1], i);
    al[2] = dot(R[1], Q[1], i);
    al[3] = dot(R[0], Q[2], i);
    al[4] = dot(R[1], Q[2], i);
    al[5] = dot(R[2], Q[2], i);
    // Sum of R^2/gap over sum of R^2/gap^2, a weighted mean gap: a single virtual with gap 0.5
    // gives b = 0.5.
    const double b = (al[0] + al[2] + al[5]) / (dot(Q[0], Q[0], i) + dot(Q[1], Q[1], i) + dot(Q[2], Q[2], i));
    out[6 * No + i] = b;
    std::printf("b(%d)=%12.8lf\n", static_cast<int>(i), b);
    vec_print_matrix(al, 3, 0, 0);
  }
  if (No > 0) rec_write(A, 0, out.data(), 8 * 7 * int64_t{No});
}

void ten_pair_energies(const char* T, const char* K, const char* E, int32_t No, int32_t Nv) {
  using namespace tensor;
  const int64_t B = int64_t{Nv} * Nv, S = B * No;
  Vec e(static_cast<size_t>(int64_t{No} * No) + 1, 0.0), t(static_cast<size_t>(S) + 1), k(static_cast<size_t>(S) + 1);
  for (int32_t i = 0; i < No; ++i) {
    // Rows of other ranks stay zero in e, which lets the final summation assemble the table.
    if (!owns(i)) continue;
    read_slice(T, t.data(), S, i);
    read_slice(K, k.data(), S, i);
    for (int32_t j = 0; j < No; ++j) {
      const double* tb = t.data() + B * j;
      const double* kb = k.data() + B * j;
      double sum = 0.0;
      for (int64_t a = 0; a < Nv; ++a)
        for (int64_t b = 0; b < Nv; ++b) sum += tb[a * Nv + b] * (2.0 * kb[a * Nv + b] - kb[b * Nv + a]);
      e[static_cast<size_t>(int64_t{i} * No + j)] = sum;
    }
  }
  // Must be reached by every rank, including one that owns no i.
  sum_onto(e.data(), int64_t{No} * No, 0);
  if (master() && No > 0) rec_write(E, 0, e.data(), 8 * int64_t{No} * No);
}

void ten_print_pair_energies(const char* E, const char* moments, const char* A, int32_t n) {
  if (!run_state.master) return;
  const Vec e = read_doubles(E, int64_t{n} * n), x = read_doubles(moments, 9 * int64_t{n}),
            a = read_doubles(A, 7 * int64_t{n});
  // Spread tensor trace q = <r^2> - |<r>|^2.
  auto q = [&](int64_t i) {
    // Nine moments per orbital: the first three are the centre, the next three the second moments
    // whose sum is <r^2>.
    const double* m = x.data() + 9 * i;
    return (m[3] - m[0] * m[0]) + (m[4] - m[1] * m[1]) + (m[5] - m[2] * m[2]);
  };
  std::printf("  i  j   E            E*r^6        E*r^6/a      r          a*a         b         q          q      \n");
  for (int64_t i = 1; i < n; ++i)
    for (int64_t j = 0; j < i; ++j) {
      const double* ci = x.data() + 9 * i;
      const double* cj = x.data() + 9 * j;
      const double dx = ci[0] - cj[0], dy = ci[1] - cj[1], dz = ci[2] - cj[2];
      const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
      // Drops close pairs, including those with coinciding centres.
      if (r < 2.0) continue;
      const double* ai = a.data() + 6 * i;
      const double* aj = a.data() + 6 * j;
      // Full contraction of two symmetric tensors; off-diagonal elements are stored once, so they
      // count twice. Two unit tensors give 3.
      const double aa = ai[0] * aj[0] + ai[2] * aj[2] + ai[5] * aj[5] +
                        2.0 * (ai[1] * aj[1] + ai[3] * aj[3] + ai[4] * aj[4]);
      const double b = std::sqrt(a[6 * n + i] * a[6 * n + j]);
      // An energy decaying as r^-6 shows up as a constant E*r^6 column.
      const double Eij = e[i * n + j], r6 = std::pow(r, 6);
      // Indices are printed from one, smaller first, and the q columns follow that order.
      std::printf(" %2d %2d %11.8lf %12.8lf %12.8lf %10.6lf %10.6lf %10.6lf %10.6lf %10.6lf\n",
                  static_cast<int>(j + 1), static_cast<int>(i + 1), Eij, Eij * r6, Eij * r6 / aa, r, aa, b, q(j),
                  q(i));
    }
  std::fflush(stdout);
}

}  // namespace kelvane
