// Where a host asks the filter to stop: the answers it gives to SOPutBreak. A policy is a rule,
// and its answers are the rule run over the breaks in the order they come, so that a reading under
// a policy can be repeated exactly.
#pragma once

#include <cstdint>
#include <span>
#include <string>

enum class StopRule : uint8_t {
  Never,        // 0 to every break: the reading the others are compared with
  Stepwise,     // every paragraph and row end and the end of the stylesheet, as w97dump --stepwise
  Checkpoints,  // every checkpoint between one-time steps, and the end of the stylesheet
  EveryBreak,   // 1 to every break, whatever its code
  EveryKth,     // 1 to every k-th break of any code
  Seeded,       // 1 to a pseudo-random choice of breaks, the same for the same seed
};

struct StopPolicy {
  StopRule rule;
  uint32_t k = 0;     // EveryKth
  uint64_t seed = 0;  // Seeded
};

// The name a report gives the policy: "stepwise", "every-3rd-break", "random-seed-2".
std::string PolicyName(const StopPolicy& policy);

// The policies a document is read under besides Never, from the fewest stops to the most, and the
// fewer that each damaged copy is read under: stepwise and every break.
std::span<const StopPolicy> StopPolicies();
std::span<const StopPolicy> DamagePolicies();

inline constexpr StopPolicy kNeverStop = {.rule = StopRule::Never};
inline constexpr StopPolicy kStepwise = {.rule = StopRule::Stepwise};

// The answers of one reading under a policy: the count of breaks and the generator's state run
// on from break to break, across read calls.
class BreakAnswers {
 public:
  explicit BreakAnswers(const StopPolicy& policy) : policy_(policy), state_(policy.seed) {}
  uint32_t Answer(uint32_t breakCode);

 private:
  StopPolicy policy_;
  uint64_t breaks_ = 0;
  uint64_t state_;
};
