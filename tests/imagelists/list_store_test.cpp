/*
 * Tests the list store: how a list's name comes from its file name, how a folder is scanned into a
 * fixed table of list slots, which typed names are accepted, where a list's file is found, and how
 * list files are read, parsed, formatted, written, created, renamed and moved to the backup
 * folder. The ListFolder fixture gives each of its tests a fresh temporary application folder
 * holding Data/Listes and its BakListes subfolder, and removes it afterwards. Its helpers put,
 * get, has and tree all work on paths relative to that list folder or its root, so no test depends
 * on another's files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gtest_as_ordinary_user.h"
#include "imagelists/list_store.h"

namespace fs = std::filesystem;

namespace zk {
namespace {

// A list folder inside a temporary application folder: <tmp>/Data/Listes.
class ListFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX part in place, so the template must be a writable array
        // rather than a string literal.
        char tmpl[] = "/tmp/zk-lists-XXXXXX";
        root_ = mkdtemp(tmpl);
        folder_ = root_ + "/Data/Listes";
        // One call makes Data, Listes and BakListes, so every test starts with the backup folder
        // present; one test removes it on purpose.
        fs::create_directories(folder_ + "/BakListes");
    }
    // remove_all takes away the whole temporary root, including the links the tests make, but not
    // link targets outside it such as /dev/zero.
    void TearDown() override { fs::remove_all(root_); }

    // The file is written in binary so CR LF and other bytes stay exactly as given; the temporary
    // stream closes at the end of the statement, so the file is complete before the next line
    // runs.
    void put(const std::string& name, const std::string& bytes = {}) const {
        std::ofstream(folder_ + "/" + name, std::ios::binary) << bytes;
    }
    // A file that cannot be read is reported as a failure naming its path, and whatever bytes were
    // read are still returned.
    std::string get(const std::string& relative) const {
        std::string bytes;
        EXPECT_TRUE(readWholeFile(folder_ + "/" + relative, bytes)) << relative;
        return bytes;
    }
    bool has(const std::string& relative) const {
        // symlink_status does not follow links, so a dangling link still counts as present.
        return fs::exists(fs::symlink_status(folder_ + "/" + relative));
    }
    // Every path under the temporary root, to see that nothing else appeared.
    std::set<std::string> tree() const {
        std::set<std::string> paths;
        for (const auto& e : fs::recursive_directory_iterator(root_))
            paths.insert(e.path().string());
        return paths;
    }

    std::string root_;
    std::string folder_;
};

// ---- Names of list files ----

TEST(ListNameOfFile, keepsListsAndTakesTheNameBeforeTheFirstDot) {
    struct Case {
        const char* file;
        const char* name; // "" when the file is not a list
    };
    const Case cases[] = {
        {"b.lst", "b"},
        {"a.LST", "a"},
        {"mixed.LsT", "mixed"},
        {"holiday.2004.lst", "holiday"},
        {"a.xlst", "a"}, // ends in "lst": the scan's rule
        {"!_c.lst", ""},
        {".lst", ""},
        {".hidden.lst", ""},
        {"notes.txt", ""},
        {"a.lst.bak", ""},
        {"xlst", ""}, // no dot: it would give an empty name
        {"st", ""},
        {"", ""},
        {"\xC3\xA9t\xC3\xA9.lst", "\xC3\xA9t\xC3\xA9"}, // été
        {"\xE9t\xE9.lst", ""},                          // not UTF-8: it could not be found again
    };
    // Each failure names the file, so one bad case does not hide the others.
    for (const Case& c : cases)
        EXPECT_EQ(listNameOfFile(c.file), c.name) << c.file;
}

// ---- The folder scan ----

TEST_F(ListFolder, scanKeepsTheListsInTheFoldersOrder) {
    // Of these five files only b.lst and a.LST name lists: "!_" is the backup prefix, ".lst" has
    // an empty name and notes.txt has another ending.
    for (const char* f : {"b.lst", "a.LST", "!_c.lst", ".lst", "notes.txt"})
        put(f, "http://x/1.gif\r\n");
    fs::create_directory(folder_ + "/sub.lst"); // a folder is not a list
    ListNameTable names;
    // Filling the table first checks that the scan clears every slot it does not fill.
    names.fill("old");
    // The names are expected in the order the folder gives them, not sorted.
    ASSERT_EQ(scanListFolder(folder_, names), 2u);

    // The platform's order, as the folder lists its two list files.
    std::vector<std::string> expected;
    // The expected order is read from the folder with readdir, since it differs between file
    // systems; substr(0, 1) turns "b.lst" into "b" and "a.LST" into "a".
    DIR* dir = opendir(folder_.c_str());
    while (const dirent* e = readdir(dir)) {
        const std::string n = e->d_name;
        if (n == "b.lst" || n == "a.LST")
            expected.push_back(n.substr(0, 1));
    }
    closedir(dir);
    EXPECT_EQ(names[0], expected[0]);
    EXPECT_EQ(names[1], expected[1]);
    // The slots after the two found names must be left empty.
    for (std::size_t i = 2; i < kListSlots; ++i)
        EXPECT_TRUE(names[i].empty()) << i;
    EXPECT_EQ(listCount(names), 2u);
}

TEST_F(ListFolder, scanOfAFolderThatCannotBeReadLeavesTheTableEmpty) {
    ListNameTable names;
    names.fill("old");
    // A folder that does not exist gives 0 and also empties the table filled with "old".
    EXPECT_EQ(scanListFolder(folder_ + "/missing", names), 0u);
    EXPECT_EQ(listCount(names), 0u);
    // The real folder holds only BakListes, which is not a list file.
    EXPECT_EQ(scanListFolder(folder_, names), 0u); // no list file at all
}

TEST_F(ListFolder, scanStopsAtTheLastSlot) {
    // 140 list files are more than the table holds, so the scan must stop at kListSlots.
    for (int i = 0; i < 140; ++i)
        put("l" + std::to_string(i) + ".lst");
    ListNameTable names;
    EXPECT_EQ(scanListFolder(folder_, names), kListSlots);
    // Which lists are kept depends on the folder's order, so only their count, their distinctness
    // and their existence are checked.
    std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), kListSlots);
    for (const std::string& n : names)
        EXPECT_TRUE(has(n + ".lst")) << n;
}

// A link to an ordinary file is a list named after the link; links to a folder or to nothing are
// skipped.
TEST_F(ListFolder, scanFollowsLinksToFilesOnly) {
    put("target.txt");
    fs::create_symlink(folder_ + "/target.txt", folder_ + "/linked.lst");
    fs::create_directory(root_ + "/dir");
    fs::create_symlink(root_ + "/dir", folder_ + "/dirlink.lst");
    fs::create_symlink(root_ + "/none", folder_ + "/broken.lst");
    ListNameTable names;
    ASSERT_EQ(scanListFolder(folder_, names), 1u);
    EXPECT_EQ(names[0], "linked");
}

TEST(ValidListIndex, firstListOrNoneOutsideTheRange) {
    struct Case {
        int index;
        std::size_t count;
        int expected;
    };
    // An index inside the range is kept, any other falls back to the first list, and an empty
    // table gives -1; for example {3, 3} is one past the last of three and gives 0.
    const Case cases[] = {{0, 3, 0},  {2, 3, 2},  {3, 3, 0},   {-1, 3, 0},
                          {99, 1, 0}, {0, 0, -1}, {-1, 0, -1}, {127, 128, 127}};
    for (const Case& c : cases)
        EXPECT_EQ(validListIndex(c.index, c.count), c.expected) << c.index << " of " << c.count;
}

// ---- List names typed by the user ----

TEST(IsValidListName, aNameIsAFileNameInsideTheListFolderOnly) {
    struct Case {
        std::string name;
        bool valid;
    };
    // A name is accepted only when "!_" + name + ".lst" is a single file name in the list folder
    // that reads back as the same name: no separators, no leading dot, no backup prefix, no inner
    // dot, no NUL and valid UTF-8.
    const Case cases[] = {
        {"plants", true},
        {"mes images", true},
        {"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80", true}, // été 😀
        {"what?", true},
        {std::string(249, 'x'), true}, // "!_" + name + ".lst" is 255 bytes
        {std::string(250, 'x'), false},
        {"", false},
        {".", false},
        {"..", false},
        {".hidden", false},
        {"!_plants", false},
        {"a/b", false},
        {"../evil", false},
        {"/etc/x", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
        {"holiday.2004", false}, // would read back as "holiday"
        {"\xE9t\xE9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidListName(c.name), c.valid) << c.name;
}

// ---- Where a list's file is ----

TEST_F(ListFolder, listFilePathPrefersTheExactNameThenTheEndingInAnyCase) {
    // B.lst and b.Lst both exist, so the exact name must win over a match of the ending in another
    // case.
    put("a.LST");
    put("holiday.2004.lst");
    put("B.lst");
    put("b.Lst");
    EXPECT_EQ(listFilePath(folder_, "a"), folder_ + "/a.LST");
    // A trailing slash on the folder does not give a doubled separator in the path.
    EXPECT_EQ(listFilePath(folder_ + "/", "a"), folder_ + "/a.LST");
    EXPECT_EQ(listFilePath(folder_, "B"), folder_ + "/B.lst");
    // No file is called b.lst, so the list "b" takes b.Lst, whose ending differs only in case.
    EXPECT_EQ(listFilePath(folder_, "b"), folder_ + "/b.Lst");
    // Only the ending may differ: the list "holiday" is holiday.lst, which does not exist,
    // and "A" is not the list a.
    EXPECT_EQ(listFilePath(folder_, "holiday"), folder_ + "/holiday.lst");
    EXPECT_EQ(listFilePath(folder_, "A"), folder_ + "/A.lst");
    // The path is returned even when no file matches, and reading it then reports Missing.
    EXPECT_EQ(readListFile(listFilePath(folder_, "holiday")).status, ListFileRead::Missing);
}

// ---- The list file format ----

TEST(ParseListFile, oneEntryPerNonEmptyLineExactlyAsRead) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> entries;
    };
    // A 200000-byte line shows that a line has no length limit of its own.
    const std::string longLine(200000, 'a');
    // Bytes that are not valid UTF-8 are read as Windows-1252 and turned into UTF-8; a byte order
    // mark is removed and UTF-16 is decoded; CR LF, LF and a lone CR each end a line, and empty
    // lines give no entry.
    const Case cases[] = {
        {"empty", "", {}},
        {"crlf", "http://a/1.gif\r\nhttp://a/2.gif\r\n", {"http://a/1.gif", "http://a/2.gif"}},
        {"no last line end", "x\r\ny", {"x", "y"}},
        {"empty lines skipped", "\r\n\r\nx\r\n\r\n\r\ny\r\n\r\n", {"x", "y"}},
        {"lf and lone cr", "x\ny\rz\n\r\n", {"x", "y", "z"}},
        {"spaces kept", "  x  \r\n\t\r\n", {"  x  ", "\t"}},
        {"windows-1252", "caf\xE9\x80\r\n", {"caf\xC3\xA9\xE2\x82\xAC"}},
        {"utf-8", "caf\xC3\xA9 \xF0\x9F\x98\x80\r\n", {"caf\xC3\xA9 \xF0\x9F\x98\x80"}},
        {"binary bytes", std::string("a\0b\x01\xFF\r\n", 7), {std::string("a\0b\x01\xC3\xBF", 6)}},
        {"very long line", longLine + "\r\nz", {longLine, "z"}},
        {"utf-8 with its mark", "\xEF\xBB\xBFhttp://a/1.gif\r\n", {"http://a/1.gif"}},
        {"utf-16 little-endian with its mark",
         std::string("\xFF\xFEh\0:\0\xE9\0\r\0\n\0\x3D\xD8\x00\xDE", 16),
         {"h:\xC3\xA9", "\xF0\x9F\x98\x80"}},
        {"utf-16 big-endian with its mark", std::string("\xFE\xFF\0x\0\r\0\n\0y", 10), {"x", "y"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseListFile(c.bytes), c.entries) << c.name;
}

TEST(IsListText, textInAnEncodingReadHereOnly) {
    struct Case {
        const char* name;
        std::string bytes;
        bool text;
    };
    // A file is text only without NUL and without control characters other than tab, CR, LF and
    // form feed; UTF-16 needs its mark, whole units, no lone surrogate and no NUL, while invalid
    // UTF-8 is still text because it is read as Windows-1252.
    const Case cases[] = {
        {"empty", "", true},
        {"ascii with tab and line ends", "a\tb\r\nc\nd\re\f", true},
        {"windows-1252", "caf\xE9\x80\x81\r\n", true},
        {"invalid utf-8 read as windows-1252", "\xC3\x28\xFF\r\n", true},
        {"utf-8", "caf\xC3\xA9\r\n", true},
        {"utf-16 with its mark",
         std::string("\xFF\xFE"
                     "a\0\r\0\n\0",
                     8),
         true},
        {"a nul byte", std::string("a\0b", 3), false},
        {"utf-16 without its mark", std::string("a\0b\0", 4), false},
        {"a control character",
         "a\x01"
         "b",
         false},
        {"delete", "a\x7F", false},
        {"escape", "a\x1B[0m", false},
        {"utf-16 cut in a unit",
         std::string("\xFF\xFE"
                     "a\0b",
                     5),
         false},
        {"utf-16 lone surrogate",
         std::string("\xFF\xFE\x3D\xD8"
                     "a\0",
                     6),
         false},
        {"utf-16 holding a nul",
         std::string("\xFF\xFE"
                     "a\0\0\0",
                     6),
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isListText(c.bytes), c.text) << c.name;
}

TEST(EntriesOfText, oneEntryPerNonEmptyLine) {
    // Text made only of line ends gives no entry.
    EXPECT_EQ(entriesOfText(""), std::vector<std::string>{});
    EXPECT_EQ(entriesOfText("\r\n\n\r"), std::vector<std::string>{});
    EXPECT_EQ(entriesOfText("http://a/1.gif"), std::vector<std::string>{"http://a/1.gif"});
    EXPECT_EQ(entriesOfText("a\r\n\r\nb\nc\r"), (std::vector<std::string>{"a", "b", "c"}));
    // Text, not file bytes: no decoding.
    EXPECT_EQ(entriesOfText("caf\xC3\xA9"), std::vector<std::string>{"caf\xC3\xA9"});
}

TEST(FitsListFile, countsEveryEntryWithItsLineEnd) {
    const std::size_t line = 1000; // 998 characters and CR LF
    // Each entry takes exactly 1000 bytes once written, so the bound holds kListFileMaxBytes /
    // 1000 of them, and room is what the bound has left.
    std::vector<std::string> entries(kListFileMaxBytes / line, std::string(line - 2, 'a'));
    const std::size_t room = kListFileMaxBytes - entries.size() * line;
    EXPECT_TRUE(fitsListFile(entries));
    // room - 2 characters plus CR LF fill exactly the room left, so the file meets the bound
    // without passing it.
    entries.push_back(std::string(room - 2, 'b')); // the file then takes exactly the bound
    EXPECT_TRUE(fitsListFile(entries));
    EXPECT_EQ(formatListFile(entries).size(), kListFileMaxBytes);
    // One more character makes the file one byte too large.
    entries.back() += 'b';
    EXPECT_FALSE(fitsListFile(entries));
    EXPECT_TRUE(fitsListFile({}));
    // A first entry written behind a UTF-8 mark counts the mark too.
    entries.back().pop_back();
    // A first entry that begins with "ÿþ" is written behind a three-byte UTF-8 mark and stays 998
    // bytes in UTF-8, so the file grows by 3 even though each line is still 1000 bytes.
    entries.front() = "\xC3\xBF\xC3\xBE" + std::string(line - 6, 'a');
    EXPECT_EQ(formatListFile(entries).size(), kListFileMaxBytes + 3);
    EXPECT_FALSE(fitsListFile(entries));
}

// Each kind of file is read through readListFile and must give its status and its count of
// entries.
TEST_F(ListFolder, onlyOrdinaryFilesOfAListsSizeAreRead) {
    put("x.lst", "http://a/1.gif\r\nhttp://a/2.gif\r\n");
    fs::create_directory(folder_ + "/folder.lst");
    // A named pipe with no writer: opening it for reading in the ordinary way would wait for one.
    ASSERT_EQ(::mkfifo((folder_ + "/pipe.lst").c_str(), 0644), 0);
    fs::create_symlink(folder_ + "/x.lst", folder_ + "/link.lst");
    fs::create_symlink(folder_ + "/pipe.lst", folder_ + "/pipelink.lst");
    fs::create_symlink(folder_ + "/none.lst", folder_ + "/dangling.lst");
    fs::create_symlink("/dev/zero", folder_ + "/zero.lst");
    // Sizes set without writing: at the bound, and one byte past it.
    const auto sized = [this](const std::string& name, std::uintmax_t size) {
        put(name);
        fs::resize_file(folder_ + "/" + name, size);
    };
    // Exactly kListFileMaxBytes bytes with no line end: one entry, at the bound and not past it.
    put("full.lst", std::string(kListFileMaxBytes, 'a'));
    sized("over.lst", kListFileMaxBytes + 1);
    // These bytes hold NUL and DEL, so the file is not text.
    put("binary.lst", std::string("\x7F"
                                  "ELF\x02\x01\x01\0\0\0",
                                  10));
    // Two UTF-16 little-endian lines behind their mark, read as two entries.
    put("utf16.lst", std::string("\xFF\xFEh\0:\0/\0/\0a\0\r\0\n\0h\0:\0/\0/\0b\0\r\0\n\0", 30));
    sized("huge.lst", std::uintmax_t{100} * 1024 * 1024);

    struct Case {
        const char* file;
        ListFileRead status;
        std::size_t entries;
    };
    const Case cases[] = {
        {"x.lst", ListFileRead::Loaded, 2},
        {"link.lst", ListFileRead::Loaded, 2},
        {"full.lst", ListFileRead::Loaded, 1}, // one line at the bound
        {"binary.lst", ListFileRead::NotText, 0},
        {"utf16.lst", ListFileRead::Loaded, 2},
        {"none.lst", ListFileRead::Missing, 0},
        {"dangling.lst", ListFileRead::Missing, 0},
        {"over.lst", ListFileRead::TooBig, 0},
        {"huge.lst", ListFileRead::TooBig, 0},
        // Never waited on: a named pipe without a writer, a device, a folder.
        {"pipe.lst", ListFileRead::Unreadable, 0},
        {"pipelink.lst", ListFileRead::Unreadable, 0},
        {"zero.lst", ListFileRead::Unreadable, 0},
        {"folder.lst", ListFileRead::Unreadable, 0},
    };
    for (const Case& c : cases) {
        // none.lst is never created, so it checks a plain missing file.
        const ListFileContent content = readListFile(folder_ + "/" + c.file);
        EXPECT_EQ(content.status, c.status) << c.file;
        EXPECT_EQ(content.entries.size(), c.entries) << c.file;
    }
}

TEST_F(ListFolder, aListFileTheUserCannotReadIsUnreadable_asOrdinaryUser) {
    ZK_AS_ORDINARY_USER();
    put("secret.lst", "http://s/1.gif\r\n");
    // Only the owner may write and nobody may read, so the read is refused.
    fs::permissions(folder_ + "/secret.lst", fs::perms::owner_write);
    const ListFileContent content = readListFile(folder_ + "/secret.lst");
    EXPECT_EQ(content.status, ListFileRead::Unreadable);
    EXPECT_TRUE(content.entries.empty());
}

TEST_F(ListFolder, aListThatIsALinkIsWrittenThroughIt) {
    fs::create_directory(root_ + "/elsewhere");
    std::ofstream(root_ + "/elsewhere/x.lst", std::ios::binary) << "a\r\n";
    fs::create_symlink(root_ + "/elsewhere/x.lst", folder_ + "/x.lst");
    // The link is read through to its target's one entry.
    std::vector<std::string> entries = readListFile(folder_ + "/x.lst").entries;
    entries.push_back("b");
    ASSERT_TRUE(writeListFile(folder_ + "/x.lst", entries).ok());
    // Writing goes to the target: the list file stays a link instead of being replaced by an
    // ordinary file.
    EXPECT_TRUE(fs::is_symlink(folder_ + "/x.lst"));
    EXPECT_EQ(get("x.lst"), "a\r\nb\r\n");
}

TEST(FormatListFile, entriesEachEndedByCrLfInTheNarrowestCode) {
    struct Case {
        const char* name;
        std::vector<std::string> entries;
        std::string bytes;
    };
    // ASCII is written as it is, text that fits Windows-1252 in that code, and anything else in
    // UTF-8; each result must parse back to the same entries.
    const Case cases[] = {
        {"none", {}, ""},
        {"ascii", {"a", "b"}, "a\r\nb\r\n"},
        {"windows-1252", {"caf\xC3\xA9"}, "caf\xE9\r\n"},
        {"outside windows-1252",
         {"caf\xC3\xA9", "\xF0\x9F\x98\x80"},
         "caf\xC3\xA9\r\n\xF0\x9F\x98\x80\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatListFile(c.entries), c.bytes) << c.name;
        EXPECT_EQ(parseListFile(formatListFile(c.entries)), c.entries) << c.name;
    }
    // Windows-1252 text that would read back as UTF-8 is written in UTF-8.
    const std::vector<std::string> tricky = {"\xC3\x83\xC2\xA9"}; // "Ã©"
    // As Windows-1252 this entry would be the bytes of é in UTF-8 and read back as é, so it must
    // be written in UTF-8 to stay the same.
    EXPECT_EQ(parseListFile(formatListFile(tricky)), tricky);
}

TEST(FormatListFile, aBeginningThatReadsAsAByteOrderMarkIsWrittenBehindAMarkOfItsOwn) {
    // "ÿþ" and "þÿ" in Windows-1252 are the marks of UTF-16, whatever the length of the
    // file; U+FEFF in UTF-8 is the mark the reader takes off.
    const std::vector<std::vector<std::string>> cases = {
        {"\xC3\xBF\xC3\xBE\x1B x", "b"},
        {"\xC3\xBF\xC3\xBE\x1B xy", "b"},
        {"\xC3\xBE\xC3\xBF" "a"},
        {"\xEF\xBB\xBF" "a", "\xEF\xBB\xBF"},
        {"\xEF\xBB\xBF\xF0\x9F\x98\x80"},
    };
    for (const std::vector<std::string>& entries : cases) {
        const std::string bytes = formatListFile(entries);
        EXPECT_EQ(parseListFile(bytes), entries) << bytes;
        // The first three bytes must be the UTF-8 mark.
        EXPECT_EQ(bytes.compare(0, 3, "\xEF\xBB\xBF"), 0) << bytes;
    }
    // Anywhere else they are entries like others.
    EXPECT_EQ(formatListFile({"a", "\xC3\xBF\xC3\xBE"}), "a\r\n\xFF\xFE\r\n");
}

TEST_F(ListFolder, aListFileWithEmptyLinesIsWrittenBackWithoutThem) {
    // Empty lines are dropped when read, so the rewritten file no longer has them.
    put("x.lst", "a\r\n\r\n\r\nb\r\n");
    std::vector<std::string> entries = readListFile(folder_ + "/x.lst").entries;
    entries.push_back("c");
    ASSERT_TRUE(writeListFile(folder_ + "/x.lst", entries).ok());
    EXPECT_EQ(get("x.lst"), "a\r\nb\r\nc\r\n");
}

TEST_F(ListFolder, aFailedWriteLeavesThePreviousFileWhole) {
    put("x.lst", "http://old/1.gif\r\nhttp://old/2.gif\r\n");
    const std::vector<std::string> big(2000, std::string(100, 'n'));
    // Files of at most 1000 bytes: the new content cannot be written.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    // The new content is 2000 lines of 102 bytes each, far past the 1000-byte limit.
    const WriteResult r = writeListFile(folder_ + "/x.lst", big);
    // The old limit is restored before get reads the file and before the other checks.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(get("x.lst"), "http://old/1.gif\r\nhttp://old/2.gif\r\n");
    // The folder must hold only x.lst and BakListes.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2)
        << "no temporary file left beside it";
}

TEST_F(ListFolder, aReadOnlyListFileIsNotReplaced) {
    put("x.lst", "a\r\n");
    // The file may not be written, so it is kept with its old bytes and the write reports
    // CannotCreate.
    fs::permissions(folder_ + "/x.lst", fs::perms::owner_read | fs::perms::group_read);
    const WriteResult r = writeListFile(folder_ + "/x.lst", {"b"});
    EXPECT_EQ(r.status, WriteStatus::CannotCreate);
    EXPECT_EQ(get("x.lst"), "a\r\n");
}

TEST_F(ListFolder, writingIntoAMissingFolderCannotCreate) {
    EXPECT_EQ(writeListFile(folder_ + "/none/x.lst", {"a"}).status, WriteStatus::CannotCreate);
}

// ---- Create, rename, delete ----

TEST_F(ListFolder, createMakesAnEmptyFileAndNeverEmptiesOne) {
    ASSERT_TRUE(createListFile(folder_, "plants").ok());
    EXPECT_TRUE(has("plants.lst"));
    EXPECT_EQ(get("plants.lst"), "");

    put("trees.lst", "http://t/1.jpg\r\n");
    EXPECT_EQ(createListFile(folder_, "trees").status, ListFileStatus::AlreadyExists);
    EXPECT_EQ(get("trees.lst"), "http://t/1.jpg\r\n");

    // a.LST-style endings count: the list "old" already has old.LST, so no old.lst is made beside
    // it.
    put("old.LST", "http://o/1.jpg\r\n"); // the list "old" already has its file
    EXPECT_EQ(createListFile(folder_, "old").status, ListFileStatus::AlreadyExists);
    EXPECT_FALSE(has("old.lst"));

    // A folder that does not exist gives Failed, not InvalidName.
    EXPECT_EQ(createListFile(folder_ + "/missing", "x").status, ListFileStatus::Failed);
}

TEST_F(ListFolder, refusedNamesTouchNoFileAnywhere) {
    put("a.lst", "keep\r\n");
    // Each name is refused both for a new list and as the new name in a rename; "x.y" would read
    // back as "x".
    const std::string names[] = {"",
                                 ".",
                                 "..",
                                 ".hidden",
                                 "!_a",
                                 "../a",
                                 "../../x",
                                 "sub/x",
                                 "a\\b",
                                 "BakListes/x",
                                 std::string("a\0b", 3),
                                 "x.y",
                                 "/tmp/zk-evil"};
    const std::set<std::string> before = tree();
    for (const std::string& n : names) {
        EXPECT_EQ(createListFile(folder_, n).status, ListFileStatus::InvalidName) << n;
        EXPECT_EQ(renameListFile(folder_, "a", n).status, ListFileStatus::InvalidName) << n;
    }
    // No file or folder was made, moved or removed anywhere under the root.
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(get("a.lst"), "keep\r\n");
    EXPECT_FALSE(fs::exists("/tmp/zk-evil.lst"));
}

TEST_F(ListFolder, renameMovesTheFileAndNeverReplacesAnother) {
    put("a.lst", "A\r\n");
    put("b.lst", "B\r\n");
    ASSERT_TRUE(renameListFile(folder_, "a", "c").ok());
    EXPECT_FALSE(has("a.lst"));
    EXPECT_EQ(get("c.lst"), "A\r\n");

    // The target b already exists, so neither file changes.
    EXPECT_EQ(renameListFile(folder_, "c", "b").status, ListFileStatus::AlreadyExists);
    EXPECT_EQ(get("c.lst"), "A\r\n");
    EXPECT_EQ(get("b.lst"), "B\r\n");

    EXPECT_TRUE(renameListFile(folder_, "c", "c").ok()); // same name: nothing to do
    EXPECT_EQ(get("c.lst"), "A\r\n");

    // A list with no file gives Failed and creates nothing.
    EXPECT_EQ(renameListFile(folder_, "none", "d").status, ListFileStatus::Failed);
    EXPECT_FALSE(has("d.lst"));

    put("up.LST", "U\r\n");
    // The source's ending may be in any case; the renamed file has the ending ".lst".
    ASSERT_TRUE(renameListFile(folder_, "up", "down").ok());
    EXPECT_EQ(get("down.lst"), "U\r\n");
    EXPECT_FALSE(has("up.LST"));
}

TEST_F(ListFolder, deleteMovesTheFileToItsBackupName) {
    put("plants.lst", "http://p/1.png\r\n");
    ASSERT_TRUE(moveListToBackup(folder_, "plants").ok());
    EXPECT_FALSE(has("plants.lst"));
    EXPECT_EQ(get("BakListes/!_plants.lst"), "http://p/1.png\r\n");
    // The backup is BakListes/"!_" + name + ".lst", and backupListPath gives the same path.
    EXPECT_EQ(backupListPath(folder_, "plants"), folder_ + "/BakListes/!_plants.lst");
}

TEST_F(ListFolder, deleteKeepsTheListWhenItsBackupNameIsTaken) {
    put("plants.lst", "new\r\n");
    put("BakListes/!_plants.lst", "old backup\r\n");
    // An older backup of the same name is never overwritten; the list stays where it was.
    EXPECT_EQ(moveListToBackup(folder_, "plants").status, ListFileStatus::AlreadyExists);
    EXPECT_EQ(get("plants.lst"), "new\r\n");
    EXPECT_EQ(get("BakListes/!_plants.lst"), "old backup\r\n");
}

TEST_F(ListFolder, deleteRemakesAMissingBackupFolderAndFailsWithoutAFile) {
    // The backup folder is gone, so moving a list must make it again.
    fs::remove(folder_ + "/BakListes");
    put("a.LST", "a\r\n");
    ASSERT_TRUE(moveListToBackup(folder_, "a").ok());
    EXPECT_EQ(get("BakListes/!_a.lst"), "a\r\n");

    // No file for "holiday" gives Failed; a name reaching out of the folder gives InvalidName.
    EXPECT_EQ(moveListToBackup(folder_, "holiday").status, ListFileStatus::Failed);
    EXPECT_EQ(moveListToBackup(folder_, "../x").status, ListFileStatus::InvalidName);
}

} // namespace
} // namespace zk
