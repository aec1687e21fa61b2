// UCI(n) against a brute-force Hamiltonian over pairs of alpha and beta
// strings built from random integrals, the layout counts, and the worked
// examples of the kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "correlation/incore/tests/incore_test_support.h"
#include "correlation/incore/uci/uci.h"
#include "linalg/eigen.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace incore_test;

int64_t tri(int64_t p) { return p * (p + 1) / 2; }
// Packed index of an unordered pair: pr(3,1) and pr(1,3) are both 7. Applied to two pair indices
// it addresses the packed two-electron arrays.
int64_t pr(int64_t p, int64_t q) { return p >= q ? tri(p) + q : tri(q) + q * 0 + p; }

// All strings of q out of n in rank (colex) order.
std::vector<std::vector<int>> strings(int n, int q) {
  std::vector<std::vector<int>> out;
  // An impossible excitation has no strings, so a block built from it is empty. q = 0 is
  // different: it gives one string without elements.
  if (q < 0 || q > n) return out;
  std::vector<int> s(q);
  for (int k = 0; k < q; ++k) s[k] = k;
  for (;;) {
    out.push_back(s);
    // Finds the lowest element that can move up without reaching the next one, or n for the last.
    // It is raised and everything below it is reset. For n = 4, q = 2 this gives 01, 02, 12, 03,
    // 13, 23.
    int k = 0;
    while (k < q && s[k] + 1 == (k + 1 < q ? s[k + 1] : n)) ++k;
    if (k == q) break;
    ++s[k];
    for (int j = 0; j < k; ++j) s[j] = j;
  }
  return out;
}

// Integrals of a small system together with its dense Hamiltonian. Active orbitals of each spin
// are numbered with the occupied ones first, and n is the highest excitation level. The vector
// start has n+1 entries per level: the block with la alpha and lb beta excitations begins at
// start[(la + lb)(n + 1) + lb].
struct Model {
  int noa, nob, nva, nvb, nact, n;
  int64_t o;
  std::vector<double> Ha, Hb, Raa, Rbb, Rab, ha, hb;
  std::vector<int64_t> start;
  int64_t NK;
  // occupations (alpha mask, beta mask) of every element of the UCI vector
  std::vector<std::pair<uint32_t, uint32_t>> occ;
  std::vector<double> H;  // brute force over occ, relative to the reference

  // Only pointers into this model are handed out, so the model has to outlive their use.
  UciIntegrals R() const { return {Ha.data(), Hb.data(), Raa.data(), Rbb.data(), Rab.data()}; }

  double raa(int p, int q, int r, int s) const { return Raa[pr(pr(p, q), pr(r, s))]; }
  double rbb(int p, int q, int r, int s) const { return Rbb[pr(pr(p, q), pr(r, s))]; }
  double rab(int p, int q, int r, int s) const { return Rab[pr(r, s) * o + pr(p, q)]; }  // alpha pq, beta rs

  // (pr|qs) over spin orbitals (spin = index / nact).
  double coul(int p, int r, int q, int s) const {
    // The spins are taken from the indices before these are reduced modulo nact in the next step.
    const int sp = p / nact, sr = r / nact, sq = q / nact, ss = s / nact;
    if (sp != sr || sq != ss) return 0;
    p %= nact, r %= nact, q %= nact, s %= nact;
    if (sp == 0 && sq == 0) return raa(p, r, q, s);
    if (sp == 1 && sq == 1) return rbb(p, r, q, s);
    if (sp == 0) return rab(p, r, q, s);
    // rab expects the alpha pair first, so for a beta first electron the two pairs are exchanged.
    return rab(q, s, p, r);
  }
  double anti(int p, int q, int r, int s) const { return coul(p, r, q, s) - coul(p, s, q, r); }
  // Uses the bare operators ha and hb. With the Fock elements Ha and Hb the field of the reference
  // electrons would be counted twice, because element() adds the electron repulsion explicitly.
  double h1(int p, int q) const {
    if (p / nact != q / nact) return 0;
    const auto& h = p / nact ? hb : ha;
    return h[pr(p % nact, q % nact)];
  }

  Model(int noa_, int nob_, int nact_, int n_, const double* ha_, const double* hb_, const double* raa_,
        const double* rbb_, const double* rab_)
      : noa(noa_), nob(nob_), nact(nact_), n(n_) {
    // Integrals from outside are copied, so the caller's arrays aren't needed afterwards.
    nva = nact - noa, nvb = nact - nob;
    o = tri(nact);
    Ha.assign(ha_, ha_ + o);
    Hb.assign(hb_, hb_ + o);
    Raa.assign(raa_, raa_ + tri(o));
    Rbb.assign(rbb_, rbb_ + tri(o));
    Rab.assign(rab_, rab_ + o * o);
    finish();
  }
  // hard: strong random couplings and crowded levels, a poor preconditioner.
  Model(int noa_, int nob_, int nact_, int n_, unsigned seed, bool hard = false)
      : noa(noa_), nob(nob_), nact(nact_), n(n_) {
    nva = nact - noa, nvb = nact - nob;
    o = tri(nact);
    // A fixed seed makes each run repeatable. All numbers come from one generator, so adding or
    // reordering a draw changes every value after it.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> U(-1, 1);
    // one 8-fold-symmetric V over nact functions, Ca != Cb
    std::vector<double> V(tri(o));
    // Only one element per symmetry class is drawn. Reading V through pr() supplies the other
    // index orders, so the interaction has the symmetry of real integrals.
    for (double& x : V) x = (hard ? 0.3 : 0.1) * U(rng);
    std::vector<double> Ca(nact * nact), Cb(nact * nact);
    for (double& x : Ca) x = U(rng);
    for (double& x : Cb) x = U(rng);
    // The alpha-alpha, beta-beta and alpha-beta integrals are all transformed from the same V, so
    // they describe one interaction seen by two different orbital sets.
    auto mo = [&](const std::vector<double>& C1, int p, int q, const std::vector<double>& C2, int r, int s) {
      double sum = 0;
      for (int a = 0; a < nact; ++a)
        for (int b = 0; b < nact; ++b)
          for (int c = 0; c < nact; ++c)
            for (int d = 0; d < nact; ++d)
              sum += C1[p * nact + a] * C1[q * nact + b] * C2[r * nact + c] * C2[s * nact + d] *
                     V[pr(pr(a, b), pr(c, d))];
      return sum;
    };
    Raa.assign(tri(o), 0);
    Rbb.assign(tri(o), 0);
    Rab.assign(o * o, 0);
    for (int p = 0; p < nact; ++p)
      for (int q = 0; q <= p; ++q)
        for (int r = 0; r < nact; ++r)
          for (int s = 0; s <= r; ++s) {
            // The same-spin arrays store each pair of pairs once. Rab is filled for both orders,
            // since its row is a beta pair and its column an alpha pair.
            if (pr(r, s) <= pr(p, q)) {
              Raa[pr(pr(p, q), pr(r, s))] = mo(Ca, p, q, Ca, r, s);
              Rbb[pr(pr(p, q), pr(r, s))] = mo(Cb, p, q, Cb, r, s);
            }
            Rab[pr(r, s) * o + pr(p, q)] = mo(Ca, p, q, Cb, r, s);
          }
    Ha.assign(o, 0);
    Hb.assign(o, 0);
    // With three occupied alpha orbitals the normal levels lie near -1.0, -0.7, -0.4 and then 1.9,
    // 2.2. The hard variant has evenly spaced levels 0, 0.5, 1.0 and so on, with no gap between
    // occupied and virtual, and larger off-diagonal elements.
    for (int p = 0; p < nact; ++p)
      for (int q = 0; q <= p; ++q) {
        // occupied levels below, virtual levels above: a usable preconditioner
        Ha[pr(p, q)] = p == q ? (hard ? 0.5 * p : (p < noa ? -1.0 : 1.0) + 0.3 * p) + U(rng) * 0.1
                              : (hard ? 0.2 : 0.05) * U(rng);
        Hb[pr(p, q)] = p == q ? (hard ? 0.5 * p : (p < nob ? -1.0 : 1.0) + 0.3 * p) + U(rng) * 0.1
                              : (hard ? 0.2 : 0.05) * U(rng);
      }
    finish();
  }
  // A copy that keeps only the two-electron integrals with a number of
  // occupied indices in `occupied` (bit k: k occupied indices) and the Fock
  // blocks named in `fock` (bit 0: occupied-occupied, 1: virtual-virtual,
  // 2: occupied-virtual); the brute-force Hamiltonian follows.
  Model filtered(unsigned occupied, unsigned fock) const {
    Model c(*this);
    // Returns the bit of the Fock block an element belongs to: 1 when both indices are occupied, 2
    // when neither is, 4 when the pair is mixed.
    auto cls = [](bool a, bool b) { return a && b ? 1u : (!a && !b ? 2u : 4u); };
    for (int p = 0; p < nact; ++p)
      for (int q = 0; q <= p; ++q) {
        if (!(fock & cls(p < noa, q < noa))) c.Ha[pr(p, q)] = 0;
        if (!(fock & cls(p < nob, q < nob))) c.Hb[pr(p, q)] = 0;
      }
    // The limit differs by spin, so an alpha-beta integral counts its first pair against noa and
    // its second against nob. With occupied = 1 << 3, only integrals with exactly three occupied
    // indices remain.
    auto count = [](int p, int q, int no) { return (p < no) + (q < no); };
    for (int p = 0; p < nact; ++p)
      for (int q = 0; q <= p; ++q)
        for (int r = 0; r < nact; ++r)
          for (int t = 0; t <= r; ++t) {
            if (pr(r, t) <= pr(p, q)) {
              if (!(occupied >> (count(p, q, noa) + count(r, t, noa)) & 1)) c.Raa[pr(pr(p, q), pr(r, t))] = 0;
              if (!(occupied >> (count(p, q, nob) + count(r, t, nob)) & 1)) c.Rbb[pr(pr(p, q), pr(r, t))] = 0;
            }
            if (!(occupied >> (count(p, q, noa) + count(r, t, nob)) & 1)) c.Rab[pr(r, t) * o + pr(p, q)] = 0;
          }
    // finish() appends to occ, so the copied list must be emptied first or the determinants would
    // be listed twice. finish() also derives ha and hb anew, which keeps the filtered Fock
    // elements exact for the filtered interaction.
    c.occ.clear();
    c.finish();
    return c;
  }

  // Derives everything that follows from the integrals. The order matters: brute() needs ha and
  // hb, NK and the complete occupation list.
  void finish() {
    // bare one-electron operators from the Fock matrices
    ha = Ha, hb = Hb;
    for (int p = 0; p < nact; ++p)
      for (int q = 0; q <= p; ++q) {
        // Takes the mean field of the reference out of the Fock matrices: Coulomb minus exchange
        // for electrons of the same spin, Coulomb alone for those of the other spin.
        for (int m = 0; m < noa; ++m) {
          ha[pr(p, q)] -= raa(p, q, m, m) - raa(p, m, q, m);
          hb[pr(p, q)] -= rab(m, m, p, q);
        }
        for (int m = 0; m < nob; ++m) {
          hb[pr(p, q)] -= rbb(p, q, m, m) - rbb(p, m, q, m);
          ha[pr(p, q)] -= rab(p, q, m, m);
        }
      }
    start.assign((n + 1) * (n + 1), 0);
    icci_uci_block_offsets(start.data(), noa, nob, nva, nvb, n);
    // One buffer for the three count arrays of n + 1 levels each; only the returned total is kept.
    std::vector<int64_t> c(3 * (n + 1));
    NK = icci_uci_counts(c.data(), c.data() + n + 1, c.data() + 2 * (n + 1), noa, nob, nva, nvb, n);
    // occupations in vector order
    for (int L = 0; L <= n; ++L)
      for (int S = 0; S <= L; ++S) {
        const int la = L - S, lb = S;
        // Beta holes vary slowest, then alpha holes, then beta particles, and alpha particles
        // fastest. This nesting has to match the element order of the UCI vector, because H is
        // compared with the kernels position by position.
        auto Ia = strings(noa, la), Ib = strings(nob, lb), Pa = strings(nva, la), Pb = strings(nvb, lb);
        for (auto& hbs : Ib)
          for (auto& has : Ia)
            for (auto& pbs : Pb)
              for (auto& pas : Pa) {
                // Starts from the reference occupation, clears the holes and sets the particles,
                // which are numbered from the first virtual orbital. With noa = 3, hole 2 and
                // particle 0 turn 00111 into 01011.
                uint32_t ma = (1u << noa) - 1, mb = (1u << nob) - 1;
                for (int x : has) ma &= ~(1u << x);
                for (int x : pas) ma |= 1u << (noa + x);
                for (int x : hbs) mb &= ~(1u << x);
                for (int x : pbs) mb |= 1u << (nob + x);
                occ.push_back({ma, mb});
              }
      }
    // Ties the enumeration here to the count the program computes; a mismatch would make the
    // comparisons below meaningless.
    EXPECT_EQ(static_cast<int64_t>(occ.size()), NK);
    brute();
  }

  // Number of occupied orbitals before p, which fixes the sign of moving an operator to its place.
  static int below(uint64_t m, int p) { return __builtin_popcountll(m & ((uint64_t{1} << p) - 1)); }
  // a+_a a_i on m: phase, new mask
  static double excite(uint64_t& m, int i, int a) {
    // The creation phase is counted after orbital i has been removed. For m = 0111, i = 1, a = 3:
    // one electron lies below 1, giving -1; then 0101 has two below 3, giving +1; the phase is -1.
    // The mask is updated in place, so two calls in a row make a double excitation.
    double ph = (below(m, i) & 1) ? -1 : 1;
    m &= ~(uint64_t{1} << i);
    ph *= (below(m, a) & 1) ? -1 : 1;
    m |= uint64_t{1} << a;
    return ph;
  }
  // Alpha orbitals take the low nact bits and beta the bits above them. A bit position is then the
  // spin-orbital index that coul() and h1() expect.
  uint64_t so(std::pair<uint32_t, uint32_t> d) const { return uint64_t(d.first) | (uint64_t(d.second) << nact); }

  double element(uint64_t bra, uint64_t ket) const {
    // The orbitals emptied and filled on going from ket to bra. Their number selects the
    // Slater-Condon rule applied below.
    const uint64_t out = ket & ~bra, in = bra & ~ket;
    const int nd = __builtin_popcountll(out);
    std::vector<int> occk;
    for (int p = 0; p < 2 * nact; ++p)
      if (ket >> p & 1) occk.push_back(p);
    if (nd == 0) {
      double e = 0;
      for (int i : occk) e += h1(i, i);
      // Runs over ordered pairs, hence the factor 0.5. The terms with i = j cancel within anti().
      for (int i : occk)
        for (int j : occk) e += 0.5 * anti(i, j, i, j);
      return e;
    }
    if (nd == 1) {
      const int i = __builtin_ctzll(out), a = __builtin_ctzll(in);
      uint64_t m = ket;
      const double ph = excite(m, i, a);
      double e = h1(a, i);
      // The orbital i being vacated needs no exclusion: for k = i the Coulomb and exchange parts
      // are the same integral and cancel.
      for (int k : occk) e += anti(a, k, i, k);
      return ph * e;
    }
    if (nd == 2) {
      // Pairs the lower orbitals i and a, and the higher ones j and b. Another pairing would
      // change the sign of the phase and of anti() together, so the element doesn't depend on this
      // choice.
      const int i = __builtin_ctzll(out), j = 63 - __builtin_clzll(out);
      const int a = __builtin_ctzll(in), b = 63 - __builtin_clzll(in);
      uint64_t m = ket;
      double ph = excite(m, j, b);
      ph *= excite(m, i, a);
      return ph * anti(a, b, i, j);
    }
    // The Hamiltonian has at most two-electron terms, so determinants differing in three or more
    // orbitals don't couple.
    return 0;
  }
  void brute() {
    H.assign(NK * NK, 0);
    // The first determinant is the reference, because level 0 is listed first. Subtracting its
    // energy on the diagonal makes H[0] zero and the eigenvalues correlation energies.
    const uint64_t ref = so(occ[0]);
    const double e0 = element(ref, ref);
    for (int64_t i = 0; i < NK; ++i)
      for (int64_t j = 0; j < NK; ++j) H[i * NK + j] = element(so(occ[i]), so(occ[j])) - (i == j ? e0 : 0.0);
  }
};

// Shares one model among its tests: three alpha and two beta electrons in five orbitals. At most
// two electrons of either spin can be excited, alpha for lack of virtuals and beta for lack of
// electrons, so level 4 is the full space. Tests read the model through const references or
// filtered copies.
class UciOracle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    incore_test::fresh_store();
    model = new Model(3, 2, 5, 4, 7);
  }
  static void TearDownTestSuite() { delete model; }
  static Model* model;
  // sign of every determinant relative to the occupation-number basis, fixed
  // from the whole sigma matrix
  static std::vector<double> sigma_matrix() {
    // Column j is the product of the sigma build with unit vector j, so M is the Hamiltonian as
    // the program applies it, in its own sign convention.
    const Model& m = *model;
    std::vector<double> M(m.NK * m.NK), b(m.NK), s(m.NK);
    for (int64_t j = 0; j < m.NK; ++j) {
      std::fill(b.begin(), b.end(), 0.0);
      b[j] = 1;
      icci_uci_sigma_build(b.data(), s.data(), m.n, m.R(), m.noa, m.nob, m.nva, m.nvb, m.start.data(), m.n);
      for (int64_t i = 0; i < m.NK; ++i) M[i * m.NK + j] = s[i];
    }
    return M;
  }
};
Model* UciOracle::model = nullptr;

// Program and brute force may give a determinant opposite signs, so M[i][j] = sg[i] sg[j] H[i][j].
// The first sign is set to 1, since an overall sign is arbitrary, and the rest spread along
// nonzero couplings. Elements below 1e-6 are skipped because the sign of their ratio could be
// rounding noise. A determinant that isn't reached keeps 0.
std::vector<double> signs_from(const Model& m, const std::vector<double>& M) {
  std::vector<double> sg(m.NK, 0);
  sg[0] = 1;
  for (int pass = 0; pass < 8; ++pass)
    for (int64_t i = 0; i < m.NK; ++i)
      for (int64_t j = 0; j < m.NK; ++j)
        if (sg[i] != 0 && sg[j] == 0 && std::fabs(m.H[i * m.NK + j]) > 1e-6)
          sg[j] = sg[i] * ((M[i * m.NK + j] / m.H[i * m.NK + j]) > 0 ? 1 : -1);
  return sg;
}

TEST_F(UciOracle, SigmaBuildIsTheWholeHamiltonianAndFullLevelGivesItsEigenvalues) {
  const Model& m = *model;
  // Ten alpha strings times ten beta strings.
  ASSERT_EQ(m.NK, 100);
  const auto M = sigma_matrix();
  const auto sg = signs_from(m, M);
  double worst = 0;
  for (int64_t i = 0; i < m.NK; ++i) {
    // A sign still at 0 would turn the comparison of its whole row into a comparison with zero.
    ASSERT_NE(sg[i], 0) << i;
    // The signs come from M itself, but 100 signs can't absorb errors in 10000 elements, so this
    // remains a full test.
    for (int64_t j = 0; j < m.NK; ++j)
      worst = std::max(worst, std::fabs(M[i * m.NK + j] - sg[i] * sg[j] * m.H[i * m.NK + j]));
  }
  EXPECT_LT(worst, 1e-11);
}


using Kern = std::function<void(double*, const double*)>;

// Matrix of one or more kernels from block (ia, ib) into block (oa, ob).
std::vector<double> kernel_matrix(const Model& m, int oa, int ob, int ia, int ib, const std::vector<Kern>& ks,
                                  bool* guards_clean) {
  const int64_t so = icci_uci_block_size(m.noa, m.nob, m.nva, m.nvb, oa, ob);
  const int64_t si = icci_uci_block_size(m.noa, m.nob, m.nva, m.nvb, ia, ib);
  // Unused elements on both sides of the output; a kernel that writes outside its block changes
  // one of them. This also works for an output block of size zero, where nothing at all may be
  // written.
  const int G = 8;
  std::vector<double> K(so * si), buf(so + 2 * G), in(si + 1);
  *guards_clean = true;
  for (int64_t j = 0; j < si; ++j) {
    // Kernels add to their output, so it is cleared for each column, and the kernels of one list
    // accumulate into a common sum.
    std::fill(buf.begin(), buf.end(), 0.0);
    std::fill(in.begin(), in.end(), 0.0);
    in[j] = 1;
    for (const Kern& k : ks) k(buf.data() + G, in.data());
    for (int g = 0; g < G; ++g)
      if (buf[g] != 0 || buf[G + so + g] != 0) *guards_clean = false;
    for (int64_t i = 0; i < so; ++i) K[i * si + j] = buf[G + i];
  }
  return K;
}

// The kernels' matrix equals the brute-force block with the determinant signs.
double block_error(const Model& m, const std::vector<double>& sg, int oa, int ob, int ia, int ib,
                   const std::vector<Kern>& ks) {
  bool clean = true;
  const auto K = kernel_matrix(m, oa, ob, ia, ib, ks, &clean);
  EXPECT_TRUE(clean) << oa << ob << " from " << ia << ib;
  const int64_t so = icci_uci_block_size(m.noa, m.nob, m.nva, m.nvb, oa, ob);
  const int64_t si = icci_uci_block_size(m.noa, m.nob, m.nva, m.nvb, ia, ib);
  // Block offsets in the UCI vector: the row of the table is the total level and the column the
  // number of beta excitations.
  const int64_t fo = m.start[(oa + ob) * (m.n + 1) + ob], fi = m.start[(ia + ib) * (m.n + 1) + ib];
  double worst = 0;
  for (int64_t i = 0; i < so; ++i)
    for (int64_t j = 0; j < si; ++j)
      worst = std::max(worst, std::fabs(K[i * si + j] - sg[fo + i] * sg[fi + j] * m.H[(fo + i) * m.NK + fi + j]));
  return worst;
}

// The two kernels connect the same pair of blocks in opposite directions. Since the Hamiltonian is
// symmetric, one matrix must be the transpose of the other.
double transpose_error(const Model& m, int oa, int ob, int ia, int ib, const Kern& down, const Kern& up) {
  bool c1 = true, c2 = true;
  const auto D = kernel_matrix(m, oa, ob, ia, ib, {down}, &c1);
  const auto U = kernel_matrix(m, ia, ib, oa, ob, {up}, &c2);
  EXPECT_TRUE(c1 && c2);
  const int64_t so = icci_uci_block_size(m.noa, m.nob, m.nva, m.nvb, oa, ob);
  const int64_t si = icci_uci_block_size(m.noa, m.nob, m.nva, m.nvb, ia, ib);
  double worst = 0;
  for (int64_t i = 0; i < so; ++i)
    for (int64_t j = 0; j < si; ++j) worst = std::max(worst, std::fabs(D[i * si + j] - U[j * so + i]));
  return worst;
}

// K1, K2 and K3 wrap a kernel with one, two or three integral arrays as a Kern. The lambdas use m,
// and K3 also Raa, Rbb and Rab, from the place of expansion by reference, so those names must
// exist there and the lambda must not outlive them.
#define K1(fn, A, la, lb) [&](double* o, const double* i) { fn(o, A, i, m.noa, m.nob, m.nva, m.nvb, la, lb); }
#define K2(fn, A, B, la, lb) [&](double* o, const double* i) { fn(o, A, B, i, m.noa, m.nob, m.nva, m.nvb, la, lb); }
#define K3(fn, la, lb) \
  [&](double* o, const double* i) { fn(o, Raa, Rbb, Rab, i, m.noa, m.nob, m.nva, m.nvb, la, lb); }

TEST_F(UciOracle, EveryKernelGroupEqualsItsBlockPairAndTwinsAreTransposes) {
  const Model& m = *model;
  const auto sg = signs_from(m, sigma_matrix());
  const double *Ha = m.Ha.data(), *Hb = m.Hb.data(), *Raa = m.Raa.data(), *Rbb = m.Rbb.data(), *Rab = m.Rab.data();
  double worst = 0, twin = 0;
  int blocks = 0;
  for (int L = 0; L <= m.n; ++L)
    for (int lb = 0; lb <= L; ++lb) {
      const int la = L - lb;
      ++blocks;
      // within the block: the five same-block kernels together
      worst = std::max(worst, block_error(m, sg, la, lb, la, lb,
                                          {K2(icci_sigma_same_hole_fock, Ha, Hb, la, lb),
                                           K2(icci_sigma_same_particle_fock, Ha, Hb, la, lb),
                                           K3(icci_sigma_same_hole_pairs, la, lb),
                                           K3(icci_sigma_same_particle_pairs, la, lb),
                                           K3(icci_sigma_same_hole_particle, la, lb)}));
      // Keeps the total level and moves one excitation from beta to alpha. The transfer kernels
      // are given the block they read from, so the reverse kernel gets (la + 1, lb - 1).
      if (lb >= 1) {
        worst = std::max(worst, block_error(m, sg, la + 1, lb - 1, la, lb, {K1(icci_sigma_beta_to_alpha, Rab, la, lb)}));
        twin = std::max(twin, transpose_error(m, la + 1, lb - 1, la, lb, K1(icci_sigma_beta_to_alpha, Rab, la, lb),
                                              K1(icci_sigma_alpha_to_beta, Rab, la + 1, lb - 1)));
      }
      if (la >= 1) {
        worst = std::max(worst, block_error(m, sg, la - 1, lb + 1, la, lb, {K1(icci_sigma_alpha_to_beta, Rab, la, lb)}));
        // one level apart in alpha: Fock + holes + particles
        worst = std::max(worst, block_error(m, sg, la - 1, lb, la, lb,
                                            {K1(icci_sigma_alpha_down_fock, Ha, la, lb),
                                             K2(icci_sigma_alpha_down_hole, Raa, Rab, la, lb),
                                             K2(icci_sigma_alpha_down_particle, Raa, Rab, la, lb)}));
        // Unlike the transfer kernels, the up kernels are given the higher block, which is the one
        // they write. Both directions therefore take the same la and lb.
        worst = std::max(worst, block_error(m, sg, la, lb, la - 1, lb,
                                            {K1(icci_sigma_alpha_up_fock, Ha, la, lb),
                                             K2(icci_sigma_alpha_up_hole, Raa, Rab, la, lb),
                                             K2(icci_sigma_alpha_up_particle, Raa, Rab, la, lb)}));
        twin = std::max(twin, transpose_error(m, la - 1, lb, la, lb, K1(icci_sigma_alpha_down_fock, Ha, la, lb),
                                              K1(icci_sigma_alpha_up_fock, Ha, la, lb)));
        twin = std::max(twin, transpose_error(m, la - 1, lb, la, lb, K2(icci_sigma_alpha_down_hole, Raa, Rab, la, lb),
                                              K2(icci_sigma_alpha_up_hole, Raa, Rab, la, lb)));
        twin = std::max(twin,
                        transpose_error(m, la - 1, lb, la, lb, K2(icci_sigma_alpha_down_particle, Raa, Rab, la, lb),
                                        K2(icci_sigma_alpha_up_particle, Raa, Rab, la, lb)));
      }
      // The beta counterpart of the step above, with Hb and Rbb in place of Ha and Raa; Rab serves
      // both.
      if (lb >= 1) {
        worst = std::max(worst, block_error(m, sg, la, lb - 1, la, lb,
                                            {K1(icci_sigma_beta_down_fock, Hb, la, lb),
                                             K2(icci_sigma_beta_down_hole, Rbb, Rab, la, lb),
                                             K2(icci_sigma_beta_down_particle, Rbb, Rab, la, lb)}));
        worst = std::max(worst, block_error(m, sg, la, lb, la, lb - 1,
                                            {K1(icci_sigma_beta_up_fock, Hb, la, lb),
                                             K2(icci_sigma_beta_up_hole, Rbb, Rab, la, lb),
                                             K2(icci_sigma_beta_up_particle, Rbb, Rab, la, lb)}));
        twin = std::max(twin, transpose_error(m, la, lb - 1, la, lb, K1(icci_sigma_beta_down_fock, Hb, la, lb),
                                              K1(icci_sigma_beta_up_fock, Hb, la, lb)));
        twin = std::max(twin, transpose_error(m, la, lb - 1, la, lb, K2(icci_sigma_beta_down_hole, Rbb, Rab, la, lb),
                                              K2(icci_sigma_beta_up_hole, Rbb, Rab, la, lb)));
        twin = std::max(twin,
                        transpose_error(m, la, lb - 1, la, lb, K2(icci_sigma_beta_down_particle, Rbb, Rab, la, lb),
                                        K2(icci_sigma_beta_up_particle, Rbb, Rab, la, lb)));
      }
      // two levels apart: each kernel alone
      if (la >= 2) {
        // Two same-spin electrons change at once, so a single integral array is enough and no Fock
        // term enters.
        worst = std::max(worst, block_error(m, sg, la - 2, lb, la, lb, {K1(icci_sigma_alpha_down_double, Raa, la, lb)}));
        worst = std::max(worst, block_error(m, sg, la, lb, la - 2, lb, {K1(icci_sigma_alpha_up_double, Raa, la, lb)}));
      }
      if (lb >= 2) {
        worst = std::max(worst, block_error(m, sg, la, lb - 2, la, lb, {K1(icci_sigma_beta_down_double, Rbb, la, lb)}));
        worst = std::max(worst, block_error(m, sg, la, lb, la, lb - 2, {K1(icci_sigma_beta_up_double, Rbb, la, lb)}));
      }
      if (la >= 1 && lb >= 1) {
        worst = std::max(worst, block_error(m, sg, la - 1, lb - 1, la, lb,
                                            {K1(icci_sigma_alpha_beta_down_double, Rab, la, lb)}));
        worst = std::max(worst, block_error(m, sg, la, lb, la - 1, lb - 1,
                                            {K1(icci_sigma_alpha_beta_up_double, Rab, la, lb)}));
      }
    }
  // Levels 0 to 4 have 1 + 2 + 3 + 4 + 5 blocks.
  EXPECT_EQ(blocks, 15);
  EXPECT_LT(worst, 1e-11);
  EXPECT_LT(twin, 1e-13);
}

// Each kernel alone: with only the integral classes it reads, it is the only
// kernel that couples its block pair, and equals the brute-force block.
TEST_F(UciOracle, EachKernelAloneEqualsItsBlockPairOnItsIntegralClass) {
  // Signs are taken from the complete model. They belong to the determinants, not to the
  // integrals, and a filtered Hamiltonian may have too few couplings to reach all of them.
  const auto sg = signs_from(*model, sigma_matrix());
  struct Filter {
    unsigned occupied, fock;
  };
  // Each filter names the integral class by its number of occupied indices, or the Fock block by
  // its bit. Three occupied indices leave the hole kernels between neighbouring levels, one leaves
  // the particle kernels; four, none and two leave the hole pairs, particle pairs and
  // hole-particle kernels within a block.
  const Filter fock_ov{0, 4}, fock_oo{0, 1}, fock_vv{0, 2}, three{1u << 3, 0}, one{1u << 1, 0}, four{1u << 4, 0},
      none{1u << 0, 0}, two{1u << 2, 0};
  double worst = 0;
  int checked = 0;
  double mass = 0;  // what the kernels of one class add: never nothing
  auto check = [&](Filter f, auto&& body) {
    const Model m = model->filtered(f.occupied, f.fock);
    const double *Ha = m.Ha.data(), *Hb = m.Hb.data(), *Raa = m.Raa.data(), *Rbb = m.Rbb.data(), *Rab = m.Rab.data();
    mass = 0;
    body(m, Ha, Hb, Raa, Rbb, Rab);
    // Guards against an empty success: if a filter removed the integrals a kernel needs, both
    // sides would be zero and agree.
    EXPECT_GT(mass, 0.1) << f.occupied << " " << f.fock;
  };
  auto each_block = [&](auto&& fn) {
    for (int L = 0; L <= model->n; ++L)
      for (int lb = 0; lb <= L; ++lb) fn(L - lb, lb);
  };
  auto err = [&](const Model& m, int oa, int ob, int ia, int ib, Kern k) {
    // Blocks that can't exist have no elements and contribute neither error nor mass, but their
    // kernels are still called when the input block isn't empty.
    worst = std::max(worst, block_error(m, sg, oa, ob, ia, ib, {k}));
    bool clean = true;
    for (double x : kernel_matrix(m, oa, ob, ia, ib, {k}, &clean)) mass += std::fabs(x);
    ++checked;
  };
  check(fock_ov, [&](const Model& m, const double* Ha, const double* Hb, const double*, const double*, const double*) {
    each_block([&](int la, int lb) {
      if (la >= 1) err(m, la - 1, lb, la, lb, K1(icci_sigma_alpha_down_fock, Ha, la, lb));
      if (la >= 1) err(m, la, lb, la - 1, lb, K1(icci_sigma_alpha_up_fock, Ha, la, lb));
      if (lb >= 1) err(m, la, lb - 1, la, lb, K1(icci_sigma_beta_down_fock, Hb, la, lb));
      if (lb >= 1) err(m, la, lb, la, lb - 1, K1(icci_sigma_beta_up_fock, Hb, la, lb));
    });
  });
  check(fock_oo, [&](const Model& m, const double* Ha, const double* Hb, const double*, const double*, const double*) {
    each_block([&](int la, int lb) { err(m, la, lb, la, lb, K2(icci_sigma_same_hole_fock, Ha, Hb, la, lb)); });
  });
  check(fock_vv, [&](const Model& m, const double* Ha, const double* Hb, const double*, const double*, const double*) {
    each_block([&](int la, int lb) { err(m, la, lb, la, lb, K2(icci_sigma_same_particle_fock, Ha, Hb, la, lb)); });
  });
  // The two classes share one loop because they couple the same block pairs; occ decides which of
  // the two kernels is expected to act.
  for (int occ : {3, 1})
    check(occ == 3 ? three : one,
          [&](const Model& m, const double*, const double*, const double* Raa, const double* Rbb, const double* Rab) {
            each_block([&](int la, int lb) {
              if (la >= 1) {
                err(m, la - 1, lb, la, lb,
                    occ == 3 ? Kern(K2(icci_sigma_alpha_down_hole, Raa, Rab, la, lb))
                             : Kern(K2(icci_sigma_alpha_down_particle, Raa, Rab, la, lb)));
                err(m, la, lb, la - 1, lb,
                    occ == 3 ? Kern(K2(icci_sigma_alpha_up_hole, Raa, Rab, la, lb))
                             : Kern(K2(icci_sigma_alpha_up_particle, Raa, Rab, la, lb)));
              }
              if (lb >= 1) {
                err(m, la, lb - 1, la, lb,
                    occ == 3 ? Kern(K2(icci_sigma_beta_down_hole, Rbb, Rab, la, lb))
                             : Kern(K2(icci_sigma_beta_down_particle, Rbb, Rab, la, lb)));
                err(m, la, lb, la, lb - 1,
                    occ == 3 ? Kern(K2(icci_sigma_beta_up_hole, Rbb, Rab, la, lb))
                             : Kern(K2(icci_sigma_beta_up_particle, Rbb, Rab, la, lb)));
              }
            });
          });
  check(four, [&](const Model& m, const double*, const double*, const double* Raa, const double* Rbb,
                  const double* Rab) {
    each_block([&](int la, int lb) { err(m, la, lb, la, lb, K3(icci_sigma_same_hole_pairs, la, lb)); });
  });
  check(none, [&](const Model& m, const double*, const double*, const double* Raa, const double* Rbb,
                  const double* Rab) {
    each_block([&](int la, int lb) { err(m, la, lb, la, lb, K3(icci_sigma_same_particle_pairs, la, lb)); });
  });
  check(two, [&](const Model& m, const double*, const double*, const double* Raa, const double* Rbb,
                 const double* Rab) {
    each_block([&](int la, int lb) { err(m, la, lb, la, lb, K3(icci_sigma_same_hole_particle, la, lb)); });
  });
  // Ten of the 15 blocks have la >= 1 and ten have lb >= 1, which gives 40 + 15 + 15 + 80 + 45 =
  // 195 calls. The count shows that no kernel was skipped.
  EXPECT_EQ(checked, 4 * 10 + 15 + 15 + 2 * 4 * 10 + 15 * 3);
  EXPECT_LT(worst, 1e-11);
}

// Runs the driver and returns the printed "E = " totals.
std::vector<double> solve(const Model& m, double Eref, int nstates, std::string* text = nullptr) {
  std::vector<double> Es(nstates);
  const std::string out = printed([&] {
    icci_solve_uci(&Eref, m.Ha.data(), m.Hb.data(), m.Raa.data(), m.Rbb.data(), m.Rab.data(), Es.data(), m.noa, m.nob,
                   m.nva, m.nvb, m.n, nstates);
  });
  if (text) *text = out;
  std::vector<double> E;
  // The searched text is seven characters long, so the number starts at offset 7. Values are
  // returned in print order: all states of one level, then those of the next.
  for (size_t at = out.find("   E = "); at != std::string::npos; at = out.find("   E = ", at + 1))
    E.push_back(std::atof(out.c_str() + at + 7));
  return E;
}

std::vector<double> dense_eigenvalues(const Model& m) {
  // Packs the lower triangle for the eigenvalue routine. The results are relative to the reference
  // energy, so a total needs that energy added.
  std::vector<double> P(tri(m.NK)), V(m.NK * m.NK), e(m.NK);
  for (int64_t i = 0; i < m.NK; ++i)
    for (int64_t j = 0; j <= i; ++j) P[tri(i) + j] = m.H[i * m.NK + j];
  la_eigen_symmetric(P.data(), V.data(), e.data(), static_cast<int32_t>(m.NK));
  return e;
}

TEST_F(UciOracle, FullLevelGivesTheLowestEigenvaluesForEachStateCount) {
  const Model& m = *model;
  const auto e = dense_eigenvalues(m);
  // One state and three states.
  for (int s : {0, 2}) {
    std::string text;
    const auto E = solve(m, 0.0, s + 1, &text);
    ASSERT_EQ(E.size(), size_t(3 * (s + 1))) << text;  // levels 2, 3 and 4
    // Skips the energies of levels 2 and 3. With three states the text holds nine values, and E[6]
    // to E[8] belong to level 4, the full space. The reference energy passed is 0, so they compare
    // directly with e.
    for (int k = 0; k <= s; ++k) EXPECT_NEAR(E[2 * (s + 1) + k], e[k], 1e-7) << k;
    EXPECT_NE(text.find("H(CIS):"), std::string::npos);
    // Four excitations of one spin are impossible here. The nine elements of level 4 are
    // double-double excitations: three choices of two alpha holes times three choices of two beta
    // particles.
    EXPECT_NE(text.find(" K =  4: NAA =      0, NBB =      0, NT =        9"), std::string::npos) << text;
  }
}

// A level that the 32 Davidson iterations leave unconverged gives no result:
// the run stops there, naming the level, the residual norm and the limit,
// before the level's energies are printed.
TEST(UciDavidson, IterationLimitStops) {
  fresh_store();
  // The same dimensions and seed as the shared model, but with the hard integrals, on which the
  // iteration converges too slowly.
  const Model m(3, 2, 5, 4, 7, true);
  std::vector<double> Es(3);
  double Eref = 0.0;
  const std::string text = testing_support::fatal_output([&] {
    icci_solve_uci(&Eref, m.Ha.data(), m.Hb.data(), m.Raa.data(), m.Rbb.data(), m.Rab.data(), Es.data(), m.noa, m.nob,
                   m.nva, m.nvb, m.n, 3);
  });
  // Iterations are numbered from 0, so 31 is the last one allowed.
  EXPECT_NE(text.find(" iteration 31:"), std::string::npos) << text;
  EXPECT_EQ(text.find(" iteration 32:"), std::string::npos) << text;
  // The later searches start from this position, so the parts of the message are found in the
  // message itself and not in earlier output.
  const size_t at = text.find("\n UCI excitation level ");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_NE(text.find(" not converged: the residual norm is still ", at), std::string::npos) << text;
  EXPECT_NE(text.find(", above 1.000e-04, after 32 iterations; no energy is reported\n", at), std::string::npos) << text;
  // Looks only behind the last iteration 31, because lower levels that did converge may have
  // printed their energies before.
  EXPECT_EQ(text.find("   E = ", text.rfind(" iteration 31:")), std::string::npos) << text;
}

TEST(UciLayout, CountsAndElementOrderOfTheSmallExample) {
  incore_test::fresh_store();
  int64_t NAA[3], NBB[3], NT[3];
  // Level 1 has 2*2 = 4 alpha and 1*3 = 3 beta singles. Level 2 has one alpha double, no beta
  // double for the single beta electron, and 4*3 = 12 mixed ones: 1 + 7 + 13 = 21.
  EXPECT_EQ(icci_uci_counts(NAA, NBB, NT, 2, 1, 2, 3, 2), 21);
  EXPECT_EQ((std::vector<int64_t>(NAA, NAA + 3)), (std::vector<int64_t>{1, 4, 1}));
  EXPECT_EQ((std::vector<int64_t>(NBB, NBB + 3)), (std::vector<int64_t>{1, 3, 0}));
  EXPECT_EQ((std::vector<int64_t>(NT, NT + 3)), (std::vector<int64_t>{1, 7, 13}));
  EXPECT_EQ(icci_uci_block_size(2, 1, 2, 3, 0, 2), 0);
  // Block (1,1): determinant (alpha hole i, particle x, beta hole 0, particle y)
  // is element (i 3 + y) 2 + x; its denominator shows which one it is.
  const int nact = 4;
  std::vector<double> Ha(tri(nact), 0), Hb(tri(nact), 0);
  // Distinct powers of two as orbital energies make each denominator reveal the orbitals it was
  // built from.
  for (int p = 0; p < nact; ++p) Ha[tri(p) + p] = 1 << p, Hb[tri(p) + p] = 16 << p;
  std::vector<double> in(12, 1.0), out(12, 0.0);
  icci_apply_denominator(out.data(), in.data(), Ha.data(), Hb.data(), 0.0, 2, 1, 2, 3, 1, 1);
  for (int i = 0; i < 2; ++i)
    for (int x = 0; x < 2; ++x)
      for (int y = 0; y < 3; ++y) {
        // Particle energies minus hole energies. For i = 0, x = 1, y = 2 this is 128 + 8 - 1 - 16
        // = 119, expected at element (0*3 + 2)*2 + 1 = 5.
        const double D = (16 << (1 + y)) + (1 << (2 + x)) - (1 << i) - 16;
        EXPECT_DOUBLE_EQ(out[(i * 3 + y) * 2 + x], -1.0 / D);
      }
  // a zero denominator is clamped, never inf or NaN
  std::vector<double> z(tri(nact), 0), o1(1, 0), i1(1, 1);
  icci_apply_denominator(o1.data(), i1.data(), z.data(), z.data(), 0.0, 1, 1, 1, 1, 1, 0);
  EXPECT_TRUE(std::isfinite(o1[0]));
}

TEST(UciKernels, WorkedExamplesOfTheHoleParticleAndTransferKernels) {
  incore_test::fresh_store();
  // Hole coupling, noa = nob = nva = nvb = 2, la = 2, lb = 0, Raa[k] = k.
  {
    std::vector<double> Raa(55), Rab(100, 0);
    // Each integral equals its own packed index, so the result shows which elements were read.
    for (int k = 0; k < 55; ++k) Raa[k] = k;
    std::vector<double> out(4, 0), in(1, 1);
    icci_sigma_alpha_down_hole(out.data(), Raa.data(), Rab.data(), in.data(), 2, 2, 2, 2, 2, 0);
    // The first result is (30|10) - (31|00): pairs 6 and 1 give index 21 + 1 = 22, pairs 7 and 0
    // give 28. Hole and particle order follow the vector layout, with the particle varying
    // fastest.
    EXPECT_EQ(out, (std::vector<double>{22 - 28, 10 - 7, 23 - 29, 11 - 8}));
  }
  // Smallest cases: one orbital of each kind, la = lb = 1, Rab[k] = 10 + k.
  {
    std::vector<double> Raa(6, 0), Rab(9);
    // With two orbitals there are three pairs, (00), (10) and (11), and Rab[3P + Q] = 10 + 3P + Q
    // for beta pair P and alpha pair Q. The alpha hole value 11 is P = 0, Q = 1, and the alpha
    // particle value 17 is P = 2, Q = 1. Exchanging the spins gives 13 and 15.
    for (int k = 0; k < 9; ++k) Rab[k] = 10 + k;
    auto one = [&](auto fn) {
      double out = 0, in = 1;
      fn(&out, Raa.data(), Rab.data(), &in, 1, 1, 1, 1, 1, 1);
      return out;
    };
    EXPECT_EQ(one(icci_sigma_alpha_down_hole), -11);
    EXPECT_EQ(one(icci_sigma_alpha_up_hole), -11);
    EXPECT_EQ(one(icci_sigma_beta_down_hole), -13);
    EXPECT_EQ(one(icci_sigma_beta_up_hole), -13);
    EXPECT_EQ(one(icci_sigma_alpha_down_particle), 17);
    EXPECT_EQ(one(icci_sigma_alpha_up_particle), 17);
    EXPECT_EQ(one(icci_sigma_beta_down_particle), 15);
    EXPECT_EQ(one(icci_sigma_beta_up_particle), 15);
  }
  // Particle coupling, noa = 2, nva = 3, la = 2, lb = 0: lower element 1 of
  // (1,0) and higher element 1 of (2,0) are joined by -[(1 2|3 4) - (1 4|3 2)].
  {
    const int nact = 5, o = 15;
    std::vector<double> Raa(tri(o)), Rab(o * o, 0);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> U(-1, 1);
    for (double& x : Raa) x = U(rng);
    std::vector<double> out(6, 0), in(3, 0);
    // Input element 1 is the second particle pair, particles 0 and 2, which are orbitals 2 and 4.
    // Output element 1 has its hole in orbital 0 and its particle in orbital 3.
    in[1] = 1;
    icci_sigma_alpha_down_particle(out.data(), Raa.data(), Rab.data(), in.data(), 2, 2, 3, 3, 2, 0);
    auto R = [&](int p, int q, int r, int s) { return Raa[pr(pr(p, q), pr(r, s))]; };
    EXPECT_NEAR(out[1], -(R(1, 2, 3, 4) - R(1, 4, 3, 2)), 1e-15);
    (void)nact;
  }
  // Level pair and transfers, noa = 3, nob = 2, nva = 3, nvb = 4.
  {
    const int nact = 6, o = 21;
    std::vector<double> Raa(tri(o)), Rab(o * o);
    std::mt19937 rng(5);
    // Integrals are kept away from zero so that a zero in the output can be read as an element
    // never written.
    std::uniform_real_distribution<double> U(0.5, 1);
    for (double& x : Raa) x = U(rng);
    for (double& x : Rab) x = U(rng);
    (void)nact;
    const int G = 4;
    // The input block (3,1) has 1 alpha string pair times 2*4 beta singles, 8 elements; the output
    // block (1,1) has 3*3 times 8, 72 elements.
    std::vector<double> out(72 + 2 * G, 0), in(8, 1.0);
    // Unequal inputs keep contributions of opposite sign from cancelling to exactly zero.
    for (int k = 0; k < 8; ++k) in[k] = 1.0 + 0.37 * k;
    icci_sigma_alpha_down_double(out.data() + G, Raa.data(), in.data(), 3, 2, 3, 4, 3, 1);
    int written = 0;
    for (int k = 0; k < 72; ++k) written += out[G + k] != 0;
    EXPECT_EQ(written, 72);
    for (int g = 0; g < G; ++g) EXPECT_TRUE(out[g] == 0 && out[G + 72 + g] == 0);
    // The transfers run between the 9 alpha singles and the 8 beta singles, so each output must be
    // filled completely and its guards left at zero.
    std::vector<double> a(9 + 2 * G, 0), b(8, 1.0), c(8 + 2 * G, 0), d(9, 1.0);
    icci_sigma_beta_to_alpha(a.data() + G, Rab.data(), b.data(), 3, 2, 3, 4, 0, 1);
    icci_sigma_alpha_to_beta(c.data() + G, Rab.data(), d.data(), 3, 2, 3, 4, 1, 0);
    int wa = 0, wc = 0;
    for (int k = 0; k < 9; ++k) wa += a[G + k] != 0;
    for (int k = 0; k < 8; ++k) wc += c[G + k] != 0;
    EXPECT_EQ(wa, 9);
    EXPECT_EQ(wc, 8);
    for (int g = 0; g < G; ++g) EXPECT_TRUE(a[g] == 0 && a[G + 9 + g] == 0 && c[g] == 0 && c[G + 8 + g] == 0);
  }
}

// The hydroxyl radical in STO-3G with UHF: UCI(3) is the full level and
// equals a dense diagonalisation of the same transformed integrals.
TEST(UciHydroxyl, FullLevelEqualsDenseDiagonalisationWithAndWithoutCore) {
  using namespace incore_test;
  System sys;
  sys.load(hydroxyl(), shipped_library("sto-3g.bas"), false);
  // Five alpha and four beta electrons with separate orbitals. In six basis functions that leaves
  // one alpha and two beta virtuals, so three excitations exhaust the space.
  const auto scf = sys.scf(5, 4, 0, false);
  const int n = sys.n;
  // Freezing the core removes an occupied orbital but no virtual one, so level 3 remains the full
  // level. The space shrinks from 6*15 = 90 to 5*10 = 50 determinants.
  for (int Nc : {0, 1}) {
    const int nact = n - Nc;
    const int64_t o = tri(nact);
    std::vector<double> Ha(o), Hb(o), Raa(tri(o)), Rbb(tri(o)), Rab(o * o);
    double E = sys.enuc;
    printed([&] {
      icci_transform_alpha_beta(&E, Ha.data(), Hb.data(), Raa.data(), Rbb.data(), Rab.data(), &scf.Ca[Nc * n],
                                &scf.Cb[Nc * n], sys.H.data(), sys.G.data(), Nc, nact, 5 - Nc, 4 - Nc, n);
    });
    EXPECT_NEAR(E, scf.E + sys.enuc, 1e-8) << Nc;
    // This constructor takes the transformed integrals as they are, so the dense Hamiltonian and
    // the solver start from identical numbers.
    const Model m(5 - Nc, 4 - Nc, nact, 3, Ha.data(), Hb.data(), Raa.data(), Rbb.data(), Rab.data());
    const auto e = dense_eigenvalues(m);
    const auto Es = solve(m, E, 1);
    // One energy each for levels 2 and 3; the second is the one compared with the lowest dense
    // eigenvalue, shifted by the reference energy.
    ASSERT_EQ(Es.size(), 2u);
    EXPECT_NEAR(Es[1], E + e[0], 1e-7) << Nc;
  }
}

}  // namespace
}  // namespace kelvane
