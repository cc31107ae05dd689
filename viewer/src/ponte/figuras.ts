// The pictures only the print style sheet names, loaded before anything is
// printed.

// WebKit asks for such a picture (the forms' item separators) once the print
// has begun, and the print does not wait for it: on a busy machine a form
// came out without its rules. Loaded beforehand and kept in use for as long
// as the page lives, the picture is in WebKit's memory cache when the print
// asks for it, and is drawn at once. The print pool's views do the same.
const URL_DE_FIGURA = /url\(\s*(?:"(data:image\/[^"]*)"|(data:image\/[^"')\s]*))\s*\)/g;

const guardadas = new WeakMap<Document, Map<string, HTMLImageElement>>();

// The data: pictures every readable style sheet names, in rules at any depth.
function figurasDasFolhas(doc: Document): string[] {
  const urls = new Set<string>();
  const ler = (regras: CSSRuleList) => {
    for (const regra of Array.from(regras)) {
      if ("cssRules" in regra) ler((regra as CSSGroupingRule).cssRules);
      const estilo = (regra as CSSStyleRule).style as CSSStyleDeclaration | undefined;
      if (!estilo) continue;
      for (const m of estilo.cssText.matchAll(URL_DE_FIGURA)) urls.add(m[1] ?? m[2]);
    }
  };
  for (const folha of Array.from(doc.styleSheets)) {
    try {
      ler(folha.cssRules);
    } catch {
      // A sheet from another origin cannot be read; the forms' own are local.
    }
  }
  return [...urls];
}

// Loads each picture once per page and waits until all are decoded. A
// picture that fails is let go: the print goes on without it.
export async function carregarFigurasDaImpressao(doc: Document = document): Promise<void> {
  const figuras = guardadas.get(doc) ?? new Map<string, HTMLImageElement>();
  guardadas.set(doc, figuras);
  for (const url of figurasDasFolhas(doc)) {
    if (figuras.has(url)) continue;
    const img = doc.createElement("img");
    img.src = url;
    figuras.set(url, img);
  }
  await Promise.all(
    [...figuras.values()].map((img) => (img.decode ? img.decode() : Promise.resolve()).catch(() => undefined)),
  );
}
