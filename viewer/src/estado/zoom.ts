// The document's zoom on screen. The print never sees it: the screen's print
// rules set the zoom back to 1.
export type ClasseDaFolha = "folha-a4" | "cupom";

// "auto": the sheet at its real size, shrunk to the area's width when it does
// not fit. "largura" and "pagina" fit the sheet's width, or the whole first
// sheet, in the area, enlarging it as well. "fixo": the chosen percentage.
export type ModoZoom = { tipo: "auto" } | { tipo: "largura" } | { tipo: "pagina" } | { tipo: "fixo"; valor: number };

export const ZOOM_AUTO: ModoZoom = { tipo: "auto" };

// The sheet's width at 96 px per inch (rounded down), and the room kept
// around it for the scroll bar.
const LARGURA_BASE: Record<ClasseDaFolha, number> = { cupom: 302, "folha-a4": 733 };
const MARGEM = 16;
// A fit may go below the chosen range (a receipt in a very narrow window).
const AJUSTE_MINIMO = 0.25;
export const ZOOM_MINIMO = 0.5;
export const ZOOM_MAXIMO = 4;

// The percentages the toolbar offers and the keys step through.
export const PASSOS_ZOOM: readonly number[] = [0.5, 0.67, 0.75, 0.8, 0.9, 1, 1.1, 1.25, 1.5, 1.75, 2, 2.5, 3, 4];
export const OPCOES_ZOOM: readonly number[] = [0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4];

const limitar = (z: number, min: number, max: number) => Math.min(max, Math.max(min, z));

export function zoomDeAjuste(larguraInterna: number, classe: ClasseDaFolha, maximo = 1): number {
  return limitar((larguraInterna - MARGEM) / LARGURA_BASE[classe], AJUSTE_MINIMO, maximo);
}

export interface MedidasDaArea {
  larguraInterna: number;
  alturaInterna: number;
  classe: ClasseDaFolha;
  // The first sheet's height at zoom 1.
  alturaDaFolha: number;
}

export function zoomDoModo(modo: ModoZoom, m: MedidasDaArea): number {
  switch (modo.tipo) {
    case "fixo":
      return limitar(modo.valor, ZOOM_MINIMO, ZOOM_MAXIMO);
    case "auto":
      return zoomDeAjuste(m.larguraInterna, m.classe);
    case "largura":
      return zoomDeAjuste(m.larguraInterna, m.classe, ZOOM_MAXIMO);
    case "pagina": {
      const largura = zoomDeAjuste(m.larguraInterna, m.classe, ZOOM_MAXIMO);
      if (m.alturaDaFolha <= 0) return largura;
      const altura = (m.alturaInterna - MARGEM) / m.alturaDaFolha;
      return limitar(Math.min(largura, altura), AJUSTE_MINIMO, ZOOM_MAXIMO);
    }
  }
}

// The next step above (sentido 1) or below (-1) the zoom shown now.
export function passoDeZoom(atual: number, sentido: 1 | -1): number {
  const folga = 0.005;
  if (sentido > 0) return PASSOS_ZOOM.find((p) => p > atual + folga) ?? ZOOM_MAXIMO;
  return [...PASSOS_ZOOM].reverse().find((p) => p < atual - folga) ?? ZOOM_MINIMO;
}

export function textoPercentual(zoom: number): string {
  return `${Math.round(zoom * 100)} %`;
}

// The value written into --doc-zoom.
export function textoZoom(zoom: number): string {
  return zoom.toFixed(3);
}
