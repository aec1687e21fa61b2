// The closed-shell amplitude driver: record catalogue, integral
// transformation, the method's iteration, and the release of its records.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/integral_transform.h"
#include "correlation/residuals/triples.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/records.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

struct RecordShape {
  const char* name;
  int32_t a, b, c, d;
};

// Every record of a run, in the order of declaration.  b = -1 marks a
// packed AO-pair index.  Four-virtual classes only with the stored ladder.
std::vector<RecordShape> record_catalogue(int32_t N, int32_t Nc, int32_t No, int32_t Nv, bool stored_ladder) {
  std::vector<RecordShape> r = {
      // Singles records and replicated scratch of the builders.
      {"ci.Tvo", Nv, No, 0, 0}, {"ci.Gvo", Nv, No, 0, 0}, {"ci.Qvo", Nv, No, 0, 0}, {"ci.Qoo", No, No, 0, 0},
      {"ci.Qvv", Nv, Nv, 0, 0},
      // Fock blocks and orbital energies (replicated).
      {"ci.Fnc", N, Nc, 0, 0}, {"ci.Fno", N, No, 0, 0}, {"ci.Fnv", N, Nv, 0, 0}, {"ci.Fcc", Nc, Nc, 0, 0},
      {"ci.Foc", No, Nc, 0, 0}, {"ci.Fvc", Nv, Nc, 0, 0}, {"ci.Foo", No, No, 0, 0}, {"ci.Fvo", Nv, No, 0, 0},
      {"ci.Fvv", Nv, Nv, 0, 0}, {"ci.ec", Nc, 1, 0, 0}, {"ci.eo", No, 1, 0, 0}, {"ci.ev", Nv, 1, 0, 0},
      // Integral classes and their intermediates.
      {"ci.Rnnno", N, -1, N, No}, {"ci.Rnnoo", N, N, No, No}, {"ci.Rnono", N, -1, No, No},
      {"ci.Rnvno", N, -1, Nv, No}, {"ci.Rnooo", N, No, No, No}, {"ci.Rnvoo", N, Nv, No, No},
      {"ci.Rnovo", N, Nv, No, No}, {"ci.Rnvvo", N, Nv, Nv, No}, {"ci.Roooo", No, No, No, No},
      {"ci.Rvooo", Nv, No, No, No}, {"ci.Rvvoo", Nv, Nv, No, No}, {"ci.Rvovo", Nv, Nv, No, No},
      {"ci.Rvvvo", Nv, Nv, Nv, No},
      // Amplitudes, residuals and the builders' scratch.
      {"ci.Tvvoo", Nv, Nv, No, No}, {"ci.Gvvoo", Nv, Nv, No, No},
      {"ci.Qvvoo", Nv, Nv, No, No}, {"ci.Avvoo", Nv, Nv, No, No}, {"ci.Qoooo", No, No, No, No},
      {"ci.Qvooo", Nv, No, No, No}};
  if (stored_ladder) {
    for (const RecordShape& x : {RecordShape{"ci.Rnnnv", N, -1, N, Nv}, RecordShape{"ci.Rnvnv", N, -1, Nv, Nv},
                                 RecordShape{"ci.Rnvvv", N, Nv, Nv, Nv}, RecordShape{"ci.Rvvvv", Nv, Nv, Nv, Nv}})
      r.push_back(x);
  } else {
    r.push_back({"ci.Tnnoo", N, N, No, No});
    r.push_back({"ci.Gnnoo", N, N, No, No});
  }
  return r;
}

// The perturbative triples of converged CCSD amplitudes ("ci.Tvvoo" holds
// t2 + t1 t1); prints their lines and returns their energy.  Their
// derivative records are declared and released here.
double closed_triples(ClosedAmplitudeMethod m, double correlated, int32_t No, int32_t Nv) {
  const RecordShape pieces[] = {{"ci.Pvvoo", Nv, Nv, No, No}, {"ci.Yvvoo", Nv, Nv, No, No},
                                {"ci.Pvvvo", Nv, Nv, Nv, No}, {"ci.Pvooo", Nv, No, No, No},
                                {"ci.Yvo", Nv, No, 0, 0},     {"ci.do", No, 1, 0, 0},
                                {"ci.dv", Nv, 1, 0, 0}};
  for (const RecordShape& x : pieces) ten_size_record(x.name, x.a, x.b, x.c, x.d, 1);
  if (m != ClosedAmplitudeMethod::kCcsdT1) {
    // A = T - t1 t1: the textbook doubles t2.
    const double one = 1.0;
    ten_combine_vvoo_slots("ci.Avvoo", "ci.Tvvoo", &one, 0.0, 0, 0, 1, No, Nv, 0);
    ten_product_vvoo_ai_bj("ci.Avvoo", "ci.Tvo", "ci.Tvo", -0.5, 1.0, No, Nv, 1);
  }
  double E = 0.0;
  if (m == ClosedAmplitudeMethod::kCcsdT) {
    double e32 = 0.0, e31 = 0.0;
    cc_triples_closed_singles("ci.Rvvoo", "ci.Rvvvo", "ci.Rvooo", "ci.Tvo", "ci.Avvoo", "ci.eo", "ci.ev", "ci.Pvvoo",
                              "ci.Pvvvo", "ci.Pvooo", "ci.Yvo", "ci.Yvvoo", "ci.do", "ci.dv", &e32, &e31, No, Nv);
    E = e32 + e31;
    if (run_state.master)
      std::printf(" E(4)32 = %15.10lf\n E(4)31 = %15.10lf\n E(4)3  = %15.10lf\n E      = %15.10lf\n", e32, e31, E,
                  correlated + E);
  } else {
    cc_triples_closed("ci.Rvvvo", "ci.Rvooo", m == ClosedAmplitudeMethod::kCcsdT1 ? "ci.Tvvoo" : "ci.Avvoo",
                      "ci.eo", "ci.ev", "ci.Pvvvo", "ci.Pvooo", "ci.Yvvoo", "ci.do", "ci.dv", &E, No, Nv);
    if (run_state.master) std::printf("\n E(4)3 = %15.10lf\n E     = %15.10lf\n", E, correlated + E);
  }
  if (run_state.master) std::fflush(stdout);
  for (int32_t k = static_cast<int32_t>(std::size(pieces)) - 1; k >= 0; --k) rec_free(pieces[k].name);
  return E;
}

}  // namespace

bool cc_closed_method_from_name(const char* theory, ClosedAmplitudeMethod* method) {
  static const struct {
    const char* name;
    ClosedAmplitudeMethod method;
  } kNames[] = {{"CID", ClosedAmplitudeMethod::kCid},
                {"CCD", ClosedAmplitudeMethod::kCcd},
                {"CISD", ClosedAmplitudeMethod::kCisd},
                {"CC2", ClosedAmplitudeMethod::kCc2},
                {"CCSD", ClosedAmplitudeMethod::kCcsd},
                {"CCSD4T", ClosedAmplitudeMethod::kCcsdT},
                {"CCSD4T#1", ClosedAmplitudeMethod::kCcsdT1},
                {"CCSD4T#2", ClosedAmplitudeMethod::kCcsdBT}};
  for (const auto& n : kNames)
    if (std::strcmp(theory, n.name) == 0) {
      if (method != nullptr) *method = n.method;
      return true;
    }
  return false;
}

AmplitudeIterationResult cc_closed_shell_energy(ClosedAmplitudeMethod method, const char* list, const char* fock,
                                                const char* C, int32_t N, int32_t Nc, int32_t v4,
                                                const AmplitudeIterationSettings& s) {
  const bool stored_ladder = v4 != 0;
  const std::vector<RecordShape> records = record_catalogue(N, Nc, s.No, s.Nv, stored_ladder);
  for (const RecordShape& x : records) {
    // Fock blocks and orbital energies are plain arrays on every node.
    if (x.name[3] == 'F' || x.name[3] == 'e') rec_allocate(x.name, 8 * int64_t{x.a} * x.b);
    else ten_size_record(x.name, x.a, x.b, x.c, x.d, 1);
  }
  ten_transform_integrals(list, fock, C, ClosedTransformNames{}, N, Nc, s.No, s.Nv, 1, stored_ladder ? 4 : 3, 1);
  const bool triples = method == ClosedAmplitudeMethod::kCcsdT || method == ClosedAmplitudeMethod::kCcsdT1 ||
                       method == ClosedAmplitudeMethod::kCcsdBT;
  AmplitudeIterationResult r = cc_iterate_closed(triples ? ClosedAmplitudeMethod::kCcsd : method,
                                                 stored_ladder ? "ci.Rvvvv" : nullptr, list, C, N, Nc,
                                                 stored_ladder ? 0 : 1, s);
  if (triples) {
    r.triples = closed_triples(method, r.total, s.No, s.Nv);
    msg_transfer(&r.triples, 1, 2, 0, 'b');
    r.total += r.triples;
  }
  for (auto it = records.rbegin(); it != records.rend(); ++it) rec_free(it->name);
  return r;
}

}  // namespace kelvane
