// Spin-flip CIS against the determinant oracle: the matrix of H - E_ref over
// the determinants with one alpha occupied orbital replaced by a beta
// virtual one, diagonalised densely, gives the printed roots and the stored
// root of the driver, for an open shell with non-diagonal Fock blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "generated/drivers/cis.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "linalg/eigen.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using namespace block_fixture;

// Eigenvalues of a dense symmetric matrix (column-major), ascending.
std::vector<double> eigenvalues(const std::vector<double>& M, int m) {
  std::vector<double> packed, V(static_cast<size_t>(m) * m), e(m);
  for (int r = 0; r < m; ++r)
    for (int c = 0; c <= r; ++c) packed.push_back(M[r + static_cast<size_t>(m) * c]);
  la_eigen_symmetric(packed.data(), V.data(), e.data(), m);
  return e;
}

// The numbers printed one a line after " E(CIS):".
std::vector<double> printed_roots(const std::string& out) {
  std::vector<double> roots;
  size_t at = out.find(" E(CIS):\n");
  if (at == std::string::npos) return roots;
  const char* p = out.c_str() + at + 9;
  for (char* end = nullptr;; p = end) {
    const double x = std::strtod(p, &end);
    if (end == p) break;
    roots.push_back(x);
  }
  return roots;
}

TEST(SpinFlipCis, RootsAreThoseOfTheOracleMatrix) {
  ensure_pool();
  rec_open_store("", -64);
  const Shape sh{3, 1, 2, 3};
  const SpinOrbitalSystem sys = make_system(sh, 71, false, false);
  const MoBlockSetU u = u_blocks(sys);
  const char* const names[3] = {"sf_Fooa", "sf_Fvvb", "sf_Rvovoba"};
  const std::vector<double>* blocks[3] = {&u.foo[0], &u.fvv[1], &u.r[kVovo][kBa]};
  struct Cleanup {
    const char* const* names;
    ~Cleanup() {
      for (int k = 2; k >= 0; --k)
        if (rec_exists(names[k])) rec_free(names[k]);
    }
  } cleanup{names};
  for (int k = 0; k < 3; ++k) {
    rec_allocate(names[k], 8 * static_cast<int64_t>(blocks[k]->size()));
    rec_write(names[k], 0, blocks[k]->data(), 8 * static_cast<int64_t>(blocks[k]->size()));
  }

  // The spin-flip determinants in the driver's order b + Nvb i.
  std::vector<oracle::SparseState> basis;
  for (int i = 0; i < sh.noa; ++i)
    for (int b = 0; b < sh.nvb; ++b) basis.push_back(oracle::excited_determinant(sys.no, {sh.nva + b}, {i}));
  const int m = sh.noa * sh.nvb;
  const std::vector<double> want = eigenvalues(oracle::normal_hamiltonian_matrix(sys.ints, sys.no, basis), m);

  for (const int k : {0, 2}) {
    double e = 7.0;
    const std::string out = testing_support::printed([&] {
      gen_u_cism(names[0], names[1], names[2], "unread", "unread", "unread", &e, sh.noa, sh.nvb, 4, k);
    });
    const std::vector<double> got = printed_roots(out);
    ASSERT_EQ(got.size(), 4u) << out;
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[r], want[r], 1e-6) << r;  // as printed
    EXPECT_NEAR(e, want[k], 1e-12 * std::fabs(want[k])) << k;
  }
}

}  // namespace
}  // namespace kelvane
