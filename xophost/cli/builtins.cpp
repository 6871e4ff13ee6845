#include "builtins.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "number_format.h"
#include "script_error.h"

namespace xophost::cli {
namespace {

using Text = std::optional<std::string>;

double number(const std::vector<Argument>& a, size_t i) { return std::get<double>(a[i].value); }

// A string argument; Igor's null string is refused, as Igor refuses it.
const std::string& text(const std::vector<Argument>& a, size_t i) {
  const Text& value = std::get<Text>(a[i].value);
  if (!value) throw ScriptError(a[i].at, "this is Igor's null string: give the string a value");
  return *value;
}

// The separator of a list function: its optional argument, or ";".
std::string separator(const std::vector<Argument>& a, size_t i) {
  if (a.size() <= i) return ";";
  const std::string& given = text(a, i);
  if (given.empty()) throw ScriptError(a[i].at, "a list separator needs at least one character");
  return given;
}

// A number that must be a whole one, as an index or a count is.
long long whole(const std::vector<Argument>& a, size_t i, const char* what) {
  const double value = number(a, i);
  if (!std::isfinite(value) || value != std::floor(value))
    throw ScriptError(a[i].at,
                      std::string(what) + " must be a whole number, not " + igor_number(value));
  return static_cast<long long>(std::clamp(value, -1e18, 1e18));
}

Value numpnts(const std::vector<Argument>& a) { return static_cast<double>(a[0].wave->points()); }

Value dim_size(const std::vector<Argument>& a) {
  const long long dimension = whole(a, 1, "a dimension number");
  if (dimension < 0 || dimension > 3)
    throw ScriptError(a[1].at,
                      "a dimension number is 0 (rows), 1 (columns), 2 (layers) or "
                      "3 (chunks), not " +
                          std::to_string(dimension));
  return static_cast<double>(a[0].wave->dimensions()[static_cast<size_t>(dimension)]);
}

Value sum(const std::vector<Argument>& a) {
  if (a[0].wave->type() == TEXT_WAVE_TYPE)
    throw ScriptError(a[0].at,
                      "sum needs a numeric wave; '" + a[0].wave->name() + "' is a text wave");
  double total = 0;
  for (const double point : a[0].wave->numbers()) total += point;
  return total;
}

// Igor's str2num: the number the text begins with, after blanks, or NaN.
// In decimal (strtod would read "0x1A" in hexadecimal; Igor reads its 0),
// with a point whatever the locale, and NaN and INF as Print shows them.
Value str2num(const std::vector<Argument>& a) {
  const std::string& s = text(a, 0);
  const char* begin = s.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  const char* x = std::strpbrk(begin, "xX");
  if (x != nullptr && x < end) return std::strtod(std::string(begin, x).c_str(), nullptr);
  return end == begin ? std::nan("") : value;
}

Value num2str(const std::vector<Argument>& a) { return Text(igor_number(number(a, 0))); }

// Igor's strlen counts bytes, and gives NaN for the null string.
Value strlen_of(const std::vector<Argument>& a) {
  const Text& value = std::get<Text>(a[0].value);
  return value ? static_cast<double>(value->size()) : std::nan("");
}

// Items of a list end at each separator; a last separator ends the last item
// and starts none.
Value items_in_list(const std::vector<Argument>& a) {
  const std::string& list = text(a, 0);
  const std::string sep = separator(a, 1);
  double items = 0;
  for (size_t at = 0; at < list.size(); ++items) {
    const size_t end = list.find(sep, at);
    at = end == std::string::npos ? list.size() : end + sep.size();
  }
  return items;
}

Value string_from_list(const std::vector<Argument>& a) {
  const long long index = whole(a, 0, "an item's index");
  const std::string& list = text(a, 1);
  const std::string sep = separator(a, 2);
  size_t at = 0;
  for (long long item = 0; item < index && at < list.size(); ++item) {
    const size_t end = list.find(sep, at);
    at = end == std::string::npos ? list.size() : end + sep.size();
  }
  if (index < 0 || at >= list.size()) return Text("");
  const size_t end = list.find(sep, at);
  return Text(list.substr(at, end == std::string::npos ? std::string::npos : end - at));
}

// Igor's cmpstr: -1, 0 or 1; letters of ASCII compared without regard to
// case unless flags is 1.
Value cmpstr(const std::vector<Argument>& a) {
  const bool exactCase = a.size() > 2 && whole(a, 2, "flags") == 1;
  const std::string left = exactCase ? text(a, 0) : name_key(text(a, 0));
  const std::string right = exactCase ? text(a, 1) : name_key(text(a, 1));
  const int order = left.compare(right);
  return static_cast<double>((order > 0) - (order < 0));
}

// The names of a folder's files with an extension, sorted, as a list: the
// stand-in for Igor's IndexedFile, which needs a symbolic path. Names that
// begin with a dot are hidden files and are left out, as Igor leaves out
// invisible ones.
Value list_files(const std::vector<Argument>& a) {
  const std::string& folder = text(a, 0);
  std::string extension = text(a, 1);
  if (extension == "????") extension.clear();  // Igor's "any type"
  if (!extension.empty() && extension[0] != '.') extension.insert(0, ".");
  const std::filesystem::path path = std::filesystem::u8path(folder.empty() ? "." : folder);
  std::error_code failure;
  if (!std::filesystem::is_directory(path, failure))
    throw ScriptError(a[0].at, "ListFiles: no folder '" + folder + "'");
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator entry(path, failure), end; !failure && entry != end;
       entry.increment(failure)) {
    std::error_code ignored;
    if (!entry->is_regular_file(ignored)) continue;
    const std::string name = entry->path().filename().u8string();
    if (name[0] == '.') continue;
    if (name.size() <= extension.size() ||
        !same_name(name.substr(name.size() - extension.size()), extension))
      continue;
    names.push_back(name);
  }
  if (failure)
    throw ScriptError(a[0].at,
                      "ListFiles: cannot read the folder '" + folder + "': " + failure.message());
  std::sort(names.begin(), names.end());
  std::string list;
  for (const std::string& name : names) list += name + ";";
  return Text(list);
}

}  // namespace

const std::vector<Builtin>& builtins() {
  static const std::vector<Builtin> table = {
      {"numpnts", "w", "wave", Kind::number, "the number of points in a wave", true, numpnts},
      {"DimSize", "wn", "wave, dimNumber", Kind::number,
       "the size of a wave's dimension 0 (rows), 1 (columns), 2 (layers) or 3 (chunks)", true,
       dim_size},
      {"sum", "w", "wave", Kind::number, "the sum of a numeric wave's points", true, sum},
      {"str2num", "s", "str", Kind::number, "the number a string begins with, or NaN", true,
       str2num},
      {"num2str", "n", "num", Kind::string, "a number as text, as Print shows it", true, num2str},
      {"strlen", "s", "str", Kind::number, "the length of a string in bytes", true, strlen_of},
      {"cmpstr", "ss|n", "str1, str2, flags", Kind::number,
       "-1, 0 or 1 as str1 sorts before, with or after str2; flags 1 heeds case", true, cmpstr},
      {"ItemsInList", "s|s", "listStr, listSepStr", Kind::number,
       "the number of items in a list (separator \";\" unless given)", true, items_in_list},
      {"StringFromList", "ns|s", "index, listStr, listSepStr", Kind::string,
       "item index (from 0) of a list, or \"\" beyond its end", true, string_from_list},
      {"ListFiles", "ss", "folder, extension", Kind::string,
       "the names of a folder's files with an extension (\"\" for any), sorted, as a list; "
       "xophost's own stand-in for IndexedFile",
       false, list_files},
  };
  return table;
}

const Builtin* find_builtin(const std::string& name) {
  for (const Builtin& builtin : builtins())
    if (same_name(builtin.name, name)) return &builtin;
  return nullptr;
}

size_t fewest_arguments(const Builtin& builtin) { return std::strcspn(builtin.kinds, "|"); }

size_t most_arguments(const Builtin& builtin) {
  return std::strlen(builtin.kinds) - (std::strchr(builtin.kinds, '|') != nullptr ? 1 : 0);
}

char kind_letter(const Builtin& builtin, size_t i) {
  return i < fewest_arguments(builtin) ? builtin.kinds[i] : builtin.kinds[i + 1];
}

}  // namespace xophost::cli
