/*
 * Runs the platform test groups from one executable. main either hands off to a child-process
 * helper, or builds the application, removes an optional group name from the arguments and runs
 * each matching group with the rest. The program path is kept so tests can start this same binary
 * as a helper.
 */
#include <QApplication>
#include <cstring>
#include <vector>

#include "platform/dialogs.h"
#include "platform_tests.h"

namespace {

const char* executablePath = nullptr;

struct Group {
    const char* name;
    int (*run)(int, char**);
};

const Group groups[] = {
    {"autostart", runAutostartTests},
    {"shell", runShellTests},
    {"clipboard", runClipboardTests},
    {"single_instance", runSingleInstanceTests},
    {"dialogs", runDialogsTests},
    {"tray", runTrayTests},
    {"local_address", runLocalAddressTests},
};

} // namespace

const char* testExecutable() {
    return executablePath;
}

// platform_tests [GROUP] [QTest options]: runs one group, or every group.
// platform_tests --own-clipboard TEXT | --instance KEY: helper child processes.
int main(int argc, char** argv) {
    executablePath = argv[0];
    // Helpers are matched before QApplication exists and only with exactly one value after the
    // flag.
    if (argc == 3 && std::strcmp(argv[1], "--own-clipboard") == 0)
        return ownClipboardHelper(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--instance") == 0)
        return singleInstanceHelper(argv[2]);

    QApplication app(argc, argv);
    // The standard dialogs as the program shows them: in French.
    if (!zk::platform::loadToolkitTranslations())
        qWarning("the toolkit's French translations are not installed");
    std::vector<char*> args(argv, argv + argc);
    const char* only = nullptr;
    // A first argument not starting with '-' names a group. For example, "platform_tests tray -v2"
    // runs only tray, with "-v2" passed on.
    if (args.size() > 1 && args[1][0] != '-') {
        only = args[1];
        args.erase(args.begin() + 1);
    }
    int failures = 0;
    bool found = false;
    for (const Group& group : groups) {
        if (only && std::strcmp(only, group.name) != 0)
            continue;
        found = true;
        // Failures add up over groups. The exit code is 2 for an unknown name, 1 if any group
        // failed, otherwise 0.
        failures += group.run(static_cast<int>(args.size()), args.data());
    }
    if (!found) {
        qWarning("unknown test group %s", only);
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
