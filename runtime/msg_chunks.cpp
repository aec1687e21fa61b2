#include "runtime/msg_chunks.h"

#include <cmath>

#include "runtime/runtime.h"

namespace kelvane {

namespace {
int64_t local_claims = 0;
}  // namespace

void msg_claims_open() {
  local_claims = 0;
  if (run_state.nodes != 1) msg_transport_counter_open();
}

int64_t msg_claim_next() {
  if (run_state.nodes == 1) return local_claims++;
  return msg_transport_counter_next();
}

void msg_claims_close() {
  if (run_state.nodes != 1) msg_transport_counter_close();
}

bool exact_add(double* totals, const double* x, int64_t n) { return exact_add_leading(totals, n, x, n); }

bool exact_add_leading(double* totals, int64_t stride, const double* x, int64_t n) {
  // Each split adds a constant whose last bit is worth the limb's unit, 1.5
  // times a power of two so that the value stays in the constant's binade:
  // the sum rounds the value to the unit, and the differences are exact.
  constexpr double kFirst = 0x1.8p50, kSecond = 0x1.8p11, kThird = 0x1.8p-28;  // units 2^-2, 2^-41, 2^-80
  double* first = totals;
  double* second = totals + stride;
  double* third = totals + 2 * stride;
  bool in_range = true;
  for (int64_t i = 0; i < n; ++i) {
    const double v = x[i];
    in_range &= std::fabs(v) < kExactPartLimit;  // false for a NaN as well
    const double a = (v + kFirst) - kFirst;
    const double r = v - a;  // |r| <= 2^-3
    const double b = (r + kSecond) - kSecond;
    const double c = ((r - b) + kThird) - kThird;  // |r - b| <= 2^-42
    first[i] += a;
    second[i] += b;
    third[i] += c;
  }
  return in_range;
}

void exact_to_double(const double* totals, double* x, int64_t n) {
  for (int64_t i = 0; i < n; ++i) x[i] = (totals[i] + totals[n + i]) + totals[2 * n + i];
}

void msg_exact_sum(double* totals, int64_t n, int32_t root) {
  // sums of exact limbs are exact: the order of the reduction does not matter
  for (int64_t first = 0; first < 3 * n; first += int64_t{1} << 30) {
    const int64_t count = 3 * n - first < (int64_t{1} << 30) ? 3 * n - first : int64_t{1} << 30;
    msg_transfer(totals + first, static_cast<int32_t>(count), 2, root, '+');
  }
}

}  // namespace kelvane
