#include "correlation/casscf/active_integrals.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "correlation/list_stream.h"
#include "correlation/tensor/frame.h"
#include "correlation/transform.h"
#include "integrals/fock/shell_blocks.h"
#include "linalg/lanes.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The list's head, chunk and shell tables, taken in this order (releasing
// the boundaries releases everything).
struct ListPass {
  IntegralListHead head;
  double* chunk = nullptr;
  int64_t words = 0;
  int32_t* offsets = nullptr;
  int32_t* sizes = nullptr;
  int32_t N = 0;
};

ListPass open_pass(const char* list) {
  ListPass p;
  p.head = corr_read_list_head(list);
  p.words = corr_chunk_words(p.head.largest, 32768);
  p.chunk = mem_take(p.words);
  const int64_t ns = p.head.nsh;
  p.offsets = mem_take<int32_t>(ns * ns + 1);
  p.sizes = mem_take<int32_t>(std::max<int64_t>(ns, 1));
  jk_shell_pair_offsets(p.offsets, p.sizes, p.head.bounds, p.head.nsh);
  p.N = p.head.bounds[p.head.nsh];
  return p;
}

// Element pointers of one value position for a buffer of e sets: the ten
// index pairs (mu,nu) (lam,sig) (sig,nu) (nu,sig) (sig,mu) (mu,sig) (lam,nu)
// (nu,lam) (lam,mu) (mu,lam).
struct Positions {
  int64_t o[10];
};

inline int64_t off(const int32_t* offsets, int32_t ns, int32_t P, int32_t Q) {
  return offsets[static_cast<int64_t>(P) * ns + Q];
}

// f(value index, Positions) for every value of the block.
template <class F>
[[gnu::always_inline]] inline void each_value(const IntegralBlockRef& q, const int32_t* offsets, int32_t ns, int64_t e,
                                              F f) {
  const int32_t I = q.b, J = q.a, K = q.d, L = q.c;
  const int64_t sI = q.nb, sJ = q.na, sK = q.nd, sL = q.nc;
  const int64_t bIJ = off(offsets, ns, I, J), bKL = off(offsets, ns, K, L), bLJ = off(offsets, ns, L, J),
                bJL = off(offsets, ns, J, L), bLI = off(offsets, ns, L, I), bIL = off(offsets, ns, I, L),
                bKJ = off(offsets, ns, K, J), bJK = off(offsets, ns, J, K), bKI = off(offsets, ns, K, I),
                bIK = off(offsets, ns, I, K);
  Positions p;
  int64_t v = 0;
  for (int64_t z = 0; z < sK; ++z)
    for (int64_t x = 0; x < sL; ++x)
      for (int64_t w = 0; w < sI; ++w)
        for (int64_t y = 0; y < sJ; ++y, ++v) {
          p.o[0] = e * (bIJ + w * sJ + y);
          p.o[1] = e * (bKL + z * sL + x);
          p.o[2] = e * (bLJ + x * sJ + y);
          p.o[3] = e * (bJL + y * sL + x);
          p.o[4] = e * (bLI + x * sI + w);
          p.o[5] = e * (bIL + w * sL + x);
          p.o[6] = e * (bKJ + z * sJ + y);
          p.o[7] = e * (bJK + y * sK + z);
          p.o[8] = e * (bKI + z * sI + w);
          p.o[9] = e * (bIK + w * sK + z);
          f(v, p);
        }
}

inline void axpy(double* __restrict__ y, const double* __restrict__ x, double a, int64_t n) {
  for (int64_t k = 0; k < n; ++k) y[k] += a * x[k];
}

inline double dot(const double* __restrict__ x, const double* __restrict__ y, int64_t n) {
  double s = 0.0;
  for (int64_t k = 0; k < n; ++k) s += x[k] * y[k];
  return s;
}

// The active orbitals of the master, broadcast (na rows of N).
void read_active_orbitals(const char* orbitals, double* C, int32_t N, int32_t Nc, int32_t na) {
  const int64_t count = int64_t{N} * na;
  if (run_state.master && count > 0) rec_read(orbitals, 8 * int64_t{N} * Nc, C, 8 * count);
  tensor::broadcast(C, count, 0);
}

// The density (set 0) and the orbital-pair products of the Coulomb part
// (sets 1 .. np) into C_in (ec sets an element), those of the exchange part
// into X_in from set `xf` on (ex sets an element; the same buffer as C_in
// after the Coulomb sets when all 2 np + 1 sets lie side by side); M and C
// are scratch for the density and the active orbitals.
void fill_transform_sets(const ListPass& L, double* C_in, int32_t ec, double* X_in, int32_t ex, int32_t xf,
                         double* M, double* C, const char* density, const char* orbitals, int32_t N, int32_t Nc,
                         int32_t na) {
  const int32_t ns = L.head.nsh;
  const int64_t tri = int64_t{N} * (N + 1) / 2;
  if (run_state.master) rec_read(density, 0, M, 8 * tri);
  tensor::broadcast(M, tri, 0);
  read_active_orbitals(orbitals, C, N, Nc, na);
  jk_shell_block_copy(M, C_in, L.head.bounds, L.offsets, 0, ec, 0, 1, ns, kShellBlockPacked, 1);
  ten_fill_orbital_pair_products(C, C_in, L.head.bounds, L.offsets, 1, ns, ec, na, 0);
  ten_fill_orbital_pair_products(C, X_in, L.head.bounds, L.offsets, xf, ns, ex, na, 1);
}

// The accumulators: the Fock part (set 0) and the Coulomb-type triangles
// (sets 1 .. np) of C_out (ec sets an element), the exchange-type squares
// from set xf of X_out (ex sets an element), summed onto the master and
// written there.
void write_transform_sets(const ListPass& L, double* C_out, int32_t ec, double* X_out, int32_t ex, int32_t xf,
                          double* M, const char* fock, const char* coulomb, const char* exchange, int32_t na) {
  const int32_t ns = L.head.nsh, N = L.N;
  const int64_t np = int64_t{na} * (na + 1) / 2, nn = int64_t{N} * N, tri = int64_t{N} * (N + 1) / 2;
  auto fold = [&](double* out, int32_t sets, int64_t c, int32_t layout) {
    jk_shell_block_copy(M, out, L.head.bounds, L.offsets, static_cast<int32_t>(c), sets, 0, 1, ns, layout, 0);
  };
  fold(C_out, ec, 0, kShellBlockPacked);
  tensor::sum_onto(M, tri, 0);
  if (run_state.master) rec_write(fock, 0, M, 8 * tri);
  for (int64_t p = 0; p < np; ++p) {
    fold(C_out, ec, 1 + p, kShellBlockPacked);
    tensor::sum_onto(M, tri, 0);
    if (run_state.master) {
      vec_scale(M, 2.0, tri);
      rec_write(coulomb, 8 * p * tri, M, 8 * tri);
    }
  }
  for (int64_t p = 0; p < np; ++p) {
    fold(X_out, ex, xf + p, kShellBlockSquare);
    tensor::sum_onto(M, nn, 0);
    if (run_state.master) rec_write(exchange, 8 * p * nn, M, 8 * nn);
  }
}

struct ScalarAxpy {
  static void run(double* y, const double* x, double a, int64_t n) { axpy(y, x, a, n); }
};
struct LaneAxpy {
  [[gnu::always_inline]] static void run(double* y, const double* x, double a, int64_t n) {
    vec_axpy_lanes(y, x, a, n);
  }
};

// The updates of one value x at the element positions o (np pairs):
// (mu nu) 0, (lam sig) 1, (sig nu) 2, (nu sig) 3, (sig mu) 4, (mu sig) 5,
// (lam nu) 6, (nu lam) 7, (lam mu) 8, (mu lam) 9. The Fock part (set 0)
// and the Coulomb-type sets 1 .. np:
template <class Axpy>
[[gnu::always_inline]] inline void coulomb_updates(double x, const int64_t* o, const double* in, double* out,
                                                   int64_t np) {
  out[o[0]] += 4.0 * x * in[o[1]];
  out[o[1]] += 4.0 * x * in[o[0]];
  out[o[2]] -= x * in[o[8]];
  out[o[4]] -= x * in[o[6]];
  out[o[6]] -= x * in[o[4]];
  out[o[8]] -= x * in[o[2]];
  Axpy::run(out + o[0] + 1, in + o[1] + 1, x, np);
  Axpy::run(out + o[1] + 1, in + o[0] + 1, x, np);
}
// The exchange-type sets y .. y + np - 1:
template <class Axpy>
[[gnu::always_inline]] inline void exchange_updates(double x, const int64_t* o, const double* in, double* out,
                                                    int64_t np, int64_t y) {
  Axpy::run(out + o[2] + y, in + o[8] + y, x, np);
  Axpy::run(out + o[3] + y, in + o[9] + y, x, np);
  Axpy::run(out + o[4] + y, in + o[6] + y, x, np);
  Axpy::run(out + o[5] + y, in + o[7] + y, x, np);
  Axpy::run(out + o[6] + y, in + o[4] + y, x, np);
  Axpy::run(out + o[7] + y, in + o[5] + y, x, np);
  Axpy::run(out + o[8] + y, in + o[2] + y, x, np);
  Axpy::run(out + o[9] + y, in + o[3] + y, x, np);
}
// Both, with the exchange-type sets after the Coulomb-type ones.
template <class Axpy>
[[gnu::always_inline]] inline void value_updates(double x, const int64_t* o, const double* in, double* out,
                                                 int64_t np) {
  coulomb_updates<Axpy>(x, o, in, out, np);
  exchange_updates<Axpy>(x, o, in, out, np, 1 + np);
}

// The pass over the list: every value updates the Fock part (set 0), the
// Coulomb-type sets of its (mu nu) and (lam sig) elements and the
// exchange-type sets of the eight mixed elements, in stored order; `in` and
// `out` hold the 2 np + 1 sets of an element side by side.
template <class Axpy>
[[gnu::always_inline]] inline void transform_values(const char* list, const ListPass& L, const double* in,
                                                    double* out, int64_t np) {
  const int64_t e = 2 * np + 1;
  IntegralListStream st;
  corr_list_stream_open(&st, list, L.head, L.chunk, L.words, false);
  IntegralBlockRef q;
  while (corr_list_stream_next(&st, &q)) {
    each_value(q, L.offsets, L.head.nsh, e, [&](int64_t k, const Positions& p) __attribute__((always_inline)) {
      value_updates<Axpy>(q.values[k], p.o, in, out, np);
    });
  }
}

// The sets of the split passes: C (Fock and Coulomb, np + 1 an element)
// and X (exchange, np an element), inputs and accumulators.
struct SplitSets {
  const double* C_in;
  double* C_out;
  const double* X_in;
  double* X_out;
};

// Whether the stream's next block comes only with a new chunk (or there is
// none): the blocks handed out from the present chunk stay valid until then.
bool chunk_ends(const IntegralListStream& s) {
  if (s.left <= 0 || s.pos >= s.have) return true;
  uint32_t w[2];
  std::memcpy(w, s.chunk + s.pos, 8);
  const int32_t* B = s.bounds;
  auto size = [&](uint32_t shell) { return int64_t{B[shell + 1] - B[shell]}; };
  const int64_t n = size(w[0] >> 16) * size(w[0] & 0xffffu) * size(w[1] >> 16) * size(w[1] & 0xffffu);
  return s.pos + 1 + n * s.components > s.have;
}

// The sets in two buffers of about half the size each, so that a pass's
// sets stay in the processor's cache: the Fock part and the Coulomb-type
// sets (np + 1 an element, coulomb_updates) of every block as it comes, the
// exchange-type sets (np an element, exchange_updates) of a chunk's blocks
// once the chunk is done (the list is read once). Each set's values come in
// stored order, so every element's sum takes its terms as in
// transform_values.
template <class Axpy, int NP>
[[gnu::always_inline]] inline void split_values(const char* list, const ListPass& L, const SplitSets& s,
                                                int64_t np_any) {
  const int64_t np = NP > 0 ? NP : np_any;
  const int32_t ns = L.head.nsh;
  IntegralListStream st;
  corr_list_stream_open(&st, list, L.head, L.chunk, L.words, false);
  std::vector<IntegralBlockRef> chunk;
  IntegralBlockRef q;
  for (;;) {
    if (chunk_ends(st)) {
      for (const IntegralBlockRef& b : chunk)
        each_value(b, L.offsets, ns, np, [&](int64_t k, const Positions& p) __attribute__((always_inline)) {
          exchange_updates<Axpy>(b.values[k], p.o, s.X_in, s.X_out, np, 0);
        });
      chunk.clear();
    }
    if (!corr_list_stream_next(&st, &q)) break;
    each_value(q, L.offsets, ns, np + 1, [&](int64_t k, const Positions& p) __attribute__((always_inline)) {
      coulomb_updates<Axpy>(q.values[k], p.o, s.C_in, s.C_out, np);
    });
    chunk.push_back(q);
  }
}

template <int NP>
[[gnu::target("avx2")]] void split_values_avx2(const char* list, const ListPass& L, const SplitSets& s) {
  split_values<LaneAxpy, NP>(list, L, s, NP);
}

[[gnu::target("avx2")]] void split_values_avx2_any(const char* list, const ListPass& L, const SplitSets& s,
                                                   int64_t np) {
  split_values<LaneAxpy, 0>(list, L, s, np);
}

void transform_values_avx2(const char* list, const ListPass& L, const SplitSets& s, int64_t np) {
  switch (np) {
    case 1: return split_values_avx2<1>(list, L, s);
    case 3: return split_values_avx2<3>(list, L, s);
    case 6: return split_values_avx2<6>(list, L, s);
    case 10: return split_values_avx2<10>(list, L, s);
    case 15: return split_values_avx2<15>(list, L, s);
    case 21: return split_values_avx2<21>(list, L, s);
    case 28: return split_values_avx2<28>(list, L, s);
    case 36: return split_values_avx2<36>(list, L, s);
    default: split_values_avx2_any(list, L, s, np);
  }
}

void transform_values_lanes(const char* list, const ListPass& L, const SplitSets& s, int64_t np) {
  split_values<LaneAxpy, 0>(list, L, s, np);
}

void transform_values_scalar(const char* list, const ListPass& L, const double* in, double* out, int64_t np) {
  transform_values<ScalarAxpy>(list, L, in, out, np);
}

// The whole transformation with one pass over the values and all 2 np + 1
// sets of an element side by side.
void active_transform_one_pass(const char* fock, const char* coulomb, const char* exchange, const char* density,
                               const char* orbitals, const char* list, int32_t N, int32_t Nc, int32_t na) {
  ListPass L = open_pass(list);
  const int64_t np = int64_t{na} * (na + 1) / 2, e = 2 * np + 1, nn = int64_t{N} * N;
  const int32_t sets = static_cast<int32_t>(e), xf = static_cast<int32_t>(1 + np);
  double* in = mem_take(e * nn + 1);
  double* out = mem_take(e * nn + 1);
  double* C = mem_take(int64_t{N} * na + 1);
  double* M = mem_take(nn + 1);
  fill_transform_sets(L, in, sets, in, sets, xf, M, C, density, orbitals, N, Nc, na);
  vec_fill(out, 0.0, e * nn);
  transform_values_scalar(list, L, in, out, np);
  write_transform_sets(L, out, sets, out, sets, xf, M, fock, coulomb, exchange, na);
  mem_release(L.head.bounds);
}

// The whole transformation with the two split passes.
using SplitPasses = void (*)(const char*, const ListPass&, const SplitSets&, int64_t);
void active_transform_split(SplitPasses passes, const char* fock, const char* coulomb, const char* exchange,
                            const char* density, const char* orbitals, const char* list, int32_t N, int32_t Nc,
                            int32_t na) {
  ListPass L = open_pass(list);
  const int64_t np = int64_t{na} * (na + 1) / 2, nn = int64_t{N} * N;
  const int32_t ec = static_cast<int32_t>(np + 1), ex = static_cast<int32_t>(np);
  double* C_in = mem_take(ec * nn + 1);
  double* C_out = mem_take(ec * nn + 1);
  double* X_in = mem_take(ex * nn + 1);
  double* X_out = mem_take(ex * nn + 1);
  double* C = mem_take(int64_t{N} * na + 1);
  double* M = mem_take(nn + 1);
  fill_transform_sets(L, C_in, ec, X_in, ex, 0, M, C, density, orbitals, N, Nc, na);
  vec_fill(C_out, 0.0, ec * nn);
  vec_fill(X_out, 0.0, ex * nn);
  passes(list, L, SplitSets{C_in, C_out, X_in, X_out}, np);
  write_transform_sets(L, C_out, ec, X_out, ex, 0, M, fock, coulomb, exchange, na);
  mem_release(L.head.bounds);
}

}  // namespace

void ten_fill_orbital_pair_products(const double* C, double* blocked, const int32_t* bounds, const int32_t* offsets,
                                    int32_t first, int32_t nshells, int32_t sets, int32_t na, int32_t mode) {
  for (int32_t I = 0; I < nshells; ++I)
    for (int32_t J = 0; J < nshells; ++J) {
      const int32_t nI = bounds[I + 1] - bounds[I], nJ = bounds[J + 1] - bounds[J];
      double* block = blocked + int64_t{sets} * offsets[int64_t{I} * nshells + J];
      for (int32_t a = 0; a < nI; ++a)
        for (int32_t b = 0; b < nJ; ++b) {
          const int64_t mu = bounds[I] + a, nu = bounds[J] + b;
          double* s = block + int64_t{sets} * (int64_t{a} * nJ + b) + first;
          int64_t p = 0;
          for (int32_t t = 0; t < na; ++t) {
            const double* Ct = C + int64_t{t} * bounds[nshells];
            for (int32_t u = 0; u <= t; ++u, ++p) {
              const double* Cu = C + int64_t{u} * bounds[nshells];
              s[p] = mode == 1 ? Ct[mu] * Cu[nu] : 0.5 * (Ct[nu] * Cu[mu] + Ct[mu] * Cu[nu]);
            }
          }
        }
    }
}

void ten_ao_active_transform_reference(const char* fock, const char* coulomb, const char* exchange,
                                       const char* density, const char* orbitals, const char* list, int32_t N,
                                       int32_t Nc, int32_t na) {
  active_transform_one_pass(fock, coulomb, exchange, density, orbitals, list, N, Nc, na);
}

void ten_ao_active_transform(const char* fock, const char* coulomb, const char* exchange, const char* density,
                             const char* orbitals, const char* list, int32_t N, int32_t Nc, int32_t na) {
  __builtin_cpu_init();
  const SplitPasses passes = RT_CPU_SUPPORTS("avx2") ? transform_values_avx2 : transform_values_lanes;
  active_transform_split(passes, fock, coulomb, exchange, density, orbitals, list, N, Nc, na);
}

void ten_ao_active_pair_density(const char* first, const char* second, const char* pairs, const char* orbitals,
                                const char* list, int32_t N, int32_t Nc, int32_t na) {
  ListPass L = open_pass(list);
  const int32_t ns = L.head.nsh;
  const int64_t np = int64_t{na} * (na + 1) / 2, e = 2 * np + 4, nn = int64_t{N} * N;
  const int64_t tri = int64_t{N} * (N + 1) / 2;
  double* sets = mem_take(e * nn + 1);
  double* AB = mem_take(4 * tri + 1);
  double* C = mem_take(int64_t{N} * na + 1);
  if (run_state.master) {
    rec_read(first, 0, AB, 8 * tri);             // A1
    rec_read(second, 0, AB + tri, 8 * tri);      // B1
    rec_read(first, 8 * tri, AB + 2 * tri, 8 * tri);   // A2
    rec_read(second, 8 * tri, AB + 3 * tri, 8 * tri);  // B2
  }
  tensor::broadcast(AB, 4 * tri, 0);
  read_active_orbitals(orbitals, C, N, Nc, na);
  for (int32_t k = 0; k < 4; ++k)
    jk_shell_block_copy(AB + k * tri, sets, L.head.bounds, L.offsets, k, static_cast<int32_t>(e), 0, 1, ns,
                        kShellBlockPacked, 1);
  ten_fill_orbital_pair_products(C, sets, L.head.bounds, L.offsets, 4, ns, static_cast<int32_t>(e), na, 0);
  for (int64_t p = 0; p < np; ++p) {
    if (run_state.master) rec_read(pairs, 8 * p * tri, AB, 8 * tri);
    tensor::broadcast(AB, tri, 0);
    jk_shell_block_copy(AB, sets, L.head.bounds, L.offsets, static_cast<int32_t>(4 + np + p),
                        static_cast<int32_t>(e), 0, 1, ns, kShellBlockPacked, 1);
  }

  IntegralListStream st;
  corr_list_stream_open(&st, list, L.head, L.chunk, L.words, true);
  IntegralBlockRef q;
  while (corr_list_stream_next(&st, &q)) {
    each_value(q, L.offsets, ns, e, [&](int64_t k, const Positions& p) {
      const double* mn = sets + p.o[0];  // (mu,nu)
      const double* ls = sets + p.o[1];  // (lam,sig)
      const double* sn = sets + p.o[2];  // (sig,nu)
      const double* sm = sets + p.o[4];  // (sig,mu)
      const double* ln = sets + p.o[6];  // (lam,nu)
      const double* lm = sets + p.o[8];  // (lam,mu)
      double g = 0.0;
      for (int32_t c = 0; c < 4; c += 2) {
        const int32_t a = c, b = c + 1;
        g += 4.0 * (mn[a] * ls[b] + mn[b] * ls[a]) -
             (sn[a] * lm[b] + sn[b] * lm[a] + sm[a] * ln[b] + sm[b] * ln[a]);
      }
      g += 4.0 * (dot(mn + 4, ls + 4 + np, np) + dot(mn + 4 + np, ls + 4, np));
      q.values[k] = g;
    });
  }
  mem_release(L.head.bounds);
}

}  // namespace kelvane
