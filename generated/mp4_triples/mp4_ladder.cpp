// Written by generated/tools/gen_kernels.py from generated/tools/mp4_ladder.terms; do not edit.
#include "generated/mp4_triples/mp4_triples.h"

#include "generated/term_kernels/dot_products.h"

#include <cstdint>

namespace kelvane {

void gk_s_mp4_ladder_oooo(double* Gvooo, double* Gvvvo, const double* Xvooo, const double* Xvvvo, const double* T2, const double* Roooo, int32_t No, int32_t Nv) {
  const int64_t Gvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Gvooo_s2 = Gvooo_s1 * No;
  const int64_t Gvooo_s3 = Gvooo_s2 * No;
  const int64_t Gvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Gvvvo_s2 = Gvvvo_s1 * Nv;
  const int64_t Gvvvo_s3 = Gvvvo_s2 * Nv;
  const int64_t Xvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Xvooo_s2 = Xvooo_s1 * No;
  const int64_t Xvooo_s3 = Xvooo_s2 * No;
  const int64_t Xvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Xvvvo_s2 = Xvvvo_s1 * Nv;
  const int64_t Xvvvo_s3 = Xvvvo_s2 * Nv;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Roooo_s1 = static_cast<int64_t>(No);
  const int64_t Roooo_s2 = Roooo_s1 * No;
  const int64_t Roooo_s3 = Roooo_s2 * No;
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l_1 = 0; l_1 < No; ++l_1) {
                    acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * Xvooo[a + Xvooo_s1 * l_1 + Xvooo_s2 * l + Xvooo_s3 * n] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * l_1 + T2_s3 * m, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_2 = 0; l_2 < No; ++l_2) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * T2[c + T2_s1 * a + T2_s2 * l_2 + T2_s3 * m] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * l_2 + Xvooo_s2 * l + Xvooo_s3 * n, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_3 = 0; l_3 < No; ++l_3) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * Xvooo[c + Xvooo_s1 * l_3 + Xvooo_s2 * l + Xvooo_s3 * n] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * l_3 + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l_4 = 0; l_4 < No; ++l_4) {
                    acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * Xvooo[a + Xvooo_s1 * l_4 + Xvooo_s2 * n + Xvooo_s3 * m] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * l_4 + T2_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_5 = 0; l_5 < No; ++l_5) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * T2[c + T2_s1 * a + T2_s2 * l_5 + T2_s3 * l] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * l_5 + Xvooo_s2 * n + Xvooo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_6 = 0; l_6 < No; ++l_6) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * Xvooo[c + Xvooo_s1 * l_6 + Xvooo_s2 * n + Xvooo_s3 * m] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * l_6 + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l_7 = 0; l_7 < No; ++l_7) {
                    acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * Xvooo[a + Xvooo_s1 * l_7 + Xvooo_s2 * m + Xvooo_s3 * l] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * l_7 + T2_s3 * n, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_8 = 0; l_8 < No; ++l_8) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * T2[c + T2_s1 * a + T2_s2 * l_8 + T2_s3 * n] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * l_8 + Xvooo_s2 * m + Xvooo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_9 = 0; l_9 < No; ++l_9) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * Xvooo[c + Xvooo_s1 * l_9 + Xvooo_s2 * m + Xvooo_s3 * l] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * l_9 + T2_s3 * n, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_10 = 0; d_10 < Nv; ++d_10) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * T2[d_10 + T2_s1 * c + T2_s2 * n + T2_s3 * m] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_10 + Xvvvo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_11 = 0; d_11 < Nv; ++d_11) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * T2[d_11 + T2_s1 * a + T2_s2 * n + T2_s3 * m] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, Xvvvo + c + Xvvvo_s2 * d_11 + Xvvvo_s3 * l, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_12 = 0; d_12 < Nv; ++d_12) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * Xvvvo[a + Xvvvo_s1 * c + Xvvvo_s2 * d_12 + Xvvvo_s3 * l] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + d_12 + T2_s2 * n + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_13 = 0; d_13 < Nv; ++d_13) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * T2[d_13 + T2_s1 * c + T2_s2 * m + T2_s3 * l] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_13 + Xvvvo_s3 * n, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_14 = 0; d_14 < Nv; ++d_14) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * T2[d_14 + T2_s1 * a + T2_s2 * m + T2_s3 * l] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, Xvvvo + c + Xvvvo_s2 * d_14 + Xvvvo_s3 * n, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_15 = 0; d_15 < Nv; ++d_15) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * Xvvvo[a + Xvvvo_s1 * c + Xvvvo_s2 * d_15 + Xvvvo_s3 * n] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + d_15 + T2_s2 * m + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_16 = 0; d_16 < Nv; ++d_16) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * T2[d_16 + T2_s1 * c + T2_s2 * l + T2_s3 * n] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_16 + Xvvvo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_17 = 0; d_17 < Nv; ++d_17) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * T2[d_17 + T2_s1 * a + T2_s2 * l + T2_s3 * n] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, Xvvvo + c + Xvvvo_s2 * d_17 + Xvvvo_s3 * m, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_18 = 0; d_18 < Nv; ++d_18) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * j + Roooo_s3 * k] * Xvvvo[a + Xvvvo_s1 * c + Xvvvo_s2 * d_18 + Xvvvo_s3 * m] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + d_18 + T2_s2 * l + T2_s3 * n, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l_19 = 0; l_19 < No; ++l_19) {
                    acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * Xvooo[a + Xvooo_s1 * l_19 + Xvooo_s2 * k + Xvooo_s3 * n] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * l_19 + T2_s3 * m, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_20 = 0; l_20 < No; ++l_20) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * T2[c + T2_s1 * a + T2_s2 * l_20 + T2_s3 * m] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * l_20 + Xvooo_s2 * k + Xvooo_s3 * n, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_21 = 0; l_21 < No; ++l_21) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * Xvooo[c + Xvooo_s1 * l_21 + Xvooo_s2 * k + Xvooo_s3 * n] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * l_21 + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l_22 = 0; l_22 < No; ++l_22) {
                    acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * Xvooo[a + Xvooo_s1 * l_22 + Xvooo_s2 * n + Xvooo_s3 * m] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * l_22 + T2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_23 = 0; l_23 < No; ++l_23) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * T2[c + T2_s1 * a + T2_s2 * l_23 + T2_s3 * k] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * l_23 + Xvooo_s2 * n + Xvooo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_24 = 0; l_24 < No; ++l_24) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * Xvooo[c + Xvooo_s1 * l_24 + Xvooo_s2 * n + Xvooo_s3 * m] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * l_24 + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l_25 = 0; l_25 < No; ++l_25) {
                    acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * Xvooo[a + Xvooo_s1 * l_25 + Xvooo_s2 * m + Xvooo_s3 * k] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * l_25 + T2_s3 * n, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_26 = 0; l_26 < No; ++l_26) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * T2[c + T2_s1 * a + T2_s2 * l_26 + T2_s3 * n] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * l_26 + Xvooo_s2 * m + Xvooo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_27 = 0; l_27 < No; ++l_27) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * Xvooo[c + Xvooo_s1 * l_27 + Xvooo_s2 * m + Xvooo_s3 * k] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * l_27 + T2_s3 * n, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_28 = 0; d_28 < Nv; ++d_28) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * T2[d_28 + T2_s1 * c + T2_s2 * n + T2_s3 * m] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_28 + Xvvvo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_29 = 0; d_29 < Nv; ++d_29) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * T2[d_29 + T2_s1 * a + T2_s2 * n + T2_s3 * m] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, Xvvvo + c + Xvvvo_s2 * d_29 + Xvvvo_s3 * k, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_30 = 0; d_30 < Nv; ++d_30) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * Xvvvo[a + Xvvvo_s1 * c + Xvvvo_s2 * d_30 + Xvvvo_s3 * k] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + d_30 + T2_s2 * n + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_31 = 0; d_31 < Nv; ++d_31) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * T2[d_31 + T2_s1 * c + T2_s2 * m + T2_s3 * k] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_31 + Xvvvo_s3 * n, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_32 = 0; d_32 < Nv; ++d_32) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * T2[d_32 + T2_s1 * a + T2_s2 * m + T2_s3 * k] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, Xvvvo + c + Xvvvo_s2 * d_32 + Xvvvo_s3 * n, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_33 = 0; d_33 < Nv; ++d_33) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * Xvvvo[a + Xvvvo_s1 * c + Xvvvo_s2 * d_33 + Xvvvo_s3 * n] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + d_33 + T2_s2 * m + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_34 = 0; d_34 < Nv; ++d_34) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * T2[d_34 + T2_s1 * c + T2_s2 * k + T2_s3 * n] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_34 + Xvvvo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_35 = 0; d_35 < Nv; ++d_35) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * T2[d_35 + T2_s1 * a + T2_s2 * k + T2_s3 * n] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, Xvvvo + c + Xvvvo_s2 * d_35 + Xvvvo_s3 * m, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_36 = 0; d_36 < Nv; ++d_36) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * l + Roooo_s3 * j] * Xvvvo[a + Xvvvo_s1 * c + Xvvvo_s2 * d_36 + Xvvvo_s3 * m] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + d_36 + T2_s2 * k + T2_s3 * n, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l_37 = 0; l_37 < No; ++l_37) {
                    acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * Xvooo[a + Xvooo_s1 * l_37 + Xvooo_s2 * j + Xvooo_s3 * n] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * l_37 + T2_s3 * m, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_38 = 0; l_38 < No; ++l_38) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * T2[c + T2_s1 * a + T2_s2 * l_38 + T2_s3 * m] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * l_38 + Xvooo_s2 * j + Xvooo_s3 * n, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_39 = 0; l_39 < No; ++l_39) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * Xvooo[c + Xvooo_s1 * l_39 + Xvooo_s2 * j + Xvooo_s3 * n] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * l_39 + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l_40 = 0; l_40 < No; ++l_40) {
                    acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * Xvooo[a + Xvooo_s1 * l_40 + Xvooo_s2 * n + Xvooo_s3 * m] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * l_40 + T2_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_41 = 0; l_41 < No; ++l_41) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * T2[c + T2_s1 * a + T2_s2 * l_41 + T2_s3 * j] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * l_41 + Xvooo_s2 * n + Xvooo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_42 = 0; l_42 < No; ++l_42) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * Xvooo[c + Xvooo_s1 * l_42 + Xvooo_s2 * n + Xvooo_s3 * m] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * l_42 + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t l = 0; l < No; ++l) {
              for (int64_t n = 0; n < No; ++n) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l_43 = 0; l_43 < No; ++l_43) {
                    acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * Xvooo[a + Xvooo_s1 * l_43 + Xvooo_s2 * m + Xvooo_s3 * j] * gk_dot(T2 + T2_s2 * i + T2_s3 * l, T2 + T2_s2 * l_43 + T2_s3 * n, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_44 = 0; l_44 < No; ++l_44) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * T2[c + T2_s1 * a + T2_s2 * l_44 + T2_s3 * n] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * l_44 + Xvooo_s2 * m + Xvooo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t l_45 = 0; l_45 < No; ++l_45) {
                      acc += 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * Xvooo[c + Xvooo_s1 * l_45 + Xvooo_s2 * m + Xvooo_s3 * j] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + a + T2_s2 * l_45 + T2_s3 * n, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_46 = 0; d_46 < Nv; ++d_46) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * T2[d_46 + T2_s1 * c + T2_s2 * n + T2_s3 * m] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_46 + Xvvvo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_47 = 0; d_47 < Nv; ++d_47) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * T2[d_47 + T2_s1 * a + T2_s2 * n + T2_s3 * m] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, Xvvvo + c + Xvvvo_s2 * d_47 + Xvvvo_s3 * j, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_48 = 0; d_48 < Nv; ++d_48) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * Xvvvo[a + Xvvvo_s1 * c + Xvvvo_s2 * d_48 + Xvvvo_s3 * j] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + d_48 + T2_s2 * n + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_49 = 0; d_49 < Nv; ++d_49) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * T2[d_49 + T2_s1 * c + T2_s2 * m + T2_s3 * j] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_49 + Xvvvo_s3 * n, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_50 = 0; d_50 < Nv; ++d_50) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * T2[d_50 + T2_s1 * a + T2_s2 * m + T2_s3 * j] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, Xvvvo + c + Xvvvo_s2 * d_50 + Xvvvo_s3 * n, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_51 = 0; d_51 < Nv; ++d_51) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * Xvvvo[a + Xvvvo_s1 * c + Xvvvo_s2 * d_51 + Xvvvo_s3 * n] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + d_51 + T2_s2 * m + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_52 = 0; d_52 < Nv; ++d_52) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * T2[d_52 + T2_s1 * c + T2_s2 * j + T2_s3 * n] * gk_dot(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_52 + Xvvvo_s3 * m, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_53 = 0; d_53 < Nv; ++d_53) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * T2[d_53 + T2_s1 * a + T2_s2 * j + T2_s3 * n] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, Xvvvo + c + Xvvvo_s2 * d_53 + Xvvvo_s3 * m, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t n = 0; n < No; ++n) {
                  for (int64_t m = 0; m < No; ++m) {
                    for (int64_t d_54 = 0; d_54 < Nv; ++d_54) {
                      acc -= 0.125 * Roooo[n + Roooo_s1 * m + Roooo_s2 * k + Roooo_s3 * l] * Xvvvo[a + Xvvvo_s1 * c + Xvvvo_s2 * d_54 + Xvvvo_s3 * m] * gk_dot_strided(T2 + T2_s1 * c + T2_s2 * i + T2_s3 * l, 1, T2 + d_54 + T2_s2 * j + T2_s3 * n, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            Gvooo[a + Gvooo_s1 * i + Gvooo_s2 * j + Gvooo_s3 * k] += acc;
            Gvooo[a + Gvooo_s1 * i + Gvooo_s2 * k + Gvooo_s3 * j] -= acc;
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b + 1; ++a) {
            double acc = 0.0;
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_55 = 0; l_55 < No; ++l_55) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * Xvooo[b + Xvooo_s1 * l_55 + Xvooo_s2 * m + Xvooo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + a + T2_s2 * l_55 + T2_s3 * i, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_56 = 0; l_56 < No; ++l_56) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * Xvooo[a + Xvooo_s1 * l_56 + Xvooo_s2 * m + Xvooo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + T2_s1 * b + T2_s2 * l_56 + T2_s3 * i, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_57 = 0; l_57 < No; ++l_57) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * T2[b + T2_s1 * a + T2_s2 * l_57 + T2_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvooo + Xvooo_s1 * l_57 + Xvooo_s2 * m + Xvooo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_58 = 0; l_58 < No; ++l_58) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * Xvooo[b + Xvooo_s1 * l_58 + Xvooo_s2 * l + Xvooo_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + a + T2_s2 * l_58 + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_59 = 0; l_59 < No; ++l_59) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * Xvooo[a + Xvooo_s1 * l_59 + Xvooo_s2 * l + Xvooo_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + T2_s1 * b + T2_s2 * l_59 + T2_s3 * m, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_60 = 0; l_60 < No; ++l_60) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * T2[b + T2_s1 * a + T2_s2 * l_60 + T2_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvooo + Xvooo_s1 * l_60 + Xvooo_s2 * l + Xvooo_s3 * i, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_61 = 0; l_61 < No; ++l_61) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * Xvooo[b + Xvooo_s1 * l_61 + Xvooo_s2 * i + Xvooo_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + a + T2_s2 * l_61 + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_62 = 0; l_62 < No; ++l_62) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * Xvooo[a + Xvooo_s1 * l_62 + Xvooo_s2 * i + Xvooo_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + T2_s1 * b + T2_s2 * l_62 + T2_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_63 = 0; l_63 < No; ++l_63) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * T2[b + T2_s1 * a + T2_s2 * l_63 + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvooo + Xvooo_s1 * l_63 + Xvooo_s2 * i + Xvooo_s3 * m, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_64 = 0; d_64 < Nv; ++d_64) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * d_64 + Xvvvo_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + d_64 + T2_s2 * l + T2_s3 * i, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_65 = 0; d_65 < Nv; ++d_65) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * T2[d_65 + T2_s1 * b + T2_s2 * l + T2_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_65 + Xvvvo_s3 * m, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_66 = 0; d_66 < Nv; ++d_66) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * T2[d_66 + T2_s1 * a + T2_s2 * l + T2_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + b + Xvvvo_s2 * d_66 + Xvvvo_s3 * m, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_67 = 0; d_67 < Nv; ++d_67) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * d_67 + Xvvvo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + d_67 + T2_s2 * i + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_68 = 0; d_68 < Nv; ++d_68) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * T2[d_68 + T2_s1 * b + T2_s2 * i + T2_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_68 + Xvvvo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_69 = 0; d_69 < Nv; ++d_69) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * T2[d_69 + T2_s1 * a + T2_s2 * i + T2_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + b + Xvvvo_s2 * d_69 + Xvvvo_s3 * l, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_70 = 0; d_70 < Nv; ++d_70) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * d_70 + Xvvvo_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + d_70 + T2_s2 * m + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_71 = 0; d_71 < Nv; ++d_71) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * T2[d_71 + T2_s1 * b + T2_s2 * m + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_71 + Xvvvo_s3 * i, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_72 = 0; d_72 < Nv; ++d_72) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * j + Roooo_s3 * k] * T2[d_72 + T2_s1 * a + T2_s2 * m + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + b + Xvvvo_s2 * d_72 + Xvvvo_s3 * i, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_73 = 0; l_73 < No; ++l_73) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * Xvooo[b + Xvooo_s1 * l_73 + Xvooo_s2 * m + Xvooo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + a + T2_s2 * l_73 + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_74 = 0; l_74 < No; ++l_74) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * Xvooo[a + Xvooo_s1 * l_74 + Xvooo_s2 * m + Xvooo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + T2_s1 * b + T2_s2 * l_74 + T2_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_75 = 0; l_75 < No; ++l_75) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * T2[b + T2_s1 * a + T2_s2 * l_75 + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvooo + Xvooo_s1 * l_75 + Xvooo_s2 * m + Xvooo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_76 = 0; l_76 < No; ++l_76) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * Xvooo[b + Xvooo_s1 * l_76 + Xvooo_s2 * l + Xvooo_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + a + T2_s2 * l_76 + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_77 = 0; l_77 < No; ++l_77) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * Xvooo[a + Xvooo_s1 * l_77 + Xvooo_s2 * l + Xvooo_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + T2_s1 * b + T2_s2 * l_77 + T2_s3 * m, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_78 = 0; l_78 < No; ++l_78) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * T2[b + T2_s1 * a + T2_s2 * l_78 + T2_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvooo + Xvooo_s1 * l_78 + Xvooo_s2 * l + Xvooo_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_79 = 0; l_79 < No; ++l_79) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * Xvooo[b + Xvooo_s1 * l_79 + Xvooo_s2 * j + Xvooo_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + a + T2_s2 * l_79 + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_80 = 0; l_80 < No; ++l_80) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * Xvooo[a + Xvooo_s1 * l_80 + Xvooo_s2 * j + Xvooo_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + T2_s1 * b + T2_s2 * l_80 + T2_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_81 = 0; l_81 < No; ++l_81) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * T2[b + T2_s1 * a + T2_s2 * l_81 + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvooo + Xvooo_s1 * l_81 + Xvooo_s2 * j + Xvooo_s3 * m, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_82 = 0; d_82 < Nv; ++d_82) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * d_82 + Xvvvo_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + d_82 + T2_s2 * l + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_83 = 0; d_83 < Nv; ++d_83) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * T2[d_83 + T2_s1 * b + T2_s2 * l + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_83 + Xvvvo_s3 * m, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_84 = 0; d_84 < Nv; ++d_84) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * T2[d_84 + T2_s1 * a + T2_s2 * l + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + b + Xvvvo_s2 * d_84 + Xvvvo_s3 * m, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_85 = 0; d_85 < Nv; ++d_85) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * d_85 + Xvvvo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + d_85 + T2_s2 * j + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_86 = 0; d_86 < Nv; ++d_86) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * T2[d_86 + T2_s1 * b + T2_s2 * j + T2_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_86 + Xvvvo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_87 = 0; d_87 < Nv; ++d_87) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * T2[d_87 + T2_s1 * a + T2_s2 * j + T2_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + b + Xvvvo_s2 * d_87 + Xvvvo_s3 * l, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_88 = 0; d_88 < Nv; ++d_88) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * d_88 + Xvvvo_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + d_88 + T2_s2 * m + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_89 = 0; d_89 < Nv; ++d_89) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * T2[d_89 + T2_s1 * b + T2_s2 * m + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_89 + Xvvvo_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_90 = 0; d_90 < Nv; ++d_90) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * k + Roooo_s3 * i] * T2[d_90 + T2_s1 * a + T2_s2 * m + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + b + Xvvvo_s2 * d_90 + Xvvvo_s3 * j, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_91 = 0; l_91 < No; ++l_91) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * Xvooo[b + Xvooo_s1 * l_91 + Xvooo_s2 * m + Xvooo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + a + T2_s2 * l_91 + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_92 = 0; l_92 < No; ++l_92) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * Xvooo[a + Xvooo_s1 * l_92 + Xvooo_s2 * m + Xvooo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + T2_s1 * b + T2_s2 * l_92 + T2_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_93 = 0; l_93 < No; ++l_93) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * T2[b + T2_s1 * a + T2_s2 * l_93 + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvooo + Xvooo_s1 * l_93 + Xvooo_s2 * m + Xvooo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_94 = 0; l_94 < No; ++l_94) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * Xvooo[b + Xvooo_s1 * l_94 + Xvooo_s2 * l + Xvooo_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + a + T2_s2 * l_94 + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_95 = 0; l_95 < No; ++l_95) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * Xvooo[a + Xvooo_s1 * l_95 + Xvooo_s2 * l + Xvooo_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + T2_s1 * b + T2_s2 * l_95 + T2_s3 * m, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_96 = 0; l_96 < No; ++l_96) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * T2[b + T2_s1 * a + T2_s2 * l_96 + T2_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvooo + Xvooo_s1 * l_96 + Xvooo_s2 * l + Xvooo_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_97 = 0; l_97 < No; ++l_97) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * Xvooo[b + Xvooo_s1 * l_97 + Xvooo_s2 * k + Xvooo_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + a + T2_s2 * l_97 + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_98 = 0; l_98 < No; ++l_98) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * Xvooo[a + Xvooo_s1 * l_98 + Xvooo_s2 * k + Xvooo_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + T2_s1 * b + T2_s2 * l_98 + T2_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t l_99 = 0; l_99 < No; ++l_99) {
                      acc -= 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * T2[b + T2_s1 * a + T2_s2 * l_99 + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvooo + Xvooo_s1 * l_99 + Xvooo_s2 * k + Xvooo_s3 * m, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_100 = 0; d_100 < Nv; ++d_100) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * d_100 + Xvvvo_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + d_100 + T2_s2 * l + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_101 = 0; d_101 < Nv; ++d_101) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * T2[d_101 + T2_s1 * b + T2_s2 * l + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_101 + Xvvvo_s3 * m, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_102 = 0; d_102 < Nv; ++d_102) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * T2[d_102 + T2_s1 * a + T2_s2 * l + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + b + Xvvvo_s2 * d_102 + Xvvvo_s3 * m, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_103 = 0; d_103 < Nv; ++d_103) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * d_103 + Xvvvo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + d_103 + T2_s2 * k + T2_s3 * m, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_104 = 0; d_104 < Nv; ++d_104) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * T2[d_104 + T2_s1 * b + T2_s2 * k + T2_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_104 + Xvvvo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_105 = 0; d_105 < Nv; ++d_105) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * T2[d_105 + T2_s1 * a + T2_s2 * k + T2_s3 * m] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + b + Xvvvo_s2 * d_105 + Xvvvo_s3 * l, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_106 = 0; d_106 < Nv; ++d_106) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * Xvvvo[a + Xvvvo_s1 * b + Xvvvo_s2 * d_106 + Xvvvo_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + d_106 + T2_s2 * m + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_107 = 0; d_107 < Nv; ++d_107) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * T2[d_107 + T2_s1 * b + T2_s2 * m + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_107 + Xvvvo_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t m = 0; m < No; ++m) {
                  for (int64_t l = 0; l < No; ++l) {
                    for (int64_t d_108 = 0; d_108 < Nv; ++d_108) {
                      acc += 0.125 * Roooo[m + Roooo_s1 * l + Roooo_s2 * i + Roooo_s3 * j] * T2[d_108 + T2_s1 * a + T2_s2 * m + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + b + Xvvvo_s2 * d_108 + Xvvvo_s3 * k, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            Gvvvo[a + Gvvvo_s1 * b + Gvvvo_s2 * c + Gvvvo_s3 * i] += acc;
            Gvvvo[b + Gvvvo_s1 * a + Gvvvo_s2 * c + Gvvvo_s3 * i] -= acc;
          }
        }
      }
    }
  }
}

void gk_s_mp4_ladder_vvvv(double* Gvooo, double* Gvvvo, const double* Xvooo, const double* Xvvvo, const double* T2, const double* Rvvvv, int32_t No, int32_t Nv) {
  const int64_t Gvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Gvooo_s2 = Gvooo_s1 * No;
  const int64_t Gvooo_s3 = Gvooo_s2 * No;
  const int64_t Gvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Gvvvo_s2 = Gvvvo_s1 * Nv;
  const int64_t Gvvvo_s3 = Gvvvo_s2 * Nv;
  const int64_t Xvooo_s1 = static_cast<int64_t>(Nv);
  const int64_t Xvooo_s2 = Xvooo_s1 * No;
  const int64_t Xvooo_s3 = Xvooo_s2 * No;
  const int64_t Xvvvo_s1 = static_cast<int64_t>(Nv);
  const int64_t Xvvvo_s2 = Xvvvo_s1 * Nv;
  const int64_t Xvvvo_s3 = Xvvvo_s2 * Nv;
  const int64_t T2_s1 = static_cast<int64_t>(Nv);
  const int64_t T2_s2 = T2_s1 * Nv;
  const int64_t T2_s3 = T2_s2 * No;
  const int64_t Rvvvv_s1 = static_cast<int64_t>(Nv);
  const int64_t Rvvvv_s2 = Rvvvv_s1 * Nv;
  const int64_t Rvvvv_s3 = Rvvvv_s2 * Nv;
  {
    for (int64_t k = 0; k < No; ++k) {
      for (int64_t j = 0; j < k + 1; ++j) {
        for (int64_t i = 0; i < No; ++i) {
          for (int64_t a = 0; a < Nv; ++a) {
            double acc = 0.0;
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t l_109 = 0; l_109 < No; ++l_109) {
                    acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvooo[b + Xvooo_s1 * l_109 + Xvooo_s2 * l + Xvooo_s3 * j] * gk_dot(Rvvvv + Rvvvv_s2 * a + Rvvvv_s3 * c, T2 + T2_s2 * l_109 + T2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_110 = 0; l_110 < No; ++l_110) {
                      acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d + T2_s1 * b + T2_s2 * l_110 + T2_s3 * k] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * a + Rvvvv_s3 * c, Xvooo + Xvooo_s1 * l_110 + Xvooo_s2 * l + Xvooo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_111 = 0; l_111 < No; ++l_111) {
                      acc += 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * a + Rvvvv_s3 * c] * Xvooo[d + Xvooo_s1 * l_111 + Xvooo_s2 * l + Xvooo_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, T2 + T2_s1 * e + T2_s2 * l_111 + T2_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t l_112 = 0; l_112 < No; ++l_112) {
                    acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvooo[b + Xvooo_s1 * l_112 + Xvooo_s2 * j + Xvooo_s3 * k] * gk_dot(Rvvvv + Rvvvv_s2 * a + Rvvvv_s3 * c, T2 + T2_s2 * l_112 + T2_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_113 = 0; l_113 < No; ++l_113) {
                      acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d + T2_s1 * b + T2_s2 * l_113 + T2_s3 * l] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * a + Rvvvv_s3 * c, Xvooo + Xvooo_s1 * l_113 + Xvooo_s2 * j + Xvooo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_114 = 0; l_114 < No; ++l_114) {
                      acc += 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * a + Rvvvv_s3 * c] * Xvooo[d + Xvooo_s1 * l_114 + Xvooo_s2 * j + Xvooo_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, T2 + T2_s1 * e + T2_s2 * l_114 + T2_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t l_115 = 0; l_115 < No; ++l_115) {
                    acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvooo[b + Xvooo_s1 * l_115 + Xvooo_s2 * k + Xvooo_s3 * l] * gk_dot(Rvvvv + Rvvvv_s2 * a + Rvvvv_s3 * c, T2 + T2_s2 * l_115 + T2_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_116 = 0; l_116 < No; ++l_116) {
                      acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d + T2_s1 * b + T2_s2 * l_116 + T2_s3 * j] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * a + Rvvvv_s3 * c, Xvooo + Xvooo_s1 * l_116 + Xvooo_s2 * k + Xvooo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_117 = 0; l_117 < No; ++l_117) {
                      acc += 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * a + Rvvvv_s3 * c] * Xvooo[d + Xvooo_s1 * l_117 + Xvooo_s2 * k + Xvooo_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, T2 + T2_s1 * e + T2_s2 * l_117 + T2_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_118 = 0; d_118 < Nv; ++d_118) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d_118 + T2_s1 * d + T2_s2 * j + T2_s3 * k] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * a + Rvvvv_s3 * c, Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * d_118 + Xvvvo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_119 = 0; d_119 < Nv; ++d_119) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d_119 + T2_s1 * b + T2_s2 * j + T2_s3 * k] * gk_dot_strided(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * a + Rvvvv_s3 * c, 1, Xvvvo + d + Xvvvo_s2 * d_119 + Xvvvo_s3 * l, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_120 = 0; d_120 < Nv; ++d_120) {
                      acc -= 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * a + Rvvvv_s3 * c] * T2[d_120 + T2_s1 * e + T2_s2 * j + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * d_120 + Xvvvo_s3 * l, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_121 = 0; d_121 < Nv; ++d_121) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d_121 + T2_s1 * d + T2_s2 * k + T2_s3 * l] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * a + Rvvvv_s3 * c, Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * d_121 + Xvvvo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_122 = 0; d_122 < Nv; ++d_122) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d_122 + T2_s1 * b + T2_s2 * k + T2_s3 * l] * gk_dot_strided(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * a + Rvvvv_s3 * c, 1, Xvvvo + d + Xvvvo_s2 * d_122 + Xvvvo_s3 * j, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_123 = 0; d_123 < Nv; ++d_123) {
                      acc -= 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * a + Rvvvv_s3 * c] * T2[d_123 + T2_s1 * e + T2_s2 * k + T2_s3 * l] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * d_123 + Xvvvo_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_124 = 0; d_124 < Nv; ++d_124) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d_124 + T2_s1 * d + T2_s2 * l + T2_s3 * j] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * a + Rvvvv_s3 * c, Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * d_124 + Xvvvo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_125 = 0; d_125 < Nv; ++d_125) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d_125 + T2_s1 * b + T2_s2 * l + T2_s3 * j] * gk_dot_strided(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * a + Rvvvv_s3 * c, 1, Xvvvo + d + Xvvvo_s2 * d_125 + Xvvvo_s3 * k, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_126 = 0; d_126 < Nv; ++d_126) {
                      acc -= 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * a + Rvvvv_s3 * c] * T2[d_126 + T2_s1 * e + T2_s2 * l + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * i + T2_s3 * l, T2_s1, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * d_126 + Xvvvo_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_127 = 0; l_127 < No; ++l_127) {
                      acc += 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a] * T2[e + T2_s1 * d + T2_s2 * l_127 + T2_s3 * k] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * l_127 + Xvooo_s2 * l + Xvooo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_128 = 0; l_128 < No; ++l_128) {
                      acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d + T2_s1 * c + T2_s2 * l_128 + T2_s3 * k] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a, Xvooo + Xvooo_s1 * l_128 + Xvooo_s2 * l + Xvooo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_129 = 0; l_129 < No; ++l_129) {
                      acc += 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a] * Xvooo[d + Xvooo_s1 * l_129 + Xvooo_s2 * l + Xvooo_s3 * j] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, T2 + T2_s1 * e + T2_s2 * l_129 + T2_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_130 = 0; l_130 < No; ++l_130) {
                      acc += 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a] * T2[e + T2_s1 * d + T2_s2 * l_130 + T2_s3 * l] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * l_130 + Xvooo_s2 * j + Xvooo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_131 = 0; l_131 < No; ++l_131) {
                      acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d + T2_s1 * c + T2_s2 * l_131 + T2_s3 * l] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a, Xvooo + Xvooo_s1 * l_131 + Xvooo_s2 * j + Xvooo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_132 = 0; l_132 < No; ++l_132) {
                      acc += 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a] * Xvooo[d + Xvooo_s1 * l_132 + Xvooo_s2 * j + Xvooo_s3 * k] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, T2 + T2_s1 * e + T2_s2 * l_132 + T2_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_133 = 0; l_133 < No; ++l_133) {
                      acc += 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a] * T2[e + T2_s1 * d + T2_s2 * l_133 + T2_s3 * j] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvooo + Xvooo_s1 * l_133 + Xvooo_s2 * k + Xvooo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_134 = 0; l_134 < No; ++l_134) {
                      acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d + T2_s1 * c + T2_s2 * l_134 + T2_s3 * j] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a, Xvooo + Xvooo_s1 * l_134 + Xvooo_s2 * k + Xvooo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_135 = 0; l_135 < No; ++l_135) {
                      acc += 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a] * Xvooo[d + Xvooo_s1 * l_135 + Xvooo_s2 * k + Xvooo_s3 * l] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, T2 + T2_s1 * e + T2_s2 * l_135 + T2_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_136 = 0; d_136 < Nv; ++d_136) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d_136 + T2_s1 * d + T2_s2 * j + T2_s3 * k] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a, Xvvvo + Xvvvo_s1 * c + Xvvvo_s2 * d_136 + Xvvvo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_137 = 0; d_137 < Nv; ++d_137) {
                      acc -= 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a] * Xvvvo[d + Xvvvo_s1 * e + Xvvvo_s2 * d_137 + Xvvvo_s3 * l] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + d_137 + T2_s2 * j + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_138 = 0; d_138 < Nv; ++d_138) {
                      acc -= 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a] * T2[d_138 + T2_s1 * e + T2_s2 * j + T2_s3 * k] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * d_138 + Xvvvo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_139 = 0; d_139 < Nv; ++d_139) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d_139 + T2_s1 * d + T2_s2 * k + T2_s3 * l] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a, Xvvvo + Xvvvo_s1 * c + Xvvvo_s2 * d_139 + Xvvvo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_140 = 0; d_140 < Nv; ++d_140) {
                      acc -= 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a] * Xvvvo[d + Xvvvo_s1 * e + Xvvvo_s2 * d_140 + Xvvvo_s3 * j] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + d_140 + T2_s2 * k + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_141 = 0; d_141 < Nv; ++d_141) {
                      acc -= 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a] * T2[d_141 + T2_s1 * e + T2_s2 * k + T2_s3 * l] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * d_141 + Xvvvo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_142 = 0; d_142 < Nv; ++d_142) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d_142 + T2_s1 * d + T2_s2 * l + T2_s3 * j] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a, Xvvvo + Xvvvo_s1 * c + Xvvvo_s2 * d_142 + Xvvvo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_143 = 0; d_143 < Nv; ++d_143) {
                      acc -= 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a] * Xvvvo[d + Xvvvo_s1 * e + Xvvvo_s2 * d_143 + Xvvvo_s3 * k] * gk_dot_strided(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, 1, T2 + d_143 + T2_s2 * l + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t b = 0; b < Nv; ++b) {
              for (int64_t l = 0; l < No; ++l) {
                for (int64_t e = 0; e < Nv; ++e) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_144 = 0; d_144 < Nv; ++d_144) {
                      acc -= 0.125 * Rvvvv[e + Rvvvv_s1 * d + Rvvvv_s2 * b + Rvvvv_s3 * a] * T2[d_144 + T2_s1 * e + T2_s2 * l + T2_s3 * j] * gk_dot(T2 + T2_s1 * b + T2_s2 * i + T2_s3 * l, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * d_144 + Xvvvo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t l_145 = 0; l_145 < No; ++l_145) {
                    acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvooo[a + Xvooo_s1 * l_145 + Xvooo_s2 * l + Xvooo_s3 * j] * gk_dot(Rvvvv + Rvvvv_s2 * c + Rvvvv_s3 * b, T2 + T2_s2 * l_145 + T2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_146 = 0; l_146 < No; ++l_146) {
                      acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d + T2_s1 * a + T2_s2 * l_146 + T2_s3 * k] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * c + Rvvvv_s3 * b, Xvooo + Xvooo_s1 * l_146 + Xvooo_s2 * l + Xvooo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_147 = 0; l_147 < No; ++l_147) {
                      acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvooo[d + Xvooo_s1 * l_147 + Xvooo_s2 * l + Xvooo_s3 * j] * gk_dot_strided(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * c + Rvvvv_s3 * b, 1, T2 + a + T2_s2 * l_147 + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t l_148 = 0; l_148 < No; ++l_148) {
                    acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvooo[a + Xvooo_s1 * l_148 + Xvooo_s2 * j + Xvooo_s3 * k] * gk_dot(Rvvvv + Rvvvv_s2 * c + Rvvvv_s3 * b, T2 + T2_s2 * l_148 + T2_s3 * l, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_149 = 0; l_149 < No; ++l_149) {
                      acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d + T2_s1 * a + T2_s2 * l_149 + T2_s3 * l] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * c + Rvvvv_s3 * b, Xvooo + Xvooo_s1 * l_149 + Xvooo_s2 * j + Xvooo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_150 = 0; l_150 < No; ++l_150) {
                      acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvooo[d + Xvooo_s1 * l_150 + Xvooo_s2 * j + Xvooo_s3 * k] * gk_dot_strided(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * c + Rvvvv_s3 * b, 1, T2 + a + T2_s2 * l_150 + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t l_151 = 0; l_151 < No; ++l_151) {
                    acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvooo[a + Xvooo_s1 * l_151 + Xvooo_s2 * k + Xvooo_s3 * l] * gk_dot(Rvvvv + Rvvvv_s2 * c + Rvvvv_s3 * b, T2 + T2_s2 * l_151 + T2_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_152 = 0; l_152 < No; ++l_152) {
                      acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d + T2_s1 * a + T2_s2 * l_152 + T2_s3 * j] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * c + Rvvvv_s3 * b, Xvooo + Xvooo_s1 * l_152 + Xvooo_s2 * k + Xvooo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t l_153 = 0; l_153 < No; ++l_153) {
                      acc += 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvooo[d + Xvooo_s1 * l_153 + Xvooo_s2 * k + Xvooo_s3 * l] * gk_dot_strided(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * c + Rvvvv_s3 * b, 1, T2 + a + T2_s2 * l_153 + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_154 = 0; d_154 < Nv; ++d_154) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d_154 + T2_s1 * d + T2_s2 * j + T2_s3 * k] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * c + Rvvvv_s3 * b, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_154 + Xvvvo_s3 * l, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_155 = 0; d_155 < Nv; ++d_155) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d_155 + T2_s1 * a + T2_s2 * j + T2_s3 * k] * gk_dot_strided(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * c + Rvvvv_s3 * b, 1, Xvvvo + d + Xvvvo_s2 * d_155 + Xvvvo_s3 * l, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_156 = 0; d_156 < Nv; ++d_156) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvvvo[a + Xvvvo_s1 * d + Xvvvo_s2 * d_156 + Xvvvo_s3 * l] * gk_dot_strided(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * c + Rvvvv_s3 * b, 1, T2 + d_156 + T2_s2 * j + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_157 = 0; d_157 < Nv; ++d_157) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d_157 + T2_s1 * d + T2_s2 * k + T2_s3 * l] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * c + Rvvvv_s3 * b, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_157 + Xvvvo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_158 = 0; d_158 < Nv; ++d_158) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d_158 + T2_s1 * a + T2_s2 * k + T2_s3 * l] * gk_dot_strided(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * c + Rvvvv_s3 * b, 1, Xvvvo + d + Xvvvo_s2 * d_158 + Xvvvo_s3 * j, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_159 = 0; d_159 < Nv; ++d_159) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvvvo[a + Xvvvo_s1 * d + Xvvvo_s2 * d_159 + Xvvvo_s3 * j] * gk_dot_strided(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * c + Rvvvv_s3 * b, 1, T2 + d_159 + T2_s2 * k + T2_s3 * l, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_160 = 0; d_160 < Nv; ++d_160) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d_160 + T2_s1 * d + T2_s2 * l + T2_s3 * j] * gk_dot(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * c + Rvvvv_s3 * b, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_160 + Xvvvo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_161 = 0; d_161 < Nv; ++d_161) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * T2[d_161 + T2_s1 * a + T2_s2 * l + T2_s3 * j] * gk_dot_strided(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * c + Rvvvv_s3 * b, 1, Xvvvo + d + Xvvvo_s2 * d_161 + Xvvvo_s3 * k, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t c = 0; c < Nv; ++c) {
              for (int64_t b = 0; b < Nv; ++b) {
                for (int64_t l = 0; l < No; ++l) {
                  for (int64_t d = 0; d < Nv; ++d) {
                    for (int64_t d_162 = 0; d_162 < Nv; ++d_162) {
                      acc -= 0.125 * T2[c + T2_s1 * b + T2_s2 * i + T2_s3 * l] * Xvvvo[a + Xvvvo_s1 * d + Xvvvo_s2 * d_162 + Xvvvo_s3 * k] * gk_dot_strided(Rvvvv + Rvvvv_s1 * d + Rvvvv_s2 * c + Rvvvv_s3 * b, 1, T2 + d_162 + T2_s2 * l + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            Gvooo[a + Gvooo_s1 * i + Gvooo_s2 * j + Gvooo_s3 * k] += acc;
            Gvooo[a + Gvooo_s1 * i + Gvooo_s2 * k + Gvooo_s3 * j] -= acc;
          }
        }
      }
    }
  }
  {
    for (int64_t i = 0; i < No; ++i) {
      for (int64_t c = 0; c < Nv; ++c) {
        for (int64_t b = 0; b < Nv; ++b) {
          for (int64_t a = 0; a < b + 1; ++a) {
            double acc = 0.0;
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_163 = 0; l_163 < No; ++l_163) {
                      acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[e + T2_s1 * b + T2_s2 * l_163 + T2_s3 * k] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * a + Rvvvv_s3 * d, Xvooo + Xvooo_s1 * l_163 + Xvooo_s2 * i + Xvooo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_164 = 0; l_164 < No; ++l_164) {
                      acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvooo[e + Xvooo_s1 * l_164 + Xvooo_s2 * i + Xvooo_s3 * j] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * a + Rvvvv_s3 * d, 1, T2 + b + T2_s2 * l_164 + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t l_165 = 0; l_165 < No; ++l_165) {
                    acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvooo[b + Xvooo_s1 * l_165 + Xvooo_s2 * i + Xvooo_s3 * j] * gk_dot(Rvvvv + Rvvvv_s2 * a + Rvvvv_s3 * d, T2 + T2_s2 * l_165 + T2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_166 = 0; l_166 < No; ++l_166) {
                      acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[e + T2_s1 * b + T2_s2 * l_166 + T2_s3 * i] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * a + Rvvvv_s3 * d, Xvooo + Xvooo_s1 * l_166 + Xvooo_s2 * j + Xvooo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_167 = 0; l_167 < No; ++l_167) {
                      acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvooo[e + Xvooo_s1 * l_167 + Xvooo_s2 * j + Xvooo_s3 * k] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * a + Rvvvv_s3 * d, 1, T2 + b + T2_s2 * l_167 + T2_s3 * i, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t l_168 = 0; l_168 < No; ++l_168) {
                    acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvooo[b + Xvooo_s1 * l_168 + Xvooo_s2 * j + Xvooo_s3 * k] * gk_dot(Rvvvv + Rvvvv_s2 * a + Rvvvv_s3 * d, T2 + T2_s2 * l_168 + T2_s3 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_169 = 0; l_169 < No; ++l_169) {
                      acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[e + T2_s1 * b + T2_s2 * l_169 + T2_s3 * j] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * a + Rvvvv_s3 * d, Xvooo + Xvooo_s1 * l_169 + Xvooo_s2 * k + Xvooo_s3 * i, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_170 = 0; l_170 < No; ++l_170) {
                      acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvooo[e + Xvooo_s1 * l_170 + Xvooo_s2 * k + Xvooo_s3 * i] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * a + Rvvvv_s3 * d, 1, T2 + b + T2_s2 * l_170 + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t l_171 = 0; l_171 < No; ++l_171) {
                    acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvooo[b + Xvooo_s1 * l_171 + Xvooo_s2 * k + Xvooo_s3 * i] * gk_dot(Rvvvv + Rvvvv_s2 * a + Rvvvv_s3 * d, T2 + T2_s2 * l_171 + T2_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_172 = 0; d_172 < Nv; ++d_172) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_172 + T2_s1 * b + T2_s2 * j + T2_s3 * k] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * a + Rvvvv_s3 * d, 1, Xvvvo + e + Xvvvo_s2 * d_172 + Xvvvo_s3 * i, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_173 = 0; d_173 < Nv; ++d_173) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvvvo[b + Xvvvo_s1 * e + Xvvvo_s2 * d_173 + Xvvvo_s3 * i] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * a + Rvvvv_s3 * d, 1, T2 + d_173 + T2_s2 * j + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_174 = 0; d_174 < Nv; ++d_174) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_174 + T2_s1 * e + T2_s2 * j + T2_s3 * k] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * a + Rvvvv_s3 * d, Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * d_174 + Xvvvo_s3 * i, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_175 = 0; d_175 < Nv; ++d_175) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_175 + T2_s1 * b + T2_s2 * k + T2_s3 * i] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * a + Rvvvv_s3 * d, 1, Xvvvo + e + Xvvvo_s2 * d_175 + Xvvvo_s3 * j, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_176 = 0; d_176 < Nv; ++d_176) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvvvo[b + Xvvvo_s1 * e + Xvvvo_s2 * d_176 + Xvvvo_s3 * j] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * a + Rvvvv_s3 * d, 1, T2 + d_176 + T2_s2 * k + T2_s3 * i, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_177 = 0; d_177 < Nv; ++d_177) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_177 + T2_s1 * e + T2_s2 * k + T2_s3 * i] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * a + Rvvvv_s3 * d, Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * d_177 + Xvvvo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_178 = 0; d_178 < Nv; ++d_178) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_178 + T2_s1 * b + T2_s2 * i + T2_s3 * j] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * a + Rvvvv_s3 * d, 1, Xvvvo + e + Xvvvo_s2 * d_178 + Xvvvo_s3 * k, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_179 = 0; d_179 < Nv; ++d_179) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvvvo[b + Xvvvo_s1 * e + Xvvvo_s2 * d_179 + Xvvvo_s3 * k] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * a + Rvvvv_s3 * d, 1, T2 + d_179 + T2_s2 * i + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_180 = 0; d_180 < Nv; ++d_180) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_180 + T2_s1 * e + T2_s2 * i + T2_s3 * j] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * a + Rvvvv_s3 * d, Xvvvo + Xvvvo_s1 * b + Xvvvo_s2 * d_180 + Xvvvo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_181 = 0; l_181 < No; ++l_181) {
                      acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[e + T2_s1 * a + T2_s2 * l_181 + T2_s3 * k] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * d + Rvvvv_s3 * b, Xvooo + Xvooo_s1 * l_181 + Xvooo_s2 * i + Xvooo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_182 = 0; l_182 < No; ++l_182) {
                      acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvooo[e + Xvooo_s1 * l_182 + Xvooo_s2 * i + Xvooo_s3 * j] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * d + Rvvvv_s3 * b, 1, T2 + a + T2_s2 * l_182 + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t l_183 = 0; l_183 < No; ++l_183) {
                    acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvooo[a + Xvooo_s1 * l_183 + Xvooo_s2 * i + Xvooo_s3 * j] * gk_dot(Rvvvv + Rvvvv_s2 * d + Rvvvv_s3 * b, T2 + T2_s2 * l_183 + T2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_184 = 0; l_184 < No; ++l_184) {
                      acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[e + T2_s1 * a + T2_s2 * l_184 + T2_s3 * i] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * d + Rvvvv_s3 * b, Xvooo + Xvooo_s1 * l_184 + Xvooo_s2 * j + Xvooo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_185 = 0; l_185 < No; ++l_185) {
                      acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvooo[e + Xvooo_s1 * l_185 + Xvooo_s2 * j + Xvooo_s3 * k] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * d + Rvvvv_s3 * b, 1, T2 + a + T2_s2 * l_185 + T2_s3 * i, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t l_186 = 0; l_186 < No; ++l_186) {
                    acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvooo[a + Xvooo_s1 * l_186 + Xvooo_s2 * j + Xvooo_s3 * k] * gk_dot(Rvvvv + Rvvvv_s2 * d + Rvvvv_s3 * b, T2 + T2_s2 * l_186 + T2_s3 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_187 = 0; l_187 < No; ++l_187) {
                      acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[e + T2_s1 * a + T2_s2 * l_187 + T2_s3 * j] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * d + Rvvvv_s3 * b, Xvooo + Xvooo_s1 * l_187 + Xvooo_s2 * k + Xvooo_s3 * i, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_188 = 0; l_188 < No; ++l_188) {
                      acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvooo[e + Xvooo_s1 * l_188 + Xvooo_s2 * k + Xvooo_s3 * i] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * d + Rvvvv_s3 * b, 1, T2 + a + T2_s2 * l_188 + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t l_189 = 0; l_189 < No; ++l_189) {
                    acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvooo[a + Xvooo_s1 * l_189 + Xvooo_s2 * k + Xvooo_s3 * i] * gk_dot(Rvvvv + Rvvvv_s2 * d + Rvvvv_s3 * b, T2 + T2_s2 * l_189 + T2_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_190 = 0; d_190 < Nv; ++d_190) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_190 + T2_s1 * a + T2_s2 * j + T2_s3 * k] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * d + Rvvvv_s3 * b, 1, Xvvvo + e + Xvvvo_s2 * d_190 + Xvvvo_s3 * i, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_191 = 0; d_191 < Nv; ++d_191) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvvvo[a + Xvvvo_s1 * e + Xvvvo_s2 * d_191 + Xvvvo_s3 * i] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * d + Rvvvv_s3 * b, 1, T2 + d_191 + T2_s2 * j + T2_s3 * k, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_192 = 0; d_192 < Nv; ++d_192) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_192 + T2_s1 * e + T2_s2 * j + T2_s3 * k] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * d + Rvvvv_s3 * b, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_192 + Xvvvo_s3 * i, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_193 = 0; d_193 < Nv; ++d_193) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_193 + T2_s1 * a + T2_s2 * k + T2_s3 * i] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * d + Rvvvv_s3 * b, 1, Xvvvo + e + Xvvvo_s2 * d_193 + Xvvvo_s3 * j, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_194 = 0; d_194 < Nv; ++d_194) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvvvo[a + Xvvvo_s1 * e + Xvvvo_s2 * d_194 + Xvvvo_s3 * j] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * d + Rvvvv_s3 * b, 1, T2 + d_194 + T2_s2 * k + T2_s3 * i, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_195 = 0; d_195 < Nv; ++d_195) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_195 + T2_s1 * e + T2_s2 * k + T2_s3 * i] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * d + Rvvvv_s3 * b, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_195 + Xvvvo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_196 = 0; d_196 < Nv; ++d_196) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_196 + T2_s1 * a + T2_s2 * i + T2_s3 * j] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * d + Rvvvv_s3 * b, 1, Xvvvo + e + Xvvvo_s2 * d_196 + Xvvvo_s3 * k, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_197 = 0; d_197 < Nv; ++d_197) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvvvo[a + Xvvvo_s1 * e + Xvvvo_s2 * d_197 + Xvvvo_s3 * k] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * d + Rvvvv_s3 * b, 1, T2 + d_197 + T2_s2 * i + T2_s3 * j, T2_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_198 = 0; d_198 < Nv; ++d_198) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_198 + T2_s1 * e + T2_s2 * i + T2_s3 * j] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * d + Rvvvv_s3 * b, Xvvvo + Xvvvo_s1 * a + Xvvvo_s2 * d_198 + Xvvvo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_199 = 0; l_199 < No; ++l_199) {
                      acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[e + T2_s1 * d + T2_s2 * l_199 + T2_s3 * k] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * b + Rvvvv_s3 * a, Xvooo + Xvooo_s1 * l_199 + Xvooo_s2 * i + Xvooo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_200 = 0; l_200 < No; ++l_200) {
                      acc -= 0.125 * Rvvvv[f + Rvvvv_s1 * e + Rvvvv_s2 * b + Rvvvv_s3 * a] * Xvooo[e + Xvooo_s1 * l_200 + Xvooo_s2 * i + Xvooo_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + T2_s1 * f + T2_s2 * l_200 + T2_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t l_201 = 0; l_201 < No; ++l_201) {
                    acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvooo[d + Xvooo_s1 * l_201 + Xvooo_s2 * i + Xvooo_s3 * j] * gk_dot(Rvvvv + Rvvvv_s2 * b + Rvvvv_s3 * a, T2 + T2_s2 * l_201 + T2_s3 * k, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_202 = 0; l_202 < No; ++l_202) {
                      acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[e + T2_s1 * d + T2_s2 * l_202 + T2_s3 * i] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * b + Rvvvv_s3 * a, Xvooo + Xvooo_s1 * l_202 + Xvooo_s2 * j + Xvooo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_203 = 0; l_203 < No; ++l_203) {
                      acc -= 0.125 * Rvvvv[f + Rvvvv_s1 * e + Rvvvv_s2 * b + Rvvvv_s3 * a] * Xvooo[e + Xvooo_s1 * l_203 + Xvooo_s2 * j + Xvooo_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + T2_s1 * f + T2_s2 * l_203 + T2_s3 * i, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t l_204 = 0; l_204 < No; ++l_204) {
                    acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvooo[d + Xvooo_s1 * l_204 + Xvooo_s2 * j + Xvooo_s3 * k] * gk_dot(Rvvvv + Rvvvv_s2 * b + Rvvvv_s3 * a, T2 + T2_s2 * l_204 + T2_s3 * i, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_205 = 0; l_205 < No; ++l_205) {
                      acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[e + T2_s1 * d + T2_s2 * l_205 + T2_s3 * j] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * b + Rvvvv_s3 * a, Xvooo + Xvooo_s1 * l_205 + Xvooo_s2 * k + Xvooo_s3 * i, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t l_206 = 0; l_206 < No; ++l_206) {
                      acc -= 0.125 * Rvvvv[f + Rvvvv_s1 * e + Rvvvv_s2 * b + Rvvvv_s3 * a] * Xvooo[e + Xvooo_s1 * l_206 + Xvooo_s2 * k + Xvooo_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, T2 + T2_s1 * f + T2_s2 * l_206 + T2_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t l_207 = 0; l_207 < No; ++l_207) {
                    acc -= 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * Xvooo[d + Xvooo_s1 * l_207 + Xvooo_s2 * k + Xvooo_s3 * i] * gk_dot(Rvvvv + Rvvvv_s2 * b + Rvvvv_s3 * a, T2 + T2_s2 * l_207 + T2_s3 * j, static_cast<int64_t>(Nv) * static_cast<int64_t>(Nv));
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_208 = 0; d_208 < Nv; ++d_208) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_208 + T2_s1 * d + T2_s2 * j + T2_s3 * k] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * b + Rvvvv_s3 * a, 1, Xvvvo + e + Xvvvo_s2 * d_208 + Xvvvo_s3 * i, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_209 = 0; d_209 < Nv; ++d_209) {
                      acc += 0.125 * Rvvvv[f + Rvvvv_s1 * e + Rvvvv_s2 * b + Rvvvv_s3 * a] * T2[d_209 + T2_s1 * f + T2_s2 * j + T2_s3 * k] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + Xvvvo_s1 * e + Xvvvo_s2 * d_209 + Xvvvo_s3 * i, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_210 = 0; d_210 < Nv; ++d_210) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_210 + T2_s1 * e + T2_s2 * j + T2_s3 * k] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * b + Rvvvv_s3 * a, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * d_210 + Xvvvo_s3 * i, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_211 = 0; d_211 < Nv; ++d_211) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_211 + T2_s1 * d + T2_s2 * k + T2_s3 * i] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * b + Rvvvv_s3 * a, 1, Xvvvo + e + Xvvvo_s2 * d_211 + Xvvvo_s3 * j, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_212 = 0; d_212 < Nv; ++d_212) {
                      acc += 0.125 * Rvvvv[f + Rvvvv_s1 * e + Rvvvv_s2 * b + Rvvvv_s3 * a] * T2[d_212 + T2_s1 * f + T2_s2 * k + T2_s3 * i] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + Xvvvo_s1 * e + Xvvvo_s2 * d_212 + Xvvvo_s3 * j, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_213 = 0; d_213 < Nv; ++d_213) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_213 + T2_s1 * e + T2_s2 * k + T2_s3 * i] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * b + Rvvvv_s3 * a, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * d_213 + Xvvvo_s3 * j, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_214 = 0; d_214 < Nv; ++d_214) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_214 + T2_s1 * d + T2_s2 * i + T2_s3 * j] * gk_dot_strided(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * b + Rvvvv_s3 * a, 1, Xvvvo + e + Xvvvo_s2 * d_214 + Xvvvo_s3 * k, Xvvvo_s1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t j = 0; j < No; ++j) {
              for (int64_t k = 0; k < No; ++k) {
                for (int64_t f = 0; f < Nv; ++f) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_215 = 0; d_215 < Nv; ++d_215) {
                      acc += 0.125 * Rvvvv[f + Rvvvv_s1 * e + Rvvvv_s2 * b + Rvvvv_s3 * a] * T2[d_215 + T2_s1 * f + T2_s2 * i + T2_s3 * j] * gk_dot_strided(T2 + c + T2_s2 * j + T2_s3 * k, T2_s1, Xvvvo + Xvvvo_s1 * e + Xvvvo_s2 * d_215 + Xvvvo_s3 * k, 1, Nv);
                    }
                  }
                }
              }
            }
            for (int64_t d = 0; d < Nv; ++d) {
              for (int64_t j = 0; j < No; ++j) {
                for (int64_t k = 0; k < No; ++k) {
                  for (int64_t e = 0; e < Nv; ++e) {
                    for (int64_t d_216 = 0; d_216 < Nv; ++d_216) {
                      acc += 0.125 * T2[c + T2_s1 * d + T2_s2 * j + T2_s3 * k] * T2[d_216 + T2_s1 * e + T2_s2 * i + T2_s3 * j] * gk_dot(Rvvvv + Rvvvv_s1 * e + Rvvvv_s2 * b + Rvvvv_s3 * a, Xvvvo + Xvvvo_s1 * d + Xvvvo_s2 * d_216 + Xvvvo_s3 * k, static_cast<int64_t>(Nv));
                    }
                  }
                }
              }
            }
            Gvvvo[a + Gvvvo_s1 * b + Gvvvo_s2 * c + Gvvvo_s3 * i] += acc;
            Gvvvo[b + Gvvvo_s1 * a + Gvvvo_s2 * c + Gvvvo_s3 * i] -= acc;
          }
        }
      }
    }
  }
}

}  // namespace kelvane
