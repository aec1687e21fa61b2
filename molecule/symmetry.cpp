// Point-group symmetry: element search on centred positions, generators in
// the standard frame, closure, classes of elements and symmetrisation.
#include "molecule/symmetry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <cstring>

#include "linalg/vector.h"

namespace kelvane {

namespace {

// Bound for the operation, element and class arrays. 120 is the order of Ih; with axis orders up
// to 20 the axial groups stay below it, for instance 80 operations for D20h.
constexpr int32_t kMaxOperations = 120;
constexpr double kSame = 1e-8;  // equality of matrices and directions

double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const double* a) { return std::sqrt(dot(a, a)); }
// The product is built in a local array, so c may be the same array as a or b.
void cross(double* c, const double* a, const double* b) {
  double r[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  std::memcpy(c, r, sizeof r);
}
void scale(double* a, double s) {
  for (int x = 0; x < 3; ++x) a[x] *= s;
}
// A zero or NaN length leaves the vector unchanged and returns false.
bool normalize(double* a) {
  double r = norm(a);
  if (!(r > 0.0)) return false;
  scale(a, 1.0 / r);
  return true;
}
// Column-vector product M p. When the rows of M are frame axes, the result holds the coordinates
// of p in that frame. The local copy lets out and p be the same array, which
// mol_sym_symmetrize_atoms relies on.
void apply(double* out, const double* M, const double* p) {
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = M[3 * i] * p[0] + M[3 * i + 1] * p[1] + M[3 * i + 2] * p[2];
  std::memcpy(out, r, sizeof r);
}
void multiply(double* C, const double* A, const double* B) {
  double r[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[3 * i + j] = A[3 * i] * B[j] + A[3 * i + 1] * B[3 + j] + A[3 * i + 2] * B[6 + j];
  std::memcpy(C, r, sizeof r);
}
double determinant(const double* M) {
  return M[0] * (M[4] * M[8] - M[5] * M[7]) - M[1] * (M[3] * M[8] - M[5] * M[6]) +
         M[2] * (M[3] * M[7] - M[4] * M[6]);
}
// Turns v so that its component of largest magnitude is positive.
void make_largest_positive(double* v) {
  // The strict comparison keeps the lowest index among equal magnitudes, so (-1, 1, 0) becomes (1,
  // -1, 0).
  int k = 0;
  for (int x = 1; x < 3; ++x)
    if (std::fabs(v[x]) > std::fabs(v[k])) k = x;
  if (v[k] < 0) scale(v, -1.0);
}
// Both arguments must be unit vectors. Opposite directions count as parallel, since an axis or a
// plane normal has no sign.
bool parallel(const double* a, const double* b, double t) {
  return std::fabs(std::fabs(dot(a, b)) - 1.0) <= t;
}
const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// The search state: centred positions, optional types, tolerance.
struct Points {
  const double* p;
  const int32_t* types;
  double t;
  int32_t n;
  // Without a type array, any two atoms may be exchanged.
  bool same_type(int32_t i, int32_t j) const { return !types || types[i] == types[j]; }
};

}  // namespace

// ------------------------------------------------------------------ building blocks

double mol_sym_operation_distance(const double* a, const double* b) {
  double s = 0.0;
  for (int k = 0; k < 9; ++k) s += std::fabs(a[k] - b[k]);
  return s;
}

// The image of each atom must come within t of an atom of the same type. Positions must be
// centred, because the matrix acts about the origin.
int32_t mol_sym_test_operation(const double* positions, const int32_t* types,
                               const double* matrix, double t, int32_t n) {
  const double t2 = t * t;
  for (int32_t i = 0; i < n; ++i) {
    double image[3];
    apply(image, matrix, positions + 3 * i);
    bool found = false;
    for (int32_t j = 0; j < n && !found; ++j) {
      if (types && types[j] != types[i]) continue;
      const double* q = positions + 3 * j;
      double d[3] = {image[0] - q[0], image[1] - q[1], image[2] - q[2]};
      found = dot(d, d) <= t2;
    }
    if (!found) return 0;
  }
  return 1;
}

// For the z axis and a proper rotation this gives the rows (c, s, 0), (-s, c, 0), (0, 0, 1), the
// layout mol_sym_generators uses as well. Used as a column product by apply, it takes x to (c, -s,
// 0).
void mol_sym_rotation_matrix(double* m, const double* axis, double angle, int32_t improper) {
  double a[3] = {axis[0], axis[1], axis[2]};
  normalize(a);
  const double c = std::cos(angle), s = std::sin(angle);
  // With this g the axis is an eigenvector of value g + c, which is 1 for a proper and -1 for an
  // improper operation. An improper angle of pi gives g = 0 and thus the inversion; an improper
  // angle of 0 gives a reflection.
  const double g = improper ? -1.0 - c : 1.0 - c;
  m[0] = a[0] * a[0] * g + c;
  m[1] = a[0] * a[1] * g + a[2] * s;
  m[2] = a[0] * a[2] * g - a[1] * s;
  m[3] = a[0] * a[1] * g - a[2] * s;
  m[4] = a[1] * a[1] * g + c;
  m[5] = a[1] * a[2] * g + a[0] * s;
  m[6] = a[0] * a[2] * g + a[1] * s;
  m[7] = a[1] * a[2] * g - a[0] * s;
  m[8] = a[2] * a[2] * g + c;
}

// Householder form 1 - 2 a a^T: the component along the normal changes sign and the plane itself
// stays fixed.
void mol_sym_reflection_matrix(double* m, const double* normal) {
  double a[3] = {normal[0], normal[1], normal[2]};
  normalize(a);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[3 * i + j] = (i == j ? 1.0 : 0.0) - 2.0 * a[i] * a[j];
}

void mol_sym_complete_frame(double* frame, const double* zin) {
  double z[3] = {zin[0], zin[1], zin[2]};
  normalize(z);
  // The coordinate axis with the smallest component of z is farthest from parallel to it, so the
  // cross product below cannot vanish for a unit z. For z = (0, 0, 1) the tie picks k = 1, and the
  // frame comes out as the identity.
  int k = std::fabs(z[0]) < std::fabs(z[1]) ? 0 : 1;
  if (std::fabs(z[2]) < std::fabs(z[k])) k = 2;
  double e[3] = {0, 0, 0};
  e[k] = 1.0;
  double x[3], y[3];
  cross(x, e, z);
  normalize(x);
  // The order z x x makes the rows x, y, z a right-handed frame.
  cross(y, z, x);
  normalize(y);
  std::memcpy(frame, x, sizeof x);
  std::memcpy(frame + 3, y, sizeof y);
  std::memcpy(frame + 6, z, sizeof z);
}

// first: the list vector with the largest |component i| (i < 0: the given
// first vector, only normalised); second: among the other list vectors the
// one with the largest |component j|, made orthogonal to the first.
void mol_sym_orthonormal_frame(double* first, double* second, const double* list, int32_t i,
                               int32_t j, int32_t count) {
  // Stays -1 when the first vector is given by the caller, so that no list vector is left out of
  // the second search.
  int32_t chosen = -1;
  if (i >= 0) {
    for (int32_t k = 0; k < count; ++k)
      if (chosen < 0 || std::fabs(list[3 * k + i]) > std::fabs(list[3 * chosen + i])) chosen = k;
    std::memcpy(first, list + 3 * chosen, 3 * sizeof(double));
    if (first[i] < 0) scale(first, -1.0);
  }
  normalize(first);
  int32_t other = -1;
  for (int32_t k = 0; k < count; ++k) {
    if (k == chosen) continue;
    if (other < 0 || std::fabs(list[3 * k + j]) > std::fabs(list[3 * other + j])) other = k;
  }
  // With no second list vector, the output second is left untouched.
  if (other < 0) return;
  double s[3];
  std::memcpy(s, list + 3 * other, sizeof s);
  if (s[j] < 0) scale(s, -1.0);
  const double d = dot(s, first);
  for (int x = 0; x < 3; ++x) s[x] -= d * first[x];
  normalize(s);
  if (d < 0) scale(s, -1.0);
  std::memcpy(second, s, sizeof s);
}

// Finds the axes of order n that could carry p to q as neighbouring corners of a regular n-gon.
// Returns how many unit vectors were written to out (at most 2), or -1 when the midpoint of p and
// q is at the centre and so gives no direction.
int32_t mol_sym_axis_candidates(double* out, const double* p, const double* q, double t,
                                int32_t n) {
  const double rp = norm(p), rq = norm(q);
  // A rotation about the centre keeps the distance from it, so points at different radii cannot be
  // images of each other.
  if (std::fabs(rp - rq) >= t) return 0;
  double m[3] = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
  const double u = norm(m);
  if (u <= t) return -1;
  double mh[3] = {m[0] / u, m[1] / u, m[2] / u};
  // A twofold axis exchanging p and q passes through their midpoint.
  if (n == 2) {
    std::memcpy(out, mh, sizeof mh);
    return 1;
  }
  double chord[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
  const double A = norm(chord);
  // Radius of the regular n-gon whose side is the chord p-q. If it exceeds the distance of p from
  // the centre, no such polygon fits on that sphere.
  const double B = (A / 2) / std::sin(M_PI / n);
  if (B - rp > t) return 0;
  double k[3];
  cross(k, m, chord);
  if (!normalize(k)) return 0;
  // Squared distance of the polygon centre from the origin, as the axis is perpendicular to the
  // polygon plane.
  const double E = rp * rp - B * B;
  // The polygon plane contains the centre, so the axis is its normal k. In a flat hexagon with
  // neighbours 60 degrees apart the chord equals the radius, B equals rp, and this branch is taken
  // for n = 6.
  if (t * t >= std::fabs(B - rp) || !(E > 0.0)) {
    std::memcpy(out, k, sizeof k);
    return 1;
  }
  // Squared distance from the polygon centre to the middle of the side. The centre is sought as F
  // mh + G k with squared length E and this squared distance from m, which fixes F and leaves the
  // sign of G open.
  const double Bp = B * B - A * A / 4;
  const double F = 0.5 * (u + (E - Bp) / u);
  // Rounding may push this slightly below zero when both solutions coincide; G is then taken as 0.
  const double G2 = E - F * F;
  const double G = G2 > 0 ? std::sqrt(G2) : 0.0;
  const double H = 1.0 / std::sqrt(E);
  for (int x = 0; x < 3; ++x) {
    // H scales to unit length. For n = 4, p = (1, 1, 1) and q = (-1, 1, 1): A = 2, B = sqrt 2, E =
    // 1, F = G = 0.707, and the two axes are (0, 0, 1) and (0, 1, 0), one for each cube face
    // sharing that edge.
    out[x] = H * (G * k[x] + F * mh[x]);
    out[3 + x] = H * (F * mh[x] - G * k[x]);
  }
  return 2;
}

// Directions for a twofold axis that is known to be perpendicular to p: the normal of p and q, and
// q itself when it is perpendicular to p.
int32_t mol_sym_axis_from_pair(double* out, const double* p, const double* q, double t) {
  double c[3];
  cross(c, p, q);
  const double r = norm(c);
  // Parallel vectors, or one at the centre, span no plane and give no axis.
  if (!(r > t)) return 0;
  scale(c, 1.0 / r);
  std::memcpy(out, c, sizeof c);
  if (std::fabs(dot(p, q)) <= t) {
    const double rq = norm(q);
    for (int x = 0; x < 3; ++x) out[3 + x] = q[x] / rq;
    return 2;
  }
  return 1;
}

// A mirror plane through the centre that exchanges p and q has p - q as its normal, which needs
// equal radii. A pair closer than t is refused, since its difference has no reliable direction.
int32_t mol_sym_plane_candidate(double* normal, const double* p, const double* q, double t) {
  if (!(std::fabs(norm(p) - norm(q)) < t)) return 0;
  double d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
  const double r = norm(d);
  if (!(r > t)) return 0;
  for (int x = 0; x < 3; ++x) normal[x] = d[x] / r;
  return 1;
}

// Collects up to max distinct axes of the given order, and with v given only those perpendicular
// to v. Candidates come from pairs of like atoms and are kept once the whole structure passes the
// test. Callers pass a max one above the largest count they accept, so that an excess shows up.
int32_t mol_sym_find_axes(double* axes, int32_t order, const double* v, int32_t max,
                          const double* positions, const int32_t* types, double t, int32_t n) {
  const Points P{positions, types, t, n};
  int32_t found = 0;
  double rotation[9];
  auto consider = [&](const double* c) {
    if (found >= max) return;
    // v and c are unit vectors, so this bounds the cosine of their angle by t.
    if (v && std::fabs(dot(v, c)) >= t) return;
    for (int32_t a = 0; a < found; ++a)
      if (parallel(c, axes + 3 * a, t)) return;
    mol_sym_rotation_matrix(rotation, c, 2.0 * M_PI / order, 0);
    if (mol_sym_test_operation(positions, types, rotation, t, n))
      std::memcpy(axes + 3 * found++, c, 3 * sizeof(double));
  };
  for (int32_t i = 0; i < n && found < max; ++i) {
    bool second_pass = false;
    // Unordered pairs are enough, because exchanging p and q yields the same axes.
    for (int32_t j = 0; j < i && found < max; ++j) {
      if (!P.same_type(i, j)) continue;
      double c[6];
      int32_t k = mol_sym_axis_candidates(c, positions + 3 * i, positions + 3 * j, t, order);
      if (k < 0) {
        // Atoms i and j lie opposite each other, so a twofold axis exchanging them may point
        // anywhere perpendicular to them. Neighbouring corners of a polygon of order 3 or more are
        // less than 180 degrees apart, so such a pair tells nothing for higher orders.
        if (order == 2) second_pass = true;
        continue;
      }
      for (int32_t s = 0; s < k; ++s) consider(c + 3 * s);
    }
    if (!second_pass) continue;
    // Here atom j merely supplies a direction, so its type does not matter. An axis perpendicular
    // to atom i either carries atom j, is perpendicular to it as well, or moves it to a partner
    // whose midpoint with it already gave the axis above.
    for (int32_t j = 0; j < n && found < max; ++j) {
      if (j == i) continue;
      double c[6];
      int32_t k = mol_sym_axis_from_pair(c, positions + 3 * i, positions + 3 * j, t);
      for (int32_t s = 0; s < k; ++s) consider(c + 3 * s);
    }
  }
  return found;
}

// Each pair of like atoms proposes the plane that exchanges them. A plane holding the whole
// structure exchanges no pair and is not found here; mol_sym_test_planar covers that case.
int32_t mol_sym_find_planes(double* normals, const double* v, int32_t max,
                            const double* positions, const int32_t* types, double t, int32_t n) {
  int32_t found = 0;
  double reflection[9], c[3];
  for (int32_t j = 1; j < n && found < max; ++j)
    for (int32_t k = 0; k < j && found < max; ++k) {
      if (types && types[j] != types[k]) continue;
      if (!mol_sym_plane_candidate(c, positions + 3 * k, positions + 3 * j, t)) continue;
      if (v && std::fabs(dot(v, c)) >= t) continue;
      bool known = false;
      for (int32_t a = 0; a < found && !known; ++a) known = parallel(c, normals + 3 * a, t);
      if (known) continue;
      mol_sym_reflection_matrix(reflection, c);
      if (mol_sym_test_operation(positions, types, reflection, t, n))
        std::memcpy(normals + 3 * found++, c, sizeof c);
    }
  return found;
}

// Inversion has no direction to search for, so a single test settles it.
int32_t mol_sym_has_inversion(const double* positions, const int32_t* types, double t,
                              int32_t n) {
  const double inversion[9] = {-1, 0, 0, 0, -1, 0, 0, 0, -1};
  return mol_sym_test_operation(positions, types, inversion, t, n);
}

namespace {

// Direction of the atom farthest from the centre (the first of equals);
// false when every atom lies within t of the centre.
bool farthest_direction(double* u, const double* p, double t, int32_t n) {
  // Starting best below zero lets an atom exactly at the centre count as the first maximum; the
  // check against t then rejects it.
  int32_t far = -1;
  double best = -1.0;
  for (int32_t i = 0; i < n; ++i) {
    double r = norm(p + 3 * i);
    if (r > best) {
      best = r;
      far = i;
    }
  }
  if (far < 0 || !(best > t)) return false;
  for (int x = 0; x < 3; ++x) u[x] = p[3 * far + x] / best;
  return true;
}

// u must be a unit vector: s is the length of p along it, and d is the perpendicular rest.
double line_distance_squared(const double* p, const double* u) {
  const double s = dot(p, u);
  double d[3] = {p[0] - s * u[0], p[1] - s * u[1], p[2] - s * u[2]};
  return dot(d, d);
}

}  // namespace

// If the structure is linear, the line must run from the centre through the farthest atom, so only
// that one line is checked. The output direction is written on success only.
int32_t mol_sym_test_linear(double* direction, const double* positions, double t, int32_t n) {
  double u[3];
  if (!farthest_direction(u, positions, t, n)) return 0;
  for (int32_t i = 0; i < n; ++i)
    if (!(line_distance_squared(positions + 3 * i, u) < t * t)) return 0;
  make_largest_positive(u);
  std::memcpy(direction, u, sizeof u);
  return 1;
}

// Takes the farthest atom and the atom farthest from its line, which span the plane with the least
// sensitivity to small shifts, then checks the others against it.
int32_t mol_sym_test_planar(double* normal, const double* positions, double t, int32_t n) {
  double u[3];
  if (!farthest_direction(u, positions, t, n)) return 0;
  int32_t far = -1;
  // Starting at t * t means an atom must be clearly off the line; a linear structure leaves far at
  // -1 and returns 0, as its plane is not unique.
  double best = t * t;
  for (int32_t i = 0; i < n; ++i) {
    double d = line_distance_squared(positions + 3 * i, u);
    if (d > best) {
      best = d;
      far = i;
    }
  }
  if (far < 0) return 0;
  double w[3];
  cross(w, u, positions + 3 * far);
  normalize(w);
  for (int32_t i = 0; i < n; ++i)
    if (!(std::fabs(dot(positions + 3 * i, w)) <= t)) return 0;
  make_largest_positive(w);
  std::memcpy(normal, w, sizeof w);
  return 1;
}

// ------------------------------------------------------------------ element search

namespace {

// Frame from a set of axes: z the axis with the largest |z|, x the remaining
// one with the largest |x| made orthogonal, y = z x x.
void frame_from_axes(double* frame, const double* axes, int32_t count) {
  double z[3], x[3], y[3];
  // Indices 2 and 0 select the axes by their z and x components, which keeps the new frame close
  // to the input orientation.
  mol_sym_orthonormal_frame(z, x, axes, 2, 0, count);
  cross(y, z, x);
  std::memcpy(frame, x, sizeof x);
  std::memcpy(frame + 3, y, sizeof y);
  std::memcpy(frame + 6, z, sizeof z);
}

void set_frame(double* frame, const double* x, const double* y, const double* z) {
  std::memcpy(frame, x, 3 * sizeof(double));
  std::memcpy(frame + 3, y, 3 * sizeof(double));
  std::memcpy(frame + 6, z, 3 * sizeof(double));
}

// The six orderings of the three frame axes.
int32_t six_frames(double* frames) {
  static const int kOrder[6][3] = {{0, 1, 2}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1}, {0, 2, 1}};
  double base[9];
  // The first frame is read from the same array that the loop overwrites, so it has to be copied
  // first. Odd orderings such as (1, 0, 2) give left-handed frames.
  std::memcpy(base, frames, sizeof base);
  for (int f = 0; f < 6; ++f)
    for (int r = 0; r < 3; ++r) std::memcpy(frames + 9 * f + 3 * r, base + 3 * kOrder[f][r], 24);
  return 6;
}

}  // namespace

// Decides the group by counting elements, from linear structures through cubic and axial groups
// down to those without an axis of order 3. Returns the number of equivalent frames written (up to
// 6, so frames needs 54 doubles) or -1 when the counts fit no group. Positions must be centred. An
// order of -1 stands for an infinite axis, and 0 for groups whose symbol carries no number.
int32_t mol_sym_find_point_group(char* letter, int32_t* order, char* suffix, double* frames,
                                 const double* p, const int32_t* types, double t, int32_t n,
                                 int32_t largest_order) {
  *letter = '?';
  *order = 0;
  *suffix = 0;
  const double zaxis[3] = {0, 0, 1};
  double line[3];
  // The direction itself is not needed here; the call tests whether some atom is away from the
  // centre.
  if (n <= 1 || !farthest_direction(line, p, t, n)) {
    // One atom (or all atoms at the centre).
    mol_sym_complete_frame(frames, zaxis);
    *letter = 'D';
    *order = -1;
    *suffix = 'h';
    return 1;
  }
  const int32_t inversion = mol_sym_has_inversion(p, types, t, n);
  // Linear structures leave before the axis searches, because a line passes the test for an axis
  // of whatever order.
  if (mol_sym_test_linear(line, p, t, n)) {
    mol_sym_complete_frame(frames, line);
    *letter = inversion ? 'D' : 'C';
    *order = -1;
    *suffix = inversion ? 'h' : 'v';
    return 1;
  }

  double c3[3 * 11];
  const int32_t nc3 = mol_sym_find_axes(c3, 3, nullptr, 11, p, types, t, n);
  if (nc3 != 0 && nc3 != 1 && nc3 != 4 && nc3 != 10) return -1;

  if (nc3 == 4 || nc3 == 10) {
    double planes[3 * 16], c2[3 * 16];
    // Ih has 15 planes and 15 twofold axes, so 16 slots leave room to detect one too many.
    const int32_t np = mol_sym_find_planes(planes, nullptr, 16, p, types, t, n);
    const int32_t nc2 = mol_sym_find_axes(c2, 2, nullptr, 16, p, types, t, n);
    if (nc3 == 10 && nc2 == 15) {
      double c5[3 * 7];
      if (mol_sym_find_axes(c5, 5, nullptr, 7, p, types, t, n) != 6) return -1;
      frame_from_axes(frames, c5, 6);
      *letter = 'I';
      *suffix = inversion ? 'h' : 0;
      return 1;
    }
    // Nine twofold axes: three lie along the fourfold axes and six between them. The frame uses
    // the fourfold ones.
    if (nc3 == 4 && nc2 == 9) {
      double c4[3 * 4];
      if (mol_sym_find_axes(c4, 4, nullptr, 4, p, types, t, n) != 3) return -1;
      frame_from_axes(frames, c4, 3);
      *letter = 'O';
      *suffix = inversion ? 'h' : 0;
      return 1;
    }
    if (nc3 == 4 && nc2 == 3) {
      frame_from_axes(frames, c2, 3);
      *letter = 'T';
      // Td has six mirror planes, Th three and T none.
      if (np == 6)
        *suffix = 'd';
      else if (np == 3)
        *suffix = 'h';
      else if (np != 0)
        return -1;
      return 1;
    }
    return -1;
  }

  // At most one C3 axis: the unique axis of the highest order.
  double a[3 * 2];
  int32_t main_order = 0;
  // Descending orders make the first hit the highest one. A sixfold axis passes the threefold test
  // too, so an ascending search would stop at 3.
  for (int32_t k = largest_order; k >= 3 && main_order == 0; --k) {
    int32_t found = mol_sym_find_axes(a, k, nullptr, 2, p, types, t, n);
    // Two axes of order 3 or more occur only in the cubic and icosahedral groups, which were
    // handled above.
    if (found == 2) return -1;
    if (found == 1) main_order = k;
  }
  if (main_order > 0) {
    const int32_t m = main_order;
    if (a[2] < 0) scale(a, -1.0);
    double M[9];
    // Improper rotation by half the step of the main axis, the element that separates S2m from Cm.
    mol_sym_rotation_matrix(M, a, M_PI / m, 1);
    const int32_t s2n = mol_sym_test_operation(p, types, M, t, n);
    mol_sym_reflection_matrix(M, a);
    const int32_t sigma_h = mol_sym_test_operation(p, types, M, t, n);
    // Room for 20 directions each, while the searches may return up to m, so largest_order must
    // not exceed 20. Passing a as v leaves out the horizontal plane and the main axis itself.
    double sv[3 * 20], c2[3 * 20];
    const int32_t nsv = mol_sym_find_planes(sv, a, m, p, types, t, n);
    const int32_t nc2 = mol_sym_find_axes(c2, 2, a, m, p, types, t, n);
    double x[3], y[3], z[3] = {a[0], a[1], a[2]};
    // y becomes the normal of a vertical plane, so that xz is a mirror plane as in the generators
    // for the suffixes v and d.
    if (nsv > 0) {
      mol_sym_orthonormal_frame(z, y, sv, -1, 1, nsv);
      cross(x, y, z);
      set_frame(frames, x, y, z);
    } else if (nc2 > 0) {
      // Without vertical planes a twofold axis becomes x, matching the generator kC2x.
      mol_sym_orthonormal_frame(z, x, c2, -1, 0, nc2);
      cross(y, z, x);
      set_frame(frames, x, y, z);
    } else {
      mol_sym_complete_frame(frames, z);
    }
    int32_t count = 1;
    // For even m the vertical elements fall into two sets that a turn by pi/m about z exchanges,
    // so a second frame is equally valid. For m = 4 it is turned by 45 degrees. For odd m that
    // turn maps the set onto itself and adds nothing.
    if (m % 2 == 0) {
      const double c = std::cos(M_PI / m), s = std::sin(M_PI / m);
      double* f = frames + 9;
      for (int k = 0; k < 3; ++k) {
        f[k] = c * frames[k] + s * frames[3 + k];
        f[3 + k] = c * frames[3 + k] - s * frames[k];
        f[6 + k] = frames[6 + k];
      }
      count = 2;
    }
    *order = m;
    if (sigma_h && nsv > 0 && nc2 > 0) {
      *letter = 'D', *suffix = 'h';
    } else if (!sigma_h && nsv > 0 && nc2 > 0) {
      *letter = 'D', *suffix = 'd';
    } else if (!sigma_h && nsv == 0 && nc2 > 0) {
      *letter = 'D';
    } else if (sigma_h && nsv == 0 && nc2 == 0) {
      *letter = 'C', *suffix = 'h';
    } else if (nsv > 0 && nc2 == 0) {
      *letter = 'C', *suffix = 'v';
    } else if (!sigma_h && nsv == 0 && nc2 == 0) {
      // The name of an S group counts the improper axis: a threefold axis with the half-step
      // element becomes S6.
      if (s2n) {
        *letter = 'S';
        *order = 2 * m;
      } else {
        *letter = 'C';
      }
    } else {
      *order = 0;
      return -1;
    }
    return count;
  }

  // No axis of order 3 or more.
  double c2[3 * 4], planes[3 * 5], normal[3];
  const int32_t nc2 = mol_sym_find_axes(c2, 2, nullptr, 4, p, types, t, n);
  int32_t np = mol_sym_find_planes(planes, nullptr, 4, p, types, t, n);
  // The plane of a flat structure maps each atom to itself, so the pair search misses it and it is
  // added here. The array has a fifth slot for this. A water molecule gets one plane from its
  // hydrogen pair and the second one here.
  if (mol_sym_test_planar(normal, p, t, n)) {
    bool known = false;
    for (int32_t k = 0; k < np && !known; ++k) known = parallel(normal, planes + 3 * k, t);
    if (!known) std::memcpy(planes + 3 * np++, normal, sizeof normal);
  }
  double x[3], y[3], z[3];
  if (nc2 == 1) {
    // A single plane next to a single twofold axis counts only when its normal lies along that
    // axis, which makes it the horizontal plane of C2h.
    if (np == 1 && std::fabs(dot(planes, c2)) < 1.0 - t) np = 0;
    double M[9];
    // Quarter-turn improper rotation about the twofold axis; its square is that axis, so S4 shows
    // up here with no axis of higher order.
    mol_sym_rotation_matrix(M, c2, M_PI / 2, 1);
    const int32_t s4 = mol_sym_test_operation(p, types, M, t, n);
    *order = s4 ? 4 : 2;
    *letter = s4 ? 'S' : 'C';
    if (np == 2) {
      // The two plane normals become x and y, and z, perpendicular to both, runs along the line
      // where the planes meet.
      mol_sym_orthonormal_frame(x, y, planes, 0, 1, 2);
      cross(z, x, y);
      set_frame(frames, x, y, z);
      if (s4) return 1;
      *suffix = 'v';
      // Either plane of C2v may serve as xz, hence the second frame with x and y exchanged.
      set_frame(frames + 9, y, x, z);
      return 2;
    }
    if (np > 2) return -1;
    mol_sym_complete_frame(frames, c2);
    if (!s4 && np == 1) *suffix = 'h';
    return 1;
  }
  if (nc2 == 3) {
    *letter = 'D';
    *order = 2;
    // D2d arrives here because its fourfold axis is improper, and the search above looks for
    // proper axes.
    if (np == 2) {
      mol_sym_orthonormal_frame(x, y, planes, 0, 1, 2);
      cross(z, x, y);
      set_frame(frames, x, y, z);
      *suffix = 'd';
      return 1;
    }
    if (np != 0 && np != 3) return -1;
    frame_from_axes(frames, c2, 3);
    if (np == 3) *suffix = 'h';
    // In D2 and D2h the three twofold axes are interchangeable in the choice of x, y and z.
    return six_frames(frames);
  }
  if (nc2 == 0) {
    if (np == 1) {
      // The plane normal becomes z, as the generator for s reflects in xy.
      mol_sym_complete_frame(frames, planes);
      *letter = 'C';
      *suffix = 's';
      return 1;
    }
    if (np != 0) return -1;
    std::memcpy(frames, kIdentity, sizeof kIdentity);
    *letter = 'C';
    if (inversion) {
      *suffix = 'i';
    } else {
      *order = 1;
    }
    return 1;
  }
  return -1;
}

const char* mol_sym_symbol(char letter, int32_t order, char suffix) {
  // The static buffer is overwritten by the next call, so a caller that keeps the text must copy
  // it.
  static char text[16];
  int k = std::snprintf(text, sizeof text, "%c", letter);
  // Order 3 with D and h gives D3h, order -1 gives D*h, and order 0 leaves the number out, as in
  // Cs or Td.
  if (order > 0)
    k += std::snprintf(text + k, sizeof text - k, "%d", order);
  else if (order < 0)
    k += std::snprintf(text + k, sizeof text - k, "*");
  if (suffix) std::snprintf(text + k, sizeof text - k, "%c", suffix);
  return text;
}

// ------------------------------------------------------------------ generators and closure

int32_t mol_sym_generators(double* g, int32_t* frame_axes, int32_t* origin, char letter,
                           int32_t order, char suffix) {
  // Rotation about z with a free zz entry: last = 1 is a proper rotation and last = -1 an improper
  // one.
  auto R = [](double* m, double angle, double last) {
    // Multiples of pi/2 get exact zeros, so that images on the axes stay exact.
    double c = std::cos(angle), s = std::sin(angle);
    if (std::fabs(c) < 1e-15) c = 0.0;
    if (std::fabs(s) < 1e-15) s = 0.0;
    const double r[9] = {c, s, 0, -s, c, 0, 0, 0, last};
    std::memcpy(m, r, sizeof r);
  };
  // Turn by 72 degrees about z, given by its cosine and sine.
  auto R5 = [](double* m) {
    const double c = 0.30901699437494745, s = 0.9510565162951535;
    const double r[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
    std::memcpy(m, r, sizeof r);
  };
  auto set = [](double* m, std::initializer_list<double> v) { std::copy(v.begin(), v.end(), m); };
  const std::initializer_list<double> kSigmaXY = {1, 0, 0, 0, 1, 0, 0, 0, -1};
  const std::initializer_list<double> kSigmaXZ = {1, 0, 0, 0, -1, 0, 0, 0, 1};
  const std::initializer_list<double> kC2x = {1, 0, 0, 0, -1, 0, 0, 0, -1};
  const std::initializer_list<double> kInversion = {-1, 0, 0, 0, -1, 0, 0, 0, -1};
  // Applied to (x, y, z) this gives (y, z, x), the threefold turn about the body diagonal; kC3p
  // below gives (-y, -z, x), the turn about another diagonal.
  const std::initializer_list<double> kC3 = {0, 1, 0, 0, 0, 1, 1, 0, 0};
  const std::initializer_list<double> kC3p = {0, -1, 0, 0, 0, -1, 1, 0, 0};
  const std::initializer_list<double> kC4 = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  const std::initializer_list<double> kSigmaD = {0, -1, 0, -1, 0, 0, 0, 0, 1};
  // Fivefold rotation about (0.894, 0, 0.447), the axis next to z in the frame built by
  // frame_from_axes.
  const std::initializer_list<double> kC5p = {
      0.8618033988749895,  0.42532540417601994, 0.276393202250021,
      -0.42532540417601994, 0.30901699437494745, 0.8506508083520399,
      0.276393202250021,   -0.8506508083520399, 0.447213595499958};
  // Up to three matrices go to g, and the return value is their number or -1 for an unsupported
  // symbol. origin is set for the groups that leave no point but the origin fixed;
  // mol_sym_snap_vector uses it to decide whether atoms may be pulled there.
  const double n = order;
  *frame_axes = 0;
  *origin = 0;
  switch (letter) {
    case 'C':
      if (order == 0 && suffix == 's') {
        set(g, kSigmaXY);
        *frame_axes = 1;
        return 1;
      }
      if (order == 0 && suffix == 'i') {
        set(g, kInversion);
        *origin = 1;
        return 1;
      }
      // C1 needs no generator; closing an empty set leaves the identity alone.
      if (order == 1 && suffix == 0) return 0;
      if (order < 2) return -1;
      R(g, 2 * M_PI / n, 1);
      if (suffix == 0) {
        *frame_axes = 1;
        return 1;
      }
      if (suffix == 'v') {
        set(g + 9, kSigmaXZ);
        *frame_axes = 2;
        return 2;
      }
      if (suffix == 'h') {
        set(g + 9, kSigmaXY);
        *frame_axes = 1;
        *origin = 1;
        return 2;
      }
      return -1;
    case 'S':
      if (order < 2 || order % 2 != 0 || suffix != 0) return -1;
      R(g, 2 * M_PI / n, -1);
      *frame_axes = 1;
      *origin = 1;
      return 1;
    case 'D':
      if (order < 2) return -1;
      *frame_axes = 2;
      *origin = 1;
      // One improper rotation by pi/n generates the main axis as well, since its square is the
      // rotation by 2 pi/n. For D2d it is a quarter turn with z reversed.
      if (suffix == 'd') {
        R(g, M_PI / n, -1);
        set(g + 9, kSigmaXZ);
        return 2;
      }
      R(g, 2 * M_PI / n, 1);
      set(g + 9, kC2x);
      if (suffix == 0) return 2;
      if (suffix == 'h') {
        set(g + 18, kSigmaXY);
        return 3;
      }
      return -1;
    case 'T':
    case 'O':
      *frame_axes = 3;
      *origin = 1;
      set(g, kC3);
      // These three suffice for all 48 operations: cyclic permutations, one exchange of two axes
      // and one sign change combine to every signed permutation of x, y and z.
      if (letter == 'O' && suffix == 'h') {
        set(g + 9, kSigmaD);
        set(g + 18, kSigmaXY);
        return 3;
      }
      set(g + 9, kC3p);
      if (letter == 'O') {
        if (suffix != 0) return -1;
        set(g + 18, kC4);
        return 3;
      }
      if (suffix == 0) return 2;
      if (suffix == 'd') {
        set(g + 18, kSigmaD);
        return 3;
      }
      if (suffix == 'h') {
        set(g + 18, kInversion);
        return 3;
      }
      return -1;
    case 'I':
      *frame_axes = 3;
      *origin = 1;
      R5(g);
      set(g + 9, kC5p);
      if (suffix == 0) return 2;
      if (suffix == 'h') {
        set(g + 18, kInversion);
        return 3;
      }
      return -1;
    default:
      return -1;
  }
}

// Returns the number of operations, identity first, or -1 above the limit. ops needs room for 120
// matrices of 9 doubles.
int32_t mol_sym_close_group(double* ops, const double* generators, int32_t count) {
  std::memcpy(ops, kIdentity, sizeof kIdentity);
  int32_t total = 1;
  // The list grows while it is walked, so new products are multiplied in turn, and the loop ends
  // when none is new. For C2v the identity yields C2 and the xz reflection, C2 times that
  // reflection yields the yz reflection, and the list closes at 4.
  for (int32_t k = 0; k < total; ++k)
    for (int32_t g = 0; g < count; ++g) {
      double product[9];
      multiply(product, ops + 9 * k, generators + 9 * g);
      bool known = false;
      for (int32_t j = 0; j < total && !known; ++j)
        known = mol_sym_operation_distance(product, ops + 9 * j) < kSame;
      if (known) continue;
      // Generators that do not close within 120 operations stop here instead of overrunning ops.
      if (total == kMaxOperations) return -1;
      std::memcpy(ops + 9 * total++, product, sizeof product);
    }
  return total;
}

// ------------------------------------------------------------------ elements and classes

// Kind of an operation: 0 identity, 1 proper rotation, 2 reflection,
// 3 improper rotation, 4 inversion; axis (or plane normal) and angle out.
int32_t mol_sym_operation_element(double* axis, double* angle, const double* M) {
  const bool proper = determinant(M) > 0;
  double D[9];
  std::memcpy(D, M, sizeof D);
  // Proper operations keep their axis and improper ones reverse it, so the axis satisfies D a = 0
  // with D = M - 1 or M + 1. It is therefore perpendicular to the rows of D, and two independent
  // rows give it by their cross product.
  for (int k = 0; k < 3; ++k) D[4 * k] += proper ? -1.0 : 1.0;
  int32_t big = 0;
  double best = -1.0;
  for (int r = 0; r < 3; ++r) {
    double s = dot(D + 3 * r, D + 3 * r);
    if (s > best) best = s, big = r;
  }
  *angle = 0.0;
  // D vanishes for the identity and for the inversion alone; neither has an axis, so z is filled
  // in.
  if (best < kSame) {
    axis[0] = 0, axis[1] = 0, axis[2] = 1;
    return proper ? 0 : 4;
  }
  double r1[3], r2[3] = {0, 0, 0};
  std::memcpy(r1, D + 3 * big, sizeof r1);
  normalize(r1);
  // Of the other rows, the one with the longest part perpendicular to r1 gives the most accurate
  // cross product.
  double best2 = -1.0;
  for (int r = 0; r < 3; ++r) {
    if (r == big) continue;
    double v[3];
    std::memcpy(v, D + 3 * r, sizeof v);
    const double d = dot(v, r1);
    for (int x = 0; x < 3; ++x) v[x] -= d * r1[x];
    const double s = dot(v, v);
    if (s > best2) best2 = s, std::memcpy(r2, v, sizeof v);
  }
  normalize(r2);
  cross(axis, r1, r2);
  normalize(axis);
  double u[3];
  // D is reused as scratch space; its first row is a unit vector perpendicular to the axis, whose
  // turn under M shows the angle.
  mol_sym_complete_frame(D, axis);
  std::memcpy(u, D, sizeof u);
  double mu[3];
  apply(mu, M, u);
  double c = dot(u, mu);
  // An improper operation that leaves a vector of the plane in place is a pure reflection,
  // reported with angle 0.
  if (!proper && std::fabs(c - 1.0) < kSame) return 2;
  // Rounding can carry the cosine just past 1, where acos would return NaN.
  if (c > 1.0) c = 1.0;
  if (c < -1.0) c = -1.0;
  double w[3];
  // The sign of the angle belongs to the axis direction found above; reversing the axis would
  // reverse it.
  cross(w, u, mu);
  *angle = dot(w, axis) < 0 ? -std::acos(c) : std::acos(c);
  return proper ? 1 : 3;
}

// Number of distinct images of a set of `length` vectors (3 doubles each)
// under the operations.
int32_t mol_sym_count_equivalent(const double* vectors, int32_t length, const double* ops,
                                 int32_t count) {
  // Six doubles per image limit length to 2, and the array limits count to 120.
  double images[kMaxOperations * 6];
  int32_t distinct = 0;
  for (int32_t o = 0; o < count; ++o) {
    double image[6];
    for (int32_t v = 0; v < length; ++v) apply(image + 3 * v, ops + 9 * o, vectors + 3 * v);
    bool known = false;
    for (int32_t k = 0; k < distinct && !known; ++k) {
      double s = 0;
      // Signs matter here: a vector and its negative are two images. The main axis thus has one
      // image in C4v but two in D4, where twofold axes reverse it.
      for (int32_t x = 0; x < 3 * length; ++x) s += std::fabs(image[x] - images[6 * k + x]);
      known = s < kSame;
    }
    if (!known) std::memcpy(images + 6 * distinct++, image, 24 * static_cast<size_t>(length));
  }
  return distinct;
}

namespace {

// One set of equivalent elements. kind is the order of an axis, or -1 for planes; first is the
// index of the first member in dirs, where the members stand side by side.
struct SymClass {
  int32_t kind, size, images, key, first;
};

// Orientation key of a class from the coordinate axes its members reach.
int32_t orientation_key(const double* dirs, int32_t first, int32_t size, int32_t kind) {
  // The index has bit 0, 1 or 2 set when a member lies along x, y or z. Axis classes rank z first,
  // then x, then y, then those along none of them.
  static const int32_t kAxisKey[8] = {4, 2, 3, 2, 1, 1, 1, 1};
  // Planes rank by their normal: y first, which is the xz plane, then x, then z, then the rest.
  static const int32_t kPlaneKey[8] = {4, 2, 1, 1, 3, 3, 3, 3};
  int32_t index = 0;
  for (int32_t e = first; e < first + size; ++e)
    for (int x = 0; x < 3; ++x)
      if (std::fabs(dirs[3 * e + x]) >= 0.99999999) index |= 1 << x;
  return kind > 0 ? kAxisKey[index] : kPlaneKey[index];
}

// True when class b should take the place before class a under the rule of
// the class standing at the position (axis rule or plane rule).
bool wins(const SymClass& b, const SymClass& a, bool axis_rule) {
  // Axes with few images come first. In D4h the fourfold axis has 2 images and stands before the
  // twofold axes, which have 4. Planes use the opposite order for images and size.
  if (axis_rule) {
    if (b.images != a.images) return b.images < a.images;
    if (b.size != a.size) return b.size < a.size;
    if (b.key != a.key) return b.key < a.key;
    return true;
  }
  if (b.images != a.images) return b.images > a.images;
  if (b.size != a.size) return b.size > a.size;
  if (b.key != a.key) return b.key < a.key;
  // On a complete tie the later class wins.
  return true;
}

}  // namespace

int32_t mol_sym_classify_operations(double* directions, const double* ops, int32_t* kinds,
                                    int32_t* class_of, int32_t* class_kind, int32_t* class_size,
                                    int32_t* class_images, int32_t count) {
  // Elements: proper rotations raise the order of their axis, reflections
  // give planes.
  double axes[3 * kMaxOperations], planes[3 * kMaxOperations];
  // Counts the proper rotations about each axis plus one for the identity, which gives the order.
  int32_t axis_order[kMaxOperations];
  int32_t naxes = 0, nplanes = 0;
  for (int32_t o = 0; o < count; ++o) {
    double axis[3], angle;
    const int32_t kind = mol_sym_operation_element(axis, &angle, ops + 9 * o);
    // Only proper rotations and reflections define elements; the identity, the inversion and
    // improper rotations are passed over.
    if (kind == 1) {
      int32_t k = 0;
      while (k < naxes && !(std::fabs(std::fabs(dot(axis, axes + 3 * k)) - 1.0) < kSame)) ++k;
      if (k == naxes) {
        std::memcpy(axes + 3 * naxes, axis, sizeof axis);
        axis_order[naxes++] = 1;
      }
      // A fourfold axis is met by its turns of 90, 180 and 270 degrees, so the count goes from 1
      // to 4.
      ++axis_order[k];
    } else if (kind == 2) {
      bool known = false;
      for (int32_t k = 0; k < nplanes && !known; ++k)
        known = std::fabs(std::fabs(dot(axis, planes + 3 * k)) - 1.0) < kSame;
      if (!known) std::memcpy(planes + 3 * nplanes++, axis, sizeof axis);
    }
  }
  const int32_t ne = naxes + nplanes;
  double dirs[3 * kMaxOperations];
  int32_t kind[kMaxOperations];
  for (int32_t k = 0; k < naxes; ++k) {
    std::memcpy(dirs + 3 * k, axes + 3 * k, 24);
    kind[k] = axis_order[k];
  }
  for (int32_t k = 0; k < nplanes; ++k) {
    std::memcpy(dirs + 3 * (naxes + k), planes + 3 * k, 24);
    kind[naxes + k] = -1;
  }

  // Classes: the images of the first unclassified element under every
  // operation collect its class, moved together.
  SymClass classes[kMaxOperations];
  int32_t nclasses = 0;
  for (int32_t e = 0; e < ne;) {
    int32_t end = e + 1;
    for (int32_t o = 0; o < count; ++o) {
      double image[3];
      apply(image, ops + 9 * o, dirs + 3 * e);
      int32_t match = -1;
      for (int32_t f = 0; f < ne && match < 0; ++f)
        if (kind[f] == kind[e] && std::fabs(std::fabs(dot(image, dirs + 3 * f)) - 1.0) < kSame)
          match = f;
      // In a closed group each image is again an element of the same kind, so a miss means the
      // operations are inconsistent.
      if (match < 0) return -1;
      if (match >= end) {
        // Move the member next to its class.
        double d[3];
        std::memcpy(d, dirs + 3 * match, 24);
        // The elements from end up to the match shift by one place to free the slot. The ranges
        // overlap, hence memmove, and kind must shift in the same way to stay paired with dirs.
        std::memmove(dirs + 3 * (end + 1), dirs + 3 * end, 24 * static_cast<size_t>(match - end));
        std::memcpy(dirs + 3 * end, d, 24);
        const int32_t kd = kind[match];
        std::memmove(kind + end + 1, kind + end, 4 * static_cast<size_t>(match - end));
        kind[end] = kd;
        ++end;
      }
    }
    SymClass& c = classes[nclasses++];
    c.kind = kind[e];
    c.size = end - e;
    c.first = e;
    if (kind[e] > 0) {
      c.images = mol_sym_count_equivalent(dirs + 3 * e, 1, ops, count);
    } else {
      double frame[9];
      // Two perpendicular vectors in the plane stand for it, so images that differ by a turn
      // within the plane are counted apart.
      mol_sym_complete_frame(frame, dirs + 3 * e);
      c.images = mol_sym_count_equivalent(frame, 2, ops, count);
    }
    c.key = orientation_key(dirs, e, c.size, c.kind);
    e = end;
  }

  // Order of the classes by selection.
  for (int32_t p = 0; p < nclasses; ++p) {
    // Axis classes stand before plane classes from the start, and the test below keeps planes out
    // of axis places, so sorting never mixes the two.
    const bool axis_rule = classes[p].kind > 0;
    int32_t best = p;
    for (int32_t q = p + 1; q < nclasses; ++q) {
      if (axis_rule && classes[q].kind <= 0) continue;
      if (wins(classes[q], classes[best], axis_rule)) best = q;
    }
    if (best != p) {
      SymClass s = classes[p];
      classes[p] = classes[best];
      classes[best] = s;
    }
  }

  // Elements regrouped class by class; classes numbered from 1 (0 is the
  // identity), closed by an entry with the operation count.
  int32_t e = 0;
  // The class arrays need nclasses + 2 entries, for the identity in front and the closing entry
  // behind.
  class_kind[0] = 0;
  class_size[0] = 0;
  class_images[0] = 1;
  for (int32_t c = 0; c < nclasses; ++c) {
    const SymClass& s = classes[c];
    for (int32_t k = 0; k < s.size; ++k, ++e) {
      std::memcpy(directions + 3 * e, dirs + 3 * (s.first + k), 24);
      kinds[e] = s.kind;
      class_of[e] = c + 1;
    }
    class_kind[c + 1] = s.kind;
    class_size[c + 1] = s.size;
    class_images[c + 1] = s.images;
  }
  class_kind[nclasses + 1] = 0;
  class_size[nclasses + 1] = 0;
  class_images[nclasses + 1] = count;
  return ne;
}

// ------------------------------------------------------------------ symmetrisation

// Moves p onto the first element it lies on (within t); returns the element
// index, -2 for the origin, -1 when it stays.
int32_t mol_sym_snap_vector(double* p, const double* directions, const int32_t* kinds,
                            int32_t elements, int32_t origin, double t) {
  const double r = norm(p);
  // The origin is tested first, since directions lose their meaning at tiny distances.
  if (origin && r <= t) {
    p[0] = p[1] = p[2] = 0.0;
    return -2;
  }
  // Prevents division by zero for an atom at the centre of a group that does not fix the origin
  // alone.
  if (!(r > 0.0)) return -1;
  // The first match ends the search, so the list order matters: with axes before planes, an atom
  // on an axis is not merely moved into a plane containing that axis.
  for (int32_t e = 0; e < elements; ++e) {
    const double* d = directions + 3 * e;
    const double c = dot(p, d) / (r * norm(d));
    if (kinds[e] > 0) {
      // For small angles 1 - cos is about half the squared angle, so with t = 0.01 the limit is an
      // angle of roughly 0.014.
      if (std::fabs(std::fabs(c) - 1.0) < t * t) {
        const double s = (c < 0 ? -r : r) / norm(d);
        for (int x = 0; x < 3; ++x) p[x] = s * d[x];
        return e;
      }
    } else if (c * c < t * t) {
      // Removes the part along the normal and then restores the old distance from the centre. With
      // normal y and t = 0.01, (3, 0.01, 4) becomes (3, 0, 4) up to a tiny rescaling.
      const double dn = dot(p, d) / dot(d, d);
      for (int x = 0; x < 3; ++x) p[x] -= dn * d[x];
      const double rn = norm(p);
      if (rn > 0) scale(p, r / rn);
      return e;
    }
  }
  return -1;
}

// Turns the structure into the standard frame and replaces each set of equivalent atoms by exact
// images of its first atom. unique receives the set number of each atom, and the return value is
// the number of sets or -1. After a failure, positions have already been changed.
int32_t mol_sym_symmetrize_atoms(int32_t* unique, double* positions, const int32_t* types,
                                 const double* ops, const double* frame, const double* directions,
                                 const int32_t* kinds, double t, int32_t count, int32_t elements,
                                 int32_t origin, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    // The rows of frame are the new axes, so this yields coordinates along them. The operations
    // refer to the standard frame, so it must come before them.
    apply(positions + 3 * i, frame, positions + 3 * i);
    unique[i] = -1;
  }
  const double t2 = t * t;
  int32_t u = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (unique[i] >= 0) continue;
    double p[3];
    std::memcpy(p, positions + 3 * i, sizeof p);
    // The first atom is put exactly on its element before its images are formed; otherwise
    // operations that should leave it in place would give slightly different points.
    mol_sym_snap_vector(p, directions, kinds, elements, origin, t);
    std::memcpy(positions + 3 * i, p, sizeof p);
    unique[i] = u;
    for (int32_t o = 0; o < count; ++o) {
      double image[3];
      apply(image, ops + 9 * o, p);
      int32_t found = -1;
      for (int32_t j = 0; j < n && found < 0; ++j) {
        if (types && types[j] != types[i]) continue;
        const double* q = positions + 3 * j;
        double d[3] = {image[0] - q[0], image[1] - q[1], image[2] - q[2]};
        if (dot(d, d) <= t2) found = j;
      }
      if (found < 0) return -1;
      // The first image to reach an atom sets its position; later operations landing on it leave
      // it as it is.
      if (unique[found] < 0) {
        std::memcpy(positions + 3 * found, image, sizeof image);
        unique[found] = u;
      }
    }
    ++u;
  }
  return u;
}

// Runs the whole chain: group, generators, closure, elements, symmetrisation. Returns the number
// of sets of equivalent atoms, or -1 when one step fails.
int32_t mol_find_symmetry(double* positions, const int32_t* atomic_number, int32_t* unique,
                          char* symbol, int32_t* operations, double t, int32_t n) {
  // The steps below take the origin as the centre of symmetry, so the centroid is dealt with
  // first.
  vec_centroid3(nullptr, positions, n);
  char letter, suffix;
  int32_t order;
  // Room for six frames, the most the search writes; only the first is used here.
  double frames[6 * 9];
  if (mol_sym_find_point_group(&letter, &order, &suffix, frames, positions, atomic_number, t, n,
                               20) < 0)
    return -1;
  // The text is taken before order is changed below, so linear groups keep their star. With orders
  // up to 20, a symbol such as D20h needs 5 characters including the terminator.
  std::strcpy(symbol, mol_sym_symbol(letter, order, suffix));
  if (order == -1) order = 2;  // linear groups as D2h and C2v
  double generators[27];
  int32_t frame_axes, origin;
  const int32_t ng = mol_sym_generators(generators, &frame_axes, &origin, letter, order, suffix);
  if (ng < 0) return -1;
  double ops[9 * kMaxOperations];
  const int32_t count = mol_sym_close_group(ops, generators, ng);
  if (count < 0) return -1;
  *operations = count;
  double directions[3 * kMaxOperations];
  int32_t kinds[kMaxOperations], class_of[kMaxOperations];
  int32_t class_kind[kMaxOperations + 2], class_size[kMaxOperations + 2],
      class_images[kMaxOperations + 2];
  // Axes come out ahead of planes, the order mol_sym_snap_vector depends on.
  const int32_t elements = mol_sym_classify_operations(directions, ops, kinds, class_of, class_kind,
                                                       class_size, class_images, count);
  if (elements < 0) return -1;
  return mol_sym_symmetrize_atoms(unique, positions, atomic_number, ops, frames, directions,
                                  kinds, t, count, elements, origin, n);
}

// ------------------------------------------------------------------ axis orientation

void mol_axis_angular_moments(double* moments, const double* x_axis, const double* y_axis,
                              const double* centre, const double* points, int32_t n,
                              int32_t m) {
  // Entry k holds the real and imaginary parts of the sum of (xi + i eta)^(k+1) over the points.
  // Four points at unit distance on the x and y axes cancel for powers 1 to 3 and give 4 for the
  // fourth.
  for (int32_t k = 0; k < 2 * m; ++k) moments[k] = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    double d[3] = {points[3 * i] - centre[0], points[3 * i + 1] - centre[1],
                   points[3 * i + 2] - centre[2]};
    const double xi = dot(d, x_axis), eta = dot(d, y_axis);
    double re = 1.0, im = 0.0;
    for (int32_t k = 0; k < m; ++k) {
      // Complex multiplication by xi + i eta; the new real part waits in r because the next line
      // still needs the old one.
      const double r = re * xi - im * eta;
      im = re * eta + im * xi;
      re = r;
      moments[2 * k] += re;
      moments[2 * k + 1] += im;
    }
  }
}

// Fixes the free turn of a frame about the given axis from the points themselves. Returns the
// power k used, or 0 when no modulus reaches the threshold and the arbitrary frame is kept.
int32_t mol_orient_about_axis(double* moduli, double* frame_out, const double* axis,
                              const double* centre, const double* points, double threshold,
                              int32_t n, int32_t m) {
  double frame[9];
  mol_sym_complete_frame(frame, axis);
  double moments[2 * 64];
  // The local buffer holds 64 moments; moduli beyond that are not written.
  if (m > 64) m = 64;
  mol_axis_angular_moments(moments, frame, frame + 3, centre, points, n, m);
  int32_t k = 0;
  for (int32_t j = 1; j <= m; ++j) {
    const double modulus = std::hypot(moments[2 * j - 2], moments[2 * j - 1]);
    if (moduli) moduli[j - 1] = modulus;
    // The lowest power that reaches the threshold is chosen, while the loop runs on to fill the
    // remaining moduli.
    if (k == 0 && modulus >= threshold) k = j;
  }
  if (k > 0) {
    // Turning the frame by phi multiplies the moment by exp(-i k phi), which makes it real and
    // positive. A square turned by 10 degrees has a fourth moment at 40 degrees, and 40 / 4
    // recovers the 10. The frame is fixed up to turns of 2 pi/k.
    const double phi = std::atan2(moments[2 * k - 1], moments[2 * k - 2]) / k;
    const double c = std::cos(phi), s = std::sin(phi);
    double x[3], y[3];
    for (int a = 0; a < 3; ++a) {
      x[a] = c * frame[a] + s * frame[3 + a];
      y[a] = c * frame[3 + a] - s * frame[a];
    }
    std::memcpy(frame, x, sizeof x);
    std::memcpy(frame + 3, y, sizeof y);
  }
  if (frame_out) std::memcpy(frame_out, frame, sizeof frame);
  return k;
}

}  // namespace kelvane
