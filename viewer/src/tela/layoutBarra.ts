import { useCallback, useEffect, useLayoutEffect, useState } from "react";

// When the toolbar takes its compact layout (icons without labels): when its
// full layout does not fit, as measured, and back to full once the window has
// the width the full layout took when it was last measured.
export interface EstadoDaBarra {
  compacta: boolean;
  // The width the full layout needed when it last overflowed; 0 before that.
  larguraCheia: number;
}

export const BARRA_CHEIA: EstadoDaBarra = { compacta: false, larguraCheia: 0 };

// `disponivel`: the toolbar's own width; `ocupada`: the width its content
// takes (scrollWidth), which is the full layout's need only while full.
export function proximoEstadoDaBarra(atual: EstadoDaBarra, disponivel: number, ocupada: number): EstadoDaBarra {
  if (!atual.compacta) {
    // A fraction of a pixel is rounding, not overflow.
    return ocupada > disponivel + 1 ? { compacta: true, larguraCheia: ocupada } : atual;
  }
  return disponivel >= atual.larguraCheia ? { compacta: false, larguraCheia: atual.larguraCheia } : atual;
}

// The toolbar's element and whether it is compact now: measured after every
// render (labels and buttons change its need) and on every size change.
export function useBarraCompacta(): [(e: HTMLElement | null) => void, boolean] {
  const [barra, setBarra] = useState<HTMLElement | null>(null);
  const [estado, setEstado] = useState(BARRA_CHEIA);
  const medir = useCallback(() => {
    if (!barra) return;
    setEstado((atual) => {
      const proximo = proximoEstadoDaBarra(atual, barra.clientWidth, barra.scrollWidth);
      return proximo.compacta === atual.compacta && proximo.larguraCheia === atual.larguraCheia ? atual : proximo;
    });
  }, [barra]);
  useLayoutEffect(medir);
  useEffect(() => {
    if (!barra || typeof ResizeObserver !== "function") return;
    const observador = new ResizeObserver(medir);
    observador.observe(barra);
    return () => observador.disconnect();
  }, [barra, medir]);
  return [setBarra, estado.compacta];
}
