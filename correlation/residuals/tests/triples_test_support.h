// The perturbative triples of CCSD(T) in the tests: from converged CCSD
// amplitudes ("ci.Tvo", and "ci.Tvvoo" holding tau = t2 + t1 t1) the doubles
// t2 go to "ci.Avvoo", and the triples with singles write their energy
// parts and derivative records ("ci.Pvvoo", "ci.Pvvvo", "ci.Pvooo",
// "ci.Yvo", "ci.Yvvoo", "ci.do", "ci.dv"), declared here.
#pragma once

#include "correlation/residuals/tests/residual_test_support.h"
#include "correlation/residuals/triples.h"
#include "correlation/tensor/kernels/kernels.h"

namespace kelvane::residual_test {

// Returns E_D + E_T1; *doubles_part receives E_D when given.
inline double ccsd_triples(const Sizes& s, double* doubles_part = nullptr) {
  put("ci.Avvoo", get("ci.Tvvoo", s.vvoo()));
  ten_product_vvoo_ai_bj("ci.Avvoo", "ci.Tvo", "ci.Tvo", -0.5, 1.0, s.No, s.Nv, 1);
  for (const char* name : {"ci.Pvvoo", "ci.Yvvoo"}) ten_size_record(name, s.Nv, s.Nv, s.No, s.No, 1);
  ten_size_record("ci.Pvvvo", s.Nv, s.Nv, s.Nv, s.No, 1);
  ten_size_record("ci.Pvooo", s.Nv, s.No, s.No, s.No, 1);
  ten_size_record("ci.Yvo", s.Nv, s.No, 0, 0, 1);
  ten_size_record("ci.do", s.No, 1, 0, 0, 1);
  ten_size_record("ci.dv", s.Nv, 1, 0, 0, 1);
  double ED = 0, ET1 = 0;
  cc_triples_closed_singles("ci.Rvvoo", "ci.Rvvvo", "ci.Rvooo", "ci.Tvo", "ci.Avvoo", "ci.eo", "ci.ev", "ci.Pvvoo",
                            "ci.Pvvvo", "ci.Pvooo", "ci.Yvo", "ci.Yvvoo", "ci.do", "ci.dv", &ED, &ET1, s.No, s.Nv);
  if (doubles_part != nullptr) *doubles_part = ED;
  return ED + ET1;
}

}  // namespace kelvane::residual_test
