// Records for the tensor tests: named records filled with pseudo-random
// numbers and a generic index-loop contraction to check the kernels with.
// Used by the unit tests (one node) and the library probe (several nodes).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kelvane::tensor_test {

// Extent of every index letter.
using Extents = std::map<char, int32_t>;

struct Record {
  std::string name;
  std::string idx;  // letters of the storage positions, first fastest
  bool distributed = true;
  std::vector<double> v;  // the whole record, as every node sees it
};

// One factor: a record read with the letters of its storage positions.
struct Factor {
  const Record* r;
  std::string idx;
};
struct Term {
  double coef;
  std::vector<Factor> f;
};

class Env {
 public:
  explicit Env(Extents ext, uint64_t seed = 1) : ext_(std::move(ext)), seed_(seed) {}
  // Declares and writes a record; fill 0 random, 1 zeros, 2 NaN.
  Record& rec(const std::string& name, const std::string& idx, bool distributed = true,
              int fill = 0);
  Record& get(const std::string& name);
  Factor f(const std::string& name, const std::string& idx) { return {&get(name), idx}; }
  // The record as now stored, gathered on every node.
  std::vector<double> read(const std::string& name);
  // Sum over terms of products, for every element of an array with the
  // letters `out` (first fastest); letters absent from out are summed.
  std::vector<double> sum(const std::string& out, const std::vector<Term>& terms) const;
  // Largest |got - want| relative to the largest |want| (or absolute when
  // want is all zeros).
  static double error(const std::vector<double>& got, const std::vector<double>& want);
  const Extents& ext() const { return ext_; }
  int64_t size(const std::string& idx) const;

 private:
  Extents ext_;
  uint64_t seed_;
  std::vector<Record> recs_;  // stable storage: reserve
};

// a * x + b * y, element by element.
std::vector<double> lin(double a, const std::vector<double>& x, double b = 0.0,
                        const std::vector<double>& y = {});

// One checked kernel call: runs it on a fresh Env and returns the result
// record(s) with the reference values.
struct Outcome {
  std::vector<double> got, want;
};
struct KernelCase {
  const char* name;
  Outcome (*run)();
};
const std::vector<KernelCase>& kernel_cases();
// One closed-shell ring (Z code, X and Y pre-operations) and one per-spin
// ring (X, Y and Z storage codes) against the index-loop sum.
Outcome ring_closed_case(int32_t z_code, int32_t x_pre, int32_t y_pre, double beta);
// ten_contract_vvvooo_acik_cbkj_both with the pre-operations (x_pre, y_pre).
Outcome ring_both_case(int32_t x_pre, int32_t y_pre, double beta);
Outcome ring_open_case(int32_t x_code, int32_t y_code, int32_t z_code, double beta);
// The quarter-transformation kernels (forward, backward, gradients, packing).
const std::vector<KernelCase>& quarter_cases();
// The kernels of the three-index amplitude methods and the ionised states.
const std::vector<KernelCase>& ionised_cases();

}  // namespace kelvane::tensor_test
