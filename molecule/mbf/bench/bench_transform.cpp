// X^T A X over the block pairs of a molecule: the strided product over the
// 2l+1 components (the kernel) against the same products through the
// expanded Kronecker blocks E(C) (up to (2l+1)^2 times the work).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "linalg/matrix.h"
#include "molecule/mbf/atom_blocks.h"
#include "molecule/mbf/transform.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Times the matrix transform of a ten-atom model in two ways, with Molecule10 supplying the same
// input to both. Its constructor fills the parameters of element index 6 with six shells per l
// contracted to 1 + 2 + 1 = 4, then builds the coefficients and a packed symmetric matrix from
// sines and cosines, so runs are repeatable. The table t borrows the atom list and the tables of
// p, so the object must outlive its use. Setup stays outside the timed loops.
struct Molecule10 {
  MbfAtomParameters p;
  double** c[kMbfElements] = {};
  std::vector<int32_t> atoms;
  MbfClassTables t;
  std::vector<double> a;
  explicit Molecule10(int32_t lmax) {
    static bool pool = (mem_hook(nullptr, int64_t{1} << 28, 0), true);
    (void)pool;
    mbf_init_atom_parameters(&p);
    p.lmax[6] = lmax;
    for (int l = 0; l <= lmax; ++l) p.n[6][l] = 6, p.nc[6][l] = 1, p.no[6][l] = 2, p.nv[6][l] = 1;
    mbf_allocate_atom_blocks(c, p.n, p.lmax, kMbfElements, 1);
    for (int l = 0; l <= lmax; ++l)
      for (int x = 0; x < 36; ++x) c[6][l][x] = std::sin(0.3 * x + l);
    atoms.assign(10, 6);
    t.atoms = atoms.data();
    t.lmax = p.lmax;
    t.n = p.n;
    t.c1 = p.nc;
    t.c2 = p.no;
    t.c3 = p.nv;
    t.count = 10;
    const int64_t nf = mbf_primitive_length(t);
    a.resize(nf * (nf + 1) / 2);
    for (size_t k = 0; k < a.size(); ++k) a[k] = std::cos(0.01 * k);
  }
};

void BM_TransformMatrixStrided(benchmark::State& state) {
  Molecule10 m(static_cast<int32_t>(state.range(0)));
  const int64_t ng = mbf_contracted_length(m.t);
  // The result is a packed triangle of ng rows, allocated once so that the allocation is not
  // timed.
  std::vector<double> out(ng * (ng + 1) / 2);
  for (auto _ : state) {
    mbf_transform_matrix(out.data(), m.a.data(), m.c, nullptr, m.t);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_TransformMatrixStrided)->Arg(1)->Arg(3);

// The same block products through E(C): E_a A_ab E_b^T with dense
// multiplies (result kept per pair only, as the work to compare).
void BM_TransformMatrixExpanded(benchmark::State& state) {
  const int32_t lmax = static_cast<int32_t>(state.range(0));
  Molecule10 m(lmax);
  struct B {
    int32_t l, m;
    int64_t p;
  };
  std::vector<B> blocks;
  int64_t p = 0;
  for (int i = 0; i < 10; ++i)
    for (int l = 0; l <= lmax; ++l) {
      // p is the first row of the block in the full matrix. For lmax 1 an atom takes 6 + 18 = 24
      // rows, so the second atom starts at 24.
      blocks.push_back({l, 2 * l + 1, p});
      p += 6 * (2 * l + 1);
    }
  std::vector<std::vector<double>> e(lmax + 1);
  for (int l = 0; l <= lmax; ++l) {
    // E(C) has 4(2l+1) rows and 6(2l+1) columns, 12 by 18 for l = 1.
    e[l].resize(4 * (2 * l + 1) * 6 * (2 * l + 1));
    mbf_expand_coefficients(e[l].data(), m.c[6][l], 6, 4, l);
  }
  std::vector<double> blk, tt, y;
  for (auto _ : state) {
    for (size_t ia = 0; ia < blocks.size(); ++ia)
      for (size_t ib = 0; ib <= ia; ++ib) {
        const B &a = blocks[ia], &b = blocks[ib];
        const int32_t ra = 6 * a.m, rb = 6 * b.m, ca = 4 * a.m, cb = 4 * b.m;
        blk.resize(ra * rb);
        for (int i = 0; i < ra; ++i)
          for (int j = 0; j < rb; ++j) {
            const int64_t r = a.p + i, s = b.p + j;
            // Inside a diagonal block the column can exceed the row. The indices are then swapped,
            // since only the lower triangle is stored.
            blk[i * rb + j] = m.a[r >= s ? r * (r + 1) / 2 + s : s * (s + 1) / 2 + r];
          }
        tt.resize(ra * cb);
        y.resize(ca * cb);
        // E_b is stored as cb by rb and enters transposed, giving ra by cb. The second product
        // puts E_a on the left and leaves ca by cb.
        la_multiply_blocked(blk.data(), e[b.l].data(), tt.data(), ra, rb, cb, -1, 1, -1, 1.0, 0.0);
        la_multiply_blocked(e[a.l].data(), tt.data(), y.data(), ca, ra, cb, -1, -1, -1, 1.0, 0.0);
        benchmark::DoNotOptimize(y.data());
      }
  }
}
BENCHMARK(BM_TransformMatrixExpanded)->Arg(1)->Arg(3);

}  // namespace
}  // namespace kelvane
