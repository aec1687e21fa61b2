// NDDO matrix elements from the Gaussian expansions: closed forms for
// one-primitive s functions, symmetry and masks of the supermatrix, gradient
// contractions against central differences, translation invariance and the
// long-range coefficients.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "nddo/tests/angular_test_util.h"
#include "nddo/tests/nddo_species_util.h"

namespace kelvane {
namespace {

using angular_test::ensure_pool;
using namespace species_test;

// Checks the Gaussian matrix elements against closed forms, finite differences and one another.
// Small species from make_species or the fixture feed the block routines, and the matrix routines
// are then compared with those blocks or contracted with random weights to test their gradients.
// Matrices are packed lower triangles with the o sets of all atoms first and the v sets after
// them, an order that every index calculation here relies on. Tests of two-electron integrals and
// potentials call ensure_pool before the first integral. These coordinates put the three atoms in
// general positions, off any common axis.
std::vector<double> coordinates3() { return {0.1, -0.2, 0.3, 1.2, 0.4, -0.5, -0.6, 1.1, 0.9}; }

TEST(NddoMatrixElements, OnePrimitiveClosedForms) {
  ensure_pool();
  const double a = 0.7, b = 1.9;
  // The leading 0 and -1 are the highest l of the o and v sets: a single s function and no v set
  // at all.
  auto A = make_species({0, -1, {{a}}, {{1.0}}, {{0.0}}, {1}});
  auto B = make_species({0, -1, {{b}}, {{1.0}}, {{0.0}}, {1}});
  EXPECT_NEAR(A->co[0][0], std::pow(2 * a / M_PI, 0.75), 1e-15);
  const double CA[3] = {0.2, -0.1, 0.4}, CB[3] = {0.9, 0.5, -0.6};
  // The differences are 0.7, 0.6 and 1.0, so R2 is 1.85.
  const double R2 = 0.49 + 0.36 + 1.0, mu = a * b / (a + b);
  const double S = std::pow(2 * std::sqrt(a * b) / (a + b), 1.5) * std::exp(-mu * R2);
  double s = 0.0, t = 0.0;
  nddo_overlap_block(&s, CA, CB, A.get(), B.get(), 0, 0, 0);
  nddo_kinetic_block(&t, CA, CB, A.get(), B.get(), 0, 0, 0);
  EXPECT_NEAR(s, S, 1e-13);
  EXPECT_NEAR(t, mu * (3.0 - 2.0 * mu * R2) * S, 1e-13);
  // (aa|bb) of normalised s functions: 2 pi^(5/2) / (p q sqrt(p + q)) F0 times
  // the norms; here p = 2a, q = 2b, the Gaussian products centred on A and B.
  const double p = 2 * a, q = 2 * b, T = p * q / (p + q) * R2;
  // This closed form divides by T, so it needs separated centres; at T = 0 it would be 0 / 0.
  const double F0 = 0.5 * std::sqrt(M_PI / T) * std::erf(std::sqrt(T));
  const double N4 = std::pow(2 * a / M_PI, 1.5) * std::pow(2 * b / M_PI, 1.5);
  const double want = N4 * 2.0 * std::pow(M_PI, 2.5) / (p * q * std::sqrt(p + q)) * F0;
  double g = 0.0;
  nddo_two_electron_block(&g, CA, CA, CB, CB, A.get(), A.get(), B.get(), B.get(), 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_NEAR(g, want, 1e-13);
  // Far apart the pair of unit charges repels as 1/R.
  const double far[3] = {0.2, -0.1, 30.4};
  nddo_two_electron_block(&g, CA, CA, far, far, A.get(), A.get(), B.get(), B.get(), 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_NEAR(g, 1.0 / 30.0, 1e-12);
}

TEST(NddoMatrixElements, SetUpCountsAndOccupations) {
  ensure_pool();
  Fixture f;
  // A zero-filled image holds only what the test writes (pages stay untouched).
  std::unique_ptr<NddoData, decltype(&std::free)> data(static_cast<NddoData*>(std::calloc(1, sizeof(NddoData))),
                                                       &std::free);
  // The index must be set to -1 explicitly, because the zeros from calloc would map every element
  // to species 0.
  for (int32_t z = 0; z <= kNddoMaxAtomicNumber; ++z) data->species_index[z] = -1;
  data->nspecies = 2;
  // The species are copied into the image, so the pointers returned later refer to data and not to
  // the fixture.
  std::memcpy(&data->species[0], f.X.get(), sizeof(NddoSpecies));
  std::memcpy(&data->species[1], f.Y.get(), sizeof(NddoSpecies));
  data->species_index[8] = 0;
  data->species_index[1] = 1;
  const int32_t Z[3] = {8, 1, 1};
  const NddoSpecies* sp[3];
  int32_t el[3], oo[4], no[3], vo[4], nv[3], tel = -1, tno = -1, tnv = -1;
  int64_t pairs = -1;
  nddo_set_up_atoms(sp, data.get(), Z, el, oo, no, vo, nv, &tel, &tno, &tnv, &pairs, 3);
  // X brings 6 electrons and each Y one, so the total is 8; the o sets give 4 + 1 + 1 = 6
  // functions and the v sets 9 + 1 + 1 = 11.
  EXPECT_EQ(tel, 8);
  EXPECT_EQ(tno, 6);
  EXPECT_EQ(tnv, 11);
  // The pairs are those of o functions on the same atom: 4 x 5 / 2 = 10 for X and 1 for each Y.
  EXPECT_EQ(pairs, 10 + 1 + 1);
  // The offset array has one entry more than there are atoms, and the last one holds the total.
  // The caller must therefore provide four entries for three atoms.
  EXPECT_EQ(oo[3], 6);
  EXPECT_EQ(vo[1], 9);
  EXPECT_EQ(sp[2], &data->species[1]);
  // Outputs that are not wanted may be null. With no atoms the totals are zero and the offset
  // array still receives its closing entry.
  nddo_set_up_atoms(sp, data.get(), Z, nullptr, oo, nullptr, nullptr, nullptr, &tel, &tno, nullptr, nullptr, 0);
  EXPECT_EQ(tel, 0);
  EXPECT_EQ(tno, 0);
  EXPECT_EQ(oo[0], 0);
  double occ[4];
  nddo_atom_function_occupations(occ, f.X.get());
  EXPECT_EQ(occ[0], 2.0);
  // The four p electrons are spread evenly over the three p functions, which keeps the atom
  // spherical.
  EXPECT_NEAR(occ[1], 4.0 / 3.0, 1e-15);
  EXPECT_NEAR(occ[3], 4.0 / 3.0, 1e-15);
}

TEST(NddoMatrixElements, FunctionValuesAndTheirDerivatives) {
  Fixture f;
  const double centre[3] = {0.3, -0.4, 0.2}, point[3] = {0.9, 0.1, -0.3}, h = 1e-4;
  // The values per function are 1, 4 or 10 for derivative order 0, 1 or 2: the value, then x, y,
  // z, then xx, yy, zz, xy, xz, yz. Nine v functions give 9, 36 and 90.
  double v0[9], v1[36], v2[90], p[9], m[9], gp[36], gm[36];
  nddo_eval_atom_functions(v0, point, centre, f.X.get(), 1, 0);
  nddo_eval_atom_functions(v1, point, centre, f.X.get(), 1, 1);
  nddo_eval_atom_functions(v2, point, centre, f.X.get(), 1, 2);
  for (int32_t k = 0; k < 9; ++k) {
    EXPECT_EQ(v1[4 * k], v0[k]);
    EXPECT_EQ(v2[10 * k], v0[k]);
  }
  for (int32_t x = 0; x < 3; ++x) {
    double a[3] = {point[0], point[1], point[2]}, b[3] = {point[0], point[1], point[2]};
    a[x] += h;
    b[x] -= h;
    nddo_eval_atom_functions(p, a, centre, f.X.get(), 1, 0);
    nddo_eval_atom_functions(m, b, centre, f.X.get(), 1, 0);
    nddo_eval_atom_functions(gp, a, centre, f.X.get(), 1, 1);
    nddo_eval_atom_functions(gm, b, centre, f.X.get(), 1, 1);
    for (int32_t k = 0; k < 9; ++k) {
      EXPECT_NEAR((p[k] - m[k]) / (2 * h), v1[4 * k + 1 + x], 1e-8);
      // Second derivatives: the diagonal (4 + x) and the mixed ones.
      EXPECT_NEAR((gp[4 * k + 1 + x] - gm[4 * k + 1 + x]) / (2 * h), v2[10 * k + 4 + x], 1e-7);
      // Going round cyclically, x = 0, 1, 2 pairs with y = 1, 2, 0, so xy, yz and xz at slots 7, 9
      // and 8 are each tested once.
      const int32_t y = (x + 1) % 3, lo = std::min(x, y), hi = std::max(x, y);
      const int32_t mixed = lo == 0 ? (hi == 1 ? 7 : 8) : 9;
      EXPECT_NEAR((gp[4 * k + 1 + y] - gm[4 * k + 1 + y]) / (2 * h), v2[10 * k + mixed], 1e-7);
    }
  }
  // No v set: nothing written.
  double untouched = 42.0;
  // The flag asks for the v set, which this species lacks, so the output must keep its old
  // contents.
  nddo_eval_atom_functions(&untouched, point, centre, make_species({0, -1, {{1.0}}, {{1.0}}, {{0.0}}, {1}}).get(),
                           1, 0);
  EXPECT_EQ(untouched, 42.0);
}

// Packed matrices over o (and v) functions of the three-atom fixture.
struct Molecule {
  // The pointers in sp refer to species owned by f, so f has to live as long as they are used.
  Fixture f;
  const NddoSpecies* sp[3];
  std::vector<double> xyz = coordinates3();
  Molecule() {
    sp[0] = f.X.get();
    sp[1] = f.Y.get();
    sp[2] = f.X.get();
  }
  // The o sets of all atoms come first and then the v sets, giving 9 functions without v and 28
  // with it.
  int32_t n(int32_t with_v) const { return with_v ? 4 + 1 + 4 + 9 + 1 + 9 : 4 + 1 + 4; }
};

TEST(NddoMatrixElements, OneElectronMatricesAndGradients) {
  ensure_pool();
  Molecule mol;
  for (int32_t with_v = 0; with_v < 2; ++with_v) {
    const int32_t n = mol.n(with_v);
    const int64_t np = int64_t{n} * (n + 1) / 2;
    std::vector<double> S(np), T(np), S0(np);
    nddo_overlap_matrix(S.data(), mol.xyz.data(), mol.sp, 3, with_v);
    nddo_kinetic_matrix(T.data(), mol.xyz.data(), mol.sp, 3, with_v);
    // The o block is the leading part of the matrix with v functions.
    nddo_overlap_matrix(S0.data(), mol.xyz.data(), mol.sp, 3, 0);
    // The o functions occupy rows 0 to 8, so their packed part is the first 9 x 10 / 2 = 45
    // elements. The comparison is exact, since adding v functions must not alter how the o part is
    // computed.
    for (int64_t i = 0; i < 45; ++i) EXPECT_EQ(S[i], S0[i]);
    // One-centre o-v block: zero between different l; translation moves nothing.
    std::vector<double> moved = mol.xyz, S2(np);
    // All atoms get the same shift of 0.7 in x and -0.3 in y and z, so their relative positions
    // are unchanged.
    for (size_t i = 0; i < moved.size(); ++i) moved[i] += (i % 3 == 0 ? 0.7 : -0.3);
    nddo_overlap_matrix(S2.data(), moved.data(), mol.sp, 3, with_v);
    for (int64_t i = 0; i < np; ++i) EXPECT_NEAR(S2[i], S[i], 1e-14);
    // Gradients of sum W S and sum D T against central differences.
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> W(np);
    for (double& x : W) x = u(rng);
    std::vector<double> gS(9, 0.0), gT(9, 0.0);
    nddo_overlap_gradient(W.data(), gS.data(), mol.xyz.data(), mol.sp, 3, with_v);
    nddo_kinetic_gradient(W.data(), gT.data(), mol.xyz.data(), mol.sp, 3, with_v);
    auto full_trace = [&](const std::vector<double>& M) {
      double s = 0.0;
      for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j <= i; ++j) s += (i == j ? 1.0 : 2.0) * W[i * (i + 1) / 2 + j] * M[i * (i + 1) / 2 + j];
      return s;
    };
    std::vector<double> Mt(np);
    auto traced = [&](bool kinetic) {
      // The inner lambda outlives the call of traced, so kinetic must be captured by value. Both
      // variants write to the shared scratch matrix Mt.
      return [&, kinetic](const std::vector<double>& x) {
        if (kinetic)
          nddo_kinetic_matrix(Mt.data(), x.data(), mol.sp, 3, with_v);
        else
          nddo_overlap_matrix(Mt.data(), x.data(), mol.sp, 3, with_v);
        return full_trace(Mt);
      };
    };
    for (int32_t c = 0; c < 9; ++c) {
      EXPECT_NEAR(derivative4(traced(false), mol.xyz, c, 1e-3), gS[c], 1e-8);
      EXPECT_NEAR(derivative4(traced(true), mol.xyz, c, 1e-3), gT[c], 1e-8);
    }
    // Electronic multipoles with all blocks: minus the traces with the
    // dipole matrices.
    std::vector<double> M(3 * np), mp(9, 0.0);
    nddo_dipole_matrices(M.data(), mol.xyz.data(), mol.sp, 3, with_v);
    nddo_electronic_multipoles(W.data(), mp.data(), mol.xyz.data(), mol.sp, 3, with_v, 1);
    for (int32_t x = 0; x < 3; ++x) {
      // The dipole matrices follow one another, np elements for each axis. Electrons carry
      // negative charge, hence the minus sign in the comparison.
      const std::vector<double> Mx(M.begin() + x * np, M.begin() + (x + 1) * np);
      EXPECT_NEAR(mp[x], -full_trace(Mx), 1e-12);
    }
  }
  // One atom moved along x: the x dipole matrix is x0 S plus the matrix at the origin.
  const NddoSpecies* one[1] = {mol.sp[0]};
  const double at0[3] = {0.0, 0.0, 0.0}, at1[3] = {0.8, 0.0, 0.0};
  // One X atom has 4 + 9 = 13 functions, so a packed matrix has 13 x 14 / 2 = 91 elements.
  std::vector<double> D0(3 * 91), D1(3 * 91), S1(91);
  nddo_dipole_matrices(D0.data(), at0, one, 1, 1);
  nddo_dipole_matrices(D1.data(), at1, one, 1, 1);
  nddo_overlap_matrix(S1.data(), at1, one, 1, 1);
  for (int32_t i = 0; i < 91; ++i) EXPECT_NEAR(D1[i], 0.8 * S1[i] + D0[i], 1e-14);
}

TEST(NddoMatrixElements, NuclearTerms) {
  Molecule mol;
  double E = 0.0, g[9], mp[9];
  const double field[3] = {0.01, -0.02, 0.03};
  nddo_nuclear_energy(&E, mol.xyz.data(), field, mol.sp, 3);
  nddo_nuclear_multipoles_gradient(g, mp, mol.xyz.data(), mol.sp, 3);
  const double h = 1e-5;
  // The displaced energies pass no field, so the gradient has to be that of the repulsion between
  // the nuclei alone.
  for (int32_t c = 0; c < 9; ++c) {
    std::vector<double> p = mol.xyz, m = mol.xyz;
    p[c] += h;
    m[c] -= h;
    double Ep, Em;
    nddo_nuclear_energy(&Ep, p.data(), nullptr, mol.sp, 3);
    nddo_nuclear_energy(&Em, m.data(), nullptr, mol.sp, 3);
    EXPECT_NEAR((Ep - Em) / (2 * h), g[c], 1e-7);
  }
  // The charges are the valence ones, 6 for X and 1 for Y, which gives 0.6 + 1.2 - 3.6 = -1.8.
  EXPECT_NEAR(mp[0], 6 * 0.1 + 1 * 1.2 + 6 * -0.6, 1e-14);
  double E1 = 0.0;
  nddo_nuclear_energy(&E1, mol.xyz.data(), nullptr, mol.sp, 1);
  // A single atom has no partner, so the energy without a field is exactly zero.
  EXPECT_EQ(E1, 0.0);
}

TEST(NddoMatrixElements, SupermatrixSymmetryMasksAndGradient) {
  ensure_pool();
  Molecule mol;
  const int32_t n = mol.n(1);
  // Packing is applied twice: 28 functions give 406 pairs, and these give 406 x 407 / 2 = 82621
  // elements.
  const int64_t n2 = int64_t{n} * (n + 1) / 2, size = n2 * (n2 + 1) / 2;
  std::vector<double> G(size), G1(size), Go(int64_t{45} * 46 / 2);
  // The last argument is the highest number of v functions in an element; 4 admits all elements
  // and 0 leaves just the o functions.
  nddo_two_electron_supermatrix(G.data(), mol.xyz.data(), mol.sp, 3, 4);
  nddo_two_electron_supermatrix(G1.data(), mol.xyz.data(), mol.sp, 3, 1);
  nddo_two_electron_supermatrix(Go.data(), mol.xyz.data(), mol.sp, 3, 0);
  // The order of the arguments does not matter, so the same function packs two functions into a
  // pair and two pairs into an element.
  auto pk = [](int64_t x, int64_t y) { return x >= y ? x * (x + 1) / 2 + y : y * (y + 1) / 2 + x; };
  // Elements against direct quartet blocks of the functions' sets, and the
  // masks: at most one v function for max_v = 1; the o part equals Go.
  const int32_t natom = 3;
  // These tables turn a function number into its set and its place in that set. Sets 0 to 2 are
  // the o sets of the atoms and 3 to 5 their v sets, so s % natom is the atom.
  std::vector<int32_t> set_of(n), index_in(n);
  {
    int32_t f = 0;
    for (int32_t s = 0; s < 2 * natom; ++s) {
      const NddoSpecies* sp = mol.sp[s % natom];
      const int32_t ns = s < natom ? sp->no : sp->nv;
      for (int32_t k = 0; k < ns; ++k, ++f) {
        set_of[f] = s;
        index_in[f] = k;
      }
    }
  }
  std::mt19937 rng(5);
  std::uniform_int_distribution<int32_t> pick(0, n - 1);
  std::vector<double> block(16 * 16 * 16 * 16);
  for (int trial = 0; trial < 60; ++trial) {
    const int32_t f[4] = {pick(rng), pick(rng), pick(rng), pick(rng)};
    int32_t s[4], nv = 0;
    for (int k = 0; k < 4; ++k) {
      s[k] = set_of[f[k]];
      nv += s[k] >= natom;
    }
    auto atom = [&](int k) { return s[k] % natom; };
    auto isv = [&](int k) { return int32_t{s[k] >= natom}; };
    nddo_two_electron_block(block.data(), &mol.xyz[3 * atom(0)], &mol.xyz[3 * atom(1)], &mol.xyz[3 * atom(2)],
                            &mol.xyz[3 * atom(3)], mol.sp[atom(0)], mol.sp[atom(1)], mol.sp[atom(2)], mol.sp[atom(3)],
                            isv(0), isv(1), isv(2), isv(3), 0, 0, 0, 0, 0);
    auto ns = [&](int k) { return isv(k) ? mol.sp[atom(k)]->nv : mol.sp[atom(k)]->no; };
    // In a quartet block the first index runs fastest, so f[3] is the outermost factor. The
    // scaling uses the sizes of the sets actually picked, not the block's capacity.
    const double want = block[((int64_t{index_in[f[3]]} * ns(2) + index_in[f[2]]) * ns(1) + index_in[f[1]]) * ns(0) +
                              index_in[f[0]]];
    const int64_t e = pk(pk(f[0], f[1]), pk(f[2], f[3]));
    EXPECT_NEAR(G[e], want, 1e-13);
    // An element above the limit must be exactly zero, and one within it must equal the
    // unrestricted value bit for bit.
    EXPECT_EQ(G1[e], nv > 1 ? 0.0 : G[e]);
    if (nv == 0) {
      // The o functions come first in both packings, so the same index e is valid in the smaller
      // array.
      EXPECT_EQ(Go[e], G[e]);
    }
  }
  // Gradient of sum P (pq|rs) over all ordered quadruples, against central
  // differences of the supermatrix (o and v functions, max_v = 2).
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> P(size);
  for (double& x : P) x = u(rng);
  auto weighted = [&](const std::vector<double>& M) {
    double sum = 0.0;
    for (int64_t a = 0; a < n2; ++a)
      for (int64_t b = 0; b <= a; ++b) {
        // Multiplicity of the stored element among the ordered quadruples.
        auto pair_mult = [&](int64_t x) {
          // Inverts the triangular index: x = 4 gives i = 2 and j = 4 - 3 = 1, two different
          // functions, so the pair counts twice.
          const int64_t i = static_cast<int64_t>((std::sqrt(8.0 * x + 1) - 1) / 2);
          const int64_t j = x - i * (i + 1) / 2;
          return i == j ? 1.0 : 2.0;
        };
        // An element with two mixed, unequal pairs stands for 2 x 2 x 2 = 8 ordered quadruples,
        // while (pp|pp) stands for one.
        const double m = pair_mult(a) * pair_mult(b) * (a == b ? 1.0 : 2.0);
        sum += m * P[a * (a + 1) / 2 + b] * M[a * (a + 1) / 2 + b];
      }
    return sum;
  };
  std::vector<double> grad(9, 0.0);
  nddo_two_electron_gradient(P.data(), grad.data(), mol.xyz.data(), mol.sp, 3, 2);
  double translation[3] = {0, 0, 0};
  std::vector<double> Gx(size);
  auto energy = [&](const std::vector<double>& x) {
    // The limit of two v functions must be the same as in the gradient call above; otherwise the
    // differences would include elements the gradient leaves out.
    nddo_two_electron_supermatrix(Gx.data(), x.data(), mol.sp, 3, 2);
    return weighted(Gx);
  };
  for (int32_t c = 0; c < 9; ++c) {
    // Each difference needs complete supermatrices, so just coordinates 0, 4 and 8 are tested, one
    // for each atom and each axis. The sums over atoms below constrain the others.
    if (c % 4 == 0) {
      EXPECT_NEAR(derivative4(energy, mol.xyz, c, 1e-3), grad[c], 1e-8) << c;
    }
    translation[c % 3] += grad[c];
  }
  for (double t : translation) EXPECT_NEAR(t, 0.0, 1e-10);
  // One atom: nothing added.
  std::vector<double> g1(3, 0.0);
  // Integrals with all functions on one atom do not change when it moves, so the zero passed in
  // must remain.
  nddo_two_electron_gradient(P.data(), g1.data(), mol.xyz.data(), mol.sp, 1, 4);
  EXPECT_EQ(g1[0], 0.0);
}

TEST(NddoMatrixElements, RestrictedQuartetsAndLongRange) {
  ensure_pool();
  Fixture f;
  const double A[3] = {0.1, 0.2, -0.3}, B[3] = {0.4, -0.5, 1.6};
  const int32_t n = 4;  // X's o set
  std::vector<double> full(n * n * n * n), part(n * n * n * n);
  nddo_two_electron_block(full.data(), A, A, B, B, f.X.get(), f.X.get(), f.X.get(), f.X.get(), 0, 0, 0, 0, 0, 0, 0,
                          0, 0);
  // The two ones restrict the bra and the ket to function pairs of the same shell; elements with
  // mixed shells must come out as exact zeros.
  nddo_two_electron_block(part.data(), A, A, B, B, f.X.get(), f.X.get(), f.X.get(), f.X.get(), 0, 0, 0, 0, 0, 1, 1,
                          0, 0);
  // Function 0 is the s shell and functions 1 to 3 are the p shell.
  auto shell = [](int32_t i) { return i == 0 ? 0 : 1; };
  for (int32_t d = 0; d < n; ++d)
    for (int32_t c = 0; c < n; ++c)
      for (int32_t b = 0; b < n; ++b)
        for (int32_t a = 0; a < n; ++a) {
          const int32_t e = ((d * n + c) * n + b) * n + a;
          EXPECT_EQ(part[e], shell(a) == shell(b) && shell(c) == shell(d) ? full[e] : 0.0);
        }
  // Long range: at 40 bohr along z the expansion reproduces the integrals of
  // the o sets of X (on A, +z) and Y (on B).
  const int32_t h = 1 + 1 + 0 + 0 + 1;
  std::vector<double> coef(4 * 4 * 1 * 1 * h);
  nddo_pair_multipole_coefficients(coef.data(), f.X.get(), f.Y.get(), 0, 0, 0, 0);
  const double R = 40.0, CA[3] = {0.0, 0.0, R}, CB[3] = {0.0, 0.0, 0.0};
  std::vector<double> exact(16);
  nddo_two_electron_block(exact.data(), CA, CA, CB, CB, f.X.get(), f.X.get(), f.Y.get(), f.Y.get(), 0, 0, 0, 0, 0, 0,
                          0, 0, 0);
  for (int32_t pq = 0; pq < 16; ++pq) {
    double s = 0.0;
    // The coefficients of one function pair lie together, and slot k belongs to the power k + 1.
    for (int32_t k = 0; k < h; ++k) s += coef[pq * h + k] / std::pow(R, k + 1);
    EXPECT_NEAR(s, exact[pq], 1e-9) << pq;
  }
  // s shells only: slot 0 is the product of the two density integrals.
  std::vector<double> sX(16), sY(1);
  nddo_overlap_block(sX.data(), CA, CA, f.X.get(), f.X.get(), 0, 0, 0);
  nddo_overlap_block(sY.data(), CB, CB, f.Y.get(), f.Y.get(), 0, 0, 0);
  std::vector<double> cs(4 * 4 * h);
  nddo_pair_multipole_coefficients(cs.data(), f.X.get(), f.Y.get(), 0, 0, 0, 0);
  // The 1/R term is the interaction of total charges, and the charge of a function pair is its
  // overlap integral.
  EXPECT_NEAR(cs[0], sX[0] * sY[0], 1e-13);
}

// A species with an explicit 1s core over its s exponents.
std::unique_ptr<NddoSpecies> core_species() {
  auto s = make_species({1, 1, {{0.4, 1.3, 5.0}, {0.35, 1.1}}, {{0.3, 0.5, 0.3}, {0.6, 0.5}},
                         {{-0.4, 0.2, 0.9}, {0.3, -0.8}}, {2, 4}});
  // These fields declare one core function with l = 0 holding two electrons, in addition to the 2
  // + 4 valence electrons given above.
  s->lcore = 0;
  s->nc[0] = 1;
  s->ncore = 1;
  s->ncore_el = 2;
  // A normalised core function.
  const double c[3] = {0.05, 0.3, 0.8};
  const double* e = s->exponent[0];
  double norm = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) norm += c[i] * c[j] * std::pow(2 * std::sqrt(e[i] * e[j]) / (e[i] + e[j]), 1.5);
  // The stored coefficients include the norm of each primitive, and dividing by the root of the
  // norm gives the contracted function unit length.
  for (int k = 0; k < 3; ++k) s->cc[0][0][k] = primitive_norm(e[k], 0) * c[k] / std::sqrt(norm);
  s->ec[0][0] = -20.0;
  return s;
}

using PotentialTerm = void (*)(double*, const double*, const double*, const double*, const NddoSpecies*,
                               const NddoSpecies*, const NddoSpecies*, int32_t, int32_t, int32_t);

TEST(NddoMatrixElements, AttractionClosedFormAndPotentialDerivatives) {
  ensure_pool();
  const double a = 0.7, b = 1.9;
  auto A = make_species({0, -1, {{a}}, {{1.0}}, {{0.0}}, {3}});
  auto B = make_species({0, -1, {{b}}, {{1.0}}, {{0.0}}, {1}});
  const double CA[3] = {0.2, -0.1, 0.4}, CB[3] = {0.9, 0.5, -0.6}, CC[3] = {-0.3, 0.8, 0.1};
  const double p = a + b, R2 = 0.49 + 0.36 + 1.0;
  const double S = std::pow(2 * std::sqrt(a * b) / p, 1.5) * std::exp(-a * b / p * R2);
  double P[3], d2 = 0.0;
  for (int k = 0; k < 3; ++k) {
    P[k] = (a * CA[k] + b * CB[k]) / p;
    d2 += (P[k] - CC[k]) * (P[k] - CC[k]);
  }
  // Species A also serves as the attracting atom at CC, and its three electrons give it the charge
  // 3 used here.
  const double want = -3.0 * S * std::erf(std::sqrt(p * d2)) / std::sqrt(d2);
  double v = 0.0;
  nddo_nuclear_attraction_block(&v, CA, CB, CC, A.get(), B.get(), A.get(), 0, 0, 0);
  EXPECT_NEAR(v, want, 1e-13);

  // Every term: derivative blocks against differences in A and B, and the
  // sum of the six blocks against the difference in C.
  Fixture f;
  auto K = core_species();
  const PotentialTerm terms[] = {nddo_nuclear_attraction_block, nddo_core_coulomb_block, nddo_core_exchange_block,
                                 nddo_core_projector_block};
  const double h = 1e-4;
  for (int32_t t = 0; t < 4; ++t)
    for (int32_t va = 0; va < 2; ++va) {
      const NddoSpecies *sa = f.X.get(), *sb = K.get(), *sc = K.get();
      // Taking K as second and third species gives the core terms a core function to act on; X has
      // no core data set here and could not serve as the third atom for them.
      const int32_t nA = va ? sa->nv : sa->no, nB = sb->nv, size = nA * nB;
      std::vector<double> d(6 * size), pl(size), mi(size);
      // With derivatives requested the output is six blocks, three for A followed by three for B,
      // each as large as the value block.
      terms[t](d.data(), CA, CB, CC, sa, sb, sc, va, 1, 1);
      double largest = 0.0;
      for (int32_t centre = 0; centre < 3; ++centre)
        for (int32_t x = 0; x < 3; ++x) {
          double A1[3] = {CA[0], CA[1], CA[2]}, B1[3] = {CB[0], CB[1], CB[2]}, C1[3] = {CC[0], CC[1], CC[2]};
          double A2[3] = {CA[0], CA[1], CA[2]}, B2[3] = {CB[0], CB[1], CB[2]}, C2[3] = {CC[0], CC[1], CC[2]};
          double* up = centre == 0 ? A1 : (centre == 1 ? B1 : C1);
          double* dn = centre == 0 ? A2 : (centre == 1 ? B2 : C2);
          up[x] += h;
          dn[x] -= h;
          terms[t](pl.data(), A1, B1, C1, sa, sb, sc, va, 1, 0);
          terms[t](mi.data(), A2, B2, C2, sa, sb, sc, va, 1, 0);
          for (int32_t i = 0; i < size; ++i) {
            const double num = (pl[i] - mi[i]) / (2 * h);
            // A common shift of all three centres changes nothing, so the derivative for C is
            // minus the sum of those for A and B; no separate block is stored.
            const double ana = centre < 2 ? d[(3 * centre + x) * size + i] : -(d[x * size + i] + d[(3 + x) * size + i]);
            EXPECT_NEAR(num, ana, 1e-7) << "term " << t << " centre " << centre;
            largest = std::max(largest, std::fabs(ana));
          }
        }
      // The check on size makes sure that a term which returns zeros everywhere does not pass the
      // comparison.
      EXPECT_GT(largest, 1e-4) << t;
    }
  // The spherical-atom term with exchange, and the whole potential.
  for (int32_t whole = 0; whole < 2; ++whole) {
    const NddoSpecies *sa = f.X.get(), *sb = f.Y.get(), *sc = K.get();
    const int32_t size = sa->nv * sb->no;
    std::vector<double> d(6 * size), pl(size), mi(size);
    auto term = [&](double* out, const double* A1, const double* B1, const double* C1, int32_t deriv) {
      if (whole)
        nddo_third_atom_potential_block(out, A1, B1, C1, sa, sb, sc, 0.6, 1, 0, deriv);
      else
        nddo_spherical_atom_block(out, A1, B1, C1, sa, sb, sc, 0.6, 1, 0, deriv);
    };
    term(d.data(), CA, CB, CC, 1);
    // The third centre stays fixed here, because the derivatives stored are those of A and B.
    for (int32_t centre = 0; centre < 2; ++centre)
      for (int32_t x = 0; x < 3; ++x) {
        double A1[3] = {CA[0], CA[1], CA[2]}, B1[3] = {CB[0], CB[1], CB[2]};
        double A2[3] = {CA[0], CA[1], CA[2]}, B2[3] = {CB[0], CB[1], CB[2]};
        (centre ? B1 : A1)[x] += h;
        (centre ? B2 : A2)[x] -= h;
        term(pl.data(), A1, B1, CC, 0);
        term(mi.data(), A2, B2, CC, 0);
        for (int32_t i = 0; i < size; ++i) EXPECT_NEAR((pl[i] - mi[i]) / (2 * h), d[(3 * centre + x) * size + i], 1e-7);
      }
  }
}

TEST(NddoMatrixElements, SphericalAtomEnergies) {
  ensure_pool();
  Fixture f;
  auto K = core_species();
  const double A[3] = {0.1, 0.2, -0.3}, B[3] = {0.4, -0.5, 1.6};
  // Far apart: n_A n_B / R for the repulsion, -n_A n_C / R for the potential
  // energy (the core Coulomb term cancels the core electrons' share).
  const double far[3] = {0.1, 0.2, 29.7};
  double e = 0.0;
  nddo_atom_pair_repulsion(&e, A, far, f.X.get(), K.get(), 0.0, 0);
  // The distance is 29.7 + 0.3 = 30, and K counts with its 6 valence electrons even though it has
  // two more in its core.
  EXPECT_NEAR(e, 6.0 * 6.0 / 30.0, 1e-10);
  nddo_atom_potential_energy(&e, A, far, f.X.get(), K.get(), 0);
  EXPECT_NEAR(e, -6.0 * 6.0 / 30.0, 1e-10);
  // Self pair: half the value with a separate copy of the coordinates.
  const double copy[3] = {A[0], A[1], A[2]};
  // Both calls describe the same zero distance, and what differs is the address of the second
  // position. The halving for a self pair therefore follows the pointer, so callers must pass the
  // very same coordinate pointer for an atom with itself.
  double self = 0.0, separate = 0.0;
  nddo_atom_pair_repulsion(&self, A, A, f.X.get(), f.X.get(), 0.5, 0);
  nddo_atom_pair_repulsion(&separate, A, copy, f.X.get(), f.X.get(), 0.5, 0);
  EXPECT_NEAR(self, 0.5 * separate, 1e-14);
  EXPECT_GT(separate, 1.0);
  // Gradients against differences in the first atom's coordinates.
  const double h = 1e-4;
  for (double x : {0.0, 0.4}) {
    double g[3], gp[3];
    // The gradient belongs to the first atom alone, so the output has three elements.
    nddo_atom_pair_repulsion(g, A, B, f.X.get(), K.get(), x, 1);
    nddo_atom_potential_energy(gp, A, B, f.X.get(), K.get(), 1);
    for (int32_t k = 0; k < 3; ++k) {
      double A1[3] = {A[0], A[1], A[2]}, A2[3] = {A[0], A[1], A[2]}, ep, em;
      A1[k] += h;
      A2[k] -= h;
      nddo_atom_pair_repulsion(&ep, A1, B, f.X.get(), K.get(), x, 0);
      nddo_atom_pair_repulsion(&em, A2, B, f.X.get(), K.get(), x, 0);
      EXPECT_NEAR((ep - em) / (2 * h), g[k], 1e-7);
      nddo_atom_potential_energy(&ep, A1, B, f.X.get(), K.get(), 0);
      nddo_atom_potential_energy(&em, A2, B, f.X.get(), K.get(), 0);
      EXPECT_NEAR((ep - em) / (2 * h), gp[k], 1e-7);
    }
  }
  // Molecule sums: a one-atom molecule removes its halved self repulsion.
  const NddoSpecies* one[1] = {f.X.get()};
  double E = 0.0;
  // The routine subtracts from E, so starting at zero gives minus the self term, which is already
  // halved.
  nddo_subtract_spherical_repulsion(&E, A, one, 0.5, 1);
  EXPECT_NEAR(E, -self, 1e-14);
}

TEST(NddoMatrixElements, CoreHamiltonianAndItsGradient) {
  ensure_pool();
  Fixture f;
  auto K = core_species();
  const NddoSpecies* sp[3] = {K.get(), f.Y.get(), f.X.get()};
  const std::vector<double> xyz = coordinates3();
  // The atoms are K, Y and X in this order, so the o sets have 4 + 1 + 4 functions and the v sets
  // 4 + 1 + 9, 23 in all.
  const int32_t n = 4 + 1 + 4 + 4 + 1 + 9;
  const int64_t np = int64_t{n} * (n + 1) / 2;
  std::mt19937 rng(31);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> D(np);
  for (double& x : D) x = u(rng);
  auto trace = [&](const std::vector<double>& M) {
    double s = 0.0;
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j <= i; ++j) s += (i == j ? 1.0 : 2.0) * D[i * (i + 1) / 2 + j] * M[i * (i + 1) / 2 + j];
    return s;
  };
  std::vector<double> Hx(np);
  for (int32_t all = 0; all < 2; ++all) {
    // A fresh zero vector is needed for each setting, or the gradient of the first pass could
    // carry over into the second.
    std::vector<double> g(9, 0.0);
    nddo_core_hamiltonian_gradient(D.data(), g.data(), xyz.data(), sp, 0.5, all, 3, 1);
    auto energy = [&](const std::vector<double>& x) {
      nddo_core_hamiltonian(Hx.data(), x.data(), sp, 0.5, all, 3, 1);
      return trace(Hx);
    };
    // Three coordinates against differences (one per atom and axis), the
    // rest through translation invariance.
    for (int32_t c = 0; c < 9; c += 4) EXPECT_NEAR(derivative4(energy, xyz, c, 1e-3), g[c], 1e-8) << all << " " << c;
    for (int32_t x = 0; x < 3; ++x) EXPECT_NEAR(g[x] + g[3 + x] + g[6 + x], 0.0, 1e-10);
  }
  // The added potentials on the kinetic matrix: the core Hamiltonian with all
  // third atoms less the spherical-atom terms; and their gradient.
  std::vector<double> T(np), H(np), V(np, 0.0);
  nddo_kinetic_matrix(T.data(), xyz.data(), sp, 3, 1);
  // The potentials are added to what the array holds, so the kinetic matrix must be computed
  // first.
  nddo_add_atom_potentials(T.data(), xyz.data(), sp, 3, 1);
  nddo_core_hamiltonian(H.data(), xyz.data(), sp, 0.5, 1, 3, 1);
  {
    std::vector<double> block(256), term(256);
    int32_t row = 0;
    for (int32_t i = 0; i < 6; ++i) {
      // Sets 0 to 2 are the o sets and 3 to 5 the v sets; row and col follow them so that R and C
      // are positions in the packed matrix.
      const int32_t ai = i % 3, vi = i >= 3, ni = vi ? sp[ai]->nv : sp[ai]->no;
      int32_t col = 0;
      for (int32_t j = 0; j <= i; ++j) {
        const int32_t aj = j % 3, vj = j >= 3, nj = vj ? sp[aj]->nv : sp[aj]->no;
        for (int32_t c = 0; c < 3; ++c) {
          // The column set goes in as the first function set because it runs fastest in the block;
          // element (r, q) is then at r * nj + q. All three atoms count as the source, including
          // the two that carry the functions.
          nddo_spherical_atom_block(term.data(), &xyz[3 * aj], &xyz[3 * ai], &xyz[3 * c], sp[aj], sp[ai], sp[c], 0.5,
                                    vj, vi, 0);
          for (int32_t r = 0; r < ni; ++r)
            for (int32_t q = 0; q < nj; ++q) {
              const int32_t R = row + r, C = col + q;
              // On diagonal blocks the upper half has to be skipped, since its packed index would
              // fall on elements of other rows.
              if (C <= R) V[R * (R + 1) / 2 + C] += term[r * nj + q];
            }
        }
        col += nj;
      }
      row += ni;
    }
  }
  for (int64_t i = 0; i < np; ++i) EXPECT_NEAR(T[i], H[i] - V[i], 1e-12);
  std::vector<double> g(9, 0.0);
  nddo_atom_potentials_gradient(D.data(), g.data(), xyz.data(), sp, 3, 1);
  auto added = [&](const std::vector<double>& x) {
    // The routine adds to its output, so the scratch matrix must be cleared before each
    // evaluation.
    std::fill(Hx.begin(), Hx.end(), 0.0);
    nddo_add_atom_potentials(Hx.data(), x.data(), sp, 3, 1);
    return trace(Hx);
  };
  // This takes y of the first atom and z of the second; the third atom is covered by the
  // translation sums that follow.
  for (int32_t c = 1; c < 9; c += 4) EXPECT_NEAR(derivative4(added, xyz, c, 1e-3), g[c], 1e-8) << c;
  for (int32_t x = 0; x < 3; ++x) EXPECT_NEAR(g[x] + g[3 + x] + g[6 + x], 0.0, 1e-10);
}

TEST(NddoMatrixElements, EcpBlock) {
  ensure_pool();
  // Channels 0 and 1 with one term each: r^2 U_l(r) = d r^2 exp(-zeta r^2).
  auto C = make_species({0, -1, {{1.0}}, {{1.0}}, {{0.0}}, {2}});
  C->ecp = 1;
  C->lcore = 1;
  const double d[2] = {2.0, -1.0}, z[2] = {1.2, 0.8};
  for (int32_t l = 0; l < 2; ++l) {
    C->necp[l] = 1;
    // The power 2 cancels the r^2 in front, so each channel is a plain Gaussian with factor d and
    // exponent zeta.
    C->ecp_n[l][0] = 2;
    C->ecp_d[l][0] = d[l];
    C->ecp_zeta[l][0] = z[l];
  }
  // s functions on the potential's centre feel channel 0 only:
  // d N_a N_b (pi / (a + b + zeta))^(3/2).
  const double a = 0.7, b = 1.9;
  auto A = make_species({0, -1, {{a}}, {{1.0}}, {{0.0}}, {1}});
  auto B = make_species({0, -1, {{b}}, {{1.0}}, {{0.0}}, {1}});
  const double X[3] = {0.3, -0.2, 0.5};
  double v = 0.0;
  // With all centres equal the integrand is one Gaussian with exponent 0.7 + 1.9 + 1.2 = 3.8, and
  // the second channel, with d = -1, must not contribute.
  nddo_ecp_block(&v, X, X, X, A.get(), B.get(), C.get(), 0, 0, 0);
  const double want = d[0] * std::pow(2 * a / M_PI, 0.75) * std::pow(2 * b / M_PI, 0.75) *
                      std::pow(M_PI / (a + b + z[0]), 1.5);
  EXPECT_NEAR(v, want, 1e-6 * std::fabs(want));
  // Two centres: the block of (B, A) is the transpose of (A, B); derivatives
  // against differences, translation invariance through C.
  Fixture f;
  const double PA[3] = {0.4, 0.1, -0.2}, PB[3] = {-0.3, 0.5, 0.6}, PC[3] = {0.1, -0.4, 0.2};
  const int32_t nA = f.X->nv, nB = f.X->no, size = nA * nB;
  std::vector<double> ab(size), ba(size), dv(6 * size), pl(size), mi(size);
  nddo_ecp_block(ab.data(), PA, PB, PC, f.X.get(), f.X.get(), C.get(), 1, 0, 0);
  nddo_ecp_block(ba.data(), PB, PA, PC, f.X.get(), f.X.get(), C.get(), 0, 1, 0);
  // In both blocks the first function set runs fastest, so exchanging the arguments exchanges the
  // roles of the 9 v functions and the 4 o functions.
  for (int32_t q = 0; q < nB; ++q)
    for (int32_t p = 0; p < nA; ++p) EXPECT_NEAR(ab[q * nA + p], ba[p * nB + q], 1e-14);
  EXPECT_GT(angular_test::max_abs(ab), 1e-3);
  nddo_ecp_block(dv.data(), PA, PB, PC, f.X.get(), f.X.get(), C.get(), 1, 0, 1);
  const double h = 1e-4;
  for (int32_t centre = 0; centre < 3; ++centre)
    for (int32_t x = 0; x < 3; ++x) {
      double A1[3] = {PA[0], PA[1], PA[2]}, B1[3] = {PB[0], PB[1], PB[2]}, C1[3] = {PC[0], PC[1], PC[2]};
      double A2[3] = {PA[0], PA[1], PA[2]}, B2[3] = {PB[0], PB[1], PB[2]}, C2[3] = {PC[0], PC[1], PC[2]};
      (centre == 0 ? A1 : centre == 1 ? B1 : C1)[x] += h;
      (centre == 0 ? A2 : centre == 1 ? B2 : C2)[x] -= h;
      nddo_ecp_block(pl.data(), A1, B1, C1, f.X.get(), f.X.get(), C.get(), 1, 0, 0);
      nddo_ecp_block(mi.data(), A2, B2, C2, f.X.get(), f.X.get(), C.get(), 1, 0, 0);
      for (int32_t i = 0; i < size; ++i) {
        const double ana = centre < 2 ? dv[(3 * centre + x) * size + i] : -(dv[x * size + i] + dv[(3 + x) * size + i]);
        // The tolerance grows with the size of the derivative, so large elements are compared
        // relatively and small ones absolutely.
        EXPECT_NEAR((pl[i] - mi[i]) / (2 * h), ana, 1e-7 * (1 + std::fabs(ana))) << centre << " " << x;
      }
    }
  // The third-atom potential of an ECP atom: nucleus, ECP and spherical atom
  // (no projector, no core terms).
  std::vector<double> whole(size), part(size), sum(size, 0.0);
  // The factor 0.3 has to be the same in the whole potential and in its spherical-atom part; the
  // nuclear and ECP parts do not take it.
  nddo_third_atom_potential_block(whole.data(), PA, PB, PC, f.X.get(), f.X.get(), C.get(), 0.3, 1, 0, 0);
  nddo_nuclear_attraction_block(part.data(), PA, PB, PC, f.X.get(), f.X.get(), C.get(), 1, 0, 0);
  for (int32_t i = 0; i < size; ++i) sum[i] += part[i];
  nddo_ecp_block(part.data(), PA, PB, PC, f.X.get(), f.X.get(), C.get(), 1, 0, 0);
  for (int32_t i = 0; i < size; ++i) sum[i] += part[i];
  nddo_spherical_atom_block(part.data(), PA, PB, PC, f.X.get(), f.X.get(), C.get(), 0.3, 1, 0, 0);
  for (int32_t i = 0; i < size; ++i) sum[i] += part[i];
  EXPECT_LT(angular_test::max_diff(whole, sum), 1e-13);
  // No channels: zero.
  C->lcore = -1;
  nddo_ecp_block(ab.data(), PA, PB, PC, f.X.get(), f.X.get(), C.get(), 1, 0, 0);
  EXPECT_EQ(angular_test::max_abs(ab), 0.0);
}

}  // namespace
}  // namespace kelvane
