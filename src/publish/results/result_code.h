#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "publish/results/results_file.h"

// The results code (結果コード) the page shows for pasting where a file
// cannot be sent: "QV1-" + base64url of a UTF-8 text + "-" + the text's
// CRC-32 as 8 lowercase hex digits. The text's first line holds the set's
// first 16 hex, 組, 番, 名前, attempt and saved, joined by tabs; each
// further line one problem: number, response ("3,1,2"), success 1/0,
// tries, hints, seconds.

// Every code found in the text, decoded; a notice naming `source` for each
// code that fails its checksum or does not read.
ResultsRead ReadResultCodes(const QString& text, const QString& source);

// One code's results, or why it is refused.
std::optional<LearnerResult> DecodeResultCode(const QString& code, QString& why);
