// Induced multipoles of the general MM0 model: polarizability blocks K (with
// their charge switch and neighbour increments), the static site field, the
// charge-field matrix Y and the site interaction matrix T, and the second-
// order induction energy X = S.O/2 + S.T S/2 (S = -K O, O = O_static + Y^T q
// + Pd^T F) with its exact first and second derivatives in the charges q,
// the coordinates x and the field F.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "integrals/angular/coupling.h"
#include "linalg/matrix.h"
#include "mm/mm0.h"
#include "mm/mm0_data.h"
#include "mm/mm0_kernels.h"

namespace kelvane {

namespace {

// Computes the energy of multipoles induced on atoms by their surroundings and adds it, with its
// derivatives, to the caller's arrays. A first sweep over atom pairs builds K, O, Y and T from
// values alone. Two applications of K then give the energy without iteration and leave S, U and
// Qw, the factors that turn changes of T, O and K into energy changes. A second sweep contracts
// these with pair derivatives for the gradient. For second order it also stores one row per
// variable, and matrix products at the end join those rows into the Hessian.
constexpr int32_t kCq = 2, kA0 = 10, kA1 = 11, kH11 = 14, kVh11 = 17, kOvh = 20, kAvh = 21, kR0 = 23;
constexpr int32_t kPairC1 = 4, kPairD1 = 7, kPairBh1 = 10, kPairCh1 = 13, kPairCvh1 = 16, kPairDh1 = 19;
constexpr int32_t kBondRoo = 6, kBondAoo = 7;
constexpr double kSwitchScale[4] = {1.0 / 3.0, 1.0 / 15.0, 1.0 / 105.0, 0.0};

// Gives 1.5 for 1 and 3, and zero if just one argument is zero. The sum x + y must not be zero.
double harmonic_mean(double x, double y) { return 2.0 * x * y / (x + y); }

// Second-derivative slot (packed xx, xy, yy, xz, yz, zz) of coordinates c, e.
int slot2(int c, int e) {
  // Axis order does not matter: (2, 0) and (0, 2) both give slot 3.
  const int hi = std::max(c, e), lo = std::min(c, e);
  return hi * (hi + 1) / 2 + lo;
}

}  // namespace

// Scales a polarizability with the charge q. The curve passes through m at q = 0 and through zero
// at q = qc when c is non-zero or s is positive. out receives the value, then the first and second
// derivative in q as level rises to 1 and 2. qc must be non-zero unless s <= 0 and c = 0.
void mm0_charge_switch(double* out, double q, double b, double c, double qc, double s, double o, int32_t l,
                       int32_t level) {
  const double m = kSwitchScale[l - 1] * b, u = kSwitchScale[l - 1] * c;
  if (s <= 0.0) {
    // Here the curve is a straight line, or constant when c is zero. With b = 3, qc = 2, l = 1 and
    // c non-zero, m = 1 and F = -0.5, so q = 1 gives 0.5.
    const double F = c != 0.0 ? -m / qc : 0.0;
    out[0] = m + q * F;
    if (level >= 1) out[1] = F;
    if (level >= 2) out[2] = 0.0;
    return;
  }
  auto f = [&](double x) { return 1.0 / (1.0 + std::exp(s * (x - o))); };
  // A cancels the logistic term at q = 0. F then solves m + u f(qc) + A + qc F = 0, so both end
  // points hold whatever u is.
  const double A = -u * f(0.0);
  const double F = (-m - u * f(qc) - A) / qc;
  out[0] = m + u * f(q) + A + q * F;
  // G is the exponential inside f(q), so f' = -s G / (1 + G)^2. The factor 1 - G makes the
  // curvature vanish at q = o.
  const double G = std::exp(s * (q - o)), d = 1.0 + G;
  if (level >= 1) out[1] = F - u * s * G / (d * d);
  if (level >= 2) out[2] = -u * s * s * G * (1.0 - G) / (d * d * d);
}

// Results are added, so the caller clears or preloads the arrays. d_y and the rows of h_yq run
// over the 3n coordinates, then the three field components. h_qq is a packed triangle and h_yy a
// full square. The h arrays are written just when second is non-zero. field and probes may be
// null.
void mm0_induction_terms(double* energy, double* d_q, double* d_y, double* h_qq, double* h_yq, double* h_yy,
                         const double* q, const double* field, const double* coordinates, const int32_t* types,
                         const int32_t* orders, const int32_t* bond_partners, const int32_t* bond_values,
                         const Mm0Data* model, int32_t bond_slots, int32_t n, int32_t second,
                         const Mm0InductionProbes* probes) {
  const int64_t N = n, n3 = 3 * N, ny = n3 + 3;
  const int32_t G = model->type_count;
  // Layout of the induced components.
  std::vector<int64_t> offset(N + 1, 0);
  // An atom of order L carries degrees 1 to L, which makes (L + 1)^2 - 1 components: 0, 3, 8 or 15
  // for orders 0 to 3. Degree l starts at l * l - 1 inside the atom.
  for (int32_t i = 0; i < n; ++i) offset[i + 1] = offset[i] + (orders[i] + 1) * (orders[i] + 1) - 1;
  const int64_t g = offset[N];
  auto size = [&](int32_t i) { return static_cast<int32_t>(offset[i + 1] - offset[i]); };
  auto row_of = [&](int32_t i) { return model->atom[types[i]]; };
  auto rc_of = [&](int32_t i, int32_t j) { return (row_of(i)[kR0] + row_of(j)[kR0]) / 2.0; };
  // Coupling coefficients of degree l with l through degree 2.
  std::vector<double> coupling[4];
  for (int l = 1; l <= 3; ++l) {
    // The factor 5 is the number of components of the degree-2 field that increment contracts with
    // these coefficients.
    coupling[l].assign((2 * l + 1) * (2 * l + 1) * 5, 0.0);
    ang_coupling_block(coupling[l].data(), l, l, 2);
  }
  // Dense per-site blocks (n_i x n_i) of K, K', K''.
  std::vector<double> K(g * 15, 0.0), K1(g * 15, 0.0), K2(g * 15, 0.0);
  // Atom i has offset[i] * 15 as its start but uses ni * ni values with row stride ni. This fits
  // as long as ni is at most 15, so orders must not exceed 3.
  auto blk = [&](std::vector<double>& B, int32_t i) { return B.data() + offset[i] * 15; };
  // Per pair increment of site i by atom j: value, charge derivatives and
  // coordinate derivatives (with respect to R_i) of the block.
  struct Increment {
    double v[225], v1[225], v2[225], gx[3][225], g1x[3][225], hx[6][225];
  };
  Increment inc;
  // Fills inc with the change atom j makes to the block of atom i. v1 and v2 are filled at each
  // level, first coordinate derivatives from level 1 and second ones at level 2. inc is shared, so
  // a caller must use it before the next call.
  auto increment = [&](int32_t i, int32_t j, int32_t level) {
    const int32_t ni = size(i);
    const int32_t mm = ni * ni;
    // Only the n_i x n_i leading entries of each block are used.
    for (double* b : {inc.v, inc.v1, inc.v2, inc.gx[0], inc.gx[1], inc.gx[2], inc.g1x[0], inc.g1x[1], inc.g1x[2],
                      inc.hx[0], inc.hx[1], inc.hx[2], inc.hx[3], inc.hx[4], inc.hx[5]})
      std::fill(b, b + mm, 0.0);
    const int32_t ti = types[i], tj = types[j];
    const double* ai = row_of(i);
    const double* aj = row_of(j);
    const double* pr = model->pair[G * tj + ti];
    const int32_t hi = std::max(ti, tj), lo = std::min(ti, tj);
    const double* br = model->bond[hi * (hi + 1) / 2 + lo];
    const double rc = rc_of(i, j);
    const double* xi = coordinates + 3 * static_cast<int64_t>(i);
    const double* xj = coordinates + 3 * static_cast<int64_t>(j);
    for (int32_t l = 1; l <= orders[i]; ++l) {
      const int32_t o = l * l - 1, w = 2 * l + 1;
      const double bh = pr[kPairBh1 + l - 1];
      // This part is isotropic, the same amount on each diagonal element of degree l, and
      // independent of charge, so v1, v2 and g1x receive nothing from it.
      if (bh != 0.0) {
        double e, gb[3], hb[6];
        mm0_kernel_radial_linear(&e, level >= 1 ? gb : nullptr, level >= 2 ? hb : nullptr, xi, xj, br[kBondAoo],
                                 br[kBondRoo], rc, bh, 0.0);
        for (int32_t k = 0; k < w; ++k) {
          const int32_t at = (o + k) * ni + o + k;
          inc.v[at] += e;
          if (level >= 1)
            for (int c = 0; c < 3; ++c) inc.gx[c][at] += gb[c];
          if (level >= 2)
            for (int c = 0; c < 3; ++c)
              for (int f = 0; f <= c; ++f) inc.hx[slot2(c, f)][at] += hb[c * (c + 1) / 2 + f];
        }
      }
      const double ch = pr[kPairCh1 + l - 1], cvh = pr[kPairCvh1 + l - 1];
      if (ch == 0.0 && cvh == 0.0) continue;
      const double p[3] = {harmonic_mean(ai[kA1 + l - 1], aj[kA0]), pr[kPairDh1 + l - 1], 0.0};
      double T[50];
      mm0_damped_multipole_interaction(T, xi, xj, p, rc, 5, 2, 0, level);
      double sw[3] = {};
      // The switch reads q[i] and not q[j], so v1 and v2 are derivatives in the charge of the
      // polarised atom.
      mm0_charge_switch(sw, q[i], ch, cvh, ai[kCq], ai[kAvh], ai[kOvh], l, 2);
      const double* C = coupling[l].data();
      for (int32_t a = 0; a < w; ++a)
        for (int32_t b = 0; b < w; ++b) {
          // Slot 0 is the value, slots 1 to 3 the gradient in R_i and 4 to 9 the packed second
          // derivatives. T holds five numbers per slot, so slot d starts at 5 * d.
          double h[10] = {};
          for (int32_t k = 0; k < 5; ++k) {
            const double c = C[a + w * (b + w * k)];
            for (int32_t d = 0; d < (level >= 2 ? 10 : (level >= 1 ? 4 : 1)); ++d) h[d] += c * T[5 * d + k];
          }
          const int32_t at = (o + a) * ni + o + b;
          inc.v[at] += sw[0] * h[0];
          inc.v1[at] += sw[1] * h[0];
          inc.v2[at] += sw[2] * h[0];
          for (int c = 0; c < 3 && level >= 1; ++c) {
            inc.gx[c][at] += sw[0] * h[1 + c];
            inc.g1x[c][at] += sw[1] * h[1 + c];
          }
          for (int s = 0; s < 6 && level >= 2; ++s) inc.hx[s][at] += sw[0] * h[4 + s];
        }
    }
  };
  // Polarizability blocks.
  for (int32_t i = 0; i < n; ++i) {
    const int32_t ni = size(i);
    if (ni == 0) continue;
    const double* ai = row_of(i);
    for (int32_t l = 1; l <= orders[i]; ++l) {
      double a[3];
      mm0_charge_switch(a, q[i], ai[kH11 + l - 1], ai[kVh11 + l - 1], ai[kCq], ai[kAvh], ai[kOvh], l, 2);
      // An atom's own polarizability is isotropic within a degree, so it fills diagonal elements;
      // degree 2 covers components 3 to 7.
      for (int32_t k = l * l - 1; k < (l + 1) * (l + 1) - 1; ++k) {
        blk(K, i)[k * ni + k] += a[0];
        blk(K1, i)[k * ni + k] += a[1];
        blk(K2, i)[k * ni + k] += a[2];
      }
    }
    // Atoms without induced components of their own still change the block of i. Level 0 is enough
    // here, because the derivative loop below calls increment again instead of storing each pair.
    for (int32_t j = 0; j < n; ++j) {
      if (j == i) continue;
      increment(i, j, 0);
      for (int32_t k = 0; k < ni * ni; ++k) {
        blk(K, i)[k] += inc.v[k];
        blk(K1, i)[k] += inc.v1[k];
        blk(K2, i)[k] += inc.v2[k];
      }
    }
  }
  // Static field, charge-field matrix Y (N x g) and interaction matrix T.
  std::vector<double> O(g, 0.0), Y(N * g, 0.0), T(g * g, 0.0);
  // Prefers the row of a matching bond variant, and falls back to the generic row of the two types
  // when there is no bond, local index or variant row.
  auto static_row = [&](int32_t i, int32_t j) {
    const int32_t ti = types[i], tj = types[j];
    if (bond_partners && bond_slots > 0) {
      const int32_t* partners = bond_partners + static_cast<int64_t>(bond_slots) * i;
      const int32_t* values = bond_values + static_cast<int64_t>(bond_slots) * i;
      for (int32_t s = 0; s < bond_slots && partners[s] >= 0; ++s) {
        const int32_t v = values[s];
        if (partners[s] != j || v <= 0 || v >= kMm0BondValues) continue;
        const int32_t l = model->local_bond_index[v + 64 * (ti + G * tj)];
        if (l < 0) continue;
        const int32_t row = model->pair_variant_row[l + 32 * tj];
        if (row >= 0) return model->pair[G * G + row];
      }
    }
    return model->pair[G * tj + ti];
  };
  // static_pair and charge_pair both write here, so the result must be read before either runs
  // again. Each derivative slot takes 2l + 1 numbers: for l = 2, slot 1 starts at 5.
  double pair_out[7 * 10];
  // Static field of site i from atom j, degree l: c_l times the kind-5 field.
  auto static_pair = [&](int32_t i, int32_t j, int32_t l, int32_t level) -> double {
    const double* pr = static_row(i, j);
    const double c = pr[kPairC1 + l - 1], d = pr[kPairD1 + l - 1];
    // On this path pair_out keeps the numbers of an earlier call. Callers therefore test the
    // returned factor before they read the buffer.
    if (c == 0.0 && d == 0.0) return 0.0;
    const double p[3] = {harmonic_mean(row_of(i)[kA1 + l - 1], row_of(j)[kA0]), d, 0.0};
    mm0_damped_multipole_interaction(pair_out, coordinates + 3 * i, coordinates + 3 * j, p, rc_of(i, j), 5, l, 0,
                                     level);
    return c;
  };
  auto charge_pair = [&](int32_t i, int32_t j, int32_t l, int32_t level) {
    const double p[3] = {harmonic_mean(row_of(i)[kA1 + l - 1], row_of(j)[kA0]), 0.0, 0.0};
    mm0_damped_multipole_interaction(pair_out, coordinates + 3 * i, coordinates + 3 * j, p, rc_of(i, j), 0, l, 0,
                                     level);
  };
  std::vector<double> site_out(7 * 7 * 10);
  // Atom j goes in first, so derivatives are in R_j and the component of j runs fastest: element
  // (a, b) is at b + (2 lp + 1) * a. Degree pairs with l + lp above model->vmm are dropped, and
  // site_out is then not written.
  auto site_pair = [&](int32_t i, int32_t j, int32_t l, int32_t lp, int32_t level) -> bool {
    if (l + lp > model->vmm) return false;
    const double p[3] = {harmonic_mean(row_of(i)[kA1 + l - 1], row_of(j)[kA1 + lp - 1]), 0.0, 0.0};
    mm0_damped_multipole_interaction(site_out.data(), coordinates + 3 * j, coordinates + 3 * i, p, rc_of(i, j), 0,
                                     lp, l, level);
    return true;
  };
  for (int32_t i = 0; i < n; ++i) {
    if (size(i) == 0) continue;
    for (int32_t j = 0; j < n; ++j) {
      if (j == i) continue;
      for (int32_t l = 1; l <= orders[i]; ++l) {
        const int64_t at = offset[i] + l * l - 1;
        const double c = static_pair(i, j, l, 0);
        if (c != 0.0)
          for (int32_t k = 0; k < 2 * l + 1; ++k) O[at + k] += c * pair_out[k];
        charge_pair(i, j, l, 0);
        // Y stores the field of a unit charge on j. The charge is multiplied in later, so Y also
        // serves as dO/dq.
        for (int32_t k = 0; k < 2 * l + 1; ++k) Y[j * g + at + k] = pair_out[k];
      }
      // One half of the pairs is enough because T is symmetric. Same-atom blocks and dropped
      // degree pairs stay zero.
      if (j < i && size(j) > 0)
        for (int32_t l = 1; l <= orders[i]; ++l)
          for (int32_t lp = 1; lp <= orders[j]; ++lp) {
            if (!site_pair(i, j, l, lp, 0)) continue;
            const int32_t wp = 2 * lp + 1;
            for (int32_t a = 0; a < 2 * l + 1; ++a)
              for (int32_t b = 0; b < wp; ++b) {
                const double v = site_out[b + wp * a];
                const int64_t r = offset[i] + l * l - 1 + a, c = offset[j] + lp * lp - 1 + b;
                T[r * g + c] = T[c * g + r] = v;
              }
          }
    }
  }
  // Pd: the dipole operator (3 x g).
  std::vector<double> Pd(3 * g, 0.0);
  mm0_site_dipole_operator(Pd.data(), orders, static_cast<int32_t>(g), n);
  for (int64_t k = 0; k < g; ++k) {
    // O must be complete before K is applied: the static part is already there, and the atom
    // charges and the external field join it here.
    for (int32_t j = 0; j < n; ++j) O[k] += Y[j * g + k] * q[j];
    if (field)
      for (int c = 0; c < 3; ++c) O[k] += Pd[c * g + k] * field[c];
  }
  // S = -K O, R = T S, U = S - K R, Q = -(O O^T + O R^T + R O^T)/2 by site.
  auto apply_k = [&](const std::vector<double>& B, const double* x, double* out, double alpha) {
    // K couples no two atoms, so the product runs atom by atom. It adds to out, and x and out must
    // be different arrays because later rows still read x.
    for (int32_t i = 0; i < n; ++i) {
      const int32_t ni = size(i);
      const double* b = B.data() + offset[i] * 15;
      for (int32_t r = 0; r < ni; ++r) {
        double s = 0.0;
        for (int32_t c = 0; c < ni; ++c) s += b[r * ni + c] * x[offset[i] + c];
        out[offset[i] + r] += alpha * s;
      }
    }
  };
  std::vector<double> S(g, 0.0), R(g, 0.0), U(g, 0.0);
  // S is the first response, R the field it makes at the other atoms, and U the response after one
  // correction, which equals dE/dO. For two one-component sites with K = 1, O = 1 and T = 0.1,
  // each has S = -1, R = -0.1 and U = -0.9.
  apply_k(K, O.data(), S.data(), -1.0);
  for (int64_t r = 0; r < g; ++r) {
    double s = 0.0;
    for (int64_t c = 0; c < g; ++c) s += T[r * g + c] * S[c];
    R[r] = s;
  }
  U = S;
  apply_k(K, R.data(), U.data(), -1.0);
  double e = 0.0;
  // In that example each site gives 0.5 * (-1) * (1 - 0.1) = -0.45, so e = -0.9.
  for (int64_t k = 0; k < g; ++k) e += 0.5 * S[k] * (O[k] + R[k]);
  *energy += e;
  // Extra output for outside points: each value is the product of the point's row with U. If
  // charge_rows is set, response must be set as well, because it is written without its own test.
  if (probes) {
    const int64_t P = probes->count;
    if (probes->induced) std::copy(U.begin(), U.end(), probes->induced);
    for (int64_t p = 0; p < P; ++p) {
      double v = 0.0;
      for (int64_t k = 0; k < g; ++k) v += probes->site_rows[p * g + k] * U[k];
      probes->values[p] = v;
    }
    if (probes->charge_rows) {
      // Mp_p = -K b_p, then Mp_p -= K (T Mp_p): the induced response to a
      // unit charge at the point, at fixed atom charges.
      std::vector<double> Mp(P * g, 0.0), Sp(g);
      for (int64_t p = 0; p < P; ++p) {
        double* m = Mp.data() + p * g;
        apply_k(K, probes->site_rows + p * g, m, -1.0);
        for (int64_t r = 0; r < g; ++r) {
          double s = 0.0;
          for (int64_t c = 0; c < g; ++c) s += T[r * g + c] * m[c];
          Sp[r] = s;
        }
        apply_k(K, Sp.data(), m, -1.0);
        for (int32_t j = 0; j < n; ++j) {
          double s = 0.0;
          for (int64_t k = 0; k < g; ++k) s += Y[j * g + k] * m[k];
          // With K and T symmetric, this is the change of values[p] per unit of charge on j
          // through the field O, with K held fixed.
          probes->charge_rows[p * N + j] = s;
        }
      }
      for (int64_t p = 0; p < P; ++p)
        for (int64_t r = 0; r <= p; ++r) {
          double a = 0.0, b = 0.0;
          for (int64_t k = 0; k < g; ++k) {
            a += probes->site_rows[p * g + k] * Mp[r * g + k];
            b += Mp[p * g + k] * probes->site_rows[r * g + k];
          }
          // Both products agree up to rounding when K and T are symmetric; their mean goes into
          // the packed lower triangle.
          probes->response[p * (p + 1) / 2 + r] = 0.5 * (a + b);
        }
    }
  }
  // Qw is dE/dK in the layout of K. A change of a block alters the energy by the sum of
  // elementwise products that trace returns; Qw is symmetric, so this is also the matrix trace.
  std::vector<double> Qw(g * 15, 0.0);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t ni = size(i);
    const double* o = O.data() + offset[i];
    const double* r = R.data() + offset[i];
    for (int32_t a = 0; a < ni; ++a)
      for (int32_t b = 0; b < ni; ++b)
        blk(Qw, i)[a * ni + b] = -0.5 * (o[a] * o[b] + o[a] * r[b] + r[a] * o[b]);
  }
  auto trace = [&](const double* Qi, const double* B, int32_t ni) {
    double s = 0.0;
    for (int32_t k = 0; k < ni * ni; ++k) s += Qi[k] * B[k];
    return s;
  };
  // Variable rows: charges 0..N-1, coordinates N..N+3N-1, field after.
  const int64_t nz = N + ny;
  auto zx = [&](int32_t a, int c) { return N + 3 * a + c; };
  std::vector<double> Om, Am, Rm, Tm, Hx;
  if (second) {
    // One row per variable z: Om is dO/dz, Am is (dK/dz) O, Rm is (dK/dz) R and Tm is (dT/dz) S.
    // Hx collects the explicit second derivatives.
    Om.assign(nz * g, 0.0), Am.assign(nz * g, 0.0), Rm.assign(nz * g, 0.0), Tm.assign(nz * g, 0.0);
    Hx.assign(nz * nz, 0.0);
  }
  auto hadd = [&](int64_t a, int64_t b, double v) {
    // Keeps Hx symmetric: an off-diagonal value goes to both places, a diagonal one is added once.
    Hx[a * nz + b] += v;
    if (a != b) Hx[b * nz + a] += v;
  };
  // Adds a pair's second-derivative contraction h (6, packed xx xy yy xz yz
  // zz, with respect to atom a twice) at the atoms a and b.
  auto add_pair_second = [&](int32_t a, int32_t b, const double* h) {
    for (int c = 0; c < 3; ++c)
      for (int f = 0; f < 3; ++f) {
        const double v = h[slot2(c, f)];
        // hadd mirrors the same-atom blocks, so half the axis pairs suffice. The cross blocks need
        // all nine, with a minus sign because the pair depends on the separation alone.
        if (c >= f) {
          hadd(zx(a, c), zx(a, f), v);
          hadd(zx(b, c), zx(b, f), v);
        }
        Hx[zx(a, c) * nz + zx(b, f)] -= v;
        Hx[zx(b, f) * nz + zx(a, c)] -= v;
      }
  };
  // First derivatives in q.
  for (int32_t j = 0; j < n; ++j) {
    double s = 0.0;
    // Charge j acts through its field at all sites and through its own polarizability block, since
    // no other block depends on it. Am and Rm therefore get entries just at the components of j.
    for (int64_t k = 0; k < g; ++k) s += U[k] * Y[j * g + k];
    if (size(j) > 0) s += trace(blk(Qw, j), blk(K1, j), size(j));
    d_q[j] += s;
    if (second) {
      for (int64_t k = 0; k < g; ++k) Om[j * g + k] = Y[j * g + k];
      const int32_t nj = size(j);
      for (int32_t a = 0; a < nj; ++a)
        for (int32_t b = 0; b < nj; ++b) {
          Am[j * g + offset[j] + a] += blk(K1, j)[a * nj + b] * O[offset[j] + b];
          Rm[j * g + offset[j] + a] += blk(K1, j)[a * nj + b] * R[offset[j] + b];
        }
      // O is linear in the charges and T does not contain them, so K'' gives the one explicit
      // second derivative in q.
      if (nj > 0) hadd(j, j, trace(blk(Qw, j), blk(K2, j), nj));
    }
  }
  // Field rows.
  for (int c = 0; c < 3; ++c) {
    double s = 0.0;
    // As U is dE/dO, this is the induced dipole. K and T do not depend on the field, so Am, Rm and
    // Tm stay zero in the field rows.
    for (int64_t k = 0; k < g; ++k) s += Pd[c * g + k] * U[k];
    d_y[n3 + c] += s;
    if (second)
      for (int64_t k = 0; k < g; ++k) Om[(N + n3 + c) * g + k] = Pd[c * g + k];
  }
  // Coordinate derivatives, pair by pair.
  const int32_t level = second ? 2 : 1;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t ni = size(i);
    if (ni == 0) continue;
    for (int32_t j = 0; j < n; ++j) {
      if (j == i) continue;
      // Polarizability increment.
      increment(i, j, level);
      const double* Qi = blk(Qw, i);
      for (int c = 0; c < 3; ++c) {
        // The increment depends on R_i - R_j, so atom j takes the opposite sign and the pair's
        // contributions to the gradient cancel in sum.
        const double gv = trace(Qi, inc.gx[c], ni);
        d_y[3 * i + c] += gv;
        d_y[3 * j + c] -= gv;
      }
      if (second) {
        double h[6];
        for (int s = 0; s < 6; ++s) h[s] = trace(Qi, inc.hx[s], ni);
        add_pair_second(i, j, h);
        for (int c = 0; c < 3; ++c) {
          const double m = trace(Qi, inc.g1x[c], ni);
          // The mixed term belongs to column i for both moving atoms, because the switch holds the
          // charge of atom i.
          hadd(zx(i, c), i, m);
          hadd(zx(j, c), i, -m);
          for (int32_t a = 0; a < ni; ++a) {
            double so = 0.0, sr = 0.0;
            for (int32_t b = 0; b < ni; ++b) {
              so += inc.gx[c][a * ni + b] * O[offset[i] + b];
              sr += inc.gx[c][a * ni + b] * R[offset[i] + b];
            }
            Am[zx(i, c) * g + offset[i] + a] += so;
            Am[zx(j, c) * g + offset[i] + a] -= so;
            Rm[zx(i, c) * g + offset[i] + a] += sr;
            Rm[zx(j, c) * g + offset[i] + a] -= sr;
          }
        }
      }
      // Static and charge fields.
      for (int32_t l = 1; l <= orders[i]; ++l) {
        const int32_t w = 2 * l + 1;
        const int64_t at = offset[i] + l * l - 1;
        // Pass 0 handles the static field and pass 1 the field of the charge on j. Both fill
        // pair_out, so one is fully contracted before the next. Pass 1 is not skipped for q[j] =
        // 0: its gradient vanishes then, but the mixed derivative in q[j] does not.
        for (int pass = 0; pass < 2; ++pass) {
          double factor;
          if (pass == 0) {
            factor = static_pair(i, j, l, level);
            if (factor == 0.0) continue;
          } else {
            charge_pair(i, j, l, level);
            factor = q[j];
          }
          for (int c = 0; c < 3; ++c) {
            double gv = 0.0;
            for (int32_t k = 0; k < w; ++k) gv += pair_out[(1 + c) * w + k] * U[at + k];
            d_y[3 * i + c] += factor * gv;
            d_y[3 * j + c] -= factor * gv;
            if (!second) continue;
            for (int32_t k = 0; k < w; ++k) {
              Om[zx(i, c) * g + at + k] += factor * pair_out[(1 + c) * w + k];
              Om[zx(j, c) * g + at + k] -= factor * pair_out[(1 + c) * w + k];
            }
            if (pass == 1) {  // d(Y U)_j / dx
              hadd(zx(i, c), j, gv);
              hadd(zx(j, c), j, -gv);
            }
          }
          if (second) {
            double h[6];
            for (int s = 0; s < 6; ++s) {
              double v = 0.0;
              for (int32_t k = 0; k < w; ++k) v += pair_out[(4 + s) * w + k] * U[at + k];
              h[s] = factor * v;
            }
            add_pair_second(i, j, h);
          }
        }
      }
      // Site interactions, each unordered pair once (j < i), derivatives with
      // respect to site j.
      if (j >= i || size(j) == 0) continue;
      for (int32_t l = 1; l <= orders[i]; ++l)
        for (int32_t lp = 1; lp <= orders[j]; ++lp) {
          if (!site_pair(i, j, l, lp, level)) continue;
          const int32_t w = 2 * l + 1, wp = 2 * lp + 1, m = w * wp;
          const int64_t ai = offset[i] + l * l - 1, aj = offset[j] + lp * lp - 1;
          for (int c = 0; c < 3; ++c) {
            const double* B = site_out.data() + (1 + c) * m;
            double gv = 0.0;
            for (int32_t a = 0; a < w; ++a)
              for (int32_t b = 0; b < wp; ++b) gv += S[ai + a] * B[b + wp * a] * S[aj + b];
            d_y[3 * j + c] += gv;
            d_y[3 * i + c] -= gv;
            if (!second) continue;
            for (int32_t a = 0; a < w; ++a)
              for (int32_t b = 0; b < wp; ++b) {
                const double v = B[b + wp * a];
                // Both blocks of dT act on S: components of j feed the rows of i and the reverse,
                // with opposite signs for the two moving atoms.
                Tm[zx(j, c) * g + ai + a] += v * S[aj + b];
                Tm[zx(i, c) * g + ai + a] -= v * S[aj + b];
                Tm[zx(j, c) * g + aj + b] += v * S[ai + a];
                Tm[zx(i, c) * g + aj + b] -= v * S[ai + a];
              }
          }
          if (second) {
            double h[6];
            for (int s = 0; s < 6; ++s) {
              const double* B = site_out.data() + (4 + s) * m;
              double v = 0.0;
              for (int32_t a = 0; a < w; ++a)
                for (int32_t b = 0; b < wp; ++b) v += S[ai + a] * B[b + wp * a] * S[aj + b];
              h[s] = v;
            }
            add_pair_second(j, i, h);
          }
        }
    }
  }
  if (!second) return;
  // H = explicit + M T M^T - O P^T - (O A^T + A O^T) - (O R^T + R O^T)
  //     - (M Tm^T + Tm M^T), M = P + A, P = K o by rows.
  // As E + E^T with E = M (TM/2 - Tm)^T - O (P/2 + A + R)^T (products of
  // nz x g rows through la_multiply_blocked).
  std::vector<double> P(nz * g, 0.0), M(nz * g), TM(nz * g, 0.0), Z1(nz * g), Z2(nz * g), E(nz * nz);
  for (int64_t z = 0; z < nz; ++z) apply_k(K, Om.data() + z * g, P.data() + z * g, 1.0);
  // M is minus the change of S, since dS = -(K dO + dK O).
  for (int64_t k = 0; k < nz * g; ++k) M[k] = P[k] + Am[k];
  const int32_t rows = static_cast<int32_t>(nz), cols = static_cast<int32_t>(g);
  if (g > 0) {
    la_multiply_blocked(M.data(), T.data(), TM.data(), rows, cols, cols, -1, -1, -1, 1.0, 0.0);
    for (int64_t k = 0; k < nz * g; ++k) {
      // M T M^T and O P^T are symmetric and would be doubled by E + E^T, hence their halves. The
      // terms with Tm, Am and Rm stand once in E and get their mirror image from the transpose.
      Z1[k] = 0.5 * TM[k] - Tm[k];
      Z2[k] = 0.5 * P[k] + Am[k] + Rm[k];
    }
    la_multiply_blocked(M.data(), Z1.data(), E.data(), rows, cols, rows, -1, 1, -1, 1.0, 0.0);
    // The final 1.0 keeps the first product in E and adds to it, so this call must come second.
    la_multiply_blocked(Om.data(), Z2.data(), E.data(), rows, cols, rows, -1, 1, -1, -1.0, 1.0);
    for (int64_t a = 0; a < nz; ++a)
      for (int64_t b = 0; b < nz; ++b) Hx[a * nz + b] += E[a * nz + b] + E[b * nz + a];
  }
  // h_qq is packed, so only b <= a is added. The two blocks below count y from 0, and N is added
  // to reach the coordinate and field rows of Hx.
  for (int32_t a = 0; a < n; ++a)
    for (int32_t b = 0; b <= a; ++b) h_qq[mm0_packed_index(a, b)] += Hx[a * nz + b];
  for (int64_t y = 0; y < ny; ++y)
    for (int32_t b = 0; b < n; ++b) h_yq[y * N + b] += Hx[(N + y) * nz + b];
  for (int64_t y = 0; y < ny; ++y)
    for (int64_t z = 0; z < ny; ++z) h_yy[y * ny + z] += Hx[(N + y) * nz + N + z];
}

}  // namespace kelvane
