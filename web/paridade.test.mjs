// The WebAssembly core against the native one: for every sample (exemplos/,
// and ../shared/fixtures when present) the document's JSON, the form's HTML
// and the title are the same bytes as dorvane-doc's, the file given as bytes;
// an ISO-8859-1 copy of a sample reads as the original.
//
//   DORVANE_DIST_WEB  the site, whose dorvane-nucleo.js carries the wasm
//   DORVANE_DOC       the native dorvane-doc
//   DORVANE_RAIZ      the project's root
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";

const dist = process.env.DORVANE_DIST_WEB && path.resolve(process.env.DORVANE_DIST_WEB);
const doc = process.env.DORVANE_DOC && path.resolve(process.env.DORVANE_DOC);
const raiz = process.env.DORVANE_RAIZ && path.resolve(process.env.DORVANE_RAIZ);
if (!dist || !doc || !raiz) throw new Error("DORVANE_DIST_WEB, DORVANE_DOC e DORVANE_RAIZ");

const xmlsDe = (pasta) =>
  fs.existsSync(pasta)
    ? fs
        .readdirSync(pasta)
        .filter((n) => n.endsWith(".xml"))
        .sort()
        .map((n) => path.join(pasta, n))
    : [];
const exemplos = xmlsDe(path.join(raiz, "exemplos"));
const amostras = xmlsDe(path.join(raiz, "..", "shared", "fixtures"));

// dorvane-doc ARGS, with `entrada` on standard input.
function nativo(args, entrada = "") {
  const r = spawnSync(doc, args, { input: entrada, maxBuffer: 1 << 28 });
  if (r.error) throw r.error;
  return { status: r.status, saida: r.stdout.toString("utf8"), erro: r.stderr.toString("utf8") };
}

// One call of the native core, as the page's tests make it.
function nucleoNativo(funcao, argumentos) {
  const r = nativo(["nucleo"], JSON.stringify({ funcao, argumentos }));
  assert.equal(r.status, 0, r.erro);
  return JSON.parse(r.saida);
}

let modulo;
before(async () => {
  const criar = createRequire(import.meta.url)(path.join(dist, "dorvane-nucleo.js"));
  // The site's own script, its wasm inside, as the page loads it.
  modulo = await criar();
});

// The file's document, form and title from both cores, compared byte for byte.
function compararArquivo(arquivo) {
  const bytes = new Uint8Array(fs.readFileSync(arquivo));
  const json = nativo(["json", arquivo]);
  if (json.status !== 0) {
    // A file the reader refuses: the same message from both.
    assert.equal(json.status, 1, json.erro);
    assert.throws(() => modulo.lerDocumentoJson(bytes), { message: json.erro.replace(/\n$/, "") });
    return null;
  }
  const textoWeb = modulo.lerDocumentoJson(bytes);
  assert.equal(textoWeb + "\n", json.saida, "JSON do documento");

  const documento = modulo.dorvaneNucleo.lerDocumento(bytes);
  const html = nucleoNativo("renderizarDocumento", [documento]);
  assert.equal(modulo.dorvaneNucleo.renderizarDocumento(documento), html.valor, "HTML do formulário");
  const nome = path.basename(arquivo);
  const titulo = nucleoNativo("tituloDocumento", [documento, nome]);
  assert.equal(modulo.dorvaneNucleo.tituloDocumento(documento, nome), titulo.valor, "título");
  return textoWeb;
}

describe("núcleo web igual ao nativo", () => {
  for (const arquivo of [...exemplos, ...amostras]) {
    test(path.relative(raiz, arquivo), () => {
      compararArquivo(arquivo);
    });
  }

  test("ISO-8859-1 lido dos bytes como o original", (t) => {
    const original = path.join(raiz, "exemplos", "nfe-exemplo.xml");
    const texto = fs.readFileSync(original, "utf8");
    const latino = texto.replace(/encoding="UTF-8"/i, 'encoding="ISO-8859-1"');
    assert.ok(/encoding="ISO-8859-1"/.test(latino), "declaração trocada");
    assert.ok(/[^\x00-\x7f]/.test(latino), "o exemplo tem acentos");
    assert.ok(![...latino].some((c) => c.codePointAt(0) > 0xff), "cabe em ISO-8859-1");
    const pasta = fs.mkdtempSync(path.join(os.tmpdir(), "dorvane-web-"));
    t.after(() => fs.rmSync(pasta, { recursive: true, force: true }));
    const arquivo = path.join(pasta, "nfe-latin1.xml");
    fs.writeFileSync(arquivo, Buffer.from(latino, "latin1"));

    const json = compararArquivo(arquivo);
    assert.ok(json !== null);
    // Same document as the UTF-8 file, declaration aside.
    assert.deepEqual(
      modulo.dorvaneNucleo.lerDocumento(new Uint8Array(fs.readFileSync(arquivo))),
      modulo.dorvaneNucleo.lerDocumento(new Uint8Array(Buffer.from(texto, "utf8"))),
    );
  });

  test("texto de script lido como UTF-8, como na extensão", () => {
    const texto = fs.readFileSync(path.join(raiz, "exemplos", "cte-exemplo.xml"), "utf8");
    const nativoJson = nucleoNativo("lerDocumento", [texto]);
    assert.deepEqual(modulo.dorvaneNucleo.lerDocumento(texto), nativoJson.valor);
  });

  test("erros com a mensagem do núcleo", () => {
    const casos = [
      ["lerDocumento", ["<a/>"]],
      ["lerDocumento", [""]],
      ["renderizarDocumento", [null]],
      ["tituloDocumento", ["não é documento", "x.xml"]],
    ];
    for (const [funcao, argumentos] of casos) {
      const esperado = nucleoNativo(funcao, argumentos);
      assert.ok(esperado.erro, `${funcao} falha no nativo`);
      assert.throws(() => modulo.dorvaneNucleo[funcao](...argumentos), { message: esperado.erro });
    }
  });

  test("qrDataUrl igual ao nativo", () => {
    const chave = "https://www.sefaz.exemplo/nfce/qrcode?p=35240112345678000190650010000000011000000019|2|1|1|ABC";
    for (const lado of [0, 1, 120, 400, -5, 1e9]) {
      const esperado = nucleoNativo("qrDataUrl", [chave, lado]);
      assert.equal(modulo.dorvaneNucleo.qrDataUrl(chave, lado), esperado.valor, `lado ${lado}`);
    }
  });
});

after(() => {
  modulo = undefined;
});
