// Singles and doubles blocks of H_N for the fixed-level drivers (CIS, CID,
// CCD, CISD, CISDT), the orbital-energy updates of the amplitude equations
// and the quadratic coupled-cluster doubles terms.
//
// The singles and doubles blocks of a spin-orbital vector are its levels 1
// and 2, so the linear couplings are the general-level kernels at those
// levels: one code path serves every driver.
#include <cmath>

#include "correlation/incore/spin_orbital/spin_orbital_ci.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// Supplies the fixed-level drivers with their Hamiltonian blocks, amplitude updates and quadratic
// CCD terms. The short functions only choose a level and forward; a coupling between two levels
// passes the higher one, whichever way the data flows. Results are added to the target array, so
// the caller sets it first and may combine terms in any order. The CCD functions also overwrite
// scratch arrays that the caller provides.
void icci_add_singles_foo(double* t, const double* Foo, const double* s, int32_t No, int32_t Nv) {
  icci_add_level_foo(t, Foo, s, No, Nv, 1);
}
void icci_add_singles_fvv(double* t, const double* Fvv, const double* s, int32_t No, int32_t Nv) {
  icci_add_level_fvv(t, Fvv, s, No, Nv, 1);
}
// The level kernel unpacks Wovov into a scratch array of (No Nv)^2 elements on every call, which
// counts when it is called once per column as in CIS.
void icci_add_singles_ovov(double* t, const double* Wovov, const double* s, int32_t No, int32_t Nv) {
  icci_add_level_ovov(t, Wovov, s, No, Nv, 1);
}
// The level kernel applies the minus sign of the hole term, so Foo is passed with its own sign.
void icci_add_doubles_foo(double* t, const double* Foo, const double* s, int32_t No, int32_t Nv) {
  icci_add_level_foo(t, Foo, s, No, Nv, 2);
}
void icci_add_doubles_fvv(double* t, const double* Fvv, const double* s, int32_t No, int32_t Nv) {
  icci_add_level_fvv(t, Fvv, s, No, Nv, 2);
}
// At level 2 an edit replaces the whole hole pair and its signs cancel, so this is a plain product
// of the symmetric Woooo with the rows of s.
void icci_add_doubles_oooo(double* t, const double* Woooo, const double* s, int32_t No, int32_t Nv) {
  icci_add_level_oooo(t, Woooo, s, No, Nv, 2);
}
void icci_add_doubles_vvvv(double* t, const double* Wvvvv, const double* s, int32_t No, int32_t Nv) {
  icci_add_level_vvvv(t, Wvvvv, s, No, Nv, 2);
}
void icci_add_doubles_ovov(double* t, const double* Wovov, const double* s, int32_t No, int32_t Nv) {
  icci_add_level_ovov(t, Wovov, s, No, Nv, 2);
}
// Level 0 has a single element, so t0 points to one number that gains the product of Fov and x1.
void icci_add_reference_from_singles(double* t0, const double* Fov, const double* x1, int32_t No, int32_t Nv) {
  icci_add_down_fov(t0, Fov, x1, No, Nv, 1);
}
void icci_add_reference_from_doubles(double* t0, const double* Woovv, const double* x2, int32_t No, int32_t Nv) {
  icci_add_down_two_oovv(t0, Woovv, x2, No, Nv, 2);
}
void icci_add_singles_from_reference(double* t1, const double* Fov, const double* x0, int32_t No, int32_t Nv) {
  icci_add_up_fov(t1, Fov, x0, No, Nv, 1);
}
// x0 is the single reference coefficient; t2 gains x0 times Woovv.
void icci_add_doubles_from_reference(double* t2, const double* Woovv, const double* x0, int32_t No, int32_t Nv) {
  icci_add_up_two_oovv(t2, Woovv, x0, No, Nv, 2);
}
// The level is 2 although the target holds singles, because the kernel counts from the higher
// side.
void icci_add_singles_from_doubles_fov(double* t1, const double* Fov, const double* x2, int32_t No, int32_t Nv) {
  icci_add_down_fov(t1, Fov, x2, No, Nv, 2);
}
void icci_add_doubles_from_singles_fov(double* t2, const double* Fov, const double* x1, int32_t No, int32_t Nv) {
  icci_add_up_fov(t2, Fov, x1, No, Nv, 2);
}
void icci_add_singles_from_doubles_ooov(double* t1, const double* Wooov, const double* x2, int32_t No, int32_t Nv) {
  icci_add_down_ooov(t1, Wooov, x2, No, Nv, 2);
}
void icci_add_doubles_from_singles_ooov(double* t2, const double* Wooov, const double* x1, int32_t No, int32_t Nv) {
  icci_add_up_ooov(t2, Wooov, x1, No, Nv, 2);
}
void icci_add_singles_from_doubles_ovvv(double* t1, const double* Wovvv, const double* x2, int32_t No, int32_t Nv) {
  icci_add_down_ovvv(t1, Wovvv, x2, No, Nv, 2);
}
void icci_add_doubles_from_singles_ovvv(double* t2, const double* Wovvv, const double* x1, int32_t No, int32_t Nv) {
  icci_add_up_ovvv(t2, Wovvv, x1, No, Nv, 2);
}

// Adds s / (d_I + d_J - e_A - e_B) to each amplitude. Denominators are used as they are, so the
// caller must rule out zero; CID and CCD check this before their first call. With d = -0.5 twice,
// e = 0.5 twice and s = 0.1, t changes by 0.1 / -2 = -0.05.
void icci_update_doubles(double* t, const double* s, const double* d, const double* e, int32_t No, int32_t Nv) {
  const int64_t nvv = int64_t{Nv} * (Nv - 1) / 2;
  for (int32_t I = 1, ij = 0; I < No; ++I)
    for (int32_t J = 0; J < I; ++J, ++ij) {
      const double dij = d[I] + d[J];
      double* trow = t + ij * nvv;
      const double* srow = s + ij * nvv;
      // ab restarts for each hole pair and counts A > B in storage order: (1,0), (2,0), (2,1) are
      // 0, 1, 2.
      for (int32_t A = 1, ab = 0; A < Nv; ++A)
        for (int32_t B = 0; B < A; ++B, ++ab) trow[ab] += srow[ab] / (dij - e[A] - e[B]);
    }
}

void icci_update_singles(double* t, const double* s, const double* d, const double* e, int32_t No, int32_t Nv) {
  for (int32_t I = 0; I < No; ++I)
    for (int32_t A = 0; A < Nv; ++A) t[int64_t{I} * Nv + A] += s[int64_t{I} * Nv + A] / (d[I] - e[A]);
}

void icci_add_ccd_ladder(double* t, const double* Woovv, const double* T, double* ladder, int32_t No, int32_t Nv) {
  const int32_t noo = No * (No - 1) / 2, nvv = Nv * (Nv - 1) / 2;
  // Without a hole or particle pair there are no doubles; t and ladder stay untouched.
  if (noo == 0 || nvv == 0) return;
  // ladder(IJ, KL) sums T(IJ, AB) Woovv(KL, AB) over A > B. Each pair occurs once, so the factor
  // is 1 instead of the 1/4 of a sum over all orders. The final 0.0 discards the old contents of
  // ladder, while the 1.0 of the next product adds to t.
  la_multiply_blocked(T, Woovv, ladder, noo, nvv, noo, -1, 1, -1, 1.0, 0.0);
  la_multiply_blocked(ladder, T, t, noo, noo, nvv, -1, -1, -1, 1.0, 1.0);
}

namespace {

// The doubles array X(IJ, AB) unpacked to F[(I Nv + A) nov + M Nv + B] =
// X(IM, AB) for every index order (antisymmetric, zero on equal indices).
void unpack_doubles(double* F, const double* X, int32_t No, int32_t Nv) {
  const int64_t nov = int64_t{No} * Nv, nvv = int64_t{Nv} * (Nv - 1) / 2;
  // The loops below skip I = J and A = B, so this fill supplies those zeros.
  vec_fill(F, 0.0, nov * nov);
  for (int32_t I = 1; I < No; ++I)
    for (int32_t J = 0; J < I; ++J) {
      const double* row = X + (int64_t{I} * (I - 1) / 2 + J) * nvv;
      for (int32_t A = 1; A < Nv; ++A)
        for (int32_t B = 0; B < A; ++B) {
          const double x = row[int64_t{A} * (A - 1) / 2 + B];
          // Exchanging both index pairs keeps the sign and exchanging one flips it, so F is a
          // symmetric matrix. With No = Nv = 2 the one amplitude x goes to F[12] and F[3], and -x
          // to F[9] and F[6].
          F[(int64_t{I} * Nv + A) * nov + int64_t{J} * Nv + B] = x;
          F[(int64_t{J} * Nv + B) * nov + int64_t{I} * Nv + A] = x;
          F[(int64_t{I} * Nv + B) * nov + int64_t{J} * Nv + A] = -x;
          F[(int64_t{J} * Nv + A) * nov + int64_t{I} * Nv + B] = -x;
        }
    }
}

}  // namespace

void icci_add_ccd_quadratic(double* t, const double* Woovv, const double* T, double* Z, double* O, double* V,
                            double* energy, int32_t No, int32_t Nv) {
  const int64_t nov = int64_t{No} * Nv, nvv = int64_t{Nv} * (Nv - 1) / 2;
  *energy = 0.0;
  // With no holes or no particles the energy is zero and Z, O and V are left as they were.
  if (nov == 0) return;
  double* Tf = mem_take(3 * nov * nov);
  double* Wf = Tf + nov * nov;
  double* Y = Wf + nov * nov;
  unpack_doubles(Tf, T, No, Nv);
  unpack_doubles(Wf, Woovv, No, Nv);
  // Z((I C), (J D)) = 1/4 sum_ME T(IM, CE) <JM||DE>.
  const int32_t n = static_cast<int32_t>(nov);
  la_multiply_blocked(Tf, Wf, Z, n, n, n, -1, 1, -1, 0.25, 0.0);
  auto z = [&](int32_t I, int32_t C, int32_t J, int32_t D) {
    return Z[(int64_t{I} * Nv + C) * nov + int64_t{J} * Nv + D];
  };
  // O closes the particle index of Z and V below closes the hole index, giving the intermediates
  // that later act on one hole or one particle of T.
  for (int32_t I = 0; I < No; ++I)
    for (int32_t J = 0; J < No; ++J) {
      double sum = 0.0;
      for (int32_t C = 0; C < Nv; ++C) sum += z(I, C, J, C);
      O[int64_t{I} * No + J] = sum;
    }
  for (int32_t C = 0; C < Nv; ++C)
    for (int32_t D = 0; D < Nv; ++D) {
      double sum = 0.0;
      for (int32_t M = 0; M < No; ++M) sum += z(M, C, M, D);
      V[int64_t{C} * Nv + D] = sum;
    }
  double ecc = 0.0;
  // The trace runs over four orderings of each amplitude, which the 1/4 in Z offsets, so ecc
  // equals the packed product of T and Woovv.
  for (int32_t I = 0; I < No; ++I) ecc += O[int64_t{I} * No + I];
  *energy = ecc;
  // Y((I A), (J B)) = sum_ME T(IM, AE) Z(J, M, B, E).
  la_multiply_blocked(Tf, Z, Y, n, n, n, -1, 1, -1, 1.0, 0.0);
  auto tf = [&](int32_t I, int32_t A, int32_t M, int32_t B) {
    return Tf[(int64_t{I} * Nv + A) * nov + int64_t{M} * Nv + B];
  };
  auto y = [&](int32_t I, int32_t A, int32_t J, int32_t B) {
    return Y[(int64_t{I} * Nv + A) * nov + int64_t{J} * Nv + B];
  };
  // Only I > J and A > B are stored; the terms below are antisymmetrized explicitly, so the
  // omitted orders follow by sign.
  for (int32_t I = 1; I < No; ++I)
    for (int32_t J = 0; J < I; ++J) {
      double* row = t + (int64_t{I} * (I - 1) / 2 + J) * nvv;
      for (int32_t A = 1; A < Nv; ++A)
        for (int32_t B = 0; B < A; ++B) {
          // This term cancels the energy times T that the CCD driver subtracts once the iteration
          // has converged.
          double sum = ecc * tf(I, A, J, B);
          for (int32_t M = 0; M < No; ++M)
            sum -= 2.0 * (O[int64_t{J} * No + M] * tf(I, A, M, B) - O[int64_t{I} * No + M] * tf(J, A, M, B));
          for (int32_t E = 0; E < Nv; ++E)
            sum -= 2.0 * (V[int64_t{B} * Nv + E] * tf(I, A, J, E) - V[int64_t{A} * Nv + E] * tf(I, B, J, E));
          sum += 2.0 * (y(I, A, J, B) - y(J, A, I, B) - y(I, B, J, A) + y(J, B, I, A));
          row[int64_t{A} * (A - 1) / 2 + B] += sum;
        }
    }
  // Tf heads the block, so Wf and Y go back with it.
  mem_release(Tf);
}

}  // namespace kelvane
