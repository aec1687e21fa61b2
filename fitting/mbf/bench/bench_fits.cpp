// The per-molecule work of tasks MOLBF and MOLDF: the MBF energy with its
// coefficient gradient (one molecule of a MOLBF pass; the finite-difference
// Hessian repeats it 2 Nx times per iteration), and the density-fit
// objective with its gradient, alone and with the directional derivatives
// of one Hessian column. A water-sized molecule: O with 10, 7, 5, 2 and two
// H with 4, 3, 2 primitive radial functions (Nf = 116).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "fitting/mbf/molbf.h"
#include "fitting/mbf/moldf.h"
#include "fitting/mbf/molecule_data.h"
#include "molecule/mbf/atom_blocks.h"
#include "molecule/mbf/transform.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Times the MBF energy and the density-fit objective on one synthetic molecule. Water builds
// deterministic coefficients, packed matrices and lookup tables, and each benchmark makes its own
// instance outside the timed loop. The tables e and m hold pointers into the same Water, so it
// must outlive them and must not be copied. The two fit benchmarks clear the core count after
// construction, and the tables see that change through their pointer.
struct Water {
  MbfAtomParameters p;
  double** C[kMbfElements] = {};
  double** dC[kMbfElements] = {};
  double** G[kMbfElements] = {};
  double** acc[kMbfElements] = {};
  double** s[kMbfElements] = {};
  double** Q[kMbfElements] = {};
  double** dQ[kMbfElements] = {};
  double** qg[kMbfElements] = {};
  double** qacc[kMbfElements] = {};
  int32_t lmax0[kMbfElements] = {};
  std::vector<int32_t> kinds{8, 1, 1};
  std::vector<double> A, v, F;
  int32_t nf = 0;
  MbfFitTables e;
  MbfFitMolecule m;

  Water() {
    // Static, so the hook runs once however many Water objects the benchmarks build.
    static bool pool = (mem_hook(nullptr, int64_t{1} << 27, 0), true);
    (void)pool;
    mbf_init_atom_parameters(&p);
    const int32_t on[4] = {10, 7, 5, 2}, hn[3] = {4, 3, 2};
    p.lmax[8] = 3;
    p.lmax[1] = 2;
    // O gets 2, 1, 1, 0 contracted functions for l = 0 to 3, and H below gets 1, 1, 0.
    for (int32_t l = 0; l < 4; ++l) p.n[8][l] = on[l], p.no[8][l] = l < 3 ? (l == 0 ? 2 : 1) : 0;
    for (int32_t l = 0; l < 3; ++l) p.n[1][l] = hn[l], p.no[1][l] = l < 2 ? 1 : 0;
    p.nc[8][0] = 1;  // MOLBF: one core s function on O
    for (double*** t : {C, dC, G, acc}) mbf_allocate_atom_blocks(t, p.n, p.lmax, kMbfElements, 1);
    mbf_allocate_atom_blocks(s, p.n, p.lmax, kMbfElements, -1);
    for (double*** t : {Q, dQ, qg, qacc}) mbf_allocate_charge_blocks(t, lmax0, p.n, p.lmax);
    int64_t k = 0;
    for (int32_t z : {1, 8})
      for (int32_t l = 0; l <= p.lmax[z]; ++l) {
        const int32_t n = p.n[z][l];
        for (int32_t i = 0; i < n * n; ++i) {
          // Indices divisible by n+1 are the diagonal (0, 4, 8 for n = 3), giving a matrix near
          // the identity. k runs on across the blocks, so they do not repeat the same numbers.
          C[z][l][i] = (i % (n + 1) == 0 ? 1.0 : 0.1 * std::sin(0.7 * ++k));
          dC[z][l][i] = std::cos(0.3 * ++k);
        }
        for (int32_t i = 0; i < n; ++i) s[z][l][i] = 1.0 + 0.1 * i;
        if (l == 0)
          for (int32_t i = 0; i < n * n; ++i) Q[z][0][i] = dQ[z][0][i] = 0.1 * std::sin(0.9 * ++k);
      }
    // With 2l+1 components, O has 10+21+25+14 = 70 functions and each H has 4+9+10 = 23, in total
    // 116. The counts must be set before this call.
    nf = static_cast<int32_t>(
        mbf_primitive_length(mbf_class_tables(kinds.data(), p.lmax, p.n, p.nc, p.no, nullptr, 3)));
    A.resize(static_cast<size_t>(nf) * (nf + 1) / 2);
    F.resize(A.size());
    for (int32_t i = 0, x = 0; i < nf; ++i)
      for (int32_t j = 0; j <= i; ++j, ++x) {
        // A has a unit diagonal and off-diagonal elements that fade with i - j. It serves as
        // overlap in the first benchmark and as fitting metric in the other two.
        A[x] = i == j ? 1.0 : 0.5 * std::exp(-0.2 * (i - j)) * std::cos(0.1 * x);
        F[x] = i == j ? -1.0 + 0.05 * i : 0.02 * std::sin(0.2 * x);
      }
    v.resize(nf);
    for (int32_t i = 0; i < nf; ++i) v[i] = 0.5 + 0.1 * std::sin(i);
    e.lmax = p.lmax;
    e.n = p.n;
    e.nc = p.nc;
    e.no = p.no;
    e.s = s;
    m.A = A.data();
    m.v = v.data();
    m.kinds = kinds.data();
    m.atoms = 3;
    m.N = 8.0;
  }
};

void BM_MolbfMoleculeEnergy(benchmark::State& state) {
  Water w;
  for (auto _ : state) {
    double E = 0.0;
    // Five occupied orbitals of each spin and the core variant (last argument 1). The gradient
    // accumulates in G across iterations, which does not affect E.
    if (mbf_molecule_energy(&E, w.F.data(), w.A.data(), w.C, w.G, w.kinds.data(), w.p.lmax, w.p.n, w.p.nc, w.p.no, 3,
                            5, 5, 1) != 0) {
      state.SkipWithError("the overlap over the MBF is not positive definite");
      // SkipWithError does not leave the loop by itself.
      break;
    }
    benchmark::DoNotOptimize(E);
  }
}
BENCHMARK(BM_MolbfMoleculeEnergy)->Unit(benchmark::kMicrosecond);

void BM_MoldfObjectiveGradient(benchmark::State& state) {
  Water w;
  w.p.nc[8][0] = 0;
  for (auto _ : state) {
    double F = 0.0;
    // The null arguments switch off the directional derivatives.
    if (mbf_fit_objective(&F, w.qg, w.G, nullptr, nullptr, w.Q, w.C, nullptr, nullptr, w.e, w.m, nullptr) != 0) {
      state.SkipWithError("the fitting metric is not positive definite");
      break;
    }
    benchmark::DoNotOptimize(F);
  }
}
BENCHMARK(BM_MoldfObjectiveGradient)->Unit(benchmark::kMicrosecond);

void BM_MoldfHessianColumn(benchmark::State& state) {
  Water w;
  w.p.nc[8][0] = 0;
  for (auto _ : state) {
    double F = 0.0;
    // The same objective with the directions dQ and dC added, so the difference from the previous
    // benchmark is the cost of the derivatives along them.
    if (mbf_fit_objective(&F, w.qg, w.G, w.qacc, w.acc, w.Q, w.C, w.dQ, w.dC, w.e, w.m, nullptr) != 0) {
      state.SkipWithError("the fitting metric is not positive definite");
      break;
    }
    benchmark::DoNotOptimize(F);
  }
}
BENCHMARK(BM_MoldfHessianColumn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvane
