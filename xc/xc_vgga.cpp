// The VGGA model potentials and their parameter gradients.
#include "xc/xc_vgga.h"

#include <cmath>
#include <cstdio>

#include "xc/functional.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr double kSlater = -1.2407009817988;  // -(6/pi)^(1/3)

// The variables of a point and their powers 0..7.
struct Powers {
  double c = 0;   // rho^(1/3)
  double s2 = 0;  // |g|^2 / (rho c)^2
  // Kinds 0 and 1 fill d, y and z, kind 2 fills z and q; the arrays a kind does not use stay 0.
  double d[kVggaMaxTerms] = {}, y[kVggaMaxTerms] = {}, z[kVggaMaxTerms] = {}, q[kVggaMaxTerms] = {};
};

// Entry 0 is written even for a count of 0, and entries from the count on keep their old values.
// With x = 0.5 and count 4 the result is 1, 0.5, 0.25, 0.125.
void powers_of(double* out, double x, int32_t count) {
  out[0] = 1;
  for (int32_t i = 1; i < count && i < kVggaMaxTerms; ++i) out[i] = out[i - 1] * x;
}

Powers powers(const VggaPointDensity* d, const double* p, const int32_t* n) {
  Powers w;
  const double rho = d->rho;
  w.c = std::cbrt(rho);
  const double g2 = d->dx * d->dx + d->dy * d->dy + d->dz * d->dz;
  const int32_t kind = n[4];
  double z = 0;
  // At most 1, and 0 where t is not positive: rho = 1, t = 1, g2 = 2 gives (1 - 0.5) / 1 = 0.5.
  if (kind == 2 || n[2] >= 2) z = d->t > 0 ? (rho * d->t - 0.25 * g2) / (rho * d->t) : 0;
  if (kind == 0 || kind == 1) {
    const double rc = rho * w.c;
    w.s2 = g2 / (rc * rc);
    powers_of(w.d, n[0] >= 2 ? w.c / (p[0] + w.c) : 0, n[0]);
    powers_of(w.y, w.s2 / (p[1] + w.s2), n[1]);
    powers_of(w.z, z, n[2]);
  } else {
    const double q = d->m > 0 ? (rho * d->m - d->l * d->l) / (rho * d->m) : 0;
    // Kind 2 takes the length of the z series from n[0], not from n[2] as the other kinds do.
    powers_of(w.z, z, n[0]);
    powers_of(w.q, q, n[1]);
  }
  return w;
}

// First parameter of the triple sum: 2 (kind 0) or N2 + 2 (kind 1).
int32_t first_coefficient(const int32_t* n) { return n[4] == 1 ? n[2] + 2 : 2; }

}  // namespace

// The sums below run to n[i] without a bound of their own, so lengths above 8 would read past the
// power arrays.
void xc_vgga_check_settings(const FunctionalDescriptor* f) {
  if (!f->vgga_flag) return;
  bool bad = f->vgga_terms > kVggaMaxParameters || f->vgga_terms < 0;
  for (int i = 0; i < 3; ++i) bad = bad || f->n[i] < 0 || f->n[i] > kVggaMaxTerms;
  if (!bad) return;
  if (run_state.master)
    std::printf(
        "\n VGGA model: n = %d, %d, %d gives %d parameters; each n must lie between 0 and %d and "
        "the parameters must fit the %d values of \"p\"\n",
        f->n[0], f->n[1], f->n[2], f->vgga_terms, kVggaMaxTerms, kVggaMaxParameters);
  // Reached on every process that finds bad settings, though only the master prints.
  run_fatal_stop();
}

void xc_vgga_potential(double* v, const VggaPointDensity* d, const double* p, const int32_t* n) {
  const int32_t kind = n[4];
  if (kind < 0 || kind > 2) return;
  if (d->rho < 1e-10) {
    *v = 0;
    return;
  }
  const Powers w = powers(d, p, n);
  if (kind == 2) {
    double sum = 0;
    for (int32_t i = 0; i < n[1]; ++i)
      for (int32_t k = 0; k < n[0]; ++k) sum += p[k + n[0] * i] * w.z[k] * w.q[i];
    *v = kSlater * w.c * sum;
    return;
  }
  if (n[2] < 1) {
    *v = 0;
    return;
  }
  const int32_t first = first_coefficient(n);
  double sum = 0;
  for (int32_t i = 0; i < n[2]; ++i)
    for (int32_t j = 0; j < n[1]; ++j)
      for (int32_t k = 0; k < n[0]; ++k)
        sum += p[first + k + n[0] * j + n[0] * n[1] * i] * w.d[k] * w.y[j] * w.z[i];
  double value = kSlater * w.c * sum;
  // This series in z stands outside the Slater factor, so its gradient below uses the bare weight
  // instead of s.
  if (kind == 1)
    for (int32_t i = 0; i < n[2]; ++i) value += p[2 + i] * w.z[i];
  *v = value;
}

void xc_vgga_parameter_gradient(double* weight, const VggaPointDensity* d, double* gradient,
                                const double* p, const int32_t* n) {
  const int32_t kind = n[4];
  if (kind < 0 || kind > 2) return;
  if (d->rho < 1e-10) {
    *weight = 0;
    return;
  }
  const Powers w = powers(d, p, n);
  const double s = *weight * kSlater * w.c;
  if (kind == 2) {
    for (int32_t i = 0; i < n[1]; ++i)
      for (int32_t k = 0; k < n[0]; ++k) gradient[k + n[0] * i] += s * w.z[k] * w.q[i];
    return;
  }
  const int32_t first = first_coefficient(n);
  double a = 0, b = 0;  // derivatives of the sum by d and by y
  for (int32_t i = 0; i < n[2]; ++i)
    for (int32_t j = 0; j < n[1]; ++j)
      for (int32_t k = 0; k < n[0]; ++k) {
        const int32_t index = first + k + n[0] * j + n[0] * n[1] * i;
        gradient[index] += s * w.d[k] * w.y[j] * w.z[i];
        // The k >= 1 guard drops the constant term, whose derivative is 0, and keeps d[k - 1]
        // inside the array.
        if (k >= 1) a += p[index] * k * w.d[k - 1] * w.y[j] * w.z[i];
        if (j >= 1) b += p[index] * j * w.y[j - 1] * w.d[k] * w.z[i];
      }
  // Since d = c / (p[0] + c), its derivative by p[0] is -d / (p[0] + c): c = p[0] = 1 gives -0.5 /
  // 2 = -0.25. The next line does the same for y and p[1].
  if (n[0] >= 2) gradient[0] -= s * a * w.d[1] / (p[0] + w.c);
  if (n[1] >= 2) gradient[1] -= w.y[1] * s * b / (w.s2 + p[1]);
  if (kind == 1)
    for (int32_t i = 0; i < n[2]; ++i) gradient[2 + i] += *weight * w.z[i];
}

}  // namespace kelvane
