// Electrostatic potential at points, point charges in the Hamiltonian, the
// "$esp" block and potential-fitted charges.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "properties/esp.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

class Esp : public AnalysisTest {
 protected:
  void hartree_fock_water() { energy("task=energy theory=hf", std::string(kWaterSto3g) + kSto3g); }
  void put(const char* name, const std::vector<double>& values) {
    rec_allocate(name, 8 * static_cast<int64_t>(values.size()));
    write_doubles(name, values);
  }
  // V and grad V (4n values) of the water density at the points.
  std::vector<double> potential(const std::vector<double>& points, int32_t order = 1) {
    const int32_t n = static_cast<int32_t>(points.size() / 3);
    if (rec_exists("esp_o")) rec_free("esp_o");
    if (rec_exists("esp_p")) rec_free("esp_p");
    put("esp_p", points);
    rec_allocate("esp_o", 32 * static_cast<int64_t>(n));
    testing::internal::CaptureStdout();
    prop_electrostatic_potential("Molecule", "Basis", "D", "esp_p", "esp_o", n, order, 0, 1e-15);
    captured_stdout();
    return read_doubles("esp_o", (order < 1 ? 1 : 4) * static_cast<int64_t>(n));
  }
  double trace_with_density(const std::vector<double>& M) {
    Molecule* mol = mol_read(0, "Molecule");
    Basis* bas = bas_read(0, "Basis", mol);
    const int32_t N = bas->nfunc;
    mem_release(mol);
    const std::vector<double> D = read_doubles("D", int64_t{N} * (N + 1) / 2);
    double t = 0.0;
    for (int32_t i = 0; i < N; ++i)
      for (int32_t j = 0; j <= i; ++j) t += (i == j ? 1.0 : 2.0) * D[i * (i + 1) / 2 + j] * M[i * (i + 1) / 2 + j];
    return t;
  }
};

// Far from a neutral molecule the potential is that of its dipole and
// quadrupole (moments about the origin: x, y, z, then xx, yy, zz, xy, xz, yz).
TEST_F(Esp, FarFieldOfWaterIsItsDipoleAndQuadrupole) {
  hartree_fock_water();
  const std::vector<double> m = read_doubles("Dipole", 9);
  const double R = 100.0, s = std::sqrt(0.5), t = std::sqrt(1.0 / 3.0);
  const std::vector<double> dirs = {0, 1, 0, 0, -1, 0, s, s, 0, 0, s, -s, t, -t, t, -s, s, 0};
  std::vector<double> points;
  for (double c : dirs) points.push_back(R * c);
  const std::vector<double> v = potential(points);
  double largest_quadrupole_share = 0.0;
  for (size_t k = 0; k < dirs.size() / 3; ++k) {
    const double x = points[3 * k], y = points[3 * k + 1], z = points[3 * k + 2];
    const double r2 = R * R, r3 = r2 * R, r5 = r3 * r2;
    const double dipole = (m[0] * x + m[1] * y + m[2] * z) / r3;
    const double Q = m[3] * (3 * x * x - r2) + m[4] * (3 * y * y - r2) + m[5] * (3 * z * z - r2) +
                     2 * (m[6] * 3 * x * y + m[7] * 3 * x * z + m[8] * 3 * y * z);
    const double expected = dipole + 0.5 * Q / r5;
    EXPECT_NEAR(v[k], expected, 1e-3 * std::fabs(expected)) << "direction " << k;
    largest_quadrupole_share = std::fmax(largest_quadrupole_share, std::fabs(0.5 * Q / r5 / expected));
  }
  EXPECT_GT(largest_quadrupole_share, 3e-3);  // the quadrupole term is resolved
}

// The stored gradient is the derivative of the potential with respect to the
// point (fourth-order central differences).
TEST_F(Esp, GradientMatchesDifferencesOfThePotential) {
  hartree_fock_water();
  const std::vector<double> P = {0.7, 1.9, -1.3, -2.1, -0.4, 0.9, 0.3, 3.2, 0.5};
  const std::vector<double> v = potential(P);
  const double h = 1e-3;
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t c = 0; c < 3; ++c) {
      std::vector<double> shifted;
      for (double step : {2 * h, h, -h, -2 * h}) {
        std::vector<double> Q(P.begin() + 3 * i, P.begin() + 3 * i + 3);
        Q[c] += step;
        shifted.push_back(potential(Q, 0)[0]);
      }
      const double numeric = (-shifted[0] + 8 * shifted[1] - 8 * shifted[2] + shifted[3]) / (12 * h);
      EXPECT_NEAR(v[3 + 3 * i + c], numeric, 1e-8) << "point " << i << " component " << c;
    }
}

// A point on a nucleus gets nothing from that nucleus (up to the second
// derivatives) and a finite potential from the rest.
TEST_F(Esp, PointOnANucleusSkipsThatNucleus) {
  const double atoms[9] = {0, 0, 0, 1.2, -0.3, 0.8, -0.5, 1.1, 2.0};
  const double Z[3] = {8, 1, 1};
  const double P[3] = {1.2, -0.3, 0.8};
  double all[10] = {}, rest[10] = {};
  prop_nuclear_potential_at_points(all, P, atoms, Z, 2, 1, 3);
  const double others[6] = {0, 0, 0, -0.5, 1.1, 2.0}, Zo[2] = {8, 1};
  prop_nuclear_potential_at_points(rest, P, others, Zo, 2, 1, 2);
  for (int32_t c = 0; c < 10; ++c) EXPECT_DOUBLE_EQ(all[c], rest[c]) << c;
  // The second derivatives are those of -Z/r (one atom, central differences).
  const double one[3] = {0.4, -0.2, 0.3}, q[1] = {2.0};
  double b[10] = {};
  prop_nuclear_potential_at_points(b, one, others, q, 2, 1, 1);
  const double h = 1e-4;
  for (int32_t c = 0; c < 3; ++c) {
    double p[3] = {one[0], one[1], one[2]}, m[3] = {one[0], one[1], one[2]}, bp[4] = {}, bm[4] = {};
    p[c] += h;
    m[c] -= h;
    prop_nuclear_potential_at_points(bp, p, others, q, 1, 1, 1);
    prop_nuclear_potential_at_points(bm, m, others, q, 1, 1, 1);
    EXPECT_NEAR(b[4 + c], (bp[1 + c] - bm[1 + c]) / (2 * h), 1e-6) << c;
    const int32_t off = c == 0 ? 7 : (c == 1 ? 9 : 8);  // xy, yz, xz
    const int32_t other = c == 0 ? 2 : (c == 1 ? 3 : 1);
    EXPECT_NEAR(b[off], (bp[other] - bm[other]) / (2 * h), 1e-6) << c;
  }

  hartree_fock_water();
  Molecule* mol = mol_read(0, "Molecule");
  const std::vector<double> on(mol->xyz, mol->xyz + 3);
  mem_release(mol);
  const std::vector<double> v = potential(on);
  for (double x : v) EXPECT_TRUE(std::isfinite(x));
  EXPECT_LT(v[0], 0.0);  // the electrons around the oxygen outweigh the two protons
}

// Point charges in the Hamiltonian: zero charges change nothing; a charge q
// at P changes tr(D H) plus the energy constant by q V(P).
TEST_F(Esp, PointChargesEnterTheHamiltonianAndTheConstant) {
  hartree_fock_water();
  Molecule* mol = mol_read(0, "Molecule");
  Basis* bas = bas_read(0, "Basis", mol);
  const int32_t N = bas->nfunc;
  mem_release(mol);
  const std::vector<double> H0 = read_doubles("H", int64_t{N} * (N + 1) / 2);
  const std::vector<double> P = {0.9, 2.4, -1.7, -1.5, -0.8, 1.6};
  put("pc_r", P);
  put("pc_q", {0.0, 0.0});
  double constant = 9.0;
  testing::internal::CaptureStdout();
  prop_add_point_charges("Molecule", "Basis", "H", "pc_r", "pc_q", &constant, 2, 0, 1e-15);
  captured_stdout();
  const std::vector<double> Hz = read_doubles("H", int64_t{N} * (N + 1) / 2);
  for (size_t k = 0; k < H0.size(); ++k) EXPECT_NEAR(Hz[k], H0[k], 1e-14);
  EXPECT_EQ(constant, 9.0);

  write_doubles("pc_q", {0.7, -0.3});
  testing::internal::CaptureStdout();
  prop_add_point_charges("Molecule", "Basis", "H", "pc_r", "pc_q", &constant, 2, 0, 1e-15);
  captured_stdout();
  std::vector<double> dH = read_doubles("H", int64_t{N} * (N + 1) / 2);
  for (size_t k = 0; k < dH.size(); ++k) dH[k] -= H0[k];
  const std::vector<double> v = potential(P, 0);
  EXPECT_NEAR(trace_with_density(dH) + constant - 9.0, 0.7 * v[0] - 0.3 * v[1], 1e-10);
}

TEST_F(Esp, EspBlockLayout) {
  put("b_rw", {1, 2, 3, 4, 5, 6, 0.5, 0.25});
  put("b_v", {0.1, 0.2});
  put("b_u", {1, 2, 3});
  testing::internal::CaptureStdout();
  prop_write_esp_block("b_rw", "b_v", "b_u", 2);
  prop_write_esp_block("b_rw", "b_v", nullptr, 0);
  const std::string out = captured_stdout();
  EXPECT_EQ(out,
            "\nesp>$esp\nesp> N=2\nesp> r=\n"
            "esp>  1.000000000e+00  2.000000000e+00  3.000000000e+00\n"
            "esp>  4.000000000e+00  5.000000000e+00  6.000000000e+00\n"
            "esp> w=\nesp>  5.000000000e-01\nesp>  2.500000000e-01\n"
            "esp> v=\nesp>  1.000000000e-01\nesp>  2.000000000e-01\n"
            "esp> U=\nesp>  1.000000000e+00\nesp>  2.000000000e+00  3.000000000e+00\nesp>$end\n"
            "\nesp>$esp\nesp> N=0\nesp> r=\nesp> w=\nesp> v=\nesp>$end\n");
}

// Points on a sphere of radius R about the origin: Gauss-Legendre in cos
// theta times equal steps in phi; weights are surface elements.
void sphere(double R, int32_t nt, int32_t np, std::vector<double>* r, std::vector<double>* w,
            std::vector<double>* g) {
  // Nodes and weights of Gauss-Legendre by Newton on the Legendre polynomial.
  for (int32_t i = 0; i < nt; ++i) {
    double x = std::cos(M_PI * (i + 0.75) / (nt + 0.5)), dp = 0.0;
    for (int32_t it = 0; it < 100; ++it) {
      double p0 = 1.0, p1 = x;
      for (int32_t k = 2; k <= nt; ++k) {
        const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      dp = nt * (x * p1 - p0) / (x * x - 1);
      const double dx = p1 / dp;
      x -= dx;
      if (std::fabs(dx) < 1e-16) break;
    }
    const double wt = 2.0 / ((1 - x * x) * dp * dp), st = std::sqrt(1 - x * x);
    for (int32_t j = 0; j < np; ++j) {
      const double phi = 2 * M_PI * (j + 0.5) / np;
      const double n[3] = {st * std::cos(phi), st * std::sin(phi), x};
      for (double c : n) {
        r->push_back(R * c);
        g->push_back(c);
      }
      w->push_back(wt * 2 * M_PI / np * R * R);
    }
  }
}

// Potential and gradient of point charges at the points (4n values).
std::vector<double> point_charge_potential(const std::vector<double>& r, const double* atoms, const double* q,
                                           int32_t natoms) {
  const int32_t n = static_cast<int32_t>(r.size() / 3);
  std::vector<double> blocks(4 * static_cast<size_t>(n), 0.0), v(4 * static_cast<size_t>(n));
  prop_nuclear_potential_at_points(blocks.data(), r.data(), atoms, q, 1, n, natoms);
  for (int32_t i = 0; i < n; ++i) {
    v[i] = -blocks[4 * i];
    for (int32_t c = 0; c < 3; ++c) v[n + 3 * i + c] = -blocks[4 * i + 1 + c];
  }
  return v;
}

// Charges that generate the potential on the points are recovered, and the
// flux through the sphere is their sum.
TEST_F(Esp, FitRecoversChargesAndGaussLawCountsThem) {
  const double atoms[12] = {0, 0, 0.1, 1.1, 0.2, -0.4, -0.6, 0.9, 0.3, 0.2, -1.0, -0.5};
  const double q[4] = {-0.8, 0.35, 0.41, 0.2};
  std::vector<double> r, w, g;
  sphere(4.0, 24, 48, &r, &w, &g);
  const int32_t n = static_cast<int32_t>(w.size());
  const std::vector<double> v = point_charge_potential(r, atoms, q, 4);
  EXPECT_NEAR(prop_gauss_law_charge(v.data() + n, g.data(), w.data(), n), 0.16, 1e-10);
  std::vector<double> fit(4), residual(n);
  testing::internal::CaptureStdout();
  const int32_t used = prop_fit_charges_least_squares(residual.data(), v.data(), r.data(), w.data(), atoms,
                                                      fit.data(), n, 4);
  const std::string out = captured_stdout();
  EXPECT_EQ(used, 4);
  for (int32_t j = 0; j < 4; ++j) EXPECT_NEAR(fit[j], q[j], 1e-10) << j;
  for (double x : residual) EXPECT_NEAR(x, 0.0, 1e-12);
  EXPECT_NE(out.find("sum= 0.1600000"), std::string::npos) << out;

  // The same through the records, as the surface analysis calls it.
  std::vector<double> rwg = r;
  rwg.insert(rwg.end(), w.begin(), w.end());
  rwg.insert(rwg.end(), g.begin(), g.end());
  set_up(std::string("$control task=energy theory=hf $end\n") +
         "$molecule units=b cartesian\n 1 0 0 0.1\n 1 1.1 0.2 -0.4\n 1 -0.6 0.9 0.3\n 1 0.2 -1.0 -0.5\n$end\n" +
         kSto3g);
  put("f_rwg", rwg);
  put("f_v", v);
  testing::internal::CaptureStdout();
  prop_fit_point_charges("Molecule", "f_rwg", "f_v", n, 1);
  const std::string record_out = captured_stdout();
  EXPECT_NE(record_out.find("\n charge =  0.160000000000\n"), std::string::npos) << record_out.substr(0, 400);
  EXPECT_NE(record_out.find("sum= 0.1600000"), std::string::npos);
}

// Without points, or with fewer points than atoms, the fit says so and
// leaves finite charges that reproduce what the points hold.
TEST_F(Esp, FitWithoutEnoughPointsGivesAMessageAndNoNaN) {
  const double atoms[9] = {0, 0, 0, 1.5, 0, 0, 0, 1.5, 0};
  const double r[6] = {3, 3, 3, -2, 4, 1}, w[2] = {1.0, 0.5}, v[2] = {0.3, -0.1};
  std::vector<double> fit(3, 7.0), residual(2);
  testing::internal::CaptureStdout();
  EXPECT_EQ(prop_fit_charges_least_squares(residual.data(), v, r, w, atoms, fit.data(), 0, 3), 0);
  std::string out = captured_stdout();
  EXPECT_NE(out.find("charge fit skipped: there are no points"), std::string::npos) << out;
  for (double x : fit) EXPECT_EQ(x, 0.0);

  testing::internal::CaptureStdout();
  EXPECT_EQ(prop_fit_charges_least_squares(residual.data(), v, r, w, atoms, fit.data(), 2, 3), 2);
  out = captured_stdout();
  EXPECT_NE(out.find("1 of 3 eigenvalues below 1e-10 of the largest dropped"), std::string::npos) << out;
  EXPECT_EQ(out.find("nan"), std::string::npos) << out;
  for (double x : fit) EXPECT_TRUE(std::isfinite(x));
  for (double x : residual) EXPECT_NEAR(x, 0.0, 1e-12);

  // Zero weights determine nothing.
  const double w0[2] = {0.0, 0.0};
  testing::internal::CaptureStdout();
  EXPECT_EQ(prop_fit_charges_least_squares(nullptr, v, r, w0, atoms, fit.data(), 2, 3), 0);
  out = captured_stdout();
  EXPECT_NE(out.find("charge fit skipped"), std::string::npos) << out;
  for (double x : fit) EXPECT_EQ(x, 0.0);
}

}  // namespace
}  // namespace kelvane::test

namespace kelvane::test {
namespace {

// A model energy for task STERIC: the probe (last atom) feels charges 0.3
// and -0.45 on the other two atoms, on top of -1.5 hartree.
void model_energy(int32_t) {
  Molecule* mol = mol_read(0, "Molecule");
  const int32_t N = mol->natom;
  const double q[2] = {0.3, -0.45};
  const double* P = mol->xyz + 3 * (N - 1);
  double E = -1.5;
  std::vector<double> G(3 * static_cast<size_t>(N), 0.0);
  for (int32_t j = 0; j < 2; ++j) {
    const double d[3] = {P[0] - mol->xyz[3 * j], P[1] - mol->xyz[3 * j + 1], P[2] - mol->xyz[3 * j + 2]};
    const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    E += q[j] / r;
    for (int32_t c = 0; c < 3; ++c) G[3 * (N - 1) + c] -= q[j] * d[c] / (r * r * r);
  }
  rec_write("Energy", 0, &E, 8);
  rec_write("Gradient", 0, G.data(), 8 * static_cast<int64_t>(G.size()));
  mem_release(mol);
}

class Steric : public AnalysisTest {
 protected:
  std::string steric(const std::string& group, bool expect_stop = false) {
    bool stopped = false;
    const std::string out = run(
        std::string("$control task=energy theory=hf $end\n") +
            "$molecule multiplicity=2 units=b cartesian\n 1 0 0 0\n 1 1.4 0 0\n 1 0 0 5\n$end\n" + kSto3g + group,
        [] {
          read_control_and_set_up();
          prop_steric_task(model_energy);
        },
        &stopped);
    EXPECT_EQ(stopped, expect_stop) << out;
    return out;
  }
};

TEST_F(Steric, InteractionEnergiesAreFittedAndTheLinesContinueARun) {
  const std::string points =
      "$steric n=5 e=-1.5 w=1 1 1 1 1\n r=0 0 5  3 1 -2  -2 3 1  1 -3 3  4 4 0\n";
  const std::string out = steric(points + "$end\n");
  EXPECT_EQ(count(out, "steric> v("), 5) << out;
  EXPECT_NE(out.find("\n Steric: N=5 E0=-1.50000000\n"), std::string::npos) << out;
  EXPECT_NE(out.find("sum=-0.1500000"), std::string::npos) << out;
  // v at the first point: 0.3/5 - 0.45/sqrt(1.4^2 + 25); the probe force
  // points along z.
  const std::vector<double> v = numbers_after(out, "steric> v(", '=');
  EXPECT_NEAR(v[0], 0.3 / 5 - 0.45 / std::sqrt(1.96 + 25), 1e-9);

  // Feeding the printed lines back with i = 5 evaluates nothing and fits
  // the same charges.
  const std::string again = steric(points + " i=5\n" + cut_lines(out, "steric> ") + "$end\n");
  EXPECT_EQ(count(again, "steric> v("), 0) << again;
  EXPECT_NE(again.find("sum=-0.1500000"), std::string::npos) << again;
}

TEST_F(Steric, MorePointsThanTheArraysHoldStop) {
  const std::string out = steric("$steric n=5811 $end\n", true);
  EXPECT_NE(out.find("steric: n=5811 points; between 0 and 5810 points can be given"), std::string::npos) << out;
  const std::string late = steric("$steric n=2 i=3 $end\n", true);
  EXPECT_NE(late.find("steric: i=3 is not a point index"), std::string::npos) << late;
}

// A field made of harmonics up to the fitted degree is reproduced exactly;
// a degenerate point set (all points on one line) leaves directions out
// instead of dividing by a zero eigenvalue.
TEST(VectorFieldHarmonics, FieldsOfTheFittedDegreesAreReproduced) {
  const int32_t n = 12;
  std::vector<double> points(3 * n), values(3 * n), w(n, 1.0), line(3 * n, 0.0);
  for (int32_t k = 0; k < n; ++k) {
    const double x = std::sin(1.3 * k + 0.2), y = std::cos(0.7 * k), z = 0.1 * k - 0.5;
    points[3 * k] = x;
    points[3 * k + 1] = y;
    points[3 * k + 2] = z;
    // three components, each of degree at most one
    values[3 * k] = 0.5 - 2 * x + y;
    values[3 * k + 1] = 1.5 * z;
    values[3 * k + 2] = -0.25 + x + y + z;
    line[3 * k + 2] = z;
    w[k] = 1.0 + 0.1 * k;
  }
  testing::internal::CaptureStdout();
  prop_fit_vector_field_harmonics(values.data(), points.data(), w.data(), n, 1);
  std::string out = testing::internal::GetCapturedStdout();
  const size_t d = out.find("d:\n");
  ASSERT_NE(d, std::string::npos) << out;
  for (size_t at = out.find_first_of("0123456789", d); at != std::string::npos;
       at = out.find_first_of("0123456789", at + 1)) {
    double v = 1.0;
    ASSERT_EQ(std::sscanf(out.c_str() + at, "%lf", &v), 1);
    EXPECT_EQ(std::fabs(v), 0.0) << out.substr(d);
    at = out.find_first_of(" \n", at);
    if (at == std::string::npos) break;
  }
  testing::internal::CaptureStdout();
  prop_fit_vector_field_harmonics(values.data(), line.data(), w.data(), n, 2);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("nan"), std::string::npos) << out;
  EXPECT_EQ(out.find("inf"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane::test
