/*
 * Brings a CI run from orbital-basis records to the records a solver works on, and takes them away
 * again. gci_prepare_run sizes the space on each node, has the master declare its records, joins
 * the collective frozen-core transformation and then has the master write the configuration lists.
 * The GciRun it returns must go back to gci_release_run, which reads its mode to know whether the
 * full list exists.
 */
#include "correlation/gci/gci_setup.h"

#include <cstdio>

#include "correlation/frozen_core.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

const char* const kNodeRecords[] = {"Hnm", "Hmm", "Rnnnm", "Rnnmm", "Rnmmm", "Rmmmm"};

void print_classes(const GciSpace& s, int32_t nc) {
  std::printf("\n Configuration Interaction:\n\n Nc=%d No=%d Nf=%d Na=%d Nb=%d Nv=%d NTf=%lld NTo=%lld NT=%lld\n", nc,
              s.no, s.nf, s.na, s.nb, s.nv, static_cast<long long>(s.ntf()), static_cast<long long>(s.nto()),
              static_cast<long long>(s.nt()));
  for (int32_t i = 0; i < s.nclass; ++i) {
    const GciClass& c = s.classes[i];
    std::printf(" no=%d,%d nv=%d,%d NT=%4lld,%6lld,%8lld\n", c.holes_alpha, c.holes_beta, c.particles_alpha,
                c.particles_beta, static_cast<long long>(s.ntf_offset[i + 1] - s.ntf_offset[i]),
                static_cast<long long>(s.nto_offset[i + 1] - s.nto_offset[i]),
                static_cast<long long>(s.nt_offset[i + 1] - s.nt_offset[i]));
  }
  std::fflush(stdout);
}

}  // namespace

GciRun gci_prepare_run(const char* h_name, const char* v_name, const char* c_name, const double* energy_constant,
                       int32_t nc, int32_t no, int32_t nf, int32_t na, int32_t nb, int32_t n, int32_t nroots,
                       int32_t mode, int32_t level) {
  GciRun run;
  run.n = n;
  run.nc = nc;
  run.m = n - nc;
  run.nroots = nroots;
  run.mode = mode;
  const int32_t m = run.m;
  run.space = gci_make_space(no, nf, na, nb, m - no - nf, level);
  const GciSpace& s = run.space;
  const bool master = run_state.master != 0;
  // Lengths of the packed triangles. With n = 10 and nc = 2, m = 8, nt = 55 and mp = 36, so ci.Rmm
  // takes 36 * 37 / 2 = 666 doubles.
  const int64_t nt = int64_t{n} * (n + 1) / 2, mp = int64_t{m} * (m + 1) / 2, w = s.wa() + s.wb();
  if (master) {
    print_classes(s, nc);
    rec_allocate("ci.Dnn", 8 * nt);
    rec_allocate("ci.Fnn", 8 * nt);
    rec_allocate("ci.Fm", 8 * mp);
    rec_allocate("ci.Rmm", 8 * (mp * (mp + 1) / 2));
    rec_allocate("ci.E", 8 * int64_t{nroots});
    rec_allocate("ci.T", 8 * int64_t{nroots} * s.nt());
    rec_allocate("ci.Ko", 4 * s.nto() * w);
    if (mode == 1) rec_allocate("ci.Kn", 4 * s.nt() * w);
  }
  const FrozenCoreNames names{"ci.Dnn", "ci.Fnn", "ci.Fm", "ci.Rmm", "Hnm", "Hmm", "Rnnnm", "Rnnmm", "Rnmmm", "Rmmmm"};
  // Collective, so it stands outside the master branches, and after the master has declared the ci
  // records it fills.
  run.E0 = corr_frozen_core_integrals(names, h_name, v_name, c_name, energy_constant, n, nc, m);

  if (master) {
    const int64_t ko = s.nto() * w, kn = mode == 1 ? s.nt() * w : 0;
    int32_t* block = mem_take<int32_t>(ko + kn + 1);
    GciSpace t;
    // Counts the space again into t, which is then dropped: placing the rows needs offset arrays,
    // and run.space already holds the same numbers.
    gci_setup_space(mode == 1 ? block + ko : nullptr, block, t.nt_offset, t.nto_offset, t.ntf_offset, t.classes,
                    &t.nclass, no, nf, na, nb, s.nv, level);
    rec_write("ci.Ko", 0, block, 4 * ko);
    if (mode == 1) rec_write("ci.Kn", 0, block + ko, 4 * kn);
    mem_release(block);
  }
  return run;
}

void gci_release_run(const GciRun& run) {
  // Done on each node before the master test, since these records do not belong to the master
  // alone.
  for (int32_t i = 5; i >= 0; --i) rec_free(kNodeRecords[i]);
  if (!run_state.master) return;
  if (run.mode == 1) rec_free("ci.Kn");
  for (const char* name : {"ci.Ko", "ci.T", "ci.E", "ci.Rmm", "ci.Fm", "ci.Fnn", "ci.Dnn"}) rec_free(name);
}

}  // namespace kelvane
