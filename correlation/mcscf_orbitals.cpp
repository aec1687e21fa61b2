// MCSCF orbital side. The matrices are small (order n); the master forms
// them with the blocked multiply and the others wait for the results they
// need (the largest gradient element).
#include "correlation/mcscf_orbitals.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Buffer = std::vector<double>;

// C = beta C + alpha op(A) op(B), any empty dimension allowed.
void multiply(const double* A, const double* B, double* C, int64_t m, int64_t k, int64_t n, int32_t ca, int32_t cb,
              int32_t cc, double alpha, double beta) {
  // With k = 0 the product is zero, so C is cleared for beta = 0 and already right for beta = 1,
  // the two values used here. Among the codes, -1 takes a matrix as it stands, 1 transposed and 0
  // as a packed triangle.
  if (m <= 0 || n <= 0 || k <= 0) {
    if (m > 0 && n > 0 && beta == 0.0) vec_fill(C, 0.0, cc == 0 ? m * (m + 1) / 2 : m * n);
    return;
  }
  la_multiply_blocked(A, B, C, static_cast<int32_t>(m), static_cast<int32_t>(k), static_cast<int32_t>(n), ca, cb, cc,
                      alpha, beta);
}

Buffer read(const char* name, int64_t offset, int64_t count) {
  // Offset and count are in doubles. At least one element is kept, so an empty block still has
  // storage to point at.
  Buffer b(std::max<int64_t>(count, 1));
  if (count > 0) rec_read(name, 8 * offset, b.data(), 8 * count);
  return b;
}

// Rows s .. s+m-1 of C (rows of n) rotated by the eigenvectors of the
// packed m x m matrix A: new row k = sum_j V(k, j) C_(s+j); eigenvalues to e.
void rotate_to_eigenvectors(double* C, double* A, double* e, int64_t n, int64_t s, int64_t m) {
  if (m <= 0) return;
  Buffer V(m * m), R(m * n);
  la_eigen_symmetric(A, V.data(), e, static_cast<int32_t>(m));
  // The new rows go to R first, because each one needs all m old rows of C.
  multiply(V.data(), C + s * n, R.data(), m, m, n, -1, -1, -1, 1.0, 0.0);
  vec_copy(C + s * n, R.data(), m * n);
}

// X^T M X over the m rows of X (rows of n), M packed of order m: packed n.
void congruence(const double* X, const double* M, double* out, int64_t n, int64_t m, double alpha, double beta) {
  Buffer Z(std::max<int64_t>(m * n, 1));
  multiply(M, X, Z.data(), m, m, n, 0, -1, -1, 1.0, 0.0);
  multiply(X, Z.data(), out, n, m, n, 1, -1, 0, alpha, beta);
}

// Packed m x m block C_s F C_s^T of the rows s .. s+m-1.
void block_of(const double* C, const double* F, double* out, int64_t n, int64_t s, int64_t m) {
  // Z = F C_s^T is n x m; the second product then needs only the packed triangle, as the result is
  // symmetric.
  Buffer Z(std::max<int64_t>(n * m, 1));
  multiply(F, C + s * n, Z.data(), n, n, m, 0, 1, -1, 1.0, 0.0);
  multiply(C + s * n, Z.data(), out, m, n, m, -1, -1, 0, 1.0, 0.0);
}

// With Nb = 1, Na = 3 and No = 5, orbital 0 is in class 0, orbitals 1 and 2 in class 1, and 3 and
// 4 in class 2.
int32_t orbital_class(int64_t t, int32_t Na, int32_t Nb) { return t < Nb ? 0 : (t < Na ? 1 : 2); }

}  // namespace

int64_t corr_mcscf_rotation_length(int32_t n, int32_t Nc, int32_t No) {
  const int64_t Nv = n - Nc - No;
  // For n = 10, Nc = 2 and No = 3 there are 5 virtual orbitals and 6 + 6 + 10 + 15 = 37 elements.
  return int64_t{Nc} * No + int64_t{No} * (No + 1) / 2 + int64_t{Nc} * Nv + int64_t{No} * Nv;
}

void corr_mcscf_generalized_fock(const char* gfock, const char* core_fock, const char* active_fock,
                                 const char* orbitals, const char* active_density, int32_t n, int32_t Nc, int32_t No) {
  // The work updates records in place: the active Fock record is replaced by its sum with the core
  // part, and the active rows gain a term. A second call on the same records would add both again.
  // The other nodes return at once without waiting for the master.
  if (!run_state.master) return;
  const int64_t N = n, d = N * (N + 1) / 2, m = No;
  Buffer Ca = read(orbitals, Nc * N, m * N), Fc = read(core_fock, 0, d), F = read(active_fock, 0, d),
         Dw = read(active_density, 0, m * (m + 1) / 2), Y = read(gfock, Nc * N, m * N), Z(std::max<int64_t>(N * m, 1));
  vec_axpy(F.data(), Fc.data(), 1.0, d);
  multiply(Fc.data(), Ca.data(), Z.data(), N, N, m, 0, 1, -1, 1.0, 0.0);
  multiply(Dw.data(), Z.data(), Y.data(), m, m, N, 0, 1, -1, 0.5, 1.0);
  rec_write(active_fock, 0, F.data(), 8 * d);
  if (m > 0) rec_write(gfock, 8 * Nc * N, Y.data(), 8 * m * N);
}

void corr_mcscf_orbital_gradient(const char* gradient, const char* preconditioner, const char* gfock, const char* fock,
                                 const char* orbitals, const char* energies, double* gmax, int32_t n, int32_t Nc,
                                 int32_t No, int32_t Na, int32_t Nb, int32_t first) {
  const int64_t N = n, d = N * (N + 1) / 2, c = Nc, m = No, o = c + m, v = N - o;
  const int64_t length = corr_mcscf_rotation_length(n, Nc, No);
  if (run_state.master) {
    Buffer C = read(orbitals, 0, N * N), F = read(fock, 0, d), Y = read(gfock, 0, N * N), e(N, 0.0);
    // Inactive and virtual orbitals mix only among themselves, which leaves F over basis functions
    // and the active rows of Y valid although both were read before the rotation. The active
    // orbitals are not rotated, as that would part them from the active density.
    if (first) {
      e = read(energies, 0, N);
      Buffer A(std::max<int64_t>(std::max(c, v) * (std::max(c, v) + 1) / 2, 1));
      block_of(C.data(), F.data(), A.data(), N, 0, c);
      rotate_to_eigenvectors(C.data(), A.data(), e.data(), N, 0, c);
      block_of(C.data(), F.data(), A.data(), N, o, v);
      rotate_to_eigenvectors(C.data(), A.data(), e.data() + o, N, o, v);
      // An active orbital gets the diagonal element G_tt as its level, since the active block is
      // not diagonalized.
      for (int64_t t = 0; t < m; ++t) {
        double s = 0;
        for (int64_t mu = 0; mu < N; ++mu) s += C[(c + t) * N + mu] * Y[(c + t) * N + mu];
        e[c + t] = s;
      }
      rec_write(orbitals, 0, C.data(), 8 * N * N);
      rec_write(energies, 0, e.data(), 8 * N);
    } else {
      e = read(energies, 0, N);
    }
    // Inactive rows Y_i = F C_i, then G = Y_o C^T over the occupied rows.
    multiply(C.data(), F.data(), Y.data(), c, N, N, -1, 0, -1, 1.0, 0.0);
    Buffer G(std::max<int64_t>(o * N, 1)), g(std::max<int64_t>(length, 1)), q(std::max<int64_t>(length, 1));
    multiply(Y.data(), C.data(), G.data(), o, N, N, -1, 1, -1, 1.0, 0.0);
    // The gradient element is G_pr - G_rp. For a virtual r the second term is zero and G has no
    // such row, so it must not be looked up.
    auto element = [&](int64_t p, int64_t r) { return G[p * N + r] - (r < o ? G[r * N + p] : 0.0); };
    // Blocks in order: (first index p, second r, energy difference), the
    // active-active block zeroed inside a class.
    struct Block {
      int64_t start, p0, np, r0, nr;
      bool triangle;
    };
    // With Nc = 2, No = 3 and 5 virtual orbitals the blocks start at 0, 6, 12 and 22 and end at
    // 37, the rotation length.
    const Block blocks[4] = {{0, 0, c, c, m, false},
                             {c * m, c, m, c, m, true},
                             {c * m + m * (m + 1) / 2, 0, c, o, v, false},
                             {c * m + m * (m + 1) / 2 + c * v, c, m, o, v, false}};
    for (const Block& b : blocks) {
      int64_t k = b.start;
      double smallest = 1e300;
      for (int64_t p = 0; p < b.np; ++p)
        for (int64_t r = 0; r < (b.triangle ? p + 1 : b.nr); ++r, ++k) {
          const int64_t P = b.p0 + p, R = b.r0 + r;
          const bool same = b.triangle && orbital_class(p, Na, Nb) == orbital_class(r, Na, Nb);
          g[k] = same ? 0.0 : element(P, R);
          // In the triangle the first index is the higher one, in the other blocks the second; the
          // sign is chosen so that the difference is higher minus lower in both.
          q[k] = b.triangle ? e[P] - e[R] : e[R] - e[P];
          smallest = std::min(smallest, q[k]);
        }
      // Each block is shifted as a whole so that its smallest denominator is at least 0.125: a
      // smallest difference of -0.2 gives a shift of 0.325 and a largest q of 8. The active
      // triangle contains its diagonal, with difference 0, so it is shifted by at least 0.125
      // whenever it is not empty.
      const double shift = smallest > 0.125 ? 0.0 : 0.125 - smallest;
      for (int64_t j = b.start; j < k; ++j) q[j] = 1.0 / (q[j] + shift);
    }
    if (c > 0) rec_write(gfock, 0, Y.data(), 8 * c * N);
    if (length > 0) rec_write(gradient, 0, g.data(), 8 * length);
    // Only the first pass stores the preconditioner; later passes leave that record as it is.
    if (first && length > 0) rec_write(preconditioner, 0, q.data(), 8 * length);
    *gmax = length > 0 ? vec_max_abs(g.data(), length) : 0.0;
  }
  // The other nodes get the largest element here, so every node has to make the call, even those
  // that skip the block above.
  msg_transfer(gmax, 1, 2, 0, 'b');
}

void corr_mcscf_natural_orbitals(const char* orbitals, const char* active_density, int32_t n, int32_t Nc, int32_t No,
                                 int32_t Na, int32_t Nb, int32_t nci) {
  if (!run_state.master || No <= 0) return;
  const int64_t N = n, m = No;
  Buffer D = read(active_density, 0, m * (m + 1) / 2), C = read(orbitals, Nc * N, m * N), occ(m);
  // The sign is turned before the diagonalization and back afterwards, which reverses the order of
  // the occupations; a solver with ascending eigenvalues thus puts the largest first within each
  // block.
  vec_scale(D.data(), -1.0, m * (m + 1) / 2);
  // The right side is the highest excitation level the active space allows. For No = 4 and Na = Nb
  // = 2 it is 4: nci = 4 gives one block of 4, while nci = 2 gives cuts 0, 2, 2, 4 and so two
  // blocks of 2. Mixing classes is left out then, since a truncated CI is not invariant to it.
  const bool complete = nci >= std::min(Nb, No - Nb) + std::min(Na, No - Na);
  const int64_t cuts[4] = {0, complete ? m : Nb, complete ? m : Na, m};
  for (int k = 0; k < 3; ++k) {
    const int64_t s = cuts[k], size = cuts[k + 1] - s;
    if (size <= 0) continue;
    Buffer A(size * (size + 1) / 2);
    // Row s + p of the full triangle starts at (s + p)(s + p + 1) / 2; with s = 1, p = 1 and r = 0
    // the element (2, 1) is found at 3 + 1 = 4.
    for (int64_t p = 0, j = 0; p < size; ++p)
      for (int64_t r = 0; r <= p; ++r, ++j) A[j] = D[(s + p) * (s + p + 1) / 2 + s + r];
    rotate_to_eigenvectors(C.data(), A.data(), occ.data() + s, N, s, size);
  }
  vec_scale(occ.data(), -1.0, m);
  std::printf(" o:\n");
  vec_print_matrix(occ.data(), No, 1, 0);
  // Only the orbitals are rewritten; the active density record still refers to those before the
  // rotation.
  rec_write(orbitals, 8 * Nc * N, C.data(), 8 * m * N);
}

void corr_mcscf_final_densities(const char* half_density, const char* alpha_density, const char* beta_density,
                                const char* total_density, const char* energy_weighted, const char* alpha_active,
                                const char* beta_active, const char* active_density, const char* gfock,
                                const char* orbitals, int32_t n, int32_t Nc, int32_t No) {
  if (!run_state.master) return;
  const int64_t N = n, d = N * (N + 1) / 2, c = Nc, m = No, o = c + m, P = m * (m + 1) / 2;
  Buffer C = read(orbitals, 0, o * N), Y = read(gfock, 0, o * N), Dc(d), X(d), D(d);
  multiply(C.data(), C.data(), Dc.data(), N, c, N, 1, -1, 0, 1.0, 0.0);
  const char* active[3] = {active_density, alpha_active, beta_active};
  const char* out[3] = {total_density, alpha_density, beta_density};
  for (int k = 0; k < 3; ++k) {
    Buffer A = read(active[k], 0, P);
    vec_copy(X.data(), Dc.data(), d);
    // An inactive orbital holds one electron of each spin, so it counts twice in the total density
    // and once in each spin density.
    if (k == 0) vec_scale(X.data(), 2.0, d);
    congruence(C.data() + c * N, A.data(), X.data(), N, m, 1.0, 1.0);
    rec_write(out[k], 0, X.data(), 8 * d);
    if (k == 0) {
      vec_scale(X.data(), 0.5, d);
      rec_write(half_density, 0, X.data(), 8 * d);
    }
  }
  // W = 2 C_o^T M C_o, M(p, q) = -G_qp = -sum_mu Y_q(mu) C(mu, p), p >= q.
  Buffer G(std::max<int64_t>(o * o, 1)), M(std::max<int64_t>(o * (o + 1) / 2, 1));
  multiply(Y.data(), C.data(), G.data(), o, N, o, -1, 1, -1, 1.0, 0.0);
  // A packed M stands for a symmetric matrix, so one triangle of G is enough. That fits converged
  // orbitals, where the gradient G_pq - G_qp vanishes.
  for (int64_t p = 0, j = 0; p < o; ++p)
    for (int64_t q = 0; q <= p; ++q, ++j) M[j] = -G[q * o + p];
  congruence(C.data(), M.data(), D.data(), N, o, 2.0, 0.0);
  rec_write(energy_weighted, 0, D.data(), 8 * d);
}

}  // namespace kelvane
