// Where the program keeps its Data tree. A copy run from its build folder, or unpacked in a
// folder of its user's own, keeps it beside the executable. An installed copy never writes
// into the folder it was installed in, whoever runs it (root included): each user keeps a
// Data tree under their data folder, and the files delivered with the program that nobody
// edits (the help page, the name-day file) are read from the install folder, so that an
// upgrade shows at once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_paths.h"

namespace zk {

using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;
using FolderCheck = std::function<bool(const std::string& folder)>;

// The file the install rules put beside the executable of an installed copy.
inline constexpr std::string_view kInstalledMarker = "installed";

// The process environment; a missing HOME is taken from the password database.
std::optional<std::string> processEnv(const std::string& name);
// Whether folder is a folder that the current user owns and may create files in.
bool isOwnWritableFolder(const std::string& folder);
// Whether the install marker is beside the executable in folder.
bool hasInstalledMarker(const std::string& folder);

// What tells an installed copy from one run where it was built or unpacked.
struct FolderFacts final {
    FolderCheck ownWritable = isOwnWritableFolder;
    FolderCheck installedMarker = hasInstalledMarker;
};

struct AppFolderChoice final {
    std::string folder;          // the application folder, with a trailing '/'
    std::string deliveredFolder; // the executable's folder, with a trailing '/'
    bool inUserData = false;     // folder is the user's own, not the executable's folder
    // Copies of delivered files that earlier versions made in the user's Data tree at its
    // first start, left as they were and removed by prepareAppFolder (paths under Data/).
    std::vector<std::string> removedCopies;
};

// Whether executableFolder (absolute) lies where installed programs live: under /usr or /opt.
bool isSystemFolder(const std::string& executableFolder);

// An installed copy, whose folder holds the install marker, lies under /usr or /opt, or is
// not a folder of the user's own that they may write to (nor its Data folder, when there
// is one), keeps its Data tree in $XDG_DATA_HOME/zelkohtml/, by default
// $HOME/.local/share/zelkohtml/. Any other copy keeps it beside the executable, and so does
// an installed copy run without a usable home.
AppFolderChoice chooseAppFolder(const std::string& executableFolder, const FolderFacts& facts,
                                const EnvLookup& env);

// Where the program reads one of the files it delivers (data::kHelpPage, data::kNameDayFile):
// the user's own copy in appFolder's Data tree when they made one (an ordinary file), else
// the delivered file in deliveredFolder. Both folders end with '/'.
std::string deliveredFilePath(const std::string& appFolder, const std::string& deliveredFolder,
                              const data::File& file);

// Whether bytes are, byte for byte, a help page or a name-day file that a version of the
// program delivered while it still copied these files into each user's Data tree.
bool isCopyOfEarlierDeliveredFile(const data::File& file, const std::string& bytes);

// Removes from appFolder's Data tree the help page and the name-day file that earlier versions
// copied there and that nobody changed since, so that the delivered ones are read instead.
// A file the user changed, or any other file, is left alone. Returns what was removed.
std::vector<std::string> removeUnchangedCopies(const std::string& appFolder);

// The choice with the real environment. For the user's own Data tree: the tree's root is
// made when the program delivers a Data tree (the first start then finds it and reports
// nothing missing), and the unchanged copies of earlier versions are removed.
AppFolderChoice prepareAppFolder(const std::string& executableFolder);

} // namespace zk
