// Connectivity, redundant coordinate sets, model force constants, list
// editing and the input-text printer of coordinate lists.
#include "geometry/coordinate_sets.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/runtime.h"

namespace kelvane {

namespace {

// This is the last index of the radius table below and has to change together with it.
constexpr int32_t kMaxAtomicNumber = 105;

// Covalent radii (angstrom) by atomic number 0 .. 105.
constexpr double kCovalentRadius[106] = {
    0.00, 0.35, 0.20, 1.45, 1.05, 0.85, 0.70, 0.65, 0.60, 0.50,  //
    0.40, 1.80, 1.50, 1.25, 1.10, 1.00, 1.00, 1.00, 0.90, 2.20,  //
    1.80, 1.60, 1.40, 1.35, 1.40, 1.40, 1.40, 1.35, 1.35, 1.35,  //
    1.35, 1.30, 1.25, 1.15, 1.15, 1.15, 1.00, 2.35, 2.00, 1.80,  //
    1.55, 1.45, 1.45, 1.35, 1.30, 1.35, 1.40, 1.60, 1.55, 1.55,  //
    1.45, 1.45, 1.40, 1.40, 1.30, 2.35, 1.98, 1.69, 1.65, 1.65,  //
    1.64, 1.65, 1.66, 1.85, 1.61, 1.59, 1.59, 1.58, 1.57, 1.56,  //
    1.70, 1.56, 1.44, 1.34, 1.30, 1.28, 1.26, 1.26, 1.29, 1.34,  //
    1.44, 1.55, 1.54, 1.52, 1.53, 1.53, 1.50, 2.70, 2.23, 1.87,  //
    1.78, 1.61, 1.40, 1.40, 1.40, 1.40, 1.40, 1.40, 1.40, 1.40,  //
    1.40, 1.40, 1.40, 1.40, 1.40, 1.40};

constexpr double kAngstromPerBohr = 0.529177249;

// The table is indexed directly, so z must lie between 0 and 105. Dividing by angstrom per bohr
// gives bohr: hydrogen's 0.35 becomes 0.661.
double covalent_radius(int32_t z) { return kCovalentRadius[z] / kAngstromPerBohr; }

// Hydrogen-bond length (bohr) of an acceptor element; 0 for the others.
double hydrogen_bond_length(int32_t z) {
  switch (z) {
    case 7: return 1.91 / kAngstromPerBohr;
    case 8: return 1.89 / kAngstromPerBohr;
    case 9: return 1.78 / kAngstromPerBohr;
    case 16: return 2.44 / kAngstromPerBohr;
    default: return 0.0;
  }
}

// Reference lengths (angstrom, stored divided by 0.529) and stiffness
// (hartree/bohr^2) of the model force constants, by atomic number.
constexpr double kReferenceLength[61] = {
    0.00, 0.75, 1.00, 2.75, 2.14, 1.62, 1.53, 1.45, 1.47, 1.42,  //
    2.60, 3.09, 2.91, 2.60, 2.35, 2.25, 2.09, 2.04, 2.73, 4.00,  //
    3.85, 2.60, 2.45, 2.52, 2.74, 2.27, 2.01, 1.99, 2.11, 2.25,  //
    2.44, 2.46, 2.44, 2.50, 2.37, 2.33, 2.82, 4.33, 4.28, 2.94,  //
    2.67, 2.69, 2.97, 2.43, 2.27, 2.34, 2.54, 2.66, 2.80, 2.85,  //
    2.84, 2.90, 2.76, 2.73, 3.09, 4.70, 4.50, 3.00, 3.00, 3.00, 3.00};
constexpr double kStiffness[61] = {
    0,     0.355, 0.1,   0.015, 0.07,  0.201, 0.278, 0.32,  0.286, 0.36,   //
    0.004, 0.01,  0.03,  0.059, 0.102, 0.115, 0.16,  0.186, 0.021, 0.006,  //
    0.015, 0.038, 0.053, 0.06,  0.039, 0.1,   0.177, 0.172, 0.118, 0.08,   //
    0.063, 0.07,  0.093, 0.089, 0.126, 0.148, 0.033, 0.005, 0.011, 0.051,  //
    0.088, 0.076, 0.041, 0.113, 0.175, 0.118, 0.071, 0.051, 0.05,  0.054,  //
    0.069, 0.066, 0.095, 0.107, 0.041, 0.005, 0.01,  0.1,   0.1,   0.1,   0.1};

double reference_length(int32_t z) {
  double r;
  // Negative numbers use entry 0, and elements beyond the table get a fixed length, with two
  // exceptions.
  if (z <= 60) r = kReferenceLength[z < 0 ? 0 : z];
  else if (z == 87) r = 4.70;
  else if (z == 88) r = 4.50;
  else r = 3.00;
  return r / 0.529;
}
double stiffness(int32_t z) { return z <= 60 ? kStiffness[z < 0 ? 0 : z] : 0.1; }

// Stops the run for an atomic number outside the tables.
void check_atomic_number(int32_t z) {
  // Zero and negative numbers pass this check; icoord_bond_threshold gives them a threshold of 0
  // instead.
  if (z <= kMaxAtomicNumber) return;
  std::printf("\n atomic number %d: no covalent radius for internal coordinates (1 to %d)\n", z,
              kMaxAtomicNumber);
  run_fatal_stop();
}

inline double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double dist(const double* a, const double* b) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(dot3(d, d));
}

int32_t find_in(const int32_t* list, int32_t count, int32_t atom) {
  for (int32_t p = 0; p < count; ++p)
    if (list[p] == atom) return p;
  return -1;
}

// Adds the bond a-b unless present; stops on an inconsistent or full table.
void add_bond(int32_t* nb, int32_t* counts, int32_t a, int32_t b, int32_t max) {
  // A bond is stored in the rows of both atoms. Finding it in just one of them means the table is
  // corrupt, and the run stops.
  const bool in_a = find_in(nb + a * max, counts[a], b) >= 0;
  const bool in_b = find_in(nb + b * max, counts[b], a) >= 0;
  if (in_a && in_b) return;
  if (in_a || in_b) {
    std::printf("connect?\n");
    run_fatal_stop();
  }
  // Both rows are checked before either is written, so a bond is not stored halfway.
  if (counts[a] >= max || counts[b] >= max) {
    std::printf(" too many bonds.\n");
    run_fatal_stop();
  }
  nb[a * max + counts[a]++] = b;
  nb[b * max + counts[b]++] = a;
}

bool bonded(const int32_t* nb, const int32_t* counts, int32_t a, int32_t b, int32_t max) {
  return find_in(nb + a * max, counts[a], b) >= 0;
}

}  // namespace

double icoord_bond_threshold(int32_t za, int32_t zb, int32_t covalent, double factor) {
  check_atomic_number(za);
  check_atomic_number(zb);
  if (za <= 0 || zb <= 0) return 0.0;
  if (covalent != 0) {
    const double ra = covalent_radius(za), rb = covalent_radius(zb);
    // The slack added to the sum of radii is governed by the smaller atom. With factor 0.3, two
    // carbons give 1.40 + 0.42 = 1.82 angstrom, and carbon with hydrogen gives 1.05 + 0.28 = 1.33
    // angstrom.
    return ra + rb + 4.0 * factor * ra * rb / (ra + rb);
  }
  const int32_t lo = za < zb ? za : zb, hi = za < zb ? zb : za;
  // A hydrogen bond needs one hydrogen and one heavier atom, so a pair of hydrogens gets 0.
  if (lo != 1 || hi <= 1) return 0.0;
  // For oxygen and factor 0.3 this is 1.89 + 0.21 = 2.10 angstrom. An element without a
  // hydrogen-bond length is left with 0.21 angstrom, far below real distances.
  return 2.0 * factor * covalent_radius(1) + hydrogen_bond_length(hi);
}

int32_t icoord_test_collinear(const double* A, const double* B, const double* C, double t) {
  const double u[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
  const double v[3] = {C[0] - B[0], C[1] - B[1], C[2] - B[2]};
  const double c = dot3(u, v) / (std::sqrt(dot3(u, u)) * std::sqrt(dot3(v, v)));
  // The tolerance t bounds the sine of the angle between the two bond vectors: 0.25 accepts about
  // 14.5 degrees from the line. Coincident atoms make c a NaN, the comparison fails, and the
  // triple counts as collinear.
  if (1.0 - c * c > t * t) return 0;
  // The sign tells a straight arrangement with B in the middle (1) from one that folds back on
  // itself (-1).
  return c > 0.0 ? 1 : -1;
}

int32_t icoord_test_out_of_plane(const double* A, const double* B, const double* C,
                                 const double* D, double t) {
  const double u[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
  const double v[3] = {C[0] - B[0], C[1] - B[1], C[2] - B[2]};
  const double w[3] = {D[0] - C[0], D[1] - C[1], D[2] - C[2]};
  const double x[3] = {v[1] * w[2] - v[2] * w[1], v[2] * w[0] - v[0] * w[2],
                       v[0] * w[1] - v[1] * w[0]};
  // T is the triple product of the three unit bond vectors. It is 0 for four atoms in a plane and
  // reaches 1 or -1 when the bonds are mutually perpendicular.
  const double T =
      dot3(u, x) / (std::sqrt(dot3(u, u)) * std::sqrt(dot3(v, v)) * std::sqrt(dot3(w, w)));
  if (T > t) return 0;
  return T > 0.0 ? 1 : -1;
}

// Bonds are added to whatever nb and counts already hold, so the caller must clear counts first.
// Calling it again with a second geometry yields the union of both bond sets.
void icoord_find_connectivity(int32_t* nb, int32_t* counts, const double* xyz,
                              const int32_t* z, int32_t natom, int32_t max) {
  // 1. Covalent bonds.
  for (int32_t f = 0; f < natom; ++f)
    for (int32_t c = 0; c < f; ++c)
      if (dist(xyz + 3 * c, xyz + 3 * f) <= icoord_bond_threshold(z[c], z[f], 1, 0.3))
        add_bond(nb, counts, f, c, max);
  // 2. Hydrogen bonds between atoms without a common neighbour.
  for (int32_t m = 0; m < natom; ++m)
    for (int32_t l = 0; l < m; ++l) {
      if (dist(xyz + 3 * l, xyz + 3 * m) > icoord_bond_threshold(z[l], z[m], 0, 0.3)) continue;
      // Two atoms bound to the same third atom are close for that reason alone, so their contact
      // is not taken as a hydrogen bond. A pair already bonded covalently may get through, but
      // add_bond then changes nothing.
      int32_t shared = 0;
      for (int32_t p = 0; p < counts[m]; ++p)
        for (int32_t q = 0; q < counts[l]; ++q)
          if (nb[m * max + p] == nb[l * max + q]) ++shared;
      if (shared > 0) continue;
      add_bond(nb, counts, m, l, max);
    }
  if (natom < 2) return;
  // 3. Fragments.
  int32_t* frag = mem_take<int32_t>(natom);
  for (int32_t a = 0; a < natom; ++a) frag[a] = -1;
  int32_t fragments = 0;
  for (int32_t start = 0; start < natom; ++start) {
    if (frag[start] >= 0) continue;
    frag[start] = fragments;
    // The sweeps repeat until no atom joins the fragment. Looking from the unassigned atom is
    // enough because the neighbour table is symmetric.
    for (bool changed = true; changed;) {
      changed = false;
      for (int32_t a = 0; a < natom; ++a) {
        if (frag[a] >= 0) continue;
        for (int32_t p = 0; p < counts[a]; ++p)
          if (frag[nb[a * max + p]] == fragments) {
            frag[a] = fragments;
            changed = true;
            break;
          }
      }
    }
    ++fragments;
  }
  // 4. Join the fragments through their closest atoms.
  while (fragments > 1) {
    // Each pass finds the closest pair of atoms in different fragments and merges those two
    // fragments, so the loop ends after fragments - 1 passes.
    double u = 1e10;
    int32_t bi = -1, bh = -1;
    for (int32_t h = 0; h < natom; ++h)
      for (int32_t i = 0; i < h; ++i) {
        if (frag[h] == frag[i]) continue;
        const double d = dist(xyz + 3 * h, xyz + 3 * i);
        if (d < u) {
          u = d;
          bi = i;
          bh = h;
        }
      }
    const int32_t fk = frag[bh], fl = frag[bi];
    for (int32_t K = 0; K < natom; ++K) {
      if (frag[K] != fk) continue;
      // Contacts up to 1.3 times the shortest distance are bonded as well, so a shortest contact
      // of 5.0 bohr also brings in pairs up to 6.5 bohr. Several bonds tie the fragments together
      // better than a single one.
      for (int32_t L = 0; L < natom; ++L)
        if (frag[L] == fl && dist(xyz + 3 * L, xyz + 3 * K) <= 1.3 * u) add_bond(nb, counts, K, L, max);
    }
    // One fragment takes over the other's label. The labels may then have gaps, which is harmless
    // because they are only compared for equality.
    for (int32_t a = 0; a < natom; ++a)
      if (frag[a] == fk) frag[a] = fl;
    --fragments;
  }
  mem_release(frag);
}

namespace {

// Collects the coordinates for two geometries A and B that share one neighbour table. count may
// reach max_count and the terminator is written after that, so out needs max_count + 1 entries.
struct SetBuilder {
  InternalCoordinate* out;
  int32_t count = 0;
  int32_t max_count;
  const double* A;
  const double* B;
  const int32_t* nb;
  const int32_t* cnt;

  const double* at(const double* g, int32_t a) const { return g + 3 * a; }
  bool collinear(int32_t a, int32_t b, int32_t c, double t) const {
    // A triple that is nearly straight in either geometry is rejected, since the coordinate has to
    // be usable at both.
    return icoord_test_collinear(at(A, a), at(A, b), at(A, c), t) != 0 ||
           icoord_test_collinear(at(B, a), at(B, b), at(B, c), t) != 0;
  }
  const int32_t* neighbours(int32_t a) const { return nb + a * kMaxNeighbours; }
  void check_room(int32_t extra) const {
    // A full list stops the run instead of being cut short, which would leave an incomplete set.
    if (count + extra > max_count) {
      std::printf("MaxK=%d\n", max_count);
      run_fatal_stop();
    }
  }
  void add(int32_t type, int32_t i, int32_t j, int32_t k, int32_t l) {
    check_room(1);
    out[count++] = {type, i, j, k, l};
  }
  // Types 4 and 5 are the two components of one linear bend and share their atoms. Room for both
  // is checked first, so a pair is not split.
  void add_pair(int32_t i, int32_t j, int32_t k, int32_t l) {
    check_room(2);
    out[count++] = {4, i, j, k, l};
    out[count++] = {5, i, j, k, l};
  }
};

int32_t build_set(InternalCoordinate* out, const double* A, const double* B, const int32_t* z,
                  int32_t natom, int32_t max_count, double bend_tolerance) {
  int32_t* counts = mem_take<int32_t>(natom > 0 ? natom : 1);
  int32_t* nb = mem_take<int32_t>(static_cast<int64_t>(natom) * kMaxNeighbours + 1);
  int32_t* linear = mem_take<int32_t>(natom > 0 ? natom : 1);
  int32_t* chain = mem_take<int32_t>(natom + 1);
  // Clearing the counts is enough, as the entries of nb are read only up to the count of their
  // row.
  for (int32_t a = 0; a < natom; ++a) counts[a] = 0;
  icoord_find_connectivity(nb, counts, A, z, natom, kMaxNeighbours);
  // The pointers are compared, so passing the same array twice skips the second search. For two
  // geometries the table holds the bonds of both; the first call has already connected the whole
  // molecule, so the second adds bonds by distance alone.
  if (B != A) icoord_find_connectivity(nb, counts, B, z, natom, kMaxNeighbours);

  SetBuilder s{out, 0, max_count, A, B, nb, counts};
  // 1. Stretches.
  for (int32_t j = 0; j < natom; ++j)
    for (int32_t p = 0; p < counts[j]; ++p) {
      const int32_t b = s.neighbours(j)[p];
      // Each bond stands in two rows, and b < j takes it once.
      if (b < j) s.add(1, b, j, -1, -1);
    }
  // 2. Bends.
  for (int32_t j = 0; j < natom; ++j)
    for (int32_t q = 0; q < counts[j]; ++q)
      for (int32_t p = 0; p < q; ++p) {
        const int32_t c = s.neighbours(j)[p], b = s.neighbours(j)[q];
        // The angle's derivatives become singular at 180 degrees, so bends within the tolerance
        // are left out. Linear centres with two neighbours are described by the paired coordinates
        // of step 5.
        if (!s.collinear(c, j, b, bend_tolerance)) s.add(2, c, j, b, -1);
      }
  // 3. Proper torsions h-d-j-e.
  for (int32_t j = 0; j < natom; ++j)
    for (int32_t p = 0; p < counts[j]; ++p) {
      const int32_t d = s.neighbours(j)[p];
      // A torsion read backwards is the same torsion, so each central bond is used in one
      // direction.
      if (d >= j) continue;
      for (int32_t q = 0; q < counts[j]; ++q) {
        const int32_t e = s.neighbours(j)[q];
        if (e == d || s.collinear(d, j, e, 0.25)) continue;
        for (int32_t r = 0; r < counts[d]; ++r) {
          const int32_t h = s.neighbours(d)[r];
          // The case h == e is a three-membered ring, where the ends of the torsion would be one
          // atom.
          if (h == j || h == e || s.collinear(h, d, j, 0.25)) continue;
          // When the ends are bonded the four atoms close a ring, and the torsion is left out.
          if (bonded(nb, counts, h, e, kMaxNeighbours)) continue;
          s.add(3, h, d, j, e);
        }
      }
    }
  // 4. Out-of-plane torsions o-j-d-e.
  for (int32_t j = 0; j < natom; ++j)
    for (int32_t p = 0; p < counts[j]; ++p)
      for (int32_t q = 0; q < counts[j]; ++q) {
        // Here d, e and o are three different neighbours of j, tried in each order, so a centre
        // with fewer than three neighbours adds nothing.
        if (p == q) continue;
        const int32_t d = s.neighbours(j)[p], e = s.neighbours(j)[q];
        if (s.collinear(e, j, d, 0.25)) continue;
        for (int32_t r = 0; r < counts[j]; ++r) {
          const int32_t o = s.neighbours(j)[r];
          if (o == d || o == e || s.collinear(o, j, d, 0.25)) continue;
          if (icoord_test_out_of_plane(A + 3 * o, A + 3 * j, A + 3 * d, A + 3 * e, 0.5) != 0 &&
              icoord_test_out_of_plane(B + 3 * o, B + 3 * j, B + 3 * d, B + 3 * e, 0.5) != 0)
            s.add(3, o, j, d, e);
        }
      }
  // 5. Straight chains.
  for (int32_t j = 0; j < natom; ++j) {
    linear[j] = 0;
    if (counts[j] != 2) continue;
    const int32_t d = s.neighbours(j)[0], e = s.neighbours(j)[1];
    // A linear centre has exactly two neighbours in a nearly straight line that are not bonded to
    // each other.
    if (s.collinear(d, j, e, 0.25) && !bonded(nb, counts, d, e, kMaxNeighbours)) linear[j] = 1;
  }
  for (int32_t c0 = 0; c0 < natom; ++c0) {
    if (!linear[c0]) continue;
    // Walk to the end E1 through the first-listed neighbour.
    int32_t prev = c0, cur = s.neighbours(c0)[0], steps = 0;
    // The test against c0 and the step limit end the walk even if the linear centres form a closed
    // ring.
    while (linear[cur] && cur != c0 && steps++ < natom) {
      const int32_t next = s.neighbours(cur)[0] == prev ? s.neighbours(cur)[1] : s.neighbours(cur)[0];
      prev = cur;
      cur = next;
    }
    // Back through every linear centre to the other end E2.
    int32_t m = 0;
    chain[m++] = cur;
    int32_t from = cur, at = prev;
    steps = 0;
    while (linear[at] && steps++ <= natom) {
      // Clearing the flag on the way back ensures that a chain is handled once, however many
      // linear centres it has.
      linear[at] = 0;
      chain[m++] = at;
      const int32_t next = s.neighbours(at)[0] == from ? s.neighbours(at)[1] : s.neighbours(at)[0];
      from = at;
      at = next;
    }
    chain[m] = at;  // E2 at position m
    // For H0-C1-C2-H3 starting at C1, the first walk stops at H0 and the second collects 0, 1, 2,
    // 3, so m = 3, E1 = 0 and E2 = 3. The linear centres sit at positions 1 to m - 1.
    const int32_t E1 = chain[0], E2 = chain[m];
    // The whole chain is treated as one long central bond, and the torsion runs between
    // substituents at its two ends, as for the hydrogens of allene. The chain atom next to an end
    // is dropped by the collinearity test.
    for (int32_t q = 0; q < counts[E2]; ++q) {
      const int32_t g = s.neighbours(E2)[q];
      if (s.collinear(E1, E2, g, 0.25)) continue;
      for (int32_t p = 0; p < counts[E1]; ++p) {
        const int32_t t = s.neighbours(E1)[p];
        if (t == g || s.collinear(t, E1, E2, 0.25)) continue;
        s.add(3, t, E1, E2, g);
      }
    }
    // Each linear centre h gets its pair of linear bends towards the next atom o, with a
    // substituent t off the axis at E1 as reference. The next loop does the same from the E2 end.
    for (int32_t p = 1; p <= m - 1; ++p) {
      const int32_t h = chain[p], o = chain[p + 1];
      for (int32_t q = 0; q < counts[E1]; ++q) {
        const int32_t t = s.neighbours(E1)[q];
        if (!s.collinear(t, E1, h, 0.25)) s.add_pair(t, E1, h, o);
      }
    }
    for (int32_t p = m - 1; p >= 1; --p) {
      const int32_t o = chain[p], t2 = chain[p - 1];
      for (int32_t q = 0; q < counts[E2]; ++q) {
        const int32_t u = s.neighbours(E2)[q];
        if (!s.collinear(u, E2, o, 0.25)) s.add_pair(u, E2, o, t2);
      }
    }
    // If neither end has a further neighbour, no atom off the axis exists to serve as reference,
    // and E1 is entered twice instead. For H0-C1-C2-H3 this adds the pairs (0,0,1,2) and
    // (0,0,2,3).
    if (counts[E1] <= 1 && counts[E2] <= 1)
      for (int32_t p = 1; p <= m - 1; ++p) s.add_pair(E1, E1, chain[p], chain[p + 1]);
  }
  out[s.count] = {0, -1, -1, -1, -1};
  // The blocks come from the pool and are released in the reverse order of their allocation.
  mem_release(chain);
  mem_release(linear);
  mem_release(nb);
  mem_release(counts);
  return s.count;
}

}  // namespace

int32_t icoord_build_redundant_set(InternalCoordinate* out, const double* A, const double* B,
                                   const int32_t* atomic_number, int32_t natom,
                                   int32_t max_count) {
  // With this small tolerance a bend is dropped only within about 0.06 degrees of the line.
  return build_set(out, A, B, atomic_number, natom, max_count, 0.001);
}

int32_t icoord_build_redundant_set_for_geometry(InternalCoordinate* out, const double* xyz,
                                                const int32_t* atomic_number, int32_t natom,
                                                int32_t max_count) {
  // One geometry serves as both A and B. The wider tolerance drops bends within about 5.7 degrees
  // of the line.
  return build_set(out, xyz, xyz, atomic_number, natom, max_count, 0.1);
}

// ------------------------------------------------------------- force constants

double icoord_model_force_constant(int32_t A, int32_t B, int32_t C, int32_t D, double a, double b,
                                   double c, int32_t kind) {
  auto f = [](int32_t X, int32_t Y, double r) {
    const double rx = reference_length(X), ry = reference_length(Y);
    const double s = rx + ry;
    // For equal elements r0 is simply the tabulated length; unequal ones shorten the average
    // slightly.
    const double r0 = (s - (rx - ry) * (rx - ry) / (4.0 * s)) / 2.0;
    // The factor is 1 at r = r0 and falls steeply with distance: a bond stretched by 10 percent
    // gives 1.1^-5.64, about 0.58.
    return std::pow(r0 / r, 5.64);
  };
  double k;
  switch (kind) {
    case 1: k = std::sqrt(stiffness(A) * stiffness(B)) * f(A, B, a); break;
    case 2: k = 0.1 * f(A, B, a) * f(B, C, b); break;
    case 3: k = 0.025 * f(A, B, a) * f(B, C, b) * f(C, D, c); break;
    // Kind -3 is the out-of-plane form, in which D is bound to B rather than to C, so the third
    // distance is that between B and D.
    case -3: k = 0.025 * f(A, B, a) * f(B, C, b) * f(B, D, c); break;
    default: k = 0.0;
  }
  // The floor keeps the constant positive for long contacts, where the power law would drop to
  // almost zero. An unknown kind gets the floor too.
  return k < 0.001 ? 0.001 : k;
}

void icoord_model_force_constants(const InternalCoordinate* list, const double* xyz,
                                  const int32_t* Z, double* out) {
  for (int32_t n = 0; list[n].type != 0; ++n) {
    const InternalCoordinate& q = list[n];
    auto r = [&](int32_t x, int32_t y) { return dist(xyz + 3 * x, xyz + 3 * y); };
    switch (q.type) {
      case 1: out[n] = icoord_model_force_constant(Z[q.i], Z[q.j], 0, 0, r(q.i, q.j), 0, 0, 1); break;
      case 2:
        out[n] = icoord_model_force_constant(Z[q.i], Z[q.j], Z[q.k], 0, r(q.i, q.j), r(q.j, q.k), 0, 2);
        break;
      case 3: {
        const double rij = r(q.i, q.j), rik = r(q.i, q.k), rjk = r(q.j, q.k), rkl = r(q.k, q.l),
                     rjl = r(q.j, q.l);
        // The list uses type 3 for proper and out-of-plane torsions alike, so the distances
        // decide. When i is nearer to j than to k, an l nearer to k makes the chain i-j-k-l, while
        // an l nearer to j makes j the centre of an out-of-plane torsion.
        if (rik > rij) {
          out[n] = rjl > rkl ? icoord_model_force_constant(Z[q.i], Z[q.j], Z[q.k], Z[q.l], rij, rjk, rkl, 3)
                             : icoord_model_force_constant(Z[q.i], Z[q.j], Z[q.k], Z[q.l], rij, rjk, rjl, -3);
        } else {
          out[n] = rkl > rjl ? icoord_model_force_constant(Z[q.l], Z[q.k], Z[q.j], Z[q.i], rjl, rjk, rik, 3)
                             : icoord_model_force_constant(Z[q.l], Z[q.k], Z[q.j], Z[q.i], rkl, rjk, rik, -3);
        }
        break;
      }
      case 4:
      case 5:
        // In a linear bend k and l are neighbours along the chain, and the constant is a tenth of
        // that of their stretch.
        out[n] = 0.1 * icoord_model_force_constant(Z[q.k], Z[q.l], 0, 0, r(q.k, q.l), 0, 0, 1);
        break;
      default: break;
    }
  }
}

// ------------------------------------------------------------- list editing

int32_t icoord_find_or_add(InternalCoordinate* list, int32_t type, int32_t i, int32_t j, int32_t k,
                           int32_t l) {
  // A negative type asks for removal of the coordinate, a positive one for finding or adding it.
  // The result is accordingly the remaining count or the index of the entry; -1 reports a type
  // outside 1 to 5.
  const int32_t t = std::abs(type);
  if (t == 0 || t >= 6) return -1;
  int32_t count = 0;
  while (list[count].type != 0) ++count;
  for (int32_t p = 0; p < count; ++p) {
    const InternalCoordinate& e = list[p];
    if (e.type != t) continue;
    bool match;
    switch (t) {
      // Stretches, bends and torsions also match when written backwards, so such a duplicate is
      // not added again. Linear bends must match atom by atom.
      case 1: match = (e.i == i && e.j == j) || (e.i == j && e.j == i); break;
      case 2: match = e.j == j && ((e.i == i && e.k == k) || (e.i == k && e.k == i)); break;
      case 3:
        match = (e.i == i && e.j == j && e.k == k && e.l == l) ||
                (e.i == l && e.j == k && e.k == j && e.l == i);
        break;
      default: match = e.i == i && e.j == j && e.k == k && e.l == l;
    }
    if (!match) continue;
    if (type > 0) return p;
    // The shift runs up to index count and so moves the terminator down as well.
    for (int32_t q = p; q < count; ++q) list[q] = list[q + 1];
    return count - 1;
  }
  // Removing a coordinate that is not in the list leaves it unchanged and returns its count.
  if (type < 0) return count;
  // The new entry replaces the terminator, which moves up by one, so the array must have room for
  // count + 2 entries.
  list[count] = {type, i, j, k, l};
  list[count + 1] = {0, -1, -1, -1, -1};
  return count;
}

void icoord_print_coordinate_input(const InternalCoordinate* list) {
  int32_t count = 0, highest = 0;
  for (; list[count].type != 0; ++count) {
    const InternalCoordinate& e = list[count];
    const int32_t slots = icoord_slot_count(e.type);
    const int32_t atoms[4] = {e.i, e.j, e.k, e.l};
    for (int32_t s = 0; s < slots; ++s)
      if (atoms[s] + 1 > highest) highest = atoms[s] + 1;
  }
  int32_t width = 1;
  // The width is the number of digits of the highest atom number, so 120 gives columns of 3.
  for (int32_t h = highest; h >= 10; h /= 10) ++width;
  std::printf(" coord=\n");
  // Three groups: stretches by their higher atom, bends by the vertex, the
  // rest by the higher of j and k.
  for (int32_t group = 0; group < 3; ++group) {
    // An entry outside the current group gets -1, which matches no atom. Each entry belongs to one
    // group and has one key there, so it is printed once.
    auto key = [&](const InternalCoordinate& e) -> int32_t {
      if (group == 0) return e.type == 1 ? (e.i > e.j ? e.i : e.j) : -1;
      if (group == 1) return e.type == 2 ? e.j : -1;
      return e.type >= 3 ? (e.j > e.k ? e.j : e.k) : -1;
    };
    for (int32_t atom = 0; atom < highest; ++atom) {
      int32_t on_line = 0;
      for (int32_t p = 0; p < count; ++p) {
        const InternalCoordinate& e = list[p];
        if (key(e) != atom) continue;
        // Slots the type does not use are printed as 0, which gives the five integers with atoms
        // from 1 that the coordinate reader expects. A bend {2, 0, 1, 2, -1} appears as 2,1,2,3,0.
        const int32_t f3 = e.type >= 2 ? e.k + 1 : 0;
        const int32_t f4 = e.type >= 3 ? e.l + 1 : 0;
        std::printf("  %1d,%*d,%*d,%*d,%*d,", e.type, width, e.i + 1, width, e.j + 1, width, f3,
                    width, f4);
        if (++on_line == 6) {
          std::printf("\n");
          on_line = 0;
        }
      }
      if (on_line > 0) std::printf("\n");
    }
  }
}

}  // namespace kelvane
