// String spaces of the UCI kernels: every sorted string of q orbitals out of
// n in rank order, with the ranks reached by inserting one orbital (and the
// gap it falls into) and by removing one (and its position). The kernels
// compose these lists into replacements, pair insertions and transfers.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace kelvane::uci {

// Space of the strings of length q out of n orbitals; count 0 when q < 0 or
// q > n. ins: count x (n - q) entries {target rank, orbital, gap}, orbitals
// ascending; rem: count x q entries {target rank, orbital, position}.
struct Space {
  int32_t n = 0, q = 0, count = 0;
  const int32_t* el = nullptr;
  const int32_t* ins = nullptr;
  const int32_t* rem = nullptr;
  int32_t nins() const { return n - q; }
};

struct SpaceRequest {
  int32_t n, q;
};

// One pool block holding a binomial table and the requested spaces; the
// block is released when the object goes.
class Work {
 public:
  Work(std::initializer_list<SpaceRequest> requests);
  ~Work();
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;
  Space sp[8];

 private:
  int32_t* base_ = nullptr;
};

int64_t binomial(int32_t n, int32_t k);

// Packed pair index and the element of a packed array over pair indices.
inline int64_t pair(int64_t p, int64_t q) { return p >= q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p; }
inline double same(const double* R, int32_t p, int32_t q, int32_t r, int32_t s) {
  return R[pair(pair(p, q), pair(r, s))];
}

// Geometry of block (l[0], l[1]): strides of the alpha (0) and beta (1) hole
// and particle ranks, counts and size.
struct Geo {
  int64_t CH[2], CP[2], sH[2], sP[2], NP, NH, size;
};
Geo geometry(const int32_t* no, const int32_t* nv, const int32_t* l);

inline double sgn(int32_t e) { return (e & 1) ? -1.0 : 1.0; }

// Block (l[0], l[1]) exists: levels from 0 up to what the orbitals allow.
inline bool fits(const int32_t* no, const int32_t* nv, const int32_t* l) {
  return l[0] >= 0 && l[1] >= 0 && l[0] <= no[0] && l[0] <= nv[0] && l[1] <= no[1] && l[1] <= nv[1];
}

// Element of Rab for the pair index PX of spin X and PY of the other spin
// (rows are beta pairs, o columns of alpha pairs).
inline double cross(const double* Rab, int64_t o, int X, int64_t PX, int64_t PY) {
  return X == 0 ? Rab[PY * o + PX] : Rab[PX * o + PY];
}

}  // namespace kelvane::uci
