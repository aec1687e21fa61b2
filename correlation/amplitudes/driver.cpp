// The closed-shell amplitude driver: record catalogue, integral
// transformation, the method's iteration, and the release of its records.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "correlation/amplitudes/amplitudes.h"
#include "correlation/amplitudes/series.h"
#include "correlation/amplitudes/stage_timer.h"
#include "correlation/integral_transform.h"
#include "correlation/list_kernels.h"
#include "correlation/residuals/densities.h"
#include "correlation/residuals/relaxation.h"
#include "correlation/residuals/residuals.h"
#include "correlation/residuals/triples.h"
#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/quarter.h"
#include "correlation/tensor/domains.h"
#include "correlation/tensor/pair_analysis.h"
#include "correlation/tensor/records.h"
#include "correlation/tensor/virtual_split.h"
#include "linalg/localization.h"
#include "scf/orbital_populations.h"
#include "correlation/ri_amplitude_integrals.h"
#include "runtime/runtime.h"
#include "scf/localize.h"
#include "scf/scf_records.h"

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
std::vector<RecordShape> density_records(int32_t N, int32_t No, int32_t Nv, bool stored_ladder) {
  const int32_t packed = static_cast<int32_t>(int64_t{N} * (N + 1) / 2);
  std::vector<RecordShape> r = {
      {"ci.Zvo", Nv, No, 0, 0},     {"ci.Zvvoo", Nv, Nv, No, No},  {"ci.Bvvoo", Nv, Nv, No, No},
      {"ci.Doo", No, No, 0, 0},     {"ci.Dvv", Nv, Nv, 0, 0},      {"ci.Dvo", Nv, No, 0, 0},
      {"ci.Wno", N, N, 0, 0},       {"ci.Wvo", N, 3 * N, 0, 0},    {"ci.Xvo", N, 2 * N, 0, 0},
      {"ci.D0nn", packed, 1, 0, 0}, {"ci.D1nn", packed, 1, 0, 0}, {"ci.F1nn", packed, 1, 0, 0}};
  if (!stored_ladder) {
    // The second amplitude set in basis-function pairs with its ladder.
    r.push_back({"ci.Znnoo", N, N, No, No});
    r.push_back({"ci.Ynnoo", N, N, No, No});
  }
  return r;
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

// The iteration limit of the CCSD ground state and the state of CCSDI.
constexpr int32_t kIonisedLimit = 128;

bool is_series(ClosedAmplitudeMethod m) {
  return m >= ClosedAmplitudeMethod::kMp3 && m <= ClosedAmplitudeMethod::kPt4sdtq;
}

bool is_ccd4(ClosedAmplitudeMethod m) {
  return m == ClosedAmplitudeMethod::kCcd4s || m == ClosedAmplitudeMethod::kCcd4st;
}

// Methods whose one-particle density comes as diagonals only; the full
// blocks are formed from the Lagrangian.
bool diagonal_density(ClosedAmplitudeMethod m) {
  return is_triples(m) || is_ccd4(m) || m == ClosedAmplitudeMethod::kMp4sdtq;
}

// Methods with the separate triples records.
bool triples_copies(ClosedAmplitudeMethod m) {
  return is_triples(m) || is_ccd4(m) || m == ClosedAmplitudeMethod::kMp4sdtq ||
         m == ClosedAmplitudeMethod::kPt4sdtq;
}

// The transition-moment table: every pair of states i < j with i up to the
// reported state's pair index (E the state energies); blocks(i, j) leaves
// the one-particle transition density in "ci.Doo", "ci.Dvv", "ci.Dvo".
template <class Blocks>
void transition_moments(const char* C, int32_t N, int32_t Nc, const AmplitudeIterationSettings& s,
                        const std::vector<double>& E, Blocks&& blocks) {
  tim_section("transition moments", '0');
  tim_section("transition moments", '-');
  if (run_state.master) {
    std::printf("\n transition moments:\n   states      E        2*E*r*r/3    r          rx         ry         rz\n");
    std::fflush(stdout);
  }
  for (int32_t i = 0; i <= s.state2; ++i)
    for (int32_t j = i + 1; j < s.nstates; ++j) {
      blocks(i, j);
      double r[3] = {};
      cc_mo_density_moments("ci.Doo", "ci.Dvv", "ci.Dvo", C, s.moments, r, N, Nc, s.No, s.Nv);
      if (run_state.master) {
        const double length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]), dE = E[j] - E[i];
        std::printf(" %3d -> %3d  %9.6lf  %9.7lf  %9.6lf %10.6lf %10.6lf %10.6lf\n", i, j, dE,
                    2.0 / 3.0 * std::fabs(dE) * length * length, length, r[0], r[1], r[2]);
        std::fflush(stdout);
      }
    }
  tim_section("transition moments", '+');
  tim_section("transition moments", 'r');
}

// The CIS transition density between states i < j (roots in "ci.U1" from
// state 1): from the ground state D_vo = 2 x_j; between excited states
// D_oo = -2 x_i^T x_j and D_vv = 2 x_i x_j^T, made symmetric.
void cis0_transition_blocks(int32_t i, int32_t j, int32_t No, int32_t Nv) {
  const double one = 1.0, two = 2.0;
  auto zero = [](const char* X, int32_t rows, int32_t cols) {
    ten_combine_replicated_slots(X, X, nullptr, 0.0, 0, 0, 0, rows, cols);
  };
  if (i == 0) {
    zero("ci.Doo", No, No);
    zero("ci.Dvv", Nv, Nv);
    ten_combine_replicated_slots("ci.Dvo", "ci.U1", &two, 0.0, 0, j - 1, 1, Nv, No);
    return;
  }
  ten_combine_replicated_slots("ci.Tvo", "ci.U1", &one, 0.0, 0, i - 1, 1, Nv, No);
  ten_combine_replicated_slots("ci.Gvo", "ci.U1", &one, 0.0, 0, j - 1, 1, Nv, No);
  ten_contract_voo_ai_aj("ci.Doo", "ci.Tvo", "ci.Gvo", -2.0, 0.0, No, Nv);
  ten_symmetrize_replicated("ci.Doo", No);
  ten_contract_vvo_ai_bi("ci.Dvv", "ci.Tvo", "ci.Gvo", 2.0, 0.0, No, Nv);
  ten_symmetrize_replicated("ci.Dvv", Nv);
  zero("ci.Dvo", Nv, No);
}

// CIS0: nstates - 1 singlet roots into "ci.U1", the state table, the
// energy array (E[0] = 0, E[k] = w_k, E[state] a total energy) and, when
// asked, the transition-moment table.  Returns the reported state's total
// energy as the result.
AmplitudeIterationResult run_cis0(const char* C, int32_t N, int32_t Nc, bool table,
                                  const AmplitudeIterationSettings& s) {
  const int32_t nroots = s.nstates - 1;
  std::vector<double> w(nroots, 0.0);
  cc_iterate_cis("ci.eo", "ci.ev", "ci.Rvvoo", "ci.Rvovo", "ci.U1", w.data(), s.No, s.Nv, nroots, s.threshold);
  AmplitudeIterationResult r;
  if (run_state.master) {
    constexpr double kElectronVolt = 27.211386245988;
    std::printf("\n CIS0 states:\n state     excitation        (eV)           total energy\n");
    std::printf(" %3d  %15.10lf  %10.5lf  %17.10lf\n", 0, 0.0, 0.0, s.reference);
    for (int32_t k = 0; k < nroots; ++k)
      std::printf(" %3d  %15.10lf  %10.5lf  %17.10lf\n", k + 1, w[k], w[k] * kElectronVolt, s.reference + w[k]);
    std::fflush(stdout);
    r.total = s.reference + (s.state > 0 ? w[s.state - 1] : 0.0);
    if (s.energies != nullptr) {
      s.energies[0] = 0.0;
      for (int32_t k = 0; k < nroots; ++k) s.energies[k + 1] = w[k];
      s.energies[s.state] += s.reference;
    }
  }
  msg_transfer(&r.total, 1, 2, 0, 'b');
  r.E = r.total - s.reference;
  r.converged = true;
  if (table) {
    std::vector<double> E(s.nstates, 0.0);
    std::copy(w.begin(), w.end(), E.begin() + 1);
    msg_transfer(E.data(), s.nstates, 2, 0, 'b');
    transition_moments(C, N, Nc, s, E, [&](int32_t i, int32_t j) { cis0_transition_blocks(i, j, s.No, s.Nv); });
  }
  return r;
}

bool is_cis2(ClosedAmplitudeMethod m) {
  return m == ClosedAmplitudeMethod::kCis2 || m == ClosedAmplitudeMethod::kCis2x;
}

// CIS2, CIS2X: the CIS roots as start vectors, the states (c0 of each into
// *c0, the singles parts into "ci.U1"), the energy array E[k] (total
// energies) and, when asked, the transition-moment table.  Returns the
// reported state's total energy.
AmplitudeIterationResult run_cis2(ClosedAmplitudeMethod m, const char* C, int32_t N, int32_t Nc, bool table,
                                  const AmplitudeIterationSettings& s, std::vector<double>* c0) {
  const int32_t n = s.nstates;
  std::vector<double> E(n, 0.0);
  c0->assign(n, 0.0);
  cc_iterate_cis("ci.eo", "ci.ev", "ci.Rvvoo", "ci.Rvovo", "ci.U1", E.data(), s.No, s.Nv, n, s.threshold);
  AmplitudeIterationResult r;
  r.converged = cc_iterate_cis2(Cis2Names{}, s.reference, E.data(), c0->data(), s.No, s.Nv,
                                m == ClosedAmplitudeMethod::kCis2 ? 1 : 0, n, s.iterations, s.threshold) != 0;
  if (run_state.master && s.energies != nullptr) std::copy(E.begin(), E.end(), s.energies);
  if (table)
    transition_moments(C, N, Nc, s, E, [&](int32_t i, int32_t j) {
      cc_density_cis2_transition(Cis2Names{}, Cis2Density{}, c0->data(), s.No, s.Nv, j, i);
    });
  r.total = E[s.state];
  r.E = r.total - s.reference;
  return r;
}

// CISDI (the state from the SCF reference) or CCSDI (after the CCSD
// iteration, whose result r holds the ground state): the state's total
// energy into E[state], E[0] the ground state.
AmplitudeIterationResult run_ionised(ClosedAmplitudeMethod m, const AmplitudeIterationResult& ground,
                                     const AmplitudeIterationSettings& s) {
  double Es = 0.0;
  if (m == ClosedAmplitudeMethod::kCisdi) {
    cc_iterate_cisdi("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Tvo",
                     "ci.Tvvoo", s.reference, &Es, s.No, s.Nv, s.state - 1, s.nstates, s.iterations, s.threshold);
  } else {
    cc_iterate_ccsdi("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", "ci.Tvo",
                     "ci.Tvvoo", "ci.Uvo", "ci.Uvvoo", s.reference, &Es, s.No, s.Nv, kIonisedLimit, s.threshold);
  }
  msg_transfer(&Es, 1, 2, 0, 'b');
  AmplitudeIterationResult r = ground;
  if (run_state.master && s.energies != nullptr) {
    s.energies[0] = m == ClosedAmplitudeMethod::kCisdi ? s.reference : ground.total;
    s.energies[s.state] = Es;
  }
  if (m == ClosedAmplitudeMethod::kCisdi) r.converged = true;
  r.total = Es;
  r.E = Es - s.reference;
  return r;
}

// The fourth-order singles (and for CCD4ST the triples) of converged CCD
// doubles: prints their lines and returns their energy.  Leaves the singles
// in "ci.Tvo" and the doubles source of the response in "ci.Yvvoo"; CCD4ST
// also the triples' density pieces and diagonals.
double ccd_fourth_order(ClosedAmplitudeMethod m, double correlated, int32_t No, int32_t Nv) {
  double e41 = 0.0, e43 = 0.0;
  cc_singles_ccd4s("ci.eo", "ci.ev", "ci.Rvooo", "ci.Rvvvo", "ci.Tvo", "ci.Tvvoo", "ci.Yvvoo", "ci.Gvo4", &e41, No,
                   Nv);
  if (run_state.master) std::printf("\n E(4)1 = %15.10lf\n", e41);
  if (m == ClosedAmplitudeMethod::kCcd4st) {
    tim_section("vvvvooo terms", '0');
    cc_triples_closed("ci.Rvvvo", "ci.Rvooo", "ci.Tvvoo", "ci.eo", "ci.ev", "ci.Pvvvo", "ci.Pvooo", "ci.Gvvoo",
                      "ci.do", "ci.dv", &e43, No, Nv);
    ten_symmetrize_vvoo_baji("ci.Gvvoo", No, Nv, 0);
    const double one = 1.0;
    ten_combine_vvoo_slots("ci.Yvvoo", "ci.Gvvoo", &one, 1.0, 0, 0, 1, No, Nv, 0);
    if (run_state.master) std::printf(" E(4)3 = %15.10lf\n", e43);
    tim_section("vvvvooo terms", 'r');
  }
  if (run_state.master) {
    std::printf(" E      = %15.10lf\n", correlated + e41 + e43);
    std::fflush(stdout);
  }
  return e41 + e43;
}

SeriesOrder series_order(ClosedAmplitudeMethod m) {
  switch (m) {
    case ClosedAmplitudeMethod::kMp3: return SeriesOrder::kMp3;
    case ClosedAmplitudeMethod::kMp4d: return SeriesOrder::kMp4d;
    case ClosedAmplitudeMethod::kMp4dq: return SeriesOrder::kMp4dq;
    case ClosedAmplitudeMethod::kMp4sdq: return SeriesOrder::kMp4sdq;
    case ClosedAmplitudeMethod::kMp4sdtq: return SeriesOrder::kMp4sdtq;
    default: return SeriesOrder::kPt4sdtq;
  }
}

// The series on the driver's records: the energies and, in place of the
// integrals, the density pieces.  Returns them as an iteration result.
AmplitudeIterationResult run_series(ClosedAmplitudeMethod m, const char* list, const char* C, int32_t N,
                                    int32_t Nc, bool stored_ladder, const AmplitudeIterationSettings& s) {
  SeriesNames names;
  names.vvvv = stored_ladder ? "ci.Rvvvv" : nullptr;
  names.pieces.vvvv = names.vvvv;
  if (triples_copies(m) && m != ClosedAmplitudeMethod::kPt4sdtq) {
    names.pieces.vooo = "ci.Pvooo";
    names.pieces.vvoo = "ci.Pvvoo";
    names.pieces.vvvo = "ci.Pvvvo";
  }
  names.list = list;
  names.C = C;
  SeriesDimensions d;
  d.N = N;
  d.Nc = Nc;
  d.No = s.No;
  d.Nv = s.Nv;
  d.ao_direct = stored_ladder ? 0 : 1;
  const SeriesEnergies e = cc_mp_series(series_order(m), names, d, s.reference);
  AmplitudeIterationResult r;
  r.total = e.total;
  r.triples = e.e43;
  msg_transfer(&r.total, 1, 2, 0, 'b');
  msg_transfer(&r.triples, 1, 2, 0, 'b');
  r.E = r.total - s.reference;
  r.converged = true;
  return r;
}

// The perturbative triples of converged CCSD amplitudes ("ci.Tvvoo" holds
// t2 + t1 t1); prints their lines and returns their energy.  Leaves the
// derivative pieces and, for CCSD(T) and CCSD[T], the textbook doubles
// t2 in "ci.Avvoo".  Without `derivatives` only the energy is formed (the
// derivative records are left as they were).
double closed_triples(ClosedAmplitudeMethod m, double correlated, int32_t No, int32_t Nv, bool derivatives) {
  StageTimer timer(triples_stage_label(m == ClosedAmplitudeMethod::kCcsdT, m == ClosedAmplitudeMethod::kCcsdBT));
  auto out = [derivatives](const char* name) { return derivatives ? name : nullptr; };
  if (m != ClosedAmplitudeMethod::kCcsdT1) {
    // A = T - t1 t1: the textbook doubles t2.
    const double one = 1.0;
    ten_combine_vvoo_slots("ci.Avvoo", "ci.Tvvoo", &one, 0.0, 0, 0, 1, No, Nv, 0);
    ten_product_vvoo_ai_bj("ci.Avvoo", "ci.Tvo", "ci.Tvo", -0.5, 1.0, No, Nv, 1);
  }
  double E = 0.0;
  if (m == ClosedAmplitudeMethod::kCcsdT) {
    double e32 = 0.0, e31 = 0.0;
    cc_triples_closed_singles("ci.Rvvoo", "ci.Rvvvo", "ci.Rvooo", "ci.Tvo", "ci.Avvoo", "ci.eo", "ci.ev",
                              out("ci.Pvvoo"), out("ci.Pvvvo"), out("ci.Pvooo"), out("ci.Yvo"), out("ci.Yvvoo"),
                              out("ci.do"), out("ci.dv"), &e32, &e31, No, Nv);
    E = e32 + e31;
    if (run_state.master)
      std::printf(" E(4)32 = %15.10lf\n E(4)31 = %15.10lf\n E(4)3  = %15.10lf\n E      = %15.10lf\n", e32, e31, E,
                  correlated + E);
  } else {
    cc_triples_closed("ci.Rvvvo", "ci.Rvooo", m == ClosedAmplitudeMethod::kCcsdT1 ? "ci.Tvvoo" : "ci.Avvoo",
                      "ci.eo", "ci.ev", out("ci.Pvvvo"), out("ci.Pvooo"), out("ci.Yvvoo"), out("ci.do"), out("ci.dv"),
                      &E, No, Nv);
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

// The response iteration of the density stage, its time left out of the
// stage's own section (the response has a line of its own).
void timed_response(StageTimer& density, int32_t singles, const char* vvvv, const char* list, const char* C,
                    int32_t N, int32_t Nc, int32_t ao, const char* Y1, const char* Y2, int32_t start,
                    const AmplitudeIterationSettings& s) {
  density.pause();
  cc_iterate_closed_response(singles, vvvv, list, C, N, Nc, ao, Y1, Y2, start, s);
  density.resume();
}

// The correlation densities of the method over the integral records, after
// the response amplitudes where the method has them.  Returns the
// pieces to back-transform.
ClosedDensityPieces method_densities(ClosedAmplitudeMethod m, const char* list, const char* C, int32_t N,
                                     int32_t Nc, bool stored_ladder, const AmplitudeIterationSettings& s,
                                     const std::vector<double>& c0, StageTimer& timer) {
  const int32_t No = s.No, Nv = s.Nv;
  const char* vvvv = stored_ladder ? "ci.Rvvvv" : nullptr;
  const int32_t ao = stored_ladder ? 0 : 1;
  ClosedDensityPieces pieces;
  pieces.vvvv = vvvv;
  switch (m) {
    case ClosedAmplitudeMethod::kMp3:
    case ClosedAmplitudeMethod::kMp4d:
    case ClosedAmplitudeMethod::kMp4dq:
      // The series left its pieces; doubles only.
      zero_tensor("ci.Rvooo", Nv, No, No, No);
      zero_tensor("ci.Rvvvo", Nv, Nv, Nv, No);
      break;
    case ClosedAmplitudeMethod::kMp4sdq:
    case ClosedAmplitudeMethod::kPt4sdtq:
      break;
    case ClosedAmplitudeMethod::kMp4sdtq:
      pieces.vooo = "ci.Pvooo";
      pieces.vvoo = "ci.Pvvoo";
      pieces.vvvo = "ci.Pvvvo";
      break;
    case ClosedAmplitudeMethod::kCis0:
      // One-particle blocks, vvoo and vovo pieces of the state (or the vo
      // block of the transition); no other class.
      cc_density_cis("ci.Doo", "ci.Dvv", "ci.Dvo", "ci.Rvvoo", "ci.Rvovo", "ci.Tvo", "ci.U1", No, Nv, s.state,
                     s.state2);
      zero_tensor("ci.Roooo", No, No, No, No);
      zero_tensor("ci.Rvooo", Nv, No, No, No);
      zero_tensor("ci.Rvvvo", Nv, Nv, Nv, No);
      if (stored_ladder) zero_tensor("ci.Rvvvv", Nv, Nv, Nv, Nv);
      break;
    case ClosedAmplitudeMethod::kCcsdsd:
      // The ground-state response to the excited state (right vector U,
      // left V), then the excited-state pieces and the CCSD ones of that
      // response on top (their ladder parts from the AO integrals when the
      // ladder is AO-driven).
      cc_response_rhs_ccsdsd("ci.Fvo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvvvo", "ci.Yvo", "ci.Yvvoo", "ci.Tvo", "ci.Uvo",
                             "ci.Uvvoo", "ci.Vvo", "ci.Vvvoo", "dm.Qoooo", "dm.Qvooo", "dm.Qvvoo", "dm.Qoo", "dm.Qvo",
                             "dm.Qvv", No, Nv);
      timed_response(timer, 1, vvvv, list, C, N, Nc, ao, "ci.Yvo", "ci.Yvvoo", 1, s);
      cc_density_ccsdsd("ci.Doo", "ci.Dvo", "ci.Dvv", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", vvvv,
                        "ci.Tvo", "ci.Tvvoo", "ci.Uvo", "ci.Uvvoo", "ci.Vvo", "ci.Vvvoo", "dm.Avvoo", "dm.Qoooo",
                        "dm.Qvooo", "dm.Qvvoo", "dm.Qoo", "dm.Qvo", "dm.Qvv", No, Nv);
      cc_density_ccsd("ci.Doo", "ci.Dvv", "ci.Dvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                      vvvv, "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "dm.Avvoo", "dm.Qoooo", "dm.Qvooo",
                      "dm.Qvvoo", "dm.Qoo", "dm.Qvo", "dm.Qvv", No, Nv, 1, 1);
      break;
    case ClosedAmplitudeMethod::kCisdi:
      // The state's vector is left in "ci.Tvo" (one hole) and "ci.Tvvoo"
      // (two holes, one particle); pieces over the oooo, vooo, vvoo and vovo
      // integrals, the vooo one -2 X~(a,k,j) x_o(l) of the one-hole coupling.
      cc_density_cisdi("ci.Tvo", "ci.Tvvoo", "ci.Doo", "ci.Dvo", "ci.Dvv", "ci.Roooo", "ci.Rvovo", "ci.Rvvoo", No,
                       Nv);
      ten_product_vooo_ajk_i("ci.Rvooo", "ci.Tvvoo", "ci.Tvo", -2.0, No, Nv);
      zero_tensor("ci.Rvvvo", Nv, Nv, Nv, No);
      if (stored_ladder) zero_tensor("ci.Rvvvv", Nv, Nv, Nv, Nv);
      break;
    case ClosedAmplitudeMethod::kCis2:
    case ClosedAmplitudeMethod::kCis2x:
      // One- and two-particle pieces over the vooo, vvoo, vovo and vvvo
      // integrals; no oooo or vvvv piece.
      if (s.state == s.state2) cc_density_cis2_state(Cis2Names{}, Cis2Density{}, c0.data(), No, Nv, s.state);
      else cc_density_cis2_pair(Cis2Names{}, Cis2Density{}, c0.data(), No, Nv, s.state, s.state2);
      zero_tensor("ci.Roooo", No, No, No, No);
      if (stored_ladder) zero_tensor("ci.Rvvvv", Nv, Nv, Nv, Nv);
      break;
    case ClosedAmplitudeMethod::kCcd4s:
    case ClosedAmplitudeMethod::kCcd4st: {
      // The singles pieces onto the triples ones (CCD4ST) or alone, the
      // response of CCD to K plus the singles (and triples) source, and the
      // CCD density on the diagonals.
      cc_density_ccd4s_singles("ci.do", "ci.dv", "ci.Pvooo", "ci.Pvvvo", "ci.Tvo", "ci.Tvvoo", No, Nv, 0,
                               m == ClosedAmplitudeMethod::kCcd4st ? 1 : 0);
      const double one = 1.0;
      ten_combine_vvoo_slots("ci.Yvvoo", "ci.Rvvoo", &one, 1.0, 0, 0, 1, No, Nv, 0);
      timed_response(timer, 0, vvvv, list, C, N, Nc, ao, nullptr, "ci.Yvvoo", 1, s);
      cc_density_ccd("ci.do", "ci.dv", "ci.Roooo", "ci.Pvvoo", "ci.Rvovo", vvvv, "ci.Tvvoo", "ci.Zvvoo", "dm.Avvoo",
                     "dm.Qoooo", "dm.Qvvoo", "dm.Qoo", "dm.Qvv", No, Nv, 0, 1);
      pieces.vooo = "ci.Pvooo";
      pieces.vvoo = "ci.Pvvoo";
      pieces.vvvo = "ci.Pvvvo";
      break;
    }
    case ClosedAmplitudeMethod::kCid:
    case ClosedAmplitudeMethod::kCcd:
      if (m == ClosedAmplitudeMethod::kCid) {
        cc_density_cid("ci.Doo", "ci.Dvv", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", vvvv, "ci.Tvvoo", No, Nv, 1);
      } else {
        timed_response(timer, 0, vvvv, list, C, N, Nc, ao, nullptr, "ci.Rvvoo", 1, s);
        cc_density_ccd("ci.Doo", "ci.Dvv", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", vvvv, "ci.Tvvoo", "ci.Zvvoo",
                       "dm.Avvoo", "dm.Qoooo", "dm.Qvvoo", "dm.Qoo", "dm.Qvv", No, Nv, 1, 0);
      }
      // Doubles only: no singles pieces.
      zero_tensor("ci.Rvooo", Nv, No, No, No);
      zero_tensor("ci.Rvvvo", Nv, Nv, Nv, No);
      break;
    case ClosedAmplitudeMethod::kCisd:
      cc_density_cisd("ci.Doo", "ci.Dvo", "ci.Dvv", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                      vvvv, "ci.Tvo", "ci.Tvvoo", No, Nv);
      break;
    case ClosedAmplitudeMethod::kCcsd:
      timed_response(timer, 1, vvvv, list, C, N, Nc, ao, "ci.Fvo", "ci.Rvvoo", kResponseScaledStart, s);
      cc_density_ccsd("ci.Doo", "ci.Dvv", "ci.Dvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                      vvvv, "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "dm.Avvoo", "dm.Qoooo", "dm.Qvooo",
                      "dm.Qvvoo", "dm.Qoo", "dm.Qvo", "dm.Qvv", No, Nv, 1, 0);
      break;
    default: {
      // The triples methods: diagonal one-particle densities, the triples
      // pieces in place of the vooo, vvoo and vvvo integrals.
      triples_response_source(m, No, Nv);
      timed_response(timer, 1, vvvv, list, C, N, Nc, ao, "ci.Yvo", "ci.Yvvoo", kResponseOnCcsdStart, s);
      const double zero = 0.0, one = 1.0;
      ten_combine_replicated_slots("ci.Dvo", "ci.Dvo", &zero, 0.0, 0, 0, 1, Nv, No);
      zero_tensor("ci.Roooo", No, No, No, No);
      zero_tensor("ci.Rvovo", Nv, Nv, No, No);
      if (stored_ladder) zero_tensor("ci.Rvvvv", Nv, Nv, Nv, Nv);
      ten_combine_vvoo_slots("ci.Pvvoo", "ci.Tvvoo", &one, m == ClosedAmplitudeMethod::kCcsdT ? 1.0 : 0.0, 0, 0, 1,
                             No, Nv, 1);
      cc_density_ccsd("ci.do", "ci.dv", "ci.Dvo", "ci.Roooo", "ci.Pvooo", "ci.Pvvoo", "ci.Rvovo", "ci.Pvvvo",
                      vvvv, "ci.Tvo", "ci.Tvvoo", "ci.Zvo", "ci.Zvvoo", "dm.Avvoo", "dm.Qoooo", "dm.Qvooo",
                      "dm.Qvvoo", "dm.Qoo", "dm.Qvo", "dm.Qvv", No, Nv, 0, 1);
      pieces.vooo = "ci.Pvooo";
      pieces.vvoo = "ci.Pvvoo";
      pieces.vvvo = "ci.Pvvvo";
      break;
    }
  }
  return pieces;
}

// The particle-particle ladder part of the densities when the ladder comes
// from the AO integrals: the builders leave out the (vv|vv) piece, which is
// beta sum_ij <X~_ij | ladder(Y_ij)> (X~ = 2X - X^T per pair) with
// (X, Y, beta) = (Z, T, 1) for the response methods and (T, T, c/2) for
// CID and CISD.
struct LadderPiece {
  const char* X;
  const char* Y;
  double beta;
};

LadderPiece ladder_piece(ClosedAmplitudeMethod m, int32_t No, int32_t Nv) {
  // MP3: the piece T T~ (the series left Z = T).
  if (m == ClosedAmplitudeMethod::kMp3) return {"ci.Tvvoo", "ci.Tvvoo", 1.0};
  if (m != ClosedAmplitudeMethod::kCid && m != ClosedAmplitudeMethod::kCisd) return {"ci.Zvvoo", "ci.Tvvoo", 1.0};
  // The CI normalisation c = 2 / (1 + 2<t|t> + <T|T~>).
  double t1 = 0.0, t2 = 0.0;
  if (m == ClosedAmplitudeMethod::kCisd) ten_dot_replicated_slots("ci.Tvo", "ci.Tvo", &t1, 0, 0, 1, Nv, No);
  ten_dot_vvoo_slots("ci.Tvvoo", "ci.Tvvoo", &t2, 0, 0, 1, No, Nv);
  double beta = 1.0 / (1.0 + t1 + t2);
  msg_transfer(&beta, 1, 2, 0, 'b');
  return {"ci.Tvvoo", "ci.Tvvoo", beta};
}

// The ladder terms of the Lagrangian: the derivative of the ladder piece
// with respect to the virtual orbitals, into the virtual columns of
// "ci.Wno".  Leaves X and Y in basis-function pairs ("ci.Tnnoo",
// "ci.Znnoo" when Y is not X) for the two-particle density.
void ladder_lagrangian(const LadderPiece& p, const char* list, const char* C, int32_t N, int32_t Nc, int32_t No,
                       int32_t Nv) {
  const bool same = std::strcmp(p.X, p.Y) == 0;
  ten_transform_vvoo_to_ao(p.X, "ci.Tnnoo", C, N, Nc, No, Nv);
  ten_ao_pair_exchange_contract("ci.Gnnoo", "ci.Tnnoo", list, No, No, 1);
  if (!same) {
    ten_transform_vvoo_to_ao(p.Y, "ci.Znnoo", C, N, Nc, No, Nv);
    ten_ao_pair_exchange_contract("ci.Ynnoo", "ci.Znnoo", list, No, No, 1);
  }
  // X~ against ladder(Y), Y~ against ladder(X).
  ten_contract_nnoo_vvoo_nv(p.X, same ? "ci.Gnnoo" : "ci.Ynnoo", C, "ci.Wno", same ? 2.0 * p.beta : p.beta, N,
                            Nc, No, Nv);
  if (!same) {
    ten_contract_nnoo_vvoo_nv(p.Y, "ci.Gnnoo", C, "ci.Wno", p.beta, N, Nc, No, Nv);
  }
}

// The density stage: back-transformation of the pieces into the orbital
// Lagrangian (with the ladder terms when the ladder is AO-driven), the
// full one-particle blocks of the diagonal-density methods, the orbital
// relaxation into the relaxed AO densities, and for a gradient the AO
// two-particle density in the integral list.
void density_stage(ClosedAmplitudeMethod m, const ClosedDensityPieces& pieces, const char* list, const char* fock,
                   const char* C, int32_t N, int32_t Nc, bool stored_ladder, const ClosedDensityRequest& q,
                   const AmplitudeIterationSettings& s) {
  const int32_t No = s.No, Nv = s.Nv;
  const int32_t level = stored_ladder ? 4 : 3;
  ten_backtransform_density(list, C, "ci.Wno", ClosedTransformNames{}, nullptr, nullptr, nullptr, pieces, N, Nc, No,
                            Nv, 1, level);
  // The CIS, CIS(2) and CISDI states have no ladder piece.
  const bool ao_ladder = !stored_ladder && m != ClosedAmplitudeMethod::kCis0 && m != ClosedAmplitudeMethod::kCisdi &&
                         !is_cis2(m);
  if (m == ClosedAmplitudeMethod::kCis0 && s.state != s.state2) {
    // The transition density: its response without iterations.
    cc_cis0_response_densities(q.D, q.W, "ci.Dvo", C, "ci.D0nn", "ci.D1nn", fock, "ci.F1nn", list, N, Nc, No);
    return;
  }
  LadderPiece ladder{};
  // CCSDSD has a second ladder piece, that of the left and right vectors.
  const LadderPiece excited{"ci.Vvvoo", "ci.Uvvoo", 1.0};
  const bool two_ladders = ao_ladder && m == ClosedAmplitudeMethod::kCcsdsd;
  if (ao_ladder) {
    ladder = ladder_piece(m, No, Nv);
    if (two_ladders) ladder_lagrangian(excited, list, C, N, Nc, No, Nv);
    ladder_lagrangian(ladder, list, C, N, Nc, No, Nv);
  }
  if (diagonal_density(m) && run_state.master) {
    cc_density_block_from_lagrangian("ci.Doo", "ci.Wno", C, "ci.do", "ci.eo", 1.0, q.degenerate, N, No, Nc);
    cc_density_block_from_lagrangian("ci.Dvv", "ci.Wno", C, "ci.dv", "ci.ev", 1.0, q.degenerate, N, Nv, Nc + No);
  }
  cc_orbital_relaxation(q.D, q.W, "ci.Doo", "ci.Dvv", q.e, "ci.Xvo", "ci.Wvo", "ci.Wno", C, "ci.D0nn", "ci.D1nn",
                        "ci.F1nn", list, N, Nc, No, Nv, 1, q.limit, q.threshold);
  if (q.stage < 2) return;
  ten_density_ao_direct_terms(list, C, "ci.D0nn", "ci.D1nn", "ci.Rnnno", stored_ladder ? "ci.Rnnnv" : nullptr,
                              nullptr, nullptr, nullptr, nullptr, N, Nc, No, Nv, level, 0, 0);
  if (ao_ladder) {
    const bool same = std::strcmp(ladder.X, ladder.Y) == 0;
    ten_ao_pair_density_accumulate("ci.Tnnoo", same ? "ci.Tnnoo" : "ci.Znnoo", list, ladder.beta, No, No, 2);
  }
  if (two_ladders) {
    ten_transform_vvoo_to_ao(excited.X, "ci.Tnnoo", C, N, Nc, No, Nv);
    ten_transform_vvoo_to_ao(excited.Y, "ci.Znnoo", C, N, Nc, No, Nv);
    ten_ao_pair_density_accumulate("ci.Tnnoo", "ci.Znnoo", list, excited.beta, No, No, 2);
  }
}

// CCSDSD: the CCSD ground state, the CIS roots as start vectors, and the
// excited state started from root `state`; E[0] the CCSD energy, E[state]
// the state's total energy.
AmplitudeIterationResult run_ccsdsd(const char* list, const char* C, int32_t N, int32_t Nc, bool stored_ladder,
                                    const AmplitudeIterationSettings& s) {
  const char* vvvv = stored_ladder ? "ci.Rvvvv" : nullptr;
  const int32_t ao = stored_ladder ? 0 : 1;
  const AmplitudeIterationResult ground = cc_iterate_closed(ClosedAmplitudeMethod::kCcsd, vvvv, list, C, N, Nc, ao, s);
  std::vector<double> w(s.nstates - 1, 0.0);
  cc_iterate_cis("ci.eo", "ci.ev", "ci.Rvvoo", "ci.Rvovo", "ci.U1", w.data(), s.No, s.Nv, s.nstates - 1, s.threshold);
  if (run_state.master) {
    std::printf("\n CCSDSD: state %d from the CIS root %d, excitation %15.10lf\n", s.state, s.state,
                w[s.state - 1]);
    std::fflush(stdout);
  }
  const double one = 1.0;
  ten_combine_replicated_slots("ci.Uvo", "ci.U1", &one, 0.0, 0, s.state - 1, 1, s.Nv, s.No);
  AmplitudeIterationSettings excited = s;
  excited.depth = s.state_depth;
  AmplitudeIterationResult r = cc_iterate_ccsdsd(vvvv, list, C, N, Nc, ao, excited);
  if (run_state.master && s.energies != nullptr) {
    s.energies[0] = ground.total;
    s.energies[s.state] = r.total;
  }
  return r;
}

// The method's amplitudes or states and energy, before the fourth-order
// and triples corrections.
AmplitudeIterationResult method_stage(ClosedAmplitudeMethod m, const char* list, const char* C, int32_t N, int32_t Nc,
                                      bool stored_ladder, const AmplitudeIterationSettings& s) {
  const char* vvvv = stored_ladder ? "ci.Rvvvv" : nullptr;
  const int32_t ao = stored_ladder ? 0 : 1;
  if (m == ClosedAmplitudeMethod::kCisdi) return run_ionised(m, AmplitudeIterationResult{}, s);
  if (m == ClosedAmplitudeMethod::kCcsdi) {
    AmplitudeIterationSettings ground = s;
    ground.iterations = kIonisedLimit;
    return run_ionised(m, cc_iterate_closed(ClosedAmplitudeMethod::kCcsd, vvvv, list, C, N, Nc, ao, ground), s);
  }
  if (m == ClosedAmplitudeMethod::kCcsdsd) return run_ccsdsd(list, C, N, Nc, stored_ladder, s);
  if (is_series(m)) return run_series(m, list, C, N, Nc, stored_ladder, s);
  const ClosedAmplitudeMethod iterated = is_triples(m) ? ClosedAmplitudeMethod::kCcsd
                                         : is_ccd4(m)  ? ClosedAmplitudeMethod::kCcd
                                                       : m;
  return cc_iterate_closed(iterated, vvvv, list, C, N, Nc, ao, s);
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
                {"CCSD4T#2", ClosedAmplitudeMethod::kCcsdBT},
                {"MP3", ClosedAmplitudeMethod::kMp3},
                {"MP4D", ClosedAmplitudeMethod::kMp4d},
                {"MP4DQ", ClosedAmplitudeMethod::kMp4dq},
                {"MP4SDQ", ClosedAmplitudeMethod::kMp4sdq},
                {"MP4SDTQ", ClosedAmplitudeMethod::kMp4sdtq},
                {"CCD4S", ClosedAmplitudeMethod::kCcd4s},
                {"CCD4ST", ClosedAmplitudeMethod::kCcd4st},
                {"CIS0", ClosedAmplitudeMethod::kCis0},
                {"CISDI", ClosedAmplitudeMethod::kCisdi},
                {"CCSDI", ClosedAmplitudeMethod::kCcsdi},
                {"CCSDSD", ClosedAmplitudeMethod::kCcsdsd},
                {"CIS2", ClosedAmplitudeMethod::kCis2},
                {"CIS2X", ClosedAmplitudeMethod::kCis2x}};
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

namespace {

// The closed-shell run over the stored AO integrals `list`, or with `fit`
// over the fitted ones (the stored ladder, no half-transformed classes).
AmplitudeIterationResult closed_shell_run(ClosedAmplitudeMethod method, const char* list,
                                          const FittedIntegrals* fit, const char* fock, const char* C, int32_t N,
                                          int32_t Nc, int32_t v4, const ClosedDensityRequest& density,
                                          const AmplitudeIterationSettings& s) {
  const bool series = is_series(method);
  // The CCSDI state leaves no density.
  const bool ionised = method == ClosedAmplitudeMethod::kCcsdi;
  const bool with_density = density.stage > 0 && method != ClosedAmplitudeMethod::kCc2 &&
                            method != ClosedAmplitudeMethod::kPt4sdtq && !ionised;
  const bool stored_ladder = v4 != 0;
  const bool triples = is_triples(method);
  std::vector<RecordShape> records;
  for (const RecordShape& x : record_catalogue(N, Nc, s.No, s.Nv, stored_ladder))
    if (fit == nullptr || std::strncmp(x.name, "ci.Rn", 5) != 0) records.push_back(x);
  if (triples_copies(method))
    for (const RecordShape& x : triples_records(s.No, s.Nv)) records.push_back(x);
  // The series write their amplitude combination and density blocks even
  // for the energy alone.
  // CIS(2) forms transition densities even without the density stage.
  const bool cis2 = is_cis2(method);
  if (with_density || series || cis2)
    for (const RecordShape& x : density_records(N, s.No, s.Nv, stored_ladder)) records.push_back(x);
  declare(records);
  const bool cis0 = method == ClosedAmplitudeMethod::kCis0;
  const bool excited = method == ClosedAmplitudeMethod::kCcsdsd;
  if (cis0 || excited) ten_size_record("ci.U1", s.Nv, s.No, 0, 0, std::max(1, s.nstates - 1));
  if (cis2) ten_size_record("ci.U1", s.Nv, s.No, 0, 0, s.nstates);
  // The state vectors (right; the left one of CCSDSD); the work records of
  // the CIS(2) products and densities.
  std::vector<const char*> vectors;
  if (method == ClosedAmplitudeMethod::kCcsdi || excited) vectors = {"ci.Uvo", "ci.Uvvoo"};
  if (excited) vectors.insert(vectors.end(), {"ci.Vvo", "ci.Vvvoo", "ci.Yvo", "ci.Yvvoo"});
  if (cis2) vectors = {"ci.Uvo", "ci.Yvo", "ci.Uvvoo", "ci.Vvvoo", "ci.Yvvoo"};
  for (const char* v : vectors) {
    if (v[4] == 'v' && v[5] == 'v') ten_size_record(v, s.Nv, s.Nv, s.No, s.No, 1);
    else ten_size_record(v, s.Nv, s.No, 0, 0, 1);
  }
  if (fit == nullptr)
    ten_transform_integrals(list, fock, C, ClosedTransformNames{}, N, Nc, s.No, s.Nv, 1, stored_ladder ? 4 : 3, 1);
  else
    ten_transform_integrals_ri(fit->values, fit->layout, fit->metric, fock, C, "ci.Fno", "ci.Fnv", "ci.Foo", "ci.Fvo",
                               "ci.Fvv", "ci.eo", "ci.ev", "ci.Rmno", "ci.Rmnv", "ci.Rmoo", "ci.Rmvo", "ci.Rmvv",
                               "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", "ci.Rvvvv", fit->M, N, Nc,
                               s.No, s.Nv, 1);
  if (s.orbital_energies != nullptr) {
    std::vector<double> e(static_cast<size_t>(N), 0.0);
    if (run_state.master) rec_read(s.orbital_energies, 0, e.data(), 8 * int64_t{N});
    msg_transfer(e.data(), N, 2, 0, 'b');
    rec_write("ci.eo", 0, e.data() + Nc, 8 * int64_t{s.No});
    rec_write("ci.ev", 0, e.data() + Nc + s.No, 8 * int64_t{s.Nv});
  }
  std::vector<double> c0;  // the reference coefficients of the CIS(2) states
  // The transition-moment tables (not with the gradient; CIS0 needs the
  // density records).
  const bool table = s.moments != nullptr && density.stage < 2 && (cis2 || with_density);
  // The AO ladder's operator panels are the same on every iteration: kept
  // (where the store has room) through the iterations, not through the
  // triples.
  const bool keep_ladder = fit == nullptr && !stored_ladder && !cis0 && !cis2;
  if (keep_ladder) ten_ao_pair_exchange_keep("ci.Knnnn", list);
  AmplitudeIterationResult r = cis2   ? run_cis2(method, C, N, Nc, table, s, &c0)
                               : cis0 ? run_cis0(C, N, Nc, table, s)
                                      : method_stage(method, list, C, N, Nc, stored_ladder, s);
  ten_ao_pair_exchange_keep_end();
  if (is_ccd4(method)) {
    double e4 = ccd_fourth_order(method, r.total, s.No, s.Nv);
    msg_transfer(&e4, 1, 2, 0, 'b');
    r.total += e4;
  }
  if (triples) {
    r.triples = closed_triples(method, r.total, s.No, s.Nv, with_density);
    msg_transfer(&r.triples, 1, 2, 0, 'b');
    r.total += r.triples;
  }
  if (with_density) {
    StageTimer timer("density and relaxation");
    if (keep_ladder) ten_ao_pair_exchange_keep("ci.Knnnn", list);
    const ClosedDensityPieces pieces = method_densities(method, list, C, N, Nc, stored_ladder, s, c0, timer);
    density_stage(method, pieces, list, fock, C, N, Nc, stored_ladder, density, s);
    ten_ao_pair_exchange_keep_end();
    r.density = true;
  }
  if (fit != nullptr)
    for (const char* name : {"ci.Rmvv", "ci.Rmvo", "ci.Rmoo", "ci.Rmnv", "ci.Rmno"}) rec_free(name);
  for (auto it = vectors.rbegin(); it != vectors.rend(); ++it) rec_free(*it);
  if (cis0 || excited || cis2) rec_free("ci.U1");
  release(records);
  return r;
}

}  // namespace

AmplitudeIterationResult cc_closed_shell_run(ClosedAmplitudeMethod method, const char* list, const char* fock,
                                             const char* C, int32_t N, int32_t Nc, int32_t v4,
                                             const ClosedDensityRequest& density,
                                             const AmplitudeIterationSettings& s) {
  return closed_shell_run(method, list, nullptr, fock, C, N, Nc, v4, density, s);
}

AmplitudeIterationResult cc_closed_shell_fitted(ClosedAmplitudeMethod method, const FittedIntegrals& fit,
                                                const char* fock, const char* C, int32_t N, int32_t Nc,
                                                const AmplitudeIterationSettings& s) {
  return closed_shell_run(method, nullptr, &fit, fock, C, N, Nc, 1, ClosedDensityRequest{}, s);
}

OrbitalOptimisedResult cc_orbital_optimised_run(int32_t cc0d, const char* list, const double* constant, int32_t N,
                                                int32_t Nc, const AmplitudeIterationSettings& s) {
  // CC0D keeps the (vv|vv) classes (it has no AO-driven ladder); CC02 needs
  // no ladder at all.
  std::vector<RecordShape> records;
  for (const RecordShape& x : record_catalogue(N, Nc, s.No, s.Nv, cc0d != 0))
    if (std::strcmp(x.name, "ci.Tnnoo") != 0 && std::strcmp(x.name, "ci.Gnnoo") != 0) records.push_back(x);
  const int32_t packed = static_cast<int32_t>(int64_t{N} * (N + 1) / 2);
  records.push_back({"ci.D0nn", packed, 1, 0, 0});
  records.push_back({"ci.Jnn", packed, 1, 0, 0});
  declare(records);
  const OrbitalOptimisedResult r =
      cc0d != 0 ? cc_iterate_cc0d(list, constant, N, Nc, s) : cc_iterate_cc02(list, constant, N, Nc, s);
  release(records);
  return r;
}

AmplitudeIterationResult cc_ccd_mp2_run(const char* list, const char* S_fp, const char* S_pp, int32_t N, int32_t N1,
                                        int32_t Nc, const AmplitudeIterationSettings& s) {
  const int32_t No = s.No, Nu = N - Nc - No, Nv = N1 - Nc - No;
  if (Nv < 0 || N1 > N)
    run_fatal_stop_printf("\n theory CCD&MP2: the second basis (\"Basis1\") has %d functions; it needs at least the"
                          " %d occupied orbitals and at most the %d functions of the first basis\n",
                          N1, Nc + No, N);
  if (run_state.master) {
    std::printf(" Nc=%d No=%d Nv=%d+%d N=%d,%d\n", Nc, No, Nv, Nu - Nv, N, N1);
    std::fflush(stdout);
  }
  AmplitudeIterationSettings inner = s;
  inner.Nv = Nv;
  // The closed-shell catalogue over v (with the stored ladder), the full
  // virtual space u and the split orbitals.
  std::vector<RecordShape> records = {{"ci.Cno", N, N, 0, 0}, {"ci.Fnu", N, Nu, 0, 0}, {"ci.Fuu", Nu, Nu, 0, 0},
                                      {"ci.eu", Nu, 1, 0, 0},  {"ci.Rnuoo", N, Nu, No, No},
                                      {"ci.Ruuoo", Nu, Nu, No, No}, {"ci.Tuuoo", Nu, Nu, No, No},
                                      {"ci.Guuoo", Nu, Nu, No, No}};
  for (const RecordShape& x : record_catalogue(N, Nc, No, Nv, true))
    if (std::strcmp(x.name, "ci.Rnvoo") != 0) records.push_back(x);
  declare(records);
  ten_split_virtual_space("ci.Cno", "Ca", "Fa", S_fp, S_pp, Nc + No, N, N1);
  ten_transform_integrals_two_virtual_spaces(list, "Fa", "ci.Cno", TwoVirtualTransformNames{}, N, Nc, No, Nv, Nu);
  const AmplitudeIterationResult r = cc_iterate_ccd_mp2(Nu, inner);
  release(records);
  return r;
}

namespace {

// The density pieces of local MP2 over the driver's records: 2 (2T - T^T)
// over K, the occupied and virtual blocks over "ci.Foo" and "ci.Fvv" (both
// made symmetric), and no oooo or vovo piece.
void local_mp2_density(int32_t No, int32_t Nv) {
  const double two = 2.0;
  ten_combine_vvoo_slots("ci.Rvvoo", "ci.Tvvoo", &two, 0.0, 0, 0, 1, No, Nv, 1);
  ten_contract_vvooo_abik_abjk("ci.Tvvoo", "ci.Tvvoo", "ci.Foo", -2.0, 0.0, No, Nv);
  ten_symmetrize_replicated("ci.Foo", No);
  ten_contract_vvvoo_acij_bcij("ci.Tvvoo", "ci.Tvvoo", "ci.Fvv", 2.0, 0.0, No, Nv);
  ten_symmetrize_replicated("ci.Fvv", Nv);
  zero_tensor("ci.Roooo", No, No, No, No);
  zero_tensor("ci.Rvovo", Nv, Nv, No, No);
}

// From the Lagrangian "ci.Wno" over the localised orbitals "loc_Cno" (No
// occupied and Nv virtual after Nc core orbitals, each block localised
// apart from the canonical "Ca"): the response of both localisations (the
// dipole weights into `dipole_weights`, the Lagrangian carried to "Ca"),
// then the orbital relaxation into the relaxed q.D and q.W.
void local_relaxed_densities(const char* list, const char* dipoles, const char* dipole_weights, int32_t N,
                             int32_t Nc, int32_t No, int32_t Nv, const ClosedDensityRequest& q) {
  ten_localization_response(dipoles, "Ca", "loc_Cno", "S", "ci.Wno", "ci.Wno", dipole_weights, Nc, No, N, 0);
  ten_localization_response(dipoles, "Ca", "loc_Cno", "S", "ci.Wno", "ci.Wno", dipole_weights, Nc + No, Nv, N, 1);
  if (q.lagrangian != nullptr && run_state.master) scf_record_axpby(q.lagrangian, "ci.Wno", nullptr, 1.0, 0.0, 0, 0, 0, N * N);
  cc_orbital_relaxation_local(q.D, q.W, "ci.Wno", "Ca", q.e, "ci.Wvo", "ci.Xvo", list, "ci.D0nn", "ci.D1nn",
                              "ci.F1nn", N, Nc + No, q.limit, q.threshold);
}

// The density stage of the local methods: the pieces back-transformed over
// the localised orbitals into the Lagrangian and the AO correlation density
// (one-particle blocks with the non-diagonal Fock blocks), the response of
// both Boys localisations (the dipole weights into `dipole_weights`, the
// Lagrangian carried to the canonical orbitals), the orbital relaxation
// and, for a gradient, the AO two-particle density in the integral list.
void local_density_stage(int32_t level, const char* list, const char* dipoles, const char* dipole_weights,
                         int32_t N, int32_t Nc, const ClosedDensityRequest& q, const AmplitudeIterationSettings& s) {
  const int32_t No = s.No, Nv = s.Nv;
  ClosedDensityPieces pieces;
  if (level < 4) pieces.vvvv = nullptr;
  ten_backtransform_density(list, "loc_Cno", "ci.Wno", ClosedTransformNames{}, q.D, "ci.Foo", "ci.Fvv", pieces, N,
                            Nc, No, Nv, 0, level);
  local_relaxed_densities(list, dipoles, dipole_weights, N, Nc, No, Nv, q);
  if (q.stage < 2) return;
  ten_density_ao_direct_terms(list, "loc_Cno", "ci.D0nn", "ci.D1nn", "ci.Rnnno", level >= 4 ? "ci.Rnnnv" : nullptr,
                              nullptr, nullptr, nullptr, nullptr, N, Nc, No, Nv, level, 0, 0);
}

}  // namespace

AmplitudeIterationResult cc_local_run(int32_t ccd, const char* list, const char* dipoles, int32_t N, int32_t Nc,
                                      double ecut, const ClosedDensityRequest& q, const char* dipole_weights,
                                      const AmplitudeIterationSettings& s) {
  const int32_t No = s.No, Nv = s.Nv, level = ccd != 0 ? 4 : 2;
  if (run_state.master) {
    std::printf("\n Nc=%2d No=%2d Nv=%3d N=%3d\n", Nc, No, Nv, N);
    std::fflush(stdout);
  }
  std::vector<RecordShape> records = {{"loc_Cno", N, N, 0, 0}};
  for (const RecordShape& x : record_catalogue(N, Nc, No, Nv, ccd != 0))
    if (std::strcmp(x.name, "ci.Tnnoo") != 0 && std::strcmp(x.name, "ci.Gnnoo") != 0) records.push_back(x);
  for (const RecordShape& x : density_records(N, No, Nv, true)) records.push_back(x);
  declare(records);
  if (run_state.master) {
    rec_allocate("ci.Kvo", 4 * int64_t{No} * (Nv + 1));
    rec_allocate("ci.Kvoo", 4 * int64_t{No} * No * (Nv + 1));
  }
  // The core orbitals stay as they are; occupied and virtual orbitals are
  // localised apart.
  if (run_state.master) scf_record_axpby("loc_Cno", "Ca", nullptr, 1.0, 0.0, 0, 0, 0, N * N);
  scf_localize_orbitals("loc_Cno", nullptr, "Ca", dipoles, Nc, No, N);
  scf_localize_orbitals("loc_Cno", nullptr, "Ca", dipoles, Nc + No, Nv, N);
  ten_transform_integrals(list, "Fa", "loc_Cno", ClosedTransformNames{}, N, Nc, No, Nv, 0, level, 1);
  ten_extract_pair_diagonal("ci.Rvvoo", "ci.Qvo", No, Nv);
  ten_select_orbital_domains("ci.Qvo", "ci.eo", "ci.ev", "ci.Kvo", No, Nv, ecut);
  ten_build_pair_domains("ci.Kvoo", "ci.Kvo", No, Nv);
  AmplitudeIterationResult r = ccd != 0 ? cc_iterate_local_ccd(s) : cc_iterate_local_mp2("ci.Kvoo", s);
  if (q.stage > 0) {
    if (ccd != 0)
      cc_density_ccd("ci.Foo", "ci.Fvv", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Zvvoo",
                     "dm.Avvoo", "dm.Qoooo", "dm.Qvvoo", "dm.Qoo", "dm.Qvv", No, Nv, 1, 0);
    else
      local_mp2_density(No, Nv);
    local_density_stage(level, list, dipoles, dipole_weights, N, Nc, q, s);
    r.density = true;
  }
  if (run_state.master) {
    rec_free("ci.Kvoo");
    rec_free("ci.Kvo");
  }
  release(records);
  return r;
}

AmplitudeIterationResult cc_run_local_variant(int32_t ccd, const char* list, const char* S, const char* moments,
                                              const char* fock, int32_t natoms, int32_t N, int32_t Nc,
                                              const AmplitudeIterationSettings& s) {
  const int32_t No = s.No, Nv = s.Nv, level = ccd != 0 ? 4 : 2;
  if (run_state.master) {
    std::printf("\n Nc=%2d No=%2d Nv=%3d N=%3d\n", Nc, No, Nv, N);
    std::fflush(stdout);
  }
  std::vector<RecordShape> records = {
      {"ci.Cno_loc", N, N, 0, 0}, {"ci.Coo_loc", No, No, 0, 0}, {"ci.Cvv_loc", Nv, Nv, 0, 0}, {"ci.xo_loc", 9, No, 0, 0}};
  for (const RecordShape& x : record_catalogue(N, Nc, No, Nv, ccd != 0))
    if (std::strcmp(x.name, "ci.Tnnoo") != 0 && std::strcmp(x.name, "ci.Gnnoo") != 0) records.push_back(x);
  records.push_back({"ci.Eoo", No, No, 0, 0});
  for (const RecordShape& x : density_records(N, No, Nv, true)) records.push_back(x);
  declare(records);
  // Occupied and virtual orbitals localised apart, the core ones kept; the
  // nine moments of the localised occupied orbitals and the populations.
  if (run_state.master) scf_record_axpby("ci.Cno_loc", "Ca", nullptr, 1.0, 0.0, 0, 0, 0, N * N);
  scf_localize_orbitals("ci.Cno_loc", "ci.Coo_loc", "Ca", moments, Nc, No, N);
  ten_orbital_expectation_values(moments, "ci.Cno_loc", "ci.xo_loc", Nc, No, N, 9);
  scf_localize_orbitals("ci.Cno_loc", "ci.Cvv_loc", "Ca", moments, Nc + No, Nv, N);
  prop_print_orbital_populations(S, "ci.Cno_loc", "n_basis", natoms, N, Nc, No, 0);
  prop_print_orbital_populations("S12", "ci.Cno_loc", "n_basis", natoms, N, Nc, No, 1);
  prop_print_orbital_populations(S, "ci.Cno_loc", "n_basis", natoms, N, Nc + No, Nv, 0);
  ten_transform_integrals(list, fock, "ci.Cno_loc", ClosedTransformNames{}, N, Nc, No, Nv, 0, level, 1);
  AmplitudeIterationResult r;
  if (ccd != 0) {
    r = cc_iterate_local_ccd(s);
    cc_density_ccd("ci.Foo", "ci.Fvv", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Zvvoo",
                   "dm.Avvoo", "dm.Qoooo", "dm.Qvvoo", "dm.Qoo", "dm.Qvv", No, Nv, 1, 0);
  } else {
    // Every pair keeps every virtual orbital: no domain selection.
    const int64_t pairs = int64_t{No} * No;
    if (run_state.master) {
      std::vector<int32_t> P(static_cast<size_t>(pairs * (Nv + 1)), Nv);
      for (int64_t p = 0; p < pairs; ++p)
        for (int32_t a = 0; a < Nv; ++a) P[static_cast<size_t>(pairs + p * Nv + a)] = a;
      rec_allocate("ci.Kvoo", 4 * pairs * (Nv + 1));
      rec_write("ci.Kvoo", 0, P.data(), 4 * pairs * (Nv + 1));
    }
    r = cc_iterate_local_mp2("ci.Kvoo", s);
    if (run_state.master) rec_free("ci.Kvoo");
    // The pair energies and the dispersion table of the distant pairs.
    ten_pair_energies("ci.Tvvoo", "ci.Rvvoo", "ci.Eoo", No, Nv);
    if (run_state.master) rec_allocate("A_o", 8 * 7 * int64_t{std::max(No, 1)});
    ten_orbital_polarizabilities("A_o", "ci.eo", "ea", moments, "ci.Cno_loc", "Ca", N, Nc, No);
    ten_print_pair_energies("ci.Eoo", "ci.xo_loc", "A_o", No);
    if (run_state.master) rec_free("A_o");
  }
  // Only the two-particle pieces go back to the AO basis.
  ten_backtransform_density(list, "ci.Cno_loc", "ci.Wno", ClosedTransformNames{}, nullptr, nullptr, nullptr,
                            ClosedDensityPieces{}, N, Nc, No, Nv, 0, level);
  release(records);
  return r;
}

namespace {

// The densities of LCCD+MP2 over the records of the two spaces: the whole
// space's vvoo piece (2Z - Z^T) + (2T - T^T) over "ci.RVVOO" and its
// one-particle blocks over "ci.FOO", "ci.FVV"; over the first fragment's
// records the CCD pieces of its corners t, z less that linear part.
void lccd_mp2_density(int32_t NO, int32_t NV, int32_t No, int32_t Nv) {
  const double one = 1.0, minus = -1.0;
  ten_combine_vvoo_slots("ci.RVVOO", "ci.ZVVOO", &one, 0.0, 0, 0, 1, NO, NV, 1);
  ten_combine_vvoo_slots("ci.RVVOO", "ci.TVVOO", &one, 1.0, 0, 0, 1, NO, NV, 1);
  ten_contract_vvooo_abik_abjk("ci.ZVVOO", "ci.TVVOO", "ci.FOO", -2.0, 0.0, NO, NV);
  ten_symmetrize_replicated("ci.FOO", NO);
  ten_contract_vvvoo_acij_bcij("ci.ZVVOO", "ci.TVVOO", "ci.FVV", 2.0, 0.0, NO, NV);
  ten_symmetrize_replicated("ci.FVV", NV);
  // A fragment without virtual orbitals has only its (oo|oo) piece, zero.
  if (No > 0 && Nv == 0) zero_tensor("ci.Roooo", No, No, No, No);
  if (No == 0 || Nv == 0) return;
  ten_copy_vvoo_subblock("ci.TVVOO", "ci.Tvvoo", NO, NV, No, Nv, 1);
  ten_copy_vvoo_subblock("ci.ZVVOO", "ci.Zvvoo", NO, NV, No, Nv, 1);
  // The fragment's one-particle blocks land on its Fock blocks, which
  // nothing reads any more.
  cc_density_ccd("ci.Foo", "ci.Fvv", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Zvvoo",
                 "dm.Avvoo", "dm.Qoooo", "dm.Qvvoo", "dm.Qoo", "dm.Qvv", No, Nv, 1, 0);
  ten_combine_vvoo_slots("ci.Rvvoo", "ci.Zvvoo", &minus, 1.0, 0, 0, 1, No, Nv, 1);
  ten_combine_vvoo_slots("ci.Rvvoo", "ci.Tvvoo", &minus, 1.0, 0, 0, 1, No, Nv, 1);
}

}  // namespace

namespace {

// The records of LCCD+MP2 (whole space NO, NV; first fragment No, Nv).
std::vector<RecordShape> lccd_mp2_records(int32_t N, int32_t Nc, int32_t NO, int32_t No, int32_t Nv) {
  const int32_t NV = N - Nc - NO;
  std::vector<RecordShape> records = {{"loc_Cno", N, N, 0, 0},          {"ci.FnO", N, NO, 0, 0},
                                      {"ci.FnV", N, NV, 0, 0},          {"ci.FOO", NO, NO, 0, 0},
                                      {"ci.FVV", NV, NV, 0, 0},         {"ci.RnnnO", N, -1, N, NO},
                                      {"ci.RnnOO", N, N, NO, NO},       {"ci.RnVOO", N, NV, NO, NO},
                                      {"ci.RVVOO", NV, NV, NO, NO},     {"ci.TVVOO", NV, NV, NO, NO},
                                      {"ci.GVVOO", NV, NV, NO, NO},     {"ci.ZVVOO", NV, NV, NO, NO}};
  // The fragment classes of the catalogue; the orbital energies of the
  // whole space.
  for (const RecordShape& x : record_catalogue(N, Nc, No, Nv, true)) {
    if (std::strcmp(x.name, "ci.eo") == 0) records.push_back({"ci.eo", NO, 1, 0, 0});
    else if (std::strcmp(x.name, "ci.ev") == 0) records.push_back({"ci.ev", NV, 1, 0, 0});
    else records.push_back(x);
  }
  for (const RecordShape& x : density_records(N, No, Nv, true)) records.push_back(x);
  return records;
}

// "loc_Cno": the occupied and the virtual orbitals of `reference` localised
// apart and sorted by their population on the first M functions; the core
// columns copied.
void lccd_mp2_localise(const char* reference, const char* S, const char* dipoles, int32_t N, int32_t Nc,
                       int32_t NO, int32_t M) {
  const int32_t NV = N - Nc - NO;
  if (run_state.master) scf_record_axpby("loc_Cno", reference, nullptr, 1.0, 0.0, 0, 0, 0, N * N);
  scf_localize_orbitals("loc_Cno", nullptr, reference, dipoles, Nc, NO, N);
  scf_localize_orbitals("loc_Cno", nullptr, reference, dipoles, Nc + NO, NV, N);
  cc_sort_orbitals_by_population(S, "loc_Cno", N, M, Nc, NO);
  cc_sort_orbitals_by_population(S, "loc_Cno", N, M, Nc + NO, NV);
}

}  // namespace

AmplitudeIterationResult cc_lccd_mp2_run(const char* list, const char* S, const char* dipoles, int32_t N, int32_t Nc,
                                         int32_t NO, int32_t M, const ClosedDensityRequest& q,
                                         const char* dipole_weights, const AmplitudeIterationSettings& s) {
  const int32_t NV = N - Nc - NO, No = s.No, Nv = s.Nv;
  if (No < 0 || Nv < 0 || No > NO || Nv > NV)
    run_fatal_stop_printf("\n theory LCCD+MP2: the first fragment's %d occupied and %d virtual orbitals do not fit"
                          " the %d occupied and %d virtual orbitals of the molecule\n",
                          No, Nv, NO, NV);
  if (run_state.master) {
    std::printf(" Nc=%2d NO=%2d NV=%3d N=%3d\n", Nc, NO, NV, N);
    std::printf("       No=%2d Nv=%3d M=%3d\n", No, Nv, M);
    std::fflush(stdout);
  }
  const std::vector<RecordShape> records = lccd_mp2_records(N, Nc, NO, No, Nv);
  declare(records);
  lccd_mp2_localise("Ca", S, dipoles, N, Nc, NO, M);
  ten_transform_integrals_two_spaces(list, "Fa", "loc_Cno", TwoSpaceTransformNames{}, N, Nc, No, Nv, NO, NV, 0, 4);
  AmplitudeIterationResult r = cc_iterate_lccd_mp2(NO, NV, q.stage > 0 ? 1 : 0, s);
  if (q.stage > 0) {
    lccd_mp2_density(NO, NV, No, Nv);
    ClosedDensityPieces pieces;
    ten_backtransform_density_two_spaces(list, "loc_Cno", "ci.Wno", TwoSpaceTransformNames{}, q.D, "ci.FOO",
                                         "ci.FVV", "ci.RVVOO", pieces, N, Nc, No, Nv, NO, NV, 0, 4);
    if (q.unrelaxed != nullptr && run_state.master)
      scf_record_axpby(q.unrelaxed, q.D, nullptr, 1.0, 0.0, 0, 0, 0, static_cast<int32_t>(int64_t{N} * (N + 1) / 2));
    local_relaxed_densities(list, dipoles, dipole_weights, N, Nc, NO, NV, q);
    if (q.stage >= 2)
      ten_density_ao_direct_terms(list, "loc_Cno", "ci.D0nn", "ci.D1nn", "ci.RnnnO", "ci.Rnnnv", nullptr, nullptr,
                                  nullptr, nullptr, N, Nc, NO, Nv, 4, 0, 0);
    r.density = true;
  }
  release(records);
  return r;
}

// ---------------------------------------------------------------- LCCD+MP2 checks

namespace {

constexpr double kCheckStep = 1e-4;

// The correlation energy of LCCD+MP2 (limit 80, threshold 1e-10, SCF
// energy 0) in the orbitals `orbitals`, or in those localised anew from the
// reference orbitals when `orbitals` is null; the records are the caller's.
double lccd_mp2_check_energy(const LccdMp2Check& c, const char* orbitals) {
  const int32_t NV = c.N - c.Nc - c.NO;
  if (orbitals == nullptr) {
    lccd_mp2_localise(c.reference, c.S, c.dipoles, c.N, c.Nc, c.NO, c.M);
  } else if (run_state.master) {
    scf_record_axpby("loc_Cno", orbitals, nullptr, 1.0, 0.0, 0, 0, 0, c.N * c.N);
  }
  ten_transform_integrals_two_spaces(c.list, c.fock, "loc_Cno", TwoSpaceTransformNames{}, c.N, c.Nc, c.No, c.Nv,
                                     c.NO, NV, 0, 4);
  AmplitudeIterationSettings s;
  s.No = c.No;
  s.Nv = c.Nv;
  s.iterations = 80;
  s.threshold = 1e-10;
  s.reference = 0.0;
  return cc_iterate_lccd_mp2(c.NO, NV, 0, s).total;
}

// Central differences of energy() over the elements `index` of `record`
// (offsets in doubles): the master displaces one element at a time by
// +-h and restores it.  Returns the quotients on the master.
template <typename Energy>
std::vector<double> central_differences(const char* record, const std::vector<int64_t>& index, Energy energy) {
  std::vector<double> d(index.size(), 0.0);
  for (size_t k = 0; k < index.size(); ++k) {
    double v = 0.0;
    auto put = [&](double x) {
      if (run_state.master) rec_write(record, 8 * index[k], &x, 8);
    };
    if (run_state.master) rec_read(record, 8 * index[k], &v, 8);
    put(v + kCheckStep);
    const double plus = energy();
    put(v - kCheckStep);
    const double minus = energy();
    put(v);
    d[k] = (plus - minus) / (2.0 * kCheckStep);
  }
  return d;
}

// Packed triangles (k of them, each of n(n+1)/2): off-diagonal quotients
// halved, the derivative with respect to one of the two equal elements.
void halve_off_diagonal(std::vector<double>& d, int32_t n) {
  const int64_t packed = int64_t{n} * (n + 1) / 2;
  for (size_t e = 0; e < d.size(); ++e) {
    const int64_t k = static_cast<int64_t>(e) % packed;
    int64_t i = 0;
    while ((i + 1) * (i + 2) / 2 <= k) ++i;
    if (k - i * (i + 1) / 2 != i) d[e] *= 0.5;
  }
}

// Master: the title and the numbers, `columns` to a line.
void print_check(const char* title, const std::vector<double>& d, int64_t columns) {
  if (!run_state.master) return;
  std::printf("\n %s\n", title);
  for (size_t k = 0; k < d.size(); ++k)
    std::printf("%14.10lf%s", d[k], (static_cast<int64_t>(k) + 1) % columns == 0 || k + 1 == d.size() ? "\n" : "");
  std::fflush(stdout);
}

// Declares the records, runs the differences and releases the records;
// only the master keeps the numbers.
template <typename Run>
std::vector<double> lccd_mp2_check(const LccdMp2Check& c, Run run) {
  const std::vector<RecordShape> records = lccd_mp2_records(c.N, c.Nc, c.NO, c.No, c.Nv);
  declare(records);
  std::vector<double> d = run();
  release(records);
  if (!run_state.master) d.clear();
  return d;
}

// Coefficients (mu, p) of the orbital columns Nc .. N - 1, N to a column.
std::vector<int64_t> orbital_columns(int32_t N, int32_t Nc) {
  std::vector<int64_t> index;
  for (int64_t p = Nc; p < N; ++p)
    for (int64_t mu = 0; mu < N; ++mu) index.push_back(mu + int64_t{N} * p);
  return index;
}

// The N x N matrix of the quotients over columns Nc .. N - 1.
std::vector<double> orbital_matrix(const std::vector<double>& d, int32_t N, int32_t Nc) {
  std::vector<double> Y(static_cast<size_t>(N) * N, 0.0);
  std::copy(d.begin(), d.end(), Y.begin() + int64_t{N} * Nc);
  return Y;
}

std::vector<int64_t> first_elements(int64_t count) {
  std::vector<int64_t> index(static_cast<size_t>(count));
  for (int64_t k = 0; k < count; ++k) index[k] = k;
  return index;
}

}  // namespace

std::vector<double> cc_check_lccd_mp2_orbital_gradient(const LccdMp2Check& c, const char* localized) {
  std::vector<double> Y = lccd_mp2_check(c, [&] {
    const std::vector<double> d = central_differences(localized, orbital_columns(c.N, c.Nc),
                                                      [&] { return lccd_mp2_check_energy(c, localized); });
    return orbital_matrix(d, c.N, c.Nc);
  });
  print_check("Y(num):", Y, c.N);
  return Y;
}

std::vector<double> cc_check_lccd_mp2_orbital_gradient_relocalised(const LccdMp2Check& c) {
  std::vector<double> Y = lccd_mp2_check(c, [&] {
    const std::vector<double> d = central_differences(c.reference, orbital_columns(c.N, c.Nc),
                                                      [&] { return lccd_mp2_check_energy(c, nullptr); });
    return orbital_matrix(d, c.N, c.Nc);
  });
  print_check("Y(num):", Y, c.N);
  return Y;
}

std::vector<double> cc_check_lccd_mp2_density(const LccdMp2Check& c, const char* localized) {
  const int64_t packed = int64_t{c.N} * (c.N + 1) / 2;
  std::vector<double> D = lccd_mp2_check(c, [&] {
    return central_differences(c.fock, first_elements(packed), [&] { return lccd_mp2_check_energy(c, localized); });
  });
  halve_off_diagonal(D, c.N);
  print_check("D(num):", D, c.N);
  return D;
}

std::vector<double> cc_check_lccd_mp2_dipole_weights(const LccdMp2Check& c) {
  const int64_t packed = int64_t{c.N} * (c.N + 1) / 2;
  std::vector<double> W = lccd_mp2_check(c, [&] {
    return central_differences(c.dipoles, first_elements(3 * packed), [&] { return lccd_mp2_check_energy(c, nullptr); });
  });
  halve_off_diagonal(W, c.N);
  print_check("Wx(num):", W, c.N);
  return W;
}

}  // namespace kelvane
