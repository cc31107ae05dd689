import type { Documento, Palco, Ponte, ProgressoLote } from "../src/contrato";
import { alvosDoLote, criarConferencia, executarLote, MSG_NAO_APARECEU, trabalhosDoLote } from "../src/fluxos/lote";
import { criarPonte } from "../src/ponte/ponte";
import { assentar, erroDeLeitura, instalarHost, type HostFalso } from "./apoio/host-falso";
import { AVISO_SEM_NUCLEO, exemplo, motivoDe, NAO_FISCAL, nucleoReal, SEM_NUCLEO } from "./apoio/nucleo-real";

let host: HostFalso | undefined;
afterEach(() => {
  host?.remover();
  host = undefined;
});

describe("alvos e trabalhos da pasta", () => {
  const arquivos = ["C:\\notas\\a.xml", "C:\\notas\\B.XML", "C:\\notas\\c.xml"];

  it.each([
    ["C:\\notas", ["C:\\notas\\a.pdf", "C:\\notas\\B.pdf", "C:\\notas\\c.pdf"]],
    ["C:\\pdfs\\", ["C:\\pdfs\\a.pdf", "C:\\pdfs\\B.pdf", "C:\\pdfs\\c.pdf"]],
    ["/mnt/pdfs/", ["/mnt/pdfs/a.pdf", "/mnt/pdfs/B.pdf", "/mnt/pdfs/c.pdf"]],
  ])("no destino %j", (destino, alvos) => {
    expect(alvosDoLote(arquivos, destino)).toEqual(alvos);
  });

  it.each([
    [[], false, ["a", "B", "c"]],
    [["C:\\notas\\B.pdf"], false, ["a", "c"]],
    [["C:\\notas\\B.pdf"], true, ["a", "B", "c"]],
    [["C:\\notas\\a.pdf", "C:\\notas\\B.pdf", "C:\\notas\\c.pdf"], false, []],
    [["C:\\notas\\a.pdf", "C:\\notas\\B.pdf", "C:\\notas\\c.pdf"], true, ["a", "B", "c"]],
    [["C:\\outra\\a.pdf"], false, ["a", "B", "c"]],
  ])("existentes %j, substituir %j", (existentes, substituir, nomes) => {
    const trabalhos = trabalhosDoLote(arquivos, "C:\\notas", existentes, substituir);
    expect(trabalhos.map((t) => t.origem)).toEqual(nomes.map((n) => `C:\\notas\\${n}.${n === "B" ? "XML" : "xml"}`));
    expect(trabalhos.map((t) => t.destino)).toEqual(nomes.map((n) => `C:\\notas\\${n}.pdf`));
  });
});

describe("conferência dos PDFs existentes", () => {
  // ja_existem answers when the test says so, one question at a time.
  function hostComRespostasManuais() {
    const pendentes: { caminhos: string[]; responder: (r: string[]) => void }[] = [];
    host = instalarHost({
      comandos: {
        ja_existem: (args) =>
          new Promise<string[]>((responder) => pendentes.push({ caminhos: args.caminhos as string[], responder })),
      },
    });
    return pendentes;
  }

  it("pergunta pelos alvos do destino e guarda a resposta", async () => {
    const pendentes = hostComRespostasManuais();
    const conferencia = criarConferencia(criarPonte(), ["/n/a.xml", "/n/b.xml"]);
    const mudancas = vi.fn();
    conferencia.assinar(mudancas);
    conferencia.definirDestino("/n");
    expect(conferencia.obter()).toEqual({ destino: "/n", existentes: null });
    await assentar();
    expect(pendentes[0].caminhos).toEqual(["/n/a.pdf", "/n/b.pdf"]);
    pendentes[0].responder(["/n/b.pdf"]);
    await assentar();
    expect(conferencia.obter()).toEqual({ destino: "/n", existentes: ["/n/b.pdf"] });
    expect(mudancas).toHaveBeenCalledTimes(2);
  });

  it("descarta a resposta de um destino que já não é o atual", async () => {
    const pendentes = hostComRespostasManuais();
    const conferencia = criarConferencia(criarPonte(), ["/n/a.xml"]);
    conferencia.definirDestino("/n");
    conferencia.definirDestino("/pdfs");
    await assentar();
    pendentes[1].responder([]);
    pendentes[0].responder(["/n/a.pdf"]);
    await assentar();
    expect(conferencia.obter()).toEqual({ destino: "/pdfs", existentes: [] });
  });

  it("voltando ao primeiro destino, só vale a última pergunta", async () => {
    const pendentes = hostComRespostasManuais();
    const conferencia = criarConferencia(criarPonte(), ["/n/a.xml"]);
    conferencia.definirDestino("/n");
    conferencia.definirDestino("/pdfs");
    conferencia.definirDestino("/n");
    await assentar();
    pendentes[0].responder(["/n/a.pdf"]);
    pendentes[1].responder([]);
    await assentar();
    expect(conferencia.obter()).toEqual({ destino: "/n", existentes: null });
    pendentes[2].responder([]);
    await assentar();
    expect(conferencia.obter()).toEqual({ destino: "/n", existentes: [] });
  });

  it("uma falha do programa conta como nenhum existente", async () => {
    host = instalarHost({
      comandos: {
        ja_existem: () => {
          throw new Error("Acesso negado. (os error 5)");
        },
      },
    });
    const conferencia = criarConferencia(criarPonte(), ["/n/a.xml"]);
    conferencia.definirDestino("/n");
    await assentar();
    expect(conferencia.obter()).toEqual({ destino: "/n", existentes: [] });
  });
});

// A stage that remembers what it showed; `atrasar` frames pass before the
// marker reaches the page (Infinity: never).
function palcoFalso(atrasar = 0) {
  const mostrados: { indice: number; nome: string; doc: Documento }[] = [];
  let marca = -1;
  let pendente = -1;
  let quadrosAteMarcar = 0;
  const palco: Palco = {
    mostrar(indice, nome, doc) {
      mostrados.push({ indice, nome, doc });
      pendente = indice;
      quadrosAteMarcar = atrasar;
      if (atrasar === 0) marca = indice;
    },
    marca: () => marca,
    async aguardarQuadro() {
      if (quadrosAteMarcar > 0 && --quadrosAteMarcar === 0) marca = pendente;
    },
  };
  return { palco, mostrados };
}

describe.skipIf(SEM_NUCLEO)(`exportação de uma pasta ${SEM_NUCLEO ? AVISO_SEM_NUCLEO : ""}`, () => {
  const arquivos = {
    "/n/a.xml": exemplo("nfe"),
    "/n/b.xml": exemplo("nfce"),
    "/n/ruim.xml": NAO_FISCAL,
    "/n/c.xml": exemplo("cte"),
  };
  const trabalhos = ["a", "b", "ruim", "sumiu", "c"].map((n) => ({ origem: `/n/${n}.xml`, destino: `/pdfs/${n}.pdf` }));

  function preparar(exportar?: (caminho: string) => void) {
    host = instalarHost({
      arquivos,
      comandos: {
        exportar_pdf: (args) => {
          exportar?.(args.caminho as string);
          return null;
        },
      },
    });
    return criarPonte();
  }

  function rodar(ponte: Ponte, palco: Palco, cancelado = () => false, progresso: ProgressoLote[] = []) {
    return executarLote(trabalhos, {
      ponte,
      nucleo: nucleoReal(),
      palco,
      cancelado,
      aoProgresso: (p) => progresso.push(p),
    });
  }

  it("escreve um PDF por documento e junta as falhas com o nome do arquivo", async () => {
    const ponte = preparar();
    const { palco, mostrados } = palcoFalso();
    const progresso: ProgressoLote[] = [];
    const resultado = await rodar(ponte, palco, () => false, progresso);
    expect(resultado.gerados).toBe(3);
    expect(resultado.falhas).toEqual([
      { nome: "ruim.xml", motivo: motivoDe(nucleoReal(), NAO_FISCAL) },
      { nome: "sumiu.xml", motivo: erroDeLeitura("/n/sumiu.xml") },
    ]);
    expect(mostrados.map((m) => [m.indice, m.nome, m.doc.tipo])).toEqual([
      [0, "a.xml", "nfe"],
      [1, "b.xml", "nfce"],
      [4, "c.xml", "cte"],
    ]);
    expect(host!.comandos.filter((c) => c.nome === "exportar_pdf").map((c) => c.argumentos.caminho)).toEqual([
      "/pdfs/a.pdf",
      "/pdfs/b.pdf",
      "/pdfs/c.pdf",
    ]);
    expect(progresso.filter((p) => p.nome === "").length).toBe(0);
    expect(progresso.at(-1)).toEqual({ feitos: 5, nome: "c.xml" });
  });

  it("espera um segundo quadro pela marca", async () => {
    const ponte = preparar();
    const { palco } = palcoFalso(2);
    const resultado = await rodar(ponte, palco);
    expect(resultado.gerados).toBe(3);
  });

  it("sem a marca depois de dois quadros o trabalho falha", async () => {
    const ponte = preparar();
    const { palco } = palcoFalso(3);
    const resultado = await rodar(ponte, palco);
    expect(resultado.gerados).toBe(0);
    expect(resultado.falhas.filter((f) => f.motivo === MSG_NAO_APARECEU).map((f) => f.nome)).toEqual([
      "a.xml",
      "b.xml",
      "c.xml",
    ]);
    expect(host!.nomes()).not.toContain("exportar_pdf");
  });

  it("cancelar termina o trabalho em curso e não começa outro", async () => {
    let cancelado = false;
    const ponte = preparar((caminho) => {
      if (caminho === "/pdfs/b.pdf") cancelado = true;
    });
    const { palco, mostrados } = palcoFalso();
    const progresso: ProgressoLote[] = [];
    const resultado = await rodar(ponte, palco, () => cancelado, progresso);
    expect(resultado).toEqual({ gerados: 2, falhas: [] });
    expect(mostrados.map((m) => m.nome)).toEqual(["a.xml", "b.xml"]);
    expect(progresso.at(-1)).toEqual({ feitos: 2, nome: "b.xml" });
  });

  it("uma falha do PDF entra na lista e a exportação segue", async () => {
    host = instalarHost({
      arquivos,
      comandos: {
        exportar_pdf: (args) => {
          if (args.caminho === "/pdfs/a.pdf") throw new Error("PrintToPdf excedeu 30s");
          return null;
        },
      },
    });
    const { palco } = palcoFalso();
    const resultado = await rodar(criarPonte(), palco);
    expect(resultado.gerados).toBe(2);
    expect(resultado.falhas[0]).toEqual({ nome: "a.xml", motivo: "PrintToPdf excedeu 30s" });
  });
});
