/* The host's file object, through which the filter reads every byte of a document, and the
 * records that name what each open type opens. Shared by the filter and any host. */
#ifndef W97FILTER_FILE_OBJECT_H
#define W97FILTER_FILE_OBJECT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FileObject FileObject;

/* Every routine returns 0 for success and non-zero for failure. */
typedef int32_t (*FileCloseFn)(FileObject* self);
/* Reads at the current position; at the end of data it succeeds with 0 bytes read. */
typedef int32_t (*FileReadFn)(FileObject* self, void* buffer, uint32_t count, uint32_t* countRead);
typedef int32_t (*FileSeekFn)(FileObject* self, uint32_t mode, int32_t offset);
typedef int32_t (*FileTellFn)(FileObject* self, uint32_t* position);
/* With what = FileQueryCompound and arg = 0: 0 means the file is a compound file. */
typedef int32_t (*FileQueryFn)(FileObject* self, uint32_t what, uint32_t arg);
/* Opens a related object; the parent, when there is one, is named inside the spec record. */
typedef int32_t (*FileOpenFn)(FileObject** opened, uint32_t openType, const void* spec, uint32_t one);

/* The first seven words of every file object; the host may keep its own state after them. */
struct FileObject {
  FileCloseFn close;
  FileReadFn read;
  void* reserved; /* never called */
  FileSeekFn seek;
  FileTellFn tell;
  FileQueryFn query;
  FileOpenFn open;
};

enum FileSeekMode {
  FileSeekSet = 0,
  FileSeekEnd = 2,
};

enum { FileQueryCompound = 4 };

/* The last argument of every open call. */
enum { FileOpenLastArgument = 1 };

enum FileOpenType {
  OpenByPath = 1,       /* spec: the NUL-terminated path itself */
  OpenByteRange = 8,    /* spec: FileRangeSpec */
  OpenBesideParent = 9, /* spec: FileNameSpec, a bare file name beside the parent file */
  OpenStream = 11,      /* spec: FileNameSpec, a stream of the parent storage */
  OpenStorage = 12,     /* spec: FileNameSpec, a sub-storage of the parent storage */
};

enum { FileNameCapacity = 256 }; /* 255 bytes and the terminating NUL */

typedef struct FileRangeSpec {
  FileObject* parent;
  uint32_t start;
  uint32_t length; /* FileRangeToEnd: everything after start */
} FileRangeSpec;

#define FileRangeToEnd 0xFFFFFFFEu

typedef struct FileNameSpec {
  FileObject* parent;
  char name[FileNameCapacity]; /* 8-bit, NUL-terminated */
} FileNameSpec;

#ifdef __cplusplus
}
#endif

#endif
