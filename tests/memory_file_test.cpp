// The test host's file object in memory keeps the FileObject contract that the filter relies on,
// and its armed faults count calls across a file and everything opened below it, or on one stream.
#include "support/memory_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Returns null when the open fails, so a caller can test for a missing child as well as use one
// that exists. The caller closes what it gets. The name must fit in spec.name with its terminator.
FileObject* OpenNamed(FileObject* parent, FileOpenType type, const char* name) {
  FileNameSpec spec{};
  spec.parent = parent;
  strcpy(spec.name, name);
  FileObject* opened = nullptr;
  return parent->open(&opened, type, &spec, FileOpenLastArgument) == 0 ? opened : nullptr;
}

TEST(MemoryFile, ReadsSeeksAndTellsAsTheContractSays) {
  FileObject* file = NewMemoryFile({1, 2, 3, 4, 5});
  uint8_t bytes[8] = {};
  uint32_t countRead = 0;
  uint32_t position = 0;
  // Two back from the end of five bytes is position 3, so the read of eight below gets only the
  // bytes 4 and 5.
  EXPECT_EQ(file->seek(file, FileSeekEnd, -2), 0);
  EXPECT_EQ(file->tell(file, &position), 0);
  EXPECT_EQ(position, 3u);
  EXPECT_EQ(file->read(file, bytes, sizeof bytes, &countRead), 0);
  EXPECT_EQ(countRead, 2u);
  EXPECT_EQ(bytes[1], 5);
  // At the end a read succeeds with nothing.
  EXPECT_EQ(file->read(file, bytes, sizeof bytes, &countRead), 0);
  EXPECT_EQ(countRead, 0u);
  EXPECT_NE(file->seek(file, FileSeekSet, -1), 0);
  // An absolute seek, so the next read does not depend on where the refused seek left the
  // position.
  EXPECT_EQ(file->seek(file, FileSeekSet, 1), 0);
  EXPECT_EQ(file->read(file, bytes, 1, &countRead), 0);
  EXPECT_EQ(bytes[0], 2);

  // Zero means yes. Five plain bytes pass as a compound file until the flag is set, so the answer
  // does not come from the content.
  EXPECT_EQ(file->query(file, FileQueryCompound, 0), 0);
  FaultsOf(file).notCompound = true;
  EXPECT_NE(file->query(file, FileQueryCompound, 0), 0);
  FreeMemoryFile(file);
}

TEST(MemoryFile, ChildrenShareTheFamilysFaultsAndOpenCount) {
  FileObject* root = NewMemoryFile({});
  AddMemoryChild(root, "WordDocument", {0x57});
  // The path alone creates the storages on the way: "ObjectPool" and "_1" are opened below without
  // having been added themselves.
  AddMemoryChild(root, "ObjectPool/_1/\001Ole", {0x4F});

  FileObject* word = OpenNamed(root, OpenStream, "WordDocument");
  FileObject* pool = OpenNamed(root, OpenStorage, "ObjectPool");
  ASSERT_NE(word, nullptr);
  ASSERT_NE(pool, nullptr);
  FileObject* object = OpenNamed(pool, OpenStorage, "_1");
  ASSERT_NE(object, nullptr);
  FileObject* ole = OpenNamed(object, OpenStream, "\001Ole");
  ASSERT_NE(ole, nullptr);
  EXPECT_EQ(OpenNamed(root, OpenStream, "1Table"), nullptr);
  // Four successful opens; neither the root nor the failed open of "1Table" counts.
  EXPECT_EQ(OpenCount(root), 4);

  // Reads 0 and 1 go to different objects; read 1 is the one armed.
  FaultsOf(ole).failReadAt = 1;
  uint8_t byte = 0;
  uint32_t countRead = 0;
  EXPECT_EQ(ole->read(ole, &byte, 1, &countRead), 0);
  EXPECT_EQ(byte, 0x4F);
  EXPECT_NE(word->read(word, &byte, 1, &countRead), 0);
  // The read before left 1 here, so the zero shows that a failing read sets the count too.
  EXPECT_EQ(countRead, 0u);
  // This is read 2: the fault strikes once, and the failed read did not move the position, so the
  // stream's only byte is still to come.
  EXPECT_EQ(word->read(word, &byte, 1, &countRead), 0);
  EXPECT_EQ(byte, 0x57);

  for (FileObject* opened : {ole, object, pool, word}) EXPECT_EQ(opened->close(opened), 0);
  EXPECT_EQ(OpenCount(root), 0);
  FreeMemoryFile(root);
}

TEST(MemoryFile, FaultsConfinedToAStreamCountAndStrikeOnItAlone) {
  FileObject* root = NewMemoryFile({});
  AddMemoryChild(root, "WordDocument", {0x57});
  AddMemoryChild(root, "1Table", {0x54});
  FileObject* word = OpenNamed(root, OpenStream, "WordDocument");
  FileObject* table = OpenNamed(root, OpenStream, "1Table");
  ASSERT_NE(word, nullptr);
  ASSERT_NE(table, nullptr);

  // Read 1 and seek 0 of "1Table" are armed; the other stream's calls count for nothing.
  FaultsOf(root).onlyIn = "1Table";
  FaultsOf(root).failReadAt = 1;
  FaultsOf(root).failSeekAt = 0;
  uint8_t byte = 0;
  uint32_t countRead = 0;
  EXPECT_EQ(word->read(word, &byte, 1, &countRead), 0);
  EXPECT_EQ(word->seek(word, FileSeekSet, 0), 0);
  // Counted across the family this would be read 1 and would fail; counted on "1Table" alone it is
  // read 0.
  EXPECT_EQ(table->read(table, &byte, 1, &countRead), 0);
  EXPECT_EQ(byte, 0x54);
  EXPECT_EQ(word->read(word, &byte, 1, &countRead), 0);
  EXPECT_NE(table->read(table, &byte, 1, &countRead), 0);
  EXPECT_NE(table->seek(table, FileSeekSet, 0), 0);
  // The failed read and the failed seek are counted, while the two reads and the seek of
  // "WordDocument" are not.
  EXPECT_EQ(CallsOf(root).reads, 2);
  EXPECT_EQ(CallsOf(root).seeks, 1);

  for (FileObject* opened : {word, table}) EXPECT_EQ(opened->close(opened), 0);
  FreeMemoryFile(root);
}

}  // namespace
