// Rigid-body tasks over the structure matching: UNIQ, which sorts a set of
// structures of one molecule into classes of equal structures.
#pragma once

#include <cstdint>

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

}  // namespace kelvane
