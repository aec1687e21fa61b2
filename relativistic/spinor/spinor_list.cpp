// Streaming operations on the stored spinor integral list.
#include "relativistic/spinor/spinor_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "relativistic/spinor/spinor_records.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

bool master() { return run_state.master != 0; }

// Chunk sizes in 16-byte units: the Fock build and the forward
// transformation only read, the density writers read and write back.
constexpr int64_t kReadChunk = 32768;
constexpr int64_t kWriteChunk = 262144;

struct BlockShape {
  int32_t bi, bj, bk, bl, ni, nj, nk, nl;
};

// Visits every block of the node's list in record order, chunk by chunk; a
// chunk ends at the last block it holds whole, so no block straddles two
// chunks. With write_back each chunk goes back to its place before the next
// one is read.
template <class Visit>
void walk_list(const char* list, const SpinorListHead& h, int64_t chunk, bool write_back, Visit&& visit) {
  if (h.blocks == 0) return;
  const int64_t units = std::max(chunk, static_cast<int64_t>(h.largest) + 2);
  std::vector<double> buffer(static_cast<size_t>(2 * units));
  char* bytes = reinterpret_cast<char*>(buffer.data());
  const int64_t end = h.data_offset + 16 * (h.blocks + h.values);
  int64_t pos = h.data_offset, left = h.blocks;
  while (left > 0) {
    const int64_t length = std::min(16 * units, end - pos);
    rec_read(list, pos, bytes, length);
    int64_t at = 0;
    while (left > 0 && at + 16 <= length) {
      int32_t q[4];
      std::memcpy(q, bytes + at, sizeof q);
      BlockShape s{};
      s.bi = h.bounds[q[0]], s.bj = h.bounds[q[1]], s.bk = h.bounds[q[2]], s.bl = h.bounds[q[3]];
      s.ni = h.bounds[q[0] + 1] - s.bi, s.nj = h.bounds[q[1] + 1] - s.bj;
      s.nk = h.bounds[q[2] + 1] - s.bk, s.nl = h.bounds[q[3] + 1] - s.bl;
      const int64_t size = 16 + 32 * static_cast<int64_t>(s.ni) * s.nj * s.nk * s.nl;
      if (at + size > length) break;
      visit(s, reinterpret_cast<double*>(bytes + at + 16));
      at += size;
      --left;
    }
    if (at == 0) run_fatal_stop_printf("\n spinor integral list \"%s\": a block exceeds the largest size of its head\n", list);
    if (write_back) rec_write(list, pos, bytes, at);
    pos += at;
  }
}

// Packed Hermitian -> full column-major (both triangles).
void unpack_column_major(double* X, const double* P, int32_t n) {
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i <= j; ++i) {
      const double* z = P + 2 * (static_cast<int64_t>(j) * (j + 1) / 2 + i);
      double* a = X + 2 * (static_cast<int64_t>(j) * n + i);
      double* b = X + 2 * (static_cast<int64_t>(i) * n + j);
      a[0] = z[0], a[1] = z[1];
      b[0] = z[0], b[1] = -z[1];
    }
}

// A packed Hermitian record read on the master, broadcast and unpacked.
std::vector<double> broadcast_hermitian(const char* name, int32_t n) {
  const int64_t p = static_cast<int64_t>(n) * (n + 1);
  std::vector<double> packed(static_cast<size_t>(p), 0.0), full(static_cast<size_t>(2) * n * n);
  if (master()) rec_read(name, 0, packed.data(), 8 * p);
  dc_broadcast_doubles(packed.data(), p);
  unpack_column_major(full.data(), packed.data(), n);
  return full;
}

// Coefficients of `count` spinors from spinor `first`, read on the master,
// broadcast and turned function-major: the run of function s holds the real
// parts of C(s, first + o) at 2 s nb + o and the imaginary parts nb later.
void batch_coefficients(std::vector<double>& Ct, const char* spinors, int32_t n, int32_t first, int32_t count,
                        int32_t nb) {
  std::vector<double> C(static_cast<size_t>(2) * n * count);
  if (master()) rec_read(spinors, 16 * static_cast<int64_t>(n) * first, C.data(), 16 * static_cast<int64_t>(n) * count);
  dc_broadcast_doubles(C.data(), static_cast<int64_t>(C.size()));
  Ct.assign(static_cast<size_t>(2) * n * nb, 0.0);
  for (int32_t o = 0; o < count; ++o)
    for (int32_t s = 0; s < n; ++s) {
      Ct[2 * static_cast<size_t>(s) * nb + o] = C[2 * (static_cast<size_t>(o) * n + s)];
      Ct[(2 * static_cast<size_t>(s) + 1) * nb + o] = C[2 * (static_cast<size_t>(o) * n + s) + 1];
    }
}

// The batch size of the transformations: what the free pool holds beyond
// `reserve` complex numbers, at least 1, at most no; the master's value.
int32_t batch_size(int32_t n, int32_t no, int64_t reserve) {
  int64_t nb = 1;
  if (master()) {
    int64_t free = 0;
    mem_hook(&free, 0, 'm');
    const int64_t n3 = static_cast<int64_t>(n) * n * n;
    nb = std::max<int64_t>(1, std::min<int64_t>(no, (free / 16 - reserve) / std::max<int64_t>(n3, 1)));
  }
  int32_t b = static_cast<int32_t>(nb);
  msg_transfer(&b, 1, 1, 0, 'b');
  return b;
}

inline void cadd(double* a, double xr, double xi) { a[0] += xr, a[1] += xi; }

}  // namespace

SpinorListHead dc_read_list_head(const char* list) {
  SpinorListHead h;
  int64_t counts[2];
  int32_t sizes[2];
  rec_read(list, 0, counts, 16);
  rec_read(list, 16, sizes, 8);
  h.blocks = counts[0], h.values = counts[1], h.largest = sizes[0], h.nsh = sizes[1];
  h.bounds.resize(static_cast<size_t>(h.nsh) + 1);
  rec_read(list, 24, h.bounds.data(), 4 * (static_cast<int64_t>(h.nsh) + 1));
  h.data_offset = 28 + 4 * static_cast<int64_t>(h.nsh);
  return h;
}

int64_t dc_owned_spinors(int32_t no, int32_t node, int32_t nodes) {
  return no > node ? (no - node + nodes - 1) / nodes : 0;
}

int64_t dc_rnnno_bytes(int32_t n, int32_t no, int32_t node, int32_t nodes) {
  return 16 * static_cast<int64_t>(n) * n * n * dc_owned_spinors(no, node, nodes);
}

// ---------------------------------------------------------------- kernels

// Rows of a block handled at once by the two-electron kernel.
constexpr int32_t kRowLanes = 32;

[[gnu::target_clones("arch=skylake-avx512", "arch=haswell", "default")]]
void dc_block_two_electron_kernel(const double* v, const double* X, double* A, int32_t n, int32_t bi, int32_t bj,
                                  int32_t bk, int32_t bl, int32_t ni, int32_t nj, int32_t nk, int32_t nl) {
  const int64_t N = n;
  // The sums over i of A(l, k), A(k, j) and A(l, j) are gathered lane by
  // lane (the rows i of the block), so that the loop over i vectorises, and
  // then summed over the lanes in order.
  double lk_r[kRowLanes], lk_i[kRowLanes], kj_r[kRowLanes], kj_i[kRowLanes], lj_r[kRowLanes], lj_i[kRowLanes];
  for (int32_t l = 0; l < nl; ++l)
    for (int32_t k = 0; k < nk; ++k) {
      const int64_t K = bk + k, L = bl + l;
      const double* xk = X + 2 * K * N;  // column k: X(i, k)
      const double* xl = X + 2 * L * N;
      const double xklr = X[2 * (L * N + K)], xkli = X[2 * (L * N + K) + 1];  // X(k, l)
      double* ak = A + 2 * K * N;  // row k of A
      double* al = A + 2 * L * N;
      double alk_r = 0, alk_i = 0;
      for (int32_t i0 = 0; i0 < ni; i0 += kRowLanes) {
        const int32_t lanes = std::min(kRowLanes, ni - i0);
        for (int32_t t = 0; t < lanes; ++t) lk_r[t] = lk_i[t] = 0;
        for (int32_t j = 0; j < nj; ++j) {
          const int64_t J = bj + j;
          const double* xj = X + 2 * J * N;
          const double xljr = X[2 * (J * N + L)], xlji = X[2 * (J * N + L) + 1];  // X(l, j)
          const double xkjr = X[2 * (J * N + K)], xkji = X[2 * (J * N + K) + 1];  // X(k, j)
          double* aj = A + 2 * J * N;
          const double* w = v + 4 * (static_cast<int64_t>(ni) * (j + static_cast<int64_t>(nj) * (k + static_cast<int64_t>(nk) * l)) + i0);
          const int64_t I0 = 2 * (bi + i0);
          // One loop per row of A, each writing one array: the rows may
          // coincide (j = k, ...), the loops then add in another order.
          const double* __restrict wt = w;
          {
            // Coulomb: A(j, i) += conj(w1) X(k, l) + w2 X(l, k), X(l, k) = conj(X(k, l))
            double* __restrict a = aj + I0;
            for (int32_t t = 0; t < lanes; ++t) {
              const double sr = wt[4 * t] + wt[4 * t + 2], si = wt[4 * t + 1] + wt[4 * t + 3];
              const double dr = wt[4 * t] - wt[4 * t + 2], di = wt[4 * t + 1] - wt[4 * t + 3];
              a[2 * t] = std::fma(sr, xklr, std::fma(si, xkli, a[2 * t]));
              a[2 * t + 1] = std::fma(dr, xkli, std::fma(-di, xklr, a[2 * t + 1]));
            }
          }
          {
            // exchange: A(k, i) -= w2 X(l, j)
            double* __restrict a = ak + I0;
            for (int32_t t = 0; t < lanes; ++t) {
              const double w2r = wt[4 * t + 2], w2i = wt[4 * t + 3];
              a[2 * t] = std::fma(-w2r, xljr, std::fma(w2i, xlji, a[2 * t]));
              a[2 * t + 1] = std::fma(-w2r, xlji, std::fma(-w2i, xljr, a[2 * t + 1]));
            }
          }
          {
            // A(l, i) -= conj(w1) X(k, j)
            double* __restrict a = al + I0;
            for (int32_t t = 0; t < lanes; ++t) {
              const double w1r = wt[4 * t], w1i = wt[4 * t + 1];
              a[2 * t] = std::fma(-w1r, xkjr, std::fma(-w1i, xkji, a[2 * t]));
              a[2 * t + 1] = std::fma(-w1r, xkji, std::fma(w1i, xkjr, a[2 * t + 1]));
            }
          }
          {
            // the lanes of A(l, k) += conj(w1) X(i, j) + conj(w2) X(j, i),
            // A(k, j) -= w1 X(l, i) with X(l, i) = conj(X(i, l)) and
            // A(l, j) -= conj(w2) X(k, i) with X(k, i) = conj(X(i, k))
            const double *__restrict xi_j = xj + I0, *__restrict xi_l = xl + I0, *__restrict xi_k = xk + I0;
            for (int32_t t = 0; t < lanes; ++t) {
              const double w1r = wt[4 * t], w1i = wt[4 * t + 1], w2r = wt[4 * t + 2], w2i = wt[4 * t + 3];
              const double sr = w1r + w2r, si = w1i + w2i, dr = w1r - w2r, di = w1i - w2i;
              const double xijr = xi_j[2 * t], xiji = xi_j[2 * t + 1];
              lk_r[t] = std::fma(sr, xijr, std::fma(di, xiji, lk_r[t]));
              lk_i[t] = std::fma(dr, xiji, std::fma(-si, xijr, lk_i[t]));
              const double xilr = xi_l[2 * t], xili = xi_l[2 * t + 1];
              kj_r[t] = std::fma(-w1r, xilr, -w1i * xili);
              kj_i[t] = std::fma(w1r, xili, -w1i * xilr);
              const double xikr = xi_k[2 * t], xiki = xi_k[2 * t + 1];
              lj_r[t] = std::fma(-w2r, xikr, w2i * xiki);
              lj_i[t] = std::fma(w2r, xiki, w2i * xikr);
            }
          }
          double akj_r = 0, akj_i = 0, alj_r = 0, alj_i = 0;
          for (int32_t t = 0; t < lanes; ++t) {
            akj_r += kj_r[t], akj_i += kj_i[t];
            alj_r += lj_r[t], alj_i += lj_i[t];
          }
          cadd(ak + 2 * J, akj_r, akj_i);
          cadd(al + 2 * J, alj_r, alj_i);
        }
        for (int32_t t = 0; t < lanes; ++t) alk_r += lk_r[t], alk_i += lk_i[t];
      }
      cadd(al + 2 * K, alk_r, alk_i);
    }
}

[[gnu::target_clones("arch=skylake-avx512", "arch=haswell", "default")]]
void dc_block_pair_density_kernel(double* v, const double* D1, const double* D2, int32_t n, int32_t bi, int32_t bj,
                                  int32_t bk, int32_t bl, int32_t ni, int32_t nj, int32_t nk, int32_t nl) {
  const int64_t N = n;
  // X(p, q) of a column-major matrix, and its conjugate X(q, p).
  const auto at = [N](const double* X, int64_t p, int64_t q) { return X + 2 * (q * N + p); };
  for (int32_t l = 0; l < nl; ++l)
    for (int32_t k = 0; k < nk; ++k) {
      const int64_t K = bk + k, L = bl + l;
      const double* a = at(D1, L, K);
      const double* b = at(D2, L, K);
      const double d1lk_r = a[0], d1lk_i = a[1], d2lk_r = b[0], d2lk_i = b[1];
      for (int32_t j = 0; j < nj; ++j) {
        const int64_t J = bj + j, I0 = 2 * static_cast<int64_t>(bi);
        // column j: D(i, j); columns l and k: D(i, l), D(i, k)
        const double *__restrict d1j = at(D1, 0, J) + I0, *__restrict d2j = at(D2, 0, J) + I0;
        const double *__restrict d1k = at(D1, 0, K) + I0, *__restrict d2k = at(D2, 0, K) + I0;
        const double *__restrict d1l = at(D1, 0, L) + I0, *__restrict d2l = at(D2, 0, L) + I0;
        // D(j, k), D(l, j) and their partners
        const double e1jk_r = at(D1, J, K)[0], e1jk_i = at(D1, J, K)[1];
        const double e2jk_r = at(D2, J, K)[0], e2jk_i = at(D2, J, K)[1];
        const double e1lj_r = at(D1, L, J)[0], e1lj_i = at(D1, L, J)[1];
        const double e2lj_r = at(D2, L, J)[0], e2lj_i = at(D2, L, J)[1];
        double* __restrict w = v + 4 * (static_cast<int64_t>(ni) * (j + static_cast<int64_t>(nj) * (k + static_cast<int64_t>(nk) * l)));
        for (int32_t i = 0; i < ni; ++i) {
          // D(i, j), D(j, i) = conj; D(i, l) -> D(l, i) = conj; D(i, k)
          const double p1r = d1j[2 * i], p1i = d1j[2 * i + 1], p2r = d2j[2 * i], p2i = d2j[2 * i + 1];
          const double l1r = d1l[2 * i], l1i = -d1l[2 * i + 1], l2r = d2l[2 * i], l2i = -d2l[2 * i + 1];  // D(l, i)
          const double k1r = d1k[2 * i], k1i = d1k[2 * i + 1], k2r = d2k[2 * i], k2i = d2k[2 * i + 1];      // D(i, k)
          // w1' = D1(j,i) D2(l,k) + D2(j,i) D1(l,k) - D1(j,k) D2(l,i) - D2(j,k) D1(l,i)
          double r = p1r * d2lk_r;
          r = std::fma(p1i, d2lk_i, r);
          r = std::fma(p2r, d1lk_r, r);
          r = std::fma(p2i, d1lk_i, r);
          r = std::fma(-e1jk_r, l2r, r);
          r = std::fma(e1jk_i, l2i, r);
          r = std::fma(-e2jk_r, l1r, r);
          w[4 * i] = std::fma(e2jk_i, l1i, r);
          double m = p1r * d2lk_i;
          m = std::fma(-p1i, d2lk_r, m);
          m = std::fma(p2r, d1lk_i, m);
          m = std::fma(-p2i, d1lk_r, m);
          m = std::fma(-e1jk_r, l2i, m);
          m = std::fma(-e1jk_i, l2r, m);
          m = std::fma(-e2jk_r, l1i, m);
          w[4 * i + 1] = std::fma(-e2jk_i, l1r, m);
          // w2' = D1(i,j) D2(l,k) + D2(i,j) D1(l,k) - D1(i,k) D2(l,j) - D2(i,k) D1(l,j)
          r = p1r * d2lk_r;
          r = std::fma(-p1i, d2lk_i, r);
          r = std::fma(p2r, d1lk_r, r);
          r = std::fma(-p2i, d1lk_i, r);
          r = std::fma(-k1r, e2lj_r, r);
          r = std::fma(k1i, e2lj_i, r);
          r = std::fma(-k2r, e1lj_r, r);
          w[4 * i + 2] = std::fma(k2i, e1lj_i, r);
          m = p1r * d2lk_i;
          m = std::fma(p1i, d2lk_r, m);
          m = std::fma(p2r, d1lk_i, m);
          m = std::fma(p2i, d1lk_r, m);
          m = std::fma(-k1r, e2lj_i, m);
          m = std::fma(-k1i, e2lj_r, m);
          m = std::fma(-k2r, e1lj_i, m);
          w[4 * i + 3] = std::fma(-k2i, e1lj_r, m);
        }
      }
    }
}

namespace {

// Runs of nb complex numbers with split parts (nb real parts, then nb
// imaginary parts), handled kLanes at a time.
constexpr int32_t kLanes = 16;

// One index of a block contracted with the batch coefficients, for two
// terms that share it: for t < count, the values a_t = w[t ws] (conjugated
// when ca < 0) and b_t = w[t ws + 2] (cb likewise) and the runs x_t (at
// t 2 nb), pa += sum a_t x_t and pb += sum b_t x_t. The sums stay in
// registers over t; fused multiply-adds. pa and pb may be one run (i = j).
[[gnu::always_inline]] inline void contract_two(double* pa, double* pb, const double* w,
                                                 int64_t ws, double ca, double cb, const double* x, int32_t count,
                                                 int32_t nb) {
  for (int32_t o0 = 0; o0 < nb; o0 += kLanes) {
    const int32_t lanes = std::min(kLanes, nb - o0);
    double ar[kLanes] = {}, ai[kLanes] = {}, br[kLanes] = {}, bi[kLanes] = {};
    for (int32_t t = 0; t < count; ++t) {
      const double* z = w + t * ws;
      const double wr = z[0], wi = ca * z[1], vr = z[2], vi = cb * z[3];
      const double *__restrict xr = x + 2 * static_cast<int64_t>(t) * nb + o0, *__restrict xi = xr + nb;
      for (int32_t o = 0; o < lanes; ++o) {
        ar[o] = std::fma(wr, xr[o], std::fma(-wi, xi[o], ar[o]));
        ai[o] = std::fma(wr, xi[o], std::fma(wi, xr[o], ai[o]));
        br[o] = std::fma(vr, xr[o], std::fma(-vi, xi[o], br[o]));
        bi[o] = std::fma(vr, xi[o], std::fma(vi, xr[o], bi[o]));
      }
    }
    for (int32_t o = 0; o < lanes; ++o) {
      pa[o0 + o] += ar[o], pa[nb + o0 + o] += ai[o];
      pb[o0 + o] += br[o], pb[nb + o0 + o] += bi[o];
    }
  }
}

// The adjoint of contract_two: for t < count, w[t ws] += (sum over o of
// ua x_t), conjugated when ca < 0, and w[t ws + 2] += (sum of ub x_t), cb
// likewise. x is the transposed coefficient block of transposed_runs; the
// sums over o run in order, kLanes values of t at a time in registers.
[[gnu::always_inline]] inline void expand_two(const double* __restrict ua, const double* __restrict ub, double* w,
                                               int64_t ws, double ca, double cb, const double* x, int32_t count,
                                               int32_t nb) {
  for (int32_t t0 = 0; t0 < count; t0 += kLanes) {
    const int32_t lanes = std::min(kLanes, count - t0);
    double ar[kLanes] = {}, ai[kLanes] = {}, br[kLanes] = {}, bi[kLanes] = {};
    for (int32_t o = 0; o < nb; ++o) {
      const double uar = ua[o], uai = ua[nb + o], ubr = ub[o], ubi = ub[nb + o];
      const double *__restrict xr = x + 2 * static_cast<int64_t>(o) * count + t0, *__restrict xi = xr + count;
      for (int32_t t = 0; t < lanes; ++t) {
        ar[t] = std::fma(uar, xr[t], std::fma(-uai, xi[t], ar[t]));
        ai[t] = std::fma(uar, xi[t], std::fma(uai, xr[t], ai[t]));
        br[t] = std::fma(ubr, xr[t], std::fma(-ubi, xi[t], br[t]));
        bi[t] = std::fma(ubr, xi[t], std::fma(ubi, xr[t], bi[t]));
      }
    }
    for (int32_t t = 0; t < lanes; ++t) {
      double* z = w + (t0 + t) * ws;
      z[0] += ar[t], z[1] += ca * ai[t], z[2] += br[t], z[3] += cb * bi[t];
    }
  }
}

// The batch coefficients of functions s0 .. s0 + count - 1 lane by lane:
// for lane o the real parts C(s0 + t, o) at 2 o count + t, the imaginary
// parts count later.
std::vector<double> transposed_runs(const double* Ct, int32_t nb, int32_t s0, int32_t count) {
  std::vector<double> T(static_cast<size_t>(2) * nb * count);
  for (int32_t t = 0; t < count; ++t)
    for (int32_t o = 0; o < nb; ++o) {
      const double* c = Ct + 2 * static_cast<int64_t>(s0 + t) * nb;
      T[2 * static_cast<size_t>(o) * count + t] = c[o];
      T[(2 * static_cast<size_t>(o) + 1) * count + t] = c[nb + o];
    }
  return T;
}

}  // namespace

// The batch loops are chosen at run time for the widest vectors with fused
// multiply-adds the machine has; every clone does the same operations in
// the same order, so every clone gives the same numbers. Each of the eight
// index orders of a position contracts its own index innermost, so that its
// run of P stays in registers: l for P(i,j,k) and P(j,i,k), k for P(i,j,l)
// and P(j,i,l), j for P(k,l,i) and P(l,k,i), i for P(k,l,j) and P(l,k,j).
[[gnu::target_clones("arch=skylake-avx512", "arch=haswell", "default")]]
void dc_block_half_transform_kernel(const double* v, const double* Ct, double* P, int32_t n, int32_t nb, int32_t bi,
                                    int32_t bj, int32_t bk, int32_t bl, int32_t ni, int32_t nj, int32_t nk,
                                    int32_t nl) {
  const int64_t N = n, B = nb, si = 4, sj = si * ni, sk = sj * nj, sl = sk * nk;
  const auto p = [N, B, P](int64_t a, int64_t b, int64_t c) { return P + 2 * ((c * N + b) * N + a) * B; };
  const auto c = [B, Ct](int64_t s) { return Ct + 2 * s * B; };
  for (int32_t k = 0; k < nk; ++k)
    for (int32_t j = 0; j < nj; ++j)
      for (int32_t i = 0; i < ni; ++i) {
        const int64_t I = bi + i, J = bj + j, K = bk + k;
        contract_two(p(I, J, K), p(J, I, K), v + i * si + j * sj + k * sk, sl, 1, 1, c(bl), nl, nb);
      }
  for (int32_t l = 0; l < nl; ++l)
    for (int32_t j = 0; j < nj; ++j)
      for (int32_t i = 0; i < ni; ++i) {
        const int64_t I = bi + i, J = bj + j, L = bl + l;
        // conj(w2) on P(i,j,l), conj(w1) on P(j,i,l): the second term first
        contract_two(p(J, I, L), p(I, J, L), v + i * si + j * sj + l * sl, sk, -1, -1, c(bk), nk, nb);
      }
  for (int32_t l = 0; l < nl; ++l)
    for (int32_t k = 0; k < nk; ++k)
      for (int32_t i = 0; i < ni; ++i) {
        const int64_t I = bi + i, K = bk + k, L = bl + l;
        contract_two(p(K, L, I), p(L, K, I), v + i * si + k * sk + l * sl, sj, 1, -1, c(bj), nj, nb);
      }
  for (int32_t l = 0; l < nl; ++l)
    for (int32_t k = 0; k < nk; ++k)
      for (int32_t j = 0; j < nj; ++j) {
        const int64_t J = bj + j, K = bk + k, L = bl + l;
        // w2 on P(k,l,j), conj(w1) on P(l,k,j): the second term first
        contract_two(p(L, K, J), p(K, L, J), v + j * sj + k * sk + l * sl, si, -1, 1, c(bi), ni, nb);
      }
}

[[gnu::target_clones("arch=skylake-avx512", "arch=haswell", "default")]]
void dc_block_back_transform_kernel(double* v, const double* Ct, const double* U, int32_t n, int32_t nb, int32_t bi,
                                    int32_t bj, int32_t bk, int32_t bl, int32_t ni, int32_t nj, int32_t nk,
                                    int32_t nl) {
  // w1 += U(i,j,k) C(l) + U(k,l,i) C(j) + conj(U(j,i,l) C(k)) + conj(U(l,k,j) C(i)),
  // w2 += U(j,i,k) C(l) + U(k,l,j) C(i) + conj(U(i,j,l) C(k)) + conj(U(l,k,i) C(j)),
  // each index order summed with its own index innermost.
  const int64_t N = n, B = nb, si = 4, sj = si * ni, sk = sj * nj, sl = sk * nk;
  const auto u = [N, B, U](int64_t a, int64_t b, int64_t c) { return U + 2 * ((c * N + b) * N + a) * B; };
  const std::vector<double> ti = transposed_runs(Ct, nb, bi, ni), tj = transposed_runs(Ct, nb, bj, nj);
  const std::vector<double> tk = transposed_runs(Ct, nb, bk, nk), tl = transposed_runs(Ct, nb, bl, nl);
  for (int32_t k = 0; k < nk; ++k)
    for (int32_t j = 0; j < nj; ++j)
      for (int32_t i = 0; i < ni; ++i) {
        const int64_t I = bi + i, J = bj + j, K = bk + k;
        expand_two(u(I, J, K), u(J, I, K), v + i * si + j * sj + k * sk, sl, 1, 1, tl.data(), nl, nb);
      }
  for (int32_t l = 0; l < nl; ++l)
    for (int32_t j = 0; j < nj; ++j)
      for (int32_t i = 0; i < ni; ++i) {
        const int64_t I = bi + i, J = bj + j, L = bl + l;
        expand_two(u(J, I, L), u(I, J, L), v + i * si + j * sj + l * sl, sk, -1, -1, tk.data(), nk, nb);
      }
  for (int32_t l = 0; l < nl; ++l)
    for (int32_t k = 0; k < nk; ++k)
      for (int32_t i = 0; i < ni; ++i) {
        const int64_t I = bi + i, K = bk + k, L = bl + l;
        expand_two(u(K, L, I), u(L, K, I), v + i * si + k * sk + l * sl, sj, 1, -1, tj.data(), nj, nb);
      }
  for (int32_t l = 0; l < nl; ++l)
    for (int32_t k = 0; k < nk; ++k)
      for (int32_t j = 0; j < nj; ++j) {
        const int64_t J = bj + j, K = bk + k, L = bl + l;
        expand_two(u(L, K, J), u(K, L, J), v + j * sj + k * sk + l * sl, si, -1, 1, ti.data(), ni, nb);
      }
}

// ---------------------------------------------------------------- operations

void dc_build_two_electron_matrix(const char* output, const char* input, const char* list) {
  const SpinorListHead h = dc_read_list_head(list);
  const int32_t n = h.n();
  const std::vector<double> X = broadcast_hermitian(input, n);
  std::vector<double> A(static_cast<size_t>(2) * n * n, 0.0);
  walk_list(list, h, kReadChunk, false, [&](const BlockShape& s, double* v) {
    dc_block_two_electron_kernel(v, X.data(), A.data(), n, s.bi, s.bj, s.bk, s.bl, s.ni, s.nj, s.nk, s.nl);
  });
  // G = A + A^H, packed; A is row-major, so A(p, q) lies at p n + q.
  const int64_t p = static_cast<int64_t>(n) * (n + 1);
  std::vector<double> G(static_cast<size_t>(p));
  for (int32_t q = 0; q < n; ++q)
    for (int32_t r = 0; r <= q; ++r) {
      const double* a = A.data() + 2 * (static_cast<int64_t>(r) * n + q);  // A(r, q)
      const double* b = A.data() + 2 * (static_cast<int64_t>(q) * n + r);  // A(q, r)
      double* g = G.data() + 2 * (static_cast<int64_t>(q) * (q + 1) / 2 + r);
      g[0] = a[0] + b[0];
      g[1] = r == q ? 0.0 : a[1] - b[1];
    }
  dc_sum_doubles(G.data(), p);
  if (master()) rec_write(output, 0, G.data(), 8 * p);
}

void dc_list_separable_pair_density(const char* d1, const char* d2, const char* list) {
  const SpinorListHead h = dc_read_list_head(list);
  const int32_t n = h.n();
  const std::vector<double> D1 = broadcast_hermitian(d1, n);
  const std::vector<double> D2 = broadcast_hermitian(d2, n);
  walk_list(list, h, kWriteChunk, true, [&](const BlockShape& s, double* v) {
    dc_block_pair_density_kernel(v, D1.data(), D2.data(), n, s.bi, s.bj, s.bk, s.bl, s.ni, s.nj, s.nk, s.nl);
  });
}

void dc_transform_last_index(const char* output, const char* list, const char* spinors, int32_t nc, int32_t no) {
  const SpinorListHead h = dc_read_list_head(list);
  const int32_t n = h.n(), nodes = run_state.nodes, node = run_state.node;
  dc_require_record_space(output, dc_rnnno_bytes(n, no, node, nodes), "the MP2 transformed integrals");
  rec_allocate(output, dc_rnnno_bytes(n, no, node, nodes));
  if (no == 0) return;
  const int32_t nb = batch_size(n, no, static_cast<int64_t>(n) * n);
  const int64_t n2 = static_cast<int64_t>(n) * n, n3 = n2 * n;
  // The triple-blocked batch from the pool, whose free space sized it.
  double* P = mem_take(2 * n3 * nb);
  std::vector<double> M(static_cast<size_t>(2 * n2)), Ct;
  for (int32_t s = 0; s < no; s += nb) {
    const int32_t count = std::min(nb, no - s);
    batch_coefficients(Ct, spinors, n, nc + s, count, nb);
    std::fill(P, P + 2 * n3 * nb, 0.0);
    walk_list(list, h, kReadChunk, false, [&](const BlockShape& b, double* v) {
      dc_block_half_transform_kernel(v, Ct.data(), P, n, nb, b.bi, b.bj, b.bk, b.bl, b.ni, b.nj, b.nk, b.nl);
    });
    for (int32_t o = 0; o < count; ++o) {
      const int32_t owner = (s + o) % nodes;
      for (int32_t r = 0; r < n; ++r) {
        for (int64_t pq = 0; pq < n2; ++pq) {
          const double* z = P + 2 * (r * n2 + pq) * nb + o;
          M[2 * pq] = z[0], M[2 * pq + 1] = z[nb];
        }
        dc_sum_doubles_onto(M.data(), 2 * n2, owner);
        if (node == owner)
          rec_write(output, 16 * (((s + o) / nodes) * n + r) * n2, M.data(), 16 * n2);
      }
    }
  }
  mem_release(P);
}

void dc_back_transform_pair_density(const char* rnnno, const char* list, const char* spinors, int32_t nc,
                                    int32_t no) {
  const SpinorListHead h = dc_read_list_head(list);
  const int32_t n = h.n(), nodes = run_state.nodes, node = run_state.node;
  if (no == 0) return;
  const int64_t n2 = static_cast<int64_t>(n) * n, n3 = n2 * n;
  const int32_t nb = batch_size(n, no, static_cast<int64_t>(no) * n + n2);
  double* U = mem_take(2 * n3 * nb);
  std::vector<double> M(static_cast<size_t>(2 * n2)), Ct;
  for (int32_t s = 0; s < no; s += nb) {
    const int32_t count = std::min(nb, no - s);
    batch_coefficients(Ct, spinors, n, nc + s, count, nb);
    std::fill(U, U + 2 * n3 * nb, 0.0);
    for (int32_t o = 0; o < count; ++o) {
      const int32_t owner = (s + o) % nodes;
      for (int32_t r = 0; r < n; ++r) {
        if (node == owner) rec_read(rnnno, 16 * (((s + o) / nodes) * n + r) * n2, M.data(), 16 * n2);
        dc_broadcast_doubles_from(M.data(), 2 * n2, owner);
        for (int64_t pq = 0; pq < n2; ++pq) {
          double* z = U + 2 * (r * n2 + pq) * nb + o;
          z[0] = M[2 * pq], z[nb] = M[2 * pq + 1];
        }
      }
    }
    walk_list(list, h, kWriteChunk, true, [&](const BlockShape& b, double* v) {
      dc_block_back_transform_kernel(v, Ct.data(), U, n, nb, b.bi, b.bj, b.bk, b.bl, b.ni, b.nj, b.nk, b.nl);
    });
  }
  mem_release(U);
}

}  // namespace kelvane
