// Sphere placement, atom frames and neighbour lists.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "grid/grid_rules.h"
#include "grid/grid_sphere.h"

namespace kelvane {
namespace {

const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST(GridSphere, OneAtomHasTheIdentityFrameAndPlainSpheres) {
  const double xyz[3] = {0.3, -1.2, 2.0};
  double frame[9];
  grid_atom_frame(frame, xyz, 0, 1);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(frame[k], kIdentity[k]);
  std::vector<double> p(3 * 110), w(110), u(3 * 110), v(110);
  grid_lebedev_sphere(u.data(), v.data(), 110);
  grid_place_sphere(p.data(), w.data(), xyz, frame, 1.7, 0.25, 110);
  for (int i = 0; i < 110; ++i) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[3 * i + c], 1.7 * u[3 * i + c] + xyz[c], 1e-15);
    EXPECT_DOUBLE_EQ(w[i], 0.25 * 12.566370614359172 * v[i]);
  }
  // Without a centre the sphere is around the origin.
  grid_place_sphere(p.data(), w.data(), nullptr, frame, 2.0, 1.0, 110);
  for (int i = 0; i < 3 * 110; ++i) EXPECT_EQ(p[i], 2.0 * u[i]);
}

TEST(GridSphere, DiatomicFrameEndsWithTheBond) {
  const double xyz[6] = {0.1, 0.2, 0.3, 0.1 - 0.6, 0.2 + 0.8, 0.3};  // bond along (-0.6, 0.8, 0)
  for (int atom = 0; atom < 2; ++atom) {
    double F[9];
    grid_atom_frame(F, xyz, atom, 2);
    // Third row: the bond direction with its largest component positive.
    EXPECT_NEAR(F[6], -0.6, 1e-14);
    EXPECT_NEAR(F[7], 0.8, 1e-14);
    EXPECT_NEAR(F[8], 0.0, 1e-14);
    // The first two rows lie across the bond and the frame is orthonormal.
    for (int r = 0; r < 2; ++r) EXPECT_NEAR(F[3 * r] * -0.6 + F[3 * r + 1] * 0.8, 0.0, 1e-14);
    for (int r = 0; r < 3; ++r)
      for (int s = 0; s < 3; ++s)
        EXPECT_NEAR(F[3 * r] * F[3 * s] + F[3 * r + 1] * F[3 * s + 1] + F[3 * r + 2] * F[3 * s + 2], r == s, 1e-14);
  }
}

TEST(GridSphere, RigidRotationRotatesEverySpherePoint) {
  // Four atoms without symmetry.
  const double xyz[12] = {0.0, 0.0, 0.0, 1.9, 0.3, -0.2, -0.7, 1.6, 0.4, 0.5, -0.9, 1.3};
  // Rotation by 0.7 rad about a tilted axis, then a shift.
  const double u[3] = {0.48, -0.6, 0.64}, angle = 0.7, c = std::cos(angle), s = std::sin(angle), C = 1 - c;
  const double R[9] = {c + u[0] * u[0] * C,        u[0] * u[1] * C - u[2] * s, u[0] * u[2] * C + u[1] * s,
                       u[1] * u[0] * C + u[2] * s, c + u[1] * u[1] * C,        u[1] * u[2] * C - u[0] * s,
                       u[2] * u[0] * C - u[1] * s, u[2] * u[1] * C + u[0] * s, c + u[2] * u[2] * C};
  double moved[12];
  for (int a = 0; a < 4; ++a)
    for (int k = 0; k < 3; ++k)
      moved[3 * a + k] = R[3 * k] * xyz[3 * a] + R[3 * k + 1] * xyz[3 * a + 1] + R[3 * k + 2] * xyz[3 * a + 2] + 0.3 * k;
  const int n = 302;
  std::vector<double> p(3 * n), w(n), q(3 * n), v(n);
  for (int a = 0; a < 4; ++a) {
    double F[9], G[9];
    grid_atom_frame(F, xyz, a, 4);
    grid_atom_frame(G, moved, a, 4);
    grid_place_sphere(p.data(), w.data(), xyz + 3 * a, F, 1.3, 1.0, n);
    grid_place_sphere(q.data(), v.data(), moved + 3 * a, G, 1.3, 1.0, n);
    // Every rotated point is a point of the new sphere with the same weight
    // (a sign chosen differently for an axis only permutes the orbit).
    double worst = 0;
    for (int i = 0; i < n; ++i) {
      double r[3];
      for (int k = 0; k < 3; ++k)
        r[k] = R[3 * k] * p[3 * i] + R[3 * k + 1] * p[3 * i + 1] + R[3 * k + 2] * p[3 * i + 2] + 0.3 * k;
      double best = 1e300;
      int match = -1;
      for (int j = 0; j < n; ++j) {
        const double d = std::hypot(r[0] - q[3 * j], r[1] - q[3 * j + 1], r[2] - q[3 * j + 2]);
        if (d < best) best = d, match = j;
      }
      worst = std::max(worst, best);
      EXPECT_EQ(w[i], v[match]);
    }
    EXPECT_LT(worst, 1e-12) << a;
  }
}

TEST(GridSphere, NeighbourLists) {
  const double xyz[12] = {0, 0, 0, 1.0, 0, 0, 10.0, 0, 0, 0, 4.0, 0};
  const double extents[4] = {1e-6, 1e-6, 4.0, 1.0};
  int32_t list[5], own = -7;
  // Sphere of radius 2 around atom 0: atom 1 inside (tiny extent), atom 2
  // 8 beyond (extent 4 < 64), atom 3 2 beyond (extent 1 < 4).
  EXPECT_EQ(grid_list_atoms_near_sphere(list, &own, xyz, extents, 2.0, 0, 4), 2);
  EXPECT_EQ(list[0], 0);
  EXPECT_EQ(list[1], 1);
  EXPECT_EQ(list[2], -1);
  EXPECT_EQ(own, 0);
  // Radius 3.5: atom 3 passes within its extent (0.25 < 1).
  EXPECT_EQ(grid_list_atoms_near_sphere(list, &own, xyz, extents, 3.5, 1, 4), 3);
  EXPECT_EQ(list[2], 3);
  EXPECT_EQ(own, 1);
  // Points: own atom -1 never writes the own position.
  const double p[3] = {0.0, 3.5, 0.0};
  EXPECT_EQ(grid_list_atoms_near_point(list, nullptr, xyz, p, extents, -1, 4), 1);
  EXPECT_EQ(list[0], 3);
  EXPECT_EQ(list[1], -1);
  EXPECT_EQ(grid_list_atoms_near_point(list, &own, xyz, p, extents, 2, 4), 2);
  EXPECT_EQ(list[0], 2);
  EXPECT_EQ(own, 0);
  EXPECT_EQ(grid_list_atoms_near_point(list, &own, xyz, p, extents, 0, 0), 0);
  EXPECT_EQ(list[0], -1);
  EXPECT_EQ(grid_list_atoms_near_sphere(list, &own, xyz, extents, 1.0, 0, 0), 0);
  EXPECT_EQ(list[0], -1);
}

TEST(GridSphere, OwnAtomByTranslation) {
  // Two rows over three atoms, stride 2 (every other double).
  std::vector<double> v(2 * 9 * 2, 0.0);
  for (size_t k = 0; k < v.size(); ++k) v[k] = 0.1 * k;
  grid_own_atom_by_translation(v.data(), 2, 1, 3, 2);
  for (int row = 0; row < 2; ++row)
    for (int c = 0; c < 3; ++c) {
      const double* r = v.data() + row * 9;
      EXPECT_NEAR(r[2 * (3 + c)], -(r[2 * c] + r[2 * (6 + c)]), 1e-15);
    }
}

}  // namespace
}  // namespace kelvane
