// Fit to width: the narrow-window flag and the zoom written on the document
// area while fit is active.
import { useEffect, useState } from "react";
import { textoZoom, zoomDeAjuste } from "../estado/zoom";

const CONSULTA_ESTREITA = "(max-width: 900px)";

export function useJanelaEstreita(): boolean {
  const [estreita, setEstreita] = useState(
    () => typeof window.matchMedia === "function" && window.matchMedia(CONSULTA_ESTREITA).matches,
  );
  useEffect(() => {
    if (typeof window.matchMedia !== "function") return;
    const consulta = window.matchMedia(CONSULTA_ESTREITA);
    const aoMudar = () => setEstreita(consulta.matches);
    aoMudar();
    consulta.addEventListener("change", aoMudar);
    return () => consulta.removeEventListener("change", aoMudar);
  }, []);
  return estreita;
}

export function aplicarZoom(area: HTMLElement): void {
  const folha = area.querySelector<HTMLElement>(".folha-a4, .cupom");
  if (!folha) {
    area.style.removeProperty("--doc-zoom");
    return;
  }
  const estilo = getComputedStyle(area);
  const interna = area.clientWidth - (parseFloat(estilo.paddingLeft) || 0) - (parseFloat(estilo.paddingRight) || 0);
  const classe = folha.classList.contains("cupom") ? "cupom" : "folha-a4";
  area.style.setProperty("--doc-zoom", textoZoom(zoomDeAjuste(interna, classe)));
}

// Keeps the zoom current while `ativo`: on every size change of the area and
// every node added or removed inside it. A new area element (the normal
// screen coming back after an export run) starts the watch again.
export function useAjusteDeLargura(area: HTMLElement | null, ativo: boolean): void {
  useEffect(() => {
    if (!area || !ativo) return;
    aplicarZoom(area);
    const redimensionamento = typeof ResizeObserver === "function" ? new ResizeObserver(() => aplicarZoom(area)) : null;
    redimensionamento?.observe(area);
    const mutacoes = new MutationObserver(() => aplicarZoom(area));
    mutacoes.observe(area, { childList: true, subtree: true });
    return () => {
      redimensionamento?.disconnect();
      mutacoes.disconnect();
      area.style.removeProperty("--doc-zoom");
    };
  }, [area, ativo]);
}
