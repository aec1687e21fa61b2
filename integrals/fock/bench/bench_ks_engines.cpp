// Timing of the four-index Kohn-Sham engines on caffeine in cc-pVDZ (the
// molecule of the direct Hartree-Fock benchmark), one build each: the
// integral-direct Coulomb-exchange build of the Hartree-Fock code, the
// direct exact exchange alone, and the Coulomb matrix from pair densities.
// The density is a fixed pseudo-random symmetric matrix of modest size, the
// same for all three. Then the 1s2s x 1s2s group quartet of two of its
// carbons: one grouped pass against the sixteen member quartets one by one.
#include <benchmark/benchmark.h>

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
  const int32_t atoms[6] = {0, 2, 6, 7, 14, 15};
  struct Pair {
    GroupPairLists lists;
    int32_t A, B;
  };
  std::vector<Pair> pairs;
  for (int32_t a = 0; a < 6; ++a)
    for (int32_t b = 0; b <= a; ++b)
      pairs.push_back({jk_group_pair_lists(g, c.bas->blocks, c.bas->xyz, atoms[a], atoms[b], 1e-12), atoms[a],
                       atoms[b]});
  const int32_t* first = c.bas->atom_shell_offset;
  // the members of list k of a pair: their number and sets
  const auto members = [&](const Pair& p, int32_t k) {
    const int32_t m0 = p.lists.member_first[k], m1 = p.lists.member_first[k + 1];
    const int32_t sets = w.sizes[first[p.A] + p.lists.member_a[m0]] * w.sizes[first[p.B] + p.lists.member_b[m0]];
    return HermiteMemberRange{m1 - m0, sets, 0, m1 - m0, p.lists.columns[k]};
  };
  const auto lists_of = [&](const Pair& p) {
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

}  // namespace
}  // namespace kelvane
