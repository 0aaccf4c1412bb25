// The stack of open tagged runs, and the report of the first run that breaks it.
#include "w97check/tag_nesting.h"

#include "w97check/content.h"
#include "w97check/tag_names.h"

namespace {

// The characters kept before a fault, and the open runs that a report names.
constexpr size_t kTailUnits = 24;
constexpr size_t kRunsNamed = 4;

std::string RunText(uint32_t tag, uint64_t cchBefore) {
  return TagName(tag) + " begun after " + std::to_string(cchBefore) + " characters";
}

}  // namespace

void TagNesting::Fault(const std::string& what) {
  if (fault_.empty()) fault_ = what;
}

std::string TagNesting::Where() const {
  return "after " + std::to_string(cch_) + " characters " + Excerpt(tail_, tail_.size());
}

std::string TagNesting::OpenRuns() const {
  std::string runs;
  for (size_t i = open_.size(); i-- > 0 && open_.size() - i <= kRunsNamed;) {
    if (!runs.empty()) runs += ", ";
    runs += RunText(open_[i].tag, open_[i].cchBefore);
  }
  if (open_.size() > kRunsNamed) runs += ", ...";
  return runs;
}

void TagNesting::TakeCharacters(std::span<const uint32_t> units) {
  cch_ += units.size();
  for (const uint32_t unit : units) tail_.push_back(static_cast<char16_t>(unit));
  if (tail_.size() > kTailUnits) tail_.erase(0, tail_.size() - kTailUnits);
}

void TagNesting::Take(const HostCall& call) {
  if (call.id == SOIdPutChar) {
    TakeCharacters(call.args);
    return;
  }
  const uint32_t tag = call.args.empty() ? 0 : call.args[0];
  if (call.id == SOIdBeginTag) {
    if (fEnded_) Fault("SOBeginTag(" + TagName(tag) + ") after the end of the document");
    open_.push_back({.tag = tag, .cchBefore = cch_});
  } else if (call.id == SOIdEndTag) {
    if (open_.empty()) {
      Fault("SOEndTag(" + TagName(tag) + ") with no run open, " + Where());
      return;
    }
    // A run's end closes the innermost run, whatever its id says: bookmark ends count apart from
    // their starts, and TagInnermost names no run of its own.
    if (open_.back().tag != tag) {
      Fault("SOEndTag(" + TagName(tag) + ") " + Where() + " while the innermost run is the " +
            RunText(open_.back().tag, open_.back().cchBefore));
    }
    open_.pop_back();
  } else if (call.id == SOIdPutBreak && !call.args.empty() && call.args[0] == BreakEndOfDocument) {
    if (!open_.empty()) {
      Fault(std::to_string(open_.size()) + " runs open at the end of the document: " + OpenRuns());
    }
    fEnded_ = true;
    open_.clear();
  }
}

void TagNesting::Finish() {
  if (fEnded_ || open_.empty()) return;
  Fault("the reading ended, with no end-of-document break, with " + std::to_string(open_.size()) +
        " runs open: " + OpenRuns());
}
