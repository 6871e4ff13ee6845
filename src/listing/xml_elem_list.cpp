// XMLelemlist: every element of a document, one row per element in document
// order, in W_ElementList.
#include <libxml/tree.h>

#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/text_wave.h"
#include "listing/fill_element_names.h"
#include "store/registry.h"

namespace {

int list_elements(double fileID) {
  const OpenDocument* document = document_or_notice(fileID, "XMLelemlist: fileID isn't valid\r");
  if (document == nullptr) return FILEID_NOT_VALID;
  const xmlNode* root = xmlDocGetRootElement(document->doc());
  waveHndl wave = nullptr;
  if (const int code = make_text_wave(&wave, "W_ElementList", 0, 0)) return code;
  return fill_element_names(root, wave);
}

}  // namespace

int XMLelemlist(XMLelemlistStruct* p) {
  p->result = -1;
  const int code = list_elements(p->fileID);
  p->result = code == 0 ? 0 : -1;
  return code;
}
