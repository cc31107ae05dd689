// A large folder through the folder export screen, as people convert a
// month of documents: memory stays flat, an interrupted run leaves only
// whole PDFs, and a second run does only the rest ("Pular" chosen at first).
//   1. N XML files (default 10,000): the samples' NF-e, NFC-e, CT-e and
//      CT-e OS, and NF-e of 3 and 40 items, in turn.
//   2. Export, cancelled once half of the PDFs are written. Summed resident
//      memory of the program and WebKit's processes is sampled each second
//      against the count of PDFs done.
//   3. Export again, with the dialog's first choice: only the rest is done.
// Prints figures; fails only when a PDF is missing, a temporary file is left
// or the second run redoes a PDF. Usage:
//   node pasta_grande.mjs DORVANE EXEMPLOS_DIR [N]
// Run under xvfb-run and dbus-run-session (pasta_grande.sh does both).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { ambienteIsolado, ate, esperar, iniciarDriver } from "../tests/e2e/webdriver.mjs";
import { nfeComItens } from "../tests/e2e/documentos.mjs";
import { descendentes, kib, mib, pidDe, rssSob } from "./processos.mjs";

const [dorvaneArg, exemplos, nTexto = "10000"] = process.argv.slice(2);
const N = Number(nTexto);
if (!dorvaneArg || !exemplos || !(N >= 10)) {
  console.error("uso: node pasta_grande.mjs DORVANE EXEMPLOS_DIR [N]");
  process.exit(2);
}
const dorvane = fs.realpathSync(dorvaneArg);
const raiz = fs.mkdtempSync(path.join(os.tmpdir(), "dorvane-pasta-grande-"));
const pasta = path.join(raiz, "mes");
fs.mkdirSync(pasta);

const modelos = [
  ...["nfe-exemplo.xml", "nfce-exemplo.xml", "cte-exemplo.xml", "cteos-exemplo.xml"].map((n) =>
    fs.readFileSync(path.join(exemplos, n), "utf8"),
  ),
  nfeComItens(exemplos, 3),
  nfeComItens(exemplos, 40),
];
for (let i = 0; i < N; i++)
  fs.writeFileSync(path.join(pasta, `doc-${String(i + 1).padStart(5, "0")}.xml`), modelos[i % modelos.length]);

// Resident memory by process: the program, the window's web process (the
// first one started), the print pool's web processes and the rest of WebKit's.
function rssPorProcesso(pid, principal) {
  const r = { programa: kib(pid, "VmRSS") || 0, janela: 0, piscina: 0, outros: 0 };
  for (const p of descendentes(pid)) {
    const k = kib(p.pid, "VmRSS") || 0;
    if (p.pid === principal) r.janela += k;
    else if (p.nome.startsWith("WebKitWebProces")) r.piscina += k;
    else r.outros += k;
  }
  return r;
}
const textoPorProcesso = (r) =>
  `program ${mib(r.programa)}, window's web process ${mib(r.janela)}, pool ${mib(r.piscina)}, others ${mib(r.outros)}`;

const pdfsFeitos = () => fs.readdirSync(pasta).filter((n) => n.endsWith(".pdf"));
const temporarios = () => fs.readdirSync(pasta).filter((n) => n.endsWith(".tmp"));

const driver = await iniciarDriver(ambienteIsolado(dorvane, raiz));
let falhou = false;
try {
  const pagina = await driver.abrirComDialogos(`pasta=${pasta}`);
  const clicar = (usando, valor) => pagina.clicar(usando, valor);
  const rotuloPrincipal = () =>
    pagina.executar("return document.querySelector('.lote-config-acoes .btn:not(.btn-sec)')?.textContent ?? null;");
  const resultado = () =>
    pagina.executar(
      "return document.querySelector(\"[aria-label='Resultado da exportação'] .falha-titulo\")?.textContent ?? null;",
    );

  // One export: until the result dialog, or until `cancelarCom` PDFs exist.
  async function exportar(nome, esperado, cancelarCom) {
    await clicar("css selector", "button[aria-label='Mais opções de exportação']");
    await clicar("xpath", "//*[@role='menuitem'][normalize-space()='Exportar uma pasta…']");
    const rotulo = await ate(async () => {
      const r = await rotuloPrincipal();
      return r && r !== "Conferindo…" && r;
    }, "o diálogo da pasta", 120000);
    const antes = pdfsFeitos().length;
    const pid = pidDe(dorvane);
    const principal = descendentes(pid)
      .filter((p) => p.nome.startsWith("WebKitWebProces"))
      .map((p) => p.pid)
      .sort((a, b) => a - b)[0];
    const amostras = [];
    const t0 = performance.now();
    await clicar("css selector", ".lote-config-acoes .btn:not(.btn-sec)");
    let cancelado = false;
    for (;;) {
      const feitos = pdfsFeitos().length - antes;
      amostras.push({
        s: (performance.now() - t0) / 1000,
        feitos,
        rss: rssSob(pid),
        cada: rssPorProcesso(pid, principal),
      });
      // A line every 500 PDFs, for runs watched or cut short.
      const a = amostras.at(-1);
      if (amostras.length > 1 && Math.floor(feitos / 500) > Math.floor(amostras.at(-2).feitos / 500))
        console.log(`  ${String(feitos).padStart(5)} done at ${a.s.toFixed(0)} s: ${mib(a.rss)}`);
      if (cancelarCom && !cancelado && feitos >= cancelarCom) {
        await clicar("css selector", ".lote-painel button");
        cancelado = true;
      }
      const titulo = await resultado();
      if (titulo) {
        const s = (performance.now() - t0) / 1000;
        const feitosFim = pdfsFeitos().length - antes;
        console.log(`\n${nome}: dialog "${rotulo}" (expected "${esperado}"), result "${titulo}"`);
        console.log(`  ${feitosFim} PDFs in ${s.toFixed(0)} s, ${(feitosFim / s).toFixed(2)} documents/s`);
        const perto = (n) => amostras.reduce((a, b) => (Math.abs(b.feitos - n) < Math.abs(a.feitos - n) ? b : a));
        // A single sample may fall on a peak of the page's garbage collector:
        // the lowest of each process within 10 % of the count (at least 50
        // documents) is what it keeps.
        const menor = (n) => {
          const folga = Math.max(50, n / 10);
          const vizinhas = amostras.filter((a) => Math.abs(a.feitos - n) <= folga).map((a) => a.cada);
          return Object.fromEntries(Object.keys(vizinhas[0]).map((k) => [k, Math.min(...vizinhas.map((c) => c[k]))]));
        };
        for (const n of [100, 1000, Math.round(feitosFim / 2), feitosFim])
          if (n <= feitosFim)
            console.log(
              `  resident memory near ${String(n).padStart(5)} done  ${mib(perto(n).rss)} (${textoPorProcesso(perto(n).cada)}); lowest ${textoPorProcesso(menor(n))}`,
            );
        console.log(`  largest sample                     ${mib(Math.max(...amostras.map((a) => a.rss)))}`);
        if (rotulo !== esperado) falhou = true;
        await clicar("css selector", "[aria-label='Resultado da exportação'] .falha-ok");
        return feitosFim;
      }
      await esperar(1000);
    }
  }

  await ate(() => pagina.executar("return document.querySelector('.toolbar') !== null;"), "a barra", 60000);
  const primeira = await exportar("1. export, cancelled at half", `Exportar ${N} PDFs`, Math.floor(N / 2));
  await ate(() => temporarios().length === 0, "nenhum temporário", 60000);
  const segunda = await exportar("2. export again", `Exportar ${N - primeira} PDFs`);
  await ate(() => temporarios().length === 0, "nenhum temporário", 60000);
  const total = pdfsFeitos().length;
  console.log(`\n${total} of ${N} PDFs; ${primeira} + ${segunda} written`);
  if (total !== N || primeira + segunda !== N) falhou = true;
  await pagina.fechar();
} finally {
  await driver.encerrar();
  fs.rmSync(raiz, { recursive: true, force: true });
}
process.exit(falhou ? 1 : 0);
