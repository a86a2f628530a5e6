// An independent Base64 reference for the tests: Qt's encoder cut into the program's
// 72-character CR LF lines, and deterministic random bytes.
#pragma once

#include <QByteArray>
#include <cstdint>

namespace kavrel::test {

QByteArray referenceEncode(const QByteArray &bytes);

QByteArray randomBytes(qsizetype n, std::uint32_t seed);

}  // namespace kavrel::test
