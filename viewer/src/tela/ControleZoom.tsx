import type { ChangeEvent } from "react";
import { comTecla, TECLAS } from "../estado/atalhos";
import { type ModoZoom, OPCOES_ZOOM, textoPercentual, ZOOM_MAXIMO, ZOOM_MINIMO } from "../estado/zoom";
import type { ControleDeZoom } from "./ajuste";

const AJUSTES = [
  { valor: "largura", rotulo: "Ajustar à largura" },
  { valor: "pagina", rotulo: "Página inteira" },
] as const;

function valorDoModo(modo: ModoZoom): string {
  if (modo.tipo === "largura" || modo.tipo === "pagina") return modo.tipo;
  if (modo.tipo === "fixo" && OPCOES_ZOOM.includes(modo.valor)) return String(modo.valor);
  return "atual";
}

function modoDoValor(valor: string): ModoZoom | null {
  if (valor === "largura" || valor === "pagina") return { tipo: valor };
  const numero = Number(valor);
  return Number.isFinite(numero) && numero > 0 ? { tipo: "fixo", valor: numero } : null;
}

// The toolbar's zoom: a step down, the choice of a percentage or a fit, a
// step up. The fits show the percentage they came to.
export function ControleZoom({ controle }: { controle: ControleDeZoom }) {
  const { modo, zoom, definir, passo } = controle;
  const valor = valorDoModo(modo);
  const percentual = zoom === null ? "" : textoPercentual(zoom);
  const aoEscolher = (e: ChangeEvent<HTMLSelectElement>) => {
    const novo = modoDoValor(e.target.value);
    if (novo) definir(novo);
  };
  return (
    <fieldset className="zoom" aria-label="Zoom">
      <button
        type="button"
        className="btn btn-sec btn-zoom"
        aria-label="Diminuir zoom"
        title={comTecla("Diminuir zoom", TECLAS.zoomMenos)}
        disabled={zoom !== null && zoom <= ZOOM_MINIMO}
        onClick={() => passo(-1)}
      >
        −
      </button>
      <select
        className="zoom-escolha"
        aria-label="Zoom"
        title={comTecla("Zoom do documento na tela; não muda a impressão", TECLAS.zoomReal)}
        value={valor}
        onChange={aoEscolher}
      >
        {valor === "atual" && <option value="atual">{percentual}</option>}
        {AJUSTES.map((a) => (
          <option key={a.valor} value={a.valor}>
            {valor === a.valor && percentual !== "" ? `${a.rotulo} (${percentual})` : a.rotulo}
          </option>
        ))}
        {OPCOES_ZOOM.map((z) => (
          <option key={z} value={String(z)}>
            {textoPercentual(z)}
          </option>
        ))}
      </select>
      <button
        type="button"
        className="btn btn-sec btn-zoom"
        aria-label="Aumentar zoom"
        title={comTecla("Aumentar zoom", TECLAS.zoomMais)}
        disabled={zoom !== null && zoom >= ZOOM_MAXIMO}
        onClick={() => passo(1)}
      >
        +
      </button>
    </fieldset>
  );
}
