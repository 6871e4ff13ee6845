// XMLstreamNumWave: W_xmlnumbers and W_xmlnumbernodes as XMLnumWaveFmXPath
// gives them for the document in a file, read as a stream without its tree.
// The result is the count of values.
#include <string_view>
#include <vector>

#include "xpath/number_waves.h"
#include "xpath/stream_query.h"

namespace vardex {

namespace {

int write_numbers(const SelectedTokens& selected, size_t* total) {
  std::vector<std::string_view> tokens;
  const auto tokens_of = [&](size_t column, const auto& visit) {
    selected.tokens_of(column, tokens);
    for (const std::string_view token : tokens) visit(token);
  };
  return write_number_waves("XMLstreamNumWave", selected.columns(), tokens_of, total);
}

}  // namespace

}  // namespace vardex

using namespace vardex;

int XMLstreamNumWave(XMLstreamWaveStruct* p) {
  return run_stream_query(p, "XMLstreamNumWave", "XMLnumWaveFmXPath", nullptr,
                          [p](const SelectedTokens& selected) {
                            size_t total = 0;
                            const int code = write_numbers(selected, &total);
                            p->result = static_cast<double>(total);
                            return code;
                          });
}
