// Readers of the training sets of the MBF and density-fitting tasks.
#include "fitting/mbf/molecule_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "fitting/mbf/molbf.h"
#include "fitting/training_set.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kMaxL = kMbfAngular - 1;
// The lists of a basis description are read into arrays this long, so that
// a molecule with too many atoms is refused by its count, not by the reader.
constexpr int32_t kListRoom = 4096;

// Callers rely on this not returning: they use it as the last step of a failed check and provide
// no value or clean-up after it.
[[noreturn]] void stop(const std::string& text) {
  std::printf("\n %s\n", text.c_str());
  run_fatal_stop();
}

// Next blank-separated word of the group; empty at the end of the file.
std::string next_word(std::FILE* in) {
  // c stays an int so that EOF differs from any character, and isspace gets a value it accepts.
  int c;
  while ((c = std::fgetc(in)) != EOF && std::isspace(c)) {
  }
  std::string word;
  // The blank that ends the word is consumed with it, so the next call starts right behind it. At
  // the end of the file the word read so far is still returned, and only the following call gives
  // an empty one.
  for (; c != EOF && !std::isspace(c); c = std::fgetc(in)) word.push_back(static_cast<char>(c));
  return word;
}

bool is_end(const std::string& w) {
  // The length test comes first because it makes w[0] valid for an empty word. Case does not
  // matter: '$END' and '$End' close the group too.
  if (w.size() != 4 || w[0] != '$') return false;
  std::string low = w;
  for (char& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return low == "$end";
}

// The text after a leading mark (":" or "*"): the rest of the word, or the
// next word when the mark stands alone.
std::string after_mark(std::FILE* in, const std::string& word) {
  // Both spellings give the same result: ':data' yields 'data' from the word itself, ': data'
  // reads on for it. The result is empty when the file ends after the mark.
  return word.size() > 1 ? word.substr(1) : next_word(in);
}

double read_weight(const std::string& w, const std::string& after) {
  char* end = nullptr;
  const double v = std::strtod(w.c_str(), &end);
  // The whole word must be a number, so '1.5x' is refused, as are 'nan', 'inf' and values that
  // overflow. The empty word needs its own test because strtod then stops at the terminator and
  // would pass as 0.
  if (w.empty() || *end != '\0' || !std::isfinite(v))
    stop("group 'file': the weight after '" + after + "' cannot be read ('" + w + "')");
  return v;
}

std::FILE* open_data_file(const MbfMoleculeList& list, int32_t k, std::string* path) {
  *path = mbf_molecule_data_path(list, k);
  if (fname_not_ordinary(path->c_str()))
    stop("the data file '" + *path + "' of molecule '" + list.names[k] + "' is not an ordinary file");
  std::FILE* f = std::fopen(path->c_str(), "r");
  if (!f) stop("the data file '" + *path + "' of molecule '" + list.names[k] + "' cannot be opened");
  return f;
}

// A data file without one of its groups would be fitted as zeros.
void require_group(std::FILE* f, const std::string& path, const char* group) {
  // Rewinding makes the check independent of where an earlier read left the file, so several
  // groups of one open file can be asked for in any order.
  std::rewind(f);
  if (inp_match_group(f, group, 1) != 0) return;
  std::fclose(f);
  stop("the data file '" + path + "' has no group '$" + group + "' (it is empty, cut short or of another kind)");
}

// On failure the file is closed here before the stop; on success it stays open and the caller
// closes it.
void read_or_stop(std::FILE* f, const std::string& path, const char* group, std::initializer_list<InputVariable> v) {
  require_group(f, path, group);
  if (inp_read_group(f, group, v) != 0) {
    std::fclose(f);
    stop("error in group '$" + std::string(group) + "' of the data file '" + path + "'");
  }
}

// Shape 1 is a vector, shape 2 a packed triangle, anything else takes no room: n = 4 gives 4, 10
// and 0. The 64-bit n matters, since for n = 50000 the product 2500050000 no longer fits 32 bits
// before it is halved.
int64_t item_size(int32_t shape, int64_t n) { return shape == 1 ? n : shape == 2 ? n * (n + 1) / 2 : 0; }

}  // namespace

std::string mbf_molecule_data_path(const MbfMoleculeList& list, int32_t k) {
  // Without a directory the name itself is the path, and the 255-character limit below does not
  // apply.
  if (list.directory.empty()) return list.names[k];
  char path[256];
  if (!par_try_data_file_path(path, sizeof path, list.directory.c_str(), list.names[k].c_str()))
    stop("the data file of molecule '" + list.names[k] + "' in '" + list.directory +
         "': the path is longer than 255 characters");
  return path;
}

// Returns the number of molecules, 0 for a group without names and -1 when there is no group,
// which the caller can report differently. For example '* 2 a b * 0.5 $end' gives a the weight 2
// and b the weight 0.5.
int32_t mbf_read_molecule_list_from(std::FILE* input, MbfMoleculeList* list, int32_t max_names, int32_t max_length) {
  std::rewind(input);
  list->directory.clear();
  list->names.clear();
  list->weights.clear();
  if (inp_match_group(input, "file", 1) == 0) return -1;
  double weight = 1.0;
  std::string w = next_word(input);
  for (;;) {
    if (w.empty()) stop("group 'file': no '$end' found");
    if (is_end(w)) break;
    // Before the first name: ": directory" and "* default weight".
    if (list->names.empty() && w[0] == ':') {
      list->directory = after_mark(input, w);
      if (list->directory.size() >= static_cast<size_t>(max_length))
        stop("group 'file': the directory is longer than " + std::to_string(max_length - 1) + " characters");
      w = next_word(input);
      continue;
    }
    if (list->names.empty() && w[0] == '*') {
      // The default applies to the names that follow; it is copied at each push, so a weight given
      // after a name changes that molecule alone.
      weight = read_weight(after_mark(input, w), "*");
      w = next_word(input);
      continue;
    }
    if (static_cast<int32_t>(list->names.size()) >= max_names)
      stop("group 'file' lists more than " + std::to_string(max_names) + " molecules");
    if (w.size() >= static_cast<size_t>(max_length))
      stop("group 'file': the molecule name '" + w.substr(0, 32) + "...' is longer than " +
           std::to_string(max_length - 1) + " characters");
    list->names.push_back(w);
    list->weights.push_back(weight);
    // A weight after the name: "* value".
    w = next_word(input);
    // w may be empty here at the end of the file; the test at the top of the loop then reports the
    // missing '$end'.
    if (!w.empty() && w[0] == '*') {
      list->weights.back() = read_weight(after_mark(input, w), list->names.back());
      w = next_word(input);
    }
  }
  return static_cast<int32_t>(list->names.size());
}

int32_t mbf_read_molecule_list(MbfMoleculeList* list, int32_t max_names, int32_t max_length) {
  return mbf_read_molecule_list_from(stdin, list, max_names, max_length);
}

namespace {

// msg_transfer over a buffer of any length, in pieces the transport takes.
void transfer(void* buffer, int64_t count, int32_t type, int32_t op) {
  // A single node already holds the result. The count test also keeps the null start of an empty
  // block table away from the transport.
  if (run_state.nodes < 2 || count < 1) return;
  // The piece length has to fit the 32-bit count of msg_transfer. 600000000 items go as two pieces
  // of 268435456 and one of 63129088.
  const int64_t chunk = int64_t{1} << 28;
  char* at = static_cast<char*>(buffer);
  const int64_t size = type == 1 ? 4 : 8;
  for (int64_t k = 0; k < count; k += chunk)
    msg_transfer(at + k * size, static_cast<int32_t>(std::min(chunk, count - k)), type, 0, op);
}

}  // namespace

void mbf_broadcast(void* buffer, int64_t count, int32_t type) { transfer(buffer, count, type, 'b'); }
void mbf_sum(void* buffer, int64_t count, int32_t type) { transfer(buffer, count, type, '+'); }

// Treats the blocks of all present elements as one array, from the first block of the first
// element to the end of the last. This needs the table's blocks in one contiguous pool, in order
// of element, with the pointer after the last l marking the end. With no element present it
// returns null and length 0.
double* mbf_block_span(MbfBlocks table, const int32_t* lmax, int32_t count, int64_t* length) {
  double* start = nullptr;
  double* end = nullptr;
  for (int32_t k = 0; k < count; ++k) {
    if (lmax[k] < 0 || !table[k]) continue;
    if (!start) start = table[k][0];
    // Entry lmax + 1 is an end pointer, not a block; a table built without it cannot be used here.
    end = table[k][lmax[k] + 1];
  }
  *length = start ? end - start : 0;
  return start;
}

// lmax must already agree on all nodes, because the length sent is worked out locally from it.
void mbf_broadcast_blocks(MbfBlocks table, const int32_t* lmax, int32_t count) {
  int64_t length = 0;
  double* start = mbf_block_span(table, lmax, count, &length);
  mbf_broadcast(start, length, 2);
}

void mbf_sum_blocks(MbfBlocks table, const int32_t* lmax, int32_t count) {
  int64_t length = 0;
  double* start = mbf_block_span(table, lmax, count, &length);
  mbf_sum(start, length, 2);
}

void mbf_clear_blocks(MbfBlocks table, const int32_t* lmax, int32_t count) {
  int64_t length = 0;
  double* start = mbf_block_span(table, lmax, count, &length);
  if (start) std::fill(start, start + length, 0.0);
}

void mbf_copy_blocks(MbfBlocks to, MbfBlocks from, const int32_t* lmax, int32_t count) {
  int64_t length = 0, length2 = 0;
  double* a = mbf_block_span(to, lmax, count, &length);
  const double* b = mbf_block_span(from, lmax, count, &length2);
  // The copy goes by position in the pool, not by element and l, so the two tables need the same
  // shape for blocks to correspond. The shorter length only keeps the copy within both pools.
  if (a && b) std::copy(b, b + std::min(length, length2), a);
}

// Works in two passes over the data files, both on the master. The first finds the shapes (lmax
// and n per element) and the counts per molecule; these are broadcast so that all nodes can
// allocate alike. The second then fills the atom kinds and, if wanted, the values. Collective, and
// the other nodes need no names in the list.
void mbf_read_molecule_atoms(double*** values, MbfAtomParameters* p, int32_t* qo, MbfMoleculeTables* t,
                             const MbfMoleculeList& list, int32_t molecules, const char* input_group,
                             const char* values_group, const char* basis_group) {
  const bool master = run_state.master != 0;
  const int32_t M = molecules;
  // Sized on every node, not just the master, because the broadcasts below write into these
  // vectors.
  t->nq.assign(M, 0);
  t->nf.assign(M, 0);
  t->nc.assign(M, 0);
  t->no.assign(M, 0);
  t->nv.assign(M, 0);
  t->o.assign(2 * static_cast<size_t>(M), 0);
  mbf_init_atom_parameters(p);
  if (qo) std::fill(qo, qo + kMbfElements, 0);
  constexpr int32_t slots = kMbfElements * kMbfAngular;
  if (master) {
    const double big = 1.0e6;
    // Reading starts at slot 1 of the flat tables, so the k-th number of a key lands in slot k;
    // for qo that is element k. Without qo the key is listed with no destination.
    if (inp_read_group(stdin, input_group,
                       {{"nc", 1, slots - 1, p->nc[0] + 1, 0, big},
                        {"no", 1, slots - 1, p->no[0] + 1, 0, big},
                        {"nv", 1, slots - 1, p->nv[0] + 1, 0, big},
                        {"qo", 1, kMbfElements - 1, qo ? qo + 1 : nullptr, -big, big}}) != 0)
      run_fatal_stop();
    std::vector<int32_t> q(kListRoom), l(kListRoom), n(static_cast<size_t>(kListRoom) * kMbfAngular);
    for (int32_t k = 0; k < M; ++k) {
      // The scratch lists are reused, so they are reset for each molecule. The -1 in l marks the
      // end of the atom list; leftovers of a larger molecule would otherwise count as atoms.
      std::fill(l.begin(), l.end(), -1);
      std::fill(q.begin(), q.end(), 0);
      std::fill(n.begin(), n.end(), 0);
      std::string path;
      std::FILE* f = open_data_file(list, k, &path);
      read_or_stop(f, path, basis_group,
                   {{"q", 1, kListRoom, q.data(), 1, kMbfElements - 1},
                    {"l", 1, kListRoom, l.data(), -1, kMaxL},
                    {"n", 1, static_cast<int32_t>(n.size()), n.data(), 0, big},
                    {"o", 1, 2, &t->o[2 * static_cast<size_t>(k)], 0, big}});
      std::fclose(f);
      int32_t atoms = 0;
      while (atoms < kListRoom && l[atoms] >= 0) ++atoms;
      const std::string& name = list.names[k];
      if (atoms > kMbfMaxAtoms)
        stop("molecule '" + name + "' has " + std::to_string(atoms) + " atoms; at most " +
             std::to_string(kMbfMaxAtoms) + " are allowed");
      // Runs through n without a restart per atom: for atoms with l = 1 and l = 0, n holds l = 0
      // and l = 1 of the first atom, then l = 0 of the second.
      int64_t at = 0;
      for (int32_t j = 0; j < atoms; ++j) {
        const int32_t z = q[j];
        // q was cleared to 0, so an atom with an l but no element number is caught here, before z
        // is used as an index.
        if (z < 1 || z >= kMbfElements)
          stop("atom " + std::to_string(j + 1) + " of molecule '" + name +
               "' has no element number in 1..102 (key 'q' of group '$" + basis_group + "')");
        // A negative lmax means the element has not been met in any molecule so far. Its first
        // atom fixes lmax and n; later atoms must repeat them, since the tables hold one basis per
        // element.
        const bool first = p->lmax[z] < 0;
        if (first) p->lmax[z] = l[j];
        else if (p->lmax[z] != l[j])
          stop("molecule '" + name + "': atom " + std::to_string(j + 1) + " of element " + std::to_string(z) +
               " has functions up to l=" + std::to_string(l[j]) + ", earlier atoms of the element up to l=" +
               std::to_string(p->lmax[z]));
        for (int32_t a = 0; a <= l[j]; ++a, ++at) {
          const int32_t na = n[at];
          if (first) p->n[z][a] = na;
          else if (p->n[z][a] != na)
            stop("molecule '" + name + "': atom " + std::to_string(j + 1) + " of element " + std::to_string(z) +
                 " has " + std::to_string(na) + " radial functions of l=" + std::to_string(a) +
                 ", earlier atoms of the element " + std::to_string(p->n[z][a]));
          // The counts per radial function are multiplied by the 2a + 1 components. An atom with
          // 5, 3 and 1 radial functions for l = 0, 1 and 2 adds 5 + 9 + 5 = 19 to nf.
          const int32_t d = 2 * a + 1;
          t->nf[k] += d * na;
          t->nc[k] += d * p->nc[z][a];
          t->no[k] += d * p->no[z][a];
          t->nv[k] += d * p->nv[z][a];
        }
      }
      t->nq[k] = atoms;
      std::printf(" %-32s Nq=%2d Nf=%3d Nc=%2d No=%2d Nv=%2d\n", name.c_str(), atoms, t->nf[k], t->nc[k], t->no[k],
                  t->nv[k]);
    }
    // Index 0 is no element; -1 makes the loops over the tables pass it by.
    p->lmax[0] = -1;
    // Every element's functions must fit its primitive radial functions.
    for (int32_t z = 1; z < kMbfElements; ++z)
      for (int32_t l = 0; l <= p->lmax[z]; ++l)
        if (p->nc[z][l] + p->no[z][l] + p->nv[z][l] > p->n[z][l])
          stop("group '$" + std::string(input_group) + "': element " + std::to_string(z) + " has nc+no+nv=" +
               std::to_string(p->nc[z][l] + p->no[z][l] + p->nv[z][l]) + " functions of l=" + std::to_string(l) +
               " but only " + std::to_string(p->n[z][l]) + " primitive radial functions");
  }
  // The shapes must reach all nodes before the allocation below, which derives the pool from them.
  mbf_broadcast(p->lmax, kMbfElements, 1);
  if (qo) mbf_broadcast(qo, kMbfElements, 1);
  mbf_broadcast(&p->storage[0][0], 5 * slots, 1);
  for (std::vector<int32_t>* v : {&t->nq, &t->nf, &t->nc, &t->no, &t->nv, &t->o}) mbf_broadcast(v->data(), v->size(), 1);
  // Running sums with one closing entry: atom counts 3 and 2 give 0, 3, 5, so the second molecule
  // owns entries 3 and 4 of kinds.
  t->first.assign(M + 1, 0);
  for (int32_t k = 0; k < M; ++k) t->first[k + 1] = t->first[k] + t->nq[k];
  t->kinds.assign(t->first[M], 0);
  if (values) mbf_allocate_atom_blocks(values, p->n, p->lmax, kMbfElements, -1);
  if (values) mbf_clear_blocks(values, p->lmax, kMbfElements);
  if (master) {
    std::vector<int32_t> q(kListRoom);
    for (int32_t k = 0; k < M; ++k) {
      std::string path;
      std::FILE* f = open_data_file(list, k, &path);
      std::fill(q.begin(), q.end(), 0);
      // Only q is kept this time; the other keys are listed without a destination, as their
      // contents were taken in the first pass.
      read_or_stop(f, path, basis_group,
                   {{"q", 1, kListRoom, q.data(), 1, kMbfElements - 1},
                    {"l", 1, kListRoom, nullptr},
                    {"n", 1, kListRoom * kMbfAngular, nullptr},
                    {"o", 1, 2, nullptr}});
      std::copy(q.begin(), q.begin() + t->nq[k], t->kinds.begin() + t->first[k]);
      if (values) {
        // The values of a molecule lie atom by atom, then by l, with n numbers for each l. The
        // length follows from the checked tables, so the copy below cannot run past s. Atoms of
        // the same element share a block, and the last one read stays in it.
        int64_t total = 0;
        const int32_t* kind = t->kinds_of(k);
        for (int32_t j = 0; j < t->nq[k]; ++j)
          for (int32_t a = 0; a <= p->lmax[kind[j]]; ++a) total += p->n[kind[j]][a];
        std::vector<double> s(std::max<int64_t>(total, 1), 0.0);
        read_or_stop(f, path, values_group, {{"s", 2, static_cast<int32_t>(total), s.data()}});
        int64_t at = 0;
        for (int32_t j = 0; j < t->nq[k]; ++j)
          for (int32_t a = 0; a <= p->lmax[kind[j]]; ++a) {
            const int32_t na = p->n[kind[j]][a];
            std::copy(s.begin() + at, s.begin() + at + na, values[kind[j]][a]);
            at += na;
          }
      }
      std::fclose(f);
    }
  }
  mbf_broadcast(t->kinds.data(), t->kinds.size(), 1);
  if (values) mbf_broadcast_blocks(values, p->lmax, kMbfElements);
}

void mbf_read_molecule_matrices(std::vector<double>* block, std::vector<int64_t>* offsets, const int32_t* N,
                                const MbfMoleculeList& list, int32_t molecules, const char* group,
                                const char* const names[3], const int32_t shapes[3]) {
  // Three offsets per molecule and a closing total. With shapes 2 and 1, a null third name and N =
  // 3, the sizes are 6, 3 and 0: the offsets are 0, 6, 9 and the next molecule starts at 9. An
  // item without a name thus keeps an empty range.
  offsets->assign(3 * static_cast<size_t>(molecules) + 1, 0);
  int64_t total = 0;
  for (int32_t k = 0; k < molecules; ++k)
    for (int32_t i = 0; i < 3; ++i) {
      (*offsets)[3 * k + i] = total;
      if (names[i]) total += item_size(shapes[i], N[k]);
    }
  (*offsets)[3 * static_cast<size_t>(molecules)] = total;
  // At least one element is kept so that data() can be used when there is nothing to read. The
  // other nodes allocate the full length too, as the broadcast fills it.
  block->assign(std::max<int64_t>(total, 1), 0.0);
  if (run_state.master) {
    for (int32_t k = 0; k < molecules; ++k) {
      std::string path;
      std::FILE* f = open_data_file(list, k, &path);
      // Stays -1 if the group gives no n, and the comparison with N is then skipped.
      int32_t count = -1;
      require_group(f, path, group);
      // The entries point straight into block, so block must not be resized until the group has
      // been read.
      std::vector<InputVariable> vars{{"n", 1, 1, &count, 0, 1.0e9}};
      for (int32_t i = 0; i < 3; ++i) {
        const int64_t size = names[i] ? item_size(shapes[i], N[k]) : 0;
        if (size > 0)
          vars.push_back({names[i], 2, static_cast<int32_t>(size), block->data() + (*offsets)[3 * k + i]});
      }
      if (inp_read_group(f, group, static_cast<int32_t>(vars.size()), vars.data()) != 0) {
        std::fclose(f);
        stop("error in group '$" + std::string(group) + "' of the data file '" + path + "'");
      }
      std::fclose(f);
      if (count >= 0 && count != N[k])
        stop("group '$" + std::string(group) + "' of the data file '" + path + "' gives N=" + std::to_string(count) +
             "; molecule '" + list.names[k] + "' has " + std::to_string(N[k]) + " functions");
    }
  }
  // Sends total rather than the size of block, which is 1 when total is 0.
  mbf_broadcast(block->data(), total, 2);
}

// Collective. Only the master ends up with the names and the directory; the other nodes receive
// the count and the weights, so opening data files is left to the master.
int32_t mbf_read_training_list(MbfMoleculeList* list, int32_t max_names, const char* task) {
  int32_t M = 0;
  if (run_state.master) {
    M = mbf_read_molecule_list(list, max_names, 256);
    if (M < 1)
      stop(std::string(task) + ": " +
           (M < 0 ? "the input has no group 'file' of training molecules" : "group 'file' lists no molecule"));
    std::printf("\n %d molecules\n", M);
    std::fflush(stdout);
  }
  mbf_broadcast(&M, 1, 1);
  // Gives the other nodes a buffer of the right length for the broadcast; on the master the size
  // is already M.
  list->weights.resize(M, 1.0);
  mbf_broadcast(list->weights.data(), M, 2);
  return M;
}

void mbf_distribute_molecules(int32_t* owner, const MbfMoleculeTables& t, int32_t molecules) {
  std::fill(owner, owner + molecules, 0);
  if (run_state.master) {
    std::vector<double> cost(molecules), load(run_state.nodes);
    // The work for a molecule is estimated as the cube of its function count, so 100 functions
    // weigh as much as eight molecules with 50.
    for (int32_t k = 0; k < molecules; ++k) cost[k] = std::pow(static_cast<double>(t.nf[k]), 3);
    mbf_assign_tasks_to_nodes(load.data(), cost.data(), owner, molecules, run_state.nodes);
  }
  // The assignment is made once on the master and sent out, so that all nodes agree on who owns a
  // molecule.
  mbf_broadcast(owner, molecules, 1);
}

// Sums the molecule weights over the atoms of each element, or counts atoms when weights is null.
// Two atoms of an element in a molecule of weight 0.5 and one in a molecule of weight 2 give 3.
// elements must exceed the largest kind, which is used as the index.
void mbf_count_atom_kinds(double* counts, const double* weights, const MbfMoleculeTables& t, int32_t elements,
                          int32_t molecules) {
  std::fill(counts, counts + elements, 0.0);
  for (int32_t k = 0; k < molecules; ++k) {
    const double w = weights ? weights[k] : 1.0;
    const int32_t* kind = t.kinds_of(k);
    for (int32_t j = 0; j < t.nq[k]; ++j) counts[kind[j]] += w;
  }
}

}  // namespace kelvane
