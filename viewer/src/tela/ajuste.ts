// The zoom written on the document area: measured against the area for the
// fitting modes, kept current while the area or its content changes.
import { useCallback, useEffect, useRef, useState } from "react";
import { type ModoZoom, passoDeZoom, textoZoom, ZOOM_AUTO, zoomDoModo } from "../estado/zoom";

function paddingVertical(estilo: CSSStyleDeclaration): number {
  return (parseFloat(estilo.paddingTop) || 0) + (parseFloat(estilo.paddingBottom) || 0);
}

function paddingHorizontal(estilo: CSSStyleDeclaration): number {
  return (parseFloat(estilo.paddingLeft) || 0) + (parseFloat(estilo.paddingRight) || 0);
}

// Writes the mode's zoom on the area and answers it; null when the area shows
// no sheet.
export function aplicarZoom(area: HTMLElement, modo: ModoZoom): number | null {
  const folha = area.querySelector<HTMLElement>(".folha-a4, .cupom");
  if (!folha) {
    area.style.removeProperty("--doc-zoom");
    return null;
  }
  const estilo = getComputedStyle(area);
  let alturaDaFolha = 0;
  if (modo.tipo === "pagina") {
    // The sheet's own height, read at zoom 1 before the zoom is written.
    area.style.setProperty("--doc-zoom", "1");
    alturaDaFolha = folha.offsetHeight;
  }
  const zoom = zoomDoModo(modo, {
    larguraInterna: area.clientWidth - paddingHorizontal(estilo),
    alturaInterna: area.clientHeight - paddingVertical(estilo),
    classe: folha.classList.contains("cupom") ? "cupom" : "folha-a4",
    alturaDaFolha,
  });
  area.style.setProperty("--doc-zoom", textoZoom(zoom));
  return zoom;
}

// Keeps the zoom current on every size change of the area and every node
// added or removed inside it, and answers the zoom shown. A new area element
// (the normal screen coming back after an export run) starts the watch again.
export function useZoom(area: HTMLElement | null, modo: ModoZoom): number | null {
  const [zoom, setZoom] = useState<number | null>(null);
  useEffect(() => {
    if (!area) return;
    const aplicar = () => setZoom(aplicarZoom(area, modo));
    aplicar();
    const redimensionamento = typeof ResizeObserver === "function" ? new ResizeObserver(aplicar) : null;
    redimensionamento?.observe(area);
    const mutacoes = new MutationObserver(aplicar);
    mutacoes.observe(area, { childList: true, subtree: true });
    return () => {
      redimensionamento?.disconnect();
      mutacoes.disconnect();
      area.style.removeProperty("--doc-zoom");
    };
  }, [area, modo]);
  return zoom;
}

// Ctrl with the wheel zooms by steps instead of scrolling.
export function useZoomDaRoda(area: HTMLElement | null, aoGirar: (sentido: 1 | -1) => void): void {
  useEffect(() => {
    if (!area) return;
    const aoRodar = (e: WheelEvent) => {
      if (!e.ctrlKey || e.deltaY === 0) return;
      e.preventDefault();
      aoGirar(e.deltaY < 0 ? 1 : -1);
    };
    area.addEventListener("wheel", aoRodar, { passive: false });
    return () => area.removeEventListener("wheel", aoRodar);
  }, [area, aoGirar]);
}

// The zoom of the document area as the toolbar, the keys and the wheel
// change it.
export interface ControleDeZoom {
  modo: ModoZoom;
  // The zoom shown; null without a sheet.
  zoom: number | null;
  definir(modo: ModoZoom): void;
  passo(sentido: 1 | -1): void;
}

export function useControleDeZoom(area: HTMLElement | null): ControleDeZoom {
  const [modo, definir] = useState<ModoZoom>(ZOOM_AUTO);
  const zoom = useZoom(area, modo);
  const mostrado = useRef(zoom);
  mostrado.current = zoom;
  // Steps taken faster than the screen redraws count from each other.
  const passo = useCallback((sentido: 1 | -1) => {
    definir((m) => ({
      tipo: "fixo",
      valor: passoDeZoom(m.tipo === "fixo" ? m.valor : (mostrado.current ?? 1), sentido),
    }));
  }, []);
  useZoomDaRoda(area, passo);
  return { modo, zoom, definir, passo };
}
