// Matrix-vector products, rank updates and packed-matrix utilities, checked
// against dense reference arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "linalg/packed.h"
#include "linalg/vector.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;
using CPacked = std::complex<double>;

// Maps (i, j) and (j, i) to the same slot of the packed lower triangle: (2, 1) and (1, 2) both
// give 3 + 1 = 4.
int tri_packed(int i, int j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

// Gives repeatable test data; the sine varies the signs and the slope 0.1 k keeps the values from
// merely oscillating, while different shifts give different vectors.
Vec sample(int n, double shift) {
  Vec v(n);
  for (int k = 0; k < n; ++k) v[k] = std::sin(1.3 * k + shift) + 0.1 * k;
  return v;
}

Vec dense_of_packed(const Vec& P, int n) {
  Vec D(n * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) D[i * n + j] = P[tri_packed(i, j)];
  return D;
}

TEST(MatrixVector, AllLayoutsAgreeWithDenseProducts) {
  const int m = 5, n = 3;
  // The two dense layouts read just the first n = 3 entries of x; the packed product further down
  // uses all five.
  const Vec A = sample(m * n, 0.2), x = sample(5, 1.0), y0 = sample(5, 2.0);
  const double alpha = 0.7, beta = -1.5;
  // -1: A holds m rows of n; y(m) = beta y + alpha A x.
  Vec y = y0;
  vec_matrix_vector(A.data(), x.data(), y.data(), m, n, -1, alpha, beta);
  for (int i = 0; i < m; ++i) {
    double s = 0;
    for (int k = 0; k < n; ++k) s += A[i * n + k] * x[k];
    EXPECT_NEAR(y[i], beta * y0[i] + alpha * s, 1e-14);
  }
  // 1: A holds n rows of m; y(m) = beta y + alpha A^T x.
  y = y0;
  // The same 15 numbers are now read as 3 rows of 5, so element (k, i) is at k * m + i.
  vec_matrix_vector(A.data(), x.data(), y.data(), m, n, 1, alpha, beta);
  for (int i = 0; i < m; ++i) {
    double s = 0;
    for (int k = 0; k < n; ++k) s += A[k * m + i] * x[k];
    EXPECT_NEAR(y[i], beta * y0[i] + alpha * s, 1e-14);
  }
  // 0: packed symmetric m x m.
  const Vec P = sample(m * (m + 1) / 2, 0.5), D = dense_of_packed(P, m);
  y = y0;
  vec_matrix_vector(P.data(), x.data(), y.data(), m, m, 0, alpha, beta);
  for (int i = 0; i < m; ++i) {
    double s = 0;
    for (int k = 0; k < m; ++k) s += D[i * m + k] * x[k];
    EXPECT_NEAR(y[i], beta * y0[i] + alpha * s, 1e-14);
  }
}

TEST(MatrixVector, BetaZeroClearsNaNAndOneByOnePacked) {
  const double A = 3, x = 2;
  // With beta 0 the old y must be overwritten, not multiplied, because 0 * NaN is still NaN.
  double y = std::nan("");
  vec_matrix_vector(&A, &x, &y, 1, 1, 0, 0.5, 0.0);
  EXPECT_EQ(y, 0.5 * (3.0 * 2.0));
  y = 4;
  vec_matrix_vector(&A, &x, &y, 1, 1, 0, 0.5, 2.0);
  EXPECT_EQ(y, 2.0 * 4 + 0.5 * 6);
}

TEST(RankUpdate, LayoutsFollowTheirFormulas) {
  const int m = 3, n = 2;
  const Vec x = sample(3, 0.1), y = sample(3, 0.9), A0 = sample(m * n, 1.7);
  const double alpha = 0.4, beta = 2.0;
  Vec A = A0;  // 1: n rows of m, row i += alpha y_i x
  vec_rank_update(A.data(), x.data(), y.data(), m, n, 1, alpha, beta);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) EXPECT_NEAR(A[i * m + j], beta * A0[i * m + j] + alpha * y[i] * x[j], 1e-15);
  A = A0;  // -1: m rows of n, row i += alpha x_i y
  vec_rank_update(A.data(), x.data(), y.data(), m, n, -1, alpha, beta);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) EXPECT_NEAR(A[i * n + j], beta * A0[i * n + j] + alpha * x[i] * y[j], 1e-15);
  // The half-sum keeps the update symmetric. On the diagonal both products are equal, so the
  // element gains the full alpha x_i y_i.
  Vec P = sample(6, 0.3);  // 0: packed, (alpha/2)(x y^T + y x^T)
  const Vec P0 = P;
  vec_rank_update(P.data(), x.data(), y.data(), m, m, 0, alpha, beta);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j <= i; ++j)
      EXPECT_NEAR(P[tri_packed(i, j)], beta * P0[tri_packed(i, j)] + alpha / 2 * (x[i] * y[j] + y[i] * x[j]), 1e-15);
  A = A0;
  // Layout 2 is none of the three handled codes, so A must stay bit for bit the same; not even
  // beta is applied.
  vec_rank_update(A.data(), x.data(), y.data(), m, n, 2, alpha, beta);
  EXPECT_EQ(A, A0);
}

// Dense Hermitian H with lower triangle S (H_ik = S_ik for k <= i).
std::vector<CPacked> hermitian_of_packed(const Vec& S, int n) {
  std::vector<CPacked> H(n * n);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k <= i; ++k) {
      const CPacked s(S[2 * tri_packed(i, k)], S[2 * tri_packed(i, k) + 1]);
      // For i == k both assignments hit the same slot, so the conjugate is written first and the
      // stored value then replaces it. In the other order the diagonal would be conjugated and the
      // expected matrix-vector products would change.
      H[k * n + i] = std::conj(s);
      H[i * n + k] = s;  // the diagonal keeps its stored (not necessarily real) value
    }
  return H;
}

TEST(MatrixVectorHermitian, PackedComputesConjugateOfStoredHermitian) {
  const int m = 4;
  // Complex numbers are interleaved (real, imaginary) pairs: 2 * 10 doubles hold the 10 packed
  // elements of a 4 x 4 triangle, and 8 doubles a vector of 4.
  const Vec S = sample(2 * 10, 0.4), x = sample(8, 1.1), y0 = sample(8, 0.6);
  const double alpha[2] = {0.3, -0.8}, beta = 0.5;
  const auto H = hermitian_of_packed(S, m);
  Vec y = y0;
  vec_matrix_vector_hermitian(S.data(), x.data(), y.data(), m, m, 0, alpha, beta);
  for (int i = 0; i < m; ++i) {
    CPacked s = 0;
    for (int k = 0; k < m; ++k) s += std::conj(H[i * m + k]) * CPacked(x[2 * k], x[2 * k + 1]);
    const CPacked expect = beta * CPacked(y0[2 * i], y0[2 * i + 1]) + CPacked(alpha[0], alpha[1]) * s;
    EXPECT_NEAR(y[2 * i], expect.real(), 1e-14);
    EXPECT_NEAR(y[2 * i + 1], expect.imag(), 1e-14);
  }
  // Dense layouts: -1 conjugates the rows, +1 applies the transpose unconjugated.
  const int n = 2;
  const Vec A = sample(2 * m * n, 2.2);
  for (int layout : {-1, 1}) {
    y = y0;
    vec_matrix_vector_hermitian(A.data(), x.data(), y.data(), m, n, layout, alpha, beta);
    for (int i = 0; i < m; ++i) {
      CPacked s = 0;
      for (int k = 0; k < n; ++k) {
        // For i = 1, k = 1 the element index is 1 * 2 + 1 = 3 in rows of n, but 1 * 4 + 1 = 5 in
        // rows of m.
        const int at = layout < 0 ? i * n + k : k * m + i;
        const CPacked a(A[2 * at], A[2 * at + 1]);
        s += (layout < 0 ? std::conj(a) : a) * CPacked(x[2 * k], x[2 * k + 1]);
      }
      const CPacked expect = beta * CPacked(y0[2 * i], y0[2 * i + 1]) + CPacked(alpha[0], alpha[1]) * s;
      EXPECT_NEAR(y[2 * i], expect.real(), 1e-14) << layout;
      EXPECT_NEAR(y[2 * i + 1], expect.imag(), 1e-14) << layout;
    }
  }
}

TEST(RankUpdateHermitian, PackedAddsConjugatedHalfSums) {
  const int m = 3;
  Vec S = sample(12, 0.8);
  const Vec S0 = S, x = sample(6, 0.2), y = sample(6, 1.4);
  const double alpha[2] = {0.6, 0.2}, beta = 0.25;
  vec_rank_update_hermitian(S.data(), x.data(), y.data(), m, m, 0, alpha, beta);
  const CPacked h = CPacked(alpha[0], alpha[1]) / 2.0;
  for (int i = 0; i < m; ++i)
    for (int k = 0; k <= i; ++k) {
      const CPacked xi(x[2 * i], x[2 * i + 1]), yi(y[2 * i], y[2 * i + 1]);
      const CPacked xk(x[2 * k], x[2 * k + 1]), yk(y[2 * k], y[2 * k + 1]);
      // On the diagonal the two products are conjugates of each other, so they add up to alpha
      // Re(conj(x_i) y_i). That is real for a real alpha, but not for the complex one used here.
      const CPacked e = beta * CPacked(S0[2 * tri_packed(i, k)], S0[2 * tri_packed(i, k) + 1]) + h * std::conj(yi) * xk +
                  h * std::conj(xi) * yk;
      EXPECT_NEAR(S[2 * tri_packed(i, k)], e.real(), 1e-15);
      EXPECT_NEAR(S[2 * tri_packed(i, k) + 1], e.imag(), 1e-15);
    }
  // Layout -1: row i = beta row i + (alpha conj(x_i)) y.
  Vec A = sample(2 * 3 * 2, 0.1);
  const Vec A0 = A;
  vec_rank_update_hermitian(A.data(), x.data(), y.data(), 3, 2, -1, alpha, beta);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) {
      const CPacked e = beta * CPacked(A0[2 * (i * 2 + j)], A0[2 * (i * 2 + j) + 1]) +
                  CPacked(alpha[0], alpha[1]) * std::conj(CPacked(x[2 * i], x[2 * i + 1])) * CPacked(y[2 * j], y[2 * j + 1]);
      EXPECT_NEAR(A[2 * (i * 2 + j)], e.real(), 1e-15);
      EXPECT_NEAR(A[2 * (i * 2 + j) + 1], e.imag(), 1e-15);
    }
}

TEST(MatrixCombinations, TransposedAndAdjointInPlace) {
  const int n = 3;
  Vec A = sample(9, 0.3);
  const Vec A0 = A;
  // Output and input are the same array, so elements (i, j) and (j, i) must both be read before
  // either is written; otherwise the second would be built from the already changed first. The
  // diagonal becomes exactly 0.
  vec_add_transposed(A.data(), A.data(), 1.0, -1.0, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) EXPECT_EQ(A[i * n + j], A0[i * n + j] - A0[j * n + i]);
  Vec NaNs(9, std::nan(""));
  // A zero first factor must discard the old contents, here NaN, instead of scaling them.
  vec_add_transposed(NaNs.data(), A0.data(), 0.0, 2.0, n);
  EXPECT_EQ(NaNs[1], A0[3] * 2.0);
  Vec Z = sample(18, 0.7);
  const Vec Z0 = Z;
  // The adjoint transposes and flips the sign of the imaginary part, which is why the imaginary
  // check below subtracts while the real one adds.
  vec_add_adjoint(Z.data(), Z.data(), 0.5, 1.0, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      EXPECT_EQ(Z[2 * (i * n + j)], 0.5 * Z0[2 * (i * n + j)] + Z0[2 * (j * n + i)]);
      EXPECT_EQ(Z[2 * (i * n + j) + 1], 0.5 * Z0[2 * (i * n + j) + 1] - Z0[2 * (j * n + i) + 1]);
    }
}

TEST(MatrixCombinations, SymmetricConversionsScatterAndSubblocks) {
  const int n = 3;
  const Vec P = sample(6, 0.2), B = sample(9, 1.2);
  Vec D(9, 1.0);
  // Code 1 adds a packed source to a dense target, so both (i, j) and (j, i) receive the full
  // factor 2.
  vec_add_symmetric_converted(D.data(), P.data(), 2.0, n, 1);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) EXPECT_EQ(D[i * n + j], 1.0 + 2.0 * P[tri_packed(i, j)]);
  Vec Q(6, 0.0);
  vec_add_symmetric_converted(Q.data(), B.data(), 2.0, n, 0);
  // Code 0 goes from dense to packed and adds factor / 2 times the sum of the mirrored elements:
  // (2, 1) is B[7], (1, 2) is B[5], and 2 / 2 = 1.
  EXPECT_EQ(Q[tri_packed(2, 1)], 1.0 * (B[7] + B[5]));
  // Scatter a 2 x 2 packed block onto indices (3, 1) of a 4 x 4 packed matrix.
  Vec big(10, 0.0);
  const int32_t index[2] = {3, 1};
  const Vec small = {1, 2, 3};
  // The index list need not be sorted. The block element (1, 0) = 2 lands on (1, 3), which packed
  // storage keeps at (3, 1), giving 10 * 2 = 20.
  vec_packed_scatter_add(big.data(), small.data(), index, 10.0, 2);
  EXPECT_EQ(big[tri_packed(3, 3)], 10);
  EXPECT_EQ(big[tri_packed(3, 1)], 20);
  EXPECT_EQ(big[tri_packed(1, 1)], 30);
  Vec sub(3);
  Vec whole = sample(10, 0.0);
  vec_packed_subblock_copy(whole.data(), sub.data(), 2, 2, 1);
  EXPECT_EQ(sub, (Vec{whole[tri_packed(2, 2)], whole[tri_packed(3, 2)], whole[tri_packed(3, 3)]}));
  const Vec ones(3, 1.0);
  // The last argument sets the direction: 1 copied the block at index 2 out of the matrix, 0
  // writes a block into it, here covering (1, 1), (2, 1) and (2, 2).
  vec_packed_subblock_copy(whole.data(), const_cast<double*>(ones.data()), 1, 2, 0);
  EXPECT_EQ(whole[tri_packed(2, 1)], 1.0);
  EXPECT_EQ(whole[tri_packed(2, 2)], 1.0);
}

TEST(Traces, ProductsAgreeWithDenseTraces) {
  const int n = 4;
  const Vec A = sample(10, 0.1), B = sample(10, 0.9), G = sample(16, 0.5);
  const Vec DA = dense_of_packed(A, n), DB = dense_of_packed(B, n);
  double t00 = 0, t01 = 0, t11 = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      t00 += DA[i * n + j] * DB[j * n + i];
      t01 += DA[i * n + j] * G[j * n + i];
      t11 += G[i * n + j] * DB[j * n + i];
    }
  EXPECT_NEAR(vec_trace_product(A.data(), B.data(), n, 0, 0), t00, 1e-14);
  EXPECT_NEAR(vec_trace_product(A.data(), G.data(), n, 0, 1), t01, 1e-14);
  EXPECT_NEAR(vec_trace_product(G.data(), DB.data(), n, 1, 1), t11, 1e-14);
  // The two codes tell whether each operand is dense (1) or packed (0). Dense first with packed
  // second yields 0 instead of a trace, so a mixed pair has to be passed packed first.
  EXPECT_EQ(vec_trace_product(G.data(), A.data(), n, 1, 0), 0.0);
  // The brackets repeat a left-to-right summation, since an exact comparison depends on the order
  // of additions. Packed diagonal elements sit at 0, 2, 5 and 9.
  EXPECT_EQ(vec_trace(A.data(), n, 0), ((A[0] + A[2]) + A[5]) + A[9]);
  EXPECT_EQ(vec_trace(G.data(), n, 1), ((G[0] + G[5]) + G[10]) + G[15]);
  // Hermitian: Re trace(conj(H1) H2^T)... the stated sum over stored elements.
  const Vec S = sample(20, 0.3), T = sample(20, 1.9);
  const auto H1 = hermitian_of_packed(S, n), H2 = hermitian_of_packed(T, n);
  CPacked tr = 0;
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k) tr += std::conj(H1[i * n + k]) * H2[i * n + k];
  // Mirrored off-diagonal terms are conjugates of each other, so their imaginary parts cancel and
  // the real part is compared.
  EXPECT_NEAR(vec_trace_product_hermitian(S.data(), T.data(), n), tr.real(), 1e-14);
}

TEST(Traces, GershgorinBoundsEnclosePackedMatrix) {
  const Vec A = {4, 1, -5, 2, -1, 3};  // rows: 4 | 1 -5 | 2 -1 3
  // The off-diagonal entries of a row include those stored in later rows. The lower ends are 4 - 3
  // = 1, -5 - 2 = -7 and 3 - 3 = 0, with minimum -7; the upper ends are 7, -3 and 6, with maximum
  // 7.
  EXPECT_EQ(vec_gershgorin_lower(A.data(), 3), -5 - 1 - 1);
  EXPECT_EQ(vec_gershgorin_upper(A.data(), 3), 4 + 1 + 2);
  EXPECT_EQ(vec_gershgorin_lower(A.data(), 0), 0.0);
}

TEST(Diagonals, DenseAndPackedCodes) {
  Vec D(9, 0.0), P(6, 1.0), out(2);
  const Vec x = {1, 2};
  // Starts at diagonal index 1 and adds 3 * x, so D[4] gains 3 and D[8] gains 6. The last argument
  // is the row length of a dense matrix, or 0 for packed storage.
  vec_add_to_diagonal(D.data(), x.data(), 3.0, 1, 2, 3);
  EXPECT_EQ(D[4], 3);
  EXPECT_EQ(D[8], 6);
  vec_add_to_diagonal(P.data(), x.data(), 3.0, 1, 2, 0);
  vec_get_diagonal(P.data(), out.data(), 1, 2, 0);
  EXPECT_EQ(out, (Vec{4, 7}));
  vec_shift_diagonal(D.data(), 1.0, 3, 1);
  EXPECT_EQ(D[0], 1);
  vec_packed_shift_diagonal_range(P.data(), -1.0, 0, 1);
  EXPECT_EQ(P[0], 0);
  // Diagonal entry 7 doubles to 14, while the off-diagonal P[1] has to keep its 1.
  vec_packed_scale_diagonal(P.data(), 2.0, 3);
  EXPECT_EQ(P[5], 14);
  EXPECT_EQ(P[1], 1);
  vec_packed_zero_diagonal(P.data(), 3);
  EXPECT_EQ(P[2], 0);
  Vec U = {4, 1, 9}, d(2);
  // Returns d_i = 1 / sqrt(U_ii) and scales element (i, j) by d_i d_j: the diagonal becomes 1 and
  // the off-diagonal 1 * 1/2 * 1/3 = 1/6.
  vec_packed_unit_diagonal(U.data(), d.data(), 2);
  EXPECT_EQ(d, (Vec{0.5, std::sqrt(1.0 / 9)}));
  EXPECT_NEAR(U[1], 1.0 / 6, 1e-16);
  EXPECT_NEAR(U[2], 1.0, 1e-15);
}

TEST(RowsColumns, ScalingsAndPowers) {
  Vec A = {1, 2, 3, 4, 5, 6};
  const Vec d = {2, -3, 0.5};
  // A null source means plain scaling, A = d_i A. The next call passes a source and therefore adds
  // to A, so its column factors are 1 + d_j = 3, -2 and 1.5.
  vec_scale_rows(A.data(), nullptr, d.data(), 3, 2);
  EXPECT_EQ(A, (Vec{2, 4, 6, -12, -15, -18}));
  vec_scale_columns(A.data(), A.data(), d.data(), 3, 2);  // A += d_j A
  EXPECT_EQ(A, (Vec{6, -8, 9, -36, 30, -27}));
  Vec X(4, 1.0);
  const Vec p = {16, -81};
  // Code 2 scales row i by |p_i|^(-1/4): 16 gives 1/2 and -81 gives 1/3. Code 5 below multiplies
  // by p_i itself, sign included.
  vec_scale_rows_power(X.data(), p.data(), 2, 2, 2);
  EXPECT_EQ(X[1], 0.5);
  EXPECT_DOUBLE_EQ(X[2], 1.0 / 3);
  X.assign(4, 1.0);
  vec_scale_rows_power(X.data(), p.data(), 2, 2, 5);
  EXPECT_EQ(X, (Vec{16, 16, -81, -81}));
  Vec y(2, 1.0), z(3, 0.0);
  const Vec B = {1, 2, 3, 4, 5, 6};
  // The results are added to y, which starts at 1: 1 + 14 = 15 and 1 + 77 = 78.
  vec_add_row_dots(y.data(), B.data(), B.data(), 3, 2);
  EXPECT_EQ(y, (Vec{15, 78}));
  vec_add_column_products(z.data(), B.data(), B.data(), 3, 2);
  EXPECT_EQ(z, (Vec{17, 29, 45}));
  Vec P = {1, 1, 1};
  vec_packed_scale_by_vector(P.data(), d.data(), 2);
  EXPECT_EQ(P, (Vec{4, -6, 9}));
  P = {1, 1, 1};
  // Code 0 multiplies packed element (i, j) by d_i + d_j: 2 + 2, -3 + 2, -3 - 3. With code 1
  // below, the factor of a dense row is d_i alone.
  vec_scale_by_sums(P.data(), d.data(), 2, 2, 0);
  EXPECT_EQ(P, (Vec{4, -1, -6}));
  Vec R = {1, 1, 1, 1, 1, 1};
  vec_scale_by_sums(R.data(), d.data(), 3, 2, 1);
  EXPECT_EQ(R, (Vec{2, 2, 2, -3, -3, -3}));
  Vec Q(6, 1.0);
  vec_add_pair_sums(Q.data(), d.data(), d.data(), 3, 2, 0, 1.0);  // packed 3 x 3
  // Each element is 1 + d_i + d_j; (2, 0), for instance, is 1 + 0.5 + 2 = 3.5.
  EXPECT_EQ(Q, (Vec{5, 0, -5, 3.5, -1.5, 2}));
}

TEST(BlockAxpy, PackedBlocksByPosition) {
  const Vec B = {1, 2, 3, 4};  // 2 x 2
  Vec M(10, 0.0);
  // The 2 of B would fall on (1, 2), above the diagonal, and is skipped; adding it to its mirror
  // (2, 1) would give 5 instead of 3.
  vec_block_axpy(M.data(), B.data(), 1.0, 1, 1, 2, 2, 0);  // diagonal: lower triangle only
  EXPECT_EQ(M[tri_packed(1, 1)], 1);
  EXPECT_EQ(M[tri_packed(2, 1)], 3);
  EXPECT_EQ(M[tri_packed(2, 2)], 4);
  Vec L(10, 0.0);
  // The column offset comes before the row offset, so 0, 2 places the block below the diagonal.
  vec_block_axpy(L.data(), B.data(), 2.0, 0, 2, 2, 2, 0);  // rows 2-3, columns 0-1
  EXPECT_EQ(L[tri_packed(2, 0)], 2);
  EXPECT_EQ(L[tri_packed(3, 1)], 8);
  Vec U(10, 0.0);
  // The block lies wholly above the diagonal, so its elements go to their mirrored slots: B(0, 1)
  // = 2 belongs to (0, 3) and is stored at (3, 0).
  vec_block_axpy(U.data(), B.data(), 1.0, 2, 0, 2, 2, 0);  // rows 0-1, columns 2-3: transposed
  EXPECT_EQ(U[tri_packed(3, 0)], 2);
  EXPECT_EQ(U[tri_packed(2, 1)], 3);
  Vec D(12, 0.0);
  vec_block_axpy(D.data(), B.data(), 1.0, 1, 1, 2, 2, 4);
  EXPECT_EQ(D[1 * 4 + 1], 1);
  EXPECT_EQ(D[2 * 4 + 2], 4);
  Vec Z(16, 0.0), G(8, 1.0);
  // Z is 2 rows of 4 complex numbers and the block starts at column 2 of row 0. Its last element
  // is complex index 7, so Z[2 * 7] is a real part.
  vec_block_axpy_complex(Z.data(), G.data(), 3.0, 4, 2, 0, 2, 2);
  EXPECT_EQ(Z[2 * 2 + 1], 3);
  EXPECT_EQ(Z[2 * 7], 3);
  // The opposite direction adds the block of Z to G: 1 + 3 = 4.
  vec_block_axpy_complex_get(Z.data(), G.data(), 1.0, 4, 2, 0, 2, 2);
  EXPECT_EQ(G, Vec(8, 4.0));
  // Three-index array 2 x 2 x 3 (k fastest); a 1 x 2 x 2 block at (i 1, j 0, k 1).
  Vec T(12, 0.0);
  const Vec b = {1, 2, 3, 4};
  vec_block_axpy_strided(T.data(), b.data(), 1.0, 3, 2, 1, 0, 1, 2, 2, 1, 1);
  EXPECT_EQ(T[(1 * 2 + 0) * 3 + 1], 1);
  EXPECT_EQ(T[(1 * 2 + 1) * 3 + 2], 4);
}

TEST(PackedIndices, SwapMatchesPermutationAndIsAnInvolution) {
  const int n = 5, p = 1, q = 3;
  Vec A = sample(15, 0.4);
  const Vec A0 = A, D = dense_of_packed(A0, n);
  vec_packed_swap_indices(A.data(), p, q, n);
  auto perm = [&](int i) { return i == p ? q : (i == q ? p : i); };
  // Packed element (3, 0) now holds the old (1, 0), and the diagonal entries 1 and 3 trade places.
  // Element (3, 1) maps to (1, 3), its own mirror, and stays.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) EXPECT_EQ(A[tri_packed(i, j)], D[perm(i) * n + perm(j)]) << i << j;
  vec_packed_swap_indices(A.data(), p, q, n);
  EXPECT_EQ(A, A0);
}

TEST(PackedIndices, InverseSqrtDividedDifferences) {
  const int n = 2, m = 1;
  const Vec e = {2.0, 3.0, 5.0}, K(6, 1.0);
  Vec out(6);
  // Builds (f(e_i) - f(e_j)) / (e_i - e_j) with f(v) = 1 / sqrt(v) for the first n values and 0
  // for the last m. K is all ones, so the output shows the bare factors.
  vec_inverse_sqrt_divided_differences(out.data(), K.data(), e.data(), n, m);
  auto f = [](double v) { return 1.0 / std::sqrt(v); };
  // For two values a and b of the first group the quotient equals -1 / (a sqrt(b) + b sqrt(a)),
  // which has no difference in the denominator. At a = b it gives the derivative instead of 0 / 0.
  EXPECT_EQ(out[0], -1.0 / (2.0 * std::sqrt(2.0) + std::sqrt(2.0) * 2.0));
  EXPECT_NEAR(out[0], -1.0 / (2 * 2 * std::sqrt(2.0)), 1e-16);
  EXPECT_NEAR(out[1], (f(3) - f(2)) / (3 - 2), 1e-15);
  EXPECT_NEAR(out[3], (0 - f(2)) / (5 - 2), 1e-15);
  EXPECT_NEAR(out[4], (0 - f(3)) / (5 - 3), 1e-15);
  // Both indices lie in the last group, where f is 0, so the element is exactly 0.
  EXPECT_EQ(out[5], 0.0);
}

}  // namespace
}  // namespace kelvane
