// Functional names and the descriptor they fill.
#include "xc/functional.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kelvane {

namespace {

using Descriptor = FunctionalDescriptor;

// What one value in the brackets of a functional name means and where it
// makes sense: `low` to `high`, above `low` when `above_low`. A value with a
// `fixed` remark has no other sensible value than `low` (the remark says why).
struct ValueRule {
  const char* meaning;
  double low, high;
  bool above_low;
  const char* fixed;
};

// The exchange fractions and scales are shares of the exchange; kappa is the
// limit of the PBE enhancement factor less 1 (0.804 in PBE, 1.245 in revPBE),
// and 0 divides by zero; the attenuation length R = 1/omega is in bohr: 0
// leaves no density-functional exchange, and below 0.1 the two-spin kernels
// lose their digits to cancellation at densities that still count; the C6
// parameters are those of the C6 density u = c rho^(1/4) f(k s) and of the
// damping of its pair kernel at b r^2, with c = k = b = 1 the model's own.
constexpr ValueRule kFraction{"the exact-exchange fraction", 0, 1, false, nullptr};
constexpr ValueRule kKappa{"kappa of the PBE exchange enhancement", 0, 2, true, nullptr};
constexpr ValueRule kFixedKappa{"kappa of the PBE exchange enhancement", 0.804, 0.804, false,
                                "the exchange-hole model of A1PBE keeps kappa at 0.804: give A1PBE(R) alone"};
constexpr ValueRule kLength{"the attenuation length R in bohr (1/omega)", 0.1, 1000, false, nullptr};
constexpr ValueRule kScale{"the scale of the density-functional exchange", 0, 1, false, nullptr};
constexpr ValueRule kC6Prefactor{"the prefactor c of the C6 density", 0, 10, false, nullptr};
constexpr ValueRule kC6Gradient{"the gradient scale k of the C6 density", 0, 10, false, nullptr};
constexpr ValueRule kC6Form{"the form p of the C6 density (above 0 exponential, below 0 rational of power -p, 0 "
                            "inverse root)", -100, 100, false, nullptr};
constexpr ValueRule kC6Damping{"the pair-damping scale b of the C6 kernel in bohr^-2", 0, 100, true, nullptr};

constexpr ValueRule kPbe1Values[] = {kFraction, kKappa};
constexpr ValueRule kA2sValues[] = {kLength, kScale};
constexpr ValueRule kLengthValues[] = {kLength};
constexpr ValueRule kApbeValues[] = {kLength, kKappa};
constexpr ValueRule kA1pbeValues[] = {kLength, kFixedKappa};
constexpr ValueRule kApbe6Values[] = {kLength, kC6Prefactor, kC6Gradient, kC6Form, kC6Damping};
constexpr ValueRule kHf6Values[] = {kC6Prefactor, kC6Gradient, kC6Damping};

struct ValueRules {
  const ValueRule* rules;
  int32_t count;
};
template <int32_t N>
constexpr ValueRules rules_of(const ValueRule (&rules)[N]) {
  return {rules, N};
}

// One functional name. `bare` matches the whole name; `prefix` (text up to
// and including the parenthesis) matches names that begin with it. After the
// kinds and fractions are set, `extra` applies the other settings and reads
// the parenthesised values of the name, which `values` describes in order.
struct NameEntry {
  const char* bare;
  const char* prefix;
  int32_t exchange_kind;
  int32_t correlation_kind;
  int32_t functional_type;
  double exact_exchange;
  double exchange_scale;
  void (*extra)(Descriptor& d, const char* name);
  ValueRules values = {nullptr, 0};
  bool fraction_from_p = false;  // the exact-exchange fraction is p[0] of the input when given
};

void none(Descriptor&, const char*) {}
void expansion_1(Descriptor& d, const char*) { d.expansion_order = 1; }
void expansion_2(Descriptor& d, const char*) { d.expansion_order = 2; }

void becke_parameters(Descriptor& d, double p0, double p1, double p2) {
  d.p[0] = p0;
  d.p[1] = p1;
  d.p[2] = p2;
}

// "PBE1_1" and "PBE1_2": the exact-exchange fraction comes from p[0] of the
// input when it is given.
void pbe1_expansion(Descriptor& d, int32_t order) {
  if (d.p[0] != 0) {
    d.exact_exchange = d.p[0];
    d.exchange_scale = 1 - d.p[0];
  }
  d.expansion_order = order;
}

void vgga(Descriptor& d, int32_t kind) {
  d.vgga_flag = 1;
  d.n[4] = kind;
  // 64-bit products: "n" comes from the input and may be large.
  const int64_t n0 = d.n[0], n1 = d.n[1], n2 = d.n[2];
  int64_t terms = 0;
  if (kind == 0) terms = n0 * n1 * n2 + 2;
  if (kind == 1) terms = n2 * (n0 * n1 + 1) + 2;
  if (kind == 2) terms = n0 * n1;
  d.vgga_terms = static_cast<int32_t>(terms);
}

// The names in the order in which they are compared.
const NameEntry kNames[] = {
    {"HF", nullptr, 0, 0, 0, 1.0, 0.0, none},
    {"S", nullptr, 1, 0, 0, 0.0, 1.0, none},
    {"S_1", nullptr, 1, 0, 0, 0.0, 1.0, expansion_1},
    {"S_2", nullptr, 1, 0, 0, 0.0, 1.0, expansion_2},
    {"LSD", nullptr, 1, 1, 0, 0.0, 1.0, none},
    {"VWN", nullptr, 1, 2, 0, 0.0, 1.0, none},
    {"VWN5", nullptr, 1, 8, 0, 0.0, 1.0, none},
    {"B", nullptr, 3, 0, 1, 0.0, 1.0, none},
    {"A", nullptr, 7, 0, 1, 0.0, 1.0, none},
    {"BLYP", nullptr, 3, 4, 1, 0.0, 1.0, none},
    {"SLYP0", nullptr, 1, 9, 0, 0.0, 1.0, none},
    {"OLYP", nullptr, 6, 4, 1, 0.0, 1.0, none},
    {"PBEX0C", nullptr, 2, 0, 1, 0.0, 1.0, none},
    {"PBE", nullptr, 2, 3, 1, 0.0, 1.0, none},
    {"PBE_1", nullptr, 2, 3, 1, 0.0, 1.0, expansion_1},
    {"PBE_2", nullptr, 2, 3, 1, 0.0, 1.0, expansion_2},
    {"MPBE", nullptr, 4, 3, 1, 0.0, 1.0, none},
    {"BPBE", nullptr, 5, 3, 1, 0.0, 1.0, none},
    {"PBE1", "PBE1(", 12, 3, 1, 0.25, 1.0,
     [](Descriptor& d, const char* name) {
       d.p[0] = 0.804;
       std::sscanf(name, "PBE1(%lf ,%lf)", &d.exact_exchange, &d.p[0]);
       d.exchange_scale = 1 - d.exact_exchange;
     },
     rules_of(kPbe1Values)},
    {"PBE1_1", nullptr, 2, 3, 1, 0.25, 0.75, [](Descriptor& d, const char*) { pbe1_expansion(d, 1); }, {}, true},
    {"PBE1_2", nullptr, 2, 3, 1, 0.25, 0.75, [](Descriptor& d, const char*) { pbe1_expansion(d, 2); }, {}, true},
    {"A2S", "A2S(", 19, 0, 0, 1.0, 1.0,
     [](Descriptor& d, const char* name) {
       d.two_spin_flag = 1;
       d.attenuation_length = 1;
       std::sscanf(name, "A2S(%lf ,%lf)", &d.attenuation_length, &d.exchange_scale);
     },
     rules_of(kA2sValues)},
    {nullptr, "AS(", 9, 0, 0, 1.0, 1.0,
     [](Descriptor& d, const char* name) {
       d.attenuation_length = 3;
       std::sscanf(name, "AS(%lf)", &d.attenuation_length);
     },
     rules_of(kLengthValues)},
    {"ASPBE", "ASPBE(", 9, 3, 1, 1.0, 1.0,
     [](Descriptor& d, const char* name) {
       d.attenuation_length = 3;
       std::sscanf(name, "ASPBE(%lf)", &d.attenuation_length);
     },
     rules_of(kLengthValues)},
    {"APBE", "APBE(", 10, 3, 1, 1.0, 1.0,
     [](Descriptor& d, const char* name) {
       d.attenuation_length = 3;
       d.p[0] = 0.804;
       std::sscanf(name, "APBE(%lf ,%lf)", &d.attenuation_length, &d.p[0]);
     },
     rules_of(kApbeValues)},
    {"A1PBE", "A1PBE(", 11, 3, 1, 1.0, 1.0,
     [](Descriptor& d, const char* name) {
       d.attenuation_length = 3;
       d.p[0] = 0.804;
       std::sscanf(name, "A1PBE(%lf ,%lf)", &d.attenuation_length, &d.p[0]);
     },
     rules_of(kA1pbeValues)},
    {"APBE6", "APBE6(", 11, 3, 1, 1.0, 1.0,
     [](Descriptor& d, const char* name) {
       d.attenuation_length = 3;
       d.p[0] = 0.804;
       d.c6_flag = 1;
       d.c6_params[0] = 1;
       d.c6_params[1] = 1;
       d.c6_params[2] = 4;
       d.c6_params[3] = 1;
       std::sscanf(name, "APBE6(%lf ,%lf ,%lf ,%lf ,%lf)", &d.attenuation_length, &d.c6_params[0],
                   &d.c6_params[1], &d.c6_params[2], &d.c6_params[3]);
     },
     rules_of(kApbe6Values)},
    {"HF6", "HF6(", 0, 0, 0, 1.0, 0.0,
     [](Descriptor& d, const char* name) {
       d.c6_flag = 1;
       d.c6_params[0] = 1;
       d.c6_params[1] = 1;
       d.c6_params[3] = 1;
       std::sscanf(name, "HF6(%lf ,%lf ,%lf)", &d.c6_params[0], &d.c6_params[1], &d.c6_params[3]);
     },
     rules_of(kHf6Values)},
    {"A2PBE", "A2PBE(", 20, 3, 1, 1.0, 1.0,
     [](Descriptor& d, const char* name) {
       d.two_spin_flag = 1;
       d.attenuation_length = 1;
       d.p[0] = 0.804;
       std::sscanf(name, "A2PBE(%lf ,%lf)", &d.attenuation_length, &d.p[0]);
     },
     rules_of(kApbeValues)},
    {"HFLSD", nullptr, 0, 1, 0, 1.0, 0.0, none},
    {"HFPBE", nullptr, 0, 3, 1, 1.0, 0.0, none},
    {"B2PBE", nullptr, 3, 5, 1, 0.2, 0.8,
     [](Descriptor& d, const char*) { becke_parameters(d, 0.00378, 0.0042, 1); }},
    {"B3PBE", nullptr, 3, 5, 1, 0.2, 0.8,
     [](Descriptor& d, const char*) { becke_parameters(d, 0.00378, 0.0042, 0.81); }},
    {"HFLYP", nullptr, 0, 4, 1, 1.0, 0.0, none},
    {"B1LYP", nullptr, 3, 6, 1, 0.2, 0.8,
     [](Descriptor& d, const char*) { becke_parameters(d, 0.0042, 0.0042, 1); }},
    {"B2LYP", nullptr, 3, 6, 1, 0.2, 0.8,
     [](Descriptor& d, const char*) { becke_parameters(d, 0.00378, 0.0042, 1); }},
    {"B3LYP", nullptr, 3, 6, 1, 0.2, 0.8,
     [](Descriptor& d, const char*) { becke_parameters(d, 0.00378, 0.0042, 0.81); }},
    {"B3LYP_PW", nullptr, 3, 7, 1, 0.2, 0.8,
     [](Descriptor& d, const char*) { becke_parameters(d, 0.00378, 0.0042, 0.81); }},
    {"VGGA", nullptr, 16, 0, 1, 0.0, 1.0, [](Descriptor& d, const char*) { vgga(d, 0); }},
    {"VGGA#1", nullptr, 16, 0, 1, 0.0, 1.0, [](Descriptor& d, const char*) { vgga(d, 1); }},
    {"VT2", nullptr, 16, 0, 2, 0.0, 1.0, [](Descriptor& d, const char*) { vgga(d, 2); }},
};

bool matches(const NameEntry& entry, const char* name) {
  if (entry.bare != nullptr && std::strcmp(name, entry.bare) == 0) return true;
  return entry.prefix != nullptr && std::strncmp(name, entry.prefix, std::strlen(entry.prefix)) == 0;
}

const NameEntry* find_entry(const char* name) {
  for (const NameEntry& entry : kNames)
    if (matches(entry, name)) return &entry;
  return nullptr;
}

std::string number_text(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string range_text(const ValueRule& rule) {
  if (rule.above_low) return "above " + number_text(rule.low) + ", at most " + number_text(rule.high);
  return number_text(rule.low) + " to " + number_text(rule.high);
}

bool inside(const ValueRule& rule, double v) {
  return rule.above_low ? v > rule.low && v <= rule.high : v >= rule.low && v <= rule.high;
}

std::string trimmed(const char* from, const char* to) {
  while (from < to && *from == ' ') ++from;
  while (to > from && to[-1] == ' ') --to;
  return std::string(from, to);
}

// What is wrong with value `k` (from 1), given as `text`, or "".
std::string value_problem(const ValueRule& rule, int32_t k, const std::string& text) {
  const std::string which = "value " + std::to_string(k) + ", " + rule.meaning + ",";
  if (text.empty()) return which + " is empty";
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return which + " is no number ('" + text + "')";
  if (inside(rule, v)) return "";
  if (rule.fixed != nullptr) return which + " is " + text + ", but " + rule.fixed;
  return which + " is " + text + ", outside its range " + range_text(rule);
}

// The values in the brackets after `entry`'s prefix.
std::string bracket_problem(const NameEntry& entry, const char* name) {
  const char* open = name + std::strlen(entry.prefix);
  const char* close = std::strchr(open, ')');
  if (close == nullptr) return "no ')' closes the values";
  if (close[1] != '\0') return "'" + std::string(close + 1) + "' follows the ')'";
  if (trimmed(open, close).empty())
    return "the brackets hold no value" +
           (entry.bare != nullptr ? std::string(": write ") + entry.bare + " for the defaults" : std::string());
  const ValueRules& values = entry.values;
  int32_t given = 1;
  for (const char* c = open; c < close; ++c) given += *c == ',';
  if (given > values.count) {
    std::string list;
    for (int32_t k = 0; k < values.count; ++k) list += (k == 0 ? "" : ", ") + std::string(values.rules[k].meaning);
    return std::to_string(given) + " values are given, and " +
           std::string(entry.prefix, std::strlen(entry.prefix) - 1) + " takes at most " +
           std::to_string(values.count) + " (" + list + ")";
  }
  const char* item = open;
  for (int32_t k = 0; k < given; ++k) {
    const char* end = item;
    while (end < close && *end != ',') ++end;
    const std::string problem = value_problem(values.rules[k], k + 1, trimmed(item, end));
    if (!problem.empty()) return problem;
    item = end + 1;
  }
  return "";
}

}  // namespace

int32_t xc_parse_functional(FunctionalDescriptor* descriptor, const char* name) {
  Descriptor& d = *descriptor;
  d.exact_exchange = 0;
  d.exchange_scale = 1;
  d.attenuation_length = 0;
  d.c6_flag = 0;
  d.two_spin_flag = 0;
  d.functional_type = -1;
  d.vgga_flag = 0;
  d.expansion_order = 0;
  if (const NameEntry* entry = find_entry(name)) {
    d.exchange_kind = entry->exchange_kind;
    d.correlation_kind = entry->correlation_kind;
    d.functional_type = entry->functional_type;
    d.exact_exchange = entry->exact_exchange;
    d.exchange_scale = entry->exchange_scale;
    entry->extra(d, name);
  }
  return d.functional_type != -1 ? 0 : -1;
}

std::string xc_functional_value_problem(const FunctionalDescriptor* descriptor, const char* name) {
  const NameEntry* entry = find_entry(name);
  if (entry == nullptr) return "";
  std::string problem;
  if (entry->prefix != nullptr && std::strncmp(name, entry->prefix, std::strlen(entry->prefix)) == 0)
    problem = bracket_problem(*entry, name);
  // "PBE1_1" and "PBE1_2" take their exact-exchange fraction from the first
  // value of key "p".
  if (entry->fraction_from_p && descriptor->p[0] != 0 && !inside(kFraction, descriptor->p[0]))
    problem = "the first value of key 'p', " + std::string(kFraction.meaning) + ", is " +
              number_text(descriptor->p[0]) + ", outside its range " + range_text(kFraction);
  return problem.empty() ? "" : "functional " + std::string(name) + ": " + problem;
}

}  // namespace kelvane
