// The window around the documents, through the real program and WebKitWebDriver:
// its title follows the active document (read from the X server, as a window
// manager reads it), a choice of more files than the tab limit names the
// ones left out and turns the tab strip's "+" off, and "Exportar PDF" saves
// where the XML is, titles the PDF with the document and offers to open it
// (through the dialog seam, which writes what the desktop would have been
// given), and closing saves the window's size for the next start, whose open
// dialog begins in the folder the files came from. Usage:
//   node janela.mjs DORVANE EXEMPLOS_DIR
// Run under xvfb-run and dbus-run-session.
import { spawnSync } from "node:child_process";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { ambienteIsolado, ate, executarCasos, iniciarDriver, rodarTeste } from "./webdriver.mjs";

const [dorvane, exemplos] = process.argv.slice(2);
const pasta = fs.mkdtempSync(path.join(os.tmpdir(), "dorvane-janela-"));

// Six NF-e with keys of their own (the tab set takes a repeated key for the
// same document).
const base = fs.readFileSync(path.join(exemplos, "nfe-exemplo.xml"), "utf8");
const chave = /Id="NFe(\d{44})"/.exec(base)[1];
const arquivos = ["a", "b", "c", "d", "e", "f"].map((letra, i) => {
  const caminho = path.join(pasta, `${letra}.xml`);
  fs.writeFileSync(caminho, base.replaceAll(chave, chave.slice(0, 43) + String(i)));
  return caminho;
});
const pdf = path.join(pasta, "saida.pdf");

const ambiente = ambienteIsolado(dorvane, pasta, {
  DORVANE_TESTE_DIALOGOS: `abrir=${arquivos.join("|")};salvar=${pdf}`,
});
const driver = await iniciarDriver(ambiente);
let pagina;

const clicar = (seletor) =>
  pagina.executar("const e = document.querySelector(arguments[0]); if (e) e.click(); return e !== null;", [
    seletor,
  ]);
const rotulos = () =>
  pagina.executar("return [...document.querySelectorAll('.aba .aba-rotulo')].map(e => e.textContent);");
// The notice's own text (its lines are kept on screen by white-space: pre-line).
// A WebDriver error answers with an object: named, with what the program wrote.
const aviso = async () => {
  const r = await pagina.executar(
    "const a = document.querySelector('.aviso'); " +
      "return a && [...a.childNodes].filter(n => n.nodeType === 3).map(n => n.data).join('');",
  );
  if (r !== null && typeof r !== "string") throw new Error(`WebDriver: ${JSON.stringify(r)}\n${driver.saida}`);
  return r;
};

// xprop's quoted text: octal escapes for bytes outside ASCII, a backslash
// before quotes and backslashes; the bytes are UTF-8.
function textoDoXprop(citado) {
  const bytes = [];
  for (let i = 0; i < citado.length; i++) {
    if (citado[i] === "\\" && /^[0-7]{3}$/.test(citado.slice(i + 1, i + 4))) {
      bytes.push(Number.parseInt(citado.slice(i + 1, i + 4), 8));
      i += 3;
    } else {
      if (citado[i] === "\\") i++;
      bytes.push(...Buffer.from(citado[i], "utf8"));
    }
  }
  return Buffer.from(bytes).toString("utf8");
}

// The program's top-level window titles as the X server holds them
// (_NET_WM_NAME, UTF-8).
function titulosDasJanelas() {
  const arvore = spawnSync("xwininfo", ["-root", "-children"], { encoding: "utf8" }).stdout ?? "";
  const titulos = [];
  for (const [, id] of arvore.matchAll(/^\s+(0x[0-9a-f]+)/gm)) {
    const p = spawnSync("xprop", ["-id", id, "_NET_WM_NAME"], { encoding: "utf8" }).stdout ?? "";
    const m = /= "(.*)"$/m.exec(p);
    if (m) titulos.push(textoDoXprop(m[1]));
  }
  return titulos;
}
const tituloEsperado = (rotulo, nome) => `${rotulo} — ${nome} — Dorvane`;
const comTitulo = (titulo) =>
  ate(() => titulosDasJanelas().includes(titulo), `a janela com o título “${titulo}”`);

const casos = [];
const caso = (nome, corpo) => casos.push({ nome, corpo });

caso("seis arquivos escolhidos: cinco abrem e o aviso nomeia o que ficou de fora", async () => {
  await clicar("button[aria-label='Abrir XML']");
  await ate(async () => (await rotulos()).length === 5, "as cinco abas");
  assert.equal(
    await ate(aviso, "o aviso do limite"),
    "Só 5 de 6 arquivo(s) abriram — máximo de 5 abas. Feche alguma para abrir os outros.\n" +
      "Não abertos (limite de 5 abas): f.xml",
  );
  if (process.env.DORVANE_TELAS) {
    const png = await driver.pedir("GET", `/session/${pagina.id}/screenshot`);
    fs.writeFileSync(path.join(process.env.DORVANE_TELAS, "limite.png"), Buffer.from(png, "base64"));
  }
  const mais = await pagina.executar(
    "const b = document.querySelector('.aba-nova'); return [b.disabled, b.title];",
  );
  assert.deepEqual(mais, [true, "Limite de 5 abas abertas — feche uma para abrir outra"]);
});
caso("o titulo da janela nomeia o documento ativo e segue a troca de aba", async () => {
  const [rotulo] = await rotulos();
  assert.match(rotulo, /^NF-e \d/);
  await comTitulo(tituloEsperado(rotulo, "e.xml"));
  await clicar(".aba:nth-of-type(1)");
  await comTitulo(tituloEsperado(rotulo, "a.xml"));
});
caso("fechar uma aba religa o +", async () => {
  await clicar(".aba-x[aria-label='Fechar b.xml']");
  await ate(async () => (await rotulos()).length === 4, "a aba fechar");
  assert.deepEqual(
    await pagina.executar("const b = document.querySelector('.aba-nova'); return [b.disabled, b.title];"),
    [false, "Abrir outro XML"],
  );
});
caso("Exportar PDF salva na pasta do XML com o titulo do documento e oferece Abrir", async () => {
  const [rotulo] = await rotulos();
  const antes = driver.saida.length;
  await clicar("button[aria-label='Exportar PDF']");
  await ate(async () => (await aviso())?.startsWith("PDF salvo."), "o aviso do PDF salvo", 40000);
  assert.ok(driver.saida.slice(antes).includes(`[dialogo] salvar em: ${pasta}\n`), driver.saida.slice(antes));
  assert.equal(
    await pagina.executar("return document.querySelector('.aviso .aviso-detalhe')?.textContent;"),
    pdf,
  );
  const info = spawnSync("pdfinfo", [pdf], { encoding: "utf8" }).stdout;
  assert.match(info, new RegExp(`^Title:\\s+${rotulo}$`, "m"));
  if (process.env.DORVANE_TELAS) {
    const png = await driver.pedir("GET", `/session/${pagina.id}/screenshot`);
    fs.writeFileSync(path.join(process.env.DORVANE_TELAS, "pdf-salvo.png"), Buffer.from(png, "base64"));
  }
  await clicar(".aviso .aviso-acao");
  await ate(() => driver.saida.slice(antes).includes(`[dialogo] abrir caminho: ${pdf}\n`), "o pedido de abrir o PDF");
});

async function principal() {
  let falhas = 0;
  pagina = await driver.abrirSessao(dorvane, ["--automation"]);
  await ate(() => pagina.executar("return document.querySelector('.toolbar') !== null;"), "a barra");
  falhas += await executarCasos(casos);
  await pagina.fechar();
  // The window's size and position, saved as it went, for the next start.
  try {
    const arquivo = path.join(pasta, "dados", "br.com.tavorin.dorvane", "janela.json");
    await ate(() => fs.existsSync(arquivo), "o arquivo da janela");
    const g = JSON.parse(fs.readFileSync(arquivo, "utf8"));
    assert.ok(g.largura >= 720 && g.altura >= 560 && typeof g.maximizada === "boolean", JSON.stringify(g));
    console.log(`ok   fechar grava o tamanho da janela ${JSON.stringify(g)}`);
  } catch (e) {
    falhas++;
    console.log(`FAIL fechar grava o tamanho da janela\n${e.stack}`);
  }
  // The next start's open dialog begins in the folder the files came from.
  try {
    const antes = driver.saida.length;
    pagina = await driver.abrirSessao(dorvane, ["--automation"]);
    await ate(() => pagina.executar("return document.querySelector('.toolbar') !== null;"), "a barra");
    await clicar("button[aria-label='Abrir XML']");
    await ate(() => driver.saida.slice(antes).includes(`[dialogo] abrir em: ${pasta}\n`), "o diálogo na pasta de antes");
    await pagina.fechar();
    console.log("ok   a execução seguinte abre o diálogo na pasta de antes");
  } catch (e) {
    falhas++;
    console.log(`FAIL a execução seguinte abre o diálogo na pasta de antes\n${e.stack}`);
  }
  if (falhas > 0) console.log(driver.saida);
  return falhas;
}

await rodarTeste(principal, driver, pasta);
