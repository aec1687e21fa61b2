// Written by generated/tools/gen_kernels.py from generated/tools/quad_products_x4.terms; do not edit.
#include "generated/variant_kernels/variant_kernels.h"

#include "generated/quad_kernels/signed_fill.h"
#include "generated/cc_kernels/storage_checks.h"

#include <cassert>
#include <cstdint>

namespace kelvane {

void gk_s_quad_x4_t2t2(double* X4, const double* T, const double* U, double s, int32_t No, int32_t Nv) {
  const int64_t X4_s1 = static_cast<int64_t>(Nv);
  const int64_t X4_s2 = X4_s1 * Nv;
  const int64_t X4_s3 = X4_s2 * Nv;
  const int64_t X4_s4 = X4_s3 * Nv;
  const int64_t X4_s5 = X4_s4 * No;
  const int64_t X4_s6 = X4_s5 * No;
  const int64_t X4_s7 = X4_s6 * No;
  const int64_t T_s1 = static_cast<int64_t>(Nv);
  const int64_t T_s2 = T_s1 * Nv;
  const int64_t T_s3 = T_s2 * No;
  const int64_t U_s1 = static_cast<int64_t>(Nv);
  const int64_t U_s2 = U_s1 * Nv;
  const int64_t U_s3 = U_s2 * No;
  assert(!gk_storage_overlaps(X4, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(X4, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), U, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  #ifdef KELVANE_ENTRY_CHECKS
  assert(gk_antisymmetric_on_entry(X4, 4, No, Nv, false));
  #endif
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * b + T_s2 * i + T_s3 * j;
                  const double w = U[c + U_s1 * d + U_s2 * k + U_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * b + T_s2 * i + T_s3 * k;
                  const double w = U[c + U_s1 * d + U_s2 * j + U_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * b + T_s2 * i + T_s3 * l;
                  const double w = U[c + U_s1 * d + U_s2 * j + U_s3 * k] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * b + T_s2 * j + T_s3 * k;
                  const double w = U[c + U_s1 * d + U_s2 * i + U_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * b + T_s2 * j + T_s3 * l;
                  const double w = U[c + U_s1 * d + U_s2 * i + U_s3 * k] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * b + T_s2 * k + T_s3 * l;
                  const double w = U[c + U_s1 * d + U_s2 * i + U_s3 * j] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * c + T_s2 * i + T_s3 * j;
                  const double w = U[b + U_s1 * d + U_s2 * k + U_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * c + T_s2 * i + T_s3 * k;
                  const double w = U[b + U_s1 * d + U_s2 * j + U_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * c + T_s2 * i + T_s3 * l;
                  const double w = U[b + U_s1 * d + U_s2 * j + U_s3 * k] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * c + T_s2 * j + T_s3 * k;
                  const double w = U[b + U_s1 * d + U_s2 * i + U_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * c + T_s2 * j + T_s3 * l;
                  const double w = U[b + U_s1 * d + U_s2 * i + U_s3 * k] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * c + T_s2 * k + T_s3 * l;
                  const double w = U[b + U_s1 * d + U_s2 * i + U_s3 * j] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * d + T_s2 * i + T_s3 * j;
                  const double w = U[b + U_s1 * c + U_s2 * k + U_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * d + T_s2 * i + T_s3 * k;
                  const double w = U[b + U_s1 * c + U_s2 * j + U_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * d + T_s2 * i + T_s3 * l;
                  const double w = U[b + U_s1 * c + U_s2 * j + U_s3 * k] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * d + T_s2 * j + T_s3 * k;
                  const double w = U[b + U_s1 * c + U_s2 * i + U_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * d + T_s2 * j + T_s3 * l;
                  const double w = U[b + U_s1 * c + U_s2 * i + U_s3 * k] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T + T_s1 * d + T_s2 * k + T_s3 * l;
                  const double w = U[b + U_s1 * c + U_s2 * i + U_s3 * j] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * d + U_s2 * k + U_s3 * l;
                  const double w = T[b + T_s1 * c + T_s2 * i + T_s3 * j] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * d + U_s2 * j + U_s3 * l;
                  const double w = T[b + T_s1 * c + T_s2 * i + T_s3 * k] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * d + U_s2 * j + U_s3 * k;
                  const double w = T[b + T_s1 * c + T_s2 * i + T_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * d + U_s2 * i + U_s3 * l;
                  const double w = T[b + T_s1 * c + T_s2 * j + T_s3 * k] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * d + U_s2 * i + U_s3 * k;
                  const double w = T[b + T_s1 * c + T_s2 * j + T_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * d + U_s2 * i + U_s3 * j;
                  const double w = T[b + T_s1 * c + T_s2 * k + T_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * c + U_s2 * k + U_s3 * l;
                  const double w = T[b + T_s1 * d + T_s2 * i + T_s3 * j] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * c + U_s2 * j + U_s3 * l;
                  const double w = T[b + T_s1 * d + T_s2 * i + T_s3 * k] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * c + U_s2 * j + U_s3 * k;
                  const double w = T[b + T_s1 * d + T_s2 * i + T_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * c + U_s2 * i + U_s3 * l;
                  const double w = T[b + T_s1 * d + T_s2 * j + T_s3 * k] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * c + U_s2 * i + U_s3 * k;
                  const double w = T[b + T_s1 * d + T_s2 * j + T_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * c + U_s2 * i + U_s3 * j;
                  const double w = T[b + T_s1 * d + T_s2 * k + T_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * b + U_s2 * k + U_s3 * l;
                  const double w = T[c + T_s1 * d + T_s2 * i + T_s3 * j] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * b + U_s2 * j + U_s3 * l;
                  const double w = T[c + T_s1 * d + T_s2 * i + T_s3 * k] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * b + U_s2 * j + U_s3 * k;
                  const double w = T[c + T_s1 * d + T_s2 * i + T_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * b + U_s2 * i + U_s3 * l;
                  const double w = T[c + T_s1 * d + T_s2 * j + T_s3 * k] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * b + U_s2 * i + U_s3 * k;
                  const double w = T[c + T_s1 * d + T_s2 * j + T_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = U + U_s1 * b + U_s2 * i + U_s3 * j;
                  const double w = T[c + T_s1 * d + T_s2 * k + T_s3 * l] * s;
                  for (int64_t a = 0; a < b; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t a = 0; a < b; ++a) {
                  gk_signed_fill_r4(X4, a, b, c, d, i, j, k, l, No, Nv, X4[a + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l]);
                }
              }
            }
          }
        }
      }
    }
  }
}

void gk_s_quad_r2_t4_scaled(double* R2, const double* Y2, const double* X4, double s, int32_t No, int32_t Nv) {
  const int64_t R2_s1 = static_cast<int64_t>(Nv);
  const int64_t R2_s2 = R2_s1 * Nv;
  const int64_t R2_s3 = R2_s2 * No;
  const int64_t Y2_s1 = static_cast<int64_t>(Nv);
  const int64_t Y2_s2 = Y2_s1 * Nv;
  const int64_t Y2_s3 = Y2_s2 * No;
  const int64_t X4_s1 = static_cast<int64_t>(Nv);
  const int64_t X4_s2 = X4_s1 * Nv;
  const int64_t X4_s3 = X4_s2 * Nv;
  const int64_t X4_s4 = X4_s3 * Nv;
  const int64_t X4_s5 = X4_s4 * No;
  const int64_t X4_s6 = X4_s5 * No;
  const int64_t X4_s7 = X4_s6 * No;
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), Y2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(R2, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No), X4, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  #ifdef KELVANE_ENTRY_CHECKS
  assert(gk_antisymmetric_on_entry(R2, 2, No, Nv, true));
  #endif
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t l = 0; l < No; ++l) {
          for (int64_t k = 0; k < No; ++k) {
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t c = 0; c < Nv; ++c) {
                {
                  double* __restrict r = R2 + R2_s1 * b + R2_s2 * i + R2_s3 * j;
                  const double* __restrict p0 = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double w = 0.25 * Y2[c + Y2_s1 * d + Y2_s2 * k + Y2_s3 * l] * s;
                  for (int64_t a = 0; a < b + 1; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t j = 0; j < No; ++j) {
    for (int64_t i = 0; i < j + 1; ++i) {
      for (int64_t b = 0; b < Nv; ++b) {
        for (int64_t a = 0; a < b + 1; ++a) {
          gk_signed_fill_r2(R2, a, b, i, j, No, Nv, R2[a + R2_s1 * b + R2_s2 * i + R2_s3 * j]);
        }
      }
    }
  }
}

void gk_s_quad_x4_t1t3(double* X4, const double* T1, const double* T3, double s, int32_t No, int32_t Nv) {
  const int64_t X4_s1 = static_cast<int64_t>(Nv);
  const int64_t X4_s2 = X4_s1 * Nv;
  const int64_t X4_s3 = X4_s2 * Nv;
  const int64_t X4_s4 = X4_s3 * Nv;
  const int64_t X4_s5 = X4_s4 * No;
  const int64_t X4_s6 = X4_s5 * No;
  const int64_t X4_s7 = X4_s6 * No;
  const int64_t T1_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s2 = T3_s1 * Nv;
  const int64_t T3_s3 = T3_s2 * Nv;
  const int64_t T3_s4 = T3_s3 * No;
  const int64_t T3_s5 = T3_s4 * No;
  assert(!gk_storage_overlaps(X4, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T1, static_cast<int64_t>(Nv) * static_cast<int64_t>(No)));
  assert(!gk_storage_overlaps(X4, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No), T3, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv) * static_cast<int64_t>(No) * static_cast<int64_t>(No) * static_cast<int64_t>(No)));
  #ifdef KELVANE_ENTRY_CHECKS
  assert(gk_antisymmetric_on_entry(X4, 4, No, Nv, true));
  #endif
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < l + 1; ++k) {
        for (int64_t j = 0; j < k + 1; ++j) {
          for (int64_t i = 0; i < j + 1; ++i) {
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t c = 0; c < d + 1; ++c) {
                for (int64_t b = 0; b < c + 1; ++b) {
                  for (int64_t a = 0; a < b + 1; ++a) {
                    double acc = 0.0;
                    acc -= T1[b + T1_s1 * i] * T3[c + T3_s1 * d + T3_s2 * a + T3_s3 * j + T3_s4 * k + T3_s5 * l] * s;
                    acc += T1[c + T1_s1 * i] * T3[d + T3_s1 * a + T3_s2 * b + T3_s3 * j + T3_s4 * k + T3_s5 * l] * s;
                    acc += T1[b + T1_s1 * j] * T3[c + T3_s1 * d + T3_s2 * a + T3_s3 * k + T3_s4 * l + T3_s5 * i] * s;
                    acc -= T1[c + T1_s1 * j] * T3[d + T3_s1 * a + T3_s2 * b + T3_s3 * k + T3_s4 * l + T3_s5 * i] * s;
                    acc -= T1[b + T1_s1 * k] * T3[c + T3_s1 * d + T3_s2 * a + T3_s3 * l + T3_s4 * i + T3_s5 * j] * s;
                    acc += T1[c + T1_s1 * k] * T3[d + T3_s1 * a + T3_s2 * b + T3_s3 * l + T3_s4 * i + T3_s5 * j] * s;
                    acc += T1[b + T1_s1 * l] * T3[c + T3_s1 * d + T3_s2 * a + T3_s3 * i + T3_s4 * j + T3_s5 * k] * s;
                    acc -= T1[c + T1_s1 * l] * T3[d + T3_s1 * a + T3_s2 * b + T3_s3 * i + T3_s4 * j + T3_s5 * k] * s;
                    X4[a + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l] += acc;
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l + 1; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d + 1; ++c) {
              for (int64_t b = 0; b < c + 1; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T1 + T1_s1 * i;
                  const double w = T3[b + T3_s1 * c + T3_s2 * d + T3_s3 * j + T3_s4 * k + T3_s5 * l] * s;
                  for (int64_t a = 0; a < b + 1; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l + 1; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d + 1; ++c) {
              for (int64_t b = 0; b < c + 1; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * j + T3_s4 * k + T3_s5 * l;
                  const double w = T1[d + T1_s1 * i] * s;
                  for (int64_t a = 0; a < b + 1; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l + 1; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d + 1; ++c) {
              for (int64_t b = 0; b < c + 1; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T1 + T1_s1 * j;
                  const double w = T3[b + T3_s1 * c + T3_s2 * d + T3_s3 * k + T3_s4 * l + T3_s5 * i] * s;
                  for (int64_t a = 0; a < b + 1; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l + 1; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d + 1; ++c) {
              for (int64_t b = 0; b < c + 1; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * k + T3_s4 * l + T3_s5 * i;
                  const double w = T1[d + T1_s1 * j] * s;
                  for (int64_t a = 0; a < b + 1; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l + 1; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d + 1; ++c) {
              for (int64_t b = 0; b < c + 1; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T1 + T1_s1 * k;
                  const double w = T3[b + T3_s1 * c + T3_s2 * d + T3_s3 * l + T3_s4 * i + T3_s5 * j] * s;
                  for (int64_t a = 0; a < b + 1; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l + 1; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d + 1; ++c) {
              for (int64_t b = 0; b < c + 1; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * l + T3_s4 * i + T3_s5 * j;
                  const double w = T1[d + T1_s1 * k] * s;
                  for (int64_t a = 0; a < b + 1; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l + 1; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d + 1; ++c) {
              for (int64_t b = 0; b < c + 1; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T1 + T1_s1 * l;
                  const double w = T3[b + T3_s1 * c + T3_s2 * d + T3_s3 * i + T3_s4 * j + T3_s5 * k] * s;
                  for (int64_t a = 0; a < b + 1; ++a) {
                    r[a] -= w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l + 1; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d + 1; ++c) {
              for (int64_t b = 0; b < c + 1; ++b) {
                {
                  double* __restrict r = X4 + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k;
                  const double w = T1[d + T1_s1 * l] * s;
                  for (int64_t a = 0; a < b + 1; ++a) {
                    r[a] += w * p0[a];
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l + 1; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d + 1; ++c) {
              for (int64_t b = 0; b < c + 1; ++b) {
                for (int64_t a = 0; a < b + 1; ++a) {
                  gk_signed_fill_r4(X4, a, b, c, d, i, j, k, l, No, Nv, X4[a + X4_s1 * b + X4_s2 * c + X4_s3 * d + X4_s4 * i + X4_s5 * j + X4_s6 * k + X4_s7 * l]);
                }
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace kelvane
