// The probe's tensor family: every contraction kernel and the record
// algebra on the same records, with one, two and three nodes (outer indices
// 1, 2 and 3 among them, so that some nodes own nothing); the printers'
// lines are compared as driver lines.
#include <cstdio>
#include <string>
#include <vector>

#include "correlation/residuals/densities.h"
#include "correlation/residuals/residuals.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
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

// The excited-state and ionised-state builders and the CIS products on
// random records (No = 3, Nv = 4).
void run_excited() {
  fresh_store();
  const int32_t No = 3, Nv = 4;
  Env e({{'i', No}, {'j', No}, {'k', No}, {'l', No}, {'a', Nv}, {'b', Nv}, {'c', Nv}, {'d', Nv}, {'n', 3}});
  for (const char* r : {"ci.eo", "ci.Xo", "ci.Go", "ci.Qo"}) e.rec(r, "i", false);
  for (const char* r : {"ci.ev", "ci.Qv"}) e.rec(r, "a", false);
  for (const char* r : {"ci.Fvo", "ci.Tvo", "ci.Uvo", "ci.Vvo", "ci.Gvo", "ci.Qvo", "ci.Yvo", "cis.Evo"})
    e.rec(r, "ai", false);
  for (const char* r : {"cis.TK", "cis.GK"}) e.rec(r, "ain", false);
  e.rec("ci.Qoo", "ij", false);
  e.rec("ci.Qvv", "ab", false);
  for (const char* r : {"ci.Roooo", "ci.Qoooo"}) e.rec(r, "ijkl");
  for (const char* r : {"ci.Rvooo", "ci.Qvooo"}) e.rec(r, "ajkl");
  for (const char* r : {"ci.Rvvoo", "ci.Rvovo", "ci.Tvvoo", "ci.Uvvoo", "ci.Vvvoo", "ci.Gvvoo", "ci.Qvvoo",
                        "ci.Avvoo", "ci.Yvvoo", "d.vvoo", "d.vovo", "d.vvoo2"})
    e.rec(r, "abij");
  for (const char* r : {"ci.Rvvvo", "d.vvvo"}) e.rec(r, "abci");
  for (const char* r : {"ci.Rvvvv", "d.vvvv"}) e.rec(r, "abcd");
  for (const char* r : {"ci.Xvoo", "ci.Gvoo"}) e.rec(r, "aji");
  e.rec("d.oo", "ij", false);
  e.rec("d.vo", "ai", false);
  e.rec("d.vv", "ab", false);
  e.rec("d.oooo", "ijkl");
  e.rec("d.vooo", "ajkl");
  const char* const R[] = {"ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo"};
  auto out = [&](const std::string& tag, std::initializer_list<const char*> names) {
    for (const char* n : names) emit("excited." + tag + "." + n, e.read(n), kSumTolerance);
  };
  cc_residual_ccsdsd_right(R[0], R[1], R[2], R[3], R[4], R[5], R[6], R[7], "ci.Rvvvv", "ci.Tvo", "ci.Tvvoo",
                           "ci.Uvo", "ci.Uvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qoooo",
                           "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo", No, Nv);
  out("right", {"ci.Gvo", "ci.Gvvoo"});
  cc_residual_ccsdsd_left(R[0], R[1], R[2], R[3], R[4], R[5], R[6], R[7], "ci.Rvvvv", "ci.Tvo", "ci.Tvvoo",
                          "ci.Vvo", "ci.Vvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qoooo",
                          "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo", No, Nv);
  out("left", {"ci.Gvo", "ci.Gvvoo"});
  cc_residual_ccsdsd_guess("ci.Fvo", "ci.Rvooo", "ci.Rvvvo", "ci.Uvo", "ci.Gvvoo", No, Nv);
  out("guess", {"ci.Gvvoo"});
  cc_response_rhs_ccsdsd("ci.Fvo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvvvo", "ci.Yvo", "ci.Yvvoo", "ci.Tvo", "ci.Uvo",
                         "ci.Uvvoo", "ci.Vvo", "ci.Vvvoo", "r.oooo", "r.vooo", "r.vvoo", "r.oo", "r.vo", "r.vv", No,
                         Nv);
  out("source", {"ci.Yvo", "ci.Yvvoo"});
  cc_density_ccsdsd("d.oo", "d.vo", "d.vv", "d.oooo", "d.vooo", "d.vvoo", "d.vovo", "d.vvvo", "d.vvvv", "ci.Tvo",
                    "ci.Tvvoo", "ci.Uvo", "ci.Uvvoo", "ci.Vvo", "ci.Vvvoo", "r.A", "r.oooo", "r.vooo", "r.vvoo",
                    "r.oo", "r.vo", "r.vv", No, Nv);
  out("density", {"d.oo", "d.vo", "d.vv", "d.oooo", "d.vooo", "d.vvoo", "d.vovo", "d.vvvo", "d.vvvv"});
  cc_residual_cisdi(R[0], R[1], R[2], R[3], R[4], R[5], R[6], "ci.Xo", "ci.Xvoo", "ci.Go", "ci.Gvoo", No, Nv);
  out("cisdi", {"ci.Go", "ci.Gvoo"});
  cc_residual_ccsdi(R[0], R[1], R[2], R[3], R[4], R[5], R[6], R[7], "ci.Tvo", "ci.Tvvoo", "ci.Xo", "ci.Xvoo",
                    "ci.Go", "ci.Gvoo", "ci.Avvoo", "ci.Qo", "ci.Qv", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qvvoo", No,
                    Nv);
  out("ccsdi", {"ci.Go", "ci.Gvoo"});
  cc_density_cisdi("ci.Xo", "ci.Xvoo", "d.oo", "d.vo", "d.vv", "d.oooo", "d.vvoo", "d.vvoo2", No, Nv);
  out("ionised_density", {"d.oo", "d.vo", "d.vv", "d.oooo", "d.vvoo", "d.vvoo2"});
  ten_cis_diagonal("ci.Rvvoo", "ci.Rvovo", "ci.eo", "ci.ev", "cis.Evo", No, Nv);
  ten_cis_sigma_vectors("ci.Rvvoo", "ci.Rvovo", "ci.eo", "ci.ev", "cis.TK", "cis.GK", 1, 2, No, Nv);
  out("cis", {"cis.Evo", "cis.GK"});
}

}  // namespace

void run_tensor() {
  run_cases(tensor_test::kernel_cases());
  run_cases(tensor_test::quarter_cases());
  run_cases(tensor_test::ionised_cases());
  for (int32_t No : {1, 2, 3}) run_algebra(No);
  run_excited();
}

}  // namespace kelvane::library_probe
