#include "Reference.h"

#include <random>

namespace kavrel::test {

QByteArray referenceEncode(const QByteArray &bytes) {
    const QByteArray plain = bytes.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < plain.size(); i += 72) {
        const QByteArray line = plain.mid(i, 72);
        lines += line;
        if (line.size() == 72) {
            lines += "\r\n";
        }
    }
    return lines;
}

QByteArray randomBytes(qsizetype n, std::uint32_t seed) {
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray out(n, Qt::Uninitialized);
    for (char &c : out) {
        c = static_cast<char>(byte(engine));
    }
    return out;
}

}  // namespace kavrel::test
