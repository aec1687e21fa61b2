/*
 * Checks the orthonormal frame built around a vector, the rotation matrices of the harmonics of
 * degrees 0 to 3 made from such a frame, and the derivatives of both. A frame of 90 numbers holds
 * the three axes, then 27 first and 54 second derivatives, and is passed straight on to the
 * rotation routines. Derivatives are checked by central differences here or through the printed
 * self-check reports, which are captured from stdout and parsed by largest_reported_max.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "integrals/angular/frames.h"
#include "integrals/angular/solid_harmonics.h"

namespace kelvane {
namespace {

// Largest "max=" value of a self-check report, and the number of lines.
double largest_reported_max(const std::string& text, int* lines) {
  double worst = 0.0;
  *lines = 0;
  // Reads the number within the 16 characters after each "max=". A report without any gives 0,
  // which would pass an upper bound, so callers also check the line count.
  for (size_t at = text.find("max="); at != std::string::npos; at = text.find("max=", at + 4)) {
    worst = std::fmax(worst, std::stod(text.substr(at + 4, 16)));
    ++*lines;
  }
  return worst;
}

TEST(AxisFrame, TellingVectors) {
  struct Case {
    double v[3];
    double e1[3], e2[3];
  };
  const double r2 = std::sqrt(2.0), r6 = std::sqrt(6.0), r13 = std::sqrt(13.0), r5 = std::sqrt(5.0);
  // The expected e2 is the unit vector of axis cross v, the axis being that of the smallest
  // component of v, with x taken on the ties here. For (3, 1, 2) the axis is y and the product (2,
  // 0, -3), of length sqrt13.
  const Case cases[] = {
      {{0, 0, 2}, {-1, 0, 0}, {0, -1, 0}},
      {{1, 1, 1}, {-2 / r6, 1 / r6, 1 / r6}, {0, -1 / r2, 1 / r2}},
      {{3, 1, 2}, {0, 0, 0}, {2 / r13, 0, -3 / r13}},
      {{1, 2, 0.5}, {0, 0, 0}, {-2 / r5, 1 / r5, 0}},
  };
  for (const Case& c : cases) {
    double f[90];
    ang_axis_frame(f, c.v, 0);
    const double len = std::sqrt(c.v[0] * c.v[0] + c.v[1] * c.v[1] + c.v[2] * c.v[2]);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(f[6 + k], c.v[k] / len, 1e-15);
      EXPECT_NEAR(f[3 + k], c.e2[k], 1e-15);
    }
    // An e1 of zeros marks a case that lists no expected e1; the cross product below still fixes
    // it.
    if (c.e1[0] != 0 || c.e1[1] != 0 || c.e1[2] != 0) {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(f[k], c.e1[k], 1e-15);
    }
    // right-handed and orthonormal
    const double* e1 = f;
    const double* e2 = f + 3;
    const double* e3 = f + 6;
    EXPECT_NEAR(e1[1] * e2[2] - e1[2] * e2[1], e3[0], 1e-15);
    EXPECT_NEAR(e1[2] * e2[0] - e1[0] * e2[2], e3[1], 1e-15);
    EXPECT_NEAR(e1[0] * e2[1] - e1[1] * e2[0], e3[2], 1e-15);
  }
}

TEST(AxisFrame, DerivativesAgainstCentralDifferences) {
  // (0, 0, 2) and (1, 1, 1) sit on changes of the auxiliary axis, where a
  // step of the differences jumps to another frame: they are taken just off
  // the tie, on the side of the axis they choose.
  const double vs[][3] = {{0, 1e-2, 2}, {1, 1.01, 1.02}, {3, 1, 2}, {1, 2, 0.5}, {-0.7, 0.4, -1.3}};
  for (const auto& v0 : vs) {
    double A[90], P[90], M[90], first[36];
    ang_axis_frame(A, v0, 2);
    ang_axis_frame_first(first, v0);
    // The first-order routine must reproduce the leading 36 entries, which are the axes and their
    // first derivatives.
    for (int k = 0; k < 36; ++k) EXPECT_NEAR(first[k], A[k], 1e-14);
    const double h = 1e-4;
    for (int a = 0; a < 3; ++a) {
      double vp[3] = {v0[0], v0[1], v0[2]}, vm[3] = {v0[0], v0[1], v0[2]};
      vp[a] += h, vm[a] -= h;
      ang_axis_frame(P, vp, 1);
      ang_axis_frame(M, vm, 1);
      for (int k = 0; k < 9; ++k) EXPECT_NEAR((P[k] - M[k]) / (2 * h), A[9 + 9 * a + k], 1e-8);
      for (int i = 0; i < 3; ++i) {
        // Second derivatives are stored once per unordered pair, in the order xx, xy, yy, xz, yz,
        // zz. For i = 2, a = 0 the pair index is 2 * 3 / 2 + 0 = 3, which starts at entry 63.
        const int hi = std::max(i, a), lo = std::min(i, a);
        for (int k = 0; k < 9; ++k)
          EXPECT_NEAR((P[9 + 9 * i + k] - M[9 + 9 * i + k]) / (2 * h), A[36 + 9 * (hi * (hi + 1) / 2 + lo) + k], 1e-8)
              << "pair " << i << a;
      }
    }
  }
  // order 0 and 1 leave the later entries alone
  double f[90];
  for (double& x : f) x = 7.0;
  const double v[3] = {0.3, -0.2, 1.0};
  ang_axis_frame(f, v, 0);
  EXPECT_EQ(f[9], 7.0);
  ang_axis_frame(f, v, 1);
  // Entry 35 is the last first derivative, so order 1 must change it and stop there.
  EXPECT_NE(f[35], 7.0);
  EXPECT_EQ(f[36], 7.0);
}

TEST(AxisFrame, SelfCheckPrintsSmallMaxima) {
  double v[3] = {3, 1, 2};
  testing::internal::CaptureStdout();
  ang_axis_frame_selfcheck(v);
  const std::string text = testing::internal::GetCapturedStdout();
  int lines = 0;
  EXPECT_LT(largest_reported_max(text, &lines), 1e-6);
  EXPECT_EQ(lines, 12);
  EXPECT_NE(text.find("Ax: max="), std::string::npos);
  EXPECT_NE(text.find("Azy: max="), std::string::npos);
  // The vector is passed as non-const, so it must come back with its old values.
  EXPECT_EQ(v[0], 3.0);
  EXPECT_EQ(v[2], 2.0);
  // within the step of a change of the auxiliary axis the report shows it
  double w[3] = {1.0, 1.00005, 2.0};
  testing::internal::CaptureStdout();
  ang_axis_frame_selfcheck(w);
  const std::string jump = testing::internal::GetCapturedStdout();
  EXPECT_GT(largest_reported_max(jump, &lines), 1e-2);
}

// out[l] storage for degrees 0..3 with second derivatives.
struct Blocks {
  // Each degree needs ten matrices, the value with 3 first and 6 second derivatives: 10 (1 + 9 +
  // 25 + 49) = 840 doubles, which gives the offsets 0, 10, 100 and 350. The pointers refer to this
  // object's own vector, so store has to be declared first and a copied Blocks would still point
  // at the source.
  std::vector<double> store = std::vector<double>(840, 0.0);
  double* ptr[4] = {store.data(), store.data() + 10, store.data() + 100, store.data() + 350};
};

TEST(RotationMatrices, QuarterTurnAboutZ) {
  // The rows are the new axes, so x' = y and y' = -x.
  const double frame[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  Blocks b;
  ang_rotation_matrices(b.ptr, frame, 3, 0);
  struct Nonzero {
    int l, element;
    double value;
  };
  // Elements are counted as row + n * column. For l = 1, in the order z, x, y, element 7 is row 1,
  // column 2 and says x' = y; element 5 is row 2, column 1 and says y' = -x. Elements not listed
  // must be zero.
  const Nonzero expect[] = {{0, 0, 1},  {1, 0, 1},  {1, 7, 1},  {1, 5, -1}, {2, 0, 1},
                            {2, 11, 1}, {2, 7, -1}, {2, 18, -1}, {2, 24, -1}, {3, 0, 1},
                            {3, 15, 1}, {3, 9, -1}, {3, 24, -1}, {3, 32, -1}, {3, 47, -1},
                            {3, 41, 1}};
  for (int l = 0; l <= 3; ++l) {
    const int n = 2 * l + 1;
    for (int e = 0; e < n * n; ++e) {
      double want = 0.0;
      for (const Nonzero& z : expect)
        if (z.l == l && z.element == e) want = z.value;
      EXPECT_NEAR(b.ptr[l][e], want, 1e-14) << "l=" << l << " element " << e;
    }
  }
}

TEST(RotationMatrices, OrthogonalAndRotateTheHarmonics) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> uni(-1.0, 1.0);
  for (int trial = 0; trial < 20; ++trial) {
    const double v[3] = {uni(gen), uni(gen), uni(gen)};
    double frame[90];
    ang_axis_frame(frame, v, 0);
    Blocks b;
    ang_rotation_matrices(b.ptr, frame, 3, 0);
    double p[kPointMonomialsSize] = {}, q[kPointMonomialsSize] = {};
    p[1] = uni(gen), p[2] = uni(gen), p[3] = uni(gen);
    // Projecting p on the three axes gives its coordinates in the frame. The harmonics at q must
    // then equal D times the harmonics at p.
    for (int i = 0; i < 3; ++i) q[1 + i] = frame[3 * i] * p[1] + frame[3 * i + 1] * p[2] + frame[3 * i + 2] * p[3];
    double s[16], sr[16];
    ang_solid_harmonics(s, p, 3);
    ang_solid_harmonics(sr, q, 3);
    for (int l = 0; l <= 3; ++l) {
      const int n = 2 * l + 1;
      const double* D = b.ptr[l];
      for (int a = 0; a < n; ++a) {
        double rotated = 0.0;
        for (int c = 0; c < n; ++c) rotated += D[a + n * c] * s[l * l + c];
        EXPECT_NEAR(rotated, sr[l * l + a], 1e-13);
        for (int c = 0; c < n; ++c) {
          double dd = 0.0;
          // The rows of D must be orthonormal, which holds only if the harmonics of one degree
          // share a common norm.
          for (int k = 0; k < n; ++k) dd += D[a + n * k] * D[c + n * k];
          EXPECT_NEAR(dd, a == c ? 1.0 : 0.0, 1e-14);
        }
      }
    }
  }
}

TEST(RotationMatrices, ClampsAndWritesOnlyWhatIsAsked) {
  double frame[90];
  const double v[3] = {0.4, -1.1, 0.7};
  ang_axis_frame(frame, v, 2);
  Blocks b;
  for (double& x : b.store) x = 5.0;
  // Degree 0 is constant, so its matrix is 1 and its nine derivatives are written as zeros, while
  // the degree-1 block keeps the sentinel.
  ang_rotation_matrices(b.ptr, frame, 0, 2);
  EXPECT_EQ(b.ptr[0][0], 1.0);
  for (int k = 1; k < 10; ++k) EXPECT_EQ(b.ptr[0][k], 0.0);
  EXPECT_EQ(b.ptr[1][0], 5.0);
  Blocks c, d;
  ang_rotation_matrices(c.ptr, frame, 3, 2);
  // Degree 7 and order 5 are cut to 3 and 2, so the whole storage must match the previous call.
  ang_rotation_matrices(d.ptr, frame, 7, 5);
  EXPECT_EQ(c.store, d.store);
  // identity frame with zero derivative frames
  double id[90] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  ang_rotation_matrices(c.ptr, id, 3, 2);
  // Only the first n * n entries hold the matrix, with its diagonal at multiples of n + 1. The
  // other nine blocks are derivatives and vanish with the derivative frames.
  for (int l = 0; l <= 3; ++l) {
    const int n = 2 * l + 1;
    for (int e = 0; e < 10 * n * n; ++e)
      EXPECT_NEAR(c.ptr[l][e], (e < n * n && e % (n + 1) == 0) ? 1.0 : 0.0, 1e-14);
  }
}

TEST(RotationMatrices, SelfChecksOfTheDerivatives) {
  for (int l = 1; l <= 3; ++l) {
    double v[3] = {0.8, -0.35, 1.2};
    testing::internal::CaptureStdout();
    ang_rotation_check_vector(v, l);
    std::string text = testing::internal::GetCapturedStdout();
    int lines = 0;
    EXPECT_LT(largest_reported_max(text, &lines), 1e-6) << text;
    EXPECT_EQ(lines, 12);
    char label[16];
    std::snprintf(label, sizeof label, "C%dzy: max=", l);
    EXPECT_NE(text.find(label), std::string::npos);
    EXPECT_EQ(v[1], -0.35);

    double frame[90];
    ang_axis_frame(frame, v, 2);
    double keep[90];
    // The check receives the frame as non-const, so a copy is kept to confirm that all 90 entries
    // return bit for bit.
    std::copy(frame, frame + 90, keep);
    testing::internal::CaptureStdout();
    ang_rotation_check_frame(frame, l);
    text = testing::internal::GetCapturedStdout();
    EXPECT_LT(largest_reported_max(text, &lines), 1e-6) << text;
    EXPECT_EQ(lines, 12);
    for (int k = 0; k < 90; ++k) EXPECT_EQ(frame[k], keep[k]);
  }
}

TEST(RotationMatrices, TablesOfDegreeThree) {
  double T[70], U[70];
  ang_rotation_tables_init_l3(T, U);
  // row 0: zzz sqrt7, xxz and yyz -3 sqrt7/2; U column 1 mixes rows 1 and 5
  EXPECT_NEAR(T[0 * 10 + 2], 2.6457513110645907, 1e-15);
  EXPECT_NEAR(T[0 * 10 + 4], -3.968626966596886, 1e-15);
  EXPECT_NEAR(U[0 * 7 + 1], -0.0420827318078432, 1e-15);
  // Equals -13 sqrt70 / 770. T has 7 rows of 10 and U has 10 rows of 7, both stored row by row.
  EXPECT_NEAR(U[5 * 7 + 5], -0.141254290194065, 1e-15);
  // Only the product T U is the identity. In the other order it is a 10 by 10 matrix of rank 7,
  // because the cubic monomials also contain r^2 times degree 1.
  for (int a = 0; a < 7; ++a)
    for (int b = 0; b < 7; ++b) {
      double s = 0.0;
      for (int c = 0; c < 10; ++c) s += T[a * 10 + c] * U[c * 7 + b];
      EXPECT_NEAR(s, a == b ? 1.0 : 0.0, 1e-15);
    }
}

}  // namespace
}  // namespace kelvane
