/*
 * Contracts three-centre integrals with a set of vectors while the integrals are being evaluated,
 * in either direction. A shared walk over the atom rows calls forward_shell or backward_shell once
 * per local shell, and both take their buffers from one Transform. The forward pass appends a
 * fitting-shell list and then one block per function; the backward pass reads them back strictly
 * in sequence. Both passes therefore need the same bases, row owners and number of vectors b, or
 * the lists and blocks no longer line up.
 */
#include "integrals/drivers/fit_half_transformed.h"

#include <algorithm>
#include <cstdio>

#include "integrals/drivers/fit_stored_coulomb.h"
#include "integrals/drivers/fit_three_centre_store.h"
#include "linalg/index.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {


// The storage of one transformation: the b vectors (b x nbf), the gathered
// rectangle, the partner rows of the vectors (b x X) and one b x W block.
struct Transform {
  const char* record;
  int32_t b;
  int64_t nbf;
  double* vectors;
  double* rectangle;
  double* rows;
  double* block;
};

// rows[i X + nu'] = vectors[i nbf + nu] for the functions nu of the shells of A.
void gather_rows(const Transform& t, const IntdLocalShell& s) {
  // Packs the functions of the kept shells together, in the order of list A. If the kept shells
  // cover functions 3 to 5 and 10, these land in columns 0 to 2 and 3, matching the rows of the
  // gathered rectangle.
  const int32_t* offs1 = s.basis->shell_function_offset;
  int64_t x = 0;
  for (int32_t k = 0; k < s.nA(); ++k) {
    const int32_t f0 = offs1[s.list_a()[k]], f1 = offs1[s.list_a()[k] + 1];
    for (int32_t i = 0; i < t.b; ++i)
      for (int32_t n = f0; n < f1; ++n) t.rows[i * s.X + x + (n - f0)] = t.vectors[i * t.nbf + n];
    x += f1 - f0;
  }
}

void forward_shell(void* context, IntdLocalShell& s) {
  const Transform& t = *static_cast<const Transform*>(context);
  // The list is written even when no fitting shell is kept, because the backward pass reads one
  // list per local shell before it can tell whether blocks follow.
  rec_write(t.record, -1, s.entry + 1 + s.ns1, 4 * (int64_t{s.fit->nshell} + 1));
  const int64_t X = s.X, W = s.W, size = t.b * W;
  if (size == 0) return;
  if (X > 0) {
    s.gather(t.rectangle);
    gather_rows(t, s);
  }
  for (int32_t m = 0; m < s.nfun; ++m) {
    // With no partner function left (X = 0) the block still goes out, as zeros, so a list with b W
    // > 0 is followed by exactly nfun blocks.
    vec_fill(t.block, 0.0, size);
    // The rectangle is ordered by shell function, then partner function, then fitting function:
    // element (m, n, p) sits at (m X + n) W + p.
    const double* V = t.rectangle + m * X * W;
    for (int32_t i = 0; i < t.b; ++i) {
      double* out = t.block + i * W;
      const double* y = t.rows + i * X;
      for (int64_t n = 0; n < X; ++n) {
        const double c = y[n];
        const double* v = V + n * W;
        for (int64_t p = 0; p < W; ++p) out[p] += c * v[p];
      }
    }
    rec_write(t.record, -1, t.block, 8 * size);
  }
}

void backward_shell(void* context, IntdLocalShell& s) {
  const Transform& t = *static_cast<const Transform*>(context);
  const int32_t ns2 = s.fit->nshell;
  // the fitting shells of the forward record replace those just decided
  int32_t* nB = s.entry + 1 + s.ns1;
  rec_read(t.record, -1, nB, 4 * (int64_t{ns2} + 1));
  vec_fill_int(s.fit_flags, 0, ns2);
  for (int32_t q = 0; q < *nB; ++q) s.fit_flags[nB[1 + q]] = 1;
  // W has to follow the list just read, because the stored blocks have that width. Flags and W are
  // both set before gather packs the rectangle to the same columns. X may differ from the forward
  // pass, since the blocks do not depend on it.
  s.W = vec_sum_segment_lengths(s.fit->shell_function_offset, nB + 1, *nB);
  const int64_t X = s.X, W = s.W, size = t.b * W;
  if (size == 0) return;
  if (X > 0) s.gather(t.rectangle);
  vec_fill(t.rows, 0.0, t.b * X);
  for (int32_t m = 0; m < s.nfun; ++m) {
    // Read even when X = 0: skipping a block would leave the record position wrong for the next
    // function or shell.
    rec_read(t.record, -1, t.block, 8 * size);
    const double* V = t.rectangle + m * X * W;
    for (int32_t i = 0; i < t.b; ++i) {
      const double* z = t.block + i * W;
      double* y = t.rows + i * X;
      for (int64_t n = 0; n < X; ++n) y[n] += vec_dot(V + n * W, z, W);
    }
  }
  const int32_t* offs1 = s.basis->shell_function_offset;
  int64_t x = 0;
  for (int32_t k = 0; k < s.nA(); ++k) {
    const int32_t f0 = offs1[s.list_a()[k]], f1 = offs1[s.list_a()[k] + 1];
    // Several local shells share partner functions, so their contributions are added; this is the
    // inverse of the packing in gather_rows.
    for (int32_t i = 0; i < t.b; ++i)
      for (int32_t n = f0; n < f1; ++n) t.vectors[i * t.nbf + n] += t.rows[i * X + x + (n - f0)];
    x += f1 - f0;
  }
}

// Takes the storage of a transformation (released with the vectors).
Transform take(const char* record, const Basis* basis, const Basis* fit, int32_t b) {
  const int64_t nbf = basis->nfunc, nfit = fit->nfunc;
  Transform t{record, b, nbf, nullptr, nullptr, nullptr, nullptr};
  // The vectors are taken first, so releasing them frees the other three buffers too. The minimum
  // of 1 keeps each request non-empty when b or a dimension is 0.
  t.vectors = mem_take(std::max<int64_t>(1, b * nbf));
  // Room for the largest shell with nothing screened out: lmax 2 gives 5 functions, each with nbf
  // x nfit values.
  t.rectangle = mem_take(std::max<int64_t>(1, nbf * nfit * (2 * int64_t{basis->lmax} + 1)));
  t.rows = mem_take(std::max<int64_t>(1, b * nbf));
  t.block = mem_take(std::max<int64_t>(1, b * nfit));
  return t;
}

}  // namespace

void intd_three_centre_half_transform(const char* out, const char* vectors, const Basis* basis, const Basis* fit,
                                      const int32_t* owners, const int32_t* partners, int32_t a, int32_t b,
                                      int32_t relativistic, double threshold) {
  tim_section("Coulomb-type Integrals", '-');
  const int64_t nbf = basis->nfunc, nfit = fit->nfunc, ns2 = fit->nshell;
  // Counts the functions in this node's rows. The bound charges one list per function, which
  // covers one per shell. With 7 local functions, ns2 = 10, nfit = 30 and b = 5 it is 4 * 7 * 11 +
  // 8 * 7 * 5 * 30 = 8708 bytes.
  int64_t t_local = 0;
  for (int32_t k = 0; k < basis->natom; ++k)
    if (owners[k] == run_state.node) t_local += basis->blocks[k]->nfunc;
  // a bound of the contents: the lists of every local shell and b x nfit per function
  intd_write_ri_layout(out, basis, fit, owners, 4 * t_local * (ns2 + 1) + 8 * t_local * b * nfit, nullptr);
  Transform t = take(out, basis, fit, b);
  if (run_state.master && b > 0) rec_read(vectors, 8 * int64_t{a} * nbf, t.vectors, 8 * b * nbf);
  intd_broadcast_doubles(t.vectors, b * nbf);
  intd_walk_three_centre_rows(basis, fit, owners, partners, 1, threshold, forward_shell, &t, relativistic);
  mem_release(t.vectors);
  tim_section("Coulomb-type Integrals", '+');
}

void intd_three_centre_back_transform(const char* in, const char* vectors, const Basis* basis, const Basis* fit,
                                      const int32_t* owners, const int32_t* partners, int32_t a, int32_t b,
                                      int32_t relativistic, double threshold) {
  tim_section("Coulomb-type Integrals", '-');
  const int64_t nbf = basis->nfunc;
  // Moves past the layout head, so the first sequential read in backward_shell meets the list of
  // the first local shell.
  rec_skip(in, 0, 4 * intd_ri_layout_words(basis->nshell, fit->nshell));
  Transform t = take(in, basis, fit, b);
  vec_fill(t.vectors, 0.0, b * nbf);
  intd_walk_three_centre_rows(basis, fit, owners, partners, 1, threshold, backward_shell, &t, relativistic);
  // Each node has summed only its own rows into vectors zeroed above, so the result is complete
  // only after this sum, and only on the master.
  intd_sum_doubles_onto_master(t.vectors, b * nbf);
  if (run_state.master && b > 0) rec_write(vectors, 8 * int64_t{a} * nbf, t.vectors, 8 * b * nbf);
  mem_release(t.vectors);
  tim_section("Coulomb-type Integrals", '+');
}

void intd_half_transformed_coulomb_records(const char* record1, const char* record2, const char* molecule,
                                           const char* basis_name, const char* fit_name, const char* owners_name,
                                           const char* partners_name, int32_t a, int32_t b, int32_t direction,
                                           int32_t relativistic, double threshold) {
  const IntdRowRecords r(molecule, basis_name, fit_name, owners_name, partners_name);
  if (direction)
    intd_three_centre_half_transform(record1, record2, r.basis, r.fit, r.owners, r.partners, a, b, relativistic,
                                     threshold);
  else
    intd_three_centre_back_transform(record1, record2, r.basis, r.fit, r.owners, r.partners, a, b, relativistic,
                                     threshold);
  r.release();
}

}  // namespace kelvane
