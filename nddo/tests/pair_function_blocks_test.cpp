// Two-centre parameter functions and their rotated blocks: the evaluators
// and their derivatives, blocks built from the axial values of Gaussian
// overlaps and third-atom potentials reproduce those matrices in any
// orientation, and the derivative self-check.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "integrals/angular/frames.h"
#include "nddo/axial_blocks.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "nddo/pair_function_blocks.h"
#include "nddo/tests/nddo_species_util.h"
#include "nddo/tests/pair_records_util.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using pair_records::axial_records;
using pair_records::function;

void ensure_pool_pair_function_blocks() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 24, 0), true);
  (void)pool;
}

TEST(NddoPairFunctions, EvaluatorsAndTheirDerivatives) {
  const NddoFunction2 one = function(1, 0.8, {1.7});
  double f, df;
  nddo_eval_pair_function(&f, &df, &one, 1.3);
  EXPECT_NEAR(f, 1.7 * std::exp(-0.8 * 1.3), 1e-15);
  EXPECT_NEAR(df, -0.8 * f, 1e-15);
  // No coefficients (an unfitted record): zero, without reading c[-1].
  const NddoFunction2 none = function(0, 0.8, {}, 0.0, 0);
  nddo_eval_pair_function(&f, &df, &none, 1.3);
  EXPECT_EQ(f, 0.0);
  EXPECT_EQ(df, 0.0);
  // The tail with m = 1 is q (1 - exp(-a r)) / r; with m = 0 it is absent.
  const NddoFunction2 t1 = function(2, 1.1, {0.3, -0.2}, 0.9, 1), t0 = function(2, 1.1, {0.3, -0.2}, 0.9, 0);
  double plain, g;
  nddo_eval_pair_function(&plain, nullptr, &t1, 2.0);
  nddo_eval_pair_function_with_tail(&f, nullptr, &t1, 2.0);
  EXPECT_NEAR(f - plain, 0.9 * (1.0 - std::exp(-1.1 * 2.0)) / 2.0, 1e-15);
  nddo_eval_pair_function_with_tail(&g, nullptr, &t0, 2.0);
  EXPECT_EQ(g, plain);
  // Every derivative against central differences.
  const NddoFunction2 fs[3] = {function(4, 0.9, {0.5, -0.3, 0.2, 0.05}, 0.7, 3), t1,
                               function(3, 1.4, {-0.2, 0.6, 0.1}, 1.3, 2)};
  using Eval = void (*)(double*, double*, const NddoFunction2*, double);
  const Eval evals[3] = {nddo_eval_pair_function, nddo_eval_pair_function_with_coulomb,
                         nddo_eval_pair_function_with_tail};
  for (const NddoFunction2& fn : fs)
    for (Eval e : evals)
      for (double r : {0.4, 1.7, 4.5}) {
        double fp, fm, d;
        const double h = 1e-5;
        e(&f, &d, &fn, r);
        e(&fp, nullptr, &fn, r + h);
        e(&fm, nullptr, &fn, r - h);
        EXPECT_NEAR(d, (fp - fm) / (2 * h), 1e-8 * std::max(1.0, std::fabs(d)));
      }
}

TEST(NddoPairFunctions, BlocksReproduceGaussianMatricesInAnyOrientation) {
  ensure_pool_pair_function_blocks();
  species_test::Fixture fx;
  // X: s and p o shells (lA = lB = 1); Y: one s o shell.
  const NddoSpecies* X = fx.X.get();
  const NddoSpecies* Y = fx.Y.get();
  const double A0[3] = {0.0, 0.0, 0.0}, B0[3] = {0.0, 0.0, -2.0};
  std::vector<double> S(16), V(16);
  nddo_overlap_block(S.data(), A0, B0, X, X, 0, 0, 0);
  nddo_third_atom_potential_block(V.data(), A0, A0, B0, X, X, Y, 0.0, 0, 0, 0);
  const std::vector<NddoFunction2> rs = axial_records(S, 1, 1, 1), rv = axial_records(V, 1, 1, 0),
                                   rw = axial_records(V, 1, 1, -1);
  std::mt19937 gen(7);
  std::normal_distribution<double> nd;
  for (int32_t trial = 0; trial < 4; ++trial) {
    double u[3] = {nd(gen), nd(gen), nd(gen)};
    const double norm = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double A[3] = {0.3, -0.1, 0.7};
    const double B[3] = {A[0] - 2.0 * u[0] / norm, A[1] - 2.0 * u[1] / norm, A[2] - 2.0 * u[2] / norm};
    std::vector<double> s(16), v(16), block(16), wblock(16);
    nddo_overlap_block(s.data(), A, B, X, X, 0, 0, 0);
    nddo_third_atom_potential_block(v.data(), A, A, B, X, X, Y, 0.0, 0, 0, 0);
    nddo_two_centre_function_block(block.data(), A, B, rs.data(), 1, 1, 1, 0);
    for (int32_t e = 0; e < 16; ++e) EXPECT_NEAR(block[e], s[e], 1e-10) << trial << " " << e;
    nddo_two_centre_function_block(block.data(), A, B, rv.data(), 1, 1, 0, 0);
    nddo_two_centre_function_block(wblock.data(), A, B, rw.data(), 1, 1, -1, 0);
    for (int32_t e = 0; e < 16; ++e) {
      EXPECT_NEAR(block[e], v[e], 1e-10) << trial << " " << e;
      EXPECT_NEAR(wblock[e], v[e], 1e-10) << trial << " " << e;
    }
  }
  // Along -z the block of shells (l1, l2) is (-1)^(l1+l2) times the axial one.
  const double Bp[3] = {0.0, 0.0, 2.0};
  std::vector<double> flipped(16);
  nddo_two_centre_function_block(flipped.data(), A0, Bp, rs.data(), 1, 1, 1, 0);
  for (int32_t i = 0; i < 4; ++i)
    for (int32_t j = 0; j < 4; ++j) {
      const double sign = ((i > 0) + (j > 0)) % 2 == 0 ? 1.0 : -1.0;
      EXPECT_NEAR(flipped[4 * i + j], sign * S[4 * i + j], 1e-12);
    }
}

TEST(NddoPairFunctions, DerivativeSelfCheckAgrees) {
  ensure_pool_pair_function_blocks();
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<NddoFunction2> records;
  for (int32_t k = 0; k < 64; ++k)
    records.push_back(function(3, 0.6 + 0.5 * std::fabs(u(gen)), {u(gen), u(gen), 0.2 * u(gen)}));
  double A[3] = {0.4, -0.3, 1.1};
  const double B[3] = {-0.9, 0.8, -0.2};
  for (const auto& [lA, lB, mode] : {std::tuple{3, 2, 1}, std::tuple{3, 3, 0}, std::tuple{2, 3, -1}}) {
    testing::internal::CaptureStdout();
    const double dev = nddo_check_two_centre_function_derivatives(A, B, records.data(), lA, lB, mode);
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_LT(dev, 1e-6) << lA << lB << mode;
    EXPECT_NE(text.find("Fz':"), std::string::npos);
    EXPECT_EQ(A[0], 0.4);
  }
  // Mode 0 with one set: a symmetric matrix.
  std::vector<double> M(16 * 16);
  nddo_two_centre_function_block(M.data(), A, B, records.data(), 3, 3, 0, 0);
  for (int32_t i = 0; i < 16; ++i)
    for (int32_t j = 0; j < i; ++j) EXPECT_NEAR(M[16 * i + j], M[16 * j + i], 1e-14);
}

TEST(NddoPairFunctionsDeathTest, CoincidentCentresStop) {
  const NddoFunction2 f = function(1, 1.0, {1.0});
  const double A[3] = {0.5, 0.5, 0.5};
  double out[1];
  EXPECT_DEATH(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        nddo_two_centre_function_block(out, A, A, &f, 0, 0, 1, 0);
      },
      "coincide");
}

// Random three-variable functions for the shell pairs up to d (45).
std::vector<NddoFunction3> random_triple_functions(unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<NddoFunction3> fns(45);
  for (NddoFunction3& f : fns) {
    f = NddoFunction3{};
    f.n[0] = 3;
    f.n[1] = 2;
    f.n[2] = 3;
    f.a[0] = 0.3 + 0.2 * std::fabs(u(gen));
    f.a[1] = 0.5 + 0.3 * std::fabs(u(gen));
    for (int32_t k = 0; k < 18; ++k) f.c[k] = u(gen) * std::pow(0.5, k / 6);
  }
  return fns;
}

TEST(NddoTripleFunctions, EvaluatorAndDerivativeSelfChecks) {
  ensure_pool_pair_function_blocks();
  const std::vector<NddoFunction3> fns = random_triple_functions(11);
  NddoFunction3 one{};
  one.n[0] = one.n[1] = one.n[2] = 1;
  one.a[0] = 0.4;
  one.a[1] = 0.7;
  one.c[0] = 1.3;
  double f;
  nddo_eval_three_variable_function(&f, nullptr, nullptr, nullptr, &one, 0.2, 0.5, 2.0);
  EXPECT_NEAR(f, 1.3 * std::exp(-(2 * 0.4 * 0.5 + 0.7 * 2.0)), 1e-15);
  testing::internal::CaptureStdout();
  const double dev = nddo_check_three_variable_function(&fns[7], 0.3, 0.8, 2.4);
  double A[3] = {0.2, -0.4, 0.9}, B[3] = {-1.1, 0.7, -0.3};
  const double C[3] = {0.8, 1.5, 0.4};
  const double dblock = nddo_check_three_centre_derivatives(A, B, C, fns.data(), 2, 1);
  const double dsquare = nddo_check_three_centre_derivatives(A, B, C, fns.data(), 2, 2);
  const std::string text = testing::internal::GetCapturedStdout();
  EXPECT_LT(dev, 1e-8);
  EXPECT_LT(dblock, 1e-6);
  EXPECT_LT(dsquare, 1e-6);
  EXPECT_NE(text.find("Fzj:"), std::string::npos);
  // The derivatives by C are minus those of A and B.
  std::vector<double> d(6 * 81), p(81), m(81);
  nddo_three_centre_function_block(d.data(), A, B, C, fns.data(), 2, 2, 1);
  for (int32_t k = 0; k < 3; ++k) {
    double Cp[3] = {C[0], C[1], C[2]}, Cm[3] = {C[0], C[1], C[2]};
    Cp[k] += 1e-4;
    Cm[k] -= 1e-4;
    nddo_three_centre_function_block_value(p.data(), A, B, Cp, fns.data(), 2, 2);
    nddo_three_centre_function_block_value(m.data(), A, B, Cm, fns.data(), 2, 2);
    for (int32_t e = 0; e < 81; ++e)
      EXPECT_NEAR((p[e] - m[e]) * 5000.0, -(d[k * 81 + e] + d[(3 + k) * 81 + e]), 1e-6);
  }
}

TEST(NddoTripleFunctions, BlocksTurnWithTheMolecule) {
  ensure_pool_pair_function_blocks();
  const std::vector<NddoFunction3> fns = random_triple_functions(5);
  const double A[3] = {0.2, -0.4, 0.9}, B[3] = {-1.1, 0.7, -0.3}, C[3] = {0.8, 1.5, 0.4};
  // A rotation R (rows orthonormal, right-handed) and its harmonic matrices.
  const double w[3] = {0.3, -0.5, 0.8}, wn = std::sqrt(0.09 + 0.25 + 0.64), angle = 0.9;
  const double k[3] = {w[0] / wn, w[1] / wn, w[2] / wn}, c = std::cos(angle), s = std::sin(angle);
  double R[9];
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j) R[3 * i + j] = (i == j ? c : 0.0) + (1 - c) * k[i] * k[j];
  R[1] -= s * k[2];
  R[2] += s * k[1];
  R[3] += s * k[2];
  R[5] -= s * k[0];
  R[6] -= s * k[1];
  R[7] += s * k[0];
  double Dstore[3][25];
  double* D[3] = {Dstore[0], Dstore[1], Dstore[2]};
  ang_rotation_matrices(D, R, 2, 0);
  double RA[3], RB[3], RC[3];
  for (int32_t i = 0; i < 3; ++i) {
    RA[i] = RB[i] = RC[i] = 0.0;
    for (int32_t j = 0; j < 3; ++j) {
      RA[i] += R[3 * i + j] * A[j];
      RB[i] += R[3 * i + j] * B[j];
      RC[i] += R[3 * i + j] * C[j];
    }
  }
  std::vector<double> M(81), Mr(81);
  nddo_three_centre_function_block_value(M.data(), A, B, C, fns.data(), 2, 2);
  nddo_three_centre_function_block_value(Mr.data(), RA, RB, RC, fns.data(), 2, 2);
  // Each block of shells (l1, l2) becomes D_l2 X D_l1^T (D element (a, b) at
  // a + (2l+1) b).
  for (int32_t l2 = 0; l2 <= 2; ++l2)
    for (int32_t l1 = 0; l1 <= 2; ++l1) {
      const int32_t n1 = 2 * l1 + 1, n2 = 2 * l2 + 1;
      for (int32_t a = 0; a < n2; ++a)
        for (int32_t b = 0; b < n1; ++b) {
          double x = 0.0;
          for (int32_t p = 0; p < n2; ++p)
            for (int32_t q = 0; q < n1; ++q)
              x += D[l2][a + n2 * p] * M[(l2 * l2 + p) * 9 + l1 * l1 + q] * D[l1][b + n1 * q];
          EXPECT_NEAR(Mr[(l2 * l2 + a) * 9 + l1 * l1 + b], x, 1e-12) << l1 << l2;
        }
    }
  // One s function on each atom: the value of the function, whatever the
  // orientation; C on the segment has s = 0.
  double one, f;
  nddo_three_centre_function_block_value(&one, A, B, C, fns.data(), 0, 0);
  const double r = std::sqrt(1.69 + 1.21 + 1.44);
  const double rac = std::sqrt(0.36 + 3.61 + 0.25), rbc = std::sqrt(3.61 + 0.64 + 0.49);
  nddo_eval_three_variable_function(&f, nullptr, nullptr, nullptr, &fns[0], (rbc - rac) / r, 0.5 * (rac + rbc - r), r);
  EXPECT_NEAR(one, f, 1e-14);
  const double mid[3] = {0.5 * (A[0] + B[0]), 0.5 * (A[1] + B[1]), 0.5 * (A[2] + B[2])};
  nddo_three_centre_function_block_value(&one, A, B, mid, fns.data(), 0, 0);
  nddo_eval_three_variable_function(&f, nullptr, nullptr, nullptr, &fns[0], 0.0, 0.0, r);
  EXPECT_NEAR(one, f, 1e-14);
}

// The sum over third atoms (one frame, one rotation per shell pair, shared
// exponentials) equals the sum of the single blocks; a third atom on a pair
// atom stops it too.
TEST(NddoTripleFunctions, SumOverThirdAtomsEqualsTheBlocks) {
  ensure_pool_pair_function_blocks();
  const std::vector<NddoFunction3> f1 = random_triple_functions(3), f2 = random_triple_functions(8);
  std::vector<NddoFunction3> f3 = random_triple_functions(9);
  for (NddoFunction3& f : f3) f.a[0] = f3[0].a[0], f.a[1] = f3[0].a[1];  // one shared exponential
  const double A[3] = {0.2, -0.3, 0.1}, B[3] = {1.4, 1.1, -0.9};
  const double C1[3] = {-1.0, 0.8, 1.3}, C2[3] = {2.5, -0.7, 0.4}, C3[3] = {0.5, 2.1, -1.8};
  const double* C[3] = {C1, C2, C3};
  const NddoFunction3* areas[3] = {f1.data(), f2.data(), f3.data()};
  std::vector<double> sum(9 * 9), one(9 * 9), expected(9 * 9, 0.0);
  nddo_three_centre_function_sum(sum.data(), A, B, C, areas, 3, 2, 2);
  for (int32_t c = 0; c < 3; ++c) {
    nddo_three_centre_function_block(one.data(), A, B, C[c], areas[c], 2, 2, 0);
    for (size_t e = 0; e < one.size(); ++e) expected[e] += one[e];
  }
  for (size_t e = 0; e < sum.size(); ++e) EXPECT_NEAR(sum[e], expected[e], 1e-13) << e;
  // lA = 1, lB = 2: the rectangular layout.
  std::vector<double> rect(9 * 4);
  nddo_three_centre_function_sum(rect.data(), A, B, C, areas, 1, 1, 2);
  nddo_three_centre_function_block(one.data(), A, B, C1, f1.data(), 1, 2, 0);
  for (size_t e = 0; e < rect.size(); ++e) EXPECT_NEAR(rect[e], one[e], 1e-13) << e;
  // The stop must end the child: an earlier test of the program may have
  // left the throwing hook of the message tests installed.
  EXPECT_DEATH(
      {
        run_fatal_stop_hook = nullptr;
        dup2(STDERR_FILENO, STDOUT_FILENO);
        const double* on_a[1] = {A};
        nddo_three_centre_function_sum(sum.data(), A, B, on_a, areas, 1, 0, 0);
      },
      "coincide");
}

TEST(NddoTripleFunctionsDeathTest, AThirdAtomOnAPairAtomStops) {
  const std::vector<NddoFunction3> fns = random_triple_functions(5);
  const double A[3] = {0.0, 0.0, 0.0}, B[3] = {0.0, 0.0, 2.0};
  double out[1];
  EXPECT_DEATH(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        nddo_three_centre_function_block(out, A, B, B, fns.data(), 0, 0, 0);
      },
      "coincide");
}

// The comparison printer: both placements of one triangle (same distances),
// and for a carbon-like pair atom with a v set and a hydrogen-like one with
// s sets only every set pair; with zero three-centre functions the printed
// deviation is the reference block itself.
TEST(NddoTripleFunctions, ComparisonPrinterShowsBothPlacements) {
  ensure_pool_pair_function_blocks();
  species_test::Fixture fx;
  NddoSpecies a = *fx.X, b = *fx.Y, c = *fx.Y;
  a.atom = 6;
  b.atom = c.atom = 1;
  static NddoTriple triple;  // zero functions
  const double A[3] = {0.2, -0.3, 0.1}, B[3] = {1.4, 1.1, -0.9}, C[3] = {-1.0, 0.8, 1.3};
  testing::internal::CaptureStdout();
  nddo_print_three_centre_comparison(A, B, C, &a, &b, &c, &triple);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("(6,1;1)\n", 0), 0u);
  const size_t first = out.find("rij="), second = out.find("rij=", first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(out.substr(first, out.find('\n', first) - first), out.substr(second, out.find('\n', second) - second));
  EXPECT_NE(out.find("ri= 0.000000, 0.000000,"), std::string::npos);
  for (const char* item : {"Foo:\n", "Fvo:\n", "Fov:\n", "Fvv:\n", "max(oo)=", "max(vv)="})
    EXPECT_NE(out.find(item), std::string::npos) << item;
  // The oo block of a 1 x 4 layout: the deviation equals the largest
  // reference element.
  std::vector<double> ref(4);
  nddo_third_atom_potential_block(ref.data(), A, B, C, &a, &b, &c, 1.0, 0, 0, 0);
  double big = 0.0;
  for (double x : ref) big = std::max(big, std::fabs(x));
  char line[64];
  std::snprintf(line, sizeof line, "max(oo)=%12.10lf\n", big);
  EXPECT_NE(out.find(line), std::string::npos);
}

}  // namespace
}  // namespace kelvane
