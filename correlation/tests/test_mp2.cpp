// MP2 energies and gradients on small STO-3G systems: the analytic gradient
// of the relaxed densities against central differences of the energy, the
// unrestricted path on a closed shell, and the response at its limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "correlation/mp2.h"
#include "correlation/products.h"
#include "correlation/transform.h"
#include "integrals/fock/tests/fock_test_support.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using gradient_test::System;
using testing_support::printed;

// The output is the text of the MP2 call alone; the SCF runs before printing is captured.
struct Mp2Run {
  double energy = 0;
  std::string output;
};

// SCF then MP2 at the given geometry; with `gradient` the analytic
// gradient is assembled from "D", "W" and the rewritten list.
Mp2Run mp2_mp2(const std::vector<basis_test::TestAtom>& atoms, int na, int nb, int nc, int restricted,
           std::vector<double>* gradient = nullptr, double threshold = 1e-9) {
  System s;
  s.load(atoms);
  Mp2Run r;
  // The SCF energy goes in through r.energy and comes back as the total with MP2, so the
  // differences taken below are those of the total energy. The MP2 call gets its occupied counts
  // without the frozen core, as na - nc and nb - nc.
  r.energy = s.scf(na, nb, restricted);
  r.output = printed([&] {
    corr_mp2_relaxed("VNNNN", "Ca", "Cb", "ea", "eb", "Fa", "Fb", "Da", "Db", "D", "W", &r.energy, nc, na - nc,
                     nb - nc, s.n, restricted, gradient != nullptr ? 1 : 0, threshold);
  });
  if (gradient != nullptr) {
    const double field[3] = {0, 0, 0};
    // Both calls contribute to the one record "Gradient", so it is read after the second. They
    // need the MP2 call to have run with its gradient flag set, since they contract the densities
    // and the integral list it leaves behind.
    printed([&] {
      jk_one_electron_gradient("Molecule", "Basis", nullptr, "D", "W", "Gradient", field, 1, 1, 0,
                               gradient_test::kThreshold);
      jk_stored_two_electron_gradient("Molecule", "Basis", "VNNNN", "Gradient", 0, s.v_alg,
                                      gradient_test::kThreshold);
    });
    *gradient = gradient_test::get("Gradient", 3 * int64_t(atoms.size()));
  }
  return r;
}

// Central differences for every coordinate, or for the coordinates of the
// last atom only (`last_atom_only`); the sum over atoms vanishes.
void expect_gradient_matches_differences(const std::vector<basis_test::TestAtom>& atoms, int na, int nb, int nc,
                                         int restricted, bool last_atom_only = false) {
  std::vector<double> g;
  mp2_mp2(atoms, na, nb, nc, restricted, &g);
  // The truncation error goes as h squared, about 1e-8, while noise in the energies is divided by
  // 2h. An energy error of 1e-10 becomes 5e-7, still under the tolerance of 2e-6; a much smaller
  // step would lose that margin.
  const double h = 1e-4;
  for (size_t a = last_atom_only ? atoms.size() - 1 : 0; a < atoms.size(); ++a)
    for (int k = 0; k < 3; ++k) {
      // A new copy for each coordinate keeps displacements from adding up. The pointers in c refer
      // into this copy, which goes to +h and then by -2h to -h.
      auto moved = atoms;
      double* c[3] = {&moved[a].x, &moved[a].y, &moved[a].z_coord};
      *c[k] += h;
      const double plus = mp2_mp2(moved, na, nb, nc, restricted).energy;
      *c[k] -= 2 * h;
      const double minus = mp2_mp2(moved, na, nb, nc, restricted).energy;
      EXPECT_NEAR(g[3 * a + k], (plus - minus) / (2 * h), 2e-6) << "atom " << a << " coordinate " << k;
    }
  // Runs over all atoms even with `last_atom_only`, because g comes complete from one analytic
  // run. Atoms that were not displaced are thus still tied to the one that was.
  for (int k = 0; k < 3; ++k) {
    double sum = 0;
    for (size_t a = 0; a < atoms.size(); ++a) sum += g[3 * a + k];
    EXPECT_NEAR(sum, 0.0, 1e-9);
  }
}

TEST(Mp2, ClosedShellGradientMatchesDifferences) {
  // The numbers after the geometry are alpha electrons, beta electrons, frozen core orbitals and
  // the restricted flag.
  expect_gradient_matches_differences(gradient_test::water(), 5, 5, 1, 1);  // oxygen 1s frozen
  expect_gradient_matches_differences(gradient_test::water(), 5, 5, 0, 1, true);  // all electrons
}

TEST(Mp2, UnrestrictedGradientMatchesDifferences) {
  expect_gradient_matches_differences(gradient_test::hydroxyl(), 5, 4, 1, 0);
}

TEST(Mp2, RestrictedOpenShellGradientMatchesDifferences) {
  expect_gradient_matches_differences(gradient_test::hydroxyl(), 5, 4, 1, 1);
  expect_gradient_matches_differences(gradient_test::water(), 6, 4, 1, 1, true);  // triplet: two singly occupied
}

TEST(Mp2, UnrestrictedPathOnClosedShellGivesClosedShellNumbers) {
  std::vector<double> gr, gu;
  const Mp2Run r = mp2_mp2(gradient_test::water(), 5, 5, 1, 1, &gr);
  const Mp2Run u = mp2_mp2(gradient_test::water(), 5, 5, 1, 0, &gu);
  EXPECT_NEAR(r.energy, u.energy, 1e-10);
  for (size_t k = 0; k < gr.size(); ++k) EXPECT_NEAR(gr[k], gu[k], 1e-8) << k;
  // Equal same-spin energies in both block prints.
  for (const std::string* out : {&r.output, &u.output}) {
    const auto aa = out->find(" E2(aa) ="), bb = out->find(" E2(bb) =");
    // Stops before a missing label could turn aa + 9 into a meaningless offset. The label is 9
    // characters long, and the 21 characters after it are compared as printed text.
    ASSERT_NE(aa, std::string::npos);
    EXPECT_EQ(out->substr(aa + 9, 21), out->substr(bb + 9, 21));
  }
}

TEST(Mp2, OpenShellClassesReduceToClosedShellWithoutSinglyOccupiedOrbitals) {
  System s;
  s.load(gradient_test::water());
  s.scf(5, 5, 1);
  const int64_t n = s.n;
  // Both energy routines read this one record, transformed for 4 orbitals after 1 frozen, so a
  // difference between them cannot come from the transformation.
  corr_transform_first_index("Rtest", "VNNNN", "Ca", s.n, 1, 4);
  double E[8];
  // Equal counts of 4 and 4 leave no singly occupied orbital. E[0] is the total and E[1] to E[7]
  // are the classes; the pair kernel used further down fills 7 elements and has no total.
  corr_mp2_energy_restricted_open("Rtest", "Fa", "Fb", "Ca", "ea", E, 1, 4, 4, s.n);
  rec_allocate("Ptest", 8 * n * (n + 1) / 2);
  rec_allocate("Ytest", 8 * n * n);
  MP2Energies closed;
  corr_mp2_energy_restricted("Rtest", "Ca", "ea", "Ptest", "Ytest", &closed, 1, 4, s.n);
  EXPECT_NEAR(E[0], closed.e2, 1e-12);
  EXPECT_NEAR(E[2], closed.e2, 1e-12);  // all of it in ij -> ab
  // Compared with exact zero, not within a tolerance: these classes may not pick up even rounding
  // noise here.
  for (int k : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(E[k], 0.0) << k;
  for (const char* name : {"Ytest", "Ptest", "Rtest"}) rec_free(name);
}

// The relaxed density's dipole against the field derivative of the MP2
// energy (E(F) = E(0) + F . mu + ...); water lies in the xy plane with its
// dipole along y.
// With `open_shell`, restricted open-shell hydroxyl along z instead; nc
// frozen core orbitals.
double mp2_in_field(double f, std::vector<double>* dipole, bool open_shell = false, int nc = 1) {
  System s;
  s.load(open_shell ? gradient_test::hydroxyl() : gradient_test::water());
  double field[3] = {0, 0, 0};
  field[open_shell ? 2 : 1] = f;
  const int na = 5, nb = open_shell ? 4 : 5;
  double moments[9] = {};
  const int64_t np = s.np;
  // Room for nine packed matrices of np elements; the dipole below reads the first three, for x, y
  // and z.
  rec_allocate("Sxyz", 8 * 9 * np);
  // The one-electron records are built with the field before the SCF, so that orbitals and energy
  // respond to it. After s.scf it would be too late for the energy.
  printed([&] {
    intd_stv_records("Molecule", nullptr, "Basis", "S", "H", "T", "Sxyz", nullptr, nullptr, nullptr, nullptr,
                     &s.nuclear, field, moments, 0, gradient_test::kThreshold);
  });
  double energy = s.scf(na, nb, 1);
  // The gradient flag is 0, since the dipole needs no more than the relaxed "D".
  printed([&] {
    corr_mp2_relaxed("VNNNN", "Ca", "Cb", "ea", "eb", "Fa", "Fb", "Da", "Db", "D", "W", &energy, nc, na - nc,
                     nb - nc, s.n, 1, 0, 1e-10);
  });
  if (dipole != nullptr) {
    const std::vector<double> D = gradient_test::get("D", np), r = gradient_test::get("Sxyz", 3 * np);
    dipole->assign(3, 0.0);
    for (int c = 0; c < 3; ++c) {
      // The packed triangle holds an off-diagonal pair once, so the pair counts twice in the
      // trace. The electronic part is then subtracted from the nuclear moment because of the
      // electrons' negative charge.
      double t = 0;
      for (int64_t i = 0, k = 0; i < s.n; ++i)
        for (int64_t j = 0; j <= i; ++j, ++k) t += (i == j ? 1.0 : 2.0) * D[k] * r[c * np + k];
      (*dipole)[c] = moments[c] - t;
    }
  }
  return energy;
}

TEST(Mp2, RelaxedDipoleIsTheFieldDerivative) {
  std::vector<double> mu;
  mp2_in_field(0.0, &mu);
  const double h = 1e-4;
  const double derivative = (mp2_in_field(h, nullptr) - mp2_in_field(-h, nullptr)) / (2 * h);
  // Keeps the next comparison from passing on two zeros.
  EXPECT_GT(std::fabs(mu[1]), 0.1);
  EXPECT_NEAR(mu[1], derivative, 1e-6);
}

TEST(Mp2, OpenShellRelaxedDipoleIsTheFieldDerivative) {
  std::vector<double> mu;
  mp2_in_field(0.0, &mu, true);
  const double h = 1e-4;
  const double derivative = (mp2_in_field(h, nullptr, true) - mp2_in_field(-h, nullptr, true)) / (2 * h);
  EXPECT_GT(std::fabs(mu[2]), 0.1);
  EXPECT_NEAR(mu[2], derivative, 1e-6);
  // The dipole vector is assigned anew in the call, so nothing of the frozen-core result stays in
  // mu.
  mp2_in_field(0.0, &mu, true, 0);  // all electrons
  EXPECT_NEAR(mu[2], (mp2_in_field(h, nullptr, true, 0) - mp2_in_field(-h, nullptr, true, 0)) / (2 * h), 1e-6);
}

TEST(Mp2, OpenShellVanishingDenominatorStopsWithAMessage) {
  fock_test::ensure_runtime();
  testing_support::install_fatal_hook();
  // Three orbitals: doubly, singly, virtual; the virtual level equals the
  // doubly occupied one, so the singles denominator e(i) - e(a) vanishes.
  const int N = 3;
  // One block holds 3 * 3 * 4 / 2 = 18 integrals. With the levels given here e(i) - e(a) is -0.5 +
  // 0.5, exactly zero, so the outcome does not hang on rounding.
  std::vector<double> block(N * N * (N + 1) / 2, 0.1), C(N * N, 0.0), e = {-0.5, -0.2, -0.5}, kappa = {0.0};
  for (int p = 0; p < N; ++p) C[p * N + p] = 1.0;
  double E[7] = {};
  const std::string out = testing_support::fatal_output([&] {
    corr_mp2_pair_energy_kernel_restricted_open(E, block.data(), C.data(), e.data(), kappa.data(), 0, 0, 1, 1, N);
  });
  EXPECT_NE(out.find("restricted open-shell MP2: a vanishing energy denominator in the class i -> a"),
            std::string::npos)
      << out;
  // The stop has to come before a division by zero reaches the accumulated energies.
  for (double x : E) EXPECT_TRUE(std::isfinite(x));
}

// The restricted open-shell correction density on its diagonal is the
// derivative of the energy with respect to the orbital levels, the shift
// derivative that with respect to the singly occupied level shifts, and
// the Lagrangian that with respect to the orbital coefficients at fixed
// levels: hydroxyl (one singly occupied orbital) and triplet water (two).
TEST(Mp2, OpenShellDensityAndLagrangianAreEnergyDerivatives) {
  struct Case {
    std::vector<basis_test::TestAtom> atoms;
    int na, nb;
  };
  for (const Case& c : {Case{gradient_test::hydroxyl(), 5, 4}, Case{gradient_test::water(), 6, 4}}) {
    System s;
    s.load(c.atoms);
    s.scf(c.na, c.nb, 1);
    // Orbitals are ordered frozen, doubly occupied, singly occupied, virtual. Both cases have nd =
    // 3 and s0 = 4; ns is 1 for hydroxyl and 2 for triplet water.
    const int nc = 1, nd = c.nb - nc, ns = c.na - c.nb, n = s.n, nv = n - c.na, s0 = nc + nd;
    // The length of one block, which belongs to one first index: n times the n * (n + 1) / 2
    // packed pairs.
    const int64_t size = int64_t{n} * n * (n + 1) / 2, NN = int64_t{n} * n;
    const std::vector<double> C0 = gradient_test::get("Ca", NN), e0 = gradient_test::get("ea", n);
    // Half the difference of the alpha and beta Fock matrices, as a square. It is made once from
    // the SCF and stays fixed while C is displaced, so the derivatives below are those at a fixed
    // Fock matrix.
    std::vector<double> Fd(NN);
    {
      std::vector<double> fa = gradient_test::get("Fa", s.np), fb = gradient_test::get("Fb", s.np);
      for (int64_t k = 0; k < s.np; ++k) fa[k] = 0.5 * (fa[k] - fb[k]);
      corr_unpack(fa.data(), Fd.data(), n);
    }
    // Blocks, shifts K and exchange rows Fx for the orbitals C.
    struct Reference {
      std::vector<std::vector<double>> blocks;
      std::vector<double> K, Fx;
    };
    // Builds everything that depends on C. The transformation reads its orbitals from the record
    // "Ca", so C is written there first and stays there after the return.
    auto reference = [&](const std::vector<double>& C) {
      Reference r;
      gradient_test::put("Ca", C);
      corr_transform_first_index("Rtest", "VNNNN", "Ca", n, nc, nd + ns);
      r.blocks.assign(nd + ns, std::vector<double>(size));
      for (int i = 0; i < nd + ns; ++i) rec_read("Rtest", 8 * i * size, r.blocks[i].data(), 8 * size);
      // Freed at once because the next call transforms into the same name.
      rec_free("Rtest");
      r.Fx.assign(int64_t{ns} * n, 0.0);
      r.K.assign(ns * ns, 0.0);
      for (int t = 0; t < ns; ++t)
        for (int mu = 0; mu < n; ++mu)
          for (int nu = 0; nu < n; ++nu) r.Fx[t * n + mu] += Fd[mu * n + nu] * C[(s0 + t) * n + nu];
      // K(t, u) is C_t Fd C_u over the singly occupied orbitals. It reuses the rows Fx, which must
      // be complete before this loop.
      for (int t = 0; t < ns; ++t)
        for (int u = 0; u < ns; ++u)
          for (int mu = 0; mu < n; ++mu) r.K[t * ns + u] += C[(s0 + t) * n + mu] * r.Fx[u * n + mu];
      return r;
    };
    // C, e and K are separate arguments so that one can be displaced while the others are held,
    // which makes each difference a partial derivative.
    auto energy = [&](const Reference& r, const std::vector<double>& C, const std::vector<double>& e,
                      const std::vector<double>& K) {
      std::vector<double> kappa(ns);
      // The energy kernel takes the diagonal of K alone, as one level shift for each singly
      // occupied orbital.
      for (int t = 0; t < ns; ++t) kappa[t] = K[t * ns + t];
      double E[7] = {};
      for (int i = 0; i < nd + ns; ++i)
        corr_mp2_pair_energy_kernel_restricted_open(E, r.blocks[i].data(), C.data(), e.data(), kappa.data(), i, nc,
                                                    nd, ns, n);
      return E[0] + E[1] + E[2] + E[3] + E[4] + E[5] + E[6];
    };
    const Reference r0 = reference(C0);
    // The density kernel adds to these for each i, so they start at zero. The extra element keeps
    // T1 from being empty when nd * nv is 0.
    std::vector<double> Dc(s.np, 0.0), Y(NN, 0.0), lambda(n, 0.0), T1(int64_t{nd} * nv + 1, 0.0);
    for (int i = 0; i < nd + ns; ++i)
      corr_mp2_pair_density_kernel_restricted_open(Dc.data(), Y.data(), lambda.data(), T1.data(), nullptr,
                                                   r0.blocks[i].data(), C0.data(), e0.data(), r0.K.data(),
                                                   r0.Fx.data(), i, nc, nd, ns, n);
    const double h = 1e-5;
    // Frozen orbitals are left out and checked for exact zero further down. The packed diagonal p
    // * (p + 1) / 2 + p equals p * (p + 3) / 2, which is entry 14 for p = 4.
    for (int p = nc; p < n; ++p) {
      std::vector<double> e = e0;
      e[p] = e0[p] + h;
      const double plus = energy(r0, C0, e, r0.K);
      e[p] = e0[p] - h;
      const double minus = energy(r0, C0, e, r0.K);
      EXPECT_NEAR(Dc[int64_t{p} * (p + 3) / 2], (plus - minus) / (2 * h), 1e-9) << "orbital " << p;
    }
    for (int t = 0; t < ns; ++t) {
      std::vector<double> k = r0.K;
      k[t * ns + t] += h;
      const double plus = energy(r0, C0, e0, k);
      k[t * ns + t] -= 2 * h;
      const double minus = energy(r0, C0, e0, k);
      // The derivative is stored by orbital index, so shift t is found at s0 + t, not at t.
      EXPECT_NEAR(lambda[s0 + t], (plus - minus) / (2 * h), 1e-9) << "shift " << t;
    }
    EXPECT_GT(std::fabs(lambda[s0]), 1e-6);
    for (int p = 0; p < nc; ++p) EXPECT_EQ(Dc[int64_t{p} * (p + 3) / 2], 0.0);
    double largest = 0;
    for (int p = 0; p < n; ++p)
      for (int mu = 0; mu < n; ++mu) {
        // Blocks and K are rebuilt from the displaced orbitals while e0 is kept, so Y has to
        // contain the change of the shifts as well as that of the integrals. Frozen and virtual
        // orbitals are displaced too.
        std::vector<double> C = C0;
        C[p * n + mu] = C0[p * n + mu] + h;
        const Reference rp = reference(C);
        const double plus = energy(rp, C, e0, rp.K);
        C[p * n + mu] = C0[p * n + mu] - h;
        const Reference rm = reference(C);
        const double minus = energy(rm, C, e0, rm.K);
        EXPECT_NEAR(Y[p * n + mu], (plus - minus) / (2 * h), 1e-8) << "orbital " << p << " function " << mu;
        largest = std::max(largest, std::fabs(Y[p * n + mu]));
      }
    EXPECT_GT(largest, 1e-3);
    // The last displaced orbitals are still in the record, so the SCF ones are put back.
    gradient_test::put("Ca", C0);
  }
}

// Equal levels of a doubly and a singly occupied orbital leave the
// restricted open-shell response undefined: a message, no inf or NaN.
TEST(Mp2, OpenShellResponseWithAVanishingGapStopsWithAMessage) {
  System s;
  s.load(gradient_test::hydroxyl());
  s.scf(5, 4, 1);
  const int64_t n = s.n;
  std::vector<double> e = gradient_test::get("ea", n);
  // One frozen and three further doubly occupied orbitals fill 0 to 3, so 4 is the singly occupied
  // one. Copying the level makes the gap exactly zero.
  e[4] = e[3];
  gradient_test::put("ea", e);
  for (const char* name : {"Da0", "Db0"}) rec_allocate(name, 8 * s.np);
  rec_allocate("Ytest", 8 * n * n);
  rec_allocate("Ltest", 8 * n);
  // Starts from finite values, so an inf or NaN found in "D" afterwards must come from the
  // response call.
  gradient_test::put("D", std::vector<double>(s.np, 0.0));
  testing_support::install_fatal_hook();
  const std::string out = testing_support::fatal_output([&] {
    corr_mp2_zvector_restricted_open("Da0", "Db0", "Da", "Db", "D", "W", "Ca", "ea", "Fa", "Fb", "Ytest", "Ltest",
                                     "VNNNN", 1, 4, 3, s.n, 1e-9);
  });
  EXPECT_NE(out.find("a vanishing orbital energy difference between a doubly and a singly occupied orbital"),
            std::string::npos)
      << out;
  for (double x : gradient_test::get("D", s.np)) EXPECT_TRUE(std::isfinite(x));
  // The stopped call may leave its tmp records behind, so whatever exists of them is freed here
  // with the test's own.
  for (const char* name : {"tmp.Zb", "tmp.Za", "tmp.Xb", "tmp.Xa", "Ltest", "Ytest", "Db0", "Da0"})
    if (rec_exists(name) != 0) rec_free(name);
}

TEST(Mp2, ResponseAtItsLimitPrintsItsLinesAndOneWarning) {
  // A threshold of 0 keeps the response from converging early, so it runs to its limit. Its lines
  // are numbered from 0, and the last of the 32 reads 31.
  const Mp2Run r = mp2_mp2(gradient_test::water(), 5, 5, 1, 1, nullptr, 0.0);
  int iterations = 0, warnings = 0;
  // The ++at steps one character past a hit, so that find does not return the same one again.
  for (size_t at = 0; (at = r.output.find(" iter ", at)) != std::string::npos; ++at) ++iterations;
  for (size_t at = 0; (at = r.output.find("warning", at)) != std::string::npos; ++at) ++warnings;
  EXPECT_EQ(iterations, 32);
  EXPECT_EQ(warnings, 1);
  EXPECT_NE(r.output.find(" iter 31: g ="), std::string::npos);
  // The restricted open-shell response stops after 48.
  const Mp2Run o = mp2_mp2(gradient_test::hydroxyl(), 5, 4, 1, 1, nullptr, 0.0);
  iterations = warnings = 0;
  for (size_t at = 0; (at = o.output.find(" iter ", at)) != std::string::npos; ++at) ++iterations;
  for (size_t at = 0; (at = o.output.find("warning", at)) != std::string::npos; ++at) ++warnings;
  EXPECT_EQ(iterations, 48);
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace kelvane
