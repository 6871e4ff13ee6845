// The reference procedures are written from (docs/functions.md) and the list
// of codes (docs/errors.md) are read against the module's own function and
// error tables, so neither goes stale: a function or a code that a table
// gains without its entry fails here, and so does an entry for a function the
// table does not have, a declaration whose kinds differ, a line for an
// unknown file ID, a failure result or a "reaches Igor" that the table's rules
// contradict, and a code's text that is not the one Igor shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "entry/call_outcome.h"
#include "entry/function_table.h"
#include "host/error_codes.h"
#include "support/module_test.h"

using namespace vardex;

namespace {

std::string document(const char* name) {
  return vardex_test::read_file(std::string(VARDEX_SOURCE_DIR) + "/docs/" + name);
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The cells of each table row ("| a | b |") of `text`, header and rule left out.
std::vector<std::vector<std::string>> table_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  bool header = true;
  while (std::getline(lines, line)) {
    if (line.rfind("|", 0) != 0) {
      header = true;
      continue;
    }
    if (line.rfind("|---", 0) == 0) {
      header = false;
      continue;
    }
    if (header) continue;
    std::vector<std::string> cells;
    std::istringstream parts(line.substr(1));
    std::string cell;
    while (std::getline(parts, cell, '|')) cells.push_back(trimmed(cell));
    rows.push_back(cells);
  }
  return rows;
}

// The entries of the reference: for each "## XML..." heading, its name and
// its text up to the next heading of that level, in the document's order.
std::vector<std::pair<std::string, std::string>> reference_entries() {
  const std::string text = document("functions.md");
  std::vector<std::pair<std::string, std::string>> entries;
  size_t at = 0;
  while ((at = text.find("\n## ", at)) != std::string::npos) {
    const size_t nameStart = at + 4;
    const size_t nameEnd = text.find('\n', nameStart);
    const size_t next = text.find("\n## ", nameEnd);
    const std::string name = text.substr(nameStart, nameEnd - nameStart);
    if (name.rfind("XML", 0) == 0)
      entries.emplace_back(name,
                           text.substr(nameEnd, next == std::string::npos ? next : next - nameEnd));
    at = nameEnd;
  }
  return entries;
}

std::optional<std::string> entry_of(const std::string& name) {
  for (const auto& [entryName, text] : reference_entries())
    if (entryName == name) return text;
  return std::nullopt;
}

const char* kind_word(Kind kind) { return kind == Kind::number ? "Variable" : "String"; }

// The kinds of a declaration "Variable XMLf(Variable a, String b)", written
// back without the parameters' names: "Variable XMLf(Variable, String)".
std::string declared_kinds(const std::string& declaration) {
  std::istringstream words(declaration);
  std::string result, rest;
  words >> result;
  std::getline(words, rest);
  const size_t open = rest.find('(');
  std::string kinds = result + " " + trimmed(rest.substr(0, open)) + "(";
  std::istringstream parameters(rest.substr(open + 1, rest.rfind(')') - open - 1));
  std::string parameter;
  bool first = true;
  while (std::getline(parameters, parameter, ',')) {
    std::istringstream kind(parameter);
    std::string word;
    kind >> word;
    kinds += (first ? "" : ", ") + word;
    first = false;
  }
  return kinds + ")";
}

std::string table_kinds(const FunctionEntry& function) {
  std::string kinds = std::string(kind_word(function.result)) + " " + function.name + "(";
  for (size_t i = 0; i < function.parameters.size(); ++i)
    kinds += (i ? ", " : "") + std::string(kind_word(function.parameters[i]));
  return kinds + ")";
}

// What a failed call answers, as the reference writes it.
std::string failure_result(const FunctionEntry& function) {
  if (function.result == Kind::string) return "`\"\"`";
  if (std::isnan(function.rules.failureResult)) return "NaN";
  char text[32];
  std::snprintf(text, sizeof text, "%g", function.rules.failureResult);
  return text;
}

// The codes a failure row names ("10003, 10004", "185, 2006"), none for a
// cell in words ("the host's code").
std::vector<int> codes_in(const std::string& cell) {
  std::vector<int> codes;
  std::istringstream parts(cell);
  std::string part;
  while (std::getline(parts, part, ',')) {
    part = trimmed(part);
    if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) return {};
    codes.push_back(std::stoi(part));
  }
  return codes;
}

// A history line as the reference quotes it: without the "\r" that ends it.
std::string line_of(const char* notice) {
  const std::string line = notice;
  return line.substr(0, line.size() - 1);
}

const ErrorInfo* error_of(int code) {
  for (const ErrorInfo& error : error_table())
    if (error.code == code) return &error;
  return nullptr;
}

TEST(ReferenceTest, EveryFunctionOfTheTableHasItsEntryInTableOrder) {
  const auto entries = reference_entries();
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry.first);
  std::vector<std::string> expected;
  for (const FunctionEntry& function : function_table()) expected.push_back(function.name);
  EXPECT_EQ(names, expected);
}

TEST(ReferenceTest, EachEntryDeclaresTheFunctionAsTheTableDoes) {
  for (const FunctionEntry& function : function_table()) {
    SCOPED_TRACE(function.name);
    const std::optional<std::string> entry = entry_of(function.name);
    if (!entry) continue;  // the test above names it
    const std::string fence = "```igor\n";
    const size_t at = entry->find(fence);
    ASSERT_NE(at, std::string::npos) << "no declaration";
    const size_t start = at + fence.size();
    const std::string declaration = entry->substr(start, entry->find('\n', start) - start);
    EXPECT_EQ(declared_kinds(declaration), table_kinds(function)) << declaration;
    EXPECT_NE(entry->find("Index " + std::to_string(function.index) + "."), std::string::npos);
  }
}

TEST(ReferenceTest, FailureRowsAgreeWithTheTablesRules) {
  for (const FunctionEntry& function : function_table()) {
    SCOPED_TRACE(function.name);
    const std::optional<std::string> entry = entry_of(function.name);
    if (!entry) continue;
    const CallRules& rules = function.rules;
    const auto rows = table_rows(*entry);
    bool unknownFileRow = false, xpathRow = false;
    for (const std::vector<std::string>& row : rows) {
      ASSERT_EQ(row.size(), 5u) << row[0];
      SCOPED_TRACE(row[0]);
      const std::vector<int> codes = codes_in(row[3]);
      for (const int code : codes) {
        if (code >= 10000) {
          EXPECT_NE(error_of(code), nullptr) << code;
        }
        // A code reaches Igor unless the row's rules withhold it.
        EXPECT_EQ(row[4], code_for_host(code, rules.withheld) == 0 ? "no" : "yes") << code;
      }
      if (codes.empty()) {
        EXPECT_EQ(row[4], "yes");  // the host's codes pass through
      }
      if (rules.unknownFileLine != nullptr &&
          row[1] == "`" + line_of(rules.unknownFileLine) + "`") {
        unknownFileRow = true;
        EXPECT_EQ(row[2], failure_result(function));
        EXPECT_EQ(row[3], "10010");
      }
      if (row[0] == "XPath failure") {
        xpathRow = true;
        EXPECT_EQ(row[2], failure_result(function));
        EXPECT_EQ(row[3], "10003, 10004, 10005, 10007");
      }
    }
    EXPECT_EQ(unknownFileRow, rules.unknownFileLine != nullptr) << "the unknown file ID's row";
    EXPECT_EQ(xpathRow, rules.withheld == Withheld::xpath_failures) << "the XPath failure row";
  }
}

TEST(ReferenceTest, ErrorsListEveryCodeWithTheTextIgorShows) {
  std::map<int, std::vector<std::string>> listed;
  for (const std::vector<std::string>& row : table_rows(document("errors.md"))) {
    const std::vector<int> code = codes_in(row[0]);
    if (code.size() == 1 && code[0] >= 10000) listed[code[0]] = row;
  }
  for (const ErrorInfo& error : error_table()) {
    SCOPED_TRACE(error.code);
    const auto found = listed.find(error.code);
    ASSERT_NE(found, listed.end()) << "not listed";
    EXPECT_EQ(found->second.at(1), "`" + std::string(error.name) + "`");
    EXPECT_EQ(found->second.at(2), error.text);
  }
  for (const auto& [code, row] : listed)
    EXPECT_NE(error_of(code), nullptr) << code << " is no code";
}

}  // namespace
