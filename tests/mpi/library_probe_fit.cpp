// The fitted-Coulomb layer on several nodes: the set-up with its records,
// the three members of the three-centre store and their counts, projections
// and Coulomb matrices from each store, the direct record wrappers, the
// metric and its inverse, the half-transformed records both ways, and the
// gradients of the stored, pair-fit, half-transformed and metric terms.
// Water dimer, the small test library (s, p, d orbitals; s to f fitting).
#include <deque>
#include <string>
#include <vector>

#include "integrals/drivers/fit_coulomb_setup.h"
#include "integrals/drivers/fit_half_transformed.h"
#include "integrals/drivers/fit_pair_local.h"
#include "integrals/drivers/fit_record_wrappers.h"
#include "integrals/drivers/fit_records.h"
#include "integrals/drivers/fit_stored_coulomb.h"
#include "integrals/drivers/fit_three_centre_gradient.h"
#include "integrals/drivers/fit_three_centre_store.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/tests/fit_test_support.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

// Screening that removes some three-centre blocks between the two waters.
constexpr double kThreshold = 1e-8;
constexpr double kEigenvalueCut = 1e-10;

void write_vector(const char* name, const std::vector<double>& v) {
  rec_write(name, 0, v.data(), 8 * static_cast<int64_t>(v.size()));
}

std::vector<double> read_on_master(const char* name, int64_t n) {
  std::vector<double> v(n, 0.0);
  if (run_state.master) rec_read(name, 0, v.data(), 8 * n);
  return v;
}

// Doubles of this node's pair-fit coefficient record, from its index
// record: per owned atom i and partner j, nfun(i) nfun(j) (nfit(j) +
// nfit(i) when j != i).
int64_t pair_coefficient_count(const char* index, int32_t N) {
  std::vector<int32_t> words(intd_pair_fit_index_words(N));
  rec_read(index, 0, words.data(), 4 * static_cast<int64_t>(words.size()));
  const int32_t nown = words[1];
  const int32_t* bf = words.data() + 2;
  const int32_t* ff = bf + N + 1;
  const int32_t* owned = ff + N + 1;
  const int32_t* partners = owned + N;
  int64_t count = 0;
  for (int32_t k = 0; k < nown; ++k) {
    const int32_t i = owned[k];
    for (int32_t q = 0; q < N && partners[i * N + q] >= 0; ++q) {
      const int32_t j = partners[i * N + q];
      const int64_t w = int64_t{bf[i + 1] - bf[i]} * (bf[j + 1] - bf[j]);
      count += w * (ff[j + 1] - ff[j]) + (j != i ? w * (ff[i + 1] - ff[i]) : 0);
    }
  }
  return count;
}

// A weight record with the layout of a node's record: its own values.
void copy_as_weights(const char* weights, const char* values, int64_t count) {
  if (count > 0)
    rec_copy(weights, values, 0, 0, 8 * count);
  else
    rec_allocate(weights, 8);
}

// Every call of the layer on one molecule; results named "<tag>.<what>".
void fit_family(const std::vector<TestAtom>& atoms, const std::string& prefix) {
  ProbeSystem s;
  s.load(atoms, fit_test::kSmallLibrary, prefix.substr(0, 1));
  const int32_t nodes = run_state.nodes, N3 = 3 * s.N;
  // Records of this molecule's own (a record keeps its first size).
  const std::string record_prefix = prefix.substr(0, 1);
  std::deque<std::string> names;
  auto R = [&](const char* name) { return names.emplace_back(record_prefix + name).c_str(); };

  // The set-up with the pair-local fit and the store by groups.
  intd_coulomb_fit_setup(R("Molecule"), R("Basis"), R("Basis2"), R("QNN"), R("Kpr"), R("Krr"), R("mm_b"), R("vmq"),
                         R("IC"), R("Cmnn"), R("IMNN"), R("VMNN"), nullptr, nullptr, 0, 1, kThreshold, kEigenvalueCut);
  emit(prefix + "setup.bounds", read_on_master(R("QNN"), s.bas->nshell * int64_t{s.bas->nshell + 1} / 2),
       kSumTolerance);
  emit(prefix + "setup.nuclear_potential", read_on_master(R("vmq"), s.nfit), kSumTolerance);
  {
    std::vector<int32_t> partners(s.N * s.N), offsets(s.fit->nshell + 1);
    if (run_state.master) rec_read(R("Krr"), 0, partners.data(), 4 * s.N * s.N);
    rec_read(R("mm_b"), 0, offsets.data(), 4 * static_cast<int64_t>(offsets.size()));
    emit_integers(prefix + "setup.partners", partners.data(), s.N * s.N);
    emit_integers(prefix + "setup.fit_offsets", offsets.data(), static_cast<int64_t>(offsets.size()));
  }

  // Inputs held by the master: two densities, two fit vectors, five orbital
  // vectors, a gradient to add to and a packed matrix over the fitting set.
  write_vector(R("Dens"), master_vector(2 * s.packed, 11));
  write_vector(R("Cfit"), master_vector(2 * s.nfit, 12));
  write_vector(R("Cvec"), master_vector(5 * s.nbf, 13));
  write_vector(R("Rvec"), master_vector(5 * s.nbf, 14));
  write_vector(R("Gstart"), master_vector(N3, 15));
  write_vector(R("Mfit"), master_vector(s.nfit * (s.nfit + 1) / 2, 16));

  IntdRowRecords rows(R("Molecule"), R("Basis"), R("Basis2"), R("Kpr"), R("Krr"));
  NodeIntegralCounts counts = intd_take_node_counts();
  using Store = void (*)(const char*, const char*, const Basis*, const Basis*, const int32_t*, const int32_t*, int64_t*,
                         int64_t*, int32_t, double);
  const Store members[3] = {intd_three_centre_store, intd_three_centre_store_direct,
                            intd_three_centre_store_shell_lists};
  using Gradient = void (*)(const char*, const char*, const Basis*, const Basis*, double*, const int32_t*,
                            const int32_t*, int32_t, double);
  const Gradient gradients[3] = {intd_three_centre_gradient, intd_three_centre_gradient_direct,
                                 intd_three_centre_gradient_shell_lists};
  for (int m = 0; m < 3; ++m) {
    const std::string tag = prefix + "store" + std::to_string(m);
    const std::string values = R("V3c") + std::to_string(m), index = R("I3c") + std::to_string(m);
    const std::string weights = R("W3c") + std::to_string(m);
    members[m](values.c_str(), index.c_str(), rows.basis, rows.fit, rows.owners, rows.partners, counts.integrals,
               counts.blocks, 0, kThreshold);
    const int64_t totals[2] = {counts.integrals[nodes], counts.blocks[nodes]};
    emit_integers(tag + ".totals", totals, 2);
    intd_fit_project_density_stored(index.c_str(), values.c_str(), R("Dens"), R("gamma"), 2);
    emit(tag + ".gamma", read_on_master(R("gamma"), 2 * s.nfit), kSumTolerance);
    intd_coulomb_from_fit_stored(index.c_str(), values.c_str(), R("Jout"), R("Cfit"), 2);
    emit(tag + ".coulomb", read_on_master(R("Jout"), 2 * s.packed), kSumTolerance);
    // The gradient of half the sum of the squares of the stored values.
    copy_as_weights(weights.c_str(), values.c_str(), counts.integrals[run_state.node]);
    // The other nodes' gradient arguments are not used: null for the last.
    std::vector<double> G = master_vector(N3, 17);
    gradients[m](weights.c_str(), index.c_str(), rows.basis, rows.fit, master_buffer(G, m == 2), rows.owners,
                 rows.partners, 0, kThreshold);
    emit(tag + ".gradient", G, kSumTolerance);
  }
  mem_release(counts.integrals);

  // The record form of the gradient: pair-fit weights (the coefficients)
  // and the stored weights of the store by groups.
  copy_as_weights(R("Wpair"), R("Cmnn"), pair_coefficient_count(R("IC"), s.N));
  rec_copy(R("Grad"), R("Gstart"), 0, 0, 8 * N3);
  intd_coulomb_fit_gradient_records(R("Molecule"), R("Basis"), R("Basis2"), R("QNN"), R("Kpr"), R("Krr"), R("IC"),
                                    R("Wpair"), R("I3c1"), R("W3c1"), R("Grad"), 0, 1, kThreshold, kEigenvalueCut);
  emit(prefix + "records.fit_gradient", read_on_master(R("Grad"), N3), kSumTolerance);
  {
    std::vector<double> G = master_vector(N3, 18);
    intd_pair_local_fit_gradient(R("Wpair"), R("IC"), rows.basis, rows.fit, master_buffer(G, true), 3, 0, kThreshold,
                                 kEigenvalueCut);
    emit(prefix + "pair_fit.gradient", G, kSumTolerance);
  }

  // Half-transformed records: vectors 1 .. 3 of five forward, the record
  // itself back (vectors 0 and 4 of the output must stay the master's).
  intd_half_transformed_coulomb_records(R("H3c"), R("Cvec"), R("Molecule"), R("Basis"), R("Basis2"), R("Kpr"), R("Krr"),
                                        1, 3, 1, 0, kThreshold);
  intd_half_transformed_coulomb_records(R("H3c"), R("Rvec"), R("Molecule"), R("Basis"), R("Basis2"), R("Kpr"), R("Krr"),
                                        1, 3, 0, 0, kThreshold);
  emit(prefix + "half.back_transformed", read_on_master(R("Rvec"), 5 * s.nbf), kSumTolerance);
  rec_copy(R("Grad"), R("Gstart"), 0, 0, 8 * N3);
  intd_half_transformed_coulomb_gradient(R("H3c"), R("Cvec"), R("Grad"), R("Molecule"), R("Basis"), R("Basis2"),
                                         R("Kpr"), R("Krr"), 1, 3, 0, kThreshold);
  emit(prefix + "half.gradient", read_on_master(R("Grad"), N3), kSumTolerance);
  rows.release();

  // The integral-direct record wrappers and the metric.
  intd_fit_project_density_records(R("gammaD"), R("Dens"), R("Molecule"), R("Basis"), R("Basis2"), 2, 0, 1e-14);
  emit(prefix + "direct.gamma", read_on_master(R("gammaD"), 2 * s.nfit), kSumTolerance);
  intd_coulomb_from_fit_records(R("JoutD"), R("Cfit"), R("Molecule"), R("Basis"), R("Basis2"), 2, 0, 1e-14);
  emit(prefix + "direct.coulomb", read_on_master(R("JoutD"), 2 * s.packed), kSumTolerance);
  rec_copy(R("Grad"), R("Gstart"), 0, 0, 8 * N3);
  intd_direct_coulomb_fit_gradient_records(R("Cfit"), R("Dens"), R("Grad"), R("Molecule"), R("Basis"), R("Basis2"), 2,
                                           0, 1e-14);
  emit(prefix + "direct.gradient", read_on_master(R("Grad"), N3), kSumTolerance);
  rec_copy(R("Grad"), R("Gstart"), 0, 0, 8 * N3);
  intd_fit_metric_gradient_records(R("Mfit"), R("Grad"), R("Molecule"), R("Basis2"), 0.0);
  emit(prefix + "metric.gradient", read_on_master(R("Grad"), N3), kSumTolerance);
  const int64_t metric = s.nfit * (s.nfit + 1) / 2;
  intd_fit_metric_record(R("VMM"), nullptr, nullptr, R("Molecule"), R("Basis2"), 0.0);
  emit(prefix + "metric.values", read_on_master(R("VMM"), metric), kSumTolerance);
  for (int32_t method = 0; method < 3; ++method) {
    intd_invert_fit_metric(R("VMMi"), R("VMM"), static_cast<int32_t>(s.nfit), 1e-9, method);
    // Method 0 goes through the distributed diagonalisation, whose
    // eigenvectors agree with the one-node solver's to about 1e-11 only (its
    // inverse iteration stops on a small residual); the inverse sums them
    // over eigenvalues down to 5e-3.
    emit(prefix + "metric.inverse" + std::to_string(method), read_on_master(R("VMMi"), metric), 1e-10);
  }
  // The metric with moments and shell offsets, attenuated (erfc).
  intd_fit_metric_record(R("VMMa"), R("VMMm"), R("mm_a"), R("Molecule"), R("Basis2"), 0.5);
  emit(prefix + "metric.attenuated", read_on_master(R("VMMa"), metric), kSumTolerance);
  emit(prefix + "metric.moments", read_on_master(R("VMMm"), 4 * s.nfit), kSumTolerance);
  // The products of the attenuated-metric terms (shared multiplies).
  write_vector(R("Wm"), master_vector(metric, 19));
  write_vector(R("Xm"), master_vector(2 * metric, 20));
  write_vector(R("Am"), master_vector(metric, 21));
  write_vector(R("Ym"), master_vector(metric, 22));
  write_vector(R("Zm"), master_vector(metric, 23));
  intd_combine_attenuated_metric(R("Xm"), R("Wm"), 0.7, 0.3, static_cast<int32_t>(s.nfit));
  emit(prefix + "metric.combined", read_on_master(R("Xm"), 2 * metric), kSumTolerance);
  intd_attenuated_metric_gradient_terms(R("Am"), R("Ym"), R("Zm"), R("Wm"), 0.7, 0.3, static_cast<int32_t>(s.nfit));
  emit(prefix + "metric.gradient_terms_a", read_on_master(R("Am"), metric), kSumTolerance);
  emit(prefix + "metric.gradient_terms_y", read_on_master(R("Ym"), metric), kSumTolerance);
  mem_release(s.mol);
}

}  // namespace

// The water dimer, and OH, whose two atom rows leave a node of three idle.
void run_fit_layer() {
  fit_family(water_dimer(), "dimer.");
  fit_family({{8, 0.05, -0.14, 0.02}, {1, 1.60, 1.17, -0.08}}, "oh.");
}

}  // namespace kelvane::library_probe
