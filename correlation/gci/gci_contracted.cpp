/*
 * Solves the CI problem in a basis of excitation operators applied to one reference function, and
 * moves vectors between that basis and the plain configurations. The ranking helpers turn the
 * orbitals by which a configuration and a reference configuration differ into an operator number.
 * The transform uses that number and a sign for both the expansion and its transpose, so both
 * directions follow one mapping. The solver diagonalises the reference Hamiltonian first, because
 * every later transform reads its eigenvectors. It then grows a subspace for each root by
 * alternating expansion, sigma build and transpose map. All nodes take part in transforms and
 * sigma builds, while the subspace algebra runs on the master alone.
 */
#include "correlation/gci/gci_contracted.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "correlation/ci/layout.h"
#include "correlation/gci/gci_elements.h"
#include "correlation/gci/gci_reference.h"
#include "correlation/gci/gci_sigma.h"
#include "correlation/gci/gci_transfer.h"
#include "correlation/solvers.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

int64_t binom(int64_t n, int64_t k) { return dci_binomial(static_cast<int32_t>(n), static_cast<int32_t>(k)); }
// The arguments may come in either order but must differ: (3, 1) and (1, 3) both give 3*2/2 + 1 =
// 4, while an equal pair would share its rank with another pair.
int64_t pair_rank(int64_t x, int64_t y) { return x > y ? x * (x - 1) / 2 + y : y * (y - 1) / 2 + x; }
// Needs x < y < z; ranks are then dense from 0 up to C(n, 3) - 1 for n orbitals.
int64_t triple_rank(int64_t x, int64_t y, int64_t z) { return binom(z, 3) + binom(y, 2) + x; }
// Needs w < x < y < z, so callers sort first; (1, 2, 3, 4) gives 1 + 1 + 1 + 1 = 4.
int64_t quad_rank(int64_t w, int64_t x, int64_t y, int64_t z) { return binom(z, 4) + binom(y, 3) + binom(x, 2) + w; }

// The replaced orbitals of one spin between a configuration and a reference
// configuration: inactive holes, lost and gained active orbitals (counted
// from 0); the placeholders of the virtual electrons are left out.
struct Replaced {
  // Holes keep their orbital index, while u and t are shifted down by no. Just the first ni, nu
  // and nt entries are set. The rank functions read entries without looking at the counts, relying
  // on the class and the number of replacements to fix how many there are.
  int32_t i[4], u[4], t[4];
  int32_t ni = 0, nu = 0, nt = 0;
};

// k is the number of replacements in this spin; entries past the fourth are dropped to stay inside
// the arrays.
Replaced split(const int32_t* gained, const int32_t* lost, int32_t k, int32_t no, int32_t nf) {
  Replaced r;
  for (int32_t x = 0; x < k && x < 4; ++x) {
    // A lost orbital belongs to the reference configuration, so it is either inactive or active
    // and needs no test against the virtual range.
    if (lost[x] < no) r.i[r.ni++] = lost[x];
    else r.u[r.nu++] = lost[x] - no;
    // Virtual electrons carry the value no + nf in the occupation rows, so this test skips them;
    // their true orbitals are covered by the external strings that follow each operator.
    if (gained[x] < no + nf) r.t[r.nt++] = gained[x] - no;
  }
  return r;
}

// 3 T(x, y, z) + place of `own` in the sorted triple {own, a, b}.
int64_t triple_with_place(int32_t own, int32_t a, int32_t b) {
  // The place records which of the three orbitals plays the opposite role to the other two. With
  // own = 3, a = 1, b = 4 the sorted triple is {1, 3, 4} with rank 4 + 3 + 1 = 8 and place 1,
  // giving 25. The three must be distinct.
  int32_t s[3] = {own, a, b};
  std::sort(s, s + 3);
  const int64_t place = own == s[0] ? 0 : own == s[1] ? 1 : 2;
  return 3 * triple_rank(s[0], s[1], s[2]) + place;
}

// 2 P(first, second) + [first > second].
int64_t ordered_pair(int32_t first, int32_t second) { return 2 * pair_rank(first, second) + (first > second); }

// 6 F(sorted u1, u2, t1, t2) + the number of the places of u1 and u2 among
// {0,1}, {0,2}, {0,3}, {1,2}, {1,3}, {2,3}.
int64_t double_rank(const int32_t* u, const int32_t* t) {
  // Lost and gained orbitals of one spin never coincide, so the four values are distinct and each
  // is found at one place. For u = {2, 4}, t = {1, 3} the sorted rank is 4, the places are 1 and
  // 3, the table gives 4, and the result is 6*4 + 4 = 28.
  int32_t s[4] = {u[0], u[1], t[0], t[1]};
  std::sort(s, s + 4);
  int32_t p[2];
  for (int32_t k = 0; k < 2; ++k) p[k] = static_cast<int32_t>(std::find(s, s + 4, u[k]) - s);
  // The table is symmetric, so the order of u1 and u2 does not matter; the diagonal would need
  // both at one place and is never reached with distinct orbitals.
  static constexpr int32_t kPlace[4][4] = {{-1, 0, 1, 2}, {0, -1, 3, 4}, {1, 3, -1, 5}, {2, 4, 5, -1}};
  return 6 * quad_rank(s[0], s[1], s[2], s[3]) + kPlace[p[0]][p[1]];
}

int32_t class_key(const GciClass& c) {
  // One decimal digit per count, in the order alpha holes, beta holes, alpha particles, beta
  // particles: one alpha hole with one beta particle gives 1001. Each count must stay below 10.
  return c.holes_alpha * 1000 + c.holes_beta * 100 + c.particles_alpha * 10 + c.particles_beta;
}

// Rank of a plain operator inside sub-block 1.
int64_t plain_rank(int32_t key, const Replaced& a, const Replaced& b, int64_t no, int64_t nf) {
  const int64_t f2 = binom(nf, 2);
  switch (key) {
    case 0: return 0;
    case 1000: return nf * a.i[0] + a.t[0];
    case 100: return nf * b.i[0] + b.t[0];
    case 10: return a.u[0];
    case 1: return b.u[0];
    case 1010: return a.i[0];
    case 101: return b.i[0];
    case 1001: return nf * nf * a.i[0] + nf * b.u[0] + a.t[0];
    case 110: return nf * nf * b.i[0] + nf * a.u[0] + b.t[0];
    case 2000: return f2 * pair_rank(a.i[0], a.i[1]) + pair_rank(a.t[0], a.t[1]);
    case 200: return f2 * pair_rank(b.i[0], b.i[1]) + pair_rank(b.t[0], b.t[1]);
    case 1100: return nf * nf * (no * b.i[0] + a.i[0]) + nf * b.t[0] + a.t[0];
    case 20: return pair_rank(a.u[0], a.u[1]);
    case 2: return pair_rank(b.u[0], b.u[1]);
    case 11: return nf * b.u[0] + a.u[0];
    case 2010: return nf * pair_rank(a.i[0], a.i[1]) + a.t[0];
    case 201: return nf * pair_rank(b.i[0], b.i[1]) + b.t[0];
    case 1110: return nf * (no * b.i[0] + a.i[0]) + b.t[0];
    case 1101: return nf * (no * a.i[0] + b.i[0]) + a.t[0];
    case 1020: return nf * a.i[0] + a.u[0];
    case 102: return nf * b.i[0] + b.u[0];
    case 1011: return nf * a.i[0] + b.u[0];
    case 111: return nf * b.i[0] + a.u[0];
    case 2020: return pair_rank(a.i[0], a.i[1]);
    case 202: return pair_rank(b.i[0], b.i[1]);
    case 1111: return no * b.i[0] + a.i[0];
    // A class without a case yields -1, which makes the caller stop the run.
    default: return -1;
  }
}

// Rank inside sub-block 2 (alpha single, `alpha` true) or 3 (beta single)
// of the classes of remaining level 1 and of the reference class.
int64_t single_rank(int32_t key, bool alpha, const Replaced& a, const Replaced& b, int64_t nf) {
  const int64_t f2 = binom(nf, 2), f3 = binom(nf, 3);
  // The classes of one beta hole or particle mirror those of alpha.
  const Replaced& s = alpha ? a : b;  // the spin of the extra replacement
  const Replaced& o = alpha ? b : a;
  // Swaps the alpha and beta digits for a beta single, so the cases below are written once with s
  // as the spin of the extra replacement: key 1000 becomes 100, a hole in the other spin.
  const int32_t own = alpha ? key : (key / 100 % 10) * 1000 + (key / 1000) * 100 + (key % 10) * 10 + key / 10 % 10;
  switch (own) {
    case 0: return ordered_pair(s.t[0], s.u[0]);
    // Two active orbitals are gained and one is lost, so the lost one is marked within the triple.
    // Case 10 is the reverse, with two lost and one gained.
    case 1000: return 3 * f3 * s.i[0] + triple_with_place(s.u[0], s.t[0], s.t[1]);
    // Here the hole and its filled active orbital lie in the other spin, hence the extra radix nf
    // for o.t.
    case 100: return 2 * nf * f2 * o.i[0] + 2 * (nf * pair_rank(s.u[0], s.t[0]) + o.t[0]) + (s.u[0] > s.t[0]);
    case 10: return triple_with_place(s.t[0], s.u[0], s.u[1]);
    case 1: return 2 * (nf * pair_rank(s.u[0], s.t[0]) + o.u[0]) + (s.u[0] > s.t[0]);
    case 1010: return 2 * f2 * s.i[0] + ordered_pair(s.t[0], s.u[0]);
    case 101: return 2 * f2 * o.i[0] + ordered_pair(s.u[0], s.t[0]);
    default: return -1;
  }
}

// Operator number inside the class for a pair with ka alpha and kb beta
// replacements, or -1 when the pair maps to no operator.
int64_t operator_number(const GciClass& c, int32_t class_index, const int64_t* sub, int32_t ka, int32_t kb,
                        const Replaced& a, const Replaced& b, int32_t no, int32_t nf) {
  // Filling a hole or creating a particle each takes a replacement, and one replacement can do
  // both. The plain operator therefore needs the larger of the two counts per spin: two holes and
  // one particle need two replacements.
  const int32_t Ma = std::max(c.holes_alpha, c.particles_alpha), Mb = std::max(c.holes_beta, c.particles_beta);
  const int32_t rem = c.remaining_level, key = class_key(c);
  int32_t block = 0;
  // The replacement counts beyond the plain operator choose the sub-block; the remaining level
  // limits how many extra active replacements are allowed.
  if (ka == Ma && kb == Mb) block = 1;
  else if (rem >= 1 && ka == Ma + 1 && kb == Mb) block = 2;
  else if (rem >= 1 && ka == Ma && kb == Mb + 1) block = 3;
  else if (rem == 2 && ka == Ma + 2 && kb == Mb) block = 4;
  else if (rem == 2 && ka == Ma && kb == Mb + 2) block = 5;
  else if (rem == 2 && ka == Ma + 1 && kb == Mb + 1) block = 6;
  // Such a pair lies too far apart for this class and is simply skipped by the transform, unlike
  // the inconsistencies below, which stop the run.
  if (block == 0) return -1;
  // Numbers the hole counts (0,0), (1,0), (0,1), (2,0), (1,1), (0,2) as 0 to 5; it is used in the
  // messages alone.
  const int32_t hole_pattern = c.holes_beta + (c.holes_alpha + c.holes_beta) * (c.holes_alpha + c.holes_beta + 1) / 2;
  if (class_index >= 26 && block <= 3) {
    std::printf("ioo=%d ivv=%d\n", hole_pattern, gci_external_pattern(c));
    run_fatal_stop();
  }
  int64_t rank = -1;
  switch (block) {
    case 1: rank = plain_rank(key, a, b, no, nf); break;
    case 2: rank = single_rank(key, true, a, b, nf); break;
    case 3: rank = single_rank(key, false, a, b, nf); break;
    // Sub-blocks 4 to 6 carry no hole index, so their ranks are unique only for a class without
    // holes.
    case 4: rank = double_rank(a.u, a.t); break;
    case 5: rank = double_rank(b.u, b.t); break;
    default: {
      const int64_t f2 = binom(nf, 2);
      rank = 4 * (pair_rank(a.u[0], a.t[0]) + f2 * pair_rank(b.u[0], b.t[0])) + (a.u[0] > a.t[0]) +
             2 * (b.u[0] > b.t[0]);
    }
  }
  int64_t start = 0;
  // Sub-blocks lie one after another, so the operator number is the rank plus the sizes of all
  // earlier blocks.
  for (int32_t k = 0; k < block - 1; ++k) start += sub[k];
  // The bound test keeps a wrong rank from addressing another sub-block or memory past the class
  // block.
  if (rank < 0 || rank >= sub[block - 1]) {
    std::printf("ioo=%d ivv=%d L=%d,%d\n", hole_pattern, gci_external_pattern(c), ka, kb);
    run_fatal_stop();
  }
  return start + rank;
}

}  // namespace

void gci_contracted_sub_blocks(int64_t* sizes, const GciClass& c, int32_t no, int32_t nf) {
  // dA and dB count the active orbitals a plain operator must still name in each spin, once holes
  // and particles have been paired off.
  const int64_t dA = std::abs(c.particles_alpha - c.holes_alpha), dB = std::abs(c.particles_beta - c.holes_beta);
  const int64_t G = binom(no, c.holes_alpha) * binom(no, c.holes_beta);
  auto f = [nf](int64_t k) { return binom(nf, k); };
  const int32_t rem = c.remaining_level;
  sizes[0] = G * f(dA) * f(dB);
  // A single adds one lost and one gained active orbital: choose dA + 2 orbitals, then the one
  // with the opposite role. For dA = 0 and nf = 4 that is 2*6 = 12, the 4*3 ordered pairs of
  // different orbitals. These counts must agree with the ranges of the rank functions.
  sizes[1] = rem >= 1 ? G * f(dB) * (dA + 2) * f(dA + 2) : 0;
  sizes[2] = rem >= 1 ? G * f(dA) * (dB + 2) * f(dB + 2) : 0;
  sizes[3] = rem == 2 ? G * f(dB) * ((dA + 4) * (dA + 3) / 2) * f(dA + 4) : 0;
  sizes[4] = rem == 2 ? G * f(dA) * ((dB + 4) * (dB + 3) / 2) * f(dB + 4) : 0;
  sizes[5] = rem == 2 ? G * (dA + 2) * f(dA + 2) * (dB + 2) * f(dB + 2) : 0;
}

int64_t gci_contracted_class_length(const GciClass& c, int32_t no, int32_t nf, int32_t nv) {
  int64_t sizes[6];
  gci_contracted_sub_blocks(sizes, c, no, nf);
  // Q is zero when there are fewer virtual orbitals than particles of a spin, and the class then
  // has no contracted functions.
  const int64_t Q = binom(nv, c.particles_alpha) * binom(nv, c.particles_beta);
  return (sizes[0] + sizes[1] + sizes[2] + sizes[3] + sizes[4] + sizes[5]) * Q;
}

void gci_transform_contracted(const char* conf, const char* contr, const char* ref, const char* Ko,
                              const int64_t* nto_offset, const GciClass* classes, int32_t m, int32_t no, int32_t nf,
                              int32_t wa, int32_t wb, int32_t nclass, int64_t e, int64_t f, int64_t g,
                              int32_t direction) {
  if (direction == 0) run_fatal_stop();
  const int32_t nv = m - no - nf, w = wa + wb;
  // Class 0 is the reference class, so its internal rows come first in Ko and the reference
  // function has one coefficient for each of them.
  const int64_t nref = nto_offset[1], NTo = nto_offset[nclass];
  // NT and L are the full vector lengths and serve as strides; they must be known before the first
  // class is read.
  int64_t NT = 0, L = 0;
  for (int32_t i = 0; i < nclass; ++i) {
    NT += (nto_offset[i + 1] - nto_offset[i]) * binom(nv, classes[i].particles_alpha) *
          binom(nv, classes[i].particles_beta);
    L += gci_contracted_class_length(classes[i], no, nf, nv);
  }
  // One block holds the occupation rows and four scratch lists of w entries: gained and lost for
  // alpha, then the same for beta.
  int32_t* ko = mem_take<int32_t>(NTo * w + 4 * int64_t{w} + 1);
  int32_t* gained = ko + NTo * w;
  int32_t* lost = gained + w;
  double* c0 = mem_take<double>(nref + 1);
  gci_read_broadcast(Ko, 0, ko, NTo * w);
  gci_read_broadcast(ref, 8 * g * nref, c0, nref);
  const bool forward = direction > 0;
  int64_t conf_offset = 0, contr_offset = 0;
  for (int32_t i = 0; i < nclass; ++i) {
    const GciClass& cl = classes[i];
    const int64_t Q = binom(nv, cl.particles_alpha) * binom(nv, cl.particles_beta);
    const int64_t nconf = (nto_offset[i + 1] - nto_offset[i]) * Q;
    const int64_t ncontr = gci_contracted_class_length(cl, no, nf, nv);
    int64_t sub[6];
    gci_contracted_sub_blocks(sub, cl, no, nf);
    // x is always the configuration block and y the contracted block, whatever the direction;
    // source and target only select which is read and which is summed.
    double* x = mem_take<double>(nconf + ncontr + 1);
    double* y = x + nconf;
    double* source = forward ? y : x;
    double* target = forward ? x : y;
    const int64_t nsource = forward ? ncontr : nconf, ntarget = forward ? nconf : ncontr;
    if (forward) gci_read_broadcast(contr, 8 * (f * L + contr_offset), source, nsource);
    else gci_read_broadcast(conf, 8 * (e * NT + conf_offset), source, nsource);
    // Every node starts from zero because the partial targets are added together at the end.
    vec_fill(target, 0.0, ntarget);
    if (Q > 0)
      for (int64_t c = nto_offset[i]; c < nto_offset[i + 1]; ++c) {
        // Rows are dealt out by index. In the expansion each row of x has one owner, but in the
        // transpose map several nodes may add to the same operator, so the sum is needed.
        if (c % run_state.nodes != run_state.node) continue;
        const int32_t* row = ko + c * w;
        double* xc = x + (c - nto_offset[i]) * Q;
        for (int64_t j = 0; j < nref; ++j) {
          if (c0[j] == 0.0) continue;
          const int32_t* rj = ko + j * w;
          int32_t ka = 0, kb = 0, sa = 1, sb = 1;
          // The occupation rows hold wa alpha entries followed by wb beta entries; each spin is
          // compared on its own and brings its own sign.
          gci_compare_strings(row, rj, gained, lost, &ka, &sa, wa);
          const Replaced a = split(gained, lost, ka, no, nf);
          gci_compare_strings(row + wa, rj + wa, gained + 2 * w, lost + 2 * w, &kb, &sb, wb);
          const Replaced b = split(gained + 2 * w, lost + 2 * w, kb, no, nf);
          const int64_t op = operator_number(cl, i, sub, ka, kb, a, b, no, nf);
          if (op < 0) continue;
          const double s = sa * sb * c0[j];
          // Both directions use the same operator, sign and coefficient, so they are exact
          // transposes. The solver relies on this to get a symmetric metric. All Q external
          // strings move in one call since they are shared by configuration and operator.
          if (forward) vec_axpy(xc, y + op * Q, s, Q);
          else vec_axpy(y + op * Q, xc, s, Q);
        }
      }
    // Only the master holds the complete target, so it alone writes the record.
    gci_sum_onto_master(target, ntarget);
    if (run_state.master) {
      if (forward) rec_write(conf, 8 * (e * NT + conf_offset), target, 8 * ntarget);
      else rec_write(contr, 8 * (f * L + contr_offset), target, 8 * ntarget);
    }
    mem_release(x);
    conf_offset += nconf;
    contr_offset += ncontr;
  }
  mem_release(c0);
  mem_release(ko);
}

void gci_solve_contracted(const char* Fm, const char* Rmm, const char* Ko, const char* T, const char* E,
                          const int64_t* nto_offset, const GciClass* classes, int32_t m, int32_t wa, int32_t wb,
                          int32_t no, int32_t nf, int32_t nclass, int32_t nroots, double E0, double threshold) {
  static_cast<void>(threshold);  // the contracted roots are converged at a fixed residual norm
  constexpr double kConverged = 1e-5;
  const bool master = run_state.master != 0;
  const int32_t nv = m - no - nf;
  const int64_t NT0 = nto_offset[1];
  // Every root starts from its own eigenvector of the reference Hamiltonian, and there are just
  // NT0 of them.
  if (nroots < 1 || nroots > NT0)
    run_fatal_stop_printf("\n general CI: %d roots asked, the reference space has %lld configurations\n", nroots,
                          static_cast<long long>(NT0));
  int64_t NT = 0, L = 0;
  if (master) std::printf("\n");
  for (int32_t i = 0; i < nclass; ++i) {
    const GciClass& c = classes[i];
    const int64_t P = (nto_offset[i + 1] - nto_offset[i]) * binom(nv, c.particles_alpha) * binom(nv, c.particles_beta);
    const int64_t K = gci_contracted_class_length(c, no, nf, nv);
    NT += P;
    L += K;
    if (master)
      std::printf(" no=%d,%d nv=%d,%d L=%5lld,%6lld\n", c.holes_alpha, c.holes_beta, c.particles_alpha,
                  c.particles_beta, static_cast<long long>(K), static_cast<long long>(P));
  }
  // Caps the subspace, and with it the scratch records and the dense matrices on the master.
  const int64_t Lmax = std::min<int64_t>(L, 256);
  if (master) {
    std::printf(" L=%5lld,%6lld\n", static_cast<long long>(L), static_cast<long long>(NT));
    std::fflush(stdout);
    rec_allocate("ci_H0", 8 * (NT0 * (NT0 + 1) / 2));
    rec_allocate("ci_C0", 8 * NT0 * NT0);
    rec_allocate("ci_X", 8 * nroots * L);
    rec_allocate("ci_XI", 8 * L * (Lmax + 1));
    rec_allocate("ci_SX", 8 * L * (Lmax + 1));
    rec_allocate("ci_HX", 8 * L * (Lmax + 1));
    rec_allocate("ci_T1", 8 * NT);
    rec_allocate("ci_G1", 8 * NT);
  }
  gci_build_reference_hamiltonian("ci_H0", Fm, Rmm, Ko, m, wa, wb, NT0);
  if (master) {
    const int64_t p = NT0 * (NT0 + 1) / 2;
    double* h = mem_take<double>(p + NT0 * NT0 + NT0 + L);
    double* v = h + p;
    double* e = v + NT0 * NT0;
    double* unit = e + NT0;
    rec_read("ci_H0", 0, h, 8 * p);
    la_eigen_symmetric(h, v, e, static_cast<int32_t>(NT0));
    // E0 is added for the printout; the subspace eigenvalues leave it out until the energy is
    // stored.
    for (int64_t k = 0; k < NT0; ++k) e[k] += E0;
    rec_write("ci_C0", 0, v, 8 * NT0 * NT0);
    std::printf(" E0:\n");
    vec_print_matrix(e, 1, nroots, 0);
    std::printf(" C0:\n");
    vec_print_matrix(v, static_cast<int32_t>(NT0), nroots, 0);
    std::fflush(stdout);
    vec_fill(unit, 0.0, L);
    // Operator 0 of the reference class replaces nothing, so this vector expands to the reference
    // function itself.
    unit[0] = 1.0;
    for (int32_t r = 0; r < nroots; ++r) rec_write("ci_X", 8 * r * L, unit, 8 * L);
    mem_release(h);
  }

  // Master storage: packed S and H of the subspace, the metric
  // eigenvectors (then Z), H Z^T, the projected H and its eigenvectors,
  // eigenvalues, two vectors of L and one row.
  const int64_t dp = Lmax * (Lmax + 1) / 2, dd = Lmax * Lmax;
  // At the cap of 256 this takes 4*32896 + 3*65536 + 512 = 328704 doubles, plus three vectors of
  // length L. Other nodes keep null pointers and must not touch them.
  double* S = master ? mem_take<double>(2 * dp + 2 * dp + 3 * dd + 2 * Lmax + 3 * L) : nullptr;
  double* H = master ? S + dp : nullptr;
  double* Sc = master ? H + dp : nullptr;
  double* Hp = master ? Sc + dp : nullptr;
  double* Z = master ? Hp + dp : nullptr;
  double* HZ = master ? Z + dd : nullptr;
  double* W = master ? HZ + dd : nullptr;
  double* s = master ? W + dd : nullptr;
  double* lam = master ? s + Lmax : nullptr;
  double* xv = master ? lam + Lmax : nullptr;
  double* rho = master ? xv + L : nullptr;
  double* row = master ? rho + L : nullptr;
  auto map = [&](const char* conf, const char* contr, int64_t e, int64_t f, int64_t g, int32_t direction) {
    gci_transform_contracted(conf, contr, "ci_C0", Ko, nto_offset, classes, m, no, nf, wa, wb, nclass, e, f, g,
                             direction);
  };
  for (int32_t r = 0; r < nroots; ++r) {
    if (master) {
      rec_read("ci_X", 8 * r * L, row, 8 * L);
      rec_write("ci_XI", 0, row, 8 * L);
    }
    int32_t dependent = 0;
    double gamma = 0.0;
    int64_t F = 1;
    for (;; ++F) {
      // The order matters: the expansion in ci_T1 feeds both the metric product and the sigma
      // build, and ci_G1 must be filled before it is mapped back. Vector F of the subspace sits in
      // row F - 1 of the records.
      map("ci_T1", "ci_XI", 0, F - 1, r, 1);
      map("ci_T1", "ci_SX", 0, F - 1, r, -1);
      gci_sigma_class_pairs("ci_G1", "ci_T1", Fm, Rmm, Ko, nto_offset, classes, m, wa, wb, no + nf, nclass, 0, 0);
      map("ci_G1", "ci_HX", 0, F - 1, r, -1);
      int32_t converged = 0;
      if (master) {
        rec_read("ci_XI", 8 * (F - 1) * L, xv, 8 * L);
        for (int64_t j = 0; j < F; ++j) {
          rec_read("ci_SX", 8 * j * L, row, 8 * L);
          // Only the new row of the packed lower triangle is computed; at F = 3 it fills entries
          // 3, 4 and 5. Earlier rows stay valid because old vectors never change.
          S[(F - 1) * F / 2 + j] = vec_dot(xv, row, L);
          rec_read("ci_HX", 8 * j * L, row, 8 * L);
          H[(F - 1) * F / 2 + j] = vec_dot(xv, row, L);
        }
        // Canonical orthogonalisation: Z = s^(-1/2) U over the metric
        // eigenvalues above 1e-10 of the largest; the residuals enter the
        // subspace unorthogonalised, so redundant vectors give zero ones.
        for (int64_t k = 0; k < F * (F + 1) / 2; ++k) Sc[k] = S[k];
        // Works on a copy, since S must survive for the next pass. The code takes eigenvalues in
        // ascending order and eigenvectors as rows.
        la_eigen_symmetric(Sc, Z, s, static_cast<int32_t>(F));
        const double largest = std::fabs(s[F - 1]);
        int64_t p = 0;
        for (int64_t k = 0; k < F; ++k) {
          // This also drops eigenvalues that rounding has made negative, so the square root below
          // is taken of positive numbers.
          if (s[k] <= 1e-10 * largest) continue;
          const double scale = 1.0 / std::sqrt(s[k]);
          // Kept rows are packed towards the front in place; p never exceeds k, so no row still to
          // be read is overwritten.
          for (int64_t j = 0; j < F; ++j) Z[p * F + j] = Z[k * F + j] * scale;
          ++p;
        }
        dependent = std::max(dependent, static_cast<int32_t>(F - p));
        // HZ[a][j] = sum_k H[j][k] Z[a][k]; Hp[a][b] = sum_j Z[a][j] HZ[b][j].
        auto h_at = [&](int64_t a, int64_t b) { return a >= b ? H[a * (a + 1) / 2 + b] : H[b * (b + 1) / 2 + a]; };
        for (int64_t a = 0; a < p; ++a)
          for (int64_t j = 0; j < F; ++j) {
            double v = 0.0;
            for (int64_t k = 0; k < F; ++k) v += h_at(j, k) * Z[a * F + k];
            HZ[a * F + j] = v;
          }
        for (int64_t a = 0; a < p; ++a)
          for (int64_t b = 0; b <= a; ++b) Hp[a * (a + 1) / 2 + b] = vec_dot(Z + a * F, HZ + b * F, F);
        // In the orthonormal basis this is an ordinary eigenvalue problem of size p, which may be
        // smaller than F.
        la_eigen_symmetric(Hp, W, lam, static_cast<int32_t>(p));
        // Coefficients of the lowest root on the subspace vectors.
        double* coef = HZ;
        for (int64_t j = 0; j < F; ++j) {
          double v = 0.0;
          for (int64_t a = 0; a < p; ++a) v += W[a] * Z[a * F + j];
          coef[j] = v;
        }
        vec_fill(xv, 0.0, L);
        vec_fill(rho, 0.0, L);
        for (int64_t j = 0; j < F; ++j) {
          rec_read("ci_XI", 8 * j * L, row, 8 * L);
          vec_axpy(xv, row, coef[j], L);
          rec_read("ci_HX", 8 * j * L, row, 8 * L);
          vec_axpy(rho, row, coef[j], L);
          rec_read("ci_SX", 8 * j * L, row, 8 * L);
          // Completes the residual H x - E S x in the contracted basis; the metric product is
          // needed because the contracted functions are not orthonormal.
          vec_axpy(rho, row, -lam[0] * coef[j], L);
        }
        rec_write("ci_X", 8 * r * L, xv, 8 * L);
        gamma = std::sqrt(vec_dot(rho, rho, L));
        // A zero residual is left as it is, avoiding a division by zero.
        if (gamma > 0.0) vec_scale(rho, 1.0 / gamma, L);
        // Once the subspace is full, no further vector is stored and the loop ends below.
        if (F < Lmax) rec_write("ci_XI", 8 * F * L, rho, 8 * L);
        converged = gamma <= kConverged ? 1 : 0;
        const double energy = lam[0] + E0;
        rec_write(E, 8 * int64_t{r}, &energy, 8);
        std::printf(" it=%3lld: E=%14.10lf g=%12.10lf\n", static_cast<long long>(F), energy, gamma);
        std::fflush(stdout);
      }
      // The decision is made on the master and broadcast, so that all nodes leave the loop in the
      // same pass; otherwise the collective calls would no longer match.
      msg_transfer(&converged, 1, 1, 0, 'b');
      if (converged || F == Lmax) break;
    }
    if (master) {
      if (dependent > 0) std::printf(" root %d: %d linearly dependent subspace vectors left out\n", r, dependent);
      std::fflush(stdout);
    }
    // gamma is meaningful on the master alone, so the outcome is broadcast rather than tested on
    // each node.
    int32_t missed = master && gamma > kConverged ? 1 : 0;
    msg_transfer(&missed, 1, 1, 0, 'b');
    corr_stop_unless_converged(missed == 0, ("The contracted CI root " + std::to_string(r)).c_str(), F, gamma,
                               kConverged);
  }
  if (master) mem_release(S);
  // Expands each root over its own reference function, which is why r is also the reference index.
  // This has to precede the release of ci_X and ci_C0.
  for (int32_t r = 0; r < nroots; ++r) map(T, "ci_X", r, r, r, 1);
  if (master)
    for (const char* name : {"ci_G1", "ci_T1", "ci_HX", "ci_SX", "ci_XI", "ci_X", "ci_C0", "ci_H0"}) rec_free(name);
}

}  // namespace kelvane
