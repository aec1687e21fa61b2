// The closed-shell MP2 analyses on synthetic blocks (random symmetric Fock
// blocks, pair-symmetric integrals): the orbital-specific virtual pass
// stores the MP2 energy and densities, its diagonal-denominator energy
// equals E2 only for canonical blocks, the Hylleraas functional is E2 and
// stationary at the solution, and the amplitude truncations give E2 back at
// full rank.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "generated/drivers/mp2.h"
#include "generated/drivers/mp2_analysis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_solvers.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using gradient_test::get;
using gradient_test::put;
using testing_support::printed;

const char* kRecordsMp2Analysis[] = {"ta_Foo", "ta_Fvv", "ta_Rvvoo", "ta_Doo", "ta_Dvv", "ta_Pvvoo"};

struct Blocks {
  int no, nv;
  std::vector<double> foo, fvv, r;
};

// Occupied levels near -1, virtual ones near +1; `coupling` scales the
// off-diagonal Fock elements. With `definite` the integrals, read as a
// matrix over (virtual, occupied) pairs, are B B^T + 0.2 (positive).
Blocks make_blocks(int no, int nv, double coupling, bool definite, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Blocks b{no, nv, std::vector<double>(no * no), std::vector<double>(nv * nv),
           std::vector<double>(int64_t{nv} * nv * no * no)};
  auto fock = [&](std::vector<double>& f, int n, double level) {
    for (int p = 0; p < n; ++p) {
      f[p * (n + 1)] = level + 0.3 * p;
      for (int q = 0; q < p; ++q) f[p + n * q] = f[q + n * p] = coupling * u(gen);
    }
  };
  fock(b.foo, no, -1.0);
  fock(b.fvv, nv, 1.0);
  const int N = no * nv;
  std::vector<double> m(int64_t{N} * N);
  if (definite) {
    std::vector<double> x(int64_t{N} * N);
    for (double& e : x) e = 0.3 * u(gen);
    for (int p = 0; p < N; ++p)
      for (int q = 0; q < N; ++q) {
        double s = p == q ? 0.2 : 0.0;
        for (int k = 0; k < N; ++k) s += x[p + N * k] * x[q + N * k];
        m[p + N * q] = s;
      }
  } else {
    for (int p = 0; p < N; ++p)
      for (int q = 0; q <= p; ++q) m[p + N * q] = m[q + N * p] = 0.2 * u(gen);
  }
  // R(a,b,i,j) = M(a + Nv i, b + Nv j): symmetric under (a,i) <-> (b,j).
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int bb = 0; bb < nv; ++bb)
        for (int a = 0; a < nv; ++a)
          b.r[a + nv * (bb + nv * (i + int64_t{no} * j))] = m[(a + nv * i) + int64_t{N} * (bb + nv * j)];
  return b;
}

// Writes the blocks, runs `call`, returns its output and removes every record.
template <class Call>
std::string with_records(const Blocks& b, Call&& call, std::vector<std::vector<double>>* densities = nullptr) {
  basis_test::ensure_runtime();
  const int64_t o = b.no, v = b.nv;
  const int64_t sizes[] = {o * o, v * v, v * v * o * o, o * o, v * v, v * v * o * o};
  for (int k = 0; k < 6; ++k) rec_allocate(kRecordsMp2Analysis[k], 8 * sizes[k]);
  put("ta_Foo", b.foo);
  put("ta_Fvv", b.fvv);
  put("ta_Rvvoo", b.r);
  const int64_t free_before = gen_test::pool_query('m');
  const std::string out = printed(call);
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
  if (densities)
    for (int k = 3; k < 6; ++k) densities->push_back(get(kRecordsMp2Analysis[k], sizes[k]));
  for (int k = 5; k >= 0; --k) rec_free(kRecordsMp2Analysis[k]);
  return out;
}

// The k-th (from 0) number after `key`; the last one for k < 0.
double value_after_mp2_analysis(const std::string& out, const std::string& key, int k = 0) {
  std::vector<double> found;
  for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1))
    found.push_back(std::strtod(out.c_str() + at + key.size(), nullptr));
  if (found.empty()) return NAN;
  if (k < 0) return found.back();
  return k < static_cast<int>(found.size()) ? found[k] : NAN;
}

double mp2_mp2_analysis(const Blocks& b, std::vector<std::vector<double>>* densities = nullptr) {
  double e2 = NAN;
  with_records(
      b, [&] { gen_r_mp2("ta_Foo", "ta_Fvv", "ta_Rvvoo", "ta_Doo", "ta_Dvv", "ta_Pvvoo", &e2, b.no, b.nv); },
      densities);
  return e2;
}

struct ShapeMp2Analysis {
  int no, nv;
  double coupling;
};
constexpr ShapeMp2Analysis kShapesMp2Analysis[] = {{3, 4, 0.0}, {3, 4, 0.05}, {2, 5, 0.08}, {4, 2, 0.05}};

TEST(Mp2Analysis, OrbitalVirtualPassStoresTheMp2EnergyAndDensities) {
  for (const ShapeMp2Analysis& s : kShapesMp2Analysis) {
    SCOPED_TRACE(testing::Message() << "No=" << s.no << " Nv=" << s.nv << " coupling=" << s.coupling);
    const Blocks b = make_blocks(s.no, s.nv, s.coupling, false, 7);
    std::vector<std::vector<double>> reference, written;
    const double e2 = mp2_mp2_analysis(b, &reference);
    double e = NAN;
    const std::string out = with_records(
        b, [&] { gen_r_olmp2("ta_Foo", "ta_Fvv", "ta_Rvvoo", "ta_Doo", "ta_Dvv", "ta_Pvvoo", &e, b.no, b.nv); },
        &written);
    EXPECT_NEAR(e, e2, 1e-12);
    EXPECT_NEAR(value_after_mp2_analysis(out, " E2=", 1), e2, 1e-8);
    for (int k = 0; k < 3; ++k)
      for (size_t m = 0; m < reference[k].size(); ++m) ASSERT_NEAR(written[k][m], reference[k][m], 1e-12);
    // Diagonal denominators: exact only when the Fock blocks are diagonal.
    const double diagonal = value_after_mp2_analysis(out, " E2=", 0);
    if (s.coupling == 0.0) EXPECT_NEAR(diagonal, e2, 1e-8);
    else EXPECT_GT(std::fabs(diagonal - e2), 1e-6);
    for (const char* key : {"Foo:", "Fvv:", "nv:", "w(0):", "e(0):", "o(0):"})
      EXPECT_NE(out.find(key), std::string::npos) << key;
  }
}

TEST(Mp2Analysis, HylleraasFunctionalIsTheStationaryMp2Energy) {
  const Blocks b = make_blocks(3, 4, 0.06, false, 11);
  basis_test::ensure_runtime();
  const int64_t n = int64_t{b.nv} * b.nv * b.no * b.no;
  std::vector<double> t(n, 0.0), step(n);
  printed([&] { gk_r_amp_t2_solve(t.data(), b.r.data(), b.foo.data(), b.fvv.data(), b.no, b.nv); });
  double e2 = 0;
  gk_r_amp_t2_energy(b.r.data(), t.data(), &e2, b.no, b.nv);
  auto functional = [&](double h) {
    std::vector<double> x(t);
    for (int64_t k = 0; k < n; ++k) x[k] += h * step[k];
    double e = NAN;
    gen_r_olmp2_hylleraas(b.foo.data(), b.fvv.data(), b.r.data(), x.data(), &e, b.no, b.nv);
    return e;
  };
  // A pair-symmetric direction: the functional's weights assume it.
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (double& x : step) x = u(gen);
  std::vector<double> sym(n);
  for (int j = 0; j < b.no; ++j)
    for (int i = 0; i < b.no; ++i)
      for (int c = 0; c < b.nv; ++c)
        for (int a = 0; a < b.nv; ++a) {
          const int64_t k = a + b.nv * (c + b.nv * (i + int64_t{b.no} * j));
          const int64_t kt = c + b.nv * (a + b.nv * (j + int64_t{b.no} * i));
          sym[k] = step[k] + step[kt];
        }
  step = sym;
  EXPECT_NEAR(functional(0.0), e2, 1e-12);
  // First order vanishes: the change is quadratic in the step.
  const double d1 = functional(1e-3) - e2, d2 = functional(2e-3) - e2;
  EXPECT_NEAR(d2 / d1, 4.0, 1e-3);
}

TEST(Mp2Analysis, AmplitudeSpectrumTruncationAtFullRankGivesE2) {
  // Uniform denominators and definite integrals: every eigenvalue of -T is
  // above the cut, so nothing is truncated.
  for (const ShapeMp2Analysis& s : kShapesMp2Analysis) {
    SCOPED_TRACE(testing::Message() << "No=" << s.no << " Nv=" << s.nv);
    const Blocks b = make_blocks(s.no, s.nv, 0.0, true, 5);
    const double e2 = mp2_mp2_analysis(b);
    double e = NAN;
    const std::string out = with_records(b, [&] { gen_r_mp2_diag("ta_Foo", "ta_Fvv", "ta_Rvvoo", &e, b.no, b.nv); });
    EXPECT_NEAR(e, e2, 1e-12);
    EXPECT_EQ(value_after_mp2_analysis(out, " M="), s.no * s.nv);
    EXPECT_NEAR(value_after_mp2_analysis(out, " E2=", 1), e2, 1e-8);
  }
  // Indefinite integrals: some eigenvalues are cut and the energy moves.
  const Blocks b = make_blocks(3, 4, 0.05, false, 9);
  const double e2 = mp2_mp2_analysis(b);
  double e = NAN;
  const std::string out = with_records(b, [&] { gen_r_mp2_diag("ta_Foo", "ta_Fvv", "ta_Rvvoo", &e, b.no, b.nv); });
  EXPECT_NEAR(e, e2, 1e-12);
  EXPECT_LT(value_after_mp2_analysis(out, " M="), 12);
  EXPECT_GT(std::fabs(value_after_mp2_analysis(out, " E2=", 1) - e2), 1e-6);
}

TEST(Mp2Analysis, OccupiedPairProjectionsReachE2AtFullRank) {
  for (const ShapeMp2Analysis& s : kShapesMp2Analysis) {
    SCOPED_TRACE(testing::Message() << "No=" << s.no << " Nv=" << s.nv);
    const Blocks b = make_blocks(s.no, s.nv, s.coupling, false, 13);
    const double e2 = mp2_mp2_analysis(b);
    const std::string out = with_records(b, [&] { gen_r_poooo("ta_Foo", "ta_Fvv", "ta_Rvvoo", b.no, b.nv); });
    const int rank = std::min(s.no * s.no, s.nv * s.nv);
    EXPECT_EQ(value_after_mp2_analysis(out, " M=", 0), rank);
    EXPECT_NEAR(value_after_mp2_analysis(out, " E2=", 0), e2, 1e-8);
    // E2 is the minimum of the functional: no projection lies below it.
    for (int m = 0; m < rank; ++m) EXPECT_GE(value_after_mp2_analysis(out, " dE=", m), -1e-10);
    EXPECT_NEAR(value_after_mp2_analysis(out, " dE=", -1), 0.0, 1e-8);
    EXPECT_NEAR(value_after_mp2_analysis(out, " g=", -1), 0.0, 1e-7);
  }
}

}  // namespace
}  // namespace kelvane
