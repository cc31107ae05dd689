// @vitest-environment node
import { medirRitmo, textoDoRitmo } from "../src/fluxos/ritmo";

describe("ritmo da exportação", () => {
  it.each([
    [0, 100, 5000, ""],
    [3, 100, 0, ""],
    [10, 100, 4000, "2,5 documentos/s · faltam cerca de 36 s"],
    [30, 100, 10000, "3,0 documentos/s · faltam cerca de 24 s"],
    [1, 1000, 400, "2,5 documentos/s · faltam cerca de 6 min 40 s"],
    [10, 730, 10000, "1,0 documentos/s · faltam cerca de 12 min"],
    [1, 61, 1000, "1,0 documentos/s · faltam cerca de 1 min"],
    [100, 10000, 50000, "2,0 documentos/s · faltam cerca de 1 h 23 min"],
    [1, 3601, 1000, "1,0 documentos/s · faltam cerca de 1 h"],
    [50, 50, 10000, "5,0 documentos/s"],
  ])("%i de %i em %i ms: %j", (feitos, total, ms, texto) => {
    expect(textoDoRitmo(medirRitmo(feitos, total, ms))).toBe(texto);
  });
});
