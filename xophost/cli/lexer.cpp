/*
 * Cuts one line into tokens in a single forward pass. run skips blanks, and next chooses by the
 * character at pos_ which scanning method takes over; each of these starts at pos_ and leaves it
 * just past its token. The list closes with an end token, so the parser has something to look at
 * even for an empty line. A ScriptError abandons the whole line.
 */
#include "lexer.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "script_error.h"
#include "unsupported.h"
#include "utf8.h"

namespace xophost::cli {
namespace {

// The cast matters: the ctype functions are undefined for a negative char, which a byte above 0x7F
// can be.
bool is_name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool is_name_part(char c) {
  return is_name_start(c) || std::isdigit(static_cast<unsigned char>(c));
}
bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The character at `i` as a message shows it: a whole UTF-8 character, or
// \xNN for a byte that starts none and for a control byte.
std::string readable_character(const std::string& line, size_t i) {
  const unsigned char c = static_cast<unsigned char>(line[i]);
  const size_t length = utf8_sequence_length(line, i);
  if (length > 1 || (length == 1 && c >= 0x20 && c != 0x7F)) return line.substr(i, length);
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x%02x", c);
  return escape;
}

// Keeps a reference to the line, not a copy, so the string must outlive the Lexer.
class Lexer {
 public:
  Lexer(const std::string& line, int lineNumber) : line_(line), lineNumber_(lineNumber) {}

  std::vector<Token> run() {
    std::vector<Token> tokens;
    while (true) {
      while (pos_ < line_.size() &&
             (line_[pos_] == ' ' || line_[pos_] == '\t' || line_[pos_] == '\r'))
        ++pos_;
      // Tested only between tokens, so the slashes in "a//b" stay part of the string.
      if (pos_ >= line_.size() || line_.compare(pos_, 2, "//") == 0) break;
      tokens.push_back(next());
    }
    tokens.push_back(Token{Token::Kind::end, here(), "", 0});
    return tokens;
  }

 private:
  // Columns start at 1 and count bytes, not characters.
  Position here() const { return Position{lineNumber_, static_cast<int>(pos_) + 1}; }

  Token next() {
    const char c = line_[pos_];
    // A sign is never part of a number: -1 gives a symbol and a number, joined later by the
    // parser. A dot needs a digit after it, as in .5.
    if (is_digit(c) || (c == '.' && pos_ + 1 < line_.size() && is_digit(line_[pos_ + 1])))
      return number();
    if (is_name_start(c)) return name();
    if (c == '"') return string();
    const char next = pos_ + 1 < line_.size() ? line_[pos_ + 1] : '\0';
    // Pairs go before single characters, or <= would come out as < and =. A lone & or | matches
    // neither list and ends in an error below.
    for (const char* pair : {"<=", ">=", "==", "!=", "&&", "||", "+=", "-=", "*=", "/="})
      if (c == pair[0] && next == pair[1]) return symbol(2);
    static const std::string symbols = "()=,+-*/;[]<>!";
    if (symbols.find(c) != std::string::npos) return symbol(1);
    if (const std::optional<std::string> what = missing_character(c, next))
      throw ScriptError(here(), *what);
    throw ScriptError(here(), "unexpected character '" + readable_character(line_, pos_) + "'");
  }

  Token symbol(size_t length) {
    Token token{Token::Kind::symbol, here(), line_.substr(pos_, length), 0};
    pos_ += length;
    return token;
  }

  Token number() {
    const Position at = here();
    const size_t start = pos_;
    while (pos_ < line_.size() && is_digit(line_[pos_])) ++pos_;
    if (pos_ < line_.size() && line_[pos_] == '.') {
      ++pos_;
      while (pos_ < line_.size() && is_digit(line_[pos_])) ++pos_;
    }
    if (pos_ < line_.size() && (line_[pos_] == 'e' || line_[pos_] == 'E')) {
      // Looks ahead without moving pos_, so the error for 2e or 2e+ points at the e.
      size_t exponent = pos_ + 1;
      if (exponent < line_.size() && (line_[exponent] == '+' || line_[exponent] == '-')) ++exponent;
      if (exponent >= line_.size() || !is_digit(line_[exponent]))
        throw ScriptError(Position{lineNumber_, static_cast<int>(pos_) + 1},
                          "malformed exponent in a number");
      pos_ = exponent;
      while (pos_ < line_.size() && is_digit(line_[pos_])) ++pos_;
    }
    // Refuses 3abc instead of splitting it into a number and a name. A second dot is not caught
    // here: 1.2.3 becomes the numbers 1.2 and .3, which the parser then rejects.
    if (pos_ < line_.size() && is_name_part(line_[pos_]))
      throw ScriptError(
          here(), "unexpected character '" + readable_character(line_, pos_) + "' after a number");
    const std::string text = line_.substr(start, pos_ - start);
    return Token{Token::Kind::number, at, text, std::strtod(text.c_str(), nullptr)};
  }

  Token name() {
    const Position at = here();
    const size_t start = pos_;
    while (pos_ < line_.size() && is_name_part(line_[pos_])) ++pos_;
    return Token{Token::Kind::name, at, line_.substr(start, pos_ - start), 0};
  }

  // Igor's escapes: \t \r \n \' \" \\ and \ddd (up to three octal digits, one byte).
  Token string() {
    // Remembers the opening quote, so an unclosed string is reported where it starts and not at
    // the end of the line.
    const Position at = here();
    ++pos_;
    std::string bytes;
    while (true) {
      if (pos_ >= line_.size()) throw ScriptError(at, "string without its closing quote");
      const char c = line_[pos_];
      if (c == '"') {
        ++pos_;
        break;
      }
      if (c != '\\') {
        bytes += c;
        ++pos_;
        continue;
      }
      const Position escapeAt = here();
      if (++pos_ >= line_.size()) throw ScriptError(at, "string without its closing quote");
      const size_t escaped = pos_;
      const char e = line_[pos_++];
      switch (e) {
        case 't': bytes += '\t'; break;
        case 'r': bytes += '\r'; break;
        case 'n': bytes += '\n'; break;
        case '\'': bytes += '\''; break;
        case '"': bytes += '"'; break;
        case '\\': bytes += '\\'; break;
        default:
          // \101 gives (1 * 8 + 0) * 8 + 1 = 65, the letter A. In \18 the 8 is no octal digit and
          // stays an ordinary character. Three digits can reach 511, hence the check: \400 is 256
          // and is refused.
          if (e >= '0' && e <= '7') {
            int value = e - '0';
            for (int digits = 1;
                 digits < 3 && pos_ < line_.size() && line_[pos_] >= '0' && line_[pos_] <= '7';
                 ++digits)
              value = value * 8 + (line_[pos_++] - '0');
            if (value > 255) throw ScriptError(escapeAt, "octal escape beyond \\377");
            bytes += static_cast<char>(value);
          } else {
            throw ScriptError(escapeAt, "unknown escape \\" + readable_character(line_, escaped) +
                                            " (write \\\\ for a backslash)");
          }
      }
    }
    return Token{Token::Kind::string, at, bytes, 0};
  }

  const std::string& line_;
  const int lineNumber_;
  size_t pos_ = 0;
};

}  // namespace

std::vector<Token> tokenize_line(const std::string& line, int lineNumber) {
  return Lexer(line, lineNumber).run();
}

}  // namespace xophost::cli
