// What the Windows build relies on from its toolchain, checked under Wine: the
// static libxml2 parses, evaluates XPath and serialises, and the POSIX-threads
// flavour of MinGW's libstdc++ runs threads.
#include <libxml/parser.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "xml/xml_ptr.h"

using namespace vardex;

namespace {

TEST(ToolchainCheck, Libxml2ParsesQueriesAndWrites) {
  const std::string text = "<r><v>1</v><v>2</v></r>";
  const xml::Doc doc(
      xmlReadMemory(text.data(), static_cast<int>(text.size()), "r.xml", nullptr, XML_PARSE_NONET));
  ASSERT_NE(doc, nullptr);
  const xml::XPathContext context(xmlXPathNewContext(doc.get()));
  const xml::XPathObject count(xmlXPathEvalExpression(xml::bytes("count(//v)"), context.get()));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->floatval, 2.0);

  xmlChar* written = nullptr;
  int size = 0;
  xmlDocDumpMemory(doc.get(), &written, &size);
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(written), static_cast<size_t>(size)),
            "<?xml version=\"1.0\"?>\n" + text + "\n");
  xmlFree(written);
}

TEST(ToolchainCheck, ThreadsRun) {
  std::atomic<int> ran{0};
  std::thread worker([&ran] { ran = 1; });
  worker.join();
  EXPECT_EQ(ran, 1);
}

}  // namespace
