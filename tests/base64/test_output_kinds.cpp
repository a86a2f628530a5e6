// What ends up where when the output is not a plain new file: links, hard links, pipes,
// devices, read-only files and folders, the temporary file's mode while it is written,
// and a write that fails half way. Every node is made inside a temporary folder.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FileConversion.h"
#include "ScratchFolder.h"

using namespace kavrel::b64;
using kavrel::test::Folder;

namespace {

constexpr bool kOverwrite = true;
const std::string kInput = "abcdef";
// Base64 of kInput: six bytes are two whole groups of three, which gives eight characters and no
// padding.
const std::string kEncoded = "YWJjZGVm";

// Reads the folder's "in" and writes to the name out inside the same folder, keeping only the
// outcome of the returned conversion.
FileOutcome encodeInto(const Folder &folder, const std::string &out,
                       std::size_t block = kDefaultBlockBytes) {
    return convertFile(Direction::Encode, Endpoint::file(folder.path("in")),
                       Endpoint::file(folder.path(out)), kOverwrite, block)
        .outcome;
}

struct KindRow {
    const char *name;
    std::function<void(const Folder &)> make;  // makes "out" and whatever it leads to
    FileOutcome outcome;
    std::function<void(const Folder &)> check;  // what ends up where
};

// Lets gtest name each row by its text instead of dumping the bytes of a struct that holds
// std::function members.
void PrintTo(const KindRow &row, std::ostream *os) {
    *os << row.name;
}

class OutputKinds : public ::testing::TestWithParam<KindRow> {};

TEST_P(OutputKinds, EndUpWhereTheyShould) {
    Folder folder;
    folder.write("in", kInput);
    // The input exists before make runs, so each row only builds the output side and whatever it
    // points at.
    GetParam().make(folder);
    EXPECT_EQ(encodeInto(folder, "out"), GetParam().outcome);
    GetParam().check(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OutputKinds,
    ::testing::Values(
        KindRow{"regular file", [](const Folder &f) { f.write("out", "old content"); },
                FileOutcome::Written,
                [](const Folder &f) {
                    EXPECT_EQ(f.read("out"), kEncoded);
                    // Only the two names remain, so a replace that left a temporary file behind
                    // fails here.
                    EXPECT_EQ(f.entries(), (std::vector<std::string>{"in", "out"}));
                }},
        KindRow{"link to a file: the link stays, the file gets the content",
                [](const Folder &f) {
                    f.write("target", "old content");
                    // link takes the link's text first and its name second, so "out" reads
                    // "target".
                    f.link("target", "out");
                },
                FileOutcome::Written,
                [](const Folder &f) {
                    EXPECT_EQ(f.linkTarget("out"), "target");
                    EXPECT_EQ(f.read("target"), kEncoded);
                    EXPECT_EQ(f.entries(), (std::vector<std::string>{"in", "out", "target"}));
                }},
        KindRow{"chain of links, relative to each link's folder",
                [](const Folder &f) {
                    ASSERT_EQ(::mkdir(f.path("sub").c_str(), 0755), 0);
                    f.write("target", "old content");
                    f.link("sub/hop", "out");
                    // The text "../target" is resolved from "sub", so out leads to sub/hop and
                    // then to target in the scratch folder.
                    f.link("../target", "sub/hop");
                },
                FileOutcome::Written,
                [](const Folder &f) {
                    EXPECT_EQ(f.linkTarget("out"), "sub/hop");
                    EXPECT_EQ(f.linkTarget("sub/hop"), "../target");
                    EXPECT_EQ(f.read("target"), kEncoded);
                    // No temporary file is left in "sub", where the link lives and the final file
                    // does not.
                    EXPECT_EQ(f.entries("sub"), (std::vector<std::string>{"hop"}));
                }},
        KindRow{"dangling link: creates what it leads to, as a shell redirection would",
                [](const Folder &f) { f.link("created", "out"); }, FileOutcome::Written,
                [](const Folder &f) {
                    EXPECT_EQ(f.linkTarget("out"), "created");
                    EXPECT_EQ(f.read("created"), kEncoded);
                }},
        KindRow{"hard link: replaced whole, the other name keeps the old content",
                [](const Folder &f) {
                    f.write("out", "old content");
                    // A second name for the same file; afterwards only "out" holds the new text,
                    // so out was replaced by a new file rather than written in place.
                    ASSERT_EQ(::link(f.path("out").c_str(), f.path("other").c_str()), 0);
                },
                FileOutcome::Written,
                [](const Folder &f) {
                    EXPECT_EQ(f.read("out"), kEncoded);
                    EXPECT_EQ(f.read("other"), "old content");
                }},
        KindRow{"read-only file stays as it was",
                [](const Folder &f) { f.write("out", "old content", 0444); },
                FileOutcome::CannotReplace,
                [](const Folder &f) {
                    // The 0444 file is refused as a whole, and no temporary file survives the
                    // refusal.
                    EXPECT_EQ(f.read("out"), "old content");
                    EXPECT_EQ(f.entries(), (std::vector<std::string>{"in", "out"}));
                }},
        KindRow{"link to a read-only file: both stay",
                [](const Folder &f) {
                    f.write("target", "old content", 0444);
                    f.link("target", "out");
                },
                FileOutcome::CannotReplace,
                [](const Folder &f) {
                    EXPECT_EQ(f.linkTarget("out"), "target");
                    EXPECT_EQ(f.read("target"), "old content");
                }},
        KindRow{"folder stays empty",
                [](const Folder &f) { ASSERT_EQ(::mkdir(f.path("out").c_str(), 0755), 0); },
                FileOutcome::CannotReplace,
                [](const Folder &f) { EXPECT_TRUE(f.entries("out").empty()); }},
        KindRow{"links in a loop",
                [](const Folder &f) {
                    // out leads to loop and loop leads back to out, so resolving the name never
                    // reaches a file.
                    f.link("loop", "out");
                    f.link("out", "loop");
                },
                FileOutcome::CannotReplace,
                [](const Folder &f) {
                    EXPECT_EQ(f.linkTarget("out"), "loop");
                    EXPECT_EQ(f.entries(), (std::vector<std::string>{"in", "loop", "out"}));
                }}));

TEST(OutputKinds, AFifoStaysAFifoAndItsReaderGetsTheText) {
    Folder folder;
    folder.write("in", kInput);
    ASSERT_EQ(::mkfifo(folder.path("out").c_str(), 0644), 0);
    std::string received;
    // The reader starts first: opening a FIFO to write blocks until its other end is opened to
    // read, so without it the conversion would wait forever.
    std::thread reader([&] { received = folder.read("out"); });
    EXPECT_EQ(encodeInto(folder, "out"), FileOutcome::Written);
    reader.join();
    EXPECT_EQ(received, kEncoded);
    // The node is still a FIFO, so it was opened and written, not replaced by a regular file.
    EXPECT_TRUE(S_ISFIFO(folder.status("out").st_mode));
}

TEST(OutputKinds, ACharacterDeviceStaysADevice) {
    Folder folder;
    folder.write("in", kInput);
    // The device numbers of the null device, on a node of our own in the scratch folder.
    if (::mknod(folder.path("out").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        // mknod of a character device fails without that capability; the test is then skipped
        // rather than failed.
        GTEST_SKIP() << "making a device node needs CAP_MKNOD: " << std::strerror(errno);
    }
    EXPECT_EQ(encodeInto(folder, "out"), FileOutcome::Written);
    const struct stat st = folder.status("out");
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // The device numbers are unchanged, so the node was written through, not replaced.
    EXPECT_EQ(st.st_rdev, makedev(1, 3));
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"in", "out"}));
}

TEST(OutputMode, ReplacedTakesTheOldModeNewTakesTheUmasks) {
    Folder folder;
    folder.write("in", kInput);
    folder.write("secret", "old", 0600);
    folder.write("shared", "old", 0664);
    // umask is process-wide, so 027 is set only around the three conversions and restored right
    // after them.
    const mode_t saved = ::umask(027);
    EXPECT_EQ(encodeInto(folder, "secret"), FileOutcome::Written);
    EXPECT_EQ(encodeInto(folder, "shared"), FileOutcome::Written);
    EXPECT_EQ(encodeInto(folder, "new"), FileOutcome::Written);
    ::umask(saved);
    EXPECT_EQ(folder.status("secret").st_mode & 07777, 0600u);
    EXPECT_EQ(folder.status("shared").st_mode & 07777, 0664u);
    // umask 027 clears group write and every bit for others, which leaves 0640 for the new file;
    // the replaced files keep 0600 and 0664 regardless.
    EXPECT_EQ(folder.status("new").st_mode & 07777, 0640u);
}

TEST(OutputMode, ReplacedKeepsItsOwnerWhereTheCallerMaySetIt) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    Folder folder;
    folder.write("in", kInput);
    folder.write("out", "old", 0640);
    // Arbitrary numeric ids; after the replace, the new file must carry the same owner, group and
    // 0640 mode.
    ASSERT_EQ(::chown(folder.path("out").c_str(), 12345, 54321), 0);
    EXPECT_EQ(encodeInto(folder, "out"), FileOutcome::Written);
    EXPECT_EQ(folder.status("out").st_uid, 12345u);
    EXPECT_EQ(folder.status("out").st_gid, 54321u);
    EXPECT_EQ(folder.status("out").st_mode & 07777, 0640u);
}

// Feeds a pipe in the background: the conversion stays in the middle of its work until
// the test lets the rest go.
class SlowInput {
public:
    // Makes "in.fifo" and a writer thread that pours first bytes, waits for release() or the
    // destructor, then pours rest and closes the pipe so the reader sees end of file.
    SlowInput(const Folder &folder, std::size_t first, std::size_t rest)
        : path_(folder.path("in.fifo")) {
        EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0);
        // With SIGPIPE ignored, a write after the reader has closed its end fails with EPIPE
        // instead of killing the test process, and pour stops on that failure.
        std::signal(SIGPIPE, SIG_IGN);
        writer_ = std::thread([this, first, rest] {
            // Blocks until the conversion opens the FIFO to read.
            const int fd = ::open(path_.c_str(), O_WRONLY);
            const std::string chunk(64 * 1024, 'k');
            auto pour = [&](std::size_t n) {
                while (n > 0) {
                    const std::size_t part = std::min(n, chunk.size());
                    const ssize_t put = ::write(fd, chunk.data(), part);
                    if (put <= 0) {
                        return;
                    }
                    poured_ += static_cast<std::size_t>(put);
                    n -= static_cast<std::size_t>(put);
                }
            };
            pour(first);
            while (!released_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            pour(rest);
            ::close(fd);
        });
    }
    // Releasing before the join lets the writer finish even when the test never called release().
    ~SlowInput() {
        released_ = true;
        writer_.join();
    }
    SlowInput(const SlowInput &) = delete;
    SlowInput &operator=(const SlowInput &) = delete;

    const std::string &path() const { return path_; }
    void release() { released_ = true; }
    std::size_t poured() const { return poured_; }

private:
    std::string path_;
    std::thread writer_;
    std::atomic<bool> released_{false};
    std::atomic<std::size_t> poured_{0};
};

struct TemporaryRow {
    const char *name;
    bool named;  // forced onto the named temporary file
};

class TemporaryFile : public ::testing::TestWithParam<TemporaryRow> {};

// While a 0644 file is replaced, what is being written is never open to anyone else.
TEST_P(TemporaryFile, IsTheOwnersAloneWhileItIsWritten) {
    // Set before the conversion starts and unset on both ways out of the test, so the other row
    // and later tests run without it.
    if (GetParam().named) {
        ::setenv("KAVREL_NAMED_TEMPORARY", "1", 1);
    }
    Folder folder;
    folder.write("out", "old content", 0644);
    const std::size_t block = 1 << 20;
    // Three whole 1 MiB blocks come at once; the last 1000 bytes come only after release().
    SlowInput input(folder, 3 * block, 1000);
    // The conversion tells after every block read, before the block is written.
    std::atomic<std::uint64_t> readSoFar{0};
    const FileProgress progress = [&readSoFar](std::uint64_t done, std::optional<std::uint64_t>) {
        readSoFar = std::max<std::uint64_t>(readSoFar, done);
        return true;
    };
    // The conversion runs on its own thread because it blocks on the held input while the test
    // inspects the folder.
    std::thread conversion([&] {
        EXPECT_EQ(convertFile(Direction::Encode, Endpoint::file(input.path()),
                              Endpoint::file(folder.path("out")), kOverwrite, block, progress)
                      .outcome,
                  FileOutcome::Written);
    });
    // The third block read, so two written: the conversion is in the middle of its output,
    // and the input holds it there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (readSoFar < 3 * block && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (readSoFar < 3 * block) {
        // Release and join before FAIL returns: conversion is destroyed before input, and
        // destroying a std::thread that can still be joined calls std::terminate.
        input.release();
        conversion.join();
        ::unsetenv("KAVREL_NAMED_TEMPORARY");
        FAIL() << "the conversion read only " << readSoFar << " bytes of " << input.poured();
    }
    std::vector<std::string> seen = folder.entries();
    for (const std::string &name : seen) {
        // Names starting with ".kavrel-" are taken as the temporary file; a mode ANDed with 077
        // that gives 0 has no permission bit for group or others.
        if (name.rfind(".kavrel-", 0) == 0) {
            EXPECT_EQ(folder.status(name).st_mode & 077, 0u) << name;
        }
    }
    if (GetParam().named) {
        EXPECT_EQ(seen.size(), 3u) << "in.fifo, out and the named temporary file";
    } else {
        EXPECT_EQ(seen, (std::vector<std::string>{"in.fifo", "out"})) << "no name at all";
    }
    // In the middle of the write, "out" still holds its old content.
    EXPECT_EQ(folder.read("out"), "old content");
    input.release();
    conversion.join();
    ::unsetenv("KAVREL_NAMED_TEMPORARY");
    // The replaced file takes 0644 back, even though the temporary file had owner-only bits while
    // it was written.
    EXPECT_EQ(folder.status("out").st_mode & 07777, 0644u);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"in.fifo", "out"}));
    const std::string written = folder.read("out");
    // Three 'k' bytes encode to four characters, so two groups give these eight.
    EXPECT_EQ(written.substr(0, 8), "a2tra2tr");  // "kkkkkk"
    // The bound is (3145728 + 1000) / 3 * 4 = 4195636 in integer steps; the three blocks alone
    // encode to only 4194304 characters, so the bytes poured after release() must be in the output
    // too.
    EXPECT_GT(written.size(), (3 * block + 1000) / 3 * 4);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TemporaryFile,
                         ::testing::Values(TemporaryRow{"unnamed", false},
                                           TemporaryRow{"named", true}),
                         [](const auto &row) { return std::string(row.param.name); });

// A full disk, played by the file size limit: the conversion ends at the first failed
// write instead of reading the rest of its input.
TEST(WriteFailure, StopsAtTheFirstFailedWrite) {
    Folder folder;
    folder.write("out", "precious");
    const std::size_t total = 32u << 20;
    // first is the whole 32 MiB and rest is zero, so release() only lets the writer close the pipe
    // once the first part has gone.
    SlowInput input(folder, total, 0);
    input.release();
    // Ignored, so a write past RLIMIT_FSIZE fails with EFBIG instead of ending the process with
    // that signal.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // The limit is process-wide; at 100000 bytes, the output fails after about 75000 input bytes
    // have become 100000 characters.
    small.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileConversion result = convertFile(Direction::Encode, Endpoint::file(input.path()),
                                              Endpoint::file(folder.path("out")), kOverwrite);
    // Restored straight after the call, so the rest of the run writes files without the limit.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_EQ(result.outcome, FileOutcome::CannotReplace);
    EXPECT_FALSE(result.converted.has_value());
    EXPECT_EQ(folder.read("out"), "precious");
    // The failure leaves neither a changed "out" nor a temporary file.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"in.fifo", "out"}));
    // The pipe was closed long before the producer had poured everything.
    EXPECT_LT(input.poured(), total / 2);
}

}  // namespace
