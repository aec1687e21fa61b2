// Tasks ORIENT and PRESS: merged configurations, mirror matches, the files
// for PRESS and their run through PRESS, the fixed step on a flat energy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "geometry/frep/frep.h"
#include "geometry/rigid/rigid.h"
#include "geometry/rigid/tests/task_fixture.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {


// Tests that drive two tasks through their text interface: input goes in as "$" sections, and
// captured output and written files are compared as strings. The ORIENT tests cover the merging of
// equivalent configurations, list files and refused input. One of them feeds a generated
// configuration to PRESS, and another gives PRESS an engine with no slope. PRESS gets its
// structure from the records "Molecule" and "Natom", so these are written before the task starts.
// Files a task leaves behind stay readable after a run because the fixture deletes the working
// folder only in TearDown.
std::string slurp_orient_press(const std::string& name) {
  std::ifstream in(name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Both molecules are the same symmetric rod with one site each, so the only site pair is 1,1 and
// configurations can differ only by the turn.
const char* kLinearOrientPress =
    "$mol1 n=2 m=1 q=1,1 r=0,0,-0.7,0,0,0.7 x=0,0,2.0 z=0,0,1 $end\n"
    "$mol2 n=2 m=1 q=1,1 r=0,0,-0.7,0,0,0.7 x=0,0,2.0 z=0,0,1 $end\n"
    "$frep p=2.0,2.0 $end\n";

// Needs the record "frep" to hold the parameters before the first call.
void frep_engine_orient_press(int32_t level) { frep_evaluate("Energy", "Gradient", "Hessian", "Molecule", "frep", level); }

// An engine that finds the energy flat: zero energy and gradient.
void flat_engine(int32_t) {
  // The atom count sets the gradient's length, and the 16 zeros below cover at most 5 atoms (15
  // components). No Hessian is written at any level.
  int32_t n = 0;
  rec_read("Natom", 0, &n, 4);
  const double zero[16] = {};
  rec_write("Energy", 0, zero, 8);
  rec_write("Gradient", 0, zero, 8 * 3 * n);
}

class OrientPress : public RigidTaskTest {
 protected:
  // With empty text nothing is written, so the task reads whatever "input" the folder already
  // holds; that file must exist by then.
  std::string run(const std::string& text, void (*task)(), bool* stopped) { return run_task(text, task, stopped); }
  // The molecule of the input file as record "Molecule" (with "Natom").
  void load_molecule(const char* file) {
    Molecule* mol = mol_read_input(file, "molecule", 1, 0);
    ASSERT_NE(mol, nullptr);
    mol_write("Molecule", mol);
    rec_write("Natom", 0, &mol->natom, 4);
    mem_release(mol);
  }
};

TEST_F(OrientPress, TurnsOfTwoLinearMoleculesAreOneStructureAndItsFileRunsThroughPress) {
  bool stopped = false;
  // The "%" signs around the frep section in text= come out as "$" in the configuration file,
  // which makes it a readable input section.
  const std::string in = std::string("$orient file=c%d_%d_%d_%d list=list%d nr=2 text=\"%frep p=2.0,2.0 %end\n\" $end\n") + kLinearOrientPress;
  std::string out = run(in, rig_run_orient, &stopped);
  ASSERT_FALSE(stopped) << out;
  EXPECT_NE(out.find(" unique: 1/4\n"), std::string::npos) << out;
  // m=4 counts the four turns merged into this one. The length agrees with exp(-2r) summed over
  // the four atom pairs: rods end to end with centres 2.0 + 1.5384744 apart have a nearest pair at
  // 2.1384744, and (1 + exp(-2.8))^2 * exp(-4.2769488) is 0.015625, the energy in the $press line.
  EXPECT_NE(out.find("ijk=  1,  1, 0 m=  4 z= 1.5384744 > c1_1_0_0\n"), std::string::npos) << out;
  EXPECT_EQ(slurp_orient_press("list0"), "&e= 0.0000000000\nc1_1_0_0 w*1.000000000000000\n");
  EXPECT_EQ(slurp_orient_press("list2"), "&e= 0.0000000000\nc1_1_0_2 w*1.0000000000\n");
  const std::string conf = slurp_orient_press("c1_1_0_0");
  // rfind with position 0 can match only at the start, so this is a prefix test; the atom lines
  // that follow are left open.
  EXPECT_EQ(conf.rfind("$frep p=2.0,2.0 $end\n$press E= 0.0156250000 $end\n$press n=2 r=1.00000000,4.00000000 $end\n"
                       "$molecule\n un=b\n cart\n",
                       0),
            0u)
      << conf;
  EXPECT_NE(conf.find("\n/\n"), std::string::npos);

  // The configuration meets the target already: PRESS stops at step 0.
  testing::internal::CaptureStdout();
  // The parameters come from the configuration file itself, through the section that text= put
  // there. This and load_molecule use the old name, so both precede the rename to "input".
  frep_load_parameters("c1_1_0_0", "frep", "frep");
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind(" 2.00 2.00\n", 0), 0u);
  load_molecule("c1_1_0_0");
  ASSERT_EQ(std::rename("c1_1_0_0", "input"), 0);
  out = run("", [] { rig_run_press(frep_engine_orient_press); }, &stopped);
  ASSERT_FALSE(stopped) << out;
  // e is the energy less the target: 0.0156250002 - 0.0156250000 = 0.0000000002.
  EXPECT_NE(out.find("\n Step 0* e= 0.0000000002"), std::string::npos) << out;
  EXPECT_EQ(out.find(" Step 1"), std::string::npos) << out;
  EXPECT_EQ(out.find("mol>"), std::string::npos) << out;
  EXPECT_NE(out.find("MOL> Energy =      0.0156250002\n"), std::string::npos) << out;
  EXPECT_NE(out.find("MOL02>$molecule"), std::string::npos) << out;
}

TEST_F(OrientPress, OneListFileCollectsEverySection) {
  // A list format without a number: the further lists are appended to the
  // main list; "path" places every file in a folder of its own.
  bool stopped = false;
  // The folder has to exist before the task opens files under "sub/".
  ASSERT_EQ(::mkdir("sub", 0700), 0);
  const std::string out =
      run(std::string("$orient file=c%d_%d_%d_%d list=all nr=2 path=sub/%s print=0 $end\n") + kLinearOrientPress, rig_run_orient,
          &stopped);
  ASSERT_FALSE(stopped) << out;
  EXPECT_NE(out.find("ijk=  1,  1, 0 m=  4 z= 1.5384744 > sub/c1_1_0_0\n"), std::string::npos) << out;
  // The path applies to where files are placed, not to the entries: the list holds bare
  // configuration names.
  EXPECT_EQ(slurp_orient_press("sub/all"),
            "&e= 0.0000000000\nc1_1_0_0 w*1.000000000000000\n&e= 0.0000000000\nc1_1_0_1 w*1.0000000000\n"
            "&e= 0.0000000000\nc1_1_0_2 w*1.0000000000\n");
  EXPECT_NE(slurp_orient_press("sub/c1_1_0_0").find("$molecule"), std::string::npos);
}

TEST_F(OrientPress, MirrorMatchPrintsItsDistanceNegative) {
  bool stopped = false;
  const std::string out = run(
      "$orient print=0 $end\n"
      "$mol1 n=2 m=1 q=8,1 r=0,0,0,1.2,0,-0.8 x=0,0,1.5 z=0,0,1 $end\n"
      "$mol2 n=2 m=1 q=7,6 r=0,0,0,1.0,0,-1.0 x=0,0,1.5 z=0,0,1 $end\n"
      "$frep p=2.0,2.0,3.0 $end\n",
      rig_run_orient, &stopped);
  ASSERT_FALSE(stopped) << out;
  EXPECT_EQ(out.find("it="), std::string::npos) << out;
  // The distance itself is zero here, so the printed minus sign is all that tells a mirror match
  // from a plain one.
  EXPECT_NE(out.find(" =>     2  (d=-0.00000000)\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" unique: 3/4\n"), std::string::npos) << out;
  // The kept configuration takes over the count of the one matched to it: four turns leave three
  // unique, and this one stands for two.
  EXPECT_NE(out.find("ijk=  1,  1, 1 m=  2"), std::string::npos) << out;
}

TEST_F(OrientPress, BadInputStops) {
  struct Case {
    const char* orient;
    const char* tail;
    const char* message;
  } cases[] = {
      {"$orient file=c%s $end\n", kLinearOrientPress, "file"},
      {"$orient $end\n", "$mol1 n=2 m=0 $end\n$mol2 n=2 m=1 $end\n", "positive atom and site counts"},
      {"$orient $end\n", "$mol1 n=2 m=1 q=1,1 r=0,0,-0.7,0,0,0.7 x=0,0,2.0 z=0,0,1 $end\n"
                         "$mol2 n=2 m=1 q=1,1 r=0,0,-0.7,0,0,0.7 x=0,0,2.0 z=0,0,1 $end\n",
       "gives no contact length"},
  };
  for (const Case& c : cases) {
    bool stopped = false;
    // The third case has no $frep section, which is what leads to the contact length message.
    const std::string out = run(std::string(c.orient) + c.tail, rig_run_orient, &stopped);
    EXPECT_TRUE(stopped) << c.message;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
  // A configuration file that exists already is never overwritten.
  std::FILE* f = std::fopen("c1_1_0_0", "w");
  std::fputs("keep\n", f);
  std::fclose(f);
  bool stopped = false;
  const std::string out = run(std::string("$orient file=c%d_%d_%d_%d $end\n") + kLinearOrientPress, rig_run_orient, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("c1_1_0_0"), std::string::npos) << out;
  // The stop alone would not show that the file survived, so its content is compared too.
  EXPECT_EQ(slurp_orient_press("c1_1_0_0"), "keep\n");
}

TEST_F(OrientPress, FlatEnergyTakesTheFixedStep) {
  bool stopped = false;
  const char* text =
      "$press energy=1.0 steps=1 $end\n"
      "$molecule un=b cart\n 2 0.0 0.0 -2.0\n/\n 2 0.0 0.0 2.0\n$end\n";
  // Written by hand because load_molecule needs the file before the run; the empty text passed to
  // run then leaves it in place as standard input.
  std::FILE* f = std::fopen("input", "w");
  std::fputs(text, f);
  std::fclose(f);
  load_molecule("input");
  const std::string out = run("", [] { rig_run_press(flat_engine); }, &stopped);
  ASSERT_FALSE(stopped) << out;
  // e is 0 - 1.0, the flat energy less the target. The step length 0.35355339 is sqrt(0.25^2 +
  // 0.25^2), which fits each molecule moving 0.25 towards the other; the first atom goes from -2.0
  // to -1.75.
  EXPECT_NE(out.find("\n Step 0: e=-1.0000000000 g= 0.00000000 d=-0.35355339 c= 0.00000000\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("mol>   2     0.00000000   0.00000000  -1.75000000\n"), std::string::npos) << out;
  // The single step leaves the target unmet, so the structure appears under "mol>" and the "MOL>"
  // of a finished search must be absent.
  EXPECT_EQ(out.find("MOL>"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane
