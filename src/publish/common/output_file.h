#pragma once

#include <QIODevice>
#include <QString>
#include <functional>
#include <optional>

// The one way an output of the companion reaches the disk.
//
// An output never replaces the problem file it is made from (also not
// through a hard or symbolic link, or a path that only looks different),
// never goes through a symbolic link (the replacement is a rename onto the
// link's target, made in user space, so the kernel's guard on links in
// shared sticky folders would never apply; refusing is the one safe rule),
// and never replaces anything but a regular file (a FIFO, a device or a
// folder keeps what it is). The bytes go to a new file beside the target
// that takes its place only once it is complete, so the old output stays
// until then, and a target whose name leaves no room for a temporary name
// beside it is written under a short one first. Every failure reads as
// the editor's own "cannot create" message with the system's reason, as
// "ﾌｧｲﾙ out.xml を作成できません (No space left on device)".

// Writes the output's bytes to the device; false, with `error` set where
// the writer knows more than the device does, when it cannot.
using OutputWriter = std::function<bool(QIODevice& device, QString& error)>;

// Why `output` cannot be written for `input` before anything is made:
// the same file, a symbolic link, no regular file. Nothing when it can.
std::optional<QString> OutputRefusal(const QString& input, const QString& output);

// Writes `output` through `write`; the message when nothing was written.
std::optional<QString> WriteOutputFile(const QString& input, const QString& output,
                                       const OutputWriter& write);

// The failure message for `output` with the reason given.
QString OutputFailure(const QString& output, const QString& reason);
