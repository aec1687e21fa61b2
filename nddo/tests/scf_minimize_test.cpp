// Fock and pair-density kernels against dense sums, and the direct-
// minimisation SCF against a dense Roothaan SCF and published energies.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "linalg/eigen.h"
#include "nddo/fock_kernels.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "nddo/scf_minimize.h"
#include "nddo/tests/nddo_species_util.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

// Checks the packed two-electron kernels against plain loops over a dense four-index array, then
// the direct-minimisation solver against a diagonalising SCF. Integrals expands one random packed
// supermatrix into the dense form, so both sides of a kernel comparison read the same numbers. For
// the solver tests, Model builds S, H, R and the nuclear repulsion once, and both dense_rhf and
// minimize read them from there. Symmetric matrices are packed lower triangles addressed through
// one shared index function. The memory pool is set up on first use by Model and minimize, ahead
// of their library calls.
void ensure_pool_scf_minimize() {
  // The static initialiser runs on the first call only. The comma expression drops the result of
  // mem_hook and stores true, so later calls do nothing.
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
}

// Row-wise lower-triangle index that ignores the order of its arguments: (2,1) and (1,2) both give
// 4. Applied to two such pair indices it gives the slot in the supermatrix, which is itself a
// packed triangle over pairs.
int64_t tri_scf_minimize(int64_t i, int64_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

// A random supermatrix over n functions and its dense eight-fold symmetric
// four-index form.
struct Integrals {
  int32_t n;
  std::vector<double> R, dense;
  double at(int32_t i, int32_t j, int32_t k, int32_t l) const { return dense[((i * n + j) * n + k) * n + l]; }
  explicit Integrals(int32_t n_, unsigned seed) : n(n_) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const int64_t np = int64_t{n} * (n + 1) / 2;
    // For n = 5 there are 15 pairs and 120 packed values, against 625 dense ones.
    R.resize(np * (np + 1) / 2);
    for (double& x : R) x = u(gen);
    dense.resize(int64_t{n} * n * n * n);
    // Swapping i with j, k with l, or the two pairs leads to the same packed slot, which gives the
    // dense array its eight-fold symmetry without any averaging.
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < n; ++j)
        for (int32_t k = 0; k < n; ++k)
          for (int32_t l = 0; l < n; ++l) dense[((i * n + j) * n + k) * n + l] = R[tri_scf_minimize(tri_scf_minimize(i, j), tri_scf_minimize(k, l))];
  }
};

// Off-diagonal elements are stored once and unscaled, so a sum over a full square must visit both
// (i,j) and (j,i).
std::vector<double> random_packed_scf_minimize(int32_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> D(int64_t{n} * (n + 1) / 2);
  for (double& x : D) x = u(gen);
  return D;
}

TEST(NddoFockKernels, MatchDenseCoulombAndExchangeSums) {
  const int32_t n = 5;
  const Integrals I(n, 3);
  const std::vector<double> Da = random_packed_scf_minimize(n, 5), Db = random_packed_scf_minimize(n, 7);
  const int64_t m = int64_t{n} * (n + 1) / 2;
  std::vector<double> J(m), Ka(m), Kb(m), Jd(m), Ks(m);
  nddo_coulomb_exchange_matrices(J.data(), Ka.data(), Kb.data(), Da.data(), Db.data(), I.R.data(), n);
  std::vector<double> Dt(m);
  for (int64_t k = 0; k < m; ++k) Dt[k] = Da[k] + Db[k];
  nddo_coulomb_matrix(Jd.data(), Dt.data(), I.R.data(), n);
  nddo_coulomb_exchange_matrices(Jd.data(), Ks.data(), Ks.data(), Da.data(), Db.data(), I.R.data(), n);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      // The inner loops run over all ordered k, l, so an off-diagonal density element contributes
      // twice. Coulomb pairs the indices as (ij|kl), exchange as (ik|jl).
      double jj = 0.0, ka = 0.0, kb = 0.0;
      for (int32_t k = 0; k < n; ++k)
        for (int32_t l = 0; l < n; ++l) {
          jj += I.at(i, j, k, l) * Dt[tri_scf_minimize(k, l)];
          ka += I.at(i, k, j, l) * Da[tri_scf_minimize(k, l)];
          kb += I.at(i, k, j, l) * Db[tri_scf_minimize(k, l)];
        }
      EXPECT_NEAR(J[tri_scf_minimize(i, j)], jj, 1e-12);
      EXPECT_NEAR(Jd[tri_scf_minimize(i, j)], jj, 1e-12);
      // The kernel returns exchange with its minus sign included, so a Fock matrix is H + J + K,
      // with K added.
      EXPECT_NEAR(Ka[tri_scf_minimize(i, j)], -ka, 1e-12);
      EXPECT_NEAR(Kb[tri_scf_minimize(i, j)], -kb, 1e-12);
      EXPECT_NEAR(Ks[tri_scf_minimize(i, j)], -ka, 1e-12);  // one array: the exchange of Da only
    }
  // n = 1: J = v (Da + Db), Ka = -v Da.
  const double v = 0.7, a = 0.3, b = 0.2;
  // With one function the results can be followed by hand: 0.7 * 0.5 = 0.35 for Coulomb, -0.21 and
  // -0.14 for the two exchange values.
  double j1, ka1, kb1;
  nddo_coulomb_exchange_matrices(&j1, &ka1, &kb1, &a, &b, &v, 1);
  EXPECT_DOUBLE_EQ(j1, v * (a + b));
  EXPECT_DOUBLE_EQ(ka1, -v * a);
  EXPECT_DOUBLE_EQ(kb1, -v * b);
}

TEST(NddoFockKernels, PairDensitiesGiveTheTwoElectronEnergy) {
  const int32_t n = 4;
  const Integrals I(n, 11);
  const std::vector<double> Da = random_packed_scf_minimize(n, 13), Db = random_packed_scf_minimize(n, 17);
  const int64_t m = int64_t{n} * (n + 1) / 2;
  std::vector<double> J(m), Ka(m), Kb(m), G(I.R.size()), Gc(I.R.size()), Dt(m);
  for (int64_t k = 0; k < m; ++k) Dt[k] = Da[k] + Db[k];
  nddo_coulomb_exchange_matrices(J.data(), Ka.data(), Kb.data(), Da.data(), Db.data(), I.R.data(), n);
  nddo_pair_density(G.data(), Da.data(), Db.data(), Da.data(), Db.data(), n);
  nddo_coulomb_pair_density(Gc.data(), Dt.data(), Dt.data(), n);
  // Energies as traces over all i, j and as sums over all ordered quadruples.
  double e2 = 0.0, ej = 0.0;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) {
      const int64_t p = tri_scf_minimize(i, j);
      // The factor 0.5 removes the double counting of electron pairs, since J and K are built from
      // the same densities they are contracted with. K is added because it is already negative.
      e2 += 0.5 * (Da[p] * (J[p] + Ka[p]) + Db[p] * (J[p] + Kb[p]));
      ej += 0.5 * Dt[p] * J[p];
    }
  // The pair density carries no multiplicity weights: a slot is read once for every ordered
  // quadruple that maps to it. For n = 4, 256 quadruples share 55 slots, and the plain sum must
  // give the energy.
  double s2 = 0.0, sj = 0.0;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j)
      for (int32_t k = 0; k < n; ++k)
        for (int32_t l = 0; l < n; ++l) {
          const int64_t e = tri_scf_minimize(tri_scf_minimize(i, j), tri_scf_minimize(k, l));
          s2 += G[e] * I.at(i, j, k, l);
          sj += Gc[e] * I.at(i, j, k, l);
        }
  EXPECT_NEAR(s2, e2, 1e-11);
  EXPECT_NEAR(sj, ej, 1e-11);
}

// --------------------------------------------------------------- solvers

// STO-3G hydrogen 1s and helium 1s (published exponents and coefficients).
std::unique_ptr<NddoSpecies> sto3g_species(double zeta2, int32_t electrons) {
  std::vector<double> e = {3.42525091, 0.62391373, 0.16885540};
  // Exponents scale with the square of zeta, and the argument is already squared. Passing 1.24 *
  // 1.24 leaves the hydrogen values as they are; 2.0925 * 2.0925 multiplies them by about 2.848,
  // taking the first to about 9.754.
  for (double& a : e) a *= zeta2 / (1.24 * 1.24);
  auto s = species_test::make_species({0, -1, {e}, {{0.15432897, 0.53532814, 0.44463454}}, {}, {electrons}});
  return s;
}

// S, H, R and the nuclear repulsion of a linear molecule on the z axis.
struct Model {
  int32_t n;
  std::vector<double> S, H, R, xyz;
  double Enuc;
  // Borrowed pointers: the species must outlive the Model and any copy of it.
  std::vector<const NddoSpecies*> species;
  Model(std::vector<const NddoSpecies*> atoms, std::vector<double> z, std::vector<double> charges) : species(atoms) {
    ensure_pool_scf_minimize();
    // The atom count also serves as the function count, which holds only while each species has a
    // single s function.
    n = static_cast<int32_t>(atoms.size());
    const int64_t m = int64_t{n} * (n + 1) / 2;
    for (double zi : z) xyz.insert(xyz.end(), {0.0, 0.0, zi});
    S.resize(m);
    H.resize(m);
    R.resize(m * (m + 1) / 2);
    nddo_overlap_matrix(S.data(), xyz.data(), species.data(), n, 0);
    // The kinetic matrix fills H first and the atom potentials are then added to it, so these two
    // calls must keep their order.
    nddo_kinetic_matrix(H.data(), xyz.data(), species.data(), n, 0);
    nddo_add_atom_potentials(H.data(), xyz.data(), species.data(), n, 0);
    nddo_two_electron_supermatrix(R.data(), xyz.data(), species.data(), n, 0);
    Enuc = 0.0;
    // Each pair is counted once; two unit charges at 1.4 give 1/1.4 = 0.7143. Two atoms at the
    // same z would divide by zero.
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < i; ++j) Enuc += charges[i] * charges[j] / std::fabs(z[i] - z[j]);
  }
};

// Closed-shell Roothaan SCF by diagonalisation of the Fock matrix in the
// symmetric orthonormal basis.
double dense_rhf(const Model& M, int32_t nocc) {
  const int32_t n = M.n;
  const int64_t m = int64_t{n} * (n + 1) / 2;
  // X becomes S^(-1/2), summed from the eigenvectors in the rows of U. This needs strictly
  // positive overlap eigenvalues. S is copied so that the model stays unchanged.
  std::vector<double> A(M.S), U(n * n), s(n), X(n * n, 0.0);
  la_jacobi_eigen(A.data(), U.data(), s.data(), n, 0);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j)
      for (int32_t k = 0; k < n; ++k) X[i * n + j] += U[k * n + i] * U[k * n + j] / std::sqrt(s[k]);
  // D is the density of one spin. Starting from zero makes the first Fock matrix equal to H.
  std::vector<double> D(m, 0.0), J(m), K(m), F(m), Fo(m), V(n * n), e(n);
  double E = 0.0;
  for (int32_t it = 0; it < 200; ++it) {
    nddo_coulomb_exchange_matrices(J.data(), K.data(), K.data(), D.data(), D.data(), M.R.data(), n);
    for (int64_t k = 0; k < m; ++k) F[k] = M.H[k] + J[k] + K[k];
    // With D for one spin, half of the total density is D itself, so the electronic energy is the
    // sum of D * (H + F) with no further factor. It belongs to the density from the previous pass.
    double Enew = M.Enuc;
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < n; ++j) Enew += D[tri_scf_minimize(i, j)] * (M.H[tri_scf_minimize(i, j)] + F[tri_scf_minimize(i, j)]);
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j <= i; ++j) {
        double x = 0.0;
        for (int32_t k = 0; k < n; ++k)
          for (int32_t l = 0; l < n; ++l) x += X[i * n + k] * F[tri_scf_minimize(k, l)] * X[l * n + j];
        Fo[tri_scf_minimize(i, j)] = x;
      }
    la_jacobi_eigen(Fo.data(), V.data(), e.data(), n, 0);
    std::fill(D.begin(), D.end(), 0.0);
    // The first nocc rows are taken as occupied, which relies on the eigenvalues coming in
    // ascending order. Multiplying by X brings the coefficients back to the original functions.
    for (int32_t p = 0; p < nocc; ++p)
      for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j <= i; ++j) {
          double ci = 0.0, cj = 0.0;
          for (int32_t k = 0; k < n; ++k) {
            ci += V[p * n + k] * X[k * n + i];
            cj += V[p * n + k] * X[k * n + j];
          }
          D[tri_scf_minimize(i, j)] += ci * cj;
        }
    // The first pass has no earlier energy to compare with, as E still holds its initial zero.
    if (it > 0 && std::fabs(Enew - E) < 1e-14) return Enew;
    E = Enew;
  }
  return E;
}

struct ResultScfMinimize {
  double E;
  std::vector<double> W, Dt, C, e;
};

ResultScfMinimize minimize(const Model& M, int32_t Na, int32_t Nb, int32_t maxit, int32_t gradient = 1) {
  ensure_pool_scf_minimize();
  const int32_t n = M.n;
  const int64_t m = int64_t{n} * (n + 1) / 2;
  ResultScfMinimize r;
  r.W.assign(m, 0.0);
  r.Dt.assign(m, 0.0);
  r.e.assign(n, 0.0);
  r.C.assign(n * n, 0.0);
  for (int32_t i = 0; i < n; ++i) r.C[i * n + i] = 1.0;
  // The solver gets its own copy of the supermatrix, so one Model can serve several runs.
  std::vector<double> R(M.R);
  std::vector<int32_t> offsets(n + 1);
  // One function per atom: for n = 2 the offsets are 0, 1, 2, the last being the end mark.
  for (int32_t i = 0; i <= n; ++i) offsets[i] = i;
  // E goes in holding the nuclear repulsion and comes out as the total energy, directly comparable
  // with dense_rhf.
  r.E = M.Enuc;
  nddo_scf_minimize_nonorthogonal(M.S.data(), M.H.data(), R.data(), r.W.data(), r.Dt.data(), r.C.data(), r.e.data(),
                                  &r.E, nullptr, offsets.data(), nullptr, Na, Nb, n, n, 0, maxit, gradient, 0);
  return r;
}

TEST(NddoScfMinimize, HydrogenMoleculeIsTheHartreeFockLimit) {
  const auto H = sto3g_species(1.24 * 1.24, 1);
  const Model M({H.get(), H.get()}, {0.0, 1.4}, {1.0, 1.0});
  const ResultScfMinimize r = minimize(M, 1, 1, 64);
  EXPECT_NEAR(r.E, -1.116714325063, 1e-9);
  EXPECT_NEAR(r.E, dense_rhf(M, 1), 1e-9);
  // maxit = 1: the energy of the start orbitals (the unit rows), the blocks
  // canonical.
  const ResultScfMinimize one = minimize(M, 1, 1, 1, 0);
  // Both runs start from fresh, identical inputs, so the energies must match exactly, not just
  // within a tolerance.
  const ResultScfMinimize again = minimize(M, 1, 1, 1, 0);
  EXPECT_EQ(one.E, again.E);
  EXPECT_GT(one.E, r.E + 1e-3);
}

TEST(NddoScfMinimize, HeliumHydrideMatchesDenseRhfAndItsOverlapDerivative) {
  const auto H = sto3g_species(1.24 * 1.24, 1);
  const auto He = sto3g_species(2.0925 * 2.0925, 2);
  const Model M({He.get(), H.get()}, {0.0, 1.4632}, {2.0, 1.0});
  const ResultScfMinimize r = minimize(M, 1, 1, 64);
  EXPECT_NEAR(r.E, dense_rhf(M, 1), 1e-9);
  // W = dE/dS: the off-diagonal overlap element moved by +-h (both halves).
  const double h = 1e-4;
  double Ep[2];
  for (int32_t s = 0; s < 2; ++s) {
    Model P = M;
    // Packed element 1 is (1,0) and stands for both halves of S. H and R stay fixed, so the
    // difference quotient sees the overlap alone, and the factor 2 on W[1] below accounts for the
    // two halves.
    P.S[1] += s == 0 ? h : -h;
    Ep[s] = minimize(P, 1, 1, 64, 0).E;
  }
  EXPECT_NEAR((Ep[0] - Ep[1]) / (2 * h), 2.0 * r.W[1], 1e-7);
}

TEST(NddoScfMinimize, OpenShellAndReferenceMemberAgree) {
  // H3 linear, doublet: the overlap member and the reference member in the
  // orthonormal functions (S = 1 by construction) give one energy.
  const auto H = sto3g_species(1.24 * 1.24, 1);
  Model M({H.get(), H.get(), H.get()}, {0.0, 1.6, 3.4}, {1.0, 1.0, 1.0});
  // Only S is replaced; H and R keep their values. Both solvers then treat the same model problem,
  // which no longer has the energy of a real H3.
  for (int64_t i = 0; i < 3; ++i)
    for (int64_t j = 0; j <= i; ++j) M.S[tri_scf_minimize(i, j)] = i == j ? 1.0 : 0.0;
  const ResultScfMinimize r = minimize(M, 2, 1, 128);
  ensure_pool_scf_minimize();
  const int32_t n = 3;
  std::vector<double> R(M.R), D0(6, 0.0), Dt(6), Gdef(6), C(9, 0.0), e(3);
  for (int32_t i = 0; i < n; ++i) {
    // Half an electron per spin in each function: 1.5 per spin and 3 in total, matching Na + Nb =
    // 2 + 1.
    D0[tri_scf_minimize(i, i)] = 0.5;
    C[i * n + i] = 1.0;
  }
  std::vector<int32_t> offsets = {0, 1, 2, 3};
  // With H + G0 and the constant E0 - tr(D0 G0) the deformation-density
  // energy is the ordinary one (G0 the two-electron matrix of the reference).
  std::vector<double> J(6), K(6), Hr(M.H);
  nddo_coulomb_exchange_matrices(J.data(), K.data(), K.data(), D0.data(), D0.data(), M.R.data(), n);
  double E = M.Enuc;
  // Adding G0 to H counts the reference's own repulsion twice over. The excess is half the trace
  // of the total density 2 D0 with G0, which is tr(D0 G0), hence no factor 0.5 here.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) E -= D0[tri_scf_minimize(i, j)] * (J[tri_scf_minimize(i, j)] + K[tri_scf_minimize(i, j)]);
  for (int32_t k = 0; k < 6; ++k) Hr[k] += J[k] + K[k];
  nddo_scf_minimize_reference(R.data(), Hr.data(), D0.data(), Dt.data(), Gdef.data(), C.data(), e.data(), &E,
                              nullptr, offsets.data(), nullptr, 2, 1, n, n, 0, 128, 1, 0);
  EXPECT_NEAR(E, r.E, 1e-9);
  // The density tolerance is looser than that of the energy, because near a minimum the energy
  // error is only second order in the density error.
  for (int32_t k = 0; k < 6; ++k) EXPECT_NEAR(Dt[k], r.Dt[k], 1e-6);
}

}  // namespace
}  // namespace kelvane
