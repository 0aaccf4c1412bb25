/* A host's file objects over a compound file, in C: the document, its storages and its streams,
 * read-only. The document answers the compound-file query and opens streams (FileOpenType
 * OpenStream) and storages (OpenStorage) of its compound file; every other open type is refused,
 * so that a document never opens another file. The whole file is read into memory, and every
 * sector number and chain length is checked against it before a byte is taken. */
#ifndef W97_EXAMPLE_COMPOUND_FILE_H
#define W97_EXAMPLE_COMPOUND_FILE_H

#include "w97filter/file_object.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The document's file object, or null with *error set to a sentence that says why: the file
 * cannot be read, or it is not a compound file that this reader can follow. */
FileObject* OpenCompoundDocument(const char* path, const char** error);

/* Frees the document's object. Call it after VwStreamClose, which closes every object that the
 * filter opened below the document. */
void CloseCompoundDocument(FileObject* document);

#ifdef __cplusplus
}
#endif

#endif
