#include "xpath/stream_selection.h"

#include "xpath/node_content.h"

namespace vardex {

size_t SelectedTokens::add_column() {
  starts_.push_back(0);
  return starts_.size() - 1;
}

void SelectedTokens::put_count(size_t count) {
  for (; count >= 0x80; count >>= 7) block_.push_back(static_cast<char>(0x80 | (count & 0x7f)));
  block_.push_back(static_cast<char>(count));
}

void SelectedTokens::fill(size_t column, std::string_view content, const DelimiterSet& delimiters) {
  Tokenize(content.data(), content.size(), scratch_, delimiters);
  starts_[column] = block_.size();
  put_count(scratch_.size());
  for (const std::string_view token : scratch_) {
    put_count(token.size());
    block_.append(token);
  }
  scratch_.clear();
}

void SelectedTokens::tokens_of(size_t column, std::vector<std::string_view>& tokens) const {
  const char* at = block_.data() + starts_[column];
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

void SelectedTokens::release() {
  std::string().swap(block_);
  std::vector<size_t>().swap(starts_);
  std::vector<std::string_view>().swap(scratch_);
}

StreamSelection::StreamSelection(StreamPattern& pattern, const DelimiterSet& delimiters,
                                 StreamedRows* paths)
    : pattern_(pattern), delimiters_(delimiters), paths_(paths) {}

int StreamSelection::add_path(const std::string& path) {
  *paths_->add_row() = path;
  return paths_->flush_when_full();
}

int StreamSelection::open(const xmlNode* element) {
  ++depth_;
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
  }
  return 0;
}

void StreamSelection::close() {
  if (!open_.empty() && open_.back().depth == depth_) {
    tokens_.fill(open_.back().column, open_.back().text, delimiters_);
    open_.pop_back();
  }
  pattern_.pop();
  if (paths_ != nullptr) pathSteps_.close(paths_->rows());
  --depth_;
}

int StreamSelection::visit(xmlTextReader* reader) {
  switch (xmlTextReaderNodeType(reader)) {
    case XML_READER_TYPE_ELEMENT: {
      const int code = open(xmlTextReaderCurrentNode(reader));
      if (xmlTextReaderIsEmptyElement(reader)) close();
      return code;
    }
    case XML_READER_TYPE_END_ELEMENT: close(); return 0;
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
