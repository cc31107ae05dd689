// Formatters: the texts of the normalized document as the printed forms show
// them (Brazilian notation). Pure functions; none fails: a value of another
// shape passes through in a defined way. Independent of locale and time zone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/documento.hpp"

namespace dorvane::model {

// The text with every character other than ASCII 0-9 removed.
std::string somenteDigitos(std::string_view texto);

// The text without its mask punctuation (". / -" and blanks), upper case:
// 12 of [0-9A-Z] then 2 digits is a CNPJ, NN.NNN.NNN/NNNN-NN (letters kept
// in place); 11 digits a CPF, NNN.NNN.NNN-NN. Anything else is returned as
// written, so no character of a foreign identifier is ever lost.
std::string formatarCnpjCpf(std::string_view texto);
// 8 digits: NNNNN-NNN; else the digits.
std::string formatarCep(std::string_view texto);
// 11: (NN) NNNNN-NNNN; 10: (NN) NNNN-NNNN; 8: NNNN-NNNN; 13 or 12 opening
// with Brazil's 55: +55 and the same; else the digits.
std::string formatarFone(std::string_view texto);
// The ASCII letters and digits of an access key from its first digit on,
// letters in upper case (a key carries the issuer's CNPJ, which may hold
// letters; a prefix such as "NFe" is dropped).
std::string limparChave(std::string_view texto);
// `limparChave` in groups of four separated by one space.
std::string formatarChave(std::string_view texto);
// 12 digits: NNN.NNN.NNN.NNN; else the digits; with no digit, the text unchanged.
std::string formatarIE(std::string_view texto);

// A decimal number (first comma read as a point), or nothing for empty,
// malformed or non-finite text.
std::optional<double> paraNumero(std::string_view texto);
// Exactly two decimals, rounded half away from zero on the decimal value;
// the empty text when `paraNumero` gives nothing.
std::string formatarMoeda(std::string_view texto);
// Between `minDecimais` and `maxDecimais` decimals; the empty text when
// `paraNumero` gives nothing.
std::string formatarQuantidade(std::string_view texto, int minDecimais = 2, int maxDecimais = 4);
// Digits without leading zeros (at least one), grouped by thousands with ".".
std::string formatarNumeroDoc(std::string_view texto);

// "YYYY-MM-DD..." gives "DD/MM/YYYY"; any other text unchanged.
std::string formatarData(std::string_view texto);
// "...THH:MM[:SS]..." gives "HH:MM:SS"; else the empty text.
std::string formatarHora(std::string_view texto);
// "YYYY-MM-DDTHH:MM[:SS]..." gives "DD/MM/YYYY HH:MM:SS"; else `formatarData`.
std::string formatarDataHora(std::string_view texto);

// "a, b - c" from the trimmed parts that are not empty.
std::string juntarEndereco(std::string_view a, std::string_view b, std::string_view c);
// Line ends as LF, blank tails and blank lines removed, both ends trimmed.
std::string normalizarTexto(std::string_view texto);
// "NF-e 1.234", "NFC-e 1.234", "CT-e 1.234"; without number the file name
// without ".xml"; failing that, "documento".
std::string tituloDocumento(const Documento& doc, std::string_view nomeArquivo);

// True only for a plain decimal number (no comma) greater than zero.
bool positivo(std::string_view texto);

}  // namespace dorvane::model
