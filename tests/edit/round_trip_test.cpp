// Text given to an edit is what the document holds, what a query returns, and
// what the file holds once saved and opened again: the same bytes each time.
// A parser reads the line ends of a comment, an instruction or a CDATA
// section as XML's rule says (CR LF and CR become LF), so they are stored so.
#include "edit/edit_test.h"

namespace vardex_test {
namespace {

// Markup characters, quotes, text that looks like a reference or ends a CDATA
// section, line ends of every kind and tabs, and characters beyond ASCII
// (two, three and four bytes long).
const std::string kGiven =
    "a<b>c&d \"q\" 'a' &amp; &#65; ]]> -x-\n\t\r\n\r\r\n\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x99\x82";
const std::string kLineEnded =
    "a<b>c&d \"q\" 'a' &amp; &#65; ]]> -x-\n\t\n\n\n\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x99\x82";

struct Edit {
  const char* what;
  const char* document;
  std::vector<Value> (*arguments)(double fileID);
  const char* readBack;  // the expression that selects the edited text
  bool lineEnded;        // a comment, processing instruction or CDATA section
};

const std::vector<Edit> kEdits = {
    {"XMLsetNodeStr on an element", "<r><e>old<x/></e></r>",
     [](double id) {
       return std::vector<Value>{id, text("/r/e"), text(""), kGiven};
     },
     "/r/e", false},
    {"XMLsetNodeStr on an attribute", "<r><e at=\"old\"/></r>",
     [](double id) {
       return std::vector<Value>{id, text("/r/e/@at"), text(""), kGiven};
     },
     "/r/e/@at", false},
    {"XMLsetNodeStr on a text node", "<r><e>old</e></r>",
     [](double id) {
       return std::vector<Value>{id, text("/r/e/text()"), text(""), kGiven};
     },
     "/r/e", false},
    {"XMLsetNodeStr on a comment", "<r><!--old--></r>",
     [](double id) {
       return std::vector<Value>{id, text("//comment()"), text(""), kGiven};
     },
     "//comment()", true},
    {"XMLsetNodeStr on a processing instruction", "<r><?pi old?></r>",
     [](double id) {
       return std::vector<Value>{id, text("//processing-instruction()"), text(""), kGiven};
     },
     "//processing-instruction()", true},
    {"XMLsetNodeStr on CDATA", "<r><![CDATA[old]]></r>",
     [](double id) {
       return std::vector<Value>{id, text("/r/text()"), text(""), kGiven};
     },
     "/r", true},
    {"XMLsetAttr", "<r><e/></r>",
     [](double id) {
       return std::vector<Value>{id, text("/r/e"), text(""), text("at"), kGiven};
     },
     "/r/e/@at", false},
    {"XMLaddNode element", "<r/>",
     [](double id) { return std::vector<Value>{id, text("/r"), text(""), text("n"), kGiven, 1.0}; },
     "/r/n", false},
    {"XMLaddNode text", "<r/>",
     [](double id) { return std::vector<Value>{id, text("/r"), text(""), text("n"), kGiven, 3.0}; },
     "/r", false},
    {"XMLaddNode text to an attribute", "<r at=\"\"/>",
     [](double id) {
       return std::vector<Value>{id, text("/r/@at"), text(""), text("n"), kGiven, 3.0};
     },
     "/r/@at", false},
    {"XMLaddNode comment", "<r/>",
     [](double id) { return std::vector<Value>{id, text("/r"), text(""), text("n"), kGiven, 8.0}; },
     "/r/comment()", true},
};

class RoundTripTest : public EditTest {};

TEST_F(RoundTripTest, SameBytesInTheDocumentTheQueryAndTheSavedFile) {
  for (const Edit& edit : kEdits) {
    open(edit.document);
    const std::vector<Value> args = edit.arguments(fileID_);
    const std::string what = edit.what;
    const CallOutcome outcome = call(what.substr(0, what.find(' ')), args);
    ASSERT_EQ(outcome.code, 0) << edit.what;
    EXPECT_EQ(number_of(outcome), 0) << edit.what;
    const std::string& expected = edit.lineEnded ? kLineEnded : kGiven;
    EXPECT_EQ(query(edit.readBack), expected) << edit.what;

    ASSERT_EQ(call("XMLcloseFile", {fileID_, 1.0}).code, 0) << edit.what;
    const double reopened = open_document(temp_path("doc.xml"));
    EXPECT_EQ(query_in(reopened, edit.readBack), expected) << edit.what << "\n"
                                                           << read_file(temp_path("doc.xml"));
    ASSERT_EQ(call("XMLcloseFile", {reopened, 0.0}).code, 0);
  }
}

}  // namespace
}  // namespace vardex_test
