// What the web mode's page loads, raw and brotli-compressed (quality 11, as a
// static server would serve it precompressed): at its start, the page, the
// files its index.html names and the fonts its stylesheets name (the page
// loads every face at start); with the first file, the core (its loader
// with the wasm inside); anything else only on demand. Target: the start
// under 250 KB brotli.
//
//   node bench/web_tamanhos.mjs BUILD_DIR     (default build/dev)
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const raiz = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const dist = path.join(path.resolve(process.argv[2] ?? path.join(raiz, "build", "dev")), "dist-web");
const brotli = (b) =>
  zlib.brotliCompressSync(b, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 },
  }).length;
const ler = (relativo) => fs.readFileSync(path.join(dist, relativo));

const inicio = new Set(["index.html"]);
const html = ler("index.html").toString();
for (const [, endereco] of html.matchAll(/(?:src|href)="\.?\/?([^"]+)"/g)) {
  if (fs.existsSync(path.join(dist, endereco))) inicio.add(endereco);
}
for (const arquivo of [...inicio].filter((a) => a.endsWith(".css"))) {
  for (const [, endereco] of ler(arquivo)
    .toString()
    .matchAll(/url\(["']?([^)"']+)["']?\)/g)) {
    const relativo = path.posix.join(path.posix.dirname(arquivo), endereco);
    if (fs.existsSync(path.join(dist, relativo))) inicio.add(relativo);
  }
}
const nucleo = new Set(["dorvane-nucleo.js"]);

const todos = fs.readdirSync(dist, { recursive: true }).filter((a) => fs.statSync(path.join(dist, a)).isFile());
const depois = todos.filter((a) => !inicio.has(a) && !nucleo.has(a));

function tabela(titulo, arquivos) {
  let cru = 0;
  let comprimido = 0;
  console.log(titulo);
  for (const a of [...arquivos].sort()) {
    const b = ler(a);
    const c = brotli(b);
    cru += b.length;
    comprimido += c;
    console.log(`  ${a.padEnd(40)} ${String(b.length).padStart(9)} ${String(c).padStart(9)}`);
  }
  console.log(`  ${"total".padEnd(40)} ${String(cru).padStart(9)} ${String(comprimido).padStart(9)}`);
  return comprimido;
}

console.log(`${"".padEnd(42)} ${"bytes".padStart(9)} ${"brotli".padStart(9)}`);
const carga = tabela("no início:", inicio);
const primeiro = tabela("com o primeiro arquivo (o núcleo):", nucleo);
tabela("sob demanda:", depois);
console.log(`início: ${(carga / 1000).toFixed(1)} KB brotli (meta: menos de 250 KB)`);
console.log(`início e núcleo: ${((carga + primeiro) / 1000).toFixed(1)} KB brotli`);
