// Coulomb and exchange builds from stored integrals on synthetic data: random
// integrals with the eightfold symmetry of real ones, written through the
// list writer in an order that puts block ends exactly on the writer's
// buffer boundary and on the reader's chunk boundary, and contracted against
// dense references.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fock_test_support.h"
#include "integrals/fock/coulomb_exchange.h"
#include "integrals/fock/stored_integrals.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace fock_test;

inline int64_t pair_index(int64_t x, int64_t y) { return x >= y ? x * (x + 1) / 2 + y : y * (y + 1) / 2 + x; }

struct Quartet {
  int32_t K, L, I, J;
  int64_t words;  // label + values
};

// Shells of assorted sizes (a shell's size only matters through the bounds).
const std::vector<int32_t> kShellSizes = {1, 2, 3, 5, 2, 1, 3, 5, 2, 3, 4, 5};

struct Synthetic {
  int32_t ns = 0, n = 0;
  std::vector<int32_t> bounds;
  Tensor T;
  int64_t boundary_hits = 0;  // block ends found on the two engineered word positions
  int64_t total_words = 0;

  int32_t block_bound = 0;

  explicit Synthetic(const std::vector<int32_t>& sizes) {
    ns = static_cast<int32_t>(sizes.size());
    bounds.assign(ns + 1, 0);
    int32_t largest = 0;
    for (int32_t s = 0; s < ns; ++s) {
      bounds[s + 1] = bounds[s] + sizes[s];
      largest = std::max(largest, sizes[s]);
    }
    block_bound = largest * largest * largest * largest;
    n = bounds[ns];
    T = Tensor(n);
    // one random value per class of eight permutations
    std::vector<double> unique(pair_index(n * (n + 1) / 2, 0) + 1);
    Random g(7);
    for (double& x : unique) x = g.next();
    for (int64_t p = 0; p < n; ++p)
      for (int64_t q = 0; q < n; ++q)
        for (int64_t r = 0; r < n; ++r)
          for (int64_t s = 0; s < n; ++s) T(p, q, r, s) = unique[pair_index(pair_index(p, q), pair_index(r, s))];
  }
  int64_t size(int32_t s) const { return bounds[s + 1] - bounds[s]; }

  // Every shell quartet once (triangular) or every leading pair with every
  // partner pair (square).
  std::vector<Quartet> quartets(bool square) const {
    std::vector<Quartet> q;
    for (int32_t K = 0; K < ns; ++K)
      for (int32_t L = 0; L <= K; ++L)
        for (int32_t I = 0; I < ns; ++I)
          for (int32_t J = 0; J <= I; ++J) {
            if (!square && pair_index(I, J) > pair_index(K, L)) continue;
            q.push_back({K, L, I, J, 1 + size(K) * size(L) * size(I) * size(J)});
          }
    return q;
  }

  // Orders the quartets so that the running word count hits each target
  // exactly (a subset-sum fill before every target).
  std::vector<Quartet> ordered(std::vector<Quartet> rest, const std::vector<int64_t>& targets) {
    Random g(11);
    for (size_t k = rest.size(); k > 1; --k) std::swap(rest[k - 1], rest[static_cast<size_t>((g.next() + 0.5) * k)]);
    std::vector<Quartet> out;
    int64_t cum = 0;
    for (int64_t target : targets) {
      while (!rest.empty() && cum + rest.back().words <= target - 1500) {
        cum += rest.back().words;
        out.push_back(rest.back());
        rest.pop_back();
      }
      const int64_t gap = target - cum;
      std::vector<int64_t> from(gap + 1, -1);
      from[0] = static_cast<int64_t>(rest.size());
      for (size_t k = 0; k < rest.size(); ++k)
        for (int64_t x = gap; x >= rest[k].words; --x)
          if (from[x] < 0 && from[x - rest[k].words] >= 0 && from[x - rest[k].words] != static_cast<int64_t>(k))
            from[x] = static_cast<int64_t>(k);
      if (from[gap] < 0) continue;  // not reachable: the test below reports it
      std::vector<size_t> take;
      for (int64_t x = gap; x > 0; x -= rest[from[x]].words) take.push_back(static_cast<size_t>(from[x]));
      std::sort(take.begin(), take.end());
      for (size_t k : take) out.push_back(rest[k]);
      for (auto it = take.rbegin(); it != take.rend(); ++it) rest.erase(rest.begin() + static_cast<int64_t>(*it));
      cum = target;
      ++boundary_hits;
    }
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
  }

  // Writes the list through the writer of the store drivers.
  void write(const char* name, bool square) {
    std::vector<Quartet> q = quartets(square);
    // a block ending on the writer's buffer end (word 32768) and one ending
    // on the reader's second chunk end (word 1 + 2 x 32768)
    if (!square && block_bound < 32766) q = ordered(q, {32768, 65537});
    int64_t blocks = 0, values = 0;
    for (const Quartet& x : q) {
      ++blocks;
      values += x.words - 1;
    }
    total_words = blocks + values;
    int64_t integrals[2] = {values, 0}, counts[2] = {blocks, 0};
    IntegralListWriter w;
    jk_list_writer_open(&w, name, bounds.data(), ns, block_bound, blocks, values, 0.0, 0);
    std::vector<double> v;
    for (const Quartet& x : q) {
      v.clear();
      for (int64_t k = 0; k < size(x.K); ++k)
        for (int64_t l = 0; l < size(x.L); ++l)
          for (int64_t i = 0; i < size(x.I); ++i)
            for (int64_t j = 0; j < size(x.J); ++j)
              v.push_back(T(bounds[x.K] + k, bounds[x.L] + l, bounds[x.I] + i, bounds[x.J] + j));
      jk_list_writer_store(&w, v.data(), x.K, x.L, x.I, x.J, jk_block_weight(x.K, x.L, x.I, x.J, square ? 1 : 0));
    }
    jk_list_writer_close(&w, integrals, counts);
    EXPECT_EQ(counts[0], blocks);
    EXPECT_EQ(counts[1], blocks);
    EXPECT_EQ(integrals[1], values);
  }
};

class StoredBuilds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ensure_runtime();
    data = new Synthetic(kShellSizes);
    data->write("Vtri", false);
    tri_words = data->total_words;
    tri_hits = data->boundary_hits;
    data->write("Vsq", true);
  }
  static void TearDownTestSuite() { delete data; }
  static Synthetic* data;
  static int64_t tri_words, tri_hits;

  int64_t n() const { return data->n; }
  int64_t m() const { return n() * (n() + 1) / 2; }
  void put_packed(const char* name, const Square& M, int64_t at = 0) {
    const std::vector<double> P = pack(M, n());
    rec_write(name, 8 * at * m(), P.data(), 8 * m());
  }
  Square get_packed(const char* name, int64_t at = 0) { return unpack(read_doubles(name, m(), at * m()), n()); }
};
Synthetic* StoredBuilds::data = nullptr;
int64_t StoredBuilds::tri_words = 0;
int64_t StoredBuilds::tri_hits = 0;

TEST_F(StoredBuilds, ListRoundTripsThroughTheBufferBoundaries) {
  EXPECT_EQ(tri_hits, 2) << "the engineered block ends were not placed";
  EXPECT_GT(tri_words, 3 * 32768);
  for (const char* name : {"Vtri", "Vsq"}) {
    const ParsedList p = parse_list(name);
    EXPECT_EQ(p.largest, 625);
    EXPECT_EQ(p.ns, data->ns);
    EXPECT_LT(max_difference(expand_list(p).v, data->T.v), 1e-15) << name;
  }
}

TEST_F(StoredBuilds, RestrictedCoulombAndExchangeMatchDenseContraction) {
  const Square D = random_symmetric(n(), 3);
  const Square J = coulomb_dense(data->T, D), K = exchange_dense(data->T, D);
  put_packed("D", D);
  for (const char* list : {"Vtri", "Vsq"}) {
    jk_coulomb_exchange_stored("J", "K", "D", list, data->n);
    EXPECT_LT(max_difference(get_packed("J"), combine(2, J, 0, J)), 1e-12) << list;
    EXPECT_LT(max_difference(get_packed("K"), combine(-1, K, 0, K)), 1e-12) << list;
    jk_coulomb_exchange_stored(nullptr, "F", "D", list, data->n);
    EXPECT_LT(max_difference(get_packed("F"), combine(2, J, -1, K)), 1e-12) << list;
  }
}

TEST_F(StoredBuilds, UnrestrictedBuildsAndEqualSpinsGiveTheRestrictedResult) {
  const Square Da = random_symmetric(n(), 5), Db = random_symmetric(n(), 6);
  put_packed("Da", Da);
  put_packed("Db", Db);
  const Square Jt = coulomb_dense(data->T, combine(1, Da, 1, Db));
  const Square Ka = exchange_dense(data->T, Da), Kb = exchange_dense(data->T, Db);
  jk_coulomb_exchange_stored_uhf("Ju", "Ka", "Kb", "Da", "Db", "Vtri", data->n);
  EXPECT_LT(max_difference(get_packed("Ju"), Jt), 1e-12);
  EXPECT_LT(max_difference(get_packed("Ka"), combine(-1, Ka, 0, Ka)), 1e-12);
  EXPECT_LT(max_difference(get_packed("Kb"), combine(-1, Kb, 0, Kb)), 1e-12);
  jk_coulomb_exchange_stored_uhf(nullptr, "Fa", "Fb", "Da", "Db", "Vsq", data->n);
  EXPECT_LT(max_difference(get_packed("Fa"), combine(1, Jt, -1, Ka)), 1e-12);
  EXPECT_LT(max_difference(get_packed("Fb"), combine(1, Jt, -1, Kb)), 1e-12);

  // Da = Db = D: the Coulomb part is the restricted 2J[D], exchange -K[D]
  jk_coulomb_exchange_stored_uhf("Ju", "Ka", "Kb", "Da", "Da", "Vtri", data->n);
  jk_coulomb_exchange_stored("J", "K", "Da", "Vtri", data->n);
  EXPECT_EQ(read_doubles("Ju", m()), read_doubles("J", m()));
  EXPECT_EQ(read_doubles("Ka", m()), read_doubles("K", m()));
  EXPECT_EQ(read_doubles("Kb", m()), read_doubles("K", m()));
}

TEST_F(StoredBuilds, SeveralDensitiesInOnePass) {
  const int count = 3;
  std::vector<Square> Da, Db;
  for (int i = 0; i < count; ++i) {
    Da.push_back(random_symmetric(n(), 20 + i));
    Db.push_back(random_symmetric(n(), 30 + i));
  }
  rec_allocate("Dm", 8 * count * m());
  rec_allocate("Dmb", 8 * count * m());
  rec_allocate("Fm", 8 * count * m());
  rec_allocate("Fmb", 8 * count * m());
  for (int i = 0; i < count; ++i) {
    put_packed("Dm", Da[i], i);
    put_packed("Dmb", Db[i], i);
  }
  jk_fock_stored_multi("Fm", "Dm", "Vtri", data->n, count);
  for (int i = 0; i < count; ++i) {
    const Square F = combine(2, coulomb_dense(data->T, Da[i]), -1, exchange_dense(data->T, Da[i]));
    EXPECT_LT(max_difference(get_packed("Fm", i), F), 1e-12) << i;
  }
  jk_fock_stored_multi_uhf("Fm", "Fmb", "Dm", "Dmb", "Vsq", data->n, count);
  for (int i = 0; i < count; ++i) {
    const Square Jt = coulomb_dense(data->T, combine(1, Da[i], 1, Db[i]));
    EXPECT_LT(max_difference(get_packed("Fm", i), combine(1, Jt, -1, exchange_dense(data->T, Da[i]))), 1e-12) << i;
    EXPECT_LT(max_difference(get_packed("Fmb", i), combine(1, Jt, -1, exchange_dense(data->T, Db[i]))), 1e-12) << i;
  }
  // a count of 0 touches nothing
  const std::vector<double> before = read_doubles("Fm", count * m());
  jk_fock_stored_multi("Fm", "Dm", "Vtri", data->n, 0);
  EXPECT_EQ(read_doubles("Fm", count * m()), before);
  for (const char* name : {"Fmb", "Fm", "Dmb", "Dm"}) rec_free(name);
}

TEST_F(StoredBuilds, SquareMatricesOfAnySymmetry) {
  const int64_t n2 = n() * n();
  const Square G = random_square(n(), 41), S = random_symmetric(n(), 42);
  Square Anti(n2);
  for (int64_t r = 0; r < n(); ++r)
    for (int64_t c = 0; c < n(); ++c) Anti[r * n() + c] = G[r * n() + c] - G[c * n() + r];
  const std::vector<Square> mats = {G, S, Anti};
  const int count = 3;
  rec_allocate("Xs", 8 * count * n2);
  rec_allocate("Xsb", 8 * count * n2);
  rec_allocate("Ys", 8 * count * n2);
  rec_allocate("Ysb", 8 * count * n2);
  for (int i = 0; i < count; ++i) {
    rec_write("Xs", 8 * i * n2, mats[i].data(), 8 * n2);
    rec_write("Xsb", 8 * i * n2, mats[(i + 1) % count].data(), 8 * n2);
  }
  for (const char* list : {"Vtri", "Vsq"}) {
    jk_fock_stored_multi_square("Ys", "Xs", list, data->n, count);
    for (int i = 0; i < count; ++i) {
      const Square F = combine(2, coulomb_dense(data->T, mats[i]), -1, exchange_dense(data->T, mats[i]));
      EXPECT_LT(max_difference(read_doubles("Ys", n2, i * n2), F), 1e-12) << list << i;
    }
    jk_exchange_stored_multi_square("Ys", "Xs", list, data->n, count);
    for (int i = 0; i < count; ++i) {
      const Square K = exchange_dense(data->T, mats[i]);
      EXPECT_LT(max_difference(read_doubles("Ys", n2, i * n2), combine(-1, K, 0, K)), 1e-12) << list << i;
    }
    jk_fock_stored_multi_square_uhf("Ys", "Ysb", "Xs", "Xsb", list, data->n, count);
    for (int i = 0; i < count; ++i) {
      const Square& A = mats[i];
      const Square& B = mats[(i + 1) % count];
      const Square Jt = coulomb_dense(data->T, combine(1, A, 1, B));
      // the square Coulomb part sees the symmetric part of each matrix
      Square Jsym(n2);
      for (int64_t r = 0; r < n(); ++r)
        for (int64_t c = 0; c < n(); ++c) Jsym[r * n() + c] = 0.5 * (Jt[r * n() + c] + Jt[c * n() + r]);
      EXPECT_LT(max_difference(read_doubles("Ys", n2, i * n2), combine(1, Jsym, -1, exchange_dense(data->T, A))), 1e-12);
      EXPECT_LT(max_difference(read_doubles("Ysb", n2, i * n2), combine(1, Jsym, -1, exchange_dense(data->T, B))), 1e-12);
    }
  }
  // on an antisymmetric matrix the Coulomb part vanishes
  jk_fock_stored_multi_square("Ys", "Xs", "Vtri", data->n, count);
  const Square K = exchange_dense(data->T, Anti);
  EXPECT_LT(max_difference(read_doubles("Ys", n2, 2 * n2), combine(-1, K, 0, K)), 1e-12);
  for (const char* name : {"Ysb", "Ys", "Xsb", "Xs"}) rec_free(name);
}

TEST_F(StoredBuilds, BlocksAboveTheChunkSizeUseALongerChunk) {
  // one shell of 15 functions (l = 7): its diagonal block holds 15^4 = 50625
  // values, more than 32765, so writer and reader take 50627 words
  Synthetic big({15, 1, 3});
  big.write("Vbig", false);
  EXPECT_EQ(jk_integral_buffer_words(big.block_bound), 50627);
  EXPECT_EQ(jk_integral_buffer_words(28561), 32768);
  const ParsedList p = parse_list("Vbig");
  EXPECT_EQ(p.largest, 50625);
  EXPECT_LT(max_difference(expand_list(p).v, big.T.v), 1e-15);
  const int64_t nb = big.n, mb = nb * (nb + 1) / 2;
  const Square D = random_symmetric(nb, 9);
  const std::vector<double> P = pack(D, nb);
  rec_write("Dbig", 0, P.data(), 8 * mb);
  jk_coulomb_exchange_stored("Jbig", "Kbig", "Dbig", "Vbig", big.n);
  EXPECT_LT(max_difference(unpack(read_doubles("Jbig", mb), nb), combine(2, coulomb_dense(big.T, D), 0, D)), 1e-11);
  EXPECT_LT(max_difference(unpack(read_doubles("Kbig", mb), nb), combine(-1, exchange_dense(big.T, D), 0, D)),
            1e-11);
}

TEST_F(StoredBuilds, ListWithoutBlocksGivesZeroMatrices) {
  const int32_t bounds[3] = {0, 2, 5};
  int64_t integrals[2] = {0, 0}, blocks[2] = {0, 0};
  IntegralListWriter w;
  jk_list_writer_open(&w, "Vnone", bounds, 2, 81, 0, 0, 1e-10, 0);
  std::vector<double> tiny(16, 0.0);
  tiny[3] = -1e-12;
  jk_list_writer_store(&w, tiny.data(), 0, 0, 0, 0, 0.125);  // below the threshold: dropped
  jk_list_writer_close(&w, integrals, blocks);
  EXPECT_EQ(blocks[1], 0);
  EXPECT_EQ(parse_list("Vnone").nblocks, 0);
  const std::vector<double> D = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  rec_write("D5", 0, D.data(), 8 * 15);
  jk_coulomb_exchange_stored("J5", "K5", "D5", "Vnone", 5);
  EXPECT_EQ(read_doubles("J5", 15), std::vector<double>(15, 0.0));
  EXPECT_EQ(read_doubles("K5", 15), std::vector<double>(15, 0.0));
  // a basis of another size than the list's is refused
  const std::string out = fatal_output([] { jk_coulomb_exchange_stored("J5", "K5", "D5", "Vnone", 4); });
  EXPECT_NE(out.find("hold 5 basis functions, not 4"), std::string::npos);
}

// Held in memory, the list is read where it lies: its values start on or
// off a double boundary by the length of its head (records start on double
// boundaries, whatever lies before them). Copies after records of every
// length lie alike and give the same matrices bit for bit, for every kernel
// family, and those matrices are the dense ones.
TEST_F(StoredBuilds, ListsReadInPlaceOnAndOffDoubleBoundaries) {
  const int64_t bytes = 24 + 4 * (int64_t{data->ns} + 1) + 8 * tri_words;
  // copies after pads of 1 and 6 bytes: both lie as the head says
  std::string names[2];
  const bool head_on_boundary = (28 + 4 * int64_t{data->ns}) % 8 == 0;
  for (int k = 0; k < 2; ++k) {
    const char pad[8] = {};
    const std::string name = "Vplace" + std::to_string(k);
    rec_write(("Vpad" + std::to_string(k)).c_str(), 0, pad, 1 + 5 * k);
    rec_copy(name.c_str(), "Vtri", 0, 0, bytes);
    const void* view = rec_view(name.c_str(), 28 + 4 * int64_t{data->ns} + 8, 8);
    if (view == nullptr) GTEST_SKIP() << "the store is a set of files";
    EXPECT_EQ(reinterpret_cast<uintptr_t>(view) % alignof(double) == 0, head_on_boundary) << k;
    names[k] = name;
  }
  const Square D = random_symmetric(n(), 51), Db = random_symmetric(n(), 52);
  put_packed("Dp", D);
  put_packed("Dpb", Db);
  const int64_t n2 = n() * n();
  rec_write("Xp", 0, D.data(), 8 * n2);
  std::vector<double> first[5];
  for (int k = 0; k < 2; ++k) {
    const char* list = names[k].c_str();
    jk_coulomb_exchange_stored("Jp", "Kp", "Dp", list, data->n);
    jk_coulomb_exchange_stored_uhf("Jpu", "Kpa", "Kpb", "Dp", "Dpb", list, data->n);
    jk_fock_stored_multi("Fp", "Dp", list, data->n, 1);
    jk_fock_stored_multi_square("Yp", "Xp", list, data->n, 1);
    const std::vector<double> got[5] = {read_doubles("Jp", m()), read_doubles("Kp", m()), read_doubles("Kpb", m()),
                                        read_doubles("Fp", m()), read_doubles("Yp", n2)};
    for (int r = 0; r < 5; ++r) {
      if (k == 0) first[r] = got[r];
      else EXPECT_EQ(got[r], first[r]) << r;
    }
  }
  const Square F = combine(2, coulomb_dense(data->T, D), -1, exchange_dense(data->T, D));
  EXPECT_LT(max_difference(unpack(first[3], n()), F), 1e-12);
  EXPECT_LT(max_difference(first[4], F), 1e-12);
  EXPECT_LT(max_difference(unpack(first[1], n()), combine(-1, exchange_dense(data->T, D), 0, D)), 1e-12);
  EXPECT_LT(max_difference(unpack(first[2], n()), combine(-1, exchange_dense(data->T, Db), 0, D)), 1e-12);
}


// The block kernels hold accumulators in registers when the four exchange
// blocks differ (whole blocks of s and p shells, the (I,J) plane of s, p and
// d shells, the exchange rows otherwise): bit for bit the updates of every
// element in memory order (written out here), for every shape of s, p and d
// shells, other sizes, blocks with K = L or I = J (where the kernels stay in
// memory, except the exchange rows of the planes with I = J or K = L), and a
// block whose (K,L) and (I,J) pairs are one pair (the (I,J) plane cannot
// stay in registers there). The kernels take the block times a
// factor (the weight of a unique quartet: here against the updates of the
// scaled values, bit for bit), with its (I,J) planes packed or further apart
// (the gaps hold NaN, which no kernel may read), including a block of four
// equal shells (one block for all six pairs, the factor 1/8 of a direct build).
template <int S>
void expect_rows_equal_updates_in_memory_order() {
  enum { IJ, KL, LJ, LI, KJ, KI };
  struct Case {
    int32_t nK, nL, nI, nJ;
    bool same_kl, same_ij, same_ijkl;
  };
  std::vector<Case> cases = {{3, 5, 1, 2, false, false, false}, {3, 3, 5, 5, true, false, false},
                             {5, 1, 3, 3, false, true, false},  {3, 3, 1, 1, true, true, false},
                             {3, 3, 5, 1, true, false, false},  {5, 3, 1, 1, false, true, false},
                             {2, 4, 3, 1, false, false, false}, {3, 1, 3, 1, false, false, true},
                             {5, 3, 5, 3, false, false, true},  {1, 3, 1, 3, false, false, true},
                             {4, 3, 3, 6, false, false, false}, {3, 3, 3, 3, true, true, true},
                             {1, 1, 1, 1, true, true, true},    {5, 5, 5, 5, true, true, true}};
  for (int32_t nK : {1, 3, 5})
    for (int32_t nL : {1, 3, 5})
      for (int32_t nI : {1, 3, 5})
        for (int32_t nJ : {1, 3, 5}) cases.push_back({nK, nL, nI, nJ, false, false, false});
  // I = J with K != L (the exchange rows take the (L,I) and (K,I) sums in
  // registers) and K = L with I != J (one exchange row where k = l), and
  // sizes no kernel by shape takes
  for (int32_t nK : {1, 3, 5})
    for (int32_t nL : {1, 3, 5})
      for (int32_t nI : {1, 3, 5, 2, 4}) cases.push_back({nK, nL, nI, nI, false, true, false});
  for (int32_t nK : {1, 3, 5, 2})
    for (int32_t nI : {1, 3, 5})
      for (int32_t nJ : {1, 3, 5, 4}) cases.push_back({nK, nK, nI, nJ, true, false, false});
  constexpr int sd = S, sa = S + 1;
  for (const Case& c : cases)
    for (const double factor : {1.0, 0.5, 0.25, 0.125})
      for (const int32_t gap : {0, 3}) {
        // six blocks of densities (S sets) and accumulators (S + 1 sets); K = L or
        // I = J make the coinciding blocks one block, as the shell-pair table does
        int32_t home[6] = {IJ, KL, LJ, LI, KJ, KI};
        if (c.same_kl) home[LJ] = KJ, home[LI] = KI;
        if (c.same_ij) home[LI] = LJ, home[KI] = KJ;
        if (c.same_kl && c.same_ij) home[LI] = home[KI] = KJ;
        if (c.same_ijkl) home[KL] = IJ;
        if (c.same_kl && c.same_ij && c.same_ijkl) home[KL] = home[LJ] = home[LI] = home[KJ] = home[KI] = IJ;
        std::vector<double> dens(sd * 6 * 36), acc(sa * 6 * 36), expect;
        for (size_t k = 0; k < dens.size(); ++k) dens[k] = std::sin(1.3 * static_cast<double>(k) + 0.4);
        for (size_t k = 0; k < acc.size(); ++k) acc[k] = std::cos(0.7 * static_cast<double>(k));
        expect = acc;
        const double* d[6];
        double *a[6], *e[6];
        for (int p = 0; p < 6; ++p) {
          d[p] = dens.data() + sd * 36 * home[p];
          a[p] = acc.data() + sa * 36 * home[p];
          e[p] = expect.data() + sa * 36 * home[p];
        }
        const int32_t nplane = c.nI * c.nJ, plane = nplane + gap;
        std::vector<double> values(static_cast<size_t>(c.nK) * c.nL * nplane);
        for (size_t k = 0; k < values.size(); ++k) values[k] = std::sin(0.9 * static_cast<double>(k) + 2.0) * 1e-2;
        std::vector<double> spread(static_cast<size_t>(c.nK) * c.nL * plane, std::nan(""));
        for (size_t k = 0; k < values.size(); ++k) spread[k / nplane * plane + k % nplane] = values[k];
        const int64_t given = gap > 0 ? plane : 0;
        if (S == 2) jk_contract_block_jk_uhf(spread.data(), d, a, c.nJ, c.nI, c.nL, c.nK, factor, given);
        else jk_contract_block_jk(spread.data(), d, a, c.nJ, c.nI, c.nL, c.nK, factor, given);
        for (double& x : values) x *= factor;
        const double* v = values.data();
        for (int32_t k = 0; k < c.nK; ++k)
          for (int32_t l = 0; l < c.nL; ++l) {
            const int32_t kl = k * c.nL + l;
            const double dkl = S == 2 ? d[KL][2 * kl] + d[KL][2 * kl + 1] : d[KL][kl];
            double coulomb = 0.0;
            for (int32_t i = 0; i < c.nI; ++i) {
              const int32_t li = l * c.nI + i, ki = k * c.nI + i;
              double x_li[2] = {0.0, 0.0}, x_ki[2] = {0.0, 0.0};
              for (int32_t j = 0; j < c.nJ; ++j, ++v) {
                const int32_t ij = i * c.nJ + j, lj = l * c.nJ + j, kj = k * c.nJ + j;
                coulomb += *v * (S == 2 ? d[IJ][2 * ij] + d[IJ][2 * ij + 1] : d[IJ][ij]);
                e[IJ][sa * ij] += *v * dkl;
                for (int s = 0; s < S; ++s) {
                  e[LJ][sa * lj + 1 + s] -= *v * d[KI][sd * ki + s];
                  e[KJ][sa * kj + 1 + s] -= *v * d[LI][sd * li + s];
                  x_li[s] += *v * d[KJ][sd * kj + s];
                  x_ki[s] += *v * d[LJ][sd * lj + s];
                }
              }
              for (int s = 0; s < S; ++s) {
                e[LI][sa * li + 1 + s] -= x_li[s];
                e[KI][sa * ki + 1 + s] -= x_ki[s];
              }
            }
            e[KL][sa * kl] += coulomb;
          }
        for (size_t k = 0; k < acc.size(); ++k)
          ASSERT_EQ(acc[k], expect[k]) << "sets " << S << " block " << c.nK << c.nL << c.nI << c.nJ << " factor "
                                       << factor << " gap " << gap << " element " << k;
      }
}

TEST(BlockKernels, OpenShellRowsEqualTheUpdatesInMemoryOrder) { expect_rows_equal_updates_in_memory_order<2>(); }
TEST(BlockKernels, ClosedShellRowsEqualTheUpdatesInMemoryOrder) { expect_rows_equal_updates_in_memory_order<1>(); }

// The multi-density kernels hold accumulators in registers when the six
// shell pairs are six blocks: bit for bit the value-by-value updates, for
// one to five closed-shell densities and one open-shell pair (two sets),
// both vector forms of two sets, shapes of 1 to 6 functions, values of many
// magnitudes, and blocks that coincide (where they walk value by value, one
// to four sets on stepped positions, more on the reference walk).
TEST(BlockKernels, MultiDensityRowsEqualTheValueByValueUpdates) {
  enum { IJ, KL, LJ, LI, KJ, KI };
  struct Case {
    int32_t nK, nL, nI, nJ;
    int32_t home[6];
  };
  std::vector<Case> cases;
  for (int32_t nK : {1, 3, 5})
    for (int32_t nL : {1, 2, 5})
      for (int32_t nI : {1, 3, 6})
        for (int32_t nJ : {1, 4, 5}) cases.push_back({nK, nL, nI, nJ, {IJ, KL, LJ, LI, KJ, KI}});
  cases.push_back({3, 3, 2, 4, {IJ, KL, KJ, KI, KJ, KI}});  // K = L
  cases.push_back({3, 1, 4, 4, {IJ, KL, LJ, LJ, KJ, KJ}});  // I = J
  cases.push_back({3, 3, 3, 3, {IJ, IJ, IJ, IJ, IJ, IJ}});  // one shell
  cases.push_back({3, 4, 3, 4, {IJ, IJ, LJ, LI, IJ, KI}});  // K = I, L = J
  cases.push_back({3, 2, 3, 4, {IJ, KL, LJ, LI, IJ, KI}});  // K = I
  cases.push_back({2, 4, 3, 4, {IJ, KL, LJ, LI, KL, KI}});  // L = J
  struct Run {
    int32_t sets, form;
    bool open;
  };
  const Run runs[] = {{1, 1, false}, {2, 1, false}, {2, 0, false}, {2, 1, true}, {2, 0, true},
                      {3, 1, false}, {4, 1, false}, {5, 1, false}};
  for (const Case& c : cases)
    for (const Run run : runs) {
      const int32_t sets = run.sets;
      const int32_t form_before = jk_fock_multi_form(run.form);
      std::vector<double> dens(sets * 6 * 36), acc(sets * 6 * 36), expect;
      for (size_t k = 0; k < dens.size(); ++k) dens[k] = std::sin(1.3 * static_cast<double>(k) + 0.4);
      for (size_t k = 0; k < acc.size(); ++k) acc[k] = std::cos(0.7 * static_cast<double>(k)) * std::exp(k % 7);
      expect = acc;
      const double* d[6];
      double *a[6], *e[6];
      for (int p = 0; p < 6; ++p) {
        d[p] = dens.data() + sets * 36 * c.home[p];
        a[p] = acc.data() + sets * 36 * c.home[p];
        e[p] = expect.data() + sets * 36 * c.home[p];
      }
      std::vector<double> values(static_cast<size_t>(c.nK) * c.nL * c.nI * c.nJ);
      for (size_t k = 0; k < values.size(); ++k)
        values[k] = std::sin(0.9 * static_cast<double>(k) + 2.0) * std::exp(-static_cast<double>(k % 5) * 3.0);
      // closed shell: `sets` densities; open shell: `sets` / 2 alpha-beta pairs
      const bool open = run.open;
      if (open) {
        jk_contract_block_fock_multi_uhf(values.data(), d, a, c.nJ, c.nI, c.nL, c.nK, 1);
        jk_contract_block_fock_multi_uhf_reference(values.data(), d, e, c.nJ, c.nI, c.nL, c.nK, 1);
      } else {
        jk_contract_block_fock_multi(values.data(), d, a, c.nJ, c.nI, c.nL, c.nK, sets);
        jk_contract_block_fock_multi_reference(values.data(), d, e, c.nJ, c.nI, c.nL, c.nK, sets);
      }
      jk_fock_multi_form(form_before);
      for (size_t k = 0; k < acc.size(); ++k)
        ASSERT_EQ(acc[k], expect[k]) << (open ? "open shell " : "sets ") << sets << " form " << run.form << " block "
                                     << c.nK << c.nL << c.nI << c.nJ << " element " << k;
    }
}

// Every vector form of the shape kernels that this machine runs gives the
// plain form's accumulators bit for bit, for every shape of s, p and d
// shells and K and L of other sizes, with the (I,J) planes packed or apart
// (the gaps hold NaN), on values of many magnitudes (where a sum taken in
// another order or a fused multiply-add would round differently).
TEST(BlockKernels, EveryVectorFormEqualsThePlainForm) {
  for (const int32_t sets : {1, 2}) {
    const JkBlockKernel* plain = jk_block_kernels_jk_form(sets, 0);
    ASSERT_NE(plain, nullptr);
    for (int32_t form = 1; form <= 2; ++form) {
      const JkBlockKernel* wide = jk_block_kernels_jk_form(sets, form);
      if (wide == nullptr) continue;
      for (const int32_t nK : {1, 2, 3, 5})
        for (const int32_t nL : {1, 3, 4, 5})
          for (const int32_t nI : {1, 3, 5})
            for (const int32_t nJ : {1, 3, 5})
              for (const int32_t gap : {0, 3}) {
                const int shape = jk_block_shape(nK, nL, nI, nJ);
                ASSERT_EQ(plain[shape] == nullptr, wide[shape] == nullptr) << shape;
                if (plain[shape] == nullptr) continue;
                // six distinct blocks of densities and accumulators
                std::vector<double> dens(sets * 6 * 25), acc((sets + 1) * 6 * 25);
                for (size_t k = 0; k < dens.size(); ++k) dens[k] = std::sin(1.3 * static_cast<double>(k) + 0.4);
                for (size_t k = 0; k < acc.size(); ++k) acc[k] = std::cos(0.7 * static_cast<double>(k));
                std::vector<double> got = acc;
                const double* d[6];
                double *a[6], *g[6];
                for (int p = 0; p < 6; ++p) {
                  d[p] = dens.data() + sets * 25 * p;
                  a[p] = acc.data() + (sets + 1) * 25 * p;
                  g[p] = got.data() + (sets + 1) * 25 * p;
                }
                const int64_t plane = int64_t{nI} * nJ + gap;
                std::vector<double> values(nK * nL * plane, std::nan(""));
                for (int64_t k = 0; k < nK * nL * nI * nJ; ++k)
                  values[k / (nI * nJ) * plane + k % (nI * nJ)] =
                      std::sin(0.9 * static_cast<double>(k) + 2.0) * std::pow(10.0, static_cast<double>(k % 7) - 3);
                const auto* v = reinterpret_cast<const unsigned char*>(values.data());
                plain[shape](v, d, a, nL, nK, plane);
                wide[shape](v, d, g, nL, nK, plane);
                for (size_t k = 0; k < acc.size(); ++k)
                  ASSERT_EQ(got[k], acc[k]) << "sets " << sets << " form " << form << " block " << nK << nL << nI
                                            << nJ << " gap " << gap << " element " << k;
              }
    }
  }
}

}  // namespace
}  // namespace kelvane
