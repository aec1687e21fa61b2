// Radial grids given per element in a library group ("sgrid"), laid out
// atom by atom and handed to the grid subsystem's writer (record "sGrid").
#pragma once

#include <cstdint>

namespace kelvane {

constexpr int32_t kGridInputMaxPoints = 1024;

// One kind's radial grid as read.
struct GridInputEntry {
  int32_t n;
  double radius[kGridInputMaxPoints];
  double weight[kGridInputMaxPoints];  // including 4 pi r^2
  int32_t code[kGridInputMaxPoints];
};

// The set handed to the grid writer: frames, radii and weights share one
// pool block, the integers and offsets another.  Field order as the grid
// subsystem's shell grid.
struct GridInputSet {
  int32_t natoms;
  int32_t nshells;           // total points (radial shells) over all atoms
  int32_t npoints;           // sum of the per-point integers
  double* frame;             // 9 per atom, the identity
  double* shell_radius;      // nshells
  double* shell_weight;      // nshells
  int32_t* shell_code;       // nshells
  int32_t* atom_first_shell; // natoms + 1
};

void bas_read_grid_input(const char* file_name, const char* group, const char* record,
                         const char* molecule_record);
void bas_parse_grid_group(GridInputEntry* entries, const int32_t* kind_z, const char* kind_names,
                          const char* file_name, const char* group, int32_t width,
                          int32_t kind_count);
// The set for N atoms of the given kinds, in two new pool blocks (the first
// is set->frame).
void bas_build_grid_input_set(GridInputSet* set, const GridInputEntry* entries,
                              const int32_t* atom_kind, int32_t natom);

// Services of the grid subsystem.
void grid_radial_point(double* r, double* w, double scale, int32_t n, int32_t i);
void grid_write_shell_grid(const char* record, const GridInputSet* set);

}  // namespace kelvane
