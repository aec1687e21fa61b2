// Derivation of the one-centre parameters of a species.
#include "nddo/one_centre_fit.h"

#include <cstdio>
#include <cstring>

#include "linalg/index.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "nddo/atomic_density_xc.h"
#include "nddo/axial_blocks.h"
#include "nddo/four_l_tensors.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline int64_t tri(int64_t n) { return n * (n + 1) / 2; }

// The six two-electron lists: which of the four indices (fastest first) lie
// on the v set, and the symmetry flags of the decomposition.
struct FourIndexList {
  const char* name;
  bool v[4];
  int32_t full1, full3, pairs;
};
constexpr FourIndexList kLists[6] = {{"goooo", {0, 0, 0, 0}, 0, 0, 0}, {"gvooo", {1, 0, 0, 0}, 1, 0, 1},
                                     {"gvvoo", {1, 1, 0, 0}, 0, 0, 1}, {"gvovo", {1, 0, 1, 0}, 1, 1, 0},
                                     {"gvvvo", {1, 1, 1, 0}, 0, 1, 1}, {"gvvvv", {1, 1, 1, 1}, 0, 0, 0}};

void print_line(const char* name, const double* values, int32_t count) {
  std::printf("%s:", name);
  vec_print_matrix(values, 1, count, 0);
}

}  // namespace

void nddo_fit_one_centre(const NddoSpecies* species, NddoOneCentre* out, const FunctionalDescriptor* xc) {
  const int32_t Lo = species->Lo, Lv = species->Lv;
  if (Lo > 2 || Lv > 2)
    run_fatal_stop_printf("\n NDDO one-centre parameters: shells up to d only (atom %d has Lo=%d Lv=%d)\n",
                          species->atom, Lo, Lv);
  const int32_t no = (Lo + 1) * (Lo + 1), nv = Lv < 0 ? 0 : (Lv + 1) * (Lv + 1), n = no + nv;
  const int64_t nh = tri(n), nr = tri(nh);
  const int64_t n4 = int64_t{n} * n * n * n;
  double* H = mem_take<double>(nh + nr + int64_t{n} * n + n4);
  double* G = H + nh;
  double* M = G + nr;  // dense blocks of H
  double* B = M + int64_t{n} * n;  // one four-index block at a time
  const double origin[3] = {0.0, 0.0, 0.0};
  const NddoSpecies* atom[1] = {species};
  const bool df = species->header.df != 0;
  nddo_core_hamiltonian(H, origin, atom, df ? 0.0 : 1.0, 1, 1, 1);
  nddo_two_electron_supermatrix(G, origin, atom, 1, 4);
  if (df) {
    double E = 0.0;
    nddo_atomic_density_xc(&E, H, nullptr, origin, atom, xc, 1e-8, 1);
    nddo_atomic_density_xc(nullptr, nullptr, G, origin, atom, xc, 1e-8, 1);
  }
  std::memset(out->count, 0, sizeof out->count);
  // One-electron values: shell averages of the diagonals of the oo, vo and
  // vv blocks.
  const auto block = [&](int32_t r0, int32_t c0, int32_t rows, int32_t cols) {
    for (int32_t a = 0; a < rows; ++a)
      for (int32_t b = 0; b < cols; ++b) {
        const int64_t p = r0 + a, q = c0 + b;
        M[int64_t{a} * cols + b] = H[p >= q ? tri(p) + q : tri(q) + p];
      }
  };
  block(0, 0, no, no);
  out->count[0] = nddo_shell_diagonal_averages(out->foo, M, Lo, Lo);
  print_line("foo", out->foo, out->count[0]);
  if (Lv >= 0) {
    // The vo block over the shells both sets have: rows o, columns v; its
    // leading square part carries the common shells.
    const int32_t L = Lo < Lv ? Lo : Lv, m = (L + 1) * (L + 1);
    block(0, no, m, m);
    out->count[1] = nddo_shell_diagonal_averages(out->fvo, M, L, L);
    block(no, no, nv, nv);
    out->count[2] = nddo_shell_diagonal_averages(out->fvv, M, Lv, Lv);
    print_line("fvo", out->fvo, out->count[1]);
    print_line("fvv", out->fvv, out->count[2]);
  }
  // Two-electron values of every symmetry-unique shell quadruple.
  double* lists[6] = {out->goooo, out->gvooo, out->gvvoo, out->gvovo, out->gvvvo, out->gvvvv};
  for (int32_t k = 0; k < 6; ++k) {
    const FourIndexList& f = kLists[k];
    if (Lv < 0 && k > 0) break;
    int32_t first[4], count[4], L[4];
    for (int32_t x = 0; x < 4; ++x) {
      first[x] = f.v[x] ? no : 0;
      count[x] = f.v[x] ? nv : no;
      L[x] = f.v[x] ? Lv : Lo;
    }
    vec_symmetric4_block_copy(G, B, first[0], first[1], first[2], first[3], count[0], count[1], count[2], count[3], 1);
    out->count[3 + k] =
        nddo_decompose_four_l_tensor(lists[k], B, L[0], L[1], L[2], L[3], f.full1, f.full3, f.pairs);
  }
  for (int32_t k = 0; k < 6 && (k == 0 || Lv >= 0); ++k) {
    std::printf("%s:\n", kLists[k].name);
    vec_print_matrix(lists[k], out->count[3 + k], 1, 0);
  }
  std::fflush(stdout);
  mem_release(H);
}

}  // namespace kelvane
