// Marks the matches of a search inside the document area: each match becomes
// a <mark class="achado"> around its text, inside one text node. The forms
// print without them (the screen's print rules), and `limparMarcas` puts the
// text back as it was.
import { trechosEncontrados } from "../estado/busca";

export const CLASSE_ACHADO = "achado";
export const CLASSE_ATUAL = "achado-atual";

export function limparMarcas(raiz: HTMLElement): void {
  const pais = new Set<Node>();
  for (const marca of raiz.querySelectorAll(`mark.${CLASSE_ACHADO}`)) {
    const pai = marca.parentNode;
    if (!pai) continue;
    pai.replaceChild(document.createTextNode(marca.textContent ?? ""), marca);
    pais.add(pai);
  }
  // The text split by the marks is one node again.
  for (const pai of pais) pai.normalize();
}

function textosDe(raiz: HTMLElement): Text[] {
  const textos: Text[] = [];
  const percurso = document.createTreeWalker(raiz, NodeFilter.SHOW_TEXT, {
    acceptNode: (n) =>
      n.parentElement?.closest("svg, style, script") ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT,
  });
  for (let n = percurso.nextNode(); n; n = percurso.nextNode()) textos.push(n as Text);
  return textos;
}

// Marks every match and answers the marks in document order.
export function marcarAchados(raiz: HTMLElement, busca: string): HTMLElement[] {
  limparMarcas(raiz);
  const marcas: HTMLElement[] = [];
  for (const texto of textosDe(raiz)) {
    const trechos = trechosEncontrados(texto.data, busca);
    if (trechos.length === 0) continue;
    const doNo: HTMLElement[] = [];
    // From the end, so the offsets of the earlier matches stay valid.
    const resto = texto;
    for (const { inicio, fim } of [...trechos].reverse()) {
      resto.splitText(fim);
      const achado = resto.splitText(inicio);
      const marca = document.createElement("mark");
      marca.className = CLASSE_ACHADO;
      achado.replaceWith(marca);
      marca.appendChild(achado);
      doNo.unshift(marca);
    }
    marcas.push(...doNo);
  }
  return marcas;
}

// Shows which match is the current one and scrolls it into view.
export function destacarAtual(marcas: readonly HTMLElement[], indice: number): void {
  marcas.forEach((m, i) => {
    m.classList.toggle(CLASSE_ATUAL, i === indice);
  });
  const atual = marcas[indice];
  if (atual && typeof atual.scrollIntoView === "function") atual.scrollIntoView({ block: "center", inline: "nearest" });
}
