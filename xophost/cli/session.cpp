#include "session.h"

#include <vector>

#include "blocks.h"
#include "parser.h"
#include "terminal.h"
#include "utf8.h"

namespace xophost::cli {
namespace {

void show_warnings(Interpreter& interpreter, Console& console, std::ostream& errors) {
  const std::vector<std::string> warnings = interpreter.take_warnings();
  if (warnings.empty()) return;
  console.end_line();
  for (const std::string& warning : warnings) errors << "xophost: warning: " << warning << "\n";
  errors.flush();
}

}  // namespace

std::string error_line(const std::string& source, const ScriptError& error) {
  std::string text = source + ":" + std::to_string(error.at().line) + ":";
  if (error.at().column > 0) text += std::to_string(error.at().column) + ":";
  return text + " error: " + error.what();
}

SessionEnd run_script(const std::string& script, const std::string& source,
                      Interpreter& interpreter, Console& console, std::ostream& errors) {
  // A byte-order mark is no part of the first line: columns count from after it.
  const bool marked = script.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0;
  const std::string text = script.substr(marked ? kByteOrderMark.size() : 0);
  std::vector<Statement> statements;
  try {
    statements = parse_script(text);
  } catch (const ScriptError& error) {
    errors << error_line(source, error) << "\n";
    return {1, error.at().line};
  }
  for (const Statement& statement : statements) {
    try {
      const Flow flow = interpreter.execute(statement);
      show_warnings(interpreter, console, errors);
      if (flow == Flow::quit) return {0, statement.at.line};
    } catch (const ScriptError& error) {
      show_warnings(interpreter, console, errors);
      console.end_line();
      errors << error_line(source, error) << "\n";
      return {1, error.at().line};
    }
  }
  int lines = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
      ++lines;
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') ++lines;
  return {0, lines};
}

SessionEnd run_interactive(const std::string& banner, Interpreter& interpreter, Console& console,
                           std::ostream& errors) {
  const InterruptWatch watch;
  interpreter.set_interrupt_check(take_interrupt);
  LineEditor editor;
  BlockBuilder blocks;
  int lineNumber = 0;
  console.line(banner);
  while (true) {
    console.end_line();
    take_interrupt();  // a Ctrl-C after the last statement has nothing left to stop
    // Inside a block, a prompt of its own says the block waits for its end.
    const std::optional<std::string> input =
        editor.read(blocks.depth() > 0 ? "   ...> " : "xophost> ");
    if (!input) {
      console.line("");  // the end of input leaves the cursor after the prompt
      if (!take_interrupt()) break;
      blocks.abandon();  // Ctrl-C abandons the line, and any block being typed
      continue;
    }
    const std::string& line = *input;
    ++lineNumber;
    if (line.find_first_not_of(" \t") != std::string::npos) editor.remember(line);
    try {
      blocks.add(parse_line(line, lineNumber));
      for (const Statement& statement : blocks.take_complete()) {
        const Flow flow = interpreter.execute(statement);
        show_warnings(interpreter, console, errors);
        if (flow == Flow::quit) {
          console.end_line();
          return {0, lineNumber};
        }
      }
    } catch (const ScriptError& error) {
      show_warnings(interpreter, console, errors);
      console.end_line();
      errors << error_line("<stdin>", error) << "\n";
      if (error.at().column > 0 && error.at().line == lineNumber) {
        // One space for each character before the column, a tab for a tab,
        // so that the marker stands under it.
        std::string marker;
        for (const char c : line.substr(0, error.at().column - 1))
          if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) marker += c == '\t' ? '\t' : ' ';
        errors << "  " << line << "\n  " << marker << "^\n";
      }
      errors.flush();
    }
  }
  console.end_line();
  return {0, lineNumber};
}

}  // namespace xophost::cli
