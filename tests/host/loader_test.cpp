// The loader against the module the build made.
#include <algorithm>

#include <iterator>
#include <stdexcept>

#include "support/module_test.h"

namespace vardex_test {
namespace {

using LoaderTest = ModuleTest;

// The functions by the index Igor procedures know them by, written
// out here rather than read from the module, so a function missing from the
// module's table fails this test.
TEST_F(LoaderTest, AcceptsTheHostAndHandsOutAnAddressForEveryFunction) {
  // A name's place in this list is its index, so the order matters as much as the spelling:
  // XMLelemlist is 0 and XMLopenFile is 6. A function put in the middle would shift the index of
  // each one after it.
  const char* const functions[] = {
      "XMLelemlist",          "XMLstrFmXPath",    "XMLWaveFmXPath",
      "XMLsetNodeStr",        "XMLlistAttr",      "XMLsetAttr",
      "XMLopenFile",          "XMLcloseFile",     "XMLSAVEFILE",
      "XMLcreateFile",        "XMLaddNode",       "XMLdelNode",
      "XMLlistXPath",         "XMLdocDump",       "XMLschemaValidate",
      "XMLlastErrors",        "XMLnumFmXPath",    "XMLstrValFmXPath",
      "XMLnumWaveFmXPath",    "XMLopenStr",       "XMLdocStr",
      "XMLsaveCopy",          "XMLnamespaces",    "XMLschemaValidateWith",
      "XMLstreamWaveFmXPath", "XMLstreamNumWave", "XMLstreamElemlist",
  };
  EXPECT_EQ(module().main_return(), 0);
  EXPECT_EQ(module().main_result(), 0);
  // The loop only looks up names from the list, so a function the module has beyond these would go
  // unnoticed without this count.
  ASSERT_EQ(module().resources().functions.size(), std::size(functions));
  for (int index = 0; index < static_cast<int>(std::size(functions)); ++index) {
    SCOPED_TRACE(functions[index]);
    const xophost::FunctionInfo* function = module().resources().find(functions[index]);
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->index, index);
    EXPECT_NE(module().function_address(index), nullptr);
    // The address is asked for by two routes, the host's accessor and a FUNCADDRS message carrying
    // the index, and both must agree.
    EXPECT_EQ(module().function_address(index),
              reinterpret_cast<void*>(module().send_message(FUNCADDRS, {index})));
  }
  // One past the end (27 for these 27 names) and -1 bracket the valid indices; both must answer 0
  // rather than an address.
  EXPECT_EQ(module().send_message(FUNCADDRS, {static_cast<int>(std::size(functions))}), 0);
  EXPECT_EQ(module().send_message(FUNCADDRS, {-1}), 0);
  EXPECT_EQ(module().send_message(7), 0);
}

TEST_F(LoaderTest, NewExperimentAndCleanupCloseEveryDocument) {
  const double first = open_xml("<a/>", "a.xml");
  const double second = open_xml("<b/>", "b.xml");
  const double fromText = number_of(call("XMLopenStr", {"<t/>"}));
  EXPECT_EQ(module().new_experiment(), 0);
  // The file ID is checked as a descriptor number too, so a document that is forgotten while its
  // stream stays open still fails. XMLopenStr's document goes through the same two checks.
  for (const double fileID : {first, second, fromText}) {
    EXPECT_FALSE(descriptor_is_open(static_cast<int>(fileID))) << "holding stream still open";
    EXPECT_EQ(call("XMLSAVEFILE", {fileID}).code, 10010);
  }
  EXPECT_EQ(read_file(temp_path("a.xml")), "<a/>");  // closed without saving

  // A document is left open on purpose, so the first unload message has something to close.
  open_xml("<c/>", "c.xml");
  EXPECT_EQ(module().unload_message(), 0);
  EXPECT_EQ(module().unload_message(), 0);  // sent once only
}

TEST_F(LoaderTest, LaysOutBlocksLastParameterFirst) {
  // Four strings then two numbers in Igor's order: a swap of any two shows in
  // the saved root element.
  const std::string path = temp_path("made.xml");
  const CallOutcome made =
      call("XMLcreateFile", {path, std::string("root"), std::string("urn:x"), std::string("p")});
  ASSERT_EQ(made.code, 0);
  const CallOutcome closed = call("XMLcloseFile", {number_of(made), 1.0});
  EXPECT_EQ(closed.code, 0);
  EXPECT_EQ(number_of(closed), 0);
  // Name, namespace and prefix each have their own place in this text. With the last two strings
  // swapped, the prefix would be "urn:x" and the namespace "p", and the search would fail.
  EXPECT_NE(read_file(path).find("<p:root xmlns:p=\"urn:x\"/>"), std::string::npos)
      << read_file(path);
}

TEST_F(LoaderTest, NullStringsTravelAsNullHandles) {
  const CallOutcome outcome = call("XMLopenFile", {null_string});
  // The failure shows twice: as the call's error code and as -2 in the numeric result.
  EXPECT_EQ(outcome.code, USING_NULL_STRVAR);
  EXPECT_EQ(number_of(outcome), -2);
}

TEST_F(LoaderTest, ArgumentsThatDoNotFitAreRefusedBeforeTheCall) {
  const auto message_of = [&](const std::vector<Value>& args, const std::string& name) {
    try {
      module().call(name, args);
    } catch (const std::invalid_argument& error) {
      return std::string(error.what());
    }
    // This text holds none of the fragments searched for below, so a call that is wrongly accepted
    // fails the expectation.
    return std::string("no exception");
  };
  EXPECT_NE(message_of({}, "XMLopenFile").find("XMLopenFile"), std::string::npos);
  // Parameters are counted from 1 in Igor's order, so the string given as XMLcloseFile's second
  // argument is reported as parameter 2.
  EXPECT_NE(message_of({1.0}, "XMLopenFile").find("parameter 1"), std::string::npos);
  EXPECT_NE(message_of({1.0, std::string("x")}, "XMLcloseFile").find("parameter 2"),
            std::string::npos);
  EXPECT_NE(message_of({}, "XMLnoSuchFunction").find("XMLnoSuchFunction"), std::string::npos);
  // No handle may be made for arguments that are then refused, not even for the string "x" above.
  EXPECT_EQ(xophost::call_count("WMNewHandle"), 0);
}

TEST_F(LoaderTest, ErrorTextsComeFromTheModuleAndTheHost) {
  const auto& errors = module().resources().errors;
  ASSERT_EQ(errors.count(10010), 1u);
  EXPECT_EQ(module().error_text(10010), errors.at(10010).text);
  for (const int code : {NOMEM, USING_NULL_STRVAR, FILE_NOT_FOUND, PATH_TOO_LONG, FILE_OPEN_ERROR,
                         FILE_CLOSE_ERROR, STR_TOO_LONG}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(module().error_text(code), xophost::host_error_text(code));
  }
  // A code found in neither table still gets a text, built from its number.
  EXPECT_EQ(module().error_text(4242), "Error 4242.");
}

TEST(LoaderVersionTest, RefusesAHostOlderThanSeven) {
  xophost::reset();
  for (const int version : {699, 700}) {
    SCOPED_TRACE(version);
    // The version has to be set before the load, because the results read below are already
    // settled when load returns.
    xophost::settings().version = version;
    const auto module = xophost::Module::load(VARDEX_MODULE_PATH);
    const bool tooOld = version < 700;
    EXPECT_EQ(module->refused(), tooOld);
    EXPECT_EQ(module->main_return(), tooOld ? 1 : 0);
    EXPECT_EQ(module->main_result(), tooOld ? 10001 : 0);
    // Index 6 is XMLopenFile. A refused module gives no address even for an index that is
    // otherwise valid.
    EXPECT_EQ(module->function_address(6) == nullptr, tooOld);
  }
  // Settings outlive the test, so they are put back for whichever test runs next.
  xophost::reset();
}

TEST(LoaderFilesTest, MissingModuleOrResourcesAreReported) {
  EXPECT_THROW(xophost::Module::load("/nonexistent/vardex.xop"), std::runtime_error);
  EXPECT_EQ(xophost::resource_path_for("/a/b/vardex.xop"), "/a/b/vardex.rsrc");
  // Only a dot in the last path element starts an extension. The one in "/a.b" belongs to a
  // folder, so ".rsrc" is appended instead of replacing anything.
  EXPECT_EQ(xophost::resource_path_for("/a.b/module"), "/a.b/module.rsrc");
}

}  // namespace
}  // namespace vardex_test
