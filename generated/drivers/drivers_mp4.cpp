// Fourth-order Moller-Plesset energies printed as a partition by order and
// excitation class, in the three flavours of the generated engines. Only the
// diagonals of Foo and Fvv enter (amplitude updates and denominators); a
// non-zero Fvo gives first-order singles that enter every later order.
#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/drivers/perturbation.h"
#include "generated/drivers/u_blocks.h"
#include "generated/quad_kernels/quad_kernels.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/mp4_t3_energy_mm.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Reads each record whole into consecutive areas from `at`; returns the
// first double after them.
double* read_blocks(double* at, const char* const* names, const int64_t* sizes, double** where, int n) {
  // An empty block still gets a start address but takes no room, so it shares that address with
  // the block after it. With sizes 4, 0 and 9 the starts are 0, 4 and 4, and the returned pointer
  // lies 13 doubles after the first.
  for (int k = 0; k < n; ++k) {
    where[k] = at;
    // The record length is given in bytes, hence the factor 8. For a block of size zero no record
    // is touched and its name is not used.
    if (sizes[k] > 0) rec_read(names[k], 0, at, 8 * sizes[k]);
    at += sizes[k];
  }
  return at;
}

void print_piece(const char* label, double value) { std::printf(" %s=%14.10lf\n", label, value); }

// Prints the singles and doubles pieces of one order and returns their sum
// (added in the flavour's order), printed after them.
template <class Flavour>
double print_order(const Flavour& f, int order, double singles, double doubles) {
  const double total = f.sum(singles, doubles);
  std::printf(" E(%d)1=%14.10lf\n E(%d)2=%14.10lf\n E(%d) =%14.10lf\n", order, singles, order, doubles, order, total);
  std::fflush(stdout);
  return total;
}

// The partition through fourth order. A flavour supplies the amplitude
// steps and the products of its arrays; its `sum` adds a singles and a
// doubles piece in the flavour's order. Returns E(2) + E(3) + E(4).
template <class Flavour>
double mp4_partition(Flavour& f) {
  // The steps share their arrays and must run in this order: first_order fills T, residual builds
  // R from T, second_order_amplitudes builds U from R, and quadruples may overwrite R2, so
  // whatever reads R2 has to be finished by then.
  f.first_order();
  const double norm = f.norm();
  double e1 = 0.0, e2 = 0.0;
  f.second_order_energy(&e1, &e2);
  const double second = print_order(f, 2, e1, e2);
  f.residual();
  // Third order needs no new amplitudes: it is the product of R with the same first-order T.
  f.third_order_energy(&e1, &e2);
  const double third = print_order(f, 3, e1, e2);
  f.second_order_amplitudes();
  double e41 = 0.0, e42 = 0.0;
  f.fourth_order_energy(&e41, &e42);
  print_piece("E(4)1", e41);
  print_piece("E(4)2", e42);
  std::fflush(stdout);
  const double e43 = f.triples();
  print_piece("E(4)3", e43);
  std::fflush(stdout);
  const double e44 = f.quadruples();
  print_piece("E(4)4", e44);
  // The sign is turned here so that the printed pieces add up to E(4). With E(2) = -0.2 and a norm
  // of 0.05 the line shows +0.01.
  print_piece("E(4)r", -second * norm);
  std::fflush(stdout);
  const double fourth = ((f.sum(e41, e42) + e43) + e44) - second * norm;
  print_piece("E(4) ", fourth);
  std::fflush(stdout);
  return (second + third) + fourth;
}

// Spin orbitals (full antisymmetric doubles, each distinct amplitude stored
// four times) or closed-shell spatial orbitals (doubles with T(ab,ij) =
// T(ba,ji)). The nine blocks in the order Foo, Fvo, Fvv, Roooo, Rvooo,
// Rvvoo, Rvovo, Rvvvo, Rvvvv (in the closed shell each followed by the array
// of its density partner), then T1, R1, U1 and T2, R2, U2.
struct OneSetMp4 {
  const double *Foo, *Fvo, *Fvv, *Roooo, *Rvooo, *Rvvoo, *Rvovo, *Rvvvo, *Rvvvv;
  // Null for spin orbitals. In the closed shell density[k] has size[k] doubles directly behind
  // input block k, and nothing is stored there until gen_r_mp4 fills it.
  double* density[9];
  int64_t size[9];
  double *T1, *R1, *U1, *T2, *R2, *U2;
  int64_t m1, m2;
  int32_t no, nv;
  // The explicit quadruples kernel is a spin-orbital one and is chosen without looking at
  // `closed`, so the two flags must not both be true; s_mp4 and gen_r_mp4 keep to that.
  bool closed, explicit_quadruples;
  // The one pool allocation behind the pointers above. There is no destructor: whoever builds the
  // struct passes this to mem_release after the last use of its arrays.
  double* block;

  OneSetMp4(const char* const names[9], int32_t no_, int32_t nv_, bool closed_, bool n8)
      : no(no_), nv(nv_), closed(closed_), explicit_quadruples(n8) {
    // Widened before multiplying: in 32 bits v * v * v * v would already overflow at nv = 216.
    const int64_t o = no, v = nv;
    m1 = v * o;
    m2 = v * v * o * o;
    const int64_t sizes[9] = {o * o, m1, v * v, o * o * o * o, v * o * o * o, m2, m2, v * v * v * o, v * v * v * v};
    int64_t total = 3 * (m1 + m2);
    // This also stores size[k]. With no = 2 and nv = 3 the nine blocks make 266 doubles and the
    // amplitude arrays 3 * (6 + 36) = 126, so the total is 392 for spin orbitals and 658 for the
    // closed shell.
    for (int k = 0; k < 9; ++k) total += (closed ? 2 : 1) * (size[k] = sizes[k]);
    block = mem_take(total);
    double* in[9];
    double* p = block;
    for (int k = 0; k < 9; ++k) {
      // Read one block per call, because in the closed shell p has to step over the density
      // partner before the next block starts.
      p = read_blocks(p, names + k, sizes + k, in + k, 1);
      density[k] = closed ? p : nullptr;
      if (closed) p += sizes[k];
    }
    Foo = in[0], Fvo = in[1], Fvv = in[2], Roooo = in[3], Rvooo = in[4], Rvvoo = in[5], Rvovo = in[6],
    Rvvvo = in[7], Rvvvv = in[8];
    T1 = p, R1 = T1 + m1, U1 = R1 + m1, T2 = U1 + m1, R2 = T2 + m2, U2 = R2 + m2;
  }
  // The closed shell adds the doubles piece first.
  double sum(double singles, double doubles) const { return closed ? doubles + singles : singles + doubles; }
  double s(const double* x, const double* y) const {
    // Spin orbitals hold each single once, so the plain dot product is the overlap; the closed
    // shell leaves the weights to its kernel.
    if (!closed) return vec_dot(x, y, m1);
    double e = 0.0;
    gk_r_amp_t1_dot(x, y, &e, no, nv);
    return e;
  }
  double d(const double* x, const double* y) const {
    // The four stored copies of an amplitude differ at most in sign, so each gives the same
    // product. One distinct amplitude of 0.1 gives a dot product of 0.04 and an overlap of 0.01.
    if (!closed) return 0.25 * vec_dot(x, y, m2);
    double e = 0.0;
    gk_r_amp_t2_energy(x, y, &e, no, nv);
    return e;
  }
  // X1 += Y1 / D1 and X2 += Y2 / D2 on cleared X1, X2.
  void divide(double* x1, const double* y1, double* x2, const double* y2) const {
    // The update kernels add to their target, so x1 and x2 start from zero. Neither may be the
    // same array as y1 or y2, whose numbers would be wiped before use.
    vec_fill(x1, 0.0, m1);
    vec_fill(x2, 0.0, m2);
    if (closed) {
      gk_r_amp_t1_update(x1, y1, Foo, Fvv, 0.0, no, nv);
      gk_r_amp_t2_update(x2, y2, Foo, Fvv, 0.0, no, nv);
    } else {
      gk_s_amp_t1_update(x1, y1, Foo, Fvv, 0.0, no, nv);
      gk_s_amp_t2_update(x2, y2, Foo, Fvv, 0.0, no, nv);
    }
  }
  // In first order the integrals themselves are the numerators, so T1 vanishes when Fvo is zero.
  void first_order() { divide(T1, Fvo, T2, Rvvoo); }
  double norm() const { return sum(s(T1, T1), d(T2, T2)); }
  void second_order_energy(double* e1, double* e2) const {
    *e1 = s(Fvo, T1);
    *e2 = d(Rvvoo, T2);
  }
  void residual() {
    // The four kernels below add up in R1 and R2: singles from singles and doubles, then doubles
    // from singles and doubles. The integrals are not copied in first, unlike in the CI drivers,
    // whose residual starts from Rvvoo.
    vec_fill(R1, 0.0, m1);
    vec_fill(R2, 0.0, m2);
    if (closed) {
      gk_r_ci_r1_t1(R1, T1, nullptr, nullptr, Rvovo, Rvvoo, no, nv);
      gk_r_ci_r1_t2(R1, T2, Fvo, Rvooo, Rvvvo, no, nv);
      gk_r_ci_r2_t1(R2, T1, Fvo, Rvooo, Rvvvo, no, nv);
      gk_r_ci_r2_t2(R2, T2, nullptr, nullptr, Roooo, Rvovo, Rvvoo, Rvvvv, no, nv);
    } else {
      gk_s_ci_r1_t1(R1, T1, nullptr, nullptr, Rvovo, no, nv);
      gk_s_ci_r1_t2(R1, T2, Fvo, Rvooo, Rvvvo, no, nv);
      gk_s_ci_r2_t1(R2, T1, Fvo, Rvooo, Rvvvo, no, nv);
      // The CID drivers hand Foo and Fvv to the two places that are null here; in this series
      // those blocks enter through the denominators.
      gk_s_ci_r2_t2(R2, T2, nullptr, nullptr, Roooo, Rvovo, Rvvvv, no, nv);
    }
  }
  void third_order_energy(double* e1, double* e2) const {
    *e1 = s(R1, T1);
    *e2 = d(R2, T2);
  }
  // The same division as in first order with R as the numerator. R is left as it was, because
  // fourth_order_energy multiplies it with U.
  void second_order_amplitudes() { divide(U1, R1, U2, R2); }
  void fourth_order_energy(double* e1, double* e2) const {
    *e1 = s(R1, U1);
    *e2 = d(R2, U2);
  }
  // Reads only T and the integrals, so it may run at any point after first_order.
  double triples() const {
    double e = 0.0;
    if (closed) gk_r_mp4_t3_energy_mm(T1, T2, Fvo, Foo, Fvv, Rvvoo, Rvooo, Rvvvo, &e, no, nv);
    else gk_s_mp4_t3_energy_mm(T1, T2, Fvo, Foo, Fvv, Rvvoo, Rvooo, Rvvvo, &e, no, nv);
    return e;
  }
  double quadruples() {
    double e = 0.0;
    if (explicit_quadruples) {
      gk_s_quad_energy(T2, Rvvoo, Foo, Fvv, &e, no, nv);
      return e;
    }
    // Without the explicit kernel the piece is a contraction: the product of T2, T2 and Rvvoo is
    // built in R2 and overlapped with T2. This destroys the residual, so fourth_order_energy must
    // have run before.
    vec_fill(R2, 0.0, m2);
    if (closed) gk_r_cc_r2_x2y2(R2, T2, T2, Rvvoo, 1.0, no, nv);
    else gk_s_cc_r2_x2y2(R2, T2, T2, Rvvoo, 1.0, no, nv);
    return d(R2, T2);
  }
};

// Alpha and beta blocks: singles a, b; doubles aa, bb (antisymmetric) and ab.
struct USet {
  // A set of pointers that owns nothing. In AlphaBetaMp4 a singles set has only a and b pointed at
  // storage and a doubles set only aa, bb and ab, so each must go to the methods for its own kind.
  double *a, *b, *aa, *bb, *ab;
};

struct AlphaBetaMp4 {
  double* B[kUBlockCount];
  USet T1, R1, U1;  // singles parts a, b
  USet T2, R2, U2;  // doubles parts aa, bb, ab
  int64_t na, nb, naa, nbb, nab;
  int32_t noa, nob, nva, nvb;
  double* block;

  AlphaBetaMp4(const char* const names[kUBlockCount], int32_t noa_, int32_t nob_, int32_t nva_, int32_t nvb_)
      : noa(noa_), nob(nob_), nva(nva_), nvb(nvb_) {
    int64_t sizes[kUBlockCount];
    gen_u_block_sizes(sizes, noa, nob, nva, nvb);
    na = sizes[kFvoa], nb = sizes[kFvob], naa = sizes[kVVOOaa], nbb = sizes[kVVOObb], nab = sizes[kVVOOab];
    // Room for T, R and U on top of the input blocks. There are no density partners, since
    // gen_u_mp4 writes no records.
    int64_t total = 3 * (na + nb + naa + nbb + nab);
    for (int64_t n : sizes) total += n;
    block = mem_take(total);
    double* p = read_blocks(block, names, sizes, B, kUBlockCount);
    // Hands out consecutive areas. What the two loops below take must add up to the amplitude part
    // of the total above, so a new array needs a change in both places.
    auto take = [&p](int64_t n) {
      double* x = p;
      p += n;
      return x;
    };
    for (USet* x : {&T1, &R1, &U1}) {
      x->a = take(na);
      x->b = take(nb);
    }
    for (USet* x : {&T2, &R2, &U2}) {
      x->aa = take(naa);
      x->bb = take(nbb);
      x->ab = take(nab);
    }
  }
  double sum(double singles, double doubles) const { return singles + doubles; }
  double s(const USet& x, const USet& y) const { return vec_dot(x.a, y.a, na) + vec_dot(x.b, y.b, nb); }
  double d(const USet& x, const USet& y) const {
    // The aa and bb arrays hold each distinct amplitude four times. An ab amplitude has no
    // exchanged copy in its array, so it counts once.
    return (0.25 * vec_dot(x.aa, y.aa, naa) + 0.25 * vec_dot(x.bb, y.bb, nbb)) + vec_dot(x.ab, y.ab, nab);
  }
  void clear_singles(const USet& x) const {
    vec_fill(x.a, 0.0, na);
    vec_fill(x.b, 0.0, nb);
  }
  void clear_doubles(const USet& x) const {
    vec_fill(x.aa, 0.0, naa);
    vec_fill(x.bb, 0.0, nbb);
    vec_fill(x.ab, 0.0, nab);
  }
  // X1 += Y1 / D1, X2 += Y2 / D2 with the Fock diagonals of each spin.
  void update(const USet& x1, const USet& y1, const USet& x2, const USet& y2) const {
    // The kernels add to x1 and x2, so callers clear both first.
    gk_u_amp_t1_update(x1.a, x1.b, y1.a, y1.b, B[kFooa], B[kFoob], B[kFvva], B[kFvvb], 0.0, noa, nob, nva, nvb);
    gk_u_amp_t2_update(x2.aa, x2.bb, x2.ab, y2.aa, y2.bb, y2.ab, B[kFooa], B[kFoob], B[kFvva], B[kFvvb], 0.0, noa,
                       nob, nva, nvb);
  }
  void first_order() {
    clear_singles(T1);
    clear_doubles(T2);
    // The input blocks are dressed as sets so that they can serve as numerators. The null parts
    // are never read, because update takes only a and b from y1 and only aa, bb and ab from y2.
    const USet fvo{B[kFvoa], B[kFvob], nullptr, nullptr, nullptr};
    const USet rvvoo{nullptr, nullptr, B[kVVOOaa], B[kVVOObb], B[kVVOOab]};
    update(T1, fvo, T2, rvvoo);
  }
  double norm() const { return s(T1, T1) + d(T2, T2); }
  void second_order_energy(double* e1, double* e2) const {
    *e1 = vec_dot(B[kFvoa], T1.a, na) + vec_dot(B[kFvob], T1.b, nb);
    *e2 = d({nullptr, nullptr, B[kVVOOaa], B[kVVOObb], B[kVVOOab]}, T2);
  }
  void residual() {
    clear_singles(R1);
    gk_u_ci_r1_t1(R1.a, R1.b, T1.a, T1.b, nullptr, nullptr, nullptr, nullptr, B[kVOVOaa], B[kVOVObb], B[kVVOOab],
                  noa, nob, nva, nvb);
    gk_u_ci_r1_t2(R1.a, R1.b, T2.aa, T2.bb, T2.ab, B[kFvoa], B[kFvob], B[kVOaa], B[kVObb], B[kVOab], B[kVOba],
                  B[kVVVOaa], B[kVVVObb], B[kVVVOab], B[kVVVOba], noa, nob, nva, nvb);
    clear_doubles(R2);
    gk_u_ci_r2_t1(R2.aa, R2.bb, R2.ab, T1.a, T1.b, B[kFvoa], B[kFvob], B[kVOaa], B[kVObb], B[kVOab], B[kVOba],
                  B[kVVVOaa], B[kVVVObb], B[kVVVOab], B[kVVVOba], noa, nob, nva, nvb);
    gk_u_ci_r2_t2(R2.aa, R2.bb, R2.ab, T2.aa, T2.bb, T2.ab, nullptr, nullptr, nullptr, nullptr, B[kOOaa], B[kOObb],
                  B[kOOab], B[kVOVOaa], B[kVOVObb], B[kVOVOab], B[kVOVOba], B[kVVOOab], B[kVVVVaa], B[kVVVVbb],
                  B[kVVVVab], noa, nob, nva, nvb);
  }
  void third_order_energy(double* e1, double* e2) const {
    *e1 = s(R1, T1);
    *e2 = d(R2, T2);
  }
  void second_order_amplitudes() {
    clear_singles(U1);
    clear_doubles(U2);
    update(U1, R1, U2, R2);
  }
  void fourth_order_energy(double* e1, double* e2) const {
    *e1 = s(R1, U1);
    *e2 = d(R2, U2);
  }
  double triples() const {
    double e = 0.0;
    gk_u_mp4_t3_energy_mm(T1.a, T1.b, T2.aa, T2.bb, T2.ab, B[kFvoa], B[kFvob], B[kFooa], B[kFoob], B[kFvva],
                          B[kFvvb], B[kVVOOaa], B[kVVOObb], B[kVVOOab], B[kVOaa], B[kVObb], B[kVOab], B[kVOba],
                          B[kVVVOaa], B[kVVVObb], B[kVVVOab], B[kVVVOba], &e, noa, nob, nva, nvb);
    return e;
  }
  double quadruples() {
    // R2 serves as scratch from here on, as in OneSetMp4, so the fourth-order doubles energy has
    // to be taken before.
    clear_doubles(R2);
    gk_u_cc_r2_x2y2(R2.aa, R2.bb, R2.ab, T2.aa, T2.bb, T2.ab, T2.aa, T2.bb, T2.ab, B[kVVOOaa], B[kVVOObb],
                    B[kVVOOab], 1.0, noa, nob, nva, nvb);
    return d(R2, T2);
  }
};

void s_mp4(const char* const names[9], double* energy, int32_t no, int32_t nv, bool n8) {
  std::puts("\n MP4:");
  std::fflush(stdout);
  OneSetMp4 f(names, no, nv, false, n8);
  *energy = mp4_partition(f);
  mem_release(f.block);
}

}  // namespace

void gen_s_mp4(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
               const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, double* energy, int32_t no,
               int32_t nv) {
  const char* const names[9] = {foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv};
  s_mp4(names, energy, no, nv, false);
}

void gen_s_mp4_n8(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                  const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, double* energy,
                  int32_t no, int32_t nv) {
  // The order of the names must be that of the sizes in the OneSetMp4 constructor, which pairs
  // them by position.
  const char* const names[9] = {foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv};
  s_mp4(names, energy, no, nv, true);
}

void gen_u_mp4(const char* const blocks[27], double* energy, int32_t noa, int32_t nob, int32_t nva, int32_t nvb) {
  std::puts("\n MP4:");
  std::fflush(stdout);
  AlphaBetaMp4 f(blocks, noa, nob, nva, nvb);
  *energy = mp4_partition(f);
  mem_release(f.block);
}

void gen_r_mp4(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
               const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* doo,
               const char* dvo, const char* dvv, const char* poooo, const char* pvooo, const char* pvvoo,
               const char* pvovo, const char* pvvvo, const char* pvvvv, double* energy, int32_t no, int32_t nv) {
  std::puts("\n MP4:");
  std::fflush(stdout);
  const char* const names[9] = {foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv};
  OneSetMp4 f(names, no, nv, true, false);
  *energy = mp4_partition(f);
  // The series has no density pieces: the nine records are written as zeros.
  const char* const out[9] = {doo, dvo, dvv, poooo, pvooo, pvvoo, pvovo, pvvvo, pvvvv};
  for (int k = 0; k < 9; ++k) {
    // The partner areas were reserved but never filled, so they are cleared before they go out as
    // records.
    vec_fill(f.density[k], 0.0, f.size[k]);
    if (f.size[k] > 0) rec_write(out[k], 0, f.density[k], 8 * f.size[k]);
  }
  mem_release(f.block);
}

}  // namespace kelvane
