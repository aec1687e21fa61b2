// Model-potential dynamics of task DYNAMIC1P: a unit-mass trajectory inside a
// soft spherical wall whose total energy follows a target above the lowest
// potential energy met so far, with every interval-th structure quenched to
// a nearby minimum and harvested when the quench converges.
#pragma once

#include <cstdint>

namespace kelvane {

struct Mm0Data;
struct QmData;
struct QmCtrl;

// What the model evaluators take besides the coordinates: the molecule's
// atomic numbers, type names and bond lists, its charge and multiplicity,
// the model record; model 0 is MM0, 1 the QM model (its parameter block,
// controls, closed-shell flag and a work area of 2 (nbf^2 + nbf) doubles that
// carries the orbitals from one evaluation to the next; cleared: no start
// orbitals yet). A given `evaluator`
// replaces both (energy, gradient and, when the Hessian pointer is not null,
// the packed Hessian at x, with `context` passed through).
using ModelEvaluator = void (*)(double* energy, double* gradient, double* hessian, const double* x,
                                const void* context, int32_t n);
struct ModelPotential {
  const int32_t* atomic_numbers = nullptr;
  const char* type_names = nullptr;
  const int32_t* bond_partners = nullptr;
  const int32_t* bond_values = nullptr;
  int32_t bond_slots = 0;
  int32_t charge = 0;
  int32_t multiplicity = 1;
  const Mm0Data* mm0 = nullptr;
  int32_t model = 0;
  QmData* qm = nullptr;
  const QmCtrl* qm_controls = nullptr;
  double* qm_orbitals = nullptr;
  int32_t closed = 1;
  ModelEvaluator evaluator = nullptr;
  const void* context = nullptr;
};

// Energy, gradient (3N) and, when given, the packed Hessian at x.
void mm_evaluate_model_potential(double* energy, double* gradient, double* hessian, const double* x,
                                 const ModelPotential& potential, int32_t n);
// The wall (R_a - r)^2/2 of every atom at R_a = |x_a| >= r; none for r <= 0.
void mm_add_spherical_wall(double* energy, double* gradient, const double* x, double radius, int32_t n);
// Trust-region Newton steps with rigid motions removed and a line search of
// the fractions 1, 1/2, 1/4, 1/8; returns 1 when converged (largest step
// component <= tolerance, confirmed by one more evaluation), else 0. The
// energy out is that of the last evaluation.
int32_t mm_quench_structure(double* x, double* energy, const ModelPotential& potential, int32_t n, double trust,
                            double tolerance, int32_t limit, int32_t print);
// `steps` velocity-Verlet steps of length dt from x, v (both in/out); umin
// (in/out, 0: unset) the lowest potential energy met; the excess energy
// runs from e0 to e1; every interval-th step (step 0 included) is quenched
// into slots[count] (3N each) with its energy, and *count counts the
// converged quenches.
void mm_run_model_dynamics(double* slots, double* energies, double* x, double* v, double* umin, int32_t* count,
                           const ModelPotential& potential, int32_t n, double radius, double e0, double e1, double dt,
                           double tolerance, int32_t steps, int32_t interval, int32_t limit, int32_t print);

}  // namespace kelvane
