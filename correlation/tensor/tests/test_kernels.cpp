// Every contraction kernel against a naive index-loop sum on random records.
#include <gtest/gtest.h>

#include <string>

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
}

}  // namespace
}  // namespace kelvane
