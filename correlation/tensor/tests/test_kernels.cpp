// Every contraction kernel against a naive index-loop sum on random records.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kelvane
