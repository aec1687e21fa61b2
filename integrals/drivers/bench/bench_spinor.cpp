// Two-component spinor one-electron matrices and gradients of a water
// trimer with a four-component cc-pVDZ-like basis (s, p, d on O; s, p on
// H; j = l + 1/2 contractions distinct), against the scalar-relativistic
// attraction matrix for scale.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "integrals/drivers/dirac_one_electron.h"
#include "integrals/drivers/spinor_one_electron.h"
#include "molecule/basis.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

constexpr const char* kLibrary =
    "$basis\n1 3\n0 2\n 13.01 0.0197 0.0197\n 1.962 0.138 0.138\n0 1\n 0.122 1.0 1.0\n"
    "1 1\n 0.727 1.0 1.0 1.0 0.9\n"
    "8 4\n0 3\n 1469.0 0.00077 0.00077\n 50.26 0.0297 0.0297\n 4.581 0.283 0.283\n0 1\n 0.3 1.0 1.0\n"
    "1 2\n 5.0 0.1 0.1 0.11 0.12\n 0.6 0.5 0.5 0.5 0.45\n2 1\n 1.185 1.0 1.0 1.0 0.9\n$end\n";

struct Trimer {
  Molecule* mol = nullptr;
  Basis* basis = nullptr;
  std::vector<double> D;  // a Hermitian spinor matrix
  // Both are lengths in doubles. pk holds a packed complex triangle over 2 nfunc spinors, np a
  // packed real triangle over nfunc functions: nfunc = 3 gives 21 complex elements, so pk = 42,
  // and np = 6.
  int64_t pk = 0, np = 0;
};

// The first call builds everything and later calls return at the test on mol, so the benchmarks
// share one trimer and one density. Memory and record store are set up before anything is taken or
// written, and the molecule record is written before the basis reader is given its name.
Trimer& trimer() {
  static Trimer t;
  if (t.mol) return t;
  mem_hook(nullptr, int64_t{1} << 30, 0);
  rec_open_store("/tmp", -2048);
  const std::vector<std::array<double, 4>> atoms = {
      {8, 0.00, 0.00, 0.00},  {1, 1.43, 1.11, 0.00},  {1, -1.43, 1.11, 0.00},
      {8, 5.20, 0.40, 0.30},  {1, 6.60, 1.50, 0.20},  {1, 5.60, -1.30, 0.60},
      {8, 2.40, 4.80, -0.50}, {1, 2.90, 6.50, -0.20}, {1, 0.60, 4.90, -0.70}};
  const int32_t n = static_cast<int32_t>(atoms.size());
  auto* in = mem_take<MoleculeInputAtom>(n);
  std::memset(in, 0, sizeof(MoleculeInputAtom) * n);
  for (int32_t i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) in[i].xyz[k] = atoms[i][1 + k];
    in[i].atomic_number = static_cast<int32_t>(atoms[i][0]);
    in[i].frag_mult = 1;
    for (int k = 0; k < 32; ++k) in[i].conn_index[k] = -1;
  }
  Molecule* built = mol_build_record(in, n, n);
  // The attraction integrals take the nuclear charges from this array, not from atomic_number.
  for (int32_t i = 0; i < n; ++i) built->charge[i] = atoms[i][0];
  mol_write("Molecule", built);
  mem_release(in);
  const std::string path = "/tmp/kelvane_bench_spinor.bas";
  std::FILE* f = std::fopen(path.c_str(), "w");
  std::fputs("Kelvane basis library\n\n", f);
  std::fputs(kLibrary, f);
  std::fclose(f);
  bas_read_basis_sets(path.c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr, nullptr, 137.0359895, 2, 0, 0,
                      0);
  t.mol = mol_read(1, "Molecule");
  t.basis = bas_read(1, "Basis", t.mol);
  const int64_t m = 2 * static_cast<int64_t>(t.basis->nfunc);
  t.pk = m * (m + 1);
  t.np = static_cast<int64_t>(t.basis->nfunc) * (t.basis->nfunc + 1) / 2;
  t.D.resize(t.pk);
  unsigned x = 7;
  for (double& v : t.D) {
    x = x * 1664525u + 1013904223u;
    // The shift leaves 24 bits, so the quotient lies in [0, 1) and v in [-0.005, 0.005). Unsigned
    // wraparound and the fixed seed give the same density in each run.
    v = (static_cast<double>(x >> 8) / 16777216.0 - 0.5) * 1e-2;
  }
  // A Hermitian matrix has a real diagonal, so its imaginary parts are cleared. For r = 2 the
  // packed element is 3 + 2 = 5, stored in doubles 10 and 11, and 11 is set to zero.
  for (int64_t r = 0; r < m; ++r) t.D[2 * (r * (r + 1) / 2 + r) + 1] = 0.0;
  return t;
}

void BM_ScalarRelativisticAttraction(benchmark::State& state) {
  // The setup and the allocation stand before the loop and are therefore not timed.
  Trimer& t = trimer();
  std::vector<double> M(t.np);
  for (auto _ : state) intd_nuclear_attraction_dirac(M.data(), t.basis, t.mol, 1, 1e-12);
}
BENCHMARK(BM_ScalarRelativisticAttraction)->Unit(benchmark::kMillisecond);

void BM_SpinorOverlap(benchmark::State& state) {
  Trimer& t = trimer();
  std::vector<double> M(t.pk);
  for (auto _ : state) intd_overlap_spinor(t.basis, M.data(), 1e-12);
}
BENCHMARK(BM_SpinorOverlap)->Unit(benchmark::kMillisecond);

void BM_SpinorKinetic(benchmark::State& state) {
  Trimer& t = trimer();
  std::vector<double> M(t.pk);
  for (auto _ : state) intd_kinetic_spinor(t.basis, M.data(), 1e-12);
}
BENCHMARK(BM_SpinorKinetic)->Unit(benchmark::kMillisecond);

void BM_SpinorAttraction(benchmark::State& state) {
  Trimer& t = trimer();
  std::vector<double> M(t.pk);
  for (auto _ : state) intd_nuclear_attraction_spinor(t.mol, t.basis, M.data(), 1e-12);
}
BENCHMARK(BM_SpinorAttraction)->Unit(benchmark::kMillisecond);

void BM_SpinorAttractionGradient(benchmark::State& state) {
  Trimer& t = trimer();
  std::vector<double> G(3 * t.basis->natom);
  for (auto _ : state) intd_nuclear_attraction_gradient_spinor(G.data(), t.D.data(), t.basis, t.mol, 1e-12);
}
BENCHMARK(BM_SpinorAttractionGradient)->Unit(benchmark::kMillisecond);

void BM_SpinorOverlapKineticGradient(benchmark::State& state) {
  Trimer& t = trimer();
  std::vector<double> G(3 * t.basis->natom);
  // Both gradients use the same density and the same G, and the reported time is that of the two
  // calls together.
  for (auto _ : state) {
    intd_overlap_gradient_spinor(G.data(), t.D.data(), t.basis, 1e-12);
    intd_kinetic_gradient_spinor(G.data(), t.D.data(), t.basis, 1e-12);
  }
}
BENCHMARK(BM_SpinorOverlapKineticGradient)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane
