// The formats' writers: the spelling of sizes, faces and addresses in HTML5 with styles and
// in BBCode, the writer of each format, and the writer of the body in every format and in
// compact code. The classic plain body keeps the generator's own fast writer.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/formatting_state.h"
#include "codegen/generator_options.h"
#include "codegen/tag_pair.h"

namespace zk {

// Pieces of the classic fragment, each usable alone.
TagPair StyleTags(const FormattingState& state);     // by the sum of the four style bytes
TagPair AlignmentTags(const FormattingState& state); // centre or right division
TagPair FontTags(const FormattingState& state);      // font tag; no colour under the gradient
TagPair MarqueeTags(const FormattingState& state);   // empty when the marquee has no direction
std::string SignatureBlock(const FormattingState& state);
// Signature parts, as the signature preview builds them from its own controls.
std::string SignatureTextPart(std::string_view text, int sizeIndex, std::string_view face,
                              Color color);
std::string SignatureImagePart(std::string_view imageUrl, std::string_view link);

// The size 1 to 7 a browser takes from a legacy size attribute written as the decimal value
// written (8 - index for the text, 7 - index for the signature): above 7 is 7, a negative
// value is taken from 3 ("-1" is 2), anything below 1 is 1.
int LegacyFontSize(int written);
// "x-small" to "xxx-large" for sizes 1 to 7 (clamped).
const char* CssFontSize(int size);
// The BBCode size of sizes 1 to 7 (clamped): the size itself, or 50, 85, 100, 125, 150,
// 175, 200 per cent.
int BbcodeFontSize(int size, bool percent);

// The face as a quoted CSS string inside a double-quoted attribute.
std::string CssQuotedFace(std::string_view face);
// The face inside "[font=...]": the characters that would end the tag or the line left out.
std::string BbcodeFace(std::string_view face);

// An address the user gave, made safe inside a BBCode tag: "&amp;" read as "&", and the
// characters that would end the tag ("[", "]", quotes, blanks, control characters)
// written as %XX.
std::string BbcodeAddress(std::string_view address);

// An address as a browser takes it from an attribute: the blanks and control characters
// around it left out.
std::string_view TrimmedAddress(std::string_view address);
// Whether an address may become a link or a picture in the code this program translates
// into (HTML5, BBCode): a web or mail address (http, https, mailto) or a relative one. Any
// other scheme (javascript:, data:...) is not, nor an address whose scheme a browser might
// read otherwise than it is written (a character reference before the first "/", "?" or
// "#").
bool IsSafeAddress(std::string_view address);

// A value written inside a double-quoted HTML attribute: "&" and the quote escaped, and "<"
// too unless in the classic format, whose other bytes stay as they have always been.
std::string HtmlAttribute(std::string_view value, bool classic = false);
// An address the user gave, written inside a double-quoted HTML5 attribute: trimmed, the
// blanks, control characters and the characters an address may not hold (quotes, "<", ">",
// braces...) left inside it written as %XX as a browser reads them, and escaped as any
// attribute value.
std::string HtmlAddress(std::string_view address);
// Text written as HTML text: "&", "<" and ">" escaped.
std::string HtmlText(std::string_view text);
// Text written inside BBCode that can open or close no tag: a word joiner (U+2060, which
// shows nothing) after each "[", so that no bracket starts a tag name.
std::string BbcodeText(std::string_view text);

// What a format makes of the characters the user typed in the body, between the tags the
// program writes: line breaks, spaces, the user's own tags.
class UserTextWriter {
public:
    virtual ~UserTextWriter() = default;
    // One character of the user's text.
    virtual void put(char c) = 0;
    // Writes what waits of the user's text as it is: a tag of the program's follows.
    virtual void flush() = 0;
    // The body is whole: writes what waits and closes what the user's tags left open.
    virtual void finish() = 0;
};

// The tags a format puts around the letters of the effects: a colour's opening around its
// six digits and its closing; the waves' by kind (sizes 1 to 7, raised, lowered).
struct LetterTags final {
    static constexpr int kRaised = 8;
    static constexpr int kLowered = 9;
    std::string colourHead;
    std::string colourTail;
    std::string colourClosing;
    std::string waveOpening[10];
    std::string waveClosing[10];
};

// The writer of a format: how it spells each part of the fragment. The generator asks the
// format's writer for every part, so a new format is its row of kOutputFormats and its
// writer, with a row of its own in the writers' table in the same order (the build checks
// it).
struct CodeWriter final {
    OutputFormat format;
    // The parts around the body, and the signature after it.
    TagPair (*styles)(const FormattingState& state);
    TagPair (*alignment)(const FormattingState& state);
    TagPair (*font)(const FormattingState& state, const GeneratorOptions& options);
    TagPair (*marquee)(const FormattingState& state);
    std::string (*signature)(const FormattingState& state, const GeneratorOptions& options);
    // Whether the alignment's block goes outside the font's tags (the classic code has it
    // inside them; HTML allows a block only outside inline styles).
    bool blockOutsideFont;
    // The body: the letters' tags and the writer of the user's characters.
    LetterTags (*letterTags)(const GeneratorOptions& options);
    std::unique_ptr<UserTextWriter> (*userText)(std::string& code, bool breaksToTags);
    // Whether the plain body (not compact) is the classic one, which the generator writes
    // with a faster writer of its own.
    bool classicPlainBody;
};

// The writer of a format; a number past the table gives the last one, as outputFormatInfo.
const CodeWriter& codeWriter(OutputFormat format);

// Writes the body in any format: the user's characters through the format's writer, and the
// letters with the format's colour and wave tags, merged with their neighbours in compact
// code. Everything goes to the end of code.
class FormatWriter final {
public:
    // Extra room a character may need beyond its bytes: none, as this writer appends.
    static constexpr std::size_t kMaxExtra = 0;

    FormatWriter(std::string& code, const GeneratorOptions& options, bool breaksToTags);

    void room(std::size_t) {}
    // Characters of the text that are not letters: spaces, line breaks, the typed tags.
    void text(std::string_view s);
    void bulkText(std::string_view s) { text(s); }
    // A letter as it is, raised, lowered or at a wave size ('1' to '7').
    void letter(std::string_view c);
    void raised(std::string_view c) { wave(LetterTags::kRaised, c); }
    void lowered(std::string_view c) { wave(LetterTags::kLowered, c); }
    void sized(char size, std::string_view c) { wave(size - '0', c); }
    // Around the letters of one colour.
    void colourOpen(Color color);
    void colourClose();
    // Writes what is held and closes what is open: the body is whole.
    void finish();

private:
    enum class Run { None, Open, Deferred }; // a deferred tag is closed when the next differs

    void wave(int kind, std::string_view c);
    void beforeTag() { user_->flush(); }
    void closeWave();
    void closeDeferred();
    void releaseSpaces();

    std::string& code_;
    const bool compact_;
    const LetterTags tags_;
    const std::unique_ptr<UserTextWriter> user_;
    Run colour_ = Run::None;
    Color colourValue_ = 0;
    Run wave_ = Run::None;
    int waveValue_ = 0;
    std::size_t heldSpaces_ = 0; // spaces after a colour run, inside it if it goes on
};

} // namespace zk
