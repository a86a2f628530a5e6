// The byte-level helpers behind the conversions: the length of an encoding.
#include <gtest/gtest.h>

#include "Base64Codec.h"

using namespace kavrel::b64;

namespace {

TEST(EncodedLength, CountsLinesOf72WithCrLf) {
    // Worked out line by line: every 54 bytes make a line of 72 characters and CR LF;
    // the bytes left over make 4 characters per 3 or fewer, and CR LF only when they
    // fill a whole line too (52 or 53 bytes).
    struct Row {
        std::size_t bytes;
        std::size_t chars;
    };
    for (const Row &row : {
             Row{0, 0},
             Row{1, 4},
             Row{51, 68},
             Row{52, 74},
             Row{53, 74},
             Row{54, 74},
             Row{55, 78},
             Row{108, 148},
             // Past 4 GiB: 67 108 864 full lines.
             Row{3'623'878'656, 4'966'055'936},
             // 80 000 000 lines and 51 bytes (68 characters), or 53 (a full line).
             Row{4'320'000'051, 5'920'000'068},
             Row{4'320'000'053, 5'920'000'074},
             // 5 GiB + 1: 99 420 539 lines and 15 bytes (20 characters).
             Row{5'368'709'121, 7'357'119'906},
         }) {
        EXPECT_EQ(encodedLength(row.bytes), row.chars) << row.bytes;
    }
}

}  // namespace
