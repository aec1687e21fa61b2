// The unrestricted density pieces against the spin-orbital ones on spin
// images: every unrestricted block is the spin-orbital block at its spin
// pattern (the mixed singles-doubles blocks twice that, as they hold one of
// the two orderings of the mixed pair), the alpha-beta pair block against
// its defining sums; then the hygiene cases.
#include <functional>
#include <string>
#include <vector>

#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "runtime/tests/test_support.h"

namespace kelvane::gen_test {
namespace {

namespace bf = kelvane::block_fixture;
using Vec = std::vector<double>;

// The kernels add to what an output already holds, so a block has to start at zero to equal its
// piece after one call.
Vec zeros(int64_t n) { return Vec(static_cast<size_t>(n), 0.0); }

// The elements of a spin-orbital block (kinds "o"/"v" per index) at the
// spin pattern `spins` ("a"/"b" per index), in the unrestricted layout.
Vec spin_block(const Vec& s, bf::Shape sh, const std::string& kinds, const std::string& spins) {
  // The fixed arrays below hold four entries, so kinds may have at most four letters, and spins
  // needs at least as many.
  const int r = static_cast<int>(kinds.size());
  int ext[4], sext[4], shift[4];
  int64_t n = 1;
  for (int k = 0; k < r; ++k) {
    const bool vir = kinds[k] == 'v', beta = spins[k] == 'b';
    // ext is the extent of the index in the unrestricted block, sext its extent in the
    // spin-orbital array that is read.
    ext[k] = vir ? (beta ? sh.nvb : sh.nva) : (beta ? sh.nob : sh.noa);
    sext[k] = vir ? sh.nv() : sh.no();
    // Alpha orbitals come first in each spin-orbital range and beta ones follow. With nva = 4,
    // beta virtual index 2 of the block is therefore spin-orbital virtual index 6; an alpha index
    // needs no shift.
    shift[k] = beta ? (vir ? sh.nva : sh.noa) : 0;
    n *= ext[k];
  }
  Vec u(static_cast<size_t>(n));
  // A spin without orbitals gives n = 0, so the loop is skipped and the remainder by a zero extent
  // is not evaluated; the result is an empty vector.
  for (int64_t pos = 0; pos < n; ++pos) {
    // The first index runs fastest in both layouts: rest is peeled into indices by the block
    // extents, and at is rebuilt with the spin-orbital strides. For "vo" with "bb", nva = 4, nvb =
    // 5, noa = 3, nob = 2 and nv() = 9, position 7 gives a = 2 and i = 1, hence at = (2 + 4) + (1
    // + 3) * 9 = 42.
    int64_t rest = pos, at = 0, stride = 1;
    for (int k = 0; k < r; ++k) {
      at += (rest % ext[k] + shift[k]) * stride;
      rest /= ext[k];
      stride *= sext[k];
    }
    u[static_cast<size_t>(pos)] = s[static_cast<size_t>(at)];
  }
  return u;
}

// x is taken by value, so the block handed in keeps its own numbers.
Vec scaled(Vec x, double f) {
  for (double& v : x) v *= f;
  return x;
}

// The two sides of each product get different seeds; with equal arrays, a kernel that read A in
// place of B would still give the expected numbers.
struct Inputs {
  bf::Shape sh;
  bf::USingles a1, b1;
  bf::UDoubles a2, b2;
  explicit Inputs(bf::Shape s)
      : sh(s), a1(bf::random_u_singles(s, 71)), b1(bf::random_u_singles(s, 73)), a2(bf::random_u_doubles(s, 75)),
        b2(bf::random_u_doubles(s, 78)) {}
};

// The same inputs go through both kernel families. Blocks with a plain spin pattern are compared
// through a table of rows, and the two Pvvooab blocks through sums written out after it.
TEST(UnrestrictedDensityPieces, EqualTheSpinOrbitalBlocksOnSpinImages) {
  // The first shape has a different size for each kind and spin, so an exchanged extent shows up.
  // The others empty the beta occupied space and then the whole beta spin, which leaves some
  // blocks with no elements.
  for (bf::Shape sh : {bf::Shape{3, 2, 4, 5}, bf::Shape{3, 0, 4, 5}, bf::Shape{3, 0, 4, 0}}) {
    const Inputs in(sh);
    const int noa = sh.noa, nob = sh.nob, nva = sh.nva, nvb = sh.nvb, no = sh.no(), nv = sh.nv();
    const Vec sa1 = bf::s_singles(in.a1, sh), sb1 = bf::s_singles(in.b1, sh);
    const Vec sa2 = bf::s_doubles(in.a2, sh), sb2 = bf::s_doubles(in.b2, sh);
    const int64_t o = no, v = nv;
    // spin-orbital pieces
    Vec Doo = zeros(o * o), Dvv = zeros(v * v), Dvo = zeros(v * o), Poooo = zeros(o * o * o * o),
        Pvovo = zeros(v * o * v * o), Pvvvv = zeros(v * v * v * v), Pvooo = zeros(v * o * o * o), Pvvvo = zeros(v * v * v * o);
    // Copied while still zero: the singles-singles and doubles-doubles kernels both add to Doo,
    // Dvv and Pvovo, and shared arrays would mix the two pieces.
    Vec Doo1 = Doo, Dvv1 = Dvv, Pvovo1 = Pvovo;
    gk_s_dens_d_z1t1(sa1.data(), sb1.data(), Doo1.data(), Dvv1.data(), Pvovo1.data(), no, nv);
    gk_s_dens_d_z1t2(sa1.data(), sb2.data(), Dvo.data(), Pvooo.data(), Pvvvo.data(), no, nv);
    gk_s_dens_d_z2t2(sa2.data(), sb2.data(), Doo.data(), Dvv.data(), Poooo.data(), Pvovo.data(), Pvvvv.data(), no, nv);
    // unrestricted pieces
    auto sz = [](int p, int q, int r, int s) { return zeros(int64_t{p} * q * r * s); };
    // A matrix passes 1, 1 for the extents it does not have.
    Vec Dooa = sz(noa, noa, 1, 1), Doob = sz(nob, nob, 1, 1), Dvva = sz(nva, nva, 1, 1), Dvvb = sz(nvb, nvb, 1, 1);
    Vec Dooa1 = Dooa, Doob1 = Doob, Dvva1 = Dvva, Dvvb1 = Dvvb;
    // The mixed vovo patterns abab and baba have no output in this kernel: their products hold
    // singles elements that join an alpha with a beta index, and those are zero in a spin image.
    Vec Pvovoaa1 = sz(nva, noa, nva, noa), Pvovobb1 = sz(nvb, nob, nvb, nob), Pvvooab1 = sz(nva, nvb, noa, nob);
    gk_u_dens_d_z1t1(in.a1.a.data(), in.a1.b.data(), in.b1.a.data(), in.b1.b.data(), Dooa1.data(), Doob1.data(),
                     Dvva1.data(), Dvvb1.data(), Pvovoaa1.data(), Pvovobb1.data(), Pvvooab1.data(), noa, nob, nva, nvb);
    Vec Dvoa = sz(nva, noa, 1, 1), Dvob = sz(nvb, nob, 1, 1), Pvoooaa = sz(nva, noa, noa, noa),
        Pvooobb = sz(nvb, nob, nob, nob), Pvoooab = sz(nva, nob, noa, nob), Pvoooba = sz(nvb, noa, nob, noa),
        Pvvvoaa = sz(nva, nva, nva, noa), Pvvvobb = sz(nvb, nvb, nvb, nob), Pvvvoab = sz(nva, nvb, nva, nob),
        Pvvvoba = sz(nvb, nva, nvb, noa);
    gk_u_dens_d_z1t2(in.a1.a.data(), in.a1.b.data(), in.b2.aa.data(), in.b2.bb.data(), in.b2.ab.data(), Dvoa.data(),
                     Dvob.data(), Pvoooaa.data(), Pvooobb.data(), Pvoooab.data(), Pvoooba.data(), Pvvvoaa.data(),
                     Pvvvobb.data(), Pvvvoab.data(), Pvvvoba.data(), noa, nob, nva, nvb);
    Vec Pooooaa = sz(noa, noa, noa, noa), Poooobb = sz(nob, nob, nob, nob), Pooooab = sz(noa, nob, noa, nob),
        Pvovoaa = sz(nva, noa, nva, noa), Pvovobb = sz(nvb, nob, nvb, nob), Pvovoab = sz(nva, nob, nva, nob),
        Pvovoba = sz(nvb, noa, nvb, noa), Pvvooab = sz(nva, nvb, noa, nob), Pvvvvaa = sz(nva, nva, nva, nva),
        Pvvvvbb = sz(nvb, nvb, nvb, nvb), Pvvvvab = sz(nva, nvb, nva, nvb);
    gk_u_dens_d_z2t2(in.a2.aa.data(), in.a2.bb.data(), in.a2.ab.data(), in.b2.aa.data(), in.b2.bb.data(),
                     in.b2.ab.data(), Dooa.data(), Doob.data(), Dvva.data(), Dvvb.data(), Pooooaa.data(), Poooobb.data(),
                     Pooooab.data(), Pvovoaa.data(), Pvovobb.data(), Pvovoab.data(), Pvovoba.data(), Pvvooab.data(),
                     Pvvvvaa.data(), Pvvvvbb.data(), Pvvvvab.data(), noa, nob, nva, nvb);
    // The rows hold references, so the blocks must outlive the table, and they see the values the
    // kernels have already written. factor multiplies the spin-orbital side: with factor 2, an
    // element 0.3 there is expected as 0.6 in the unrestricted block.
    struct Row {
      const char* name;
      const Vec& u;
      const Vec& s;
      const char *kinds, *spins;
      double factor;
    };
    const Row rows[] = {
        {"z1t1 Dooa", Dooa1, Doo1, "oo", "aa", 1}, {"z1t1 Doob", Doob1, Doo1, "oo", "bb", 1},
        {"z1t1 Dvva", Dvva1, Dvv1, "vv", "aa", 1}, {"z1t1 Dvvb", Dvvb1, Dvv1, "vv", "bb", 1},
        {"z1t1 Pvovoaa", Pvovoaa1, Pvovo1, "vovo", "aaaa", 1}, {"z1t1 Pvovobb", Pvovobb1, Pvovo1, "vovo", "bbbb", 1},
        {"z1t2 Dvoa", Dvoa, Dvo, "vo", "aa", 1}, {"z1t2 Dvob", Dvob, Dvo, "vo", "bb", 1},
        {"z1t2 Pvoooaa", Pvoooaa, Pvooo, "vooo", "aaaa", 1}, {"z1t2 Pvooobb", Pvooobb, Pvooo, "vooo", "bbbb", 1},
        {"z1t2 Pvoooab", Pvoooab, Pvooo, "vooo", "abab", 2}, {"z1t2 Pvoooba", Pvoooba, Pvooo, "vooo", "baba", 2},
        {"z1t2 Pvvvoaa", Pvvvoaa, Pvvvo, "vvvo", "aaaa", 1}, {"z1t2 Pvvvobb", Pvvvobb, Pvvvo, "vvvo", "bbbb", 1},
        {"z1t2 Pvvvoab", Pvvvoab, Pvvvo, "vvvo", "abab", 2}, {"z1t2 Pvvvoba", Pvvvoba, Pvvvo, "vvvo", "baba", 2},
        {"z2t2 Dooa", Dooa, Doo, "oo", "aa", 1}, {"z2t2 Doob", Doob, Doo, "oo", "bb", 1},
        {"z2t2 Dvva", Dvva, Dvv, "vv", "aa", 1}, {"z2t2 Dvvb", Dvvb, Dvv, "vv", "bb", 1},
        {"z2t2 Pooooaa", Pooooaa, Poooo, "oooo", "aaaa", 1}, {"z2t2 Poooobb", Poooobb, Poooo, "oooo", "bbbb", 1},
        {"z2t2 Pooooab", Pooooab, Poooo, "oooo", "abab", 1}, {"z2t2 Pvovoaa", Pvovoaa, Pvovo, "vovo", "aaaa", 1},
        {"z2t2 Pvovobb", Pvovobb, Pvovo, "vovo", "bbbb", 1}, {"z2t2 Pvovoab", Pvovoab, Pvovo, "vovo", "abab", 1},
        {"z2t2 Pvovoba", Pvovoba, Pvovo, "vovo", "baba", 1}, {"z2t2 Pvvvvaa", Pvvvvaa, Pvvvv, "vvvv", "aaaa", 1},
        {"z2t2 Pvvvvbb", Pvvvvbb, Pvvvv, "vvvv", "bbbb", 1}, {"z2t2 Pvvvvab", Pvvvvab, Pvvvv, "vvvv", "abab", 1},
    };
    for (const Row& row : rows) {
      const Vec want = scaled(spin_block(row.s, sh, row.kinds, row.spins), row.factor);
      // A wrong size ends the test here, before two vectors of different length are compared.
      ASSERT_EQ(row.u.size(), want.size()) << row.name;
      // Happens for the beta blocks of the shapes without beta orbitals, such as Doob at nob = 0.
      if (want.empty()) continue;
      EXPECT_LT(relative_difference(row.u, want), 1e-13) << row.name << " nob=" << nob << " nvb=" << nvb;
    }
    // the alpha-beta pair blocks, which have no spin-orbital counterpart
    Vec w1 = zeros(int64_t{nva} * nvb * noa * nob), w2 = w1;
    // Linear position with the first index fastest. The last extent is not needed, and widening n2
    // carries the whole sum in 64 bits.
    auto at = [](int a, int b, int i, int j, int n0, int n1, int n2) { return a + n0 * (b + n1 * (i + int64_t{n2} * j)); };
    for (int j = 0; j < nob; ++j)
      for (int i = 0; i < noa; ++i)
        for (int b = 0; b < nvb; ++b)
          for (int a = 0; a < nva; ++a) {
            const int64_t p = at(a, b, i, j, nva, nvb, noa);
            // The quarter follows from the spin-orbital vovo sum: its element at a alpha, j beta,
            // b beta, i alpha is -0.5 times these two products, and the pair block takes -1/2 of
            // it, so (-0.5) * (-0.5) = 0.25.
            w1[p] = 0.25 * (in.a1.a[a + nva * i] * in.b1.b[b + nvb * j] + in.b1.a[a + nva * i] * in.a1.b[b + nvb * j]);
            double x = 0;
            // The summed pair c, k is beta here: the mixed doubles carry it on their beta side and
            // the beta-beta doubles join it to b, j.
            for (int k = 0; k < nob; ++k)
              for (int c = 0; c < nvb; ++c)
                x += in.b2.ab[at(a, c, i, k, nva, nvb, noa)] * in.a2.bb[at(c, b, k, j, nvb, nvb, nob)] +
                     in.a2.ab[at(a, c, i, k, nva, nvb, noa)] * in.b2.bb[at(c, b, k, j, nvb, nvb, nob)];
            // Here c, k is alpha, so the same-spin array is the one that holds a, i, and the mixed
            // array takes c, k as its first electron. Both loops are needed, since the
            // spin-orbital sum runs over both spins.
            for (int k = 0; k < noa; ++k)
              for (int c = 0; c < nva; ++c)
                x += in.a2.aa[at(a, c, i, k, nva, nva, noa)] * in.b2.ab[at(c, b, k, j, nva, nvb, noa)] +
                     in.b2.aa[at(a, c, i, k, nva, nva, noa)] * in.a2.ab[at(c, b, k, j, nva, nvb, noa)];
            // The same factor as for the singles, applied once to the sum over both spins of c, k.
            w2[p] = 0.25 * x;
          }
    // Only the first shape gets here with elements; the other two have nob = 0.
    if (!w1.empty()) {
      EXPECT_LT(relative_difference(Pvvooab1, w1), 1e-14);
      EXPECT_LT(relative_difference(Pvvooab, w2), 1e-13);
    }
  }
}

// Two parts: calls with an empty space must leave every array and the pool alone, and then the
// symmetry in A and B and of the alpha one-particle blocks is checked on random inputs.
TEST(UnrestrictedDensityPieces, HygieneTable) {
  using P = std::function<double*()>;
  struct Member {
    const char* name;
    // The first argument hands out a new sentinel array at each call, and inputs and outputs are
    // both taken from it.
    std::function<void(P, int no, int nv)> run;
  };
  const Member members[] = {
      {"gk_u_dens_d_z1t1", [](P p, int no, int nv) {
         // Eleven pointers: four singles inputs and seven outputs.
         gk_u_dens_d_z1t1(p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), no, no, nv, nv); }},
      {"gk_u_dens_d_z1t2", [](P p, int no, int nv) {
         // Fifteen pointers: two singles and three doubles inputs, then ten outputs.
         gk_u_dens_d_z1t2(p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), no, no, nv, nv); }},
      {"gk_u_dens_d_z2t2", [](P p, int no, int nv) {
         // Twenty-one pointers: six doubles inputs and fifteen outputs.
         gk_u_dens_d_z2t2(p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(), p(),
                          p(), no, no, nv, nv); }},
  };
  for (const Member& m : members)
    for (auto [no, nv] : {std::pair{0, 3}, std::pair{3, 0}}) {
      Sentinels sent;
      // no and nv are structured bindings; the init captures carry them into the lambda as plain
      // copies. The printed text is kept so that a message from the pool check can be tested
      // below.
      const std::string out = testing_support::printed(
          [&, no = no, nv = nv] { expect_pool_use([&] { m.run([&] { return sent.make(); }, no, nv); }, 0); });
      EXPECT_EQ(out, "") << m.name;
      // Not every block is empty here: at no = 0 and nv = 3 the Dvv blocks still have 9 elements,
      // but their sums run over no occupied orbital, so nothing may be written.
      EXPECT_TRUE(sent.untouched()) << m.name << " no=" << no << " nv=" << nv;
    }
  // swapping A and B changes no piece of the singles-singles and
  // doubles-doubles kernels (inputs without symmetry)
  const bf::Shape sh{3, 2, 4, 5};
  const int noa = 3, nob = 2, nva = 4, nvb = 5;
  std::mt19937 g(91);
  // All arrays come from the one generator g, so each call continues the sequence and the arrays
  // differ.
  auto rnd = [&](int p, int q, int r, int s) { return Arr({p, q, r, s}, g).v; };
  const Vec aa = rnd(nva, nva, noa, noa), bb = rnd(nvb, nvb, nob, nob), ab = rnd(nva, nvb, noa, nob);
  const Vec xa = rnd(nva, nva, noa, noa), xb = rnd(nvb, nvb, nob, nob), xab = rnd(nva, nvb, noa, nob);
  const Vec s1a = rnd(nva, noa, 1, 1), s1b = rnd(nvb, nob, 1, 1), t1a = rnd(nva, noa, 1, 1), t1b = rnd(nvb, nob, 1, 1);
  // Listed in the order of the output arguments of gk_u_dens_d_z2t2; the d[k] below and the picks
  // for the singles kernel depend on these positions.
  const int64_t sizes[] = {noa * noa, nob * nob, nva * nva, nvb * nvb, int64_t{noa} * noa * noa * noa,
                           int64_t{nob} * nob * nob * nob, int64_t{noa} * nob * noa * nob, int64_t{nva} * noa * nva * noa,
                           int64_t{nvb} * nob * nvb * nob, int64_t{nva} * nob * nva * nob, int64_t{nvb} * noa * nvb * noa,
                           int64_t{nva} * nvb * noa * nob, int64_t{nva} * nva * nva * nva, int64_t{nvb} * nvb * nvb * nvb,
                           int64_t{nva} * nvb * nva * nvb};
  std::vector<Vec> one, two, s_one, s_two;
  for (int64_t n : sizes) one.push_back(zeros(n));
  two = one;
  // The singles kernel has seven of these outputs: the four matrices, the two same-spin Pvovo
  // blocks (7 and 8) and Pvvooab (11), for example sizes[11] = 4 * 5 * 3 * 2 = 120.
  for (int k : {0, 1, 2, 3, 7, 8, 11}) s_one.push_back(zeros(sizes[k]));
  s_two = s_one;
  // Only the inputs trade places, by reference and without a copy; the outputs keep their order,
  // so block k means the same in both runs.
  auto z2 = [&](std::vector<Vec>& d, bool swap) {
    const Vec &A0 = swap ? xa : aa, &A1 = swap ? xb : bb, &A2 = swap ? xab : ab;
    const Vec &B0 = swap ? aa : xa, &B1 = swap ? bb : xb, &B2 = swap ? ab : xab;
    gk_u_dens_d_z2t2(A0.data(), A1.data(), A2.data(), B0.data(), B1.data(), B2.data(), d[0].data(), d[1].data(),
                     d[2].data(), d[3].data(), d[4].data(), d[5].data(), d[6].data(), d[7].data(), d[8].data(), d[9].data(),
                     d[10].data(), d[11].data(), d[12].data(), d[13].data(), d[14].data(), noa, nob, nva, nvb);
  };
  auto z1 = [&](std::vector<Vec>& d, bool swap) {
    const Vec &A0 = swap ? t1a : s1a, &A1 = swap ? t1b : s1b, &B0 = swap ? s1a : t1a, &B1 = swap ? s1b : t1b;
    gk_u_dens_d_z1t1(A0.data(), A1.data(), B0.data(), B1.data(), d[0].data(), d[1].data(), d[2].data(), d[3].data(),
                     d[4].data(), d[5].data(), d[6].data(), noa, nob, nva, nvb);
  };
  z2(one, false);
  z2(two, true);
  z1(s_one, false);
  z1(s_two, true);
  // Swapping exchanges the two products of each symmetrized sum, which can change the rounding,
  // hence a tolerance in place of equality.
  for (size_t k = 0; k < one.size(); ++k) EXPECT_LT(relative_difference(two[k], one[k]), 1e-14) << "z2t2 block " << k;
  for (size_t k = 0; k < s_one.size(); ++k) EXPECT_LT(relative_difference(s_two[k], s_one[k]), 1e-14) << "z1t1 block " << k;
  // the one-particle blocks are symmetric matrices
  for (const Vec* d : {&one[0], &one[2], &s_one[0], &s_one[2]}) {
    // The order of the matrix is recovered from its element count, 9 giving 3 and 16 giving 4;
    // rounding guards against a root that falls just below the integer.
    const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(d->size()))));
    for (int p = 0; p < n; ++p)
      for (int q = 0; q < n; ++q) EXPECT_NEAR((*d)[p + n * q], (*d)[q + n * p], 1e-14);
  }
  (void)sh;
}

}  // namespace
}  // namespace kelvane::gen_test
