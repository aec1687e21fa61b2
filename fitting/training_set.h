// The training set of the model fits and of task DMTYPE: group "$file" of
// the main input lists molecules (each with a data file), list files ("@")
// and options ("&") that set the defaults of the molecules that follow.
#pragma once

#include <cstdint>
#include <cstdio>

namespace kelvane {

// Weight indices of the keys "e g r h q a c6 v u c b f d ff zz".
constexpr int32_t kFitWeightCount = 15;
// Index of the polarizability weight "a".
constexpr int32_t kFitWeightPolarizability = 5;
// Characters per molecule in the name and path areas (with the terminator).
constexpr int32_t kFitTextWidth = 128;

// One molecule of the list; broadcast as bytes, so plain and fixed.
struct TrainingMolecule {
  double weights[kFitWeightCount];
  double scf_value;
  double h0;
  double eo;
  double ew;
  int32_t hg_power;
  int32_t hg_third;
  int32_t f_limit;
  int32_t ff_limit;
  int32_t scf_count;
  int32_t typing;
};
static_assert(sizeof(TrainingMolecule) == 176, "TrainingMolecule layout");

TrainingMolecule par_default_training_molecule();
// Index of a weight key, -1 when unknown.
int32_t par_weight_key_index(const char* key);

// Data-file path of a molecule: a leading "~" of the pattern becomes $HOME;
// the name replaces the first "*" of the pattern, or follows it after "/".
// False when the result would not fit `width` characters (terminator
// included); `out` is then empty.
bool par_try_data_file_path(char* out, int32_t width, const char* pattern, const char* name);
// The same into a kFitTextWidth area; a longer path stops the run naming it.
void par_make_data_file_path(char* out, const char* pattern, const char* name);

// Reads group "$file" (names and paths kFitTextWidth characters apart;
// null arrays and capacity -1 only count). Returns the count, or -1 for a
// malformed list (a message says what); no group stops the run.
int32_t par_read_training_set(char* names, char* paths, TrainingMolecule* records, int32_t capacity);
// Prints the count that par_read_training_set returned: "N molecules", or
// what is wrong with a set that names none; a negative count was explained
// where it was found and prints nothing more. `format` is the count's line.
void par_print_training_count(const char* format, int32_t count);
int32_t par_read_training_set_from(std::FILE* input, char* names, char* paths, TrainingMolecule* records,
                                   int32_t capacity);

// Inside a group: 1 when "$end" comes next (read), -1 when another "$word"
// comes (read; the word, without "$", in `word` of 64 characters when
// given), 0 otherwise (the input at the next non-blank character).
int32_t par_next_group_mark(std::FILE* input, char* word);

struct Molecule;
// The "$molecule" group of a data file as a heap copy (free with std::free);
// a file or group that cannot be read prints "'<path>'" and stops the run.
Molecule* par_read_molecule_group(const char* path);

}  // namespace kelvane
