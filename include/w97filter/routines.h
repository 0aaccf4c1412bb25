/* The filter's face towards its host: the one exported binding routine, the routine table it
 * fills, the signature of every routine in it, and the identities the filter answers to.
 * The instance block is opaque to hosts. */
#ifndef W97FILTER_ROUTINES_H
#define W97FILTER_ROUTINES_H

#include <stdint.h>

#include "w97filter/abi.h"
#include "w97filter/callbacks.h"
#include "w97filter/file_object.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct W97Proc W97Proc;
typedef struct SOFilterInfo SOFilterInfo;

/* The routine table has 32 slots; VwGetRtns writes those that the host's interface version asks
 * for and leaves the others as the host put them. */
typedef void (*VwRoutine)(void);
enum { VwRoutineTableSlots = 32 };

enum VwRoutineSlot {
  SlotStreamOpen = 0,
  SlotStreamSection = 1,
  SlotStreamRead = 2,
  SlotStreamTell = 3,
  SlotStreamSeek = 4,
  SlotGetInfo = 5,
  SlotGetData = 6,
  SlotSetData = 7,
  SlotLocalUp = 8,
  SlotLocalDown = 9,
  SlotAllocProc = 10,
  SlotFreeProc = 11,
  SlotSetUser = 12,
  SlotSetSoRtn = 13,
  SlotStreamClose = 14,
  SlotStreamReadRecord = 17,
  SlotDoSpecial = 18, /* interface version 19 and later */
};

/* Interface versions (the low 16 bits of VwGetRtns's second argument) that widen the table. */
enum {
  VwVersionDoSpecial = 19,
  VwVersionNullSlots19 = 22,
  VwVersionNullSlots22 = 29,
};

/* Results of VwStreamOpen. */
enum VwOpenResult {
  VwOpenOk = 0,
  VwOpenNotWord = -2,
  VwOpenEncrypted = -4,
  VwOpenOutOfMemory = -6,
  VwOpenTooOld = -7,
};

/* Results of VwStreamRead. */
enum VwReadResult {
  VwReadMore = 0,
  VwReadEnd = -1,
};

/* Host file ids of the format. FileIdWord97Embedded is the same format EmbeddedFileOffset bytes
 * into the file; VwGetInfo declares the other four. */
enum VwFileId {
  FileIdWord97 = 1126,
  FileIdWord97Embedded = 1133,
  FileIdWord2000 = 1146,
  FileIdWord2002 = 1185,
  FileIdWord2003 = 1186,
};
enum { EmbeddedFileOffset = 128 };

/* VwGetInfo ids (1 to 13). */
enum VwInfoId {
  InfoSaveStateSize = 1,   /* u16 */
  InfoRoutinesOffset = 2,  /* u16: where the call-back slots begin in the instance block */
  InfoConstantsSize = 3,   /* u16 */
  InfoFour = 4,            /* u16 400 */
  InfoFive = 5,            /* u16 440 */
  InfoFileIdCount = 6,     /* u16 */
  InfoFileIds = 7,         /* u16 x the file id count */
  InfoBuildDate = 8,       /* NUL-terminated text */
  InfoBuildTime = 9,       /* NUL-terminated text */
  InfoSaveStateSize2 = 10, /* u16, as InfoSaveStateSize */
  InfoEleven = 11,         /* u16 0 */
  InfoTwelve = 12,         /* u32 0x12345678 */
  InfoThirteen = 13,       /* u32 0 */
};

/* The number of bytes at the start of the instance block that VwGetData and VwSetData copy. */
enum { VwSaveStateBytes = 28004 };

typedef int32_t (*VwStreamOpenFn)(FileObject* file, int16_t fileId, uint32_t unused, SOFilterInfo* info, W97Proc* proc);
typedef int32_t (*VwStreamSectionFn)(FileObject* file, W97Proc* proc);
typedef int32_t (*VwStreamReadFn)(FileObject* file, W97Proc* proc);
typedef int32_t (*VwStreamTellFn)(FileObject* file, W97Proc* proc);
typedef int32_t (*VwStreamSeekFn)(FileObject* file, W97Proc* proc);
typedef int32_t (*VwGetInfoFn)(void* buffer, uint16_t infoId, uint32_t unused);
typedef void (*VwGetDataFn)(void* destination, W97Proc* proc);
typedef void (*VwSetDataFn)(const void* source, W97Proc* proc);
typedef void (*VwLocalUpFn)(uintptr_t handle, uintptr_t* destination, W97Proc* proc);
typedef void (*VwLocalDownFn)(uintptr_t handle, uintptr_t* destination, W97Proc* proc);
typedef W97Proc* (*VwAllocProcFn)(void);
typedef void (*VwFreeProcFn)(W97Proc* proc);
typedef void (*VwSetUserFn)(SOUserWord user1, SOUserWord user2, W97Proc* proc);
typedef void (*VwSetSoRtnFn)(int16_t callbackId, SORoutine routine, W97Proc* proc);
typedef void (*VwStreamCloseFn)(FileObject* file, W97Proc* proc);
typedef int32_t (*VwStreamReadRecordFn)(uintptr_t word1, uintptr_t word2, uintptr_t word3);
typedef int32_t (*VwDoSpecialFn)(uintptr_t word1, uintptr_t word2, uintptr_t word3, uintptr_t word4, uintptr_t word5,
                                 uintptr_t word6);

/* The one routine a host looks up by name. */
typedef void (*VwGetRtnsFn)(VwRoutine* table, uint32_t interfaceVersion);

typedef struct W97CharStream W97CharStream;

/* The exported routines. */
W97_EXPORT void VwGetRtns(VwRoutine* table, uint32_t interfaceVersion);
/* These do nothing and answer 0. */
W97_EXPORT int32_t VwGetSectionDataFunc(uintptr_t word1, uintptr_t word2);
W97_EXPORT int32_t VwSetSectionDataFunc(uintptr_t word1, uintptr_t word2);
/* Swaps the two bytes of every 16-bit unit; returns the length. */
W97_EXPORT uint16_t FUFlipWordBytes(uint8_t* buffer, uint16_t length, uint32_t unused);
/* Removes every zero byte; returns the new length. */
W97_EXPORT uint16_t FUStripStringZeros(uint8_t* buffer, uint16_t length, uint32_t unused);
/* A character stream over the file named beside the stream's own file, or null. */
W97_EXPORT W97CharStream* VwCharBlockOpen(W97CharStream* stream, const char* name, uint16_t mode);
/* Frees the stream and closes its file object; returns 0. */
W97_EXPORT int32_t VwCharBlockClose(W97CharStream* stream);
/* The file object's position, or -1. */
W97_EXPORT int32_t VwBlockTell(FileObject* file);
/* 1 when byte is a lead byte of the double-byte character set, else 0. */
W97_EXPORT uint16_t LeadByte(uint32_t charset, uint16_t byte);

#ifdef __cplusplus
}
#endif

#endif
