// Small helpers shared by the fuzz targets: checks that stop the run, scratch files, and
// inputs stretched past the engine's piece and block sizes. The references for encoding
// and decoding are the tests' own (tests/support/Reference.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "FileEndpoints.h"

namespace kavrel::fuzz {

// Reports the broken property and aborts, so libFuzzer keeps the input.
void require(bool condition, const char *property);

// A path in this process's scratch folder, and the same as the engine names files.
QString scratch(const char *name);
b64::Endpoint endpoint(const QString &path);

void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// The input repeated until it is at least `reach` bytes long (the input itself when it
// is empty or long enough): a short input so reaches the engine's 64 Ki text pieces and
// its 1 MiB file blocks with every kind of content at the boundary.
QByteArray stretched(const QByteArray &input, qsizetype reach);

}  // namespace kavrel::fuzz
