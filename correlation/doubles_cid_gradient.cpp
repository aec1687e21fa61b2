// Relaxed densities of the closed-shell CID_OLD program and the two-particle
// density over basis functions for its analytic gradient.
//
// At convergence the CI doubles energy (intermediate normalisation, c0^2 =
// 1 / (1 + <t|t>)) is stationary in the amplitudes, so its derivative is
// that of the integrals at fixed t:
//   E = c0^2 [2 <t|K> + <t|D t + W(t)>],  <x|y> = sum (2x - x^T) y,
// with the Fock part D t, the occupied ladder (mi|nj), the rings over (ia|jb)
// and (mj|be) and the particle-particle ladder (ae|bf). Every integral with
// an occupied index is written as (pq|r j) with j occupied; the densities
// Gamma_j(p,q,r) give the orbital Lagrangian through the half-transformed
// (nn|no) integrals and, back-transformed over basis functions, the
// three-index density that replaces them. The ladder goes through the stored
// basis-function integrals in pair matrices, both for its Lagrangian rows
// and for its share of the two-particle density.
//
// The orbital Lagrangian Y (row = orbital, column = basis function) and the
// correlation density handed to the orbital response are one spin's: half
// the derivative of the total energy, and one spin's density.
//
// The driver step (corr_cid_closed_relaxed) runs on the distributed doubles
// records through the kernels of doubles_records_density.h: density blocks
// in the layouts of the integral blocks they multiply, carried back to the
// (no|no) and (nn|oo) layouts. The whole-array forms here (densities,
// Lagrangian through Gamma_j, ladder rows) are the reference the record
// kernels are tested against.
#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/doubles.h"
#include "correlation/doubles_records.h"
#include "correlation/doubles_records_density.h"
#include "correlation/list_kernels.h"
#include "correlation/mp2.h"
#include "correlation/products.h"
#include "correlation/transform.h"
#include "integrals/fock/pair_densities.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

inline void mul(const double* A, const double* B, double* C, int64_t m, int64_t k, int64_t n, int32_t ca,
                int32_t cb, double alpha, double beta) {
  corr_multiply(A, B, C, m, k, n, ca, cb, alpha, beta);
}

}  // namespace

void corr_cid_closed_densities(ClosedDoublesDensities* out, const double* t, double c0sq, int32_t no, int32_t nv) {
  const int32_t ov = no * nv;
  const int64_t n2 = int64_t{ov} * ov;
  auto at = [&](int32_t i, int32_t j, int32_t a, int32_t b) { return ((int64_t{i} * no + j) * nv + a) * nv + b; };
  // St[(i a),(j b)] = S~(ijab) = c0^2 (2 t(ijab) - t(ijba)); Sb[(j a),(i b)] =
  // S~(ijab); T[(i a),(m e)] = t(imae); UT = T + (T - t(imea)); Sx[(j a),(m e)]
  // = t(jmea).
  Vec St(n2), Sb(n2), T(n2), UT(n2), Sx(n2);
  for (int32_t i = 0; i < no; ++i)
    for (int32_t j = 0; j < no; ++j)
      for (int32_t a = 0; a < nv; ++a)
        for (int32_t b = 0; b < nv; ++b) {
          const double s = c0sq * (2 * t[at(i, j, a, b)] - t[at(i, j, b, a)]);
          St[int64_t{i * nv + a} * ov + j * nv + b] = s;
          Sb[int64_t{j * nv + a} * ov + i * nv + b] = s;
          const int64_t r = int64_t{i * nv + a} * ov + j * nv + b;
          T[r] = t[at(i, j, a, b)];
          UT[r] = 2 * t[at(i, j, a, b)] - t[at(i, j, b, a)];
          Sx[r] = t[at(i, j, b, a)];
        }
  out->dK = St;
  for (double& x : out->dK) x *= 2.0;
  out->dJ.assign(n2, 0.0);
  // rings: 2 <S~| (U + T) K + T (K - J) - Sx J> in the pair layouts
  mul(UT.data(), St.data(), out->dK.data(), ov, ov, ov, 1, -1, 2.0, 1.0);
  mul(T.data(), St.data(), out->dJ.data(), ov, ov, ov, 1, -1, -2.0, 0.0);
  mul(Sx.data(), Sb.data(), out->dJ.data(), ov, ov, ov, 1, -1, -2.0, 1.0);
  // occupied ladder: dO(m,i,n,j) = sum_ab S~(ijab) t(mnab)
  const int64_t vv = int64_t{nv} * nv, oo = int64_t{no} * no;
  Vec Sij(oo * vv), P(oo * oo);
  for (int32_t i = 0; i < no; ++i)
    for (int32_t j = 0; j < no; ++j)
      for (int32_t a = 0; a < nv; ++a)
        for (int32_t b = 0; b < nv; ++b) Sij[(i * no + j) * vv + a * nv + b] = St[int64_t{i * nv + a} * ov + j * nv + b];
  mul(Sij.data(), t, P.data(), oo, vv, oo, -1, 1, 1.0, 0.0);  // P[(ij),(mn)]
  out->dO.assign(oo * oo, 0.0);
  for (int32_t i = 0; i < no; ++i)
    for (int32_t j = 0; j < no; ++j)
      for (int32_t m = 0; m < no; ++m)
        for (int32_t n = 0; n < no; ++n)
          out->dO[((int64_t{m} * no + i) * no + n) * no + j] = P[(i * no + j) * oo + m * no + n];
  // one spin's density blocks, symmetrised
  out->Poo.assign(oo, 0.0);
  out->Pvv.assign(vv, 0.0);
  // Poo(i,k) = -1/2 sum_jab [S~(ijab) t(kjab) + t(ijab) S~(kjab)]
  mul(Sij.data(), t, out->Poo.data(), no, no * vv, no, -1, 1, -0.5, 0.0);
  mul(t, Sij.data(), out->Poo.data(), no, no * vv, no, -1, 1, -0.5, 1.0);
  // Pvv(a,c) = 1/2 sum_ijb [S~(ijab) t(ijcb) + t(ijab) S~(ijcb)]
  for (int64_t ij = 0; ij < oo; ++ij) {
    mul(Sij.data() + ij * vv, t + ij * vv, out->Pvv.data(), nv, nv, nv, -1, 1, 0.5, 1.0);
    mul(t + ij * vv, Sij.data() + ij * vv, out->Pvv.data(), nv, nv, nv, -1, 1, 0.5, 1.0);
  }
}

namespace {

// The local amplitude matrices t_ij (nv x nv, row a) of the outer i of
// this node, from a whole array.
struct ArrayPairs {
  const double* t;
  int32_t no, nv;
  const double* get(int32_t i, int32_t j, double*) const { return t + (int64_t{i} * no + j) * nv * nv; }
};

template <class Pairs>
void write_pair_matrices(const char* pairs, const Pairs& t, const double* Cv, int32_t no, int32_t nv, int32_t n) {
  const int64_t NN = int64_t{n} * n;
  rec_allocate(pairs, 8 * corr_local_count(no) * no * NN);
  Vec X(NN), half(int64_t{nv} * n), tb(int64_t{nv} * nv);
  int64_t local = 0;
  for (int32_t i = 0; i < no; ++i) {
    if (i % run_state.nodes != run_state.node) continue;
    for (int32_t j = 0; j < no; ++j) {
      // X_ij(mu, sig) = sum_ef Cv(e, mu) t(i,j,e,f) Cv(f, sig)
      const double* tij = t.get(i, j, tb.data());
      mul(tij, Cv, half.data(), nv, nv, n, -1, -1, 1.0, 0.0);
      mul(Cv, half.data(), X.data(), n, nv, n, 1, -1, 1.0, 0.0);
      rec_write(pairs, 8 * (local * no + j) * NN, X.data(), 8 * NN);
    }
    ++local;
  }
}

}  // namespace

void corr_doubles_write_pair_matrices(const char* pairs, const double* t, const double* Cv, int32_t no, int32_t nv,
                                      int32_t n) {
  write_pair_matrices(pairs, ArrayPairs{t, no, nv}, Cv, no, nv, n);
}

namespace {

// Gamma_j(p,q,r) over the correlated orbitals (occupied first, then
// virtual; na = no + nv), symmetric in p and q, for occupied j, from the
// densities' blocks of last index j: K[(i a) b] = dK[(i a),(j b)],
// J[(m e) b] = dJ[(m e),(j b)], O[(m i) n] = dO(m, i, n, j).
void fill_gamma(double* G, const double* K, const double* J, const double* O, int32_t no, int32_t nv) {
  const int32_t na = no + nv;
  auto g = [&](int32_t p, int32_t q, int32_t r) -> double& { return G[(int64_t{p} * na + q) * na + r]; };
  for (int64_t x = 0; x < int64_t{na} * na * na; ++x) G[x] = 0.0;
  // (ia|jb) = (ai|bj)
  for (int32_t i = 0; i < no; ++i)
    for (int32_t a = 0; a < nv; ++a)
      for (int32_t b = 0; b < nv; ++b) {
        const double v = 0.5 * K[int64_t{i * nv + a} * nv + b];
        g(no + a, i, no + b) += v;
        g(i, no + a, no + b) += v;
      }
  // (mj|be) = (be|mj)
  for (int32_t m = 0; m < no; ++m)
    for (int32_t e = 0; e < nv; ++e)
      for (int32_t b = 0; b < nv; ++b) {
        const double v = 0.5 * J[int64_t{m * nv + e} * nv + b];
        g(no + b, no + e, m) += v;
        g(no + e, no + b, m) += v;
      }
  // (mi|nj)
  for (int32_t m = 0; m < no; ++m)
    for (int32_t i = 0; i < no; ++i)
      for (int32_t n = 0; n < no; ++n) {
        const double v = 0.5 * O[(int64_t{m} * no + i) * no + n];
        g(m, i, n) += v;
        g(i, m, n) += v;
      }
}

// The Lagrangian of the classes with an occupied index through the (nn|no)
// record, the blocks of the local occupied j given by `blocks(j, K, J, O)`.
template <class Blocks>
void lagrangian_through_nnno(const char* nnno, const char* Y, const Blocks& blocks, const double* C, int32_t nc,
                             int32_t no, int32_t n) {
  const int32_t nv = n - nc - no, na = no + nv;
  const int64_t N = n, NN = N * N, d3 = N * (N + 1) / 2, a3 = int64_t{na} * na * na;
  const double* Ca = C + int64_t{nc} * n;  // correlated orbitals, rows of n
  Vec Yt(NN, 0.0);
  double* Ya = Yt.data() + int64_t{nc} * n;
  Vec G(a3), Gt(a3), X(int64_t{na} * na * n), H(int64_t{na} * NN), K(int64_t{na} * NN), Rg(NN * N), Rh(NN * N),
      G3(NN * N), blk(N * d3), Kj(int64_t{no} * nv * nv), Jj(int64_t{no} * nv * nv), Oj(int64_t{no} * no * no);
  int64_t local = 0;
  for (int32_t j = 0; j < no; ++j) {
    if (j % run_state.nodes != run_state.node) continue;
    blocks(j, Kj.data(), Jj.data(), Oj.data());
    fill_gamma(G.data(), Kj.data(), Jj.data(), Oj.data(), no, nv);
    rec_read(nnno, 8 * local * N * d3, blk.data(), 8 * N * d3);
    // Rh[(mu nu)][lam] = Rg[(nu lam)][mu] = (mu nu|lam j)
    for (int64_t lam = 0; lam < N; ++lam) {
      const double* tri = blk.data() + lam * d3;
      for (int64_t mu = 0; mu < N; ++mu)
        for (int64_t nu = 0; nu <= mu; ++nu) {
          const double v = tri[mu * (mu + 1) / 2 + nu];
          Rh[(mu * N + nu) * N + lam] = Rh[(nu * N + mu) * N + lam] = v;
          Rg[(nu * N + lam) * N + mu] = Rg[(mu * N + lam) * N + nu] = v;
        }
    }
    // H[p][nu][lam] = sum_qr Gamma(p,q,r) C(q,nu) C(r,lam)
    mul(G.data(), Ca, X.data(), int64_t{na} * na, na, N, -1, -1, 1.0, 0.0);  // X[p][q][lam]
    for (int32_t p = 0; p < na; ++p)
      mul(Ca, X.data() + int64_t{p} * na * N, H.data() + p * NN, N, na, N, 1, -1, 1.0, 0.0);
    // first and second positions: Y(p, mu) += 2 sum H[p][nu][lam] (mu nu|lam j)
    mul(H.data(), Rg.data(), Ya, na, NN, N, -1, -1, 2.0, 1.0);
    // third position: K[r][mu][nu] = sum_pq C(p,mu) C(q,nu) Gamma(p,q,r)
    for (int32_t p = 0; p < na; ++p)
      for (int32_t q = 0; q < na; ++q)
        for (int32_t r = 0; r < na; ++r) Gt[(int64_t{r} * na + p) * na + q] = G[(int64_t{p} * na + q) * na + r];
    mul(Gt.data(), Ca, X.data(), int64_t{na} * na, na, N, -1, -1, 1.0, 0.0);  // X[r][p][nu]
    for (int32_t r = 0; r < na; ++r)
      mul(Ca, X.data() + int64_t{r} * na * N, K.data() + r * NN, N, na, N, 1, -1, 1.0, 0.0);
    mul(K.data(), Rh.data(), Ya, na, NN, N, -1, -1, 1.0, 1.0);
    // the three-index density G3[mu][nu][lam] = sum_p C(p,mu) H[p][nu][lam]
    mul(Ca, H.data(), G3.data(), N, na, NN, 1, -1, 1.0, 0.0);
    for (int64_t lam = 0; lam < N; ++lam) {
      double* tri = blk.data() + lam * d3;
      for (int64_t mu = 0; mu < N; ++mu)
        for (int64_t nu = 0; nu <= mu; ++nu)
          tri[mu * (mu + 1) / 2 + nu] = 0.5 * (G3[(mu * N + nu) * N + lam] + G3[(nu * N + mu) * N + lam]);
    }
    rec_write(nnno, 8 * local * N * d3, blk.data(), 8 * N * d3);
    ++local;
  }
  corr_doubles_sum_everywhere(Yt.data(), NN);
  if (run_state.master) rec_write(Y, 0, Yt.data(), 8 * NN);
}

}  // namespace

void corr_cid_closed_lagrangian(const char* nnno, const char* Y, const ClosedDoublesDensities& d, const double* C,
                                int32_t nc, int32_t no, int32_t n) {
  const int32_t nv = n - nc - no, ov = no * nv;
  lagrangian_through_nnno(
      nnno, Y,
      [&](int32_t j, double* K, double* J, double* O) {
        for (int64_t r = 0; r < ov; ++r)
          for (int32_t b = 0; b < nv; ++b) {
            K[r * nv + b] = d.dK[r * ov + j * nv + b];
            J[r * nv + b] = d.dJ[r * ov + j * nv + b];
          }
        for (int64_t r = 0; r < int64_t{no} * no * no; ++r) O[r] = d.dO[r * no + j];
      },
      C, nc, no, n);
}

namespace {

template <class Pairs>
void ladder_lagrangian(const char* pairs, const char* list, const char* Y, const Pairs& t, double c0sq,
                       const double* C, int32_t nc, int32_t no, int32_t n) {
  const int32_t nv = n - nc - no;
  const int64_t N = n, NN = N * N, vv = int64_t{nv} * nv;
  const double* Cv = C + int64_t{nc + no} * n;
  rec_allocate("Fnn", 8 * corr_local_count(no) * no * NN);
  ten_ao_pair_exchange_contract("Fnn", pairs, list, no, no, 1);
  Vec Yv(int64_t{nv} * N, 0.0), F(NN), FC(N * nv), S(vv), tb(vv);
  int64_t local = 0;
  for (int32_t i = 0; i < no; ++i) {
    if (i % run_state.nodes != run_state.node) continue;
    for (int32_t j = 0; j < no; ++j) {
      // Y(a, mu) += 4 sum_b S~_ij(a,b) (F_ij Cv^T)(mu, b): the outer and the
      // inner orbitals of the ladder and the pairs (i,j), (j,i) alike.
      rec_read("Fnn", 8 * (local * no + j) * NN, F.data(), 8 * NN);
      const double* tij = t.get(i, j, tb.data());
      for (int32_t a = 0; a < nv; ++a)
        for (int32_t b = 0; b < nv; ++b) S[a * nv + b] = c0sq * (2 * tij[a * nv + b] - tij[b * nv + a]);
      mul(F.data(), Cv, FC.data(), N, N, nv, -1, 1, 1.0, 0.0);
      mul(S.data(), FC.data(), Yv.data(), nv, nv, N, -1, 1, 4.0, 1.0);
    }
    ++local;
  }
  rec_free("Fnn");
  corr_doubles_sum_everywhere(Yv.data(), static_cast<int64_t>(Yv.size()));
  if (run_state.master) {
    Vec row(Yv.size());
    rec_read(Y, 8 * int64_t{nc + no} * N, row.data(), 8 * static_cast<int64_t>(row.size()));
    for (size_t k = 0; k < row.size(); ++k) row[k] += Yv[k];
    rec_write(Y, 8 * int64_t{nc + no} * N, row.data(), 8 * static_cast<int64_t>(row.size()));
  }
}

}  // namespace

void corr_cid_closed_ladder_lagrangian(const char* pairs, const char* list, const char* Y, const double* t,
                                       double c0sq, const double* C, int32_t nc, int32_t no, int32_t n) {
  ladder_lagrangian(pairs, list, Y, ArrayPairs{t, no, n - nc - no}, c0sq, C, nc, no, n);
}

void corr_cid_closed_relaxed(const char* list, const char* Ca, const char* ea, const char* nnno, const char* S,
                             const char* T, int32_t nc, int32_t no, int32_t n, double threshold,
                             const CidDensityRecords& out, int32_t gradient) {
  const int32_t nv = n - nc - no;
  const int64_t N = n, NN = N * N, d = N * (N + 1) / 2;
  if (run_state.master) {
    rec_allocate("Ynop", 8 * NN);
    rec_allocate("Woop", 8 * d);
    rec_allocate("D0p", 8 * d);
  }
  // the density blocks in the layouts of the integral blocks they multiply
  corr_doubles_density_occupied(S, T, "Poooopq", no, nv);
  corr_doubles_size_record("Pvovopq", no, nv, 1);
  corr_doubles_size_record("Pvvoopq", no, nv, 1);
  corr_doubles_record_axpby("Pvovopq", S, 0.0, 2.0, 0, 0, no, nv, 1);
  corr_doubles_record_axpby("Pvvoopq", "Pvvoopq", 0.0, 0.0, 0, 0, no, nv, 0);
  corr_doubles_density_ring(S, T, "Pvvoopq", "Pvovopq", no, nv);
  // back to the half-transformed layouts, and the Lagrangian: the
  // transformed indices, the occupied ones through (nn|no), the ladder
  corr_transform_second_index("Rnonopq", "Rnnoopq", nnno, Ca, n, nc, no);
  corr_doubles_density_back_transform("Pvovopq", "Pvvoopq", "Poooopq", "Pnonopq", "Pnnoopq", "Rnonopq", "Rnnoopq",
                                      Ca, "Ynop", n, nc, no, nv);
  corr_doubles_lagrangian_occupied("Pnonopq", "Pnnoopq", nnno, "Ynop", n, nc, no);
  corr_doubles_lagrangian_virtual_direct(S, T, list, Ca, "Ynop", "Ann", "Dnn", "Fnn", nc, no, nv, n);
  tim_section("Response Contributions", '0');
  tim_section("Response Contributions", '-');
  corr_mp2_zvector("D0p", "D0p", out.Da, out.Da, out.D, "Woop", "Woop", out.W, "Ynop", "Ynop", Ca, Ca, ea, ea, list,
                   nc, no, no, n, 1, threshold);
  tim_section("Response Contributions", '+');
  tim_section("Response Contributions", 'r');
  if (gradient != 0) {
    // the separable part replaces the integrals; the three-index part and
    // the ladder's pair part are added
    corr_doubles_pair_density_half_transformed("Pnonopq", "Pnnoopq", nnno, Ca, n, nc, no);
    jk_pair_density_restricted(list, "D0p", out.Da, n);
    corr_back_transform_first_index(nnno, list, Ca, n, nc, no);
    corr_doubles_pair_density_virtual_direct(S, T, list, Ca, "Ann", "Dnn", nc, no, nv, n);
  }
  rec_free("Pnnoopq");
  rec_free("Pnonopq");
  rec_free("Rnnoopq");
  rec_free("Rnonopq");
  rec_free("Pvvoopq");
  rec_free("Pvovopq");
  rec_free("Poooopq");
  if (run_state.master) {
    rec_free("D0p");
    rec_free("Woop");
    rec_free("Ynop");
  }
}

}  // namespace kelvane
