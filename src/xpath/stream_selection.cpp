#include "xpath/stream_selection.h"

#include <algorithm>
#include <limits>

#include "xpath/node_content.h"

namespace vardex {

namespace {

constexpr size_t kOpenColumn = std::numeric_limits<size_t>::max();

}  // namespace

size_t SelectedTokens::add_column() {
  starts_.push_back(kOpenColumn);
  return columns() - 1;
}

void SelectedTokens::put_count(size_t count) {
  for (; count >= 0x80; count >>= 7) block_.push_back(static_cast<char>(0x80 | (count & 0x7f)));
  block_.push_back(static_cast<char>(count));
}

void SelectedTokens::fill(size_t column, std::string_view content, const DelimiterSet& delimiters) {
  Tokenize(content.data(), content.size(), scratch_, delimiters);
  starts_[column - first_] = block_.size();
  put_count(scratch_.size());
  for (const std::string_view token : scratch_) {
    put_count(token.size());
    block_.append(token);
  }
  scratch_.clear();
}

size_t SelectedTokens::ready(bool all) const {
  // Short tokens cost their column's start as much as their bytes.
  if (!all && block_.size() + starts_.size() * sizeof(size_t) < kBatchBytes) return 0;
  // Stops at once while the first kept column is open, so a nested
  // selection costs no scan per node.
  size_t count = 0;
  while (count < starts_.size() && starts_[count] != kOpenColumn) ++count;
  return count;
}

void SelectedTokens::tokens_of(size_t column, std::vector<std::string_view>& tokens) const {
  const char* at = block_.data() + starts_[column - first_];
  const auto get_count = [&at] {
    size_t count = 0;
    for (int shift = 0;; shift += 7) {
      const unsigned char byte = static_cast<unsigned char>(*at++);
      count |= static_cast<size_t>(byte & 0x7f) << shift;
      if (byte < 0x80) return count;
    }
  };
  tokens.clear();
  for (size_t left = get_count(); left > 0; --left) {
    const size_t length = get_count();
    tokens.emplace_back(at, length);
    at += length;
  }
}

void SelectedTokens::drop(size_t count) {
  starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(count));
  first_ += count;
  // The columns handed on were filled before every kept one (a kept filled
  // column lies inside a kept open one, which the handed-on ones do not), so
  // their bytes are the block's start. Each kept byte moves once at most:
  // the next drop comes after the open column that kept it closes.
  size_t cut = block_.size();
  for (const size_t start : starts_)
    if (start != kOpenColumn) cut = std::min(cut, start);
  block_.erase(0, cut);
  for (size_t& start : starts_)
    if (start != kOpenColumn) start -= cut;
}

StreamSelection::StreamSelection(StreamPattern& pattern, const DelimiterSet& delimiters,
                                 StreamedRows* paths, TokenSink& sink)
    : pattern_(pattern), delimiters_(delimiters), paths_(paths), sink_(sink) {}

size_t StreamSelection::projected(size_t count) const {
  if (expected_ == 0 || elements_ == 0) return 0;
  const double whole =
      static_cast<double>(count) * static_cast<double>(expected_) / static_cast<double>(elements_);
  // Short by up to one node per element read, as the scale rounds; the rest
  // of the room is a thousandth, since a made cell costs its place in the
  // host's table whether it is used or not.
  const size_t scaled = static_cast<size_t>(whole);
  return scaled + scaled / 1024 + expected_ / elements_ + 16;
}

int StreamSelection::hand_on(bool all) {
  const size_t count = tokens_.ready(all);
  if (count == 0) return 0;
  if (const int code = sink_.take(tokens_, count, projected(tokens_.columns()))) return code;
  tokens_.drop(count);
  return 0;
}

int StreamSelection::finish() {
  if (const int code = hand_on(true)) return code;
  return sink_.finish(tokens_.columns());
}

int StreamSelection::add_path(const std::string& path) {
  *paths_->add_row() = path;
  if (!paths_->made()) paths_->expect(projected(paths_->rows()));
  return paths_->flush_when_full();
}

int StreamSelection::open(const xmlNode* element) {
  ++depth_;
  ++elements_;
  if (paths_ != nullptr) {
    for (const PathCorrection& correction : pathSteps_.open(element, paths_->rows())) {
      if (const int code =
              paths_->correct(correction.firstRow, correction.endRow, correction.offset))
        return code;
    }
  }
  if (pattern_.push_element(element)) {
    open_.push_back({depth_, tokens_.add_column(), {}});
    if (paths_ != nullptr) {
      if (const int code = add_path(std::string(pathSteps_.path()))) return code;
    }
  }
  for (const xmlAttr* attribute = element->properties; attribute != nullptr;
       attribute = attribute->next) {
    const xmlNode* node = reinterpret_cast<const xmlNode*>(attribute);
    if (!pattern_.push_attribute(node)) continue;
    const NodeContent content(node);
    tokens_.fill(tokens_.add_column(), content.text(), delimiters_);
    if (paths_ != nullptr) {
      if (const int code = add_path(pathSteps_.attribute_path(node))) return code;
    }
    if (const int code = hand_on(false)) return code;
  }
  return 0;
}

int StreamSelection::close() {
  int code = 0;
  if (!open_.empty() && open_.back().depth == depth_) {
    tokens_.fill(open_.back().column, open_.back().text, delimiters_);
    open_.pop_back();
    code = hand_on(false);
  }
  pattern_.pop();
  if (paths_ != nullptr) pathSteps_.close(paths_->rows());
  --depth_;
  return code;
}

int StreamSelection::visit(xmlTextReader* reader) {
  switch (xmlTextReaderNodeType(reader)) {
    case XML_READER_TYPE_ELEMENT: {
      const int code = open(xmlTextReaderCurrentNode(reader));
      if (code == 0 && xmlTextReaderIsEmptyElement(reader)) return close();
      return code;
    }
    case XML_READER_TYPE_END_ELEMENT: return close();
    case XML_READER_TYPE_TEXT:
    case XML_READER_TYPE_CDATA:
    case XML_READER_TYPE_WHITESPACE:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
      if (!open_.empty()) {
        const xmlChar* value = xmlTextReaderConstValue(reader);
        if (value != nullptr)
          for (Gathering& gathering : open_) gathering.text += reinterpret_cast<const char*>(value);
      }
      return 0;
    default: return 0;
  }
}

}  // namespace vardex
