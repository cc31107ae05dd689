// The page outside the program, in a plain browser: files read as bytes and
// decoded by the core, files dropped on the page, the recent files and the
// session kept by name in the browser's storage, the core loaded later, and
// the PDF through the browser's print dialog.
import type { ArquivoLido, Cancelar, Nucleo } from "../src/contrato";
import { criarAplicacao, MSG_PDF_NO_NAVEGADOR } from "../src/estado/aplicacao";
import { MSG_NUCLEO_AUSENTE, nucleoAdiado } from "../src/nucleo/nucleo";
import { MAX_RECENTES } from "../src/ponte/armazenamento";
import { criarPonte, MSG_SOLTAR_SEM_XML } from "../src/ponte/ponte";
import { assentar } from "./apoio/host-falso";
import { AVISO_SEM_NUCLEO, exemplo, nfeComChave, nucleoReal, SEM_NUCLEO } from "./apoio/nucleo-real";

let desfazer: Cancelar | undefined;
afterEach(() => {
  desfazer?.();
  desfazer = undefined;
  localStorage.clear();
  vi.restoreAllMocks();
});

// The browser's file picker answers `arquivos`.
function escolher(arquivos: File[]) {
  vi.spyOn(HTMLInputElement.prototype, "click").mockImplementation(function (this: HTMLInputElement) {
    Object.defineProperty(this, "files", { value: arquivos });
    this.dispatchEvent(new Event("change"));
  });
}

// A drop of `arquivos` from the desktop on the page.
function soltar(arquivos: File[]): Event {
  const e = new Event("drop", { cancelable: true });
  Object.defineProperty(e, "dataTransfer", { value: { types: ["Files"], files: arquivos } });
  window.dispatchEvent(e);
  return e;
}

// The NF-e sample as an ISO-8859-1 file, as older issuers write it.
function nfeLatin1(): Uint8Array<ArrayBuffer> {
  const texto = exemplo("nfe").replace('encoding="UTF-8"', 'encoding="ISO-8859-1"');
  return new Uint8Array(Buffer.from(texto, "latin1"));
}

describe.skipIf(SEM_NUCLEO)(`arquivos do navegador ${SEM_NUCLEO ? AVISO_SEM_NUCLEO : ""}`, () => {
  it("um arquivo ISO-8859-1 escolhido vira o mesmo documento que o UTF-8", async () => {
    const nucleo = nucleoReal();
    const latin1 = nfeLatin1();
    // Decoded as UTF-8, as File.text() would, its accented letters are lost.
    expect(new TextDecoder().decode(latin1)).toContain("\uFFFD");
    escolher([new File([latin1], "latin1.xml")]);
    const app = criarAplicacao({ ponte: criarPonte(), nucleo });
    await app.abrirArquivos();
    const [aba] = app.obter().abas;
    expect(aba.nome).toBe("latin1.xml");
    expect(aba.doc).toEqual(nucleo.lerDocumento(exemplo("nfe")));
  });

  it("arquivos soltos: só os .xml, na ordem, e o aviso quando não há nenhum", async () => {
    const app = criarAplicacao({ ponte: criarPonte(), nucleo: nucleoReal() });
    desfazer = app.iniciar();
    const evento = soltar([
      new File([nfeComChave(1)], "1.XML"),
      new File(["%PDF"], "b.pdf"),
      new File([nfeComChave(2)], "2.xml"),
    ]);
    // The browser would otherwise open the file in place of the page.
    expect(evento.defaultPrevented).toBe(true);
    await vi.waitFor(() => expect(app.obter().abas.map((a) => a.nome)).toEqual(["1.XML", "2.xml"]));
    soltar([new File(["x"], "nota.txt")]);
    expect(app.obter().aviso).toMatchObject({ texto: MSG_SOLTAR_SEM_XML, erro: true });
    expect(app.obter().abas).toHaveLength(2);
  });

  it("recentes e sessão ficam no navegador, só com os nomes", async () => {
    vi.useFakeTimers();
    try {
      const app = criarAplicacao({ ponte: criarPonte(), nucleo: nucleoReal() });
      app.marcarInteracao();
      const lidos: ArquivoLido[] = [1, 2, 3, 4, 5, 6, 2].map((n) => ({ nome: `${n}.xml`, conteudo: nfeComChave(n) }));
      for (const a of lidos.slice(0, 5)) app.adicionarAbas([a]);
      app.fecharAba(app.obter().abas[0].id);
      for (const a of lidos.slice(5)) app.adicionarAbas([a]);
      await vi.advanceTimersByTimeAsync(800);
      // Most recent first, once each, as many as the program keeps.
      const recentes = ["6.xml", "5.xml", "4.xml", "3.xml", "2.xml"];
      expect(recentes).toHaveLength(MAX_RECENTES);
      expect(app.obter().recentes).toEqual(recentes);
      expect(JSON.parse(localStorage.getItem("dorvane.recentes")!)).toEqual(recentes);
      expect(JSON.parse(localStorage.getItem("dorvane.sessao")!)).toEqual([
        "2.xml",
        "3.xml",
        "4.xml",
        "5.xml",
        "6.xml",
      ]);
      expect((await criarPonte().sessaoObter()).caminhos).toEqual(["2.xml", "3.xml", "4.xml", "5.xml", "6.xml"]);
      // Nothing of the documents themselves is kept.
      expect(JSON.stringify({ ...localStorage })).not.toContain("<");

      // A new page starts with the list; choosing a name asks for the file again.
      const outra = criarAplicacao({ ponte: criarPonte(), nucleo: nucleoReal() });
      desfazer = outra.iniciar();
      await vi.advanceTimersByTimeAsync(0);
      expect(outra.obter().recentes).toEqual(recentes);
      escolher([]);
      const seletor = vi.mocked(HTMLInputElement.prototype.click);
      await outra.abrirRecente("5.xml");
      expect(seletor).toHaveBeenCalledTimes(1);
      expect(outra.obter().aviso?.texto).toContain("“5.xml”");
      outra.limparRecentes();
      expect(localStorage.getItem("dorvane.recentes")).toBe("[]");
    } finally {
      vi.useRealTimers();
    }
  });

  it("arquivos escolhidos antes do núcleo pronto esperam por ele", async () => {
    let entregar: (n: Nucleo) => void = () => {};
    const carregar = vi.fn(() => new Promise<Nucleo>((ok) => (entregar = ok)));
    const adiado = nucleoAdiado(carregar);
    expect(() => adiado.nucleo.lerDocumento(exemplo("nfe"))).toThrow(MSG_NUCLEO_AUSENTE);
    escolher([new File([exemplo("nfe")], "nfe.xml")]);
    const app = criarAplicacao({ ponte: criarPonte(), nucleo: adiado.nucleo, nucleoPronto: adiado.pronto });
    desfazer = app.iniciar();
    // Nothing loads before a file is asked for.
    expect(carregar).not.toHaveBeenCalled();
    const abrindo = app.abrirArquivos();
    await assentar();
    expect(carregar).toHaveBeenCalledTimes(1);
    expect(app.obter().abas).toEqual([]);
    entregar(nucleoReal());
    await abrindo;
    expect(app.obter().abas.map((a) => a.nome)).toEqual(["nfe.xml"]);
  });

  it("o PDF é o da impressão do navegador, e a página diz como", async () => {
    const imprimir = vi.spyOn(window, "print").mockImplementation(() => {});
    const app = criarAplicacao({ ponte: criarPonte(), nucleo: nucleoReal() });
    app.adicionarAbas([{ nome: "nota.xml", conteudo: exemplo("nfe") }]);
    await app.exportarAtiva();
    expect(imprimir).toHaveBeenCalledTimes(1);
    expect(app.obter().aviso).toMatchObject({ texto: MSG_PDF_NO_NAVEGADOR, erro: false });
    expect(app.obter().exportando).toBe(false);
  });
});

describe("núcleo adiado", () => {
  it("um núcleo que não carregou deixa cada arquivo falhar com a mensagem", async () => {
    const adiado = nucleoAdiado(() => Promise.reject(new Error("sem wasm")));
    await adiado.pronto();
    expect(() => adiado.nucleo.lerDocumento("<a/>")).toThrow(MSG_NUCLEO_AUSENTE);
  });
});
