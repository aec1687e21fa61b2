// Written by generated/tools/gen_kernels.py from generated/tools/quad_energy.terms; do not edit.
#include "generated/quad_kernels/quad_kernels.h"


#include <cstdint>

namespace kelvane {

void gk_s_quad_energy(const double* X, const double* Y, const double* Foo, const double* Fvv, double* E, int32_t No, int32_t Nv) {
  const int64_t X_s1 = static_cast<int64_t>(Nv);
  const int64_t X_s2 = X_s1 * Nv;
  const int64_t X_s3 = X_s2 * No;
  const int64_t Y_s1 = static_cast<int64_t>(Nv);
  const int64_t Y_s2 = Y_s1 * Nv;
  const int64_t Y_s3 = Y_s2 * No;
  const int64_t Foo_s1 = static_cast<int64_t>(No);
  const int64_t Fvv_s1 = static_cast<int64_t>(Nv);
  double E4 = 0.0;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = 0; j < No; ++j) {
      for (int64_t k = 0; k < No; ++k) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t a = 0; a < Nv; ++a) {
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t c = 0; c < Nv; ++c) {
                for (int64_t d = 0; d < Nv; ++d) {
                  double num = 0.0;
                  {
                    double num0 = 0.0;
                    double num1 = 0.0;
                    double num2 = 0.0;
                    double num3 = 0.0;
                    num0 += X[b + X_s1 * a + X_s2 * j + X_s3 * i] * Y[d + Y_s1 * c + Y_s2 * l + Y_s3 * k];
                    num1 += X[c + X_s1 * a + X_s2 * j + X_s3 * i] * Y[b + Y_s1 * d + Y_s2 * l + Y_s3 * k];
                    num2 += X[d + X_s1 * a + X_s2 * j + X_s3 * i] * Y[c + Y_s1 * b + Y_s2 * l + Y_s3 * k];
                    num3 += X[c + X_s1 * b + X_s2 * j + X_s3 * i] * Y[d + Y_s1 * a + Y_s2 * l + Y_s3 * k];
                    num0 += X[b + X_s1 * d + X_s2 * j + X_s3 * i] * Y[c + Y_s1 * a + Y_s2 * l + Y_s3 * k];
                    num1 += X[d + X_s1 * c + X_s2 * j + X_s3 * i] * Y[b + Y_s1 * a + Y_s2 * l + Y_s3 * k];
                    num2 += X[b + X_s1 * a + X_s2 * k + X_s3 * i] * Y[d + Y_s1 * c + Y_s2 * j + Y_s3 * l];
                    num3 += X[c + X_s1 * a + X_s2 * k + X_s3 * i] * Y[b + Y_s1 * d + Y_s2 * j + Y_s3 * l];
                    num0 += X[d + X_s1 * a + X_s2 * k + X_s3 * i] * Y[c + Y_s1 * b + Y_s2 * j + Y_s3 * l];
                    num1 += X[c + X_s1 * b + X_s2 * k + X_s3 * i] * Y[d + Y_s1 * a + Y_s2 * j + Y_s3 * l];
                    num2 += X[b + X_s1 * d + X_s2 * k + X_s3 * i] * Y[c + Y_s1 * a + Y_s2 * j + Y_s3 * l];
                    num3 += X[d + X_s1 * c + X_s2 * k + X_s3 * i] * Y[b + Y_s1 * a + Y_s2 * j + Y_s3 * l];
                    num0 += X[b + X_s1 * a + X_s2 * l + X_s3 * i] * Y[d + Y_s1 * c + Y_s2 * k + Y_s3 * j];
                    num1 += X[c + X_s1 * a + X_s2 * l + X_s3 * i] * Y[b + Y_s1 * d + Y_s2 * k + Y_s3 * j];
                    num2 += X[d + X_s1 * a + X_s2 * l + X_s3 * i] * Y[c + Y_s1 * b + Y_s2 * k + Y_s3 * j];
                    num3 += X[c + X_s1 * b + X_s2 * l + X_s3 * i] * Y[d + Y_s1 * a + Y_s2 * k + Y_s3 * j];
                    num0 += X[b + X_s1 * d + X_s2 * l + X_s3 * i] * Y[c + Y_s1 * a + Y_s2 * k + Y_s3 * j];
                    num1 += X[d + X_s1 * c + X_s2 * l + X_s3 * i] * Y[b + Y_s1 * a + Y_s2 * k + Y_s3 * j];
                    num2 += X[b + X_s1 * a + X_s2 * k + X_s3 * j] * Y[d + Y_s1 * c + Y_s2 * l + Y_s3 * i];
                    num3 += X[c + X_s1 * a + X_s2 * k + X_s3 * j] * Y[b + Y_s1 * d + Y_s2 * l + Y_s3 * i];
                    num0 += X[d + X_s1 * a + X_s2 * k + X_s3 * j] * Y[c + Y_s1 * b + Y_s2 * l + Y_s3 * i];
                    num1 += X[c + X_s1 * b + X_s2 * k + X_s3 * j] * Y[d + Y_s1 * a + Y_s2 * l + Y_s3 * i];
                    num2 += X[b + X_s1 * d + X_s2 * k + X_s3 * j] * Y[c + Y_s1 * a + Y_s2 * l + Y_s3 * i];
                    num3 += X[d + X_s1 * c + X_s2 * k + X_s3 * j] * Y[b + Y_s1 * a + Y_s2 * l + Y_s3 * i];
                    num0 += X[b + X_s1 * a + X_s2 * j + X_s3 * l] * Y[d + Y_s1 * c + Y_s2 * k + Y_s3 * i];
                    num1 += X[c + X_s1 * a + X_s2 * j + X_s3 * l] * Y[b + Y_s1 * d + Y_s2 * k + Y_s3 * i];
                    num2 += X[d + X_s1 * a + X_s2 * j + X_s3 * l] * Y[c + Y_s1 * b + Y_s2 * k + Y_s3 * i];
                    num3 += X[c + X_s1 * b + X_s2 * j + X_s3 * l] * Y[d + Y_s1 * a + Y_s2 * k + Y_s3 * i];
                    num0 += X[b + X_s1 * d + X_s2 * j + X_s3 * l] * Y[c + Y_s1 * a + Y_s2 * k + Y_s3 * i];
                    num1 += X[d + X_s1 * c + X_s2 * j + X_s3 * l] * Y[b + Y_s1 * a + Y_s2 * k + Y_s3 * i];
                    num2 += X[b + X_s1 * a + X_s2 * l + X_s3 * k] * Y[d + Y_s1 * c + Y_s2 * j + Y_s3 * i];
                    num3 += X[c + X_s1 * a + X_s2 * l + X_s3 * k] * Y[b + Y_s1 * d + Y_s2 * j + Y_s3 * i];
                    num0 += X[d + X_s1 * a + X_s2 * l + X_s3 * k] * Y[c + Y_s1 * b + Y_s2 * j + Y_s3 * i];
                    num1 += X[c + X_s1 * b + X_s2 * l + X_s3 * k] * Y[d + Y_s1 * a + Y_s2 * j + Y_s3 * i];
                    num2 += X[b + X_s1 * d + X_s2 * l + X_s3 * k] * Y[c + Y_s1 * a + Y_s2 * j + Y_s3 * i];
                    num3 += X[d + X_s1 * c + X_s2 * l + X_s3 * k] * Y[b + Y_s1 * a + Y_s2 * j + Y_s3 * i];
                    num += ((num0 + num1) + (num2 + num3));
                  }
                  double den = Foo[i + Foo_s1 * i];
                  den += Foo[j + Foo_s1 * j];
                  den += Foo[k + Foo_s1 * k];
                  den += Foo[l + Foo_s1 * l];
                  den -= Fvv[a + Fvv_s1 * a];
                  den -= Fvv[b + Fvv_s1 * b];
                  den -= Fvv[c + Fvv_s1 * c];
                  den -= Fvv[d + Fvv_s1 * d];
                  E4 += (num / den) * num;
                }
              }
            }
          }
        }
      }
    }
  }
  *E = E4 * 0.001736111111111111;
}

}  // namespace kelvane
