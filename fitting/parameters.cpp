// Reader of group "$parameter", the entry lists and the parameter vector.
#include "fitting/parameters.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "fitting/training_set.h"
#include "runtime/runtime.h"

namespace kelvane {

// Parses the names and ties of "$parameter" into entries with signed parameter numbers, then moves
// values between the vector p and the model through those numbers. The master parses, the sizes
// are broadcast first because the other nodes need them to receive the arrays, and each node then
// builds its own offset lists. The reader leaves every entry's address null, so addresses must be
// set before par_start_parameters or par_write_parameters dereferences them.
void par_read_parameter_list_from(std::FILE* in, ParameterEntry* entries, int32_t* indices, int32_t* entry_count,
                                  int32_t* parameter_count) {
  std::rewind(in);
  if (!inp_match_group(in, "parameter", 1)) {
    std::printf("\n group '$parameter' (the fitted parameters) is missing\n");
    run_fatal_stop();
  }
  int32_t pv = 0, nx = 1, e = 0, n = 0;
  for (;;) {
    const int32_t mark = par_next_group_mark(in, nullptr);
    if (mark == 1) break;
    if (mark < 0) {
      std::printf("\n group '$parameter': no '$end' found before the next group\n");
      run_fatal_stop();
    }
    char word[64];
    if (std::fscanf(in, " %63s", word) != 1) {
      std::printf("\n group '$parameter': no '$end' found\n");
      run_fatal_stop();
    }
    if (std::strcmp(word, "=") == 0 || std::strcmp(word, "=-") == 0) {
      if (pv == 0) {
        std::printf("\n group '$parameter': '%s' before the first name\n", word);
        run_fatal_stop();
      }
      nx = word[1] ? -pv : pv;
      continue;
    }
    if (std::strlen(word) >= sizeof entries[0].name) {
      std::printf("\n group '$parameter': the name '%s' has more than %d characters\n", word,
                  static_cast<int>(sizeof entries[0].name) - 1);
      run_fatal_stop();
    }
    // A plain name arrives with nx one above |pv| and opens a new parameter, while a tie has set
    // nx to plus or minus pv. For "a = b =- c d" the indices are 1, 1, -1, 2 and n ends at 2.
    if (std::abs(nx) != std::abs(pv)) ++n;
    if (entries) {
      std::memset(&entries[e], 0, sizeof entries[e]);
      std::strcpy(entries[e].name, word);
      // -1 marks a free key slot, so an entry whose key is never filled in applies to every
      // molecule.
      for (int32_t& k : entries[e].elements) k = -1;
    }
    if (indices) indices[e] = nx;
    ++e;
    pv = nx;
    nx = std::abs(nx) + 1;
  }
  *entry_count = e;
  *parameter_count = n;
}

void par_build_parameter_lists(int32_t* offsets, int32_t* members, const int32_t* indices, int32_t e, int32_t n) {
  for (int32_t j = 0; j <= n; ++j) offsets[j] = 0;
  // Parameter numbers start at 1, so the count of parameter j (from 0) lands in offsets[j + 1] and
  // the running sum turns counts into starts. Indices 1, 1, -1, 2 give 0, 3, 1 and then 0, 3, 4.
  for (int32_t k = 0; k < e; ++k) ++offsets[std::abs(indices[k])];
  for (int32_t j = 0; j < n; ++j) offsets[j + 1] += offsets[j];
  // Fill in input order, using a moving cursor per parameter.
  std::vector<int32_t> cursor(offsets, offsets + n + 1);
  for (int32_t k = 0; k < e; ++k) members[cursor[std::abs(indices[k]) - 1]++] = k;
}

void par_read_parameter_list(ParameterEntry* entries, int32_t* indices, int32_t* offsets, int32_t* members,
                             int32_t* entry_count, int32_t* parameter_count) {
  int32_t sizes[2] = {0, 0};
  if (run_state.master) par_read_parameter_list_from(stdin, entries, indices, &sizes[0], &sizes[1]);
  msg_transfer(sizes, 2, 1, 0, 'b');
  *entry_count = sizes[0];
  *parameter_count = sizes[1];
  if (sizes[0] == 0) {
    if (offsets) offsets[0] = 0;
    return;
  }
  if (entries) msg_transfer(entries, sizes[0] * static_cast<int32_t>(sizeof(ParameterEntry)), 0, 0, 'b');
  if (indices) {
    msg_transfer(indices, sizes[0], 1, 0, 'b');
    if (offsets && members) par_build_parameter_lists(offsets, members, indices, sizes[0], sizes[1]);
  }
}

int32_t par_entry_applies_to_molecule(const int32_t* z, const int32_t* key, int32_t n) {
  int32_t k[4] = {key[0], key[1], key[2], key[3]};
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t& slot : k) {
      if (slot == z[i]) {
        slot = -1;
        // Leaving after one match lets an atom fill a single slot, so key 6, 6, -1, -1 needs two
        // carbon atoms.
        break;
      }
    }
  }
  return (k[0] == -1 && k[1] == -1 && k[2] == -1 && k[3] == -1) ? 1 : 0;
}

void par_write_parameters(const ParameterEntry* entries, const int32_t* indices, const double* p, int32_t e) {
  for (int32_t k = 0; k < e; ++k) {
    int32_t s = indices[k];
    *entries[k].address = s > 0 ? p[s - 1] : -p[-s - 1];
  }
}

void par_start_parameters(double* p, const ParameterEntry* entries, const int32_t* indices, int32_t e) {
  for (int32_t k = 0; k < e; ++k) {
    int32_t s = indices[k];
    // Ties refer to the entry just before, which is already updated, so the first value runs down
    // a whole chain. Indices 1, -1 with values 0.3 and 5.0 leave -0.3 in the second entry and 0.3
    // in p[0].
    if (k > 0 && std::abs(s) == std::abs(indices[k - 1]))
      *entries[k].address = (s == indices[k - 1]) ? *entries[k - 1].address : -*entries[k - 1].address;
    p[std::abs(s) - 1] = s > 0 ? *entries[k].address : -*entries[k].address;
  }
}

}  // namespace kelvane
