#include "interpreter.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "number_format.h"
#include "parser.h"
#include "script_error.h"
#include "wave_table.h"

namespace xophost::cli {
namespace {

const char* const kReservedWords[] = {"Variable",  "String",        "Print", "Edit",
                                      "KillWaves", "NewExperiment", "NaN",   "Inf"};

bool is_string(const Value& value) { return kind_of(value) == Kind::string; }
const char* kind_name(const Value& value) { return xophost::kind_name(kind_of(value)); }

std::string parameter_list(const FunctionInfo& function) {
  std::string text;
  for (size_t i = 0; i < function.parameters.size(); ++i)
    text += std::string(i ? ", " : "") + kind_name(function.parameters[i]);
  return text;
}

// One operator of a chain. A joined string grows in place, so a long chain
// of joins costs the length of its result.
Value apply(const Operator& op, Value left, const Value& right) {
  if (is_string(left) != is_string(right))
    throw ScriptError(op.at, std::string("'") + op.symbol + "' needs two numbers" +
                                 (op.symbol == '+' ? " or two strings" : "") + ", not a " +
                                 kind_name(left) + " and a " + kind_name(right));
  if (is_string(left)) {
    if (op.symbol != '+')
      throw ScriptError(op.at,
                        std::string("'") + op.symbol + "' needs numbers; only '+' joins strings");
    auto& a = std::get<std::optional<std::string>>(left);
    const auto& b = std::get<std::optional<std::string>>(right);
    if (!a || !b) throw ScriptError(op.at, "'+' cannot join Igor's null string");
    a->append(*b);
    return left;
  }
  const double a = std::get<double>(left), b = std::get<double>(right);
  switch (op.symbol) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    default: return a / b;
  }
}

}  // namespace

Interpreter::Interpreter(HostLink& host, Console& console, Transcript* transcript)
    : host_(host), console_(console), transcript_(transcript) {
  // The entries of a call are kept only for its transcript line.
  host_.set_history_listener([this](std::string_view entry) {
    console_.history_entry(entry);
    if (transcript_) callHistory_.emplace_back(entry);
  });
}

Interpreter::~Interpreter() { host_.set_history_listener(nullptr); }

std::vector<std::string> Interpreter::take_warnings() { return std::exchange(warnings_, {}); }

const FunctionInfo* Interpreter::find_function(const std::string& name) const {
  for (const FunctionInfo& function : host_.resources().functions)
    if (same_name(function.name, name)) return &function;
  return nullptr;
}

Interpreter::Variable* Interpreter::find_variable(const std::string& name) {
  const auto found = variables_.find(name_key(name));
  return found == variables_.end() ? nullptr : &found->second;
}

void Interpreter::execute(const Statement& statement) {
  switch (statement.kind) {
    case Statement::Kind::variable:
    case Statement::Kind::string:
      for (const Declaration& declaration : statement.declarations)
        declare(declaration, statement.kind == Statement::Kind::string);
      return;
    case Statement::Kind::assign: {
      Variable* variable = find_variable(statement.name);
      if (!variable)
        throw ScriptError(statement.at, "unknown name '" + statement.name +
                                            "' (declare it first with Variable or String)");
      Value value = evaluate(*statement.items[0]);
      if (is_string(value) != variable->isString)
        throw ScriptError(statement.items[0]->at, "'" + variable->name + "' holds a " +
                                                      (variable->isString ? "string" : "number") +
                                                      ", not a " + kind_name(value));
      variable->value = std::move(value);
      return;
    }
    case Statement::Kind::call: call(*statement.items[0]); return;
    case Statement::Kind::print: print(statement); return;
    case Statement::Kind::edit: {
      const auto& [name, at] = statement.waves[0];
      const Wave* wave = host_.find_wave(name);
      if (!wave) throw ScriptError(at, "no wave named '" + name + "'");
      show_wave(*wave);
      return;
    }
    case Statement::Kind::kill_waves: kill_waves(statement); return;
    case Statement::Kind::new_experiment: new_experiment(statement); return;
  }
}

void Interpreter::declare(const Declaration& declaration, bool isString) {
  for (const char* reserved : kReservedWords)
    if (same_name(declaration.name, reserved))
      throw ScriptError(declaration.at, "'" + declaration.name + "' is a reserved word");
  if (find_function(declaration.name))
    throw ScriptError(declaration.at,
                      "'" + declaration.name + "' is the name of an external function");
  Value value = isString ? Value(std::optional<std::string>()) : Value(0.0);
  if (declaration.value) {
    value = evaluate(*declaration.value);
    if (is_string(value) != isString)
      throw ScriptError(declaration.value->at, std::string(isString ? "a String" : "a Variable") +
                                                   " needs a " + (isString ? "string" : "number") +
                                                   ", not a " + kind_name(value));
  }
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
      if (Variable* variable = find_variable(e.text)) return variable->value;
      if (host_.find_wave(e.text))
        throw ScriptError(e.at, "'" + e.text + "' is a wave: show it on its own with Print " +
                                    e.text + " or Edit " + e.text);
      if (const FunctionInfo* function = find_function(e.text))
        throw ScriptError(e.at, "'" + function->name + "' is a function: call it as " +
                                    function->name + "(" + parameter_list(*function) + ")");
      throw ScriptError(e.at, "unknown name '" + e.text + "'");
    }
    case Expression::Kind::call: return call(e);
    case Expression::Kind::negate: {
      const Value operand = evaluate(*e.parts[0]);
      if (is_string(operand)) throw ScriptError(e.at, "'-' needs a number, not a string");
      return -std::get<double>(operand);
    }
    case Expression::Kind::chain: {
      Value result = evaluate(*e.parts[0]);
      for (size_t i = 0; i < e.operators.size(); ++i)
        result = apply(e.operators[i], std::move(result), evaluate(*e.parts[i + 1]));
      return result;
    }
  }
  throw std::logic_error("unknown expression");
}

// Igor's sum(wave): the sum of a numeric wave's points, the one built-in
// function the host knows, for scripts that read numbers into a wave.
Value Interpreter::sum_of_wave(const Expression& e) {
  if (e.parts.size() != 1 || e.parts[0]->kind != Expression::Kind::name)
    throw ScriptError(e.at, "sum takes one parameter, the name of a numeric wave");
  const Expression& named = *e.parts[0];
  const Wave* wave = host_.find_wave(named.text);
  if (!wave) throw ScriptError(named.at, "no wave named '" + named.text + "'");
  if (wave->type() == TEXT_WAVE_TYPE)
    throw ScriptError(named.at, "sum needs a numeric wave; '" + wave->name() + "' is a text wave");
  double total = 0;
  for (const double number : wave->numbers()) total += number;
  return total;
}

Value Interpreter::call(const Expression& e) {
  const FunctionInfo* function = find_function(e.text);
  if (!function && same_name(e.text, "sum")) return sum_of_wave(e);
  if (!function) {
    if (find_variable(e.text))
      throw ScriptError(e.at, "'" + e.text + "' is a variable, not a function");
    throw ScriptError(e.at, "unknown function '" + e.text + "'");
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
    Value arg = evaluate(*e.parts[i]);
    const Kind wanted = function->parameters[i];
    if (is_string(arg) != (wanted == Kind::string))
      throw ScriptError(e.parts[i]->at, function->name + ": parameter " + std::to_string(i + 1) +
                                            " must be a " + kind_name(wanted) + ", not a " +
                                            kind_name(arg));
    args.push_back(std::move(arg));
  }

  host_.take_touched_waves();
  callHistory_.clear();
  CallOutcome outcome;
  try {
    outcome = host_.call(function->name, args);
  } catch (const std::exception& failure) {
    throw ScriptError(Position{e.at.line, 0}, function->name + ": " + failure.what());
  }
  std::vector<const Wave*> waves;
  for (const std::string& name : host_.take_touched_waves())
    if (const Wave* wave = host_.find_wave(name)) waves.push_back(wave);
  if (transcript_) transcript_->call(e.at.line, function->name, args, outcome, callHistory_, waves);
  callHistory_.clear();

  if (outcome.code != 0)
    throw ScriptError(Position{e.at.line, 0}, function->name + " failed with code " +
                                                  std::to_string(outcome.code) + ": " +
                                                  host_.error_text(outcome.code));
  return outcome.result;
}

void Interpreter::print(const Statement& statement) {
  const Expression& first = *statement.items[0];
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
  if (answer != 0)
    warnings_.push_back("NewExperiment: the module answered " + std::to_string(answer) + ": " +
                        host_.error_text(static_cast<int>(answer)));
}

void Interpreter::finish(int line) {
  if (unloaded_) return;
  unloaded_ = true;
  const int64_t answer = host_.unload();
  if (transcript_) transcript_->message(line, CLEANUP, answer);
  if (answer != 0)
    warnings_.push_back("unloading: the module answered " + std::to_string(answer) + ": " +
                        host_.error_text(static_cast<int>(answer)));
}

}  // namespace xophost::cli
