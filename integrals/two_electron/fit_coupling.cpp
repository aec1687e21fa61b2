// Coulomb coupling of primitive-pair lists with fitting-atom lists, with the
// far-field shortcut through the suffix records.
#include "integrals/two_electron/fit_coupling.h"

#include <cmath>
#include <limits>

#include "integrals/primitives/boys.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/three_centre.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Sums Coulomb interactions between primitive-pair records and the records of one fitting atom.
// The four entry points share one walk, visit_fit_records, which takes each fitting primitive by
// the near formula, switches to a suffix record or ends the visit, builds the table R and hands
// the record to a lambda that gathers or contracts. Boys values, R and accumulators sit in one
// scratch block per call, and the first two are overwritten at each record. Exponents must rise
// along the fitting list, because the first far primitive settles all later ones.
constexpr double kQuarterPi = 0.7853981633974483;
constexpr int kAccumulator = 2300;  // n(22)

// -ln(threshold); a threshold <= 0 keeps every primitive near.
double far_field_cut(double threshold) {
  // A threshold of 1e-10 gives a cut of about 23.03. Infinity makes the near test hold for every
  // finite E R2, so neither the suffix records nor the early return is reached.
  return threshold > 0.0 ? -std::log(threshold) : std::numeric_limits<double>::infinity();
}

// Multipole limit of K sqrt(E) (-2E)^n F_n(E R2): independent of E.
void far_field_values(double* out, double R2, double K, int m) {
  // F_0(x) tends to sqrt(pi / 4x), so the sqrt(E) cancels. With K = 1 and R2 = 4 the values run
  // 0.4431, -0.1108, 0.0831. R2 must be positive.
  out[0] = K * std::sqrt(kQuarterPi / R2);
  for (int k = 0; k < m; ++k) out[k + 1] = -(2 * k + 1) * out[k] / R2;
}

// Visits the fitting records that meet pair record `pair` and calls
// act(record, L) after the Hermite Coulomb table R of order L_P + L has been
// built for the vector from the fitting centre to the pair centre.
template <class Action>
void visit_fit_records(const PrimitivePair& pair, const PrimitivePair* fit, const PrimitivePair* suffix,
                       int fit_count, double omega2, double cut, double* boys, double* R, Action&& act) {
  // Reads the first record before the loop, so callers must rule out an empty fitting list; its
  // centre stands for the whole list.
  const double* A = fit[0].centre;
  const double d[3] = {pair.centre[0] - A[0], pair.centre[1] - A[1], pair.centre[2] - A[2]};
  const double R2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  const double p = pair.exponent_sum;
  const double K = pair.prefactor;
  const int LP = pair.max_order;
  for (int i = 0; i < fit_count; ++i) {
    const double alpha = fit[i].exponent_sum;
    // E grows with alpha at fixed p (p = 2, alpha = 0.5 gives 0.4), so with rising exponents a
    // primitive that fails the near test is followed only by others that fail it.
    const double E = p * alpha / (p + alpha);
    const PrimitivePair* record = &fit[i];
    bool last = false;
    if (omega2 <= 0.0) {
      // R2 = 0 is always near (the multipole limit does not exist there).
      if (E * R2 < cut || !(R2 > 0.0)) {
        prim_boys_function(boys, R2, E, K, LP + record->max_order);
      } else {
        // Suffix entry i stands for primitive i and all later ones. Its max_order may differ from
        // that of fit[i], so the order is taken from the record chosen, here and again for L
        // below.
        record = &suffix[i];
        far_field_values(boys, R2, K, LP + record->max_order);
        last = true;
      }
    } else {
      // Ew stays below both E and omega2 and also rises with alpha. E = 0.4 and omega2 = 0.25 give
      // 0.1 / 0.65 = 0.154.
      const double Ew = E * omega2 / (E + omega2);
      if (!(Ew * R2 < cut)) return;
      prim_boys_function_attenuated(boys, R2, E, omega2, K, -K, LP + record->max_order);
    }
    const int L = record->max_order;
    // R holds the table of this record only, so act has to finish with it before the walk moves
    // on.
    prim_hermite_coulomb_table(R, boys, d, LP + L);
    act(*record, L);
    if (last) return;
  }
}

// The one pool block of a call: Boys values, R, then `extra` accumulator doubles.
struct CouplingScratch {
  const int32_t* index;
  // Owns the pool block; R and extra point into it. Members are initialised in declaration order,
  // so boys must stay declared before both. R starts 41 doubles in, which leaves room for Boys
  // orders 0 to 40.
  double* boys;
  double* R;
  double* extra;
  double cut;
  CouplingScratch(int64_t extra_doubles, double threshold)
      : index(eri_hermite_index_list()),
        boys(mem_take<double>(kEriBoysAndTable + extra_doubles)),
        R(boys + 41),
        extra(boys + kEriBoysAndTable),
        cut(far_field_cut(threshold)) {}
  ~CouplingScratch() { mem_release(boys); }
  // A copy would release the same block twice.
  CouplingScratch(const CouplingScratch&) = delete;
  CouplingScratch& operator=(const CouplingScratch&) = delete;
};

}  // namespace

void eri_fit_to_pairs(PrimitivePair* pairs, PrimitivePair* fit, PrimitivePair* suffix, int32_t pair_count,
                      int32_t fit_count, int32_t sets, int32_t zero_flag, double omega2, double threshold) {
  if (pair_count <= 0) return;
  CouplingScratch w(0, threshold);
  const int32_t* index = w.index;
  for (int32_t r = 0; r < pair_count; ++r) {
    PrimitivePair& pair = pairs[r];
    const int nP = prim_hermite_length(pair.max_order);
    // Clearing comes before the test on fit_count, so an empty fitting list still leaves zeros.
    // Without the flag the potentials add to what second_area holds.
    if (zero_flag != 0) vec_fill(pair.second_area, 0.0, static_cast<int64_t>(sets) * nP);
    if (fit_count <= 0) continue;
    visit_fit_records(pair, fit, suffix, fit_count, omega2, w.cut, w.boys, w.R, [&](const PrimitivePair& rec, int L) {
      const int nF = prim_hermite_length(L);
      for (int s = 0; s < sets; ++s) {
        double* F = rec.first_area + static_cast<int64_t>(s) * nF;
        // The signs are changed in the fitting record's own storage and the second call undoes it.
        // Leaving out either call would spoil the density for the next pair record.
        prim_hermite_parity_flip(F, L);
        prim_gather_combine(pair.second_area + static_cast<int64_t>(s) * nP, w.R, F, index, nP, nF);
        prim_hermite_parity_flip(F, L);
      }
    });
  }
}

void eri_pairs_to_fit(PrimitivePair* fit, PrimitivePair* suffix, const PrimitivePair* pairs, int32_t fit_count,
                      int32_t pair_count, int32_t sets, double omega2, double threshold) {
  if (pair_count <= 0 || fit_count <= 0) return;
  CouplingScratch w(0, threshold);
  const int32_t* index = w.index;
  for (int32_t r = 0; r < pair_count; ++r) {
    const PrimitivePair& pair = pairs[r];
    const int nP = prim_hermite_length(pair.max_order);
    visit_fit_records(pair, fit, suffix, fit_count, omega2, w.cut, w.boys, w.R, [&](const PrimitivePair& rec, int L) {
      const int nF = prim_hermite_length(L);
      for (int s = 0; s < sets; ++s) {
        // A far pair adds to the second_area of the suffix record, not to those of the primitives
        // it replaces. Nothing is cleared here, so both lists must start from defined values.
        double* W = rec.second_area + static_cast<int64_t>(s) * nF;
        // W already holds earlier sums, so it is flipped before and after the gather. For an entry
        // that changes sign, 5 with a contribution of 2 goes -5, -3, 3, which is 5 - 2; entries
        // that keep their sign just add.
        prim_hermite_parity_flip(W, L);
        prim_gather_combine(W, w.R, pair.first_area + static_cast<int64_t>(s) * nP, index, nF, nP);
        prim_hermite_parity_flip(W, L);
      }
    });
  }
}

void eri_fit_centre_gradient(PrimitivePair* fit, PrimitivePair* suffix, const PrimitivePair* pairs, double* out,
                             int32_t fit_count, int32_t pair_count, int32_t sets, int32_t components, double omega2,
                             double threshold) {
  // Comes before the early return, so empty lists give a zero gradient.
  vec_fill(out, 0.0, components);
  if (pair_count <= 0 || fit_count <= 0) return;
  CouplingScratch w(kAccumulator, threshold);
  const int32_t* index = w.index;
  double* acc = w.extra;
  for (int32_t r = 0; r < pair_count; ++r) {
    const PrimitivePair& pair = pairs[r];
    const int nP = prim_hermite_length(pair.max_order);
    visit_fit_records(pair, fit, suffix, fit_count, omega2, w.cut, w.boys, w.R, [&](const PrimitivePair& rec, int L) {
      const int nF = prim_hermite_length(L);
      const HermiteDotKernel dot = prim_hermite_dot_kernels[L];
      for (int s = 0; s < sets; ++s) {
        const double* F = rec.first_area + static_cast<int64_t>(s) * nF;
        for (int c = 0; c < components; ++c) {
          // The gather adds to its target, so each component needs a cleared accumulator.
          vec_fill(acc, 0.0, nF);
          // With 3 components, set 1 and c = 2 read density vector 5.
          const double* D = pair.first_area + (static_cast<int64_t>(s) * components + c) * nP;
          prim_gather_combine(acc, w.R, D, index, nF, nP);
          // Flipping the private accumulator gives the same scalar product as flipping F, and
          // leaves the fitting record untouched.
          prim_hermite_parity_flip(acc, L);
          out[c] += dot(acc, F);
        }
      }
    });
  }
}

void eri_pairs_to_fit_deriv(PrimitivePair* fit, PrimitivePair* suffix, const PrimitivePair* pairs,
                            int32_t fit_count, int32_t pair_count, int32_t sets, int32_t slot_a, int32_t slot_b,
                            int32_t slot_f, int32_t slots, double threshold) {
  if (pair_count <= 0 || fit_count <= 0) return;
  CouplingScratch w(6 * kAccumulator, threshold);
  const int32_t* index = w.index;
  double* X = w.extra;
  for (int32_t r = 0; r < pair_count; ++r) {
    const PrimitivePair& pair = pairs[r];
    const int nP = prim_hermite_length(pair.max_order);
    // omega2 = 0 selects the plain operator branch, the one that can use suffix records.
    visit_fit_records(pair, fit, suffix, fit_count, 0.0, w.cut, w.boys, w.R, [&](const PrimitivePair& rec, int L) {
      const int64_t nF = prim_hermite_length(L);
      for (int s = 0; s < sets; ++s) {
        // The six vectors are packed nF apart, so X has room as long as nF does not exceed
        // kAccumulator.
        vec_fill(X, 0.0, 6 * nF);
        for (int c = 0; c < 6; ++c) {
          const double* D = pair.first_area + (6 * static_cast<int64_t>(s) + c) * nP;
          prim_gather_combine(X + c * nF, w.R, D, index, static_cast<int>(nF), nP);
          prim_hermite_parity_flip(X + c * nF, L);
        }
        double* W = rec.second_area + static_cast<int64_t>(s) * slots * nF;
        // The slot updates read X and only add to W, so slot ranges that coincide simply
        // accumulate.
        for (int k = 0; k < 3; ++k) vec_axpy(W + (slot_a + k) * nF, X + k * nF, 1.0, nF);
        for (int k = 0; k < 3; ++k) vec_axpy(W + (slot_b + k) * nF, X + (3 + k) * nF, 1.0, nF);
        for (int k = 0; k < 3; ++k) {
          // Hides the scratch object of the same name, so w.R cannot be reached inside this loop.
          // The subtraction follows from translation: moving all three centres together changes
          // nothing, so the fitting-centre derivative is minus the sum of the other two.
          double* w = W + (slot_f + k) * nF;
          const double* x0 = X + k * nF;
          const double* x1 = X + (3 + k) * nF;
          for (int64_t m = 0; m < nF; ++m) w[m] -= x0[m] + x1[m];
        }
      }
    });
  }
}

}  // namespace kelvane
