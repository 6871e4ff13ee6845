// Some functions report certain failures through their result alone: the code
// is withheld from the host (returned as 0) so an Igor procedure goes on. Each
// function's row in the function table names its class; the table's edge
// (external<>) applies it, so the functions return their outcome's code.
#pragma once

namespace vardex {

enum class Withheld {
  xpath_failures,  // 10003, 10004, 10005, 10007 and 10010
  fileid_only,     // 10010
  nothing,
};

// The code the host sees for an outcome `code` of a function of class `withheld`.
int code_for_host(int code, Withheld withheld);

}  // namespace vardex
