// The events view: one JSON line per call-back.
#include "event_view.h"

#include <span>

#include "host/utf8.h"

namespace {

constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1 = 0x9F;

// Besides what JSON requires, DEL and the C1 controls are escaped too, so that no control
// character from a document reaches a terminal raw.
void AppendJsonString(std::u32string_view text, std::string* out) {
  out->push_back('"');
  for (const char32_t c : text) {
    switch (c) {
      case '"': *out += "\\\""; break;
      case '\\': *out += "\\\\"; break;
      case '\b': *out += "\\b"; break;
      case '\f': *out += "\\f"; break;
      case '\n': *out += "\\n"; break;
      case '\r': *out += "\\r"; break;
      case '\t': *out += "\\t"; break;
      default:
        if (c < kFirstPrintable || (c >= kDelete && c <= kLastC1)) {
          char escaped[8];
          snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
          *out += escaped;
        } else {
          AppendUtf8(c, out);
        }
    }
  }
  out->push_back('"');
}

void AppendNumbers(std::span<const uint32_t> numbers, std::string* out) {
  out->push_back('[');
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i != 0) out->push_back(',');
    *out += std::to_string(numbers[i]);
  }
  out->push_back(']');
}

// The set a call's string is in: registered strings and font entries name theirs; the 8-bit name
// of SOSetFontByName, widened byte by byte, reads as the first 256 code points.
uint32_t CharsetOfText(const HostCall& call) {
  constexpr size_t kRegisterStringCharset = 0;
  constexpr size_t kFontEntryCharset = 3;
  if (call.id == SOIdRegisterString && call.args.size() > kRegisterStringCharset) {
    return call.args[kRegisterStringCharset];
  }
  if (call.id == SOIdPutFontEntry && call.args.size() > kFontEntryCharset) return call.args[kFontEntryCharset];
  return CharsetUnicode;
}

}  // namespace

void EventView::Take(const HostCall& call) {
  if (call.id == SOIdPutChar) {
    TakeCharacters(call.args);
    return;
  }
  EndCharacterRun();
  charsets_.Take(call);
  Print(call);
}

void EventView::TakeCharacters(std::span<const uint32_t> units) {
  decoder_.PutRun(charsets_.current(), units, &run_);
  inRun_ = true;
}

void EventView::Finish() { EndCharacterRun(); }

void EventView::EndCharacterRun() {
  if (!inRun_) return;
  decoder_.Flush(&run_);
  line_ = "{\"call\":\"SOPutChar\",\"text\":";
  AppendJsonString(run_, &line_);
  line_ += '}';
  WriteLine();
  run_.clear();
  inRun_ = false;
}

void EventView::Print(const HostCall& call) {
  line_ = "{\"call\":\"";
  line_ += call.name;
  line_ += '"';
  if (!call.args.empty()) {
    line_ += ",\"args\":";
    AppendNumbers(call.args, &line_);
  }
  if (!call.record.empty()) {
    line_ += ",\"record\":";
    AppendNumbers(call.record, &line_);
  }
  if (call.text) {
    line_ += ",\"text\":";
    AppendJsonString(decoder_.DecodeString(CharsetOfText(call), *call.text), &line_);
  }
  if (call.writtenId) {
    line_ += ",\"id\":";
    line_ += std::to_string(*call.writtenId);
  }
  line_ += '}';
  WriteLine();
}

void EventView::WriteLine() {
  line_ += '\n';
  fwrite(line_.data(), 1, line_.size(), out_);
}
