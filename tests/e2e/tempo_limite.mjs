// A PDF export that never completes is answered by the time limit, not left
// hanging: the program runs with its print-to-file held back (test seam
// "impressao=nunca") and exportar_pdf must answer the limit's text. Usage:
//   node tempo_limite.mjs DORVANE EXEMPLO.xml
// Run under xvfb-run and dbus-run-session. The limit's 30 s pass in 3 s
// (test seam: each second of the limits lasts 100 ms).
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { ambienteIsolado, apagarPasta, iniciarDriver } from "./webdriver.mjs";

const [dorvane, exemplo] = process.argv.slice(2);
const pasta = fs.mkdtempSync(path.join(os.tmpdir(), "dorvane-limite-"));
const xml = path.join(pasta, "nota.xml");
fs.copyFileSync(exemplo, xml);
const driver = await iniciarDriver(
  ambienteIsolado(dorvane, pasta, {
    DORVANE_STATUS: path.join(pasta, "status"),
    DORVANE_TESTE_DIALOGOS: "impressao=nunca",
    DORVANE_TESTE_SEGUNDO_MS: "100",
  }),
);
const envoltorio = path.join(path.dirname(fileURLToPath(import.meta.url)), "envoltorio.sh");

let falhou = false;
try {
  const sessao = await driver.abrirSessao(envoltorio, ["--automation", xml]);
  // The driver's script limit must outlast the PDF limit.
  await driver.pedir("POST", `/session/${sessao.id}/timeouts`, { script: 60000 });
  // A PDF already there stays as it was.
  const pdf = path.join(pasta, "nota.pdf");
  fs.writeFileSync(pdf, "PDF anterior");
  const r = await sessao.chamar("exportar_pdf", { caminho: pdf });
  assert.deepEqual(r, { erro: "Tempo esgotado ao gerar o PDF." });
  assert.equal(fs.readFileSync(pdf, "utf8"), "PDF anterior");
  // The program goes on serving commands after the limit.
  assert.deepEqual(await sessao.chamar("print_auto"), { ok: null });
  await sessao.fechar();
  // The print never came: its temporary file goes with the program.
  await driver.encerrar();
  assert.deepEqual(fs.readdirSync(pasta).filter((n) => n.endsWith(".tmp")), []);
  console.log("ok - exportar_pdf sem conclusao responde o limite de tempo");
} catch (e) {
  falhou = true;
  console.log(`not ok - ${e.stack ?? e}\n${driver.saida}`);
} finally {
  await driver.encerrar();
  apagarPasta(pasta);
}
process.exit(falhou ? 1 : 0);
