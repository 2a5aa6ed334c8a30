/*
 * Tests how the application folder is chosen and how delivered data files are found and cleaned
 * up. The decision logic in chooseAppFolder gets injected facts and an environment lookup from
 * factsOf and envOf, so no real ownership or variables are needed. The filesystem functions run
 * inside a fresh folder made by the TempFolder fixture. deliveredFile reads the real shipped data,
 * so earlier-version recognition is checked on actual bytes. ScopedEnv sets XDG_DATA_HOME around
 * the prepareAppFolder calls, which read the real environment.
 */
#include "core/app_folder.h"

#include "core/atomic_file.h"
#include "gtest_as_ordinary_user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The map is captured by value, so the lookup outlives its argument. An absent name gives nullopt,
// which stays distinct from a present empty value, as the empty XDG_DATA_HOME case needs.
zk::EnvLookup envOf(std::map<std::string, std::string> values) {
    return [values](const std::string& name) -> std::optional<std::string> {
        const auto it = values.find(name);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    };
}

// One trailing slash is dropped before the lookup, so "…/app/" matches an entry stored as "…/app".
zk::FolderCheck inSet(std::set<std::string> folders) {
    return [folders](const std::string& folder) {
        std::string f = folder;
        if (!f.empty() && f.back() == '/')
            f.pop_back();
        return folders.count(f) != 0;
    };
}

// Facts where every folder is the user's own and writable except those of notOwn, and only
// the folders of marked hold the install marker.
zk::FolderFacts factsOf(std::set<std::string> notOwn, std::set<std::string> marked = {}) {
    zk::FolderFacts facts;
    const auto notOwnFolder = inSet(std::move(notOwn));
    // Negating membership means an empty notOwn makes every folder count as own and writable.
    facts.ownWritable = [notOwnFolder](const std::string& f) { return !notOwnFolder(f); };
    facts.installedMarker = inSet(std::move(marked));
    return facts;
}

// A temporary folder, removed afterwards.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zk_app_XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so pattern holds the created folder's name. On
        // failure the test stops before root_ is set.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // Owner permissions are added back first, because a test may leave the folder unwritable
        // and removal would then fail. The error_code overloads keep TearDown from throwing.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    std::string path(const std::string& relative) const { return (root_ / relative).string(); }
    void put(const std::string& relative, const std::string& bytes) {
        // writeFileAtomically gets the full path, so its parent folders must exist first.
        fs::create_directories(fs::path(path(relative)).parent_path());
        ASSERT_TRUE(zk::writeFileAtomically(path(relative), bytes).ok()) << relative;
    }
    std::string get(const std::string& relative) const {
        std::string bytes;
        EXPECT_TRUE(zk::readWholeFile(path(relative), bytes)) << relative;
        return bytes;
    }
    // Every path under the folder, relative to it.
    std::set<std::string> listing(const std::string& relative) const {
        std::set<std::string> paths;
        // Both folders and files are listed, with '/' separators, for example "Data", "Data/Bin",
        // "Data/Bin/fetes.txt".
        for (const auto& entry : fs::recursive_directory_iterator(path(relative)))
            paths.insert(entry.path().lexically_relative(path(relative)).generic_string());
        return paths;
    }

    fs::path root_;
};

std::string deliveredFile(const std::string& relative) {
    std::string bytes;
    // The relative path is taken inside ZK_DATA_DIR itself, for example "Bin/fetes.txt", without a
    // leading "Data/".
    EXPECT_TRUE(zk::readWholeFile(std::string(ZK_DATA_DIR) + "/" + relative, bytes)) << relative;
    return bytes;
}

struct ChoiceCase {
    const char* what;
    std::string exe;              // relative to the temporary folder, or absolute
    std::set<std::string> notOwn; // folders not the user's own or not writable (relative)
    std::set<std::string> marked; // folders holding the install marker (relative)
    std::map<std::string, std::string> env;
    // Whether app/Data is created. The Data folder's ownership matters only when it exists.
    bool withData;
    std::string expected; // "EXE" for the executable's folder, else the folder itself
};

using AppFolderChoice = TempFolder;

TEST_F(AppFolderChoice, ExecutableFolderOrTheUsersDataFolder) {
    const std::map<std::string, std::string> home{{"HOME", "/home/léa"}};
    // Expected folder when XDG_DATA_HOME is unusable. A HOME with a trailing slash must give the
    // same string, without "//".
    const std::string user = "/home/léa/.local/share/zelkohtml/";
    const ChoiceCase cases[] = {
        {"build folder without a Data tree", "app", {}, {}, home, false, "EXE"},
        {"build or unpacked folder with its Data tree", "app", {}, {}, home, true, "EXE"},
        {"folder not the user's own (root running another's copy, or an install)",
         "app",
         {"app"},
         {},
         home,
         true,
         user},
        {"read-only folder, XDG_DATA_HOME set",
         "app",
         {"app"},
         {},
         {{"XDG_DATA_HOME", "/data/léa"}, {"HOME", "/home/léa"}},
         true,
         "/data/léa/zelkohtml/"},
        {"read-only folder, XDG_DATA_HOME with a trailing slash",
         "app",
         {"app"},
         {},
         {{"XDG_DATA_HOME", "/data/léa/"}},
         true,
         "/data/léa/zelkohtml/"},
        {"empty XDG_DATA_HOME is ignored",
         "app",
         {"app"},
         {},
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/léa/"}},
         true,
         user},
        {"relative XDG_DATA_HOME is ignored",
         "app",
         {"app"},
         {},
         {{"XDG_DATA_HOME", "données"}, {"HOME", "/home/léa"}},
         true,
         user},
        {"writable folder whose delivered Data tree is not the user's",
         "app",
         {"app/Data"},
         {},
         home,
         true,
         user},
        {"a Data folder that does not exist is not asked about",
         "app",
         {"app/Data"},
         {},
         home,
         false,
         "EXE"},
        // An installed copy run by the one who may write its folder: root.
        {"the install marker in a folder root owns", "app", {}, {"app"}, home, true, user},
        {"under /usr, writable (root)", "/usr/lib/zelkohtml", {}, {}, home, false, user},
        {"under /usr/local, writable (root)",
         "/usr/local/lib/zelkohtml",
         {},
         {},
         home,
         false,
         user},
        {"under /opt, writable (root)", "/opt/zelkohtml", {}, {}, home, false, user},
        {"no usable home: the executable's folder stays", "app", {"app"}, {}, {}, true, "EXE"},
        {"relative HOME is not usable", "app", {"app"}, {}, {{"HOME", "léa"}}, true, "EXE"},
    };
    for (const auto& c : cases) {
        // The app folder is rebuilt for each case so a Data folder from one case cannot leak into
        // the next. Absolute executables under /usr or /opt are never created, so only their path
        // decides.
        fs::remove_all(path("app"));
        fs::create_directories(path(c.withData ? "app/Data" : "app"));
        const bool absolute = c.exe.front() == '/';
        const std::string exe = absolute ? c.exe : path(c.exe);
        std::set<std::string> notOwn, marked;
        // Facts compare full paths, so relative entries are turned into paths under the temporary
        // folder.
        for (const auto& r : c.notOwn)
            notOwn.insert(path(r));
        for (const auto& r : c.marked)
            marked.insert(path(r));
        const auto choice = zk::chooseAppFolder(exe, factsOf(notOwn, marked), envOf(c.env));
        const bool inUserData = c.expected != "EXE";
        EXPECT_EQ(choice.folder, inUserData ? c.expected : exe + "/") << c.what;
        // The delivered folder is always the executable's folder with one trailing slash,
        // whichever folder is chosen.
        EXPECT_EQ(choice.deliveredFolder, exe + "/") << c.what;
        EXPECT_EQ(choice.inUserData, inUserData) << c.what;
    }
}

TEST_F(AppFolderChoice, TrailingSlashOfTheExecutableFolderIsKept) {
    // path("") already ends in a separator, so this checks that none is appended twice.
    const auto choice = zk::chooseAppFolder(path(""), factsOf({}), envOf({}));
    EXPECT_EQ(choice.folder.back(), '/');
    EXPECT_EQ(choice.folder.find("//"), std::string::npos) << choice.folder;
}

TEST(SystemFolder, WhereInstalledProgramsLive) {
    // Prefixes must match whole path components, so "/usrlocal", "/optional" and a "usr" under a
    // home folder do not count.
    const std::pair<const char*, bool> cases[] = {
        {"/usr/lib/zelkohtml", true},
        {"/usr/lib/zelkohtml/", true},
        {"/usr/local/lib/zelkohtml", true},
        {"/opt/zelkohtml", true},
        {"/usr", true},
        {"/home/léa/usr/lib/zelkohtml", false},
        {"/usrlocal/zelkohtml", false},
        {"/optional/zelkohtml", false},
        {"/work/build", false},
        {"/tmp/zelkohtml", false},
    };
    for (const auto& [folder, system] : cases)
        EXPECT_EQ(zk::isSystemFolder(folder), system) << folder;
}

TEST_F(AppFolderChoice, OwnWritableFolders) {
    EXPECT_TRUE(zk::isOwnWritableFolder(path("")));
    EXPECT_FALSE(zk::isOwnWritableFolder(path("absent")));
    put("file", "x");
    EXPECT_FALSE(zk::isOwnWritableFolder(path("file")));
    // Only one branch runs, depending on whether the tests run as root. Under root the folder is
    // handed to another user id.
    if (::geteuid() == 0) {
        // Root may write everywhere; a folder of another user's is still not root's own.
        fs::create_directory(path("theirs"));
        ASSERT_EQ(::chown(path("theirs").c_str(), 65534, 65534), 0);
        EXPECT_FALSE(zk::isOwnWritableFolder(path("theirs")));
    } else {
        // Everyone may write there, but it is root's.
        EXPECT_FALSE(zk::isOwnWritableFolder("/tmp"));
    }
}

TEST_F(AppFolderChoice, ReadOnlyFolderIsNotWritable) {
    ZK_AS_ORDINARY_USER();
    fs::create_directory(path("ro"));
    // Owner read and search only; full permissions are restored afterwards.
    fs::permissions(path("ro"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(zk::isOwnWritableFolder(path("ro")));
    fs::permissions(path("ro"), fs::perms::owner_all);
}

TEST_F(AppFolderChoice, InstallMarker) {
    fs::create_directories(path("app"));
    EXPECT_FALSE(zk::hasInstalledMarker(path("app")));
    fs::create_directories(path("app/installed"));
    // Only a file named installed counts; a folder of that name does not.
    EXPECT_FALSE(zk::hasInstalledMarker(path("app"))) << "a folder is no marker";
    fs::remove(path("app/installed"));
    put("app/installed", "");
    EXPECT_TRUE(zk::hasInstalledMarker(path("app")));
    // A trailing slash on the folder is accepted.
    EXPECT_TRUE(zk::hasInstalledMarker(path("app/")));
}

TEST_F(AppFolderChoice, WritableExecutableFolderIsUsedAsItIs) {
    put("app/Data/Bin/fetes.txt", "01 01 A\r\n");
    const auto choice = zk::prepareAppFolder(path("app"));
    EXPECT_EQ(choice.folder, path("app") + "/");
    EXPECT_FALSE(choice.inUserData);
    EXPECT_TRUE(choice.removedCopies.empty());
    // The listing shows the tree left exactly as it was: nothing added and nothing removed.
    EXPECT_EQ(listing("app"), (std::set<std::string>{"Data", "Data/Bin", "Data/Bin/fetes.txt"}));
}

// The environment variable name set to value for the life of the object, then restored.
class ScopedEnv final {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied, because setenv may invalidate the pointer getenv returns. name_
        // keeps the caller's pointer, so the name must outlive the object.
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(AppFolderChoice, InstalledCopyWritesNothingIntoItsFolder) {
    // An install the current user owns and may write to (root's view of /usr): only the
    // marker tells.
    put("usr/lib/zelkohtml/installed", "");
    put("usr/lib/zelkohtml/Data/Bin/fetes.txt", deliveredFile("Bin/fetes.txt"));
    put("usr/lib/zelkohtml/Data/Aide/ZelkoHTMLDOC.htm", "<html>aide</html>");
    // Taken before the call and compared after, proving nothing is written under usr.
    const std::set<std::string> installed = listing("usr");
    // Points the user's data folder into the temporary folder, so the user tree is made there.
    ScopedEnv xdg("XDG_DATA_HOME", path("home/.local/share"));

    const auto choice = zk::prepareAppFolder(path("usr/lib/zelkohtml"));
    EXPECT_TRUE(choice.inUserData);
    EXPECT_EQ(choice.folder, path("home/.local/share/zelkohtml/"));
    EXPECT_EQ(choice.deliveredFolder, path("usr/lib/zelkohtml/"));
    EXPECT_EQ(listing("usr"), installed);
    // The user's tree is started empty: its first start reports nothing missing, and the
    // delivered files are read where they were installed.
    EXPECT_EQ(listing("home/.local/share/zelkohtml"), (std::set<std::string>{"Data"}));

    // An install without a Data tree makes no user tree: its first start says so.
    fs::remove_all(path("home"));
    fs::remove_all(path("usr/lib/zelkohtml/Data"));
    // Still in user data, but no Data folder is made in the user's tree.
    EXPECT_TRUE(zk::prepareAppFolder(path("usr/lib/zelkohtml")).inUserData);
    EXPECT_FALSE(fs::exists(path("home/.local/share/zelkohtml/Data")));
}

TEST_F(AppFolderChoice, UnchangedCopiesOfEarlierVersionsGiveWayToTheDeliveredFiles) {
    // The user's tree as an earlier version left it: the name-day file copied at its first
    // start (the one delivered today was delivered then too) and the settings.
    const std::string fetes = deliveredFile("Bin/fetes.txt");
    put("usr/lib/zelkohtml/installed", "");
    put("usr/lib/zelkohtml/Data/Bin/fetes.txt", fetes);
    put("user/zelkohtml/Data/Bin/fetes.txt", fetes);
    put("user/zelkohtml/Data/Bin/ZelkoHTML.ini", "réglages");
    ScopedEnv xdg("XDG_DATA_HOME", path("user"));

    const auto choice = zk::prepareAppFolder(path("usr/lib/zelkohtml"));
    // Returned paths are relative to the Data folder. The settings file matches no delivered file,
    // so it stays with its contents.
    EXPECT_EQ(choice.removedCopies, (std::vector<std::string>{"Bin/fetes.txt"}));
    EXPECT_EQ(listing("user/zelkohtml"),
              (std::set<std::string>{"Data", "Data/Bin", "Data/Bin/ZelkoHTML.ini"}));
    EXPECT_EQ(get("user/zelkohtml/Data/Bin/ZelkoHTML.ini"), "réglages");
}

using DeliveredFiles = TempFolder;

TEST_F(DeliveredFiles, TheUsersOwnCopyWinsElseTheDeliveredOne) {
    // app and delivered end in slashes. Results are compared as strings, so joining must give
    // exactly one separator.
    const std::string app = path("user") + "/", delivered = path("usr") + "/";
    const auto help = zk::data::kHelpPage, fetes = zk::data::kNameDayFile;
    put("usr/Data/Aide/ZelkoHTMLDOC.htm", "aide livrée");
    put("usr/Data/Bin/fetes.txt", "livré");

    EXPECT_EQ(zk::deliveredFilePath(app, delivered, help), delivered + help.path());
    EXPECT_EQ(zk::deliveredFilePath(app, delivered, fetes), delivered + fetes.path());
    // Without a trailing slash too.
    EXPECT_EQ(zk::deliveredFilePath(path("user"), path("usr"), fetes), delivered + fetes.path());

    put("user/Data/Bin/fetes.txt", "les miens");
    // Once the user's copy exists it wins, but only for that file; the help page still comes from
    // the delivered folder.
    EXPECT_EQ(zk::deliveredFilePath(app, delivered, fetes), app + fetes.path());
    EXPECT_EQ(zk::deliveredFilePath(app, delivered, help), delivered + help.path());

    // A folder in its place is not a copy.
    fs::create_directories(path("user/Data/Aide/ZelkoHTMLDOC.htm"));
    // A folder at the file's path is not taken for the user's copy.
    EXPECT_EQ(zk::deliveredFilePath(app, delivered, help), delivered + help.path());

    // A copy run where it was built: one folder for both.
    EXPECT_EQ(zk::deliveredFilePath(delivered, delivered, help), delivered + help.path());
}

TEST(EarlierDeliveredFiles, AreRecognisedByteForByte) {
    const std::string fetes = deliveredFile("Bin/fetes.txt");
    const std::string help = deliveredFile("Aide/ZelkoHTMLDOC.htm");
    // An empty read would make the later checks pass or fail for the wrong reason.
    ASSERT_FALSE(fetes.empty());
    EXPECT_TRUE(zk::isCopyOfEarlierDeliveredFile(zk::data::kNameDayFile, fetes));
    // One more name, one name changed, another file's name.
    EXPECT_FALSE(zk::isCopyOfEarlierDeliveredFile(zk::data::kNameDayFile, fetes + "12 31 X\r\n"));
    std::string changed = fetes;
    // Flips the lowest bit of the middle byte, so a single changed bit must already break
    // recognition.
    changed[changed.size() / 2] ^= 1;
    EXPECT_FALSE(zk::isCopyOfEarlierDeliveredFile(zk::data::kNameDayFile, changed));
    // Identical bytes under another file's identity are not recognised.
    EXPECT_FALSE(zk::isCopyOfEarlierDeliveredFile(zk::data::kHelpPage, fetes));
    EXPECT_FALSE(zk::isCopyOfEarlierDeliveredFile(zk::data::kSettingsFile, fetes));
    // No version since copied the help page delivered now.
    EXPECT_FALSE(zk::isCopyOfEarlierDeliveredFile(zk::data::kHelpPage, help));
    EXPECT_FALSE(zk::isCopyOfEarlierDeliveredFile(zk::data::kHelpPage, ""));
}

TEST_F(DeliveredFiles, OnlyUnchangedCopiesAreRemoved) {
    const std::string fetes = deliveredFile("Bin/fetes.txt");
    put("copy/Data/Bin/fetes.txt", fetes);
    put("copy/Data/Aide/ZelkoHTMLDOC.htm", "<html>mon aide</html>");
    put("edited/Data/Bin/fetes.txt", fetes + "12 31 Moi\r\n");
    put("elsewhere/fetes.txt", fetes);
    fs::create_directories(path("link/Data/Bin"));
    // The link points at a file with the delivered bytes; neither the link nor its target may be
    // removed.
    fs::create_symlink(path("elsewhere/fetes.txt"), path("link/Data/Bin/fetes.txt"));

    EXPECT_EQ(zk::removeUnchangedCopies(path("copy") + "/"),
              (std::vector<std::string>{"Bin/fetes.txt"}));
    // The edited help page stays, and so does the emptied Bin folder.
    EXPECT_EQ(listing("copy"), (std::set<std::string>{"Data", "Data/Aide",
                                                      "Data/Aide/ZelkoHTMLDOC.htm", "Data/Bin"}));
    EXPECT_TRUE(zk::removeUnchangedCopies(path("edited")).empty());
    EXPECT_EQ(get("edited/Data/Bin/fetes.txt"), fetes + "12 31 Moi\r\n");
    EXPECT_TRUE(zk::removeUnchangedCopies(path("link")).empty());
    EXPECT_TRUE(fs::is_symlink(path("link/Data/Bin/fetes.txt")));
    EXPECT_EQ(get("elsewhere/fetes.txt"), fetes);
    // A missing folder gives an empty list rather than an error.
    EXPECT_TRUE(zk::removeUnchangedCopies(path("absent")).empty());
}

} // namespace
