// CISPT2 against the explicit block Hamiltonian: the CIS matrix is its
// singles block, and the second-order pieces are the sums of squared
// couplings of the doubles and triples over (omega - D_I).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "correlation/ci/dci_cispt2.h"
#include "correlation/ci/dci_hamiltonian.h"
#include "correlation/ci/layout.h"
#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/dci_test_support.h"
#include "linalg/eigen.h"

namespace kelvane {
namespace {

using namespace dci_test;

// Returns the number that follows the first occurrence of label at or after from. A missing label
// is reported and gives NAN, so the caller's comparison fails as well instead of std::stod
// throwing.
double value_after(const std::string& text, size_t from, const char* label) {
  const size_t at = text.find(label, from);
  EXPECT_NE(at, std::string::npos) << label;
  if (at == std::string::npos) return NAN;
  return std::stod(text.substr(at + std::string(label).size()));
}

// The record is created on first use with room for 65536 doubles; later calls under the same name
// overwrite it from offset 0.
void write_record(const char* name, const std::vector<double>& x) {
  if (!rec_exists(name)) rec_allocate(name, 8 * 65536);
  rec_write(name, 0, x.data(), 8 * static_cast<int64_t>(x.size()));
}

TEST(DciCispt2, SinglesMatrixAndSecondOrderPiecesEqualTheBlockHamiltonian) {
  ci_test::ensure_runtime();
  const int Na = 3, Nb = 3, n = 7, K = 3;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 21);
  const ReferenceFock f = reference_fock(x, Na, Nb);
  int32_t *block, *nta, *ntb, *off;
  int64_t NK = 0, mt = 0;
  dci_setup_string_blocks(&block, &nta, &ntb, &off, &NK, &mt, Na, Nb, n, K);
  // Re-indexed as a + 4 * b and copied here because off is not read after the release below.
  std::vector<int64_t> offset(16, 0);
  for (int a = 0; a <= K; ++a)
    for (int b = 0; a + b <= K; ++b) offset[a + 4 * b] = off[a + (K + 1) * b];
  mem_release(block);
  std::vector<double> H(NK * (NK + 1) / 2);
  double E = 0;
  dci_build_hamiltonian_blocks(H.data(), &E, x.h.data(), x.v.data(), Na, Nb, n, K);
  // H holds the packed lower triangle, so the indices are swapped when I < J: h(2, 5) reads H[5 *
  // 6 / 2 + 2] = H[17].
  auto h = [&](int64_t I, int64_t J) { return I >= J ? H[I * (I + 1) / 2 + J] : H[J * (J + 1) / 2 + I]; };

  // The CIS matrix is the singles block (positions 1 .. ns).
  const int64_t ns = 2 * Na * (n - Na);
  std::vector<double> A(ns * (ns + 1) / 2), vec(ns * ns), omega(ns);
  dci_singles_matrix(A.data(), f.Fa.data(), f.Fb.data(), x.v.data(), Na, Nb, n);
  // Position 0 is the reference, hence the shift by one. The sums below pair vec[k * ns + s] with
  // column 1 + s of H, which needs this agreement in order and sign.
  for (int64_t r = 0; r < ns; ++r)
    for (int64_t c = 0; c <= r; ++c) ASSERT_NEAR(A[r * (r + 1) / 2 + c], h(1 + r, 1 + c), 1e-12) << r << " " << c;
  la_eigen_symmetric(A.data(), vec.data(), omega.data(), static_cast<int32_t>(ns));

  write_record("p.h", x.h);
  write_record("p.v", x.v);
  // Nonzero, so that a core energy left out of E0 or of a state's total would show.
  const double core = 0.75;
  const int states = 2;
  const std::string out = testing_support::printed([&] { dci_cispt2("p.h", "p.v", &core, Na, Nb, n, states); });
  EXPECT_NEAR(value_after(out, 0, " E0 = "), core + E, 1e-8);

  // Direct sums over the first-order blocks.
  const Space sp(n, Na, Nb);
  // Excitation levels (alpha, beta) in the order of the labels below. Doubles and triples suffice:
  // a two-body Hamiltonian does not couple singles to anything higher.
  const int levels[7][2] = {{2, 0}, {0, 2}, {1, 1}, {3, 0}, {0, 3}, {2, 1}, {1, 2}};
  const char* labels[7] = {" Eaa  = ", " Ebb  = ", " Eab  = ", " Eaaa = ", " Ebbb = ", " Eaab = ", " Eabb = "};
  size_t from = 0;
  for (int k = 0; k < states; ++k) {
    char head[32];
    std::snprintf(head, sizeof head, " STATE %2d:", k + 1);
    // Moving from to the state's heading makes each label search below find this state's line, not
    // an earlier state's.
    from = out.find(head, from);
    ASSERT_NE(from, std::string::npos) << out;
    EXPECT_LT(std::fabs(value_after(out, from, " ra   = ")), 1e-8);
    EXPECT_LT(std::fabs(value_after(out, from, " rb   = ")), 1e-8);
    double e2 = 0;
    for (int b = 0; b < 7; ++b) {
      const int ka = levels[b][0], kb = levels[b][1];
      const BlockMap m = block_map(sp, ka, kb);
      double piece = 0;
      for (size_t I = 0; I < m.index.size(); ++I) {
        // Only m.index is needed, to find the determinant. m.sign can be ignored, as the coupling
        // is squared; that also removes the arbitrary sign of the eigenvector.
        const int64_t row = offset[ka + 4 * kb] + static_cast<int64_t>(I);
        double coupling = 0;
        for (int64_t s = 0; s < ns; ++s) coupling += h(row, 1 + s) * vec[k * ns + s];
        // Orbital-energy difference from the occupation of the determinant.
        const uint64_t det = sp.dets[m.index[I]];
        // Alpha occupations are bits 0 to n - 1, beta bits n to 2n - 1. An emptied orbital below
        // Na or Nb subtracts its diagonal Fock element and a filled one above adds it: alpha 1 to
        // 4 gives Fa(4,4) - Fa(1,1).
        double D = 0;
        for (int p = 0; p < n; ++p) {
          const bool occ_a = det >> p & 1, occ_b = det >> (n + p) & 1;
          if (occ_a != (p < Na)) D += (occ_a ? 1 : -1) * f.Fa[ci_oracle::packed(p, p)];
          if (occ_b != (p < Nb)) D += (occ_b ? 1 : -1) * f.Fb[ci_oracle::packed(p, p)];
        }
        piece += coupling * coupling / (omega[k] - D);
      }
      EXPECT_NEAR(value_after(out, from, labels[b]), piece, 1e-8) << labels[b] << " state " << k;
      e2 += piece;
    }
    EXPECT_NEAR(value_after(out, from, " E    = "), core + E + omega[k] + e2, 1e-8);
  }
  EXPECT_EQ(out.find(" STATE  3:"), std::string::npos);
  // 99 states exceed the ns = 24 single excitations, so the call has to stop with a message.
  const std::string bad = testing_support::fatal_output([&] { dci_cispt2("p.h", "p.v", &core, Na, Nb, n, 99); });
  EXPECT_NE(bad.find("single excitations"), std::string::npos) << bad;
}

}  // namespace
}  // namespace kelvane
