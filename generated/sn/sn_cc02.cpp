// CC02 over spin orbitals: energy and residual steps, the multiplier
// right-hand side and the density kernel.
#include "generated/setup/block_index.h"
#include "generated/sn/sn_cc02.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "correlation/solvers.h"
#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/restricted_full_space/full_space_support.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Blocks = GenBlockIndex;

// Antisymmetrised block over the four orbital sets, overwriting `out`.
void antisymmetrised_block(double* out, const double* V, const double* C1, const double* C2, const double* C3,
                           const double* C4, int32_t N, int32_t n1, int32_t n2, int32_t n3, int32_t n4) {
  oo_transform_four_index(out, V, C1, C2, C3, C4, N, n1, n2, n3, n4, 1, 0);
}

// <vo||oo>, <vv||oo>, <vv||vo> in that order from `at`.
double* three_blocks(double* at, const double* V, const double* Co, const double* Cv, int32_t N, int32_t No,
                     int32_t Nv, double** vooo, double** vvoo, double** vvvo) {
  // The sizes are widened to 64 bits before they are multiplied. With 300 virtuals and 100
  // occupied, v * v * v * o is 2.7e9, which no longer fits in an int32_t.
  const int64_t o = No, v = Nv;
  *vooo = at;
  *vvoo = *vooo + v * o * o * o;
  *vvvo = *vvoo + v * v * o * o;
  // The caller must have reserved v*o^3 + v^2*o^2 + v^3*o doubles at `at`; nothing here checks
  // that. The returned pointer is the first element after the third block.
  antisymmetrised_block(*vooo, V, Cv, Co, Co, Co, N, Nv, No, No, No);
  antisymmetrised_block(*vvoo, V, Cv, Cv, Co, Co, N, Nv, Nv, No, No);
  antisymmetrised_block(*vvvo, V, Cv, Cv, Cv, Co, N, Nv, Nv, Nv, No);
  return *vvvo + v * v * v * o;
}

// The plain dot product runs over both orders of (a,b) and of (i,j), so a distinct pair of pairs
// is met four times. Both factors change sign together under a swap, so the four products are
// equal and 0.25 brings them back to one. This relies on T being antisymmetric.
double quarter_energy(const double* Rvvoo, const double* T, int64_t count) {
  return 0.25 * vec_dot(Rvvoo, T, count);
}

}  // namespace

// The Fock elements of the products, each summed as the kernels of the
// multiplier loop sum it: f(i,j) = hoo + sum_k <ik||jk>, f(a,b) = hvv +
// sum_k <ak||bk>, f(a,i) = hvo + sum_k <ak||ik>.
static void cc02_fock_oo_vv(double* foo, double* fvv, const double* hoo, const double* hvv, const double* Roooo,
                            const double* Rvovo, int32_t No, int32_t Nv) {
  // `x` turns index tuples into offsets with the first index running fastest, which is why the
  // loops put the first index innermost.
  const Blocks x{No, Nv};
  const int64_t o = No, v = Nv;
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i) {
      double f = hoo[x.oo(i, j)];
      // No test for k = i is needed: <ii||ji> vanishes by antisymmetry, so an orbital does not act
      // on itself.
      for (int64_t k = 0; k < o; ++k) f += Roooo[x.oooo(i, k, j, k)];
      foo[x.oo(i, j)] = f;
    }
  for (int64_t b = 0; b < v; ++b)
    for (int64_t a = 0; a < v; ++a) {
      double f = hvv[x.vv(a, b)];
      for (int64_t k = 0; k < o; ++k) f += Rvovo[x.vovo(a, k, b, k)];
      fvv[x.vv(a, b)] = f;
    }
}

// Fills the three Fock tables from blocks that must already be transformed. There is no
// occupied-virtual table: the products read f(a,i) wherever they need that coupling, which holds
// for real symmetric Fock matrices.
static void cc02_fock_tables(double* foo, double* fvv, double* fvo, const double* hoo, const double* hvo,
                             const double* hvv, const double* Roooo, const double* Rvooo, const double* Rvovo,
                             int32_t No, int32_t Nv) {
  const Blocks x{No, Nv};
  const int64_t o = No, v = Nv;
  cc02_fock_oo_vv(foo, fvv, hoo, hvv, Roooo, Rvovo, No, Nv);
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      double f = hvo[x.vo(a, i)];
      for (int64_t k = 0; k < o; ++k) f += Rvooo[x.vooo(a, k, i, k)];
      fvo[x.vo(a, i)] = f;
    }
}

// Transforms the integrals over the orbitals C and adds the Fock tables, all inside one
// allocation. The caller owns the result and frees it with mem_release(b.hoo); the other pointers
// are offsets into the same memory and must not be released. The blocks describe C as it is now,
// so a rotation of the orbitals makes them stale.
Cc02Blocks oo_sn_cc02_orbital_blocks(const double* H, const double* V, const double* C, int32_t N, int32_t No,
                                     bool with_vvvv) {
  const int32_t Nv = N - No;
  const int64_t n = N, o = No, v = Nv;
  const double* Co = C;
  // The coefficients of one orbital lie together, N per orbital with the occupied ones first, so
  // the virtuals start after No * N elements.
  const double* Cv = C + o * n;
  Cc02Blocks b{};
  // This sum must agree with the offsets below. The factor 2 covers vovo and vvoo, and the last
  // three products are the Fock tables. For o = 2 and v = 3 the blocks up to vvvo take 185
  // doubles, vvvv adds 81 and the tables 19, giving 285.
  b.hoo = mem_take(o * o + o * v + v * v + o * o * o * o + o * o * o * v + 2 * o * o * v * v + o * v * v * v +
                   (with_vvvv ? v * v * v * v : 0) + o * o + v * v + v * o);
  b.hvo = b.hoo + o * o;
  b.hvv = b.hvo + v * o;
  b.oooo = b.hvv + v * v;
  b.vooo = b.oooo + o * o * o * o;
  b.vovo = b.vooo + v * o * o * o;
  b.vvoo = b.vovo + v * o * v * o;
  b.vvvo = b.vvoo + v * v * o * o;
  // Null when not requested. Both Jacobian products read vvvv without a test, so they need blocks
  // built with with_vvvv set.
  b.vvvv = with_vvvv ? b.vvvo + v * v * v * o : nullptr;
  // The tables move up by v^4 only when vvvv is present; this condition has to stay the same as
  // the one in the allocation.
  b.foo = b.vvvo + v * v * v * o + (with_vvvv ? v * v * v * v : 0);
  b.fvv = b.foo + o * o;
  b.fvo = b.fvv + v * v;
  oo_transform_two_index(b.hoo, H, Co, Co, N, No, No, 0);
  oo_transform_two_index(b.hvo, H, Cv, Co, N, Nv, No, 0);
  oo_transform_two_index(b.hvv, H, Cv, Cv, N, Nv, Nv, 0);
  antisymmetrised_block(b.oooo, V, Co, Co, Co, Co, N, No, No, No, No);
  antisymmetrised_block(b.vooo, V, Cv, Co, Co, Co, N, Nv, No, No, No);
  antisymmetrised_block(b.vovo, V, Cv, Co, Cv, Co, N, Nv, No, Nv, No);
  antisymmetrised_block(b.vvoo, V, Cv, Cv, Co, Co, N, Nv, Nv, No, No);
  antisymmetrised_block(b.vvvo, V, Cv, Cv, Cv, Co, N, Nv, Nv, Nv, No);
  if (with_vvvv) antisymmetrised_block(b.vvvv, V, Cv, Cv, Cv, Cv, N, Nv, Nv, Nv, Nv);
  // Has to come last, since the Fock sums read hoo, hvo, hvv, oooo, vooo and vovo.
  cc02_fock_tables(b.foo, b.fvv, b.fvo, b.hoo, b.hvo, b.hvv, b.oooo, b.vooo, b.vovo, No, Nv);
  return b;
}

// Evaluates the energies and both residuals with a Fock matrix built in the basis of H and V, so
// that only three four-index blocks have to be transformed. Foo and Fvv are outputs as well: the
// driver takes its step denominators from them. E0 comes back without the nuclear repulsion.
void oo_sn_cc02_energy_residuals(const double* H, const double* V, const double* C, const double* T, double* E0,
                                 double* E2, double* R1, double* R2, double* Foo, double* Fvv, int32_t N,
                                 int32_t No) {
  const int32_t Nv = N - No;
  const int64_t n = N, o = No, v = Nv;
  const double* Co = C;
  const double* Cv = C + o * n;
  // One scratch allocation holds, in order, the density, the Fock matrix, Fvo and the three
  // blocks; releasing D frees them together.
  double* D = mem_take(2 * n * n + v * o + v * o * o * o + v * v * o * o + v * v * v * o);
  double* F = D + n * n;
  double* Fvo = F + n * n;
  double *vooo, *vvoo, *vvvo;
  three_blocks(Fvo + v * o, V, Co, Cv, N, No, Nv, &vooo, &vvoo, &vvvo);
  full_space::add_row_density(D, Co, No, N, 0.0);
  // F starts as H and the two builds add the electron repulsion G to it. The reference energy
  // depends on this: half of H.D plus half of (H + G).D equals H.D plus half of G.D, so the
  // repulsion is counted once per pair.
  vec_copy(F, H, n * n);
  oo_build_coulomb(F, D, V, 1.0, N);
  oo_build_exchange(F, D, V, 1.0, N);
  *E0 = 0.5 * vec_dot(H, D, n * n) + 0.5 * vec_dot(F, D, n * n);
  oo_transform_two_index(Foo, F, Co, Co, N, No, No, 0);
  oo_transform_two_index(Fvv, F, Cv, Cv, N, Nv, Nv, 0);
  oo_transform_two_index(Fvo, F, Cv, Co, N, Nv, No, 0);
  *E2 = quarter_energy(vvoo, T, v * v * o * o);
  // The bare Fock element is the part of R1 that does not depend on T. It has to be in place
  // before the amplitude terms are added.
  vec_copy(R1, Fvo, v * o);
  gk_s_ci_r1_t2(R1, T, Fvo, vooo, vvvo, No, Nv);
  // In the same way <ab||ij> seeds R2 before the Fock terms. With T zero the residuals are
  // therefore just f(a,i) and <ab||ij>.
  vec_copy(R2, vvoo, v * v * o * o);
  gk_s_ci_r2_fock(R2, T, Foo, Fvv, No, Nv);
  mem_release(D);
}

// Gives the same outputs as oo_sn_cc02_energy_residuals, but sums the Fock elements from
// transformed blocks instead of a density. That makes it a numerical cross-check of the other
// route. No term of these residuals contains <vv||vv>, hence the false.
void oo_sn_cc02_energy_residuals_mo(const double* H, const double* V, const double* C, const double* T, double* E0,
                                    double* E2, double* R1, double* R2, double* Foo, double* Fvv, int32_t N,
                                    int32_t No) {
  const Cc02Blocks b = oo_sn_cc02_orbital_blocks(H, V, C, N, No, false);
  gk_s_cc02_energy_residuals(E0, E2, R1, R2, Foo, Fvv, b.hoo, b.hvo, b.hvv, b.oooo, b.vooo, b.vovo, b.vvoo, b.vvvo,
                             T, No, N - No);
  // hoo is the start of the single allocation, so this frees the whole set.
  mem_release(b.hoo);
}

// One-off form of the Jacobian product: the integral transformation, <vv||vv> included, is
// repeated on each call. A loop at fixed orbitals should build the blocks once and call
// oo_sn_cc02_jacobian_on_blocks, as the multiplier loop of the driver does. A nonzero flag selects
// the transposed product.
void oo_sn_cc02_jacobian_product(const double* H, const double* V, const double* C, const double* T, double* R1,
                                 double* R2, const double* Z1, const double* Z2, int32_t N, int32_t No,
                                 int32_t flag) {
  const Cc02Blocks b = oo_sn_cc02_orbital_blocks(H, V, C, N, No, true);
  oo_sn_cc02_jacobian_on_blocks(b, T, R1, R2, Z1, Z2, No, N - No, flag);
  mem_release(b.hoo);
}

// Prepares the constant part of the multiplier equations. Only hvo is transformed from H, because
// the kernel completes f(a,i) itself from the vooo block.
void oo_sn_cc02_lambda_rhs(const double* H, const double* V, const double* C, const double* T, double* B1,
                           double* B2, int32_t N, int32_t No) {
  const int32_t Nv = N - No;
  const int64_t n = N, o = No, v = Nv;
  const double* Co = C;
  const double* Cv = C + o * n;
  double* hvo = mem_take(v * o + v * o * o * o + v * v * o * o + v * v * v * o);
  double *vooo, *vvoo, *vvvo;
  three_blocks(hvo + v * o, V, Co, Cv, N, No, Nv, &vooo, &vvoo, &vvvo);
  oo_transform_two_index(hvo, H, Cv, Co, N, Nv, No, 0);
  gk_s_cc02_lambda_rhs(B1, B2, hvo, vooo, vvoo, vvvo, T, No, Nv);
  mem_release(hvo);
}

// H and V are pure outputs here: their contents are overwritten by the one- and two-particle
// densities. A caller that passes its integral arrays loses them, so this has to be the last step
// that uses them. The densities are formed over orbitals, printed, and then carried back to the
// basis of C.
void oo_sn_cc02_densities(double* H, double* V, const double* C, const double* T, const double* Z1,
                          const double* Z2, int32_t N, int32_t No) {
  const int32_t Nv = N - No;
  const int64_t n = N, o = No, v = Nv;
  const double* Co = C;
  const double* Cv = C + o * n;
  // The position in this list is the block number used by the kernel call and by both tables
  // below: 0 to 2 are Doo, Dvo, Dvv and 3 to 7 are Poooo, Pvooo, Pvovo, Pvvoo, Pvvvo. A change of
  // order must be made in all of these places.
  const int64_t sizes[8] = {o * o, v * o, v * v, o * o * o * o, v * o * o * o, v * o * v * o, v * v * o * o,
                            v * v * v * o};
  int64_t total = 0;
  for (int64_t s : sizes) total += s;
  double* block[8];
  block[0] = mem_take(total);
  // Running offsets into one allocation. For o = 2 and v = 3 the first sizes are 4, 6 and 9, so
  // block 3 begins at element 19.
  for (int b = 1; b < 8; ++b) block[b] = block[b - 1] + sizes[b - 1];
  double *Doo = block[0], *Dvo = block[1], *Dvv = block[2];
  gk_s_cc02_densities(Doo, Dvo, Dvv, block[3], block[4], block[5], block[6], block[7], T, Z1, Z2, No, Nv);
  struct Printed {
    const char* name;
    int b;
    int64_t rows, layout;
  };
  // The print order differs from the block order, with Dvv ahead of Dvo. Four-index blocks are
  // shown as matrices, the first index pair against the second.
  const Printed printed[] = {{"Doo:", 0, o, o},         {"Dvv:", 2, v, v},         {"Dvo:", 1, v, o},
                             {"Poooo:", 3, o * o, o * o}, {"Pvooo:", 4, v * o, o * o}, {"Pvovo:", 5, v * o, v * o},
                             {"Pvvoo:", 6, v * v, o * o}, {"Pvvvo:", 7, v * v, v * o}};
  for (const Printed& p : printed) {
    std::printf("%s\n", p.name);
    vec_print_matrix(block[p.b], static_cast<int32_t>(p.rows), static_cast<int32_t>(p.layout), 0);
  }
  // The three products below add into H, so the integrals it held must be cleared first.
  vec_fill(H, 0.0, n * n);
  oo_symmetric_product(Doo, H, Co, Co, N, No, No);
  oo_symmetric_product(Dvv, H, Cv, Cv, N, Nv, Nv);
  oo_symmetric_product(Dvo, H, Cv, Co, N, Nv, No);
  // Dvo is supplied for the virtual-occupied side only. Averaging with the transpose shares it
  // between the two sides and leaves a symmetric matrix.
  vec_add_transposed(H, H, 0.5, 0.5, N);
  std::printf("Dnn:\n");
  vec_print_matrix(H, N, N, 0);
  std::fflush(stdout);
  // The two-particle array: each block back-transformed over the orbital
  // sets of its indices, with the antisymmetrised integrand of the blocks.
  vec_fill(V, 0.0, n * n * n * n);
  struct Sets {
    int b;
    bool v1, v2, v3, v4;
  };
  // The flags say for each index whether it is virtual, and so select both the coefficients and
  // the dimension. They must spell the block: number 5 is vovo, hence true, false, true, false.
  const Sets sets[] = {{3, false, false, false, false}, {4, true, false, false, false}, {5, true, false, true, false},
                       {6, true, true, false, false},   {7, true, true, true, false}};
  for (const Sets& q : sets)
    oo_backtransform_four_index(block[q.b], V, q.v1 ? Cv : Co, q.v2 ? Cv : Co, q.v3 ? Cv : Co, q.v4 ? Cv : Co, N,
                                q.v1 ? Nv : No, q.v2 ? Nv : No, q.v3 ? Nv : No, q.v4 ? Nv : No, 1);
  // block[0] is the only allocation; the other seven entries point into it.
  mem_release(block[0]);
}

namespace {

// Both loops of the driver share this cap and the threshold below. The threshold is compared with
// the sum of the singles and doubles norms, not with each one.
constexpr int32_t kPasses = 64;
constexpr double kThreshold = 1e-8;

// A NaN norm makes the convergence comparison false on every pass, so without this stop the loop
// would go on rotating the orbitals with NaN steps until the cap.
void check_norms(double g1, double g2, const char* loop, int32_t it) {
  if (std::isnan(g1) || std::isnan(g2))
    run_fatal_stop_printf("\n theory SN_CC02: the residual norm of the %s is not a number at pass %d; no "
                          "orbitals are written\n",
                          loop, it);
}

// Refuses Jacobi steps whose singles or doubles denominators vanish.
void check_denominators(const double* Foo, const double* Fvv, int32_t No, int32_t Nv) {
  // p and q are read only after the search has reported a pair.
  int32_t p = 0, q = 0;
  if (!full_space::degenerate_pair(Foo, No, Fvv, Nv, &p, &q)) return;
  run_fatal_stop_printf("\n theory SN_CC02: occupied spin orbital %d and virtual spin orbital %d have equal diagonal "
                        "Fock elements, so the orbital step divides by zero; no orbitals are written\n",
                        p, q);
}

// The stop of the orbital and amplitude loop at its cap: the sum of its two
// norms is what the test compares.
void stop_capped(const char* loop, double g1, double g2) {
  // The first argument is a constant false because the caller has already found the norms too
  // large; the call is there for its stop and its message.
  corr_stop_unless_converged(false, (std::string("The ") + loop + " of SN_CC02").c_str(), kPasses, g1 + g2,
                             kThreshold);
}

// The multipliers feed the densities only: at their cap they warn.
void warn_capped(const char* loop, double g1, double g2) {
  std::printf(" warning: the %s of SN_CC02 stopped after %d passes with residual norms %.3e, %.3e (threshold "
              "%.0e on their sum)\n",
              loop, kPasses, g1, g2, kThreshold);
}

}  // namespace

// Finds the orbitals and doubles amplitudes together, then, if a density is wanted, the
// multipliers and both densities. There are no singles amplitudes: R1 drives an orbital rotation
// instead. H, V and C name records; C is read as the starting guess and written back converged. D
// decides whether the second half runs, and P is written in that same branch, so it must be usable
// whenever D is not null.
void oo_sn_cc02(const char* S, const char* H, const char* V, const char* C, const char* W, const char* D,
                const char* P, double* energy, double nuclear_repulsion, int32_t N, int32_t No) {
  (void)S, (void)W;
  const int32_t Nv = N - No;
  const int64_t n = N, o = No, v = Nv, n2 = n * n, n4 = n2 * n2, s1 = v * o, s2 = v * v * o * o;
  // One allocation for the whole run: h and c take n2 each, g takes n4, five arrays have the size
  // of T2 and four the size of R1. The n4 part dominates: 100 spin orbitals already need 1e8
  // doubles, or 0.8 GB. An added array needs both a term here and an offset below.
  double* h = mem_take(2 * n2 + n4 + o * o + v * v + 5 * s2 + 4 * s1);
  double* c = h + n2;
  double* g = c + n2;
  double* Foo = g + n4;
  double* Fvv = Foo + o * o;
  double* T2 = Fvv + v * v;
  double* R2 = T2 + s2;
  double* dT2 = R2 + s2;
  double* B2 = dT2 + s2;
  double* Z2 = B2 + s2;
  double* R1 = Z2 + s2;
  double* K = R1 + s1;
  double* B1 = K + s1;
  double* Z1 = B1 + s1;
  rec_read(H, 0, h, 8 * n2);
  rec_read(V, 0, g, 8 * n4);
  rec_read(C, 0, c, 8 * n2);
  // Starting from zero amplitudes makes E2 zero on the first pass, and the first residuals are the
  // bare f(a,i) and <ab||ij>.
  vec_fill(T2, 0.0, s2);
  double g1 = 0, g2 = 0;
  for (int32_t it = 0; it < kPasses; ++it) {
    double E0 = 0, E2 = 0;
    // h and g stay in their original basis throughout this loop; only c and T2 change, so the
    // residuals are rebuilt from them on each pass.
    oo_sn_cc02_energy_residuals(h, g, c, T2, &E0, &E2, R1, R2, Foo, Fvv, N, No);
    E0 += nuclear_repulsion;
    *energy = E0 + E2;
    std::printf("E0=%15.10lf\nE2=%15.10lf\nE =%15.10lf\n", E0, E2, E0 + E2);
    g1 = std::sqrt(vec_dot(R1, R1, s1));
    g2 = std::sqrt(vec_dot(R2, R2, s2));
    std::printf("it=%2d: E=%15.10lf g=%10.8lf,%10.8lf\n", it, E0 + E2, g1, g2);
    std::fflush(stdout);
    check_norms(g1, g2, "orbital and amplitude loop", it);
    // The test stands before the update, so on leaving the loop c, T2, Foo, Fvv and the stored
    // energy belong to the same point. The multiplier loop relies on this when it reuses Foo and
    // Fvv.
    if (g1 + g2 < kThreshold) break;
    // The last pass, number 63, evaluates and tests but takes no step, so at most 63 updates are
    // made.
    if (it == kPasses - 1) stop_capped("orbital and amplitude loop", g1, g2);
    check_denominators(Foo, Fvv, No, Nv);
    // The update kernels add to their first argument, as their use on Z1 and Z2 further down
    // shows. K and dT2 must hold this pass's step alone and are cleared each time.
    vec_fill(K, 0.0, s1);
    gk_s_amp_t1_update(K, R1, Foo, Fvv, 0.0, No, Nv);
    vec_fill(dT2, 0.0, s2);
    gk_s_amp_t2_update(dT2, R2, Foo, Fvv, 0.0, No, Nv);
    // Both steps were computed from the same residuals before either is applied. The rotation
    // changes c in place, mixing occupied with virtual orbitals, and Foo and Fvv are out of date
    // from here until the next evaluation.
    oo_rotate_orbital_pairs(c, c + o * n, K, N, No, Nv);
    vec_axpy(T2, dT2, 1.0, s2);
  }
  // Reached only after convergence, so the orbitals are stored even if the multiplier loop later
  // runs into its cap.
  rec_write(C, 0, c, 8 * n2);
  if (D != nullptr) {
    // The right-hand side depends only on the integrals, the orbitals and T2, which no longer
    // change, so one evaluation serves the whole loop.
    oo_sn_cc02_lambda_rhs(h, g, c, T2, B1, B2, N, No);
    vec_fill(Z1, 0.0, s1);
    vec_fill(Z2, 0.0, s2);
    // The orbitals are fixed in this loop: its blocks are formed once.
    const Cc02Blocks blocks = oo_sn_cc02_orbital_blocks(h, g, c, N, No, true);
    for (int32_t it = 0; it < kPasses; ++it) {
      // Solves J^T Z + B = 0 by Jacobi steps. The product overwrites R1 and R2, so B must be added
      // after it. With Z zero, the first residual is B itself.
      oo_sn_cc02_jacobian_on_blocks(blocks, T2, R1, R2, Z1, Z2, No, Nv, 1);
      vec_axpy(R1, B1, 1.0, s1);
      vec_axpy(R2, B2, 1.0, s2);
      g1 = std::sqrt(vec_dot(R1, R1, s1));
      g2 = std::sqrt(vec_dot(R2, R2, s2));
      std::printf("it=%2d: g=%10.8lf,%10.8lf\n", it, g1, g2);
      std::fflush(stdout);
      check_norms(g1, g2, "multiplier loop", it);
      if (g1 + g2 < kThreshold) break;
      if (it == kPasses - 1) {
        warn_capped("multiplier loop", g1, g2);
        break;
      }
      // Z is passed directly and accumulates the steps. The denominators come from the Foo and Fvv
      // of the last orbital pass.
      gk_s_amp_t1_update(Z1, R1, Foo, Fvv, 0.0, No, Nv);
      gk_s_amp_t2_update(Z2, R2, Foo, Fvv, 0.0, No, Nv);
    }
    mem_release(blocks.hoo);
    // From here on h and g hold densities instead of integrals, which is what the two writes below
    // store. Nothing that needs the integrals may follow this call.
    oo_sn_cc02_densities(h, g, c, T2, Z1, Z2, N, No);
    rec_write(D, 0, h, 8 * n2);
    rec_write(P, 0, g, 8 * n4);
  }
  mem_release(h);
}

// ================================================================ kernels

void gk_s_cc02_energy_residuals(double* E0, double* E2, double* R1, double* R2, double* Foo, double* Fvv,
                                const double* hoo, const double* hvo, const double* hvv, const double* Roooo,
                                const double* Rvooo, const double* Rvovo, const double* Rvvoo, const double* Rvvvo,
                                const double* T, int32_t No, int32_t Nv) {
  // The whole kernel works from transformed blocks and assigns its outputs, so nothing has to be
  // cleared beforehand. T must not share memory with R1 or R2.
  const Blocks x{No, Nv};
  const int64_t o = No, v = Nv;
  double e0 = 0.0;
  for (int64_t i = 0; i < o; ++i) {
    e0 += hoo[x.oo(i, i)];
    // The double sum meets a pair (i,j) twice, hence the half; i = j adds nothing since <ii||ii>
    // is zero.
    for (int64_t j = 0; j < o; ++j) e0 += 0.5 * Roooo[x.oooo(i, j, i, j)];
  }
  *E0 = e0;
  *E2 = quarter_energy(Rvvoo, T, v * v * o * o);
  cc02_fock_oo_vv(Foo, Fvv, hoo, hvv, Roooo, Rvovo, No, Nv);
  // f(a,i), formed where it is needed (this route is a check, not the method's).
  auto fvo = [&](int64_t a, int64_t i) {
    double f = hvo[x.vo(a, i)];
    for (int64_t k = 0; k < o; ++k) f += Rvooo[x.vooo(a, k, i, k)];
    return f;
  };
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      double r = fvo(a, i);
      for (int64_t k = 0; k < o; ++k)
        for (int64_t b = 0; b < v; ++b) {
          // First of three amplitude terms, each of which contracts T with f or with a three-one
          // block. The Jacobian product repeats the same three with Z2 in place of T.
          r += T[x.vvoo(a, b, i, k)] * fvo(b, k);
          // The half undoes the double count of (c,b) and (b,c); the vooo term below has it for
          // the pair (k,l).
          for (int64_t c = 0; c < v; ++c) r += 0.5 * T[x.vvoo(c, b, i, k)] * Rvvvo[x.vvvo(c, b, a, k)];
          for (int64_t l = 0; l < o; ++l) r -= 0.5 * T[x.vvoo(a, b, l, k)] * Rvooo[x.vooo(b, i, k, l)];
        }
      R1[x.vo(a, i)] = r;
    }
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) {
          // The diagonal Fock elements turn the sums below into t times (faa + fbb - fii - fjj).
          // With 0.5, 0.7, -0.6 and -0.4 that factor is 2.2, so if the Fock blocks are diagonal
          // and <ab||ij> is 0.11, the residual vanishes at t = -0.05.
          double r = Rvvoo[x.vvoo(a, b, i, j)];
          for (int64_t c = 0; c < v; ++c)
            r += Fvv[x.vv(a, c)] * T[x.vvoo(c, b, i, j)] + Fvv[x.vv(b, c)] * T[x.vvoo(a, c, i, j)];
          for (int64_t k = 0; k < o; ++k)
            r -= Foo[x.oo(i, k)] * T[x.vvoo(a, b, k, j)] + Foo[x.oo(j, k)] * T[x.vvoo(a, b, i, k)];
          R2[x.vvoo(a, b, i, j)] = r;
        }
}

void gk_s_cc02_lambda_rhs(double* B1, double* B2, const double* hvo, const double* Rvooo, const double* Rvvoo,
                          const double* Rvvvo, const double* T, int32_t No, int32_t Nv) {
  const Blocks x{No, Nv};
  const int64_t o = No, v = Nv;
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      // B1 begins with 2 f(a,i), the first-order change of the reference energy when i is rotated
      // towards a. Both the one-electron element and the sum over k therefore carry the 2.
      double r = 2.0 * hvo[x.vo(a, i)];
      for (int64_t k = 0; k < o; ++k) r += 2.0 * Rvooo[x.vooo(a, k, i, k)];
      for (int64_t k = 0; k < o; ++k)
        for (int64_t j = 0; j < o; ++j)
          for (int64_t b = 0; b < v; ++b) r -= 0.5 * T[x.vvoo(b, a, j, k)] * Rvooo[x.vooo(b, i, j, k)];
      for (int64_t j = 0; j < o; ++j)
        for (int64_t c = 0; c < v; ++c)
          for (int64_t b = 0; b < v; ++b) r += 0.5 * T[x.vvoo(b, c, i, j)] * Rvvvo[x.vvvo(b, c, a, j)];
      B1[x.vo(a, i)] = r;
    }
  // B2 is the derivative of E2 = 0.25 <ab||ij> t with respect to t, so its factor must stay equal
  // to the one in quarter_energy.
  const int64_t count = v * v * o * o;
  for (int64_t e = 0; e < count; ++e) B2[e] = 0.25 * Rvvoo[e];
}

void gk_s_cc02_densities(double* Doo, double* Dvo, double* Dvv, double* Poooo, double* Pvooo, double* Pvovo,
                         double* Pvvoo, double* Pvvvo, const double* T, const double* Z1, const double* Z2,
                         int32_t No, int32_t Nv) {
  const Blocks x{No, Nv};
  const int64_t o = No, v = Nv;
  // Poooo and Pvovo are assigned further down only where their second and fourth indices agree;
  // the remaining elements keep these zeros.
  vec_fill(Poooo, 0.0, o * o * o * o);
  vec_fill(Pvooo, 0.0, v * o * o * o);
  vec_fill(Pvovo, 0.0, v * o * v * o);
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i) {
      // The reference puts one electron in each occupied spin orbital; the amplitudes then take
      // some out.
      double d = i == j ? 1.0 : 0.0;
      for (int64_t k = 0; k < o; ++k)
        for (int64_t b = 0; b < v; ++b)
          for (int64_t a = 0; a < v; ++a)
            d -= T[x.vvoo(a, b, j, k)] * Z2[x.vvoo(a, b, i, k)] + T[x.vvoo(a, b, k, j)] * Z2[x.vvoo(a, b, k, i)];
      Doo[x.oo(i, j)] = d;
    }
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      // Z1 itself is the multiplier of the bare f(a,i) in R1, and the sum below belongs to the
      // term T f(b,k).
      double d = Z1[x.vo(a, i)];
      for (int64_t j = 0; j < o; ++j)
        for (int64_t b = 0; b < v; ++b) d += T[x.vvoo(b, a, j, i)] * Z1[x.vo(b, j)];
      Dvo[x.vo(a, i)] = d;
    }
  for (int64_t b = 0; b < v; ++b)
    for (int64_t a = 0; a < v; ++a) {
      // What leaves Doo arrives here, so the two traces add up to No. With No = 2 and a full dot
      // product T.Z2 of 0.01, Doo has trace 1.98 and Dvv 0.02.
      double d = 0.0;
      for (int64_t j = 0; j < o; ++j)
        for (int64_t i = 0; i < o; ++i)
          for (int64_t c = 0; c < v; ++c)
            d += T[x.vvoo(b, c, i, j)] * Z2[x.vvoo(a, c, i, j)] + T[x.vvoo(c, b, i, j)] * Z2[x.vvoo(c, a, i, j)];
      Dvv[x.vv(a, b)] = d;
    }
  // Contracting Doo with the two-electron part of f would count each reference pair twice, so half
  // of the reference is removed. With T and Z zero the element is 1 - 0.5 = 0.5, the factor of
  // <ij||ij> in E0.
  for (int64_t j = 0; j < o; ++j)
    for (int64_t k = 0; k < o; ++k)
      for (int64_t i = 0; i < o; ++i) Poooo[x.oooo(i, j, k, j)] = Doo[x.oo(i, k)] - (i == k ? 0.5 : 0.0);
  for (int64_t l = 0; l < o; ++l)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t j = 0; j < o; ++j)
        for (int64_t a = 0; a < v; ++a) {
          // The j = l part is the sum over k inside f(a,i), weighted by Dvo. The sum below is the
          // vooo term of R1 contracted with Z1.
          double p = j == l ? Dvo[x.vo(a, i)] : 0.0;
          for (int64_t b = 0; b < v; ++b) p -= 0.5 * Z1[x.vo(b, j)] * T[x.vvoo(b, a, l, i)];
          Pvooo[x.vooo(a, j, i, l)] = p;
        }
  // These elements carry the sum over k of <ak||bk> in f(a,b), weighted by Dvv.
  for (int64_t j = 0; j < o; ++j)
    for (int64_t b = 0; b < v; ++b)
      for (int64_t a = 0; a < v; ++a) Pvovo[x.vovo(a, j, b, j)] = Dvv[x.vv(a, b)];
  // Z2 multiplies the bare <ab||ij> of R2, and 0.25 T is the weight of the same integral in E2.
  const int64_t count = v * v * o * o;
  for (int64_t e = 0; e < count; ++e) Pvvoo[e] = Z2[e] + 0.25 * T[e];
  for (int64_t i = 0; i < o; ++i)
    for (int64_t c = 0; c < v; ++c)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) {
          double p = 0.0;
          // This is the vvvo term of R1 contracted with Z1, and the half applied afterwards is the
          // one from that term.
          for (int64_t j = 0; j < o; ++j) p += Z1[x.vo(c, j)] * T[x.vvoo(a, b, j, i)];
          Pvvvo[x.vvvo(a, b, c, i)] = 0.5 * p;
        }
}

// The forward product, J (Z1, Z2), term by term; the Fock elements from
// their tables.
static void cc02_forward_terms(double* R1, double* R2, const double* T, const double* Z1, const double* Z2,
                               const double* Roooo, const double* Rvooo, const double* Rvovo, const double* Rvvoo,
                               const double* Rvvvo, const double* Rvvvv, const double* foo_t, const double* fvv_t,
                               const double* fvo_t, int32_t No, int32_t Nv) {
  // Differentiates the residuals along a rotation Z1 and an amplitude change Z2. R1 and R2 are
  // assigned while Z1, Z2 and T are still being read, so the outputs must be separate arrays.
  const Blocks x{No, Nv};
  const int64_t o = No, v = Nv;
  auto f_oo = [&](int64_t i, int64_t j) { return foo_t[x.oo(i, j)]; };
  auto f_vv = [&](int64_t a, int64_t b) { return fvv_t[x.vv(a, b)]; };
  auto f_vo = [&](int64_t a, int64_t i) { return fvo_t[x.vo(a, i)]; };
  auto t = [&](int64_t a, int64_t b, int64_t i, int64_t j) { return T[x.vvoo(a, b, i, j)]; };
  auto z1 = [&](int64_t a, int64_t i) { return Z1[x.vo(a, i)]; };
  auto z2 = [&](int64_t a, int64_t b, int64_t i, int64_t j) { return Z2[x.vvoo(a, b, i, j)]; };
  auto oooo = [&](int64_t i, int64_t j, int64_t k, int64_t l) { return Roooo[x.oooo(i, j, k, l)]; };
  auto vooo = [&](int64_t a, int64_t i, int64_t j, int64_t k) { return Rvooo[x.vooo(a, i, j, k)]; };
  auto vovo = [&](int64_t a, int64_t i, int64_t b, int64_t j) { return Rvovo[x.vovo(a, i, b, j)]; };
  auto vvoo = [&](int64_t a, int64_t b, int64_t i, int64_t j) { return Rvvoo[x.vvoo(a, b, i, j)]; };
  auto vvvo = [&](int64_t a, int64_t b, int64_t c, int64_t i) { return Rvvvo[x.vvvo(a, b, c, i)]; };
  auto vvvv = [&](int64_t a, int64_t b, int64_t c, int64_t d) { return Rvvvv[x.vvvv(a, b, c, d)]; };
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      double r = 0.0;
      for (int64_t j = 0; j < o; ++j) r -= f_oo(j, i) * z1(a, j);
      for (int64_t b = 0; b < v; ++b) r += f_vv(a, b) * z1(b, i);
      for (int64_t k = 0; k < o; ++k)
        for (int64_t b = 0; b < v; ++b) {
          // Response of f(a,i) to the changed occupied space. The minus sign appears because
          // <ak||ib> equals -<ak||bi>, and only the second order is stored.
          r += (vvoo(a, b, i, k) - vovo(a, k, b, i)) * z1(b, k);
          // From here to the end of this loop nest, the derivative of f(b,k) is formed exactly as
          // that of f(a,i) above, and multiplied by the amplitude in front of it.
          const double tabik = t(a, b, i, k);
          for (int64_t l = 0; l < o; ++l) r -= f_oo(l, k) * z1(b, l) * tabik;
          for (int64_t c = 0; c < v; ++c) {
            r += f_vv(b, c) * z1(c, k) * tabik;
            for (int64_t n = 0; n < o; ++n) r += (vvoo(b, c, k, n) - vovo(b, n, c, k)) * z1(c, n) * tabik;
          }
        }
      // Derivative of the vooo term of R1: each of the four integral indices is rotated in turn,
      // which turns vooo into oooo, vvoo and vovo elements.
      for (int64_t k = 0; k < o; ++k)
        for (int64_t l = 0; l < o; ++l)
          for (int64_t b = 0; b < v; ++b) {
            const double tablk = t(a, b, l, k);
            for (int64_t j = 0; j < o; ++j) r += 0.5 * oooo(j, i, k, l) * z1(b, j) * tablk;
            for (int64_t c = 0; c < v; ++c)
              r += 0.5 * (-vvoo(b, c, k, l) * z1(c, i) - vovo(b, i, c, l) * z1(c, k) + vovo(b, i, c, k) * z1(c, l)) *
                   tablk;
          }
      // Derivative of the vvvo term. Rotating its occupied index gives <vv||vv>, the only use of
      // that block in the forward product.
      for (int64_t k = 0; k < o; ++k)
        for (int64_t b = 0; b < v; ++b)
          for (int64_t c = 0; c < v; ++c) {
            const double tcbik = t(c, b, i, k);
            for (int64_t l = 0; l < o; ++l)
              r += 0.5 * (vovo(b, l, a, k) * z1(c, l) - vovo(c, l, a, k) * z1(b, l) - vvoo(c, b, l, k) * z1(a, l)) *
                   tcbik;
            for (int64_t d = 0; d < v; ++d) r += 0.5 * vvvv(c, b, a, d) * z1(d, k) * tcbik;
          }
      // R1 is linear in T, so its response to the amplitudes is the three T terms of the residual
      // with Z2 put in.
      for (int64_t l = 0; l < o; ++l)
        for (int64_t b = 0; b < v; ++b) {
          r += f_vo(b, l) * z2(a, b, i, l);
          for (int64_t n = 0; n < o; ++n) r -= 0.5 * vooo(b, i, l, n) * z2(a, b, n, l);
          for (int64_t c = 0; c < v; ++c) r += 0.5 * vvvo(c, b, a, l) * z2(c, b, i, l);
        }
      R1[x.vo(a, i)] = r;
    }
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) {
          double r = 0.0;
          for (int64_t l = 0; l < o; ++l) {
            // Rotation of the two virtual indices of <ab||ij>; the occupied ones follow in the
            // loop over c. The opposite signs within each pair keep the result antisymmetric.
            r += vooo(b, l, i, j) * z1(a, l) - vooo(a, l, i, j) * z1(b, l);
            r -= f_oo(i, l) * z2(a, b, l, j) + f_oo(j, l) * z2(a, b, i, l);
          }
          for (int64_t c = 0; c < v; ++c) {
            r += vvvo(a, b, c, j) * z1(c, i) - vvvo(a, b, c, i) * z1(c, j);
            r += f_vv(a, c) * z2(c, b, i, j) + f_vv(b, c) * z2(a, c, i, j);
          }
          for (int64_t l = 0; l < o; ++l)
            for (int64_t c = 0; c < v; ++c) {
              // The Fock matrices inside R2 also turn with the orbitals. These four lines rotate
              // the indices of foo and fvv themselves.
              r -= f_vo(c, l) * (z1(c, i) * t(a, b, l, j) + z1(c, j) * t(a, b, i, l));
              r -= z1(c, l) * (f_vo(c, i) * t(a, b, l, j) + f_vo(c, j) * t(a, b, i, l));
              r -= f_vo(c, l) * (z1(a, l) * t(c, b, i, j) + z1(b, l) * t(a, c, i, j));
              r -= z1(c, l) * (f_vo(a, l) * t(c, b, i, j) + f_vo(b, l) * t(a, c, i, j));
              // Change of foo through the occupied orbitals it sums over; the loop over n, d and c
              // below does the same for fvv. That later loop scales as o^3 v^4, the steepest
              // growth with the virtuals in this product.
              for (int64_t n = 0; n < o; ++n)
                r += z1(c, n) * (vooo(c, i, l, n) * t(a, b, l, j) + vooo(c, j, l, n) * t(a, b, i, l) +
                                 vooo(c, l, i, n) * t(a, b, l, j) + vooo(c, l, j, n) * t(a, b, i, l));
            }
          for (int64_t n = 0; n < o; ++n)
            for (int64_t d = 0; d < v; ++d)
              for (int64_t c = 0; c < v; ++c)
                r += z1(d, n) * (vvvo(a, d, c, n) * t(c, b, i, j) + vvvo(b, d, c, n) * t(a, c, i, j) +
                                 vvvo(c, d, a, n) * t(c, b, i, j) + vvvo(c, d, b, n) * t(a, c, i, j));
          R2[x.vvoo(a, b, i, j)] = r;
        }
}

// The transposed product with the Fock elements read from their tables
// (foo at i + No j, fvv at a + Nv b, fvo at a + Nv i).
static void cc02_transposed_terms(double* R1, double* R2, const double* T, const double* Z1, const double* Z2,
                                  const double* Roooo, const double* Rvooo, const double* Rvovo, const double* Rvvoo,
                                  const double* Rvvvo, const double* Rvvvv, const double* foo_t, const double* fvv_t,
                                  const double* fvo_t, int32_t No, int32_t Nv) {
  // Holds the terms of cc02_forward_terms with the roles of input and result exchanged, so a
  // change to a term there needs its counterpart here. R1 and R2 must again be separate from the
  // inputs.
  const Blocks x{No, Nv};
  const int64_t o = No, v = Nv;
  auto foo = [&](int64_t i, int64_t j) { return foo_t[x.oo(i, j)]; };
  auto fvv = [&](int64_t a, int64_t b) { return fvv_t[x.vv(a, b)]; };
  auto fvo = [&](int64_t a, int64_t i) { return fvo_t[x.vo(a, i)]; };
  auto t = [&](int64_t a, int64_t b, int64_t i, int64_t j) { return T[x.vvoo(a, b, i, j)]; };
  auto z1 = [&](int64_t a, int64_t i) { return Z1[x.vo(a, i)]; };
  auto z2 = [&](int64_t a, int64_t b, int64_t i, int64_t j) { return Z2[x.vvoo(a, b, i, j)]; };
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      double r = 0.0;
      // The forward product reads f_oo(j, i) at this place; the swapped indices are the
      // transposition.
      for (int64_t j = 0; j < o; ++j) r -= foo(i, j) * z1(a, j);
      for (int64_t b = 0; b < v; ++b) r += fvv(b, a) * z1(b, i);
      for (int64_t j = 0; j < o; ++j)
        for (int64_t b = 0; b < v; ++b) r += (Rvvoo[x.vvoo(b, a, j, i)] - Rvovo[x.vovo(b, i, a, j)]) * z1(b, j);
      for (int64_t j = 0; j < o; ++j)
        for (int64_t c = 0; c < v; ++c) {
          const double zc = z1(c, j);
          for (int64_t k = 0; k < o; ++k) r -= foo(i, k) * zc * t(c, a, j, k);
          for (int64_t b = 0; b < v; ++b) r += fvv(b, a) * zc * t(c, b, j, i);
        }
      for (int64_t k = 0; k < o; ++k)
        for (int64_t b = 0; b < v; ++b) {
          // The amplitudes are first contracted with Z1, so the integral bracket, the same as in
          // the line for z1(b, j) above, is applied once per (b,k).
          double zt = 0.0;
          for (int64_t j = 0; j < o; ++j)
            for (int64_t d = 0; d < v; ++d) zt += z1(d, j) * t(d, b, j, k);
          r += (Rvvoo[x.vvoo(b, a, k, i)] - Rvovo[x.vovo(b, i, a, k)]) * zt;
        }
      for (int64_t j = 0; j < o; ++j)
        for (int64_t k = 0; k < o; ++k)
          for (int64_t m = 0; m < o; ++m)
            for (int64_t c = 0; c < v; ++c) r += 0.5 * Roooo[x.oooo(i, j, k, m)] * z1(c, j) * t(c, a, m, k);
      for (int64_t k = 0; k < o; ++k)
        for (int64_t m = 0; m < o; ++m)
          for (int64_t b = 0; b < v; ++b)
            for (int64_t d = 0; d < v; ++d) r -= 0.5 * Rvvoo[x.vvoo(b, a, k, m)] * z1(d, i) * t(d, b, m, k);
      for (int64_t j = 0; j < o; ++j)
        for (int64_t b = 0; b < v; ++b)
          for (int64_t d = 0; d < v; ++d) {
            const double zd = z1(d, j);
            for (int64_t m = 0; m < o; ++m) {
              // For an antisymmetric T this line and the next are equal, and so are the two after
              // them, so each pair amounts to one term of weight 1.
              r -= 0.5 * Rvovo[x.vovo(b, j, a, m)] * zd * t(d, b, m, i);
              r += 0.5 * Rvovo[x.vovo(b, j, a, m)] * zd * t(d, b, i, m);
              r += 0.5 * Rvovo[x.vovo(b, i, d, m)] * zd * t(a, b, j, m);
              r -= 0.5 * Rvovo[x.vovo(b, i, d, m)] * zd * t(b, a, j, m);
            }
          }
      for (int64_t j = 0; j < o; ++j)
        for (int64_t k = 0; k < o; ++k)
          for (int64_t b = 0; b < v; ++b)
            for (int64_t c = 0; c < v; ++c) r -= 0.5 * Rvvoo[x.vvoo(c, b, i, k)] * z1(a, j) * t(c, b, j, k);
      // Counterpart of the forward <vv||vv> term, and the only place here that reads that block.
      for (int64_t j = 0; j < o; ++j)
        for (int64_t d = 0; d < v; ++d)
          for (int64_t b = 0; b < v; ++b)
            for (int64_t c = 0; c < v; ++c) r += 0.5 * Rvvvv[x.vvvv(c, b, d, a)] * z1(d, j) * t(c, b, j, i);
      // The two Z2 elements come from the two vooo terms of the forward R2, one for each virtual
      // index. For an antisymmetric Z2 the bracket is 2 z2(a, b, j, k).
      for (int64_t k = 0; k < o; ++k)
        for (int64_t j = 0; j < o; ++j)
          for (int64_t b = 0; b < v; ++b) r += Rvooo[x.vooo(b, i, j, k)] * (z2(a, b, j, k) - z2(b, a, j, k));
      for (int64_t j = 0; j < o; ++j)
        for (int64_t c = 0; c < v; ++c)
          for (int64_t b = 0; b < v; ++b) r += Rvvvo[x.vvvo(b, c, a, j)] * (z2(b, c, i, j) - z2(b, c, j, i));
      for (int64_t k = 0; k < o; ++k)
        for (int64_t j = 0; j < o; ++j)
          for (int64_t c = 0; c < v; ++c)
            for (int64_t b = 0; b < v; ++b) {
              // This nest transposes the response of foo and fvv inside R2. It runs for each
              // (a,i), so its cost grows as o^3 v^3 (o + v), the heaviest part of the product.
              const double zz = z2(b, c, j, k);
              // terms 17 and 18 (17 relabelled: its Z2(b,c,i,j) T(b,c,m,j) is the k = m, j = i shape)
              if (j == i)
                for (int64_t m = 0; m < o; ++m) r -= fvo(a, m) * zz * t(b, c, m, k);
              if (k == i)
                for (int64_t m = 0; m < o; ++m) r -= fvo(a, m) * zz * t(b, c, j, m);
              r -= zz * (fvo(a, j) * t(b, c, i, k) + fvo(a, k) * t(b, c, j, i));
              for (int64_t m = 0; m < o; ++m)
                r += zz * (Rvooo[x.vooo(a, j, m, i)] * t(b, c, m, k) + Rvooo[x.vooo(a, k, m, i)] * t(b, c, j, m) +
                           Rvooo[x.vooo(a, m, j, i)] * t(b, c, m, k) + Rvooo[x.vooo(a, m, k, i)] * t(b, c, j, m));
              r -= fvo(c, i) * (z2(a, b, j, k) * t(c, b, j, k) + z2(b, a, j, k) * t(b, c, j, k));
              r -= zz * (fvo(b, i) * t(a, c, j, k) + fvo(c, i) * t(b, a, j, k));
              for (int64_t d = 0; d < v; ++d)
                r += zz * (Rvvvo[x.vvvo(b, a, d, i)] * t(d, c, j, k) + Rvvvo[x.vvvo(c, a, d, i)] * t(b, d, j, k) +
                           Rvvvo[x.vvvo(d, a, b, i)] * t(d, c, j, k) + Rvvvo[x.vvvo(d, a, c, i)] * t(b, d, j, k));
            }
      R1[x.vo(a, i)] = r;
    }
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) {
          // The first three contributions are written for one index order only and are not
          // antisymmetric on their own. The projection at the end of the function completes them,
          // so R2 is not usable before it.
          double r = z1(a, i) * fvo(b, j);
          for (int64_t k = 0; k < o; ++k) r -= 0.5 * z1(a, k) * Rvooo[x.vooo(b, k, j, i)];
          for (int64_t c = 0; c < v; ++c) r += 0.5 * z1(c, i) * Rvvvo[x.vvvo(a, b, c, j)];
          for (int64_t k = 0; k < o; ++k) r -= foo(k, i) * z2(a, b, k, j) + foo(k, j) * z2(a, b, i, k);
          for (int64_t c = 0; c < v; ++c) r += fvv(c, a) * z2(c, b, i, j) + fvv(c, b) * z2(a, c, i, j);
          R2[x.vvoo(a, b, i, j)] = r;
        }
  // Restricting the loops to i <= j and a <= b visits each group of four related elements once. A
  // full loop would read elements that had already been replaced.
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i <= j; ++i)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a <= b; ++a) {
          // Projects onto the antisymmetric part, which leaves the dot product with an
          // antisymmetric array unchanged. All four values are read before the first is written.
          // If R2(a,b,i,j) is 0.4 and the other three are zero, y is 0.1 and the group becomes
          // 0.1, -0.1, -0.1, 0.1.
          const double y = a == b || i == j ? 0.0 : 0.25 * (R2[x.vvoo(a, b, i, j)] - R2[x.vvoo(b, a, i, j)] + R2[x.vvoo(b, a, j, i)] -
                                   R2[x.vvoo(a, b, j, i)]);
          R2[x.vvoo(a, b, i, j)] = y;
          R2[x.vvoo(b, a, i, j)] = -y;
          R2[x.vvoo(a, b, j, i)] = -y;
          R2[x.vvoo(b, a, j, i)] = y;
        }
}

// Entry for callers that hold the integral blocks but no Fock tables: the tables are built in
// scratch memory for this one product and released again.
void gk_s_cc02_jacobian_transposed(double* R1, double* R2, const double* T, const double* Z1, const double* Z2,
                                   const double* hoo, const double* hvo, const double* hvv, const double* Roooo,
                                   const double* Rvooo, const double* Rvovo, const double* Rvvoo,
                                   const double* Rvvvo, const double* Rvvvv, int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv;
  double* foo = mem_take(o * o + v * v + v * o);
  double* fvv = foo + o * o;
  double* fvo = fvv + v * v;
  cc02_fock_tables(foo, fvv, fvo, hoo, hvo, hvv, Roooo, Rvooo, Rvovo, No, Nv);
  cc02_transposed_terms(R1, R2, T, Z1, Z2, Roooo, Rvooo, Rvovo, Rvvoo, Rvvvo, Rvvvv, foo, fvv, fvo, No, Nv);
  mem_release(foo);
}

// Forward counterpart of gk_s_cc02_jacobian_transposed, with the same scratch tables; the two
// differ only in the routine that sums the terms.
void gk_s_cc02_jacobian(double* R1, double* R2, const double* T, const double* Z1, const double* Z2,
                        const double* hoo, const double* hvo, const double* hvv, const double* Roooo,
                        const double* Rvooo, const double* Rvovo, const double* Rvvoo, const double* Rvvvo,
                        const double* Rvvvv, int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv;
  double* foo = mem_take(o * o + v * v + v * o);
  double* fvv = foo + o * o;
  double* fvo = fvv + v * v;
  cc02_fock_tables(foo, fvv, fvo, hoo, hvo, hvv, Roooo, Rvooo, Rvovo, No, Nv);
  cc02_forward_terms(R1, R2, T, Z1, Z2, Roooo, Rvooo, Rvovo, Rvvoo, Rvvvo, Rvvvv, foo, fvv, fvo, No, Nv);
  mem_release(foo);
}

// Applies the product with the Fock tables stored in `b`, so repeated calls cost neither an
// allocation nor a transformation. Any nonzero flag gives the transposed product, zero the forward
// one. `b` must include vvvv and belong to the current orbitals. R1 and R2 are overwritten, not
// added to.
void oo_sn_cc02_jacobian_on_blocks(const Cc02Blocks& b, const double* T, double* R1, double* R2, const double* Z1,
                                   const double* Z2, int32_t No, int32_t Nv, int32_t flag) {
  if (flag != 0)
    cc02_transposed_terms(R1, R2, T, Z1, Z2, b.oooo, b.vooo, b.vovo, b.vvoo, b.vvvo, b.vvvv, b.foo, b.fvv, b.fvo, No,
                          Nv);
  else
    cc02_forward_terms(R1, R2, T, Z1, Z2, b.oooo, b.vooo, b.vovo, b.vvoo, b.vvvo, b.vvvv, b.foo, b.fvv, b.fvo, No,
                       Nv);
}

}  // namespace kelvane
