// The complex kernels of the spinor path on small random arrays: the
// four-index transformation and the Fock build against their defining sums,
// the pair rotations, the canonicalisation, and the CISD residual terms,
// which must follow any change of the orbitals' phases.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "generated/sn/sn_spinor.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using cd_sn_spinor_kernels = std::complex<double>;
using CVecSnSpinorKernels = std::vector<cd_sn_spinor_kernels>;

// The standard lets an array of std::complex<double> be read as doubles in the order re, im, so
// the kernels get the vector's own storage and no copy is made. Offsets added to the result count
// doubles: complex element k sits at 2 * k. The pointer dies with any reallocation of the vector.
double* DSnSpinorKernels(CVecSnSpinorKernels& v) { return reinterpret_cast<double*>(v.data()); }
const double* DSnSpinorKernels(const CVecSnSpinorKernels& v) { return reinterpret_cast<const double*>(v.data()); }

// A fixed seed gives the same data on every run. The braced list evaluates left to right, so the
// real part is the first draw and the imaginary part the second, both in [-1, 1).
CVecSnSpinorKernels random_complex(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  CVecSnSpinorKernels z(n);
  for (cd_sn_spinor_kernels& x : z) x = {u(gen), u(gen)};
  return z;
}

// The first index runs fastest. With n = 4, (1, 2, 3, 0) lands at 1 + 4 * (2 + 4 * 3) = 57. The
// widening of n in the innermost product carries through the whole expression, so nothing is
// computed in 32 bits.
int64_t at_sn_spinor_kernels(int p, int q, int r, int s, int n) { return p + n * (q + n * (r + int64_t{n} * s)); }

// V with V(p,q,r,s) = V(r,s,p,q) and V(q,p,s,r) = conj V(p,q,r,s).
CVecSnSpinorKernels symmetric_integrals(int n, unsigned seed) {
  CVecSnSpinorKernels x = random_complex(static_cast<size_t>(n) * n * n * n, seed), v(x.size());
  // Averages the four images of each element under the pair swap, the conjugating swap and both
  // together. Either swap only permutes these four terms, which is why the result has the two
  // symmetries. Elements with p = q and r = s come out real. The source x stays separate from v,
  // so no term reads an element that was already averaged.
  for (int p = 0; p < n; ++p)
    for (int q = 0; q < n; ++q)
      for (int r = 0; r < n; ++r)
        for (int s = 0; s < n; ++s)
          v[at_sn_spinor_kernels(p, q, r, s, n)] = 0.25 * (x[at_sn_spinor_kernels(p, q, r, s, n)] + x[at_sn_spinor_kernels(r, s, p, q, n)] +
                                         std::conj(x[at_sn_spinor_kernels(q, p, s, r, n)]) + std::conj(x[at_sn_spinor_kernels(s, r, q, p, n)]));
  return v;
}

CVecSnSpinorKernels hermitian(int n, unsigned seed) {
  // The mean of x and its conjugate transpose. On the diagonal the imaginary parts cancel: 0.4 +
  // 0.7i becomes 0.4.
  CVecSnSpinorKernels x = random_complex(static_cast<size_t>(n) * n, seed), h(x.size());
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) h[r * n + c] = 0.5 * (x[r * n + c] + std::conj(x[c * n + r]));
  return h;
}

// Run at the start of a test whose kernels need scratch, so that the test does not depend on the
// pool size an earlier test of the same program set.
void fresh_pool_sn_spinor_kernels() { mem_hook(nullptr, int64_t{1} << 24, 0); }

TEST(SpinorKernels, FourIndexAndFockAgainstTheirSums) {
  fresh_pool_sn_spinor_kernels();
  const int n = 4, m = 3;
  // m differs from n so that a mix-up of the two dimensions changes the result. The rows of C need
  // not be orthonormal, because the defining sum holds for any coefficients.
  const CVecSnSpinorKernels V = symmetric_integrals(n, 1), C = random_complex(static_cast<size_t>(m) * n, 2);
  CVecSnSpinorKernels W(static_cast<size_t>(m) * m * m * m);
  oo_transform_four_index_antisym_complex(DSnSpinorKernels(W), DSnSpinorKernels(V), DSnSpinorKernels(C), DSnSpinorKernels(C), DSnSpinorKernels(C), DSnSpinorKernels(C), n, m, m, m, m);
  double worst = 0.0;
  for (int p = 0; p < m; ++p)
    for (int q = 0; q < m; ++q)
      for (int r = 0; r < m; ++r)
        for (int s = 0; s < m; ++s) {
          // The definition summed directly: p and q are the conjugated rows, r and s the plain
          // ones. V pairs the two indices of one electron, (mu la | nu si), and the second term
          // exchanges mu and nu. Elements with p = q therefore vanish, and swapping p and q flips
          // the sign.
          cd_sn_spinor_kernels want = 0.0;
          for (int mu = 0; mu < n; ++mu)
            for (int nu = 0; nu < n; ++nu)
              for (int la = 0; la < n; ++la)
                for (int si = 0; si < n; ++si)
                  want += std::conj(C[p * n + mu]) * std::conj(C[q * n + nu]) * C[r * n + la] * C[s * n + si] *
                          (V[at_sn_spinor_kernels(mu, la, nu, si, n)] - V[at_sn_spinor_kernels(nu, la, mu, si, n)]);
          worst = std::max(worst, std::abs(W[p + m * (q + m * (r + m * s))] - want));
        }
  EXPECT_LT(worst, 1e-12);
  const CVecSnSpinorKernels Dm = hermitian(n, 3);
  // Starts at zero because one array collects both builds: the exchange call has to keep what the
  // Coulomb call wrote and bring its own minus sign, since the reference below is the difference
  // of the two.
  CVecSnSpinorKernels F(static_cast<size_t>(n) * n, 0.0);
  oo_build_coulomb_complex(DSnSpinorKernels(F), DSnSpinorKernels(Dm), DSnSpinorKernels(V), n);
  oo_build_exchange_complex(DSnSpinorKernels(F), DSnSpinorKernels(Dm), DSnSpinorKernels(V), n);
  worst = 0.0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      cd_sn_spinor_kernels want = 0.0;
      // The density is Hermitian, so conj(Dm[k * n + l]) is the element (l, k). The Coulomb term
      // pairs j with i, while the exchange term pairs j with k and trades i into the other
      // electron's place.
      for (int k = 0; k < n; ++k)
        for (int l = 0; l < n; ++l)
          want += (V[at_sn_spinor_kernels(j, i, l, k, n)] - V[at_sn_spinor_kernels(j, k, l, i, n)]) * std::conj(Dm[k * n + l]);
      worst = std::max(worst, std::abs(F[i * n + j] - want));
    }
  EXPECT_LT(worst, 1e-12);
}

TEST(SpinorKernels, PairRotations) {
  const int n = 3;
  // Orthonormal rows stay orthonormal; a zero angle touches nothing; the
  // pairs act in order on the rows as already rotated.
  CVecSnSpinorKernels C(9, 0.0);
  // Starting from unit rows, the rotated rows show the rotation coefficients themselves.
  for (int k = 0; k < 3; ++k) C[k * n + k] = 1.0;
  // One row of the first set against two of the second: X[0] turns row 0 with row 1, X[1] turns
  // row 0 with row 2.
  const CVecSnSpinorKernels X = {cd_sn_spinor_kernels(0.3, -0.2), cd_sn_spinor_kernels(0.0, 0.0)};
  CVecSnSpinorKernels R = C;
  // The offset 2 * n is in doubles, that is n complex numbers, so the second set starts at row 1.
  oo_rotate_orbital_pairs_complex(DSnSpinorKernels(R), DSnSpinorKernels(R) + 2 * n, DSnSpinorKernels(X), n, 1, 2);
  for (int r = 0; r < 3; ++r)
    for (int s = 0; s < 3; ++s) {
      cd_sn_spinor_kernels o = 0.0;
      for (int k = 0; k < n; ++k) o += std::conj(R[r * n + k]) * R[s * n + k];
      EXPECT_NEAR(std::abs(o - (r == s ? 1.0 : 0.0)), 0.0, 1e-15);
    }
  // Exact equality, not a tolerance: a zero angle has to leave the row's bits alone, even though
  // row 0, its partner, has already changed.
  for (int k = 0; k < n; ++k) EXPECT_EQ(R[2 * n + k], C[2 * n + k]);  // pair (0,1) has angle 0
  const CVecSnSpinorKernels Y = {cd_sn_spinor_kernels(0.3, -0.2), cd_sn_spinor_kernels(0.1, 0.4)};
  // Both angles are nonzero here and both pairs share row 0, so the order matters. The joint call
  // has to match two single calls in which the second finds row 0 as the first left it.
  CVecSnSpinorKernels both = C, one = C;
  oo_rotate_orbital_pairs_complex(DSnSpinorKernels(both), DSnSpinorKernels(both) + 2 * n, DSnSpinorKernels(Y), n, 1, 2);
  const CVecSnSpinorKernels first = {Y[0]}, second = {Y[1]};
  oo_rotate_orbital_pairs_complex(DSnSpinorKernels(one), DSnSpinorKernels(one) + 2 * n, DSnSpinorKernels(first), n, 1, 1);
  // 4 * n doubles skip two complex rows, so this pair is row 0 with row 2.
  oo_rotate_orbital_pairs_complex(DSnSpinorKernels(one), DSnSpinorKernels(one) + 4 * n, DSnSpinorKernels(second), n, 1, 1);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(std::abs(both[k] - one[k]), 0.0, 1e-15);
}

TEST(SpinorKernels, CanonicalisationDiagonalisesInsideTheBlock) {
  fresh_pool_sn_spinor_kernels();
  const int n = 4, m = 3;
  const CVecSnSpinorKernels F = hermitian(n, 7);
  CVecSnSpinorKernels C = random_complex(static_cast<size_t>(m) * n, 8);
  // The 9.0 is a marker. The call with a block size of 0 must write neither orbitals nor levels,
  // and both are checked before the real call.
  std::vector<double> e(m, 9.0);
  CVecSnSpinorKernels unchanged = C;
  oo_canonicalize_block_complex(DSnSpinorKernels(F), DSnSpinorKernels(C), e.data(), n, 0);
  EXPECT_EQ(C, unchanged);
  EXPECT_EQ(e[0], 9.0);
  // Orthonormal rows (Gram-Schmidt by hand) so that the levels are those of F
  // in the span.
  for (int r = 0; r < m; ++r) {
    // Each overlap is taken with row r as already reduced by the earlier rows. The finished row s
    // is the conjugated factor; with the conjugate on the other side, complex rows would not
    // become orthogonal.
    for (int s = 0; s < r; ++s) {
      cd_sn_spinor_kernels o = 0.0;
      for (int k = 0; k < n; ++k) o += std::conj(C[s * n + k]) * C[r * n + k];
      for (int k = 0; k < n; ++k) C[r * n + k] -= o * C[s * n + k];
    }
    double norm = 0.0;
    for (int k = 0; k < n; ++k) norm += std::norm(C[r * n + k]);
    for (int k = 0; k < n; ++k) C[r * n + k] /= std::sqrt(norm);
  }
  oo_canonicalize_block_complex(DSnSpinorKernels(F), DSnSpinorKernels(C), e.data(), n, m);
  CVecSnSpinorKernels B(static_cast<size_t>(m) * m);
  // F transformed into the new rows must be diagonal with the returned levels on it. Comparing
  // complex values also demands that the diagonal has no imaginary part.
  oo_transform_two_index_complex(DSnSpinorKernels(B), DSnSpinorKernels(F), DSnSpinorKernels(C), DSnSpinorKernels(C), n, m, m);
  for (int r = 0; r < m; ++r)
    for (int s = 0; s < m; ++s)
      EXPECT_NEAR(std::abs(B[r * m + s] - (r == s ? cd_sn_spinor_kernels(e[r], 0.0) : cd_sn_spinor_kernels(0.0, 0.0))), 0.0, 1e-12);
  EXPECT_LE(e[0], e[1]);
}

// The singles-and-doubles residual terms of real integrals in real orbitals,
// and again with every orbital turned by a phase: the residual of the
// correspondingly phased amplitudes is the phased residual. Any integral or
// Fock element taken with the wrong conjugation breaks this.
TEST(SpinorKernels, CisdResidualFollowsOrbitalPhases) {
  fresh_pool_sn_spinor_kernels();
  // Three occupied orbitals: with two, the hole-hole ladder pairs (ij) and
  // (kl) coincide and hide a wrong conjugation.
  const int n = 7, no = 3, nv = 4;
  // Real integrals with the eight-fold symmetry, a real Fock matrix, real
  // orbitals; then the phases.
  CVecSnSpinorKernels V = symmetric_integrals(n, 11);
  for (cd_sn_spinor_kernels& v : V) v = v.real();
  for (int p = 0; p < n; ++p)
    for (int q = 0; q < n; ++q)
      for (int r = 0; r < n; ++r)
        for (int s = 0; s < n; ++s) V[at_sn_spinor_kernels(p, q, r, s, n)] = 0.5 * (V[at_sn_spinor_kernels(p, q, r, s, n)].real() + V[at_sn_spinor_kernels(q, p, r, s, n)].real());
  for (int p = 0; p < n; ++p)
    for (int q = 0; q < n; ++q)
      for (int r = 0; r < n; ++r)
        for (int s = 0; s < n; ++s) V[at_sn_spinor_kernels(p, q, r, s, n)] = 0.5 * (V[at_sn_spinor_kernels(p, q, r, s, n)].real() + V[at_sn_spinor_kernels(p, q, s, r, n)].real());
  CVecSnSpinorKernels F = hermitian(n, 12);
  // The real part of a Hermitian matrix is symmetric, so F is still a valid real Fock matrix.
  for (cd_sn_spinor_kernels& f : F) f = f.real();
  CVecSnSpinorKernels C = random_complex(static_cast<size_t>(n) * n, 13);
  for (cd_sn_spinor_kernels& c : C) c = c.real();
  std::vector<double> phase(n);
  std::mt19937 gen(14);
  std::uniform_real_distribution<double> u(0.0, 6.283185307179586);
  for (double& f : phase) f = u(gen);
  // P is C with row p multiplied by e^{i phi_p}, the same factor over the whole row. The occupied
  // rows come first, so phase[no + a] belongs to virtual a.
  CVecSnSpinorKernels P = C;
  for (int p = 0; p < n; ++p)
    for (int k = 0; k < n; ++k) P[p * n + k] *= std::polar(1.0, phase[p]);
  // Singles are stored as i * nv + a and doubles through ix, so the virtual index runs fastest in
  // both. With no = 3 and nv = 4 there are 12 singles and 144 doubles, and ix(1, 2, 0, 1) = 1 + 4
  // * (2 + 4 * 3) = 57.
  const size_t n1 = no * nv, n2 = n1 * n1;
  auto ix = [&](int a, int b, int i, int j) { return a + nv * (b + nv * (i + no * j)); };
  // e^{-i(phi_a - phi_i)} and e^{-i(phi_a + phi_b - phi_i - phi_j)}.
  auto ph1 = [&](int i, int a) { return std::polar(1.0, -(phase[no + a] - phase[i])); };
  // An excitation out of i, j into a, b picks up e^{+i(phi_a + phi_b - phi_i - phi_j)} from the
  // turned orbitals. The amplitude takes the inverse factor so that the product, and with it the
  // wave function, is unchanged. The residual must carry the same factor as the amplitude.
  auto ph2 = [&](int a, int b, int i, int j) {
    return std::polar(1.0, -(phase[no + a] + phase[no + b] - phase[i] - phase[j]));
  };
  struct Vec12 {
    CVecSnSpinorKernels t1, t2;
  };
  // Rebuilds every integral and Fock block from the orbitals it is given, so the phases reach the
  // kernels only through these blocks and the amplitudes.
  auto residual = [&](const CVecSnSpinorKernels& orb, const Vec12& x) {
    const double* Co = DSnSpinorKernels(orb);
    // Skips the occupied rows: 2 * 3 * 7 = 42 doubles are 21 complex numbers, three rows of seven.
    const double* Cv = DSnSpinorKernels(orb) + 2 * no * n;
    auto block = [&](const double* c1, int m1, const double* c2, int m2, const double* c3, int m3, const double* c4,
                     int m4) {
      CVecSnSpinorKernels w(static_cast<size_t>(m1) * m2 * m3 * m4);
      oo_transform_four_index_antisym_complex(DSnSpinorKernels(w), DSnSpinorKernels(V), c1, c2, c3, c4, n, m1, m2, m3, m4);
      return w;
    };
    // The letters of each name give the order of the row sets. The first two sets are conjugated
    // by the transformation and the last two are not, so swapping the halves of a name would
    // conjugate the block.
    const CVecSnSpinorKernels Woooo = block(Co, no, Co, no, Co, no, Co, no), Wvovo = block(Cv, nv, Co, no, Cv, nv, Co, no);
    const CVecSnSpinorKernels Wvvvv = block(Cv, nv, Cv, nv, Cv, nv, Cv, nv), Wvooo = block(Cv, nv, Co, no, Co, no, Co, no);
    const CVecSnSpinorKernels Wvvvo = block(Cv, nv, Cv, nv, Cv, nv, Co, no);
    CVecSnSpinorKernels Foo(no * no), Fvv(nv * nv), Fov(n1);
    oo_transform_two_index_complex(DSnSpinorKernels(Foo), DSnSpinorKernels(F), Co, Co, n, no, no);
    // The virtual rows are passed first here, although the name puts the occupied index first.
    oo_transform_two_index_complex(DSnSpinorKernels(Fov), DSnSpinorKernels(F), Cv, Co, n, nv, no);
    oo_transform_two_index_complex(DSnSpinorKernels(Fvv), DSnSpinorKernels(F), Cv, Cv, n, nv, nv);
    // Zeroed because the kernels add to their output: singles and doubles each collect two
    // contributions.
    Vec12 r{CVecSnSpinorKernels(n1, 0.0), CVecSnSpinorKernels(n2, 0.0)};
    oo_cisd_singles_from_singles(DSnSpinorKernels(r.t1), DSnSpinorKernels(x.t1), DSnSpinorKernels(Foo), DSnSpinorKernels(Fvv), DSnSpinorKernels(Wvovo), no, nv);
    oo_cisd_singles_from_doubles(DSnSpinorKernels(r.t1), DSnSpinorKernels(x.t2), DSnSpinorKernels(Fov), DSnSpinorKernels(Wvooo), DSnSpinorKernels(Wvvvo), no, nv);
    oo_cisd_doubles_from_singles(DSnSpinorKernels(r.t2), DSnSpinorKernels(x.t1), DSnSpinorKernels(Fov), DSnSpinorKernels(Wvooo), DSnSpinorKernels(Wvvvo), no, nv);
    oo_cisd_doubles_from_doubles(DSnSpinorKernels(r.t2), DSnSpinorKernels(x.t2), DSnSpinorKernels(Foo), DSnSpinorKernels(Fvv), DSnSpinorKernels(Woooo), DSnSpinorKernels(Wvovo), DSnSpinorKernels(Wvvvv), no, nv);
    return r;
  };
  // Real antisymmetric amplitudes and their phased images.
  CVecSnSpinorKernels raw = random_complex(n2, 22);
  Vec12 x{random_complex(n1, 21), CVecSnSpinorKernels(n2)};
  for (cd_sn_spinor_kernels& t : x.t1) t = t.real();
  // Antisymmetrised over a, b and over i, j: swapping either pair flips the sign, and a = b or i =
  // j gives 0. The missing factor 1/4 does not matter, since only the two residuals are compared.
  for (int a = 0; a < nv; ++a)
    for (int b = 0; b < nv; ++b)
      for (int i = 0; i < no; ++i)
        for (int j = 0; j < no; ++j)
          x.t2[ix(a, b, i, j)] = raw[ix(a, b, i, j)].real() - raw[ix(b, a, i, j)].real() -
                                 raw[ix(a, b, j, i)].real() + raw[ix(b, a, j, i)].real();
  Vec12 xp = x;
  for (int i = 0; i < no; ++i)
    for (int a = 0; a < nv; ++a) xp.t1[i * nv + a] *= ph1(i, a);
  // The factor does not change when a and b or i and j are swapped, so the phased doubles remain
  // antisymmetric.
  for (int a = 0; a < nv; ++a)
    for (int b = 0; b < nv; ++b)
      for (int i = 0; i < no; ++i)
        for (int j = 0; j < no; ++j) xp.t2[ix(a, b, i, j)] *= ph2(a, b, i, j);
  const Vec12 r = residual(C, x), rp = residual(P, xp);
  double worst = 0.0, scale = 0.0;
  for (int i = 0; i < no; ++i)
    for (int a = 0; a < nv; ++a) {
      worst = std::max(worst, std::abs(rp.t1[i * nv + a] - ph1(i, a) * r.t1[i * nv + a]));
      // Largest element of the unphased residual. It sets the size of the tolerance, and the check
      // that it exceeds 0.1 keeps a residual of nothing but zeros from passing.
      scale = std::max(scale, std::abs(r.t1[i * nv + a]));
    }
  for (int a = 0; a < nv; ++a)
    for (int b = 0; b < nv; ++b)
      for (int i = 0; i < no; ++i)
        for (int j = 0; j < no; ++j) {
          worst = std::max(worst, std::abs(rp.t2[ix(a, b, i, j)] - ph2(a, b, i, j) * r.t2[ix(a, b, i, j)]));
          scale = std::max(scale, std::abs(r.t2[ix(a, b, i, j)]));
        }
  EXPECT_GT(scale, 0.1);
  EXPECT_LT(worst, 1e-12 * scale);
}


// The matrix-product forms against the loop forms on random complex data:
// unequal block sizes, more values of s than one batch holds, the
// conjugated hole-ladder and ring integrals, and the Fock terms on and off.
// Both must also leave the pool where they found it and touch nothing when
// a block is empty.
double worst_relative(const CVecSnSpinorKernels& a, const CVecSnSpinorKernels& b) {
  // The largest deviation over the largest element of b, not a ratio per element, so tiny elements
  // cannot blow it up: a deviation of 1e-13 against a largest |b| of 0.5 gives 2e-13. If b is all
  // zero the plain deviation is returned. The size of a drives the loop, so b must be at least as
  // long.
  double worst = 0.0, scale = 0.0;
  for (size_t x = 0; x < a.size(); ++x) {
    worst = std::max(worst, std::abs(a[x] - b[x]));
    scale = std::max(scale, std::abs(b[x]));
  }
  return scale > 0.0 ? worst / scale : worst;
}

TEST(SpinorKernels, ProductFormsEqualTheLoopForms) {
  struct Case {
    int n, m1, m2, m3, m4;
  };
  // The second case needs one value of s more than a batch, which leaves a last batch holding a
  // single s.
  for (const Case& c : {Case{5, 3, 4, 2, 5}, Case{11, 4, 7, 11, kSpinorBatch + 1}, Case{6, 6, 1, 3, 2}}) {
    SCOPED_TRACE(c.n * 1000 + c.m4);
    // These integrals have no symmetry at all, so the two forms cannot agree merely because a
    // symmetry hides a swapped index.
    const CVecSnSpinorKernels V = random_complex(static_cast<size_t>(c.n) * c.n * c.n * c.n, 31);
    const CVecSnSpinorKernels C1 = random_complex(static_cast<size_t>(c.m1) * c.n, 32), C2 = random_complex(static_cast<size_t>(c.m2) * c.n, 33),
               C3 = random_complex(static_cast<size_t>(c.m3) * c.n, 34), C4 = random_complex(static_cast<size_t>(c.m4) * c.n, 35);
    const size_t size = static_cast<size_t>(c.m1) * c.m2 * c.m3 * c.m4;
    // Different fill values on the two sides: an element that either form fails to overwrite, or
    // adds to, shows up as a mismatch.
    CVecSnSpinorKernels fast(size, cd_sn_spinor_kernels(7.0, 7.0)), slow(size, cd_sn_spinor_kernels(-7.0, 3.0));
    const int64_t batch = std::min(c.m4, kSpinorBatch), n2 = int64_t{c.n} * c.n;
    gen_test::expect_pool_use(
        [&] {
          oo_transform_four_index_antisym_complex(DSnSpinorKernels(fast), DSnSpinorKernels(V), DSnSpinorKernels(C1), DSnSpinorKernels(C2), DSnSpinorKernels(C3), DSnSpinorKernels(C4), c.n, c.m1, c.m2, c.m3,
                                                  c.m4);
        },
        2 * (batch * (n2 * c.n + n2 * c.m3) + int64_t{c.m2} * c.n));
    oo_transform_four_index_antisym_complex_loops(DSnSpinorKernels(slow), DSnSpinorKernels(V), DSnSpinorKernels(C1), DSnSpinorKernels(C2), DSnSpinorKernels(C3), DSnSpinorKernels(C4), c.n, c.m1, c.m2, c.m3,
                                                  c.m4);
    EXPECT_LT(worst_relative(fast, slow), 1e-12);
  }
  struct Sizes {
    int no, nv;
    bool fock;
  };
  for (const Sizes& z : {Sizes{3, 4, true}, Sizes{2, 5, false}, Sizes{4, 3, true}, Sizes{1, 6, true}}) {
    SCOPED_TRACE(z.no * 100 + z.nv * 10 + z.fock);
    const size_t nd = static_cast<size_t>(z.no) * z.no * z.nv * z.nv;
    // T is left without antisymmetry, so the two forms have to agree for arbitrary amplitudes.
    const CVecSnSpinorKernels T = random_complex(nd, 41), Foo = random_complex(static_cast<size_t>(z.no) * z.no, 42),
               Fvv = random_complex(static_cast<size_t>(z.nv) * z.nv, 43),
               Woooo = random_complex(static_cast<size_t>(z.no) * z.no * z.no * z.no, 44),
               Wvovo = random_complex(nd, 45), Wvvvv = random_complex(static_cast<size_t>(z.nv) * z.nv * z.nv * z.nv, 46);
    const CVecSnSpinorKernels start = random_complex(nd, 47);
    // The kernel adds to its output, so both copies begin with the same nonzero data. An overwrite
    // in one form would then show in the differences taken below.
    CVecSnSpinorKernels fast = start, slow = start;
    // A null occupied block is the only thing that changes when the Fock terms are off; Fvv is
    // passed either way.
    const double* foo = z.fock ? DSnSpinorKernels(Foo) : nullptr;
    const int64_t ov = int64_t{z.no} * z.nv;
    gen_test::expect_pool_use(
        [&] { oo_cisd_doubles_from_doubles(DSnSpinorKernels(fast), DSnSpinorKernels(T), foo, DSnSpinorKernels(Fvv), DSnSpinorKernels(Woooo), DSnSpinorKernels(Wvovo), DSnSpinorKernels(Wvvvv), z.no, z.nv); },
        2 * (3 * ov * ov + int64_t{z.nv} * z.nv));
    oo_cisd_doubles_from_doubles_loops(DSnSpinorKernels(slow), DSnSpinorKernels(T), foo, DSnSpinorKernels(Fvv), DSnSpinorKernels(Woooo), DSnSpinorKernels(Wvovo), DSnSpinorKernels(Wvvvv), z.no, z.nv);
    CVecSnSpinorKernels df(nd), ds(nd);
    for (size_t x = 0; x < nd; ++x) {
      // Only the increments are compared, so the starting data cannot enlarge the scale and hide
      // an error.
      df[x] = fast[x] - start[x];
      ds[x] = slow[x] - start[x];
    }
    // Against a zero vector worst_relative returns the largest element itself, so this asserts
    // that the loop form really added something.
    EXPECT_GT(worst_relative(ds, CVecSnSpinorKernels(nd, 0.0)), 0.1);
    EXPECT_LT(worst_relative(df, ds), 1e-12);
  }
  // Empty blocks: nothing is written and no scratch is taken.
  CVecSnSpinorKernels sentinel(4, cd_sn_spinor_kernels(5.0, -5.0));
  // With n = 2 the 16 integrals are a full array, and the four numbers of C stand in for all the
  // other inputs.
  const CVecSnSpinorKernels V = random_complex(16, 51), C = random_complex(4, 52);
  gen_test::expect_pool_use(
      [&] {
        // One empty set is enough: m1 = 0 leaves no output elements although the other sets have
        // rows.
        oo_transform_four_index_antisym_complex(DSnSpinorKernels(sentinel), DSnSpinorKernels(V), DSnSpinorKernels(C), DSnSpinorKernels(C), DSnSpinorKernels(C), DSnSpinorKernels(C), 2, 2, 0, 1, 1);
        // With no = 0 and nv = 2 the scratch formula above would still give 2 * 4 = 8 doubles, so
        // the expected 0 requires the kernel to return before it takes anything.
        oo_cisd_doubles_from_doubles(DSnSpinorKernels(sentinel), DSnSpinorKernels(C), DSnSpinorKernels(C), DSnSpinorKernels(C), DSnSpinorKernels(C), DSnSpinorKernels(C), DSnSpinorKernels(C), 0, 2);
        oo_cisd_doubles_from_doubles(DSnSpinorKernels(sentinel), DSnSpinorKernels(C), DSnSpinorKernels(C), DSnSpinorKernels(C), DSnSpinorKernels(C), DSnSpinorKernels(C), DSnSpinorKernels(C), 2, 0);
      },
      0);
  for (const cd_sn_spinor_kernels& z : sentinel) EXPECT_EQ(z, cd_sn_spinor_kernels(5.0, -5.0));
}

}  // namespace
}  // namespace kelvane
