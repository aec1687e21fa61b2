// The steps of the four-component spinor path: the complete complex
// integrals in records, the SCF by orbital rotations, MP2 and CISD.
#include <cmath>
#include <cstdio>

#include "correlation/solvers.h"
#include "generated/sn/sn_spinor.h"
#include "linalg/ortho.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "relativistic/spinor/spinor_fit.h"
#include "runtime/runtime.h"
#include "scf/hf_scf.h"

namespace kelvane {

namespace {

// Both iterations test their norm g against this bound: the SCF the norm of Fov, CISD the norm of
// its amplitude residual. The test is g <= 1e-8, so an exact hit counts as converged.
constexpr double kTolerance = 1e-8;
constexpr int32_t kScfIterations = 80;
constexpr int32_t kCisdIterations = 64;

// The arrays every step reads, then its own, in one pool block.
struct StepArrays {
  // The pointers step in doubles, two per complex number, real part first. S is the start of the
  // block, so it is the pointer to release; the others lie inside it. rest is the share that each
  // step divides itself.
  double *S, *H, *V, *C, *F, *D, *rest;
};

StepArrays read_step(const char* S, const char* H, const char* V, const char* orbitals, int32_t N,
                     int64_t extra_complex) {
  const int64_t n2 = int64_t{N} * N, n4 = n2 * n2;
  StepArrays a{};
  // Five N x N matrices, the N^4 integrals and the step's own share, all complex, hence the factor
  // 2. N = 4 without extra gives 2 * (80 + 256) = 672 doubles. F, D and rest are not filled here.
  a.S = mem_take(2 * (5 * n2 + n4 + extra_complex));
  a.H = a.S + 2 * n2;
  a.V = a.H + 2 * n2;
  a.C = a.V + 2 * n4;
  a.F = a.C + 2 * n2;
  a.D = a.F + 2 * n2;
  a.rest = a.D + 2 * n2;
  // Record lengths are in bytes, 16 per complex number, while the offsets above are in doubles.
  rec_read(S, 0, a.S, 16 * n2);
  rec_read(H, 0, a.H, 16 * n2);
  rec_read(V, 0, a.V, 16 * n4);
  rec_read(orbitals, 0, a.C, 16 * n2);
  return a;
}

// D over the first n rows, F = H + J - K, and the reference energy.
double reference(const StepArrays& a, int32_t n, int32_t N, double enuc) {
  const int64_t n2 = int64_t{N} * N;
  // D(r, c) sums conj(C(p, r)) C(p, c) over the rows p < n, which makes D Hermitian. Uncorrelated
  // core rows have to be counted in n, or their field is missing from F.
  for (int64_t r = 0; r < N; ++r)
    for (int64_t c = 0; c < N; ++c) {
      double re = 0.0, im = 0.0;
      for (int64_t p = 0; p < n; ++p) {
        const double* x = a.C + 2 * (p * N + r);
        const double* y = a.C + 2 * (p * N + c);
        re += x[0] * y[0] + x[1] * y[1];
        im += x[0] * y[1] - x[1] * y[0];
      }
      a.D[2 * (r * N + c)] = re;
      a.D[2 * (r * N + c) + 1] = im;
    }
  // The two builds add to F, so H must be in place before them.
  vec_copy(a.F, a.H, 2 * n2);
  oo_build_coulomb_complex(a.F, a.D, a.V, N);
  oo_build_exchange_complex(a.F, a.D, a.V, N);
  // F already contains H, so the two halves count H once and J - K half. With H.D = -10 and (J -
  // K).D = 4 the result is enuc - 5 - 3 = enuc - 8. The dot takes a count of complex numbers,
  // vec_copy above a count of doubles.
  return enuc + 0.5 * vec_dot_complex_real(a.H, a.D, static_cast<int32_t>(n2)) +
         0.5 * vec_dot_complex_real(a.F, a.D, static_cast<int32_t>(n2));
}

// Stops the run when an orbital-energy denominator of the singles (and,
// with doubles, of the pairs) is zero.
void check_denominators(const double* Foo, const double* Fvv, int32_t no, int32_t nv, bool doubles,
                        const char* step) {
  // Reads the real part of the diagonal, the same values the update kernels divide by.
  auto eo = [&](int32_t i) { return Foo[2 * (int64_t{i} * no + i)]; };
  auto ev = [&](int32_t a) { return Fvv[2 * (int64_t{a} * nv + a)]; };
  for (int32_t i = 0; i < no; ++i)
    for (int32_t a = 0; a < nv; ++a) {
      // Only an exact zero stops the run. With doubles the search covers all (j, b) for each (i,
      // a), up to no^2 nv^2 tests. The printed i and a count from the start of their own blocks,
      // not from row 0 of C.
      bool zero = eo(i) - ev(a) == 0.0;
      if (doubles)
        for (int32_t j = 0; j < no && !zero; ++j)
          for (int32_t b = 0; b < nv && !zero; ++b) zero = eo(i) + eo(j) - ev(a) - ev(b) == 0.0;
      if (zero)
        run_fatal_stop_printf("\n the spinor %s: an occupied and a virtual orbital energy coincide (spinors %d and "
                              "%d), so its orbital-energy denominator is zero\n",
                              step, i, a);
    }
}

// Called ahead of the convergence test: a NaN fails that comparison, so the loop would otherwise
// run on to its iteration limit.
[[noreturn]] void stop_not_finite(const char* step, int32_t it) {
  run_fatal_stop_printf("\n the spinor %s: the residual norm is not a number at iteration %d; nothing is stored\n",
                        step, it);
}

// Rows of C come in the order Nc uncorrelated, No correlated, Nv virtual, so Co and Cv are plain
// row offsets. Fov(i, a) ends up at i * Nv + a. A null Fov skips that block.
void correlation_blocks(const StepArrays& a, double* Foo, double* Fov, double* Fvv, int32_t Nc, int32_t No,
                        int32_t N) {
  const int32_t Nv = N - Nc - No;
  const double* Co = a.C + 2 * int64_t{Nc} * N;
  const double* Cv = Co + 2 * int64_t{No} * N;
  oo_transform_two_index_complex(Foo, a.F, Co, Co, N, No, No);
  if (Fov) oo_transform_two_index_complex(Fov, a.F, Cv, Co, N, Nv, No);
  oo_transform_two_index_complex(Fvv, a.F, Cv, Cv, N, Nv, Nv);
}

}  // namespace

void oo_sn_spinor_integrals(const char* S, const char* H, const char* V, const char* packed_s,
                            const char* packed_h, const char* list, int32_t N) {
  const int64_t tri = int64_t{N} * (N + 1) / 2, n2 = int64_t{N} * N;
  double* P = mem_take(2 * (tri + n2));
  double* X = P + 2 * tri;
  const char* from[2] = {packed_s, packed_h};
  const char* to[2] = {S, H};
  for (int k = 0; k < 2; ++k) {
    rec_read(from[k], 0, P, 16 * tri);
    for (int64_t i = 0; i < N; ++i)
      for (int64_t j = 0; j <= i; ++j) {
        // Packed row i starts at i (i + 1) / 2, so element (2, 1) is number 4, at double 8. The
        // mirrored element gets the conjugate. For i = j both writes hit the same place, which for
        // a real diagonal changes at most the sign of a zero.
        const double* z = P + 2 * (i * (i + 1) / 2 + j);
        X[2 * (i * N + j)] = z[0];
        X[2 * (i * N + j) + 1] = z[1];
        X[2 * (j * N + i)] = z[0];
        X[2 * (j * N + i) + 1] = -z[1];
      }
    rec_write(to[k], 0, X, 16 * n2);
  }
  mem_release(P);
  dc_expand_integral_list(V, list);
}

void oo_spinor_scf_by_rotation(const char* S, const char* H, const char* V, const char* orbitals, double* energy,
                               int32_t Nocc, int32_t N) {
  const int32_t nv = N - Nocc;
  const int64_t n2 = int64_t{N} * N;
  // *energy brings in the constant term and is overwritten with the total in each pass, so the
  // constant is kept aside.
  const double enuc = *energy;
  double* e = mem_take(N);
  const StepArrays a =
      read_step(S, H, V, orbitals, N, int64_t{Nocc} * Nocc + 2 * int64_t{Nocc} * nv + int64_t{nv} * nv);
  double* Foo = a.rest;
  double* Fov = Foo + 2 * int64_t{Nocc} * Nocc;
  double* Fvv = Fov + 2 * int64_t{Nocc} * nv;
  double* X = Fvv + 2 * int64_t{nv} * nv;
  // The packed overlap (lower triangle as stored) into F for the start.
  for (int64_t i = 0, k = 0; i < N; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k) {
      // F can serve as scratch here because reference() fills it anew before it is read as a Fock
      // matrix.
      a.F[2 * k] = a.S[2 * (i * N + j)];
      a.F[2 * k + 1] = a.S[2 * (i * N + j) + 1];
    }
  // Orthonormalising once is enough: the unitary mixes and plane rotations in the loop keep the
  // rows orthonormal up to rounding.
  la_gram_schmidt_complex(a.F, a.C, N);
  double* Co = a.C;
  double* Cv = a.C + 2 * int64_t{Nocc} * N;
  bool converged = false;
  double g = 0.0;
  for (int32_t it = 0; it < kScfIterations; ++it) {
    *energy = reference(a, Nocc, N, enuc);
    // Occupied rows mix only among themselves, and so do virtual ones, so D, F and the energy just
    // computed stay valid. The three transforms must follow, since they need the new rows.
    oo_canonicalize_block_complex(a.F, Co, e, N, Nocc);
    oo_canonicalize_block_complex(a.F, Cv, e + Nocc, N, nv);
    oo_transform_two_index_complex(Foo, a.F, Co, Co, N, Nocc, Nocc);
    oo_transform_two_index_complex(Fov, a.F, Cv, Co, N, nv, Nocc);
    oo_transform_two_index_complex(Fvv, a.F, Cv, Cv, N, nv, nv);
    // The occupied-virtual block is the orbital gradient and vanishes where the energy is
    // stationary.
    g = std::sqrt(vec_dot_complex_real(Fov, Fov, Nocc * nv));
    std::printf("iter=%2d: E=%15.12lf g=%10.8lf\n", it, *energy, g);
    if (!std::isfinite(g)) stop_not_finite("SCF by rotations", it);
    if (kTolerance >= g) {
      // Leaving before the rotation keeps C and e consistent with the F they were computed from.
      converged = true;
      break;
    }
    check_denominators(Foo, Fvv, Nocc, nv, false, "SCF by rotations");
    // The update adds to X, so without this the previous pass would be rotated in again.
    vec_fill(X, 0.0, 2 * int64_t{Nocc} * nv);
    oo_update_singles_complex(X, Fov, Foo, Fvv, Nocc, nv);
    oo_rotate_orbital_pairs_complex(Co, Cv, X, N, Nocc, nv);
  }
  // Placed ahead of the write, so that a stop leaves the stored orbitals untouched.
  scf_stop_unless_converged(converged, kTolerance, kScfIterations);
  rec_write(orbitals, 0, a.C, 16 * n2);
  std::puts("e:");
  vec_print_matrix(e, N, 1, 0);
  std::puts("C:");
  vec_print_complex_matrix(a.C, N, N, 0);
  std::fflush(stdout);
  mem_release(e);
}

void oo_spinor_mp2(const char* S, const char* H, const char* V, const char* orbitals, double* energy, double* e2,
                   int32_t Nc, int32_t No, int32_t N) {
  const int32_t Nv = N - Nc - No;
  const int64_t nd = int64_t{Nv} * Nv * No * No;
  // Foo, Fvv, then W and T. No = 2 and Nv = 4 give nd = 64 and 4 + 16 + 128 = 148 complex numbers.
  const StepArrays a = read_step(S, H, V, orbitals, N, int64_t{No} * No + int64_t{Nv} * Nv + 2 * nd);
  double* Foo = a.rest;
  double* Fvv = Foo + 2 * int64_t{No} * No;
  double* W = Fvv + 2 * int64_t{Nv} * Nv;
  double* T = W + 2 * nd;
  *energy = reference(a, Nc + No, N, *energy);
  std::printf(" E0=%18.12lf\n", *energy);
  // The Nc core rows contributed to D, F and E0 but are not excited from here on.
  correlation_blocks(a, Foo, nullptr, Fvv, Nc, No, N);
  const double* Co = a.C + 2 * int64_t{Nc} * N;
  const double* Cv = Co + 2 * int64_t{No} * N;
  // The transformations run as loops: the complex products of the other
  // form are slower at these sizes (vvvv at N = 48: 1.74 against 1.09 s).
  oo_transform_four_index_antisym_complex_loops(W, a.V, Cv, Cv, Co, Co, N, Nv, Nv, No, No);
  // Has to precede the update, which divides without a test of its own.
  check_denominators(Foo, Fvv, No, Nv, true, "MP2");
  vec_fill(T, 0.0, 2 * nd);
  // With T zeroed, this leaves T = W / denominator. The energy then needs the factor 0.25, because
  // the full sum meets each choice of a < b and i < j four times with equal products.
  oo_update_doubles_complex(T, W, Foo, Fvv, No, Nv);
  *e2 = 0.25 * vec_dot_complex_real(W, T, static_cast<int32_t>(nd));
  std::printf(" E2=%18.12lf\n", *e2);
  std::fflush(stdout);
  mem_release(a.S);
}

void oo_spinor_cisd(const char* S, const char* H, const char* V, const char* orbitals, double* energy,
                    double* total, int32_t Nc, int32_t No, int32_t N) {
  const int32_t Nv = N - Nc - No;
  const int64_t o = No, v = Nv, ov = o * v, nd = ov * ov;
  const int64_t blocks = nd + o * o * o * o + nd + v * v * v * v + v * o * o * o + v * v * v * o;
  // The total must match the pointer chain below. For No = 2, Nv = 4: 24 for Fov, T1 and R1, 4 +
  // 16 for Foo and Fvv, 560 for the six W blocks, 128 for T2 and R2, in all 732 complex numbers.
  const StepArrays a = read_step(S, H, V, orbitals, N, 3 * ov + o * o + v * v + blocks + 2 * nd);
  double* Fov = a.rest;
  double* Foo = Fov + 2 * ov;
  double* Fvv = Foo + 2 * o * o;
  double* T1 = Fvv + 2 * v * v;
  double* R1 = T1 + 2 * ov;
  double* Wvvoo = R1 + 2 * ov;
  double* Woooo = Wvvoo + 2 * nd;
  double* Wvovo = Woooo + 2 * o * o * o * o;
  double* Wvvvv = Wvovo + 2 * nd;
  double* Wvooo = Wvvvv + 2 * v * v * v * v;
  double* Wvvvo = Wvooo + 2 * v * o * o * o;
  double* T2 = Wvvvo + 2 * v * v * v * o;
  double* R2 = T2 + 2 * nd;
  const int32_t n1 = static_cast<int32_t>(ov), n2 = static_cast<int32_t>(nd);
  *energy = reference(a, Nc + No, N, *energy);
  std::printf(" E0=%18.12lf\n", *energy);
  correlation_blocks(a, Foo, Fov, Fvv, Nc, No, N);
  const double* Co = a.C + 2 * int64_t{Nc} * N;
  const double* Cv = Co + 2 * int64_t{No} * N;
  // Loops, as for MP2 above.
  oo_transform_four_index_antisym_complex_loops(Wvvoo, a.V, Cv, Cv, Co, Co, N, Nv, Nv, No, No);
  oo_transform_four_index_antisym_complex_loops(Woooo, a.V, Co, Co, Co, Co, N, No, No, No, No);
  oo_transform_four_index_antisym_complex_loops(Wvovo, a.V, Cv, Co, Cv, Co, N, Nv, No, Nv, No);
  oo_transform_four_index_antisym_complex_loops(Wvvvv, a.V, Cv, Cv, Cv, Cv, N, Nv, Nv, Nv, Nv);
  oo_transform_four_index_antisym_complex_loops(Wvooo, a.V, Cv, Co, Co, Co, N, Nv, No, No, No);
  oo_transform_four_index_antisym_complex_loops(Wvvvo, a.V, Cv, Cv, Cv, Co, N, Nv, Nv, Nv, No);
  check_denominators(Foo, Fvv, No, Nv, true, "CISD");
  vec_fill(T2, 0.0, 2 * nd);
  oo_update_doubles_complex(T2, Wvvoo, Foo, Fvv, No, Nv);
  std::printf(" E2=%18.12lf\n", 0.25 * vec_dot_complex_real(Wvvoo, T2, n2));
  vec_fill(R1, 0.0, 2 * ov);
  // The first singles come from the coupling to the starting doubles. E1, like E2 above, is only
  // printed and does not enter the total.
  oo_cisd_singles_from_doubles(R1, T2, Fov, Wvooo, Wvvvo, No, Nv);
  vec_fill(T1, 0.0, 2 * ov);
  oo_update_singles_complex(T1, R1, Foo, Fvv, No, Nv);
  std::printf(" E1=%18.12lf\n", vec_dot_complex_real(R1, T1, n1));
  double E = 0.0, g = 0.0;
  bool converged = false;
  for (int32_t it = 0; it < kCisdIterations; ++it) {
    // The reference has coefficient 1 and is not stored, hence the 1.0 + norm below. Doubles carry
    // the weight 0.25 in each of these sums for the same fourfold counting as in MP2.
    const double norm = vec_dot_complex_real(T1, T1, n1) + 0.25 * vec_dot_complex_real(T2, T2, n2);
    const double num = vec_dot_complex_real(Fov, T1, n1) + 0.25 * vec_dot_complex_real(Wvvoo, T2, n2);
    // The residual starts as the coupling to the reference, and the four kernels add H T to it. T1
    // and T2 must stay fixed until all four have run.
    vec_copy(R1, Fov, 2 * ov);
    vec_copy(R2, Wvvoo, 2 * nd);
    oo_cisd_singles_from_singles(R1, T1, Foo, Fvv, Wvovo, No, Nv);
    oo_cisd_singles_from_doubles(R1, T2, Fov, Wvooo, Wvvvo, No, Nv);
    oo_cisd_doubles_from_singles(R2, T1, Fov, Wvooo, Wvvvo, No, Nv);
    oo_cisd_doubles_from_doubles(R2, T2, Foo, Fvv, Woooo, Wvovo, Wvvvv, No, Nv);
    const double sig = vec_dot_complex_real(R1, T1, n1) + 0.25 * vec_dot_complex_real(R2, T2, n2);
    // R includes the coupling, so num + sig holds it twice, as the Rayleigh quotient requires.
    // With num = -0.02, T.HT = 0.01 and norm = 0.01, sig is -0.01 and E = -0.03 / 1.01 = -0.0297,
    // measured from the reference energy.
    E = (num + sig) / (1.0 + norm);
    vec_axpy(R1, T1, -E, 2 * ov);
    vec_axpy(R2, T2, -E, 2 * nd);
    g = std::sqrt(vec_dot_complex_real(R1, R1, n1) + 0.25 * vec_dot_complex_real(R2, R2, n2));
    std::printf(" E =%18.12lf g=%10.8lf\n", E, g);
    std::fflush(stdout);
    if (!std::isfinite(g)) stop_not_finite("CISD", it);
    if (kTolerance >= g) {
      converged = true;
      break;
    }
    oo_update_singles_complex(T1, R1, Foo, Fvv, No, Nv);
    oo_update_doubles_complex(T2, R2, Foo, Fvv, No, Nv);
  }
  corr_stop_unless_converged(converged, "The spinor CISD", kCisdIterations, g, kTolerance);
  *total = *energy + E;
  std::printf(" E =%18.12lf\n", *total);
  std::fflush(stdout);
  mem_release(a.S);
}

void oo_sn_spinor_driver(const char* packed_s, const char* packed_h, const char* list, const char* orbitals,
                         const char* /*method*/, double enuc, int32_t N, int32_t Nc, int32_t No,
                         SpinorEnergies* out) {
  // A run on more than one node ends before a record is allocated.
  if (run_state.nodes != 1) run_fatal_stop();
  std::printf(" Nc=%d No=%d Nv=%d N=%d\n", Nc, No, N - Nc - No, N);
  // Sizes in bytes: for N = 48 the N^4 record takes 84934656. The orbitals record outlives this
  // call, while the ci_ records are freed at the end.
  const int64_t n2 = 16 * int64_t{N} * N, n4 = n2 * N * N;
  rec_allocate(orbitals, n2);
  rec_allocate("ci_Snn", n2);
  rec_allocate("ci_Hnn", n2);
  rec_allocate("ci_Vnnnn", n4);
  rec_allocate("ci_Wnn", n2);
  rec_allocate("ci_Dnn", n2);
  rec_allocate("ci_Pnnnn", n4);
  oo_sn_spinor_integrals("ci_Snn", "ci_Hnn", "ci_Vnnnn", packed_s, packed_h, list, N);
  double cell = enuc;
  oo_spinor_scf_by_rotation("ci_Snn", "ci_Hnn", "ci_Vnnnn", orbitals, &cell, Nc + No, N);
  // cell goes in as enuc and comes back as a total energy, so it is reset before each step;
  // otherwise the electronic energy would be counted again. out->e2 is a correction to e0, whereas
  // out->cisd is a total.
  cell = enuc;
  oo_spinor_mp2("ci_Snn", "ci_Hnn", "ci_Vnnnn", orbitals, &cell, &out->e2, Nc, No, N);
  out->e0 = cell;
  cell = enuc;
  oo_spinor_cisd("ci_Snn", "ci_Hnn", "ci_Vnnnn", orbitals, &cell, &out->cisd, Nc, No, N);
  for (const char* r : {"ci_Pnnnn", "ci_Dnn", "ci_Wnn", "ci_Vnnnn", "ci_Hnn", "ci_Snn"}) rec_free(r);
}

}  // namespace kelvane
