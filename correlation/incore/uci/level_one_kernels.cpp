// UCI two-electron couplings of blocks one hole-particle pair apart in one
// spin: the (ov|oo) terms that move holes and the (ov|vv) terms that move
// particles. Down members gather into the lower block, up members scatter
// the transpose from it. Spin X changes level, Y keeps it.
#include "correlation/incore/uci/strings.h"
#include "correlation/incore/uci/uci.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace uci;

// Index data shared by both kernels. The arrays are indexed by spin, 0 for alpha and 1 for beta; l
// and gh describe the higher block, lo and gl the lower one.
struct Frame {
  int32_t no[2], nv[2], l[2], lo[2];
  int X, Y;
  Geo gl, gh;
  int64_t o;
};

bool frame(Frame* f, int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb, int X) {
  f->no[0] = noa, f->no[1] = nob, f->nv[0] = nva, f->nv[1] = nvb, f->l[0] = la, f->l[1] = lb;
  // On false the geometries and o are not set, so a caller must return without using the frame.
  if (!fits(f->no, f->nv, f->l) || f->l[X] < 1) return false;
  f->X = X, f->Y = 1 - X;
  f->lo[0] = la, f->lo[1] = lb;
  --f->lo[X];
  f->gl = geometry(f->no, f->nv, f->lo);
  f->gh = geometry(f->no, f->nv, f->l);
  const int64_t nact = noa + nva;
  // Number of orbital pairs p >= q, counted from the alpha orbitals; cross takes it to address
  // Rab. With noa = 2 and nva = 3, nact is 5 and o is 15.
  f->o = nact * (nact + 1) / 2;
  return true;
}

// One hole change (lower hole offset hl, higher hh, sign sh) applied over the
// particles: the X particle string gains g with vals[g].
void apply_particle_insert(double* out, const double* in, const Frame& f, const Space& P, int64_t hl, int64_t hh,
                           double sh, const double* vals, bool down) {
  // vals is indexed by the particle number counted from 0, without the hole offset. The caller has
  // already folded the whole hole part into hl, hh and sh, so one vals array serves every particle
  // string of both spins.
  const int X = f.X, Y = f.Y;
  const int32_t ni = P.nins();
  for (int64_t py = 0; py < f.gl.CP[Y]; ++py)
    for (int32_t px = 0; px < P.count; ++px) {
      const int64_t il = hl + py * f.gl.sP[Y] + px * f.gl.sP[X];
      const double* base = nullptr;
      const int64_t ih0 = hh + py * f.gh.sP[Y];
      const int32_t* e = P.ins + static_cast<int64_t>(px) * ni * 3;
      // Down sums over all insertions and writes out[il] once; up reads in[il] once and spreads it
      // over the same targets with the same factors. il is valid only in the lower block and ih0
      // only in the higher one, so in and out swap roles between the branches.
      if (down) {
        base = in + ih0;
        double acc = 0.0;
        for (int32_t b = 0; b < ni; ++b, e += 3) acc += sgn(e[2]) * vals[e[1]] * base[e[0] * f.gh.sP[X]];
        out[il] += sh * acc;
      } else {
        double* t = out + ih0;
        const double c = sh * in[il];
        for (int32_t b = 0; b < ni; ++b, e += 3) t[e[0] * f.gh.sP[X]] += sgn(e[2]) * vals[e[1]] * c;
      }
    }
}

void hole_kernel(double* out, const double* RX, const double* Rab, const double* in, int32_t noa, int32_t nob,
                 int32_t nva, int32_t nvb, int32_t la, int32_t lb, int X, bool down) {
  Frame f;
  if (!frame(&f, noa, nob, nva, nvb, la, lb, X)) return;
  const int Y = f.Y;
  const int32_t q = f.l[X], ox = f.no[X];
  // I, H and P belong to spin X at one or two orbitals below the higher level, T and K to the
  // holes of Y. At q = 1 the size of H is -1, and at l[Y] = 0 that of K is; the q >= 2 test and
  // the continue below keep those spaces from being read.
  Work w({{f.no[X], q - 1}, {f.no[X], q - 2}, {f.nv[X], q - 1}, {f.no[Y], f.l[Y]}, {f.no[Y], f.l[Y] - 1}});
  const Space &I = w.sp[0], &H = w.sp[1], &P = w.sp[2], &T = w.sp[3], &K = w.sp[4];
  // The extra element keeps the request above zero even without particles. The array is refilled
  // for each hole change.
  double* vals = mem_take(f.nv[X] + 1);
  for (int64_t hy = 0; hy < f.gl.CH[Y]; ++hy)
    for (int32_t hx = 0; hx < I.count; ++hx) {
      const int64_t hl = hy * f.gl.sH[Y] + hx * f.gl.sH[X];
      // term S: hole k leaves, i < j enter
      for (int32_t r = 0; q >= 2 && r < q - 1; ++r) {
        // The path goes from q - 1 holes down to q - 2, then up twice to q. With q = 2 and hx =
        // {2}, removing k = 2 leaves the empty string, and j = 3 then i = 1 lead to {1,3}. i or j
        // may equal k, in which case k only stands by while one hole is added.
        const int32_t* re = I.rem + (static_cast<int64_t>(hx) * (q - 1) + r) * 3;
        const int32_t k = re[1];
        const int32_t* je = H.ins + static_cast<int64_t>(re[0]) * H.nins() * 3;
        for (int32_t a = 0; a < H.nins(); ++a, je += 3) {
          const int32_t j = je[1], u = je[2];
          const int32_t* ie = I.ins + static_cast<int64_t>(je[0]) * I.nins() * 3;
          // Stopping at the first i >= j relies on insertions being listed by ascending orbital.
          // It visits each pair of entering holes once; the exchange part of vals accounts for the
          // other order.
          for (int32_t b = 0; b < I.nins() && ie[1] < j; ++b, ie += 3) {
            const int32_t i = ie[1], s = ie[2];
            // vals[g] is (i g|j k) - (i k|j g). It depends on no particle string, so it is formed
            // before the particle loops rather than inside them.
            for (int32_t g = 0; g < f.nv[X]; ++g)
              vals[g] = same(RX, i, ox + g, j, k) - same(RX, i, k, j, ox + g);
            // The sign joins the removal position r, the insertion parities u and s, and one extra
            // minus: r = 0, u = 0, s = 1 sums to 2 and gives +1.
            apply_particle_insert(out, in, f, P, hl, hy * f.gh.sH[Y] + ie[0] * f.gh.sH[X], sgn(r + s + u + 1), vals,
                                  down);
          }
        }
      }
      // term X: i enters the X holes, hole k of Y is replaced by j
      if (f.l[Y] < 1) continue;
      // The hole string of Y keeps its level here, so it is taken apart with T and rebuilt with K,
      // and its new index je[0] replaces hy in the higher offset. j may equal k, which covers the
      // holes of Y that stay in place.
      const int32_t* ie = I.ins + static_cast<int64_t>(hx) * I.nins() * 3;
      for (int32_t a = 0; a < I.nins(); ++a, ie += 3) {
        const int32_t i = ie[1], s = ie[2];
        for (int32_t r = 0; r < f.l[Y]; ++r) {
          const int32_t* re = T.rem + (hy * f.l[Y] + r) * 3;
          const int32_t k = re[1];
          const int32_t* je = K.ins + static_cast<int64_t>(re[0]) * K.nins() * 3;
          for (int32_t b = 0; b < K.nins(); ++b, je += 3) {
            const int32_t j = je[1], u = je[2];
            const int64_t PY = pair(j, k);
            // Electrons of opposite spin have no exchange, so a single integral is enough. X tells
            // cross which spin the first pair belongs to, which lets one Rab serve both the alpha
            // and the beta kernels.
            for (int32_t g = 0; g < f.nv[X]; ++g) vals[g] = cross(Rab, f.o, X, pair(i, ox + g), PY);
            apply_particle_insert(out, in, f, P, hl, je[0] * f.gh.sH[Y] + ie[0] * f.gh.sH[X], sgn(s + r + u + 1),
                                  vals, down);
          }
        }
      }
    }
  mem_release(vals);
}

void particle_kernel(double* out, const double* RX, const double* Rab, const double* in, int32_t noa, int32_t nob,
                     int32_t nva, int32_t nvb, int32_t la, int32_t lb, int X, bool down) {
  Frame f;
  if (!frame(&f, noa, nob, nva, nvb, la, lb, X)) return;
  const int Y = f.Y;
  const int32_t q = f.l[X], ox = f.no[X], oy = f.no[Y], nx = f.nv[X], ny = f.nv[Y];
  // As in hole_kernel, G at q = 1 and K at l[Y] = 0 have size -1 and must stay unread; useS and
  // useX see to that.
  Work w({{f.no[X], q - 1}, {f.nv[X], q - 1}, {f.nv[X], q - 2}, {f.nv[Y], f.l[Y]}, {f.nv[Y], f.l[Y] - 1}});
  const Space &I = w.sp[0], &P = w.sp[1], &G = w.sp[2], &Q = w.sp[3], &K = w.sp[4];
  const Geo &gl = f.gl, &gh = f.gh;
  // Couplings of every new hole m, formed once per call:
  // TS[m][x][f][e] = (m e|x f) - (m f|x e), TX[m][g][V][y] = (m g|V y)ab.
  const int64_t ns = static_cast<int64_t>(nx) * nx * nx, nxy = static_cast<int64_t>(nx) * ny * ny;
  const bool useS = q >= 2, useX = f.l[Y] >= 1;
  // Both tables share one allocation, and a term that is switched off takes no room. With 2 holes,
  // nx = 3 and ny = 4, ns is 27 and nxy is 48, so 151 elements are requested and TX starts at 54.
  // Without term S, TX starts at TS itself.
  double* TS = mem_take(f.no[X] * ((useS ? ns : 0) + (useX ? nxy : 0)) + 1);
  double* TX = TS + (useS ? f.no[X] * ns : 0);
  for (int32_t m = 0; m < f.no[X]; ++m) {
    // Swapping e and f changes the sign of an entry, so the loops below need only e < f. The last
    // index is the one the innermost loop runs over, which makes each row contiguous.
    if (useS)
      for (int32_t x = 0; x < nx; ++x)
        for (int32_t fo = 0; fo < nx; ++fo)
          for (int32_t e = 0; e < nx; ++e)
            TS[((m * nx + x) * nx + fo) * nx + e] =
                same(RX, m, ox + e, ox + x, ox + fo) - same(RX, m, ox + fo, ox + x, ox + e);
    if (useX)
      for (int32_t g = 0; g < nx; ++g) {
        const int64_t PX = pair(m, ox + g);
        for (int32_t V = 0; V < ny; ++V)
          for (int32_t y = 0; y < ny; ++y)
            TX[((m * nx + g) * ny + V) * ny + y] = cross(Rab, f.o, X, PX, pair(oy + V, oy + y));
      }
  }
  for (int64_t hy = 0; hy < gl.CH[Y]; ++hy)
    for (int32_t hx = 0; hx < I.count; ++hx) {
      const int32_t* me = I.ins + static_cast<int64_t>(hx) * I.nins() * 3;
      for (int32_t a = 0; a < I.nins(); ++a, me += 3) {
        // Here i is the parity of inserting hole m, not an orbital as in hole_kernel.
        const int32_t m = me[1], i = me[2];
        const int64_t hl = hy * gl.sH[Y] + hx * gl.sH[X], hh = hy * gh.sH[Y] + me[0] * gh.sH[X];
        const double* TSm = TS + m * ns;
        const double* TXm = TX + m * nxy;
        for (int64_t py = 0; py < gl.CP[Y]; ++py)
          for (int32_t px = 0; px < P.count; ++px) {
            const int64_t il = hl + py * gl.sP[Y] + px * gl.sP[X];
            const int64_t ih0 = hh + py * gh.sP[Y];
            double acc = 0.0;
            // In the down direction in is the higher block, where il has no meaning, so it is not
            // read.
            const double cin = down ? 0.0 : in[il];
            // term S: particle x is replaced by the pair e < f
            for (int32_t c = 0; useS && c < q - 1; ++c) {
              // The X particles lose x and then gain f and e. With q = 3 and px = {1,4}, removing
              // 1 leaves {4}, f = 3 gives {3,4} and e = 0 gives {0,3,4}. After f is in, the string
              // again has q - 1 particles, so the insertions of P apply to it.
              const int32_t* re = P.rem + (static_cast<int64_t>(px) * (q - 1) + c) * 3;
              const int32_t* fe = G.ins + static_cast<int64_t>(re[0]) * G.nins() * 3;
              for (int32_t b = 0; b < G.nins(); ++b, fe += 3) {
                const int32_t fo = fe[1];
                const double sgo = sgn(i + c + fe[2]);
                // The row offset must match the layout used to fill TS: with nx = 5, x = 1 and f =
                // 3 it is (1 * 5 + 3) * 5 = 40.
                const double* row = TSm + (re[1] * nx + fo) * nx;
                const int32_t* ee = P.ins + static_cast<int64_t>(fe[0]) * P.nins() * 3;
                if (down)
                  for (int32_t d = 0; d < P.nins() && ee[1] < fo; ++d, ee += 3)
                    acc += sgo * sgn(ee[2]) * row[ee[1]] * in[ih0 + ee[0] * gh.sP[X]];
                else
                  for (int32_t d = 0; d < P.nins() && ee[1] < fo; ++d, ee += 3)
                    out[ih0 + ee[0] * gh.sP[X]] += sgo * sgn(ee[2]) * row[ee[1]] * cin;
              }
            }
            // term X: g enters the X particles, particle V of Y is replaced by y
            if (useX) {
              const int32_t* ge = P.ins + static_cast<int64_t>(px) * P.nins() * 3;
              for (int32_t b = 0; b < P.nins(); ++b, ge += 3) {
                // This starts from hh and not from ih0, because the particle string of Y changes
                // too; its offset is added from ye[0] in the innermost loop.
                const int64_t hg = hh + ge[0] * gh.sP[X];
                for (int32_t r = 0; r < f.l[Y]; ++r) {
                  const int32_t* re = Q.rem + (py * f.l[Y] + r) * 3;
                  const double sgo = sgn(i + ge[2] + r);
                  const double* row = TXm + (ge[1] * ny + re[1]) * ny;
                  const int32_t* ye = K.ins + static_cast<int64_t>(re[0]) * K.nins() * 3;
                  if (down)
                    for (int32_t d = 0; d < K.nins(); ++d, ye += 3)
                      acc += sgo * sgn(ye[2]) * row[ye[1]] * in[hg + ye[0] * gh.sP[Y]];
                  else
                    for (int32_t d = 0; d < K.nins(); ++d, ye += 3)
                      out[hg + ye[0] * gh.sP[Y]] += sgo * sgn(ye[2]) * row[ye[1]] * cin;
                }
              }
            }
            // Both terms are collected in acc, so the lower element is updated once. The up
            // direction has already written its contributions inside the loops.
            if (down) out[il] += acc;
          }
      }
    }
  // TX lies inside the same allocation, so this one release covers both tables.
  mem_release(TS);
}

}  // namespace

// RX receives the same-spin integrals of the spin that changes level, here Raa; Rab is passed on
// in the same form for either spin.
void icci_sigma_alpha_down_hole(double* out, const double* Raa, const double* Rab, const double* in, int32_t noa,
                                int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  hole_kernel(out, Raa, Rab, in, noa, nob, nva, nvb, la, lb, 0, true);
}
void icci_sigma_beta_down_hole(double* out, const double* Rbb, const double* Rab, const double* in, int32_t noa,
                               int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  hole_kernel(out, Rbb, Rab, in, noa, nob, nva, nvb, la, lb, 1, true);
}
// la and lb keep naming the higher block, which out now holds, while in has the size of the lower
// one.
void icci_sigma_alpha_up_hole(double* out, const double* Raa, const double* Rab, const double* in, int32_t noa,
                              int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  hole_kernel(out, Raa, Rab, in, noa, nob, nva, nvb, la, lb, 0, false);
}
void icci_sigma_beta_up_hole(double* out, const double* Rbb, const double* Rab, const double* in, int32_t noa,
                             int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  hole_kernel(out, Rbb, Rab, in, noa, nob, nva, nvb, la, lb, 1, false);
}
void icci_sigma_alpha_down_particle(double* out, const double* Raa, const double* Rab, const double* in, int32_t noa,
                                    int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  particle_kernel(out, Raa, Rab, in, noa, nob, nva, nvb, la, lb, 0, true);
}
void icci_sigma_beta_down_particle(double* out, const double* Rbb, const double* Rab, const double* in, int32_t noa,
                                   int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  particle_kernel(out, Rbb, Rab, in, noa, nob, nva, nvb, la, lb, 1, true);
}
void icci_sigma_alpha_up_particle(double* out, const double* Raa, const double* Rab, const double* in, int32_t noa,
                                  int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  particle_kernel(out, Raa, Rab, in, noa, nob, nva, nvb, la, lb, 0, false);
}
// With X = 1 the beta level is the one that must be at least 1; la may be 0, in which case term X
// is skipped.
void icci_sigma_beta_up_particle(double* out, const double* Rbb, const double* Rab, const double* in, int32_t noa,
                                 int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  particle_kernel(out, Rbb, Rab, in, noa, nob, nva, nvb, la, lb, 1, false);
}

}  // namespace kelvane
