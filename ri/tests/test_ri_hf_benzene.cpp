// Fitted Hartree-Fock of benzene (cc-pVDZ with its cc-pVDZ-JKFIT set, whose
// metric has eigenvalues from 5.9e-7 to 22): once converged the energy stays
// put to 1e-10 from one iteration to the next, and it equals the fitted-HF
// energy formed here from the program's own three-index integrals and metric
// with a Cholesky solve in extended precision, at the converged orbitals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "integrals/drivers/ri_records.h"
#include "integrals/drivers/ri_transform.h"
#include "ri/tests/ri_hf_test_support.h"

namespace kelvane {
namespace {

using namespace ri_hf_test;

// Benzene with C-C 1.395 and C-H 1.09 angstrom in the xy plane (bohr).
std::vector<TestAtom> benzene() {
  const double a = 1 / 0.52917721092;
  const double c[6][2] = {{0, 1.395}, {1.208105, 0.6975}, {1.208105, -0.6975},
                          {0, -1.395}, {-1.208105, -0.6975}, {-1.208105, 0.6975}};
  std::vector<TestAtom> atoms;
  for (const auto& p : c) atoms.push_back({6, a * p[0], a * p[1], 0});
  for (const auto& p : c) atoms.push_back({1, a * p[0] * 2.485 / 1.395, a * p[1] * 2.485 / 1.395, 0});
  return atoms;
}

// The energies of the iteration lines of a driver's table.
std::vector<double> iteration_energies(const std::string& output) {
  std::vector<double> e;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    int it = 0;
    double energy = 0, change = 0, g = 0, x = 0, t = 0;
    if (std::sscanf(line.c_str(), "%d %lf %lf %lf %lf %lf", &it, &energy, &change, &g, &x, &t) == 6) e.push_back(energy);
  }
  return e;
}

// Solves L z = b in place for the lower Cholesky factor L (n x n, row-major).
void forward_solve(const std::vector<long double>& L, std::vector<long double>& b, int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    long double s = b[i];
    for (int64_t k = 0; k < i; ++k) s -= L[i * n + k] * b[k];
    b[i] = s / L[i * n + i];
  }
}

// The closed-shell fitted-HF energy at the first na orbitals of "Ca": the
// three-index integrals (m|n n') come from the stored records through the
// identity as orbitals, the metric from the third triangle of "VMM".
double fitted_energy(const RiHfSystem& s, int na) {
  const int64_t N = s.n, M = s.M, mm = M * (M + 1) / 2, nn = N * (N + 1) / 2;
  std::vector<double> id(N * N, 0.0);
  for (int64_t k = 0; k < N; ++k) id[k * N + k] = 1;
  declare("ref.I", N * N);
  put("ref.I", id);
  ri_transform_mnn_to_mno("ref.B", "IMNN", "VMNN", "ref.I", 0, static_cast<int32_t>(N), 1);
  RiHead h("ref.B");
  std::vector<int32_t> index(N);
  ri_local_functions(index.data(), h);
  // B[(o N + j) M + m] = (m|n(j) o), j in local order.
  std::vector<double> B(N * N * M), block(N * M);
  ri_fill_slabs(B.data(), "ref.B", h, block.data(), static_cast<int32_t>(N), 0, static_cast<int32_t>(N));
  h.release();
  const std::vector<double> C = get("Ca", na * N), H = get("H", nn), Vp = get("VMM", mm, 2 * mm);
  // Cholesky factor of the metric.
  std::vector<long double> L(M * M, 0.0L);
  for (int64_t i = 0; i < M; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      long double v = Vp[i * (i + 1) / 2 + j];
      for (int64_t k = 0; k < j; ++k) v -= L[i * M + k] * L[j * M + k];
      L[i * M + j] = i == j ? std::sqrt(v) : v / L[j * M + j];
    }
  // Y_k(j, m) = sum over o of (m|n(j) o) C(o, k); b_ik(m) = sum over j of
  // C(n(j), i) Y_k(j, m); gamma = 2 sum over i of b_ii.
  std::vector<double> Y(N * M);
  std::vector<long double> b(M), gamma(M, 0.0L);
  long double ek = 0;
  for (int k = 0; k < na; ++k) {
    std::fill(Y.begin(), Y.end(), 0.0);
    for (int64_t o = 0; o < N; ++o)
      for (int64_t j = 0; j < N; ++j)
        for (int64_t m = 0; m < M; ++m) Y[j * M + m] += B[(o * N + j) * M + m] * C[k * N + o];
    for (int i = 0; i < na; ++i) {
      std::fill(b.begin(), b.end(), 0.0L);
      for (int64_t j = 0; j < N; ++j)
        for (int64_t m = 0; m < M; ++m) b[m] += C[i * N + index[j]] * Y[j * M + m];
      if (i == k)
        for (int64_t m = 0; m < M; ++m) gamma[m] += 2 * b[m];
      forward_solve(L, b, M);
      for (int64_t m = 0; m < M; ++m) ek -= b[m] * b[m];
    }
  }
  forward_solve(L, gamma, M);
  long double ej = 0, e1 = 0;
  for (int64_t m = 0; m < M; ++m) ej += gamma[m] * gamma[m] / 2;
  for (int64_t p = 0; p < N; ++p)
    for (int64_t q = 0; q < N; ++q) {
      long double d = 0;
      for (int i = 0; i < na; ++i) d += 2.0L * C[i * N + p] * C[i * N + q];
      e1 += d * H[p >= q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p];
    }
  rec_free("ref.B");
  rec_free("ref.I");
  return static_cast<double>(e1 + ej + ek) + s.nuclear;
}

TEST(RiHartreeFockBenzene, SettlesAndEqualsTheFittedEnergyOfThePlainInverse) {
  // The stored integrals and the expanded reference tensor need a larger
  // record store than the default.
  struct LargeStore {
    LargeStore() { basis_test::store_megabytes() = 512; }
    ~LargeStore() { basis_test::store_megabytes() = 64; }
  } large;
  RiHfSystem s;
  s.load(benzene(), "cc-pvdz.bas", nullptr, false);
  const int na = 21;
  const int64_t mm = int64_t{s.M} * (s.M + 1) / 2;
  // The core Hamiltonian is too far off for benzene: the start diagonalises
  // the Wolfsberg-Helmholz matrix 1.75 S(n, n') (H(n, n) + H(n', n')) / 2.
  {
    const int64_t nn = int64_t{s.n} * (s.n + 1) / 2;
    const std::vector<double> S = get("S", nn), H = get("H", nn);
    std::vector<double> G(nn), C(int64_t{s.n} * s.n, 0.0);
    for (int64_t p = 0, k = 0; p < s.n; ++p)
      for (int64_t q = 0; q <= p; ++q, ++k)
        G[k] = p == q ? H[k] : 0.875 * S[k] * (H[p * (p + 3) / 2] + H[q * (q + 3) / 2]);
    declare("ref.G", nn);
    put("ref.G", G);
    for (int64_t k = 0; k < s.n; ++k) C[k * s.n + k] = 1;
    put("Ca", C);
    scf_orthonormalize_orbitals("S", "Ca", s.n);
    scf_canonicalize_block("ref.G", "Ca", nullptr, "ea", s.n, 0, s.n);
    rec_free("ref.G");
  }
  s.start_a = get("Ca", int64_t{s.n} * s.n);
  // The default inverse (the corrected form with the shift 2^-20) and the
  // plain inverse (no eigenvalue lies below the cut), which the reference
  // forms too.
  struct Inverse {
    int method;
    double cut;
    bool reference;
  };
  for (const Inverse v : {Inverse{2, 9.5367431640625e-07, false}, Inverse{0, 1e-12, true}}) {
    rec_copy("VMM", "VMM", 0, 16 * mm, 8 * mm);
    printed([&] { intd_invert_fit_metric("VMM", "VMM", s.M, v.cut, v.method); });
    s.restart();
    const auto r = s.run(RiHfSystem::kStored, na, na, 1, 0, 1e-10, 40);
    ASSERT_NE(r.output.find(" converged!\n"), std::string::npos) << r.output;
    const std::vector<double> e = iteration_energies(r.output);
    ASSERT_GE(e.size(), 5u) << r.output;
    // The table prints ten decimals: 1e-10 plus the rounding of two values.
    for (size_t k = e.size() - 5; k < e.size(); ++k)
      EXPECT_NEAR(e[k], e.back(), 2e-10) << "method " << v.method << " line " << k << "\n" << r.output;
    // The plain inverse is solved through the metric's scaled eigenvectors,
    // not through the explicit inverse, whose rounding (1e-16 of its largest
    // elements, 1/5.9e-7) the products carried 1e-8 to 5e-8 Eh from the
    // extended-precision Cholesky solve; now some 1e-12 in either
    // arithmetic.
    if (v.reference) {
      EXPECT_NEAR(r.total, fitted_energy(s, na), 1e-10);
    }
  }
}

}  // namespace
}  // namespace kelvane
