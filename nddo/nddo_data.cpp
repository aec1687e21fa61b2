// Layout of the NDDO parameter record, the pair-list table, the values of the
// parameter functions and the data-file writers.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "nddo/nddo_data.h"

namespace kelvane {

// Pins the byte layout of the parameter record, evaluates the radial functions stored in it and
// prints its contents as input groups. One table of pair lists ties these together: the position
// of a name in it is the index into the counts of a pair, and the running sum of capacities gives
// where that list begins in the pair's function array. The writers walk atomic numbers, map them
// to species slots and print only slots in use, so the output order does not depend on the slot
// order. A change to a structure or to the table must keep the assertions true, because records
// are read as raw bytes.
static_assert(sizeof(NddoHeader) == 32);
static_assert(sizeof(NddoSpecies) == 9952);
static_assert(offsetof(NddoSpecies, ecp_n) == 104);
static_assert(offsetof(NddoSpecies, header) == 176);
static_assert(offsetof(NddoSpecies, E0) == 208);
static_assert(offsetof(NddoSpecies, exponent) == 216);
static_assert(offsetof(NddoSpecies, co) == 1240);
static_assert(offsetof(NddoSpecies, cv) == 2264);
static_assert(offsetof(NddoSpecies, cc) == 3288);
static_assert(offsetof(NddoSpecies, eo) == 9432);
static_assert(offsetof(NddoSpecies, ev) == 9464);
static_assert(offsetof(NddoSpecies, ec) == 9496);
static_assert(offsetof(NddoSpecies, ecp_zeta) == 9688);
static_assert(offsetof(NddoSpecies, ecp_d) == 9816);
static_assert(offsetof(NddoSpecies, r0) == 9944);
static_assert(sizeof(NddoOneCentre) == 1352);
static_assert(offsetof(NddoOneCentre, foo) == 40);
static_assert(offsetof(NddoOneCentre, goooo) == 136);
static_assert(offsetof(NddoOneCentre, gvooo) == 272);
static_assert(offsetof(NddoOneCentre, gvvoo) == 528);
static_assert(offsetof(NddoOneCentre, gvovo) == 720);
static_assert(offsetof(NddoOneCentre, gvvvo) == 960);
static_assert(offsetof(NddoOneCentre, gvvvv) == 1216);
static_assert(sizeof(NddoFunction2) == 144);
static_assert(sizeof(NddoPair) == 2916712);
static_assert(offsetof(NddoPair, eij) == 280);
static_assert(offsetof(NddoPair, functions) == 424);
static_assert(sizeof(NddoFunction3) == 5872);
static_assert(offsetof(NddoFunction3, c) == 40);
static_assert(sizeof(NddoTriple) == 1058008);
static_assert(offsetof(NddoTriple, list) == 1048);
static_assert(offsetof(NddoData, species) == 224);
// The offsets show the array lengths: (49984 - 224) / 9952 gives 5 species, (56744 - 49984) / 1352
// gives 5 one-centre sets, and (43807424 - 56744) / 2916712 gives 15 = 5*6/2 unordered pairs.
static_assert(offsetof(NddoData, one_centre) == 49984);
static_assert(offsetof(NddoData, pair) == 56744);
static_assert(offsetof(NddoData, triple) == 43807424);
static_assert(sizeof(NddoData) == kNddoDataBytes);

namespace {

struct PairList {
  const char* name;
  int32_t capacity;
};

// The order is part of the data layout: moving an entry or changing a capacity shifts every later
// list. The writers also rely on fixed positions, 0 for sooij and 16 for gooooiijj.
constexpr PairList kPairLists[kNddoPairLists] = {
    {"sooij", 14},      {"svoij", 14},      {"sovij", 14},      {"svvij", 14},
    {"fooij", 14},      {"fvoij", 14},      {"fovij", 14},      {"fvvij", 14},
    {"fooii", 10},      {"fvoii", 14},      {"fvvii", 10},      {"foojj", 10},
    {"fvojj", 14},      {"fvvjj", 10},      {"gooooiiii", 110}, {"goooojjjj", 110},
    {"gooooiijj", 179}, {"gooooiiij", 399}, {"gooooijjj", 399}, {"gooooijij", 332},
    {"gvoooiiii", 259}, {"gvooojjjj", 259}, {"gvoooiijj", 259}, {"gvooojjii", 259},
    {"gvoooiiij", 569}, {"gvooojjij", 569}, {"gvoooijii", 399}, {"gvooojiii", 399},
    {"gvoooijjj", 399}, {"gvooojijj", 399}, {"gvoooijij", 569}, {"gvooojiij", 569},
    {"gvvooiiii", 179}, {"gvvoojjjj", 179}, {"gvovoiiii", 216}, {"gvovojjjj", 216},
    {"gvvooiijj", 179}, {"gvvoojjii", 179}, {"gvovoiijj", 376}, {"gvvooiiij", 399},
    {"gvvoojjij", 399}, {"gvvooijii", 399}, {"gvvooijjj", 399}, {"gvovoijii", 569},
    {"gvovoijjj", 569}, {"gvovojiii", 569}, {"gvovojijj", 569}, {"gvvooijij", 569},
    {"gvovoijij", 332}, {"gvovojiji", 332}, {"gvovojiij", 569}, {"gvvvoiiii", 259},
    {"gvvvojjjj", 259}, {"gvvvoiijj", 259}, {"gvvvojjii", 259}, {"gvvvoiiij", 399},
    {"gvvvojjij", 399}, {"gvvvoiiji", 399}, {"gvvvojjji", 399}, {"gvvvoijii", 569},
    {"gvvvoijjj", 569}, {"gvvvoijij", 569}, {"gvvvoijji", 569}, {"gvvvviiii", 110},
    {"gvvvvjjjj", 110}, {"gvvvviijj", 179}, {"gvvvviiij", 399}, {"gvvvvijjj", 399},
    {"gvvvvijij", 332}};

// Prefix sums of the capacities, computed at compile time. The first eight lists hold 14 each, so
// fooii starts at 112 and fvoii at 122; the extra last entry is the total, checked below against
// the size of the function array.
struct PairStarts {
  int32_t start[kNddoPairLists + 1];
  constexpr PairStarts() : start() {
    start[0] = 0;
    for (int32_t k = 0; k < kNddoPairLists; ++k) start[k + 1] = start[k] + kPairLists[k].capacity;
  }
};
constexpr PairStarts kStarts;
static_assert(kStarts.start[kNddoPairLists] == kNddoPairFunctions);

constexpr bool has_tail(const char* name) {
  // g names whose centre letters are iijj or jjii: a charge on each centre.
  if (name[0] != 'g') return false;
  // Skips the g and the four o/v letters, so a g name needs at least nine characters. gooooiijj
  // has a tail, gooooiiij and gooooijij do not.
  const char* c = name + 5;
  return (c[0] == 'i' && c[1] == 'i' && c[2] == 'j' && c[3] == 'j') ||
         (c[0] == 'j' && c[1] == 'j' && c[2] == 'i' && c[3] == 'i');
}

// (1/nu!) Int_0^1 u^nu exp(-x u) du for x >= 0: a series of positive terms,
// e^-x sum_k x^k / (nu+k+1)!, below x = 40; the complement form above.
double tail_integral(int32_t nu, double x) {
  // The complement form subtracts nearly equal numbers for small x and is 0/0 at x = 0, while the
  // series has no cancellation. For nu = 0 and x = 0 it stops after one term and returns 1, the
  // exact integral.
  if (x < 40.0) {
    double term = 1.0;
    for (int32_t k = 1; k <= nu + 1; ++k) term /= k;
    double sum = 0.0;
    for (int32_t k = 0; k < 400; ++k) {
      sum += term;
      // Turns x^k/(nu+k+1)! into the next term. Terms grow while nu+k+2 < x and shrink afterwards,
      // so the relative test cannot stop the sum while it is still rising.
      term *= x / (nu + k + 2);
      if (term < 1e-17 * sum) break;
    }
    return std::exp(-x) * sum;
  }
  // Sums x^k/k! for k = 0..nu; for nu = 0 the result reduces to (1 - e^-x)/x.
  double partial = 0.0, power = 1.0;
  for (int32_t k = 0; k <= nu; ++k) {
    partial += power;
    power *= x / (k + 1);
  }
  return (1.0 - std::exp(-x) * partial) / std::pow(x, nu + 1);
}

double polynomial(const NddoFunction2* f, double R) {
  double sum = 0.0, power = 1.0;
  // The second bound keeps a too large n inside the coefficient array; n <= 0 gives 0.
  for (int32_t k = 0; k < f->n && k < kNddoMaxCoefficients2; ++k) {
    sum += f->c[k] * power;
    power *= R;
  }
  return sum;
}

void print_coefficients(const double* c, int64_t n) {
  // The first value carries the c= label and later ones a comma, so an empty list prints nothing.
  for (int64_t k = 0; k < n; ++k) std::printf(k == 0 ? " c=%17.10e" : ",%17.10e", c[k]);
}

bool slot_in_use(const NddoData* d, int32_t z) {
  // An index outside the slot range marks an element without parameters; callers test this before
  // using the index on species, pairs or triples.
  const int32_t s = d->species_index[z];
  return s >= 0 && s < kNddoMaxSpecies;
}

void end_group() {
  std::puts("\n$end");
  std::fflush(stdout);
}

}  // namespace

const char* nddo_pair_list_name(int32_t k) { return kPairLists[k].name; }
int32_t nddo_pair_list_capacity(int32_t k) { return kPairLists[k].capacity; }
int32_t nddo_pair_list_start(int32_t k) { return kStarts.start[k]; }
bool nddo_pair_list_has_tail(int32_t k) { return has_tail(kPairLists[k].name); }

// Returns -1 for an unknown name. Test for it before calling the accessors above, which index the
// table unchecked.
int32_t nddo_pair_list_find(const char* name) {
  for (int32_t k = 0; k < kNddoPairLists; ++k)
    if (std::strcmp(kPairLists[k].name, name) == 0) return k;
  return -1;
}

double nddo_function2_value(const NddoFunction2* f, double R, bool tail) {
  double v = std::exp(-f->a * R) * polynomial(f, R);
  // With x = aR the tail tends to q/R^m at large R but stays finite at R = 0, where it is q
  // a^m/m!. For m = 1 it is q(1 - e^-aR)/R. The integral needs nu = m - 1 >= 0, hence the test on
  // m.
  if (tail && f->m >= 1) v += f->q * std::pow(f->a, f->m) * tail_integral(f->m - 1, f->a * R);
  return v;
}

double nddo_pair_energy_value(const NddoFunction2* eij, double R) {
  // Here the charge term is damped by the exponential too and is not regularised, so R must be
  // above zero.
  return std::exp(-eij->a * R) * (polynomial(eij, R) + eij->q / R);
}

// Nothing to adjust: the function lists of pairs and triples lie inside the record by value, not
// behind pointers.
void nddo_relocate_data(const NddoData*) {}

// ------------------------------------------------------------------ writers

void nddo_write_header_group(const NddoData* d, const char* heading) {
  std::puts(heading);
  // The general settings and the ecp flag are taken from slot 0 and printed once for all species.
  const NddoHeader& h = d->species[0].header;
  std::printf("eq=%d df=%d vo=%d bf=%d nr=%d,%d s=%d\n", h.eq, h.df, h.vo, h.bf, h.nr[0], h.nr[1], h.s);
  std::printf("ecp=%d\n", d->species[0].ecp);
  for (int32_t z = 1; z <= kNddoMaxAtomicNumber; ++z) {
    if (!slot_in_use(d, z)) continue;
    const NddoSpecies& s = d->species[d->species_index[z]];
    if (s.header.bf < 0) continue;
    std::printf("\natom=%d\n", z);
    if (s.Lv < 0)
      std::printf("L=%d", s.Lo);
    else
      std::printf("L=%d,%d", s.Lo, s.Lv);
    std::printf(" ne=%d", s.ne[0]);
    // The per-shell arrays are read for at most four shells, l = 0..3, whatever Lo says.
    for (int32_t l = 1; l <= s.Lo && l < 4; ++l) std::printf(",%d", s.ne[l]);
    std::putchar('\n');
    // A negative lcore means no core shells, and the nc line is left out.
    if (s.lcore >= 0) {
      std::printf("nc=%d", s.nc[0]);
      for (int32_t l = 1; l <= s.lcore && l < 4; ++l) std::printf(",%d", s.nc[l]);
      std::putchar('\n');
    }
    std::printf("E0=%11.8lf\n", s.E0);
    if (s.r0 != 1.0) std::printf("r0=%11.8lf\n", s.r0);
  }
  end_group();
}

void nddo_write_one_centre_group(const NddoData* d) {
  std::puts("\n$nddo1");
  static const char* const names[9] = {"foo", "fvo", "fvv", "goooo", "gvooo", "gvvoo", "gvovo", "gvvvo", "gvvvv"};
  for (int32_t z = 1; z <= kNddoMaxAtomicNumber; ++z) {
    if (!slot_in_use(d, z)) continue;
    const NddoOneCentre& o = d->one_centre[d->species_index[z]];
    // Only foo and goooo decide whether the element appears at all.
    if (o.count[0] <= 0 && o.count[3] <= 0) continue;
    // Names, arrays and o.count share one order; a new list must be added at the same position in
    // each.
    const double* arrays[9] = {o.foo, o.fvo, o.fvv, o.goooo, o.gvooo, o.gvvoo, o.gvovo, o.gvvvo, o.gvvvv};
    std::printf("\natom=%d\n", z);
    for (int32_t k = 0; k < 9; ++k) {
      if (o.count[k] <= 0) continue;
      std::printf("%s=%11.8lf", names[k], arrays[k][0]);
      for (int32_t i = 1; i < o.count[k]; ++i) std::printf(",%11.8lf", arrays[k][i]);
      std::putchar('\n');
    }
  }
  end_group();
}

void nddo_print_pair_entries_mq(const char* name, const NddoFunction2* entries, int32_t with_mq,
                                int32_t count) {
  for (int32_t e = 0; e < count; ++e) {
    const NddoFunction2& f = entries[e];
    std::printf("%s: n=%2d a=%12.10lf", name, f.n, f.a);
    if (with_mq) std::printf(" m=%d q=%17.10e", f.m, f.q);
    // n is clamped to 0..15, the coefficients an entry can hold, so a bad count cannot read past
    // it.
    print_coefficients(f.c, f.n < 0 ? 0 : (f.n > 15 ? 15 : f.n));
    std::putchar('\n');
  }
}

void nddo_print_pair_entries(const char* name, const NddoFunction2* entries, int32_t count) {
  nddo_print_pair_entries_mq(name, entries, 0, count);
}

void nddo_write_two_centre_group(const NddoData* d) {
  std::puts("\n$nddo2");
  for (int32_t z1 = 1; z1 <= kNddoMaxAtomicNumber; ++z1) {
    if (!slot_in_use(d, z1)) continue;
    // Pairs are unordered, so z2 stops at z1 and each is printed once with the smaller number
    // first: elements 7 and 1 give atom=1,7.
    for (int32_t z2 = 1; z2 <= z1; ++z2) {
      if (!slot_in_use(d, z2)) continue;
      const NddoPair& p = d->pair[nddo_pair_index(d->species_index[z1], d->species_index[z2])];
      // A pair appears when it has a pair energy, sooij entries or gooooiijj entries.
      if (!(p.eij.a > 0.0 || p.count[0] > 0 || p.count[16] > 0)) continue;
      std::printf("\natom=%d,%d\n", z2, z1);
      if (p.eij.a > 0.0) {
        std::printf("eij: n=%2d a=%12.10lf", p.eij.n, p.eij.a);
        print_coefficients(p.eij.c, p.eij.n < 0 ? 0 : (p.eij.n > 15 ? 15 : p.eij.n));
        std::putchar('\n');
      }
      // Each list is a slice of the shared array beginning at its start offset, and empty lists
      // print nothing. m and q are written only for lists with a tail, the ones whose charge term
      // is meaningful.
      for (int32_t k = 0; k < kNddoPairLists; ++k)
        nddo_print_pair_entries_mq(kPairLists[k].name, p.functions + kStarts.start[k],
                                   has_tail(kPairLists[k].name) ? 1 : 0, p.count[k]);
    }
  }
  end_group();
}

void nddo_write_three_centre_group(const NddoData* d) {
  std::puts("\n$nddo3");
  static const char* const names[4] = {"fooij", "fvoij", "fovij", "fvvij"};
  for (int32_t z1 = 1; z1 <= kNddoMaxAtomicNumber; ++z1) {
    if (!slot_in_use(d, z1)) continue;
    for (int32_t z2 = 1; z2 <= z1; ++z2) {
      if (!slot_in_use(d, z2)) continue;
      // The third centre is not interchangeable with the first two, so z3 runs over all elements
      // while z2 <= z1 removes the swapped pair.
      for (int32_t z3 = 1; z3 <= kNddoMaxAtomicNumber; ++z3) {
        if (!slot_in_use(d, z3)) continue;
        const NddoTriple& t =
            d->triple[nddo_triple_index(d, d->species_index[z1], d->species_index[z2], d->species_index[z3])];
        if (t.count[0] <= 0) continue;
        std::printf("\natom=%d,%d,%d\n", z2, z1, z3);
        for (int32_t k = 0; k < 4; ++k) {
          for (int32_t e = 0; e < t.count[k]; ++e) {
            const NddoFunction3& f = t.list[k][e];
            std::printf("%s: n=%d,%d,%d a=%12.10lf,%12.10lf", names[k], f.n[0], f.n[1], f.n[2], f.a[0], f.a[1]);
            // The coefficients form an n0 x n1 x n2 block, so n=3,3,2 prints 18 values. The entry
            // has room for (5872 - 40)/8 = 729, which the product must not exceed.
            print_coefficients(f.c, static_cast<int64_t>(f.n[0]) * f.n[1] * f.n[2]);
            std::putchar('\n');
          }
        }
      }
    }
  }
  end_group();
}

}  // namespace kelvane
