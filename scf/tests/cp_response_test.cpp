// The coupled-perturbed bookkeeping routines against dense matrix products.
#include <gtest/gtest.h>

#include <vector>

#include "scf/cp_response.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using namespace scf_test;
using Vec = std::vector<double>;

// Checks the coupled-perturbed routines by recomputing their results with plain loops over small
// dense matrices. The fixture fills a fresh store with random records, each test calls the
// routines on them by record name, and the outputs are compared element by element with sums built
// from the fixture's own copies. The orbitals are random and not orthonormal, so the checks rest
// on algebra alone. Symmetric matrices are packed lower triangles, and occupied-virtual blocks run
// over the virtual index fastest.
constexpr int n = 5, o = 2, v = 3, P = 2;
constexpr int np = n * (n + 1) / 2, po = o * (o + 1) / 2;

// Element (r, c) of the packed symmetric matrix starting at `at`; (1, 3) lies above the diagonal
// and is read as (3, 1), at offset 3 * 4 / 2 + 1 = 7.
double unpacked(const Vec& M, int at, int r, int c) {
  return r >= c ? M[at + r * (r + 1) / 2 + c] : M[at + c * (c + 1) / 2 + r];
}

// (C^T M C)(p, q) for orbitals p, q of the orbital record C (rows).
double transformed(const Vec& C, const Vec& M, int at, int p, int q) {
  double s = 0;
  for (int m = 0; m < n; ++m)
    for (int l = 0; l < n; ++l) s += C[p * n + m] * unpacked(M, at, m, l) * C[q * n + l];
  return s;
}

// The vectors stay available as members, so the references never depend on reading the input
// records back. S is stored under the name "Dax" and plays the overlap derivative in the formulas.
class CoupledPerturbed : public ::testing::Test {
 protected:
  Vec C = random_values(n * n, 3), e = {-1.0, -0.4, 0.3, 0.7, 1.6};
  Vec F = random_values(P * np, 4), S = random_values(P * np, 5), M = random_values(P * np, 6);
  void SetUp() override {
    fresh_store();
    put("C", C);
    put("e", e);
    put("Fax", F);
    put("Dax", S);
    put("M", M);
  }
};

TEST_F(CoupledPerturbed, RightHandSidesAndAddedMatrix) {
  // blocks at offset 3 with strides larger than the blocks (the caller declares the records)
  declare("Yx", 3 + P * (o * v + 2));
  // One spare element in front and one after each block of 3: the block of x = 1 starts at 1 + 4 =
  // 5, so a routine that ignored offset or stride would miss the expected places.
  declare("Wx", 1 + P * (po + 1));
  declare("Sx", 1 + P * (po + 1));
  scf_cp_right_hand_sides("Yx", "Wx", "Sx", "Fax", "Dax", "C", "e", 3, 1, o * v + 2, po + 1, n, o, P);
  // Adds to the blocks written by the call before, so the order matters: the values checked below
  // contain both contributions.
  scf_cp_add_matrix("Yx", "Wx", "M", "C", 3, 1, o * v + 2, po + 1, n, o, P);
  const Vec Y = get("Yx", 3 + P * (o * v + 2)), W = get("Wx", 1 + P * (po + 1)), So = get("Sx", 1 + P * (po + 1));
  for (int x = 0; x < P; ++x)
    for (int i = 0; i < o; ++i) {
      for (int a = 0; a < v; ++a) {
        // F - S e_i + M in the orbital basis, with the energy of the occupied orbital i; M enters
        // in full here but with weight one half in W.
        const double y = transformed(C, F, x * np, o + a, i) - transformed(C, S, x * np, o + a, i) * e[i] +
                         transformed(C, M, x * np, o + a, i);
        EXPECT_NEAR(Y[3 + x * (o * v + 2) + i * v + a], y, 1e-12);
      }
      for (int j = 0; j <= i; ++j) {
        const int at = 1 + x * (po + 1) + i * (i + 1) / 2 + j;
        const double s = transformed(C, S, x * np, i, j);
        EXPECT_NEAR(So[at], s, 1e-12);
        EXPECT_NEAR(W[at], transformed(C, F, x * np, i, j) - 0.5 * (e[i] + e[j]) * s +
                               0.5 * transformed(C, M, x * np, i, j), 1e-12);
      }
    }
}

TEST_F(CoupledPerturbed, DensitiesAndResponseProducts) {
  const Vec U = random_values(P * o * v, 7), Soo = random_values(P * po, 8);
  put("Xx", U);
  put("Sx", Soo);
  for (const char* name : {"D1", "D2"}) declare(name, P * np);
  declare("G", P * o * v);
  scf_cp_overlap_density("D1", "C", "Sx", 0, po, n, o, P);
  scf_cp_response_density("D2", "C", "Xx", 0, o * v, n, o, P);
  scf_cp_apply_response("G", "Xx", "M", "C", "e", 0, o * v, n, o, P);
  const Vec D1 = get("D1", P * np), D2 = get("D2", P * np), G = get("G", P * o * v);
  for (int x = 0; x < P; ++x) {
    for (int r = 0; r < n; ++r)
      for (int c = 0; c <= r; ++c) {
        double d1 = 0, d2 = 0;
        for (int i = 0; i < o; ++i) {
          for (int j = 0; j < o; ++j) {
            // Expands the packed triangle, so that the double loop counts both (i, j) and (j, i).
            const double s = i >= j ? Soo[x * po + i * (i + 1) / 2 + j] : Soo[x * po + j * (j + 1) / 2 + i];
            d1 -= C[i * n + r] * s * C[j * n + c];
          }
          for (int a = 0; a < v; ++a) {
            const double u = U[x * o * v + i * v + a];
            // Both orders of the orbital product are summed, which makes the density symmetric and
            // lets the lower triangle stand for the whole matrix.
            d2 += C[(o + a) * n + r] * u * C[i * n + c] + C[i * n + r] * u * C[(o + a) * n + c];
          }
        }
        EXPECT_NEAR(D1[x * np + r * (r + 1) / 2 + c], d1, 1e-12);
        EXPECT_NEAR(D2[x * np + r * (r + 1) / 2 + c], d2, 1e-12);
      }
    for (int i = 0; i < o; ++i)
      for (int a = 0; a < v; ++a)
        EXPECT_NEAR(G[x * o * v + i * v + a],
                    transformed(C, M, x * np, o + a, i) + (e[o + a] - e[i]) * U[x * o * v + i * v + a], 1e-12);
  }
}

TEST_F(CoupledPerturbed, HessianTermsStaySymmetricAndLower) {
  const Vec U = random_values(P * o * v, 9), Y = random_values(P * o * v, 10);
  const Vec Sx = random_values(P * po, 11), Wx = random_values(P * po, 12);
  put("Xx", U);
  put("Yx", Y);
  put("Sx", Sx);
  put("Wx", Wx);
  // Nonzero start values show that the terms are added to the record instead of replacing it.
  const Vec H0 = {0.5, -0.25, 1.0};
  put("Hessian", H0);
  scf_hessian_add_response_terms("Hessian", "Xx", "Yx", 2.0, 0, o * v, v, o, P);
  scf_hessian_add_overlap_terms("Hessian", "Sx", "Wx", 2.0, 0, po, o, P);
  const Vec H = get("Hessian", 3);
  // Sum over the full matrices: with two occupied orbitals the packed elements 0 and 2 count once
  // and the off-diagonal element 1 twice.
  const auto trace = [&](int y, int x) {
    double t = 0;
    for (int i = 0; i < o; ++i)
      for (int j = 0; j < o; ++j) {
        const int k = i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i;
        t += Sx[y * po + k] * Wx[x * po + k];
      }
    return t;
  };
  const auto dot = [&](int y, int x) {
    double t = 0;
    for (int k = 0; k < o * v; ++k) t += U[y * o * v + k] * Y[x * o * v + k];
    return t;
  };
  // Both index orders are summed for every element, so on the diagonal the response part is 4
  // dot(x, x).
  for (int x = 0; x < P; ++x)
    for (int y = 0; y <= x; ++y)
      EXPECT_NEAR(H[x * (x + 1) / 2 + y],
                  H0[x * (x + 1) / 2 + y] + 2 * (dot(y, x) + dot(x, y)) - 2 * (trace(y, x) + trace(x, y)), 1e-12);
  // no perturbations: nothing is read or written
  scf_hessian_add_overlap_terms("Missing", "Missing", "Missing", 2.0, 0, po, o, 0);
  // With a count of zero the output "Y0" must not even be created.
  scf_cp_right_hand_sides("Y0", "W0", "S0", "Missing", "Missing", "C", "e", 0, 0, 0, 0, n, o, 0);
  EXPECT_FALSE(rec_exists("Y0"));
}

}  // namespace
}  // namespace kelvane
