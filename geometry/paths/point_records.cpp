// Per-point snapshots of records: every point of a path keeps its own
// orbitals and integration grid from one sweep over the path to the next.
#include <cstdio>
#include <cstring>

#include "grid/grid_record.h"
#include "geometry/paths/paths.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

void snapshot_name(char* out, size_t size, const char* name, int32_t point) {
  // Point 7 of "Ca" becomes "Ca:007". Three digits are a minimum width, so point 1000 gives
  // "Ca:1000".
  std::snprintf(out, size, "%s:%03d", name, point);
}

}  // namespace

// A negative index skips that half. Saving comes first because restoring overwrites the live
// record: save = 3, restore = 4 stores the current data as point 3 and then loads point 4. n
// counts doubles, hence 8 * n bytes.
void path_copy_point_record(const char* name, int64_t n, int32_t save, int32_t restore) {
  double* block = mem_take<double>(n > 0 ? n : 1);
  char copy[64];
  if (save >= 0) {
    rec_read(name, 0, block, 8 * n);
    snapshot_name(copy, sizeof copy, name, save);
    rec_write(copy, 0, block, 8 * n);
  }
  if (restore >= 0) {
    snapshot_name(copy, sizeof copy, name, restore);
    rec_read(copy, 0, block, 8 * n);
    rec_write(name, 0, block, 8 * n);
  }
  mem_release(block);
}

void path_copy_point_grid(const char* name, int32_t save, int32_t restore) {
  char copy[64];
  if (save >= 0) {
    Grid* grid = grid_read(0, name);
    snapshot_name(copy, sizeof copy, name, save);
    grid_write(copy, grid);
    mem_release(grid);
  }
  if (restore >= 0) {
    snapshot_name(copy, sizeof copy, name, restore);
    Grid* grid = grid_read(0, copy);
    grid_write(name, grid);
    mem_release(grid);
  }
}

void path_copy_point_state(int32_t save, int32_t restore) {
  char theory[64] = {};
  int32_t n = 0;
  if (run_state.master) {
    rec_read("theory", 0, theory, sizeof theory);
    // The record may fill the buffer completely, so the string is terminated before it is
    // compared.
    theory[sizeof theory - 1] = '\0';
    const bool model = std::strncmp(theory, "MM", 2) == 0 || std::strcmp(theory, "6-12") == 0;
    if (!model && rec_exists("Nbasis")) rec_read("Nbasis", 0, &n, 4);
  }
  // All processes must reach this call, so it stands before the return that leaves the copying to
  // the master. n is still 0 for the model theories, which then copy nothing.
  msg_transfer(&n, 1, 1, 0, 'b');
  if (!run_state.master || n < 1) return;
  int32_t closed = 0, grid = 0;
  rec_read("closed", 0, &closed, 4);
  if (rec_exists("grid")) rec_read("grid", 0, &grid, 4);
  const int64_t nn = static_cast<int64_t>(n) * n;
  // This theory keeps its orbitals in a single record, twice as long when the shells are not
  // closed.
  if (std::strcmp(theory, "QM_N3") == 0) {
    path_copy_point_record("C", closed ? nn : 2 * nn, save, restore);
    return;
  }
  path_copy_point_record("Ca", nn, save, restore);
  path_copy_point_record("ea", n, save, restore);
  if (!closed) {
    path_copy_point_record("Cb", nn, save, restore);
    path_copy_point_record("eb", n, save, restore);
  }
  if (grid != 0) path_copy_point_grid("Grid", save, restore);
}

}  // namespace kelvane
