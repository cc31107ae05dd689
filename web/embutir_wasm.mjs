// node embutir_wasm.mjs LOADER WASM SAIDA: writes SAIDA, the loader Emscripten
// linked with the wasm written into it in base64, over the one mark
// wasm_embutido.js left there.
import fs from "node:fs";

const [loader, wasm, saida] = process.argv.slice(2);
const MARCA = "@DORVANE_WASM_BASE64@";
const texto = fs.readFileSync(loader, "utf8");
const partes = texto.split(MARCA);
if (partes.length !== 2) throw new Error(`${loader}: ${partes.length - 1} marcas ${MARCA}, esperada uma`);
fs.writeFileSync(saida, partes[0] + fs.readFileSync(wasm).toString("base64") + partes[1]);
