/*
 * Checks readOrdinaryFile and openOrdinaryFile on entries made in a fresh folder under /tmp. Each
 * test tells apart the statuses Ok, TooBig, Missing, NotAFile and Failed. Pipes, folders and
 * devices are classed without being read, and the size bound is applied even to files that report
 * no size.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ordinary_file.h"
#include "gtest_as_ordinary_user.h"

namespace fs = std::filesystem;

namespace zk {
namespace {

class OrdinaryFile : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zk-ordinary-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    // The tests here change no folder permissions, so remove_all can delete everything.
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string dir_;
};

TEST_F(OrdinaryFile, readsOnlyAnOrdinaryFileWithinTheBound) {
    put("small", "12345");
    put("empty", "");
    fs::create_directory(path("folder"));
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
    fs::create_symlink("small", path("link"));
    fs::create_symlink("pipe", path("link-to-pipe"));
    fs::create_symlink("absent", path("dangling"));
    // The bound is the largest size accepted: the 5-byte file passes with 5 but not with 4, and an
    // empty file passes with 0.
    struct Case {
        std::string path;
        std::size_t bound;
        ReadStatus status;
        std::string bytes;
    } const cases[] = {
        {path("small"), 5, ReadStatus::Ok, "12345"},
        {path("small"), 4, ReadStatus::TooBig, ""},
        {path("small"), 0, ReadStatus::TooBig, ""},
        {path("empty"), 0, ReadStatus::Ok, ""},
        {path("link"), 100, ReadStatus::Ok, "12345"}, // links are followed
        {path("absent"), 100, ReadStatus::Missing, ""},
        {path("absent/below"), 100, ReadStatus::Missing, ""},
        {path("small/below"), 100, ReadStatus::Missing, ""},
        {path("dangling"), 100, ReadStatus::Missing, ""},
        // Never opened, so a pipe without a writer cannot make the reader wait.
        {path("pipe"), 100, ReadStatus::NotAFile, ""},
        {path("link-to-pipe"), 100, ReadStatus::NotAFile, ""},
        {path("folder"), 100, ReadStatus::NotAFile, ""},
        {"/dev/zero", 100, ReadStatus::NotAFile, ""},
        {"/dev/null", 100, ReadStatus::NotAFile, ""},
        // A file whose size is not known beforehand is still cut at the bound.
        {"/proc/self/maps", 10, ReadStatus::TooBig, ""},
    };
    for (const Case& c : cases) {
        const ReadResult r = readOrdinaryFile(c.path, c.bound);
        EXPECT_EQ(r.status, c.status) << c.path << " bound " << c.bound;
        EXPECT_EQ(r.bytes, c.bytes) << c.path;
    }
    // The same file fits a 1 MiB bound, so the refusal above came from the bound alone.
    EXPECT_TRUE(readOrdinaryFile("/proc/self/maps", 1 << 20).ok());
}

TEST_F(OrdinaryFile, openGivesADescriptorOfTheFileOnly) {
    put("f", "abc");
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
    // Set to values the call must overwrite, so each check sees what the call wrote.
    ReadStatus status = ReadStatus::Failed;
    int error = -1;
    const int fd = openOrdinaryFile(path("f"), status, error);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(status, ReadStatus::Ok);
    char buffer[8] = {};
    // A read of 3 bytes shows the descriptor is at the start of the file and opened for reading.
    EXPECT_EQ(::read(fd, buffer, sizeof buffer), 3);
    ::close(fd);
    EXPECT_EQ(openOrdinaryFile(path("pipe"), status, error), -1);
    EXPECT_EQ(status, ReadStatus::NotAFile);
    EXPECT_EQ(openOrdinaryFile(path("none"), status, error), -1);
    EXPECT_EQ(status, ReadStatus::Missing);
    EXPECT_EQ(error, ENOENT);
}

TEST_F(OrdinaryFile, unreadableFileFails_asOrdinaryUser) {
    ZK_AS_ORDINARY_USER();
    put("secret", "x");
    // Write permission only, no read: the open fails with EACCES for the ordinary user, giving
    // Failed.
    fs::permissions(path("secret"), fs::perms::owner_write);
    const ReadResult r = readOrdinaryFile(path("secret"), 100);
    EXPECT_EQ(r.status, ReadStatus::Failed);
    EXPECT_EQ(r.error, EACCES);
    EXPECT_TRUE(r.bytes.empty());
}

} // namespace
} // namespace zk
