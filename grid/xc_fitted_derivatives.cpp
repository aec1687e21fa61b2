// Nuclear derivatives of the fitted exchange-correlation potential vectors
// and second nuclear derivatives of the exchange-correlation energy of
// fitted densities, on the point walk of the gradient.
#include "xc/functional.h"
#include "grid/grid_point_kernels.h"
#include "grid/grid_point_nuclear.h"
#include "grid/grid_record.h"
#include "xc/xc_evaluate.h"
#include "grid/xc_fitted.h"
#include "grid/xc_fitted_support.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Second derivatives (a, b) and third derivatives (a, b, c) in the value
// order of the basis-value routines.
constexpr int kSecond[3][3] = {{4, 7, 8}, {7, 5, 9}, {8, 9, 6}};
// xxx yyy zzz xxy xxz xyy yyz xzz yzz xyz by the counts of x, y, z.
constexpr int third_index(int a, int b, int c) {
  // Counting how often each axis occurs makes the result independent of the order of a, b and c:
  // (0, 1, 0) and (1, 0, 0) both count to {2, 1, 0} and give 13, the xxy slot.
  const int n[3] = {(a == 0) + (b == 0) + (c == 0), (a == 1) + (b == 1) + (c == 1),
                    (a == 2) + (b == 2) + (c == 2)};
  if (n[0] == 3) return 10;
  if (n[1] == 3) return 11;
  if (n[2] == 3) return 12;
  if (n[0] == 2) return n[1] == 1 ? 13 : 14;
  if (n[1] == 2) return n[0] == 1 ? 15 : 16;
  if (n[2] == 2) return n[0] == 1 ? 17 : 18;
  return 19;
}


}  // namespace

// Adds one point's share of the derivative of w (d1 . function) for each listed atom and
// direction. The product rule gives three parts: the changed potential Y, the changed weight dw,
// and the moving functions. Here own and k are places in the atom list, not atom numbers, and
// atom_offsets needs n + 1 entries. Each function needs its values up to first derivatives, or up
// to second derivatives when gradient is set.
void grid_point_vector_nuc1_fitted(const double* d1, const double* Y, double w, const double* dw,
                                   double* out, const double* values,
                                   const int32_t* function_indices, const int32_t* atom_offsets,
                                   const int32_t* atom_list, int32_t h, int32_t K, int64_t nfit,
                                   int32_t own, int32_t n, int32_t gradient) {
  const int32_t C = gradient ? 4 : 1;
  for (int32_t k = 0; k < n; ++k)
    for (int c = 0; c < 3; ++c) {
      // The output is indexed by the molecule's atom numbers, while Y and dw follow the list: if
      // atom_list[k] is 5 and c is 2, the row is 17.
      double* row = out + (3 * int64_t{atom_list[k]} + c) * nfit;
      const double* y = Y + 8 * (3 * k + c);
      const double wd = dw[3 * k + c];
      double u[4];
      // Response and weight terms multiply the same function values, so they are merged into one
      // set of factors and applied to all K functions in one pass.
      for (int j = 0; j < C; ++j) u[j] = w * y[j] + wd * d1[j];
      for (int32_t i = 0; i < K; ++i) {
        const double* v = values + static_cast<int64_t>(i) * h;
        double s = u[0] * v[0];
        for (int j = 1; j < C; ++j) s += u[j] * v[j];
        row[function_indices[i]] += s;
      }
      // The moving functions: g_i = w d1 . (d/dc of value and gradient).
      auto moving = [&](int32_t i) {
        const double* v = values + static_cast<int64_t>(i) * h;
        // Differentiating the value along c gives slot 1 + c, and differentiating the gradient
        // gives a row of second derivatives: for c = 1, slots 7, 5 and 9.
        double g = d1[0] * v[1 + c];
        if (gradient)
          g += d1[1] * v[kSecond[c][0]] + d1[2] * v[kSecond[c][1]] + d1[3] * v[kSecond[c][2]];
        return w * g;
      };
      // The point travels with its own atom, so functions on that atom keep their distance to it
      // and drop out. Functions on the other atoms see the point move, hence the plus sign and the
      // two ranges around the own atom's functions.
      if (k == own) {
        for (int32_t i = 0; i < atom_offsets[own]; ++i) row[function_indices[i]] += moving(i);
        for (int32_t i = atom_offsets[own + 1]; i < K; ++i) row[function_indices[i]] += moving(i);
      } else {
        // Moving another atom shifts its functions under a fixed point, which is minus the
        // derivative with respect to the point. Each such term cancels the one added to the own
        // atom's row, so a translation of the whole molecule leaves no net change.
        for (int32_t i = atom_offsets[k]; i < atom_offsets[k + 1]; ++i)
          row[function_indices[i]] -= moving(i);
      }
    }
}

void grid_xc_potential_derivatives_fitted(const Molecule* mol, Basis* fit, const Grid* grid,
                                          const double* alpha, const double* beta,
                                          const double* atomic_density, double* out_alpha,
                                          double* out_beta,
                                          const FunctionalDescriptor* functional, int32_t sets,
                                          int32_t closed_shell) {
  const int32_t t = functional->functional_type > 0 ? 1 : 0;
  // One derivative beyond what the functional uses is needed: value and gradient (4) for a
  // density-only functional, second derivatives too (10) with gradients.
  const int32_t h = t ? 10 : 4;
  const int32_t natoms = mol->natom;
  const int64_t nfit = fit->nfunc, N3 = 3 * int64_t{natoms}, rows = sets * N3 * nfit;
  FittedWork work = fitted_begin_nuclear(functional, "exchange-correlation potential derivatives with fitted densities", "Ex. - Corr.  1st Derivatives", fit, grid, natoms, h);
  const int64_t outputs = closed_shell ? rows : 2 * rows;
  FittedInputs in = fitted_take_inputs(alpha, beta, atomic_density, out_alpha, sets, nfit, outputs);
  double* OA = in.extra;
  // A node with its own block keeps beta directly behind alpha; otherwise beta goes to the
  // caller's separate buffer. With a closed shell this pointer is not read or written.
  double* OB = in.own ? in.extra + rows : out_beta;
  vec_fill(OA, 0.0, rows);
  if (!closed_shell) vec_fill(OB, 0.0, rows);

  // Room for dw (3 per atom) and four arrays of 8 doubles for each of the 3 directions per atom: 3
  // + 4 * 24 = 99.
  double* block = mem_take<double>(99 * int64_t{natoms} + 1);
  double* dw = block;
  double* Da = dw + N3;
  double* Db = Da + 24 * int64_t{natoms};
  double* Y = Db + 24 * int64_t{natoms};
  double* Z = Y + 24 * int64_t{natoms};
  // The derivative order t + 1 has to agree with the stride h chosen above. Weight first
  // derivatives are requested through dw; the null pointer declines the second ones.
  fitted_nuclear_walk(mol->xyz, natoms, fit, grid, work, in.atomic, t + 1, dw, nullptr,
                      [&](double w, int32_t n, int32_t own, int32_t K) {
    for (int32_t s = 0; s < sets; ++s) {
      XcPointDensity da, db;
      grid_point_density_nuc1_fitted(&da, Da, in.alpha + s * nfit, work.values, work.index,
                                     work.offsets, h, n, t);
      if (!closed_shell)
        grid_point_density_nuc1_fitted(&db, Db, in.beta + s * nfit, work.values, work.index,
                                       work.offsets, h, n, t);
      double ex, ec, d1a[4] = {0, 0, 0, 0}, d1b[4] = {0, 0, 0, 0}, aa[10], ab[16], bb[10];
      // Order 2 supplies the second functional derivatives that turn density changes into
      // potential changes. The same-spin blocks are symmetric and hold 10 values for 4 variables,
      // the mixed block needs all 16.
      xc_evaluate(&ex, &ec, d1a, d1b, aa, ab, bb, nullptr, nullptr, nullptr, nullptr, &da,
                  closed_shell ? &da : &db, functional, 2);
      grid_apply_kernel_two_spin(Y, Z, Da, closed_shell ? Da : Db, aa, ab, bb, t, 3 * n);
      for (int e = 0; e < (t ? 4 : 1); ++e) {
        // The own atom's rows are set one component at a time, with a stride of 8 to match the
        // records. This has to precede the vector step, which reads Y and Z for every listed atom,
        // the own one included.
        grid_set_own_atom_gradient(Y + e, 8, own, n);
        grid_set_own_atom_gradient(Z + e, 8, own, n);
      }
      grid_point_vector_nuc1_fitted(d1a, Y, w, dw, OA + s * N3 * nfit, work.values, work.index,
                                    work.offsets, work.list, h, K, nfit, own, n, t);
      if (!closed_shell)
        grid_point_vector_nuc1_fitted(d1b, Z, w, dw, OB + s * N3 * nfit, work.values,
                                      work.index, work.offsets, work.list, h, K, nfit, own, n, t);
    }
  });
  // The two spins are summed separately because they need not be adjacent in memory.
  msg_transfer(OA, static_cast<int32_t>(rows), 2, 0, '+');
  if (!closed_shell) msg_transfer(OB, static_cast<int32_t>(rows), 2, 0, '+');
  mem_release(block);
  if (in.own) mem_release(in.own);
  fitted_release_work(work);
  tim_section("Ex. - Corr.  1st Derivatives", '+');
}

// Extends the first-derivative routine with second nuclear derivatives of the density and, if
// asked, of its gradient. The hessian holds records of 8 doubles in a square of 3n by 3n, of which
// just the lower triangle is written. Values must reach second derivatives, or third ones with
// gradient set.
void grid_point_density_nuc2_fitted(XcPointDensity* out, double* derivatives, double* hessian,
                                    const double* coefficients, const double* values,
                                    const int32_t* function_indices, const int32_t* atom_offsets,
                                    int32_t h, int32_t n, int32_t gradient) {
  grid_point_density_nuc1_fitted(out, derivatives, coefficients, values, function_indices,
                                 atom_offsets, h, n, gradient);
  const int64_t M = 3 * int64_t{n};
  const int E = gradient ? 4 : 1;
  for (int32_t k = 0; k < n; ++k) {
    for (int c = 0; c < 3; ++c) {
      double* row = hessian + 8 * ((3 * k + c) * M);
      // The array is reused from point to point and its row length changes with n, so the triangle
      // is cleared each time. Blocks between different atoms stay zero, since a fitted function
      // depends on the position of a single atom.
      for (int32_t j = 0; j < 3 * k + c + 1; ++j)
        for (int e = 0; e < E; ++e) row[8 * j + e] = 0.0;
    }
    for (int32_t i = atom_offsets[k]; i < atom_offsets[k + 1]; ++i) {
      const double q = coefficients[function_indices[i]];
      const double* v = values + static_cast<int64_t>(i) * h;
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d <= c; ++d) {
          // With n = 2, k = 1, c = 2 and d = 0 this is row 5, column 3 of a 6 by 6 square, so the
          // record starts at 8 * (5 * 6 + 3) = 264.
          double* r = hessian + 8 * ((3 * k + c) * M + 3 * k + d);
          // Two nuclear derivatives bring two minus signs, so the second derivative enters with a
          // plus.
          r[0] += q * v[kSecond[c][d]];
          if (gradient)
            for (int x = 0; x < 3; ++x) r[1 + x] += q * v[third_index(c, d, x)];
        }
    }
  }
}

void grid_xc_hessian_fitted(const Molecule* mol, Basis* fit, const Grid* grid,
                            const double* alpha, const double* beta,
                            const double* atomic_density, double* hessian,
                            const FunctionalDescriptor* functional, int32_t sets,
                            int32_t closed_shell) {
  const int32_t t = functional->functional_type > 0 ? 1 : 0;
  // Second nuclear derivatives need values through second order (1 + 3 + 6 = 10), and a gradient
  // functional adds the ten third derivatives.
  const int32_t h = t ? 20 : 10;
  const int32_t natoms = mol->natom;
  // Each set's result is a packed triangle: two atoms give N3 = 6 and 21 elements.
  const int64_t nfit = fit->nfunc, N3 = 3 * int64_t{natoms}, packed = N3 * (N3 + 1) / 2;
  FittedWork work = fitted_begin_nuclear(functional, "exchange-correlation second derivatives with fitted densities", "Ex. - Corr.  2nd Derivatives", fit, grid, natoms, h);
  FittedInputs in = fitted_take_inputs(alpha, beta, atomic_density, hessian, sets, nfit, sets * packed);

  const int64_t N = natoms;
  // The linear part is dw, f, Da and Db (3 + 3 + 24 + 24 = 54 per atom); the quadratic part is
  // d2w, g, Sa and Sb (9 + 9 + 72 + 72 = 162).
  double* block = mem_take<double>(54 * N + 162 * N * N + 1);
  double* dw = block;
  double* f = dw + N3;
  double* Da = f + N3;
  double* Db = Da + 24 * N;
  double* d2w = Db + 24 * N;
  double* g = d2w + 9 * N * N;
  double* Sa = g + 9 * N * N;
  double* Sb = Sa + 72 * N * N;
  fitted_nuclear_walk(mol->xyz, natoms, fit, grid, work, in.atomic, t + 2, dw, d2w,
                      [&](double w, int32_t n, int32_t own, int32_t) {
    for (int32_t s = 0; s < sets; ++s) {
      XcPointDensity da, db;
      grid_point_density_nuc2_fitted(&da, Da, Sa, in.alpha + s * nfit, work.values, work.index,
                                     work.offsets, h, n, t);
      if (!closed_shell)
        grid_point_density_nuc2_fitted(&db, Db, Sb, in.beta + s * nfit, work.values, work.index,
                                       work.offsets, h, n, t);
      double ex, ec, d1a[4] = {0, 0, 0, 0}, d1b[4] = {0, 0, 0, 0}, aa[10], ab[16], bb[10];
      xc_evaluate(&ex, &ec, d1a, d1b, aa, ab, bb, nullptr, nullptr, nullptr, nullptr, &da,
                  closed_shell ? &da : &db, functional, 2);
      // With a closed shell the alpha arrays stand in for beta as well, because Db and Sb were not
      // filled.
      grid_contract_second_order_records(f, g, Da, closed_shell ? Da : Db, Sa,
                                         closed_shell ? Sa : Sb, d1a, d1b, aa, ab, bb, 3 * n, t);
      // The own atom's entries are set after the contraction and before the blocks are added,
      // since f and g are read there for all n atoms.
      grid_set_own_atom_gradient(f, 1, own, n);
      grid_set_own_atom_hessian(g, 1, own, n);
      // The second derivative of weight times energy needs d2w with the energy, dw with f, and w
      // with g, so all of them go in together, along with the list that links places to atoms.
      grid_add_hessian_blocks_two(in.extra + s * packed, work.list, d2w, g, dw, f, w, ex + ec, n);
    }
  });
  msg_transfer(in.extra, static_cast<int32_t>(sets * packed), 2, 0, '+');
  mem_release(block);
  if (in.own) mem_release(in.own);
  fitted_release_work(work);
  tim_section("Ex. - Corr.  2nd Derivatives", '+');
}

}  // namespace kelvane
