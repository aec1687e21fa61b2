// Speed of the polarisable MM model: single kernels, the neighbour-list term
// families at order 1 (what one node does for theory "MM") at 10^3, 10^4 and
// 10^5 atoms with about 30 neighbours per atom, the all-pairs dispersion sum
// (pairs per second), and the serial MM_1 gradient and Hessian at 100 to 400
// atoms. Structures: water molecules on a jittered cubic lattice at liquid
// density.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "mm/mm0_topology.h"
#include "mm/mm_data.h"
#include "mm/mm_engine.h"
#include "mm/mm_kernels.h"
#include "mm/mm_terms.h"
#include "molecule/cell_lists.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

// The comma expression calls mem_hook and then yields true, so the pool is set up by the
// initialiser of a function-local static: once per process, however many models are read.
// read_model calls this before it parses, so each model has the pool in place.
void ensure_pool() { static bool pool = (mem_hook(nullptr, int64_t{1} << 28, 0), true); (void)pool; }

// Besides being the base model, this text is a template: the other models insert their groups in
// front of the literal markers "eb {" and "cb {". Renaming or respacing either marker makes find
// return npos, and insert then throws std::out_of_range.
const char* kModel = R"($mmdata
ta
  1 H
  8 O
ea { e }
 H -0.5
 O -75.0
fa { s ap op ae ce r0 }
 H 1.0 1.2 0.4 1.5 0.8 6.0
 O 2.0 0.9 0.6 1.1 1.3 6.0
qa { cq q a b c6 u1 u2 u3 m6 }
 H 1.0 0.1 1.8 0.3 2.5 0.2 0.9 0.1 1
 O 6.0 -0.2 1.4 -0.2 4.0 -0.3 0.7 0.2 2
eb { b0 b1 b2 a o ce ae mv m }
 O 1 H 0.2 0.5 -0.1 1.1 0.3 0.7 0.9 1 7
 H 0 H 0.3 -0.2 0.05 0.8 0.0 0.6 1.2 1 5
 O 0 H 0.1 0.2 0.3 0.0 0.0 0.5 1.0 1 4
 O 0 O 0.1 0.2 0.3 0.0 0.0 0.5 1.0 1 -1
qb { qb q a o hi hj g k }
 O 1 H 0.05 0.3 1.2 1.9 0.2 0.1 0.05 1
 H 0 H 0.02 0.0 1.0 2.4 0.15 0.15 0.0 2
 O 0 H -0.01 0.2 0.8 2.6 0.1 0.3 0.02 3
sb { a o b k }
 O 1 H 1.3 1.8 0 1
ub { c c2 a o k }
 O 1 H 0.4 0.3 1.2 1.9 0
 H 1 O -0.3 -0.2 0.9 1.8 0
 H 0 H 0.25 0.1 1.0 2.5 0
cb { a o m }
 O 1 H 1.0 1.8 2
 H 1 O 0.0 0.0 0
ec { c0 c1 c2 c3 m }
 H 1 O 1 H 0.3 -0.4 0.2 0.1 0
$end
)";

// The group reader takes a FILE*, so the text goes through a temporary file. Callers keep the
// returned pointer in a static and never free it.
MmData* read_model(const std::string& text) {
  ensure_pool();
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  // Needed twice over: reading has to start at the beginning, and C requires a repositioning call
  // between writing and reading on the same stream.
  std::rewind(f);
  MmData* m = mm_read_mmdata_group(f, "mmdata");
  // The index tables may come with a new address, so the returned pointer replaces the old one and
  // is the one handed out.
  m = mm_build_index_tables(m);
  std::fclose(f);
  return m;
}

// The model with permanent multipoles: orders 2 (O) and 1 (H), "pb" and "vb"
// rows along the bonds.
MmData* multipole_model() {
  // The static initialised by a lambda parses the text on the first call; later calls return the
  // same pointer, so benchmark runs share one model and pay for parsing once, before their timing
  // loop.
  static MmData* d = [] {
    std::string text(kModel);
    text.insert(text.find("eb {"), "pa { a1 a2 a3 a10 a1l v1 v2 v3 h b L L1 nh }\n H 1.5 1.2 1.0 0 0 0.8 0.6 0.5 0 0 1 0 0\n"
                                   " O 1.3 1.1 0.9 0 0 0.7 0.5 0.4 0 0 2 0 0\n");
    // This position is searched after the first insertion, because "pa" has already moved
    // everything behind it. An offset taken from kModel would be too small.
    text.insert(text.find("cb {"), "pb { c1 c2 c3 c1s c2s c3s a o k }\n O 1 H 0.05 0.02 0.01 0.01 -0.02 0.005 1.1 1.8 2\n"
                                   " H 1 O -0.04 0 0 0.02 0 0 0 0 1\nvb { c1 c2 c3 a o k }\n O 1 H 0.03 0.01 0.004 1.0 1.8 2\n");
    return read_model(text);
  }();
  return d;
}

// Permanent multipoles of the multipole model and induced dipoles on every
// atom (charge-dependent polarisabilities).
MmData* induced_model() {
  // The "pb" and "vb" rows equal those of multipole_model. The "pa" rows differ: a10, a1l, h, L1
  // and nh, which are zero there, are non-zero here, while L stays 1 for H and 2 for O.
  static MmData* d = [] {
    std::string text(kModel);
    text.insert(text.find("eb {"), "pa { a1 a2 a3 a10 a1l v1 v2 v3 h b L L1 nh }\n H 1.5 1.2 1.0 1.7 1.3 0.8 0.6 0.5 4.5 0 1 1 1\n"
                                   " O 1.3 1.1 0.9 1.2 1.6 0.7 0.5 0.4 7.5 1.5 2 1 2\n");
    text.insert(text.find("cb {"), "pb { c1 c2 c3 c1s c2s c3s a o k }\n O 1 H 0.05 0.02 0.01 0.01 -0.02 0.005 1.1 1.8 2\n"
                                   " H 1 O -0.04 0 0 0.02 0 0 0 0 1\nvb { c1 c2 c3 a o k }\n O 1 H 0.03 0.01 0.004 1.0 1.8 2\n");
    return read_model(text);
  }();
  return d;
}

// Dipoles on O only (a third of the atoms), no induced dipoles.
MmData* dipole_model() {
  // "pa" and "pb" have a row for O and none for H, and there is no "vb" group. L is 1 for O here,
  // against 2 in the other two extended models.
  static MmData* d = [] {
    std::string text(kModel);
    text.insert(text.find("eb {"), "pa { a1 a2 a3 a10 a1l v1 v2 v3 h b L L1 nh }\n"
                                   " O 1.3 1.1 0.9 0 0 0.7 0.5 0.4 0 0 1 0 0\n");
    text.insert(text.find("cb {"), "pb { c1 c2 c3 c1s c2s c3s a o k }\n O 1 H 0.05 0.02 0.01 0.01 -0.02 0.005 1.1 1.8 2\n");
    return read_model(text);
  }();
  return d;
}

MmData* model() {
  static MmData* d = read_model(kModel);
  return d;
}

// Water molecules (O, H, H) on a jittered lattice, 3.1 bohr apart (about 0.1
// atoms per cubic bohr), with the connection table (4 slots) and lists.
struct System {
  // Flat per-atom arrays: 3 coordinates, 32 type characters and 4 bond slots per atom. The offset
  // and partner vectors stay empty when water_box is called without lists. lists() returns raw
  // pointers into the vectors, so the System must outlive the result and its vectors must not be
  // resized meanwhile.
  int32_t n;
  std::vector<double> x;
  std::vector<int32_t> z, groups, partners, values;
  std::vector<char> types;
  std::vector<int32_t> bond_offsets, bond_partners, bond_positions, pair_offsets, pair_partners;
  MmNeighbours lists() const {
    return {bond_offsets.data(), bond_partners.data(), bond_positions.data(), pair_offsets.data(),
            pair_partners.data()};
  }
};

System water_box(int32_t molecules, bool with_lists = true) {
  System s;
  s.n = 3 * molecules;
  // Smallest cube that holds the molecules: 333 give a cube root of 6.93, hence side 7 with 343
  // sites, of which the last 10 stay empty.
  const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(molecules))));
  // The fixed seed gives the same structure on every call, so variants timed at one size see
  // identical coordinates. Draws inside a braced list are evaluated left to right, so reordering
  // these expressions changes the structure.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-0.3, 0.3);
  // A molecule's cell has the volume of three cubes of edge 3.1: a is about 4.47 bohr and a^3
  // about 89.4 cubic bohr.
  const double a = 3.1 * std::cbrt(3.0);
  for (int m = 0; m < molecules; ++m) {
    // Site indices run fastest along x. With side 7, molecule 60 sits at (60 % 7, 8 % 7, 60 / 49)
    // = (4, 1, 1).
    const double o[3] = {a * (m % side) + u(rng), a * ((m / side) % side) + u(rng), a * (m / (side * side)) + u(rng)};
    // Without the jitter the O-H distance is sqrt(1.45^2 + 1.1^2), about 1.82 bohr. The offsets
    // start from the already shifted oxygen, so the jitter of the lattice site cannot stretch a
    // bond.
    const double h1[3] = {o[0] + 1.45, o[1] + 1.1 + u(rng), o[2] + u(rng)};
    const double h2[3] = {o[0] - 1.45, o[1] + 1.1 + u(rng), o[2] + u(rng)};
    for (const double* p : {o, h1, h2})
      for (int k = 0; k < 3; ++k) s.x.push_back(p[k]);
    s.z.insert(s.z.end(), {8, 1, 1});
    // Indices in the row order of the "ta" table, H first and O second. The list-based terms take
    // these, whereas the full engines are given z and types.
    s.groups.insert(s.groups.end(), {1, 0, 0});
  }
  // Zero filling leaves every one-letter name terminated within its 32 characters.
  s.types.assign(32 * static_cast<size_t>(s.n), '\0');
  s.partners.assign(4 * static_cast<size_t>(s.n), -1);
  s.values.assign(4 * static_cast<size_t>(s.n), 0);
  for (int m = 0; m < molecules; ++m) {
    const int O = 3 * m;
    s.types[32 * O] = 'O';
    s.types[32 * (O + 1)] = 'H';
    s.types[32 * (O + 2)] = 'H';
    // Each bond is entered from both ends. Molecule 2 has O = 6, so slots 24 and 25 hold 7 and 8,
    // and slots 28 and 32 hold 6; the untouched slots keep -1.
    s.partners[4 * O] = O + 1, s.partners[4 * O + 1] = O + 2;
    s.partners[4 * (O + 1)] = O, s.partners[4 * (O + 2)] = O;
    s.values[4 * O] = s.values[4 * O + 1] = s.values[4 * (O + 1)] = s.values[4 * (O + 2)] = 1;
  }
  if (!with_lists) return s;
  MmData* d = model();
  const int32_t n = s.n;
  // Two passes: with null outputs the call just returns the entry count, which sizes the arrays
  // that the second call fills. The pair lists below are built the same way.
  const int32_t bonds = mm0_build_bond_csr(nullptr, nullptr, nullptr, nullptr, s.partners.data(), s.values.data(), 4, n);
  s.bond_offsets.assign(n + 1, 0);
  s.bond_partners.assign(bonds, 0);
  s.bond_positions.assign(bonds, 0);
  mm0_build_bond_csr(s.bond_partners.data(), s.bond_positions.data(), s.bond_offsets.data(), nullptr, s.partners.data(),
                     s.values.data(), 4, n);
  // Works on the filled bond arrays and the model, so it has to follow the second pass.
  mm_match_bond_rows(s.bond_positions.data(), s.bond_partners.data(), s.bond_offsets.data(), s.groups.data(), d, n);
  std::vector<double> radii(n, 3.0);
  s.pair_offsets.assign(n + 1, 0);
  const int32_t pairs = mm_build_pair_lists(nullptr, s.pair_offsets.data(), s.x.data(), radii.data(), n, 0);
  s.pair_partners.assign(pairs, 0);
  mm_build_pair_lists(s.pair_partners.data(), s.pair_offsets.data(), s.x.data(), radii.data(), n, 0);
  // Comes last because it needs finished pair lists. Take the pair count from pair_offsets[n]
  // afterwards, not from the size of pair_partners.
  mm0_exclude_from_csr(s.pair_partners.data(), s.pair_offsets.data(), s.partners.data(), 4, n);
  return s;
}

// ----------------------------------------------------------------- kernels
void BM_KernelShieldedCoulomb(benchmark::State& state) {
  const double A[3] = {0.1, 0.2, 0.3}, B[3] = {1.4, -0.9, 1.7};
  double out[kMmPairBlock];
  const int32_t order = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    mm_kernel_shielded_coulomb(out, A, B, -0.5, 1.3, 6.0, 1, order);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_KernelShieldedCoulomb)->Arg(1)->Arg(2);

void BM_KernelAngleRadial(benchmark::State& state) {
  const double A[3] = {1.8, 0.1, 0.2}, B[3] = {-0.5, 1.7, -0.1}, C[3] = {0.0, 0.0, 0.0}, c[4] = {0.3, -0.4, 0.2, 0.1};
  double out[kMmAngleBlock];
  const int32_t order = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    mm_kernel_angle_radial(out, A, B, C, c, 1.0, 0.8, 1.8, 1.7, 5.0, 5.0, 2, 2, order);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_KernelAngleRadial)->Arg(1)->Arg(2);

void BM_KernelDampedMultipole(benchmark::State& state) {
  const double A[3] = {0.1, 0.2, 0.3}, B[3] = {1.4, -0.9, 1.7};
  double out[10 * 35];
  const int32_t order = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    mm_damped_multipole_interaction(out, A, B, 1.2, 0.0, 6.0, 1, 2, 1, order);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_KernelDampedMultipole)->Arg(1)->Arg(2);

// -------------------------------------------------- list terms at order 1
// One node's share of the list-based terms of theory "MM": pair and angle
// terms, coordination sums and their back-propagation, charge increments,
// potential shifts and the charge and dispersion neighbour corrections.
void BM_ListTermsGradient(benchmark::State& state) {
  const System s = water_box(static_cast<int32_t>(state.range(0)) / 3);
  MmData* d = model();
  const MmNeighbours L = s.lists();
  const int32_t n = s.n;
  std::vector<double> g(3 * static_cast<size_t>(n)), q(n), w(n, 0.1), V(n), K(n), phi(n), x(n);
  const std::vector<int32_t> offsets(n, 0);
  for (auto _ : state) {
    double e = 0.0;
    // The terms below share e and g, so both start from zero in each iteration; the fills are part
    // of the measured time.
    std::fill(g.begin(), g.end(), 0.0);
    mm_eval_pair_terms(&e, g.data(), nullptr, s.x.data(), s.groups.data(), L, d, n);
    mm_eval_angle_terms(&e, g.data(), nullptr, s.x.data(), s.groups.data(), L, d, n);
    mm_eval_coordination_parallel(K.data(), nullptr, nullptr, s.x.data(), s.groups.data(), L, d, n, 1, 0);
    mm_eval_coordination_parallel(nullptr, w.data(), g.data(), s.x.data(), s.groups.data(), L, d, n, 1, 0);
    // Forward pass: it produces the charges q that the shifts, the corrections and x below read.
    // The same routine runs in reverse at the end, taking V and writing to g, so it must stay
    // behind the calls that fill V.
    mm_eval_charge_increments_parallel(q.data(), nullptr, nullptr, s.x.data(), s.groups.data(), offsets.data(), L, d, n, 1, 0);
    std::fill(phi.begin(), phi.end(), 0.0);
    mm_eval_potential_shifts_parallel(phi.data(), g.data(), q.data(), s.x.data(), s.groups.data(), L, d, n, 1, 0);
    std::fill(V.begin(), V.end(), 0.0);
    mm_eval_charge_corrections_parallel(V.data(), g.data(), q.data(), s.x.data(), s.groups.data(), L, d, n, 1, 0);
    for (int32_t i = 0; i < n; ++i) x[i] = 0.3 * q[i];
    mm_eval_dispersion_corrections_parallel(V.data(), g.data(), x.data(), s.x.data(), s.groups.data(), L, d, n, 1, 0);
    mm_eval_charge_increments_parallel(nullptr, V.data(), g.data(), s.x.data(), s.groups.data(), offsets.data(), L, d, n, 1, 0);
    benchmark::DoNotOptimize(e);
    benchmark::DoNotOptimize(g.data());
  }
  state.counters["neighbours"] = static_cast<double>(s.pair_offsets[n] + s.bond_offsets[n]) / n;
  // The rate is n * 1e-6 * iterations / time, and kInvert turns it into microseconds per atom: 999
  // atoms at 2 ms per iteration show about 2.0.
  state.counters["us/atom"] = benchmark::Counter(static_cast<double>(n) * 1e-6,
                                                 benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListTermsGradient)->Arg(999)->Arg(9999)->Arg(99999)->Unit(benchmark::kMillisecond);

// The bare r^-6 sum over all pairs: quadratic, reported as pairs per second.
void BM_DispersionAllPairs(benchmark::State& state) {
  const System s = water_box(static_cast<int32_t>(state.range(0)) / 3, false);
  const int32_t n = s.n;
  std::vector<double> V(n), g(3 * static_cast<size_t>(n)), x(n);
  for (int32_t i = 0; i < n; ++i) x[i] = 0.1 + 0.01 * (i % 7);
  for (auto _ : state) {
    mm_eval_dispersion_all_pairs_parallel(V.data(), g.data(), x.data(), s.x.data(), n, 1, 0);
    benchmark::DoNotOptimize(V.data());
  }
  state.counters["pairs/s"] = benchmark::Counter(0.5 * n * (n - 1.0), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DispersionAllPairs)->Arg(999)->Arg(9999)->Unit(benchmark::kMillisecond);

// The bare Cartesian multipole sum over all pairs with the orders of the
// induced model's first pass (O: fields 3, quadrupoles; H: fields 2,
// dipoles): plain walk (0) and the batched eight-lane walk (1).
void BM_MultipoleFieldsAllPairs(benchmark::State& state) {
  const System s = water_box(static_cast<int32_t>(state.range(0)) / 3, false);
  const int32_t n = s.n;
  std::vector<int32_t> fo(n), mo(n), owner(n, 0);
  for (int32_t i = 0; i < n; ++i) {
    fo[i] = s.z[i] == 8 ? 3 : 2;
    mo[i] = s.z[i] == 8 ? 2 : 1;
  }
  std::vector<double> F(mm_count_cartesian_components(nullptr, fo.data(), n));
  std::vector<double> M(mm_count_cartesian_components(nullptr, mo.data(), n));
  // Deterministic values of varying sign, bounded by 0.1, so both walks work on the same input.
  for (size_t k = 0; k < M.size(); ++k) M[k] = 0.1 * std::sin(0.3 + 0.7 * k);
  for (auto _ : state) {
    (state.range(1) ? mm_eval_multipole_fields_batched : mm_eval_multipole_fields_parallel)(
        F.data(), M.data(), s.x.data(), fo.data(), mo.data(), owner.data(), n, 0);
    benchmark::DoNotOptimize(F.data());
  }
  state.counters["pairs/s"] = benchmark::Counter(0.5 * n * (n - 1.0), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MultipoleFieldsAllPairs)
    ->Args({999, 0})->Args({999, 1})->Args({9999, 0})->Args({9999, 1})
    ->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ MM_1 engine
void serial_engine(benchmark::State& state, MmData* d) {
  const System s = water_box(static_cast<int32_t>(state.range(0)) / 3, false);
  const int32_t n = s.n;
  const bool hessian = state.range(1) != 0;
  const int64_t n3 = 3 * static_cast<int64_t>(n);
  // The Hessian is a packed lower triangle: 99 atoms give n3 = 297 and 297 * 298 / 2 = 44253
  // elements. Without it, h and dx are empty and the engine receives null pointers in their place.
  std::vector<double> g(n3), h(hessian ? n3 * (n3 + 1) / 2 : 0), dx(hessian ? 9 * n : 0);
  const double field[3] = {0.0, 0.0, 0.0};
  for (auto _ : state) {
    double e = 0.0, dipole[3];
    mm_evaluate_serial(&e, dipole, g.data(), nullptr, hessian ? dx.data() : nullptr, hessian ? h.data() : nullptr, field,
                       s.x.data(), s.z.data(), s.types.data(), s.partners.data(), s.values.data(), d, 4, n, 0);
    benchmark::DoNotOptimize(e);
  }
}
void BM_SerialEngine(benchmark::State& state) { serial_engine(state, model()); }
// The same with permanent multipoles (8 components on O, 3 on H).
void BM_SerialEngineMultipoles(benchmark::State& state) { serial_engine(state, multipole_model()); }
// The first number is the atom count, a multiple of 3 so that whole molecules reproduce it; the
// second switches the Hessian on.
BENCHMARK(BM_SerialEngine)
    ->Args({99, 0})->Args({201, 0})->Args({399, 0})
    ->Args({99, 1})->Args({201, 1})->Args({399, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerialEngineMultipoles)
    ->Args({99, 0})->Args({201, 0})->Args({399, 0})
    ->Args({99, 1})->Args({201, 1})->Args({399, 1})
    ->Unit(benchmark::kMillisecond);
// With induced dipoles on every atom as well.
void BM_SerialEngineInduced(benchmark::State& state) { serial_engine(state, induced_model()); }
BENCHMARK(BM_SerialEngineInduced)
    ->Args({99, 0})->Args({201, 0})->Args({399, 0})
    ->Args({99, 1})->Args({201, 1})->Args({399, 1})
    ->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------- MM engine
// Theory "MM" on one node: energy and gradient with the all-pairs sums.
// Model 0: charges; 1: dipoles on a third of the atoms (O); 2: dipoles on
// H, quadrupoles on O and induced dipoles on every atom.
void BM_ParallelEngine(benchmark::State& state) {
  const System s = water_box(static_cast<int32_t>(state.range(0)) / 3, false);
  const int32_t n = s.n;
  // Filling this array builds all three models whichever one is selected, but ahead of the timing
  // loop and just once per process.
  MmData* models[3] = {model(), dipole_model(), induced_model()};
  MmData* d = models[state.range(1)];
  std::vector<double> g(3 * static_cast<size_t>(n));
  for (auto _ : state) {
    double e = 0.0, dipole[3];
    mm_evaluate_parallel(&e, dipole, g.data(), s.x.data(), s.z.data(), s.types.data(), s.partners.data(),
                         s.values.data(), d, 4, n);
    benchmark::DoNotOptimize(e);
  }
  // Time of the whole evaluation divided over n(n-1)/2 pairs, 498501 for 999 atoms, so bonded
  // terms and any charge or dipole solution count towards it too.
  state.counters["pairs/s"] = benchmark::Counter(0.5 * n * (n - 1.0), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ParallelEngine)
    ->Args({999, 0})->Args({999, 1})->Args({999, 2})
    ->Args({9999, 0})->Args({9999, 1})->Args({9999, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace
