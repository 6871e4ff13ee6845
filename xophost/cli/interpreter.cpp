/*
 * Runs parsed statements against a loaded module, keeping the session's variables and reaching
 * waves and external functions through the host link. Statements go through execute, which returns
 * a Flow telling the enclosing run or loop whether to go on, start the next round, leave the loop
 * or quit. Expressions go through evaluate, which recurses into chains, wave points and calls.
 * Errors in a script are thrown as ScriptError with a position, while nonzero answers to the
 * new-experiment and unload messages are gathered as warnings for the caller to take. The caller
 * ends a session with finish, since the destructor does not unload the module.
 */
#include "interpreter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "help.h"
#include "number_format.h"
#include "parser.h"
#include "script_error.h"
#include "suggestions.h"
#include "unsupported.h"
#include "wave_table.h"

namespace xophost::cli {
namespace {

// Indexed by dimension number, so the order must match that of the indices in w[i][j][k][l].
const char* const kDimensionNames[] = {"row", "column", "layer", "chunk"};

bool is_string(const Value& value) { return kind_of(value) == Kind::string; }
const char* kind_name(const Value& value) { return xophost::kind_name(kind_of(value)); }

std::string parameter_list(const FunctionInfo& function) {
  std::string text;
  for (size_t i = 0; i < function.parameters.size(); ++i)
    text += std::string(i ? ", " : "") + kind_name(function.parameters[i]);
  return text;
}

double truth_value(bool holds) { return holds ? 1.0 : 0.0; }

// One operator of a chain. A joined string grows in place, so a long chain
// of joins costs the length of its result.
Value apply(const Operator& op, Value left, const Value& right) {
  const bool joins = op.symbol == "+";
  // Mixed operands are refused first, so from here on the kind of the left one holds for both.
  if (is_string(left) != is_string(right))
    throw ScriptError(op.at, "'" + op.symbol + "' needs two numbers" +
                                 (joins ? " or two strings" : "") + ", not a " + kind_name(left) +
                                 " and a " + kind_name(right));
  if (is_string(left)) {
    if (op.symbol == "==" || op.symbol == "!=")
      throw ScriptError(op.at, "'" + op.symbol +
                                   "' compares numbers: compare strings with "
                                   "cmpstr(a, b) " +
                                   op.symbol + " 0");
    if (!joins)
      throw ScriptError(op.at, "'" + op.symbol + "' needs numbers; only '+' joins strings");
    auto& a = std::get<std::optional<std::string>>(left);
    const auto& b = std::get<std::optional<std::string>>(right);
    // A String declared without a value holds the null string, not an empty one, so it must be
    // assigned before it can be joined to anything.
    if (!a || !b) throw ScriptError(op.at, "'+' cannot join Igor's null string");
    a->append(*b);
    return left;
  }
  // Comparisons give 1 or 0, as there is no separate truth type. A NaN operand makes each of them
  // 0 except !=, which gives 1.
  const double a = std::get<double>(left), b = std::get<double>(right);
  const std::string& s = op.symbol;
  if (s == "+") return a + b;
  if (s == "-") return a - b;
  if (s == "*") return a * b;
  if (s == "/") return a / b;
  if (s == "<") return truth_value(a < b);
  if (s == ">") return truth_value(a > b);
  if (s == "<=") return truth_value(a <= b);
  if (s == ">=") return truth_value(a >= b);
  if (s == "==") return truth_value(a == b);
  // Whatever symbol was not matched above is taken as "!=", so a new operator needs its own test
  // before this line.
  return truth_value(a != b);
}

// The operator of a compound assignment: "+=" applies "+".
Operator operator_of(const Statement& assignment) {
  return Operator{assignment.assignOperator.substr(0, 1), assignment.at};
}

}  // namespace

Interpreter::Interpreter(HostLink& host, Console& console, Transcript* transcript)
    : host_(host), console_(console), transcript_(transcript) {
  // The entries of a call are kept only for its transcript line.
  host_.set_history_listener([this](std::string_view entry) {
    // The entry is shown at once, while the module's call is still running, and does not wait for
    // its result.
    console_.history_entry(entry);
    if (transcript_) callHistory_.emplace_back(entry);
  });
}

// The listener captures this object, so it has to be taken off the host, which may live on after
// the interpreter.
Interpreter::~Interpreter() { host_.set_history_listener(nullptr); }

// Hands the warnings over and leaves the list empty, so each is reported once. Those of finish can
// be had only by asking again after it.
std::vector<std::string> Interpreter::take_warnings() { return std::exchange(warnings_, {}); }

void Interpreter::set_interrupt_check(std::function<bool()> interrupted) {
  interrupted_ = std::move(interrupted);
}

const FunctionInfo* Interpreter::find_function(const std::string& name) const {
  for (const FunctionInfo& function : host_.resources().functions)
    if (same_name(function.name, name)) return &function;
  // Null lets callers go on to built-ins or to an error text. A match points into the host's
  // resources and is not owned by the caller.
  return nullptr;
}

Interpreter::Variable* Interpreter::find_variable(const std::string& name) {
  // Variables are stored under the key made from their name, while the Variable keeps the spelling
  // of its first declaration for messages.
  const auto found = variables_.find(name_key(name));
  return found == variables_.end() ? nullptr : &found->second;
}

Flow Interpreter::execute(const Statement& statement) {
  // Checked before each statement, so an interrupt takes effect between statements; a call already
  // running in the module is not cut short here.
  if (interrupted_ && interrupted_())
    throw ScriptError(Position{statement.at.line, 0}, "interrupted (Ctrl-C)");
  switch (statement.kind) {
    case Statement::Kind::variable:
    case Statement::Kind::string:
      for (const Declaration& declaration : statement.declarations)
        declare(declaration, statement.kind == Statement::Kind::string);
      break;
    case Statement::Kind::assign: assign(statement); break;
    // A call that stands as a statement takes the same path as one in an expression; its result is
    // dropped, but a failure still throws.
    case Statement::Kind::call: call(*statement.items[0]); break;
    case Statement::Kind::print: print(statement); break;
    case Statement::Kind::edit: {
      const auto& [name, at] = statement.waves[0];
      const Wave* wave = host_.find_wave(name);
      if (!wave) throw ScriptError(at, "no wave named '" + name + "'");
      show_wave(*wave);
      break;
    }
    case Statement::Kind::kill_waves: kill_waves(statement); break;
    case Statement::Kind::new_experiment: new_experiment(statement); break;
    case Statement::Kind::help: {
      if (statement.name.empty()) {
        std::string text = help_text(host_.resources());
        text.pop_back();  // Console::line ends the last line itself
        console_.line(text);
        break;
      }
      std::optional<std::string> text = help_text(host_.resources(), statement.name);
      if (!text)
        throw ScriptError(
            statement.at,
            with_suggestion("help knows no '" + statement.name + "'", statement.name,
                            help_topics(host_.resources()), "; help alone lists everything"));
      text->pop_back();
      console_.line(*text);
      break;
    }
    case Statement::Kind::quit: return Flow::quit;
    case Statement::Kind::if_block:
      for (const Branch& branch : statement.branches)
        if (!branch.condition || truth(*branch.condition)) return run(branch.body);
      break;
    case Statement::Kind::for_loop:
    case Statement::Kind::do_loop: return loop(statement);
    case Statement::Kind::break_loop: return Flow::leave_loop;
    case Statement::Kind::continue_loop: return Flow::next_round;
    // A built block holds none of the words that divide and close it.
    case Statement::Kind::elseif_line:
    case Statement::Kind::else_line:
    case Statement::Kind::endif_line:
    case Statement::Kind::endfor_line:
    case Statement::Kind::while_line: throw std::logic_error("a block word outside its block");
  }
  return Flow::next;
}

Flow Interpreter::run(const std::vector<Statement>& statements) {
  for (const Statement& statement : statements) {
    const Flow flow = execute(statement);
    // Anything but next skips the rest of the list and is passed up, which is how a quit deep
    // inside nested blocks ends them all.
    if (flow != Flow::next) return flow;
  }
  return Flow::next;
}

// A for or a do loop; continue goes on to the step of a for and to the
// condition of a do, as in Igor.
Flow Interpreter::loop(const Statement& statement) {
  const bool isFor = statement.kind == Statement::Kind::for_loop;
  // The start statement runs once, before the first test. In for (i = 0; i < 3; i += 1) the body
  // sees 0, 1 and 2, and i is 3 afterwards.
  if (isFor && statement.start) execute(*statement.start);
  while (true) {
    // The check in execute is not enough: a do loop with an empty body executes no statement, and
    // could not be interrupted without this one.
    if (interrupted_ && interrupted_())
      throw ScriptError(Position{statement.at.line, 0}, "interrupted (Ctrl-C)");
    if (isFor && statement.condition && !truth(*statement.condition)) return Flow::next;
    const Flow flow = run(statement.body);
    // A break ends this loop only, so it becomes next for the statements that follow; a quit is
    // passed on unchanged. Both next and next_round fall through to the step or the closing
    // condition.
    if (flow == Flow::leave_loop) return Flow::next;
    if (flow == Flow::quit) return flow;
    if (isFor && statement.advance) execute(*statement.advance);
    // The condition of a do is tested after the body, which therefore runs at least once.
    if (!isFor && !truth(*statement.condition)) return Flow::next;
  }
}

bool Interpreter::truth(const Expression& condition) {
  const Value value = evaluate(condition);
  if (is_string(value)) throw ScriptError(condition.at, "a condition needs a number, not a string");
  // NaN is not equal to 0 and so counts as true here; the '!' operator agrees, giving 0 for NaN.
  return std::get<double>(value) != 0;
}

void Interpreter::assign(const Statement& statement) {
  // The target is looked up before the right side is evaluated, so a misspelt name is reported
  // without first running any call on the right. The pointer stays good meanwhile, because
  // evaluating an expression declares no variables.
  Variable* variable = find_variable(statement.name);
  if (!variable) {
    std::vector<std::string> names;
    for (const auto& [key, known] : variables_) names.push_back(known.name);
    throw ScriptError(statement.at,
                      with_suggestion("unknown name '" + statement.name + "'", statement.name,
                                      names, " (declare it first with Variable or String)"));
  }
  // The right side is worked out in full first, and may read the variable's old value. For a
  // compound assignment that old value is the left operand: with x at 5, x -= 2 stores 3.
  Value value = evaluate(*statement.items[0]);
  if (is_string(value) != variable->isString)
    throw ScriptError(statement.items[0]->at, "'" + variable->name + "' holds a " +
                                                  (variable->isString ? "string" : "number") +
                                                  ", not a " + kind_name(value));
  if (statement.assignOperator != "=")
    value = apply(operator_of(statement), std::move(variable->value), value);
  variable->value = std::move(value);
}

void Interpreter::declare(const Declaration& declaration, bool isString) {
  const auto names_it = [&](const std::string& word) { return same_name(declaration.name, word); };
  const std::vector<std::string>& commands = command_words();
  if (names_it("NaN") || names_it("Inf") || std::any_of(commands.begin(), commands.end(), names_it))
    throw ScriptError(declaration.at, "'" + declaration.name + "' is a reserved word");
  // Function names are refused, but those of waves are not. If both exist, the bare name means the
  // variable, while w[i] still reaches the wave.
  if (find_function(declaration.name) || find_builtin(declaration.name))
    throw ScriptError(declaration.at, "'" + declaration.name + "' is the name of a function");
  // Without an initial value a number starts at 0 and a string at null.
  Value value = isString ? Value(std::optional<std::string>()) : Value(0.0);
  if (declaration.value) {
    // Evaluated before the name is entered: Variable x = x fails if x is new, and keeps the value
    // if x already exists as a number.
    value = evaluate(*declaration.value);
    if (is_string(value) != isString)
      throw ScriptError(declaration.value->at, std::string(isString ? "a String" : "a Variable") +
                                                   " needs a " + (isString ? "string" : "number") +
                                                   ", not a " + kind_name(value));
  }
  // Declaring a name again with the same type is allowed and sets it anew, so a plain Variable x
  // inside a loop puts x back to 0 in every round. Changing the type is an error.
  if (Variable* existing = find_variable(declaration.name)) {
    if (existing->isString != isString)
      throw ScriptError(declaration.at, "'" + existing->name + "' already exists as a " +
                                            (existing->isString ? "String" : "Variable"));
    existing->value = std::move(value);
    return;
  }
  variables_[name_key(declaration.name)] = Variable{declaration.name, isString, std::move(value)};
}

Value Interpreter::evaluate(const Expression& e) {
  switch (e.kind) {
    case Expression::Kind::number: return e.number;
    case Expression::Kind::string: return std::optional<std::string>(e.text);
    case Expression::Kind::name: {
      // Variables are tried first. The lookups after this line serve only to choose the most
      // helpful error, since a bare wave or function name has no value in an expression.
      if (Variable* variable = find_variable(e.text)) return variable->value;
      if (host_.find_wave(e.text))
        throw ScriptError(e.at, "'" + e.text + "' is a wave: take a point with " + e.text +
                                    "[i], or show it with Print " + e.text);
      if (const FunctionInfo* function = find_function(e.text))
        throw ScriptError(e.at, "'" + function->name + "' is a function: call it as " +
                                    function->name + "(" + parameter_list(*function) + ")");
      std::vector<std::string> names;
      for (const auto& [key, variable] : variables_) names.push_back(variable.name);
      throw ScriptError(e.at, with_suggestion("unknown name '" + e.text + "'", e.text, names));
    }
    case Expression::Kind::call: return call(e);
    case Expression::Kind::index: return point(e);
    case Expression::Kind::negate:
    case Expression::Kind::logical_not: {
      const bool negates = e.kind == Expression::Kind::negate;
      const Value operand = evaluate(*e.parts[0]);
      if (is_string(operand))
        throw ScriptError(e.at,
                          std::string(negates ? "'-'" : "'!'") + " needs a number, not a string");
      const double number = std::get<double>(operand);
      return negates ? -number : truth_value(number == 0);
    }
    case Expression::Kind::chain: return chain(e);
  }
  throw std::logic_error("unknown expression");
}

// A chain of && or of || stops at the first operand that settles it, as
// Igor's does; the others apply every operator from the left.
Value Interpreter::chain(const Expression& e) {
  // The first operator alone decides how the whole chain is treated, so logical operators must not
  // share a chain with others. A chain holds at least one operator and one more operand than
  // operators.
  const std::string& first = e.operators[0].symbol;
  if (first == "&&" || first == "||") {
    const bool settles = first == "||";
    for (const ExpressionPtr& part : e.parts)
      if (truth(*part) == settles) return truth_value(settles);
    return truth_value(!settles);
  }
  Value result = evaluate(*e.parts[0]);
  // Works from the left: 10 - 4 - 3 gives 6, then 3. Moving the result into apply lets a joined
  // string keep its buffer.
  for (size_t i = 0; i < e.operators.size(); ++i)
    result = apply(e.operators[i], std::move(result), evaluate(*e.parts[i + 1]));
  return result;
}

// w[i], w[i][j], ...: the point of a wave, a string for a text wave and a
// number for a numeric one. Indices left out are 0, and a dimension the wave
// does not use has the one index 0.
Value Interpreter::point(const Expression& e) {
  const Wave* wave = host_.find_wave(e.text);
  if (!wave) {
    if (find_variable(e.text))
      throw ScriptError(e.at, "'" + e.text + "' is a variable, not a wave: it has no points");
    throw ScriptError(e.at, "no wave named '" + e.text + "'");
  }
  const auto dims = wave->dimensions();
  // Starting at zero supplies the indices left out. An expression may carry at most MAX_DIMENSIONS
  // of them, the length of this array.
  IndexInt at[MAX_DIMENSIONS] = {0, 0, 0, 0};
  for (size_t d = 0; d < e.parts.size(); ++d) {
    const Value index = evaluate(*e.parts[d]);
    if (is_string(index))
      throw ScriptError(e.parts[d]->at, "an index needs a number, not a string");
    const double number = std::get<double>(index);
    // Only the higher dimensions turn a size of 0 into 1. A wave with 0 rows really is empty, so
    // even w[0] is out of range there.
    const CountInt size = d == 0 || dims[d] > 0 ? dims[d] : 1;
    // Fractions are refused, not rounded, and so are NaN and infinities.
    if (!std::isfinite(number) || number != std::floor(number))
      throw ScriptError(e.parts[d]->at, std::string("a ") + kDimensionNames[d] +
                                            " index must be a whole number, not " +
                                            igor_number(number));
    // The range is checked while the index is still a double, so the cast below gets only values
    // that fit the wave's size.
    if (number < 0 || number >= static_cast<double>(size))
      throw ScriptError(e.parts[d]->at, std::string(kDimensionNames[d]) + " " +
                                            igor_number(number) + " is beyond " + wave->name() +
                                            ", which has " + count_of(size, kDimensionNames[d]));
    at[d] = static_cast<IndexInt>(number);
  }
  if (wave->type() == TEXT_WAVE_TYPE)
    return std::optional<std::string>(wave->cell(at[0], at[1], at[2], at[3]));
  // An unused dimension has size 0 and must count as 1, or it would wipe out the indices
  // multiplied by it.
  const auto extent = [&](int d) { return std::max<CountInt>(dims[d], 1); };
  // Rows vary fastest, then columns, layers and chunks. In a wave of 3 rows and 4 columns, w[1][2]
  // is element 1 + 3 * 2 = 7.
  return wave->numbers()[at[0] + extent(0) * (at[1] + extent(1) * (at[2] + extent(2) * at[3]))];
}

[[noreturn]] void Interpreter::unknown_function(const Expression& e) const {
  // The causes are tried from the most specific down: a word with its own explanation, then a
  // variable used as a function, and last a guess at the spelling. Every path throws, which call
  // relies on when it uses its function pointer afterwards.
  if (const std::optional<std::string> what = missing_word(e.text)) throw ScriptError(e.at, *what);
  if (variables_.count(name_key(e.text)))
    throw ScriptError(e.at, "'" + e.text + "' is a variable, not a function");
  std::vector<std::string> names;
  for (const FunctionInfo& function : host_.resources().functions) names.push_back(function.name);
  for (const Builtin& builtin : builtins()) names.emplace_back(builtin.name);
  throw ScriptError(e.at, with_suggestion("unknown function '" + e.text + "'", e.text, names,
                                          "; help lists the functions"));
}

Value Interpreter::call_builtin(const Builtin& builtin, const Expression& e) {
  const size_t fewest = fewest_arguments(builtin), most = most_arguments(builtin);
  // Where some parameters are optional the message gives a range, such as "1 to 2 parameters";
  // otherwise it gives the one count.
  if (e.parts.size() < fewest || e.parts.size() > most)
    throw ScriptError(
        e.at, std::string(builtin.name) + " takes " +
                  (fewest == most ? count_of(most, "parameter")
                                  : std::to_string(fewest) + " to " + count_of(most, "parameter")) +
                  " (" + builtin.parameters + "), not " + std::to_string(e.parts.size()));
  std::vector<Argument> arguments;
  for (size_t i = 0; i < e.parts.size(); ++i) {
    const Expression& part = *e.parts[i];
    Argument argument{part.at, 0.0, nullptr};
    const char kind = kind_letter(builtin, i);
    if (kind == 'w') {
      // A wave parameter is not evaluated, since evaluating a bare wave name is an error. It must
      // be a plain name, and it means the wave even if a variable has the same name.
      if (part.kind != Expression::Kind::name)
        throw ScriptError(part.at, std::string(builtin.name) + ": parameter " +
                                       std::to_string(i + 1) + " is the name of a wave");
      argument.wave = host_.find_wave(part.text);
      if (!argument.wave) throw ScriptError(part.at, "no wave named '" + part.text + "'");
    } else {
      argument.value = evaluate(part);
      if (is_string(argument.value) != (kind == 's'))
        throw ScriptError(part.at, std::string(builtin.name) + ": parameter " +
                                       std::to_string(i + 1) + " must be a " +
                                       (kind == 's' ? "string" : "number") + ", not a " +
                                       kind_name(argument.value));
    }
    arguments.push_back(std::move(argument));
  }
  // Optional arguments left out are not filled in, so a built-in has to look at the length of the
  // list. These calls leave no transcript line.
  return builtin.run(arguments);
}

Value Interpreter::call(const Expression& e) {
  // The module's functions come first, so one that shares its name with a built-in replaces it.
  const FunctionInfo* function = find_function(e.text);
  if (!function) {
    if (const Builtin* builtin = find_builtin(e.text)) return call_builtin(*builtin, e);
    unknown_function(e);
  }
  if (e.parts.size() != function->parameters.size())
    throw ScriptError(e.at, function->name + " takes " +
                                (function->parameters.empty()
                                     ? std::string("no parameters")
                                     : count_of(function->parameters.size(), "parameter") + " (" +
                                           parameter_list(*function) + ")") +
                                ", not " + std::to_string(e.parts.size()));
  std::vector<Value> args;
  for (size_t i = 0; i < e.parts.size(); ++i) {
    // Arguments are evaluated from left to right, and each is checked before the next is
    // evaluated, so a wrong first argument stops the calls in later ones.
    Value arg = evaluate(*e.parts[i]);
    const Kind wanted = function->parameters[i];
    if (is_string(arg) != (wanted == Kind::string))
      throw ScriptError(e.parts[i]->at, function->name + ": parameter " + std::to_string(i + 1) +
                                            " must be a " + kind_name(wanted) + ", not a " +
                                            kind_name(arg));
    args.push_back(std::move(arg));
  }

  // Drops what was touched before this call, so the list taken afterwards is this call's own. This
  // and the clearing of the history must follow the arguments: in f(g()), g runs through here
  // first and would otherwise leave its traces in f's record.
  host_.take_touched_waves();
  callHistory_.clear();
  CallOutcome outcome;
  try {
    outcome = host_.call(function->name, args);
  } catch (const std::exception& failure) {
    // An exception from the host becomes a script error at the line of the call. It leaves before
    // the transcript is written, so such a call is not recorded.
    throw ScriptError(Position{e.at.line, 0}, function->name + ": " + failure.what());
  }
  std::vector<const Wave*> waves;
  // A touched wave may be gone by the end of the call; names that no longer lead to a wave are
  // skipped.
  for (const std::string& name : host_.take_touched_waves())
    if (const Wave* wave = host_.find_wave(name)) waves.push_back(wave);
  // Written before the code is examined, so that calls which fail are recorded too.
  if (transcript_) transcript_->call(e.at.line, function->name, args, outcome, callHistory_, waves);
  callHistory_.clear();

  // Any code but 0 stops the script, and the result that came with it is not used.
  if (outcome.code != 0)
    throw ScriptError(Position{e.at.line, 0}, function->name + " failed with code " +
                                                  std::to_string(outcome.code) + ": " +
                                                  host_.error_text(outcome.code));
  return outcome.result;
}

void Interpreter::print(const Statement& statement) {
  const Expression& first = *statement.items[0];
  // Only a single bare name can show a table, and a variable of that name wins. In a longer list a
  // wave's name goes to evaluate, which refuses it.
  if (statement.items.size() == 1 && first.kind == Expression::Kind::name &&
      !find_variable(first.text)) {
    if (const Wave* wave = host_.find_wave(first.text)) {
      show_wave(*wave);
      return;
    }
  }
  std::string text;
  for (size_t i = 0; i < statement.items.size(); ++i) {
    const Value value = evaluate(*statement.items[i]);
    if (i) text += ' ';
    // Items are separated by one space, so Print "a", "b" shows a b. A null string adds nothing,
    // but its separating space remains.
    if (const double* number = std::get_if<double>(&value))
      text += igor_number(*number);
    else
      text += std::get<std::optional<std::string>>(value).value_or("");
  }
  console_.line(text);
}

void Interpreter::show_wave(const Wave& wave) {
  std::string table = wave_table(wave);
  table.pop_back();  // Console::line ends the last line itself
  console_.line(table);
}

void Interpreter::kill_waves(const Statement& statement) {
  for (const auto& [name, at] : statement.waves)
    if (!host_.kill_wave(name) && !statement.quiet)
      throw ScriptError(at, "no wave named '" + name + "'");
}

void Interpreter::new_experiment(const Statement& statement) {
  callHistory_.clear();
  const int64_t answer = host_.new_experiment();
  if (transcript_) transcript_->message(statement.at.line, NEW, answer);
  // A nonzero answer does not stop the script; it only adds a warning, and the transcript already
  // has the answer. The variables are left as they were.
  if (answer != 0)
    warnings_.push_back("NewExperiment: the module answered " + std::to_string(answer) + ": " +
                        host_.error_text(static_cast<int>(answer)));
}

void Interpreter::finish(int line) {
  if (unloaded_) return;
  // Set before the module is told, so that it gets the message at most once, even if unloading
  // throws and finish is called again.
  unloaded_ = true;
  const int64_t answer = host_.unload();
  if (transcript_) transcript_->message(line, CLEANUP, answer);
  if (answer != 0)
    warnings_.push_back("unloading: the module answered " + std::to_string(answer) + ": " +
                        host_.error_text(static_cast<int>(answer)));
}

}  // namespace xophost::cli
