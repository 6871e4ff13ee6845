#include "parser.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "lexer.h"
#include "script_error.h"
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

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  std::vector<Statement> statements() {
    std::vector<Statement> result;
    while (true) {
      while (is_symbol(';')) ++pos_;
      if (peek().kind == Token::Kind::end) break;
      result.push_back(statement());
      if (peek().kind != Token::Kind::end && !is_symbol(';'))
        fail(peek(), "expected the end of the statement, found " + describe(peek()));
    }
    return result;
  }

 private:
  const Token& peek(size_t ahead = 0) const {
    return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)];
  }
  const Token& take() {
    const Token& token = peek();
    if (pos_ < tokens_.size() - 1) ++pos_;
    return token;
  }
  bool is_symbol(char c, size_t ahead = 0) const {
    const Token& token = peek(ahead);
    return token.kind == Token::Kind::symbol && token.text[0] == c;
  }
  bool is_one_of(const char* symbols) const {
    const Token& token = peek();
    return token.kind == Token::Kind::symbol && std::strchr(symbols, token.text[0]) != nullptr;
  }
  [[noreturn]] void fail(const Token& token, const std::string& message) const {
    throw ScriptError(token.at, message);
  }
  void expect_symbol(char c) {
    if (!is_symbol(c)) fail(peek(), std::string("expected '") + c + "', found " + describe(peek()));
    take();
  }
  const Token& expect_name(const std::string& what) {
    if (peek().kind != Token::Kind::name)
      fail(peek(), "expected " + what + ", found " + describe(peek()));
    return take();
  }

  Statement statement() {
    const Token& first = peek();
    if (first.kind != Token::Kind::name)
      fail(first,
           "expected a command, a declaration, an assignment or a call, found " + describe(first));
    Statement s{};
    s.at = first.at;
    const std::string& word = first.text;
    if (same_name(word, "Variable") || same_name(word, "String")) {
      s.kind = same_name(word, "Variable") ? Statement::Kind::variable : Statement::Kind::string;
      take();
      do {
        const Token& name = expect_name("a name to declare");
        Declaration d{name.text, name.at, nullptr};
        if (is_symbol('=')) {
          take();
          d.value = expression();
        }
        s.declarations.push_back(std::move(d));
      } while (is_symbol(',') && (take(), true));
    } else if (same_name(word, "Print")) {
      s.kind = Statement::Kind::print;
      take();
      if (peek().kind == Token::Kind::end || is_symbol(';')) fail(peek(), "Print needs an item");
      s.items.push_back(expression());
      while (is_symbol(',')) {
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
      if (is_symbol('/')) {
        take();
        const Token& flag = expect_name("a flag");
        if (!same_name(flag.text, "Z")) fail(flag, "KillWaves knows only the flag /Z");
        s.quiet = true;
      }
      do {
        const Token& name = expect_name("a wave name");
        s.waves.emplace_back(name.text, name.at);
      } while (is_symbol(',') && (take(), true));
    } else if (same_name(word, "NewExperiment")) {
      s.kind = Statement::Kind::new_experiment;
      take();
    } else if (is_symbol('=', 1)) {
      s.kind = Statement::Kind::assign;
      s.name = take().text;
      take();
      s.items.push_back(expression());
    } else if (is_symbol('(', 1)) {
      s.kind = Statement::Kind::call;
      s.items.push_back(primary());
    } else {
      fail(first, "'" + word +
                      "' is not a command; expected a declaration, an assignment "
                      "(name = value) or a call (name(...))");
    }
    return s;
  }

  // One level of nesting for as long as it lives; the level beyond the
  // deepest allowed is refused at `at`, the token that opens it.
  class Nested {
   public:
    Nested(Parser& parser, Position at) : parser_(parser) {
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

  ExpressionPtr expression() { return chain("+-", &Parser::term); }
  ExpressionPtr term() { return chain("*/", &Parser::unary); }

  // Operands joined by operators of one precedence, gathered in a loop into
  // one node however long the run is.
  ExpressionPtr chain(const char* symbols, ExpressionPtr (Parser::*operand)()) {
    ExpressionPtr first = (this->*operand)();
    if (!is_one_of(symbols)) return first;
    auto node = std::make_unique<Expression>();
    node->kind = Expression::Kind::chain;
    node->at = first->at;
    node->parts.push_back(std::move(first));
    while (is_one_of(symbols)) {
      const Token& op = take();
      node->operators.push_back(Operator{op.text[0], op.at});
      node->parts.push_back((this->*operand)());
    }
    return node;
  }

  ExpressionPtr unary() {
    if (!is_symbol('-')) return primary();
    auto node = std::make_unique<Expression>();
    node->kind = Expression::Kind::negate;
    node->at = take().at;
    const Nested level(*this, node->at);
    node->parts.push_back(unary());
    return node;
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
        if (same_name(token.text, "NaN") || same_name(token.text, "Inf")) {
          node->kind = Expression::Kind::number;
          node->number =
              same_name(token.text, "NaN") ? std::numeric_limits<double>::quiet_NaN() : HUGE_VAL;
          return node;
        }
        node->text = token.text;
        if (!is_symbol('(')) {
          node->kind = Expression::Kind::name;
          return node;
        }
        node->kind = Expression::Kind::call;
        take();
        const Nested level(*this, node->at);
        if (!is_symbol(')')) {
          node->parts.push_back(expression());
          while (is_symbol(',')) {
            take();
            node->parts.push_back(expression());
          }
        }
        expect_symbol(')');
        return node;
      }
      case Token::Kind::symbol:
        if (token.text[0] == '(') {
          const Nested level(*this, token.at);
          ExpressionPtr inner = expression();
          expect_symbol(')');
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

std::vector<Statement> parse_line(const std::string& line, int lineNumber) {
  return Parser(tokenize_line(line, lineNumber)).statements();
}

std::vector<Statement> parse_script(const std::string& text) {
  std::vector<Statement> all;
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    ++lineNumber;
    for (Statement& s : parse_line(text.substr(start, end - start), lineNumber))
      all.push_back(std::move(s));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return all;
}

}  // namespace xophost::cli
