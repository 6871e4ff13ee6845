// The file a save writes: where the document's path leads once its symbolic
// links are followed, as the classic save, which opens the path for writing,
// follows them.
#pragma once

#include <optional>
#include <string>

namespace vardex {

// The file `path` leads to. A link whose target is gone leads to that target,
// which the save then makes, so the link stays a link; a path without links
// to a file not made yet is itself. Nullopt for links that lead round in a
// loop, which name no file to write.
std::optional<std::string> save_target(const std::string& path);

}  // namespace vardex
