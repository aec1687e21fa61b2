// Evaluator of internal-coordinate lists and the products with the B matrix
// and the second-derivative blocks.
#include "geometry/internal.h"

#include "linalg/vector.h"
#include "molecule/icoord_kernels.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Start of block (A, B), A >= B, slots counted from 0.
constexpr int32_t kBlockStart[4][4] = {
    {0, -1, -1, -1}, {6, 15, -1, -1}, {21, 30, 39, -1}, {45, 54, 63, 72}};

// Any slot above 2 yields l, so callers keep s below the slot count of the coordinate's type.
inline int32_t atom_of_slot(const InternalCoordinate& e, int32_t s) {
  return s == 0 ? e.i : s == 1 ? e.j : s == 2 ? e.k : e.l;
}

// Second derivative by component a of slot s and component b of slot t.
inline double curvature_element(const double* c, int32_t s, int32_t a, int32_t t, int32_t b) {
  // Only blocks with s >= t are stored. The others are read by swapping both index pairs, which
  // the symmetry of second derivatives allows.
  if (s < t) return curvature_element(c, t, b, s, a);
  if (s == t) {
    // A diagonal block is a packed lower triangle of 6 numbers: a = 2, b = 1 is element 2 * 3 / 2
    // + 1 = 4.
    const double* block = c + kBlockStart[s][s];
    return a >= b ? block[a * (a + 1) / 2 + b] : block[b * (b + 1) / 2 + a];
  }
  // An off-diagonal block is a full 3 x 3 by rows, the higher slot giving the row: s = 2, a = 1, t
  // = 1, b = 2 reads element 30 + 3 + 2 = 35.
  return c[kBlockStart[s][t] + 3 * a + b];
}

// Adds vector z (3N) to row r of M, full or packed.
void add_row(double* M, const double* z, int32_t r, int32_t n3, int32_t full) {
  // In packed form row r starts at r(r+1)/2 and takes only its first r + 1 elements, so row 3
  // starts at 6 and takes 4. The part of z beyond the diagonal is dropped.
  if (full)
    vec_axpy(M + static_cast<int64_t>(n3) * r, z, 1.0, n3);
  else
    vec_axpy(M + static_cast<int64_t>(r) * (r + 1) / 2, z, 1.0, r + 1);
}

}  // namespace

// The list ends with an entry of type 0, which is not counted. An empty list still needs that
// entry.
int32_t icoord_count(const InternalCoordinate* list) {
  int32_t n = 0;
  while (list[n].type != 0) ++n;
  return n;
}

// Writes one value per coordinate and, where the pointers are given, one fixed-size block of first
// and of second derivatives at the same list position. The product routines below rely on this
// layout.
void icoord_evaluate(double* values, double* b_blocks, double* c_blocks, const double* geometry,
                     const InternalCoordinate* list) {
  for (int32_t c = 0; list[c].type != 0; ++c) {
    const InternalCoordinate& e = list[c];
    double* d = b_blocks ? b_blocks + static_cast<int64_t>(kBMatrixBlock) * c : nullptr;
    double* h = c_blocks ? c_blocks + static_cast<int64_t>(kCurvatureBlock) * c : nullptr;
    // Stretches and bends use fewer than four slots, so the unused rest of their blocks must be
    // zero.
    if (d) vec_fill(d, 0.0, kBMatrixBlock);
    if (h) vec_fill(h, 0.0, kCurvatureBlock);
    // Placed after the fill, so second-derivative blocks requested without first ones come back as
    // zeros, not as old contents.
    if (!d) h = nullptr;  // second derivatives only together with first ones
    const double* xi = geometry + 3 * static_cast<int64_t>(e.i);
    const double* xj = geometry + 3 * static_cast<int64_t>(e.j);
    switch (e.type) {
      // The offsets 6 and 15 here, and those of the bend below, repeat kBlockStart as literals and
      // must change together with it.
      case 1:
        values[c] = icoord_stretch_kernel(xi, xj, d, d ? d + 3 : nullptr, h,
                                          h ? h + 6 : nullptr, h ? h + 15 : nullptr);
        break;
      case 2: {
        const double* xk = geometry + 3 * static_cast<int64_t>(e.k);
        values[c] = icoord_bend_kernel(xi, xj, xk, d, d ? d + 3 : nullptr, d ? d + 6 : nullptr,
                                       h, h ? h + 6 : nullptr, h ? h + 15 : nullptr,
                                       h ? h + 21 : nullptr, h ? h + 30 : nullptr,
                                       h ? h + 39 : nullptr);
        break;
      }
      case 3:
      case 4:
      case 5: {
        const double* xk = geometry + 3 * static_cast<int64_t>(e.k);
        const double* xl = geometry + 3 * static_cast<int64_t>(e.l);
        // The three four-atom kernels share one signature, so a single call serves them all.
        auto kernel = e.type == 3 ? icoord_kernel_torsion
                      : e.type == 4 ? icoord_linear_bend1_kernel
                                    : icoord_kernel_bend2;
        double* s[4] = {d, d ? d + 3 : nullptr, d ? d + 6 : nullptr, d ? d + 9 : nullptr};
        double* b[10];
        // m walks the lower triangle by rows: (0,0), (1,0), (1,1), (2,0), (2,1) and so on. Thus
        // b[4] is block (2,1), starting at 30.
        for (int32_t p = 0, m = 0; p < 4; ++p)
          for (int32_t q = 0; q <= p; ++q, ++m) b[m] = h ? h + kBlockStart[p][q] : nullptr;
        values[c] = kernel(xi, xj, xk, xl, s[0], s[1], s[2], s[3], b[0], b[1], b[2], b[3], b[4],
                           b[5], b[6], b[7], b[8], b[9]);
        break;
      }
      // An unknown type leaves values[c] unwritten, while its requested derivative blocks are
      // already zero.
      default:
        break;
    }
  }
}

// Direction 0 adds B x to q, and any other direction adds the transposed product B^T q to x. Both
// accumulate, so the caller sets the starting contents of the output.
void icoord_bmatrix_product(const double* blocks, double* x, double* q,
                            const InternalCoordinate* list, int32_t direction) {
  for (int32_t c = 0; list[c].type != 0; ++c) {
    const InternalCoordinate& e = list[c];
    const double* b = blocks + static_cast<int64_t>(kBMatrixBlock) * c;
    int32_t slots = icoord_slot_count(e.type);
    for (int32_t s = 0; s < slots; ++s) {
      double* xa = x + 3 * static_cast<int64_t>(atom_of_slot(e, s));
      const double* bs = b + 3 * s;
      if (direction == 0) {
        q[c] += bs[0] * xa[0] + bs[1] * xa[1] + bs[2] * xa[2];
      } else {
        // An atom shared by several coordinates, or filling two slots of one, collects all its
        // contributions by addition.
        xa[0] += bs[0] * q[c];
        xa[1] += bs[1] * q[c];
        xa[2] += bs[2] * q[c];
      }
    }
  }
}

// Contracts each coordinate's second derivatives with the Cartesian vector v. The result has the
// layout of the B blocks and is added to out_blocks, so it can serve as a B matrix in the routines
// here.
void icoord_curvature_product(const double* c_blocks, const double* v, double* out_blocks,
                              const InternalCoordinate* list) {
  for (int32_t c = 0; list[c].type != 0; ++c) {
    const InternalCoordinate& e = list[c];
    const double* h = c_blocks + static_cast<int64_t>(kCurvatureBlock) * c;
    double* out = out_blocks + static_cast<int64_t>(kBMatrixBlock) * c;
    int32_t slots = icoord_slot_count(e.type);
    // Holds v gathered by slot. Entries past the used slots stay unset, and the loops below never
    // read them.
    double vc[12];
    for (int32_t s = 0; s < slots; ++s)
      for (int32_t a = 0; a < 3; ++a) vc[3 * s + a] = v[3 * static_cast<int64_t>(atom_of_slot(e, s)) + a];
    for (int32_t s = 0; s < slots; ++s) {
      for (int32_t a = 0; a < 3; ++a) {
        double sum = 0.0;
        for (int32_t t = 0; t < slots; ++t)
          for (int32_t b = 0; b < 3; ++b) sum += curvature_element(h, s, a, t, b) * vc[3 * t + b];
        out[3 * s + a] += sum;
      }
    }
  }
}

// The metric and the gradient term are accumulated coordinate by coordinate
// into a zeroed 3N x 3N scratch matrix whose rows are then added to M: every
// element receives the same terms in the same order (coordinates in list
// order, slots in order) as a column-by-column application of the block
// operators to unit vectors, at O(n) instead of O(3N n) cost.
namespace {

// Distinct atoms of a coordinate in slot order; returns their number.
inline int32_t distinct_atoms(const InternalCoordinate& e, int32_t slots, int32_t* atoms) {
  // Slots naming atoms 5, 2, 5 give {5, 2} and a count of 2. The callers sum over all slots of an
  // atom for each entry, so a repeated atom would otherwise be counted twice.
  int32_t count = 0;
  for (int32_t s = 0; s < slots; ++s) {
    const int32_t a = atom_of_slot(e, s);
    bool seen = false;
    for (int32_t p = 0; p < count; ++p) seen = seen || atoms[p] == a;
    if (!seen) atoms[count++] = a;
  }
  return count;
}

void add_scratch(double* M, const double* S, int32_t n3, int32_t full) {
  for (int32_t r = 0; r < n3; ++r) add_row(M, S + static_cast<int64_t>(n3) * r, r, n3, full);
}

}  // namespace

// Adds the sum over coordinates of w B2^T B1 to M, with B2 supplying the row and B1 the column. It
// stops at n coordinates or at the end of the list, whichever comes first.
void icoord_cartesian_metric(double* M, const double* B1, const double* B2, const double* w,
                             const InternalCoordinate* list, int32_t n3, int32_t n,
                             int32_t full) {
  double* S = mem_take<double>(static_cast<int64_t>(n3) * n3);
  vec_fill(S, 0.0, static_cast<int64_t>(n3) * n3);
  for (int32_t c = 0; c < n && list[c].type != 0; ++c) {
    const InternalCoordinate& e = list[c];
    const int32_t slots = icoord_slot_count(e.type);
    const double* b1 = B1 + static_cast<int64_t>(kBMatrixBlock) * c;
    const double* b2 = B2 + static_cast<int64_t>(kBMatrixBlock) * c;
    int32_t atoms[4];
    const int32_t na = distinct_atoms(e, slots, atoms);
    for (int32_t p = 0; p < na; ++p) {
      for (int32_t x = 0; x < 3; ++x) {
        // Collects the B2 component of this atom over every slot it fills: 0.3 in one slot and
        // -0.1 in another give 0.2, which is then weighted.
        double y = 0.0;
        for (int32_t t = 0; t < slots; ++t)
          if (atom_of_slot(e, t) == atoms[p]) y += b2[3 * t + x];
        y *= w[c];
        // Component x of an atom is row 3 * atom + x, so component 1 of atom 2 is row 7.
        double* row = S + static_cast<int64_t>(n3) * (3 * atoms[p] + x);
        for (int32_t s = 0; s < slots; ++s) {
          double* col = row + 3 * static_cast<int64_t>(atom_of_slot(e, s));
          col[0] += b1[3 * s] * y;
          col[1] += b1[3 * s + 1] * y;
          col[2] += b1[3 * s + 2] * y;
        }
      }
    }
  }
  // M is only added to here, and its earlier contents are kept.
  add_scratch(M, S, n3, full);
  mem_release(S);
}

// Adds each coordinate's second-derivative matrix times its gradient element g[c] to M. The blocks
// must come from an evaluation that was also given first-derivative storage, or they are zero.
void icoord_gradient_curvature(double* M, const double* c_blocks, const double* g,
                               const InternalCoordinate* list, int32_t n3, int32_t n,
                               int32_t full) {
  double* S = mem_take<double>(static_cast<int64_t>(n3) * n3);
  vec_fill(S, 0.0, static_cast<int64_t>(n3) * n3);
  for (int32_t c = 0; c < n && list[c].type != 0; ++c) {
    const InternalCoordinate& e = list[c];
    const int32_t slots = icoord_slot_count(e.type);
    const double* h = c_blocks + static_cast<int64_t>(kCurvatureBlock) * c;
    int32_t atoms[4];
    const int32_t na = distinct_atoms(e, slots, atoms);
    for (int32_t p = 0; p < na; ++p) {
      for (int32_t x = 0; x < 3; ++x) {
        double* row = S + static_cast<int64_t>(n3) * (3 * atoms[p] + x);
        for (int32_t s = 0; s < slots; ++s) {
          double* col = row + 3 * static_cast<int64_t>(atom_of_slot(e, s));
          for (int32_t a = 0; a < 3; ++a) {
            double sum = 0.0;
            // Slots of the row atom are summed here, while repeated column atoms accumulate
            // through col. Each pair of slots therefore enters exactly once.
            for (int32_t t = 0; t < slots; ++t)
              if (atom_of_slot(e, t) == atoms[p]) sum += curvature_element(h, s, a, t, x);
            col[a] += sum * g[c];
          }
        }
      }
    }
  }
  add_scratch(M, S, n3, full);
  mem_release(S);
}

// Gives each coordinate a number by its type, for example a weight or starting constant. Entries
// of a type outside 1 to 5 keep what out held before.
void icoord_fill_by_type(const InternalCoordinate* list, double* out, double stretch,
                         double bend, double other) {
  for (int32_t c = 0; list[c].type != 0; ++c) {
    int32_t t = list[c].type;
    if (t == 1)
      out[c] = stretch;
    else if (t == 2)
      out[c] = bend;
    else if (t >= 3 && t <= 5)
      out[c] = other;
  }
}

}  // namespace kelvane
