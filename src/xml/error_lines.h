// What a call that failed for reasons libxml2 gave prints after its own line:
// the reasons, one history line each, at most ten, then a count of the rest.
#pragma once

#include <string>
#include <vector>

#include "xml/error_collector.h"

namespace vardex {

// FILE:LINE:COLUMN: MESSAGE on one line, without a line end; a part libxml2
// does not give is left out with its colon (a column alone is never shown).
std::string error_line(const ReportedError& error);

// The reasons among `errors` are its errors and fatal errors; where it holds
// none, its warnings, which then are what made the call fail. The first ten
// are printed, each as one line, then "... and N more" when there are more.
void print_reasons(const std::vector<ReportedError>& errors);

}  // namespace vardex
