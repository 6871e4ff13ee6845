#include "store/readable_file.h"

#include <sys/stat.h>

#include <cstdio>

bool can_read_file(const char* path) {
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) return false;
  struct stat info {};
  const bool isFile = fstat(fileno(file), &info) == 0 && !S_ISDIR(info.st_mode);
  std::fclose(file);
  return isFile;
}
