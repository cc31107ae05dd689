// Drives the real program through WebKitWebDriver (W3C WebDriver, plain
// fetch): the core inside the page, commands and platform services called on
// the page's channel, files written, the hand-over of a second start,
// erro_headless in a print run. Usage:
//   node ponte.mjs DORVANE EXEMPLO.xml
// Run under xvfb-run and dbus-run-session; exits non-zero on a failure.
import { spawnSync } from "node:child_process";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { ambienteIsolado, ate, esperar, executarCasos, iniciarDriver, rodarTeste } from "./webdriver.mjs";

const [dorvane, exemplo] = process.argv.slice(2);
const pasta = fs.mkdtempSync(path.join(os.tmpdir(), "dorvane-ponte-"));
const xml = path.join(pasta, "nota.xml");
fs.copyFileSync(exemplo, xml);
const outro = path.join(pasta, "outra.xml");
fs.copyFileSync(exemplo, outro);
const status = path.join(pasta, "status");
const envoltorio = path.join(path.dirname(fileURLToPath(import.meta.url)), "envoltorio.sh");

const ambiente = ambienteIsolado(dorvane, pasta, {
  DORVANE_STATUS: status,
  // The open-files and folder dialogs answer these; the save dialog is
  // cancelled.
  DORVANE_TESTE_DIALOGOS: `abrir=${xml}|${outro};pasta=${pasta}`,
});
const driver = await iniciarDriver(ambiente);

async function abrirSessao(args) {
  fs.rmSync(status, { force: true });
  return driver.abrirSessao(envoltorio, args);
}

const casos = [];
const caso = (nome, corpo) => casos.push({ nome, corpo });

let pagina;
caso("o nucleo esta na pagina do programa e nao se troca", async () => {
  assert.deepEqual(
    await pagina.executar(
      "const d = Object.getOwnPropertyDescriptor(window, 'dorvaneNucleo');" +
        "return [typeof window.dorvaneNucleo, d.writable, d.configurable," +
        " Object.keys(window.dorvaneNucleo)];",
    ),
    [
      "object",
      false,
      false,
      ["lerDocumento", "renderizarDocumento", "tituloDocumento", "qrDataUrl"],
    ],
  );
});
caso("a pagina mostra o formulario do arquivo da linha de comando", async () => {
  await ate(async () => pagina.executar("return document.querySelector('.danfe') !== null;"),
    "o DANFE na pagina");
});
caso("o nucleo nao chega a paginas de outro esquema", async () => {
  // A frame of the page whose address is not the program's scheme
  // (about:blank, sharing the page's origin) gets nothing. Navigations to
  // other schemes are refused by the view, so this is the one that loads.
  const tipos = await pagina.executar(
    "const quadro = document.createElement('iframe');" +
      "document.body.append(quadro);" +
      "const r = [quadro.contentWindow.location.href, typeof quadro.contentWindow.dorvaneNucleo];" +
      "quadro.remove(); return r;",
  );
  assert.deepEqual(tipos, ["about:blank", "undefined"]);
});
caso("lerDocumento devolve o documento ou lanca a mensagem do leitor", async () => {
  const ler = (texto) =>
    pagina.executar(
      "try { const d = window.dorvaneNucleo.lerDocumento(arguments[0]);" +
        " return {ok: [d.tipo, d.chave, d.emitente.nome, d.itens.length > 0]}; }" +
        " catch (e) { return {erro: [e instanceof Error, e.message]}; }",
      [texto],
    );
  assert.deepEqual(await ler(fs.readFileSync(xml, "utf8")), {
    ok: ["nfe", "35240112345678000199550010000012341000012347", "Papelaria Horizonte Azul Ltda", true],
  });
  const casos = [
    ["   ", "Conteúdo não parece ser um arquivo XML."],
    ["<a><b></a>", /^XML malformado: .* \(linha 1, coluna \d+\)$/],
    ["<procEventoNFe/>", "Este XML não é uma NF-e (modelo 55), NFC-e (modelo 65) nem CT-e."],
  ];
  for (const [texto, mensagem] of casos) {
    const { erro } = await ler(texto);
    assert.equal(erro?.[0], true, texto);
    if (typeof mensagem === "string") assert.equal(erro[1], mensagem);
    else assert.match(erro[1], mensagem);
  }
});
caso("o formulario, o titulo e o QR saem do documento lido", async () => {
  const [html, titulo, qr, vazio] = await pagina.executar(
    "const n = window.dorvaneNucleo; const d = n.lerDocumento(arguments[0]);" +
      "return [n.renderizarDocumento(d), n.tituloDocumento(d, 'nota.xml')," +
      " n.qrDataUrl('https://exemplo', 92), n.qrDataUrl('x', 1e12)];",
    [fs.readFileSync(xml, "utf8")],
  );
  assert.match(html, /^<div class="danfe folha-a4/);
  assert.ok(html.includes("Papelaria Horizonte Azul Ltda"));
  assert.equal(titulo, "NF-e 1.234");
  assert.match(qr, /^data:image\/png;base64,[A-Za-z0-9+/]+=*$/);
  assert.equal(vazio, "");
});
caso("o renderizador recusa o que nao e documento", async () => {
  for (const valor of ["null", "'<nfeProc/>'", "42"]) {
    const r = await pagina.executar(
      `try { return window.dorvaneNucleo.renderizarDocumento(${valor}); }` +
        " catch (e) { return 'erro: ' + e.message; }",
    );
    assert.equal(r, "erro: Documento inválido.", valor);
  }
});
caso("contexto de uma execucao interativa com arquivo", async () => {
  assert.deepEqual(await pagina.chamar("contexto_inicial"), {
    ok: { oculto: false, comArquivo: true, relatorios: "" },
  });
});
caso("estado inicial entregue uma so vez", async () => {
  assert.deepEqual(await pagina.chamar("arquivo_inicial"), { ok: [] }); // the page took it
  assert.deepEqual(await pagina.chamar("pdf_auto"), { ok: [] });
  assert.deepEqual(await pagina.chamar("print_auto"), { ok: null });
});
caso("erros do canal nomeiam comando e chave", async () => {
  assert.match((await pagina.chamar("ler_arquivo")).erro, /ler_arquivo.*caminho/);
  assert.match((await pagina.chamar("sessao_definir_auto", { auto: "true" })).erro, /auto/);
  assert.match((await pagina.chamar("ler_arquivoo")).erro, /ler_arquivoo/);
});
caso("ler_arquivo le o texto e relata a falha do sistema", async () => {
  assert.equal((await pagina.chamar("ler_arquivo", { caminho: xml })).ok, fs.readFileSync(xml, "utf8"));
  const falta = path.join(pasta, "falta.xml");
  // The system's text is in the user's language.
  const { erro } = await pagina.chamar("ler_arquivo", { caminho: falta });
  assert.ok(erro.startsWith(`Falha ao ler ${falta}: `), erro);
  assert.ok(erro.endsWith(" (os error 2)"), erro);
});
caso("exportar_pdf escreve um A4", async () => {
  const pdf = path.join(pasta, "saida.pdf");
  assert.deepEqual(await pagina.chamar("exportar_pdf", { caminho: pdf }), { ok: null });
  const info = spawnSync("pdfinfo", [pdf], { encoding: "utf8" }).stdout;
  assert.match(info, /Page size:\s+595 x 842 pts \(A4\)/);
});
// The window's PDF of a receipt: one strip 80 mm wide (GTK writes 227 pt),
// as long as the receipt, measured in the window's own page.
caso("exportar_pdf de um cupom escreve uma faixa de 80 mm", async () => {
  const cupom = path.join(pasta, "cupom.xml");
  fs.copyFileSync(path.join(path.dirname(exemplo), "nfce-exemplo.xml"), cupom);
  await pagina.executar(`window.dispatchEvent(new CustomEvent('abrir-xml', { detail: ${JSON.stringify(cupom)} }));`);
  await ate(async () => pagina.executar("return document.querySelector('.conteudo .cupom') !== null;"),
    "o cupom na pagina");
  const pdf = path.join(pasta, "cupom.pdf");
  assert.deepEqual(await pagina.chamar("exportar_pdf", { caminho: pdf }), { ok: null });
  const info = spawnSync("pdfinfo", [pdf], { encoding: "utf8" }).stdout;
  assert.match(info, /^Pages:\s+1$/m);
  const [, altura] = /Page size:\s+227 x (\d+) pts/.exec(info) ?? [];
  assert.ok(Number(altura) > 300 && Number(altura) < 600, info);
});
caso("exportar_pdf numa pasta que nao existe da o erro do sistema", async () => {
  const destino = path.join(pasta, "nao", "x.pdf");
  const r = await pagina.chamar("exportar_pdf", { caminho: destino });
  assert.equal(r.erro.startsWith(`Falha ao gravar ${destino}: `), true, r.erro);
  assert.match(r.erro, / \(os error 2\)$/);
});
caso("a visao nunca sai da pagina do programa", async () => {
  // A navigation away (here one that script starts) is refused, so no
  // outside page ever gets the command channel.
  await pagina.executar("window.location.href = 'about:blank';");
  await esperar(300);
  const url = await driver.pedir("GET", `/session/${pagina.id}/url`);
  assert.ok(url.startsWith("dorvane:"), url);
  assert.deepEqual(await pagina.chamar("print_auto"), { ok: null });
});
caso("outro host do esquema do programa nao e a pagina", async () => {
  // Same scheme, another host: neither loaded nor trusted with commands.
  await pagina.executar("window.location.href = 'dorvane://outro/index.html';");
  await esperar(300);
  const url = await driver.pedir("GET", `/session/${pagina.id}/url`);
  assert.ok(url.startsWith("dorvane://app/"), url);
  assert.deepEqual(await pagina.chamar("print_auto"), { ok: null });
});
caso("so o quadro principal da pagina chama o programa", async () => {
  // A frame the page's script makes (about:blank: the view lets no frame
  // navigate off the page, so it stays there) shares the page's origin and
  // reaches the same handler, its own and the top frame's. Without the pass
  // the top frame's script took as it loaded, nothing is answered.
  const recusa = { erro: "Chamada recusada: fora da página principal do programa." };
  const r = await pagina.executarAssincrono(
    "const fim = arguments[arguments.length - 1];" +
      "const tentar = async (canal, m) => { try { return {ok: await canal.postMessage(m)}; }" +
      " catch (e) { return {erro: String(e?.message ?? e)}; } };" +
      "const pedido = {comando: 'print_auto', argumentos: {}};" +
      "const quadro = document.createElement('iframe');" +
      "document.body.append(quadro);" +
      "const w = quadro.contentWindow;" +
      "(async () => [w.location.href, typeof w.dorvaneFicha," +
      " await tentar(w.webkit.messageHandlers.dorvane, pedido)," +
      " await tentar(w.parent.webkit.messageHandlers.dorvane, pedido)," +
      " await tentar(window.webkit.messageHandlers.dorvane, {...pedido, ficha: 'adivinhada'})])()" +
      ".then(r => { quadro.remove(); fim(r); });",
  );
  assert.deepEqual(r, ["about:blank", "undefined", recusa, recusa, recusa]);
  assert.deepEqual(await pagina.chamar("print_auto"), { ok: null });
});
caso("sessao gravada e lida de volta", async () => {
  assert.deepEqual(await pagina.chamar("sessao_definir_auto", { auto: true }), { ok: null });
  assert.deepEqual(await pagina.chamar("sessao_salvar_caminhos", { caminhos: [xml] }), { ok: null });
  assert.deepEqual(await pagina.chamar("sessao_obter"), {
    ok: { autoRestaurar: true, caminhos: [xml], verificarAtualizacao: true },
  });
  const arquivo = path.join(pasta, "dados", "br.com.tavorin.dorvane", "sessao.json");
  assert.ok(fs.existsSync(arquivo));
});
caso("servicos da plataforma respondem pelo mesmo canal", async () => {
  const casos = [
    ["dialogo_abrir", {}, { ok: [xml, outro] }, "[dialogo] abrir: \n"],
    ["dialogo_pasta", { titulo: "Pasta com os arquivos XML" }, { ok: pasta },
      "[dialogo] pasta: Pasta com os arquivos XML\n"],
    ["dialogo_salvar", { nome: "nota.pdf" }, { ok: null }, "[dialogo] salvar: nota.pdf\n"],
    ["titulo", { titulo: "Dorvane — v0.5.0" }, { ok: null }],
    ["abrir_link", { url: "javascript:alert(1)" },
      { erro: "Não foi possível abrir o endereço “javascript:alert(1)”." }],
    ["dialogo_pasta", {}, { erro: "Serviço “dialogo_pasta”: o argumento “titulo” deve ser um texto." }],
    ["ler_arquivo", { caminho: xml }, { erro: "Serviço desconhecido: “ler_arquivo”." }],
  ];
  for (const [servico, argumentos, resposta, linha] of casos) {
    assert.deepEqual(await pagina.servico(servico, argumentos), resposta, servico);
    // Standard error reaches the driver's pipe on its own time.
    if (linha) await ate(() => driver.saida.includes(linha), `${servico}: ${linha}`);
  }
});
caso("dialogo de impressao respondido na hora", async () => {
  assert.deepEqual(await pagina.chamar("abrir_dialogo_impressao", { kind: "browser" }), { ok: null });
  await ate(() => driver.saida.includes("[dialogo] impressao:"), "o pedido do dialogo");
});
caso("segundo inicio entrega o arquivo e termina com 0", async () => {
  await pagina.executar(
    "window.eventos = []; addEventListener('abrir-xml', e => eventos.push(e.detail));",
  );
  const segundo = spawnSync(dorvane, [outro, "ignorado.txt"], { env: ambiente, timeout: 20000 });
  assert.equal(segundo.status, 0, String(segundo.stderr));
  // The event travels over the session bus and the main loop: poll for it.
  let eventos = [];
  for (let i = 0; i < 200 && eventos.length === 0; i++) {
    eventos = await pagina.executar("return window.eventos;");
    if (eventos.length === 0) await esperar(50);
  }
  assert.deepEqual(eventos, [outro]);
});

async function principal() {
  let falhas = 0;
  pagina = await abrirSessao(["--automation", xml]);
  falhas += await executarCasos(casos);
  await pagina.fechar();
  await ate(() => fs.existsSync(status), "o fim do programa");
  if (fs.readFileSync(status, "utf8").trim() !== "0") {
    falhas++;
    console.log("FAIL fechar a janela termina com 0");
  } else console.log("ok   fechar a janela termina com 0");

  // erro_headless in a print run: the warning (answered by the test seam),
  // then status 1 and no answer.
  const impressao = await abrirSessao(["--automation", "--print", xml]);
  await impressao.executar(
    "window.webkit.messageHandlers.dorvane.postMessage(" +
      "{comando: 'erro_headless', argumentos: {msg: 'Arquivo inválido'}, ficha: window.dorvaneFicha()});",
  );
  await ate(() => fs.existsSync(status) && fs.readFileSync(status, "utf8").trim() !== "", "o fim");
  try {
    assert.equal(fs.readFileSync(status, "utf8").trim(), "1");
    await ate(() => driver.saida.includes("[dialogo] aviso: Arquivo inválido\n"), "a linha do aviso");
    console.log("ok   erro_headless numa execucao automatizada termina com 1");
  } catch (e) {
    falhas++;
    console.log(`FAIL erro_headless\n${e.stack}`);
  }
  return falhas;
}

await rodarTeste(principal, driver, pasta);
