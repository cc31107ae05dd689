// @vitest-environment node
// The page's types of the host's calls (src/ponte/comandos.ts) are written
// from contrato/contrato.json, the table the host's dispatcher is built from,
// and kept in the repository: they must be what the table gives today.
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";

it("os tipos das chamadas ao programa seguem a tabela do contrato", () => {
  const gerador = fileURLToPath(new URL("../../scripts/gerar_contrato.mjs", import.meta.url));
  expect(() => execFileSync(process.execPath, [gerador, "--conferir"], { stdio: "pipe" })).not.toThrow();
});
