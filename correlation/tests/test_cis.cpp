// Spin-flip singles on a closed shell against the dense triplet matrix
// (e_a - e_i) delta - (ij|ab) from the expanded integral list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "correlation/cis.h"
#include "integrals/fock/tests/fock_test_support.h"
#include "scf/tests/gradient_test_support.h"
#include "linalg/eigen.h"

namespace kelvane {
namespace {

using gradient_test::System;

TEST(Cism, ClosedShellEqualsDenseTripletMatrix) {
  System s;
  s.load(gradient_test::water());
  const double escf = s.scf(5, 5, 1);
  // For water this gives n = 7, no = 5, nv = 2, so L = 10 single excitations, the Nvo that the
  // printed header must show.
  const int n = s.n, no = 5, nv = n - no, L = no * nv;
  const fock_test::Tensor T = fock_test::expand_list(fock_test::parse_list("VNNNN"));
  const std::vector<double> C = gradient_test::get("Ca", int64_t{n} * n), e = gradient_test::get("ea", n);
  // (ij|ab) over orbitals by four one-index steps.
  auto mo = [&](int p, int q, int r, int t) {
    // One direct fourfold sum, n^4 = 2401 products per call; the 55 calls below stay cheap only
    // for a basis this small.
    double sum = 0;
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b)
        for (int c = 0; c < n; ++c)
          for (int d = 0; d < n; ++d) sum += C[p * n + a] * C[q * n + b] * C[r * n + c] * C[t * n + d] * T(a, b, c, d);
    return sum;
  };
  std::vector<double> A(L * (L + 1) / 2), V(L * L), w(L);
  for (int x = 0; x < L; ++x)
    for (int y = 0; y <= x; ++y) {
      // Inverts x = i * nv + (a - no): with nv = 2, x = 7 gives i = 3 and a = 6.
      const int i = x / nv, a = no + x % nv, j = y / nv, b = no + y % nv;
      // Packed lower triangle, so y must not exceed x. A spin flip has no (ia|jb) term, which a
      // singlet matrix would add.
      A[x * (x + 1) / 2 + y] = (x == y ? e[a] - e[i] : 0.0) - mo(i, j, a, b);
    }
  la_eigen_symmetric(A.data(), V.data(), w.data(), L);

  const int nroots = 4;
  std::vector<double> E(nroots + 1, 0.0);
  E[0] = escf;
  const std::string out = testing_support::printed([&] {
    // Passing the same orbitals and energies for both spins makes the reference closed-shell.
    corr_cism("VNNNN", "Ca", "Ca", "ea", "ea", "D", "DaT", "DaN", "DbN", "WaCIS", "WbCIS", "FaT", "FbT", "DaX", "DbX",
              "TCIS", "YCIS", "XCIS", "cis.TK", "cis.GK", "cis.Evo", "cis.HKK", E.data(), 5, 5, n, nroots, 0, 20,
              1e-8);
  });
  EXPECT_NE(out.find(" CIS: N=   7, Na=  5, Nb=  5, Nvo=    10"), std::string::npos);
  // Roots are total energies from slot 1 on, matched to w by position, so both need the same
  // order.
  for (int k = 0; k < nroots; ++k) EXPECT_NEAR(E[1 + k] - escf, w[k], 1e-10) << k;
  // The residual list ends with a newline in place of a comma.
  const auto last = out.rfind(" g=");
  // Must stop here on failure, since substr throws when given npos.
  ASSERT_NE(last, std::string::npos);
  const std::string line = out.substr(last, out.find('\n', last) - last);
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), nroots - 1);
}

}  // namespace
}  // namespace kelvane
