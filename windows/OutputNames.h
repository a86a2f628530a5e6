// The names the conversion windows give their output files.
#pragma once

#include <QString>

namespace kavrel {

// The name the Save dialog proposes for an encoded file: the input's name and ".b64".
QString encodedFileName(const QString &inputPath);

// The decoded file's path: the chosen path with every ".b64" (in any case) taken out of
// its file name; the folder stays as chosen. "" stays "".
QString decodedOutputPath(const QString &chosenPath);

}  // namespace kavrel
