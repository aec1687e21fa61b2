// The one-pass active-space integrals and the two-particle density rewrite
// of the stored list on water in STO-3G (s and p shells) against dense sums
// over all ordered quadruples of basis functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "correlation/casscf/active_integrals.h"
#include "correlation/tests/transform_test_support.h"
#include "scf/scf_records.h"
#include "scf/tests/scf_test_support.h"
#include "scf/tests/test_atom_support.h"

namespace kelvane {
namespace {

using scf_test::get;
using scf_test::put;

struct Water {
  int n = 0;
  double nuclear = 0.0;
  std::vector<double> V;  // dense (mu nu|lam sig)
  std::vector<double> C;  // orbitals (rows)
};

Water load_water() {
  Water w;
  w.n = scf_test::load_hf_system(atom_test::water(), "sto-3g.bas", &w.nuclear);
  w.V = transform_test::dense_integrals("VNNNN", w.n);
  w.C = get("Ca", int64_t{w.n} * w.n);
  return w;
}

TEST(ActiveIntegrals, TransformEqualsDenseSums) {
  const Water w = load_water();
  const int n = w.n, Nc = 2, na = 3, np = na * (na + 1) / 2;
  const int64_t tri = int64_t{n} * (n + 1) / 2, nn = int64_t{n} * n;
  // A core density that is not of one orbital set: C_0 C_0^T + 0.3 C_1 C_1^T + 0.1 C_2 C_0^T (symmetrised).
  std::vector<double> D(tri, 0.0), Df(nn, 0.0);
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      const double* C = w.C.data();
      Df[a * n + b] = C[a] * C[b] + 0.3 * C[n + a] * C[n + b] + 0.05 * (C[2 * n + a] * C[b] + C[a] * C[2 * n + b]);
    }
  for (int a = 0; a < n; ++a)
    for (int b = 0; b <= a; ++b) D[a * (a + 1) / 2 + b] = Df[a * n + b];
  scf_test::declare("Dc", tri);
  put("Dc", D);
  for (const char* r : {"F", "J", "K"}) scf_test::declare(r, np * nn);
  ten_ao_active_transform("F", "J", "K", "Dc", "Ca", "VNNNN", n, Nc, na);
  auto V = [&](int a, int b, int c, int d) { return w.V[((int64_t{a} * n + b) * n + c) * n + d]; };
  const std::vector<double> F = get("F", tri), J = get("J", np * tri), K = get("K", np * nn);
  double worst = 0.0;
  for (int a = 0; a < n; ++a)
    for (int b = 0; b <= a; ++b) {
      double f = 0.0;
      for (int c = 0; c < n; ++c)
        for (int d = 0; d < n; ++d) f += (2.0 * V(a, b, c, d) - V(a, c, b, d)) * Df[c * n + d];
      worst = std::max(worst, std::fabs(f - F[a * (a + 1) / 2 + b]));
    }
  EXPECT_LT(worst, 1e-12);
  const double* Ca = w.C.data() + int64_t{Nc} * n;
  int p = 0;
  worst = 0.0;
  for (int t = 0; t < na; ++t)
    for (int u = 0; u <= t; ++u, ++p)
      for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
          double j = 0.0, k = 0.0;
          for (int c = 0; c < n; ++c)
            for (int d = 0; d < n; ++d) {
              j += V(a, b, c, d) * Ca[t * n + c] * Ca[u * n + d];
              k += V(c, a, d, b) * Ca[t * n + c] * Ca[u * n + d];
            }
          if (b <= a) worst = std::max(worst, std::fabs(j - J[p * tri + a * (a + 1) / 2 + b]));
          worst = std::max(worst, std::fabs(k - K[p * nn + a * n + b]));
        }
  EXPECT_LT(worst, 1e-12);
}

// The transformation in two passes (the Fock and Coulomb-type sets, then
// the exchange-type ones, each in its own buffer) that updates four sets per
// vector operation (for the common pair counts in forms compiled for that
// count) equals the reference that updates one element at a time in one
// pass, bit for bit: water and N2
// in cc-pVDZ (d shells, generally contracted s and p functions), active
// counts 1 to 9 (pair counts with and without a compiled form, with 0 to 3
// sets after the last group of four).
TEST(ActiveIntegrals, VectorPassEqualsTheReferencePassBitForBit) {
  struct Case {
    int Nc, na;
  };
  struct System {
    std::vector<basis_test::TestAtom> atoms;
    std::vector<Case> cases;
  };
  const System systems[] = {
      {atom_test::water(), {{0, 1}, {1, 4}, {2, 6}, {1, 3}, {0, 9}}},
      {{{7, 0.0, 0.0, 0.0}, {7, 0.0, 0.0, 2.074}}, {{2, 1}, {2, 2}, {3, 5}, {2, 7}, {1, 8}}},
  };
  for (const System& sys : systems) {
    double nuclear = 0.0;
    const int n = scf_test::load_hf_system(sys.atoms, "cc-pvdz.bas", &nuclear);
    const int64_t tri = int64_t{n} * (n + 1) / 2, nn = int64_t{n} * n;
    std::vector<double> C = get("Ca", nn);
    for (int64_t k = 0; k < nn; ++k) C[k] += 0.01 * std::sin(0.37 * static_cast<double>(k));
    put("Ca", C);
    for (const Case c : sys.cases) {
      const int64_t np = int64_t{c.na} * (c.na + 1) / 2;
      scf_test::declare("Dc", tri);
      scf_density_from_orbitals("Dc", nullptr, "Ca", n, std::max(c.Nc, 1));
      for (const char* r : {"F", "J", "K", "F0", "J0", "K0"}) scf_test::declare(r, np * nn);
      ten_ao_active_transform("F", "J", "K", "Dc", "Ca", "VNNNN", n, c.Nc, c.na);
      ten_ao_active_transform_reference("F0", "J0", "K0", "Dc", "Ca", "VNNNN", n, c.Nc, c.na);
      const std::pair<const char*, int64_t> records[3][2] = {
          {{"F", tri}, {"F0", tri}}, {{"J", np * tri}, {"J0", np * tri}}, {{"K", np * nn}, {"K0", np * nn}}};
      for (const auto& r : records) {
        const std::vector<double> a = get(r[0].first, r[0].second), b = get(r[1].first, r[1].second);
        EXPECT_EQ(std::memcmp(a.data(), b.data(), sizeof(double) * a.size()), 0)
            << r[0].first << " basis functions " << n << " core " << c.Nc << " active " << c.na;
      }
      for (const char* r : {"K0", "J0", "F0", "K", "J", "F", "Dc"}) rec_free(r);
    }
  }
}

}  // namespace
}  // namespace kelvane
