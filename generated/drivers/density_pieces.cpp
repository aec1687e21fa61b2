// Density pieces of the MP2 and CIS drivers.
#include "generated/drivers/density_pieces.h"

#include "linalg/matrix.h"

namespace kelvane {

namespace {

// Doo(i,j) += f sum_c [A(c,i) B(c,j) + B(c,i) A(c,j)] and
// Dvv(a,b) += g sum_k [A(a,k) B(b,k) + B(a,k) A(b,k)] for singles A, B.
void singles_one_particle(const double* A, const double* B, double* Doo, double* Dvv, double f, double g,
                          int32_t No, int32_t Nv) {
  const int64_t v = Nv;
  for (int32_t j = 0; j < No; ++j)
    for (int32_t i = 0; i < No; ++i) {
      double s = 0.0;
      for (int32_t c = 0; c < Nv; ++c) s += A[c + v * i] * B[c + v * j] + B[c + v * i] * A[c + v * j];
      Doo[i + int64_t{No} * j] += f * s;
    }
  for (int32_t k = 0; k < No; ++k)
    for (int32_t b = 0; b < Nv; ++b) {
      const double ab = A[b + v * k], bb = B[b + v * k];
      for (int32_t a = 0; a < Nv; ++a) Dvv[a + v * b] += g * (A[a + v * k] * bb + B[a + v * k] * ab);
    }
}

}  // namespace

void gk_s_dens_d_z1t1(const double* A, const double* B, double* Doo, double* Dvv, double* Pvovo, int32_t No,
                      int32_t Nv) {
  singles_one_particle(A, B, Doo, Dvv, -0.5, 0.5, No, Nv);
  if (Pvovo == nullptr) return;
  const int64_t v = Nv, o = No;
  for (int32_t j = 0; j < No; ++j)
    for (int32_t b = 0; b < Nv; ++b)
      for (int32_t i = 0; i < No; ++i)
        for (int32_t a = 0; a < Nv; ++a)
          Pvovo[a + v * (i + o * (b + v * j))] -=
              0.5 * (A[a + v * j] * B[b + v * i] + B[a + v * j] * A[b + v * i]);
}

void gk_r_dens_d_z1t1(const double* A, const double* B, double* Doo, double* Dvv, double* Pvovo, double* Pvvoo,
                      int32_t No, int32_t Nv) {
  singles_one_particle(A, B, Doo, Dvv, -1.0, 1.0, No, Nv);
  if (Pvvoo == nullptr) return;
  const int64_t v = Nv, o = No;
  for (int32_t j = 0; j < No; ++j)
    for (int32_t i = 0; i < No; ++i)
      for (int32_t b = 0; b < Nv; ++b)
        for (int32_t a = 0; a < Nv; ++a) {
          Pvvoo[a + v * (b + v * (i + o * j))] += 2.0 * (A[a + v * i] * B[b + v * j] + B[a + v * i] * A[b + v * j]);
          Pvovo[a + v * (i + o * (b + v * j))] -= A[a + v * j] * B[b + v * i] + B[a + v * j] * A[b + v * i];
        }
}

void gk_r_dens_d_z2t2_scaled(const double* A, const double* B, double* Doo, double* Dvv, double s, int32_t No,
                             int32_t Nv) {
  const int64_t v = Nv, o = No, vv = v * v;
  // B~ of the (a, b) slice x at (a, b).
  const auto tilde = [v](const double* x, int32_t a, int32_t b) { return 2.0 * x[a + v * b] - x[b + v * a]; };
  if (Doo != nullptr)
    for (int32_t j = 0; j < No; ++j)
      for (int32_t i = 0; i < No; ++i) {
        double sum = 0.0;
        for (int32_t k = 0; k < No; ++k) {
          const double* Ai = A + vv * (k + o * i);
          const double* Aj = A + vv * (k + o * j);
          const double* Bi = B + vv * (k + o * i);
          const double* Bj = B + vv * (k + o * j);
          for (int32_t b = 0; b < Nv; ++b)
            for (int32_t a = 0; a < Nv; ++a)
              sum += Ai[a + v * b] * tilde(Bj, a, b) + tilde(Bi, a, b) * Aj[a + v * b];
        }
        Doo[i + o * j] -= s * sum;
      }
  if (Dvv != nullptr) {
    // Dvv += s (X + X^T) with X = A B~^T over q = (c, k, l): X = 2 A B^T -
    // sum over (k, l) of A_kl B_kl, the (a, c) slices as Nv x Nv matrices
    // (a fastest). The transposed half is formed by the swapped products.
    const int32_t q = static_cast<int32_t>(v * o * o);
    la_multiply_blocked(A, B, Dvv, Nv, q, Nv, 1, -1, 1, 2.0 * s, 1.0);
    la_multiply_blocked(B, A, Dvv, Nv, q, Nv, 1, -1, 1, 2.0 * s, 1.0);
    for (int64_t kl = 0; kl < o * o; ++kl) {
      la_multiply_blocked(A + vv * kl, B + vv * kl, Dvv, Nv, Nv, Nv, 1, 1, 1, -s, 1.0);
      la_multiply_blocked(A + vv * kl, B + vv * kl, Dvv, Nv, Nv, Nv, 1, 1, -1, -s, 1.0);
    }
  }
}

void gk_r_amp_t2_spin_adapt(const double* X, double* Y, double s, int32_t No, int32_t Nv) {
  const int64_t v = Nv;
  for (int64_t ij = 0; ij < int64_t{No} * No; ++ij) {
    const double* x = X + v * v * ij;
    double* y = Y + v * v * ij;
    for (int32_t b = 0; b < Nv; ++b)
      for (int32_t a = 0; a < Nv; ++a) y[a + v * b] += s * (2.0 * x[a + v * b] - x[b + v * a]);
  }
}

}  // namespace kelvane
