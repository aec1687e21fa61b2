// The passes over the stored integral list on a synthetic list (all
// unique blocks with their permutational weights, one shell of 14
// functions so that one block exceeds the standard chunk and others
// straddle chunk ends): the AO pair exchange contraction against the dense
// sum, its accumulate as the exact transpose, the contraction of a
// three-index record onto orbital rows, and the conversions between the
// list and dense pair arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "correlation/list_kernels.h"
#include "correlation/tensor/records.h"
#include "correlation/tests/transform_test_support.h"
#include "correlation/transform.h"
#include "runtime/build_options.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using scf_test::get;
using scf_test::put;

const std::vector<int32_t> kShells = {3, 1, 14, 3, 1};

int32_t functions() {
  int32_t n = 0;
  for (int32_t s : kShells) n += s;
  return n;
}

inline int64_t pair_of(int64_t a, int64_t b) { return a >= b ? a * (a + 1) / 2 + b : b * (b + 1) / 2 + a; }

// Makes the diagonal pair matrices X(i,i) of a symmetric set (nj x nj
// blocks of N x N) symmetric, as the callers' sets X(j,i) = X(i,j)^T are.
void symmetrize_diagonal_pairs(std::vector<double>& X, int32_t N, int32_t nj) {
  const int64_t nn = int64_t{N} * N;
  for (int64_t i = 0; i < nj; ++i) {
    double* x = X.data() + (i * nj + i) * nn;
    for (int64_t a = 0; a < N; ++a)
      for (int64_t b = 0; b < a; ++b) x[a * N + b] = x[b * N + a] = 0.5 * (x[a * N + b] + x[b * N + a]);
  }
}

// A symmetric random (mu nu|lam sig) over all ordered quadruples.
std::vector<double> symmetric_dense(int32_t N, unsigned seed) {
  const int64_t c = int64_t{N} * (N + 1) / 2;
  const std::vector<double> r = scf_test::random_values(c * (c + 1) / 2, seed);
  std::vector<double> V(static_cast<size_t>(N) * N * N * N);
  for (int64_t a = 0; a < N; ++a)
    for (int64_t b = 0; b < N; ++b)
      for (int64_t x = 0; x < N; ++x)
        for (int64_t y = 0; y < N; ++y) V[((a * N + b) * N + x) * N + y] = r[pair_of(pair_of(a, b), pair_of(x, y))];
  return V;
}

// Writes the list `name`: every unique block (I >= J, K >= L, (IJ) >= (KL))
// of `components` value arrays, each value f(component, mu, nu, lam, sig,
// weight), over the shells `kShells` unless others are given.
template <class F>
void write_list(const char* name, int32_t components, F f, const std::vector<int32_t>& kShells = kShells) {
  const int32_t S = static_cast<int32_t>(kShells.size());
  std::vector<int32_t> B(S + 1, 0);
  for (int32_t s = 0; s < S; ++s) B[s + 1] = B[s] + kShells[s];
  std::vector<double> body;
  int64_t blocks = 0, values = 0;
  int32_t largest = 0;
  for (int32_t I = 0; I < S; ++I)
    for (int32_t J = 0; J <= I; ++J)
      for (int32_t K = 0; K < S; ++K)
        for (int32_t L = 0; L <= K; ++L) {
          if (pair_of(I, J) < pair_of(K, L)) continue;
          double w = 1.0;
          if (I == J) w *= 0.5;
          if (K == L) w *= 0.5;
          if (I == K && J == L) w *= 0.5;
          const uint32_t label[2] = {static_cast<uint32_t>(I * 65536 + J), static_cast<uint32_t>(K * 65536 + L)};
          double word;
          std::memcpy(&word, label, 8);
          body.push_back(word);
          const int32_t n = kShells[I] * kShells[J] * kShells[K] * kShells[L];
          for (int32_t t = 0; t < components; ++t)
            for (int32_t k = 0; k < kShells[K]; ++k)
              for (int32_t l = 0; l < kShells[L]; ++l)
                for (int32_t i = 0; i < kShells[I]; ++i)
                  for (int32_t j = 0; j < kShells[J]; ++j)
                    body.push_back(f(t, B[I] + i, B[J] + j, B[K] + k, B[L] + l, w));
          ++blocks;
          values += int64_t{n} * components;
          largest = std::max(largest, n);
        }
  const int64_t head = 24 + 4 * (int64_t{S} + 1);
  rec_allocate(name, head + 8 * static_cast<int64_t>(body.size()));
  rec_write(name, 0, &blocks, 8);
  rec_write(name, 8, &values, 8);
  rec_write(name, 16, &largest, 4);
  rec_write(name, 20, &S, 4);
  rec_write(name, 24, B.data(), 4 * (int64_t{S} + 1));
  rec_write(name, head, body.data(), 8 * static_cast<int64_t>(body.size()));
}

// The list of a dense symmetric V with the list's weights.
void write_integrals(const char* name, const std::vector<double>& V, int32_t N) {
  write_list(name, 1, [&](int, int64_t mu, int64_t nu, int64_t lam, int64_t sig, double w) {
    return w * V[((mu * N + nu) * N + lam) * N + sig];
  });
}

TEST(AoPairContract, ExchangeContractionEqualsTheDenseSum) {
  scf_test::fresh_store();
  const int32_t N = functions();
  const std::vector<double> V = symmetric_dense(N, 3);
  write_integrals("list", V, N);
  const int64_t nn = int64_t{N} * N;
  for (int symmetric : {1, 0}) {
    const int32_t nj = 2, ni = symmetric ? 2 : 3;
    std::vector<double> X = scf_test::random_values(nn * nj * ni, 11);
    if (symmetric) symmetrize_diagonal_pairs(X, N, nj);
    ten_size_record("in", N, N, nj, ni, 1);
    ten_size_record("out", N, N, nj, ni, 1);
    put("in", X);
    put("out", std::vector<double>(nn * nj * ni, 99.0));
    int64_t free_before = 0, free_after = 0;
    mem_hook(&free_before, 0, 'm');
    ten_ao_pair_exchange_contract("out", "in", "list", nj, ni, symmetric);
    mem_hook(&free_after, 0, 'm');
    EXPECT_EQ(free_after, free_before);  // the pair list goes back to the pool too
    const std::vector<double> Z = get("out", nn * nj * ni);
    double worst = 0;
    for (int32_t i = 0; i < ni; ++i)
      for (int32_t j = 0; j < nj; ++j) {
        // Blocks j >= i hold the transposed result of the pair (i, j) (a
        // diagonal block is written twice, the transpose last).
        const bool transposed = symmetric && j >= i;
        const double* x = X.data() + ((transposed ? int64_t{j} * nj + i : int64_t{i} * nj + j)) * nn;
        const double* z = Z.data() + (int64_t{i} * nj + j) * nn;
        for (int64_t mu = 0; mu < N; ++mu)
          for (int64_t nu = 0; nu < N; ++nu) {
            double want = 0;
            for (int64_t lam = 0; lam < N; ++lam)
              for (int64_t sig = 0; sig < N; ++sig) want += V[((mu * N + lam) * N + nu) * N + sig] * x[lam * N + sig];
            const double got = transposed ? z[nu * N + mu] : z[mu * N + nu];
            worst = std::max(worst, std::fabs(got - want));
          }
      }
    EXPECT_LT(worst, 1e-11) << "symmetric " << symmetric;
    rec_free("out");
    rec_free("in");
  }
}

// The dense paths (split into the symmetric and antisymmetric parts, and
// whole) and the blocked scatter (plain and AVX2) against the element-wise
// reference, element by element (the pair matrices random, without any
// symmetry but that of the diagonal pairs of a triangle, whose
// antisymmetric products the split skips; the square sets' diagonal pairs
// without it): each difference within 1e-13
// of the element's sum of absolute terms (the reference over |values| and
// |X|). Shell sets: every class up to
// (ff|ff) with generally contracted shells (2 s, 2 p, 2 d, 2 f functions of
// one shell) and a Cartesian f shell; the water trimer in cc-pVDZ. Batches
// of 1, 3, 5, 6, 10, 15 and 16 pair matrices (the blocked form's column
// tiles of 12 and 4 and the columns left over); panels of the smallest size
// (one pair block of 196 rows and less), a few thousand doubles or whole.
// Triangles of one pair (only a diagonal one: no antisymmetric products at
// all), 3, 6 (3 of them diagonal), 10 and 15.
// Some values lie below the skipped magnitude, of both signs.
TEST(AoPairContract, DenseAndBlockedPathsEqualTheElementWiseReference) {
  std::vector<int32_t> trimer;
  for (int atom = 0; atom < 3; ++atom) {
    for (int32_t s : {1, 1, 1, 3, 3, 5}) trimer.push_back(s);
    for (int h = 0; h < 2; ++h)
      for (int32_t s : {1, 1, 3}) trimer.push_back(s);
  }
  const std::vector<int32_t> classes = {1, 3, 5, 7, 2, 6, 10, 14, 10};
  struct Case {
    const std::vector<int32_t>* shells;
    int32_t nj, ni, symmetric;
    int64_t panel;
  };
  const Case cases[] = {{&classes, 1, 1, 0, 1},   {&classes, 2, 2, 1, 1}, {&classes, 1, 5, 0, 0},
                        {&classes, 2, 3, 0, 300000}, {&classes, 4, 4, 1, 0}, {&trimer, 2, 2, 1, 0},
                        {&trimer, 1, 5, 0, 2000000}, {&classes, 4, 4, 0, 0}, {&classes, 5, 5, 1, 0},
                        {&classes, 1, 1, 1, 0},    {&classes, 3, 3, 1, 300000}};
  for (const Case& c : cases) {
    scf_test::fresh_store();
    int32_t N = 0;
    for (int32_t s : *c.shells) N += s;
    const int64_t nn = int64_t{N} * N, n = nn * c.nj * c.ni;
    // A value of every quadruple from its indices (the paths need no
    // symmetry of the list); one in 11 lies below 1e-10.
    const auto value = [N](int64_t mu, int64_t nu, int64_t lam, int64_t sig) {
      const int64_t k = ((mu * N + nu) * N + lam) * N + sig;
      const double v = std::sin(0.7 * static_cast<double>(k % 100003) + 0.3);
      return k % 11 == 3 ? 3e-11 * v : v;
    };
    write_list("list", 1, [&](int, int64_t mu, int64_t nu, int64_t lam, int64_t sig, double w) {
      return w * value(mu, nu, lam, sig);
    }, *c.shells);
    write_list("absolute", 1, [&](int, int64_t mu, int64_t nu, int64_t lam, int64_t sig, double w) {
      const double v = value(mu, nu, lam, sig);
      return std::fabs(v) >= 1e-10 ? w * std::fabs(v) : 0.0;
    }, *c.shells);
    std::vector<double> X = scf_test::random_values(n, 7);
    if (c.symmetric) symmetrize_diagonal_pairs(X, N, c.nj);
    std::vector<double> Xabs(X);
    for (double& x : Xabs) x = std::fabs(x);
    const char* const records[] = {"X", "Xabs", "split", "dense", "reference", "bound", "blocked"};
    for (const char* name : records) ten_size_record(name, N, N, c.nj, c.ni, 1);
    put("X", X);
    put("Xabs", Xabs);
    ten_ao_pair_exchange_select_path(0, c.panel);
    ten_ao_pair_exchange_contract("split", "X", "list", c.nj, c.ni, c.symmetric);
    ten_ao_pair_exchange_select_path(2, c.panel);
    ten_ao_pair_exchange_contract("dense", "X", "list", c.nj, c.ni, c.symmetric);
    ten_ao_pair_exchange_select_path(1);
    ASSERT_TRUE(corr_block_scatter_select_form(1));
    ten_ao_pair_exchange_contract("reference", "X", "list", c.nj, c.ni, c.symmetric);
    ten_ao_pair_exchange_contract("bound", "Xabs", "absolute", c.nj, c.ni, c.symmetric);
    // The blocked form in AVX2 where there is one (its plain form gives the
    // same bits, BlockedScatterVectorAndPlainFormsAgreeBitForBit).
    if (!corr_block_scatter_select_form(3)) {
      ASSERT_TRUE(corr_block_scatter_select_form(2));
    }
    ten_ao_pair_exchange_contract("blocked", "X", "list", c.nj, c.ni, c.symmetric);
    corr_block_scatter_select_form(0);
    ten_ao_pair_exchange_select_path(-1);
    const std::vector<double> reference = get("reference", n), bound = get("bound", n);
    double largest = 0;
    for (int64_t e = 0; e < n; ++e) largest = std::max(largest, std::fabs(reference[e]));
    EXPECT_GT(largest, 1.0) << N;
    for (const char* name : {"split", "dense", "blocked"}) {
      const std::vector<double> got = get(name, n);
      int64_t failed = 0, first = -1;
      for (int64_t e = 0; e < n; ++e) {
        if (std::fabs(got[e] - reference[e]) <= 1e-13 * bound[e]) continue;
        if (failed++ == 0) first = e;
      }
      EXPECT_EQ(failed, 0) << name << ", " << N << " functions, " << c.nj << " x " << c.ni << ", first at " << first
                           << ": " << (first >= 0 ? got[first] - reference[first] : 0.0);
    }
    for (int r = static_cast<int>(std::size(records)) - 1; r >= 0; --r) rec_free(records[r]);  // last first
    for (const char* name : {"absolute", "list"}) rec_free(name);
  }
}

// Kept operator panels (ten_ao_pair_exchange_keep): the first call fills
// them, the later ones read them, and every result has the bits of the
// same call without them, for sets of either shape over one kept set and
// panels of one pair block, a few thousand doubles or the standard size
// (one panel or many, more than the nodes), the store in memory (the
// panels read in place) or in scratch files (read into the pool). A list
// rewritten in place (from
// a pair array, and by the accumulate of a density) gives the rewritten
// list's result: the bits of a call without kept panels on that list.
TEST(AoPairContract, KeptPanelsGiveTheSameBitsAndFollowARewrittenList) {
  const std::vector<int32_t> classes = {1, 3, 5, 7, 2, 6, 10, 14, 10};
  const std::vector<int32_t> small = {3, 1, 5, 3, 1};
  struct Case {
    const std::vector<int32_t>* shells;
    int64_t panel;
    bool files;
  };
  // A store with room for the kept panels beside the list and its pair array.
  struct StoreSize {
    int32_t old = basis_test::store_megabytes();
    StoreSize() { basis_test::store_megabytes() = 192; }
    ~StoreSize() { basis_test::store_megabytes() = old; }
  } store_size;
  std::string folder = (std::filesystem::temp_directory_path() / "kelvane-kept-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  struct Folder {
    std::string path;
    ~Folder() {
      scf_test::fresh_store();  // the scratch files closed first
      std::filesystem::remove_all(path);
    }
  } scratch{folder};
  for (const Case& c : {Case{&classes, 1, false}, Case{&classes, 300000, false}, Case{&classes, 0, false},
                        Case{&small, 0, false}, Case{&small, 1, true}}) {
    scf_test::fresh_store();
    if (c.files) rec_open_store(folder.c_str(), 1);
    int32_t N = 0;
    for (int32_t s : *c.shells) N += s;
    const int64_t nn = int64_t{N} * N, cc = int64_t{N} * (N + 1) / 2;
    write_list("list", 1, [&](int, int64_t mu, int64_t nu, int64_t lam, int64_t sig, double w) {
      return w * std::sin(0.3 * static_cast<double>(((mu * N + nu) * N + lam) * N + sig) + 0.1);
    }, *c.shells);
    scf_test::declare("A", cc * (cc + 1) / 2);
    put("A", scf_test::random_values(cc * (cc + 1) / 2, 5));
    // (nj, ni, symmetric): a triangle of 3 pairs and a square set of 2 x 3.
    const int32_t shapes[2][3] = {{3, 3, 1}, {2, 3, 0}};
    for (const auto& z : shapes) {
      std::vector<double> X = scf_test::random_values(nn * z[0] * z[1], 9 + z[2]);
      if (z[2] != 0) symmetrize_diagonal_pairs(X, N, z[0]);
      const std::string in = "X" + std::to_string(z[2]);
      ten_size_record(in.c_str(), N, N, z[0], z[1], 1);
      put(in.c_str(), X);
      for (const char* name : {"plain", "kept", "again"})
        ten_size_record((std::string(name) + std::to_string(z[2])).c_str(), N, N, z[0], z[1], 1);
    }
    const auto contract = [&](const char* out, int k) {
      const auto& z = shapes[k];
      const std::string o = out + std::to_string(z[2]), in = "X" + std::to_string(z[2]);
      ten_ao_pair_exchange_contract(o.c_str(), in.c_str(), "list", z[0], z[1], z[2]);
      return get(o.c_str(), nn * z[0] * z[1]);
    };
    const auto same_bits = [](const std::vector<double>& a, const std::vector<double>& b) {
      return a.size() == b.size() && std::memcmp(a.data(), b.data(), 8 * a.size()) == 0;
    };
    ten_ao_pair_exchange_select_path(0, c.panel);
    const std::vector<double> plain[2] = {contract("plain", 0), contract("plain", 1)};
    // Records follow one another at any byte: the kept record then starts
    // off a double boundary.
    const int32_t odd = 1;
    rec_write("odd", 0, &odd, 4);
    ASSERT_GT(ten_ao_pair_exchange_keep("Knnnn", "list"), 0) << N << " functions, panel " << c.panel << (c.files ? ", files" : "");
    for (int pass = 0; pass < 2; ++pass)
      for (int k = 0; k < 2; ++k)
        EXPECT_TRUE(same_bits(contract("kept", k), plain[k])) << "pass " << pass << ", set " << k << ", panel "
                                                              << c.panel;
    // The list rewritten under filled panels, by each writer in turn: the
    // next calls give the rewritten list's result.
    for (int writer = 0; writer < 2; ++writer) {
      const std::vector<double> before = contract("kept", 0);
      if (writer == 0) ten_fill_list_from_pair_array("A", "list", 1);
      else ten_ao_pair_density_accumulate("plain1", "X1", "list", 0.5, 3, 3, 2);
      std::vector<double> kept[2];
      for (int k = 0; k < 2; ++k) kept[k] = contract("kept", k);
      EXPECT_FALSE(same_bits(kept[0], before)) << writer;
      ten_ao_pair_exchange_keep_end();
      for (int k = 0; k < 2; ++k) EXPECT_TRUE(same_bits(kept[k], contract("again", k))) << writer << ", set " << k;
      ASSERT_GT(ten_ao_pair_exchange_keep("Knnnn", "list"), 0);
    }
    ten_ao_pair_exchange_keep_end();
    EXPECT_EQ(rec_exists("Knnnn"), 0);
    // Left to itself the reference arithmetic keeps nothing (its
    // element-wise pass has no panels).
    ten_ao_pair_exchange_select_path(-1);
    if (rt_reference_kernels()) {
      EXPECT_EQ(ten_ao_pair_exchange_keep("Knnnn", "list"), 0);
    }
    ten_ao_pair_exchange_keep_end();
  }
}

// The blocked scatter of single blocks, AVX2 against plain: the same bits.
// Blocks of distinct shells (eight separate pair blocks) and of one shell
// four times (all eight images on one pair block), sizes up to 14 x 14 pair
// blocks, 1 to 27 pair matrices (the column tiles and the columns left
// over); one value in seven lies below the skipped magnitude, or all but one
// in five (rows and whole groups of rows without a term).
TEST(AoPairContract, BlockedScatterVectorAndPlainFormsAgreeBitForBit) {
  if (!corr_block_scatter_select_form(3)) GTEST_SKIP() << "no AVX2 form on this processor or kernel setting";
  corr_block_scatter_select_form(0);
  struct BlockShape {
    int32_t J, I, L, K;
    bool one_shell;
  };
  const BlockShape shapes[] = {{1, 1, 1, 1, false}, {3, 1, 3, 1, false}, {5, 3, 7, 1, false}, {14, 6, 5, 3, false},
                          {3, 3, 3, 3, true},   {5, 5, 5, 5, true},  {14, 14, 14, 14, true}};
  for (const BlockShape& z : shapes)
    for (int32_t count : {1, 3, 4, 7, 12, 16, 27})
      for (bool sparse : {false, true}) {
      const int64_t nv = int64_t{z.J} * z.I * z.L * z.K, block = int64_t{14} * 14 * count;
      std::vector<double> values = scf_test::random_values(nv, 31);
      for (int64_t v = 0; v < nv; ++v)
        if (sparse ? v % 5 != 0 : v % 7 == 3) values[v] *= 1e-11;
      const std::vector<double> in = scf_test::random_values(8 * block, 32), start = scf_test::random_values(8 * block, 33);
      std::vector<double> result[2];
      for (int form : {2, 3}) {
        std::vector<double>& out = result[form - 2];
        out = start;
        const double* pin[8];
        double* pout[8];
        for (int e = 0; e < 8; ++e) {
          pin[e] = in.data() + (z.one_shell ? 0 : e * block);
          pout[e] = out.data() + (z.one_shell ? 0 : e * block);
        }
        ASSERT_TRUE(corr_block_scatter_select_form(form));
        corr_block_scatter_vectors(values.data(), pin, pout, z.J, z.I, z.L, z.K, count);
      }
      corr_block_scatter_select_form(0);
      EXPECT_NE(result[0], start);
      EXPECT_EQ(std::memcmp(result[0].data(), result[1].data(), 8 * result[0].size()), 0)
          << z.J << " " << z.I << " " << z.L << " " << z.K << ", " << count << " matrices" << (sparse ? ", sparse" : "");
      }
}

// A pool that holds the sets but no panel of the largest pair block's rows
// takes the element-wise pass: the reference's values bit for bit. Left to
// itself the run takes the element-wise pass under the reference arithmetic
// and the dense one under the default.
TEST(AoPairContract, APoolWithoutRoomForAPanelTakesTheElementWisePass) {
  scf_test::fresh_store();
  const int32_t N = functions();
  const int64_t nn = int64_t{N} * N;
  write_integrals("list", symmetric_dense(N, 3), N);
  ten_size_record("in", N, N, 2, 2, 1);
  ten_size_record("out", N, N, 2, 2, 1);
  std::vector<double> in = scf_test::random_values(4 * nn, 5);
  symmetrize_diagonal_pairs(in, N, 2);
  put("in", in);
  ten_ao_pair_exchange_select_path(1);
  ten_ao_pair_exchange_contract("out", "in", "list", 2, 2, 1);
  ten_ao_pair_exchange_select_path(0);
  const std::vector<double> reference = get("out", 4 * nn);
  put("out", std::vector<double>(4 * nn, 0.0));
  // Room for the chunk buffer, the tables and the sets, under the 196 x 484
  // doubles of the smallest panel.
  const int64_t chunk = corr_chunk_words(14 * 14 * 14 * 14, 32768);
  int64_t bytes = 0;
  mem_hook(&bytes, 0, 'm');
  double* filler = mem_take(bytes / 8 - chunk - 20000);
  ten_ao_pair_exchange_contract("out", "in", "list", 2, 2, 1);
  mem_release(filler);
  EXPECT_EQ(get("out", 4 * nn), reference);
  // With the pool free again the dense pass runs: the same to rounding, not
  // bit for bit.
  ten_ao_pair_exchange_contract("out", "in", "list", 2, 2, 1);
  const std::vector<double> dense = get("out", 4 * nn);
  EXPECT_NE(dense, reference);
  for (int64_t e = 0; e < 4 * nn; ++e) EXPECT_NEAR(dense[e], reference[e], 1e-11) << e;
  // The run's own choice: the element-wise values under the reference
  // arithmetic, the dense ones under the default.
  ten_ao_pair_exchange_select_path(-1);
  put("out", std::vector<double>(4 * nn, 0.0));
  ten_ao_pair_exchange_contract("out", "in", "list", 2, 2, 1);
  EXPECT_EQ(get("out", 4 * nn), rt_reference_kernels() ? reference : dense);
  for (const char* name : {"out", "in", "list"}) rec_free(name);
}

// The split needs two panels of the rows of the largest pair block (196 x
// 2 x 350 doubles here against 196 x 484 whole): a pool between the two
// keeps the unsplit panels, bit for bit those of the unsplit path at the
// same pool (and not the element-wise pass); with the pool free the split
// runs (other bits, the same sums to rounding).
TEST(AoPairContract, APoolWithoutRoomForTheSplitKeepsTheUnsplitPanels) {
  scf_test::fresh_store();
  const int32_t N = functions();
  const int64_t nn = int64_t{N} * N;
  write_integrals("list", symmetric_dense(N, 3), N);
  ten_size_record("in", N, N, 2, 3, 1);
  ten_size_record("out", N, N, 2, 3, 1);
  // Inputs of full precision (the random ones of 24 bits make every dense
  // sum exact here, whatever the order).
  std::vector<double> in = scf_test::random_values(6 * nn, 5);
  for (double& x : in) x = std::sin(3.0 * x + 0.2);
  put("in", in);
  const int64_t chunk = corr_chunk_words(14 * 14 * 14 * 14, 32768);
  std::vector<double> got[2][2];  // [pool tight][path 0 or 2]
  for (int tight : {0, 1})
    for (int path : {0, 2}) {
      ten_ao_pair_exchange_select_path(path);
      int64_t bytes = 0;
      mem_hook(&bytes, 0, 'm');
      double* filler = tight ? mem_take(bytes / 8 - chunk - 115000) : nullptr;
      ten_ao_pair_exchange_contract("out", "in", "list", 3, 2, 0);
      if (filler != nullptr) mem_release(filler);
      got[tight][path / 2] = get("out", 6 * nn);
    }
  ten_ao_pair_exchange_select_path(1);
  ten_ao_pair_exchange_contract("out", "in", "list", 3, 2, 0);
  const std::vector<double> element_wise = get("out", 6 * nn);
  ten_ao_pair_exchange_select_path(-1);
  EXPECT_EQ(got[1][0], got[1][1]);
  EXPECT_NE(got[1][1], element_wise);  // still a dense pass
  EXPECT_NE(got[0][0], got[0][1]);
  for (int64_t e = 0; e < 6 * nn; ++e) EXPECT_NEAR(got[0][0][e], got[0][1][e], 1e-11) << e;
  for (const char* name : {"out", "in", "list"}) rec_free(name);
}

TEST(AoPairContract, DensityAccumulateIsTheExactTranspose) {
  const int32_t N = functions();
  const int64_t nn = int64_t{N} * N;
  for (int mode : {0, 1, 2}) {
    scf_test::fresh_store();
    const int32_t nj = 2, ni = mode == 0 ? 3 : 2;
    const std::vector<double> U = symmetric_dense(N, 5);
    write_integrals("U", U, N);
    write_integrals("list", symmetric_dense(N, 3), N);
    const std::vector<double> before = transform_test::stored_values("list");
    const std::vector<double> u = transform_test::stored_values("U");
    const std::vector<double> X = scf_test::random_values(nn * nj * ni, 21), Y = scf_test::random_values(nn * nj * ni, 22);
    for (const char* name : {"X", "Y", "Z"}) ten_size_record(name, N, N, nj, ni, 1);
    put("X", X);
    put("Y", Y);
    const double factor = 0.75;
    int64_t free_before = 0, free_after = 0;
    mem_hook(&free_before, 0, 'm');
    ten_ao_pair_density_accumulate("Y", "X", "list", factor, nj, ni, mode);
    mem_hook(&free_after, 0, 'm');
    EXPECT_EQ(free_after, free_before);
    const std::vector<double> after = transform_test::stored_values("list");
    double lhs = 0;
    for (size_t k = 0; k < u.size(); ++k) lhs += (after[k] - before[k]) * u[k];
    // The same pairing through the contraction over the list U.
    ten_ao_pair_exchange_contract("Z", "X", "U", nj, ni, 0);
    const std::vector<double> Z = get("Z", nn * nj * ni);
    double rhs = 0;
    for (int32_t i = 0; i < ni; ++i)
      for (int32_t j = 0; j < (mode == 0 ? nj : i + 1); ++j) {
        const int64_t at = (int64_t{i} * nj + j) * nn;
        for (int64_t mu = 0; mu < N; ++mu)
          for (int64_t nu = 0; nu < N; ++nu) {
            double y = Y[at + mu * N + nu];
            if (mode == 2) y = 2 * y - Y[at + nu * N + mu];
            rhs += factor * (mode != 0 && j != i ? 2.0 : 1.0) * y * Z[at + mu * N + nu];
          }
      }
    EXPECT_NEAR(lhs, rhs, 1e-10 * std::fabs(rhs)) << "mode " << mode;
  }
}

TEST(AoPairContract, ThreeIndexContractionOntoOrbitalRows) {
  scf_test::fresh_store();
  const int32_t N = functions(), c = 3, f = 2;
  const int64_t d = int64_t{N} * (N + 1) / 2;
  const std::vector<double> V = symmetric_dense(N, 3);
  write_integrals("list", V, N);
  const std::vector<double> X = scf_test::random_values(d * N * c, 31);
  ten_size_record("X", N, -1, N, c, 1);
  put("X", X);
  const int64_t rows = int64_t{f + c + 1} * N;
  const std::vector<double> Y0 = scf_test::random_values(rows, 32);
  scf_test::declare("Y", rows);
  put("Y", Y0);
  corr_transform_set_batch_limit(2);  // batches of 2 and 1
  ten_ao_contract_nnno("X", "list", "Y", N, f, c);
  corr_transform_set_batch_limit(0);
  const std::vector<double> Y = get("Y", rows);
  double worst = 0;
  for (int64_t r = 0; r < f + c + 1; ++r)
    for (int64_t p = 0; p < N; ++p) {
      double want = Y0[r * N + p];
      if (r >= f && r < f + c)
        for (int64_t q = 0; q < N; ++q)
          for (int64_t a = 0; a < N; ++a)
            for (int64_t b = 0; b < N; ++b)
              want += V[((p * N + q) * N + a) * N + b] * X[((r - f) * N + q) * d + pair_of(a, b)];
      worst = std::max(worst, std::fabs(Y[r * N + p] - want));
    }
  EXPECT_LT(worst, 1e-11);
  // c = 0 changes nothing.
  ten_ao_contract_nnno("X", "list", "Y", N, 0, 0);
  EXPECT_EQ(get("Y", rows), Y);
}

TEST(AoPairContract, ListFromAPairArrayAndTheMagneticUnpack) {
  scf_test::fresh_store();
  const int32_t N = functions();
  const int64_t c = int64_t{N} * (N + 1) / 2;
  write_integrals("list", symmetric_dense(N, 3), N);
  const std::vector<double> A = scf_test::random_values(c * (c + 1) / 2, 41);
  scf_test::declare("A", c * (c + 1) / 2);
  put("A", A);
  for (int weighted : {0, 1}) {
    ten_fill_list_from_pair_array("A", "list", weighted);
    std::vector<double> want;
    write_list("expected", 1, [&](int, int64_t mu, int64_t nu, int64_t lam, int64_t sig, double w) {
      return (weighted ? w : 1.0) * A[pair_of(pair_of(lam, sig), pair_of(mu, nu))];
    });
    EXPECT_EQ(transform_test::stored_values("list"), transform_test::stored_values("expected")) << weighted;
    rec_free("expected");
  }
  // Six components from three random c x c matrices A_t: component t < 3
  // holds s(mu,nu) A_t(pair(lam,sig), pair(mu,nu)), t >= 3 holds
  // s(lam,sig) A_t(pair(mu,nu), pair(lam,sig)), s = -1 below the diagonal;
  // the unpacked matrices are A_t again, every element covered.
  const std::vector<double> At = scf_test::random_values(3 * c * c, 43);
  write_list("magnetic", 6, [&](int t, int64_t mu, int64_t nu, int64_t lam, int64_t sig, double w) {
    const int64_t bra = pair_of(mu, nu), ket = pair_of(lam, sig);
    if (t < 3) return w * (mu < nu ? -1 : 1) * At[t * c * c + ket * c + bra];
    return w * (lam < sig ? -1 : 1) * At[(t - 3) * c * c + bra * c + ket];
  });
  scf_test::declare("Vh", 3 * c * c);
  ten_unpack_magnetic_list("Vh", "magnetic", 1);
  EXPECT_EQ(get("Vh", 3 * c * c), At);
}

// A pool that cannot hold the sets of one pair or one orbital stops the run
// with the pool's message instead of looping over empty batches.
TEST(AoPairContract, APoolTooSmallForOnePairStopsWithThePoolMessage) {
  scf_test::fresh_store();
  const int32_t N = functions();
  write_integrals("list", symmetric_dense(N, 3), N);
  ten_size_record("in", N, N, 1, 1, 1);
  ten_size_record("out", N, N, 1, 1, 1);
  put("in", std::vector<double>(int64_t{N} * N, 1.0));
  ten_size_record("X", N, -1, N, 1, 1);
  scf_test::declare("Y", N);
  // Room for the chunk buffer and the shell tables only.
  const int64_t chunk = corr_chunk_words(14 * 14 * 14 * 14, 32768);
  const std::function<void()> calls[] = {
      [] { ten_ao_pair_exchange_contract("out", "in", "list", 1, 1, 1); },
      [] { ten_ao_pair_density_accumulate("out", "in", "list", 1.0, 1, 1, 2); },
      [&] { ten_ao_contract_nnno("X", "list", "Y", N, 0, 1); }};
  for (const auto& call : calls) {
    int64_t bytes = 0;
    mem_hook(&bytes, 0, 'm');
    double* filler = mem_take(bytes / 8 - chunk - 700);
    const std::string out = testing_support::fatal_output(call);
    EXPECT_NE(out.find("bytes of memory..."), std::string::npos) << out;
    mem_release(filler);
  }
}

}  // namespace
}  // namespace kelvane
