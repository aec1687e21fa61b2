// The first-order magnetic step after the SCF over stored magnetic
// integrals, against the exchange build of the integral library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integrals/drivers/tests/driver_test_support.h"
#include "integrals/fock/magnetic_integrals.h"
#include "integrals/fock/tests/fock_test_support.h"
#include "scf/magnetic_first_order.h"

namespace kelvane {
namespace {

using namespace fock_test;
using driver_test::System;

class MagneticIntegrals : public ::testing::Test {
 protected:
  void SetUp() override { ensure_runtime(); }
};

// The first-order step after the SCF: "Fh" from the density of the first
// occupied orbitals of "Ca"; its scratch records are gone afterwards (the
// fitted entry: ri/tests/test_ri_magnetic.cpp).
TEST_F(MagneticIntegrals, FirstOrderStepFromOccupiedOrbitals) {
  System s;
  s.load(driver_test::distorted_water(), driver_test::shipped_library("sto-3g.bas"));
  const int32_t n = static_cast<int32_t>(s.n), occupied = 3;
  const int64_t m = s.np;
  int64_t values[2], blocks[2];
  jk_store_magnetic_integrals("VhNNNN", nullptr, s.bas, values, blocks, 1e-14);
  const Square C = random_square(n, 5);  // orbital k at C[k n ...]
  rec_write("Ca", 0, C.data(), 8 * static_cast<int64_t>(n) * n);
  Square D(static_cast<size_t>(n) * n, 0.0);
  for (int32_t k = 0; k < occupied; ++k)
    for (int32_t a = 0; a < n; ++a)
      for (int32_t b = 0; b < n; ++b) D[a * n + b] += C[k * n + a] * C[k * n + b];
  const std::vector<double> P = pack(D, n);
  rec_write("Dref", 0, P.data(), 8 * m);
  rec_allocate("Fref", 8 * 3 * m);
  printed([&] { jk_magnetic_exchange_stored("Fref", "Dref", "VhNNNN", n); });
  rec_allocate("Fh", 8 * 3 * m);
  const std::string out = printed([&] {
    scf_magnetic_first_order_stored("VhNNNN", "Fh", "Ca", "D1mag", "F1mag", occupied, n);
  });
  EXPECT_NE(out.find("Fz:\n"), std::string::npos);
  EXPECT_LT(max_difference(read_doubles("Fh", 3 * m), read_doubles("Fref", 3 * m)), 1e-13);
  for (const char* name : {"D1mag", "F1mag", "mag.Y"}) EXPECT_EQ(rec_exists(name), 0) << name;
  for (const char* name : {"Fh", "Fref", "Dref", "Ca", "VhNNNN"}) rec_free(name);
}

}  // namespace
}  // namespace kelvane
