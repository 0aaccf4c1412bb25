// Damaged copies of a document, read and compared with each other and with the sound document.
#include "w97check/damage.h"

#include <array>
#include <string>
#include <vector>

#include "w97check/formatting_pages.h"
#include "w97check/letters.h"

namespace {

// Makes one damaged copy for each pairing of formatting page and fill, and holds it to two
// references. The copy's own straight reading judges its stopped readings, since damage may
// rightly change the content, while the sound document's reading judges which letters survive and
// whether a change went unreported. All failures go into the caller's report, told apart by the
// page and fill in their place.
struct Damage {
  uint8_t fill;
  const char* name;
};
constexpr std::array<Damage, 2> kDamages = {{{0x00, "zeroed"}, {0xFF, "filled with 0xFF"}}};

void Fail(DocumentReport* report, const std::string& where, std::string what) {
  report->failures.push_back({.check = Check::Damage, .where = where, .what = std::move(what)});
}

// A reading of a copy against the copy's straight reading.
void CheckReading(const Reading& straight, const Reading& reading, const std::string& policy, const std::string& where,
                  DocumentReport* report) {
  const ReadingFaults faults = FaultsAgainst(straight, reading, policy);
  // Both kinds of fault are filed under Check::Damage, so the prefix is what tells a content fault
  // from a tag fault.
  if (!faults.content.empty()) Fail(report, where, "stops, " + policy + ": " + faults.content);
  if (!faults.tags.empty()) Fail(report, where, "tags, " + policy + ": " + faults.tags);
}

// The copy's letters and digits must hold the sound document's, in order.
void CompareLetters(const Reading& sound, const Reading& copy, const std::string& where, DocumentReport* report) {
  const std::u16string soundLetters = LettersAndDigits(sound.content);
  const std::u16string copyLetters = LettersAndDigits(copy.content);
  const std::optional<Missing> missing = FirstMissing(soundLetters, copyLetters);
  if (!missing) return;
  // The positions count from 0 and are reported from 1: an inPart of 4 reads as letter 5.
  Fail(report, where,
       "letters: the copy lacks letter " + std::to_string(missing->inPart + 1) + " of the sound document's " +
           std::to_string(soundLetters.size()) + " in order; they first part at its letter " +
           std::to_string(missing->departsInPart + 1) + ", " + Excerpt(soundLetters, missing->departsInPart) +
           ", where the copy has " + Excerpt(copyLetters, missing->departsInWhole));
}

void CheckCopy(const FilterModule& module, std::span<const uint8_t> copy, const Reading& sound,
               const std::string& where, DocumentReport* report) {
  const Reading straight = ReadUnder(module, copy, kNeverStop, kMaxStraightReadCalls);
  ++report->readings;
  ++report->damagedCopies;
  // A copy that the filter refuses has told the host of its damage by the refusal.
  const bool fReported = straight.fDamageReported || straight.openResult != VwOpenOk;
  if (straight.openResult == VwOpenOk) {
    CheckReading(straight, straight, PolicyName(kNeverStop), where, report);
    for (const StopPolicy& policy : DamagePolicies()) {
      // The bound comes from this copy's straight reading, not the sound document's, because
      // damage can change how many calls a reading takes.
      const Reading stopped = ReadUnder(module, copy, policy, ReadCallBound(straight));
      ++report->readings;
      CheckReading(straight, stopped, PolicyName(policy), where, report);
    }
  }
  // Runs for refused copies and reported damage too: a report excuses changed content, but not
  // lost letters.
  CompareLetters(sound, straight, where, report);
  // From here on the copy has reported nothing, so its whole content must match, breaks and tags
  // as well as letters.
  if (fReported) return;
  if (const std::string difference =
          DescribeDifference(sound.content, "the sound document", straight.content, "the copy");
      !difference.empty()) {
    Fail(report, where, "unreported: the content differs from the sound document's " + difference);
  }
}

}  // namespace

void CheckDamage(const FilterModule& module, std::span<const uint8_t> bytes, const Reading& sound,
                 DocumentReport* report) {
  for (const FormattingPage& page : FormattingPages(bytes)) {
    for (const Damage& damage : kDamages) {
      // Each copy starts from the undamaged bytes, so damage never adds up: 10 pages give 20
      // copies, each with a single page overwritten.
      const std::vector<uint8_t> copy = DamagedCopy(bytes, page, damage.fill);
      CheckCopy(module, copy, sound, "page " + std::to_string(page.pn) + " " + damage.name, report);
    }
  }
}
