// The unrestricted path of the older doubles programs CCD_OLD and CID_OLD:
// doubles amplitudes over the alpha and beta orbitals of an unrestricted
// (or any spin-unrestricted canonical) reference, plain Jacobi steps without
// extrapolation. CCD_OLD and CID_OLD iterate on the distributed spin-blocked
// records of doubles_records_open.h; the reference residual the record path
// is tested against runs on whole spin-orbital arrays (below).
//
// Spin orbitals: occupied alpha 0 .. Noa-1 then beta Noa .. O-1; virtual
// alpha 0 .. Nva-1 then beta Nva .. V-1. Amplitudes t(I,J,A,B) are
// antisymmetric in (I,J) and in (A,B) and vanish unless the spins of (A,B)
// are those of (I,J). The residual is the connected coupled-cluster doubles
// residual in spin orbitals:
//   G = <ij||ab> + D t + 1/2 sum_mn t(mn,ab) W(mn,ij) + 1/2 sum_ef t(ij,ef) <ab||ef>
//     + P(ij) P(ab) sum_me t(im,ae) W(mb,ej)
//     + P(ab) sum_e t(ij,ae) Fv(b,e) - P(ij) sum_m t(im,ab) Fo(m,j),
//   W(mn,ij) = <mn||ij> + 1/2 sum_ef t(ij,ef) <mn||ef>,
//   W(mb,ej) = <mb||ej> - 1/2 sum_nf t(jn,fb) <mn||ef>,
//   Fv(a,e) = -1/2 sum_mnf t(mn,af) <mn||ef>,   Fo(m,i) = 1/2 sum_nef t(in,ef) <mn||ef>,
// the terms of second order in t left out for CI doubles. The particle-
// particle ladder runs through the basis-function integrals.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "correlation/doubles.h"
#include "correlation/doubles_records_open.h"
#include "correlation/list_kernels.h"
#include "correlation/transform.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;

// <ij||ab> over the spin orbitals from (ia|jb).
Vec antisymmetric_oovv(const SpinDoublesIntegrals& I) {
  const int32_t O = I.O, V = I.V, ov = O * V;
  Vec A(static_cast<size_t>(int64_t{O} * O * V * V), 0.0);
  for (int32_t i = 0; i < O; ++i)
    for (int32_t j = 0; j < O; ++j)
      for (int32_t a = 0; a < V; ++a)
        for (int32_t b = 0; b < V; ++b) {
          double v = 0;
          if (I.so[i] == I.sv[a] && I.so[j] == I.sv[b]) v += I.K[int64_t{i * V + a} * ov + j * V + b];
          if (I.so[i] == I.sv[b] && I.so[j] == I.sv[a]) v -= I.K[int64_t{i * V + b} * ov + j * V + a];
          A[((int64_t{i} * O + j) * V + a) * V + b] = v;
        }
  return A;
}

}  // namespace

void corr_doubles_spin_dots(const double* X, const double* Y, const SpinDoublesIntegrals& I, double* blocks) {
  const int32_t O = I.O, V = I.V;
  const int64_t vv = int64_t{V} * V;
  blocks[0] = blocks[1] = blocks[2] = 0;
  for (int32_t i = 0; i < O; ++i)
    for (int32_t j = 0; j < O; ++j) {
      const double* x = X + (int64_t{i} * O + j) * vv;
      const double* y = Y + (int64_t{i} * O + j) * vv;
      double s = 0;
      for (int64_t p = 0; p < vv; ++p) s += x[p] * y[p];
      blocks[I.so[i] != I.so[j] ? 2 : I.so[i]] += 0.25 * s;
    }
}

void corr_ccd_spin_residual(double* G, const double* t, const double* ladder_vv, const SpinDoublesIntegrals& I,
                            const double* eo, const double* ev, int32_t quadratic) {
  const double q = quadratic != 0 ? 1.0 : 0.0;
  const int32_t O = I.O, V = I.V, ov = O * V, oo = O * O, vv = V * V;
  const int64_t n2 = int64_t{ov} * ov;
  auto at = [&](int32_t i, int32_t j, int32_t a, int32_t b) { return ((int64_t{i} * O + j) * V + a) * V + b; };
  const Vec A = antisymmetric_oovv(I);
  // W(mn,ij) as an oo x oo matrix, rows (m n).
  Vec Wo(static_cast<size_t>(int64_t{oo} * oo));
  for (int32_t m = 0; m < O; ++m)
    for (int32_t n = 0; n < O; ++n)
      for (int32_t i = 0; i < O; ++i)
        for (int32_t j = 0; j < O; ++j) {
          double v = 0;
          if (I.so[m] == I.so[i] && I.so[n] == I.so[j]) v += I.Oo[((int64_t{m} * O + i) * O + n) * O + j];
          if (I.so[m] == I.so[j] && I.so[n] == I.so[i]) v -= I.Oo[((int64_t{m} * O + j) * O + n) * O + i];
          Wo[int64_t{m * O + n} * oo + i * O + j] = v;
        }
  if (q != 0) la_multiply_blocked(A.data(), t, Wo.data(), oo, vv, oo, -1, 1, -1, 0.5, 1.0);
  // The ring matrices: R[(i a),(m e)] = t(i,m,a,e), Ar[(m e),(n f)] = <mn||ef>,
  // B[(m e),(j b)] = <mb||ej>.
  Vec R(n2), Ar(n2), B(n2);
  for (int32_t i = 0; i < O; ++i)
    for (int32_t a = 0; a < V; ++a)
      for (int32_t m = 0; m < O; ++m)
        for (int32_t e = 0; e < V; ++e) {
          const int64_t r = int64_t{i * V + a} * ov + m * V + e;
          R[r] = t[at(i, m, a, e)];
          Ar[r] = A[at(i, m, a, e)];
        }
  for (int32_t m = 0; m < O; ++m)
    for (int32_t e = 0; e < V; ++e)
      for (int32_t j = 0; j < O; ++j)
        for (int32_t b = 0; b < V; ++b) {
          double v = 0;
          if (I.so[m] == I.sv[e] && I.sv[b] == I.so[j]) v += I.K[int64_t{m * V + e} * ov + j * V + b];
          if (I.so[m] == I.so[j] && I.sv[b] == I.sv[e]) v -= I.Jm[((int64_t{m} * O + j) * V + b) * V + e];
          B[int64_t{m * V + e} * ov + j * V + b] = v;
        }
  if (q != 0) la_multiply_blocked(Ar.data(), R.data(), B.data(), ov, ov, ov, -1, -1, -1, 0.5, 1.0);
  Vec ring(n2);
  la_multiply_blocked(R.data(), B.data(), ring.data(), ov, ov, ov, -1, -1, -1, 1.0, 0.0);
  // One-index intermediates.
  Vec Fv(static_cast<size_t>(vv), 0.0), Fo(static_cast<size_t>(oo), 0.0);
  if (q != 0) {
    for (int32_t m = 0; m < O; ++m)
      for (int32_t n = 0; n < O; ++n)
        for (int32_t a = 0; a < V; ++a)
          for (int32_t e = 0; e < V; ++e) {
            const double* ta = t + at(m, n, a, 0);
            const double* ae = A.data() + at(m, n, e, 0);
            double s = 0;
            for (int32_t f = 0; f < V; ++f) s += ta[f] * ae[f];
            Fv[a * V + e] -= 0.5 * s;
          }
    for (int32_t m = 0; m < O; ++m)
      for (int32_t i = 0; i < O; ++i) {
        double s = 0;
        for (int32_t n = 0; n < O; ++n) {
          const double* ti = t + at(i, n, 0, 0);
          const double* am = A.data() + at(m, n, 0, 0);
          for (int32_t ef = 0; ef < vv; ++ef) s += ti[ef] * am[ef];
        }
        Fo[m * O + i] = 0.5 * s;
      }
  }
  // 1/2 sum_mn W(mn,ij) t(mn,ab) in the amplitude layout.
  la_multiply_blocked(Wo.data(), t, G, oo, oo, vv, 1, -1, -1, 0.5, 0.0);
  for (int32_t i = 0; i < O; ++i)
    for (int32_t j = 0; j < O; ++j)
      for (int32_t a = 0; a < V; ++a)
        for (int32_t b = 0; b < V; ++b) {
          const int64_t p = at(i, j, a, b);
          double g = A[p] + (ev[a] + ev[b] - eo[i] - eo[j]) * t[p] + ladder_vv[p];
          g += ring[int64_t{i * V + a} * ov + j * V + b] - ring[int64_t{j * V + a} * ov + i * V + b] -
               ring[int64_t{i * V + b} * ov + j * V + a] + ring[int64_t{j * V + b} * ov + i * V + a];
          if (q != 0) {
            for (int32_t e = 0; e < V; ++e) g += t[at(i, j, a, e)] * Fv[b * V + e] - t[at(i, j, b, e)] * Fv[a * V + e];
            for (int32_t m = 0; m < O; ++m) g -= t[at(i, m, a, b)] * Fo[m * O + j] - t[at(j, m, a, b)] * Fo[m * O + i];
          }
          G[p] += g;
        }
}

namespace {

// The spin-orbital integral blocks from the first-index transformations of
// the alpha ("Rnnnop") and beta ("Rnnnoq") correlated occupied orbitals;
// C holds the O + V spin-orbital vectors (occupied, then virtual) of n
// coefficients. Every node adds its own occupied orbitals, then the sums
// are shared.
void gather_spin_integrals(SpinDoublesIntegrals& I, const double* C, int32_t noa, int32_t nob, int32_t n) {
  const int32_t O = I.O, V = I.V, M = O + V, ov = O * V;
  const int64_t d = int64_t{n} * (n + 1) / 2, NN = int64_t{n} * n;
  I.K.assign(static_cast<size_t>(int64_t{ov} * ov), 0.0);
  I.Oo.assign(static_cast<size_t>(int64_t{O} * O * O * O), 0.0);
  I.Jm.assign(static_cast<size_t>(int64_t{O} * O * V * V), 0.0);
  const double* Co = C;
  const double* Cv = C + int64_t{O} * n;
  Vec tri(static_cast<size_t>(n * d)), H(static_cast<size_t>(M * d)), S(NN), hv(static_cast<size_t>(int64_t{M} * n)),
      Y(static_cast<size_t>(int64_t{M} * M));
  for (int32_t spin = 0; spin < 2; ++spin) {
    const int32_t count = spin == 0 ? noa : nob;
    const char* record = spin == 0 ? "Rnnnop" : "Rnnnoq";
    int64_t local = 0;
    for (int32_t k = 0; k < count; ++k) {
      if (k % run_state.nodes != run_state.node) continue;
      const int32_t P = spin == 0 ? k : noa + k;
      rec_read(record, 8 * local * n * d, tri.data(), 8 * n * d);
      ++local;
      // H[z][(mu nu)] = (mu nu|z P)
      la_multiply_blocked(C, tri.data(), H.data(), M, n, static_cast<int32_t>(d), -1, -1, -1, 1.0, 0.0);
      for (int32_t z = 0; z < M; ++z) {
        const double* h = H.data() + z * d;
        for (int32_t mu = 0; mu < n; ++mu)
          for (int32_t nu = 0; nu <= mu; ++nu) S[int64_t{mu} * n + nu] = S[int64_t{nu} * n + mu] = h[mu * (mu + 1) / 2 + nu];
        if (z >= O) {
          // (b j|a P) = (P a|j b) for the virtual a = z - O
          const int32_t a = z - O;
          la_multiply_blocked(Cv, S.data(), hv.data(), V, n, n, -1, -1, -1, 1.0, 0.0);
          la_multiply_blocked(hv.data(), Co, Y.data(), V, n, O, -1, 1, -1, 1.0, 0.0);
          for (int32_t j = 0; j < O; ++j)
            for (int32_t b = 0; b < V; ++b) I.K[int64_t{P * V + a} * ov + j * V + b] = Y[b * O + j];
        } else {
          // (x y|m P) = (m P|x y) for occupied and for virtual x, y
          const int32_t m = z;
          la_multiply_blocked(Co, S.data(), hv.data(), O, n, n, -1, -1, -1, 1.0, 0.0);
          la_multiply_blocked(hv.data(), Co, Y.data(), O, n, O, -1, 1, -1, 1.0, 0.0);
          std::memcpy(&I.Oo[(int64_t{m} * O + P) * O * O], Y.data(), sizeof(double) * O * O);
          la_multiply_blocked(Cv, S.data(), hv.data(), V, n, n, -1, -1, -1, 1.0, 0.0);
          la_multiply_blocked(hv.data(), Cv, Y.data(), V, n, V, -1, 1, -1, 1.0, 0.0);
          std::memcpy(&I.Jm[(int64_t{m} * O + P) * V * V], Y.data(), sizeof(double) * V * V);
        }
      }
    }
  }
  corr_doubles_sum_everywhere(I.K.data(), static_cast<int64_t>(I.K.size()));
  corr_doubles_sum_everywhere(I.Oo.data(), static_cast<int64_t>(I.Oo.size()));
  corr_doubles_sum_everywhere(I.Jm.data(), static_cast<int64_t>(I.Jm.size()));
}

// L(ij,ab) = sum_ef t(ij,ef) (ae|bf), a and e of one spin, b and f of one
// spin, through the basis-function integrals: for every occupied pair and
// spin pair (s1, s2) allowed by the pair's spins, X = Cv_s1^T t_sub Cv_s2,
// Z = sum (mu lam|nu sig) X(lam, sig), L_sub = Cv_s1 Z Cv_s2^T.
void ladder_virtual_direct_spin(double* L, const double* t, const char* list, const SpinDoublesIntegrals& I,
                                const double* Cva, const double* Cvb, int32_t nva, int32_t n) {
  const int32_t O = I.O, V = I.V;
  const int64_t NN = int64_t{n} * n, vv = int64_t{V} * V;
  struct Item { int32_t i, j, s1, s2; };
  std::vector<Item> items;
  for (int32_t i = 0; i < O; ++i)
    for (int32_t j = 0; j < O; ++j)
      for (int32_t s1 = 0; s1 < 2; ++s1)
        for (int32_t s2 = 0; s2 < 2; ++s2)
          if (s1 + s2 == I.so[i] + I.so[j]) items.push_back({i, j, s1, s2});
  const int32_t K = static_cast<int32_t>(items.size());
  std::memset(L, 0, sizeof(double) * O * O * vv);
  if (K == 0) return;
  const int64_t local_count = corr_local_count(K);
  rec_allocate("Anonopq", 8 * std::max<int64_t>(local_count, 1) * NN);
  rec_allocate("Fnn", 8 * std::max<int64_t>(local_count, 1) * NN);
  auto first = [&](int32_t s) { return s == 0 ? 0 : nva; };
  auto count = [&](int32_t s) { return s == 0 ? nva : V - nva; };
  auto coef = [&](int32_t s) { return s == 0 ? Cva : Cvb; };
  Vec sub(static_cast<size_t>(vv)), half(static_cast<size_t>(int64_t{V} * n)), X(NN);
  int64_t local = 0;
  for (int32_t k = 0; k < K; ++k) {
    if (k % run_state.nodes != run_state.node) continue;
    const Item& it = items[k];
    const int32_t n1 = count(it.s1), n2 = count(it.s2);
    std::fill(X.begin(), X.end(), 0.0);
    if (n1 > 0 && n2 > 0) {
      const double* tij = t + (int64_t{it.i} * O + it.j) * vv;
      for (int32_t e = 0; e < n1; ++e)
        for (int32_t f = 0; f < n2; ++f) sub[int64_t{e} * n2 + f] = tij[int64_t{first(it.s1) + e} * V + first(it.s2) + f];
      la_multiply_blocked(sub.data(), coef(it.s2), half.data(), n1, n2, n, -1, -1, -1, 1.0, 0.0);
      la_multiply_blocked(coef(it.s1), half.data(), X.data(), n, n1, n, 1, -1, -1, 1.0, 0.0);
    }
    rec_write("Anonopq", 8 * local * NN, X.data(), 8 * NN);
    ++local;
  }
  ten_ao_pair_exchange_contract("Fnn", "Anonopq", list, 1, K, 0);
  local = 0;
  for (int32_t k = 0; k < K; ++k) {
    if (k % run_state.nodes != run_state.node) continue;
    const Item& it = items[k];
    const int32_t n1 = count(it.s1), n2 = count(it.s2);
    rec_read("Fnn", 8 * local * NN, X.data(), 8 * NN);
    ++local;
    if (n1 == 0 || n2 == 0) continue;
    la_multiply_blocked(coef(it.s1), X.data(), half.data(), n1, n, n, -1, -1, -1, 1.0, 0.0);
    la_multiply_blocked(half.data(), coef(it.s2), sub.data(), n1, n, n2, -1, 1, -1, 1.0, 0.0);
    double* lij = L + (int64_t{it.i} * O + it.j) * vv;
    for (int32_t a = 0; a < n1; ++a)
      for (int32_t b = 0; b < n2; ++b) lij[int64_t{first(it.s1) + a} * V + first(it.s2) + b] = sub[int64_t{a} * n2 + b];
  }
  rec_free("Fnn");
  rec_free("Anonopq");
  corr_doubles_sum_everywhere(L, int64_t{O} * O * vv);
}

}  // namespace

namespace {

// The spin-orbital vectors (occupied alpha, beta; virtual alpha, beta),
// their energies and the spin-orbital integral blocks on every node.
struct SpinSetup {
  SpinDoublesIntegrals I;
  Vec Cab, C, eo, ev;
};

void spin_setup(SpinSetup* s, const char* list, const char* Ca, const char* Cb, const char* ea, const char* eb,
                int32_t nc, int32_t noa, int32_t nob, int32_t n, const char* method, bool integrals) {
  const int32_t nva = n - nc - noa, O = noa + nob, V = (nva) + (n - nc - nob);
  const int64_t NN = int64_t{n} * n;
  s->Cab.assign(static_cast<size_t>(2 * NN), 0.0);
  Vec e(static_cast<size_t>(2 * n));
  if (run_state.master) {
    rec_read(Ca, 0, s->Cab.data(), 8 * NN);
    rec_read(Cb, 0, s->Cab.data() + NN, 8 * NN);
    rec_read(ea, 0, e.data(), 8 * int64_t{n});
    rec_read(eb, 0, e.data() + n, 8 * int64_t{n});
  }
  if (run_state.nodes > 1) {
    msg_transfer(s->Cab.data(), static_cast<int32_t>(2 * NN), 2, 0, 'b');
    msg_transfer(e.data(), 2 * n, 2, 0, 'b');
  }
  SpinDoublesIntegrals& I = s->I;
  I.O = O;
  I.V = V;
  I.so.assign(static_cast<size_t>(O), 0);
  I.sv.assign(static_cast<size_t>(V), 0);
  s->C.assign(static_cast<size_t>(int64_t{O + V} * n), 0.0);
  s->eo.assign(static_cast<size_t>(O), 0.0);
  s->ev.assign(static_cast<size_t>(V), 0.0);
  auto put = [&](int32_t row, int32_t spin, int32_t orbital) {
    std::memcpy(&s->C[int64_t{row} * n], &s->Cab[spin * NN + int64_t{orbital} * n], sizeof(double) * n);
    return e[spin * n + orbital];
  };
  for (int32_t i = 0; i < O; ++i) {
    const int32_t spin = i < noa ? 0 : 1;
    I.so[i] = spin;
    s->eo[i] = put(i, spin, nc + (spin == 0 ? i : i - noa));
  }
  for (int32_t a = 0; a < V; ++a) {
    const int32_t spin = a < nva ? 0 : 1;
    I.sv[a] = spin;
    s->ev[a] = put(O + a, spin, spin == 0 ? nc + noa + a : nc + nob + a - nva);
  }
  for (int32_t spin = 0; spin < 2; ++spin) {
    const int32_t no = spin == 0 ? noa : nob;
    if (no > 0 && !(s->ev[spin == 0 ? 0 : nva] - s->eo[spin == 0 ? noa - 1 : O - 1] > 0))
      run_fatal_stop_printf("\n %s: vanishing %s orbital-energy denominator (highest occupied, lowest virtual)\n",
                            method, spin == 0 ? "alpha" : "beta");
  }
  if (!integrals) return;
  corr_transform_first_index("Rnnnop", list, Ca, n, nc, noa);
  if (nob > 0) corr_transform_first_index("Rnnnoq", list, Cb, n, nc, nob);
  gather_spin_integrals(I, s->C.data(), noa, nob, n);
  if (nob > 0) rec_free("Rnnnoq");
  rec_free("Rnnnop");
}

void check_counts(const char* method, int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t max_iterations) {
  if (noa + nob < 2 || nva < 1 || nvb < 1)
    run_fatal_stop_printf("\n %s needs at least two correlated electrons and a virtual orbital of each spin\n", method);
  if (max_iterations < 1) run_fatal_stop_printf("\n %s needs an iteration limit of at least 1\n", method);
}

// The amplitude count of the heading: the coupled-cluster program counts
// the mixed-spin amplitudes once, the CI program twice (its two mixed
// blocks, distributed over the beta and over the alpha occupied orbitals).
void print_heading(const char* timer, int32_t nc, int32_t noa, int32_t nob, int32_t nva, int32_t nvb,
                   int32_t coupled) {
  if (!run_state.master) return;
  const int64_t aa = int64_t{noa} * nva, bb = int64_t{nob} * nvb;
  const int64_t NT = aa * aa + (coupled ? 1 : 2) * aa * bb + bb * bb;
  std::printf("\n\n %s with Double Substitutions:\n Nc= %2d, Noa= %2d, Nob= %2d, Nva= %3d, Nvb= %3d, NT= %lld\n",
              timer, nc, noa, nob, nva, nvb, static_cast<long long>(NT));
  std::fflush(stdout);
}

}  // namespace

void corr_doubles_unrestricted_reference(const char* list, const char* Ca, const char* Cb, const char* ea,
                                         const char* eb, int32_t nc, int32_t noa, int32_t nob, int32_t n,
                                         const double* t, double* G, int32_t coupled) {
  SpinSetup s;
  spin_setup(&s, list, Ca, Cb, ea, eb, nc, noa, nob, n, "doubles", true);
  const SpinDoublesIntegrals& I = s.I;
  const int32_t nva = n - nc - noa;
  const int64_t NN = int64_t{n} * n, nt = int64_t{I.O} * I.O * I.V * I.V;
  Vec L(static_cast<size_t>(nt));
  ladder_virtual_direct_spin(L.data(), t, list, I, s.Cab.data() + int64_t{nc + noa} * n,
                             s.Cab.data() + NN + int64_t{nc + nob} * n, nva, n);
  corr_ccd_spin_residual(G, t, L.data(), I, s.eo.data(), s.ev.data(), coupled);
  if (!coupled) return;
  const Vec R = antisymmetric_oovv(I);
  double Eb[3];
  corr_doubles_spin_dots(R.data(), t, I, Eb);
  const double Ec = Eb[0] + Eb[1] + Eb[2];
  for (int64_t p = 0; p < nt; ++p) G[p] += Ec * t[p];
}

// CCD_OLD (coupled) or CID_OLD on an unrestricted reference over the
// distributed spin-blocked records: the integral blocks once, then per
// iteration the residual term by term, the energy estimate (the Rayleigh
// quotient of the intermediate-normalised wave function for CI), the shift
// and a plain step.
void corr_doubles_old_unrestricted(const char* list, const char* Ca, const char* Cb, const char* ea, const char* eb,
                                   double* energy, double* correlation, int32_t nc, int32_t noa, int32_t nob,
                                   int32_t n, int32_t max_iterations, double threshold, int32_t coupled) {
  const char* method = coupled ? "CCD_OLD" : "CID_OLD";
  const char* timer = coupled ? "Coupled Cluster Equations" : "Configuration Interaction";
  const int32_t nva = n - nc - noa, nvb = n - nc - nob;
  check_counts(method, noa, nob, nva, nvb, max_iterations);
  print_heading(timer, nc, noa, nob, nva, nvb, coupled);
  tim_section(timer, '0');
  tim_section(timer, '-');
  // the hole-hole ladder, the rings and the particle-particle ladder; the CI
  // program times all three and reports them after its first iteration
  const char* const ci_timers[3] = {"CI contributions <ij||kl>", "CI contributions <ac||ik>",
                                    "CI contributions <ab||cd>"};
  const char* const cc_timers[3] = {nullptr, nullptr, ci_timers[2]};
  const char* const* timers = coupled ? cc_timers : ci_timers;
  for (int32_t k = 0; k < 3; ++k)
    if (timers[k] != nullptr) tim_section(timers[k], '0');
  {
    SpinSetup s;
    spin_setup(&s, list, Ca, Cb, ea, eb, nc, noa, nob, n, method, false);
  }
  const OpenDoublesCounts c{noa, nob, nva, nvb};
  const OpenDoublesNames &T = kCcdOpenT, &G = kCcdOpenG, &R = kCcdOpenR;
  corr_ccd_unrestricted_setup(list, Ca, Cb, n, nc, c);
  corr_doubles_apply_denominator_unrestricted(T, R, ea, eb, nc, c, -1, 0.0, -1.0);
  double Eb[3] = {0, 0, 0}, Nb[3] = {0, 0, 0}, Hb[3] = {0, 0, 0}, Zb[3] = {0, 0, 0};
  corr_doubles_record_dots_unrestricted(R, T, &Eb[0], &Eb[1], &Eb[2], c);
  corr_doubles_record_dots_unrestricted(T, T, &Nb[0], &Nb[1], &Nb[2], c);
  corr_doubles_print_second_order(Eb, Nb);

  double E_it = 0, Nlast = 0, residual = 0;
  int32_t converged = 0;
  for (int32_t it = 0; it < max_iterations; ++it) {
    corr_doubles_print_iteration_heading(it);
    corr_ccd_unrestricted_residual(list, Ca, Cb, ea, eb, n, nc, c, coupled, timers, !coupled && it == 0);
    corr_doubles_record_dots_unrestricted(T, T, &Nb[0], &Nb[1], &Nb[2], c);
    corr_doubles_record_dots_unrestricted(R, T, &Eb[0], &Eb[1], &Eb[2], c);
    corr_doubles_record_dots_unrestricted(G, T, &Hb[0], &Hb[1], &Hb[2], c);
    const double Nt = Nb[0] + Nb[1] + Nb[2];
    E_it = (Eb[0] + Eb[1] + Eb[2] + Hb[0] + Hb[1] + Hb[2]) / (1 + Nt);
    corr_doubles_record_axpby_unrestricted(G, T, 1.0, -E_it, c);
    corr_doubles_record_dots_unrestricted(G, G, &Zb[0], &Zb[1], &Zb[2], c);
    double g[3] = {std::sqrt(Zb[0] + Zb[1] + Zb[2]), E_it, Nt};
    corr_doubles_print_iteration(Eb, Nb, Zb, E_it);
    if (run_state.nodes > 1) msg_transfer(g, 3, 2, 0, 'b');
    E_it = g[1];
    Nlast = g[2];
    residual = g[0];
    converged = corr_doubles_converged(g[0], E_it, threshold, method, it);
    if (converged || it == max_iterations - 1) break;
    corr_doubles_apply_denominator_unrestricted(T, G, ea, eb, nc, c, -1, 1.0, -1.0);
  }
  if (!coupled)
    for (const char* t : ci_timers) tim_section(t, 'r');
  // CI prints the reference weight c0 = (1 + <T|T>)^(-1/2) of the last evaluation
  corr_doubles_finish(method, coupled ? 0 : 1, converged, max_iterations, residual, threshold, Nlast, E_it, energy,
                      correlation);
  if (coupled) {
    tim_section(cc_timers[2], 'r');
  } else {
    // the occupied two-particle density blocks of the normalised CI function
    // (S = c0^2 T); the caller's later steps go on
    corr_doubles_record_axpby_unrestricted(kCidOpenS, T, 0.0, 1.0 / (1.0 + Nlast), c);
    corr_doubles_density_occupied_unrestricted(kCidOpenS, T, kCidOpenP, "Pooooqp", c);
  }
  corr_ccd_unrestricted_free();
  tim_section(timer, '+');
  tim_section(timer, 'r');
}

}  // namespace kelvane
