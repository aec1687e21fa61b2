// Every contraction kernel against a naive index-loop sum on random records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/tests/tensor_env.h"
#include "correlation/tensor/tests/test_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using tensor_test::Env;
using tensor_test::kernel_cases;

using tensor_test::fresh_store;

TEST(TensorKernels, EveryKernelMatchesTheIndexLoopSum) {
  for (const auto& c : kernel_cases()) {
    fresh_store();
    const tensor_test::Outcome o = c.run();
    EXPECT_LT(Env::error(o.got, o.want), 1e-13) << c.name;
  }
}

TEST(TensorKernels, ThreeIndexAndIonisedKernelsMatchTheIndexLoopSum) {
  for (const auto& c : tensor_test::ionised_cases()) {
    fresh_store();
    const tensor_test::Outcome o = c.run();
    EXPECT_LT(Env::error(o.got, o.want), 1e-13) << c.name;
  }
}

// The ring kernels keep their X slices for the call when the pool holds
// them and re-read them block by block otherwise: both courses, on every
// storage code and pre-operation, agree with each other and the loop sum.
TEST(TensorKernels, RingCoursesAgreeOnEveryStorageCode) {
  const auto both = [](const char* what, tensor_test::Outcome (*run)(int32_t, int32_t, int32_t, double),
                       int32_t p, int32_t q, int32_t r) {
    fresh_store();
    const tensor_test::Outcome kept = run(p, q, r, 0.4);
    int64_t free_bytes = 0;
    mem_hook(&free_bytes, 0, 'm');
    void* hog = mem_hook(nullptr, free_bytes - 2048, 1);
    fresh_store();
    const tensor_test::Outcome reread = run(p, q, r, 0.4);
    mem_release(hog);
    const std::string name = std::string(what) + " " + std::to_string(p) + " " + std::to_string(q) + " " +
                             std::to_string(r);
    EXPECT_LT(Env::error(kept.got, kept.want), 1e-13) << name;
    EXPECT_LT(Env::error(reread.got, reread.want), 1e-13) << name;
    EXPECT_LT(Env::error(kept.got, reread.got), 1e-12) << name;
  };
  for (int32_t z : {1, -1}) {
    for (int32_t x : {1, -1, 2})
      for (int32_t y : {1, -1, 2, -2}) both("closed z x y", tensor_test::ring_closed_case, z, x, y);
    for (int32_t x : {1, -1})
      for (int32_t y : {1, -1}) both("open x y z", tensor_test::ring_open_case, x, y, z);
  }
  const auto both_orientations = [](int32_t x, int32_t y, int32_t, double beta) {
    return tensor_test::ring_both_case(x, y, beta);
  };
  for (int32_t x : {1, -1, 2})
    for (int32_t y : {1, -1, 2}) both("both orientations x y", both_orientations, x, y, 0);
}

// The batched ring (products over (c,k) for a batch of j) against the block
// by block reference course, element by element, at sizes that span
// several 64-element blocks of the multiply in every dimension: each
// element within 1e-13 of the reference value (the floor of the scale
// being the mean magnitude, where a sum cancels to nearly zero).
TEST(TensorKernels, BatchedRingMatchesTheReferenceCourseElementByElement) {
  struct Case {
    const char* what;
    // kind 0 closed (z, x pre, y pre), 1 pair (type), 2 open (x, y, z), 3 both
    // orientations (x pre, y pre)
    int32_t kind, p, q, r;
  };
  std::vector<Case> cases;
  for (int32_t z : {1, -1})
    for (int32_t x : {1, -1, 2})
      for (int32_t y : {1, -1, 2, -2}) cases.push_back({"closed", 0, z, x, y});
  for (int32_t t : {1, -1, 2}) cases.push_back({"pair", 1, t, 0, 0});
  for (int32_t x : {1, 2})
    for (int32_t y : {-1, 2}) cases.push_back({"both orientations", 3, x, y, 0});
  for (int32_t x : {1, -1})
    for (int32_t y : {1, -1})
      for (int32_t z : {1, -1}) cases.push_back({"open", 2, x, y, z});
  const auto run = [](const Case& c, int32_t course) {
    fresh_store();
    ten_ring_select_course(course);
    const int32_t No = 3, Nv = 37;
    Env e = c.kind == 2 ? Env({{'i', 3}, {'j', 2}, {'k', 4}, {'a', 23}, {'b', 19}, {'c', 29}}, 7)
                        : Env({{'i', No}, {'j', No}, {'k', No}, {'a', Nv}, {'b', Nv}, {'c', Nv}}, 7);
    e.rec("X", "acik");
    e.rec("Y", "cbkj");
    e.rec("Z", "abij");
    if (c.kind == 0) ten_contract_vvvooo_acik_cbkj("Z", "X", "Y", 0.7, 0.4, No, Nv, c.p, c.q, c.r);
    if (c.kind == 1) ten_contract_vvvooo_acik_cbkj_pair("Z", "X", "Y", -0.6, 0.4, No, Nv, c.p);
    if (c.kind == 3) ten_contract_vvvooo_acik_cbkj_both("Z", "X", "Y", 1.1, -2.0, 0.4, No, Nv, c.p, c.q);
    if (c.kind == 2)
      ten_contract_vvvooo_acik_cbkj_open("Z", "X", "Y", 1.3, 0.4, 3, 2, 4, 23, 19, 29, c.p, c.q,
                                         c.r);
    ten_ring_select_course(0);
    return e.read("Z");
  };
  for (const Case& c : cases) {
    const std::vector<double> got = run(c, 0), want = run(c, 1);
    ASSERT_EQ(got.size(), want.size());
    double mean = 0.0;
    for (double w : want) mean += std::fabs(w);
    mean /= static_cast<double>(want.size());
    int64_t bad = 0;
    for (size_t n = 0; n < got.size(); ++n) {
      const double scale = std::fabs(want[n]) > mean ? std::fabs(want[n]) : mean;
      if (!(std::fabs(got[n] - want[n]) <= 1e-13 * scale)) ++bad;
    }
    EXPECT_EQ(bad, 0) << c.what << " " << c.p << " " << c.q << " " << c.r;
    // Values of the size the random records give (not an empty result).
    EXPECT_GT(mean, 0.1) << c.what;
  }
}

// Takes all of the pool but `keep` bytes (released by the caller), so that a
// kernel batches only as many slices as fit.
void* leave_free(int64_t keep) {
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  return mem_hook(nullptr, free_bytes - keep, 1);
}

// A batched course's result against the reference course's: the same bits,
// and values of the size the random records give (not an empty result).
void expect_same_bits(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  EXPECT_EQ(std::memcmp(got.data(), want.data(), 8 * got.size()), 0) << what;
  double mean = 0.0;
  for (double w : want) mean += std::fabs(w);
  EXPECT_GT(mean / static_cast<double>(want.size()), 0.1) << what;
}

// The X(c,a,k,i) rings over a batch of j per product against one product
// per i, j and k: bit for bit, on every storage code and Y pre-operation,
// with every j in one batch and (the pool holding two j) in batches of two
// with a remainder.
TEST(TensorKernels, BatchedCakiRingMatchesTheReferenceCourseBitForBit) {
  struct Case {
    bool open;
    int32_t p, q, r;  // closed: z code, x code, y pre-op; open: x, y, z codes
    int32_t batch;    // 0 all of j, else the j the pool is left to hold
  };
  std::vector<Case> cases;
  for (int32_t z : {1, -1})
    for (int32_t x : {1, -1})
      for (int32_t y : {0, 2, -1}) cases.push_back({false, z, x, y, 0});
  for (int32_t x : {1, -1})
    for (int32_t y : {1, -1})
      for (int32_t z : {1, -1}) cases.push_back({true, x, y, z, 0});
  cases.push_back({false, -1, 1, 2, 2});
  cases.push_back({true, 1, -1, -1, 2});
  const auto run = [](const Case& c, int32_t course) {
    fresh_store();
    ten_ring_select_course(course);
    const int32_t No = 5, Nv = 37;
    const int32_t n_i = c.open ? 3 : No, n_j = c.open ? 5 : No, n_k = c.open ? 4 : No;
    const int32_t n_a = c.open ? 23 : Nv, n_b = c.open ? 19 : Nv, n_c = c.open ? 29 : Nv;
    Env e({{'i', n_i}, {'j', n_j}, {'k', n_k}, {'a', n_a}, {'b', n_b}, {'c', n_c}}, 9);
    const int32_t xc = c.open ? c.p : c.q, zc = c.open ? c.r : c.p;
    e.rec("X", xc == -1 ? "acki" : "caki");
    e.rec("Y", c.open && c.q == -1 ? "bckj" : "cbkj");
    e.rec("Z", zc == -1 ? "baij" : "abij");
    void* hog = nullptr;
    if (c.batch > 0) {
      const int64_t SX = int64_t{n_a} * n_c * n_k, SY = int64_t{n_c} * n_b * n_k,
                    SZ = int64_t{n_a} * n_b * n_i;
      hog = leave_free(8 * (SX + SY + SZ + 64 + (SY + SZ) * c.batch + (SY + SZ) / 2) + 1024);
    }
    if (c.open)
      ten_contract_vvvooo_caki_cbkj_open("Z", "X", "Y", 1.1, 0.4, n_i, n_j, n_k, n_a, n_b, n_c, c.p, c.q, c.r);
    else
      ten_contract_vvvooo_caki_cbkj("Z", "X", "Y", 0.8, -0.5, No, Nv, c.p, c.q, c.r);
    if (hog != nullptr) mem_release(hog);
    ten_ring_select_course(0);
    return e.read("Z");
  };
  for (const Case& c : cases)
    expect_same_bits(run(c, 0), run(c, 1),
                     std::to_string(c.open) + " " + std::to_string(c.p) + " " + std::to_string(c.q) + " " +
                         std::to_string(c.r) + " batch " + std::to_string(c.batch));
}

// XbcakYcbij over a batch of j per product against one product per j and k:
// the same values bit for bit, with every j in one batch, in batches of two
// with a remainder (the pool holding two slices), and one j at a time; sizes
// spanning several 64-element blocks of the multiply's depth.
TEST(TensorKernels, BatchedXbcakYcbijMatchesTheReferenceCourseBitForBit) {
  struct Case {
    bool open;
    int32_t batch;  // 0 all of j, else the slices the pool is left to hold
  };
  const Case cases[] = {{false, 0}, {false, 2}, {false, 1}, {true, 0}, {true, 2}};
  const auto run = [](const Case& c, int32_t course) {
    fresh_store();
    ten_bcak_select_course(course);
    const int32_t n_i = c.open ? 3 : 5, n_jk = 5, n_ab = c.open ? 19 : 23, n_c = c.open ? 29 : 23;
    Env e({{'i', n_i}, {'j', n_jk}, {'k', n_jk}, {'a', n_ab}, {'b', n_ab}, {'c', n_c}}, 5);
    e.rec("X", "bcak");
    e.rec("Y", "bcij");
    e.rec("Z", "akij", true, 2);
    void* hog = nullptr;
    if (c.batch > 0) {
      // Room for the X slice and `batch` slices of Y, Z and the product.
      const int64_t B = int64_t{n_ab} * n_c;
      const int64_t per = B * n_i + int64_t{n_ab} * n_jk * n_i + int64_t{n_ab} * n_i;
      hog = leave_free(8 * (B * n_ab + 64 + per * c.batch + per / 2) + 512);
    }
    if (c.open)
      ten_contract_vvvooo_bcak_bcij_open("Z", "X", "Y", -0.7, n_i, n_jk, n_ab, n_c);
    else
      ten_contract_vvvooo_bcak_bcij("Z", "X", "Y", -0.7, n_i, n_ab);
    if (hog != nullptr) mem_release(hog);
    ten_bcak_select_course(0);
    return e.read("Z");
  };
  for (const Case& c : cases)
    expect_same_bits(run(c, 0), run(c, 1), std::to_string(c.open) + " batch " + std::to_string(c.batch));
}

// XabckYckij over a batch of j per product against one product per j and k:
// the same bits over occupied counts 1 to 9 and virtual counts 3 to 30
// (rectangular open-shell extents among them), with every j in one batch,
// in batches of two with a remainder, and with room for one j only (the
// reference course then).
TEST(TensorKernels, BatchedXabckYckijMatchesTheReferenceCourseBitForBit) {
  struct Case {
    int32_t n_i, n_jk, n_ac, n_b;
    int32_t batch;  // 0 all of j, else the slices the pool is left to hold
  };
  const Case cases[] = {{1, 1, 3, 3, 0},   {1, 2, 3, 4, 0},    {2, 3, 4, 5, 0},   {5, 5, 23, 23, 0},
                        {3, 5, 29, 19, 2}, {9, 9, 30, 30, 0},  {9, 9, 30, 30, 2}, {4, 7, 17, 11, 3},
                        {6, 6, 13, 13, 1}, {7, 3, 30, 3, 0}};
  const auto run = [](const Case& c, int32_t course) {
    fresh_store();
    ten_ring_select_course(course);
    Env e({{'i', c.n_i}, {'j', c.n_jk}, {'k', c.n_jk}, {'a', c.n_ac}, {'c', c.n_ac}, {'b', c.n_b}}, 11);
    e.rec("X", "abck");
    e.rec("Y", "ckij");
    e.rec("Z", "abij");
    void* hog = nullptr;
    if (c.batch > 0) {
      const int64_t vb = int64_t{c.n_ac} * c.n_b, SX = vb * c.n_ac;
      const int64_t per = int64_t{c.n_ac} * c.n_jk * c.n_i + vb * c.n_i + int64_t{c.n_ac} * c.n_i + 24;
      hog = leave_free(8 * (SX + 72 + per * c.batch + per / 2) + 512);
    }
    ten_contract_vvvooo_abck_ckij_open("Z", "X", "Y", -0.9, c.n_i, c.n_jk, c.n_ac, c.n_b);
    if (hog != nullptr) mem_release(hog);
    ten_ring_select_course(0);
    return e.read("Z");
  };
  for (const Case& c : cases)
    expect_same_bits(run(c, 0), run(c, 1),
                     "abck " + std::to_string(c.n_i) + " " + std::to_string(c.n_jk) + " " + std::to_string(c.n_ac) +
                         " " + std::to_string(c.n_b) + " batch " + std::to_string(c.batch));
}

// XabklYabij over a batch of j per product against one product per j and
// l: the same bits over occupied counts 1 to 9 and virtual counts 3 to 30
// (rectangular per-spin extents, the spin-adapted Y~ = 2Y - Y^T, a zero
// beta over a NaN-filled result), with every j in one batch, in batches of
// two with a remainder, and with room for one j only.
TEST(TensorKernels, BatchedXabklYabijMatchesTheReferenceCourseBitForBit) {
  struct Case {
    int32_t n_ik, n_jl, n_a, n_b;
    bool adapt;     // the closed-shell kernel with Y~ (n_ik = n_jl, n_a = n_b)
    double beta;
    int32_t batch;  // 0 all of j, else the slices the pool is left to hold
  };
  const Case cases[] = {{1, 2, 3, 3, false, 0.5, 0},  {1, 3, 4, 3, false, 0.5, 0},  {2, 3, 4, 5, false, -1.0, 0},
                        {5, 5, 23, 23, true, 0.5, 0}, {9, 9, 30, 30, true, 0.0, 2}, {4, 7, 17, 11, false, 0.3, 3},
                        {6, 6, 13, 13, true, 1.0, 1}, {9, 2, 30, 29, false, 0.0, 0}};
  const auto run = [](const Case& c, int32_t course) {
    fresh_store();
    ten_abkl_select_course(course);
    Env e({{'i', c.n_ik}, {'k', c.n_ik}, {'j', c.n_jl}, {'l', c.n_jl}, {'a', c.n_a}, {'b', c.n_b}}, 17);
    e.rec("X", "abkl");
    e.rec("Y", "abij");
    e.rec("Z", "klij", true, c.beta == 0.0 ? 2 : 0);
    void* hog = nullptr;
    if (c.batch > 0) {
      const int64_t S = int64_t{c.n_a} * c.n_b * c.n_ik;
      const int64_t per = S + int64_t{c.n_ik} * c.n_jl * c.n_ik + int64_t{c.n_ik} * c.n_ik + 24;
      hog = leave_free(8 * (S + 72 + per * c.batch + per / 2) + 512);
    }
    if (c.adapt)
      ten_contract_vvoooo_abkl_abij("Z", "X", "Y", -0.8, c.beta, c.n_ik, c.n_a, -2);
    else
      ten_contract_vvoooo_abkl_abij_open("Z", "X", "Y", -0.8, c.beta, c.n_ik, c.n_jl, c.n_a, c.n_b);
    if (hog != nullptr) mem_release(hog);
    ten_abkl_select_course(0);
    return e.read("Z");
  };
  for (const Case& c : cases)
    expect_same_bits(run(c, 0), run(c, 1),
                     "abkl " + std::to_string(c.n_ik) + " " + std::to_string(c.n_jl) + " " + std::to_string(c.n_a) +
                         " " + std::to_string(c.n_b) + " batch " + std::to_string(c.batch));
}

}  // namespace
}  // namespace kelvane
