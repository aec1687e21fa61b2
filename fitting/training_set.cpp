// Reader of the training-set list, group "$file".
#include "fitting/training_set.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "molecule/molecule.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Turns the list into names, paths and records in one forward pass, keeping a record of defaults
// and a path pattern that "&" lines change. Each molecule line takes a copy of the defaults, so an
// option reaches only the lines after it; an "@" line hands its copy to read_list_file, and both
// routes go through store with one running count. Clauses are recognised by trial: the position is
// noted, a scanf pattern tried, and the stream set back on failure, so the input must be seekable.
// Malformed lists print a reason and return -1 up the call chain, while a missing group or an
// overlong path stops the run.
constexpr const char* kWeightKeys[kFitWeightCount] = {"e", "g", "r", "h", "q",  "a", "c6", "v",
                                                      "u", "c", "b", "f", "d", "ff", "zz"};

// Why a list is refused; printed once by the caller.
int32_t refuse(const char* what, const char* item) {
  std::printf("\n group '$file': %s '%s'\n", what, item);
  return -1;
}

// A word of at most kFitTextWidth - 1 characters; 0 at the end of the
// input, -1 (with a message) for a longer word.
int32_t read_word(std::FILE* in, char* word) {
  // Room for one character more than a word may have: a 128-character read proves the word too
  // long, where a 127-character limit would silently split it into two names.
  char text[kFitTextWidth + 1];
  if (std::fscanf(in, " %128s", text) != 1) return 0;
  if (std::strlen(text) >= static_cast<size_t>(kFitTextWidth)) {
    text[40] = '\0';
    std::printf("\n group '$file': the word '%s...' is longer than %d characters\n", text, kFitTextWidth - 1);
    return -1;
  }
  std::strcpy(word, text);
  return 1;
}

// After a name: whether the word "w" followed by "*" or "=" comes next (the
// sign returned, the input after it); otherwise the input is left as it was,
// so that a following name beginning with w (water) stays a name.
int peek_weight_clause(std::FILE* in) {
  long at = std::ftell(in);
  char sign[2] = {};
  if (std::fscanf(in, " w %1[*=]", sign) == 1) return sign[0];
  // The failed match may already have eaten the "w" of "water", so the position is restored.
  std::fseek(in, at, SEEK_SET);
  return 0;
}

// One "number * key" item into the record; -1 for an unknown key.
int32_t apply_weight_item(TrainingMolecule* c, double value, const char* key) {
  // The copy is cut at the colon for the lookup, so "f:1" finds "f"; the uncut key still supplies
  // the limit below.
  char word[16] = {};
  std::strncpy(word, key, sizeof word - 1);
  char* colon = std::strchr(word, ':');
  if (colon) *colon = '\0';
  int32_t k = par_weight_key_index(word);
  if (k < 0) return refuse("unknown weight key", key);
  c->weights[k] = value;
  // "ff:3" does not start with "f:", so at most one of these two lines acts. A key without a colon
  // leaves both limits as they were.
  if (std::strncmp(key, "f:", 2) == 0) c->f_limit = std::atoi(key + 2);
  if (std::strncmp(key, "ff:", 3) == 0) c->ff_limit = std::atoi(key + 3);
  return 0;
}

// Weight items "x * key" separated by commas; the first must be there.
int32_t read_weight_list(std::FILE* in, TrainingMolecule* c, bool first_read, double value, const char* key) {
  // read_option has to read the first pair to recognise the option, and passes it in with
  // first_read true; a molecule line starts from the stream.
  double x = value;
  char k[10] = {};
  if (!first_read) {
    if (std::fscanf(in, "%lf * %8[a-z0-9:]", &x, k) != 2) return refuse("weight list expected at", "w =");
  } else {
    std::strncpy(k, key, 8);
  }
  for (int32_t item = 0;; ++item) {
    // The scan takes up to 8 characters, so a length of 8 marks a key that may have been cut; it
    // is refused, not looked up.
    if (std::strlen(k) > 7) return refuse("unknown weight key", k);
    if (apply_weight_item(c, x, k) != 0) return -1;
    if (item == kFitWeightCount - 1) return 0;
    long at = std::ftell(in);
    // The list ends where no further ", number * key" follows; a partial match is given back to
    // the stream.
    if (std::fscanf(in, " ,%lf * %8[a-z0-9:]", &x, k) != 2) {
      std::fseek(in, at, SEEK_SET);
      return 0;
    }
  }
}

// Stores one molecule where the caller gave arrays.
int32_t store(char* names, char* paths, TrainingMolecule* records, int32_t count, const char* pattern,
              const char* name, const TrainingMolecule& c) {
  if (names) std::strcpy(names + static_cast<int64_t>(count) * kFitTextWidth, name);
  if (paths) par_make_data_file_path(paths + static_cast<int64_t>(count) * kFitTextWidth, pattern, name);
  else {
    // The path is built even when nobody wants it, so a counting pass stops on an overlong path
    // just as a filling pass does.
    char scratch[kFitTextWidth];
    par_make_data_file_path(scratch, pattern, name);
  }
  if (records) records[count] = c;
  return count + 1;
}

// Option after "&"; 0 taken, -1 malformed.
int32_t read_option(std::FILE* in, TrainingMolecule* d, char* pattern) {
  // Each option pattern is tried from this same position. The weight pattern comes last because
  // its failure is what reports an unknown option.
  long at = std::ftell(in);
  int32_t count = 0;
  double value = 0;
  // Trailing numbers are optional: "& scf = 4" alone keeps the earlier scf_value. The hg option
  // works the same way.
  if (std::fscanf(in, " scf =%d ,%lf", &d->scf_count, &d->scf_value) >= 1) return 0;
  std::fseek(in, at, SEEK_SET);
  char word[kFitTextWidth + 1];
  if (std::fscanf(in, " path = %128s", word) == 1) {
    if (std::strlen(word) >= static_cast<size_t>(kFitTextWidth)) {
      word[40] = '\0';
      std::printf("\n group '$file': the folder of 'path = %s...' is longer than %d characters, the longest a "
                  "training set takes: give a shorter folder (a relative one, or a link to it)\n",
                  word, kFitTextWidth - 1);
      return -1;
    }
    std::strcpy(pattern, word);
    return 0;
  }
  std::fseek(in, at, SEEK_SET);
  if (std::fscanf(in, " b =%d", &count) == 1) {
    d->typing = count;
    return 0;
  }
  std::fseek(in, at, SEEK_SET);
  if (std::fscanf(in, " hg =%lf ,%d ,%d", &d->h0, &d->hg_power, &d->hg_third) >= 1) return 0;
  std::fseek(in, at, SEEK_SET);
  if (std::fscanf(in, " ew =%lf", &value) == 1) {
    d->ew = value;
    return 0;
  }
  std::fseek(in, at, SEEK_SET);
  char key[10] = {};
  if (std::fscanf(in, " w =%lf * %8[a-z0-9:]", &value, key) != 2) return refuse("unknown option after", "&");
  return read_weight_list(in, d, true, value, key);
}

// The molecules of list file `path` with a copy of c each.
int32_t read_list_file(const char* path, const char* pattern, const TrainingMolecule& c, char* names,
                       char* paths, TrainingMolecule* records, int32_t capacity, int32_t* count) {
  std::FILE* f = fname_open_whole("list file", path);
  if (!f) return refuse("cannot open the list file", path);
  // "& e" lines at the head of the file change this copy only, not the caller's defaults.
  TrainingMolecule base = c;
  for (;;) {
    long at = std::ftell(f);
    char amp[2];
    double e = 0;
    if (std::fscanf(f, " %1[&]", amp) == 1 && std::fscanf(f, " e =%lf", &e) == 1) {
      base.eo = e;
      continue;
    }
    std::fseek(f, at, SEEK_SET);
    break;
  }
  char name[kFitTextWidth];
  int32_t status = 0;
  for (;;) {
    int32_t r = read_word(f, name);
    if (r <= 0) {
      status = r;
      break;
    }
    if (name[0] == '#') {
      int ch;
      while ((ch = std::fgetc(f)) != EOF && ch != '\n') {
      }
      continue;
    }
    // Checked before store writes, to stay within the arrays; a capacity of 0 or less turns the
    // check off for counting.
    if (capacity > 0 && *count >= capacity) {
      status = refuse("more molecules than expected at", name);
      break;
    }
    double factor = 1.0;
    long at = std::ftell(f);
    // Unlike in the main list, "=" here scales just as "*" does: a weight of 2 with "w = 3"
    // becomes 6.
    if (std::fscanf(f, " w %*[*=] %lf", &factor) != 1) {
      std::fseek(f, at, SEEK_SET);
      factor = 1.0;
    }
    TrainingMolecule m = base;
    for (double& w : m.weights) w *= factor;
    *count = store(names, paths, records, *count, pattern, name, m);
  }
  std::fclose(f);
  return status;
}

}  // namespace

// Value-initialisation leaves the weights, eo, ew, scf_value and typing at 0, so a molecule has no
// weight until a "w" option or clause gives one.
TrainingMolecule par_default_training_molecule() {
  TrainingMolecule t{};
  t.h0 = -1.0;
  t.hg_power = 1;
  t.hg_third = 2;
  t.f_limit = 2;
  t.ff_limit = 4;
  t.scf_count = 1;
  return t;
}

int32_t par_weight_key_index(const char* key) {
  for (int32_t k = 0; k < kFitWeightCount; ++k)
    if (std::strcmp(key, kWeightKeys[k]) == 0) return k;
  return -1;
}

bool par_try_data_file_path(char* out, int32_t width, const char* pattern, const char* name) {
  std::string_view p(pattern);
  std::string text;
  if (!p.empty() && p[0] == '~') {
    const char* home = std::getenv("HOME");
    text = home ? home : "";
    text.append(p.substr(1));
  } else {
    text = p;
  }
  size_t star = text.find('*');
  if (star != std::string::npos) text.resize(star);
  else text.push_back('/');
  text.append(name);
  size_t pstar = p.find('*');
  if (pstar != std::string_view::npos) text.append(p.substr(pstar + 1));
  // Equal length is refused too, since the terminator needs the last character.
  if (text.size() >= static_cast<size_t>(width)) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

void par_make_data_file_path(char* out, const char* pattern, const char* name) {
  if (par_try_data_file_path(out, kFitTextWidth, pattern, name)) return;
  std::printf("\n data file of '%s': the path made from '%s' is longer than %d characters\n", name, pattern,
              kFitTextWidth - 1);
  run_fatal_stop();
}

void par_print_training_count(const char* format, int32_t count) {
  if (count > 0) {
    std::printf(format, count);
  } else if (count == 0) {
    std::printf("\n group '$file' (the training set) names no molecule: list at least one structure file\n");
  }
}

int32_t par_read_training_set(char* names, char* paths, TrainingMolecule* records, int32_t capacity) {
  return par_read_training_set_from(stdin, names, paths, records, capacity);
}

int32_t par_read_training_set_from(std::FILE* in, char* names, char* paths, TrainingMolecule* records,
                                   int32_t capacity) {
  // Starting over on each call lets a counting call be followed by a filling call on the same
  // stream.
  std::rewind(in);
  if (!inp_match_group(in, "file", 1)) {
    std::printf("\n group '$file' (the training set) is missing\n");
    run_fatal_stop();
  }
  TrainingMolecule d = par_default_training_molecule();
  char pattern[kFitTextWidth] = {};
  int32_t count = 0;
  for (;;) {
    const int32_t mark = par_next_group_mark(in, nullptr);
    if (mark == 1) return count;
    if (mark < 0) return refuse("no '$end' before the next group, after", "$file");
    // A mark of 0 also covers the end of the input, which only this read tells apart from a
    // further entry.
    const int ch = std::fgetc(in);
    if (ch == EOF) return refuse("no '$end' after", "$file");
    if (ch == '&') {
      if (read_option(in, &d, pattern) != 0) return -1;
      continue;
    }
    std::ungetc(ch, in);
    if (capacity > 0 && count >= capacity) return refuse("more molecules than expected, at", "$file");
    char name[kFitTextWidth];
    int32_t r = read_word(in, name);
    if (r == 0) return refuse("no '$end' after", "$file");
    if (r < 0) return -1;
    TrainingMolecule c = d;
    // Read before the "@" test, so a clause on a list-file line applies to all molecules of that
    // file.
    int sign = peek_weight_clause(in);
    if (sign == '*') {
      double factor = 0;
      if (std::fscanf(in, " %lf", &factor) != 1) return refuse("weight factor missing after", name);
      for (double& w : c.weights) w *= factor;
    } else if (sign == '=') {
      if (read_weight_list(in, &c, false, 0, nullptr) != 0) return -1;
    }
    if (name[0] == '@') {
      char path[kFitTextWidth];
      // List files follow the same path pattern as molecules: with "path = dir", "@list" opens
      // "dir/list".
      par_make_data_file_path(path, pattern, name + 1);
      if (read_list_file(path, pattern, c, names, paths, records, capacity, &count) != 0) return -1;
    } else {
      count = store(names, paths, records, count, pattern, name, c);
    }
  }
}

int32_t par_next_group_mark(std::FILE* in, char* word) {
  int ch;
  while ((ch = std::fgetc(in)) != EOF && std::isspace(ch)) {
  }
  if (ch != '$') {
    if (ch != EOF) std::ungetc(ch, in);
    return 0;
  }
  char text[64] = {};
  if (std::fscanf(in, "%63s", text) != 1) return -1;
  // Copied before lower-casing, so the caller gets the spelling of the input while "$END" still
  // matches.
  if (word) std::strcpy(word, text);
  for (char* c = text; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return std::strcmp(text, "end") == 0 ? 1 : -1;
}

Molecule* par_read_molecule_group(const char* path) {
  std::FILE* probe = fname_open_whole("structure file", path);
  // Saved at once, because later library calls may overwrite errno before the message is printed.
  const int error = errno;
  if (probe) std::fclose(probe);
  Molecule* mol = probe ? mol_read_input(path, "molecule", 1, 0) : nullptr;
  if (!mol) {
    std::printf("'%s'\n", path);
    if (!probe)
      std::printf(" the structure file named in group '$file' cannot be opened (%s): give an existing file "
                  "(path= in '$file' names its folder)\n", std::strerror(error));
    else
      std::printf(" the structure file named in group '$file' holds no readable group '$molecule'\n");
    run_fatal_stop();
  }
  auto* copy = static_cast<Molecule*>(std::malloc(mol->size));
  // The bytes must be copied before the source is released, and mol_fix_pointers comes last
  // because memcpy leaves pointer values unchanged.
  std::memcpy(copy, mol, mol->size);
  mem_release(mol);
  mol_fix_pointers(copy);
  return copy;
}

}  // namespace kelvane
