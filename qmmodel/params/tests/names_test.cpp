// Parameter names resolved to the values they name in a parameter block.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "qmmodel/params/qm_params.h"
#include "qmmodel/params/tests/parse_text.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

QmData* block_names() {
  return qm_block_from_text(
      "$qmdata m 1 ec 0 uc n 1 0 -1 1 n 6 1 1 2 2 n 8 1 -1 2 4\n"
      "ub 6 1 0 0 0 a 1 2 3 4 ub 1 6 0 0 0 a 5 6 7 8 fb 1 6 0 0 0 b 1 2 3 4 5\n"
      "$end");
}

std::vector<FitParameterRef> refs(std::initializer_list<const char*> names) {
  std::vector<FitParameterRef> r(names.size());
  size_t i = 0;
  for (const char* n : names) std::snprintf(r[i++].name, sizeof r[0].name, "%s", n);
  return r;
}

TEST(QmNames, TableOfNames) {
  QmData* b = block_names();
  const int32_t c = qm_slot_of(b, 6), h = qm_slot_of(b, 1), o = qm_slot_of(b, 8);
  QmPairFunction* fb = qm_pair_values(b, kQmFb, h, c);
  const struct {
    const char* name;
    double* address;  // null: the name must fail
    int32_t elements[4];
  } table[] = {
      {"f0", qm_f0(b), {-1, -1, -1, -1}},
      {"f0:1", qm_f0(b), {-1, -1, -1, -1}},
      {"f0x", qm_f0(b), {-1, -1, -1, -1}},
      {"ea:6", qm_element_values(b, kQmEa, c), {6, -1, -1, -1}},
      {"ea:6:1", qm_element_values(b, kQmEa, c), {6, -1, -1, -1}},
      {"EA:6", nullptr, {}},
      {"ea6", nullptr, {}},
      {"r0:6", nullptr, {}},
      {"fa:6:1", qm_element_values(b, kQmFa, c) + 1, {6, -1, -1, -1}},
      {"fa:6:2", nullptr, {}},
      {"bub:6:c", qm_element_values(b, kQmBub, c) + 1, {6, -1, -1, -1}},
      {"bub:6:b", nullptr, {}},
      {"afb:6:1:a", qm_element_values(b, kQmAfb, c) + 2, {6, -1, -1, -1}},
      {"fb:6:1:0:0:0:a", nullptr, {}},
      {"fb:1:6:0:0:0:a", &fb[0].z, {1, 6, -1, -1}},
      {"fb:1:6:0:0:0:b", nullptr, {}},
      {"fb:1:6:0:0:0:b1", &fb[0].c2, {1, 6, -1, -1}},
      {"fb:1:6:0:0:0:b3", &fb[0].r0, {1, 6, -1, -1}},
      {"fb:1:6:0:0:0:o", &fb[0].r0, {1, 6, -1, -1}},
      {"ub:6:1:0:0:0:a", &qm_pair_values(b, kQmUb, c, h)[0].z, {6, 1, -1, -1}},
      {"ub:1:6:0:0:0:a", &qm_pair_values(b, kQmUb, h, c)[0].z, {1, 6, -1, -1}},
      {"ga:6:1:1:1:1:2", qm_element_values(b, kQmGa, c) + 4, {6, -1, -1, -1}},
      {"ga:1:1:1:1:1:2", nullptr, {}},
      {"g22a:1:0:0:0:0:0", nullptr, {}},
      {"uc:8:1:6:0:0:0:0:ai", &qm_triple_values(b, kQmUc, o, h, c)[0].w[0], {1, 6, 8, -1}},
      {"uc:8:6:1:0:0:0:0:ai", nullptr, {}},
      {"ec:1:6:8:C111", &qm_triple_values(b, kQmEc, o, h, c)->w[6 + 1 + 5 + 10], {1, 6, 8, -1}},
      {"ec:1:6:8:C124", nullptr, {}},
      {"ec:1:6:8:ok", &qm_triple_values(b, kQmEc, o, h, c)->w[5], {1, 6, 8, -1}},
      {"ec:1:6:8:b9", &qm_triple_values(b, kQmEc, o, h, c)->w[15], {1, 6, 8, -1}},
      {"fc:1:6:8:0:0:0:0:ai", nullptr, {}},  // no "fc" table in this block
  };
  for (const auto& row : table) {
    auto r = refs({row.name});
    const int32_t result = qm_resolve_parameter_name(r.data(), b, 1);
    if (!row.address) {
      EXPECT_EQ(result, 0) << row.name;
      continue;
    }
    ASSERT_EQ(result, 1) << row.name;
    EXPECT_EQ(r[0].address, row.address) << row.name;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r[0].elements[k], row.elements[k]) << row.name;
  }
  auto r = refs({"ea:1", "fa:1:0", "nonsense", "ea:6", "ea:8"});
  EXPECT_EQ(qm_resolve_parameter_name(r.data(), b, 5), -2);
  EXPECT_EQ(r[1].address, qm_element_values(b, kQmFa, h));
  EXPECT_EQ(qm_resolve_parameter_name(r.data(), b, 0), 0);
  mem_release(b);
}

}  // namespace
}  // namespace kelvane
