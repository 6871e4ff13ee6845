// How the outcome of one call reads: its line for an unknown file ID, the
// result it answers, whether it ended in failure (which decides whether its
// libxml2 reports are kept for XMLlastErrors) and which code the host sees.
// Each function's row in the function table names its rules; the table's edge
// (external<>) applies them, so the functions return their outcome's code and
// write only a result of their own.
#pragma once

#include <type_traits>

namespace vardex {

// Some functions report certain failures through their result alone: the code
// is withheld from the host (returned as 0) so an Igor procedure goes on.
enum class Withheld {
  xpath_failures,  // 10003, 10004, 10005, 10007 and 10010
  fileid_only,     // 10010
  nothing,
};

// What, besides a non-zero code (withheld from the host or not), says that a
// call failed.
enum class FailsWhen {
  code_alone,
  negative_result,  // XMLopenFile: -1 (not parseable) and -2 (not readable) come with code 0
  result_not_one,   // XMLschemaValidate: 1 is a valid document, 0 anything else
  code_or_reasons,  // XMLnumWaveFmXPath: a call that gave reasons (tokens that are no numbers)
  never,            // XMLlastErrors: reading the kept reports is no call they could describe
};

// What a call that returns 0 answers in a number result.
enum class Answer {
  zero,  // 0: the result says only that the call succeeded
  own,   // what the function wrote (a file ID, a count, a verdict)
};

// The rules of one function's row in the function table.
struct CallRules {
  // The history line for a file ID no open document has, printed when the
  // function answers FILEID_NOT_VALID; null for a function that has no such
  // line.
  const char* unknownFileLine;
  Answer answer;
  // A number result holds it from the start of the call until the function
  // answers, and after any code. A string result starts as no Handle instead,
  // and keeps any Handle the function handed over, which the host then owns.
  double failureResult;
  FailsWhen failsWhen;
  Withheld withheld;
};

// Whether a call that returned `code` with the number `result`, and gave
// reasons or not, ended in failure under `rule`. A function with a string
// result passes 0.
bool ends_in_failure(FailsWhen rule, int code, double result, bool gaveReasons);

// A call's result as a number, for the failure rule; a string result has none.
template <typename Result>
double number_of(Result result) {
  if constexpr (std::is_same_v<Result, double>) {
    return result;
  } else {
    return 0;
  }
}

// Sets a call's result to what it says before the function answers.
template <typename Result>
void answer_failure(Result& result, const CallRules& rules) {
  if constexpr (std::is_same_v<Result, double>) {
    result = rules.failureResult;
  } else {
    result = nullptr;
  }
}

// Sets a call's result to what it says once the function returned `code`.
template <typename Result>
void answer_outcome(Result& result, const CallRules& rules, int code) {
  if constexpr (std::is_same_v<Result, double>) {
    if (code != 0) {
      result = rules.failureResult;
    } else if (rules.answer == Answer::zero) {
      result = 0;
    }
  }
}

// The code the host sees for an outcome `code` of a function of class `withheld`.
int code_for_host(int code, Withheld withheld);

}  // namespace vardex
