// Small UTF-8 helpers shared by the reader and the formatters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dorvane::model {

// True for the characters that count as white space when trimming text:
// ASCII blanks and line ends, the no-break space, the byte order mark,
// the Unicode space separators and the line/paragraph separators.
bool ehEspaco(char32_t c);

// Number of Unicode code points in UTF-8 text (each lead byte counts once;
// stray continuation bytes are not counted).
std::size_t contarCaracteres(std::string_view utf8);

// The text without white space (as `ehEspaco`) at either end.
std::string_view aparar(std::string_view utf8);
std::string_view apararInicio(std::string_view utf8);
std::string_view apararFim(std::string_view utf8);

// Appends the UTF-8 form of a code point (must be a valid scalar value).
void anexarUtf8(std::string& saida, char32_t c);

// Decodes one code point at `pos`, advancing `pos`; a byte that does not
// start well-formed UTF-8 gives U+FFFD and advances by one.
char32_t lerUtf8(std::string_view texto, std::size_t& pos);

}  // namespace dorvane::model

namespace dorvane::model {

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool utf8Valido(std::string_view bytes);

// The text of a file's bytes, in UTF-8: UTF-16 decoded when a byte order
// mark announces it (the mark dropped); else the bytes themselves when they
// are valid UTF-8 (a byte order mark stays); else each byte as the character
// of windows-1252 when the XML declaration names it, or of ISO-8859-1.
std::string textoDeBytes(std::string_view bytes);

}  // namespace dorvane::model
