// @vitest-environment node
import { trechosEncontrados } from "../src/estado/busca";

const achados = (texto: string, busca: string) =>
  trechosEncontrados(texto, busca).map(({ inicio, fim }) => texto.slice(inicio, fim));

describe("busca sem acentos nem caixa", () => {
  it.each([
    ["São Paulo", "sao", ["São"]],
    ["NATUREZA DA OPERAÇÃO", "operacao", ["OPERAÇÃO"]],
    ["operação e OPERACAO", "Operação", ["operação", "OPERACAO"]],
    ["aaaa", "aa", ["aa", "aa"]],
    ["VALOR  TOTAL\nDA NOTA", "total da", ["TOTAL\nDA"]],
    ["VALOR  TOTAL", "valor total", ["VALOR  TOTAL"]],
    ["Rua 1", "", []],
    ["Rua 1", "   ", []],
    ["Rua 1", "rua 2", []],
  ])("em %j, %j acha %j", (texto, busca, esperado) => {
    expect(achados(texto, busca)).toEqual(esperado);
  });

  it("conta as posições no texto original, mesmo com letras decompostas e fora do plano básico", () => {
    // "São" with a combining tilde, then a character of two code units.
    const texto = "Sa\u0303o 𝐀 são";
    expect(achados(texto, "sao")).toEqual(["Sa\u0303o", "são"]);
    expect(trechosEncontrados(texto, "sao")[1]).toEqual({ inicio: 8, fim: 11 });
  });
});
