// The "SN_" driver: the checks before the SCF, the spin-orbital records
// filled from the AO records and the SCF orbitals, the method of the name.
#include <cstdio>
#include <cstring>

#include "generated/setup/front_refusal.h"
#include "generated/restricted_full_space/full_space_support.h"
#include "generated/sn/sn_cc02.h"
#include "generated/sn/sn_cc02c.h"
#include "generated/sn/sn_full_space.h"
#include "linalg/vector.h"
#include "ri/ri_integral_list.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Checks an "SN_" request before the SCF, then fills the spin-orbital records and runs the method.
// This table decides which names pass the check and whether the second basis is validated, while a
// separate name comparison picks the kernel, so a new method needs an entry in both. The check
// sizes records and pool from the same counts that the driver allocates and the fill step takes,
// so these must change together. The driver allocates every record first, then fills them,
// dispatches and frees; the steps communicate only through the named records.
struct SnMethod {
  const char* name;
  // False keeps the name recognised but has the check refuse it with its own message, distinct
  // from that for an unknown name.
  bool built;
  bool second_basis;  // reads the overlaps of the second basis
};

constexpr SnMethod kMethods[] = {
    {"CCD&MP2", true, true},
    {"CCSD&MP2", true, true},
    {"CC02", true, false},
    {"CC02C", true, false},
};

// Returns null for an unknown name; the match is case-sensitive and expects the name without its
// "SN_" prefix.
const SnMethod* find_method(const char* name) {
  for (const SnMethod& row : kMethods)
    if (std::strcmp(row.name, name) == 0) return &row;
  return nullptr;
}


// Serves both as the length of a packed triangle and as the start of row i within it: for n = 3 it
// gives 6 elements, and element (2,1) sits at pairs(2) + 1 = 4.
int64_t pairs(int64_t n) { return n * (n + 1) / 2; }

// Packed n x n matrix spread block-diagonally over the two spins of a
// 2n x 2n array of zeros.
void spread_packed_over_spins(const double* packed, double* X, int64_t n) {
  const int64_t N = 2 * n;
  // Only the two same-spin blocks are assigned below, so this fill is what makes the alpha-beta
  // blocks zero.
  vec_fill(X, 0.0, N * N);
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      const double x = packed[pairs(i) + j];
      // With n = 2 (N = 4), packed element (1,0) lands at 4 and 1 here for alpha, and at 14 and 11
      // below for beta.
      X[i * N + j] = X[j * N + i] = x;
      X[(n + i) * N + n + j] = X[(n + j) * N + n + i] = x;
    }
}

void write_spin_square(const char* packed_name, const char* out, int64_t n) {
  const int64_t N = 2 * n;
  // One block holds the square and, behind it, the packed input, so releasing X gives back both.
  double* X = mem_take(N * N + pairs(n));
  double* packed = X + N * N;
  rec_read(packed_name, 0, packed, 8 * pairs(n));
  spread_packed_over_spins(packed, X, n);
  rec_write(out, 0, X, 8 * N * N);
  mem_release(X);
}

}  // namespace

// ================================================================ sizes and checks

int64_t oo_sn_record_bytes(int64_t n, int64_t m) {
  // The terms mirror the driver's allocations: V and P take N^4 each, five records take N x N, two
  // take N x M and two take M x M. With m = 0 the last two terms vanish.
  const int64_t N = 2 * n, M = 2 * m;
  return 8 * (2 * N * N * N * N + 5 * N * N + 2 * N * M + 2 * M * M);
}

int64_t oo_sn_pool_bytes(int64_t n, int64_t m, int64_t Nocc) {
  const int64_t N = 2 * n, M = 2 * m, N2 = N * N, N4 = N2 * N2;
  // The fill step needs the full array, (2n)^4 = 16 n^4, plus the unique spatial integrals: for n
  // = 2, w = 3, so 256 + 6 = 262 doubles.
  const int64_t w = pairs(n), fill = 16 * n * n * n * n + w * (w + 1) / 2;
  // Nu is held at zero when there is no second basis, since M - Nocc would then be negative and
  // corrupt the odd powers below.
  const int64_t No = Nocc, Nv = N - Nocc, Nu = M > Nocc ? M - Nocc : 0;
  const int64_t oovv = No * No * Nv * Nv, oouu = No * No * Nu * Nu;
  const int64_t method = N4 + 2 * N * N2 + 12 * N2 + 3 * N * M + 3 * M * M + 3 * oovv + 6 * oouu + Nu * Nu * Nu * Nu +
                         2 * No * No * No * No + Nu * Nu * Nu * No + Nu * No * No * No + 4 * Nu * Nu + 4 * No * Nu;
  // CC02C keeps V and the two-particle density, and its multiplier loop
  // the orbital blocks (at most N^4 together) besides the kernel scratch.
  const int64_t cc02c = 3 * N4 + 2 * N * N2 + 16 * N2 + 20 * oovv + 64 * N;
  // The largest demand is enough, not the sum, because the fill step releases its blocks before a
  // method starts.
  int64_t most = fill > method ? fill : method;
  if (cc02c > most) most = cc02c;
  return 8 * most + 64 * 64;
}

// The order of the checks matters: the method row is dereferenced after the null test, which
// relies on the refusal not returning.
void oo_check_sn_theory(const FullSpaceRequest& q) {
  const char* t = q.theory;
  const char* name = t + 3;
  char why[512];
  if (run_state.nodes != 1) {
    std::snprintf(why, sizeof why,
                  "the spin-orbital full-space methods run on one process only (this run has %d); start it "
                  "without the message-passing launcher",
                  run_state.nodes);
    gen_refuse_theory(t, why);
  }
  const SnMethod* method = find_method(name);
  if (method == nullptr) {
    std::snprintf(why, sizeof why,
                  "the spin-orbital full-space driver has no method \"%s\" (methods CCD&MP2, CCSD&MP2, CC02 and "
                  "CC02C; names are compared exactly, upper case)",
                  name);
    gen_refuse_theory(t, why);
  }
  if (!method->built) {
    std::snprintf(why, sizeof why, "the spin-orbital full-space method \"%s\" is not available in this build", name);
    gen_refuse_theory(t, why);
  }
  if (q.level != 0) {
    std::snprintf(why, sizeof why,
                  "the spin-orbital full-space method \"%s\" gives its energy only (task ENERGY); derivative "
                  "level %d asked for",
                  name, q.level);
    gen_refuse_theory(t, why);
  }
  if (q.direct != 0 || q.integrals == nullptr)
    gen_refuse_theory(t, "the spin-orbital full-space methods read the stored four-index integrals, which an "
              "integral-direct SCF (\"direct\" 1) does not keep");
  if (q.four != 0) gen_refuse_theory(t, "the spin-orbital full-space methods are non-relativistic (\"four\" must be 0)");
  if (q.ncore < 0 || q.ncore > q.na || q.ncore > q.nb) {
    std::snprintf(why, sizeof why, "the frozen core (%d orbitals, \"core\" of \"$scf\") exceeds the %d beta electrons",
                  q.ncore, q.nb);
    gen_refuse_theory(t, why);
  }
  // A method that does not read the second basis is sized with m = 0, whatever nbasis1 the request
  // carries.
  const int64_t n = q.nbasis, m = method->second_basis ? q.nbasis1 : 0;
  const int64_t N = 2 * n, M = 2 * m, Nocc = int64_t{q.na} + q.nb;
  // With na = nb = 5, Nocc is 10, so a second basis of 4 functions (M = 8) is refused and one of 5
  // passes with no inner virtuals.
  if (method->second_basis && (M < Nocc || M > N)) {
    std::snprintf(why, sizeof why,
                  "the second basis (\"Basis1\") spans %lld spin functions; it needs at least the %lld occupied spin "
                  "orbitals and at most the %lld of the first basis",
                  static_cast<long long>(M), static_cast<long long>(Nocc), static_cast<long long>(N));
    gen_refuse_theory(t, why);
  }
  const int64_t records = oo_sn_record_bytes(n, m), pool = oo_sn_pool_bytes(n, m, Nocc);
  // A value still negative after the query means the free pool is unknown; the pool test is then
  // skipped and only the record space decides.
  int64_t pool_free = -1;
  mem_hook(&pool_free, 0, 'm');
  if (rec_free_space() < records || (pool_free >= 0 && pool_free < pool)) {
    std::snprintf(why, sizeof why,
                  "the spin-orbital arrays of %lld functions need %lld bytes of records and %lld bytes of memory "
                  "pool; this run has %lld and %lld free",
                  static_cast<long long>(N), static_cast<long long>(records), static_cast<long long>(pool),
                  static_cast<long long>(rec_free_space()), static_cast<long long>(pool_free));
    gen_refuse_theory(t, why);
  }
}

// ================================================================ driver

void oo_run_sn_theory(const char* S, const char* H, const char* integrals, const char* unused, const char* Snm_source,
                      const char* Smm_source, const char* Ca, const char* Cb, const char* method,
                      double nuclear_repulsion, int32_t n, int32_t m, int32_t nc, int32_t na_active,
                      int32_t nb_active, double* energy) {
  (void)unused;
  if (run_state.nodes > 1) run_fatal_stop();
  // n, m and nc count spatial functions and are doubled, whereas na_active and nb_active already
  // count one spin each and exclude the core. For n = 7, nc = 1 and four active of each spin: N =
  // 14, Nc = 2, No = 8, Nv = 4.
  const int32_t N = 2 * n, Nc = 2 * nc, No = na_active + nb_active, Nv = N - Nc - No, M = 2 * m;
  std::printf(" Nc=%d No=%d Nv=%d N=%d,%d\n", Nc, No, Nv, N, M);
  std::fflush(stdout);
  // Widening the first factor keeps the products in 64 bits: n = 128 gives N^4 = 2^32, beyond
  // int32_t.
  const int64_t n2 = int64_t{N} * N, n4 = n2 * n2, nm = int64_t{N} * M, m2 = int64_t{M} * M;
  rec_allocate("ci_Cno", 8 * n2);
  rec_allocate("ci_Snn", 8 * n2);
  rec_allocate("ci_Hnn", 8 * n2);
  rec_allocate("ci_Vnnnn", 8 * n4);
  rec_allocate("ci_Wnn", 8 * n2);
  rec_allocate("ci_Dnn", 8 * n2);
  rec_allocate("ci_Pnnnn", 8 * n4);
  if (m != 0) {
    rec_allocate("ci_Snm", 8 * nm);
    rec_allocate("ci_Smm", 8 * m2);
    rec_allocate("ci_Wnm", 8 * nm);
    rec_allocate("ci_Wmm", 8 * m2);
  }
  oo_build_full_space_integrals("ci_Snn", "ci_Hnn", "ci_Vnnnn", "ci_Snm", "ci_Smm", "ci_Cno", S, H, integrals,
                                Snm_source, Smm_source, Ca, Cb, n, m, nc, na_active, nb_active);
  // With m = 0 the four second-basis names refer to records that were not allocated here; the CC02
  // and CC02C branches do not pass them on.
  oo_dispatch_sn_method("ci_Snn", "ci_Hnn", "ci_Vnnnn", "ci_Snm", "ci_Smm", "ci_Cno", "ci_Wnn", "ci_Dnn", "ci_Pnnnn",
                        "ci_Wnm", "ci_Wmm", method, energy, nuclear_repulsion, N, M, Nc, No);
  if (m != 0)
    for (const char* name : {"ci_Wmm", "ci_Wnm", "ci_Smm", "ci_Snm"}) rec_free(name);
  for (const char* name : {"ci_Pnnnn", "ci_Dnn", "ci_Wnn", "ci_Vnnnn", "ci_Hnn", "ci_Snn", "ci_Cno"}) rec_free(name);
}

void oo_build_full_space_integrals(const char* ci_Snn, const char* ci_Hnn, const char* ci_Vnnnn, const char* ci_Snm,
                                   const char* ci_Smm, const char* ci_Cno, const char* S, const char* H,
                                   const char* integrals, const char* Snm_source, const char* Smm_source,
                                   const char* Ca, const char* Cb, int32_t n, int32_t m, int32_t nc,
                                   int32_t na_active, int32_t nb_active) {
  const int64_t nn = n, N = 2 * nn, mm = m, M = 2 * mm;
  write_spin_square(S, ci_Snn, nn);
  write_spin_square(H, ci_Hnn, nn);

  if (m != 0) {
    double* X = mem_take(M * N + nn * mm);
    double* src = X + M * N;
    rec_read(Snm_source, 0, src, 8 * nn * mm);
    vec_fill(X, 0.0, M * N);
    for (int64_t k = 0; k < mm; ++k)
      for (int64_t j = 0; j < nn; ++j) X[k * N + j] = X[(mm + k) * N + nn + j] = src[k * nn + j];
    rec_write(ci_Snm, 0, X, 8 * M * N);
    mem_release(X);
    write_spin_square(Smm_source, ci_Smm, mm);
  }

  // The unique spatial integrals, staged at the start of ci_Vnnnn, go to
  // every symmetric position in the four spin assignments of the two pairs.
  {
    const int64_t w = pairs(nn), N2 = N * N, N4 = N2 * N2, unique = w * (w + 1) / 2;
    // The staged list fits because the record is already N^4 long; it must be read into the pool
    // before the final write replaces it.
    ri_expand_integral_list(ci_Vnnnn, integrals, 1);
    double* V = mem_take(N4 + unique);
    double* super = V + N4;
    rec_read(ci_Vnnnn, 0, super, 8 * unique);
    vec_fill(V, 0.0, N4);
    full_space::for_each_quartet(nn, [&](int64_t at, const int64_t* pos) {
      const double x = super[at];
      // Each position is unpacked as base-nn digits: with nn = 3, 34 gives a = 1, b = 2, c = 0, d
      // = 1. Quartets with equal indices may repeat a position, so the value is assigned, not
      // added.
      for (int32_t k = 0; k < 8; ++k) {
        // pos[k] = a + n b + n^2 c + n^3 d over the spatial functions.
        const int64_t a = pos[k] % nn, b = pos[k] / nn % nn, c = pos[k] / (nn * nn) % nn, d = pos[k] / (nn * nn * nn);
        // s1 shifts a and b together and s2 shifts c and d, each by 0 or nn; integrals mixing
        // spins within a pair keep the zero of the fill.
        for (int64_t s1 = 0; s1 <= nn; s1 += nn)
          for (int64_t s2 = 0; s2 <= nn; s2 += nn) {
            // (a b | c d): a, b of the first pair; the array reads the same in any index order.
            V[((a + s1) * N + b + s1) * N2 + (c + s2) * N + d + s2] = x;
          }
      }
    });
    rec_write(ci_Vnnnn, 0, V, 8 * N4);
    mem_release(V);
  }

  // Spin orbitals in six classes: core alpha, core beta, occupied alpha,
  // occupied beta, virtual alpha, virtual beta.
  {
    // From here na and nb include the core, matching the row numbers of the orbital records.
    const int64_t na = nc + na_active, nb = nc + nb_active;
    double* C = mem_take(N * N + 2 * nn * nn);
    double* A = C + N * N;
    double* B = A + nn * nn;
    rec_read(Ca, 0, A, 8 * nn * nn);
    rec_read(Cb, 0, B, 8 * nn * nn);
    vec_fill(C, 0.0, N * N);
    const auto put = [&](int64_t row, const double* from, int64_t column) {
      vec_copy(C + row * N + column, from, static_cast<int32_t>(nn));
    };
    // The row offsets close up the six classes without gaps. For nn = 4, nc = 1, na = 3, nb = 2:
    // core in rows 0 and 1, occupied alpha in 2 and 3, occupied beta in 4, virtual alpha in 5,
    // virtual beta in 6 and 7.
    for (int64_t i = 0; i < nc; ++i) {
      put(i, A + i * nn, 0);
      put(nc + i, B + i * nn, nn);
    }
    for (int64_t i = nc; i < na; ++i) put(nc + i, A + i * nn, 0);
    for (int64_t i = nc; i < nb; ++i) put(na + i, B + i * nn, nn);
    for (int64_t i = na; i < nn; ++i) put(nb + i, A + i * nn, 0);
    for (int64_t i = nb; i < nn; ++i) put(nn + i, B + i * nn, nn);
    rec_write(ci_Cno, 0, C, 8 * N * N);
    mem_release(C);
  }
}

// CC02 receives Nc + No as one occupied count and so treats the core like any other occupied
// orbital; the other three methods take the two counts separately.
void oo_dispatch_sn_method(const char* ci_Snn, const char* ci_Hnn, const char* ci_Vnnnn, const char* ci_Snm,
                           const char* ci_Smm, const char* ci_Cno, const char* ci_Wnn, const char* ci_Dnn,
                           const char* ci_Pnnnn, const char* ci_Wnm, const char* ci_Wmm, const char* method,
                           double* energy, double nuclear_repulsion, int32_t N, int32_t M, int32_t Nc, int32_t No) {
  (void)ci_Wnm, (void)ci_Wmm;
  if (std::strcmp(method, "CCD&MP2") == 0)
    oo_sn_ccd_mp2(ci_Snn, ci_Hnn, ci_Vnnnn, ci_Cno, ci_Snm, ci_Smm, energy, nuclear_repulsion, N, M, Nc, No);
  else if (std::strcmp(method, "CCSD&MP2") == 0)
    oo_sn_ccsd_mp2(ci_Snn, ci_Hnn, ci_Vnnnn, ci_Cno, ci_Snm, ci_Smm, energy, nuclear_repulsion, N, M, Nc, No);
  else if (std::strcmp(method, "CC02") == 0)
    oo_sn_cc02(ci_Snn, ci_Hnn, ci_Vnnnn, ci_Cno, ci_Wnn, ci_Dnn, ci_Pnnnn, energy, nuclear_repulsion, N, Nc + No);
  else if (std::strcmp(method, "CC02C") == 0)
    oo_sn_cc02c(ci_Snn, ci_Hnn, ci_Vnnnn, ci_Cno, ci_Wnn, ci_Dnn, ci_Pnnnn, energy, nuclear_repulsion, N, Nc, No);
  else
    run_fatal_stop_printf("\n theory SN_%s: the spin-orbital full-space method \"%s\" is not available in this "
                          "build\n",
                          method, method);
}

}  // namespace kelvane
