// The excitation-limited closed-shell CI by the full-CAS string sigma.
#include "correlation/ci/dci_truncated.h"

#include <algorithm>
#include <cmath>

#include "correlation/ci/cas_kernels.h"
#include "correlation/ci/cas_walk.h"
#include "correlation/ci/dci_frame.h"
#include "linalg/eigen.h"
#include "linalg/vector.h"

namespace kelvane {

namespace {

// The compact vector spread onto the full-CAS one (zeros elsewhere).
void scatter(const DciTruncatedSpace& s, const double* x, double* xf) {
  vec_fill(xf, 0.0, s.full_size());
  const int64_t m = s.size();
  for (int64_t c = 0; c < m; ++c) xf[s.determinant[c]] = x[c];
}

void gather(const DciTruncatedSpace& s, const double* yf, double* y) {
  const int64_t m = s.size();
  for (int64_t c = 0; c < m; ++c) y[c] = yf[s.determinant[c]];
}

// x becomes its part symmetric under the exchange of the alpha and beta
// strings (determinant (ia, ib) with (ib, ia)); xf is scratch.
void symmetrise_spins(const DciTruncatedSpace& s, double* x, double* xf) {
  scatter(s, x, xf);
  const int64_t C = s.strings, m = s.size();
  for (int64_t c = 0; c < m; ++c) {
    const int64_t I = s.determinant[c], ia = I % C, ib = I / C;
    x[c] = 0.5 * (xf[I] + xf[ia * C + ib]);
  }
}

}  // namespace

DciTruncatedSpace dci_truncated_space(int32_t na, int32_t n, int32_t k) {
  const cas_walk::Space sp(na, na, n);
  DciTruncatedSpace s;
  s.na = na, s.n = n, s.k = k, s.strings = sp.ca;
  s.level.resize(sp.ca);
  int32_t buffer[cas_walk::kMaxOrbitals + 2];
  int32_t* a = buffer + 1;
  sp.first(a, na);
  for (int64_t r = 0; r < sp.ca; ++r) {
    int32_t l = 0;
    for (int32_t i = 0; i < na; ++i) l += a[i] >= na;
    s.level[r] = l;
    cas_walk::Space::next(a, na);
  }
  for (int64_t ib = 0; ib < sp.ca; ++ib)
    for (int64_t ia = 0; ia < sp.ca; ++ia) {
      const int32_t l = s.level[ia] + s.level[ib];
      if (l > k) continue;
      s.determinant.push_back(ib * sp.ca + ia);
      s.total_level.push_back(l);
    }
  return s;
}

void dci_truncated_sigma(const DciTruncatedSpace& s, double* y, const double* x, const double* h, const double* v,
                         double* xf, double* yf, bool exchange_symmetric) {
  scatter(s, x, xf);
  vec_fill(yf, 0.0, s.full_size());
  if (exchange_symmetric)
    dci_cas_sigma_exchange_symmetric(yf, xf, h, v, s.na, s.n);
  else
    dci_cas_sigma(yf, xf, h, v, s.na, s.na, s.n);
  gather(s, yf, y);
}

namespace {
constexpr int32_t kMaxSubspace = 16;
}  // namespace

int64_t dci_truncated_work_doubles(const DciTruncatedSpace& s) {
  return (2 * kMaxSubspace + 4) * s.size() + 2 * s.full_size();
}

DciTruncatedResult dci_truncated_ground_state(const DciTruncatedSpace& s, const double* h, const double* v,
                                              double threshold, int32_t max_iterations, double* work,
                                              void (*progress)(int32_t, double, double)) {
  const int64_t m = s.size(), g = s.full_size();
  // The subspace and its sigma vectors, the full-CAS scratch pair, the
  // diagonal, the current root, its sigma and residual.
  double* next = work;
  auto take = [&next](int64_t n) {
    double* p = next;
    next += n;
    return p;
  };
  double* V = take(kMaxSubspace * m);
  double* W = take(kMaxSubspace * m);
  double* xf = take(g);
  double* yf = take(g);
  double* d = take(m);
  double* x = take(m);
  double* hx = take(m);
  double* r = take(m);
  double G[kMaxSubspace * (kMaxSubspace + 1) / 2], A[kMaxSubspace * (kMaxSubspace + 1) / 2],
      U[kMaxSubspace * kMaxSubspace], e[kMaxSubspace];
  dci_cas_diagonal(yf, h, v, s.na, s.na, s.n);
  gather(s, yf, d);

  DciTruncatedResult out;
  out.reference = d[0];
  // The reference determinant starts the subspace; every later direction
  // keeps the exchange symmetry of the spins, so the sigma takes its half.
  vec_fill(V, 0.0, m);
  V[0] = 1.0;
  // The subspace works with H - E_ref, so that its values and residuals
  // are formed on the scale of the correlation energy.
  const double shift = out.reference;
  for (int64_t c = 0; c < m; ++c) d[c] -= shift;
  auto sigma = [&](double* w, const double* c) {
    dci_truncated_sigma(s, w, c, h, v, xf, yf, true);
    vec_axpy(w, c, -shift, m);
  };
  sigma(W, V);
  // Rows of the subspace matrix from `fresh` on are new since the last
  // iteration (all of them after a collapse); the others are kept.
  int32_t nsub = 1, fresh = 0;
  for (int32_t it = 0;; ++it) {
    for (int32_t i = fresh; i < nsub; ++i)
      for (int32_t j = 0; j <= i; ++j) G[i * (i + 1) / 2 + j] = vec_dot(V + j * m, W + i * m, m);
    fresh = nsub;
    std::copy(G, G + nsub * (nsub + 1) / 2, A);  // the solver rotates its matrix away
    la_jacobi_eigen(A, U, e, nsub, 0);
    const int32_t low = static_cast<int32_t>(std::min_element(e, e + nsub) - e);
    const double theta = e[low];
    const double* u = U + low * nsub;
    vec_fill(x, 0.0, m);
    vec_fill(hx, 0.0, m);
    for (int32_t j = 0; j < nsub; ++j) {
      vec_axpy(x, V + j * m, u[j], m);
      vec_axpy(hx, W + j * m, u[j], m);
    }
    vec_copy(r, hx, m);
    vec_axpy(r, x, -theta, m);
    out.energy = theta + shift;
    out.residual = std::sqrt(vec_dot(r, r, m));
    out.iterations = it + 1;
    if (progress) progress(it + 1, theta, out.residual);
    if (out.residual <= threshold) {
      out.converged = true;
      break;
    }
    if (it + 1 >= max_iterations) break;
    if (nsub == kMaxSubspace) {
      // Collapse onto the current root.
      const double norm = std::sqrt(vec_dot(x, x, m));
      vec_copy(V, x, m);
      vec_copy(W, hx, m);
      vec_scale(V, 1.0 / norm, m);
      vec_scale(W, 1.0 / norm, m);
      nsub = 1;
      fresh = 0;
    }
    // The correction of Olsen's form, (D - E)^-1 (r - e x) with e such that
    // it is orthogonal to x (the plain diagonal step lies almost along x
    // near convergence), then made orthogonal to the subspace twice over.
    double* t = V + nsub * m;
    double xr = 0.0, xx = 0.0;
    for (int64_t c = 0; c < m; ++c) {
      double den = d[c] - theta;
      if (std::fabs(den) < 1e-8) den = den < 0 ? -1e-8 : 1e-8;
      t[c] = 1.0 / den;
      xr += x[c] * t[c] * r[c];
      xx += x[c] * t[c] * x[c];
    }
    const double eps = xr / xx;
    for (int64_t c = 0; c < m; ++c) t[c] = -t[c] * (r[c] - eps * x[c]);
    symmetrise_spins(s, t, xf);
    for (int pass = 0; pass < 2; ++pass)
      for (int32_t j = 0; j < nsub; ++j) vec_axpy(t, V + j * m, -vec_dot(V + j * m, t, m), m);
    const double norm = std::sqrt(vec_dot(t, t, m));
    if (!(norm > 1e-14)) break;  // nothing new to add: the subspace holds the root
    vec_scale(t, 1.0 / norm, m);
    sigma(W + nsub * m, t);
    ++nsub;
  }

  const double norm = std::sqrt(vec_dot(x, x, m));
  out.level_norm.assign(s.k + 1, 0.0);
  for (int64_t c = 0; c < m; ++c) out.level_norm[s.total_level[c]] += x[c] * x[c];
  for (double& l : out.level_norm) l = std::sqrt(l) / norm;
  return out;
}

bool dci_spatial_from_spin_orbital_blocks(const double* const blocks[9], int32_t no, int32_t nv, double* h,
                                          double* v, double tolerance) {
  if (no % 2 != 0 || nv % 2 != 0) return false;
  const int32_t o = no / 2, w = nv / 2, n = o + w;
  const double *Foo = blocks[0], *Fvo = blocks[1], *Fvv = blocks[2];
  // Spin and spatial orbital of spin orbital P of an occupied or virtual
  // index.
  auto spin = [&](bool occ, int32_t P) { return occ ? P >= o : P >= w; };
  auto spatial = [&](bool occ, int32_t P) { return occ ? (P < o ? P : P - o) : o + (P < w ? P : P - w); };
  using dci::elem4;
  using dci::pair;

  // The Fock matrix of one spin, checked against both spins.
  std::vector<double> f(static_cast<int64_t>(n) * n);
  for (int32_t p = 0; p < o; ++p)
    for (int32_t q = 0; q < o; ++q) f[p * n + q] = Foo[p + int64_t{no} * q];
  for (int32_t a = 0; a < w; ++a)
    for (int32_t i = 0; i < o; ++i) f[(o + a) * n + i] = f[i * n + o + a] = Fvo[a + int64_t{nv} * i];
  for (int32_t a = 0; a < w; ++a)
    for (int32_t b = 0; b < w; ++b) f[(o + a) * n + o + b] = Fvv[a + int64_t{nv} * b];
  const struct {
    const double* F;
    int32_t rows, cols;
    bool row_occ, col_occ;
  } fock[3] = {{Foo, no, no, true, true}, {Fvo, nv, no, false, true}, {Fvv, nv, nv, false, false}};
  for (const auto& b : fock)
    for (int32_t c = 0; c < b.cols; ++c)
      for (int32_t r = 0; r < b.rows; ++r) {
        const bool same = spin(b.row_occ, r) == spin(b.col_occ, c);
        const double want = same ? f[spatial(b.row_occ, r) * n + spatial(b.col_occ, c)] : 0.0;
        if (!(std::fabs(b.F[r + int64_t{b.rows} * c] - want) <= tolerance)) return false;
      }

  // (pr|qs) = <p q || r s> with p, r alpha and q, s beta.
  const char* const kClasses[6] = {"oooo", "vooo", "vvoo", "vovo", "vvvo", "vvvv"};
  for (int c = 0; c < 6; ++c) {
    const double* R = blocks[3 + c];
    bool occ[4];
    int32_t ext[4];
    for (int k = 0; k < 4; ++k) occ[k] = kClasses[c][k] == 'o', ext[k] = occ[k] ? no : nv;
    const int32_t half[4] = {occ[0] ? o : w, occ[1] ? o : w, occ[2] ? o : w, occ[3] ? o : w};
    for (int32_t P4 = 0; P4 < half[3]; ++P4)
      for (int32_t P3 = 0; P3 < half[2]; ++P3)
        for (int32_t P2 = 0; P2 < half[1]; ++P2)
          for (int32_t P1 = 0; P1 < half[0]; ++P1) {
            const int64_t at = P1 + int64_t{ext[0]} * ((P2 + half[1]) + int64_t{ext[1]} * (P3 + int64_t{ext[2]} *
                                                                                             (P4 + half[3])));
            v[elem4(spatial(occ[0], P1), spatial(occ[2], P3), spatial(occ[1], P2 + half[1]),
                    spatial(occ[3], P4 + half[3]))] = R[at];
          }
  }
  // Every element of every block against the spatial integrals.
  for (int c = 0; c < 6; ++c) {
    const double* R = blocks[3 + c];
    bool occ[4];
    int32_t ext[4];
    for (int k = 0; k < 4; ++k) occ[k] = kClasses[c][k] == 'o', ext[k] = occ[k] ? no : nv;
    int64_t at = 0;
    for (int32_t P4 = 0; P4 < ext[3]; ++P4)
      for (int32_t P3 = 0; P3 < ext[2]; ++P3)
        for (int32_t P2 = 0; P2 < ext[1]; ++P2)
          for (int32_t P1 = 0; P1 < ext[0]; ++P1, ++at) {
            const bool s1 = spin(occ[0], P1), s2 = spin(occ[1], P2), s3 = spin(occ[2], P3), s4 = spin(occ[3], P4);
            const int32_t x1 = spatial(occ[0], P1), x2 = spatial(occ[1], P2), x3 = spatial(occ[2], P3),
                          x4 = spatial(occ[3], P4);
            double want = 0.0;
            if (s1 == s3 && s2 == s4) want += v[elem4(x1, x3, x2, x4)];
            if (s1 == s4 && s2 == s3) want -= v[elem4(x1, x4, x2, x3)];
            if (!(std::fabs(R[at] - want) <= tolerance)) return false;
          }
  }
  // h = F - sum over the occupied orbitals of 2 (pq|ii) - (pi|qi).
  for (int32_t p = 0; p < n; ++p)
    for (int32_t q = 0; q <= p; ++q) {
      double g = 0.0;
      for (int32_t i = 0; i < o; ++i) g += 2.0 * v[elem4(p, q, i, i)] - v[elem4(p, i, q, i)];
      h[pair(p, q)] = f[p * n + q] - g;
    }
  return true;
}

}  // namespace kelvane
