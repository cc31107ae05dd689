// Documents written for the folder-export test and benchmark: the sample
// NF-e grown to any number of items by repeating its first item (as
// bench/gerar_nfe.hpp does for the C++ benchmarks), and the access key as the
// forms print it.
import fs from "node:fs";
import path from "node:path";

export function nfeComItens(exemplos, itens) {
  const base = fs.readFileSync(path.join(exemplos, "nfe-exemplo.xml"), "utf8");
  const ini = base.indexOf('<det nItem="1">');
  const det = base.slice(ini, base.indexOf("</det>", ini) + 6);
  const fim = base.lastIndexOf("</det>") + 6;
  let miolo = "";
  for (let n = 1; n <= itens; n++) miolo += det.replace('"1"', `"${n}"`);
  return base.slice(0, ini) + miolo + base.slice(fim);
}

// Copies of the samples in a test's own folder, under the names the test
// gives them: { nota: "nfe-exemplo.xml" } gives { nota: "PASTA/nota.xml" }.
export function copiasDosExemplos(exemplos, pasta, nomes) {
  return Object.fromEntries(
    Object.entries(nomes).map(([nome, exemplo]) => {
      const destino = path.join(pasta, `${nome}.xml`);
      fs.copyFileSync(path.join(exemplos, exemplo), destino);
      return [nome, destino];
    }),
  );
}

// The 44-digit key of a document's text, in groups of four.
export function chaveAgrupada(xml) {
  const chave = /Id="(?:NFe|CTe)(\d{44})"/.exec(xml)?.[1];
  if (!chave) throw new Error("documento sem chave");
  return chave.match(/\d{4}/g).join(" ");
}
