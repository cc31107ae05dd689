// Fit to width: the sheet's width at 96 px per inch (rounded down) against
// the document area's inner width, less a margin for the scroll bar.
export type ClasseDaFolha = "folha-a4" | "cupom";

const LARGURA_BASE: Record<ClasseDaFolha, number> = { cupom: 302, "folha-a4": 733 };
const MARGEM = 16;
const ZOOM_MINIMO = 0.25;
const ZOOM_MAXIMO = 1;

export function zoomDeAjuste(larguraInterna: number, classe: ClasseDaFolha): number {
  const zoom = (larguraInterna - MARGEM) / LARGURA_BASE[classe];
  return Math.min(ZOOM_MAXIMO, Math.max(ZOOM_MINIMO, zoom));
}

// The value written into --doc-zoom.
export function textoZoom(zoom: number): string {
  return zoom.toFixed(3);
}
