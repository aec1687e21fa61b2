// Projection, orthonormalisation, alignment and localisation of MBF.
#include "molecule/mbf/orthonormal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

#include "molecule/mbf/dense.h"

namespace kelvane {

namespace {

// Turns rows of basis-function coefficients into sets that are orthonormal in the overlap S, per
// atom or as a whole, and rotates them towards atoms and bonds. Most steps form a small overlap
// matrix from the rows, take an inverse square root and multiply it back onto the rows. The
// localiser works on dipole matrices instead and returns an orthogonal rotation. The projection
// fits the functions to a space that holds occupied orbitals and ends with the per-atom
// orthonormaliser. Inputs are copied to dense matrices before results are written.
MbfMatrix rows_of(const double* p, int32_t r, int32_t n) { return MbfMatrix(p, p + int64_t{r} * n); }

// A S B^T for row sets A (ra x N) and B (rb x N), S dense.
MbfMatrix cross(const MbfMatrix& a, int32_t ra, const MbfMatrix& s, const MbfMatrix& b, int32_t rb, int32_t N) {
  return mbf_multiply(mbf_multiply(a, s, ra, N, N), b, ra, N, rb, false, true);
}

void put(MbfMatrix& to, int32_t n, int32_t r0, int32_t c0, const MbfMatrix& block, int32_t rows, int32_t cols) {
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < cols; ++j) to[static_cast<size_t>(r0 + i) * n + c0 + j] = block[static_cast<size_t>(i) * cols + j];
}

// Owner atom of each function: counts {2, 0, 3} give 0, 0, 2, 2, 2.
std::vector<int32_t> atom_of(const int32_t* counts, int32_t atoms) {
  std::vector<int32_t> owner;
  for (int32_t a = 0; a < atoms; ++a) owner.insert(owner.end(), counts[a], a);
  return owner;
}

}  // namespace

// T stays zero between atoms, so functions of different atoms keep their overlap. In M the
// first-class functions of all atoms precede all second-class ones, which is why two running
// offsets, cf and sf, are needed. A null `first` means there is a single class.
void mbf_atom_block_orthonormalizer(double* T, const double* M, const int32_t* first, const int32_t* second,
                                    int32_t atoms) {
  const int32_t nfirst = first ? std::accumulate(first, first + atoms, 0) : 0;
  const int32_t b = nfirst + std::accumulate(second, second + atoms, 0);
  const MbfMatrix m = mbf_unpack(M, b);
  MbfMatrix t(static_cast<size_t>(b) * b, 0.0);
  int32_t cf = 0, sf = nfirst;
  for (int32_t a = 0; a < atoms; ++a) {
    const int32_t c = first ? first[a] : 0, f = second[a];
    const MbfMatrix mcc = mbf_sub(m, b, cf, c, cf, c), moc = mbf_sub(m, b, sf, f, cf, c);
    const MbfMatrix inverse = mbf_power(mcc, c, -1.0);
    MbfMatrix p = mbf_sub(m, b, sf, f, sf, f);
    if (c > 0) {
      // Removes the atom's first class from its second: p becomes the overlap of what is left, and
      // the same factor mi goes into T with a minus sign. For one function each with overlap 0.6,
      // p = 1 - 0.36 = 0.64, ph = 1.25 and lower = -0.75; the new row has norm 0.5625 + 1.5625 -
      // 1.125 = 1 and zero overlap with the first function.
      const MbfMatrix mi = mbf_multiply(moc, inverse, f, c, c);
      const MbfMatrix correction = mbf_multiply(mi, moc, f, c, f, false, true);
      for (size_t k = 0; k < p.size(); ++k) p[k] -= correction[k];
      put(t, b, cf, cf, mbf_power(mcc, c, -0.5), c, c);
      const MbfMatrix ph = mbf_power(p, f, -0.5);
      MbfMatrix lower = mbf_multiply(ph, mi, f, f, c);
      for (double& x : lower) x = -x;
      put(t, b, sf, cf, lower, f, c);
      put(t, b, sf, sf, ph, f, f);
    } else {
      put(t, b, sf, sf, mbf_power(p, f, -0.5), f, f);
    }
    cf += c;
    sf += f;
  }
  std::copy(t.begin(), t.end(), T);
}

// The first p rows are orthonormalised among themselves and never see the other rows; the
// remaining r - p rows give way to them. With counts, which must add up to r - p, those rows
// become orthonormal within each atom; without counts they are just projected.
void mbf_orthonormalize_block(double* out, const double* in, const double* S, const int32_t* counts, int32_t atoms,
                              int32_t N, int32_t r, int32_t p) {
  const MbfMatrix s = mbf_unpack(S, N);
  MbfMatrix lead = rows_of(in, p, N), follow = rows_of(in + int64_t{p} * N, r - p, N);
  lead = mbf_multiply(mbf_power(cross(lead, p, s, lead, p, N), p, -0.5), lead, p, p, N);
  if (r > p && p > 0) {
    // This projection has no inverse overlap because `lead` is already orthonormal; swapping the
    // two steps would leave a remainder.
    const MbfMatrix o = cross(follow, r - p, s, lead, p, N);
    const MbfMatrix remove = mbf_multiply(o, lead, r - p, p, N);
    for (size_t k = 0; k < follow.size(); ++k) follow[k] -= remove[k];
  }
  if (counts && r > p) {
    const int32_t q = r - p;
    std::vector<double> packed(static_cast<size_t>(q) * (q + 1) / 2), t(static_cast<size_t>(q) * q);
    mbf_pack(packed.data(), cross(follow, q, s, follow, q, N), q);
    mbf_atom_block_orthonormalizer(t.data(), packed.data(), nullptr, counts, atoms);
    follow = mbf_multiply(MbfMatrix(t.begin(), t.end()), follow, q, q, N);
  }
  std::copy(lead.begin(), lead.end(), out);
  std::copy(follow.begin(), follow.end(), out + int64_t{p} * N);
}

// Scaling before the symmetric orthonormalisation makes rows with large weights change least,
// while light rows absorb most of the adjustment. With equal weights the result is the ordinary
// symmetric one. Weights must be nonzero, or the row vanishes and the overlap becomes singular.
void mbf_weighted_orthonormalize(double* out, const double* in, const double* weights, const double* S, int32_t N,
                                 int32_t r) {
  const MbfMatrix s = mbf_unpack(S, N);
  MbfMatrix p = rows_of(in, r, N);
  for (int32_t i = 0; i < r; ++i)
    for (int32_t j = 0; j < N; ++j) p[static_cast<size_t>(i) * N + j] *= weights[i];
  const MbfMatrix result = mbf_multiply(mbf_power(cross(p, r, s, p, r, N), r, -0.5), p, r, r, N);
  std::copy(result.begin(), result.end(), out);
}

// Replaces A by a block-diagonal orthogonal matrix, zero between atoms. Multiplying the old A by
// it makes each atom's diagonal block symmetric with no negative eigenvalues, so functions line up
// with their own counterparts in order and sign.
void mbf_align_atom_blocks(double* A, const int32_t* counts, int32_t atoms) {
  const int32_t m = std::accumulate(counts, counts + atoms, 0);
  const MbfMatrix a = rows_of(A, m, m);
  std::fill(A, A + int64_t{m} * m, 0.0);
  int32_t at = 0;
  for (int32_t k = 0; k < atoms; ++k) {
    const int32_t s = counts[k];
    const MbfMatrix aa = mbf_sub(a, m, at, s, at, s);
    // The orthogonal factor of the polar decomposition of the block. A 1 x 1 block of -0.8 gives
    // 0.64^-0.5 * -0.8 = -1, a plain sign flip. The block must not be singular.
    const MbfMatrix u = mbf_multiply(mbf_power(mbf_multiply(aa, aa, s, s, s, false, true), s, -0.5), aa, s, s, s);
    // Stored transposed, as the inverse of the rotation contained in the block.
    for (int32_t j = 0; j < s; ++j)
      for (int32_t n = 0; n < s; ++n) A[int64_t{at + j} * m + at + n] = u[static_cast<size_t>(n) * s + j];
    at += s;
  }
}

namespace {

// Dense form of the criterion: F and G_k (symmetric, zero within atoms).
double bond_dipole(MbfMatrix* g, const MbfMatrix* x, const std::vector<int32_t>& owner, const double* coordinates,
                   int32_t projected) {
  // Visits each pair of functions on different atoms once. The factor 0.5 makes g exactly the
  // derivative of f with respect to the pair's dipole elements.
  const int32_t m = static_cast<int32_t>(owner.size());
  double f = 0.0;
  for (int32_t k = 0; k < 3; ++k) g[k].assign(static_cast<size_t>(m) * m, 0.0);
  for (int32_t mu = 0; mu < m; ++mu)
    for (int32_t nu = 0; nu < mu; ++nu) {
      const int32_t a = owner[mu], b = owner[nu];
      if (a == b) continue;
      const size_t at = static_cast<size_t>(mu) * m + nu, ta = static_cast<size_t>(nu) * m + mu;
      if (projected) {
        // Takes the dipole along the line between the atoms, in units of their distance, so the
        // centres must differ. For r = (0, 0, 2) and a z element of 0.5, w = 0.25, f grows by
        // 0.03125 and g_z = 0.125. Swapping the atoms flips both r and w, so g is symmetric.
        double r[3], r2 = 0.0;
        for (int32_t k = 0; k < 3; ++k) {
          r[k] = coordinates[3 * b + k] - coordinates[3 * a + k];
          r2 += r[k] * r[k];
        }
        double w = 0.0;
        for (int32_t k = 0; k < 3; ++k) w += x[k][at] * r[k] / r2;
        f += 0.5 * w * w;
        for (int32_t k = 0; k < 3; ++k) g[k][at] = g[k][ta] = r[k] / r2 * w;
      } else {
        for (int32_t k = 0; k < 3; ++k) {
          f += 0.5 * x[k][at] * x[k][at];
          g[k][at] = g[k][ta] = x[k][at];
        }
      }
    }
  return f;
}

MbfMatrix commutator(const MbfMatrix& a, const MbfMatrix& b, int32_t m) {
  MbfMatrix ab = mbf_multiply(a, b, m, m, m), ba = mbf_multiply(b, a, m, m, m);
  for (size_t k = 0; k < ab.size(); ++k) ab[k] -= ba[k];
  return ab;
}

}  // namespace

double mbf_bond_dipole_functional(double* gx, double* gy, double* gz, const double* x, const double* y,
                                  const double* z, const double* coordinates, const int32_t* counts, int32_t atoms,
                                  int32_t projected) {
  const std::vector<int32_t> owner = atom_of(counts, atoms);
  const int32_t m = static_cast<int32_t>(owner.size());
  const MbfMatrix xs[3] = {mbf_unpack(x, m), mbf_unpack(y, m), mbf_unpack(z, m)};
  MbfMatrix g[3];
  const double f = bond_dipole(g, xs, owner, coordinates, projected);
  double* out[3] = {gx, gy, gz};
  // A null output pointer skips that component; the value f is returned in either case.
  for (int32_t k = 0; k < 3; ++k)
    if (out[k]) mbf_pack(out[k], g[k], m);
  return f;
}

// Minimises the bond-dipole functional by Newton steps over rotation angles, solving each step's
// linear equations with conjugate gradients. U starts as the identity, and its rows are the
// localised functions over the original ones. With functions on a single atom there are no pairs,
// the gradient is empty and U stays the identity.
void mbf_localize_by_bond_dipoles(double* U, const double* x, const double* y, const double* z,
                                  const double* coordinates, const int32_t* counts, int32_t atoms, int32_t projected,
                                  double tolerance) {
  const std::vector<int32_t> owner = atom_of(counts, atoms);
  const int32_t m = static_cast<int32_t>(owner.size());
  // Rotations within an atom leave the functional unchanged, so just pairs of functions on
  // different atoms become variables.
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (int32_t p = 0; p < m; ++p)
    for (int32_t q = 0; q < p; ++q)
      if (owner[p] != owner[q]) pairs.emplace_back(p, q);
  const size_t np = pairs.size();
  const MbfMatrix x0[3] = {mbf_unpack(x, m), mbf_unpack(y, m), mbf_unpack(z, m)};
  MbfMatrix xs[3] = {x0[0], x0[1], x0[2]}, g[3];
  MbfMatrix u(static_cast<size_t>(m) * m, 0.0);
  for (int32_t i = 0; i < m; ++i) u[static_cast<size_t>(i) * m + i] = 1.0;
  auto pick = [&](const MbfMatrix& full, std::vector<double>& out) {
    out.resize(np);
    for (size_t k = 0; k < np; ++k) out[k] = full[static_cast<size_t>(pairs[k].first) * m + pairs[k].second];
  };
  auto max_abs = [](const std::vector<double>& v) {
    double s = 0.0;
    for (double e : v) s = std::max(s, std::fabs(e));
    return s;
  };
  auto dot = [](const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0.0;
    for (size_t k = 0; k < a.size(); ++k) s += a[k] * b[k];
    return s;
  };
  // At most 16 Newton steps; after that the current U is returned even if the gradient is still
  // above the tolerance.
  for (int32_t it = 0; it < 16; ++it) {
    const double f = bond_dipole(g, xs, owner, coordinates, projected);
    MbfMatrix total(static_cast<size_t>(m) * m, 0.0);
    for (int32_t k = 0; k < 3; ++k) {
      // The commutator of two symmetric matrices is antisymmetric, so `pick` loses nothing by
      // reading one triangle. Its element (p, q) is the derivative of F for the angle that mixes q
      // into p.
      const MbfMatrix c = commutator(g[k], xs[k], m);
      for (size_t e = 0; e < c.size(); ++e) total[e] += c[e];
    }
    std::vector<double> grad;
    pick(total, grad);
    const double gmax = max_abs(grad);
    std::printf(" It=%2d: F=%12.10lf g=%12.10lf\n", it, f, gmax);
    std::fflush(stdout);
    if (gmax <= tolerance) break;
    // Inner accuracy follows the outer gradient, so early steps stay cheap and late ones sharpen.
    // With gmax = 0.01 and tolerance 1e-6, tau = min(1e-4, 1e-3) = 1e-4; the floor is 5e-7.
    const double tau = std::max(std::min(gmax * gmax, std::sqrt(tolerance)), 0.5 * tolerance);
    // H d: the change of the gradient along the angles d.
    auto hessian_times = [&](const std::vector<double>& d) {
      // Spreads the angles into an antisymmetric matrix dm. To first order the dipoles then change
      // by [dm, x], and g, being linear in x, changes by the same formula applied to dx.
      MbfMatrix dm(static_cast<size_t>(m) * m, 0.0);
      for (size_t k = 0; k < np; ++k) {
        dm[static_cast<size_t>(pairs[k].first) * m + pairs[k].second] = d[k];
        dm[static_cast<size_t>(pairs[k].second) * m + pairs[k].first] = -d[k];
      }
      MbfMatrix dx[3], dg[3];
      for (int32_t k = 0; k < 3; ++k) {
        dx[k] = commutator(dm, xs[k], m);
        dg[k].assign(dx[k].size(), 0.0);
      }
      for (int32_t mu = 0; mu < m; ++mu)
        for (int32_t nu = 0; nu < m; ++nu) {
          const int32_t a = owner[mu], b = owner[nu];
          if (a == b) continue;
          const size_t at = static_cast<size_t>(mu) * m + nu;
          if (!projected) {
            for (int32_t k = 0; k < 3; ++k) dg[k][at] = dx[k][at];
            continue;
          }
          double r[3], r2 = 0.0, w = 0.0;
          for (int32_t k = 0; k < 3; ++k) {
            r[k] = coordinates[3 * b + k] - coordinates[3 * a + k];
            r2 += r[k] * r[k];
          }
          for (int32_t k = 0; k < 3; ++k) w += dx[k][at] * r[k] / r2;
          for (int32_t k = 0; k < 3; ++k) dg[k][at] = r[k] / r2 * w;
        }
      MbfMatrix sum(static_cast<size_t>(m) * m, 0.0);
      for (int32_t k = 0; k < 3; ++k) {
        // Product rule for the gradient [g, x]: one term for the change of g, one for the change
        // of x.
        const MbfMatrix c1 = commutator(dg[k], xs[k], m), c2 = commutator(g[k], dx[k], m);
        for (size_t e = 0; e < sum.size(); ++e) sum[e] += c1[e] + c2[e];
      }
      std::vector<double> out;
      pick(sum, out);
      return out;
    };
    std::vector<double> theta(np, 0.0), r(np), d, hd, d_prev, hd_prev;
    for (size_t k = 0; k < np; ++k) r[k] = -grad[k];
    double kappa_prev = 1.0;
    for (int32_t inner = 0; inner < 64; ++inner) {
      d = r;
      if (inner > 0) {
        // Makes d conjugate to the previous direction alone; for a symmetric operator that covers
        // the earlier ones up to rounding. The initial kappa_prev is not used, as the first pass
        // skips this.
        const double beta = dot(d, hd_prev) / kappa_prev;
        for (size_t k = 0; k < np; ++k) d[k] -= beta * d_prev[k];
      }
      hd = hessian_times(d);
      const double kappa = dot(d, hd);
      // The absolute value keeps the step downhill when the curvature is negative; such a step is
      // still added to theta, and the test below then ends the solve. The floor 1e-300 prevents
      // division by zero.
      const double alpha = dot(d, r) / std::max(std::fabs(kappa), 1e-300);
      for (size_t k = 0; k < np; ++k) {
        theta[k] += alpha * d[k];
        r[k] -= alpha * hd[k];
      }
      const double rmax = max_abs(r);
      std::printf(" g=%12.10lf\n", rmax);
      if (rmax <= tau || kappa <= 0.0) break;
      d_prev = d;
      hd_prev = hd;
      kappa_prev = kappa;
    }
    const double biggest = max_abs(theta);
    // Caps the largest angle at 0.125 and scales all angles alike, which keeps the direction. A
    // largest angle of 0.5 scales everything by 0.25.
    if (biggest > 0.125)
      for (double& t : theta) t *= 0.125 / biggest;
    // Plane rotations, pair after pair: row q -> c q - s p, row p -> c p + s q.
    for (size_t k = 0; k < np; ++k) {
      const int32_t p = pairs[k].first, q = pairs[k].second;
      const double c = std::cos(theta[k]), s = std::sin(theta[k]);
      double* up = &u[static_cast<size_t>(p) * m];
      double* uq = &u[static_cast<size_t>(q) * m];
      for (int32_t j = 0; j < m; ++j) {
        // Both old values are read first because each new row needs both. A product of plane
        // rotations is orthogonal for angles of any size and agrees with the linear model above to
        // first order.
        const double a = up[j], b = uq[j];
        uq[j] = c * b - s * a;
        up[j] = c * a + s * b;
      }
    }
    // Recomputed from the original dipoles with the accumulated U, so xs matches the rotation that
    // is returned and does not collect the rounding of repeated transformations.
    for (int32_t k = 0; k < 3; ++k) xs[k] = mbf_multiply(mbf_multiply(u, x0[k], m, m, m), u, m, m, m, false, true);
  }
  std::copy(u.begin(), u.end(), U);
}

// Replaces the O functions in B by their projections onto a space of at most O dimensions, built
// from the occupied orbitals and the part of the empty orbitals that B can describe. The rows of C
// must be orthonormal in S, with the na occupied ones first.
void mbf_project_onto_orbitals(double* out, const double* B, const double* C, const double* S, const double* occ,
                               const int32_t* first, const int32_t* second, double e, int32_t atoms, int32_t N,
                               int32_t O, int32_t na) {
  const MbfMatrix s = mbf_unpack(S, N), b = rows_of(B, O, N), c = rows_of(C, N, N);
  const MbfMatrix bt = mbf_multiply(mbf_power(cross(b, O, s, b, O, N), O, -0.5), b, O, O, N);
  const int32_t empty = N - na;
  const MbfMatrix virt = rows_of(C + int64_t{na} * N, empty, N);
  const MbfMatrix a = cross(bt, O, s, virt, empty, N);  // O x empty
  MbfMatrix v;
  std::vector<double> lambda;
  // The eigenvalues are squared overlaps between directions of the MBF space and the empty
  // orbitals: near 1 the direction lies almost wholly in the empty space, near 0 it has no part
  // there.
  mbf_eigen(mbf_multiply(a, a, O, empty, O, false, true), &v, &lambda, O);
  // Descending.
  std::vector<int32_t> order(O);
  std::iota(order.begin(), order.end(), 0);
  std::reverse(order.begin(), order.end());
  int32_t significant = 0;
  for (int32_t k : order)
    if (lambda[k] >= 1e-10) ++significant;
  // Keeps at least enough directions to fill O together with the occupied orbitals, and all that
  // overlap noticeably. For O = 10, na = 6 and 9 significant directions, kept = 9 and nfun = 15,
  // from which 10 rows are chosen below.
  const int32_t kept = std::min(std::max(O - na, significant), O);
  const int32_t nfun = na + kept;
  MbfMatrix f(static_cast<size_t>(nfun) * N, 0.0);
  std::copy(c.begin(), c.begin() + static_cast<int64_t>(na) * N, f.begin());
  for (int32_t k = 0; k < kept; ++k) {
    const int32_t ev = order[k];
    // Brings the projected direction to unit length, since its squared norm is the eigenvalue. The
    // rows of f are then orthonormal.
    const double scale = 1.0 / std::sqrt(std::fabs(lambda[ev]));
    double* fk = &f[static_cast<size_t>(na + k) * N];
    for (int32_t j = 0; j < empty; ++j) {
      double w = 0.0;
      for (int32_t mm = 0; mm < O; ++mm) w += v[static_cast<size_t>(ev) * O + mm] * a[static_cast<size_t>(mm) * empty + j];
      w *= scale;
      const double* cj = &virt[static_cast<size_t>(j) * N];
      for (int32_t x = 0; x < N; ++x) fk[x] += w * cj[x];
    }
  }
  int32_t rows = std::min(nfun, O);
  // With e > 0 the candidates compete: a combination scores its occupation plus e times its
  // squared overlap with the MBF space. Otherwise the first rows win, that is the occupied
  // orbitals followed by the empty directions with the largest eigenvalues.
  if (e > 0.0) {
    const MbfMatrix fb = cross(f, nfun, s, bt, O, N);  // nfun x O
    MbfMatrix z = mbf_multiply(fb, fb, nfun, O, nfun, false, true);
    for (int32_t i = 0; i < nfun; ++i) {
      for (int32_t j = 0; j < nfun; ++j) z[static_cast<size_t>(i) * nfun + j] *= e;
      z[static_cast<size_t>(i) * nfun + i] += i < na ? occ[i] : 0.0;
    }
    MbfMatrix w;
    std::vector<double> ew;
    mbf_eigen(z, &w, &ew, nfun);
    MbfMatrix chosen(static_cast<size_t>(rows) * nfun);
    for (int32_t k = 0; k < rows; ++k)
      std::copy(w.begin() + static_cast<int64_t>(nfun - 1 - k) * nfun, w.begin() + static_cast<int64_t>(nfun - k) * nfun,
                chosen.begin() + static_cast<int64_t>(k) * nfun);
    f = mbf_multiply(chosen, f, rows, nfun, N);
  } else {
    f.resize(static_cast<size_t>(rows) * N);
  }
  // Projection of the MBF onto the span of F, then per-atom orthonormal.
  const MbfMatrix proj = mbf_multiply(cross(b, O, s, f, rows, N), f, O, rows, N);
  std::vector<double> packed(static_cast<size_t>(O) * (O + 1) / 2), t(static_cast<size_t>(O) * O);
  mbf_pack(packed.data(), cross(proj, O, s, proj, O, N), O);
  // The counts in `first` and `second` must add up to O, in the row order of B. Functions on
  // different atoms may still overlap in the result.
  mbf_atom_block_orthonormalizer(t.data(), packed.data(), first, second, atoms);
  const MbfMatrix result = mbf_multiply(MbfMatrix(t.begin(), t.end()), proj, O, O, N);
  std::copy(result.begin(), result.end(), out);
}

}  // namespace kelvane
