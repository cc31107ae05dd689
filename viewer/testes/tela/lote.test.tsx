import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { Falha, TrabalhoPdf } from "../../src/contrato";
import { Aplicativo } from "../../src/tela/Aplicativo";
import { adiada, aplicacaoFalsa, ponteFalsa } from "./apoio";

const arquivos = ["/notas/a.xml", "/notas/b.XML", "/notas/c.xml"];
const alvos = ["/notas/a.pdf", "/notas/b.pdf", "/notas/c.pdf"];

const principal = () =>
  screen
    .getByRole("dialog", { name: "Exportar uma pasta" })
    .querySelector(".lote-config-acoes .btn:not(.btn-sec)") as HTMLButtonElement;

describe("folder export dialog", () => {
  it("waits for the check, offers nothing while all PDFs exist, then all after Substituir", async () => {
    const user = userEvent.setup();
    const ponte = ponteFalsa();
    const resposta = adiada<string[]>();
    vi.mocked(ponte.jaExistem).mockReturnValue(resposta.promessa);
    const app = aplicacaoFalsa({ pedidoLote: { pasta: "/notas", arquivos } }, ponte);
    render(<Aplicativo app={app} />);

    expect(document.querySelector(".lote-config-titulo")!.textContent).toBe("3 arquivos XML nesta pasta");
    expect(document.querySelector(".lote-config-destino")!.textContent).toBe("a mesma pasta");
    expect([principal().textContent, principal().disabled]).toEqual(["Conferindo…", true]);
    expect(ponte.jaExistem).toHaveBeenCalledWith(alvos);

    await act(async () => resposta.resolver(alvos));
    expect(document.querySelector(".lote-config-conflito p")!.textContent).toBe("3 PDFs já existem no destino");
    expect((screen.getByRole("radio", { name: "Pular os que já têm PDF" }) as HTMLInputElement).checked).toBe(true);
    expect([principal().textContent, principal().disabled]).toEqual(["Nada a exportar", true]);

    await user.click(screen.getByRole("radio", { name: "Substituir os PDFs existentes" }));
    expect([principal().textContent, principal().disabled]).toEqual(["Exportar 3 PDFs", false]);
    await user.click(principal());
    const esperados: TrabalhoPdf[] = arquivos.map((origem, i) => ({ origem, destino: alvos[i] }));
    expect(app.iniciarExecucao).toHaveBeenCalledWith(esperados, { pasta: "/notas", pulados: [] });
  });

  it.each([
    { lista: ["/n/a.xml"], existem: [], titulo: "1 arquivo XML nesta pasta", conflito: null, botao: "Exportar 1 PDF" },
    {
      lista: ["/n/a.xml", "/n/b.xml"],
      existem: ["/n/b.pdf"],
      titulo: "2 arquivos XML nesta pasta",
      conflito: "1 PDF já existe no destino",
      botao: "Exportar 1 PDF",
    },
    {
      lista: ["/n/a.xml", "/n/b.xml"],
      existem: [],
      titulo: "2 arquivos XML nesta pasta",
      conflito: null,
      botao: "Exportar 2 PDFs",
    },
  ])("$titulo with $existem existing: $botao", async ({ lista, existem, titulo, conflito, botao }) => {
    const ponte = ponteFalsa();
    vi.mocked(ponte.jaExistem).mockResolvedValue(existem);
    render(<Aplicativo app={aplicacaoFalsa({ pedidoLote: { pasta: "/n", arquivos: lista } }, ponte)} />);

    await waitFor(() => expect(principal().textContent).toBe(botao));
    expect(document.querySelector(".lote-config-titulo")!.textContent).toBe(titulo);
    expect(document.querySelector(".lote-config-conflito p")?.textContent ?? null).toBe(conflito);
    expect(document.querySelector(".lote-config-pasta")!.getAttribute("title")).toBe("/n");
  });

  it("asks again for another destination and ignores the late answer for the first", async () => {
    const user = userEvent.setup();
    const ponte = ponteFalsa();
    const primeira = adiada<string[]>();
    const segunda = adiada<string[]>();
    vi.mocked(ponte.jaExistem).mockReturnValueOnce(primeira.promessa).mockReturnValueOnce(segunda.promessa);
    vi.mocked(ponte.escolherPasta).mockResolvedValue("/saida");
    render(<Aplicativo app={aplicacaoFalsa({ pedidoLote: { pasta: "/notas", arquivos } }, ponte)} />);

    await user.click(screen.getByRole("button", { name: "Escolher outra…" }));
    expect(ponte.escolherPasta).toHaveBeenCalledWith("Onde salvar os PDFs");
    expect(ponte.jaExistem).toHaveBeenLastCalledWith(["/saida/a.pdf", "/saida/b.pdf", "/saida/c.pdf"]);
    expect(document.querySelector(".lote-config-destino")!.textContent).toBe("/saida");

    await act(async () => primeira.resolver(alvos));
    expect(principal().textContent).toBe("Conferindo…");
    await act(async () => segunda.resolver([]));
    expect(principal().textContent).toBe("Exportar 3 PDFs");
  });

  it.each(["Cancelar", "Fechar"])("%s closes the dialog", async (nome) => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ pedidoLote: { pasta: "/notas", arquivos } });
    render(<Aplicativo app={app} />);
    await user.click(screen.getByRole("button", { name: nome }));
    expect(app.fecharPedidoLote).toHaveBeenCalled();
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("export screen", () => {
  const trabalhos = arquivos.map((origem, i) => ({ origem, destino: alvos[i] }));

  function iniciar() {
    const ponte = ponteFalsa();
    const escritas = trabalhos.map(() => adiada<void>());
    escritas.forEach((e) => vi.mocked(ponte.exportarPdfDe).mockReturnValueOnce(e.promessa));
    const app = aplicacaoFalsa({ abas: [], execucao: { trabalhos, automatico: false } }, ponte);
    render(<Aplicativo app={app} />);
    const linha = () => document.querySelector(".lote-painel .lote-linha")!.textContent;
    const arquivo = () => document.querySelector(".lote-painel .lote-arquivo")!.textContent;
    const folha = () => document.querySelector(".lote-palco .lote-folha")!;
    return { app, ponte, escritas, linha, arquivo, folha };
  }

  it("replaces the screen, prints two at a time and shows a document on the stage with its marker", async () => {
    const { app, ponte, escritas, linha, arquivo, folha } = iniciar();
    expect(document.querySelector(".toolbar")).toBeNull();
    expect(screen.getByRole("status").className).toBe("lote-painel");
    expect([linha(), arquivo(), folha().getAttribute("data-marca")]).toEqual([
      "Gerando PDF 1 de 3",
      "preparando…",
      "-1",
    ]);

    await waitFor(() => expect(ponte.exportarPdfDe).toHaveBeenCalledTimes(2));
    expect(vi.mocked(ponte.exportarPdfDe).mock.calls).toEqual([
      [trabalhos[0].origem, trabalhos[0].destino],
      [trabalhos[1].origem, trabalhos[1].destino],
    ]);
    await waitFor(() => expect(folha().getAttribute("data-marca")).toBe("0"));
    expect(folha().innerHTML).toBe('<div class="folha-a4">documento /notas/a.xml</div>');
    expect(arquivo()).toBe("a.xml");

    // The second ends first: the count is of jobs done, whichever they are.
    await act(async () => escritas[1].resolver());
    await waitFor(() => expect(linha()).toBe("Gerando PDF 2 de 3"));
    expect((document.querySelector(".lote-barra-feita") as HTMLElement).style.width).toBe("33%");
    await waitFor(() => expect(ponte.exportarPdfDe).toHaveBeenCalledTimes(3));

    await act(async () => escritas[0].resolver());
    await act(async () => escritas[2].resolver());
    await waitFor(() => expect(app.terminarExecucao).toHaveBeenCalledWith({ gerados: 3, falhas: [] }));
    expect(screen.getByRole("dialog", { name: "Resultado da exportação" })).not.toBeNull();
    expect(document.querySelector(".toolbar")).not.toBeNull();
  });

  it("a hidden run shows nothing on the stage", async () => {
    const ponte = ponteFalsa();
    const app = aplicacaoFalsa({ abas: [], execucao: { trabalhos, automatico: true } }, ponte);
    render(<Aplicativo app={app} />);
    await waitFor(() => expect(app.terminarExecucao).toHaveBeenCalledWith({ gerados: 3, falhas: [] }));
    expect(ponte.lerCaminho).not.toHaveBeenCalled();
  });

  it("Cancelar finishes the jobs under way and starts no other", async () => {
    const user = userEvent.setup();
    const { app, ponte, escritas } = iniciar();
    await waitFor(() => expect(ponte.exportarPdfDe).toHaveBeenCalledTimes(2));

    await user.click(screen.getByRole("button", { name: "Cancelar" }));
    const botao = screen.getByRole("button", { name: "Terminando o atual…" }) as HTMLButtonElement;
    expect(botao.disabled).toBe(true);

    await act(async () => escritas[0].resolver());
    await act(async () => escritas[1].resolver());
    await waitFor(() => expect(app.terminarExecucao).toHaveBeenCalledWith({ gerados: 2, falhas: [], naoIniciados: 1 }));
    expect(ponte.exportarPdfDe).toHaveBeenCalledTimes(2);
  });

  // While the page is laid out for print, the panel is not on it: a press
  // where the button was seen, or Escape, still cancels.
  describe("cancelling while the page is laid out for print", () => {
    const pressionarEm = (x: number, y: number) =>
      act(() => {
        window.dispatchEvent(new MouseEvent("pointerdown", { clientX: x, clientY: y, bubbles: true }));
      });

    it.each([
      { caso: "a press where the button was", agir: () => pressionarEm(110, 520), cancela: true },
      { caso: "a press elsewhere", agir: () => pressionarEm(300, 100), cancela: false },
      {
        caso: "Escape",
        agir: () => act(() => void window.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" }))),
        cancela: true,
      },
    ])("$caso", async ({ agir, cancela }) => {
      const retangulo = vi
        .spyOn(HTMLButtonElement.prototype, "getBoundingClientRect")
        .mockReturnValue(new DOMRect(100, 500, 80, 30));
      try {
        const { app, ponte, escritas } = iniciar();
        await waitFor(() => expect(ponte.exportarPdfDe).toHaveBeenCalledTimes(2));
        await agir();
        await act(async () => escritas[0].resolver());
        await act(async () => escritas[1].resolver());
        if (cancela) {
          await waitFor(() =>
            expect(app.terminarExecucao).toHaveBeenCalledWith({ gerados: 2, falhas: [], naoIniciados: 1 }),
          );
          expect(ponte.exportarPdfDe).toHaveBeenCalledTimes(2);
        } else {
          await waitFor(() => expect(ponte.exportarPdfDe).toHaveBeenCalledTimes(3));
        }
      } finally {
        retangulo.mockRestore();
      }
    });
  });
});

describe("result dialog", () => {
  const falha = (nome: string): Falha => ({ nome, motivo: "Documento não suportado" });
  it.each([
    { gerados: 1, falhas: [], titulo: "1 PDF gerado", resumo: null },
    { gerados: 3, falhas: [falha("d.xml")], titulo: "3 PDFs gerados", resumo: "1 arquivo não pôde ser convertido:" },
    {
      gerados: 0,
      falhas: [falha("a.xml"), falha("b.xml")],
      titulo: "0 PDFs gerados",
      resumo: "2 arquivos não puderam ser convertidos:",
    },
  ])("$titulo", async ({ gerados, falhas, titulo, resumo }) => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({ resultado: { gerados, falhas } });
    render(<Aplicativo app={app} />);

    const caixa = screen.getByRole("dialog", { name: "Resultado da exportação" });
    expect(caixa.querySelector(".falha-titulo")!.textContent).toBe(titulo);
    expect(caixa.querySelector(".falha-resumo")?.textContent ?? null).toBe(resumo);
    expect(Array.from(caixa.querySelectorAll(".falha-nome"), (n) => n.textContent)).toEqual(falhas.map((f) => f.nome));
    await user.click(screen.getByRole("button", { name: "OK" }));
    expect(app.fecharResultado).toHaveBeenCalled();
  });

  it("says the run was cancelled, lists the skipped files and opens the destination", async () => {
    const user = userEvent.setup();
    const app = aplicacaoFalsa({
      resultado: { gerados: 2, falhas: [], naoIniciados: 3, pasta: "/saida", pulados: ["a.xml", "b.xml"] },
    });
    render(<Aplicativo app={app} />);

    const caixa = screen.getByRole("dialog", { name: "Resultado da exportação" });
    expect(Array.from(caixa.querySelectorAll(".falha-resumo"), (n) => n.textContent)).toEqual([
      "Exportação cancelada: 3 arquivos ficaram sem PDF.",
      "2 arquivos pulados, já tinham PDF:",
    ]);
    expect(Array.from(caixa.querySelectorAll(".resultado-pulados li"), (n) => n.textContent)).toEqual([
      "a.xml",
      "b.xml",
    ]);
    await user.click(screen.getByRole("button", { name: "Abrir pasta" }));
    expect(app.abrirCaminho).toHaveBeenCalledWith("/saida");
  });

  it("offers no folder outside the program", () => {
    const app = aplicacaoFalsa({ resultado: { gerados: 1, falhas: [], pasta: "/saida" } }, ponteFalsa(false));
    render(<Aplicativo app={app} />);
    expect(screen.queryByRole("button", { name: "Abrir pasta" })).toBeNull();
  });
});
