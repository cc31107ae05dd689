import { criarRenovacaoDeEstilos } from "../../src/tela/renovacaoDeEstilos";

const folhas = () =>
  [...document.head.querySelectorAll("style[data-renovacao]")].map((f) => f.getAttribute("data-renovacao"));

describe("style renewal of the export stage", () => {
  afterEach(() => {
    for (const f of document.head.querySelectorAll("style[data-renovacao]")) f.remove();
  });

  it("swaps one sheet for the other on every form, never keeping both, and leaves none behind", () => {
    const renovacao = criarRenovacaoDeEstilos(document);
    expect(folhas()).toEqual([]);
    const vistas: (string | null)[][] = [];
    for (let i = 0; i < 5; i++) {
      renovacao.renovar();
      vistas.push(folhas());
    }
    expect(vistas).toEqual([["b"], ["a"], ["b"], ["a"], ["b"]]);
    renovacao.encerrar();
    expect(folhas()).toEqual([]);
  });

  it("a sheet someone else removed is put back on the next form", () => {
    const renovacao = criarRenovacaoDeEstilos(document);
    renovacao.renovar();
    document.head.querySelector("style[data-renovacao]")!.remove();
    renovacao.renovar();
    expect(folhas()).toEqual(["a"]);
    renovacao.encerrar();
  });
});
