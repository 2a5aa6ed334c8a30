/*
 * Tests the code generator's three output formats (classic HTML, HTML5 with styles, and BBCode) by
 * checking GenerateCode and its tag helpers against exact expected strings. Each table row builds
 * a FormattingState through a Configure callback, and generate() applies it before calling
 * GenerateCode with the row's options and line-break choice. Differential tests draw random texts
 * and states from fixed seeds and use the classic output as the reference. cells() reduces any
 * code to per-character colour and wave, and typedTagsSpeltAsClassic() respells HTML5 output so it
 * can be compared with the classic output. A stack walk over BBCode tags checks that they always
 * balance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <random>
#include <regex>
#include <vector>

#include "codegen/code_formats.h"
#include "codegen/code_generator.h"
#include "codegen/string_utils.h"

namespace zk {
namespace {

using Configure = std::function<void(FormattingState&)>;

// kCss is the HTML5 format, whose looks go into style attributes. The third value of each
// initialiser turns on per-cent sizes, as the "in per cent" rows show with sizes such as 85 and
// 200 where the plain scale writes 2 and 7.
constexpr GeneratorOptions kCss{OutputFormat::Html5, false, false};
constexpr GeneratorOptions kBbcode{OutputFormat::BbCode, false, false};
constexpr GeneratorOptions kBbcodePercent{OutputFormat::BbCode, false, true};

// Takes and returns a copy, so the shared constants stay uncompacted. Compact mode merges
// neighbouring letters of one colour under one tag, as compactMergesLettersOfOneColour checks.
GeneratorOptions compacted(GeneratorOptions options) {
    options.compact = true;
    return options;
}

// Gives the uncompacted twin of a compact option set, used as the reference for tag counts and
// code sizes.
GeneratorOptions uncompacted(GeneratorOptions options) {
    options.compact = false;
    return options;
}

// IgnoreTextTags drops the font, colour and style wrapper around the text, so the expected strings
// hold only the body. The "text tags ignored" row shows that the alignment block is still written.
void bodyOnly(FormattingState& st) {
    st.IgnoreTextTags = 1;
}

// With the default start and end colours, each letter gets its own colour tag. In "Hi !" the
// letters get #FF0000, #FF3300 and #FF9900.
void gradientBody(FormattingState& st) {
    st.IgnoreTextTags = 1;
    st.GradientOn = 1;
}

// "Vagues Y" alone, the first letter raised.
void raisedWavesBody(FormattingState& st) {
    st.IgnoreTextTags = 1;
    st.WavesOn = 1;
    // The font size index shifts where the wave starts. Here the first letter of "a" is raised.
    // With index 7, in "waves not across spaces", the first letter stays level.
    st.FontSizeIndex = 6;
}

// One colour all along, so that every letter gets the same colour tag.
void oneColourBody(FormattingState& st) {
    gradientBody(st);
    // Equal start and end colours give every letter the same tag, which is what lets compact mode
    // merge a whole run.
    st.GradientStartColor = st.GradientEndColor = 0x336699;
}

// options with the line breaks kept as they are, as the code view wants the code, or not.
GeneratorOptions keepingLineBreaks(GeneratorOptions options, bool keep) {
    options.keepLineBreaks = keep;
    return options;
}

// Starts from a default state and lets the row's setup change it. The line-break flag of the
// options is then overwritten by keepLineBreaks, so the constant option sets never carry it
// themselves.
std::string generate(std::string_view text, const Configure& setup, const GeneratorOptions& options,
                     bool keepLineBreaks = false) {
    FormattingState st;
    setup(st);
    return GenerateCode(text, st, keepingLineBreaks(options, keepLineBreaks));
}

// One table row. name labels a failure, setup configures the state, and code is the exact output
// expected.
struct Case {
    const char* name;
    const char* text;
    Configure setup;
    GeneratorOptions options;
    std::string code;
    bool keepLineBreaks = false; // as the code view wants the code
};

// Uses EXPECT_EQ, so a failing row does not stop the others, and the row's name is printed with
// each failure.
void runCases(const std::vector<Case>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(generate(c.text, c.setup, c.options, c.keepLineBreaks), c.code) << c.name;
}

// Counts non-overlapping occurrences, because the search resumes just past each match. For
// example, "aa" in "aaaa" counts 2 and in "aaa" counts 1.
std::size_t count(std::string_view code, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = code.find(what); at != std::string_view::npos;
         at = code.find(what, at + what.size()))
        ++n;
    return n;
}

// Checks how a whole fragment is assembled. The order is prefix, marquee, alignment block, font
// wrapper, style tags, body, and then the signature after everything else.
TEST(Formats, assembleTheFragment) {
    // Alignment 1 centres. FontColor 0x0000FF is written #FF0000 in every expected string of this
    // test.
    const auto styled = [](FormattingState& s) {
        s.Bold = 1;
        s.Alignment = 1;
        s.FontColor = 0x0000FF;
    };
    // Turns on every piece at once. In BBCode the marquee is left out, while the prefix "<p>" is
    // still copied as given.
    const auto everything = [](FormattingState& s) {
        s.Bold = 1;
        s.Alignment = 2;
        s.GradientOn = 1;
        s.ScrollingOn = 1;
        s.SignatureOn = 1;
        s.SignatureText = "Léa";
        s.CodePrefix = "<p>";
    };
    // In HTML5, CR LF becomes <br> and a pair of spaces becomes two &nbsp;, unless the code view
    // keeps line breaks. BBCode keeps both as typed. Per-cent BBCode writes size 85 where the
    // plain scale writes 2.
    runCases({
        // The alignment's block outside the inline styles, where HTML allows it.
        {"styles: style, centre and colour", "Bonjour\r\nà  tous", styled, kCss,
         "<div style=\"text-align:center\"><span "
         "style=\"color:#FF0000;font-family:'Verdana';font-size:small\"><b>Bonjour<br>"
         "à&nbsp;&nbsp;tous</b></span></div>"},
        {"styles: code view keeps the line break", "Bonjour\r\nà  tous", styled, kCss,
         "<div style=\"text-align:center\"><span "
         "style=\"color:#FF0000;font-family:'Verdana';font-size:small\"><b>Bonjour\r\n"
         "à&nbsp;&nbsp;tous</b></span></div>",
         true},
        {"BBCode: style, centre and colour", "Bonjour\r\nà  tous", styled, kBbcode,
         "[center][font=Verdana][size=2][color=#FF0000][b]Bonjour\r\nà  "
         "tous[/b][/color][/size][/font][/center]"},
        {"BBCode in per cent", "Bonjour", styled, kBbcodePercent,
         "[center][font=Verdana][size=85][color=#FF0000][b]Bonjour[/b][/color][/size][/font]"
         "[/center]"},
        {"styles: every piece at once", "Hi", everything, kCss,
         "<p><marquee Behavior=\"Alternate\" scrollamount=\"4\" scrolldelay=\"50\"><div "
         "style=\"text-align:right\"><span style=\"font-family:'Verdana';font-size:small\"><b>"
         "<span style=\"color:#FF0000\">H</span><span style=\"color:#FF5500\">i</span></b>"
         "</span></div></marquee><span "
         "style=\"color:#000000;font-family:'Verdana';font-size:x-small\"><b>Léa</b></span>"
         "&nbsp;"},
        {"BBCode: every piece at once, the marquee left out", "Hi", everything, kBbcode,
         "<p>[right][font=Verdana][size=2][b][color=#FF0000]H[/color][color=#FF5500]i[/color][/b]"
         "[/size][/font][/right][size=1][color=#000000][b]Léa[/b][/color][/size] "},
        {"styles: text tags ignored", "a",
         [](FormattingState& s) {
             // IgnoreTextTags drops the font span and the bold tags, yet the right-aligned block
             // is still written.
             s.Bold = 1;
             s.IgnoreTextTags = 1;
             s.Alignment = 2;
         },
         kCss, "<div style=\"text-align:right\">a</div>"},
        {"BBCode: nothing to generate", "", [](FormattingState&) {}, kBbcode, ""},
        {"BBCode: empty text keeps prefix and style tags", "",
         [](FormattingState& s) {
             // With empty text, BBCode still writes the prefix and the empty style pair, but never
             // the marquee.
             s.CodePrefix = "X";
             s.Bold = 1;
             s.ScrollingOn = 1;
         },
         kBbcode, "X[b][/b]"},
        {"styles: the marquee is kept", "",
         [](FormattingState& s) {
             // In HTML5 the marquee is kept even around empty text.
             s.CodePrefix = "X";
             s.ScrollingOn = 1;
         },
         kCss, "X<marquee Behavior=\"Alternate\" scrollamount=\"4\" scrolldelay=\"50\"></marquee>"},
        {"styles: a face with quotes", "x",
         [](FormattingState& s) { s.FontFace = "It's \"mine\" & \\ co"; }, kCss,
         "<span style=\"color:#000000;font-family:'It\\'s &quot;mine&quot; &amp; \\\\ "
         "co';font-size:small\">x</span>"},
        {"BBCode: a face that would end the tag", "x",
         [](FormattingState& s) { s.FontFace = "Comic [Sans] MS\r\n"; }, kBbcode,
         "[font=Comic Sans MS][size=2][color=#000000]x[/color][/size][/font]"},
    });
}

// Walks all 16 combinations of four style flags, with bit 0 for bold, bit 1 for italic, bit 2 for
// underline and bit 3 for strike-out. The classic tags are the reference: HTML5 must equal them,
// and BBCode must equal them with the angle brackets turned square.
TEST(Formats, styleTagsNestInsideOut) {
    for (int sum = 0; sum < 16; ++sum) {
        FormattingState st;
        st.Bold = sum & 1;
        st.Italic = sum & 2;
        st.Underline = sum & 4;
        st.StrikeOut = sum & 8;
        // The one-argument call must close exactly as an explicit ClassicHtml call does.
        const TagPair classic = StyleTags(st);
        EXPECT_EQ(StyleTags(st, OutputFormat::ClassicHtml).closing, classic.closing);
        for (const OutputFormat format : {OutputFormat::Html5, OutputFormat::BbCode}) {
            const TagPair tags = StyleTags(st, format);
            std::string opening = classic.opening;
            if (format == OutputFormat::BbCode)
                opening = std::regex_replace(std::regex_replace(opening, std::regex("<"), "["),
                                             std::regex(">"), "]");
            EXPECT_EQ(tags.opening, opening) << sum;
            // The closings are the openings with a slash, in the reverse order.
            std::string closing;
            // Every tag here is three characters long, like <b> or [b], so the opening is cut
            // every 3 characters. Each piece gets a slash after its first character and is
            // prepended, so the last opened tag closes first: "<b><i>" gives "</i></b>".
            const std::size_t step = 3;
            for (std::size_t at = 0; at < opening.size(); at += step)
                closing.insert(0, opening.substr(at, 1) + "/" + opening.substr(at + 1, 2));
            EXPECT_EQ(tags.closing, closing) << sum;
        }
    }
    // Bold and Italic set to 9 give an empty BBCode opening. IgnoreTextTags then empties the HTML5
    // opening even with Bold set to 1.
    FormattingState over;
    over.Bold = 9;
    over.Italic = 9;
    EXPECT_EQ(StyleTags(over, OutputFormat::BbCode).opening, "");
    over.IgnoreTextTags = 1;
    over.Bold = 1;
    over.Italic = 0;
    EXPECT_EQ(StyleTags(over, OutputFormat::Html5).opening, "");
}

// Alignment 0 and 3 give no block, 1 centres and 2 aligns right.
TEST(Formats, alignment) {
    const struct {
        int alignment;
        const char* css;
        const char* bbcode;
    } cases[] = {
        {0, "", ""},
        {1, "<div style=\"text-align:center\">", "[center]"},
        {2, "<div style=\"text-align:right\">", "[right]"},
        {3, "", ""},
    };
    for (const auto& c : cases) {
        FormattingState st;
        st.Alignment = static_cast<std::uint8_t>(c.alignment);
        EXPECT_EQ(AlignmentTags(st, OutputFormat::Html5).opening, c.css) << c.alignment;
        EXPECT_EQ(AlignmentTags(st, OutputFormat::BbCode).opening, c.bbcode) << c.alignment;
        EXPECT_EQ(AlignmentTags(st, OutputFormat::Html5).closing, *c.css ? "</div>" : "");
        // The expected BBCode closing is built by inserting a slash after the opening's '[', so
        // "[center]" gives "[/center]".
        EXPECT_EQ(AlignmentTags(st, OutputFormat::BbCode).closing,
                  *c.bbcode ? std::string("[/") + (c.bbcode + 1) : "");
    }
}

// The size of the text's font by its index, as a browser reads the legacy size written
// (8 - index): above 7 is 7, "-1" is 3 - 1, anything below 1 is 1.
TEST(Formats, fontSizesOnEachScale) {
    // A worked case is index 10: 8 - 10 = -2, read as 3 - 2 = 1, so it gives x-small, BBCode size
    // 1 and 50 per cent.
    const struct {
        int index;
        const char* css;
        int bbcode;
        int percent;
    } cases[] = {
        {0, "xxx-large", 7, 200}, {1, "xxx-large", 7, 200}, {2, "xx-large", 6, 175},
        {3, "x-large", 5, 150},   {4, "large", 4, 125},     {5, "medium", 3, 100},
        {6, "small", 2, 85},      {7, "x-small", 1, 50},    {8, "x-small", 1, 50},
        {9, "small", 2, 85},      {10, "x-small", 1, 50},   {11, "x-small", 1, 50},
        {255, "x-small", 1, 50},
    };
    for (const auto& c : cases) {
        FormattingState st;
        st.FontSizeIndex = static_cast<std::uint8_t>(c.index);
        // The trailing quote and bracket in each search make the match exact, so a search for size
        // 1 cannot be satisfied by "[size=125]".
        EXPECT_NE(FontTags(st, kCss).opening.find(std::string("font-size:") + c.css + "\""),
                  std::string::npos)
            << c.index;
        EXPECT_NE(FontTags(st, kBbcode).opening.find("[size=" + std::to_string(c.bbcode) + "]"),
                  std::string::npos)
            << c.index;
        EXPECT_NE(
            FontTags(st, kBbcodePercent).opening.find("[size=" + std::to_string(c.percent) + "]"),
            std::string::npos)
            << c.index;
    }
    // Checks the helpers directly. A legacy size below 1 clamps to 1, CssFontSize(0) gives
    // x-small, and BbcodeFontSize(9, true) gives 200 per cent.
    EXPECT_EQ(LegacyFontSize(-40), 1);
    EXPECT_EQ(CssFontSize(0), std::string("x-small"));
    EXPECT_EQ(BbcodeFontSize(9, true), 200);
}

// A space keeps no colour tag under the gradient but still takes a step. In "Hi !" the colour
// jumps from #FF3300 to #FF9900 across it, one step of 0x33 skipped.
TEST(Formats, gradientAndWaves) {
    // WavesKind 0 cycles raised, raised, level, lowered, lowered, level over the letters, and
    // spaces are not counted. So "Salut toi" gives S, a raised, l level, u, t lowered, t level,
    // and o, i raised.
    const auto wavesY = [](FormattingState& s) {
        bodyOnly(s);
        s.WavesOn = 1;
    };
    // WavesKind 1 steps the font size by letter. "abc" gives small, medium and large, which is 2,
    // 3, 4 in BBCode or 85, 100, 125 per cent.
    const auto wavesZ = [](FormattingState& s) {
        bodyOnly(s);
        s.WavesOn = 1;
        s.WavesKind = 1;
    };
    // With both effects, each letter's colour tag wraps its size tag.
    const auto both = [](FormattingState& s) {
        gradientBody(s);
        s.WavesOn = 1;
        s.WavesKind = 1;
    };
    runCases({
        {"styles: gradient", "Hi !", gradientBody, kCss,
         "<span style=\"color:#FF0000\">H</span><span style=\"color:#FF3300\">i</span> "
         "<span style=\"color:#FF9900\">!</span>"},
        {"BBCode: gradient", "Hi !", gradientBody, kBbcode,
         "[color=#FF0000]H[/color][color=#FF3300]i[/color] [color=#FF9900]![/color]"},
        {"styles: raised and lowered letters", "Salut toi", wavesY, kCss,
         "<sup>S</sup><sup>a</sup>l<sub>u</sub><sub>t</sub> t<sup>o</sup><sup>i</sup>"},
        {"BBCode: raised and lowered letters", "Salut toi", wavesY, kBbcode,
         "[sup]S[/sup][sup]a[/sup]l[sub]u[/sub][sub]t[/sub] t[sup]o[/sup][sup]i[/sup]"},
        {"styles: font sizes", "abc", wavesZ, kCss,
         "<span style=\"font-size:small\">a</span><span style=\"font-size:medium\">b</span><span "
         "style=\"font-size:large\">c</span>"},
        {"BBCode: font sizes", "abc", wavesZ, kBbcode,
         "[size=2]a[/size][size=3]b[/size][size=4]c[/size]"},
        {"BBCode: font sizes in per cent", "abc", wavesZ, kBbcodePercent,
         "[size=85]a[/size][size=100]b[/size][size=125]c[/size]"},
        {"styles: colour outside the wave", "ab", both, kCss,
         "<span style=\"color:#FF0000\"><span style=\"font-size:small\">a</span></span><span "
         "style=\"color:#FF5500\"><span style=\"font-size:medium\">b</span></span>"},
        {"BBCode: colour outside the wave", "ab", both, kBbcode,
         "[color=#FF0000][size=2]a[/size][/color][color=#FF5500][size=3]b[/size][/color]"},
        {"BBCode: brackets typed in the text are coloured as letters", "[b]", gradientBody, kBbcode,
         "[color=#FF0000][[/color][color=#FF3F00]b[/color][color=#FF7F00]][/color]"},
    });
}

// In HTML5 a run of spaces is written in pairs of &nbsp;, and a leftover single space stays plain:
// three spaces give two &nbsp; and a space. Only CR LF becomes <br>, so a lone LF stays, and so
// does the CR before a CR LF. BBCode copies spaces and breaks as typed, even between coloured
// letters.
TEST(Formats, spacesAndLineBreaks) {
    runCases({
        {"styles: three spaces", "a   b", bodyOnly, kCss, "a&nbsp;&nbsp; b"},
        {"styles: four spaces", "a    b", bodyOnly, kCss, "a&nbsp;&nbsp;&nbsp;&nbsp;b"},
        {"styles: a lone LF stays", "a\nb", bodyOnly, kCss, "a\nb"},
        {"styles: CR CR LF", "a\r\r\nb", bodyOnly, kCss, "a\r<br>b"},
        {"BBCode: spaces and breaks as typed", "a    b\r\n\r\nc\n ", bodyOnly, kBbcode,
         "a    b\r\n\r\nc\n "},
        {"BBCode: spaces and breaks between coloured letters", "a  b\r\nc", gradientBody, kBbcode,
         "[color=#FF0000]a[/color]  [color=#FF5F00]b[/color]\r\n[color=#FFBF00]c[/color]"},
    });
}

TEST(Formats, typedTagsInBbcode) {
    // Typed HTML links, images, the four styles and line breaks are translated into BBCode. Other
    // tags, longer tag names, and links or images without an address stay as typed. Tags left open
    // close at the end, innermost first. A closing that matches no open tag stays as typed. In
    // addresses, brackets, blanks and line breaks are percent-encoded so they cannot end the tag.
    runCases({
        {"link", "<a href=\"http://x.fr/?a=1&amp;b=2\">le site</a>", bodyOnly, kBbcode,
         "[url=http://x.fr/?a=1&b=2]le site[/url]"},
        {"link in single quotes, any case", "<A HREF='x.fr'>t</A>", bodyOnly, kBbcode,
         "[url=x.fr]t[/url]"},
        {"link without quotes", "<a target=_blank href=x.fr>t</a>", bodyOnly, kBbcode,
         "[url=x.fr]t[/url]"},
        {"image", "<img src=\"p.gif\">", bodyOnly, kBbcode, "[img]p.gif[/img]"},
        {"image with more attributes", "<img border=\"0\" src=\"p.gif\" />", bodyOnly, kBbcode,
         "[img]p.gif[/img]"},
        {"link around an image", "<a href=\"x\"><img src=\"p.gif\" border=\"0\"></a>", bodyOnly,
         kBbcode, "[url=x][img]p.gif[/img][/url]"},
        {"the four styles", "<b>g</b> <i>i</i> <u>u</u> <s>s</s> <B>G</B>", bodyOnly, kBbcode,
         "[b]g[/b] [i]i[/i] [u]u[/u] [s]s[/s] [b]G[/b]"},
        {"line breaks", "a<br>b<br/>c<BR />d", bodyOnly, kBbcode, "a\r\nb\r\nc\r\nd"},
        {"other tags as typed", "<font color=\"red\">x</font><table><p>", bodyOnly, kBbcode,
         "<font color=\"red\">x</font><table><p>"},
        {"tags of longer names as typed", "<bx>a</bx><big>b</big><abbr>c</abbr>", bodyOnly, kBbcode,
         "<bx>a</bx><big>b</big><abbr>c</abbr>"},
        {"link without an address as typed", "<a name=\"x\">t</a><a href=\"\">u</a>", bodyOnly,
         kBbcode, "<a name=\"x\">t</a><a href=\"\">u</a>"},
        {"image without an address as typed", "<img alt=\"x\">", bodyOnly, kBbcode,
         "<img alt=\"x\">"},
        {"a tag left open is closed at the end", "<b>gras <i>et", bodyOnly, kBbcode,
         "[b]gras [i]et[/i][/b]"},
        {"a closing that closes nothing as typed", "x</b></a>", bodyOnly, kBbcode, "x</b></a>"},
        {"crossed tags close the inner one first", "<b><i>x</b>y</i>", bodyOnly, kBbcode,
         "[b][i]x[/i][/b]y</i>"},
        {"an address that would end the tag", "<a href=\"x]y[/url][url=evil\">t</a>", bodyOnly,
         kBbcode, "[url=x%5Dy%5B/url%5D%5Burl=evil]t[/url]"},
        {"an image address with blanks", "<img src=\"a b\r\nc\">", bodyOnly, kBbcode,
         "[img]a%20b%0D%0Ac[/img]"},
        {"less-than signs that open no tag", "1 < 2 > 0 <<b>x</b> a<", bodyOnly, kBbcode,
         "1 < 2 > 0 <[b]x[/b] a<"},
        {"BBCode typed in the text left as typed", "[b]x[/b] [url]y[/url]", bodyOnly, kBbcode,
         "[b]x[/b] [url]y[/url]"},
        {"styles: typed tags stay as typed", "<a href=\"x\">t</a><img src=\"p\"><br>", bodyOnly,
         kCss, "<a href=\"x\">t</a><img src=\"p\"><br>"},
        {"under the gradient the link stays whole", "<a href=\"x\">lien</a>z", gradientBody,
         kBbcode, "[url=x]lien[/url][color=#FFE700]z[/color]"},
        {"under the waves the link's letters wave", "<b>ab</b>",
         [](FormattingState& s) {
             // Waves still apply letter by letter inside a translated style tag.
             bodyOnly(s);
             s.WavesOn = 1;
         },
         kBbcode, "[b][sup]a[/sup][sup]b[/sup][/b]"},
        {"typed tags close inside the program's tags", "<u>x",
         [](FormattingState& s) { s.Bold = 1; }, kBbcode,
         "[font=Verdana][size=2][color=#000000][b][u]x[/u][/b][/color][/size][/font]"},
    });
}

// In HTML5 the inside of a tag the user typed is copied as typed (the classic format keeps
// its bytes, turning a pair of spaces in a tag too: its known limit); a link or a picture
// whose address is neither a web, mail nor relative address stays as the text typed.
TEST(Formats, typedTagsInHtml5) {
    // Value-initialised options give the classic format with no flags set, which is the reference
    // format throughout these tests.
    constexpr GeneratorOptions kClassic{};
    // In HTML5, a link or picture whose address scheme is not allowed is written as text, by
    // escaping its '<' to &lt;. This covers mixed-case schemes, blanks or a tab inside, and a
    // colon hidden behind a character reference. A colon after '/', '?' or '#' counts as relative,
    // so such addresses stay.
    runCases({
        {"spaces inside a picture", "<img src=\"a.png\"  alt=\"chat\">  x", bodyOnly, kCss,
         "<img src=\"a.png\"  alt=\"chat\">&nbsp;&nbsp;x"},
        {"spaces and a line break inside a link", "<a  href=\"x\"\r\ntitle=\"t\">l  l</a>",
         bodyOnly, kCss, "<a  href=\"x\"\r\ntitle=\"t\">l&nbsp;&nbsp;l</a>"},
        {"under the gradient", "<a  href=\"x\">l</a>", gradientBody, compacted(kCss),
         "<a  href=\"x\">l</a>"},
        {"under the waves", "<img  src=\"p\">a", raisedWavesBody, kCss,
         "<img  src=\"p\"><sup>a</sup>"},
        {"a < that opens no tag", "a <  b", bodyOnly, kCss, "a <&nbsp;&nbsp;b"},
        {"classic: the known limit", "<img src=\"a.png\"  alt=\"chat\">", bodyOnly, kClassic,
         "<img src=\"a.png\"&nbsp&nbspalt=\"chat\">"},
        {"a script link as text", "<a href=\"javascript:alert(1)\">x</a>", bodyOnly, kCss,
         "&lt;a href=\"javascript:alert(1)\">x&lt;/a>"},
        {"a script picture as text", "<img src=javascript:alert(1)>", bodyOnly, kCss,
         "&lt;img src=javascript:alert(1)>"},
        {"a scheme in capitals, blanks and a tab", "<a href=\" JaVa\tScript:x\">x</a>", bodyOnly,
         kCss, "&lt;a href=\" JaVa\tScript:x\">x&lt;/a>"},
        {"a scheme hidden behind a reference", "<a href=\"javascript&#58;x\">x</a>", bodyOnly, kCss,
         "&lt;a href=\"javascript&#58;x\">x&lt;/a>"},
        {"a data picture", "<img src=\"data:image/png;base64,AA\">", bodyOnly, kCss,
         "&lt;img src=\"data:image/png;base64,AA\">"},
        {"web, mail and relative addresses stay",
         "<a href=\"HTTPS://x\">a</a><a href='mailto:m@x'>b</a><a href=\"/p:q\">c</a>"
         "<img src=\"?a=b:c\"><a href=\"p.html#x:y\">d</a>",
         bodyOnly, kCss,
         "<a href=\"HTTPS://x\">a</a><a href='mailto:m@x'>b</a><a href=\"/p:q\">c</a>"
         "<img src=\"?a=b:c\"><a href=\"p.html#x:y\">d</a>"},
        {"BBCode: a script link stays as typed", "<a href=\"javascript:alert(1)\">x</a>", bodyOnly,
         kBbcode, "<a href=\"javascript:alert(1)\">x</a>"},
        {"BBCode: a script picture stays as typed", "<img src=javascript:alert(1)>", bodyOnly,
         kBbcode, "<img src=javascript:alert(1)>"},
        {"BBCode: blanks around an address trimmed", "<a href=\"  http://e.org/  \">t</a>",
         bodyOnly, kBbcode, "[url=http://e.org/]t[/url]"},
        {"BBCode: a single quote escaped", "<img src=\"it's.png\">", bodyOnly, kBbcode,
         "[img]it%27s.png[/img]"},
    });
}

// What the user typed for the signature stays in its place: in HTML5 the text and every
// attribute value are escaped and the picture has an empty alt; in BBCode the text's
// brackets open and close no tag; an address that may not become a link or a picture is
// left out. The classic block keeps the text as typed, but its addresses cannot leave their
// attribute either.
TEST(Formats, signatureStaysInItsPlace) {
    // Returns a setup that captures the three pointers by value. They point at string literals, so
    // the setup stays usable after this call returns.
    const auto signature = [](const char* text, const char* image, const char* link) {
        return [=](FormattingState& s) {
            s.SignatureOn = 1;
            s.SignatureText = text;
            s.SignatureImageUrl = image;
            s.SignatureLink = link;
            // Written #FF0000 in the expected code, like the font colour elsewhere.
            s.SignatureColor = 0x0000FF;
        };
    };
    constexpr GeneratorOptions kClassic{};
    // The opening the signature text gets in BBCode: size 1, its colour and bold.
    const std::string bbText = "[size=1][color=#FF0000][b]";
    // The classic format keeps the text as typed but turns quotes and ampersands inside addresses
    // into &quot; and &amp;. HTML5 escapes the text, trims the addresses and percent-encodes
    // blanks, quotes and '<' in them. In BBCode, a U+2060 follows each typed '[' of the text so
    // that no bracket starts a tag. A disallowed link drops only the link, and a disallowed
    // picture drops the picture.
    runCases({
        {"classic: quotes and ampersands of the addresses", "",
         signature("<i>Léa</i>", "p.gif?a=1&b=2", "x\" onmouseover=\"alert(1)"), kClassic,
         "<font size=\"1\" face=\"Verdana\" color=\"#FF0000\"><b><i>Léa</i></b></font>&nbsp"
         "<a href=\"x&quot; onmouseover=&quot;alert(1)\"><img src=\"p.gif?a=1&amp;b=2\" "
         "border=\"0\"></a>"},
        {"classic: a picture without a link", "", signature("", "a\"b<c", ""), kClassic,
         "&nbsp<img src=\"a&quot;b<c\">"},
        {"styles: text, address and link escaped, blanks and quotes inside written %XX", "",
         signature("Tom & Jerry <3", " a<b.png ", "http://ex.org/a b?\"c\"&d"), kCss,
         "<span style=\"color:#FF0000;font-family:'Verdana';font-size:x-small\"><b>Tom &amp; "
         "Jerry &lt;3</b></span>&nbsp;<a href=\"http://ex.org/a%20b?%22c%22&amp;d\"><img "
         "src=\"a%3Cb.png\" alt=\"\" style=\"border:0\"></a>"},
        {"styles: a script link leaves the picture alone", "",
         signature("", "p.gif", "javascript:alert(1)"), kCss, "&nbsp;<img src=\"p.gif\" alt=\"\">"},
        {"styles: a script picture is left out", "", signature("", "javascript:alert(1)", "x"),
         kCss, "&nbsp;"},
        {"BBCode: brackets of the text open and close nothing", "",
         signature("[b]x[/color][url=y]", "", ""), kBbcode,
         bbText + "[\u2060b]x[\u2060/color][\u2060url=y][/b][/color][/size] "},
        {"BBCode: a script link leaves the picture alone", "",
         signature("", "p.gif", " javascript:alert(1)"), kBbcode, " [img]p.gif[/img]"},
        {"BBCode: a picture address trimmed", "", signature("", "  p.gif\t", ""), kBbcode,
         " [img]p.gif[/img]"},
    });
}

// Many typed tags left open, then many closings of a tag that is not open: each stays as
// typed, and the open ones close at the end, innermost first.
TEST(Formats, typedTagsNestedDeepInBbcode) {
    // Alternating <u> and <b> opens, where odd k gives b, are followed by as many stray </i>
    // closings, which match nothing and stay as typed.
    const std::size_t n = 100000;
    std::string text, expected;
    for (std::size_t k = 0; k < n; ++k) {
        text += k % 2 ? "<b>" : "<u>";
        expected += k % 2 ? "[b]" : "[u]";
    }
    for (std::size_t k = 0; k < n; ++k) {
        text += "</i>";
        expected += "</i>";
    }
    // The expected closings run in reverse k order, so the last opened tag (k = n - 1, odd, a b)
    // closes first.
    for (std::size_t k = n; k-- > 0;)
        expected += k % 2 ? "[/b]" : "[/u]";
    // == inside EXPECT_TRUE keeps a failure from printing both multi-megabyte strings.
    EXPECT_TRUE(generate(text, bodyOnly, kBbcode) == expected);
    // A final </u> first closes the innermost b and then the innermost u. This writes the same
    // [/b][/u] that the end would have written, so the code is unchanged.
    EXPECT_TRUE(generate(text + "</u>", bodyOnly, kBbcode) == expected);
}

// SignatureOrder 1 puts the picture before the text. A link with an '@' gets mailto: in front, and
// brackets in a web link are percent-encoded. A link without a picture is dropped, leaving only
// the separator.
TEST(Formats, signature) {
    const auto signature = [](const char* text, const char* image, const char* link, int order) {
        return [=](FormattingState& s) {
            s.SignatureOn = 1;
            s.SignatureText = text;
            s.SignatureImageUrl = image;
            s.SignatureLink = link;
            s.SignatureOrder = static_cast<std::uint8_t>(order);
            s.SignatureColor = 0x0000FF;
        };
    };
    runCases({
        {"styles: text", "", signature("Léa", "", "", 0), kCss,
         "<span style=\"color:#FF0000;font-family:'Verdana';font-size:x-small\"><b>Léa</b>"
         "</span>&nbsp;"},
        {"BBCode: text", "", signature("Léa", "", "", 0), kBbcode,
         "[size=1][color=#FF0000][b]Léa[/b][/color][/size] "},
        {"BBCode: text in per cent, size H1", "",
         [&](FormattingState& s) {
             // Applies the built setup first, then overrides the size, so index 0 comes out as 200
             // per cent.
             signature("Léa", "", "", 0)(s);
             s.SignatureSizeIndex = 0;
         },
         kBbcodePercent, "[size=200][color=#FF0000][b]Léa[/b][/color][/size] "},
        {"styles: image with a mail address, image first", "",
         signature("", "pic.gif", "moi@x.fr", 1), kCss,
         "<a href=\"mailto:moi@x.fr\"><img src=\"pic.gif\" alt=\"\" style=\"border:0\"></a>"
         "&nbsp;"},
        {"BBCode: image with a mail address, image first", "",
         signature("", "pic.gif", "moi@x.fr", 1), kBbcode,
         "[url=mailto:moi@x.fr][img]pic.gif[/img][/url] "},
        {"BBCode: image and web link after the text", "",
         signature("Léa", "pic.gif", "http://x.fr/[1]", 0), kBbcode,
         "[size=1][color=#FF0000][b]Léa[/b][/color][/size] "
         "[url=http://x.fr/%5B1%5D][img]pic.gif[/img][/url]"},
        {"BBCode: image without a link", "", signature("", "pic.gif", "", 0), kBbcode,
         " [img]pic.gif[/img]"},
        {"styles: image without a link", "", signature("", "pic.gif", "", 0), kCss,
         "&nbsp;<img src=\"pic.gif\" alt=\"\">"},
        {"BBCode: a link without an image is dropped", "", signature("", "", "x.fr", 0), kBbcode,
         " "},
        {"BBCode: after the text, outside its tags", "a", signature("S", "", "", 0), kBbcode,
         "[font=Verdana][size=2][color=#000000]a[/color][/size][/font][size=1][color=#FF0000][b]S"
         "[/b][/color][/size] "},
    });
}

// Whatever the value (a system colour from the settings file included), a colour has the
// digits the classic code gives it.
TEST(Formats, coloursAreSpeltAsInTheClassicCode) {
    for (const Color colour : {Color{0x0000FF}, Color{0x123456}, static_cast<Color>(0x80000005),
                               static_cast<Color>(0xFF000000)}) {
        FormattingState st;
        st.FontColor = colour;
        st.SignatureOn = 1;
        st.SignatureText = "S";
        st.SignatureColor = colour;
        const std::string digits = ColorToHtml(colour);
        // Each format must spell the colour twice, once for the text's font and once for the
        // signature, using the digits ColorToHtml gives.
        EXPECT_EQ(count(GenerateCode("x", st), "color=\"#" + digits + "\""), 2u);
        EXPECT_EQ(count(GenerateCode("x", st, kCss), "color:#" + digits + ";"), 2u);
        EXPECT_EQ(count(GenerateCode("x", st, kBbcode), "[color=#" + digits + "]"), 2u);
    }
}

// For all nine horizontal and vertical settings, HTML5 must write the same marquee opening as the
// classic format, and BBCode must write none.
TEST(Formats, marqueeIsLeftOutOfBbcodeOnly) {
    for (int h = 0; h < 3; ++h) {
        for (int v = 0; v < 3; ++v) {
            FormattingState st;
            st.MarqueeHorizontal = static_cast<std::uint8_t>(h);
            st.MarqueeVertical = static_cast<std::uint8_t>(v);
            st.ScrollingOn = 1;
            EXPECT_EQ(MarqueeTags(st, OutputFormat::Html5).opening, MarqueeTags(st).opening);
            const std::string bbcode = GenerateCode("x", st, kBbcode);
            EXPECT_EQ(bbcode.find("marquee"), std::string::npos) << bbcode;
        }
    }
}

TEST(Formats, compactMergesLettersOfOneColour) {
    // 64 letters of one colour: compact mode writes one tag pair around the whole run, while
    // uncompacted mode writes 64 openings.
    const std::string letters(64, 'a');
    const struct {
        GeneratorOptions options;
        const char* opening;
        const char* closing;
    } formats[] = {
        {compacted({}), "<font color=\"#996633\">", "</font>"},
        {compacted(kCss), "<span style=\"color:#996633\">", "</span>"},
        {compacted(kBbcode), "[color=#996633]", "[/color]"},
    };
    for (const auto& f : formats) {
        EXPECT_EQ(generate(letters, oneColourBody, f.options), f.opening + letters + f.closing);
        EXPECT_EQ(count(generate(letters, oneColourBody, uncompacted(f.options)), f.opening), 64u);
    }
    const GeneratorOptions compact = compacted({});
    const auto wavesY = [](FormattingState& s) {
        oneColourBody(s);
        s.WavesOn = 1;
    };
    // Runs merge across single spaces and &nbsp pairs but split at a line break or a typed tag.
    // Spaces at either end stay outside the tag. Waves merge inside the colour tag but never
    // across a space. Size waves never merge, because neighbouring sizes always differ.
    runCases({
        {"across a space", "ab cd", oneColourBody, compact, "<font color=\"#996633\">ab cd</font>"},
        {"across a pair of spaces", "ab  cd", oneColourBody, compact,
         "<font color=\"#996633\">ab&nbsp&nbspcd</font>"},
        {"BBCode across spaces", "ab   cd", oneColourBody, compacted(kBbcode),
         "[color=#996633]ab   cd[/color]"},
        {"not across a line break", "ab\r\ncd", oneColourBody, compact,
         "<font color=\"#996633\">ab</font><br><font color=\"#996633\">cd</font>"},
        {"not across a typed tag", "a<b>b</b>", oneColourBody, compact,
         "<font color=\"#996633\">a</font><b><font color=\"#996633\">b</font></b>"},
        {"spaces at the ends stay outside", " ab  ", oneColourBody, compact,
         " <font color=\"#996633\">ab</font>&nbsp&nbsp"},
        {"different colours are not merged", "Hi !", gradientBody, compact,
         "<font color=\"#FF0000\">H</font><font color=\"#FF3300\">i</font> "
         "<font color=\"#FF9900\">!</font>"},
        {"waves merged inside the colour", "aaaaaa", wavesY, compact,
         "<font color=\"#996633\"><sup>aa</sup>a<sub>aa</sub>a</font>"},
        {"waves not across spaces", "ab cd",
         [](FormattingState& s) {
             oneColourBody(s);
             s.WavesOn = 1;
             s.FontSizeIndex = 7;
         },
         compact, "<font color=\"#996633\">a<sup>b</sup> <sup>c</sup>d</font>"},
        {"waves alone", "Salut toi",
         [](FormattingState& s) {
             bodyOnly(s);
             s.WavesOn = 1;
         },
         compacted(kCss), "<sup>Sa</sup>l<sub>ut</sub> t<sup>oi</sup>"},
        {"sizes never repeat side by side", "abc",
         [](FormattingState& s) {
             oneColourBody(s);
             s.WavesOn = 1;
             s.WavesKind = 1;
         },
         compacted(kBbcode),
         "[color=#996633][size=2]a[/size][size=3]b[/size][size=4]c[/size]"
         "[/color]"},
        {"without effects nothing changes", "a  b\r\nc", bodyOnly, compact, "a&nbsp&nbspb<br>c"},
    });
}

// What a browser or a forum shows of a body: each character with the colour and the wave
// tags around it. A space shows no colour, so none is kept for it (but a wave changes its
// width). Only the tags the program writes are read as tags.
struct Cell {
    // text is one byte of the code, or a single space for any &nbsp. colour holds the innermost
    // colour tag's digits and stays empty for a space. wave holds the innermost sup, sub or size
    // value.
    std::string text;
    std::string colour;
    std::string wave;
    bool operator==(const Cell& o) const {
        return text == o.text && colour == o.colour && wave == o.wave;
    }
};

// Lets gtest print the cells of a failing comparison.
std::ostream& operator<<(std::ostream& out, const Cell& c) {
    return out << "{" << c.text << " " << c.colour << " " << c.wave << "}";
}

// Scans the code byte by byte. At '<' or '[' it tries the opening regex, pushing a colour or wave
// entry, then the closing regex, popping the innermost entry. &nbsp, with or without a semicolon,
// becomes a space cell. Any other byte becomes a cell with the tags open at that point.
std::vector<Cell> cells(const std::string& code, const GeneratorOptions& options) {
    static const char* const kCssSizes[] = {"x-small", "small",    "medium",   "large",
                                            "x-large", "xx-large", "xxx-large"};
    static const std::regex kOpening(
        "^(<font color=\"#(\\w{6})\">|<span style=\"color:#(\\w{6})\">|\\[color=#(\\w{6})\\]|"
        "<font size=\"(\\d)\">|<span style=\"font-size:([a-z-]+)\">|\\[size=(\\d+)\\]|"
        "<sup>|\\[sup\\]|<sub>|\\[sub\\])");
    static const std::regex kClosing(
        "^(</font>|</span>|\\[/color\\]|\\[/size\\]|</sup>|\\[/sup\\]|</sub>|\\[/sub\\])");
    std::vector<std::pair<char, std::string>> open; // 'c' colour or 'w' wave, with its value
    std::vector<Cell> out;
    const auto add = [&](std::string text) {
        Cell cell{std::move(text), "", ""};
        for (const auto& [kind, value] : open) {
            if (kind == 'w')
                cell.wave = value;
            else if (cell.text != " ")
                cell.colour = value;
        }
        out.push_back(cell);
    };
    std::size_t i = 0;
    while (i < code.size()) {
        std::smatch m;
        // Both regexes are anchored with ^, so only a tag starting exactly at i matches. Forty
        // bytes hold any tag they list, and taking only those bytes avoids copying the rest of the
        // code at each step.
        const std::string rest = code[i] == '<' || code[i] == '[' ? code.substr(i, 40) : "";
        if (std::regex_search(rest, m, kOpening)) {
            // Groups 2 to 4 are the three spellings of a colour, and only one of them matches, so
            // concatenating them gives its digits.
            if (m[2].matched || m[3].matched || m[4].matched) {
                open.emplace_back('c', m[2].str() + m[3].str() + m[4].str());
            } else if (m[5].matched) {
                open.emplace_back('w', m[5].str());
            } else if (m[6].matched) {
                for (int k = 0; k < 7; ++k)
                    if (m[6].str() == kCssSizes[k])
                        open.emplace_back('w', std::to_string(k + 1));
            } else if (m[7].matched) {
                // Per-cent sizes map back to the legacy scale. 50 gives 1 and 85 gives 2, and the
                // rest use (size - 50) / 25 + 1, so 100 gives 3 and 200 gives 7.
                int size = std::stoi(m[7].str());
                if (options.percentSizes)
                    size = size == 50 ? 1 : size == 85 ? 2 : (size - 50) / 25 + 1;
                open.emplace_back('w', std::to_string(size));
            } else {
                // substr(1, 3) yields "sup" or "sub" from either <sup> or [sup], so both spellings
                // compare equal.
                open.emplace_back('w', m[1].str().substr(1, 3));
            }
            i += static_cast<std::size_t>(m.length(0));
        } else if (std::regex_search(rest, m, kClosing)) {
            // A closing with nothing open records a failure, and the guard keeps pop_back off an
            // empty stack.
            EXPECT_FALSE(open.empty()) << code;
            if (!open.empty())
                open.pop_back();
            i += static_cast<std::size_t>(m.length(0));
        } else if (code.compare(i, 6, "&nbsp;") == 0 || code.compare(i, 5, "&nbsp") == 0) {
            add(" ");
            i += code.compare(i, 6, "&nbsp;") == 0 ? 6 : 5;
        } else if (options.format != OutputFormat::BbCode && code.compare(i, 4, "<br>") == 0) {
            add("\r");
            add("\n");
            i += 4;
        } else {
            add(code.substr(i, 1));
            ++i;
        }
    }
    // Every tag opened in the code must be closed by its end.
    EXPECT_TRUE(open.empty()) << code;
    return out;
}

// Pieces for random texts. They include letters, one and two spaces, all three line-break forms,
// lone brackets and half tags that open no tag, a typed <br>, multi-byte UTF-8 characters
// including a combining sequence, and a quote.
const char* const kPieces[] = {"a",   "Z",  " ",    "  ", "\r\n",    "\n",       "\r",
                               "<",   ">",  "<br>", "é",  "e\u0301", "👍🏽", "€",
                               "x y", "\"", "[",    "]",  "<p",      "Z>"};

FormattingState randomState(std::mt19937& rng) {
    // Draws 0 to n - 1 by taking the generator's output modulo n.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    FormattingState st;
    // Always on, so the differential tests compare the bodies alone.
    st.IgnoreTextTags = 1;
    st.GradientOn = static_cast<std::uint8_t>(pick(2));
    st.WavesOn = static_cast<std::uint8_t>(pick(2));
    st.WavesKind = static_cast<std::uint8_t>(pick(2));
    st.FontSizeIndex = static_cast<std::uint8_t>(pick(9));
    st.GradientSymmetry = static_cast<std::uint8_t>(pick(3));
    // Few colours, so that neighbours often share one.
    const Color colours[] = {0x0000FF, 0x0000FE, 0x00FFFF, 0x123456};
    st.GradientStartColor = colours[pick(4)];
    st.GradientEndColor = colours[pick(4)];
    return st;
}

// Joins 0 to 39 pieces drawn by modulo, so an empty text can occur.
std::string randomText(std::mt19937& rng, const char* const* pieces, std::size_t n) {
    std::string text;
    const auto length = rng() % 40;
    for (unsigned k = 0; k < length; ++k)
        text += pieces[rng() % n];
    return text;
}

// Every format, compact or not, shows each character with the colour and the wave the
// classic code gives it.
TEST(FormatsDifferential, everyFormatShowsWhatTheClassicCodeShows) {
    // A fixed seed makes every failing round repeat on the next run.
    std::mt19937 rng(777);
    const GeneratorOptions formats[] = {compacted({}),
                                        kCss,
                                        compacted(kCss),
                                        kBbcode,
                                        kBbcodePercent,
                                        compacted(kBbcode),
                                        compacted(kBbcodePercent)};
    for (int round = 0; round < 1500; ++round) {
        const std::string text = randomText(rng, kPieces, std::size(kPieces));
        const FormattingState st = randomState(rng);
        const bool keep = rng() % 2;
        // The classic reference uses the same line-break choice as the format under test, so both
        // sides break lines alike.
        const std::string classic = GenerateCode(text, st, keepingLineBreaks({}, keep));
        const std::vector<Cell> expected = cells(classic, {});
        for (const GeneratorOptions& options : formats) {
            const std::string code = GenerateCode(text, st, keepingLineBreaks(options, keep));
            // ASSERT_EQ stops at the first mismatch, printing the text and both codes for it.
            ASSERT_EQ(cells(code, options), expected)
                << "text: " << text << "\ncode: " << code << "\nclassic: " << classic;
            // Merging must never make the code longer than the uncompacted code for the same text,
            // state and options.
            if (options.compact) {
                EXPECT_LE(
                    code.size(),
                    GenerateCode(text, st, keepingLineBreaks(uncompacted(options), keep)).size());
            }
        }
    }
}

// The tags the user typed, as the styles' code copies them, spelt as the classic code spells
// them, which goes on turning pairs of spaces and line breaks inside them (the classic
// format's known limit): the tags the program writes are left alone.
std::string typedTagsSpeltAsClassic(const std::string& code, bool keepLineBreaks) {
    // Tags the generator itself writes in HTML5; they are copied through unchanged.
    static const char* const kOwn[] = {"<span style=", "</span>", "<sup>", "</sup>",
                                       "<sub>",        "</sub>",  "<br>"};
    std::string out;
    std::size_t i = 0;
    while (i < code.size()) {
        // A '<' opens a typed tag only when a letter, '/', '!' or '?' follows it. So "a <  b" and
        // "2 > 0 <" stay text.
        const bool opens = code[i] == '<' && i + 1 < code.size() &&
                           (std::isalpha(static_cast<unsigned char>(code[i + 1])) ||
                            code[i + 1] == '/' || code[i + 1] == '!' || code[i + 1] == '?');
        const bool own = std::any_of(std::begin(kOwn), std::end(kOwn), [&](const char* t) {
            return code.compare(i, std::strlen(t), t) == 0;
        });
        if (!opens || own) {
            out += code[i++];
            continue;
        }
        // find returns npos when no '>' follows, and min turns that into the last index, so an
        // unclosed tag runs to the end of the code.
        const std::size_t end = std::min(code.find('>', i), code.size() - 1);
        for (; i <= end; ++i) {
            // The pair must lie inside the tag, so a space at the tag's last index never pairs
            // with a byte outside it.
            if (code.compare(i, 2, "  ") == 0 && i + 1 <= end) {
                out += "&nbsp;&nbsp;";
                ++i;
            } else if (!keepLineBreaks && code.compare(i, 2, "\r\n") == 0 && i + 1 <= end) {
                out += "<br>";
                ++i;
            } else {
                out += code[i];
            }
        }
    }
    return out;
}

// Element for element: the styles' code is the classic code with each font tag spelt as a
// span with its style and each non-breaking space with its semicolon; only the insides of the
// tags the user typed differ, copied as typed.
TEST(FormatsDifferential, stylesSpellTheClassicCodeElementForElement) {
    static const char* const kCssSizes[] = {"x-small", "small",    "medium",   "large",
                                            "x-large", "xx-large", "xxx-large"};
    std::mt19937 rng(4242);
    for (int round = 0; round < 1500; ++round) {
        const std::string text = randomText(rng, kPieces, std::size(kPieces));
        const FormattingState st = randomState(rng);
        const bool keep = rng() % 2;
        // The expected code is the classic code respelt: each colour or size font tag becomes a
        // span with its style, and every </font> becomes </span>.
        std::string expected = GenerateCode(text, st, keepingLineBreaks({}, keep));
        expected =
            std::regex_replace(expected, std::regex("<font color=\"#"), "<span style=\"color:#");
        // Legacy size n becomes the n-th CSS name, so 1 gives x-small and 7 gives xxx-large.
        for (int size = 1; size <= 7; ++size)
            expected = std::regex_replace(
                expected, std::regex("<font size=\"" + std::to_string(size) + "\">"),
                std::string("<span style=\"font-size:") + kCssSizes[size - 1] + "\">");
        expected = std::regex_replace(expected, std::regex("</font>"), "</span>");
        // The classic format writes &nbsp without a semicolon, while HTML5 writes it with one.
        expected = std::regex_replace(expected, std::regex("&nbsp"), "&nbsp;");
        ASSERT_EQ(
            typedTagsSpeltAsClassic(GenerateCode(text, st, keepingLineBreaks(kCss, keep)), keep),
            expected)
            << "text: " << text;
    }
}

// The BBCode tags the program writes, and the typed tags it translates, always nest and
// close, whatever tags and brackets the user typed.
TEST(FormatsDifferential, bbcodeTagsAlwaysBalance) {
    // Pieces that stress BBCode: typed style tags in either case, stray closings, brackets inside
    // link and picture addresses, a link and a picture without attributes, loose brackets, '=',
    // and quotes.
    const char* const pieces[] = {"a",
                                  "Z",
                                  " ",
                                  "\r\n",
                                  "<",
                                  ">",
                                  "[",
                                  "]",
                                  "[/",
                                  "=",
                                  "<b>",
                                  "</b>",
                                  "<i>",
                                  "</i>",
                                  "<U>",
                                  "</u>",
                                  "<s>",
                                  "</s>",
                                  "</a>",
                                  "<br>",
                                  "<a href=\"u]\">",
                                  "<img src=\"p[\">",
                                  "<a href=x>",
                                  "<a>",
                                  "<img>",
                                  "é",
                                  "\"",
                                  "'"};
    // Matches one BBCode tag of the names the program writes, anchored at the start. Group 1 is
    // the optional slash, group 2 the name, and an optional "=value" runs up to the next ']'.
    static const std::regex kTag("^\\[(/?)(b|i|u|s|url|img|color|size|font|sup|sub|center|"
                                 "right)(=[^\\]]*)?\\]");
    std::mt19937 rng(99);
    for (int round = 0; round < 2000; ++round) {
        const std::string text = randomText(rng, pieces, std::size(pieces));
        FormattingState st = randomState(rng);
        // Text tags, bold, underline, alignment and signature are also drawn at random. Underline
        // takes 4, its bit in styleTagsNestInsideOut. Each signature string holds a bracket.
        st.IgnoreTextTags = static_cast<std::uint8_t>(rng() % 2);
        st.Bold = static_cast<std::uint8_t>(rng() % 2);
        st.Underline = static_cast<std::uint8_t>(rng() % 2 ? 4 : 0);
        st.Alignment = static_cast<std::uint8_t>(rng() % 3);
        st.SignatureOn = static_cast<std::uint8_t>(rng() % 2);
        st.SignatureText = "S]";
        st.SignatureImageUrl = "i[g";
        st.SignatureLink = "l]@";
        for (const GeneratorOptions& options : {kBbcode, compacted(kBbcodePercent)}) {
            const std::string code = GenerateCode(text, st, options);
            std::vector<std::string> open;
            for (std::size_t i = 0; i < code.size(); ++i) {
                std::smatch m;
                const std::string rest = code.substr(i, 40);
                // Bytes that start no known tag are text and are skipped.
                if (code[i] != '[' || !std::regex_search(rest, m, kTag))
                    continue;
                if (m[1].length() == 0) {
                    open.push_back(m[2]);
                } else {
                    ASSERT_FALSE(open.empty()) << "text: " << text << "\ncode: " << code;
                    // A closing must name the innermost open tag, so crossed tags fail here.
                    ASSERT_EQ(open.back(), m[2]) << "text: " << text << "\ncode: " << code;
                    open.pop_back();
                }
                // Moves to the tag's last byte, and the loop's ++i then steps past it.
                i += static_cast<std::size_t>(m.length(0)) - 1;
            }
            // Every tag opened must be closed by the end of the code.
            EXPECT_TRUE(open.empty()) << "text: " << text << "\ncode: " << code;
        }
    }
}

} // namespace
} // namespace zk
