/*
 * Parses statements by recursive descent. parse_script cuts a text into lines and feeds each
 * line's statements to a BlockBuilder; parse_line tokenizes one line and runs a Parser over it.
 * There statement chooses by the first word, and expressions descend through chain, one precedence
 * level at a time, to unary and primary. The methods share pos_, which stops at the final end
 * token, and depth_, which bounds the recursion. Block words such as else and endfor come out as
 * flat statements, since the Parser does no pairing. The first mistake throws ScriptError.
 */
#include "parser.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "blocks.h"
#include "lexer.h"
#include "script_error.h"
#include "suggestions.h"
#include "unsupported.h"
#include "xophost/host.h"

namespace xophost::cli {

namespace {

std::string describe(const Token& token) {
  switch (token.kind) {
    case Token::Kind::end: return "the end of the line";
    case Token::Kind::number: return "the number " + token.text;
    case Token::Kind::string: return "a string";
    case Token::Kind::name: return "'" + token.text + "'";
    case Token::Kind::symbol: return "'" + token.text + "'";
  }
  return "?";
}

// Each level of precedence, from the loosest: a run of its operators is one chain.
const std::vector<std::vector<const char*>> kPrecedence = {
    {"||"}, {"&&"}, {"==", "!=", "<", ">", "<=", ">="}, {"+", "-"}, {"*", "/"}};

// Needs at least one token, the last of kind end, as tokenize_line supplies: peek and take compute
// size() - 1. tokens_ is not changed after construction, so references to tokens stay valid while
// pos_ moves on.
class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  std::vector<Statement> statements() {
    std::vector<Statement> result;
    while (true) {
      while (is_symbol(";")) ++pos_;
      // Empty statements are skipped, so a;;b and a trailing semicolon are fine.
      if (peek().kind == Token::Kind::end) break;
      result.push_back(statement());
      // Each statement parser stops where its own syntax ends, and leftovers are caught here: x =
      // 1 y = 2 fails at y, break 2 at the 2.
      if (peek().kind != Token::Kind::end && !is_symbol(";"))
        fail(peek(), "expected the end of the statement, found " + describe(peek()));
    }
    return result;
  }

 private:
  const Token& peek(size_t ahead = 0) const {
    // Looking past the end yields the end token again, so callers can look ahead without checking
    // bounds.
    return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)];
  }
  const Token& take() {
    const Token& token = peek();
    if (pos_ < tokens_.size() - 1) ++pos_;
    return token;
  }
  bool is_symbol(const char* symbol, size_t ahead = 0) const {
    const Token& token = peek(ahead);
    return token.kind == Token::Kind::symbol && token.text == symbol;
  }
  bool is_one_of(const std::vector<const char*>& symbols) const {
    for (const char* symbol : symbols)
      if (is_symbol(symbol)) return true;
    return false;
  }
  [[noreturn]] void fail(const Token& token, const std::string& message) const {
    throw ScriptError(token.at, message);
  }
  void expect_symbol(const char* symbol) {
    if (!is_symbol(symbol))
      fail(peek(), std::string("expected '") + symbol + "', found " + describe(peek()));
    take();
  }
  const Token& expect_name(const std::string& what) {
    if (peek().kind != Token::Kind::name)
      fail(peek(), "expected " + what + ", found " + describe(peek()));
    return take();
  }
  bool is_assignment_operator(size_t ahead = 0) const {
    for (const char* symbol : {"=", "+=", "-=", "*=", "/="})
      if (is_symbol(symbol, ahead)) return true;
    return false;
  }
  bool at_statement_end() const { return peek().kind == Token::Kind::end || is_symbol(";"); }

  // A block's condition, in the parentheses Igor writes it in.
  ExpressionPtr condition(const std::string& word) {
    if (!is_symbol("(")) fail(peek(), word + " needs its condition in parentheses");
    take();
    // Parentheses inside the condition belong to expression. In if (a) && b the condition is just
    // a, and statements then rejects the &&.
    ExpressionPtr inner = expression();
    expect_symbol(")");
    return inner;
  }

  // name = expr, or name += expr and the other compound forms.
  Statement assignment() {
    const Token& target = expect_name("a variable to assign");
    Statement s{};
    s.kind = Statement::Kind::assign;
    s.at = target.at;
    s.name = target.text;
    if (!is_assignment_operator())
      fail(peek(), "expected '=' after '" + target.text + "', found " + describe(peek()));
    // The operator is kept, not expanded: x += 2 stores "+=" and the single item 2, and applying
    // it to the old value is left to whoever runs the statement.
    s.assignOperator = take().text;
    s.items.push_back(expression());
    return s;
  }

  // for (start; condition; advance), each of the three may be left out.
  void for_clauses(Statement& s) {
    if (!is_symbol("(")) fail(peek(), "for needs (start; condition; step) in parentheses");
    take();
    // These semicolons are consumed here, so statements does not take them for separators. A
    // clause left out stays null, all three in for (;;). Start and step must each be one
    // assignment; a call or a declaration is refused.
    if (!is_symbol(";")) s.start = std::make_unique<Statement>(assignment());
    expect_symbol(";");
    if (!is_symbol(";")) s.condition = expression();
    expect_symbol(";");
    if (!is_symbol(")")) s.advance = std::make_unique<Statement>(assignment());
    expect_symbol(")");
  }

  // The order of the tests decides what a line means. Command words come first, so a variable
  // named like one cannot be assigned: Print = 3 is read as Print and fails at the =. Only then
  // does the token after the word tell an assignment from a call.
  Statement statement() {
    const Token& first = peek();
    if (first.kind != Token::Kind::name)
      fail(first,
           "expected a command, a declaration, an assignment or a call, found " + describe(first));
    Statement s{};
    s.at = first.at;
    const std::string& word = first.text;
    // A word of a block or a command alone on its statement.
    const struct {
      const char* word;
      Statement::Kind kind;
    } kBareWords[] = {{"else", Statement::Kind::else_line},
                      {"endif", Statement::Kind::endif_line},
                      {"endfor", Statement::Kind::endfor_line},
                      {"do", Statement::Kind::do_loop},
                      {"break", Statement::Kind::break_loop},
                      {"continue", Statement::Kind::continue_loop},
                      {"NewExperiment", Statement::Kind::new_experiment}};
    for (const auto& bare : kBareWords)
      if (same_name(word, bare.word)) {
        s.kind = bare.kind;
        take();
        return s;
      }
    if (same_name(word, "Variable") || same_name(word, "String")) {
      s.kind = same_name(word, "Variable") ? Statement::Kind::variable : Statement::Kind::string;
      take();
      // The loop condition consumes the comma it finds, so a name must follow: Variable a, fails
      // at the end of the line. In Variable a, b = 2 the declaration of a keeps a null value.
      do {
        const Token& name = expect_name("a name to declare");
        Declaration d{name.text, name.at, nullptr};
        if (is_symbol("=")) {
          take();
          d.value = expression();
        }
        s.declarations.push_back(std::move(d));
      } while (is_symbol(",") && (take(), true));
    } else if (same_name(word, "Print")) {
      s.kind = Statement::Kind::print;
      take();
      if (at_statement_end()) fail(peek(), "Print needs an item");
      s.items.push_back(expression());
      while (is_symbol(",")) {
        take();
        s.items.push_back(expression());
      }
    } else if (same_name(word, "Edit")) {
      s.kind = Statement::Kind::edit;
      take();
      const Token& name = expect_name("a wave name");
      s.waves.emplace_back(name.text, name.at);
    } else if (same_name(word, "KillWaves")) {
      s.kind = Statement::Kind::kill_waves;
      take();
      // The lexer delivers /Z as a symbol and a name, so blanks between them are accepted.
      if (is_symbol("/")) {
        take();
        const Token& flag = expect_name("a flag");
        if (!same_name(flag.text, "Z")) fail(flag, "KillWaves knows only the flag /Z");
        s.quiet = true;
      }
      do {
        const Token& name = expect_name("a wave name");
        s.waves.emplace_back(name.text, name.at);
      } while (is_symbol(",") && (take(), true));
    } else if (same_name(word, "help")) {
      s.kind = Statement::Kind::help;
      take();
      // Without an argument the name stays empty, which stands for help in general.
      if (!at_statement_end()) s.name = expect_name("the name of a function").text;
    } else if (same_name(word, "quit") || same_name(word, "exit")) {
      s.kind = Statement::Kind::quit;
      take();
      // Accepts quit() as well. Both parentheses must be adjacent tokens; quit(1) is left at the (
      // and rejected by statements.
      if (is_symbol("(") && is_symbol(")", 1)) pos_ += 2;
    } else if (same_name(word, "if") || same_name(word, "elseif") || same_name(word, "while")) {
      s.kind = same_name(word, "if")       ? Statement::Kind::if_block
               : same_name(word, "elseif") ? Statement::Kind::elseif_line
                                           : Statement::Kind::while_line;
      take();
      s.condition = condition(word);
    } else if (same_name(word, "for")) {
      s.kind = Statement::Kind::for_loop;
      take();
      for_clauses(s);
    } else if (is_assignment_operator(1)) {
      // Nothing has been consumed yet, so assignment reads the name again and fills a whole new
      // statement.
      s = assignment();
    } else if (is_symbol("(", 1)) {
      s.kind = Statement::Kind::call;
      // Uses primary, not expression, so a call must stand alone: f(1) + 2 is refused at the +.
      s.items.push_back(primary());
    } else if (is_symbol("[", 1)) {
      fail(first, missing("assignments to wave points (" + word +
                          "[i] = ...): waves come from the module's functions"));
    } else if (const std::optional<std::string> what = missing_word(word)) {
      // Asked only after the assignment and call tests, so such a word still parses as the name of
      // a variable or function.
      fail(first, *what);
    } else {
      fail(first, with_suggestion("'" + word + "' is not a command", word, command_words(),
                                  "; expected a declaration, an assignment (name = value) or a "
                                  "call (name(...))"));
    }
    return s;
  }

  // One level of nesting for as long as it lives; the level beyond the
  // deepest allowed is refused at `at`, the token that opens it.
  class Nested {
   public:
    Nested(Parser& parser, Position at) : parser_(parser) {
      // Tested before counting: when the constructor throws, the destructor does not run, so
      // depth_ must still be unchanged.
      if (parser_.depth_ == kDeepestNesting)
        throw ScriptError(at, "expression nested more than " + std::to_string(kDeepestNesting) +
                                  " levels deep (parentheses, signs and calls)");
      ++parser_.depth_;
    }
    ~Nested() { --parser_.depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

   private:
    Parser& parser_;
  };

  ExpressionPtr expression() { return chain(0); }

  // Operands joined by operators of one precedence, gathered in a loop into
  // one node however long the run is.
  ExpressionPtr chain(size_t level) {
    // Below the tightest operators come signs. For 1 + 2 * 3, the level of + takes 1 as its first
    // operand, and its second call of chain(level + 1) returns 2 * 3 as one node.
    if (level == kPrecedence.size()) return unary();
    ExpressionPtr first = chain(level + 1);
    // A lone operand is returned unwrapped. A chain node therefore has at least two parts, and one
    // operator fewer than parts: 1 - 2 - 3 has three parts and two operators, in written order.
    if (!is_one_of(kPrecedence[level])) return first;
    auto node = std::make_unique<Expression>();
    node->kind = Expression::Kind::chain;
    node->at = first->at;
    node->parts.push_back(std::move(first));
    while (is_one_of(kPrecedence[level])) {
      const Token& op = take();
      node->operators.push_back(Operator{op.text, op.at});
      node->parts.push_back(chain(level + 1));
    }
    return node;
  }

  ExpressionPtr unary() {
    if (!is_symbol("-") && !is_symbol("!")) return primary();
    auto node = std::make_unique<Expression>();
    node->kind = is_symbol("-") ? Expression::Kind::negate : Expression::Kind::logical_not;
    node->at = take().at;
    // Each sign counts as a level because unary calls itself: without this, a long row of minus
    // signs would recurse unchecked.
    const Nested level(*this, node->at);
    // The operand is another unary, not an expression, so a sign binds tighter than any operator:
    // -a * b negates only a.
    node->parts.push_back(unary());
    return node;
  }

  // The arguments of a call or the indices of a wave, up to the closing symbol.
  void parts_until(Expression& node, const char* close) {
    // An immediate closing symbol means no parts, as in f(). After a comma an expression is
    // required, so f(1,) fails at the parenthesis.
    if (!is_symbol(close)) {
      node.parts.push_back(expression());
      while (is_symbol(",")) {
        take();
        node.parts.push_back(expression());
      }
    }
    expect_symbol(close);
  }

  ExpressionPtr primary() {
    const Token& token = take();
    auto node = std::make_unique<Expression>();
    node->at = token.at;
    switch (token.kind) {
      case Token::Kind::number:
        node->kind = Expression::Kind::number;
        node->number = token.number;
        return node;
      case Token::Kind::string:
        node->kind = Expression::Kind::string;
        node->text = token.text;
        return node;
      case Token::Kind::name: {
        // Tested before names, so a variable called NaN or Inf could never be read. -Inf is a
        // negation of this number.
        if (same_name(token.text, "NaN") || same_name(token.text, "Inf")) {
          node->kind = Expression::Kind::number;
          node->number =
              same_name(token.text, "NaN") ? std::numeric_limits<double>::quiet_NaN() : HUGE_VAL;
          return node;
        }
        node->text = token.text;
        if (is_symbol("[")) {
          // w[i][j]: one index in each pair of brackets, rows first.
          node->kind = Expression::Kind::index;
          // One level covers the whole run of brackets, while an index that itself holds w[...]
          // opens another.
          const Nested level(*this, node->at);
          while (is_symbol("[")) {
            const Token& open = take();
            // Checked after the bracket is taken and before its index is parsed, so the error
            // points at the fifth bracket.
            if (node->parts.size() == 4) fail(open, "a wave has at most four dimensions");
            node->parts.push_back(expression());
            // Caught ahead of expect_symbol so that w[1,2] gets a message showing the right form.
            if (is_symbol(","))
              fail(peek(),
                   "each index stands in brackets of its own: " + token.text + "[row][column]");
            expect_symbol("]");
          }
          return node;
        }
        if (!is_symbol("(")) {
          node->kind = Expression::Kind::name;
          return node;
        }
        node->kind = Expression::Kind::call;
        take();
        const Nested level(*this, node->at);
        parts_until(*node, ")");
        return node;
      }
      case Token::Kind::symbol:
        if (token.text == "(") {
          const Nested level(*this, token.at);
          ExpressionPtr inner = expression();
          expect_symbol(")");
          // The parentheses leave no node of their own; grouping survives in the tree's shape. 1 -
          // (2 - 3) has two parts, the second a chain. The node's position is that of the inner
          // expression, not of the parenthesis.
          return inner;
        }
        break;
      case Token::Kind::end: break;
    }
    fail(token, "expected a value, found " + describe(token));
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
  int depth_ = 0;  // levels of nesting open at pos_
};

}  // namespace

const std::vector<std::string>& command_words() {
  // Must match the words statement tests for, since the suggestions for an unknown command are
  // drawn from this list.
  static const std::vector<std::string> words = {
      "Variable", "String", "Print", "Edit",   "KillWaves", "NewExperiment", "help",
      "quit",     "exit",   "if",    "elseif", "else",      "endif",         "for",
      "endfor",   "do",     "while", "break",  "continue"};
  return words;
}

// The whole line is tokenized first, so a bad character near its end is reported before any syntax
// error earlier in it.
std::vector<Statement> parse_line(const std::string& line, int lineNumber) {
  return Parser(tokenize_line(line, lineNumber)).statements();
}

std::vector<Statement> parse_script(const std::string& text) {
  BlockBuilder blocks;
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    ++lineNumber;
    blocks.add(parse_line(text.substr(start, end - start), lineNumber));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  blocks.finish();
  return blocks.take_complete();
}

}  // namespace xophost::cli
