/*
 * Checks the saving helpers of core/atomic_file.h against real files, in a fresh folder under /tmp
 * for each test. The helpers cover whole replacement through a temporary and a rename, refusal of
 * read-only files, folders, pipes and devices, writing through links, backup copies, removal of
 * leftover temporaries and the French failure messages. The process puts its own fsync in front of
 * the system's; it notes the path of every folder it syncs before passing the call on. A test can
 * therefore clear that list, save, and then look for the folder it expects. The fixture makes the
 * folder in SetUp, removes it in TearDown, and reads, writes and lists names inside it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/atomic_file.h"
#include "gtest_as_ordinary_user.h"

namespace fs = std::filesystem;

// Every folder this process syncs, recorded on the way to the system's fsync: the saves
// must make their rename durable too.
std::vector<std::string>& syncedFolders() {
    // A function-local static, so the list exists before the first fsync and is shared by every
    // test in the process; a test must clear it before the save it checks.
    static std::vector<std::string> folders;
    return folders;
}

// A definition with C linkage in the test program is found before the C library's, so the saves'
// fsync calls land here.
extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    // RTLD_NEXT finds the next fsync after this one, the system's, and the lookup is done once on
    // the first call.
    static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat st {};
    // Only folders are noted; syncing the file's own data passes through without a record.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        std::error_code error;
        // The /proc/self/fd link of a descriptor names the path that was opened. With the
        // error_code overload a failed read gives an empty path, which is noted as an empty string
        // rather than throwing.
        syncedFolders().push_back(
            fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string());
    }
    // The real sync still happens, so the saves behave as they do outside the test.
    return real(fd);
}

namespace zk {
namespace {

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zk-atomic-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override {
        // Some tests leave the folder without write permission, and remove_all could not then
        // delete its entries; owner permissions are restored first.
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }
    // Absolute path of this test's folder, set by mkdtemp from the template in SetUp.
    std::string dir_;

    // A file that cannot be read fails the test, naming the file, but does not stop it; the bytes
    // read so far are returned.
    std::string read(const std::string& name) const {
        std::string bytes;
        EXPECT_TRUE(readWholeFile(dir_ + "/" + name, bytes)) << name;
        return bytes;
    }
    void put(const std::string& name, const std::string& bytes) const {
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // the next line looks at it.
        std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
    }
    // Lists only direct entries, so a temporary left by a save shows up as an extra name.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            found.insert(entry.path().filename().string());
        return found;
    }
    // Shared by the run as whoever runs and the run as an ordinary user. Renaming over a file
    // needs only the folder's write permission, so the refusal must come from writeFileAtomically
    // looking at the file's own mode.
    void expectReadOnlyFileLeftAsItIs() const {
        const std::string path = dir_ + "/f.txt";
        put("f.txt", "mine");
        fs::permissions(path,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const WriteResult r = writeFileAtomically(path, "replaced");
        EXPECT_EQ(r.status, WriteStatus::CannotCreate);
        EXPECT_EQ(read("f.txt"), "mine");
        // The mode is compared under the all mask, so only the permission bits count and they must
        // be exactly as set.
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // No temporary is left beside the refused file.
        EXPECT_EQ(names(), std::set<std::string>{"f.txt"});
    }
};

// A failed save during the session is told in French with the file named; a file that
// could not be created keeps the banner's message.
TEST(WriteFailureMessage, namesTheFileAndWhatHappened) {
    // Only the text of the path is used; no file is made.
    const std::string path = "/home/u/Data/Listes/images.lst";
    // ENOSPC gets the disk-full wording, while another errno such as EIO is given by its number.
    EXPECT_EQ(writeFailureMessage({WriteStatus::WriteFailed, ENOSPC}, path),
              "Disque plein : /home/u/Data/Listes/images.lst n'a pas été enregistré ; le fichier "
              "garde ce qu'il contenait.");
    EXPECT_EQ(writeFailureMessage({WriteStatus::WriteFailed, EIO}, path),
              "Erreur d'entrée-sortie 5 : /home/u/Data/Listes/images.lst n'a pas été enregistré ; "
              "le fichier garde ce qu'il contenait.");
    // For a file that could not be created, the errno and the path are not in the message.
    EXPECT_EQ(writeFailureMessage({WriteStatus::CannotCreate, EACCES}, path),
              "\r\nERREUR en écriture");
    // A default result is no failure and gives an empty message.
    EXPECT_EQ(writeFailureMessage({}, path), "");
}

// After the rename, the folder that holds the new name is synced, for a new file, a file
// replaced, a file written through a link (its target's folder) and a backup copy.
TEST_F(AtomicFile, theFolderIsSyncedAfterTheRename) {
    fs::create_directory(dir_ + "/sub");
    fs::create_symlink(dir_ + "/sub/target.txt", dir_ + "/link.txt");
    // The /proc/self/fd links give resolved paths, so the expected folder is made canonical in
    // case /tmp is reached through a link.
    const std::string folder = fs::canonical(dir_).string();
    // The cases run in order and depend on each other: the second replaces the file the first
    // made, and the backup copies that same file.
    struct Case {
        const char* what;
        std::function<bool()> save;
        std::string folder;
    } const cases[] = {
        {"a new file", [&] { return writeFileAtomically(dir_ + "/new.txt", "a").ok(); }, folder},
        {"a file replaced", [&] { return writeFileAtomically(dir_ + "/new.txt", "b").ok(); },
         folder},
        {"through a link", [&] { return writeFileAtomically(dir_ + "/link.txt", "c").ok(); },
         folder + "/sub"},
        {"a backup copy",
         [&] {
             std::string backup;
             return keepBackupCopy(dir_ + "/new.txt", backup).ok();
         },
         folder},
    };
    for (const Case& c : cases) {
        // Cleared so that only the syncs of this one save are searched.
        syncedFolders().clear();
        ASSERT_TRUE(c.save()) << c.what;
        // The folder is looked for among all those synced, so other syncs during the save do not
        // fail the case.
        EXPECT_NE(std::find(syncedFolders().begin(), syncedFolders().end(), c.folder),
                  syncedFolders().end())
            << c.what;
    }
}

TEST_F(AtomicFile, replacesTheFileWholeAndLeavesNoTemporary) {
    const std::string path = dir_ + "/f.txt";
    ASSERT_TRUE(writeFileAtomically(path, "old").ok());
    ASSERT_TRUE(writeFileAtomically(path, "new content").ok());
    std::string bytes;
    ASSERT_TRUE(readWholeFile(path, bytes));
    EXPECT_EQ(bytes, "new content");
    // One entry in the folder means the temporary was renamed into place rather than left beside
    // the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AtomicFile, missingFolderCannotBeCreated) {
    // The missing folder is not made for the file, so the save cannot start.
    const auto r = writeFileAtomically(dir_ + "/none/f.txt", "x");
    EXPECT_EQ(r.status, WriteStatus::CannotCreate);
}

TEST_F(AtomicFile, readOnlyFolderKeepsThePreviousFile) {
    ZK_AS_ORDINARY_USER();
    const std::string path = dir_ + "/f.txt";
    ASSERT_TRUE(writeFileAtomically(path, "old").ok());
    // Read and search stay, so the old file can still be read, but no temporary can be created in
    // the folder.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(writeFileAtomically(path, "new").status, WriteStatus::CannotCreate);
    std::string bytes;
    ASSERT_TRUE(readWholeFile(path, bytes));
    EXPECT_EQ(bytes, "old");
}

TEST_F(AtomicFile, aFolderInPlaceOfTheFileIsNotReplaced) {
    fs::create_directory(dir_ + "/d");
    // A folder in the way fails the save and is left a folder; reading it as a file fails too.
    EXPECT_FALSE(writeFileAtomically(dir_ + "/d", "x").ok());
    EXPECT_TRUE(fs::is_directory(dir_ + "/d"));
    std::string bytes;
    EXPECT_FALSE(readWholeFile(dir_ + "/d", bytes));
}

TEST_F(AtomicFile, failedWriteKeepsThePreviousFileWhole) {
    const std::string path = dir_ + "/f.txt";
    ASSERT_TRUE(writeFileAtomically(path, "previous").ok());
    // A file size limit makes the write fail part way, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // With a 4-byte limit, only the first 4 of the 25 bytes of the new content fit in the
    // temporary, so the write fails part way.
    small.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto r = writeFileAtomically(path, "a much longer new content");
    // Restored straight after the save, so the reads below and later tests are not cut at 4 bytes.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(r.status, WriteStatus::WriteFailed);
    std::string bytes;
    ASSERT_TRUE(readWholeFile(path, bytes));
    EXPECT_EQ(bytes, "previous");
    // The failed temporary is removed, leaving only the old file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// A file its owner made read-only is not replaced behind the owner's back, whoever runs.
TEST_F(AtomicFile, readOnlyFileIsLeftAsItIs) {
    expectReadOnlyFileLeftAsItIs();
}

TEST_F(AtomicFile, readOnlyFileIsLeftAsItIs_asOrdinaryUser) {
    ZK_AS_ORDINARY_USER();
    expectReadOnlyFileLeftAsItIs();
    // The user may not write a file that only its owner's group may write either.
    const std::string path = dir_ + "/g.txt";
    put("g.txt", "group's");
    // The owner itself may not write, but its group may.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::group_write);
    // If the ordinary user belongs to that group the file is writable to it and the check does not
    // apply, so it is skipped.
    if (::access(path.c_str(), W_OK) != 0) {
        EXPECT_EQ(writeFileAtomically(path, "x").status, WriteStatus::CannotCreate);
        EXPECT_EQ(read("g.txt"), "group's");
    }
}

TEST_F(AtomicFile, namedPipeOrDeviceInPlaceOfTheFileIsNotReplaced) {
    ASSERT_EQ(::mkfifo((dir_ + "/pipe").c_str(), 0644), 0);
    // The link leads to a character device; writing through it must not put a regular file in
    // place of /dev/null.
    fs::create_symlink("/dev/null", dir_ + "/null");
    for (const char* name : {"pipe", "null"}) {
        EXPECT_EQ(writeFileAtomically(dir_ + "/" + name, "x").status, WriteStatus::CannotCreate)
            << name;
    }
    EXPECT_TRUE(fs::is_fifo(dir_ + "/pipe"));
    EXPECT_TRUE(fs::is_symlink(dir_ + "/null"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // Neither a temporary nor a regular file is left under either name.
    EXPECT_EQ(names(), (std::set<std::string>{"null", "pipe"}));
}

TEST_F(AtomicFile, symbolicLinkIsWrittenThroughToItsTarget) {
    fs::create_directories(dir_ + "/real/deeper");
    fs::create_directory(dir_ + "/links");
    put("real/deeper/settings.ini", "old");
    struct Case {
        const char* link;
        const char* pointsTo;
    } const cases[] = {
        {"links/absolute", nullptr}, // filled in below: an absolute target
        {"links/relative", "../real/deeper/settings.ini"},
        {"links/chain", "relative"}, // a link to a link
    };
    // The absolute target depends on dir_, known only at run time, so this link is made here
    // rather than from the table.
    fs::create_symlink(dir_ + "/real/deeper/settings.ini", dir_ + "/links/absolute");
    for (const Case& c : cases) {
        // Skips the absolute case, already made above.
        if (c.pointsTo)
            fs::create_symlink(c.pointsTo, dir_ + "/" + c.link);
    }
    for (const Case& c : cases) {
        // Each case writes different content, so the read below shows that this link's save
        // reached the target.
        const std::string content = std::string("through ") + c.link;
        ASSERT_TRUE(writeFileAtomically(dir_ + "/" + c.link, content).ok()) << c.link;
        EXPECT_EQ(read("real/deeper/settings.ini"), content) << c.link;
        // The link survives, so the rename went to the target's name and not to the link's.
        EXPECT_TRUE(fs::is_symlink(dir_ + "/" + c.link)) << c.link;
    }
    // The temporary files were made in the target's folder and are gone.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(dir_ + "/real/deeper"), fs::directory_iterator()), 1);
    // Only the three links are in their folder: nothing was made or left there.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ + "/links"), fs::directory_iterator()), 3);
    std::string target;
    ASSERT_TRUE(resolveWriteTarget(dir_ + "/links/chain", target));
    // Both sides are made canonical because the resolved target may be spelled with a relative
    // part.
    EXPECT_EQ(fs::canonical(target), fs::canonical(dir_ + "/real/deeper/settings.ini"));
}

TEST_F(AtomicFile, linksThatCannotBeWrittenThrough) {
    // A dangling link gets its target made; a loop or a link to a read-only file fails.
    fs::create_symlink("made.txt", dir_ + "/dangling");
    ASSERT_TRUE(writeFileAtomically(dir_ + "/dangling", "new").ok());
    EXPECT_EQ(read("made.txt"), "new");
    EXPECT_TRUE(fs::is_symlink(dir_ + "/dangling"));

    fs::create_symlink("loop2", dir_ + "/loop1");
    fs::create_symlink("loop1", dir_ + "/loop2");
    // Two links pointing at each other have no final target, so the save and the resolution both
    // fail.
    EXPECT_EQ(writeFileAtomically(dir_ + "/loop1", "x").status, WriteStatus::CannotCreate);
    std::string target;
    EXPECT_FALSE(resolveWriteTarget(dir_ + "/loop1", target));

    put("ro.txt", "kept");
    // Owner read only, so this is a read-only file reached through a link, refused as when named
    // directly.
    fs::permissions(dir_ + "/ro.txt", fs::perms::owner_read);
    fs::create_symlink("ro.txt", dir_ + "/to-ro");
    EXPECT_EQ(writeFileAtomically(dir_ + "/to-ro", "x").status, WriteStatus::CannotCreate);
    EXPECT_EQ(read("ro.txt"), "kept");
    // Only made.txt was added; no temporary is left from any of the failed saves.
    EXPECT_EQ(names(),
              (std::set<std::string>{"dangling", "loop1", "loop2", "made.txt", "ro.txt", "to-ro"}));
}

TEST_F(AtomicFile, backupCopyKeepsTheFileAsItWas) {
    put("ZelkoHTML.ini", "23O\r\n");
    // An older backup is replaced by the fresh copy.
    put("ZelkoHTML.ini.bak", "an older backup");
    std::string backup;
    ASSERT_TRUE(keepBackupCopy(dir_ + "/ZelkoHTML.ini", backup).ok());
    // The backup is the file's path with ".bak" added, reported through the out parameter.
    EXPECT_EQ(backup, dir_ + "/ZelkoHTML.ini.bak");
    EXPECT_EQ(read("ZelkoHTML.ini.bak"), "23O\r\n");
    // A copy, not a second name: the next save of the file leaves it alone.
    ASSERT_TRUE(writeFileAtomically(dir_ + "/ZelkoHTML.ini", "mended").ok());
    EXPECT_EQ(read("ZelkoHTML.ini.bak"), "23O\r\n");
    EXPECT_EQ(names(), (std::set<std::string>{"ZelkoHTML.ini", "ZelkoHTML.ini.bak"}));

    // A very large file is given the backup name without a copy; saving over it later
    // leaves the backup whole all the same.
    const std::string big = dir_ + "/big.ini";
    put("big.ini", "x");
    // 16 << 20 is 16777216, so the file has 16777217 bytes.
    fs::resize_file(big, (std::uintmax_t{16} << 20) + 1);
    ASSERT_TRUE(keepBackupCopy(big, backup).ok());
    // A link count of 2 shows the backup is a second name of the same file, not a copy.
    EXPECT_EQ(fs::hard_link_count(big), 2u);
    ASSERT_TRUE(writeFileAtomically(big, "small").ok());
    // The save renamed a new file over big.ini, so the old file, still under the backup name,
    // keeps its full size.
    EXPECT_EQ(fs::file_size(backup), (std::uintmax_t{16} << 20) + 1);
    EXPECT_EQ(read("big.ini"), "small");
    fs::remove(big);
    fs::remove(backup);

    // A linked file is kept beside its target.
    fs::create_directory(dir_ + "/real");
    put("real/p.cfg", "1\r\nx\r\n");
    // A relative link in dir_ to real/p.cfg; the backup goes beside the target, real/p.cfg.bak.
    fs::create_symlink("real/p.cfg", dir_ + "/p.cfg");
    ASSERT_TRUE(keepBackupCopy(dir_ + "/p.cfg", backup).ok());
    EXPECT_EQ(backup, dir_ + "/real/p.cfg.bak");
    EXPECT_EQ(read("real/p.cfg.bak"), "1\r\nx\r\n");
}

TEST_F(AtomicFile, backupOfWhatIsNotAnOrdinaryFileIsRefused) {
    ASSERT_EQ(::mkfifo((dir_ + "/pipe").c_str(), 0644), 0);
    fs::create_directory(dir_ + "/folder");
    std::string backup;
    for (const char* name : {"pipe", "folder", "absent"})
        EXPECT_EQ(keepBackupCopy(dir_ + "/" + name, backup).status, WriteStatus::CannotCreate)
            << name;
    // Nothing was created for any refused name.
    EXPECT_EQ(names(), (std::set<std::string>{"folder", "pipe"}));
}

TEST_F(AtomicFile, staleTemporaryFilesOfOwnFilesAreRemovedAndNothingElse) {
    // The names below the file names each differ from a leftover in one respect: unknown base
    // name, length other than six, a non-alphanumeric character, a lock held, or not a regular
    // file.
    const std::set<std::string> kept = {
        "ZelkoHTML.ini", // the files themselves
        "ZelkoHTML.ini.bak",
        "notes.txt.Ab12Cd",      // not one of the program's files
        "ZelkoHTML.ini.Ab12C",   // five characters
        "ZelkoHTML.ini.Ab12Cde", // seven
        "ZelkoHTML.ini.Ab-2Cd",  // not a letter or digit
        "ZelkoHTML.ini.InUse1",  // a save in progress holds it
        "ZelkoHTML.ini.Folder",  // a folder
        "ZelkoHTML.ini.Link12",  // a link, even to a leftover
        "ZelkoHTML.ini.Pipe12",  // a named pipe
    };
    // A leftover is one of the program's own names, a dot and six letters or digits; the backup
    // name counts as one of its own.
    const std::set<std::string> stale = {"ZelkoHTML.ini.Ab12Cd", "ZelkoHTML.ini.bak.zzzzzz",
                                         "ZelkoHTML.ini.000000"};
    for (const std::string& name : kept)
        put(name, "x");
    for (const std::string& name : stale)
        put(name, "half a save");
    fs::remove(dir_ + "/ZelkoHTML.ini.Folder");
    fs::create_directory(dir_ + "/ZelkoHTML.ini.Folder");
    fs::remove(dir_ + "/ZelkoHTML.ini.Link12");
    // Replaced by a link, which is kept whatever it points at.
    fs::create_symlink("ZelkoHTML.ini.Ab12C", dir_ + "/ZelkoHTML.ini.Link12");
    fs::remove(dir_ + "/ZelkoHTML.ini.Pipe12");
    ASSERT_EQ(::mkfifo((dir_ + "/ZelkoHTML.ini.Pipe12").c_str(), 0644), 0);
    // The exclusive flock stands for a save still writing this temporary. flock locks belong to
    // the open file, so the cleanup's own attempt on it conflicts.
    const int inUse = ::open((dir_ + "/ZelkoHTML.ini.InUse1").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(inUse, 0);
    ASSERT_EQ(::flock(inUse, LOCK_EX), 0);

    const auto own = [](std::string_view name) {
        return name == "ZelkoHTML.ini" || name == "ZelkoHTML.ini.bak";
    };
    // Returns the number removed, here the three leftovers.
    EXPECT_EQ(removeStaleTemporaryFiles(dir_, own), stale.size());
    EXPECT_EQ(names(), kept);
    ::close(inUse);
    // Once the save is over (its process gone), its leftover goes too.
    EXPECT_EQ(removeStaleTemporaryFiles(dir_, own), 1u);
    EXPECT_EQ(names().count("ZelkoHTML.ini.InUse1"), 0u);
    // A missing folder removes nothing and gives 0.
    EXPECT_EQ(removeStaleTemporaryFiles(dir_ + "/absent", own), 0u);
}

} // namespace
} // namespace zk
