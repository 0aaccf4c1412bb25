// The module keeps no writable data of its own: every instance's state lives in the block that
// the host allocates, so that instances on separate threads share nothing and the module can be
// mapped read-only into any number of processes; and it imports nothing but the C library's
// allocator and memory routines. The checks read the module's ELF section and symbol tables.
//
// The linker's start-up objects leave a few bytes that are not the filter's: in ".data",
// __dso_handle, one pointer that identifies the module to the C runtime's exit handling; in
// ".bss", a one-byte flag that the start-up code sets when the module's destructors have run,
// padded to the alignment of the section. Anything more is a global of the filter.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kStartupData = sizeof(void*);  // __dso_handle
constexpr uint64_t kStartupBss = 8;               // the destructors' flag, padded

std::vector<uint8_t> ModuleBytes() {
  std::ifstream in(W97_MODULE_PATH, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename T>
bool ReadAt(const std::vector<uint8_t>& bytes, uint64_t offset, T* out) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  memcpy(out, bytes.data() + offset, sizeof(T));
  return true;
}

// The sizes of the writable allocated sections, by name, of an ELF file of the build's own class.
template <typename Ehdr, typename Shdr>
std::map<std::string, uint64_t> WritableSections(const std::vector<uint8_t>& bytes) {
  std::map<std::string, uint64_t> sections;
  Ehdr header{};
  Shdr names{};
  if (!ReadAt(bytes, 0, &header) ||
      !ReadAt(bytes, header.e_shoff + uint64_t{header.e_shstrndx} * sizeof(Shdr), &names)) {
    ADD_FAILURE() << "the module's section table cannot be read";
    return sections;
  }
  for (uint32_t i = 0; i < header.e_shnum; ++i) {
    Shdr section{};
    if (!ReadAt(bytes, header.e_shoff + uint64_t{i} * sizeof(Shdr), &section)) break;
    if ((section.sh_flags & SHF_WRITE) == 0 || (section.sh_flags & SHF_ALLOC) == 0) continue;
    const uint64_t offset = uint64_t{names.sh_offset} + section.sh_name;
    if (offset >= bytes.size()) continue;
    const auto at = static_cast<size_t>(offset);
    const char* name = reinterpret_cast<const char*>(bytes.data() + at);
    sections[std::string(name, strnlen(name, bytes.size() - at))] = section.sh_size;
  }
  return sections;
}

// The names of the symbols that the module takes from other objects, but the weak ones, which
// the linker's start-up objects import and which may stay unresolved.
template <typename Ehdr, typename Shdr, typename Sym, unsigned char (*BindOf)(unsigned char)>
std::set<std::string> ImportedSymbols(const std::vector<uint8_t>& bytes) {
  std::set<std::string> imported;
  Ehdr header{};
  if (!ReadAt(bytes, 0, &header)) return imported;
  for (uint32_t i = 0; i < header.e_shnum; ++i) {
    Shdr symbols{};
    Shdr strings{};
    if (!ReadAt(bytes, header.e_shoff + uint64_t{i} * sizeof(Shdr), &symbols)) break;
    if (symbols.sh_type != SHT_DYNSYM) continue;
    if (!ReadAt(bytes, header.e_shoff + uint64_t{symbols.sh_link} * sizeof(Shdr), &strings)) break;
    for (uint64_t at = symbols.sh_offset; at + sizeof(Sym) <= uint64_t{symbols.sh_offset} + symbols.sh_size;
         at += sizeof(Sym)) {
      Sym symbol{};
      if (!ReadAt(bytes, at, &symbol)) break;
      if (symbol.st_shndx != SHN_UNDEF || symbol.st_name == 0 || BindOf(symbol.st_info) == STB_WEAK) continue;
      const uint64_t offset = uint64_t{strings.sh_offset} + symbol.st_name;
      if (offset >= bytes.size()) continue;
      const char* name = reinterpret_cast<const char*>(bytes.data() + static_cast<size_t>(offset));
      imported.insert(std::string(name, strnlen(name, bytes.size() - static_cast<size_t>(offset))));
    }
  }
  return imported;
}

unsigned char Bind64(unsigned char info) { return ELF64_ST_BIND(info); }
unsigned char Bind32(unsigned char info) { return ELF32_ST_BIND(info); }

// The module needs the C library's allocator and a few memory and string routines, and the
// support-filter service; no C++ runtime. The allocator is the one the fault tests interpose, so a
// new way to allocate would escape them.
const std::set<std::string> kAllowedImports = {
    "malloc",
    "calloc",
    "realloc",
    "free",
    "memcmp",
    "memcpy",
    "memmove",
    "memset",
    "strcmp",
    "strlen",
    "strnlen",
    "FAOpenSupportFilter",
    "FACloseSupportFilter",
    "FASwitchFilterContext",
};

TEST(ModuleData, ImportsOnlyTheCLibraryAllocatorAndMemoryRoutines) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' runtimes add imports of their own";
#endif
  const std::vector<uint8_t> bytes = ModuleBytes();
  const auto imported = sizeof(void*) == 8 ? ImportedSymbols<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym, Bind64>(bytes)
                                           : ImportedSymbols<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym, Bind32>(bytes);
  EXPECT_TRUE(imported.contains("malloc")) << "the symbol table was not read";
  for (const std::string& name : imported) EXPECT_TRUE(kAllowedImports.contains(name)) << "imports " << name;
}

TEST(ModuleData, HoldsNoWritableDataOfItsOwn) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers add writable data of their own to every module";
#endif
  const std::vector<uint8_t> bytes = ModuleBytes();
  ASSERT_GT(bytes.size(), size_t{EI_NIDENT});
  ASSERT_EQ(memcmp(bytes.data(), ELFMAG, SELFMAG), 0);
  const auto sections = sizeof(void*) == 8 ? WritableSections<Elf64_Ehdr, Elf64_Shdr>(bytes)
                                           : WritableSections<Elf32_Ehdr, Elf32_Shdr>(bytes);
  ASSERT_TRUE(sections.contains(".data")) << "the section table was not read";
  EXPECT_LE(sections.at(".data"), kStartupData);
  EXPECT_LE(sections.contains(".bss") ? sections.at(".bss") : 0, kStartupBss);
  // The other writable sections are the dynamic linker's, filled at load time and then made
  // read-only (relocated constants, the offset table, the start-up and exit lists). A global with
  // a pointer initialiser would appear as ".data.rel", thread-local data as ".tdata" or ".tbss".
  for (const auto& [name, size] : sections) {
    const bool known = name == ".data" || name == ".bss" || name == ".data.rel.ro" || name == ".got" ||
                       name == ".got.plt" || name == ".dynamic" || name == ".init_array" || name == ".fini_array";
    EXPECT_TRUE(known) << "writable section " << name << " of " << size << " bytes";
  }
}

}  // namespace
