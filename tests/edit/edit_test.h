// What the editing suites share: one open document, and the two ways of
// looking at it afterwards (a query, and the file a save writes).
#pragma once

#include <string>
#include <vector>

#include "support/module_test.h"

namespace vardex_test {

class EditTest : public ModuleTest {
 protected:
  // Opens `xml` as doc.xml in the temporary folder.
  double open(const std::string& xml) { return fileID_ = open_xml(xml, "doc.xml"); }

  // XMLstrFmXPath on the open document (or on `fileID`).
  std::string query(const std::string& xPath, const std::string& namespaces = "") {
    return query_in(fileID_, xPath, namespaces);
  }
  std::string query_in(double fileID, const std::string& xPath,
                       const std::string& namespaces = "") {
    const CallOutcome outcome = call("XMLstrFmXPath", {fileID, xPath, namespaces, std::string("")});
    EXPECT_EQ(outcome.code, 0) << xPath;
    return string_of(outcome).value_or("<null>");
  }

  // Saves the open document and returns the file's bytes without the XML
  // declaration line.
  std::string saved() {
    EXPECT_EQ(call("XMLSAVEFILE", {fileID_}).code, 0);
    const std::string bytes = read_file(temp_path("doc.xml"));
    const size_t end = bytes.find('\n');
    return end == std::string::npos ? bytes : bytes.substr(end + 1);
  }

  // Calls `function` and checks that it refused with `code`, printed `lines`
  // and left the saved file as it was.
  void expect_refused(const std::string& function, const std::vector<Value>& args, int code,
                      const std::vector<std::string>& lines, const std::string& what) {
    const std::string before = saved();
    xophost::clear_history();
    const CallOutcome outcome = call(function, args);
    EXPECT_EQ(outcome.code, code) << function << ": " << what;
    EXPECT_EQ(number_of(outcome), -1) << function << ": " << what;
    EXPECT_EQ(history(), lines) << function << ": " << what;
    EXPECT_EQ(saved(), before) << function << ": " << what;
  }

  // Closes the open document with saving and opens its file again.
  double reopen() {
    EXPECT_EQ(call("XMLcloseFile", {fileID_, 1.0}).code, 0);
    return fileID_ = open_document(temp_path("doc.xml"));
  }

  double fileID_ = -1;
};

inline Value text(const char* value) { return std::string(value); }

// A call of an editing function on the open document, named for the messages.
struct EditCall {
  const char* what;
  const char* function;
  std::vector<Value> (*arguments)(double fileID);
};

}  // namespace vardex_test
