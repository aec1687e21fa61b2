// Brute-force determinant reference for the CI tests, built without any of
// the engine's string code: determinants are bit masks, operators act by
// second quantisation on spin orbitals.
//
// Spin orbitals: alpha orbital p is spin orbital p, beta orbital p is spin
// orbital n + p. A determinant is the product of the creators of its
// occupied spin orbitals in ascending spin-orbital order (so all alpha
// creators stand left of all beta creators) applied to the vacuum.
// a_Q and a+_P carry the sign (-1)^(number of occupied spin orbitals below).
//
// Determinant order (full CAS): I = Ib C(n, Na) + Ia, where Ia and Ib are
// the positions of the alpha and beta occupation masks among all masks of
// their electron count in increasing numeric order (which is the
// colexicographic order of the occupied sets).
//
// Integrals: a random symmetric h (n x n) and a random V with the 8-fold
// symmetry (pq|rs) = (qp|rs) = (rs|pq) = ...; their packed forms use
// P(p,q) = max(p,q)(max(p,q)+1)/2 + min(p,q).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace kelvane::ci_oracle {

inline int64_t packed(int64_t p, int64_t q) { return p > q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p; }

// Deterministic uniform values in [-1, 1).
struct Random {
  uint64_t state;
  explicit Random(uint64_t seed) : state(seed * 6364136223846793005ull + 1442695040888963407ull) {}
  double next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }
};

struct Integrals {
  int n = 0;
  std::vector<double> h;       // packed, n(n+1)/2
  std::vector<double> v;       // packed 8-fold, l(l+1)/2
  double one(int p, int q) const { return h[packed(p, q)]; }
  double two(int p, int q, int r, int s) const { return v[packed(packed(p, q), packed(r, s))]; }
};

// Random integrals; the diagonal of h and the Coulomb-like (pp|qq) are made
// larger so that the spectra look molecular (well separated lowest states).
inline Integrals random_integrals(int n, uint64_t seed, double scale = 0.3) {
  Random g(seed);
  Integrals x;
  x.n = n;
  const int64_t l = int64_t{n} * (n + 1) / 2;
  x.h.resize(l);
  x.v.resize(l * (l + 1) / 2);
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q) x.h[packed(p, q)] = scale * g.next() + (p == q ? -2.0 + 0.7 * p : 0.0);
  for (int64_t a = 0; a < l; ++a)
    for (int64_t b = 0; b <= a; ++b) x.v[packed(a, b)] = 0.1 * scale * g.next();
  for (int p = 0; p < n; ++p)
    for (int q = 0; q < n; ++q) x.v[packed(packed(p, p), packed(q, q))] += 0.5 + 0.05 * (p + q);
  return x;
}

inline int popcount(uint64_t m) { return __builtin_popcountll(m); }

// All masks of n bits with k set, ascending.
inline std::vector<uint64_t> strings(int n, int k) {
  std::vector<uint64_t> out;
  for (uint64_t m = 0; m < (uint64_t{1} << n); ++m)
    if (popcount(m) == k) out.push_back(m);
  return out;
}

struct Space {
  int n, na, nb;
  std::vector<uint64_t> alpha, beta;
  std::vector<uint64_t> dets;   // spin-orbital masks, alpha in bits 0..n-1, beta in n..2n-1
  std::vector<int64_t> lookup;  // mask -> determinant index (-1: not in the space)
  Space(int n_, int na_, int nb_) : n(n_), na(na_), nb(nb_), alpha(strings(n_, na_)), beta(strings(n_, nb_)) {
    lookup.assign(size_t{1} << (2 * n), -1);
    for (uint64_t b : beta)
      for (uint64_t a : alpha) {
        lookup[a | (b << n)] = static_cast<int64_t>(dets.size());
        dets.push_back(a | (b << n));
      }
  }
  int64_t size() const { return static_cast<int64_t>(dets.size()); }
  int64_t index(uint64_t det) const { return lookup[det]; }
};

// Applies a_Q (create = false) or a+_Q (create = true); returns 0 when the
// result vanishes, else the sign, and updates the mask.
inline int apply(uint64_t& det, int q, bool create) {
  const uint64_t bit = uint64_t{1} << q;
  if (bool(det & bit) == create) return 0;
  const int below = popcount(det & (bit - 1));
  det ^= bit;
  return (below & 1) ? -1 : 1;
}

// Operator string ops (applied right to left: the last entry acts first) on
// a determinant; returns the sign (0: vanishes) and the result mask.
inline int apply_string(uint64_t& det, std::initializer_list<std::pair<int, bool>> ops) {
  int sign = 1;
  const std::pair<int, bool>* first = ops.begin();
  for (const std::pair<int, bool>* op = ops.end(); op != first;) {
    --op;
    sign *= apply(det, op->first, op->second);
    if (!sign) return 0;
  }
  return sign;
}

// Every non-vanishing <I|op|J> of the one-particle operators a+_p a_q and
// the two-particle operators a+_p a+_r a_s a_q (spins sigma for p, q and tau
// for r, s), as f(I, J, sign, p, q) and g(I, J, sign, p, q, r, s).
template <class One, class Two>
void for_each_element(const Space& sp, One&& f, Two&& g) {
  const int n = sp.n;
  for (int64_t J = 0; J < sp.size(); ++J)
    for (int sig = 0; sig < 2; ++sig) {
      for (int p = 0; p < n; ++p)
        for (int q = 0; q < n; ++q) {
          uint64_t d = sp.dets[J];
          const int s = apply_string(d, {{p + sig * n, true}, {q + sig * n, false}});
          if (s) f(sp.index(d), J, s, p, q);
        }
      for (int tau = 0; tau < 2; ++tau)
        for (int p = 0; p < n; ++p)
          for (int q = 0; q < n; ++q)
            for (int r = 0; r < n; ++r)
              for (int s = 0; s < n; ++s) {
                uint64_t d = sp.dets[J];
                const int sg = apply_string(
                    d, {{p + sig * n, true}, {r + tau * n, true}, {s + tau * n, false}, {q + sig * n, false}});
                if (sg) g(sp.index(d), J, sg, p, q, r, s);
              }
    }
}

// Dense full Hamiltonian H[I N + J] = <I|H|J> with
// H = sum h_pq a+_p a_q + 1/2 sum (pq|rs) a+_p a+_r a_s a_q over spin orbitals
// of equal spin within each pair (p, q) and (r, s).
inline std::vector<double> hamiltonian(const Space& sp, const Integrals& x) {
  const int64_t N = sp.size();
  std::vector<double> H(N * N, 0.0);
  for_each_element(
      sp, [&](int64_t I, int64_t J, int s, int p, int q) { H[I * N + J] += s * x.one(p, q); },
      [&](int64_t I, int64_t J, int s, int p, int q, int r, int t) { H[I * N + J] += 0.5 * s * x.two(p, q, r, t); });
  return H;
}

// Densities of a symmetric CI-space matrix A (dense N x N):
// G1[p n + q] = sum A_IJ <I|E_pq|J>,
// G2[((p n + q) n + r) n + s] = sum A_IJ <I| sum a+_p a+_r a_s a_q |J>.
struct Densities {
  std::vector<double> g1, g2;
};
inline Densities densities(const Space& sp, const std::vector<double>& A) {
  const int64_t n = sp.n, N = sp.size();
  Densities out;
  out.g1.assign(n * n, 0.0);
  out.g2.assign(n * n * n * n, 0.0);
  for_each_element(
      sp, [&](int64_t I, int64_t J, int s, int p, int q) { out.g1[p * n + q] += s * A[I * N + J]; },
      [&](int64_t I, int64_t J, int s, int p, int q, int r, int t) {
        out.g2[((p * n + q) * n + r) * n + t] += s * A[I * N + J];
      });
  return out;
}

// Packs the densities as the engine stores them: D1 at P(p,q) = G1_pq;
// D2 at P(P(p,q), P(r,s)) = 1/16 of the sum over the eight orderings.
inline void pack_densities(const Densities& g, int n, std::vector<double>& d1, std::vector<double>& d2) {
  const int64_t l = int64_t{n} * (n + 1) / 2;
  d1.assign(l, 0.0);
  d2.assign(l * (l + 1) / 2, 0.0);
  auto G = [&](int p, int q, int r, int s) { return g.g2[((int64_t{p} * n + q) * n + r) * n + s]; };
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q) d1[packed(p, q)] = g.g1[p * n + q];
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q)
      for (int r = 0; r < n; ++r)
        for (int s = 0; s <= r; ++s) {
          if (packed(r, s) > packed(p, q)) continue;
          d2[packed(packed(p, q), packed(r, s))] = (G(p, q, r, s) + G(q, p, r, s) + G(p, q, s, r) + G(q, p, s, r) +
                                                    G(r, s, p, q) + G(s, r, p, q) + G(r, s, q, p) + G(s, r, q, p)) /
                                                   16.0;
        }
}

// <I|S^2|J> with S^2 = Sz(Sz+1) + S- S+, S+ = sum_p a+_{p alpha} a_{p beta}.
inline std::vector<double> spin_square(const Space& sp) {
  const int n = sp.n;
  const int64_t N = sp.size();
  const double sz = 0.5 * (sp.na - sp.nb);
  std::vector<double> S(N * N, 0.0);
  for (int64_t J = 0; J < N; ++J) {
    S[J * N + J] += sz * (sz + 1);
    for (int p = 0; p < n; ++p)
      for (int q = 0; q < n; ++q) {
        uint64_t d = sp.dets[J];
        // S- S+ = sum_pq a+_{q beta} a_{q alpha} a+_{p alpha} a_{p beta}
        const int s = apply_string(d, {{q + n, true}, {q, false}, {p, true}, {p + n, false}});
        if (s) S[sp.index(d) * N + J] += s;
      }
  }
  return S;
}

// ------------------------------------------------------------------------
// Single-reference view over one species of spin orbitals (beta count 0):
// the n = no + nv orbitals of `Integrals` are spin orbitals themselves, with
// (pq|rs) zero wherever a pair mixes spins, so one species covers the general
// spin-orbital case. Orbitals 0 .. no-1 are occupied in the reference and
// no .. no+nv-1 are virtual. States are sparse maps from determinant masks
// to coefficients, so the orbital count is limited only by the 64-bit mask.
//
// An amplitude array of rank r in the engines' layout (r virtual indices,
// then r occupied ones, first index fastest) defines the operator
//   T_r = (1/r!)^2 sum t(a1..ar, i1..ir) a+_a1 ... a+_ar a_ir ... a_i1,
// so T_r|ref> = sum over a1 < ... < ar, i1 < ... < ir of t times the
// determinant Phi(i1..ir -> a1..ar) = a+_a1 ... a+_ar a_ir ... a_i1 |ref>.
using SparseState = std::map<uint64_t, double>;

inline uint64_t reference_mask(int no) { return no >= 64 ? ~uint64_t{0} : (uint64_t{1} << no) - 1; }
inline int excitation_level(uint64_t det, int no) { return popcount(det >> no); }
inline SparseState reference_state(int no) { return SparseState{{reference_mask(no), 1.0}}; }

inline void add_to(SparseState& y, const SparseState& x, double factor = 1.0) {
  for (const auto& [det, c] : x) y[det] += factor * c;
}
inline double dot(const SparseState& x, const SparseState& y) {
  double s = 0.0;
  for (const auto& [det, c] : x) {
    const auto it = y.find(det);
    if (it != y.end()) s += c * it->second;
  }
  return s;
}

// Applies a+_{v[0]} ... a+_{v[r-1]} a_{o[r-1]} ... a_{o[0]} (the rightmost acts
// first) to a determinant; returns the sign, 0 when it vanishes.
inline int apply_excitation(uint64_t& det, const int* v, const int* o, int r) {
  int sign = 1;
  for (int k = 0; k < r && sign; ++k) sign *= apply(det, o[k], false);
  for (int k = r - 1; k >= 0 && sign; --k) sign *= apply(det, v[k], true);
  return sign;
}

// The determinant Phi(occ -> vir) (counts from the class starts: occupied k
// is spin orbital k, virtual c is spin orbital no + c) as a unit state.
inline SparseState excited_determinant(int no, std::initializer_list<int> vir, std::initializer_list<int> occ) {
  std::vector<int> v, o(occ);
  for (int c : vir) v.push_back(no + c);
  uint64_t det = reference_mask(no);
  const int s = apply_excitation(det, v.data(), o.data(), static_cast<int>(o.size()));
  return s ? SparseState{{det, double(s)}} : SparseState{};
}

// T_r psi for an amplitude array t of rank r (1 to 4) over no occupied and nv
// virtual orbitals; every index tuple is visited.
inline SparseState excite(const double* t, int r, int no, int nv, const SparseState& psi) {
  const double weight[5] = {1.0, 1.0, 1.0 / 4.0, 1.0 / 36.0, 1.0 / 576.0};
  SparseState out;
  int64_t size = 1;
  for (int k = 0; k < r; ++k) size *= int64_t{nv} * no;
  int v[4], o[4];
  for (int64_t pos = 0; pos < size; ++pos) {
    const double x = t[pos];
    if (x == 0.0) continue;
    int64_t rest = pos;
    for (int k = 0; k < r; ++k) v[k] = no + static_cast<int>(rest % nv), rest /= nv;
    for (int k = 0; k < r; ++k) o[k] = static_cast<int>(rest % no), rest /= no;
    for (const auto& [det0, c] : psi) {
      uint64_t det = det0;
      const int s = apply_excitation(det, v, o, r);
      if (s) out[det] += weight[r] * s * x * c;
    }
  }
  return out;
}

// The part of psi at one excitation level of the reference.
inline SparseState project(const SparseState& psi, int no, int level) {
  SparseState out;
  for (const auto& [det, c] : psi)
    if (excitation_level(det, no) == level) out[det] = c;
  return out;
}

// Coefficients of psi on the determinants Phi(i1..ir -> a1..ar) as a full
// amplitude array of rank r (antisymmetric; 0 where an index repeats).
inline std::vector<double> amplitudes(const SparseState& psi, int r, int no, int nv) {
  int64_t size = 1;
  for (int k = 0; k < r; ++k) size *= int64_t{nv} * no;
  std::vector<double> t(size, 0.0);
  int v[4], o[4];
  for (int64_t pos = 0; pos < size; ++pos) {
    int64_t rest = pos;
    for (int k = 0; k < r; ++k) v[k] = no + static_cast<int>(rest % nv), rest /= nv;
    for (int k = 0; k < r; ++k) o[k] = static_cast<int>(rest % no), rest /= no;
    uint64_t det = reference_mask(no);
    const int s = apply_excitation(det, v, o, r);
    if (!s) continue;
    const auto it = psi.find(det);
    if (it != psi.end()) t[pos] = s * it->second;
  }
  return t;
}

// H psi with the one-species Hamiltonian of `Integrals` (n spin orbitals).
inline SparseState apply_hamiltonian(const Integrals& x, const SparseState& psi) {
  const int n = x.n;
  SparseState out;
  for (const auto& [det0, c] : psi) {
    for (int p = 0; p < n; ++p)
      for (int q = 0; q < n; ++q) {
        const double h = x.one(p, q);
        if (h == 0.0) continue;
        uint64_t d = det0;
        const int s = apply_string(d, {{p, true}, {q, false}});
        if (s) out[d] += s * h * c;
      }
    for (int p = 0; p < n; ++p)
      for (int q = 0; q < n; ++q)
        for (int r = 0; r < n; ++r)
          for (int s = 0; s < n; ++s) {
            const double v = x.two(p, q, r, s);
            if (v == 0.0) continue;
            uint64_t d = det0;
            const int sg = apply_string(d, {{p, true}, {r, true}, {s, false}, {q, false}});
            if (sg) out[d] += 0.5 * sg * v * c;
          }
  }
  return out;
}

inline double reference_energy(const Integrals& x, int no) {
  const SparseState ref = reference_state(no);
  return dot(ref, apply_hamiltonian(x, ref));
}

// H_N psi = (H - E_ref) psi.
inline SparseState apply_normal_hamiltonian(const Integrals& x, int no, const SparseState& psi) {
  SparseState out = apply_hamiltonian(x, psi);
  add_to(out, psi, -reference_energy(x, no));
  return out;
}

// <b_mu|H - E_ref|b_nu> over a list of states, dense (mu fastest).
inline std::vector<double> normal_hamiltonian_matrix(const Integrals& x, int no, const std::vector<SparseState>& basis) {
  const size_t m = basis.size();
  std::vector<double> M(m * m, 0.0);
  for (size_t nu = 0; nu < m; ++nu) {
    const SparseState h = apply_normal_hamiltonian(x, no, basis[nu]);
    for (size_t mu = 0; mu < m; ++mu) M[mu + m * nu] = dot(basis[mu], h);
  }
  return M;
}

// ------------------------------------------------------------------------
// States with one electron removed (N - 1 electrons, same one-species view).
// An ionised amplitude array of rank r (r - 1 virtual indices, then r
// occupied ones, first index fastest) is an excitation of rank r - 1 from
// holes i1 .. i(r-1) acting on the hole ir:
//   X_r = 1/((r-1)! r!) sum x(a1..a(r-1), i1..ir)
//         a+_a1 ... a+_a(r-1) a_i(r-1) ... a_i1 a_ir,
// so X_r|ref> = sum over a1 < ..., i1 < ... of x times the determinant that
// operator makes of |ref>; a state's part of rank r lies at excitation level
// r - 1 of the reference (`project`).

// Applies a+_{v[0]} ... a+_{v[r-2]} a_{o[r-2]} ... a_{o[0]} a_{o[r-1]} (the
// rightmost acts first) to a determinant; returns the sign, 0 when it
// vanishes.
inline int apply_ionisation(uint64_t& det, const int* v, const int* o, int r) {
  int sign = apply(det, o[r - 1], false);
  for (int k = 0; k + 1 < r && sign; ++k) sign *= apply(det, o[k], false);
  for (int k = r - 2; k >= 0 && sign; --k) sign *= apply(det, v[k], true);
  return sign;
}

inline int64_t ionised_size(int r, int no, int nv) {
  int64_t size = no;
  for (int k = 1; k < r; ++k) size *= int64_t{nv} * no;
  return size;
}

// Decodes a position of a rank-r ionised array into spin orbitals.
inline void ionised_indices(int64_t pos, int r, int no, int nv, int* v, int* o) {
  for (int k = 0; k < r - 1; ++k) v[k] = no + static_cast<int>(pos % nv), pos /= nv;
  for (int k = 0; k < r; ++k) o[k] = static_cast<int>(pos % no), pos /= no;
}

// X_r |ref> for an ionised amplitude array x of rank r (1 to 4); every index
// tuple is visited.
inline SparseState ionise(const double* x, int r, int no, int nv) {
  const double weight[5] = {1.0, 1.0, 1.0 / 2.0, 1.0 / 12.0, 1.0 / 144.0};
  SparseState out;
  int v[3], o[4];
  const int64_t size = ionised_size(r, no, nv);
  for (int64_t pos = 0; pos < size; ++pos) {
    if (x[pos] == 0.0) continue;
    ionised_indices(pos, r, no, nv, v, o);
    uint64_t det = reference_mask(no);
    const int s = apply_ionisation(det, v, o, r);
    if (s) out[det] += weight[r] * s * x[pos];
  }
  return out;
}

// Coefficients of an N - 1 electron state on the determinants of X_r|ref> as
// a full ionised array of rank r (antisymmetric; 0 where an index repeats).
inline std::vector<double> ionised_amplitudes(const SparseState& psi, int r, int no, int nv) {
  const int64_t size = ionised_size(r, no, nv);
  std::vector<double> x(size, 0.0);
  int v[3], o[4];
  for (int64_t pos = 0; pos < size; ++pos) {
    ionised_indices(pos, r, no, nv, v, o);
    uint64_t det = reference_mask(no);
    const int s = apply_ionisation(det, v, o, r);
    if (!s) continue;
    const auto it = psi.find(det);
    if (it != psi.end()) x[pos] = s * it->second;
  }
  return x;
}

// Every determinant with no - 1 electrons in the no + nv spin orbitals, as
// unit states: the whole space of the ionised states.
inline std::vector<SparseState> ionised_space(int no, int nv) {
  std::vector<SparseState> basis;
  for (uint64_t m : strings(no + nv, no - 1)) basis.push_back(SparseState{{m, 1.0}});
  return basis;
}

// ------------------------------------------------------------------------
// Coupled-cluster view (same one-species system): e^{sign T} psi with
// T = T1 + T2 from full amplitude arrays, by its series (it ends after no
// terms, since T only excites), and the CCSD amplitudes solved by Jacobi
// steps on <Phi_mu| e^-T H e^T |ref> = 0 with the diagonal Fock denominators.
inline SparseState exp_excite(const double* t1, const double* t2, int no, int nv, const SparseState& psi,
                              double sign = 1.0) {
  SparseState sum = psi, term = psi;
  for (int n = 1; n <= no && !term.empty(); ++n) {
    SparseState next = excite(t1, 1, no, nv, term);
    add_to(next, excite(t2, 2, no, nv, term));
    term.clear();
    for (const auto& [det, c] : next)
      if (c != 0.0) term[det] = sign * c / n;
    add_to(sum, term);
  }
  return sum;
}

// e^-T H e^T psi.
inline SparseState similarity_transformed(const Integrals& x, const double* t1, const double* t2, int no, int nv,
                                          const SparseState& psi) {
  return exp_excite(t1, t2, no, nv, apply_hamiltonian(x, exp_excite(t1, t2, no, nv, psi)), -1.0);
}

// Solves CCSD by Newton steps on the independent amplitudes (singles, and
// doubles a < b, i < j), the Jacobian by central differences, the linear
// systems by Gaussian elimination with partial pivoting. Returns false when
// the largest residual does not fall below tol.
inline bool solve_ccsd(const Integrals& x, int no, int nv, std::vector<double>& t1, std::vector<double>& t2,
                       double tol = 1e-12, int max_iter = 30) {
  struct Param {
    int a, b, i, j;  // b < 0: a single
  };
  std::vector<Param> ps;
  for (int i = 0; i < no; ++i)
    for (int a = 0; a < nv; ++a) ps.push_back({a, -1, i, -1});
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < j; ++i)
      for (int b = 0; b < nv; ++b)
        for (int a = 0; a < b; ++a) ps.push_back({a, b, i, j});
  const int n = static_cast<int>(ps.size());
  auto d2 = [&](int a, int b, int i, int j) { return a + int64_t{nv} * (b + int64_t{nv} * (i + int64_t{no} * j)); };
  auto set = [&](const std::vector<double>& p) {
    t1.assign(int64_t{nv} * no, 0.0);
    t2.assign(int64_t{nv} * nv * no * no, 0.0);
    for (int k = 0; k < n; ++k) {
      const Param& q = ps[k];
      if (q.b < 0) {
        t1[q.a + int64_t{nv} * q.i] = p[k];
        continue;
      }
      t2[d2(q.a, q.b, q.i, q.j)] = p[k], t2[d2(q.b, q.a, q.i, q.j)] = -p[k];
      t2[d2(q.a, q.b, q.j, q.i)] = -p[k], t2[d2(q.b, q.a, q.j, q.i)] = p[k];
    }
  };
  auto residual = [&](const std::vector<double>& p) {
    set(p);
    const SparseState h = similarity_transformed(x, t1.data(), t2.data(), no, nv, reference_state(no));
    const std::vector<double> r1 = amplitudes(project(h, no, 1), 1, no, nv);
    const std::vector<double> r2 = amplitudes(project(h, no, 2), 2, no, nv);
    std::vector<double> r(n);
    for (int k = 0; k < n; ++k) {
      const Param& q = ps[k];
      r[k] = q.b < 0 ? r1[q.a + int64_t{nv} * q.i] : r2[d2(q.a, q.b, q.i, q.j)];
    }
    return r;
  };
  std::vector<double> p(n, 0.0);
  for (int it = 0; it < max_iter; ++it) {
    std::vector<double> r = residual(p);
    double norm = 0.0;
    for (double e : r) norm = std::max(norm, std::abs(e));
    if (norm < tol) {
      set(p);
      return true;
    }
    const double h = 1e-5;
    std::vector<double> J(int64_t{n} * n);  // J[row + n col]
    for (int c = 0; c < n; ++c) {
      std::vector<double> pp = p, pm = p;
      pp[c] += h, pm[c] -= h;
      const std::vector<double> rp = residual(pp), rm = residual(pm);
      for (int k = 0; k < n; ++k) J[k + int64_t{n} * c] = (rp[k] - rm[k]) / (2 * h);
    }
    // Solve J dp = -r.
    for (double& e : r) e = -e;
    for (int c = 0; c < n; ++c) {
      int piv = c;
      for (int k = c + 1; k < n; ++k)
        if (std::abs(J[k + int64_t{n} * c]) > std::abs(J[piv + int64_t{n} * c])) piv = k;
      for (int q = 0; q < n; ++q) std::swap(J[c + int64_t{n} * q], J[piv + int64_t{n} * q]);
      std::swap(r[c], r[piv]);
      for (int k = c + 1; k < n; ++k) {
        const double f = J[k + int64_t{n} * c] / J[c + int64_t{n} * c];
        for (int q = c; q < n; ++q) J[k + int64_t{n} * q] -= f * J[c + int64_t{n} * q];
        r[k] -= f * r[c];
      }
    }
    for (int c = n - 1; c >= 0; --c) {
      double v = r[c];
      for (int q = c + 1; q < n; ++q) v -= J[c + int64_t{n} * q] * r[q];
      r[c] = v / J[c + int64_t{n} * c];
    }
    for (int k = 0; k < n; ++k) p[k] += r[k];
  }
  set(p);
  return false;
}
}  // namespace kelvane::ci_oracle
