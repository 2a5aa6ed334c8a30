#include "core/app_folder.h"

#include "core/atomic_file.h"
#include "core/ordinary_file.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zk {

namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

bool isAbsolute(const std::optional<std::string>& path) {
    return path && !path->empty() && path->front() == '/';
}

bool startsWith(std::string_view s, std::string_view head) {
    return s.substr(0, head.size()) == head;
}

// 64-bit FNV-1a: enough to recognise a file among a few known ones of known sizes.
std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

struct Fingerprint final {
    std::size_t size;
    std::uint64_t fnv1a;
};

// Every help page and name-day file that versions of the program delivered while they
// copied them into each user's Data tree at its first start. The copying stopped with this
// list, so it never grows: a copy that matches none of these was made or changed by its user.
constexpr Fingerprint kEarlierHelpPages[] = {
    {70235u, 0xcce66b06b42a8d4full}, {69574u, 0x56e2267745fa9fc3ull},
    {69219u, 0xe4ecad31d7969af2ull}, {69110u, 0x9068f2f5799b4ca2ull},
    {68423u, 0xc5f9f0b3d117e700ull}, {68092u, 0x66fdf0b909ada89bull},
    {66376u, 0x04aedff3b0865a29ull}, {65170u, 0x388653b418fabb0eull},
    {65089u, 0x585a56f475332c91ull}, {64302u, 0xb67270444acfd23aull},
    {64225u, 0x1909551dceca44c1ull}, {62029u, 0x0b00717f46ca52eaull},
    {59069u, 0x02e143ca87681a01ull}, {56552u, 0x0ec4290a28bdc60cull},
    {56500u, 0x2d81dc4cfe392ea2ull}, {52340u, 0x043870c0ac6f873eull},
    {50285u, 0xfacabb5b3890cce5ull}, {50232u, 0xd3176e2ebce36309ull},
    {49820u, 0x1fee3921917d63d0ull}, {49445u, 0xf86eb07280ec4d8full},
    {47727u, 0x95a1fc9dbdfed375ull}, {47308u, 0x037141eb09a7d222ull},
    {46831u, 0xd89ea56de9bfa27aull}, {43562u, 0xebe9d0736188992dull},
    {43375u, 0x51bfe02ef95796f4ull}, {43310u, 0x16f0b7834712f543ull},
    {42654u, 0x84e2e40999e4d6daull},
};
constexpr Fingerprint kEarlierNameDayFiles[] = {
    {8129u, 0x8f46787fdcc98bd4ull},
    {8128u, 0xe3a816ef308d38efull},
};

// The largest of them, with room: what is read of a user's copy to compare it.
constexpr std::size_t kLargestEarlierCopy = std::size_t{1} << 20;

template <std::size_t N> bool matchesOne(const Fingerprint (&known)[N], const std::string& bytes) {
    bool sizeKnown = false;
    for (const Fingerprint& f : known)
        sizeKnown = sizeKnown || f.size == bytes.size();
    if (!sizeKnown)
        return false;
    const std::uint64_t hash = fnv1a(bytes);
    for (const Fingerprint& f : known) {
        if (f.size == bytes.size() && f.fnv1a == hash)
            return true;
    }
    return false;
}

bool isSameFile(const data::File& a, const data::File& b) {
    return a.folder == b.folder && a.name == b.name;
}

} // namespace

std::optional<std::string> processEnv(const std::string& name) {
    if (const char* value = std::getenv(name.c_str()))
        return std::string(value);
    if (name == "HOME") {
        // A program started without an environment still belongs to an account.
        if (const passwd* account = ::getpwuid(::geteuid()); account && account->pw_dir)
            return std::string(account->pw_dir);
    }
    return std::nullopt;
}

bool isOwnWritableFolder(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool hasInstalledMarker(const std::string& folder) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(withSlash(folder) + std::string(kInstalledMarker)), ec);
}

bool isSystemFolder(const std::string& executableFolder) {
    const std::string folder = withSlash(executableFolder);
    return startsWith(folder, "/usr/") || startsWith(folder, "/opt/");
}

AppFolderChoice chooseAppFolder(const std::string& executableFolder, const FolderFacts& facts,
                                const EnvLookup& env) {
    AppFolderChoice choice;
    choice.deliveredFolder = withSlash(executableFolder);
    choice.folder = choice.deliveredFolder;

    std::error_code ec;
    const std::string data = choice.deliveredFolder + "Data";
    const bool hasData = fs::is_directory(data, ec);
    const bool installed =
        facts.installedMarker(choice.deliveredFolder) || isSystemFolder(choice.deliveredFolder) ||
        !facts.ownWritable(choice.deliveredFolder) || (hasData && !facts.ownWritable(data));
    if (!installed)
        return choice;

    // The base directory rules: a relative or empty XDG_DATA_HOME is ignored.
    std::string base;
    const auto xdg = env("XDG_DATA_HOME");
    const auto home = env("HOME");
    if (isAbsolute(xdg))
        base = *xdg;
    else if (isAbsolute(home))
        base = withSlash(*home) + ".local/share";
    else
        return choice;

    choice.folder = withSlash(withSlash(base) + "zelkohtml");
    choice.inUserData = true;
    return choice;
}

std::string deliveredFilePath(const std::string& appFolder, const std::string& deliveredFolder,
                              const data::File& file) {
    const std::string own = withSlash(appFolder) + file.path();
    std::error_code ec;
    if (fs::is_regular_file(own, ec))
        return own;
    return withSlash(deliveredFolder) + file.path();
}

bool isCopyOfEarlierDeliveredFile(const data::File& file, const std::string& bytes) {
    if (isSameFile(file, data::kHelpPage))
        return matchesOne(kEarlierHelpPages, bytes);
    if (isSameFile(file, data::kNameDayFile))
        return matchesOne(kEarlierNameDayFiles, bytes);
    return false;
}

std::vector<std::string> removeUnchangedCopies(const std::string& appFolder) {
    std::vector<std::string> removed;
    for (const data::File& file : {data::kHelpPage, data::kNameDayFile}) {
        const std::string path = withSlash(appFolder) + file.path();
        // Only an ordinary file of the tree itself: a link leads to a file that is not the
        // copy this folder was given.
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(path, ec)))
            continue;
        const ReadResult read = readOrdinaryFile(path, kLargestEarlierCopy);
        if (!read.ok() || !isCopyOfEarlierDeliveredFile(file, read.bytes))
            continue;
        if (fs::remove(path, ec))
            removed.push_back(file.path().substr(data::kRoot.size() + 1));
    }
    return removed;
}

AppFolderChoice prepareAppFolder(const std::string& executableFolder) {
    std::error_code ec;
    std::string folder = executableFolder;
    // The folder's real place, so that a path through a link is judged where it leads.
    const fs::path canonical = fs::weakly_canonical(executableFolder, ec);
    if (!ec && !canonical.empty())
        folder = canonical.string();
    AppFolderChoice choice = chooseAppFolder(folder, FolderFacts{}, processEnv);
    if (!choice.inUserData)
        return choice;
    if (fs::is_directory(choice.deliveredFolder + std::string(data::kRoot), ec))
        fs::create_directories(choice.folder + std::string(data::kRoot), ec);
    choice.removedCopies = removeUnchangedCopies(choice.folder);
    return choice;
}

} // namespace zk
