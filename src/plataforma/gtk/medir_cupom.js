// The body of an async function run in a view before it prints: the printed
// receipt's height, from the page's top to the end of its longest copy, in
// CSS pixels (0 without a receipt), as print lays it out. The print rules
// apply for the moment of the measure and the screen's are set aside; no
// frame is painted in between. The host embeds this file
// (impressao_pdf.cpp); scripts/conferir_formularios.py runs the same.
const cupons = document.querySelectorAll(".cupom");
if (cupons.length === 0) return 0;
const trocas = [];
for (const folha of document.styleSheets) {
  let regras;
  try {
    regras = folha.cssRules;
  } catch {
    continue;
  }
  for (const r of regras) {
    if (!(r instanceof CSSMediaRule)) continue;
    const m = r.media.mediaText;
    if (/\bprint\b/.test(m)) trocas.push([r, m, "all"]);
    else if (/\bscreen\b/.test(m)) trocas.push([r, m, "not all"]);
  }
}
for (const [r, , novo] of trocas) r.media.mediaText = novo;
try {
  const topo = cupons[0].getBoundingClientRect().top + window.scrollY;
  let altura = 0;
  for (const c of cupons) altura = Math.max(altura, c.getBoundingClientRect().height);
  return topo + altura;
} finally {
  for (const [r, antigo] of trocas) r.media.mediaText = antigo;
}
