// IM model: one instance is its type energy plus the restraint to the best
// rigid pose; parameter derivatives agree with finite differences of the
// energy; the last kind's charge is fixed by the net charge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fitting/im_model.h"
#include "mm/im_data.h"
#include "mm/mm_fit.h"
#include "molecule/match.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Checks the IM energy and its parameter derivatives on a small text model with a three-site water
// and a one-site ion. model_im_model parses the text and prepares the ImData, while Cluster and
// add_water supply coordinates with matching labels. The derivative test changes the model through
// the addresses held by the parameter entries and prepares it again before each energy. The last
// test feeds labels that cannot be assigned and expects a stop with a fitting message.
const char* kModel = R"($imdata
@ water
  8 0.0 0.0 0.2 O
  1 1.4 0.0 -0.9 H1
  1 -1.4 0.0 -0.9 H2
x
  1 0.0 0.0 0.2
  2 1.4 0.0 -0.9
  2 -1.4 0.0 -0.9
e -76.0 h 0.5 q 0
c
 -0.8 1.0 2.0 3.0
  0.3 0.5 1.5 0.7
@ ion
 11 0.0 0.0 0.0 Na
x
  1 0.0 0.0 0.0
e -162.0 h 0.1 q 1
c
  0.9 2.0 1.0 5.0
& water ion
 0.11 0.22
& water water
 1
 2 3
$end
)";

// Preparation has to follow reading, since the energy works on the prepared data. The capture
// keeps anything the reader prints out of the test output.
std::unique_ptr<ImData> model_im_model() {
  std::FILE* f = std::tmpfile();
  std::fputs(kModel, f);
  auto d = std::make_unique<ImData>();
  testing::internal::CaptureStdout();
  mm_read_imdata_group(f, "imdata", d.get());
  testing::internal::GetCapturedStdout();
  std::fclose(f);
  mm_prepare_imdata(d.get());
  return d;
}

// The three vectors grow together: atom i has its coordinates at xyz[3 * i] and its label at
// names[32 * i]. A label may have at most 31 characters, to leave room for the terminator.
struct Cluster {
  std::vector<double> xyz;
  std::vector<int32_t> z;
  std::vector<char> names;
  void add(const char* label, int32_t atomic_number, double x, double y, double w) {
    xyz.insert(xyz.end(), {x, y, w});
    z.push_back(atomic_number);
    names.resize(names.size() + 32, 0);
    std::strcpy(&names[names.size() - 32], label);
  }
  int32_t n() const { return static_cast<int32_t>(z.size()); }
};

// Water turned about an axis, moved, and bent a little.
void add_water(Cluster* c, int k, const double* shift, double turn) {
  const double ref[3][3] = {{0.0, 0.0, 0.2}, {1.4, 0.0, -0.9}, {-1.4, 0.0, -0.9}};
  // The displacements differ from atom to atom, so no rigid motion can undo them and the restraint
  // energy is not zero.
  const double bend[3][3] = {{0.01, -0.02, 0.0}, {0.05, 0.03, -0.04}, {-0.02, 0.01, 0.06}};
  const char* atoms[3] = {"O", "H1", "H2"};
  const int32_t z[3] = {8, 1, 1};
  for (int i = 0; i < 3; ++i) {
    // The turn is about the z axis and is applied before the shift, so z itself only gets the
    // shift and the bend.
    double x = std::cos(turn) * ref[i][0] - std::sin(turn) * ref[i][1];
    double y = std::sin(turn) * ref[i][0] + std::cos(turn) * ref[i][1];
    // Labels read type:atom#instance, for example "water:H1#2" for the first hydrogen of instance
    // 2.
    std::string label = std::string("water:") + atoms[i] + "#" + std::to_string(k);
    c->add(label.c_str(), z[i], x + shift[0] + bend[i][0], y + shift[1] + bend[i][1], ref[i][2] + shift[2] + bend[i][2]);
  }
}

TEST(ImModel, OneInstanceIsTypeEnergyPlusRestraint) {
  auto d = model_im_model();
  Cluster c;
  const double shift[3] = {1.0, -2.0, 0.5};
  add_water(&c, 1, shift, 0.7);
  double e = 0, mu[3], c6 = 0;
  par_im_energy(&e, mu, &c6, nullptr, nullptr, c.xyz.data(), c.z.data(), c.names.data(), d.get(), c.n(), 0);
  // The least squared deviation over rotations and translations.
  std::vector<double> x = c.xyz;
  // The reference sites are in the order in which add_water appends its atoms, because the
  // superposition pairs them by position.
  const double ref[9] = {0.0, 0.0, 0.2, 1.4, 0.0, -0.9, -1.4, 0.0, -0.9};
  double best = 0;
  rig_superpose_closed_form(&best, nullptr, nullptr, x.data(), ref, nullptr, 3, 0);
  // A deviation of zero would let the next check pass without testing the restraint term.
  EXPECT_GT(best, 1e-4);
  // -76.0 and 0.5 are the e and h values of water in kModel. With a single instance there is no
  // pair energy to add.
  EXPECT_NEAR(e, -76.0 + 0.5 * best, 1e-12);
  // Site charges sum to q = 0; e2r6 sums the dispersion coefficients.
  EXPECT_NEAR(c6, 1.0 + 2 * 0.5, 1e-14);
}

TEST(ImModel, ParameterDerivativesAgreeWithFiniteDifferences) {
  mem_hook(nullptr, int64_t{1} << 22, 0);
  auto d = model_im_model();
  Cluster c;
  const double s1[3] = {0, 0, 0}, s2[3] = {5.5, 0.5, 0.3};
  add_water(&c, 1, s1, 0.2);
  add_water(&c, 2, s2, 2.1);
  // Instance numbers run on across the types: the ion follows waters 1 and 2 as number 3.
  c.add("ion:Na#3", 11, -1.0, 5.0, 1.0);
  const int32_t n = c.n();
  const double points[6] = {8.0, 0.0, 0.0, 0.0, -7.0, 2.0};

  const char* names[] = {"c[water]1", "d[water]2", "a[water]1", "b[water]2", "b[water:ion]2",
                         "b[water:water]3", "a[ion]1", "c[water]2"};
  const int32_t e = 8;
  std::vector<ParameterEntry> entries(e);
  for (int32_t k = 0; k < e; ++k) std::strcpy(entries[k].name, names[k]);
  // Resolving fills in the entry addresses that the difference loop writes through, so the test
  // cannot go on if a name fails.
  ASSERT_EQ(mm_resolve_im_parameters(entries.data(), d.get(), e), e);
  std::vector<int32_t> indices(e), offsets(e + 1), members(e), active(e);
  for (int32_t k = 0; k < e; ++k) {
    // Each entry is its own parameter, with indices from 1 and list members from 0, and all the
    // parameters are active.
    indices[k] = k + 1;
    offsets[k] = members[k] = active[k] = k;
  }
  offsets[e] = e;

  // A molecule image with the cluster's atoms and labels.
  auto* in = mem_take<MoleculeInputAtom>(n);
  std::memset(in, 0, sizeof(MoleculeInputAtom) * n);
  for (int32_t i = 0; i < n; ++i) {
    for (int x = 0; x < 3; ++x) in[i].xyz[x] = c.xyz[3 * i + x];
    in[i].atomic_number = c.z[i];
    std::memcpy(in[i].type_name, &c.names[32 * i], 32);
    for (int s = 0; s < 32; ++s) in[i].conn_index[s] = -1;
  }
  Molecule* m = mol_build_record(in, n, n);

  // The 13 values are the energy, 10 electric components and the potentials at 2 points. The rows
  // add 3n gradient components, with e columns each. The fill of 7.0 exposes a row that is
  // expected to be written but is not.
  std::vector<double> values(1 + 10 + 2), rows((1 + 10 + 2 + 3 * n) * e, 7.0);
  FitBlocks v{&values[0], nullptr, nullptr, nullptr, &values[1], &values[11], nullptr, nullptr, nullptr, nullptr};
  FitBlocks r{&rows[0], &rows[e * 13], nullptr, nullptr, &rows[e], &rows[e * 11], nullptr, nullptr, nullptr, nullptr};
  par_im_parameter_derivatives(v, &r, m, d.get(), entries.data(), indices.data(), offsets.data(), members.data(),
                               active.data(), e, points, 2, 1);

  auto energy = [&](double* out) {
    // Data derived from the parameters must be rebuilt after each change, or the differences would
    // miss indirect effects such as the last charge following the others.
    mm_prepare_imdata(d.get());
    double mu[3], c6;
    par_im_energy(&out[0], mu, &c6, &out[2], points, c.xyz.data(), c.z.data(), c.names.data(), d.get(), n, 2);
    out[1] = mu[2];
  };
  double base[4];
  energy(base);
  // Exact equality requires the derivative routine to give the very same energy as the plain
  // energy call.
  EXPECT_EQ(values[0], base[0]);
  EXPECT_EQ(values[11], base[2]);
  for (int32_t k = 0; k < e; ++k) {
    // keep restores the entry after its two displaced energies, so each parameter is varied alone.
    const double h = 2e-5, keep = *entries[k].address;
    double up[4], down[4];
    *entries[k].address = keep + h;
    energy(up);
    *entries[k].address = keep - h;
    energy(down);
    *entries[k].address = keep;
    for (int q = 0; q < 3; ++q) {
      const double fd = (up[q] - down[q]) / (2 * h);
      // Row 0 is the energy, row 3 the z dipole (1 + 2) and row 11 the potential at the first
      // point, matching out[0] to out[2]. The tolerance is absolute for small derivatives and
      // relative above 1.
      const double* row = q == 0 ? &rows[0] : (q == 1 ? &rows[e * 3] : &rows[e * 11]);
      EXPECT_NEAR(row[k], fd, 1e-6 * std::max(1.0, std::fabs(fd))) << names[k] << " value " << q;
    }
    // These rows must have been overwritten with exact zeros, since they started at 7.0.
    for (int32_t g = 0; g < 3 * n; ++g) EXPECT_EQ(rows[e * 13 + g * e + k], 0.0);
  }
  // The last kind's charge follows the net charge: no derivative.
  EXPECT_NEAR(rows[e - 1], 0.0, 1e-9);
  // Guards against a routine that returns only zeros.
  EXPECT_NE(rows[0], 0.0);
  mem_release(m);
}

TEST(ImModel, LabelsThatDoNotFitStop) {
  // The hook turns a fatal stop into an exception that the test can catch. It is global, so it is
  // cleared at the end.
  run_fatal_stop_hook = [] { throw std::runtime_error("stop"); };
  auto d = model_im_model();
  struct Case {
    std::vector<const char*> labels;
    const char* message;
  } cases[] = {{{"ion:Na#1", "ion:Na#3", "ion:Na#3"}, "instance 2 has no atoms"},
               {{"ion:Na#0"}, "instance number"},
               {{"ion:K#1"}, "no such atom"},
               {{"salt:Na#1"}, "no such molecule type"},
               {{"ionNa1"}, "not of the form"}};
  for (const Case& b : cases) {
    Cluster c;
    // c.n() is read before the atom is added, which places the atoms at x = 0, 4, 8.
    for (const char* label : b.labels) c.add(label, 11, 4.0 * c.n(), 0, 0);
    double e;
    testing::internal::CaptureStdout();
    EXPECT_THROW(par_im_energy(&e, nullptr, nullptr, nullptr, nullptr, c.xyz.data(), c.z.data(), c.names.data(),
                               d.get(), c.n(), 0),
                 std::runtime_error);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(b.message), std::string::npos) << out;
  }
  run_fatal_stop_hook = nullptr;
}

}  // namespace
}  // namespace kelvane
