#include "model/formatar.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace dorvane::model {
namespace {

// Written as bytes so that the tests do not depend on the compiler's
// execution character set.
#define NBSP "\xC2\xA0"
#define EM_SPACE "\xE2\x80\x83"

using Formatador = std::string (*)(std::string_view);

// One text formatter, its input and the text it must give.
struct CasoDeTexto {
  Formatador f;
  const char* nome;
  const char* entrada;
  const char* esperado;
};

template <std::size_t N>
void verificarTextos(const CasoDeTexto (&casos)[N]) {
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.nome) + "(\"" + c.entrada + "\")");
    EXPECT_EQ(c.f(c.entrada), c.esperado);
  }
}

TEST(Formatar, SomenteDigitosEMascaras) {
  const CasoDeTexto casos[] = {
      // Only ASCII digits survive; other scripts' digits are letters here.
      {somenteDigitos, "somenteDigitos", "a1-2.3 \xEF\xBC\x94 \xD9\xA3", "123"},
      {somenteDigitos, "somenteDigitos", "", ""},

      {formatarCnpjCpf, "cnpjCpf", "12345678000199", "12.345.678/0001-99"},
      {formatarCnpjCpf, "cnpjCpf", "12345678909", "123.456.789-09"},
      {formatarCnpjCpf, "cnpjCpf", "12.345.678/0001-99", "12.345.678/0001-99"},
      {formatarCnpjCpf, "cnpjCpf", "123.456.789-09", "123.456.789-09"},
      {formatarCnpjCpf, "cnpjCpf", "AB12345", "AB12345"},
      {formatarCnpjCpf, "cnpjCpf", "1234567800019", "1234567800019"},
      {formatarCnpjCpf, "cnpjCpf", "", ""},

      {formatarCep, "cep", "01310100", "01310-100"},
      {formatarCep, "cep", "01310-100", "01310-100"},
      {formatarCep, "cep", "1310100", "1310100"},

      {formatarFone, "fone", "11987654321", "(11) 98765-4321"},
      {formatarFone, "fone", "(11) 98765-4321", "(11) 98765-4321"},
      {formatarFone, "fone", "1133334444", "(11) 3333-4444"},
      {formatarFone, "fone", "33334444", "3333-4444"},
      {formatarFone, "fone", "5511987654321", "+55 (11) 98765-4321"},
      {formatarFone, "fone", "+55 11 3333-4444", "+55 (11) 3333-4444"},
      {formatarFone, "fone", "4911987654321", "4911987654321"},
      {formatarFone, "fone", "011987654321", "011987654321"},
      {formatarFone, "fone", "123456789", "123456789"},

      {formatarChave, "chave", "35240112345678000199550010000001231000001234",
       "3524 0112 3456 7800 0199 5500 1000 0001 2310 0000 1234"},
      {formatarChave, "chave", "3524 0112345678 000199550010000001231000001 234",
       "3524 0112 3456 7800 0199 5500 1000 0001 2310 0000 1234"},
      {formatarChave, "chave", "123456", "1234 56"},
      {formatarChave, "chave", "12345678", "1234 5678"},
      {formatarChave, "chave", "", ""},
      // A key whose issuer has a letter CNPJ keeps its letters in place.
      {formatarChave, "chave", "352607XT9CDVWJ000172550010000012341000012345",
       "3526 07XT 9CDV WJ00 0172 5500 1000 0012 3410 0001 2345"},
      {formatarChave, "chave", "3526 07xt9cdvwj0001725500", "3526 07XT 9CDV WJ00 0172 5500"},

      {formatarIE, "ie", "123456789012", "123.456.789.012"},
      {formatarIE, "ie", "ISENTO", "ISENTO"},
      {formatarIE, "ie", "12.345.678-9", "123456789"},
      {formatarIE, "ie", " - ", " - "},
  };
  verificarTextos(casos);
}

// Since 2026 the first twelve characters of a CNPJ may be letters; nothing
// the file holds is ever dropped from the printed value.
TEST(Formatar, CnpjAlfanumericoCpfEOutros) {
  const CasoDeTexto casos[] = {
      {formatarCnpjCpf, "cnpjCpf", "XT9CDVWJ000172", "XT.9CD.VWJ/0001-72"},
      {formatarCnpjCpf, "cnpjCpf", "992Z30KX000193", "99.2Z3.0KX/0001-93"},
      {formatarCnpjCpf, "cnpjCpf", "xt9cdvwj000172", "XT.9CD.VWJ/0001-72"},
      {formatarCnpjCpf, "cnpjCpf", "XT.9CD.VWJ/0001-72", "XT.9CD.VWJ/0001-72"},
      {formatarCnpjCpf, "cnpjCpf", "12ABC34501DE35", "12.ABC.345/01DE-35"},
      {formatarCnpjCpf, "cnpjCpf", " 12345678000199 ", "12.345.678/0001-99"},
      // Check digits are digits: otherwise the value is shown as written.
      {formatarCnpjCpf, "cnpjCpf", "XT9CDVWJ0001AB", "XT9CDVWJ0001AB"},
      // A CPF has digits only.
      {formatarCnpjCpf, "cnpjCpf", "1234567890A", "1234567890A"},
      {formatarCnpjCpf, "cnpjCpf", "123.456.789-0", "123.456.789-0"},
      // Foreign identifiers and anything else: as written, letters, accents
      // and punctuation kept.
      {formatarCnpjCpf, "cnpjCpf", "PASSAPORTE X-99", "PASSAPORTE X-99"},
      {formatarCnpjCpf, "cnpjCpf", "Ñ123456789012", "Ñ123456789012"},
      {formatarCnpjCpf, "cnpjCpf", "XT9CDVWJ0001720", "XT9CDVWJ0001720"},
  };
  verificarTextos(casos);
  EXPECT_EQ(limparChave("352607xt9cdvwj-0001"), "352607XT9CDVWJ0001");
  EXPECT_EQ(limparChave("NFe352607XT9C"), "352607XT9C");
  EXPECT_EQ(formatarChave("CTe 3526 07XT 9CDV"), "3526 07XT 9CDV");
}

TEST(Formatar, ParaNumero) {
  struct Caso {
    const char* entrada;
    std::optional<double> esperado;
  };
  const Caso casos[] = {
      {"1234.5", 1234.5},
      {"-3.5", -3.5},
      {"+5", 5.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"12,5", 12.5},
      {",5", 0.5},
      {"5,", 5.0},
      {"1e3", 1000.0},
      {"2.5E-2", 0.025},
      {"-1e+2", -100.0},
      {" \t7 \r\n", 7.0},
      {NBSP "7,25" NBSP, 7.25},
      {EM_SPACE "-7" EM_SPACE, -7.0},
      // Too small for a double: zero, which is finite.
      {"1e-400", 0.0},

      {"", std::nullopt},
      {"   ", std::nullopt},
      {NBSP, std::nullopt},
      {"abc", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"- 5", std::nullopt},
      {"1.234,56", std::nullopt},
      {"1,5,0", std::nullopt},
      {"1 000", std::nullopt},
      {"1..2", std::nullopt},
      {"5abc", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"e5", std::nullopt},
      {".e5", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e999", std::nullopt},
      {"-1e999", std::nullopt},
      {"1e99999999999999999999", std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string("\"") + c.entrada + "\"");
    EXPECT_EQ(paraNumero(c.entrada), c.esperado);
  }
}

TEST(Formatar, Moeda) {
  struct Caso {
    const char* entrada;
    const char* esperado;
  };
  const Caso casos[] = {
      {"1234.5", "1.234,50"},
      {"0", "0,00"},
      {"100", "100,00"},
      {"1234567", "1.234.567,00"},
      {"-1234567.891", "-1.234.567,89"},
      {"12,5", "12,50"},
      {"1e3", "1.000,00"},
      // Halves are decided on the decimal text, which binary doubles miss.
      {"1.005", "1,01"},
      {"2.675", "2,68"},
      {"0.125", "0,13"},
      {"1.004999", "1,00"},
      {"-0.005", "-0,01"},
      {"-3.5", "-3,50"},
      // Carries through nines into a new integer digit and a new group.
      {"9.995", "10,00"},
      {"999.995", "1.000,00"},
      // A value that rounds to zero loses its sign.
      {"-0.001", "0,00"},
      {"-0", "0,00"},
      // Exponent forms, including those the shortest form writes with "e".
      {"5e-3", "0,01"},
      {"1.5e-7", "0,00"},
      {"1e21", "1.000.000.000.000.000.000.000,00"},
      // Every digit is kept, however many a double would lose.
      {"123456789012345678", "123.456.789.012.345.678,00"},
      {"123456789012345678901", "123.456.789.012.345.678.901,00"},
      {"99999999999.9999999999", "100.000.000.000,00"},
      {"99999999999.9949999999", "99.999.999.999,99"},
      {"9999999999.99", "9.999.999.999,99"},
      {"0.00000000000000000000005", "0,00"},
      {"1e-100000000", "0,00"},
      {"-1e-100000000", "0,00"},
      {"1e400", ""},
      {"", ""},
      {"abc", ""},
      {"1.234,56", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string("\"") + c.entrada + "\"");
    EXPECT_EQ(formatarMoeda(c.entrada), c.esperado);
  }
}

TEST(Formatar, Quantidade) {
  EXPECT_EQ(formatarQuantidade("1"), "1,00");
  EXPECT_EQ(formatarQuantidade("1.23456"), "1,2346");

  struct Caso {
    const char* entrada;
    int minDecimais, maxDecimais;
    const char* esperado;
  };
  const Caso casos[] = {
      {"1.1", 2, 4, "1,10"},
      {"1.123", 2, 4, "1,123"},
      {"1234.5678", 2, 4, "1.234,5678"},
      {"3.0000", 0, 4, "3"},
      {"0.1", 0, 4, "0,1"},
      {"2.12345", 0, 4, "2,1235"},
      {"0.00005", 0, 4, "0,0001"},
      {"-0.00004", 0, 4, "0"},
      {"10.5000000000", 2, 10, "10,50"},
      {"1.23456e-5", 2, 10, "0,0000123456"},
      {"12.5", 3, 3, "12,500"},
      {"2.5", 0, 0, "3"},
      {"-2.5", 0, 0, "-3"},
      {"9999.5", 0, 0, "10.000"},
      {"1234567.1234567891", 2, 10, "1.234.567,1234567891"},
      {"99999999999.9999999999", 2, 10, "99.999.999.999,9999999999"},
      {"1234567.12345678915", 2, 10, "1.234.567,1234567892"},
      {"0.00000000005", 2, 10, "0,0000000001"},
      {"12345678901234.5678", 0, 4, "12.345.678.901.234,5678"},
      {"x", 0, 4, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string("\"") + c.entrada + "\" " + std::to_string(c.minDecimais) + ".." +
                 std::to_string(c.maxDecimais));
    EXPECT_EQ(formatarQuantidade(c.entrada, c.minDecimais, c.maxDecimais), c.esperado);
  }
}

TEST(Formatar, NumeroDoc) {
  struct Caso {
    const char* entrada;
    const char* esperado;
  };
  const Caso casos[] = {
      {"000001234", "1.234"},
      {"0000", "0"},
      {"123", "123"},
      {"1234567", "1.234.567"},
      {"100000", "100.000"},
      {"001.234.567", "1.234.567"},
      {"abc", ""},
      {"", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string("\"") + c.entrada + "\"");
    EXPECT_EQ(formatarNumeroDoc(c.entrada), c.esperado);
  }
}

TEST(Formatar, DataEHora) {
  const CasoDeTexto casos[] = {
      // The offset is ignored: the wall clock of the XML is shown.
      {formatarData, "data", "2024-03-05T10:15:00-03:00", "05/03/2024"},
      {formatarData, "data", "2024-03-05", "05/03/2024"},
      {formatarData, "data", "05/03/2024", "05/03/2024"},
      {formatarData, "data", "2024-3-05", "2024-3-05"},
      {formatarData, "data", " 2024-03-05", " 2024-03-05"},
      {formatarData, "data", "", ""},

      {formatarHora, "hora", "2024-03-05T10:15:00-03:00", "10:15:00"},
      {formatarHora, "hora", "2024-03-05T10:15-03:00", "10:15:00"},
      {formatarHora, "hora", "2024-03-05T10:15:5", "10:15:00"},
      {formatarHora, "hora", "xT1:00 T23:59:58", "23:59:58"},
      {formatarHora, "hora", "2024-03-05", ""},
      {formatarHora, "hora", "10:15:00", ""},
      {formatarHora, "hora", "2024-03-05t10:15:00", ""},
      {formatarHora, "hora", "2024-03-05T10:1", ""},

      {formatarDataHora, "dataHora", "2024-03-05T10:15:00-03:00", "05/03/2024 10:15:00"},
      {formatarDataHora, "dataHora", "2024-03-05T10:15", "05/03/2024 10:15:00"},
      {formatarDataHora, "dataHora", "2024-03-05", "05/03/2024"},
      {formatarDataHora, "dataHora", "2024-03-05 10:15:00", "05/03/2024"},
      {formatarDataHora, "dataHora", "2024-03-05TxT10:15:00", "05/03/2024"},
      {formatarDataHora, "dataHora", "05/03/2024T10:15:00", "05/03/2024T10:15:00"},
  };
  verificarTextos(casos);
}

TEST(Formatar, JuntarEndereco) {
  struct Caso {
    const char *a, *b, *c, *esperado;
  };
  const Caso casos[] = {
      {"Rua A", "10", "Centro", "Rua A, 10 - Centro"},
      {"Rua A", "", "", "Rua A"},
      {"Rua A", "", "Centro", "Rua A - Centro"},
      {"", "10", "Centro", "10 - Centro"},
      {"", "", "Centro", " - Centro"},
      {" Rua A" NBSP, "\t10 ", NBSP EM_SPACE, "Rua A, 10"},
      {"", "", "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string("\"") + c.a + "\", \"" + c.b + "\", \"" + c.c + "\"");
    EXPECT_EQ(juntarEndereco(c.a, c.b, c.c), c.esperado);
  }
}

TEST(Formatar, NormalizarTexto) {
  struct Caso {
    const char* entrada;
    const char* esperado;
  };
  const Caso casos[] = {
      {"a  \r\n\r\n  b  ", "a\n  b"},
      {"a\rb\r\nc", "a\nb\nc"},
      {"a\n\n\nb", "a\nb"},
      {"a  b", "a  b"},
      // Blank tails and blank lines made of Unicode blanks go as well.
      {"a \t" NBSP "\n" NBSP EM_SPACE "\r\nb", "a\nb"},
      {"a\n" NBSP "b", "a\n" NBSP "b"},
      {"\n\n  a \n", "a"},
      {" \r\n\t ", ""},
      {"", ""},
      // A byte that is not UTF-8 is text, not a blank.
      {"a\xA0\nb", "a\xA0\nb"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.entrada)));
    EXPECT_EQ(normalizarTexto(c.entrada), c.esperado);
  }
}

TEST(Formatar, TituloDocumento) {
  const auto nfe = [](const char* tipo, const char* numero) {
    DocumentoNfe d;
    d.tipo = tipo;
    d.numero = numero;
    return Documento(d);
  };
  const auto cte = [](const char* numero, const char* modelo = "57") {
    DocumentoCte d;
    d.numero = numero;
    d.modelo = modelo;
    return Documento(d);
  };
  struct Caso {
    Documento doc;
    const char* arquivo;
    const char* esperado;
  };
  const Caso casos[] = {
      {nfe("nfe", "1234"), "nota.xml", "NF-e 1.234"},
      {nfe("nfce", "000000001"), "nota.xml", "NFC-e 1"},
      {cte("1234567"), "nota.xml", "CT-e 1.234.567"},
      {cte("8", "67"), "os.xml", "CT-e OS 8"},
      {cte("", "67"), "os.xml", "os"},
      {cte("8", ""), "nota.xml", "CT-e 8"},
      {nfe("nfe", ""), "Nota.XML", "Nota"},
      {cte(""), "conhecimento.Xml", "conhecimento"},
      {nfe("nfe", ""), "nota.xml.xml", "nota.xml"},
      {nfe("nfe", ""), "nota.xmlx", "nota.xmlx"},
      {nfe("nfe", ""), "xml", "xml"},
      // A leading dot opens the name, not an extension.
      {nfe("nfe", ""), ".xml", ".xml"},
      {nfe("nfe", ""), "", "documento"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(tipoDe(c.doc)) + " \"" + numeroDe(c.doc) + "\" \"" + c.arquivo + "\"");
    EXPECT_EQ(tituloDocumento(c.doc, c.arquivo), c.esperado);
  }
}

TEST(Formatar, Positivo) {
  struct Caso {
    const char* entrada;
    bool esperado;
  };
  const Caso casos[] = {
      {"0.01", true},      {"+1", true},   {" 2 ", true},    {NBSP "3" NBSP, true}, {".5", true},
      {"5.", true},        {"1e3", true},  {"1e-400", true}, {"0.00", false},       {"0e5", false},
      {"-0", false},       {"-5", false},  {"-0.01", false}, {"", false},           {"1,5", false},
      {"1.234,56", false}, {"abc", false}, {"0x1", false},   {"inf", false},        {"1 0", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string("\"") + c.entrada + "\"");
    EXPECT_EQ(positivo(c.entrada), c.esperado);
  }
}

}  // namespace
}  // namespace dorvane::model
