/*
 * Runs the command-line generator: the arguments become a Request whose actions are applied, in
 * the order given, over default settings and options; the text is then read from a file or
 * standard input, decoded, given CR LF line ends and the requested effects, and printed either as
 * text or as generated code. parseArguments fills the Request, applyActions and the face rule
 * prepare the formatting state, applyEffects edits the text, and run ties these steps together.
 * Every failure travels back as a Failure holding an exit status and one message, which runCli
 * alone turns into one error line while the output stays empty. The help, version and
 * window-program texts are built here too.
 */
#include "cli/cli.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/stat.h>

#include "codegen/code_generator.h"
#include "core/ordinary_file.h"
#include "core/text.h"
#include "settings/options_file.h"
#include "settings/settings_file.h"
#include "texttools/effect_edit.h"
#include "texttools/text_effects.h"

namespace zk {
namespace {

// Starts every error message and names the tool in the version text; the usage text spells the
// name out on its own.
constexpr const char* kProgram = "zelkohtml-gen";
// --set FontFace=NAME is caught by this name before the settings table is searched, and the help
// lists it first among the text names.
constexpr const char* kFontFace = "FontFace"; // a state variable the file does not keep

// A name as it may stand in a one-line message, cut after `limit` bytes (never inside a
// UTF-8 character) so that a huge argument is not repeated whole.
std::string shown(std::string_view text, std::size_t limit = 4096) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Stops only at a byte that begins a character, never at a continuation byte (10xxxxxx):
        // with limit 64 and a three-byte character at bytes 63 to 65, all three are copied and the
        // '...' takes the place of byte 66 onwards. A text of exactly limit bytes is copied whole,
        // with no '...'.
        if (i >= limit && (c & 0xC0) != 0x80) {
            out += "...";
            break;
        }
        // Control bytes, line feed and carriage return among them, become '?', so a message built
        // from arguments stays on one line.
        out += c < 32 ? '?' : text[i];
    }
    return out;
}

// A value typed on the command line, in a message: numbers and names are short.
std::string shownValue(std::string_view text) {
    return shown(text, 64);
}

// A failed run: status is kExitUsage for a wrong command line or kExitFailure for a file or input
// that cannot be read; message has no line end, since runCli adds it.
struct Failure {
    int status;
    std::string message;
};

// Every command-line mistake goes through here, so all of them exit with kExitUsage and point to
// the help.
Failure usage(const std::string& message) {
    return {kExitUsage, message + " (see --help)"};
}

// One thing the command line asks for, done in the order given.
struct Action {
    // Which fields count depends on the kind: text for LoadFile and LoadOptions (a path),
    // SetString, SetFontFace and SetOption; field for SetString and SetNumber (a settings index)
    // and SetOption (an options index); number only for SetNumber.
    enum Kind {
        LoadFile,
        SetString,
        SetNumber,
        SetFontFace,
        LoadOptions,
        SetOption
    } kind = LoadFile;
    std::string text;      // the settings or options file, or the string value
    std::size_t field = 0; // of the settings, or of the options for SetOption
    std::int64_t number = 0;
};

// Everything parsed from the arguments; actions are replayed over the settings and options in
// order, while effects act on the text afterwards, whatever their position among the other
// options.
struct Request {
    std::vector<Action> actions;
    std::vector<int> effects;    // --effect, in the order given
    std::size_t selectStart = 0; // --select, in caret positions
    std::size_t selectLength = 0;
    bool textOnly = false;
    bool codeView = false;
    std::optional<std::string> input; // none: standard input
    bool help = false;
    bool version = false;
};

// "NAME=VALUE" of --set, checked against the table of settings.
std::optional<Failure> parseAssignment(const std::string& arg, Action& action) {
    // Only the first '=' splits, so 'SignatureText=a=b' sets the text 'a=b'; the whole argument,
    // cut to 64 bytes, heads each message.
    const std::string where = std::string(kProgram) + ": --set " + shownValue(arg) + ": ";
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos)
        return usage(where + "missing '=' (expected NAME=VALUE)");
    const std::string name = arg.substr(0, eq);
    // Values come from the terminal; bytes that are not UTF-8 are read as Windows-1252,
    // as the program reads its files.
    const std::string value = decodeTextFile(std::string_view(arg).substr(eq + 1));
    // FontFace has no line in the settings table, so it is tested before the lookup.
    if (name == kFontFace) {
        action.kind = Action::SetFontFace;
        action.text = value;
        return std::nullopt;
    }
    const int field = findSettingsField(name);
    if (field < 0)
        return usage(where + "unknown setting '" + shownValue(name) + "'");
    action.field = static_cast<std::size_t>(field);
    if (settingsFields()[action.field].kind == FieldKind::String) {
        action.kind = Action::SetString;
        action.text = value;
        return std::nullopt;
    }
    // Only numeric fields refuse an empty value; a text setting may be set to the empty string.
    if (value.empty())
        return usage(where + "missing value");
    if (!parseSettingsInteger(value, action.number))
        return usage(where + "'" + shownValue(value) + "' is not a valid integer value");
    action.kind = Action::SetNumber;
    return std::nullopt;
}

// A decimal number without sign, at most `max`.
bool parseCount(std::string_view text, std::uint64_t max, std::uint64_t& value) {
    // No sign, space or empty text passes; leading zeros do, so '007' gives 7.
    if (text.empty())
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Checks value * 10 + digit <= max without overflowing: with max 360, value 36 and digit 1
        // give 36 > 359 / 10 = 35, refused; digit 0 gives 36 > 36, false, so 360 is taken.
        if (value > (max - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

std::optional<Failure> parseEffect(const std::string& value, Request& request) {
    std::uint64_t number = 0;
    // The upper bound is applied while the digits are read, so a long run of digits fails instead
    // of wrapping; 0 is refused afterwards by the lower bound.
    if (!parseCount(value, kLastTextEffectNumber, number) || number < kFirstTextEffect)
        return usage(std::string(kProgram) + ": --effect " + shownValue(value) +
                     ": not an effect number (1 to 12)");
    request.effects.push_back(static_cast<int>(number));
    return std::nullopt;
}

std::optional<Failure> parseSelection(const std::string& value, Request& request) {
    // Bounding both numbers to 32 bits keeps the casts to size_t below exact even where size_t has
    // 32 bits.
    constexpr std::uint64_t kMax = 0xFFFFFFFFu; // far beyond any text the tool reads
    const std::size_t comma = value.find(',');
    std::uint64_t start = 0, length = 0;
    // Splits at the first comma, so '3,4,5' fails because '4,5' is no number; ',5' fails on its
    // empty start.
    if (comma == std::string::npos || !parseCount(value.substr(0, comma), kMax, start) ||
        !parseCount(value.substr(comma + 1), kMax, length))
        return usage(std::string(kProgram) + ": --select " + shownValue(value) +
                     ": expected START,LENGTH (two numbers from 0)");
    request.selectStart = static_cast<std::size_t>(start);
    request.selectLength = static_cast<std::size_t>(length);
    return std::nullopt;
}

// An option of the options file set from the command line, as the file would write it.
Action optionAction(const char* name, std::string value) {
    // The value stays text and is only set, by setOptionText, when applyActions reaches it, so its
    // place among the other actions counts.
    Action action;
    action.kind = Action::SetOption;
    action.field = static_cast<std::size_t>(findOption(name));
    action.text = std::move(value);
    return action;
}

// The names of the formats of --format: "html, css or bbcode" (separator ", "),
// "html|css|bbcode" (separator "|").
std::string formatNames(const char* separator) {
    std::string names;
    for (std::size_t k = 0; k < kOutputFormatCount; ++k) {
        // Only the separator's first character is looked at: with ', ' the last gap becomes ' or
        // ', with '|' every gap stays '|'.
        if (k > 0)
            names += k + 1 == kOutputFormatCount && *separator == ',' ? " or " : separator;
        names += kOutputFormats[k].cliName;
    }
    return names;
}

// What --format takes, for the message when its value is missing.
const char* formatNeeds() {
    // Kept in a static string so the pointer stays valid for kValueOptions, which stores only a
    // const char* and calls this while it is being initialised.
    static const std::string needs = formatNames(", ");
    return needs.c_str();
}

std::optional<Failure> parseFormat(const std::string& value, Request& request) {
    for (const OutputFormatInfo& format : kOutputFormats) {
        // Names must match exactly; the format is stored as the decimal digits of its id.
        if (value == format.cliName) {
            request.actions.push_back(
                optionAction("OutputFormat", std::to_string(static_cast<unsigned>(format.id))));
            return std::nullopt;
        }
    }
    return usage(std::string(kProgram) + ": --format " + shownValue(value) + ": expected " +
                 formatNames(", "));
}

// The gradient on, as naming a gradient's colours asks for it.
Action gradientOnAction() {
    // Appended after the gradient options that ask for it, so a later --set GradientOn=0 on the
    // same command line still turns the gradient off again.
    Action action;
    action.kind = Action::SetNumber;
    action.field = static_cast<std::size_t>(findSettingsField("GradientOn"));
    action.number = 1;
    return action;
}

// "#RRGGBB,#RRGGBB,...": the colours of "Multicolore", checked as the options file checks
// them.
std::optional<Failure> parseGradientStops(const std::string& value, Request& request) {
    // The list is tried on a throwaway NewOptions so that a bad list fails now, with the usage
    // status; once it passes, applyActions sets the same text on the real options.
    const auto field = static_cast<std::size_t>(findOption("GradientStops"));
    NewOptions probe;
    if (!setOptionText(probe, field, value))
        return usage(std::string(kProgram) + ": --gradient-stops " + shownValue(value) +
                     ": expected " + optionRange(field));
    // Three actions in this order: the colours, type 1 for these stops, then the gradient on.
    request.actions.push_back(optionAction("GradientStops", value));
    request.actions.push_back(optionAction("GradientType", "1"));
    request.actions.push_back(gradientOnAction());
    return std::nullopt;
}

// "START,SPAN" in degrees: the rainbow's first hue and how far round it goes.
std::optional<Failure> parseRainbow(const std::string& value, Request& request) {
    const std::size_t comma = value.find(',');
    std::uint64_t start = 0, span = 0;
    if (comma == std::string::npos ||
        !parseCount(value.substr(0, comma), kMaxRainbowDegrees, start) ||
        !parseCount(value.substr(comma + 1), kMaxRainbowDegrees, span))
        return usage(std::string(kProgram) + ": --rainbow " + shownValue(value) +
                     ": expected START,SPAN (two numbers of degrees, 0 to 360)");
    // Each number was bounded by kMaxRainbowDegrees while read; to_string writes it back without
    // leading zeros, so '010,90' sets RainbowStart to '10'.
    request.actions.push_back(optionAction("RainbowStart", std::to_string(start)));
    request.actions.push_back(optionAction("RainbowSpan", std::to_string(span)));
    // Type 2 selects the rainbow, then the gradient is turned on, as --gradient-stops does with
    // type 1.
    request.actions.push_back(optionAction("GradientType", "2"));
    request.actions.push_back(gradientOnAction());
    return std::nullopt;
}

// The blends of --blend, in the order of the options file's values.
constexpr const char* kBlendNames[] = {"rgb", "oklab"};

std::optional<Failure> parseBlend(const std::string& value, Request& request) {
    // The index in kBlendNames is the value written: rgb gives '0', oklab gives '1'.
    for (std::size_t k = 0; k < std::size(kBlendNames); ++k) {
        if (value == kBlendNames[k]) {
            request.actions.push_back(optionAction("GradientBlend", std::to_string(k)));
            return std::nullopt;
        }
    }
    return usage(std::string(kProgram) + ": --blend " + shownValue(value) +
                 ": expected rgb or oklab");
}

// The options whose value a parser of its own reads into the request.
struct ValueOption {
    const char* name;
    const char* needs; // what the value is, for the message when it is missing
    // Called with the value; it may append actions or fill the request's own fields, and returns a
    // Failure when the value is refused.
    std::optional<Failure> (*parse)(const std::string& value, Request& request);
};

// parseArguments looks options up here by exact name; a name missing both from this table and from
// the fixed names in parseArguments is unknown.
const ValueOption kValueOptions[] = {
    {"--effect", "a number", parseEffect},
    {"--select", "START,LENGTH", parseSelection},
    {"--format", formatNeeds(), parseFormat},
    {"--gradient-stops", "#RRGGBB,#RRGGBB,...", parseGradientStops},
    {"--rainbow", "START,SPAN", parseRainbow},
    {"--blend", "rgb or oklab", parseBlend},
};

const ValueOption* findValueOption(const std::string& option) {
    for (const ValueOption& o : kValueOptions)
        if (option == o.name)
            return &o;
    return nullptr;
}

// Walks the arguments once, filling request; the first mistake ends the walk with its Failure and
// later arguments are not looked at.
std::optional<Failure> parseArguments(const std::vector<std::string>& args, Request& request) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone '-' are never options, so '-' stands as the input; after
        // '--' every argument is an input, a second '--' included.
        const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
        if (!isOption) {
            // Only one input is taken: 'a.txt b.txt' fails, naming both.
            if (request.input)
                return usage(std::string(kProgram) + ": more than one input file ('" +
                             shown(*request.input) + "' and '" + shown(arg) + "')");
            request.input = arg;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Help and version stop the walk at once: '--help --bogus' prints the help, while '--bogus
        // --help' fails on the unknown option first.
        if (arg == "--help" || arg == "-h") {
            request.help = true;
            return std::nullopt;
        }
        if (arg == "--version") {
            request.version = true;
            return std::nullopt;
        }
        if (arg == "--code-view") {
            request.codeView = true;
            continue;
        }
        if (arg == "--text-only") {
            request.textOnly = true;
            continue;
        }
        if (arg == "--compact") {
            request.actions.push_back(optionAction("CompactCode", "1"));
            continue;
        }
        if (arg == "--percent-sizes") {
            request.actions.push_back(optionAction("BbcodePercentSizes", "1"));
            continue;
        }
        // An option with a value takes it as the next argument or after "=".
        std::string option = arg;
        std::optional<std::string> value;
        // '--effect=3' splits into '--effect' and '3'; '--settings=' gives an empty value, refused
        // below.
        if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
            option = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        // The plain flags were matched whole above, so reaching here with one of their names means
        // it carried '=', as in '--compact=1'.
        if (option == "--code-view" || option == "--help" || option == "--text-only" ||
            option == "--version" || option == "--compact" || option == "--percent-sizes")
            return usage(std::string(kProgram) + ": option '" + option + "' takes no value");
        const ValueOption* parsed = findValueOption(option);
        if (!parsed && option != "--settings" && option != "--set" && option != "--options")
            return usage(std::string(kProgram) + ": unknown option '" + shownValue(option) + "'");
        // Without '=' the next argument is the value whatever it looks like: '--effect -3' takes
        // '-3' and fails as no number, '--settings --set' names a file '--set'.
        if (!value) {
            if (i + 1 >= args.size())
                return usage(std::string(kProgram) + ": option '" + option + "' needs " +
                             (parsed              ? parsed->needs
                              : option == "--set" ? "NAME=VALUE"
                                                  : "a file"));
            value = args[++i];
        }
        if (parsed) {
            if (auto failure = parsed->parse(*value, request))
                return failure;
            continue;
        }
        Action action;
        // An empty name comes only from 'option=' or an empty next argument.
        if (option == "--settings" || option == "--options") {
            if (value->empty())
                return usage(std::string(kProgram) + ": option '" + option + "' needs a file");
            action.kind = option == "--settings" ? Action::LoadFile : Action::LoadOptions;
            action.text = *value;
        } else if (auto failure = parseAssignment(*value, action)) {
            return failure;
        }
        request.actions.push_back(std::move(action));
    }
    return std::nullopt;
}

// Why a file could not be read, in the system's words where it has them.
std::string readFailureReason(const std::string& path, const ReadResult& read) {
    // TooBig and NotAFile carry no errno of their own, so they get fixed texts; the other statuses
    // use the errno the read kept, or EIO when it kept none.
    switch (read.status) {
    case ReadStatus::TooBig:
        return std::strerror(EFBIG);
    case ReadStatus::NotAFile: {
        // A fresh stat tells a folder, reported with EISDIR, from other things that are not
        // ordinary files.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return std::strerror(EISDIR);
        return "not an ordinary file";
    }
    case ReadStatus::Ok:
    case ReadStatus::Missing:
    case ReadStatus::Failed:
        break;
    }
    return std::strerror(read.error ? read.error : EIO);
}

// Only an ordinary file is read (a named pipe could make the tool wait for ever; standard
// input is the way to pipe a text in), and no more than maxBytes of it.
std::optional<Failure> readFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    ReadResult read = readOrdinaryFile(path, maxBytes);
    if (read.ok()) {
        bytes = std::move(read.bytes);
        return std::nullopt;
    }
    // The message reads 'zelkohtml-gen: PATH: REASON', the path cut after 4096 bytes by shown.
    return Failure{kExitFailure, std::string(kProgram) + ": " + shown(path) + ": " +
                                     readFailureReason(path, read)};
}

// What the options did to the face: it was given by name, or its index was read or set.
struct FaceChanges {
    // Set by --set FontFace=NAME; once true, the face stays as given whatever index comes before
    // or after.
    bool faceGiven = false;
    // Set by any settings file read, even one that leaves the index alone, and by --set
    // FontFaceIndex.
    bool indexChanged = false;
};

std::optional<Failure> applyActions(const std::vector<Action>& actions, AppSettings& settings,
                                    NewOptions& options, FaceChanges& face) {
    // Looked up once so SetNumber can tell when the face index is the field being set.
    const auto faceIndexField = static_cast<std::size_t>(findSettingsField("FontFaceIndex"));
    // Applied one by one; the first failure returns at once and the later actions are never
    // applied.
    for (const Action& a : actions) {
        switch (a.kind) {
        case Action::LoadFile: {
            std::string bytes;
            if (auto failure = readFile(a.text, kSettingsSizeLimit, bytes))
                return failure;
            // The file is read over the current values, so a --set placed before --settings can be
            // overwritten by the file, while one placed after it wins.
            const LoadResult r = ParseSettings(bytes, settings);
            // Only a bad number stops the run, reported as FILE:LINE; any other result of the
            // parse goes on.
            if (r.status == LoadResult::InvalidNumber)
                return Failure{kExitFailure, std::string(kProgram) + ": " + shown(a.text) + ":" +
                                                 std::to_string(r.line) + ": " +
                                                 kInvalidNumericInput};
            face.indexChanged = true;
            break;
        }
        case Action::SetString:
            setFieldString(settings, a.field, a.text);
            break;
        case Action::SetNumber:
            setFieldNumber(settings, a.field, a.number);
            face.indexChanged = face.indexChanged || a.field == faceIndexField;
            break;
        case Action::SetFontFace:
            settings.fmt.FontFace = a.text;
            face.faceGiven = true;
            break;
        case Action::LoadOptions: {
            std::string bytes;
            if (auto failure = readFile(a.text, kOptionsSizeLimit, bytes))
                return failure;
            // As when the window starts: a value the program cannot take gives its default.
            ParseOptions(bytes, options);
            break;
        }
        case Action::SetOption:
            // The result is not looked at: --gradient-stops was already tried on a probe, and the
            // other option actions carry fixed values or values their parsers bounded.
            setOptionText(options, a.field, a.text);
            break;
        }
    }
    return std::nullopt;
}

// The effects in the order given, each on the selection as the previous one left it, with
// one generator for the whole run, as in the window.
void applyEffects(const Request& request, std::string& text) {
    // Without --effect the selection is not even converted and the text stays as it was.
    if (request.effects.empty())
        return;
    EffectRandom random;
    // Caret positions become byte offsets; the min keeps selectStart + selectLength from wrapping,
    // so '--select 5,N' with N near SIZE_MAX reaches the end of the text instead of a small caret.
    std::size_t start = byteOffsetOfCaret(text, request.selectStart);
    const std::size_t end = byteOffsetOfCaret(
        text, request.selectStart + std::min(request.selectLength, SIZE_MAX - request.selectStart));
    std::size_t length = end - start;
    for (int number : request.effects) {
        std::optional<EffectEdit> edit =
            applyTextEffectInPlace(number, text, start, length, random);
        // An effect number that gives no edit is passed over and leaves text and selection
        // unchanged.
        if (!edit)
            continue;
        text = std::move(edit->text);
        // Only an edit aimed at the selection moves it onto its result; other edits keep start and
        // length as they were.
        if (edit->target == EffectTarget::Selection) {
            start = edit->start;
            length = edit->length;
        }
    }
}

// Does the whole job; out is set only on success.
std::optional<Failure> run(const std::vector<std::string>& args, const ReadStandardInput& readStdin,
                           std::string& out) {
    Request request;
    if (auto failure = parseArguments(args, request))
        return failure;
    // Help and version come before any action, so files named by earlier options are never read:
    // '--settings missing.ini --help' prints the help.
    if (request.help) {
        out = cliUsage();
        return std::nullopt;
    }
    if (request.version) {
        out = cliVersion();
        return std::nullopt;
    }

    // Both start from their defaults; the actions are their only source of changes.
    AppSettings settings;
    NewOptions options;
    FaceChanges face;
    // The face rule that follows, traced: '--set FontFace=Arial --settings f.ini' keeps Arial,
    // since faceGiven is set whatever the order; '--settings f.ini' alone makes the face follow
    // the file's index.
    if (auto failure = applyActions(request.actions, settings, options, face))
        return failure;
    // As at start-up, the face follows an index read from a file or set, unless the face
    // itself was given. Without either the state's own default face stays.
    if (face.indexChanged && !face.faceGiven)
        ApplyFontFaceIndex(settings.fmt);

    std::string bytes;
    // No FILE and '-' both read standard input.
    if (request.input && *request.input != "-") {
        if (auto failure = readFile(*request.input, kInputSizeLimit, bytes))
            return failure;
    } else {
        // errno is cleared so that a reader failing without setting it gives 'read error' instead
        // of a stale reason; a missing reader also counts as a failure.
        errno = 0;
        if (!readStdin || !readStdin(bytes))
            return Failure{kExitFailure, std::string(kProgram) + ": standard input: " +
                                             (errno ? std::strerror(errno) : "read error")};
        // Standard input is bounded only once read, with the same limit as a file and the same
        // EFBIG text.
        if (bytes.size() > kInputSizeLimit)
            return Failure{kExitFailure,
                           std::string(kProgram) + ": standard input: " + std::strerror(EFBIG)};
    }
    // Each form of the text is let go as soon as the next is made.
    std::string text = decodeTextFile(bytes);
    // Swapping with an empty string frees the raw bytes' storage at once, which clear() need not
    // do.
    std::string().swap(bytes);
    // The effects and --text-only see CR LF line ends, the form the help gives for the printed
    // text.
    text = normalizeLineEnds(text);
    applyEffects(request, text);
    // --text-only skips the generator and prints the text as the effects left it.
    if (request.textOnly) {
        out = std::move(text);
        return std::nullopt;
    }

    // The options decide the generator's settings; line breaks are kept only for --code-view.
    GeneratorOptions generator = generatorOptions(options);
    generator.keepLineBreaks = request.codeView;
    out = GenerateCode(text, settings.fmt, generator);
    return std::nullopt;
}

// Writes a titled list of names, a comma after each but the last, wrapping before an item would
// take a line past 88 bytes; each line starts with five spaces and each item with one more.
void appendWrapped(std::string& out, const std::string& title,
                   const std::vector<std::string>& names) {
    out += "  " + title + ":\n";
    std::string line = "     ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string item = " " + names[i] + (i + 1 < names.size() ? "," : "");
        if (line.size() + item.size() > 88) {
            out += line + "\n";
            line = "     ";
        }
        line += item;
    }
    out += line + "\n";
}

} // namespace

// Both outputs are cleared first, so at most one holds text afterwards: the result on success, or
// one line ending in a line feed on failure.
int runCli(const std::vector<std::string>& args, const ReadStandardInput& readStdin,
           std::string& out, std::string& err) {
    out.clear();
    err.clear();
    std::string result;
    // run writes into a local buffer, so nothing partial reaches out when it fails.
    if (auto failure = run(args, readStdin, result)) {
        err = failure->message + "\n";
        return failure->status;
    }
    out = std::move(result);
    return kExitOk;
}

int runCli(const std::vector<std::string>& args, std::string_view stdinBytes, std::string& out,
           std::string& err) {
    // Standard input from bytes already in memory: this reader always succeeds, so the size limit
    // in run is the only check these bytes meet; the view is used only during this call.
    return runCli(
        args,
        [stdinBytes](std::string& bytes) {
            bytes.assign(stdinBytes);
            return true;
        },
        out, err);
}

std::string cliVersion() {
    return versionText(kProgram);
}

// Shared by both programs with only the name changed; ZK_VERSION is a string literal joined to the
// text at compile time.
std::string versionText(std::string_view program) {
    return std::string(program) +
           " (ZelkoHTML) " ZK_VERSION "\n"
           "Copyright (C) 2001-2026 Quorvane and the ZelkoHTML contributors.\n"
           "Free software under the MIT licence: use, copy, change and share it freely.\n"
           "There is NO WARRANTY.\n";
}

namespace {

// The help's paragraph of --format, from the formats' table.
std::string formatHelp() {
    // Lists each format as 'name (hint)', joined by ', ' and by ' or ' before the last: three
    // formats a, b, c give 'write the code as a (...), b (...) or c (...)'.
    std::string words = "write the code as";
    for (std::size_t k = 0; k < kOutputFormatCount; ++k) {
        words += k == 0 ? " " : k + 1 == kOutputFormatCount ? " or " : ", ";
        words += std::string(kOutputFormats[k].cliName) + " (" + kOutputFormats[k].cliHint + ")";
    }
    // Cut between words at the help's width, the lines after the first under its start.
    constexpr std::size_t kWidth = 86;
    // 21 is the width of '  --format FORMAT    ', so wrapped lines start under the first word of
    // the description.
    const std::string indent(21, ' ');
    std::string help = "  --format FORMAT    ";
    std::size_t lineStart = 0;
    std::size_t at = 0;
    while (at < words.size()) {
        std::size_t end = words.find(' ', at);
        if (end == std::string::npos)
            end = words.size();
        const std::string word = words.substr(at, end - at);
        // The first word of a line follows the indent with no space; the width counts from the
        // line's start, indent included.
        const bool first = help.size() - lineStart == indent.size();
        // A word that would pass column 86 starts a new line.
        if (!first && help.size() - lineStart + 1 + word.size() > kWidth) {
            help += "\n";
            lineStart = help.size();
            help += indent;
        } else if (!first) {
            help += ' ';
        }
        help += word;
        // Skips the space after the word; after the last word this passes words.size() and ends
        // the loop.
        at = end + 1;
    }
    return help + "\n";
}

} // namespace

// The fixed text is joined with formatNames('|') and formatHelp, so the format names follow
// kOutputFormats; the names for --set then come from the settings table.
std::string cliUsage() {
    std::string u =
        "Usage: zelkohtml-gen [--settings FILE] [--set NAME=VALUE]... [--effect N]...\n"
        "                     [--select START,LENGTH] [--code-view] [--text-only]\n"
        "                     [--options FILE] [--format " +
        formatNames("|") +
        "] [--compact]\n"
        "                     [--percent-sizes] [--gradient-stops LIST]\n"
        "                     [--rainbow START,SPAN] [--blend rgb|oklab] [FILE]\n"
        "       zelkohtml-gen --help | --version\n"
        "\n"
        "Prints the HTML code ZelkoHTML generates for the text in FILE (standard input when\n"
        "FILE is absent or \"-\"), and nothing else. The text is read as UTF-8 when it is\n"
        "valid UTF-8, else as Windows-1252; the code is written in UTF-8. FILE must be an\n"
        "ordinary file (pipe a text in through standard input); a text or a settings file\n"
        "larger than the tool reads (64 MiB, 1 MiB) is refused.\n"
        "\n"
        "Options, applied in the order given:\n"
        "  --settings FILE    read a settings file (ZelkoHTML.ini) over the current values\n"
        "  --set NAME=VALUE   set one variable; a number is a decimal integer of 32 bits at\n"
        "                     most, stored with the variable's width (300 in a byte gives 44)\n"
        "  --code-view        generate as the code view does: line breaks stay as they are\n"
        "  --effect N         apply text effect N to the text first (repeatable, in order):\n"
        "                     1 mirror, 2 lower case, 3 upper case, 4 alternation from lower\n"
        "                     case, 5 alternation from upper case, 6 spacing out, 7 removing\n"
        "                     spaces, 8 Hacker, 9 Choucroute, 10 Dom-Tom, 11 Atchoum, 12 Viking;\n"
        "                     the Hacker generator starts at 0 once per run\n"
        "  --select START,LENGTH\n"
        "                     the effects act on this selection instead of the whole text;\n"
        "                     START and LENGTH count characters from 0 as the caret moves (a\n"
        "                     line break is one), a selection past the end is cut at the end;\n"
        "                     after each effect the selection covers its result\n"
        "  --text-only        print the text after the effects (UTF-8, CR LF line breaks)\n"
        "                     instead of the code\n"
        "  --options FILE     read an options file (Options.ini) over the current values: the\n"
        "                     format, compact code, per cent sizes and the gradient's type,\n"
        "                     colours, rainbow and blend; a value it holds that the program\n"
        "                     cannot take gives that option's default\n" +
        formatHelp() +
        "  --compact          neighbouring letters of one colour (and one wave) share one tag,\n"
        "                     the spaces between them included\n"
        "  --percent-sizes    BBCode sizes in per cent (50 to 200, as phpBB takes them)\n"
        "                     instead of 1 to 7\n"
        "  --gradient-stops LIST\n"
        "                     gradient of 2 to 8 colours #RRGGBB separated by commas, evenly\n"
        "                     spread over the letters (\"Multicolore\"); turns the gradient on\n"
        "  --rainbow START,SPAN\n"
        "                     rainbow gradient from hue START over SPAN degrees (0 to 360\n"
        "                     each), spread over the letters (\"Arc-en-ciel\"); turns the\n"
        "                     gradient on\n"
        "  --blend BLEND      mix the gradient's colours channel by channel (rgb, the default)\n"
        "                     or in the perceptual OKLab space (oklab)\n"
        "  -h, --help         show this help and exit\n"
        "  --version          show the version and licence and exit\n"
        "\n"
        "Without options the code is that of the default state (face \"Verdana\"). Once a\n"
        "settings file is read or FontFaceIndex is set, FontFace follows FontFaceIndex (0 to\n"
        "23) as at start-up, and stays \"Verdana\" when the index names no face, unless\n"
        "--set FontFace=NAME is given.\n"
        "\n"
        "Exit status: 0 done, 1 a file cannot be read or the settings file holds a bad number,\n"
        "2 a wrong command line. On failure nothing is written to standard output.\n"
        "\n"
        "Names for --set:\n";
    // FontFace heads the text names because the settings table has no line for it; the other names
    // are grouped by their field kind.
    std::vector<std::string> texts = {kFontFace}, bytes, words, longs;
    for (const SettingsField& f : settingsFields()) {
        switch (f.kind) {
        case FieldKind::String:
            texts.push_back(f.name);
            break;
        case FieldKind::Byte:
            bytes.push_back(f.name);
            break;
        case FieldKind::UInt16:
            words.push_back(f.name);
            break;
        case FieldKind::Int32:
            longs.push_back(f.name);
            break;
        }
    }
    appendWrapped(u, "text", texts);
    appendWrapped(u, "0 to 255", bytes);
    appendWrapped(u, "0 to 65535", words);
    appendWrapped(u, "signed 32-bit (colours are 0x00BBGGRR written in decimal)", longs);
    return u;
}

std::string windowProgramUsage() {
    return "Usage: zelkohtml [FILE]\n"
           "       zelkohtml --help | --version\n"
           "\n"
           "Opens the ZelkoHTML window, which turns a short text into an HTML fragment (the\n"
           "window speaks French; F1 opens its help). FILE, when given, is opened at start:\n"
           "a text file goes into the editor, a web page or a picture is shown in the preview.\n"
           "A copy already running is brought to the front instead.\n"
           "\n"
           "The settings are saved when the window closes, and also when the program is asked\n"
           "to end by the signals TERM and HUP or by the session manager.\n"
           "\n"
           "  -h, --help         show this help and exit\n"
           "  --version          show the version and licence and exit\n"
           "\n"
           "zelkohtml-gen prints the code for a text without opening a window.\n";
}

// Only the first argument is looked at: '--help' or '-h' gives the usage, '--version' the version,
// each with kExitOk; anything else, as in 'notes.txt --help', gives nullopt and leaves out alone.
std::optional<int> windowProgramInfo(const std::vector<std::string>& args, std::string& out) {
    if (args.empty())
        return std::nullopt;
    if (args.front() == "--help" || args.front() == "-h") {
        out = windowProgramUsage();
        return kExitOk;
    }
    if (args.front() == "--version") {
        out = versionText("zelkohtml");
        return kExitOk;
    }
    return std::nullopt;
}

} // namespace zk
