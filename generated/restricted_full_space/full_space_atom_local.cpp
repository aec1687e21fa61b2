// Atom-localised orbitals and the local second-order pair equations ("ATLOC").
#include "generated/restricted_full_space/full_space_atom_local.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/full_space_support.h"
#include "generated/setup/amplitude_kernels.h"
#include "linalg/eigen.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

using full_space::multiply;

namespace {

constexpr double kOccupiedThreshold = 0.5;
constexpr double kVirtualThreshold = 0.03;
constexpr double kDomainThreshold = 0.1;
constexpr int32_t kIterations = 32;
constexpr double kConverged = 1e-8;

int64_t tri(int64_t p) { return p * (p + 1) / 2; }

// <X, Y> = sum (2 X(i,j,a,b) - X(i,j,b,a)) Y(i,j,a,b).
double pair_dot(const double* X, const double* Y, int32_t h, int32_t l) {
  double out = 0.0;
  gk_r_amp_t2_energy(X, Y, &out, h, l);
  return out;
}

// Packed copy of the rows and columns `list` of the square A (row length ld).
void gather_packed(const double* A, int64_t ld, const std::vector<int64_t>& list, double* packed) {
  for (size_t p = 0; p < list.size(); ++p)
    for (size_t q = 0; q <= p; ++q) packed[tri(static_cast<int64_t>(p)) + static_cast<int64_t>(q)] = A[list[p] * ld + list[q]];
}

// The canonical orbitals of a domain: the eigenvectors of the domain overlap
// with eigenvalues not below the threshold (from the largest down, stopping
// at the first smaller one), orthonormalised, then diagonalising the domain
// Fock matrix. U gets k rows over the d domain orbitals, e the k energies.
int32_t canonical_domain_orbitals(const double* S, const double* F, int64_t ld, const std::vector<int64_t>& list,
                                  double* U, double* e) {
  const int32_t d = static_cast<int32_t>(list.size());
  if (d == 0) return 0;
  const int64_t dd = d;
  double* packed = mem_take(tri(dd) + 2 * dd * dd + dd);
  double* V = packed + tri(dd);
  double* FW = V + dd * dd;
  double* s = FW + dd * dd;
  gather_packed(S, ld, list, packed);
  la_jacobi_eigen(packed, V, s, d, 0);
  int32_t k = 0;
  while (k < d && s[d - 1 - k] >= kDomainThreshold) ++k;
  for (int32_t m = 0; m < k; ++m) {
    const double f = 1.0 / std::sqrt(s[d - 1 - m]);
    for (int64_t p = 0; p < d; ++p) U[m * dd + p] = f * V[(d - 1 - m) * dd + p];
  }
  // FW (k x d) = U F_domain, then the packed k x k matrix U F_domain U^T.
  for (int64_t m = 0; m < k; ++m)
    for (int64_t q = 0; q < d; ++q) {
      double sum = 0.0;
      for (int64_t p = 0; p < d; ++p) sum += U[m * dd + p] * F[list[p] * ld + list[q]];
      FW[m * dd + q] = sum;
    }
  for (int64_t m = 0; m < k; ++m)
    for (int64_t t = 0; t <= m; ++t) {
      double sum = 0.0;
      for (int64_t q = 0; q < d; ++q) sum += FW[m * dd + q] * U[t * dd + q];
      packed[tri(m) + t] = sum;
    }
  la_jacobi_eigen(packed, U, e, k, d);
  mem_release(packed);
  return k;
}

// out = the array `in` (dims[0] x dims[1] x dims[2] x dims[3], last fastest)
// with axis `axis` transformed by M: out(.., r, ..) = sum_p M(r, p) in(.., p, ..)
// (M rows x dims[axis]); with `transpose` M^T is applied (M dims[axis] x rows).
void transform_axis(const double* in, double* out, int64_t* dims, int32_t axis, const double* M, int64_t rows,
                    bool transpose) {
  int64_t outer = 1, inner = 1;
  for (int32_t k = 0; k < axis; ++k) outer *= dims[k];
  for (int32_t k = axis + 1; k < 4; ++k) inner *= dims[k];
  const int64_t old_size = dims[axis];
  for (int64_t o = 0; o < outer; ++o)
    for (int64_t r = 0; r < rows; ++r) {
      double* y = out + (o * rows + r) * inner;
      for (int64_t x = 0; x < inner; ++x) y[x] = 0.0;
      for (int64_t p = 0; p < old_size; ++p) {
        const double f = transpose ? M[p * rows + r] : M[r * old_size + p];
        const double* src = in + (o * old_size + p) * inner;
        for (int64_t x = 0; x < inner; ++x) y[x] += f * src[x];
      }
    }
  dims[axis] = rows;
}

// The two occupied axes by Uo, the two virtual ones by Uv (or their
// transposes back); a and b hold the array in turn, the result ends in a.
void transform_pair_block(double* a, double* b, int64_t* dims, const double* Uo, int64_t ko, const double* Uv,
                          int64_t kv, bool back) {
  transform_axis(a, b, dims, 0, Uo, ko, back);
  transform_axis(b, a, dims, 1, Uo, ko, back);
  transform_axis(a, b, dims, 2, Uv, kv, back);
  transform_axis(b, a, dims, 3, Uv, kv, back);
}

}  // namespace

void oo_build_atom_local_orbitals(const char* Co, const char* Cv, const char* Ca, const char* S, const char* no,
                                  const char* nv, const char* nr_b, int32_t N, int32_t Nc, int32_t No,
                                  int32_t natoms) {
  const int64_t n = N, n2 = n * n, K = tri(n), Nv = n - Nc - No;
  std::vector<int32_t> offsets(static_cast<size_t>(natoms + 1));
  rec_read(nr_b, 0, offsets.data(), 4 * (natoms + 1));
  // Packed S, the orbitals, S c_k of the occupied and virtual ones, the
  // expansions of the local orbitals in their space (at most N each).
  double* Sp = mem_take(K + 2 * n2 + n * (No + Nv));
  double* C = Sp + K;
  double* SC = C + n2;
  double* E = SC + n2;
  rec_read(S, 0, Sp, 8 * K);
  rec_read(Ca, 0, C, 8 * n2);
  const double* Cocc = C + n * Nc;  // the No occupied, then the Nv virtual orbitals
  {
    double* Ssq = mem_take(n2);
    for (int64_t a = 0; a < n; ++a)
      for (int64_t b = 0; b <= a; ++b) Ssq[a * n + b] = Ssq[b * n + a] = Sp[tri(a) + b];
    multiply(Cocc, false, Ssq, false, SC, static_cast<int32_t>(No + Nv), N, N, 1.0, 0.0);
    mem_release(Ssq);
  }

  // One orbital space: the atom's functions projected onto the `count`
  // orbitals from `first` (rows of SC); the expansions go to Eo (rows of
  // `count`), the offsets to off.
  auto localise = [&](int64_t first, int64_t count, double threshold, const char* eig_label, const char* vec_label,
                      double* Eo, std::vector<int32_t>& off) {
    off.assign(static_cast<size_t>(natoms + 1), 0);
    for (int32_t A = 0; A < natoms; ++A) {
      const int64_t fA = offsets[A], nA = offsets[A + 1] - offsets[A];
      double* packed = mem_take(tri(nA) + 4 * nA * nA + nA * count + 2 * nA);
      double* W = packed + tri(nA);
      double* P = W + nA * nA;
      double* Pw = P + nA * nA;
      double* Wc = Pw + nA * nA;
      double* X = Wc + nA * nA;
      double* s = X + nA * count;
      double* ev = s + nA;
      for (int64_t p = 0; p < nA; ++p)
        for (int64_t q = 0; q <= p; ++q) packed[tri(p) + q] = Sp[tri(fA + p) + fA + q];
      const int32_t na = static_cast<int32_t>(nA), nk = static_cast<int32_t>(count);
      la_jacobi_eigen(packed, W, s, na, 0);
      vec_scale_rows_power(W, s, na, na, 1);
      for (int64_t mu = 0; mu < nA; ++mu)
        for (int64_t k = 0; k < count; ++k) X[mu * count + k] = SC[(first + k) * n + fA + mu];
      multiply(X, false, X, true, P, na, nk, na, 1.0, 0.0);
      multiply(W, false, P, false, Pw, na, na, na, 1.0, 0.0);
      multiply(Pw, false, W, true, P, na, na, na, 1.0, 0.0);
      for (int64_t p = 0; p < nA; ++p)
        for (int64_t q = 0; q <= p; ++q) packed[tri(p) + q] = -P[p * nA + q];
      vec_copy(Wc, W, nA * nA);
      la_jacobi_eigen(packed, Wc, ev, na, na);
      int32_t j = 0;
      for (int32_t p = 0; p < na; ++p) ev[p] = -ev[p];
      while (j < na && ev[j] >= threshold) ++j;
      for (int32_t p = 0; p < j; ++p) vec_scale(Wc + p * nA, 1.0 / std::sqrt(ev[p]), nA);
      // Expansion of each kept vector v in the orbitals: X^T v.
      double* Et = Eo + static_cast<int64_t>(off[A]) * count;
      multiply(Wc, false, X, false, Et, j, na, nk, 1.0, 0.0);
      off[A + 1] = off[A] + j;
      std::printf("%s", eig_label);
      for (int32_t p = 0; p < na; ++p) std::printf(" %12.8lf", ev[p]);
      std::printf("\n%s\n", vec_label);
      vec_print_matrix(Wc, na, -na, 0);
      mem_release(packed);
    }
  };

  std::vector<int32_t> off_o, off_v;
  double* Ev = E + n * No;
  localise(0, No, kOccupiedThreshold, "so:", "Co:", E, off_o);
  localise(No, Nv, kVirtualThreshold, "sv:", "Cv:", Ev, off_v);

  // The local orbitals over the basis: the expansions times the orbitals.
  const int64_t h = off_o[natoms], l = off_v[natoms];
  double* L = mem_take((h + l) * n);
  multiply(E, false, Cocc, false, L, static_cast<int32_t>(h), static_cast<int32_t>(No), N, 1.0, 0.0);
  multiply(Ev, false, Cocc + n * No, false, L + h * n, static_cast<int32_t>(l), static_cast<int32_t>(Nv), N, 1.0,
           0.0);
  rec_write(no, 0, off_o.data(), 4 * (natoms + 1));
  rec_write(Co, 0, L, 8 * h * n);
  rec_write(nv, 0, off_v.data(), 4 * (natoms + 1));
  rec_write(Cv, 0, L + h * n, 8 * l * n);
  mem_release(L);
  mem_release(Sp);
}

void oo_apply_local_pair_operator(double* Y, const double* X, const double* Soo, const double* Svv,
                                  const double* Foo, const double* Fvv, int32_t h, int32_t l) {
  const int64_t H = h, L = l, l2 = L * L, hl2 = H * l2, size = H * hl2;
  if (size == 0) return;
  double* t1 = mem_take(4 * size);
  double* Q = t1 + size;
  double* G = Q + size;
  double* t2 = G + size;
  // Soo on the first occupied index, then Soo (Q) and Foo (G) on the second.
  multiply(Soo, false, X, false, t1, h, h, static_cast<int32_t>(hl2), 1.0, 0.0);
  for (int64_t i = 0; i < H; ++i) {
    multiply(Soo, true, t1 + i * hl2, false, Q + i * hl2, h, h, static_cast<int32_t>(l2), 1.0, 0.0);
    multiply(Foo, true, t1 + i * hl2, false, G + i * hl2, h, h, static_cast<int32_t>(l2), 1.0, 0.0);
  }
  // Svv on the first virtual index of both.
  for (int64_t ij = 0; ij < H * H; ++ij) {
    multiply(Svv, false, Q + ij * l2, false, t1 + ij * l2, l, l, l, 1.0, 0.0);
    multiply(Svv, false, G + ij * l2, false, t2 + ij * l2, l, l, l, 1.0, 0.0);
  }
  // M1 = Svv Q_ij Fvv (in Q), M2 = Svv G_ij Svv (in G); Y_ij = M1_ij +
  // M1_ji^T - M2_ij - M2_ji^T.
  multiply(t1, false, Fvv, false, Q, static_cast<int32_t>(H * H * L), l, l, 1.0, 0.0);
  multiply(t2, false, Svv, false, G, static_cast<int32_t>(H * H * L), l, l, 1.0, 0.0);
  for (int64_t i = 0; i < H; ++i)
    for (int64_t j = 0; j < H; ++j)
      for (int64_t a = 0; a < L; ++a)
        for (int64_t b = 0; b < L; ++b) {
          const int64_t ijab = b + L * (a + L * (j + H * i)), jiba = a + L * (b + L * (i + H * j));
          Y[ijab] = Q[ijab] + Q[jiba] - G[ijab] - G[jiba];
        }
  mem_release(t1);
}

void oo_apply_local_pair_operator_reference(double* Y, const double* X, const double* Soo, const double* Svv,
                                            const double* Foo, const double* Fvv, int32_t h, int32_t l) {
  const int64_t H = h, L = l;
  for (int64_t i = 0; i < H; ++i)
    for (int64_t j = 0; j < H; ++j)
      for (int64_t a = 0; a < L; ++a)
        for (int64_t b = 0; b < L; ++b) {
          double sum = 0.0;
          for (int64_t m = 0; m < H; ++m)
            for (int64_t n = 0; n < H; ++n)
              for (int64_t c = 0; c < L; ++c)
                for (int64_t d = 0; d < L; ++d) {
                  const double x = X[d + L * (c + L * (n + H * m))];
                  const double so = Soo[i * H + m] * Soo[n * H + j];
                  const double g = Soo[i * H + m] * Foo[n * H + j] + Foo[i * H + m] * Soo[n * H + j];
                  sum += (Fvv[a * L + c] * so * Svv[d * L + b] + Svv[a * L + c] * so * Fvv[d * L + b] -
                          Svv[a * L + c] * g * Svv[d * L + b]) *
                         x;
                }
          Y[b + L * (a + L * (j + H * i))] = sum;
        }
}

void oo_precondition_local_pairs(double* Z, const double* R, const double* Soo, const double* Svv,
                                 const double* Foo, const double* Fvv, const int32_t* no, const int32_t* nv,
                                 int32_t natoms) {
  const int64_t H = no[natoms], L = nv[natoms];
  vec_fill(Z, 0.0, H * H * L * L);
  for (int32_t A = 0; A < natoms; ++A)
    for (int32_t B = 0; B < natoms; ++B) {
      std::vector<int64_t> occ, vir;
      for (int64_t i = no[B]; i < no[B + 1]; ++i) occ.push_back(i);
      for (int64_t a = nv[B]; a < nv[B + 1]; ++a) vir.push_back(a);
      if (A != B) {
        for (int64_t i = no[A]; i < no[A + 1]; ++i) occ.push_back(i);
        for (int64_t a = nv[A]; a < nv[A + 1]; ++a) vir.push_back(a);
      }
      const int64_t d = static_cast<int64_t>(occ.size()), dv = static_cast<int64_t>(vir.size());
      const int64_t size = d * d * dv * dv;
      if (size == 0) continue;
      double* Uo = mem_take(d * d + dv * dv + d + dv + 2 * size);
      double* Uv = Uo + d * d;
      double* eo = Uv + dv * dv;
      double* ev = eo + d;
      double* a = ev + dv;
      double* b = a + size;
      const int64_t ko = canonical_domain_orbitals(Soo, Foo, H, occ, Uo, eo);
      const int64_t kv = canonical_domain_orbitals(Svv, Fvv, L, vir, Uv, ev);
      for (int64_t i = 0; i < d; ++i)
        for (int64_t j = 0; j < d; ++j)
          for (int64_t x = 0; x < dv; ++x)
            for (int64_t y = 0; y < dv; ++y)
              a[y + dv * (x + dv * (j + d * i))] = R[vir[y] + L * (vir[x] + L * (occ[j] + H * occ[i]))];
      int64_t dims[4] = {d, d, dv, dv};
      transform_pair_block(a, b, dims, Uo, ko, Uv, kv, false);
      for (int64_t m = 0; m < ko; ++m)
        for (int64_t t = 0; t < ko; ++t)
          for (int64_t u = 0; u < kv; ++u)
            for (int64_t v = 0; v < kv; ++v) a[v + kv * (u + kv * (t + ko * m))] /= eo[m] + eo[t] - ev[v] - ev[u];
      transform_pair_block(a, b, dims, Uo, d, Uv, dv, true);
      for (int64_t i = 0; i < d; ++i)
        for (int64_t j = 0; j < d; ++j)
          for (int64_t x = 0; x < dv; ++x)
            for (int64_t y = 0; y < dv; ++y)
              Z[vir[y] + L * (vir[x] + L * (occ[j] + H * occ[i]))] = a[y + dv * (x + dv * (j + d * i))];
      mem_release(Uo);
    }
}

void oo_solve_atom_local_pair_equations(const char* ci_Snn, const char* ci_Hnn, const char* ci_Vnnnn,
                                        const char* Ca, const char* Co, const char* Cv, const char* no,
                                        const char* nv, int32_t N, int32_t Nc, int32_t No, int32_t natoms) {
  std::vector<int32_t> off_o(static_cast<size_t>(natoms + 1)), off_v(static_cast<size_t>(natoms + 1));
  rec_read(no, 0, off_o.data(), 4 * (natoms + 1));
  rec_read(nv, 0, off_v.data(), 4 * (natoms + 1));
  std::printf("no:");
  for (int32_t A = 0; A <= natoms; ++A) std::printf(" %d", off_o[A]);
  std::printf("\nnv:");
  for (int32_t A = 0; A <= natoms; ++A) std::printf(" %d", off_v[A]);
  std::printf("\n");
  const int32_t h = off_o[natoms], l = off_v[natoms];
  const int64_t n = N, n2 = n * n, n4 = n2 * n2, H = h, L = l, size = H * H * L * L;
  double* S = mem_take(5 * n2 + n4 + (H + L) * n + 2 * (H * H + L * L) + 6 * size);
  double* Hc = S + n2;
  double* C = Hc + n2;
  double* D = C + n2;
  double* F = D + n2;
  double* V = F + n2;
  double* Lo = V + n4;
  double* Lv = Lo + H * n;
  double* Soo = Lv + L * n;
  double* Svv = Soo + H * H;
  double* Foo = Svv + L * L;
  double* Fvv = Foo + H * H;
  double* K = Fvv + L * L;
  double* R = K + size;
  double* T = R + size;
  double* Z = T + size;
  double* Y = Z + size;
  double* P = Y + size;
  rec_read(ci_Snn, 0, S, 8 * n2);
  rec_read(ci_Hnn, 0, Hc, 8 * n2);
  rec_read(ci_Vnnnn, 0, V, 8 * n4);
  rec_read(Ca, 0, C, 8 * n2);
  rec_read(Co, 0, Lo, 8 * H * n);
  rec_read(Cv, 0, Lv, 8 * L * n);

  // The closed-shell Fock matrix of the core and doubly occupied orbitals.
  full_space::add_row_density(D, C, Nc + No, N, 0.0);
  vec_copy(F, Hc, n2);
  oo_build_coulomb(F, D, V, 2.0, N);
  oo_build_exchange(F, D, V, 1.0, N);
  oo_transform_two_index(Soo, S, Lo, Lo, N, h, h, 0);
  oo_transform_two_index(Svv, S, Lv, Lv, N, l, l, 0);
  oo_transform_two_index(Foo, F, Lo, Lo, N, h, h, 0);
  oo_transform_two_index(Fvv, F, Lv, Lv, N, l, l, 0);
  const char* labels[4] = {"Soo:", "Svv:", "Foo:", "Fvv:"};
  const double* blocks[4] = {Soo, Svv, Foo, Fvv};
  for (int32_t k = 0; k < 4; ++k) {
    std::puts(labels[k]);
    const int32_t m = k % 2 == 0 ? h : l;
    vec_print_matrix(blocks[k], m, -m, 0);
  }

  // K(i,j,a,b) = (ai|bj); the iteration solves A T = -K.
  oo_transform_four_index(K, V, Lv, Lv, Lo, Lo, N, l, l, h, h, 0, 0);
  vec_copy(R, K, size);
  vec_fill(T, 0.0, size);
  double xy_previous = 0.0;
  for (int32_t it = 0; it < kIterations; ++it) {
    oo_precondition_local_pairs(Z, R, Soo, Svv, Foo, Fvv, off_o.data(), off_v.data(), natoms);
    if (it > 0) vec_axpy(Z, P, -pair_dot(Z, Y, h, l) / xy_previous, size);
    const double xx = pair_dot(Z, Z, h, l);
    std::printf(" xx=%12.8lf\n", xx);
    if (xx < kConverged) break;
    oo_apply_local_pair_operator(Y, Z, Soo, Svv, Foo, Fvv, h, l);
    const double xg = pair_dot(Z, R, h, l), xy = pair_dot(Z, Y, h, l);
    std::printf(" xg=%12.8lf\n xy=%12.8lf\n", xg, xy);
    const double s = -xg / xy;
    vec_axpy(T, Z, s, size);
    vec_axpy(R, Y, s, size);
    const double E = pair_dot(K, T, h, l) + pair_dot(R, T, h, l);
    std::printf(" E =%12.8lf\n gg=%12.8lf\n", E, pair_dot(R, R, h, l));
    std::fflush(stdout);
    vec_copy(P, Z, size);
    xy_previous = xy;
  }
  mem_release(S);
}

}  // namespace kelvane
