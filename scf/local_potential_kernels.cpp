// Orbital-rotation kernels of the local-potential Newton step: density
// changes of a rotation, occupied-virtual blocks of response matrices, and
// the Fock-operator part of the orbital Hessian, for the closed, restricted
// open-shell and unrestricted orbital models.
#include <vector>

#include "runtime/runtime.h"
#include "scf/denominators.h"
#include "scf/hf2_dense.h"
#include "scf/local_potential.h"
#include "scf/scf_energy.h"
#include "scf/scf_records.h"

namespace kelvane {

using hf2_dense::gemm;
using hf2_dense::Mat;
using hf2_dense::product;

namespace {

// Block sizes of the rotation vector: restricted open shell (d,s), (d,v),
// (s,v) with nd = Nb, ns = Na - Nb, nv = count - Na.
struct OpenShell {
  // The blocks lie one after another with the first index slowest. With nd = 2, ns = 1 and nv = 3,
  // (d,s) takes entries 0 .. 1, (d,v) starts at 2, (s,v) starts at 8, and the vector has 11
  // entries. The kernels also use dv(0, 0) and sv(0, 0) as block starts, so the order here fixes
  // the open-shell layout for all of them.
  int32_t nd, ns, nv;
  int64_t ds(int32_t i, int32_t t) const { return static_cast<int64_t>(i) * ns + t; }
  int64_t dv(int32_t i, int32_t a) const { return static_cast<int64_t>(nd) * ns + static_cast<int64_t>(i) * nv + a; }
  int64_t sv(int32_t t, int32_t a) const {
    return static_cast<int64_t>(nd) * ns + static_cast<int64_t>(nd) * nv + static_cast<int64_t>(t) * nv + a;
  }
};

bool closed_model(int32_t na, int32_t nb, int32_t restrict_) { return restrict_ != 0 && na == nb; }
// restrict_ = 0 means unrestricted even when Na equals Nb, so the kernels test for the closed and
// open models and treat whatever is left as unrestricted.
bool open_model(int32_t na, int32_t nb, int32_t restrict_) { return restrict_ != 0 && na != nb; }

Mat slice(const Mat& x, int64_t first, int64_t count) { return Mat(x.begin() + first, x.begin() + first + count); }

// P (n x n) += f A^T B with A, B of k rows of n; the density change is
// P + P^T, which pack() of 2P gives.
void add_pairs(Mat& P, const Mat& A, const Mat& B, int32_t k, int32_t n, double f) {
  // The last factor, 1.0, keeps what P already holds, which lets the open-shell branch add the
  // singly occupied pairs on top of the doubly occupied ones.
  gemm(A.data(), true, B.data(), false, P.data(), n, k, n, f, 1.0);
}

// P comes in by value, so the doubling stays in this copy and the caller can go on adding to its
// own matrix after the write.
void write_change(const char* name, Mat P, int32_t n) {
  for (double& v : P) v *= 2.0;
  hf2_dense::write_packed(name, P, n);
}

// Closed-model density change sum_i (c_i r_i^T + r_i c_i^T), r_i = sum_a X_ia c_a.
void closed_change(const char* out, const Mat& X, const Mat& C, int32_t occ, int32_t count, int32_t n) {
  const Mat occupied = slice(C, 0, static_cast<int64_t>(occ) * n);
  const Mat virt = slice(C, static_cast<int64_t>(occ) * n, static_cast<int64_t>(count - occ) * n);
  const Mat R = product(X, false, virt, false, occ, count - occ, n);
  Mat P(static_cast<size_t>(n) * n, 0.0);
  add_pairs(P, occupied, R, occ, n, 1.0);
  write_change(out, P, n);
}

}  // namespace

void scf_rotation_density_changes(const char* rotation, const char* ca, const char* cb, const char* out_alpha,
                                  const char* out_beta, int32_t n, int32_t offset, int32_t count, int32_t na,
                                  int32_t nb, int32_t restrict_) {
  if (!run_state.master) return;
  const int64_t m = scf_rotation_count(count, na, nb, restrict_);
  Mat X(m);
  scf_read_doubles(rotation, 0, X.data(), m);
  const Mat Ca = hf2_dense::read_rows(ca, n, offset, count);
  if (closed_model(na, nb, restrict_)) {
    closed_change(out_alpha, X, Ca, na, count, n);
    return;
  }
  if (!open_model(na, nb, restrict_)) {
    // Alpha fills the first Na (count - Na) entries and beta the rest. With count = 5, Na = 3 and
    // Nb = 2 that is 6 and 6. The two other kernels split the vector at the same place.
    const int64_t ma = static_cast<int64_t>(na) * (count - na);
    closed_change(out_alpha, slice(X, 0, ma), Ca, na, count, n);
    closed_change(out_beta, slice(X, ma, m - ma), hf2_dense::read_rows(cb, n, offset, count), nb, count, n);
    return;
  }
  // Both spins share the orbitals of ca in this model; cb is not read.
  const OpenShell o{nb, na - nb, count - na};
  const Mat Cd = slice(Ca, 0, static_cast<int64_t>(o.nd) * n);
  const Mat Cs = slice(Ca, static_cast<int64_t>(o.nd) * n, static_cast<int64_t>(o.ns) * n);
  const Mat Cv = slice(Ca, static_cast<int64_t>(na) * n, static_cast<int64_t>(o.nv) * n);
  const Mat Xds = slice(X, 0, o.dv(0, 0)), Xdv = slice(X, o.dv(0, 0), o.sv(0, 0) - o.dv(0, 0));
  const Mat Xsv = slice(X, o.sv(0, 0), m - o.sv(0, 0));
  // r_i = sum_t X_it c_t + (1/2) sum_a X_ia c_a
  Mat R = product(Xds, false, Cs, false, o.nd, o.ns, n);
  // The weight 1/2 of (d,v) matches the one scf_rotation_fock_blocks gives its (d,v) block. With
  // these weights Tr(Fa dDa) + Tr(Fb dDb) = 2 X.Y for its output Y, so a weight changed here has
  // to change there too.
  gemm(Xdv.data(), false, Cv.data(), false, R.data(), o.nd, o.nv, n, 0.5, 1.0);
  // q_t = -sum_i X_it c_i + sum_a X_ta c_a
  Mat Q = product(Xsv, false, Cv, false, o.ns, o.nv, n);
  // The minus sign makes (d,s) drop out of the alpha density: R brings X_it c_i c_t^T, Q brings
  // -X_it c_t c_i^T, and the two cancel once P is symmetrised. Both orbitals are occupied in
  // alpha, so mixing them must change nothing there.
  gemm(Xds.data(), true, Cd.data(), false, Q.data(), o.ns, o.nd, n, -1.0, 1.0);
  Mat P(static_cast<size_t>(n) * n, 0.0);
  add_pairs(P, Cd, R, o.nd, n, 1.0);
  // Beta holds only the doubly occupied orbitals, so it is written before the singly occupied
  // pairs go into P; in the other order they would end up in beta as well.
  write_change(out_beta, P, n);
  add_pairs(P, Cs, Q, o.ns, n, 1.0);
  write_change(out_alpha, P, n);
}

void scf_rotation_fock_blocks(const char* out, const char* ca, const char* cb, const char* fa, const char* fb,
                              int32_t n, int32_t offset, int32_t count, int32_t na, int32_t nb, int32_t restrict_) {
  if (!run_state.master) return;
  const int64_t m = scf_rotation_count(count, na, nb, restrict_);
  Mat Y(m, 0.0);
  const Mat Ca = hf2_dense::read_rows(ca, n, offset, count);
  // the occupied-virtual block (occ x virtual) of a matrix over orbitals C
  auto block = [&](const Mat& F, const Mat& C, int32_t occ, double* y, double f) {
    const Mat Fv = hf2_dense::elements(slice(C, 0, static_cast<int64_t>(occ) * n), F,
                            slice(C, static_cast<int64_t>(occ) * n, static_cast<int64_t>(count - occ) * n), occ,
                            count - occ, n);
    for (size_t k = 0; k < Fv.size(); ++k) y[k] += f * Fv[k];
  };
  const Mat Fa = hf2_dense::read_packed(fa, n);
  if (closed_model(na, nb, restrict_)) {
    block(Fa, Ca, na, Y.data(), 1.0);
  } else if (!open_model(na, nb, restrict_)) {
    block(Fa, Ca, na, Y.data(), 1.0);
    block(hf2_dense::read_packed(fb, n), hf2_dense::read_rows(cb, n, offset, count), nb,
          Y.data() + static_cast<int64_t>(na) * (count - na), 1.0);
  } else {
    const OpenShell o{nb, na - nb, count - na};
    const Mat Fb = hf2_dense::read_packed(fb, n);
    const Mat Cd = slice(Ca, 0, static_cast<int64_t>(o.nd) * n);
    const Mat Cs = slice(Ca, static_cast<int64_t>(o.nd) * n, static_cast<int64_t>(o.ns) * n);
    const Mat Cv = slice(Ca, static_cast<int64_t>(na) * n, static_cast<int64_t>(o.nv) * n);
    // Each block reads the spin whose density its rotation changes. (d,s) mixes two occupied
    // orbitals in alpha, so only Fb counts; (s,v) mixes two empty ones in beta, so only Fa counts;
    // (d,v) changes both spins and takes their mean.
    const Mat Bds = hf2_dense::elements(Cd, Fb, Cs, o.nd, o.ns, n);
    Mat Adv = hf2_dense::elements(Cd, Fa, Cv, o.nd, o.nv, n);
    const Mat Bdv = hf2_dense::elements(Cd, Fb, Cv, o.nd, o.nv, n);
    const Mat Asv = hf2_dense::elements(Cs, Fa, Cv, o.ns, o.nv, n);
    for (size_t k = 0; k < Bds.size(); ++k) Y[k] = Bds[k];
    for (size_t k = 0; k < Adv.size(); ++k) Y[o.dv(0, 0) + k] = 0.5 * (Adv[k] + Bdv[k]);
    for (size_t k = 0; k < Asv.size(); ++k) Y[o.sv(0, 0) + k] = Asv[k];
  }
  scf_write_doubles(out, 0, Y.data(), m);
}

void scf_add_rotation_fock_hessian(const char* inout, const char* rotation, const char* ea, const char* eb,
                                   const char* ha, const char* hb, int32_t offset, int32_t count, int32_t na,
                                   int32_t nb, int32_t restrict_) {
  if (!run_state.master) return;
  const int64_t m = scf_rotation_count(count, na, nb, restrict_);
  Mat X(m), Y(m), e(count);
  scf_read_doubles(rotation, 0, X.data(), m);
  // The record must already hold m doubles, since this kernel adds to them and writes the sum
  // back.
  scf_read_doubles(inout, 0, Y.data(), m);
  scf_read_doubles(ea, offset, e.data(), count);
  if (!open_model(na, nb, restrict_)) {
    scf_apply_energy_gaps(Y.data(), X.data(), e.data(), e.data() + na, na, count - na);
    if (restrict_ == 0) {
      const int64_t ma = static_cast<int64_t>(na) * (count - na);
      scf_read_doubles(eb, offset, e.data(), count);
      scf_apply_energy_gaps(Y.data() + ma, X.data() + ma, e.data(), e.data() + nb, nb, count - nb);
    }
    scf_write_doubles(inout, 0, Y.data(), m);
    return;
  }
  const OpenShell o{nb, na - nb, count - na};
  Mat p(scf_packed_size(count));
  // ha and hb are packed over the count orbitals alone and read from 0, whereas orbital energies
  // are read at offset. Index 0 of A and B is therefore orbital number offset.
  scf_read_doubles(ha, 0, p.data(), static_cast<int64_t>(p.size()));
  const Mat A = hf2_dense::unpack(p.data(), count);
  scf_read_doubles(hb, 0, p.data(), static_cast<int64_t>(p.size()));
  const Mat B = hf2_dense::unpack(p.data(), count);
  auto FA = [&](int32_t r, int32_t c) { return A[static_cast<size_t>(r) * count + c]; };
  auto FB = [&](int32_t r, int32_t c) { return B[static_cast<size_t>(r) * count + c]; };
  // Fq couples (d,s) with (d,v), Fm couples (d,s) with (s,v), and Fp couples (d,v) with (s,v); S
  // acts within (d,v). Each coupling appears with the same factor in both loops it joins, which
  // keeps the matrix symmetric, as conjugate gradients require.
  auto Fp = [&](int32_t r, int32_t c) { return FA(r, c) + 0.5 * FB(r, c); };
  auto Fq = [&](int32_t r, int32_t c) { return FB(r, c) + 0.5 * FA(r, c); };
  auto Fm = [&](int32_t r, int32_t c) { return 0.5 * (FA(r, c) - FB(r, c)); };
  auto S = [&](int32_t r, int32_t c) { return 0.5 * (FA(r, c) + FB(r, c)); };
  const int32_t s0 = o.nd, v0 = na;
  for (int32_t i = 0; i < o.nd; ++i)
    for (int32_t t = 0; t < o.ns; ++t) {
      // The three loops read X and only add to Y, so an updated block never feeds into the next
      // one.
      double y = 0;
      for (int32_t u = 0; u < o.ns; ++u) y += FB(s0 + t, s0 + u) * X[o.ds(i, u)];
      for (int32_t j = 0; j < o.nd; ++j) y -= FB(i, j) * X[o.ds(j, t)];
      for (int32_t a = 0; a < o.nv; ++a) y += 0.5 * Fq(s0 + t, v0 + a) * X[o.dv(i, a)] - Fm(i, v0 + a) * X[o.sv(t, a)];
      Y[o.ds(i, t)] += y;
    }
  for (int32_t i = 0; i < o.nd; ++i)
    for (int32_t a = 0; a < o.nv; ++a) {
      // With S(a,a) = 0.6 and S(i,i) = -0.9 the diagonal part is 0.3 + 0.45 = 0.75 times X_ia,
      // half the gap of 1.5 in the spin-averaged matrix.
      double y = 0;
      for (int32_t b = 0; b < o.nv; ++b) y += 0.5 * S(v0 + a, v0 + b) * X[o.dv(i, b)];
      for (int32_t j = 0; j < o.nd; ++j) y -= 0.5 * S(i, j) * X[o.dv(j, a)];
      for (int32_t t = 0; t < o.ns; ++t)
        y += -0.5 * Fp(i, s0 + t) * X[o.sv(t, a)] + 0.5 * Fq(v0 + a, s0 + t) * X[o.ds(i, t)];
      Y[o.dv(i, a)] += y;
    }
  for (int32_t t = 0; t < o.ns; ++t)
    for (int32_t a = 0; a < o.nv; ++a) {
      double y = 0;
      for (int32_t b = 0; b < o.nv; ++b) y += FA(v0 + a, v0 + b) * X[o.sv(t, b)];
      for (int32_t u = 0; u < o.ns; ++u) y -= FA(s0 + t, s0 + u) * X[o.sv(u, a)];
      for (int32_t i = 0; i < o.nd; ++i) y += -0.5 * Fp(i, s0 + t) * X[o.dv(i, a)] - Fm(v0 + a, i) * X[o.ds(i, t)];
      Y[o.sv(t, a)] += y;
    }
  scf_write_doubles(inout, 0, Y.data(), m);
}

}  // namespace kelvane
