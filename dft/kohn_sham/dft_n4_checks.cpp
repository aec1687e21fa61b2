// Developer checks of the second-derivative drivers of theory DFT_N4:
// analytic Hessian blocks against central differences of the gradient
// drivers at fixed densities.
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "grid/grid_record.h"
#include "dft/kohn_sham/dft_n4.h"
#include "dft/kohn_sham/dft_n4_c6.h"
#include "dft/kohn_sham/xc_records.h"
#include "integrals/drivers/one_electron_records.h"
#include "integrals/fock/one_electron_gradient.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Compares analytic derivatives with central differences and prints the deviations; nothing is
// returned, so the printed output is the result. Two shared loops carry much of the work:
// check_hessian sets a Hessian against differences of a gradient, check_matrices sets derivative
// matrices against differences of plain ones, and the exported functions feed them lambdas that
// call the drivers. The C6 potential, gradient and response checks run loops of their own. Data
// pass through named scratch records that the master creates, zeroes and frees. The driver calls
// themselves run on every node, so a master-only branch must not enclose one.
bool master() { return run_state.master != 0; }

// The master reads the record and the count is then broadcast from node 0, so that callers size
// their arrays alike everywhere. Every node has to make this call.
int32_t atoms_of(const char* molecule) {
  int32_t n = 0;
  if (master()) {
    Molecule* mol = mol_read(0, molecule);
    n = mol->natom;
    mem_release(mol);
  }
  msg_transfer(&n, 1, 1, 0, 'b');
  return n;
}

// Displacement of the central differences. The loops below divide by twice this step through the
// literals 5000 = 1 / (2 * 1e-4) and 2e-4, so a new step needs those changed with it.
constexpr double kStep = 1e-4;

// The master's structure of record "Molecule" and 3N on every node: one
// coordinate moved and the structure written, then the saved structure
// written back (bit for bit).
struct Displacements {
  // Held by the master for the lifetime of the object and null elsewhere, which is what the
  // destructor tests.
  Molecule* mol = nullptr;
  int32_t n3 = 0;
  Displacements() {
    if (master()) {
      mol = mol_read(0, "Molecule");
      n3 = 3 * mol->natom;
    }
    // Without this broadcast the other nodes would keep n3 = 0, skip the displacement loops and
    // not join the master's driver calls.
    msg_transfer(&n3, 1, 1, 0, 'b');
  }
  ~Displacements() {
    if (mol != nullptr) mem_release(mol);
  }
  // A copy would release the same molecule a second time.
  Displacements(const Displacements&) = delete;
  Displacements& operator=(const Displacements&) = delete;
  // Shifts coordinate i (0 to 3N - 1) of the saved structure, since the value in memory is put
  // back right after the write. Two moves in a row therefore do not add up: +h followed by -h
  // leaves the record at x - h, not at x. The record name is fixed, so a driver sees the shift
  // only if it reads the structure from "Molecule".
  void move(int64_t i, double shift) {
    if (!master()) return;
    const double saved = mol->xyz[i];
    mol->xyz[i] = saved + shift;
    mol_write("Molecule", mol);
    mol->xyz[i] = saved;
  }
  // A following move would overwrite the record in any case; it is after the last coordinate that
  // the caller's structure depends on this.
  void restore() {
    if (master()) mol_write("Molecule", mol);
  }
};

// The shared loop: `hessian` adds the analytic block to "H_tmp", `gradient`
// adds the gradient at the current structure to "G_tmp".
void check_hessian(const std::function<void()>& hessian, const std::function<void()>& gradient) {
  // The analytic block arrives as a packed lower triangle. The numeric one is built row by row,
  // row i being the change of the whole gradient with coordinate i. Each printed row is analytic
  // minus numeric, followed by the largest magnitude in it.
  Displacements moves;
  const int32_t n3 = moves.n3;
  const int64_t packed = static_cast<int64_t>(n3) * (n3 + 1) / 2;
  std::vector<double> H(static_cast<size_t>(packed), 0.0), numeric(static_cast<size_t>(n3) * n3, 0.0),
      plus(static_cast<size_t>(n3)), minus(static_cast<size_t>(n3)), zero(static_cast<size_t>(n3), 0.0);
  if (master()) {
    rec_allocate("G_tmp", 8 * static_cast<int64_t>(n3));
    rec_allocate("H_tmp", 8 * packed);
    // The Hessian driver adds to what the record holds, so it has to start from zeros.
    scf_write_doubles("H_tmp", 0, H.data(), packed);
  }
  hessian();
  if (master()) {
    scf_read_doubles("H_tmp", 0, H.data(), packed);
    std::printf("H:\n");
    vec_print_matrix(H.data(), n3, 0, 0);
    std::printf("d:\n");
  }
  auto gradient_at = [&](int32_t i, double shift, std::vector<double>& out) {
    moves.move(i, shift);
    // The gradient driver adds as well; without this reset the minus side would still contain the
    // plus side.
    if (master()) scf_write_doubles("G_tmp", 0, zero.data(), n3);
    gradient();
    if (master()) scf_read_doubles("G_tmp", 0, out.data(), n3);
  };
  for (int32_t i = 0; i < n3; ++i) {
    gradient_at(i, kStep, plus);
    gradient_at(i, -kStep, minus);
    moves.restore();
    // The other nodes leave here and not earlier, because they take part in both gradient calls
    // but hold no results to compare.
    if (!master()) continue;
    double largest = 0;
    for (int32_t j = 0; j < n3; ++j) {
      // Example: gradient components 0.50012 and 0.49988 differ by 0.00024, which times 5000 gives
      // 1.2.
      const double v = (plus[j] - minus[j]) * 5000;
      numeric[static_cast<size_t>(i) * n3 + j] = v;
      // H keeps i >= j, so the indices are swapped above the diagonal: (3,1) and (1,3) both read
      // element 3 * 4 / 2 + 1 = 7. The numeric matrix is not symmetrized, so its two halves are
      // compared separately.
      const double a = i >= j ? H[i * (i + 1) / 2 + j] : H[j * (j + 1) / 2 + i];
      const double d = a - v;
      largest = std::fmax(largest, std::fabs(d));
      std::printf("%13.8lf", d);
    }
    std::printf("\nmax=%5.0e\n", largest);
  }
  if (master()) {
    std::printf("H:\n");
    // The negative dimension goes with the full n3 by n3 array; the packed triangle above is
    // printed with a positive one.
    vec_print_matrix(numeric.data(), n3, -n3, 0);
    std::fflush(stdout);
    rec_free("H_tmp");
    rec_free("G_tmp");
  }
}

// One scratch record: name and size in doubles.
struct Scratch {
  const char* name;
  int64_t size;
};

// Master: creates the records (zeros), in order.
void create_zeroed(const std::vector<Scratch>& records) {
  if (!master()) return;
  for (const Scratch& r : records) {
    rec_allocate(r.name, 8 * r.size);
    std::vector<double> zero(static_cast<size_t>(r.size), 0.0);
    scf_write_doubles(r.name, 0, zero.data(), r.size);
  }
}

void free_newest_first(const std::vector<Scratch>& records) {
  if (!master()) return;
  // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and an
  // empty list ends at once.
  for (size_t k = records.size(); k-- > 0;) rec_free(records[k].name);
}

// The shared loop of the matrix checks: `analytic` adds the 3N derivative
// matrices to the (zeroed) `derivative` records, whose first `spins` are
// compared; `evaluate` writes the plain matrices at the current structure
// to the first `spins` `plain` records. Numerical derivative =
// (plus - minus) 5000 scale. label 'H' prints "H(%d):", 'F' "Fa(%d):" (and
// "Fb(%d):" for two spins).
void check_matrices(char label, int32_t n, int32_t spins, double scale, const std::vector<Scratch>& derivative,
                    const std::vector<Scratch>& plain, const std::function<void()>& analytic,
                    const std::function<void()>& evaluate) {
  Displacements moves;
  const int32_t n3 = moves.n3;
  // A is ordered by spin, then coordinate, then packed element. With n = 2 and two atoms, np = 3
  // and all = 18, so spin 1, coordinate 2, element 1 sits at 18 + 6 + 1 = 25.
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2, all = n3 * np;
  std::vector<double> A(static_cast<size_t>(spins * all), 0.0), plus(static_cast<size_t>(spins * np)),
      minus(static_cast<size_t>(spins * np)), diff(static_cast<size_t>(spins * np));
  // Lists may be longer than `spins`: the further records exist because the drivers are given
  // their names, and they are not compared.
  create_zeroed(derivative);
  analytic();
  if (master())
    for (int32_t s = 0; s < spins; ++s) scf_read_doubles(derivative[s].name, 0, A.data() + s * all, all);
  // A has the compared contents by now, so the large 3N-fold records can go before the plain ones
  // are made.
  free_newest_first(derivative);
  // Zeroed once here and not between structures: `evaluate` has to overwrite its matrices or clear
  // them itself.
  create_zeroed(plain);
  auto matrices_at = [&](int32_t i, double shift, std::vector<double>& out) {
    moves.move(i, shift);
    evaluate();
    if (master())
      for (int32_t s = 0; s < spins; ++s) scf_read_doubles(plain[s].name, 0, out.data() + s * np, np);
  };
  for (int32_t i = 0; i < n3; ++i) {
    matrices_at(i, kStep, plus);
    matrices_at(i, -kStep, minus);
    moves.restore();
    if (!master()) continue;
    double largest = 0;
    for (int64_t k = 0; k < spins * np; ++k) {
      // plus and minus hold the spins back to back; quotient and remainder recover the spin and
      // the packed element.
      const int64_t s = k / np, e = k % np;
      // The factor `scale` multiplies the numeric side alone, for an analytic driver that applies
      // it itself while `evaluate` builds with 1.
      diff[k] = A[s * all + i * np + e] - (plus[k] - minus[k]) * 5000 * scale;
      largest = std::fmax(largest, std::fabs(diff[k]));
    }
    if (label == 'H') {
      std::printf("H(%d):\n", i + 1);
      vec_print_matrix(A.data() + i * np, n, 0, 0);
    } else {
      for (int32_t s = 0; s < spins; ++s) {
        std::printf("F%c(%d):\n", s == 0 ? 'a' : 'b', i + 1);
        vec_print_matrix(A.data() + s * all + i * np, n, 0, 0);
      }
    }
    std::printf("max=%5.0e\n", largest);
    for (int32_t s = 0; s < spins; ++s) vec_print_matrix(diff.data() + s * np, n, 0, 0);
  }
  if (master()) std::fflush(stdout);
  free_newest_first(plain);
}

// Broadcast like the atom count, because the result enters the record sizes that every node
// computes.
int32_t grid_points_of(const char* grid) {
  int32_t n = 0;
  if (master()) {
    Grid* g = grid_read(0, grid);
    n = g->npoints[0];
    mem_release(g);
  }
  msg_transfer(&n, 1, 1, 0, 'b');
  return n;
}

}  // namespace

// The drivers deliver S next to H, so both need records; with one spin just the H pair, listed
// first, is compared.
void dft_check_core_hamiltonian_derivatives(const char* molecule, const char* basis, const char* ecp, int32_t n,
                                            double cutoff) {
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2, n3 = 3 * static_cast<int64_t>(atoms_of(molecule));
  check_matrices(
      'H', n, 1, 1.0, {{"Hx_tmp", n3 * np}, {"Sx_tmp", n3 * np}}, {{"H_tmp", np}, {"S_tmp", np}},
      [&] { jk_one_electron_derivative_matrices(molecule, basis, ecp, "Sx_tmp", "Hx_tmp", 0, 0, cutoff); },
      [&] {
        double e = 0;
        intd_stv_records(molecule, ecp, basis, "S_tmp", "H_tmp", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &e, nullptr, nullptr, 0, cutoff);
      });
}

// The build driver overwrites H_tmp, so its lambda needs no clearing between structures. The
// density record stays the same through the moves, which leaves the derivative of the integrals
// alone.
void dft_check_coulomb_fock_derivatives(const char* density, const char* molecule, const char* basis, int32_t n,
                                        double cutoff) {
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2, n3 = 3 * static_cast<int64_t>(atoms_of(molecule));
  check_matrices(
      'H', n, 1, 1.0, {{"Hx_tmp", n3 * np}}, {{"H_tmp", np}},
      [&] { dft_add_coulomb_fock_derivatives("Hx_tmp", density, molecule, basis, cutoff); },
      [&] { dft_build_coulomb_matrices("H_tmp", density, molecule, basis, 1, cutoff); });
}

// `estimates` must be filled beforehand: the build is called with estimate = 0 and takes the
// record as it stands at the displaced structures too. A closed shell compares the alpha matrices
// alone.
void dft_check_exchange_fock_derivatives(const char* alpha, const char* beta, const char* estimates,
                                         const char* molecule, const char* basis,
                                         const CoulombAttenuation* attenuation, int32_t closed, int32_t n,
                                         double scale, double cutoff) {
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2, n3 = 3 * static_cast<int64_t>(atoms_of(molecule));
  check_matrices(
      'F', n, closed ? 1 : 2, scale, {{"Fax_tmp", n3 * np}, {"Fbx_tmp", n3 * np}}, {{"Fa_tmp", np}, {"Fb_tmp", np}},
      [&] {
        dft_add_exchange_fock_derivatives("Fax_tmp", "Fbx_tmp", alpha, beta, estimates, molecule, basis, attenuation,
                                          closed, scale, cutoff);
      },
      [&] {
        // Scale 1 and accumulate 0: the factor enters through check_matrices, and each call
        // replaces the previous matrices. With scale = 0.2 the difference is multiplied by 5000 *
        // 0.2 = 1000.
        dft_build_exchange_matrices("Fa_tmp", "Fb_tmp", alpha, beta, estimates, molecule, basis, attenuation, 0, 1,
                                    closed, 0, 1.0, cutoff);
      });
}

// wg_tmp stands third among the plain records, past the one or two that are compared, and has one
// double more than the point count.
void dft_check_xc_fock_derivatives(const char* alpha, const char* beta, const char* molecule, const char* basis,
                                   const char* grid, const FunctionalDescriptor& functional, int32_t closed,
                                   int32_t n) {
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2, n3 = 3 * static_cast<int64_t>(atoms_of(molecule));
  const int64_t points = grid_points_of(grid) + 1;
  check_matrices(
      'F', n, closed ? 1 : 2, 1.0, {{"Fax_tmp", n3 * np}, {"Fbx_tmp", n3 * np}},
      {{"Fa_tmp", np}, {"Fb_tmp", np}, {"wg_tmp", points}},
      [&] { dft_add_xc_fock_derivatives("Fax_tmp", "Fbx_tmp", alpha, beta, molecule, basis, grid, functional, closed); },
      [&] {
        // Weights expanded afresh at every structure.
        double ex = 0, ec = 0;
        dft_xc_matrices_energy_records("Fa_tmp", "Fb_tmp", alpha, beta, molecule, basis, grid, "wg_tmp", functional,
                                       &ex, &ec, closed, 0, 1);
      });
}

// Both drivers get the same density records, so the gradient is differentiated at fixed density
// matrices and orbital response does not enter.
void dft_check_c6_hessian(const char* da, const char* db, const char* molecule, const char* basis, const char* grid,
                          const FunctionalDescriptor& f, int32_t closed) {
  check_hessian([&] { dft_add_c6_hessian("H_tmp", da, db, molecule, basis, grid, f, closed); },
                [&] { dft_add_c6_gradient("G_tmp", da, db, molecule, basis, grid, f, closed); });
}

void dft_check_c6_fock_derivatives(const char* da, const char* db, const char* molecule, const char* basis,
                                   const char* grid, const FunctionalDescriptor& f, int32_t closed, int32_t n) {
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2, n3 = 3 * static_cast<int64_t>(atoms_of(molecule));
  check_matrices(
      'F', n, closed ? 1 : 2, 1.0, {{"Fax_tmp", n3 * np}, {"Fbx_tmp", n3 * np}}, {{"Fa_tmp", np}, {"Fb_tmp", np}},
      [&] { dft_add_c6_fock_derivatives("Fax_tmp", "Fbx_tmp", da, db, molecule, basis, grid, f, closed); },
      [&] {
        // The term driver is given no matrix names and adds to Fa_tmp and Fb_tmp, so they are
        // cleared before each evaluation.
        if (master()) {
          std::vector<double> zero(static_cast<size_t>(np), 0.0);
          scf_write_doubles("Fa_tmp", 0, zero.data(), np);
          scf_write_doubles("Fb_tmp", 0, zero.data(), np);
        }
        double e6 = 0;
        dft_add_c6_term_tmp(da, db, molecule, basis, grid, nullptr, f, &e6, closed);
      });
}

// Both lambdas pass the same cutoff, so that the comparison does not mix two screening thresholds.
void dft_check_coulomb_hessian(const char* density, const char* molecule, const char* basis, double cutoff) {
  check_hessian([&] { dft_add_coulomb_hessian("H_tmp", density, molecule, basis, cutoff); },
                [&] { dft_add_coulomb_gradient("G_tmp", density, molecule, basis, cutoff); });
}

// Unlike the matrix check, both drivers here take `scale`, so the numeric side needs no factor of
// its own.
void dft_check_exchange_hessian(const char* alpha, const char* beta, const char* estimates, const char* molecule,
                                const char* basis, const CoulombAttenuation* attenuation, int32_t closed,
                                double scale, double cutoff) {
  check_hessian(
      [&] { dft_add_exchange_hessian("H_tmp", alpha, beta, estimates, molecule, basis, attenuation, closed, scale,
                                       cutoff); },
      [&] {
        dft_add_exchange_gradient("G_tmp", alpha, beta, estimates, molecule, basis, attenuation, closed, scale,
                                  cutoff);
      });
}

// The moves change the molecule record and not the grid record; both drivers read the same named
// grid.
void dft_check_xc_hessian(const char* alpha, const char* beta, const char* molecule, const char* basis,
                          const char* grid, const FunctionalDescriptor& functional, int32_t closed) {
  check_hessian([&] { dft_add_xc_hessian("H_tmp", alpha, beta, molecule, basis, grid, functional, closed); },
                [&] { dft_add_xc_gradient("G_tmp", alpha, beta, molecule, basis, grid, functional, closed); });
}

namespace {

// Nodes other than the master get zeros of the right length: the vector can be copied and indexed
// everywhere, but its values count on the master alone.
std::vector<double> read_record(const char* name, int64_t count) {
  std::vector<double> v(static_cast<size_t>(count), 0.0);
  if (master()) scf_read_doubles(name, 0, v.data(), count);
  return v;
}

void write_record(const char* name, const std::vector<double>& v) {
  if (master()) scf_write_doubles(name, 0, v.data(), static_cast<int64_t>(v.size()));
}

}  // namespace

// Differentiates the energy by each packed density element and compares with the matrix the driver
// adds to Fa_tmp. Working on copies leaves record `da` untouched. The cost is two energy
// evaluations per element: n = 10 has 55 elements and takes 110.
void dft_check_c6_potential(const char* da, const char* molecule, const char* basis, const char* grid,
                            const char* weights, const FunctionalDescriptor& f, int32_t n) {
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2;
  const std::vector<Scratch> records = {{"Da_tmp", np}, {"Db_tmp", np}, {"Fa_tmp", np}, {"Fb_tmp", np}};
  create_zeroed(records);
  std::vector<double> D = read_record(da, np);
  write_record("Da_tmp", D);
  write_record("Db_tmp", D);
  double e6 = 0;
  dft_add_c6_term_tmp("Da_tmp", "Db_tmp", molecule, basis, grid, weights, f, &e6, 1);
  // Taken before the loop, whose energy calls work on the same Fa_tmp.
  const std::vector<double> P = read_record("Fa_tmp", np);
  if (master()) {
    std::printf("F:\n");
    vec_print_matrix(P.data(), n, 0, 0);
  }
  // Each packed element moved (the off-diagonal ones stand for two
  // elements, hence half the step); E6 depends on 2 Da.
  for (int32_t r = 0; r < n; ++r)
    for (int32_t c = 0; c <= r; ++c) {
      const int64_t k = static_cast<int64_t>(r) * (r + 1) / 2 + c;
      const double d = r == c ? 1e-4 : 5e-5;
      double e[2];
      for (int side = 0; side < 2; ++side) {
        // Starting from D for either side keeps the rounding of one shift out of the next.
        std::vector<double> moved = D;
        if (master()) moved[k] += side == 0 ? d : -d;
        write_record("Da_tmp", moved);
        dft_add_c6_term_tmp("Da_tmp", "Db_tmp", molecule, basis, grid, weights, f, &e[side], 1);
      }
      if (!master()) continue;
      // Near D the energy changes by F times the change of 2 Da. A diagonal element gives 2 * F *
      // 2e-4, an off-diagonal one 2 * 2 * F * 1e-4, both 4e-4 F; dividing by 2e-4 and halving
      // returns F.
      const double q = (e[0] - e[1]) / 2e-4 * 0.5;
      std::printf("F(%2d,%2d) = %13.10lf (%13.10lf)\n", c + 1, r + 1, q, P[k] - q);
    }
  write_record("Da_tmp", D);
  if (master()) std::fflush(stdout);
  free_newest_first(records);
}

// Fa_tmp and Fb_tmp carry no result here; the energy driver needs them for its matrices, while the
// check uses the energies.
void dft_check_c6_gradient(const char* da, const char* db, const char* molecule, const char* basis, const char* grid,
                           const FunctionalDescriptor& f, int32_t closed, int32_t n) {
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2, n3 = 3 * static_cast<int64_t>(atoms_of(molecule));
  const std::vector<Scratch> records = {{"Fa_tmp", np}, {"Fb_tmp", np}, {"Ex_tmp", n3}};
  create_zeroed(records);
  dft_add_c6_gradient("Ex_tmp", da, db, molecule, basis, grid, f, closed);
  const std::vector<double> g = read_record("Ex_tmp", n3);
  Displacements moves;
  if (master()) {
    std::printf("Ex:\n");
    for (int c = 0; c < 3; ++c) {
      // One row per Cartesian component and one column per atom: the second row takes g[1], g[4],
      // g[7].
      for (int64_t a = c; a < n3; a += 3) std::printf("%15.10lf", g[a]);
      std::printf("\n");
    }
  }
  for (int64_t i = 0; i < n3; ++i) {
    double e[2];
    for (int side = 0; side < 2; ++side) {
      moves.move(i, side == 0 ? kStep : -kStep);
      dft_add_c6_term_tmp(da, db, molecule, basis, grid, nullptr, f, &e[side], closed);
    }
    moves.restore();
    if (!master()) continue;
    // The divisor is twice kStep; the number printed in parentheses is analytic minus numeric.
    const double q = (e[0] - e[1]) / 2e-4;
    std::printf("Ex(%2d) = %15.12lf (%15.12lf)\n", static_cast<int>(i + 1), q, g[i] - q);
  }
  if (master()) std::fflush(stdout);
  free_newest_first(records);
}

// Compares the response matrices of m trial densities with the change of Fa_tmp as the density
// moves along each of them. This is the closed-shell case: alpha and beta records get the same
// contents, and the differences move Da_tmp alone.
void dft_check_c6_response(const char* da, const char* dax, const char* molecule, const char* basis, const char* grid,
                           const char* weights, const FunctionalDescriptor& f, int32_t n, int32_t m) {
  // A negative m counts as none. The trial records get one extra double, so with mm = 0 their size
  // is 1 and not 0.
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2, mm = m > 0 ? m : 0;
  const std::vector<Scratch> records = {{"Da_tmp", np},       {"Db_tmp", np},       {"Fa_tmp", np},
                                        {"Fb_tmp", np},       {"Dax_tmp", mm * np + 1}, {"Dbx_tmp", mm * np + 1},
                                        {"Fax_tmp", mm * np + 1}, {"Fbx_tmp", mm * np + 1}};
  create_zeroed(records);
  const std::vector<double> D = read_record(da, np), T = read_record(dax, mm * np);
  write_record("Da_tmp", D);
  write_record("Db_tmp", D);
  if (master() && mm > 0) {
    scf_write_doubles("Dax_tmp", 0, T.data(), mm * np);
    scf_write_doubles("Dbx_tmp", 0, T.data(), mm * np);
  }
  dft_add_c6_response("Fax_tmp", "Fbx_tmp", "Dax_tmp", "Dbx_tmp", "Da_tmp", "Db_tmp", molecule, basis, grid, weights, f,
                      m, 1);
  const std::vector<double> A = read_record("Fax_tmp", mm * np);
  if (master())
    for (int64_t t = 0; t < mm; ++t) {
      std::printf("F1(%d):\n", static_cast<int>(t + 1));
      vec_print_matrix(A.data() + t * np, n, 0, 0);
    }
  std::vector<double> side_matrix[2];
  for (int64_t t = 0; t < mm; ++t) {
    for (int side = 0; side < 2; ++side) {
      std::vector<double> moved = D, zero(static_cast<size_t>(np), 0.0);
      // The step follows the whole trial matrix t, so the difference times 5000 is the derivative
      // of the matrix in that direction, which is what a linear response delivers.
      if (master()) vec_axpy(moved.data(), T.data() + t * np, side == 0 ? 1e-4 : -1e-4, np);
      write_record("Da_tmp", moved);
      // Clears what the previous side left, since the term driver adds.
      write_record("Fa_tmp", zero);
      double e6 = 0;
      dft_add_c6_term_tmp("Da_tmp", "Db_tmp", molecule, basis, grid, weights, f, &e6, 1);
      side_matrix[side] = read_record("Fa_tmp", np);
    }
    if (!master()) continue;
    std::vector<double> diff(static_cast<size_t>(np));
    double largest = 0;
    for (int64_t k = 0; k < np; ++k) {
      // Response t begins at t * np: with np = 6, element 2 of t = 1 is A[8].
      diff[k] = A[t * np + k] - (side_matrix[0][k] - side_matrix[1][k]) * 5000;
      largest = std::fmax(largest, std::fabs(diff[k]));
    }
    std::printf("F1(%d): max=%5.0e\n", static_cast<int>(t + 1), largest);
    vec_print_matrix(diff.data(), n, 0, 0);
  }
  if (master()) std::fflush(stdout);
  free_newest_first(records);
}

}  // namespace kelvane
