// Spherical blocks of primitive pairs from their one-dimensional Hermite
// tables: per Cartesian component pair (kb outer, ka inner) the Hermite
// vectors of the form are assembled once and added, weighted by the product
// of the two Cartesian-to-spherical coefficients, into every spherical
// component pair (mb outer, ma inner). No coefficient is skipped.
#include "integrals/two_electron/pair_spherical.h"

#include <cmath>

#include "integrals/angular/cart_sph.h"
#include "integrals/primitives/hermite.h"
#include "integrals/primitives/product_assembly.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Distances between neighbouring rows of a one-dimensional Hermite table, for a step in the
// exponent on A and on B. Adding multiples of them to a table pointer gives the row of an exponent
// pair, which is then indexed by the Hermite order alone.
constexpr int kRowI = kHermiteCoeffStrideI;
constexpr int kRowJ = kHermiteCoeffStrideJ;

// The three tables below are indexed by the PairSphericalForm value, so their entries must stay in
// the enum's order, and a new form needs an entry in each.
constexpr int kForms = 8;
constexpr int kFormSets[kForms] = {1, 7, 28, 4, 2, 14, 5, 35};
// Hermite orders gained beyond la + lb: one per centre derivative or per factor of r, so grad_A .
// grad_B gains 2 and its first derivatives 3. This sets the length of the assembled vectors.
constexpr int kFormRaise[kForms] = {0, 1, 2, 1, 2, 3, 2, 3};
// The derivative Dirac form writes all 30 derivative blocks (18 of them zero)
// after its 2 sets.
constexpr int kFormVectors[kForms] = {1, 7, 28, 4, 2, 32, 5, 35};

int cartesian_count(int l) { return (l + 1) * (l + 2) / 2; }

// Coefficient table of one shell: t[m nc + k] = spherical component m of the
// Cartesian unit vector e_k.
void spherical_coefficients(double* t, int l) {
  // Works column by column: each unit vector is transformed alone, and its image is column k of
  // the table. t needs (2l + 1) nc entries.
  const int nc = cartesian_count(l);
  // 55 Cartesian and 19 spherical components are the counts for l = 9, so a larger l would overrun
  // both arrays.
  double unit[55];
  double sph[19];
  for (int k = 0; k < nc; ++k) unit[k] = 0.0;
  for (int k = 0; k < nc; ++k) {
    unit[k] = 1.0;
    ang_cart_sph_block(unit, sph, l, kSphForward);
    // Restores the zero, so that the next pass again transforms a vector with a single 1.
    unit[k] = 0.0;
    for (int m = 0; m <= 2 * l; ++m) t[m * nc + k] = sph[m];
  }
}

// Three blocks of size doubles: x, y, z components of ((D - C) x r) times the
// product, with w = C b + raised per axis the expansion of the coordinate
// (about the origin) times the product; raise 1.
void assemble_cross_moment(double* out, const double* bx, const double* by, const double* bz, const double* rx,
                           const double* ry, const double* rz, const int32_t* map, const double* c,
                           const double* d, int imax, int jmax, int kmax, int size) {
  // The loops below only add, so all three blocks are cleared first.
  vec_fill(out, 0.0, 3 * static_cast<int64_t>(size));
  const double Rx = d[0] - c[0], Ry = d[1] - c[1], Rz = d[2] - c[2];
  // Each term of the cross product holds one factor of r, so just one axis at a time is raised and
  // the total order grows by 1, not 3. Combinations with two axes at their raised top order
  // contribute nothing and are cut off.
  const int total = imax + jmax + kmax + 1;
  double* o0 = out;
  double* o1 = out + size;
  double* o2 = out + 2 * size;
  // The loop runs one order past the plain expansion to reach the top of the raised row rx. bx is
  // read there as well, so the plain row must hold 0 just above its own order; the same goes for y
  // and z.
  for (int t = 0; t <= imax + 1; ++t) {
    const double x = bx[t];
    // Uses x = (x - C_x) + C_x: the raised row expands the first part times the product, and C_x
    // times the plain row the second. w is therefore the coordinate from the origin, not from the
    // centre.
    const double wx = c[0] * x + rx[t];
    for (int u = 0; u <= jmax + 1 && t + u <= total; ++u) {
      const double y = by[u];
      const double wy = c[1] * y + ry[u];
      // The map is addressed as t + 23 u + 529 v, with 529 = 23 * 23, so each index can run from 0
      // to 22.
      const int32_t* m = map + t + 23 * u;
      for (int v = 0; v <= kmax + 1 && t + u + v <= total; ++v) {
        const double z = bz[v];
        const double wz = c[2] * z + rz[v];
        const int k = m[529 * v];
        // x component of R x r, that is R_y z - R_z y: the axis that carries the coordinate uses
        // its w value and the other two their plain ones. The next two lines are its cyclic
        // permutations.
        o0[k] += x * (Ry * y * wz - Rz * wy * z);
        o1[k] += y * (Rz * z * wx - Rx * x * wz);
        o2[k] += z * (Rx * x * wy - Ry * wx * y);
      }
    }
  }
}

// The small-component quantities of one Cartesian pair (tables at the row
// offsets ox, oy, oz of its exponents): the quantities of
// prim_assemble_products_angmom (two or five), then for the derivative forms
// the derivative blocks right after them.
void assemble_relativistic(double* vec, int form, const double* const* tables, int ox, int oy, int oz,
                           const int32_t* map, int ix, int iy, int iz, int n) {
  // Tables come as x, y, z triples per kind, so k % 3 picks the axis offset for table k.
  const int o[3] = {ox, oy, oz};
  const double* t[24];
  // Number of table kinds the form supplies, three pointers each. Reading more than the caller's
  // array holds would run past its end, so this must match the arrays built in the single-pair
  // members.
  const int kinds = form == kPairFormDerivFourComponent ? 8 : form == kPairFormDerivDirac ? 6 : 4;
  for (int k = 0; k < 3 * kinds; ++k) t[k] = tables[k] + o[k % 3];
  // the kinds' positions: E 0, a1 1, b1 2, then a1b1 3 (a2 3, a1b1 4, b2 5
  // for the four-component derivative form)
  const double* const* ab = form == kPairFormDerivFourComponent ? t + 12 : t + 9;
  // The null first-derivative tables leave out the cross-product vectors, so the derivative blocks
  // can follow after 2 vectors instead of 5.
  if (form == kPairFormDirac || form == kPairFormDerivDirac)  // the product and grad_A . grad_B alone
    prim_assemble_products_angmom(vec, t[0], t[1], t[2], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  ab[0], ab[1], ab[2], ix, iy, iz, map, n);
  else
    prim_assemble_products_angmom(vec, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], ab[0], ab[1], ab[2],
                                  ix, iy, iz, map, n);
  if (form == kPairFormDerivDirac) {
    // The a2 and b2 places are null because this form has no such tables. The call fills 30
    // vectors from position 2 on, of which the first 12, the derivatives of the product and of
    // grad_A . grad_B, belong to the form's 14 sets. The other 18 still need room, hence 32
    // scratch vectors.
    prim_assemble_products_angmom_grad(vec + 2 * int64_t{n}, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8],
                                       nullptr, nullptr, nullptr, t[9], t[10], t[11], nullptr, nullptr, nullptr,
                                       t[12], t[13], t[14], t[15], t[16], t[17], ix, iy, iz, map, n);
  } else if (form == kPairFormDerivFourComponent) {
    // Here a2, a1b1 and b2 are all present, and the 30 derivative vectors after the 5 quantities
    // are all output: 5 + 30 = 35 sets.
    prim_assemble_products_angmom_grad(vec + 5 * int64_t{n}, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8],
                                       t[9], t[10], t[11], t[12], t[13], t[14], t[15], t[16], t[17], t[18], t[19],
                                       t[20], t[21], t[22], t[23], ix, iy, iz, map, n);
  }
}

// Takes the scratch of one single-pair call, transforms, releases.
void transform_one(double* out, int form, const double* const* tables, const int32_t* map,
                   const int32_t* const* starts, const double* centres, int nH, int la, int lb) {
  PairSphericalWork work;
  work.vectors = mem_take<double>(static_cast<int64_t>(kFormVectors[form]) * 2300);
  // The coefficient tables in work are uninitialised here. The value -1 matches no shell and makes
  // the prepare call fill both of them.
  work.la = work.lb = -1;
  eri_pair_spherical_prepare(&work, la, lb);
  eri_pair_hermite_spherical_form(out, &work, form, tables, map, starts, centres, nH);
  mem_release(work.vectors);
}

}  // namespace

// The three accessors index the tables without a range check, so form must be one of the enum
// values 0 to 7.
int eri_pair_form_sets(int form) { return kFormSets[form]; }
int eri_pair_form_raise(int form) { return kFormRaise[form]; }
int eri_pair_form_vectors(int form) { return kFormVectors[form]; }

// Keeps the coefficient tables between calls. The two sides are tested separately, so a change of
// lb alone leaves ta as it is. la and lb must be -1 before the first call, and nothing else may
// change them, or stale coefficients would be used.
void eri_pair_spherical_prepare(PairSphericalWork* work, int la, int lb) {
  if (work->la != la) spherical_coefficients(work->ta, la);
  if (work->lb != lb) spherical_coefficients(work->tb, lb);
  work->la = la;
  work->lb = lb;
}

// For each Cartesian component pair, assembles all vectors of the form in work->vectors, then
// spreads them over every spherical pair in out. Assembling once per Cartesian pair keeps the
// costly step out of the spherical loops. The shells come from work, so eri_pair_spherical_prepare
// must have run for them, and work->vectors must hold eri_pair_form_vectors(form) vectors.
void eri_pair_hermite_spherical_form(double* out, PairSphericalWork* work, int form, const double* const* tables,
                                     const int32_t* map, const int32_t* const* starts, const double* centres,
                                     int nH) {
  const int la = work->la, lb = work->lb;
  const int nsa = 2 * la + 1, nsb = 2 * lb + 1;
  const int nca = cartesian_count(la), ncb = cartesian_count(lb);
  const int sets = kFormSets[form];
  // assembled vectors hold the orders the form reaches; the rest of each
  // output vector stays 0
  const int n = prim_hermite_length(la + lb + kFormRaise[form]);
  // Output vectors lie nH apart, while the assembled ones lie n apart, so n must not exceed nH.
  // For la = lb = 1 and the first-derivative form, n = 20 (orders up to 3), and out receives 9
  // blocks of 7 nH doubles.
  const int64_t pair_stride = static_cast<int64_t>(sets) * nH;
  vec_fill(out, 0.0, pair_stride * nsa * nsb);
  double* vec = work->vectors;
  const double* const* E = tables;
  const int32_t* tripA = starts[la];
  const int32_t* tripB = starts[lb];
  for (int kb = 0; kb < ncb; ++kb) {
    // The start table holds three exponents per Cartesian component, in x, y, z order.
    const int bx = tripB[3 * kb], by = tripB[3 * kb + 1], bz = tripB[3 * kb + 2];
    for (int ka = 0; ka < nca; ++ka) {
      const int ax = tripA[3 * ka], ay = tripA[3 * ka + 1], az = tripA[3 * ka + 2];
      // Row offsets per axis. With the strides 46 and 1058, exponents ax = 1 and bx = 2 give ox =
      // 46 + 2116 = 2162.
      const int ox = kRowI * ax + kRowJ * bx, oy = kRowI * ay + kRowJ * by, oz = kRowI * az + kRowJ * bz;
      // Top Hermite order of the plain product along each axis; the assembly routines go beyond it
      // where a form raises the order.
      const int ix = ax + bx, iy = ay + by, iz = az + bz;
      // Relies on the enum numbering: the relativistic forms are the last four values. Their
      // helper writes the product and all further vectors itself, so the second chain of tests
      // below does not apply to them.
      if (form >= kPairFormDirac) {
        assemble_relativistic(vec, form, tables, ox, oy, oz, map, ix, iy, iz, n);
      } else {
        // Vector 0 is the plain product in all remaining forms; any further vectors are placed
        // after it.
        prim_assemble_products(vec, E[0] + ox, E[1] + oy, E[2] + oz, map, ix, iy, iz, n);
      }
      if (form == kPairFormDeriv || form == kPairFormDeriv2) {
        const double* const* T = tables;
        // Fills vectors 1 to 6 from the E, a1 and b1 tables.
        prim_assemble_products_grad(vec + n, T[0] + ox, T[1] + oy, T[2] + oz, T[3] + ox, T[4] + oy, T[5] + oz,
                                    T[6] + ox, T[7] + oy, T[8] + oz, map, ix, iy, iz, n);
        // The second derivatives take vectors 7 to 27, 21 in number: 6 for A-A, 6 for B-B and 9
        // mixed. The tables are expected as a2, b2, a1b1, unlike the four-component derivative
        // form, where a1b1 comes before b2.
        if (form == kPairFormDeriv2)
          prim_assemble_products_hess(vec + 7 * n, T[0] + ox, T[1] + oy, T[2] + oz, T[3] + ox, T[4] + oy,
                                      T[5] + oz, T[6] + ox, T[7] + oy, T[8] + oz, T[9] + ox, T[10] + oy,
                                      T[11] + oz, T[12] + ox, T[13] + oy, T[14] + oz, T[15] + ox, T[16] + oy,
                                      T[17] + oz, map, ix, iy, iz, n);
      } else if (form == kPairFormMagnetic) {
        // Moving one kRowI further selects the row with the exponent on A raised by 1, which is
        // the product times the coordinate relative to A. This is why the tables must reach la +
        // 1, and why A is passed as the centre added back.
        assemble_cross_moment(vec + n, E[0] + ox, E[1] + oy, E[2] + oz, E[0] + ox + kRowI, E[1] + oy + kRowI,
                              E[2] + oz + kRowI, map, centres, centres + 3, ix, iy, iz, n);
      }
      for (int mb = 0; mb < nsb; ++mb) {
        const double tb = work->tb[mb * ncb + kb];
        for (int ma = 0; ma < nsa; ++ma) {
          const double c = work->ta[ma * nca + ka] * tb;
          // A runs fastest: for la = 1, the pair ma = 2, mb = 1 is block 2 + 3 * 1 = 5.
          double* dst = out + (ma + static_cast<int64_t>(nsa) * mb) * pair_stride;
          // Copies the form's sets only, so surplus assembled vectors stay behind in the scratch.
          // All sets share one coefficient because the transform acts on the components, not on
          // the derivative directions.
          for (int s = 0; s < sets; ++s) {
            double* y = dst + static_cast<int64_t>(s) * nH;
            const double* x = vec + static_cast<int64_t>(s) * n;
            // Adds to the first n entries only; the tail up to nH keeps the zeros written at the
            // start.
            for (int i = 0; i < n; ++i) y[i] += c * x[i];
          }
        }
      }
    }
  }
}

void eri_pair_hermite_spherical(double* out, const double* ex, const double* ey, const double* ez,
                                const int32_t* map, const int32_t* const* starts, int nH, int la, int lb) {
  const double* tables[3] = {ex, ey, ez};
  // centres is null here and in the other non-magnetic members, since only the magnetic form reads
  // it.
  transform_one(out, kPairFormPlain, tables, map, starts, nullptr, nH, la, lb);
}

void eri_pair_hermite_spherical_deriv(double* out, const double* ex, const double* ey, const double* ez,
                                      const double* a1x, const double* a1y, const double* a1z,
                                      const double* b1x, const double* b1y, const double* b1z,
                                      const int32_t* map, const int32_t* const* starts, int nH, int la, int lb) {
  const double* tables[9] = {ex, ey, ez, a1x, a1y, a1z, b1x, b1y, b1z};
  transform_one(out, kPairFormDeriv, tables, map, starts, nullptr, nH, la, lb);
}

void eri_pair_hermite_spherical_deriv2(double* out, const double* ex, const double* ey, const double* ez,
                                       const double* a1x, const double* a1y, const double* a1z,
                                       const double* b1x, const double* b1y, const double* b1z,
                                       const double* a2x, const double* a2y, const double* a2z,
                                       const double* b2x, const double* b2y, const double* b2z,
                                       const double* a1b1x, const double* a1b1y, const double* a1b1z,
                                       const int32_t* map, const int32_t* const* starts, int nH, int la, int lb) {
  const double* tables[18] = {ex,  ey,  ez,  a1x, a1y, a1z, b1x,   b1y,   b1z,
                              a2x, a2y, a2z, b2x, b2y, b2z, a1b1x, a1b1y, a1b1z};
  transform_one(out, kPairFormDeriv2, tables, map, starts, nullptr, nH, la, lb);
}

void eri_pair_hermite_spherical_magnetic(double* out, const double* ex, const double* ey, const double* ez,
                                         const int32_t* map, const int32_t* const* starts, double ax,
                                         double ay, double az, double bx, double by, double bz, int nH,
                                         int la, int lb) {
  const double* tables[3] = {ex, ey, ez};
  // A comes first and B second, so the moment is built with B - A; swapping them would change its
  // sign and shift the coordinate wrongly.
  const double centres[6] = {ax, ay, az, bx, by, bz};
  transform_one(out, kPairFormMagnetic, tables, map, starts, centres, nH, la, lb);
}

void eri_pair_hermite_spherical_dirac(double* out, const double* ex, const double* ey, const double* ez,
                                      const double* a1x, const double* a1y, const double* a1z, const double* b1x,
                                      const double* b1y, const double* b1z, const double* a1b1x,
                                      const double* a1b1y, const double* a1b1z, const int32_t* map,
                                      const int32_t* const* starts, int nH, int la, int lb) {
  // a1 and b1 keep their usual places, so that a1b1 stands at 9 to 11, where assemble_relativistic
  // looks for it.
  const double* tables[12] = {ex, ey, ez, a1x, a1y, a1z, b1x, b1y, b1z, a1b1x, a1b1y, a1b1z};
  transform_one(out, kPairFormDirac, tables, map, starts, nullptr, nH, la, lb);
}

void eri_pair_hermite_spherical_deriv_dirac(double* out, const double* ex, const double* ey, const double* ez,
                                            const double* a1x, const double* a1y, const double* a1z,
                                            const double* b1x, const double* b1y, const double* b1z,
                                            const double* a1b1x, const double* a1b1y, const double* a1b1z,
                                            const double* a2b1x, const double* a2b1y, const double* a2b1z,
                                            const double* a1b2x, const double* a1b2y, const double* a1b2z,
                                            const int32_t* map, const int32_t* const* starts, int nH, int la,
                                            int lb) {
  // Six kinds without a2 and b2: a2b1 at 12 to 14 and a1b2 at 15 to 17.
  const double* tables[18] = {ex,    ey,    ez,    a1x,   a1y,   a1z,   b1x,   b1y,   b1z,
                              a1b1x, a1b1y, a1b1z, a2b1x, a2b1y, a2b1z, a1b2x, a1b2y, a1b2z};
  transform_one(out, kPairFormDerivDirac, tables, map, starts, nullptr, nH, la, lb);
}

void eri_pair_hermite_spherical_four_component(double* out, const double* ex, const double* ey, const double* ez,
                                               const double* a1x, const double* a1y, const double* a1z,
                                               const double* b1x, const double* b1y, const double* b1z,
                                               const double* a1b1x, const double* a1b1y, const double* a1b1z,
                                               const int32_t* map, const int32_t* const* starts, int nH, int la,
                                               int lb) {
  const double* tables[12] = {ex, ey, ez, a1x, a1y, a1z, b1x, b1y, b1z, a1b1x, a1b1y, a1b1z};
  transform_one(out, kPairFormFourComponent, tables, map, starts, nullptr, nH, la, lb);
}

void eri_pair_hermite_spherical_deriv_four_component(
    double* out, const double* ex, const double* ey, const double* ez, const double* a1x, const double* a1y,
    const double* a1z, const double* b1x, const double* b1y, const double* b1z, const double* a2x,
    const double* a2y, const double* a2z, const double* a1b1x, const double* a1b1y, const double* a1b1z,
    const double* b2x, const double* b2y, const double* b2z, const double* a2b1x, const double* a2b1y,
    const double* a2b1z, const double* a1b2x, const double* a1b2y, const double* a1b2z, const int32_t* map,
    const int32_t* const* starts, int nH, int la, int lb) {
  // Eight kinds. With a2 present, a1b1 moves to 12 to 14 and b2 follows it; the order must match
  // the positions used in assemble_relativistic.
  const double* tables[24] = {ex,    ey,    ez,    a1x,   a1y,   a1z,   b1x,   b1y,   b1z,   a2x,   a2y,   a2z,
                              a1b1x, a1b1y, a1b1z, b2x,   b2y,   b2z,   a2b1x, a2b1y, a2b1z, a1b2x, a1b2y, a1b2z};
  transform_one(out, kPairFormDerivFourComponent, tables, map, starts, nullptr, nH, la, lb);
}

// Element (row, column) is forward[6 row + column] and back[5 row + column]. The forward table
// times the back table is the 5 x 5 unit matrix. For z2: (sqrt(5) / sqrt(45)) (1/2 + 1/2 + 2) = 3
// / 3 = 1.
void eri_d_shell_transform_tables(double* forward, double* back) {
  for (int i = 0; i < 30; ++i) forward[i] = back[i] = 0.0;
  const double s5 = std::sqrt(5.0), s15 = std::sqrt(15.0), s45 = std::sqrt(45.0);
  // forward: rows z2, xz, yz, x2-y2, xy; columns xx, yy, zz, xy, xz, yz
  forward[0] = -s5 / 2;
  forward[1] = -s5 / 2;
  forward[2] = s5;
  forward[6 + 4] = s15;
  forward[12 + 5] = s15;
  forward[18 + 0] = s15 / 2;
  forward[18 + 1] = -s15 / 2;
  forward[24 + 3] = s15;
  // back: rows xx, yy, zz, xy, xz, yz; columns z2, xz, yz, x2-y2, xy
  back[0] = -1 / s45;
  back[3] = 1 / s15;
  back[5] = -1 / s45;
  back[5 + 3] = -1 / s15;
  back[10] = 2 / s45;
  back[15 + 4] = 1 / s15;
  back[20 + 1] = 1 / s15;
  back[25 + 2] = 1 / s15;
}

}  // namespace kelvane
