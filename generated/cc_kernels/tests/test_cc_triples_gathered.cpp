// The triples kernels whose products go through gathered matrix products
// (and whose default form visits the strictly ascending triples only):
// against their element-loop twins (within rounding in the
// default arithmetic, bit for bit in the reference one), the same bits
// from every form of the multiply, and the contraction helper itself on
// strided, one-sided and empty cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/gathered_product.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "linalg/matrix.h"
#include "runtime/build_options.h"

namespace kelvane::block_fixture {
namespace {

using Vec = std::vector<double>;

int64_t power_of(int64_t x, int n) {
  int64_t r = 1;
  for (int k = 0; k < n; ++k) r *= x;
  return r;
}

struct GatheredInputs {
  int no, nv;
  Vec t1, t2, u2, t3;
  MoBlockSet b;
};

struct GatheredCase {
  const char* name;
  int rank;  // of the output
  // form 0: the kernel, 1: its element-loop twin
  std::function<void(Vec&, const GatheredInputs&, int form)> call;
};

const GatheredCase kGatheredCases[] = {
    {"x2y2", 3,
     [](Vec& r, const GatheredInputs& x, int form) {
       (form == 0 ? gk_s_trip_r3_x2y2 : gk_s_trip_r3_x2y2_reference)(
           r.data(), x.t2.data(), x.u2.data(), x.b.fvo.data(), x.b.rvooo.data(), x.b.rvvvo.data(), 0.75, x.no, x.nv);
     }},
    {"t1t3", 3,
     [](Vec& r, const GatheredInputs& x, int form) {
       (form == 0 ? gk_s_trip_r3_t1t3 : gk_s_trip_r3_t1t3_reference)(
           r.data(), x.t1.data(), x.t3.data(), x.b.fvo.data(), x.b.rvooo.data(), x.b.rvvvo.data(), 1.0, x.no, x.nv);
     }},
    {"x2y3", 3,
     [](Vec& r, const GatheredInputs& x, int form) {
       (form == 0 ? gk_s_trip_r3_x2y3 : gk_s_trip_r3_x2y3_reference)(r.data(), x.t2.data(), x.t3.data(),
                                                                      x.b.rvvoo.data(), x.no, x.nv);
     }},
    {"r3_t3", 3,
     [](Vec& r, const GatheredInputs& x, int form) {
       (form == 0 ? gk_s_trip_r3_t3 : gk_s_trip_r3_t3_reference)(r.data(), x.t3.data(), x.b.foo.data(), x.b.fvv.data(),
                                                                  x.b.roooo.data(), x.b.rvovo.data(), x.b.rvvvv.data(),
                                                                  x.no, x.nv);
     }},
    {"r3_t3 without Fock", 3,
     [](Vec& r, const GatheredInputs& x, int form) {
       (form == 0 ? gk_s_trip_r3_t3 : gk_s_trip_r3_t3_reference)(r.data(), x.t3.data(), nullptr, nullptr,
                                                                  x.b.roooo.data(), x.b.rvovo.data(), x.b.rvvvv.data(),
                                                                  x.no, x.nv);
     }},
    {"r2_t1t3", 2,
     [](Vec& r, const GatheredInputs& x, int form) {
       (form == 0 ? gk_s_trip_r2_t1t3 : gk_s_trip_r2_t1t3_reference)(r.data(), x.t1.data(), x.t3.data(),
                                                                      x.b.rvvoo.data(), -0.5, x.no, x.nv);
     }},
};

// The shapes of the oracle tables, one with more occupied than virtual
// orbitals and one with a single occupied orbital (nothing to add).
const std::pair<int, int> kGatheredShapes[] = {{3, 4}, {4, 5}, {5, 5}, {5, 4}, {6, 3}, {1, 5}};

GatheredInputs gathered_inputs(int no, int nv) {
  const SpinOrbitalSystem sys = make_system(Shape{no, 0, nv, 0}, 901 + 10 * no + nv);
  const uint64_t seed = 41 + no + nv;
  return {no,
          nv,
          antisymmetric_amplitudes(1, no, nv, seed),
          antisymmetric_amplitudes(2, no, nv, seed + 1),
          antisymmetric_amplitudes(2, no, nv, seed + 2),
          antisymmetric_amplitudes(3, no, nv, seed + 3),
          s_blocks(sys)};
}

// The output starts antisymmetric and nonzero, so that the kernels add.
Vec start_of(const GatheredCase& c, int no, int nv) { return antisymmetric_amplitudes(c.rank, no, nv, 7); }

TEST(CcTriplesGathered, KernelsMatchTheirElementLoopTwins) {
  ensure_pool();
  for (const auto& [no, nv] : kGatheredShapes) {
    const GatheredInputs x = gathered_inputs(no, nv);
    for (const GatheredCase& c : kGatheredCases) {
      SCOPED_TRACE(std::string(c.name) + " at No = " + std::to_string(no) + ", Nv = " + std::to_string(nv));
      Vec fast = start_of(c, no, nv), twin = fast;
      ASSERT_EQ(fast.size(), static_cast<size_t>(power_of(int64_t{no} * nv, c.rank)));
      c.call(fast, x, 0);
      c.call(twin, x, 1);
      if (rt_reference_kernels()) {
        EXPECT_EQ(std::memcmp(fast.data(), twin.data(), fast.size() * sizeof(double)), 0);
        continue;
      }
      double size = 0.0, diff = 0.0;
      for (size_t k = 0; k < fast.size(); ++k) {
        size = std::max(size, std::fabs(twin[k]));
        diff = std::max(diff, std::fabs(fast[k] - twin[k]));
      }
      // a single occupied orbital leaves no triples: both add nothing
      if (no >= 3) {
        EXPECT_GT(size, 1e-3);
      }
      EXPECT_LE(diff, 1e-13 * size);
    }
  }
}

TEST(CcTriplesGathered, EveryMultiplyFormGivesTheSameBits) {
  ensure_pool();
  const int no = 5, nv = 6;
  const GatheredInputs x = gathered_inputs(no, nv);
  for (const GatheredCase& c : kGatheredCases) {
    SCOPED_TRACE(c.name);
    std::vector<Vec> results;
    for (int form : {1, 2, 3, 4, 5}) {
      if (!la_multiply_fma_select_form(form)) continue;
      Vec r = start_of(c, no, nv);
      c.call(r, x, 0);
      results.push_back(r);
    }
    la_multiply_fma_select_form(0);
    ASSERT_FALSE(results.empty());
    for (const Vec& r : results)
      EXPECT_EQ(std::memcmp(r.data(), results[0].data(), r.size() * sizeof(double)), 0);
  }
}

// C(a,i,j) += alpha sum_{e,m} A(e,i,m,a) B(j,m,e) with padded strides, and
// the cases with no free index on one side, with an empty range, and with
// alpha 0 (C unchanged).
TEST(CcTriplesGathered, HelperContractsStridedArrays) {
  const int64_t na = 3, ni = 4, nj = 2, ne = 5, nm = 3;
  // A(e,i,m,a) at e + 6 (i + 4 (m + 3 a)), one pad element per e run
  Vec A(6 * ni * nm * na), B(nj * nm * ne), C(na * ni * nj + 7);
  for (size_t q = 0; q < A.size(); ++q) A[q] = std::sin(1.0 + 0.37 * q);
  for (size_t q = 0; q < B.size(); ++q) B[q] = std::cos(0.5 + 0.21 * q);
  for (size_t q = 0; q < C.size(); ++q) C[q] = 0.125 * q;
  const auto a_at = [](int64_t e, int64_t i, int64_t m, int64_t a) { return e + 6 * (i + 4 * (m + 3 * a)); };
  const auto b_at = [](int64_t j, int64_t m, int64_t e) { return j + 2 * (m + 3 * e); };
  const auto c_at = [](int64_t a, int64_t i, int64_t j) { return a + 3 * (i + 4 * j); };
  struct Case {
    const char* name;
    double alpha;
    int64_t ne;
  };
  for (const Case& t : {Case{"plain", -1.5, ne}, Case{"empty sum", 2.0, 0}, Case{"alpha 0", 0.0, ne}}) {
    SCOPED_TRACE(t.name);
    Vec want = C, got = C;
    for (int64_t a = 0; a < na; ++a)
      for (int64_t i = 0; i < ni; ++i)
        for (int64_t j = 0; j < nj; ++j) {
          double s = 0.0;
          for (int64_t e = 0; e < t.ne; ++e)
            for (int64_t m = 0; m < nm; ++m) s += A[a_at(e, i, m, a)] * B[b_at(j, m, e)];
          want[c_at(a, i, j)] += t.alpha * s;
        }
    const GkProductAxis axes[] = {{na, 72, 0, 1}, {ni, 6, 0, 3}, {nj, 0, 1, 12}, {t.ne, 1, 6, 0}, {nm, 24, 2, 0}};
    gk_gathered_product(got.data(), A.data(), B.data(), t.alpha, axes, 2, 1, 2);
    for (size_t q = 0; q < C.size(); ++q) EXPECT_NEAR(got[q], want[q], 1e-13) << q;
  }
  // no free index of B: C(a) += sum_e A(e,0,0,a) B(0,0,e)
  Vec want = C, got = C;
  for (int64_t a = 0; a < na; ++a)
    for (int64_t e = 0; e < ne; ++e) want[a] += A[a_at(e, 0, 0, a)] * B[b_at(0, 0, e)];
  const GkProductAxis one_sided[] = {{na, 72, 0, 1}, {ne, 1, 6, 0}};
  gk_gathered_product(got.data(), A.data(), B.data(), 1.0, one_sided, 1, 0, 1);
  for (size_t q = 0; q < C.size(); ++q) EXPECT_NEAR(got[q], want[q], 1e-13) << q;
}

}  // namespace
}  // namespace kelvane::block_fixture
