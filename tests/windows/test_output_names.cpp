// The names the conversion windows give their output files.
#include <gtest/gtest.h>

#include <QDir>

#include "OutputNames.h"

namespace {

QString native(const char *path) {
    return QDir::toNativeSeparators(QString::fromUtf8(path));
}

TEST(OutputNames, EncodedFileIsTheInputNameWithB64) {
    EXPECT_EQ(kavrel::encodedFileName(native("/data/report.pdf")), "report.pdf.b64");
    EXPECT_EQ(kavrel::encodedFileName(native("/data/archive.B64")), "archive.B64.b64");
    EXPECT_EQ(kavrel::encodedFileName(QString()), ".b64");
}

struct DecodedCase {
    const char *chosen;
    const char *written;
};

TEST(OutputNames, DecodedFileLosesEveryB64OfItsNameOnly) {
    const DecodedCase cases[] = {
        {"/data/report.pdf.b64", "/data/report.pdf"},
        {"/data/data.B64", "/data/data"},
        {"/data/photo.B64.jpg", "/data/photo.jpg"},
        {"/data/notes.txt", "/data/notes.txt"},
        {"/data/a.b64.b64", "/data/a"},
        {"/old.b64/in.b64", "/old.b64/in"},  // the folder is kept as chosen
        {"/data/.b64", "/data/"},            // nothing left: the conversion refuses a folder
        {"", ""},
    };
    for (const DecodedCase &c : cases) {
        EXPECT_EQ(kavrel::decodedOutputPath(native(c.chosen)), native(c.written)) << c.chosen;
    }
}

}  // namespace
