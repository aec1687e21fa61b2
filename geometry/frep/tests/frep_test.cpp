// The FREP pair potential: contact value, derivatives against central
// differences, the filled parameter table and the probe-point functions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/frep/frep.h"
#include "properties/isogrid.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

struct FatalStop {};
void throw_fatal_stop() { throw FatalStop{}; }

using Vec = std::vector<double>;

size_t packed(size_t i, size_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

Vec test_table() {
  Vec p(kFrepTableLength, 0.0);
  p[1] = 2.0;
  p[6] = 3.0;
  p[8] = 2.8;
  return p;
}

TEST(Frep, ContactDistanceGivesOneAndOneFragmentNothing) {
  const Vec p = test_table();
  const double xyz[6] = {0.1, -0.2, 0.3, 0.1, -0.2, 0.3 + 2.5};
  const int32_t Z[2] = {1, 6};
  const int32_t two[2] = {0, 1}, one[2] = {0, 0};
  double E = -1.0, g[6], H[21];
  frep_pair_sum(&E, g, H, xyz, Z, two, p.data(), 2, 0);
  EXPECT_DOUBLE_EQ(E, 1.0);
  frep_pair_sum(&E, g, H, xyz, Z, one, p.data(), 2, 2);
  EXPECT_EQ(E, 0.0);
  for (double v : g) EXPECT_EQ(v, 0.0);
  for (double v : H) EXPECT_EQ(v, 0.0);
  // An atom of number 0 has contact length 0.
  const int32_t Z0[2] = {0, 6};
  frep_pair_sum(&E, g, H, xyz, Z0, two, p.data(), 2, 0);
  EXPECT_NEAR(E, std::exp(-2.0 * (2.5 - 1.5)), 1e-15);
}

TEST(Frep, GradientAndHessianMatchCentralDifferences) {
  const Vec p = test_table();
  Vec xyz = {0.0, 0.0, 0.0, 1.1, 0.3, -0.2, 0.2, 2.9, 0.4, 1.5, 2.2, 1.7, -1.3, 1.0, 2.6};
  const int32_t Z[5] = {6, 1, 8, 1, 6};
  const int32_t frag[5] = {0, 0, 1, 1, 2};
  const int32_t n = 5, n3 = 15;
  double E;
  Vec g(n3), H(n3 * (n3 + 1) / 2);
  frep_pair_sum(&E, g.data(), H.data(), xyz.data(), Z, frag, p.data(), n, 2);
  const double h = 1e-4;
  Vec gp(n3), gm(n3), dummy(H.size());
  for (int32_t k = 0; k < n3; ++k) {
    double Ep, Em;
    const double x = xyz[k];
    xyz[k] = x + h;
    frep_pair_sum(&Ep, gp.data(), dummy.data(), xyz.data(), Z, frag, p.data(), n, 1);
    xyz[k] = x - h;
    frep_pair_sum(&Em, gm.data(), dummy.data(), xyz.data(), Z, frag, p.data(), n, 1);
    xyz[k] = x;
    EXPECT_NEAR(g[k], (Ep - Em) / (2 * h), 1e-6) << k;
    for (int32_t l = 0; l < n3; ++l) EXPECT_NEAR(H[packed(k, l)], (gp[l] - gm[l]) / (2 * h), 1e-6) << k << " " << l;
  }
  // The generic term agrees with its own differences, for a steepness other than 2.
  const double A[3] = {0.3, -0.4, 1.2}, B[3] = {-0.5, 0.6, -0.1};
  double e, gt[3], ht[6];
  frep_pair_term(&e, gt, ht, A, B, 1.5, 0.7, 2);
  const int32_t slot[3][3] = {{0, 1, 3}, {1, 2, 4}, {3, 4, 5}};
  for (int32_t k = 0; k < 3; ++k) {
    double Ap[3] = {A[0], A[1], A[2]}, Am[3] = {A[0], A[1], A[2]};
    Ap[k] += h;
    Am[k] -= h;
    double ep, em, gpt[3], gmt[3];
    frep_pair_term(&ep, gpt, nullptr, Ap, B, 1.5, 0.7, 1);
    frep_pair_term(&em, gmt, nullptr, Am, B, 1.5, 0.7, 1);
    EXPECT_NEAR(gt[k], (ep - em) / (2 * h), 1e-8);
    for (int32_t l = 0; l < 3; ++l) EXPECT_NEAR(ht[slot[k][l]], (gpt[l] - gmt[l]) / (2 * h), 1e-7);
  }
}

std::string read_table(const char* text, Vec* table, int32_t* result) {
  table->assign(kFrepTableLength, -7.0);
  std::FILE* f = fmemopen(const_cast<char*>(text), std::strlen(text), "r");
  testing::internal::CaptureStdout();
  *result = frep_read_parameters(table->data(), f, "frep", kFrepTableLength);
  std::fflush(stdout);
  std::fclose(f);
  return testing::internal::GetCapturedStdout();
}

TEST(Frep, ParameterTableIsFilledPerPeriod) {
  Vec t;
  int32_t r = 0;
  // Carbon alone fills the second period and leaves the others at zero.
  std::string out = read_table("$frep p(6)=3.2 $end\n", &t, &r);
  EXPECT_EQ(r, 0);
  for (int32_t z = 0; z < kFrepTableLength; ++z) EXPECT_EQ(t[z], z >= 3 && z <= 10 ? 3.2 : 0.0) << z;
  const int32_t counts[7] = {2, 8, 8, 18, 18, 32, 16};
  size_t pos = 0;
  for (int32_t line = 0; line < 7; ++line) {
    const size_t end = out.find('\n', pos);
    ASSERT_NE(end, std::string::npos);
    const std::string row = out.substr(pos, end - pos);
    EXPECT_EQ(row.size(), 5u * counts[line]) << row;
    EXPECT_EQ(row.substr(0, 5), line == 1 ? " 3.20" : " 0.00");
    pos = end + 1;
  }
  EXPECT_EQ(pos, out.size());
  // A negative hydrogen takes the largest value of its period.
  out = read_table("$frep p=-1.0,2.0 $end\n", &t, &r);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(t[1], 2.0);
  EXPECT_EQ(t[2], 2.0);
  EXPECT_EQ(out.substr(0, 11), " 2.00 2.00\n");
  // No group, or no value: -1, nothing printed.
  for (const char* text : {"$other x=1 $end\n", "$frep $end\n"}) {
    out = read_table(text, &t, &r);
    EXPECT_EQ(r, -1) << text;
    EXPECT_EQ(out, "") << text;
    for (double v : t) EXPECT_EQ(v, 0.0);
  }
}

TEST(Frep, AtomicNumbersOutsideTheTableStop) {
  run_fatal_stop_hook = throw_fatal_stop;
  const int32_t good[3] = {0, 6, 102}, bad[2] = {6, 103}, ghost[1] = {-1};
  frep_check_atomic_numbers(good, 3);
  testing::internal::CaptureStdout();
  EXPECT_THROW(frep_check_atomic_numbers(bad, 2), FatalStop);
  EXPECT_THROW(frep_check_atomic_numbers(ghost, 1), FatalStop);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("atom 2 has atomic number 103"), std::string::npos) << out;
  run_fatal_stop_hook = nullptr;
}

TEST(FrepProbe, SingleAtomProjectsOntoItsSphere) {
  const Vec p = test_table();
  const double atom[3] = {0.0, 0.0, 0.0};
  const int32_t Z[1] = {6};
  const double c = 0.05;
  const double radius = 1.5 - 0.5 * std::log(c);  // exp(-2 (r - 1.5)) = c
  // From far outside (f < c/100) the point climbs in steps of 0.1 first.
  double P[3] = {6.0, 0.0, 0.0};
  ASSERT_EQ(frep_probe_project(P, nullptr, atom, Z, p.data(), c, 1e-10, 1, 0, 1024, 0), 1);
  EXPECT_NEAR(P[0], radius, 1e-9);
  EXPECT_EQ(P[1], 0.0);
  EXPECT_EQ(P[2], 0.0);
  double frame[9], k[2];
  frep_probe_frame(frame, k, P, atom, Z, p.data(), 1);
  EXPECT_NEAR(frame[6], 1.0, 1e-14);
  EXPECT_NEAR(frame[7], 0.0, 1e-14);
  EXPECT_NEAR(frame[8], 0.0, 1e-14);
  EXPECT_NEAR(k[0], -1.0 / P[0], 1e-12);
  EXPECT_NEAR(k[1], -1.0 / P[0], 1e-12);
  // The tangent rows are orthonormal and perpendicular to the normal.
  for (int32_t a = 0; a < 3; ++a)
    for (int32_t b = 0; b < 3; ++b) {
      double s = 0.0;
      for (int32_t l = 0; l < 3; ++l) s += frame[3 * a + l] * frame[3 * b + l];
      EXPECT_NEAR(s, a == b ? 1.0 : 0.0, 1e-14);
    }
  // A loose tolerance converges at once without moving the point.
  double Q[3] = {2.0, 1.0, 0.5};
  EXPECT_EQ(frep_probe_project(Q, nullptr, atom, Z, p.data(), c, 0.1, 1, 0, 10, 0), 1);
  EXPECT_EQ(Q[0], 2.0);
  // Mode +1 moves only along the given direction, mode -1 only across it.
  const double z[3] = {0.0, 0.0, 1.0};
  double R[3] = {1.0, 0.5, 0.2};
  ASSERT_EQ(frep_probe_project(R, z, atom, Z, p.data(), c, 1e-10, 1, 1, 1024, 0), 1);
  EXPECT_EQ(R[0], 1.0);
  EXPECT_EQ(R[1], 0.5);
  EXPECT_NEAR(std::sqrt(R[0] * R[0] + R[1] * R[1] + R[2] * R[2]), radius, 1e-9);
  double S[3] = {1.0, 0.5, 0.2};
  ASSERT_EQ(frep_probe_project(S, z, atom, Z, p.data(), c, 1e-10, 1, -1, 1024, 0), 1);
  EXPECT_EQ(S[2], 0.2);
  EXPECT_NEAR(std::sqrt(S[0] * S[0] + S[1] * S[1] + S[2] * S[2]), radius, 1e-9);
  // No iterations: not converged, not moved.
  double T[3] = {2.0, 0.0, 0.0};
  EXPECT_EQ(frep_probe_project(T, nullptr, atom, Z, p.data(), c, 1e-10, 1, 0, 0, 1), 0);
  EXPECT_EQ(T[0], 2.0);
}

TEST(FrepProbe, ValueDerivativesMatchDifferences) {
  const Vec p = test_table();
  const double atoms[9] = {0.0, 0.0, 0.0, 1.3, 0.2, -0.4, -0.5, 1.1, 0.8};
  const int32_t Z[3] = {6, 1, 8};
  const double P[3] = {1.9, 1.4, 0.9};
  double f, g[3], H[6];
  frep_probe_value(&f, g, H, P, atoms, Z, p.data(), 3, 2);
  const int32_t slot[3][3] = {{0, 1, 3}, {1, 2, 4}, {3, 4, 5}};
  const double h = 1e-5;
  for (int32_t k = 0; k < 3; ++k) {
    double Pp[3] = {P[0], P[1], P[2]}, Pm[3] = {P[0], P[1], P[2]};
    Pp[k] += h;
    Pm[k] -= h;
    double fp, fm, gp[3], gm[3];
    frep_probe_value(&fp, gp, nullptr, Pp, atoms, Z, p.data(), 3, 1);
    frep_probe_value(&fm, gm, nullptr, Pm, atoms, Z, p.data(), 3, 1);
    EXPECT_NEAR(g[k], (fp - fm) / (2 * h), 1e-8);
    for (int32_t l = 0; l < 3; ++l) EXPECT_NEAR(H[slot[k][l]], (gp[l] - gm[l]) / (2 * h), 1e-7);
  }
}

TEST(FrepProbe, IsogridProjectionPutsPointsOnTheContourSphere) {
  // One carbon atom (contact length 3) off the origin: the contour of level
  // L is the sphere |x - c| = 1.5 - ln(L)/2 about it, with the outward
  // normal radial and both curvatures -1/R. Free points, a point held on an
  // axis (class 1) and one held in a mirror plane (class 2, normal x), then
  // a level above the model function's largest value, where every point
  // fails and is listed.
  IsogridFrepSurface surface;
  surface.project = frep_probe_project;
  surface.frame = frep_probe_frame;
  prop_set_isogrid_frep_surface(surface);
  const Vec p = test_table();
  const double c[3] = {0.3, -0.2, 0.5};
  const int32_t Z[1] = {6};
  const double level = 0.2, R = 1.5 - 0.5 * std::log(level);
  struct Case {
    int32_t cls;
    double start[3], direction[3];
  };
  const Case cases[] = {{3, {1.0, 0.4, -0.3}, {0, 0, 0}},
                        {3, {-0.2, 2.9, 0.1}, {0, 0, 0}},
                        {1, {0.0, 0.0, 0.7}, {0.0, 0.0, 1.0}},
                        {2, {0.0, 0.5, 0.5}, {1.0, 0.0, 0.0}}};
  const int32_t n = 4;
  Vec x(3 * n), frames(9 * n), curvatures(2 * n), directions(3 * n);
  std::vector<int32_t> classes(n);
  for (int32_t i = 0; i < n; ++i) {
    classes[i] = cases[i].cls;
    for (int k = 0; k < 3; ++k) x[3 * i + k] = c[k] + cases[i].start[k], directions[3 * i + k] = cases[i].direction[k];
  }
  testing::internal::CaptureStdout();
  const int32_t failed = prop_isogrid_project_points_frep(x.data(), frames.data(), curvatures.data(),
                                                          directions.data(), classes.data(), c, Z, p.data(), level,
                                                          1e-10, 1, n, 1024);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(failed, 0);
  for (int32_t i = 0; i < n; ++i) {
    double u[3];
    for (int k = 0; k < 3; ++k) u[k] = x[3 * i + k] - c[k];
    const double r = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    EXPECT_NEAR(r, R, 1e-9) << i;
    const double* f = frames.data() + 9 * i;
    EXPECT_NEAR((f[6] * u[0] + f[7] * u[1] + f[8] * u[2]) / r, 1.0, 1e-9) << i;
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b <= a; ++b)
        EXPECT_NEAR(f[3 * a] * f[3 * b] + f[3 * a + 1] * f[3 * b + 1] + f[3 * a + 2] * f[3 * b + 2], a == b, 1e-9);
    EXPECT_NEAR(curvatures[2 * i], -1.0 / R, 1e-7) << i;
    EXPECT_NEAR(curvatures[2 * i + 1], -1.0 / R, 1e-7) << i;
  }
  // The axis point stays on its axis, the plane point in its plane.
  EXPECT_NEAR(x[6], c[0], 1e-12);
  EXPECT_NEAR(x[7], c[1], 1e-12);
  EXPECT_GT(x[8], c[2]);
  EXPECT_NEAR(x[9], c[0], 1e-12);
  testing::internal::CaptureStdout();
  EXPECT_EQ(prop_isogrid_project_points_frep(x.data(), frames.data(), curvatures.data(), nullptr, nullptr, c, Z,
                                             p.data(), 100.0, 1e-10, 1, 2, 64),
            2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " ! point   1\n ! point   2\n");
}

}  // namespace
}  // namespace kelvane
