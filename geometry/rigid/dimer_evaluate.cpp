// Energy, gradient and Hessian of a rigid dimer with respect to the
// rigid-body coordinates of molecule 2, and the same for the rigid-force
// objective F = |P g|^2 / 2 (P the twelve rigid-motion vectors of the two
// molecules): the geometry of every trial point goes to the energy engine
// through the record "Molecule", and the chain rule turns the Cartesian
// derivatives into derivatives in the rigid-body coordinates.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "geometry/rigid/dimer.h"
#include "linalg/print.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Three translations and three orientation coordinates at most; the packed Hessians of size 21 in
// the derivative check are 6 * 7 / 2.
constexpr int32_t kMaxCoords = 6;

double dot(const double* a, const double* b, int64_t n) {
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}

// y = H x for a packed symmetric H of order n.
void packed_times(double* y, const double* H, const double* x, int64_t n) {
  for (int64_t i = 0; i < n; ++i) y[i] = 0.0;
  // Each stored off-diagonal element serves twice, once for its row and once for its column, so y
  // must not overlap x. With H = {2, 1, 3} and x = (1, 1), row 0 gives y[0] = 2 and row 1 raises
  // it to 3 and sets y[1] = 4.
  for (int64_t i = 0; i < n; ++i) {
    const double* row = H + i * (i + 1) / 2;
    double s = 0.0;
    const double xi = x[i];
    for (int64_t j = 0; j < i; ++j) {
      s += row[j] * x[j];
      y[j] += row[j] * xi;
    }
    y[i] += s + row[i] * xi;
  }
}

int32_t broadcast_int(int32_t value) {
  msg_transfer(&value, 1, 1, 0, 'b');
  return value;
}

// The arrays of one trial point, in one pool block (master only).
struct Trial {
  // build_trial runs on the master, so elsewhere the sizes stay 0 and the pointers null. Code that
  // uses them must sit behind the master test.
  int32_t N = 0, h = 0, pairs = 0;
  int64_t n3 = 0;
  double* block = nullptr;
  double *J = nullptr, *J2 = nullptr, *P = nullptr, *D1 = nullptr, *D2 = nullptr;
  double *g = nullptr, *gp = nullptr, *X = nullptr, *d = nullptr, *work = nullptr;
  double *Hc = nullptr, *Hc2 = nullptr, *HJ = nullptr;
  double y[12] = {};
};

// Builds the trial geometry of theta into the image; false when two atoms are
// not farther apart than `rejection` (then nothing is kept or written).
bool build_trial(Trial* t, Molecule* mol, const double* theta, const double* basis, const double* body,
                 int32_t N1, int32_t N2, int32_t nt, int32_t nr, bool second, double rejection) {
  t->N = N1 + N2;
  t->h = nt + nr;
  t->pairs = t->h * (t->h + 1) / 2;
  t->n3 = 3 * static_cast<int64_t>(t->N);
  const int64_t n3 = t->n3;
  // This count has to match the pointer walk below; the final 5 are g, gp, X, d and work. With h =
  // 6 and second derivatives, 6 + 27 + 12 + 18 + 63 + 5 = 131 rows.
  const int64_t rows = t->h + (second ? t->pairs + t->h : 0) + 12 + 3 * t->h + (second ? 3 * t->pairs : 0) + 5;
  const int64_t packed = second ? 2 * (n3 * (n3 + 1) / 2) : 0;
  t->block = mem_take<double>(rows * n3 + packed);
  // Entries that the placement leaves unwritten must count as 0 in the dot products, which run
  // over all 3N columns.
  std::memset(t->block, 0, sizeof(double) * (rows * n3 + packed));
  double* p = t->block;
  t->J = p, p += t->h * n3;
  if (second) t->J2 = p, p += t->pairs * n3, t->HJ = p, p += t->h * n3;
  t->P = p, p += 12 * n3;
  t->D1 = p, p += 3 * t->h * n3;
  if (second) t->D2 = p, p += 3 * t->pairs * n3;
  t->g = p, p += n3;
  t->gp = p, p += n3;
  t->X = p, p += n3;
  t->d = p, p += n3;
  t->work = p, p += n3;
  if (second) {
    t->Hc = p, p += n3 * (n3 + 1) / 2;
    t->Hc2 = p;
  }
  // Molecule 1 is placed without theta, so it has no derivatives. The rows of P end up as
  // translations of molecule 1 (0-2) and 2 (3-5), then rotations of molecule 1 (6-8) and 2 (9-11).
  rig_place_body(mol->xyz, nullptr, nullptr, t->P, t->P + 6 * n3, nullptr, nullptr, body, nullptr, nullptr, nt, nr,
                 N1, 0, t->N);
  rig_place_body(mol->xyz, t->J, t->J2, t->P + 3 * n3, t->P + 9 * n3, t->D1, t->D2, body + 3 * N1, basis, theta,
                 nt, nr, N2, N1, t->N);
  // All pairs count, those within one molecule too, and a distance equal to the limit is refused.
  // mol->xyz already holds the refused geometry here; the record is what stays unchanged.
  if (!(rejection < rig_min_distance(mol->xyz, t->N))) {
    mem_release(t->block);
    t->block = nullptr;
    return false;
  }
  mol_write("Molecule", mol);
  return true;
}

// y = P g and the rigid part gp = P^T y of the gradient (g itself when the
// projection is off).
void project(Trial* t, int32_t projection) {
  const int64_t n3 = t->n3;
  if (!projection) {
    std::memcpy(t->gp, t->g, sizeof(double) * n3);
    return;
  }
  for (int32_t m = 0; m < 12; ++m) t->y[m] = dot(t->P + m * n3, t->g, n3);
  for (int64_t c = 0; c < n3; ++c) t->gp[c] = 0.0;
  for (int32_t m = 0; m < 12; ++m)
    for (int64_t c = 0; c < n3; ++c) t->gp[c] += t->P[m * n3 + c] * t->y[m];
}

// sum_r (D1_{3k+r} . v) y_{9+r}: the change of molecule 2's rotation vectors.
double rotation_term(const Trial& t, const double* v, int32_t k) {
  double s = 0.0;
  // Rows 9 to 11 are the ones that depend on theta: translation vectors are constant and molecule
  // 1 does not move.
  for (int32_t r = 0; r < 3; ++r) s += dot(t.D1 + (3 * k + r) * t.n3, v, t.n3) * t.y[9 + r];
  return s;
}

double max_abs(const double* v, int64_t n) {
  double m = 0.0;
  for (int64_t i = 0; i < n; ++i) m = std::fmax(m, std::fabs(v[i]));
  return m;
}

// The directional finite difference along the rigid gradient: all nodes
// follow the master's decision `need`; when it is taken the image is
// evaluated at X +- step gp/|gp| (X its coordinates, which it gets back) and
// plus gets (plus - minus) |gp| / (2 step) over `length` values of the
// result (the gradient, or the packed Hessian at level 2). Not taken: the
// storage is released and the result is false.
bool directional_difference(Trial* t, Molecule* mol, int32_t need, double step, int32_t level, double* plus,
                            double* minus, RigEvaluate evaluate) {
  const bool master = run_state.master != 0;
  // Ownership of the block splits here: released at once when no difference is taken, left to the
  // caller when one is. The sizes behind length are real on the master alone, where it is used.
  if (!broadcast_int(need)) {
    if (master) mem_release(t->block);
    return false;
  }
  const char* record = level == 2 ? "Hessian" : "Gradient";
  const int64_t length = level == 2 ? t->n3 * (t->n3 + 1) / 2 : t->n3;
  double norm = 0.0;
  if (master) {
    norm = std::sqrt(dot(t->gp, t->gp, t->n3));
    std::memcpy(t->X, mol->xyz, sizeof(double) * t->n3);
  }
  for (int32_t side = 0; side < 2; ++side) {
    if (master) {
      // With a positive threshold norm is not zero, since the master asks for a difference when
      // some |gp| entry reaches that threshold. The whole displacement vector then has length
      // step.
      const double f = (side == 0 ? step : -step) / norm;
      for (int64_t c = 0; c < t->n3; ++c) mol->xyz[c] = t->X[c] + f * t->gp[c];
      mol_write("Molecule", mol);
    }
    evaluate(level);
    if (master) rec_read(record, 0, side == 0 ? plus : minus, 8 * length);
  }
  if (master) {
    std::memcpy(mol->xyz, t->X, sizeof(double) * t->n3);
    // Multiplying by the norm turns the derivative along the unit vector into one along gp itself,
    // that is, the Hessian (level 1) or the third-derivative tensor (level 2) applied to gp. For a
    // norm of 0.02 and a step of 0.01 the factor is 1.
    for (int64_t c = 0; c < length; ++c) plus[c] = (plus[c] - minus[c]) * norm / (2.0 * step);
  }
  return true;
}

}  // namespace

double rig_min_distance(const double* xyz, int32_t n) {
  if (n <= 1) return 0.0;
  double best = INFINITY;
  for (int32_t i = 1; i < n; ++i)
    for (int32_t j = 0; j < i; ++j) {
      const double dx = xyz[3 * i] - xyz[3 * j], dy = xyz[3 * i + 1] - xyz[3 * j + 1],
                   dz = xyz[3 * i + 2] - xyz[3 * j + 2];
      best = std::fmin(best, dx * dx + dy * dy + dz * dz);
    }
  return std::sqrt(best);
}

int32_t rig_dimer_gradient(double* E, double* G, double* F, double* FG, const double* theta, const double* basis,
                           const double* body, Molecule* mol, int32_t N1, int32_t N2, int32_t nt, int32_t nr,
                           int32_t projection, double threshold, double step, double rejection,
                           RigEvaluate evaluate) {
  const bool master = run_state.master != 0;
  Trial t;
  // -1 is a refused geometry, 0 asks for the energy, 1 for the gradient too. The broadcast makes
  // all processes call the engine, or leave, together.
  int32_t mode = 0;
  if (master) {
    if (!build_trial(&t, mol, theta, basis, body, N1, N2, nt, nr, false, rejection))
      mode = -1;
    else
      mode = (G || F || FG) ? 1 : 0;
  }
  mode = broadcast_int(mode);
  // build_trial has already released the block on this path.
  if (mode < 0) return -1;
  evaluate(mode);
  int32_t need = 0;
  if (master) {
    rec_read("Energy", 0, E, 8);
    if (mode >= 1) {
      rec_read("Gradient", 0, t.g, 8 * t.n3);
      project(&t, projection);
      for (int32_t k = 0; k < t.h; ++k)
        if (G) G[k] = dot(t.J + k * t.n3, t.g, t.n3);
      if (F) *F = projection ? 0.5 * dot(t.y, t.y, 12) : 0.5 * dot(t.g, t.g, t.n3);
    }
    // FG needs the Hessian times gp, which costs two more gradient evaluations. With gp below the
    // threshold in each entry FG is set to zero instead.
    need = FG != nullptr && !(max_abs(t.gp, t.n3) < threshold) ? 1 : 0;
    if (FG && !need)
      for (int32_t k = 0; k < t.h; ++k) FG[k] = 0.0;
  }
  if (!directional_difference(&t, mol, need, step, 1, t.d, t.work, evaluate)) return 0;
  if (master) {
    // dF/dtheta_k is the sum over m of y_m dy_m/dtheta_k: the change of g gives J_k . (H gp), the
    // turning of the rotation vectors gives the second term.
    for (int32_t k = 0; k < t.h; ++k)
      FG[k] = dot(t.J + k * t.n3, t.d, t.n3) + (projection ? rotation_term(t, t.g, k) : 0.0);
    mem_release(t.block);
  }
  return 1;
}

int32_t rig_dimer_hessian_analytic(double* E, double* G, double* H, double* F, double* FG, double* FH,
                                   const double* theta, const double* basis, const double* body, Molecule* mol,
                                   int32_t N1, int32_t N2, int32_t nt, int32_t nr, int32_t projection,
                                   double threshold, double step, double rejection, RigEvaluate evaluate) {
  const bool master = run_state.master != 0;
  Trial t;
  int32_t mode = 0;
  if (master) {
    if (!build_trial(&t, mol, theta, basis, body, N1, N2, nt, nr, true, rejection))
      mode = -1;
    else
      mode = (H || FG || FH) ? 2 : ((G || F) ? 1 : 0);
  }
  mode = broadcast_int(mode);
  if (mode < 0) return -1;
  evaluate(mode);
  const int32_t h = nt + nr;
  double* HJ = t.HJ;  // HJ_k = Hc J_k, h rows of 3N
  int32_t need = 0;
  if (master) {
    const int64_t n3 = t.n3;
    rec_read("Energy", 0, E, 8);
    if (mode >= 1) {
      rec_read("Gradient", 0, t.g, 8 * n3);
      project(&t, projection);
      for (int32_t k = 0; k < h; ++k)
        if (G) G[k] = dot(t.J + k * n3, t.g, n3);
      if (F) *F = projection ? 0.5 * dot(t.y, t.y, 12) : 0.5 * dot(t.g, t.g, n3);
    }
    if (mode == 2) {
      rec_read("Hessian", 0, t.Hc, 8 * (n3 * (n3 + 1) / 2));
      for (int32_t k = 0; k < h; ++k) packed_times(HJ + k * n3, t.Hc, t.J + k * n3, n3);
      double* Hg = t.d;
      packed_times(Hg, t.Hc, t.gp, n3);
      for (int32_t k = 0; k < h; ++k)
        for (int32_t l = 0; l <= k; ++l) {
          const int32_t pair = k * (k + 1) / 2 + l;
          // The J2 term is the curvature of the rigid rotation: atoms move on arcs, so a nonzero
          // gradient adds to H even where Hc is zero.
          if (H) H[pair] = dot(t.J + k * n3, HJ + l * n3, n3) + dot(t.J2 + pair * n3, t.g, n3);
        }
      for (int32_t k = 0; k < h; ++k)
        if (FG) FG[k] = dot(t.J + k * n3, Hg, n3) + (projection ? rotation_term(t, t.g, k) : 0.0);
      if (FH) {
        // Z[k][m] is dy_m/dtheta_k: the force change seen by fixed vector m, plus, for m from 9,
        // the turning of the vector itself. For k = 1 and m = 10 that is row 4 of D1.
        double Z[kMaxCoords][12] = {};
        if (projection)
          for (int32_t k = 0; k < h; ++k)
            for (int32_t m = 0; m < 12; ++m)
              Z[k][m] = dot(t.P + m * n3, HJ + k * n3, n3) +
                        (m >= 9 ? dot(t.D1 + (3 * k + m - 9) * n3, t.g, n3) : 0.0);
        for (int32_t k = 0; k < h; ++k)
          for (int32_t l = 0; l <= k; ++l) {
            const int32_t pair = k * (k + 1) / 2 + l;
            // FH is the sum of Z_k Z_l and of y_m times the second derivative of y_m. This line
            // has the J2 part of the latter, the lines below the mixed and D2 parts; the part with
            // third derivatives of the energy follows by difference.
            double v = dot(t.J2 + pair * n3, Hg, n3);
            if (projection) {
              for (int32_t m = 0; m < 12; ++m) v += Z[k][m] * Z[l][m];
              v += rotation_term(t, HJ + k * n3, l) + rotation_term(t, HJ + l * n3, k);
              for (int32_t r = 0; r < 3; ++r) v += dot(t.D2 + (3 * pair + r) * n3, t.g, n3) * t.y[9 + r];
            } else {
              v += dot(HJ + k * n3, HJ + l * n3, n3);
            }
            FH[pair] = v;
          }
      }
      // The third-derivative part is proportional to gp, so it is dropped once gp is negligible.
      need = FH != nullptr && !(max_abs(t.gp, n3) < threshold) ? 1 : 0;
    }
  }
  // Hc serves as the buffer for the minus side and is overwritten, so all that needs it must be
  // done by now.
  if (!directional_difference(&t, mol, need, step, 2, t.Hc2, t.Hc, evaluate)) return 0;
  if (master) {
    const int64_t n3 = t.n3;
    for (int32_t l = 0; l < h; ++l) {
      // HJ is reused for the contracted third derivatives times J_l; the products are added to the
      // FH values already formed.
      packed_times(HJ + l * n3, t.Hc2, t.J + l * n3, n3);
      for (int32_t k = l; k < h; ++k) FH[k * (k + 1) / 2 + l] += dot(t.J + k * n3, HJ + l * n3, n3);
    }
    mem_release(t.block);
  }
  return 1;
}

int32_t rig_dimer_hessian_numeric(double* E, double* G, double* H, double* F, double* FG, double* FH,
                                  double* theta, const double* basis, const double* body, Molecule* mol,
                                  int32_t N1, int32_t N2, int32_t nt, int32_t nr, int32_t projection,
                                  double threshold, double step, double pstep, double rejection,
                                  RigEvaluate evaluate) {
  const bool master = run_state.master != 0;
  const int32_t h = nt + nr;
  double Gc[kMaxCoords], FGc[kMaxCoords];
  const int32_t central = rig_dimer_gradient(E, Gc, F, FG ? FGc : nullptr, theta, basis, body, mol, N1, N2, nt,
                                             nr, projection, threshold, step, rejection, evaluate);
  if (central < 0) return central;
  if (master) {
    if (G) std::memcpy(G, Gc, sizeof(double) * h);
    if (FG) std::memcpy(FG, FGc, sizeof(double) * h);
  }
  // FH comes from differences of FG, so it needs the central point to have taken its directional
  // difference, which in turn requires FG to be asked for.
  const bool carry = FH != nullptr && central == 1;
  const int32_t more = broadcast_int((H != nullptr || carry) ? 1 : 0);
  if (!more) return central;
  double A[kMaxCoords][kMaxCoords] = {}, B[kMaxCoords][kMaxCoords] = {};
  // Central differences take 2h more geometries. With h = 6 and carry that is 13 points in all, at
  // up to three engine calls each.
  for (int32_t k = 0; k < h; ++k) {
    double e, Gp[kMaxCoords], Gm[kMaxCoords], FGp[kMaxCoords] = {}, FGm[kMaxCoords] = {};
    const double v = theta[k];
    theta[k] = v + pstep;
    const int32_t rp = rig_dimer_gradient(&e, Gp, nullptr, carry ? FGp : nullptr, theta, basis, body, mol, N1, N2,
                                          nt, nr, projection, threshold, step, rejection, evaluate);
    theta[k] = v - pstep;
    const int32_t rm = rp < 0 ? rp
                              : rig_dimer_gradient(&e, Gm, nullptr, carry ? FGm : nullptr, theta, basis, body, mol,
                                                   N1, N2, nt, nr, projection, threshold, step, rejection, evaluate);
    // Restored from the saved value, since adding and subtracting pstep may not round back, and
    // before the return so that theta survives a refusal.
    theta[k] = v;
    // A displaced point that is rejected leaves no gradient to difference:
    // the whole evaluation counts as rejected.
    if (rp < 0 || rm < 0) return -1;
    for (int32_t l = 0; l < h; ++l) {
      A[k][l] = (Gp[l] - Gm[l]) / (2.0 * pstep);
      B[k][l] = (FGp[l] - FGm[l]) / (2.0 * pstep);
    }
  }
  if (master) {
    for (int32_t k = 0; k < h; ++k)
      for (int32_t l = 0; l <= k; ++l) {
        const int32_t pair = k * (k + 1) / 2 + l;
        // A[k][l] and A[l][k] differ by difference error; 1.02 and 0.98 are stored as 1.00.
        if (H) H[pair] = 0.5 * (A[k][l] + A[l][k]);
        if (FH) FH[pair] = carry ? 0.5 * (B[k][l] + B[l][k]) : 0.0;
      }
  }
  return 1;
}

int32_t rig_dimer_evaluate(double* E, double* G, double* H, double* F, double* FG, double* FH, double* theta,
                           const double* basis, const double* body, const double* steps, Molecule* mol, int32_t N1,
                           int32_t N2, int32_t nt, int32_t nr, int32_t analytic, RigEvaluate evaluate) {
  const double step = steps != nullptr ? steps[0] : 0.0;
  const double pstep = steps != nullptr ? steps[1] : 0.0;
  // Fixed choices for both variants: projection on, 1e-10 as the limit below which gp counts as
  // zero, and refusal at 1.0 or less between two atoms.
  if (analytic)
    return rig_dimer_hessian_analytic(E, G, H, F, FG, FH, theta, basis, body, mol, N1, N2, nt, nr, 1, 1e-10, step,
                                      1.0, evaluate);
  return rig_dimer_hessian_numeric(E, G, H, F, FG, FH, theta, basis, body, mol, N1, N2, nt, nr, 1, 1e-10, step,
                                   pstep, 1.0, evaluate);
}

double rig_dimer_check_derivatives(double* theta, const double* basis, const double* body, const double* steps,
                                   Molecule* mol, int32_t N1, int32_t N2, int32_t nt, int32_t nr, int32_t analytic,
                                   int32_t which, RigEvaluate evaluate) {
  const int32_t h = nt + nr;
  double E, F, G[kMaxCoords], H[21], FG[kMaxCoords], FH[21];
  if (rig_dimer_evaluate(&E, G, H, &F, FG, FH, theta, basis, body, steps, mol, N1, N2, nt, nr, analytic,
                         evaluate) < 0)
    return -1.0;
  const double* d1 = which == 0 ? G : FG;
  const double* d2 = which == 0 ? H : FH;
  const double e = 1e-5;
  double worst = 0.0;
  for (int32_t k = 0; k < h; ++k) {
    double Ep, Em, Fp, Fm, Gp[kMaxCoords], Gm[kMaxCoords], FGp[kMaxCoords], FGm[kMaxCoords];
    const double v = theta[k];
    theta[k] = v + e;
    rig_dimer_evaluate(&Ep, Gp, nullptr, &Fp, FGp, nullptr, theta, basis, body, steps, mol, N1, N2, nt, nr, analytic,
                       evaluate);
    theta[k] = v - e;
    rig_dimer_evaluate(&Em, Gm, nullptr, &Fm, FGm, nullptr, theta, basis, body, steps, mol, N1, N2, nt, nr, analytic,
                       evaluate);
    theta[k] = v;
    // The others had to join the evaluations but hold no results, so they skip the comparison and
    // return 0 from a completed check.
    if (!run_state.master) continue;
    const double numeric = which == 0 ? (Ep - Em) * 0.5 / e : (Fp - Fm) * 0.5 / e;
    std::printf("g(%d)=%13.10lf %13.10lf\n", k, d1[k], numeric - d1[k]);
    double column[kMaxCoords], diff[kMaxCoords], largest = 0.0;
    for (int32_t l = 0; l < h; ++l) {
      // The packed triangle holds k >= l, so the indices swap otherwise: k = 1, l = 3 reads 3 * 4
      // / 2 + 1 = 7.
      column[l] = d2[k >= l ? k * (k + 1) / 2 + l : l * (l + 1) / 2 + k];
      const double n = which == 0 ? (Gp[l] - Gm[l]) * 0.5 / e : (FGp[l] - FGm[l]) * 0.5 / e;
      diff[l] = n - column[l];
      largest = std::fmax(largest, std::fabs(diff[l]));
    }
    std::printf("h:");
    vec_print_matrix(column, 1, h, 0);
    std::printf("h1");
    vec_print_matrix(diff, 1, h, 0);
    std::printf("max=%5.0e\n", largest);
    worst = std::fmax(worst, std::fmax(largest, std::fabs(numeric - d1[k])));
  }
  return worst;
}

}  // namespace kelvane
