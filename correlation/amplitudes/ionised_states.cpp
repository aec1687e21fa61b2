// States with one electron removed: the CISDI Davidson iteration and the
// CCSDI Rayleigh-quotient iteration over the ionised-state sigma builders.
#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/amplitudes/series.h"
#include "correlation/residuals/residuals.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/printing.h"
#include "correlation/tensor/records.h"
#include "linalg/eigen.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// A set of ionised-state vectors: one-hole and two-hole-one-particle
// records with the same slots.
struct IonSet {
  // One number per occupied orbital, No to a slot.
  const char* o;
  // Nv x No x No numbers to a slot.
  const char* voo;
};

// The vector operations both iterations share. Each one treats the one-hole and
// two-hole-one-particle records as the two parts of a single vector, so they must always be given
// slots that belong together.
struct Ion {
  int32_t No, Nv;

  void declare(const IonSet& x, int32_t slots) const {
    ten_size_record(x.o, No, 1, 0, 0, slots);
    ten_size_record(x.voo, Nv, No, 1, No, slots);
  }
  // (x[xs], y[ys]) on the master.
  double dot(const IonSet& x, int32_t xs, const IonSet& y, int32_t ys) const {
    // Both parts go into the same sum, so it must start at zero.
    double out = 0.0;
    ten_add_dot_replicated_slots(x.o, y.o, &out, xs, ys, 1, No);
    ten_dot_voo_slots(x.voo, y.voo, &out, xs, ys, 1, No, Nv);
    return out;
  }
  // z[zs] := beta z[zs] + sum_k c[k] y[yf + k].
  void combine(const IonSet& z, int32_t zs, const IonSet& y, int32_t yf, const double* c, int32_t n,
               double beta) const {
    ten_combine_replicated_slots(z.o, y.o, c, beta, zs, yf, n, No, 1);
    ten_combine_voo_slots(z.voo, y.voo, c, beta, zs, yf, n, No, Nv);
  }
  // z := beta z - scale g / D0 with D0 = -e_i and e_a - e_j - e_i.
  void precondition(const IonSet& z, const IonSet& g, const char* eo, const char* ev, double beta,
                    double scale) const {
    ten_apply_diagonal_vector(z.o, g.o, eo, beta, scale, No, -1);
    ten_apply_denominator_voo(z.voo, g.voo, eo, ev, beta, scale, No, Nv, -1);
  }
  // An empty sum with beta 0, so z stands in for the unused source and no coefficients are needed.
  void zero(const IonSet& z, int32_t slot) const { combine(z, slot, z, 0, nullptr, 0, 0.0); }
  // The one-hole unit vector of orbital i in slot `slot`.
  void unit(const IonSet& z, int32_t slot, int32_t i) const {
    // Every node takes part in the clearing; only the single element is left to the master.
    zero(z, slot);
    if (run_state.master) {
      const double one = 1.0;
      // The offset is in bytes: with No = 5, slot 2 and i = 4 it is 8 * (2 * 5 + 4) = 112.
      rec_write(z.o, 8 * (int64_t{slot} * No + i), &one, 8);
    }
  }
};

// Scalar products are good on the master only, so a branch that depends on one must take the
// master's answer, or the nodes would part ways in the calls that follow.
int32_t broadcast_flag(bool flag) {
  int32_t f = flag ? 1 : 0;
  msg_transfer(&f, 1, 1, 0, 'b');
  return f;
}

}  // namespace

// Finds the lowest nroots states together in a growing orthonormal basis X, with Y holding the
// sigma vector of each X. x_o and x_voo serve as the work vector throughout and end up holding
// state `root` (counted from 0); `energy` is set on the master only.
void cc_iterate_cisdi(const char* eo, const char* ev, const char* F, const char* Roooo, const char* Wvooo,
                      const char* K, const char* J, const char* x_o, const char* x_voo, double reference,
                      double* energy, int32_t No, int32_t Nv, int32_t root, int32_t nroots, int32_t iterations,
                      double threshold) {
  const Ion ion{No, Nv};
  // Room for the start vectors and up to nroots new ones per iteration; the basis is never
  // collapsed.
  const int32_t M = (iterations + 1) * nroots;
  const IonSet X{"ci.Xo", "ci.Xvoo"}, Y{"ci.Yo", "ci.Yvoo"}, G{"ci.Go", "ci.Gvoo"}, x{x_o, x_voo};
  ion.declare(X, M);
  ion.declare(Y, M);
  ion.declare(G, 1);
  // The start vectors are holes in the highest orbitals, No - 1 downwards, orthonormal from the
  // outset. This needs nroots <= No.
  for (int32_t k = 0; k < nroots; ++k) ion.unit(X, k, No - 1 - k);
  std::vector<double> H(int64_t{M} * M, 0.0), A, V(int64_t{M} * M), w(M), g(nroots), q(M);
  int32_t c = nroots, first = 0, count = 0;
  while (true) {
    // Sigma vectors of earlier passes stay valid in Y, so only slots first to c - 1 are built.
    for (int32_t u = first; u < c; ++u) {
      ion.combine(x, 0, X, u, std::vector<double>{1.0}.data(), 1, 0.0);
      cc_residual_cisdi(eo, ev, F, Roooo, Wvooo, K, J, x.o, x.voo, G.o, G.voo, No, Nv);
      ion.combine(Y, u, G, 0, std::vector<double>{1.0}.data(), 1, 0.0);
      // H has the fixed stride M, so its old elements keep their places as the basis grows; only
      // the rows of new vectors are filled in.
      for (int32_t k = 0; k <= u; ++k) H[int64_t{u} * M + k] = H[int64_t{k} * M + u] = ion.dot(X, k, Y, u);
    }
    if (run_state.master) {
      // Packed lower triangle: element (2, 1) lands at 2 * 3 / 2 + 1 = 4.
      A.assign(int64_t{c} * (c + 1) / 2, 0.0);
      for (int32_t i = 0; i < c; ++i)
        for (int32_t j = 0; j <= i; ++j) A[int64_t{i} * (i + 1) / 2 + j] = 0.5 * (H[int64_t{i} * M + j] + H[int64_t{j} * M + i]);
      la_jacobi_eigen(A.data(), V.data(), w.data(), c, 0);
    }
    // V is packed with stride c, not M: vector r starts at r * c.
    msg_transfer(V.data(), int64_t{c} * c, 2, 0, 'b');
    msg_transfer(w.data(), c, 2, 0, 'b');
    // c must stay fixed while roots are treated, since V and Y cover just the first c vectors;
    // `added` counts the basis including this pass's additions.
    int32_t added = c;
    for (int32_t r = 0; r < nroots; ++r) {
      const double* v = V.data() + int64_t{r} * c;
      ion.combine(x, 0, X, 0, v, c, 0.0);
      // The same weights applied to Y give the sigma vector of x without another builder call.
      ion.combine(G, 0, Y, 0, v, c, 0.0);
      const double minus = -w[r];
      ion.combine(G, 0, x, 0, &minus, 1, 1.0);
      g[r] = std::sqrt(std::fabs(ion.dot(G, 0, G, 0)));
      if (broadcast_flag(threshold >= g[r]) != 0) continue;
      // Matters for iterations = 0, where M = nroots leaves no free slot; otherwise the exit test
      // below keeps nroots slots free.
      if (added >= M) continue;
      ion.precondition(x, G, eo, ev, 0.0, 1.0);
      // The overlaps run to `added`, not c, so the correction is also made orthogonal to those of
      // earlier roots in this pass.
      for (int32_t k = 0; k < added; ++k) q[k] = -ion.dot(X, k, x, 0);
      ion.combine(x, 0, X, 0, q.data(), added, 1.0);
      const double n = ion.dot(x, 0, x, 0);
      // A remainder this small means the correction already lies in the basis, and normalising it
      // would blow up rounding noise. A NaN fails the comparison too and is dropped.
      if (broadcast_flag(n > 1e-12) == 0) continue;
      const double scale = 1.0 / std::sqrt(n);
      ion.combine(X, added, x, 0, &scale, 1, 0.0);
      ++added;
    }
    if (run_state.master) {
      std::printf(" Iteration %2d: K=%3d\n", count, c);
      for (int32_t j = 1; j <= nroots; ++j) std::printf(" st. %2d: e=%12.10lf, g=%5.0e\n", j, w[j - 1], g[j - 1]);
      std::fflush(stdout);
    }
    // No new vector means every root has converged or has nothing to add.
    if (added == c) break;
    ++count;
    // Leaves before c changes, so V and c still match below. With 10 iterations and 2 roots M is
    // 22, and the loop ends once 20 vectors are reached.
    if (added + nroots >= M) break;
    first = c;
    c = added;
  }
  // The chosen root from the last diagonalisation.
  ion.combine(x, 0, X, 0, V.data() + int64_t{root} * c, c, 0.0);
  // Kept apart here, unlike in dot, to print the weight of each part.
  double t1 = 0.0, t2 = 0.0;
  ten_add_dot_replicated_slots(x.o, x.o, &t1, 0, 0, 1, No);
  ten_dot_voo_slots(x.voo, x.voo, &t2, 0, 0, 1, No, Nv);
  if (run_state.master) {
    *energy = reference + w[root];
    std::printf(" State %2d: Total Energy = %15.8lf\n T1 = %10.7lf, T2 = %10.7lf\n", root + 1, *energy,
                std::sqrt(t1), std::sqrt(std::fabs(t2)));
    std::fflush(stdout);
  }
  ten_print_largest_one_index(x.o, 0, No, 16, 0.1);
  for (const char* name : {"ci.Gvoo", "ci.Go", "ci.Yvoo", "ci.Yo", "ci.Xvoo", "ci.Xo"}) rec_free(name);
}

// Follows one state without a subspace: U is the vector being evaluated, X the next trial. U holds
// the state on return, and `energy` is set on the master only.
void cc_iterate_ccsdi(const char* eo, const char* ev, const char* F, const char* Roooo, const char* Wvooo,
                      const char* K, const char* J, const char* Wvvvo, const char* T1, const char* T2,
                      const char* U_o, const char* U_voo, double reference, double* energy, int32_t No, int32_t Nv,
                      int32_t limit, double threshold) {
  const Ion ion{No, Nv};
  const IonSet X{"ci.Xo", "ci.Xvoo"}, G{"ci.Go", "ci.Gvoo"}, U{U_o, U_voo};
  ion.declare(X, 1);
  ion.declare(G, 1);
  // The sigma builder's scratch, where the caller has none of that name.
  std::vector<const char*> own;
  const struct {
    const char* name;
    int32_t a, b, c, d;
  } scratch[] = {{"ci.Qo", No, 1, 0, 0},       {"ci.Qv", Nv, 1, 0, 0},        {"ci.Qoo", No, No, 0, 0},
                 {"ci.Qvv", Nv, Nv, 0, 0},     {"ci.Qvo", Nv, No, 0, 0},      {"ci.Qvvoo", Nv, Nv, No, No},
                 {"ci.Avvoo", Nv, Nv, No, No}};
  // Records the caller already has are used as they are and not freed here; only those in `own`
  // are.
  for (const auto& r : scratch)
    if (rec_exists(r.name) == 0) {
      ten_size_record(r.name, r.a, r.b, r.c, r.d, 1);
      own.push_back(r.name);
    }
  ion.unit(X, 0, No - 1);
  const double one = 1.0;
  double E = 0.0;
  for (int32_t iter = 0; iter < limit; ++iter) {
    // The copy keeps U paired with its E and G when X is stepped, also if the loop ends at the
    // limit.
    ion.combine(U, 0, X, 0, &one, 1, 0.0);
    cc_residual_ccsdi(eo, ev, F, Roooo, Wvooo, K, J, Wvvvo, T1, T2, U.o, U.voo, G.o, G.voo, "ci.Avvoo", "ci.Qo",
                      "ci.Qv", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qvvoo", No, Nv);
    const double nx = ion.dot(U, 0, U, 0), ny = ion.dot(U, 0, G, 0);
    // U is not normalised, hence the division by nx. Other nodes lack valid products and take 0
    // instead of a possible 0 / 0.
    E = run_state.master ? ny / nx : 0.0;
    const double minus = -E;
    ion.combine(G, 0, U, 0, &minus, 1, 1.0);
    const double g = std::sqrt(std::fabs(ion.dot(G, 0, G, 0)));
    if (run_state.master) {
      std::printf(" iter=%2d: E=%12.9lf, g=%10.8lf\n", iter, E, g);
      std::fflush(stdout);
    }
    if (broadcast_flag(threshold >= g) != 0) break;
    ion.precondition(X, G, eo, ev, 1.0, -1.0);
  }
  ten_print_largest_one_index(U.o, 0, No, 16, 0.1);
  if (run_state.master) *energy = reference + E;
  // Scratch goes first, in reverse order of its creation, then the vectors declared before it.
  for (auto it = own.rbegin(); it != own.rend(); ++it) rec_free(*it);
  for (const char* name : {"ci.Gvoo", "ci.Go", "ci.Xvoo", "ci.Xo"}) rec_free(name);
}

}  // namespace kelvane
