// Records "Grid" and "sGrid": packed byte streams written field by field,
// read back into one pool block whose pointers are rebuilt.
#include "grid/grid_record.h"

#include <cstring>

#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Stores the two grid structures as packed records and restores them. A writer streams the counts
// first and then the arrays; the matching reader takes the fields in the same order, allocates
// once it knows the counts, and fills the new block. Pointers are not stored: the allocators set
// them from the counts, and atom_codes also depends on the shell counts. A change to the field
// order must be made in writer and reader together, and a new field also changes the byte count of
// the record.
constexpr int32_t kInt = 1, kDouble = 2;  // message types

// Rounds a non-negative size up to a multiple of 8, so 57 becomes 64 and 64 stays. The doubles
// placed behind the head are then aligned.
int64_t round8(int64_t bytes) { return (bytes + 7) / 8 * 8; }

// A new pool block of the given bytes, cleared.
char* take_cleared(int64_t bytes) {
  auto* block = static_cast<char*>(mem_hook(nullptr, bytes, 1));
  std::memset(block, 0, static_cast<size_t>(bytes));
  return block;
}

// Sequential reader of one record on the master that broadcasts every field
// when asked, so that all nodes end with the master's values.
class FieldReader {
 public:
  FieldReader(const char* name, int32_t broadcast) : name_(name), broadcast_(broadcast) {}
  // Counts are in elements, not bytes. The calls must follow the writer's field order, since the
  // position in the record is kept only as a running offset.
  void ints(int32_t* v, int64_t n) { field(v, n, sizeof(int32_t), kInt); }
  void doubles(double* v, int64_t n) { field(v, n, sizeof(double), kDouble); }

 private:
  void field(void* v, int64_t n, int64_t size, int32_t type) {
    // An empty field causes neither a read nor a message. All nodes must therefore agree on n,
    // which holds because the counts are broadcast before the arrays that depend on them.
    if (n <= 0) return;
    if (run_state.master) rec_read(name_, offset_, v, n * size);
    // The offset moves on every node, also where nothing is read.
    offset_ += n * size;
    if (broadcast_) msg_transfer(v, static_cast<int32_t>(n), type, 0, 'b');
  }
  const char* name_;
  int32_t broadcast_;
  int64_t offset_ = 0;
};

// Sequential writer: the first field at offset 0, the others behind it.
class FieldWriter {
 public:
  explicit FieldWriter(const char* name) : name_(name) {}
  // Takes bytes, unlike the reader's element counts, and adds no padding or type mark to the
  // stream.
  void bytes(const void* v, int64_t n) {
    if (n <= 0) return;
    rec_write(name_, offset_, v, n);
    offset_ += n;
  }

 private:
  const char* name_;
  int64_t offset_ = 0;
};

}  // namespace

Grid* grid_allocate(int32_t natoms, int32_t nshells) {
  const int64_t N = natoms, S = nshells;
  const int64_t head = round8(sizeof(Grid));
  // Nine frame entries and one radial scale per atom. The block runs from doubles through pointers
  // to 32-bit integers, so no padding is needed between the arrays.
  const int64_t reals = 10 * N * static_cast<int64_t>(sizeof(double));
  const int64_t pointers = N * static_cast<int64_t>(sizeof(int32_t*));
  const int64_t ints = (3 * N + 2 * S) * static_cast<int64_t>(sizeof(int32_t));
  char* bytes = take_cleared(head + reals + pointers + ints);
  auto* grid = reinterpret_cast<Grid*>(bytes);
  grid->natoms = natoms;
  grid->nshells = nshells;
  char* p = bytes + head;
  grid->frame = reinterpret_cast<double*>(p);
  grid->radial_scale = grid->frame + 9 * N;
  p += reals;
  grid->atom_codes = reinterpret_cast<int32_t**>(p);
  p += pointers;
  grid->shell_count = reinterpret_cast<int32_t*>(p);
  grid->atom_points = grid->shell_count + N;
  grid->codes = grid->atom_points + 2 * N;
  // The shell counts are still zero, so all atom pointers address the start of codes. Whoever
  // fills shell_count has to call this again.
  grid_set_atom_codes(grid);
  return grid;
}

void grid_set_atom_codes(Grid* grid) {
  // Without atoms there is no atom_codes[0] to set.
  if (grid->natoms <= 0) return;
  grid->atom_codes[0] = grid->codes;
  // Each shell holds two codes, so counts {3, 2} put atom 1 at codes + 6.
  for (int32_t a = 1; a < grid->natoms; ++a)
    grid->atom_codes[a] = grid->atom_codes[a - 1] + 2 * grid->shell_count[a - 1];
}

void grid_write(const char* name, const Grid* grid) {
  const int64_t N = grid->natoms, S = grid->nshells;
  // The size must match the fields below: 56 bytes of scalars and pairs, 4 + 72 + 8 + 8 = 92 per
  // atom and 8 per shell.
  rec_allocate(name, grid_record_bytes(grid->natoms, grid->nshells));
  FieldWriter w(name);
  w.bytes(&grid->natoms, 4);
  w.bytes(&grid->nshells, 4);
  w.bytes(grid->accuracy, 16);
  w.bytes(grid->cutoff, 16);
  w.bytes(&grid->partition, 4);
  w.bytes(&grid->use43, 4);
  w.bytes(grid->npoints, 8);
  w.bytes(grid->shell_count, 4 * N);
  w.bytes(grid->frame, 72 * N);
  w.bytes(grid->radial_scale, 8 * N);
  w.bytes(grid->atom_points, 8 * N);
  w.bytes(grid->codes, 8 * S);
}

Grid* grid_read(int32_t broadcast, const char* name) {
  FieldReader r(name, broadcast);
  int32_t sizes[2] = {0, 0};
  // One read of two integers covers the two separate 4-byte fields of the writer, as the stream
  // has no gaps.
  r.ints(sizes, 2);
  Grid* grid = grid_allocate(sizes[0], sizes[1]);
  const int64_t N = grid->natoms, S = grid->nshells;
  r.doubles(grid->accuracy, 2);
  r.doubles(grid->cutoff, 2);
  r.ints(&grid->partition, 1);
  r.ints(&grid->use43, 1);
  r.ints(grid->npoints, 2);
  r.ints(grid->shell_count, N);
  r.doubles(grid->frame, 9 * N);
  r.doubles(grid->radial_scale, N);
  r.ints(grid->atom_points, 2 * N);
  r.ints(grid->codes, 2 * S);
  // The call inside grid_allocate saw zero counts; only now can the pointers be placed correctly.
  grid_set_atom_codes(grid);
  return grid;
}

ShellGrid* grid_allocate_shell_grid(int32_t natoms, int32_t nshells) {
  const int64_t N = natoms, S = nshells;
  const int64_t head = round8(sizeof(ShellGrid));
  const int64_t reals = (9 * N + 2 * S) * static_cast<int64_t>(sizeof(double));
  // One code per shell and N + 1 shell offsets, the last of which closes the range of the last
  // atom.
  const int64_t ints = (S + N + 1) * static_cast<int64_t>(sizeof(int32_t));
  char* bytes = take_cleared(head + reals + ints);
  auto* set = reinterpret_cast<ShellGrid*>(bytes);
  set->natoms = natoms;
  set->nshells = nshells;
  set->frame = reinterpret_cast<double*>(bytes + head);
  set->shell_radius = set->frame + 9 * N;
  set->shell_weight = set->shell_radius + S;
  set->shell_code = reinterpret_cast<int32_t*>(set->shell_weight + S);
  set->atom_first_shell = set->shell_code + S;
  return set;
}

void grid_write_shell_grid(const char* name, const ShellGrid* set) {
  const int64_t N = set->natoms, S = set->nshells;
  // The constant 16 in the size is three counts plus the extra offset entry; an atom adds 4 + 72
  // bytes and a shell 4 + 8 + 8.
  rec_allocate(name, grid_shell_record_bytes(set->natoms, set->nshells));
  FieldWriter w(name);
  w.bytes(&set->natoms, 4);
  w.bytes(&set->nshells, 4);
  w.bytes(&set->npoints, 4);
  // The integers precede the doubles in the record, while the memory block has them last, so the
  // block cannot be copied as a whole.
  w.bytes(set->atom_first_shell, 4 * (N + 1));
  w.bytes(set->shell_code, 4 * S);
  w.bytes(set->frame, 72 * N);
  w.bytes(set->shell_radius, 8 * S);
  w.bytes(set->shell_weight, 8 * S);
}

ShellGrid* grid_read_shell_grid(const char* name, int32_t broadcast) {
  FieldReader r(name, broadcast);
  int32_t sizes[3] = {0, 0, 0};
  r.ints(sizes, 3);
  ShellGrid* set = grid_allocate_shell_grid(sizes[0], sizes[1]);
  const int64_t N = set->natoms, S = set->nshells;
  // The allocator sets only the two counts it is given, so the point count is carried over here.
  set->npoints = sizes[2];
  r.ints(set->atom_first_shell, N + 1);
  r.ints(set->shell_code, S);
  r.doubles(set->frame, 9 * N);
  r.doubles(set->shell_radius, S);
  r.doubles(set->shell_weight, S);
  return set;
}

}  // namespace kelvane
