// The quarter-transformation kernels: every kernel against the index-loop
// sum, each back-transformation the adjoint of its forward kernel, each
// gradient kernel the coefficient derivative of its forward kernel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "correlation/tensor/quarter.h"
#include "correlation/tensor/tests/tensor_env.h"
#include "correlation/tensor/tests/test_support.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using tensor_test::Env;
using tensor_test::Extents;
using tensor_test::fresh_store;
using tensor_test::Record;

TEST(TensorQuarter, EveryKernelMatchesTheIndexLoopSum) {
  for (const auto& c : tensor_test::quarter_cases()) {
    fresh_store();
    const tensor_test::Outcome o = c.run();
    EXPECT_LT(Env::error(o.got, o.want), 1e-13) << c.name;
  }
}

constexpr int32_t N = 6, M = 7, kFirst = 2, n = 3, m = 4, b = 2, d = 3;
constexpr int32_t P = N * (N + 1) / 2;

Extents letters() {
  return {{'n', N}, {'v', N}, {'M', M}, {'p', n}, {'q', m}, {'j', b}, {'k', N}, {'i', d}, {'P', P}};
}

// Sum of x . y over stored elements; `packed` weighs the off-diagonal
// elements of packed N x N blocks twice (the sum over ordered pairs).
double dot(const std::vector<double>& x, const std::vector<double>& y, bool packed) {
  double s = 0.0;
  for (size_t e = 0; e < x.size(); ++e) {
    double w = 1.0;
    if (packed) {
      int64_t t = static_cast<int64_t>(e % P), r = 0;
      while ((r + 1) * (r + 2) / 2 <= t) ++r;
      w = t == r * (r + 1) / 2 + r ? 1.0 : 2.0;
    }
    s += w * x[e] * y[e];
  }
  return s;
}

// A forward kernel F (X -> Z, Z zero first), its back-transformation B
// (G -> H, acc 0), the record letters and whether the data of X are packed
// blocks read as symmetric matrices.
struct AdjointPair {
  const char* name;
  std::string x, z;
  bool packed;
  std::function<void()> forward, back;
};

std::vector<AdjointPair> adjoint_pairs() {
  return {
      {"first_index", "nqji", "pqji", false,
       [] { ten_transform_block_first_index("Z", "X", "C", N, kFirst, n, m, b, d); },
       [] { ten_backtransform_block_first_index("G", "H", "C", N, kFirst, n, m, b, d, 0); }},
      // Z (n, m) -= X(N, n)^T C_m: linear in X when Z starts at zero.
      {"subtract_transposed", "npji", "pqji", false,
       [] { ten_subtract_block_first_index_transposed("Z", "X", "C", N, kFirst, n, m, b, d); },
       [] { ten_backsubtract_block_first_index_transposed("G", "H", "C", N, kFirst, n, m, b, d); }},
      {"second_index", "nvji", "npji", false,
       [] { ten_transform_block_second_index("Z", "X", "C", N, kFirst, n, b, d); },
       [] { ten_backtransform_block_second_index("G", "H", "C", N, kFirst, n, b, d, 0); }},
      {"packed_blockwise", "Pji", "npji", true,
       [] { ten_transform_packed_pair_index_blockwise("Z", "X", "C", N, kFirst, n, b, d); },
       [] { ten_backtransform_packed_pair_index_blockwise("G", "H", "C", N, kFirst, n, b, d, 0); }},
      {"packed_general", "Pji", "njpi", true,
       [] { ten_transform_packed_pair_index_general("Z", "X", "C", N, kFirst, b, n, d); },
       [] { ten_backtransform_packed_pair_index_general("G", "H", "C", N, kFirst, b, n, d, 0); }},
      {"packed_pair", "Pki", "nkpi", true,
       [] { ten_transform_packed_pair_index("Z", "X", "C", N, kFirst, n, d); },
       [] { ten_backtransform_packed_pair_index("G", "H", "C", N, kFirst, n, d, 0); }},
      {"pair_record", "Pki", "Ppi", false,
       [] { ten_transform_pair_record_index("Z", "X", "C", N, kFirst, n, d); },
       [] { ten_backtransform_pair_record_index("G", "H", "C", N, kFirst, n, d, 0); }},
  };
}

// sum G . F(X) = sum B(G) . X.
TEST(TensorQuarter, BackTransformationsAreTheAdjointsOfTheForwardKernels) {
  for (const AdjointPair& a : adjoint_pairs()) {
    fresh_store();
    Env e(letters());
    e.rec("C", "nM", false);
    e.rec("X", a.x);
    e.rec("Z", a.z, true, 1);
    e.rec("G", a.z);
    e.rec("H", a.x, true, 1);  // the subtracting form adds into it
    a.forward();
    a.back();
    const double left = dot(e.get("G").v, e.read("Z"), false);
    const double right = dot(e.read("H"), e.get("X").v, a.packed);
    EXPECT_NEAR(left, right, 1e-12 * std::fabs(left)) << a.name;
  }
}

// A gradient kernel and its forward kernel F: Y must be the derivative of
// E(C) = sum G . F_C(H) with respect to the coefficient block.
struct GradientPair {
  const char* name;
  std::string h, g;
  bool pair_output;  // F's output blocks are packed pairs summed over ordered pairs
  int32_t columns;   // width of the coefficient block
  std::function<void()> forward, gradient;
};

std::vector<GradientPair> gradient_pairs() {
  return {
      {"first_index", "nqji", "pqji", false, n,
       [] { ten_transform_block_first_index("Z", "H", "C", N, kFirst, n, m, b, d); },
       [] { ten_gradient_block_first_index("G", "H", "Y", N, kFirst, n, m, b, d); }},
      {"first_index_transposed", "npji", "pqji", false, m,
       [] { ten_subtract_block_first_index_transposed("Z", "H", "C", N, kFirst, n, m, b, d); },
       [] { ten_gradient_block_first_index_transposed("G", "H", "Y", N, kFirst, n, m, b, d); }},
      {"second_index", "nvji", "npji", false, n,
       [] { ten_transform_block_second_index("Z", "H", "C", N, kFirst, n, b, d); },
       [] { ten_gradient_block_second_index("G", "H", "Y", N, kFirst, n, b, d); }},
      {"packed_blockwise", "Pji", "npji", false, n,
       [] { ten_transform_packed_pair_index_blockwise("Z", "H", "C", N, kFirst, n, b, d); },
       [] { ten_gradient_packed_pair_index_blockwise("G", "H", "Y", N, kFirst, n, b, d); }},
      {"packed_general", "Pji", "njpi", false, n,
       [] { ten_transform_packed_pair_index_general("Z", "H", "C", N, kFirst, b, n, d); },
       [] { ten_gradient_packed_pair_index_general("G", "H", "Y", N, kFirst, b, n, d); }},
      {"packed_pair", "Pki", "nkpi", false, n,
       [] { ten_transform_packed_pair_index("Z", "H", "C", N, kFirst, n, d); },
       [] { ten_gradient_packed_pair_index("G", "H", "Y", N, kFirst, n, d); }},
      {"pair_record", "Pki", "Ppi", true, n,
       [] { ten_transform_pair_record_index("Z", "H", "C", N, kFirst, n, d); },
       [] { ten_gradient_pair_record_index("G", "H", "Y", N, kFirst, n, d); }},
  };
}

TEST(TensorQuarter, GradientKernelsAreCoefficientDerivatives) {
  for (const GradientPair& gp : gradient_pairs()) {
    fresh_store();
    Env e(letters());
    e.rec("C", "nM", false);
    e.rec("Delta", "nM", false);
    e.rec("H", gp.h);
    e.rec("G", gp.g);
    e.rec("Z", gp.g, true, 1);
    e.rec("Y", "nM", false, 1);
    const std::vector<double> c0 = e.get("C").v, delta = e.get("Delta").v, zero(e.get("Z").v.size(), 0.0);
    const std::vector<double> g = e.get("G").v;
    auto energy = [&](double h) {
      std::vector<double> c = c0;
      for (size_t k = 0; k < c.size(); ++k) c[k] += h * delta[k];
      rec_write("C", 0, c.data(), 8 * static_cast<int64_t>(c.size()));
      // The output starts at zero (the transposed form subtracts into it).
      for (int32_t i = run_state.node; i < d; i += run_state.nodes) {
        const int64_t S = static_cast<int64_t>(zero.size()) / d;
        rec_write("Z", 8 * (i / run_state.nodes) * S, zero.data(), 8 * S);
      }
      gp.forward();
      return dot(g, e.read("Z"), gp.pair_output);
    };
    const double h = 1e-3;
    const double difference = (energy(h) - energy(-h)) / (2 * h);
    gp.gradient();
    const std::vector<double> y = e.read("Y");
    double analytic = 0.0;
    for (int64_t k = int64_t{N} * kFirst; k < int64_t{N} * (kFirst + gp.columns); ++k) analytic += y[k] * delta[k];
    EXPECT_NEAR(difference, analytic, 1e-9 * std::fabs(analytic)) << gp.name;
    // Columns outside the block stay as they were (zero).
    for (int64_t k = 0; k < int64_t{N} * M; ++k)
      if (k < int64_t{N} * kFirst || k >= int64_t{N} * (kFirst + gp.columns)) {
        EXPECT_EQ(y[k], 0.0) << gp.name;
      }
  }
}

// A doubles block taken to basis-function pairs and back returns unchanged
// when the virtual columns are orthonormal (a reflection's columns here).
TEST(TensorQuarter, DoublesToBasisFunctionPairsAndBack) {
  fresh_store();
  const int32_t nf = 5, nc = 1, no = 2, nv = 2;
  Env e({{'n', nf}, {'v', nf}, {'a', nv}, {'b', nv}, {'j', no}, {'i', no}, {'M', nf}});
  Record& c = e.rec("C", "nM", false);
  const double u[nf] = {0.3, -0.5, 0.2, 0.7, -0.1};
  double uu = 0;
  for (double x : u) uu += x * x;
  for (int32_t r = 0; r < nf; ++r)
    for (int32_t q = 0; q < nf; ++q) c.v[q * nf + r] = (r == q ? 1.0 : 0.0) - 2 * u[r] * u[q] / uu;
  if (run_state.master) rec_write("C", 0, c.v.data(), 8 * nf * nf);
  e.rec("X", "abji");
  e.rec("P", "nvji", true, 2);
  e.rec("Z", "abji", true, 1);
  ten_transform_vvoo_to_ao("X", "P", "C", nf, nc, no, nv);
  ten_transform_vvoo_from_ao("Z", "P", "C", nf, nc, no, nv);
  EXPECT_LT(Env::error(e.read("Z"), e.get("X").v), 1e-14);
}

// Antisymmetric blocks need count = m: a message naming the kernel and the
// counts, before any record is touched.
TEST(TensorQuarter, AntisymmetricBlocksWithUnequalCountsStopWithAMessage) {
  fresh_store();
  Env e(letters());
  e.rec("C", "nM", false);
  e.rec("X", "nqji");
  e.rec("Z", "pqji");
  const std::vector<double> before = e.read("Z");
  const std::string out = testing_support::fatal_output(
      [] { ten_transform_block_first_index_antisym("Z", "X", "C", N, kFirst, n, m, b, d, -1); });
  EXPECT_NE(out.find("ten_transform_block_first_index_antisym"), std::string::npos) << out;
  EXPECT_NE(out.find("count=3, m=4"), std::string::npos) << out;
  EXPECT_EQ(e.read("Z"), before);
}

}  // namespace
}  // namespace kelvane
