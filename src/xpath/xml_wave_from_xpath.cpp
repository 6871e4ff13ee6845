// XMLWaveFmXPath: the selected nodes' paths in W_xmlcontentnodes, one row per
// node, and their content split into tokens in M_xmlcontent, one column per node.
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "host/error_codes.h"
#include "host/handle_ptr.h"
#include "host/parameter_blocks.h"
#include "host/result_rule.h"
#include "host/string_arg.h"
#include "host/whole_number.h"
#include "store/registry.h"
#include "xpath/execute_xpath_expression.h"
#include "xpath/node_content.h"
#include "xpath/tokenize.h"

namespace {

constexpr const char* kNodesWave = "W_xmlcontentnodes";
constexpr const char* kContentWave = "M_xmlcontent";

// The tokens of every node in the order M_xmlcontent's text area holds them:
// node 0's tokens, then node 1's, and so on.
struct AllTokens {
  std::string text;              // every token back to back, T bytes in all
  std::vector<int64_t> lengths;  // every token's length, node by node
  std::vector<size_t> perNode;   // how many tokens each node gave
  size_t rows = 0;               // the most tokens any one node gave
};

int make_text_wave(waveHndl* wave, const char* name, CountInt rows, CountInt columns) {
  CountInt sizes[MAX_DIMENSIONS + 1] = {rows, columns, 0, 0, 0};
  return MDMakeWave(wave, name, nullptr, sizes, TEXT_WAVE_TYPE, 1);
}

int write_node_paths(const xmlNodeSet* nodes, size_t count) {
  waveHndl wave = nullptr;
  if (const int code = make_text_wave(&wave, kNodesWave, static_cast<CountInt>(count), 0)) {
    return code;
  }
  const HandlePtr scratch(NewHandle(0));
  if (!scratch) return NOMEM;
  for (size_t i = 0; i < count; ++i) {
    const xml::String path(xmlGetNodePath(nodes->nodeTab[i]));
    const char* text = path ? xml::chars(path.get()) : "";
    if (const int code = PutCStringInHandle(text, scratch.get())) return code;
    IndexInt indices[MAX_DIMENSIONS] = {static_cast<IndexInt>(i), 0, 0, 0};
    if (const int code = MDSetTextWavePointValue(wave, indices, scratch.get())) return code;
  }
  return 0;
}

int split_contents(const xmlNodeSet* nodes, size_t count, const DelimiterSet& delimiters,
                   AllTokens& all) {
  try {
    all.perNode.reserve(count);
    std::vector<std::string_view> tokens;
    std::vector<int64_t> lengths;
    uint64_t total = 0;
    for (size_t j = 0; j < count; ++j) {
      const xml::String content = node_content(nodes->nodeTab[j]);
      const char* text = content ? xml::chars(content.get()) : "";
      Tokenize(text, std::strlen(text), tokens, lengths, total, delimiters);
      for (const std::string_view token : tokens) all.text.append(token);
      all.lengths.insert(all.lengths.end(), lengths.begin(), lengths.end());
      all.perNode.push_back(tokens.size());
      if (tokens.size() > all.rows) all.rows = tokens.size();
    }
  } catch (const std::bad_alloc&) {
    return NOMEM;
  }
  return 0;
}

// Writes M_xmlcontent in one piece: its N+1 offsets, then the text of all
// points, column by column, sized once to exactly what it holds.
int write_contents(const AllTokens& all, size_t columns) {
  const size_t rows = all.rows;
  waveHndl wave = nullptr;
  if (const int code = make_text_wave(&wave, kContentWave, static_cast<CountInt>(rows),
                                      static_cast<CountInt>(columns))) {
    return code;
  }
  Handle received = nullptr;
  const int got = GetTextWaveData(wave, 2, &received);
  const HandlePtr textData(received);
  if (got != 0) return got;

  const size_t points = rows * columns;
  const size_t textStart = (points + 1) * sizeof(int64_t);
  SetHandleSize(textData.get(), static_cast<BCInt>(textStart + all.text.size()));
  if (const int code = MemError()) return code;

  char* block = *textData;
  std::memcpy(block + textStart, all.text.data(), all.text.size());
  // A fresh wave's first offset is the start of the text area; it is written
  // here rather than read back so the block never depends on what was there.
  int64_t offset = static_cast<int64_t>(textStart);
  std::memcpy(block, &offset, sizeof offset);
  size_t point = 0;
  size_t token = 0;
  for (size_t column = 0; column < columns; ++column) {
    const size_t present = all.perNode[column];
    for (size_t row = 0; row < rows; ++row) {
      if (row < present) offset += all.lengths[token++];
      std::memcpy(block + (++point) * sizeof(int64_t), &offset, sizeof offset);
    }
  }

  if (const int code = SetTextWaveData(wave, 2, textData.get())) return code;
  WaveHandleModified(wave);
  return 0;
}

int wave_from_xpath(const XMLWaveXPathStruct* p, const StringArg& xPath,
                    const StringArg& namespaces, const StringArg& delimiter) {
  if (!xPath.present() || !namespaces.present() || !delimiter.present()) return NULL_STRING_ARG;
  const std::string expression = xPath.text();
  const std::string namespaceText = namespaces.text();
  std::string delimiterText = delimiter.text();
  if (delimiterText.empty()) delimiterText = " ";

  igorXMLfile* record = find_document(file_key(p->fileID));
  if (record == nullptr) {
    XOPNotice("XMLwavefmXPath: fileID isn't valid\r");
    return FILEID_NOT_VALID;
  }
  int code = 0;
  const xml::XPathObject selected = execute_xpath_expression(
      record->doc.get(), xml::bytes(expression), xml::bytes(namespaceText), &code);
  if (code != 0) return code;

  const xmlNodeSet* nodes = selected ? selected->nodesetval : nullptr;
  const size_t count = nodes != nullptr && nodes->nodeNr > 0 ? static_cast<size_t>(nodes->nodeNr) : 0;
  if ((code = write_node_paths(nodes, count)) != 0) return code;

  const DelimiterSet delimiters(delimiterText.data(), static_cast<int32_t>(delimiterText.size()));
  AllTokens all;
  if ((code = split_contents(nodes, count, delimiters, all)) != 0) return code;
  return write_contents(all, count);
}

}  // namespace

int XMLWaveFmXPath(XMLWaveXPathStruct* p) {
  StringArg xPath(p->xPath);
  StringArg namespaces(p->namespaces);
  StringArg delimiter(p->delimiter);
  p->result = -1;
  const int code = wave_from_xpath(p, xPath, namespaces, delimiter);
  p->result = code == 0 ? 0 : -1;
  return code_for_host(code, Withheld::xpath_failures);
}
