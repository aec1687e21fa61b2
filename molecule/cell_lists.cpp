// Cell neighbour lists. The atoms are sorted by cell (z, y, x); each
// occupied cell is paired with itself and with those of its 13 neighbours
// that come before it in that order, so every unordered pair is tested once.
// A test belongs to the node numbered by the sorted position of the later
// atom modulo the node count.
#include "molecule/cell_lists.h"

#include <cmath>
#include <vector>

#include "linalg/sort.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// One walk over the cells, counting (rows null) or filling at the cursors.
struct CellWalk {
  const int32_t* cell;
  const int32_t* order;
  const double* coords;
  const double* radii;
  int32_t node, nodes, self;
  int32_t* count;    // counting mode
  int32_t* cursor;   // filling mode
  int32_t* partners;

  void pair(int32_t i, int32_t j) const {
    const double* a = coords + 3 * static_cast<int64_t>(i);
    const double* b = coords + 3 * static_cast<int64_t>(j);
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    const double d2 = dz * dz + (dx * dx + dy * dy);
    const double s = radii[i] + radii[j];
    if (!(d2 < s * s)) return;
    add(i, j);
    add(j, i);
  }
  void add(int32_t row, int32_t entry) const {
    if (partners == nullptr)
      ++count[row];
    else
      partners[cursor[row]++] = entry;
  }
  // Atoms of the later cell [p0, p1) against the earlier cell [q0, q1).
  void two_cells(int32_t p0, int32_t p1, int32_t q0, int32_t q1) const {
    for (int32_t p = p0; p < p1; ++p) {
      if (p % nodes != node) continue;
      for (int32_t q = q0; q < q1; ++q) pair(order[p], order[q]);
    }
  }
  void within_cell(int32_t p0, int32_t p1) const {
    for (int32_t p = p0; p < p1; ++p) {
      if (p % nodes != node) continue;
      for (int32_t q = p0; q < p; ++q) pair(order[p], order[q]);
      if (self) add(order[p], order[p]);
    }
  }
  const int32_t* key(int32_t p) const { return cell + 3 * static_cast<int64_t>(order[p]); }

  void run(int32_t n) const {
    // The occupied cells as runs of the sorted order.
    std::vector<int32_t> start;
    for (int32_t p = 0; p < n; ++p)
      if (p == 0 || mm_compare_cells(key(p - 1), key(p)) != 0) start.push_back(p);
    const int32_t cells = static_cast<int32_t>(start.size());
    start.push_back(n);
    // The run of a cell triple, or -1, by bisection over the sorted runs.
    auto find = [&](int32_t x, int32_t y, int32_t z, int32_t below) {
      const int32_t t[3] = {x, y, z};
      int32_t lo = 0, hi = below;
      while (lo < hi) {
        const int32_t mid = (lo + hi) / 2;
        if (mm_compare_cells(key(start[mid]), t) < 0)
          lo = mid + 1;
        else
          hi = mid;
      }
      return lo < below && mm_compare_cells(key(start[lo]), t) == 0 ? lo : -1;
    };
    for (int32_t c = 0; c < cells; ++c) {
      const int32_t* k = key(start[c]);
      const int32_t x = k[0], y = k[1], z = k[2];
      const int32_t neighbours[13][3] = {
          {x - 1, y, z},         {x - 1, y - 1, z},     {x, y - 1, z},         {x + 1, y - 1, z},
          {x - 1, y - 1, z - 1}, {x, y - 1, z - 1},     {x + 1, y - 1, z - 1}, {x - 1, y, z - 1},
          {x, y, z - 1},         {x + 1, y, z - 1},     {x - 1, y + 1, z - 1}, {x, y + 1, z - 1},
          {x + 1, y + 1, z - 1}};
      for (const auto& nb : neighbours) {
        const int32_t e = find(nb[0], nb[1], nb[2], c);
        if (e >= 0) two_cells(start[c], start[c + 1], start[e], start[e + 1]);
      }
      within_cell(start[c], start[c + 1]);
    }
  }
};

// Cells and the sorted order of the atoms (cell: 3n, order: n, work: n).
void sort_into_cells(int32_t* cell, int32_t* order, int32_t* work, const double* coords, const double* radii,
                     int32_t n) {
  const double edge = 2.0 * vec_max_abs(radii, n);
  mm_bin_atoms_into_cells(cell, coords, edge, n);
  vec_argsort_records(cell, order, work, mm_compare_cells, 12, n);
}

}  // namespace

void mm_bin_atoms_into_cells(int32_t* cell, const double* coords, double edge, int32_t n) {
  if (n <= 0) return;
  if (!(edge > 0.0)) {
    // Zero reach: no pair can qualify; one cell holds every atom.
    for (int64_t i = 0; i < 3 * static_cast<int64_t>(n); ++i) cell[i] = 0;
    return;
  }
  double origin[3];
  for (int c = 0; c < 3; ++c) {
    origin[c] = coords[c];
    for (int32_t i = 1; i < n; ++i) origin[c] = std::fmin(origin[c], coords[3 * static_cast<int64_t>(i) + c]);
    origin[c] -= edge / 2.0;
  }
  const double inverse = 1.0 / edge;
  for (int32_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c)
      cell[3 * static_cast<int64_t>(i) + c] =
          static_cast<int32_t>((coords[3 * static_cast<int64_t>(i) + c] - origin[c]) * inverse);
}

int32_t mm_compare_cells(const void* a, const void* b) {
  const int32_t* p = static_cast<const int32_t*>(a);
  const int32_t* q = static_cast<const int32_t*>(b);
  for (int c = 2; c >= 0; --c) {
    if (p[c] < q[c]) return -1;
    if (p[c] > q[c]) return 1;
  }
  return 0;
}

int32_t mm_build_pair_lists(int32_t* partners, int32_t* offsets, const double* coords, const double* radii,
                            int32_t n, int32_t self) {
  if (n <= 0) {
    offsets[0] = 0;
    return 0;
  }
  int32_t* block = mem_take<int32_t>(5 * static_cast<int64_t>(n));
  int32_t *cell = block, *order = block + 3 * static_cast<int64_t>(n), *work = order + n;
  sort_into_cells(cell, order, work, coords, radii, n);
  CellWalk walk{cell, order, coords, radii, 0, 1, self, nullptr, nullptr, partners};
  if (partners == nullptr) {
    for (int32_t i = 0; i <= n; ++i) offsets[i] = 0;
    walk.count = offsets;
    walk.run(n);
    int32_t sum = 0;
    for (int32_t i = 0; i <= n; ++i) {
      const int32_t c = offsets[i];
      offsets[i] = sum;
      sum += c;
    }
  } else {
    walk.cursor = offsets;
    walk.run(n);
    for (int32_t i = n; i > 0; --i) offsets[i] = offsets[i - 1];
    offsets[0] = 0;
    for (int32_t i = 0; i < n; ++i) vec_sort_int(partners + offsets[i], work, offsets[i + 1] - offsets[i]);
  }
  const int32_t m = offsets[n];
  mem_release(block);
  return m;
}

int32_t mm_build_pair_lists_parallel(int32_t* partners, int32_t* offsets, const double* coords,
                                     const double* radii, int32_t n, int32_t self) {
  if (n <= 0) {
    offsets[0] = 0;
    return 0;
  }
  const int32_t nodes = run_state.nodes, node = run_state.node;
  int32_t* block = mem_take<int32_t>(5 * static_cast<int64_t>(n));
  int32_t *cell = block, *order = block + 3 * static_cast<int64_t>(n), *work = order + n;
  if (run_state.master) sort_into_cells(cell, order, work, coords, radii, n);
  msg_transfer(cell, 3 * n, 1, 0, 'b');
  msg_transfer(order, n, 1, 0, 'b');
  CellWalk walk{cell, order, coords, radii, node, nodes, self, nullptr, nullptr, partners};
  const int64_t row = static_cast<int64_t>(n) + 1;
  int32_t m = 0;
  if (partners == nullptr) {
    // Counts of every node, then each node's insertion offsets: within a row
    // the entries of node 0 first, then node 1, ...
    int32_t* table = mem_take<int32_t>(nodes * row);
    for (int64_t i = 0; i < nodes * row; ++i) table[i] = 0;
    walk.count = table + node * row;
    walk.run(n);
    msg_transfer(table, static_cast<int32_t>(nodes * row), 1, 0, '+');
    if (run_state.master) {
      int32_t start = 0;
      for (int32_t j = 0; j < n; ++j) {
        int32_t at = start;
        for (int32_t k = 0; k < nodes; ++k) {
          const int32_t c = table[k * row + j];
          table[k * row + j] = at;
          at += c;
        }
        start = at;
      }
      for (int32_t k = 0; k < nodes; ++k) table[k * row + n] = start;
    }
    msg_transfer(table, static_cast<int32_t>(nodes * row), 1, 0, 'b');
    for (int32_t j = 0; j <= n; ++j) offsets[j] = table[node * row + j];
    m = offsets[n];
    mem_release(table);
  } else {
    m = offsets[n];
    int32_t* cursor = mem_take<int32_t>(row);
    for (int32_t j = 0; j <= n; ++j) cursor[j] = offsets[j];
    for (int32_t e = 0; e < m; ++e) partners[e] = 0;
    walk.cursor = cursor;
    walk.run(n);
    mem_release(cursor);
    msg_transfer(offsets, n + 1, 1, 0, 'b');
    msg_transfer(partners, m, 1, 0, '+');
    if (run_state.master)
      for (int32_t i = 0; i < n; ++i) vec_sort_int(partners + offsets[i], work, offsets[i + 1] - offsets[i]);
    msg_transfer(partners, m, 1, 0, 'b');
  }
  mem_release(block);
  return m;
}

}  // namespace kelvane
