// The probe's tensor family: every contraction kernel and the record
// algebra on the same records, with one, two and three nodes (outer indices
// 1, 2 and 3 among them, so that some nodes own nothing); the printers'
// lines are compared as driver lines.
#include <cstdio>
#include <string>
#include <vector>

#include "correlation/tensor/algebra.h"
#include "correlation/tensor/printing.h"
#include "correlation/tensor/tests/tensor_env.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

using tensor_test::Env;

// A fresh in-memory store for every case (the cases declare their records).
void fresh_store() { rec_open_store("", -64); }

void run_algebra(int32_t No) {
  const std::string tag = "tensor.No" + std::to_string(No) + ".";
  fresh_store();
  Env e({{'i', No}, {'j', No}, {'a', 4}, {'b', 4}, {'I', No}, {'J', No}, {'A', 5}, {'B', 3}});
  e.rec("T", "abji");
  e.rec("S", "abji");
  e.rec("X", "ABIJ");
  e.rec("Z", "BAJI");
  e.rec("eo", "i", false);
  e.rec("ev", "a", false);
  e.rec("Q", "abji");
  e.rec("do", "i", false);
  e.rec("dv", "a", false);
  e.rec("W", "aji");
  e.rec("Zv", "ab", false);
  e.rec("P", "abji");
  ten_symmetrize_vvoo_baji("T", No, 4, 0);
  emit(tag + "symmetrize", e.read("T"), 0.0);
  ten_antisymmetrize_vvoo_baji_open("S", No, 4);
  emit(tag + "antisymmetrize", e.read("S"), 0.0);
  ten_transpose_vvoo_baji_open("Z", "X", 0.5, 2.0, No, No, 5, 3);
  emit(tag + "transpose", e.read("Z"), 0.0);
  // The coefficients are the master's; other nodes pass others.
  const std::vector<double> coef = held_by_master({0.3, -1.1});
  ten_combine_vvoo_slots("Q", "T", coef.data(), 0.0, 0, 0, 1, No, 4, 1);
  emit(tag + "combine", e.read("Q"), 0.0);
  double out[3] = {7.0, 7.0, 7.0};
  ten_dot_vvoo_slots("T", "S", out, 0, 0, -1, No, 4);
  ten_dot_vvoo_slots("T", "S", out + 1, 0, 0, 1, No, 4);
  ten_dot_voo_slots("W", "W", out + 2, 0, 0, 1, No, 4);
  if (run_state.master) emit(tag + "overlaps", out, 3, kSumTolerance);
  ten_apply_denominator_vvoo("Q", "T", "eo", "ev", 1.0, -1.0, No, 4, -1);
  emit(tag + "denominator", e.read("Q"), 0.0);
  ten_add_doubles_diagonal_density("Q", "T", "do", "dv", 1.0, 1.0, No, 4);
  emit(tag + "density.o", e.read("do"), kSumTolerance);
  emit(tag + "density.v", e.read("dv"), kSumTolerance);
  ten_trace_vvoo_abii("T", "Zv", 1.0, 0.5, No, 4, -1);
  emit(tag + "trace", e.read("Zv"), kSumTolerance);
  // The largest amplitudes (of a record without pairs of equal magnitude,
  // whose order could differ) and the histogram, gathered from every node.
  ten_print_largest_doubles("P", 0, No, 4, 32, 0.1);
  ten_print_amplitude_histogram("T", 0, No, 4);
}

// Every case of a table; each run also checks itself against the index-loop sum.
void run_cases(const std::vector<tensor_test::KernelCase>& cases) {
  for (const auto& c : cases) {
    fresh_store();
    const tensor_test::Outcome o = c.run();
    emit(std::string("tensor.") + c.name, o.got, kSumTolerance);
    const double err = Env::error(o.got, o.want);
    if (run_state.master && !(err < 1e-12)) {
      std::printf(" tensor case %s is off by %.3g\n", c.name, err);
      run_fatal_stop();
    }
  }
}

}  // namespace

void run_tensor() {
  run_cases(tensor_test::kernel_cases());
  run_cases(tensor_test::quarter_cases());
  run_cases(tensor_test::ionised_cases());
  for (int32_t No : {1, 2, 3}) run_algebra(No);
}

}  // namespace kelvane::library_probe
