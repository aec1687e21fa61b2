// Developer checks of the second-derivative drivers of theory DFT_N4:
// analytic Hessian blocks against central differences of the gradient
// drivers at fixed densities.
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "dft/kohn_sham/dft_n4.h"
#include "linalg/print.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

bool master() { return run_state.master != 0; }

constexpr double kStep = 1e-4;

// The shared loop: `hessian` adds the analytic block to "H_tmp", `gradient`
// adds the gradient at the current structure to "G_tmp".
void check_hessian(const std::function<void()>& hessian, const std::function<void()>& gradient) {
  Molecule* mol = nullptr;
  int32_t n3 = 0;
  if (master()) {
    mol = mol_read(0, "Molecule");
    n3 = 3 * mol->natom;
  }
  msg_transfer(&n3, 1, 1, 0, 'b');
  const int64_t packed = static_cast<int64_t>(n3) * (n3 + 1) / 2;
  std::vector<double> H(static_cast<size_t>(packed), 0.0), numeric(static_cast<size_t>(n3) * n3, 0.0),
      plus(static_cast<size_t>(n3)), minus(static_cast<size_t>(n3)), zero(static_cast<size_t>(n3), 0.0);
  if (master()) {
    rec_allocate("G_tmp", 8 * static_cast<int64_t>(n3));
    rec_allocate("H_tmp", 8 * packed);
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
    if (master()) {
      const double saved = mol->xyz[i];
      mol->xyz[i] = saved + shift;
      mol_write("Molecule", mol);
      mol->xyz[i] = saved;
      scf_write_doubles("G_tmp", 0, zero.data(), n3);
    }
    gradient();
    if (master()) scf_read_doubles("G_tmp", 0, out.data(), n3);
  };
  for (int32_t i = 0; i < n3; ++i) {
    gradient_at(i, kStep, plus);
    gradient_at(i, -kStep, minus);
    if (!master()) continue;
    mol_write("Molecule", mol);  // the saved coordinate, bit for bit
    double largest = 0;
    for (int32_t j = 0; j < n3; ++j) {
      const double v = (plus[j] - minus[j]) * 5000;
      numeric[static_cast<size_t>(i) * n3 + j] = v;
      const double a = i >= j ? H[i * (i + 1) / 2 + j] : H[j * (j + 1) / 2 + i];
      const double d = a - v;
      largest = std::fmax(largest, std::fabs(d));
      std::printf("%13.8lf", d);
    }
    std::printf("\nmax=%5.0e\n", largest);
  }
  if (master()) {
    std::printf("H:\n");
    vec_print_matrix(numeric.data(), n3, -n3, 0);
    std::fflush(stdout);
    rec_free("H_tmp");
    rec_free("G_tmp");
    mem_release(mol);
  }
}

}  // namespace

void dft_check_coulomb_hessian(const char* density, const char* molecule, const char* basis, double cutoff) {
  check_hessian([&] { dft_add_coulomb_hessian("H_tmp", density, molecule, basis, cutoff); },
                [&] { dft_add_coulomb_gradient("G_tmp", density, molecule, basis, cutoff); });
}

void dft_check_exchange_hessian(const char* alpha, const char* beta, const char* estimates, const char* molecule,
                                const char* basis, const CoulombAttenuation* attenuation, int32_t closed,
                                double scale, double cutoff) {
  check_hessian(
      [&] { dft_add_exchange_hessian("H_tmp", alpha, beta, molecule, basis, attenuation, closed, scale, cutoff); },
      [&] {
        dft_add_exchange_gradient("G_tmp", alpha, beta, estimates, molecule, basis, attenuation, closed, scale,
                                  cutoff);
      });
}

void dft_check_xc_hessian(const char* alpha, const char* beta, const char* molecule, const char* basis,
                          const char* grid, const FunctionalDescriptor& functional, int32_t closed) {
  check_hessian([&] { dft_add_xc_hessian("H_tmp", alpha, beta, molecule, basis, grid, functional, closed); },
                [&] { dft_add_xc_gradient("G_tmp", alpha, beta, molecule, basis, grid, functional, closed); });
}

}  // namespace kelvane
