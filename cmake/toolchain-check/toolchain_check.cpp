// What the Windows build relies on from its toolchain, checked under Wine: the
// static libxml2 parses, evaluates XPath and serialises, and the POSIX-threads
// flavour of MinGW's libstdc++ runs threads.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ContextFree {
  void operator()(xmlXPathContext* context) const { xmlXPathFreeContext(context); }
};
struct ObjectFree {
  void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};

TEST(ToolchainCheck, Libxml2ParsesQueriesAndWrites) {
  const std::string text = "<r><v>1</v><v>2</v></r>";
  std::unique_ptr<xmlDoc, DocFree> doc(
      xmlReadMemory(text.data(), static_cast<int>(text.size()), "r.xml", nullptr, XML_PARSE_NONET));
  ASSERT_NE(doc, nullptr);
  std::unique_ptr<xmlXPathContext, ContextFree> context(xmlXPathNewContext(doc.get()));
  std::unique_ptr<xmlXPathObject, ObjectFree> count(
      xmlXPathEvalExpression(BAD_CAST "count(//v)", context.get()));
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
