// Four-component spinor quartets, checked against independent routes:
// - the 25 real blocks of a primitive quartet are the centre derivatives of
//   the plain quartets (grad_A . grad_B and grad_A x grad_B of the pair
//   products), taken by central differences;
// - the decoupling is the adjoint of the coupling;
// - with zero small-component coefficients the contracted spinor integrals
//   are the coupled plain integrals;
// - permutational symmetry: t = 1 holds (sb sa | sc sd), the bra-ket swap and
//   complex conjugation with both pairs swapped;
// - the gradient equals central differences of Re sum conj(D) I and is
//   translationally invariant.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "integrals/one_electron/tests/basis_builder.h"
#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/four_component.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/quartets.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// The static flag limits the hook to the first call in the process, so a repeated suite set-up in
// the same run does not install the 256 MiB (268435456 byte) pool a second time.
void ensure_pool() {
  static bool created = false;
  if (!created) mem_hook(nullptr, int64_t{256} << 20, 0);
  created = true;
}

// A basis with the four coefficient sets: large j- = the built contraction,
// large j+ = it times (1 + 0.15 s), small j- and j+ scaled copies (s the shell).
struct SpinorBasis {
  std::unique_ptr<testing_basis::OwnedBasis> owned;
  // Storage behind the block's coef2, coef3 and coef4 pointers. A vector may be refilled in place
  // at the same length, as assign does with c3 in a later test, but a reallocation would leave the
  // block pointing at freed memory.
  std::vector<double> c2, c3, c4;
  AtomBasis* b() { return &owned->block; }
};
// The result owns everything a Site points to, so it has to outlive the sites built from b().
// Passing small = 0 makes both small-component sets vanish and leaves the large ones as they are.
std::unique_ptr<SpinorBasis> spinor_basis(std::vector<testing_basis::Shell> shells, double small = 0.6) {
  auto s = std::make_unique<SpinorBasis>();
  s->owned = testing_basis::build(std::move(shells));
  AtomBasis& a = s->owned->block;
  const size_t n = static_cast<size_t>(a.nprim) * a.nshell;
  s->c2.resize(n);
  s->c3.resize(n);
  s->c4.resize(n);
  for (size_t i = 0; i < n; ++i) {
    // Coefficients are stored primitive by primitive with nshell entries each, so the remainder is
    // the shell's index in the whole block, counted across angular momenta. Shell 3, for instance,
    // gets the factors 1.45 for c3, 0.7 small for c2 and 1.4 small for c4. Different factors per
    // shell let a mix-up of shells or of j sets show in the values.
    const int sh = static_cast<int>(i % a.nshell);
    s->c3[i] = a.coef1[i] * (1 + 0.15 * sh);
    s->c2[i] = a.coef1[i] * small * (1 - 0.1 * sh);
    s->c4[i] = a.coef1[i] * small * (0.8 + 0.2 * sh);
  }
  // Both names of the second set are pointed at the same storage, so a routine reading either one
  // sees the same numbers.
  a.coef2 = a.coef2_alias = s->c2.data();
  a.coef3 = s->c3.data();
  a.coef4 = s->c4.data();
  return s;
}

// One centre of a quartet. The basis is borrowed; r is changed in place by the difference
// quotients, which is why several tests keep their sites non-const.
struct Site {
  const AtomBasis* basis;
  double r[3];
};

// Builds the four-component bra and ket lists of a quartet, runs body, releases.
void with_lists(const Site* c, const int* l, bool derivative,
                const std::function<void(PrimitivePair*, int32_t, PrimitivePair*, int32_t)>& body) {
  // The extra order and the number of sets are reserved here and filled by the routine that the
  // same flag picks below, so the reservation and the fill have to change together for bra and ket
  // alike.
  const int extra = derivative ? 3 : 2, sets = derivative ? 35 : 5;
  PrimitivePair *bra = nullptr, *ket = nullptr;
  int32_t nb = 0, nk = 0;
  eri_shell_pair_primitives_spinor(&bra, &nb, c[0].basis, c[1].basis, c[0].r, c[1].r, l[0], l[1], extra, sets, 0.0);
  if (derivative) eri_shell_pair_hermite_deriv_four_component(bra, c[0].basis, c[1].basis, c[0].r, c[1].r, nb, l[0], l[1]);
  else eri_shell_pair_hermite_four_component(bra, c[0].basis, c[1].basis, c[0].r, c[1].r, nb, l[0], l[1]);
  eri_shell_pair_primitives_spinor(&ket, &nk, c[2].basis, c[3].basis, c[2].r, c[3].r, l[2], l[3], extra, sets, 0.0);
  if (derivative) eri_shell_pair_hermite_deriv_four_component(ket, c[2].basis, c[3].basis, c[2].r, c[3].r, nk, l[2], l[3]);
  else eri_shell_pair_hermite_four_component(ket, c[2].basis, c[3].basis, c[2].r, c[3].r, nk, l[2], l[3]);
  // The lists live only for the duration of this call, so body must not keep the pointers. A
  // failing ASSERT inside body returns from the lambda alone, and the releases below still run.
  body(bra, nb, ket, nk);
  if (ket) mem_release(ket);
  if (bra) mem_release(bra);
}

// Plain contracted quartet (ordinary coefficients) by eri_shell_quartet.
std::vector<double> plain_quartet(const Site* c, const int* l) {
  PrimitivePair *bra = nullptr, *ket = nullptr;
  int32_t nb = 0, nk = 0;
  // No extra order and a single set per record: this route shares none of the four-component
  // Hermite fills, which is what makes it usable as a reference for them.
  eri_shell_pair_primitives(&bra, &nb, c[0].basis, c[1].basis, c[0].r, c[1].r, l[0], l[1], 0, 1, 0.0);
  eri_shell_pair_hermite(bra, c[0].basis, c[1].basis, c[0].r, c[1].r, nb, l[0], l[1]);
  eri_shell_pair_primitives(&ket, &nk, c[2].basis, c[3].basis, c[2].r, c[3].r, l[2], l[3], 0, 1, 0.0);
  eri_shell_pair_hermite(ket, c[2].basis, c[3].basis, c[2].r, c[3].r, nk, l[2], l[3]);
  size_t n = 1;
  // One value per contracted function on each centre. For the shells of mixed() and l = {1, 0, 2,
  // 1} this is (2*3)(2*1)(1*5)(2*3) = 360.
  for (int k = 0; k < 4; ++k) n *= static_cast<size_t>(c[k].basis->shells_per_l[l[k]]) * (2 * l[k] + 1);
  std::vector<double> out(n);
  eri_shell_quartet(out.data(), nullptr, bra, ket, c[0].basis, c[1].basis, c[2].basis, c[3].basis, nb, nk, l[0], l[1],
                    l[2], l[3], 0.0);
  mem_release(ket);
  mem_release(bra);
  return out;
}

std::vector<double> spinor_quartet(const Site* c, const int* l) {
  size_t blocks = 1;
  for (int k = 0; k < 4; ++k) blocks *= c[k].basis->shells_per_l[l[k]];
  // The factor 2 leaves room for the real and imaginary part of each spinor value. Prefilling with
  // -3 rather than 0 makes an element that the quartet routine fails to write, or merely adds to,
  // stand out in the comparisons.
  std::vector<double> out(blocks * 2 * eri_spinor_quartet_values(l[0], l[1], l[2], l[3]), -3.0);
  with_lists(c, l, false, [&](PrimitivePair* bra, int32_t nb, PrimitivePair* ket, int32_t nk) {
    eri_shell_quartet_four_component(out.data(), bra, ket, c[0].basis, c[1].basis, c[2].basis, c[3].basis, nb, nk,
                                     l[0], l[1], l[2], l[3], 0.0);
  });
  return out;
}

// Gives 0 for an empty vector. A NaN is passed over, because the comparison inside std::max is
// false for it; the element-wise NEAR checks fail on a NaN by themselves.
double max_abs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

class FourComponent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensure_pool(); }
};

// ---------------------------------------------------------------------------
// Real blocks against derivatives of the plain integrals.

struct Term {
  // One signed term of a pair product: the derivative along axis a of the first centre and along
  // axis b of the second, or no derivative where the axis is -1.
  double sign;
  int a, b;  // derivative axes on the first and second centre of a pair (-1: none)
};
// In order: the undifferentiated product, grad_A . grad_B, then the z, x and y components of
// grad_A x grad_B. The position in this table is the block index used on either side of the
// quartet, so the z, x, y order must match that of the primitive routine.
const std::vector<Term> kProducts[5] = {
    {{1, -1, -1}},
    {{1, 0, 0}, {1, 1, 1}, {1, 2, 2}},
    {{1, 0, 1}, {-1, 1, 0}},
    {{1, 1, 2}, {-1, 2, 1}},
    {{1, 2, 0}, {-1, 0, 2}},
};

// Each of the 5 x 5 blocks is rebuilt from plain quartets at displaced centres. The terms of the
// bra product act on centres 0 and 1, those of the ket product on centres 2 and 3, and every
// combination of the two contributes with the product of their signs.
TEST_F(FourComponent, FiveProductsAreCentreDerivativesOfPlainIntegrals) {
  // one normalised primitive per shell: the contracted plain quartet is the
  // primitive integral times the four coefficients
  auto A = testing_basis::build({{1, {0.8}, {1.0}}});
  auto B = testing_basis::build({{2, {1.1}, {1.0}}});
  auto C = testing_basis::build({{0, {0.6}, {1.0}}});
  auto D = testing_basis::build({{1, {1.3}, {1.0}}});
  const Site base[4] = {{&A->block, {0.1, -0.2, 0.3}}, {&B->block, {0.9, 0.4, -0.5}},
                        {&C->block, {-0.6, 0.7, 0.2}}, {&D->block, {0.3, -0.8, 1.0}}};
  const int l[4] = {1, 2, 0, 1};
  // The plain quartet carries the normalised contraction coefficients while the primitive blocks
  // do not, so the reference is divided by their product.
  const double coef = A->block.coef1[0] * B->block.coef1[0] * C->block.coef1[0] * D->block.coef1[0];
  // Component counts of the pairs: 3 * 5 = 15 for the p-d bra and 1 * 3 = 3 for the s-p ket, which
  // gives 25 blocks of 45 values.
  const int h = 3 * 5, g = 1 * 3;
  std::vector<double> blocks(25 * h * g);
  with_lists(base, l, false, [&](PrimitivePair* bra, int32_t nb, PrimitivePair* ket, int32_t nk) {
    // The primitive routine below is handed one record from each list, so the comparison is
    // complete only when each pair has exactly one.
    ASSERT_EQ(nb, 1);
    ASSERT_EQ(nk, 1);
    ASSERT_EQ(eri_primitive_quartet_five_products(blocks.data(), bra, ket, h, g, 0.0), 0);
  });
  // central differences, recursively over the displacements
  std::function<std::vector<double>(Site*, const std::vector<std::pair<int, int>>&, size_t, double)> diff =
      [&](Site* sites, const std::vector<std::pair<int, int>>& moves, size_t k, double step) {
        // The end of the recursion evaluates the undifferentiated integral at the current
        // displacements. With no moves, as for b = k = 0, this is the direct value; with four
        // moves it is reached 2^4 = 16 times.
        if (k == moves.size()) {
          std::vector<double> v = plain_quartet(sites, l);
          for (double& x : v) x /= coef;
          return v;
        }
        const auto [centre, axis] = moves[k];
        // The coordinate goes up by one step, down by two and up by one again, so the deeper
        // levels see both displaced positions and the caller gets its centre back, up to rounding.
        sites[centre].r[axis] += step;
        std::vector<double> plus = diff(sites, moves, k + 1, step);
        sites[centre].r[axis] -= 2 * step;
        const std::vector<double> minus = diff(sites, moves, k + 1, step);
        sites[centre].r[axis] += step;
        // Each level divides by 2 step once, so a fourth derivative carries the factor 1 / (2
        // step)^4.
        for (size_t i = 0; i < plus.size(); ++i) plus[i] = (plus[i] - minus[i]) / (2 * step);
        return plus;
      };
  for (int k = 0; k < 5; ++k)
    for (int b = 0; b < 5; ++b) {
      // Every product except the first differentiates both centres of its pair, so a block needs
      // derivatives of order 0, 2 or 4.
      const int order = (b > 0 ? 2 : 0) + (k > 0 ? 2 : 0);
      // Rounding errors grow as 1 / (2 step)^order. At fourth order a step of 2.5e-4 would turn
      // 2.2e-16 into about 3.5e-3, whereas 2e-3 keeps it near 9e-7, below the looser 2e-5
      // tolerance used for these blocks.
      const double step = order == 4 ? 2e-3 : 2.5e-4;
      std::vector<double> ref(static_cast<size_t>(h) * g, 0.0);
      for (const Term& tb : kProducts[b])
        for (const Term& tk : kProducts[k]) {
          std::vector<std::pair<int, int>> moves;
          if (tb.a >= 0) moves.push_back({0, tb.a});
          if (tb.b >= 0) moves.push_back({1, tb.b});
          if (tk.a >= 0) moves.push_back({2, tk.a});
          if (tk.b >= 0) moves.push_back({3, tk.b});
          // A fresh copy for each term keeps the rounding left over from moving the centres back
          // and forth from building up over the loops.
          Site sites[4] = {base[0], base[1], base[2], base[3]};
          const std::vector<double> d = diff(sites, moves, 0, step);
          for (size_t i = 0; i < d.size(); ++i) ref[i] += tb.sign * tk.sign * d[i];
        }
      // the plain block is ((fd..) g + kc) h + bc: the same element order
      const double scale = std::max(1.0, max_abs(ref));
      // Blocks are ordered with the bra product running fastest: b = 2, k = 3 is block 17 and
      // starts at 17 * 45 = 765.
      for (size_t i = 0; i < ref.size(); ++i)
        ASSERT_NEAR(blocks[(5 * k + b) * h * g + i], ref[i], (order == 4 ? 2e-5 : 2e-7) * scale)
            << "bra product " << b << " ket product " << k << " element " << i;
    }
}

// ---------------------------------------------------------------------------

TEST_F(FourComponent, DecouplingIsTheAdjointOfTheCoupling) {
  for (const auto& ls : std::vector<std::array<int, 4>>{{0, 0, 0, 0}, {1, 0, 2, 1}, {2, 1, 0, 3}}) {
    const int la = ls[0], lb = ls[1], lc = ls[2], ld = ls[3];
    const size_t hg = static_cast<size_t>(2 * la + 1) * (2 * lb + 1) * (2 * lc + 1) * (2 * ld + 1);
    const size_t e2 = 2 * eri_spinor_quartet_values(la, lb, lc, ld);
    // back is not cleared between the patterns below, so the identity can hold for the later ones
    // only if the decoupling overwrites the blocks it is given instead of adding to them.
    std::vector<double> real(16 * hg), gamma(e2), coupled(e2), back(16 * hg);
    for (size_t i = 0; i < real.size(); ++i) real[i] = std::sin(0.37 * i + 0.2);
    for (size_t i = 0; i < gamma.size(); ++i) gamma[i] = std::cos(0.53 * i + 0.1);
    // patterns: all sixteen; bra scalar only per group; ket scalar only; one block
    for (int pattern = 0; pattern < 4; ++pattern) {
      const double* in[16];
      double* out[16];
      for (int k = 0; k < 16; ++k) {
        // The sixteen real blocks are four ket groups of four bra parts each. Pattern 1 keeps
        // blocks 0, 4, 8 and 12, pattern 2 keeps 0 to 3, and pattern 3 keeps block 0.
        const int group = k / 4, part = k % 4;
        const bool present = pattern == 0 || (pattern == 1 && part == 0) || (pattern == 2 && group == 0) ||
                             (pattern == 3 && k == 0);
        // A null pointer marks a block as absent. Input and output use the same pattern, since the
        // adjoint relation compares the same subspace on both sides.
        in[k] = present ? real.data() + k * hg : nullptr;
        out[k] = present ? back.data() + k * hg : nullptr;
      }
      eri_spinor_quartet_couple(coupled.data(), in, la, lb, lc, ld);
      eri_spinor_quartet_decouple(gamma.data(), out, la, lb, lc, ld);
      double lhs = 0, rhs = 0;
      // Re sum conj(gamma) coupled, from the interleaved real and imaginary parts. It must equal
      // the plain dot product of the real blocks with the decoupled gamma.
      for (size_t i = 0; i < e2; i += 2) lhs += gamma[i] * coupled[i] + gamma[i + 1] * coupled[i + 1];
      for (int k = 0; k < 16; ++k)
        if (in[k])
          for (size_t i = 0; i < hg; ++i) rhs += in[k][i] * out[k][i];
      EXPECT_NEAR(lhs, rhs, 1e-10 * std::max(1.0, std::fabs(lhs))) << la << lb << lc << ld << " pattern " << pattern;
    }
  }
}

// Two s, two p and one d shell, generally contracted.
std::unique_ptr<SpinorBasis> mixed(double scale, double small = 0.6) {
  // The scale multiplies the exponents, so two bases with different scales share no primitive pair
  // values by accident. The shell counts 2, 2 and 1 for s, p and d are relied on by the hard-coded
  // dimensions in the symmetry test.
  return spinor_basis({{0, {0.3 * scale, 1.1 * scale, 4.0 * scale}, {0.5, 0.4, 0.2}},
                       {0, {0.3 * scale, 4.0 * scale}, {-0.2, 1.0}},
                       {1, {0.45 * scale, 1.6 * scale}, {0.6, 0.5}},
                       {1, {0.45 * scale, 1.6 * scale}, {1.0, -0.7}},
                       {2, {0.9 * scale}, {1.0}}},
                      small);
}

// ---------------------------------------------------------------------------
// Three-centre spinor integrals.

// Contracted spinor blocks of (fit lP | A la, B lb): the shell-triple member,
// or (reference) the sum over record pairs of the records' spinor blocks
// taken with their coefficients by the block accumulation.
std::vector<double> spinor_triple(const AtomBasis* F, const double* C, const Site* ab, int lP, int la, int lb,
                                  bool by_records, double threshold = 0.0) {
  PrimitivePair *pairs = nullptr, *fits = nullptr;
  int32_t np = 0, nf = 0;
  eri_shell_pair_primitives_spinor(&pairs, &np, ab[0].basis, ab[1].basis, ab[0].r, ab[1].r, la, lb, 2, 5, 0.0);
  eri_shell_pair_hermite_four_component(pairs, ab[0].basis, ab[1].basis, ab[0].r, ab[1].r, np, la, lb);
  eri_fit_shell_list(&fits, &nf, F, C, lP, 1);
  eri_fit_shell_hermite(fits, nf, F, C, lP);
  const AtomBasis *A = ab[0].basis, *B = ab[1].basis;
  const int nA = A->shells_per_l[la], nB = B->shells_per_l[lb], nP = F->shells_per_l[lP];
  // Doubles per shell triple: two parts, 4 l + 2 spinors on A and on B, and the real fitting
  // components. For lP = 1, la = 1, lb = 2 this is 2 * 6 * 10 * 3 = 360.
  const int64_t block = 2 * int64_t{4 * la + 2} * (4 * lb + 2) * (2 * lP + 1);
  // The reference is accumulated and has to start from zero. The shell-triple member is expected
  // to set its output itself, so it starts from a value that would betray a missed or merely added
  // element.
  std::vector<double> out(block * nA * nB * nP, by_records ? 0.0 : -3.0);
  if (!by_records) {
    eri_three_centre_shell_triple_spinor(out.data(), fits, pairs, F, A, B, nf, np, lP, la, lb, threshold);
  } else {
    std::vector<double> large(block), small(block);
    for (int32_t r = 0; r < np; ++r)
      for (int32_t f = 0; f < nf; ++f) {
        // A non-zero return means the record pair was screened out, and large and small must then
        // not be used.
        if (eri_three_centre_primitive_spinor(large.data(), small.data(), fits + f, pairs + r, lP, la, lb,
                                              threshold))
          continue;
        const int iA = pairs[r].primitive_a, iB = pairs[r].primitive_b, iP = fits[f].primitive_a;
        for (int kB = 0; kB < nB; ++kB)
          for (int kA = 0; kA < nA; ++kA)
            for (int kP = 0; kP < nP; ++kP) {
              // Position of a coefficient: primitive times nshell, plus the first shell of this l,
              // plus the shell within it. For the second p shell of primitive 2 in mixed(), that
              // is 2 * 5 + 2 + 1 = 13.
              const int64_t sa = int64_t{iA} * A->nshell + A->first_shell_of_l[la] + kA;
              const int64_t sb = int64_t{iB} * B->nshell + B->first_shell_of_l[lb] + kB;
              const double cP = F->coef1[int64_t{iP} * F->nshell + F->first_shell_of_l[lP] + kP];
              // The fitting shell runs fastest, then the shell on A, then the one on B, matching
              // the order of the shell-triple output.
              double* o = out.data() + ((int64_t{kB} * nA + kA) * nP + kP) * block;
              eri_spinor_block_accumulate(o, large.data(), cP * A->coef1[sa], cP * A->coef3[sa], B->coef1[sb],
                                          B->coef3[sb], lP, la, lb);
              // The small-component block takes sets 2 and 4 in place of 1 and 3. The halves on
              // both sides together give it a factor 1/4 relative to the bare coefficients.
              eri_spinor_block_accumulate(o, small.data(), cP * A->coef2[sa] / 2, cP * A->coef4[sa] / 2,
                                          B->coef2[sb] / 2, B->coef4[sb] / 2, lP, la, lb);
            }
      }
  }
  mem_release(fits);
  mem_release(pairs);
  return out;
}

// The shell-triple member is the sum of the record pairs' spinor blocks (it
// contracts the real blocks over the fitting records before the spinor
// transform); an s shell takes only its j = 1/2 sets (3 and 4); a screened
// record pair writes nothing and leaves the triple cleared.
TEST_F(FourComponent, ThreeCentreSpinorTripleIsTheSumOfItsRecordBlocks) {
  auto X = mixed(1.0), Y = mixed(1.4);
  auto F = spinor_basis({{0, {2.0, 0.5}, {0.7, 0.4}}, {0, {0.9}, {1.0}}, {1, {1.1, 0.3}, {0.5, 0.6}}, {2, {0.8}, {1.0}}});
  const Site ab[2] = {{X->b(), {0, 0, 0}}, {Y->b(), {0.4, -0.9, 1.1}}};
  const double C[3] = {-0.7, 0.5, 0.3};
  const int cases[][3] = {{0, 0, 1}, {1, 1, 2}, {2, 2, 0}, {0, 2, 1}};
  for (const auto& c : cases) {
    const int lP = c[0], la = c[1], lb = c[2];
    const std::vector<double> whole = spinor_triple(F->b(), C, ab, lP, la, lb, false);
    const std::vector<double> records = spinor_triple(F->b(), C, ab, lP, la, lb, true);
    const double big = max_abs(records);
    // The tolerance below is relative to this value, so it must be clearly non-zero for the
    // comparison to mean anything.
    ASSERT_GT(big, 1e-3);
    for (size_t i = 0; i < whole.size(); ++i)
      ASSERT_NEAR(whole[i], records[i], 1e-12 * big) << lP << la << lb << " " << i;
  }
  // s shells on A: sets 1 and 2 do not enter
  const std::vector<double> before = spinor_triple(F->b(), C, ab, 1, 0, 1, false);
  AtomBasis* A = X->b();
  for (int p = 0; p < A->nprim; ++p)
    for (int s = A->first_shell_of_l[0]; s < A->first_shell_of_l[1]; ++s) {
      // Only s shells are altered, and by different factors in sets 1 and 2, so that any use of
      // either set would move the result by far more than 1e-13. The last check uses p shells on
      // both centres and does not see the change.
      A->coef1[p * A->nshell + s] *= 1.7;
      A->coef2[p * A->nshell + s] *= -2.3;
    }
  const std::vector<double> after = spinor_triple(F->b(), C, ab, 1, 0, 1, false);
  const double big = max_abs(before);
  for (size_t i = 0; i < before.size(); ++i) ASSERT_NEAR(after[i], before[i], 1e-13 * big) << i;
  // screened everywhere
  for (double v : spinor_triple(F->b(), C, ab, 1, 1, 1, false, 1e6)) ASSERT_EQ(v, 0.0);
}

TEST_F(FourComponent, WithoutSmallComponentsTheIntegralsAreTheCoupledPlainOnes) {
  auto X = mixed(1.0, 0.0), Y = mixed(1.4, 0.0);
  // equal large contractions for both j: the coupling of the plain block
  X->c3.assign(X->owned->coef.begin(), X->owned->coef.end());
  // spinor_basis scaled set 3 by shell; this puts the unscaled contraction back so that both j
  // values share one radial function. Without it the coupled plain block would be no valid
  // reference.
  Y->c3.assign(Y->owned->coef.begin(), Y->owned->coef.end());
  const Site c[4] = {{X->b(), {0, 0, 0}}, {Y->b(), {0.4, -0.9, 1.1}}, {Y->b(), {0.4, -0.9, 1.1}},
                     {X->b(), {-1.0, 0.3, 0.5}}};
  for (const auto& ls : std::vector<std::array<int, 4>>{{1, 0, 2, 1}, {0, 2, 1, 1}}) {
    const int* l = ls.data();
    const std::vector<double> spinor = spinor_quartet(c, l), plain = plain_quartet(c, l);
    int n[4];
    for (int k = 0; k < 4; ++k) n[k] = c[k].basis->shells_per_l[l[k]];
    const size_t hg = plain.size() / (n[0] * n[1] * n[2] * n[3]);
    const size_t e2 = 2 * eri_spinor_quartet_values(l[0], l[1], l[2], l[3]);
    std::vector<double> one(e2);
    for (size_t q = 0; q < plain.size() / hg; ++q) {
      // The fifteen pointers not listed are null, so only the scalar-scalar block enters the
      // coupling, as in pattern 3 of the adjoint test.
      const double* blocks[16] = {plain.data() + q * hg};
      eri_spinor_quartet_couple(one.data(), blocks, l[0], l[1], l[2], l[3]);
      // Both routes order the contracted quartets alike, so quartet q starts at q * hg in the
      // plain result and at q * e2 in the spinor result.
      for (size_t i = 0; i < e2; ++i) ASSERT_NEAR(spinor[q * e2 + i], one[i], 1e-12) << q << " " << i;
    }
    EXPECT_GT(max_abs(spinor), 0.02);
  }
}

// Value t of spinor quartet (sa sb | sc sd) of contracted quartet (fa fb | fc fd).
struct SpinorView {
  // The vector is borrowed. l and n have to be given in the centre order of the quartet that
  // produced it, so a permuted quartet needs permuted values here.
  const std::vector<double>* v;
  int l[4], n[4];
  double re(int fa, int fb, int fc, int fd, int sa, int sb, int sc, int sd, int t, int part = 0) const {
    const int64_t e = eri_spinor_quartet_values(l[0], l[1], l[2], l[3]);
    const int64_t block = ((int64_t{fd} * n[2] + fc) * n[1] + fb) * n[0] + fa;
    const int64_t s[4] = {4 * l[0] + 2, 4 * l[1] + 2, 4 * l[2] + 2, 4 * l[3] + 2};
    // t runs fastest, then sa, sb, sc and sd. With l = {1, 2, 0, 1}, sa = 1, sb = 2, sc = sd = 0
    // and t = 1 the index is (2 * 6 + 1) * 2 + 1 = 27, whose real part is double 54 of the block.
    const int64_t idx = ((((sd * s[2] + sc) * s[1] + sb) * s[0] + sa) * 2 + t);
    return (*v)[2 * (block * e + idx) + part];
  }
};

// Four separate evaluations of the same centres in permuted order are compared element by element.
// The bases, positions and angular momenta differ enough that a wrong index order would not be
// hidden by accidental symmetry.
TEST_F(FourComponent, PermutationalSymmetryOfTheSpinorIntegrals) {
  auto X = mixed(1.0), Y = mixed(1.3);
  const Site a{X->b(), {0, 0, 0}}, b{Y->b(), {0.4, -0.9, 1.1}}, c{Y->b(), {0.2, 0.8, -0.4}},
      d{X->b(), {-1.0, 0.3, 0.5}};
  const int l[4] = {1, 2, 0, 1};
  const Site q_abcd[4] = {a, b, c, d}, q_bacd[4] = {b, a, c, d}, q_cdab[4] = {c, d, a, b}, q_badc[4] = {b, a, d, c};
  const int l_bacd[4] = {2, 1, 0, 1}, l_cdab[4] = {0, 1, 1, 2}, l_badc[4] = {2, 1, 1, 0};
  const std::vector<double> v0 = spinor_quartet(q_abcd, l), v1 = spinor_quartet(q_bacd, l_bacd),
                            v2 = spinor_quartet(q_cdab, l_cdab), v3 = spinor_quartet(q_badc, l_badc);
  // The shell counts follow from mixed(): two p, one d, two s and two p shells for the unpermuted
  // quartet. Centre b therefore has a single contracted function, and its index is 0 throughout
  // the loops.
  const SpinorView s0{&v0, {1, 2, 0, 1}, {2, 1, 2, 2}}, s1{&v1, {2, 1, 0, 1}, {1, 2, 2, 2}},
      s2{&v2, {0, 1, 1, 2}, {2, 2, 2, 1}}, s3{&v3, {2, 1, 1, 0}, {1, 2, 2, 2}};
  double largest = 0;
  for (int fa = 0; fa < 2; ++fa)
    for (int fc = 0; fc < 2; ++fc)
      for (int fd = 0; fd < 2; ++fd)
        for (int sa = 0; sa < 6; ++sa)
          for (int sb = 0; sb < 10; ++sb)
            for (int sc = 0; sc < 2; ++sc)
              for (int sd = 0; sd < 6; ++sd)
                for (int part = 0; part < 2; ++part) {
                  const double x = s0.re(fa, 0, fc, fd, sa, sb, sc, sd, 0, part);
                  largest = std::max(largest, std::fabs(x));
                  // t = 1 is (sb sa | sc sd)
                  ASSERT_NEAR(s0.re(fa, 0, fc, fd, sa, sb, sc, sd, 1, part), s1.re(0, fa, fc, fd, sb, sa, sc, sd, 0, part),
                              1e-11);
                  // (sa sb | sc sd) = (sc sd | sa sb)
                  ASSERT_NEAR(x, s2.re(fc, fd, fa, 0, sc, sd, sa, sb, 0, part), 1e-11);
                  // (sa sb | sc sd) = conj (sb sa | sd sc)
                  ASSERT_NEAR(x, (part ? -1 : 1) * s3.re(0, fa, fd, fc, sb, sa, sd, sc, 0, part), 1e-11);
                }
  EXPECT_GT(largest, 0.01);
}

// ---------------------------------------------------------------------------

TEST_F(FourComponent, GradientEqualsDifferencesAndIsTranslationallyInvariant) {
  auto X = mixed(1.0), Y = mixed(1.3);
  Site c[4] = {{X->b(), {0, 0, 0}}, {Y->b(), {0.4, -0.9, 1.1}}, {Y->b(), {0.2, 0.8, -0.4}}, {X->b(), {-1.0, 0.3, 0.5}}};
  const int l[4] = {1, 0, 2, 1};
  const std::vector<double> v = spinor_quartet(c, l);
  std::vector<double> density(v.size());
  // One weight per double, so real and imaginary parts are weighted independently and the plain
  // dot product below takes in both.
  for (size_t i = 0; i < density.size(); ++i) density[i] = std::sin(0.71 * i + 0.3) * (1 + 0.3 * std::cos(0.13 * i));
  auto energy = [&]() {
    // The sites are captured by reference and the pair lists are rebuilt on every call, so a
    // displacement made outside reaches the Hermite coefficients as well as the centres.
    const std::vector<double> w = spinor_quartet(c, l);
    double e = 0;
    for (size_t i = 0; i < w.size(); ++i) e += density[i] * w[i];  // Re sum conj(D) I
    return e;
  };
  double grad[12] = {};
  with_lists(c, l, true, [&](PrimitivePair* bra, int32_t nb, PrimitivePair* ket, int32_t nk) {
    eri_shell_quartet_deriv_four_component(density.data(), grad, bra, ket, c[0].basis, c[1].basis, c[2].basis,
                                           c[3].basis, nb, nk, l[0], l[1], l[2], l[3], 0.0);
  });
  const double step = 1e-4;
  double largest = 0;
  // Three coordinates per centre, in centre order: k = 7 is the y coordinate of centre 2.
  for (int k = 0; k < 12; ++k) {
    c[k / 3].r[k % 3] += step;
    const double plus = energy();
    c[k / 3].r[k % 3] -= 2 * step;
    const double minus = energy();
    c[k / 3].r[k % 3] += step;
    const double fd = (plus - minus) / (2 * step);
    EXPECT_NEAR(grad[k], fd, 1e-6 * std::max(1.0, std::fabs(fd))) << "coordinate " << k;
    largest = std::max(largest, std::fabs(fd));
  }
  // Shifting all four centres together leaves the integrals unchanged, so the four forces cancel
  // along each axis. No difference quotient enters here, which allows a much tighter bound than
  // the one above.
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_NEAR(grad[axis] + grad[3 + axis] + grad[6 + axis] + grad[9 + axis], 0.0, 1e-9 * largest);
  EXPECT_GT(largest, 1e-3);
}

// ---------------------------------------------------------------------------
// Scalar-relativistic quartets.

std::vector<double> dirac_quartet(const Site* c, const int* l, bool derivative = false, const double* density = nullptr,
                                  double* grad = nullptr) {
  // With derivative set, density must hold one weight per integral and grad twelve values; the
  // result goes to grad, and the returned vector keeps its filler of -5. Otherwise both pointers
  // are unused and the vector holds the integrals.
  size_t n = 1;
  for (int k = 0; k < 4; ++k) n *= static_cast<size_t>(c[k].basis->shells_per_l[l[k]]) * (2 * l[k] + 1);
  std::vector<double> out(n, -5.0);
  PrimitivePair *bra = nullptr, *ket = nullptr;
  int32_t nb = 0, nk = 0;
  const int extra = derivative ? 3 : 2, sets = derivative ? 14 : 2;
  // The fill routine, the extra order and the number of sets all follow the same flag, and the
  // quartet routine called below expects lists built with that choice.
  auto fill = derivative ? eri_shell_pair_hermite_deriv_dirac : eri_shell_pair_hermite_dirac;
  eri_shell_pair_primitives_spinor(&bra, &nb, c[0].basis, c[1].basis, c[0].r, c[1].r, l[0], l[1], extra, sets, 0.0);
  fill(bra, c[0].basis, c[1].basis, c[0].r, c[1].r, nb, l[0], l[1]);
  eri_shell_pair_primitives_spinor(&ket, &nk, c[2].basis, c[3].basis, c[2].r, c[3].r, l[2], l[3], extra, sets, 0.0);
  fill(ket, c[2].basis, c[3].basis, c[2].r, c[3].r, nk, l[2], l[3]);
  if (derivative)
    eri_shell_quartet_deriv_dirac(density, grad, bra, ket, c[0].basis, c[1].basis, c[2].basis, c[3].basis, nb, nk,
                                  l[0], l[1], l[2], l[3], 0.0);
  else
    eri_shell_quartet_dirac(out.data(), bra, ket, c[0].basis, c[1].basis, c[2].basis, c[3].basis, nb, nk, l[0], l[1],
                            l[2], l[3], 0.0);
  mem_release(ket);
  mem_release(bra);
  return out;
}

TEST_F(FourComponent, ScalarRelativisticQuartetWithoutSmallComponentsIsThePlainOne) {
  auto X = mixed(1.0, 0.0), Y = mixed(1.4, 0.0);
  const Site c[4] = {{X->b(), {0, 0, 0}}, {Y->b(), {0.4, -0.9, 1.1}}, {Y->b(), {0.4, -0.9, 1.1}},
                     {X->b(), {-1.0, 0.3, 0.5}}};
  for (const auto& ls : std::vector<std::array<int, 4>>{{1, 0, 2, 1}, {2, 2, 1, 0}, {0, 0, 0, 0}}) {
    const std::vector<double> rel = dirac_quartet(c, ls.data()), plain = plain_quartet(c, ls.data());
    ASSERT_EQ(rel.size(), plain.size());
    for (size_t i = 0; i < rel.size(); ++i) ASSERT_NEAR(rel[i], plain[i], 1e-12) << i;
  }
  // with small components the values change (order 1/c^2 of the library)
  auto Z = mixed(1.0, 0.3);
  const Site d[4] = {{Z->b(), {0, 0, 0}}, {Z->b(), {0.4, -0.9, 1.1}}, {Z->b(), {0.2, 0.8, -0.4}},
                     {Z->b(), {-1.0, 0.3, 0.5}}};
  const int l[4] = {1, 0, 2, 1};
  const std::vector<double> rel = dirac_quartet(d, l), plain = plain_quartet(d, l);
  double change = 0;
  for (size_t i = 0; i < rel.size(); ++i) change = std::max(change, std::fabs(rel[i] - plain[i]));
  EXPECT_GT(change, 1e-3);
}

TEST_F(FourComponent, ScalarRelativisticGradientEqualsDifferences) {
  auto X = mixed(1.0, 0.4), Y = mixed(1.3, 0.5);
  Site c[4] = {{X->b(), {0, 0, 0}}, {Y->b(), {0.4, -0.9, 1.1}}, {Y->b(), {0.2, 0.8, -0.4}}, {X->b(), {-1.0, 0.3, 0.5}}};
  const int l[4] = {1, 2, 0, 1};
  // An evaluation for the size alone, since the density needs one entry per integral before the
  // gradient call can use it.
  const size_t n = dirac_quartet(c, l).size();
  std::vector<double> density(n);
  for (size_t i = 0; i < n; ++i) density[i] = std::sin(0.61 * i + 0.2);
  double grad[12] = {};
  // Only grad is wanted here; the returned vector carries no integrals in this mode.
  dirac_quartet(c, l, true, density.data(), grad);
  const auto energy = [&]() {
    const std::vector<double> v = dirac_quartet(c, l);
    double e = 0;
    for (size_t i = 0; i < n; ++i) e += density[i] * v[i];
    return e;
  };
  double largest = 0;
  for (int k = 0; k < 12; ++k) {
    const double step = 1e-4;
    // The same three-step move as in the spinor gradient test: after the last one the centre is
    // back, up to rounding, before the next coordinate is displaced.
    c[k / 3].r[k % 3] += step;
    const double plus = energy();
    c[k / 3].r[k % 3] -= 2 * step;
    const double minus = energy();
    c[k / 3].r[k % 3] += step;
    const double fd = (plus - minus) / (2 * step);
    EXPECT_NEAR(grad[k], fd, 1e-6 * std::max(1.0, std::fabs(fd))) << k;
    largest = std::max(largest, std::fabs(fd));
  }
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_NEAR(grad[axis] + grad[3 + axis] + grad[6 + axis] + grad[9 + axis], 0.0, 1e-9 * largest);
  // Guards against a gradient that passes merely because all its components are close to zero,
  // which would satisfy the absolute tolerance above.
  EXPECT_GT(largest, 1e-2);
}

}  // namespace
}  // namespace kelvane
