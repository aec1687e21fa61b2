// The dispatch of the "QM_N3" diagnostic runs over the print value.
#include "qmmodel/sparse_scf/diagnostics.h"

#include <cstdio>

#include "qmmodel/sparse_scf/density.h"
#include "qmmodel/sparse_scf/orbitals.h"
#include "runtime/runtime.h"

namespace kelvane {

void qm_run_sparse_n3_diagnostic(QmN3Stage stage, const QmN3DiagnosticInput& in) {
  const QmCtrl& c = *in.controls;
  const int32_t print = c.print;
  const int32_t n = in.offsets[in.natom];
  if (stage == kQmN3BeforeIteration) {
    // 100-199, 111 included: the bench runs with code print - 100 before
    // any iteration.
    if (print < 100 || print > 199) return;
    qm_solve_density_test(in.matrix, in.coordinates, in.offsets, c.distance[0], c.distance[1], c.penalty[0],
                          c.penalty[1], in.occupied, in.natom, print - 100);
  } else if (print >= 200 && print <= 299) {
    qm_solve_density_test(in.one_electron, in.coordinates, in.offsets, c.distance[0], c.distance[1], c.penalty[0],
                          c.penalty[1], in.occupied, in.natom, print - 200);
  } else if (print >= 300 && print <= 399) {
    qm_solve_localized_orbitals(in.matrix, in.coordinates, in.offsets, c.distance[0], c.distance[1], c.penalty[0],
                                in.natom);
  } else if (print >= 400 && print <= 499) {
    qm_test_orbital_rotations(in.matrix, in.coordinates, in.offsets, c.distance, in.occupied, in.natom);
  } else if (print >= 500 && print <= 599) {
    qm_test_rotation_eigensolver(in.matrix, n);
  } else {
    return;
  }
  // The run ends inside the sections of the evaluation and of its iteration:
  // they are stopped so that the statistics show their times.
  tim_section("SCF", '+');
  tim_section("Energy", '+');
  std::fflush(stdout);
  run_finish_early();
}

}  // namespace kelvane
