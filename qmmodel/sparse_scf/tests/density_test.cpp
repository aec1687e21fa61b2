// The density-matrix bench: mask and pattern, canonical purification (trace,
// projector, degenerate inputs), the density analyses, the augmented
// Lagrangian's derivatives, the potential search and its response matrix.
#include "qmmodel/sparse_scf/density.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "linalg/diag.h"
#include "linalg/packed.h"
#include "qmmodel/sparse_scf/support.h"
#include "qmmodel/sparse_scf/tests/sparse_scf_test_support.h"

namespace kelvane {
namespace {

// The density of the N lowest eigenvectors of H.
std::vector<double> projector(const std::vector<double>& H, int32_t n, int32_t N) {
  std::vector<double> A(H), V(static_cast<size_t>(n) * n), e(n), D(H.size(), 0.0);
  la_diagonalize(A.data(), V.data(), e.data(), n);
  for (int32_t j = 0; j < N; ++j)
    for (int32_t r = 0; r < n; ++r)
      for (int32_t s = 0; s <= r; ++s) D[qm_packed_index(r, s)] += V[j * n + r] * V[j * n + s];
  return D;
}

std::vector<double> numbers_after(const std::string& out, const std::string& label) {
  std::vector<double> v;
  const std::regex re("(^|\\n)" + label + " *(-?[0-9.]+(e[-+][0-9]+)?)");
  for (std::sregex_iterator it(out.begin(), out.end(), re), end; it != end; ++it) v.push_back(std::stod((*it)[2]));
  return v;
}

TEST(QmDensityBench, MaskAndBlockPattern) {
  const TestChain chain(4, 2, 2.0);
  const int64_t np = int64_t{chain.n} * (chain.n + 1) / 2;
  std::vector<double> M(np, -1.0);
  // A hard cut below every distance keeps the diagonal atom blocks only.
  qm_build_distance_mask(M.data(), chain.xyz.data(), chain.offsets.data(), 1.5, 0.0, chain.natom);
  std::vector<int32_t> starts(chain.natom + 1), cols(chain.natom * chain.natom);
  EXPECT_EQ(qm_build_block_pattern(nullptr, starts.data(), chain.offsets.data(), M.data(), 0.0, chain.natom), 4);
  EXPECT_EQ(qm_build_block_pattern(cols.data(), starts.data(), chain.offsets.data(), M.data(), 0.0, chain.natom), 4);
  for (int32_t a = 0; a < chain.natom; ++a) EXPECT_EQ(cols[starts[a]], a);
  // Neighbours within 2.5 bohr: both orientations, rows sorted.
  qm_build_distance_mask(M.data(), chain.xyz.data(), chain.offsets.data(), 2.5, 0.0, chain.natom);
  qm_build_block_pattern(nullptr, starts.data(), chain.offsets.data(), M.data(), 0.0, chain.natom);
  const int32_t total = qm_build_block_pattern(cols.data(), starts.data(), chain.offsets.data(), M.data(), 0.0,
                                               chain.natom);
  EXPECT_EQ(total, 4 + 2 * 3);
  const std::vector<int32_t> expect = {0, 1, 0, 1, 2, 1, 2, 3, 2, 3};
  EXPECT_EQ(std::vector<int32_t>(cols.begin(), cols.begin() + total), expect);
  // A smooth switch between r - w and r.
  qm_build_distance_mask(M.data(), chain.xyz.data(), chain.offsets.data(), 3.0, 1.5, chain.natom);
  const double m10 = M[qm_packed_index(2, 0)];  // atoms 1 and 0, about 2.12 bohr apart
  EXPECT_GT(m10, 0.0);
  EXPECT_LT(m10, 1.0);
  EXPECT_EQ(M[qm_packed_index(1, 0)], 1.0);  // inside one atom
  int32_t rs[1] = {7};
  EXPECT_EQ(qm_build_block_pattern(nullptr, rs, chain.offsets.data(), M.data(), 0.0, 0), 0);
  EXPECT_EQ(rs[0], 0);
}

// With the mask beyond the molecule the purification converges to the
// projector onto the N lowest eigenvectors; the trace stays N.
TEST(QmDensityBench, PurificationGivesTheProjector) {
  sparse_scf_test_pool();
  const TestChain chain(4, 2, 2.0);
  const int32_t n = chain.n, N = 3;
  const std::vector<double> H = sparse_scf_test_matrix(chain);
  std::vector<double> M(H.size(), 1.0), D(H.size());
  const std::string out = sparse_scf_capture([&] { qm_purify_density_canonical(D.data(), H.data(), M.data(), 0.0, 1.0, n, N); });
  const std::vector<double> P = projector(H, n, N);
  double err = 0.0;
  for (size_t k = 0; k < D.size(); ++k) err = std::max(err, std::fabs(D[k] - P[k]));
  EXPECT_LT(err, 1e-8) << out;
  EXPECT_NEAR(vec_trace(D.data(), n, 0), N, 1e-12);
  const std::vector<double> Q = numbers_after(out, "Q =");
  ASSERT_FALSE(Q.empty());
  EXPECT_LT(std::fabs(Q.back()), 1e-10);
  // On a sparse mask the trace still stays N.
  qm_build_distance_mask(M.data(), chain.xyz.data(), chain.offsets.data(), 2.5, 0.0, chain.natom);
  sparse_scf_capture([&] { qm_purify_density_canonical(D.data(), H.data(), M.data(), 0.0, 1.0, n, N); });
  EXPECT_NEAR(vec_trace(D.data(), n, 0), N, 1e-12);
  EXPECT_EQ(D[qm_packed_index(7, 0)], 0.0);  // atoms 3 and 0 lie outside the mask
}

// Degenerate inputs stop with a line and print no inf or NaN: H = mu I
// (both spectral bounds equal the mean) and tr D = tr D^2 (no electrons).
TEST(QmDensityBench, PurificationDegenerateInputs) {
  sparse_scf_test_pool();
  const int32_t n = 4;
  std::vector<double> H(10, 0.0), M(10, 1.0), D(10);
  for (int32_t i = 0; i < n; ++i) H[qm_packed_index(i, i)] = -0.5;
  std::string out = sparse_scf_capture([&] { qm_purify_density_canonical(D.data(), H.data(), M.data(), 0.0, 1.0, n, 2); });
  EXPECT_NE(out.find("spectral bounds of H equal its mean"), std::string::npos) << out;
  EXPECT_TRUE(sparse_scf_finite_text(out)) << out;
  for (int32_t i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(D[qm_packed_index(i, i)], 0.5);
  H[qm_packed_index(1, 0)] = 0.2;
  out = sparse_scf_capture([&] { qm_purify_density_canonical(D.data(), H.data(), M.data(), 0.0, 1.0, n, 0); });
  EXPECT_NE(out.find("tr D = tr D^2"), std::string::npos) << out;
  EXPECT_TRUE(sparse_scf_finite_text(out)) << out;
  EXPECT_EQ(out.find("c="), std::string::npos);
}

// The bench with more electrons than functions fills every function once.
TEST(QmDensityBench, BenchWithMoreElectronsThanFunctions) {
  sparse_scf_test_pool();
  const TestChain chain(2, 2, 2.0);
  const std::vector<double> H = sparse_scf_test_matrix(chain);
  for (const int32_t code : {1, 51}) {
    const std::string out = sparse_scf_capture([&] {
      qm_solve_density_test(H.data(), chain.xyz.data(), chain.offsets.data(), 25.0, 1.0, 1.0, 1.0, chain.n + 2,
                            chain.natom, code);
    });
    EXPECT_NE(out.find("D test"), std::string::npos);
    EXPECT_TRUE(sparse_scf_finite_text(out)) << out;
  }
}

// The per-atom rebuild returns the blocks of a projector; the analyses
// print finite values, also for a domain without occupation at or above
// the threshold (no = 0).
TEST(QmDensityBench, DensityAnalyses) {
  sparse_scf_test_pool();
  const TestChain chain(4, 2, 2.0);
  const int32_t n = chain.n;
  const std::vector<double> H = sparse_scf_test_matrix(chain);
  const std::vector<double> P = projector(H, n, 3);
  std::vector<double> D(P);
  const std::string out = sparse_scf_capture([&] {
    qm_rebuild_atom_blocks_idempotent(D.data(), chain.offsets.data(), chain.natom);
    qm_print_idempotency_error(D.data(), chain.offsets.data(), chain.natom);
    qm_print_natural_orbitals(D.data(), chain.offsets.data(), 3, chain.natom);
  });
  for (size_t k = 0; k < D.size(); ++k) EXPECT_NEAR(D[k], P[k], 1e-10) << k;
  // The idempotency error of the projector prints zeros.
  const size_t from = out.find("D - DD:"), to = out.find("o:");
  ASSERT_NE(from, std::string::npos);
  const std::string block = out.substr(from + 7, to - from - 7);
  const std::regex number("-?[0-9]+\\.[0-9]+");
  int32_t values = 0;
  for (std::sregex_iterator it(block.begin(), block.end(), number), end; it != end; ++it, ++values)
    EXPECT_EQ(std::fabs(std::stod(it->str())), 0.0) << it->str();
  EXPECT_EQ(values, n * (n + 1) / 2);
  EXPECT_TRUE(sparse_scf_finite_text(out));
  // An eigenvalue lambda >= 1/4 gives the occupation 1/2.
  std::vector<double> half = {0.5, 0.5, 0.5};  // two functions on two atoms, D_01 = 0.5
  const int32_t two[3] = {0, 1, 2};
  sparse_scf_capture([&] { qm_rebuild_atom_blocks_idempotent(half.data(), two, 2); });
  EXPECT_DOUBLE_EQ(half[0], 0.5);
  EXPECT_DOUBLE_EQ(half[2], 0.5);
  // Domain analysis: every atom its own domain; a density of 0.3 on the
  // diagonal has no occupation at or above 0.95; atoms sharing no atom
  // print no pair line.
  std::vector<double> low(D.size(), 0.0);
  for (int32_t i = 0; i < n; ++i) low[qm_packed_index(i, i)] = 0.3;
  const std::vector<int32_t> cols = {0, 1, 2, 3}, starts = {0, 1, 2, 3, 4};
  const std::string a = sparse_scf_capture([&] {
    qm_analyze_domain_orbitals(low.data(), chain.offsets.data(), cols.data(), starts.data(), 0.95, chain.natom);
  });
  EXPECT_NE(a.find("nc= 2 no= 0 d=0.7000:"), std::string::npos) << a;
  EXPECT_EQ(a.find("ij="), std::string::npos) << a;
  EXPECT_TRUE(sparse_scf_finite_text(a));
  // Overlapping domains: the squared singular values of the overlap.
  const std::vector<int32_t> cols2 = {0, 1, 0, 1, 2, 1, 2, 3, 2, 3}, starts2 = {0, 2, 5, 8, 10};
  const std::string b = sparse_scf_capture([&] {
    qm_analyze_domain_orbitals(P.data(), chain.offsets.data(), cols2.data(), starts2.data(), 0.5, chain.natom);
  });
  EXPECT_NE(b.find("ij= 1, 2 N=  4 p:"), std::string::npos) << b;
  EXPECT_EQ(b.find("ij= 1, 4"), std::string::npos) << b;
  EXPECT_TRUE(sparse_scf_finite_text(b));
}

TEST(QmDensityBench, CommonDomainRowsAndCompactBlocks) {
  const int32_t offsets[4] = {0, 2, 3, 6};
  const int32_t list_I[2] = {0, 2}, list_J[2] = {1, 2};
  // V_I over domain I (functions 0, 1 | 3, 4, 5), V_J over J (2 | 3, 4, 5).
  const double VI[5] = {1, 2, 3, 4, 5}, VJ[4] = {6, 7, 8, 9};
  double AI[3], AJ[3];
  EXPECT_EQ(qm_gather_common_domain_rows(nullptr, nullptr, nullptr, nullptr, offsets, list_I, list_J, 0, 0, 2, 2), 3);
  EXPECT_EQ(qm_gather_common_domain_rows(AI, AJ, VI, VJ, offsets, list_I, list_J, 1, 1, 2, 2), 3);
  EXPECT_EQ(std::vector<double>(AI, AI + 3), (std::vector<double>{3, 4, 5}));
  EXPECT_EQ(std::vector<double>(AJ, AJ + 3), (std::vector<double>{7, 8, 9}));
  std::vector<double> full(21), compact(15, 0.0);
  for (size_t k = 0; k < full.size(); ++k) full[k] = 1.0 + k;
  const int32_t atoms[2] = {0, 2};
  qm_move_atom_blocks_compact(full.data(), compact.data(), offsets, atoms, 2, 1);
  EXPECT_EQ(compact[qm_packed_index(2, 0)], full[qm_packed_index(3, 0)]);
  EXPECT_EQ(compact[qm_packed_index(4, 3)], full[qm_packed_index(5, 4)]);
  std::vector<double> back(21, 0.0);
  qm_move_atom_blocks_compact(back.data(), compact.data(), offsets, atoms, 2, 0);
  EXPECT_EQ(back[qm_packed_index(5, 1)], full[qm_packed_index(5, 1)]);
  EXPECT_EQ(back[qm_packed_index(2, 1)], 0.0);  // atom 1 is not listed
}

// The derivative check of the optimiser: every "g(%4d)" line agrees with
// the central difference to 1e-7, and the Hessian columns with the
// differences of the gradient.
TEST(QmDensityBench, LagrangianDerivatives) {
  sparse_scf_test_pool();
  const TestChain chain(3, 2, 2.0);
  const int32_t n = chain.n, N = 2;
  const std::vector<double> H = sparse_scf_test_matrix(chain);
  std::vector<double> M(H.size()), D(H.size());
  qm_build_distance_mask(M.data(), chain.xyz.data(), chain.offsets.data(), 2.5, 0.0, chain.natom);
  sparse_scf_capture([&] { qm_purify_density_canonical(D.data(), H.data(), M.data(), 0.0, 1.0, n, N); });
  const std::vector<double> D0(D);
  const std::string out = sparse_scf_capture([&] { qm_optimize_density_sparse(D.data(), H.data(), M.data(), n, N, 0, 0); });
  EXPECT_EQ(D, D0);
  const std::regex line("g\\( *([0-9]+)\\)= *(-?[0-9.]+) \\( *(-?[0-9.]+)\\)  ymax=([0-9.e+-]+)");
  int32_t lines = 0;
  for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it, ++lines) {
    // With the printed step 1e-4 the quartic penalty (b = 16) leaves a
    // central-difference error of up to 6.4e-7.
    EXPECT_LT(std::fabs(std::stod((*it)[3])), 1e-6) << (*it)[0];
    EXPECT_LT(std::stod((*it)[4]), 1e-5) << (*it)[0];
  }
  const std::vector<double> Ld = numbers_after(out, "Ld="), Lu = numbers_after(out, "Lu=");
  ASSERT_EQ(Ld.size(), 1u);
  EXPECT_EQ(lines, static_cast<int32_t>(2 * Ld[0] + Lu[0] + 1));
  EXPECT_TRUE(sparse_scf_finite_text(out));

  // Directly with the step 1e-5: the gradient to 1e-7 and the Hessian along
  // a direction to 1e-6, on the full pattern with multipliers set.
  const int32_t L = static_cast<int32_t>(H.size());
  std::vector<int32_t> all(L);
  for (int32_t k = 0; k < L; ++k) all[k] = k;
  const int32_t K = 3 * L + 1;
  std::vector<double> x(K), dir(K), g(K), gp(K), gm(K), s(K);
  for (int32_t k = 0; k < K; ++k) {
    x[k] = 0.3 * std::sin(1.0 + 0.7 * k);
    dir[k] = std::cos(0.3 * k);
  }
  auto eval = [&](const std::vector<double>& at, std::vector<double>& grad) {
    double E = 0.0;
    qm_eval_density_lagrangian(&E, grad.data(), grad.data() + L, grad.data() + 2 * L, grad.data() + 3 * L, H.data(),
                               at.data(), at.data() + L, at.data() + 2 * L, at[3 * L], all.data(), all.data(), 16.0,
                               16.0, L, L, n, N);
    return E;
  };
  eval(x, g);
  qm_apply_density_lagrangian_hessian(s.data(), s.data() + L, s.data() + 2 * L, s.data() + 3 * L, H.data(), x.data(),
                                      x.data() + L, x.data() + 2 * L, x[3 * L], dir.data(), dir.data() + L,
                                      dir.data() + 2 * L, dir[3 * L], all.data(), all.data(), 16.0, 16.0, L, L, n, N);
  for (int32_t i = 0; i < K; ++i) {
    std::vector<double> xp(x), xm(x);
    xp[i] += 1e-5;
    xm[i] -= 1e-5;
    EXPECT_NEAR(g[i], (eval(xp, gp) - eval(xm, gm)) / 2e-5, 1e-7) << i;
  }
  std::vector<double> xp(x), xm(x);
  for (int32_t k = 0; k < K; ++k) {
    xp[k] += 1e-5 * dir[k];
    xm[k] -= 1e-5 * dir[k];
  }
  eval(xp, gp);
  eval(xm, gm);
  for (int32_t k = 0; k < K; ++k) EXPECT_NEAR(s[k], (gp[k] - gm[k]) / 2e-5, 1e-6) << k;
}

// The optimiser proper keeps a finite density on the mask.
TEST(QmDensityBench, SparseOptimiserRuns) {
  sparse_scf_test_pool();
  const TestChain chain(3, 1, 2.0);
  const int32_t n = chain.n;
  const std::vector<double> H = sparse_scf_test_matrix(chain);
  std::vector<double> M(H.size()), D(H.size());
  qm_build_distance_mask(M.data(), chain.xyz.data(), chain.offsets.data(), 2.5, 0.0, chain.natom);
  const std::string out = sparse_scf_capture([&] {
    qm_purify_density_canonical(D.data(), H.data(), M.data(), 0.0, 1.0, n, 1);
    qm_optimize_density_sparse(D.data(), H.data(), M.data(), n, 1, 4, 2);
  });
  EXPECT_TRUE(sparse_scf_finite_text(out)) << out;
  EXPECT_NE(out.find("It= 3:"), std::string::npos);
  for (double v : D) EXPECT_TRUE(std::isfinite(v));
}

// R_kl is the first-order change of density element k under a symmetric
// change of Hamiltonian element l; a degenerate occupied-virtual pair is
// left out instead of dividing by zero.
TEST(QmDensityBench, DensityResponseAgainstDifferences) {
  sparse_scf_test_pool();
  const TestChain chain(3, 2, 2.0);
  const int32_t n = chain.n, N = 2;
  const std::vector<double> H = sparse_scf_test_matrix(chain);
  const std::vector<int32_t> list = {1, 3, 8, 15, 19};  // off-diagonal, as outside a mask
  const int32_t L = static_cast<int32_t>(list.size());
  std::vector<double> A(H), C(n * n), e(n), R(L * (L + 1) / 2);
  la_diagonalize(A.data(), C.data(), e.data(), n);
  qm_build_density_response(R.data(), C.data(), e.data(), list.data(), L, n, N);
  for (int32_t l = 0; l < L; ++l) {
    std::vector<double> Hp(H), Hm(H);
    Hp[list[l]] += 1e-5;
    Hm[list[l]] -= 1e-5;
    const std::vector<double> Dp = projector(Hp, n, N), Dm = projector(Hm, n, N);
    for (int32_t k = 0; k < L; ++k)
      EXPECT_NEAR(R[qm_packed_index(k, l)], (Dp[list[k]] - Dm[list[k]]) / 2e-5, 1e-7) << k << " " << l;
  }
  std::vector<double> flat(e);
  flat[N] = flat[N - 1];
  qm_build_density_response(R.data(), C.data(), flat.data(), list.data(), L, n, N);
  for (double v : R) EXPECT_TRUE(std::isfinite(v));
}

// With a mask of all ones nothing is fitted: both maxima 0, the loop ends
// in the second iteration, dE = 0.
TEST(QmDensityBench, PotentialSearchWithFullMask) {
  sparse_scf_test_pool();
  const TestChain chain(3, 2, 2.0);
  const int32_t n = chain.n;
  const std::vector<double> H = sparse_scf_test_matrix(chain);
  std::vector<double> M(H.size(), 1.0), W(H.size()), C(n * n), e0(n);
  const std::string out = sparse_scf_capture([&] {
    qm_fit_sparse_density_potential(C.data(), e0.data(), W.data(), H.data(), M.data(), chain.offsets.data(), 1e-8, n,
                                    2, chain.natom);
  });
  EXPECT_NE(out.find("L =     0"), std::string::npos);
  EXPECT_NE(out.find("it= 0: g= 0.0000000000 d= 0.0000000000"), std::string::npos) << out;
  EXPECT_NE(out.find("it= 1: g= 0.0000000000 d= 0.0000000000"), std::string::npos);
  EXPECT_EQ(out.find("it= 2:"), std::string::npos);
  const std::vector<double> dE = numbers_after(out, " dE =");
  ASSERT_EQ(dE.size(), 1u);
  EXPECT_LT(std::fabs(dE[0]), 1e-12);
  EXPECT_TRUE(sparse_scf_finite_text(out));
  const std::vector<double> P = projector(H, n, 2);
  for (size_t k = 0; k < W.size(); ++k) EXPECT_NEAR(W[k], P[k], 1e-12);
}

TEST(QmDensityBench, ElementSelectionAndQuarticPenalty) {
  const double values[5] = {0.5, -1.0, std::numeric_limits<double>::quiet_NaN(), 0.0, 2.0};
  EXPECT_EQ(qm_select_element_indices(values, 0.0, 1, 5), (std::vector<int32_t>{0, 4}));
  EXPECT_EQ(qm_select_element_indices(values, 0.0, 0, 5), (std::vector<int32_t>{1, 3}));
  EXPECT_TRUE(qm_select_element_indices(values, 0.0, 0, 0).empty());
  // The penalty's gradient and Hessian against central differences.
  const int32_t offsets[3] = {0, 2, 3};
  const double v[3] = {0.3, -0.4, 0.7}, dir[3] = {0.2, 0.5, -0.3};
  double E = 0.0, G[3] = {0, 0, 0}, Hd[3] = {0, 0, 0};
  qm_add_block_quartic_penalty(&E, G, v, offsets, 0.8, 2);
  qm_apply_block_quartic_hessian(Hd, v, dir, offsets, 0.8, 2);
  for (int32_t i = 0; i < 3; ++i) {
    double vp[3] = {v[0], v[1], v[2]}, vm[3] = {v[0], v[1], v[2]}, Ep = 0.0, Em = 0.0, Gp[3] = {}, Gm[3] = {};
    vp[i] += 1e-5;
    vm[i] -= 1e-5;
    qm_add_block_quartic_penalty(&Ep, Gp, vp, offsets, 0.8, 2);
    qm_add_block_quartic_penalty(&Em, Gm, vm, offsets, 0.8, 2);
    EXPECT_NEAR(G[i], (Ep - Em) / 2e-5, 1e-9);
    double dv[3], Gd[3] = {}, Gq[3] = {};
    for (int32_t k = 0; k < 3; ++k) {
      dv[k] = v[k] + 1e-5 * dir[k];
      vp[k] = v[k] - 1e-5 * dir[k];
    }
    qm_add_block_quartic_penalty(nullptr, Gd, dv, offsets, 0.8, 2);
    qm_add_block_quartic_penalty(nullptr, Gq, vp, offsets, 0.8, 2);
    EXPECT_NEAR(Hd[i], (Gd[i] - Gq[i]) / 2e-5, 1e-8);
  }
}

}  // namespace
}  // namespace kelvane
