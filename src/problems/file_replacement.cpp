#include "problems/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <cerrno>
#include <memory>
#include <string>

#include "platform/exceptions.h"
#include "problems/extended_attributes.h"
#include "problems/file_descriptor.h"

namespace {

// The path a chain of symbolic links ends in, even where its last target
// does not exist yet; empty for a loop.
std::string FollowLinks(std::string path) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t size = ::readlink(path.c_str(), target.data(), target.size());
    if (size <= 0 || static_cast<std::size_t>(size) >= target.size()) return {};
    target.resize(static_cast<std::size_t>(size));
    const std::size_t slash = path.rfind('/');
    path = target.front() == '/' || slash == std::string::npos ? target
                                                               : path.substr(0, slash + 1) + target;
  }
  return {};
}

// A folder to create and rename in and to flush. A folder that may be
// searched but not read gives a descriptor that cannot be flushed.
int OpenFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 || errno != EACCES) return fd;
  return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// False when the flush failed; a folder that cannot be flushed at all
// counts as flushed.
bool SyncFolder(int folder) {
  return ::fsync(folder) == 0 || errno == EBADF || errno == EINVAL || errno == EROFS;
}

// ".qv" and eight random letters or digits: short enough beside any name
// the target may have.
std::string RandomName() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".qv";
  for (int i = 0; i < 8; ++i)
    name += kLetters[QRandomGenerator::system()->bounded(static_cast<int>(sizeof kLetters - 1))];
  return name;
}

// A file beside the target, opened for reading and writing. Where the file
// system allows it stays unnamed until Name(), so a kill before then leaves
// nothing behind; otherwise it is made under a name of its own. The name
// goes with the object unless Release() was called.
class TemporaryFile {
 public:
  TemporaryFile(int folder, mode_t mode, bool unnamed) : folder_(folder) {
    if (unnamed) {
      fd_ = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
      if (fd_ >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return;
    }
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      name_ = RandomName();
      fd_ = ::openat(folder, name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) name_.clear();
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    Remove();
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool Ok() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  const std::string& NameInFolder() const { return name_; }

  // Links an unnamed file into the folder; true once it has a name.
  bool Name() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100 && name_.empty(); ++attempt) {
      const std::string name = RandomName();
      if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
          (errno == ENOENT && ::linkat(fd_, "", folder_, name.c_str(), AT_EMPTY_PATH) == 0))
        name_ = name;
      else if (errno != EEXIST)
        return false;
    }
    return !name_.empty();
  }

  void Remove() {
    if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
    name_.clear();
  }
  // The name is no longer this file's to remove.
  void Release() { name_.clear(); }

 private:
  int folder_;
  int fd_ = -1;
  std::string name_;
};

// A short count counts as a failure: at the file size limit the next write
// would raise SIGXFSZ.
bool WriteAt(int fd, const char* data, std::size_t size, off_t offset) {
  for (;;) {
    const ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    return n == static_cast<ssize_t>(size);
  }
}

// Makes the content of `to` that of `from`.
bool CopyContent(int from, int to) {
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  const std::unique_ptr<char[]> buffer(new char[kChunk]);
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(from, buffer.get(), kChunk, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    if (!WriteAt(to, buffer.get(), static_cast<std::size_t>(n), offset)) return false;
    offset += n;
  }
  return ::ftruncate(to, offset) == 0;
}

// Gives the new file the old one's owner and group; false when the process
// may not.
bool TakeOwner(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
  // Without the right to give the file away, keep at least the group; when
  // neither can be kept, the ownership stays as it was, which is not the old one.
  if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
    return false;
  return ::fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid;
}

class Replacement {
 public:
  Replacement(const QString& name, const ContentWriter& write, const ReplaceOptions& options)
      : name_(name), write_(write), options_(options) {}

  void Run(const AnsiString& path) {
    const std::string target = FollowLinks(path);
    if (target.empty()) throw CreateError();
    const std::size_t slash = target.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : target.substr(0, slash);
    base_ = slash == std::string::npos ? target : target.substr(slash + 1);
    folder_ = std::make_unique<FileDescriptor>(OpenFolder(folderPath));
    if (!folder_->Ok() || base_.empty()) throw CreateError();

    exists_ = ::fstatat(Folder(), base_.c_str(), &old_, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists_ && errno != ENOENT) throw CreateError();
    // A new file would take the place of a FIFO, device or socket, and of
    // a file without write permission (always allowed for root): refused.
    if (exists_ && (!S_ISREG(old_.st_mode) || (old_.st_mode & 0222) == 0 ||
                    ::faccessat(Folder(), base_.c_str(), W_OK, AT_EACCESS) != 0))
      throw CreateError();

    // A replacement is readable by its maker alone until it takes the old
    // file's mode at the end; a new file has the usual mode from the start.
    TemporaryFile temp(Folder(), exists_ ? 0600 : 0666, options_.unnamedTemporaryFiles);
    if (!temp.Ok()) throw CreateError();
    if (!exists_) {
      WriteContent(temp.Fd());
      RenameOntoTarget(temp);
      return;
    }

    ExtendedAttributes attributes;
    const bool attributesRead = attributes.Read(target.c_str());
    if (old_.st_nlink == 1 && attributesRead && TakeOwner(temp.Fd(), old_)) {
      // The write comes first: it would drop a file capability set before.
      WriteContent(temp.Fd());
      if (attributes.ApplyTo(temp.Fd())) {
        (void)::fchmod(temp.Fd(), old_.st_mode & 07777);
        RenameOntoTarget(temp);
        return;
      }
    }
    WriteInPlace(temp, attributes, attributesRead);
  }

 private:
  int Folder() const { return folder_->Get(); }
  EFCreateError CreateError() const { return EFCreateError(name_); }

  void WriteContent(int fd) {
    if (!write_(fd)) throw EWriteError();
  }

  void RenameOntoTarget(TemporaryFile& temp) {
    if (::fsync(temp.Fd()) != 0) throw EWriteError();
    if (!temp.Name()) throw CreateError();
    if (::renameat(Folder(), temp.NameInFolder().c_str(), Folder(), base_.c_str()) != 0)
      throw CreateError();
    temp.Release();  // it names the target now
    // Without this the rename itself may not survive a power loss.
    if (!SyncFolder(Folder())) throw EWriteError();
  }

  // The file keeps its inode. `temp` becomes the whole copy of its old
  // content; it is named and flushed, folder included, before the file is
  // touched, and goes once the file holds the new content on disk. A
  // failure writes the copy back.
  void WriteInPlace(TemporaryFile& temp, const ExtendedAttributes& attributes,
                    bool attributesRead) {
    const FileDescriptor file(
        ::openat(Folder(), base_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat now {};
    if (!file.Ok() || ::fstat(file.Get(), &now) != 0 || !S_ISREG(now.st_mode) ||
        now.st_dev != old_.st_dev || now.st_ino != old_.st_ino)
      throw CreateError();

    if (!CopyContent(file.Get(), temp.Fd()) || ::fsync(temp.Fd()) != 0) throw EWriteError();
    if (!temp.Name()) throw CreateError();
    if (!SyncFolder(Folder())) throw EWriteError();

    off_t size = -1;
    const bool written = ::lseek(file.Get(), 0, SEEK_SET) == 0 && write_(file.Get()) &&
                         (size = ::lseek(file.Get(), 0, SEEK_CUR)) >= 0 &&
                         ::ftruncate(file.Get(), size) == 0 && ::fsync(file.Get()) == 0;
    if (!written) {
      // Should that fail too, the copy stays as the one whole old content.
      if (!CopyContent(temp.Fd(), file.Get()) || ::fsync(file.Get()) != 0) temp.Release();
      throw EWriteError();
    }
    // A write by a process without the right to keep them drops the
    // set-user-ID bits and a file capability; they are put back where the
    // process may.
    if (::fstat(file.Get(), &now) == 0 && now.st_mode != old_.st_mode)
      (void)::fchmod(file.Get(), old_.st_mode & 07777);
    if (attributesRead) (void)attributes.ApplyTo(file.Get());
    temp.Remove();
    (void)SyncFolder(Folder());
  }

  const QString& name_;
  const ContentWriter& write_;
  const ReplaceOptions& options_;
  std::unique_ptr<FileDescriptor> folder_;
  std::string base_;
  struct stat old_ {};
  bool exists_ = false;
};

}  // namespace

void ReplaceFile(const AnsiString& path, const QString& name, const ContentWriter& write,
                 const ReplaceOptions& options) {
  Replacement(name, write, options).Run(path);
}
