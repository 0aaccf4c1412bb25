// One document through the checks: the straight reading first, then the readings under every
// stop policy, each compared with it.
#include "w97check/checks.h"

#include <array>

#include "w97check/damage.h"
#include "w97check/reading.h"
#include "w97check/replay.h"
#include "w97check/stop_policies.h"

namespace {

// Reads the document once without stopping and makes that reading the reference for the rest.
// Stopped readings are compared with it and take their call bound from it, and the damage check
// receives it as the sound document. Every check adds to the one report, and a check that fails
// does not keep the next from running.
struct NamedCheck {
  Check check;
  std::string_view name;
};
constexpr std::array<NamedCheck, 4> kCheckNames = {
    {{Check::Stops, "stops"}, {Check::Tags, "tags"}, {Check::Replay, "replay"}, {Check::Damage, "damage"}}};

void Fail(DocumentReport* report, Check check, std::string where, std::string what) {
  report->failures.push_back({.check = check, .where = std::move(where), .what = std::move(what)});
}

// A reading under a policy against the straight one: it must end, deliver the same content, and
// balance its runs.
void CheckReading(const Reading& straight, const Reading& reading, const std::string& policy, CheckSet checks,
                  DocumentReport* report) {
  const ReadingFaults faults = FaultsAgainst(straight, reading, policy);
  if (checks.Has(Check::Stops) && !faults.content.empty()) Fail(report, Check::Stops, policy, faults.content);
  if (checks.Has(Check::Tags) && !faults.tags.empty()) Fail(report, Check::Tags, policy, faults.tags);
}

}  // namespace

std::string_view CheckName(Check check) {
  for (const NamedCheck& entry : kCheckNames) {
    if (entry.check == check) return entry.name;
  }
  // Reached only by a value without an entry in kCheckNames, so a new check needs its entry there
  // too, or CheckNamed cannot find it either.
  return "unknown";
}

std::optional<Check> CheckNamed(std::string_view name) {
  for (const NamedCheck& entry : kCheckNames) {
    if (entry.name == name) return entry.check;
  }
  return std::nullopt;
}

DocumentReport CheckDocument(const FilterModule& module, std::span<const uint8_t> bytes, CheckSet checks) {
  DocumentReport report;
  const Reading straight = ReadUnder(module, bytes, kNeverStop, kMaxStraightReadCalls);
  ++report.readings;
  // A refused document returns with one reading counted and no failures, so only fRefused tells it
  // from one that passed.
  if (straight.openResult != VwOpenOk) {
    report.fRefused = true;
    return report;
  }
  // Held against itself, the straight reading answers for faults of its own, such as runs left
  // open.
  CheckReading(straight, straight, PolicyName(kNeverStop), checks, &report);
  // Both checks judge the same readings, so choosing both costs no more readings than choosing
  // one.
  if (checks.Has(Check::Stops) || checks.Has(Check::Tags)) {
    for (const StopPolicy& policy : StopPolicies()) {
      const Reading stopped = ReadUnder(module, bytes, policy, ReadCallBound(straight));
      ++report.readings;
      CheckReading(straight, stopped, PolicyName(policy), checks, &report);
    }
  }
  if (checks.Has(Check::Replay)) CheckReplay(module, bytes, ReadCallBound(straight), &report);
  if (checks.Has(Check::Damage)) CheckDamage(module, bytes, straight, &report);
  return report;
}
