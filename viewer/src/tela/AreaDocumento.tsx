import type { Aplicacao, Documento, Estado } from "../contrato";
import { nomeDoCaminho } from "../ponte/caminhos";
import { ID_DO_PAINEL, idDaAba } from "./Abas";

// A document's fragment is drawn once; switching tabs reuses it.
const fragmentos = new WeakMap<Documento, string>();

function fragmentoDe(app: Aplicacao, doc: Documento): string {
  let html = fragmentos.get(doc);
  if (html === undefined) {
    html = app.nucleo.renderizarDocumento(doc);
    fragmentos.set(doc, html);
  }
  return html;
}

function Vazio({ app, recentes }: { app: Aplicacao; recentes: readonly string[] }) {
  return (
    <div className="vazio">
      <p className="vazio-titulo">Abra ou arraste um ou mais arquivos XML de NF-e, NFC-e ou CT-e.</p>
      <p>
        O documento — DANFE (NF-e modelo 55 / NFC-e modelo 65) ou DACTE (CT-e) — aparece pronto para imprimir ou salvar
        em PDF.
      </p>
      {recentes.length > 0 && (
        <div className="vazio-recentes">
          <h2 className="vazio-recentes-titulo">Recentes</h2>
          <ul className="vazio-recentes-lista">
            {recentes.map((caminho) => (
              <li key={caminho}>
                <button
                  type="button"
                  className="link-recente"
                  title={caminho}
                  onClick={() => void app.abrirRecente(caminho)}
                >
                  {nomeDoCaminho(caminho)}
                </button>
              </li>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}

interface Props {
  app: Aplicacao;
  estado: Estado;
  // The area's element, for the zoom, the find bar and the menu.
  aoArea: (area: HTMLElement | null) => void;
}

export function AreaDocumento({ app, estado, aoArea }: Props) {
  const aba = estado.abas.find((a) => a.id === estado.ativa);
  const classe = "conteudo doc-zoom";
  if (!aba) {
    return (
      <main key="vazio" ref={aoArea} className={classe}>
        <Vazio app={app} recentes={estado.recentes} />
      </main>
    );
  }
  return (
    <main
      key="documento"
      ref={aoArea}
      className={classe}
      id={ID_DO_PAINEL}
      role="tabpanel"
      aria-labelledby={idDaAba(aba.id)}
      // biome-ignore lint/a11y/noNoninteractiveTabindex: the tab panel takes the focus, so the keys scroll the document
      tabIndex={0}
      // biome-ignore lint/security/noDangerouslySetInnerHtml: the form's HTML from the core, which escapes every value of the document
      dangerouslySetInnerHTML={{ __html: fragmentoDe(app, aba.doc) }}
    />
  );
}
