// Rigid-body tasks over the structure matching: UNIQ, which sorts a set of
// structures of one molecule into classes of equal structures; ORIENT, which
// places two molecules face to face over pairs of surface sites; PRESS,
// which pushes two fragments together until a target energy.
#pragma once

#include <cstdint>
#include <cstdio>

namespace kelvane {

// Class sizes, and per class c the distinct classes that directly follow a
// member of c in input order (ascending) with their counts, in the rows
// row_start[c] .. row_start[c + 1] - 1 of successors and counts.
// successors and counts hold M entries, row_start u + 1, sizes u.
void rig_class_successions(int32_t* counts, int32_t* successors, int32_t* row_start, int32_t* sizes,
                           const int32_t* class_of, int32_t u, int32_t M);

// Sorts the structures into classes: structure m joins the newest class whose
// representative (its first structure) it matches within `distance`
// (plain or mirrored), else founds a new class. class_of (M) gets the
// 0-based class of every structure, representatives the first structure of
// each class and distances the match distance (-1 for a founder); returns
// the class count. Prints the " %5d => %5d" / " %5d =  %5d %16.10lf" lines
// when print is set.
int32_t rig_classify_structures(int32_t* class_of, int32_t* representatives, double* distances,
                                const double* xyz, const int32_t* types, int32_t natom, int32_t M,
                                double distance, int32_t print);

// Task UNIQ (master only; every other node returns at once).
void rig_task_uniq();

// The energy engine as the tasks see it: evaluate(level) reads "Molecule"
// and leaves "Energy", "Gradient" (and "Hessian") on the master.
using RigEvaluate = void (*)(int32_t level);

// ------------------------------------------------ ORIENT
// Task ORIENT (master only): groups "orient", "mol1", "mol2" and "frep" of
// the input; no job set-up, no energy engine.
void rig_run_orient();

// Prints the atoms and, as atoms of number 0, every site point, the point 2a
// along its axis and m points at distance a around it (m its symmetry order).
void rig_orient_print_sites(const int32_t* atomic_number, const double* xyz, const double* points,
                            const double* frames, const int32_t* orders, double a, int32_t natom,
                            int32_t nsite);

// The two molecules as a "$molecule" group (bohr, Cartesian), "/" between them.
void rig_orient_write_molecule(std::FILE* stream, const int32_t* atomic_number, const double* xyz,
                               const char* set, int32_t n1, int32_t n2);

// Sums over all pairs (a in A, b in B) of the FREP term (steepness 2): the
// energy, the z gradient with respect to the A atom and its zz second
// derivative.
void rig_orient_pair_sums(double* sums, const double* A, const double* B, const int32_t* za,
                          const int32_t* zb, const double* table, int32_t na, int32_t nb);

// Moves A by +d/2 and B by -d/2 along z until their FREP sum equals target;
// separation gets the total displacement of B against A. 0 converged, -1 not.
int32_t rig_orient_separation_search(double* separation, double* A, double* B, const int32_t* za,
                                     const int32_t* zb, const double* table, double target,
                                     double tolerance, double step_cap, double gradient_floor,
                                     int32_t na, int32_t nb, int32_t iterations, int32_t print);

// out = F (points - origin) with F the frame, rows 1 and 2 negated when flip
// is set, rows 0 and 1 turned by angle.
void rig_orient_place_molecule(double* out, const double* points, const double* origin,
                               const double* frame, double angle, int32_t count, int32_t flip);

// ------------------------------------------------ PRESS
// Task PRESS: moves the structure along a fixed direction (by default the
// first fragment along -z, the others along +z) until its energy meets the
// target of group "press".
void rig_run_press(RigEvaluate evaluate);

}  // namespace kelvane
