// The VGGA drivers (the Slater case, the parameter gradient against
// differences), the density-difference expansion drivers (kinetic-ratio
// exchange, V as the derivative of its energy, the quadratic response as
// the difference of the linear one) and the nuclear derivatives of point
// weights and densities at listed points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "grid/tests/xc_dm_test_support.h"
#include "grid/xc_dm_points.h"
#include "xc/xc_vgga.h"

namespace kelvane {
namespace {

using namespace xc_dm_test;

// Largest magnitude, used to scale tolerances; an empty vector gives 0.
double largest(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s = std::max(s, std::fabs(x));
  return s;
}

// Trace of the product of two symmetric matrices in packed lower triangles. For n = 2, {1, 2, 3}
// and {4, 5, 6} give 4 + 2 * 10 + 18 = 42.
double trace(const std::vector<double>& A, const std::vector<double>& B, int64_t n) {
  double t = 0;
  for (int64_t i = 0, k = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k) t += (i == j ? 1 : 2) * A[k] * B[k];
  return t;
}

// Sets the three expansion lengths and the parameter count that follows from them. Kind 0 with 1,
// 1, 2 has 1 * 1 * 2 + 2 = 4 parameters; kind 1 with 2, 2, 2 has 2 * (4 + 1) + 2 = 12; kind 2 with
// 2, 2 has 4 and does not use n2.
FunctionalDescriptor vgga(int32_t kind, int32_t n0, int32_t n1, int32_t n2) {
  FunctionalDescriptor f = descriptor(kind == 2 ? "VT2" : kind == 1 ? "VGGA#1" : "VGGA");
  f.n[0] = n0;
  f.n[1] = n1;
  f.n[2] = n2;
  f.vgga_terms = kind == 0 ? n0 * n1 * n2 + 2 : kind == 1 ? n2 * (n0 * n1 + 1) + 2 : n0 * n1;
  return f;
}

TEST_F(XcDmTest, VggaSlaterCaseAndParameterGradient) {
  Grid* g = make_grid(kNew, 4, 50);
  const std::vector<double> w = weights(g), Da = density(n, 4, 81), Db = density(n, 3, 83);
  // Kind 0 with N = 1, 1, 2 and p[2] = 1, p[3] = 0: the Slater potential.
  FunctionalDescriptor f = vgga(0, 1, 1, 2);
  // The four parameters of this case. With the last two at 1 and 0 the expansion reduces to its
  // constant term, so p[0] and p[1] may take any usable value here without changing the potential.
  f.p[0] = 0.5;
  f.p[1] = 0.5;
  f.p[2] = 1.0;
  f.p[3] = 0.0;
  FunctionalDescriptor s = descriptor("S");
  s.zero[0] = 1e-14;
  s.zero[1] = 0;
  std::vector<double> Va(M), Vb(M), Sa(M), Sb(M);
  // This driver returns matrices and no energy, so the comparison with the Slater functional is
  // made on the matrices alone.
  grid_xc_energy_matrix_vgga(sys.mol, sys.bas, g, w.data(), Da.data(), Db.data(), Va.data(), Vb.data(), &f, 0, 1);
  double ex, ec;
  grid_xc_energy_matrix(&ex, &ec, Sa.data(), Sb.data(), Da.data(), Db.data(), sys.bas, g, w.data(), &s, 0, 1);
  for (int64_t k = 0; k < M; ++k) {
    EXPECT_NEAR(Va[k], Sa[k], 1e-10) << k;
    EXPECT_NEAR(Vb[k], Sb[k], 1e-10) << k;
  }
  // The parameter gradient of sum over spins tr(D1 V[D0]) for every kind.
  const std::vector<double> D1a = random_numbers(M, 85), D1b = random_numbers(M, 87);
  for (int32_t kind : {0, 1, 2}) {
    // With lengths of 2 the kinds have 10, 12 and 4 parameters, and the loops below take the count
    // from vgga_terms.
    FunctionalDescriptor v = kind == 2 ? vgga(2, 2, 2, 0) : vgga(kind, 2, 2, 2);
    const std::vector<double> p = random_numbers(v.vgga_terms, 89 + kind);
    for (int32_t k = 0; k < v.vgga_terms; ++k) v.p[k] = p[k];
    // The first two parameters get fixed positive values in place of the random ones; the others
    // stay random.
    v.p[0] = 0.7;
    v.p[1] = 0.4;
    for (int32_t closed : {0, 1}) {
      // The scalar whose parameter derivative is tested. In the closed-shell case the two spins
      // contribute equally, so twice the alpha trace replaces the sum.
      auto G = [&](const FunctionalDescriptor& d) {
        std::vector<double> a(M), b(M);
        grid_xc_energy_matrix_vgga(sys.mol, sys.bas, g, w.data(), Da.data(), Db.data(), a.data(),
                                   closed ? a.data() : b.data(), &d, closed, 1);
        return closed ? 2 * trace(D1a, a, n) : trace(D1a, a, n) + trace(D1b, b, n);
      };
      // Filled with 7 to show that the driver overwrites the gradient; one that added to it would
      // be off by 7 in each entry.
      std::vector<double> grad(v.vgga_terms, 7.0);
      grid_xc_parameter_gradient_vgga(sys.mol, sys.bas, g, w.data(), Da.data(), Db.data(), D1a.data(), D1b.data(),
                                      grad.data(), &v, closed, 1);
      // The floor keeps the tolerance from shrinking to nothing when the gradient itself is tiny.
      const double scale = std::max(1e-3, largest(grad));
      for (int32_t k = 0; k < v.vgga_terms; ++k) {
        // Copied from v for each k, so one parameter at a time differs from the base point.
        FunctionalDescriptor q = v;
        const double h = 1e-5;
        q.p[k] = v.p[k] + h;
        const double gp = G(q);
        q.p[k] = v.p[k] - h;
        const double gm = G(q);
        EXPECT_NEAR(grad[k], (gp - gm) / (2 * h), 1e-7 * scale) << kind << " " << closed << " " << k;
      }
    }
    // Closed shell equals open shell with both pairs equal.
    std::vector<double> c(v.vgga_terms), o(v.vgga_terms);
    // The closed-shell call gets null for both beta matrices and must manage without them.
    grid_xc_parameter_gradient_vgga(sys.mol, sys.bas, g, w.data(), Da.data(), nullptr, D1a.data(), nullptr, c.data(),
                                    &v, 1, 1);
    grid_xc_parameter_gradient_vgga(sys.mol, sys.bas, g, w.data(), Da.data(), Da.data(), D1a.data(), D1a.data(),
                                    o.data(), &v, 0, 1);
    for (int32_t k = 0; k < v.vgga_terms; ++k) EXPECT_NEAR(c[k], o[k], 1e-13 * largest(o));
  }
  // A descriptor without a functional is refused.
  FunctionalDescriptor none = f;
  // A copy of a descriptor that worked above with just this field changed, so the refusal can be
  // put down to the type alone.
  none.functional_type = -1;
  const std::string out = testing_support::fatal_output([&] {
    grid_xc_energy_matrix_vgga(sys.mol, sys.bas, g, w.data(), Da.data(), Db.data(), Va.data(), Vb.data(), &none, 0, 1);
  });
  EXPECT_NE(out.find("model potential"), std::string::npos) << out;
}

TEST_F(XcDmTest, KineticRatioExchange) {
  // The order is density, three gradient components, kinetic-energy density, as the expected value
  // below uses them.
  const double d[5] = {0.3, 0.1, -0.2, 0.05, 0.4};
  double v[5];
  const double e = grid_kinetic_ratio_exchange(d, v);
  // Slater exchange of the spin times |g|^2 / (4 rho tau).
  const double slater = -1.5 * std::cbrt(3.0 / (4.0 * M_PI)) * std::pow(0.3, 4.0 / 3.0);
  // Here |g|^2 = 0.0525 and 4 rho tau = 0.48, a ratio of 0.109375; times the Slater value of about
  // -0.1869 this gives about -0.0204.
  EXPECT_NEAR(e, slater * (0.01 + 0.04 + 0.0025) / (4 * 0.3 * 0.4), 1e-15);
  for (int k = 0; k < 5; ++k) {
    double dp[5], dm[5], w[5];
    for (int j = 0; j < 5; ++j) dp[j] = dm[j] = d[j];
    dp[k] += 1e-6;
    dm[k] -= 1e-6;
    // v holds the derivatives of the energy by the five inputs in the same order. w takes the
    // potentials of the shifted calls, which are not needed.
    EXPECT_NEAR(v[k], (grid_kinetic_ratio_exchange(dp, w) - grid_kinetic_ratio_exchange(dm, w)) / 2e-6, 1e-8) << k;
  }
  // No kinetic-energy density (a nucleus where only s functions reach) and
  // a vanishing density add nothing.
  const double no_tau[5] = {0.3, 0, 0, 0, 0}, thin[5] = {1e-11, 0.1, 0, 0, 0.2};
  for (const double* x : {no_tau, thin}) {
    EXPECT_EQ(grid_kinetic_ratio_exchange(x, v), 0.0);
    // v still holds the values of earlier calls, so zeros here mean that the kernel clears its
    // output when it adds nothing.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(v[k], 0.0);
  }
}

TEST_F(XcDmTest, ExpansionDrivers) {
  Grid* g = make_grid(kNew, 6, 50);
  const std::vector<double> w = weights(g), Da = density(n, 4, 91), Db = density(n, 3, 93);
  // The VGGA family: Ex from the kinetic-ratio kernel, V its derivative.
  const FunctionalDescriptor f = vgga(0, 1, 1, 2);
  auto E = [&](const std::vector<double>& a, const std::vector<double>& b, std::vector<double>* Va,
               std::vector<double>* Vb) {
    Va->assign(M, 0.0);
    Vb->assign(M, 0.0);
    // Preset to 3 so that the check for zero shows that the driver writes the correlation energy
    // and does not just leave it alone.
    double ex, ec = 3.0;
    grid_xc_expansion_energy_matrix(sys.mol, sys.bas, g, w.data(), a.data(), b.data(), Va->data(), Vb->data(), &ex, &ec,
                                    &f, 0, 1);
    EXPECT_EQ(ec, 0.0);
    return ex;
  };
  std::vector<double> Va, Vb, t1, t2;
  const double e0 = E(Da, Db, &Va, &Vb);
  EXPECT_LT(e0, 0.0);
  // Packed positions: 0 is on the diagonal, 7 and 40 are off it.
  for (int64_t k : {int64_t{0}, int64_t{7}, int64_t{40}}) {
    std::vector<double> P = Da;
    const double h = 1e-6;
    P[k] += h;
    const double ep = E(P, Db, &t1, &t2);
    P[k] -= 2 * h;
    const double em = E(P, Db, &t1, &t2);
    // Recovers the row from the packed position by solving i (i + 1) / 2 <= k. For k = 7,
    // (sqrt(57) - 1) / 2 = 3.27 gives row 3, whose diagonal is at 9, so the element is
    // off-diagonal and the factor is 2.
    const int64_t i = static_cast<int64_t>((std::sqrt(8.0 * k + 1) - 1) / 2);
    const double factor = k == i * (i + 3) / 2 ? 1.0 : 2.0;
    EXPECT_NEAR(factor * Va[k], (ep - em) / (2 * h), 1e-6 * std::max(1.0, std::fabs(Va[k]))) << k;
  }
  // Closed shell: twice the alpha integral, Vb untouched.
  std::vector<double> Vc(M), untouched(M, 4.0);
  double ex_closed, ec_closed, ex_open, ec_open;
  grid_xc_expansion_energy_matrix(sys.mol, sys.bas, g, w.data(), Da.data(), nullptr, Vc.data(), untouched.data(),
                                  &ex_closed, &ec_closed, &f, 1, 1);
  std::vector<double> Oa(M), Ob(M);
  grid_xc_expansion_energy_matrix(sys.mol, sys.bas, g, w.data(), Da.data(), Da.data(), Oa.data(), Ob.data(), &ex_open,
                                  &ec_open, &f, 0, 1);
  // The closed-shell energy already includes both spins, so it must equal the open-shell total.
  EXPECT_NEAR(ex_closed, ex_open, 1e-13 * std::fabs(ex_open));
  for (double x : untouched) EXPECT_EQ(x, 4.0);
  // The quadratic response is the difference of the linear one along the
  // same perturbation; the response matrices are cleared first.
  const double da[4] = {0.5, -0.3, 0.2, 0.4}, db[3] = {0.3, -0.4, 0.5};
  const std::vector<double> Pa = density(n, 4, 91, 0.3, da), Pb = density(n, 3, 93, 0.3, db);
  for (const char* name : {"S", "PBE"}) {
    const FunctionalDescriptor d = descriptor(name);
    // The 9s must be gone from the result, which the comparison with the differences below would
    // reveal.
    std::vector<double> Qa(M, 9.0), Qb(M, 9.0);
    grid_xc_expansion_quadratic_response(sys.mol, sys.bas, g, w.data(), Da.data(), Db.data(), Pa.data(), Pb.data(),
                                         Qa.data(), Qb.data(), &d, 1, 0, 1);
    // The linear response to P taken at the density D + s P. Its derivative by s at zero is the
    // second-order response to P twice, which is what the quadratic driver returns.
    auto linear = [&](double s, std::vector<double>* a, std::vector<double>* b) {
      std::vector<double> da = Da, db = Db;
      for (int64_t k = 0; k < M; ++k) da[k] += s * Pa[k], db[k] += s * Pb[k];
      a->assign(M, 5.0);
      b->assign(M, 5.0);
      grid_xc_expansion_linear_response(sys.mol, sys.bas, g, w.data(), da.data(), db.data(), Pa.data(), Pb.data(),
                                        a->data(), b->data(), &d, 1, 0, 1);
    };
    std::vector<double> ap, bp, am, bm;
    const double h = 1e-4;
    linear(h, &ap, &bp);
    linear(-h, &am, &bm);
    // One scale for both spins, so that a spin with small elements is not held to an unreachable
    // bound.
    const double scale = std::max(largest(Qa), largest(Qb));
    for (int64_t k = 0; k < M; ++k) {
      EXPECT_NEAR(Qa[k], (ap[k] - am[k]) / (2 * h), 1e-6 * scale) << name << k;
      EXPECT_NEAR(Qb[k], (bp[k] - bm[k]) / (2 * h), 1e-6 * scale) << name << k;
    }
  }
}

TEST_F(XcDmTest, WeightDerivativesOfGridPoints) {
  for (int32_t partition : {kNew, kOld, kB4}) {
    Grid* g = make_grid(partition, 4, 26);
    // Points 30 to 69 of list 1. An atom has 4 * 26 = 104 points, so they start in the middle of a
    // shell and belong to atom 0.
    const int32_t N3 = 3 * sys.N, a = 30, b = 40;
    std::vector<double> wt(b), rows(b * N3), xyz(3 * b);
    std::vector<int32_t> owners(b);
    grid_point_weight_gradients(wt.data(), rows.data(), xyz.data(), owners.data(), sys.bas, g, 1, a, b);
    const std::vector<double> all = weights(g);
    // Differences by the atomic coordinates: fd[i][p] is the change of the weight of point a + p
    // with coordinate i. The weights of the whole grid are recomputed and the tested range is cut
    // out.
    const auto fd = coordinate_differences([&] {
      std::vector<double> v = weights(g);
      return std::vector<double>(v.begin() + a, v.begin() + a + b);
    });
    for (int32_t p = 0; p < b; ++p) {
      // Exact, since asking for a range must not alter the weight of a point.
      EXPECT_EQ(wt[p], all[a + p]);
      EXPECT_EQ(owners[p], (a + p) / (4 * 26));
      double sum[3] = {};
      for (int32_t i = 0; i < N3; ++i) {
        EXPECT_NEAR(rows[p * N3 + i], fd[i][p], 1e-8 * std::max(1.0, std::fabs(wt[p]))) << partition << " " << p;
        // Moving the whole molecule carries the points along and changes no weight, so the
        // derivatives summed over the atoms vanish for x, y and z separately.
        sum[i % 3] += rows[p * N3 + i];
      }
      for (double s : sum) EXPECT_NEAR(s, 0.0, 1e-12);
    }
    // Sums with point factors, and the second derivatives against
    // differences of them.
    const std::vector<double> f = random_numbers(b, 101), u = random_numbers(b * N3, 103);
    // Starts at zero because the routine adds to what it is given.
    std::vector<double> grad(N3, 0.0);
    grid_add_weight_gradients(grad.data(), f.data(), sys.bas, g, 1, a, b);
    for (int32_t i = 0; i < N3; ++i) {
      double s = 0;
      for (int32_t p = 0; p < b; ++p) s += f[p] * rows[p * N3 + i];
      EXPECT_NEAR(grad[i], s, 1e-14);
    }
    std::vector<double> H(N3 * (N3 + 1) / 2, 0.0);
    // Adds the second derivatives of the weights times f, and the symmetrised product of u with
    // the weight gradients. The result is a packed lower triangle over the N3 coordinates.
    grid_add_weight_hessians(H.data(), f.data(), u.data(), sys.bas, g, 1, a, b);
    // The factors f stay fixed while the atoms move, so these differences give just the
    // second-derivative part; the terms with u are added to the expected value by hand.
    const auto fd2 = coordinate_differences([&] {
      std::vector<double> v(N3, 0.0);
      grid_add_weight_gradients(v.data(), f.data(), sys.bas, g, 1, a, b);
      return v;
    });
    for (int32_t i = 0; i < N3; ++i)
      for (int32_t j = 0; j <= i; ++j) {
        double expected = fd2[j][i];
        for (int32_t p = 0; p < b; ++p) expected += u[p * N3 + i] * rows[p * N3 + j] + rows[p * N3 + i] * u[p * N3 + j];
        EXPECT_NEAR(H[i * (i + 1) / 2 + j], expected, 1e-7 * std::max(1.0, largest(H))) << partition << " " << i << j;
      }
  }
}

TEST_F(XcDmTest, DensityDerivativesAtListedPoints) {
  const std::vector<double> D = density(n, 4, 111);
  const int32_t N3 = 3 * sys.N;
  const std::vector<double> points = {0.3, -0.2, 0.4, 1.2, 0.9, 0.1, -1.1, 0.7, -0.3, 0.1, 0.1, 2.0};
  // The atom each point moves with; points 0 and 3 both belong to atom 0.
  const std::vector<int32_t> owners = {0, 1, 2, 0};
  const int32_t P = 4;
  for (int32_t gflag : {0, 1}) {
    // With gradients a row holds, for each atom and direction, four numbers: the derivatives of
    // the density and of its three gradient components. Coordinate i = 5 (atom 1, z) and component
    // e = 2 are at 12 + 8 + 2 = 22.
    const int32_t c = gflag ? 4 : 1, width = gflag ? 12 * sys.N : N3;
    std::vector<double> records(c * P), rows(width * P);
    grid_density_derivatives_at_points(records.data(), rows.data(), points.data(), owners.data(), D.data(), sys.bas,
                                       1e-14, gflag, P);
    // Moving atom B moves the points it owns.
    std::vector<double> x0(sys.bas->xyz, sys.bas->xyz + N3);
    for (int32_t i = 0; i < N3; ++i) {
      std::vector<double> rp(c * P), rm(c * P);
      for (int sgn : {1, -1}) {
        // A fresh copy for each sign, so a shift of the points does not add to the one before.
        std::vector<double> xyz = points;
        sys.bas->xyz[i] = x0[i] + sgn * 1e-5;
        for (int32_t p = 0; p < P; ++p)
          if (owners[p] == i / 3) xyz[3 * p + i % 3] += sgn * 1e-5;
        grid_density_at_points(sgn > 0 ? rp.data() : rm.data(), xyz.data(), D.data(), sys.bas, 1e-14, gflag, P);
        sys.bas->xyz[i] = x0[i];
      }
      for (int32_t p = 0; p < P; ++p)
        for (int32_t e = 0; e < c; ++e) {
          const int32_t at = gflag ? 12 * (i / 3) + 4 * (i % 3) + e : i;
          EXPECT_NEAR(rows[p * width + at], (rp[c * p + e] - rm[c * p + e]) / 2e-5, 1e-7) << gflag << p << i << e;
        }
    }
    // Gradient terms: f_p v_p . rows.
    const std::vector<double> v = random_numbers(4 * P, 113), f = random_numbers(P, 115);
    std::vector<double> grad(N3, 0.0);
    grid_add_density_gradient_terms(grad.data(), D.data(), v.data(), f.data(), points.data(), owners.data(), sys.bas,
                                    1e-14, gflag, P);
    for (int32_t i = 0; i < N3; ++i) {
      double s = 0;
      for (int32_t p = 0; p < P; ++p)
        for (int32_t e = 0; e < c; ++e)
          s += f[p] * v[4 * p + e] * rows[p * width + (gflag ? 12 * (i / 3) + 4 * (i % 3) + e : i)];
      EXPECT_NEAR(grad[i], s, 1e-13);
    }
    // Hessian terms with no kernel: the differences of the gradient terms;
    // the point vectors receive v . rows.
    const std::vector<double> K(10 * P, 0.0);
    std::vector<double> H(N3 * (N3 + 1) / 2, 0.0), vec(P * N3, 0.0);
    grid_add_density_hessian_terms(H.data(), vec.data(), D.data(), v.data(), K.data(), f.data(), points.data(),
                                   owners.data(), sys.bas, 1e-14, gflag, P);
    for (int32_t i = 0; i < N3; ++i) {
      std::vector<double> gp(N3, 0.0), gm(N3, 0.0);
      for (int sgn : {1, -1}) {
        std::vector<double> xyz = points;
        sys.bas->xyz[i] = x0[i] + sgn * 1e-5;
        for (int32_t p = 0; p < P; ++p)
          if (owners[p] == i / 3) xyz[3 * p + i % 3] += sgn * 1e-5;
        // v and f are held fixed while atoms and points move, matching a Hessian without kernel
        // terms.
        grid_add_density_gradient_terms(sgn > 0 ? gp.data() : gm.data(), D.data(), v.data(), f.data(), xyz.data(),
                                        owners.data(), sys.bas, 1e-14, gflag, P);
        sys.bas->xyz[i] = x0[i];
      }
      for (int32_t j = 0; j <= i; ++j)
        EXPECT_NEAR(H[i * (i + 1) / 2 + j], (gp[j] - gm[j]) / 2e-5, 1e-6) << gflag << i << j;
    }
    for (int32_t p = 0; p < P; ++p)
      for (int32_t i = 0; i < N3; ++i) {
        double s = 0;
        // No factor f here: the point vectors hold v times the derivative rows alone, unlike the
        // gradient terms above.
        for (int32_t e = 0; e < c; ++e) s += v[4 * p + e] * rows[p * width + (gflag ? 12 * (i / 3) + 4 * (i % 3) + e : i)];
        EXPECT_NEAR(vec[p * N3 + i], s, 1e-13);
      }
  }
}

}  // namespace
}  // namespace kelvane
