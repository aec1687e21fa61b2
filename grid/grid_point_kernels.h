// Per-point kernels of the grid drivers: the functional's derivatives at a
// point applied to density changes (perturbation records), and the
// accumulation of per-point terms over the atoms listed for the point into
// molecular gradients and packed Hessians. Nothing here allocates.
//
// Records: 8 doubles each, a per-spin density vector [rho, x, y, z] in the
// first four; with the gradient flag clear only the first double is read or
// written. First derivatives: 4 doubles per spin; second derivatives: the
// same-spin blocks (10) and the mixed block (16) of xc_evaluate; third
// derivatives: the four blocks aaa, aab, abb, bbb. K2 x is the second-order
// contraction of a two-spin change x, K3[x] the third-order one.
//
// Atom lists: m increasing atom numbers; list coordinates 3m in list order,
// molecule coordinates 3N. Packed Hessians hold the lower triangle row after
// row; list matrices are full row-major arrays. E places list coordinates
// at their molecule coordinates; every Hessian update adds only its lower
// triangle.
#pragma once

#include <cstdint>

namespace kelvane {

// ------------------------------------------------------------ contractions

// out = K2 x for each of count records.
void grid_apply_kernel_two_spin(double* out_a, double* out_b, const double* in_a, const double* in_b,
                                const double* Kaa, const double* Kab, const double* Kbb, int32_t flag,
                                int32_t count);
// out = K x with one density and one symmetric block.
void grid_apply_kernel_one_spin(double* out, const double* in, const double* K, int32_t flag,
                                int32_t count);
// out = K3[x] x for each record.
void grid_apply_third_order_kernel(const double* aaa, const double* aab, const double* abb,
                                   const double* bbb, const double* x_a, const double* x_b,
                                   double* out_a, double* out_b, int32_t flag, int32_t count);
// sum += D1.y + 0.25 (K2 x).x; returns 0.25 (K2 x).x.
double grid_add_quadratic_energy_term(double* sum, const double* D1a, const double* D1b,
                                      const double* Kaa, const double* Kab, const double* Kbb,
                                      const double* y_a, const double* y_b, const double* x_a,
                                      const double* x_b, int32_t flag);
// out_k = D1.(t_k, u_k) + (K2 f).(t_k, u_k) + 0.25 (K3[h] h).(t_k, u_k)
//         + D1.(v_k, w_k) + 0.5 (K2 h).(p_k, q_k).
void grid_combine_response_terms(double* out, const double* D1a, const double* D1b,
                                 const double* Kaa, const double* Kab, const double* Kbb,
                                 const double* aaa, const double* aab, const double* abb,
                                 const double* bbb, const double* f_a, const double* f_b,
                                 const double* h_a, const double* h_b, const double* t,
                                 const double* u, const double* v, const double* w, const double* p,
                                 const double* q, int32_t flag, int32_t count);
// Order 1: scalar = D1.z, out = D1. Otherwise scalar = D1.z + 0.5 z.(K2 z)
// and out = D1 + K2 z.
void grid_expand_energy_density(double* scalar, double* out_a, double* out_b, const double* D1a,
                                const double* D1b, const double* Kaa, const double* Kab,
                                const double* Kbb, const double* z_a, const double* z_b,
                                int32_t flag, int32_t order);
// scalar = D1.x (+ 0.5 (K2 x).x for mode != 1); mode 1: V1 = D1,
// V2 = D1 + K2 x; other modes: V1 = D1 + K2 x, V2 = V1 + 0.5 K3[x] x.
void grid_expand_potential_taylor(double* scalar, double* V1a, double* V1b, double* V2a,
                                  double* V2b, const double* D1a, const double* D1b,
                                  const double* Kaa, const double* Kab, const double* Kbb,
                                  const double* aaa, const double* aab, const double* abb,
                                  const double* bbb, const double* x_a, const double* x_b,
                                  int32_t flag, int32_t mode);

// out_i = D1a.x_a,i + D1b.x_b,i.
void grid_contract_first_order_records(double* out, const double* x_a, const double* x_b,
                                       const double* D1a, const double* D1b, int32_t count,
                                       int32_t flag);
// The same for a run of points: count records and 4 first derivatives per
// spin per point; out holds count values per point.
void grid_contract_first_order_points(double* out, const double* x_a, const double* x_b,
                                      const double* D1a, const double* D1b, int32_t count,
                                      int32_t points, int32_t flag);
// first_i = D1.x_i; second[i count + j] = D1.X_ij + x_j.(K2 x_i) for j <= i
// (X_ij at record i count + j).
void grid_contract_second_order_records(double* first, double* second, const double* x_a,
                                        const double* x_b, const double* X_a, const double* X_b,
                                        const double* D1a, const double* D1b, const double* Kaa,
                                        const double* Kab, const double* Kbb, int32_t count,
                                        int32_t flag);
void grid_contract_second_order_records_one_spin(double* first, double* second, const double* x,
                                                 const double* X, const double* D1, const double* K,
                                                 int32_t count, int32_t flag);

// ------------------------------------------------------------ accumulation

// gradient of atom list[k] += factor u_k.
void grid_add_atom_vectors(double* gradient, const int32_t* list, const double* u, double factor,
                           int32_t m);
// gradient of atom list[k] += b u_k + a v_k.
void grid_add_atom_vectors_two(double* gradient, const int32_t* list, const double* u,
                               const double* v, double a, double b, int32_t m);
// The three records of list entry k to atom list[k]: 12 doubles per atom
// (4 per record) with the flag, else 3.
void grid_scatter_atom_records(double* out, const int32_t* list, const double* records,
                               int32_t flag, int32_t m);
// H += factor E M E^T.
void grid_add_hessian_blocks(double* H, const int32_t* list, const double* M, double factor,
                             int32_t m);
// H += E (u v^T + v u^T + b M1 + a M2) E^T.
void grid_add_hessian_blocks_two(double* H, const int32_t* list, const double* M1, const double* M2,
                                 const double* u, const double* v, double a, double b, int32_t m);
// H += E (s_E w^T + w s_E^T + a M) E^T, s_E = s at the listed coordinates.
void grid_add_hessian_rank2(double* H, const int32_t* list, const double* M, const double* w,
                            const double* s, double a, int32_t m);
// H += a E L E^T + (E u) v^T + v (E u)^T + b M (M and v over all 3N).
void grid_add_hessian_full(double* H, const int32_t* list, const double* M, const double* L,
                           const double* v, const double* u, double a, double b, int32_t m,
                           int32_t N);
// H += factor (E R^T + R E^T), R 3N x 3m.
void grid_add_hessian_mixed(double* H, const int32_t* list, const double* R, double factor,
                            int32_t m, int32_t N);
// P += u v^T + v u^T + a M over the list coordinates (P packed 3m).
void grid_add_local_hessian_rank2(double* P, const double* M, const double* u, const double* v,
                                  double a, int32_t m);

}  // namespace kelvane
