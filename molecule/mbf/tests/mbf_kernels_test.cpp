// The MBF kernels: transformations against dense products built here,
// adjoints by dot-product tests and central differences, the rotation
// parametrisation, counts, averaging and the printers.
#include <gtest/gtest.h>

#include "molecule/mbf/tests/mbf_test_support.h"

#include <cmath>
#include <string>
#include <vector>

#include "molecule/mbf/atom_blocks.h"
#include "molecule/mbf/function_tables.h"
#include "molecule/mbf/transform.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

double noise_mbf_kernels(int64_t k, double salt) { return mbf_noise(k, salt); }

// O (lmax 2) and H (lmax 1) with three classes; a water of three atoms.
struct Water {
  MbfAtomParameters p;
  double** c[kMbfElements] = {};
  double** g[kMbfElements] = {};
  // Entries are kinds that index the tables, so both hydrogens share the blocks of kind 1.
  std::vector<int32_t> atoms{8, 1, 1};
  MbfClassTables t;
  Water() {
    // The static initialiser sets up the memory pool once, although every test builds its own
    // Water; it has to run before the first block is allocated.
    static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
    (void)pool;
    mbf_init_atom_parameters(&p);
    p.lmax[8] = 2;
    const int32_t n8[3] = {4, 3, 2}, c8[3] = {1, 0, 0}, o8[3] = {1, 1, 0}, v8[3] = {1, 1, 1};
    p.lmax[1] = 1;
    const int32_t n1[2] = {3, 2}, c1[2] = {0, 0}, o1[2] = {1, 1}, v1[2] = {1, 0};
    // Some radial functions belong to no class: oxygen s uses 1 + 1 + 1 of 4 rows, hydrogen p 1 of
    // 2. The gradient test relies on such spare rows.
    for (int l = 0; l < 3; ++l) p.n[8][l] = n8[l], p.nc[8][l] = c8[l], p.no[8][l] = o8[l], p.nv[8][l] = v8[l];
    for (int l = 0; l < 2; ++l) p.n[1][l] = n1[l], p.nc[1][l] = c1[l], p.no[1][l] = o1[l], p.nv[1][l] = v1[l];
    mbf_allocate_atom_blocks(c, p.n, p.lmax, kMbfElements, 1);
    mbf_allocate_atom_blocks(g, p.n, p.lmax, kMbfElements, 1);
    int64_t k = 0;
    // Only kinds 1 and 8 have functions. The running index k gives every coefficient its own noise
    // value.
    for (int q : {1, 8})
      for (int l = 0; l <= p.lmax[q]; ++l)
        for (int32_t x = 0; x < p.n[q][l] * p.n[q][l]; ++x) c[q][l][x] = noise_mbf_kernels(k++, 0.3);
    t.atoms = atoms.data();
    t.lmax = p.lmax;
    t.n = p.n;
    t.c1 = p.nc;
    t.c2 = p.no;
    t.c3 = p.nv;
    t.count = 3;
  }
  ~Water() { mbf_release_atom_blocks(c, p.lmax, kMbfElements); }
  // The gradient routines add to their blocks, so this has to run before each new gradient.
  void clear_gradient() {
    for (int q : {1, 8})
      for (int l = 0; l <= p.lmax[q]; ++l) std::fill(g[q][l], g[q][l] + p.n[q][l] * p.n[q][l], 0.0);
  }
};

// Dense X (primitives x contracted) from the definition.
std::vector<double> dense_x(const Water& s, double** const* C, int64_t* rows_out, int64_t* cols_out) {
  // Builds X element by element as an independent reference. Rows run over atom, l, radial
  // function and component; columns run over the first class of all atoms, then the second, then
  // the third.
  const MbfClassTables& t = s.t;
  const int64_t rows = mbf_primitive_length(t), cols = mbf_contracted_length(t);
  std::vector<double> x(rows * cols, 0.0);
  MbfCounts cls[3] = {t.c1, t.c2, t.c3};
  // Columns where each class begins. Water has 1 core, 12 open and 11 third-class functions, so
  // the classes start at 0, 1 and 13 and end at 24.
  int64_t start[3] = {0, 0, 0};
  start[1] = mbf_count_functions(nullptr, t.c1, t.lmax, t.atoms, t.count);
  start[2] = start[1] + mbf_count_functions(nullptr, t.c2, t.lmax, t.atoms, t.count);
  int64_t p = 0, at[3] = {start[0], start[1], start[2]};
  for (int i = 0; i < t.count; ++i) {
    const int k = t.atoms[i];
    for (int l = 0; l <= t.lmax[k]; ++l) {
      const int m = 2 * l + 1, n = t.n[k][l];
      // Row of the coefficient block at which the current class begins: core rows come first, then
      // open, then the third class.
      int first = 0;
      for (int c = 0; c < 3; ++c) {
        for (int f = 0; f < cls[c][k][l]; ++f)
          for (int o = 0; o < m; ++o)
            for (int j = 0; j < n; ++j)
              x[(p + j * m + o) * cols + at[c] + f * m + o] = C[k][l][(first + f) * n + j];
        // The column position advances per class and is kept across l and atoms, while the row
        // position p moves on by a full shell group after all three classes.
        at[c] += int64_t{m} * cls[c][k][l];
        first += cls[c][k][l];
      }
      p += int64_t{m} * n;
    }
  }
  *rows_out = rows;
  *cols_out = cols;
  return x;
}

std::vector<double> symmetric_packed(int64_t n, double salt) {
  std::vector<double> a(n * (n + 1) / 2);
  for (size_t k = 0; k < a.size(); ++k) a[k] = noise_mbf_kernels(k, salt);
  return a;
}

// Only the lower triangle is stored, so indices with i < j are swapped. Element (1, 2) is read
// from 2 * 3 / 2 + 1 = 4.
double packed_at(const std::vector<double>& a, int64_t i, int64_t j) {
  return i >= j ? a[i * (i + 1) / 2 + j] : a[j * (j + 1) / 2 + i];
}

TEST(MbfTransform, MatrixAndVectorEqualDenseProducts) {
  Water s;
  int64_t nf = 0, ng = 0;
  const std::vector<double> x = dense_x(s, s.c, &nf, &ng);
  // Oxygen has 4 + 3 * 3 + 2 * 5 = 23 primitive components and hydrogen 3 + 2 * 3 = 9. Contracted,
  // oxygen keeps 1 + 4 + 9 = 14 and hydrogen 4 + 1 = 5.
  ASSERT_EQ(nf, 23 + 2 * 9);
  ASSERT_EQ(ng, 14 + 2 * 5);
  const std::vector<double> a = symmetric_packed(nf, 0.7);
  std::vector<double> m(ng * (ng + 1) / 2, 0.0), m2(m.size(), 0.0);
  mbf_transform_matrix(m.data(), a.data(), s.c, nullptr, s.t);
  // Passing the same blocks as the second set gives the symmetric sum of two equal products, hence
  // twice the reference and twice the tolerance.
  mbf_transform_matrix(m2.data(), a.data(), s.c, s.c, s.t);
  for (int64_t i = 0; i < ng; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      double ref = 0.0;
      for (int64_t r = 0; r < nf; ++r)
        for (int64_t q = 0; q < nf; ++q) ref += x[r * ng + i] * packed_at(a, r, q) * x[q * ng + j];
      EXPECT_NEAR(m[i * (i + 1) / 2 + j], ref, 1e-13) << i << " " << j;
      EXPECT_NEAR(m2[i * (i + 1) / 2 + j], 2.0 * ref, 2e-13);
    }
  std::vector<double> v(nf), y(ng);
  for (int64_t r = 0; r < nf; ++r) v[r] = noise_mbf_kernels(r, 1.9);
  mbf_transform_vector(y.data(), v.data(), s.c, s.t);
  for (int64_t i = 0; i < ng; ++i) {
    double ref = 0.0;
    for (int64_t r = 0; r < nf; ++r) ref += x[r * ng + i] * v[r];
    EXPECT_NEAR(y[i], ref, 1e-13);
  }
  // Without a second class table nothing is touched.
  MbfClassTables none = s.t;
  none.c2 = nullptr;
  std::fill(y.begin(), y.end(), 7.0);
  mbf_transform_vector(y.data(), v.data(), s.c, none);
  EXPECT_EQ(y[0], 7.0);
}

// <dy, X(C + D)^T x> - <dy, X(C)^T x> = <grad, D> (linear in C), and the
// matrix gradient against central differences of sum G_ij M_ij.
TEST(MbfTransform, AdjointsPassDotProductAndDifferenceTests) {
  Water s;
  const int64_t nf = mbf_primitive_length(s.t), ng = mbf_contracted_length(s.t);
  std::vector<double> v(nf), dy(ng), y0(ng), y1(ng);
  for (int64_t r = 0; r < nf; ++r) v[r] = noise_mbf_kernels(r, 2.3);
  for (int64_t r = 0; r < ng; ++r) dy[r] = noise_mbf_kernels(r, 4.1);
  s.clear_gradient();
  // The transformed vector is linear in the coefficients, so the change for a displacement of any
  // size equals the gradient times the displacement, and no small step is needed.
  mbf_transform_vector_gradient(s.g, dy.data(), v.data(), s.t);
  mbf_transform_vector(y0.data(), v.data(), s.c, s.t);
  double predicted = 0.0;
  int64_t k = 0;
  for (int q : {1, 8})
    for (int l = 0; l <= s.p.lmax[q]; ++l)
      for (int32_t x = 0; x < s.p.n[q][l] * s.p.n[q][l]; ++x) {
        const double d = noise_mbf_kernels(k++, 5.5);
        predicted += s.g[q][l][x] * d;
        // The blocks keep the displaced values; the matrix part below simply starts from them.
        s.c[q][l][x] += d;
      }
  mbf_transform_vector(y1.data(), v.data(), s.c, s.t);
  double actual = 0.0;
  for (int64_t r = 0; r < ng; ++r) actual += dy[r] * (y1[r] - y0[r]);
  EXPECT_NEAR(actual, predicted, 1e-12 * std::max(1.0, std::fabs(actual)));

  const std::vector<double> a = symmetric_packed(nf, 0.9), gm = symmetric_packed(ng, 1.7);
  auto energy = [&]() {
    std::vector<double> m(ng * (ng + 1) / 2, 0.0);
    mbf_transform_matrix(m.data(), a.data(), s.c, nullptr, s.t);
    double e = 0.0;
    // The sum covers both triangles, so an off-diagonal element of G counts twice. The gradient
    // routine has to follow the same convention for a packed G.
    for (int64_t i = 0; i < ng; ++i)
      for (int64_t j = 0; j < ng; ++j) e += packed_at(gm, i, j) * packed_at(m, i, j);
    return e;
  };
  s.clear_gradient();
  mbf_transform_matrix_gradient(s.g, gm.data(), a.data(), s.c, s.t);
  // E is quadratic in each coefficient, so the central difference has no truncation error and only
  // rounding limits the agreement.
  const double h = 1e-5;
  for (int q : {1, 8})
    for (int l = 0; l <= s.p.lmax[q]; ++l) {
      const int32_t n = s.p.n[q][l], used = s.p.nc[q][l] + s.p.no[q][l] + s.p.nv[q][l];
      for (int32_t x = 0; x < n * n; ++x) {
        const double keep = s.c[q][l][x];
        s.c[q][l][x] = keep + h;
        const double up = energy();
        s.c[q][l][x] = keep - h;
        const double down = energy();
        s.c[q][l][x] = keep;
        const double fd = (up - down) / (2 * h);
        EXPECT_NEAR(s.g[q][l][x], fd, 1e-8 * std::max(1.0, std::fabs(fd))) << q << " " << l << " " << x;
        // Rows past the used ones enter no class, so their gradient has to be exactly zero. For
        // oxygen s, with n = 4 and 3 rows used, these are elements 12 to 15.
        if (x / n >= used) {
          EXPECT_EQ(s.g[q][l][x], 0.0);
        }
      }
    }
}

// The rotation gradient is the derivative of E((I + K) C) at K = 0 for an
// E of the inner rows; mode 1 gives orthogonal U; a zero vector in mode 0
// or 1 leaves the blocks, in mode -1 clears them.
TEST(MbfRotations, GradientAndOrthogonalForm) {
  Water s;
  MbfClassTables inner = s.t;
  inner.c3 = nullptr;  // E depends on the core and open rows only
  const int64_t nf = mbf_primitive_length(inner), ng = mbf_contracted_length(inner);
  const std::vector<double> a = symmetric_packed(nf, 0.4), gm = symmetric_packed(ng, 2.9);
  double** work[kMbfElements] = {};
  // The displaced blocks go to work, so s.c stays the fixed reference point at K = 0.
  mbf_allocate_atom_blocks(work, s.p.n, s.p.lmax, kMbfElements, 1);
  auto energy = [&](double** const* C) {
    std::vector<double> m(ng * (ng + 1) / 2, 0.0);
    mbf_transform_matrix(m.data(), a.data(), C, nullptr, inner);
    double e = 0.0;
    for (int64_t i = 0; i < ng; ++i)
      for (int64_t j = 0; j < ng; ++j) e += packed_at(gm, i, j) * packed_at(m, i, j);
    return e;
  };
  for (int32_t flag = 0; flag < 2; ++flag) {
    // Rotations are counted per kind, not per atom, so the two hydrogens add their 2 + 1
    // parameters once. Flag 1 adds the rotations between core and open functions.
    const int32_t count = mbf_count_rotations(s.p.n, s.p.nc, s.p.no, s.p.lmax, kMbfElements, flag);
    // O: s (1+1) x 2 + p 1 x 2 + d 0; H: s 1 x 2 + p 1 x 1; inner: O s 1 x 1.
    EXPECT_EQ(count, 4 + 2 + 0 + 2 + 1 + (flag ? 1 : 0));
    s.clear_gradient();
    mbf_transform_matrix_gradient(s.g, gm.data(), a.data(), s.c, inner);
    std::vector<double> grad(count, 0.0), k(count, 0.0);
    mbf_rotation_gradient(grad.data(), s.g, s.c, s.p.n, s.p.nc, s.p.no, s.p.lmax, kMbfElements, flag);
    const double h = 1e-5;
    for (int32_t i = 0; i < count; ++i) {
      k[i] = h;
      // Mode 0 applies the linear form (I + K) C, whose derivative at K = 0 is what the rotation
      // gradient returns.
      mbf_apply_rotations(k.data(), work, s.c, s.p.n, s.p.nc, s.p.no, s.p.lmax, kMbfElements, flag, 0);
      const double up = energy(work);
      k[i] = -h;
      mbf_apply_rotations(k.data(), work, s.c, s.p.n, s.p.nc, s.p.no, s.p.lmax, kMbfElements, flag, 0);
      const double down = energy(work);
      // Resetting the element lets the next parameter move alone and leaves k at zero for the
      // check after the loop.
      k[i] = 0.0;
      EXPECT_NEAR(grad[i], (up - down) / (2 * h), 1e-7 * std::max(1.0, std::fabs(grad[i]))) << flag << " " << i;
    }
    // Zero parameters: unchanged in modes 0 and 1.
    for (int32_t mode : {0, 1}) {
      mbf_apply_rotations(k.data(), work, s.c, s.p.n, s.p.nc, s.p.no, s.p.lmax, kMbfElements, flag, mode);
      EXPECT_NEAR(energy(work), energy(s.c), 1e-12);
    }
  }
  // Mode 1 on unit blocks gives U itself: orthogonal rows.
  const int32_t count = mbf_count_rotations(s.p.n, s.p.nc, s.p.no, s.p.lmax, kMbfElements, 1);
  std::vector<double> k(count);
  // These angles are finite, so orthogonality to 1e-13 tests the full orthogonal form and not just
  // its first order.
  for (int32_t i = 0; i < count; ++i) k[i] = 0.3 * noise_mbf_kernels(i, 8.1);
  for (int q : {1, 8})
    for (int l = 0; l <= s.p.lmax[q]; ++l) {
      const int32_t n = s.p.n[q][l];
      // Multiples of n + 1 are the diagonal of a square block: for n = 3 the elements 0, 4 and 8.
      for (int32_t x = 0; x < n * n; ++x) work[q][l][x] = x % (n + 1) == 0 ? 1.0 : 0.0;
    }
  // Input and output are the same blocks, which also checks that the rotation works in place.
  mbf_apply_rotations(k.data(), work, work, s.p.n, s.p.nc, s.p.no, s.p.lmax, kMbfElements, 1, 1);
  for (int q : {1, 8})
    for (int l = 0; l <= s.p.lmax[q]; ++l) {
      const int32_t n = s.p.n[q][l];
      for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
          double d = 0.0;
          for (int32_t x = 0; x < n; ++x) d += work[q][l][i * n + x] * work[q][l][j * n + x];
          EXPECT_NEAR(d, i == j ? 1.0 : 0.0, 1e-13);
        }
    }
  // Mode -1 with zero parameters clears the blocks.
  std::fill(k.begin(), k.end(), 0.0);
  // The blocks still hold the rotated unit matrices here, so a zero afterwards must have been
  // written by the call.
  mbf_apply_rotations(k.data(), work, s.c, s.p.n, s.p.nc, s.p.no, s.p.lmax, kMbfElements, 1, -1);
  EXPECT_EQ(work[8][0][0], 0.0);
  // Without an open table there are no rotations to count, even with the flag set.
  EXPECT_EQ(mbf_count_rotations(s.p.n, s.p.nc, nullptr, s.p.lmax, kMbfElements, 1), 0);
  mbf_release_atom_blocks(work, s.p.lmax, kMbfElements);
}

TEST(MbfTables, CountsSelectionsAndWeights) {
  Water s;
  int32_t per[3];
  // With the kind list: O 4 + 9 + 10, H 3 + 6 twice.
  EXPECT_EQ(mbf_count_functions(per, s.p.n, s.p.lmax, s.atoms.data(), 3), 23 + 9 + 9);
  EXPECT_EQ(per[0], 23);
  EXPECT_EQ(per[2], 9);
  // Without a list the kinds are 0, 1, 2: only kind 1 (H) has functions.
  EXPECT_EQ(mbf_count_functions(per, s.p.n, s.p.lmax, nullptr, 3), 9);
  EXPECT_EQ(per[0], 0);
  EXPECT_EQ(per[1], 9);
  // Selection of the open functions without blocks: unit rows, and with
  // the blocks the rows of X^T restricted to that class.
  const int32_t rows = mbf_count_functions(nullptr, s.p.no, s.p.lmax, s.atoms.data(), 3);
  const int32_t length = mbf_count_functions(nullptr, s.p.n, s.p.lmax, s.atoms.data(), 3);
  std::vector<double> b(static_cast<size_t>(rows) * length);
  // The core table tells how many leading radial rows to skip and the open table how many to take.
  // The result has one row per function, so it is compared with the transposed columns of X that
  // follow the single core column.
  mbf_select_functions(b.data(), s.c, s.p.n, s.p.nc, nullptr, s.p.no, s.p.lmax, s.atoms.data(), 3);
  int64_t nf = 0, ng = 0;
  const std::vector<double> x = dense_x(s, s.c, &nf, &ng);
  const int32_t core = mbf_count_functions(nullptr, s.p.nc, s.p.lmax, s.atoms.data(), 3);
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t j = 0; j < length; ++j) EXPECT_EQ(b[r * length + j], x[j * ng + core + r]) << r << " " << j;
  mbf_select_functions(b.data(), nullptr, s.p.n, s.p.nc, nullptr, s.p.no, s.p.lmax, s.atoms.data(), 3);
  // Open s of O is radial function 1: column 1.
  EXPECT_EQ(b[1], 1.0);
  EXPECT_EQ(b[0], 0.0);
  double** radius[kMbfElements] = {};
  mbf_allocate_atom_blocks(radius, s.p.n, s.p.lmax, kMbfElements, -1);
  for (int q : {1, 8})
    for (int l = 0; l <= s.p.lmax[q]; ++l)
      for (int32_t i = 0; i < s.p.n[q][l]; ++i) radius[q][l][i] = 1.0 + q + 10 * l + i;
  // A weight is the reciprocal radius of the function's radial row, counted after the core rows.
  // Oxygen s takes row 1, giving 1 / 10; the three p components share row 0, giving 1 / 19 in
  // slots 1 to 3.
  std::vector<double> w(rows);
  mbf_function_weights(w.data(), radius, s.p.nc, s.p.no, s.p.lmax, s.atoms.data(), 3);
  EXPECT_DOUBLE_EQ(w[0], 1.0 / (1.0 + 8 + 1));   // O s, radial 1
  EXPECT_DOUBLE_EQ(w[1], 1.0 / (1.0 + 8 + 10));  // O p, radial 0 (three slots)
  EXPECT_DOUBLE_EQ(w[3], w[1]);
  mbf_release_atom_blocks(radius, s.p.lmax, kMbfElements);
}

// Averaging a molecular matrix that is the unit matrix of every atom's
// components gives each kind the count of its atoms; the natural functions
// of a block come out with descending occupations; the printers.
TEST(MbfTables, AveragingDiagonalisationAndPrinters) {
  Water s;
  double** m[kMbfElements] = {};
  double** sm[kMbfElements] = {};
  double** e[kMbfElements] = {};
  mbf_allocate_atom_blocks(m, s.p.n, s.p.lmax, kMbfElements, 0);
  mbf_allocate_atom_blocks(sm, s.p.n, s.p.lmax, kMbfElements, 0);
  mbf_allocate_atom_blocks(e, s.p.n, s.p.lmax, kMbfElements, -1);
  for (int q : {1, 8})
    for (int l = 0; l <= s.p.lmax[q]; ++l) {
      const int32_t n = s.p.n[q][l];
      // Averaging adds to the blocks, so they have to start from zero.
      std::fill(m[q][l], m[q][l] + n * (n + 1) / 2, 0.0);
      std::fill(sm[q][l], sm[q][l] + n * (n + 1) / 2, 0.0);
    }
  const int64_t nf = mbf_primitive_length(s.t);
  std::vector<double> unit(nf * (nf + 1) / 2, 0.0), dens(unit.size(), 0.0);
  for (int64_t i = 0; i < nf; ++i) unit[i * (i + 1) / 2 + i] = 1.0;
  // A density whose diagonal blocks hold the radial pattern diag(3, 2, 1, ...)
  // on every component.
  int64_t f = 0;
  for (int i = 0; i < 3; ++i) {
    const int k = s.atoms[i];
    for (int l = 0; l <= s.p.lmax[k]; ++l) {
      const int mm = 2 * l + 1;
      for (int r = 0; r < s.p.n[k][l]; ++r)
        for (int o = 0; o < mm; ++o) {
          const int64_t a = f + r * mm + o;
          // In packed storage the diagonal element a sits at a (a + 1) / 2 + a. All components of
          // a shell get the same value, so averaging over components returns 1 + r unchanged.
          dens[a * (a + 1) / 2 + a] = 1.0 + r;
        }
      f += int64_t{mm} * s.p.n[k][l];
    }
  }
  // Components are averaged but atoms of one kind are summed, so the unit matrix gives 2 for
  // hydrogen and 1 for oxygen.
  mbf_average_atom_blocks(sm, unit.data(), s.p.n, s.p.lmax, s.atoms.data(), 3);
  mbf_average_atom_blocks(m, dens.data(), s.p.n, s.p.lmax, s.atoms.data(), 3);
  EXPECT_DOUBLE_EQ(sm[1][1][0], 2.0);  // two hydrogens
  EXPECT_DOUBLE_EQ(sm[8][2][2], 1.0);
  double divisors[kMbfElements];
  std::fill(divisors, divisors + kMbfElements, 1.0);
  // Dividing by the two hydrogens turns the sums into means: the overlap becomes 1 again and the s
  // density diag(2, 4, 6) becomes diag(1, 2, 3), whose largest value 3 is expected below.
  divisors[1] = 2.0;
  mbf_diagonalize_atom_blocks(s.c, e, m, sm, s.p.n, nullptr, nullptr, s.p.lmax, divisors, kMbfElements, 0, 1);
  // S = 1: S M S = M = diag(1, 2, ...): descending occupations.
  EXPECT_NEAR(e[8][0][0], 4.0, 1e-12);
  EXPECT_NEAR(e[8][0][3], 1.0, 1e-12);
  EXPECT_NEAR(e[1][0][0], 3.0, 1e-12);
  // An eigenvector's sign is arbitrary, so only the magnitude is compared.
  EXPECT_NEAR(std::fabs(s.c[8][0][3]), 1.0, 1e-12);  // row 0 is radial function 3
  testing::internal::CaptureStdout();
  mbf_print_atom_parameters(s.p.n, s.p.nc, s.p.no, s.p.nv, nullptr, nullptr, nullptr, s.p.lmax, kMbfElements);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            " atom   1: L=1 n= 3, 2    c=0 o=1,1 v=1,0\n"
            " atom   8: L=2 n= 4, 3, 2 c=1 o=1,1 v=1,1,1\n");
  mbf_release_atom_blocks(e, s.p.lmax, kMbfElements);
  mbf_release_atom_blocks(sm, s.p.lmax, kMbfElements);
  mbf_release_atom_blocks(m, s.p.lmax, kMbfElements);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// Charge functions: u = X^T A q against the dense product; the three
// gradients by dot-product tests and central differences.
TEST(MbfTransform, ChargeCouplingsAndTheirGradients) {
  Water s;
  double** q[kMbfElements] = {};
  double** dq[kMbfElements] = {};
  mbf_allocate_atom_blocks(q, s.p.n, s.p.lmax, kMbfElements, 1);
  mbf_allocate_atom_blocks(dq, s.p.n, s.p.lmax, kMbfElements, 1);
  for (int k : {1, 8}) {
    // Charge functions combine s shells only, so just the first n numbers of each l = 0 block are
    // used.
    for (int32_t j = 0; j < s.p.n[k][0]; ++j) q[k][0][j] = noise_mbf_kernels(j + k, 6.6);
    std::fill(dq[k][0], dq[k][0] + s.p.n[k][0], 0.0);
  }
  int64_t nf = 0, ng = 0;
  const std::vector<double> x = dense_x(s, s.c, &nf, &ng);
  const std::vector<double> a = symmetric_packed(nf, 3.3);
  std::vector<double> qv(nf), u(ng), u2(ng);
  // Spreads the charge functions over all primitive positions, which gives the dense vector for
  // the reference products.
  mbf_expand_charge_functions(qv.data(), q, s.t);
  mbf_transform_charge_coupling(u.data(), a.data(), s.c, nullptr, q, nullptr, s.t);
  // With second sets given, the coupling holds both cross products; equal sets make them equal, so
  // the result doubles.
  mbf_transform_charge_coupling(u2.data(), a.data(), s.c, s.c, q, q, s.t);
  double h = 0.0;
  for (int64_t i = 0; i < nf; ++i)
    for (int64_t j = 0; j < nf; ++j) h += qv[i] * packed_at(a, i, j) * qv[j];
  EXPECT_NEAR(mbf_charge_self_coupling(a.data(), q, s.t), h, 1e-13);
  for (int64_t c = 0; c < ng; ++c) {
    double ref = 0.0;
    for (int64_t i = 0; i < nf; ++i)
      for (int64_t j = 0; j < nf; ++j) ref += x[i * ng + c] * packed_at(a, i, j) * qv[j];
    EXPECT_NEAR(u[c], ref, 1e-13);
    EXPECT_NEAR(u2[c], 2.0 * ref, 2e-13);
  }
  std::vector<double> du(ng);
  for (int64_t c = 0; c < ng; ++c) du[c] = noise_mbf_kernels(c, 7.7);
  // Reads the current blocks and charge functions at each call, so it has to be evaluated before
  // and after a displacement.
  auto dot_u = [&]() {
    std::vector<double> w(ng);
    mbf_transform_charge_coupling(w.data(), a.data(), s.c, nullptr, q, nullptr, s.t);
    double d = 0.0;
    for (int64_t c = 0; c < ng; ++c) d += du[c] * w[c];
    return d;
  };
  // In the coefficients.
  s.clear_gradient();
  mbf_transform_charge_coupling_gradient(s.g, du.data(), a.data(), q, s.t);
  const double base = dot_u();
  double predicted = 0.0;
  int64_t k = 0;
  for (int b : {1, 8})
    for (int l = 0; l <= s.p.lmax[b]; ++l)
      for (int32_t e = 0; e < s.p.n[b][l] * s.p.n[b][l]; ++e) {
        const double d = noise_mbf_kernels(k++, 9.1);
        predicted += s.g[b][l][e] * d;
        // The coupling is linear in the coefficients, so this finite change tests the gradient
        // exactly. The moved coefficients stay in place for the next part.
        s.c[b][l][e] += d;
      }
  EXPECT_NEAR(dot_u() - base, predicted, 1e-12 * std::max(1.0, std::fabs(predicted)));
  // In the charge functions.
  mbf_charge_coupling_charge_gradient(dq, du.data(), a.data(), s.c, s.t);
  const double base2 = dot_u();
  predicted = 0.0;
  for (int b : {1, 8})
    for (int32_t j = 0; j < s.p.n[b][0]; ++j) {
      const double d = noise_mbf_kernels(j + 3 * b, 1.1);
      predicted += dq[b][0][j] * d;
      q[b][0][j] += d;
    }
  EXPECT_NEAR(dot_u() - base2, predicted, 1e-12 * std::max(1.0, std::fabs(predicted)));
  // The self coupling's gradient with alpha 2 is dh/dq.
  for (int b : {1, 8}) std::fill(dq[b][0], dq[b][0] + s.p.n[b][0], 0.0);
  // The derivative of q^T A q is 2 A q for a symmetric A, which is why the factor is 2. The form
  // is quadratic in q, so the central difference is exact up to rounding.
  mbf_charge_self_coupling_gradient(dq, 2.0, a.data(), q, s.t);
  for (int b : {1, 8})
    for (int32_t j = 0; j < s.p.n[b][0]; ++j) {
      const double keep = q[b][0][j], step = 1e-5;
      q[b][0][j] = keep + step;
      const double up = mbf_charge_self_coupling(a.data(), q, s.t);
      q[b][0][j] = keep - step;
      const double down = mbf_charge_self_coupling(a.data(), q, s.t);
      q[b][0][j] = keep;
      EXPECT_NEAR(dq[b][0][j], (up - down) / (2 * step), 1e-8) << b << " " << j;
    }
  // The charge functions were changed above, so the older expansion qv no longer matches and a new
  // one is needed. Its product with the functions it came from must equal its squared length.
  std::vector<double> q0(nf);
  mbf_expand_charge_functions(q0.data(), q, s.t);
  double norm = 0.0;
  for (double v : q0) norm += v * v;
  EXPECT_NEAR(mbf_charge_dot(q0.data(), q, s.t), norm, 1e-13);
  mbf_release_atom_blocks(q, s.p.lmax, kMbfElements);
}

}  // namespace
}  // namespace kelvane
