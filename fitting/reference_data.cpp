// Reader of the reference groups of a training molecule's data file.
#include "fitting/reference_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "geometry/internal.h"
#include "geometry/transforms.h"
#include "linalg/eigen.h"
#include "linalg/ortho.h"
#include "linalg/vector.h"
#include "molecule/internal_coordinate.h"
#include "molecule/molecule.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Turns a nonzero status from a group read into a stop that names the file and the group, so
// read_master can list its reads one after another without handling each failure itself.
void require(int32_t status, const char* path, const char* group) {
  if (status == 0) return;
  std::printf("\n data file '%s': group '$%s' cannot be read\n", path, group);
  run_fatal_stop();
}

// Broadcasts a vector whose length the receivers do not know yet: the size goes first, each
// receiver resizes to it, then the elements follow. On the master the resize changes nothing. An
// empty vector sends its size alone. The type code must fit T; the calls here pass 2 for doubles.
template <class T>
void send(std::vector<T>& v, int32_t type) {
  int32_t size = static_cast<int32_t>(v.size());
  msg_transfer(&size, 1, 1, 0, 'b');
  v.resize(size);
  if (size > 0) msg_transfer(v.data(), size, type, 0, 'b');
}

// Collective call: the master's packed values overwrite the buffers of the other nodes, then all
// nodes unpack. Position is the sole link between a buffer slot and its field, so packing and
// unpacking must keep the same order. A new member of ReferenceData has to be added here too, or
// it keeps its default on the nodes that did not read the file.
void broadcast_record(ReferenceData* r) {
  double scalars[14] = {r->energy, r->mbf_ew, r->mbf_q, r->e2r6};
  std::memcpy(scalars + 4, r->dipole, sizeof r->dipole);
  std::memcpy(scalars + 7, r->polarizability, sizeof r->polarizability);
  // Four scalars, three dipole components and six polarizability components make the 13 values
  // sent.
  msg_transfer(scalars, 13, 2, 0, 'b');
  r->energy = scalars[0];
  r->mbf_ew = scalars[1];
  r->mbf_q = scalars[2];
  r->e2r6 = scalars[3];
  std::memcpy(r->dipole, scalars + 4, sizeof r->dipole);
  std::memcpy(r->polarizability, scalars + 7, sizeof r->polarizability);
  int32_t ints[13] = {r->atom_count,  r->point_count, r->restricted,  r->derivative_level, r->kind,
                      r->bond_count,  r->mbf_count,   r->mbf_split,   r->mbf_r_count,      r->mbf_z_count,
                      r->alpha_electrons, r->beta_electrons, r->mbf_kw};
  msg_transfer(ints, 13, 1, 0, 'b');
  int32_t* fields[13] = {&r->atom_count,  &r->point_count, &r->restricted,  &r->derivative_level, &r->kind,
                         &r->bond_count,  &r->mbf_count,   &r->mbf_split,   &r->mbf_r_count,      &r->mbf_z_count,
                         &r->alpha_electrons, &r->beta_electrons, &r->mbf_kw};
  for (int k = 0; k < 13; ++k) *fields[k] = ints[k];
  // Vectors that the file left empty are sent as well, so the sequence of transfers does not
  // depend on the data and stays matched between the nodes.
  for (std::vector<double>* v :
       {&r->gradient, &r->dipole_derivatives, &r->hessian, &r->metric_eigenvalues, &r->metric, &r->multipoles,
        &r->bond_orders, &r->point_coordinates, &r->point_weights, &r->point_values, &r->point_matrix,
        &r->point_gradients, &r->mbf_fa, &r->mbf_fb, &r->mbf_r, &r->mbf_z, &r->mbf_vectors, &r->mbf_eigenvalues,
        &r->mbf_o})
    send(*v, 2);
}

// Eigenvectors of a packed c x c matrix as rows, row j the eigenvector
// order[j] (1-based) of the ascending set.
void mbf_eigenvectors(double* rows, double* values, const double* packed, const int32_t* order, int32_t c) {
  // The solver gets a copy, since the packed input is const and stays part of the record.
  std::vector<double> a(packed, packed + static_cast<size_t>(c) * (c + 1) / 2), v(static_cast<size_t>(c) * c);
  la_jacobi_eigen(a.data(), v.data(), values, c, 0);
  for (int32_t j = 0; j < c; ++j) {
    // With order {2, 1, 3} row 0 takes the second eigenvector and row 1 the first. An entry
    // outside 1..c falls back to the eigenvector of the row's own number.
    int32_t from = (order[j] >= 1 && order[j] <= c) ? order[j] - 1 : j;
    std::memcpy(rows + static_cast<size_t>(j) * c, &v[static_cast<size_t>(from) * c], sizeof(double) * c);
  }
}

// Fills the record from the open file. Groups of variable length are read twice: first for their
// sizes, then, after the arrays are allocated, for their data. This relies on inp_read_group
// finding a group again whatever was read before. Steric data and single atoms leave early, so a
// step added at the end does not reach them.
void read_master(std::FILE* f, const char* path, ReferenceData* r, const Molecule* m, double h0) {
  const int32_t n = m->natom;
  const int64_t n3 = 3 * static_cast<int64_t>(n), pairs = static_cast<int64_t>(n) * (n - 1) / 2;
  r->atom_count = n;
  // Sized and zeroed before the first read, so the arrays have their full length even on the early
  // returns, and values that are not read stay zero.
  r->gradient.assign(n3, 0.0);
  r->dipole_derivatives.assign(3 * n3, 0.0);
  r->hessian.assign(n3 * (n3 + 1) / 2, 0.0);
  r->metric.assign(n3 * (n3 + 1) / 2, 0.0);
  r->metric_eigenvalues.assign(n3, 0.0);
  r->multipoles.assign(16 * static_cast<int64_t>(n), 0.0);
  const double big = kInputUnbounded;
  const int32_t imax = kInputIntegerLimit;
  int32_t steric = 0;
  // First pass: n alone has a destination, the other keys are listed with null ones. A count of
  // zero means that the file holds no steric data and the energy path below is taken.
  require(inp_read_group(f, "steric", {{"n", 1, 1, &steric, 0, imax}, {"e", 2, 1, nullptr}, {"r", 2, 0, nullptr},
                                       {"w", 2, 0, nullptr}, {"v", 2, 0, nullptr}, {"g", 2, 0, nullptr}}),
          path, "steric");
  if (steric >= 1) {
    // A steric record is complete after this block: energy, points, weights, values and point
    // gradients. The metric, Hessian and molecular gradient stay zero and no MBF, bond or
    // multipole data are read.
    r->kind = -1;
    const int32_t p = steric;
    r->point_count = p;
    r->point_coordinates.assign(3 * static_cast<size_t>(p), 0.0);
    r->point_weights.assign(p, 0.0);
    r->point_values.assign(p, 0.0);
    r->point_gradients.assign(3 * static_cast<size_t>(p), 0.0);
    require(inp_read_group(f, "steric",
                           {{"n", 1, 1, nullptr}, {"e", 2, 1, &r->energy, -big, big},
                            {"r", 2, 3 * p, r->point_coordinates.data()}, {"w", 2, p, r->point_weights.data()},
                            {"v", 2, p, r->point_values.data()}, {"g", 2, 3 * p, r->point_gradients.data()}}),
            path, "steric");
    return;
  }
  r->kind = 1;
  int32_t p = 0;
  require(inp_read_group(f, "esp", {{"n", 1, 1, &p, 0, imax}, {"r", 2, 0, nullptr}, {"w", 2, 0, nullptr},
                                    {"v", 2, 0, nullptr}, {"u", 2, 0, nullptr}}),
          path, "esp");
  r->point_count = p;
  // Length of the packed lower triangle over the points, diagonal included: 4 points give 10
  // elements.
  const int64_t pu = static_cast<int64_t>(p) * (p + 1) / 2;
  r->point_coordinates.assign(3 * static_cast<size_t>(p), 0.0);
  r->point_weights.assign(p, 0.0);
  r->point_values.assign(p, 0.0);
  r->point_matrix.assign(pu, 0.0);
  if (p >= 1) {
    require(inp_read_group(f, "esp", {{"n", 1, 1, nullptr}, {"r", 2, 3 * p, r->point_coordinates.data()},
                                      {"w", 2, p, r->point_weights.data()}, {"v", 2, p, r->point_values.data()},
                                      {"u", 2, static_cast<int32_t>(pu), r->point_matrix.data()}}),
            path, "esp");
    // A nonzero element anywhere in u marks the record as kind 2. An all-zero matrix is dropped,
    // so kind 1 carries no point matrix and the broadcast sends just its size.
    if (vec_max_abs(r->point_matrix.data(), pu) > 0.0) r->kind = 2;
    else r->point_matrix.clear();
  }
  int32_t mbf_n[2] = {0, 0}, mbf_m = 0;
  // Only the sizes n and m are taken here; they decide how long the arrays of the second pass must
  // be.
  require(inp_read_group(f, "mbf",
                         {{"n", 1, 2, mbf_n, 0, 100000}, {"m", 1, 1, &mbf_m}, {"fa", 2, 0, nullptr},
                          {"fb", 2, 0, nullptr}, {"r", 2, 0, nullptr}, {"z", 2, 0, nullptr}, {"o", 2, 0, nullptr},
                          {"kw", 1, 0, nullptr}, {"ew", 2, 0, nullptr}, {"q", 2, 0, nullptr}, {"order", 1, 0, nullptr}}),
          path, "mbf");
  // The other keys of the group are read below, once the sizes are known.
  std::vector<double> bonds(pairs, 0.0);
  require(inp_read_group(f, "bond", {{"o", 2, static_cast<int32_t>(pairs), bonds.data()}}), path, "bond");
  // bond_count stays 0 when all orders are zero, which leaves bond_orders empty instead of filled
  // with zeros.
  if (vec_max_abs(bonds.data(), pairs) > 0.0) {
    r->bond_count = static_cast<int32_t>(pairs);
    r->bond_orders = bonds;
  }
  // The key ax is listed with its full length but a null destination, so the record has no field
  // for it.
  require(inp_read_group(f, "energy",
                         {{"e", 2, 1, &r->energy}, {"d", 2, 3, r->dipole}, {"a", 2, 6, r->polarizability},
                          {"g", 2, static_cast<int32_t>(n3), r->gradient.data()},
                          {"dx", 2, static_cast<int32_t>(3 * n3), r->dipole_derivatives.data()},
                          {"ax", 2, static_cast<int32_t>(6 * n3), nullptr},
                          {"h", 2, static_cast<int32_t>(r->hessian.size()), r->hessian.data()}}),
          path, "energy");
  double e2r6 = 0.0;
  require(inp_read_group(f, "e2r6", {{"e", 2, 1, &e2r6}}), path, "e2r6");
  // The sign is dropped before the root: a value of -4 is stored as 2. Zero stays zero, and the
  // set-up uses that to switch off the matching weight.
  r->e2r6 = std::sqrt(std::fabs(e2r6));
  // Multipoles: (l+1)^2 values per atom with l >= 0, at most 16 kept.
  std::vector<int32_t> l(n, -1);
  // First pass for the ranks alone. An atom whose l stays -1 has no values in p: ranks 1, -1, 0
  // announce 4 + 0 + 1 = 5 values.
  require(inp_read_group(f, "multipole", {{"l", 1, n, l.data(), -1, 100}, {"p", 2, 0, nullptr}}), path,
          "multipole");
  int64_t values = 0;
  for (int32_t i = 0; i < n; ++i)
    if (l[i] >= 0) values += static_cast<int64_t>(l[i] + 1) * (l[i] + 1);
  if (values > 0) {
    std::vector<double> pv(values, 0.0);
    require(inp_read_group(f, "multipole", {{"l", 1, n, nullptr}, {"p", 2, static_cast<int32_t>(values), pv.data()}}),
            path, "multipole");
    int64_t at = 0;
    for (int32_t i = 0; i < n; ++i) {
      if (l[i] < 0) continue;
      const int64_t count = static_cast<int64_t>(l[i] + 1) * (l[i] + 1);
      // Each atom owns a fixed slot of 16 values, enough for ranks up to 3. Rank 4 has 25 values,
      // of which 16 are kept, while the read position still moves on by 25 so that the next atom
      // starts at its own data. Lower ranks leave the rest of the slot zero.
      for (int64_t k = 0; k < std::min<int64_t>(count, 16); ++k) r->multipoles[16 * static_cast<size_t>(i) + k] = pv[at + k];
      at += count;
    }
  }
  const int32_t c = mbf_n[0];
  r->mbf_count = c;
  r->mbf_split = mbf_n[1];
  if (c > 0) {
    // e is the packed length over the functions, four the packed length over pairs of them: c = 3
    // gives 6 and 21. Without m >= 1 the arrays r and z stay empty.
    const int64_t e = static_cast<int64_t>(c) * (c + 1) / 2, four = mbf_m >= 1 ? e * (e + 1) / 2 : 0;
    r->mbf_fa.assign(e, 0.0);
    r->mbf_fb.assign(e, 0.0);
    r->mbf_r.assign(four, 0.0);
    r->mbf_z.assign(four, 0.0);
    r->mbf_o.assign(c, 0.0);
    std::vector<int32_t> order(c);
    // The identity order is the default for a file that gives no order of its own.
    for (int32_t j = 0; j < c; ++j) order[j] = j + 1;
    r->mbf_kw = 0;
    r->mbf_q = 0.0;
    r->mbf_ew = -1.0;
    require(inp_read_group(f, "mbf",
                           {{"n", 1, 2, nullptr}, {"m", 1, 1, nullptr}, {"fa", 2, static_cast<int32_t>(e), r->mbf_fa.data()},
                            {"fb", 2, static_cast<int32_t>(e), r->mbf_fb.data()},
                            {"r", 2, static_cast<int32_t>(four), r->mbf_r.data()},
                            {"z", 2, static_cast<int32_t>(four), r->mbf_z.data()}, {"o", 2, c, r->mbf_o.data()},
                            {"kw", 1, 1, &r->mbf_kw}, {"ew", 2, 1, &r->mbf_ew}, {"q", 2, 1, &r->mbf_q},
                            {"order", 1, c, order.data(), 1.0, static_cast<double>(c)}}),
            path, "mbf");
    r->mbf_r_count = r->mbf_z_count = static_cast<int32_t>(four);
    // Room for two sets, the one from fa first and the one from fb after it. The second stays zero
    // when the data are restricted.
    r->mbf_vectors.assign(2 * static_cast<size_t>(c) * c, 0.0);
    r->mbf_eigenvalues.assign(2 * static_cast<size_t>(c), 0.0);
    mbf_eigenvectors(r->mbf_vectors.data(), r->mbf_eigenvalues.data(), r->mbf_fa.data(), order.data(), c);
    // A zero fb matrix is the sign of restricted data; there is no separate key for it.
    r->restricted = vec_max_abs(r->mbf_fb.data(), e) > 0.0 ? 0 : 1;
    if (!r->restricted)
      mbf_eigenvectors(r->mbf_vectors.data() + static_cast<size_t>(c) * c, r->mbf_eigenvalues.data() + c,
                       r->mbf_fb.data(), order.data(), c);
  }

  // Gradient and metric.
  if (vec_max_abs(r->gradient.data(), n3) <= 1e-9) std::fill(r->gradient.begin(), r->gradient.end(), 0.0);
  // A single atom has no internal motion, so its metric stays zero and its Hessian is cleared. The
  // geometry group is not read.
  if (n == 1) {
    std::fill(r->hessian.begin(), r->hessian.end(), 0.0);
    return;
  }
  par_gradient_metric(r->metric.data(), r->metric_eigenvalues.data(), r->hessian.data(), m->xyz, n, h0, path);
  // Five integers per coordinate record for up to 3n records, plus one spare record for the
  // terminator written below.
  std::vector<int32_t> fix(15 * static_cast<size_t>(n) + 5, 0);
  require(inp_read_group(f, "geometry", {{"fix", 1, 15 * n, fix.data()}}), path, "geometry");
  if (fix[0] != 0) {
    auto* list = reinterpret_cast<InternalCoordinate*>(fix.data());
    int32_t count = 0;
    while (count < 3 * n && list[count].type != 0) {
      InternalCoordinate& q = list[count++];
      for (int32_t* a : {&q.i, &q.j, &q.k, &q.l}) {
        // The file counts atoms from 1 and uses 0 for an unused place. After the decrement atom 3
        // becomes index 2 and an unused place becomes -1, the same mark the terminator carries.
        if (*a > n || *a < 0) {
          std::printf("\n data file '%s': group '$geometry' names atom %d of %d\n", path, *a, n);
          run_fatal_stop();
        }
        *a -= 1;
      }
    }
    // The type 0 record ends the list for the routines that take no count. When all 3n records are
    // used it lands in the spare one.
    list[count] = InternalCoordinate{0, -1, -1, -1, -1};
    std::vector<double> q(count), blocks(static_cast<size_t>(count) * kBMatrixBlock), rows(count * n3, 0.0),
        unit(count, 0.0);
    icoord_evaluate(q.data(), blocks.data(), nullptr, m->xyz, list);
    // Multiplying by a unit vector extracts one row of the B matrix at a time: the derivative of
    // coordinate j with respect to the 3n Cartesians. The entry is reset before the next row.
    for (int32_t j = 0; j < count; ++j) {
      unit[j] = 1.0;
      icoord_bmatrix_product(blocks.data(), &rows[j * n3], unit.data(), list, 1);
      unit[j] = 0.0;
    }
    // The shift of 0 removes the span of these rows from the metric, so gradient errors along
    // fixed coordinates do not count.
    la_shift_directions(r->metric.data(), rows.data(), 0.0, static_cast<int32_t>(n3), count);
  }
}

}  // namespace

// Both branches exclude the rigid motions. The Hessian branch builds a damped inverse from
// eigenvectors; the other projects the motions out of the unit matrix. The hessian argument is
// read in the first branch alone.
void par_gradient_metric(double* metric, double* eigenvalues, const double* hessian, const double* xyz, int32_t n,
                         double h0, const char* path) {
  const int32_t n3 = 3 * n;
  const int64_t size = static_cast<int64_t>(n3) * (n3 + 1) / 2;
  // Room for six vectors of length 3n; t is the number actually found and governs how many
  // directions are treated below.
  std::vector<double> T(6 * static_cast<size_t>(n3));
  const int32_t t = opt_rigid_motion_vectors(T.data(), xyz, n3);
  if (h0 > 0.0) {
    std::vector<double> a(hessian, hessian + size), v(static_cast<size_t>(n3) * n3), lambda(n3);
    if (vec_max_abs(a.data(), size) == 0.0) {
      std::printf(" %s: H?\n", path);
      run_fatal_stop();
    }
    // Moves the rigid motions to eigenvalues near 1000, so they come last in the ascending order
    // and the loop below can leave them out by stopping at n3 - t. This holds as long as the
    // internal eigenvalues stay below that value.
    la_shift_directions(a.data(), T.data(), 1000.0, n3, t);
    la_jacobi_eigen(a.data(), v.data(), lambda.data(), n3, 0);
    if (eigenvalues) std::copy(lambda.begin(), lambda.end(), eigenvalues);
    std::fill(metric, metric + size, 0.0);
    for (int32_t k = 0; k < n3 - t; ++k) {
      // Damped inverse of the eigenvalue's magnitude: lambda 0.3 with h0 0.4 gives 1 / 0.5 = 2.
      // Soft modes are limited to 1 / h0, and a negative eigenvalue still gives a positive weight.
      const double s = 1.0 / std::sqrt(lambda[k] * lambda[k] + h0 * h0);
      const double* vk = &v[static_cast<size_t>(k) * n3];
      for (int32_t i = 0; i < n3; ++i) {
        double* row = metric + static_cast<int64_t>(i) * (i + 1) / 2;
        const double a = s * vk[i];
        for (int32_t j = 0; j <= i; ++j) row[j] += a * vk[j];
      }
    }
    return;
  }
  if (eigenvalues) std::fill(eigenvalues, eigenvalues + n3, 0.0);
  std::fill(metric, metric + size, 0.0);
  // Packed position of the diagonal, i(i+1)/2 + i: row 2 has its diagonal at 5.
  for (int32_t i = 0; i < n3; ++i) metric[static_cast<int64_t>(i) * (i + 3) / 2] = 1.0;
  la_shift_directions(metric, T.data(), 0.0, n3, t);
}

// With the broadcast flag this is a collective call that all nodes must make with the same flag.
// The path is used on the master alone, so other nodes may pass an empty one. The old content of
// the record is discarded first.
void par_read_reference_data(const char* path, ReferenceData* ref, const Molecule* m, double h0, int32_t broadcast) {
  *ref = ReferenceData{};
  if (run_state.master) {
    std::FILE* f = fname_open_whole("data file", path);
    if (!f) {
      std::printf("\n data file '%s' cannot be opened\n", path);
      run_fatal_stop();
    }
    read_master(f, path, ref, m, h0);
    std::fclose(f);
  }
  if (broadcast) broadcast_record(ref);
}

}  // namespace kelvane
