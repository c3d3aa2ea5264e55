// The library's dynamic symbol table, read from the file: the twelve names
// and nothing else, under the SONAME libzorvel.so.1.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

class ElfFile {
 public:
  explicit ElfFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  bool IsElf64() const {
    return bytes_.size() >= sizeof(Elf64_Ehdr) && std::memcmp(bytes_.data(), ELFMAG, SELFMAG) == 0 &&
           bytes_[EI_CLASS] == ELFCLASS64;
  }

  // Names of the defined global and weak symbols of .dynsym.
  std::set<std::string> DefinedDynamicSymbols() const {
    std::set<std::string> names;
    const Elf64_Shdr* dynsym = Section(SHT_DYNSYM);
    if (dynsym == nullptr) return names;
    const Elf64_Shdr& strings = Sections()[dynsym->sh_link];
    const auto* symbols = At<Elf64_Sym>(dynsym->sh_offset);
    for (size_t i = 0; i < dynsym->sh_size / sizeof(Elf64_Sym); ++i) {
      int binding = ELF64_ST_BIND(symbols[i].st_info);
      if (symbols[i].st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
      names.insert(At<char>(strings.sh_offset + symbols[i].st_name));
    }
    return names;
  }

  std::string Soname() const {
    const Elf64_Shdr* dynamic = Section(SHT_DYNAMIC);
    if (dynamic == nullptr) return "";
    const Elf64_Shdr& strings = Sections()[dynamic->sh_link];
    const auto* entries = At<Elf64_Dyn>(dynamic->sh_offset);
    for (size_t i = 0; i < dynamic->sh_size / sizeof(Elf64_Dyn); ++i) {
      if (entries[i].d_tag == DT_SONAME) return At<char>(strings.sh_offset + entries[i].d_un.d_val);
    }
    return "";
  }

 private:
  template <typename T>
  const T* At(uint64_t offset) const {
    return reinterpret_cast<const T*>(bytes_.data() + offset);
  }
  const Elf64_Shdr* Sections() const { return At<Elf64_Shdr>(At<Elf64_Ehdr>(0)->e_shoff); }
  const Elf64_Shdr* Section(uint32_t type) const {
    for (int i = 0; i < At<Elf64_Ehdr>(0)->e_shnum; ++i) {
      if (Sections()[i].sh_type == type) return &Sections()[i];
    }
    return nullptr;
  }

  std::vector<char> bytes_;
};

TEST(ExportsTest, ExactlyTheTwelveNamesAreExported) {
  ElfFile library(ZORVEL_LIBRARY);
  ASSERT_TRUE(library.IsElf64()) << ZORVEL_LIBRARY;
  std::set<std::string> expected = {"CALC", "GETCALCERRORMSG", "MODERADIAN", "FORMATEREAL",
                                    "CREATEFORMULE", "DESTROYFORMUL", "COMPILE", "DEFVAR",
                                    "EVAL", "GETERRORMSG", "ISVALID", "WEP"};
  EXPECT_EQ(library.DefinedDynamicSymbols(), expected);
}

TEST(ExportsTest, SonameCarriesTheMajorVersion) {
  ElfFile library(ZORVEL_LIBRARY);
  ASSERT_TRUE(library.IsElf64());
  EXPECT_EQ(library.Soname(), "libzorvel.so.1");
}

}  // namespace
