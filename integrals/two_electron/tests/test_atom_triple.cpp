/*
 * Checks the atom-level three-centre integrals against a shell-by-shell evaluation, and the
 * derivatives with respect to fitting exponents and coefficients against finite differences and a
 * linearity identity. Both tests get a fitting list and an orbital pair list from make_lists, pass
 * them to the kernel with the bases they were built from, and release them afterwards. Integrals,
 * reference and weights share the layout (b, a, P), the fitting function running fastest.
 * weighted_energy reduces the integrals to the one number that the gradient test differentiates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "integrals/two_electron/atom_triple.h"
#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/tests/pair_lists_test_support.h"
#include "integrals/two_electron/three_centre.h"

namespace kelvane {
namespace {

using pair_test::make_basis;
using pair_test::OwnedBasis;
using testing_basis::Shell;

class AtomTriple : public ::testing::Test {
 protected:
  void SetUp() override { pair_test::ensure_pool(); }
};

const double kA[3] = {0.0, 0.0, 0.0}, kB[3] = {0.6, -0.4, 1.3}, kF[3] = {-0.5, 0.9, 0.4};

std::unique_ptr<OwnedBasis> orbital_a() {
  return make_basis({{0, {0.3, 1.4}, {0.6, 0.5}}, {1, {0.3, 0.9}, {0.7, 0.4}}, {2, {0.8}, {1.0}}}, false);
}
std::unique_ptr<OwnedBasis> orbital_b() { return make_basis({{0, {0.5, 2.0}, {0.8, 0.3}}, {1, {0.6}, {1.0}}}, false); }
// Fitting atom: 0.7 is shared by an s and a d shell (all degrees 0..2 in the
// compact list), 1.9 by two s shells, 0.45 is a p shell alone.
std::vector<Shell> fit_shells(double scale0 = 1.0, int which = -1) {
  // The scaled exponent enters every shell that uses it: which = 1 moves 0.7 in both the first s
  // shell and the d shell. A scale close to 1 keeps the ascending order, so which still names the
  // same primitive in the built basis.
  std::vector<double> e = {0.45, 0.7, 1.9, 3.5};
  if (which >= 0) e[which] *= scale0;
  return {{0, {e[1], e[2]}, {0.5, 0.6}}, {0, {e[2], e[3]}, {-0.4, 0.9}}, {1, {e[0]}, {1.0}}, {2, {e[1]}, {0.8}}};
}

struct Lists {
  PrimitivePair* fit = nullptr;
  PrimitivePair* pair = nullptr;
  int32_t count = 0;
};

// The orbital centres are fixed at kA and kB while the fitting centre is passed in; the shell
// reference uses kF, so a comparison with it needs F = kF. The caller hands the result to release.
Lists make_lists(const AtomBasis& fit, const AtomBasis& a, const AtomBasis& b, const double* F) {
  Lists l;
  eri_atom_pair_primitives_compact(&l.pair, &l.count, kA, kB, &a, &b, 0.0);
  eri_fit_atom_primitives_compact(&l.fit, F, &fit);
  return l;
}
// The pair list may be null, hence the check. The pointers are not cleared, so a Lists can be
// released only once.
void release(Lists& l) {
  mem_release(l.fit);
  if (l.pair) mem_release(l.pair);
}

// Reference from the shell-triple kernel, into the (b, a, P) layout.
std::vector<double> shell_triple_reference(const AtomBasis& fit, const AtomBasis& a, const AtomBasis& b) {
  std::vector<double> out(b.nfunc * a.nfunc * fit.nfunc, 0.0);
  for (int lb = 0; lb <= b.lmax; ++lb)
    for (int la = 0; la <= a.lmax; ++la)
      for (int lP = 0; lP <= fit.lmax; ++lP) {
        int fa, na, fb, nb, fpp, np;
        eri_shell_group(&a, la, &fa, &na);
        eri_shell_group(&b, lb, &fb, &nb);
        eri_shell_group(&fit, lP, &fpp, &np);
        if (!na || !nb || !np) continue;
        PrimitivePair *pl, *fl;
        int32_t pc, fc;
        eri_shell_pair_primitives(&pl, &pc, &a, &b, kA, kB, la, lb, 0, 1, 0.0);
        if (pc) eri_shell_pair_hermite(pl, &a, &b, kA, kB, pc, la, lb);
        eri_fit_shell_list(&fl, &fc, &fit, kF, lP, 1);
        eri_fit_shell_hermite(fl, fc, &fit, kF, lP);
        const int o = (2 * la + 1) * (2 * lb + 1) * (2 * lP + 1);
        std::vector<double> blk(static_cast<size_t>(o) * na * nb * np);
        eri_three_centre_shell_triple(blk.data(), fl, pl, &fit, &a, &b, fc, pc, lP, la, lb, 0.0);
        // A block runs over contracted shells (kb, ka, kp) first and components inside, whereas
        // the output runs over whole functions. For the p shells of both orbital atoms and the d
        // fitting shell, mb = 2 and ma = 1 give j = 7 and source 35 + mp; with shell offsets 1, 1
        // and 5, and 9 and 10 functions on a and the fitting atom, the target is (3 * 9 + 2) * 10
        // + 5 + mp = 295 + mp.
        for (int kb = 0; kb < nb; ++kb)
          for (int ka = 0; ka < na; ++ka)
            for (int kp = 0; kp < np; ++kp)
              for (int mb = 0; mb <= 2 * lb; ++mb)
                for (int ma = 0; ma <= 2 * la; ++ma)
                  for (int mp = 0; mp <= 2 * lP; ++mp) {
                    const int j = mb * (2 * la + 1) + ma;
                    const double v = blk[((kb * na + ka) * np + kp) * o + j * (2 * lP + 1) + mp];
                    const int ib = b.shell_offset[fb + kb] + mb, ia = a.shell_offset[fa + ka] + ma,
                              ip = fit.shell_offset[fpp + kp] + mp;
                    out[(ib * a.nfunc + ia) * fit.nfunc + ip] = v;
                  }
        mem_release(fl);
        if (pl) mem_release(pl);
      }
  return out;
}

TEST_F(AtomTriple, EqualsTheShellTriples) {
  auto a = orbital_a(), b = orbital_b(), f = make_basis(fit_shells(), false);
  const int64_t before = pair_test::pool_free();
  Lists l = make_lists(f->block, a->block, b->block, kF);
  std::vector<double> got(b->block.nfunc * a->block.nfunc * f->block.nfunc);
  eri_three_centre_atom_triple(got.data(), l.fit, l.pair, l.count, &f->block, &a->block, &b->block);
  release(l);
  EXPECT_EQ(pair_test::pool_free(), before);
  const std::vector<double> want = shell_triple_reference(f->block, a->block, b->block);
  double largest = 0;
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k], want[k], 1e-13 * (1 + std::fabs(want[k]))) << k;
    largest = std::fmax(largest, std::fabs(want[k]));
  }
  // Two all-zero results would also agree, so at least one integral has to be sizeable.
  EXPECT_GT(largest, 0.1);
}

double weighted_energy(const std::vector<double>& W, const AtomBasis& fit, const AtomBasis& a, const AtomBasis& b) {
  Lists l = make_lists(fit, a, b, kF);
  std::vector<double> I(W.size());
  eri_three_centre_atom_triple(I.data(), l.fit, l.pair, l.count, &fit, &a, &b);
  release(l);
  double E = 0;
  for (size_t k = 0; k < W.size(); ++k) E += W[k] * I[k];
  return E;
}

TEST_F(AtomTriple, ParameterGradientsAgainstDifferences) {
  auto a = orbital_a(), b = orbital_b(), f = make_basis(fit_shells(), false);
  const AtomBasis& F = f->block;
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> uni(-1.0, 1.0);
  std::vector<double> W(b->block.nfunc * a->block.nfunc * F.nfunc);
  for (double& x : W) x = uni(gen);
  std::vector<double> dexp(F.nprim, 0.0), dcoef(F.nprim * F.nshell, 0.0);
  Lists l = make_lists(F, a->block, b->block, kF);
  eri_fit_basis_parameter_gradient(dexp.data(), dcoef.data(), W.data(), l.fit, l.pair, l.count, &F, &a->block,
                                   &b->block);
  release(l);
  // exponents (sorted: 0.45, 0.7, 1.9, 3.5 are primitives 0..3)
  for (int i = 0; i < 4; ++i) {
    // The step is relative: for 1.9 the bases hold 1.900019 and 1.899981, so the difference is
    // divided by 2 h alpha = 3.8e-5. The bases are built with normalise = false, which keeps the
    // coefficients fixed while the exponent moves; otherwise their change would enter the numeric
    // derivative.
    const double h = 1e-5;
    auto fp = make_basis(fit_shells(1 + h, i), false), fm = make_basis(fit_shells(1 - h, i), false);
    const double alpha = F.exponents[i];
    const double numeric = (weighted_energy(W, fp->block, a->block, b->block) -
                            weighted_energy(W, fm->block, a->block, b->block)) / (2 * h * alpha);
    EXPECT_NEAR(dexp[i], numeric, 1e-7 * (1 + std::fabs(numeric))) << "primitive " << i;
    EXPECT_GT(std::fabs(numeric), 1e-4);
  }
  // coefficients: E is linear in the coefficients of each shell
  for (int s = 0; s < F.nshell; ++s) {
    // Keeping only the weights of shell s makes E linear and homogeneous in that shell's
    // coefficients, so the sum of c dE/dc must give back E itself, with no step error. For s = 0
    // the sum is 0.5 dc[4] + 0.6 dc[8], the entries of exponents 0.7 and 1.9. With all weights
    // kept, the sum would give only this shell's share of E.
    std::vector<double> Ws(W.size(), 0.0);
    for (size_t k = 0; k < W.size(); ++k) {
      const int P = static_cast<int>(k % F.nfunc);
      if (P >= F.shell_offset[s] && P < F.shell_offset[s + 1]) Ws[k] = W[k];
    }
    std::vector<double> de(F.nprim, 0.0), dc(F.nprim * F.nshell, 0.0);
    Lists m = make_lists(F, a->block, b->block, kF);
    eri_fit_basis_parameter_gradient(de.data(), dc.data(), Ws.data(), m.fit, m.pair, m.count, &F, &a->block, &b->block);
    release(m);
    double sum = 0;
    for (int i = 0; i < F.nprim; ++i) sum += F.coef1[i * F.nshell + s] * dc[i * F.nshell + s];
    EXPECT_NEAR(sum, weighted_energy(Ws, F, a->block, b->block), 1e-12);
    // the coefficients of other shells stay untouched where they are zero
    for (int i = 0; i < F.nprim; ++i)
      for (int t = 0; t < F.nshell; ++t)
        if (F.coef1[i * F.nshell + t] == 0.0) {
          EXPECT_EQ(dc[i * F.nshell + t], 0.0);
        }
  }
  // an empty pair list leaves everything as it was
  std::vector<double> untouched(F.nprim, 3.0);
  eri_fit_basis_parameter_gradient(untouched.data(), dcoef.data(), W.data(), nullptr, nullptr, 0, &F, &a->block,
                                   &b->block);
  EXPECT_EQ(untouched[0], 3.0);
}

}  // namespace
}  // namespace kelvane
