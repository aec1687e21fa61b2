// The Dirac-Coulomb Kohn-Sham SCF: the generalised eigenproblem of order 2N
// (large and small components) with DIIS on the two-electron matrices and
// the two-accuracy grid schedule.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "xc/functional.h"
#include "input/options.h"
#include "linalg/diis.h"
#include "linalg/eigen.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "relativistic/kohn_sham/dirac_ks.h"
#include "relativistic/kohn_sham/dirac_ks_support.h"
#include "runtime/runtime.h"
#include "scf/hf_scf.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

constexpr int32_t kHistory = 4;
const char* const kSections[] = {"Coulomb-type Integrals", "Grid Construction", "Numerical Integration",
                                 "Diagonalization", "Matrix Multiply", "SCF Equations"};

// The records of one spin.
struct SpinNames {
  const char *C, *e, *D, *F;
};
constexpr SpinNames kAlpha = {"Ca", "ea", "Da", "Fa"};
constexpr SpinNames kBeta = {"Cb", "eb", "Db", "Fb"};

// The master's working state of one spin: F C of the occupied orbitals of
// the last pass (large vectors, then small) and the DIIS histories of the
// two-electron matrices (slots of 2P) and of the residuals (slots of
// N(2N+1)). They live in the pool, not in records: records created during
// the passes would otherwise lie above them in the record stack.
struct SpinWork {
  std::vector<double> FC, Fhistory, Rhistory;
};

// The master's fixed matrices: metric blocks, their inverse square roots,
// the one-electron blocks and the coupling block, all full N x N.
struct Fixed {
  int32_t N = 0;
  int64_t P = 0;
  double c = 0;
  std::vector<double> SL, SS, XL, XS, HL, HS, B;  // SL, SS, HL, HS packed; the others full
};

// y = A x for a full row-major N x N matrix (transposed: y = A^T x).
void full_times(const std::vector<double>& A, const double* x, double* y, int32_t N, bool transposed) {
  vec_matrix_vector(A.data(), x, y, N, N, transposed ? 1 : -1, 1.0, 0.0);
}

void packed_times(const std::vector<double>& A, const double* x, double* y, int32_t N) {
  vec_matrix_vector(A.data(), x, y, N, N, 0, 1.0, 0.0);
}

// The occupied orbitals of a spin: nocc large vectors, then nocc small.
std::vector<double> read_occupied(const char* name, int32_t N, int32_t nocc) {
  std::vector<double> C(static_cast<size_t>(2) * nocc * N);
  scf_read_doubles(name, 0, C.data(), static_cast<int64_t>(nocc) * N);
  scf_read_doubles(name, static_cast<int64_t>(N) * N, C.data() + static_cast<size_t>(nocc) * N,
                   static_cast<int64_t>(nocc) * N);
  return C;
}

void write_occupied(const char* name, const std::vector<double>& C, int32_t N, int32_t nocc) {
  scf_write_doubles(name, 0, C.data(), static_cast<int64_t>(nocc) * N);
  scf_write_doubles(name, static_cast<int64_t>(N) * N, C.data() + static_cast<size_t>(nocc) * N,
                    static_cast<int64_t>(nocc) * N);
}

// Packed sum over the orbitals of x_k x_k^T (the vectors at stride N).
void add_density(double* D, const double* x, int32_t N, int32_t count, double factor) {
  for (int32_t k = 0; k < count; ++k) {
    const double* v = x + static_cast<size_t>(k) * N;
    for (int32_t i = 0, at = 0; i < N; ++i)
      for (int32_t j = 0; j <= i; ++j, ++at) D[at] += factor * v[i] * v[j];
  }
}

// Step 5 of the start: the occupied orbitals orthonormal in the metric of
// both blocks. Every node calls it.
void orthonormalize_start(const Fixed& f, const char* name, int32_t nocc) {
  const int32_t N = f.N;
  std::vector<double> C, M;
  if (run_state.master) {
    C = read_occupied(name, N, nocc);
    M.assign(static_cast<size_t>(dc_packed(nocc)), 0.0);
    std::vector<double> sl(N), ss(N);
    for (int32_t k = 0; k < nocc; ++k) {
      packed_times(f.SL, C.data() + static_cast<size_t>(k) * N, sl.data(), N);
      packed_times(f.SS, C.data() + static_cast<size_t>(nocc + k) * N, ss.data(), N);
      for (int32_t l = 0; l <= k; ++l)
        M[dc_packed(k) + l] = vec_dot(C.data() + static_cast<size_t>(l) * N, sl.data(), N) +
                              vec_dot(C.data() + static_cast<size_t>(nocc + l) * N, ss.data(), N);
    }
  }
  dc_inverse_square_root(run_state.master ? M.data() : nullptr, nocc,
                         "the overlap of the starting orbitals");
  if (!run_state.master) return;
  const std::vector<double> X = dc_unpack(M.data(), nocc);
  std::vector<double> out(C.size(), 0.0);
  for (int32_t half = 0; half < 2; ++half)
    for (int32_t k = 0; k < nocc; ++k)
      for (int32_t l = 0; l < nocc; ++l)
        vec_axpy(out.data() + static_cast<size_t>(half * nocc + k) * N,
                 C.data() + static_cast<size_t>(half * nocc + l) * N, X[static_cast<size_t>(l) * nocc + k], N);
  write_occupied(name, out, N, nocc);
}

// The energy sums of one pass.
struct PassSums {
  double q1 = 0, ev = 0, e1 = 0;
};

// Step 5 of a pass for one spin (master): energy sums, F C, the slot of the
// two-electron matrix and of the residual.
void spin_pass(const Fixed& f, const SpinNames& x, SpinWork& work, int32_t nocc, int32_t slot, PassSums& sums) {
  const int32_t N = f.N;
  const int64_t P = f.P, rsize = static_cast<int64_t>(N) * (2 * N + 1);
  const std::vector<double> C = read_occupied(x.C, N, nocc);
  const std::vector<double> G = dc_read(x.F, 0, 2 * P);
  vec_copy(work.Fhistory.data() + slot * 2 * P, G.data(), 2 * P);
  const std::vector<double> GL(G.begin(), G.begin() + P), GS(G.begin() + P, G.end());
  std::vector<double> FC(C.size()), SCo(C.size()), FCo(C.size());
  std::vector<double> t(N);
  for (int32_t k = 0; k < nocc; ++k) {
    const double* cl = C.data() + static_cast<size_t>(k) * N;
    const double* cs = C.data() + static_cast<size_t>(nocc + k) * N;
    double* fl = FC.data() + static_cast<size_t>(k) * N;
    double* fs = FC.data() + static_cast<size_t>(nocc + k) * N;
    packed_times(f.SS, cs, t.data(), N);
    sums.q1 += vec_dot(cs, t.data(), N);
    full_times(f.XS, t.data(), SCo.data() + static_cast<size_t>(nocc + k) * N, N, false);
    packed_times(f.SL, cl, t.data(), N);
    full_times(f.XL, t.data(), SCo.data() + static_cast<size_t>(k) * N, N, false);
    packed_times(f.HL, cl, fl, N);
    packed_times(f.HS, cs, fs, N);
    sums.ev += vec_dot(cl, fl, N) + vec_dot(cs, fs, N);
    full_times(f.B, cs, t.data(), N, true);
    vec_axpy(fl, t.data(), 1.0, N);
    full_times(f.B, cl, t.data(), N, false);
    vec_axpy(fs, t.data(), 1.0, N);
    sums.e1 += vec_dot(cl, fl, N) + vec_dot(cs, fs, N);
    packed_times(GL, cl, t.data(), N);
    vec_axpy(fl, t.data(), 1.0, N);
    packed_times(GS, cs, t.data(), N);
    vec_axpy(fs, t.data(), 1.0, N);
    full_times(f.XL, fl, FCo.data() + static_cast<size_t>(k) * N, N, false);
    full_times(f.XS, fs, FCo.data() + static_cast<size_t>(nocc + k) * N, N, false);
  }
  // R = SC' FC'^T - FC' SC'^T by blocks: LL and SS lower triangles, then LS
  // column after column.
  std::vector<double> R(static_cast<size_t>(rsize), 0.0);
  for (int32_t k = 0; k < nocc; ++k)
    for (int32_t half = 0; half < 2; ++half) {
      const double* s = SCo.data() + static_cast<size_t>(half * nocc + k) * N;
      const double* g = FCo.data() + static_cast<size_t>(half * nocc + k) * N;
      double* r = R.data() + half * P;
      for (int32_t i = 0, at = 0; i < N; ++i, ++at)
        for (int32_t j = 0; j < i; ++j, ++at) r[at] += s[i] * g[j] - g[i] * s[j];
    }
  double* rls = R.data() + 2 * P;
  for (int32_t k = 0; k < nocc; ++k) {
    const double* sl = SCo.data() + static_cast<size_t>(k) * N;
    const double* gl = FCo.data() + static_cast<size_t>(k) * N;
    const double* ss = SCo.data() + static_cast<size_t>(nocc + k) * N;
    const double* gs = FCo.data() + static_cast<size_t>(nocc + k) * N;
    for (int32_t v = 0; v < N; ++v)
      for (int32_t u = 0; u < N; ++u) rls[static_cast<size_t>(v) * N + u] += sl[u] * gs[v] - gl[u] * ss[v];
  }
  vec_copy(work.Rhistory.data() + slot * rsize, R.data(), rsize);
  work.FC = std::move(FC);
}

}  // namespace

bool dc_inverse_square_root_local(double* A, int32_t n, double* lowest) {
  if (n == 0) return true;
  std::vector<double> V(static_cast<size_t>(n) * n), e(n);
  la_eigen_symmetric(A, V.data(), e.data(), n);
  *lowest = e[0];
  if (!(e[0] > 1e-14 * std::max(std::fabs(e[0]), std::fabs(e[n - 1])))) return false;
  for (int32_t i = 0; i < n; ++i) vec_scale(V.data() + static_cast<size_t>(i) * n, std::pow(e[i], -0.25), n);
  for (int32_t i = 0, at = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j, ++at) {
      double sum = 0;
      for (int32_t k = 0; k < n; ++k) sum += V[static_cast<size_t>(k) * n + i] * V[static_cast<size_t>(k) * n + j];
      A[at] = sum;
    }
  return true;
}

namespace {

// The orthonormalised Fock blocks of one spin: FL (large), FSt (small,
// without its shift: the small block is FSt - 2 c^2), FSL (row small), all
// full N x N.
struct OrthonormalFock {
  std::vector<double> FL, FSt, FSL;
};

// The electronic solutions refined in place: vectors (N of 2N doubles,
// large part then small part) and energies e. The small block lies near
// -2 c^2, so the solver's rounding, relative to that size, leaves the small
// parts of the electronic solutions inaccurate. Each round recomputes the
// small part of every vector from its large part at its energy,
// v_S = (e - F_SS)^-1 F_SL v_L, in the eigenbasis of FSt (where the shift is
// exact), and diagonalises the matrix in the span of the new vectors.
void refine_electronic_solutions(const OrthonormalFock& F, std::vector<double>& v, std::vector<double>& e, int32_t N,
                                 double c) {
  const int32_t N2 = 2 * N;
  const double shift = 2 * c * c;
  std::vector<double> A(static_cast<size_t>(dc_packed(N))), W(static_cast<size_t>(N) * N), mu(N);
  dc_pack(A.data(), F.FSt, N);
  la_eigen_symmetric(A.data(), W.data(), mu.data(), N);
  std::vector<double> w(N), y(N), Fv(static_cast<size_t>(N) * N2), M(static_cast<size_t>(dc_packed(N))),
      O(static_cast<size_t>(dc_packed(N))), U(static_cast<size_t>(N) * N), t(N);
  for (int32_t round = 0; round < 3; ++round) {
    for (int32_t k = 0; k < N; ++k) {
      double* vl = v.data() + static_cast<size_t>(k) * N2;
      double* vs = vl + N;
      full_times(F.FSL, vl, w.data(), N, false);
      for (int32_t i = 0; i < N; ++i)
        y[i] = vec_dot(W.data() + static_cast<size_t>(i) * N, w.data(), N) / (e[k] + shift - mu[i]);
      vec_matrix_vector(W.data(), y.data(), vs, N, N, 1, 1.0, 0.0);
      double* fl = Fv.data() + static_cast<size_t>(k) * N2;
      double* fs = fl + N;
      full_times(F.FL, vl, fl, N, false);
      full_times(F.FSL, vs, t.data(), N, true);
      vec_axpy(fl, t.data(), 1.0, N);
      full_times(F.FSt, vs, fs, N, false);
      vec_axpy(fs, vs, -shift, N);
      vec_axpy(fs, w.data(), 1.0, N);
    }
    for (int32_t k = 0; k < N; ++k)
      for (int32_t l = 0; l <= k; ++l) {
        const double* vk = v.data() + static_cast<size_t>(k) * N2;
        const double* vl = v.data() + static_cast<size_t>(l) * N2;
        M[dc_packed(k) + l] = 0.5 * (vec_dot(vk, Fv.data() + static_cast<size_t>(l) * N2, N2) +
                                     vec_dot(vl, Fv.data() + static_cast<size_t>(k) * N2, N2));
        O[dc_packed(k) + l] = vec_dot(vk, vl, N2);
      }
    double lowest = 0;
    if (!dc_inverse_square_root_local(O.data(), N, &lowest)) return;  // keep the solver's vectors
    const std::vector<double> X = dc_unpack(O.data(), N);
    const std::vector<double> XMX = dc_multiply(dc_multiply(X, dc_unpack(M.data(), N), N, N, N), X, N, N, N);
    dc_pack(M.data(), XMX, N);
    la_eigen_symmetric(M.data(), U.data(), e.data(), N);
    // new vector k = sum over l of (X u_k)_l v_l
    const std::vector<double> T = dc_multiply(U, X, N, N, N);
    v = dc_multiply(T, v, N, N, N2);
  }
}

}  // namespace

void dc_dirac_solutions(const std::vector<double>& FL, const std::vector<double>& FSt, const std::vector<double>& FSL,
                        double c, int32_t N, std::vector<double>& V, std::vector<double>& e) {
  const int32_t N2 = 2 * N;
  const double shift = 2 * c * c;
  std::vector<double> A(static_cast<size_t>(dc_packed(N2)));
  V.assign(static_cast<size_t>(N2) * N2, 0.0);
  e.assign(N2, 0.0);
  for (int32_t i = 0; i < N2; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      double value;
      if (i < N) value = FL[static_cast<size_t>(i) * N + j];
      else if (j >= N) value = FSt[static_cast<size_t>(i - N) * N + (j - N)] - (i == j ? shift : 0.0);
      else value = FSL[static_cast<size_t>(i - N) * N + j];
      A[dc_packed(i) + j] = value;
    }
  la_eigen_symmetric(A.data(), V.data(), e.data(), N2);
  std::vector<double> upper(V.begin() + static_cast<size_t>(N) * N2, V.end()), eu(e.begin() + N, e.end());
  refine_electronic_solutions({FL, FSt, FSL}, upper, eu, N, c);
  std::copy(upper.begin(), upper.end(), V.begin() + static_cast<size_t>(N) * N2);
  std::copy(eu.begin(), eu.end(), e.begin() + N);
}

namespace {

// Step 12 for one spin (master): the orthonormalised Fock matrix of order
// 2N, its upper N solutions, "ea" and "Ca".
void diagonalize(const Fixed& f, const SpinNames& x) {
  const int32_t N = f.N, N2 = 2 * N;
  const int64_t P = f.P;
  const std::vector<double> G = dc_read(x.F, 0, 2 * P);
  std::vector<double> hl(f.HL), hs(f.HS);
  vec_axpy(hl.data(), G.data(), 1.0, P);
  vec_axpy(hs.data(), G.data() + P, 1.0, P);
  vec_axpy(hs.data(), f.SS.data(), 2 * f.c * f.c, P);
  OrthonormalFock F;
  F.FL = dc_multiply(dc_multiply(f.XL, dc_unpack(hl.data(), N), N, N, N), f.XL, N, N, N);
  F.FSt = dc_multiply(dc_multiply(f.XS, dc_unpack(hs.data(), N), N, N, N), f.XS, N, N, N);
  F.FSL = dc_multiply(dc_multiply(f.XS, f.B, N, N, N), f.XL, N, N, N);
  std::vector<double> V, e;
  dc_dirac_solutions(F.FL, F.FSt, F.FSL, f.c, N, V, e);
  const std::vector<double> upper(V.begin() + static_cast<size_t>(N) * N2, V.end()), eu(e.begin() + N, e.end());
  std::vector<double> C(static_cast<size_t>(2) * N * N);
  for (int32_t k = 0; k < N; ++k) {
    const double* v = upper.data() + static_cast<size_t>(k) * N2;
    full_times(f.XL, v, C.data() + static_cast<size_t>(k) * N, N, false);
    full_times(f.XS, v + N, C.data() + static_cast<size_t>(N + k) * N, N, false);
  }
  write_occupied(x.C, C, N, N);
  scf_write_doubles(x.e, 0, eu.data(), N);
}

// The final densities "D" and "W" (master).
void final_densities(const Fixed& f, const SpinWork* work, int32_t na, int32_t nb, bool closed) {
  const int32_t N = f.N;
  const int64_t P = f.P;
  std::vector<double> D(static_cast<size_t>(2 * P + static_cast<int64_t>(N) * N), 0.0);
  std::vector<double> W(static_cast<size_t>(2 * P), 0.0);
  const double factor = closed ? 2.0 : 1.0;
  for (int32_t spin = 0; spin < (closed ? 1 : 2); ++spin) {
    const SpinNames& x = spin == 0 ? kAlpha : kBeta;
    const int32_t nocc = spin == 0 ? na : nb;
    if (nocc == 0) continue;
    const std::vector<double> C = read_occupied(x.C, N, nocc);
    const std::vector<double>& FC = work[spin].FC;
    const double* CL = C.data();
    const double* CS = C.data() + static_cast<size_t>(nocc) * N;
    add_density(D.data(), CL, N, nocc, factor);
    add_density(D.data() + P, CS, N, nocc, factor);
    double* dsl = D.data() + 2 * P;
    for (int32_t k = 0; k < nocc; ++k)
      for (int32_t s = 0; s < N; ++s)
        vec_axpy(dsl + static_cast<size_t>(s) * N, CL + static_cast<size_t>(k) * N,
                 factor * CS[static_cast<size_t>(k) * N + s], N);
    // The Lagrangian E = C_L^T FC_L + C_S^T FC_S, symmetrised.
    std::vector<double> E(static_cast<size_t>(nocc) * nocc);
    for (int32_t k = 0; k < nocc; ++k)
      for (int32_t l = 0; l < nocc; ++l)
        E[static_cast<size_t>(k) * nocc + l] =
            vec_dot(CL + static_cast<size_t>(k) * N, FC.data() + static_cast<size_t>(l) * N, N) +
            vec_dot(CS + static_cast<size_t>(k) * N, FC.data() + static_cast<size_t>(nocc + l) * N, N);
    for (int32_t half = 0; half < 2; ++half) {
      const double* X = half == 0 ? CL : CS;
      double* w = W.data() + half * P;
      for (int32_t k = 0; k < nocc; ++k)
        for (int32_t l = 0; l < nocc; ++l) {
          const double e = -0.5 * factor * (E[static_cast<size_t>(k) * nocc + l] + E[static_cast<size_t>(l) * nocc + k]);
          const double* a = X + static_cast<size_t>(k) * N;
          const double* b = X + static_cast<size_t>(l) * N;
          for (int32_t i = 0, at = 0; i < N; ++i)
            for (int32_t j = 0; j <= i; ++j, ++at) w[at] += e * a[i] * b[j];
        }
    }
  }
  vec_axpy(W.data() + P, D.data() + P, -2.0 * f.c * f.c, P);
  scf_write_doubles("D", 0, D.data(), static_cast<int64_t>(D.size()));
  scf_write_doubles("W", 0, W.data(), 2 * P);
}

}  // namespace

void dc_inverse_square_root(double* A, int32_t n, const char* what) {
  double bad[2] = {0, 0};
  if (run_state.master && !dc_inverse_square_root_local(A, n, &bad[1])) bad[0] = 1;
  msg_transfer(bad, 2, 2, 0, 'b');
  if (bad[0] != 0)
    run_fatal_stop_printf("\n Dirac-Coulomb Kohn-Sham: %s is not positive definite (lowest eigenvalue %.3e); "
                          "the basis is linearly dependent\n", what, bad[1]);
}

void dc_ks_scf(const ScfData& data, const FunctionalDescriptor& functional) {
  const bool master = run_state.master != 0;
  const bool closed = data.restricted != 0 && data.na == data.nb;
  const int32_t N = data.nbasis, na = data.na, nb = data.nb, cap = data.iterations[0];
  const double conv = data.convergence[0];
  if (cap < 1)
    run_fatal_stop_printf("\n Dirac-Coulomb Kohn-Sham: the iteration limit is %d; at least one iteration is "
                          "needed to form an energy ($scf iterations=...)\n", cap);
  for (const char* s : kSections) tim_section(s, '0');
  tim_section("SCF Equations", '-');

  Fixed f;
  f.N = N;
  f.P = dc_packed(N);
  const int64_t P = f.P, rsize = static_cast<int64_t>(N) * (2 * N + 1);
  int32_t grid_adapt = 0, fine = 0, rebuild = 0;
  if (master) {
    f.c = dc_read_double("a137");
    grid_adapt = dc_read_int("grid_adapt");
    const double g0 = rec_exists("scf_Gmax") ? dc_read_double("scf_Gmax") : 1.0;
    rebuild = grid_adapt;
    fine = g0 < 0.1 ? 1 : 0;
    dc_write_int("scf_iter", -1);
  }
  msg_transfer(&rebuild, 1, 1, 0, 'b');
  dc_ks_build(data, functional, rebuild, -1);

  // The working state and the inverse square roots of the metric blocks.
  std::vector<double> XL, XS, RR(10, 0.0);
  SpinWork work[2];
  if (master) {
    for (int32_t spin = 0; spin < (closed ? 1 : 2); ++spin) {
      work[spin].Fhistory.assign(static_cast<size_t>(kHistory * 2 * P), 0.0);
      work[spin].Rhistory.assign(static_cast<size_t>(kHistory * rsize), 0.0);
    }
    f.SL = dc_read("S", 0, P);
    f.SS = dc_read("S", P, P);
    XL = f.SL;
    XS = f.SS;
  }
  dc_inverse_square_root(master ? XL.data() : nullptr, N, "the overlap of the large components");
  dc_inverse_square_root(master ? XS.data() : nullptr, N, "the metric of the small components");
  if (master) {
    f.XL = dc_unpack(XL.data(), N);
    f.XS = dc_unpack(XS.data(), N);
    f.HL = dc_read("H0", 0, P);
    f.HS = dc_read("H0", P, P);
    f.B = dc_read("H0", 2 * P, static_cast<int64_t>(N) * N);
  }
  if (na > 0) orthonormalize_start(f, "Ca", na);
  if (!closed && nb > 0) orthonormalize_start(f, "Cb", nb);
  if (master) {
    std::printf("\n it.       energy       energy change    gradient     time\n");
    std::fflush(stdout);
  }

  int32_t count = 0, slot = -1, converged = 0;
  double previous = 0;
  for (int32_t i = 0;; ++i) {
    if (master) {
      dc_write_int("scf_iter", i);
      dc_write_int("grid_fine", fine);
    }
    msg_transfer(&fine, 1, 1, 0, 'b');
    if (master) {
      for (int32_t spin = 0; spin < (closed ? 1 : 2); ++spin) {
        const SpinNames& x = spin == 0 ? kAlpha : kBeta;
        const int32_t nocc = spin == 0 ? na : nb;
        std::vector<double> D(static_cast<size_t>(2 * P), 0.0);
        if (nocc > 0) {
          const std::vector<double> C = read_occupied(x.C, N, nocc);
          add_density(D.data(), C.data(), N, nocc, 1.0);
          add_density(D.data() + P, C.data() + static_cast<size_t>(nocc) * N, N, nocc, 1.0);
        }
        scf_write_doubles(x.D, 0, D.data(), 2 * P);
      }
    }
    msg_transfer(&rebuild, 1, 1, 0, 'b');
    dc_ks_build(data, functional, rebuild, i);

    double gmax = 0;
    int32_t stop = 0;
    // Timers are collective: the master's algebra (sums, residuals, DIIS
    // and the eigenproblems) is timed as one section on every node.
    const double seconds = tim_section("SCF Equations", 't');
    tim_section("Diagonalization", '-');
    if (master) {
      count = std::min(count + 1, kHistory);
      slot = (slot + 1) % kHistory;
      if (rebuild != 0) {
        slot = 0;
        count = 1;
      }
      PassSums sums;
      spin_pass(f, kAlpha, work[0], na, slot, sums);
      if (!closed) spin_pass(f, kBeta, work[1], nb, slot, sums);
      if (closed) {
        sums.q1 *= 2;
        sums.ev *= 2;
        sums.e1 *= 2;
      }
      const double ev = 2 * f.c * f.c * sums.q1 + sums.ev;
      const double et = sums.e1 - ev;
      const double escf = ev + et + dc_read_double("EJ") + dc_read_double("Ex") + dc_read_double("Ec") +
                          dc_read_double("Enn");
      const double change = i == 0 ? 0.0 : escf - previous;
      previous = escf;
      dc_write_double("Q1", sums.q1);
      dc_write_double("ET", et);
      dc_write_double("Ev", ev);
      dc_write_double("ESCF", escf);
      dc_write_double("Energy", escf);

      // The residuals of this slot and the DIIS row.
      for (int32_t spin = 0; spin < (closed ? 1 : 2); ++spin)
        for (int64_t k = 0; k < rsize; ++k)
          gmax = std::max(gmax, std::fabs(work[spin].Rhistory[slot * rsize + k]));
      for (int32_t j = 0; j < count; ++j) {
        double b = 0;
        for (int32_t spin = 0; spin < (closed ? 1 : 2); ++spin)
          b += vec_dot(work[spin].Rhistory.data() + slot * rsize, work[spin].Rhistory.data() + j * rsize, rsize);
        RR[dc_packed(std::max(slot, j)) + std::min(slot, j)] = b;
      }
      dc_write_double("scf_Gmax", gmax);
      std::vector<double> w(kHistory, 0.0);
      la_diis_coefficients(RR.data(), w.data(), count);
      std::printf(" %3d%18.10lf%15.10lf%13.8lf%9.1lf\n", i, escf, change, gmax, seconds);
      std::fflush(stdout);
      if (gmax < conv && fine != 0) {
        std::puts(" converged!");
        stop = converged = 1;
      } else if (i + 1 == cap) {
        std::printf(" no convergence!\n");
        stop = 1;
      }
      if (stop == 0) {
        for (int32_t spin = 0; spin < (closed ? 1 : 2); ++spin) {
          const SpinNames& x = spin == 0 ? kAlpha : kBeta;
          std::vector<double> F(static_cast<size_t>(2 * P), 0.0);
          for (int32_t j = 0; j < count; ++j)
            vec_axpy(F.data(), work[spin].Fhistory.data() + j * 2 * P, w[j], 2 * P);
          scf_write_doubles(x.F, 0, F.data(), 2 * P);
          diagonalize(f, x);
        }
        if (fine != 0) {
          rebuild = 0;
        } else if (conv > gmax * gmax || cap == i + 2) {
          fine = 1;
          rebuild = grid_adapt;
        } else {
          rebuild = 0;
        }
      }
    }
    tim_section("Diagonalization", '+');
    msg_transfer(&stop, 1, 1, 0, 'b');
    if (stop != 0) break;
  }

  if (master) final_densities(f, work, na, nb, closed);
  tim_section("SCF Equations", '+');
  for (const char* s : kSections) tim_section(s, 'r');
  msg_transfer(&converged, 1, 1, 0, 'b');
  scf_stop_unless_converged(converged != 0, conv, cap);
}

}  // namespace kelvane
