import type { NovaVersao } from "../atualizacao/atualizacao";
import type { Aplicacao, Estado } from "../contrato";
import { comTecla, TECLAS } from "../estado/atalhos";
import { nomeDoCaminho } from "../ponte/caminhos";
import type { ControleDeZoom } from "./ajuste";
import { ControleZoom } from "./ControleZoom";
import { IconeAjustes, IconeBaixar, IconeImpressora, IconeInfo, IconePasta, IconeSino, MarcaTavorin } from "./icones";
import { useBarraCompacta } from "./layoutBarra";
import { MenuDividido, type ItemMenu } from "./MenuDividido";

const DICA_IMPRIMIR = "Abre o diálogo de impressão (impressora física). Para arquivo PDF, use Exportar PDF.";
const DICA_IMPRIMIR_NO_NAVEGADOR = "Abre o diálogo de impressão do navegador.";
const DICA_PDF_NO_NAVEGADOR = "Abre o diálogo de impressão do navegador: escolha “Salvar como PDF” como destino";

interface Props {
  app: Aplicacao;
  estado: Estado;
  zoom: ControleDeZoom;
  novaVersao?: NovaVersao | null;
}

export function BarraFerramentas({ app, estado, zoom, novaVersao }: Props) {
  const [barra, compacta] = useBarraCompacta();
  const desktop = app.ponte.emDesktop;
  const aba = estado.abas.find((a) => a.id === estado.ativa);
  const semDocumento = !aba;

  const recentes: ItemMenu[] = estado.recentes.map((caminho) => ({
    chave: caminho,
    rotulo: nomeDoCaminho(caminho),
    titulo: caminho,
    onEscolher: () => void app.abrirRecente(caminho),
  }));
  if (recentes.length > 0) {
    recentes.push({
      chave: ":limpar-lista",
      rotulo: "Limpar lista",
      fraco: true,
      separadorAntes: true,
      onEscolher: () => app.limparRecentes(),
    });
  }

  return (
    <header ref={barra} className={compacta ? "toolbar toolbar-compacta" : "toolbar"}>
      <div className="toolbar-marca">
        <MarcaTavorin tamanho={18} />
        <span className="toolbar-produto">Dorvane</span>
        <span className="toolbar-empresa">Tavorin</span>
      </div>

      <MenuDividido
        principal={
          <button
            type="button"
            className="btn btn-dividido-principal"
            aria-label="Abrir XML"
            title={comTecla("Abrir XML", TECLAS.abrir)}
            onClick={() => void app.abrirArquivos()}
          >
            <IconePasta />
            <span className="btn-rotulo">Abrir XML</span>
          </button>
        }
        rotuloSeta="Arquivos recentes"
        classeMenu="menu-recentes"
        itens={recentes}
        vazio="Nenhum arquivo recente"
      />

      {desktop && (
        <MenuDividido
          principal={
            <button
              type="button"
              className="btn btn-dividido-principal"
              aria-label={estado.exportando ? "Gerando…" : "Exportar PDF"}
              title={comTecla("Gera um PDF/A4 com texto pesquisável e selecionável", TECLAS.exportar)}
              disabled={semDocumento || estado.exportando}
              onClick={() => void app.exportarAtiva()}
            >
              <IconeBaixar />
              <span className="btn-rotulo">{estado.exportando ? "Gerando…" : "Exportar PDF"}</span>
            </button>
          }
          rotuloSeta="Mais opções de exportação"
          itens={[
            {
              chave: "pasta",
              rotulo: "Exportar uma pasta…",
              titulo: comTecla("Exportar uma pasta", TECLAS.exportarPasta),
              onEscolher: () => void app.exportarPasta(),
            },
          ]}
        />
      )}

      {!desktop && (
        // In a browser the PDF comes from its print dialog; the button says so.
        <button
          type="button"
          className="btn"
          aria-label="Exportar PDF"
          title={comTecla(DICA_PDF_NO_NAVEGADOR, TECLAS.exportar)}
          disabled={semDocumento}
          onClick={() => void app.exportarAtiva()}
        >
          <IconeBaixar />
          <span className="btn-rotulo">Exportar PDF</span>
        </button>
      )}

      <button
        type="button"
        className="btn btn-sec"
        aria-label="Imprimir"
        title={comTecla(desktop ? DICA_IMPRIMIR : DICA_IMPRIMIR_NO_NAVEGADOR, TECLAS.imprimir)}
        disabled={semDocumento}
        onClick={() => void app.imprimirAtiva()}
      >
        <IconeImpressora />
        <span className="btn-rotulo">Imprimir</span>
      </button>

      {!semDocumento && <ControleZoom controle={zoom} />}

      <div className="toolbar-spacer" />

      {aba && (
        <div className="toolbar-arquivo" title={aba.nome}>
          {aba.nome}
        </div>
      )}

      {desktop && (
        <button
          type="button"
          className="btn btn-sec"
          aria-label="Configurações"
          title="Configurações — menu do botão direito, abertura e aviso de versão"
          onClick={() => app.abrirDialogo("config")}
        >
          <IconeAjustes />
          <span className="btn-rotulo">Configurações</span>
        </button>
      )}

      <button
        type="button"
        className="btn btn-sec btn-sobre"
        aria-label="Sobre"
        title={comTecla(
          novaVersao ? "Nova versão disponível — veja em Sobre" : "Sobre o Dorvane — versão, data, site",
          TECLAS.sobre,
        )}
        onClick={() => app.abrirDialogo("sobre")}
      >
        <IconeInfo />
        <span className="btn-rotulo">Sobre</span>
        {novaVersao && (
          <span className="selo-atualizacao">
            <IconeSino />
          </span>
        )}
      </button>
    </header>
  );
}
