#include "parser.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "lexer.h"
#include "script_error.h"

namespace xophost::cli {

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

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
  [[noreturn]] void fail(const Token& token, const std::string& message) const {
    throw ScriptError(token.at, message);
  }
  void expect_symbol(char c) {
    if (!is_symbol(c))
      fail(peek(), std::string("expected '") + c + "', found " + describe(peek()));
    take();
  }
  const Token& expect_name(const std::string& what) {
    if (peek().kind != Token::Kind::name) fail(peek(), "expected " + what + ", found " + describe(peek()));
    return take();
  }

  Statement statement() {
    const Token& first = peek();
    if (first.kind != Token::Kind::name)
      fail(first, "expected a command, a declaration, an assignment or a call, found " +
                      describe(first));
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
      fail(first, "'" + word + "' is not a command; expected a declaration, an assignment "
                  "(name = value) or a call (name(...))");
    }
    return s;
  }

  ExpressionPtr expression() {
    ExpressionPtr left = term();
    while (is_symbol('+') || is_symbol('-')) left = binary(std::move(left), &Parser::term);
    return left;
  }

  ExpressionPtr term() {
    ExpressionPtr left = unary();
    while (is_symbol('*') || is_symbol('/')) left = binary(std::move(left), &Parser::unary);
    return left;
  }

  ExpressionPtr binary(ExpressionPtr left, ExpressionPtr (Parser::*operand)()) {
    const Token& op = take();
    auto node = std::make_unique<Expression>();
    node->kind = Expression::Kind::binary;
    node->at = op.at;
    node->op = op.text[0];
    node->parts.push_back(std::move(left));
    node->parts.push_back((this->*operand)());
    return node;
  }

  ExpressionPtr unary() {
    if (!is_symbol('-')) return primary();
    auto node = std::make_unique<Expression>();
    node->kind = Expression::Kind::negate;
    node->at = take().at;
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
      case Token::Kind::name:
        if (same_name(token.text, "NaN") || same_name(token.text, "Inf")) {
          node->kind = Expression::Kind::number;
          node->number = same_name(token.text, "NaN") ? std::numeric_limits<double>::quiet_NaN()
                                                      : HUGE_VAL;
          return node;
        }
        node->text = token.text;
        if (!is_symbol('(')) {
          node->kind = Expression::Kind::name;
          return node;
        }
        node->kind = Expression::Kind::call;
        take();
        if (!is_symbol(')')) {
          node->parts.push_back(expression());
          while (is_symbol(',')) {
            take();
            node->parts.push_back(expression());
          }
        }
        expect_symbol(')');
        return node;
      case Token::Kind::symbol:
        if (token.text[0] == '(') {
          ExpressionPtr inner = expression();
          expect_symbol(')');
          return inner;
        }
        break;
      case Token::Kind::end:
        break;
    }
    fail(token, "expected a value, found " + describe(token));
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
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
