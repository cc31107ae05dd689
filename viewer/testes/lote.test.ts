import type { Documento, Palco, Ponte, ProgressoLote } from "../src/contrato";
import {
  alvosDoLote,
  criarConferencia,
  EM_PARALELO,
  executarLote,
  INTERVALO_DO_PALCO_MS,
  trabalhosDoLote,
} from "../src/fluxos/lote";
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

// A stage that remembers what it showed; each frame waited for is one call.
function palcoFalso() {
  const mostrados: { indice: number; nome: string; doc: Documento }[] = [];
  const palco: Palco = {
    mostrar(indice, nome, doc) {
      mostrados.push({ indice, nome, doc });
    },
    aguardarQuadro: () => Promise.resolve(),
  };
  return { palco, mostrados };
}

describe.skipIf(SEM_NUCLEO)(`exportação de uma pasta ${SEM_NUCLEO ? AVISO_SEM_NUCLEO : ""}`, () => {
  const arquivos: Record<string, string> = {
    "/n/a.xml": exemplo("nfe"),
    "/n/b.xml": exemplo("nfce"),
    "/n/ruim.xml": NAO_FISCAL,
    "/n/c.xml": exemplo("cte"),
  };
  const trabalhos = ["a", "b", "ruim", "sumiu", "c"].map((n) => ({ origem: `/n/${n}.xml`, destino: `/pdfs/${n}.pdf` }));

  // The host's pool: reads and checks the XML as the host does, then "prints"
  // when the test says so (`segurar`) or at once; `falhar` fails a print.
  function preparar({ segurar = false, falhar = new Map<string, string>(), aoExportar = (_pdf: string) => {} } = {}) {
    const pendentes: { pdf: string; concluir: () => void }[] = [];
    let emCurso = 0;
    let maximo = 0;
    host = instalarHost({
      arquivos,
      comandos: {
        exportar_pdf_de: async (args) => {
          const [xml, pdf] = [args.xml as string, args.pdf as string];
          aoExportar(pdf);
          if (!(xml in arquivos)) throw new Error(erroDeLeitura(xml));
          if (arquivos[xml] === NAO_FISCAL) throw new Error(motivoDe(nucleoReal(), NAO_FISCAL));
          maximo = Math.max(maximo, ++emCurso);
          try {
            if (segurar) await new Promise<void>((concluir) => pendentes.push({ pdf, concluir }));
            else await assentar();
            if (falhar.has(pdf)) throw new Error(falhar.get(pdf));
          } finally {
            emCurso--;
          }
          return null;
        },
      },
    });
    return { ponte: criarPonte(), pendentes, maximo: () => maximo };
  }

  function rodar(
    ponte: Ponte,
    {
      palco,
      cancelado = () => false,
      progresso = [],
      agora,
    }: { palco?: Palco; cancelado?: () => boolean; progresso?: ProgressoLote[]; agora?: () => number } = {},
  ) {
    return executarLote(trabalhos, {
      ponte,
      nucleo: nucleoReal(),
      palco,
      cancelado,
      aoProgresso: (p) => progresso.push(p),
      agora,
    });
  }

  const pdfsPedidos = () => host!.comandos.filter((c) => c.nome === "exportar_pdf_de").map((c) => c.argumentos.pdf);

  it("pede um PDF por arquivo, dois de cada vez, e junta as falhas na ordem dos trabalhos", async () => {
    const { ponte, maximo } = preparar();
    const progresso: ProgressoLote[] = [];
    const resultado = await rodar(ponte, { progresso });
    expect(resultado.gerados).toBe(3);
    expect(resultado.falhas).toEqual([
      { nome: "ruim.xml", motivo: motivoDe(nucleoReal(), NAO_FISCAL) },
      { nome: "sumiu.xml", motivo: erroDeLeitura("/n/sumiu.xml") },
    ]);
    expect(pdfsPedidos()).toEqual(trabalhos.map((t) => t.destino));
    expect(host!.comandos.find((c) => c.nome === "exportar_pdf_de")!.argumentos).toEqual({
      xml: "/n/a.xml",
      pdf: "/pdfs/a.pdf",
    });
    expect(maximo()).toBe(EM_PARALELO);
    expect(progresso.map((p) => p.feitos)).toEqual([1, 2, 3, 4, 5]);
    expect(progresso.at(-1)).toEqual({ feitos: 5, nome: "" });
    expect(host!.nomes()).not.toContain("exportar_pdf");
  });

  it("o palco mostra um documento quando está livre e o intervalo passou", async () => {
    const { ponte } = preparar();
    const { palco, mostrados } = palcoFalso();
    // The clock stands still: only the first job is shown.
    const parado = await rodar(ponte, { palco, agora: () => 0 });
    expect(parado.gerados).toBe(3);
    expect(mostrados.map((m) => [m.indice, m.nome, m.doc.tipo])).toEqual([[0, "a.xml", "nfe"]]);

    // Every job starts after the interval: each readable document is shown
    // unless the stage is still busy (b starts with a).
    const { palco: outro, mostrados: todos } = palcoFalso();
    let relogio = 0;
    const progresso: ProgressoLote[] = [];
    await rodar(ponte, { palco: outro, agora: () => (relogio += INTERVALO_DO_PALCO_MS), progresso });
    expect(todos.map((m) => m.nome)).toEqual(["a.xml", "c.xml"]);
    expect(progresso.at(-1)).toEqual({ feitos: 5, nome: "c.xml" });
    expect(progresso.filter((p) => p.nome === "").length).toBeLessThan(progresso.length);
  });

  it("cancelar termina os trabalhos em curso e não começa outro", async () => {
    let cancelado = false;
    const { ponte } = preparar({ aoExportar: (pdf) => void (pdf === "/pdfs/b.pdf" && (cancelado = true)) });
    const progresso: ProgressoLote[] = [];
    const resultado = await rodar(ponte, { cancelado: () => cancelado, progresso });
    // Three of the five jobs never started.
    expect(resultado).toEqual({ gerados: 2, falhas: [], naoIniciados: 3 });
    expect(pdfsPedidos()).toEqual(["/pdfs/a.pdf", "/pdfs/b.pdf"]);
    expect(progresso.at(-1)?.feitos).toBe(2);
  });

  it("um trabalho que falha não para o outro em curso", async () => {
    const { ponte, pendentes } = preparar({
      segurar: true,
      falhar: new Map([["/pdfs/a.pdf", "O processo que imprime o PDF terminou."]]),
    });
    const fim = rodar(ponte);
    await assentar();
    expect(pendentes.map((p) => p.pdf)).toEqual(["/pdfs/a.pdf", "/pdfs/b.pdf"]);
    pendentes[0].concluir();
    await assentar();
    // b is still printing; a's place took the next jobs (ruim and sumiu fail
    // before printing) and then c.
    expect(pendentes.map((p) => p.pdf)).toEqual(["/pdfs/a.pdf", "/pdfs/b.pdf", "/pdfs/c.pdf"]);
    pendentes[2].concluir();
    pendentes[1].concluir();
    const resultado = await fim;
    expect(resultado.gerados).toBe(2);
    expect(resultado.falhas.map((f) => f.nome)).toEqual(["a.xml", "ruim.xml", "sumiu.xml"]);
    expect(resultado.falhas[0].motivo).toBe("O processo que imprime o PDF terminou.");
  });
});
