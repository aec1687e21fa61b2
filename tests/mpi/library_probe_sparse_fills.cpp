// The probe's sparse-fill family: the sparse QM path's two-electron pair
// blocks, Coulomb and exchange builds, pair-density energies and far-field
// potentials over an atom-pair pattern whose entries are shared out over the
// nodes. Every node fills and contracts its own entries; the per-atom
// results are summed onto the master, the exchange blocks gathered into one
// packed matrix there. The results must not depend on the node count.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "qmmodel/basis_layout.h"
#include "qmmodel/params/qm_params.h"
#include "qmmodel/qm_movmm1/block_sparse.h"
#include "qmmodel/qm_movmm1/dense.h"
#include "qmmodel/sparse_energy_layout.h"
#include "qmmodel/sparse_fock.h"
#include "qmmodel/sparse_multipoles.h"
#include "qmmodel/sparse_n2_engine.h"
#include "qmmodel/sparse_two_electron.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

constexpr int32_t kAtoms = 6;
const int32_t kZ[kAtoms] = {1, 6, 8, 1, 6, 1};
const double kXyz[3 * kAtoms] = {0.1, 0.2, -1.9, 0.0, 0.0, 0.0, 2.3, 0.1, 0.3,
                                 -0.4, 1.8, 0.7, -2.6, -0.9, 0.4, -3.1, -2.7, 1.2};

QmData* load_third_set() {
  if (run_state.master) {
    const std::string path = std::string(KELVANE_QM_DATA_DIR) + "/third_set.qmdata";
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
      std::printf(" cannot open %s\n", path.c_str());
      run_fatal_stop();
    }
    QmData* block = qm_parse_parameter_group(f, "qmdata", 0);
    std::fclose(f);
    qm_store_parameters(block, "qmdata_sparse_fills");
    mem_release(block);
  }
  return qm_load_parameters("qmdata_sparse_fills");
}

struct Blocks {
  std::vector<double> storage;
  std::vector<double*> ptr;
};

}  // namespace

void run_sparse_fills() {
  const int32_t nodes = run_state.nodes, me = run_state.node;
  QmData* d = load_third_set();
  std::vector<int32_t> offsets(2 * kAtoms + 1), o1, o2;
  qm_lay_out_basis(offsets.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kZ, d, kAtoms);
  o1.assign(offsets.begin(), offsets.begin() + kAtoms + 1);
  for (int32_t i = 0; i <= kAtoms; ++i) o2.push_back(offsets[kAtoms + i] - offsets[kAtoms]);
  const int32_t n1 = o1[kAtoms];
  auto density = [](int32_t r, int32_t c) { return std::cos(0.3 + 0.21 * (r + c)) + 0.1 * std::sin(0.7 * r * c); };
  // This node's entries of the lower triangle with the diagonal, the
  // off-diagonal ones apart for the far-field kernels.
  std::vector<int32_t> cols, starts{0}, far_cols, far_starts{0}, env, env_starts{0};
  for (int32_t i = 0; i < kAtoms; ++i) {
    for (int32_t j = 0; j <= i; ++j)
      if ((i + 2 * j) % nodes == me) {
        cols.push_back(j);
        if (j != i) far_cols.push_back(j);
      }
    starts.push_back(static_cast<int32_t>(cols.size()));
    far_starts.push_back(static_cast<int32_t>(far_cols.size()));
    for (int32_t j = 0; j < kAtoms; ++j) env.push_back(j);
    env_starts.push_back(static_cast<int32_t>(env.size()));
  }
  auto pair_blocks = [&](const int32_t* set2) {
    Blocks b;
    b.ptr.assign(cols.size() + 1, nullptr);
    b.storage.assign(qm_set_pair_blocks_layout(nullptr, o1.data(), set2, cols.data(), starts.data(), kAtoms) + 1,
                     0.0);
    b.ptr[0] = b.storage.data();
    qm_set_pair_blocks_layout(b.ptr.data(), o1.data(), set2, cols.data(), starts.data(), kAtoms);
    return b;
  };
  auto dense_blocks = [&](bool fill) {
    Blocks b;
    b.ptr.assign(cols.size() + 1, nullptr);
    b.storage.assign(qm_bsm_set_layout(nullptr, o1.data(), o1.data(), cols.data(), starts.data(), kAtoms, 0) + 1,
                     0.0);
    b.ptr[0] = b.storage.data();
    qm_bsm_set_layout(b.ptr.data(), o1.data(), o1.data(), cols.data(), starts.data(), kAtoms, 0);
    for (int32_t i = 0; fill && i < kAtoms; ++i)
      for (int32_t k = starts[i]; k < starts[i + 1]; ++k) {
        double* out = b.ptr[k];
        for (int32_t r = o1[i]; r < o1[i + 1]; ++r)
          for (int32_t c = o1[cols[k]]; c < o1[cols[k] + 1]; ++c) *out++ = density(r, c);
      }
    return b;
  };
  Blocks set1 = pair_blocks(nullptr), mixed = pair_blocks(o2.data());
  qm_sparse_build_eri_blocks(set1.ptr.data(), kXyz, kZ, d, cols.data(), starts.data(), env.data(),
                             env_starts.data(), 0, kAtoms);
  qm_sparse_build_eri_blocks(mixed.ptr.data(), kXyz, kZ, d, cols.data(), starts.data(), nullptr, nullptr, 1, kAtoms);

  // One-centre densities of every atom (every node holds them all).
  std::vector<double> atom_d, atom_f, atom_v;
  std::vector<double*> pd(kAtoms), pf(kAtoms), pv(kAtoms);
  atom_d.assign(qm_set_diag_blocks_layout(nullptr, o1.data(), o1.data(), kAtoms), 0.0);
  atom_f.assign(atom_d.size(), 0.0);
  atom_v.assign(qm_set_diag_blocks_layout(nullptr, o1.data(), o2.data(), kAtoms) + 1, 0.0);
  pd[0] = atom_d.data();
  pf[0] = atom_f.data();
  pv[0] = atom_v.data();
  qm_set_diag_blocks_layout(pd.data(), o1.data(), o1.data(), kAtoms);
  qm_set_diag_blocks_layout(pf.data(), o1.data(), o1.data(), kAtoms);
  qm_set_diag_blocks_layout(pv.data(), o1.data(), o2.data(), kAtoms);
  for (int32_t i = 0; i < kAtoms; ++i) {
    double* out = pd[i];
    for (int32_t r = o1[i]; r < o1[i + 1]; ++r)
      for (int32_t c = o1[i]; c < o1[i + 1]; ++c) *out++ = density(r, c);
  }
  qm_sparse_build_coulomb(pf.data(), pd.data(), set1.ptr.data(), o1.data(), o2.data(), cols.data(), starts.data(), 0,
                          kAtoms);
  qm_sparse_build_coulomb(pv.data(), pd.data(), mixed.ptr.data(), o1.data(), o2.data(), cols.data(), starts.data(),
                          1, kAtoms);
  msg_transfer(atom_f.data(), static_cast<int32_t>(atom_f.size()), 2, 0, '+');
  msg_transfer(atom_v.data(), static_cast<int32_t>(atom_v.size()), 2, 0, '+');
  emit("sparse_fills.coulomb.set1", atom_f, kSumTolerance);
  emit("sparse_fills.coulomb.mixed", atom_v, kSumTolerance);

  // Exchange into this node's blocks, gathered on the master.
  Blocks D = dense_blocks(true), K = dense_blocks(false);
  qm_sparse_build_exchange(K.ptr.data(), D.ptr.data(), set1.ptr.data(), o1.data(), o2.data(), cols.data(),
                           cols.data(), cols.data(), starts.data(), starts.data(), starts.data(), 0, kAtoms);
  std::vector<double> packed(run_state.master ? int64_t{n1} * (n1 + 1) / 2 : 1, 0.0);
  qm_bsm_gather_dense(packed.data(), K.ptr.data(), o1.data(), o1.data(), cols.data(), starts.data(), kAtoms, 0, 0,
                      0);
  if (run_state.master) emit("sparse_fills.exchange.set1", packed, 0.0);

  // The energy of the Coulomb and exchange pair densities.
  Blocks P = pair_blocks(nullptr);
  qm_sparse_build_coulomb_pair_density(pd.data(), nullptr, P.ptr.data(), o1.data(), o2.data(), cols.data(),
                                       starts.data(), 0, kAtoms);
  qm_sparse_build_exchange_pair_density(D.ptr.data(), nullptr, P.ptr.data(), o1.data(), o2.data(), cols.data(),
                                        nullptr, cols.data(), starts.data(), nullptr, starts.data(), 0, kAtoms, -0.5);
  double energy = 0;
  std::vector<double> u(4096), v(4096);
  for (int32_t i = 0; i < kAtoms; ++i)
    for (int32_t k = starts[i]; k < starts[i + 1]; ++k) {
      const int64_t count = qm_unpack_set1_pair_block(u.data(), set1.ptr[k], kZ, d, i, cols[k]);
      qm_unpack_set1_pair_block(v.data(), P.ptr[k], kZ, d, i, cols[k]);
      for (int64_t q = 0; q < count; ++q) energy += u[q] * v[q];
    }
  msg_transfer(&energy, 1, 2, 0, '+');
  emit("sparse_fills.pair_density_energy", &energy, 1, kSumTolerance);

  // Far field: the moments of the one-centre densities, their potentials
  // over this node's pairs and the gradient of the moment energy.
  std::vector<int32_t> t(kAtoms);
  const int64_t length = qm_sparse_multipole_orders(t.data(), kZ, d, 0, kAtoms);
  std::vector<double> moments(length, 0.0), potentials(length, 0.0), gradient(3 * kAtoms, 0.0);
  std::vector<double*> pm(kAtoms), pp(kAtoms);
  for (int32_t i = 0, at = 0; i < kAtoms; at += qm_multipole_length(t[i]), ++i) {
    pm[i] = moments.data() + at;
    pp[i] = potentials.data() + at;
  }
  qm_sparse_atom_multipoles(pm.data(), pd.data(), t.data(), kZ, d, 0, kAtoms);
  qm_sparse_multipole_potentials(pp.data(), pm.data(), kXyz, t.data(), t.data(), far_cols.data(), far_starts.data(),
                                 kAtoms);
  qm_sparse_add_multipole_gradient(gradient.data(), pm.data(), pm.data(), kXyz, t.data(), t.data(), far_cols.data(),
                                   far_starts.data(), 0.5, kAtoms);
  msg_transfer(potentials.data(), static_cast<int32_t>(length), 2, 0, '+');
  msg_transfer(gradient.data(), 3 * kAtoms, 2, 0, '+');
  emit("sparse_fills.multipole_potentials", potentials, kSumTolerance);
  emit("sparse_fills.multipole_gradient", gradient, kSumTolerance);
  mem_release(d);
}

// The "QM_N2" set-up on a chain of 40 atoms: the pair lists (the same on
// every node count) and, summed over the nodes, how often each atom pair is
// in a node's selection: every pair exactly once on any node count.
void run_qm_n2_layout() {
  QmData* d = load_third_set();
  std::vector<int32_t> z;
  std::vector<double> xyz;
  for (int32_t u = 0; u < 20; ++u) {
    const double x = 2.4 * u, y = (u % 2) ? 0.8 : -0.8;
    z.insert(z.end(), {6, 1});
    xyz.insert(xyz.end(), {x, y, 0.1 * u, x + 0.3, 2.5 * y, 0.1 * u + 0.4});
  }
  const int32_t n = static_cast<int32_t>(z.size());
  QmCtrl c;
  qm_default_controls(&c);
  c.distance[0] = 9.0;
  c.distance[1] = 1.0;
  c.direct = 0;
  QmN2Layout l;
  qm_n2_lay_out(&l, xyz.data(), z.data(), d, n, c);
  auto indicator = [&](const QmPairPattern& p) {
    std::vector<int32_t> m(static_cast<size_t>(n) * n, 0);
    for (int32_t i = 0; i < n; ++i)
      for (int32_t q = p.starts[i]; q < p.starts[i + 1]; ++q) ++m[static_cast<size_t>(i) * n + p.columns[q]];
    return m;
  };
  const std::pair<const char*, const QmPairPattern*> lists[] = {
      {"overlap", &l.overlap}, {"distance", &l.distance}, {"two_hop", &l.two_hop}, {"union", &l.union_list}};
  for (const auto& [name, p] : lists) {
    const std::vector<int32_t> m = indicator(*p);
    emit_integers(std::string("qm_n2_layout.") + name, m.data(), static_cast<int64_t>(m.size()));
  }
  const std::pair<const char*, const QmPairPattern*> selections[] = {
      {"h", &l.h},       {"h_all", &l.h_all}, {"p", &l.p},         {"p2", &l.p2},
      {"product", &l.product}, {"mixed", &l.mixed}, {"near", &l.near}, {"far", &l.far}};
  for (const auto& [name, p] : selections) {
    std::vector<int32_t> m = indicator(*p);
    msg_transfer(m.data(), static_cast<int32_t>(m.size()), 1, 0, '+');
    emit_integers(std::string("qm_n2_layout.selected.") + name, m.data(), static_cast<int64_t>(m.size()));
  }
  mem_release(d);
}

// One "QM_N2" evaluation at a fixed P on the same chain, with the far field
// by multipoles and by stored far blocks: the energy, its derivative G in P
// and the exact Hessian times a fixed direction, the same on every node
// count.
void run_qm_n2_probe() {
  QmData* d = load_third_set();
  std::vector<int32_t> z;
  std::vector<double> xyz;
  for (int32_t u = 0; u < 20; ++u) {
    const double x = 2.4 * u, y = (u % 2) ? 0.8 : -0.8;
    z.insert(z.end(), {6, 1});
    xyz.insert(xyz.end(), {x, y, 0.1 * u, x + 0.3, 2.5 * y, 0.1 * u + 0.4});
  }
  const int32_t n = static_cast<int32_t>(z.size());
  const int32_t n1 = qm_count_orbital_functions(z.data(), d, n);
  const int64_t packed = int64_t{n1} * (n1 + 1) / 2;
  std::vector<double> P(packed), dir(packed);
  for (int32_t r = 0, k = 0; r < n1; ++r)
    for (int32_t c = 0; c <= r; ++c, ++k) {
      const double decay = std::exp(-0.05 * (r - c));
      P[k] = (r == c ? 0.4 : 0.0) + 0.1 * decay * std::cos(0.37 * r + 0.11 * c);
      dir[k] = decay * std::sin(0.23 * r - 0.41 * c + 0.2);
    }
  for (int32_t direct : {1, 0}) {
    QmCtrl c;
    qm_default_controls(&c);
    c.distance[0] = 7.0;
    c.distance[1] = 2.0;
    c.direct = direct;
    QmN2Request in;
    in.xyz = xyz.data();
    in.z = z.data();
    in.controls = &c;
    in.n = n;
    QmN2Probe out;
    qm_n2_probe(&out, in, d, P.data(), dir.data());
    const std::string tag = std::string("qm_n2_probe.direct") + (direct ? "1." : "0.");
    emit(tag + "energy", &out.energy, 1, 1e-12);
    emit(tag + "G", out.G.data(), packed, 1e-11);
    emit(tag + "Hd", out.Hd.data(), packed, 1e-11);
  }
  mem_release(d);
}

}  // namespace kelvane::library_probe
