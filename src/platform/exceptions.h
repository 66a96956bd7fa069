#pragma once

#include <QString>
#include <exception>
#include <string>

// The exception family of the platform layer. Every failure that a command
// lets escape is one of these; the application shows its Message in the
// error box and goes on.
class Exception : public std::exception {
 public:
  explicit Exception(QString message);
  const QString& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  QString message_;
  std::string utf8_;
};

// A line index outside a string list's bounds.
class EStringListError : public Exception {
 public:
  explicit EStringListError(int index);
  int Index() const noexcept { return index_; }

 private:
  int index_;
};

class EOutOfMemory : public Exception {
 public:
  EOutOfMemory();
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

class EFileStreamError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// A file that cannot be opened for reading; the path fills the message.
class EFOpenError : public EFileStreamError {
 public:
  explicit EFOpenError(const QString& path);
};

// A file that cannot be created or replaced.
class EFCreateError : public EFileStreamError {
 public:
  explicit EFCreateError(const QString& path);
};

// Fewer bytes written than asked for.
class EWriteError : public EStreamError {
 public:
  EWriteError();
};
