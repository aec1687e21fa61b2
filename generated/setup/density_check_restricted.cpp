// Central-difference checks of the closed-shell result blocks.
#include "generated/setup/density_check_restricted.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "generated/setup/solver_limits.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// Compares the result blocks of a method with quotients of its energy under small displacements of
// the input records. gen_check_densities_restricted picks the checks, and run_check does each one:
// it reads the analytic block, takes the elements to move from pairs_of, and runs the method twice
// per pair. Those runs write the result records again, so the analytic block has to be in memory
// before the first displacement. The tables indexed by Check supply labels, extents and record
// indices, and the worst deviations stay in `differences`.
bool gen_restricted_density_checks = false;

namespace {

// The order carries meaning: run_check and print_pair_line compare against kDvv, kXvv and kPvvoo
// with <= and >=, and each table of length kChecks lists its rows in this order.
enum Check : int32_t { kDoo, kDvv, kXvv, kPvvoo, kPvooo, kPvvvo, kChecks };

double differences[kChecks] = {-1, -1, -1, -1, -1, -1};

struct CheckRow {
  const char* label;
  int32_t block, input;  // record indices of the analytic block and the perturbed input
};

// The analytic blocks and perturbed inputs of the checks; Xvv perturbs the
// virtual energies.
constexpr CheckRow kRows[kChecks] = {
    {"Doo", kRDoo, kRFoo},       {"Dvv", kRDvv, kRFvv},       {"Xvv", kRXvv, kREv},
    {"Pvvoo", kRPvvoo, kRRvvoo}, {"Pvooo", kRPvooo, kRRvooo}, {"Pvvvo", kRPvvvo, kRRvvvo}};

// The element pairs of one check in their order of visit, e1 first.
std::vector<std::pair<int64_t, int64_t>> pairs_of(int32_t check, int64_t o, int64_t v) {
  // Where e1 == e2 the element is its own partner. For Doo with o = 2 the pairs are (0,0), (2,1)
  // and (3,3), which reach all four elements.
  std::vector<std::pair<int64_t, int64_t>> p;
  auto at = [](int64_t a, int64_t b, int64_t c, int64_t d, int64_t A, int64_t B, int64_t C) {
    return a + A * (b + B * (c + C * d));
  };
  switch (check) {
    case kDoo:
    case kDvv: {
      const int64_t n = check == kDoo ? o : v;
      for (int64_t q = 0; q < n; ++q)
        for (int64_t r = 0; r <= q; ++r) p.emplace_back(r + n * q, q + n * r);
      break;
    }
    case kXvv:
      for (int64_t a = 0; a < v; ++a) p.emplace_back(a, a);
      break;
    case kPvvoo:
      // The partner swaps both index pairs at once, so r < s takes every a and q, while r == s
      // needs a <= q or a pair would come twice.
      for (int64_t s = 0; s < o; ++s)
        for (int64_t r = 0; r <= s; ++r)
          for (int64_t q = 0; q < v; ++q)
            for (int64_t a = 0; a < v; ++a)
              if (!(r == s && a > q)) p.emplace_back(at(a, q, r, s, v, v, o), at(q, a, s, r, v, v, o));
      break;
    case kPvooo:
      for (int64_t s = 0; s < o; ++s)
        for (int64_t q = 0; q <= s; ++q)
          for (int64_t r = 0; r < o; ++r)
            for (int64_t a = 0; a < v; ++a) p.emplace_back(at(a, q, r, s, v, o, o), at(a, s, r, q, v, o, o));
      break;
    default:
      for (int64_t s = 0; s < o; ++s)
        for (int64_t r = 0; r < v; ++r)
          for (int64_t a = 0; a <= r; ++a)
            for (int64_t q = 0; q < v; ++q) p.emplace_back(at(a, q, r, s, v, v, v), at(r, q, a, s, v, v, v));
  }
  return p;
}

double run_method(const GenRestrictedArgs& args, const char* method) {
  const GenLimitWarnsOnly displaced;
  std::vector<double> cells(static_cast<size_t>(args.nstates) + 1, 0.0);
  GenRestrictedArgs a = args;
  a.energy = cells.data();
  gen_dispatch_restricted(a, method);
  return cells[0];
}

// Prints a block with the check's row count and layout, after its heading
// line unless `heading` is null.
void print_check_block(int32_t check, const char* heading, const double* x, int64_t o, int64_t v) {
  if (heading != nullptr) std::printf("%s%s\n", kRows[check].label, heading);
  const int64_t rows[kChecks] = {o, v, v, v * v, v * o, v * v};
  const int64_t cols[kChecks] = {o, v, v, o * o, o * o, v * o};
  vec_print_matrix(x, static_cast<int32_t>(rows[check]), static_cast<int32_t>(cols[check]), 0);
}

// Index labels of element e of the check's block.
void print_pair_line(int32_t check, int64_t e, double d, int64_t o, int64_t v) {
  const int64_t ext[kChecks][3] = {{o, o, 1}, {v, v, 1}, {v, v, 1}, {v, v, o}, {v, o, o}, {v, v, v}};
  if (check == kXvv) {
    std::printf("Xvv(%d,%d)=%12.8lf\n", static_cast<int>(e), static_cast<int>(e), d);
    return;
  }
  int64_t idx[4];
  // Peels off the fastest index first: for Pvvoo with v = 3 and o = 2, e = 22 gives 1, 1, 0 and
  // leaves 1 as the last index.
  int64_t rest = e;
  for (int k = 0; k < 3; ++k) {
    idx[k] = rest % ext[check][k];
    rest /= ext[check][k];
  }
  idx[3] = rest;
  if (check <= kXvv)
    std::printf("%s(%d,%d)=%12.8lf\n", kRows[check].label, static_cast<int>(idx[0]), static_cast<int>(idx[1]), d);
  else
    std::printf("%s(%d,%d,%d,%d)=%12.8lf\n", kRows[check].label, static_cast<int>(idx[0]),
                static_cast<int>(idx[1]), static_cast<int>(idx[2]), static_cast<int>(idx[3]), d);
}

void run_check(const GenRestrictedArgs& args, const char* method, int32_t check) {
  const int64_t o = args.no, v = args.nv;
  const int64_t sizes[kChecks] = {o * o, v * v, v * v, v * v * o * o, v * o * o * o, v * v * v * o};
  const int64_t n = sizes[check];
  const double h = 1e-4;
  // The last run of the preceding check used a displaced input, so the records are rebuilt from
  // the restored one. Doo instead reads what the caller's own run left.
  if (check != kDoo) run_method(args, method);
  double* const work = mem_take(2 * n);
  double *num = work, *ana = work + n;
  const char* block = args.rec[kRows[check].block];
  const char* input = args.rec[kRows[check].input];
  if (n > 0) rec_read(block, 0, num, 8 * n);
  print_check_block(check, ":", num, o, v);
  const std::vector<std::pair<int64_t, int64_t>> pairs = pairs_of(check, o, v);
  if (check >= kPvvoo) {
    // Both elements of a pair are displaced together, so only their mean can be compared with the
    // quotient.
    for (const auto& [e1, e2] : pairs) num[e1] = num[e2] = 0.5 * (num[e1] + num[e2]);
    print_check_block(check, ":", num, o, v);
  }
  vec_copy(ana, num, n);
  // Xvv needs the zeros, because its pairs fill only the diagonal.
  if (check >= kXvv) vec_fill(num, 0.0, n);
  for (const auto& [e1, e2] : pairs) {
    // Xvv perturbs virtual energy e1 and fills the diagonal element.
    double value = 0.0;
    // Only e1 is read, and the restore writes its value to e2 as well, so the input has to be
    // symmetric in the pair.
    rec_read(input, 8 * e1, &value, 8);
    auto put = [&](double x) {
      rec_write(input, 8 * e1, &x, 8);
      if (e2 != e1) rec_write(input, 8 * e2, &x, 8);
    };
    put(value + h / 2);
    const double plus = run_method(args, method);
    put(value - h / 2);
    const double minus = run_method(args, method);
    put(value);
    double d = plus / h - minus / h;
    // Moving two elements sums their derivatives: 0.3 from each gives a quotient of 0.6, halved
    // back to 0.3.
    if (e2 != e1) d *= 0.5;
    // For Xvv, e1 is a virtual index and not a block offset: with v = 3, index 2 lands at 2 * 4 =
    // 8.
    const int64_t s1 = check == kXvv ? e1 * (v + 1) : e1, s2 = check == kXvv ? e1 * (v + 1) : e2;
    num[s1] = num[s2] = d;
    print_pair_line(check, check == kXvv ? e1 : s1, d, o, v);
  }
  print_check_block(check, "(num):", num, o, v);
  vec_axpy(num, ana, -1.0, n);
  if (check == kXvv) std::puts("Xvv(diff):");
  else std::printf(check <= kDvv ? "%s(diff):   max=%12.10lf\n" : "%s(diff): max=%12.10lf\n", kRows[check].label,
                   vec_max_abs(num, n));
  double worst = 0.0;
  for (int64_t k = 0; k < n; ++k) {
    // Off the diagonal Xvv has no quotient, and `num` holds just the negated analytic value there.
    const bool compared = check != kXvv || k % (v + 1) == 0;
    if (compared) worst = worst > std::fabs(num[k]) ? worst : std::fabs(num[k]);
  }
  differences[check] = worst;
  print_check_block(check, nullptr, num, o, v);
  std::fflush(stdout);
  mem_release(work);
}

}  // namespace

void gen_check_densities_restricted(const GenRestrictedArgs& args, const char* method) {
  for (double& d : differences) d = -1.0;
  if (std::strcmp(method, "PT4SDQ_V") == 0) {
    run_check(args, method, kXvv);
    return;
  }
  // Doo has to come first, since it is the one check that does not rerun the method before reading
  // its block.
  for (int32_t check : {kDoo, kDvv, kPvvoo, kPvooo, kPvvvo}) run_check(args, method, check);
}

const double* gen_restricted_check_differences() { return differences; }

}  // namespace kelvane
