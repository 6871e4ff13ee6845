// Writes the module's resource description: what a host learns about the
// module before calling it (the functions' names, parameter and result kinds,
// and the texts of the module's error codes), derived from the module's own
// tables. One record a line, fields separated by tabs:
//   function <index> <name> <result kind> <parameter kinds, comma-separated>
//   error <code> <name> <text>
#include <fstream>
#include <iostream>

#include "host/error_codes.h"
#include "host/function_table.h"

namespace {

const char* kind_name(Kind kind) { return kind == Kind::number ? "number" : "string"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_resources OUTPUT\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << "# Vardex resource description\n";
  for (const FunctionEntry& entry : function_table()) {
    out << "function\t" << entry.index << '\t' << entry.name << '\t' << kind_name(entry.result)
        << '\t';
    for (size_t i = 0; i < entry.parameters.size(); ++i)
      out << (i ? "," : "") << kind_name(entry.parameters[i]);
    out << '\n';
  }
  for (const ErrorInfo& error : error_table())
    out << "error\t" << error.code << '\t' << error.name << '\t' << error.text << '\n';
  out.close();
  if (!out) {
    std::cerr << "write_resources: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
