// The energy engine: one evaluation of the energy and its derivatives by the
// theory named in record "theory", the outside energy program of theory
// "SCRIPT", and the confinement and anchor restraint terms added after every
// evaluation.
#pragma once

#include <cstdint>

namespace kelvane {

// ---------------------------------------------------------------- energy engine
// One evaluation on every node: the master's level is broadcast; the theory's
// handler fills "Energy", "Gradient" (level >= 1) and "Hessian" (level >= 2),
// the restraint terms are added, "NEval" grows by one and the master prints
// the "$Energy" block on "eng>" lines when the theory's print rule says so.
// Levels: 0 energy, 1 gradient, 2 Hessian; -1, -2, -4, -5, -255 the special
// evaluations of tasks "MBF", "MBF2", "VXC", "VC", "ETEST".
void job_evaluate_energy(int32_t level);

// Whether the energy block is printed after an evaluation with this theory
// and these print options: "SCRIPT", "NDDO", "NDDO1" and the electronic-
// structure theories always; "QM" unless "ENERGY" is switched off; "FREP" and
// "NDDO_N1" never; the other model theories when "ENERGY" is switched on.
int32_t job_energy_print_flag(const char* theory, const char* options);

// Handlers of the tasks that only call the engine.
void job_task_energy();          // "ENERGY": level 0
void job_task_gradient();        // "GRADIENT": level 1
void job_task_polarizability();  // "POLARIZABILITY": record "polariz" = 1, level 0
void job_task_nmr();             // "NMR": record "magnetic" = 1, level 0
void job_task_etest();           // "ETEST": level -255
void job_task_vc();              // "VC": level -5
void job_task_vxc();             // "VXC": level -4
void job_task_mbf();             // "MBF": level -1
void job_task_mbf2();            // "MBF2": level -2

// ---------------------------------------------------------------- outside program
// Theory "SCRIPT", master only: writes the structure to "z<pid>.in" in the
// working directory, runs the program named by the environment variable
// "energy" (default "energy"; the value is split on blanks into the program
// and its arguments, without a shell) with that file as standard input and
// "z<pid>.out" as standard output, and stores the energy, the 3N gradient and,
// for level 2, the packed Hessian it writes into "Energy", "Gradient" and
// "Hessian". Both files are removed after success and kept after a failure,
// which stops the run.
void job_energy_external_program(int32_t level);

// ---------------------------------------------------------------- restraints
// Reads groups "confine" and "anchor" into the records "confine.*" and
// "anchor.*" (master only).
void job_read_restraint_groups();

// Adds the confinement term of the internal coordinates listed in the
// confine records to the energy record and, for level >= 1, the gradient
// record, for level >= 2 the packed Hessian record; rewrites the current
// coordinate values record. Master only; nothing without coordinates.
void job_add_confinement(const char* molecule, const char* energy, const char* gradient,
                         const char* hessian, const char* list, const char* values,
                         const char* weights, const char* current, const char* gradient_values,
                         const char* parameters, const char* count, const char* columns,
                         int32_t level, int32_t print);

// Adds the anchor term (weighted squared distances of the anchored atoms
// from their targets after the best rigid superposition) to the energy record
// and, for level >= 1, the gradient record. Master only; nothing without
// anchored atoms.
void job_add_anchor(const char* molecule, const char* energy, const char* gradient,
                    const char* hessian, const char* atoms, const char* targets,
                    const char* weights, const char* count, int32_t level, int32_t print);

}  // namespace kelvane
