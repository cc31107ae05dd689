// Protocols, and the cancellation events that some systems save inside the
// processed wrapper together with the document.
#include <array>
#include <string_view>

#include "model/mapas.hpp"

namespace dorvane::model {

namespace {

// Where a wrapper keeps an event, as the issuers' systems lay it out: the
// processed event (procEventoNFe, procEventoCTe) with its request and reply,
// the same under an older container name, or the reply alone.
struct Recipiente {
  std::string_view nome, pedido, resposta;
};
constexpr std::array<Recipiente, 4> kRecipientes{{{"procEventoNFe", "evento", "retEvento"},
                                                  {"procEventoCTe", "eventoCTe", "retEventoCTe"},
                                                  {"procCancNFe", "evento", "retEvento"},
                                                  {"procCancCTe", "eventoCTe", "retEventoCTe"}}};
constexpr std::array<std::string_view, 2> kRespostas{"retEvento", "retEventoCTe"};

constexpr std::string_view kCancelamento = "110111";

// Registered, and registered after the deadline: both cancel the document.
bool registrado(std::string_view cStat) {
  return cStat == "135" || cStat == "136";
}

// The reply says what was registered; the request fills what an older reply
// leaves out.
std::optional<Protocolo> cancelamento(const Valor& resposta, const Valor& pedido,
                                      std::string_view chave) {
  const auto campo = [&](std::string_view nome) {
    return primeiroNaoVazio({resposta[nome], pedido[nome]});
  };
  const auto chaveDoEvento = campo("chNFe") + campo("chCTe");
  if (campo("tpEvento") != kCancelamento || chaveDoEvento != chave ||
      !registrado(resposta["cStat"].texto())) {
    return std::nullopt;
  }
  return lerProtocolo(resposta, "dhRegEvento");
}

}  // namespace

Protocolo lerProtocolo(const Valor& inf, std::string_view elementoData) {
  auto cStat = inf["cStat"].texto();
  return {inf["nProt"].texto(), inf[elementoData].texto(), cStat + " - " + inf["xMotivo"].texto(),
          cStat};
}

std::optional<Protocolo> cancelamentoNoArquivo(const Valor& wrapper, std::string_view chave) {
  if (chave.empty() || !wrapper.existe()) return std::nullopt;
  for (const auto& r : kRecipientes) {
    for (const auto& evento : comoLista(wrapper[r.nome])) {
      if (auto c =
              cancelamento(evento[r.resposta]["infEvento"], evento[r.pedido]["infEvento"], chave)) {
        return c;
      }
    }
  }
  for (const auto nome : kRespostas) {
    for (const auto& resposta : comoLista(wrapper[nome])) {
      if (auto c = cancelamento(resposta["infEvento"], {}, chave)) return c;
    }
  }
  return std::nullopt;
}

Envelope lerEnvelope(const Valor& wrapper, const Valor& inf, std::string_view familia) {
  const std::string nome(familia);
  const auto infProt = wrapper["prot" + nome]["infProt"];
  Envelope e;
  e.chave = inf["@_Id"].texto();
  if (e.chave.starts_with(familia)) e.chave.erase(0, familia.size());
  if (e.chave.empty()) e.chave = infProt["ch" + nome].texto();
  if (!vazio(infProt)) e.protocolo = lerProtocolo(infProt, "dhRecbto");
  e.cancelamento = cancelamentoNoArquivo(wrapper, e.chave);
  return e;
}

}  // namespace dorvane::model
