// The stop policies and their answers.
#include "w97check/stop_policies.h"

#include <array>

#include "frame/host/callbacks.h"

namespace {

// The breaks at which a stepwise host stops: those at which the filter may end a read call in the
// text, and the end of the stylesheet.
constexpr std::array<uint32_t, 3> kStepwiseStops = {BreakParagraph, BreakRowEnd, BreakStylesDone};
constexpr std::array<uint32_t, 2> kCheckpointStops = {BreakCheckpoint, BreakStylesDone};

// Stops at every k-th break for a few k that share no factor, so that their stops fall on
// different breaks of the same document.
constexpr std::array<StopPolicy, 9> kPolicies = {{
    {.rule = StopRule::Stepwise},
    {.rule = StopRule::Checkpoints},
    {.rule = StopRule::EveryKth, .k = 7},
    {.rule = StopRule::EveryKth, .k = 5},
    {.rule = StopRule::EveryKth, .k = 3},
    {.rule = StopRule::EveryKth, .k = 2},
    {.rule = StopRule::Seeded, .seed = 1},
    {.rule = StopRule::Seeded, .seed = 2},
    {.rule = StopRule::EveryBreak},
}};
constexpr std::array<StopPolicy, 2> kDamagePolicies = {{{.rule = StopRule::Stepwise}, {.rule = StopRule::EveryBreak}}};

// A seeded choice asks for a stop at about one break in kSeededOneIn.
constexpr uint64_t kSeededOneIn = 3;

bool Contains(std::span<const uint32_t> codes, uint32_t code) {
  for (const uint32_t c : codes) {
    if (c == code) return true;
  }
  return false;
}

// SplitMix64: a small generator whose whole state is one word, so that a policy's answers depend
// on its seed and the count of breaks alone.
uint64_t NextRandom(uint64_t* state) {
  constexpr uint64_t kIncrement = 0x9E3779B97F4A7C15u;
  constexpr uint64_t kMix1 = 0xBF58476D1CE4E5B9u;
  constexpr uint64_t kMix2 = 0x94D049BB133111EBu;
  uint64_t z = (*state += kIncrement);
  z = (z ^ (z >> 30)) * kMix1;
  z = (z ^ (z >> 27)) * kMix2;
  return z ^ (z >> 31);
}

std::string OrdinalSuffix(uint32_t n) {
  if (n % 100 >= 11 && n % 100 <= 13) return "th";
  switch (n % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

}  // namespace

std::string PolicyName(const StopPolicy& policy) {
  switch (policy.rule) {
    case StopRule::Never: return "straight";
    case StopRule::Stepwise: return "stepwise";
    case StopRule::Checkpoints: return "checkpoints";
    case StopRule::EveryBreak: return "every-break";
    case StopRule::EveryKth: return "every-" + std::to_string(policy.k) + OrdinalSuffix(policy.k) + "-break";
    case StopRule::Seeded: return "random-seed-" + std::to_string(policy.seed);
  }
  return "unknown";
}

std::span<const StopPolicy> StopPolicies() { return kPolicies; }
std::span<const StopPolicy> DamagePolicies() { return kDamagePolicies; }

uint32_t BreakAnswers::Answer(uint32_t breakCode) {
  ++breaks_;
  bool stop = false;
  switch (policy_.rule) {
    case StopRule::Never: stop = false; break;
    case StopRule::Stepwise: stop = Contains(kStepwiseStops, breakCode); break;
    case StopRule::Checkpoints: stop = Contains(kCheckpointStops, breakCode); break;
    case StopRule::EveryBreak: stop = true; break;
    case StopRule::EveryKth: stop = policy_.k != 0 && breaks_ % policy_.k == 0; break;
    case StopRule::Seeded: stop = NextRandom(&state_) % kSeededOneIn == 0; break;
  }
  return stop ? BreakAnswerStop : 0;
}
