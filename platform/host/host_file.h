// The stand-in host's file objects: a document file (on disk or in memory) and the streams and
// storages of the compound file inside it, read-only, behind the FileObject interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "frame/host/file_object.h"

// Opens a document file for the filter. The object answers the compound-file query, opens the
// streams (open type 11) and storages (12) of the compound file inside it and byte ranges of
// itself (8); open types 1 and 9 are refused, so that a document never opens another file.
// Returns null and sets *error to the system's text when the file cannot be opened.
FileObject* OpenHostFile(const char* path, std::string* error);

// The same over bytes that the caller keeps alive until the object is closed.
FileObject* OpenHostMemory(const uint8_t* data, size_t size);

// Closes an object from OpenHostFile or OpenHostMemory, and everything the filter left open
// below it.
void CloseHostFile(FileObject* file);

// The host file id for the document: FileIdWord97Embedded when its compound file starts 128
// bytes into the file, else FileIdWord97.
int16_t ChooseFileId(FileObject* file);

// Where the compound file starts in a document file's bytes: 128 for the embedded form, else 0.
size_t CompoundFileStart(std::span<const uint8_t> bytes);

// The objects opened below a host file and not yet closed; a test's leak check.
size_t OpenChildCount(FileObject* file);
