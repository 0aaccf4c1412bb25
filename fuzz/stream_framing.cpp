/*
 * Translates between one flat byte input and a Document. Decode walks the records from front to
 * back and files each payload under its stream path or host script; Encode writes such records
 * from a Document. Both go through one table of fixed tags and names, so a stream listed there
 * travels under its tag alone, while any other carries its path inside the payload.
 */
#include "stream_framing.h"

#include <algorithm>
#include <array>

namespace framing {
namespace {

struct FixedStream {
  uint8_t tag;
  const char* name;
};

constexpr std::array<FixedStream, 6> kFixedStreams = {{
    {kTable1, "1Table"},
    {kTable0, "0Table"},
    {kData, "Data"},
    {kSummary, "\005SummaryInformation"},
    {kDocumentSummary, "\005DocumentSummaryInformation"},
    {kWordDocument, "WordDocument"},
}};

uint8_t TagOf(const std::string& path) {
  for (const FixedStream& fixed : kFixedStreams) {
    if (path == fixed.name) return fixed.tag;
  }
  return kNamedStream;
}

// Needs at least four bytes, which the loop condition in Decode ensures. Each byte is widened to
// unsigned before its shift, since a promoted int could overflow at 24. Bytes 05 01 00 00 give
// 261.
uint32_t ReadLength(std::span<const uint8_t> bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void AppendRecord(uint8_t tag, std::span<const uint8_t> payload, std::vector<uint8_t>* out) {
  const auto length = static_cast<uint32_t>(payload.size());
  out->push_back(tag);
  for (unsigned shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(length >> shift));
  out->insert(out->end(), payload.begin(), payload.end());
}

// Splits at the first NUL. A payload without one, or with an empty path, adds nothing; one that
// ends at the NUL gives an empty stream. A path such as "Data" lands in the same map entry as the
// fixed tag's record.
void TakeNamedStream(std::span<const uint8_t> payload, Document* document) {
  const auto nul = std::find(payload.begin(), payload.end(), uint8_t{0});
  if (nul == payload.begin() || nul == payload.end()) return;
  const std::string path(payload.begin(), nul);
  document->streams[path].assign(nul + 1, payload.end());
}

}  // namespace

const char* StreamNameOf(uint8_t tag) {
  for (const FixedStream& fixed : kFixedStreams) {
    if (tag == fixed.tag) return fixed.name;
  }
  return nullptr;
}

Document Decode(std::span<const uint8_t> input) {
  Document document;
  while (input.size() >= kRecordHeaderBytes) {
    const uint8_t tag = input[0];
    // The subtraction cannot wrap, because the loop guarantees a whole header. With 12 bytes left
    // and a stated length of 100, the payload is 7 bytes and the loop then ends.
    const size_t length = std::min<size_t>(ReadLength(input.subspan(1)), input.size() - kRecordHeaderBytes);
    const std::span<const uint8_t> payload = input.subspan(kRecordHeaderBytes, length);
    // Advancing before the tag is looked at lets unknown records be skipped, and consumes at least
    // five bytes a round.
    input = input.subspan(kRecordHeaderBytes + length);
    if (const char* name = StreamNameOf(tag)) {
      document.streams[name].assign(payload.begin(), payload.end());
    } else if (tag == kNamedStream) {
      TakeNamedStream(payload, &document);
    } else if (tag == kBreakAnswers) {
      document.breakAnswers.assign(payload.begin(), payload.end());
    } else if (tag == kHostSteps) {
      document.hostSteps.assign(payload.begin(), payload.end());
    }
  }
  return document;
}

std::vector<uint8_t> Encode(const Document& document) {
  std::vector<uint8_t> out;
  AppendRecord(kBreakAnswers, document.breakAnswers, &out);
  AppendRecord(kHostSteps, document.hostSteps, &out);
  for (const auto& [path, bytes] : document.streams) {
    const uint8_t tag = TagOf(path);
    // The map's order would put this stream ahead of paths that sort after it, so it is held back
    // until the loop is done.
    if (tag == kWordDocument) continue;
    if (tag != kNamedStream) {
      AppendRecord(tag, bytes, &out);
      continue;
    }
    std::vector<uint8_t> payload(path.begin(), path.end());
    payload.push_back(0);
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    AppendRecord(kNamedStream, payload, &out);
  }
  if (const auto main = document.streams.find(StreamNameOf(kWordDocument)); main != document.streams.end()) {
    AppendRecord(kWordDocument, main->second, &out);
  }
  return out;
}

}  // namespace framing
