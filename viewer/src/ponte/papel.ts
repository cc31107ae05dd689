// The receipt's paper in a browser's print: Chromium takes the page's size
// from CSS @page, which the forms' sheet gives as A4. A receipt prints on a
// strip 80 mm wide as long as the receipt (the program's host does the same
// through its page setup, src/regras/papel): measured as print lays it out,
// the print rules applied for the moment of the measure, the screen's set
// aside.

// The same bound as the host's (src/regras/papel.hpp): only a measure gone
// wrong reaches it.
const ALTURA_MAXIMA_MM = 20000;
const FOLGA_MM = 2;
const MM_POR_PX = 25.4 / 96;

// The printed receipt's height from the page's top to the end of its longest
// copy, in CSS pixels; 0 without a receipt.
export function alturaDoCupomImpresso(doc: Document): number {
  const cupons = doc.querySelectorAll(".cupom");
  if (cupons.length === 0) return 0;
  const trocas: [CSSMediaRule, string][] = [];
  for (const folha of Array.from(doc.styleSheets)) {
    let regras: CSSRuleList;
    try {
      regras = folha.cssRules;
    } catch {
      continue;
    }
    for (const r of Array.from(regras)) {
      if (!(r instanceof CSSMediaRule)) continue;
      const m = r.media.mediaText;
      if (/\bprint\b/.test(m)) trocas.push([r, m]);
      else if (/\bscreen\b/.test(m)) trocas.push([r, m]);
    }
  }
  for (const [r, m] of trocas) r.media.mediaText = /\bprint\b/.test(m) ? "all" : "not all";
  try {
    const topo = cupons[0].getBoundingClientRect().top + (doc.defaultView?.scrollY ?? 0);
    let altura = 0;
    for (const c of Array.from(cupons)) altura = Math.max(altura, c.getBoundingClientRect().height);
    return topo + altura;
  } finally {
    for (const [r, m] of trocas) r.media.mediaText = m;
  }
}

// The @page rule for a receipt `alturaPx` high, or null for the A4 forms.
export function regraDoPapel(alturaPx: number): string | null {
  if (!Number.isFinite(alturaPx) || alturaPx <= 0) return null;
  const mm = Math.min(Math.ceil(alturaPx * MM_POR_PX + FOLGA_MM), ALTURA_MAXIMA_MM);
  return `@page { size: 80mm ${mm}mm; margin: 0; }`;
}

// Sets the receipt's paper for the next print; answers how to put the A4
// back. A sheet of the page's own (no inline style, so no policy needs to
// allow one), after the forms' sheet, so its @page wins.
export function ajustarPapel(doc: Document): () => void {
  const regra = regraDoPapel(alturaDoCupomImpresso(doc));
  if (regra === null || typeof CSSStyleSheet === "undefined" || !("adoptedStyleSheets" in doc)) return () => {};
  const folha = new CSSStyleSheet();
  folha.replaceSync(regra);
  doc.adoptedStyleSheets = [...doc.adoptedStyleSheets, folha];
  return () => {
    doc.adoptedStyleSheets = doc.adoptedStyleSheets.filter((f) => f !== folha);
  };
}

// Every print of the window, from the page or from the browser's own menu,
// gets the paper of the form it shows at that moment.
export function vigiarPapel(janela: Window): void {
  let restaurar = () => {};
  janela.addEventListener("beforeprint", () => {
    restaurar();
    restaurar = ajustarPapel(janela.document);
  });
  janela.addEventListener("afterprint", () => {
    restaurar();
    restaurar = () => {};
  });
}
