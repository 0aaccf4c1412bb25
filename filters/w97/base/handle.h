// The allocation handle of a block made by AllocateMemory: the address that frees it.
#pragma once

using W97Handle = void*;
