// What a host receives of a document's text: the document is read through the routine table to
// its end, and the calls that come after the definitions (from the stylesheet's checkpoint on)
// are rendered as the recording host renders them, the calls a test looks at alone.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "properties/sprm_codes.h"
#include "support/doc_builder.h"
#include "support/drawing_builder.h"
#include "support/module_host.h"
#include "w97filter/callbacks.h"

// The calls after the last stylesheet checkpoint, the checkpoint excluded.
inline Recorder TextCalls(const Recorder& all) {
  Recorder text;
  const auto& events = all.events;
  auto start = events.begin();
  for (auto it = events.begin(); it != events.end(); ++it) {
    if (it->call == "SOPutBreak" && !it->args.empty() && it->args[0] == BreakStylesDone) start = it + 1;
  }
  text.events.assign(start, events.end());
  return text;
}

// The events of a recording for which keep holds, in order; characters that now follow each
// other form one run, as the host records them.
template <typename Keep>
Recorder Where(const Recorder& all, Keep keep) {
  Recorder kept;
  for (const Event& event : all.events) {
    if (!keep(event)) continue;
    if (event.call == "SOPutChar" && !kept.events.empty() && kept.events.back().call == "SOPutChar") {
      kept.events.back().text += event.text;
    } else {
      kept.events.push_back(event);
    }
  }
  return kept;
}

// Only the named calls of a recording, in order; no names keeps every call.
inline Recorder Only(const Recorder& all, const std::vector<std::string_view>& calls) {
  return Where(all, [&](const Event& event) {
    return calls.empty() || std::find(calls.begin(), calls.end(), event.call) != calls.end();
  });
}

// Reads the document through; the read must end with the end of the document.
inline ReadOutcome ReadThrough(const Doc& doc, const HostOptions& options = {}) {
  ReadOutcome outcome = ReadDocument(doc.build(), options);
  EXPECT_EQ(outcome.openResult, VwOpenOk);
  EXPECT_FALSE(outcome.reads.empty());
  if (!outcome.reads.empty()) {
    EXPECT_EQ(outcome.reads.back(), VwReadEnd);
  }
  return outcome;
}

// The named calls of the document's text, rendered.
inline std::string TextRendered(const Doc& doc, const std::vector<std::string_view>& calls,
                                const HostOptions& options = {}) {
  return Only(TextCalls(ReadThrough(doc, options).recorder), calls).Render();
}

// The calls that make up delivered text: characters, their character sets, special characters
// and breaks.
// The break that ends every document.
inline constexpr char kEndOfDocument[] = "SOPutBreak(2,0) -> 0\n";

inline const std::vector<std::string_view> kTextCalls = {"SOPutChar", "SOSetCharSet", "SOPutSpecialChar", "SOPutBreak"};

// Property lists as a document stores them: each sprm's code, little-endian, then its operand.
inline std::vector<uint8_t> Sprm(uint16_t code, std::initializer_list<uint8_t> operand) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(code & 0xFF), static_cast<uint8_t>(code >> 8)};
  bytes.insert(bytes.end(), operand.begin(), operand.end());
  return bytes;
}
inline std::vector<uint8_t> SprmWord(uint16_t code, uint16_t value) {
  return Sprm(code, {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)});
}
inline std::vector<uint8_t> SprmLong(uint16_t code, uint32_t value) {
  return Sprm(code, {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8),
                     static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)});
}

// One cell of a row definition (TC80): its merge flags (rgf) and its four borders.
struct CellDef {
  uint8_t rgf = 0;  // 0x01 first of a merged range, 0x02 merged, 0x20 merged with above, 0x60 restart
  uint32_t brcTop = 0, brcLeft = 0, brcBottom = 0, brcRight = 0;
};

// sprmTDefTable: the cells' boundaries from the left edge on (one more than the cells), and the
// cells. Its length word counts itself less one.
inline std::vector<uint8_t> RowDefinition(const std::vector<int16_t>& boundaries, const std::vector<CellDef>& cells) {
  std::vector<uint8_t> operand = {static_cast<uint8_t>(cells.size())};
  const auto u16 = [&](uint32_t v) {
    operand.push_back(static_cast<uint8_t>(v & 0xFF));
    operand.push_back(static_cast<uint8_t>(v >> 8 & 0xFF));
  };
  for (const int16_t boundary : boundaries) u16(static_cast<uint16_t>(boundary));
  for (const CellDef& cell : cells) {
    u16(cell.rgf);
    u16(0);
    for (const uint32_t brc : {cell.brcTop, cell.brcLeft, cell.brcBottom, cell.brcRight}) {
      u16(brc & 0xFFFF);
      u16(brc >> 16);
    }
  }
  std::vector<uint8_t> sprm = SprmWord(sprmTDefTable, static_cast<uint16_t>(operand.size() + 1));
  sprm.insert(sprm.end(), operand.begin(), operand.end());
  return sprm;
}
