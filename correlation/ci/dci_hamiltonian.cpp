// The explicit excitation-limited CI Hamiltonian by blocks.
//
// Every element between two blocks factors into an alpha and a beta string
// pair: the determinants differ by da alpha and db beta replacements, and
// only da + db <= 2 couple. Each kernel lists the connected string pairs of
// both spins once (with the phase of the block convention folded in) and
// combines them: the same-spin parts of the diagonal and of the single
// replacements are formed per string pair, the parts that need the other
// spin's string are added per determinant pair.
#include "correlation/ci/dci_hamiltonian.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "correlation/ci/dci_frame.h"
#include "correlation/ci/layout.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using dci::elem4;
using dci::pair;

inline double two(const double* V, int p, int q, int r, int s) { return V[elem4(p, q, r, s)]; }

// (-1) to the number of occupied orbitals of `mask` below orbital x.
inline int below_sign(uint64_t mask, int x) {
  return (__builtin_popcountll(mask & ((uint64_t{1} << x) - 1)) & 1) ? -1 : 1;
}

// The strings of one spin at one excitation level: string s = hole rank x
// P + particle rank, with its occupation mask, the phase of its string
// operator on the reference and its hole and particle orbitals.
struct Strings {
  int32_t k = 0, H = 0, P = 0;
  std::vector<uint64_t> mask;
  std::vector<int> sign;
  std::vector<int> holes, parts;  // k orbitals per string
  int32_t count() const { return H * P; }
  const int* hole(int32_t s) const { return holes.data() + int64_t{s} * k; }
  const int* part(int32_t s) const { return parts.data() + int64_t{s} * k; }
};

Strings make_strings(int32_t N, int32_t n, int32_t k) {
  Strings st;
  st.k = k;
  st.H = static_cast<int32_t>(dci_binomial(N, k));
  st.P = static_cast<int32_t>(dci_binomial(n - N, k));
  const int64_t count = int64_t{st.H} * st.P;
  st.mask.resize(count);
  st.sign.resize(count);
  st.holes.resize(count * k);
  st.parts.resize(count * k);
  if (count == 0) return st;
  const uint64_t ref = N == 64 ? ~uint64_t{0} : (uint64_t{1} << N) - 1;
  std::vector<int32_t> hs(k + 2), ps(k + 2);
  dci::set_reset(hs.data() + 1, k, N);
  for (int32_t h = 0; h < st.H; ++h) {
    dci::set_reset(ps.data() + 1, k, n - N);
    for (int32_t p = 0; p < st.P; ++p) {
      const int64_t s = int64_t{h} * st.P + p;
      uint64_t m = ref;
      int sign = 1;
      for (int r = 0; r < k; ++r) {  // a(h_0) acts first
        const int x = hs[r + 1];
        sign *= below_sign(m, x);
        m ^= uint64_t{1} << x;
      }
      for (int r = k - 1; r >= 0; --r) {  // a+(p_0) acts last
        const int x = N + ps[r + 1];
        sign *= below_sign(m, x);
        m |= uint64_t{1} << x;
      }
      st.mask[s] = m;
      st.sign[s] = sign;
      for (int r = 0; r < k; ++r) {
        st.holes[s * k + r] = hs[r + 1];
        st.parts[s * k + r] = N + ps[r + 1];
      }
      if (p + 1 < st.P) dci::set_next(ps.data() + 1, k, n - N);
    }
    if (h + 1 < st.H) dci::set_next(hs.data() + 1, k, N);
  }
  return st;
}

// A connected pair of strings (row string r, column string c) of one spin:
// the row string is the column string with `degree` replacements q -> p.
// `sign` holds both string phases and the phase of the replacement; `value`
// the part of the element that needs this spin only.
struct Link {
  int32_t row, col;
  int degree, sign;
  int p, q, p2, q2;
  double value;
};

// The sum over the replaced orbitals x of a string: sum over its particles
// of f(x) minus the sum over its holes.
template <class F>
inline double over_string(const Strings& st, int32_t s, F&& f) {
  double v = 0.0;
  const int* hp = st.part(s);
  const int* hh = st.hole(s);
  for (int r = 0; r < st.k; ++r) v += f(hp[r]) - f(hh[r]);
  return v;
}

// Same-spin part of a diagonal element relative to the reference.
double diagonal_same_spin(const Strings& st, int32_t s, const double* F, const double* V) {
  const int k = st.k;
  const int* hh = st.hole(s);
  const int* hp = st.part(s);
  auto G = [&](int x, int y) { return two(V, x, x, y, y) - two(V, x, y, x, y); };
  double v = 0.0;
  for (int r = 0; r < k; ++r) v += F[pair(hp[r], hp[r])] - F[pair(hh[r], hh[r])];
  for (int r = 0; r < k; ++r)
    for (int t = 0; t < r; ++t) v += G(hh[r], hh[t]) + G(hp[r], hp[t]);
  for (int r = 0; r < k; ++r)
    for (int t = 0; t < k; ++t) v -= G(hp[r], hh[t]);
  return v;
}

std::vector<Link> make_links(const Strings& rows, const Strings& cols, int32_t N, const double* F, const double* V) {
  std::vector<Link> links;
  const int32_t nc = cols.count();
  if (rows.count() == 0 || nc == 0) return links;
  std::unordered_map<uint64_t, int32_t> index;
  index.reserve(rows.count() * 2);
  for (int32_t s = 0; s < rows.count(); ++s) index.emplace(rows.mask[s], s);
  const uint64_t ref = N == 64 ? ~uint64_t{0} : (uint64_t{1} << N) - 1;
  auto find = [&](uint64_t m) -> int32_t {
    if (__builtin_popcountll(ref & ~m) != rows.k) return -1;
    auto it = index.find(m);
    return it == index.end() ? -1 : it->second;
  };
  // Orbital bounds: every bit any string of either set can occupy.
  uint64_t space = 0;
  for (uint64_t m : rows.mask) space |= m;
  for (uint64_t m : cols.mask) space |= m;
  space |= ref;
  const int top = space ? 64 - __builtin_clzll(space) : 0;  // no electron of this spin: no replacement
  const int level_gap = std::abs(rows.k - cols.k);
  for (int32_t c = 0; c < nc; ++c) {
    const uint64_t m = cols.mask[c];
    const int sc = cols.sign[c];
    if (rows.k == cols.k) {
      const int32_t r = find(m);
      if (r >= 0)
        links.push_back({r, c, 0, rows.sign[r] * sc, 0, 0, 0, 0, F ? diagonal_same_spin(cols, c, F, V) : 0.0});
    }
    if (level_gap <= 1)
      for (int q = 0; q < top; ++q) {
        if (!(m >> q & 1)) continue;
        const int s1 = below_sign(m, q);
        const uint64_t m1 = m ^ (uint64_t{1} << q);
        for (int p = 0; p < top; ++p) {
          if ((m >> p & 1)) continue;
          const uint64_t m2 = m1 | (uint64_t{1} << p);
          const int32_t r = find(m2);
          if (r < 0) continue;
          const int sign = rows.sign[r] * sc * s1 * below_sign(m1, p);
          double v = 0.0;
          if (F) {
            v = F[pair(p, q)] +
                over_string(cols, c, [&](int j) { return two(V, p, q, j, j) - two(V, p, j, j, q); });
          }
          links.push_back({r, c, 1, sign, p, q, 0, 0, v});
        }
      }
    for (int q1 = 0; q1 < top; ++q1) {
      if (!(m >> q1 & 1)) continue;
      for (int q2 = q1 + 1; q2 < top; ++q2) {
        if (!(m >> q2 & 1)) continue;
        uint64_t m1 = m;
        int s = below_sign(m1, q1);
        m1 ^= uint64_t{1} << q1;
        s *= below_sign(m1, q2);
        m1 ^= uint64_t{1} << q2;
        for (int p2 = 0; p2 < top; ++p2) {
          if ((m >> p2 & 1)) continue;
          for (int p1 = 0; p1 < p2; ++p1) {
            if ((m >> p1 & 1)) continue;
            const uint64_t m2 = m1 | (uint64_t{1} << p1) | (uint64_t{1} << p2);
            const int32_t r = find(m2);
            if (r < 0) continue;
            // a+(p1) a+(p2) a(q2) a(q1)
            const uint64_t m3 = m1 | (uint64_t{1} << p2);
            const int sign = rows.sign[r] * sc * s * below_sign(m1, p2) * below_sign(m3, p1);
            const double v = two(V, p1, q1, p2, q2) - two(V, p1, q2, p2, q1);
            links.push_back({r, c, 2, sign, p1, q1, p2, q2, v});
          }
        }
      }
    }
  }
  return links;
}

// The elements of H - E_ref between block (ra, rb) (rows) and block (ca, cb)
// (columns), written into the zeroed d x c block B.
// use_fa, use_fb: whether the kernel takes Fa, Fb (the same on every node;
// the pointers are the master's only).
void fill_block(double* B, const double* Fa, const double* Fb, const double* V, bool use_fa, bool use_fb,
                int32_t Na, int32_t Nb, int32_t n, int32_t ra, int32_t rb, int32_t ca, int32_t cb) {
  if (n > 63) run_fatal_stop_printf("\n The explicit determinant CI handles at most 63 active orbitals, not %d.\n", n);
  const int64_t np = int64_t{n} * (n + 1) / 2;
  const int64_t d = dci_binomial(Na, ra) * dci_binomial(n - Na, ra) * dci_binomial(Nb, rb) * dci_binomial(n - Nb, rb);
  const int64_t c = dci_binomial(Na, ca) * dci_binomial(n - Na, ca) * dci_binomial(Nb, cb) * dci_binomial(n - Nb, cb);
  if (d <= 0 || c <= 0) return;

  // Private output and input copies on the other nodes; inputs broadcast.
  dci::FrameArray arrays[4] = {{B, d * c, true}, {const_cast<double*>(Fa), use_fa ? np : 0, false},
                               {const_cast<double*>(Fb), use_fb ? np : 0, false},
                               {const_cast<double*>(V), np * (np + 1) / 2, false}};
  int32_t order[3], nb = 0;
  if (use_fa) order[nb++] = 1;
  if (use_fb) order[nb++] = 2;
  order[nb++] = 3;
  if (run_state.master) vec_fill(B, 0.0, d * c);
  dci::Frame frame(Na, Nb, n, 1, 0);
  frame.share(arrays, 4, order, nb);
  double* out = arrays[0].data;
  const double* fa = use_fa ? arrays[1].data : nullptr;
  const double* fb = use_fb ? arrays[2].data : nullptr;
  const double* v = arrays[3].data;

  const Strings ar = make_strings(Na, n, ra), ac = ra == ca ? Strings{} : make_strings(Na, n, ca);
  const Strings br = make_strings(Nb, n, rb), bc = rb == cb ? Strings{} : make_strings(Nb, n, cb);
  const Strings& acol = ra == ca ? ar : ac;
  const Strings& bcol = rb == cb ? br : bc;
  const std::vector<Link> la = make_links(ar, acol, Na, fa, v);
  const std::vector<Link> lb = make_links(br, bcol, Nb, fb, v);
  std::vector<const Link*> lb_by[3];
  for (const Link& l : lb) lb_by[l.degree].push_back(&l);

  // Cross diagonal term: u_s(y) = sum over the alpha string's particles x
  // of (xx|yy) minus the sum over its holes.
  std::vector<double> u;
  if (ra == ca && rb == cb) {
    u.assign(int64_t{ar.count()} * n, 0.0);
    for (int32_t s = 0; s < ar.count(); ++s)
      for (int y = 0; y < n; ++y) u[int64_t{s} * n + y] = over_string(ar, s, [&](int x) { return two(v, x, x, y, y); });
  }

  const int64_t rPa = ar.P, rHa = ar.H, rPb = br.P;
  const int64_t cPa = acol.P, cHa = acol.H, cPb = bcol.P;
  for (const Link& A : la) {
    const int32_t rha = A.row / ar.P, rpa = A.row % ar.P;
    const int32_t cha = A.col / acol.P, cpa = A.col % acol.P;
    for (int db = 0; db + A.degree <= 2; ++db)
      for (const Link* Bl : lb_by[db]) {
        const int32_t rhb = Bl->row / br.P, rpb = Bl->row % br.P;
        const int32_t chb = Bl->col / bcol.P, cpb = Bl->col % bcol.P;
        if (!frame.mine(cha + cHa * chb)) continue;
        double value;
        if (A.degree == 0 && db == 0) {
          const double* us = u.data() + int64_t{A.row} * n;
          value = A.value + Bl->value + over_string(br, Bl->row, [&](int y) { return us[y]; });
        } else if (A.degree == 1 && db == 0) {
          value = A.value + over_string(br, Bl->row, [&](int j) { return two(v, A.p, A.q, j, j); });
        } else if (A.degree == 0 && db == 1) {
          value = Bl->value + over_string(ar, A.row, [&](int j) { return two(v, Bl->p, Bl->q, j, j); });
        } else if (A.degree == 1 && db == 1) {
          value = two(v, A.p, A.q, Bl->p, Bl->q);
        } else {
          value = A.degree == 2 ? A.value : Bl->value;
        }
        const int64_t row = ((rhb * rHa + rha) * rPb + rpb) * rPa + rpa;
        const int64_t col = ((chb * cHa + cha) * cPb + cpb) * cPa + cpa;
        out[row * c + col] += A.sign * Bl->sign * value;
      }
  }
  frame.finish();
}

}  // namespace

void dci_reference_fock(double* Fa, double* Fb, double* E_ref, const double* h, const double* V, int32_t Na,
                        int32_t Nb, int32_t Norb) {
  if (!run_state.master) return;
  double E = 0.0;
  for (int i = 0; i < Na; ++i) E += 0.5 * h[pair(i, i)];
  for (int i = 0; i < Nb; ++i) E += 0.5 * h[pair(i, i)];
  for (int p = 0; p < Norb; ++p)
    for (int q = 0; q <= p; ++q) {
      double a = h[pair(p, q)], b = a;
      for (int m = 0; m < Na; ++m) {
        a += two(V, p, q, m, m) - two(V, p, m, q, m);
        b += two(V, p, q, m, m);
      }
      for (int m = 0; m < Nb; ++m) {
        a += two(V, p, q, m, m);
        b += two(V, p, q, m, m) - two(V, p, m, q, m);
      }
      Fa[pair(p, q)] = a;
      Fb[pair(p, q)] = b;
    }
  for (int i = 0; i < Na; ++i) E += 0.5 * Fa[pair(i, i)];
  for (int i = 0; i < Nb; ++i) E += 0.5 * Fb[pair(i, i)];
  *E_ref = E;
}

void dci_hmat_same_block(double* B, const double* Fa, const double* Fb, const double* V, int32_t Na, int32_t Nb,
                         int32_t Norb, int32_t ka, int32_t kb) {
  fill_block(B, Fa, Fb, V, true, true, Na, Nb, Norb, ka, kb, ka, kb);
}
void dci_hmat_alpha_up_beta_down(double* B, const double* V, int32_t Na, int32_t Nb, int32_t Norb, int32_t ka,
                                 int32_t kb) {
  fill_block(B, nullptr, nullptr, V, false, false, Na, Nb, Norb, ka, kb, ka + 1, kb - 1);
}
void dci_hmat_alpha_down(double* B, const double* Fa, const double* V, int32_t Na, int32_t Nb, int32_t Norb,
                         int32_t ka, int32_t kb) {
  fill_block(B, Fa, nullptr, V, true, false, Na, Nb, Norb, ka, kb, ka - 1, kb);
}
void dci_hmat_beta_down(double* B, const double* Fb, const double* V, int32_t Na, int32_t Nb, int32_t Norb,
                        int32_t ka, int32_t kb) {
  fill_block(B, nullptr, Fb, V, false, true, Na, Nb, Norb, ka, kb, ka, kb - 1);
}
void dci_hmat_alpha_down_two(double* B, const double* V, int32_t Na, int32_t Nb, int32_t Norb, int32_t ka,
                             int32_t kb) {
  fill_block(B, nullptr, nullptr, V, false, false, Na, Nb, Norb, ka, kb, ka - 2, kb);
}
void dci_hmat_both_down(double* B, const double* V, int32_t Na, int32_t Nb, int32_t Norb, int32_t ka, int32_t kb) {
  fill_block(B, nullptr, nullptr, V, false, false, Na, Nb, Norb, ka, kb, ka - 1, kb - 1);
}
void dci_hmat_beta_down_two(double* B, const double* V, int32_t Na, int32_t Nb, int32_t Norb, int32_t ka,
                            int32_t kb) {
  fill_block(B, nullptr, nullptr, V, false, false, Na, Nb, Norb, ka, kb, ka, kb - 2);
}

void dci_build_hamiltonian_blocks(double* H, double* E_ref, const double* h, const double* V, int32_t Na,
                                  int32_t Nb, int32_t Norb, int32_t K) {
  int64_t nk = 0, mt = 0;
  dci_setup_string_blocks(nullptr, nullptr, nullptr, nullptr, &nk, &mt, Na, Nb, Norb, K);
  if (nk > kDciExplicitMaxDeterminants)
    run_fatal_stop_printf(
        "\n The explicit CI of %lld determinants is too large for its full matrix (at most %d determinants); use "
        "the iterative (Davidson) CI.\n",
        static_cast<long long>(nk), kDciExplicitMaxDeterminants);
  int32_t *block = nullptr, *nta = nullptr, *ntb = nullptr, *off = nullptr;
  dci_setup_string_blocks(&block, &nta, &ntb, &off, &nk, &mt, Na, Nb, Norb, K);
  const int64_t np = int64_t{Norb} * (Norb + 1) / 2;
  const bool master = run_state.master;
  double* work = master ? mem_take(mt * mt + 2 * np) : nullptr;
  double* Fa = master ? work + mt * mt : nullptr;
  double* Fb = master ? Fa + np : nullptr;
  if (master) vec_fill(H, 0.0, nk * (nk + 1) / 2);
  dci_reference_fock(Fa, Fb, E_ref, h, V, Na, Nb, Norb);

  auto NTa = [&](int32_t k) -> int64_t { return k < 0 || k > K ? 0 : nta[k]; };
  auto NTb = [&](int32_t k) -> int64_t { return k < 0 || k > K ? 0 : ntb[k]; };
  auto OFF = [&](int32_t a, int32_t b) -> int64_t { return off[a + (K + 1) * b]; };
  // Places the d x c output block at rows r0, columns c0 of the packed H.
  auto place = [&](int64_t r0, int64_t c0, int64_t d, int64_t c) {
    if (!master) return;
    for (int64_t r = 0; r < d; ++r)
      for (int64_t s = 0; s < c; ++s) {
        const int64_t I = r0 + r, J = c0 + s;
        if (I >= J) H[I * (I + 1) / 2 + J] = work[r * c + s];
      }
    for (int64_t r = 0; r < d; ++r)
      for (int64_t s = 0; s < c; ++s) {
        const int64_t I = r0 + r, J = c0 + s;
        if (I < J) H[J * (J + 1) / 2 + I] = work[r * c + s];
      }
  };
  for (int32_t L = 0; L <= K; ++L)
    for (int32_t kb = 0; kb <= L; ++kb) {
      const int32_t ka = L - kb;
      const int64_t d = NTa(ka) * NTb(kb);
      if (d == 0) continue;
      const int64_t row = OFF(ka, kb);
      dci_hmat_same_block(work, Fa, Fb, V, Na, Nb, Norb, ka, kb);
      place(row, row, d, d);
      if (int64_t c = NTa(ka + 1) * NTb(kb - 1); c > 0 && ka + 1 + kb - 1 <= K) {
        dci_hmat_alpha_up_beta_down(work, V, Na, Nb, Norb, ka, kb);
        place(row, OFF(ka + 1, kb - 1), d, c);
      }
      if (int64_t c = NTa(ka - 1) * NTb(kb); c > 0) {
        dci_hmat_alpha_down(work, Fa, V, Na, Nb, Norb, ka, kb);
        place(row, OFF(ka - 1, kb), d, c);
      }
      if (int64_t c = NTa(ka) * NTb(kb - 1); c > 0) {
        dci_hmat_beta_down(work, Fb, V, Na, Nb, Norb, ka, kb);
        place(row, OFF(ka, kb - 1), d, c);
      }
      if (int64_t c = NTa(ka - 2) * NTb(kb); c > 0) {
        dci_hmat_alpha_down_two(work, V, Na, Nb, Norb, ka, kb);
        place(row, OFF(ka - 2, kb), d, c);
      }
      if (int64_t c = NTa(ka - 1) * NTb(kb - 1); c > 0) {
        dci_hmat_both_down(work, V, Na, Nb, Norb, ka, kb);
        place(row, OFF(ka - 1, kb - 1), d, c);
      }
      if (int64_t c = NTa(ka) * NTb(kb - 2); c > 0) {
        dci_hmat_beta_down_two(work, V, Na, Nb, Norb, ka, kb);
        place(row, OFF(ka, kb - 2), d, c);
      }
    }
  if (work) mem_release(work);
  mem_release(block);
}

}  // namespace kelvane
