// DIIS over the amplitude set of the generated amplitude iterations.
#include "generated/setup/amplitude_diis.h"

#include <algorithm>

#include "linalg/diis.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Calls f(full index, packed index) for the distinct elements in packed
// order, the full index of the canonical order (first index fastest).
template <class F>
void for_distinct(int32_t rank, int32_t no, int32_t nv, F&& f) {
  const int64_t o = no, v = nv;
  int64_t p = 0;
  if (rank == 2) {
    for (int64_t j = 0; j < o; ++j)
      for (int64_t i = 0; i < j; ++i)
        for (int64_t b = 0; b < v; ++b)
          for (int64_t a = 0; a < b; ++a) f(a + v * (b + v * (i + o * j)), p++);
    return;
  }
  for (int64_t k = 0; k < o; ++k)
    for (int64_t j = 0; j < k; ++j)
      for (int64_t i = 0; i < j; ++i)
        for (int64_t c = 0; c < v; ++c)
          for (int64_t b = 0; b < c; ++b)
            for (int64_t a = 0; a < b; ++a) f(a + v * (b + v * (c + v * (i + o * (j + o * k)))), p++);
}

}  // namespace

int32_t gen_diis_depth() {
  int32_t depth[2] = {5, 8};
  if (rec_exists("ci_ndiis")) rec_read("ci_ndiis", 0, depth, sizeof depth);
  return std::clamp(depth[0], 1, 8);
}

int64_t gen_s_distinct_count(int32_t rank, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv;
  if (rank == 2) return v * (v - 1) / 2 * (o * (o - 1) / 2);
  return v * (v - 1) * (v - 2) / 6 * (o * (o - 1) * (o - 2) / 6);
}

void gen_s_gather_distinct(int32_t rank, const double* full, double* packed, int32_t no, int32_t nv) {
  for_distinct(rank, no, nv, [&](int64_t f, int64_t p) { packed[p] = full[f]; });
}

void gen_s_scatter_distinct(int32_t rank, const double* packed, double* full, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv;
  if (rank == 2) {
    const int64_t s1 = v, s2 = v * v, s3 = v * v * o;
    int64_t p = 0;
    for (int64_t j = 0; j < o; ++j)
      for (int64_t i = 0; i < j; ++i)
        for (int64_t b = 0; b < v; ++b)
          for (int64_t a = 0; a < b; ++a) {
            const double x = packed[p++];
            full[a + s1 * b + s2 * i + s3 * j] = x;
            full[b + s1 * a + s2 * i + s3 * j] = -x;
            full[a + s1 * b + s2 * j + s3 * i] = -x;
            full[b + s1 * a + s2 * j + s3 * i] = x;
          }
    return;
  }
  // The six orders of three indices and their signs.
  static constexpr int kOrder[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {1, 0, 2}, {0, 2, 1}, {2, 1, 0}};
  static constexpr double kSign[6] = {1, 1, 1, -1, -1, -1};
  const int64_t s[6] = {1, v, v * v, v * v * v, v * v * v * o, v * v * v * o * o};
  int64_t p = 0;
  for (int64_t k = 0; k < o; ++k)
    for (int64_t j = 0; j < k; ++j)
      for (int64_t i = 0; i < j; ++i)
        for (int64_t c = 0; c < v; ++c)
          for (int64_t b = 0; b < c; ++b)
            for (int64_t a = 0; a < b; ++a) {
              const double x = packed[p++];
              const int64_t vi[3] = {a, b, c}, oi[3] = {i, j, k};
              for (int pv = 0; pv < 6; ++pv) {
                const int64_t fv = vi[kOrder[pv][0]] * s[0] + vi[kOrder[pv][1]] * s[1] + vi[kOrder[pv][2]] * s[2];
                for (int po = 0; po < 6; ++po)
                  full[fv + oi[kOrder[po][0]] * s[3] + oi[kOrder[po][1]] * s[4] + oi[kOrder[po][2]] * s[5]] =
                      kSign[pv] * kSign[po] * x;
              }
            }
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

int64_t GenAmplitudeDiis::packed_length() const {
  int64_t n = 0;
  for (int32_t k = 0; k < count_; ++k)
    n += parts_[k].rank >= 2 ? gen_s_distinct_count(parts_[k].rank, parts_[k].no, parts_[k].nv) : parts_[k].n;
  return n;
}

void GenAmplitudeDiis::pack(double* to) const {
  for (int32_t k = 0; k < count_; ++k) {
    const GenDiisPart& p = parts_[k];
    if (p.rank >= 2) {
      gen_s_gather_distinct(p.rank, p.x, to, p.no, p.nv);
      to += gen_s_distinct_count(p.rank, p.no, p.nv);
    } else {
      vec_copy(to, p.x, p.n);
      to += p.n;
    }
  }
}

void GenAmplitudeDiis::unpack(const double* from) {
  for (int32_t k = 0; k < count_; ++k) {
    const GenDiisPart& p = parts_[k];
    if (p.rank >= 2) {
      gen_s_scatter_distinct(p.rank, from, p.x, p.no, p.nv);
      from += gen_s_distinct_count(p.rank, p.no, p.nv);
    } else {
      vec_copy(p.x, from, p.n);
      from += p.n;
    }
  }
}

void GenAmplitudeDiis::save() { pack(e_ + slot_ * length_); }

void GenAmplitudeDiis::extrapolate() {
  const int32_t s = slot_;
  double* x = x_ + s * length_;
  double* e = e_ + s * length_;
  pack(x);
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
