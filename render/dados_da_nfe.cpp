#include "render/dados_da_nfe.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "model/formatar.hpp"

namespace dorvane::render {

namespace {

struct CodigoUf {
  std::string_view uf, codigo;
};

// The states' numeric codes, as the access key writes them.
constexpr CodigoUf kCodigosUf[] = {
    {"RO", "11"}, {"AC", "12"}, {"AM", "13"}, {"RR", "14"}, {"PA", "15"}, {"AP", "16"},
    {"TO", "17"}, {"MA", "21"}, {"PI", "22"}, {"CE", "23"}, {"RN", "24"}, {"PB", "25"},
    {"PE", "26"}, {"AL", "27"}, {"SE", "28"}, {"BA", "29"}, {"MG", "31"}, {"ES", "32"},
    {"RJ", "33"}, {"SP", "35"}, {"PR", "41"}, {"SC", "42"}, {"RS", "43"}, {"MS", "50"},
    {"MT", "51"}, {"GO", "52"}, {"DF", "53"}, {"EX", "99"}};

std::string_view codigoDaUf(std::string_view uf) {
  for (const auto& c : kCodigosUf) {
    if (c.uf == uf) return c.codigo;
  }
  return {};
}

// Modulus 11 with weights 2 to 9 from the right; 10 and 11 give 0.
char digitoVerificador(std::string_view digitos) {
  int soma = 0;
  std::size_t daDireita = digitos.size();
  for (const char c : digitos) {
    --daDireita;
    soma += (c - '0') * static_cast<int>(2 + daDireita % 8);
  }
  const int resto = soma % 11;
  return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
}

std::string comZeros(std::string digitos, std::size_t largura) {
  if (digitos.size() < largura) digitos.insert(0, largura - digitos.size(), '0');
  return digitos;
}

}  // namespace

bool temDadosDaNfe(const model::DocumentoNfe& doc) {
  return doc.tipoEmissao == "2" || doc.tipoEmissao == "5";
}

std::string dadosDaNfe(const model::DocumentoNfe& doc) {
  if (!temDadosDaNfe(doc)) return {};
  const auto& dest = doc.destinatario;
  const std::string_view uf = codigoDaUf(dest.endereco.uf);
  const auto total = model::paraNumero(doc.totais.valorTotal);
  const std::string dia =
      doc.dataEmissao.substr(std::min<std::size_t>(8, doc.dataEmissao.size()), 2);
  if (uf.empty() || !total || *total < 0 || dia.size() != 2 || model::somenteDigitos(dia) != dia)
    return {};
  const std::string centavos = std::to_string(std::llround(*total * 100));
  // A foreign recipient is zeros; a CPF is written in 14 digits. A CNPJ with
  // letters has no place among digits.
  std::string documento = uf == "99" ? "" : model::somenteDigitos(dest.documento);
  const bool letras = std::any_of(dest.documento.begin(), dest.documento.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  if (documento.size() > 14 || (letras && uf != "99")) return {};
  if (centavos.size() > 14) return {};
  const char* icmsProprio = model::positivo(doc.totais.valorIcms) ? "1" : "2";
  const char* icmsSt = model::positivo(doc.totais.valorIcmsSt) ? "1" : "2";
  std::string r = std::string(uf) + doc.tipoEmissao + comZeros(documento, 14) +
                  comZeros(centavos, 14) + icmsProprio + icmsSt + dia;
  r += digitoVerificador(r);
  return r;
}

}  // namespace dorvane::render
