// The sheet count of every NF-e and CT-e of the shared corpus, pinned: a
// change to how blocks are measured or placed that adds or saves a sheet is
// a visible decision, made here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "apoio_arquivos.hpp"
#include "model/leitor.hpp"
#include "model/unicode.hpp"
#include "render/formularios.hpp"

namespace dorvane {
namespace {

std::size_t contar(const std::string& html, const std::string& marca) {
  std::size_t n = 0;
  for (auto i = html.find(marca); i != std::string::npos; i = html.find(marca, i + 1)) ++n;
  return n;
}

TEST(FolhasDoCorpus, CadaAmostraNoNumeroDeFolhasFixado) {
  struct Caso {
    const char* arquivo;
    std::size_t folhas;
  };
  const std::vector<Caso> casos = {
      {"cte-bare-v300-hom-cdata_spedda_cte_hom_sem_prot.xml", 1},
      {"cte-bare-v300-multimodal_nfelib_35190602427026001207570040000522031000522035.xml", 2},
      {"cte-bare-v400-aereo_bfr.xml", 1},
      {"cte-bare-v400-aquaviario_bfr.xml", 1},
      {"cte-bare-v400-multimodal_bfr.xml", 1},
      {"cte-bare-v400-placeholder-ibscbs_spedcte_cte_v4.00_RTC.xml", 2},
      {"cte-proc-v200-hom-cancelled-landscape_spedda_cte_hom_prot_canc.xml", 1},
      {"cte-proc-v300-hom-cancelled_spedda_procCancCTe.xml", 1},
      {"cte-proc-v300-hom_spedda_cte_hom_com_prot.xml", 1},
      {"cte-proc-v400-cnpjalfa_bfr_dacte_cnpj_alfanumerico.xml", 1},
      {"cte-proc-v400-hom_bfr_dacte_test_homolog.xml", 1},
      {"cte-proc-v400-ibscbs_bfr_dacte_reforma_tributaria.xml", 1},
      {"cte-proc-v400-multipage_bfr_dacte_test_multi_pages.xml", 2},
      {"cte-proc-v400-overload_bfr_dacte_test_overload.xml", 2},
      {"cte-proc-v400-tomador-outros_bfr.xml", 1},
      {"cteos-bare-v300-hom_nfelib_35170799999999999999670000000000261309301440.xml", 1},
      {"cteos-bare-v400-placeholder-ibscbs_spedcte_cteOS_v4.00_RTC.xml", 1},
      {"cteos-bare-v400-placeholder_spedcte_cteOS_v4.00.xml", 1},
      {"cteos-proc-v300-hom_spedda_cteos_hom_com_prot.xml", 1},
      {"nfe-bare-v310-dpec_spedda_mod55_3.xml", 1},
      {"nfe-bare-v310-fsda_spedda_mod55_4.xml", 1},
      {"nfe-bare-v400-29items_bfr_multi_page_products.xml", 2},
      {"nfe-bare-v400-anp_bfr_test_anp.xml", 1},
      {"nfe-bare-v400-anvisa_bfr_test_anvisa.xml", 1},
      {"nfe-bare-v400-cnpjalfa_bfr_danfe_cnpj_alfanumerico.xml", 1},
      {"nfe-bare-v400-epec_spednfe_fake_epec.xml", 1},
      {"nfe-bare-v400-hom_spednfe_layout4.xml", 1},
      {"nfe-bare-v400-infadic-overflow_bfr_continuation_next_page.xml", 2},
      {"nfe-bare-v400-infadic-overflow_bfr_continuation_product_table.xml", 1},
      {"nfe-bare-v400-landscape_bfr_multi_page_products_landscape.xml", 2},
      {"nfe-bare-v400-mei-crt4_bfr_mei.xml", 1},
      {"nfe-bare-v400-overload_bfr_overload.xml", 2},
      {"nfe-bare-v400-retirada-entrega_bfr.xml", 1},
      {"nfe-bare-v400-semicolon_bfr_semicolon_line_break.xml", 1},
      {"nfe-bare-v400-svcan_spednfe_contingencia.xml", 1},
      {"nfe-proc-v200-redundant-xmlns_brdanfe_nfe_with_ns.xml", 1},
      {"nfe-proc-v310-50items_brdanfe_with_three_pages_authorized.xml", 2},
      {"nfe-proc-v310-hom-cancelled_spedda_mod55_1.xml", 1},
      {"nfe-proc-v310-hom_spedda_mod55.xml", 1},
      {"nfe-proc-v310-hom_spednfe_2017protocoled.xml", 1},
      {"nfe-proc-v400-1000items-hom_DERIVED_from_alexssmusica.xml", 26},
      {"nfe-proc-v400-300items-hom_DERIVED_from_alexssmusica.xml", 9},
      {"nfe-proc-v400-39items-hom_alexssmusica_arquivo-xml.xml", 2},
      {"nfe-proc-v400-41items_nfelib_35180834128745000152550010000476861118934859.xml", 2},
      {"nfe-proc-v400-41items_spedda_tests_nfe.xml", 3},
      {"nfe-proc-v400-fake_danfesharp_v4_ComLocalEntrega.xml", 1},
      {"nfe-proc-v400-hom_bfr_without_production_environment.xml", 1},
      {"nfe-proc-v400-hom_nfelib_NFe35200159594315000157550010000000012062777161.xml", 1},
      {"nfe-proc-v400-hom_spednfe_layout4_com_prot.xml", 1},
      {"nfe-proc-v400-ibscbs-is_brdanfe_rtc_regime_normal.xml", 1},
      {"nfe-proc-v400-ibscbs_bfr_reforma_tributaria.xml", 1},
      {"nfe-proc-v400-ibscbs_nfelib_reforma_tributaria.xml", 1},
      {"nfe-proc-v400-mod55-with-qrcode-longnames_brdanfe_product_list_many_long.xml", 1},
      {"nfe-proc-v400-nsprefix-hom_DERIVED_from_spednfe.xml", 1},
      {"nfe-proc-v400-placeholder_spednfe_PL010C_cnpjalfa.xml", 1},
      {"nfe-proc-v400-prod-fake_spedda_mod55_5.xml", 1},
  };
  const char* outra = std::getenv("DORVANE_CORPUS");
  const std::filesystem::path pasta = outra != nullptr ? outra : DORVANE_CORPUS;
  if (!std::filesystem::is_directory(pasta)) {
    // CI always has the corpus beside the clone.
    if (std::getenv("CI") != nullptr) FAIL() << "no corpus at " << pasta;
    GTEST_SKIP() << "no corpus at " << pasta;
  }
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo);
    const auto doc = model::lerDocumento(
        model::textoDeBytes(teste::lerArquivoDeTeste((pasta / c.arquivo).string())));
    ASSERT_TRUE(doc.has_value()) << doc.error();
    const std::string html = render::renderizarDocumento(*doc);
    EXPECT_EQ(contar(html, " folha-a4\""), c.folhas);
  }
}

}  // namespace
}  // namespace dorvane
