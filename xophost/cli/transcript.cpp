/*
 * Builds one JSON object per line for a call or a message and writes it straight to the stream,
 * keeping nothing between records. A call's line nests: json_list joins what a per-item writer
 * returns, and json_wave uses it for a wave's sizes and cells before the waves are themselves
 * listed.
 */
#include "transcript.h"

#include "json_text.h"

namespace xophost::cli {
namespace {

// `write` must return finished JSON text, since it goes in as it is; an empty list gives [].
template <typename Item, typename Write>
std::string json_list(const std::vector<Item>& items, Write write) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    out += write(items[i]);
  }
  return out + "]";
}

std::string json_wave(const Wave& wave) {
  return "{\"name\": " + json_string(wave.name()) + ", \"dims\": " +
         json_list(used_dimensions(wave), [](CountInt n) { return std::to_string(n); }) +
         ", \"cells\": " +
         (wave.type() == TEXT_WAVE_TYPE ? json_list(wave.cells_column_major(), json_string)
                                        : json_list(wave.numbers(), json_number)) +
         "}";
}

}  // namespace

// Zeros between sizes stay, so that later sizes keep their place: 3, 0, 2, 0 gives 3, 0, 2. All
// zeros give a single 0.
std::vector<CountInt> used_dimensions(const Wave& wave) {
  const auto dims = wave.dimensions();
  size_t used = 1;
  for (size_t d = 0; d < dims.size(); ++d)
    if (dims[d] != 0) used = d + 1;
  return std::vector<CountInt>(dims.begin(), dims.begin() + used);
}

void Transcript::call(int line, const std::string& name, const std::vector<Value>& args,
                      const CallOutcome& outcome, const std::vector<std::string>& history,
                      const std::vector<const Wave*>& waves) {
  out_ << "{\"line\": " << line << ", \"call\": " << json_string(name)
       << ", \"args\": " << json_list(args, json_value)
       << ", \"result\": " << json_value(outcome.result) << ", \"code\": " << outcome.code
       << ", \"history\": " << json_list(history, json_string)
       << ", \"waves\": " << json_list(waves, [](const Wave* w) { return json_wave(*w); }) << "}\n";
  // Flushed per record, so that a later call that ends the process cannot take this line with it.
  out_.flush();
}

void Transcript::message(int line, int message, int64_t answer) {
  out_ << "{\"line\": " << line << ", \"message\": " << message << ", \"answer\": " << answer
       << "}\n";
  out_.flush();
}

}  // namespace xophost::cli
