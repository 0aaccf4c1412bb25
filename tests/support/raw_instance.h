// A raw instance block for unit tests that call the document logic directly: zero-filled, as the
// open leaves the document state before the header is read, with one zero-filled story as the
// current story (with a field-instruction collector of its own), streams over bytes in memory,
// and a count of the damaged-data reports it gets.
#pragma once

#include <cstdint>
#include <vector>

#include "base/damage_sites.h"
#include "base/proc.h"
#include "base/story.h"

struct FileObject;

// The site of the last damaged-data report that the filter in this binary made on the block,
// DamageNone before one; a test reads it as the report reaches the host.
inline DamageSite LastDamageSite(const W97Proc* proc) { return static_cast<DamageSite>(proc->doc.lastDamageSite); }

struct RawInstance {
  W97Proc* proc;
  W97Story* story;
  int damageReports = 0;
  std::vector<DamageSite> damageSites;  // the site of each damaged-data report, in order

  RawInstance();
  ~RawInstance();
  RawInstance(const RawInstance&) = delete;
  RawInstance& operator=(const RawInstance&) = delete;

  DocState& doc() { return proc->doc; }
  // Replace the stream, freeing the one before.
  void SetTableStream(std::vector<uint8_t> bytes);
  void SetWordDocument(std::vector<uint8_t> bytes);
  // The section's six header and footer kinds are still to be delivered: they are pending and a
  // header story (a zero-filled record of its own) has their entries left to read.
  void HeadersToCome();

 private:
  uint16_t* collector_;  // the story's, kept here: a test may reset the story record
  W97Story* headerStory_ = nullptr;
  FileObject* tableFile_ = nullptr;
  FileObject* wordDocumentFile_ = nullptr;
};
