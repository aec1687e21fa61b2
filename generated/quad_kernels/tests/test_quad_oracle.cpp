// The overlap and doubles-triples products against the determinant oracle,
// as doubles projections of de-excitations (X2^+ the adjoint of X2):
//   x2y2z2:  <Phi_ij^ab| X2^+ Y2 Z2 |0> when Y2 = Z2; for Y2 != Z2 the two
//            calls with Y2 and Z2 in both orders add up to twice it (the
//            callers use one of these two forms), while a single call also
//            holds a part odd in (Y2, Z2) that does not vanish without
//            quadruples;
//   x2x3_h:  <Phi_ij^ab| X2^+ H X3 |0>, where only the blocks that raise
//            the excitation level by one join triples to quadruples.
// Both vanish where no quadruple exists (No < 4 or Nv < 4).
#include <gtest/gtest.h>

#include <cmath>

#include "generated/quad_kernels/quad_products.h"
#include "generated/term_kernels/tests/block_fixture.h"

namespace kelvane::block_fixture {
namespace {

// The doubles array of <Phi_ij^ab| X2^+ |psi> = <X2 Phi_ij^ab|psi>.
std::vector<double> deexcited_doubles(const std::vector<double>& x2, const oracle::SparseState& psi, int no, int nv) {
  oracle::SparseState out;
  for (int j = 1; j < no; ++j)
    for (int i = 0; i < j; ++i)
      for (int b = 1; b < nv; ++b)
        for (int a = 0; a < b; ++a) {
          const oracle::SparseState d = oracle::excited_determinant(no, {a, b}, {i, j});
          const double v = oracle::dot(oracle::excite(x2.data(), 2, no, nv, d), psi);
          for (const auto& [det, c] : d) out[det] += c * v;
        }
  return oracle::amplitudes(out, 2, no, nv);
}

std::vector<double> overlaps(const std::vector<double>& x2, const std::vector<double>& y2,
                             const std::vector<double>& z2, int no, int nv) {
  std::vector<double> r(x2.size(), 0.0);
  gk_s_quad_r2_x2y2z2(r.data(), x2.data(), y2.data(), z2.data(), 1.0, no, nv);
  return r;
}

std::vector<double> scaled(std::vector<double> x, double f) {
  for (double& t : x) t *= f;
  return x;
}

double largest(const std::vector<double>& x) {
  double m = 0.0;
  for (double t : x) m = std::fmax(m, std::fabs(t));
  return m;
}

const int kShapes[][2] = {{4, 5}, {5, 4}, {5, 5}, {3, 5}, {5, 3}};

TEST(QuadOracle, OverlapsAreTheProjectionOfTheDeexcitedProduct) {
  ensure_pool();
  for (const auto& c : kShapes) {
    const int no = c[0], nv = c[1];
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    const std::vector<double> x2 = antisymmetric_amplitudes(2, no, nv, 3), y2 = antisymmetric_amplitudes(2, no, nv, 5),
                              z2 = antisymmetric_amplitudes(2, no, nv, 7);
    const oracle::SparseState ref = oracle::reference_state(no);
    const oracle::SparseState yz = oracle::excite(y2.data(), 2, no, nv, oracle::excite(z2.data(), 2, no, nv, ref));
    const oracle::SparseState zz = oracle::excite(z2.data(), 2, no, nv, oracle::excite(z2.data(), 2, no, nv, ref));
    const std::vector<double> want = deexcited_doubles(x2, yz, no, nv), want_zz = deexcited_doubles(x2, zz, no, nv);
    const std::vector<double> both = added(overlaps(x2, y2, z2, no, nv), overlaps(x2, z2, y2, no, nv));
    const std::vector<double> equal = overlaps(x2, z2, z2, no, nv);
    if (no < 4 || nv < 4) {
      EXPECT_LT(largest(want) + largest(want_zz), 1e-14);
      EXPECT_LT(largest(both) + largest(equal), 1e-13);
      // A single call with unequal arrays is not zero here: the odd part.
      EXPECT_GT(largest(overlaps(x2, y2, z2, no, nv)), 1e-4);
      continue;
    }
    EXPECT_GT(largest(want), 1e-4);
    EXPECT_LT(relative_difference(both, scaled(want, 2.0)), 1e-12);
    EXPECT_LT(relative_difference(equal, want_zz), 1e-12);
  }
}

TEST(QuadOracle, TriplesProductsAreTheProjectionThroughTheHamiltonian) {
  ensure_pool();
  for (const auto& c : kShapes) {
    const int no = c[0], nv = c[1];
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    const SpinOrbitalSystem sys = make_system(Shape{no, 0, nv, 0}, 11);
    const MoBlockSet b = s_blocks(sys);
    const std::vector<double> x2 = antisymmetric_amplitudes(2, no, nv, 13), x3 = antisymmetric_amplitudes(3, no, nv, 17);
    const oracle::SparseState hx3 = oracle::apply_hamiltonian(
        sys.ints, oracle::excite(x3.data(), 3, no, nv, oracle::reference_state(no)));
    const std::vector<double> want = deexcited_doubles(x2, oracle::project(hx3, no, 4), no, nv);
    std::vector<double> got(x2.size(), 0.0);
    gk_s_quad_r2_x2x3_h(got.data(), x2.data(), x3.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), 1.0, no,
                        nv);
    if (no < 4 || nv < 4) {
      EXPECT_LT(largest(want), 1e-14);
      EXPECT_LT(largest(got), 1e-12);
      continue;
    }
    EXPECT_GT(largest(want), 1e-4);
    EXPECT_LT(relative_difference(got, want), 1e-12);
  }
}

}  // namespace
}  // namespace kelvane::block_fixture
