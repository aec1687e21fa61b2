// The iterative determinant CI: sigma driver, diagonal, start vectors,
// preconditioner, Davidson solver, densities and vector listings.
#include "correlation/ci/dci_solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/ci/dci_frame.h"
#include "correlation/ci/dci_hamiltonian.h"
#include "correlation/ci/dci_kernels.h"
#include "correlation/ci/layout.h"
#include "correlation/ci/master_block.h"
#include "correlation/solvers.h"
#include "linalg/eigen.h"
#include "linalg/index.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using dci::elem4;
using dci::pair;
using dci::MasterBlock;

// Finds the lowest eigenvectors of the determinant CI matrix and forms densities from them, with
// the vectors kept in records and a few blocks in memory. dci_solve_davidson takes start vectors
// from dci_build_initial_guess or an earlier solve, applies dci_sigma_vector to new basis vectors,
// diagonalises the subspace matrix and extends the basis with corrections from
// dci_precondition_residual. Energies and densities follow at the end. The master does the record
// traffic and the subspace algebra while the kernels run on all nodes, so values that steer a
// shared loop are broadcast before use.
void rd(const char* record, double* x, int64_t count, int64_t first) {
  if (count > 0) rec_read(record, 8 * first, x, 8 * count);
}
// Counts and offsets are given in doubles and turned into bytes here; a count of 0 leaves the
// record alone.
void wr(const char* record, const double* x, int64_t count, int64_t first) {
  if (count > 0) rec_write(record, 8 * first, x, 8 * count);
}

int64_t pair_count(int32_t n) { return int64_t{n} * (n + 1) / 2; }
// Pairs of pairs in a packed triangle: n = 4 gives 10 pairs and 55 integrals.
int64_t v_count(int32_t n) { return pair_count(n) * (pair_count(n) + 1) / 2; }

// The block layout of a CI space, with sizes that read 0 outside it.
struct Layout {
  int32_t *block = nullptr, *nta = nullptr, *ntb = nullptr, *off = nullptr;
  // nk is the length of one vector in determinants. mt is the length given to buffers that hold a
  // whole block, so it must be no smaller than the largest size().
  int64_t nk = 0, mt = 0;
  int32_t K;
  Layout(int32_t Na, int32_t Nb, int32_t n, int32_t K_) : K(K_) {
    dci_setup_string_blocks(&block, &nta, &ntb, &off, &nk, &mt, Na, Nb, n, K);
  }
  // Reading 0 outside the space lets callers add a block offset without testing it first: with K =
  // 2, block (2, 0) asked for (3, -1) gets 0 and the pair is skipped.
  int64_t size(int32_t a, int32_t b) const {
    if (a < 0 || b < 0 || a + b > K) return 0;
    return int64_t{nta[a]} * ntb[b];
  }
  // Start of the block within one vector; for vector r of a record the caller adds r * nk. The
  // levels are not tested here, so size() has to be asked first.
  int64_t offset(int32_t a, int32_t b) const { return off[a + (K + 1) * b]; }
  // Calls f(ka, kb) for every non-empty block in vector order.
  template <class F>
  void each_block(F&& f) const {
    // Runs by total level, then by rising kb. For K = 2 the order is (0,0), (1,0), (0,1), (2,0),
    // (1,1), (0,2).
    for (int32_t L = 0; L <= K; ++L)
      for (int32_t kb = 0; kb <= L; ++kb)
        if (size(L - kb, kb) > 0) f(L - kb, kb);
  }
  // There is no destructor, so the functions that build a Layout call this themselves, after
  // giving back what they took later.
  void release() { mem_release(block); }
};

// Master: h and V from their records, the reference Fock matrices and E_ref.
struct Integrals {
  double *h, *Fa, *Fb, *V;
  // Takes 3 pair_count(n) + v_count(n) doubles from m, which the caller must have included in the
  // size of that block.
  void load(MasterBlock& m, const char* h_record, const char* v_record, double* E_ref, int32_t Na, int32_t Nb,
            int32_t n) {
    h = m.take(pair_count(n));
    Fa = m.take(pair_count(n));
    Fb = m.take(pair_count(n));
    V = m.take(v_count(n));
    if (run_state.master) {
      rd(h_record, h, pair_count(n), 0);
      rd(v_record, V, v_count(n), 0);
    }
    // E_ref may be null when the caller has no use for the reference energy, which then goes into
    // this local.
    double e = 0.0;
    dci_reference_fock(Fa, Fb, E_ref ? E_ref : &e, h, V, Na, Nb, n);
  }
};

// Walks the determinants of block (ka, kb) in storage order whose combined
// hole index is dealt to this node: f(index, hole and particle orbitals of
// alpha, then of beta), particles as orbital numbers.
template <class Mine, class F>
void each_determinant(Mine&& mine, int32_t Na, int32_t Nb, int32_t n, int32_t ka, int32_t kb, F&& f) {
  // Four sets of max(ka, kb) + 2 entries each. Starting at + 1 leaves room for the bounds at
  // positions -1 and k that belong to a set.
  std::vector<int32_t> s(4 * (std::max(ka, kb) + 2));
  int32_t* ha = s.data() + 1;
  int32_t* hb = ha + std::max(ka, kb) + 2;
  int32_t* pa = hb + std::max(ka, kb) + 2;
  int32_t* pb = pa + std::max(ka, kb) + 2;
  std::vector<int32_t> oha(ka), opa(ka), ohb(kb), opb(kb);
  const int64_t Ha = dci_binomial(Na, ka), Pa = dci_binomial(n - Na, ka);
  const int64_t Hb = dci_binomial(Nb, kb), Pb = dci_binomial(n - Nb, kb);
  dci::set_reset(hb, kb, Nb);
  // The sets advance in the loop headers, so the continue for a hole index of another node still
  // moves on to the next set. At level 0 there is one empty set and the loop runs once.
  for (int64_t ib = 0; ib < Hb; ++ib, dci::set_next(hb, kb, Nb)) {
    for (int r = 0; r < kb; ++r) ohb[r] = hb[r];
    dci::set_reset(ha, ka, Na);
    for (int64_t ia = 0; ia < Ha; ++ia, dci::set_next(ha, ka, Na)) {
      if (!mine(ib * Ha + ia)) continue;
      for (int r = 0; r < ka; ++r) oha[r] = ha[r];
      dci::set_reset(pb, kb, n - Nb);
      for (int64_t jb = 0; jb < Pb; ++jb, dci::set_next(pb, kb, n - Nb)) {
        for (int r = 0; r < kb; ++r) opb[r] = Nb + pb[r];
        dci::set_reset(pa, ka, n - Na);
        for (int64_t ja = 0; ja < Pa; ++ja, dci::set_next(pa, ka, n - Na)) {
          for (int r = 0; r < ka; ++r) opa[r] = Na + pa[r];
          // The index matches the kernels' storage order: alpha particles fastest, then beta
          // particles, alpha holes, beta holes. With Ha = 3, Pb = 2, Pa = 4 and ib = 1, ia = 2, jb
          // = 1, ja = 3 it is ((1 * 3 + 2) * 2 + 1) * 4 + 3 = 47.
          f(((ib * Ha + ia) * Pb + jb) * Pa + ja, oha.data(), opa.data(), ohb.data(), opb.data());
        }
      }
    }
  }
}

// Orbital-energy difference of a determinant from the Fock diagonals.
inline double denominator(const double* Fa, const double* Fb, const int32_t* ha, const int32_t* pa, int32_t ka,
                          const int32_t* hb, const int32_t* pb, int32_t kb) {
  // Stays 0 for the reference determinant, which has no replaced orbital, so a caller that divides
  // by this must leave that one out.
  double d = 0.0;
  for (int r = 0; r < ka; ++r) d += Fa[pair(pa[r], pa[r])] - Fa[pair(ha[r], ha[r])];
  for (int r = 0; r < kb; ++r) d += Fb[pair(pb[r], pb[r])] - Fb[pair(hb[r], hb[r])];
  return d;
}

// The phase-1 sigma kernels of C block (ka, kb): the target block of each
// (same, shift up, shift down, alpha, beta, alpha two, both, beta two).
struct Target {
  int32_t da, db;
};
// The order is tied to the case numbers in sigma_lower and tdm_kernel, so the three change
// together. The targets lie at the same or a lower total level: block (1, 0) reaches (1, 0), (0,
// 1) and (0, 0), while its other five targets have size 0.
constexpr Target kLowerTargets[8] = {{0, 0}, {-1, 1}, {1, -1}, {-1, 0}, {0, -1}, {-2, 0}, {-1, -1}, {0, -2}};

// c is block (ka, kb) and s the block reached through kLowerTargets[which]. The kernels add to s,
// so its present content must already be there.
void sigma_lower(int32_t which, double* s, const double* c, const double* Fa, const double* Fb, const double* V,
                 int32_t Na, int32_t Nb, int32_t n, int32_t ka, int32_t kb) {
  switch (which) {
    case 0: dci_sigma_same_block(s, c, Fa, Fb, V, Na, Nb, n, ka, kb); break;
    case 1: dci_sigma_shift_up(s, c, V, Na, Nb, n, ka, kb); break;
    case 2: dci_sigma_shift_down(s, c, V, Na, Nb, n, ka, kb); break;
    case 3: dci_sigma_alpha_down(s, c, Fa, V, Na, Nb, n, ka, kb); break;
    case 4: dci_sigma_beta_down(s, c, Fb, V, Na, Nb, n, ka, kb); break;
    case 5: dci_sigma_alpha_down2(s, c, V, Na, Nb, n, ka, kb); break;
    case 6: dci_sigma_both_down(s, c, V, Na, Nb, n, ka, kb); break;
    default: dci_sigma_beta_down2(s, c, V, Na, Nb, n, ka, kb); break;
  }
}

// The phase-2 kernels into sigma block (ka, kb): the source C block of each.
constexpr Target kRaiseSources[5] = {{-1, 0}, {0, -1}, {-2, 0}, {-1, -1}, {0, -2}};

// The roles are turned round against sigma_lower: (ka, kb) is now the block s that is written, and
// c is the lower block named by kRaiseSources[which].
void sigma_raise(int32_t which, double* s, const double* c, const double* Fa, const double* Fb, const double* V,
                 int32_t Na, int32_t Nb, int32_t n, int32_t ka, int32_t kb) {
  switch (which) {
    case 0: dci_sigma_alpha_up(s, c, Fa, V, Na, Nb, n, ka, kb); break;
    case 1: dci_sigma_beta_up(s, c, Fb, V, Na, Nb, n, ka, kb); break;
    case 2: dci_sigma_alpha_up2(s, c, V, Na, Nb, n, ka, kb); break;
    case 3: dci_sigma_both_up(s, c, V, Na, Nb, n, ka, kb); break;
    default: dci_sigma_beta_up2(s, c, V, Na, Nb, n, ka, kb); break;
  }
}

// The transition-density kernels of ket block (ka, kb): bra block of each.
void tdm_kernel(int32_t which, const double* bra, const double* ket, double* Da, double* Db, double* P, int32_t Na,
                int32_t Nb, int32_t n, int32_t ka, int32_t kb) {
  switch (which) {
    case 0: dci_tdm_same_block(bra, ket, Da, Db, P, Na, Nb, n, ka, kb); break;
    case 1: dci_tdm_shift_up(bra, ket, P, Na, Nb, n, ka, kb); break;
    case 2: dci_tdm_shift_down(bra, ket, P, Na, Nb, n, ka, kb); break;
    case 3: dci_tdm_alpha_down(bra, ket, Da, P, Na, Nb, n, ka, kb); break;
    case 4: dci_tdm_beta_down(bra, ket, Db, P, Na, Nb, n, ka, kb); break;
    case 5: dci_tdm_alpha_down2(bra, ket, P, Na, Nb, n, ka, kb); break;
    case 6: dci_tdm_both_down(bra, ket, P, Na, Nb, n, ka, kb); break;
    default: dci_tdm_beta_down2(bra, ket, P, Na, Nb, n, ka, kb); break;
  }
}

// The density kernels of block (ka, kb) with its partner (same order as
// the Hamiltonian blocks: same, (ka+1, kb-1), (ka-1, kb), (ka, kb-1),
// (ka-2, kb), (ka-1, kb-1), (ka, kb-2)).
constexpr Target kDensityPartners[7] = {{0, 0}, {1, -1}, {-1, 0}, {0, -1}, {-2, 0}, {-1, -1}, {0, -2}};

// W is a dense matrix with a row per determinant of (ka, kb) and a column per determinant of the
// partner block. The densities are added to, so one set of arrays can collect all block pairs.
void density_kernel(int32_t which, const double* W, double* Da, double* Db, double* P, int32_t Na, int32_t Nb,
                    int32_t n, int32_t ka, int32_t kb) {
  switch (which) {
    case 0: dci_density_same_block(W, Da, Db, P, Na, Nb, n, ka, kb); break;
    case 1: dci_density_shift_down(W, P, Na, Nb, n, ka, kb); break;
    case 2: dci_density_alpha_down(W, Da, P, Na, Nb, n, ka, kb); break;
    case 3: dci_density_beta_down(W, Db, P, Na, Nb, n, ka, kb); break;
    case 4: dci_density_alpha_down2(W, P, Na, Nb, n, ka, kb); break;
    case 5: dci_density_both_down(W, P, Na, Nb, n, ka, kb); break;
    default: dci_density_beta_down2(W, P, Na, Nb, n, ka, kb); break;
  }
}

void check_level(int32_t K) {
  if (K < 0) run_fatal_stop_printf("\n The excitation-limited CI needs an excitation level of 0 or more, not %d.\n", K);
}

}  // namespace

// ---------------------------------------------------------------- sigma
void dci_sigma_vector(const char* sigma_record, const char* vector_record, const char* h_record,
                      const char* v_record, double* E_ref, int32_t a, int32_t Na, int32_t Nb, int32_t Norb,
                      int32_t K) {
  const bool master = run_state.master;
  Layout lay(Na, Nb, Norb, K);
  // Vector a occupies one row of nk determinants, in the sigma record as in the vector record.
  const int64_t row = int64_t{a} * lay.nk;
  MasterBlock m(2 * lay.mt + 3 * pair_count(Norb) + v_count(Norb));
  double* sig = m.take(lay.mt);
  double* cb = m.take(lay.mt);
  Integrals x;
  x.load(m, h_record, v_record, E_ref, Na, Nb, Norb);
  if (master) {
    // Phase 1 reads a sigma block, adds to it and writes it back, and the same block can be
    // reached from several C blocks, so the whole row has to start at zero.
    vec_fill(sig, 0.0, lay.mt);
    lay.each_block([&](int32_t ka, int32_t kb) { wr(sigma_record, sig, lay.size(ka, kb), row + lay.offset(ka, kb)); });
  }
  lay.each_block([&](int32_t ka, int32_t kb) {
    if (master) rd(vector_record, cb, lay.size(ka, kb), row + lay.offset(ka, kb));
    // Phase 1: the C block stays in cb while its targets at the same or a lower level pass through
    // sig. All nodes skip the same empty targets, as the sizes come from the layout, and so stay
    // in step in the kernels.
    for (int32_t w = 0; w < 8; ++w) {
      const int32_t ta = ka + kLowerTargets[w].da, tb = kb + kLowerTargets[w].db;
      const int64_t size = lay.size(ta, tb);
      if (size == 0) continue;
      if (master) rd(sigma_record, sig, size, row + lay.offset(ta, tb));
      sigma_lower(w, sig, cb, x.Fa, x.Fb, x.V, Na, Nb, Norb, ka, kb);
      // Written back before the next target is read, since sig is the one sigma buffer.
      if (master) wr(sigma_record, sig, size, row + lay.offset(ta, tb));
    }
    // Phase 2 holds the sigma block instead and passes the lower C blocks through cb. It
    // overwrites cb and so has to follow phase 1. The read is needed because sig still holds the
    // last target of phase 1.
    if (master) rd(sigma_record, sig, lay.size(ka, kb), row + lay.offset(ka, kb));
    // With K = 2, sigma block (1, 1) collects from (0, 1), (1, 0) and (0, 0); the two remaining
    // sources have size 0.
    for (int32_t w = 0; w < 5; ++w) {
      const int32_t sa = ka + kRaiseSources[w].da, sb = kb + kRaiseSources[w].db;
      const int64_t size = lay.size(sa, sb);
      if (size == 0) continue;
      if (master) rd(vector_record, cb, size, row + lay.offset(sa, sb));
      sigma_raise(w, sig, cb, x.Fa, x.Fb, x.V, Na, Nb, Norb, ka, kb);
    }
    if (master) wr(sigma_record, sig, lay.size(ka, kb), row + lay.offset(ka, kb));
  });
  m.release();
  lay.release();
}

// ---------------------------------------------------------------- diagonal
void dci_block_diagonal(double* block, const double* Fa, const double* Fb, const double* V, int32_t Na, int32_t Nb,
                        int32_t Norb, int32_t ka, int32_t kb) {
  const int64_t d = dci_binomial(Na, ka) * dci_binomial(Norb - Na, ka) * dci_binomial(Nb, kb) *
                    dci_binomial(Norb - Nb, kb);
  // An empty block returns before the frame is opened, and does so on all nodes alike.
  if (d <= 0) return;
  const int64_t np = pair_count(Norb);
  // The result starts at zero because a node fills in just the determinants of its own hole
  // indices.
  if (run_state.master) vec_fill(block, 0.0, d);
  dci::FrameArray arrays[4] = {{block, d, true},
                               {const_cast<double*>(Fa), np, false},
                               {const_cast<double*>(Fb), np, false},
                               {const_cast<double*>(V), v_count(Norb), false}};
  const int32_t order[3] = {1, 2, 3};
  // No set storage is asked for: each_determinant brings its own sets, and the frame is used to
  // share the arrays and deal out the hole indices.
  dci::Frame frame(Na, Nb, Norb, 1, 0);
  frame.share(arrays, 4, order, 3);
  double* out = arrays[0].data;
  const double *fa = arrays[1].data, *fb = arrays[2].data, *v = arrays[3].data;
  // Coulomb less exchange for two electrons of the same spin; W(x, x) is 0.
  auto W = [&](int x, int y) { return v[elem4(x, x, y, y)] - v[elem4(x, y, x, y)]; };
  auto J = [&](int x, int y) { return v[elem4(x, x, y, y)]; };
  each_determinant([&](int64_t g) { return frame.mine(g); }, Na, Nb, Norb, ka, kb,
                   [&](int64_t I, const int32_t* ha, const int32_t* pa, const int32_t* hb, const int32_t* pb) {
                     double e = denominator(fa, fb, ha, pa, ka, hb, pb, kb);
                     // The Fock diagonals contain the interaction with the full reference, so
                     // hole-hole and particle-particle pairs are added back and hole-particle
                     // pairs taken off. A single replacement h to p gives F(p,p) - F(h,h) -
                     // (hh|pp) + (hp|hp). The reference determinant gets 0, so the values are
                     // relative to the reference energy.
                     auto same = [&](const int32_t* h, const int32_t* p, int32_t k) {
                       for (int r = 0; r < k; ++r) {
                         for (int t = 0; t < r; ++t) e += W(h[r], h[t]) + W(p[r], p[t]);
                         for (int t = 0; t < k; ++t) e -= W(h[r], p[t]);
                       }
                     };
                     same(ha, pa, ka);
                     same(hb, pb, kb);
                     // Electrons of opposite spin have no exchange term, hence J instead of W with
                     // the same signs.
                     for (int r = 0; r < ka; ++r)
                       for (int t = 0; t < kb; ++t)
                         e += J(ha[r], hb[t]) - J(pa[r], hb[t]) - J(ha[r], pb[t]) + J(pa[r], pb[t]);
                     out[I] = e;
                   });
  frame.finish();
}

// Adds R / (difference - shift) to X, so X has to be cleared beforehand if the plain quotient is
// wanted. The difference is the Fock one alone, without the pair terms of dci_block_diagonal.
// There is no finite quotient where the difference equals shift, which the caller has to rule out.
void dci_divide_by_denominators(double* X, const double* R, const double* Fa, const double* Fb, double shift,
                                int32_t Na, int32_t Nb, int32_t Norb, int32_t ka, int32_t kb) {
  const int64_t d = dci_binomial(Na, ka) * dci_binomial(Norb - Na, ka) * dci_binomial(Nb, kb) *
                    dci_binomial(Norb - Nb, kb);
  if (d <= 0) return;
  const int64_t np = pair_count(Norb);
  dci::FrameArray arrays[4] = {{X, d, true},
                               {const_cast<double*>(R), d, false},
                               {const_cast<double*>(Fa), np, false},
                               {const_cast<double*>(Fb), np, false}};
  const int32_t order[3] = {1, 2, 3};
  dci::Frame frame(Na, Nb, Norb, 1, 0);
  frame.share(arrays, 4, order, 3);
  double* out = arrays[0].data;
  const double *r = arrays[1].data, *fa = arrays[2].data, *fb = arrays[3].data;
  each_determinant([&](int64_t g) { return frame.mine(g); }, Na, Nb, Norb, ka, kb,
                   [&](int64_t I, const int32_t* ha, const int32_t* pa, const int32_t* hb, const int32_t* pb) {
                     out[I] += r[I] / (denominator(fa, fb, ha, pa, ka, hb, pb, kb) - shift);
                   });
  frame.finish();
}

// Row `row` of the residual record becomes the same row of the output record, block by block.
// Since the division is collective, all nodes have to make this call with the same row.
void dci_precondition_residual(const char* h_record, const char* v_record, const char* out_record,
                               const char* residual_record, int32_t row, int32_t Na, int32_t Nb, int32_t Norb,
                               int32_t K) {
  const bool master = run_state.master;
  Layout lay(Na, Nb, Norb, K);
  MasterBlock m(2 * lay.mt + 3 * pair_count(Norb) + v_count(Norb));
  double* rb = m.take(lay.mt);
  double* xb = m.take(lay.mt);
  Integrals x;
  x.load(m, h_record, v_record, nullptr, Na, Nb, Norb);
  const int64_t base = int64_t{row} * lay.nk;
  lay.each_block([&](int32_t ka, int32_t kb) {
    const int64_t size = lay.size(ka, kb), at = base + lay.offset(ka, kb);
    if (master) {
      rd(residual_record, rb, size, at);
      // Cleared because the division adds to its result.
      vec_fill(xb, 0.0, size);
    }
    // Block (0, 0) has an energy difference of 0 and the shift is 0, so it is left out; the
    // correction then has a zero reference element from the fill above. The eigenvalue does not
    // enter the denominators.
    if (ka + kb > 0) dci_divide_by_denominators(xb, rb, x.Fa, x.Fb, 0.0, Na, Nb, Norb, ka, kb);
    if (master) wr(out_record, xb, size, at);
  });
  m.release();
  lay.release();
}

// ---------------------------------------------------------------- start vectors
void dci_build_initial_guess(const char* h_record, const char* v_record, const char* guess_record, double* E_ref,
                             double* eigenvalues, int32_t Na, int32_t Nb, int32_t Norb, int32_t K, int32_t nroots,
                             int32_t nsel) {
  const bool master = run_state.master;
  Layout lay(Na, Nb, Norb, K);
  // The selection cannot exceed the space. The first nroots eigenvectors are taken below, so the
  // caller must ensure nroots <= ns; the solver asks for 8 nroots and has checked nroots against
  // the space.
  const int64_t ns = std::min<int64_t>(nsel, lay.nk);
  int32_t* list = mem_take<int32_t>(std::max<int64_t>(ns, 1));
  vec_fill_int(list, -1, static_cast<int32_t>(ns));
  MasterBlock m(ns * ns + ns + ns * (ns + 1) / 2 + ns + 2 * lay.mt + 3 * pair_count(Norb) + v_count(Norb));
  double* vectors = m.take(ns * ns);
  double* values = m.take(ns);
  double* A = m.take(ns * (ns + 1) / 2);
  double* chosen = m.take(ns);  // diagonal values of the list
  double* buffer = m.take(lay.mt);
  double* unit = m.take(lay.mt);
  Integrals x;
  x.load(m, h_record, v_record, E_ref, Na, Nb, Norb);

  // The ns lowest diagonal elements; equal values keep the vector order.
  int64_t filled = 0;
  lay.each_block([&](int32_t ka, int32_t kb) {
    dci_block_diagonal(buffer, x.Fa, x.Fb, x.V, Na, Nb, Norb, ka, kb);
    if (!master) return;
    const int64_t off = lay.offset(ka, kb);
    for (int64_t i = 0; i < lay.size(ka, kb); ++i) {
      const double v = buffer[i];
      // Once the list is full, a value has to be strictly lower than the last one to enter, so of
      // equal values the earlier determinant stays.
      if (filled == ns && !(v < chosen[ns - 1])) continue;
      // Insertion behind equal values. With ns = 3 and chosen = {0, 1, 2}, the value 1 finds at =
      // 2, the old 2 drops out and the list becomes {0, 1, 1}.
      int64_t at = 0;
      while (at < filled && !(chosen[at] > v)) ++at;
      const int64_t last = std::min(filled, ns - 1);
      for (int64_t j = last; j > at; --j) {
        chosen[j] = chosen[j - 1];
        list[j] = list[j - 1];
      }
      chosen[at] = v;
      list[at] = static_cast<int32_t>(off + i);
      if (filled < ns) ++filled;
    }
  });
  if (master) {
    // When the whole space is selected the order by energy is replaced by the vector order, and
    // entry i is determinant i.
    if (ns == lay.nk)
      for (int64_t i = 0; i < ns; ++i) list[i] = static_cast<int32_t>(i);
    // Pairs of determinants in blocks that no kernel connects keep this zero.
    vec_fill(A, 0.0, ns * (ns + 1) / 2);
  }
  // The nodes need the list too: the test on list[k] below decides whether the collective kernels
  // are called, and it has to come out alike everywhere.
  msg_transfer(list, static_cast<int32_t>(ns), 1, 0, 'b');

  // The matrix over the selected determinants, column by column through the
  // phase-1 sigma kernels of unit vectors.
  lay.each_block([&](int32_t ka, int32_t kb) {
    const int64_t off = lay.offset(ka, kb), size = lay.size(ka, kb);
    for (int64_t k = 0; k < ns; ++k) {
      if (list[k] < off || list[k] >= off + size) continue;
      if (master) {
        vec_fill(unit, 0.0, size);
        // The sigma vector of a unit vector is the matrix column of that determinant, from which
        // the selected rows are picked out below.
        unit[list[k] - off] = 1.0;
      }
      // The kernels to the same or a lower level are enough: an element between a low and a high
      // block is met when the unit vector sits in the high one, and the matrix is symmetric.
      for (int32_t w = 0; w < 8; ++w) {
        const int32_t ta = ka + kLowerTargets[w].da, tb = kb + kLowerTargets[w].db;
        const int64_t tsize = lay.size(ta, tb);
        if (tsize == 0) continue;
        if (master) vec_fill(buffer, 0.0, tsize);
        sigma_lower(w, buffer, unit, x.Fa, x.Fb, x.V, Na, Nb, Norb, ka, kb);
        if (!master) continue;
        const int64_t toff = lay.offset(ta, tb);
        for (int64_t l = 0; l < ns; ++l)
          if (list[l] >= toff && list[l] < toff + tsize) {
            // Stored in the lower triangle whichever index is larger: k = 1, l = 3 goes to 3 * 4 /
            // 2 + 1 = 7. Pairs at the same total level are met from both columns, so the value is
            // assigned; adding would count it twice.
            const int64_t r = std::max(k, l), c = std::min(k, l);
            A[r * (r + 1) / 2 + c] = buffer[list[l] - toff];
          }
      }
    }
  });
  if (master) {
    la_eigen_symmetric(A, vectors, values, static_cast<int32_t>(ns));
    for (int32_t r = 0; r < nroots; ++r) eigenvalues[r] = values[r];
    for (int32_t r = 0; r < nroots; ++r)
      lay.each_block([&](int32_t ka, int32_t kb) {
        const int64_t off = lay.offset(ka, kb), size = lay.size(ka, kb);
        // Determinants outside the selection get 0, so the start vector covers the full space and
        // can be used like any other basis vector.
        vec_fill(buffer, 0.0, size);
        for (int64_t l = 0; l < ns; ++l)
          if (list[l] >= off && list[l] < off + size) buffer[list[l] - off] = vectors[r * ns + l];
        wr(guess_record, buffer, size, int64_t{r} * lay.nk + off);
      });
  }
  m.release();
  mem_release(list);
  lay.release();
}

// ---------------------------------------------------------------- missed roots
namespace {

// The guard of a converged solve against missing roots, in the form of
// corr_davidson_missing_directions for streamed vectors: the subspace is
// the mm vectors of ci.TN with their sigma vectors in ci.GN, the eigenpairs
// of the subspace matrix eig and evec (vector k at k mm), the first nroots
// Ritz vectors already in the vector record, the start the explicit
// solution over the `selected` determinants of lowest diagonal (equal
// values in vector order). The diagonal is exact, so the margin is only
// how far a root lies below the diagonal of its leading determinant. Rows
// of ci.X receive at most `room` directions: the preconditioned residuals
// of the further Ritz pairs whose value lowered by the margin lies below
// the highest root, then the unit vectors the shared choice picks among the
// determinants outside the start selection (the start has resolved those
// inside) whose diagonal lowered by the margin lies below the highest root.
// Only the lowest of them are kept (the selected, 2 mm + room more and
// their near-degenerate partners: the weights sum to mm, so no more than
// mm / 0.9 of them can be held), and their weights are summed block by
// block. Collective; the count is the master's.
int32_t missing_root_directions(const Layout& lay, const char* h_record, const char* v_record,
                                const char* vector_record, const double* eig, const double* evec, int32_t mm,
                                int32_t nroots, int32_t room, int64_t selected, double threshold, int32_t Na,
                                int32_t Nb, int32_t Norb, double* c1, double* c2) {
  const bool master = run_state.master;
  const int64_t NK = lay.nk, MT = lay.mt;
  // A vector may be longer than a buffer, so the sums over whole vectors run in pieces of at most
  // MT.
  auto chunks = [&](auto&& f) {
    for (int64_t s = 0; s < NK; s += MT) f(s, std::min(MT, NK - s));
  };
  // c3 has a block of its own, taken before m, because m is given back midway while c3 is still
  // needed.
  MasterBlock buffer(MT);
  double* c3 = buffer.take(MT);
  MasterBlock m(3 * pair_count(Norb) + v_count(Norb));
  Integrals x;
  x.load(m, h_record, v_record, nullptr, Na, Nb, Norb);
  std::vector<int64_t> lead(nroots, 0);
  if (master)
    for (int32_t r = 0; r < nroots; ++r) {
      // Lies below any magnitude, so the first determinant is accepted; the strict test then keeps
      // the first of equal ones.
      double best = -1.0;
      chunks([&](int64_t s, int64_t len) {
        rd(vector_record, c1, len, int64_t{r} * NK + s);
        for (int64_t t = 0; t < len; ++t)
          if (std::fabs(c1[t]) > best) {
            best = std::fabs(c1[t]);
            lead[r] = s + t;
          }
      });
    }
  double margin = 0.0;
  lay.each_block([&](int32_t ka, int32_t kb) {
    dci_block_diagonal(c3, x.Fa, x.Fb, x.V, Na, Nb, Norb, ka, kb);
    if (!master) return;
    const int64_t off = lay.offset(ka, kb), size = lay.size(ka, kb);
    // Both numbers are relative to the reference energy and can be compared directly. A leading
    // determinant at 0.50 with its root at 0.42 gives a margin of 0.08; with a highest root of
    // 0.60, determinants with a diagonal below 0.68 are then candidates.
    for (int32_t r = 0; r < nroots; ++r)
      if (lead[r] >= off && lead[r] < off + size) margin = std::max(margin, c3[lead[r] - off] - eig[r]);
  });
  const double highest = master ? eig[nroots - 1] : 0.0;
  struct Candidate {
    int64_t index;
    double d;
  };
  std::vector<Candidate> cand;
  const size_t cap = static_cast<size_t>(selected + 2 * int64_t{mm} + room);
  auto trim = [&] {
    // The stable sort keeps vector order among equal diagonals, the same tie rule as in the start
    // selection.
    std::stable_sort(cand.begin(), cand.end(), [](const Candidate& a, const Candidate& b) { return a.d < b.d; });
    // After the first cap entries the list goes on while the next diagonal is within 1e-6 of the
    // last one kept, so a near-degenerate group is not cut in two.
    size_t keep = std::min(cap, cand.size());
    while (keep > 0 && keep < cand.size() && cand[keep].d - cand[keep - 1].d <= 1e-6) ++keep;
    cand.resize(keep);
  };
  lay.each_block([&](int32_t ka, int32_t kb) {
    dci_block_diagonal(c3, x.Fa, x.Fb, x.V, Na, Nb, Norb, ka, kb);
    if (!master) return;
    const int64_t off = lay.offset(ka, kb), size = lay.size(ka, kb);
    for (int64_t i = 0; i < size; ++i)
      if (c3[i] - margin < highest) cand.push_back({off + i, c3[i]});
    // Trimming at twice the cap limits memory between blocks without sorting after each of them.
    if (cand.size() > 2 * cap) trim();
  });
  trim();
  // The start selection took the lowest diagonals with the same tie rule, so the sorted list opens
  // with those determinants and its first `selected` entries go. On the other nodes the list is
  // empty and this removes nothing.
  cand.erase(cand.begin(), cand.begin() + std::min<int64_t>(selected, static_cast<int64_t>(cand.size())));
  // Given back here because the preconditioner below loads its own copy of the integrals.
  m.release();

  // Residuals of the further Ritz pairs, to ci.G, preconditioned to ci.X.
  int32_t count = 0;
  // The eigenvalues rise with k, so the first one that fails the margin test ends the search.
  if (master)
    for (int32_t k = nroots; k < mm && count < room && eig[k] - margin < highest; ++k) {
      const double* ck = evec + int64_t{k} * mm;
      double norm = 0.0;
      chunks([&](int64_t s, int64_t len) {
        const int32_t l32 = static_cast<int32_t>(len);
        vec_fill(c1, 0.0, len);
        vec_fill(c2, 0.0, len);
        for (int64_t q = 0; q < mm; ++q) {
          rd("ci.TN", c3, len, q * NK + s);
          vec_axpy(c1, c3, ck[q], l32);
          rd("ci.GN", c3, len, q * NK + s);
          vec_axpy(c2, c3, ck[q], l32);
        }
        // c1 is the Ritz vector and c2 its sigma vector, so c2 becomes the residual.
        vec_axpy(c2, c1, -eig[k], l32);
        // The row is the current count, which is raised only for a norm above the threshold; a
        // smaller residual is overwritten by the next pair.
        wr("ci.G", c2, len, int64_t{count} * NK + s);
        norm += vec_dot(c2, c2, l32);
      });
      if (std::sqrt(norm) > threshold) ++count;
    }
  // Broadcast before the preconditioner, which is collective and must be called equally often on
  // all nodes.
  msg_transfer(&count, 1, 1, 0, 'b');
  for (int32_t j = 0; j < count; ++j)
    dci_precondition_residual(h_record, v_record, "ci.X", "ci.G", j, Na, Nb, Norb, lay.K);

  // Weights of the candidates in the subspace, block by block, and the unit
  // vectors of those the shared choice picks.
  if (master && count < room && !cand.empty()) {
    std::vector<double> d(cand.size()), weight(cand.size(), 0.0);
    for (size_t i = 0; i < cand.size(); ++i) d[i] = cand[i].d;
    std::vector<size_t> here;
    lay.each_block([&](int32_t ka, int32_t kb) {
      const int64_t off = lay.offset(ka, kb), size = lay.size(ka, kb);
      here.clear();
      for (size_t i = 0; i < cand.size(); ++i)
        if (cand[i].index >= off && cand[i].index < off + size) here.push_back(i);
      if (here.empty()) return;
      for (int64_t q = 0; q < mm; ++q) {
        rd("ci.TN", c1, size, q * NK + off);
        // The basis is orthonormal, so the sum of squares over its vectors lies between 0, a
        // determinant the subspace does not contain at all, and 1, one it contains fully.
        for (size_t i : here) weight[i] += c1[cand[i].index - off] * c1[cand[i].index - off];
      }
    });
    std::vector<int64_t> chosen(room - count);
    const int32_t units = corr_missing_root_configurations(chosen.data(), room - count, d.data(), weight.data(),
                                                           static_cast<int64_t>(cand.size()), margin, highest);
    // The chosen numbers are places in cand, not determinant indices. The rows continue after
    // those of the residuals, and together they do not exceed room.
    for (int32_t u = 0; u < units; ++u, ++count) {
      const int64_t at = cand[chosen[u]].index;
      chunks([&](int64_t s, int64_t len) {
        vec_fill(c1, 0.0, len);
        if (at >= s && at < s + len) c1[at - s] = 1.0;
        wr("ci.X", c1, len, int64_t{count} * NK + s);
      });
    }
  }
  buffer.release();
  return count;
}

}  // namespace

// ---------------------------------------------------------------- Davidson
void dci_solve_davidson(const char* h_record, const char* v_record, const char* da_record, const char* db_record,
                        const char* d_record, const char* p_record, const char* vector_record,
                        const char* energy_record, const double* core_energy, const double* weights, int32_t Na,
                        int32_t Nb, int32_t Norb, int32_t K, int32_t nroots, int32_t first_state,
                        int32_t second_state, int32_t restart, double threshold, int32_t print, int32_t result) {
  check_level(K);
  const bool master = run_state.master;
  Layout lay(Na, Nb, Norb, K);
  const int64_t NK = lay.nk, MT = lay.mt;
  if (nroots < 1 || nroots > NK)
    run_fatal_stop_printf("\n %d CI roots were asked for, but the CI space has %lld determinants.\n", nroots,
                          static_cast<long long>(NK));
  if (!weights && (first_state < 0 || first_state >= nroots || second_state < 0 || second_state >= nroots))
    run_fatal_stop_printf("\n The CI density of states %d and %d was asked for, but only %d roots are solved.\n",
                          first_state, second_state, nroots);
  if (master && print) {
    std::printf(" Configuration Interaction:\n");
    for (int32_t k = 0; k <= K; ++k)
      std::printf(" K = %2d: NTa = %6d, NTb = %6d, NT = %8d\n", k, lay.nta[k], lay.ntb[k], lay.block[k]);
    std::printf(" NK = %9lld, MT = %6lld\n", static_cast<long long>(NK), static_cast<long long>(MT));
    std::fflush(stdout);
  }
  // Capacity of the subspace: two roots give 48 vectors, or NK if that is smaller, and never fewer
  // than nroots because of the test above. ci.TN holds the basis and ci.GN the sigma vectors, row
  // for row; ci.G holds residuals and ci.X the corrections made from them.
  const int64_t S = std::min<int64_t>(24 * int64_t{nroots}, NK);
  if (master) {
    rec_allocate("ci.G", 8 * nroots * NK);
    rec_allocate("ci.X", 8 * nroots * NK);
    rec_allocate("ci.TN", 8 * S * NK);
    rec_allocate("ci.GN", 8 * S * NK);
  }
  // eig, rnorm and proj need 3 S + 1, evec S * S, G and scratch together S (S + 1), and the two
  // vector buffers 2 MT. Another take from this block has to be added to the sum.
  MasterBlock m(3 * S + S * S + S * (S + 1) + 1 + 2 * MT);
  double* eig = m.take(S);
  double* evec = m.take(S * S);
  double* G = m.take(S * (S + 1) / 2);
  double* rnorm = m.take(S);
  double* proj = m.take(S + 1);
  double* scratch = m.take(S * (S + 1) / 2);
  double* c1 = m.take(MT);
  double* c2 = m.take(MT);
  // The elements of G are summed piece by piece over the chunks, so they have to start at zero.
  if (master) vec_fill(G, 0.0, S * (S + 1) / 2);

  double E_ref = 0.0;
  const int32_t selected = 8 * nroots;
  if (!restart) {
    dci_build_initial_guess(h_record, v_record, "ci.TN", &E_ref, eig, Na, Nb, Norb, K, nroots, selected);
  } else if (master) {
    // The earlier roots become the first basis as they stand, without orthogonalisation, so the
    // record has to hold nroots orthonormal vectors.
    for (int64_t r = 0; r < nroots; ++r)
      for (int64_t s = 0; s < NK; s += MT) {
        const int64_t len = std::min(MT, NK - s);
        rd(vector_record, c1, len, r * NK + s);
        wr("ci.TN", c1, len, r * NK + s);
      }
  }
  int32_t* converged = mem_take<int32_t>(nroots);
  // The subspace block, the solver's records and the layout, released at
  // the end (after `converged`).
  auto release_solver_storage = [&] {
    m.release();
    if (master) {
      rec_free("ci.GN");
      rec_free("ci.TN");
      rec_free("ci.X");
      rec_free("ci.G");
    }
    lay.release();
  };
  // Streams over the chunks of the vectors.
  auto chunks = [&](auto&& f) {
    for (int64_t s = 0; s < NK; s += MT) f(s, std::min(MT, NK - s));
  };
  // mm is the number of basis vectors, first the number of those whose sigma vectors are already
  // done, and it counts the passes from 0.
  int32_t mm = nroots, first = 0, it = 0;
  bool gave_up = false;
  double E_tot = 0.0;
  for (;;) {
    // Sigma is formed for the new vectors alone; ci.GN keeps the earlier ones. This also sets
    // E_ref on a restart, where no start guess has done so.
    for (int32_t nvec = first; nvec < mm; ++nvec)
      dci_sigma_vector("ci.GN", "ci.TN", h_record, v_record, &E_ref, nvec, Na, Nb, Norb, K);
    if (master) {
      E_tot = E_ref + *core_energy;
      chunks([&](int64_t s, int64_t len) {
        // Older rows of G stay valid because an accepted basis vector is not changed again, so a
        // pass adds just the rows first to mm - 1.
        for (int64_t nn = first; nn < mm; ++nn) {
          rd("ci.GN", c2, len, nn * NK + s);
          for (int64_t j = 0; j <= nn; ++j) {
            rd("ci.TN", c1, len, j * NK + s);
            G[nn * (nn + 1) / 2 + j] += vec_dot(c1, c2, static_cast<int32_t>(len));
          }
        }
      });
      // The diagonalisation works on a copy, since G has to keep its rows for the following
      // passes.
      vec_copy(scratch, G, mm * (mm + 1) / 2);
      la_eigen_symmetric(scratch, evec, eig, mm);
      for (int32_t j = 0; j < nroots; ++j) {
        // The eigenvectors are packed with a stride of mm, which grows from pass to pass; it is
        // not S.
        const double* cj = evec + int64_t{j} * mm;
        double norm = 0.0;
        chunks([&](int64_t s, int64_t len) {
          const int32_t l32 = static_cast<int32_t>(len);
          vec_fill(c1, 0.0, len);
          for (int64_t q = 0; q < mm; ++q) {
            rd("ci.TN", c2, len, q * NK + s);
            vec_axpy(c1, c2, cj[q], l32);
          }
          wr(vector_record, c1, len, int64_t{j} * NK + s);
          vec_fill(c1, 0.0, len);
          for (int64_t q = 0; q < mm; ++q) {
            rd("ci.GN", c2, len, q * NK + s);
            vec_axpy(c1, c2, cj[q], l32);
          }
          // c1 now holds the sigma combination, so the Ritz piece written above is read back into
          // c2. Subtracting eig[j] times it leaves the residual in c1.
          rd(vector_record, c2, len, int64_t{j} * NK + s);
          vec_axpy(c1, c2, -eig[j], l32);
          wr("ci.G", c1, len, int64_t{j} * NK + s);
          norm += vec_dot(c1, c1, l32);
        });
        rnorm[j] = std::sqrt(norm);
        // A norm equal to the threshold does not count as converged.
        converged[j] = threshold > rnorm[j] ? 1 : 0;
      }
      std::printf(" it. %2d: E =", it);
      for (int32_t j = 0; j < nroots; ++j) std::printf(" %9.6lf", eig[j]);
      std::printf("  g =");
      for (int32_t j = 0; j < nroots; ++j) std::printf(" %5.0e", rnorm[j]);
      std::printf("\n");
      std::fflush(stdout);
    }
    // Pass 23 is the 24th and last. Leaving here is not yet a failure: if all roots met the
    // threshold in this very pass, no residual is counted below.
    if (it == 23) {
      gave_up = true;
      break;
    }
    // The nodes must agree on the flags, since these decide how often the collective
    // preconditioner is called.
    msg_transfer(converged, nroots, 1, 0, 'b');
    for (int32_t j = 0; j < nroots; ++j)
      if (!converged[j]) dci_precondition_residual(h_record, v_record, "ci.X", "ci.G", j, Na, Nb, Norb, K);
    first = mm;
    // Master: row j of ci.X, orthogonalised to the basis, becomes basis
    // vector mm when its norm is not below the cut-off. With `relative` the
    // cut-off is relative to its norm before, and a second pass restores
    // the orthogonality a long projection loses.
    auto append = [&](int32_t j, double cutoff, bool relative) {
      double before = 0.0, norm = 0.0;
      for (int32_t pass = 0; pass < (relative ? 2 : 1); ++pass) {
        const char* source = pass == 0 ? "ci.X" : "ci.TN";
        const int64_t row = pass == 0 ? j : mm;
        vec_fill(proj, 0.0, mm);
        // The overlaps are summed over all chunks before anything is subtracted, as a single chunk
        // gives just a part of each overlap. This is why the vector is streamed twice per pass.
        chunks([&](int64_t s, int64_t len) {
          rd(source, c1, len, row * NK + s);
          if (relative && pass == 0) before += vec_dot(c1, c1, static_cast<int32_t>(len));
          for (int64_t q = 0; q < mm; ++q) {
            rd("ci.TN", c2, len, q * NK + s);
            proj[q] += vec_dot(c1, c2, static_cast<int32_t>(len));
          }
        });
        norm = 0.0;
        chunks([&](int64_t s, int64_t len) {
          const int32_t l32 = static_cast<int32_t>(len);
          rd(source, c1, len, row * NK + s);
          for (int64_t q = 0; q < mm; ++q) {
            rd("ci.TN", c2, len, q * NK + s);
            vec_axpy(c1, c2, -proj[q], l32);
          }
          // Written to row mm before it is known whether the vector is accepted. On a rejection mm
          // is not raised and the next attempt overwrites the row. The caller has to make sure
          // that mm < S.
          wr("ci.TN", c1, len, int64_t{mm} * NK + s);
          norm += vec_dot(c1, c1, l32);
        });
      }
      norm = std::sqrt(norm);
      // The relative test is negated so that a vector of norm zero is dropped as well: 0 > 0 is
      // false, and the division by norm below is not reached.
      if (relative ? !(norm > cutoff * std::sqrt(before)) : cutoff > norm) return;
      chunks([&](int64_t s, int64_t len) {
        rd("ci.TN", c1, len, int64_t{mm} * NK + s);
        vec_scale(c1, 1.0 / norm, static_cast<int32_t>(len));
        wr("ci.TN", c1, len, int64_t{mm} * NK + s);
      });
      ++mm;
    };
    if (master) {
      for (int32_t j = 0; j < nroots; ++j) {
        if (converged[j]) continue;
        // A full subspace takes no more vectors. Those already added in this pass are still used
        // in the next one.
        if (mm == S) break;
        append(j, threshold, false);
      }
    }
    // The appends ran on the master alone, and the other nodes need mm for the loop over new sigma
    // vectors and for the tests below.
    msg_transfer(&mm, 1, 1, 0, 'b');
    if (mm == first && mm < S && !restart) {
      // Nothing left to correct: before the roots are reported, the
      // directions of roots the subspace may have missed. (A restart from
      // earlier roots keeps the roots that solve found.)
      const int32_t room = static_cast<int32_t>(std::min<int64_t>(nroots, S - mm));
      const int32_t count = missing_root_directions(lay, h_record, v_record, vector_record, eig, evec, mm, nroots,
                                                    room, selected, threshold, Na, Nb, Norb, c1, c2);
      // The count is complete on the master alone, which is also the node that appends.
      if (master)
        for (int32_t j = 0; j < count; ++j) append(j, 1e-6, true);
      msg_transfer(&mm, 1, 1, 0, 'b');
    }
    if (mm == first) {
      // No vector was gained in this pass. With mm = S the subspace was full and a root may still
      // be above the threshold; otherwise there was nothing left to add.
      gave_up = mm == S;
      break;
    }
    ++it;
  }
  // Out of passes or of subspace with a root above the threshold: no
  // result where the roots are the result, else say so. (No new direction,
  // a correction below the threshold, counts as the end.)
  double worst = 0.0;
  if (master && gave_up)
    for (int32_t j = 0; j < nroots; ++j)
      if (!converged[j]) worst = std::max(worst, rnorm[j]);
  // worst stays 0 on the other nodes and when all roots met the threshold. The flag is broadcast
  // so that the nodes take the same branch at the stop.
  int32_t missed = worst > 0.0 ? 1 : 0;
  msg_transfer(&missed, 1, 1, 0, 'b');
  mem_release(converged);
  if (missed != 0 && result != 0) {
    release_solver_storage();
    corr_stop_unless_converged(false, "Determinant CI", it + 1, worst, threshold);
  }
  if (missed != 0 && master) {
    std::printf(" Warning: the CI did not converge in %d iterations (largest residual %.1e, threshold %.1e)\n",
                it + 1, worst, threshold);
    std::fflush(stdout);
  }

  // Energies, densities and the listing.
  if (master) {
    // The eigenvalues are relative to the reference, so E_tot, the reference plus core energy, is
    // added. proj has served its purpose as overlap buffer and keeps the energies until the
    // listing.
    for (int32_t j = 0; j < nroots; ++j) proj[j] = eig[j] + E_tot;
    wr(energy_record, proj, nroots, 0);
  }
  // The choice between weighted and single density follows the master's pointer, so the weights
  // need not be given on other nodes.
  int32_t weighted = master ? weights != nullptr : 0;
  msg_transfer(&weighted, 1, 1, 0, 'b');
  if (!weighted) {
    dci_transition_density(vector_record, da_record, db_record, d_record, p_record, 1.0, 0.0, 0, first_state,
                           second_state, Na, Nb, Norb, K);
  } else {
    for (int32_t i = 0; i < nroots; ++i) {
      double w = master ? weights[i] : 0.0;
      // The master's weight is sent out before the call, which takes part on all nodes.
      msg_transfer(&w, 1, 2, 0, 'b');
      dci_transition_density(vector_record, da_record, db_record, d_record, p_record, w, i == 0 ? 0.0 : 1.0, 0, i,
                             i, Na, Nb, Norb, K);
    }
  }
  if (master && print) {
    for (int32_t s = 0; s < nroots; ++s) {
      std::printf("\n CI State %2d: E = %18.12lf Ec = %15.12lf\n", s, proj[s], proj[s] - E_tot);
      lay.each_block([&](int32_t ka, int32_t kb) {
        rd(vector_record, c1, lay.size(ka, kb), int64_t{s} * NK + lay.offset(ka, kb));
        // Spaces of up to 50 determinants are listed in full, larger ones from a coefficient of
        // 0.05 upwards.
        dci_print_ci_block(c1, NK > 50 ? 0.05 : 0.0, Na, Nb, Norb, ka, kb);
      });
    }
    std::printf(" density matrix:\n");
    const int64_t np = pair_count(Norb);
    double* D = mem_take(np);
    rd(d_record, D, np, 0);
    vec_print_matrix(D, Norb, 0, 0);
    mem_release(D);
    std::fflush(stdout);
  }
  release_solver_storage();
}

// ---------------------------------------------------------------- densities
void dci_finish_densities(double* Da, double* Db, double* P, int32_t Na, int32_t Nb, int32_t Norb,
                          int32_t add_reference) {
  if (!run_state.master) return;
  for (int p = 0; p < Norb; ++p)
    for (int q = 0; q <= p; ++q) {
      // Da and Db still hold the part beyond the reference here. Its product with the occupied
      // orbitals is added to P first; if the unit diagonals below were added before this step, the
      // reference would enter here as well.
      const double da = Da[pair(p, q)], db = Db[pair(p, q)];
      for (int m = 0; m < Na; ++m) {
        P[elem4(p, q, m, m)] += da + db;
        // Exchange acts within one spin, so the alpha orbitals take off da alone, while the direct
        // term above carries da + db.
        P[elem4(p, m, q, m)] -= da;
      }
      for (int m = 0; m < Nb; ++m) {
        P[elem4(p, q, m, m)] += da + db;
        P[elem4(p, m, q, m)] -= db;
      }
    }
  if (add_reference) {
    for (int m = 0; m < Na; ++m) Da[pair(m, m)] += 1.0;
    for (int m = 0; m < Nb; ++m) Db[pair(m, m)] += 1.0;
    for (int N : {Na, Nb})
      for (int i = 0; i < N; ++i)
        for (int c = 0; c <= i; ++c) {
          // For c = i this term and the next fall on the same element and cancel, since an
          // electron does not pair with itself.
          P[elem4(i, i, c, c)] += 1.0;
          P[elem4(i, c, i, c)] -= 1.0;
        }
    // Opposite spins have the direct term alone. With Na = Nb = 1 the same-spin terms cancel and P
    // keeps 1 at (00,00), the one pair of electrons.
    for (int b = 0; b < Nb; ++b)
      for (int c = 0; c < Na; ++c) P[elem4(b, b, c, c)] += 1.0;
  }
  // A packed off-diagonal element holds (p,q) and (q,p) together; half of it is the value of one
  // of them. The contraction with the occupied orbitals needs the sum, so this has to come after
  // it.
  for (int p = 0; p < Norb; ++p)
    for (int q = 0; q < p; ++q) {
      Da[pair(p, q)] *= 0.5;
      Db[pair(p, q)] *= 0.5;
    }
  const int64_t np = pair_count(Norb);
  // Marks the pair indices with p != q, so the loop over pairs of pairs need not recover p and q.
  std::vector<int8_t> offdiag(np);
  for (int p = 0; p < Norb; ++p)
    for (int q = 0; q <= p; ++q) offdiag[pair(p, q)] = p != q;
  for (int64_t PQ = 0; PQ < np; ++PQ)
    for (int64_t RS = 0; RS <= PQ; ++RS) {
      // One packed element stands for up to eight equal ones. For PQ = (1,0) and RS = (0,0) the
      // factors are 1/2 for PQ and 1/2 for PQ != RS, so f = 1/4, matching the four orders of
      // (10|00).
      double f = 1.0;
      if (offdiag[PQ]) f *= 0.5;
      if (offdiag[RS]) f *= 0.5;
      if (PQ != RS) f *= 0.5;
      P[PQ * (PQ + 1) / 2 + RS] *= f;
    }
}

void dci_transition_density(const char* vector_record, const char* da_record, const char* db_record,
                            const char* d_record, const char* p_record, double weight, double beta, int32_t slot,
                            int32_t i, int32_t j, int32_t Na, int32_t Nb, int32_t Norb, int32_t K) {
  const bool master = run_state.master;
  int32_t zero = master ? weight == 0.0 : 0;
  // The master's weight decides for all nodes, so either the whole group goes on to the collective
  // kernels or none of it does.
  msg_transfer(&zero, 1, 1, 0, 'b');
  if (zero) return;
  check_level(K);
  Layout lay(Na, Nb, Norb, K);
  const int64_t np = pair_count(Norb), nv = v_count(Norb), NK = lay.nk;
  const bool keep = beta != 0.0;
  // The extra space is for the old densities that are mixed in when beta is not 0.
  MasterBlock m(2 * lay.mt + 3 * np + nv + (keep ? 2 * np + nv : 0));
  double* ket = m.take(lay.mt);
  double* bra = m.take(lay.mt);
  double* D = m.take(np);
  double* Da = m.take(np);
  double* Db = m.take(np);
  double* P = m.take(nv);
  if (master) {
    vec_fill(Da, 0.0, np);
    vec_fill(Db, 0.0, np);
    vec_fill(P, 0.0, nv);
  }
  // One order of every coupled block pair: bra blocks of vector bi at the
  // same or a lower level than the ket blocks of vector kj.
  auto visit = [&](int32_t bi, int32_t kj) {
    lay.each_block([&](int32_t ka, int32_t kb) {
      if (master) {
        rd(vector_record, ket, lay.size(ka, kb), int64_t{kj} * NK + lay.offset(ka, kb));
        rd(vector_record, bra, lay.size(ka, kb), int64_t{bi} * NK + lay.offset(ka, kb));
      }
      // The same-block kernel has to run first, while bra holds block (ka, kb) of vector bi; the
      // other kernels load their own bra block over it.
      tdm_kernel(0, bra, ket, Da, Db, P, Na, Nb, Norb, ka, kb);
      for (int32_t w = 1; w < 8; ++w) {
        const int32_t ta = ka + kLowerTargets[w].da, tb = kb + kLowerTargets[w].db;
        const int64_t size = lay.size(ta, tb);
        if (size == 0) continue;
        if (master) rd(vector_record, bra, size, int64_t{bi} * NK + lay.offset(ta, tb));
        tdm_kernel(w, bra, ket, Da, Db, P, Na, Nb, Norb, ka, kb);
      }
    });
  };
  // Two different vectors: both orders of every pair, halved, and no
  // overlap (reference) terms: the symmetrised transition density.
  visit(i, j);
  if (i != j) visit(j, i);
  dci_finish_densities(Da, Db, P, Na, Nb, Norb, i == j ? 1 : 0);
  if (master) {
    const double w = i == j ? weight : 0.5 * weight;
    vec_scale(Da, w, np);
    vec_scale(Db, w, np);
    vec_scale(P, w, nv);
    // The records become w times the new density plus beta times what they held, so a run of calls
    // with beta = 1 sums weighted states.
    if (keep) {
      double* old1 = m.take(np);
      double* old2 = m.take(np);
      double* oldP = m.take(nv);
      rd(da_record, old1, np, slot * np);
      rd(db_record, old2, np, slot * np);
      rd(p_record, oldP, nv, slot * nv);
      vec_axpy(Da, old1, beta, np);
      vec_axpy(Db, old2, beta, np);
      vec_axpy(P, oldP, beta, nv);
    }
    // Formed after scaling and mixing, so the stored total is the sum of the stored alpha and beta
    // densities.
    vec_copy(D, Da, np);
    vec_axpy(D, Db, 1.0, np);
    // slot numbers the densities within a record: one-electron arrays lie np apart, two-electron
    // arrays nv apart.
    wr(da_record, Da, np, slot * np);
    wr(db_record, Db, np, slot * np);
    wr(d_record, D, np, slot * np);
    wr(p_record, P, nv, slot * nv);
  }
  m.release();
  lay.release();
}

// A is the packed lower triangle of a symmetric matrix over all determinants of the space. D1 and
// D2 are overwritten; a nonzero flag adds the reference part.
void dci_density_blocks(const double* A, double* D1, double* D2, int32_t Na, int32_t Nb, int32_t Norb, int32_t K,
                        int32_t flag) {
  const bool master = run_state.master;
  Layout lay(Na, Nb, Norb, K);
  const int64_t np = pair_count(Norb), nv = v_count(Norb);
  // W has to hold the largest pair of blocks, hence mt by mt; this grows with the square of the
  // block size.
  MasterBlock m(lay.mt * lay.mt + 2 * np);
  double* W = m.take(lay.mt * lay.mt);
  double* Da = m.take(np);
  double* Db = m.take(np);
  if (master) {
    vec_fill(Da, 0.0, np);
    vec_fill(Db, 0.0, np);
    vec_fill(D2, 0.0, nv);
  }
  lay.each_block([&](int32_t ka, int32_t kb) {
    const int64_t f = lay.size(ka, kb), r0 = lay.offset(ka, kb);
    for (int32_t w = 0; w < 7; ++w) {
      const int32_t pa = ka + kDensityPartners[w].da, pb = kb + kDensityPartners[w].db;
      const int64_t g = lay.size(pa, pb);
      if (g == 0) continue;
      if (master) {
        const int64_t c0 = lay.offset(pa, pb);
        // A pair of different blocks is visited from one side only, as the partner list has (1,
        // -1) but not (-1, 1) and no higher level. The factor 2 stands for the transposed block.
        // The same-block case runs over the full square and needs none.
        const double scale = w == 0 ? 1.0 : 2.0;
        for (int64_t r = 0; r < f; ++r)
          for (int64_t s = 0; s < g; ++s) {
            const int64_t I = r0 + r, J = c0 + s;
            // The larger index gives the row of the triangle: I = 3, J = 5 is found at 5 * 6 / 2 +
            // 3 = 18.
            const int64_t at = I >= J ? I * (I + 1) / 2 + J : J * (J + 1) / 2 + I;
            W[r * g + s] = scale * A[at];
          }
      }
      density_kernel(w, W, Da, Db, D2, Na, Nb, Norb, ka, kb);
    }
  });
  dci_finish_densities(Da, Db, D2, Na, Nb, Norb, flag);
  if (master) {
    vec_copy(D1, Da, np);
    vec_axpy(D1, Db, 1.0, np);
  }
  m.release();
  lay.release();
}

// ---------------------------------------------------------------- listing
void dci_print_ci_block(const double* block, double threshold, int32_t Na, int32_t Nb, int32_t Norb, int32_t ka,
                        int32_t kb) {
  if (!run_state.master) return;
  // One character per orbital and a closing zero, so the buffers can be printed as strings.
  std::vector<char> alpha(Norb + 1, 0), beta(Norb + 1, 0);
  // The master prints alone, so it takes all hole indices and needs no frame.
  each_determinant([](int64_t) { return true; }, Na, Nb, Norb, ka, kb,
                   [&](int64_t I, const int32_t* ha, const int32_t* pa, const int32_t* hb, const int32_t* pb) {
                     // A threshold of 0 lists all coefficients, zeros included; the negated test
                     // also passes over values that are not numbers.
                     if (!(std::fabs(block[I]) >= threshold)) return;
                     for (int p = 0; p < Norb; ++p) {
                       alpha[p] = p < Na ? '1' : '0';
                       beta[p] = p < Nb ? '1' : '0';
                     }
                     // Starts from the reference occupation and moves the replaced electrons. With
                     // Norb = 4, Na = 2 and a replacement of orbital 1 by 2, 1100 becomes 1010.
                     for (int r = 0; r < ka; ++r) {
                       alpha[ha[r]] = '0';
                       alpha[pa[r]] = '1';
                     }
                     for (int r = 0; r < kb; ++r) {
                       beta[hb[r]] = '0';
                       beta[pb[r]] = '1';
                     }
                     std::printf(" |%s|%s|  %10.7lf\n", alpha.data(), beta.data(), block[I]);
                   });
}

}  // namespace kelvane
