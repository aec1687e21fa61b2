// The probe's tensor family: every contraction kernel and the record
// algebra on the same records, with one, two and three nodes (outer indices
// 1, 2 and 3 among them, so that some nodes own nothing); the printers'
// lines are compared as driver lines.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "correlation/residuals/densities.h"
#include "correlation/residuals/residuals.h"
#include "correlation/residuals/triples.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/domains.h"
#include "correlation/tensor/doubles_cg.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/printing.h"
#include "correlation/tensor/rotation.h"
#include "correlation/tensor/tests/tensor_env.h"
#include "correlation/ri_amplitude_integrals.h"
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


// The builders and tools of the orbital-optimised, two-space and local
// methods on random records (No = 3, Nv = 4; outer NV = 6): CC0D, CC02, the
// three two-space builders, the domains and the mask, the doubles
// conjugate gradients (a well-conditioned problem) and the fitted products.
void run_local() {
  fresh_store();
  const int32_t No = 3, Nv = 4, NV = 6, M = 5;
  Env e({{'i', No}, {'j', No}, {'k', No}, {'l', No}, {'a', Nv}, {'b', Nv}, {'c', Nv}, {'d', Nv}, {'A', NV},
         {'B', NV}, {'m', M}, {'p', M * (M + 1) / 2}, {'n', 1 + No + Nv + 1}, {'z', 1}});
  for (const char* r : {"ci.eo"}) e.rec(r, "i", false);
  for (const char* r : {"ci.ev"}) e.rec(r, "a", false);
  for (const char* r : {"ci.Fvo", "ci.Gvo", "ci.Qvo"}) e.rec(r, "ai", false);
  for (const char* r : {"ci.Foo", "ci.Qoo"}) e.rec(r, "ij", false);
  for (const char* r : {"ci.Fvv", "ci.Qvv"}) e.rec(r, "ab", false);
  e.rec("ci.FVV", "AB", false);
  for (const char* r : {"ci.Roooo", "ci.Qoooo"}) e.rec(r, "ijkl");
  e.rec("ci.Rvooo", "ajkl");
  for (const char* r : {"ci.Rvvoo", "ci.Rvovo", "ci.Tvvoo", "ci.Zvvoo", "ci.Gvvoo", "ci.Qvvoo"}) e.rec(r, "abij");
  e.rec("ci.Rvvvo", "abci");
  e.rec("ci.Rvvvv", "abcd");
  for (const char* r : {"ci.RVVOO", "ci.TVVOO", "ci.ZVVOO", "ci.GVVOO"}) e.rec(r, "ABij");
  auto out = [&](const std::string& tag, std::initializer_list<const char*> names) {
    for (const char* n : names) emit("local." + tag + "." + n, e.read(n), kSumTolerance);
  };
  cc_residual_cc0d("ci.Foo", "ci.Fvv", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                   "ci.Rvvvv", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", No, Nv);
  out("cc0d", {"ci.Gvo", "ci.Gvvoo"});
  cc_residual_cc02("ci.eo", "ci.ev", "ci.Fvo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvvvo", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo",
                   No, Nv);
  out("cc02", {"ci.Gvo", "ci.Gvvoo"});
  cc_residual_ccd_two_virtual_spaces("ci.Foo", "ci.FVV", "ci.RVVOO", "ci.TVVOO", "ci.GVVOO", "ci.Roooo", "ci.Rvvoo",
                                     "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qoooo",
                                     "ci.Qvvoo", No, Nv, NV);
  out("two_virtual_spaces", {"ci.Tvvoo", "ci.GVVOO"});
  cc_residual_ccd_two_spaces("ci.Foo", "ci.FVV", "ci.RVVOO", "ci.TVVOO", "ci.GVVOO", "ci.Roooo", "ci.Rvvoo",
                             "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qoooo", "ci.Qvvoo",
                             No, NV, No, Nv);
  out("two_spaces", {"ci.GVVOO"});
  cc_residual_ccd_response_two_spaces("ci.Foo", "ci.FVV", "ci.RVVOO", "ci.TVVOO", "ci.ZVVOO", "ci.GVVOO", "ci.Roooo",
                                      "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Zvvoo", "ci.Gvvoo", "ci.Qoo",
                                      "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", No, NV, No, Nv);
  out("response_two_spaces", {"ci.Zvvoo", "ci.GVVOO"});

  // Domains: the diagonal, a threshold between the estimates, the mask.
  rec_allocate("ci.Kvo", 4 * int64_t{No} * (Nv + 1));
  rec_allocate("ci.Kvoo", 4 * int64_t{No} * No * (Nv + 1));
  ten_extract_pair_diagonal("ci.Tvvoo", "ci.Qvo", No, Nv);
  const std::vector<double> levels = held_by_master({0.25, 0.5, 0.8});
  const std::vector<double> occ = held_by_master({-1.0, -0.8, -0.6}), virt = held_by_master({0.2, 0.4, 0.7, 1.1});
  if (run_state.master) {
    rec_write("ci.eo", 0, occ.data(), 8 * No);
    rec_write("ci.ev", 0, virt.data(), 8 * Nv);
  }
  ten_select_orbital_domains("ci.Qvo", "ci.eo", "ci.ev", "ci.Kvo", No, Nv, 0.02);
  ten_build_pair_domains("ci.Kvoo", "ci.Kvo", No, Nv);
  ten_mask_pair_domains("ci.Tvvoo", "ci.Kvoo", No, Nv);
  out("domains", {"ci.Qvo", "ci.Tvvoo"});

  // Conjugate gradients: symmetric Fock blocks with small couplings.
  std::vector<double> foo(No * No, 0.0), fvv(Nv * Nv, 0.0);
  for (int32_t i = 0; i < No; ++i)
    for (int32_t k = 0; k < No; ++k) foo[i + No * k] = i == k ? occ[i] : 0.03 * levels[(i + k) % 3];
  for (int32_t a = 0; a < Nv; ++a)
    for (int32_t c = 0; c < Nv; ++c) fvv[a + Nv * c] = a == c ? virt[a] : -0.04 * levels[(a + c) % 3];
  if (run_state.master) {
    rec_write("ci.Foo", 0, foo.data(), 8 * No * No);
    rec_write("ci.Fvv", 0, fvv.data(), 8 * Nv * Nv);
  }
  ten_symmetrize_vvoo_baji("ci.Rvvoo", No, Nv, 0);
  ten_solve_doubles_cg("ci.Foo", "ci.Fvv", "ci.eo", "ci.ev", "ci.Rvvoo", "ci.Zvvoo", No, Nv, 1e-10);
  emit("local.cg.ci.Zvvoo", e.read("ci.Zvvoo"), 1e-10);

  // Fitted products: (M x Nv) and (M x No) slices, the metric in place.
  e.rec("f.Rmvo", "maj");
  e.rec("f.Rmoo", "mkj");
  e.rec("f.Rmvv", "mac");
  e.rec("f.metric", "p", false);
  e.rec("f.Rvvoo", "abji");
  e.rec("f.Rvovo", "abji");
  e.rec("f.Rvvvv", "abcd");
  ten_apply_fit_metric("f.Rmvo", "f.Rmvo", "f.metric", M, Nv, No);
  ten_ri_product_slices_same("f.Rvvoo", "f.Rmvo", M, No, Nv);
  ten_ri_product_pairs_vovo("f.Rvovo", "f.Rmvv", "f.Rmoo", M, No, Nv);
  ten_ri_product_slices_same("f.Rvvvv", "f.Rmvv", M, Nv, Nv);
  out("ri", {"f.Rmvo", "f.Rvvoo", "f.Rvovo", "f.Rvvvv"});

  // The orbital rotation by exp(K) with core blocks (Nc = 1, a = 9).
  e.rec("cc.Bno", "nn", false);
  e.rec("cc.Cno", "nn", false, 1);
  e.rec("cc.Toc", "iz", false);
  e.rec("cc.Tvc", "az", false);
  e.rec("cc.Tvo", "ai", false);
  ten_rotate_orbitals_exp("cc.Cno", "cc.Bno", "cc.Toc", "cc.Tvc", "cc.Tvo", 1 + No + Nv + 1, 1, No, Nv);
  out("rotation", {"cc.Cno"});
}

// The kernels whose Z slices their owners form on several nodes (the rings
// over X(a,c,i,k) and X(c,a,k,i), those with Y the product of the singles
// T, the hole-hole ladder, the vooo rings and the oooo products), with 1,
// 2, 3 and 5 outer indices, so that on two and three nodes the ownership is uneven and some nodes own no slice j, and
// per-spin shapes with a single j: every element the same bits on every
// node count.
void run_owner_formed() {
  for (int32_t No : {1, 2, 3, 5}) {
    const std::string tag = "owned.No" + std::to_string(No) + ".";
    const int32_t Nv = 7;
    const auto closed = [&](const std::string& what, auto call, const char* out = "Z") {
      fresh_store();
      Env e({{'i', No}, {'j', No}, {'k', No}, {'l', No}, {'a', Nv}, {'b', Nv}, {'c', Nv}}, 11);
      e.rec("X", "acik");
      e.rec("Y", "cbkj");
      e.rec("Z", "abij");
      e.rec("O", "ijkl");
      e.rec("A", "alik");
      e.rec("B", "bkjl");
      e.rec("T", "ck", false);
      call();
      emit(tag + what, e.read(out), 0.0);
    };
    closed("ring", [&] { ten_contract_vvvooo_acik_cbkj("Z", "X", "Y", 0.7, 0.4, No, Nv, -1, 2, -2); });
    closed("ring_pair", [&] { ten_contract_vvvooo_acik_cbkj_pair("Z", "X", "Y", -0.6, 0.4, No, Nv, 2); });
    closed("ring_singles", [&] { ten_contract_vvvooo_acik_ck_bj("Z", "X", "T", 0.7, 0.4, No, Nv, -1, 2, -2); });
    closed("ring_singles_pair", [&] { ten_contract_vvvooo_acik_ck_bj_pair("Z", "X", "T", -0.6, 0.4, No, Nv, 2); });
    closed("caki", [&] { ten_contract_vvvooo_caki_cbkj("Z", "X", "Y", 0.8, -0.5, No, Nv, -1, 1, 2); });
    closed("ladder", [&] { ten_contract_vvoooo_ijkl_abkl("Z", "O", "Y", No, Nv); });
    closed("oooo", [&] { ten_contract_vvoooo_abkl_abij("O", "Y", "Z", 0.6, 0.3, No, Nv, -2); }, "O");
    for (const auto& [xm, ym] : {std::pair{1, 1}, std::pair{-1, 1}, std::pair{1, -1}})
      closed("vooo_ring" + std::to_string(xm) + std::to_string(ym),
             [&] { ten_contract_vvoooo_alik_bkjl("Z", "A", "B", -0.9, No, Nv, xm, ym, -1); });
  }
  // Per-spin shapes: n_j = 1 (only the master owns a Z slice), n_i and n_k
  // of other sizes.
  for (int32_t n_j : {1, 4}) {
    const std::string tag = "owned.open.nj" + std::to_string(n_j) + ".";
    const int32_t n_i = 3, n_k = 2, n_a = 5, n_b = 4, n_c = 6;
    fresh_store();
    Env e({{'i', n_i}, {'j', n_j}, {'k', n_k}, {'a', n_a}, {'b', n_b}, {'c', n_c}}, 13);
    e.rec("X", "acik");
    e.rec("W", "caki");
    e.rec("Y", "bckj");
    e.rec("Z", "baij");
    ten_contract_vvvooo_acik_cbkj_open("Z", "X", "Y", 1.3, 0.4, n_i, n_j, n_k, n_a, n_b, n_c, 1, -1, -1);
    emit(tag + "ring", e.read("Z"), 0.0);
    ten_contract_vvvooo_caki_cbkj_open("Z", "W", "Y", 1.1, 0.6, n_i, n_j, n_k, n_a, n_b, n_c, 1, -1, -1);
    emit(tag + "caki", e.read("Z"), 0.0);
    fresh_store();
    Env h({{'i', n_i}, {'j', n_j}, {'k', n_i}, {'l', n_j}, {'a', n_a}, {'b', n_b}}, 17);
    h.rec("O", "ijkl");
    h.rec("Y", "abkl");
    h.rec("Z", "abij");
    ten_contract_vvoooo_ijkl_abkl_open("Z", "O", "Y", 0.9, n_i, n_j, n_a, n_b);
    emit(tag + "ladder", h.read("Z"), 0.0);
    fresh_store();
    Env r({{'i', n_i}, {'j', n_j}, {'k', n_k}, {'l', n_k}, {'a', n_a}, {'b', n_b}}, 19);
    r.rec("X", "alik");
    r.rec("Y", "bkjl");
    r.rec("Z", "abij");
    ten_contract_vvoooo_alik_bkjl_open("Z", "X", "Y", 0.8, n_i, n_j, n_k, n_a, n_b);
    emit(tag + "vooo_ring", r.read("Z"), 0.0);
  }
}

// The closed-shell triples with derivatives, with and without singles: the
// sweep that takes several k of a pair at once (on each node its own k)
// against the one that takes one triple at a time, every output bit for
// bit (the count of elements that differ, 0), and its results.
void run_triples() {
  for (int32_t No : {1, 2, 3, 5}) {
    const int32_t Nv = 7;
    for (bool singles : {false, true}) {
      const std::string tag = "triples.No" + std::to_string(No) + (singles ? ".singles." : ".");
      fresh_store();
      Env e({{'i', No}, {'j', No}, {'k', No}, {'a', Nv}, {'b', Nv}, {'c', Nv}}, 23);
      e.rec("T", "abij");
      e.rec("Rvvvo", "abcj");
      e.rec("Rvooo", "aijk");
      e.rec("Rvvoo", "abij");
      e.rec("t", "ai", false);
      e.rec("eo", "i", false);
      e.rec("ev", "a", false);
      for (const char* name : {"G", "Pvvoo"}) e.rec(name, "abij", true, 1);
      e.rec("Pvvvo", "abcj", true, 1);
      e.rec("Pvooo", "aijk", true, 1);
      e.rec("Y1", "ai", false, 1);
      e.rec("do", "i", false, 1);
      e.rec("dv", "a", false, 1);
      std::vector<double> eo(No), ev(Nv);
      for (int32_t i = 0; i < No; ++i) eo[i] = -1.0 - 0.1 * i;
      for (int32_t a = 0; a < Nv; ++a) ev[a] = 0.3 + 0.05 * a;
      if (run_state.master) {
        rec_write("eo", 0, eo.data(), 8 * No);
        rec_write("ev", 0, ev.data(), 8 * Nv);
      }
      const char* outputs[] = {"G", "Pvvvo", "Pvooo", "Pvvoo", "Y1", "do", "dv"};
      auto sweep = [&](int32_t which) {
        cc_triples_select_sweep(which);
        double E[2] = {0.0, 0.0};
        if (singles)
          cc_triples_closed_singles("Rvvoo", "Rvvvo", "Rvooo", "t", "T", "eo", "ev", "Pvvoo",
                                    "Pvvvo", "Pvooo", "Y1", "G", "do", "dv", E, E + 1, No, Nv);
        else
          cc_triples_closed("Rvvvo", "Rvooo", "T", "eo", "ev", "Pvvvo", "Pvooo", "G", "do", "dv",
                            E, No, Nv);
        std::vector<double> all(E, E + 2);
        for (const char* name : outputs) {
          if (!singles && (name == outputs[3] || name == outputs[4])) continue;
          const std::vector<double> v = e.read(name);
          all.insert(all.end(), v.begin(), v.end());
        }
        return all;
      };
      const std::vector<double> want = sweep(1), got = sweep(0);
      double differ = 0.0;
      for (size_t q = 0; q < want.size(); ++q)
        if (std::memcmp(&want[q], &got[q], 8) != 0) differ += 1.0;
      // The energies and derivatives are sums of node shares.
      if (run_state.master) {
        emit(tag + "differing", &differ, 1, 0.0);
        emit(tag + "results", got, kSumTolerance);
      }
    }
  }
  cc_triples_select_sweep(0);
}

}  // namespace

void run_tensor() {
  run_triples();
  run_owner_formed();
  run_cases(tensor_test::kernel_cases());
  run_cases(tensor_test::quarter_cases());
  run_cases(tensor_test::ionised_cases());
  for (int32_t No : {1, 2, 3}) run_algebra(No);
  run_excited();
  run_local();
}

}  // namespace kelvane::library_probe
