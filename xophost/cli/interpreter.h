// Runs statements against the host: variables, calls of the module's
// functions (checked against the kinds its resources give), the commands, and
// the transcript of every call and message.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "console.h"
#include "host_link.h"
#include "syntax.h"
#include "transcript.h"

namespace xophost::cli {

class Interpreter {
 public:
  // `transcript` may be null.
  Interpreter(HostLink& host, Console& console, Transcript* transcript);
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Throws ScriptError; a statement that fails has had the effects of every
  // call made before the failure.
  void execute(const Statement& statement);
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
  Value call(const Expression& expression);
  Value sum_of_wave(const Expression& expression);
  const FunctionInfo* find_function(const std::string& name) const;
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
  bool unloaded_ = false;
};

}  // namespace xophost::cli
