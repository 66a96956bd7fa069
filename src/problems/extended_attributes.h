#pragma once

#include <string>
#include <utility>
#include <vector>

// The extended attributes of one file, the access ACL among them, taken
// over onto another file.
class ExtendedAttributes {
 public:
  // Reads every attribute of the file at `path`, not following a final
  // link. A file system without attributes gives none; false when one
  // cannot be read.
  bool Read(const char* path);

  // Gives the open file `fd` exactly the attributes read: sets each that it
  // lacks or holds otherwise and removes those the first file lacks. False
  // when one cannot be set or removed.
  bool ApplyTo(int fd) const;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};
