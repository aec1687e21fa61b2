// The multipole tree: a balanced binary tree over point charges (leaves of at
// most 128), Cartesian Taylor expansions of order 16 at every node, an order
// per interacting node pair chosen for a relative error of 2^-21, and direct
// sums between near leaves; checked against the direct pair sum.
#include "mm/mm0_tree.h"
#include "mm/mm0_tree_walk.h"

#include <cmath>
#include <limits>
#include <cstdio>
#include <vector>

#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/sort.h"
#include "linalg/vector.h"
#include "mm/coulomb_tensor.h"
#include "mm/mm0_parallel.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Turns sorted charges into an energy and a gradient through a binary tree of nodes that hold
// moments and local expansions. Charges are sorted into nodes from the root down, moments are
// gathered from the leaves up, and a walk over node pairs then feeds either the locals or the
// direct sums. Locals are finally pushed down to the leaves and evaluated at the charges. Working
// arrays stay in sorted order, and the permutation brings the gradient back to input order at the
// end. The passes depend on each other's results and cannot be swapped.
constexpr int32_t kLeaf = 128;
// The highest order any routine here can take: the stack tables, the exponent cube and the pair
// scratch are all sized from it.
constexpr int32_t kOrder = 16;

// Cartesian components of degree <= p, degree after degree.
struct Components {
  // Since components are stored degree after degree, the first expansion_size(p) entries form the
  // complete set of order p. A low-order loop can therefore run over a prefix of a higher-order
  // array.
  std::vector<int32_t> t;  // 3 per component
  // Maps exponents (a, b, c) to a component at a + e(b + e c), with e = P + 1; cells whose degree
  // exceeds P keep -1. For example, (1,0,0), (0,1,0) and (0,0,1) map to components 1, 2 and 3.
  std::vector<int32_t> cube;  // (P+1)^3 -> component or -1
  int32_t count = 0;
  explicit Components(int32_t p) {
    const int32_t e = p + 1;
    cube.assign(static_cast<size_t>(e) * e * e, -1);
    for (int32_t d = 0; d <= p; ++d)
      for (int32_t a = d; a >= 0; --a)
        for (int32_t b = d - a; b >= 0; --b) {
          const int32_t c = d - a - b;
          t.push_back(a), t.push_back(b), t.push_back(c);
          cube[a + e * (b + e * c)] = count++;
        }
  }
};

// Built on first use and then shared read-only, so pointers into it stay valid for the rest of the
// run.
const Components& components16() {
  static const Components c(kOrder);
  return c;
}

// Order 0 gives 1 component, order 1 gives 4, order 2 gives 10 and order 16 gives 969. The product
// of three consecutive integers is divisible by 6, so the division is exact.
int32_t expansion_size(int32_t p) { return (p + 1) * (p + 2) * (p + 3) / 6; }

// Powers d^k / k! (k = 0..p) of the three components of d, the z column
// scaled by s.
void power_table(double* table, const double* d, double s, int32_t p) {
  // Seeding only the z column with s puts the factor into each product x·y·z exactly once.
  double x = 1.0, y = 1.0, z = s;
  for (int32_t k = 0; k <= p; ++k) {
    if (k > 0) x *= d[0] / k, y *= d[1] / k, z *= d[2] / k;
    table[3 * k] = x, table[3 * k + 1] = y, table[3 * k + 2] = z;
  }
}

// Level k has 2^k nodes and 2^k + 1 boundaries. The levels before it use 2^k - 1 nodes but 2^k - 1
// + k boundaries, which is why begin() and count() add k to the offset and node() does not. The
// children of node m are 2m and 2m + 1 on the next level.
struct Tree {
  int32_t n = 0, levels = 1;
  std::vector<int32_t> bounds, perm;
  std::vector<double> x, g, q, centre, radius, moments, locals;
  int64_t count(int32_t k, int32_t m) const {
    const int32_t* b = bounds.data() + k + (1 << k) - 1;
    return b[m + 1] - b[m];
  }
  int32_t begin(int32_t k, int32_t m) const { return bounds[k + (1 << k) - 1 + m]; }
  int32_t node(int32_t k, int32_t m) const { return (1 << k) - 1 + m; }
};

// to += the expansion `from` moved by h = child - parent (direction +1
// moments, child to parent; -1 locals, parent to child).
void add_translated(double* to, const double* from, const double* child, const double* parent, int32_t direction,
                    double* copy, int32_t K);

}  // namespace

int32_t mm0_expansion_size(int32_t p) { return expansion_size(p); }
const int32_t* mm0_expansion_exponents() { return components16().t.data(); }

// With this a, (1/a)^(p+1) is 2^-21, so a higher order tolerates closer nodes: a is 2^21 at p = 0,
// 8 at p = 6 and about 2.35 at p = 16.
double mm0_tree_separation(int32_t p) { return std::pow(2.0, 21.0 / (p + 1)); }

// Call it with null bounds first to learn the level count L, then with room for L + 2^L - 1
// integers. With n = 300 and leaf = 128 the sizes run 300, 150, 75, giving 3 levels with last
// bounds 0, 75, 150, 225, 300. The leaf size must be at least 1, because the halving never gets
// below 1.
int32_t mm0_tree_level_bounds(int32_t* bounds, int32_t leaf, int32_t n) {
  int32_t levels = 1;
  for (int32_t s = n; s > leaf; s = (s + 1) / 2) ++levels;
  if (!bounds) return levels;
  bounds[0] = 0, bounds[1] = n;
  for (int32_t k = 0; k + 1 < levels; ++k) {
    const int32_t* b = bounds + k + (1 << k) - 1;
    int32_t* c = bounds + (k + 1) + (1 << (k + 1)) - 1;
    for (int32_t m = 0; m < (1 << k); ++m) {
      c[2 * m] = b[m];
      // The left child takes the extra charge of an odd node. This matches the rounding up in the
      // level count, so the largest node of the last level still fits in a leaf.
      c[2 * m + 1] = b[m] + (b[m + 1] - b[m] + 1) / 2;
    }
    // The closing boundary lets the size of the last node be read as b[m + 1] - b[m], like any
    // other.
    c[1 << (k + 1)] = n;
  }
  for (int32_t k = 0; k < levels; ++k) {
    std::printf("p = %d :", k);
    vec_print_int_matrix(bounds + k + (1 << k) - 1, 1, -((1 << k) + 1));
  }
  return levels;
}

// Sorts the whole slice by projection on its principal axis; the caller's bounds then cut the
// sorted slice in two. Perm and positions are rearranged together, so perm[i] continues to name
// the input charge at positions[3i].
void mm0_tree_split_along_axis(int32_t* perm, double* positions, int32_t count) {
  if (count < 2) return;
  double c[3] = {};
  for (int32_t i = 0; i < count; ++i)
    for (int k = 0; k < 3; ++k) c[k] += positions[3 * i + k];
  for (double& v : c) v /= count;
  // Second moments about the centroid; the largest extent is along the
  // eigenvector of the largest second moment.
  double S[6] = {};
  for (int32_t i = 0; i < count; ++i) {
    const double d[3] = {positions[3 * i] - c[0], positions[3 * i + 1] - c[1], positions[3 * i + 2] - c[2]};
    // Fills the packed lower triangle in the order xx, yx, yy, zx, zy, zz.
    for (int r = 0, e = 0; r < 3; ++r)
      for (int s = 0; s <= r; ++s) S[e++] += d[r] * d[s];
  }
  double V[9], w[3];
  la_jacobi_eigen(S, V, w, 3, 0);
  int32_t best = 0;
  for (int32_t k = 1; k < 3; ++k)
    if (w[k] > w[best]) best = k;
  double v[3] = {V[3 * best], V[3 * best + 1], V[3 * best + 2]};
  int32_t big = 0;
  for (int k = 1; k < 3; ++k)
    if (std::fabs(v[k]) > std::fabs(v[big])) big = k;
  // An eigenvector is determined only up to sign. Making its largest component positive fixes the
  // direction, so the sort order does not depend on the sign the solver returns.
  if (v[big] < 0.0)
    for (double& a : v) a = -a;
  std::vector<double> keys(count), old_x(positions, positions + 3 * count);
  std::vector<int32_t> order(count), work(count), old_p(perm, perm + count);
  // The positions are not centred here, since subtracting the centroid would shift all keys
  // equally and leave the order unchanged.
  for (int32_t i = 0; i < count; ++i)
    keys[i] = v[0] * positions[3 * i] + v[1] * positions[3 * i + 1] + v[2] * positions[3 * i + 2];
  vec_argsort(keys.data(), order.data(), work.data(), count);
  for (int32_t i = 0; i < count; ++i) {
    perm[i] = old_p[order[i]];
    for (int k = 0; k < 3; ++k) positions[3 * i + k] = old_x[3 * order[i] + k];
  }
}

// Overwrites moments, unlike the routines that add to their output. A charge q displaced by d
// contributes q at component 0, q·dx at (1,0,0) and q·dx²/2 at (2,0,0).
void mm0_moments_from_charges(double* moments, const double* charges, const double* positions, const double* centre,
                              int32_t order, int32_t count) {
  const Components& C = components16();
  const int32_t K = expansion_size(order);
  for (int32_t t = 0; t < K; ++t) moments[t] = 0.0;
  double table[3 * (kOrder + 1)];
  for (int32_t k = 0; k < count; ++k) {
    const double d[3] = {positions[3 * k] - centre[0], positions[3 * k + 1] - centre[1], positions[3 * k + 2] - centre[2]};
    power_table(table, d, charges[k], order);
    for (int32_t t = 0; t < K; ++t) {
      const int32_t* e = C.t.data() + 3 * t;
      moments[t] += table[3 * e[0]] * table[3 * e[1] + 1] * table[3 * e[2] + 2];
    }
  }
}

void mm0_gradient_from_local(double* gradient, const double* local, const double* charges, const double* positions,
                             const double* centre, int32_t order, int32_t count) {
  const Components& C = components16();
  const int32_t K = expansion_size(order);
  double table[3 * (kOrder + 2)] = {};
  // The derivative of x^a/a! is x^(a-1)/(a-1)!, and for a = 0 it must vanish. The zero row in
  // front of the table supplies that at k = -1, so the loop below needs no branch.
  double* T = table + 3;  // T[3(k) + axis], k = -1 reads 0
  for (int32_t k = 0; k < count; ++k) {
    const double d[3] = {positions[3 * k] - centre[0], positions[3 * k + 1] - centre[1], positions[3 * k + 2] - centre[2]};
    power_table(T, d, 1.0, order);
    double gx = 0.0, gy = 0.0, gz = 0.0;
    // Component 0 is the constant term and has no gradient.
    for (int32_t t = 1; t < K; ++t) {
      const int32_t a = C.t[3 * t], b = C.t[3 * t + 1], c = C.t[3 * t + 2];
      const double X = T[3 * a], Y = T[3 * b + 1], Z = T[3 * c + 2];
      gx += local[t] * T[3 * (a - 1)] * Y * Z;
      gy += local[t] * X * T[3 * (b - 1) + 1] * Z;
      gz += local[t] * X * Y * T[3 * (c - 1) + 2];
    }
    gradient[3 * k] += charges[k] * gx, gradient[3 * k + 1] += charges[k] * gy, gradient[3 * k + 2] += charges[k] * gz;
  }
}

// Works in place, one axis after another, because the shift factor h^j/j! separates by axis.
// Moments draw on equal or lower degrees and locals on equal or higher ones, so neither shift
// loses anything beyond the existing truncation. A lone charge 2 moved by hx = 3 gets the moments
// 6 at (1,0,0) and 9 at (2,0,0).
void mm0_translate_expansion(double* expansion, const double* h, int32_t order, int32_t direction) {
  const Components& C = components16();
  const int32_t e = kOrder + 1;
  double s[kOrder + 1], line[kOrder + 1];
  for (int axis = 0; axis < 3; ++axis) {
    s[0] = 1.0;
    for (int32_t k = 1; k <= order; ++k) s[k] = s[k - 1] * h[axis] / k;
    const int32_t o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
    for (int32_t u = 0; u <= order; ++u)
      for (int32_t w = 0; u + w <= order; ++w) {
        const int32_t K = order - u - w;
        int32_t idx[kOrder + 1];
        for (int32_t m = 0; m <= K; ++m) {
          int32_t ex[3];
          ex[axis] = m, ex[o1] = u, ex[o2] = w;
          idx[m] = C.cube[ex[0] + e * (ex[1] + e * ex[2])];
          // The old values of the line are saved because each new value needs several of them
          // after the expansion has begun to be overwritten.
          line[m] = expansion[idx[m]];
        }
        for (int32_t m = 0; m <= K; ++m) {
          double v = 0.0;
          if (direction > 0)
            for (int32_t j = 0; j <= m; ++j) v += s[j] * line[m - j];
          else
            for (int32_t j = 0; j <= K - m; ++j) v += s[j] * line[m + j];
          expansion[idx[m]] = v;
        }
      }
  }
}

namespace {
// The shift is done on a copy so that the source survives, as a parent's locals are used for two
// children. K must equal expansion_size(kOrder), because the translation always runs at kOrder,
// and copy needs room for K doubles.
void add_translated(double* to, const double* from, const double* child, const double* parent, int32_t direction,
                    double* copy, int32_t K) {
  const double h[3] = {child[0] - parent[0], child[1] - parent[1], child[2] - parent[2]};
  for (int32_t i = 0; i < K; ++i) copy[i] = from[i];
  mm0_translate_expansion(copy, h, kOrder, direction);
  for (int32_t i = 0; i < K; ++i) to[i] += copy[i];
}
}  // namespace

namespace {
// The work arrays of one node-pair interaction, sized for the highest order
// and reused across every pair of a tree sum.
struct PairScratch {
  std::vector<double> D, T;
  std::vector<int32_t> index;
  PairScratch() : D(2 * kOrder + 1), T(static_cast<size_t>(2 * kOrder + 1) * (2 * kOrder + 1) * (2 * kOrder + 1)),
                  index(expansion_size(kOrder)) {}
};

// Serves both directions with one tensor, which depends only on the sum of the two exponent sets.
// It adds to the first expansion_size(p) components of each local expansion and leaves the higher
// ones untouched.
void interact_node_pair(double* local_a, double* local_b, const double* moments_a, const double* moments_b,
                        const double* centre_a, const double* centre_b, int32_t p, PairScratch& w) {
  const Components& C = components16();
  const int32_t K = expansion_size(p), e = 2 * p + 1;
  const double R[3] = {centre_a[0] - centre_b[0], centre_a[1] - centre_b[1], centre_a[2] - centre_b[2]};
  double* D = w.D.data();
  double* T = w.T.data();
  int32_t* index = w.index.data();
  mm0_coulomb_radial_derivatives(D, R[0] * R[0] + R[1] * R[1] + R[2] * R[2], 2 * p);
  mm0_build_coulomb_tensor_strided(T, D, R, e, 2 * p);
  // The flat index is linear in the exponents, so index[i] + index[j] addresses the summed
  // exponents directly. Each sum is at most 2p, which is below the stride e = 2p + 1, so no digit
  // carries into the next.
  for (int32_t t = 0; t < K; ++t) index[t] = C.t[3 * t] + e * (C.t[3 * t + 1] + e * C.t[3 * t + 2]);
  for (int32_t i = 0; i < K; ++i) {
    const int32_t di = C.t[3 * i] + C.t[3 * i + 1] + C.t[3 * i + 2];
    double sa = 0.0, sb = 0.0;
    for (int32_t j = 0; j < K; ++j) {
      const int32_t dj = C.t[3 * j] + C.t[3 * j + 1] + C.t[3 * j + 2];
      const double Tij = T[index[i] + index[j]];
      // R points from b to a, so each derivative with respect to a position in b brings a minus
      // sign. Odd degrees of b are therefore negated, here on its moments and below on its locals.
      sa += Tij * ((dj & 1) ? -moments_b[j] : moments_b[j]);
      sb += Tij * moments_a[j];
    }
    local_a[i] += sa;
    local_b[i] += (di & 1) ? -sb : sb;
  }
}
}  // namespace

// Allocates its scratch on each call; the tree walk uses the inner routine with one shared scratch
// instead.
void mm0_interact_node_pair(double* local_a, double* local_b, const double* moments_a, const double* moments_b,
                            const double* centre_a, const double* centre_b, int32_t p) {
  PairScratch w;
  interact_node_pair(local_a, local_b, moments_a, moments_b, centre_a, centre_b, p, w);
}

// Adds to the energy and to both gradients. The null test looks only at gradient_a, so the two
// gradients must be given or omitted together. No charge of a may share a position with one of b,
// because the distance is a divisor.
void mm0_direct_coulomb_cross(double* energy, double* gradient_a, double* gradient_b, const double* positions_a,
                              const double* positions_b, const double* charges_a, const double* charges_b, int32_t na,
                              int32_t nb) {
  double e = 0.0;
  for (int32_t i = 0; i < na; ++i)
    for (int32_t j = 0; j < nb; ++j) {
      const double d[3] = {positions_b[3 * j] - positions_a[3 * i], positions_b[3 * j + 1] - positions_a[3 * i + 1],
                           positions_b[3 * j + 2] - positions_a[3 * i + 2]};
      const double ir = 1.0 / std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      const double qq = charges_a[i] * charges_b[j] * ir;
      e += qq;
      if (!gradient_a) continue;
      for (int k = 0; k < 3; ++k) {
        // qq already holds one factor 1/r, so two more complete the 1/r³ of the derivative of the
        // energy with respect to the position in b.
        const double f = -qq * ir * ir * d[k];
        gradient_b[3 * j + k] += f;
        gradient_a[3 * i + k] -= f;
      }
    }
  *energy += e;
}

void mm0_direct_coulomb_self(double* energy, double* gradient, const double* positions, const double* charges,
                             int32_t count) {
  // Charge i meets only charges 0 to i - 1, so each pair is counted once; fewer than two charges
  // add nothing.
  for (int32_t i = 1; i < count; ++i)
    mm0_direct_coulomb_cross(energy, gradient ? gradient + 3 * i : nullptr, gradient, positions + 3 * i, positions,
                             charges + i, charges, 1, i);
}

namespace {
// The order of a node pair under the separation table a[0..P] and the cost
// factor f, or -1 when it is too close or has too few charges for it.
int32_t pair_order(double gap, double R, double na, double nb, const double* a, double f, int32_t P) {
  // Written as a negated comparison so that a NaN gap or radius is rejected too.
  if (!(gap >= (a[P] - 1.0) * R)) return -1;
  int32_t p = P;
  while (p > 0 && gap >= (a[p - 1] - 1.0) * R) --p;
  const double Np = expansion_size(p);
  // The test weighs direct work against expansion work. For two full leaves na·nb is 16384, which
  // admits at most 512 components at f = 0.25 and hence order 12 at most.
  return na * nb >= (f * Np) * (f * Np) ? p : -1;
}

struct SeparationTable {
  double a[kOrder + 1];
  SeparationTable() {
    for (int32_t p = 0; p <= kOrder; ++p) a[p] = mm0_tree_separation(p);
  }
};
}  // namespace

int32_t mm0_tree_pair_order(double gap, double R, double na, double nb) {
  static const SeparationTable table;
  return pair_order(gap, R, na, nb, table.a, 0.25, kOrder);
}

// Charges, positions and gradient must be in sorted order, matching bounds. Energy, gradient and
// locals are added to, so the caller clears them first. P may not exceed kOrder, the order the
// shared scratch is sized for.
void mm0_tree_walk_general(double* energy, double* gradient, double* locals, const double* charges,
                           const double* positions, const double* moments, const double* radii, const double* centres,
                           const int32_t* bounds, const double* separation, double cost, int32_t levels, int32_t P) {
  const int32_t L = levels, K = expansion_size(P);
  auto begin = [&](int32_t k, int32_t m) { return bounds[k + (1 << k) - 1 + m]; };
  auto count = [&](int32_t k, int32_t m) -> int64_t { return begin(k, m + 1) - begin(k, m); };
  double E = 0.0;
  int32_t Nn = 0, Nm = 0;
  long long NNn = 0, NNm = 0;
  PairScratch scratch;
  // Returns true once the pair has been put into the locals of both nodes. False means nothing was
  // added, so the pair still has to be handled some other way.
  auto far = [&](int32_t k, int32_t A, int32_t B) {
    const int32_t ia = (1 << k) - 1 + A, ib = (1 << k) - 1 + B;
    const double* ca = centres + 3 * ia;
    const double* cb = centres + 3 * ib;
    const double dist = std::sqrt((ca[0] - cb[0]) * (ca[0] - cb[0]) + (ca[1] - cb[1]) * (ca[1] - cb[1]) +
                                  (ca[2] - cb[2]) * (ca[2] - cb[2]));
    const double ra = radii[ia], rb = radii[ib], R = ra > rb ? ra : rb, gap = dist - (ra + rb);
    const int64_t na = count(k, A), nb = count(k, B);
    const int32_t p = pair_order(gap, R, static_cast<double>(na), static_cast<double>(nb), separation, cost, P);
    if (p < 0) return false;
    interact_node_pair(locals + static_cast<size_t>(ia) * K, locals + static_cast<size_t>(ib) * K,
                       moments + static_cast<size_t>(ia) * K, moments + static_cast<size_t>(ib) * K, ca, cb, p,
                       scratch);
    ++Nm, NNm += na * nb;
    return true;
  };
  // A node paired with itself takes the triangular sum; using the cross sum there would count
  // pairs twice and divide by zero distances.
  auto near = [&](int32_t k, int32_t A, int32_t B) {
    const int32_t sa = begin(k, A), sb = begin(k, B);
    const int64_t na = count(k, A), nb = count(k, B);
    if (A == B) {
      mm0_direct_coulomb_self(&E, gradient + 3 * sa, positions + 3 * sa, charges + sa, static_cast<int32_t>(na));
      ++Nn, NNn += na * (na - 1) / 2;
      return;
    }
    mm0_direct_coulomb_cross(&E, gradient + 3 * sa, gradient + 3 * sb, positions + 3 * sa, positions + 3 * sb,
                             charges + sa, charges + sb, static_cast<int32_t>(na), static_cast<int32_t>(nb));
    ++Nn, NNn += na * nb;
  };
  // The first upper bound of level 0 is the number of charges, so an empty set skips the walk and
  // prints zero counts.
  if (begin(0, 1) > 0) mm0_tree_visit_pairs(L, far, near);
  // Nn and Nm count node pairs, while NNn and NNm count the charge pairs they cover. If each
  // charge pair is handled exactly once, NNn + NNm is n(n - 1)/2, for example 44850 for 300
  // charges.
  std::printf(" Nn=%6d NNn=%13lld\n", Nn, NNn);
  std::printf(" Nm=%6d NNm=%13lld\n", Nm, NNm);
  *energy += E;
}

double mm0_tree_coulomb_sum(double* gradient, const double* charges, const double* positions, int32_t n) {
  for (int32_t p = 0; p <= kOrder; ++p) std::printf(" L=%2d a=%9.5lf\n", p, mm0_tree_separation(p));
  const int64_t N = n;
  tim_section("b", '-');
  Tree t;
  t.n = n;
  t.levels = mm0_tree_level_bounds(nullptr, kLeaf, n);
  tim_section("b", '+');
  tim_section("b", 'r');
  const int32_t L = t.levels, nodes = (1 << L) - 1, K = expansion_size(kOrder);
  tim_section("d", '-');
  t.bounds.assign(L + nodes, 0);
  mm0_tree_level_bounds(t.bounds.data(), kLeaf, n);
  // The extra element here and in the other arrays of charge data keeps them non-empty when n is
  // 0.
  t.perm.resize(N + 1);
  for (int32_t i = 0; i < n; ++i) t.perm[i] = i;
  t.x.assign(positions, positions + 3 * N);
  // Runs from the root down, because each split sorts only within its parent's slice and so keeps
  // the earlier cuts intact. The last level is not split.
  for (int32_t k = 0; k + 1 < L; ++k)
    for (int32_t m = 0; m < (1 << k); ++m) {
      const int32_t s = t.begin(k, m);
      mm0_tree_split_along_axis(t.perm.data() + s, t.x.data() + 3 * static_cast<int64_t>(s),
                                static_cast<int32_t>(t.count(k, m)));
    }
  t.q.resize(N + 1);
  // Charges are gathered only now that perm is final; the splits move positions and perm but not
  // charges.
  for (int32_t p = 0; p < n; ++p) t.q[p] = charges[t.perm[p]];
  t.centre.assign(3 * static_cast<size_t>(nodes), 0.0);
  t.radius.assign(nodes, 0.0);
  for (int32_t k = 0; k < L; ++k) {
    for (int32_t m = 0; m < (1 << k); ++m) {
      const int32_t s = t.begin(k, m), c = static_cast<int32_t>(t.count(k, m)), id = t.node(k, m);
      if (c > 0) vec_centroid3(&t.centre[3 * id], t.x.data() + 3 * s, c);
      if (c > 0) vec_farthest_point(&t.radius[id], &t.centre[3 * id], t.x.data() + 3 * s, c);
    }
    std::printf("r = ");
    vec_print_matrix(&t.radius[(1 << k) - 1], 1, -(1 << k), 0);
  }
  t.moments.assign(static_cast<size_t>(nodes) * K, 0.0);
  t.locals.assign(static_cast<size_t>(nodes) * K, 0.0);
  // Upward pass.
  std::vector<double> copy(K);
  // Deepest level first, so that both children hold complete moments before their parent adds
  // them.
  for (int32_t k = L - 1; k >= 0; --k)
    for (int32_t m = 0; m < (1 << k); ++m) {
      const int32_t id = t.node(k, m), s = t.begin(k, m);
      double* M = &t.moments[static_cast<size_t>(id) * K];
      if (k == L - 1) {
        mm0_moments_from_charges(M, t.q.data() + s, t.x.data() + 3 * s, &t.centre[3 * id], kOrder,
                                 static_cast<int32_t>(t.count(k, m)));
        continue;
      }
      for (int32_t c = 0; c < 2; ++c) {
        const int32_t child = t.node(k + 1, 2 * m + c);
        add_translated(M, &t.moments[static_cast<size_t>(child) * K], &t.centre[3 * child], &t.centre[3 * id], 1,
                       copy.data(), K);
      }
    }
  t.g.assign(3 * N + 1, 0.0);
  tim_section("d", '+');
  tim_section("d", 'r');
  // The walk over node pairs of one level.
  tim_section("U", '-');
  double E = 0.0;
  static const SeparationTable table;
  mm0_tree_walk_general(&E, t.g.data(), t.locals.data(), t.q.data(), t.x.data(), t.moments.data(), t.radius.data(),
                        t.centre.data(), t.bounds.data(), table.a, 0.25, L, kOrder);
  // Each accepted pair appears in the locals of both nodes, so the dot product counts its energy
  // twice and is halved. This must come before the downward pass, which adds parent locals to the
  // children and would make the same energy count again.
  E += 0.5 * vec_dot(t.locals.data(), t.moments.data(), static_cast<int64_t>(nodes) * K);
  tim_section("U", '+');
  tim_section("U", 'r');
  // Downward pass.
  tim_section("dx", '-');
  // Root first, so that a child receives its parent's locals with everything inherited from above.
  // Leaves then add the far gradient to the near part already in t.g.
  for (int32_t k = 0; k < L; ++k)
    for (int32_t m = 0; m < (1 << k); ++m) {
      const int32_t id = t.node(k, m), s = t.begin(k, m);
      const double* Lc = &t.locals[static_cast<size_t>(id) * K];
      if (k == L - 1) {
        mm0_gradient_from_local(t.g.data() + 3 * s, Lc, t.q.data() + s, t.x.data() + 3 * s, &t.centre[3 * id], kOrder,
                                static_cast<int32_t>(t.count(k, m)));
        continue;
      }
      for (int32_t c = 0; c < 2; ++c) {
        const int32_t child = t.node(k + 1, 2 * m + c);
        add_translated(&t.locals[static_cast<size_t>(child) * K], Lc, &t.centre[3 * child], &t.centre[3 * id], -1,
                       copy.data(), K);
      }
    }
  for (int32_t p = 0; p < n; ++p)
    for (int k = 0; k < 3; ++k) gradient[3 * t.perm[p] + k] = t.g[3 * p + k];
  tim_section("dx", '+');
  tim_section("dx", 'r');
  std::printf("E=%18.12lf\n", E);
  return E;
}

// Costs a full direct sum over all pairs. The printed log2 is of the absolute error, so subtract
// log2|E| before comparing it with the relative target: with E = 1024, a printed -11 is a relative
// error of 2^-21.
void mm0_tree_coulomb_check(const double* charges, const double* positions, int32_t n) {
  const int64_t N = n;
  std::vector<double> g_tree(3 * N + 1, 0.0), g_direct(3 * N + 1, 0.0);
  const double E = mm0_tree_coulomb_sum(g_tree.data(), charges, positions, n);
  tim_section("U0", '-');
  double Ed = 0.0;
  mm0_direct_coulomb_self(&Ed, g_direct.data(), positions, charges, n);
  tim_section("U0", '+');
  tim_section("U0", 'r');
  std::printf("E=%18.12lf\n", Ed);
  const double dE = E - Ed;
  // Exact agreement (small sets are summed directly) prints the exponent of
  // the smallest positive double rather than an infinite logarithm.
  const double adE = std::fmax(std::fabs(dE), std::numeric_limits<double>::denorm_min());
  std::printf("dE=%17.12lf log2(dE)=%5.1lf\n", dE, std::log2(adE));
  std::printf("g=%18.12lf\n", std::sqrt(vec_dot(g_direct.data(), g_direct.data(), 3 * N)));
  // Leaves the difference of the two gradients in g_tree, whose norm is printed next; the tree
  // gradient itself is gone after this.
  vec_axpy(g_tree.data(), g_direct.data(), -1.0, 3 * N);
  std::printf("dg=%17.12lf\n", std::sqrt(vec_dot(g_tree.data(), g_tree.data(), 3 * N)));
  std::fflush(stdout);
}

}  // namespace kelvane
