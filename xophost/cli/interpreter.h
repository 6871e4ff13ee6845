// Runs statements against the host: variables, calls of the module's
// functions (checked against the kinds its resources give), the commands, and
// the transcript of every call and message.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "builtins.h"
#include "console.h"
#include "host_link.h"
#include "syntax.h"
#include "transcript.h"

namespace xophost::cli {

// What a statement leaves the interpreter to do next.
enum class Flow {
  next,        // the following statement
  leave_loop,  // break: after the innermost loop
  next_round,  // continue: the innermost loop's next round
  quit,        // quit or exit: the session ends
};

class Interpreter {
 public:
  // `transcript` may be null.
  Interpreter(HostLink& host, Console& console, Transcript* transcript);
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Throws ScriptError; a statement that fails has had the effects of every
  // call made before the failure.
  Flow execute(const Statement& statement);
  // Asked before each statement, and each round of a loop, whether the user
  // has interrupted; a yes stops what runs with a ScriptError. A call of the
  // module is never cut short: it ends before the question is asked.
  void set_interrupt_check(std::function<bool()> interrupted);
  // Sends the unload message (once); `line` is the last line run.
  void finish(int line);

  // Warnings that stop nothing (a message answered with a code), for the
  // caller to show; taken once.
  std::vector<std::string> take_warnings();

 private:
  struct Variable {
    std::string name;  // as declared
    bool isString;
    Value value;
  };

  Value evaluate(const Expression& expression);
  Value chain(const Expression& expression);
  Value point(const Expression& expression);
  Value call(const Expression& expression);
  Value call_builtin(const Builtin& builtin, const Expression& expression);
  bool truth(const Expression& condition);
  Flow run(const std::vector<Statement>& statements);
  Flow loop(const Statement& statement);
  void assign(const Statement& statement);
  const FunctionInfo* find_function(const std::string& name) const;
  [[noreturn]] void unknown_function(const Expression& expression) const;
  Variable* find_variable(const std::string& name);
  void declare(const Declaration& declaration, bool isString);
  void print(const Statement& statement);
  void show_wave(const Wave& wave);
  void kill_waves(const Statement& statement);
  void new_experiment(const Statement& statement);

  HostLink& host_;
  Console& console_;
  Transcript* transcript_;
  std::map<std::string, Variable> variables_;  // by lower-case name
  std::vector<std::string> callHistory_;       // entries of the call in progress
  std::vector<std::string> warnings_;
  std::function<bool()> interrupted_;
  bool unloaded_ = false;
};

}  // namespace xophost::cli
