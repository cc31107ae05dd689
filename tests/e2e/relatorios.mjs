// Error reports from the real program to a loopback ingest of the test's own
// (an HTTP server on 127.0.0.1 that records every request; the reporting
// client posts envelopes: newline-separated JSON, a header, then item
// headers and payloads). The program gets the endpoint from
// DORVANE_RELATORIOS_DSN. Checks what arrives after each press, that nothing
// arrives before a press, without an endpoint, with a bad one, or from a
// hidden --pdf run, and that a crash of the previous run can be sent.
// Usage:
//   node relatorios.mjs DORVANE EXEMPLO.xml VERSAO
// Run under xvfb-run and dbus-run-session; exits non-zero on a failure.
import { spawnSync } from "node:child_process";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { ambienteIsolado, apagarPasta, ate, executarCasos, iniciarDriver } from "./webdriver.mjs";

const [dorvane, exemplo, versao] = process.argv.slice(2);
const pasta = fs.mkdtempSync(path.join(os.tmpdir(), "dorvane-relatorios-"));
const xml = path.join(pasta, "nota.xml");
fs.copyFileSync(exemplo, xml);
const status = path.join(pasta, "status");
const envoltorio = path.join(path.dirname(fileURLToPath(import.meta.url)), "envoltorio.sh");
const XML_NA_MENSAGEM = `<?xml version="1.0"?><nfeProc><NFe><infNFe Id="NFe35260912345678000199550010000012341000012345"/></NFe></nfeProc>`;

// ---- The loopback ingest ----
const pedidos = [];
const ingest = http.createServer((req, res) => {
  const partes = [];
  req.on("data", (p) => partes.push(p));
  req.on("end", () => {
    pedidos.push({ metodo: req.method, url: req.url, corpo: Buffer.concat(partes).toString("utf8") });
    res.writeHead(200, {
      "access-control-allow-origin": "*",
      "access-control-allow-headers": "*",
      "access-control-allow-methods": "POST, OPTIONS",
      "content-type": "application/json",
    });
    res.end("{}");
  });
});
await new Promise((ok) => ingest.listen(0, "127.0.0.1", ok));
const porta = ingest.address().port;
const DSN = `http://0123456789abcdef0123456789abcdef@127.0.0.1:${porta}/7`;

// The events of every envelope received so far.
function eventos() {
  const lista = [];
  for (const p of pedidos) {
    if (p.metodo !== "POST") continue;
    const linhas = p.corpo.split("\n").filter((l) => l !== "");
    for (let i = 1; i + 1 < linhas.length; i += 2) {
      if (JSON.parse(linhas[i]).type === "event") lista.push(JSON.parse(linhas[i + 1]));
    }
  }
  return lista;
}

// ---- The program under the driver ----
let driver = null;
let aberta = null; // the session last opened, closed before the next one
async function trocarDriver(extra) {
  if (aberta) await aberta.fechar().catch(() => {});
  aberta = null;
  if (driver) await driver.encerrar();
  driver = await iniciarDriver(ambienteIsolado(dorvane, pasta, { DORVANE_STATUS: status, ...extra }));
}

async function abrir(args = []) {
  if (aberta) await aberta.fechar().catch(() => {});
  fs.rmSync(status, { force: true });
  const pagina = await driver.abrirSessao(envoltorio, ["--automation", ...args]);
  aberta = pagina;
  await ate(() => pagina.executar("return document.querySelector('.toolbar') !== null;"), "a tela");
  return pagina;
}

// The page's close request; the program ends with 0.
async function fechar(pagina) {
  await pagina.executar(
    "window.webkit.messageHandlers.dorvane.postMessage({servico: 'fechar', argumentos: {}, ficha: window.dorvaneFicha()});",
  );
  await ate(() => fs.existsSync(status), "o fim do programa");
  assert.equal(fs.readFileSync(status, "utf8").trim(), "0");
  await pagina.fechar().catch(() => {});
}

// Clicks the enabled button whose text or accessible label is `texto`, once
// there is one (within `dentro`).
const clicarTexto = (pagina, texto, dentro = "body") =>
  ate(
    () =>
      pagina.executar(
        "const b = [...document.querySelector(arguments[1])?.querySelectorAll('button') ?? []].find(b =>" +
          " b.textContent.trim() === arguments[0] || b.getAttribute('aria-label') === arguments[0]);" +
          " const pronto = !!b && !b.disabled; if (pronto) b.click(); return pronto;",
        [texto, dentro],
      ),
    `o botão "${texto}"`,
  );
const textoDaFaixa = (pagina) =>
  pagina.executar("return document.querySelector('.relatorio-faixa .relatorio-texto')?.textContent ?? null;");
const esperarFaixa = (pagina, texto) =>
  ate(async () => (await textoDaFaixa(pagina)) === texto, `a faixa "${texto}"`);
// An error thrown by page script that nobody catches.
const lancar = (pagina, mensagem) =>
  pagina.executar("setTimeout(() => { throw new Error(arguments[0]); }); return true;", [mensagem]);
// The reporting client, a chunk of its own, keeps its state in this global
// once loaded and set up.
const clienteCarregado = (pagina) => pagina.executar("return window.__SENTRY__ !== undefined;");

const OFERTA = "Ocorreu um erro. Deseja enviar um relatório para o desenvolvedor?";
const ENVIADO = "Relatório enviado. Obrigado — isso ajuda a corrigir o problema.";
const INDISPONIVEL = "Ocorreu um erro. Se persistir, use “Reportar problema” em Sobre.";

function conferirComum(evento) {
  assert.equal(evento.release, `dorvane@${versao}`);
  assert.equal(evento.tags?.plataforma, "desktop");
  assert.equal(evento.tags?.versao, versao);
  assert.equal(typeof evento.contexts?.so?.name, "string");
  assert.notEqual(evento.contexts.so.name, "");
  for (const campo of ["request", "user", "server_name", "modules"]) assert.equal(evento[campo], undefined, campo);
}

const casos = [];
const caso = (nome, corpo) => casos.push({ nome, corpo });

caso("um erro com XML na mensagem chega como um evento, so depois do clique", async () => {
  await trocarDriver({ DORVANE_RELATORIOS_DSN: DSN });
  const pagina = await abrir([xml]);
  await lancar(pagina, `falhou ao ler ${XML_NA_MENSAGEM}`);
  await esperarFaixa(pagina, OFERTA);
  assert.equal(await clienteCarregado(pagina), false, "o cliente carregado antes do envio");
  await clicarTexto(pagina, "Ver o que será enviado");
  const diag = await pagina.executar("return document.querySelector('.relatorio-diag').textContent;");
  assert.ok(diag.includes("Erro:   Error: [conteúdo removido]"), diag);
  assert.ok(!diag.includes("<NFe"), diag);
  assert.deepEqual(pedidos, [], "nada enviado antes do clique");

  await clicarTexto(pagina, "Enviar relatório");
  await esperarFaixa(pagina, ENVIADO);
  await ate(() => eventos().length > 0, "o evento no servidor");
  assert.equal(await clienteCarregado(pagina), true);
  const [evento, ...outros] = eventos();
  assert.deepEqual(outros, []);
  conferirComum(evento);
  assert.equal(evento.exception.values.length, 1);
  assert.equal(evento.exception.values[0].value, "[conteúdo removido]");
  for (const p of pedidos) assert.ok(!p.corpo.includes("<NFe") && !p.corpo.includes("infNFe"), p.corpo);

  // A manual report of three characters: one more event, nothing else.
  await clicarTexto(pagina, "Fechar", ".relatorio-faixa");
  await clicarTexto(pagina, "Sobre");
  await clicarTexto(pagina, "Reportar problema");
  const campo = await driver.pedir("POST", `/session/${pagina.id}/element`, {
    using: "css selector",
    value: ".relatorio-textarea",
  });
  await driver.pedir("POST", `/session/${pagina.id}/element/${Object.values(campo)[0]}/value`, { text: " ab" });
  const enviar = () =>
    pagina.executar("return document.querySelector('.relatorio-enviar').disabled;").then((d) => !d);
  assert.equal(await enviar(), false, "dois caracteres não se enviam");
  await driver.pedir("POST", `/session/${pagina.id}/element/${Object.values(campo)[0]}/value`, { text: "c " });
  await clicarTexto(pagina, "Enviar", ".sobre");
  await ate(
    () => pagina.executar("return document.querySelector('.relatorio-enviado') !== null;"),
    "o relato enviado",
  );
  await ate(() => eventos().length > 1, "o relato no servidor");
  const [primeiro, relato, ...mais] = eventos();
  assert.equal(primeiro.event_id, evento.event_id);
  assert.deepEqual(mais, []);
  conferirComum(relato);
  assert.equal(relato.level, "info");
  assert.equal(relato.tags.tipo, "relato-manual");
  assert.equal(relato.message?.formatted ?? relato.message, "abc");
  await fechar(pagina);
});

caso("o fechamento inesperado da execucao anterior aparece na faixa e chega ao servidor", async () => {
  const antes = eventos().length;
  const pagina = await abrir();
  // The fault hook writes the report on a fatal signal.
  const pid = fs
    .readdirSync("/proc")
    .filter((p) => /^\d+$/.test(p))
    .find((p) => {
      try {
        return (
          fs.readFileSync(`/proc/${p}/comm`, "utf8").trim() === "dorvane" &&
          fs.readFileSync(`/proc/${p}/environ`, "utf8").split("\0").includes(`DORVANE_STATUS=${status}`)
        );
      } catch {
        return false;
      }
    });
  assert.ok(pid, "o processo do programa");
  process.kill(Number(pid), "SIGSEGV");
  await ate(() => fs.existsSync(status), "o fim do programa");
  await pagina.fechar().catch(() => {});
  assert.ok(fs.readdirSync(pasta, { recursive: true }).some((n) => n.endsWith("ultimo-crash.txt")));

  const depois = await abrir();
  await esperarFaixa(depois, OFERTA);
  await clicarTexto(depois, "Enviar relatório");
  await esperarFaixa(depois, ENVIADO);
  await ate(() => eventos().length > antes, "o evento do fechamento");
  const [evento, ...mais] = eventos().slice(antes);
  assert.deepEqual(mais, []);
  conferirComum(evento);
  assert.equal(evento.exception.values[0].type, "Fechamento inesperado (sessão anterior)");
  assert.match(evento.exception.values[0].value, /mensagem=sinal SIGSEGV/);
  await fechar(depois);
});

caso("um --pdf oculto nao envia nada", async () => {
  const antes = pedidos.length;
  const pdf = path.join(pasta, "nota.pdf");
  const r = spawnSync(dorvane, ["--pdf", xml], {
    env: ambienteIsolado(dorvane, pasta, { DORVANE_RELATORIOS_DSN: DSN }),
    timeout: 60000,
  });
  assert.equal(r.status, 0, String(r.stderr));
  assert.ok(fs.statSync(pdf).size > 0);
  assert.equal(pedidos.length, antes);
});

caso("sem endereco a faixa fica indisponivel e nada chega", async () => {
  const antes = pedidos.length;
  await trocarDriver({});
  const pagina = await abrir();
  await lancar(pagina, "quebrou");
  await esperarFaixa(pagina, INDISPONIVEL);
  await clicarTexto(pagina, "Fechar", ".relatorio-faixa");
  await clicarTexto(pagina, "Sobre");
  await clicarTexto(pagina, "Reportar problema");
  assert.equal(
    await pagina.executar("return document.querySelector('.relatorio-aviso')?.textContent;"),
    "O envio de relatórios não está disponível nesta versão.",
  );
  assert.equal(await clienteCarregado(pagina), false);
  await fechar(pagina);
  assert.equal(pedidos.length, antes);
});

caso("um endereco invalido deixa a faixa indisponivel e diz uma linha no erro padrao", async () => {
  const antes = pedidos.length;
  await trocarDriver({ DORVANE_RELATORIOS_DSN: `https://chave@127.0.0.1:${porta}/7` });
  const pagina = await abrir();
  await lancar(pagina, "quebrou");
  await esperarFaixa(pagina, INDISPONIVEL);
  await fechar(pagina);
  const linhas = driver.saida.split("\n").filter((l) => l.includes("DORVANE_RELATORIOS_DSN"));
  assert.deepEqual(linhas, [
    "dorvane: DORVANE_RELATORIOS_DSN inválido (esperado https://CHAVE@HOST[:PORTA]/ID); envio de relatórios indisponível",
  ]);
  assert.equal(pedidos.length, antes);
});

let falhas = 0;
try {
  falhas += await executarCasos(casos, () => {
    if (driver) console.log(driver.saida);
  });
} finally {
  if (driver) await driver.encerrar();
  ingest.close();
  apagarPasta(pasta);
}
process.exit(falhas === 0 ? 0 : 1);
