// Builds if, for and do blocks from the statements of the lines that open,
// divide and close them, line by line, so that a prompt can read a block
// until its end line and a script is checked whole before it runs.
#pragma once

#include <vector>

#include "syntax.h"

namespace xophost::cli {

// How many blocks may stand inside one another; running a block recurses
// once a level, so deeper nesting is refused where it opens.
constexpr int kDeepestBlocks = 100;

class BlockBuilder {
 public:
  // Takes the statements of one line. Throws ScriptError for a word that
  // divides or closes no block open here, a break outside a loop, and nesting
  // beyond kDeepestBlocks; then nothing of the line is taken.
  void add(std::vector<Statement> line);
  // The blocks open, innermost last: 0 when every block has been closed.
  int depth() const { return static_cast<int>(open_.size()); }
  // The statements complete so far, outermost only, in order; taken once.
  std::vector<Statement> take_complete();
  // Throws ScriptError at the innermost block still open, for the end of a
  // script.
  void finish() const;
  // Forgets the blocks being typed.
  void abandon() { open_.clear(); }

 private:
  // What the rules of nesting need to know of an open block.
  struct Frame {
    Statement::Kind kind;
    int line;
    bool afterElse;  // an if whose else has come
  };
  static Frame frame_of(const Statement& block);
  static void check(std::vector<Frame>& frames, const Statement& statement);
  void place(Statement statement);
  std::vector<Statement>& innermost_body();

  std::vector<Statement> open_;
  std::vector<Statement> complete_;
};

}  // namespace xophost::cli
