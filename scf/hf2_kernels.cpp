// The orbital space of HF2 (block-orthonormal basis, starting density,
// Fock-times-orbital rows, energy-weighted density) and the restricted
// open-shell kernels over its valence rotations.
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/eigen.h"
#include "runtime/runtime.h"
#include "scf/hf2.h"
#include "scf/hf2_dense.h"
#include "scf/scf_records.h"

namespace kelvane {

using hf2_dense::gemm;
using hf2_dense::Mat;
using hf2_dense::product;

namespace {

// Smallest overlap eigenvalue of a block of functions that still counts as
// linearly independent.
constexpr double kDependentOverlap = 1e-10;

// T = V diag(e^(-1/2)) V^T of a symmetric positive definite m x m matrix;
// stops the run, naming the block, when an eigenvalue is not above the
// dependence threshold.
Mat inverse_square_root(const Mat& a, int32_t m, const char* block) {
  // The eigenvectors come back as rows of v. Testing e[0] alone relies on ascending eigenvalues,
  // and it also keeps the square roots below real and nonzero.
  Mat p = hf2_dense::pack(a, m), v(static_cast<size_t>(m) * m), e(m);
  la_eigen_symmetric(p.data(), v.data(), e.data(), m);
  if (e[0] <= kDependentOverlap)
    run_fatal_stop_printf("\n HF2: the %s functions are linearly dependent (overlap eigenvalue %.3e)\n", block,
                          e[0]);
  Mat w = v;
  for (int32_t k = 0; k < m; ++k)
    for (int32_t j = 0; j < m; ++j) w[static_cast<size_t>(k) * m + j] /= std::sqrt(e[k]);
  // With row k of w equal to v_k / sqrt(e_k), this product is the sum over k of v_k v_k^T /
  // sqrt(e_k), which is symmetric.
  return product(v, true, w, false, m, m, m);
}

// Index helpers of the valence classes d, s, u and the rotation blocks.
struct Valence {
  // Orbital positions count from the first valence orbital, so the core offset nc is added by
  // whoever reads records. The three rotation blocks follow each other without gaps. For nd = 2,
  // ns = 1, nu = 3: ds(1,0) = 1, du(1,2) = 2 + 3 + 2 = 7 and su(0,0) = 2 + 6 = 8.
  int32_t nd, ns, nu;
  int32_t nv() const { return nd + ns + nu; }
  int32_t s(int32_t t) const { return nd + t; }
  int32_t u(int32_t a) const { return nd + ns + a; }
  int64_t ds(int32_t i, int32_t t) const { return static_cast<int64_t>(i) * ns + t; }
  int64_t du(int32_t i, int32_t a) const { return static_cast<int64_t>(nd) * ns + static_cast<int64_t>(i) * nu + a; }
  int64_t su(int32_t t, int32_t a) const {
    return static_cast<int64_t>(nd) * ns + static_cast<int64_t>(nd) * nu + static_cast<int64_t>(t) * nu + a;
  }
  // One row past the last s orbital is the end of the vector: su(1,0) = 11 in the case nd = 2, ns
  // = 1, nu = 3, which equals 2 + 6 + 3.
  int64_t count() const { return su(ns, 0); }
};

// Matrix elements c_p M c_q of a packed record over the nv valence orbitals.
Mat valence_elements(const char* matrix, const char* orbitals, int32_t n, int32_t nc, int32_t nv) {
  // Reading starts at row nc, so index 0 of the result is the first valence orbital and the core
  // does not appear.
  const Mat C = hf2_dense::read_rows(orbitals, n, nc, nv);
  return hf2_dense::elements(C, hf2_dense::read_packed(matrix, n), C, nv, nv, n);
}

auto element_reader(int32_t nv) {
  return [nv](const Mat& M, int32_t p, int32_t q) { return M[static_cast<size_t>(p) * nv + q]; };
}

Mat read_rotation(const char* name, const Valence& v) {
  Mat x(v.count());
  scf_read_doubles(name, 0, x.data(), v.count());
  return x;
}

}  // namespace

// ------------------------------------------------------------ orbital space

void scf_block_orthonormal_basis(const char* out, const char* overlap, const char* classes, int32_t nc,
                                 int32_t no, int32_t n) {
  if (!run_state.master) return;
  // The list holds 0-based function indices grouped by class: nc core functions, then no minimal
  // valence ones, then the rest. The loop walks it with the offset done.
  std::vector<int32_t> list(n);
  rec_read(classes, 0, list.data(), 4 * static_cast<int64_t>(n));
  const Mat S = hf2_dense::read_packed(overlap, n);
  Mat C(static_cast<size_t>(n) * n, 0.0);
  const int32_t sizes[3] = {nc, no, n - nc - no};
  const char* names[3] = {"core", "minimal valence", "outer"};
  int32_t done = 0;
  // The block order matters: a finished block is not changed by later ones, so core orbitals
  // contain core functions alone, while outer orbitals carry whatever the projection mixes in.
  for (int32_t b = 0; b < 3; ++b) {
    const int32_t m = sizes[b];
    if (m <= 0) continue;
    // the block's functions with the orbitals so far projected out
    Mat V(static_cast<size_t>(m) * n, 0.0);
    // Each row starts as the unit vector of one basis function.
    for (int32_t j = 0; j < m; ++j) V[static_cast<size_t>(j) * n + list[done + j]] = 1.0;
    if (done > 0) {
      const Mat SC = product(C, false, S, false, done, n, n);  // rows S c_p
      // O_jp is the overlap of function j with finished orbital p. As j is a unit vector, it is
      // simply one element of S c_p.
      Mat O(static_cast<size_t>(m) * done);
      for (int32_t j = 0; j < m; ++j)
        for (int32_t p = 0; p < done; ++p) O[static_cast<size_t>(j) * done + p] = SC[static_cast<size_t>(p) * n + list[done + j]];
      // Subtracting O C removes the earlier orbitals in one step, which is exact because those
      // rows are already orthonormal in S.
      gemm(O.data(), false, C.data(), false, V.data(), m, done, n, -1.0, 1.0);
    }
    // The overlap is taken after the projection, so the dependence test also catches a function
    // that earlier blocks already span, not just dependence within the block.
    const Mat VS = product(V, false, S, false, m, n, n);
    const Mat T = inverse_square_root(product(VS, false, V, true, m, n, m), m, names[b]);
    // The new rows T V satisfy T (V S V^T) T = 1. They go directly behind the finished rows, and
    // beta 0 overwrites what was there.
    gemm(T.data(), false, V.data(), false, C.data() + static_cast<size_t>(done) * n, m, m, n, 1.0, 0.0);
    done += m;
  }
  std::printf(" Nc=%d No=%d Nv=%d\n", nc, no, n - nc - no);
  scf_write_doubles(out, 0, C.data(), static_cast<int64_t>(n) * n);
}

void scf_density_from_occupations(const char* out, const char* occupations, int32_t n) {
  if (!run_state.master) return;
  std::vector<double> occ(n), D(scf_packed_size(n), 0.0);
  scf_read_doubles(occupations, 0, occ.data(), n);
  // Element (k,k) of a packed lower triangle sits at k(k+1)/2 + k, so k = 2 is element 5. An
  // occupation of 2 gives 1 and an occupation of 1 gives 0.5.
  for (int64_t k = 0; k < n; ++k) D[k * (k + 1) / 2 + k] = 0.5 * occ[k];
  scf_write_doubles(out, 0, D.data(), static_cast<int64_t>(D.size()));
}

void scf_add_fock_times_orbitals(const char* fock, const char* orbitals, const char* y, double alpha, double beta,
                                 int32_t n, int32_t k) {
  if (!run_state.master || k <= 0) return;
  const Mat F = hf2_dense::read_packed(fock, n);
  const Mat C = hf2_dense::read_rows(orbitals, n, 0, k);
  Mat Y(static_cast<size_t>(k) * n, 0.0);
  // With beta 0 the record is not read, so it need not hold anything yet.
  if (beta != 0) Y = hf2_dense::read_rows(y, n, 0, k);
  // Row p of C F equals F c_p because F is symmetric.
  gemm(C.data(), false, F.data(), false, Y.data(), k, n, n, alpha, beta);
  scf_write_doubles(y, 0, Y.data(), static_cast<int64_t>(Y.size()));
}

void scf_hf2_energy_weighted_density(const char* out, const char* y, const char* orbitals, int32_t nc,
                                     int32_t no, int32_t n) {
  if (!run_state.master) return;
  const Mat C = hf2_dense::read_rows(orbitals, n, 0, n);
  const Mat Y = hf2_dense::read_rows(y, n, 0, n);
  const Mat M = product(C, false, Y, true, n, n, n);  // m_pq = c_p . y_q
  // Classes are ranked core 0, minimal valence 1, outer 2; the d, s and u orbitals all share rank
  // 1 here.
  auto level = [&](int32_t p) { return p < nc ? 0 : p < nc + no ? 1 : 2; };
  Mat L(static_cast<size_t>(n) * n);
  for (int32_t p = 0; p < n; ++p)
    for (int32_t q = 0; q < n; ++q) {
      // Between classes both L_pq and L_qp take the element whose row is the lower class, which
      // keeps L symmetric. With nc = 1 and no = 2, the pair p = 2, q = 0 uses -M_02 / 2, and M_20
      // is not used.
      const size_t pq = static_cast<size_t>(p) * n + q, qp = static_cast<size_t>(q) * n + p;
      if (level(p) == level(q)) L[pq] = -(M[pq] + M[qp]) / 4;
      else L[pq] = level(p) < level(q) ? -M[pq] / 2 : -M[qp] / 2;
    }
  // C^T L C carries L from the orbitals back to the basis functions.
  const Mat LC = product(L, false, C, false, n, n, n);
  hf2_dense::write_packed(out, product(C, true, LC, false, n, n, n), n);
}

// ------------------------------------------------------------ valence rotations

void scf_rohf_lagrangian_gradient(const char* out, const char* y, const char* orbitals, int32_t n, int32_t nc,
                                  int32_t nd, int32_t ns, int32_t nu) {
  if (!run_state.master) return;
  const Valence v{nd, ns, nu};
  const int32_t nv = v.nv();
  const Mat A = product(hf2_dense::read_rows(y, n, nc, nv), false, hf2_dense::read_rows(orbitals, n, nc, nv), true,
                        nv, n, nv);  // y_p . c_q
  // This difference changes sign when p and q are exchanged, so the argument order fixes the sign
  // of the gradient: the lower class comes first in the calls below.
  auto g = [&](int32_t p, int32_t q) { return A[static_cast<size_t>(p) * nv + q] - A[static_cast<size_t>(q) * nv + p]; };
  Mat G(v.count());
  // Pairs inside one class have no element in the rotation vector, so just the blocks (d,s), (d,u)
  // and (s,u) are filled.
  for (int32_t i = 0; i < nd; ++i) {
    for (int32_t t = 0; t < ns; ++t) G[v.ds(i, t)] = g(i, v.s(t));
    for (int32_t a = 0; a < nu; ++a) G[v.du(i, a)] = g(i, v.u(a));
  }
  for (int32_t t = 0; t < ns; ++t)
    for (int32_t a = 0; a < nu; ++a) G[v.su(t, a)] = g(v.s(t), v.u(a));
  scf_write_doubles(out, 0, G.data(), v.count());
}

void scf_rohf_diagonal_step(const char* out, const char* rotation, const char* energies, double scale, int32_t nc,
                            int32_t nd, int32_t ns, int32_t nu) {
  if (!run_state.master) return;
  const Valence v{nd, ns, nu};
  Mat e(v.nv());
  // Energies are read from element nc so that e uses the same valence positions as Valence.
  scf_read_doubles(energies, nc, e.data(), v.nv());
  Mat X = read_rotation(rotation, v);
  // The sign of the gap is kept, and a negative gap is accepted; only its size is tested. For e_i
  // = -0.5, e_a = 0.3 and factor 2 the gap is 1.6, so an element 0.08 with scale -1 becomes -0.05.
  auto divide = [&](int64_t k, int32_t p, int32_t q, double factor) {
    const double gap = factor * (e[q] - e[p]);
    if (std::fabs(gap) < 1e-12)
      run_fatal_stop_printf("\n HF2: valence orbitals %d and %d have equal energies (%.10f); the relaxation"
                            " equations cannot be preconditioned\n",
                            nc + p + 1, nc + q + 1, e[p]);
    X[k] = scale * X[k] / gap;
  };
  for (int32_t i = 0; i < nd; ++i) {
    for (int32_t t = 0; t < ns; ++t) divide(v.ds(i, t), i, v.s(t), 1.0);
    // The factor 2 mirrors the diagonal of the (d,u) block in scf_rohf_hessian_fock, which sums
    // both Fock matrices; the other two blocks use one each.
    for (int32_t a = 0; a < nu; ++a) divide(v.du(i, a), i, v.u(a), 2.0);
  }
  for (int32_t t = 0; t < ns; ++t)
    for (int32_t a = 0; a < nu; ++a) divide(v.su(t, a), v.s(t), v.u(a), 1.0);
  scf_write_doubles(out, 0, X.data(), v.count());
}

void scf_rohf_rotation_densities(const char* out_alpha, const char* out_beta, const char* orbitals,
                                 const char* rotation, double scale, int32_t n, int32_t nc, int32_t nd, int32_t ns,
                                 int32_t nu) {
  if (!run_state.master) return;
  const Valence v{nd, ns, nu};
  const Mat X = read_rotation(rotation, v);
  const Mat Cd = hf2_dense::read_rows(orbitals, n, nc, nd);
  const Mat Cs = hf2_dense::read_rows(orbitals, n, nc + nd, ns);
  const Mat Cu = hf2_dense::read_rows(orbitals, n, nc + nd + ns, nu);
  // r_i = sum_a X_ia c_a, q_t = sum_i X_it c_i, v_t = sum_a X_ta c_a
  const Mat R = product(Mat(X.begin() + v.du(0, 0), X.begin() + v.su(0, 0)), false, Cu, false, nd, nu, n);
  // The blocks are contiguous, so du(0,0) and su(0,0) are the ends of (d,s) and (d,u). An empty
  // class just gives empty slices.
  const Mat Xds(X.begin(), X.begin() + v.du(0, 0)), Xsu(X.begin() + v.su(0, 0), X.end());
  const Mat Q = product(Xds, true, Cd, false, ns, nd, n);
  const Mat V = product(Xsu, false, Cu, false, ns, nu, n);
  // P = sum_p c_p w_p^T; the density change is P + P^T
  Mat Pa(static_cast<size_t>(n) * n, 0.0);
  // Mixing d with u changes both spin densities alike, since d is occupied and u is empty in both.
  // Pb must be copied from Pa before the terms of a single spin are added.
  gemm(Cd.data(), true, R.data(), false, Pa.data(), n, nd, n, scale, 0.0);
  Mat Pb = Pa;
  // Mixing d with s changes beta alone, because in alpha both orbitals are occupied and the
  // rotation leaves their density as it is.
  gemm(Cs.data(), true, Q.data(), false, Pb.data(), n, ns, n, scale, 1.0);
  // Mixing s with u changes alpha alone, because in beta both orbitals are empty.
  gemm(Cs.data(), true, V.data(), false, Pa.data(), n, ns, n, scale, 1.0);
  // Halving in pack() and doubling here give P + P^T: elements 0.3 and 0.1 across the diagonal are
  // stored as 0.4.
  for (Mat* P : {&Pa, &Pb})
    for (size_t k = 0; k < P->size(); ++k) (*P)[k] *= 2.0;  // pack() takes the symmetric half
  hf2_dense::write_packed(out_alpha, Pa, n);
  hf2_dense::write_packed(out_beta, Pb, n);
}

void scf_rohf_hessian_fock(const char* out, const char* rotation, const char* fa, const char* fb,
                           const char* orbitals, int32_t n, int32_t nc, int32_t nd, int32_t ns, int32_t nu) {
  if (!run_state.master) return;
  const Valence v{nd, ns, nu};
  const int32_t nv = v.nv();
  const Mat A = valence_elements(fa, orbitals, n, nc, nv), B = valence_elements(fb, orbitals, n, nc, nv);
  const Mat X = read_rotation(rotation, v);
  const auto at = element_reader(nv);
  // Fs, Fd, Fp and Fq are the spin combinations that couple the blocks. They are symmetric in p
  // and q because both Fock matrices are.
  auto Fs = [&](int32_t p, int32_t q) { return at(A, p, q) + at(B, p, q); };
  auto Fd = [&](int32_t p, int32_t q) { return at(A, p, q) - at(B, p, q); };
  auto Fp = [&](int32_t p, int32_t q) { return at(A, p, q) + 0.5 * at(B, p, q); };
  auto Fq = [&](int32_t p, int32_t q) { return 0.5 * at(A, p, q) + at(B, p, q); };
  // The result needs its own vector, since each block still reads the unchanged X of the other
  // two.
  Mat Z(v.count(), 0.0);
  for (int32_t i = 0; i < nd; ++i)
    for (int32_t t = 0; t < ns; ++t) {
      double z = 0;
      // The terms within (d,s) use the beta Fock matrix alone, so their diagonal is B_tt - B_ii.
      for (int32_t u = 0; u < ns; ++u) z += at(B, v.s(t), v.s(u)) * X[v.ds(i, u)];
      for (int32_t j = 0; j < nd; ++j) z -= at(B, i, j) * X[v.ds(j, t)];
      // Each coupling between blocks has a mirror term in the other block: -Fd/2 here returns in
      // the (s,u) loop, and Fq returns in the (d,u) loop. Changing one side alone would make the
      // operator unsymmetric.
      for (int32_t a = 0; a < nu; ++a) z += -0.5 * Fd(i, v.u(a)) * X[v.su(t, a)] + Fq(v.s(t), v.u(a)) * X[v.du(i, a)];
      Z[v.ds(i, t)] = z;
    }
  for (int32_t i = 0; i < nd; ++i)
    for (int32_t a = 0; a < nu; ++a) {
      double z = 0;
      for (int32_t b = 0; b < nu; ++b) z += Fs(v.u(a), v.u(b)) * X[v.du(i, b)];
      for (int32_t j = 0; j < nd; ++j) z -= Fs(i, j) * X[v.du(j, a)];
      // The Fp term has its mirror in the (s,u) loop, with the same minus sign.
      for (int32_t t = 0; t < ns; ++t) z += -Fp(v.s(t), i) * X[v.su(t, a)] + Fq(v.u(a), v.s(t)) * X[v.ds(i, t)];
      Z[v.du(i, a)] = z;
    }
  for (int32_t t = 0; t < ns; ++t)
    for (int32_t a = 0; a < nu; ++a) {
      double z = 0;
      // The terms within (s,u) use the alpha Fock matrix alone, with the diagonal A_aa - A_tt.
      for (int32_t b = 0; b < nu; ++b) z += at(A, v.u(a), v.u(b)) * X[v.su(t, b)];
      for (int32_t u = 0; u < ns; ++u) z -= at(A, v.s(t), v.s(u)) * X[v.su(u, a)];
      for (int32_t i = 0; i < nd; ++i) z += -0.5 * Fd(v.u(a), i) * X[v.ds(i, t)] - Fp(i, v.s(t)) * X[v.du(i, a)];
      Z[v.su(t, a)] = z;
    }
  scf_write_doubles(out, 0, Z.data(), v.count());
}

void scf_rohf_hessian_two_electron(const char* inout, const char* f1a, const char* f1b, const char* orbitals,
                                   int32_t n, int32_t nc, int32_t nd, int32_t ns, int32_t nu) {
  if (!run_state.master) return;
  const Valence v{nd, ns, nu};
  const int32_t nv = v.nv();
  const Mat A = valence_elements(f1a, orbitals, n, nc, nv), B = valence_elements(f1b, orbitals, n, nc, nv);
  // The vector must already hold the Fock part from scf_rohf_hessian_fock, because this routine
  // adds to it and writes the sum back.
  Mat Z = read_rotation(inout, v);
  const auto at = element_reader(nv);
  for (int32_t i = 0; i < nd; ++i) {
    // The spins follow scf_rohf_rotation_densities: beta for (d,s), both for (d,u), alpha for
    // (s,u).
    for (int32_t t = 0; t < ns; ++t) Z[v.ds(i, t)] += at(B, i, v.s(t));
    for (int32_t a = 0; a < nu; ++a) Z[v.du(i, a)] += at(A, v.u(a), i) + at(B, v.u(a), i);
  }
  for (int32_t t = 0; t < ns; ++t)
    for (int32_t a = 0; a < nu; ++a) Z[v.su(t, a)] += at(A, v.u(a), v.s(t));
  scf_write_doubles(inout, 0, Z.data(), v.count());
}

void scf_rohf_rotation_fock_terms(const char* y, const char* orbitals, const char* rotation, const char* fa,
                                  const char* fb, double scale, int32_t n, int32_t nc, int32_t nd, int32_t ns,
                                  int32_t nu) {
  if (!run_state.master) return;
  const Valence v{nd, ns, nu};
  const int32_t nv = v.nv();
  const Mat X = read_rotation(rotation, v);
  const Mat C = hf2_dense::read_rows(orbitals, n, nc, nv);
  // y_p += scale (Fa wa_p + Fb wb_p) with the combinations wa_p, wb_p of the
  // rotated partners
  Mat Wa(static_cast<size_t>(nv) * n, 0.0), Wb(static_cast<size_t>(nv) * n, 0.0);
  // Row p of W collects x times orbital q; both positions are valence positions, matching the rows
  // of C.
  auto add = [&](Mat& W, int32_t p, int32_t q, double x) {
    if (x == 0) return;
    for (int32_t k = 0; k < n; ++k) W[static_cast<size_t>(p) * n + k] += x * C[static_cast<size_t>(q) * n + k];
  };
  for (int32_t i = 0; i < nd; ++i) {
    for (int32_t a = 0; a < nu; ++a) {
      const double x = X[v.du(i, a)];
      // Both partners receive a term of the same sign, because the density change c_i c_a^T + c_a
      // c_i^T treats them alike.
      add(Wa, i, v.u(a), x);
      add(Wb, i, v.u(a), x);
      add(Wa, v.u(a), i, x);
      add(Wb, v.u(a), i, x);
    }
    for (int32_t t = 0; t < ns; ++t) {
      // A (d,s) rotation enters through the beta Fock matrix alone.
      add(Wb, i, v.s(t), X[v.ds(i, t)]);
      add(Wb, v.s(t), i, X[v.ds(i, t)]);
    }
  }
  for (int32_t t = 0; t < ns; ++t)
    for (int32_t a = 0; a < nu; ++a) {
      // An (s,u) rotation enters through the alpha Fock matrix alone.
      add(Wa, v.s(t), v.u(a), X[v.su(t, a)]);
      add(Wa, v.u(a), v.s(t), X[v.su(t, a)]);
    }
  // The old valence rows are read so that the two products below add to them with beta 1; core and
  // outer rows of the record stay untouched.
  Mat Y = hf2_dense::read_rows(y, n, nc, nv);
  gemm(Wa.data(), false, hf2_dense::read_packed(fa, n).data(), false, Y.data(), nv, n, n, scale, 1.0);
  gemm(Wb.data(), false, hf2_dense::read_packed(fb, n).data(), false, Y.data(), nv, n, n, scale, 1.0);
  // Writing starts at the first valence row: n = 10 and nc = 2 give offset 20.
  scf_write_doubles(y, static_cast<int64_t>(n) * nc, Y.data(), static_cast<int64_t>(Y.size()));
}

}  // namespace kelvane
