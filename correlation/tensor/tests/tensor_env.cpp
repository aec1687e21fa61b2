/*
 * Gives the tensor tests records whose full contents each node holds in memory, and a plain index
 * loop that computes reference results from those copies. rec generates an array, writes it to the
 * record store and keeps the copy; read brings back what is stored after a kernel has run, sum
 * builds the expected values and error compares the two. read does not refresh the copies, so sum
 * keeps working from the generated values.
 */
#include "correlation/tensor/tests/tensor_env.h"

#include <cmath>
#include <limits>

#include "correlation/tensor/records.h"
#include "runtime/runtime.h"

namespace kelvane::tensor_test {

int64_t Env::size(const std::string& idx) const {
  int64_t n = 1;
  for (char c : idx) n *= ext_.at(c);
  return n;
}

Record& Env::rec(const std::string& name, const std::string& idx, bool distributed, int fill) {
  // Callers hold references and Factor pointers into recs_; they stay valid for the first 32
  // records, after which push_back reallocates.
  if (recs_.capacity() == 0) recs_.reserve(32);
  Record r{name, idx, distributed, std::vector<double>(size(idx))};
  // Seed and name alone fix the sequence, so all nodes generate the same array without
  // communication, whatever the order of the calls.
  uint64_t s = seed_ * 6364136223846793005ULL + 1442695040888963407ULL;
  for (char c : name) s = s * 31 + static_cast<unsigned char>(c);
  for (double& x : r.v) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    x = fill == 1 ? 0.0
        : fill == 2 ? std::numeric_limits<double>::quiet_NaN()
                    : static_cast<double>(s >> 11) * (1.0 / 9007199254740992.0) - 0.5;
  }
  const int32_t P = run_state.nodes, k = run_state.node;
  // The last letter is cut into slices dealt out in turn: with P = 2 and d = 5, node 1 writes
  // slices 1 and 3 at its local positions 0 and 1.
  if (distributed) {
    const int32_t d = ext_.at(idx.back());
    const int64_t S = static_cast<int64_t>(r.v.size()) / d;
    ten_size_record(name.c_str(), static_cast<int32_t>(S), 1, 1, d, 1);
    for (int32_t i = k; i < d; i += P)
      rec_write(name.c_str(), 8 * (i / P) * S, r.v.data() + i * S, 8 * S);
  } else {
    ten_size_record(name.c_str(), static_cast<int32_t>(r.v.size()), 1, 0, 0, 1);
    if (run_state.master) rec_write(name.c_str(), 0, r.v.data(), 8 * static_cast<int64_t>(r.v.size()));
  }
  recs_.push_back(std::move(r));
  return recs_.back();
}

Record& Env::get(const std::string& name) {
  for (Record& r : recs_)
    if (r.name == name) return r;
  std::abort();
}

std::vector<double> Env::read(const std::string& name) {
  const Record& r = get(name);
  std::vector<double> v(r.v.size(), 0.0);
  const int32_t P = run_state.nodes;
  if (r.distributed) {
    const int32_t d = ext_.at(r.idx.back());
    const int64_t S = static_cast<int64_t>(v.size()) / d;
    for (int32_t i = 0; i < d; ++i) {
      if (i % P == run_state.node) rec_read(name.c_str(), 8 * (i / P) * S, v.data() + i * S, 8 * S);
      // Each node must call read, since all of them take part in the transfer of every slice from
      // its owner i % P.
      if (P > 1) msg_transfer(v.data() + i * S, static_cast<int32_t>(S), 2, i % P, 'b');
    }
  } else {
    if (run_state.master) rec_read(name.c_str(), 0, v.data(), 8 * static_cast<int64_t>(v.size()));
    if (P > 1) msg_transfer(v.data(), static_cast<int32_t>(v.size()), 2, 0, 'b');
  }
  return v;
}

std::vector<double> Env::sum(const std::string& out, const std::vector<Term>& terms) const {
  // Every letter of the output and of the factors.
  std::string letters = out;
  for (const Term& t : terms)
    for (const Factor& f : t.f)
      for (char c : f.idx)
        if (letters.find(c) == std::string::npos) letters += c;
  std::vector<double> result(size(out), 0.0);
  std::map<char, int32_t> at;
  for (char c : letters) at[c] = 0;
  auto offset = [&](const std::string& idx) {
    int64_t o = 0, stride = 1;
    for (char c : idx) {
      o += at[c] * stride;
      stride *= ext_.at(c);
    }
    return o;
  };
  while (true) {
    double value = 0.0;
    // All letters run for all terms, so a term lacking a summed letter is added once per value of
    // that letter.
    for (const Term& t : terms) {
      double p = t.coef;
      for (const Factor& f : t.f) p *= f.r->v[offset(f.idx)];
      value += p;
    }
    result[offset(out)] += value;
    // Counts like an odometer, first letter fastest; a carry out of the last letter ends the loop.
    size_t q = 0;
    for (; q < letters.size(); ++q) {
      if (++at[letters[q]] < ext_.at(letters[q])) break;
      at[letters[q]] = 0;
    }
    if (q == letters.size()) break;
  }
  return result;
}

double Env::error(const std::vector<double>& got, const std::vector<double>& want) {
  if (got.size() != want.size()) return 1e300;
  double scale = 0.0, worst = 0.0;
  for (double w : want) scale = std::fmax(scale, std::fabs(w));
  for (size_t n = 0; n < got.size(); ++n) {
    const double d = std::fabs(got[n] - want[n]);
    // The negated test also catches NaN, which d > worst would let pass.
    if (!(d <= worst)) worst = std::isnan(d) ? 1e300 : d;
  }
  return scale > 0.0 ? worst / scale : worst;
}

std::vector<double> lin(double a, const std::vector<double>& x, double b,
                        const std::vector<double>& y) {
  std::vector<double> r(x.size());
  for (size_t n = 0; n < x.size(); ++n) r[n] = a * x[n] + (y.empty() ? 0.0 : b * y[n]);
  return r;
}

}  // namespace kelvane::tensor_test
