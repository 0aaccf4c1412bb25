/* The two marks that the public headers put on their declarations, spelled alike for C11 and
 * C++: a routine that a shared library of this interface exports, and a check of a record's
 * layout, which holds at both word sizes because every record is made of 32-bit words. */
#ifndef W97FILTER_ABI_H
#define W97FILTER_ABI_H

#if defined(__GNUC__)
#define W97_EXPORT __attribute__((visibility("default")))
#else
#define W97_EXPORT
#endif

#ifdef __cplusplus
#define W97_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define W97_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

#endif
