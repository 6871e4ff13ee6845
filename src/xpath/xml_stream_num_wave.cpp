// XMLstreamNumWave: W_xmlnumbers and W_xmlnumbernodes as XMLnumWaveFmXPath
// gives them for the document in a file, read as a stream without its tree.
// The result is the count of values.
#include <string_view>
#include <vector>

#include "host/numeric_wave.h"
#include "xpath/not_numbers.h"
#include "xpath/number_token.h"
#include "xpath/stream_query.h"

namespace vardex {

namespace {

int write_numbers(const SelectedTokens& selected, size_t* total) {
  const size_t count = selected.columns();
  waveHndl nodesWave = nullptr;
  double* firstPoints = nullptr;
  if (const int code = make_number_wave(&nodesWave, "W_xmlnumbernodes", count + 1, &firstPoints))
    return code;
  std::vector<std::string_view> tokens;
  size_t point = 0;
  for (size_t column = 0; column < count; ++column) {
    firstPoints[column] = static_cast<double>(point);
    selected.tokens_of(column, tokens);
    point += tokens.size();
  }
  firstPoints[count] = static_cast<double>(point);
  WaveHandleModified(nodesWave);

  waveHndl numbersWave = nullptr;
  double* numbers = nullptr;
  if (const int code = make_number_wave(&numbersWave, "W_xmlnumbers", point, &numbers)) return code;
  NotNumbers notNumbers;
  point = 0;
  for (size_t column = 0; column < count; ++column) {
    selected.tokens_of(column, tokens);
    for (const std::string_view token : tokens) {
      if (!read_number(token, &numbers[point])) notNumbers.add(token, point);
      ++point;
    }
  }
  WaveHandleModified(numbersWave);
  if (notNumbers.count != 0) notNumbers.report("XMLstreamNumWave", point);
  *total = point;
  return 0;
}

}  // namespace

}  // namespace vardex

using namespace vardex;

int XMLstreamNumWave(XMLstreamWaveStruct* p) {
  return run_stream_query(p, "XMLstreamNumWave", nullptr, [p](const SelectedTokens& selected) {
    size_t total = 0;
    const int code = write_numbers(selected, &total);
    p->result = static_cast<double>(total);
    return code;
  });
}
