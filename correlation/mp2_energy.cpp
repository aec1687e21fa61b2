// MP2 energy kernels. For an occupied orbital i the node's (nn|no) block
// gives X_j(lam, mu) = (mu j|lam i) for every occupied j, the exchange
// integrals K_ij(a, b) = (ia|jb) by two products, and from the amplitudes
// the pair energies, the correction density, the orbital Lagrangian and the
// back-transformed amplitudes G_j that replace the block.
#include <algorithm>
#include <cstring>

#include "correlation/mp2.h"
#include "correlation/products.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline void mul(const double* A, const double* B, double* C, int64_t m, int64_t k, int64_t n, int32_t ca,
                int32_t cb, double alpha, double beta) {
  corr_multiply(A, B, C, m, k, n, ca, cb, alpha, beta);
}

// X[j][lam][mu] = sum over nu of (mu nu|lam i) C(j, nu) for the n orbitals
// of Cocc; tmp holds n N^2 doubles.
void half_integrals(const double* block, const double* Cocc, int64_t n, int64_t N, double* X, double* tmp) {
  const int64_t d = N * (N + 1) / 2;
  for (int64_t lam = 0; lam < N; ++lam) mul(Cocc, block + lam * d, tmp + lam * n * N, n, N, N, -1, 0, 1.0, 0.0);
  for (int64_t lam = 0; lam < N; ++lam)
    for (int64_t j = 0; j < n; ++j) vec_copy(X + (j * N + lam) * N, tmp + (lam * n + j) * N, N);
}

// [j][lam][mu] -> [lam][j][mu].
void lam_major(const double* G, double* out, int64_t n, int64_t N) {
  for (int64_t j = 0; j < n; ++j)
    for (int64_t lam = 0; lam < N; ++lam) vec_copy(out + (lam * n + j) * N, G + (j * N + lam) * N, N);
}

// Adds the n x n matrix M into the packed block of rows and columns
// first .. first+n-1 of P.
void add_packed_block(double* P, const double* M, int64_t first, int64_t n) {
  for (int64_t r = 0; r < n; ++r) {
    double* row = P + (first + r) * (first + r + 1) / 2 + first;
    for (int64_t c = 0; c <= r; ++c) row[c] += M[r * n + c];
  }
}

// Occupied rows of the Lagrangian and the new triangles: for every lam,
// Y(j, mu) += 2 sum over nu of (mu nu|lam i) G_j(lam, nu), and the triangle
// of lam becomes 0.5 sum over j of [G_j(lam, nu) C(j, mu) + C(j, nu) G_j(lam, mu)]
// summed over the sets given (one or two).
struct BackSet {
  const double* G;     // [lam][j][mu]
  const double* Cocc;  // n rows
  double* Yocc;        // n rows of the Lagrangian
  int64_t n;
};

void finish_block(double* block, const BackSet* sets, int32_t count, int64_t N, double* M) {
  const int64_t d = N * (N + 1) / 2;
  for (int64_t lam = 0; lam < N; ++lam) {
    double* tri = block + lam * d;
    for (int32_t s = 0; s < count; ++s) {
      const BackSet& b = sets[s];
      if (b.n > 0) mul(b.G + lam * b.n * N, tri, b.Yocc, b.n, N, N, -1, 0, 2.0, 1.0);
    }
    vec_fill(M, 0.0, N * N);
    for (int32_t s = 0; s < count; ++s) {
      const BackSet& b = sets[s];
      if (b.n > 0) mul(b.Cocc, b.G + lam * b.n * N, M, N, b.n, N, 1, -1, 1.0, 1.0);
    }
    for (int64_t mu = 0; mu < N; ++mu)
      for (int64_t nu = 0; nu <= mu; ++nu) tri[mu * (mu + 1) / 2 + nu] = 0.5 * (M[mu * N + nu] + M[nu * N + mu]);
  }
}

// u(b, a) = (K(b, a) - K(a, b))/(e_ij - e_a - e_b) = -u(a, b); returns the
// same-spin energy of the pair, 0.5 sum over a < b of (K(b, a) - K(a, b)) u(b, a).
double antisymmetric_amplitudes(const double* K, double* u, double eij, const double* ev, int64_t nv) {
  double S = 0;
  for (int64_t b = 0; b < nv; ++b) {
    u[b * nv + b] = 0.0;
    for (int64_t a = 0; a < b; ++a) {
      const double diff = K[b * nv + a] - K[a * nv + b];
      const double uv = diff / (eij - ev[a] - ev[b]);
      u[b * nv + a] = uv;
      u[a * nv + b] = -uv;
      S += 0.5 * diff * uv;
    }
  }
  return S;
}

// Work storage of one kernel call.
struct KernelWork {
  double *X, *tmp, *H, *H2, *K, *Q, *M;
  double *T, *U;
};

KernelWork take_work(int64_t n_x, int64_t n_pairs, int64_t nv_max, int64_t N) {
  KernelWork w;
  const int64_t NN = N * N, vv = nv_max * nv_max;
  w.X = mem_take(std::max<int64_t>(n_x * NN, 1));
  w.tmp = mem_take(std::max<int64_t>(n_x * NN, 1));
  w.H = mem_take(NN);
  w.H2 = mem_take(NN);
  w.K = mem_take(std::max<int64_t>(vv, 1));
  w.Q = mem_take(std::max<int64_t>(vv, 1));
  w.M = mem_take(NN);
  w.T = mem_take(std::max<int64_t>(n_pairs * vv, 1));
  w.U = mem_take(std::max<int64_t>(n_pairs * vv, 1));
  return w;
}

// Density blocks from the stored amplitudes of all j: occupied
// P(j, k) += so * sum A_j . A_k, virtual P(a, c) += sv * sum over j, b of
// A_j(b, a) A_j(b, c). A: n rows of nv x nv.
void add_density_blocks(double* P, const double* A, int64_t n, int64_t nv, int64_t first_occ, int64_t first_vir,
                        double so, double sv, double* M) {
  if (n <= 0 || nv <= 0) return;
  mul(A, A, M, n, nv * nv, n, -1, 1, so, 0.0);
  add_packed_block(P, M, first_occ, n);
  mul(A, A, M, nv, n * nv, nv, 1, -1, sv, 0.0);
  add_packed_block(P, M, first_vir, nv);
}

}  // namespace

void corr_mp2_pair_kernel_restricted(double* E_same, double* E_opposite, double* density, double* lagrangian,
                                     double* block, const double* C, const double* e, int32_t i, int32_t nc,
                                     int32_t no, int32_t N) {
  const int64_t n = no, NN = int64_t{N} * N, nv = N - nc - no, vv = nv * nv;
  const double* Cocc = C + int64_t{nc} * N;
  const double* Cv = C + (int64_t{nc} + no) * N;
  const double* eo = e + nc;
  const double* ev = e + nc + no;
  double* Yocc = lagrangian + int64_t{nc} * N;
  double* Yv = lagrangian + (int64_t{nc} + no) * N;
  KernelWork w = take_work(n, n, nv, N);
  half_integrals(block, Cocc, n, N, w.X, w.tmp);
  double S = 0, O = 0;
  for (int64_t j = 0; j < n; ++j) {
    double* Xj = w.X + j * NN;
    double* t = w.T + j * vv;
    double* u = w.U + j * vv;
    mul(Cv, Xj, w.H, nv, N, N, -1, -1, 1.0, 0.0);   // H(a, mu) = (mu j|a i)
    mul(w.H, Cv, w.K, nv, N, nv, -1, 1, 1.0, 0.0);  // K(a, b) = (ia|jb)
    const double eij = eo[i] + eo[j];
    for (int64_t a = 0; a < nv; ++a)
      for (int64_t b = 0; b < nv; ++b) {
        const double k = w.K[a * nv + b];
        const double tv = k / (eij - ev[a] - ev[b]);
        t[a * nv + b] = tv;
        O += 0.5 * tv * k;
      }
    S += antisymmetric_amplitudes(w.K, u, eij, ev, nv);
    // Virtual rows: Y += (u + 2t)^T H - u^T H', H'(b, mu) = (b j|mu i).
    mul(Cv, Xj, w.H2, nv, N, N, -1, 1, 1.0, 0.0);
    for (int64_t x = 0; x < vv; ++x) w.Q[x] = u[x] + 2.0 * t[x];
    mul(w.Q, w.H, Yv, nv, nv, N, 1, -1, 1.0, 1.0);
    mul(u, w.H2, Yv, nv, nv, N, 1, -1, -1.0, 1.0);
    // G_j = Cv^T (t + u) Cv.
    for (int64_t x = 0; x < vv; ++x) w.Q[x] = u[x] + t[x];
    mul(w.Q, Cv, w.H, nv, nv, N, -1, -1, 1.0, 0.0);
    mul(Cv, w.H, Xj, N, nv, N, 1, -1, 1.0, 0.0);
  }
  *E_same += S;
  *E_opposite += O;
  add_density_blocks(density, w.U, n, nv, nc, nc + no, -0.5, 0.5, w.M);
  add_density_blocks(density, w.T, n, nv, nc, nc + no, -1.0, 1.0, w.M);
  lam_major(w.X, w.tmp, n, N);
  const BackSet set = {w.tmp, Cocc, Yocc, n};
  finish_block(block, &set, 1, N, w.M);
  mem_release(w.X);
}

void corr_mp2_pair_kernel_unrestricted(double* E_same, double* E_opposite, double* density_own,
                                       double* density_other, double* lagrangian_own, double* lagrangian_other,
                                       double* block, const double* C_own, const double* C_other,
                                       const double* e_own, const double* e_other, int32_t i, int32_t nc,
                                       int32_t n_own, int32_t n_other, int32_t N) {
  const int64_t NN = int64_t{N} * N, ns = n_own, nt = n_other;
  const int64_t nvs = N - nc - ns, nvt = N - nc - nt, nvm = std::max(nvs, nvt);
  const double* Cos = C_own + int64_t{nc} * N;
  const double* Cvs = C_own + (nc + ns) * int64_t{N};
  const double* Cot = C_other + int64_t{nc} * N;
  const double* Cvt = C_other + (nc + nt) * int64_t{N};
  const double* eos = e_own + nc;
  const double* evs = e_own + nc + ns;
  const double* eot = e_other + nc;
  const double* evt = e_other + nc + nt;
  KernelWork w = take_work(ns + nt, std::max(ns, nt), nvm, N);
  half_integrals(block, Cos, ns, N, w.X, w.tmp);
  half_integrals(block, Cot, nt, N, w.X + ns * NN, w.tmp);
  double S = 0, O = 0;

  // Same-spin pairs.
  const int64_t vs = nvs * nvs;
  for (int64_t j = 0; j < ns; ++j) {
    double* Xj = w.X + j * NN;
    double* u = w.U + j * vs;
    mul(Cvs, Xj, w.H, nvs, N, N, -1, -1, 1.0, 0.0);
    mul(w.H, Cvs, w.K, nvs, N, nvs, -1, 1, 1.0, 0.0);
    const double eij = eos[i] + eos[j];
    S += antisymmetric_amplitudes(w.K, u, eij, evs, nvs);
    double* Yv = lagrangian_own + (nc + ns) * int64_t{N};
    mul(Cvs, Xj, w.H2, nvs, N, N, -1, 1, 1.0, 0.0);
    mul(u, w.H, Yv, nvs, nvs, N, 1, -1, 1.0, 1.0);
    mul(u, w.H2, Yv, nvs, nvs, N, 1, -1, -1.0, 1.0);
    mul(u, Cvs, w.H, nvs, nvs, N, -1, -1, 1.0, 0.0);
    mul(Cvs, w.H, Xj, N, nvs, N, 1, -1, 1.0, 0.0);
  }
  add_density_blocks(density_own, w.U, ns, nvs, nc, nc + ns, -0.5, 0.5, w.M);

  // Opposite-spin pairs: a of the own spin (with i), b of the other (with j).
  const int64_t st = nvs * nvt;
  for (int64_t j = 0; j < nt; ++j) {
    double* Xj = w.X + (ns + j) * NN;
    double* t = w.T + j * st;
    mul(Cvs, Xj, w.H, nvs, N, N, -1, -1, 1.0, 0.0);
    mul(w.H, Cvt, w.K, nvs, N, nvt, -1, 1, 1.0, 0.0);
    const double eij = eos[i] + eot[j];
    for (int64_t a = 0; a < nvs; ++a)
      for (int64_t b = 0; b < nvt; ++b) {
        const double k = w.K[a * nvt + b];
        const double tv = k / (eij - evs[a] - evt[b]);
        t[a * nvt + b] = tv;
        O += 0.5 * tv * k;
      }
    double* Yv = lagrangian_other + (nc + nt) * int64_t{N};
    mul(t, w.H, Yv, nvt, nvs, N, 1, -1, 2.0, 1.0);
    mul(t, Cvt, w.H, nvs, nvt, N, -1, -1, 1.0, 0.0);
    mul(Cvs, w.H, Xj, N, nvs, N, 1, -1, 1.0, 0.0);
  }
  if (nt > 0 && nvs > 0 && nvt > 0) {
    mul(w.T, w.T, w.M, nt, st, nt, -1, 1, -1.0, 0.0);
    add_packed_block(density_other, w.M, nc, nt);
    // P(b, c) += sum over j, a of t_j(a, b) t_j(a, c): rows (j, a), columns b.
    mul(w.T, w.T, w.M, nvt, nt * nvs, nvt, 1, -1, 1.0, 0.0);
    add_packed_block(density_other, w.M, nc + nt, nvt);
  }
  *E_same += S;
  *E_opposite += O;

  lam_major(w.X, w.tmp, ns, N);
  lam_major(w.X + ns * NN, w.tmp + ns * NN, nt, N);
  const BackSet sets[2] = {{w.tmp, Cos, lagrangian_own + int64_t{nc} * N, ns},
                           {w.tmp + ns * NN, Cot, lagrangian_other + int64_t{nc} * N, nt}};
  finish_block(block, sets, 2, N, w.M);
  mem_release(w.X);
}

namespace {

struct SpinData {
  double *C, *e, *P, *Y;
};

SpinData load_spin(const char* orbitals, const char* energies, int64_t N) {
  SpinData s;
  s.C = mem_take(N * N);
  s.e = mem_take(N);
  s.P = mem_take(N * (N + 1) / 2);
  s.Y = mem_take(N * N);
  if (run_state.master) {
    rec_read(orbitals, 0, s.C, 8 * N * N);
    rec_read(energies, 0, s.e, 8 * N);
  }
  msg_transfer(s.C, static_cast<int32_t>(N * N), 2, 0, 'b');
  msg_transfer(s.e, static_cast<int32_t>(N), 2, 0, 'b');
  vec_fill(s.P, 0.0, N * (N + 1) / 2);
  vec_fill(s.Y, 0.0, N * N);
  return s;
}

void sum_and_write(SpinData& s, const char* density, const char* lagrangian, int64_t N) {
  const int64_t d = N * (N + 1) / 2;
  if (run_state.nodes > 1) {
    msg_transfer(s.P, static_cast<int32_t>(d), 2, 0, '+');
    msg_transfer(s.Y, static_cast<int32_t>(N * N), 2, 0, '+');
  }
  if (run_state.master) {
    rec_write(density, 0, s.P, 8 * d);
    rec_write(lagrangian, 0, s.Y, 8 * N * N);
  }
}

void sum_energies(double* v, int32_t n) {
  if (run_state.nodes > 1) msg_transfer(v, n, 2, 0, '+');
}

}  // namespace

void corr_mp2_energy_restricted(const char* R, const char* orbitals, const char* energies, const char* density,
                                const char* lagrangian, MP2Energies* E, int32_t nc, int32_t no, int32_t N) {
  const int64_t d = int64_t{N} * (N + 1) / 2, size = N * d;
  double* block = mem_take(std::max<int64_t>(size, 1));
  SpinData s = load_spin(orbitals, energies, N);
  double sums[2] = {0, 0};
  int64_t local = 0;
  for (int32_t i = run_state.node; i < no; i += run_state.nodes, ++local) {
    rec_read(R, 8 * local * size, block, 8 * size);
    corr_mp2_pair_kernel_restricted(&sums[0], &sums[1], s.P, s.Y, block, s.C, s.e, i, nc, no, N);
    vec_scale(block, 2.0, size);
    rec_write(R, 8 * local * size, block, 8 * size);
  }
  sum_energies(sums, 2);
  sum_and_write(s, density, lagrangian, N);
  if (run_state.master) *E = {2 * sums[0] + 2 * sums[1], sums[0], sums[0], 2 * sums[1]};
  mem_release(block);
}

void corr_mp2_energy_unrestricted(const char* Ra, const char* Rb, const char* Ca, const char* Cb, const char* ea,
                                  const char* eb, const char* density_a, const char* density_b,
                                  const char* lagrangian_a, const char* lagrangian_b, MP2Energies* E, int32_t nc,
                                  int32_t na, int32_t nb, int32_t N) {
  const int64_t d = int64_t{N} * (N + 1) / 2, size = N * d;
  double* block = mem_take(std::max<int64_t>(size, 1));
  SpinData a = load_spin(Ca, ea, N);
  SpinData b = load_spin(Cb, eb, N);
  double sums[4] = {0, 0, 0, 0};  // S_aa, O_1, S_bb, O_2
  int64_t local = 0;
  for (int32_t i = run_state.node; i < na; i += run_state.nodes, ++local) {
    rec_read(Ra, 8 * local * size, block, 8 * size);
    corr_mp2_pair_kernel_unrestricted(&sums[0], &sums[1], a.P, b.P, a.Y, b.Y, block, a.C, b.C, a.e, b.e, i, nc, na,
                                      nb, N);
    rec_write(Ra, 8 * local * size, block, 8 * size);
  }
  local = 0;
  for (int32_t i = run_state.node; i < nb; i += run_state.nodes, ++local) {
    rec_read(Rb, 8 * local * size, block, 8 * size);
    corr_mp2_pair_kernel_unrestricted(&sums[2], &sums[3], b.P, a.P, b.Y, a.Y, block, b.C, a.C, b.e, a.e, i, nc, nb,
                                      na, N);
    rec_write(Rb, 8 * local * size, block, 8 * size);
  }
  sum_energies(sums, 4);
  sum_and_write(a, density_a, lagrangian_a, N);
  sum_and_write(b, density_b, lagrangian_b, N);
  if (run_state.master) {
    const double O = sums[1] + sums[3];
    *E = {O + sums[2] + sums[0], sums[0], sums[2], O};
  }
  mem_release(block);
}

}  // namespace kelvane
