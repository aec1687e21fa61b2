// Timing of the four-index Kohn-Sham engines on caffeine in cc-pVDZ (the
// molecule of the direct Hartree-Fock benchmark), one build each: the
// integral-direct Coulomb-exchange build of the Hartree-Fock code, the
// direct exact exchange alone, and the Coulomb matrix from pair densities.
// The density is a fixed pseudo-random symmetric matrix of modest size, the
// same for all three. Then the 1s2s x 1s2s group quartet of two of its
// carbons: one grouped pass against the sixteen member quartets one by one;
// the grouped passes of a few of its atom pairs; and each class's rate
// (ss|ss) .. (dd|dd) beside the core's peak of multiply-adds.
#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "integrals/drivers/four_index_list.h"
#include "integrals/fock/direct_coulomb_exchange.h"
#include "integrals/fock/direct_groups.h"
#include "integrals/fock/direct_pair_lists.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/fock/ks_two_electron.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "integrals/primitives/hermite.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"
#include "runtime/source_tree.h"

namespace kelvane {
namespace {

constexpr double kAngstrom = 1.0 / 0.52917721092;

struct Caffeine {
  Molecule* mol = nullptr;
  Basis* bas = nullptr;
  std::vector<double> D;
  int64_t n = 0;
};

Caffeine& system() {
  static Caffeine c;
  if (c.mol != nullptr) return c;
  mem_hook(nullptr, int64_t{1} << 31, 0);
  rec_open_store("/tmp", -64);
  const double atoms[24][4] = {
      {8, 0.4700, 2.5688, 0.0006},   {8, -3.1271, -0.4436, -0.0003}, {7, -0.9686, -1.3125, 0.0000},
      {7, 2.2182, 0.1412, -0.0003},  {7, -1.3477, 1.0797, -0.0001},  {7, 1.4119, -1.9372, 0.0002},
      {6, 0.8579, 0.2592, -0.0008},  {6, 0.3897, -1.0264, -0.0004},  {6, 0.0307, 1.4220, -0.0006},
      {6, -1.9061, -0.2495, -0.0004}, {6, 2.5032, -1.1998, 0.0003},  {6, -1.4276, -2.6960, 0.0008},
      {6, 3.1926, 1.2061, 0.0003},   {6, -2.2969, 2.1881, 0.0007},   {1, 3.5163, -1.5787, 0.0008},
      {1, -1.0451, -3.1973, -0.8937}, {1, -2.5186, -2.7596, 0.0011}, {1, -1.0447, -3.1963, 0.8957},
      {1, 4.1992, 0.7801, 0.0002},   {1, 3.0468, 1.8092, -0.8992},   {1, 3.0466, 1.8083, 0.9004},
      {1, -1.8087, 3.1651, -0.0003}, {1, -2.9322, 2.1027, 0.8881},   {1, -2.9346, 2.1021, -0.8849}};
  const int32_t N = 24;
  auto* entries = mem_take<MoleculeInputAtom>(N);
  std::memset(entries, 0, sizeof(MoleculeInputAtom) * N);
  for (int32_t i = 0; i < N; ++i) {
    for (int k = 0; k < 3; ++k) entries[i].xyz[k] = atoms[i][k + 1] * kAngstrom;
    entries[i].atomic_number = static_cast<int32_t>(atoms[i][0]);
    entries[i].frag_mult = 1;
    for (int k = 0; k < 32; ++k) entries[i].conn_index[k] = -1;
  }
  Molecule* built = mol_build_record(entries, N, N);
  for (int32_t i = 0; i < N; ++i) built->charge[i] = atoms[i][0];
  mol_write("Molecule", built);
  mem_release(entries);
  std::string library = source_tree_file(__FILE__, "/integrals/", "basis/cc-pvdz.bas");
  bas_read_basis_sets(library.c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr, nullptr, 137.0359895, 0, 0,
                      0, 0);
  intd_ao_integral_records("Molecule", "Basis", "QNN", nullptr, nullptr, 0, 1, 0, 1e-10);
  c.mol = mol_read(1, "Molecule");
  c.bas = bas_read(1, "Basis", c.mol);
  c.n = c.bas->nfunc;
  // a density that decays with the distance of the two functions' atoms
  std::vector<double> centre(c.n);
  c.D.assign(c.n * (c.n + 1) / 2, 0.0);
  unsigned x = 12345;
  std::vector<int32_t> atom_of(c.n);
  for (int32_t a = 0; a < N; ++a)
    for (int32_t f = c.bas->atom_function_offset[a]; f < c.bas->atom_function_offset[a + 1]; ++f) atom_of[f] = a;
  for (int64_t r = 0, k = 0; r < c.n; ++r)
    for (int64_t s = 0; s <= r; ++s, ++k) {
      x = x * 1664525u + 1013904223u;
      const double* p = c.mol->xyz + 3 * atom_of[r];
      const double* q = c.mol->xyz + 3 * atom_of[s];
      const double d2 = (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]);
      c.D[k] = 0.1 * (static_cast<double>(x >> 8) / 16777216.0 - 0.5) * std::exp(-0.3 * d2);
    }
  rec_write("Da", 0, c.D.data(), 8 * static_cast<int64_t>(c.D.size()));
  return c;
}

void BM_DirectCoulombExchangeBuild(benchmark::State& state) {
  system();
  int64_t blocks[2], integrals[2];
  for (auto _ : state)
    jk_direct_coulomb_exchange("Molecule", "Basis", "Da", "Db", "FJ", "FK", "FKb", "QNN", blocks, integrals, 1,
                               1e-10);
}
BENCHMARK(BM_DirectCoulombExchangeBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DirectExchange(benchmark::State& state) {
  system();
  for (auto _ : state) jk_exchange_direct_records("Molecule", "Basis", "Da", "K1", "QNN", nullptr, 1, 1.0, 1e-10);
}
BENCHMARK(BM_DirectExchange)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DirectExchangeThreeDensities(benchmark::State& state) {
  Caffeine& c = system();
  std::vector<double> three;
  for (int k = 0; k < 3; ++k) three.insert(three.end(), c.D.begin(), c.D.end());
  rec_write("D3", 0, three.data(), 8 * static_cast<int64_t>(three.size()));
  for (auto _ : state) jk_exchange_direct_records("Molecule", "Basis", "D3", "K3", "QNN", nullptr, 3, 1.0, 1e-10);
}
BENCHMARK(BM_DirectExchangeThreeDensities)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CoulombTypeMatrix(benchmark::State& state) {
  Caffeine& c = system();
  std::vector<double> J(c.D.size());
  for (auto _ : state) {
    std::fill(J.begin(), J.end(), 0.0);
    jk_coulomb_type_matrix(J.data(), c.D.data(), c.bas, 1, 1e-10);
  }
}
BENCHMARK(BM_CoulombTypeMatrix)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same from a density change: the density scaled down to 10^-arg, as
// the change between two late SCF iterations, screened by the change it
// meets at a tenth of the integral threshold.
void BM_CoulombTypeChangeMatrix(benchmark::State& state) {
  Caffeine& c = system();
  const double scale = std::pow(10.0, -static_cast<double>(state.range(0)));
  std::vector<double> change(c.D), J(c.D.size());
  for (double& x : change) x *= scale;
  for (auto _ : state) {
    std::fill(J.begin(), J.end(), 0.0);
    jk_coulomb_type_change_matrix(J.data(), change.data(), c.bas, 1, 1e-10, 1e-11);
  }
}
BENCHMARK(BM_CoulombTypeChangeMatrix)->Arg(2)->Arg(4)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);

// J and K of a density change in one integral-direct pass as a hybrid's
// builds from the change take them: the density scaled down to 10^-arg, at
// a tenth of the integral threshold, screened by J's norms plus 0.2 times
// K's (B3LYP); arg 0 screened by all six norms (as the HF SCF) beside it.
void BM_DirectCoulombExchangeHybridChange(benchmark::State& state) {
  Caffeine& c = system();
  const double scale = std::pow(10.0, -static_cast<double>(state.range(0)));
  std::vector<double> change(c.D);
  for (double& x : change) x *= scale;
  rec_write("dDa", 0, change.data(), 8 * static_cast<int64_t>(change.size()));
  const double weight = state.range(1) != 0 ? 0.2 : 1.0;
  int64_t blocks[2], integrals[2];
  for (auto _ : state)
    jk_direct_coulomb_exchange("Molecule", "Basis", "dDa", "Db", "FJ", "FK", "FKb", "QNN", blocks, integrals, 1,
                               1e-11, weight);
  state.counters["integrals"] = static_cast<double>(integrals[1]);
}
BENCHMARK(BM_DirectCoulombExchangeHybridChange)
    ->Args({2, 1})
    ->Args({2, 0})
    ->Args({4, 1})
    ->Args({4, 0})
    ->Args({6, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The exchange part of a hybrid's gradient (fraction 0.2): in the default
// arithmetic over the grouped quartets, under KELVANE_KERNELS=reference
// shell quartet by shell quartet.
void BM_ExchangeGradient(benchmark::State& state) {
  Caffeine& c = system();
  const std::vector<double> zero(3 * static_cast<size_t>(c.bas->natom), 0.0);
  for (auto _ : state) {
    rec_write("Gx", 0, zero.data(), 8 * static_cast<int64_t>(zero.size()));
    jk_exchange_gradient_records("Molecule", "Basis", "Da", "Db", "Gx", "QNN", nullptr, 1, 0.2, 1e-10);
  }
}
BENCHMARK(BM_ExchangeGradient)->Unit(benchmark::kMillisecond)->Iterations(1);

// Atoms 7 and 6 of caffeine are carbons 1.4 angstrom apart; group 0 of each
// is its 1s2s group, shells 0 and 1.
void BM_GroupQuartetCarbons(benchmark::State& state) {
  Caffeine& c = system();
  const ShellGroups g = jk_shell_groups(c.bas->blocks, c.bas->natom, kDirectGroupFunctions);
  const GroupPairLists ab = jk_group_pair_lists(g, c.bas->blocks, c.bas->xyz, 7, 6, 1e-12);
  const HermiteMemberRange all{4, 1, 0, 4};
  double out[16];
  for (auto _ : state) {
    eri_four_centre_hermite_groups(out, ab.lists[0], ab.lists[0], ab.counts[0], ab.counts[0], all, all, 1e-10);
    benchmark::DoNotOptimize(out);
  }
  mem_release(ab.base);
}
BENCHMARK(BM_GroupQuartetCarbons)->Unit(benchmark::kMicrosecond);

void BM_MemberQuartetsCarbons(benchmark::State& state) {
  Caffeine& c = system();
  const AtomPairLists ab = jk_atom_pair_lists(c.bas->blocks, c.bas->xyz, 7, 6, 1e-12, 0);
  double out[16];
  for (auto _ : state) {
    for (int m = 0; m < 4; ++m)
      for (int n = 0; n < 4; ++n)
        eri_four_centre_hermite(out + 4 * m + n, ab.list(n / 2, n % 2), ab.list(m / 2, m % 2),
                                ab.count(n / 2, n % 2), ab.count(m / 2, m % 2), 1, 1, 1e-10);
    benchmark::DoNotOptimize(out);
  }
  jk_release_atom_pair_lists(ab);
}
BENCHMARK(BM_MemberQuartetsCarbons)->Unit(benchmark::kMicrosecond);

// The group-pair lists of the atom pairs of caffeine's atoms O 0, N 2, C 6,
// C 7, H 14 and H 15 (at 1e-12), and the range of every member of list k of
// one of them with its sets.
struct GroupPair {
  GroupPairLists lists;
  int32_t A, B;
};
std::vector<GroupPair> six_atom_group_pairs(const Caffeine& c, const ShellGroups& g) {
  const int32_t atoms[6] = {0, 2, 6, 7, 14, 15};
  std::vector<GroupPair> pairs;
  for (int32_t a = 0; a < 6; ++a)
    for (int32_t b = 0; b <= a; ++b)
      pairs.push_back({jk_group_pair_lists(g, c.bas->blocks, c.bas->xyz, atoms[a], atoms[b], 1e-12), atoms[a],
                       atoms[b]});
  return pairs;
}
HermiteMemberRange all_members(const Caffeine& c, const DirectWork& w, const GroupPair& p, int32_t k) {
  const int32_t* first = c.bas->atom_shell_offset;
  const int32_t m0 = p.lists.member_first[k], m1 = p.lists.member_first[k + 1];
  const int32_t sets = w.sizes[first[p.A] + p.lists.member_a[m0]] * w.sizes[first[p.B] + p.lists.member_b[m0]];
  return HermiteMemberRange{m1 - m0, sets, 0, m1 - m0, p.lists.columns[k]};
}

// The grouped list passes of the atom pairs of caffeine's atoms O 0, N 2,
// C 6, C 7, H 14 and H 15 (every pair of their group-pair lists, all
// members taken, with the lists' record columns, as the integral-direct
// build runs them without the quartet screening): about 20 k passes, most
// of one to three outer records.
// Argument 0: at 1e-10; 2: at 1e-13 (the numbers the recorded figures use).
void BM_GroupListPasses(benchmark::State& state) {
  const double threshold = state.range(0) == 0 ? 1e-10 : 1e-13;
  Caffeine& c = system();
  const ShellGroups g = jk_shell_groups(c.bas->blocks, c.bas->natom, kDirectGroupFunctions);
  const DirectWork w = jk_direct_take_work(c.bas);
  const std::vector<GroupPair> pairs = six_atom_group_pairs(c, g);
  const auto members = [&](const GroupPair& p, int32_t k) { return all_members(c, w, p, k); };
  const auto lists_of = [&](const GroupPair& p) {
    return (g.atom_first[p.A + 1] - g.atom_first[p.A]) * p.lists.nb;
  };
  std::vector<double> out(1 << 18);
  int64_t passes = 0;
  for (auto _ : state) {
    passes = 0;
    for (size_t ab = 0; ab < pairs.size(); ++ab)
      for (size_t cd = 0; cd <= ab; ++cd)
        for (int32_t kab = 0; kab < lists_of(pairs[ab]); ++kab)
          for (int32_t kcd = 0; kcd < lists_of(pairs[cd]); ++kcd) {
            const int32_t nab = pairs[ab].lists.counts[kab], ncd = pairs[cd].lists.counts[kcd];
            if (nab == 0 || ncd == 0) continue;
            const PrimitivePair *bra = pairs[cd].lists.lists[kcd], *ket = pairs[ab].lists.lists[kab];
            const HermiteMemberRange br = members(pairs[cd], kcd), kr = members(pairs[ab], kab);
            eri_four_centre_hermite_groups(out.data(), bra, ket, ncd, nab, br, kr, threshold);
            ++passes;
          }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["passes"] = static_cast<double>(passes);
  mem_release(w.owners);  // with the lists taken after it
}
BENCHMARK(BM_GroupListPasses)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// The classes of the class rates: (l_a l_b | l_c l_d), l_a >= l_b, l_c >= l_d.
constexpr int kRateClasses[][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 0, 0}, {1, 1, 1, 0},
                                   {1, 1, 1, 1}, {2, 0, 0, 0}, {2, 0, 2, 0}, {2, 1, 1, 1}, {2, 1, 2, 1},
                                   {2, 2, 0, 0}, {2, 2, 1, 1}, {2, 2, 2, 1}, {2, 2, 2, 2}};

// The group quartets of one class among the lists of six_atom_group_pairs,
// taken whole
// (every member quartet, no screening: threshold 0), as the integral-direct
// build hands them to the passes; with the work they hold.
struct ClassQuartets {
  struct Quartet {
    const PrimitivePair *bra, *ket;
    int32_t nbra, nket;
    HermiteMemberRange bra_members, ket_members;
  };
  std::vector<Quartet> quartets;
  int64_t shell_quartets = 0, integrals = 0;
  // multiply-adds: the Hermite Coulomb tables (one step per entry of every
  // auxiliary order), the gathers (inner sets x outer terms x inner terms
  // per record pair) and the dots (outer sets x inner sets x outer terms
  // per outer record)
  double tables = 0, gathers = 0, dots = 0;
};

const ClassQuartets& class_quartets(int which) {
  static std::vector<ClassQuartets> made;
  if (!made.empty()) return made[which];
  Caffeine& c = system();
  static const ShellGroups g = jk_shell_groups(c.bas->blocks, c.bas->natom, kDirectGroupFunctions);
  const DirectWork w = jk_direct_take_work(c.bas);
  // kept to the end of the run (the quartets point into them)
  static const std::vector<GroupPair> pairs = six_atom_group_pairs(c, g);
  made.resize(std::size(kRateClasses));
  for (size_t ab = 0; ab < pairs.size(); ++ab)
    for (size_t cd = 0; cd <= ab; ++cd) {
      const GroupPair &P = pairs[ab], &Q = pairs[cd];
      const int32_t nkab = (g.atom_first[P.A + 1] - g.atom_first[P.A]) * P.lists.nb;
      const int32_t nkcd = (g.atom_first[Q.A + 1] - g.atom_first[Q.A]) * Q.lists.nb;
      for (int32_t kab = 0; kab < nkab; ++kab)
        for (int32_t kcd = 0; kcd < nkcd; ++kcd) {
          const int32_t nab = P.lists.counts[kab], ncd = Q.lists.counts[kcd];
          if (nab == 0 || ncd == 0) continue;
          const auto ls = [&](const GroupPair& X, int32_t k, int* l) {
            const int32_t la = g.l[g.atom_first[X.A] + k / X.lists.nb], lb = g.l[g.atom_first[X.B] + k % X.lists.nb];
            l[0] = std::max(la, lb);
            l[1] = std::min(la, lb);
          };
          int lab[2], lcd[2];
          ls(P, kab, lab);
          ls(Q, kcd, lcd);
          for (size_t k = 0; k < std::size(kRateClasses); ++k) {
            const int* L = kRateClasses[k];
            const bool straight = lab[0] == L[0] && lab[1] == L[1] && lcd[0] == L[2] && lcd[1] == L[3];
            const bool swapped = lcd[0] == L[0] && lcd[1] == L[1] && lab[0] == L[2] && lab[1] == L[3];
            if (!straight && !swapped) continue;
            ClassQuartets& q = made[k];
            const HermiteMemberRange br = all_members(c, w, Q, kcd), kr = all_members(c, w, P, kab);
            q.quartets.push_back({Q.lists.lists[kcd], P.lists.lists[kab], ncd, nab, br, kr});
            q.shell_quartets += static_cast<int64_t>(br.members) * kr.members;
            q.integrals += static_cast<int64_t>(br.members) * br.sets * kr.members * kr.sets;
            // the outer list is the one of fewer records (the bra on a tie)
            const bool bra_outer = ncd <= nab;
            const int Lb = lcd[0] + lcd[1], Lk = lab[0] + lab[1];
            const int Lo = bra_outer ? Lb : Lk, Li = bra_outer ? Lk : Lb;
            const double outer_sets = (bra_outer ? br : kr).members * (bra_outer ? br : kr).sets;
            const double inner_sets = (bra_outer ? kr : br).members * (bra_outer ? kr : br).sets;
            const double records = static_cast<double>(nab) * ncd;
            double table = 0;
            for (int n = 0; n <= Lo + Li; ++n) table += prim_hermite_length(Lo + Li - n);
            q.tables += records * table;
            q.gathers += records * inner_sets * prim_hermite_length(Lo) * prim_hermite_length(Li);
            q.dots += (bra_outer ? ncd : nab) * outer_sets * inner_sets * prim_hermite_length(Lo);
          }
        }
    }
  return made[which];
}

// Each class's rate: contracted shell quartets and multiply-adds (as
// ClassQuartets counts them) per second of the grouped passes, to be read
// beside BM_CorePeakMultiplyAdds (the core's peak, same run).
void BM_ClassRates(benchmark::State& state) {
  const ClassQuartets& q = class_quartets(static_cast<int>(state.range(0)));
  const int* L = kRateClasses[state.range(0)];
  const char* name = "spdf";
  state.SetLabel(std::string("(") + name[L[0]] + name[L[1]] + "|" + name[L[2]] + name[L[3]] + ")");
  std::vector<double> out(1 << 18);
  for (auto _ : state) {
    for (const ClassQuartets::Quartet& k : q.quartets)
      eri_four_centre_hermite_groups(out.data(), k.bra, k.ket, k.nbra, k.nket, k.bra_members, k.ket_members, 0.0);
    benchmark::DoNotOptimize(out.data());
  }
  using benchmark::Counter;
  state.counters["quartets/s"] = Counter(static_cast<double>(q.shell_quartets), Counter::kIsIterationInvariantRate);
  state.counters["integrals/s"] = Counter(static_cast<double>(q.integrals), Counter::kIsIterationInvariantRate);
  state.counters["Gmadd/s"] =
      Counter((q.tables + q.gathers + q.dots) * 1e-9, Counter::kIsIterationInvariantRate);
  state.counters["gather_share"] = q.gathers / (q.tables + q.gathers + q.dots);
}
BENCHMARK(BM_ClassRates)->DenseRange(0, static_cast<int>(std::size(kRateClasses)) - 1)->Unit(benchmark::kMicrosecond);

// The core's peak of fused multiply-adds: twelve independent chains of
// four-lane (range 1, AVX2 and FMA) or eight-lane (range 2, AVX-512) vectors
// (KELVANE_VECTORS=avx2 leaves out the second); G multiply-adds per second.
constexpr int kPeakChains = 12, kPeakSteps = 1 << 14;
void peak_counter(benchmark::State& state, int lanes) {
  state.counters["Gmadd/s"] = benchmark::Counter(1e-9 * kPeakChains * kPeakSteps * lanes,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
[[gnu::target("avx2,fma")]] void peak_avx2(benchmark::State& state) {
  __m256d acc[kPeakChains];
  const __m256d x = _mm256_set1_pd(0.999999), y = _mm256_set1_pd(1e-7);
  for (auto _ : state) {
    for (int k = 0; k < kPeakChains; ++k) acc[k] = _mm256_set1_pd(1.0 + k);
    for (int s = 0; s < kPeakSteps; ++s)
#pragma GCC unroll 12
      for (int k = 0; k < kPeakChains; ++k) acc[k] = _mm256_fmadd_pd(acc[k], x, y);
    benchmark::DoNotOptimize(acc);
  }
  peak_counter(state, 4);
}
[[gnu::target("avx512f")]] void peak_avx512(benchmark::State& state) {
  __m512d acc[kPeakChains];
  const __m512d x = _mm512_set1_pd(0.999999), y = _mm512_set1_pd(1e-7);
  for (auto _ : state) {
    for (int k = 0; k < kPeakChains; ++k) acc[k] = _mm512_set1_pd(1.0 + k);
    for (int s = 0; s < kPeakSteps; ++s)
#pragma GCC unroll 12
      for (int k = 0; k < kPeakChains; ++k) acc[k] = _mm512_fmadd_pd(acc[k], x, y);
    benchmark::DoNotOptimize(acc);
  }
  peak_counter(state, 8);
}
void BM_CorePeakMultiplyAdds(benchmark::State& state) {
  __builtin_cpu_init();
  if (state.range(0) == 1 && RT_CPU_SUPPORTS("avx2") && RT_CPU_SUPPORTS("fma")) return peak_avx2(state);
  if (state.range(0) == 2 && RT_CPU_SUPPORTS("avx512f")) return peak_avx512(state);
  state.SkipWithError("the processor (or KELVANE_VECTORS) has no such form");
}
BENCHMARK(BM_CorePeakMultiplyAdds)->Arg(1)->Arg(2);

}  // namespace
}  // namespace kelvane
