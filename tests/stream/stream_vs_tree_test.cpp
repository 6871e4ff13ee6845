// The streaming functions against the tree ones on the same documents: the
// fixtures, generated deep and flat documents, namespaces, a default
// namespace, mixed content and long names. XMLstreamElemlist must give the
// W_ElementList of XMLopenFile + XMLelemlist, XMLstreamWaveFmXPath the
// W_xmlcontentnodes and M_xmlcontent of XMLWaveFmXPath, XMLstreamNumWave the
// W_xmlnumbers and W_xmlnumbernodes of XMLnumWaveFmXPath, byte for byte.
#include <filesystem>
#include <random>
#include <sstream>

#include "listing/listing_tables.h"

namespace vardex_test {
namespace {

struct Snapshot {
  std::array<CountInt, MAX_DIMENSIONS> dimensions{};
  std::vector<std::string> cells;
  std::vector<double> numbers;
  bool operator==(const Snapshot& other) const {
    return dimensions == other.dimensions && cells == other.cells &&
           numbers.size() == other.numbers.size() &&
           std::equal(numbers.begin(), numbers.end(), other.numbers.begin(),
                      [](double a, double b) { return a == b || (a != a && b != b); });
  }
};

std::optional<Snapshot> snapshot(const std::string& name) {
  const xophost::Wave* wave = xophost::find_wave(name);
  if (wave == nullptr) return std::nullopt;
  return Snapshot{wave->dimensions(), wave->cells_column_major(), wave->numbers()};
}

void PrintTo(const Snapshot& s, std::ostream* out) {
  *out << s.dimensions[0] << "x" << s.dimensions[1] << " {";
  for (const std::string& cell : s.cells) *out << " \"" << cell << "\"";
  for (const double number : s.numbers) *out << " " << number;
  *out << " }";
}

const char* const kExpressions[] = {"//*",          "//@*",  "/r/a",  "//a",
                                    "//a|//b/@k",   "//p:a", "/r//b", "//d:x",
                                    "//d:*|//@p:k", "/*/*",  "//v",   "//p:*"};
const char kNamespaces[] = "p=urn:p d=urn:d";

class StreamVsTreeTest : public ModuleTest {
 protected:
  void expect_same(const std::string& path,
                   const std::vector<const char*>& expressions =
                       std::vector<const char*>(std::begin(kExpressions), std::end(kExpressions))) {
    SCOPED_TRACE(path);
    const CallOutcome opened = call("XMLopenFile", {path});
    const double fileID = number_of(opened);
    if (fileID < 0) {
      // Not parseable: the stream refuses it too and makes no wave.
      xophost::clear_data_folder();
      const CallOutcome streamed = call("XMLstreamElemlist", {path});
      EXPECT_EQ(number_of(streamed), -1);
      EXPECT_FALSE(snapshot("W_ElementList"));
      return;
    }
    ASSERT_EQ(call("XMLelemlist", {fileID}).code, 0);
    const std::optional<Table> tree = table_of("W_ElementList");
    const CallOutcome streamed = call("XMLstreamElemlist", {path});
    ASSERT_EQ(streamed.code, 0);
    EXPECT_EQ(number_of(streamed), tree->dimensions[0]);
    EXPECT_EQ(table_of("W_ElementList"), tree);

    for (const char* expression : expressions) {
      SCOPED_TRACE(expression);
      for (const char* delimiter : {"", " ,"}) {
        ASSERT_EQ(call("XMLWaveFmXPath", {fileID, expression, kNamespaces, delimiter}).code, 0);
        const auto nodes = snapshot("W_xmlcontentnodes");
        const auto content = snapshot("M_xmlcontent");
        xophost::clear_data_folder();
        const CallOutcome wave =
            call("XMLstreamWaveFmXPath", {path, expression, kNamespaces, delimiter});
        ASSERT_EQ(wave.code, 0);
        EXPECT_EQ(number_of(wave), nodes ? nodes->dimensions[0] : -1);
        EXPECT_EQ(snapshot("W_xmlcontentnodes"), nodes);
        EXPECT_EQ(snapshot("M_xmlcontent"), content);
      }
      ASSERT_EQ(call("XMLnumWaveFmXPath", {fileID, expression, kNamespaces, ""}).code, 0);
      const auto numbers = snapshot("W_xmlnumbers");
      const auto firsts = snapshot("W_xmlnumbernodes");
      xophost::clear_data_folder();
      ASSERT_EQ(call("XMLstreamNumWave", {path, expression, kNamespaces, ""}).code, 0);
      EXPECT_EQ(snapshot("W_xmlnumbers"), numbers);
      EXPECT_EQ(snapshot("W_xmlnumbernodes"), firsts);
    }
    call("XMLcloseFile", {fileID, 0.0});
  }

  template <typename... Expressions>
  void expect_same_for(const std::string& xml, Expressions... expressions) {
    const std::string path = temp_path("doc" + std::to_string(documents_++) + ".xml");
    write_file(path, xml);
    if constexpr (sizeof...(expressions) == 0) {
      expect_same(path);
    } else {
      expect_same(path, {expressions...});
    }
  }

  int documents_ = 0;
};

TEST_F(StreamVsTreeTest, Fixtures) {
  for (const std::string& folder : {data_path(""), std::string(VARDEX_SOURCE_DIR) + "/examples"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (entry.path().extension() == ".xml") expect_same(entry.path().string());
    }
  }
}

TEST_F(StreamVsTreeTest, NamespacesAndMixedContent) {
  expect_same_for(R"(<?xml version="1.0"?>
<!DOCTYPE r [<!ENTITY e "in &amp; <v>7</v> entity">]>
<?pi one?><!--top-->
<r xmlns:p="urn:p" xmlns:q="urn:p" k="1" p:k="2">
  text<![CDATA[cdata 3]]>&e;more
  <a/><p:a/><q:a/><a xmlns="urn:d"><x/><x k="4"/></a><a/><p:a p:k="5"/>
  <b k="6"><v>1 2</v><v>x</v></b><b/><d xmlns="urn:d"><x/></d>
  <v>8<!--c-->9<?p q?>10</v>
</r>)");
}

// Random documents: names drawn so that first siblings are sometimes followed
// by like ones and sometimes not, in and out of namespaces, deep and flat.
std::string generated(std::mt19937& random, int elements, int deepest) {
  const char* const names[] = {"a", "b", "v", "p:a", "q:a", "x"};
  std::ostringstream xml;
  xml << "<r xmlns:p='urn:p' xmlns:q='urn:p'>";
  std::vector<std::string> open = {"r"};
  for (int i = 0; i < elements; ++i) {
    const int choice = static_cast<int>(random() % 10);
    if (choice < 3 && open.size() > 1) {
      xml << "</" << open.back() << ">";
      open.pop_back();
      continue;
    }
    std::string name = names[random() % 6];
    xml << "<" << name;
    if (random() % 4 == 0) xml << " xmlns='urn:d'";
    if (random() % 3 == 0) xml << " k='" << i << "' p:k='" << -i << "'";
    xml << ">" << i << " ";
    if (choice < 6 && static_cast<int>(open.size()) < deepest) {
      open.push_back(name);
    } else {
      xml << "</" << name << ">";
    }
  }
  while (!open.empty()) {
    xml << "</" << open.back() << ">";
    open.pop_back();
  }
  return xml.str();
}

TEST_F(StreamVsTreeTest, GeneratedDocuments) {
  std::mt19937 random(32);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    expect_same_for(generated(random, 300, round % 2 == 0 ? 4 : 200));
  }
}

// Rows of a first sibling are corrected after they went to the wave: a first
// subtree far larger than one batch before its like sibling follows.
TEST_F(StreamVsTreeTest, CorrectionsReachRowsAlreadyInTheWave) {
  std::ostringstream xml;
  const std::string name(40, 'a');
  xml << "<r><" << name << ">";
  for (int i = 0; i < 120000; ++i) xml << "<b><c/></b>";
  xml << "</" << name << "><" << name << "/></r>";
  expect_same_for(xml.str(), "//*");
}

// The element listing is made at the size the file's tags tell, once: tags
// inside comments, CDATA sections, processing instructions and the document
// type declaration are no elements, wherever the file's chunks of reading
// split them. Elements that entities bring in are missed by that count, so
// the listing grows past it, batch after batch.
TEST_F(StreamVsTreeTest, ElementListingsAreMadeAtTheSizeTheTagsTell) {
  const struct {
    const char* what;
    const char* doctype;
    const char* item;
    int items;  // rows enough for several batches, bytes for several chunks
    bool madeOnce;
  } cases[] = {
      {"markup with tags in it", R"(<!DOCTYPE r [<!ELEMENT r ANY><!-- <z> -->]>)",
       "<b/><!-- <z/><z> --><?p <z/>?><![CDATA[<z/>]]>", 150000, true},
      {"elements from entities", R"(<!DOCTYPE r [<!ENTITY e "<x/><x/><x/><x/><x/>">]>)",
       "<b>&e;</b>", 40000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string xml = std::string(c.doctype) + "<r>";
    for (int i = 0; i < c.items; ++i) xml += c.item;
    xml += "</r>";
    const std::string path = temp_path("tags" + std::to_string(documents_++) + ".xml");
    write_file(path, xml);
    const long resizesBefore = xophost::call_count("MDChangeWave");
    ASSERT_EQ(call("XMLstreamElemlist", {path}).code, 0);
    EXPECT_EQ(xophost::call_count("MDChangeWave") == resizesBefore, c.madeOnce);
    expect_same(path, {"//b"});
  }
}

// Steps long enough for the listings' cuts, before and after a correction.
TEST_F(StreamVsTreeTest, LongNamesAreCutAsTheTreeCutsThem) {
  const std::string longName(420, 'n');
  const std::string prefixed = "p:" + std::string(150, 'm');
  std::ostringstream xml;
  xml << "<r xmlns:p='urn:p'><" << longName << "><" << prefixed << "/><" << prefixed << "/></"
      << longName << "><" << longName << "><" << longName << "/></" << longName << "></r>";
  expect_same_for(xml.str());
}

// Tokens and token counts past what one byte of their length or count says
// (128, 16384), in an element and in an attribute, beside short ones.
TEST_F(StreamVsTreeTest, LongTokensAndManyTokensKeepTheirBytes) {
  std::ostringstream many;
  for (int i = 0; i < 300; ++i) many << i << ' ';
  const std::string xml = "<r><v k='" + std::string(200, 'k') + " 1'>" + std::string(127, 'a') +
                          " " + std::string(128, 'b') + " " + std::string(20000, 'c') + "</v><v>" +
                          many.str() + "</v><v/><v>7</v></r>";
  expect_same_for(xml, "//v", "//v | //@k");
}

// Tokens go to the waves in batches of 16 MiB, in node order: a batch ends
// while a selected element is open with whole nodes inside it (they wait for
// it), and the most tokens of a node, with it M_xmlcontent's row count and
// the numbers past what the first batch promised, grow after many columns
// are in the waves.
TEST_F(StreamVsTreeTest, BatchBoundariesInsideNestedSelections) {
  const std::string big = "<v> " + std::string(1 << 20, 'a') + " </v>";
  std::string xml = "<r>";
  for (int i = 0; i < 15; ++i) xml += big;
  xml += "<o k='3 4'>" + big + big + "<v>1 2 3 4 5</v></o><v>1 2</v>";
  for (int i = 0; i < 20; ++i) xml += big;
  xml += "<v>1 2 3 4 5 6 7 8 9 10 11 12</v></r>";
  expect_same_for(xml, "//v", "//o | //v", "//v | //o/@k");
}

}  // namespace
}  // namespace vardex_test
