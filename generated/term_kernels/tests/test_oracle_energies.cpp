// The fourth-order triples and quadruples energies against the determinant
// oracle: sum over triples of <Phi_T|H_N|Psi1>^2 / D_T with Psi1 the
// first-order singles and doubles, and sum over quadruples of
// <Phi_Q|V|Psi1>^2 / D_Q with Psi1 the first-order doubles; the three
// triples flavours agree with each other and print what they store.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "generated/quad_kernels/quad_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"

namespace kelvane::block_fixture {
namespace {

const double* p_oracle_energies(const std::vector<double>& x) { return x.data(); }

// sum over the determinants of psi at `level` of c^2 / D, D the diagonal
// orbital-energy difference of the holes and particles of the determinant.
double oracle_energy(const oracle::SparseState& psi, const MoBlockSet& b, int level) {
  double e = 0.0;
  for (const auto& [det, c] : oracle::project(psi, b.no, level)) {
    double d = 0.0;
    for (int i = 0; i < b.no; ++i)
      if (!(det >> i & 1)) d += b.foo[i + int64_t{b.no} * i];
    for (int a = 0; a < b.nv; ++a)
      if (det >> (b.no + a) & 1) d -= b.fvv[a + int64_t{b.nv} * a];
    e += c * c / d;
  }
  return e;
}

double s_triples(const MoBlockSet& b, const std::vector<double>& t1, const std::vector<double>& t2) {
  double e = 1e300;
  gk_s_mp4_t3_energy(p_oracle_energies(t1), p_oracle_energies(t2), p_oracle_energies(b.fvo), p_oracle_energies(b.foo), p_oracle_energies(b.fvv), p_oracle_energies(b.rvvoo), p_oracle_energies(b.rvooo), p_oracle_energies(b.rvvvo), &e, b.no, b.nv);
  return e;
}

// The unrestricted kernel with its four printed spin cases.
double u_triples(const MoBlockSetU& b, const USingles& t1, const UDoubles& t2, double cases[4]) {
  double e = 1e300;
  testing::internal::CaptureStdout();
  gk_u_mp4_t3_energy(p_oracle_energies(t1.a), p_oracle_energies(t1.b), p_oracle_energies(t2.aa), p_oracle_energies(t2.bb), p_oracle_energies(t2.ab), p_oracle_energies(b.fvo[0]), p_oracle_energies(b.fvo[1]), p_oracle_energies(b.foo[0]),
                     p_oracle_energies(b.foo[1]), p_oracle_energies(b.fvv[0]), p_oracle_energies(b.fvv[1]), p_oracle_energies(b.r[kVvoo][kAa]), p_oracle_energies(b.r[kVvoo][kBb]),
                     p_oracle_energies(b.r[kVvoo][kAb]), p_oracle_energies(b.r[kVooo][kAa]), p_oracle_energies(b.r[kVooo][kBb]), p_oracle_energies(b.r[kVooo][kAb]),
                     p_oracle_energies(b.r[kVooo][kBa]), p_oracle_energies(b.r[kVvvo][kAa]), p_oracle_energies(b.r[kVvvo][kBb]), p_oracle_energies(b.r[kVvvo][kAb]),
                     p_oracle_energies(b.r[kVvvo][kBa]), &e, b.noa, b.nob, b.nva, b.nvb);
  const std::string out = testing::internal::GetCapturedStdout();
  int used = 0;
  EXPECT_EQ(std::sscanf(out.c_str(), "Eaaa=%lf\nEbbb=%lf\nEaab=%lf\nEabb=%lf\n%n", &cases[0], &cases[1], &cases[2],
                        &cases[3], &used),
            4);
  EXPECT_EQ(used, static_cast<int>(out.size())) << out;
  char line[64];
  std::snprintf(line, sizeof line, "Eaaa=%15.12lf\n", cases[0]);
  EXPECT_EQ(out.substr(0, std::string(line).size()), line);
  return e;
}

// The closed-shell kernel with its two printed spin cases.
double r_triples(const MoBlockSet& b, const std::vector<double>& t1, const std::vector<double>& t2, double cases[2]) {
  double e = 1e300;
  testing::internal::CaptureStdout();
  gk_r_mp4_t3_energy(p_oracle_energies(t1), p_oracle_energies(t2), p_oracle_energies(b.fvo), p_oracle_energies(b.foo), p_oracle_energies(b.fvv), p_oracle_energies(b.rvvoo), p_oracle_energies(b.rvooo), p_oracle_energies(b.rvvvo), &e, b.no, b.nv);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::sscanf(out.c_str(), "Eaaa=%lf\nEaab=%lf\n", &cases[0], &cases[1]), 2) << out;
  char want[96];
  std::snprintf(want, sizeof want, "Eaaa=%12.8lf\nEaab=%12.8lf\n", cases[0], cases[1]);
  EXPECT_EQ(out, want);
  return e;
}

// Triples energy of the oracle for the first-order singles and doubles of
// the spin-orbital blocks.
double oracle_triples(const SpinOrbitalSystem& sys, const MoBlockSet& s) {
  const std::vector<double> t1 = first_order_singles(s), t2 = first_order_doubles(s);
  const oracle::SparseState ref = oracle::reference_state(s.no);
  oracle::SparseState psi1 = oracle::excite(p_oracle_energies(t1), 1, s.no, s.nv, ref);
  oracle::add_to(psi1, oracle::excite(p_oracle_energies(t2), 2, s.no, s.nv, ref));
  return oracle_energy(oracle::apply_normal_hamiltonian(sys.ints, s.no, psi1), s, 3);
}

struct TriplesCase {
  const char* name;
  Shape shape;
  bool closed, diagonal;
};

TEST(OracleEnergies, TriplesEnergiesAgreeAndEqualTheOracleSum) {
  ensure_pool();
  const TriplesCase cases[] = {
      {"closed shell", {2, 2, 3, 3}, true, false},
      {"closed shell, diagonal Foo Fvv", {2, 2, 3, 3}, true, true},
      {"closed shell, three occupied, diagonal", {3, 3, 2, 2}, true, true},
      {"unrestricted, diagonal", {3, 2, 4, 5}, false, true},
      {"generic spin orbitals, diagonal", {4, 0, 4, 0}, false, true},
  };
  for (const TriplesCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    const Shape& sh = tc.shape;
    const SpinOrbitalSystem sys = make_system(sh, 53, tc.closed, tc.diagonal);
    const MoBlockSet s = s_blocks(sys);
    const double es = s_triples(s, first_order_singles(s), first_order_doubles(s));
    EXPECT_TRUE(std::isfinite(es));
    EXPECT_GT(std::fabs(es), 1e-8);  // a real contribution, not an empty sum

    if (sh.nob > 0 || sh.nvb > 0) {  // unrestricted blocks and amplitudes of the same system
      const MoBlockSetU u = u_blocks(sys);
      const USingles t1 = u_singles(first_order_singles(s), sh);
      const UDoubles t2 = u_doubles(first_order_doubles(s), sh);
      double uc[4];
      const double eu = u_triples(u, t1, t2, uc);
      EXPECT_NEAR(eu, es, 1e-12 * std::fabs(es));
      EXPECT_NEAR(uc[0] + uc[1] + uc[2] + uc[3], eu, 4e-12);
      if (tc.closed) {
        EXPECT_NEAR(uc[0], uc[1], 1e-12);
        EXPECT_NEAR(uc[2], uc[3], 1e-12);
        const MoBlockSet r = r_blocks(sys);
        double rc[2];
        const double er = r_triples(r, first_order_singles(r), first_order_doubles(r), rc);
        EXPECT_NEAR(er, es, 1e-12 * std::fabs(es));
        EXPECT_NEAR(er, 2.0 * (rc[0] + rc[1]), 2.1e-8);  // printed with 8 decimals
        EXPECT_NEAR(rc[0], uc[0], 6e-9);
        EXPECT_NEAR(rc[1], uc[2], 6e-9);
      }
    }
    // The non-diagonal Foo and Fvv couple triples only among themselves, so
    // the oracle's numerators are the kernel's ones in every case.
    EXPECT_NEAR(es, oracle_triples(sys, s), 1e-12 * std::fabs(es));
  }
}

// Unrestricted with no beta electrons: only Eaaa is non-zero.
TEST(OracleEnergies, UnrestrictedTriplesWithoutBetaElectrons) {
  const Shape sh{3, 0, 3, 6};
  const SpinOrbitalSystem sys = make_system(sh, 59, false, true);
  const MoBlockSet s = s_blocks(sys);
  double uc[4];
  const double eu = u_triples(u_blocks(sys), u_singles(first_order_singles(s), sh),
                              u_doubles(first_order_doubles(s), sh), uc);
  EXPECT_EQ(uc[1], 0.0);
  EXPECT_EQ(uc[2], 0.0);
  EXPECT_EQ(uc[3], 0.0);
  EXPECT_NEAR(eu, uc[0], 1e-12);
  EXPECT_NEAR(eu, oracle_triples(sys, s), 1e-12 * std::fabs(eu));
}

double quad(const std::vector<double>& x, const std::vector<double>& y, const MoBlockSet& b) {
  double e = 1e300;
  gk_s_quad_energy(p_oracle_energies(x), p_oracle_energies(y), p_oracle_energies(b.foo), p_oracle_energies(b.fvv), &e, b.no, b.nv);
  return e;
}

TEST(OracleEnergies, QuadruplesEnergyIsTheOracleSumAndSymmetric) {
  const Shape shapes[] = {{5, 0, 5, 0}, {3, 2, 3, 3}};
  for (const Shape& sh : shapes) {
    SCOPED_TRACE(testing::Message() << sh.noa << " " << sh.nob << " " << sh.nva << " " << sh.nvb);
    const SpinOrbitalSystem sys = make_system(sh, 67);
    const MoBlockSet s = s_blocks(sys);
    const std::vector<double> t2 = first_order_doubles(s);
    const double e = quad(t2, s.rvvoo, s);
    EXPECT_GT(std::fabs(e), 1e-8);
    const oracle::SparseState psi1 = oracle::excite(p_oracle_energies(t2), 2, s.no, s.nv, oracle::reference_state(s.no));
    EXPECT_NEAR(e, oracle_energy(oracle::apply_hamiltonian(sys.ints, psi1), s, 4), 1e-12 * std::fabs(e));
    // Exchanging the two doubles arrays, or the sign of one, changes nothing.
    const std::vector<double> x = antisymmetrized(random_values(int64_t(t2.size()), 71), s.no, s.nv);
    std::vector<double> minus = s.rvvoo;
    for (double& v : minus) v = -v;
    const double exy = quad(x, s.rvvoo, s);
    EXPECT_NEAR(quad(s.rvvoo, x, s), exy, 1e-12 * std::fabs(exy));
    EXPECT_NEAR(quad(x, minus, s), exy, 1e-12 * std::fabs(exy));
  }
  // One element in each array: E = x^2 y^2 / D.
  const SpinOrbitalSystem sys = make_system({4, 0, 4, 0}, 73);
  const MoBlockSet s = s_blocks(sys);
  const int no = 4, nv = 4;
  auto put = [&](std::vector<double>& t, int a, int b, int i, int j, double v) {
    auto at = [&](int q0, int q1, int q2, int q3) -> double& { return t[q0 + nv * (q1 + nv * (q2 + no * q3))]; };
    at(a, b, i, j) = at(b, a, j, i) = v;
    at(b, a, i, j) = at(a, b, j, i) = -v;
  };
  std::vector<double> x(nv * nv * no * no, 0.0), y = x;
  put(x, 0, 1, 0, 1, 0.3);
  put(y, 2, 3, 2, 3, -0.7);
  double d = 0.0;
  for (int k = 0; k < 4; ++k) d += s.foo[k + no * k] - s.fvv[k + nv * k];
  EXPECT_NEAR(quad(x, y, s), 0.09 * 0.49 / d, 1e-15);
}

}  // namespace
}  // namespace kelvane::block_fixture
