// CC02 over spin orbitals: the basis-function and molecular-orbital routes
// of the energy and residual step agree; the density kernel is the
// derivative of the Lagrangian (which is linear in the integral blocks); the
// orbital right-hand side is the central difference of E0 + E2 along one
// pair rotation, and the doubles one a quarter of the integrals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/tests/full_space_test_model.h"
#include "generated/sn/sn_cc02.h"
#include "generated/sn/tests/sn_test_support.h"
#include "runtime/runtime.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using full_space_test::random_vec;
using full_space_test::Vec;

using sn_test::antisymmetric_doubles;
using sn_test::pool_free;

// Outputs of one residual step. With o occupied and v virtual orbitals R1 has v o elements, R2 v v
// o o, Foo o o and Fvv v v.
struct StepResult {
  double E0 = 0, E2 = 0;
  Vec R1, R2, Foo, Fvv;
};

// Takes the step as an argument so that both routes run on identical input. The arrays start at 7,
// so an element that a step leaves unwritten carries that value into the comparisons. With No = N
// the arrays with a virtual index are empty.
template <class Step>
StepResult run_step(Step step, const full_space_test::Model& m, const Vec& C, const Vec& T, int32_t No) {
  const int64_t o = No, v = m.N - No;
  StepResult s{0, 0, Vec(v * o, 7.0), Vec(v * v * o * o, 7.0), Vec(o * o, 7.0), Vec(v * v, 7.0)};
  step(m.H.data(), m.V.data(), C.data(), T.data(), &s.E0, &s.E2, s.R1.data(), s.R2.data(), s.Foo.data(),
       s.Fvv.data(), m.N, No);
  return s;
}

// The residual step with the orbitals rotated by the angles e x1 and the
// amplitudes T + e x2.
StepResult step_along(const full_space_test::Model& m, const Vec& T, const Vec& x1, const Vec& x2, double e,
                      int32_t No) {
  // Copies, so that the model and T stay as they are and the steps at +e and -e both start from
  // the same point instead of adding up.
  Vec C = m.C, K(x1.size()), Te = T;
  // K is read as (i, a) at i Nv + a; x1 holds (a, i) at a + Nv i, the same offset.
  for (size_t q = 0; q < K.size(); ++q) K[q] = e * x1[q];
  for (size_t q = 0; q < Te.size(); ++q) Te[q] += e * x2[q];
  // C holds one orbital after the other, N coefficients each, so the virtual ones begin at No N:
  // 21 for N = 7 and No = 3.
  oo_rotate_orbital_pairs(C.data(), C.data() + int64_t{No} * m.N, K.data(), m.N, No, m.N - No);
  return run_step(oo_sn_cc02_energy_residuals, m, C, Te, No);
}

// A failed ASSERT returns from this helper but not from the test that called it, so each array
// reports its first bad element and the later arrays are still compared. The size check comes
// first because the loop indexes b by the length of a.
void expect_near_all_sn_cc02(const Vec& a, const Vec& b, double tol, const char* what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t e = 0; e < a.size(); ++e) ASSERT_NEAR(a[e], b[e], tol) << what << " element " << e;
}

// The number of virtual orbitals is derived as N - No, so {7, 3} has four.
struct SizesSnCc02 {
  int32_t N, No;
};
// Nv > No, Nv < No, one virtual, every orbital occupied.
constexpr SizesSnCc02 kSizesSnCc02[] = {{7, 3}, {6, 4}, {5, 4}, {4, 4}};

TEST(SnCc02, BasisAndOrbitalRoutesGiveTheSameEnergiesResidualsAndFock) {
  mem_hook(nullptr, int64_t{1} << 26, 0);
  for (const SizesSnCc02& z : kSizesSnCc02) {
    SCOPED_TRACE(testing::Message() << "N " << z.N << " No " << z.No);
    const full_space_test::Model m = full_space_test::make_model(z.N, 11 + z.N);
    const Vec T = antisymmetric_doubles(z.No, z.N - z.No, 5, 0.05);
    // Level of the pool before the kernels run. Each checked call has to bring it back to this
    // value, which shows that its scratch memory has been released.
    const int64_t before = pool_free();
    const StepResult a = run_step(oo_sn_cc02_energy_residuals, m, m.C, T, z.No);
    EXPECT_EQ(pool_free(), before);
    const StepResult b = run_step(oo_sn_cc02_energy_residuals_mo, m, m.C, T, z.No);
    EXPECT_EQ(pool_free(), before);
    EXPECT_NEAR(a.E0, b.E0, 1e-12);
    EXPECT_NEAR(a.E2, b.E2, 1e-13);
    expect_near_all_sn_cc02(a.Foo, b.Foo, 1e-12, "Foo");
    expect_near_all_sn_cc02(a.Fvv, b.Fvv, 1e-12, "Fvv");
    expect_near_all_sn_cc02(a.R1, b.R1, 1e-12, "R1");
    expect_near_all_sn_cc02(a.R2, b.R2, 1e-12, "R2");
    // Without virtual orbitals T has no elements and E2 is an empty sum, hence the exact
    // comparison.
    if (z.N == z.No) {
      EXPECT_EQ(a.E2, 0.0);
    }
    // T = 0: no correlation energy, R2 = <ab||ij>, which is also 4 B2.
    const Vec zero(T.size(), 0.0);
    // E0 does not depend on the amplitudes, so it has to agree with the run at nonzero T.
    const StepResult t0 = run_step(oo_sn_cc02_energy_residuals, m, m.C, zero, z.No);
    EXPECT_EQ(t0.E2, 0.0);
    EXPECT_NEAR(t0.E0, a.E0, 1e-14);
    // The right-hand side is formed with the nonzero T but compared with R2 at T = 0, so B2 must
    // not depend on the amplitudes: E2 is linear in T, and its derivative holds integrals alone.
    Vec B1(a.R1.size(), 7.0), B2(T.size(), 7.0);
    oo_sn_cc02_lambda_rhs(m.H.data(), m.V.data(), m.C.data(), T.data(), B1.data(), B2.data(), z.N, z.No);
    EXPECT_EQ(pool_free(), before);
    for (double& x : B2) x *= 4.0;
    expect_near_all_sn_cc02(B2, t0.R2, 1e-13, "4 B2 against <ab||ij>");
  }
}

TEST(SnCc02, OrbitalRightHandSideIsTheEnergyDerivativeAlongEachPairRotation) {
  mem_hook(nullptr, int64_t{1} << 26, 0);
  for (const SizesSnCc02& z : {SizesSnCc02{6, 2}, SizesSnCc02{6, 4}}) {
    SCOPED_TRACE(testing::Message() << "N " << z.N << " No " << z.No);
    const int32_t No = z.No, Nv = z.N - z.No;
    const full_space_test::Model m = full_space_test::make_model(z.N, 3 + z.No);
    const Vec T = antisymmetric_doubles(No, Nv, 9, 0.08);
    Vec B1(int64_t{Nv} * No), B2(T.size());
    oo_sn_cc02_lambda_rhs(m.H.data(), m.V.data(), m.C.data(), T.data(), B1.data(), B2.data(), z.N, No);
    // The error of a central difference goes as h squared, about 1e-8 here, which leaves room
    // under the tolerance of 1e-7. Rounding in the energies is amplified by 1 / (2 h) = 5000, so a
    // much smaller h would not help for long.
    const double h = 1e-4;
    for (int32_t i = 0; i < No; ++i)
      for (int32_t a = 0; a < Nv; ++a) {
        double E[2];
        for (int side = 0; side < 2; ++side) {
          Vec C = m.C, K(B1.size(), 0.0);
          // One angle at a time. K is read at i Nv + a and B1 at a + Nv i, which is the same
          // place: Nv = 4, i = 1, a = 2 gives 6 in both.
          K[int64_t{i} * Nv + a] = side == 0 ? h : -h;
          oo_rotate_orbital_pairs(C.data(), C.data() + int64_t{No} * z.N, K.data(), z.N, No, Nv);
          const StepResult s = run_step(oo_sn_cc02_energy_residuals, m, C, T, No);
          // T is the same on both sides, so the difference holds the orbital dependence of the
          // energy alone, with no response of the amplitudes.
          E[side] = s.E0 + s.E2;
        }
        EXPECT_NEAR(B1[a + int64_t{Nv} * i], (E[0] - E[1]) / (2 * h), 1e-7) << "a " << a << " i " << i;
      }
  }
}

// sum y.(J x) by central differences of the residual step along the
// rotation e x1 and the amplitudes T + e x2, against sum (J^T y).x.
TEST(SnCc02, TransposedJacobianIsTheAdjointOfTheResidualDerivative) {
  mem_hook(nullptr, int64_t{1} << 26, 0);
  for (const SizesSnCc02& z : {SizesSnCc02{7, 3}, SizesSnCc02{6, 4}, SizesSnCc02{5, 4}}) {
    SCOPED_TRACE(testing::Message() << "N " << z.N << " No " << z.No);
    const int32_t No = z.No, Nv = z.N - z.No;
    const full_space_test::Model m = full_space_test::make_model(z.N, 40 + z.N);
    const Vec T = antisymmetric_doubles(No, Nv, 41, 0.08);
    // The directions x2 and y2 are antisymmetric like T, so T + e x2 remains a valid set of
    // amplitudes. Separate seeds keep x and y independent of each other.
    const Vec x1 = random_vec(int64_t{Nv} * No, 42, 1.0), x2 = antisymmetric_doubles(No, Nv, 43, 0.5);
    const Vec y1 = random_vec(int64_t{Nv} * No, 44, 1.0), y2 = antisymmetric_doubles(No, Nv, 45, 0.5);
    const double h = 1e-4;
    // Projecting the residuals on y gives one number per side, so a single pair of steps tests the
    // whole Jacobian along x and y without forming it.
    double dR[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
      const StepResult s = step_along(m, T, x1, x2, side == 0 ? h : -h, No);
      for (size_t q = 0; q < y1.size(); ++q) dR[side] += y1[q] * s.R1[q];
      for (size_t q = 0; q < y2.size(); ++q) dR[side] += y2[q] * s.R2[q];
    }
    const double forward = (dR[0] - dR[1]) / (2 * h);
    Vec P1(y1.size(), 7.0), P2(y2.size(), 7.0);
    const int64_t before = pool_free();
    // The last argument picks the direction: 1 applies the transposed Jacobian to y, 0 the
    // Jacobian itself, as the next test does with x.
    oo_sn_cc02_jacobian_product(m.H.data(), m.V.data(), m.C.data(), T.data(), P1.data(), P2.data(), y1.data(),
                                y2.data(), z.N, No, 1);
    EXPECT_EQ(pool_free(), before);
    double adjoint = 0;
    for (size_t q = 0; q < x1.size(); ++q) adjoint += P1[q] * x1[q];
    for (size_t q = 0; q < x2.size(); ++q) adjoint += P2[q] * x2[q];
    EXPECT_NEAR(adjoint, forward, 1e-7 * (1.0 + std::fabs(forward)));
    // The doubles part comes out antisymmetric with zero diagonals.
    const int64_t o = No, v = Nv;
    for (int64_t j = 0; j < o; ++j)
      for (int64_t i = 0; i < o; ++i)
        for (int64_t b = 0; b < v; ++b)
          for (int64_t a = 0; a < v; ++a) {
            // a runs fastest. For v = 2 and o = 4 the element a = 1, b = 0, i = 0, j = 1 is at 1 +
            // 2 * (0 + 2 * (0 + 4 * 1)) = 17, and its partner with i and j exchanged is at 5.
            // Where a = b or i = j the element is compared with its own negative, which forces it
            // to zero.
            const double p = P2[a + v * (b + v * (i + o * j))];
            EXPECT_EQ(p, -P2[b + v * (a + v * (i + o * j))]);
            EXPECT_EQ(p, -P2[a + v * (b + v * (j + o * i))]);
          }
    // Zero multipliers give a zero product, whatever the outputs held.
    const Vec zero1(y1.size(), 0.0), zero2(y2.size(), 0.0);
    // P1 and P2 still hold the previous product, so exact zeros show that the call overwrites its
    // outputs rather than adding to them.
    oo_sn_cc02_jacobian_product(m.H.data(), m.V.data(), m.C.data(), T.data(), P1.data(), P2.data(), zero1.data(),
                                zero2.data(), z.N, No, 1);
    for (double p : P1) EXPECT_EQ(p, 0.0);
    for (double p : P2) EXPECT_EQ(p, 0.0);
  }
}

// The forward product against the central differences of the residual
// step element by element, sum y.(J x) = sum (J^T y).x to rounding, and the
// products on blocks formed once equal the step's bit for bit.
TEST(SnCc02, ForwardJacobianIsTheResidualDerivativeAndAdjointToTheTransposed) {
  mem_hook(nullptr, int64_t{1} << 26, 0);
  for (const SizesSnCc02& z : {SizesSnCc02{7, 3}, SizesSnCc02{6, 4}, SizesSnCc02{5, 4}, SizesSnCc02{6, 2}}) {
    SCOPED_TRACE(testing::Message() << "N " << z.N << " No " << z.No);
    const int32_t No = z.No, Nv = z.N - z.No;
    const full_space_test::Model m = full_space_test::make_model(z.N, 140 + z.N + No);
    const Vec T = antisymmetric_doubles(No, Nv, 141, 0.08);
    const Vec x1 = random_vec(int64_t{Nv} * No, 142, 1.0), x2 = antisymmetric_doubles(No, Nv, 143, 0.5);
    const Vec y1 = random_vec(int64_t{Nv} * No, 144, 1.0), y2 = antisymmetric_doubles(No, Nv, 145, 0.5);
    const double h = 1e-4;
    StepResult s[2];
    // Entry 0 is the step at +h and entry 1 the one at -h; the quotients below rely on this order
    // for their sign.
    for (int side = 0; side < 2; ++side) s[side] = step_along(m, T, x1, x2, side == 0 ? h : -h, No);
    Vec J1(x1.size(), 7.0), J2(x2.size(), 7.0);
    const int64_t before = pool_free();
    oo_sn_cc02_jacobian_product(m.H.data(), m.V.data(), m.C.data(), T.data(), J1.data(), J2.data(), x1.data(),
                                x2.data(), z.N, No, 0);
    EXPECT_EQ(pool_free(), before);
    // Comparing element by element names the place of an error, which the projected sum of the
    // previous test cannot do.
    for (size_t q = 0; q < J1.size(); ++q) EXPECT_NEAR(J1[q], (s[0].R1[q] - s[1].R1[q]) / (2 * h), 1e-7) << q;
    for (size_t q = 0; q < J2.size(); ++q) EXPECT_NEAR(J2[q], (s[0].R2[q] - s[1].R2[q]) / (2 * h), 1e-7) << q;
    Vec P1(y1.size()), P2(y2.size());
    oo_sn_cc02_jacobian_product(m.H.data(), m.V.data(), m.C.data(), T.data(), P1.data(), P2.data(), y1.data(),
                                y2.data(), z.N, No, 1);
    double left = 0, right = 0;
    // Both sums come from the analytic products, with no difference quotient in them, so the
    // tolerance can be near rounding. A mistake shared by both directions would pass here; the
    // difference check above covers the forward one.
    for (size_t q = 0; q < y1.size(); ++q) left += y1[q] * J1[q], right += P1[q] * x1[q];
    for (size_t q = 0; q < y2.size(); ++q) left += y2[q] * J2[q], right += P2[q] * x2[q];
    EXPECT_NEAR(left, right, 1e-12 * (1.0 + std::fabs(left)));
    // The blocks depend on H, V and C but not on T, so one set serves both directions and could
    // serve several amplitude sets at fixed orbitals.
    const Cc02Blocks b = oo_sn_cc02_orbital_blocks(m.H.data(), m.V.data(), m.C.data(), z.N, No, true);
    for (int32_t flag : {0, 1}) {
      Vec B1(x1.size(), 7.0), B2(x2.size(), 7.0);
      oo_sn_cc02_jacobian_on_blocks(b, T.data(), B1.data(), B2.data(), flag ? y1.data() : x1.data(),
                                    flag ? y2.data() : x2.data(), No, Nv, flag);
      // The vectors are compared exactly, so the order of the floating-point operations on this
      // route has to stay that of the full step.
      EXPECT_EQ(B1, flag ? P1 : J1);
      EXPECT_EQ(B2, flag ? P2 : J2);
    }
    // Releasing hoo returns the memory of all the blocks, as the pool check after it confirms. It
    // has to come after the last product that reads b.
    mem_release(b.hoo);
    EXPECT_EQ(pool_free(), before);
  }
}

// The density step over the basis: sum H.Dnn + sum V.Pnnnn is the Lagrangian
// of the residual step for any T and multipliers; zero multipliers give the
// reference density as Dnn.
TEST(SnCc02, BasisDensitiesContractedWithTheIntegralsGiveTheLagrangian) {
  mem_hook(nullptr, int64_t{1} << 26, 0);
  for (const SizesSnCc02& z : {SizesSnCc02{6, 2}, SizesSnCc02{5, 4}}) {
    SCOPED_TRACE(testing::Message() << "N " << z.N << " No " << z.No);
    const int32_t No = z.No, Nv = z.N - z.No;
    const int64_t n = z.N;
    const full_space_test::Model m = full_space_test::make_model(z.N, 60 + z.N);
    const Vec T = antisymmetric_doubles(No, Nv, 61, 0.1);
    const Vec Z1 = random_vec(int64_t{Nv} * No, 62, 0.3), Z2 = antisymmetric_doubles(No, Nv, 63, 0.2);
    const StepResult s = run_step(oo_sn_cc02_energy_residuals, m, m.C, T, No);
    // The Lagrangian is E0 + E2 + Z1.R1 + Z2.R2. The multipliers are random, so the residual terms
    // do contribute and their densities are tested too.
    double L = s.E0 + s.E2;
    for (size_t q = 0; q < Z1.size(); ++q) L += Z1[q] * s.R1[q];
    for (size_t q = 0; q < Z2.size(); ++q) L += Z2[q] * s.R2[q];
    // The density call writes into D and P, so they are copies; the contraction below needs the
    // integrals still intact in m.
    Vec D = m.H, P = m.V;
    const int64_t before = pool_free();
    oo_sn_cc02_densities(D.data(), P.data(), m.C.data(), T.data(), Z1.data(), Z2.data(), z.N, No);
    EXPECT_EQ(pool_free(), before);
    double contracted = 0;
    for (int64_t q = 0; q < n * n; ++q) contracted += m.H[q] * D[q];
    for (int64_t q = 0; q < n * n * n * n; ++q) contracted += m.V[q] * P[q];
    EXPECT_NEAR(contracted, L, 1e-11);
    for (int64_t x = 0; x < n; ++x)
      for (int64_t y = 0; y < x; ++y) EXPECT_EQ(D[x * n + y], D[y * n + x]);
    const Vec zero1(Z1.size(), 0.0), zero2(Z2.size(), 0.0);
    D = m.H;
    oo_sn_cc02_densities(D.data(), P.data(), m.C.data(), T.data(), zero1.data(), zero2.data(), z.N, No);
    for (int64_t x = 0; x < n; ++x)
      for (int64_t y = 0; y < n; ++y) {
        // Sum over the occupied orbitals without a factor of two, since a spin orbital holds one
        // electron.
        double ref = 0;
        for (int64_t i = 0; i < No; ++i) ref += m.C[i * n + x] * m.C[i * n + y];
        EXPECT_NEAR(D[x * n + y], ref, 1e-13);
      }
  }
}

// The whole method on a model system: it converges, and at convergence the
// relaxed densities reproduce its energy, sum H.Dnn + sum V.Pnnnn + Enuc = E.
TEST(SnCc02, RelaxedDensitiesGiveTheConvergedEnergy) {
  scf_test::fresh_store();
  mem_hook(nullptr, int64_t{1} << 26, 0);
  const int32_t N = 6, No = 2;
  const int64_t n2 = int64_t{N} * N, n4 = n2 * n2;
  const full_space_test::Model m = full_space_test::make_model(N, 77);
  const char* names[] = {"cc02_S", "cc02_H", "cc02_V", "cc02_C", "cc02_D", "cc02_P"};
  const int64_t counts[] = {n2, n2, n4, n2, n2, n4};
  // The records must be declared with their lengths before they are filled: 36 elements for the
  // matrices and 1296 for V and P at N = 6. D and P are left for the method to write.
  for (int r = 0; r < 6; ++r) scf_test::declare(names[r], counts[r]);
  scf_test::put("cc02_S", m.S);
  scf_test::put("cc02_H", m.H);
  scf_test::put("cc02_V", m.V);
  scf_test::put("cc02_C", m.C);
  // The constant enters E through the method and ED through the sum below, so both must use the
  // same value.
  const double nuclear = 1.25;
  double E = 0;
  const int64_t before = pool_free();
  oo_sn_cc02("cc02_S", "cc02_H", "cc02_V", "cc02_C", nullptr, "cc02_D", "cc02_P", &E, nuclear, N, No);
  EXPECT_EQ(pool_free(), before);
  const Vec D = scf_test::get("cc02_D", n2), P = scf_test::get("cc02_P", n4);
  // The densities have been copied out by now; the records are freed newest first, the reverse of
  // their declaration.
  for (int r = 5; r >= 0; --r) rec_free(names[r]);
  double ED = nuclear;
  for (int64_t q = 0; q < n2; ++q) ED += m.H[q] * D[q];
  for (int64_t q = 0; q < n4; ++q) ED += m.V[q] * P[q];
  // At convergence R1 and R2 vanish, so the multiplier terms drop out of the Lagrangian and it
  // equals E. The match is therefore as good as the convergence, not as rounding.
  EXPECT_NEAR(ED, E, 1e-8);
}

// Random blocks and amplitudes with no symmetry: the kernel's formulas hold
// for arbitrary arrays, and L = sum over blocks of integral x density.
TEST(SnCc02, DensityBlocksContractedWithTheIntegralsGiveTheLagrangian) {
  // The last two sizes are the limits: {3, 3} has no virtual orbitals and leaves blocks 0 and 3,
  // while {3, 0} has no occupied ones and leaves block 2 alone.
  for (const SizesSnCc02& z : {SizesSnCc02{7, 3}, SizesSnCc02{6, 4}, SizesSnCc02{3, 3}, SizesSnCc02{3, 0}}) {
    const int64_t o = z.No, v = z.N - z.No;
    SCOPED_TRACE(testing::Message() << "No " << o << " Nv " << v);
    // Blocks in the order of the kernel arguments: oo, vo, vv, oooo, vooo, vovo, vvoo, vvvo. Later
    // code relies on the positions, with 1 as the shape of R1 and Z1 and 6 as that of T, R2 and
    // Z2. For o = 3 and v = 4 the sizes are 9, 12, 16, 81, 108, 144, 144 and 192.
    const int64_t sizes[8] = {o * o, v * o, v * v, o * o * o * o, v * o * o * o, v * o * v * o, v * v * o * o,
                              v * v * v * o};
    std::vector<Vec> X, P;
    for (int b = 0; b < 8; ++b) {
      X.push_back(random_vec(sizes[b], 20 + b, 0.5));
      P.push_back(Vec(sizes[b], 7.0));
    }
    const Vec T = random_vec(sizes[6], 31, 0.3), Z1 = random_vec(sizes[1], 32, 0.3), Z2 = random_vec(sizes[6], 33, 0.3);
    double E0 = 0, E2 = 0;
    Vec R1(sizes[1]), R2(sizes[6]), Foo(sizes[0]), Fvv(sizes[2]);
    gk_s_cc02_energy_residuals(&E0, &E2, R1.data(), R2.data(), Foo.data(), Fvv.data(), X[0].data(), X[1].data(),
                               X[2].data(), X[3].data(), X[4].data(), X[5].data(), X[6].data(), X[7].data(),
                               T.data(), z.No, z.N - z.No);
    double L = E0 + E2;
    for (int64_t e = 0; e < sizes[1]; ++e) L += Z1[e] * R1[e];
    for (int64_t e = 0; e < sizes[6]; ++e) L += Z2[e] * R2[e];
    gk_s_cc02_densities(P[0].data(), P[1].data(), P[2].data(), P[3].data(), P[4].data(), P[5].data(), P[6].data(),
                        P[7].data(), T.data(), Z1.data(), Z2.data(), z.No, z.N - z.No);
    double contracted = 0;
    // Each block is counted once with weight one, so any factor for equivalent index orders has to
    // be inside the densities.
    for (int b = 0; b < 8; ++b)
      for (int64_t e = 0; e < sizes[b]; ++e) contracted += X[b][e] * P[b][e];
    EXPECT_NEAR(contracted, L, 1e-12 * (1.0 + std::fabs(L)));
    // Z = 0: the reference densities.
    const Vec z1(sizes[1], 0.0), z2(sizes[6], 0.0);
    gk_s_cc02_densities(P[0].data(), P[1].data(), P[2].data(), P[3].data(), P[4].data(), P[5].data(), P[6].data(),
                        P[7].data(), T.data(), z1.data(), z2.data(), z.No, z.N - z.No);
    for (int64_t j = 0; j < o; ++j)
      for (int64_t i = 0; i < o; ++i) EXPECT_EQ(P[0][i + o * j], i == j ? 1.0 : 0.0);
    // With Z = 0 the Lagrangian is E0 + E2. E2 takes a quarter of T times block 6, so E0 can draw
    // on blocks 0 and 3 alone and these five densities must be exactly zero.
    for (int b : {1, 2, 4, 5, 7})
      for (double x : P[b]) EXPECT_EQ(x, 0.0) << "block " << b;
    for (int64_t e = 0; e < sizes[6]; ++e) EXPECT_EQ(P[6][e], 0.25 * T[e]);
  }
}

}  // namespace
}  // namespace kelvane
