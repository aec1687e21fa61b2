// The response step's exchange-type sums four basis functions at a time
// against the one-at-a-time reference, bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "correlation/casscf/casscf_support.h"

namespace kelvane {
namespace {

TEST(CasscfExchangePairRows, EqualTheReferenceBitForBit) {
  struct Shape {
    int32_t n, no;
  };
  // Basis sizes below, at and between whole groups of four; 1 to 8 active
  // orbitals (N2 cc-pVDZ: n = 28).
  const Shape shapes[] = {{1, 1}, {3, 2}, {4, 3}, {5, 4}, {7, 2}, {8, 5}, {13, 6}, {28, 8}, {30, 3}};
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (const Shape& sh : shapes) {
    SCOPED_TRACE(testing::Message() << "n=" << sh.n << " active=" << sh.no);
    const int64_t n = sh.n, nn = n * n, K = int64_t{sh.no} * (sh.no + 1) / 2;
    std::vector<double> X(K * nn), XT(K * nn), a(n), b(n), r0(n);
    for (double& x : X) x = u(gen);
    for (double& x : a) x = u(gen);
    for (double& x : b) x = u(gen);
    for (double& x : r0) x = u(gen);
    casscf::transpose_pair_blocks(XT.data(), X.data(), K, sh.n);
    for (int32_t k = 0; k < sh.no; ++k)
      for (int32_t l = 0; l <= k; ++l)
        for (int32_t w = 0; w < sh.no; ++w) {
          std::vector<double> r = r0, ref = r0;
          casscf::exchange_pair_rows(r.data(), X.data(), XT.data(), a.data(), b.data(), w, l, k, sh.n);
          casscf::exchange_pair_rows_reference(ref.data(), X.data(), a.data(), b.data(), w, l, k, sh.n);
          ASSERT_EQ(std::memcmp(r.data(), ref.data(), sizeof(double) * n), 0) << "w=" << w << " l=" << l << " k=" << k;
        }
  }
}

}  // namespace
}  // namespace kelvane
