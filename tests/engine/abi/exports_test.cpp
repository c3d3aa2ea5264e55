// The library's dynamic symbol table, read from the file: the twelve names
// of version ZORVEL_1, the two series ones of ZORVEL_1.3 and nothing else,
// under the SONAME libzorvel.so.1. The file is of the test's own ELF class
// (ElfW: 32 or 64 bits).
#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

class ElfFile {
 public:
  explicit ElfFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  bool IsNativeElf() const {
    return bytes_.size() >= sizeof(ElfW(Ehdr)) && std::memcmp(bytes_.data(), ELFMAG, SELFMAG) == 0 &&
           bytes_[EI_CLASS] == (__ELF_NATIVE_CLASS == 64 ? ELFCLASS64 : ELFCLASS32);
  }

  // The defined global and weak symbols of .dynsym with their version names.
  // The absolute symbol that the linker adds for each version node is no export.
  std::map<std::string, std::string> DefinedDynamicSymbols() const {
    std::map<std::string, std::string> versions;
    const ElfW(Shdr)* dynsym = Section(SHT_DYNSYM);
    if (dynsym == nullptr) return versions;
    const ElfW(Shdr)& strings = Sections()[dynsym->sh_link];
    const auto* symbols = At<ElfW(Sym)>(dynsym->sh_offset);
    const ElfW(Shdr)* versym = Section(SHT_GNU_versym);
    for (size_t i = 0; i < dynsym->sh_size / sizeof(ElfW(Sym)); ++i) {
      int binding = ELF64_ST_BIND(symbols[i].st_info);  // the same in both classes
      if (symbols[i].st_shndx == SHN_UNDEF || symbols[i].st_shndx == SHN_ABS ||
          (binding != STB_GLOBAL && binding != STB_WEAK)) {
        continue;
      }
      uint16_t index = versym == nullptr ? 0 : At<ElfW(Versym)>(versym->sh_offset)[i] & 0x7FFF;
      versions[At<char>(strings.sh_offset + symbols[i].st_name)] = VersionName(index);
    }
    return versions;
  }

  // The name of version definition `index`, empty when there is none.
  std::string VersionName(uint16_t index) const {
    const ElfW(Shdr)* verdef = Section(SHT_GNU_verdef);
    if (verdef == nullptr) return "";
    const ElfW(Shdr)& strings = Sections()[verdef->sh_link];
    uint64_t offset = verdef->sh_offset;
    for (uint64_t n = 0; n < verdef->sh_info; ++n) {
      const auto* definition = At<ElfW(Verdef)>(offset);
      if (definition->vd_ndx == index) {
        return At<char>(strings.sh_offset + At<ElfW(Verdaux)>(offset + definition->vd_aux)->vda_name);
      }
      offset += definition->vd_next;
    }
    return "";
  }

  std::string Soname() const {
    const ElfW(Shdr)* dynamic = Section(SHT_DYNAMIC);
    if (dynamic == nullptr) return "";
    const ElfW(Shdr)& strings = Sections()[dynamic->sh_link];
    const auto* entries = At<ElfW(Dyn)>(dynamic->sh_offset);
    for (size_t i = 0; i < dynamic->sh_size / sizeof(ElfW(Dyn)); ++i) {
      if (entries[i].d_tag == DT_SONAME) return At<char>(strings.sh_offset + entries[i].d_un.d_val);
    }
    return "";
  }

 private:
  template <typename T>
  const T* At(uint64_t offset) const {
    return reinterpret_cast<const T*>(bytes_.data() + offset);
  }
  const ElfW(Shdr)* Sections() const { return At<ElfW(Shdr)>(At<ElfW(Ehdr)>(0)->e_shoff); }
  const ElfW(Shdr)* Section(uint32_t type) const {
    for (int i = 0; i < At<ElfW(Ehdr)>(0)->e_shnum; ++i) {
      if (Sections()[i].sh_type == type) return &Sections()[i];
    }
    return nullptr;
  }

  std::vector<char> bytes_;
};

TEST(ExportsTest, TheTwelveNamesUnderZorvel1AndTheSeriesUnderZorvel13AreExported) {
  ElfFile library(ZORVEL_LIBRARY);
  ASSERT_TRUE(library.IsNativeElf()) << ZORVEL_LIBRARY;
  std::map<std::string, std::string> expected;
  for (const char* name : {"CALC", "GETCALCERRORMSG", "MODERADIAN", "FORMATEREAL", "CREATEFORMULE",
                           "DESTROYFORMUL", "COMPILE", "DEFVAR", "EVAL", "GETERRORMSG", "ISVALID", "WEP"}) {
    expected[name] = "ZORVEL_1";
  }
  for (const char* name : {"EVALSERIE", "EVALSERIED"}) expected[name] = "ZORVEL_1.3";
  EXPECT_EQ(library.DefinedDynamicSymbols(), expected);
}

TEST(ExportsTest, SonameCarriesTheMajorVersion) {
  ElfFile library(ZORVEL_LIBRARY);
  ASSERT_TRUE(library.IsNativeElf());
  EXPECT_EQ(library.Soname(), "libzorvel.so.1");
}

}  // namespace
