// Times the real program: start-up to the window on screen and to
// app_pronto, one PDF export and the command round trip from the page, and a
// hidden --pdf run. Prints figures (min / median / max over the runs) next to
// their targets; it never fails on a time. Usage:
//   node host_bench.mjs DORVANE EXEMPLOS_DIR [RUNS]
// Run under xvfb-run and dbus-run-session (host_bench.sh does both).
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { ambienteIsolado, esperar, iniciarDriver } from "../tests/e2e/webdriver.mjs";

const [dorvane, exemplos, vezesTexto = "5"] = process.argv.slice(2);
const vezes = Number(vezesTexto);
if (!dorvane || !exemplos || !(vezes >= 1)) {
  console.error("uso: node host_bench.mjs DORVANE EXEMPLOS_DIR [RUNS]");
  process.exit(2);
}
const CHAMADAS = 200;

const pasta = fs.mkdtempSync(path.join(os.tmpdir(), "dorvane-bench-"));
const nota = path.join(pasta, "nota.xml");
fs.copyFileSync(path.join(exemplos, "nfe-exemplo.xml"), nota);
// The sample NF-e's DANFE is one A4 sheet.
const umaPagina = nota;
const inicio = path.join(pasta, "inicio");

const ambiente = ambienteIsolado(dorvane, pasta, {
  DORVANE_INICIO: inicio,
  DORVANE_TESTE_DIALOGOS: "",
});

const agora = () => performance.now();
// "[t+  123ms] texto" lines of standard error.
const RE_TRACO = /^\[t\+\s*(\d+)ms\] (.*)$/gm;
function tracos(texto) {
  return [...texto.matchAll(RE_TRACO)].map((m) => ({ ms: Number(m[1]), texto: m[2] }));
}
// The reveal's trace line, with what revealed the window in `via`.
function revelacao(texto) {
  const t = tracos(texto).find((x) => x.texto.startsWith("revelar (via "));
  return t && { ms: t.ms, via: t.texto.slice("revelar (via ".length, -1) };
}

// Starts the program and gathers its standard error; resolves with the
// process and a way to wait for a line or for its exit.
function iniciar(args) {
  const t0 = agora();
  const p = spawn(dorvane, args, { cwd: pasta, env: ambiente, stdio: ["ignore", "ignore", "pipe"] });
  const r = { t0, erro: "", quando: [], fim: null };
  const ouvintes = [];
  p.stderr.on("data", (d) => {
    const t = agora();
    r.erro += d;
    for (const o of [...ouvintes]) o(t);
  });
  r.ate = (condicao, ms = 20000) =>
    new Promise((ok, falha) => {
      if (condicao(r.erro)) return ok(agora());
      const limite = setTimeout(() => falha(new Error(`tempo esgotado; saída:\n${r.erro}`)), ms);
      const o = (t) => {
        if (!condicao(r.erro)) return;
        clearTimeout(limite);
        ouvintes.splice(ouvintes.indexOf(o), 1);
        ok(t);
      };
      ouvintes.push(o);
    });
  r.saida = new Promise((ok) => p.on("exit", (status, sinal) => ok({ t: agora(), status, sinal })));
  r.processo = p;
  return r;
}

// 1. An interactive start with a file, as from the file manager: the window
// comes up, then the process is ended.
async function revelacaoInterativa() {
  const r = iniciar([nota]);
  const t = await r.ate((e) => revelacao(e) !== undefined);
  const linha = revelacao(r.erro);
  r.processo.kill("SIGTERM");
  await r.saida;
  // The web processes leave with the connection; give the session bus time
  // to release the single-instance name.
  await esperar(300);
  return { parede: t - r.t0, traco: linha.ms, via: linha.via };
}

// 5. Hidden export of the five-page sample, process start to exit.
async function pdfOculto() {
  const pdf = path.join(pasta, "nota.pdf");
  fs.rmSync(pdf, { force: true });
  const r = iniciar(["--pdf", nota]);
  const fim = await r.saida;
  if (fim.status !== 0 || !fs.existsSync(pdf))
    throw new Error(`--pdf terminou com ${fim.status ?? fim.sinal}:\n${r.erro}`);
  return { total: fim.t - r.t0, paginas: paginas(pdf) };
}

function paginas(pdf) {
  const info = spawnSync("pdfinfo", [pdf], { encoding: "utf8" }).stdout ?? "";
  return Number(/^Pages:\s+(\d+)/m.exec(info)?.[1] ?? NaN);
}

// 2–4. A session through WebKitWebDriver: the page's own timing of start-up,
// then an export and the round trips timed in the page.
// `pronta`: the page has drawn the file's form.
const SCRIPT_INICIO =
  "const n = performance.getEntriesByType('navigation')[0];" +
  "const pronta = document.querySelector('.folha-a4') !== null;" +
  "return {origem: performance.timeOrigin, dcl: n?.domContentLoadedEventEnd ?? 0, pronta};";
const SCRIPT_EXPORTAR =
  "const [caminho, fim] = arguments; const t = performance.now();" +
  "window.webkit.messageHandlers.dorvane.postMessage({comando: 'exportar_pdf', argumentos: {caminho}}).then(" +
  "() => fim({ms: performance.now() - t}), e => fim({erro: String(e.message ?? e)}));";
const SCRIPT_IDA_E_VOLTA =
  "const [n, fim] = arguments; (async () => {" +
  "  const t = performance.now();" +
  "  for (let i = 0; i < n; i++)" +
  "    await window.webkit.messageHandlers.dorvane.postMessage({comando: 'print_auto', argumentos: {}});" +
  "  return performance.now() - t;" +
  "})().then(ms => fim({ms}), e => fim({erro: String(e.message ?? e)}));";

async function sessao(driver, i) {
  fs.rmSync(inicio, { force: true });
  const antes = driver.saida.length;
  // The process start is taken by the shell that then becomes the program,
  // on the same wall clock as the page's performance.timeOrigin.
  const pagina = await driver.abrirSessao("/bin/bash", [
    "-c",
    'printf %s "$EPOCHREALTIME" > "$DORVANE_INICIO"; exec "$DORVANE" "$@"',
    "dorvane",
    "--automation",
    umaPagina,
  ]);
  try {
    // The page sends app_pronto on the task after its script has run, that
    // is right after DOMContentLoaded.
    let pronto;
    for (let k = 0; k < 200; k++) {
      pronto = await pagina.executar(SCRIPT_INICIO);
      if (pronto?.pronta && pronto.dcl > 0) break;
      await esperar(20);
    }
    if (!pronto?.pronta) throw new Error(`a página não terminou de iniciar: ${JSON.stringify(pronto)}`);
    const inicioMs = Number(fs.readFileSync(inicio, "utf8").replace(",", ".")) * 1000;
    const appPronto = pronto.origem + pronto.dcl - inicioMs;

    const pdf1 = path.join(pasta, `pagina-${i}-a.pdf`);
    const pdf2 = path.join(pasta, `pagina-${i}-b.pdf`);
    const e1 = await pagina.executarAssincrono(SCRIPT_EXPORTAR, [pdf1]);
    const e2 = await pagina.executarAssincrono(SCRIPT_EXPORTAR, [pdf2]);
    for (const e of [e1, e2])
      if (e?.ms === undefined) throw new Error(`exportar_pdf: ${JSON.stringify(e)}`);
    const ida = await pagina.executarAssincrono(SCRIPT_IDA_E_VOLTA, [CHAMADAS]);
    if (ida?.ms === undefined) throw new Error(`print_auto: ${JSON.stringify(ida)}`);

    const proprio = driver.saida.slice(antes);
    const revelada = revelacao(proprio);
    return {
      appPronto,
      appProntoTraco: revelada?.via === "app_pronto" ? revelada.ms : undefined,
      revelacao: revelada,
      exportar1: e1.ms,
      exportar2: e2.ms,
      paginas: paginas(pdf1),
      idaEVolta: (ida.ms * 1000) / CHAMADAS,
    };
  } finally {
    await pagina.fechar();
  }
}

// ---- Figures ----

function resumo(valores) {
  const v = valores.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  if (v.length === 0) return null;
  const m = Math.floor(v.length / 2);
  const mediana = v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
  return { min: v[0], mediana, max: v[v.length - 1], n: v.length };
}

function linha(nome, valores, unidade, casas, meta) {
  const r = resumo(valores);
  const f = (x) => x.toFixed(casas).padStart(7);
  let texto = `  ${nome.padEnd(58)}`;
  if (!r) return console.log(texto + "      —");
  texto += `${f(r.min)} /${f(r.mediana)} /${f(r.max)} ${unidade}`;
  if (r.n !== vezes) texto += `  (${r.n} of ${vezes} runs)`;
  if (meta !== undefined)
    texto += `   target ≤ ${meta} ${unidade}: median ${r.mediana <= meta ? "within" : "OVER"}`;
  console.log(texto);
}

function contagem(textos) {
  const c = {};
  for (const t of textos) c[t] = (c[t] ?? 0) + 1;
  return Object.entries(c)
    .map(([t, n]) => `${t} ×${n}`)
    .join(", ");
}

async function principal() {
  console.log(`dorvane host benchmark: ${dorvane}`);
  console.log(`${vezes} runs after one warm-up run each; min / median / max\n`);

  await revelacaoInterativa(); // warm-up: portals on the bus, caches
  const interativas = [];
  for (let i = 0; i < vezes; i++) interativas.push(await revelacaoInterativa());

  const driver = await iniciarDriver(ambiente);
  const sessoes = [];
  try {
    await sessao(driver, "aquecimento");
    for (let i = 0; i < vezes; i++) sessoes.push(await sessao(driver, i));
  } finally {
    await driver.encerrar();
  }

  await pdfOculto();
  const ocultos = [];
  for (let i = 0; i < vezes; i++) ocultos.push(await pdfOculto());

  console.log("1. Window revealed (interactive start with the NF-e sample)");
  linha("trace: run() start → revelar", interativas.map((x) => x.traco), "ms", 0, 1000);
  linha("wall: process start → revelar line read", interativas.map((x) => x.parede), "ms", 0, 1000);
  console.log(`  ${"revealed via".padEnd(58)}${contagem(interativas.map((x) => x.via))}`);
  console.log("   under WebDriver (--automation):");
  linha(
    "trace: run() start → revelar",
    sessoes.map((x) => x.revelacao?.ms),
    "ms",
    0,
    1000,
  );
  console.log(
    `  ${"revealed via".padEnd(58)}${contagem(sessoes.map((x) => x.revelacao?.via ?? "?"))}`,
  );

  console.log("2. app_pronto (under WebDriver)");
  linha("page: process start → DOMContentLoaded (wall)", sessoes.map((x) => x.appPronto), "ms", 0);
  linha(
    "trace: run() start → revelar (via app_pronto)",
    sessoes.map((x) => x.appProntoTraco),
    "ms",
    0,
  );

  const folhas = [...new Set(sessoes.map((x) => x.paginas))].join(", ");
  console.log(`3. exportar_pdf from the page, document of ${folhas} page(s)`);
  linha("first export in the process", sessoes.map((x) => x.exportar1), "ms", 0, 500);
  linha("second export", sessoes.map((x) => x.exportar2), "ms", 0, 500);

  console.log(`4. Command round trip from the page (print_auto, ${CHAMADAS} calls in a row)`);
  linha("mean per call", sessoes.map((x) => x.idaEVolta), "µs", 0);

  console.log(`5. Hidden --pdf of nfe-exemplo.xml (${ocultos[0].paginas} pages)`);
  linha("wall: process start → exit", ocultos.map((x) => x.total), "ms", 0);
}

try {
  await principal();
} finally {
  fs.rmSync(pasta, { recursive: true, force: true });
}
