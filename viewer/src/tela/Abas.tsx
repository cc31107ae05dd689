import { useMemo, type KeyboardEvent, type MouseEvent } from "react";
import type { Aba, Aplicacao } from "../contrato";
import { DICA_LIMITE_DE_ABAS, MAX_ABAS } from "../estado/aplicacao";
import { abaPorTecla } from "../estado/atalhos";

export const ID_DO_PAINEL = "painel-documento";
export const idDaAba = (id: string) => `guia-${id}`;

function AbaDoc({ app, aba, ativa }: { app: Aplicacao; aba: Aba; ativa: boolean }) {
  const rotulo = useMemo(() => app.nucleo.tituloDocumento(aba.doc, aba.nome), [app, aba.doc, aba.nome]);

  const aoTeclar = (e: KeyboardEvent) => {
    if (e.target !== e.currentTarget) return;
    if (e.key === "Enter" || e.key === " ") {
      e.preventDefault();
      app.setAtiva(aba.id);
    }
  };

  return (
    <div
      className={ativa ? "aba aba-ativa" : "aba"}
      role="tab"
      id={idDaAba(aba.id)}
      data-aba={aba.id}
      aria-selected={ativa}
      aria-controls={ativa ? ID_DO_PAINEL : undefined}
      tabIndex={ativa ? 0 : -1}
      title={aba.nome}
      onClick={() => app.setAtiva(aba.id)}
      onKeyDown={aoTeclar}
      // The middle button would otherwise start the browser's autoscroll.
      onMouseDown={(e: MouseEvent) => {
        if (e.button === 1) e.preventDefault();
      }}
      onAuxClick={(e: MouseEvent) => {
        if (e.button === 1) {
          e.preventDefault();
          app.fecharAba(aba.id);
        }
      }}
    >
      <span className="aba-rotulo">{rotulo}</span>
      <button
        type="button"
        className="aba-x"
        tabIndex={-1}
        aria-label={`Fechar ${aba.nome}`}
        onClick={(e) => {
          e.stopPropagation();
          app.fecharAba(aba.id);
        }}
      >
        ×
      </button>
    </div>
  );
}

// The tab strip's keys (arrows, Home, End) choose a tab and move the focus
// with the choice: only the active tab is in the tab order.
function aoTeclarNaLista(app: Aplicacao, abas: readonly Aba[], ativa: string, e: KeyboardEvent<HTMLElement>) {
  if ((e.target as HTMLElement).getAttribute("role") !== "tab") return;
  const destino = abaPorTecla(
    abas.map((a) => a.id),
    ativa,
    e.key,
  );
  if (destino === null) return;
  e.preventDefault();
  app.setAtiva(destino);
  for (const guia of e.currentTarget.querySelectorAll<HTMLElement>("[data-aba]")) {
    if (guia.dataset.aba === destino) guia.focus();
  }
}

export function Abas({ app, abas, ativa }: { app: Aplicacao; abas: readonly Aba[]; ativa: string }) {
  if (abas.length === 0) return null;
  const noLimite = abas.length >= MAX_ABAS;
  const dica = noLimite ? DICA_LIMITE_DE_ABAS : "Abrir outro XML";
  return (
    <div
      className="abas"
      role="tablist"
      aria-label="Documentos abertos"
      onKeyDown={(e) => aoTeclarNaLista(app, abas, ativa, e)}
    >
      {abas.map((aba) => (
        <AbaDoc key={aba.id} app={app} aba={aba} ativa={aba.id === ativa} />
      ))}
      <button
        type="button"
        className="aba-nova"
        title={dica}
        aria-label={dica}
        disabled={noLimite}
        onClick={() => void app.abrirArquivos()}
      >
        +
      </button>
    </div>
  );
}
