// String comparison and Slater-Condon elements against the brute-force
// second-quantised determinant Hamiltonian.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/gci_elements.h"

namespace kelvane {
namespace {

// Lists the set bits of mask from lo to hi - 1 in ascending order, each lowered by shift. The
// comparison routines are given sorted strings, so the rising loop matters. With n = 6, bit 8 read
// from the range 6 to 12 with shift 6 becomes beta orbital 2.
std::vector<int32_t> bits(uint64_t mask, int lo, int hi, int shift = 0) {
  std::vector<int32_t> out;
  for (int i = lo; i < hi; ++i)
    if (mask >> i & 1) out.push_back(i - shift);
  return out;
}

// In each case the sign is the parity of the positions of the differing orbitals in their own
// strings. For 0 1 2 against 0 2 3, orbital 1 stands at position 1 and orbital 3 at position 2;
// the sum 3 is odd and the sign is -1. For 1 4 6 against 0 4 7 the positions 0, 2, 0 and 2 add up
// to 4, which gives +1.
TEST(GciElements, StringComparisonsOfWorkedCases) {
  struct Case {
    std::vector<int32_t> a, b, only_a, only_b;
    int32_t sign;
  };
  const Case cases[] = {{{0, 1, 2}, {0, 2, 3}, {1}, {3}, -1},     {{0, 2, 3}, {0, 1, 2}, {3}, {1}, -1},
                        {{0, 1}, {2, 3}, {0, 1}, {2, 3}, 1},      {{0, 1, 2}, {0, 1, 2}, {}, {}, 1},
                        {{1, 4, 6}, {0, 4, 7}, {1, 6}, {0, 7}, 1}, {{0, 3}, {1, 2}, {0, 3}, {1, 2}, 1},
                        {{2, 5}, {0, 5}, {2}, {0}, 1},            {{0, 5, 9}, {5, 7, 9}, {0}, {7}, -1}};
  for (const Case& c : cases) {
    const int32_t n = static_cast<int32_t>(c.a.size());
    // count and sign start at values that no case expects, so an output left unwritten fails the
    // checks.
    int32_t oa[8], ob[8], count = -1, sign = 0;
    gci_compare_strings(c.a.data(), c.b.data(), oa, ob, &count, &sign, n);
    // This has to stop the test on a mismatch, because count sets the ranges copied from oa and ob
    // below.
    ASSERT_EQ(count, static_cast<int32_t>(c.only_a.size()));
    EXPECT_EQ(std::vector<int32_t>(oa, oa + count), c.only_a);
    EXPECT_EQ(std::vector<int32_t>(ob, ob + count), c.only_b);
    EXPECT_EQ(sign, c.sign);
    // Two slots per list are enough here, since no case in the table differs by more than two
    // orbitals.
    int32_t fa[2], fb[2], fsign = 0;
    ASSERT_EQ(gci_find_excitation(c.a.data(), c.b.data(), fa, fb, &fsign, n), count);
    EXPECT_EQ(std::vector<int32_t>(fa, fa + count), c.only_a);
    EXPECT_EQ(std::vector<int32_t>(fb, fb + count), c.only_b);
    EXPECT_EQ(fsign, c.sign);
  }
  // Three orbitals differ while the lists have two slots, so the replacement must be reported by
  // the returned 3 alone, without a third entry being stored.
  const int32_t a[] = {0, 1, 2}, b[] = {3, 4, 5};
  int32_t oa[2], ob[2], sign = 0;
  EXPECT_EQ(gci_find_excitation(a, b, oa, ob, &sign, 3), 3);
  int32_t count = -1;
  // Strings of length zero are equal: no differences and the neutral sign +1, whatever the
  // pointers refer to.
  gci_compare_strings(a, b, oa, ob, &count, &sign, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(sign, 1);
}

TEST(GciElements, DeterminantElementsEqualTheOracleHamiltonian) {
  // Three alpha and two beta electrons in six orbitals give 20 * 15 = 300 determinants, so every
  // pair of them can be compared.
  const int n = 6, na = 3, nb = 2;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 17);
  const ci_oracle::Space sp(n, na, nb);
  const std::vector<double> H = ci_oracle::hamiltonian(sp, x);
  const int64_t N = sp.size();
  double worst = 0.0;
  int64_t compared = 0;
  for (int64_t I = 0; I < N; ++I) {
    // The oracle keeps alpha in bits 0 to n - 1 and beta in bits n to 2n - 1. The element routine
    // takes one list, alpha first and then beta, both numbered from 0, hence the shift by n for
    // the beta part.
    std::vector<int32_t> row = bits(sp.dets[I], 0, n), rb = bits(sp.dets[I], n, 2 * n, n);
    row.insert(row.end(), rb.begin(), rb.end());
    for (int64_t J = 0; J < N; ++J) {
      std::vector<int32_t> col = bits(sp.dets[J], 0, n), cb = bits(sp.dets[J], n, 2 * n, n);
      col.insert(col.end(), cb.begin(), cb.end());
      // The column determinant is passed before the row determinant, and the oracle matrix is read
      // as row I, column J. Keeping the two conventions in step makes this a check of the
      // individual entries and not only of a symmetric matrix.
      const double e = gci_determinant_element(x.h.data(), x.v.data(), col.data(), row.data(), na, nb);
      worst = std::max(worst, std::fabs(e - H[I * N + J]));
      // The two comparisons agree on every pair of alpha strings.
      int32_t oa[8], ob[8], count = 0, sign = 0, fa[2], fb[2], fsign = 0;
      gci_compare_strings(col.data(), row.data(), oa, ob, &count, &sign, na);
      const int32_t d = gci_find_excitation(col.data(), row.data(), fa, fb, &fsign, na);
      // gci_find_excitation gives 3 for three or more differences, while gci_compare_strings gives
      // the full count, so the count is capped before the two are compared.
      EXPECT_EQ(d, std::min(count, 3));
      // The sign is compared for at most two differences, the range in which gci_find_excitation
      // also lists the orbitals.
      if (count <= 2) {
        EXPECT_EQ(fsign, sign);
        ++compared;
      }
    }
  }
  EXPECT_LT(worst, 1e-12);
  // Shows that the sign check above really ran on more than the N diagonal pairs. Each alpha
  // string has one partner among the 20 that differs in three orbitals, so 19/20 of the 90000
  // pairs are counted, which is 85500.
  EXPECT_GT(compared, N);
  // The single element does not depend on which determinant gives the strings.
  const int32_t a1[] = {0, 2, 4}, a2[] = {0, 3, 4}, b[] = {1, 5};
  // The strings differ by the replacement 2 -> 3 itself. In the sum over occupied k, the Coulomb
  // and exchange terms for k = 2 cancel each other, and so do those for k = 3, so either
  // determinant gives the same value.
  EXPECT_NEAR(gci_single_element(x.h.data(), x.v.data(), a1, b, 2, 3, 3, 2),
              gci_single_element(x.h.data(), x.v.data(), a2, b, 2, 3, 3, 2), 1e-14);
  // The diagonal is the mean of h and the determinant's Fock matrices.
  std::vector<double> fa(n * (n + 1) / 2), fb(fa.size());
  // Both Fock matrices are packed lower triangles of n(n + 1)/2 = 21 elements, addressed through
  // gci_pair.
  gci_determinant_fock_matrices(fa.data(), fb.data(), x.h.data(), x.v.data(), a1, b, 3, 2, n);
  double e = 0.0;
  // h + F holds the one-electron part twice and counts each electron pair from both of its
  // members, so half of the sum over occupied orbitals is the energy. Alpha orbitals take the
  // alpha matrix and beta orbitals the beta one.
  for (int32_t k : a1) e += 0.5 * (x.one(k, k) + fa[gci_pair(k, k)]);
  for (int32_t k : b) e += 0.5 * (x.one(k, k) + fb[gci_pair(k, k)]);
  EXPECT_NEAR(e, gci_diagonal_element(x.h.data(), x.v.data(), a1, b, 3, 2), 1e-13);
}

TEST(GciElements, SpinOrbitalElementsEqualTheOracleHamiltonian) {
  const int n = 4, na = 2, nb = 2, s = 2 * n;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 5);
  const ci_oracle::Space sp(n, na, nb);
  const std::vector<double> H = ci_oracle::hamiltonian(sp, x);
  // Spin orbital i is orbital i mod n with spin i div n, as in the oracle.
  const int64_t sp2 = int64_t{s} * (s + 1) / 2;
  // Eight spin orbitals give 36 pairs and 36 * 37 / 2 = 666 packed integrals. The zero fill
  // matters, because the loops below write nothing for combinations that spin forbids.
  std::vector<double> h(sp2, 0.0), R(sp2 * (sp2 + 1) / 2, 0.0);
  for (int i = 0; i < s; ++i)
    for (int j = 0; j <= i; ++j) {
      // One-electron elements survive only between equal spins. For n = 4, the pair 6, 5 is beta 2
      // with beta 1 and takes x.one(2, 1), while the pair 5, 1 mixes the spins and stays 0.
      if (i / n == j / n) h[gci_pair(i, j)] = x.one(i % n, j % n);
      for (int k = 0; k < s; ++k)
        for (int l = 0; l <= k; ++l)
          if (i / n == j / n && k / n == l / n)
            R[gci_pair(gci_pair(i, j), gci_pair(k, l))] = x.two(i % n, j % n, k % n, l % n);
    }
  const int64_t N = sp.size();
  double worst = 0.0;
  for (int64_t I = 0; I < N; ++I)
    for (int64_t J = 0; J < N; ++J) {
      // Reading all 2n bits without a shift gives one ascending list. Since beta numbers start at
      // n they follow the alpha ones, so the order of electrons, and with it the phase, is the
      // same as in the oracle.
      const std::vector<int32_t> row = bits(sp.dets[I], 0, s), col = bits(sp.dets[J], 0, s);
      // Spin is now carried by the zeros in the integrals, so the routine needs just the total
      // number of electrons.
      const double e = gci_spin_orbital_element(h.data(), R.data(), col.data(), row.data(), na + nb);
      worst = std::max(worst, std::fabs(e - H[I * N + J]));
    }
  EXPECT_LT(worst, 1e-12);
}

}  // namespace
}  // namespace kelvane
