// Two alpha/beta drivers on the blocks of one open-shell system.
// Spin-flip CIS against the determinant oracle: the matrix of H - E_ref over
// the determinants with one alpha occupied orbital replaced by a beta
// virtual one, diagonalised densely, gives the printed roots and the stored
// root of the driver (non-diagonal Fock blocks). The MP2 amplitude spectrum:
// the spin-block energies from the diagonal first-order doubles, and the
// printed eigenpairs of Taa as a matrix over (a, i) pairs checked against
// that matrix itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "generated/drivers/cis.h"
#include "generated/drivers/mp2.h"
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

// Records written for one test, removed when it ends however it ends.
struct Records {
  std::vector<std::string> names;
  Records() {
    ensure_pool();
    rec_open_store("", -64);
  }
  ~Records() {
    for (auto n = names.rbegin(); n != names.rend(); ++n)
      if (rec_exists(n->c_str())) rec_free(n->c_str());
  }
  void put(const char* name, const std::vector<double>& x) {
    rec_allocate(name, 8 * static_cast<int64_t>(x.size()));
    names.push_back(name);
    rec_write(name, 0, x.data(), 8 * static_cast<int64_t>(x.size()));
  }
};

TEST(SpinFlipCis, RootsAreThoseOfTheOracleMatrix) {
  Records rec;
  const Shape sh{3, 1, 2, 3};
  const SpinOrbitalSystem sys = make_system(sh, 71, false, false);
  const MoBlockSetU u = u_blocks(sys);
  const char* const names[3] = {"sf_Fooa", "sf_Fvvb", "sf_Rvovoba"};
  rec.put(names[0], u.foo[0]);
  rec.put(names[1], u.fvv[1]);
  rec.put(names[2], u.r[kVovo][kBa]);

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

// Numbers of the lines after the line `label` (from position `from`): `lines`
// lines, all their numbers; `from` moves past them.
std::vector<double> numbers_after(const std::string& out, const char* label, size_t* from, int lines) {
  std::vector<double> x;
  size_t at = out.find(std::string(label) + "\n", *from);
  if (at == std::string::npos) return x;
  at += std::strlen(label) + 1;
  for (int l = 0; l < lines; ++l) {
    const size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end - at);
    const char* p = line.c_str();
    for (char* q = nullptr;; p = q) {
      const double v = std::strtod(p, &q);
      if (q == p) break;
      x.push_back(v);
    }
    at = end + 1;
  }
  *from = at;
  return x;
}

double printed_after(const std::string& out, const char* key) {
  const size_t at = out.find(key);
  return at == std::string::npos ? NAN : std::strtod(out.c_str() + at + std::strlen(key), nullptr);
}

TEST(UnrestrictedMp2Spectrum, EnergiesAndEigenpairsOfTheAlphaAmplitudes) {
  Records rec;
  const Shape sh{3, 2, 3, 4};
  const SpinOrbitalSystem sys = make_system(sh, 73, false, false);
  const MoBlockSetU u = u_blocks(sys);
  const char* const names[7] = {"md_Fooa", "md_Foob", "md_Fvva", "md_Fvvb", "md_Rvvooaa", "md_Rvvoobb", "md_Rvvooab"};
  const std::vector<double>* blocks[7] = {&u.foo[0],          &u.foo[1],          &u.fvv[0],         &u.fvv[1],
                                          &u.r[kVvoo][kAa], &u.r[kVvoo][kBb], &u.r[kVvoo][kAb]};
  for (int k = 0; k < 7; ++k) rec.put(names[k], *blocks[k]);
  const std::string out = testing_support::printed([&] {
    gen_u_mp2_diag(names[0], names[1], names[2], names[3], names[4], names[5], names[6], sh.noa, sh.nob, sh.nva,
                   sh.nvb);
  });

  // The first-order doubles with the Fock diagonals, and their energies.
  const int o[2] = {sh.noa, sh.nob}, v[2] = {sh.nva, sh.nvb};
  auto diag = [&](const std::vector<double>& f, int n, int p) { return f[p + static_cast<size_t>(n) * p]; };
  auto doubles = [&](int sa, int sb, const std::vector<double>& R) {
    std::vector<double> T(R.size());
    for (int j = 0; j < o[sb]; ++j)
      for (int i = 0; i < o[sa]; ++i)
        for (int b = 0; b < v[sb]; ++b)
          for (int a = 0; a < v[sa]; ++a) {
            const size_t at = a + v[sa] * (b + static_cast<size_t>(v[sb]) * (i + static_cast<size_t>(o[sa]) * j));
            T[at] = R[at] / (diag(u.foo[sa], o[sa], i) + diag(u.foo[sb], o[sb], j) - diag(u.fvv[sa], v[sa], a) -
                             diag(u.fvv[sb], v[sb], b));
          }
    return T;
  };
  auto dot = [](const std::vector<double>& x, const std::vector<double>& y) {
    double s = 0.0;
    for (size_t k = 0; k < x.size(); ++k) s += x[k] * y[k];
    return s;
  };
  const std::vector<double> Taa = doubles(0, 0, u.r[kVvoo][kAa]);
  EXPECT_NEAR(printed_after(out, " Eaa="), dot(Taa, u.r[kVvoo][kAa]) / 4, 1e-13);
  EXPECT_NEAR(printed_after(out, " Ebb="), dot(doubles(1, 1, u.r[kVvoo][kBb]), u.r[kVvoo][kBb]) / 4, 1e-13);
  EXPECT_NEAR(printed_after(out, " Eab="), dot(doubles(0, 1, u.r[kVvoo][kAb]), u.r[kVvoo][kAb]), 1e-13);

  // M((a,i),(b,j)) = Taa(a,b,i,j): the printed pairs solve M x = t x, by
  // decreasing |t|, the vectors orthonormal; the one-line list repeats t.
  const int N = sh.noa * sh.nva;
  auto m = [&](int ai, int bj) {
    const int a = ai % sh.nva, i = ai / sh.nva, b = bj % sh.nva, j = bj / sh.nva;
    return Taa[a + sh.nva * (b + static_cast<size_t>(sh.nva) * (i + static_cast<size_t>(sh.noa) * j))];
  };
  size_t from = 0;
  const std::vector<double> t = numbers_after(out, "t:", &from, N);
  const std::vector<double> line = numbers_after(out, "t:", &from, 1);
  const std::vector<double> X = numbers_after(out, "X:", &from, N);  // line r: component r of every vector
  ASSERT_EQ(t.size(), static_cast<size_t>(N)) << out;
  ASSERT_EQ(line, t);
  ASSERT_EQ(X.size(), static_cast<size_t>(N) * N) << out;
  EXPECT_GT(std::fabs(t[0]), 1e-2);
  for (int k = 0; k < N; ++k) {
    if (k > 0) {
      EXPECT_GE(std::fabs(t[k - 1]), std::fabs(t[k]) - 1e-8);
    }
    for (int l = 0; l <= k; ++l) {
      double s = 0.0;
      for (int r = 0; r < N; ++r) s += X[k + N * r] * X[l + N * r];
      EXPECT_NEAR(s, k == l ? 1.0 : 0.0, 1e-6) << k << " " << l;
    }
    for (int r = 0; r < N; ++r) {
      double mx = 0.0;
      for (int c = 0; c < N; ++c) mx += m(r, c) * X[k + N * c];
      EXPECT_NEAR(mx, t[k] * X[k + N * r], 1e-6) << k << " " << r;
    }
  }
}

}  // namespace
}  // namespace kelvane
