// The row kernels of the block-sparse solver against dense sums, the solver
// against the supermatrix member where both forms agree, its overlap
// derivative and two-particle density, and the polarisability against
// finite differences of the energy in a field.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "nddo/fock_kernels.h"
#include "nddo/matrix_elements.h"
#include "nddo/scf_minimize.h"
#include "nddo/tests/nddo_species_util.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

void ensure_pool_block_solver() {
  // The static initialiser runs once per process, so further calls do not repeat the hook call
  // with its 2^26 bytes; the comma expression merely supplies the value true.
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
}

// Works for a pair of functions and again for a pair of pairs: (ij|kl) is at tri(tri(i,j),
// tri(k,l)). For example tri(4,1) = 4 * 5 / 2 + 1 = 11. The nested index grows as the fourth power
// of n, hence 64 bits.
int64_t tri_block_solver(int64_t i, int64_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

// Each call starts its own generator, so a seed names a fixed set of values whatever ran before.
std::vector<double> random_values_block_solver(int64_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> v(size);
  for (double& x : v) x = u(gen);
  return v;
}

int32_t atom_of(const std::vector<int32_t>& offsets, int32_t f) {
  // offsets has one entry more than there are atoms, and f must be below the last one or the
  // search runs past the end. With {0, 2, 5}, f = 1 gives atom 0 and f = 2 gives atom 1.
  int32_t a = 0;
  while (offsets[a + 1] <= f) ++a;
  return a;
}

TEST(NddoBlockKernels, MatchDenseSumsAndTheEnergy) {
  ensure_pool_block_solver();
  const std::vector<int32_t> offsets = {0, 2, 5};
  const int32_t natom = 2, n = 5;
  // 15 pairs of functions, of which 3 + 6 = 9 lie on one atom. A row of V belongs to a one-centre
  // pair and its columns to all 15 pairs.
  const int64_t np = tri_block_solver(n - 1, n - 1) + 1;
  const std::vector<double> R = random_values_block_solver(np * (np + 1) / 2, 3);
  const int64_t rows = nddo_block_row_count(offsets.data(), natom);
  ASSERT_EQ(rows, 3 + 6);
  std::vector<double> V(rows * np);
  nddo_block_rows_from_supermatrix(V.data(), R.data(), offsets.data(), natom);
  const auto g = [&](int32_t i, int32_t j, int32_t k, int32_t l) { return R[tri_block_solver(tri_block_solver(i, j), tri_block_solver(k, l))]; };
  const auto same = [&](int32_t i, int32_t j) { return atom_of(offsets, i) == atom_of(offsets, j); };
  // Do and Da are packed symmetric matrices; Dh is a full square without symmetry, so Y has none
  // either and is compared in full below.
  const std::vector<double> Do = random_values_block_solver(np, 5), Da = random_values_block_solver(np, 7), Dh = random_values_block_solver(n * n, 9);
  std::vector<double> I(np), A(np), Kx(np), Y(n * n);
  nddo_block_coulomb_matrices(I.data(), A.data(), Do.data(), Da.data(), V.data(), offsets.data(), natom);
  nddo_block_exchange_matrices(Kx.data(), Y.data(), Do.data(), Dh.data(), V.data(), offsets.data(), natom);
  for (int32_t p = 0; p < n; ++p)
    for (int32_t q = 0; q < n; ++q) {
      double a = 0.0, i = 0.0, kx = 0.0, y = 0.0;
      for (int32_t j = 0; j < n; ++j)
        for (int32_t k = 0; k < n; ++k) {
          // j and k run over both orders, so a packed off-diagonal element counts twice, as in a
          // full trace.
          if (same(j, k)) a += g(j, k, p, q) * Do[tri_block_solver(j, k)];
          if (same(p, q)) i += g(p, q, j, k) * (Da[tri_block_solver(j, k)] - (same(j, k) ? Do[tri_block_solver(j, k)] : 0.0));
          // Kx_pq = sum over j on the atom of q, m on the atom of p of (jq|mp) D_jm.
          if (same(j, q) && same(k, p)) kx += g(j, q, k, p) * Do[tri_block_solver(j, k)];
        }
      // Y_pq = -2 sum over one-centre (j, p) and all l of (jp|lq) Dh_jl.
      for (int32_t j = 0; j < n; ++j)
        for (int32_t l = 0; l < n; ++l)
          if (same(j, p)) y -= 2.0 * g(j, p, l, q) * Dh[j * n + l];
      if (q <= p) {
        EXPECT_NEAR(A[tri_block_solver(p, q)], a, 1e-12);
        EXPECT_NEAR(I[tri_block_solver(p, q)], i, 1e-12);
        EXPECT_NEAR(Kx[tri_block_solver(p, q)], kx, 1e-12);
      }
      EXPECT_NEAR(Y[p * n + q], y, 1e-12);
    }
  // The pair densities carry the energies of the matrices.
  std::vector<double> G(rows * np);
  nddo_block_coulomb_pair_density(Do.data(), Da.data(), G.data(), offsets.data(), natom);
  double ec = 0.0, ex = 0.0;
  for (int32_t p = 0; p < n; ++p)
    for (int32_t q = 0; q < n; ++q) {
      // Together the two halves give Do g Da - Do g Do / 2, with the one-centre part of Do. If Da
      // equals that part, this is the usual D g D / 2.
      ec += 0.5 * (Do[tri_block_solver(p, q)] * I[tri_block_solver(p, q)] + Da[tri_block_solver(p, q)] * A[tri_block_solver(p, q)]);
      ex += 0.5 * (Do[tri_block_solver(p, q)] * Kx[tri_block_solver(p, q)] + Dh[p * n + q] * Y[p * n + q]);
    }
  EXPECT_NEAR(nddo_block_contract(V.data(), G.data(), offsets.data(), natom), ec, 1e-11);
  // This call adds to the G left by the Coulomb call, so the contraction gives ec + ex; the order
  // of the two calls matters.
  nddo_block_exchange_pair_density(Do.data(), Dh.data(), G.data(), offsets.data(), natom);
  EXPECT_NEAR(nddo_block_contract(V.data(), G.data(), offsets.data(), natom), ec + ex, 1e-11);
  // One function, X = 1: I + A = v Dao and Kx + (Y + Y^T)/2 = -v D.
  const std::vector<int32_t> one = {0, 1};
  // By numbers: I = 0.7 * (0.45 - 0.3) and A = 0.7 * 0.3 sum to 0.315. Kx = 0.21 and Y = -0.42 sum
  // to -0.21.
  const double v = 0.7, d = 0.3, dao = 0.45;
  double i1, a1, k1, y1;
  nddo_block_coulomb_matrices(&i1, &a1, &d, &dao, &v, one.data(), 1);
  nddo_block_exchange_matrices(&k1, &y1, &d, &d, &v, one.data(), 1);
  EXPECT_NEAR(i1 + a1, v * dao, 1e-15);
  EXPECT_NEAR(k1 + y1, -v * d, 1e-15);
}

// A three-atom molecule X-Y-Y of the two test species: S, H and the
// supermatrix, and the offsets of the atoms' o functions.
struct MoleculeBlockSolver {
  // atoms keeps raw pointers obtained from this fixture, so it must live as long as they are used.
  species_test::Fixture fx;
  std::vector<const NddoSpecies*> atoms;
  std::vector<double> xyz = {0.0, 0.0, 0.0, 0.3, -0.2, 1.7, -0.4, 1.5, 2.3};
  // X carries four functions and the two Y one each. The last entry closes the list and equals n.
  std::vector<int32_t> offsets = {0, 4, 5, 6};
  int32_t n = 6, natom = 3;
  std::vector<double> S, H, R;
  MoleculeBlockSolver() {
    ensure_pool_block_solver();
    atoms = {fx.X.get(), fx.Y.get(), fx.Y.get()};
    // 21 pairs of functions, hence 231 elements in the packed supermatrix.
    const int64_t m = tri_block_solver(n - 1, n - 1) + 1;
    S.resize(m);
    H.resize(m);
    R.resize(m * (m + 1) / 2);
    nddo_overlap_matrix(S.data(), xyz.data(), atoms.data(), natom, 0);
    // H is built in two steps, the potentials going on top of the kinetic part, so the order must
    // stay.
    nddo_kinetic_matrix(H.data(), xyz.data(), atoms.data(), natom, 0);
    nddo_add_atom_potentials(H.data(), xyz.data(), atoms.data(), natom, 0);
    nddo_two_electron_supermatrix(R.data(), xyz.data(), atoms.data(), natom, 0);
  }
  std::vector<double> rows() const {
    // The rows are made from R as it stands at the call: 10 + 1 + 1 = 12 one-centre pairs by 21. A
    // test that edits R has to do so first.
    std::vector<double> V(nddo_block_row_count(offsets.data(), natom) * (tri_block_solver(n - 1, n - 1) + 1));
    nddo_block_rows_from_supermatrix(V.data(), R.data(), offsets.data(), natom);
    return V;
  }
};

// W is the derivative of the energy with respect to S, Dt the total density, G the pair density
// that goes with the integral rows, C the orbitals and e their energies.
struct BlockRun {
  double E;
  std::vector<double> W, Dt, G, C, e;
};

BlockRun run_blocks(const MoleculeBlockSolver& M, const std::vector<double>& S, const std::vector<double>& H,
                    const std::vector<double>& V, int32_t Na, int32_t Nb, int32_t maxit,
                    const std::vector<double>* start = nullptr) {
  const int32_t n = M.n;
  const int64_t m = tri_block_solver(n - 1, n - 1) + 1;
  BlockRun r;
  r.W.assign(m, 0.0);
  r.Dt.assign(m, 0.0);
  r.G.assign(V.size(), 0.0);
  r.e.assign(n, 0.0);
  // Without given orbitals the run starts from the unit matrix. Passing converged ones keeps runs
  // with slightly changed S or H close to the same solution.
  if (start != nullptr) {
    r.C = *start;
  } else {
    r.C.assign(n * n, 0.0);
    for (int32_t i = 0; i < n; ++i) r.C[i * n + i] = 1.0;
  }
  // E is read as well as written: the value passed in is a constant part of the energy, and 0.25
  // makes its loss visible.
  r.E = 0.25;
  nddo_scf_minimize_blocks(S.data(), H.data(), V.data(), r.W.data(), r.Dt.data(), r.G.data(), r.C.data(), r.e.data(),
                           &r.E, nullptr, M.offsets.data(), Na, Nb, n, M.natom, maxit, 0);
  return r;
}

TEST(NddoScfMinimizeBlocks, EqualsTheSupermatrixMemberForOneCentreIntegralsInOrthonormalFunctions) {
  MoleculeBlockSolver M;
  // Keep only the integrals of two one-centre pairs; unit overlap.
  const int32_t n = M.n;
  const auto same = [&](int32_t i, int32_t j) { return atom_of(M.offsets, i) == atom_of(M.offsets, j); };
  // An integral stays if both of its pairs are one-centre. The rows of the block form and the
  // supermatrix then describe the same interaction.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j)
      for (int32_t k = 0; k < n; ++k)
        for (int32_t l = 0; l <= k; ++l)
          if (!same(i, j) || !same(k, l)) M.R[tri_block_solver(tri_block_solver(i, j), tri_block_solver(k, l))] = 0.0;
  std::vector<double> S(M.S.size(), 0.0);
  for (int32_t i = 0; i < n; ++i) S[tri_block_solver(i, i)] = 1.0;
  // Must follow the zeroing above, because the rows are copied out of R.
  const std::vector<double> V = M.rows();
  // Eight electrons in both cases, first closed shell and then open shell with two more of one
  // spin.
  for (const auto& [Na, Nb] : {std::pair{4, 4}, std::pair{5, 3}}) {
    const BlockRun b = run_blocks(M, S, M.H, V, Na, Nb, 200);
    // A fresh copy for each case, so that whatever the call does to R cannot reach the next case.
    std::vector<double> R(M.R), W(M.S.size()), Dt(M.S.size()), C(n * n, 0.0), e(n);
    for (int32_t i = 0; i < n; ++i) C[i * n + i] = 1.0;
    double E = 0.25;
    nddo_scf_minimize_nonorthogonal(S.data(), M.H.data(), R.data(), W.data(), Dt.data(), C.data(), e.data(), &E,
                                    nullptr, M.offsets.data(), nullptr, Na, Nb, n, M.natom, 0, 200, 1, 0);
    // Near the minimum an error in the orbitals enters the energy in second order, so the energy
    // is held to 1e-9 and density and orbital energies to 1e-6.
    EXPECT_NEAR(b.E, E, 1e-9) << Na << " " << Nb;
    for (size_t k = 0; k < Dt.size(); ++k) EXPECT_NEAR(b.Dt[k], Dt[k], 1e-6);
    for (int32_t k = 0; k < n; ++k) EXPECT_NEAR(b.e[k], e[k], 1e-6);
  }
}

TEST(NddoScfMinimizeBlocks, OverlapDerivativeAndPairDensityFollowTheEnergy) {
  MoleculeBlockSolver M;
  const std::vector<double> V = M.rows();
  for (const auto& [Na, Nb] : {std::pair{4, 4}, std::pair{5, 3}}) {
    const BlockRun r = run_blocks(M, M.S, M.H, V, Na, Nb, 200);
    // E = E0 + tr(Dt H) + the contraction of G with the rows.
    double one = 0.0;
    // Both orders of i and j are summed, so off-diagonal packed elements count twice, as the trace
    // requires.
    for (int32_t i = 0; i < M.n; ++i)
      for (int32_t j = 0; j < M.n; ++j) one += r.Dt[tri_block_solver(i, j)] * M.H[tri_block_solver(i, j)];
    EXPECT_NEAR(r.E, 0.25 + one + nddo_block_contract(V.data(), r.G.data(), M.offsets.data(), M.natom), 1e-10);
    // W = dE/dS for an element between atoms 0 and 1 and one within atom 0
    // (the converged orbitals are stationary, so they may stay fixed).
    for (const auto& [i, j] : {std::pair{4, 1}, std::pair{3, 0}}) {
      const double h = 1e-5;
      double Ep[2];
      for (int32_t s = 0; s < 2; ++s) {
        std::vector<double> S(M.S);
        // One packed element stands for S_ij and S_ji, so moving it changes the energy by twice
        // W_ij; hence the factor 2 in the comparison.
        S[tri_block_solver(i, j)] += s == 0 ? h : -h;
        Ep[s] = run_blocks(M, S, M.H, V, Na, Nb, 200, &r.C).E;
      }
      EXPECT_NEAR((Ep[0] - Ep[1]) / (2 * h), 2.0 * r.W[tri_block_solver(i, j)], 1e-7) << Na << " " << i << " " << j;
      // Without this a W of zero could agree with an energy that does not react at all.
      EXPECT_GT(std::fabs(r.W[tri_block_solver(i, j)]), 1e-3);
    }
    // maxit = 1 keeps the energy of the start orbitals.
    std::vector<double> start = r.C;
    // Starting from converged orbitals, the single iteration must reproduce the converged energy.
    const BlockRun one_step = run_blocks(M, M.S, M.H, V, Na, Nb, 1, &start);
    EXPECT_NEAR(one_step.E, r.E, 1e-12);
  }
}

TEST(NddoPolarizability, IsTheSecondDerivativeOfTheEnergyInAField) {
  MoleculeBlockSolver M;
  const std::vector<double> V = M.rows();
  const int64_t m = M.S.size();
  // Three packed matrices, one for each field direction. Random symmetric ones will do, as the
  // relation to the energy holds for whatever perturbation is added to H.
  const std::vector<double> D = random_values_block_solver(3 * m, 21);
  const BlockRun r = run_blocks(M, M.S, M.H, V, 4, 4, 200);
  double alpha[9];
  nddo_polarizability(M.S.data(), V.data(), D.data(), r.C.data(), r.e.data(), alpha, M.offsets.data(), 4, 4, M.n,
                      M.natom, 0);
  // Central differences of the energy with H + F_k D_k + F_l D_l.
  const auto energy = [&](int32_t k, double fk, int32_t l, double fl) {
    std::vector<double> H(M.H);
    // For k = l both terms act on the same matrix and the field strengths add.
    for (int64_t p = 0; p < m; ++p) H[p] += fk * D[k * m + p] + fl * D[l * m + p];
    return run_blocks(M, M.S, H, V, 4, 4, 200, &r.C).E;
  };
  // For k = l the four energies become E(2h) - 2 E(0) + E(-2h) over 4 h^2, the ordinary second
  // difference with step 2h, so one formula serves both cases.
  const auto second = [&](int32_t k, int32_t l, double h) {
    return (energy(k, h, l, h) - energy(k, h, l, -h) - energy(k, -h, l, h) + energy(k, -h, l, -h)) / (4 * h * h);
  };
  for (const auto& [k, l] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{2, 0}}) {
    // Richardson's extrapolation removes the h^2 error.
    const double fd = (4.0 * second(k, l, 5e-4) - second(k, l, 1e-3)) / 3.0;
    // alpha has the sign of the second derivative itself, without a minus. Dividing by 4 h^2 =
    // 1e-6 magnifies rounding in the energies, so the tolerance is much wider than that of the
    // energy.
    EXPECT_NEAR(alpha[3 * k + l], fd, 1e-6 * std::max(1.0, std::fabs(fd))) << k << l;
    EXPECT_NEAR(alpha[3 * k + l], alpha[3 * l + k], 1e-7);
  }
  // Open shell: zero.
  nddo_polarizability(M.S.data(), V.data(), D.data(), r.C.data(), r.e.data(), alpha, M.offsets.data(), 5, 3, M.n,
                      M.natom, 0);
  // alpha still holds the closed-shell result before this call, so the zeros have to be written by
  // it.
  for (double a : alpha) EXPECT_EQ(a, 0.0);
}

}  // namespace
}  // namespace kelvane
