// Full-space CC02: residual, Jacobian product, multiplier right-hand side,
// adjoint product and relaxed densities, and the Newton driver over them.
#include "generated/restricted_full_space/full_space_cc02.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "correlation/solvers.h"
#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/full_space_support.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/cc_kernels/cc_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/ortho.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

using full_space::add_row_density;
using full_space::diagonalise_block;
using full_space::dot;
using full_space::multiply;
using full_space::pack_square;

namespace {

// The three limits end differently. Running out of macro iterations goes to
// corr_stop_unless_converged, running out of inner iterations just hands the current step on, and
// running out of multiplier iterations prints a warning and continues.
constexpr int32_t kMacroLimit = 64;
constexpr int32_t kInnerLimit = 16;
constexpr int32_t kMultiplierLimit = 64;
// Compared with the sum of the four block norms, not with the largest of them, in the macro, inner
// and multiplier loops alike.
constexpr double kThreshold = 1e-9;

// Counts and the three row sets of one orbital array.
struct Space {
  // The counts satisfy Nc + No + Nv = N; the 64-bit products below them are array lengths in
  // doubles.
  int32_t N, Nc, No, Nv;
  int64_t n2, n4, co, cv, ov, t2;
  // First core, occupied and virtual row. They point into the caller's orbital array and own
  // nothing, so a Space sees later in-place changes of the orbitals and must not outlive them.
  const double *c, *o, *v;
};

// Orbitals are stored one per row of N coefficients, core rows first, then occupied, then virtual.
// With N = 10, Nc = 1, No = 4 this gives Nv = 5, o = C + 10, v = C + 50, ov = 20 and t2 = 400.
Space space_of(const double* C, int32_t N, int32_t Nc, int32_t No) {
  Space s{};
  s.N = N;
  s.Nc = Nc;
  s.No = No;
  s.Nv = N - Nc - No;
  // The widening to 64 bits comes before the multiplication, because N to the fourth passes the
  // 32-bit range already at N = 216.
  s.n2 = int64_t{N} * N;
  s.n4 = s.n2 * s.n2;
  s.co = int64_t{Nc} * No;
  s.cv = int64_t{Nc} * s.Nv;
  s.ov = int64_t{No} * s.Nv;
  s.t2 = s.ov * s.ov;
  s.c = C;
  s.o = C + int64_t{Nc} * N;
  s.v = s.o + int64_t{No} * N;
  return s;
}

// The three integral blocks of CC02 over given row sets (the changes replace
// one set at a time).
int64_t vooo_size(const Space& s) { return s.ov * s.No * s.No; }
// Three virtual sets and one occupied set, so this block grows with the cube of Nv; the example of
// No = 4 and Nv = 5 gives 20 * 25 = 500.
int64_t vvvo_size(const Space& s) { return s.ov * s.Nv * s.Nv; }

// The three occupied sets are separate arguments so that one at a time can be swapped for its
// first-order change. With acc = 0 the block is overwritten, with acc = 1 the result is added to
// it.
void vooo(double* out, const double* V, const double* v, const double* o1, const double* o2, const double* o3,
          const Space& s, int32_t acc) {
  oo_transform_four_index(out, V, v, o1, o2, o3, s.N, s.Nv, s.No, s.No, s.No, 0, acc);
}
void vvoo(double* out, const double* V, const double* v1, const double* v2, const double* o1, const double* o2,
          const Space& s, int32_t acc) {
  oo_transform_four_index(out, V, v1, v2, o1, o2, s.N, s.Nv, s.Nv, s.No, s.No, 0, acc);
}
void vvvo(double* out, const double* V, const double* v1, const double* v2, const double* v3, const double* o,
          const Space& s, int32_t acc) {
  oo_transform_four_index(out, V, v1, v2, v3, o, s.N, s.Nv, s.Nv, s.Nv, s.No, 0, acc);
}

// Block (P, Q) of F: element (p, q) = c_p F c_q.
void fock_block(double* out, const double* F, const double* P, int32_t nP, const double* Q, int32_t nQ, int32_t N,
                int32_t acc) {
  // The row sets go into the call in reverse order, Q before P, so callers can keep writing blocks
  // as (P, Q).
  oo_transform_two_index(out, F, Q, P, N, nQ, nP, acc);
}

// D0 over the core and occupied rows and F = H + 2 J(D0) - K(D0).
void reference_fock(double* D0, double* F, const double* H, const double* V, const Space& s) {
  // Core and occupied rows are adjacent in C, so one run of Nc + No rows starting at c covers
  // both. Each orbital enters D0 with weight one, and double occupation appears through the factor
  // 2 on the Coulomb term and in the final densities.
  add_row_density(D0, s.c, s.Nc + s.No, s.N, 0.0);
  std::copy(H, H + s.n2, F);
  oo_build_coulomb(F, D0, V, 2.0, s.N);
  oo_build_exchange(F, D0, V, 1.0, s.N);
}

// The four norms of a residual line.
void norms(const Space& s, const double* co, const double* cv, const double* ov, const double* t2, double* g) {
  double x = 0.0;
  gk_r_amp_t1_dot(co, co, &x, s.Nc, s.No);
  g[0] = std::sqrt(x);
  gk_r_amp_t1_dot(cv, cv, &x, s.Nc, s.Nv);
  g[1] = std::sqrt(x);
  gk_r_amp_t1_dot(ov, ov, &x, s.No, s.Nv);
  g[2] = std::sqrt(x);
  // An empty doubles block skips the call below, and without this reset g[3] would then repeat the
  // norm of the occupied-virtual block.
  x = 0.0;
  if (s.t2 > 0) gk_r_amp_t2_energy(t2, t2, &x, s.No, s.Nv);
  // The doubles norm comes from the energy contraction, not from a plain sum of squares, so
  // rounding could leave a tiny negative value. Clamping keeps the square root from turning it
  // into a NaN.
  g[3] = std::sqrt(std::max(x, 0.0));
}

// Four blocks of a vector over the residual's shapes.
struct Blocks {
  // The blocks lie back to back in this order, and the driver relies on it: it clears, copies and
  // adds whole vectors through co with the full length.
  double *co, *cv, *ov, *t2;
};
int64_t blocks_size(const Space& s) { return s.co + s.cv + s.ov + s.t2; }
// With Nc = 1, No = 4 and Nv = 5 the blocks start at 0, 4, 9 and 29, and the whole vector has 429
// elements.
Blocks blocks_at(double* x, const Space& s) {
  Blocks b{x, x + s.co, x + s.co + s.cv, x + s.co + s.cv + s.ov};
  return b;
}

// U += Y / (differences of the diagonal Fock elements).
void diagonal_update(const Blocks& U, const Blocks& Y, const double* Fcc, const double* Foo, const double* Fvv,
                     const Space& s) {
  // The lower space comes first in all the calls, so the singles differences are core minus
  // occupied, core minus virtual and occupied minus virtual. U is added to, hence a caller
  // starting a new solution has to clear it first.
  gk_r_amp_t1_update(U.co, Y.co, Fcc, Foo, 0.0, s.Nc, s.No);
  gk_r_amp_t1_update(U.cv, Y.cv, Fcc, Fvv, 0.0, s.Nc, s.Nv);
  gk_r_amp_t1_update(U.ov, Y.ov, Foo, Fvv, 0.0, s.No, s.Nv);
  gk_r_amp_t2_update(U.t2, Y.t2, Foo, Fvv, 0.0, s.No, s.Nv);
}

// An equal pair would make a divisor of diagonal_update zero, so the run stops here with the names
// of the two spaces and the indices of the pair.
void check_pair(const double* A, int32_t na, const double* B, int32_t nb, const char* what) {
  int32_t p = 0, q = 0;
  if (full_space::degenerate_pair(A, na, B, nb, &p, &q))
    run_fatal_stop_printf("\n full-space doubles: the %s diagonal Fock elements %d and %d are equal; the Newton "
                          "step is undefined\n",
                          what, p, q);
}

// One check for each kind of orbital rotation: core-occupied, core-virtual and occupied-virtual.
// Pairs inside a single space are not rotated and may be equal.
void check_denominators(const double* Fcc, const double* Foo, const double* Fvv, const Space& s) {
  check_pair(Fcc, s.Nc, Foo, s.No, "core and occupied");
  check_pair(Fcc, s.Nc, Fvv, s.Nv, "core and virtual");
  check_pair(Foo, s.No, Fvv, s.Nv, "occupied and virtual");
}

// The operations of one doubles method, run by the shared Newton driver.
struct DoublesOps {
  const char* name;  // for the messages: "CC02"
  // Overwrites its outputs. E0 comes back without the nuclear repulsion, which the driver adds,
  // and the three diagonal Fock blocks are kept there as divisors for the updates.
  void (*residual)(const double* H, const double* V, const double* C, const double* T2, double* E0, double* E2,
                   double* R_co, double* R_cv, double* R_ov, double* R2, double* Fcc, double* Foo, double* Fvv,
                   int32_t N, int32_t Nc, int32_t No);
  // Adds the product to r_co, r_cv, r_ov and r2 instead of overwriting them, so preloading them
  // with the residual R yields R + J X in one call.
  void (*jacobian)(const double* H, const double* V, const double* C, const double* T2, double* r_co,
                   double* r_cv, double* r_ov, double* r2, const double* X_co, const double* X_cv,
                   const double* X_ov, const double* dT2, int32_t N, int32_t Nc, int32_t No);
  // Adds the transposed Jacobian applied to Z to the R blocks; the driver clears them before the
  // call and adds the right-hand side after it.
  void (*adjoint)(const double* H, const double* V, const double* C, const double* T2, double* R_co, double* R_cv,
                  double* R_ov, double* R2, const double* Z_co, const double* Z_cv, const double* Z_ov,
                  const double* Z2, int32_t N, int32_t Nc, int32_t No);
  // Overwrites W, D and P. D also serves as working space for the reference density during the
  // build, so it must not overlap an input.
  void (*densities)(double* W, double* D, double* P, const double* H, const double* V, const double* C,
                    const double* T2, const double* Z_co, const double* Z_cv, const double* Z_ov, const double* Z2,
                    int32_t N, int32_t Nc, int32_t No);
};

// Declared ahead of its body, which comes after the CC02 functions, so that oo_run_cc02 can call
// it.
void run_doubles(const DoublesOps& ops, const char* S, const char* H, const char* V, const char* C, const char* e,
                 const char* W, const char* D, const char* P, double* energy, double nuclear_repulsion, int32_t N,
                 int32_t Nc, int32_t No);

// The six integral blocks over the occupied and virtual rows, in the
// layouts the generated restricted kernels read.
enum class Blk { kOooo, kVooo, kVvoo, kVovo, kVvvo, kVvvv };

// The four sets of a block ('o' or 'v', first set fastest).
const char* letters_of(Blk b) {
  switch (b) {
    case Blk::kOooo: return "oooo";
    case Blk::kVooo: return "vooo";
    case Blk::kVvoo: return "vvoo";
    case Blk::kVovo: return "vovo";
    case Blk::kVvvo: return "vvvo";
    default: return "vvvv";
  }
}

// The product of the four set lengths: kVvvo with No = 4 and Nv = 5 gives 5 * 5 * 5 * 4 = 500. An
// empty occupied space makes all blocks but kVvvv zero in length.
int64_t block_size(Blk b, const Space& s) {
  int64_t n = 1;
  for (const char* l = letters_of(b); *l != 0; ++l) n *= *l == 'o' ? s.No : s.Nv;
  return n;
}

// Rows for the letters: the occupied or virtual rows of `o`/`v`, with set
// `k` (0..3, or -1 for none) taken from the changes `dOcc`/`dVirt`.
void transform_block(double* out, const double* V, Blk b, const Space& s, int32_t k, const double* dOcc,
                     const double* dVirt, int32_t acc) {
  const char* l = letters_of(b);
  const double* X[4];
  int32_t n[4];
  for (int32_t t = 0; t < 4; ++t) {
    const bool occ = l[t] == 'o';
    // With k = -1 no position matches, so the changes are never selected and may be null, as the
    // callers that want the plain block pass them.
    X[t] = t == k ? (occ ? dOcc : dVirt) : (occ ? s.o : s.v);
    n[t] = occ ? s.No : s.Nv;
  }
  oo_transform_four_index(out, V, X[0], X[1], X[2], X[3], s.N, n[0], n[1], n[2], n[3], 0, acc);
}

// The block and its first-order change along the orbital changes.
void block_and_change(double* out, double* change, const double* V, Blk b, const Space& s, const double* dOcc,
                      const double* dVirt) {
  transform_block(out, V, b, s, -1, nullptr, nullptr, 0);
  // The product rule over four coefficient sets: the change is the sum of four transforms, each
  // with one set replaced. The first overwrites and the other three add, so `change` needs no
  // clearing; terms with two or more replaced sets are second order and left out.
  for (int32_t k = 0; k < 4; ++k) transform_block(change, V, b, s, k, dOcc, dVirt, k == 0 ? 0 : 1);
}

// A response density in the orbital basis and the block it belongs to.
struct Response {
  // Names the row sets that the four indices of P run over. P is borrowed and has to stay
  // allocated until the gradient and back-transformation are done.
  Blk blk;
  const double* P;
};

void block_gradient(const Response& r, const double* V, const Space& s, double* Go, double* Gv) {
  const char* l = letters_of(r.blk);
  const double* X[4];
  double* G[4];
  int32_t n[4];
  for (int32_t t = 0; t < 4; ++t) {
    const bool occ = l[t] == 'o';
    X[t] = occ ? s.o : s.v;
    // Sets with the same letter share one target. For vvoo the first two both go to Gv and the
    // last two to Go, which works because contributions are added; the caller must therefore clear
    // Go and Gv beforehand.
    G[t] = occ ? Go : Gv;
    n[t] = occ ? s.No : s.Nv;
  }
  oo_build_four_index_gradient(r.P, V, X[0], X[1], X[2], X[3], G[0], G[1], G[2], G[3], s.N, n[0], n[1], n[2], n[3],
                               0);
}

void block_backtransform(const Response& r, double* P, const Space& s) {
  const char* l = letters_of(r.blk);
  const double* X[4];
  int32_t n[4];
  for (int32_t t = 0; t < 4; ++t) {
    X[t] = l[t] == 'o' ? s.o : s.v;
    n[t] = l[t] == 'o' ? s.No : s.Nv;
  }
  // Adds to P, which at this point already holds the reference part and possibly earlier blocks.
  oo_backtransform_four_index(r.P, P, X[0], X[1], X[2], X[3], s.N, n[0], n[1], n[2], n[3], 0);
}

// One-particle response densities in the orbital basis.
struct OneResponse {
  // The core multipliers stand in directly as density blocks. All five members have the same type
  // and are filled by position, so a swapped order in a braced list would still compile; the order
  // here is Doo, Dov, Dvv, while the buffers are laid out as Dov, Doo, Dvv.
  const double *Z_co, *Z_cv, *Doo, *Dov, *Dvv;
};

// The orbital part of an adjoint product: the two- and four-index
// coefficient gradients of the response densities, projected onto the
// rotations, and the Fock response to the one-particle response density.
void adjoint_orbital_terms(const Space& s, const double* V, const double* F, const OneResponse& d,
                           const Response* blocks, int32_t nblocks, double* R_co, double* R_cv, double* R_ov) {
  const int32_t N = s.N, Nc = s.Nc, No = s.No, Nv = s.Nv;
  const int64_t n = N;
  // One allocation holds the gradient G and two N by N matrices. G is split into core, occupied
  // and virtual rows just as C is, and releasing G frees everything.
  double* G = mem_take(n * n + 2 * s.n2);
  double* Gc = G;
  double* Go = G + Nc * n;
  double* Gv = Go + No * n;
  double* dD = G + n * n;
  double* Fz = dD + s.n2;
  std::fill(G, G + n * n, 0.0);
  // Each call differentiates one density block contracted with F with respect to both of its
  // coefficient sets, F held fixed. Blocks with twice the same space pass the same gradient rows
  // twice.
  oo_build_two_index_gradient(d.Z_co, F, s.o, s.c, Go, Gc, N, No, Nc);
  oo_build_two_index_gradient(d.Z_cv, F, s.v, s.c, Gv, Gc, N, Nv, Nc);
  oo_build_two_index_gradient(d.Doo, F, s.o, s.o, Go, Go, N, No, No);
  oo_build_two_index_gradient(d.Dov, F, s.v, s.o, Gv, Go, N, Nv, No);
  oo_build_two_index_gradient(d.Dvv, F, s.v, s.v, Gv, Gv, N, Nv, Nv);
  for (int32_t k = 0; k < nblocks; ++k) block_gradient(blocks[k], V, s, Go, Gv);

  // A rotation X mixes +X c_q into row p and -X^T c_p into row q, so its derivative is G_p c_q^T -
  // c_p G_q^T. This is the transpose of the orbital changes formed in jacobian_fock_part, and the
  // signs in the two places have to agree.
  multiply(Gc, false, s.o, true, R_co, Nc, N, No, 1.0, 1.0);
  multiply(s.c, false, Go, true, R_co, Nc, N, No, -1.0, 1.0);
  multiply(Gc, false, s.v, true, R_cv, Nc, N, Nv, 1.0, 1.0);
  multiply(s.c, false, Gv, true, R_cv, Nc, N, Nv, -1.0, 1.0);
  multiply(Go, false, s.v, true, R_ov, No, N, Nv, 1.0, 1.0);
  multiply(s.o, false, Gv, true, R_ov, No, N, Nv, -1.0, 1.0);

  std::fill(dD, dD + s.n2, 0.0);
  oo_symmetric_product(d.Z_co, dD, s.o, s.c, N, No, Nc);
  oo_symmetric_product(d.Z_cv, dD, s.v, s.c, N, Nv, Nc);
  oo_symmetric_product(d.Dov, dD, s.v, s.o, N, Nv, No);
  oo_symmetric_product(d.Doo, dD, s.o, s.o, N, No, No);
  oo_symmetric_product(d.Dvv, dD, s.v, s.v, N, Nv, Nv);
  std::fill(Fz, Fz + s.n2, 0.0);
  // F also depends on the orbitals through D0, which this part covers. A rotation changes D0 by
  // two transposed halves that contribute equally, hence 4 and 2 in place of the 2 and 1 of
  // reference_fock.
  oo_build_coulomb(Fz, dD, V, 4.0, N);
  oo_build_exchange(Fz, dD, V, 2.0, N);
  // R_co gets no such term: mixing core and occupied orbitals leaves D0, which sums over both,
  // unchanged.
  fock_block(R_cv, Fz, s.c, Nc, s.v, Nv, N, 1);
  fock_block(R_ov, Fz, s.o, No, s.v, Nv, N, 1);
  mem_release(G);
}

// The basis-function densities from the response densities in the orbital
// basis: D, P (reference parts, back-transformed blocks) and W from the
// coefficient gradient.
void assemble_densities(const Space& s, const double* H, const double* V, const double* C, const OneResponse& d,
                        const Response* blocks, int32_t nblocks, double* W, double* D, double* P) {
  const int32_t N = s.N, Nc = s.Nc, No = s.No, Nv = s.Nv, Nd = Nc + No;
  const int64_t n = N;
  double* F = mem_take(3 * s.n2 + n * n);
  double* dD = F + s.n2;
  double* Wmo = dD + s.n2;
  double* G = Wmo + s.n2;
  double* Gc = G;
  double* Go = G + Nc * n;
  double* Gv = Go + No * n;
  // The output D holds the plain reference density until it is overwritten by the total density
  // further down.
  double* D0 = D;
  reference_fock(D0, F, H, V, s);
  std::fill(dD, dD + s.n2, 0.0);
  oo_symmetric_product(d.Dov, dD, s.v, s.o, N, Nv, No);
  oo_symmetric_product(d.Doo, dD, s.o, s.o, N, No, No);
  oo_symmetric_product(d.Dvv, dD, s.v, s.v, N, Nv, Nv);
  oo_symmetric_product(d.Z_co, dD, s.o, s.c, N, No, Nc);
  oo_symmetric_product(d.Z_cv, dD, s.v, s.c, N, Nv, Nc);
  std::fill(G, G + n * n, 0.0);
  // These gradients need the pure reference F, so they must come before the response density is
  // added to F below.
  oo_build_two_index_gradient(d.Dov, F, s.v, s.o, Gv, Go, N, Nv, No);
  oo_build_two_index_gradient(d.Doo, F, s.o, s.o, Go, Go, N, No, No);
  oo_build_two_index_gradient(d.Dvv, F, s.v, s.v, Gv, Gv, N, Nv, Nv);
  oo_build_two_index_gradient(d.Z_co, F, s.o, s.c, Go, Gc, N, No, Nc);
  oo_build_two_index_gradient(d.Z_cv, F, s.v, s.c, Gv, Gc, N, Nv, Nc);
  // From here on F is the reference matrix plus the Fock response to dD. Its product with the core
  // and occupied rows gives the energy gradient through D0, and virtual rows get nothing because
  // D0 does not contain them.
  oo_build_coulomb(F, dD, V, 2.0, N);
  oo_build_exchange(F, dD, V, 1.0, N);
  multiply(s.c, false, F, false, G, Nd, N, N, 2.0, 1.0);

  std::fill(P, P + s.n4, 0.0);
  // Reference with reference enters at 2 and 1; the mixed response-reference part has twice those
  // factors because either of the two densities can be the changed one.
  oo_add_coulomb_pair_density(D0, D0, P, 2.0, N);
  oo_add_exchange_pair_density(D0, D0, P, 1.0, N);
  oo_add_coulomb_pair_density(dD, D0, P, 4.0, N);
  oo_add_exchange_pair_density(dD, D0, P, 2.0, N);
  // Last use of D0: the loop overwrites it in place, so the pair densities above must be finished
  // by now.
  for (int64_t k = 0; k < s.n2; ++k) D[k] = 2.0 * (D0[k] + dD[k]);
  // The factor belongs to the one-particle part alone. The block densities arrive already doubled
  // relative to those of the adjoint product, so their gradients are added after the scaling.
  vec_scale(G, 2.0, n * n);
  for (int32_t k = 0; k < nblocks; ++k) block_backtransform(blocks[k], P, s);
  for (int32_t k = 0; k < nblocks; ++k) block_gradient(blocks[k], V, s, Go, Gv);

  // W_mo = (G C^T + C G^T) / 2, then W = -1/2 C^T W_mo C.
  multiply(G, false, C, true, Wmo, N, N, N, 0.5, 0.0);
  multiply(C, false, G, true, Wmo, N, N, N, 0.5, 1.0);
  // G is reused as scratch for the half-transformed product, which is allowed only after both
  // products above have consumed the gradient.
  multiply(Wmo, false, C, false, G, N, N, N, 1.0, 0.0);
  multiply(C, true, G, false, W, N, N, N, -0.5, 0.0);
  mem_release(F);
}

// The orbital changes of a step, the Fock part of the Jacobian product
// (added to r_co, r_cv) and the Fock blocks with their changes.
struct FockChange {
  // All pointers lead into the caller's `room`. The orbital changes dcc, dco, dcv form one N by N
  // array in the row order of C, followed by the three Fock blocks and then their three changes.
  double *dcc, *dco, *dcv, *Foo, *Fvv, *Fov, *dFoo, *dFvv, *dFov;
};

int64_t fock_change_size(const Space& s) {
  const int64_t oo = int64_t{s.No} * s.No, vv = int64_t{s.Nv} * s.Nv;
  // For N = 10, No = 4 and Nv = 5 this is 100 + 2 * (16 + 25 + 20) = 222 doubles.
  return int64_t{s.N} * s.N + 2 * (oo + vv + s.ov);
}

FockChange jacobian_fock_part(const Space& s, const double* H, const double* V, double* r_co, double* r_cv,
                              const double* X_co, const double* X_cv, const double* X_ov, double* room) {
  const int32_t N = s.N, Nc = s.Nc, No = s.No, Nv = s.Nv, Nd = Nc + No;
  const int64_t n = N, oo = int64_t{No} * No, vv = int64_t{Nv} * Nv;
  FockChange f{};
  f.dcc = room;  // the orbital changes in the row order of C
  f.dco = f.dcc + Nc * n;
  f.dcv = f.dco + No * n;
  f.Foo = room + n * n;
  f.Fvv = f.Foo + oo;
  f.Fov = f.Fvv + vv;
  f.dFoo = f.Fov + s.ov;
  f.dFvv = f.dFoo + oo;
  f.dFov = f.dFvv + vv;
  // Scratch for this function alone; what the caller keeps is in `room`, so these matrices can be
  // released before returning.
  double* D0 = mem_take(4 * s.n2);
  double* F = D0 + s.n2;
  double* dD = F + s.n2;
  double* dF = dD + s.n2;

  // First-order changes of the rows under an antisymmetric rotation: the lower space gains +X
  // times the upper rows, the upper space gains -X^T times the lower rows. That keeps the orbitals
  // orthonormal to first order. In each pair of products the first overwrites and the second adds.
  multiply(X_co, false, s.o, false, f.dcc, Nc, No, N, 1.0, 0.0);
  multiply(X_cv, false, s.v, false, f.dcc, Nc, Nv, N, 1.0, 1.0);
  multiply(X_co, true, s.c, false, f.dco, No, Nc, N, -1.0, 0.0);
  multiply(X_ov, false, s.v, false, f.dco, No, Nv, N, 1.0, 1.0);
  multiply(X_cv, true, s.c, false, f.dcv, Nv, Nc, N, -1.0, 0.0);
  multiply(X_ov, true, s.o, false, f.dcv, Nv, No, N, -1.0, 1.0);

  reference_fock(D0, F, H, V, s);
  // Starting at dcc, Nd rows run on into dco, so both occupied-type changes are covered. The X_co
  // parts cancel between core and occupied rows, leaving dD to the rotations into the virtual
  // space.
  multiply(f.dcc, true, s.c, false, dD, N, Nd, N, 1.0, 0.0);
  multiply(s.c, true, f.dcc, false, dD, N, Nd, N, 1.0, 1.0);
  std::fill(dF, dF + s.n2, 0.0);
  oo_build_coulomb(dF, dD, V, 2.0, N);
  oo_build_exchange(dF, dD, V, 1.0, N);

  // A Fock block and its change: c_p F dc_q + dc_p F c_q + c_p dF c_q.
  auto fock_change = [&](double* out, const double* P, const double* dP, int32_t nP, const double* Q,
                         const double* dQ, int32_t nQ) {
    // All three terms add to `out`. The residual blocks thus keep what the caller put in them,
    // while the separate Fock changes have to be cleared before use.
    fock_block(out, F, P, nP, dQ, nQ, N, 1);
    fock_block(out, F, dP, nP, Q, nQ, N, 1);
    fock_block(out, dF, P, nP, Q, nQ, N, 1);
  };
  fock_change(r_co, s.c, f.dcc, Nc, s.o, f.dco, No);
  fock_change(r_cv, s.c, f.dcc, Nc, s.v, f.dcv, Nv);
  fock_block(f.Foo, F, s.o, No, s.o, No, N, 0);
  fock_block(f.Fvv, F, s.v, Nv, s.v, Nv, N, 0);
  fock_block(f.Fov, F, s.o, No, s.v, Nv, N, 0);
  // One fill clears dFoo, dFvv and dFov, which lie next to each other in that order.
  std::fill(f.dFoo, f.dFoo + oo + vv + s.ov, 0.0);
  fock_change(f.dFoo, s.o, f.dco, No, s.o, f.dco, No);
  fock_change(f.dFvv, s.v, f.dcv, Nv, s.v, f.dcv, Nv);
  fock_change(f.dFov, s.o, f.dco, No, s.v, f.dcv, Nv);
  mem_release(D0);
  return f;
}

// The reference energy and the Fock blocks of a residual evaluation.
void residual_fock_part(const Space& s, const double* H, const double* V, double* D0, double* F, double* E0,
                        double* R_co, double* R_cv, double* Fcc, double* Foo, double* Fvv, double* Fov) {
  const int32_t N = s.N, Nc = s.Nc, No = s.No, Nv = s.Nv;
  // F has to be complete before the energy below, which sums D0 against H and against F. Since F =
  // H + 2J - K, that equals 2 D0.H + D0.(2J - K).
  reference_fock(D0, F, H, V, s);
  *E0 = dot(H, D0, s.n2) + dot(F, D0, s.n2);
  // The two core residuals are bare Fock blocks; T2 enters neither of them, so they vanish when
  // the core is decoupled at the reference level.
  fock_block(R_co, F, s.c, Nc, s.o, No, N, 0);
  fock_block(R_cv, F, s.c, Nc, s.v, Nv, N, 0);
  fock_block(Fcc, F, s.c, Nc, s.c, Nc, N, 0);
  fock_block(Foo, F, s.o, No, s.o, No, N, 0);
  fock_block(Fvv, F, s.v, Nv, s.v, Nv, N, 0);
  fock_block(Fov, F, s.o, No, s.v, Nv, N, 0);
}

}  // namespace

// ================================================================ residual

void oo_build_cc02_residual(const double* H, const double* V, const double* C, const double* T2, double* E0,
                            double* E2, double* R_co, double* R_cv, double* R_ov, double* R2, double* Fcc,
                            double* Foo, double* Fvv, int32_t N, int32_t Nc, int32_t No) {
  const Space s = space_of(C, N, Nc, No);
  // No room is set aside for the vvoo integrals, because R2 itself takes them as its starting
  // value.
  double* D0 = mem_take(2 * s.n2 + s.ov + vooo_size(s) + vvvo_size(s));
  double* F = D0 + s.n2;
  double* Fov = F + s.n2;
  double* Ivooo = Fov + s.ov;
  double* Ivvvo = Ivooo + vooo_size(s);
  residual_fock_part(s, H, V, D0, F, E0, R_co, R_cv, Fcc, Foo, Fvv, Fov);
  vooo(Ivooo, V, s.v, s.o, s.o, s.o, s, 0);
  // R2 holds the bare vvoo integrals from here until the Fock term is added. The correlation
  // energy is read from it in between, so those steps cannot change places.
  vvoo(R2, V, s.v, s.v, s.o, s.o, s, 0);
  vvvo(Ivvvo, V, s.v, s.v, s.v, s.o, s, 0);
  std::copy(Fov, Fov + s.ov, R_ov);
  gk_r_ci_r1_t2(R_ov, T2, Fov, Ivooo, Ivvvo, No, s.Nv);
  *E2 = 0.0;
  // With an empty occupied or virtual space the contraction is skipped and the correlation energy
  // stays zero.
  if (s.t2 > 0) gk_r_amp_t2_energy(R2, T2, E2, No, s.Nv);
  gk_r_ci_r2_fock(R2, T2, Foo, Fvv, 1.0, No, s.Nv);
  mem_release(D0);
}

// ================================================================ Jacobian

void oo_apply_cc02_jacobian(const double* H, const double* V, const double* C, const double* T2, double* r_co,
                            double* r_cv, double* r_ov, double* r2, const double* X_co, const double* X_cv,
                            const double* X_ov, const double* dT2, int32_t N, int32_t Nc, int32_t No) {
  const Space s = space_of(C, N, Nc, No);
  const int32_t Nv = s.Nv;
  const int64_t a3 = vooo_size(s), a4 = s.t2, a5 = vvvo_size(s);
  double* room = mem_take(fock_change_size(s) + 2 * (a3 + a4 + a5));
  // The integral blocks start right after the part of `room` that jacobian_fock_part fills.
  double* I3 = room + fock_change_size(s);  // vooo, vvoo, vvvo and their changes
  double* I4 = I3 + a3;
  double* I5 = I4 + a4;
  double* dI3 = I5 + a5;
  double* dI4 = dI3 + a3;
  double* dI5 = dI4 + a4;
  const FockChange f = jacobian_fock_part(s, H, V, r_co, r_cv, X_co, X_cv, X_ov, room);
  double *dco = f.dco, *dcv = f.dcv, *Foo = f.Foo, *Fvv = f.Fvv, *Fov = f.Fov, *dFoo = f.dFoo, *dFvv = f.dFvv,
         *dFov = f.dFov;
  vooo(I3, V, s.v, s.o, s.o, s.o, s, 0);
  // The change of each block is built set by set: the first call overwrites, the rest add. There
  // is one call for each of the four coefficient sets, with dcv in virtual and dco in occupied
  // positions.
  vooo(dI3, V, dcv, s.o, s.o, s.o, s, 0);
  vooo(dI3, V, s.v, dco, s.o, s.o, s, 1);
  vooo(dI3, V, s.v, s.o, dco, s.o, s, 1);
  vooo(dI3, V, s.v, s.o, s.o, dco, s, 1);
  vvoo(I4, V, s.v, s.v, s.o, s.o, s, 0);
  vvoo(dI4, V, dcv, s.v, s.o, s.o, s, 0);
  vvoo(dI4, V, s.v, dcv, s.o, s.o, s, 1);
  vvoo(dI4, V, s.v, s.v, dco, s.o, s, 1);
  vvoo(dI4, V, s.v, s.v, s.o, dco, s, 1);
  vvvo(I5, V, s.v, s.v, s.v, s.o, s, 0);
  vvvo(dI5, V, dcv, s.v, s.v, s.o, s, 0);
  vvvo(dI5, V, s.v, dcv, s.v, s.o, s, 1);
  vvvo(dI5, V, s.v, s.v, dcv, s.o, s, 1);
  vvvo(dI5, V, s.v, s.v, s.v, dco, s, 1);

  for (int64_t k = 0; k < s.ov; ++k) r_ov[k] += dFov[k];
  // The T2 part of this residual is bilinear, so its change takes two calls of the residual's own
  // kernel: changed integrals with T2, then unchanged integrals with dT2. The doubles block below
  // follows the same pattern.
  gk_r_ci_r1_t2(r_ov, T2, dFov, dI3, dI5, No, Nv);
  gk_r_ci_r1_t2(r_ov, dT2, Fov, I3, I5, No, Nv);
  for (int64_t k = 0; k < s.t2; ++k) r2[k] += dI4[k];
  gk_r_ci_r2_fock(r2, T2, dFoo, dFvv, 1.0, No, Nv);
  gk_r_ci_r2_fock(r2, dT2, Foo, Fvv, 1.0, No, Nv);
  mem_release(room);
}

// ================================================================ multiplier right-hand side

void oo_build_multiplier_rhs(const double* H, const double* V, const double* C, const double* T2, double* b_co,
                             double* b_cv, double* b_ov, double* b2, int32_t N, int32_t Nc, int32_t No) {
  // Derivative of E0 + E2 with respect to the rotations and T2. Both methods use it, because E2 is
  // the same contraction of the vvoo integrals with T2 in each.
  const Space s = space_of(C, N, Nc, No);
  const int32_t Nv = s.Nv;
  const int64_t n = N;
  double* D0 = mem_take(2 * s.n2 + s.t2 + (int64_t{No} + Nv) * n);
  double* F = D0 + s.n2;
  double* Y = F + s.n2;
  double* Gocc = Y + s.t2;
  double* Gvirt = Gocc + No * n;
  reference_fock(D0, F, H, V, s);
  // E0 contributes to b_cv and b_ov only, as a core-occupied rotation leaves it unchanged.
  fock_block(b_cv, F, s.c, Nc, s.v, Nv, N, 0);
  fock_block(b_ov, F, s.o, No, s.v, Nv, N, 0);
  vvoo(b2, V, s.v, s.v, s.o, s.o, s, 0);
  std::fill(Y, Y + s.t2, 0.0);
  // Turns T2 into the density that multiplies the vvoo integrals in E2, so its coefficient
  // gradient gives the orbital derivative of E2.
  gk_r_amp_t2_spin_adapt(T2, Y, 0.25, No, Nv);
  std::fill(Gocc, Gocc + (int64_t{No} + Nv) * n, 0.0);
  oo_build_four_index_gradient(Y, V, s.v, s.v, s.o, s.o, Gvirt, Gvirt, Gocc, Gocc, N, Nv, Nv, No, No, 0);
  // The core rows carry no gradient, since E2 involves occupied and virtual orbitals alone, so
  // just the second half of the rotation projection remains. This first product overwrites b_co,
  // which has no Fock part to add to.
  multiply(s.c, false, Gocc, true, b_co, Nc, N, No, -1.0, 0.0);
  multiply(s.c, false, Gvirt, true, b_cv, Nc, N, Nv, -1.0, 1.0);
  multiply(Gocc, false, s.v, true, b_ov, No, N, Nv, 1.0, 1.0);
  multiply(s.o, false, Gvirt, true, b_ov, No, N, Nv, -1.0, 1.0);
  vec_scale(b_co, 2.0, s.co);
  vec_scale(b_cv, 2.0, s.cv);
  vec_scale(b_ov, 2.0, s.ov);
  // The doubles part is kept at a quarter of the integrals. Z2 inherits this scale, and the
  // density builders weight it by 4 in the vvoo block.
  vec_scale(b2, 0.25, s.t2);
  mem_release(D0);
}

// ================================================================ adjoint product

void oo_apply_cc02_adjoint(const double* H, const double* V, const double* C, const double* T2, double* R_co,
                           double* R_cv, double* R_ov, double* R2, const double* Z_co, const double* Z_cv,
                           const double* Z_ov, const double* Z2, int32_t N, int32_t Nc, int32_t No) {
  const Space s = space_of(C, N, Nc, No);
  const int32_t Nv = s.Nv;
  const int64_t oo = int64_t{No} * No, vv = int64_t{Nv} * Nv;
  const int64_t a3 = vooo_size(s), a5 = vvvo_size(s);
  // The vvoo integrals are missing on purpose: in CC02 they enter the doubles residual as a
  // constant, so they have no derivative with respect to T2.
  double* D0 = mem_take(2 * s.n2 + oo + vv + s.ov + 2 * (a3 + a5) + s.t2 + 2 * s.ov + oo + vv);
  double* F = D0 + s.n2;
  double* Foo = F + s.n2;
  double* Fvv = Foo + oo;
  double* Fov = Fvv + vv;
  double* I3 = Fov + s.ov;
  double* I5 = I3 + a3;
  double* P3 = I5 + a5;
  double* P5 = P3 + a3;
  double* P4 = P5 + a5;
  double* z = P4 + s.t2;  // Z_ov scaled for the kernels
  double* Dov = z + s.ov;
  double* Doo = Dov + s.ov;
  double* Dvv = Doo + oo;

  reference_fock(D0, F, H, V, s);
  fock_block(Foo, F, s.o, No, s.o, No, N, 0);
  fock_block(Fvv, F, s.v, Nv, s.v, Nv, N, 0);
  fock_block(Fov, F, s.o, No, s.v, Nv, N, 0);
  vooo(I3, V, s.v, s.o, s.o, s.o, s, 0);
  vvvo(I5, V, s.v, s.v, s.v, s.o, s, 0);

  // z is filled twice from Z_ov, here with 0.25 for the amplitude part and later with 0.5 for the
  // densities; the second fill does not build on the first.
  for (int64_t k = 0; k < s.ov; ++k) z[k] = 0.25 * Z_ov[k];
  // Transpose of the T2 contribution to the occupied-virtual residual: it carries Z_ov back to the
  // doubles with the same Fov, vooo and vvvo blocks.
  gk_r_ci_r2_t1(R2, z, Fov, I3, I5, No, Nv);
  // The Fock term is its own transpose, because Foo and Fvv are symmetric, so Z2 goes through the
  // same kernel that the residual applies to T2.
  gk_r_ci_r2_fock(R2, Z2, Foo, Fvv, 1.0, No, Nv);

  std::fill(P4, P4 + s.t2, 0.0);
  gk_r_amp_t2_spin_adapt(Z2, P4, 2.0, No, Nv);
  // Dov begins as Z_ov itself, from the bare Fov in the residual, and the next kernel adds the
  // T2-dependent part.
  std::copy(Z_ov, Z_ov + s.ov, Dov);
  std::fill(P3, P3 + a3, 0.0);
  std::fill(P5, P5 + a5, 0.0);
  for (int64_t k = 0; k < s.ov; ++k) z[k] = 0.5 * Z_ov[k];
  gk_r_dens_d_z1t2(z, T2, Dov, P3, P5, No, Nv);
  std::fill(Doo, Doo + oo + vv, 0.0);
  // Called with Z2 and T2 in both orders to take in both index arrangements. The null arguments
  // leave out the oooo, vovo, vvoo and vvvv response blocks, as CC02 couples the doubles through
  // the Fock matrix only; CC0D passes them.
  gk_r_dens_d_z2t2(Z2, T2, Doo, Dvv, nullptr, nullptr, nullptr, nullptr, No, Nv);
  gk_r_dens_d_z2t2(T2, Z2, Doo, Dvv, nullptr, nullptr, nullptr, nullptr, No, Nv);

  const Response blocks[] = {{Blk::kVvoo, P4}, {Blk::kVooo, P3}, {Blk::kVvvo, P5}};
  adjoint_orbital_terms(s, V, F, {Z_co, Z_cv, Doo, Dov, Dvv}, blocks, 3, R_co, R_cv, R_ov);
  mem_release(D0);
}

// ================================================================ densities

void oo_build_cc02_densities(double* W, double* D, double* P, const double* H, const double* V, const double* C,
                             const double* T2, const double* Z_co, const double* Z_cv, const double* Z_ov,
                             const double* Z2, int32_t N, int32_t Nc, int32_t No) {
  const Space s = space_of(C, N, Nc, No);
  const int32_t Nv = s.Nv;
  const int64_t oo = int64_t{No} * No, vv = int64_t{Nv} * Nv;
  const int64_t a3 = vooo_size(s), a5 = vvvo_size(s);
  double* Dov = mem_take(s.ov + a3 + a5 + s.t2 + oo + vv);
  double* P3 = Dov + s.ov;
  double* P5 = P3 + a3;
  double* P4 = P5 + a5;
  double* Doo = P4 + s.t2;
  double* Dvv = Doo + oo;

  // Clears Dov, P3 and P5 together, which are adjacent in the buffer.
  std::fill(Dov, Dov + s.ov + a3 + a5, 0.0);
  // Unlike the adjoint product, this call takes Z_ov unscaled, so P3 and P5 come out twice as
  // large. The next loop halves the kernel's part of Dov again and adds the bare Z_ov, which
  // leaves Dov at the adjoint's scale.
  gk_r_dens_d_z1t2(Z_ov, T2, Dov, P3, P5, No, Nv);
  for (int64_t k = 0; k < s.ov; ++k) Dov[k] = 0.5 * Dov[k] + Z_ov[k];
  std::fill(P4, P4 + s.t2, 0.0);
  // T2 with weight 1 is the vvoo density of E2 itself. The multipliers follow with weight 4, twice
  // the 2 used in the adjoint product, in line with P3 and P5.
  gk_r_amp_t2_spin_adapt(T2, P4, 1.0, No, Nv);
  gk_r_amp_t2_spin_adapt(Z2, P4, 4.0, No, Nv);
  std::fill(Doo, Doo + oo + vv, 0.0);
  gk_r_dens_d_z2t2(Z2, T2, Doo, Dvv, nullptr, nullptr, nullptr, nullptr, No, Nv);
  gk_r_dens_d_z2t2(T2, Z2, Doo, Dvv, nullptr, nullptr, nullptr, nullptr, No, Nv);

  const Response blocks[] = {{Blk::kVooo, P3}, {Blk::kVvoo, P4}, {Blk::kVvvo, P5}};
  assemble_densities(s, H, V, C, {Z_co, Z_cv, Doo, Dov, Dvv}, blocks, 3, W, D, P);
  mem_release(Dov);
}

// ================================================================ driver

void oo_run_cc02(const char* S, const char* H, const char* V, const char* C, const char* e, const char* W,
                 const char* D, const char* P, double* energy, double nuclear_repulsion, int32_t N, int32_t Nc,
                 int32_t No) {
  // The initialisers are matched by position with the members of DoublesOps: residual, Jacobian,
  // adjoint, densities.
  static const DoublesOps ops = {"CC02", oo_build_cc02_residual, oo_apply_cc02_jacobian,
                                             oo_apply_cc02_adjoint, oo_build_cc02_densities};
  run_doubles(ops, S, H, V, C, e, W, D, P, energy, nuclear_repulsion, N, Nc, No);
}

namespace {

void run_doubles(const DoublesOps& ops, const char* S, const char* H, const char* V, const char* C,
                             const char* e, const char* W, const char* D, const char* P, double* energy,
                             double nuclear_repulsion, int32_t N, int32_t Nc, int32_t No) {
  const int64_t n = N, n2 = n * n, n4 = n2 * n2;
  double* probe = nullptr;
  const Space s0 = space_of(probe, N, Nc, No);
  const int32_t Nv = s0.Nv;
  const int64_t nb = blocks_size(s0), cc = int64_t{Nc} * Nc, oo = int64_t{No} * No, vv = int64_t{Nv} * Nv;
  // One allocation for the whole run. The two N^4 arrays, V and P, dominate it: at N = 100 each
  // takes 10^8 doubles, or 800 MB.
  double* Sm = mem_take(5 * n2 + 2 * n4 + n + cc + oo + vv + s0.t2 + 4 * nb);
  double* Wm = Sm + n2;
  double* Hm = Wm + n2;
  double* Dm = Hm + n2;
  double* Vm = Dm + n2;
  double* Pm = Vm + n4;
  double* Cm = Pm + n4;
  double* em = Cm + n2;
  double* Fcc = em + n;
  double* Foo = Fcc + cc;
  double* Fvv = Foo + oo;
  double* T2 = Fvv + vv;
  // Four vectors of nb doubles each. In the Newton part R is the residual, X the step and r the
  // linear residual; afterwards r holds the multiplier right-hand side, R the multiplier residual
  // and Z the solution.
  const Blocks R = blocks_at(T2 + s0.t2, s0), X = blocks_at(R.co + nb, s0), r = blocks_at(X.co + nb, s0),
               Z = blocks_at(r.co + nb, s0);
  rec_read(S, 0, Sm, 8 * n2);
  rec_read(H, 0, Hm, 8 * n2);
  rec_read(V, 0, Vm, 8 * n4);
  rec_read(C, 0, Cm, 8 * n2);
  // Wm is only borrowed here for the packed overlap, against which the starting orbitals are
  // orthonormalised; W itself is computed much later.
  pack_square(Sm, Wm, N);
  la_gram_schmidt(Wm, Cm, N);
  // Now over the real orbitals. The rows point into Cm, so the rotations at the end of a macro
  // iteration show up in s without rebuilding it.
  const Space s = space_of(Cm, N, Nc, No);
  // Starting from zero amplitudes, the first macro iteration reports no correlation energy and the
  // doubles residual is just the vvoo integrals.
  std::fill(T2, T2 + s.t2, 0.0);
  double g[4] = {};
  bool converged = false;
  double residual = 0.0;
  for (int32_t it = 0; it < kMacroLimit; ++it) {
    double E0 = 0.0, E2 = 0.0;
    ops.residual(Hm, Vm, Cm, T2, &E0, &E2, R.co, R.cv, R.ov, R.t2, Fcc, Foo, Fvv, N, Nc, No);
    E0 += nuclear_repulsion;
    *energy = E0 + E2;
    std::printf("E0=%15.10lf\n", E0);
    std::printf("E2=%15.10lf\n", E2);
    std::printf("E =%15.10lf\n", E0 + E2);
    norms(s, R.co, R.cv, R.ov, R.t2, g);
    std::printf("it=%2d: E=%15.10lf g=%10.8lf,%10.8lf,%10.8lf,%10.8lf\n", it, E0 + E2, g[0], g[1], g[2], g[3]);
    std::fflush(stdout);
    residual = g[0] + g[1] + g[2] + g[3];
    // Tested before a step is taken, so on convergence the orbitals, T2 and the diagonal Fock
    // blocks all belong to the residual just measured. A NaN compares false and is never taken as
    // converged.
    if (kThreshold > residual) {
      converged = true;
      break;
    }
    check_denominators(Fcc, Foo, Fvv, s);
    // diagonal_update adds to its target, so the previous step has to be cleared before the first
    // estimate from R alone.
    std::fill(X.co, X.co + nb, 0.0);
    diagonal_update(X, R, Fcc, Foo, Fvv, s);
    // Solves R + J X = 0 by repeated diagonal correction: form r = R + J X, then add r over the
    // Fock differences to X. A step cut off at the limit is still used, because the next macro
    // iteration evaluates the true residual again.
    for (int32_t k = 0; k < kInnerLimit; ++k) {
      // The Jacobian adds to r, so R has to be copied in afresh in each pass; one copy through co
      // moves all four blocks.
      std::copy(R.co, R.co + nb, r.co);
      ops.jacobian(Hm, Vm, Cm, T2, r.co, r.cv, r.ov, r.t2, X.co, X.cv, X.ov, X.t2, N, Nc, No);
      norms(s, r.co, r.cv, r.ov, r.t2, g);
      std::printf("it=%2d:                   g=%10.8lf,%10.8lf,%10.8lf,%10.8lf\n", k, g[0], g[1], g[2], g[3]);
      std::fflush(stdout);
      // The update comes before the test, so the last r is used too.
      diagonal_update(X, r, Fcc, Foo, Fvv, s);
      if (kThreshold > g[0] + g[1] + g[2] + g[3]) break;
    }
    // The orbital blocks of the step act as rotations applied in place one after another, each on
    // rows already changed by the one before, while the doubles block is simply added. The
    // const_cast is valid because the rows lie in Cm, which is writable here.
    oo_rotate_orbital_pairs(Cm, const_cast<double*>(s.o), X.co, N, Nc, No);
    oo_rotate_orbital_pairs(Cm, const_cast<double*>(s.v), X.cv, N, Nc, Nv);
    oo_rotate_orbital_pairs(const_cast<double*>(s.o), const_cast<double*>(s.v), X.ov, N, No, Nv);
    vec_axpy(T2, X.t2, 1.0, s.t2);
  }
  corr_stop_unless_converged(converged, (std::string("Full-space ") + ops.name).c_str(), kMacroLimit, residual,
                             kThreshold);
  // Saves the converged orbitals before the optional part, so an energy-only run leaves them
  // behind as well. A run with densities writes C again at the end.
  rec_write(C, 0, Cm, 8 * n2);
  // A null D asks for the energy only: the multipliers are not solved, and W, P and e are not
  // written.
  if (D == nullptr) {
    mem_release(Sm);
    return;
  }
  oo_build_multiplier_rhs(Hm, Vm, Cm, T2, r.co, r.cv, r.ov, r.t2, N, Nc, No);
  std::fill(Z.co, Z.co + nb, 0.0);
  converged = false;
  for (int32_t it = 0; it < kMultiplierLimit; ++it) {
    // The adjoint adds to its output, so R is cleared first; with b added afterwards it holds b +
    // J^T Z, which the loop drives to zero.
    std::fill(R.co, R.co + nb, 0.0);
    ops.adjoint(Hm, Vm, Cm, T2, R.co, R.cv, R.ov, R.t2, Z.co, Z.cv, Z.ov, Z.t2, N, Nc, No);
    vec_axpy(R.co, r.co, 1.0, nb);
    norms(s, R.co, R.cv, R.ov, R.t2, g);
    std::printf("it=%2d: g=%10.8lf,%10.8lf,%10.8lf,%10.8lf\n", it, g[0], g[1], g[2], g[3]);
    std::fflush(stdout);
    residual = g[0] + g[1] + g[2] + g[3];
    if (kThreshold > residual) {
      converged = true;
      break;
    }
    // Transposing a matrix keeps its diagonal, so the Fock differences of the Newton step serve
    // here too. They are those of the last residual evaluation, made at the converged orbitals.
    diagonal_update(Z, R, Fcc, Foo, Fvv, s);
  }
  // The multipliers feed the densities only: at their limit they warn.
  if (!converged)
    std::printf(" warning: full-space %s multipliers not converged in %d iterations\n", ops.name,
                kMultiplierLimit);
  ops.densities(Wm, Dm, Pm, Hm, Vm, Cm, T2, Z.co, Z.cv, Z.ov, Z.t2, N, Nc, No);
  // The energy recomputed from the densities in the basis functions, printed for comparison with
  // the energy of the iterations; no test is made on the difference.
  const double ED = (dot(Hm, Dm, n2) + nuclear_repulsion) + dot(Vm, Pm, n4);
  std::printf(" E(D)=%15.10lf\n", ED);
  rec_write(W, 0, Wm, 8 * n2);
  rec_write(D, 0, Dm, 8 * n2);
  rec_write(P, 0, Pm, 8 * n4);
  // Diagonalises F within each space, which mixes no core, occupied and virtual orbitals with one
  // another. It must come after the densities, as T2 and Z refer to the orbitals before this
  // rotation, and after W is written, as Wm is scratch here.
  diagonalise_block(Fcc, Wm, Cm, em, Nc, N);
  // Eigenvalues are stored in the row order of C: with Nc = 1 and No = 4 the core takes em[0], the
  // occupied em[1] to em[4] and the virtual space the rest.
  diagonalise_block(Foo, Wm, const_cast<double*>(s.o), em + Nc, No, N);
  diagonalise_block(Fvv, Wm, const_cast<double*>(s.v), em + Nc + No, Nv, N);
  rec_write(e, 0, em, 8 * n);
  rec_write(C, 0, Cm, 8 * n2);
  mem_release(Sm);
}

}  // namespace

}  // namespace kelvane

// ================================================================ CC0D

namespace kelvane {

namespace {

// The position in this list is used as a plain index by the CC0D functions: 0 oooo, 1 vooo, 2
// vvoo, 3 vovo, 4 vvvo, 5 vvvv. Reordering it would feed the wrong blocks to the kernels.
constexpr Blk kAllBlocks[6] = {Blk::kOooo, Blk::kVooo, Blk::kVvoo, Blk::kVovo, Blk::kVvvo, Blk::kVvvv};

// The six integral blocks one after another in `room`.
struct SixBlocks {
  double* b[6];
  // Length of all six together, used to clear them at once and to find where the next buffer
  // starts.
  int64_t total;
};
// For No = 4 and Nv = 5 the blocks start at 0, 256, 576, 976, 1376 and 1876, and total is 2501.
SixBlocks six_blocks(double* room, const Space& s) {
  SixBlocks x{};
  int64_t at = 0;
  for (int32_t k = 0; k < 6; ++k) {
    x.b[k] = room + at;
    at += block_size(kAllBlocks[k], s);
  }
  x.total = at;
  return x;
}
int64_t six_size(const Space& s) { return six_blocks(nullptr, s).total; }

// Contraction of two doubles arrays in the form of the correlation energy; zero when the occupied
// or virtual space is empty.
double pair_energy(const double* X, const double* Y, const Space& s) {
  double e = 0.0;
  if (s.t2 > 0) gk_r_amp_t2_energy(X, Y, &e, s.No, s.Nv);
  return e;
}

}  // namespace

void oo_build_cc0d_residual(const double* H, const double* V, const double* C, const double* T2, double* E0,
                            double* E2, double* R_co, double* R_cv, double* R_ov, double* R2, double* Fcc,
                            double* Foo, double* Fvv, int32_t N, int32_t Nc, int32_t No) {
  const Space s = space_of(C, N, Nc, No);
  const int32_t Nv = s.Nv;
  double* D0 = mem_take(2 * s.n2 + s.ov + six_size(s));
  double* F = D0 + s.n2;
  double* Fov = F + s.n2;
  const SixBlocks I = six_blocks(Fov + s.ov, s);
  residual_fock_part(s, H, V, D0, F, E0, R_co, R_cv, Fcc, Foo, Fvv, Fov);
  for (int32_t k = 0; k < 6; ++k) transform_block(I.b[k], V, kAllBlocks[k], s, -1, nullptr, nullptr, 0);
  std::copy(Fov, Fov + s.ov, R_ov);
  // The occupied-virtual residual has the same form as in CC02, with blocks 1 and 4 as the vooo
  // and vvvo integrals.
  gk_r_ci_r1_t2(R_ov, T2, Fov, I.b[1], I.b[4], No, Nv);
  *E2 = pair_energy(I.b[2], T2, s);
  // Copied, not transformed straight into R2 as in CC02, because the kernels below still read the
  // vvoo integrals while R2 is being changed.
  std::copy(I.b[2], I.b[2] + s.t2, R2);
  gk_r_ci_r2_t2(R2, T2, Foo, Fvv, I.b[0], I.b[3], I.b[2], I.b[5], No, Nv);
  // Subtracts E2 times T2. E2 is itself linear in T2, so this term is quadratic and the Jacobian
  // has to differentiate both factors.
  vec_axpy(R2, T2, -*E2, s.t2);
  gk_r_cc_r2_x2y2(R2, T2, T2, I.b[2], 1.0, No, Nv);
  mem_release(D0);
}

void oo_apply_cc0d_jacobian(const double* H, const double* V, const double* C, const double* T2, double* r_co,
                            double* r_cv, double* r_ov, double* r2, const double* X_co, const double* X_cv,
                            const double* X_ov, const double* dT2, int32_t N, int32_t Nc, int32_t No) {
  const Space s = space_of(C, N, Nc, No);
  const int32_t Nv = s.Nv;
  double* room = mem_take(fock_change_size(s) + 2 * six_size(s));
  const SixBlocks I = six_blocks(room + fock_change_size(s), s), dI = six_blocks(I.b[0] + I.total, s);
  const FockChange f = jacobian_fock_part(s, H, V, r_co, r_cv, X_co, X_cv, X_ov, room);
  // Fills the plain blocks and their first-order changes in one pass, from the occupied and
  // virtual orbital changes that jacobian_fock_part left in `room`.
  for (int32_t k = 0; k < 6; ++k) block_and_change(I.b[k], dI.b[k], V, kAllBlocks[k], s, f.dco, f.dcv);
  for (int64_t k = 0; k < s.ov; ++k) r_ov[k] += f.dFov[k];
  gk_r_ci_r1_t2(r_ov, T2, f.dFov, dI.b[1], dI.b[4], No, Nv);
  gk_r_ci_r1_t2(r_ov, dT2, f.Fov, I.b[1], I.b[4], No, Nv);
  for (int64_t k = 0; k < s.t2; ++k) r2[k] += dI.b[2][k];
  gk_r_ci_r2_t2(r2, T2, f.dFoo, f.dFvv, dI.b[0], dI.b[3], dI.b[2], dI.b[5], No, Nv);
  gk_r_ci_r2_t2(r2, dT2, f.Foo, f.Fvv, I.b[0], I.b[3], I.b[2], I.b[5], No, Nv);
  // The change of -E2 T2 by the product rule: e1 is E2 itself and multiplies dT2, while e2
  // (changed integrals) and e3 (changed amplitudes) together form the change of E2 and multiply
  // T2.
  const double e1 = pair_energy(I.b[2], T2, s), e2 = pair_energy(dI.b[2], T2, s), e3 = pair_energy(I.b[2], dT2, s);
  vec_axpy(r2, dT2, -e1, s.t2);
  vec_axpy(r2, T2, -(e2 + e3), s.t2);
  // The quadratic term has three factors, the vvoo integrals and T2 twice, so its change needs
  // three calls with one factor replaced in each.
  gk_r_cc_r2_x2y2(r2, T2, T2, dI.b[2], 1.0, No, Nv);
  gk_r_cc_r2_x2y2(r2, dT2, T2, I.b[2], 1.0, No, Nv);
  gk_r_cc_r2_x2y2(r2, T2, dT2, I.b[2], 1.0, No, Nv);
  mem_release(room);
}

void oo_apply_cc0d_adjoint(const double* H, const double* V, const double* C, const double* T2, double* R_co,
                           double* R_cv, double* R_ov, double* R2, const double* Z_co, const double* Z_cv,
                           const double* Z_ov, const double* Z2, int32_t N, int32_t Nc, int32_t No) {
  const Space s = space_of(C, N, Nc, No);
  const int32_t Nv = s.Nv;
  const int64_t oo = int64_t{No} * No, vv = int64_t{Nv} * Nv;
  double* D0 = mem_take(2 * s.n2 + oo + vv + s.ov + 2 * six_size(s) + 3 * s.ov + oo + vv + s.t2);
  double* F = D0 + s.n2;
  double* Foo = F + s.n2;
  double* Fvv = Foo + oo;
  double* Fov = Fvv + vv;
  const SixBlocks I = six_blocks(Fov + s.ov, s), Pb = six_blocks(I.b[0] + I.total, s);
  double* z = Pb.b[0] + Pb.total;
  double* Dov = z + s.ov;
  double* Doo = Dov + s.ov;
  double* Dvv = Doo + oo;
  double* Q = Dvv + vv;

  reference_fock(D0, F, H, V, s);
  fock_block(Foo, F, s.o, No, s.o, No, N, 0);
  fock_block(Fvv, F, s.v, Nv, s.v, Nv, N, 0);
  fock_block(Fov, F, s.o, No, s.v, Nv, N, 0);
  for (int32_t k = 0; k < 6; ++k) transform_block(I.b[k], V, kAllBlocks[k], s, -1, nullptr, nullptr, 0);
  for (int64_t k = 0; k < s.ov; ++k) z[k] = 0.25 * Z_ov[k];
  gk_r_ci_r2_t1(R2, z, Fov, I.b[1], I.b[4], No, Nv);
  gk_r_ci_r2_t2(R2, Z2, Foo, Fvv, I.b[0], I.b[3], I.b[2], I.b[5], No, Nv);
  // Transposing the change of -E2 T2 gives two terms: -e1 Z2 from the explicit amplitude, and -e0
  // times the vvoo integrals from the amplitude inside E2, where e0 is the overlap of Z2 with T2.
  const double e1 = pair_energy(I.b[2], T2, s), e0 = pair_energy(Z2, T2, s);
  vec_axpy(R2, I.b[2], -e0, s.t2);
  vec_axpy(R2, Z2, -e1, s.t2);
  // Two calls, one for each T2 factor of the quadratic term that can be the varied one; Z2 takes
  // the place of the result and changes position with the integrals.
  gk_r_cc_r2_x2y2(R2, Z2, I.b[2], T2, 1.0, No, Nv);
  gk_r_cc_r2_x2y2(R2, I.b[2], Z2, T2, 1.0, No, Nv);

  // One clearing for all six blocks. Several kernels below add to the same one, and Pvvoo in
  // particular collects the multiplier, linear, energy and quadratic parts.
  std::fill(Pb.b[0], Pb.b[0] + Pb.total, 0.0);
  double *Poooo = Pb.b[0], *Pvooo = Pb.b[1], *Pvvoo = Pb.b[2], *Pvovo = Pb.b[3], *Pvvvo = Pb.b[4],
         *Pvvvv = Pb.b[5];
  gk_r_amp_t2_spin_adapt(Z2, Pvvoo, 2.0, No, Nv);
  std::copy(Z_ov, Z_ov + s.ov, Dov);
  for (int64_t k = 0; k < s.ov; ++k) z[k] = 0.5 * Z_ov[k];
  gk_r_dens_d_z1t2(z, T2, Dov, Pvooo, Pvvvo, No, Nv);
  std::fill(Doo, Doo + oo + vv, 0.0);
  gk_r_dens_d_z2t2(Z2, T2, Doo, Dvv, Poooo, Pvovo, Pvvoo, Pvvvv, No, Nv);
  gk_r_dens_d_z2t2(T2, Z2, Doo, Dvv, Poooo, Pvovo, Pvvoo, Pvvvv, No, Nv);
  // The integral derivative of -E2 T2 contracted with Z2, carrying the same factor 2 as the Z2
  // term above.
  gk_r_amp_t2_spin_adapt(T2, Pvvoo, -2.0 * e0, No, Nv);
  std::fill(Q, Q + s.t2, 0.0);
  // Q gathers the quadratic term with T2, T2 and Z2 as its factors, which is what multiplies the
  // vvoo integrals there; it then joins Pvvoo in spin-adapted form.
  gk_r_cc_r2_x2y2(Q, T2, T2, Z2, 1.0, No, Nv);
  gk_r_amp_t2_spin_adapt(Q, Pvvoo, 2.0, No, Nv);

  Response blocks[6];
  for (int32_t k = 0; k < 6; ++k) blocks[k] = {kAllBlocks[k], Pb.b[k]};
  adjoint_orbital_terms(s, V, F, {Z_co, Z_cv, Doo, Dov, Dvv}, blocks, 6, R_co, R_cv, R_ov);
  mem_release(D0);
}

void oo_build_cc0d_densities(double* W, double* D, double* P, const double* H, const double* V, const double* C,
                             const double* T2, const double* Z_co, const double* Z_cv, const double* Z_ov,
                             const double* Z2, int32_t N, int32_t Nc, int32_t No) {
  const Space s = space_of(C, N, Nc, No);
  const int32_t Nv = s.Nv;
  const int64_t oo = int64_t{No} * No, vv = int64_t{Nv} * Nv;
  double* Zs = mem_take(s.t2 + s.ov + six_size(s) + oo + vv + s.t2);  // Z' = 4 Z2
  double* Dov = Zs + s.t2;
  const SixBlocks Pb = six_blocks(Dov + s.ov, s);
  double* Doo = Pb.b[0] + Pb.total;
  double* Dvv = Doo + oo;
  double* Q = Dvv + vv;
  // With the factor 4 taken into Zs, the vvoo terms below can use weight 1 and still match the 4
  // that CC02 puts on Z2.
  for (int64_t k = 0; k < s.t2; ++k) Zs[k] = 4.0 * Z2[k];
  double *Poooo = Pb.b[0], *Pvooo = Pb.b[1], *Pvvoo = Pb.b[2], *Pvovo = Pb.b[3], *Pvvvo = Pb.b[4],
         *Pvvvv = Pb.b[5];
  std::fill(Dov, Dov + s.ov, 0.0);
  std::fill(Pb.b[0], Pb.b[0] + Pb.total, 0.0);
  gk_r_dens_d_z1t2(Z_ov, T2, Dov, Pvooo, Pvvvo, No, Nv);
  for (int64_t k = 0; k < s.ov; ++k) Dov[k] = 0.5 * Dov[k] + Z_ov[k];
  gk_r_amp_t2_spin_adapt(T2, Pvvoo, 1.0, No, Nv);
  gk_r_amp_t2_spin_adapt(Zs, Pvvoo, 1.0, No, Nv);
  std::fill(Doo, Doo + oo + vv, 0.0);
  gk_r_dens_d_z2t2(Zs, T2, Doo, Dvv, Poooo, Pvovo, Pvvoo, Pvvvv, No, Nv);
  // The halving touches the one-particle blocks only. Zs carries 4 and one call is made, so 4 *
  // 0.5 = 2 matches the two unscaled calls of the adjoint, while the two-particle blocks keep the
  // doubled weight that assemble_densities expects.
  vec_scale(Doo, 0.5, oo);
  vec_scale(Dvv, 0.5, vv);
  const double e = pair_energy(Zs, T2, s);
  // Since e is computed from Zs it is four times the e0 of the adjoint, so this weight is twice
  // the -2 e0 used there, as for the other block densities.
  gk_r_amp_t2_spin_adapt(T2, Pvvoo, -e, No, Nv);
  std::fill(Q, Q + s.t2, 0.0);
  gk_r_cc_r2_x2y2(Q, T2, T2, Zs, 1.0, No, Nv);
  gk_r_amp_t2_spin_adapt(Q, Pvvoo, 1.0, No, Nv);
  Response blocks[6];
  for (int32_t k = 0; k < 6; ++k) blocks[k] = {kAllBlocks[k], Pb.b[k]};
  assemble_densities(s, H, V, C, {Z_co, Z_cv, Doo, Dov, Dvv}, blocks, 6, W, D, P);
  mem_release(Zs);
}

void oo_run_cc0d(const char* S, const char* H, const char* V, const char* C, const char* e, const char* W,
                 const char* D, const char* P, double* energy, double nuclear_repulsion, int32_t N, int32_t Nc,
                 int32_t No) {
  // Only the four operations and the name differ from CC02; the Newton loop, limits, multiplier
  // right-hand side and output are shared through run_doubles.
  static const DoublesOps ops = {"CC0D", oo_build_cc0d_residual, oo_apply_cc0d_jacobian, oo_apply_cc0d_adjoint,
                                 oo_build_cc0d_densities};
  run_doubles(ops, S, H, V, C, e, W, D, P, energy, nuclear_repulsion, N, Nc, No);
}

}  // namespace kelvane
