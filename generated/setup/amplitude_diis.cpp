// DIIS over the amplitude set of the generated amplitude iterations.
#include "generated/setup/amplitude_diis.h"

#include <algorithm>
#include <cassert>

#include "linalg/diis.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int kMaxRank = 5;

// The orders of r indices with their signs, the identity first.
struct Orders {
  int count = 0;
  int order[120][kMaxRank];
  double sign[120];
  explicit Orders(int r) {
    int p[kMaxRank];
    for (int k = 0; k < r; ++k) p[k] = k;
    // Heap's algorithm: each step is one transposition, so the sign flips.
    int c[kMaxRank] = {};
    double s = 1.0;
    add(p, r, s);
    for (int i = 1; i < r;) {
      if (c[i] < i) {
        const int j = i % 2 == 0 ? 0 : c[i];
        std::swap(p[j], p[i]);
        s = -s;
        add(p, r, s);
        ++c[i];
        i = 1;
      } else {
        c[i] = 0;
        ++i;
      }
    }
  }
  void add(const int* p, int r, double s) {
    for (int k = 0; k < r; ++k) order[count][k] = p[k];
    sign[count++] = s;
  }
};

// The next tuple t[0] < t[1] < ... < t[r-1] of [lo, hi) in colexicographic
// order (t[0] fastest); false past the last one.
inline bool next_tuple(int64_t* t, int r, int64_t lo, int64_t hi) {
  for (int k = 0; k < r; ++k) {
    const int64_t limit = k + 1 < r ? t[k + 1] : hi;
    if (t[k] + 1 < limit) {
      ++t[k];
      for (int j = 0; j < k; ++j) t[j] = lo + j;
      return true;
    }
  }
  return false;
}

// The first tuple of r values of [lo, hi); false where there is none.
inline bool first_tuple(int64_t* t, int r, int64_t lo, int64_t hi) {
  for (int k = 0; k < r; ++k) t[k] = lo + k;
  return r <= hi - lo;
}

// Calls f(full index of the canonical order, packed index, vi, oi, strides)
// for the distinct elements in packed order: the occupied indices strictly
// ascending (outer), then the virtual ones, each tuple with its first index
// fastest; vi and oi hold the current tuples. Given a spin split (noa and
// nva not below 0), only the elements whose virtual tuple holds as many
// alpha spin orbitals (below nva) as the occupied one (below noa), in the
// same order, counted one after another: with n alpha occupied indices the
// first n virtual ones run over the alpha virtuals (fastest) and the others
// over the beta ones.
template <class F>
void for_distinct(int32_t rank, int32_t no, int32_t nv, int32_t noa, int32_t nva, F&& f) {
  int64_t vi[kMaxRank], oi[kMaxRank], stride[2 * kMaxRank];
  int64_t s = 1;
  for (int k = 0; k < rank; ++k) stride[k] = s, s *= nv;
  for (int k = 0; k < rank; ++k) stride[rank + k] = s, s *= no;
  if (rank > nv || rank > no) return;
  const bool split = noa >= 0 && nva >= 0;
  const int64_t va = split ? std::min<int64_t>(nva, nv) : nv;
  int64_t p = 0;
  first_tuple(oi, rank, 0, no);
  do {
    int64_t occupied = 0, n = rank;
    for (int k = 0; k < rank; ++k) occupied += oi[k] * stride[rank + k];
    if (split) {
      n = 0;
      for (int k = 0; k < rank; ++k) n += oi[k] < noa;
    }
    // the alpha part vi[0, n) inner, the beta part vi[n, rank) outer (empty
    // without a split, the alpha range then all of the virtuals)
    if (!first_tuple(vi + n, rank - static_cast<int>(n), va, nv)) continue;
    do {
      int64_t beta = occupied;
      for (int64_t k = n; k < rank; ++k) beta += vi[k] * stride[k];
      if (!first_tuple(vi, static_cast<int>(n), 0, va)) break;
      do {
        int64_t full = beta;
        for (int64_t k = 0; k < n; ++k) full += vi[k] * stride[k];
        f(full, p++, vi, oi, stride);
      } while (next_tuple(vi, static_cast<int>(n), 0, va));
    } while (next_tuple(vi + n, rank - static_cast<int>(n), va, nv));
  } while (next_tuple(oi, rank, 0, no));
}

int64_t choose(int64_t n, int32_t k) {
  if (k > n) return 0;
  int64_t c = 1;
  for (int32_t j = 0; j < k; ++j) c = c * (n - j) / (j + 1);
  return c;
}

}  // namespace

int32_t gen_diis_depth() {
  // The reference arithmetic iterates the Jacobi solvers as they are
  // written, with plain steps, unless the input asks for DIIS ("$ci ndiis=",
  // record "ci_ndiis_set"): one stored pair, whose weight is 1, is the
  // Jacobi step bit for bit.
  if (rt_reference_kernels() && !rec_exists("ci_ndiis_set")) return 1;
  int32_t depth[2] = {5, 8};
  if (rec_exists("ci_ndiis")) rec_read("ci_ndiis", 0, depth, sizeof depth);
  return std::clamp(depth[0], 1, 8);
}

int64_t gen_s_distinct_count(int32_t rank, int32_t no, int32_t nv, int32_t noa, int32_t nva) {
  if (noa < 0 || nva < 0) return choose(nv, rank) * choose(no, rank);
  // n alpha occupied indices of noa, n alpha virtual ones of nva, the rest
  // beta
  const int64_t oa = std::min(noa, no), va = std::min(nva, nv);
  int64_t count = 0;
  for (int32_t n = 0; n <= rank; ++n)
    count += choose(oa, n) * choose(no - oa, rank - n) * choose(va, n) * choose(nv - va, rank - n);
  return count;
}

void gen_s_gather_distinct(int32_t rank, const double* full, double* packed, int32_t no, int32_t nv, int32_t noa,
                           int32_t nva) {
  for_distinct(rank, no, nv, noa, nva, [&](int64_t f, int64_t p, const int64_t*, const int64_t*, const int64_t*) {
    packed[p] = full[f];
  });
}

namespace {

// Writes every signed permutation of the distinct elements that the
// enumeration (split: noa, nva) visits, each from packed[p], past those
// whose virtual alpha count differs from the occupied one under `only`
// (noa_only, nva_only not below 0).
void scatter(int32_t rank, const double* packed, double* full, int32_t no, int32_t nv, int32_t noa, int32_t nva,
             int32_t noa_only, int32_t nva_only) {
  const bool only = noa_only >= 0 && nva_only >= 0;
  // the alpha count of the occupied tuple, formed with its offsets
  int32_t alpha = 0;
  const Orders orders(rank);
  // The offsets of the occupied orders change with the occupied tuple only
  // (the outer loop): formed once for each.
  int64_t occupied[120];
  int64_t last[kMaxRank] = {-1};
  for_distinct(rank, no, nv, noa, nva,
               [&](int64_t, int64_t p, const int64_t* vi, const int64_t* oi, const int64_t* stride) {
                 if (!std::equal(oi, oi + rank, last)) {
                   std::copy(oi, oi + rank, last);
                   alpha = 0;
                   for (int k = 0; k < rank; ++k) alpha += oi[k] < noa_only;
                   for (int b = 0; b < orders.count; ++b) {
                     int64_t fo = 0;
                     for (int k = 0; k < rank; ++k) fo += oi[orders.order[b][k]] * stride[rank + k];
                     occupied[b] = fo;
                   }
                 }
                 if (only) {
                   int32_t virtual_alpha = 0;
                   for (int k = 0; k < rank; ++k) virtual_alpha += vi[k] < nva_only;
                   if (virtual_alpha != alpha) return;
                 }
                 const double x = packed[p];
                 for (int a = 0; a < orders.count; ++a) {
                   int64_t fv = 0;
                   for (int k = 0; k < rank; ++k) fv += vi[orders.order[a][k]] * stride[k];
                   const double xa = orders.sign[a] * x;
                   for (int b = 0; b < orders.count; ++b) full[fv + occupied[b]] = orders.sign[b] * xa;
                 }
               });
}

}  // namespace

void gen_s_scatter_distinct(int32_t rank, const double* packed, double* full, int32_t no, int32_t nv, int32_t noa,
                            int32_t nva) {
  scatter(rank, packed, full, no, nv, noa, nva, -1, -1);
}

void gen_s_scatter_distinct_conserving(int32_t rank, const double* packed, double* full, int32_t no, int32_t nv,
                                       int32_t noa, int32_t nva) {
  scatter(rank, packed, full, no, nv, -1, -1, noa, nva);
}

void gen_s_place_distinct(int32_t rank, const double* packed, double f, double* full, int32_t no, int32_t nv,
                          int32_t noa, int32_t nva) {
  for_distinct(rank, no, nv, noa, nva, [&](int64_t at, int64_t p, const int64_t*, const int64_t*, const int64_t*) {
    full[at] = f * packed[p];
  });
}

double gen_s_distinct_dot(int32_t rank, const double* x, const double* y, int32_t no, int32_t nv, int32_t noa,
                          int32_t nva) {
  double s = 0.0;
  for_distinct(rank, no, nv, noa, nva,
               [&](int64_t f, int64_t, const int64_t*, const int64_t*, const int64_t*) { s += x[f] * y[f]; });
  return s;
}

namespace {

// packed[p] += R / D at each distinct element, R read at its place in the
// full array or (r_packed) at its packed position.
void jacobi(int32_t rank, double* packed, const double* R, bool r_packed, const double* Foo, const double* Fvv,
            double shift, int32_t no, int32_t nv, int32_t noa, int32_t nva) {
  const int64_t so = int64_t{no} + 1, sv = int64_t{nv} + 1;
  for_distinct(rank, no, nv, noa, nva, [&](int64_t f, int64_t p, const int64_t* vi, const int64_t* oi, const int64_t*) {
    double d = Foo[oi[0] * so];
    for (int k = 1; k < rank; ++k) d += Foo[oi[k] * so];
    for (int k = 0; k < rank; ++k) d -= Fvv[vi[k] * sv];
    packed[p] = packed[p] + R[r_packed ? p : f] / (d + shift);
  });
}

}  // namespace

void gen_s_jacobi_distinct(int32_t rank, double* packed, const double* R, const double* Foo, const double* Fvv,
                           double shift, int32_t no, int32_t nv, int32_t noa, int32_t nva) {
  jacobi(rank, packed, R, false, Foo, Fvv, shift, no, nv, noa, nva);
}

void gen_s_jacobi_packed(int32_t rank, double* packed, const double* R, const double* Foo, const double* Fvv,
                         double shift, int32_t no, int32_t nv, int32_t noa, int32_t nva) {
  jacobi(rank, packed, R, true, Foo, Fvv, shift, no, nv, noa, nva);
}

void gen_s_distinct_axpy(int32_t rank, double* packed, const double* full, double f, int32_t no, int32_t nv,
                         int32_t noa, int32_t nva) {
  for_distinct(rank, no, nv, noa, nva, [&](int64_t at, int64_t p, const int64_t*, const int64_t*, const int64_t*) {
    packed[p] += f * full[at];
  });
}

GenAmplitudeDiis::GenAmplitudeDiis(const GenDiisPart* parts, int32_t count, int32_t depth)
    : count_(std::min(count, kMaxParts)), depth_(std::clamp(depth, 1, 8)) {
  std::copy(parts, parts + count_, parts_);
  length_ = packed_length();
  const int64_t d = depth_;
  block_ = mem_take(2 * d * length_ + length_ + 2 * d * d + d);
  x_ = block_;
  e_ = x_ + d * length_;
  work_ = e_ + d * length_;
  gram_ = work_ + length_;
  b_ = gram_ + d * d;
  w_ = b_ + d * d;
}

int64_t GenAmplitudeDiis::part_length(int32_t k) const {
  const GenDiisPart& p = parts_[k];
  return p.rank >= 2 ? gen_s_distinct_count(p.rank, p.no, p.nv, p.noa, p.nva) : p.n;
}

int64_t GenAmplitudeDiis::packed_length() const {
  int64_t n = 0;
  for (int32_t k = 0; k < count_; ++k) n += part_length(k);
  return n;
}

// The parts stepped on their distinct elements are already in place.
void GenAmplitudeDiis::pack(double* to) const {
  for (int32_t k = 0; k < count_; ++k) {
    const GenDiisPart& p = parts_[k];
    if (!stepped_[k] && p.rank >= 2 && !p.held_packed)
      gen_s_gather_distinct(p.rank, p.x, to, p.no, p.nv, p.noa, p.nva);
    if (!stepped_[k] && (p.rank < 2 || p.held_packed)) vec_copy(to, p.x, part_length(k));
    to += part_length(k);
  }
}

void GenAmplitudeDiis::unpack(const double* from) {
  for (int32_t k = 0; k < count_; ++k) {
    const GenDiisPart& p = parts_[k];
    if (p.rank >= 2 && !p.held_packed)
      gen_s_scatter_distinct(p.rank, from, p.x, p.no, p.nv, p.noa, p.nva);
    else
      vec_copy(p.x, from, part_length(k));
    from += part_length(k);
  }
}

void GenAmplitudeDiis::save() { pack(e_ + slot_ * length_); }

void GenAmplitudeDiis::jacobi_distinct(int32_t part, const double* R, const double* Foo, const double* Fvv,
                                       double shift, bool r_packed) {
  assert(part >= 0 && part < count_ && parts_[part].rank >= 2);
  const GenDiisPart& p = parts_[part];
  int64_t offset = 0;
  for (int32_t k = 0; k < part; ++k) offset += part_length(k);
  double* x = x_ + slot_ * length_ + offset;
  vec_copy(x, e_ + slot_ * length_ + offset, part_length(part));
  jacobi(p.rank, x, R, r_packed, Foo, Fvv, shift, p.no, p.nv, p.noa, p.nva);
  stepped_[part] = true;
}

void GenAmplitudeDiis::extrapolate() {
  const int32_t s = slot_;
  double* x = x_ + s * length_;
  double* e = e_ + s * length_;
  pack(x);
  std::fill(stepped_, stepped_ + count_, false);
  // One pair: its weight is 1, the amplitudes are the step's.
  if (depth_ == 1) {
    unpack(x);
    return;
  }
  // The step: new amplitudes less the ones saved before it.
  vec_scale(e, -1.0, length_);
  vec_axpy(e, x, 1.0, length_);
  if (stored_ < depth_) ++stored_;
  slot_ = (slot_ + 1) % depth_;
  for (int32_t k = 0; k < stored_; ++k) {
    const double g = vec_dot(e_ + k * length_, e, length_);
    gram_[std::max(k, s) * depth_ + std::min(k, s)] = g;
  }
  for (int32_t j = 0; j < stored_; ++j)
    for (int32_t k = 0; k <= j; ++k) b_[j * (j + 1) / 2 + k] = gram_[j * depth_ + k];
  la_diis_coefficients(b_, w_, stored_);
  vec_fill(work_, 0.0, length_);
  for (int32_t k = 0; k < stored_; ++k) vec_axpy(work_, x_ + k * length_, w_[k], length_);
  unpack(work_);
}

void GenAmplitudeDiis::release() {
  if (block_ != nullptr) mem_release(block_);
  block_ = nullptr;
}

}  // namespace kelvane
