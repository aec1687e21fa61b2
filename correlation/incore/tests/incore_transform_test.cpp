// The spin-orbital and alpha/beta integral transformations against a
// brute-force transformation over all spin orbitals, the reference energy
// against the SCF, and the identities of equal alpha and beta orbitals.
#include <cmath>

#include "correlation/incore/tests/incore_test_support.h"

namespace kelvane::incore_test {
namespace {

// (pq|rs) with p, q orbitals (rows) of C1 and r, s of C2, by brute force.
struct Brute {
  int n;
  std::vector<double> ao;  // dense n^4
  // Unpacks the symmetric integrals into all n^4 positions, so that mo() can sum over plain
  // indices without any symmetry logic. Water in STO-3G has n = 7 and 2401 elements.
  Brute(const System& sys) : n(sys.n), ao(size_t(n) * n * n * n) {
    for (int p = 0; p < n; ++p)
      for (int q = 0; q < n; ++q)
        for (int r = 0; r < n; ++r)
          for (int s = 0; s < n; ++s) ao[((size_t(p) * n + q) * n + r) * n + s] = sys.g(p, q, r, s);
  }
  // Sums all four indices at once for a single integral. This is slow, but it shares no
  // intermediate or packing with the transformation under test.
  double mo(const double* cp, const double* cq, const double* cr, const double* cs) const {
    double sum = 0;
    for (int p = 0; p < n; ++p)
      for (int q = 0; q < n; ++q) {
        const double a = cp[p] * cq[q];
        for (int r = 0; r < n; ++r)
          for (int s = 0; s < n; ++s) sum += a * cr[r] * cs[s] * ao[((size_t(p) * n + q) * n + r) * n + s];
      }
    return sum;
  }
};

// Spin orbitals: spin and coefficient row.
struct So {
  // Spin is 0 for alpha and 1 for beta. The pointer refers to a row of n coefficients inside Ca or
  // Cb, so those vectors must outlive the spin orbital.
  int spin;
  const double* c;
};

// Expected values written directly from the spin-orbital formulas. The order of occ and vir must
// be that of the tested arrays, alpha before beta, because tests index both with the same numbers.
// The order of core doesn't matter, as it is only summed over.
struct SpinOrbitalReference {
  const Brute& b;
  const System& sys;
  std::vector<So> core, occ, vir;
  double h(So p, So q) const {
    if (p.spin != q.spin) return 0;
    double s = 0;
    for (int x = 0; x < sys.n; ++x)
      for (int y = 0; y < sys.n; ++y) s += p.c[x] * packed(sys.H, x, y) * q.c[y];
    return s;
  }
  // <pq|rs> = (pr|qs).
  double coulomb(So p, So q, So r, So s) const {
    // Electron one goes from p to r and electron two from q to s, so an integral survives only
    // when each keeps its spin.
    if (p.spin != r.spin || q.spin != s.spin) return 0;
    return b.mo(p.c, r.c, q.c, s.c);
  }
  double anti(So p, So q, So r, So s) const { return coulomb(p, q, r, s) - coulomb(p, q, s, r); }
  // The one-electron operator plus the Coulomb and exchange field of the frozen core orbitals.
  double hcore(So p, So q) const {
    double s = h(p, q);
    for (So c : core) s += anti(p, c, q, c);
    return s;
  }
  // Adds the field of the active occupied orbitals to the core field, which makes this the full
  // Fock element.
  double fock(So p, So q) const {
    double s = hcore(p, q);
    for (So k : occ) s += anti(p, k, q, k);
    return s;
  }
  // Core energy first, with 0.5 because the double sum meets each pair twice. For the active
  // electrons, half of hcore + fock counts their mutual repulsion once and their interaction with
  // the core in full.
  double energy(double enuc) const {
    double e = enuc;
    for (So c : core) e += h(c, c);
    for (So c : core)
      for (So d : core) e += 0.5 * anti(c, d, c, d);
    for (So i : occ) e += 0.5 * (hcore(i, i) + fock(i, i));
    return e;
  }
};

// Index of a strict pair i > j: (1,0), (2,0), (2,1) are 0, 1, 2. Called as pidx(N, 0) it gives the
// number of such pairs among N, for example 6 for N = 4.
inline int64_t pidx(int i, int j) { return int64_t{i} * (i - 1) / 2 + j; }

TEST(InCoreTransform, SpinOrbitalArraysEqualBruteForce) {
  System sys;
  sys.load(water(), shipped_library("sto-3g.bas"), false);
  // Unequal electron numbers make the alpha and beta parts differ in size: 4 and 3 active occupied
  // orbitals, and 2 and 3 virtual ones with n = 7. A mix-up of the two spins then shows as a wrong
  // element.
  const int n = sys.n, Nc = 1, Na = 5, Nb = 4, oa = Na - Nc, ob = Nb - Nc;
  // The transformation is linear algebra that holds for any coefficients. Random ones leave no
  // element zero by orbital symmetry or by SCF convergence, so the occupied-virtual Fock block is
  // tested as well.
  const std::vector<double> Ca = random_values(int64_t{n} * n, 21), Cb = random_values(int64_t{n} * n, 23);
  const Brute brute(sys);
  SpinOrbitalReference ref{brute, sys, {}, {}, {}};
  for (int c = 0; c < Nc; ++c) ref.core.push_back({0, &Ca[c * n]}), ref.core.push_back({1, &Cb[c * n]});
  for (int i = Nc; i < Na; ++i) ref.occ.push_back({0, &Ca[i * n]});
  for (int i = Nc; i < Nb; ++i) ref.occ.push_back({1, &Cb[i * n]});
  for (int a = Na; a < n; ++a) ref.vir.push_back({0, &Ca[a * n]});
  for (int a = Nb; a < n; ++a) ref.vir.push_back({1, &Cb[a * n]});
  const int No = oa + ob, Nv = 2 * n - Na - Nb;
  int64_t sizes[9], total = 0;
  icci_spin_orbital_sizes(sizes, No, Nv);
  for (int64_t s : sizes) total += s;
  // Filled with 99 so that an element the transformation never writes fails its comparison instead
  // of passing as a zero.
  std::vector<double> block(total, 99.0);
  double* a[9];
  a[0] = block.data();
  // The nine arrays lie one after another in a single block, in the order of sizes.
  for (int k = 1; k < 9; ++k) a[k] = a[k - 1] + sizes[k - 1];
  // Goes in as the nuclear repulsion and comes back as the reference energy.
  double E = sys.enuc;
  const std::string out = printed([&] {
    // The coefficient pointers start at the first active row. The core rows must lie directly in
    // front of them, since the call receives Nc but no other pointer to those rows.
    icci_transform_spin_orbital(&E, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], &Ca[Nc * n], &Cb[Nc * n],
                                sys.H.data(), sys.G.data(), Nc, oa, ob, n);
  });
  for (const char* label : {"E[0] = ", "Foo:", "Fvv:", "Fov:"}) EXPECT_NE(out.find(label), std::string::npos);
  EXPECT_NEAR(E, ref.energy(sys.enuc), 1e-10);
  const auto& O = ref.occ;
  const auto& V = ref.vir;
  const int64_t noo = pidx(No, 0), nvv = pidx(Nv, 0);
  for (int I = 0; I < No; ++I)
    for (int J = 0; J <= I; ++J) EXPECT_NEAR(a[0][tri(I) + J], ref.fock(O[I], O[J]), 1e-10);
  for (int A = 0; A < Nv; ++A)
    for (int B = 0; B <= A; ++B) EXPECT_NEAR(a[1][tri(A) + B], ref.fock(V[A], V[B]), 1e-10);
  for (int I = 0; I < No; ++I)
    for (int A = 0; A < Nv; ++A) EXPECT_NEAR(a[2][int64_t{I} * Nv + A], ref.fock(O[I], V[A]), 1e-10);
  // Packed over pairs of pairs: the row is I > J and the column K > L, and the test keeps to the
  // stored triangle where the column pair doesn't exceed the row pair.
  for (int I = 0; I < No; ++I)
    for (int J = 0; J < I; ++J)
      for (int K = 0; K < No; ++K)
        for (int L = 0; L < K; ++L) {
          if (pidx(K, L) <= pidx(I, J)) {
            EXPECT_NEAR(a[3][tri(pidx(I, J)) + pidx(K, L)], ref.anti(O[I], O[J], O[K], O[L]), 1e-10);
          }
        }
  // Rectangular, with one row of nvv virtual pairs for each occupied pair.
  for (int I = 0; I < No; ++I)
    for (int J = 0; J < I; ++J)
      for (int A = 0; A < Nv; ++A)
        for (int B = 0; B < A; ++B)
          EXPECT_NEAR(a[4][pidx(I, J) * nvv + pidx(A, B)], ref.anti(O[I], O[J], V[A], V[B]), 1e-10);
  for (int I = 0; I < No; ++I)
    for (int A = 0; A < Nv; ++A)
      for (int J = 0; J < No; ++J)
        for (int B = 0; B < Nv; ++B) {
          const int64_t IA = int64_t{I} * Nv + A, JB = int64_t{J} * Nv + B;
          if (JB <= IA) { EXPECT_NEAR(a[5][tri(IA) + JB], ref.anti(O[I], V[B], V[A], O[J]), 1e-10); }
        }
  for (int A = 0; A < Nv; ++A)
    for (int B = 0; B < A; ++B)
      for (int C = 0; C < Nv; ++C)
        for (int D = 0; D < C; ++D)
          if (pidx(C, D) <= pidx(A, B)) {
            EXPECT_NEAR(a[6][tri(pidx(A, B)) + pidx(C, D)], ref.anti(V[A], V[B], V[C], V[D]), 1e-10);
          }
  // The row is the pair (I,A), yet the integral compared is <KL||IA>, with the occupied pair
  // first.
  for (int I = 0; I < No; ++I)
    for (int A = 0; A < Nv; ++A)
      for (int K = 0; K < No; ++K)
        for (int L = 0; L < K; ++L)
          EXPECT_NEAR(a[7][(int64_t{I} * Nv + A) * noo + pidx(K, L)], ref.anti(O[K], O[L], O[I], V[A]), 1e-10);
  for (int I = 0; I < No; ++I)
    for (int A = 0; A < Nv; ++A)
      for (int B = 0; B < Nv; ++B)
        for (int C = 0; C < B; ++C)
          EXPECT_NEAR(a[8][(int64_t{I} * Nv + A) * nvv + pidx(B, C)], ref.anti(O[I], V[A], V[B], V[C]), 1e-10);
}

TEST(InCoreTransform, AlphaBetaArraysEqualBruteForce) {
  System sys;
  sys.load(water(), shipped_library("sto-3g.bas"), false);
  const int n = sys.n, Nc = 1, Na = 5, Nb = 4, nact = n - Nc, noa = Na - Nc, nob = Nb - Nc;
  const std::vector<double> Ca = random_values(int64_t{n} * n, 31), Cb = random_values(int64_t{n} * n, 37);
  const Brute brute(sys);
  SpinOrbitalReference ref{brute, sys, {}, {}, {}};
  for (int c = 0; c < Nc; ++c) ref.core.push_back({0, &Ca[c * n]}), ref.core.push_back({1, &Cb[c * n]});
  for (int i = Nc; i < Na; ++i) ref.occ.push_back({0, &Ca[i * n]});
  for (int i = Nc; i < Nb; ++i) ref.occ.push_back({1, &Cb[i * n]});
  // With six active orbitals there are o = 21 pairs. Raa and Rbb are symmetric in their two pairs
  // and packed to 231 elements. Rab needs the full 441, because exchanging its pairs would
  // exchange the spins.
  const int64_t o = tri(nact);
  std::vector<double> Ha(o), Hb(o), Raa(tri(o)), Rbb(tri(o)), Rab(o * o);
  double E = sys.enuc;
  const std::string out = printed([&] {
    icci_transform_alpha_beta(&E, Ha.data(), Hb.data(), Raa.data(), Rbb.data(), Rab.data(), &Ca[Nc * n],
                              &Cb[Nc * n], sys.H.data(), sys.G.data(), Nc, nact, noa, nob, n);
  });
  for (const char* label : {"H:", "R:", "E[0] = ", "Foo:"}) EXPECT_NE(out.find(label), std::string::npos);
  EXPECT_NEAR(E, ref.energy(sys.enuc), 1e-10);
  // Active orbitals are counted from the first one after the core and run through occupied and
  // virtual orbitals without a break.
  auto act = [&](int spin, int p) { return So{spin, spin == 0 ? &Ca[(Nc + p) * n] : &Cb[(Nc + p) * n]}; };
  for (int p = 0; p < nact; ++p)
    for (int q = 0; q <= p; ++q) {
      // Ha and Hb hold Fock elements over all active orbitals, not bare one-electron integrals.
      EXPECT_NEAR(Ha[tri(p) + q], ref.fock(act(0, p), act(0, q)), 1e-10);
      EXPECT_NEAR(Hb[tri(p) + q], ref.fock(act(1, p), act(1, q)), 1e-10);
    }
  for (int p = 0; p < nact; ++p)
    for (int q = 0; q <= p; ++q)
      for (int r = 0; r < nact; ++r)
        for (int s = 0; s <= r; ++s) {
          const int64_t P = tri(p) + q, Q = tri(r) + s;
          if (Q <= P) {
            EXPECT_NEAR(Raa[tri(P) + Q], brute.mo(act(0, p).c, act(0, q).c, act(0, r).c, act(0, s).c), 1e-10);
            EXPECT_NEAR(Rbb[tri(P) + Q], brute.mo(act(1, p).c, act(1, q).c, act(1, r).c, act(1, s).c), 1e-10);
          }
          // The row P is the beta pair and the column Q the alpha pair. Swapping them would go
          // unnoticed with equal orbitals, but not with these.
          EXPECT_NEAR(Rab[P * o + Q], brute.mo(act(1, p).c, act(1, q).c, act(0, r).c, act(0, s).c), 1e-10);
        }
}

// Equal alpha and beta orbitals of converged restricted water: the
// reference energy is the SCF total with and without a frozen core, and the
// mixed-spin elements are the spatial integrals.
TEST(InCoreTransform, ReferenceEnergyAndEqualSpinIdentities) {
  System sys;
  sys.load(water(), shipped_library("sto-3g.bas"), false);
  const int n = sys.n, Na = 5;
  const System::Scf r = sys.scf(Na, Na, 1, false);
  // The SCF energy excludes the nuclear repulsion, which the transformations include through the
  // incoming E.
  const double total = r.E + sys.enuc;
  const Brute brute(sys);
  for (int Nc : {0, 1}) {
    const int oa = Na - Nc, No = 2 * oa, Nv = 2 * (n - Na), va = n - Na;
    int64_t sizes[9], size = 0;
    icci_spin_orbital_sizes(sizes, No, Nv);
    for (int64_t s : sizes) size += s;
    std::vector<double> block(size);
    double* a[9];
    a[0] = block.data();
    for (int k = 1; k < 9; ++k) a[k] = a[k - 1] + sizes[k - 1];
    double E = sys.enuc;
    printed([&] {
      // The same coefficients are passed for both spins, which is what makes the identities below
      // hold.
      icci_transform_spin_orbital(&E, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], &r.Ca[Nc * n],
                                  &r.Ca[Nc * n], sys.H.data(), sys.G.data(), Nc, oa, oa, n);
    });
    EXPECT_NEAR(E, total, 1e-8) << "Ncore " << Nc;
    const int64_t nact = n - Nc, o = tri(nact);
    std::vector<double> Ha(o), Hb(o), Raa(tri(o)), Rbb(tri(o)), Rab(o * o);
    double E2 = sys.enuc;
    printed([&] {
      icci_transform_alpha_beta(&E2, Ha.data(), Hb.data(), Raa.data(), Rbb.data(), Rab.data(), &r.Ca[Nc * n],
                                &r.Ca[Nc * n], sys.H.data(), sys.G.data(), Nc, nact, oa, oa, n);
    });
    EXPECT_NEAR(E2, total, 1e-8) << "Ncore " << Nc;
    // With both energies checked, the element identities are tested only for the run without a
    // core, where row k of Ca is also active orbital k.
    if (Nc != 0) continue;
    const int64_t nvv = pidx(Nv, 0);
    // Spin orbital oa + j is the beta partner of alpha orbital j, and virtuals are numbered
    // likewise. For a beta-alpha pair over a beta-alpha pair the exchange term vanishes by spin,
    // leaving the single spatial integral (ia|jb).
    auto c = [&](int k) { return &r.Ca[k * n]; };
    for (int i = 0; i < oa; ++i)
      for (int j = 0; j < oa; ++j) {
        for (int aa = 0; aa < va; ++aa)
          for (int b = 0; b < va; ++b)
            EXPECT_NEAR(a[4][pidx(oa + j, i) * nvv + pidx(va + b, aa)], brute.mo(c(i), c(Na + aa), c(j), c(Na + b)),
                        1e-10);
        // The pairs of one spatial orbital with both spins, (i beta, i alpha) and (j beta, j
        // alpha), give the exchange-type integral (ij|ij). The larger pair index has to come first
        // to land in the stored triangle.
        const int64_t P1 = pidx(oa + i, i), P2 = pidx(oa + j, j);
        EXPECT_NEAR(a[3][P1 >= P2 ? tri(P1) + P2 : tri(P2) + P1], brute.mo(c(i), c(j), c(i), c(j)), 1e-10);
      }
    for (int64_t k = 0; k < o; ++k) EXPECT_NEAR(Ha[k], Hb[k], 1e-12);
    for (int64_t k = 0; k < tri(o); ++k) EXPECT_NEAR(Raa[k], Rbb[k], 1e-12);
    // With equal orbitals, exchanging the alpha and beta pair changes nothing, so the full square
    // must repeat the packed same-spin array.
    for (int64_t P = 0; P < o; ++P)
      for (int64_t Q = 0; Q < o; ++Q)
        EXPECT_NEAR(Rab[P * o + Q], P >= Q ? Raa[tri(P) + Q] : Raa[tri(Q) + P], 1e-12);
  }
}

}  // namespace
}  // namespace kelvane::incore_test
