#include "store/save_document.h"

#include <libxml/globals.h>
#include <libxml/tree.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "host/error_codes.h"
#include "store/escaped_namespace_uris.h"

namespace {

// The file a save must replace: the target itself, or what a link names.
std::string file_to_replace(const char* path) {
  char resolved[PATH_MAX];
  if (realpath(path, resolved) != nullptr) return resolved;
  return path;
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The new file written beside the target; removed unless it was put in place.
class SiblingFile {
 public:
  explicit SiblingFile(const std::string& target)
      : path_(folder_of(target) + "/." + name_of(target) + ".vardex-XXXXXX") {
    descriptor_ = mkstemp(path_.data());
  }
  ~SiblingFile() {
    if (descriptor_ >= 0) close(descriptor_);
    if (!placed_ && descriptor_ >= 0) unlink(path_.c_str());
  }
  SiblingFile(const SiblingFile&) = delete;
  SiblingFile& operator=(const SiblingFile&) = delete;

  bool made() const { return descriptor_ >= 0; }
  const char* path() const { return path_.c_str(); }

  // Gives the new file the former file's permission bits (and owner, where
  // allowed), or those a newly created file would have.
  bool take_mode_of(const struct stat* former) {
    if (former) {
      // Only a privileged process may keep another owner; otherwise the new
      // file stays the caller's, which is no reason to fail the save.
      const bool ownerKept = fchown(descriptor_, former->st_uid, former->st_gid) == 0;
      static_cast<void>(ownerKept);
      return fchmod(descriptor_, former->st_mode & 07777) == 0;
    }
    const mode_t mask = umask(0);
    umask(mask);
    return fchmod(descriptor_, 0666 & ~mask) == 0;
  }

  // Flushes the content to disk and moves the file over `target`.
  bool place_at(const std::string& target) {
    if (fsync(descriptor_) != 0) return false;
    if (rename(path_.c_str(), target.c_str()) != 0) return false;
    placed_ = true;
    return true;
  }

 private:
  std::string path_;
  int descriptor_ = -1;
  bool placed_ = false;
};

bool write_document(xmlDoc* doc, const char* path) {
  const EscapedNamespaceURIs readable(doc);
  return xmlSaveFormatFileEnc(path, doc, nullptr, 1) != -1;
}

}  // namespace

int save_document(const igorXMLfile& record) {
  xmlIndentTreeOutput = 1;
  const std::string target = file_to_replace(record.fullPath);
  struct stat former {};
  const bool exists = stat(target.c_str(), &former) == 0;
  // A device, a pipe or the like cannot be replaced; it is written in place.
  if (exists && !S_ISREG(former.st_mode))
    return write_document(record.doc.get(), target.c_str()) ? 0 : SAVE_FAILED;

  SiblingFile sibling(target);
  if (!sibling.made()) return SAVE_FAILED;
  if (!sibling.take_mode_of(exists ? &former : nullptr)) return SAVE_FAILED;
  if (!write_document(record.doc.get(), sibling.path())) return SAVE_FAILED;
  return sibling.place_at(target) ? 0 : SAVE_FAILED;
}
