// A raw instance block set up as section start leaves it for pictures: a document file whose
// streams and storages a test adds, the "Data" stream's host string id, and a recording host. It
// reads the graphics and location descriptions that the host received.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/proc.h"
#include "base/story.h"
#include "support/memory_file.h"
#include "support/raw_instance.h"
#include "support/recording_host.h"
#include "w97filter/records.h"

// The id that section start received for the name "Data"; the recorder's own ids count from 1.
inline constexpr uint32_t kDataNameId = 0x51;

class PictureTest : public ::testing::Test {
 protected:
  PictureTest() : file_(NewMemoryFile({})) {
    in_.doc().hDocFile = file_;
    in_.doc().hDataName = kDataNameId;
    AttachRecorder(in_.proc, &host_);
  }
  ~PictureTest() override {
    EXPECT_EQ(OpenCount(file_), 0) << "every stream and storage opened is closed again";
    FreeMemoryFile(file_);
  }

  // A stream or storage of the document: "Data", "ObjectPool/_000001234/\003PIC".
  void Add(const std::string& path, std::vector<uint8_t> bytes = {}) { AddMemoryChild(file_, path, std::move(bytes)); }
  W97Story& story() { return *in_.story; }
  W97Proc* proc() { return in_.proc; }

  // The location descriptions and the strings they name, rendered as the recorder renders them.
  std::string Locations() const {
    Recorder kept;
    for (const Event& event : host_.events) {
      if (event.call == "SORegisterString" || event.call == "SOBeginDescription" || event.call == "SOSetAttribute") {
        kept.events.push_back(event);
      }
    }
    return kept.Render();
  }

  std::vector<SOGraphicDesc> Graphics() const {
    std::vector<SOGraphicDesc> graphics;
    for (const Event& event : host_.Of("SOPutGraphic")) {
      SOGraphicDesc graphic{};
      EXPECT_EQ(event.record.size() * sizeof(uint32_t), sizeof graphic);
      memcpy(&graphic, event.record.data(), sizeof graphic);
      graphics.push_back(graphic);
    }
    return graphics;
  }

  // The one graphic placed; a test that expects one fails without it.
  SOGraphicDesc Graphic() const {
    const std::vector<SOGraphicDesc> graphics = Graphics();
    EXPECT_EQ(graphics.size(), 1u);
    return graphics.empty() ? SOGraphicDesc{} : graphics.front();
  }

  RawInstance in_;
  Recorder host_;
  FileObject* file_;
};
