/*
 * Turns a flat run of statements into nested blocks in two passes over each line. The first pass
 * tests the line against light frames copied from the open blocks, and the second moves the
 * statements into a stack of open blocks. A closing word takes the innermost block off that stack
 * and adds it to its parent's body, or to the complete list when it has no parent. The second pass
 * tests nothing itself, so it must run only after the first has accepted the line.
 */
#include "blocks.h"

#include <utility>

#include "script_error.h"

namespace xophost::cli {
namespace {

const char* opening_word(Statement::Kind kind) {
  switch (kind) {
    case Statement::Kind::if_block: return "if";
    case Statement::Kind::for_loop: return "for";
    default: return "do";
  }
}

const char* closing_word(Statement::Kind kind) {
  switch (kind) {
    case Statement::Kind::if_block: return "endif";
    case Statement::Kind::for_loop: return "endfor";
    default: return "while (...)";
  }
}

bool opens_block(Statement::Kind kind) {
  return kind == Statement::Kind::if_block || kind == Statement::Kind::for_loop ||
         kind == Statement::Kind::do_loop;
}

// The block that a dividing or closing word belongs to, and the word; null
// for a statement that is neither.
const char* owner_of(Statement::Kind kind, Statement::Kind& owner) {
  switch (kind) {
    case Statement::Kind::elseif_line: owner = Statement::Kind::if_block; return "elseif";
    case Statement::Kind::else_line: owner = Statement::Kind::if_block; return "else";
    case Statement::Kind::endif_line: owner = Statement::Kind::if_block; return "endif";
    case Statement::Kind::endfor_line: owner = Statement::Kind::for_loop; return "endfor";
    case Statement::Kind::while_line: owner = Statement::Kind::do_loop; return "while";
    default: return nullptr;
  }
}

}  // namespace

BlockBuilder::Frame BlockBuilder::frame_of(const Statement& block) {
  // The else is recognised by a last branch without a condition. Reading back() relies on place
  // giving each if its first branch as it opens.
  return Frame{block.kind, block.at.line,
               block.kind == Statement::Kind::if_block && !block.branches.back().condition};
}

// Every rule of nesting, on the frames alone, so that a line is checked whole
// before any of it is moved into a block.
void BlockBuilder::check(std::vector<Frame>& frames, const Statement& statement) {
  const Statement::Kind kind = statement.kind;
  if (opens_block(kind)) {
    // Tested before the push: with 100 blocks open, the 101st is refused.
    if (frames.size() == static_cast<size_t>(kDeepestBlocks))
      throw ScriptError(statement.at, "blocks nested more than " + std::to_string(kDeepestBlocks) +
                                          " levels deep");
    frames.push_back(Frame{kind, statement.at.line, false});
    return;
  }
  if (kind == Statement::Kind::break_loop || kind == Statement::Kind::continue_loop) {
    bool inLoop = false;
    // A loop at any depth will do, so a break in an if inside a for passes.
    for (const Frame& frame : frames) inLoop |= frame.kind != Statement::Kind::if_block;
    if (!inLoop)
      throw ScriptError(statement.at,
                        std::string(kind == Statement::Kind::break_loop ? "break" : "continue") +
                            " stands outside any for or do loop");
    return;
  }
  // Set only when owner_of returns a word, so it must not be read before the null test.
  Statement::Kind owner;
  const char* word = owner_of(kind, owner);
  if (word == nullptr) return;
  if (frames.empty())
    throw ScriptError(statement.at, std::string(word) + " without its " + opening_word(owner));
  Frame& innermost = frames.back();
  if (innermost.kind != owner)
    throw ScriptError(statement.at, std::string(word) + " where the " +
                                        opening_word(innermost.kind) + " of line " +
                                        std::to_string(innermost.line) +
                                        " is still open: end that one with " +
                                        closing_word(innermost.kind) + " first");
  if (kind == Statement::Kind::elseif_line || kind == Statement::Kind::else_line) {
    if (innermost.afterElse)
      throw ScriptError(statement.at, std::string(word) + " after the else of this if");
    innermost.afterElse = kind == Statement::Kind::else_line;
    return;
  }
  frames.pop_back();
}

void BlockBuilder::add(std::vector<Statement> line) {
  std::vector<Frame> frames;
  // The frames are copies, so a throw leaves open_ untouched: with one if open, a line of two
  // endif statements fails at the second and the if stays open.
  for (const Statement& block : open_) frames.push_back(frame_of(block));
  for (const Statement& statement : line) check(frames, statement);
  for (Statement& statement : line) place(std::move(statement));
}

std::vector<Statement> BlockBuilder::take_complete() { return std::exchange(complete_, {}); }

void BlockBuilder::finish() const {
  if (open_.empty()) return;
  const Statement& innermost = open_.back();
  throw ScriptError(innermost.at, std::string("this ") + opening_word(innermost.kind) + " has no " +
                                      closing_word(innermost.kind));
}

// The reference points into open_ or complete_ and may dangle once that vector changes, so use it
// at once.
std::vector<Statement>& BlockBuilder::innermost_body() {
  if (open_.empty()) return complete_;
  Statement& block = open_.back();
  return block.kind == Statement::Kind::if_block ? block.branches.back().body : block.body;
}

// Moves a checked statement where it belongs: a block that opens is kept
// open, a dividing word starts a branch, a closing one ends the innermost
// block and adds it where it stands.
void BlockBuilder::place(Statement statement) {
  const Statement::Kind kind = statement.kind;
  Statement::Kind owner;
  if (opens_block(kind)) {
    // The if's own condition becomes that of its first branch, so later code treats if and elseif
    // alike.
    if (kind == Statement::Kind::if_block)
      statement.branches.push_back(Branch{std::move(statement.condition), {}});
    open_.push_back(std::move(statement));
  } else if (owner_of(kind, owner) == nullptr) {
    innermost_body().push_back(std::move(statement));
  } else if (kind == Statement::Kind::elseif_line || kind == Statement::Kind::else_line) {
    open_.back().branches.push_back(Branch{std::move(statement.condition), {}});
  } else {
    // A do loop learns its condition only here, and must get it before the block is moved out.
    if (kind == Statement::Kind::while_line)
      open_.back().condition = std::move(statement.condition);
    // The block leaves the stack before innermost_body is asked, so that the answer is its parent:
    // for an if inside a for, endif puts the if in the for's body, then endfor puts the for in
    // complete_.
    Statement block = std::move(open_.back());
    open_.pop_back();
    innermost_body().push_back(std::move(block));
  }
}

}  // namespace xophost::cli
