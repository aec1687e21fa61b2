// Written by generated/tools/gen_kernels.py from generated/tools/quad_r4_t3.terms; do not edit.
#include "generated/quad_kernels/quad_kernels.h"

#include "generated/term_kernels/dot_products.h"
#include "generated/quad_kernels/signed_fill.h"

#include <cstdint>

namespace kelvane {

void gk_s_quad_r4_t3(double* R4, const double* T3, const double* Fvo, const double* Rvooo, const double* Rvvvo, int32_t No, int32_t Nv) {
  const int64_t R4_s1 = static_cast<int64_t>(Nv);
  const int64_t R4_s2 = R4_s1 * Nv;
  const int64_t R4_s3 = R4_s2 * Nv;
  const int64_t R4_s4 = R4_s3 * Nv;
  const int64_t R4_s5 = R4_s4 * No;
  const int64_t R4_s6 = R4_s5 * No;
  const int64_t R4_s7 = R4_s6 * No;
  const int64_t T3_s1 = static_cast<int64_t>(Nv);
  const int64_t T3_s2 = T3_s1 * Nv;
  const int64_t T3_s3 = T3_s2 * Nv;
  const int64_t T3_s4 = T3_s3 * No;
  const int64_t T3_s5 = T3_s4 * No;
  const int64_t Fvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvooo_s2 = Rvooo_s1 * No;
  const int64_t Rvooo_s3 = Rvooo_s2 * No;
  const int64_t Rvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvo_s2 = Rvvvo_s1 * Nv;
  const int64_t Rvvvo_s3 = Rvvvo_s2 * Nv;
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                {
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = Fvo + Fvo_s1 * i;
                  const double w = T3[b + T3_s1 * c + T3_s2 * d + T3_s3 * j + T3_s4 * k + T3_s5 * l];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = Fvo + Fvo_s1 * j;
                  const double w = T3[b + T3_s1 * c + T3_s2 * d + T3_s3 * i + T3_s4 * k + T3_s5 * l];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = Fvo + Fvo_s1 * k;
                  const double w = T3[b + T3_s1 * c + T3_s2 * d + T3_s3 * i + T3_s4 * j + T3_s5 * l];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = Fvo + Fvo_s1 * l;
                  const double w = T3[b + T3_s1 * c + T3_s2 * d + T3_s3 * i + T3_s4 * j + T3_s5 * k];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T3 + T3_s1 * c + T3_s2 * d + T3_s3 * j + T3_s4 * k + T3_s5 * l;
                  const double w = Fvo[b + Fvo_s1 * i];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T3 + T3_s1 * c + T3_s2 * d + T3_s3 * i + T3_s4 * k + T3_s5 * l;
                  const double w = Fvo[b + Fvo_s1 * j];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T3 + T3_s1 * c + T3_s2 * d + T3_s3 * i + T3_s4 * j + T3_s5 * l;
                  const double w = Fvo[b + Fvo_s1 * k];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T3 + T3_s1 * c + T3_s2 * d + T3_s3 * i + T3_s4 * j + T3_s5 * k;
                  const double w = Fvo[b + Fvo_s1 * l];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * d + T3_s3 * j + T3_s4 * k + T3_s5 * l;
                  const double w = Fvo[c + Fvo_s1 * i];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * d + T3_s3 * i + T3_s4 * k + T3_s5 * l;
                  const double w = Fvo[c + Fvo_s1 * j];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * d + T3_s3 * i + T3_s4 * j + T3_s5 * l;
                  const double w = Fvo[c + Fvo_s1 * k];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * d + T3_s3 * i + T3_s4 * j + T3_s5 * k;
                  const double w = Fvo[c + Fvo_s1 * l];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * j + T3_s4 * k + T3_s5 * l;
                  const double w = Fvo[d + Fvo_s1 * i];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * k + T3_s5 * l;
                  const double w = Fvo[d + Fvo_s1 * j];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * l;
                  const double w = Fvo[d + Fvo_s1 * k];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k;
                  const double w = Fvo[d + Fvo_s1 * l];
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
  {
    for (int64_t l = 0; l < No; ++l) {
      for (int64_t k = 0; k < l; ++k) {
        for (int64_t j = 0; j < k; ++j) {
          for (int64_t i = 0; i < j; ++i) {
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t c = 0; c < d; ++c) {
                for (int64_t b = 0; b < c; ++b) {
                  for (int64_t a = 0; a < b; ++a) {
                    double acc = 0.0;
                    acc -= gk_dot_strided(T3 + T3_s1 * a + T3_s2 * b + T3_s3 * j + T3_s4 * k + T3_s5 * l, 1, Rvvvo + c + Rvvvo_s1 * d + Rvvvo_s3 * i, Rvvvo_s2, Nv);
                    acc += gk_dot_strided(T3 + T3_s1 * a + T3_s2 * b + T3_s3 * i + T3_s4 * k + T3_s5 * l, 1, Rvvvo + c + Rvvvo_s1 * d + Rvvvo_s3 * j, Rvvvo_s2, Nv);
                    acc -= gk_dot_strided(T3 + T3_s1 * a + T3_s2 * b + T3_s3 * i + T3_s4 * j + T3_s5 * l, 1, Rvvvo + c + Rvvvo_s1 * d + Rvvvo_s3 * k, Rvvvo_s2, Nv);
                    acc += gk_dot_strided(T3 + T3_s1 * a + T3_s2 * b + T3_s3 * i + T3_s4 * j + T3_s5 * k, 1, Rvvvo + c + Rvvvo_s1 * d + Rvvvo_s3 * l, Rvvvo_s2, Nv);
                    acc += gk_dot_strided(T3 + T3_s1 * a + T3_s2 * c + T3_s3 * j + T3_s4 * k + T3_s5 * l, 1, Rvvvo + b + Rvvvo_s1 * d + Rvvvo_s3 * i, Rvvvo_s2, Nv);
                    acc -= gk_dot_strided(T3 + T3_s1 * a + T3_s2 * c + T3_s3 * i + T3_s4 * k + T3_s5 * l, 1, Rvvvo + b + Rvvvo_s1 * d + Rvvvo_s3 * j, Rvvvo_s2, Nv);
                    acc += gk_dot_strided(T3 + T3_s1 * a + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * l, 1, Rvvvo + b + Rvvvo_s1 * d + Rvvvo_s3 * k, Rvvvo_s2, Nv);
                    acc -= gk_dot_strided(T3 + T3_s1 * a + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k, 1, Rvvvo + b + Rvvvo_s1 * d + Rvvvo_s3 * l, Rvvvo_s2, Nv);
                    acc -= gk_dot_strided(T3 + T3_s1 * a + T3_s2 * d + T3_s3 * j + T3_s4 * k + T3_s5 * l, 1, Rvvvo + b + Rvvvo_s1 * c + Rvvvo_s3 * i, Rvvvo_s2, Nv);
                    acc += gk_dot_strided(T3 + T3_s1 * a + T3_s2 * d + T3_s3 * i + T3_s4 * k + T3_s5 * l, 1, Rvvvo + b + Rvvvo_s1 * c + Rvvvo_s3 * j, Rvvvo_s2, Nv);
                    acc -= gk_dot_strided(T3 + T3_s1 * a + T3_s2 * d + T3_s3 * i + T3_s4 * j + T3_s5 * l, 1, Rvvvo + b + Rvvvo_s1 * c + Rvvvo_s3 * k, Rvvvo_s2, Nv);
                    acc += gk_dot_strided(T3 + T3_s1 * a + T3_s2 * d + T3_s3 * i + T3_s4 * j + T3_s5 * k, 1, Rvvvo + b + Rvvvo_s1 * c + Rvvvo_s3 * l, Rvvvo_s2, Nv);
                    R4[a + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l] += acc;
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
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvvvo + Rvvvo_s1 * d + Rvvvo_s2 * e + Rvvvo_s3 * i;
                    const double w = T3[e + T3_s1 * b + T3_s2 * c + T3_s3 * j + T3_s4 * k + T3_s5 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvvvo + Rvvvo_s1 * d + Rvvvo_s2 * e + Rvvvo_s3 * j;
                    const double w = T3[e + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * k + T3_s5 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvvvo + Rvvvo_s1 * d + Rvvvo_s2 * e + Rvvvo_s3 * k;
                    const double w = T3[e + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvvvo + Rvvvo_s1 * d + Rvvvo_s2 * e + Rvvvo_s3 * l;
                    const double w = T3[e + T3_s1 * b + T3_s2 * c + T3_s3 * i + T3_s4 * j + T3_s5 * k];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * e + Rvvvo_s3 * i;
                    const double w = T3[e + T3_s1 * b + T3_s2 * d + T3_s3 * j + T3_s4 * k + T3_s5 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * e + Rvvvo_s3 * j;
                    const double w = T3[e + T3_s1 * b + T3_s2 * d + T3_s3 * i + T3_s4 * k + T3_s5 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * e + Rvvvo_s3 * k;
                    const double w = T3[e + T3_s1 * b + T3_s2 * d + T3_s3 * i + T3_s4 * j + T3_s5 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvvvo + Rvvvo_s1 * c + Rvvvo_s2 * e + Rvvvo_s3 * l;
                    const double w = T3[e + T3_s1 * b + T3_s2 * d + T3_s3 * i + T3_s4 * j + T3_s5 * k];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvvvo + Rvvvo_s1 * b + Rvvvo_s2 * e + Rvvvo_s3 * i;
                    const double w = T3[e + T3_s1 * c + T3_s2 * d + T3_s3 * j + T3_s4 * k + T3_s5 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvvvo + Rvvvo_s1 * b + Rvvvo_s2 * e + Rvvvo_s3 * j;
                    const double w = T3[e + T3_s1 * c + T3_s2 * d + T3_s3 * i + T3_s4 * k + T3_s5 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvvvo + Rvvvo_s1 * b + Rvvvo_s2 * e + Rvvvo_s3 * k;
                    const double w = T3[e + T3_s1 * c + T3_s2 * d + T3_s3 * i + T3_s4 * j + T3_s5 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t e = 0; e < Nv; ++e) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvvvo + Rvvvo_s1 * b + Rvvvo_s2 * e + Rvvvo_s3 * l;
                    const double w = T3[e + T3_s1 * c + T3_s2 * d + T3_s3 * i + T3_s4 * j + T3_s5 * k];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvooo + Rvooo_s1 * m + Rvooo_s2 * k + Rvooo_s3 * l;
                    const double w = T3[b + T3_s1 * c + T3_s2 * d + T3_s3 * m + T3_s4 * i + T3_s5 * j];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvooo + Rvooo_s1 * m + Rvooo_s2 * j + Rvooo_s3 * l;
                    const double w = T3[b + T3_s1 * c + T3_s2 * d + T3_s3 * m + T3_s4 * i + T3_s5 * k];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvooo + Rvooo_s1 * m + Rvooo_s2 * j + Rvooo_s3 * k;
                    const double w = T3[b + T3_s1 * c + T3_s2 * d + T3_s3 * m + T3_s4 * i + T3_s5 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvooo + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * l;
                    const double w = T3[b + T3_s1 * c + T3_s2 * d + T3_s3 * m + T3_s4 * j + T3_s5 * k];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvooo + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * k;
                    const double w = T3[b + T3_s1 * c + T3_s2 * d + T3_s3 * m + T3_s4 * j + T3_s5 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = Rvooo + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * j;
                    const double w = T3[b + T3_s1 * c + T3_s2 * d + T3_s3 * m + T3_s4 * k + T3_s5 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * c + T3_s2 * d + T3_s3 * m + T3_s4 * i + T3_s5 * j;
                    const double w = Rvooo[b + Rvooo_s1 * m + Rvooo_s2 * k + Rvooo_s3 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * c + T3_s2 * d + T3_s3 * m + T3_s4 * i + T3_s5 * k;
                    const double w = Rvooo[b + Rvooo_s1 * m + Rvooo_s2 * j + Rvooo_s3 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * c + T3_s2 * d + T3_s3 * m + T3_s4 * i + T3_s5 * l;
                    const double w = Rvooo[b + Rvooo_s1 * m + Rvooo_s2 * j + Rvooo_s3 * k];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * c + T3_s2 * d + T3_s3 * m + T3_s4 * j + T3_s5 * k;
                    const double w = Rvooo[b + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * c + T3_s2 * d + T3_s3 * m + T3_s4 * j + T3_s5 * l;
                    const double w = Rvooo[b + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * k];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * c + T3_s2 * d + T3_s3 * m + T3_s4 * k + T3_s5 * l;
                    const double w = Rvooo[b + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * j];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * d + T3_s3 * m + T3_s4 * i + T3_s5 * j;
                    const double w = Rvooo[c + Rvooo_s1 * m + Rvooo_s2 * k + Rvooo_s3 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * d + T3_s3 * m + T3_s4 * i + T3_s5 * k;
                    const double w = Rvooo[c + Rvooo_s1 * m + Rvooo_s2 * j + Rvooo_s3 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * d + T3_s3 * m + T3_s4 * i + T3_s5 * l;
                    const double w = Rvooo[c + Rvooo_s1 * m + Rvooo_s2 * j + Rvooo_s3 * k];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * d + T3_s3 * m + T3_s4 * j + T3_s5 * k;
                    const double w = Rvooo[c + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * d + T3_s3 * m + T3_s4 * j + T3_s5 * l;
                    const double w = Rvooo[c + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * k];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * d + T3_s3 * m + T3_s4 * k + T3_s5 * l;
                    const double w = Rvooo[c + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * j];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * m + T3_s4 * i + T3_s5 * j;
                    const double w = Rvooo[d + Rvooo_s1 * m + Rvooo_s2 * k + Rvooo_s3 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * m + T3_s4 * i + T3_s5 * k;
                    const double w = Rvooo[d + Rvooo_s1 * m + Rvooo_s2 * j + Rvooo_s3 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * m + T3_s4 * i + T3_s5 * l;
                    const double w = Rvooo[d + Rvooo_s1 * m + Rvooo_s2 * j + Rvooo_s3 * k];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * m + T3_s4 * j + T3_s5 * k;
                    const double w = Rvooo[d + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * l];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * m + T3_s4 * j + T3_s5 * l;
                    const double w = Rvooo[d + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * k];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t m = 0; m < No; ++m) {
                  {
                    double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                    const double* __restrict p0 = T3 + T3_s1 * b + T3_s2 * c + T3_s3 * m + T3_s4 * k + T3_s5 * l;
                    const double w = Rvooo[d + Rvooo_s1 * m + Rvooo_s2 * i + Rvooo_s3 * j];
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
  }
  for (int64_t l = 0; l < No; ++l) {
    for (int64_t k = 0; k < l; ++k) {
      for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < j; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d; ++c) {
              for (int64_t b = 0; b < c; ++b) {
                for (int64_t a = 0; a < b; ++a) {
                  gk_signed_fill_r4(R4, a, b, c, d, i, j, k, l, No, Nv, R4[a + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l]);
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
