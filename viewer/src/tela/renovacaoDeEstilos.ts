// WebKit's style resolver keeps memory for every element it has styled and
// gives it back only when the document's style sheets change, which makes
// it rebuild the resolver: a form laid out on the export stage leaves about
// 70 KB behind, and a run shows thousands of them. Before each form the
// stage swaps one of two sheets that style nothing for the other; the page
// keeps at most one of them, and none once the screen goes.

export interface RenovacaoDeEstilos {
  renovar(): void;
  encerrar(): void;
}

export function criarRenovacaoDeEstilos(documento: Document): RenovacaoDeEstilos {
  const par = ["a", "b"].map((lado) => {
    const folha = documento.createElement("style");
    folha.dataset.renovacao = lado;
    // A rule, so the sheet counts; nothing carries the attribute it asks for.
    folha.textContent = `[data-renovacao-${lado}] { color: inherit; }`;
    return folha;
  });
  let vez = 0;
  return {
    renovar() {
      const sai = par[vez];
      vez = 1 - vez;
      if (sai.isConnected) sai.replaceWith(par[vez]);
      else documento.head.append(par[vez]);
    },
    encerrar() {
      for (const folha of par) folha.remove();
    },
  };
}
