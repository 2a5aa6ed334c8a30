/*
 * These tests check the zk rules for opening and saving the editor's text files. The first group
 * is pure functions: which extensions are only shown and never loaded, a path's folder, where a
 * preview goes, the 32768-byte limit, the save name and the HTML wrapping. The TextFileTest
 * fixture gives each test a fresh temporary folder, made with mkdtemp and removed afterwards.
 * Those tests write real bytes, then read them back through readTextFileForEditor and
 * readWholeFile. They cover decoding, line breaks, binary refusal, encoding on save and the French
 * refusal messages.
 */
#include "texttools/text_files.h"

#include "core/atomic_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using zk::OpenStatus;
using zk::SaveKind;

TEST(OpenFileRules, ExtensionsShownNotLoaded) {
    struct Row {
        const char* path;
        const char* key;
        bool shown;
    };
    // The key comes from the last dot of the last path component only, so "site.html/notes" gives
    // an empty key. ASCII letters are lowercased but "É" stays, as in ".ÉtÉ". The key is cut to
    // five characters, counting the dot: ".htmlx" gives ".html", ".JPEGS" gives ".jpeg", and six
    // "É" give four.
    const Row rows[] = {
        {"Photo.JPG", ".jpg", true},
        {"page.htmlx", ".html", true},
        {"notes", "", false},
        {"/home/u/a.HTM", ".htm", true},
        {"/home/u/b.html", ".html", true},
        {"c.jpeg", ".jpeg", true},
        {"c.JPEGS", ".jpeg", true},
        {"d.gif", ".gif", true},
        {"e.Png", ".png", true},
        {"f.bmp", ".bmp", true},
        {"lettre.txt", ".txt", false},
        {"archive.html.txt", ".txt", false},
        {"photo.jpg.bak", ".bak", false},
        {"/home/u/site.html/notes", "", false},
        {"/home/u/fin.", ".", false},
        {"/home/u/.htm", ".htm", true},
        {"été.ÉTÉ", ".ÉtÉ", false},
        {"x.ÉÉÉÉÉÉ", ".ÉÉÉÉ", false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(zk::extensionKey(r.path), r.key) << r.path;
        EXPECT_EQ(zk::isWebOrPictureFile(r.path), r.shown) << r.path;
    }
}

// The trailing slash is kept, and a bare file name has an empty folder.
TEST(OpenFileRules, FolderOfAPath) {
    EXPECT_EQ(zk::folderOf("/home/u/Mes documents/lettre.txt"), "/home/u/Mes documents/");
    EXPECT_EQ(zk::folderOf("/lettre.txt"), "/");
    EXPECT_EQ(zk::folderOf("lettre.txt"), "");
}

TEST(OpenFileRules, WhereAPageIsShown) {
    struct Row {
        int inProgram;
        int newWindow;
        zk::PreviewAction action;
    };
    // In these rows an inProgram of 1 wins whatever newWindow is. Otherwise newWindow picks the
    // action: 0 shell-opens, 1 launches a browser and 2 does nothing. An inProgram of 2 behaves
    // like 0.
    const Row rows[] = {
        {1, 0, zk::PreviewAction::InProgram}, {1, 1, zk::PreviewAction::InProgram},
        {0, 0, zk::PreviewAction::ShellOpen}, {0, 1, zk::PreviewAction::LaunchBrowser},
        {0, 2, zk::PreviewAction::Nothing},   {2, 0, zk::PreviewAction::ShellOpen},
    };
    for (const auto& r : rows)
        EXPECT_EQ(zk::previewActionFor(r.inProgram, r.newWindow), r.action)
            << r.inProgram << " " << r.newWindow;
}

TEST(OpenFileRules, SizeLimit) {
    // The limit is inclusive: 32768 bytes pass and 32769 fail.
    EXPECT_TRUE(zk::textFileSizeAllowed(0));
    EXPECT_TRUE(zk::textFileSizeAllowed(32768));
    EXPECT_FALSE(zk::textFileSizeAllowed(32769));
}

TEST(SaveFileRules, NameGetsTheExtensionOfTheFilter) {
    struct Row {
        const char* chosen;
        SaveKind kind;
        const char* saved;
    };
    // Only the file name's last extension is replaced. Dots in folders stay, so "v1.2/notes"
    // becomes "notes.html". A bare trailing dot becomes "fin.txt", and ".htm" becomes ".html".
    const Row rows[] = {
        {"/home/u/Mes documents/lettre.txt", SaveKind::Html, "/home/u/Mes documents/lettre.html"},
        {"lettre.old.txt", SaveKind::Text, "lettre.txt"},
        {"notes", SaveKind::Text, "notes.txt"},
        {"notes", SaveKind::Html, "notes.html"},
        {"/home/u/v1.2/notes", SaveKind::Html, "/home/u/v1.2/notes.html"},
        {"/home/u/v1.2/page.htm", SaveKind::Html, "/home/u/v1.2/page.html"},
        {"fin.", SaveKind::Text, "fin.txt"},
        {"page.html", SaveKind::Text, "page.txt"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(zk::saveFileName(r.chosen, r.kind), r.saved) << r.chosen;
}

TEST(SaveFileRules, FilterEntry) {
    // Only filter entry 2 means HTML; every other index here, including 0 and 3, falls back to
    // Text.
    EXPECT_EQ(zk::saveKindForFilter(1), SaveKind::Text);
    EXPECT_EQ(zk::saveKindForFilter(2), SaveKind::Html);
    EXPECT_EQ(zk::saveKindForFilter(0), SaveKind::Text);
    EXPECT_EQ(zk::saveKindForFilter(3), SaveKind::Text);
}

TEST(SaveFileRules, HtmlPageWrapping) {
    // The wrap adds an empty head and no body tag, even around empty content.
    EXPECT_EQ(zk::wrapHtmlForSave("<b>Salut</b>"), "<html><head></head><b>Salut</b></html>");
    EXPECT_EQ(zk::wrapHtmlForSave(""), "<html><head></head></html>");
}

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zk_text_files_XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place in the string's buffer, so pattern then holds the
        // created folder's path. If creation fails, the ASSERT stops the test before dir_ is used.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps teardown from throwing when removal fails.
        fs::remove_all(dir_, ignored);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    void write(const std::string& file, const std::string& bytes) const {
        // Binary mode writes "\r" and "\n" bytes unchanged, so the tests control the exact bytes
        // on disk.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string read(const std::string& file) const {
        std::string bytes;
        // This is EXPECT rather than ASSERT, because ASSERT cannot return from a function that
        // returns a value.
        EXPECT_TRUE(zk::readWholeFile(file, bytes)) << file;
        return bytes;
    }
    fs::path dir_;
};

TEST_F(TextFileTest, ExactlyTheLimitIsLoadedOneByteMoreIsRefused) {
    write(path("limite.txt"), std::string(32768, 'a'));
    write(path("trop.txt"), std::string(32769, 'a'));
    const zk::OpenedText atLimit = zk::readTextFileForEditor(path("limite.txt"));
    EXPECT_EQ(atLimit.status, OpenStatus::Loaded);
    // A file of exactly the limit loads in full; one byte more gives TooBig and empty text.
    EXPECT_EQ(atLimit.text, std::string(32768, 'a'));
    const zk::OpenedText tooBig = zk::readTextFileForEditor(path("trop.txt"));
    EXPECT_EQ(tooBig.status, OpenStatus::TooBig);
    EXPECT_TRUE(tooBig.text.empty());
}

TEST_F(TextFileTest, FilesThatCannotBeOpened) {
    EXPECT_EQ(zk::readTextFileForEditor(path("absent.txt")).status, OpenStatus::CannotOpen);
    // A directory is refused as CannotOpen too.
    EXPECT_EQ(zk::readTextFileForEditor(dir_.string()).status, OpenStatus::CannotOpen);
    // A named pipe without a writer and a device are refused at once, never waited on.
    ASSERT_EQ(mkfifo(path("tube.txt").c_str(), 0600), 0);
    EXPECT_EQ(zk::readTextFileForEditor(path("tube.txt")).status, OpenStatus::CannotOpen);
    EXPECT_EQ(zk::readTextFileForEditor("/dev/zero").status, OpenStatus::CannotOpen);
}

TEST_F(TextFileTest, DecodingAndLineBreaks) {
    struct Row {
        const char* what;
        std::string bytes;
        const char* text;
    };
    // Bytes that are not valid UTF-8 decode as Windows-1252, so 0xE9 becomes "é" and 0x80 becomes
    // "€". Each lone "\r", lone "\n" and "\r\n" comes out as "\r\n".
    const Row rows[] = {
        {"Windows-1252", "caf\xE9 \x80\n", "café €\r\n"},
        {"UTF-8", "日本\rné", "日本\r\nné"},
        {"plain ASCII, mixed line breaks", "a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd"},
        {"empty file", "", ""},
    };
    for (const auto& r : rows) {
        write(path("f.txt"), r.bytes);
        const zk::OpenedText opened = zk::readTextFileForEditor(path("f.txt"));
        EXPECT_EQ(opened.status, OpenStatus::Loaded) << r.what;
        EXPECT_EQ(opened.text, r.text) << r.what;
    }
}

TEST_F(TextFileTest, FilesThatAreNotTextAreRefused) {
    struct Row {
        const char* what;
        std::string bytes;
        OpenStatus status;
    };
    // Each string is built with an explicit length so its embedded NULs survive. A NUL anywhere,
    // or either UTF-16 mark, makes the file NotText, while other control bytes and the UTF-8 mark
    // still load.
    const Row rows[] = {
        {"a picture's header", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
         OpenStatus::NotText},
        {"a NUL late in a text", std::string("texte\0", 6), OpenStatus::NotText},
        {"UTF-16 with its mark",
         std::string("\xFF\xFE"
                     "a\0b\0",
                     6),
         OpenStatus::NotText},
        {"UTF-16 big-endian, no NUL", "\xFE\xFF\x65\xE5", OpenStatus::NotText},
        {"control characters other than NUL are text", "a\x01\x1B[0m\tb", OpenStatus::Loaded},
        {"a UTF-8 mark is text", "\xEF\xBB\xBFnoël", OpenStatus::Loaded},
    };
    for (const auto& r : rows) {
        write(path("f.bin"), r.bytes);
        const zk::OpenedText opened = zk::readTextFileForEditor(path("f.bin"));
        EXPECT_EQ(opened.status, r.status) << r.what;
        // Refused results carry no text.
        if (r.status != OpenStatus::Loaded) {
            EXPECT_TRUE(opened.text.empty()) << r.what;
        }
    }
}

TEST_F(TextFileTest, AUtf8TextWithEmojiSurvivesSaveAndOpen) {
    // The text mixes emoji with a skin-tone modifier, CJK, CRLF and a no-break space. It cannot be
    // saved as Windows-1252, so it must come back byte for byte.
    const std::string text = "Noël 👍🏽 日本\r\nfin\u00A0!";
    const std::string file = path("emoji.txt");
    ASSERT_TRUE(zk::saveTextFile(file, text).ok());
    const zk::OpenedText back = zk::readTextFileForEditor(file);
    ASSERT_EQ(back.status, OpenStatus::Loaded);
    EXPECT_EQ(back.text, text);
}

TEST_F(TextFileTest, RefusalMessages) {
    EXPECT_EQ(zk::openErrorMessage(OpenStatus::NotText),
              "\r\nCe fichier n'est pas un texte\r\nque ZelkoHTML sait lire !");
    EXPECT_EQ(zk::openErrorMessage(OpenStatus::CannotOpen),
              "\r\n\r\nImpossible d'ouvrir ce fichier");
    EXPECT_EQ(zk::openErrorMessage(OpenStatus::TooBig),
              "\r\nLe fichier que vous tentez d'ouvrir\r\nest trop gros pour ZelkoHTML !");
    EXPECT_EQ(zk::openErrorMessage(OpenStatus::Loaded), "");
    EXPECT_EQ(zk::writeErrorMessage(), "\r\nERREUR en écriture");
}

TEST_F(TextFileTest, SavingTextReplacesTheFile) {
    const std::string file = path("lettre.txt");
    write(file, "ancien contenu bien plus long");
    // When every character fits Windows-1252 the file is saved in it, so "é" becomes byte 0xE9.
    // The shorter content must fully replace the longer old file, leaving no tail.
    ASSERT_TRUE(zk::saveTextFile(file, "café\r\n").ok());
    EXPECT_EQ(read(file), "caf\xE9\r\n");
    ASSERT_TRUE(zk::saveTextFile(file, "café 日本\r\n").ok());
    EXPECT_EQ(read(file), "café 日本\r\n") << "UTF-8 when a character does not fit";
    const zk::OpenedText back = zk::readTextFileForEditor(file);
    EXPECT_EQ(back.text, "café 日本\r\n");
}

TEST_F(TextFileTest, SavingAPage) {
    const std::string file = path("page.html");
    ASSERT_TRUE(zk::saveHtmlFile(file, zk::wrapHtmlForSave("é 日 👍")).ok());
    // Characters beyond Windows-1252 become decimal references: U+65E5 gives "&#26085;" and
    // U+1F44D gives "&#128077;". "é" stays a single byte.
    EXPECT_EQ(read(file), "<html><head></head>\xE9 &#26085; &#128077;</html>");
}

TEST_F(TextFileTest, SavingIntoAMissingFolderFails) {
    // Both savers report failure when the parent folder does not exist.
    EXPECT_FALSE(zk::saveTextFile(path("absent/lettre.txt"), "x").ok());
    EXPECT_FALSE(zk::saveHtmlFile(path("absent/page.html"), "x").ok());
}

} // namespace
