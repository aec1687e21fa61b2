// The older closed-shell doubles programs at the size of a water trimer in
// cc-pVDZ (72 functions, 3 frozen core, 12 correlated occupied and 57
// virtual orbitals; SCF orbitals, the stored integral list): the pieces of
// one CCD_OLD / CID_OLD iteration (the particle-particle ladder through the
// basis-function integrals, the rest of the residual), the CID_OLD density
// steps (densities, orbital Lagrangian through the (nn|no) integrals, the
// ladder's Lagrangian rows) and OCID with 12 kept virtuals: one CI solution
// with its density rows, one orbital Hessian product.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "correlation/doubles.h"
#include "correlation/doubles_records.h"
#include "correlation/doubles_records_density.h"
#include "correlation/ocid.h"
#include "correlation/omp2.h"
#include "correlation/transform.h"
#include "correlation/bench/water_trimer.h"
#include "integrals/fock/tests/fock_test_support.h"
#include "scf/tests/gradient_test_support.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

using bench::water_trimer;

struct Trimer {
  int32_t n = 0, nc = 3, no = 12, nv = 0;
  ClosedDoublesIntegrals I;
  std::vector<double> C, e, t, V;
};

// SCF orbitals, the integral blocks and the first-order amplitudes; the
// (nn|no) record "Rnnnop" and the list "VNNNN" stay.
const Trimer& trimer() {
  static Trimer T;
  static bool done = false;
  if (done) return T;
  done = true;
  // room for the doubles records of the record benchmarks beside the list
  basis_test::store_megabytes() = 256;
  static gradient_test::System s;
  s.load(water_trimer(), 1, "cc-pvdz.bas");
  s.scf(15, 15, 1);
  T.n = s.n;
  T.nv = T.n - T.nc - T.no;
  T.C = gradient_test::get("Ca", int64_t{T.n} * T.n);
  T.e = gradient_test::get("ea", T.n);
  testing_support::printed([&] {
    corr_transform_first_index("Rnnnop", "VNNNN", "Ca", T.n, T.nc, T.no);
    corr_transform_second_index("Rnonopq", "Rnnoopq", "Rnnnop", "Ca", T.n, T.nc, T.no);
  });
  T.I = corr_doubles_closed_integrals("Rnonopq", "Rnnoopq", T.C.data(), T.nc, T.no, T.n);
  rec_free("Rnnoopq");
  rec_free("Rnonopq");
  const int32_t no = T.no, nv = T.nv;
  const int64_t nt = int64_t{no} * no * nv * nv;
  T.t.resize(nt);
  T.V.assign(nt, 0.0);
  const double* eo = T.e.data() + T.nc;
  const double* ev = eo + no;
  for (int32_t i = 0; i < no; ++i)
    for (int32_t j = 0; j < no; ++j)
      for (int32_t a = 0; a < nv; ++a)
        for (int32_t b = 0; b < nv; ++b)
          T.t[((int64_t{i} * no + j) * nv + a) * nv + b] =
              -T.I.K[int64_t{i * nv + a} * no * nv + j * nv + b] / (ev[a] + ev[b] - eo[i] - eo[j]);
  return T;
}

const double* virtuals(const Trimer& T) { return T.C.data() + int64_t{T.nc + T.no} * T.n; }

void BM_DoublesOldLadder(benchmark::State& state) {
  const Trimer& T = trimer();
  std::vector<double> V(T.t.size());
  for (auto _ : state) {
    corr_doubles_ladder_virtual_direct(V.data(), T.t.data(), "VNNNN", virtuals(T), T.no, T.nv, T.n);
    benchmark::DoNotOptimize(V.data());
  }
}
BENCHMARK(BM_DoublesOldLadder)->Unit(benchmark::kMillisecond);

// The residual beyond the ladder: 1 coupled cluster, 0 CI.
void BM_DoublesOldResidual(benchmark::State& state) {
  const Trimer& T = trimer();
  std::vector<double> G(T.t.size());
  const double* eo = T.e.data() + T.nc;
  for (auto _ : state) {
    corr_ccd_closed_residual(G.data(), T.t.data(), T.V.data(), T.I, eo, eo + T.no,
                             static_cast<int32_t>(state.range(0)));
    benchmark::DoNotOptimize(G.data());
  }
}
BENCHMARK(BM_DoublesOldResidual)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same residual on the distributed doubles records (one node): the
// integral blocks taken from the in-memory arrays, then per pass G = R + D T,
// the occupied ladder, the rings and (1) the quadratic terms.
void BM_DoublesRecordResidual(benchmark::State& state) {
  const Trimer& T = trimer();
  const int32_t no = T.no, nv = T.nv, ov = no * nv;
  const bool coupled = state.range(0) != 0;
  std::vector<double> vovo, vvoo, oooo;
  for (int32_t i = 0; i < no; ++i)
    for (int32_t j = 0; j < no; ++j) {
      for (int32_t b = 0; b < nv; ++b)
        for (int32_t a = 0; a < nv; ++a) {
          vovo.push_back(T.I.K[int64_t{j * nv + a} * ov + i * nv + b]);
          vvoo.push_back(T.I.J[int64_t{j * nv + b} * ov + i * nv + a]);
        }
      for (int32_t l = 0; l < no; ++l)
        for (int32_t k = 0; k < no; ++k) oooo.push_back(T.I.O[((int64_t{k} * no + j) * no + l) * no + i]);
    }
  rec_allocate("Qoobench", 8 * int64_t{no} * no);
  rec_allocate("Qvvbench", 8 * int64_t{nv} * nv);
  const char* vovo_names[] = {"Rvovobench", "Rvvoobench", "Tbench", "Gbench", "Qvovoppbench", "Qvovopbench"};
  for (const char* name : vovo_names) corr_doubles_size_record(name, no, nv, 1);
  corr_doubles_size_record("Roooobench", no, no, 1);
  corr_doubles_size_record("Qoooobench", no, no, 1);
  rec_write("Rvovobench", 0, vovo.data(), 8 * int64_t(vovo.size()));
  rec_write("Rvvoobench", 0, vvoo.data(), 8 * int64_t(vvoo.size()));
  rec_write("Roooobench", 0, oooo.data(), 8 * int64_t(oooo.size()));
  rec_write("Tbench", 0, T.t.data(), 8 * int64_t(T.t.size()));
  for (auto _ : state) {
    corr_doubles_record_axpby("Gbench", "Rvovobench", 0.0, 1.0, 0, 0, no, nv, 0);
    corr_doubles_apply_denominator("Gbench", "Tbench", "ea", 1.0, 1.0, T.nc, no, nv, 1);
    corr_doubles_ladder_occupied("Gbench", "Tbench", "Roooobench", no, nv);
    corr_doubles_ring("Gbench", "Tbench", "Rvvoobench", "Rvovobench", no, nv);
    if (!coupled) continue;
    corr_ccd_build_q_oooo("Qoooobench", "Rvovobench", "Tbench", no, nv);
    corr_ccd_build_q_vovo("Rvovobench", "Tbench", "Qvovoppbench", "Qvovopbench", "Qoobench", "Qvvbench", no, nv);
    corr_ccd_add_q_oooo("Gbench", "Tbench", "Qoooobench", no, nv);
    corr_ccd_add_q_vovo("Gbench", "Tbench", "Qvovoppbench", "Qvovopbench", "Qoobench", "Qvvbench", no, nv);
  }
  rec_free("Qoooobench");
  rec_free("Roooobench");
  for (int k = 5; k >= 0; --k) rec_free(vovo_names[k]);
  rec_free("Qvvbench");
  rec_free("Qoobench");
}
BENCHMARK(BM_DoublesRecordResidual)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The particle-particle ladder on the records (pair matrices j <= i,
// contraction over the stored list, projection back).
void BM_DoublesRecordLadder(benchmark::State& state) {
  const Trimer& T = trimer();
  corr_doubles_size_record("Tbench", T.no, T.nv, 1);
  corr_doubles_size_record("Gbench", T.no, T.nv, 1);
  rec_write("Tbench", 0, T.t.data(), 8 * int64_t(T.t.size()));
  for (auto _ : state)
    corr_doubles_ladder_virtual_direct("Gbench", "Tbench", "VNNNN", "Ca", "Abench", "Fbench", T.nc, T.no, T.nv, T.n);
  rec_free("Gbench");
  rec_free("Tbench");
}
BENCHMARK(BM_DoublesRecordLadder)->Unit(benchmark::kMillisecond);

void BM_CidOldDensities(benchmark::State& state) {
  const Trimer& T = trimer();
  ClosedDoublesDensities d;
  for (auto _ : state) {
    corr_cid_closed_densities(&d, T.t.data(), 0.95, T.no, T.nv);
    benchmark::DoNotOptimize(d.dK.data());
  }
}
BENCHMARK(BM_CidOldDensities)->Unit(benchmark::kMillisecond);

// The same densities on the records: the one-particle blocks and the
// four-index densities by last occupied index.
void BM_CidRecordDensities(benchmark::State& state) {
  const Trimer& T = trimer();
  corr_doubles_size_record("Tbench", T.no, T.nv, 1);
  rec_write("Tbench", 0, T.t.data(), 8 * int64_t(T.t.size()));
  rec_allocate("Dbench", 8 * int64_t{T.n} * (T.n + 1) / 2);
  for (auto _ : state) {
    corr_doubles_density_blocks("Tbench", "Tbench", "Dbench", T.nc, T.no, T.nv);
    corr_cid_density_records("PKbench", "PJbench", "PObench", "Tbench", 0.95, T.no, T.nv);
    for (const char* name : {"PObench", "PJbench", "PKbench"}) rec_free(name);
  }
  rec_free("Dbench");
  rec_free("Tbench");
}
BENCHMARK(BM_CidRecordDensities)->Unit(benchmark::kMillisecond);

// The (nn|no) record is rewritten with the three-index density each pass
// (the work does not depend on the values).
void BM_CidOldLagrangian(benchmark::State& state) {
  const Trimer& T = trimer();
  ClosedDoublesDensities d;
  corr_cid_closed_densities(&d, T.t.data(), 0.95, T.no, T.nv);
  rec_allocate("Ybench", 8 * int64_t{T.n} * T.n);
  for (auto _ : state) corr_cid_closed_lagrangian("Rnnnop", "Ybench", d, T.C.data(), T.nc, T.no, T.n);
  rec_free("Ybench");
}
BENCHMARK(BM_CidOldLagrangian)->Unit(benchmark::kMillisecond);

// The older form's rows of the occupied index itself: one pass over the
// stored list with the three-index density (the record kernels need none).
void BM_CidOldOccupiedRowsThroughList(benchmark::State& state) {
  const Trimer& T = trimer();
  rec_allocate("Ybench", 8 * int64_t{T.n} * T.n);
  for (auto _ : state) ten_ao_contract_nnno("Rnnnop", "VNNNN", "Ybench", T.n, T.nc, T.no);
  rec_free("Ybench");
}
BENCHMARK(BM_CidOldOccupiedRowsThroughList)->Unit(benchmark::kMillisecond);

void BM_CidOldLadderLagrangian(benchmark::State& state) {
  const Trimer& T = trimer();
  rec_allocate("Ybench", 8 * int64_t{T.n} * T.n);
  corr_doubles_write_pair_matrices("Abench", T.t.data(), virtuals(T), T.no, T.nv, T.n);
  for (auto _ : state)
    corr_cid_closed_ladder_lagrangian("Abench", "VNNNN", "Ybench", T.t.data(), 0.95, T.C.data(), T.nc, T.no, T.n);
  rec_free("Abench");
  rec_free("Ybench");
}
BENCHMARK(BM_CidOldLadderLagrangian)->Unit(benchmark::kMillisecond);

// The CID_OLD gradient's own record kernels on the same amplitudes, S =
// 0.95 T: the occupied-ladder and ring density blocks; their
// back-transformation with the Lagrangian rows, the occupied rows through
// (nn|no) and the three-index density (the (no|no) and (nn|oo) integrals
// made once outside the loop); the ladder's virtual rows.
struct DensityRecords {
  const Trimer& T;
  explicit DensityRecords(const Trimer& t) : T(t) {
    corr_doubles_size_record("Tbench", T.no, T.nv, 1);
    rec_write("Tbench", 0, T.t.data(), 8 * int64_t(T.t.size()));
    corr_doubles_size_record("Sbench", T.no, T.nv, 1);
    corr_doubles_record_axpby("Sbench", "Tbench", 0.0, 0.95, 0, 0, T.no, T.nv, 0);
    rec_allocate("Ybench", 8 * int64_t{T.n} * T.n);
  }
  ~DensityRecords() {
    for (const char* name : {"Ybench", "Sbench", "Tbench"}) rec_free(name);
  }
  void blocks() const {
    corr_doubles_density_occupied("Sbench", "Tbench", "Poooobench", T.no, T.nv);
    corr_doubles_size_record("Pvovobench", T.no, T.nv, 1);
    corr_doubles_size_record("Pvvoobench", T.no, T.nv, 1);
    corr_doubles_record_axpby("Pvovobench", "Sbench", 0.0, 2.0, 0, 0, T.no, T.nv, 1);
    corr_doubles_record_axpby("Pvvoobench", "Pvvoobench", 0.0, 0.0, 0, 0, T.no, T.nv, 0);
    corr_doubles_density_ring("Sbench", "Tbench", "Pvvoobench", "Pvovobench", T.no, T.nv);
  }
  void free_blocks() const {
    for (const char* name : {"Pvvoobench", "Pvovobench", "Poooobench"}) rec_free(name);
  }
};

void BM_CidRecordDensityBlocks(benchmark::State& state) {
  const DensityRecords r(trimer());
  for (auto _ : state) {
    r.blocks();
    r.free_blocks();
  }
}
BENCHMARK(BM_CidRecordDensityBlocks)->Unit(benchmark::kMillisecond);

void BM_CidRecordBackTransformLagrangian(benchmark::State& state) {
  const Trimer& T = trimer();
  const DensityRecords r(T);
  r.blocks();
  corr_transform_second_index("Rnonobench", "Rnnoobench", "Rnnnop", "Ca", T.n, T.nc, T.no);
  for (auto _ : state) {
    corr_doubles_density_back_transform("Pvovobench", "Pvvoobench", "Poooobench", "Pnonobench", "Pnnoobench",
                                        "Rnonobench", "Rnnoobench", "Ca", "Ybench", T.n, T.nc, T.no, T.nv);
    corr_doubles_lagrangian_occupied("Pnonobench", "Pnnoobench", "Rnnnop", "Ybench", T.n, T.nc, T.no);
    corr_doubles_pair_density_half_transformed("Pnonobench", "Pnnoobench", "Rnnnop", "Ca", T.n, T.nc, T.no);
    rec_free("Pnnoobench");
    rec_free("Pnonobench");
  }
  rec_free("Rnnoobench");
  rec_free("Rnonobench");
  r.free_blocks();
}
BENCHMARK(BM_CidRecordBackTransformLagrangian)->Unit(benchmark::kMillisecond);

void BM_CidRecordLadderLagrangian(benchmark::State& state) {
  const Trimer& T = trimer();
  const DensityRecords r(T);
  for (auto _ : state)
    corr_doubles_lagrangian_virtual_direct("Sbench", "Tbench", "VNNNN", "Ca", "Ybench", "Ann", "Dnn", "Fnn", T.nc,
                                           T.no, T.nv, T.n);
}
BENCHMARK(BM_CidRecordLadderLagrangian)->Unit(benchmark::kMillisecond);

// OCID's space of the trimer: 12 kept virtuals, the rest discarded; the
// blocks as OCID forms them from the list.
struct OcidCase {
  Omp2Space s;
  OcidBlocks b;
  OcidTerms w;
};

const OcidCase& ocid_case() {
  static OcidCase c;
  static bool done = false;
  if (done) return c;
  done = true;
  const Trimer& T = trimer();
  const int32_t nv = 12, N = T.n, nocc = T.nc + T.no;
  c.s = corr_ovs_read_space("Fa", "Ca", "ea", T.nc, T.no, nv, N);
  testing_support::printed([&] {
    corr_transform_second_index("Rnonopq", "Rnnoopq", "Rnnnop", "Ca", N, T.nc, T.no);
    corr_ovs_local_pair_blocks("Rnonopq", T.no, N, false, &c.s.B);
    corr_ovs_local_pair_blocks("Rnnoopq", T.no, N, true, &c.b.A);
    rec_free("Rnnoopq");
    rec_free("Rnonopq");
    rec_free("Rnnnop");  // room for the virtual records (the CID_OLD benchmarks ran before)
    corr_transform_first_index("Rnnnvp", "VNNNN", "Ca", N, nocc, nv);
    corr_transform_second_index("Rnvnvpq", "Rnnvvpq", "Rnnnvp", "Ca", N, nocc, nv);
    corr_ovs_local_pair_blocks("Rnvnvpq", nv, N, false, &c.b.Bv);
    corr_ovs_local_pair_blocks("Rnnvvpq", nv, N, true, &c.b.Av);
    rec_free("Rnnvvpq");
    rec_free("Rnvnvpq");
    rec_free("Rnnnvp");
    c.w = corr_ocid_terms(c.s, c.b, nullptr, 50, 1e-8);
  });
  return c;
}

void BM_OcidTerms(benchmark::State& state) {
  const OcidCase& c = ocid_case();
  for (auto _ : state) {
    testing_support::printed([&] {
      OcidTerms w = corr_ocid_terms(c.s, c.b, nullptr, 50, 1e-8);
      benchmark::DoNotOptimize(w.Z.data());
    });
  }
}
BENCHMARK(BM_OcidTerms)->Unit(benchmark::kMillisecond);

void BM_OcidHessianProduct(benchmark::State& state) {
  const OcidCase& c = ocid_case();
  std::vector<double> x(int64_t{c.s.nv} * c.s.nu, 0.01), sigma(x.size());
  for (auto _ : state) {
    corr_ocid_hessian_apply(c.s, c.b, c.w, x.data(), sigma.data());
    benchmark::DoNotOptimize(sigma.data());
  }
}
BENCHMARK(BM_OcidHessianProduct)->Unit(benchmark::kMillisecond);

}  // namespace
