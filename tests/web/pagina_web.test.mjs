// The web mode end to end, in headless Chromium: dist-web/ served from
// 127.0.0.1, two files opened through the page's file input (one of them
// ISO-8859-1), their tabs and forms, the PDF of the page (A4, the access key
// in its text), the same page count as WebKitGTK's for the forms that span
// pages, and not one request beyond the site's own files; then the same
// folder opened from disk (file://), with the same two files and PDF, its
// requests all files of the folder. Neither logs an error (a refused script,
// a fetch, the site's content security policy).
//
//   DORVANE_DIST_WEB  the site (scripts/web.sh)
//   DORVANE_DOC       the native dorvane-doc (expected labels, WebKitGTK's PDFs)
//   DORVANE_RAIZ      the project's root
//   DORVANE_SAIDA_WEB optional: a folder where the screenshots and PDFs are kept
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { after, before, describe, test } from "node:test";
import { abrirChromium, ate } from "./chromium.mjs";
import { servirPasta } from "./servidor.mjs";

const dist = path.resolve(process.env.DORVANE_DIST_WEB ?? "");
const doc = path.resolve(process.env.DORVANE_DOC ?? "");
const raiz = path.resolve(process.env.DORVANE_RAIZ ?? "");
if (!process.env.DORVANE_DIST_WEB || !process.env.DORVANE_DOC || !process.env.DORVANE_RAIZ) {
  throw new Error("DORVANE_DIST_WEB, DORVANE_DOC e DORVANE_RAIZ");
}
const amostras = path.join(raiz, "..", "shared", "fixtures");
const temp = fs.mkdtempSync(path.join(os.tmpdir(), "dorvane-web-"));
const saida = process.env.DORVANE_SAIDA_WEB ? path.resolve(process.env.DORVANE_SAIDA_WEB) : temp;
fs.mkdirSync(saida, { recursive: true });

// One call of the native core, as the page's tests make it.
function nucleoNativo(funcao, argumentos) {
  const r = JSON.parse(
    execFileSync(doc, ["nucleo"], {
      input: JSON.stringify({ funcao, argumentos }),
    }).toString(),
  );
  if (r.erro !== undefined) throw new Error(r.erro);
  return r.valor;
}

const pdfinfo = (pdf) => execFileSync("pdfinfo", [pdf]).toString();
const paginasDe = (pdf) => Number(/^Pages:\s+(\d+)/m.exec(pdfinfo(pdf))[1]);

// The PDFs WebKitGTK prints of the forms, as the program prints them: one
// print process for them all (a display, GTK and a web process started once),
// running while Chromium does its part. Answers each XML's page count.
function paginasNoWebKit(xmls) {
  const htmls = xmls.map((xml) => {
    const html = path.join(temp, `${path.basename(xml, ".xml")}-webkit.html`);
    fs.writeFileSync(html, execFileSync(doc, ["html", xml], { maxBuffer: 1 << 28 }));
    return html;
  });
  return new Promise((ok, falha) => {
    const impressao = spawn(
      "xvfb-run",
      ["-a", "/usr/bin/python3", path.join(raiz, "scripts", "conferir_formularios.py"), "imprimir", ...htmls],
      { stdio: ["ignore", "ignore", "pipe"] },
    );
    let erro = "";
    impressao.stderr.on("data", (d) => {
      erro += d;
    });
    impressao.on("error", falha);
    impressao.on("close", (status) => {
      if (status !== 0) return falha(new Error(`impressão no WebKitGTK: ${status}\n${erro}`));
      ok(new Map(xmls.map((xml, i) => [xml, paginasDe(htmls[i].replace(/\.html$/, ".pdf"))])));
    });
  });
}

let servidor;
let pagina;
// Every request the page made, and every error Chromium logged for it.
const enderecos = [];
const erros = [];

async function carregarSite(url = `${servidor.origem}/index.html`) {
  await pagina.enviar("Page.navigate", { url });
  await ate(
    () => pagina.avaliar("document.readyState === 'complete' && !!document.querySelector('.vazio')"),
    "a página vazia",
  );
  await pagina.enviar("Page.setInterceptFileChooserDialog", { enabled: true });
}

// The files chosen in the dialog that "Abrir XML" opens, as a person would.
async function abrirPeloSeletor(arquivos) {
  const antes = await pagina.avaliar("document.querySelectorAll('.aba').length");
  const escolha = new Promise((ok) => {
    const parar = pagina.ouvir((m) => {
      if (m.method !== "Page.fileChooserOpened") return;
      parar();
      ok(m.params);
    });
  });
  await pagina.avaliar(`document.querySelector('button[aria-label="Abrir XML"]').click()`, { gesto: true });
  const { backendNodeId } = await escolha;
  await pagina.enviar("DOM.setFileInputFiles", {
    files: arquivos,
    backendNodeId,
  });
  await ate(
    () =>
      pagina.avaliar(
        `document.querySelectorAll('.aba').length === ${antes + arquivos.length} && !document.querySelector('.carregando')`,
      ),
    `${arquivos.length} abas novas`,
  );
}

async function imprimirPdf(nome) {
  await pagina.avaliar("document.fonts.ready.then(() => true)");
  const { data } = await pagina.enviar("Page.printToPDF", {
    preferCSSPageSize: true,
    printBackground: true,
  });
  const pdf = path.join(saida, `${nome}.pdf`);
  fs.writeFileSync(pdf, Buffer.from(data, "base64"));
  return pdf;
}

async function fotografar(nome) {
  const { data } = await pagina.enviar("Page.captureScreenshot", {
    format: "png",
  });
  fs.writeFileSync(path.join(saida, `${nome}.png`), Buffer.from(data, "base64"));
}

before(async () => {
  servidor = await servirPasta(dist);
  pagina = await abrirChromium();
  pagina.ouvir((m) => {
    if (m.method === "Network.requestWillBeSent") enderecos.push(m.params.request.url);
    if (m.method === "Log.entryAdded" && m.params.entry.level === "error") erros.push(m.params.entry);
    if (m.method === "Runtime.exceptionThrown") erros.push(m.params.exceptionDetails);
  });
  await pagina.enviar("Network.enable");
  await pagina.enviar("Log.enable");
  await pagina.enviar("Runtime.enable");
  await pagina.enviar("Page.enable");
  await pagina.enviar("DOM.enable");
  await carregarSite();
});

after(async () => {
  await pagina?.fechar();
  await servidor?.fechar();
  fs.rmSync(temp, { recursive: true, force: true });
});

const nfe = fs.readFileSync(path.join(raiz, "exemplos", "nfe-exemplo.xml"), "utf8");
const chave = /<chNFe>(\d{44})</.exec(nfe)[1];
// The NF-e sample as ISO-8859-1, as older issuers write it.
const latin1 = path.join(temp, "nota-latin1.xml");
fs.writeFileSync(latin1, Buffer.from(nfe.replace('encoding="UTF-8"', 'encoding="ISO-8859-1"'), "latin1"));
const cte = path.join(raiz, "exemplos", "cte-exemplo.xml");

// The ISO-8859-1 NF-e and the CT-e through the file input: the tabs bear the
// native core's titles, the DACTE shows, then the DANFE with the Latin-1
// file's accents. `foto` names the screenshots.
async function abrirNotaECte(foto) {
  await abrirPeloSeletor([latin1, cte]);
  const rotulos = await pagina.avaliar("[...document.querySelectorAll('.aba-rotulo')].map((e) => e.textContent)");
  const esperado = (arquivo, texto) =>
    nucleoNativo("tituloDocumento", [nucleoNativo("lerDocumento", [texto]), arquivo]);
  assert.deepEqual(rotulos.slice(-2), [
    esperado("nota-latin1.xml", nfe),
    esperado("cte-exemplo.xml", fs.readFileSync(cte, "utf8")),
  ]);
  // The last one opened is shown: the DACTE.
  assert.ok(await pagina.avaliar("!!document.querySelector('.conteudo .dacte, .conteudo [class*=dacte]')"));
  await fotografar(`${foto}-dacte`);
  await pagina.avaliar(`document.querySelectorAll('.aba')[${rotulos.length - 2}].click()`);
  const texto = await ate(
    () =>
      pagina.avaliar("document.querySelector('.conteudo .folha-a4') && document.querySelector('.conteudo').innerText"),
    "o DANFE",
  );
  // The ISO-8859-1 file's accented names, decoded by the core.
  for (const palavra of ["Jundiaí", "Acácias", "Lápis"]) assert.ok(texto.includes(palavra), palavra);
  assert.ok(!texto.includes("\uFFFD"));
  assert.ok(texto.replace(/\s/g, "").includes(chave));
  await fotografar(`${foto}-danfe`);
}

// The PDF of the page showing the DANFE: A4, the key in its text, and none
// of the screen around the form.
async function conferirPdfDaNota(nome) {
  const pdf = await imprimirPdf(nome);
  assert.match(pdfinfo(pdf), /^Page size:.* pts \(A4\)$/m);
  const texto = execFileSync("pdftotext", [pdf, "-"]).toString();
  assert.ok(texto.replace(/\s/g, "").includes(chave), "a chave no texto do PDF");
  assert.ok(!texto.includes("Abrir XML"));
}

describe("modo web no Chromium", () => {
  test("dois arquivos pelo seletor: as abas e os formulários", async () => {
    await abrirNotaECte("servidor");
  });

  test("o PDF da página é A4 e traz a chave de acesso", async () => {
    await conferirPdfDaNota("danfe");
  });

  test("um arquivo arrastado da área de trabalho abre numa aba", async () => {
    const arquivo = path.join(raiz, "exemplos", "nfce-exemplo.xml");
    const antes = await pagina.avaliar("document.querySelectorAll('.aba').length");
    const dados = { items: [], files: [arquivo], dragOperationsMask: 1 };
    for (const type of ["dragEnter", "dragOver", "drop"]) {
      await pagina.enviar("Input.dispatchDragEvent", {
        type,
        x: 600,
        y: 400,
        data: dados,
      });
    }
    await ate(
      () => pagina.avaliar(`document.querySelectorAll('.aba').length === ${antes + 1}`),
      "a aba do arquivo solto",
    );
    const texto = fs.readFileSync(arquivo, "utf8");
    assert.equal(
      await pagina.avaliar("document.querySelector('.aba-ativa .aba-rotulo').textContent"),
      nucleoNativo("tituloDocumento", [nucleoNativo("lerDocumento", [texto]), "nfce-exemplo.xml"]),
    );
    await ate(() => pagina.avaliar("!!document.querySelector('.conteudo .cupom')"), "o cupom");
  });

  // The sample NF-e with its first item repeated `itens` times, by the
  // generator the engine comparison uses.
  function nfeComItens(itens) {
    const arquivo = path.join(temp, `nfe-${itens}-itens.xml`);
    execFileSync("/usr/bin/python3", [
      path.join(raiz, "scripts", "conferir_formularios.py"),
      "itens",
      path.join(raiz, "exemplos", "nfe-exemplo.xml"),
      String(itens),
      arquivo,
    ]);
    return arquivo;
  }
  const exemplo = (nome) => path.join(raiz, "exemplos", nome);
  const casos = [
    // 1, 2 and 10 sheets in WebKitGTK.
    ["NF-e de 1 página", exemplo("nfe-exemplo.xml")],
    ["NF-e de 2 páginas", nfeComItens(20)],
    ["NF-e de 10 páginas", nfeComItens(300)],
    ["cupom NFC-e", exemplo("nfce-exemplo.xml")],
    ["DACTE", exemplo("cte-exemplo.xml")],
    ["DACTE de CT-e OS", exemplo("cteos-exemplo.xml")],
  ];
  // Where the engines once parted: 50 items, and a receipt of 150.
  if (fs.existsSync(amostras)) {
    for (const nome of [
      "nfe-proc-v310-50items_brdanfe_with_three_pages_authorized.xml",
      "nfce-proc-v400-150items-hom_DERIVED_from_brdanfe.xml",
    ]) {
      casos.push([nome, path.join(amostras, nome)]);
    }
  }
  let noWebKit;
  before(() => {
    noWebKit = paginasNoWebKit(casos.map(([, arquivo]) => arquivo));
    // Awaited by each case; a failure is reported there.
    noWebKit.catch(() => {});
  });
  for (const [nome, arquivo] of casos) {
    test(`páginas iguais às do WebKitGTK: ${nome}`, async () => {
      await carregarSite();
      await abrirPeloSeletor([arquivo]);
      const pdf = await imprimirPdf(path.basename(arquivo, ".xml"));
      assert.equal(paginasDe(pdf), (await noWebKit).get(arquivo), `${nome}: Chromium x WebKitGTK`);
    });
  }

  // Last, over every request the page made above.
  test("nenhum pedido além dos arquivos do site em 127.0.0.1", () => {
    assert.ok(enderecos.length > 0);
    const deFora = enderecos.filter((u) => !u.startsWith(`${servidor.origem}/`) && !/^(data|blob):/.test(u));
    assert.deepEqual(deFora, []);
    const caminhos = enderecos.filter((u) => u.startsWith(servidor.origem)).map((u) => new URL(u).pathname);
    const alheios = caminhos.filter((c) => !fs.existsSync(path.join(dist, c)));
    assert.deepEqual(alheios, []);
    // The core is among them, one script with its wasm inside: the forms
    // came from the WebAssembly.
    assert.ok(caminhos.includes("/dorvane-nucleo.js"));
    assert.deepEqual(
      servidor.pedidos.filter((c) => !fs.existsSync(path.join(dist, c))),
      [],
    );
    assert.deepEqual(erros, []);
  });
});

// The same folder opened from disk, as a person who unpacked it would.
describe("modo web aberto do disco (file://)", () => {
  before(async () => {
    enderecos.length = 0;
    erros.length = 0;
    await carregarSite(pathToFileURL(path.join(dist, "index.html")).href);
  });

  test("dois arquivos pelo seletor, um deles ISO-8859-1: as abas e os formulários", async () => {
    // The core is loaded with the first file, not before.
    assert.ok(!enderecos.some((u) => u.endsWith("/dorvane-nucleo.js")));
    assert.equal(await pagina.avaliar("typeof window.criarDorvaneNucleo"), "undefined");
    await abrirNotaECte("arquivo");
  });

  test("o PDF da página é A4 e traz a chave de acesso", async () => {
    await conferirPdfDaNota("arquivo-danfe");
  });

  test("nenhum pedido além dos arquivos da pasta", () => {
    assert.ok(enderecos.length > 0);
    const pasta = `${pathToFileURL(dist).href}/`;
    const deFora = enderecos.filter((u) => !u.startsWith(pasta) && !/^(data|blob):/.test(u));
    assert.deepEqual(deFora, []);
    const arquivos = enderecos.filter((u) => u.startsWith("file:")).map((u) => fileURLToPath(u));
    assert.deepEqual(
      arquivos.filter((a) => !fs.existsSync(a)),
      [],
    );
    assert.ok(arquivos.includes(path.join(dist, "dorvane-nucleo.js")));
    assert.deepEqual(erros, []);
  });

  // Last, since the refusal is logged: the site's own policy stops a
  // connection before it leaves, here to the test's server.
  test("a política de conteúdo do site recusa qualquer conexão", async () => {
    const antes = servidor.pedidos.length;
    const recusa = await pagina.avaliar(`new Promise((ok) => {
      document.addEventListener("securitypolicyviolation", (e) => ok(e.effectiveDirective), { once: true });
      fetch("${servidor.origem}/index.html").catch(() => {});
    })`);
    assert.equal(recusa, "connect-src");
    assert.equal(servidor.pedidos.length, antes);
  });
});
