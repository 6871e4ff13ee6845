// The command language as a small tree: expressions and statements, each
// remembering where it stood in the script so errors can point at it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace xophost::cli {

struct Position {
  int line = 0;
  int column = 0;  // 1-based, in bytes
};

struct Expression;
using ExpressionPtr = std::unique_ptr<Expression>;

struct Operator {
  char symbol;  // + - * /
  Position at;
};

// A run of operators of one precedence, such as 1 - 2 + 3, is one chain node
// whose operands are applied from the left: a long flat expression stays a
// shallow tree, and only parentheses, signs and calls make it deeper.
struct Expression {
  enum class Kind { number, string, name, call, negate, chain };
  Kind kind;
  Position at;
  double number = 0;                 // number
  std::string text;                  // string: its bytes; name and call: the name
  std::vector<ExpressionPtr> parts;  // call: the arguments; negate: 1; chain: 2 or more
  std::vector<Operator> operators;   // chain: the one before each operand after the first
};

struct Declaration {
  std::string name;
  Position at;
  ExpressionPtr value;  // null when declared without one
};

struct Statement {
  enum class Kind {
    variable,        // Variable a [= expr], ...
    string,          // String s [= expr], ...
    assign,          // name = expr
    call,            // an external function called for its effect
    print,           // Print item, ...
    edit,            // Edit WAVE
    kill_waves,      // KillWaves [/Z] NAME, ...
    new_experiment,  // NewExperiment
  };
  Kind kind;
  Position at;
  std::vector<Declaration> declarations;                // variable, string
  std::string name;                                     // assign: the target
  std::vector<ExpressionPtr> items;                     // assign: 1; call: 1; print: the items
  std::vector<std::pair<std::string, Position>> waves;  // edit, kill_waves
  bool quiet = false;                                   // kill_waves /Z
};

}  // namespace xophost::cli
