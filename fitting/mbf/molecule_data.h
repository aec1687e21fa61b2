// The training sets of the MBF and density-fitting tasks: the molecule list
// of input group "file", the per-element counts of input group "atom", and
// every molecule's data file with its basis description ("nbf"/"ndf"), its
// per-function values ("sdf") and its matrices ("fmatrix"/"dfit"). The
// master reads; everything is broadcast, so every node holds the same
// tables afterwards.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "molecule/mbf/atom_blocks.h"

namespace kelvane {

constexpr int32_t kMbfMaxAtoms = 128;

// The list of group "file": an optional ": directory" and "* weight" (the
// default weight) before the first name, then names, each optionally
// followed by "* weight".
struct MbfMoleculeList {
  std::string directory;
  std::vector<std::string> names;
  std::vector<double> weights;
};

// Reads group "file" from `input` (from its start): the number of names, or
// -1 without the group. More than `max_names` names, a name or directory of
// more than `max_length` - 1 characters or a weight that cannot be read
// stop the run with a message naming the limit.
int32_t mbf_read_molecule_list_from(std::FILE* input, MbfMoleculeList* list, int32_t max_names, int32_t max_length);
int32_t mbf_read_molecule_list(MbfMoleculeList* list, int32_t max_names, int32_t max_length);

// Collective: the master reads the list (at most `max_names` names of at
// most 255 characters) and prints the molecule count; a missing or empty
// list stops the run naming `task`. Every node gets the count and weights.
int32_t mbf_read_training_list(MbfMoleculeList* list, int32_t max_names, const char* task);

// Per-molecule counts of a training set (arrays over the molecules).
struct MbfMoleculeTables {
  std::vector<int32_t> nq, nf, nc, no, nv;
  std::vector<int32_t> o;          // alpha and beta occupied orbitals, two per molecule
  std::vector<int32_t> kinds;      // element of every atom, molecule after molecule
  std::vector<int64_t> first;      // start of molecule k's atoms in kinds (count + 1 entries)
  const int32_t* kinds_of(int32_t k) const { return kinds.data() + first[k]; }
};

// The data-file path of a molecule (directory and name through the training
// set's file-name helper; a path that does not fit stops the run naming it).
std::string mbf_molecule_data_path(const MbfMoleculeList& list, int32_t k);

// Collective. Master: group `input_group` of standard input ("nc", "no",
// "nv" indexed 10 Z + l, "qo" indexed Z when `qo` is given), every data
// file's group `basis_group`, and with `values_group` its key "s". Fills the
// parameter set (lmax, n, nc, no, nv; qo when asked), the tables, and with
// `values` the per-function value blocks (pool, shape n per element and l,
// released with mbf_release_atom_blocks). Element numbers outside 1..102,
// l above 9, more than 128 atoms, an element whose atoms disagree in their
// functions and a data file that cannot be opened stop the run naming the
// molecule.
void mbf_read_molecule_atoms(double*** values, MbfAtomParameters* p, int32_t* qo, MbfMoleculeTables* t,
                             const MbfMoleculeList& list, int32_t molecules, const char* input_group,
                             const char* values_group, const char* basis_group);

// Collective: the matrix group of every molecule, items 1..3 (null name or a
// shape other than 1 (vector of N) or 2 (packed triangle of N) leaves an
// item out), all molecules in one block; offsets[3 k + i] is the start of
// item i of molecule k. A count item "N" is accepted and must equal N[k].
void mbf_read_molecule_matrices(std::vector<double>* block, std::vector<int64_t>* offsets, const int32_t* N,
                                const MbfMoleculeList& list, int32_t molecules, const char* group,
                                const char* const names[3], const int32_t shapes[3]);

// Collective: owner[k] for every molecule, the greedy balance of Nf cubed
// over the nodes, decided on the master and broadcast.
void mbf_distribute_molecules(int32_t* owner, const MbfMoleculeTables& t, int32_t molecules);

// counts[q] = sum over molecules of weight (1 without weights) times the
// number of atoms of element q.
void mbf_count_atom_kinds(double* counts, const double* weights, const MbfMoleculeTables& t, int32_t elements,
                          int32_t molecules);

// Collective helpers over a block table: the contiguous data of every
// present kind (start and length), broadcast from the master, summed onto
// the master, cleared, copied.
double* mbf_block_span(MbfBlocks table, const int32_t* lmax, int32_t count, int64_t* length);
void mbf_broadcast_blocks(MbfBlocks table, const int32_t* lmax, int32_t count);
void mbf_sum_blocks(MbfBlocks table, const int32_t* lmax, int32_t count);
void mbf_clear_blocks(MbfBlocks table, const int32_t* lmax, int32_t count);
void mbf_copy_blocks(MbfBlocks to, MbfBlocks from, const int32_t* lmax, int32_t count);

// Broadcast of any buffer of int32 or doubles (nothing on one node).
void mbf_broadcast(void* buffer, int64_t count, int32_t type);
void mbf_sum(void* buffer, int64_t count, int32_t type);

}  // namespace kelvane
