// @vitest-environment node
import {
  type MedidasDaArea,
  type ModoZoom,
  passoDeZoom,
  textoPercentual,
  textoZoom,
  zoomDeAjuste,
  zoomDoModo,
} from "../src/estado/zoom";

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

describe("os modos de zoom", () => {
  const a4: MedidasDaArea = { larguraInterna: 2000, alturaInterna: 900, classe: "folha-a4", alturaDaFolha: 1100 };
  const cupom: MedidasDaArea = { larguraInterna: 2560, alturaInterna: 1300, classe: "cupom", alturaDaFolha: 800 };
  const estreita: MedidasDaArea = { larguraInterna: 600, alturaInterna: 900, classe: "folha-a4", alturaDaFolha: 1100 };
  it.each<[string, ModoZoom, MedidasDaArea, string]>([
    // Automatic: real size when it fits, shrunk when it does not.
    ["auto, larga", { tipo: "auto" }, a4, "1.000"],
    ["auto, estreita", { tipo: "auto" }, estreita, "0.797"],
    // Fit to width enlarges too, up to 400 %.
    ["largura, A4 larga", { tipo: "largura" }, a4, "2.707"],
    ["largura, cupom em 2560 px", { tipo: "largura" }, cupom, "4.000"],
    ["largura, estreita", { tipo: "largura" }, estreita, "0.797"],
    // Fit to page: the smaller of the width and the height fit.
    ["página, A4", { tipo: "pagina" }, a4, "0.804"],
    ["página, cupom", { tipo: "pagina" }, cupom, "1.605"],
    ["página, sem altura medida", { tipo: "pagina" }, { ...a4, alturaDaFolha: 0 }, "2.707"],
    ["fixo", { tipo: "fixo", valor: 1.5 }, estreita, "1.500"],
    ["fixo abaixo de 50 %", { tipo: "fixo", valor: 0.2 }, a4, "0.500"],
    ["fixo acima de 400 %", { tipo: "fixo", valor: 9 }, a4, "4.000"],
  ])("%s", (_nome, modo, medidas, esperado) => {
    expect(textoZoom(zoomDoModo(modo, medidas))).toBe(esperado);
  });

  it.each([
    [1, 1, 1.1],
    [1, -1, 0.9],
    // 0.797 shows as 80 %, so the step up is the next one.
    [0.797, 1, 0.9],
    [0.797, -1, 0.75],
    [0.5, -1, 0.5],
    [4, 1, 4],
    [2.707, 1, 3],
    [2.707, -1, 2.5],
  ] as const)("um passo de %d no sentido %d dá %d", (atual, sentido, esperado) => {
    expect(passoDeZoom(atual, sentido)).toBe(esperado);
  });

  it("mostra a porcentagem arredondada", () => {
    expect(textoPercentual(0.797)).toBe("80 %");
    expect(textoPercentual(4)).toBe("400 %");
  });
});
