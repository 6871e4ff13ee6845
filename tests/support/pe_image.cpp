#include "support/pe_image.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vardex_test {
namespace {

// The layout of a PE file, as far as reaching its exports and resources needs
// it (all numbers little-endian):
//   offset 0x3c: where the "PE\0\0" signature stands, followed by the 20-byte
//   file header (section count at 2, optional header size at 16), the
//   optional header (data directory 0 is the export table, 2 the resource
//   table: each an address and a size) and the section table (40 bytes a
//   section).
// The export table: the number of names at 24, the address of the table of
// their addresses at 32; each name is NUL-terminated.
// The resource tree: a directory is 16 bytes (named entry count at 12, numbered
// at 14) followed by 8-byte entries; an entry's first word is a number, or
// with the top bit set the offset of its name (a 16-bit length, then UTF-16);
// its second word is, with the top bit set, the offset of a subdirectory,
// otherwise that of a data entry (address, size). Offsets within the tree
// count from its start; addresses are relative to the loaded image.
constexpr uint32_t kTopBit = 0x80000000u;
constexpr uint32_t kExportDirectory = 0;
constexpr uint32_t kResourceDirectory = 2;

class Bytes {
 public:
  explicit Bytes(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  uint32_t u16(size_t offset) const {
    const uint8_t* bytes = at(offset, 2);
    return bytes[0] | bytes[1] << 8;
  }
  uint32_t u32(size_t offset) const { return u16(offset) | u16(offset + 2) << 16; }
  const uint8_t* at(size_t offset, size_t size) const {
    if (offset > bytes_.size() || size > bytes_.size() - offset)
      throw std::runtime_error("PE file truncated at offset " + std::to_string(offset));
    return bytes_.data() + offset;
  }

 private:
  std::vector<uint8_t> bytes_;
};

struct Section {
  uint32_t address, size, fileOffset;
};

class Image {
 public:
  explicit Image(const std::string& path) : file_(read(path)) {
    if (file_.u16(0) != 0x5a4d) throw std::runtime_error(path + " is not a PE file");
    const size_t header = file_.u32(0x3c);
    if (file_.u32(header) != 0x4550) throw std::runtime_error(path + " has no PE signature");
    const size_t optional = header + 24;
    const bool wide = file_.u16(optional) == 0x20b;  // PE32+ (64-bit), else PE32
    const size_t directories = optional + (wide ? 112 : 96);
    const uint32_t directoryCount = file_.u32(directories - 4);
    for (const uint32_t kind : {kExportDirectory, kResourceDirectory}) {
      if (kind >= directoryCount) continue;
      directories_[kind] = {file_.u32(directories + 8 * kind),
                            file_.u32(directories + 8 * kind + 4)};
    }
    const size_t sections = optional + file_.u16(header + 20);
    for (uint32_t i = 0; i < file_.u16(header + 6); ++i) {
      const size_t entry = sections + 40 * i;
      const uint32_t virtualSize = file_.u32(entry + 8), rawSize = file_.u32(entry + 16);
      sections_.push_back({file_.u32(entry + 12), virtualSize > rawSize ? virtualSize : rawSize,
                           file_.u32(entry + 20)});
    }
  }

  bool has(uint32_t kind) const { return directories_[kind].size != 0; }
  // Where the table of a kind begins in the file.
  size_t table(uint32_t kind) const { return file_offset(directories_[kind].address); }
  size_t tree() const { return table(kResourceDirectory); }
  const Bytes& file() const { return file_; }

  size_t file_offset(uint32_t address) const {
    for (const Section& section : sections_)
      if (address >= section.address && address - section.address < section.size)
        return section.fileOffset + (address - section.address);
    throw std::runtime_error("address " + std::to_string(address) + " lies in no section");
  }

 private:
  static std::vector<uint8_t> read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  struct Directory {
    uint32_t address = 0, size = 0;
  };

  Bytes file_;
  std::vector<Section> sections_;
  Directory directories_[kResourceDirectory + 1];
};

struct Entry {
  uint32_t id;  // with the top bit: named, by `name`
  std::string name;
  uint32_t target;  // with the top bit: a subdirectory
  bool named() const { return id & kTopBit; }
};

std::vector<Entry> directory(const Image& image, uint32_t offset) {
  const Bytes& file = image.file();
  const size_t start = image.tree() + offset;
  const uint32_t count = file.u16(start + 12) + file.u16(start + 14);
  std::vector<Entry> entries;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t id = file.u32(start + 16 + 8 * i);
    Entry entry{id, "", file.u32(start + 20 + 8 * i)};
    if (entry.named()) {
      const size_t name = image.tree() + (id & ~kTopBit);
      for (uint32_t c = 0; c < file.u16(name); ++c) {
        const uint32_t unit = file.u16(name + 2 + 2 * c);
        entry.name += unit < 0x80 ? static_cast<char>(unit) : '?';
      }
    }
    entries.push_back(entry);
  }
  return entries;
}

uint32_t subdirectory(const Entry& entry) {
  if (!(entry.target & kTopBit))
    throw std::runtime_error("resource tree: a directory entry holds data");
  return entry.target & ~kTopBit;
}

}  // namespace

std::vector<std::string> pe_exported_names(const std::string& path) {
  const Image image(path);
  std::vector<std::string> names;
  if (!image.has(kExportDirectory)) return names;
  const Bytes& file = image.file();
  const size_t table = image.table(kExportDirectory);
  const size_t addresses = image.file_offset(file.u32(table + 32));
  for (uint32_t i = 0; i < file.u32(table + 24); ++i) {
    const size_t name = image.file_offset(file.u32(addresses + 4 * i));
    std::string text;
    for (size_t at = name; *file.at(at, 1) != 0; ++at) text += static_cast<char>(*file.at(at, 1));
    names.push_back(text);
  }
  return names;
}

PeResources::PeResources(const std::string& path) {
  const Image image(path);
  if (!image.has(kResourceDirectory)) return;
  for (const Entry& type : directory(image, 0)) {
    for (const Entry& name : directory(image, subdirectory(type))) {
      if (name.named()) continue;  // Igor's resources are numbered
      const std::vector<Entry> languages = directory(image, subdirectory(name));
      if (languages.empty()) continue;
      if (languages[0].target & kTopBit)
        throw std::runtime_error("resource tree: a language entry holds a directory");
      const size_t data = image.tree() + languages[0].target;
      const uint32_t size = image.file().u32(data + 4);
      const uint8_t* bytes = image.file().at(image.file_offset(image.file().u32(data)), size);
      const std::string typeName = type.named() ? type.name : "#" + std::to_string(type.id);
      resources_[{typeName, static_cast<uint16_t>(name.id)}] =
          std::vector<uint8_t>(bytes, bytes + size);
    }
  }
}

const std::vector<uint8_t>* PeResources::find(const std::string& type, uint16_t number) const {
  const auto found = resources_.find({type, number});
  return found == resources_.end() ? nullptr : &found->second;
}

}  // namespace vardex_test
