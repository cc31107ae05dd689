// The window's keys through the real program, with key, mouse and wheel
// events sent by WebKitWebDriver's actions (as the window gets them from the
// keyboard) and the wheel turned with Ctrl and Shift+F10 pressed through XTest: the tab keys and the tab strip's arrows, the zoom keys, wheel
// and control (a PDF written at 300 % is the PDF written at 100 %), the find
// bar (count, marks, steps, Escape), the document's own right-click menu and
// its key copied to the clipboard, the same menu from the keyboard, and Ctrl+Q. Usage:
//   node teclado.mjs DORVANE EXEMPLOS_DIR SCREENSHOT_DIR RODA TECLAS
// Run under xvfb-run (a screen of at least 1280 × 800) and dbus-run-session.
import { spawnSync } from "node:child_process";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chaveAgrupada, copiasDosExemplos } from "./documentos.mjs";
import { ambienteIsolado, ate, executarCasos, iniciarDriver, rodarTeste } from "./webdriver.mjs";

const [dorvane, exemplos, saidaDasTelas, xtest] = process.argv.slice(2);
const pasta = fs.mkdtempSync(path.join(os.tmpdir(), "dorvane-teclado-"));
const {
  nota: nfe,
  cupom: nfce,
  conhecimento: cte,
} = copiasDosExemplos(exemplos, pasta, {
  nota: "nfe-exemplo.xml",
  cupom: "nfce-exemplo.xml",
  conhecimento: "cte-exemplo.xml",
});
const pdf = path.join(pasta, "salvo.pdf");
const status = path.join(pasta, "status");
const envoltorio = path.join(path.dirname(fileURLToPath(import.meta.url)), "envoltorio.sh");

const driver = await iniciarDriver(
  ambienteIsolado(dorvane, pasta, { DORVANE_STATUS: status, DORVANE_TESTE_DIALOGOS: `salvar=${pdf}` }),
);
let pagina;

// WebDriver's key names.
const T = {
  control: "\uE009",
  shift: "\uE008",
  alt: "\uE00A",
  tab: "\uE004",
  pageUp: "\uE00E",
  pageDown: "\uE00F",
  end: "\uE010",
  home: "\uE011",
  esquerda: "\uE012",
  direita: "\uE014",
  enter: "\uE007",
  escape: "\uE00C",
  f3: "\uE033",
};
const acoes = (fontes) => pagina && driver.pedir("POST", `/session/${pagina.id}/actions`, { actions: fontes });
// One key with modifiers held, or a run of characters typed.
async function teclar(...teclas) {
  const sequencia = [
    ...teclas.map((value) => ({ type: "keyDown", value })),
    ...[...teclas].reverse().map((value) => ({ type: "keyUp", value })),
  ];
  const r = await acoes([{ type: "key", id: "teclado", actions: sequencia }]);
  if (r !== null) throw new Error(`ações recusadas: ${JSON.stringify(r)}`);
}
async function digitar(texto) {
  for (const c of texto) await teclar(c);
}

const executar = (script, args) => pagina.executar(script, args);
const rotuloAtivo = () => executar("return document.querySelector('.aba-ativa .aba-rotulo')?.textContent ?? null;");
const focoNaAba = () => executar("return document.activeElement?.getAttribute('data-aba') !== null && document.activeElement?.classList.contains('aba-ativa');");
const zoom = () => executar("return document.querySelector('.conteudo').style.getPropertyValue('--doc-zoom');");
const escolhido = () => executar("const s = document.querySelector('.zoom-escolha'); return s ? s.selectedOptions[0].textContent : null;");
// The zoomed sheet's height, as the area scrolls it (without its padding).
const alturaDaFolha = () =>
  executar(
    "const a = document.querySelector('.conteudo'); const e = getComputedStyle(a);" +
      " return a.scrollHeight - parseFloat(e.paddingTop) - parseFloat(e.paddingBottom);",
  );
const contagem = () => executar("return document.querySelector('.busca-contagem')?.textContent ?? null;");
const marcas = () => executar("return [...document.querySelectorAll('.conteudo mark.achado')].map(m => m.textContent);");
const atual = () => executar("return document.querySelector('.conteudo mark.achado-atual')?.textContent ?? null;");
const foto = async (nome) => {
  fs.mkdirSync(saidaDasTelas, { recursive: true });
  const png = await driver.pedir("GET", `/session/${pagina.id}/screenshot`);
  const arquivo = path.join(saidaDasTelas, `${nome}.png`);
  fs.writeFileSync(arquivo, Buffer.from(png, "base64"));
  console.log(`# tela: ${arquivo}`);
};
async function aoRotulo(rotulo) {
  try {
    await ate(async () => (await rotuloAtivo()) === rotulo, `a aba ativa ${rotulo}`, 5000);
  } catch (e) {
    e.message += ` (ativa: ${await rotuloAtivo()})`;
    throw e;
  }
}
// A real click (a user's gesture, which the clipboard asks for) in the middle
// of an element.
async function clicarComMouse(seletor, botao = 0) {
  const r = await executar(
    "const e = document.querySelector(arguments[0]).getBoundingClientRect();" +
      " return [Math.round(e.x + e.width / 2), Math.round(e.y + e.height / 2)];",
    [seletor],
  );
  const resposta = await acoes([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", x: r[0], y: r[1], origin: "viewport" },
        { type: "pointerDown", button: botao },
        { type: "pointerUp", button: botao },
      ],
    },
  ]);
  assert.equal(resposta, null, `o clique recusado: ${JSON.stringify(resposta)}`);
}
async function clicarEm(seletor) {
  const ok = await executar("const e = document.querySelector(arguments[0]); if (e) e.click(); return e !== null;", [
    seletor,
  ]);
  assert.ok(ok, `sem ${seletor}`);
}

const casos = [];
const caso = (nome, corpo) => casos.push({ nome, corpo });

caso("Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn, Ctrl+PgUp e Alt+N trocam de aba", async () => {
  await ate(async () => (await executar("return document.querySelectorAll('.aba').length;")) === 3, "três abas");
  await clicarEm(".aba:nth-of-type(1)");
  await aoRotulo("NF-e 1.234");
  const passos = [
    [[T.control, T.tab], "NFC-e 77"],
    [[T.control, T.tab], "CT-e 456"],
    [[T.control, T.tab], "NF-e 1.234"],
    [[T.control, T.shift, T.tab], "CT-e 456"],
    [[T.control, T.pageUp], "NFC-e 77"],
    [[T.control, T.pageDown], "CT-e 456"],
    [[T.alt, "1"], "NF-e 1.234"],
    [[T.alt, "2"], "NFC-e 77"],
  ];
  for (const [teclas, rotulo] of passos) {
    await teclar(...teclas);
    await aoRotulo(rotulo);
  }
});

caso("as setas, Home e End andam pela faixa de abas com o foco", async () => {
  await executar("document.querySelector('.aba-ativa').focus();");
  for (const [tecla, rotulo] of [
    [T.direita, "CT-e 456"],
    [T.direita, "NF-e 1.234"],
    [T.esquerda, "CT-e 456"],
    [T.home, "NF-e 1.234"],
    [T.end, "CT-e 456"],
  ]) {
    await teclar(tecla);
    await aoRotulo(rotulo);
    assert.ok(await focoNaAba(), `o foco na aba ${rotulo}`);
  }
  // Tab leaves the strip from the active tab: the inactive ones are not stops.
  assert.deepEqual(
    await executar("return [...document.querySelectorAll('.aba')].map(a => a.tabIndex);"),
    [-1, -1, 0],
  );
});

caso("o zoom pelas teclas, pela roda com Ctrl e pelo controle; o PDF não muda", async () => {
  await teclar(T.alt, "1");
  await aoRotulo("NF-e 1.234");
  await executar("document.querySelector('.conteudo').focus();");
  await ate(async () => (await zoom()) === "1.000", "a nota em tamanho real");
  const base = await alturaDaFolha();
  await teclar(T.control, "=");
  await ate(async () => (await zoom()) === "1.100", "Ctrl+= a 110 %");
  await teclar(T.control, "=");
  await ate(async () => (await zoom()) === "1.250", "Ctrl+= a 125 %");
  assert.equal(await escolhido(), "125 %");
  const maior = await alturaDaFolha();
  assert.ok(Math.abs(maior / base - 1.25) < 0.02, `a folha 25 % maior: ${base} → ${maior}`);
  await teclar(T.control, "-");
  await ate(async () => (await zoom()) === "1.100", "Ctrl+- a 110 %");
  await teclar(T.control, "0");
  await ate(async () => (await zoom()) === "1.000", "Ctrl+0 a 100 %");

  // The wheel with Ctrl held, over the sheet: the window fills the screen, so
  // the screen's point is the page's.
  const r = spawnSync(xtest, ["600", "500", "Control_L", "cima"], { timeout: 20000 });
  assert.equal(r.status, 0, String(r.stderr));
  await ate(async () => (await zoom()) === "1.100", "Ctrl+roda a 110 %");

  // The control: fit to page, then 300 %.
  await executar(
    "const s = document.querySelector('.zoom-escolha'); s.value = 'pagina'; s.dispatchEvent(new Event('change', {bubbles: true}));",
  );
  await ate(async () => (await escolhido())?.startsWith("Página inteira ("), "página inteira");
  assert.ok(Number(await zoom()) < 1, "a página inteira encolhe a nota");
  await executar(
    "const s = document.querySelector('.zoom-escolha'); s.value = '3'; s.dispatchEvent(new Event('change', {bubbles: true}));",
  );
  await ate(async () => (await zoom()) === "3.000", "300 %");
  await foto("teclado-zoom-300");

  // The PDF at 300 % is the PDF at 100 %.
  const texto = (arquivo) => spawnSync("pdftotext", ["-layout", arquivo, "-"], { encoding: "utf8" }).stdout;
  const paginas = (arquivo) =>
    /Pages:\s+(\d+)/.exec(spawnSync("pdfinfo", [arquivo], { encoding: "utf8" }).stdout)?.[1];
  const salvar = async () => {
    fs.rmSync(pdf, { force: true });
    await teclar(T.control, "s");
    await ate(() => fs.existsSync(pdf) && paginas(pdf) !== undefined, "o PDF salvo por Ctrl+S");
    await ate(async () => (await executar("return document.querySelector('.aviso')?.textContent ?? '';")).includes("PDF salvo"), "o aviso do PDF");
    return { texto: texto(pdf), paginas: paginas(pdf) };
  };
  const aos300 = await salvar();
  await teclar(T.control, "0");
  await ate(async () => (await zoom()) === "1.000", "de volta a 100 %");
  const aos100 = await salvar();
  assert.equal(aos300.paginas, "1");
  assert.equal(aos300.paginas, aos100.paginas);
  assert.equal(aos300.texto, aos100.texto);
  assert.ok(aos100.texto.includes("DANFE"));
});

caso("o ajuste à largura aumenta o cupom numa janela larga", async () => {
  await teclar(T.alt, "2");
  await aoRotulo("NFC-e 77");
  await executar(
    "const s = document.querySelector('.zoom-escolha'); s.value = 'largura'; s.dispatchEvent(new Event('change', {bubbles: true}));",
  );
  await ate(async () => Number(await zoom()) > 2, "o cupom mais de duas vezes maior");
  await foto("teclado-cupom-largura");
  await executar(
    "const s = document.querySelector('.zoom-escolha'); s.value = '1'; s.dispatchEvent(new Event('change', {bubbles: true}));",
  );
});

caso("Ctrl+F acha sem acentos, conta, anda com Enter, Shift+Enter e F3, e Escape fecha", async () => {
  await teclar(T.alt, "1");
  await aoRotulo("NF-e 1.234");
  await teclar(T.control, "f");
  await ate(() => executar("return document.activeElement?.classList.contains('busca-campo');"), "o campo de busca");
  await digitar("sao paulo");
  const achados = await ate(async () => {
    const m = await marcas();
    return m.length > 0 ? m : null;
  }, "as marcas");
  assert.ok(achados.every((m) => /^s[aã]o paulo$/i.test(m)), JSON.stringify(achados));
  assert.ok(achados.some((m) => m.includes("ã")), "“São” achado por “sao”");
  const m = achados.length;
  assert.equal(await contagem(), `1 de ${m}`);
  // The current match is drawn in its own colour.
  assert.equal(
    await executar("return getComputedStyle(document.querySelector('mark.achado-atual')).backgroundColor;"),
    "rgb(245, 158, 11)",
  );
  await teclar(T.enter);
  await ate(async () => (await contagem()) === `${Math.min(2, m)} de ${m}`, "Enter anda");
  await teclar(T.shift, T.enter);
  await ate(async () => (await contagem()) === `1 de ${m}`, "Shift+Enter volta");
  await teclar(T.f3);
  await ate(async () => (await contagem()) === `${Math.min(2, m)} de ${m}`, "F3 anda");
  await foto("teclado-busca");
  assert.ok((await atual()) !== null);
  await teclar(T.escape);
  await ate(async () => (await contagem()) === null, "a barra fechar");
  assert.deepEqual(await marcas(), []);
});

caso("o botão direito no documento dá Copiar e Copiar chave de acesso, que copia 44 caracteres", async () => {
  await clicarComMouse(".conteudo .folha-a4", 2);
  const itens = await ate(async () => {
    const i = await executar("return [...document.querySelectorAll('.menu-contexto [role=menuitem]')].map(e => e.textContent);");
    return i.length > 0 ? i : null;
  }, "o menu do documento");
  assert.deepEqual(itens, ["Copiar", "Copiar chave de acesso"]);
  await foto("teclado-menu");
  await clicarComMouse(".menu-contexto [role=menuitem]:nth-of-type(2)");
  await ate(
    async () => (await executar("return document.querySelector('.aviso')?.textContent ?? '';")) === "Chave de acesso copiada.",
    "o aviso da chave copiada",
  );
  await ate(async () => (await executar("return document.querySelector('.menu-contexto');")) === null, "o menu fechar");
  // Pasted into the find field, the clipboard shows what was copied.
  await teclar(T.control, "f");
  await ate(() => executar("return document.activeElement?.classList.contains('busca-campo');"), "o campo de busca");
  await teclar(T.control, "v");
  const chave = chaveAgrupada(fs.readFileSync(nfe, "utf8")).replaceAll(" ", "");
  await ate(async () => (await executar("return document.activeElement.value;")) === chave, "a chave colada");
  await teclar(T.escape);
});

caso("Shift+F10 abre o menu do documento junto da folha, não no canto da janela", async () => {
  await clicarComMouse(".conteudo .folha-a4");
  // Shift+F10 is the toolkit's key for a widget's menu: only a real key
  // event reaches it.
  const r = spawnSync(xtest, ["600", "500", "Shift_L", "F10"], { timeout: 20000 });
  assert.equal(r.status, 0, `${r.error} ${r.signal} ${r.stderr}`);
  const [menu, folha] = await ate(
    () =>
      executar(
        "const m = document.querySelector('.menu-contexto'); if (!m) return null;" +
          " const r = (e) => { const b = e.getBoundingClientRect(); return [b.left, b.top]; };" +
          " return [r(m), r(document.querySelector('.conteudo .folha-a4'))];",
      ),
    "o menu pelo teclado",
  );
  await foto("teclado-menu-pelo-teclado");
  // Just inside the sheet's corner (or the area's, when the sheet is scrolled past it).
  assert.ok(menu[0] >= folha[0] && menu[0] <= folha[0] + 40, `menu em ${menu}, folha em ${folha}`);
  assert.ok(menu[1] >= folha[1] && menu[1] <= Math.max(folha[1], 0) + 160, `menu em ${menu}, folha em ${folha}`);
  await teclar(T.escape);
  await ate(async () => (await executar("return document.querySelector('.menu-contexto');")) === null, "o menu fechar");
  assert.ok(await executar("return document.activeElement === document.querySelector('.conteudo');"));
});

caso("Ctrl+O, Ctrl+Shift+O e Ctrl+P chegam aos diálogos, F1 abre Sobre", async () => {
  for (const [teclas, linha] of [
    [[T.control, "o"], "[dialogo] abrir"],
    [[T.control, T.shift, "o"], "[dialogo] pasta"],
    [[T.control, "p"], "[dialogo] impressao: browser"],
  ]) {
    await teclar(...teclas);
    await ate(() => driver.saida.includes(linha), `a linha ${linha}`);
  }
  await teclar("\uE031");
  await ate(() => executar("return document.querySelector('.sobre') !== null;"), "o diálogo Sobre");
  await teclar(T.escape);
  await ate(async () => !(await executar("return document.querySelector('.sobre') !== null;")), "Sobre fechar");
});

caso("a barra fica compacta quando não cabe, medida, e Sobre continua à vista", async () => {
  const barra = () =>
    executar(
      "const b = document.querySelector('.toolbar'); const s = document.querySelector('.btn-sobre').getBoundingClientRect();" +
        " return [innerWidth, b.classList.contains('toolbar-compacta'), s.right <= innerWidth, b.scrollWidth <= b.clientWidth + 1];",
    );
  for (const largura of [800, 1366]) {
    await driver.pedir("POST", `/session/${pagina.id}/window/rect`, { width: largura, height: 800 });
    await ate(async () => (await barra())[0] === largura, `a janela com ${largura} px`);
    // Narrow, the full toolbar cannot fit; wide, it does again.
    const compacta = largura < 1000;
    await ate(async () => {
      const [, c, sobreVisivel, cabe] = await barra();
      return c === compacta && sobreVisivel && cabe;
    }, `a barra ${compacta ? "compacta" : "cheia"} e inteira à vista com ${largura} px`);
  }
});

async function principal() {
  let falhas = 0;
  pagina = await driver.abrirSessao(envoltorio, ["--automation", nfe, nfce, cte]);
  falhas += await executarCasos(casos);
  try {
    // The window goes with the keys: the driver's answer is not awaited.
    void acoes([
      {
        type: "key",
        id: "teclado",
        actions: [
          { type: "keyDown", value: T.control },
          { type: "keyDown", value: "q" },
          { type: "keyUp", value: "q" },
          { type: "keyUp", value: T.control },
        ],
      },
    ]).catch(() => {});
    await ate(() => fs.existsSync(status), "o fim do programa");
    assert.equal(fs.readFileSync(status, "utf8").trim(), "0");
    console.log("ok   Ctrl+Q termina o programa com 0");
  } catch (e) {
    falhas++;
    console.log(`FAIL Ctrl+Q\n${e.stack}`);
  }
  if (falhas > 0) console.log(driver.saida);
  return falhas;
}

await rodarTeste(principal, driver, pasta);
