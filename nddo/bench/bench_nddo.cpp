// Speed of the NDDO kernels: the four-index transformation of a four-atom
// cluster (4 o and 9 v functions per atom, g = 52; 4 g^5 multiply-adds,
// reported as "MMA/s"), and the orthonormal two-block basis of six such atoms
// (no = 24, nv = 54) with its reverse-mode gradient; the two-electron
// supermatrix of six such atoms (78 functions) from the Gaussian expansions,
// the azimuthal multipole blocks of a shell pair, and a pair block of the
// fitted model rotated into the molecular frame with its derivatives (arg:
// the highest l of the v sets, -1 for none: 8 or 16 functions), and the
// three-centre block of a p-p shell pair with its six coordinate
// derivatives (nine functions of 3 x 3 x 3 coefficients).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "nddo/axial_blocks.h"
#include "integrals/angular/frames.h"
#include "nddo/cluster_algebra.h"
#include "nddo/four_l_tensors.h"
#include "nddo/local_pair_blocks.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "nddo/orthonormal_basis.h"
#include "nddo/pair_function_blocks.h"
#include "runtime/runtime.h"

namespace {

void ensure_pool() {
  static bool pool = (kelvane::mem_hook(nullptr, int64_t{1} << 30, 0), true);
  (void)pool;
}

std::vector<double> filled(size_t n, int32_t salt) {
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = 1.0 / static_cast<double>((i * 7 + salt) % 97 + 3);
  return v;
}

void BM_ClusterSupermatrixTransform(benchmark::State& state) {
  ensure_pool();
  const int32_t g = static_cast<int32_t>(state.range(0));
  const std::vector<double> B = filled(static_cast<size_t>(g) * g, 1);
  const std::vector<double> X0 = filled(kelvane::nddo_supermatrix_size(g), 2);
  std::vector<double> X = X0;
  for (auto _ : state) {
    X = X0;
    kelvane::nddo_transform_supermatrix(X.data(), B.data(), g);
    benchmark::DoNotOptimize(X.data());
  }
  const double g5 = static_cast<double>(g) * g * g * g * g;
  state.counters["MMA/s"] = benchmark::Counter(4.0 * g5 * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

std::vector<double> overlap(int32_t n) {
  std::vector<double> S(static_cast<size_t>(n) * (n + 1) / 2);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j)
      S[static_cast<size_t>(i) * (i + 1) / 2 + j] = i == j ? 1.0 : 0.3 / (1.0 + (i - j) * (i - j));
  return S;
}

void BM_OrthonormalBasis(benchmark::State& state) {
  ensure_pool();
  const int32_t no = 24, nv = 54, N = no + nv;
  const std::vector<double> S = overlap(N);
  std::vector<double> C(static_cast<size_t>(N) * N);
  for (auto _ : state) {
    kelvane::nddo_orthonormal_basis(C.data(), S.data(), no, nv);
    benchmark::DoNotOptimize(C.data());
  }
}

void BM_OrthonormalBasisGradient(benchmark::State& state) {
  ensure_pool();
  const int32_t no = 24, nv = 54, N = no + nv;
  const std::vector<double> S = overlap(N), Z = filled(static_cast<size_t>(N) * N, 5);
  std::vector<double> W(static_cast<size_t>(N) * (N + 1) / 2);
  for (auto _ : state) {
    kelvane::nddo_orthonormal_basis_gradient(W.data(), S.data(), Z.data(), no, nv);
    benchmark::DoNotOptimize(W.data());
  }
}

// Six atoms with an s, p o set and an s, p, d v set of three primitives per
// shell, on a zig-zag chain 2.6 bohr apart.
void BM_TwoElectronSupermatrix(benchmark::State& state) {
  ensure_pool();
  kelvane::NddoSpecies sp;
  std::memset(&sp, 0, sizeof sp);
  sp.Lo = 1;
  sp.Lv = 2;
  sp.no = 4;
  sp.nv = 9;
  const double e[3] = {0.3, 1.1, 4.5};
  for (int32_t l = 0; l <= 2; ++l) {
    sp.nprim[l] = 3;
    for (int32_t k = 0; k < 3; ++k) {
      sp.exponent[l][k] = e[k] * (1.0 + 0.1 * l);
      sp.co[l][k] = 0.4 + 0.1 * k;
      sp.cv[l][k] = 0.7 - 0.3 * k;
    }
  }
  const kelvane::NddoSpecies* species[6] = {&sp, &sp, &sp, &sp, &sp, &sp};
  double xyz[18];
  for (int32_t i = 0; i < 6; ++i) {
    xyz[3 * i] = 2.6 * i;
    xyz[3 * i + 1] = (i % 2) * 1.4;
    xyz[3 * i + 2] = 0.1 * i;
  }
  const int64_t n = 78, n2 = n * (n + 1) / 2;
  std::vector<double> G(static_cast<size_t>(n2 * (n2 + 1) / 2));
  for (auto _ : state) {
    kelvane::nddo_two_electron_supermatrix(G.data(), xyz, species, 6, 4);
    benchmark::DoNotOptimize(G.data());
  }
}

void BM_AzimuthalMultipoleBlock(benchmark::State& state) {
  ensure_pool();
  const std::vector<double> v = filled(64, 3);
  std::vector<double> B(49), dx(49), dy(49);
  for (auto _ : state) {
    kelvane::nddo_azimuthal_multipole_block(B.data(), v.data(), 0.4, 0.3, 3, 3, 6);
    kelvane::nddo_azimuthal_multipole_gradient(dx.data(), dy.data(), v.data(), 0.4, 0.3, 3, 3, 6);
    benchmark::DoNotOptimize(B.data());
  }
}

void BM_PairBlockRotationDerivative(benchmark::State& state) {
  ensure_pool();
  const int32_t Lv = static_cast<int32_t>(state.range(0));
  const int32_t n = 8 + (Lv < 0 ? 0 : 2 * (Lv + 1) * (Lv + 1));
  const int64_t m = kelvane::nddo_supermatrix_size(n);
  const std::vector<double> V = filled(static_cast<size_t>(m), 4);
  std::vector<double> D(static_cast<size_t>(3 * m));
  const double d[3] = {0.9, -1.3, 0.7};
  double frame[36], store[4][196];
  double* tables[4] = {store[0], store[1], store[2], store[3]};
  kelvane::ang_axis_frame(frame, d, 1);
  kelvane::ang_rotation_matrices(tables, frame, Lv > 1 ? Lv : 1, 1);
  for (auto _ : state) {
    kelvane::nddo_rotate_pair_block_derivative(D.data(), V.data(), tables, 1, 1, Lv, Lv);
    benchmark::DoNotOptimize(D.data());
  }
}

void BM_ThreeCentreBlockDerivatives(benchmark::State& state) {
  std::vector<kelvane::NddoFunction3> functions(9);
  for (size_t f = 0; f < functions.size(); ++f) {
    kelvane::NddoFunction3& fn = functions[f];
    fn = kelvane::NddoFunction3{};
    fn.n[0] = fn.n[1] = fn.n[2] = 3;
    fn.a[0] = 0.4 + 0.05 * static_cast<double>(f);
    fn.a[1] = 0.3;
    const std::vector<double> c = filled(27, static_cast<int32_t>(f));
    std::copy(c.begin(), c.end(), fn.c);
  }
  const double A[3] = {0.1, 0.2, -0.3}, B[3] = {1.2, -0.4, 0.5}, C[3] = {0.3, 1.9, 0.8};
  std::vector<double> out(6 * 16);
  for (auto _ : state) {
    kelvane::nddo_three_centre_function_block(out.data(), A, B, C, functions.data(), 1, 1, 1);
    benchmark::DoNotOptimize(out.data());
  }
}

// The coupled-form two-centre tensor of four p shells from its values.
void BM_TwoCentreCoupledBlock(benchmark::State& state) {
  ensure_pool();
  const int32_t count = kelvane::nddo_two_centre_block_count(1, 1, 1, 1, 2);
  const std::vector<double> values = filled(static_cast<size_t>(count), 5);
  std::vector<double> block(81);
  for (auto _ : state) {
    kelvane::nddo_two_centre_l4_block(block.data(), values.data(), 1, 1, 1, 1, 2, 0);
    benchmark::DoNotOptimize(block.data());
  }
}

BENCHMARK(BM_TwoCentreCoupledBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreeCentreBlockDerivatives)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairBlockRotationDerivative)->Arg(-1)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwoElectronSupermatrix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AzimuthalMultipoleBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClusterSupermatrixTransform)->Arg(8)->Arg(16)->Arg(52)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrthonormalBasis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrthonormalBasisGradient)->Unit(benchmark::kMillisecond);

}  // namespace
