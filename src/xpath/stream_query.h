// The shell of the streaming queries: the arguments checked, the expression
// checked as XPath and as a streaming pattern, the file read as a stream,
// and the selection handed to the function's waves batch by batch.
#pragma once

#include "host/parameter_blocks.h"
#include "host/streamed_rows.h"
#include "xpath/stream_selection.h"

namespace vardex {

// Runs the query of `p` for `function` (its name as its lines begin);
// `treeFunction` is the function that takes an expression the stream cannot.
// `paths` receives the selected nodes' paths (null: none wanted), `sink` their
// tokens. A document that turns out malformed leaves the waves already made
// (past the first batch) with no points. On success the result is the sink's.
// Returns the call's code: NULL_STRING_ARG for a null argument, the code of
// an expression that XPath refuses (its failure line printed) or
// XPATH_COMPILE_FAILED for one that does not stream (a line naming the part),
// a host code, or 0.
int run_stream_query(XMLstreamWaveStruct* p, const char* function, const char* treeFunction,
                     StreamedRows* paths, TokenSink& sink);

}  // namespace vardex
