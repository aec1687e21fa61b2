// The closed-shell amplitude driver: record catalogue, integral
// transformation, the method's iteration, and the release of its records.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/integral_transform.h"
#include "correlation/residuals/densities.h"
#include "correlation/residuals/relaxation.h"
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

// The records of the perturbative triples: their derivative pieces, the
// diagonal densities and the right-hand side of the response.
std::vector<RecordShape> triples_records(int32_t No, int32_t Nv) {
  return {{"ci.Pvvoo", Nv, Nv, No, No}, {"ci.Yvvoo", Nv, Nv, No, No}, {"ci.Pvvvo", Nv, Nv, Nv, No},
          {"ci.Pvooo", Nv, No, No, No}, {"ci.Yvo", Nv, No, 0, 0},      {"ci.do", No, 1, 0, 0},
          {"ci.dv", Nv, 1, 0, 0}};
}

// The records of the density stage (plain arrays on every node but the
// response amplitudes and the builders' scratch).
std::vector<RecordShape> density_records(int32_t N, int32_t No, int32_t Nv) {
  const int32_t packed = static_cast<int32_t>(int64_t{N} * (N + 1) / 2);
  return {{"ci.Zvo", Nv, No, 0, 0},  {"ci.Zvvoo", Nv, Nv, No, No}, {"ci.Bvvoo", Nv, Nv, No, No},
          {"ci.Doo", No, No, 0, 0},  {"ci.Dvv", Nv, Nv, 0, 0},     {"ci.Dvo", Nv, No, 0, 0},
          {"ci.Wno", N, N, 0, 0},    {"ci.Wvo", N, 3 * N, 0, 0},   {"ci.Xvo", N, 2 * N, 0, 0},
          {"ci.D0nn", packed, 1, 0, 0}, {"ci.D1nn", packed, 1, 0, 0}, {"ci.F1nn", packed, 1, 0, 0}};
}

// Plain arrays (Fock blocks, orbital energies, density blocks) on every
// node; the rest are tensor records.
bool plain_record(const char* name) {
  const char k = name[3];
  return k == 'F' || k == 'e' || k == 'D' || k == 'W' || k == 'X' || k == 'd';
}

void declare(const std::vector<RecordShape>& records) {
  for (const RecordShape& x : records) {
    if (plain_record(x.name)) rec_allocate(x.name, 8 * int64_t{x.a} * x.b);
    else ten_size_record(x.name, x.a, x.b, x.c, x.d, 1);
  }
}

void release(const std::vector<RecordShape>& records) {
  for (auto it = records.rbegin(); it != records.rend(); ++it) rec_free(it->name);
}

bool is_triples(ClosedAmplitudeMethod m) {
  return m == ClosedAmplitudeMethod::kCcsdT || m == ClosedAmplitudeMethod::kCcsdT1 ||
         m == ClosedAmplitudeMethod::kCcsdBT;
}

// The perturbative triples of converged CCSD amplitudes ("ci.Tvvoo" holds
// t2 + t1 t1); prints their lines and returns their energy.  Leaves the
// derivative pieces and, for CCSD(T) and CCSD[T], the textbook doubles
// t2 in "ci.Avvoo".
double closed_triples(ClosedAmplitudeMethod m, double correlated, int32_t No, int32_t Nv) {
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
  return E;
}

// Zeroes a four-index tensor record (a, b, c, d).
void zero_tensor(const char* name, int32_t a, int32_t b, int32_t c, int32_t d) {
  const double zero = 0.0;
  ten_combine_distributed_slots(name, name, &zero, 0.0, 0, 0, 1, c, d, a, b);
}

// The right-hand side of the response of the triples methods: the
// symmetrised doubles derivative, its singles feedback, plus K.
void triples_response_source(ClosedAmplitudeMethod m, int32_t No, int32_t Nv) {
  const double one = 1.0, zero = 0.0;
  ten_symmetrize_vvoo_baji("ci.Yvvoo", No, Nv, 0);
  if (m == ClosedAmplitudeMethod::kCcsdT)
    ten_contract_vvoo_abij_bj("ci.Yvvoo", "ci.Tvo", "ci.Yvo", -1.0, 1.0, No, Nv, -2);
  else if (m == ClosedAmplitudeMethod::kCcsdBT)
    ten_contract_vvoo_abij_bj("ci.Yvvoo", "ci.Tvo", "ci.Yvo", -1.0, 0.0, No, Nv, -2);
  ten_combine_vvoo_slots("ci.Yvvoo", "ci.Rvvoo", &one, 1.0, 0, 0, 1, No, Nv, 0);
  if (m == ClosedAmplitudeMethod::kCcsdT1) ten_combine_replicated_slots("ci.Yvo", "ci.Yvo", &zero, 0.0, 0, 0, 1, Nv, No);
}

// The correlation densities of the method over the integral records, after
// the response amplitudes where the method has them.  Returns the
// pieces to back-transform.
ClosedDensityPieces method_densities(ClosedAmplitudeMethod m, const char* list, const char* C, int32_t N,
                                     int32_t Nc, const AmplitudeIterationSettings& s) {
  const int32_t No = s.No, Nv = s.Nv;
  ClosedDensityPieces pieces;
  switch (m) {
    case ClosedAmplitudeMethod::kCid:
    case ClosedAmplitudeMethod::kCcd:
      if (m == ClosedAmplitudeMethod::kCid) {
        cc_density_cid("ci.Doo", "ci.Dvv", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", No, Nv, 1);
      } else {
        cc_iterate_closed_response(0, "ci.Rvvvv", list, C, N, Nc, 0, nullptr, "ci.Rvvoo", 1, s);
        cc_density_ccd("ci.Doo", "ci.Dvv", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Zvvoo",
                       "dm.Avvoo", "dm.Qoooo", "dm.Qvvoo", "dm.Qoo", "dm.Qvv", No, Nv, 1, 0);
      }
      // Doubles only: no singles pieces.
      zero_tensor("ci.Rvooo", Nv, No, No, No);
      zero_tensor("ci.Rvvvo", Nv, Nv, Nv, No);
      break;
    case ClosedAmplitudeMethod::kCisd:
      cc_density_cisd("ci.Doo", "ci.Dvo", "ci.Dvv", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                      "ci.Rvvvv", "ci.Tvo", "ci.Tvvoo", No, Nv);
      break;
    case ClosedAmplitudeMethod::kCcsd:
      cc_iterate_closed_response(1, "ci.Rvvvv", list, C, N, Nc, 0, "ci.Fvo", "ci.Rvvoo", 0, s);
      cc_density_ccsd("ci.Doo", "ci.Dvv", "ci.Dvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                      "ci.Rvvvv", "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "dm.Avvoo", "dm.Qoooo", "dm.Qvooo",
                      "dm.Qvvoo", "dm.Qoo", "dm.Qvo", "dm.Qvv", No, Nv, 1, 0);
      break;
    default: {
      // The triples methods: diagonal one-particle densities, the triples
      // pieces in place of the vooo, vvoo and vvvo integrals.
      triples_response_source(m, No, Nv);
      cc_iterate_closed_response(1, "ci.Rvvvv", list, C, N, Nc, 0, "ci.Yvo", "ci.Yvvoo", 1, s);
      const double zero = 0.0, one = 1.0;
      ten_combine_replicated_slots("ci.Dvo", "ci.Dvo", &zero, 0.0, 0, 0, 1, Nv, No);
      zero_tensor("ci.Roooo", No, No, No, No);
      zero_tensor("ci.Rvovo", Nv, Nv, No, No);
      zero_tensor("ci.Rvvvv", Nv, Nv, Nv, Nv);
      ten_combine_vvoo_slots("ci.Pvvoo", "ci.Tvvoo", &one, m == ClosedAmplitudeMethod::kCcsdT ? 1.0 : 0.0, 0, 0, 1,
                             No, Nv, 1);
      cc_density_ccsd("ci.do", "ci.dv", "ci.Dvo", "ci.Roooo", "ci.Pvooo", "ci.Pvvoo", "ci.Rvovo", "ci.Pvvvo",
                      "ci.Rvvvv", "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "dm.Avvoo", "dm.Qoooo", "dm.Qvooo",
                      "dm.Qvvoo", "dm.Qoo", "dm.Qvo", "dm.Qvv", No, Nv, 0, 1);
      pieces.vooo = "ci.Pvooo";
      pieces.vvoo = "ci.Pvvoo";
      pieces.vvvo = "ci.Pvvvo";
      break;
    }
  }
  return pieces;
}

// The density stage: back-transformation of the pieces into the orbital
// Lagrangian, the full one-particle blocks of the diagonal-density
// methods, the orbital relaxation into the relaxed AO densities, and for a
// gradient the AO two-particle density in the integral list.
void density_stage(ClosedAmplitudeMethod m, const ClosedDensityPieces& pieces, const char* list, const char* C,
                   int32_t N, int32_t Nc, const ClosedDensityRequest& q, const AmplitudeIterationSettings& s) {
  const int32_t No = s.No, Nv = s.Nv;
  ten_backtransform_density(list, C, "ci.Wno", ClosedTransformNames{}, nullptr, nullptr, nullptr, pieces, N, Nc, No,
                            Nv, 1, 4);
  if (is_triples(m) && run_state.master) {
    cc_density_block_from_lagrangian("ci.Doo", "ci.Wno", C, "ci.do", "ci.eo", 1.0, q.degenerate, N, No, Nc);
    cc_density_block_from_lagrangian("ci.Dvv", "ci.Wno", C, "ci.dv", "ci.ev", 1.0, q.degenerate, N, Nv, Nc + No);
  }
  cc_orbital_relaxation(q.D, q.W, "ci.Doo", "ci.Dvv", q.e, "ci.Xvo", "ci.Wvo", "ci.Wno", C, "ci.D0nn", "ci.D1nn",
                        "ci.F1nn", list, N, Nc, No, Nv, 1, q.limit, q.threshold);
  if (q.stage >= 2)
    ten_density_ao_direct_terms(list, C, "ci.D0nn", "ci.D1nn", "ci.Rnnno", "ci.Rnnnv", nullptr, nullptr, nullptr,
                                nullptr, N, Nc, No, Nv, 4, 0, 0);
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
  return cc_closed_shell_run(method, list, fock, C, N, Nc, v4, ClosedDensityRequest{}, s);
}

AmplitudeIterationResult cc_closed_shell_run(ClosedAmplitudeMethod method, const char* list, const char* fock,
                                             const char* C, int32_t N, int32_t Nc, int32_t v4,
                                             const ClosedDensityRequest& density,
                                             const AmplitudeIterationSettings& s) {
  // The density pieces of the particle-particle ladder are back-transformed
  // from the stored (vv|vv) class: a gradient keeps it whatever "v4" says.
  const bool wants_density = density.stage > 0 && method != ClosedAmplitudeMethod::kCc2;
  const bool stored_ladder = v4 != 0 || (wants_density && density.stage >= 2);
  const bool with_density = wants_density && stored_ladder;
  if (run_state.master && wants_density) {
    if (!stored_ladder)
      std::printf("\n The relaxed density needs the stored (vv|vv) integrals (ci v4=1): \"D\" stays the SCF "
                  "density\n");
    else if (v4 == 0)
      std::printf("\n The gradient keeps the (vv|vv) integrals (as with ci v4=1)\n");
    std::fflush(stdout);
  }
  const bool triples = is_triples(method);
  std::vector<RecordShape> records = record_catalogue(N, Nc, s.No, s.Nv, stored_ladder);
  if (triples)
    for (const RecordShape& x : triples_records(s.No, s.Nv)) records.push_back(x);
  if (with_density)
    for (const RecordShape& x : density_records(N, s.No, s.Nv)) records.push_back(x);
  declare(records);
  ten_transform_integrals(list, fock, C, ClosedTransformNames{}, N, Nc, s.No, s.Nv, 1, stored_ladder ? 4 : 3, 1);
  AmplitudeIterationResult r = cc_iterate_closed(triples ? ClosedAmplitudeMethod::kCcsd : method,
                                                 stored_ladder ? "ci.Rvvvv" : nullptr, list, C, N, Nc,
                                                 stored_ladder ? 0 : 1, s);
  if (triples) {
    r.triples = closed_triples(method, r.total, s.No, s.Nv);
    msg_transfer(&r.triples, 1, 2, 0, 'b');
    r.total += r.triples;
  }
  if (with_density) {
    const ClosedDensityPieces pieces = method_densities(method, list, C, N, Nc, s);
    density_stage(method, pieces, list, C, N, Nc, density, s);
    r.density = true;
  }
  release(records);
  return r;
}

}  // namespace kelvane
