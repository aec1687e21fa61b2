// CC02 over spin orbitals: energy and residual steps, the multiplier
// right-hand side and the density kernel.
#include "generated/sn/sn_cc02.h"

#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/full_space_support.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Index maps of the blocks, 64-bit offsets.
struct Blocks {
  int64_t o, v;
  int64_t vo(int64_t a, int64_t i) const { return a + v * i; }
  int64_t oo(int64_t i, int64_t j) const { return i + o * j; }
  int64_t vv(int64_t a, int64_t b) const { return a + v * b; }
  int64_t oooo(int64_t i, int64_t j, int64_t k, int64_t l) const { return i + o * (j + o * (k + o * l)); }
  int64_t vooo(int64_t a, int64_t i, int64_t j, int64_t k) const { return a + v * (i + o * (j + o * k)); }
  int64_t vovo(int64_t a, int64_t i, int64_t b, int64_t j) const { return a + v * (i + o * (b + v * j)); }
  int64_t vvoo(int64_t a, int64_t b, int64_t i, int64_t j) const { return a + v * (b + v * (i + o * j)); }
  int64_t vvvo(int64_t a, int64_t b, int64_t c, int64_t i) const { return a + v * (b + v * (c + v * i)); }
};

// Antisymmetrised block over the four orbital sets, overwriting `out`.
void antisymmetrised_block(double* out, const double* V, const double* C1, const double* C2, const double* C3,
                           const double* C4, int32_t N, int32_t n1, int32_t n2, int32_t n3, int32_t n4) {
  oo_transform_four_index(out, V, C1, C2, C3, C4, N, n1, n2, n3, n4, 1, 0);
}

// <vo||oo>, <vv||oo>, <vv||vo> in that order from `at`.
double* three_blocks(double* at, const double* V, const double* Co, const double* Cv, int32_t N, int32_t No,
                     int32_t Nv, double** vooo, double** vvoo, double** vvvo) {
  const int64_t o = No, v = Nv;
  *vooo = at;
  *vvoo = *vooo + v * o * o * o;
  *vvvo = *vvoo + v * v * o * o;
  antisymmetrised_block(*vooo, V, Cv, Co, Co, Co, N, Nv, No, No, No);
  antisymmetrised_block(*vvoo, V, Cv, Cv, Co, Co, N, Nv, Nv, No, No);
  antisymmetrised_block(*vvvo, V, Cv, Cv, Cv, Co, N, Nv, Nv, Nv, No);
  return *vvvo + v * v * v * o;
}

double quarter_energy(const double* Rvvoo, const double* T, int64_t count) {
  return 0.25 * vec_dot(Rvvoo, T, count);
}

}  // namespace

void oo_sn_cc02_energy_residuals(const double* H, const double* V, const double* C, const double* T, double* E0,
                                 double* E2, double* R1, double* R2, double* Foo, double* Fvv, int32_t N,
                                 int32_t No) {
  const int32_t Nv = N - No;
  const int64_t n = N, o = No, v = Nv;
  const double* Co = C;
  const double* Cv = C + o * n;
  double* D = mem_take(2 * n * n + v * o + v * o * o * o + v * v * o * o + v * v * v * o);
  double* F = D + n * n;
  double* Fvo = F + n * n;
  double *vooo, *vvoo, *vvvo;
  three_blocks(Fvo + v * o, V, Co, Cv, N, No, Nv, &vooo, &vvoo, &vvvo);
  full_space::add_row_density(D, Co, No, N, 0.0);
  vec_copy(F, H, n * n);
  oo_build_coulomb(F, D, V, 1.0, N);
  oo_build_exchange(F, D, V, 1.0, N);
  *E0 = 0.5 * vec_dot(H, D, n * n) + 0.5 * vec_dot(F, D, n * n);
  oo_transform_two_index(Foo, F, Co, Co, N, No, No, 0);
  oo_transform_two_index(Fvv, F, Cv, Cv, N, Nv, Nv, 0);
  oo_transform_two_index(Fvo, F, Cv, Co, N, Nv, No, 0);
  *E2 = quarter_energy(vvoo, T, v * v * o * o);
  vec_copy(R1, Fvo, v * o);
  gk_s_ci_r1_t2(R1, T, Fvo, vooo, vvvo, No, Nv);
  vec_copy(R2, vvoo, v * v * o * o);
  gk_s_ci_r2_fock(R2, T, Foo, Fvv, No, Nv);
  mem_release(D);
}

void oo_sn_cc02_energy_residuals_mo(const double* H, const double* V, const double* C, const double* T, double* E0,
                                    double* E2, double* R1, double* R2, double* Foo, double* Fvv, int32_t N,
                                    int32_t No) {
  const int32_t Nv = N - No;
  const int64_t n = N, o = No, v = Nv;
  const double* Co = C;
  const double* Cv = C + o * n;
  double* hoo = mem_take(o * o + o * v + v * v + o * o * o * o + o * o * o * v + 2 * o * o * v * v + o * v * v * v);
  double* hvo = hoo + o * o;
  double* hvv = hvo + v * o;
  double* oooo = hvv + v * v;
  double* vooo = oooo + o * o * o * o;
  double* vovo = vooo + v * o * o * o;
  double* vvoo = vovo + v * o * v * o;
  double* vvvo = vvoo + v * v * o * o;
  oo_transform_two_index(hoo, H, Co, Co, N, No, No, 0);
  oo_transform_two_index(hvo, H, Cv, Co, N, Nv, No, 0);
  oo_transform_two_index(hvv, H, Cv, Cv, N, Nv, Nv, 0);
  antisymmetrised_block(oooo, V, Co, Co, Co, Co, N, No, No, No, No);
  antisymmetrised_block(vooo, V, Cv, Co, Co, Co, N, Nv, No, No, No);
  antisymmetrised_block(vovo, V, Cv, Co, Cv, Co, N, Nv, No, Nv, No);
  antisymmetrised_block(vvoo, V, Cv, Cv, Co, Co, N, Nv, Nv, No, No);
  antisymmetrised_block(vvvo, V, Cv, Cv, Cv, Co, N, Nv, Nv, Nv, No);
  gk_s_cc02_energy_residuals(E0, E2, R1, R2, Foo, Fvv, hoo, hvo, hvv, oooo, vooo, vovo, vvoo, vvvo, T, No, Nv);
  mem_release(hoo);
}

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

// ================================================================ kernels

void gk_s_cc02_energy_residuals(double* E0, double* E2, double* R1, double* R2, double* Foo, double* Fvv,
                                const double* hoo, const double* hvo, const double* hvv, const double* Roooo,
                                const double* Rvooo, const double* Rvovo, const double* Rvvoo, const double* Rvvvo,
                                const double* T, int32_t No, int32_t Nv) {
  const Blocks x{No, Nv};
  const int64_t o = No, v = Nv;
  double e0 = 0.0;
  for (int64_t i = 0; i < o; ++i) {
    e0 += hoo[x.oo(i, i)];
    for (int64_t j = 0; j < o; ++j) e0 += 0.5 * Roooo[x.oooo(i, j, i, j)];
  }
  *E0 = e0;
  *E2 = quarter_energy(Rvvoo, T, v * v * o * o);
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i) {
      double f = hoo[x.oo(i, j)];
      for (int64_t k = 0; k < o; ++k) f += Roooo[x.oooo(i, k, j, k)];
      Foo[x.oo(i, j)] = f;
    }
  for (int64_t b = 0; b < v; ++b)
    for (int64_t a = 0; a < v; ++a) {
      double f = hvv[x.vv(a, b)];
      for (int64_t k = 0; k < o; ++k) f += Rvovo[x.vovo(a, k, b, k)];
      Fvv[x.vv(a, b)] = f;
    }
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
          r += T[x.vvoo(a, b, i, k)] * fvo(b, k);
          for (int64_t c = 0; c < v; ++c) r += 0.5 * T[x.vvoo(c, b, i, k)] * Rvvvo[x.vvvo(c, b, a, k)];
          for (int64_t l = 0; l < o; ++l) r -= 0.5 * T[x.vvoo(a, b, l, k)] * Rvooo[x.vooo(b, i, k, l)];
        }
      R1[x.vo(a, i)] = r;
    }
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) {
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
  const int64_t count = v * v * o * o;
  for (int64_t e = 0; e < count; ++e) B2[e] = 0.25 * Rvvoo[e];
}

void gk_s_cc02_densities(double* Doo, double* Dvo, double* Dvv, double* Poooo, double* Pvooo, double* Pvovo,
                         double* Pvvoo, double* Pvvvo, const double* T, const double* Z1, const double* Z2,
                         int32_t No, int32_t Nv) {
  const Blocks x{No, Nv};
  const int64_t o = No, v = Nv;
  vec_fill(Poooo, 0.0, o * o * o * o);
  vec_fill(Pvooo, 0.0, v * o * o * o);
  vec_fill(Pvovo, 0.0, v * o * v * o);
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i) {
      double d = i == j ? 1.0 : 0.0;
      for (int64_t k = 0; k < o; ++k)
        for (int64_t b = 0; b < v; ++b)
          for (int64_t a = 0; a < v; ++a)
            d -= T[x.vvoo(a, b, j, k)] * Z2[x.vvoo(a, b, i, k)] + T[x.vvoo(a, b, k, j)] * Z2[x.vvoo(a, b, k, i)];
      Doo[x.oo(i, j)] = d;
    }
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      double d = Z1[x.vo(a, i)];
      for (int64_t j = 0; j < o; ++j)
        for (int64_t b = 0; b < v; ++b) d += T[x.vvoo(b, a, j, i)] * Z1[x.vo(b, j)];
      Dvo[x.vo(a, i)] = d;
    }
  for (int64_t b = 0; b < v; ++b)
    for (int64_t a = 0; a < v; ++a) {
      double d = 0.0;
      for (int64_t j = 0; j < o; ++j)
        for (int64_t i = 0; i < o; ++i)
          for (int64_t c = 0; c < v; ++c)
            d += T[x.vvoo(b, c, i, j)] * Z2[x.vvoo(a, c, i, j)] + T[x.vvoo(c, b, i, j)] * Z2[x.vvoo(c, a, i, j)];
      Dvv[x.vv(a, b)] = d;
    }
  for (int64_t j = 0; j < o; ++j)
    for (int64_t k = 0; k < o; ++k)
      for (int64_t i = 0; i < o; ++i) Poooo[x.oooo(i, j, k, j)] = Doo[x.oo(i, k)] - (i == k ? 0.5 : 0.0);
  for (int64_t l = 0; l < o; ++l)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t j = 0; j < o; ++j)
        for (int64_t a = 0; a < v; ++a) {
          double p = j == l ? Dvo[x.vo(a, i)] : 0.0;
          for (int64_t b = 0; b < v; ++b) p -= 0.5 * Z1[x.vo(b, j)] * T[x.vvoo(b, a, l, i)];
          Pvooo[x.vooo(a, j, i, l)] = p;
        }
  for (int64_t j = 0; j < o; ++j)
    for (int64_t b = 0; b < v; ++b)
      for (int64_t a = 0; a < v; ++a) Pvovo[x.vovo(a, j, b, j)] = Dvv[x.vv(a, b)];
  const int64_t count = v * v * o * o;
  for (int64_t e = 0; e < count; ++e) Pvvoo[e] = Z2[e] + 0.25 * T[e];
  for (int64_t i = 0; i < o; ++i)
    for (int64_t c = 0; c < v; ++c)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) {
          double p = 0.0;
          for (int64_t j = 0; j < o; ++j) p += Z1[x.vo(c, j)] * T[x.vvoo(a, b, j, i)];
          Pvvvo[x.vvvo(a, b, c, i)] = 0.5 * p;
        }
}

}  // namespace kelvane
