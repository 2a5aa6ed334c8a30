// zelkohtml-gen: the generator on the command line, as a function the tests can call.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // a file that cannot be read, a bad settings file
inline constexpr int kExitUsage = 2;   // a wrong command line

// The largest text read, from a file or from standard input.
inline constexpr std::size_t kInputSizeLimit = std::size_t{64} << 20;

// Reads standard input into bytes, the whole of it or at least kInputSizeLimit + 1 bytes;
// false when it cannot be read.
using ReadStandardInput = std::function<bool(std::string& bytes)>;

// Runs the tool on args (without the program name). On success out holds the generated code
// and nothing else; on failure out stays empty and err holds one line ended by "\n".
// Standard input is read only when the text comes from it.
int runCli(const std::vector<std::string>& args, const ReadStandardInput& readStdin,
           std::string& out, std::string& err);
int runCli(const std::vector<std::string>& args, std::string_view stdinBytes, std::string& out,
           std::string& err);

std::string cliUsage();
// The first line is "zelkohtml-gen (ZelkoHTML) VERSION", the version of the build.
std::string cliVersion();
// The same text for another program of the suite: "PROGRAM (ZelkoHTML) VERSION", then the
// copyright and the licence.
std::string versionText(std::string_view program);

// The window program's own options, read before anything needs a display: --help (-h) and
// --version print their text in out and give the exit status; any other command line gives
// nothing and the window starts (its first argument naming a document to open).
std::optional<int> windowProgramInfo(const std::vector<std::string>& args, std::string& out);
std::string windowProgramUsage();

} // namespace zk
