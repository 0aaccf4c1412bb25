// The checks of one document: that what the host receives does not depend on where it stops
// (stops), that every tagged run begun is ended in order (tags), that a state saved at a stop
// delivers the same calls each time it is restored (replay), and that copies of a sound document
// with a formatting page damaged keep its letters and report what they lose (damage).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/filter_module.h"

enum class Check : uint8_t { Stops, Tags, Replay, Damage };

std::string_view CheckName(Check check);
std::optional<Check> CheckNamed(std::string_view name);

class CheckSet {
 public:
  constexpr CheckSet() = default;
  constexpr CheckSet(std::initializer_list<Check> checks) {
    for (const Check check : checks) Add(check);
  }
  constexpr void Add(Check check) { bits_ |= Bit(check); }
  constexpr bool Has(Check check) const { return (bits_ & Bit(check)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }

 private:
  static constexpr uint8_t Bit(Check check) { return static_cast<uint8_t>(1u << static_cast<unsigned>(check)); }
  uint8_t bits_ = 0;
};

// What runs when none are chosen: all but the damage check, which reads a document some hundreds of
// times over and makes sense for sound documents only.
inline constexpr CheckSet kDefaultChecks = {Check::Stops, Check::Tags, Check::Replay};

struct Failure {
  Check check;
  std::string where;  // the policy, the stop or the page: "every-break", "stop 3 of 12", "page 21 zeroed"
  std::string what;   // the first difference or fault, with a few characters on each side
};

struct DocumentReport {
  bool fRefused = false;  // the filter refused to open the document, however the host stops
  uint32_t readings = 0;  // readings from open to end
  uint32_t replayedStops = 0;
  uint32_t damagedCopies = 0;
  std::vector<Failure> failures;
};

// Runs the chosen checks on the document's bytes through the module.
DocumentReport CheckDocument(const FilterModule& module, std::span<const uint8_t> bytes, CheckSet checks);
