// Lumora's own code page: one byte per character, so that a name keeps its
// 31-letter limit in any language. Bytes below 128 are ASCII; 128 to 255
// carry the letters of the European languages written in the Latin script
// (the table in code_page.cpp, documented in docs/file-formats.md). The
// program, lumora-slides and the pages convert text only through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode character a byte shows (ASCII below 128).
char32_t codePageCharacter(uint8_t code);

// The byte that shows `character`, or -1 when the code page has none. Bytes
// 0 to 31 and 127 are not text and are never given.
int codePageCode(char32_t character);

// Whether a byte is a letter: A to Z, a to z, and every character from 128
// up but the signs among them (€ ¡ « » ¿).
bool isCodePageLetter(uint8_t code);

// The letter a case-blind comparison sees: lower case for every case pair of
// the code page (A with a, Ä with ä, Ł with ł), and Turkish İ and ı as i, so
// that either spelling of the dotted and dotless I is the same answer.
uint8_t foldedLetter(uint8_t code);

// The code page's bytes as UTF-8 (bytes below 128 as they are).
std::string codePageToUtf8(std::string_view bytes);
// UTF-8 text in the code page's bytes, '?' for a character it has no byte for.
std::string codePageText(std::string_view text);

// One UTF-8 character at `at`: its code point and its length in bytes, or
// false when the bytes there are not well-formed UTF-8 (a lone ASCII byte
// is well-formed, of length 1).
bool decodeUtf8(std::string_view text, size_t at, char32_t& character, size_t& length);

// As decodeUtf8, but a plain letter followed by a combining mark that makes
// a letter of the code page (u and U+0308, as macOS writes ü in file names)
// is that one character, its length both together.
bool decodeCharacter(std::string_view text, size_t at, char32_t& character, size_t& length);

// The UTF-8 bytes of a character.
std::string utf8(char32_t character);

// UTF-8 text in the code page's bytes (a letter and its combining mark
// together one byte). False when a character has no byte,
// or the text is not UTF-8: then `badAt` and `badLength` give the first such
// character's place and length in `text`.
bool utf8ToCodePage(std::string_view text, std::string& bytes, size_t& badAt, size_t& badLength);
