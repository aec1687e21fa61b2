// The exchange and correlation kernels, written once over jets: exchange
// of one spin in (r, sigma), local correlation in (r_a, r_b), PBE
// correlation in (r_a, r_b, sigma of the total gradient) and LYP in
// (r_a, r_b, sigma_aa, sigma_ab, sigma_bb). r are regularised spin
// densities, sigma products of weighted gradients. Used by xc_evaluate.
#pragma once

#include <cmath>
#include <type_traits>

#include "xc/xc_forms_jet.h"

namespace kelvane::xc {

// f(a) from record(x), the value and derivatives of f at a's value x (lane
// by lane for jets over lanes).
template <class J, class R>
inline J compose_record(const J& a, R&& record) {
  using T = typename J::Value;
  if constexpr (std::is_same_v<T, double>) {
    const auto d = record(a.value());
    return compose(a, d.data());
  } else {
    T d[4];
    for (int l = 0; l < 4; ++l) {
      const auto r = record(a.value()[l]);
      for (int k = 0; k < 4; ++k) d[k][l] = r[k];
    }
    return compose(a, d);
  }
}

// Lambdas of the lane forms' one-variable forms are inlined wherever they
// are called (no vector crosses a call, and the lanes keep their width).
#define KELVANE_JET_LAMBDA __attribute__((always_inline))

// f(a) for a one-variable form f, through the record of f at a's value
// (over lanes with their own functions, f over a one-variable jet of lanes).
template <class J, class F>
inline J apply(const J& a, F&& f) {
  if constexpr (!std::is_same_v<typename J::Value, double>) {
    if (lanes_own_functions()) {
      using One = Jet<1, J::order, Lanes>;
      const One j = f(One::variable(0, a.value()));
      const double factorial[4] = {1, 1, 2, 6};
      Lanes d[4] = {};
      for (int k = 0; k <= J::order; ++k) d[k] = j.c[k] * factorial[k];
      return compose(a, d);
    }
  }
  return compose_record(a, [&f](double x) { return record_at<J::order>(x, f); });
}

// ---------------------------------------------------------------- exchange

template <class J>
inline J r43(const J& r) {
  return r * cbrt(r);
}

// The series of x asinh x in w = x^2: the coefficients c_n of w^(n+1),
// c_n = (-1)^n (2n)! / (4^n (n!)^2 (2n+1)), with the factors of its first
// three w derivatives: (n + 1) c_n, (n + 1) n c_n, (n + 1) n (n - 1) c_n.
struct AsinhSeries {
  double c[4][24];
  constexpr AsinhSeries() : c{} {
    double v = 1;
    for (int n = 0; n < 24; ++n) {
      c[0][n] = v;
      c[1][n] = (n + 1) * v;
      c[2][n] = (n + 1) * n * v;
      c[3][n] = (n + 1) * n * (n - 1) * v;
      v *= -(2.0 * n + 1) * (2.0 * n + 1) / (2.0 * (n + 1) * (2.0 * n + 3));
    }
  }
};
inline constexpr AsinhSeries kAsinhSeries{};

// d[0..K] of x asinh x by the series to w^Terms, for one value or lanes.
template <int K, int Terms, class V>
KELVANE_JET_INLINE void asinh_series(V* d, V w) {
  const auto& c = kAsinhSeries.c;
  V wn = broadcast(1.0, V{}), wn1 = broadcast(0.0, V{}), wn2 = wn1;  // w^n, w^(n-1), w^(n-2)
#pragma GCC unroll 24
  for (int n = 0; n < Terms; ++n) {
    d[0] += c[0][n] * wn * w;
    if (K >= 1) d[1] += c[1][n] * wn;
    if (K >= 2) d[2] += c[2][n] * wn1;
    if (K >= 3) d[3] += c[3][n] * wn2;
    wn2 = wn1;
    wn1 = wn;
    wn *= w;
  }
}

// d[0..K] of x asinh x by the closed form, s = sqrt(w), q = sqrt(1 + w),
// a = asinh s.
template <int K, class V>
KELVANE_JET_INLINE void asinh_closed(V* d, V w, V s, V q, V a) {
  d[0] = s * a;
  if (K >= 1) d[1] = a / (2.0 * s) + 1.0 / (2.0 * q);
  if (K >= 2) d[2] = 1.0 / (4.0 * q * w) - a / (4.0 * s * w) - 1.0 / (4.0 * q * q * q);
  if (K >= 3)
    d[3] = -(3.0 * w + 2.0) / (8.0 * q * q * q * w * w) - 1.0 / (8.0 * w * w * q) + 3.0 * a / (8.0 * s * w * w) +
           3.0 / (8.0 * q * q * q * q * q);
}

// x asinh x as a function of w = x^2, with its w derivatives: the series for
// small w, the closed form (asinh s = ln(s + sqrt(1 + s^2))) above.
template <int K>
inline std::array<double, 4> asinh_product(double w) {
  std::array<double, 4> d{};
  if (w < 0.0625) {
    asinh_series<K, 24>(d.data(), w);
    return d;
  }
  const double s = std::sqrt(w), q = std::sqrt(1 + w);
  asinh_closed<K>(d.data(), w, s, q, std::log(s + q));
  return d;
}

// asinh_product over lanes with their own functions, d[0..K]: the series
// to w^16 where w < 0.0625 (truncation below 1e-19 relative), the closed
// form elsewhere.
template <int K>
inline void asinh_product_lanes(Lanes* d, Lanes w) {
  const LaneMask small = w < 0.0625;
  Lanes series[4] = {}, closed[4] = {};
  if (any_lane(small)) asinh_series<K, 16>(series, w);
  if (!all_lanes(small)) {
    const Lanes s = lanewise([](double x) { return std::sqrt(x); }, w);
    const Lanes q = lanewise([](double x) { return std::sqrt(x); }, 1.0 + w);
    asinh_closed<K>(closed, w, s, q, lane_log(s + q));
  }
  for (int k = 0; k <= K; ++k) d[k] = small ? series[k] : closed[k];
}

// x asinh x of the jet x2 = x^2.
template <class J>
inline J asinh_product_of(const J& x2) {
  if constexpr (!std::is_same_v<typename J::Value, double>) {
    if (lanes_own_functions()) {
      Lanes d[4] = {};
      asinh_product_lanes<J::order>(d, x2.value());
      return compose(x2, d);
    }
  }
  return compose_record(x2, [](double w) { return asinh_product<J::order>(w); });
}

template <class J>
inline J exchange_slater(const J& r) {
  using T = typename J::Value;
  const T v = r.value();
  const T c = elementary([](double x) { return std::cbrt(x); }, OwnCbrt{}, v);
  const T d[4] = {-kCx * v * c, -1.2407009817988 * c, -0.41356699393293334 * c / v,
                  0.27571132928862224 * c / (v * v)};
  return compose(r, d);
}

template <class J>
inline J exchange_pbe(const J& r, const J& sigma) {
  const auto low = r.value() < 1e-15;
  if (all_lanes(low)) return J(0.0);
  const J q = r43(r);
  const J s2 = 0.01645530784602056 * sigma / (q * q);
  return select(low, J(0.0), -kCx * q * (1.804 - 0.804 / (1 + 0.27302857309019535 * s2)));
}

template <class J>
inline J exchange_mpbe(const J& r, const J& sigma) {
  if (r.value() < 1e-10) return J(0.0);
  const J q = r43(r);
  const J y = 0.157 * 0.01645530784602056 * sigma / (q * q);
  const J h = y / (1 + y);
  return -kCx * q * (1 + 1.3981845399013828 * h - 0.6085439571585054 * h * h);
}

// The Becke forms: -r^(4/3) (Cx + beta x^2 / (1 + c x asinh x) + extra),
// x^2 = sigma / r^(8/3).
template <class J>
inline J becke_x2(const J& r, const J& sigma, J* q) {
  *q = r43(r);
  return sigma / (*q * *q);
}

template <class J>
inline J exchange_b88(const J& r, const J& sigma, const double* p) {
  const auto low = r.value() < 1e-10;
  if (all_lanes(low)) return J(0.0);
  const double beta = p[0] != 0 ? p[0] : 0.0042, gamma = p[1] != 0 ? p[1] : 0.0042;
  J q;
  const J x2 = becke_x2(r, sigma, &q);
  const J h = asinh_product_of(x2);
  return select(low, J(0.0), -q * (kCx + beta * x2 / (1 + 6 * gamma * h)));
}

template <class J>
inline J exchange_b88_pbe(const J& r, const J& sigma, const double* p) {
  if (r.value() < 1e-10) return J(0.0);
  const double beta = p[0] != 0 ? p[0] : 0.000741;
  const double a = p[1] != 0 ? p[1] : 0.00449276922095889;
  const double c = 0.003361232459613792 - beta;
  J q;
  const J x2 = becke_x2(r, sigma, &q);
  const J h = compose(x2, asinh_product<J::order>(x2.value()).data());
  return -q * (kCx + beta * x2 / (1 + 6 * beta * h) + c * x2 / (1 + a * x2));
}

template <class J>
inline J exchange_b88_half(const J& r, const J& sigma, const double* p) {
  if (r.value() < 1e-10) return J(0.0);
  const double beta = p[0] != 0 ? p[0] : 0.0042;
  J q;
  const J x2 = becke_x2(r, sigma, &q);
  const J h = compose(x2, asinh_product<J::order>(x2.value()).data());
  return -q * (kCx + beta * x2 / (1 + 3 * beta * h));
}

template <class J>
inline J exchange_optx(const J& r, const J& sigma) {
  if (r.value() < 1e-10) return J(0.0);
  J q;
  const J x2 = becke_x2(r, sigma, &q);
  const J u = 0.006 * x2 / (1 + 0.006 * x2);
  return -q * (0.9784571170284422 + 1.43169 * u * u);
}

// PBE enhancement factor with kappa = p[0] (PBE mu).
template <class J>
inline J pbe_enhancement(double kappa, const J& r, const J& sigma) {
  const J q = r43(r);
  const J s2 = 0.01645530784602056 * sigma / (q * q);
  return (1 + kappa) - kappa / (1 + (0.2195149727645171 / kappa) * s2);
}

template <class J>
inline J lda_spin(const J& r, double length) {
  if (length > 0)
    return apply(r, [length](const auto& x) { return lda_exchange_attenuated(x, length); });
  return exchange_slater(r);
}

template <class J>
inline J exchange_scaled_pbe(const J& r, const J& sigma, const double* p, double length) {
  if (r.value() < 1e-10) return J(0.0);
  return lda_spin(r, length) * pbe_enhancement(p[0], r, sigma);
}

template <class J>
inline J exchange_attenuated_slater(const J& r, double length) {
  return apply(r, [length](const auto& x) { return lda_exchange_attenuated(x, length); });
}

// Short-range exchange from the model exchange hole (enhancement G(s^2, b)).
template <class J>
inline J exchange_hole_attenuated(const J& r, const J& sigma, double length) {
  if (r.value() < 1e-10) return J(0.0);
  constexpr double mu = 0.2195149727645171, kappa = 0.804, D = 1.224632142008579;
  const J c = cbrt(r);
  const J q43 = r * c;
  const J b = (1 / (length * kKf)) / c;
  if (!std::isfinite(b.value())) return J(0.0);
  const J s2 = 0.016455307846020558 * sigma / (q43 * q43);
  const double qq = 1.772453850905516 * std::sqrt(D);
  const double g0 = (0.14814814814814814 - 45 * D * D * mu) /
                    (0.4 - (6.666666666666667 - (45 - 32 * qq) * D) * D);
  const double u = 1.1666666666666667 - (11.25 - 8 * qq) * D;
  const double v = (4.5 - 4 * qq) * D - 0.3333333333333333;
  const J l = -mu * s2 / (1 + (mu / kappa) * s2);
  const J m = exp(-g0 * s2);
  const J one_m = 1 - m;
  const J A = u * one_m + 11.25 * D * l;
  const J C = v * one_m - 4.5 * D * l;
  const J w = pow(D + b * b, -0.5);
  const J bw = b * w;
  const J w2 = w * w;
  const J H = (0.4444444444444444 / D) * (1 - bw);
  const J Jt = H - 0.2222222222222222 * bw * w2;
  const J Kt = 2 * Jt - (D / 9) * 3 * bw * w2 * w2;
  const J F = apply(b, [](const auto& x) { return attenuation_factor(x); });
  const J G = C * Kt - m * F - 0.5 * one_m * H + A * Jt;
  return kCx * q43 * G;
}

// ---------------------------------------------------------------- correlation

constexpr Pw92Parameters kPw92P{0.031090690869654894, 0.2137, 7.5957, 3.5876, 1.6382, 0.49294};
constexpr Pw92Parameters kPw92F{0.015545345434827447, 0.20548, 14.1189, 6.1977, 3.3662, 0.62517};
constexpr Pw92Parameters kPw92S{0.01688686394038963, 0.11125, 10.357, 3.6231, 0.88026, 0.49671};
constexpr VwnParameters kVwnP{0.031090690869654894, 13.072, 42.7198, -0.409286};
constexpr VwnParameters kVwnF{0.015545345434827447, 20.1231, 101.578, -0.743294};
constexpr VwnParameters kVwn5P{0.031090690869654894, 3.72744, 12.9352, -0.10498};
constexpr VwnParameters kVwn5F{0.015545345434827447, 7.06042, 18.0578, -0.325};
constexpr VwnParameters kVwn5S{0.01688686394038963, 1.13107, 13.0045, -0.0047584};
constexpr double kCf = 1.923661050931536;  // 1 / (2^(4/3) - 2)

template <class J>
inline J pw92_g_of(const J& rs, const Pw92Parameters& p) {
  return apply(rs, [&p](const auto& x) KELVANE_JET_LAMBDA { return pw92_g(x, p); });
}
template <class J>
inline J vwn_of(const J& rs, const VwnParameters& p) {
  return apply(rs, [&p](const auto& x) KELVANE_JET_LAMBDA { return vwn_form(x, p); });
}

template <class J>
inline J local_epsilon_polarised(const J& rs, const J& zeta, int form);

// Correlation energy per particle: form 0 PW92, 1 VWN (RPA), other VWN5.
template <class J>
inline J local_epsilon(const J& rs, const J& zeta, int form) {
  // Unpolarised points to first order: D, D', zeta^4 and its derivative
  // vanish, so only the paramagnetic form is left (over lanes of both
  // kinds, each lane as it would go alone).
  const auto unpolarised = zeta.value() == 0;
  if (J::order <= 1 && any_lane(unpolarised)) {
    const J plain = form == 0 ? pw92_g_of(rs, kPw92P) : vwn_of(rs, form == 1 ? kVwnP : kVwn5P);
    if (all_lanes(unpolarised)) return plain;
    return select(unpolarised, plain, local_epsilon_polarised(rs, zeta, form));
  }
  return local_epsilon_polarised(rs, zeta, form);
}

template <class J>
inline J local_epsilon_polarised(const J& rs, const J& zeta, int form) {
  const J d = apply(zeta, [](const auto& x) KELVANE_JET_LAMBDA { return spin_interpolation(x); });
  if (form == 1) {
    const J vp = vwn_of(rs, kVwnP);
    return vp + kCf * (vwn_of(rs, kVwnF) - vp) * d;
  }
  const J z2 = zeta * zeta;
  const J z4 = z2 * z2;
  if (form == 0) {
    const J gp = pw92_g_of(rs, kPw92P);
    return gp - 1.125 * pw92_g_of(rs, kPw92S) * d * (1 - z4) +
           kCf * (pw92_g_of(rs, kPw92F) - gp) * d * z4;
  }
  const J vp = vwn_of(rs, kVwn5P);
  return vp - 1.125 * vwn_of(rs, kVwn5S) * d * (1 - z4) + kCf * (vwn_of(rs, kVwn5F) - vp) * d * z4;
}

template <class J>
inline J wigner_seitz(const J& rho) {
  return 0.6203504908994 / cbrt(rho);
}

template <class J>
inline J correlation_local(const J& ra, const J& rb, int form) {
  const J rho = ra + rb;
  const J zeta = (ra - rb) / rho;
  return rho * local_epsilon(wigner_seitz(rho), zeta, form);
}

// PBE correlation in (r_a, r_b, sigma): rho (eps + weight H).
template <class J>
inline J correlation_pbe(const J& ra, const J& rb, const J& sigma, double weight) {
  constexpr double gamma = 0.031090690869654894, beta_gamma = 2.1461263399673647;
  const J rho = ra + rb;
  const J zeta = (ra - rb) / rho;
  const J rs = wigner_seitz(rho);
  const J eps = local_epsilon(rs, zeta, 0);
  const J phi = apply(zeta, [](const auto& x) KELVANE_JET_LAMBDA { return spin_phi(x); });
  const J gphi3 = gamma * phi * phi * phi;
  const J y = eps / gphi3;
  J A(-beta_gamma);
  const auto moderate = y.value() < 40;
  if (any_lane(moderate)) A = select(moderate, beta_gamma / (exp(-y) - 1.0), A);
  const J rs2 = rs * rs;
  const J rs7 = rs2 * rs2 * rs2 * rs;
  const J t2 = 1.795131681691643 * rs7 * sigma / (phi * phi);
  const J at2 = A * t2;
  const J H = gphi3 * log(1 + beta_gamma * t2 * (1 + at2) / (1 + at2 + at2 * at2));
  return rho * (eps + weight * H);
}

// LYP, linear in F = |ga|^2, L = ga.gb and B = |gb|^2: the energy
// E0 + a_F F + a_B B + a_L L with coefficients of (r_a, r_b) alone, written
// into `coef` as [E0, a_F, a_B, a_L]; without gradient terms when `local`
// is set. Returns false (nothing written) below the density threshold;
// over lanes, the mask of the lanes above it (the others hold anything).
template <class J>
inline auto correlation_lyp(J coef[4], const J& ra, const J& rb, bool local) {
  const auto low = either(ra.value() < 1e-10, rb.value() < 1e-10);
  if (all_lanes(low)) return negate(low);
  constexpr double a4 = 0.19672, ab = 0.006491760000000001, c = 0.2533, d = 0.349;
  constexpr double kf = 36.46239897876477;
  const J rho = ra + rb;
  const J r13 = pow(rho, 1.0 / 3);
  J abw(0.0);
  const auto decays = c / r13.value() < 40;
  if (any_lane(decays)) {
    const J rho3 = rho * rho * rho;
    abw = select(decays, ab * exp(-c / r13) / (rho3 * r13 * (r13 + d)), abw);
  }
  const J rarb = ra * rb;
  const J ra83 = ra * ra * pow(ra, 2.0 / 3), rb83 = rb * rb * pow(rb, 2.0 / 3);
  coef[0] = -a4 * rarb / (r13 * r13 * (r13 + d)) - kf * abw * rarb * (ra83 + rb83);
  if (local) return negate(low);
  const J delta = c / r13 + d / (r13 + d);
  const J m = (1 - 3 * delta);
  const J cf = rb * (ra * ((11 - delta) * ra / rho + m) / 9 - rb);
  const J cb = ra * (rb * ((11 - delta) * rb / rho + m) / 9 - ra);
  coef[1] = -abw * cf;
  coef[2] = -abw * cb;
  coef[3] = -abw * ((47.0 / 9 - 7 * delta / 9) * rarb - (4.0 / 3) * rho * rho);
  return negate(low);
}

}  // namespace kelvane::xc
