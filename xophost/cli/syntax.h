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
  std::string symbol;  // + - * / < > <= >= == != && ||
  Position at;
};

// A run of operators of one precedence, such as 1 - 2 + 3, is one chain node
// whose operands are applied from the left: a long flat expression stays a
// shallow tree, and only parentheses, signs and calls make it deeper.
struct Expression {
  enum class Kind { number, string, name, call, index, negate, logical_not, chain };
  Kind kind;
  Position at;
  double number = 0;  // number
  std::string text;   // string: its bytes; name, call and index: the name
  // call: the arguments; index: the wave's indices, rows first; negate and
  // logical_not: 1; chain: 2 or more
  std::vector<ExpressionPtr> parts;
  std::vector<Operator> operators;  // chain: the one before each operand after the first
};

struct Declaration {
  std::string name;
  Position at;
  ExpressionPtr value;  // null when declared without one
};

struct Statement;

// One arm of an if block: its condition (null for else) and what it runs.
struct Branch {
  ExpressionPtr condition;
  std::vector<Statement> body;
};

struct Statement {
  enum class Kind {
    variable,        // Variable a [= expr], ...
    string,          // String s [= expr], ...
    assign,          // name = expr, or name += expr and the like
    call,            // an external function called for its effect
    print,           // Print item, ...
    edit,            // Edit WAVE
    kill_waves,      // KillWaves [/Z] NAME, ...
    new_experiment,  // NewExperiment
    help,            // help [NAME]
    quit,            // quit or exit: the session ends
    // Blocks, built from the lines that open, divide and close them
    // (blocks.h): a parsed line holds only the opening and closing words.
    if_block,    // if (expr) ... [elseif (expr) ...] [else ...] endif
    for_loop,    // for (init; condition; step) ... endfor
    do_loop,     // do ... while (expr)
    break_loop,  // break
    continue_loop,
    elseif_line,  // the words that divide and close a block, until it is built
    else_line,
    endif_line,
    endfor_line,
    while_line,
  };
  Kind kind;
  Position at;
  std::vector<Declaration> declarations;                // variable, string
  std::string name;                                     // assign: the target; help: the topic
  std::string assignOperator;                           // assign: = += -= *= /=
  std::vector<ExpressionPtr> items;                     // assign: 1; call: 1; print: the items
  std::vector<std::pair<std::string, Position>> waves;  // edit, kill_waves
  bool quiet = false;                                   // kill_waves /Z
  ExpressionPtr condition;       // for_loop (null: always), do_loop, elseif_line, while_line
  std::vector<Branch> branches;  // if_block: the if, each elseif, the else
  std::vector<Statement> body;   // for_loop, do_loop
  std::unique_ptr<Statement> start, advance;  // for_loop: the assignments, each may be null
};

}  // namespace xophost::cli
