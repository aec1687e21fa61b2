// Point densities with nuclear derivatives and own-atom completion.
#include "grid/grid_point_nuclear.h"

#include <utility>

#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Computes the density at one grid point as phi D phi, with its first and second derivatives by
// atom position. take_work turns the basis values into component rows (0 value, 1-3 first, 4-9
// second, 10-19 third derivatives), products multiplies them by the packed matrix, and the kernels
// contract the results over the function range of an atom. Moving an atom shifts its functions the
// opposite way, so first derivatives carry a minus sign and second ones a plus. The two own-atom
// routines work on finished arrays and fill one atom's entries from the others.
constexpr int kSecond[3][3] = {{4, 7, 8}, {7, 5, 9}, {8, 9, 6}};
// Third-derivative component of the sorted triple (a <= b <= c).
inline int third(int a, int b, int c) {
  // Three compare-and-swap steps order any triple: (2, 0, 1) becomes (0, 1, 2) and selects row 19,
  // (2, 2, 0) becomes (0, 2, 2) and selects row 17.
  int s[3] = {a, b, c};
  if (s[0] > s[1]) std::swap(s[0], s[1]);
  if (s[1] > s[2]) std::swap(s[1], s[2]);
  if (s[0] > s[1]) std::swap(s[0], s[1]);
  static const int table[3][3][3] = {
      {{10, 13, 14}, {13, 15, 19}, {14, 19, 17}},
      {{13, 15, 19}, {15, 11, 16}, {19, 16, 18}},
      {{14, 19, 17}, {19, 16, 18}, {17, 18, 12}}};
  return table[s[0]][s[1]][s[2]];
}

inline double dot_range(const double* x, const double* y, int32_t first, int32_t last) {
  return vec_dot(x + first, y + first, last - first);
}

// Work of one kernel call: value rows, Q0, the gathered row, and either Q
// (3 K) or T (3 K n, T_{k,a} at (3k + a) K).
struct Work {
  double* block;
  // Q and T point at the same storage, so one products call can fill only one of them. A kernel
  // that needs both has to take separate memory for Q.
  double *rows, *Q0, *gathered, *Q, *T;
};

Work take_work(const double* values, int32_t h, int32_t K, int32_t n, int32_t components, bool second) {
  Work w;
  // T needs three vectors of length K for each listed atom, Q only three in total. The widening to
  // 64 bits comes before the multiplication, so large K n does not overflow.
  const int64_t extra = second ? 3 * static_cast<int64_t>(K) * n : 3 * static_cast<int64_t>(K);
  // The extra element keeps the request above zero when K is 0.
  w.block = mem_take<double>(static_cast<int64_t>(K) * components + 2 * static_cast<int64_t>(K) + extra + 1);
  w.rows = w.block;
  w.Q0 = w.rows + static_cast<int64_t>(K) * components;
  w.gathered = w.Q0 + K;
  w.Q = w.gathered + K;
  w.T = w.Q;
  // The input holds h components per function; the copy puts one component of all functions side
  // by side, so later dot products run over contiguous memory. This reads components entries per
  // function, hence h must be at least that large.
  for (int32_t c = 0; c < components; ++c)
    for (int32_t i = 0; i < K; ++i) w.rows[static_cast<int64_t>(c) * K + i] = values[static_cast<int64_t>(i) * h + c];
  return w;
}

// Q0 = D phi and, by request, Q_a = D phi_a (a = 0 .. 2) or the restricted
// products T_{k,a}; one gathered packed row per function.
void products(Work& w, const double* D, const int32_t* index, const int32_t* offsets, int32_t K,
              int32_t n, bool with_Q, bool with_T) {
  // The targets are cleared first because the loop below adds to them piecewise, at i and at the
  // positions below i.
  vec_fill(w.Q0, 0.0, K);
  if (with_Q) vec_fill(w.Q, 0.0, 3 * static_cast<int64_t>(K));
  if (with_T) vec_fill(w.T, 0.0, 3 * static_cast<int64_t>(K) * n);
  int32_t atom_of_i = 0;
  // D stores only its lower triangle, so step i serves both halves: the dot product adds the
  // elements j <= i to entry i, and the axpy adds the mirrored elements to the entries j < i. The
  // axpy length is i rather than i + 1, so the diagonal element counts once.
  for (int32_t i = 0; i < K; ++i) {
    while (atom_of_i < n && offsets[atom_of_i + 1] <= i) ++atom_of_i;
    // Row r of the packed triangle starts at r(r + 1)/2. With indices {1, 3}, step i = 1 starts at
    // 6 and gathers D[7] and D[9]. Increasing indices are required, since index[j] > index[i]
    // would reach beyond the row.
    const double* row = D + static_cast<int64_t>(index[i]) * (index[i] + 1) / 2;
    double* g = w.gathered;
    for (int32_t j = 0; j <= i; ++j) g[j] = row[index[j]];
    const double* phi = w.rows;
    w.Q0[i] += vec_dot(g, phi, i + 1);
    vec_axpy(w.Q0, g, phi[i], i);
    if (with_Q)
      for (int a = 0; a < 3; ++a) {
        const double* pa = w.rows + static_cast<int64_t>(1 + a) * K;
        double* Qa = w.Q + static_cast<int64_t>(a) * K;
        Qa[i] += vec_dot(g, pa, i + 1);
        vec_axpy(Qa, g, pa[i], i);
      }
    if (with_T)
      for (int a = 0; a < 3; ++a) {
        const double* pa = w.rows + static_cast<int64_t>(1 + a) * K;
        // T_{k,a}(i) over nu <= i in F_k; T_{k_i,a}(j) for j < i.
        for (int32_t k = 0; k < n && offsets[k] <= i; ++k) {
          // The range of atom k is cut at i + 1 because g holds only the elements up to i; the
          // part beyond comes from the axpy of later steps.
          const int32_t last = offsets[k + 1] < i + 1 ? offsets[k + 1] : i + 1;
          w.T[(3 * static_cast<int64_t>(k) + a) * K + i] += dot_range(g, pa, offsets[k], last);
        }
        // Function i belongs to atom_of_i, so its mirrored elements go to that atom's vectors
        // only. The offsets must cover every i below K, otherwise atom_of_i reaches n and this
        // address lies past T. Atoms without functions are skipped: offsets {0, 3, 3, 5} give atom
        // 2 for i = 3.
        vec_axpy(w.T + (3 * static_cast<int64_t>(atom_of_i) + a) * K, g, pa[i], i);
      }
  }
}

// Element 0 of the first-derivative records: -2 sum over F_k of phi_a Q0.
void local_first_records(double* derivatives, const Work& w, const int32_t* offsets, int32_t K, int32_t n) {
  // The factor 2 joins the two equal terms of the symmetric product, one for each side of D.
  // Elements 1 to 7 of the records are left as they were.
  for (int32_t k = 0; k < n; ++k)
    for (int a = 0; a < 3; ++a)
      derivatives[8 * (3 * k + a)] =
          -2.0 * dot_range(w.rows + static_cast<int64_t>(1 + a) * K, w.Q0, offsets[k], offsets[k + 1]);
}

}  // namespace

// Applies the product rule to g_c = 2 sum phi_c Q0: the moved function appears once with its
// second derivative against Q0 and once with its first derivative against Q_c. Q must therefore
// include the functions of all listed atoms, not just those of this one. Elements 4 to 7 of a
// record are not written.
void grid_point_gradient_nuc1_atom(double* records, const double* rows, const double* Q0,
                                   const double* Q, int32_t K, int32_t first, int32_t last) {
  for (int a = 0; a < 3; ++a) {
    double* r = records + 8 * a;
    const double* pa = rows + static_cast<int64_t>(1 + a) * K;
    r[0] = -2.0 * dot_range(pa, Q0, first, last);
    for (int c = 0; c < 3; ++c)
      r[1 + c] = -2.0 * (dot_range(rows + static_cast<int64_t>(kSecond[a][c]) * K, Q0, first, last) +
                         dot_range(pa, Q + static_cast<int64_t>(c) * K, first, last));
  }
}

void grid_point_density_nuc1(double* record, double* derivatives, const double* D,
                             const double* values, const int32_t* function_indices,
                             const int32_t* atom_offsets, int32_t h, int32_t K, int32_t n) {
  Work w = take_work(values, h, K, n, 4, false);
  products(w, D, function_indices, atom_offsets, K, n, false, false);
  record[0] = vec_dot(w.rows, w.Q0, K);
  local_first_records(derivatives, w, atom_offsets, K, n);
  mem_release(w.block);
}

void grid_point_density_gradient_nuc1(double* record, double* derivatives, const double* D,
                                      const double* values, const int32_t* function_indices,
                                      const int32_t* atom_offsets, int32_t h, int32_t K, int32_t n) {
  Work w = take_work(values, h, K, n, 10, false);
  products(w, D, function_indices, atom_offsets, K, n, true, false);
  record[0] = vec_dot(w.rows, w.Q0, K);
  for (int c = 0; c < 3; ++c) record[1 + c] = 2.0 * vec_dot(w.rows + static_cast<int64_t>(1 + c) * K, w.Q0, K);
  for (int32_t k = 0; k < n; ++k)
    grid_point_gradient_nuc1_atom(derivatives + 24 * static_cast<int64_t>(k), w.rows, w.Q0, w.Q, K,
                                  atom_offsets[k], atom_offsets[k + 1]);
  mem_release(w.block);
}

void grid_point_density_nuc2(double* record, double* derivatives, double* hessian, const double* D,
                             const double* values, const int32_t* function_indices,
                             const int32_t* atom_offsets, int32_t h, int32_t K, int32_t n) {
  // Ten components are needed although only the density is treated, because the diagonal blocks
  // use the second derivatives in rows 4 to 9.
  Work w = take_work(values, h, K, n, 10, true);
  products(w, D, function_indices, atom_offsets, K, n, false, true);
  record[0] = vec_dot(w.rows, w.Q0, K);
  const int64_t N3 = 3 * static_cast<int64_t>(n);
  local_first_records(derivatives, w, atom_offsets, K, n);
  for (int32_t j = 0; j < n; ++j)
    for (int32_t k = 0; k <= j; ++k)
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
          // T_{j,a} already sums over the functions of atom j, so a dot product over those of atom
          // k completes the pair. For n = 2, j = 1, k = 0, a = 0, b = 2 the record is 3 * 6 + 2 =
          // 20, starting at double 160.
          double v = 2.0 * dot_range(w.rows + static_cast<int64_t>(1 + b) * K,
                                     w.T + (3 * static_cast<int64_t>(j) + a) * K, atom_offsets[k], atom_offsets[k + 1]);
          // Both derivatives can hit the same function only when the atoms agree. The term is
          // added for b <= a alone; the entries with b > a are overwritten by the copy below.
          if (k == j && b <= a)
            v += 2.0 * dot_range(w.rows + static_cast<int64_t>(kSecond[a][b]) * K, w.Q0, atom_offsets[j],
                                 atom_offsets[j + 1]);
          hessian[8 * ((3 * j + a) * N3 + 3 * k + b)] = v;
        }
  // The upper direction pairs of the diagonal blocks copy the lower ones.
  for (int32_t j = 0; j < n; ++j)
    for (int a = 0; a < 3; ++a)
      for (int b = a + 1; b < 3; ++b)
        hessian[8 * ((3 * j + a) * N3 + 3 * j + b)] = hessian[8 * ((3 * j + b) * N3 + 3 * j + a)];
  mem_release(w.block);
}

void grid_point_density_gradient_nuc2(double* record, double* derivatives, double* hessian,
                                      const double* D, const double* values,
                                      const int32_t* function_indices, const int32_t* atom_offsets,
                                      int32_t h, int32_t K, int32_t n) {
  Work w = take_work(values, h, K, n, 20, true);
  products(w, D, function_indices, atom_offsets, K, n, false, true);
  // Q_a = sum over the listed atoms of T_{k,a}, kept after the T vectors.
  double* Q = mem_take<double>(3 * static_cast<int64_t>(K) + 1);
  // T occupies the storage of Q here, so Q is summed into its own block. The sum equals D phi_a
  // because the atom ranges together cover all K functions.
  vec_fill(Q, 0.0, 3 * static_cast<int64_t>(K));
  for (int32_t k = 0; k < n; ++k)
    for (int a = 0; a < 3; ++a) vec_axpy(Q + static_cast<int64_t>(a) * K, w.T + (3 * static_cast<int64_t>(k) + a) * K, 1.0, K);
  const double* rows = w.rows;
  auto row = [&](int c) { return rows + static_cast<int64_t>(c) * K; };
  auto T = [&](int32_t k, int a) { return w.T + (3 * static_cast<int64_t>(k) + a) * K; };
  record[0] = vec_dot(rows, w.Q0, K);
  for (int c = 0; c < 3; ++c) record[1 + c] = 2.0 * vec_dot(row(1 + c), w.Q0, K);
  for (int32_t k = 0; k < n; ++k)
    grid_point_gradient_nuc1_atom(derivatives + 24 * static_cast<int64_t>(k), rows, w.Q0, Q, K,
                                  atom_offsets[k], atom_offsets[k + 1]);
  const int64_t N3 = 3 * static_cast<int64_t>(n);
  for (int32_t j = 0; j < n; ++j) {
    const int32_t fj = atom_offsets[j], lj = atom_offsets[j + 1];
    for (int32_t k = 0; k < j; ++k) {
      // Different atoms.
      const int32_t fk = atom_offsets[k], lk = atom_offsets[k + 1];
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
          // Elements 1 to 3 are the gradient of element 0: the extra derivative falls either on
          // the function of atom j, giving phi_ac with T_{k,b}, or on that of atom k, giving
          // phi_bc with T_{j,a}.
          double* r = hessian + 8 * ((3 * j + a) * N3 + 3 * k + b);
          r[0] = 2.0 * dot_range(row(1 + b), T(j, a), fk, lk);
          for (int c = 0; c < 3; ++c)
            r[1 + c] = 2.0 * dot_range(row(kSecond[a][c]), T(k, b), fj, lj) +
                       2.0 * dot_range(row(kSecond[b][c]), T(j, a), fk, lk);
        }
    }
    // The atom with itself.
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b <= a; ++b) {
        double* r = hessian + 8 * ((3 * j + a) * N3 + 3 * j + b);
        r[0] = 2.0 * dot_range(row(1 + b), T(j, a), fj, lj) + 2.0 * dot_range(row(kSecond[a][b]), w.Q0, fj, lj);
        // Four terms arise here: the first two differentiate phi_ab Q0, which needs the full Q_c
        // since the other factor runs over all atoms, and the last two differentiate the product
        // of phi_a and phi_b within atom j.
        for (int c = 0; c < 3; ++c)
          r[1 + c] = 2.0 * dot_range(row(third(a, b, c)), w.Q0, fj, lj) +
                     2.0 * dot_range(row(kSecond[a][b]), Q + static_cast<int64_t>(c) * K, fj, lj) +
                     2.0 * dot_range(row(kSecond[a][c]), T(j, b), fj, lj) +
                     2.0 * dot_range(row(kSecond[b][c]), T(j, a), fj, lj);
      }
    for (int a = 0; a < 3; ++a)
      for (int b = a + 1; b < 3; ++b)
        for (int e = 0; e < 4; ++e)
          hessian[8 * ((3 * j + a) * N3 + 3 * j + b) + e] = hessian[8 * ((3 * j + b) * N3 + 3 * j + a) + e];
  }
  mem_release(Q);
  mem_release(w.block);
}

// The entry found at own is skipped, so it may hold anything on entry. With 0.5 and -0.2 for the
// other two atoms, the own atom receives -0.3.
void grid_set_own_atom_gradient(double* values, int32_t stride, int32_t own, int32_t n) {
  for (int a = 0; a < 3; ++a) {
    double sum = 0.0;
    for (int32_t k = 0; k < n; ++k)
      if (k != own) sum += values[static_cast<int64_t>(3 * k + a) * stride];
    values[static_cast<int64_t>(3 * own + a) * stride] = -sum;
  }
}

void grid_set_own_atom_hessian(double* matrix, int32_t stride, int32_t own, int32_t n) {
  const int64_t N3 = 3 * static_cast<int64_t>(n);
  auto at = [&](int64_t i, int64_t j) -> double& { return matrix[(N3 * i + j) * stride]; };
  // The sums below read whole rows, including entries right of the diagonal, so the mirror copy
  // has to come first. Whatever the upper triangle held is lost.
  for (int64_t i = 0; i < N3; ++i)
    for (int64_t j = 0; j < i; ++j) at(j, i) = at(i, j);
  for (int32_t k = 0; k < n; ++k) {
    if (k == own) continue;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        double sum = 0.0;
        for (int32_t m = 0; m < n; ++m)
          if (m != own) sum += at(3 * k + r, 3 * m + c);
        // The value goes to the mirrored place as well, which keeps the matrix symmetric and fills
        // the own atom's row for the last step.
        at(3 * k + r, 3 * own + c) = -sum;
        at(3 * own + c, 3 * k + r) = -sum;
      }
  }
  // The own diagonal block comes last because it sums the blocks just filled. In one direction
  // with two atoms and own = 0, an entry 3 for atom 1 gives -3 off the diagonal and 3 here.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double sum = 0.0;
      for (int32_t k = 0; k < n; ++k)
        if (k != own) sum += at(3 * own + r, 3 * k + c);
      at(3 * own + r, 3 * own + c) = -sum;
    }
}

}  // namespace kelvane
