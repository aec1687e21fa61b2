// Every contraction kernel against a naive index-loop sum on random records.
#include <gtest/gtest.h>

#include "correlation/tensor/tests/tensor_env.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using tensor_test::Env;
using tensor_test::kernel_cases;

void fresh_store() {
  static bool pool = false;
  if (!pool) {
    mem_hook(nullptr, int64_t{64} << 20, 0);
    pool = true;
  }
  rec_open_store("", -64);
}

TEST(TensorKernels, EveryKernelMatchesTheIndexLoopSum) {
  for (const auto& c : kernel_cases()) {
    fresh_store();
    const tensor_test::Outcome o = c.run();
    EXPECT_LT(Env::error(o.got, o.want), 1e-13) << c.name;
  }
}

}  // namespace
}  // namespace kelvane
