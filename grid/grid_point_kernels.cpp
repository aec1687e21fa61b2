// Per-point contractions of functional derivatives and accumulation kernels.
#include "grid/grid_point_kernels.h"

#include "xc/xc_contract.h"

namespace kelvane {

namespace {

inline int components(int32_t flag) { return flag ? 4 : 1; }

inline void copy(double* out, const double* in, int n) {
  for (int i = 0; i < n; ++i) out[i] = in[i];
}

// K2 x and K3[x] x into local 4-vectors.
inline void second(double* ua, double* ub, const double* Kaa, const double* Kab, const double* Kbb,
                   const double* xa, const double* xb, int32_t flag) {
  xc_contract_second_order(ua, ub, Kaa, Kab, Kbb, xa, xb, flag);
}
inline void third(double* ua, double* ub, const double* aaa, const double* aab, const double* abb,
                  const double* bbb, const double* xa, const double* xb, int32_t flag) {
  double waa[10] = {}, wab[16] = {}, wbb[10] = {};
  xc_contract_third_order(waa, wab, wbb, aaa, aab, abb, bbb, xa, xb, flag);
  xc_contract_second_order(ua, ub, waa, wab, wbb, xa, xb, flag);
}

// Calls term(i, r, k, c) for the lower triangle of the list blocks and adds
// its value to H at the molecule coordinates.
template <class Term>
inline void add_list_blocks(double* H, const int32_t* list, int32_t m, Term term) {
  for (int32_t i = 0; i < m; ++i)
    for (int32_t k = 0; k <= i; ++k)
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
          if (k == i && c > r) continue;
          const int64_t I = 3 * static_cast<int64_t>(list[i]) + r, J = 3 * static_cast<int64_t>(list[k]) + c;
          H[I * (I + 1) / 2 + J] += term(3 * i + r, 3 * k + c);
        }
}

}  // namespace

void grid_apply_kernel_two_spin(double* out_a, double* out_b, const double* in_a, const double* in_b,
                                const double* Kaa, const double* Kab, const double* Kbb, int32_t flag,
                                int32_t count) {
  const int n = components(flag);
  for (int32_t k = 0; k < count; ++k) {
    double ua[4], ub[4];
    second(ua, ub, Kaa, Kab, Kbb, in_a + 8 * k, in_b + 8 * k, flag);
    copy(out_a + 8 * k, ua, n);
    copy(out_b + 8 * k, ub, n);
  }
}

void grid_apply_kernel_one_spin(double* out, const double* in, const double* K, int32_t flag,
                                int32_t count) {
  // Symmetric 4 x 4 in the same-spin layout.
  static const int at[4][4] = {{0, 1, 2, 3}, {1, 4, 5, 7}, {2, 5, 6, 8}, {3, 7, 8, 9}};
  const int n = components(flag);
  for (int32_t k = 0; k < count; ++k) {
    const double* x = in + 8 * k;
    double u[4];
    for (int i = 0; i < n; ++i) {
      double s = 0.0;
      for (int j = 0; j < n; ++j) s += K[at[i][j]] * x[j];
      u[i] = s;
    }
    copy(out + 8 * k, u, n);
  }
}

void grid_apply_third_order_kernel(const double* aaa, const double* aab, const double* abb,
                                   const double* bbb, const double* x_a, const double* x_b,
                                   double* out_a, double* out_b, int32_t flag, int32_t count) {
  const int n = components(flag);
  for (int32_t k = 0; k < count; ++k) {
    double ua[4], ub[4];
    third(ua, ub, aaa, aab, abb, bbb, x_a + 8 * k, x_b + 8 * k, flag);
    copy(out_a + 8 * k, ua, n);
    copy(out_b + 8 * k, ub, n);
  }
}

double grid_add_quadratic_energy_term(double* sum, const double* D1a, const double* D1b,
                                      const double* Kaa, const double* Kab, const double* Kbb,
                                      const double* y_a, const double* y_b, const double* x_a,
                                      const double* x_b, int32_t flag) {
  double ua[4], ub[4];
  second(ua, ub, Kaa, Kab, Kbb, x_a, x_b, flag);
  const double quadratic = 0.25 * xc_contract_first_order(ua, ub, x_a, x_b, flag);
  *sum += xc_contract_first_order(D1a, D1b, y_a, y_b, flag) + quadratic;
  return quadratic;
}

void grid_combine_response_terms(double* out, const double* D1a, const double* D1b,
                                 const double* Kaa, const double* Kab, const double* Kbb,
                                 const double* aaa, const double* aab, const double* abb,
                                 const double* bbb, const double* f_a, const double* f_b,
                                 const double* h_a, const double* h_b, const double* t,
                                 const double* u, const double* v, const double* w, const double* p,
                                 const double* q, int32_t flag, int32_t count) {
  double fa[4], fb[4], ha3[4], hb3[4], ha2[4], hb2[4];
  second(fa, fb, Kaa, Kab, Kbb, f_a, f_b, flag);
  third(ha3, hb3, aaa, aab, abb, bbb, h_a, h_b, flag);
  second(ha2, hb2, Kaa, Kab, Kbb, h_a, h_b, flag);
  for (int32_t k = 0; k < count; ++k) {
    const double* tk = t + 8 * k;
    const double* uk = u + 8 * k;
    out[k] = xc_contract_first_order(D1a, D1b, tk, uk, flag) + xc_contract_first_order(fa, fb, tk, uk, flag) +
             0.25 * xc_contract_first_order(ha3, hb3, tk, uk, flag) +
             xc_contract_first_order(D1a, D1b, v + 8 * k, w + 8 * k, flag) +
             0.5 * xc_contract_first_order(ha2, hb2, p + 8 * k, q + 8 * k, flag);
  }
}

void grid_expand_energy_density(double* scalar, double* out_a, double* out_b, const double* D1a,
                                const double* D1b, const double* Kaa, const double* Kab,
                                const double* Kbb, const double* z_a, const double* z_b,
                                int32_t flag, int32_t order) {
  const int n = components(flag);
  if (order == 1) {
    *scalar = xc_contract_first_order(D1a, D1b, z_a, z_b, flag);
    copy(out_a, D1a, n);
    copy(out_b, D1b, n);
    return;
  }
  double s = 0.5 * xc_contract_first_order(D1a, D1b, z_a, z_b, flag);
  double ua[4], ub[4];
  second(ua, ub, Kaa, Kab, Kbb, z_a, z_b, flag);
  for (int i = 0; i < n; ++i) {
    out_a[i] = D1a[i] + ua[i];
    out_b[i] = D1b[i] + ub[i];
  }
  s += 0.5 * xc_contract_first_order(out_a, out_b, z_a, z_b, flag);
  *scalar = s;
}

void grid_expand_potential_taylor(double* scalar, double* V1a, double* V1b, double* V2a,
                                  double* V2b, const double* D1a, const double* D1b,
                                  const double* Kaa, const double* Kab, const double* Kbb,
                                  const double* aaa, const double* aab, const double* abb,
                                  const double* bbb, const double* x_a, const double* x_b,
                                  int32_t flag, int32_t mode) {
  const int n = components(flag);
  double s = xc_contract_first_order(D1a, D1b, x_a, x_b, flag);
  double ua[4], ub[4];
  second(ua, ub, Kaa, Kab, Kbb, x_a, x_b, flag);
  if (mode == 1) {
    for (int i = 0; i < n; ++i) {
      V1a[i] = 0.0;
      V1b[i] = 0.0;
      V2a[i] = ua[i];
      V2b[i] = ub[i];
    }
  } else {
    copy(V1a, ua, n);
    copy(V1b, ub, n);
    s += 0.5 * xc_contract_first_order(V1a, V1b, x_a, x_b, flag);
    double ta[4], tb[4];
    third(ta, tb, aaa, aab, abb, bbb, x_a, x_b, flag);
    for (int i = 0; i < n; ++i) {
      V2a[i] = 0.5 * ta[i];
      V2b[i] = 0.5 * tb[i];
    }
  }
  for (int i = 0; i < n; ++i) {
    V1a[i] += D1a[i];
    V1b[i] += D1b[i];
    V2a[i] += V1a[i];
    V2b[i] += V1b[i];
  }
  *scalar = s;
}

void grid_contract_first_order_records(double* out, const double* x_a, const double* x_b,
                                       const double* D1a, const double* D1b, int32_t count,
                                       int32_t flag) {
  for (int32_t i = 0; i < count; ++i)
    out[i] = xc_contract_first_order(D1a, D1b, x_a + 8 * i, x_b + 8 * i, flag);
}

void grid_contract_first_order_points(double* out, const double* x_a, const double* x_b,
                                      const double* D1a, const double* D1b, int32_t count,
                                      int32_t points, int32_t flag) {
  for (int32_t p = 0; p < points; ++p)
    grid_contract_first_order_records(out + static_cast<int64_t>(p) * count,
                                      x_a + 8 * static_cast<int64_t>(p) * count,
                                      x_b + 8 * static_cast<int64_t>(p) * count, D1a + 4 * p, D1b + 4 * p,
                                      count, flag);
}

void grid_contract_second_order_records(double* first, double* second_out, const double* x_a,
                                        const double* x_b, const double* X_a, const double* X_b,
                                        const double* D1a, const double* D1b, const double* Kaa,
                                        const double* Kab, const double* Kbb, int32_t count,
                                        int32_t flag) {
  for (int32_t i = 0; i < count; ++i) {
    first[i] = xc_contract_first_order(D1a, D1b, x_a + 8 * i, x_b + 8 * i, flag);
    double ua[4], ub[4];
    second(ua, ub, Kaa, Kab, Kbb, x_a + 8 * i, x_b + 8 * i, flag);
    for (int32_t j = 0; j <= i; ++j) {
      const int64_t r = 8 * (static_cast<int64_t>(i) * count + j);
      second_out[static_cast<int64_t>(i) * count + j] =
          xc_contract_first_order(D1a, D1b, X_a + r, X_b + r, flag) +
          xc_contract_first_order(ua, ub, x_a + 8 * j, x_b + 8 * j, flag);
    }
  }
}

void grid_contract_second_order_records_one_spin(double* first, double* second_out, const double* x,
                                                 const double* X, const double* D1, const double* K,
                                                 int32_t count, int32_t flag) {
  const int n = components(flag);
  auto dot = [n](const double* a, const double* b) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += a[i] * b[i];
    return s;
  };
  for (int32_t i = 0; i < count; ++i) {
    first[i] = dot(D1, x + 8 * i);
    double u[8];
    grid_apply_kernel_one_spin(u, x + 8 * i, K, flag, 1);
    for (int32_t j = 0; j <= i; ++j)
      second_out[static_cast<int64_t>(i) * count + j] =
          dot(D1, X + 8 * (static_cast<int64_t>(i) * count + j)) + dot(x + 8 * j, u);
  }
}

void grid_add_atom_vectors(double* gradient, const int32_t* list, const double* u, double factor,
                           int32_t m) {
  for (int32_t k = 0; k < m; ++k)
    for (int c = 0; c < 3; ++c) gradient[3 * list[k] + c] += factor * u[3 * k + c];
}

void grid_add_atom_vectors_two(double* gradient, const int32_t* list, const double* u,
                               const double* v, double a, double b, int32_t m) {
  for (int32_t k = 0; k < m; ++k)
    for (int c = 0; c < 3; ++c) gradient[3 * list[k] + c] += b * u[3 * k + c] + a * v[3 * k + c];
}

void grid_scatter_atom_records(double* out, const int32_t* list, const double* records,
                               int32_t flag, int32_t m) {
  for (int32_t k = 0; k < m; ++k)
    for (int c = 0; c < 3; ++c) {
      const double* r = records + 8 * (3 * k + c);
      if (flag)
        for (int e = 0; e < 4; ++e) out[12 * list[k] + 4 * c + e] = r[e];
      else
        out[3 * list[k] + c] = r[0];
    }
}

void grid_add_hessian_blocks(double* H, const int32_t* list, const double* M, double factor,
                             int32_t m) {
  const int64_t L = 3 * static_cast<int64_t>(m);
  add_list_blocks(H, list, m, [&](int64_t I, int64_t J) { return factor * M[I * L + J]; });
}

void grid_add_hessian_blocks_two(double* H, const int32_t* list, const double* M1, const double* M2,
                                 const double* u, const double* v, double a, double b, int32_t m) {
  const int64_t L = 3 * static_cast<int64_t>(m);
  add_list_blocks(H, list, m, [&](int64_t I, int64_t J) {
    return u[I] * v[J] + v[I] * u[J] + b * M1[I * L + J] + a * M2[I * L + J];
  });
}

void grid_add_hessian_rank2(double* H, const int32_t* list, const double* M, const double* w,
                            const double* s, double a, int32_t m) {
  const int64_t L = 3 * static_cast<int64_t>(m);
  auto sE = [&](int64_t I) { return s[3 * static_cast<int64_t>(list[I / 3]) + I % 3]; };
  add_list_blocks(H, list, m, [&](int64_t I, int64_t J) {
    return sE(I) * w[J] + w[I] * sE(J) + a * M[I * L + J];
  });
}

void grid_add_hessian_full(double* H, const int32_t* list, const double* M, const double* L,
                           const double* v, const double* u, double a, double b, int32_t m,
                           int32_t N) {
  const int64_t N3 = 3 * static_cast<int64_t>(N), M3 = 3 * static_cast<int64_t>(m);
  add_list_blocks(H, list, m, [&](int64_t I, int64_t J) { return a * L[I * M3 + J]; });
  for (int64_t k = 0; k < M3; ++k) {
    const int64_t I = 3 * static_cast<int64_t>(list[k / 3]) + k % 3;
    for (int64_t J = 0; J <= I; ++J) H[I * (I + 1) / 2 + J] += u[k] * v[J];
    for (int64_t J = I; J < N3; ++J) H[J * (J + 1) / 2 + I] += v[J] * u[k];
  }
  for (int64_t I = 0; I < N3; ++I)
    for (int64_t J = 0; J <= I; ++J) H[I * (I + 1) / 2 + J] += b * M[I * N3 + J];
}

void grid_add_hessian_mixed(double* H, const int32_t* list, const double* R, double factor,
                            int32_t m, int32_t N) {
  const int64_t N3 = 3 * static_cast<int64_t>(N), M3 = 3 * static_cast<int64_t>(m);
  // (E R^T)(I, J) = R(J, k) for I the molecule coordinate of list coordinate k.
  for (int64_t k = 0; k < M3; ++k) {
    const int64_t I = 3 * static_cast<int64_t>(list[k / 3]) + k % 3;
    for (int64_t J = 0; J <= I; ++J) H[I * (I + 1) / 2 + J] += factor * R[J * M3 + k];
    for (int64_t J = I; J < N3; ++J) H[J * (J + 1) / 2 + I] += factor * R[J * M3 + k];
  }
}

void grid_add_local_hessian_rank2(double* P, const double* M, const double* u, const double* v,
                                  double a, int32_t m) {
  const int64_t M3 = 3 * static_cast<int64_t>(m);
  for (int64_t I = 0; I < M3; ++I)
    for (int64_t J = 0; J <= I; ++J) P[I * (I + 1) / 2 + J] += u[I] * v[J] + v[I] * u[J] + a * M[I * M3 + J];
}

}  // namespace kelvane
