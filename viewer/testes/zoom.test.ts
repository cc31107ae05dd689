import { textoZoom, zoomDeAjuste } from "../src/estado/zoom";

describe("ajuste à largura", () => {
  it.each([
    // A4 sheet, 733 px wide at 96 dpi.
    [600, "folha-a4", "0.797"],
    [749, "folha-a4", "1.000"],
    [2000, "folha-a4", "1.000"],
    [150, "folha-a4", "0.250"],
    [0, "folha-a4", "0.250"],
    // The 80 mm receipt, 302 px wide.
    [200, "cupom", "0.609"],
    [318, "cupom", "1.000"],
    [90, "cupom", "0.250"],
  ] as const)("largura interna %d com %s dá zoom %s", (largura, classe, texto) => {
    expect(textoZoom(zoomDeAjuste(largura, classe))).toBe(texto);
  });
});
