import { criarRenovacaoDeEstilos } from "../../src/tela/renovacaoDeEstilos";

const folhas = () =>
  [...document.head.querySelectorAll("style[data-renovacao]")].map((f) => f.getAttribute("data-renovacao"));

describe("renovação dos estilos do palco da exportação", () => {
  afterEach(() => {
    for (const f of document.head.querySelectorAll("style[data-renovacao]")) f.remove();
  });

  it("troca uma folha pela outra a cada formulário, nunca guarda as duas e não deixa nenhuma no fim", () => {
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

  it("uma folha que outro removeu volta no formulário seguinte", () => {
    const renovacao = criarRenovacaoDeEstilos(document);
    renovacao.renovar();
    document.head.querySelector("style[data-renovacao]")!.remove();
    renovacao.renovar();
    expect(folhas()).toEqual(["a"]);
    renovacao.encerrar();
  });
});
