// Small helpers shared by the fuzz targets: checks that stop the run, scratch files,
// and the whole-text decoding that the block-wise paths must agree with.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace kavrel::fuzz {

// Reports the broken property and aborts, so libFuzzer keeps the input.
void require(bool condition, const char *property);

// A path in this process's scratch folder.
QString scratch(const char *name);

void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

struct WholeDecode {
    bool decoded;  // without CR and LF: not empty and a multiple of four long
    QByteArray bytes;
};

// Decodes the whole text in one pass with the portable loops.
WholeDecode decodeWhole(const QByteArray &text);

}  // namespace kavrel::fuzz
