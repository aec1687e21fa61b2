// Shared frame of the determinant-CI block kernels: string index sets and
// their colexicographic ranks, the packed indices of the one- and
// two-electron arrays, and the collective frame of a call (workspace from the
// pool, private copies on the other nodes, broadcasts, dealing of hole pairs,
// the final sum onto the master).
//
// An index set of k elements lives in k+2 integers addressed from -1: slot -1
// holds the sentinel -1, slots 0..k-1 the ascending elements, slot k the
// limit L (N for a hole set, n-N for a particle set). Gap g (0..k) is the
// range strictly between slots g-1 and g.
#pragma once

#include <cstdint>

namespace kelvane {
namespace dci {

// Number of strings of one spin with N electrons of n at level k, and
// whether level k exists (0 <= k <= min(N, n-N)).
inline bool level_exists(int32_t N, int32_t n, int32_t k) { return k >= 0 && k <= N && k <= n - N; }

// ------------------------------------------------------------ index sets
inline void set_reset(int32_t* S, int32_t k, int32_t L) {
  S[-1] = -1;
  for (int32_t i = 0; i < k; ++i) S[i] = i;
  S[k] = L;
}
// Steps to the next set in colexicographic order; false when the current
// set was the last ({L-k, ..., L-1}; the empty set makes one pass).
inline bool set_next(int32_t* S, int32_t k, int32_t L) {
  if (S[0] == L - k) return false;
  ++S[0];
  for (int32_t r = 0; S[r] >= S[r + 1]; ++r) {
    S[r] = r;
    ++S[r + 1];
  }
  return true;
}
// S without the element at position r (k elements in S); same sentinel and limit.
inline void set_remove(const int32_t* S, int32_t k, int32_t r, int32_t* out) {
  out[-1] = S[-1];
  for (int32_t i = 0, j = 0; i <= k; ++i)
    if (i != r) out[j++] = S[i];
}
// S without the elements at positions r1 < r2.
inline void set_remove2(const int32_t* S, int32_t k, int32_t r1, int32_t r2, int32_t* out) {
  out[-1] = S[-1];
  for (int32_t i = 0, j = 0; i <= k; ++i)
    if (i != r1 && i != r2) out[j++] = S[i];
}

// The binomial table: entry (r, x) = C(x, r+1), rows of M.
struct Table {
  const int32_t* t;
  int32_t M;
  int32_t operator()(int32_t r, int32_t x) const { return t[r * M + x]; }
  // C(N, k): 1 for k = 0.
  int32_t count(int32_t N, int32_t k) const { return k == 0 ? 1 : (k < 0 ? 0 : t[(k - 1) * M + N]); }
  int32_t rank(const int32_t* S, int32_t k) const {
    int32_t s = 0;
    for (int32_t r = 0; r < k; ++r) s += t[r * M + S[r]];
    return s;
  }
  // Rank of S (k elements) without the inserted value: one value inserted
  // into gap g (old elements from gap g on move down one row).
  int32_t rank_gap(const int32_t* S, int32_t k, int32_t g) const {
    int32_t s = 0;
    for (int32_t r = 0; r < g; ++r) s += t[r * M + S[r]];
    for (int32_t r = g; r < k; ++r) s += t[(r + 1) * M + S[r]];
    return s;
  }
  // Two values into gaps g1 <= g2 (the smaller into g1).
  int32_t rank_gap2(const int32_t* S, int32_t k, int32_t g1, int32_t g2) const {
    int32_t s = 0;
    for (int32_t r = 0; r < g1; ++r) s += t[r * M + S[r]];
    for (int32_t r = g1; r < g2; ++r) s += t[(r + 1) * M + S[r]];
    for (int32_t r = g2; r < k; ++r) s += t[(r + 2) * M + S[r]];
    return s;
  }
  const int32_t* row(int32_t r) const { return t + r * M; }
};

// Phases as doubles: a hole set put back unchanged has phase -1.
inline double parity_phase(int32_t p) { return (p & 1) ? -1.0 : 1.0; }
inline double hole_phase(int32_t p) { return (p & 1) ? 1.0 : -1.0; }
inline double particle_phase(int32_t p) { return parity_phase(p); }

// ------------------------------------------------------------ packed indices
inline uint32_t tri(uint32_t p) { return p * (p + 1) / 2; }
// Pair index of orbitals p, q in either order.
inline uint32_t pair(uint32_t p, uint32_t q) { return p >= q ? tri(p) + q : tri(q) + p; }
// Element of the 8-fold packed V or D2 for two pair indices.
inline uint32_t elem(uint32_t P, uint32_t Q) { return P >= Q ? tri(P) + Q : tri(Q) + P; }
// (pq|rs)
inline uint32_t elem4(uint32_t p, uint32_t q, uint32_t r, uint32_t s) { return elem(pair(p, q), pair(r, s)); }

// Calls f(x, e) for x in [lo, hi), e the packed element of the pair index
// p(x) = tri(N + x) + h (growing with x) with the fixed pair index q: the
// loop is split where p passes q, so no element index needs a comparison.
template <class F>
inline void each_element_split(int32_t lo, int32_t hi, uint32_t N, uint32_t h, uint32_t q, F&& f) {
  const uint32_t tq = tri(q);
  int32_t x = lo;
  for (; x < hi; ++x) {
    const uint32_t p = tri(N + x) + h;
    if (p >= q) break;
    f(x, tq + p);
  }
  for (; x < hi; ++x) f(x, tri(tri(N + x) + h) + q);
}

// ------------------------------------------------------------ collective frame
// One call's storage and messages. Construction takes the workspace (table
// and `slots` integers of index sets) and builds the table; share() places
// the private copies on the other nodes, zeroes their outputs and broadcasts
// the inputs; finish() sums the outputs onto the master and releases.
struct FrameArray {
  double* data;    // the caller's array (master); replaced by the private copy elsewhere
  int64_t count;
  bool output;     // accumulated into and summed onto the master
};

class Frame {
 public:
  Frame(int32_t Na, int32_t Nb, int32_t n, int32_t R, int32_t slots);
  // arrays in argument order; `broadcast` lists the indices of the inputs in
  // their broadcast order.
  void share(FrameArray* arrays, int32_t count, const int32_t* broadcast, int32_t nbroadcast);
  void finish();
  Table table() const { return {workspace_, M_}; }
  // The index-set arrays after the table: slot 0 of set number i of `width` slots.
  int32_t* sets() const { return workspace_ + static_cast<int64_t>(M_) * R_; }
  bool mine(int64_t counter) const { return counter % nodes_ == node_; }

 private:
  int32_t* workspace_ = nullptr;
  double* private_ = nullptr;
  FrameArray* arrays_ = nullptr;
  int32_t count_ = 0;
  int32_t M_ = 0, R_ = 0, nodes_ = 1, node_ = 0;
};

// Carves index-set arrays of k+2 slots out of the workspace; returns slot 0.
struct SetCarver {
  int32_t* next;
  int32_t* take(int32_t k) {
    int32_t* s = next + 1;
    next += k + 2;
    return s;
  }
};

}  // namespace dci
}  // namespace kelvane
