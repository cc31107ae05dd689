// Size and speed of the WebAssembly core against the native one, over the
// samples (exemplos/ and ../shared/fixtures when present). Prints the wasm's
// size raw and brotli-compressed (alone and inside the site's script), and
// for reading (lerDocumento) and reading plus drawing (renderizarDocumento)
// the total of each file's best of 5 runs, in process for both: the page's
// calls under Node for wasm, the facade's for native (web/nucleo_tempo.cpp,
// built with DORVANE_WEB).
//
//   node bench/web_bench.mjs BUILD_DIR     (default build/dev)
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const raiz = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const pasta = path.resolve(process.argv[2] ?? path.join(raiz, "build", "dev"));
const dist = path.join(pasta, "dist-web");
const xmlsDe = (pasta) =>
  fs.existsSync(pasta)
    ? fs.readdirSync(pasta).filter((n) => n.endsWith(".xml")).map((n) => path.join(pasta, n))
    : [];
const arquivos = [...xmlsDe(path.join(raiz, "exemplos")), ...xmlsDe(path.join(raiz, "..", "shared", "fixtures"))];
const VEZES = 5;

// The linker's wasm and loader, and the site's script: that loader with the
// wasm inside in base64.
const ligados = path.join(pasta, "nucleo-web", "web");
const wasm = fs.readFileSync(path.join(ligados, "dorvane-nucleo.wasm"));
const loader = fs.readFileSync(path.join(ligados, "dorvane-nucleo.js"));
const site = fs.readFileSync(path.join(dist, "dorvane-nucleo.js"));
const brotli = (b) =>
  zlib.brotliCompressSync(b, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
console.log(`wasm: ${wasm.length} bytes, brotli ${brotli(wasm)}`);
console.log(`loader: ${loader.length} bytes, brotli ${brotli(loader)}`);
console.log(`dorvane-nucleo.js do site: ${site.length} bytes, brotli ${brotli(site)}`);

const melhor = (f) => {
  let m = Infinity;
  for (let i = 0; i < VEZES; i++) {
    const t0 = process.hrtime.bigint();
    f();
    m = Math.min(m, Number(process.hrtime.bigint() - t0) / 1e6);
  }
  return m;
};
const criar = createRequire(import.meta.url)(path.join(dist, "dorvane-nucleo.js"));
const t0 = process.hrtime.bigint();
const modulo = await criar();
console.log(`instanciar: ${(Number(process.hrtime.bigint() - t0) / 1e6).toFixed(1)} ms`);
const nucleo = modulo.dorvaneNucleo;

let webLer = 0, webTudo = 0, lidos = 0;
for (const arquivo of arquivos) {
  const bytes = new Uint8Array(fs.readFileSync(arquivo));
  try {
    nucleo.lerDocumento(bytes);
  } catch {
    continue;
  }
  lidos++;
  webLer += melhor(() => nucleo.lerDocumento(bytes));
  webTudo += melhor(() => nucleo.renderizarDocumento(nucleo.lerDocumento(bytes)));
}

let natLer = 0, natTudo = 0;
const tempo = spawnSync(path.join(pasta, "web", "dorvane-nucleo-tempo"), arquivos, { encoding: "utf8" });
if (tempo.status !== 0) throw new Error(`dorvane-nucleo-tempo: ${tempo.stderr || tempo.error}`);
for (const linha of tempo.stdout.trim().split("\n")) {
  const [, ler, tudo] = linha.split(" ");
  natLer += Number(ler);
  natTudo += Number(tudo);
}
const vezes = (a, b) => (a / b).toFixed(2);
console.log(`${lidos} documentos`);
console.log(`ler:        wasm ${webLer.toFixed(1)} ms, nativo ${natLer.toFixed(1)} ms, ${vezes(webLer, natLer)}x`);
console.log(`ler+render: wasm ${webTudo.toFixed(1)} ms, nativo ${natTudo.toFixed(1)} ms, ${vezes(webTudo, natTudo)}x`);
