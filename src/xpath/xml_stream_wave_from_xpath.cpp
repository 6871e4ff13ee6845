// XMLstreamWaveFmXPath: W_xmlcontentnodes and M_xmlcontent as XMLWaveFmXPath
// gives them for the document in a file, read as a stream without its tree,
// for the expressions a streaming pattern takes. The result is the count of
// nodes selected.
#include <new>
#include <string_view>
#include <vector>

#include "host/content_block.h"
#include "host/error_codes.h"
#include "host/text_wave.h"
#include "xpath/stream_query.h"

namespace vardex {

namespace {

// M_xmlcontent, one column a node, as XMLWaveFmXPath lays it out. The tokens
// go once they are in the block, before the host makes the cells of it.
int write_contents(SelectedTokens& selected) {
  try {
    std::vector<std::string_view> tokens;
    ContentBlock block;
    for (size_t column = 0; column < selected.columns(); ++column) {
      selected.tokens_of(column, tokens);
      block.count_column(tokens);
    }
    TextWave wave;
    if (const int code = wave.make("M_xmlcontent", static_cast<CountInt>(block.rows()),
                                   static_cast<CountInt>(block.columns())))
      return code;
    if (const int code = wave.open_block(block)) return code;
    for (size_t column = 0; column < selected.columns(); ++column) {
      selected.tokens_of(column, tokens);
      block.write_column(tokens);
    }
    selected.release();
    std::vector<std::string_view>().swap(tokens);
    return wave.close_block(block);
  } catch (const std::bad_alloc&) {
    return NOMEM;
  }
}

}  // namespace

}  // namespace vardex

using namespace vardex;

int XMLstreamWaveFmXPath(XMLstreamWaveStruct* p) {
  StreamedRows paths("W_xmlcontentnodes", 0, nullptr);
  return run_stream_query(p, "XMLstreamWaveFmXPath", "XMLWaveFmXPath", &paths,
                          [p](SelectedTokens& selected) {
                            const size_t nodes = selected.columns();
                            if (const int code = write_contents(selected)) return code;
                            p->result = static_cast<double>(nodes);
                            return 0;
                          });
}
