// Times the folder export through the real screen and the hidden --pdf of
// one file. Prints figures next to their targets; it never fails on a time.
//   1. A folder of 100 NF-e of 1 to 300 items (evenly spread), exported by
//      clicking through "Exportar uma pasta…" (WebDriver, the folder chooser
//      answered by the dialog seam): documents per second from the click on
//      the dialog's main button to the result dialog, total time, pages and
//      bytes written, peak memory (VmHWM) of dorvane and of each WebKit
//      process under it.
//   2. `dorvane nota.xml --pdf` start to exit (best and median), and where
//      its time goes: the host's trace lines, the web processes appearing
//      under it, the PDF appearing in the folder, the font compaction's
//      rename, the exit; the same for a 300-item NF-e alone.
//   3. The folder of 1. by the hidden `--pdf`: start to exit, documents per
//      second, largest sum of resident memory.
// A last line "RESUMO {json}" carries the main figures for
// bench/comparar_lote.sh.
// Usage: node lote_bench.mjs DORVANE EXEMPLOS_DIR [RUNS]
// Run under xvfb-run and dbus-run-session (lote_bench.sh does both).
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { ambienteIsolado, esperar, iniciarDriver } from "../tests/e2e/webdriver.mjs";
import { nfeComItens } from "../tests/e2e/documentos.mjs";
import { descendentes, kib, mib, pidDe, rssSob } from "./processos.mjs";

const [dorvaneArg, exemplos, vezesTexto = "5"] = process.argv.slice(2);
const vezes = Number(vezesTexto);
if (!dorvaneArg || !exemplos || !(vezes >= 1)) {
  console.error("uso: node lote_bench.mjs DORVANE EXEMPLOS_DIR [RUNS]");
  process.exit(2);
}
const dorvane = fs.realpathSync(dorvaneArg);
const DOCUMENTOS = 100;
const MAX_ITENS = 300;

const raiz = fs.mkdtempSync(path.join(os.tmpdir(), "dorvane-lote-bench-"));
const ambiente = ambienteIsolado(dorvane, raiz);
const agora = () => performance.now();

// ---- 1. Folder export through the screen ----

async function loteNaTela() {
  const pasta = path.join(raiz, "lote");
  fs.mkdirSync(pasta);
  let itensTotal = 0;
  for (let i = 0; i < DOCUMENTOS; i++) {
    const itens = 1 + Math.round((i * (MAX_ITENS - 1)) / (DOCUMENTOS - 1));
    itensTotal += itens;
    fs.writeFileSync(path.join(pasta, `nfe-${String(i + 1).padStart(3, "0")}.xml`), nfeComItens(exemplos, itens));
  }

  const driver = await iniciarDriver(ambiente);
  try {
    const pagina = await driver.abrirComDialogos(`pasta=${pasta}`);
    const clicar = (usando, valor) => pagina.clicar(usando, valor);
    const ate = async (script, ms = 30000) => {
      const limite = Date.now() + ms;
      for (;;) {
        const r = await pagina.executar(script);
        if (r) return r;
        if (Date.now() > limite) throw new Error(`tempo esgotado: ${script}\n${driver.saida}`);
        await esperar(50);
      }
    };
    try {
      await ate("return document.querySelector('.toolbar') !== null;");
      await clicar("css selector", "button[aria-label='Mais opções de exportação']");
      await clicar("xpath", "//*[@role='menuitem'][normalize-space()='Exportar uma pasta…']");
      const rotulo = `Exportar ${DOCUMENTOS} PDFs`;
      await ate(
        `return document.querySelector('.lote-config-acoes .btn:not(.btn-sec)')?.textContent === ${JSON.stringify(rotulo)};`,
      );
      // The page takes the times itself: the click on the main button, and
      // the result dialog appearing.
      await pagina.executar(`
        window.__lote = {};
        document.querySelector('.lote-config-acoes .btn:not(.btn-sec)')
          .addEventListener('click', () => { window.__lote.inicio = performance.now(); }, {capture: true});
        new MutationObserver((_, o) => {
          if (document.querySelector("[aria-label='Resultado da exportação']")) {
            window.__lote.fim = performance.now(); o.disconnect();
          }
        }).observe(document.body, {childList: true, subtree: true});`);
      const pid = pidDe(dorvane);
      await clicar("css selector", ".lote-config-acoes .btn:not(.btn-sec)");
      // Resident memory sampled along the run, as a cross-check of VmHWM.
      let rssMax = 0;
      const amostrar = setInterval(() => {
        rssMax = Math.max(rssMax, rssSob(pid));
      }, 200);
      let tempos;
      try {
        tempos = await ate("return window.__lote.fim !== undefined && window.__lote;", 600000);
      } finally {
        clearInterval(amostrar);
      }
      const titulo = await pagina.executar(
        "return document.querySelector(\"[aria-label='Resultado da exportação'] .falha-titulo\").textContent;",
      );
      const memoria = [{ pid, nome: "dorvane" }, ...descendentes(pid)].map((p) => ({
        nome: p.nome,
        hwm: kib(p.pid, "VmHWM"),
      }));
      await clicar("css selector", "[aria-label='Resultado da exportação'] .falha-ok");

      // In job order; each PDF's last change is when its job ended, so the
      // gaps between them are the time of each job but the first.
      const pdfs = fs.readdirSync(pasta).filter((n) => n.endsWith(".pdf")).sort();
      let paginas = 0;
      let bytes = 0;
      const fins = [];
      for (const n of pdfs) {
        paginas += paginasDe(path.join(pasta, n));
        const st = fs.statSync(path.join(pasta, n));
        bytes += st.size;
        fins.push(st.mtimeMs);
      }
      const porJob = fins.slice(1).map((t, i) => t - fins[i]);
      return { ms: tempos.fim - tempos.inicio, titulo, pdfs: pdfs.length, paginas, bytes, itensTotal, memoria, rssMax, porJob };
    } finally {
      await pagina.fechar();
    }
  } finally {
    await driver.encerrar();
  }
}

function paginasDe(pdf) {
  const info = spawnSync("pdfinfo", [pdf], { encoding: "utf8" }).stdout ?? "";
  return Number(/^Pages:\s+(\d+)/m.exec(info)?.[1] ?? NaN);
}

// ---- 2. Hidden --pdf of one file ----

const RE_TRACO = /^\[t\+\s*(\d+)ms\] (.*)$/gm;

async function pdfOculto(pasta, xml) {
  const pdf = xml.replace(/\.xml$/, ".pdf");
  fs.rmSync(pdf, { force: true });
  const marcos = [];
  const marcar = (nome, t = agora()) => marcos.push({ nome, t });
  // Every change in the folder, by name: the print creates the PDF, the font
  // compaction writes a temporary file beside it and renames it over.
  const eventos = [];
  const vigia = fs.watch(pasta, (tipo, nome) => eventos.push({ t: agora(), tipo, nome }));
  const t0 = agora();
  const p = spawn(dorvane, [xml, "--pdf"], { cwd: pasta, env: ambiente, stdio: ["ignore", "ignore", "pipe"] });
  let erro = "";
  let primeiraLinha;
  p.stderr.on("data", (d) => {
    primeiraLinha ??= agora();
    erro += d;
  });
  // The web processes as they appear under the program.
  const vistos = new Map();
  let fim = null;
  p.on("exit", (status) => (fim = { t: agora(), status }));
  while (fim === null) {
    for (const f of descendentes(p.pid)) if (!vistos.has(f.pid)) vistos.set(f.pid, { nome: f.nome, t: agora() });
    await esperar(2);
  }
  vigia.close();
  if (fim.status !== 0 || !fs.existsSync(pdf)) throw new Error(`--pdf terminou com ${fim.status}:\n${erro}`);

  // Trace lines: ms from the first one, which arrived at `primeiraLinha`.
  for (const m of erro.matchAll(RE_TRACO)) marcar(`trace "${m[2]}"`, primeiraLinha + Number(m[1]));
  for (const { nome, t } of vistos.values()) marcar(`${nome} started`, t);
  const alvo = path.basename(pdf);
  const doAlvo = eventos.filter((e) => e.nome === alvo);
  const outros = eventos.filter((e) => e.nome !== alvo && e.nome?.includes(alvo.replace(/\.pdf$/, "")));
  if (doAlvo.length) marcar("PDF file created (print writing)", doAlvo[0].t);
  if (outros.length) marcar("temporary file beside it (compaction)", outros[0].t);
  if (doAlvo.length > 1) marcar("PDF final (last change)", doAlvo[doAlvo.length - 1].t);
  marcar("process exit", fim.t);
  marcos.sort((a, b) => a.t - b.t);
  return { total: fim.t - t0, marcos: marcos.map((m) => ({ nome: m.nome, ms: m.t - t0 })), paginas: paginasDe(pdf) };
}

// ---- 3. Hidden --pdf of the whole folder ----

// The same folder by the hidden export: start to exit, with the largest sum
// of the resident memory of the program and every process under it.
async function loteOculto(pasta) {
  for (const n of fs.readdirSync(pasta)) if (n.endsWith(".pdf")) fs.rmSync(path.join(pasta, n));
  const xmls = fs.readdirSync(pasta).filter((n) => n.endsWith(".xml")).sort().map((n) => path.join(pasta, n));
  const t0 = agora();
  const p = spawn(dorvane, [...xmls, "--pdf"], { cwd: pasta, env: ambiente, stdio: ["ignore", "ignore", "ignore"] });
  let fim = null;
  p.on("exit", (status) => (fim = { t: agora(), status }));
  let rssMax = 0;
  while (fim === null) {
    rssMax = Math.max(rssMax, rssSob(p.pid));
    await esperar(200);
  }
  const pdfs = fs.readdirSync(pasta).filter((n) => n.endsWith(".pdf")).length;
  if (fim.status !== 0 || pdfs !== xmls.length) throw new Error(`--pdf da pasta terminou com ${fim.status}, ${pdfs} PDFs`);
  return { ms: fim.t - t0, pdfs, rssMax };
}

// ---- Figures ----

function mediana(v) {
  const s = [...v].sort((a, b) => a - b);
  const m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

async function principal() {
  console.log(`dorvane folder export benchmark: ${dorvane}\n`);

  const lote = await loteNaTela();
  const porSegundo = (lote.pdfs * 1000) / lote.ms;
  console.log(`1. Folder export through the screen: ${DOCUMENTOS} NF-e of 1 to ${MAX_ITENS} items (${lote.itensTotal} items)`);
  console.log(`  result dialog                      "${lote.titulo}"; ${lote.pdfs} PDFs, ${lote.paginas} pages, ${mib(lote.bytes / 1024)}`);
  console.log(`  confirm → result dialog            ${(lote.ms / 1000).toFixed(2)} s`);
  console.log(
    `  documents per second               ${porSegundo.toFixed(2)}   target ≥ 5: ${porSegundo >= 5 ? "within" : "UNDER"}`,
  );
  console.log(`  pages per second                   ${((lote.paginas * 1000) / lote.ms).toFixed(2)}`);
  console.log(`  mean per document                  ${(lote.ms / lote.pdfs).toFixed(0)} ms`);
  const decimo = Math.floor(lote.porJob.length / 10);
  console.log(`  median job, smallest tenth         ${mediana(lote.porJob.slice(0, decimo)).toFixed(0)} ms (1 to ${1 + Math.round((decimo * (MAX_ITENS - 1)) / (DOCUMENTOS - 1))} items)`);
  console.log(`  median job, largest tenth          ${mediana(lote.porJob.slice(-decimo)).toFixed(0)} ms (about ${MAX_ITENS - Math.round((decimo * (MAX_ITENS - 1)) / (DOCUMENTOS - 1))} to ${MAX_ITENS} items)`);
  console.log("  peak memory (VmHWM) at the end:");
  for (const m of lote.memoria) console.log(`    ${m.nome.padEnd(32)} ${mib(m.hwm)}`);
  const soma = lote.memoria.reduce((s, m) => s + (m.hwm || 0), 0);
  console.log(`    ${"sum of the peaks".padEnd(32)} ${mib(soma)}`);
  console.log(`    ${"largest sampled sum of VmRSS".padEnd(32)} ${mib(lote.rssMax)}`);

  const pasta = path.join(raiz, "oculto");
  fs.mkdirSync(pasta);
  const nota = path.join(pasta, "nota.xml");
  fs.copyFileSync(path.join(exemplos, "nfe-exemplo.xml"), nota);
  await pdfOculto(pasta, nota); // warm-up
  const ocultos = [];
  for (let i = 0; i < vezes; i++) ocultos.push(await pdfOculto(pasta, nota));
  const totais = ocultos.map((o) => o.total);
  const melhor = Math.min(...totais);
  console.log(`\n2. Hidden "dorvane nota.xml --pdf" of nfe-exemplo.xml (${ocultos[0].paginas} pages), ${vezes} runs`);
  console.log(
    `  process start → exit               best ${melhor.toFixed(0)} ms, median ${mediana(totais).toFixed(0)} ms` +
      `   target < 1500 ms: median ${mediana(totais) < 1500 ? "within" : "OVER"}`,
  );
  const longa = path.join(pasta, "longa.xml");
  fs.writeFileSync(longa, nfeComItens(exemplos, MAX_ITENS));
  const longas = [];
  for (let i = 0; i < vezes; i++) longas.push((await pdfOculto(pasta, longa)).total);
  console.log(
    `  the ${MAX_ITENS}-item NF-e alone               best ${Math.min(...longas).toFixed(0)} ms, median ${mediana(longas).toFixed(0)} ms`,
  );
  // The run nearest the median, step by step.
  const tipica = ocultos.reduce((a, b) =>
    Math.abs(b.total - mediana(totais)) < Math.abs(a.total - mediana(totais)) ? b : a,
  );
  console.log("  where the time goes (the run nearest the median; ms from process start, step):");
  let antes = 0;
  for (const m of tipica.marcos) {
    console.log(`    ${m.ms.toFixed(0).padStart(6)}  +${(m.ms - antes).toFixed(0).padStart(5)}  ${m.nome}`);
    antes = m.ms;
  }

  const ocultoLote = await loteOculto(path.join(raiz, "lote"));
  const ocultoPorSegundo = (ocultoLote.pdfs * 1000) / ocultoLote.ms;
  console.log(`\n3. Hidden --pdf of the same ${DOCUMENTOS} files`);
  console.log(`  process start → exit               ${(ocultoLote.ms / 1000).toFixed(2)} s`);
  console.log(`  documents per second               ${ocultoPorSegundo.toFixed(2)}`);
  console.log(`    ${"largest sampled sum of VmRSS".padEnd(32)} ${mib(ocultoLote.rssMax)}`);
  console.log(
    `RESUMO ${JSON.stringify({
      telaPorSegundo: porSegundo,
      telaS: lote.ms / 1000,
      telaRssMiB: lote.rssMax / 1024,
      telaPicosMiB: soma / 1024,
      ocultoPorSegundo,
      ocultoS: ocultoLote.ms / 1000,
      ocultoRssMiB: ocultoLote.rssMax / 1024,
      umMs: mediana(totais),
      longaMs: mediana(longas),
    })}`,
  );
}

try {
  await principal();
} finally {
  fs.rmSync(raiz, { recursive: true, force: true });
}
