// Coupled-cluster ionised states in spin orbitals, CCSDSD(I).
#include "generated/higher_drivers/ccsdsdi.h"

#include <cmath>
#include <cstdio>

#include "generated/higher_drivers/frame.h"
#include "generated/higher_drivers/state_diis.h"
#include "generated/ionised_kernels/ccsd_ionised_row.h"
#include "generated/ionised_kernels/ionised_kernels.h"
#include "generated/ionised_kernels/ionised_updates.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/diis.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"

namespace kelvane {

namespace {

// The states converge by gen_root_convergence.
constexpr int32_t kMaxPasses = 64;
// Pairs kept by the DIIS of the spin-orbital states. It sizes the subspace block and builds each
// StateDiis, so both uses must see the same number.
constexpr int32_t kHistory = 5;

// The ionised inner product: x1 weighs 1, the antisymmetric x2 one half.
double ip_dot(const double* x, const double* y, int64_t m1, int64_t m2) {
  // The two holes of x2 are both stored in full, so each distinct pair appears twice with opposite
  // sign. Elements 0.3 and -0.3 for (a,i,j) and (a,j,i) give 0.5 (0.09 + 0.09) = 0.09, the pair
  // counted once.
  return vec_dot(x, y, m1) + 0.5 * vec_dot(x + m1, y + m1, m2);
}

// The one-hole states of minus Foo (from the packed matrix P): eigenvectors
// in the rows of V, ascending eigenvalues e; the NE - 1 lowest printed.
void hole_guess(double* P, double* V, double* e, int32_t no, int32_t ne) {
  la_jacobi_eigen(P, V, e, no, 0);
  std::puts(" E1:");
  // The bound NE <= No + 1 keeps ne - 1 within the no eigenvalues. NE = 1 asks for no state and
  // prints no columns.
  vec_print_matrix(e, 1, ne - 1, 0);
  std::puts(" T1:");
  vec_print_matrix(V, no, ne - 1, 0);
}

// The first pool block of the spin-orbital drivers: the nine blocks (Rvvvv
// left out), T1 and T2 read whole, then `extra` doubles for the caller.
struct SpinOrbitalFrame {
  // Stays open after T2 so that the caller can take its extra doubles from it. The caller also
  // releases it, and every pointer here dies with it.
  GenPoolCarver pool;
  // Pointers into the pool in the order of the record names. The vvvv entry has length zero and
  // must not be dereferenced.
  double* B9[kG9Count];
  double *T1, *T2;
};

SpinOrbitalFrame read_spin_orbital_frame(const char* const blocks[9], const char* tvo, const char* tvvoo, int32_t no,
                                         int32_t nv, int64_t extra, const char* label) {
  const int64_t n1 = int64_t{no} * nv, n2 = n1 * n1;
  int64_t size9[kG9Count];
  gen_block9_sizes(no, nv, size9);
  // A zero size does two jobs: the block adds nothing to the sum below, and the read loop skips
  // its record.
  size9[kG9vvvv] = 0;
  int64_t bare = 0;
  for (int k = 0; k < kG9Count; ++k) bare += size9[k];
  SpinOrbitalFrame f;
  // One request covers everything, so extra has to equal the sum of what the caller takes later. A
  // new array in a driver needs its length added to that driver's extra as well.
  f.pool = gen_frame_take(bare + n1 + n2 + extra, label);
  gen_carve(f.pool.take(bare), size9, kG9Count, f.B9);
  for (int k = 0; k < kG9Count; ++k)
    if (size9[k] > 0) gen_read_array(blocks[k], f.B9[k], size9[k]);
  f.T1 = f.pool.take(n1);
  f.T2 = f.pool.take(n2);
  gen_read_array(tvo, f.T1, n1);
  gen_read_array(tvvoo, f.T2, n2);
  return f;
}

// The states 1 .. NE - 1 of the spin-orbital drivers, each from one-hole
// state s of minus Foo: per pass sigma(s) forms C and S from X, then the
// energy and residual on C and S, the DIIS step on (X, S) (`show_b`: with
// its matrix printed) and the Jacobi step. Takes and releases the guess and
// subspace blocks; the energy of state IE goes to *energy.
template <class Sigma>
void spin_orbital_states(const char* label, double* X, double* S, const double* C, const double* Foo,
                         const double* Fvv, int32_t no, int32_t nv, int32_t ne, int32_t ie, double* energy,
                         bool show_b, Sigma&& sigma) {
  // x2 is stored as a full Nv No No block behind x1. With no = 4 and nv = 6, m2 = 96 and L = 100.
  const int64_t o = no, m1 = o, m2 = int64_t{nv} * o * o, L = m1 + m2;
  // Room for a packed triangle, the square of eigenvectors and the eigenvalues: 10 + 16 + 4 = 30
  // doubles for no = 4.
  GenPoolCarver guess = gen_frame_take(o * (o + 1) / 2 + o * o + o, label);
  double* P = guess.take(o * (o + 1) / 2);
  double* V = guess.take(o * o);
  double* e = guess.take(o);
  gk_s_ip_h11_pack(P, Foo, no);
  hole_guess(P, V, e, no, ne);
  std::fflush(stdout);

  // Sized for the history of a single state and taken once; the states use it one after another.
  GenPoolCarver sub = gen_frame_take(StateDiis::doubles(kHistory, L), label);
  auto dot = [&](const double* x, const double* y) { return ip_dot(x, y, m1, m2); };
  for (int32_t s = 1; s < ne; ++s) {
    std::printf(" State %2d:\n", s);
    vec_fill(X, 0.0, L);
    // State s starts from row s - 1 of V, with x2 zero. V must therefore survive until the last
    // state has started, which is why the guess block is held across the loop.
    vec_copy(X, V + o * (s - 1), o);
    // Rewinding the carver lets the new StateDiis take the same storage again. Without it the
    // second state would ask for space beyond a block sized for one, and it has to happen before
    // the constructor.
    sub.next = sub.base;
    StateDiis diis(sub, kHistory, L);
    double E = 0.0, g = 0.0;
    bool converged = false;
    GenRootWatch root;
    for (int32_t pass = 0; pass < kMaxPasses; ++pass) {
      // Rebuilds C and S from the present X on each pass, so nothing done to C in the residual
      // step carries over. C is what the energy and residual are measured on, and need not equal
      // X.
      sigma(s);
      if (root.converged(g = residual_step(C, S, L, dot, pass, &E), E)) {
        converged = true;
        break;
      }
      // DIIS on the pairs (X, S), then the Jacobi step.
      diis.step(X, S, dot, "w:\n", show_b);
      // Reached only when the state has not converged, so the X reported below is the one whose
      // sigma was last tested. Both updates take the bare Foo and Fvv, even when the sigma runs on
      // dressed blocks.
      gk_s_ip_x1_update(X, S, Foo, 0.0, no);
      gk_s_ip_x2_update(X + m1, S + m1, Foo, Fvv, 0.0, no, nv);
    }
    if (!converged) gen_stop_at_cap(label, kMaxPasses, g, gen_root_convergence().residual);
    // The doubles norm carries the half weight of ip_dot, so the squares of the two printed norms
    // add up to the inner product of X with itself.
    std::printf(" St. %2d: E=%11.8lf, T1=%10.8lf, T2=%10.8lf\n", s, E, std::sqrt(vec_dot(X, X, m1)),
                std::sqrt(0.5 * vec_dot(X + m1, X + m1, m2)));
    std::fflush(stdout);
    // s starts at 1, so IE = 0 matches no state and leaves *energy as the caller set it.
    if (s == ie) *energy = E;
  }
  gen_frame_release(sub);
  gen_frame_release(guess);
}

}  // namespace

// T1 is folded into the blocks once, before any state is started, and each pass then costs one
// sigma on the dressed blocks with the cluster doubles.
void gen_s_ccsdsdi(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, int32_t no,
                   int32_t nv, int32_t ne, int32_t ie) {
  const char* const label = "CCSDSD(I)";
  gen_frame_header("CCSDSD(I)");
  const int64_t n1 = int64_t{no} * nv, n2 = n1 * n1, m1 = no, m2 = int64_t{nv} * no * no, L = m1 + m2;
  std::printf(" N1=%2d, N2=%4d\n", static_cast<int>(n1), static_cast<int>(n2));
  std::printf(" M1=%2d, M2=%4d\n", static_cast<int>(m1), static_cast<int>(m2));

  // First block: the nine blocks, T1, T2, the dressed blocks, X, S and C.
  SpinOrbitalFrame f = read_spin_orbital_frame(blocks, tvo, tvvoo, no, nv, s_ip_dressed_size(no, nv) + 3 * L, label);
  // These are aliases into the pool, so the conversion below changes the only copy of the doubles
  // held in memory, and f.T2 sees it too.
  double *T1 = f.T1, *T2 = f.T2, *const *B9 = f.B9;
  // The CCSD stage stores the doubles coefficients of exp(T), T2 + T1 T1
  // (the form its energy expression reads); the sigma takes the cluster
  // doubles.
  gk_s_cc_tau_t1t1(T2, T1, T1, -0.5, no, nv);
  double* store = f.pool.take(s_ip_dressed_size(no, nv));
  double* X = f.pool.take(L);
  double* S = f.pool.take(L);
  double* C = f.pool.take(L);
  // T1 stays fixed over states and passes, so one dressing serves them all. The sigma still takes
  // T2 and the bare Rvvoo separately.
  const SIpDressed d = s_ip_dress(store, T1, B9[kG9oo], B9[kG9vo], B9[kG9vv], B9[kG9oooo], B9[kG9vooo],
                                  B9[kG9vvoo], B9[kG9vovo], B9[kG9vvvo], no, nv);
  // The sigma does not depend on the state number. Here C is a plain copy of X, so the eigenvalue
  // problem is solved directly in X.
  spin_orbital_states(label, X, S, C, B9[kG9oo], B9[kG9vv], no, nv, ne, ie, energy, false, [&](int32_t) {
    vec_copy(C, X, L);
    s_ip_ccsd_sigma(S, S + m1, C, C + m1, d, T2, B9[kG9vvoo], no, nv);
  });
  gen_frame_release(f.pool);
}

// Collects exp(T) X by rank: c1 = x1, c2 = x2 + T1 x1, c3 from T1 x2 and T2 x1, c4 from T2 c2 with
// a correction. T2 must be the stored form with T1 T1 inside; the converted cluster doubles would
// lose the products of two singles.
void s_ip_explicit_coefficients(double* C, double* c3, double* c4, double* Q2, double* P2, const double* X,
                                const double* T1, const double* T2, int32_t no, int32_t nv) {
  // The c4 array dominates memory: no = 4 and nv = 6 give m3 = 2304 but m4 = 55296 doubles.
  const int64_t o = no, v = nv, m2 = v * o * o, m3 = v * v * o * o * o, m4 = v * v * v * o * o * o * o;
  const double *x1 = X, *x2 = X + o;
  double* c2 = C + o;
  vec_copy(C, X, o + m2);
  gk_s_ip_x2_x1t1(c2, T1, x1, 1.0, no, nv);
  vec_fill(c3, 0.0, m3);
  // Takes x2 and not c2: the T1 T1 x1 part of c3 already enters through the stored T2 in the next
  // call, and c2 would count it again.
  gk_s_ip_x3_x2t1(c3, T1, x2, 1.0, no, nv);
  gk_s_ip_x3_x1t2(c3, x1, T2, 1.0, no, nv);
  vec_fill(c4, 0.0, m4);
  // Takes the finished c2 and not x2, so the T2 T1 x1 products come in together with T2 x2. The T1
  // x1 term must therefore have been added to c2 first.
  gk_s_ip_x4_x2t2(c4, T2, c2, 1.0, no, nv);
  // The three-singles part: T2 c2 counts T1 T1 (T1 x1) half, exp(T) a sixth.
  vec_fill(Q2, 0.0, v * v * o * o);
  gk_s_cc_tau_t1t1(Q2, T1, T1, 1.0, no, nv);
  vec_fill(P2, 0.0, m2);
  // P2 is T1 x1 alone, that is c2 less x2, because only this part of c2 is overcounted in c4.
  gk_s_ip_x2_x1t1(P2, T1, x1, 1.0, no, nv);
  // In units of Q2 P2, T2 c2 holds 1/2 of the three-singles product and exp(T) needs 1/6, so 1/2 -
  // 1/3 = 1/6 is left. The x2 part of c4 needs no correction.
  gk_s_ip_x4_x2t2(c4, Q2, P2, -1.0 / 3.0, no, nv);
}

// The projection keeps at most one particle, and a vvvv integral needs two particles on the
// projected side, so that block never enters.
void s_ip_explicit_sigma(double* S, const double* C, const double* c3, const double* c4, const double* const B9[9],
                         int32_t no, int32_t nv) {
  const double *c1 = C, *c2 = C + no;
  double *s1 = S, *s2 = S + no;
  // The kernels below add into s1 and s2, so S has to start from zero.
  vec_fill(S, 0.0, no + int64_t{nv} * no * no);
  gk_s_ip_s1_x1(s1, c1, B9[kG9oo], no);
  gk_s_ip_s1_x2(s1, c2, B9[kG9vo], B9[kG9vooo], no, nv);
  gk_s_ip_s1_x3(s1, c3, B9[kG9vvoo], no, nv);
  gk_s_ip_s2_x1(s2, c1, B9[kG9vo], B9[kG9vooo], no, nv);
  gk_s_ip_s2_x2(s2, c2, B9[kG9oo], B9[kG9vv], B9[kG9oooo], B9[kG9vovo], no, nv);
  gk_s_ip_s2_x3(s2, c3, B9[kG9vo], B9[kG9vooo], B9[kG9vvvo], no, nv);
  // c4 lies two ranks above s2, and only Rvvoo can remove two holes and two particles at once. The
  // same holds for c3 in s1.
  gk_s_ip_s2_x4(s2, c4, B9[kG9vvoo], no, nv);
}

// S is the projected H exp(T) X and C the projected exp(T) X, so the residual is S - E C and
// vanishes when X is an eigenvector of the similarity-transformed Hamiltonian. DIIS and the Jacobi
// step still act on X.
void gen_s_ccsdsdi_n7(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, int32_t no,
                      int32_t nv, int32_t ne, int32_t ie) {
  const char* const label = "CCSDSD(I)";
  gen_frame_header(label);
  const int64_t o = no, v = nv, n1 = o * v, n2 = n1 * n1, m1 = o, m2 = v * o * o, m3 = v * m2 * o,
                m4 = v * m3 * o, L = m1 + m2;
  std::printf(" N1=%2d, N2=%4d\n", static_cast<int>(n1), static_cast<int>(n2));
  std::printf(" M1=%2d, M2=%4d, M3=%6lld, M4=%8lld\n", static_cast<int>(m1), static_cast<int>(m2),
              static_cast<long long>(m3), static_cast<long long>(m4));

  // First block: the nine blocks, T1, T2, X, S, C, c3, c4, Q2 and P2. The
  // doubles coefficients of exp(T) as stored, T2 + T1 T1, are what the
  // products of exp(T) R take: T2 is not converted.
  SpinOrbitalFrame f = read_spin_orbital_frame(blocks, tvo, tvvoo, no, nv, 3 * L + m3 + m4 + n2 + m2, label);
  // The takes from here to P2 add up to the extra doubles requested above: 3 L + m3 + m4 + n2 +
  // m2.
  double* X = f.pool.take(L);
  double* S = f.pool.take(L);
  double* C = f.pool.take(L);
  double* c3 = f.pool.take(m3);
  double* c4 = f.pool.take(m4);
  double* Q2 = f.pool.take(n2);
  double* P2 = f.pool.take(m2);
  spin_orbital_states(label, X, S, C, f.B9[kG9oo], f.B9[kG9vv], no, nv, ne, ie, energy, true, [&](int32_t s) {
    s_ip_explicit_coefficients(C, c3, c4, Q2, P2, X, f.T1, f.T2, no, nv);
    // Each rank is divided by the orderings of its holes and particles: 2! 1! = 2, 3! 2! = 12 and
    // 4! 3! = 144, so each distinct determinant counts once.
    const double q[4] = {vec_dot(C, C, m1), 0.5 * vec_dot(C + m1, C + m1, m2), vec_dot(c3, c3, m3) / 12.0,
                         vec_dot(c4, c4, m4) / 144.0};
    std::printf("n=%2d: X1=%8.6lf,X2=%8.6lf,X3=%8.6lf,X4=%8.6lf\n", s, std::sqrt(q[0]), std::sqrt(q[1]),
                std::sqrt(q[2]), std::sqrt(q[3]));
    std::printf("x=%10.8lf\n", std::sqrt(q[0] + q[1] + q[2] + q[3]));
    s_ip_explicit_sigma(S, C, c3, c4, f.B9, no, nv);
  });
  gen_frame_release(f.pool);
}

void gen_u_ccsdsdi(const char* const blocks[24], const char* const amplitudes[5], double* energy, int32_t noa,
                   int32_t nob, int32_t nva, int32_t nvb, int32_t ne, int32_t ie) {
  const char* const label = "CCSDSD(I)";
  constexpr int32_t kPasses = 64, kPairs = 8;  // the states converge by gen_root_convergence
  gen_frame_header(label);
  const int32_t so = noa + nob;
  const int64_t oa = noa, ob = nob, va = nva, vb = nvb;
  // The vector: x1a, x1b, x2aa, x2bb, x2ab, x2ba.
  const int64_t n[6] = {oa, ob, va * oa * oa, vb * ob * ob, va * oa * ob, vb * ob * oa};
  int64_t off[6], L = 0;
  // Running offsets into one contiguous vector. With noa = 2, nob = 1, nva = 3, nvb = 4 the
  // lengths 2, 1, 12, 4, 6, 8 give offsets 0, 2, 3, 15, 19, 25 and L = 33.
  for (int k = 0; k < 6; ++k) off[k] = L, L += n[k];

  int64_t size27[kU27Count];
  gen_block27_sizes(noa, nob, nva, nvb, size27);
  int64_t bare = 0;
  for (int k = 0; k < 24; ++k) bare += size27[k];
  const int64_t tsize[5] = {va * oa, vb * ob, va * va * oa * oa, vb * vb * ob * ob, va * vb * oa * ob};
  int64_t tall = 0;
  for (int64_t t : tsize) tall += t;
  GenPoolCarver pool = gen_frame_take(bare + tall + u_ip_dressed_size(noa, nob, nva, nvb) + 3 * L, label);
  // Only the first 24 entries are carved; the vvvv entries stay null.
  double* U[kU27Count] = {};
  gen_carve(pool.take(bare), size27, 24, U);
  // Reads all the records in one run from U[0], which relies on the carving having laid the blocks
  // end to end in record order. The amplitudes follow the same rule from T[0].
  gen_read_consecutive(blocks, size27, 24, U[0]);
  double* T[5];
  gen_carve(pool.take(tall), tsize, 5, T);
  gen_read_consecutive(amplitudes, tsize, 5, T[0]);
  // The cluster doubles from the stored coefficients, as above.
  gk_u_cc_tau_t1t1(T[2], T[3], T[4], T[0], T[1], T[0], T[1], -0.5, noa, nob, nva, nvb);
  double* store = pool.take(u_ip_dressed_size(noa, nob, nva, nvb));
  const double* T1[2] = {T[0], T[1]};
  const double* T2[3] = {T[2], T[3], T[4]};
  const double* Rvvoo[3] = {U[kU27vvooaa], U[kU27vvoobb], U[kU27vvooab]};
  const UIpDressed d = u_ip_dress(store, T1, const_cast<const double* const*>(U), noa, nob, nva, nvb);
  double* X = pool.take(L);
  double* S = pool.take(L);
  double* C = pool.take(L);
  // The same-spin blocks store each hole pair twice and weigh one half. In x2ab and x2ba the holes
  // differ in spin, so each pair is stored once and weighs 1.
  const double kW[6] = {1.0, 1.0, 0.5, 0.5, 1.0, 1.0};
  auto dot = [&](const double* x, const double* y) {
    double sum = 0.0;
    for (int k = 0; k < 6; ++k) sum += kW[k] * vec_dot(x + off[k], y + off[k], n[k]);
    return sum;
  };

  const int64_t o = so;
  GenPoolCarver guess = gen_frame_take(o * (o + 1) / 2 + o * o + o, label);
  double* P = guess.take(o * (o + 1) / 2);
  double* V = guess.take(o * o);
  double* e = guess.take(o);
  // Alpha and beta holes share one matrix, so the states are numbered by ascending eigenvalue over
  // both spins together.
  gk_u_ip_h11_pack(P, U[kU27ooa], U[kU27oob], noa, nob);
  hole_guess(P, V, e, so, ne);
  std::fflush(stdout);

  GenPoolCarver sub = gen_frame_take(StateDiis::doubles(kPairs, L), label);
  for (int32_t s = 1; s < ne; ++s) {
    std::printf(" State %2d:\n", s);
    vec_fill(X, 0.0, L);
    // An eigenvector has noa + nob elements, alpha first, and x1b directly follows x1a, so one
    // copy fills both.
    vec_copy(X, V + o * (s - 1), o);
    sub.next = sub.base;
    StateDiis diis(sub, kPairs, L);
    double E = 0.0, g = 0.0;
    bool converged = false;
    GenRootWatch root;
    for (int32_t pass = 0; pass < kPasses; ++pass) {
      vec_copy(C, X, L);
      u_ip_ccsd_sigma(S, C, d, T2, Rvvoo, noa, nob, nva, nvb);
      if (root.converged(g = residual_step(C, S, L, dot, pass, &E), E)) {
        converged = true;
        break;
      }
      diis.step(X, S, dot, "w:");
      gk_u_ip_x1_update(X + off[0], X + off[1], S + off[0], S + off[1], U[kU27ooa], U[kU27oob], 0.0, noa, nob, nva,
                        nvb);
      gk_u_ip_x2_update(X + off[2], X + off[3], X + off[4], X + off[5], S + off[2], S + off[3], S + off[4],
                        S + off[5], U[kU27ooa], U[kU27oob], U[kU27vva], U[kU27vvb], 0.0, noa, nob, nva, nvb);
    }
    if (!converged) gen_stop_at_cap(label, kPasses, g, gen_root_convergence().residual);
    const double t1 = vec_dot(X, X, oa + ob);
    // Each dot runs over two neighbouring blocks of equal weight, so the order of the blocks in
    // the vector matters here. The weights are those of kW.
    const double t2 = 0.5 * vec_dot(X + off[2], X + off[2], n[2] + n[3]) + vec_dot(X + off[4], X + off[4], n[4] + n[5]);
    std::printf(" St. %2d: E=%11.8lf, T1=%10.8lf, T2=%10.8lf\n", s, E, std::sqrt(t1), std::sqrt(t2));
    std::fflush(stdout);
    if (s == ie) *energy = E;
  }
  gen_frame_release(sub);
  gen_frame_release(guess);
  gen_frame_release(pool);
}

// Unlike the other drivers this one solves a single state and tests the residual against the
// caller's threshold; ne only sets how many one-hole energies are printed.
void gen_r_ccsdsdi(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, double e0,
                   int32_t no, int32_t nv, int32_t ne, int32_t ie, double threshold) {
  const char* const label = "CCSDSDI";
  constexpr int32_t kPasses = 128, kPairs = 16;
  gen_frame_header(label);
  const int64_t o = no, v = nv, m1 = o, m2 = v * o * o, L = m1 + m2;
  const int64_t n1 = o * v, n2 = n1 * n1;

  // First block: the nine spatial blocks (Rvvvv left out), T1, T2, the
  // closed-shell dressed blocks, X and S.
  int64_t size9[kG9Count];
  gen_block9_sizes(no, nv, size9);
  size9[kG9vvvv] = 0;
  int64_t bare = 0;
  for (int k = 0; k < kG9Count; ++k) bare += size9[k];
  GenPoolCarver pool = gen_frame_take(bare + n1 + n2 + r_ip_dressed_size(no, nv) + 2 * L, label);
  double* R9[kG9Count];
  gen_carve(pool.take(bare), size9, kG9Count, R9);
  for (int k = 0; k < kG9Count; ++k)
    if (size9[k] > 0) gen_read_array(blocks[k], R9[k], size9[k]);
  double* T1 = pool.take(n1);
  double* T2 = pool.take(n2);
  gen_read_array(tvo, T1, n1);
  gen_read_array(tvvoo, T2, n2);
  // The cluster doubles from the stored coefficients T2 + T1 T1, as above.
  gk_r_cc_tau_t1t1(T2, T1, T1, -0.5, no, nv);
  double* store = pool.take(r_ip_dressed_size(no, nv));
  const RIpDressed d = r_ip_dress(store, T1, R9[kG9oo], R9[kG9vo], R9[kG9vv], R9[kG9oooo], R9[kG9vooo],
                                  R9[kG9vvoo], R9[kG9vovo], R9[kG9vvvo], no, nv);
  double* X = pool.take(L);
  double* S = pool.take(L);
  const double *Foo = R9[kG9oo], *Fvv = R9[kG9vv];
  // The two holes of this x2 have different spins and no antisymmetry, so the half weight of
  // ip_dot does not apply and the kernels supply the metric.
  auto dot = [&](const double* x, const double* y) {
    double a = 0.0, b = 0.0;
    gk_r_ip_x1_dot(x, y, &a, no);
    gk_r_ip_x2_dot(x + m1, y + m1, &b, no, nv);
    return a + b;
  };

  GenPoolCarver guess = gen_frame_take(o * (o + 1) / 2 + o * o + o, label);
  double* P = guess.take(o * (o + 1) / 2);
  double* V = guess.take(o * o);
  double* e = guess.take(o);
  gk_r_ip_h11_pack(P, Foo, no);
  hole_guess(P, V, e, no, ne);
  std::printf(" State %2d:\n", ie);
  std::fflush(stdout);
  vec_fill(X, 0.0, L);
  // ie counts from 1 and must lie in 1 .. no: state 3 starts from row 2 of V.
  vec_copy(X, V + o * (ie - 1), o);
  // X already holds its copy and no other state follows, so the guess goes before the subspace is
  // taken.
  gen_frame_release(guess);

  GenPoolCarver sub = gen_frame_take(StateDiis::doubles(kPairs, L), label);
  StateDiis diis(sub, kPairs, L);
  double E = 0.0, g = 0.0;
  bool converged = false;
  for (int32_t pass = 0; pass < kPasses; ++pass) {
    r_ip_ccsd_sigma(S, S + m1, X, X + m1, d, T2, R9[kG9vvoo], no, nv);
    // A residual that is not a number fails this comparison, so such a run goes on to the pass
    // limit and not to a converged state.
    if ((g = residual_step(X, S, L, dot, pass, &E)) <= threshold) {
      converged = true;
      break;
    }
    diis.step(X, S, dot, "w: ");
    gk_r_ip_x1_update(X, S, Foo, 0.0, no);
    gk_r_ip_x2_update(X + m1, S + m1, Foo, Fvv, 0.0, no, nv);
  }
  if (!converged) gen_stop_at_cap(label, kPasses, g, threshold);
  *energy = E;
  double t1 = 0.0, t2 = 0.0;
  gk_r_ip_x1_dot(X, X, &t1, no);
  gk_r_ip_x2_dot(X + m1, X + m1, &t2, no, nv);
  // E is relative to the reference, so taking off e0 gives the ionisation energy from the CCSD
  // ground state: E = 0.30 and e0 = -0.20 print 0.50.
  std::printf(" St. %2d: E=%11.8lf,E-E0=%11.8lf, T1=%10.8lf, T2=%10.8lf\n", ie, E, E - e0, std::sqrt(t1),
              std::sqrt(t2));
  std::fflush(stdout);
  gen_frame_release(sub);
  gen_frame_release(pool);
}

}  // namespace kelvane
