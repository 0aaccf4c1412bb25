// The trace's encoding of a call, its comparison and its rendering.
#include "w97check/call_trace.h"

#include <algorithm>
#include <cstdio>

#include "host/utf8.h"

namespace {

// A call's words: its id and the count of words that follow, then for a character its unit
// alone, for any other call its arguments, record and text, each after its count, and last which
// of the host's answer and written id it has, and both.
constexpr size_t kHeaderWords = 2;
constexpr uint32_t kReplyWrittenId = 1;
constexpr uint32_t kReplyAnswer = 2;

constexpr size_t kCallsShownAround = 3;

void AppendCounted(std::span<const uint32_t> words, std::vector<uint32_t>* out) {
  out->push_back(static_cast<uint32_t>(words.size()));
  out->insert(out->end(), words.begin(), words.end());
}

// Takes count words from the front of words.
std::span<const uint32_t> TakeCounted(std::span<const uint32_t>* words) {
  if (words->empty()) return {};
  const size_t count = std::min<size_t>((*words)[0], words->size() - 1);
  const std::span<const uint32_t> taken = words->subspan(1, count);
  *words = words->subspan(1 + count);
  return taken;
}

// Numbers up to 0xFFFF in decimal, larger ones (tags, ids with a story's kind word) in hexadecimal.
void AppendNumbers(std::span<const uint32_t> numbers, std::string* out) {
  constexpr uint32_t kLargestDecimal = 0xFFFF;
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i != 0) *out += ",";
    char number[16];
    snprintf(number, sizeof number, numbers[i] > kLargestDecimal ? "0x%X" : "%u", numbers[i]);
    *out += number;
  }
}

}  // namespace

void CallTrace::TakeCharacters(std::span<const uint32_t> units) {
  names_[SOIdPutChar] = "SOPutChar";
  for (const uint32_t unit : units) {
    starts_.push_back(words_.size());
    words_.insert(words_.end(), {SOIdPutChar, 1, unit});
  }
}

void CallTrace::Take(const HostCall& call) {
  if (call.id == SOIdPutChar) {
    TakeCharacters(call.args);
    return;
  }
  if (call.id < names_.size()) names_[call.id] = call.name;
  const size_t start = words_.size();
  starts_.push_back(start);
  words_.insert(words_.end(), {call.id, 0});
  AppendCounted(call.args, &words_);
  AppendCounted(call.record, &words_);
  words_.push_back(call.text ? static_cast<uint32_t>(call.text->size()) : 0);
  if (call.text) words_.insert(words_.end(), call.text->begin(), call.text->end());
  words_.push_back((call.writtenId ? kReplyWrittenId : 0) | (call.answer ? kReplyAnswer : 0));
  words_.push_back(call.writtenId.value_or(0));
  words_.push_back(call.answer.value_or(0));
  words_[start + 1] = static_cast<uint32_t>(words_.size() - start - kHeaderWords);
}

void CallTrace::Truncate(size_t calls) {
  if (calls >= starts_.size()) return;
  words_.resize(starts_[calls]);
  starts_.resize(calls);
}

std::span<const uint32_t> CallTrace::WordsOf(size_t call) const {
  const size_t end = call + 1 < starts_.size() ? starts_[call + 1] : words_.size();
  return std::span(words_).subspan(starts_[call], end - starts_[call]);
}

// As the recording host of the tests renders a call: SOSetAttribute(28,0,1,0), a record in
// brackets, a text in quotes, what the host wrote back after "=>" and its answer after "->".
std::string CallTrace::Render(size_t call) const {
  std::span<const uint32_t> words = WordsOf(call);
  const uint32_t id = words[0];
  std::string out = id < names_.size() && !names_[id].empty() ? std::string(names_[id]) : "call " + std::to_string(id);
  words = words.subspan(kHeaderWords);
  if (id == SOIdPutChar) {
    out += " \"";
    AppendUtf8(words.empty() ? 0 : words[0], &out);
    return out + "\"";
  }
  const std::span<const uint32_t> args = TakeCounted(&words);
  const std::span<const uint32_t> record = TakeCounted(&words);
  const std::span<const uint32_t> text = TakeCounted(&words);
  out += "(";
  AppendNumbers(args, &out);
  out += ")";
  if (!record.empty()) {
    out += "[";
    AppendNumbers(record, &out);
    out += "]";
  }
  if (!text.empty()) {
    out += " \"";
    for (const uint32_t unit : text) AppendUtf8(unit, &out);
    out += "\"";
  }
  if (words.size() >= 3 && (words[0] & kReplyWrittenId) != 0) out += " => " + std::to_string(words[1]);
  if (words.size() >= 3 && (words[0] & kReplyAnswer) != 0) out += " -> " + std::to_string(words[2]);
  return out;
}

std::string CallTrace::Render(size_t first, size_t last) const {
  std::string out;
  for (size_t call = first; call < last; ++call) {
    if (!out.empty()) out += " ";
    out += Render(call);
  }
  return out.empty() ? "nothing" : out;
}

std::string CallTrace::DescribeDifference(size_t aFirst, size_t aLast, std::string_view aName, size_t bFirst,
                                          size_t bLast, std::string_view bName) const {
  const size_t aCount = aLast - aFirst;
  const size_t bCount = bLast - bFirst;
  size_t same = 0;
  while (same < aCount && same < bCount && std::ranges::equal(WordsOf(aFirst + same), WordsOf(bFirst + same))) ++same;
  if (same == aCount && same == bCount) return "";
  const size_t shownFrom = same > kCallsShownAround ? same - kCallsShownAround : 0;
  const auto shown = [&](size_t first, size_t count) {
    return Render(first + same, first + std::min(count, same + kCallsShownAround));
  };
  const std::string before = same == 0 ? "" : " (after " + Render(aFirst + shownFrom, aFirst + same) + ")";
  return "at call " + std::to_string(same + 1) + " of " + std::to_string(aCount) + before + ": " + std::string(aName) +
         " has " + shown(aFirst, aCount) + ", " + std::string(bName) + " has " + shown(bFirst, bCount);
}
