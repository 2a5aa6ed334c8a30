/*
 * Keeps lists of addresses as files NAME.lst in one folder, one address per line. scanListFolder
 * fills a fixed table with list names, and listFilePath finds a list's file whatever the case of
 * its extension; creation and renaming consult it to refuse a name that a differently cased file
 * already holds. readListFile checks and decodes a file (UTF-16 behind a mark, UTF-8 or
 * Windows-1252) into entries, and formatListFile encodes entries for writeListFile. Renames and
 * moves into the BakListes backup folder are made with renameNoReplace.
 */
#include "imagelists/list_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "core/ordinary_file.h"
#include "core/text.h"

namespace zk {

namespace {

// Longest file name the system takes; the backup name adds "!_" and ".lst" to a name.
constexpr std::size_t kNameMax = 255;
// "!_" plus ".lst": a list name of 249 bytes passes isValidListName, one of 250 fails.
constexpr std::size_t kBackupExtra = 6;

bool endsWithLstAnyCase(std::string_view name) {
    return name.size() >= 3 && equalsIgnoringAsciiCase(name.substr(name.size() - 3), "lst");
}

// An empty folder stays empty, so paths are relative to the working directory and forEachEntry
// opens ".".
std::string withSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + '/';
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A symbolic link or an entry whose type readdir leaves unknown is judged by stat, which follows
// links.
bool isPlainFile(const std::string& folder, const dirent* entry) {
    if (entry->d_type == DT_REG)
        return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    struct stat st {};
    return ::stat((folder + entry->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

template <class Visit> void forEachEntry(const std::string& folder, Visit visit) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!visit(entry))
            break;
    }
    ::closedir(dir);
}

// Renames without ever replacing an existing file.
ListFileResult renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // A file system without the flag: check, then rename.
        if (pathExists(to))
            return {ListFileStatus::AlreadyExists, EEXIST};
        if (std::rename(from.c_str(), to.c_str()) == 0)
            return {};
        err = errno;
    }
    if (err == EEXIST)
        return {ListFileStatus::AlreadyExists, err};
    return {ListFileStatus::Failed, err};
}

} // namespace

// Names fill the table from its front; the count stops at the first empty slot.
std::size_t listCount(const ListNameTable& names) {
    std::size_t n = 0;
    while (n < names.size() && !names[n].empty())
        ++n;
    return n;
}

// The name is what comes before the first dot: "Cats.LST" gives "Cats", "a.b.lst" gives "a".
std::string listNameOfFile(std::string_view fileName) {
    if (fileName.empty() || fileName.front() == '.' || fileName.front() == '!')
        return {};
    if (!endsWithLstAnyCase(fileName) || !isValidUtf8(fileName))
        return {};
    const std::size_t dot = fileName.find('.');
    if (dot == std::string_view::npos)
        return {};
    return std::string(fileName.substr(0, dot));
}

// Every slot is emptied, then names go in readdir order until the table is full, later files being
// left out. notFiles gets list-like entries that stat finds neither regular nor a folder; a
// dangling link fails stat and goes to neither.
std::size_t scanListFolder(const std::string& folder, ListNameTable& names,
                           std::vector<std::string>* notFiles) {
    for (std::string& slot : names)
        slot.clear();
    const std::string base = withSlash(folder);
    std::size_t n = 0;
    forEachEntry(base, [&](const dirent* entry) {
        std::string name = listNameOfFile(entry->d_name);
        if (name.empty())
            return true;
        if (isPlainFile(base, entry)) {
            names[n++] = std::move(name);
            return n < names.size();
        }
        struct stat st {};
        if (notFiles && ::stat((base + entry->d_name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode) &&
            !S_ISREG(st.st_mode))
            notFiles->push_back(entry->d_name);
        return true;
    });
    return n;
}

bool isValidListName(std::string_view name) {
    if (name.empty() || name.front() == '!')
        return false;
    // The explicit length 4 keeps the NUL byte in the refused set.
    if (name.find_first_of(std::string_view("/\\.\0", 4)) != std::string_view::npos)
        return false;
    return name.size() + kBackupExtra <= kNameMax && isValidUtf8(name);
}

// The exact NAME.lst wins when it exists, even as a dangling link; otherwise the first entry that
// is NAME byte for byte, a dot and lst in any case. With neither, the exact path comes back, so
// callers comparing it with their own path detect a differently cased file.
std::string listFilePath(const std::string& folder, std::string_view name) {
    const std::string base = withSlash(folder);
    const std::string exact = base + std::string(name) + ".lst";
    if (pathExists(exact))
        return exact;
    std::string found;
    forEachEntry(base, [&](const dirent* entry) {
        const std::string_view file = entry->d_name;
        if (file.size() == name.size() + 4 && file.substr(0, name.size()) == name &&
            file[name.size()] == '.' && endsWithLstAnyCase(file)) {
            found = base + std::string(file);
            return false;
        }
        return true;
    });
    return found.empty() ? exact : found;
}

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Whether a file starting with this entry may need the UTF-8 mark formatListFile puts before
// a beginning that would read back as a byte-order mark ("ÿþ", "þÿ" or U+FEFF).
bool mayNeedUtf8Mark(std::string_view first) {
    const std::string_view yThorn = "\xC3\xBF\xC3\xBE";
    const std::string_view thornY = "\xC3\xBE\xC3\xBF";
    return first.substr(0, 4) == yThorn || first.substr(0, 4) == thornY ||
           first.substr(0, 3) == kUtf8Mark;
}

} // namespace

// Counted in UTF-8 bytes with CR LF per entry, never fewer than Windows-1252 would take; the loop
// stops as soon as the limit is passed.
bool fitsListFile(const std::vector<std::string>& entries) {
    std::size_t size = !entries.empty() && mayNeedUtf8Mark(entries.front()) ? kUtf8Mark.size() : 0;
    for (const std::string& entry : entries) {
        size += entry.size() + 2;
        if (size > kListFileMaxBytes)
            return false;
    }
    return true;
}

// Lines end at CR, LF or CR LF and empty lines are dropped: "a\r\n\r\nb" gives a and b, and a last
// line without an end is kept.
std::vector<std::string> entriesOfText(std::string_view text) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n')
            continue;
        if (i > start)
            entries.emplace_back(text.substr(start, i - start));
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return entries;
}

namespace {

// The byte order of a UTF-16 text by its mark: 1 little-endian, 2 big-endian, 0 none.
int utf16Order(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return 1;
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
        return 2;
    return 0;
}

// The UTF-8 of a UTF-16 text after its mark; nullopt when it is cut or holds a lone
// surrogate.
std::optional<std::string> utf16ToUtf8(std::string_view bytes, int order) {
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = std::uint8_t(bytes[i]);
        const auto b = std::uint8_t(bytes[i + 1]);
        return order == 1 ? char32_t(a | b << 8) : char32_t(a << 8 | b);
    };
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        if (cp >= 0xDC00 && cp <= 0xDFFF)
            return std::nullopt;
        // A high surrogate needs a low one in the next unit; decoding began at index 2, past the
        // mark.
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 2 >= bytes.size())
                return std::nullopt;
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return std::nullopt;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        appendUtf8(out, cp);
    }
    return out;
}

// UTF-16 text that does not decode falls through to the byte rules. The UTF-8 mark is taken off
// only when the whole file is valid UTF-8; otherwise its bytes are read as Windows-1252 characters
// at the start of the first entry.
std::string listText(std::string_view bytes) {
    if (const int order = utf16Order(bytes)) {
        if (std::optional<std::string> text = utf16ToUtf8(bytes, order))
            return *std::move(text);
    }
    if (bytes.substr(0, 3) == kUtf8Mark && isValidUtf8(bytes))
        bytes.remove_prefix(3);
    return decodeTextFile(bytes);
}

// Tab, LF, CR and form feed are allowed; bytes above 127 never count.
bool isControl(char32_t c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F;
}

} // namespace

std::vector<std::string> parseListFile(std::string_view bytes) {
    return entriesOfText(listText(bytes));
}

bool isListText(std::string_view bytes) {
    // Unlike listText, UTF-16 that does not decode makes the file not text instead of falling back
    // to the byte rules.
    if (const int order = utf16Order(bytes)) {
        const std::optional<std::string> text = utf16ToUtf8(bytes, order);
        return text && std::none_of(text->begin(), text->end(),
                                    [](char c) { return isControl(std::uint8_t(c)); });
    }
    return std::none_of(bytes.begin(), bytes.end(),
                        [](char c) { return isControl(std::uint8_t(c)); });
}

// entries is filled only when the status is Loaded.
ListFileContent readListFile(const std::string& path) {
    ListFileContent content;
    ReadResult read = readOrdinaryFile(path, kListFileMaxBytes);
    switch (read.status) {
    case ReadStatus::Ok:
        if (!isListText(read.bytes)) {
            content.status = ListFileRead::NotText;
            break;
        }
        content.status = ListFileRead::Loaded;
        content.entries = parseListFile(read.bytes);
        break;
    case ReadStatus::Missing:
        content.status = ListFileRead::Missing;
        break;
    case ReadStatus::TooBig:
        content.status = ListFileRead::TooBig;
        break;
    case ReadStatus::NotAFile:
    case ReadStatus::Failed:
        content.status = ListFileRead::Unreadable;
        break;
    }
    return content;
}

std::string formatListFile(const std::vector<std::string>& entries) {
    std::size_t size = 0;
    for (const std::string& entry : entries)
        size += entry.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& entry : entries) {
        text += entry;
        text += "\r\n";
    }
    // Addresses are nearly always ASCII, the same bytes in either code: a long list is
    // then written without converting it.
    unsigned char high = 0;
    // The OR of all bytes has its high bit set when any byte is above 127.
    for (const char c : text)
        high |= static_cast<unsigned char>(c);
    if (high < 0x80)
        return text;
    std::string bytes = encodeTextFile(text);
    // A first entry starting "ÿþ" or "þÿ" in Windows-1252, or with U+FEFF in UTF-8, would read
    // back as a byte-order mark: such a file is written in UTF-8 behind a mark of its own,
    // which the reader takes off again.
    if (utf16Order(bytes) != 0 || bytes.compare(0, 3, kUtf8Mark) == 0)
        return std::string(kUtf8Mark) + text;
    return bytes;
}

WriteResult writeListFile(const std::string& path, const std::vector<std::string>& entries) {
    return writeFileAtomically(path, formatListFile(entries));
}

// Creates an empty file. The lookup refuses a name held by a file with a differently cased
// extension, O_EXCL an existing exact file, a dangling link included; a failed close reports
// Failed with the file already made.
ListFileResult createListFile(const std::string& folder, std::string_view name) {
    if (!isValidListName(name))
        return {ListFileStatus::InvalidName, EINVAL};
    const std::string path = withSlash(folder) + std::string(name) + ".lst";
    if (listFilePath(folder, name) != path)
        return {ListFileStatus::AlreadyExists, EEXIST}; // a.LST already holds list a
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        return {err == EEXIST ? ListFileStatus::AlreadyExists : ListFileStatus::Failed, err};
    }
    if (::close(fd) != 0)
        return {ListFileStatus::Failed, errno};
    return {};
}

ListFileResult renameListFile(const std::string& folder, std::string_view oldName,
                              std::string_view newName) {
    if (!isValidListName(newName))
        return {ListFileStatus::InvalidName, EINVAL};
    // Only the new name is validated. Names differing only in case go on to a rename, as the
    // lookup of the new name compares name bytes exactly.
    if (oldName == newName)
        return {};
    const std::string target = withSlash(folder) + std::string(newName) + ".lst";
    if (listFilePath(folder, newName) != target || pathExists(target))
        return {ListFileStatus::AlreadyExists, EEXIST};
    // The source comes from listFilePath, so old.LST is found too, while the target always ends in
    // lowercase .lst; a missing source fails in the rename.
    return renameNoReplace(listFilePath(folder, oldName), target);
}

std::string backupListPath(const std::string& folder, std::string_view name) {
    return withSlash(folder) + "BakListes/!_" + std::string(name) + ".lst";
}

ListFileResult moveListToBackup(const std::string& folder, std::string_view name) {
    // Looser than isValidListName: only empty names, slashes and NUL are refused.
    if (name.empty() || name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
        return {ListFileStatus::InvalidName, EINVAL};
    const std::string source = listFilePath(folder, name);
    struct stat st {};
    // lstat, so a symbolic link is moved itself rather than its target.
    if (::lstat(source.c_str(), &st) != 0)
        return {ListFileStatus::Failed, errno};
    if (S_ISDIR(st.st_mode))
        return {ListFileStatus::Failed, EISDIR};
    ::mkdir((withSlash(folder) + "BakListes").c_str(), 0755); // made at start; again if removed
    // An existing backup of that name is not replaced, and the list then stays in place.
    return renameNoReplace(source, backupListPath(folder, name));
}

// -1 only for an empty list; any index out of range, negatives included, falls back to 0.
int validListIndex(int index, std::size_t count) {
    if (count == 0)
        return -1;
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        return 0;
    return index;
}

} // namespace zk
