// The molecular grid for density-matrix exchange-correlation: point weights
// in grid order, the adaptive construction of the shells' Lebedev rules,
// the node share of the sphere points and the partition weights with their
// nuclear derivatives.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "xc/functional.h"
#include "grid/grid_basis_values.h"
#include "grid/grid_dense_dots.h"
#include "grid/grid_panels.h"
#include "grid/grid_partition.h"
#include "grid/grid_point_nuclear.h"
#include "grid/xc_dm.h"
#include "grid/xc_dm_points.h"
#include "grid/xc_dm_walk.h"
#include "xc/xc_evaluate.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Turns shells of Lebedev spheres into weighted integration points, and picks each shell's rule by
// enlarging it until the shell's exchange-correlation energy stops changing. Both jobs get a
// point's weight from grid_point_weight, which chooses one of three partition schemes by the sign
// of grid->partition. Within a shell a node handles points node, node + nodes and so on, as
// grid_point_share reports, and a summing transfer joins the parts. The adaptive construction
// writes the shell codes and the totals in grid->npoints, and the expansion sizes its arrays from
// those totals, so it has to run afterwards.
int32_t share_node = 0, share_nodes = 0;

// Unpacks a packed symmetric n x n matrix into a full square.
void unpack_square(double* square, const double* packed, int64_t n) {
  // k runs through the lower triangle row by row, so element (i, j) with j <= i sits at i(i+1)/2 +
  // j. For example packed[4] is element (2, 1) and lands in square[2n + 1] and square[n + 2].
  for (int64_t i = 0, k = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k) square[i * n + j] = square[j * n + i] = packed[k];
}

}  // namespace

// Overrides the split of sphere points for later grid work in this process. A count of zero or
// less withdraws the override, because grid_point_share tests share_nodes > 0 before using either
// value.
void grid_xc_set_point_share(int32_t node, int32_t nodes) {
  share_node = node;
  share_nodes = nodes;
}

// The stride in *nodes must be the same on the nodes whose results are summed together, and their
// *node values must be distinct and cover 0 to nodes - 1. Otherwise points are counted twice or
// left out of the sums.
void grid_point_share(int32_t* node, int32_t* nodes) {
  if (share_nodes > 0) {
    *node = share_node;
    *nodes = share_nodes;
  } else {
    *node = run_state.node;
    *nodes = run_state.nodes;
  }
}

// Returns quietly for a functional without the VGGA flag. For a flagged one it stops on each node
// that calls it, so what matters is that all nodes pass the same descriptor.
void grid_xc_refuse_vgga(const FunctionalDescriptor* f, const char* what) {
  if (!f->vgga_flag) return;
  // Every node refuses the same descriptor; the master says why.
  if (run_state.master)
    std::printf("\n The VGGA model potentials (VGGA, VGGA#1, VT2) define no %s here;\n"
                " their matrices and parameter gradients come from grid_xc_energy_matrix_vgga\n"
                " and grid_xc_parameter_gradient_vgga.\n",
                what);
  run_fatal_stop();
}

// Gives the weight of one point from its sphere weight s and, for order 1 or 2, the nuclear
// derivatives in dw and d2w. The return value tells the caller how to read them: 1 means the
// derivative arrays run over all atoms of the basis, 0 means they run over the sh.n atoms of the
// shell's list. Values, offsets and index are read only when partition is zero, and scales only
// when it is negative, so callers may pass null for what their scheme does not use.
int32_t grid_point_weight(double* w, double* dw, double* d2w, const Basis* basis,
                          const Grid* grid, const GridShell& shell, const double* point, double s,
                          const double* values, const int32_t* offsets, const int32_t* index,
                          int32_t h, const double* scales, double* scratch, int32_t order) {
  const int32_t n = shell.n, own = shell.own;
  if (grid->partition > 0) {
    const int32_t N = basis->natom;
    const int64_t N3 = 3 * int64_t{N};
    double P;
    if (order == 0) {
      grid_fuzzy_cell_weight(&P, point, basis->xyz, grid->partition, shell.atom, N);
    } else if (order == 1) {
      grid_fuzzy_cell_weight_gradient(&P, nullptr, dw, point, basis->xyz, grid->partition, shell.atom, N);
    } else {
      // The Hessian arrives packed in scratch, which therefore needs N3(N3+1)/2 elements, while
      // d2w takes the full N3 x N3 square. With 10 atoms that is 465 packed elements and 900
      // unpacked.
      grid_fuzzy_cell_weight_hessian(&P, dw, scratch, point, basis->xyz, grid->partition, shell.atom, N);
      vec_scale(scratch, s, N3 * (N3 + 1) / 2);
      unpack_square(d2w, scratch, N3);
      grid_set_own_atom_hessian(d2w, 1, shell.atom, N);
    }
    *w = s * P;
    // P is a bare cell weight, so its derivatives still lack the factor s. They are scaled before
    // the own atom's entries are set, which keeps those entries on the same scale as the others.
    if (order >= 1) {
      vec_scale(dw, s, N3);
      grid_set_own_atom_gradient(dw, 1, shell.atom, N);
    }
    return 1;
  }
  *w = s;
  // The sphere weight reaches these routines only through *w, which is why it is stored before the
  // call. In this branch the own atom is named by its place in the shell's list, own, and not by
  // its atom number as above.
  if (grid->partition < 0) {
    grid_decay_partition_weight(w, dw, d2w, scales, point, basis->xyz, shell.list, own, n, order);
  } else if (order == 0) {
    grid_density_partition_weight(w, basis->blocks, values, shell.list, offsets, index,
                                  basis->atom_function_offset, h, own, n);
  } else if (order == 1) {
    grid_density_partition_gradient(w, dw, basis->blocks, values, shell.list, offsets, index,
                                    basis->atom_function_offset, h, own, n);
  } else {
    grid_density_partition_hessian(w, dw, d2w, basis->blocks, values, shell.list, offsets, index,
                                   basis->atom_function_offset, h, own, n);
  }
  if (order >= 1) grid_set_own_atom_gradient(dw, 1, own, n);
  if (order >= 2) grid_set_own_atom_hessian(d2w, 1, own, n);
  return 0;
}

// ------------------------------------------------------------ expansion

void grid_expand_points(double* weights, double* coordinates, int32_t* atom_of_point, Basis* basis,
                        const Grid* grid, int32_t selector) {
  // Nonzero selector means grid 0 and zero means grid 1, for the cutoff as well as for npoints.
  // The construction and the expansion use the same mapping.
  tim_section("Grid Construction", '-');
  tim_section("Numerical Integration", '-');
  const int32_t g = selector ? 0 : 1;
  const int32_t N = basis->natom;
  const int64_t nbf = basis->nfunc;
  double* sphere = mem_take<double>(kGridSphereBufferBytes / 8);
  auto* ints = mem_take<int32_t>(2 * (int64_t{N} + 1) + nbf + 1);
  int32_t* list = ints;
  int32_t* offsets = list + N + 1;
  int32_t* index = offsets + N + 1;
  double* work = mem_take<double>(nbf + N + 1);
  double* values = work;
  double* scales = values + nbf;
  // The extents must be current before the walk, which takes basis->atom_extent to find the atoms
  // near each shell.
  bas_compute_extents(basis, grid->cutoff[g]);
  if (grid->partition < 0) {
    bas_smallest_exponents(scales, basis);
    grid_decay_partition_scales(scales, scales, grid->accuracy[0], N);
  }
  const int64_t total = grid->npoints[g];
  double* own_weights = nullptr;
  // A node other than the master never touches the caller's array and works in a buffer of its
  // own. The master does the same when it is passed null, for example when only coordinates are
  // wanted; the weights are then computed and dropped.
  if (!run_state.master || !weights) {
    own_weights = mem_take<double>(total + 1);
    weights = own_weights;
  }
  // Each node fills only its own points, so the rest must be zero for the summing transfer to give
  // the weights. With 4 nodes, node 1 writes points 1, 5, 9 and so on of a shell and contributes
  // zeros elsewhere.
  vec_fill(weights, 0.0, total);
  int32_t node, nodes;
  grid_point_share(&node, &nodes);
  int64_t placed = 0;
  grid_walk_shells(grid, basis->xyz, basis->atom_extent, N, selector, sphere, list, [&](const GridShell& sh) {
    // Coordinates and atom numbers need no summing: the master sees every point of the shell
    // during its walk and copies them all, not just its own share.
    if (run_state.master) {
      if (coordinates) vec_copy(coordinates + 3 * sh.offset, sh.points, 3 * int64_t{sh.count});
      if (atom_of_point)
        for (int32_t i = 0; i < sh.count; ++i) atom_of_point[sh.offset + i] = sh.atom;
    }
    for (int32_t i = node; i < sh.count; i += nodes) {
      const double* p = sh.points + 3 * int64_t{i};
      // Only the partition by atomic densities looks at basis values, so the other schemes skip
      // this evaluation. It has to precede the weight, which reads the same three buffers.
      if (grid->partition == 0) grid_basis_values(basis, p, sh.list, values, index, offsets);
      double w;
      grid_point_weight(&w, nullptr, nullptr, basis, grid, sh, p, sh.weights[i], values, offsets, index, 1,
                        scales, nullptr, 0);
      weights[sh.offset + i] = w;
    }
    // Ends as the position behind the last shell walked, and stays 0 when there are no shells. It
    // is the length of the transfer below.
    placed = sh.offset + sh.count;
  });
  msg_transfer(weights, static_cast<int32_t>(placed), 2, 0, '+');
  if (own_weights) mem_release(own_weights);
  mem_release(work);
  mem_release(ints);
  mem_release(sphere);
  tim_section("Grid Construction", '+');
  tim_section("Numerical Integration", '+');
}

// ------------------------------------------------------------ adaptive construction

namespace {

// Rule sizes in ascending order. Pass p of the construction evaluates kLadder[p] and falls back on
// kLadder[p - 1], so 22 entries give passes 1 to 21. The loop bound and the literal 5810 in the
// final printout depend on this table.
constexpr int32_t kLadder[22] = {26,   50,   110,  194,  302,  434,  590,  770,  974,  1202, 1454,
                                 1730, 2030, 2354, 2702, 3074, 3470, 3890, 4334, 4802, 5294, 5810};

// Nonzero makes the construction evaluate one point at a time instead of in blocks.
int32_t adaptive_pointwise = 0;

// Scratch of the blocked shell values: blocks of up to kGridBlockPoints
// sphere points of this node in a space-filling order of directions.
struct ShellBlocks {
  int32_t *order, *keys, *index, *at, *atom_offsets, *point_offsets, *position, *functions, *chosen;
  double *points, *values, *prod, *dsub, *q, *rows, *energy;
  // The block's density records (8 per point), the functional's potentials
  // (8 per point), energies and weights.
  double *densities, *potentials, *ex, *ec, *weight;
  // The panel form: the densities by point (4 rows per spin), the runs of
  // the block's functions and the whole density matrices (nbf x nbf).
  double* sums;
  // Gets what is left of the integer allocation after chosen, which is nbf + 2 elements.
  int32_t* runs;
  double* dense[2];
  // Most function entries a block can hold: every function at every one of its points. It is also
  // the distance between the two spins' parts of prod.
  int64_t cap;
};

// Carves all arrays out of one integer and one double allocation, so a changed length must be
// changed in the total as well as in the pointer after it. The term 27 B covers densities,
// potentials and sums at 8 B each plus ex, ec and weight at B each. The nbf + 4 lengths leave room
// for function counts rounded up to a multiple of four.
ShellBlocks take_shell_blocks(int64_t nbf, int32_t N, int32_t h, int32_t spins) {
  constexpr int32_t B = kGridBlockPoints;
  ShellBlocks w;
  w.cap = int64_t{B} * nbf;
  w.order = mem_take<int32_t>(3 * int64_t{kLebedevMaxPoints} + 513 + 2 * w.cap + int64_t{B} * (N + 1) + B + 1 +
                              3 * nbf + B + 2);
  w.keys = w.order + kLebedevMaxPoints;
  w.index = w.keys + 2 * kLebedevMaxPoints + 513;
  w.at = w.index + w.cap;
  w.atom_offsets = w.at + w.cap;
  w.point_offsets = w.atom_offsets + int64_t{B} * (N + 1);
  w.position = w.point_offsets + B + 1;
  w.functions = w.position + nbf;
  w.chosen = w.functions + nbf;
  w.runs = w.chosen + B;
  for (int64_t k = 0; k < nbf; ++k) w.position[k] = -1;
  w.points = mem_take<double>(3 * int64_t{B} + w.cap * h + spins * w.cap + (nbf + 4) * (nbf + 4) +
                              2 * int64_t{B} * (nbf + 4) + 4 * nbf + kLebedevMaxPoints + 27 * int64_t{B} +
                              spins * nbf * nbf + 1);
  w.values = w.points + 3 * B;
  w.prod = w.values + w.cap * h;
  w.dsub = w.prod + spins * w.cap;
  w.q = w.dsub + (nbf + 4) * (nbf + 4);
  w.rows = w.q + 2 * int64_t{B} * (nbf + 4);
  w.energy = w.rows + 4 * nbf;
  w.densities = w.energy + kLebedevMaxPoints;
  w.potentials = w.densities + 8 * B;
  w.ex = w.potentials + 8 * B;
  w.ec = w.ex + B;
  w.weight = w.ec + B;
  w.sums = w.weight + B;
  w.dense[0] = w.sums + 8 * B;
  // For a single spin dense[1] coincides with dense[0], and only one matrix is allocated.
  w.dense[1] = w.dense[0] + (spins > 1 ? nbf * nbf : 0);
  return w;
}

// The densities (and with t = 1 their gradients) of the np points of a
// block in the panel form, as the records of the block (8 per point, alpha
// then beta): the values as rows over the points, the products with the
// block of D (a local functional: with its lower triangle, off-diagonal
// elements doubled) and the chains over the functions.
void panel_densities(ShellBlocks& w, const Basis* basis, const int32_t* list, int32_t np, int32_t t, int32_t spins) {
  // Rows are padded to a multiple of four points, so 5 points take rows of 8. The buffers hold
  // kGridBlockPoints per row, which must therefore itself be a multiple of four. For a local
  // functional the four plane pointers all name the one plane of values.
  const int32_t npp = (np + 3) & ~3, nbf = basis->nfunc;
  const double* planes[4];
  double* out[4];
  for (int32_t c = 0; c < 4; ++c) planes[c] = out[c] = w.values + (t == 0 ? 0 : int64_t{c} * nbf * npp);
  const int32_t Kb = grid_basis_panels(t, basis, w.points, np, list, out, npp, npp, w.functions);
  const int32_t Kp = (Kb + 3) & ~3;
  const int32_t nruns = grid_block_runs(w.runs, w.functions, Kb);
  for (int32_t s = 0; s < spins; ++s) {
    double* sums = w.sums + 4 * int64_t{s} * npp;
    // No basis function reaches this block. The sums are cleared explicitly because the records
    // are built from them after the loop and would otherwise show the previous block.
    if (Kb == 0) {
      vec_fill(sums, 0.0, 4 * int64_t{npp});
      continue;
    }
    grid_gather_panel_density(w.dsub, w.dense[s], nbf, w.functions, w.runs, nruns, Kb, Kp, t == 0);
    grid_fma_products(w.dsub, Kp, planes[0], npp, w.prod, npp, Kb, npp, Kb, false,
                      t == 0 ? kProductsLowerA : kProductsFull);
    grid_panel_densities(sums, planes, npp, w.prod, npp, Kb, npp, t != 0);
  }
  grid_panel_records(w.densities, w.sums, np, npp, spins, t != 0);
}

// Only points and order came from mem_take; the remaining pointers lie inside those two
// allocations and must not be released.
void release_shell_blocks(ShellBlocks& w) {
  mem_release(w.points);
  mem_release(w.order);
}

// rho and its gradient of one point from its K basis values (value and the
// three derivatives each) and the products q = D phi at its functions.
void block_point_record(double* record, const double* values, const double* q, double* rows, int32_t K) {
  // Turns the values from four numbers per function into four rows over the functions, so each
  // density component becomes one dot product. The factor 2 in the gradient comes from the
  // symmetry of D: differentiating either basis function of a product gives the same sum.
  for (int32_t c = 0; c < 4; ++c)
    for (int32_t i = 0; i < K; ++i) rows[int64_t{c} * K + i] = values[int64_t{i} * 4 + c];
  record[0] = vec_dot(rows, q, K);
  for (int32_t c = 1; c < 4; ++c) record[c] = 2.0 * vec_dot(rows + int64_t{c} * K, q, K);
}

}  // namespace

// Returns the previous setting, so a caller can switch the form for one construction and put it
// back.
int32_t grid_construct_adaptive_pointwise(int32_t on) {
  const int32_t was = adaptive_pointwise;
  adaptive_pointwise = on;
  return was;
}

// Raises the rule of each shell until two successive sizes give the same energy within the
// accuracy, then keeps the smaller one. A settled shell carries a negative count in its first code
// until the end, and open shells are packed at the front of current in walking order. Every node
// has to reach identical decisions, so the matrices, the frames and the shell energies are all
// broadcast.
void grid_construct_adaptive(Basis* basis, Grid* grid, const double* Da, const double* Db,
                             FunctionalDescriptor* functional, int32_t closed_shell,
                             int32_t selector) {
  tim_section("Grid Construction", '-');
  tim_section("Numerical Integration", '-');
  const int32_t N = grid->natoms;
  const int64_t nbf = basis->nfunc, M = nbf * (nbf + 1) / 2;
  const int32_t sel = selector ? 0 : 1;
  // The descriptor belongs to the caller and keeps these settings after the return.
  if (grid->use43) {
    functional->exchange_kind = 1;
    functional->correlation_kind = 0;
    functional->functional_type = 0;
    functional->exact_exchange = 0.0;
    functional->exchange_scale = 1.0;
  } else if (functional->functional_type != 0 && functional->functional_type != 1) {
    // A functional needing second derivatives of the basis functions (or no
    // functional at all) gives the construction no energy to follow.
    if (run_state.master)
      std::printf("\n The adaptive grid construction follows local and gradient-corrected functionals only;\n"
                  " for this functional build the grid with the Slater exchange energy (use43).\n");
    run_fatal_stop();
  }
  const int32_t t = functional->functional_type;
  double* inputs = nullptr;
  // The other nodes receive the matrices in their own storage, and whatever the caller passed
  // there is ignored. For a closed shell Db is the same matrix as Da.
  if (!run_state.master) {
    inputs = mem_take<double>((closed_shell ? 1 : 2) * M + 1);
    Da = inputs;
    Db = closed_shell ? inputs : inputs + M;
  }
  msg_transfer(const_cast<double*>(Da), static_cast<int32_t>(M), 2, 0, 'b');
  if (!closed_shell) msg_transfer(const_cast<double*>(Db), static_cast<int32_t>(M), 2, 0, 'b');
  const int32_t K = t == 0 ? 1 : 4;
  double* sphere = mem_take<double>(kGridSphereBufferBytes / 8);
  double* sphere_weights = sphere + 3 * kLebedevMaxPoints;
  auto* ints = mem_take<int32_t>(2 * (int64_t{N} + 1) + nbf + 1);
  int32_t* list = ints;
  int32_t* offsets = list + N + 1;
  int32_t* index = offsets + N + 1;
  double* work = mem_take<double>(K * nbf + N + 1);
  double* values = work;
  double* scales = values + K * nbf;
  double* current = mem_take<double>(2 * int64_t{grid->nshells} + 2);
  double* previous = current + grid->nshells + 1;
  bas_compute_extents(basis, grid->cutoff[sel]);
  if (grid->partition < 0) {
    bas_smallest_exponents(scales, basis);
    grid_decay_partition_scales(scales, scales, grid->accuracy[0], N);
  }
  // One node computes the frames and the rest copy them, so rounding cannot turn the spheres
  // slightly differently from node to node.
  if (run_state.master)
    for (int32_t a = 0; a < N; ++a) grid_atom_frame(grid->frame + 9 * a, basis->xyz, a, N);
  msg_transfer(grid->frame, 9 * N, 2, 0, 'b');
  // Both codes of a shell start at the smallest rule. That rule is never evaluated: current starts
  // at zero, so the first pass measures the size of the 50-point energy itself, and a shell with a
  // negligible energy settles at 26.
  for (int32_t s = 0; s < 2 * grid->nshells; ++s) grid->codes[s] = 26;
  vec_fill(current, 0.0, grid->nshells);
  int32_t node, nodes;
  grid_point_share(&node, &nodes);
  ShellBlocks blocks{};
  // If no blocks are taken, blocks.order stays null, and that is the test used below to choose the
  // pointwise loop and to skip the release.
  if (!adaptive_pointwise && N > 0) blocks = take_shell_blocks(nbf, N, K, closed_shell ? 1 : 2);
  // The panel form in the default arithmetic, for the partitions that need
  // no basis values for their weights.
  const bool panels = blocks.order && !rt_reference_kernels() && grid->partition != 0;
  if (panels)
    for (int32_t s2 = 0; s2 < (closed_shell ? 1 : 2); ++s2)
      grid_unpack_symmetric(blocks.dense[s2], s2 ? Db : Da, static_cast<int32_t>(nbf));
  for (int32_t p = 1; p <= 21; ++p) {
    if (N == 0) {
      if (run_state.master) {
        std::printf(" ns = %4d: nr =%6d, n =%8d, e = %14.12lf\n", kLadder[p - 1], 0, 0, 0.0);
        std::fflush(stdout);
      }
      break;
    }
    int32_t open = 0;
    for (int32_t a = 0; a < N; ++a) {
      int32_t* codes = grid->atom_codes[a];
      for (int32_t s = 0; s < grid->shell_count[a]; ++s) {
        // The energies carry no shell number, so this loop and the one after the transfer must
        // skip the same shells in the same order for open and i to match.
        if (codes[2 * s] < 0) continue;
        double r, wr;
        grid_radial_point(&r, &wr, grid->radial_scale[a], grid->shell_count[a], s);
        GridShell sh;
        sh.atom = a;
        sh.n = grid_list_atoms_near_sphere(list, &sh.own, basis->xyz, basis->atom_extent, r, a, N);
        sh.list = list;
        // The factor r * r * wr joins the radial weight with the r squared of the volume element,
        // so the sphere weights already integrate over space.
        grid_place_sphere(sphere, sphere_weights, basis->xyz + 3 * a, grid->frame + 9 * a, r, r * r * wr,
                          kLadder[p]);
        // After the last pass the kept energies were moved to the front, so current[open] is this
        // shell's energy with the previous rule. It must be saved before the new sum overwrites
        // it.
        previous[open] = current[open];
        double sum = 0.0;
        if (blocks.order) {
          // Per point (ex + ec) w from blocks, then the sum in point order.
          const int32_t mine = grid_order_sphere_points(blocks.order, blocks.keys, sphere, basis->xyz + 3 * a,
                                                        kLadder[p], node, nodes);
          for (int32_t start = 0; start < mine; start += kGridBlockPoints) {
            const int32_t np = mine - start < kGridBlockPoints ? mine - start : kGridBlockPoints;
            for (int32_t q = 0; q < np; ++q) {
              blocks.chosen[q] = blocks.order[start + q];
              vec_copy(blocks.points + 3 * q, sphere + 3 * int64_t{blocks.chosen[q]}, 3);
            }
            if (panels) {
              panel_densities(blocks, basis, list, np, t, closed_shell ? 1 : 2);
              for (int32_t q = 0; q < np; ++q)
                grid_point_weight(&blocks.weight[q], nullptr, nullptr, basis, grid, sh, blocks.points + 3 * q,
                                  sphere_weights[blocks.chosen[q]], nullptr, nullptr, nullptr, K, scales, nullptr, 0);
              xc_evaluate_points(blocks.ex, blocks.ec, blocks.potentials, blocks.densities, np, closed_shell,
                                 functional);
              // Energies are stored under the point's number on the sphere, not its place in the
              // block. The later sum can then run in the pointwise order, and its rounding does
              // not depend on how points were grouped.
              for (int32_t q = 0; q < np; ++q)
                blocks.energy[blocks.chosen[q]] = (blocks.ex[q] + blocks.ec[q]) * blocks.weight[q];
              continue;
            }
            grid_basis_values_block(t == 0 ? 0 : 1, basis, blocks.points, np, list, blocks.values, blocks.index,
                                    blocks.atom_offsets, blocks.point_offsets);
            for (int32_t s2 = 0; s2 < (closed_shell ? 1 : 2); ++s2) {
              // A local functional needs the densities alone.
              if (t == 0)
                grid_block_local_densities(blocks.prod + s2 * blocks.cap, s2 ? Db : Da, basis, list, np,
                                           blocks.values, blocks.index, blocks.point_offsets, K, blocks.position,
                                           blocks.functions, blocks.at, blocks.dsub, blocks.q);
              else
                grid_block_products(blocks.prod + s2 * blocks.cap, s2 ? Db : Da, basis, list, np, blocks.values,
                                    blocks.index, blocks.point_offsets, K, 1, blocks.position, blocks.functions,
                                    blocks.at, blocks.dsub, blocks.q);
            }
            // The weights and density records of the block's points, then the
            // functional at all of them at once (each point's numbers those
            // of one point at a time in the reference arithmetic).
            for (int32_t q = 0; q < np; ++q) {
              // point_offsets counts functions, so it indexes index and prod directly but is
              // multiplied by K for the values. The atom offsets take sh.n + 1 entries per point.
              const int32_t first = blocks.point_offsets[q], n = blocks.point_offsets[q + 1] - first;
              const double* v = blocks.values + int64_t{first} * K;
              grid_point_weight(&blocks.weight[q], nullptr, nullptr, basis, grid, sh, blocks.points + 3 * q,
                                sphere_weights[blocks.chosen[q]], v, blocks.atom_offsets + int64_t{q} * (sh.n + 1),
                                blocks.index + first, K, scales, nullptr, 0);
              double* ra = blocks.densities + 8 * int64_t{q};
              double* rb = ra + 4;
              // Clears both spins' halves, because a local functional sets only the density and a
              // closed shell never fills the second half.
              for (int c = 0; c < 8; ++c) ra[c] = 0.0;
              if (t == 0) {
                // For a local functional prod holds one finished density per point, not one
                // product per function as in the gradient case.
                ra[0] = blocks.prod[q];
                if (!closed_shell) rb[0] = blocks.prod[blocks.cap + q];
              } else {
                block_point_record(ra, v, blocks.prod + first, blocks.rows, n);
                if (!closed_shell) block_point_record(rb, v, blocks.prod + blocks.cap + first, blocks.rows, n);
              }
            }
            xc_evaluate_points(blocks.ex, blocks.ec, blocks.potentials, blocks.densities, np, closed_shell,
                               functional);
            for (int32_t q = 0; q < np; ++q)
              blocks.energy[blocks.chosen[q]] = (blocks.ex[q] + blocks.ec[q]) * blocks.weight[q];
          }
          for (int32_t i = node; i < kLadder[p]; i += nodes) sum += blocks.energy[i];
        }
        // The test on blocks.order keeps this loop from running at all when the blocks have
        // already given the sum.
        for (int32_t i = node; !blocks.order && i < kLadder[p]; i += nodes) {
          const double* point = sphere + 3 * int64_t{i};
          const int32_t n = t == 0 ? grid_basis_values(basis, point, list, values, index, offsets)
                                   : grid_basis_values_d1(basis, point, list, values, index, offsets);
          double w;
          grid_point_weight(&w, nullptr, nullptr, basis, grid, sh, point, sphere_weights[i], values, offsets,
                            index, K, scales, nullptr, 0);
          double ra[8] = {}, rb[8] = {};
          if (t == 0) {
            grid_point_density(ra, Da, values, index, K, n);
            if (!closed_shell) grid_point_density(rb, Db, values, index, K, n);
          } else {
            grid_point_density_gradient(ra, Da, values, index, K, n);
            if (!closed_shell) grid_point_density_gradient(rb, Db, values, index, K, n);
          }
          double ex, ec, fa[4], fb[4];
          xc_evaluate(&ex, &ec, fa, fb, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      reinterpret_cast<const XcPointDensity*>(ra),
                      reinterpret_cast<const XcPointDensity*>(closed_shell ? ra : rb), functional, 1);
          sum += (ex + ec) * w;
        }
        current[open] = sum;
        ++open;
      }
    }
    // The sum is complete only after this transfer, and the broadcast then gives every node the
    // same numbers to compare.
    msg_transfer(current, open, 2, 0, '+');
    msg_transfer(current, open, 2, 0, 'b');
    int32_t i = 0, kept = 0, settled = 0;
    double largest = 0.0;
    for (int32_t a = 0; a < N; ++a) {
      int32_t* codes = grid->atom_codes[a];
      for (int32_t s = 0; s < grid->shell_count[a]; ++s) {
        if (codes[2 * s] < 0) continue;
        const double H = std::fabs(current[i] - previous[i]);
        if (H > largest) largest = H;
        // The second code follows accuracy[1] on its own, but only while the shell is still open.
        // It keeps the last rule whose change exceeded that limit.
        if (H > grid->accuracy[1]) codes[2 * s + 1] = kLadder[p];
        // With a limit of 1e-4, a change of 5e-4 from 110 to 194 points keeps the shell open at
        // 194. If 302 points then change it by 2e-5, the shell settles at -194, since the larger
        // rule only confirmed the smaller. Moving energies within current is harmless because kept
        // never exceeds i.
        if (H > grid->accuracy[sel]) {
          codes[2 * s] = kLadder[p];
          current[kept++] = current[i];
        } else {
          codes[2 * s] = -kLadder[p - 1];
          ++settled;
        }
        ++i;
      }
    }
    if (run_state.master) {
      std::printf(" ns = %4d: nr =%6d, n =%8d, e = %14.12lf\n", kLadder[p - 1], settled,
                  kLadder[p - 1] * settled, largest);
      // Shells still open after the largest rule keep 5810 points, with no larger rule to measure
      // their error.
      if (p == 21 && kept > 0) std::printf(" ns = %4d: nr =%6d,              e = ?\n", 5810, kept);
      std::fflush(stdout);
    }
    if (kept == 0) break;
  }
  grid->npoints[0] = grid->npoints[1] = 0;
  for (int32_t a = 0; a < N; ++a) {
    int32_t* codes = grid->atom_codes[a];
    grid->atom_points[2 * a] = grid->atom_points[2 * a + 1] = 0;
    for (int32_t s = 0; s < grid->shell_count[a]; ++s) {
      for (int g = 0; g < 2; ++g) {
        // Takes the settled mark off. Left negative, these counts would be subtracted from the
        // atom and grid totals.
        codes[2 * s + g] = std::abs(codes[2 * s + g]);
        grid->atom_points[2 * a + g] += codes[2 * s + g];
      }
    }
    grid->npoints[0] += grid->atom_points[2 * a];
    grid->npoints[1] += grid->atom_points[2 * a + 1];
  }
  if (blocks.order) release_shell_blocks(blocks);
  mem_release(current);
  mem_release(work);
  mem_release(ints);
  mem_release(sphere);
  if (inputs) mem_release(inputs);
  tim_section("Grid Construction", '+');
  tim_section("Numerical Integration", '+');
}

}  // namespace kelvane
