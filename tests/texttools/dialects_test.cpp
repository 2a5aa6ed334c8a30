/*
 * Checks the four zk dialect functions, each taking a string_view and returning a new string,
 * against a table of worked sentences, a rule-by-rule table, empty input and text built from
 * multi-code-point characters. The worked rows serve twice: as inputs for every dialect, and as
 * outputs fed back into three of the dialects to show that a second pass changes nothing. Every
 * check prints a label or the input text on failure, so a failing row can be found without a
 * debugger.
 */
#include "texttools/dialects.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Dialect = std::string (*)(std::string_view);

// One input sentence with the output expected from each dialect, in the order choucroute, domTom,
// atchoum, viking; the output fields also serve as inputs in the idempotence test.
struct DialectRow {
    const char* text;
    const char* choucroute;
    const char* domTom;
    const char* atchoum;
    const char* viking;
};

// In the second row choucroute turns "est" into "ezt" and "sage" into "zache", while the final s
// of a word and the s before a space stay, matching the S rules in the rule table below.
const DialectRow kWorkedRows[] = {
    {"Bonjour, je voudrais du gâteau", "Ponchour, che foutrais tu kâteau",
     "Bonjouw, je voudwais du gâteau", "Bonjour, je voudrais du gâteau",
     "Bønjøür, je vøüdråìs dü gâteåü"},
    {"Ce gentil garçon est sage", "Ce chentil karçon ezt zache", "Ce gentil gawçon est sage",
     "Ce gentil garçon est sage", "Ce gentìl gårçøn est såge"},
    {"Bonne nuit mon ami", "Ponne nuit mon ami", "Bonne nuit mon ami", "Bodde duit bon abi",
     "Bønne nüìt møn åmì"},
    {"Maman a mangé une banane", "Maman a manché une panane", "Maman a mangé une banane",
     "Baban a bangé ude badade", "Måmån å mångé üne bånåne"},
};

TEST(Dialects, WorkedExamplesRowByRow) {
    for (const auto& row : kWorkedRows) {
        EXPECT_EQ(zk::choucroute(row.text), row.choucroute) << row.text;
        EXPECT_EQ(zk::domTom(row.text), row.domTom) << row.text;
        EXPECT_EQ(zk::atchoum(row.text), row.atchoum) << row.text;
        EXPECT_EQ(zk::viking(row.text), row.viking) << row.text;
    }
}

// Only the domTom, atchoum and viking outputs are fed back in; choucroute is not checked this way,
// so no claim of a stable second pass is made for it.
TEST(Dialects, DomTomAtchoumVikingChangeNothingMoreTheSecondTime) {
    for (const auto& row : kWorkedRows) {
        EXPECT_EQ(zk::domTom(row.domTom), row.domTom);
        EXPECT_EQ(zk::atchoum(row.atchoum), row.atchoum);
        EXPECT_EQ(zk::viking(row.viking), row.viking);
    }
}

// The what label names the rule and is streamed into the failure message; dialect points at the
// function under test, so one table can mix all four dialects.
struct RuleCase {
    const char* what;
    Dialect dialect;
    const char* text;
    const char* expected;
};

// "gg cc" becoming "kk kk" shows each decision looks at the original next letter: the first g sees
// g, not the k it becomes, and so takes the otherwise rule.
TEST(Dialects, RuleTable) {
    const RuleCase cases[] = {
        // Choucroute, rule by rule; the case follows the replaced letter, the next
        // letter counts whatever its case.
        {"B b D d V v", zk::choucroute, "Bb Dd Vv", "Pp Tt Ff"},
        {"J j grow to two letters", zk::choucroute, "Jj", "CHch"},
        {"Q before U u", zk::choucroute, "QU Qu qU qu", "QU Qu qU qu"},
        {"Q otherwise", zk::choucroute, "Qa qa Q q", "Ka ka K k"},
        {"C before E H I e h i", zk::choucroute, "CE CH CI Ce Ch Ci cE cH cI ce ch ci",
         "CE CH CI Ce Ch Ci cE cH cI ce ch ci"},
        {"C before è é", zk::choucroute, "Cè Cé cè cé", "Cè Cé cè cé"},
        {"C otherwise", zk::choucroute, "Ca co cÉ cY C c", "Ka ko kÉ kY K k"},
        {"G before E e è é", zk::choucroute, "GE Ge gE ge Gè gé", "CHE CHe chE che CHè ché"},
        {"G before N n", zk::choucroute, "GN Gn gN gn", "GN Gn gN gn"},
        {"G otherwise", zk::choucroute, "Ga gâ gÉ G g", "Ka kâ kÉ K k"},
        {"S before a letter other than H h", zk::choucroute, "Sa SY sa sY", "Za ZY za zY"},
        {"S before è é", zk::choucroute, "Sè sé", "Zè zé"},
        {"S before H h, another byte or the end", zk::choucroute, "SH sh Sh s1 s, sÉ s",
         "SH sh Sh s1 s, sÉ s"},
        {"final s stays, final g becomes k", zk::choucroute, "sag", "zak"},
        {"ç is not c", zk::choucroute, "ça", "ça"},
        {"selection bas: no next byte for the s", zk::choucroute, "bas", "pas"},
        {"whole text abase", zk::choucroute, "abase", "apaze"},
        {"decisions read the text as it was", zk::choucroute, "gg cc", "kk kk"},
        // Dom-Tom.
        {"R r", zk::domTom, "Rr rR", "Ww wW"},
        // Atchoum.
        {"M m always", zk::atchoum, "Mm m", "Bb b"},
        {"N before a vowel or n", zk::atchoum, "na ne ni nn no nu nA nE nI nN nO nU Na",
         "da de di dn do du dA dE dI dN dO dU Da"},
        {"N before y, an accented vowel, another byte", zk::atchoum, "ny nY né nâ n1 n",
         "ny nY né nâ n1 n"},
        {"nn before a space", zk::atchoum, "nn ", "dn "},
        // Viking.
        {"eight vowels", zk::viking, "AIOUaiou", "ÅÌØÜåìøü"},
        {"E e Y y and accented vowels stay", zk::viking, "EeYyéàÀ", "EeYyéàÀ"},
    };
    // Each case runs on its own, so a failing rule reports its label and the loop still goes on to
    // the cases after it.
    for (const auto& c : cases)
        EXPECT_EQ(c.dialect(c.text), c.expected) << c.what;
}

// Each dialect must return an empty string for empty input.
TEST(Dialects, EmptyTarget) {
    for (Dialect d : {zk::choucroute, zk::domTom, zk::atchoum, zk::viking})
        EXPECT_EQ(d(""), "");
}

// A base letter plus combining accents counts as one character: e followed by U+0301 acts as é, so
// g before it becomes ch, while a followed by U+0301 is not the plain letter a, so s before it
// stays. The skin-toned emoji and CR LF each act as a single non-letter character after s.
TEST(Dialects, UserPerceivedCharacters) {
    const RuleCase cases[] = {
        {"é written with a combining accent counts as é", zk::choucroute,
         "ge\u0301 se\u0301 ce\u0301", "che\u0301 ze\u0301 ce\u0301"},
        {"è written with a combining accent counts as è", zk::choucroute, "ge\u0300", "che\u0300"},
        {"a letter with another combining accent is not a letter", zk::choucroute,
         "sa\u0301 ga\u0301 ce\u0302", "sa\u0301 ka\u0301 ke\u0302"},
        {"an emoji after s", zk::choucroute, "s👍🏽 b👍🏽", "s👍🏽 p👍🏽"},
        {"a letter carrying an accent is not replaced", zk::viking, "a\u0301o\u0308u",
         "a\u0301o\u0308ü"},
        {"a letter carrying an accent is not replaced", zk::domTom, "r\u0301r", "r\u0301w"},
        {"n before a vowel carrying an accent", zk::atchoum, "na\u0301 ne\u0301 m\u0301",
         "na\u0301 ne\u0301 m\u0301"},
        {"line breaks are characters of their own", zk::choucroute, "s\r\nas\nb", "s\r\nas\np"},
    };
    // Failures are labelled with the case text, as in RuleTable.
    for (const auto& c : cases)
        EXPECT_EQ(c.dialect(c.text), c.expected) << c.what;
}

} // namespace
