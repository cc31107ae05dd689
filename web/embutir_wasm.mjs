// node embutir_wasm.mjs LOADER WASM SAIDA: writes SAIDA, the loader Emscripten
// linked with the wasm written into it over the one mark wasm_embutido.js
// left in a string literal. Each byte is the character of that code (U+0000
// to U+00FF), escaped only where a literal needs it: in UTF-8 that keeps
// brotli's ratio on the wasm itself, where base64 would cost a third more.
// The file starts with a byte order mark, so a browser reads it as UTF-8
// whatever a server or the page says.
import fs from "node:fs";

const [loader, wasm, saida] = process.argv.slice(2);
const MARCA = "@DORVANE_WASM@";
const ESCAPES = { 0x0a: "\\n", 0x0d: "\\r", 0x22: '\\"', 0x5c: "\\\\" };

const partes = fs.readFileSync(loader, "utf8").split(MARCA);
if (partes.length !== 2) throw new Error(`${loader}: ${partes.length - 1} marcas ${MARCA}, esperada uma`);
let literal = "";
for (const byte of fs.readFileSync(wasm)) literal += ESCAPES[byte] ?? String.fromCharCode(byte);
fs.writeFileSync(saida, `\uFEFF${partes[0]}${literal}${partes[1]}`, "utf8");
