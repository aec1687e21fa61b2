// Written by generated/tools/gen_kernels.py from generated/tools/quad_r4_t2.terms; do not edit.
#include "generated/quad_kernels/quad_kernels.h"

#include "generated/quad_kernels/signed_fill.h"

#include <cstdint>

namespace kelvane {

void gk_s_quad_r4_t2(double* R4, const double* T2, const double* Rvvoo, int32_t No, int32_t Nv) {
  const int64_t R4_s1 = static_cast<int64_t>(Nv);
  const int64_t R4_s2 = R4_s1 * Nv;
  const int64_t R4_s3 = R4_s2 * Nv;
  const int64_t R4_s4 = R4_s3 * Nv;
  const int64_t R4_s5 = R4_s4 * No;
  const int64_t R4_s6 = R4_s5 * No;
  const int64_t R4_s7 = R4_s6 * No;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Rvvoo_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvoo_s2 = Rvvoo_s1 * Nv;
  const int64_t Rvvoo_s3 = Rvvoo_s2 * No;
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
                    acc += Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * i + Rvvoo_s3 * j] * T2[b + T2_s1 * d + T2_s2 * k + T2_s3 * l];
                    acc += Rvvoo[b + Rvvoo_s1 * d + Rvvoo_s2 * i + Rvvoo_s3 * j] * T2[c + T2_s1 * a + T2_s2 * k + T2_s3 * l];
                    acc += Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * k + Rvvoo_s3 * i] * T2[b + T2_s1 * d + T2_s2 * j + T2_s3 * l];
                    acc += Rvvoo[b + Rvvoo_s1 * d + Rvvoo_s2 * k + Rvvoo_s3 * i] * T2[c + T2_s1 * a + T2_s2 * j + T2_s3 * l];
                    acc += Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * j + Rvvoo_s3 * k] * T2[b + T2_s1 * d + T2_s2 * i + T2_s3 * l];
                    acc += Rvvoo[b + Rvvoo_s1 * d + Rvvoo_s2 * j + Rvvoo_s3 * k] * T2[c + T2_s1 * a + T2_s2 * i + T2_s3 * l];
                    acc += Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * i + Rvvoo_s3 * l] * T2[b + T2_s1 * d + T2_s2 * j + T2_s3 * k];
                    acc += Rvvoo[b + Rvvoo_s1 * d + Rvvoo_s2 * i + Rvvoo_s3 * l] * T2[c + T2_s1 * a + T2_s2 * j + T2_s3 * k];
                    acc += Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * j + Rvvoo_s3 * l] * T2[b + T2_s1 * d + T2_s2 * k + T2_s3 * i];
                    acc += Rvvoo[b + Rvvoo_s1 * d + Rvvoo_s2 * j + Rvvoo_s3 * l] * T2[c + T2_s1 * a + T2_s2 * k + T2_s3 * i];
                    acc += Rvvoo[c + Rvvoo_s1 * a + Rvvoo_s2 * k + Rvvoo_s3 * l] * T2[b + T2_s1 * d + T2_s2 * i + T2_s3 * j];
                    acc += Rvvoo[b + Rvvoo_s1 * d + Rvvoo_s2 * k + Rvvoo_s3 * l] * T2[c + T2_s1 * a + T2_s2 * i + T2_s3 * j];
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
    for (int64_t k = 0; k < l + 1; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < j + 1; ++i) {
          for (int64_t d = 0; d < Nv; ++d) {
            for (int64_t c = 0; c < d + 1; ++c) {
              for (int64_t b = 0; b < c + 1; ++b) {
                {
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * i + Rvvoo_s3 * j;
                  const double w = T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * l];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T2 + T2_s1 * d + T2_s2 * k + T2_s3 * l;
                  const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * i + Rvvoo_s3 * j];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * i + Rvvoo_s3 * j;
                  const double w = T2[b + T2_s1 * c + T2_s2 * k + T2_s3 * l];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * k + T2_s3 * l;
                  const double w = Rvvoo[c + Rvvoo_s1 * d + Rvvoo_s2 * i + Rvvoo_s3 * j];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * k + Rvvoo_s3 * i;
                  const double w = T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * l];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T2 + T2_s1 * d + T2_s2 * j + T2_s3 * l;
                  const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * k + Rvvoo_s3 * i];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * k + Rvvoo_s3 * i;
                  const double w = T2[b + T2_s1 * c + T2_s2 * j + T2_s3 * l];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * j + T2_s3 * l;
                  const double w = Rvvoo[c + Rvvoo_s1 * d + Rvvoo_s2 * k + Rvvoo_s3 * i];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * j + Rvvoo_s3 * k;
                  const double w = T2[c + T2_s1 * d + T2_s2 * i + T2_s3 * l];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T2 + T2_s1 * d + T2_s2 * i + T2_s3 * l;
                  const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * j + Rvvoo_s3 * k];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * j + Rvvoo_s3 * k;
                  const double w = T2[b + T2_s1 * c + T2_s2 * i + T2_s3 * l];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l;
                  const double w = Rvvoo[c + Rvvoo_s1 * d + Rvvoo_s2 * j + Rvvoo_s3 * k];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * i + Rvvoo_s3 * l;
                  const double w = T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T2 + T2_s1 * d + T2_s2 * j + T2_s3 * k;
                  const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * i + Rvvoo_s3 * l];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * i + Rvvoo_s3 * l;
                  const double w = T2[b + T2_s1 * c + T2_s2 * j + T2_s3 * k];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * j + T2_s3 * k;
                  const double w = Rvvoo[c + Rvvoo_s1 * d + Rvvoo_s2 * i + Rvvoo_s3 * l];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * j + Rvvoo_s3 * l;
                  const double w = T2[c + T2_s1 * d + T2_s2 * k + T2_s3 * i];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T2 + T2_s1 * d + T2_s2 * k + T2_s3 * i;
                  const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * j + Rvvoo_s3 * l];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * j + Rvvoo_s3 * l;
                  const double w = T2[b + T2_s1 * c + T2_s2 * k + T2_s3 * i];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * k + T2_s3 * i;
                  const double w = Rvvoo[c + Rvvoo_s1 * d + Rvvoo_s2 * j + Rvvoo_s3 * l];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = Rvvoo + Rvvoo_s1 * b + Rvvoo_s2 * k + Rvvoo_s3 * l;
                  const double w = T2[c + T2_s1 * d + T2_s2 * i + T2_s3 * j];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T2 + T2_s1 * d + T2_s2 * i + T2_s3 * j;
                  const double w = Rvvoo[b + Rvvoo_s1 * c + Rvvoo_s2 * k + Rvvoo_s3 * l];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = Rvvoo + Rvvoo_s1 * d + Rvvoo_s2 * k + Rvvoo_s3 * l;
                  const double w = T2[b + T2_s1 * c + T2_s2 * i + T2_s3 * j];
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
                  double* __restrict r = R4 + R4_s1 * b + R4_s2 * c + R4_s3 * d + R4_s4 * i + R4_s5 * j + R4_s6 * k + R4_s7 * l;
                  const double* __restrict p0 = T2 + T2_s1 * b + T2_s2 * i + T2_s3 * j;
                  const double w = Rvvoo[c + Rvvoo_s1 * d + Rvvoo_s2 * k + Rvvoo_s3 * l];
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
