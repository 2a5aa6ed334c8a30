#include "codegen/code_formats.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

#include "codegen/string_utils.h"
#include "core/text.h"

namespace zk {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool isAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether "<" and this character open a tag: a name, a closing, a comment or declaration.
bool opensTag(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/' || c == '!' || c == '?';
}

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

// Six upper-case hexadecimal digits of a red-green-blue colour, red first.
void appendHex(std::string& out, Color color) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto rgb = static_cast<std::uint32_t>(color);
    for (int k = 0; k < 3; ++k) {
        const unsigned v = (rgb >> (8 * k)) & 0xFF;
        out += kHex[v >> 4];
        out += kHex[v & 0xF];
    }
}

// The value of attribute `name` (any case) among the attributes of a typed tag; none when
// the tag has no such attribute or it is empty.
std::optional<std::string_view> attributeValue(std::string_view attributes, std::string_view name) {
    std::size_t i = 0;
    const std::size_t n = attributes.size();
    while (i < n) {
        while (i < n && (isBlank(attributes[i]) || attributes[i] == '/'))
            ++i;
        const std::size_t nameStart = i;
        while (i < n && !isBlank(attributes[i]) && attributes[i] != '=' && attributes[i] != '/')
            ++i;
        const std::string_view attribute = attributes.substr(nameStart, i - nameStart);
        while (i < n && isBlank(attributes[i]))
            ++i;
        std::string_view value;
        if (i < n && attributes[i] == '=') {
            ++i;
            while (i < n && isBlank(attributes[i]))
                ++i;
            if (i < n && (attributes[i] == '"' || attributes[i] == '\'')) {
                const char quote = attributes[i++];
                const std::size_t end = std::min(attributes.find(quote, i), n);
                value = attributes.substr(i, end - i);
                i = end + 1;
            } else {
                const std::size_t start = i;
                while (i < n && !isBlank(attributes[i]))
                    ++i;
                value = attributes.substr(start, i - start);
            }
        }
        if (!attribute.empty() && sameLetters(attribute, name))
            return value.empty() ? std::nullopt : std::optional<std::string_view>(value);
    }
    return std::nullopt;
}

// A tag the user typed, "<" to ">": whether it closes, its name (letters and digits) and
// what follows the name.
struct TypedTag {
    bool closing = false;
    std::string_view name;
    std::string_view rest;
};

TypedTag readTypedTag(std::string_view tag) {
    std::string_view inside = tag.substr(1, tag.size() - 2);
    const bool closing = !inside.empty() && inside.front() == '/';
    if (closing)
        inside.remove_prefix(1);
    std::size_t n = 0;
    while (n < inside.size() && isAsciiAlnum(inside[n]))
        ++n;
    return {closing, inside.substr(0, n), inside.substr(n)};
}

// "&" and those of `others` among the quote, "<" and ">" written as references.
std::string escapedHtml(std::string_view text, std::string_view others) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (others.find(c) == std::string_view::npos)
            out += c;
        else
            out += c == '"' ? "&quot;" : c == '<' ? "&lt;" : "&gt;";
    }
    return out;
}

// Where the count of a typed tag ('a', 'b', 'i', 'u' or 's') is kept.
std::size_t typedIndex(char name) {
    switch (name) {
    case 'a':
        return 0;
    case 'b':
        return 1;
    case 'i':
        return 2;
    case 'u':
        return 3;
    default:
        return 4;
    }
}

const char* closingOfTyped(char name) {
    switch (name) {
    case 'a':
        return "[/url]";
    case 'b':
        return "[/b]";
    case 'i':
        return "[/i]";
    case 'u':
        return "[/u]";
    default:
        return "[/s]";
    }
}

} // namespace

std::string CssQuotedFace(std::string_view face) {
    std::string out = "'";
    for (char c : face) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '\'') {
            out += '\\';
            out += c;
        } else if (c == '"') {
            out += "&quot;";
        } else if (c == '&') {
            out += "&amp;";
        } else if (u < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += '\\';
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + "'";
}

std::string BbcodeFace(std::string_view face) {
    std::string out;
    for (char c : face)
        if (c != '[' && c != ']' && static_cast<unsigned char>(c) >= 0x20)
            out += c;
    return out;
}

TagPair StyleTags(const FormattingState& st) {
    static constexpr const char* kTags[4] = {"b", "i", "u", "s"};
    const unsigned sum =
        st.IgnoreTextTags == 0
            ? static_cast<unsigned>(st.Bold + st.Italic + st.Underline + st.StrikeOut)
            : 0;
    TagPair tags;
    if (sum > 15)
        return tags;
    for (int k = 0; k < 4; ++k) {
        if (sum & (1u << k)) {
            tags.opening += std::string("<") + kTags[k] + ">";
            tags.closing += std::string("</") + kTags[k] + ">";
        }
    }
    return tags;
}

TagPair AlignmentTags(const FormattingState& st) {
    if (st.Alignment == 1)
        return {"<div align=\"center\">", "</div>"};
    if (st.Alignment == 2)
        return {"<div align=\"right\">", "</div>"};
    return {};
}

TagPair FontTags(const FormattingState& st) {
    if (st.IgnoreTextTags != 0)
        return {};
    std::string open = "<font size=\"" + std::to_string(8 - static_cast<int>(st.FontSizeIndex)) +
                       "\" face=\"" + HtmlAttribute(st.FontFace, true) + "\"";
    if (st.GradientOn != 1)
        open += " color=\"#" + ColorToHtml(st.FontColor) + "\"";
    open += ">";
    return {open, "</font>"};
}

TagPair MarqueeTags(const FormattingState& st) {
    const int h = st.MarqueeHorizontal;
    const int v = st.MarqueeVertical;
    if (h == 0 && v == 0)
        return {};
    std::string speed;
    switch (st.MarqueeSpeed) {
    case 0:
        speed = "scrollamount=\"16\" scrolldelay=\"50\"";
        break;
    case 1:
        speed = "scrollamount=\"4\" scrolldelay=\"50\"";
        break;
    case 2:
        speed = "scrollamount=\"1\" scrolldelay=\"50\"";
        break;
    default:
        break;
    }
    const bool alternate = st.MarqueeStyle == 1;
    const char* behavior = alternate ? "Behavior=\"Alternate\" " : "";
    std::string head;
    std::string closing = "</marquee>";
    if (h >= 1 && h <= 2 && v >= 1 && v <= 2) {
        head = std::string("<marquee Direction=\"") + (h == 1 ? "Left" : "Right") +
               "\"><marquee Direction=\"" + (v == 1 ? "Up" : "Down") + "\" Behavior=\"Alternate\" ";
        closing = "</marquee></marquee>";
    } else if (v == 0 && h == 1) {
        head = std::string("<marquee ") + behavior;
    } else if (v == 0 && h == 2) {
        head = std::string("<marquee Direction=\"Right\" ") + behavior;
    } else if (h == 0 && (v == 1 || v == 2)) {
        head = std::string("<marquee Direction=\"") + (v == 1 ? "Up" : "Down") + "\" " + behavior;
    } else {
        return {};
    }
    if (st.MarqueeStyle > 1 && !(h >= 1 && h <= 2 && v >= 1 && v <= 2))
        return {}; // a style with no row of its own
    return {head + speed + ">", closing};
}

std::string SignatureTextPart(std::string_view text, int sizeIndex, std::string_view face,
                              Color color) {
    return "<font size=\"" + std::to_string(7 - sizeIndex) + "\" face=\"" +
           HtmlAttribute(face, true) + "\" color=\"#" + ColorToHtml(color) + "\"><b>" +
           std::string(text) + "</b></font>";
}

// The classic block writes the text as typed (it may hold the user's own tags), but the
// addresses cannot leave their attribute.
std::string SignatureImagePart(std::string_view imageUrl, std::string_view link) {
    if (imageUrl.empty())
        return {};
    const std::string picture = HtmlAttribute(imageUrl, true);
    if (link.empty())
        return "<img src=\"" + picture + "\">";
    const std::string image = "<img src=\"" + picture + "\" border=\"0\">";
    const char* scheme = link.find('@') != std::string_view::npos ? "mailto:" : "";
    return "<a href=\"" + std::string(scheme) + HtmlAttribute(link, true) + "\">" + image + "</a>";
}

std::string SignatureBlock(const FormattingState& st) {
    const std::string text = st.SignatureText.empty()
                                 ? std::string()
                                 : SignatureTextPart(st.SignatureText, st.SignatureSizeIndex,
                                                     st.FontFace, st.SignatureColor);
    const std::string image = SignatureImagePart(st.SignatureImageUrl, st.SignatureLink);
    return st.SignatureOrder == 0 ? text + "&nbsp" + image : image + "&nbsp" + text;
}

int LegacyFontSize(int written) {
    const int size = written < 0 ? 3 + written : written;
    return std::clamp(size, 1, 7);
}

const char* CssFontSize(int size) {
    static constexpr const char* kNames[7] = {"x-small", "small",    "medium",   "large",
                                              "x-large", "xx-large", "xxx-large"};
    return kNames[std::clamp(size, 1, 7) - 1];
}

int BbcodeFontSize(int size, bool percent) {
    static constexpr int kPercent[7] = {50, 85, 100, 125, 150, 175, 200};
    const int s = std::clamp(size, 1, 7);
    return percent ? kPercent[s - 1] : s;
}

// Writes a byte of an address as %XX.
void appendPercent(std::string& out, unsigned char u) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[u >> 4];
    out += kHex[u & 0xF];
}

std::string BbcodeAddress(std::string_view address) {
    std::string out;
    for (std::size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        const auto u = static_cast<unsigned char>(c);
        if (address.compare(i, 5, "&amp;") == 0) {
            out += '&';
            i += 4;
        } else if (u <= 0x20 || u == 0x7F || c == '[' || c == ']' || c == '"' || c == '\'') {
            appendPercent(out, u);
        } else {
            out += c;
        }
    }
    return out;
}

std::string_view TrimmedAddress(std::string_view address) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!address.empty() && blank(address.front()))
        address.remove_prefix(1);
    while (!address.empty() && blank(address.back()))
        address.remove_suffix(1);
    return address;
}

bool IsSafeAddress(std::string_view address) {
    // A browser leaves out tabs and line breaks anywhere in an address.
    std::string plain;
    for (char c : TrimmedAddress(address))
        if (c != '\t' && c != '\n' && c != '\r')
            plain += lowerAscii(c);
    const std::string_view head = std::string_view(plain).substr(0, plain.find_first_of("/?#"));
    const std::size_t colon = head.find(':');
    if (colon == std::string_view::npos)
        return head.find('&') == std::string_view::npos;
    const std::string_view scheme = head.substr(0, colon);
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

std::string HtmlAttribute(std::string_view value, bool classic) {
    return escapedHtml(value, classic ? "\"" : "\"<");
}

std::string HtmlAddress(std::string_view address) {
    std::string plain;
    for (char c : TrimmedAddress(address)) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F ||
            std::string_view("\"<>`{}|^").find(c) != std::string_view::npos)
            appendPercent(plain, u);
        else
            plain += c;
    }
    return HtmlAttribute(plain);
}

std::string HtmlText(std::string_view text) {
    return escapedHtml(text, "<>");
}

std::string BbcodeText(std::string_view text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '[')
            out += "\u2060";
    }
    return out;
}

namespace {

// What the two HTML formats make of the user's characters: CR LF becomes "<br>" (unless the
// code view is open), a pair of spaces two non-breaking spaces. In HTML5 a tag the user
// typed is read whole first and copied as typed, but for a link or a picture whose address
// may not become one; the classic format keeps its bytes, spaces inside tags included.
class HtmlUserText final : public UserTextWriter {
public:
    HtmlUserText(std::string& code, bool breaksToTags, const char* spacePair, bool readsTags)
        : code_(code), breaksToTags_(breaksToTags), spacePair_(spacePair), readsTags_(readsTags) {}

    void put(char c) override {
        if (!typed_.empty()) {
            if (typed_.size() > 1 || opensTag(c)) {
                typed_ += c;
                if (c == '>')
                    typedTag();
                return;
            }
            code_ += '<'; // "a < b": no tag
            typed_.clear();
        }
        if (pending_ == '\r') {
            pending_ = 0;
            if (c == '\n') {
                code_ += "<br>";
                return;
            }
            code_ += '\r';
        } else if (pending_ == ' ') {
            pending_ = 0;
            if (c == ' ') {
                code_ += spacePair_;
                return;
            }
            code_ += ' ';
        }
        if ((c == '\r' && breaksToTags_) || c == ' ')
            pending_ = c;
        else if (c == '<' && readsTags_)
            typed_ = "<";
        else
            code_ += c;
    }

    void flush() override {
        if (!typed_.empty()) {
            code_ += typed_;
            typed_.clear();
        }
        if (pending_ != 0)
            code_ += pending_;
        pending_ = 0;
    }

    void finish() override { flush(); }

private:
    void typedTag();

    std::string& code_;
    const bool breaksToTags_;
    const char* const spacePair_;
    const bool readsTags_;
    char pending_ = 0;            // a CR or a space that waits for the next character
    std::string typed_;           // a tag the user typed, from its "<" while it is read
    std::size_t unsafeLinks_ = 0; // typed links left as text, whose closing is too
};

// A tag the user typed, "<" to ">": copied as typed, but for a link or a picture whose
// address may not become one, which is written as the text typed (its closing too).
void HtmlUserText::typedTag() {
    std::string tag;
    tag.swap(typed_);
    const auto [closing, name, rest] = readTypedTag(tag);
    bool asText = false;
    if (closing) {
        if (sameLetters(name, "a") && unsafeLinks_ != 0) {
            --unsafeLinks_;
            asText = true;
        }
    } else if (!name.empty()) {
        for (std::string_view attribute : {"href", "src"})
            if (const auto address = attributeValue(rest, attribute))
                asText = asText || !IsSafeAddress(*address);
        if (asText && sameLetters(name, "a"))
            ++unsafeLinks_;
    }
    if (asText)
        code_ += "&lt;" + tag.substr(1);
    else
        code_ += tag;
}

// What BBCode makes of the user's characters: line breaks and spaces stay as typed; a tag the
// user typed is read whole first, and links, images, the four styles and line breaks are
// translated.
class BbcodeUserText final : public UserTextWriter {
public:
    explicit BbcodeUserText(std::string& code) : code_(code) {}

    void put(char c) override {
        if (!typed_.empty()) {
            if (c == '<') {
                code_ += typed_;
                typed_ = "<";
                return;
            }
            typed_ += c;
            if (c == '>')
                typedTag();
            return;
        }
        if (c == '<')
            typed_ = "<";
        else
            code_ += c;
    }

    void flush() override {
        code_ += typed_;
        typed_.clear();
    }

    // The typed tags left open are closed here, inside the tags the program wrote.
    void finish() override {
        flush();
        while (!openTyped_.empty()) {
            code_ += closingOfTyped(openTyped_.back());
            openTyped_.pop_back();
        }
        std::fill(std::begin(openCount_), std::end(openCount_), 0);
    }

private:
    void typedTag();
    bool closeTyped(char name);

    std::string& code_;
    std::string typed_;             // a tag the user typed, from its "<" while it is read
    std::string openTyped_;         // the typed tags translated and still open, innermost last
    std::size_t openCount_[5] = {}; // how many of openTyped_ are links, b, i, u and s
};

// A tag the user typed, "<" to ">": links, images, the four styles and line breaks
// translated; a closing tag that closes nothing translated, and any other tag, left as typed.
void BbcodeUserText::typedTag() {
    std::string tag;
    tag.swap(typed_);
    const auto [closing, name, rest] = readTypedTag(tag);
    const bool oneLetterStyle =
        name.size() == 1 && std::string_view("bBiIuUsS").find(name[0]) != std::string_view::npos;
    if (!rest.empty() && !isBlank(rest.front()) && rest.front() != '/') {
        // "<bx>" is a tag of another name
    } else if (closing) {
        if ((oneLetterStyle || sameLetters(name, "a")) &&
            std::all_of(rest.begin(), rest.end(), isBlank) && closeTyped(lowerAscii(name[0])))
            return;
    } else if (oneLetterStyle) {
        const char letter = lowerAscii(name[0]);
        code_ += '[';
        code_ += letter;
        code_ += ']';
        openTyped_ += letter;
        ++openCount_[typedIndex(letter)];
        return;
    } else if (sameLetters(name, "br")) {
        code_ += "\r\n";
        return;
    } else if (sameLetters(name, "a")) {
        if (const auto href = attributeValue(rest, "href"); href && IsSafeAddress(*href)) {
            code_ += "[url=" + BbcodeAddress(TrimmedAddress(*href)) + "]";
            openTyped_ += 'a';
            ++openCount_[typedIndex('a')];
            return;
        }
    } else if (sameLetters(name, "img")) {
        if (const auto src = attributeValue(rest, "src"); src && IsSafeAddress(*src)) {
            code_ += "[img]" + BbcodeAddress(TrimmedAddress(*src)) + "[/img]";
            return;
        }
    }
    code_ += tag;
}

// Closes the typed tag `name` that is still open, and those opened inside it; false when
// none is open.
bool BbcodeUserText::closeTyped(char name) {
    // Counted, so that closings of what is not open never search the whole list again.
    if (openCount_[typedIndex(name)] == 0)
        return false;
    while (true) {
        const char last = openTyped_.back();
        code_ += closingOfTyped(last);
        openTyped_.pop_back();
        --openCount_[typedIndex(last)];
        if (last == name)
            return true;
    }
}

// The four styles that the classic code writes, nested so that they close innermost first,
// as validators and forums require; each tag between `open` and `close`.
TagPair nestedStyles(const FormattingState& st, char open, char close) {
    static constexpr char kNames[4] = {'b', 'i', 'u', 's'};
    const TagPair classic = StyleTags(st);
    TagPair tags;
    for (char name : kNames) {
        if (classic.opening.find(std::string("<") + name + ">") == std::string::npos)
            continue;
        tags.opening += std::string(1, open) + name + close;
        tags.closing.insert(0, std::string(1, open) + '/' + name + close);
    }
    return tags;
}

// "center" or "right" when the text is aligned so, otherwise none.
const char* alignedSide(const FormattingState& st) {
    return st.Alignment == 1 ? "center" : st.Alignment == 2 ? "right" : nullptr;
}

// The size of the signature's text, 1 to 7.
int signatureSize(const FormattingState& st) {
    return LegacyFontSize(7 - static_cast<int>(st.SignatureSizeIndex));
}

// The signature's picture and link where the code is translated: none when the picture may
// not become one; the link (a mail address when it holds "@") empty when it may not become
// one.
struct SignatureAddresses final {
    std::string_view picture;
    std::string link;
};
std::optional<SignatureAddresses> signatureAddresses(const FormattingState& st) {
    const std::string_view picture = TrimmedAddress(st.SignatureImageUrl);
    if (picture.empty() || !IsSafeAddress(picture))
        return std::nullopt;
    std::string link(TrimmedAddress(st.SignatureLink));
    if (link.find('@') != std::string::npos)
        link.insert(0, "mailto:");
    if (!IsSafeAddress(link))
        link.clear();
    return SignatureAddresses{picture, link};
}

// The signature's text part and image part in the user's order.
std::string signatureInOrder(const FormattingState& st, const std::string& text,
                             const std::string& image, const char* space) {
    return st.SignatureOrder == 0 ? text + space + image : image + space + text;
}

// The classic code: the parts of the functions without a format, and in compact code the
// same font tags around the letters.

TagPair classicFont(const FormattingState& st, const GeneratorOptions&) {
    return FontTags(st);
}

std::string classicSignature(const FormattingState& st, const GeneratorOptions&) {
    return SignatureBlock(st);
}

// The tags around the letters of the effects: a colour's, a size's (by the size 1 to 7),
// and raised and lowered letters written as sup and sub between open and close.
template <class SizeOpening>
LetterTags letterTags(std::string colourHead, std::string colourTail, std::string colourClosing,
                      SizeOpening sizeOpening, const std::string& sizeClosing, char open,
                      char close) {
    LetterTags tags;
    tags.colourHead = std::move(colourHead);
    tags.colourTail = std::move(colourTail);
    tags.colourClosing = std::move(colourClosing);
    for (int size = 1; size <= 7; ++size) {
        tags.waveOpening[size] = sizeOpening(size);
        tags.waveClosing[size] = sizeClosing;
    }
    const auto tag = [open, close](const char* name) { return open + std::string(name) + close; };
    tags.waveOpening[LetterTags::kRaised] = tag("sup");
    tags.waveClosing[LetterTags::kRaised] = tag("/sup");
    tags.waveOpening[LetterTags::kLowered] = tag("sub");
    tags.waveClosing[LetterTags::kLowered] = tag("/sub");
    return tags;
}

LetterTags classicLetterTags(const GeneratorOptions&) {
    return letterTags(
        "<font color=\"#", "\">", "</font>",
        [](int size) { return "<font size=\"" + std::to_string(size) + "\">"; }, "</font>", '<',
        '>');
}

std::unique_ptr<UserTextWriter> classicUserText(std::string& code, bool breaksToTags) {
    return std::make_unique<HtmlUserText>(code, breaksToTags, "&nbsp&nbsp", false);
}

// HTML5 with styles: spans with styles instead of font tags, what the user typed escaped.

TagPair html5Styles(const FormattingState& st) {
    return nestedStyles(st, '<', '>');
}

TagPair html5Alignment(const FormattingState& st) {
    const char* side = alignedSide(st);
    if (side == nullptr)
        return {};
    return {std::string("<div style=\"text-align:") + side + "\">", "</div>"};
}

TagPair html5Font(const FormattingState& st, const GeneratorOptions&) {
    if (st.IgnoreTextTags != 0)
        return {};
    const int size = LegacyFontSize(8 - static_cast<int>(st.FontSizeIndex));
    std::string open = "<span style=\"";
    if (st.GradientOn != 1)
        open += "color:#" + ColorToHtml(st.FontColor) + ";";
    open += "font-family:" + CssQuotedFace(st.FontFace) + ";font-size:" + CssFontSize(size) + "\">";
    return {open, "</span>"};
}

// What the user typed can neither leave its attribute nor open or close a tag, and an
// address that may not become a link or a picture is left out.
std::string html5Signature(const FormattingState& st, const GeneratorOptions&) {
    std::string text;
    if (!st.SignatureText.empty())
        text = "<span style=\"color:#" + ColorToHtml(st.SignatureColor) +
               ";font-family:" + CssQuotedFace(st.FontFace) +
               ";font-size:" + CssFontSize(signatureSize(st)) + "\"><b>" +
               HtmlText(st.SignatureText) + "</b></span>";
    std::string image;
    if (const auto addresses = signatureAddresses(st)) {
        const std::string picture = HtmlAddress(addresses->picture);
        if (addresses->link.empty())
            image = "<img src=\"" + picture + "\" alt=\"\">";
        else
            image = "<a href=\"" + HtmlAddress(addresses->link) + "\"><img src=\"" + picture +
                    "\" alt=\"\" style=\"border:0\"></a>";
    }
    return signatureInOrder(st, text, image, "&nbsp;");
}

LetterTags html5LetterTags(const GeneratorOptions&) {
    return letterTags(
        "<span style=\"color:#", "\">", "</span>",
        [](int size) {
            return std::string("<span style=\"font-size:") + CssFontSize(size) + "\">";
        },
        "</span>", '<', '>');
}

std::unique_ptr<UserTextWriter> html5UserText(std::string& code, bool breaksToTags) {
    return std::make_unique<HtmlUserText>(code, breaksToTags, "&nbsp;&nbsp;", true);
}

// BBCode: the tags of forums, the user's tags translated; no marquee.

TagPair bbcodeStyles(const FormattingState& st) {
    return nestedStyles(st, '[', ']');
}

TagPair bbcodeAlignment(const FormattingState& st) {
    const char* side = alignedSide(st);
    if (side == nullptr)
        return {};
    return {std::string("[") + side + "]", std::string("[/") + side + "]"};
}

TagPair bbcodeFont(const FormattingState& st, const GeneratorOptions& options) {
    if (st.IgnoreTextTags != 0)
        return {};
    const int size = LegacyFontSize(8 - static_cast<int>(st.FontSizeIndex));
    TagPair tags{"[font=" + BbcodeFace(st.FontFace) +
                     "][size=" + std::to_string(BbcodeFontSize(size, options.percentSizes)) + "]",
                 "[/size][/font]"};
    if (st.GradientOn != 1) {
        tags.opening += "[color=#" + ColorToHtml(st.FontColor) + "]";
        tags.closing.insert(0, "[/color]");
    }
    return tags;
}

// Forums have no common tag for it.
TagPair bbcodeMarquee(const FormattingState&) {
    return {};
}

std::string bbcodeSignature(const FormattingState& st, const GeneratorOptions& options) {
    std::string text;
    if (!st.SignatureText.empty())
        text = "[size=" + std::to_string(BbcodeFontSize(signatureSize(st), options.percentSizes)) +
               "][color=#" + ColorToHtml(st.SignatureColor) + "][b]" +
               BbcodeText(st.SignatureText) + "[/b][/color][/size]";
    std::string image;
    if (const auto addresses = signatureAddresses(st)) {
        image = "[img]" + BbcodeAddress(addresses->picture) + "[/img]";
        if (!addresses->link.empty())
            image = "[url=" + BbcodeAddress(addresses->link) + "]" + image + "[/url]";
    }
    return signatureInOrder(st, text, image, " ");
}

LetterTags bbcodeLetterTags(const GeneratorOptions& options) {
    return letterTags(
        "[color=#", "]", "[/color]",
        [&options](int size) {
            return "[size=" + std::to_string(BbcodeFontSize(size, options.percentSizes)) + "]";
        },
        "[/size]", '[', ']');
}

std::unique_ptr<UserTextWriter> bbcodeUserText(std::string& code, bool) {
    return std::make_unique<BbcodeUserText>(code);
}

// One writer per row of kOutputFormats, in the same order.
constexpr CodeWriter kCodeWriters[] = {
    {OutputFormat::ClassicHtml, StyleTags, AlignmentTags, classicFont, MarqueeTags,
     classicSignature, false, classicLetterTags, classicUserText, true},
    {OutputFormat::Html5, html5Styles, html5Alignment, html5Font, MarqueeTags, html5Signature, true,
     html5LetterTags, html5UserText, false},
    {OutputFormat::BbCode, bbcodeStyles, bbcodeAlignment, bbcodeFont, bbcodeMarquee,
     bbcodeSignature, true, bbcodeLetterTags, bbcodeUserText, false},
};
static_assert(std::size(kCodeWriters) == kOutputFormatCount,
              "every format of kOutputFormats has its writer in kCodeWriters");

constexpr bool writersInOrder() {
    for (std::size_t i = 0; i < kOutputFormatCount; ++i) {
        if (kCodeWriters[i].format != kOutputFormats[i].id)
            return false;
    }
    return true;
}
static_assert(writersInOrder(), "kCodeWriters holds the writers in the order of kOutputFormats");

} // namespace

const CodeWriter& codeWriter(OutputFormat format) {
    return kCodeWriters[static_cast<std::size_t>(outputFormatInfo(format).id)];
}

FormatWriter::FormatWriter(std::string& code, const GeneratorOptions& options, bool breaksToTags)
    : code_(code), compact_(options.compact), tags_(codeWriter(options.format).letterTags(options)),
      user_(codeWriter(options.format).userText(code, breaksToTags)) {}

void FormatWriter::text(std::string_view s) {
    for (char c : s) {
        // In compact code the spaces after a colour run wait: the run may go on past them.
        if (c == ' ' && colour_ == Run::Deferred) {
            closeWave();
            ++heldSpaces_;
            continue;
        }
        closeDeferred();
        user_->put(c);
    }
}

void FormatWriter::letter(std::string_view c) {
    if (colour_ == Run::Deferred)
        closeDeferred();
    closeWave();
    beforeTag();
    code_ += c;
}

void FormatWriter::colourOpen(Color color) {
    if (colour_ == Run::Deferred && colourValue_ == color) {
        if (heldSpaces_ != 0) {
            closeWave();
            releaseSpaces();
        }
        colour_ = Run::Open;
        return;
    }
    closeDeferred();
    beforeTag();
    code_ += tags_.colourHead;
    appendHex(code_, color);
    code_ += tags_.colourTail;
    colour_ = Run::Open;
    colourValue_ = color;
}

void FormatWriter::colourClose() {
    if (compact_) {
        colour_ = Run::Deferred;
        return;
    }
    beforeTag();
    code_ += tags_.colourClosing;
    colour_ = Run::None;
}

void FormatWriter::wave(int kind, std::string_view c) {
    if (colour_ == Run::Deferred)
        closeDeferred();
    if (wave_ == Run::Deferred && waveValue_ == kind) {
        wave_ = Run::Open;
    } else {
        closeWave();
        beforeTag();
        code_ += tags_.waveOpening[kind];
        waveValue_ = kind;
    }
    code_ += c;
    wave_ = Run::Deferred;
    if (!compact_)
        closeWave();
}

void FormatWriter::closeWave() {
    if (wave_ != Run::Deferred)
        return;
    beforeTag();
    code_ += tags_.waveClosing[waveValue_];
    wave_ = Run::None;
}

void FormatWriter::closeDeferred() {
    closeWave();
    if (colour_ == Run::Deferred) {
        beforeTag();
        code_ += tags_.colourClosing;
        colour_ = Run::None;
    }
    releaseSpaces();
}

void FormatWriter::releaseSpaces() {
    for (; heldSpaces_ != 0; --heldSpaces_)
        user_->put(' ');
}

void FormatWriter::finish() {
    closeDeferred();
    user_->finish();
}

} // namespace zk
