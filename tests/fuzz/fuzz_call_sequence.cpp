// Fuzz target that drives the loaded module through the stand-in host, the
// way Igor would: random sequences of every function (and of new
// experiments) on small documents, with expressions, namespace texts, names,
// contents, node kinds and file IDs drawn from the input, and now and then a
// host operation made to fail during the next call.
//
// After every call: no argument Handle is left, the code is one the module or
// the host can give, and every open document still serialises (XMLdocDump)
// to text that libxml2 parses again, and that reads back as the document in
// memory: the same elements and attributes with the same namespaces, the
// same comment and processing-instruction text, and id() finding the same
// elements. XMLlastErrors answers the rows of the wave it makes, each with a
// level libxml2 knows. XMLnumWaveFmXPath answers the points of W_xmlnumbers,
// and W_xmlnumbernodes starts each node at or after the one before, up to
// that count.
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "call_sequence_fixtures.h"
#include "fuzz_input.h"
#include "support/failing_host_operations.h"
#include "support/reference_node_path.h"
#include "xml/xml_names.h"
#include "xml/xml_ptr.h"
#include "xophost/host.h"
#include "xpath/namespace_text.h"

using namespace vardex;

namespace {

using xophost::Value;

// What each parameter of a function stands for, in Igor's order.
enum class Role {
  file_id,
  xpath,
  namespaces,
  options,
  delimiter,
  content,
  attribute,
  node_name,
  node_type,
  to_save,
  file_name,
  schema_name,
  root_name,
  namespace_uri,
  prefix,
  xml_text,
  locations,
};

struct Function {
  const char* name;
  std::vector<Role> roles;
};

const std::vector<Function> kFunctions = {
    {"XMLelemlist", {Role::file_id}},
    {"XMLstrFmXPath", {Role::file_id, Role::xpath, Role::namespaces, Role::options}},
    {"XMLWaveFmXPath", {Role::file_id, Role::xpath, Role::namespaces, Role::delimiter}},
    {"XMLsetNodeStr", {Role::file_id, Role::xpath, Role::namespaces, Role::content}},
    {"XMLlistAttr", {Role::file_id, Role::xpath, Role::namespaces}},
    {"XMLsetAttr", {Role::file_id, Role::xpath, Role::namespaces, Role::attribute, Role::content}},
    {"XMLopenFile", {Role::file_name}},
    {"XMLcloseFile", {Role::file_id, Role::to_save}},
    {"XMLSAVEFILE", {Role::file_id}},
    {"XMLcreateFile", {Role::file_name, Role::root_name, Role::namespace_uri, Role::prefix}},
    {"XMLaddNode",
     {Role::file_id, Role::xpath, Role::namespaces, Role::node_name, Role::content,
      Role::node_type}},
    {"XMLdelNode", {Role::file_id, Role::xpath, Role::namespaces}},
    {"XMLlistXPath", {Role::file_id, Role::xpath, Role::namespaces}},
    {"XMLdocDump", {Role::file_id}},
    {"XMLschemaValidate", {Role::file_id, Role::schema_name}},
    {"XMLlastErrors", {}},
    {"XMLnumFmXPath", {Role::file_id, Role::xpath, Role::namespaces}},
    {"XMLstrValFmXPath", {Role::file_id, Role::xpath, Role::namespaces}},
    {"XMLnumWaveFmXPath", {Role::file_id, Role::xpath, Role::namespaces, Role::delimiter}},
    {"XMLopenStr", {Role::xml_text}},
    {"XMLdocStr", {Role::file_id}},
    {"XMLsaveCopy", {Role::file_id, Role::file_name}},
    {"XMLnamespaces", {Role::file_id}},
    {"XMLschemaValidateWith", {Role::file_id, Role::schema_name, Role::locations}},
    {"XMLstreamWaveFmXPath", {Role::file_name, Role::xpath, Role::namespaces, Role::delimiter}},
    {"XMLstreamNumWave", {Role::file_name, Role::xpath, Role::namespaces, Role::delimiter}},
    {"XMLstreamElemlist", {Role::file_name}},
};
constexpr size_t kNumWave = 18;       // XMLnumWaveFmXPath's place above
constexpr size_t kOpenStr = 19;       // XMLopenStr's
constexpr size_t kSaveCopy = 21;      // XMLsaveCopy's
constexpr size_t kNamespaces = 22;    // XMLnamespaces'
constexpr size_t kValidateWith = 23;  // XMLschemaValidateWith's

// Host codes a call may give without any fault: null strings, over-long
// texts and paths, files that cannot be opened or closed, a missing schema.
const std::set<int> kHostCodes = {USING_NULL_STRVAR, STR_TOO_LONG,     PATH_TOO_LONG,
                                  FILE_OPEN_ERROR,   FILE_CLOSE_ERROR, FILE_NOT_FOUND};

void quiet(void*, const char*, ...) {}

class Sequencer {
 public:
  Sequencer() : module_(xophost::Module::load(VARDEX_MODULE_PATH)) {
    xmlSetGenericErrorFunc(nullptr, quiet);
    for (const auto& [code, text] : module_->resources().errors) moduleCodes_.insert(code);
    for (const Function& function : kFunctions) {
      const xophost::FunctionInfo* info = module_->resources().find(function.name);
      if (info == nullptr || info->parameters.size() != function.roles.size())
        fuzz::broken(std::string("the module's table does not match ") + function.name);
    }
  }

  void run(fuzz::Input& input) {
    module_->new_experiment();
    xophost::reset();
    workspace_.lay_out();
    fileIDs_.clear();
    for (const std::string& path : workspace_.documents()) call_and_check(6, {path});
    for (int step = 0; step < 64 && !input.empty(); ++step) {
      const size_t what = input.below(kFunctions.size() + 2);
      if (what == kFunctions.size()) {
        const size_t before = xophost::live_handle_count();
        module_->new_experiment();
        xophost::clear_faults();
        armedCodes_.clear();
        check_handles(before, "a new experiment");
      } else if (what == kFunctions.size() + 1) {
        const auto& [operation, code] = input.pick(vardex_test::kFailingHostOperations);
        const int nth = 1 + static_cast<int>(input.below(8));
        xophost::fail_call(operation, nth, code);
        armedCodes_.insert(code);
        trace(("fault: " + operation + " call " + std::to_string(nth)).c_str(), {});
      } else if (module_->function_address(static_cast<int>(what)) != nullptr) {
        call_and_check(what, arguments_for(kFunctions[what], input));
      }
    }
    module_->new_experiment();
  }

 private:
  double file_id(fuzz::Input& input) {
    if (!fileIDs_.empty() && input.below(4) != 0) {
      const std::vector<double> ids(fileIDs_.begin(), fileIDs_.end());
      return input.pick(ids) + (input.flag() ? 0.0 : 0.4);
    }
    static const std::vector<double> odd = {-1,
                                            -0.6,
                                            0,
                                            2.5,
                                            3,
                                            1e300,
                                            -1e300,
                                            std::numeric_limits<double>::quiet_NaN(),
                                            std::numeric_limits<double>::infinity()};
    return input.flag() ? input.pick(odd) : static_cast<double>(input.below(40));
  }

  // A text from the pool, a few random bytes, or the two joined.
  std::optional<std::string> text(const std::vector<std::string>& pool, fuzz::Input& input) {
    switch (input.below(16)) {
      case 0: return std::nullopt;  // Igor's null string
      case 1: return input.bytes(24);
      case 2: return input.pick(pool) + input.bytes(8);
      default: return input.pick(pool);
    }
  }

  std::vector<Value> arguments_for(const Function& function, fuzz::Input& input) {
    std::vector<Value> args;
    for (const Role role : function.roles) {
      switch (role) {
        case Role::file_id: args.emplace_back(file_id(input)); break;
        case Role::node_type: args.emplace_back(input.pick(fuzz::kNodeTypes)); break;
        case Role::to_save: args.emplace_back(input.pick(fuzz::kSaveFlags)); break;
        case Role::xpath: args.emplace_back(text(fuzz::kExpressions, input)); break;
        case Role::namespaces: args.emplace_back(text(fuzz::kNamespaceTexts, input)); break;
        case Role::delimiter: args.emplace_back(text(fuzz::kDelimiters, input)); break;
        case Role::options:
        case Role::content:
        case Role::namespace_uri: args.emplace_back(text(fuzz::kContents, input)); break;
        case Role::attribute:
        case Role::node_name:
        case Role::root_name:
        case Role::prefix: args.emplace_back(text(fuzz::kNames, input)); break;
        case Role::xml_text: args.emplace_back(text(fuzz::kXmlTexts, input)); break;
        case Role::locations: args.emplace_back(text(fuzz::kSchemaLocations, input)); break;
        case Role::file_name:
          // Never a random path: every file a call may write lies in the workspace.
          if (input.below(16) == 0) {
            args.emplace_back(std::optional<std::string>());
          } else {
            args.emplace_back(std::optional<std::string>(input.pick(workspace_.file_names())));
          }
          break;
        case Role::schema_name:
          args.emplace_back(std::optional<std::string>(input.pick(workspace_.schema_names())));
          break;
      }
    }
    return args;
  }

  void check_handles(size_t before, const char* what) {
    if (xophost::live_handle_count() != before)
      fuzz::broken(std::string(what) + " left a Handle behind");
  }

  // With VARDEX_FUZZ_TRACE set, each call is printed, to read a failing input.
  static void trace(const char* name, const std::vector<Value>& args) {
    static const bool tracing = std::getenv("VARDEX_FUZZ_TRACE") != nullptr;
    if (!tracing) return;
    std::string line = name;
    for (const Value& arg : args) {
      if (const double* number = std::get_if<double>(&arg)) {
        line += " " + std::to_string(*number);
      } else if (const auto& text = std::get<std::optional<std::string>>(arg)) {
        line += " \"" + text->substr(0, 80) + "\"";
      } else {
        line += " null";
      }
    }
    std::fprintf(stderr, "%s\n", line.c_str());
  }

  void call_and_check(size_t index, const std::vector<Value>& args) {
    const Function& function = kFunctions[index];
    trace(function.name, args);
    const size_t before = xophost::live_handle_count();
    const xophost::CallOutcome outcome = module_->call(function.name, args);
    const std::set<int> armed = std::move(armedCodes_);
    armedCodes_.clear();
    xophost::clear_faults();
    check_handles(before, function.name);

    const int code = outcome.code;
    const bool takesPath =
        index == 6 || index == 9 || index == 14 || index == kSaveCopy || index == kValidateWith;
    const bool allowed = code == 0 || armed.count(code) || moduleCodes_.count(code) ||
                         kHostCodes.count(code) || (takesPath && code == NOMEM);
    if (!allowed) fuzz::broken(std::string(function.name) + " gave code " + std::to_string(code));

    // A new document's file ID joins the candidates.
    if ((index == 6 || index == 9 || index == kOpenStr) && code == 0) {
      const double id = std::get<double>(outcome.result);
      if (id >= 0) fileIDs_.insert(id);
    }
    if (index == 15 && code == 0) check_errors_wave(std::get<double>(outcome.result));
    if (index == kNumWave && code == 0) check_number_waves(std::get<double>(outcome.result));
    if (index == kNamespaces && code == 0)
      check_namespace_text(std::get<std::optional<std::string>>(outcome.result).value_or(""));
    check_documents();
  }

  // What XMLnamespaces gives is a namespace text that binds each name once,
  // every name one an XPath expression can write.
  static void check_namespace_text(const std::string& text) {
    const vardex::NamespaceText read = vardex::read_namespace_text(text);
    std::set<std::string_view> names;
    for (const vardex::NamespaceBinding& binding : read.bindings)
      if (!vardex::is_ncname(std::string(binding.prefix)) || !names.insert(binding.prefix).second)
        fuzz::broken("XMLnamespaces bound a name twice, or one no expression can write");
    if (!read.valid) fuzz::broken("XMLnamespaces gave no namespace text");
  }

  void check_errors_wave(double rows) {
    const xophost::Wave* wave = xophost::find_wave("W_xmlerrors");
    if (wave == nullptr || wave->dimensions()[0] != rows || wave->dimensions()[1] != 5)
      fuzz::broken("XMLlastErrors answered other than the rows of W_xmlerrors");
    static const std::set<std::string> levels = {"warning", "error", "fatal"};
    for (CountInt row = 0; row < wave->dimensions()[0]; ++row)
      if (!levels.count(wave->cell(row, 3))) fuzz::broken("a reason of no known level");
  }

  void check_number_waves(double count) {
    if (count < 0) return;  // a failed expression, which makes no waves
    const xophost::Wave* numbers = xophost::find_wave("W_xmlnumbers");
    const xophost::Wave* starts = xophost::find_wave("W_xmlnumbernodes");
    if (numbers == nullptr || starts == nullptr || numbers->points() != count ||
        starts->points() < 1)
      fuzz::broken("XMLnumWaveFmXPath answered other than the points of W_xmlnumbers");
    const std::vector<double>& first = starts->numbers();
    if (first.front() != 0 || first.back() != count || !std::is_sorted(first.begin(), first.end()))
      fuzz::broken("W_xmlnumbernodes does not start each node after the one before");
  }

  // Every open document serialises to text that parses again. A document
  // whose root element was deleted serialises to no element at all, which is
  // the one text that may not parse.
  void check_documents() {
    for (const double id : fileIDs_) {
      xophost::clear_history();
      const size_t before = xophost::live_handle_count();
      const xophost::CallOutcome dumped = module_->call("XMLdocDump", {id});
      check_handles(before, "XMLdocDump");
      if (dumped.code != 0) fuzz::broken("XMLdocDump failed on a document");
      if (std::get<double>(dumped.result) != 0) continue;  // not open (any more)
      std::string text;
      for (const std::string& piece : xophost::history()) text += piece;
      std::replace(text.begin(), text.end(), '\r', '\n');
      // Read as XMLopenFile reads: without entity substitution libxml2 would
      // give the reference "&#38;" for each "&amp;" in a namespace URI.
      xmlDoc* reparsed = xmlReadMemory(text.data(), static_cast<int>(text.size()), "dump.xml",
                                       nullptr, XML_PARSE_NOENT | XML_PARSE_NONET);
      if (reparsed != nullptr) {
        check_agreement(id, reparsed);
        xmlFreeDoc(reparsed);
        continue;
      }
      const xmlError* error = xmlGetLastError();
      if (error != nullptr && error->code == XML_ERR_DOCUMENT_EMPTY && !has_elements(id)) continue;
      fuzz::broken(std::string("a document no longer parses after serialising (") +
                   (error != nullptr && error->message ? error->message : "no message") + "):\n" +
                   text.substr(0, 4000));
    }
    xophost::clear_history();
  }

  // What the reparsed text and the module's document hold agree, seen through
  // the module's own listing and string functions.
  void check_agreement(double id, xmlDoc* reparsed) {
    for (const char* listed : {"//* | //@*", "id(//@*)"}) {
      const std::vector<std::string> inMemory = listing_in_module(id, listed);
      const std::vector<std::string> readBack = listing_of(reparsed, listed);
      if (inMemory == readBack) continue;
      std::string rows;
      for (size_t i = 0; i < std::max(inMemory.size(), readBack.size()); ++i) {
        rows += "\n  " + (i < inMemory.size() ? inMemory[i] : "-") + "  |  " +
                (i < readBack.size() ? readBack[i] : "-");
      }
      fuzz::broken(std::string("the document reads back otherwise (") + listed +
                   "; in memory | read back):" + rows);
    }
    const char* texts = "//comment() | //processing-instruction()";
    const xophost::CallOutcome joined = module_->call("XMLstrFmXPath", {id, texts, "", ""});
    const auto* inModule = std::get_if<std::optional<std::string>>(&joined.result);
    if (joined.code != 0 || inModule == nullptr || !*inModule)
      fuzz::broken("XMLstrFmXPath failed on a document");
    const std::string readBack = joined_text_of(reparsed, texts);
    if (**inModule != readBack)
      fuzz::broken("comments or instructions read back otherwise: [" + **inModule + "] | [" +
                   readBack + "]");
  }

  // The rows of M_listXPath for `expression`, each cell followed by a tab.
  std::vector<std::string> listing_in_module(double id, const char* expression) {
    const xophost::CallOutcome outcome = module_->call("XMLlistXPath", {id, expression, ""});
    const xophost::Wave* listing = xophost::find_wave("M_listXPath");
    if (outcome.code != 0 || listing == nullptr) fuzz::broken("XMLlistXPath failed on a document");
    std::vector<std::string> rows;
    for (IndexInt row = 0; row < listing->dimensions()[0]; ++row) {
      std::string cells;
      for (IndexInt column = 0; column < 3; ++column) cells += listing->cell(row, column) + "\t";
      rows.push_back(cells);
    }
    return rows;
  }

  // The same rows built from libxml2's tree, with the listings' paths built
  // step by step (names cut at 98 bytes, as the listings cut them).
  static std::vector<std::string> listing_of(xmlDoc* doc, const char* expression) {
    std::vector<std::string> rows;
    for_each_selected(doc, expression, [&](xmlNode* node) {
      const xml::String path(vardex_test::VornxmlGetNodePath(node));
      std::string cells = std::string(path ? xml::chars(path.get()) : "") + "\t";
      if (node->ns != nullptr && node->ns->href != nullptr) {
        if (node->ns->prefix != nullptr && node->ns->prefix[0] != 0)
          cells += xml::chars(node->ns->prefix) + std::string("=");
        cells += xml::chars(node->ns->href);
      }
      cells += "\t" + std::string(node->name ? xml::chars(node->name) : "") + "\t";
      rows.push_back(cells);
    });
    return rows;
  }

  // The contents of the selected nodes joined by spaces, as XMLstrFmXPath
  // joins those of comments and instructions.
  static std::string joined_text_of(xmlDoc* doc, const char* expression) {
    std::string text;
    bool first = true;
    for_each_selected(doc, expression, [&](xmlNode* node) {
      if (!first) text += ' ';
      first = false;
      if (node->content != nullptr) text += xml::chars(node->content);
    });
    return text;
  }

  template <typename Visit>
  static void for_each_selected(xmlDoc* doc, const char* expression, Visit&& visit) {
    const xml::XPathContext context(xmlXPathNewContext(doc));
    if (!context) return;
    const xml::XPathObject selected(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression), context.get()));
    if (!selected || selected->nodesetval == nullptr) return;
    for (int i = 0; i < selected->nodesetval->nodeNr; ++i) visit(selected->nodesetval->nodeTab[i]);
  }

  bool has_elements(double id) {
    if (module_->function_address(0) == nullptr) return false;
    module_->call("XMLelemlist", {id});
    const xophost::Wave* list = xophost::find_wave("W_ElementList");
    return list != nullptr && list->points() > 0;
  }

  std::unique_ptr<xophost::Module> module_;
  fuzz::Workspace workspace_;
  std::set<double> fileIDs_;
  std::set<int> moduleCodes_;
  std::set<int> armedCodes_;  // the codes of the faults armed for the next call
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Sequencer sequencer;
  fuzz::Input input(data, size);
  sequencer.run(input);
  return 0;
}
