// What the call sequencer works on: a private folder with small documents,
// schemas and other files, laid out afresh before every run so that saves of
// one run never reach the next, and the pools its arguments are drawn from.
#pragma once

#include <string>
#include <vector>

namespace fuzz {

class Workspace {
 public:
  Workspace();  // makes the folder (removed at exit)
  ~Workspace();

  // Writes every fixture file again and removes every other file.
  void lay_out() const;

  // The documents each run opens before its first call.
  std::vector<std::string> documents() const;
  // Paths a file-name argument may take: the documents, new files, a
  // schema, a missing file, the folder itself, a colon path. Every one lies
  // inside the folder, so no call can write anywhere else.
  const std::vector<std::string>& file_names() const { return fileNames_; }
  const std::vector<std::string>& schema_names() const { return schemaNames_; }

 private:
  std::string folder_;
  std::vector<std::string> fileNames_;
  std::vector<std::string> schemaNames_;
};

// Texts that reach the interesting paths of each kind of argument.
extern const std::vector<std::string> kExpressions;
extern const std::vector<std::string> kNamespaceTexts;
extern const std::vector<std::string> kNames;
extern const std::vector<std::string> kContents;
extern const std::vector<std::string> kDelimiters;
// Locations texts of schema copies: good pairs, relative and absolute, and
// broken ones.
extern const std::vector<std::string> kSchemaLocations;
// Every fixture file's text, for XML text given as a string.
extern const std::vector<std::string> kXmlTexts;
extern const std::vector<double> kNodeTypes;
extern const std::vector<double> kSaveFlags;

}  // namespace fuzz
