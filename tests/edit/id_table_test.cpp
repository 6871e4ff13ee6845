// What id() finds follows every edit that gives an attribute that is an ID a
// new value, and is what it finds once the document is saved and opened
// again. libxml2 keeps the IDs in a table of its own; a route that left it
// naming the former value would, once the element is freed, have id() read
// freed memory, which the suite's run under valgrind reports.
#include "edit/edit_test.h"
#include "host/error_codes.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kXmlId[] = "<r><a xml:id=\"old\">A</a><b>B</b></r>";
const char kDtdId[] =
    "<!DOCTYPE r [<!ATTLIST a key ID #IMPLIED>]><r><a key=\"old\">A</a><b>B</b></r>";

struct Route {
  const char* what;
  const char* document;
  const char* function;
  std::vector<Value> (*arguments)(double fileID);
};

// Each gives the a element the ID "new" in place of "old" (or of none).
const std::vector<Route> kRoutes = {
    {"XMLsetNodeStr on xml:id", kXmlId, "XMLsetNodeStr",
     [](double id) {
       return std::vector<Value>{id, text("//a/@xml:id"), text(""), text("new")};
     }},
    {"XMLsetNodeStr on an ID the DTD declares", kDtdId, "XMLsetNodeStr",
     [](double id) {
       return std::vector<Value>{id, text("//a/@key"), text(""), text("new")};
     }},
    {"XMLaddNode text to xml:id", "<r><a xml:id=\"ne\">A</a><b>B</b></r>", "XMLaddNode",
     [](double id) {
       return std::vector<Value>{id, text("//a/@xml:id"), text(""), text("n"), text("w"), 3.0};
     }},
    {"XMLsetAttr replacing xml:id", kXmlId, "XMLsetAttr",
     [](double id) {
       return std::vector<Value>{id, text("//a"), text(""), text("xml:id"), text("new")};
     }},
    {"XMLsetAttr replacing an ID the DTD declares", kDtdId, "XMLsetAttr",
     [](double id) {
       return std::vector<Value>{id, text("//a"), text(""), text("key"), text("new")};
     }},
    {"XMLsetAttr making xml:id", "<r><a>A</a><b>B</b></r>", "XMLsetAttr",
     [](double id) {
       return std::vector<Value>{id, text("//a"), text(""), text("xml:id"), text("new")};
     }},
};

class IdTableTest : public EditTest {
 protected:
  // The text of what id(value) selects.
  std::string found(const char* value) { return query(std::string("id('") + value + "')"); }
  void edit(const Route& route) {
    ASSERT_EQ(call(route.function, route.arguments(fileID_)).code, 0) << route.what;
  }
};

TEST_F(IdTableTest, IdFindsTheNewValueInMemoryAndAfterReopening) {
  for (const Route& route : kRoutes) {
    open(route.document);
    edit(route);
    EXPECT_EQ(found("new"), "A") << route.what;
    EXPECT_EQ(found("old"), "") << route.what;
    reopen();
    EXPECT_EQ(found("new"), "A") << route.what;
    EXPECT_EQ(found("old"), "") << route.what;
    ASSERT_EQ(call("XMLcloseFile", {fileID_, 0.0}).code, 0);
  }
}

TEST_F(IdTableTest, FreedElementLeavesNoIdBehind) {
  const std::vector<Route> freeing = {
      {"deleting the element", "", "XMLdelNode",
       [](double id) {
         return std::vector<Value>{id, text("//a"), text("")};
       }},
      {"replacing its parent's content", "", "XMLsetNodeStr",
       [](double id) {
         return std::vector<Value>{id, text("/r"), text(""), text("t")};
       }},
  };
  for (const Route& route : kRoutes) {
    for (const Route& free : freeing) {
      open(route.document);
      edit(route);
      edit(free);
      EXPECT_EQ(found("new"), "") << route.what;
      EXPECT_EQ(found("old"), "") << route.what;
      // Memory freed with the element is given out again; an entry left
      // naming it would now name whatever lies there.
      ASSERT_EQ(call("XMLsetAttr", {fileID_, text("/r"), text(""), text("k"), text("v")}).code, 0);
      ASSERT_EQ(call("XMLdelNode", {fileID_, text("id('old') | id('new')"), text("")}).code, 0);
      EXPECT_EQ(query("/r/@k"), "v") << route.what << ": the root is still there";
      ASSERT_EQ(call("XMLcloseFile", {fileID_, 0.0}).code, 0);
    }
  }
}

TEST_F(IdTableTest, AnIdTwoElementsWouldHoldIsRefused) {
  const char* line = ": Two elements can't have the same ID\r";
  const std::vector<EditCall> cases = {
      {"the value of another element's ID", "XMLsetNodeStr",
       [](double id) {
         return std::vector<Value>{id, text("//a/@xml:id"), text(""), text("x1")};
       }},
      {"one value for two IDs", "XMLsetNodeStr",
       [](double id) {
         return std::vector<Value>{id, text("//@*"), text(""), text("z")};
       }},
      {"text that completes another element's ID", "XMLaddNode",
       [](double id) {
         return std::vector<Value>{id, text("//a/@xml:id"), text(""), text("n"), text("1"), 3.0};
       }},
      {"a new xml:id with another element's ID", "XMLsetAttr",
       [](double id) {
         return std::vector<Value>{id, text("//c"), text(""), text("xml:id"), text("x")};
       }},
      {"one xml:id for three elements", "XMLsetAttr",
       [](double id) {
         return std::vector<Value>{id, text("/r/*"), text(""), text("xml:id"), text("z")};
       }},
  };
  open(
      "<!DOCTYPE r [<!ATTLIST b key ID #IMPLIED>]>"
      "<r><a xml:id=\"x\">A</a><b key=\"x1\">B</b><c>C</c></r>");
  for (const EditCall& c : cases)
    expect_refused(c.function, c.arguments(fileID_), DUPLICATE_ID, {std::string(c.function) + line},
                   c.what);
  EXPECT_EQ(found("x"), "A");
  EXPECT_EQ(found("x1"), "B");

  // An attribute may keep its own value, and take one that another gives up
  // in the same call; an attribute that is no ID may hold any value.
  EXPECT_EQ(call("XMLsetAttr", {fileID_, text("//a"), text(""), text("xml:id"), text("x")}).code,
            0);
  EXPECT_EQ(call("XMLaddNode",
                 {fileID_, text("//a/@xml:id | //b/@key"), text(""), text("n"), text("1"), 3.0})
                .code,
            0);
  EXPECT_EQ(call("XMLsetAttr", {fileID_, text("//c"), text(""), text("key"), text("x1")}).code, 0)
      << "the DTD declares key an ID of b alone";
  EXPECT_EQ(found("x"), "");
  EXPECT_EQ(found("x1"), "A");
  EXPECT_EQ(found("x11"), "B");
}

// A file may repeat an ID: libxml2 registers the first attribute that holds
// it and no other, and so does a reopening. The others still hold it.
const char kRepeated[] =
    "<r><s><a xml:id=\"x\">A</a></s><b xml:id=\"x\">B</b><c xml:id=\"x\">C</c><d>D</d></r>";

TEST_F(IdTableTest, ARepeatedIdGoesToItsNextHolderAndIsTakenByNoOther) {
  const char* line = ": Two elements can't have the same ID\r";
  // Each takes "x" from a, the attribute the table names.
  const std::vector<Route> givingUp = {
      {"XMLsetAttr", kRepeated, "XMLsetAttr",
       [](double id) {
         return std::vector<Value>{id, text("//a"), text(""), text("xml:id"), text("y")};
       }},
      {"XMLsetNodeStr on the attribute", kRepeated, "XMLsetNodeStr",
       [](double id) {
         return std::vector<Value>{id, text("//a/@xml:id"), text(""), text("y")};
       }},
      {"XMLaddNode text", kRepeated, "XMLaddNode",
       [](double id) {
         return std::vector<Value>{id, text("//a/@xml:id"), text(""), text("n"), text("1"), 3.0};
       }},
      {"XMLdelNode on the attribute", kRepeated, "XMLdelNode",
       [](double id) {
         return std::vector<Value>{id, text("//a/@xml:id"), text("")};
       }},
      {"XMLdelNode on the element", kRepeated, "XMLdelNode",
       [](double id) {
         return std::vector<Value>{id, text("//a"), text("")};
       }},
      {"XMLsetNodeStr on its parent", kRepeated, "XMLsetNodeStr",
       [](double id) {
         return std::vector<Value>{id, text("//s"), text(""), text("t")};
       }},
  };
  for (const Route& route : givingUp) {
    open(route.document);
    edit(route);
    EXPECT_EQ(found("x"), "B") << route.what;
    expect_refused("XMLsetAttr", {fileID_, text("//d"), text(""), text("xml:id"), text("x")},
                   DUPLICATE_ID, {std::string("XMLsetAttr") + line}, route.what);
    reopen();
    EXPECT_EQ(found("x"), "B") << route.what;
    ASSERT_EQ(call("XMLcloseFile", {fileID_, 0.0}).code, 0);
  }

  // Nor may the attribute the table names keep the value the others hold.
  open(kRepeated);
  expect_refused("XMLsetAttr", {fileID_, text("//a"), text(""), text("xml:id"), text("x")},
                 DUPLICATE_ID, {std::string("XMLsetAttr") + line}, "keeping a repeated ID");
  EXPECT_EQ(found("x"), "A");
}

}  // namespace
}  // namespace vardex_test
