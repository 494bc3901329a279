// The one code page: every byte from 128 up shows one character and comes
// back from it, and names fold as their languages pair their letters.
#include <gtest/gtest.h>

#include <string>

#include "data/code_page.h"
#include "data/quiz_format.h"

// Checks conversion between UTF-8 and the one-byte code page both ways, then the case folding and
// the letter test that work on the converted bytes. The later tests convert their text with
// utf8ToCodePage first; where it fails, badAt and badLength tell which input bytes stopped it. The
// round trip here also fails if two codes share a character, since only one of them could come
// back.
TEST(CodePage, EveryHighByteIsOneCharacterThatComesBackAsIt) {
    for (int code = 128; code < 256; ++code) {
        std::string byte(1, static_cast<char>(code)), back;
        size_t badAt = 0, badLength = 0;
        ASSERT_TRUE(utf8ToCodePage(codePageToUtf8(byte), back, badAt, badLength)) << code;
        EXPECT_EQ(back, byte) << code;
    }
}

TEST(CodePage, TextOfEachLanguageRoundTrips) {
    const char* texts[] = {
        "Château de Chambord", "Müller Straße", "¿Dónde está? ¡Año!", "São Tomé", "Città",
        "Ærøskøbing Þórsmörk", "Łódź Źdźbło", "Příliš žluťoučký kůň", "Ľadový štít", "Győr Tűz",
        "Brașov Țară", "Đakovo", "İzmir Ağrı Şişli", "Œuvre « € »",
    };
    // The comparison is byte for byte, so the texts need composed letters: a letter followed by a
    // combining mark would come back as the single letter.
    for (const char* text : texts) {
        std::string bytes;
        size_t badAt = 0, badLength = 0;
        ASSERT_TRUE(utf8ToCodePage(text, bytes, badAt, badLength)) << text;
        EXPECT_EQ(codePageToUtf8(bytes), text);
    }
}

TEST(CodePage, CharactersItLacksAreFoundWhereTheyStand) {
    struct Case {
        const char* text;
        // Both count UTF-8 bytes, not characters: in the first case Z, o, the two bytes of ë and
        // the space fill 0 to 4, so the four-byte character starts at 5.
        size_t at, length;
    } cases[] = {{"Zo\xC3\xAB \xF0\x9F\x90\xB6", 5, 4}, {"\xC4\x81", 0, 2}, {"a\tb", 1, 1}, {"a\xFF", 1, 1}};
    for (const Case& c : cases) {
        std::string bytes;
        size_t badAt = 0, badLength = 0;
        EXPECT_FALSE(utf8ToCodePage(c.text, bytes, badAt, badLength)) << c.text;
        EXPECT_EQ(badAt, c.at) << c.text;
        EXPECT_EQ(badLength, c.length) << c.text;
    }
}

TEST(CodePage, EveryCasePairIsTheSameAnswer) {
    // Capital and small letter alternate, so a pair fills bytes i and i + 1; a letter added
    // without its partner would shift every pair after it.
    const char* pairs[] = {"ĂăĄąĆćČčĎďŠšŒœĐđŽžĘęĚěĞğĹĺĽľŸÿŁłŃńŇňŐőŔŕŘřŚśŞşŤťŮůŰűŹźŻżȘș",
                           "ÀàÁáÂâÃãÄäÅåÆæÇçÈèÉéÊêËëÌìÍíÎîÏïÐðÑñÒòÓóÔôÕõÖöȚțØøÙùÚúÛûÜüÝýÞþ"};
    for (const char* list : pairs) {
        std::string bytes;
        size_t badAt = 0, badLength = 0;
        ASSERT_TRUE(utf8ToCodePage(list, bytes, badAt, badLength));
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            EXPECT_TRUE(sameNameIgnoringCase(bytes.substr(i, 1), bytes.substr(i + 1, 1))) << i;
            // The next pair's capital must differ: Ă is checked against Ą, and the last pair wraps
            // round, so Ș is checked against Ă.
            EXPECT_FALSE(sameNameIgnoringCase(bytes.substr(i, 1), bytes.substr((i + 2) % bytes.size(), 1))) << i;
        }
    }
}

TEST(CodePage, ALetterAndItsCombiningMarkAreTheOneLetter) {
    struct Case {
        const char* decomposed;
        const char* composed;
    } cases[] = {
        {"Mu\xCC\x88ller", "Müller"}, {"I\xCC\x87zmir", "İzmir"}, {"Bras\xCC\xA6" "ov", "Brașov"},
        {"Ło\xCC\x81" "dz\xCC\x81", "Łódź"}, {"Gyo\xCC\x8Br", "Győr"},
    };
    for (const Case& c : cases) {
        std::string decomposed, composed;
        size_t badAt = 0, badLength = 0;
        ASSERT_TRUE(utf8ToCodePage(c.decomposed, decomposed, badAt, badLength)) << c.composed;
        ASSERT_TRUE(utf8ToCodePage(c.composed, composed, badAt, badLength)) << c.composed;
        EXPECT_EQ(decomposed, composed) << c.composed;
    }
    // A mark that makes no letter of the code page is a character it lacks.
    std::string bytes;
    size_t badAt = 0, badLength = 0;
    EXPECT_FALSE(utf8ToCodePage("Za\xCC\xB1", bytes, badAt, badLength));
    // The mark alone is reported, after Z and a at 0 and 1, not the letter it follows.
    EXPECT_EQ(badAt, 2u);
    EXPECT_EQ(badLength, 2u);
}

TEST(CodePage, LettersAreTheAlphabetsAndNotTheSigns) {
    struct Case {
        const char* text;
        bool letters;
    } cases[] = {{"AZaz", true}, {"ĂąŁßÿİıȘțÞð", true}, {"€", false}, {"¡", false}, {"«", false},
                 {"»", false}, {"¿", false}, {"3", false}, {" ", false}, {"-", false}, {"@", false}};
    for (const Case& c : cases) {
        std::string bytes;
        size_t badAt = 0, badLength = 0;
        ASSERT_TRUE(utf8ToCodePage(c.text, bytes, badAt, badLength)) << c.text;
        for (char byte : bytes) EXPECT_EQ(isCodePageLetter(static_cast<uint8_t>(byte)), c.letters) << c.text;
    }
}
