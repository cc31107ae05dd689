// Folder export through the real screen, driven by WebKitWebDriver clicks:
// the export button's arrow, "Exportar uma pasta…", the dialog's choice and
// its main button, the result dialog's "OK" ("Cancelar" on the export screen
// is pressed by the page, see below). The folder chooser answers from the
// dialog seam, which the program reads from its environment, so each case
// starts its own program. Every PDF written is checked to be A4 on every
// sheet and to hold its document, not the progress panel. Usage:
//   node lote.mjs DORVANE EXEMPLOS_DIR
// Run under xvfb-run and dbus-run-session.
import { spawnSync } from "node:child_process";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { ambienteIsolado, apagarPasta, ate, iniciarDriver } from "./webdriver.mjs";
import { chaveAgrupada, nfeComItens } from "./documentos.mjs";

const [dorvane, exemplos] = process.argv.slice(2);
const raiz = fs.mkdtempSync(path.join(os.tmpdir(), "dorvane-lote-"));
const exemplo = (nome) => fs.readFileSync(path.join(exemplos, nome), "utf8");

const ambiente = ambienteIsolado(dorvane, raiz);
const driver = await iniciarDriver(ambiente);

// ---- WebDriver element clicks: real pointer input on the web view ----

let pagina;

const clicar = (usando, valor) => pagina.clicar(usando, valor);
const clicarCss = (seletor) => clicar("css selector", seletor);

// The folder dialog as the user sees it.
const dialogoLote = () =>
  pagina.executar(`
    const d = document.querySelector(".lote-config");
    if (!d) return null;
    const principal = d.querySelector(".lote-config-acoes .btn:not(.btn-sec)");
    return {
      titulo: d.querySelector(".lote-config-titulo").textContent,
      conflito: d.querySelector(".lote-config-conflito p")?.textContent ?? null,
      botao: principal.textContent,
      desabilitado: principal.disabled,
    };`);
const resultado = () =>
  pagina.executar(`
    const d = document.querySelector("[role=dialog][aria-label='Resultado da exportação'], " +
      "[role=alertdialog][aria-label='Resultado da exportação']");
    if (!d) return null;
    return {
      titulo: d.querySelector(".falha-titulo").textContent,
      resumos: [...d.querySelectorAll(".falha-resumo")].map(p => p.textContent),
      falhas: [...d.querySelectorAll(".falha-item")].map(i => [
        i.querySelector(".falha-nome").textContent, i.querySelector(".falha-motivo").textContent]),
      pulados: [...d.querySelectorAll(".resultado-pulado")].map(p => p.textContent),
      abrirPasta: d.querySelector(".resultado-abrir-pasta") !== null,
    };`);
const painel = () =>
  pagina.executar(`
    return document.querySelector(".lote-painel .lote-linha")?.textContent ?? null;`);

// ---- PDFs ----

function conferirPdf(pdf, xml) {
  const info = spawnSync("pdfinfo", [pdf], { encoding: "utf8" }).stdout ?? "";
  const paginas = Number(/^Pages:\s+(\d+)/m.exec(info)?.[1]);
  assert.ok(paginas >= 1, `${pdf}: ${info}`);
  // Every page, not just the first, is an A4 sheet; a receipt's, a strip
  // 80 mm wide.
  const tamanhos = spawnSync("pdfinfo", ["-f", "1", "-l", String(paginas), pdf], { encoding: "utf8" }).stdout;
  const folhas = [...tamanhos.matchAll(/^Page\s+\d+ size:\s+(.*)$/gm)].map((m) => m[1]);
  assert.equal(folhas.length, paginas, tamanhos);
  const papel = xml.includes("<mod>65</mod>") ? /^227 x [\d.]+ pts/ : /\(A4\)/;
  for (const f of folhas) assert.match(f, papel, `${pdf}: ${f}`);
  const texto = spawnSync("pdftotext", [pdf, "-"], { encoding: "utf8" }).stdout.replace(/\s+/g, " ");
  assert.ok(texto.includes(chaveAgrupada(xml)), `${pdf} sem a chave ${chaveAgrupada(xml)}`);
  assert.ok(!texto.includes("Gerando PDF"), `${pdf} traz o painel de progresso`);
}

// ---- The cases ----

const nfe = exemplo("nfe-exemplo.xml");
const nfce = exemplo("nfce-exemplo.xml");
const cte = exemplo("cte-exemplo.xml");
const tres = [
  ["nota.xml", nfe],
  ["cupom.xml", nfce],
  ["conhecimento.xml", cte],
];
const pdfDe = (nome) => nome.replace(/\.xml$/, ".pdf");
// A document of several sheets, so that every sheet's size is checked.
const grande = nfeComItens(exemplos, 60);

const casos = [
  {
    nome: "tres PDFs existentes: nada a exportar ate escolher Substituir, que os reescreve",
    arquivos: tres,
    pdfsAntigos: true,
    dialogo: {
      titulo: "3 arquivos XML nesta pasta",
      conflito: "3 PDFs já existem no destino",
      botao: "Nada a exportar",
      desabilitado: true,
    },
    substituir: "Exportar 3 PDFs",
    resultado: { titulo: "3 PDFs gerados", resumos: [], falhas: [], pulados: [], abrirPasta: true },
    gerados: tres.map(([n]) => n),
    ociosa: true,
  },
  {
    // "Pular" left as chosen: the result names the file left out, and
    // "Abrir pasta" hands the destination to the desktop.
    nome: "um PDF existente pulado: o resultado o lista e Abrir pasta abre o destino",
    arquivos: tres,
    pdfsAntigos: ["cupom.xml"],
    dialogo: {
      titulo: "3 arquivos XML nesta pasta",
      conflito: "1 PDF já existe no destino",
      botao: "Exportar 2 PDFs",
      desabilitado: false,
    },
    resultado: {
      titulo: "2 PDFs gerados",
      resumos: ["1 arquivo pulado, já tinha PDF:"],
      falhas: [],
      pulados: ["cupom.xml"],
      abrirPasta: true,
    },
    abrirPasta: true,
    gerados: ["nota.xml", "conhecimento.xml"],
    mantidos: ["cupom.xml"],
  },
  {
    nome: "um de quatro arquivos nao e documento fiscal: tres PDFs e a falha listada",
    arquivos: [...tres, ["planilha.xml", '<?xml version="1.0"?><planilha><linha>1</linha></planilha>']],
    dialogo: { titulo: "4 arquivos XML nesta pasta", conflito: null, botao: "Exportar 4 PDFs", desabilitado: false },
    resultado: {
      titulo: "3 PDFs gerados",
      resumos: ["1 arquivo não pôde ser convertido:"],
      falhas: ["planilha.xml"],
      pulados: [],
      abrirPasta: true,
    },
    gerados: tres.map(([n]) => n),
  },
  {
    // Two jobs are in flight at a time: when the first is done the second
    // and the third are printing, and both end whole.
    nome: "Cancelar durante o segundo de cinco: os que estao em curso terminam inteiros e nenhum outro comeca",
    arquivos: ["a", "b", "c", "d", "e"].map((l) => [`nota-${l}.xml`, grande]),
    dialogo: { titulo: "5 arquivos XML nesta pasta", conflito: null, botao: "Exportar 5 PDFs", desabilitado: false },
    cancelarEm: "Gerando PDF 2 de 5",
    resultado: {
      titulo: "3 PDFs gerados",
      resumos: ["Exportação cancelada: 2 arquivos ficaram sem PDF."],
      falhas: [],
      pulados: [],
      abrirPasta: true,
    },
    gerados: ["nota-a.xml", "nota-b.xml", "nota-c.xml"],
  },
];

// The names of the processes under the driver (the program and WebKit's),
// as the kernel shortens them.
function processosSob(pid) {
  const pais = new Map();
  for (const n of fs.readdirSync("/proc").filter((x) => /^\d+$/.test(x))) {
    try {
      const m = /^\d+ \((.*)\) \S (\d+)/s.exec(fs.readFileSync(`/proc/${n}/stat`, "utf8"));
      if (m) pais.set(Number(n), { nome: m[1], pai: Number(m[2]) });
    } catch {
      // ended meanwhile
    }
  }
  const sob = (p) => [...pais].filter(([, x]) => x.pai === p).flatMap(([f, x]) => [x.nome, ...sob(f)]);
  return sob(pid);
}
const contar = (nomes, nome) => nomes.filter((n) => n === nome).length;

const ANTIGO = "%PDF-1.4\n% antigo\n";
const QUANDO_ANTIGO = new Date("2001-01-01T00:00:00Z");

async function executarCaso(caso, i) {
  const pasta = path.join(raiz, `caso-${i}`);
  fs.mkdirSync(pasta);
  const antigo = (nome) => caso.pdfsAntigos === true || (caso.pdfsAntigos ?? []).includes(nome);
  for (const [nome, texto] of caso.arquivos) {
    fs.writeFileSync(path.join(pasta, nome), texto);
    if (antigo(nome)) {
      fs.writeFileSync(path.join(pasta, pdfDe(nome)), ANTIGO);
      fs.utimesSync(path.join(pasta, pdfDe(nome)), QUANDO_ANTIGO, QUANDO_ANTIGO);
    }
  }
  const antes = driver.saida.length;
  // The seam's answer for this program alone.
  pagina = await driver.abrirComDialogos(`pasta=${pasta}`);
  try {
    await ate(() => pagina.executar("return document.querySelector('.toolbar') !== null;"), "a barra");
    await clicarCss("button[aria-label='Mais opções de exportação']");
    await clicar("xpath", "//*[@role='menuitem'][normalize-space()='Exportar uma pasta…']");
    const primeiro = await ate(async () => {
      const d = await dialogoLote();
      return d && d.botao !== "Conferindo…" && d;
    }, "o diálogo da pasta conferido");
    assert.deepEqual(primeiro, caso.dialogo);
    assert.ok(
      driver.saida.slice(antes).includes("[dialogo] pasta: Escolher pasta com XMLs"),
      driver.saida.slice(antes),
    );

    if (caso.substituir) {
      await clicar("xpath", "//label[contains(., 'Substituir os PDFs existentes')]/input");
      const d = await ate(async () => {
        const x = await dialogoLote();
        return x && x.botao !== caso.dialogo.botao && x;
      }, "o botão mudar");
      assert.deepEqual(d, { ...caso.dialogo, botao: caso.substituir, desabilitado: false });
    }
    await clicarCss(".lote-config-acoes .btn:not(.btn-sec)");

    if (caso.cancelarEm) {
      // The page presses "Cancelar" itself, the moment the panel first reads
      // the second job: a click sent through the driver could not be timed
      // that closely. (A press during a PDF write, while the page is laid
      // out for print without the panel, is covered by the screen's tests.)
      await ate(painel, "a tela de exportação");
      await pagina.executar(
        `const [linha, b] = [".lote-painel .lote-linha", ".lote-painel button"].map(s => document.querySelector(s));
        window.__cancelar = [];
        new MutationObserver(() => window.__cancelar.push([b.textContent, b.disabled]))
          .observe(b, {childList: true, subtree: true, characterData: true, attributes: true});
        const apertar = () => { if (linha.textContent !== arguments[0]) return false; b.click(); return true; };
        if (!apertar()) new MutationObserver((_, o) => apertar() && o.disconnect())
          .observe(linha, {childList: true, subtree: true, characterData: true});`,
        [caso.cancelarEm],
      );
    }

    const r = await ate(resultado, "o diálogo de resultado", 90000);
    if (process.env.DORVANE_TELAS) {
      const png = await driver.pedir("GET", `/session/${pagina.id}/screenshot`);
      fs.writeFileSync(path.join(process.env.DORVANE_TELAS, `resultado-${i}.png`), Buffer.from(png, "base64"));
    }
    assert.deepEqual({ ...r, falhas: r.falhas.map(([nome]) => nome) }, caso.resultado);
    if (caso.cancelarEm)
      assert.deepEqual(await pagina.executar("return window.__cancelar;"), [["Terminando o atual…", true]]);
    for (const [, motivo] of r.falhas) assert.ok(motivo.length > 0);

    // Only whole PDFs stay: no temporary file is left beside them once the
    // fonts of the last ones are cut.
    await ate(() => fs.readdirSync(pasta).every((n) => !n.endsWith(".tmp")), "nenhum arquivo temporário");
    const pdfs = fs.readdirSync(pasta).filter((n) => n.endsWith(".pdf")).sort();
    assert.deepEqual(pdfs, [...caso.gerados, ...(caso.mantidos ?? [])].map(pdfDe).sort());
    for (const nome of caso.mantidos ?? [])
      assert.equal(fs.readFileSync(path.join(pasta, pdfDe(nome)), "utf8"), ANTIGO, `${nome} foi reescrito`);
    for (const nome of caso.gerados) {
      const pdf = path.join(pasta, pdfDe(nome));
      const texto = caso.arquivos.find(([n]) => n === nome)[1];
      if (antigo(nome)) {
        const st = fs.statSync(pdf);
        assert.ok(st.mtime > QUANDO_ANTIGO && st.size !== ANTIGO.length, `${pdf} não foi reescrito`);
      }
      conferirPdf(pdf, texto);
    }

    if (caso.abrirPasta) {
      // Through the seam: the path the desktop would have been given.
      const antesDoClique = driver.saida.length;
      await clicarCss("[aria-label='Resultado da exportação'] .resultado-abrir-pasta");
      await ate(
        () => driver.saida.slice(antesDoClique).includes(`[dialogo] abrir caminho: ${pasta}\n`),
        "o pedido de abrir a pasta",
      );
    }
    await clicarCss("[aria-label='Resultado da exportação'] .falha-ok");
    await ate(async () => (await resultado()) === null, "o resultado fechar");

    if (caso.ociosa) {
      // Once idle, the print views go with their web processes: the
      // window's alone is left.
      await ate(() => contar(processosSob(driver.pid), "WebKitWebProces") === 1, "as visões de impressão saírem", 40000);
    }
  } finally {
    await pagina.fechar();
  }
}

let falhas = 0;
try {
  for (const [i, caso] of casos.entries()) {
    try {
      await executarCaso(caso, i);
      console.log(`ok   ${caso.nome}`);
    } catch (e) {
      falhas++;
      console.log(`FAIL ${caso.nome}\n${e.stack}`);
    }
  }
  if (falhas > 0) console.log(driver.saida);
} finally {
  await driver.encerrar();
  apagarPasta(raiz);
}
process.exit(falhas === 0 ? 0 : 1);
