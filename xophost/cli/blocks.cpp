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

}  // namespace

void BlockBuilder::add(std::vector<Statement> line) {
  for (Statement& statement : line) add(std::move(statement));
}

std::vector<Statement> BlockBuilder::take_complete() { return std::exchange(complete_, {}); }

void BlockBuilder::finish() const {
  if (open_.empty()) return;
  const Statement& innermost = open_.back();
  throw ScriptError(innermost.at, std::string("this ") + opening_word(innermost.kind) + " has no " +
                                      closing_word(innermost.kind));
}

std::vector<Statement>& BlockBuilder::body_of(Statement& block) {
  return block.kind == Statement::Kind::if_block ? block.branches.back().body : block.body;
}

// Ends the innermost block and adds it where it stands.
void BlockBuilder::close() {
  Statement block = std::move(open_.back());
  open_.pop_back();
  (open_.empty() ? complete_ : body_of(open_.back())).push_back(std::move(block));
}

void BlockBuilder::add(Statement statement) {
  const Statement::Kind kind = statement.kind;
  if (opens_block(kind)) {
    if (depth() == kDeepestBlocks)
      throw ScriptError(statement.at, "blocks nested more than " + std::to_string(kDeepestBlocks) +
                                          " levels deep");
    if (kind == Statement::Kind::if_block)
      statement.branches.push_back(Branch{statement.at, std::move(statement.condition), {}});
    open_.push_back(std::move(statement));
    return;
  }
  // The block a dividing or closing word belongs to, and the word itself.
  Statement::Kind owner;
  const char* word;
  switch (kind) {
    case Statement::Kind::elseif_line: owner = Statement::Kind::if_block, word = "elseif"; break;
    case Statement::Kind::else_line: owner = Statement::Kind::if_block, word = "else"; break;
    case Statement::Kind::endif_line: owner = Statement::Kind::if_block, word = "endif"; break;
    case Statement::Kind::endfor_line: owner = Statement::Kind::for_loop, word = "endfor"; break;
    case Statement::Kind::while_line: owner = Statement::Kind::do_loop, word = "while"; break;
    case Statement::Kind::break_loop:
    case Statement::Kind::continue_loop: {
      bool inLoop = false;
      for (const Statement& block : open_) inLoop |= block.kind != Statement::Kind::if_block;
      if (!inLoop)
        throw ScriptError(statement.at,
                          std::string(kind == Statement::Kind::break_loop ? "break" : "continue") +
                              " stands outside any for or do loop");
    }
      [[fallthrough]];
    default:
      (open_.empty() ? complete_ : body_of(open_.back())).push_back(std::move(statement));
      return;
  }
  if (open_.empty())
    throw ScriptError(statement.at, std::string(word) + " without its " + opening_word(owner));
  Statement& innermost = open_.back();
  if (innermost.kind != owner)
    throw ScriptError(statement.at, std::string(word) + " where the " +
                                        opening_word(innermost.kind) + " of line " +
                                        std::to_string(innermost.at.line) +
                                        " is still open: end that one with " +
                                        closing_word(innermost.kind) + " first");
  if (kind == Statement::Kind::elseif_line || kind == Statement::Kind::else_line) {
    if (!innermost.branches.back().condition)
      throw ScriptError(statement.at, std::string(word) + " after the else of this if");
    innermost.branches.push_back(Branch{statement.at, std::move(statement.condition), {}});
    return;
  }
  if (kind == Statement::Kind::while_line) innermost.condition = std::move(statement.condition);
  close();
}

}  // namespace xophost::cli
