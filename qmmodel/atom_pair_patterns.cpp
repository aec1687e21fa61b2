/*
 * Builds, combines, selects and prints sparse patterns of atom or part pairs, each stored as row
 * starts plus column indices. The builders and selectors run in two passes: a call with null
 * columns returns the entry count, and a second call with a buffer fills it. The selectors and the
 * merge write final row starts in both passes, whereas the product and group builders leave row
 * lengths after counting, which their filling call turns into starts. Values and owners lie in
 * arrays parallel to the columns. Several routines rely on ascending columns within a row, which
 * the builders ensure by sorting.
 */
#include "qmmodel/atom_pair_patterns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kInt32 = 1;

// Two-pass output of a row-by-row selection: counts or places entries and
// keeps the row starts in both passes.
struct RowWriter {
  // Null in the counting pass, where put only advances the total.
  int32_t* columns;
  int32_t* starts;
  int32_t total = 0;
  RowWriter(int32_t* c, int32_t* s) : columns(c), starts(s) {}
  // Call once per row, in order and before its entries. Rows of 2, 0 and 1 entries give starts 0,
  // 2, 2 and, after end, 3, so the array needs n + 1 elements.
  void begin(int32_t i) { starts[i] = total; }
  void put(int32_t j) {
    if (columns) columns[total] = j;
    ++total;
  }
  int32_t end(int32_t n) {
    starts[n] = total;
    return total;
  }
};

// The parity rule for a pair of parts (pi, pj) seen from part b: within b
// taken, mixed taken alternately (the first by the higher-numbered part),
// otherwise not.
bool parity_take(int32_t pi, int32_t pj, int32_t b, std::vector<int32_t>& counter) {
  if (pi == b && pj == b) return true;
  if (pi != b && pj != b) return false;
  // v is the other part of a mixed pair; counter[v] is the number of pairs between b and v met so
  // far.
  const int32_t v = pi == b ? pj : pi;
  // With an even count the pair goes to the higher-numbered part, with an odd count to the lower.
  // Between parts 0 and 1, the first and third pairs go to 1 and the second to 0.
  const bool take = ((counter[v] & 1) != 0) == (b < v);
  // Counts the pair even when it is not taken. The calls for the two parts therefore stay in step
  // and split the mixed pairs without overlap, as long as both see the same pairs in the same
  // order.
  ++counter[v];
  return take;
}

}  // namespace

// Merges two patterns row by row, giving the union for a nonzero flag and the intersection for
// zero. Rows with columns {1,4} and {4,6} give {1,4,6} or {4}. Both inputs must have ascending
// columns, and the result then has them too.
int32_t qm_merge_patterns(int32_t* columns, int32_t* row_starts, const int32_t* columns_a, const int32_t* columns_b,
                          const int32_t* row_starts_a, const int32_t* row_starts_b, int32_t n, int32_t flag) {
  RowWriter out(columns, row_starts);
  for (int32_t i = 0; i < n; ++i) {
    out.begin(i);
    int32_t a = row_starts_a[i], b = row_starts_b[i];
    const int32_t ea = row_starts_a[i + 1], eb = row_starts_b[i + 1];
    while (a < ea && b < eb) {
      if (columns_a[a] == columns_b[b]) {
        out.put(columns_a[a]);
        ++a, ++b;
      } else if (columns_a[a] < columns_b[b]) {
        if (flag) out.put(columns_a[a]);
        ++a;
      } else {
        if (flag) out.put(columns_b[b]);
        ++b;
      }
    }
    // What is left of one row has no partner in the other, so it belongs to the union only.
    if (flag) {
      for (; a < ea; ++a) out.put(columns_a[a]);
      for (; b < eb; ++b) out.put(columns_b[b]);
    }
  }
  return out.end(n);
}

// Each node works out the rows it owns and the results are summed, so all nodes must call together
// with the same owners. The filling call expects row_starts exactly as the counting call left it,
// holding lengths; passing finished starts would corrupt the layout.
int32_t qm_build_product_pattern(int32_t* columns, int32_t* row_starts, const int32_t* r_columns,
                                 const int32_t* r_row_starts, const int32_t* s_columns, const int32_t* s_row_starts,
                                 const int32_t* t_columns, const int32_t* t_row_starts, const int32_t* owners,
                                 int32_t n) {
  // marker[j] holds the last row that took column j, so it needs no clearing between rows.
  std::vector<int32_t> marker(std::max(1, n), -1), set;
  // The columns of row i of T union S R, each once.
  auto row_set = [&](int32_t i) {
    set.clear();
    auto add = [&](int32_t j) {
      if (marker[j] != i) marker[j] = i, set.push_back(j);
    };
    if (t_columns)
      for (int32_t q = t_row_starts[i]; q < t_row_starts[i + 1]; ++q) add(t_columns[q]);
    // Row i of S R is the union of the R rows named by row i of S: with S columns {0,2} and R rows
    // 0 = {0,1} and 2 = {1,2}, it is {0,1,2}.
    for (int32_t q = s_row_starts[i]; q < s_row_starts[i + 1]; ++q) {
      const int32_t k = s_columns[q];
      for (int32_t p = r_row_starts[k]; p < r_row_starts[k + 1]; ++p) add(r_columns[p]);
    }
  };
  if (!columns) {
    std::fill(row_starts, row_starts + n + 1, 0);
    for (int32_t i = 0; i < n; ++i)
      if (owners[i] == run_state.node) {
        row_set(i);
        row_starts[i] = static_cast<int32_t>(set.size());
      }
    // A length is nonzero only on the owner of its row, so the sum yields the full list, which is
    // then broadcast.
    msg_transfer(row_starts, n, kInt32, 0, '+');
    msg_transfer(row_starts, n, kInt32, 0, 'b');
    int32_t total = 0;
    for (int32_t i = 0; i < n; ++i) total += row_starts[i];
    return total;
  }
  int32_t total = 0;
  for (int32_t i = 0; i < n; ++i) {
    // Turns lengths into starts in place, saving each length before overwriting it: 2, 0, 3 become
    // 0, 2, 2, with 5 in the closing element.
    const int32_t count = row_starts[i];
    row_starts[i] = total;
    total += count;
  }
  row_starts[n] = total;
  // Entries of rows owned elsewhere must be zero for the sum over the nodes to reproduce their
  // columns.
  std::fill(columns, columns + total, 0);
  for (int32_t i = 0; i < n; ++i)
    if (owners[i] == run_state.node) {
      row_set(i);
      // The set is in order of discovery, which depends on the inputs; sorting gives the ascending
      // columns that merging and owner assignment need.
      std::sort(set.begin(), set.end());
      std::copy(set.begin(), set.end(), columns + row_starts[i]);
    }
  msg_transfer(columns, total, kInt32, 0, '+');
  msg_transfer(columns, total, kInt32, 0, 'b');
  return total;
}

// Part p gets column v when at least one atom of p has a neighbour in v. It uses the same two
// passes as the product pattern, lengths first and starts on filling, but each node computes all
// rows itself and nothing is exchanged.
int32_t qm_build_group_pattern(int32_t* columns, int32_t* row_starts, const int32_t* atom_columns,
                               const int32_t* atom_row_starts, const int32_t* members, const int32_t* part_starts,
                               const int32_t* part_of, int32_t k) {
  std::vector<int32_t> marker(std::max(1, k), -1), set;
  auto part_set = [&](int32_t p) {
    set.clear();
    for (int32_t m = part_starts[p]; m < part_starts[p + 1]; ++m) {
      const int32_t a = members[m];
      for (int32_t q = atom_row_starts[a]; q < atom_row_starts[a + 1]; ++q) {
        const int32_t v = part_of[atom_columns[q]];
        if (marker[v] != p) marker[v] = p, set.push_back(v);
      }
    }
  };
  if (!columns) {
    std::fill(row_starts, row_starts + k + 1, 0);
    int32_t total = 0;
    for (int32_t p = 0; p < k; ++p) {
      part_set(p);
      row_starts[p] = static_cast<int32_t>(set.size());
      total += row_starts[p];
    }
    return total;
  }
  int32_t total = 0;
  for (int32_t p = 0; p < k; ++p) {
    const int32_t count = row_starts[p];
    row_starts[p] = total;
    total += count;
  }
  row_starts[k] = total;
  for (int32_t p = 0; p < k; ++p) {
    part_set(p);
    std::sort(set.begin(), set.end());
    std::copy(set.begin(), set.end(), columns + row_starts[p]);
  }
  return total;
}

// Spreads one value per part pair over all atom pairs that fall in it. Atom pairs whose part pair
// is absent from the part pattern get -1.
void qm_copy_group_block_values(int32_t* atom_values, const int32_t* atom_columns, const int32_t* atom_row_starts,
                                const int32_t* part_values, const int32_t* part_columns,
                                const int32_t* part_row_starts, const int32_t* part_of, int32_t n, int32_t k) {
  std::vector<int32_t> mark(std::max(1, k), -1);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t P = part_of[i];
    for (int32_t q = part_row_starts[P]; q < part_row_starts[P + 1]; ++q) mark[part_columns[q]] = part_values[q];
    for (int32_t q = atom_row_starts[i]; q < atom_row_starts[i + 1]; ++q) atom_values[q] = mark[part_of[atom_columns[q]]];
    // Clears just the entries set for this row, so no value leaks into the next atom and the cost
    // follows the row length instead of k.
    for (int32_t q = part_row_starts[P]; q < part_row_starts[P + 1]; ++q) mark[part_columns[q]] = -1;
  }
}

// A positive mode gives each block to the owner of its row atom, a negative one to that of its
// column atom. Mode 0 alternates between the two owners and gives a block and its transpose the
// same owner; it needs ascending columns and a symmetric pattern.
void qm_assign_block_owners(int32_t* owners, const int32_t* columns, const int32_t* row_starts,
                            const int32_t* atom_owner, int32_t n, int32_t owner_count, int32_t mode) {
  if (mode != 0) {
    for (int32_t i = 0; i < n; ++i)
      for (int32_t q = row_starts[i]; q < row_starts[i + 1]; ++q)
        owners[q] = atom_owner[mode > 0 ? i : columns[q]];
    return;
  }
  // One counter per unordered pair of owners, stored as a packed triangle, so owner numbers must
  // lie below owner_count.
  std::vector<int32_t> counter(static_cast<size_t>(owner_count) * (owner_count + 1) / 2 + 1, 0);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t q = row_starts[i]; q < row_starts[i + 1] && columns[q] <= i; ++q) {
      const int32_t c = atom_owner[i], d = atom_owner[columns[q]];
      const int32_t hi = std::max(c, d), lo = std::min(c, d);
      int32_t& t = counter[static_cast<size_t>(hi) * (hi + 1) / 2 + lo];
      // The first block between two owners goes to the higher number, then they alternate: owners
      // 1 and 3 receive 3, 1, 3, whichever of them holds the row atom. Equal owners give the same
      // result either way.
      owners[q] = ((d < c) != ((t & 1) != 0)) ? c : d;
      ++t;
    }
  // cursor[j] walks the lower part of row j. Rows i are visited in rising order, so the mirrors
  // (j,i) come up in the order of row j's ascending columns and no search is needed.
  std::vector<int32_t> cursor(row_starts, row_starts + std::max(1, n));
  for (int32_t i = 0; i < n; ++i)
    for (int32_t q = row_starts[i]; q < row_starts[i + 1]; ++q) {
      const int32_t j = columns[q];
      if (j <= i) continue;
      const int32_t m = cursor[j];
      // The end of the row is tested first so that columns[m] is not read beyond it. A block whose
      // mirror is not at the cursor stops the run, because it would have no owner to copy.
      if (m >= row_starts[j + 1] || columns[m] != i) {
        std::printf("%d: i,j=%d,%d\n", run_state.node, j, i);
        std::fflush(stdout);
        run_fatal_stop();
      }
      owners[q] = owners[m];
      ++cursor[j];
    }
}

// Keeps the blocks owned by `node`, in their original order. With `all` zero only the diagonal and
// lower triangle are kept, so a symmetric pair is listed once.
int32_t qm_select_owned_blocks(int32_t* out_columns, int32_t* out_row_starts, const int32_t* columns,
                               const int32_t* owners, const int32_t* row_starts, int32_t n, int32_t node,
                               int32_t all) {
  RowWriter out(out_columns, out_row_starts);
  for (int32_t i = 0; i < n; ++i) {
    out.begin(i);
    for (int32_t q = row_starts[i]; q < row_starts[i + 1]; ++q)
      if (owners[q] == node && (all || columns[q] <= i)) out.put(columns[q]);
  }
  return out.end(n);
}

// With `rows` set, takes the complete rows of the atoms in part b, upper triangle included.
// Otherwise it splits the lower triangle by parity, so that calls for every b on the same pattern
// take each pair exactly once.
int32_t qm_select_part_pairs(int32_t* out_columns, int32_t* out_row_starts, const int32_t* columns,
                             const int32_t* row_starts, const int32_t* part_of, int32_t n, int32_t parts, int32_t b,
                             int32_t rows) {
  RowWriter out(out_columns, out_row_starts);
  std::vector<int32_t> counter(std::max(1, parts), 0);
  for (int32_t i = 0; i < n; ++i) {
    out.begin(i);
    for (int32_t q = row_starts[i]; q < row_starts[i + 1]; ++q) {
      const int32_t j = columns[q];
      if (rows) {
        if (part_of[i] == b) out.put(j);
      } else if (j <= i && parity_take(part_of[i], part_of[j], b, counter)) {
        out.put(j);
      }
    }
  }
  return out.end(n);
}

// Runs over the whole lower triangle, not just a stored pattern. Pairs in the given pattern follow
// their given owner, and the rest are split by parity.
int32_t qm_select_part_pairs_all(int32_t* out_columns, int32_t* out_row_starts, const int32_t* part_of,
                                 const int32_t* given_columns, const int32_t* given_owners,
                                 const int32_t* given_row_starts, int32_t n, int32_t parts, int32_t b) {
  RowWriter out(out_columns, out_row_starts);
  std::vector<int32_t> counter(std::max(1, parts), 0), mark(std::max(1, n), -1);
  for (int32_t i = 0; i < n; ++i) {
    out.begin(i);
    if (given_columns)
      for (int32_t q = given_row_starts[i]; q < given_row_starts[i + 1]; ++q) mark[given_columns[q]] = q;
    for (int32_t j = 0; j <= i; ++j) {
      const int32_t q = mark[j];
      if (q >= 0) {
        // A given pair does not advance the parity counter, and without owners it is left out for
        // every part.
        if (given_owners && given_owners[q] == b) out.put(j);
      } else if (parity_take(part_of[i], part_of[j], b, counter)) {
        out.put(j);
      }
    }
    if (given_columns)
      for (int32_t q = given_row_starts[i]; q < given_row_starts[i + 1]; ++q) mark[given_columns[q]] = -1;
  }
  return out.end(n);
}

void qm_print_pattern(const int32_t* columns, const int32_t* row_starts, int32_t width, int32_t rows) {
  for (int32_t i = 0; i < rows; ++i) {
    // The two extra characters are the borders, so column j is drawn at j + 1. A column outside 0
    // to width - 1 turns the border on its side into an arrow.
    std::string line(static_cast<size_t>(width) + 2, ' ');
    line.front() = '|';
    line.back() = '|';
    for (int32_t q = row_starts[i]; q < row_starts[i + 1]; ++q) {
      const int32_t j = columns[q];
      if (j < 0)
        line.front() = '<';
      else if (j >= width)
        line.back() = '>';
      else
        line[j + 1] = '*';
    }
    std::printf("%s\n", line.c_str());
  }
}

void qm_print_pattern_rows(const int32_t* columns, const int32_t* row_starts, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    // Atoms are numbered from 0 in memory and from 1 in print.
    std::printf(" %3d :", i + 1);
    for (int32_t q = row_starts[i]; q < row_starts[i + 1]; ++q) std::printf(" %3d", columns[q] + 1);
    std::printf("\n");
  }
  std::fflush(stdout);
}

void qm_print_pattern_values(const int32_t* columns, const int32_t* values, const int32_t* row_starts, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    std::printf(" %3d :", i + 1);
    for (int32_t q = row_starts[i]; q < row_starts[i + 1]; ++q) {
      // Negative values, such as the -1 for an absent part pair, print as a dash.
      if (values[q] < 0)
        std::printf(" %3d:-", columns[q] + 1);
      else
        std::printf(" %3d:%1d", columns[q] + 1, values[q]);
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

void qm_print_block_owner_map(const int32_t* values, const int32_t* columns, const int32_t* row_starts, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    // q only moves forward along with j, so the columns must be ascending; absent blocks print as
    // three blanks to keep the map aligned.
    int32_t q = row_starts[i];
    for (int32_t j = 0; j < n; ++j) {
      while (q < row_starts[i + 1] && columns[q] < j) ++q;
      if (q < row_starts[i + 1] && columns[q] == j)
        std::printf("%3d", values[q]);
      else
        std::printf("   ");
    }
    std::printf("\n");
  }
}

void qm_print_partitioned_pattern(const int32_t* columns, const int32_t* row_starts, const int32_t* members,
                                  const int32_t* part_starts, int32_t n, int32_t k) {
  // Character positions of the member positions and of the boundaries.
  std::vector<int32_t> place(std::max(1, n));
  // Every part opens with a boundary character and one more closes the line, hence n + k + 1.
  // Parts of 2 and 1 atoms put the boundaries at 0, 3 and 5 and the members at 1, 2 and 4.
  std::vector<char> boundary(static_cast<size_t>(n) + k + 1, 0);
  int32_t c = 0;
  for (int32_t p = 0; p < k; ++p) {
    boundary[c++] = 1;
    for (int32_t m = part_starts[p]; m < part_starts[p + 1]; ++m) place[m] = c++;
  }
  boundary[c] = 1;
  const int32_t width = n + k + 1;
  auto separator = [&] {
    std::string s(width, '-');
    for (int32_t x = 0; x < width; ++x)
      if (boundary[x]) s[x] = '+';
    std::printf("%s\n", s.c_str());
  };
  std::vector<int32_t> position_of(std::max(1, n), -1);
  // Inverts members, which must list each of the n atoms once, since a column is drawn at the
  // place of its atom in part order.
  for (int32_t m = 0; m < n; ++m) position_of[members[m]] = m;
  for (int32_t p = 0; p < k; ++p) {
    separator();
    for (int32_t m = part_starts[p]; m < part_starts[p + 1]; ++m) {
      std::string s(width, ' ');
      for (int32_t x = 0; x < width; ++x)
        if (boundary[x]) s[x] = '|';
      const int32_t a = members[m];
      for (int32_t q = row_starts[a]; q < row_starts[a + 1]; ++q) s[place[position_of[columns[q]]]] = '#';
      std::printf("%s\n", s.c_str());
    }
  }
  separator();
}

void qm_print_density_decay(const double* packed, const double* positions, const int32_t* offsets, int32_t n) {
  std::printf(" Dmax(r):\n");
  std::vector<double> largest;
  std::vector<int64_t> count;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t s = 0; s < i; ++s) {
      double d2 = 0;
      for (int32_t x = 0; x < 3; ++x) {
        const double u = positions[3 * i + x] - positions[3 * s + x];
        d2 += u * u;
      }
      // Bins are one unit of the position coordinates wide: a distance of 2.7 goes to bin 2.
      const size_t bin = static_cast<size_t>(std::floor(std::sqrt(d2)));
      // Both arrays grow together on demand; a bin that no pair falls into prints with zero value
      // and count.
      if (bin >= largest.size()) largest.resize(bin + 1, 0.0), count.resize(bin + 1, 0);
      double f = 0;
      for (int64_t r = offsets[i]; r < offsets[i + 1]; ++r)
        for (int64_t c = offsets[s]; c < offsets[s + 1]; ++c) {
          // With s < i and ascending offsets, r exceeds c, so the element lies in the stored
          // triangle.
          const double v = packed[r * (r + 1) / 2 + c];
          f += v * v;
        }
      // The measure of a pair is the Frobenius norm of its block, and the bin keeps the largest
      // one.
      largest[bin] = std::max(largest[bin], std::sqrt(f));
      ++count[bin];
    }
  for (size_t b = 0; b < largest.size(); ++b)
    std::printf(" %3d %12.10lf %9lld\n", static_cast<int>(b), largest[b], static_cast<long long>(count[b]));
  std::fflush(stdout);
}

}  // namespace kelvane
