// The spin-orbital MP4 triples study with factorised intermediates.
#include "generated/drivers/mp4t.h"

#include <cmath>
#include <cstdio>

#include "correlation/solvers.h"
#include "generated/drivers/closed_shell_iteration.h"
#include "generated/mp4_triples/mp4_triples.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_triples.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Tests whether fourth-order triples can be represented by two smaller intermediates, vooo and
// vvvo, contracted with the first-order doubles. The driver reads the blocks, forms the doubles
// and the explicit triples energy, then finds the intermediates by preconditioned conjugate
// gradients. It finally evaluates one fifth-order contribution by three routes whose printed
// values can be compared. The functional, its gradient, the bare operator and a finite-difference
// check are separate entry points that take their arrays from the caller and scratch from the
// pool.
constexpr int32_t kPasses = 128;
// Bounds the length of the whole update of x, |alpha| times the norm of p, not an energy change or
// a residual.
constexpr double kStepThreshold = 1e-5;
constexpr double kPreconditionShift = 1e-6;
constexpr double kDifferenceStep = 1e-4;

// One intermediate vector: the vooo part, then the vvvo part, contiguous.
struct Pair {
  // Several calls pass this pointer with the length of both parts together, so vvvo must start
  // exactly where vooo ends.
  double* vooo;
  double* vvvo;
};

// Plain dot product over both parts without symmetry weights; the conjugate-gradient coefficients
// and the projected energies rely on this same metric.
double pair_dot(const Pair& x, const Pair& y, int64_t n1, int64_t n2) {
  return vec_dot(x.vooo, y.vooo, n1) + vec_dot(x.vvvo, y.vvvo, n2);
}

// X = X(A): the factorised triples of T2 and A on a cleared array.
void expand(double* X, const double* T2, const double* Avooo, const double* Avvvo, int32_t no, int32_t nv,
            int64_t m3) {
  // The two kernels add their contributions to X, so the clearing must come first and their sum is
  // the full expansion, linear in the intermediates for fixed T2.
  vec_fill(X, 0.0, m3);
  gk_s_mp4_x3_t2vooo(X, T2, Avooo, no, nv);
  gk_s_mp4_x3_t2vvvo(X, T2, Avvvo, no, nv);
}

int64_t triples_size(int32_t no, int32_t nv) {
  // Widened before multiplying: 30 occupied and 60 virtual orbitals give 27000 * 216000 =
  // 5832000000 elements, beyond 32 bits.
  const int64_t o = no, v = nv;
  return v * v * v * o * o * o;
}

// J of X and F X, both in the caller's arrays.
double functional_into(double* X, double* FX, const double* Foo, const double* Fvv, const double* W,
                       const double* T2, const double* Avooo, const double* Avvvo, int32_t no, int32_t nv) {
  const int64_t m3 = triples_size(no, nv);
  expand(X, T2, Avooo, Avvvo, no, nv, m3);
  vec_fill(FX, 0.0, m3);
  gk_s_trip_r3_t3_fock(FX, X, Foo, Fvv, no, nv);
  // The sums run over all orderings of three virtuals and three occupied, 3! * 3! = 36 copies of
  // each distinct triple; the linear term has twice that weight. FX still holds F X on return,
  // which the gradient routine relies on.
  return vec_dot(FX, X, m3) / 36.0 + vec_dot(W, X, m3) / 18.0;
}

void print_gradient(const double* Gvooo, const double* Gvvvo, int32_t no, int32_t nv) {
  std::puts("Gvooo:");
  vec_print_matrix(Gvooo, no * nv, no * no, 8);
  std::puts("Gvvvo:");
  vec_print_matrix(Gvvvo, nv * nv, no * nv, 8);
  std::fflush(stdout);
}

}  // namespace

double gen_s_mp4t_functional(const double* Foo, const double* Fvv, const double* W, const double* T2,
                             const double* Avooo, const double* Avvvo, int32_t no, int32_t nv) {
  // X and F X each take a full triples array, so a call needs 2 Nv^3 No^3 doubles of scratch.
  const int64_t m3 = triples_size(no, nv);
  double* X = mem_take(2 * m3);
  const double j = functional_into(X, X + m3, Foo, Fvv, W, T2, Avooo, Avvvo, no, nv);
  mem_release(X);
  return j;
}

double gen_s_mp4t_functional_gradient(double* Gvooo, double* Gvvvo, const double* Foo, const double* Fvv,
                                      const double* W, const double* T2, const double* Avooo, const double* Avvvo,
                                      int32_t no, int32_t nv) {
  const int64_t o = no, v = nv, m3 = triples_size(no, nv);
  double* X = mem_take(2 * m3);
  double* FX = X + m3;
  const double j = functional_into(X, FX, Foo, Fvv, W, T2, Avooo, Avvvo, no, nv);
  // J equals (<X, F X> + 2 <W, X>) / 36, so for a symmetric F its derivative by X is 2 (F X + W) /
  // 36. Adding W here lets one projection per intermediate cover both terms.
  vec_axpy(FX, W, 1.0, m3);
  vec_fill(Gvooo, 0.0, v * o * o * o);
  vec_fill(Gvvvo, 0.0, v * v * v * o);
  gk_s_mp4_g_vooo(FX, nullptr, Gvooo, T2, Avooo, no, nv);
  gk_s_mp4_g_vvvo(FX, nullptr, Gvvvo, T2, Avvvo, no, nv);
  // The projection kernels carry the triples weight 1/36, the derivative
  // of J the weight 2/36 (its quadratic part) and 1/18 (its linear part).
  vec_scale(Gvooo, 2.0, v * o * o * o);
  vec_scale(Gvvvo, 2.0, v * v * v * o);
  mem_release(X);
  return j;
}

void gen_s_mp4t_operator(double* Gvooo, double* Gvvvo, const double* Foo, const double* Fvv, const double* T2,
                         const double* Avooo, const double* Avvvo, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv, m3 = triples_size(no, nv);
  double* X = mem_take(2 * m3);
  double* FX = X + m3;
  // Expand, apply F, project back: the quadratic part of J without the factor 2 of its derivative.
  // With W = 0 the gradient routine therefore returns twice this result.
  expand(X, T2, Avooo, Avvvo, no, nv, m3);
  vec_fill(FX, 0.0, m3);
  gk_s_trip_r3_t3_fock(FX, X, Foo, Fvv, no, nv);
  vec_fill(Gvooo, 0.0, v * o * o * o);
  vec_fill(Gvvvo, 0.0, v * v * v * o);
  gk_s_mp4_g_vooo(FX, nullptr, Gvooo, T2, Avooo, no, nv);
  gk_s_mp4_g_vvvo(FX, nullptr, Gvvvo, T2, Avvvo, no, nv);
  mem_release(X);
}

void gen_s_mp4t_gradient_check(const double* Foo, const double* Fvv, const double* W, const double* T2,
                               double* Avooo, double* Avvvo, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv, n1 = v * o * o * o, n2 = v * v * v * o;
  double* Gvooo = mem_take(n1 + n2);
  double* Gvvvo = Gvooo + n1;
  // The analytic gradient is printed first; the same arrays are then overwritten element by
  // element with the numerical one.
  gen_s_mp4t_functional_gradient(Gvooo, Gvvvo, Foo, Fvv, W, T2, Avooo, Avvvo, no, nv);
  print_gradient(Gvooo, Gvvvo, no, nv);

  const double h = kDifferenceStep;
  // Central difference along e - e' for an antisymmetric pair (e, e'): the
  // element is perturbed by +-h/2 and its partner by -+h/2, then restored.
  auto difference = [&](double* A, double* G, int64_t e, int64_t partner) {
    // A and its partner move in opposite directions to stay antisymmetric. When both indices name
    // the same element, as for j = k, the shifts cancel; an element that is zero stays zero and so
    // does its derivative.
    A[e] += h / 2, A[partner] -= h / 2;
    const double up = gen_s_mp4t_functional(Foo, Fvv, W, T2, Avooo, Avvvo, no, nv);
    A[e] -= h, A[partner] += h;
    const double down = gen_s_mp4t_functional(Foo, Fvv, W, T2, Avooo, Avvvo, no, nv);
    A[e] += h / 2, A[partner] -= h / 2;
    // The two points differ by h in each of two elements with opposite derivatives, so up - down
    // is 2 h times one derivative. For a derivative of 0.3 and h = 1e-4 that is 6e-5, and 6e-5 /
    // 2e-4 = 0.3.
    G[e] = (up - down) / (2 * h);
    G[partner] = (down - up) / (2 * h);
  };
  // Running j up to k visits each antisymmetric pair once, since the lambda fills both of its
  // elements. Every visit costs two full functional evaluations.
  for (int64_t k = 0; k < o; ++k)
    for (int64_t j = 0; j <= k; ++j)
      for (int64_t i = 0; i < o; ++i)
        for (int64_t a = 0; a < v; ++a)
          difference(Avooo, Gvooo, a + v * (i + o * (j + o * k)), a + v * (i + o * (k + o * j)));
  std::puts("Gvooo:");
  vec_print_matrix(Gvooo, no * nv, no * no, 8);
  std::fflush(stdout);
  // Here the antisymmetric pair is the first two virtual indices, so a runs up to b.
  for (int64_t i = 0; i < o; ++i)
    for (int64_t c = 0; c < v; ++c)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a <= b; ++a)
          difference(Avvvo, Gvvvo, a + v * (b + v * (c + v * i)), b + v * (a + v * (c + v * i)));
  std::puts("Gvvvo:");
  vec_print_matrix(Gvvvo, nv * nv, no * nv, 8);
  std::fflush(stdout);
  mem_release(Gvooo);
}

void gen_s_mp4t(const char* foo, const char* fvv, const char* roooo, const char* rvooo, const char* rvovo,
                const char* rvvoo, const char* rvvvo, const char* rvvvv, double* /*energy*/, int32_t no,
                int32_t nv) {
  std::puts("\n MP4:");
  std::fflush(stdout);
  const int64_t o = no, v = nv, m2 = v * v * o * o, m3 = m2 * v * o;
  const int64_t n1 = v * o * o * o, n2 = v * v * v * o, n = n1 + n2;
  // The terms follow the order of the pointers set below; a new array needs both its term here and
  // its offset there.
  double* Foo = mem_take(o * o + v * v + v * o + o * o * o * o + n1 + 2 * m2 + n2 + v * v * v * v + m2 + 7 * n +
                         2 * m3);
  double* Fvv = Foo + o * o;
  double* Z = Fvv + v * v;
  double* Roooo = Z + v * o;
  double* Rvooo = Roooo + o * o * o * o;
  double* Rvovo = Rvooo + n1;
  double* Rvvoo = Rvovo + m2;
  double* Rvvvo = Rvvoo + m2;
  double* Rvvvv = Rvvvo + n2;
  double* T2 = Rvvvv + v * v * v * v;
  double* vectors = T2 + m2;
  auto pair = [&](int k) { return Pair{vectors + n * k, vectors + n * k + n1}; };
  // The vectors are the solution x, residual r, search direction p, operator image q of p,
  // constant part c, previous direction and operator diagonal d.
  const Pair x = pair(0), r = pair(1), p = pair(2), q = pair(3), c = pair(4), previous = pair(5), d = pair(6);
  double* X = vectors + 7 * n;
  double* Y = X + m3;
  rec_read(foo, 0, Foo, 8 * o * o);
  rec_read(fvv, 0, Fvv, 8 * v * v);
  // No record supplies this block; the triples numerator kernel takes it as zeros.
  vec_fill(Z, 0.0, v * o);
  rec_read(roooo, 0, Roooo, 8 * o * o * o * o);
  rec_read(rvooo, 0, Rvooo, 8 * n1);
  rec_read(rvovo, 0, Rvovo, 8 * m2);
  rec_read(rvvoo, 0, Rvvoo, 8 * m2);
  rec_read(rvvvo, 0, Rvvvo, 8 * n2);
  rec_read(rvvvv, 0, Rvvvv, 8 * v * v * v * v);

  vec_fill(T2, 0.0, m2);
  gk_s_amp_t2_update(T2, Rvvoo, Foo, Fvv, 0.0, no, nv);
  std::printf(" E(2)  =%16.12lf\n", vec_dot(Rvvoo, T2, m2) / 4.0);
  std::fflush(stdout);

  // Explicit triples: Y the numerator, X = Y / D3.
  vec_fill(Y, 0.0, m3);
  gk_s_trip_r3_t2(Y, T2, Z, Rvooo, Rvvvo, no, nv);
  vec_fill(X, 0.0, m3);
  gk_s_amp_t3_update(X, Y, Foo, Fvv, 0.0, no, nv);
  std::printf(" E(4)3 =%16.12lf\n", vec_dot(Y, X, m3) / 36.0);
  std::fflush(stdout);

  // Preconditioned conjugate gradients on E = 2 <c, x> + <x, A x>, with
  // r = c + A x throughout.
  vec_fill(vectors, 0.0, 7 * n);
  // With x cleared above, A x is zero and the residual starts as a copy of c.
  gk_s_mp4_rhs(c.vooo, c.vvvo, T2, Rvooo, Rvvvo, no, nv);
  vec_copy(r.vooo, c.vooo, n);
  gk_s_mp4_fock_diag(d.vooo, d.vvvo, T2, Foo, Fvv, no, nv);
  // With fewer than three occupied or three virtual spin orbitals there
  // are no triples: the operator vanishes (up to rounding, on which the
  // iteration would only diverge) and the intermediates stay zero.
  const bool triples = no >= 3 && nv >= 3;
  double kappa = 0.0, step = 0.0;
  bool converged = !triples;
  for (int32_t it = 0; triples && it < kPasses; ++it) {
    // Since r = c + A x, <c, x> + <r, x> equals 2 <c, x> + <x, A x> without another operator call.
    // It belongs to x before this pass's update, so the first line prints E = 0.
    const double e = ((vec_dot(c.vooo, x.vooo, n1) + vec_dot(c.vvvo, x.vvvo, n2)) + vec_dot(r.vooo, x.vooo, n1)) +
                     vec_dot(r.vvvo, x.vvvo, n2);
    vec_divide_shifted(p.vooo, r.vooo, d.vooo, kPreconditionShift, n);
    if (it > 0) {
      // q and kappa still belong to the previous direction here, and beta makes the new p
      // conjugate to it. This must stay ahead of the lines that overwrite both.
      const double beta = -pair_dot(p, q, n1, n2) / kappa;
      vec_axpy(p.vooo, previous.vooo, beta, n);
    }
    const double pi = pair_dot(p, p, n1, n2);
    vec_fill(q.vooo, 0.0, n);
    gk_s_mp4_fock_apply(q.vooo, q.vvvo, p.vooo, p.vvvo, T2, Foo, Fvv, no, nv);
    kappa = pair_dot(p, q, n1, n2);
    // Minimises E along p, where the slope 2 <p, r> + 2 alpha kappa vanishes. With <p, r> = 0.5,
    // kappa = 2 and pi = 4, alpha is -0.25 and the step -0.5; the sign is why the test below takes
    // the absolute value.
    const double alpha = -pair_dot(p, r, n1, n2) / kappa;
    vec_axpy(x.vooo, p.vooo, alpha, n1);
    vec_axpy(x.vvvo, p.vvvo, alpha, n2);
    // Adding alpha q keeps r = c + A x in step with x, which saves a second operator application
    // per pass.
    vec_axpy(r.vooo, q.vooo, alpha, n1);
    vec_axpy(r.vvvo, q.vvvo, alpha, n2);
    step = alpha * std::sqrt(pi);
    std::printf("it %3d: E=%16.12lf x=%12.10lf\n", it, e, step);
    std::fflush(stdout);
    // A step that is not a number fails this comparison, so the loop runs out its passes and
    // converged stays false.
    if (std::fabs(step) <= kStepThreshold) {
      converged = true;
      break;
    }
    vec_copy(previous.vooo, p.vooo, n);
  }
  corr_stop_unless_converged(converged, "MP4T", kPasses, std::fabs(step), kStepThreshold, "the step length");

  std::printf("Avooo=%10.8lf\n", std::sqrt(vec_dot(x.vooo, x.vooo, n1)));
  std::printf("Avvvo=%10.8lf\n", std::sqrt(vec_dot(x.vvvo, x.vvvo, n2)));

  // Through the factorised triples and the triples operator.
  expand(X, T2, x.vooo, x.vvvo, no, nv, m3);
  // X and Y served the explicit triples before; from here they hold the factorised triples and
  // their image.
  vec_fill(Y, 0.0, m3);
  gk_s_trip_r3_t3(Y, X, nullptr, nullptr, Roooo, Rvovo, Rvvvv, no, nv);
  std::printf(" E(5)3 =%18.14lf\n", vec_dot(Y, X, m3) / 36.0);
  // Projected back on the intermediates.
  vec_fill(r.vooo, 0.0, n);
  // The projection carries the weight 1/36 and is the transpose of the expansion, so its dot
  // product with x repeats <Y, X> / 36. r is free as scratch because the iteration has ended.
  gk_s_mp4_g_vooo(Y, nullptr, r.vooo, T2, x.vooo, no, nv);
  gk_s_mp4_g_vvvo(Y, nullptr, r.vvvo, T2, x.vvvo, no, nv);
  std::printf(" E(5)3 =%18.14lf\n", pair_dot(x, r, n1, n2));
  // Without triples arrays.
  vec_fill(r.vooo, 0.0, n);
  // The three kernels add into the same r, and only their sum is comparable with the two values
  // above. If the iteration was skipped, x is zero and so are all three energies.
  gk_s_mp4_ladder_oooo(r.vooo, r.vvvo, x.vooo, x.vvvo, T2, Roooo, no, nv);
  gk_s_mp4_ladder_vvvv(r.vooo, r.vvvo, x.vooo, x.vvvo, T2, Rvvvv, no, nv);
  gk_s_mp4_ring_vovo(r.vooo, r.vvvo, x.vooo, x.vvvo, T2, Rvovo, no, nv);
  std::printf(" E(5)3 =%18.14lf\n", pair_dot(x, r, n1, n2));
  mem_release(Foo);
}

}  // namespace kelvane
