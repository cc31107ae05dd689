// The real page in the real program, driven through WebKitWebDriver: files
// from the command line become tabs with their forms, a second start hands
// its file over, a broken file shows the failure dialog, the settings reach
// the host, "Abrir XML" goes through the open-files dialog (test seam), a
// file dragged in from another program opens, and closing from the page ends
// the program. Writes screenshots of the screen with an NF-e, an NFC-e and a
// CT-e. Usage:
//   node pagina.mjs DORVANE EXEMPLOS_DIR SCREENSHOT_DIR ARRASTAR
// Run under xvfb-run (a screen of at least 1280 × 800) and dbus-run-session.
import { spawnSync } from "node:child_process";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { copiasDosExemplos } from "./documentos.mjs";
import { ambienteIsolado, ate, esperar, executarCasos, iniciarDriver, rodarTeste } from "./webdriver.mjs";

const [dorvane, exemplos, saidaDasTelas, arrastar] = process.argv.slice(2);
const pasta = fs.mkdtempSync(path.join(os.tmpdir(), "dorvane-pagina-"));
const {
  nota: nfe,
  cupom: nfce,
  conhecimento: cte,
  servico: cteos,
} = copiasDosExemplos(exemplos, pasta, {
  nota: "nfe-exemplo.xml",
  cupom: "nfce-exemplo.xml",
  conhecimento: "cte-exemplo.xml",
  servico: "cteos-exemplo.xml",
});
const quebrado = path.join(pasta, "quebrado.xml");
fs.writeFileSync(quebrado, "<nfeProc><NFe>");
const status = path.join(pasta, "status");
const envoltorio = path.join(path.dirname(fileURLToPath(import.meta.url)), "envoltorio.sh");

const ambiente = ambienteIsolado(dorvane, pasta, {
  DORVANE_STATUS: status,
  DORVANE_TESTE_DIALOGOS: `abrir=${cteos}`,
});
const driver = await iniciarDriver(ambiente);

let pagina;
const rotulos = () =>
  pagina.executar("return [...document.querySelectorAll('.aba .aba-rotulo')].map(e => e.textContent);");
const clicar = (seletor) =>
  pagina.executar(
    "const e = document.querySelector(arguments[0]); if (e) e.click(); return e !== null;",
    [seletor],
  );
const aviso = () => pagina.executar("return document.querySelector('.aviso')?.textContent ?? null;");
const temFormulario = (classe) =>
  pagina.executar("return document.querySelector('.' + arguments[0]) !== null;", [classe]);
// A later start in the same session, as a file manager would do it.
const repassar = (arquivo) => {
  const r = spawnSync(dorvane, [arquivo], { env: ambiente, timeout: 20000 });
  assert.equal(r.status, 0, String(r.stderr));
};
// Each tab, by its label, shows its form.
async function conferirAbas(esperado) {
  await ate(
    async () => JSON.stringify(await rotulos()) === JSON.stringify(esperado.map(([r]) => r)),
    `as abas ${esperado.map(([r]) => r).join(", ")}`,
  );
  for (const [i, [rotulo, formulario]] of esperado.entries()) {
    await clicar(`.aba:nth-of-type(${i + 1})`);
    await ate(() => temFormulario(formulario), `o formulário .${formulario} da aba ${rotulo}`);
  }
}

const casos = [];
const caso = (nome, corpo) => casos.push({ nome, corpo });

caso("dois arquivos na linha de comando abrem duas abas com seus formularios", async () => {
  await conferirAbas([
    ["NF-e 1.234", "folha-a4"],
    ["NFC-e 77", "cupom"],
  ]);
});
caso("um segundo inicio entrega o arquivo e abre a terceira aba", async () => {
  repassar(cte);
  await conferirAbas([
    ["NF-e 1.234", "folha-a4"],
    ["NFC-e 77", "cupom"],
    ["CT-e 456", "dacte"],
  ]);
});
caso("as telas das tres notas", async () => {
  fs.mkdirSync(saidaDasTelas, { recursive: true });
  for (const [i, nome] of ["nfe", "nfce", "cte"].entries()) {
    await clicar(`.aba:nth-of-type(${i + 1})`);
    await esperar(500);
    const png = await driver.pedir("GET", `/session/${pagina.id}/screenshot`);
    const arquivo = path.join(saidaDasTelas, `tela-${nome}.png`);
    fs.writeFileSync(arquivo, Buffer.from(png, "base64"));
    assert.equal(fs.readFileSync(arquivo).subarray(1, 4).toString(), "PNG");
    console.log(`# tela: ${arquivo}`);
  }
});
caso("um arquivo quebrado mostra o dialogo de falha e nao vira aba", async () => {
  repassar(quebrado);
  const titulo = await ate(
    () => pagina.executar("return document.querySelector('.falha .falha-titulo')?.textContent;"),
    "o diálogo de falha",
  );
  assert.equal(titulo, "Não foi possível abrir o arquivo");
  assert.equal(
    await pagina.executar("return document.querySelector('.falha .falha-nome').textContent;"),
    "quebrado.xml",
  );
  await clicar(".falha .falha-ok");
  await ate(async () => !(await temFormulario("falha")), "o diálogo fechar");
  assert.equal((await rotulos()).length, 3);
});
caso("a soltura entregue pela plataforma sem XML da o aviso", async () => {
  // The event exactly as the platform delivers a drop.
  await pagina.executar(
    "window.dispatchEvent(new CustomEvent('dorvane-soltar'," +
      " {detail: {tipo: 'drop', caminhos: ['/tmp/planilha.ods']}}));",
  );
  assert.equal(await ate(aviso, "o aviso"), "Arraste um ou mais arquivos .xml.");
});
caso("as configuracoes chegam ao host e dao seus avisos", async () => {
  const sessao = path.join(pasta, "dados", "br.com.tavorin.dorvane", "sessao.json");
  await clicar("button[aria-label='Configurações']");
  // The second section: reopening the last files. It is enabled once the
  // host has answered the session.
  const caixa = ".config .config-secao:nth-of-type(2) input";
  await ate(
    () => pagina.executar("const e = document.querySelector(arguments[0]); return e && !e.disabled;", [caixa]),
    "a opção habilitada",
  );
  for (const [ligado, texto] of [
    [true, "Os arquivos da última vez serão reabertos automaticamente."],
    [false, "O aplicativo passa a abrir limpo."],
  ]) {
    await clicar(caixa);
    await ate(async () => (await aviso()) === texto, `o aviso “${texto}”`);
    assert.equal(JSON.parse(fs.readFileSync(sessao, "utf8")).autoRestaurar, ligado);
  }
  await pagina.executar(
    "document.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', bubbles: true}));",
  );
  await ate(async () => !(await temFormulario("config")), "o diálogo fechar");
});
caso("Abrir XML abre o arquivo escolhido no dialogo", async () => {
  await clicar("button[aria-label='Abrir XML']");
  await ate(async () => (await rotulos()).includes("CT-e OS 89"), "a aba do CT-e OS");
  await ate(() => driver.saida.includes("[dialogo] abrir: "), "a linha do diálogo de abrir");
});

caso("um arquivo arrastado de outro programa abre uma aba, sem sair da pagina", async () => {
  await clicar(".aba-x[aria-label='Fechar servico.xml']");
  await ate(async () => (await rotulos()).length === 3, "a aba do CT-e OS fechar");
  // Dropped on the document area of the window (at the screen's corner).
  const r = spawnSync(arrastar, [cteos, "500", "400"], { env: ambiente, timeout: 30000 });
  assert.equal(r.status, 0, String(r.stderr));
  await ate(async () => (await rotulos()).includes("CT-e OS 89"), "a aba do arquivo arrastado");
  assert.equal(await pagina.executar("return location.href;"), "dorvane://app/index.html");
});

async function principal() {
  let falhas = 0;
  pagina = await driver.abrirSessao(envoltorio, ["--automation", nfe, nfce]);
  falhas += await executarCasos(casos);
  try {
    // The page's close request: the window goes (the driver loses the page
    // with it) and the program ends with 0.
    await pagina.executar(
      "window.webkit.messageHandlers.dorvane.postMessage(" +
        "{servico: 'fechar', argumentos: {}, ficha: window.dorvaneFicha()});",
    );
    await ate(() => fs.existsSync(status), "o fim do programa");
    assert.equal(fs.readFileSync(status, "utf8").trim(), "0");
    console.log("ok   fechar pela pagina termina o programa com 0");
  } catch (e) {
    falhas++;
    console.log(`FAIL fechar pela pagina\n${e.stack}`);
  }
  if (falhas > 0) console.log(driver.saida);
  return falhas;
}

await rodarTeste(principal, driver, pasta);
