// The NDDO parameter record and its data file: layout, reader, writers and
// the stops of the reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "nddo/nddo_data.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using testing_support::fatal_output;
using testing_support::printed;

// The images come from calloc, so they must go back through free; the default deleter of
// unique_ptr would call delete.
struct Free {
  void operator()(NddoData* d) const { std::free(d); }
};
using ImageDataFile = std::unique_ptr<NddoData, Free>;

// An image takes 123158024 bytes and therefore lives on the heap. The zeroed memory matters: bytes
// the reader does not write are then the same in every image, which the digest over the whole
// record relies on.
ImageDataFile new_image() { return ImageDataFile(static_cast<NddoData*>(std::calloc(1, sizeof(NddoData)))); }

std::FILE* open_text(const std::string& text) {
  // The temporary file disappears when it is closed, so callers only need fclose. Without the
  // rewind the reader would start at the end of the text.
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  std::rewind(f);
  return f;
}

// Parses `text` keeping the listed atomic numbers; returns what was printed.
std::string parse_data_file(const std::string& text, NddoData* d, std::initializer_list<int32_t> keep) {
  // The flags are indexed directly by atomic number, 1 to 54, which is why there are 55 of them.
  int32_t in_use[55] = {};
  for (int32_t z : keep) in_use[z] = 1;
  std::FILE* f = open_text(text);
  std::string out = printed([&] { nddo_parse_data_file(f, d, in_use); });
  std::fclose(f);
  return out;
}

// The counterpart of parse_data_file for texts the reader must refuse: it gives back the output of
// the stop, and the partly filled image is dropped.
std::string stop_message(const std::string& text, std::initializer_list<int32_t> keep) {
  ImageDataFile d = new_image();
  int32_t in_use[55] = {};
  for (int32_t z : keep) in_use[z] = 1;
  std::FILE* f = open_text(text);
  std::string out = fatal_output([&] { nddo_parse_data_file(f, d.get(), in_use); });
  std::fclose(f);
  return out;
}

// The group is left open, so each user appends its `atom =` entries and then `$end`.
const char* kHeader = "$nddo\neq=1 df=0 vo=1 bf=0 nr=2,0 s=1\n";

// Three species: hydrogen with a v set, carbon with a core shell, silicon
// with an effective core potential.
const std::string kBasisEcp =
    "$basis\n"
    "1 1\n 2 2\n -0.5 0.1\n 1.2 0.4 0.6\n 0.3 0.7 0.2\n 1 1\n 0.2\n 0.8 1.0\n"
    "6 1\n 3 3\n -11.3 -0.7 0.2\n 70.0 0.4 -0.1 0.05\n 10.0 0.6 -0.2 0.1\n 0.5 0.0 1.0 0.9\n"
    " 2 2\n -0.4 0.3\n 2.0 0.5 0.3\n 0.4 0.6 0.9\n"
    "14 1\n 2 1\n -0.4\n 1.0 0.6\n 0.2 0.5\n 2 1\n -0.2\n 0.9 0.5\n 0.15 0.6\n"
    "$end\n"
    "$ecp\n14 10 2\n0\n2 1.5 0 2.0 -0.5 2 1.0\n1 0.7 2 0.8\n$end\n";

// The pair 6,1 and the triple 6,1,14 name carbon before hydrogen although hydrogen is species 0,
// so their indices have to come out independent of that order. The pairs 6,6 and 14,1 and 14,6 are
// not listed at all. kBasisEcp must stay defined above this string, as both are built at start-up
// in order of definition.
const std::string kThreeSpecies =
    std::string(kHeader) +
    "ecp=2\n"
    "atom=1 L=0,1 ne=1 E0=-0.5\n"
    "atom=6 L=1,1 ne=2,2 nc=1 E0=-37.75 r0=1.25\n"
    "atom=14 L=1 ne=2,2 E0=-3.75\n"
    "$end\n" +
    kBasisEcp +
    "$nddo1\n"
    "atom=1 foo=-0.5 fvv=0.25 goooo=0.625 gvvvv=0.125,0.5\n"
    "atom=6 foo=-1.5,-1.25 fvo=0.1,0.2 goooo=0.5,0.25,0.125\n"
    "$end\n"
    "$nddo2\n"
    "atom=6,1\n"
    "eij: n=2 a=1.5 c=0.5,-0.25\n"
    "sooij: n=3 a=0.75 c=0.1,0.2,0.3\n"
    "sooij: n=0 a=0.5\n"
    "fvoii: n=1 a=1.0 c=2.5\n"
    "gooooiijj: n=1 a=0.5 m=1 q=1.0 c=0.125\n"
    "gvvvojjii: n=2 a=0.25 m=2 q=-0.5 c=1.0,2.0\n"
    "gooooijij: n=1 a=0.5 c=3.0\n"
    "atom=1,1\n"
    "sooij: n=1 a=1.0 c=1.0\n"
    "atom=14,14\n"
    "eij: n=0 a=0.5\n"
    "$end\n"
    "$nddo3\n"
    "atom=6,1,14\n"
    "fooijk: n=1,2,1 a=0.5,0.25 c=1.0,2.0\n"
    "fvvij: n=1,1,1 a=0.1,0.2 c=0.5\n"
    "atom=1,1,6\n"
    "fooij: n=1,1,2 a=0.3,0.4 c=1.5,-1.5\n"
    "$end\n";

// Three-centre functions an area with shells through li and lj holds in
// shell-pair order: 1 for s s, 3 for s p, 9 for p p.
int32_t functions_read(int32_t li, int32_t lj) {
  // A shell pair adds half of its (2 l1 + 1)(2 l2 + 1) products, rounded up: 1 for s s and 2 for s
  // p, so li = 1 with lj = 0 gives 3. A negative li or lj skips the loops and gives 0.
  int32_t n = 0;
  for (int32_t l1 = 0; l1 <= li; ++l1)
    for (int32_t l2 = 0; l2 <= lj; ++l2) n += 1 + l1 + l2 + 2 * l1 * l2;
  return std::min(n, kNddoTripleFunctions);
}

// The tables of an image read back (`back`) and of the parsed one element
// by element: the species block, the counts and pair energies, every entry
// through the counts, the shell-order lists to their capacities, and the
// three-centre entries past the counts that the shells of the pair's species
// read (zero functions).
void expect_same_tables(const NddoData& back, const NddoData& parsed) {
  // This block contains nspecies, which sizes every loop below, so a mismatch ends the comparison
  // here instead of running on with wrong bounds.
  ASSERT_EQ(std::memcmp(&back, &parsed, offsetof(NddoData, pair)), 0);
  const int32_t ns = back.nspecies;
  for (int32_t p = 0; p < ns * (ns + 1) / 2; ++p) {
    SCOPED_TRACE(p);
    const NddoPair &x = back.pair[p], &y = parsed.pair[p];
    EXPECT_EQ(std::memcmp(&x, &y, offsetof(NddoPair, functions)), 0);
    for (int32_t k = 0; k < kNddoPairLists; ++k) {
      // The first 14 lists must agree over their whole capacity, entries past the count included.
      // For the later lists whatever lies past the count is ignored.
      const int32_t n = k < 14 ? nddo_pair_list_capacity(k) : x.count[k];
      EXPECT_EQ(std::memcmp(x.functions + nddo_pair_list_start(k), y.functions + nddo_pair_list_start(k),
                            sizeof(NddoFunction2) * n), 0) << nddo_pair_list_name(k);
    }
  }
  for (int32_t s = 0; s < ns; ++s)
    for (int32_t u = 0; u <= s; ++u)
      for (int32_t w = 0; w < ns; ++w) {
        // The first two species form an unordered pair, hence u <= s, while the third runs over
        // all of them: 3 species give 6 * 3 = 18 triples.
        const int32_t t = nddo_triple_index(&back, s, u, w);
        SCOPED_TRACE(t);
        const NddoTriple &x = back.triple[t], &y = parsed.triple[t];
        EXPECT_EQ(std::memcmp(x.count, y.count, sizeof x.count), 0);
        // The larger angular momentum of the two species decides how far a list is read, as one
        // triple serves both orders of the pair.
        const int32_t lo = std::max(back.species[s].Lo, back.species[u].Lo);
        const int32_t lv = std::max(back.species[s].Lv, back.species[u].Lv);
        // The areas follow the order of the counts: oo, vo, ov, vv.
        const int32_t read[4] = {functions_read(lo, lo), functions_read(lv, lo), functions_read(lo, lv),
                                 functions_read(lv, lv)};
        for (int32_t area = 0; area < 4; ++area) {
          for (int32_t e = 0; e < x.count[area]; ++e) {
            const NddoFunction3 &f = x.list[area][e], &g = y.list[area][e];
            // Only the coefficients in use are compared. For n = 1,2,1 that is the head of the
            // function and two doubles; the rest of c may differ.
            EXPECT_EQ(std::memcmp(&f, &g, offsetof(NddoFunction3, c) + sizeof(double) * f.n[0] * f.n[1] * f.n[2]),
                      0) << area << " " << e;
          }
          // The loop covers entries that are read although no function was listed for them. They
          // must be zero functions, or leftovers of the block would enter the model; it does not
          // run when the count already reaches read[area].
          for (int32_t e = x.count[area]; e < read[area]; ++e) {
            const NddoFunction3& f = x.list[area][e];
            EXPECT_TRUE(f.n[0] == 0 && f.n[1] == 0 && f.n[2] == 0 && f.a[0] == 0.0 && f.a[1] == 0.0)
                << area << " " << e;
          }
        }
      }
}

// A record store in a scratch folder of TMPDIR, removed with the store.
struct ScratchStore {
  std::string dir;
  ScratchStore() {
    const char* tmp = std::getenv("TMPDIR");
    // An unset TMPDIR and an empty one both fall back to /tmp. mkdtemp replaces the six X
    // characters inside the string itself, so `dir` then holds the real name.
    dir = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/nddo_record_XXXXXX";
    if (!mkdtemp(dir.data())) dir.clear();
  }
  ~ScratchStore() {
    // The store is closed before its folder goes away. Because this sits in the destructor, it
    // also happens when a failed ASSERT leaves the test early.
    rec_close_store();
    // The overload with an error code keeps remove_all from throwing file system errors out of a
    // destructor.
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
  }
};

// The static initializer runs mem_hook once for all callers; the tests that go through the record
// store call this before they open one.
void ensure_pool_data_file() { static bool pool = (mem_hook(nullptr, int64_t{1} << 28, 0), true); (void)pool; }

TEST(NddoRecord, LayoutOffsetsAndIndexing) {
  EXPECT_EQ(sizeof(NddoData), 123158024u);
  // The species block of 56744 bytes is followed by 15 pair blocks of 2916712 bytes, one for each
  // pair of up to five species: 56744 + 15 * 2916712 = 43807424.
  EXPECT_EQ(offsetof(NddoData, triple), 43807424u);
  // Byte offsets of the 69 lists inside a pair block, as the record defines them.
  const int64_t offsets[69] = {
      424,     2440,    4456,    6472,    8488,    10504,   12520,   14536,   16552,   17992,
      20008,   21448,   22888,   24904,   26344,   42184,   58024,   83800,   141256,  198712,
      246520,  283816,  321112,  358408,  395704,  477640,  559576,  617032,  674488,  731944,
      789400,  871336,  953272,  979048,  1004824, 1035928, 1067032, 1092808, 1118584, 1172728,
      1230184, 1287640, 1345096, 1402552, 1484488, 1566424, 1648360, 1730296, 1812232, 1860040,
      1907848, 1989784, 2027080, 2064376, 2101672, 2138968, 2196424, 2253880, 2311336, 2368792,
      2450728, 2532664, 2614600, 2696536, 2712376, 2728216, 2753992, 2811448, 2868904};
  int32_t tails = 0;
  for (int32_t k = 0; k < 69; ++k) {
    // A pair block has a head of 424 bytes and then entries of 144 bytes. List 1 starts at 2440,
    // so list 0 holds (2440 - 424) / 144 = 14 functions.
    EXPECT_EQ(424 + 144 * int64_t{nddo_pair_list_start(k)}, offsets[k]) << nddo_pair_list_name(k);
    EXPECT_EQ(nddo_pair_list_find(nddo_pair_list_name(k)), k);
    tails += nddo_pair_list_has_tail(k) ? 1 : 0;
  }
  // The end of the last list is the size of the whole pair block, 424 + 144 * 20252.
  EXPECT_EQ(424 + 144 * int64_t{nddo_pair_list_start(68) + nddo_pair_list_capacity(68)}, 2916712);
  EXPECT_EQ(tails, 9);
  EXPECT_TRUE(nddo_pair_list_has_tail(nddo_pair_list_find("gvvoojjii")));
  EXPECT_FALSE(nddo_pair_list_has_tail(nddo_pair_list_find("gvovoijij")));
  // Pairs are packed as a triangle and do not depend on the order of the species: 2 * 3 / 2 + 1 =
  // 4. The last pair of five species is 14.
  EXPECT_EQ(nddo_pair_index(2, 1), 4);
  EXPECT_EQ(nddo_pair_index(1, 2), 4);
  EXPECT_EQ(nddo_pair_index(4, 4), 14);
  NddoData* three = static_cast<NddoData*>(std::malloc(sizeof(int32_t)));
  three->nspecies = 3;
  // The index is the pair index times nspecies plus the third species: pair (2, 0) is 3, so the
  // two results are 3 * 3 + 1 and 3 * 3 + 2.
  EXPECT_EQ(nddo_triple_index(three, 0, 2, 1), 10);
  EXPECT_EQ(nddo_triple_index(three, 2, 0, 2), 11);
  std::free(three);
}

TEST(NddoRecord, FunctionValues) {
  NddoFunction2 f{};
  f.n = 2;
  f.a = 0.5;
  f.c[0] = 1.0;
  f.c[1] = 2.0;
  // The polynomial is 1 + 2 * 1.5 = 4 and the exponential has the exponent -0.5 * 1.5.
  EXPECT_NEAR(nddo_function2_value(&f, 1.5, false), std::exp(-0.75) * 4.0, 1e-15);
  // A tail of order m tends to q / R^m.
  f.n = 0;
  f.a = 0.8;
  f.q = 3.0;
  for (int32_t m = 1; m <= 3; ++m) {
    f.m = m;
    // The tolerance shrinks with 1 / R^m as the value does; a fixed one would let a wrong tail
    // pass at m = 3. At aR = 64 the exponential remainder is far below it.
    EXPECT_NEAR(nddo_function2_value(&f, 80.0, true), 3.0 / std::pow(80.0, m), 1e-12 / std::pow(80.0, m));
  }
  // m = 1: q a F0(aR) = q (1 - e^{-aR}) / R.
  f.m = 1;
  for (double R : {0.01, 0.7, 3.0, 20.0, 60.0})
    EXPECT_NEAR(nddo_function2_value(&f, R, true), 3.0 * (1.0 - std::exp(-0.8 * R)) / R, 1e-13);
  f.m = 0;  // no tail, no polynomial
  EXPECT_EQ(nddo_function2_value(&f, 2.0, true), 0.0);
  NddoFunction2 e{};
  // Without polynomial terms the bare repulsion q / R is left, 6 / 2.
  e.q = 6.0;
  EXPECT_DOUBLE_EQ(nddo_pair_energy_value(&e, 2.0), 3.0);
}

TEST(NddoDataFile, ThreeSpeciesFields) {
  ImageDataFile d = new_image();
  const std::string out = parse_data_file(kThreeSpecies, d.get(), {1, 6, 14});
  // An asterisk marks a kept species and the number in brackets counts them. Then comes one line
  // per group with its entries, and pairs and triples are named in the order the file gives, so
  // 6,1 prints as CH.
  EXPECT_NE(out.find(" eq=1 df=0 vo=1 bf=0 nr=2,0 s=1\n *H *C *Si (3)\n H C Si\n Si\n H C\n CH HH SiSi\n CHSi HHC\n"),
            std::string::npos)
      << out;
  ASSERT_EQ(d->nspecies, 3);
  // -1 marks atomic numbers without a kept species; the others map to their position in `species`.
  EXPECT_EQ(d->species_index[0], -1);
  EXPECT_EQ(d->species_index[6], 1);
  EXPECT_EQ(d->species_index[8], -1);
  const NddoSpecies& h = d->species[0];
  const NddoSpecies& c = d->species[1];
  const NddoSpecies& si = d->species[2];
  // The v set of hydrogen has an s and a p shell, 1 + 3 functions; its o set is a single s.
  EXPECT_EQ(h.nv, 4);
  EXPECT_EQ(h.no, 1);
  EXPECT_EQ(c.lcore, 0);
  EXPECT_EQ(c.ncore, 1);
  EXPECT_EQ(c.ncore_el, 0);  // an ECP switch above 0
  EXPECT_EQ(c.r0, 1.25);
  EXPECT_EQ(si.lcore, 1);    // from the projectors
  EXPECT_EQ(si.necp[0], 2);
  EXPECT_EQ(si.ecp_n[0][1], 2);
  EXPECT_EQ(si.ecp_zeta[1][0], 0.8);
  EXPECT_EQ(d->species[0].header.nr[0], 2);
  EXPECT_EQ(d->species[2].header.eq, 1);
  // The slot behind the last kept species has -1 in its header.
  EXPECT_EQ(d->species[3].header.bf, -1);
  // An s coefficient 1.0 is stored as (2 alpha / pi)^(3/4).
  // A p coefficient 1.0: 1 / sqrt(G(4, 2 alpha)), G(4, b) = (3/2) pi^(3/2) / b^(5/2).
  EXPECT_NEAR(h.cv[1][0], 1.0 / std::sqrt(1.5 * std::pow(M_PI, 1.5) / std::pow(1.6, 2.5)), 1e-15);
  // The three s functions of carbon are core, o and v in this order. The third primitive, exponent
  // 0.5, lists 0.0, 1.0 and 0.9, so it gives zero in cc and just the normalization factor in co.
  EXPECT_EQ(c.cc[0][0][2], 0.0);
  EXPECT_NEAR(c.co[0][2], 1.0 * std::pow(2 * 0.5 / M_PI, 0.75), 1e-15);
  EXPECT_EQ(c.ec[0][0], -11.3);
  EXPECT_EQ(c.eo[1], -0.4);
  EXPECT_EQ(c.ev[1], 0.3);
  // One-centre lists; "fvo" left out before "fvv".
  EXPECT_EQ(d->one_centre[0].count[1], 0);
  EXPECT_EQ(d->one_centre[0].count[2], 1);
  EXPECT_EQ(d->one_centre[0].count[8], 2);
  EXPECT_EQ(d->one_centre[1].count[3], 3);
  // Pair (C, H) given as 6,1: block 1; eij q = nel(C) nel(H).
  const NddoPair& ch = d->pair[nddo_pair_index(1, 0)];
  EXPECT_EQ(ch.eij.q, 4.0);
  EXPECT_EQ(ch.eij.n, 2);
  // The second function has n = 0 and still counts; it keeps its place in the list.
  EXPECT_EQ(ch.count[0], 2);
  EXPECT_EQ(ch.functions[1].n, 0);
  const NddoFunction2& tail = ch.functions[nddo_pair_list_start(nddo_pair_list_find("gvvvojjii"))];
  EXPECT_EQ(tail.m, 2);
  EXPECT_EQ(tail.q, -0.5);
  EXPECT_EQ(tail.c[1], 2.0);
  // Silicon brings 2 + 2 electrons, so q is 4 * 4.
  EXPECT_EQ(d->pair[nddo_pair_index(2, 2)].eij.q, 16.0);
  EXPECT_EQ(d->pair[nddo_pair_index(2, 0)].count[0], 0);
  EXPECT_EQ(d->pair[nddo_pair_index(2, 0)].eij.q, 4.0);  // not listed: bare repulsion nel_i nel_j / R
  // Triples: (C, H) with Si is 1*3 + 2; "fooijk" counts as "fooij".
  const NddoTriple& t = d->triple[5];
  EXPECT_EQ(t.count[0], 1);
  EXPECT_EQ(t.count[3], 1);
  EXPECT_EQ(t.list[0][0].c[1], 2.0);
  // Pair (H, H) is 0 and carbon is species 1, hence triple 0 * 3 + 1.
  EXPECT_EQ(d->triple[1].count[0], 1);
}

// The text has neither a basis nor an effective core potential group, so whoever reads it back
// must append kBasisEcp.
std::string write_all(const NddoData* d) {
  return printed([&] {
    nddo_write_header_group(d, "$nddo");
    nddo_write_one_centre_group(d);
    nddo_write_two_centre_group(d);
    nddo_write_three_centre_group(d);
  });
}

// Compares what the counts declare as used and nothing beyond, so two images can pass here and
// still differ in bytes past a list's count.
void expect_same_used_fields(const NddoData* a, const NddoData* b) {
  ASSERT_EQ(a->nspecies, b->nspecies);
  EXPECT_EQ(std::memcmp(a->species_index, b->species_index, sizeof a->species_index), 0);
  for (int32_t s = 0; s < a->nspecies; ++s) {
    const NddoSpecies& x = a->species[s];
    const NddoSpecies& y = b->species[s];
    // The bytes up to ne are compared as a block; ne itself is compared below only for the shells
    // through Lo.
    EXPECT_EQ(std::memcmp(&x, &y, offsetof(NddoSpecies, ne)), 0) << s;
    EXPECT_EQ(std::memcmp(x.nc, y.nc, sizeof x.nc), 0);
    EXPECT_EQ(std::memcmp(&x.header, &y.header, sizeof x.header), 0);
    EXPECT_EQ(x.E0, y.E0);
    EXPECT_EQ(x.r0, y.r0);
    for (int32_t l = 0; l <= x.Lo; ++l) EXPECT_EQ(x.ne[l], y.ne[l]);
    const NddoOneCentre& o = a->one_centre[s];
    const NddoOneCentre& p = b->one_centre[s];
    EXPECT_EQ(std::memcmp(o.count, p.count, sizeof o.count), 0);
    // The arrays stand in the order of `count`, so one index k selects both an array and its
    // length.
    const double* oa[9] = {o.foo, o.fvo, o.fvv, o.goooo, o.gvooo, o.gvvoo, o.gvovo, o.gvvvo, o.gvvvv};
    const double* pa[9] = {p.foo, p.fvo, p.fvv, p.goooo, p.gvooo, p.gvvoo, p.gvovo, p.gvvvo, p.gvvvv};
    for (int32_t k = 0; k < 9; ++k) EXPECT_EQ(std::memcmp(oa[k], pa[k], 8 * o.count[k]), 0) << k;
  }
  const int32_t npairs = a->nspecies * (a->nspecies + 1) / 2;
  for (int32_t q = 0; q < npairs; ++q) {
    const NddoPair& x = a->pair[q];
    const NddoPair& y = b->pair[q];
    EXPECT_EQ(std::memcmp(x.count, y.count, sizeof x.count), 0);
    // A two-centre function is a head of 24 bytes followed by its coefficients, and n of them are
    // in use. The 144 bytes of an entry leave room for (144 - 24) / 8 = 15.
    EXPECT_EQ(std::memcmp(&x.eij, &y.eij, 24 + 8 * x.eij.n), 0);
    for (int32_t k = 0; k < kNddoPairLists; ++k)
      for (int32_t e = 0; e < x.count[k]; ++e) {
        const NddoFunction2& f = x.functions[nddo_pair_list_start(k) + e];
        EXPECT_EQ(std::memcmp(&f, &y.functions[nddo_pair_list_start(k) + e], 24 + 8 * f.n), 0);
      }
  }
  for (int32_t t = 0; t < npairs * a->nspecies; ++t) {
    EXPECT_EQ(std::memcmp(a->triple[t].count, b->triple[t].count, 16), 0);
    for (int32_t k = 0; k < 4; ++k)
      for (int32_t e = 0; e < a->triple[t].count[k]; ++e) {
        const NddoFunction3& f = a->triple[t].list[k][e];
        const NddoFunction3& g = b->triple[t].list[k][e];
        // Three 4-byte lengths, two 8-byte exponents and then the product of the lengths in
        // coefficients; n = 1,2,1 compares 16 bytes of c.
        EXPECT_EQ(std::memcmp(f.n, g.n, 12), 0);
        EXPECT_EQ(std::memcmp(f.a, g.a, 16), 0);
        EXPECT_EQ(std::memcmp(f.c, g.c, 8 * f.n[0] * f.n[1] * f.n[2]), 0);
      }
  }
}

TEST(NddoDataFile, WritersReadBackToTheSameImage) {
  ImageDataFile first = new_image();
  parse_data_file(kThreeSpecies, first.get(), {1, 6, 14});
  const std::string text = write_all(first.get());
  ImageDataFile second = new_image();
  // The basis text follows the written groups here although it precedes $nddo1 in the source text;
  // the reader accepts either place.
  parse_data_file(text + kBasisEcp, second.get(), {1, 6, 14});
  expect_same_used_fields(first.get(), second.get());
  // Writing the second image must reproduce the text exactly. The input numbers have few enough
  // digits that the fixed formats lose nothing, so the images can be compared bit by bit as well.
  EXPECT_EQ(write_all(second.get()), text);
  // Exact formats.
  for (const char* line : {"$nddo\neq=1 df=0 vo=1 bf=0 nr=2,0 s=1\necp=2\n",
                           "\natom=1\nL=0,1 ne=1\nE0=-0.50000000\n",
                           "\natom=6\nL=1,1 ne=2,2\nnc=1\nE0=-37.75000000\nr0= 1.25000000\n",
                           "\natom=14\nL=1 ne=2,2\nnc=0,0\nE0=-3.75000000\n\n$end\n",
                           "\natom=1\nfoo=-0.50000000\nfvv= 0.25000000\ngoooo= 0.62500000\ngvvvv= 0.12500000, 0.50000000\n",
                           "\natom=1,6\neij: n= 2 a=1.5000000000 c= 5.0000000000e-01,-2.5000000000e-01\n"
                           "sooij: n= 3 a=0.7500000000 c= 1.0000000000e-01, 2.0000000000e-01, 3.0000000000e-01\n"
                           "sooij: n= 0 a=0.5000000000\n",
                           "gooooiijj: n= 1 a=0.5000000000 m=1 q= 1.0000000000e+00 c= 1.2500000000e-01\n"
                           "gooooijij: n= 1 a=0.5000000000 c= 3.0000000000e+00\n",
                           "\natom=14,14\neij: n= 0 a=0.5000000000\n\n$end\n",
                           "\n$nddo3\n\natom=1,1,6\nfooij: n=1,1,2 a=0.3000000000,0.4000000000 c= 1.5000000000e+00,-1.5000000000e+00\n",
                           "\natom=1,6,14\nfooij: n=1,2,1 a=0.5000000000,0.2500000000 c= 1.0000000000e+00, 2.0000000000e+00\n"
                           "fvvij: n=1,1,1 a=0.1000000000,0.2000000000 c= 5.0000000000e-01\n\n$end\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n--- in ---\n" << text;
}

TEST(NddoDataFile, SpeciesEntries) {
  const std::string basis = "$basis\n$end\n";
  // First case: nc = 2,1 means two s shells and one p shell, 2 * 1 + 1 * 3 = 5 core functions with
  // 10 electrons. In the last one L = 2 gives 1 + 3 + 5 = 9 o functions and 1 + 2 + 3 = 6
  // electrons. With L = -1 there are no shells, and the core counts come out empty too.
  struct Case {
    const char* entry;
    int32_t lcore, ncore, nv, no, nel;
  } cases[] = {
      {"atom=8 L=1 ne=2,4 nc=2,1 E0=-1", 1, 5, 0, 4, 6},
      {"atom=8 L=-1 ne=0 nc=0,1 E0=-1", -1, 0, 0, 0, 0},
      {"atom=8 L=2 ne=1,2,3 E0=-1", -1, 0, 0, 9, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    ImageDataFile d = new_image();
    // Functions of oxygen: lmax from the shells, nc counted per l.
    const std::string text = std::string(kHeader) + c.entry + "\n$end\n" + basis;
    parse_data_file(text, d.get(), {});  // nothing kept: the basis group is not checked
    // An entry that is not kept still fills the next free slot before it is dropped, so slot 0 can
    // be inspected although nspecies stays 0.
    const NddoSpecies& s = d->species[0];
    EXPECT_EQ(s.lcore, c.lcore);
    EXPECT_EQ(s.ncore, c.ncore);
    EXPECT_EQ(s.ncore_el, 2 * c.ncore);
    EXPECT_EQ(s.nv, c.nv);
    EXPECT_EQ(s.no, c.no);
    EXPECT_EQ(s.nel, c.nel);
    EXPECT_EQ(d->nspecies, 0);
  }
}

std::string repeated(const std::string& line, int32_t times) {
  std::string s;
  for (int32_t i = 0; i < times; ++i) s += line;
  return s;
}

TEST(NddoDataFile, StopsNameTheGroupAndEntry) {
  // h1 and b1 are the smallest valid species and basis groups. A case appends its bad group to
  // them, so the reader gets past the earlier groups and stops at the intended one.
  const std::string h1 = std::string(kHeader) + "atom=1 L=0 ne=1 E0=-0.5\n$end\n";
  const std::string b1 = "$basis\n1 0\n1 1\n-0.5\n1.0 1.0\n$end\n";
  // Several cases go one past a limit: a sixth kept species, a 15th sooij function where 14 fit, n
  // = 16 where 15 coefficients fit, and a 46th three-centre function. The product 10 * 10 * 10 =
  // 1000 exceeds 729. Surplus goooo values are not reported as such; they are met where the next
  // `atom =` is expected.
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"$basis\n$end\n", "group $nddo, entry 0: the group $nddo is missing"},
      {h1, "group $basis, entry 0: the group $basis is missing"},
      {std::string("$nddo\neq=1 df=0 vo=1 bf=0 nr=2 s=1\n$end\n"), "lacks a value"},
      {std::string(kHeader) + "atom=8 L=1 ne=2,4 nc=2,2 E0=-1\n$end\n",
       "entry 1 (atomic number 8, O): the core-shell counts 'nc =' must fall"},
      {std::string(kHeader) + "atom=8 L=1 ne=2,4 nc=7 E0=-1\n$end\n", "outside 0..6"},
      {std::string(kHeader) + "atom=8 L=4 ne=2,4 E0=-1\n$end\n", "outside -1..3"},
      {std::string(kHeader) + "atom=8 L=1 ne=2 E0=-1\n$end\n", "fewer 'ne =' values"},
      {std::string(kHeader) + "atom=8 L=1 ne=2,4\n$end\n", "no value after 'E0 ='"},
      {std::string(kHeader) + "atom=55 L=1 ne=2,4 E0=-1\n$end\n", "entry 1: the atomic number lies outside 1..54"},
      {std::string(kHeader) + repeated("atom=1 L=0 ne=1 E0=-0.5\n", 5) + "atom=2 L=0 ne=2 E0=-2\n$end\n",
       "entry 6 (atomic number 2, He): more than five species are kept"},
      {h1 + "$basis\n2 4\n$end\n", "group $basis, entry 1 (atomic number 2, He): lmax lies above 3"},
      {h1 + "$basis\n1 0\n33 1\n$end\n", "more than 32 primitives"},
      {h1 + "$basis\n1 1\n$end\n", "lmax differs"},
      {h1 + "$basis\n1 0\n1 2\n$end\n", "number of functions of a shell differs"},
      {h1 + "$basis\n1 0\n1 1\n-0.5\n-1.0 1.0\n$end\n", "an exponent is not positive"},
      {h1 + "$basis\n1 0\n1 1\n-0.5\n1.0\n$end\n", "a coefficient is missing"},
      {std::string(kHeader) + "ecp=1\natom=1 L=0 ne=1 E0=-0.5\n$end\n" + b1,
       "group $ecp, entry 0: the group $ecp is missing"},
      {std::string(kHeader) + "ecp=1\natom=1 L=0 ne=1 E0=-0.5\n$end\n" + b1 + "$ecp\n1 0 2\n0\n5 " +
           repeated("1.0 2 1.0 ", 5) + "\n$end\n",
       "more than four terms"},
      {std::string(kHeader) + "ecp=1\natom=1 L=0 ne=1 E0=-0.5\n$end\n" + b1 + "$ecp\n1 1 1\n0\n0\n$end\n",
       "differs from the o-shell electrons"},
      {std::string(kHeader) + "ecp=1\natom=1 L=0 ne=1 E0=-0.5\n$end\n" + b1 + "$ecp\n1 0 1\n1 1.0 2 1.0\n0\n$end\n",
       "the local part must have no terms"},
      {h1 + b1 + "$nddo1\natom=1 goooo=" + repeated("1.0,", 17) + "1.0\n$end\n",
       "group $nddo1, entry 2: expected 'atom ='"},
      {h1 + b1 + "$nddo2\natom=1,1\n" + repeated("sooij: n=1 a=1 c=1\n", 15) + "$end\n",
       "group $nddo2, entry 1 (atomic number 1, H): more functions of one name than the list holds"},
      {h1 + b1 + "$nddo2\natom=1,1\nsooij: n=2 a=1 c=1\n$end\n", "does not hold n values"},
      {h1 + b1 + "$nddo2\natom=1,1\nsooij: n=16 a=1 c=" + repeated("1,", 15) + "1\n$end\n",
       "does not hold n values"},
      {h1 + b1 + "$nddo2\natom=1,1\nsxxij: n=1 a=1 c=1\n$end\n", "entry 1 (atomic number 1, H): a malformed function line"},
      {h1 + b1 + "$nddo2\natom=1,1\ngooooiijj: n=0 a=1\n$end\n", "lacks 'm =' and 'q ='"},
      {h1 + b1 + "$nddo2\natom=1,1\ngooooiiii: n=0 a=1 m=1 q=1\n$end\n", "expected 'atom = Zi, Zj'"},
      {h1 + b1 + "$nddo2\natom=1,1\ngooooiiii: n=0 a=1\nsooij: n=0 a=1\n$end\n", "group $nddo2, entry 2"},
      {h1 + b1 + "$nddo3\natom=1,1,1\n" + repeated("fooij: n=1,1,1 a=1,1 c=1\n", 46) + "$end\n",
       "more than 45 functions"},
      {h1 + b1 + "$nddo3\natom=1,1,1\nfooij: n=10,10,10 a=1,1 c=1\n$end\n", "more than 729 coefficients"},
      {h1 + b1 + "$nddo3\natom=1,1,1\nfoji: n=1,1,1 a=1,1 c=1\n$end\n", "must be f, two of o and v, then ij"},
      {h1 + b1 + "$nddo3\natom=1,1,1\nfooij: n=1,1,2 a=1,1 c=1\n$end\n", "coefficient is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Helium and oxygen must be kept besides hydrogen: the limit of five concerns kept species,
    // and the sixth entry of that case is helium.
    const std::string out = stop_message(c.text, {1, 2, 8});
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

TEST(NddoDataFile, UnkeptEntriesAreParsedAndDropped) {
  ImageDataFile d = new_image();
  const std::string text = std::string(kHeader) +
                           "atom=8 L=1 ne=2,4 E0=-75\natom=1 L=0 ne=1 E0=-0.5\n$end\n"
                           "$basis\n8 1\n1 1\n-1\n5.0 1.0\n1 1\n-0.5\n1.2 1.0\n1 0\n1 1\n-0.5\n1.0 1.0\n$end\n"
                           "$nddo1\natom=8 foo=1\natom=1 foo=2\n$end\n"
                           "$nddo2\natom=1,8\nsooij: n=1 a=1 c=1\natom=1,1\nsooij: n=0 a=2\n$end\n";
  // Only hydrogen is kept. Oxygen still appears in the printed lines of each group, but without
  // the asterisk.
  const std::string out = parse_data_file(text, d.get(), {1});
  EXPECT_NE(out.find(" O *H (1)\n O H\n O H\n HO HH\n"), std::string::npos) << out;
  EXPECT_EQ(d->nspecies, 1);
  EXPECT_EQ(d->species[0].atom, 1);  // the unkept oxygen entry was overwritten
  EXPECT_EQ(d->one_centre[0].foo[0], 2.0);
  // The function of the pair 1,8 is gone and the one of 1,1 is the only entry, with a = 2 showing
  // which of the two it is.
  EXPECT_EQ(d->pair[0].count[0], 1);
  EXPECT_EQ(d->pair[0].functions[0].a, 2.0);
  // No eij line was given, so q comes from the electron counts alone, 1 * 1.
  EXPECT_EQ(d->pair[0].eij.q, 1.0);
}

// The entries past a list's count are zero functions whatever the image
// held before: the model evaluators read the lists in shell-pair order.
TEST(NddoDataFile, EntriesPastTheCountsAreCleared) {
  ImageDataFile d = new_image();
  // What an earlier use of the memory left in the first pair and triple.
  std::memset(static_cast<void*>(d->pair[0].functions), 0x7f, sizeof d->pair[0].functions);
  // Bytes of 0x7f make large non-zero integers and doubles, so an entry the reader fails to clear
  // shows up in the checks below.
  std::memset(static_cast<void*>(d->triple[0].list), 0x7f, sizeof d->triple[0].list);
  const std::string text = std::string(kHeader) + "atom=1 L=0 ne=1 E0=-0.5\n$end\n"
                           "$basis\n1 0\n1 1\n-0.5\n1.0 1.0\n$end\n"
                           "$nddo2\natom=1,1\nsooij: n=1 a=1 c=1\n$end\n"
                           "$nddo3\natom=1,1,1\nfooij: n=1,1,1 a=0.1,0.2 c=0.5\n$end\n";
  parse_data_file(text, d.get(), {1});
  EXPECT_EQ(d->pair[0].count[0], 1);
  EXPECT_EQ(d->pair[0].functions[0].c[0], 1.0);
  // One entry lies just behind the listed function and one starts a list for which the file has no
  // function at all; both must be cleared.
  for (const NddoFunction2* f : {&d->pair[0].functions[1], &d->pair[0].functions[nddo_pair_list_start(4)]}) {
    EXPECT_EQ(f->n, 0);
    EXPECT_EQ(f->a, 0.0);
    EXPECT_EQ(f->c[0], 0.0);
  }
  EXPECT_EQ(d->triple[0].count[0], 1);
  EXPECT_EQ(d->triple[0].list[0][0].c[0], 0.5);
  // The same holds for triples: the entry after the first in area 0 and the first of area 3, which
  // the file never mentions.
  EXPECT_EQ(d->triple[0].list[0][1].n[0], 0);
  EXPECT_EQ(d->triple[0].list[3][0].n[2], 0);
}

// The record written from the data file holds the parsed image packed at
// its counts, in a store held in memory and in a store of files, and reads
// back into the same tables; a second write over the record changes nothing.
TEST(NddoRecord, WrittenFromTheFileInMemoryAndInFiles) {
  ensure_pool_data_file();
  ImageDataFile parsed = new_image();
  parse_data_file(kThreeSpecies, parsed.get(), {1, 6, 14});
  ASSERT_EQ(parsed->nspecies, 3);
  ScratchStore store;
  ASSERT_FALSE(store.dir.empty());
  const std::string file = store.dir + "/three.dat";
  {
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(kThreeSpecies.c_str(), f);
    // Closing the file writes out the buffered text, which must happen before nddo_read_data_file
    // opens it by name.
    std::fclose(f);
  }
  int32_t in_use[55] = {};
  in_use[1] = in_use[6] = in_use[14] = 1;
  for (const int32_t disk : {-300, 1}) {
    SCOPED_TRACE(disk);
    // The record is made afresh for each kind of store, and the store is closed at the end of each
    // round so that the next one can open on the same folder.
    rec_open_store(store.dir.c_str(), disk);
    for (int32_t pass = 0; pass < 2; ++pass) printed([&] { nddo_read_data_file(file.c_str(), "nddo_data", in_use); });
    NddoData* d = nddo_read_data_record("nddo_data");
    expect_same_tables(*d, *parsed);
    // The block returned by nddo_read_data_record belongs to the caller and is released here.
    mem_release(d);
    rec_close_store();
  }
  // Species block 56744, six pair heads of 424, seven pair entries of 144,
  // eighteen triple counts of 16, three three-centre functions of 40 bytes
  // with 2, 1 and 2 coefficients.
  rec_open_store(store.dir.c_str(), -300);
  // The seven pair entries are six for carbon with hydrogen and one for hydrogen with itself; eij
  // functions sit in the pair heads. In all 56744 + 2544 + 1008 + 288 + 120 + 40 = 60744.
  EXPECT_EQ(nddo_write_data_record("nddo_data", parsed.get()), 60744);
}

// The packed record reads back into the tables the parser gave, whatever
// the block held before: for the shipped parameter set and for one species
// with one pair and one triple.
TEST(NddoRecord, PackedRecordGivesTheParsedTables) {
  ensure_pool_data_file();
  std::string shipped;
  {
    std::FILE* f = std::fopen(KELVANE_DATA_DIR "/nddo1-sto3g.dat", "r");
    ASSERT_NE(f, nullptr);
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) shipped.append(buffer, got);
    std::fclose(f);
  }
  // Hydrogen with a v set of p functions: its areas vo, ov and vv read 3, 3
  // and 9 functions, none of them listed.
  const std::string one = std::string(kHeader) + "atom=1 L=0,1 ne=1 E0=-0.5\n$end\n"
                          "$basis\n1 1\n 2 2\n -0.5 0.1\n 1.2 0.4 0.6\n 0.3 0.7 0.2\n 1 1\n 0.2\n 0.8 1.0\n$end\n"
                          "$nddo1\natom=1 foo=-0.5 goooo=0.625\n$end\n"
                          "$nddo2\natom=1,1\neij: n=2 a=1.5 c=0.5,-0.25\nsooij: n=3 a=0.75 c=0.1,0.2,0.3\n"
                          "fooij: n=1 a=1 c=2\ngooooiijj: n=1 a=0.5 m=1 q=1.0 c=0.125\n$end\n"
                          "$nddo3\natom=1,1,1\nfooij: n=2,1,2 a=0.5,0.25 c=1,2,3,4\n$end\n";
  struct Case {
    const char* name;
    // The case refers to the text and does not copy it, so `shipped` and `one` must outlive the
    // table.
    const std::string& text;
    std::initializer_list<int32_t> keep;
    int32_t nspecies;
    int64_t bytes;  // packed; 0: below 1 MB
  };
  // One species: the species block, one pair head, three pair entries, one
  // triple's counts and one function with four coefficients.
  const Case cases[] = {{"shipped", shipped, {1, 6, 7, 8}, 4, 0},
                        {"one species", one, {1}, 1, 56744 + 424 + 3 * 144 + 16 + 40 + 4 * 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDataFile parsed = new_image();
    parse_data_file(c.text, parsed.get(), c.keep);
    ASSERT_EQ(parsed->nspecies, c.nspecies);
    ScratchStore store;
    ASSERT_FALSE(store.dir.empty());
    rec_open_store(store.dir.c_str(), -300);
    // For the single species the sum is 56744 + 424 + 432 + 16 + 40 + 32 = 57688 bytes, against
    // more than 123 million for the unpacked image.
    const int64_t bytes = nddo_write_data_record("nddo_data", parsed.get());
    if (c.bytes > 0)
      EXPECT_EQ(bytes, c.bytes);
    else
      EXPECT_LT(bytes, int64_t{1} << 20);
    // What an earlier use of the memory left in the block.
    ImageDataFile back = new_image();
    // With the block full of 0x7f the read has to write every field that is compared, zero
    // functions included; a zeroed block would hide those it leaves out.
    std::memset(static_cast<void*>(back.get()), 0x7f, sizeof(NddoData));
    nddo_read_data_record_into("nddo_data", back.get());
    expect_same_tables(*back, *parsed);
  }
}

// An empty file name reads standard input, also a pipe (which cannot be
// rewound for every group).
// FNV-1a over the 64-bit words of the whole image.
uint64_t digest(const NddoData* d) {
  // The loop takes whole 64-bit words, so a size that is no multiple of 8 would leave the last
  // bytes out of the digest.
  static_assert(sizeof(NddoData) % 8 == 0);
  const auto* w = reinterpret_cast<const uint64_t*>(d);
  // The recorded digests depend on this start value and on the xor coming before the
  // multiplication, so neither can change without recording them again. The product wraps modulo
  // 2^64, which is well defined for unsigned integers.
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < sizeof(NddoData) / 8; ++i) h = (h ^ w[i]) * 1099511628211ull;
  return h;
}

// The shipped files give, byte for byte, the image the reader built from
// them with the library's formatted input (digests recorded from it).
TEST(NddoDataFile, ShippedFilesGiveTheRecordedImage) {
  struct Case {
    const char* file;
    uint64_t digest;
  };
  // A digest covers all bytes of the record, unused entries and padding too. Any change to the
  // layout, to the clearing of entries or to a single rounding alters it.
  const Case cases[] = {{"nddo1-sto3g.dat", 0x729462ff968fab31ull}, {"nddo-631g.dat", 0x344514e22dd751c7ull}};
  for (const Case& c : cases) {
    const std::string path = std::string(KELVANE_DATA_DIR) + "/" + c.file;
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr) << path;
    ImageDataFile d = new_image();
    int32_t in_use[55] = {};
    // The digests hold for just this choice of species; keeping others gives a different image.
    in_use[1] = in_use[6] = in_use[7] = in_use[8] = 1;
    printed([&] { nddo_parse_data_file(f, d.get(), in_use); });
    std::fclose(f);
    EXPECT_EQ(d->nspecies, 4) << c.file;
    EXPECT_EQ(digest(d.get()), c.digest) << c.file << std::hex << " 0x" << digest(d.get());
  }
}

// Every form a number of the file may take, against strtod of its text.
TEST(NddoDataFile, NumberFormsAreReadAsStrtodReadsThem) {
  const std::string head = std::string(kHeader) + "atom=1 L=0 ne=1 E0=-0.5\n$end\n$basis\n1 0\n1 1\n-0.5\n1.0 1.0\n$end\n";
  const char* forms[] = {"0.1",     "+0.1",   "-.5",        "5.",     "1e-3",     "1E+300", "-2.5e-310",
                         "1e400",   "0x1.8p1", "-0x10",     "inf",    "-Infinity", "007",   "0.30000000000000004",
                         "1.7976931348623157e308", "1.5e", "2E+", "0x1p", "123456789012345678901234567890", "4.9406564584124654e-324",
                         // about the bounds of the exact short form: 2^53 + 1, 19 and 20 digits, powers 22 and 23
                         "9007199254740993", "9007199254740992e3", "1234567890123456789", "12345678901234567890",
                         "1e22", "1e23", "0.1e-21", "5e-23", "-0.0", "1.2345678901234567e-7", "2.2250738585072014e-308"};
  // The 301 digits before the point and the exponent -290 combine to about 1e10, although the
  // digits alone are far longer than a double can hold.
  const std::string long_form = "1" + std::string(300, '0') + ".25e-290";
  std::vector<const char*> all(std::begin(forms), std::end(forms));
  // The list stores pointers, so long_form has to stay unchanged while the loop runs.
  all.push_back(long_form.c_str());
  for (const char* form : all) {
    SCOPED_TRACE(form);
    // The number is put where the reader meets different surroundings: before a space, before a
    // space and a comma, at the start of a line, directly before a comma and at the end of a line.
    const std::string text = head + "$nddo2\natom=1,1\nsooij: n=3 a=" + form + " c=" + form + " ,\n " + form +
                             ",2\n$end\n$nddo3\natom=1,1,1\nfooij: n=1,1,2 a=1,1 c=" + form + ",\n" + form +
                             "\n$end\n";
    ImageDataFile d = new_image();
    parse_data_file(text, d.get(), {1});
    const double want = std::strtod(form, nullptr);  // "1.5e": the letter is taken, the value is 1.5
    const NddoFunction2& fn = d->pair[0].functions[nddo_pair_list_start(nddo_pair_list_find("sooij"))];
    const NddoFunction3& f3 = d->triple[0].list[0][0];
    // The bytes are compared and not the values, because == would accept 0.0 for -0.0.
    for (double got : {fn.a, fn.c[0], fn.c[1], f3.c[0], f3.c[1]}) EXPECT_EQ(std::memcmp(&got, &want, 8), 0) << got;
    // The plain 2 after the tested number shows that the reader went on at the right character.
    EXPECT_EQ(fn.c[2], 2.0);
  }
}

// Malformed numbers and lists stop with the message of the entry.
TEST(NddoDataFile, MalformedNumbersAndListsStop) {
  const std::string h1 = std::string(kHeader) + "atom=1 L=0 ne=1 E0=-0.5\n$end\n";
  const std::string b1 = "$basis\n1 0\n1 1\n-0.5\n1.0 1.0\n$end\n";
  // Both prefixes leave their group open, so a case can close it with `$end` or break off in the
  // middle of a number list.
  const std::string p = h1 + b1 + "$nddo2\natom=1,1\n";
  const std::string t = h1 + b1 + "$nddo3\natom=1,1,1\n";
  // A coefficient list needs commas between its values: c=1 2 stops for n = 2 just as 1,2,3 does.
  // Two-centre lists report surplus values at once, while a three-centre function takes its two
  // and the rest fails as entry 2, where `atom =` is expected.
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {h1 + "$basis\n1 0\n1 1\n-0.5\n1.0 x\n$end\n", "a coefficient is missing"},
      {h1 + b1 + "$nddo1\natom=1 goooo=1.0,\n$end\n", "group $nddo1, entry 2: expected 'atom ='"},
      {h1 + "$basis\n1 0\n1 1\n-0.5\n", "an exponent is missing"},                // truncated group
      {h1 + "$basis\n1 0\n1 1\n- 0.5\n1.0 1.0\n$end\n", "a function energy is missing"},
      {h1 + "$basis\n1 0\n1\n", "expected the primitive and function counts"},    // missing count
      {p + "sooij: n=2 a=1 c=1,.\n$end\n", "does not hold n values"},
      {p + "sooij: n=2 a=1 c=1,2,3\n$end\n", "does not hold n values"},            // extra field
      {p + "sooij: n=2 a=1 c=1 2\n$end\n", "does not hold n values"},
      {p + "sooij: n=1 a=1 c=+-1\n$end\n", "does not hold n values"},
      {p + "sooij: n=1 a=1 c=1\nsooij: n=1 a=1 c=", "does not hold n values"},       // truncated group
      {p + "eij: n=2 a=1 c=1;2\n$end\n", "the coefficient line of 'eij' does not hold n values"},
      {t + "fooij: n=1,1,2 a=1,1 c=1,e5\n$end\n", "a three-centre coefficient is missing"},
      {t + "fooij: n=1,1,2 a=1,1 c=1\n", "a three-centre coefficient is missing"},  // truncated group
      {t + "fooij: n=1,1,2 a=1,1 c=1,2,3\n$end\n", "entry 2: expected 'atom = Zi, Zj, Zk'"},  // extra field
      {t + "fooij: n=1,1,2 a=1,1 c=1 2\n$end\n", "a three-centre coefficient is missing"},
      {t + "fooij: n=1,1 a=1,1 c=1\n$end\n", "lacks 'n = , ,' or 'a = ,'"},        // missing count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string out = stop_message(c.text, {1});
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

// Groups are found in one pass as a search from the start finds them: in
// any order, the first of a name, names in any case and after white space,
// a name running to the next white space; the items start just past it.
TEST(NddoDataFile, GroupsAreFoundAsASearchFromTheStart) {
  const std::string text = "$NDDO2 atom=1,1\n$end\nx$$nddo1 $basis\n$ nddo3\n$nddo2\n$nddo1x $ecp";
  // The result holds pointers into `text`, so the string must not change or go away while they are
  // used.
  const NddoText in = nddo_find_groups(text.data(), text.data() + text.size());
  struct Case {
    // Each offset is the character right after the name. `$NDDO2` takes characters 0 to 5, so its
    // items start at 6 and the later `$nddo2` is ignored. `$$nddo1` and `$nddo1x` are other names,
    // hence -1. `$ecp` ends the text, so its offset 64 is the length of the text.
    int32_t group;
    int64_t at;  // -1: absent
  } cases[] = {{kNddoGroupSpecies, -1},   {kNddoGroupBasis, 36},     {kNddoGroupEcp, 64},
               {kNddoGroupOneCentre, -1}, {kNddoGroupTwoCentre, 6}, {kNddoGroupThreeCentre, 44}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    // The difference may be formed only for a group that was found; an absent one has a null
    // pointer.
    EXPECT_EQ(in.group[c.group] ? in.group[c.group] - text.data() : -1, c.at);
  }
  EXPECT_EQ(in.at, text.data());
  // The groups of a whole file in reverse order read as in file order.
  ImageDataFile forward = new_image(), backward = new_image();
  parse_data_file(kThreeSpecies, forward.get(), {1, 6, 14});
  std::string reversed;
  // From the back, the last `$end` before `end` closes a group, and the nearest `$` before that
  // opens it. The piece between is appended and becomes the new limit. This works because no entry
  // inside a group contains a `$`.
  for (size_t end = kThreeSpecies.size(); end > 0;) {
    const size_t start = kThreeSpecies.rfind('$', kThreeSpecies.rfind("$end", end - 1) - 1);
    reversed += kThreeSpecies.substr(start, end - start);
    end = start;
  }
  // Equal lengths show that the pieces covered the whole text.
  ASSERT_EQ(reversed.size(), kThreeSpecies.size());
  parse_data_file(reversed, backward.get(), {1, 6, 14});
  expect_same_tables(*backward, *forward);
}

TEST(NddoDataFile, StandardInputPipe) {
  const std::string text = std::string(kHeader) + "atom=1 L=0 ne=1 E0=-0.5\n$end\n" +
                           "$basis\n1 0\n1 1\n-0.5\n1.0 1.0\n$end\n$nddo2\natom=1,1\neij: n=1 a=0.5 c=2\n$end\n";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The text is written before anyone reads, which does not block because it is far smaller than
  // the buffer of a pipe.
  ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // The reader sees the end of the input only when the last write end is closed; otherwise it
  // would wait for more.
  close(fds[1]);
  // The original standard input is kept under another descriptor, as dup2 closes whatever
  // descriptor 0 held.
  const int saved = dup(0);
  dup2(fds[0], 0);
  close(fds[0]);
  // An end-of-file mark left on stdin by an earlier read would otherwise make the pipe look empty.
  std::clearerr(stdin);
  std::FILE* f = nddo_open_data_file("");
  // Standard input is restored before the parsing starts, so the stream in f must not depend on
  // descriptor 0 any more.
  dup2(saved, 0);
  close(saved);
  std::clearerr(stdin);
  ImageDataFile d = new_image();
  int32_t in_use[55] = {};
  in_use[1] = 1;
  const std::string out = printed([&] { nddo_parse_data_file(f, d.get(), in_use); });
  std::fclose(f);
  // The whole output is compared here, not a part of it: the groups that are absent leave no line.
  EXPECT_EQ(out, " eq=1 df=0 vo=1 bf=0 nr=2,0 s=1\n *H (1)\n H\n HH\n") << out;
  EXPECT_EQ(d->pair[0].eij.n, 1);
  EXPECT_EQ(d->pair[0].eij.q, 1.0);
  EXPECT_EQ(d->pair[0].eij.c[0], 2.0);
}

}  // namespace
}  // namespace kelvane
