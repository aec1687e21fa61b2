// Written by generated/tools/gen_kernels.py from generated/tools/cis_open_fock.terms; do not edit.
#include "generated/term_kernels/term_kernels.h"

#include "generated/term_kernels/dot_products.h"

#include <cstdint>

namespace kelvane {

void gk_r_cis_open_fock(double* Sscb, double* Svca, double* Svcb, double* Svsa, const double* Xscb, const double* Xvca, const double* Xvcb, const double* Xvsa, const double* Fcca, const double* Fccb, const double* Fsca, const double* Fssa, const double* Fssb, const double* Fvsb, const double* Fvva, const double* Fvvb, int32_t Nc, int32_t Ns, int32_t Nv) {
  const int64_t Sscb_s1 = static_cast<int64_t>(Ns);
  const int64_t Svca_s1 = static_cast<int64_t>(Nv);
  const int64_t Svcb_s1 = static_cast<int64_t>(Nv);
  const int64_t Svsa_s1 = static_cast<int64_t>(Nv);
  const int64_t Xscb_s1 = static_cast<int64_t>(Ns);
  const int64_t Xvca_s1 = static_cast<int64_t>(Nv);
  const int64_t Xvcb_s1 = static_cast<int64_t>(Nv);
  const int64_t Xvsa_s1 = static_cast<int64_t>(Nv);
  const int64_t Fcca_s1 = static_cast<int64_t>(Nc);
  const int64_t Fccb_s1 = static_cast<int64_t>(Nc);
  const int64_t Fsca_s1 = static_cast<int64_t>(Ns);
  const int64_t Fssa_s1 = static_cast<int64_t>(Ns);
  const int64_t Fssb_s1 = static_cast<int64_t>(Ns);
  const int64_t Fvsb_s1 = static_cast<int64_t>(Nv);
  const int64_t Fvva_s1 = static_cast<int64_t>(Nv);
  const int64_t Fvvb_s1 = static_cast<int64_t>(Nv);
  {
    for (int64_t i = 0; i < Nc; ++i) {
      for (int64_t t = 0; t < Ns; ++t) {
        double acc = 0.0;
        acc += gk_dot(Xvcb + Xvcb_s1 * i, Fvsb + Fvsb_s1 * t, static_cast<int64_t>(Nv));
        Sscb[t + Sscb_s1 * i] += acc;
      }
    }
  }
  for (int64_t i = 0; i < Nc; ++i) {
    for (int64_t k = 0; k < Nc; ++k) {
      {
        double* __restrict r = Sscb + Sscb_s1 * i;
        const double* __restrict p0 = Xscb + Xscb_s1 * k;
        const double w = Fccb[i + Fccb_s1 * k];
        for (int64_t t = 0; t < Ns; ++t) {
          r[t] -= w * p0[t];
        }
      }
    }
  }
  for (int64_t i = 0; i < Nc; ++i) {
    for (int64_t u = 0; u < Ns; ++u) {
      {
        double* __restrict r = Sscb + Sscb_s1 * i;
        const double* __restrict p0 = Fssb + Fssb_s1 * u;
        const double w = Xscb[u + Xscb_s1 * i];
        for (int64_t t = 0; t < Ns; ++t) {
          r[t] += w * p0[t];
        }
      }
    }
  }
  for (int64_t i = 0; i < Nc; ++i) {
    for (int64_t k = 0; k < Nc; ++k) {
      {
        double* __restrict r = Svca + Svca_s1 * i;
        const double* __restrict p0 = Xvca + Xvca_s1 * k;
        const double w = Fcca[i + Fcca_s1 * k];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < Nc; ++i) {
    for (int64_t b = 0; b < Nv; ++b) {
      {
        double* __restrict r = Svca + Svca_s1 * i;
        const double* __restrict p0 = Fvva + Fvva_s1 * b;
        const double w = Xvca[b + Xvca_s1 * i];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < Nc; ++i) {
    for (int64_t t = 0; t < Ns; ++t) {
      {
        double* __restrict r = Svca + Svca_s1 * i;
        const double* __restrict p0 = Xvsa + Xvsa_s1 * t;
        const double w = Fsca[t + Fsca_s1 * i];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < Nc; ++i) {
    for (int64_t k = 0; k < Nc; ++k) {
      {
        double* __restrict r = Svcb + Svcb_s1 * i;
        const double* __restrict p0 = Xvcb + Xvcb_s1 * k;
        const double w = Fccb[i + Fccb_s1 * k];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < Nc; ++i) {
    for (int64_t b = 0; b < Nv; ++b) {
      {
        double* __restrict r = Svcb + Svcb_s1 * i;
        const double* __restrict p0 = Fvvb + Fvvb_s1 * b;
        const double w = Xvcb[b + Xvcb_s1 * i];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t i = 0; i < Nc; ++i) {
    for (int64_t t = 0; t < Ns; ++t) {
      {
        double* __restrict r = Svcb + Svcb_s1 * i;
        const double* __restrict p0 = Fvsb + Fvsb_s1 * t;
        const double w = Xscb[t + Xscb_s1 * i];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t t = 0; t < Ns; ++t) {
    for (int64_t u = 0; u < Ns; ++u) {
      {
        double* __restrict r = Svsa + Svsa_s1 * t;
        const double* __restrict p0 = Xvsa + Xvsa_s1 * u;
        const double w = Fssa[t + Fssa_s1 * u];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
  for (int64_t t = 0; t < Ns; ++t) {
    for (int64_t b = 0; b < Nv; ++b) {
      {
        double* __restrict r = Svsa + Svsa_s1 * t;
        const double* __restrict p0 = Fvva + Fvva_s1 * b;
        const double w = Xvsa[b + Xvsa_s1 * t];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] += w * p0[a];
        }
      }
    }
  }
  for (int64_t t = 0; t < Ns; ++t) {
    for (int64_t i = 0; i < Nc; ++i) {
      {
        double* __restrict r = Svsa + Svsa_s1 * t;
        const double* __restrict p0 = Xvca + Xvca_s1 * i;
        const double w = Fsca[t + Fsca_s1 * i];
        for (int64_t a = 0; a < Nv; ++a) {
          r[a] -= w * p0[a];
        }
      }
    }
  }
}

}  // namespace kelvane
