// Four-component three-centre kernel: contracted with fit coefficients c,
// the spinor integrals (P | sa sb) of every shell triple of water give the
// spinor Coulomb matrix of the fitted-Coulomb driver (a separate route through
// the atom-pair density kernels), element by element.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "integrals/drivers/four_component_three_centre.h"
#include "integrals/drivers/spinor_fitted_coulomb.h"
#include "integrals/drivers/tests/driver_test_support.h"
#include "integrals/drivers/tests/fit_test_support.h"
#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/four_component.h"
#include "integrals/two_electron/pair_list.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace driver_test;

// Water in the four-component form with the small fitting basis.
std::string fit_water_library(double j) {
  const std::string small = fit_test::kSmallLibrary;
  return four_component_water_library(j) + small.substr(small.find("$basis2"));
}

TEST(FourComponentThreeCentre, ContractedWithFitCoefficientsGivesTheSpinorCoulombMatrix) {
  fit_test::FitSystem s;
  s.load_both(distorted_water(), basis_test::write_library(fit_water_library(1.3)), 2, 3.0);
  const Basis *b = s.bas, *f = s.fit;
  const int64_t m = 2 * s.n;
  const std::vector<double> c = fit_test::random_vector(s.nfit, 7);
  // K[row sb][column sa] = sum_P c_P (P | sa sb)
  std::vector<double> K(2 * m * m, 0.0);
  for (int32_t X = 0; X < b->natom; ++X)
    for (int32_t Y = 0; Y < b->natom; ++Y) {
      const AtomBasis *A = b->blocks[X], *B = b->blocks[Y];
      for (int la = 0; la <= A->lmax; ++la)
        for (int lb = 0; lb <= B->lmax; ++lb) {
          PrimitivePair* pairs = nullptr;
          int32_t np = 0;
          eri_shell_pair_primitives_spinor(&pairs, &np, A, B, b->xyz + 3 * X, b->xyz + 3 * Y, la, lb, 2, 5, 0.0);
          if (np == 0) continue;
          eri_shell_pair_hermite_four_component(pairs, A, B, b->xyz + 3 * X, b->xyz + 3 * Y, np, la, lb);
          for (int32_t F = 0; F < f->natom; ++F) {
            const AtomBasis* P = f->blocks[F];
            for (int lP = 0; lP <= P->lmax; ++lP) {
              PrimitivePair* fits = nullptr;
              int32_t nf = 0;
              eri_fit_shell_list(&fits, &nf, P, f->xyz + 3 * F, lP, 1);
              eri_fit_shell_hermite(fits, nf, P, f->xyz + 3 * F, lP);
              const int nA = A->shells_per_l[la], nB = B->shells_per_l[lb], nP = P->shells_per_l[lP];
              const int nfc = 2 * lP + 1, sa_n = 2 * (2 * la + 1), sb_n = 2 * (2 * lb + 1);
              const int64_t triple = int64_t{sa_n} * sb_n * nfc;
              std::vector<double> out(2 * triple * nA * nB * nP);
              eri_three_centre_shell_triple_spinor(out.data(), fits, pairs, P, A, B, nf, np, lP, la, lb, 0.0);
              for (int kB = 0; kB < nB; ++kB)
                for (int kA = 0; kA < nA; ++kA)
                  for (int kP = 0; kP < nP; ++kP) {
                    const int32_t shA = b->atom_shell_offset[X] + A->first_shell_of_l[la] + kA;
                    const int32_t shB = b->atom_shell_offset[Y] + B->first_shell_of_l[lb] + kB;
                    const int32_t shP = f->atom_shell_offset[F] + P->first_shell_of_l[lP] + kP;
                    const double* o = out.data() + 2 * ((int64_t{kB} * nA + kA) * nP + kP) * triple;
                    for (int sb = 0; sb < sb_n; ++sb)
                      for (int sa = 0; sa < sa_n; ++sa)
                        for (int i = 0; i < nfc; ++i) {
                          const int64_t row = 2 * b->shell_function_offset[shB] + sb;
                          const int64_t col = 2 * b->shell_function_offset[shA] + sa;
                          const double cP = c[f->shell_function_offset[shP] + i];
                          const double* z = o + 2 * ((int64_t{sb} * sa_n + sa) * nfc + i);
                          K[2 * (row * m + col)] += cP * z[0];
                          K[2 * (row * m + col) + 1] += cP * z[1];
                        }
                  }
              mem_release(fits);
            }
          }
          mem_release(pairs);
        }
    }
  std::vector<double> J(m * (m + 1), 0.0);
  intd_coulomb_from_fit_spinor(b, f, J.data(), c.data(), 1, 0.0);
  double largest = 0;
  for (int64_t r = 0; r < m; ++r)
    for (int64_t q = 0; q <= r; ++q) {
      const double* j = &J[2 * (r * (r + 1) / 2 + q)];
      // the packed element (r, q) is <q| J |r>: row r holds the unconjugated spinor
      EXPECT_NEAR(K[2 * (r * m + q)], j[0], 1e-10) << r << " " << q;
      EXPECT_NEAR(K[2 * (r * m + q) + 1], j[1], 1e-10) << r << " " << q;
      largest = std::fmax(largest, std::hypot(j[0], j[1]));
    }
  EXPECT_GT(largest, 0.1);
}

// Unpacked Hermitian matrix of a packed one (row r >= q at r(r+1)/2 + q).
std::vector<double> unpack_hermitian(const std::vector<double>& J, int64_t m) {
  std::vector<double> K(2 * m * m);
  for (int64_t r = 0; r < m; ++r)
    for (int64_t q = 0; q <= r; ++q) {
      const double* j = &J[2 * (r * (r + 1) / 2 + q)];
      K[2 * (r * m + q)] = j[0];
      K[2 * (r * m + q) + 1] = j[1];
      K[2 * (q * m + r)] = j[0];
      K[2 * (q * m + r) + 1] = -j[1];
    }
  return K;
}

// The stored records of water (every atom a partner of every atom, one
// node), contracted with fit coefficients, give the spinor Coulomb matrix;
// the head carries the doubled offsets and the counts are those written.
TEST(FourComponentThreeCentre, StoredRowsGiveTheSpinorCoulombMatrix) {
  fit_test::FitSystem s;
  s.load_both(distorted_water(), basis_test::write_library(fit_water_library(1.3)), 2, 3.0);
  const Basis *b = s.bas, *f = s.fit;
  const int32_t N = b->natom, ns1 = b->nshell, ns2 = f->nshell;
  std::vector<int32_t> owners(N, 0), partners(N * N);
  for (int32_t a = 0; a < N; ++a)
    for (int32_t k = 0; k < N; ++k) partners[a * N + k] = k;
  int64_t integrals[2] = {0, 0}, blocks[2] = {0, 0};
  intd_three_centre_store_four_component("Vmnn", "Imnn", b, f, owners.data(), partners.data(), integrals, blocks,
                                         1e-12);
  const int64_t m = 2 * s.n, nfit = s.nfit;
  const std::vector<double> c = fit_test::random_vector(nfit, 5);
  std::vector<int32_t> head(2 * ns1 + ns2 + 5);
  rec_read("Imnn", 0, head.data(), 4 * static_cast<int64_t>(head.size()));
  ASSERT_EQ(head[0], ns1);
  ASSERT_EQ(head[1], ns2);
  for (int32_t k = 0; k <= ns1; ++k) EXPECT_EQ(head[2 + k], 2 * b->shell_function_offset[k]);
  EXPECT_EQ(head[2 + ns1 + 1 + ns2 + 1], ns1);  // every shell local on one node
  std::vector<double> K(2 * m * m, 0.0);
  intd_spinor_coulomb_from_stored_rows(K.data(), c.data(), "Vmnn", "Imnn");
  // the counted values: 2(2l+1) X W per local shell from the index entries
  const int32_t* offs1 = head.data() + 2;
  const int32_t* offs2 = offs1 + ns1 + 1;
  const int32_t* local = offs2 + ns2 + 2;
  std::vector<int32_t> entry(ns1 + ns2 + 2);
  int64_t stored = 0;
  for (int32_t k = 0; k < ns1; ++k) {
    rec_read("Imnn", 4 * (static_cast<int64_t>(head.size()) + k * static_cast<int64_t>(entry.size())), entry.data(),
             4 * static_cast<int64_t>(entry.size()));
    int64_t X = 0, W = 0;
    for (int32_t i = 0; i < entry[0]; ++i) X += offs1[entry[1 + i] + 1] - offs1[entry[1 + i]];
    for (int32_t i = 0; i < entry[1 + ns1]; ++i) W += offs2[entry[2 + ns1 + i] + 1] - offs2[entry[2 + ns1 + i]];
    stored += (offs1[local[k] + 1] - offs1[local[k]]) * X * W;
  }
  EXPECT_EQ(stored, integrals[0]);
  EXPECT_EQ(integrals[1], integrals[0]);
  EXPECT_GT(blocks[0], 0);
  std::vector<double> J(m * (m + 1), 0.0);
  intd_coulomb_from_fit_spinor(b, f, J.data(), c.data(), 1, 0.0);
  const std::vector<double> ref = unpack_hermitian(J, m);
  for (int64_t i = 0; i < 2 * m * m; ++i) ASSERT_NEAR(K[i], ref[i], 1e-9) << i / 2 / m << " " << i / 2 % m;
  rec_free("Vmnn");
  rec_free("Imnn");
}

}  // namespace
}  // namespace kelvane
