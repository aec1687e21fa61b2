// Full-CAS CI vectors carried over to rotated active orbitals.
//
// An orthogonal change of the active orbitals phi' = U phi is written as
// plane rotations and at most one change of sign: U G_1 ... G_m = D with
// column rotations G_k that clear the upper triangle row by row, so that
// U = D G_m^T ... G_1^T. A plane rotation phi'_p = c phi_p + s phi_q,
// phi'_q = -s phi_p + c phi_q (p < q) acts on the strings of each spin
// that hold exactly one of p and q: for A holding p and B = A with q in
// place of p, and z = (-1)^(occupied orbitals between p and q),
//   c'_A = c c_A + z s c_B,   c'_B = -z s c_A + c c_B;
// strings with both or neither keep their coefficients. A change of sign of
// orbital p changes the sign of every string that holds p.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "correlation/ci/cas_kernels.h"
#include "correlation/ci/cas_walk.h"
#include "runtime/build_options.h"

namespace kelvane {

namespace {

using cas_walk::Space;

struct Rotation {
  int32_t p, q;
  double c, s;
};

// The plane rotations (in the order they act) and the signs of U.
void plane_rotations(const double* U, int32_t n, std::vector<Rotation>& rotations, std::vector<double>& signs) {
  std::vector<double> M(U, U + int64_t{n} * n);
  rotations.clear();
  for (int32_t r = 0; r < n; ++r)
    for (int32_t j = r + 1; j < n; ++j) {
      const double a = M[int64_t{r} * n + r], b = M[int64_t{r} * n + j];
      if (b == 0.0) continue;
      const double rho = std::hypot(a, b), c = a / rho, s = b / rho;
      for (int32_t i = 0; i < n; ++i) {
        double& x = M[int64_t{i} * n + r];
        double& y = M[int64_t{i} * n + j];
        const double xr = x, yr = y;
        x = c * xr + s * yr;
        y = c * yr - s * xr;
      }
      rotations.push_back({r, j, c, s});
    }
  signs.assign(n, 1.0);
  for (int32_t r = 0; r < n; ++r) signs[r] = M[int64_t{r} * n + r] < 0.0 ? -1.0 : 1.0;
}

// The string pairs (A, B) of one rotation for strings of k electrons:
// ranks and the sign z.
struct StringPair {
  int32_t a, b;
  double z;
};

void string_pairs(const Space& sp, int32_t k, int32_t p, int32_t q, std::vector<StringPair>& out) {
  out.clear();
  if (k == 0) return;
  int32_t ss[cas_walk::kMaxOrbitals + 2];
  int32_t* s = ss + 1;
  sp.first(s, k);
  const int64_t count = dci_binomial(sp.no, k);
  for (int64_t rank = 0; rank < count; ++rank) {
    if (rank) Space::next(s, k);
    int32_t at = -1, between = 0;
    bool has_q = false;
    for (int32_t m = 0; m < k; ++m) {
      if (s[m] == p) at = m;
      if (s[m] == q) has_q = true;
      if (s[m] > p && s[m] < q) ++between;
    }
    if (at < 0 || has_q) continue;
    // The rank of B: p replaced by q, moved up past `between` orbitals.
    int32_t t[cas_walk::kMaxOrbitals];
    for (int32_t m = 0, w = 0; m < k; ++m)
      if (m != at) t[w++] = s[m];
    int32_t u[cas_walk::kMaxOrbitals];
    for (int32_t m = 0, w = 0, placed = 0; m < k; ++m) {
      if (!placed && (w == k - 1 || t[w] > q)) {
        u[m] = q;
        placed = 1;
      } else {
        u[m] = t[w++];
      }
    }
    int64_t b = 0;
    for (int32_t m = 0; m < k; ++m) b += sp.row(m)[u[m]];
    out.push_back({static_cast<int32_t>(rank), static_cast<int32_t>(b), between % 2 ? -1.0 : 1.0});
  }
}

}  // namespace

void dci_cas_rotate_vectors(double* vectors, int64_t count, const double* U, int32_t na, int32_t nb, int32_t no) {
  const Space sp(na, nb, no);
  const int64_t ca = sp.ca, cb = sp.cb, g = sp.g;
  std::vector<Rotation> rotations;
  std::vector<double> signs;
  plane_rotations(U, no, rotations, signs);
  std::vector<StringPair> pa, pb;
  // The default arithmetic leaves out the rotations by angles of at most
  // 1e-15 (c = 1: those between orbitals of different symmetry are
  // rounding alone; c = -1 changes signs and stays).
  const bool all = rt_reference_kernels();
  for (const Rotation& r : rotations) {
    if (!all && std::fabs(r.s) <= 1e-15 && r.c > 0.0) continue;
    string_pairs(sp, na, r.p, r.q, pa);
    string_pairs(sp, nb, r.p, r.q, pb);
    for (int64_t k = 0; k < count; ++k) {
      double* x = vectors + k * g;
      // Alpha strings: within every row of one beta string.
      for (int64_t ib = 0; ib < cb; ++ib) {
        double* row = x + ib * ca;
        for (const StringPair& e : pa) {
          const double a = row[e.a], b = row[e.b], zs = e.z * r.s;
          row[e.a] = r.c * a + zs * b;
          row[e.b] = r.c * b - zs * a;
        }
      }
      // Beta strings: whole rows.
      for (const StringPair& e : pb) {
        double* ra = x + int64_t{e.a} * ca;
        double* rb = x + int64_t{e.b} * ca;
        const double zs = e.z * r.s;
        for (int64_t ia = 0; ia < ca; ++ia) {
          const double a = ra[ia], b = rb[ia];
          ra[ia] = r.c * a + zs * b;
          rb[ia] = r.c * b - zs * a;
        }
      }
    }
  }
  // Orbitals whose sign changed.
  for (int32_t p = 0; p < no; ++p) {
    if (signs[p] > 0) continue;
    std::vector<uint8_t> odd_a(ca, 0), odd_b(cb, 0);
    int32_t ss[cas_walk::kMaxOrbitals + 2];
    int32_t* s = ss + 1;
    for (int32_t spin = 0; spin < 2; ++spin) {
      const int32_t k = spin ? nb : na;
      std::vector<uint8_t>& odd = spin ? odd_b : odd_a;
      sp.first(s, k);
      for (int64_t rank = 0; rank < static_cast<int64_t>(odd.size()); ++rank) {
        if (rank) Space::next(s, k);
        for (int32_t m = 0; m < k; ++m) odd[rank] |= s[m] == p;
      }
    }
    for (int64_t k = 0; k < count; ++k) {
      double* x = vectors + k * g;
      for (int64_t ib = 0; ib < cb; ++ib)
        for (int64_t ia = 0; ia < ca; ++ia)
          if (odd_a[ia] != odd_b[ib]) x[ib * ca + ia] = -x[ib * ca + ia];
    }
  }
}

}  // namespace kelvane
