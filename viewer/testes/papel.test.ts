// The receipt's paper in a browser's print: 80 mm wide, as long as the
// receipt measured, up to a bound only an absurd measure reaches; the A4 forms keep the
// sheet's own @page.
import { ajustarPapel, regraDoPapel } from "../src/ponte/papel";

describe("papel do cupom", () => {
  it.each([
    [0, null],
    [-3, null],
    [Number.NaN, null],
    // 96 px are 25.4 mm, rounded up with 2 mm of slack.
    [96, "@page { size: 80mm 28mm; margin: 0; }"],
    [1e7, "@page { size: 80mm 20000mm; margin: 0; }"],
  ])("%s px", (altura, regra) => {
    expect(regraDoPapel(altura)).toBe(regra);
  });

  it("folha A4 não ganha regra e a troca volta atrás sem deixar nada", () => {
    document.body.innerHTML = '<div class="folha-a4"></div>';
    const antes = document.adoptedStyleSheets?.length ?? 0;
    ajustarPapel(document)();
    expect(document.adoptedStyleSheets?.length ?? 0).toBe(antes);
  });
});
