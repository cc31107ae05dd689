#include "model/formatar.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

#include "model/nome_de_arquivo.hpp"
#include "model/unicode.hpp"

namespace dorvane::model {

namespace {

bool ehDigito(char c) {
  return c >= '0' && c <= '9';
}

char maiuscula(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// ASCII digit or upper-case letter: the characters of a CNPJ and of a key.
bool ehAlfanumerico(char c) {
  return ehDigito(c) || (c >= 'A' && c <= 'Z');
}

// True when `t` has two ASCII digits at `pos`.
bool doisDigitos(std::string_view t, std::size_t pos) {
  return pos + 2 <= t.size() && ehDigito(t[pos]) && ehDigito(t[pos + 1]);
}

// Writes `digitos` through `mascara`, where each 'N' takes the next digit.
std::string aplicarMascara(std::string_view digitos, std::string_view mascara) {
  std::string saida;
  saida.reserve(mascara.size());
  std::size_t i = 0;
  for (char m : mascara) saida += m == 'N' ? digitos[i++] : m;
  return saida;
}

// Inserts "." between groups of three digits counted from the right.
std::string agruparMilhares(std::string_view digitos) {
  std::string saida;
  saida.reserve(digitos.size() + digitos.size() / 3);
  for (std::size_t i = 0; i < digitos.size(); ++i) {
    if (i > 0 && (digitos.size() - i) % 3 == 0) saida += '.';
    saida += digitos[i];
  }
  return saida;
}

// A plain decimal number as written: sign, digits before and after the point
// and the exponent. `expoente` saturates, so absurd exponents stay ordered.
struct FormaDecimal {
  bool negativo = false;
  std::string_view inteiros, fracao;
  long expoente = 0;
};

// Reads optional white space, optional sign, digits with an optional fraction
// (".5" and "5." allowed, "." alone not), an optional exponent and optional
// white space; nothing else.
std::optional<FormaDecimal> lerFormaDecimal(std::string_view texto) {
  const std::string_view t = aparar(texto);
  FormaDecimal f;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) f.negativo = t[i++] == '-';
  std::size_t inicio = i;
  while (i < t.size() && ehDigito(t[i])) ++i;
  f.inteiros = t.substr(inicio, i - inicio);
  if (i < t.size() && t[i] == '.') {
    inicio = ++i;
    while (i < t.size() && ehDigito(t[i])) ++i;
    f.fracao = t.substr(inicio, i - inicio);
  }
  if (f.inteiros.empty() && f.fracao.empty()) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool expNegativo = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) expNegativo = t[i++] == '-';
    if (i == t.size() || !ehDigito(t[i])) return std::nullopt;
    long e = 0;
    for (; i < t.size() && ehDigito(t[i]); ++i) e = std::min(e * 10 + (t[i] - '0'), 100000000L);
    f.expoente = expNegativo ? -e : e;
  }
  if (i != t.size()) return std::nullopt;
  return f;
}

// A number as a decimal digit string, split at the point; `inteiros` has no
// leading zeros except a lone "0".
struct Decimal {
  bool negativo = false;
  std::string inteiros, fracao;
};

// The number exactly as written, without exponent. Digits that lie more than
// one place past `casas` decimals can only round to zero, so a tiny exponent
// never makes a long run of zeros.
Decimal decimalDe(const FormaDecimal& f, std::size_t casas) {
  const std::string digitos = std::string(f.inteiros) + std::string(f.fracao);
  const long n = static_cast<long>(digitos.size());
  const long ponto = static_cast<long>(f.inteiros.size()) + f.expoente;
  Decimal d;
  d.negativo = f.negativo;
  if (ponto <= 0) {
    d.inteiros.assign(1, '0');
    if (-ponto <= static_cast<long>(casas)) {
      d.fracao = std::string(static_cast<std::size_t>(-ponto), '0') + digitos;
    }
  } else if (ponto >= n) {
    d.inteiros = digitos + std::string(static_cast<std::size_t>(ponto - n), '0');
  } else {
    d.inteiros = digitos.substr(0, static_cast<std::size_t>(ponto));
    d.fracao = digitos.substr(static_cast<std::size_t>(ponto));
  }
  const auto primeiro = d.inteiros.find_first_not_of('0');
  d.inteiros.erase(0, std::min(primeiro, d.inteiros.size() - 1));
  return d;
}

// Rounds half away from zero to `casas` decimals, on the digits themselves.
void arredondar(Decimal& d, std::size_t casas) {
  if (d.fracao.size() <= casas) return;
  const bool sobe = d.fracao[casas] >= '5';
  d.fracao.resize(casas);
  if (!sobe) return;
  // Carry from the last kept decimal into the integer part.
  for (std::string* parte : {&d.fracao, &d.inteiros}) {
    for (std::size_t k = parte->size(); k-- > 0;) {
      char& c = (*parte)[k];
      if (c != '9') {
        ++c;
        return;
      }
      c = '0';
    }
  }
  d.inteiros.insert(d.inteiros.begin(), '1');
}

// The digits shown come from the text itself: a binary double would change
// long values ("1234567.1234567891") and round huge ones.
std::string escreverNumero(std::string_view texto, int minDecimais, int maxDecimais) {
  // paraNumero decides which texts are numbers (a value beyond the double
  // range is none); its value is not used.
  if (!paraNumero(texto)) return {};
  std::string t(texto);
  if (const auto virgula = t.find(','); virgula != std::string::npos) t[virgula] = '.';
  const auto forma = lerFormaDecimal(t);
  const auto maxCasas = static_cast<std::size_t>(std::max(maxDecimais, 0));
  const auto minCasas = static_cast<std::size_t>(std::max(minDecimais, 0));

  Decimal d = decimalDe(*forma, maxCasas);
  arredondar(d, maxCasas);
  while (d.fracao.size() > minCasas && d.fracao.back() == '0') d.fracao.pop_back();
  if (d.fracao.size() < minCasas) d.fracao.resize(minCasas, '0');

  // A value that rounds to zero is shown without sign.
  const bool zero = d.inteiros == "0" && d.fracao.find_first_not_of('0') == std::string::npos;
  std::string saida = d.negativo && !zero ? "-" : "";
  saida += agruparMilhares(d.inteiros);
  if (!d.fracao.empty()) {
    saida += ',';
    saida += d.fracao;
  }
  return saida;
}

// "YYYY-MM-DD" at the start of the text.
bool comecaComData(std::string_view t) {
  return t.size() >= 10 && doisDigitos(t, 0) && doisDigitos(t, 2) && t[4] == '-' &&
         doisDigitos(t, 5) && t[7] == '-' && doisDigitos(t, 8);
}

// "HH:MM:SS" from "THH:MM[:SS]" at `t`, seconds "00" when not written.
std::optional<std::string> horaApos(std::string_view texto, std::size_t t) {
  if (texto[t] != 'T' || !doisDigitos(texto, t + 1) || t + 3 >= texto.size() ||
      texto[t + 3] != ':' || !doisDigitos(texto, t + 4)) {
    return std::nullopt;
  }
  const bool comSegundos = t + 6 < texto.size() && texto[t + 6] == ':' && doisDigitos(texto, t + 7);
  std::string hora(texto.substr(t + 1, 5));
  hora += ':';
  hora += comSegundos ? texto.substr(t + 7, 2) : "00";
  return hora;
}

}  // namespace

std::string somenteDigitos(std::string_view texto) {
  std::string saida;
  for (char c : texto) {
    if (ehDigito(c)) saida += c;
  }
  return saida;
}

std::string formatarCnpjCpf(std::string_view texto) {
  std::string c;
  for (char ch : texto) {
    if (ch == '.' || ch == '/' || ch == '-' || ch == ' ' || ch == '\t') continue;
    c += maiuscula(ch);
  }
  const auto digitos = [&c](std::size_t de, std::size_t ate) {
    return std::all_of(c.begin() + static_cast<long>(de), c.begin() + static_cast<long>(ate),
                       ehDigito);
  };
  // Since 2026 the root and branch of a CNPJ may hold letters; the two check
  // digits stay digits.
  if (c.size() == 14 && std::all_of(c.begin(), c.begin() + 12, ehAlfanumerico) && digitos(12, 14)) {
    return aplicarMascara(c, "NN.NNN.NNN/NNNN-NN");
  }
  if (c.size() == 11 && digitos(0, 11)) return aplicarMascara(c, "NNN.NNN.NNN-NN");
  return std::string(texto);
}

std::string formatarCep(std::string_view texto) {
  const std::string d = somenteDigitos(texto);
  return d.size() == 8 ? aplicarMascara(d, "NNNNN-NNN") : d;
}

std::string formatarFone(std::string_view texto) {
  std::string d = somenteDigitos(texto);
  // Brazil's country code before the area code.
  const bool comPais = d.size() >= 12 && d.compare(0, 2, "55") == 0;
  switch (d.size()) {
    case 13:
      return comPais ? aplicarMascara(d, "+NN (NN) NNNNN-NNNN") : d;
    case 12:
      return comPais ? aplicarMascara(d, "+NN (NN) NNNN-NNNN") : d;
    case 11:
      return aplicarMascara(d, "(NN) NNNNN-NNNN");
    case 10:
      return aplicarMascara(d, "(NN) NNNN-NNNN");
    case 8:
      return aplicarMascara(d, "NNNN-NNNN");
    default:
      return d;
  }
}

std::string limparChave(std::string_view texto) {
  // A key opens with its state's two-digit code: letters before the first
  // digit (the "NFe" of an Id attribute) are no part of it.
  std::string saida;
  for (char c : texto) {
    if (saida.empty() && !ehDigito(c)) continue;
    if (ehAlfanumerico(maiuscula(c))) saida += maiuscula(c);
  }
  return saida;
}

std::string formatarChave(std::string_view texto) {
  const std::string d = limparChave(texto);
  std::string saida;
  saida.reserve(d.size() + d.size() / 4);
  for (std::size_t i = 0; i < d.size(); ++i) {
    if (i > 0 && i % 4 == 0) saida += ' ';
    saida += d[i];
  }
  return saida;
}

std::string formatarIE(std::string_view texto) {
  const std::string d = somenteDigitos(texto);
  if (d.empty()) return std::string(texto);  // "ISENTO" and the like
  return d.size() == 12 ? aplicarMascara(d, "NNN.NNN.NNN.NNN") : d;
}

std::optional<double> paraNumero(std::string_view texto) {
  std::string t(texto);
  if (const auto virgula = t.find(','); virgula != std::string::npos) t[virgula] = '.';
  const auto forma = lerFormaDecimal(t);
  if (!forma) return std::nullopt;

  // from_chars takes no "+" and no surrounding blanks.
  std::string_view s = aparar(t);
  if (s.front() == '+') s.remove_prefix(1);
  double valor = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), valor);
  if (r.ec == std::errc::result_out_of_range) {
    // Too small to represent is zero; too large has no finite value.
    const std::string digitos = std::string(forma->inteiros) + std::string(forma->fracao);
    const auto primeiro = digitos.find_first_not_of('0');
    const long ordem = static_cast<long>(forma->inteiros.size()) - 1 - static_cast<long>(primeiro) +
                       forma->expoente;
    if (ordem >= 0) return std::nullopt;
    return forma->negativo ? -0.0 : 0.0;
  }
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(valor)) {
    return std::nullopt;
  }
  return valor;
}

std::string formatarMoeda(std::string_view texto) {
  return escreverNumero(texto, 2, 2);
}

std::string formatarQuantidade(std::string_view texto, int minDecimais, int maxDecimais) {
  return escreverNumero(texto, minDecimais, maxDecimais);
}

std::string formatarNumeroDoc(std::string_view texto) {
  std::string d = somenteDigitos(texto);
  if (d.empty()) return d;
  const auto primeiro = std::min(d.find_first_not_of('0'), d.size() - 1);
  return agruparMilhares(std::string_view(d).substr(primeiro));
}

std::string formatarData(std::string_view texto) {
  if (!comecaComData(texto)) return std::string(texto);
  std::string saida;
  saida.reserve(10);
  saida.append(texto.substr(8, 2)).append("/").append(texto.substr(5, 2)).append("/");
  saida.append(texto.substr(0, 4));
  return saida;
}

std::string formatarHora(std::string_view texto) {
  for (auto t = texto.find('T'); t != std::string_view::npos; t = texto.find('T', t + 1)) {
    if (auto hora = horaApos(texto, t)) return *hora;
  }
  return {};
}

std::string formatarDataHora(std::string_view texto) {
  if (comecaComData(texto) && texto.size() > 10 && texto[10] == 'T') {
    if (auto hora = horaApos(texto, 10)) return formatarData(texto) + ' ' + *hora;
  }
  return formatarData(texto);
}

std::string juntarEndereco(std::string_view a, std::string_view b, std::string_view c) {
  const std::string_view pa = aparar(a), pb = aparar(b), pc = aparar(c);
  std::string saida(pa);
  if (!pa.empty() && !pb.empty()) saida += ", ";
  saida += pb;
  if (!pc.empty()) {
    saida += " - ";
    saida += pc;
  }
  return saida;
}

std::string normalizarTexto(std::string_view texto) {
  std::string saida;
  saida.reserve(texto.size());
  // White space seen since the last visible character; a line break in it
  // discards what came before the break (blank line tails, blank lines).
  std::string pendente;
  for (std::size_t pos = 0; pos < texto.size();) {
    const std::size_t inicio = pos;
    const char32_t c = lerUtf8(texto, pos);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && pos < texto.size() && texto[pos] == '\n') ++pos;
      pendente.assign(1, '\n');
      continue;
    }
    if (ehEspaco(c)) {
      pendente.append(texto.substr(inicio, pos - inicio));
      continue;
    }
    saida += pendente;
    pendente.clear();
    saida.append(texto.substr(inicio, pos - inicio));
  }
  saida += pendente;
  return std::string(aparar(saida));
}

std::string tituloDocumento(const Documento& doc, std::string_view nomeArquivo) {
  const std::string& numero = numeroDe(doc);
  const std::string& tipo = tipoDe(doc);
  const auto* cte = std::get_if<DocumentoCte>(&doc);
  const char* rotulo = tipo == "nfe"                     ? "NF-e"
                       : tipo == "nfce"                  ? "NFC-e"
                       : cte != nullptr && ehCteOs(*cte) ? "CT-e OS"
                       : tipo == "cte"                   ? "CT-e"
                                                         : nullptr;
  if (!numero.empty() && rotulo != nullptr) {
    return std::string(rotulo) + ' ' + formatarNumeroDoc(numero);
  }
  const std::string_view nome = semExtensaoXml(nomeArquivo);
  return nome.empty() ? "documento" : std::string(nome);
}

bool positivo(std::string_view texto) {
  // Decided on the digits, so that tiny and huge values count as written.
  const auto forma = lerFormaDecimal(texto);
  if (!forma || forma->negativo) return false;
  const auto naoZero = [](std::string_view d) { return d.find_first_not_of('0') != d.npos; };
  return naoZero(forma->inteiros) || naoZero(forma->fracao);
}

}  // namespace dorvane::model
